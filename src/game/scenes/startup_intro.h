// The DOS startup intro: the orchestra tunes, the conductor gives the cue, the players are swept
// toward the viewer, the title logo flies in and fireworks burst over it.
#pragma once

#include <cstdint>

struct RLEShape;
struct Viewport;

constexpr int kDosIntroActorCount = 10;
constexpr int kDosIntroConductor = 9;
constexpr int kDosIntroShapeCount = kDosIntroActorCount + 1;  // the stage, then the performers
constexpr int kDosIntroTuningSteps = 32;
constexpr int kDosIntroFireworkCount = 30;
constexpr int kDosIntroLaunchRecords = 5;
constexpr int16_t kDosIntroFireworkFree = -1;
constexpr int32_t kDosIntroMusicTrack = 19;

// A performer: place, the sweep's step, and the tuning frames as letters ("a" = frame 0).
struct SdlDosIntroActor {
  int16_t x;
  int16_t y;
  int16_t dx;
  int16_t dy;
  char frames[kDosIntroTuningSteps + 1];
};

struct SdlDosIntroFirework {
  int16_t nStep;  // -1 free, 0-7
  int16_t x;
  int16_t y;
  int16_t nColourSet;  // 0-2
};

extern const SdlDosIntroActor g_aSdlDosIntroActors[kDosIntroActorCount];
extern const char g_szSdlDosIntroConductorFrames[];
// Frames the last intro showed.
extern int32_t g_nSdlDosIntroFrames;

// Plays the intro when the edition and renderer show it.
void SdlPlayDosStartupIntro();
// The frame painters: each clears the picture, draws the stage and its content, shows the
// frame, and answers 1 when no key or click is waiting after it. The shapes are the stage
// (section 6) and the ten performers in table order.
int SdlDrawDosIntroOrchestra(Viewport* picture, RLEShape* const* shapes, RLEShape* planet,
                             int32_t step);
int SdlDrawDosIntroConductorCue(Viewport* picture, RLEShape* const* shapes, RLEShape* planet,
                                int32_t step);
int SdlDrawDosIntroFireworks(Viewport* picture, RLEShape* stage, RLEShape* fireworks,
                             SdlDosIntroFirework* records, int32_t logoRow);
// The frame a performer holds after the tuning (the conductor's is 16).
int32_t SdlDosIntroHeldFrame(int actor);
// The tuning steps of the fixed sequence (no music), in order: 0-31, 31-12, 12-31.
int32_t SdlDosIntroFixedTuningStep(int32_t index);
