// The 3-D scanner of the cockpit panel and the missile lock, as the firing code, the cockpit
// and the head-up display reach them.
#pragma once

#include <cstdint>

struct SphericalPosition;

constexpr int kScannerContactCount = 11;  // 1-9 the ship slots, 10 the destination marker
constexpr int16_t kScannerNavMarkerContact = 10;
constexpr int32_t kScannerRange = 15359999;  // x 256: ships from 60,000 units on get no blip
constexpr uint8_t kScannerRingColour = 170;
constexpr int16_t kHeatSeekerLockFrames = 18;
constexpr int16_t kImageRecognitionLockFrames = 32;
constexpr int32_t kLockCircleRadiusSquared = 3601;  // 60 pixels around the view centre
constexpr int32_t kHeatSeekerFacingLimit = -64;
constexpr int32_t kLockToneSound = 21;
constexpr int32_t kLockedSound = 22;
constexpr int32_t kLockOutSound = 7;

// Each contact's position on the screen (an x of 0 draws nothing) and, for the ship blips, the
// screen pixel under it before it was drawn; indexed by contact 0-10 (0 unused).
extern int16_t asScannerObjectPositionX[kScannerContactCount];
extern int16_t asScannerObjectY[kScannerContactCount];
extern int16_t asScannerBackgroundColour[kScannerContactCount];
// The position computed last.
extern int16_t nScannerCursorX;
extern int16_t nScannerCursorY;
// The slot whose blip blinks, -1 none.
extern int16_t nScannerTargetObject;

// -1 no lock in progress; 1 and above counting down; 0 locked; -2 and below a lock-out after a
// tracker failure, counting up to -1.
extern int16_t nTargetLockCountdown;
// Set on the frame the count reaches 0.
extern int32_t bTargetLockAcquired;
// 1 when the lock line under the target range must be erased.
extern int16_t bTargetLockReadoutDirty;
// Degrees: where the rotating lock marker starts.
extern int16_t nTargetLockMarkerAngle;

// Stores the scanner position of a contact (10 the destination marker) at a direction.
void rotational_pos_to_scanner_pos(int16_t contact, const SphericalPosition* position);
// Draws the scanner for this frame.
void draw_3d_scanner();
// Erases the scanner's blips and marker from the screen and forgets them.
void clear_head_up_display();
// Forgets contacts 1-10 without drawing and clears the target blip.
void ResetScannerContacts();
// The slot's scanner colour into colour: 1, or 0 when the slot gets no blip.
int get_color(int16_t slot, uint8_t* colour);

// Advances the lock on the player's target slot (-1 none); once per drawn frame.
void target_locking(int16_t target);
// Counts a lock in progress down.
void decrement_lock_time();
// Rolls a target-tracker failure: 1 when it broke the lock.
int CheckTargetLockMalfunction();
// Ends any lock.
void lock_off();

// No contacts, no lock: the program-start state.
void ResetMissileLock();
