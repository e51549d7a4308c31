// The player's components' malfunctions, the cockpit's damage holes and hit explosion, and the
// damage report of the left VDU.
#pragma once

#include <cstdint>

#include "game/cockpit/cockpit_layout.h"

constexpr int kComponentNameCount = 9;
constexpr int kDamageSeverityCount = 5;
constexpr int16_t kExplosionStartRequested = 0x7fff;
constexpr int16_t kCockpitExplosionFrames = 8;  // frames 0-7; 8 and above idle
constexpr int16_t kCockpitExplosionIdle = 8;
constexpr int32_t kMalfunctionSound = 31;
constexpr int32_t kComputerKnockedOutSound = 24;
constexpr int32_t kCockpitHitSound = 27;

// The names of the player's nine components, their marker frames of the weapon shape and the
// markers' offsets from the weapon display position, by component.
extern const char* const apszComponentNames[kComponentNameCount];
extern const uint8_t abDamageDisplayFrames[kComponentNameCount];
extern const CockpitPoint aDamageDisplayPositions[kComponentNameCount];
// Damage levels 0-4.
extern const char* const apszDamageSeverityNames[kDamageSeverityCount];

// 1 where damage position 0-3 of the cockpit has a hole.
extern int32_t anCockpitDamageState[kCockpitDamagePositions];
extern int16_t nPendingCockpitDamageValue;  // the hole the running explosion paints
extern CockpitPoint stCockpitExplosionPosition;
// 0x7fff start requested, 0-7 running, 8 or more idle.
extern int16_t nCockpitExplosionFrame;

// The damage report: components counted damaged last, the one shown and its level, frames
// left in the step, the phase (1 show the next, 0 erase the shown), the marker's frame and
// place, and the text shown.
extern uint8_t cDamagedComponentCount;
extern uint8_t cDamageDisplayComponentValue;
extern int32_t nDisplayedComponentDamage;
extern int16_t nCurrentDmgDispTicks;
extern int32_t nDamageDisplayPhase;
extern uint8_t cDamageDisplayFrame;
extern CockpitPoint stDamageSpritePos;
constexpr int kDamageStateTextSize = 72;
extern char szDmgStateText[kDamageStateTextSize];

// Whether a component at a damage level fails on a roll r of 0-15: r < level x level.
bool MalfunctionAtRoll(int32_t level, int32_t roll);
// 1 when the player's component malfunctions this time.
int malf(int32_t component);
// Plays the malfunction sound.
void malf_sound();
// Raises the component's damage level by amount, to at most cap; a computer that malfunctions
// drops both VDUs to static; the hit shows on the left VDU: the new level.
int32_t damage_your_component(int32_t component, int32_t amount, int32_t cap);
// A hit on the cockpit at damage position 0-3.
void place_damage_on_cockpit(int32_t position);
// Marks all four positions intact.
void clear_cockpit_damage();
// Draws every marked hole.
void explosion_draw();
// Advances the cockpit hit explosion by one frame.
void cockpit_explosion();
// Puts the screen back under a visible cockpit explosion.
void RestoreCockpitExplosionIfVisible();
// The screen was drawn afresh: no explosion frame is on it any more.
void ForgetCockpitExplosionOnScreen();
// Saves the screen under a visible cockpit explosion again and redraws its frame (after the
// view copy covered it).
void RedrawCockpitExplosion();
// The damage report's title and rule.
void DrawDamageReportHeader();
// The damage report (mode 2 of the left VDU) in full, and its per-refresh step.
void show_damage_disp();
void UpdateDamageDisplay();
// The number of damaged components.
int32_t CountDamagedComponents();
// The damaged component after after (wrapping 8 to 0, the shown one last), or after itself when
// none is damaged.
int32_t NextDamagedComponent(int32_t after);

// No holes, no explosion, an empty damage report.
void ResetCockpitDamage();
void ResetDamageReport();
