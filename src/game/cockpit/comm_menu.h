// Communication menus, radio messages, video transmissions, speech sets and portraits.
#pragma once

#include <cstdint>

constexpr int kSpeechSetCount = 14;  // 0-7 wingmen, 8-11 aces, 12 own side, 13 enemy
constexpr int kSpeechLineCount = 11;
constexpr int kCommMenuChoiceCount = 7;
constexpr uint8_t kNoCommCommand = 255;
constexpr int kCommMenuHeadingBytes = 64;
constexpr int16_t kOwnSideSpeechSet = 12;
constexpr int16_t kEnemySpeechSet = 13;
constexpr int32_t kEnemyNearCommRange = 14000;
constexpr int32_t kCommChoiceSound = 25;

// The pending step of the menu.
constexpr uint8_t kCommStepNone = 0;
constexpr uint8_t kCommStepRecipient = 1;
constexpr uint8_t kCommStepCommand = 2;

// Recipient menu codes (the command menu's codes are the request commands).
constexpr uint8_t kRecipientCancel = 0;
constexpr uint8_t kRecipientWingman = 1;
constexpr uint8_t kRecipientEnemyTarget = 2;
constexpr uint8_t kRecipientFriendlyTarget = 3;

// The menu: up to seven lines of text and command (255 empty), the lines in use (-1 before the
// first menu), 1 while the menu on screen is rebuilt with exactly the same lines, the pending
// step, the recipient's slot, and the heading (the command menu's in its own buffer).
extern const char* apszCommMenuChoiceTextTable[kCommMenuChoiceCount];
extern uint8_t abCommMenuChoiceCommands[kCommMenuChoiceCount];
extern int16_t nCommMenuChoiceCount;
extern int16_t nCommMenuReuseMode;
extern uint8_t cPendingCommMenuAction;
extern uint8_t cCommMenuRecipient;
extern const char* pszCommMenuHeading;
extern char szCommMenuHeadingBuf[kCommMenuHeadingBytes];

// The transmission: the speaking slot (-1 none), its roster index, its speech set (-1 none) and
// the mouth frame shown (-1 until first chosen).
extern int16_t nCommSpeakerObject;
extern int16_t nCommSpeakerRating;
extern int16_t nCommPortraitIndex;
extern int32_t nCommPortraitFrame;

// The speech set of a pilot (roster index, -1 generic) on a side flag (1 enemy).
int16_t get_face(int32_t pilot, int32_t enemy);
// Loads the portrait of a speech set when it is missing (set 12 has none).
void LoadCommPortraitShape(int16_t set, uint32_t flags);

// Empties the menu (unless reuse) and sets its reuse mode.
void ResetCommMenuChoices(int16_t reuse);
// Appends a line; in reuse mode a line that differs from the one there ends the reuse.
void AppendCommMenuChoice(const char* text, uint8_t command);
void BuildCommunicationRecipientMenu();
void BuildCommunicationCommandMenu();
// Opens the menu on the right VDU.
void HandleCommunicationMenuRequest();
// Draws the communication menu (mode 4 of the right VDU) in full, opening it when it is not
// on the right VDU.
void show_communications_disp();
// Rebuilds the shown menu for its pending step; a change makes the VDU redraw it.
void talk_equiv();
void RefreshCommunicationMenu();
// Acts on a chosen line of the communication menu.
void Chosen_communicate_option(int16_t line);
// Takes the menu off the right VDU (nothing when it is not there).
void CloseCommChoiceMenu();
int IsCommChoiceMenuOpen();
uint8_t GetPendingMenuAction();
void SetPendingMenuAction(uint8_t step);
// 1 when the player has no wingman.
int wingman_dead();
// 1 when a wingman exists or the player's target is active.
int CanOpenCommMenu();

// Lets the ships speak their pending radio messages; per frame.
void npc_communication();
// Starts a radio message of the speaker slot.
void real_vid_transmit(int16_t speaker, int16_t message);
// One step of a running video transmission (mode 6 of the right VDU).
void vid_transmit();
// Ends the current message and any video transmission.
void EndCommMenu();
// Ends a video transmission: static, the voice stopped, its shapes freed, mode 6 popped.
void EndCommSessionWithWingman();
// Frees the video transmission's portrait, backgrounds and static.
void FreeCommDisplayResources();
// Releases every loaded portrait (a copy shared by several sets once) and forgets them.
void ReleaseCommPortraits();
// Expands the $-tokens of a radio text into szTxtWorkspaceBuffer: that buffer.
const char* ExpandCommMessageTokens(const char* text);

// The menu empty, no transmission: the program-start state.
void ResetCommunications();
