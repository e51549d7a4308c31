// The title sequence between campaigns: the opening flight under the caption, the title logo
// and the credits, then the title menu.
#pragma once

#include <cstdint>

#include "game/rooms/room_menus.h"

struct PacketResourceDescriptor;
struct RLEShape;

constexpr int16_t kTitleNewCampaign = 0;
constexpr int16_t kTitleContinue = 1;
constexpr int kTitleMenuEntries = 4;
constexpr int kTitleCreditPages = 19;
constexpr int16_t kTitleCredits = 11;  // the game's own; the re-release's eight follow
constexpr int16_t kTitleFile = 9;

// 1 while the title's opening flies through its hazard field (the player follows the eye).
extern int32_t bIntroSecondaryScene;
// 0 while the title's opening holds the intro's scene resources, else 1.
extern int32_t bIntroSceneResourcesActive;
extern RLEShape* pTitleShape;  // the logo: left part, middle, right part
// How many credit pages the opening shows: 11, or 19 with the re-release's credits.
extern int16_t nIntroCreditCount;
extern const char* const apszIntroCredits[kTitleCreditPages];
// The opening's own shapes beyond its spheres' ships, ended by a null target.
extern PacketResourceDescriptor aIntroResourceDescriptors[];
// The menu: each entry's value (-1 absent) and its region (kind 1, or -1 ending the list).
extern int16_t asTitleMenuValues[kTitleMenuEntries];
extern MenuRegion aTitleMenuRegions[kTitleMenuEntries + 1];

// The opening flight, the credits and the title menu: the chosen entry's value.
int16_t Title_Sequence();
// Draws the logo at size (4096 / size is the scale; nothing below 11) centred at row y of the
// space view buffer.
void DrawTitleLogo(int32_t size, int32_t y);
// Builds the menu's entries and regions for the menu picture: the entries' values.
void BuildTitleMenu(RLEShape* menu);

void ResetTitle();
