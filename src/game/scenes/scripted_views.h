// The mechanisms of the cinematic scenes: scripted views that move the eye (slot 61) through
// space, the fireworks of the end screens, the drifting star backdrop behind talking heads and
// funerals, and the "Meanwhile" transition after a series.
#pragma once

#include <cstdint>

struct RLEShape;
struct Viewport;

constexpr int kFireworkCount = 30;
constexpr int kConstellationStarCount = 10;
constexpr int kConstellationParticleCount = 16;
constexpr int16_t kFireworkFree = -1;
constexpr int16_t kFireworkSteps = 8;
constexpr int16_t kViewScriptEnd = -1;

struct Firework {
  int16_t nStep;  // -1 free
  int16_t x;
  int16_t y;
  int16_t nColourSet;
  int32_t nSoundHandle;
};

struct ConstellationStar {
  int16_t x;
  int16_t y;
  int16_t nFrame;
};

struct ConstellationParticle {
  int16_t x;
  int16_t y;
  int16_t nVelocity;
  int16_t nFrame;
};

extern int16_t nScriptedViewObject;           // the slot commands 3, 10-12 and 15 use, -1 none
extern const int16_t* pCurrentViewScriptPtr;  // the running command, null when none
extern Firework aFireworksList[kFireworkCount];
extern RLEShape* pFireworkShape;  // packet file 9, section 17
extern ConstellationStar aConstellationStars[kConstellationStarCount];
extern ConstellationParticle aConstellationParticles[kConstellationParticleCount];
extern int16_t nConstellationStarCount;
extern int16_t nConstellationParticleCount;
extern Viewport* pConstellationViewportPtr;
extern int16_t nConstellationDirection;
// The title's opening camera script.
extern const int16_t asTitleViewScript[];

// Starts a view script (ended by -1): the eye at rest with a fresh frame, the script run to its
// first wait, the eye's radius 100.
void initialize_scripted_view(const int16_t* script);
// Runs commands from the current one until a wait (13 or 14) or the end.
void parse_view_script();
// The eye's per-frame step of the running script.
void update_scripted_view();
// Ends a running script: scripted view off, no scripted-view object.
void end_scripted_view();

// Marks the 30 fireworks free: 0.
int32_t InitializeFireworks();
// Starts a firework in the first free slot, if there is one, at a random place of the space view
// with a random colour set.
void LaunchFireworkInFreeSlot();
// Draws and advances fireworks n - 1 down to 0: how many of them are free afterwards.
int32_t TheEndFireWorks(Viewport* viewport, int32_t count);

// Sets up the star backdrop over the viewport (a direction below 0 drifts left).
void InitializeConstellationField(Viewport* viewport, int16_t direction, int16_t particles);
// Draws the star backdrop and moves its particles.
void DrawConstellationField();

// The "Meanwhile" transition of sequence number; lost is 1 when the series was lost.
void ShowMeanwhileTransition(int32_t number, int32_t lost);

void ResetScriptedViews();
