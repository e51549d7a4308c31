// The cockpit's two VDUs: their mode stacks, the pilot's VDU keys, the per-frame refresh and the
// static of a knocked-out VDU.
#pragma once

#include <cstdint>

struct TextContext;
struct Viewport;

constexpr int kLeftVdu = 0;   // any index but 1 means the left VDU
constexpr int kRightVdu = 1;
constexpr int kVduCount = 2;
constexpr int kVduStackLevels = 4;
constexpr int16_t kVduModeStatic = 0;
constexpr int16_t kVduModeWeapons = 1;
constexpr int16_t kVduModeDamage = 2;
constexpr int16_t kVduModeTarget = 3;
constexpr int16_t kVduModeCommMenu = 4;
constexpr int16_t kVduModeNavigation = 5;
constexpr int16_t kVduModeVideo = 6;
constexpr int16_t kVduModeInfo = 8;
constexpr int32_t kStaticSound = 23;  // the radio static, restarted only when it is not playing
constexpr int32_t kVduClickSound = 25;
constexpr int32_t kNoSound = -1;

struct VduModeLevel {
  int16_t nMode;
  int16_t nData;  // always written 0
};

// Per VDU four levels, the top one (index acVduModeStackDepth) its current mode.
extern VduModeLevel ausVduModeStack[kVduCount][kVduStackLevels];
extern int8_t acVduModeStackDepth[kVduCount];
// The mode whose full picture is on each VDU now; 0 after InvalidateVduMode.
extern int32_t anVduModeCache[kVduCount];

// The VDU's screen and text context.
Viewport* VduViewport(int vdu);
TextContext* VduTextContext(int vdu);

// The VDU's current (top) mode.
int16_t get_mode(int vdu);
// Empties the VDU's stack and puts mode at its base; a change of mode clears its message slot.
void set_mode(int vdu, int16_t mode);
// Clears the VDU's message slot and pushes mode (a full stack keeps its top).
void push_mode(int vdu, int16_t mode);
// Clears the VDU's message slot and drops the top level (the base stays).
void pop_mode(int vdu);
// Drops every level above the base; a video transmission on top ends through EndCommMenu.
void vdu_pop_all(int vdu);
// Forgets the VDU's drawn mode, so that the next refresh redraws it whole.
void InvalidateVduMode(int vdu);
// Clears the VDU for a fresh picture of its top mode (static for mode 0) and records it drawn.
void set_new_vdu(int vdu);
// The pilot's VDU key: shows mode on the VDU, or acts on the mode already shown.
void SelectCockpitVduMode(int vdu, int16_t mode);
// The per-frame refresh of both VDUs and their message slots.
void update_VDUs();
// Knocks the VDU out with static until the pilot selects a mode again: 0.
int vdu_malf(int vdu, int32_t sound);
// Plays the sound (-1 none, 23 the static sound) and fills the VDU with static; with redraw
// set the VDU is prepared for its top mode afterwards.
void malf_noise(int vdu, int32_t density, int32_t colour, int32_t sound, int32_t redraw);
// The information page (mode 8) of the left VDU.
void show_info_disp();
// Plays the sound of a VDU: -1 none, 23 the static sound, else that effect.
void PlayVduSound(int32_t sound);

// Both stacks empty at mode 0 and nothing drawn.
void ResetVduModes();
