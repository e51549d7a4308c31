// The 3-D scanner and its missile lock, as the firing code and the cockpit reach them.
#pragma once

#include <cstdint>

struct SphericalPosition;

constexpr int16_t kScannerNavMarkerContact = 10;

// -1 no lock in progress; 1 and above counting down; 0 locked; -2 and below a lock-out after a
// tracker failure, counting up to -1.
extern int16_t nTargetLockCountdown;

// Stores the scanner position of a contact (10 the navigation marker) at a direction.
void rotational_pos_to_scanner_pos(int16_t contact, const SphericalPosition* position);
// Draws the scanner for this frame.
void draw_3d_scanner();
// Erases the scanner's blips and marker from the screen and forgets them.
void clear_head_up_display();
// Forgets contacts 1-10 without drawing and clears the target blip.
void ResetScannerContacts();
