// The camera (the eye, slot 61): the view modes, the per-frame eye placement, the fleet
// overview, and the star field of dust and far stars around the eye.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// Camera view modes (nCameraViewMode).
constexpr int32_t kViewFront = 0;
constexpr int32_t kViewRight = 1;
constexpr int32_t kViewLeft = 2;
constexpr int32_t kViewRear = 3;
constexpr int32_t kViewChase = 4;
constexpr int32_t kViewCinematic = 5;
constexpr int32_t kViewFollowMissile = 6;
constexpr int32_t kViewTarget = 7;
constexpr int32_t kViewOrbit = 8;
constexpr int32_t kViewRearAlternate = 9;
constexpr int32_t kViewInside = 10;
constexpr int32_t kViewFollowNear = 11;
constexpr int32_t kViewFlyByAhead = 12;
constexpr int32_t kViewFlyBy = 13;
constexpr int32_t kViewFleetOverview = 14;
constexpr int32_t kViewFreeRotation = 15;
constexpr int32_t kLastGameView = 15;  // above: the remake's and the scripted scenes' views
constexpr int32_t kInitialCapitalShipViewDistance = 512000;  // 2000 units

extern int32_t nCameraViewMode;              // the view mode, -1 before the first view
extern uint8_t cViewObject;                  // the slot the view follows, 255 none
extern int16_t nExternalViewShip;            // the missile or ship followed by view 6, -1 none
extern int16_t nExternalViewAngle;           // frames since that object disappeared
extern int16_t nCurrentExternalViewDistance;  // view 6's follow divisor, 32 down to 8
extern int32_t bAlternateChaseView;          // the close chase variant
extern int32_t nCapitalShipViewDistance;     // the orbit camera's distance, x 256
// Eye goals of the free and scripted views (degrees) and their step rates.
extern int16_t nEyePitchTargetValue;
extern int16_t nEyeYawGoalValue;
extern int16_t nEyeRollTargetValue;
extern int16_t nEyePitchRate;
extern int16_t nEyeYawRate;
extern int16_t nEyeRollRate;
extern int32_t bScriptedView;  // 1 while a scripted view runs
// The star field: the eye's motion estimate this frame and last, and the last star angles.
extern FixedVector vStarFieldMotion;
extern FixedVector vPreviousStarFieldMotion;
extern int16_t nStarFieldIRotValue;
extern int16_t nCurrentStarFieldJRotationValue;

// Back to the program-start state.
void ResetCamera();

void new_view(int32_t mode, int16_t object);
// new_view even when the mode is unchanged.
void force_view(int32_t mode, int16_t object);
// new_view with the space buffer made full size around it when there is no cockpit.
void ChangeView(int32_t mode, int16_t object);
// Frees the space buffer (ending a shown message) and makes it again at the full screen size.
void MakeSpaceBufferFullSize();
void set_eye_direction_and_position();
void SetFleetOverviewView(int32_t first);
void rotate_eye_to_goal();
// The chase views' roll: the eye's roll goal set to the followed object's; a small difference
// snaps the eye to the player's up vector, a larger one turns the eye towards it at the chase
// rate.
void MatchChaseRoll(int16_t object);

// Places the fifteen star-field objects around the eye.
void generate_stars();
// One dust particle at the eye + base + distance ahead (whole units) + right and up (x 256).
void start_dust(int16_t slot, const FixedVector* base, int32_t distance, int32_t right,
                int32_t up);
// Per drawn frame: the motion estimate and at most one re-placed star or dust particle.
void update_star_field();
