// Communication menus, radio messages, video transmissions, speech sets and portraits.
#pragma once

#include <cstdint>

constexpr int kSpeechSetCount = 14;  // 0-7 wingmen, 8-11 aces, 12 own side, 13 enemy
constexpr int kSpeechLineCount = 11;

// Lines the open communication menu shows.
extern int16_t nCommMenuChoiceCount;
// 1 while the menu on screen is rebuilt with exactly the same entries (a controller's
// highlighted line stays only then), 0 after any change.
extern int16_t nCommMenuReuseMode;
// The portrait shape of each speech set, null when not loaded.
extern void* apCommPortraitShapes[kSpeechSetCount];

// The speech set of a pilot number (-1 generic) on a side flag (1 enemy).
int16_t get_face(int32_t pilot, int32_t enemy);
// Loads the portrait of a speech set.
void LoadCommPortraitShape(int16_t set, uint32_t flags);
// Ends the current message and any video transmission.
void EndCommMenu();
// Acts on a chosen line of the communication menu.
void Chosen_communicate_option(int16_t line);
// Draws the communication menu (mode 4 of the right VDU) in full, opening it when it is not
// on the right VDU.
void show_communications_disp();
// Rebuilds the shown menu for its pending step.
void talk_equiv();
// One step of a running video transmission (mode 6 of the right VDU).
void vid_transmit();
// Lets the ships speak their pending radio messages; per frame.
void npc_communication();
// Frees the video transmission's portrait, backgrounds and static.
void FreeCommDisplayResources();
