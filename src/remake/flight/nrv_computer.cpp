// The remake's modal in-flight computer: its art, clock, pages and their drawing, its events
// and what its pages do (select a destination, send a command, pick a gun or weapon, eject).
#include "remake/flight/nrv_computer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/runtime/random.h"
#include "port/input/nrv_key_bindings.h"
#include "port/paths.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_raster.h"
#include "remake/output/nrv_screen_result.h"
#include "remake/output/nrv_sound.h"

// Runs a modal loop: SdlShowNrvComputer saves the renderer, grab and cursor state, loads the art,
// then repeats ticks, events and drawing until the result leaves kOpen. Event turns keys and
// clicks into page changes, selections or Activate, which work on one Computer struct that the
// drawing functions read. The list of page 1 is rebuilt from the live ship tables by Fill, so its
// indices hold only until the next rebuild. The number kept here carries the open page over to the
// next opening.
int32_t nrvComputerPage = 0;

// clang-format off
const int16_t aNrvComputerWeaponLayout[40][3] = {
    {101, 87, 116}, {84, 87, 116}, {134, 138, 139}, {55, 138, 139}, {93, 124, 157}, {67, 124, 149},
    {84, 89, 147}, {79, 122, 144}, {94, 125, 144}, {108, 122, 144}, {122, 124, 149}, {101, 89, 147},
    {59, 115, 101}, {53, 137, 135}, {63, 120, 140}, {75, 134, 131}, {86, 131, 149}, {97, 134, 131},
    {104, 120, 140}, {117, 137, 135}, {108, 115, 101}, {47, 122, 140}, {64, 122, 116}, {83, 111, 139},
    {76, 114, 149}, {99, 129, 81}, {100, 102, 150}, {126, 114, 149}, {112, 111, 139}, {136, 122, 116},
    {149, 122, 140}, {50, 50, 256}, {50, 50, 256}, {107, 95, 168}, {76, 95, 168}, {71, 116, 113},
    {86, 129, 117}, {92, 125, 117}, {99, 129, 117}, {117, 116, 113},
};
// clang-format on

namespace {

constexpr int kOpen = -2;  // the computer's result while it is open
constexpr int kPanels = 6;
constexpr int kTabs = 5;
constexpr int kIcons = 5;
constexpr int kCoverFrames = 15;
constexpr int kWeaponPictures = 10;
constexpr int32_t kTabY[kTabs] = {65, 88, 106, 125, 155};
// Top and bottom are inclusive, and the gaps between them, such as y 83 to 87, belong to no tab.
constexpr int32_t kTabTop[kTabs] = {65, 88, 106, 125, 155};
constexpr int32_t kTabBottom[kTabs] = {82, 105, 123, 142, 172};
constexpr uint32_t kTickMs = 50;
// Caps the time one pass of the loop may add, so a long stall yields at most 250 / 50 = 5 ticks'
// worth of new time.
constexpr uint32_t kLargestSlice = 250;
constexpr int32_t kFailedEjectionSound = 25;
constexpr int32_t kEnemyRange = 14000;

// The numbers are the command values that NrvBuildComputerComms lists and Activate hands to
// request. A number without a text gives an empty string, not null.
const char* CommandText(int32_t n) {
  switch (n) {
    case 0: return "Never mind";
    case 1: return "Attack my target!";
    case 2: return "Help me out here";
    case 3: return "Return to base";
    case 4: return "TAUNT ENEMY";
    case 7: return "Break and attack";
    case 8: return "Keep formation";
    case 9: return "Form on my wing";
    case 10: return "Keep radio silence";
    case 11: return "Broadcast freely";
    case 12: return "Request Landing";
    default: return "";
  }
}

using Art = NrvNavArt;

// SdlShowNrvComputer zeroes the struct before SetUp, and TearDown depends on that: after a partial
// load the untouched textures are still null.
struct Computer {
  SDL_Window* window;
  SDL_Renderer* renderer;
  NrvCMFile file;
  uint8_t colours[1024];
  uint8_t white[1024];
  NrvTextFont font10;
  NrvTextFont font9;
  Art background, silhouette;
  Art panels[kPanels], tabs[kTabs], icons[kIcons], cover[kCoverFrames];
  NrvRasterImage weapons[kWeaponPictures];
  SDL_Texture* canvas;
  NrvMap map;
  int32_t page;
  uint32_t ticks;
  uint32_t elapsed;
  // Runs from 0 to 14 and is moved only by Tick; it indexes cover directly, so it must stay below
  // kCoverFrames.
  int32_t coverFrame;
  bool focused;
  // Page 1.
  int32_t recipient;  // -1 none chosen
  // Index into values and texts, kept within count by Fill.
  int32_t selection;
  // Ship slots while recipient is -1, command numbers once a recipient is chosen.
  int32_t values[kNrvCommEntries];
  const char* texts[kNrvCommEntries];
  int32_t count;
  // Pending input.
  SDL_Keycode remembered;  // 0 none
  bool pressed;
  // Where and in which list the button went down; the release is compared with these before it
  // counts as a click.
  int32_t pressX, pressY, pressPage, pressRecipient;
  int result;  // kOpen while it is open
};

// Packs a palette entry as 0xAABBGGRR with full opacity: bytes 10, 20, 30 become 0xFF1E140A. The
// mask keeps the index inside the 256 entries of the table.
uint32_t Colour(const Computer& c, int32_t index) {
  const uint8_t* p = c.colours + 4 * (index & 0xFF);
  return 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

int TextAt(Computer& c, const NrvTextFont& font, int32_t x, int32_t y, int32_t colour, const char* text) {
  return SdlDrawNrvProportionalText(c.renderer, &font, x, y, Colour(c, colour), text);
}

// Tests the range before the tables are indexed, so callers may pass -1 or any other number.
bool ValidShip(int32_t slot) {
  return slot >= kFirstShipSlot && slot <= kLastShipSlot && aeObjectClass[slot] >= kClassFighter &&
         aeSpecialManeuvers[slot] != kSpecialBreakingUp;
}

// The rating is read as a signed byte, so 0xFF counts as -1 and is refused. NrvBuildComputerComms
// relies on this check before it uses the rating as an index into the pilot list.
bool NamedWingman(int32_t slot) {
  const int8_t roster = static_cast<int8_t>(acShipRating[slot]);
  return roster >= 0 && roster < kWingmanCount;
}

bool EnemyNear() { return any_enemy(kPlayerSlot, kEnemyRange) != 0; }

bool ActiveEnemyTarget() {
  const int32_t t = acShipTargetTable[kPlayerSlot];
  return ValidShip(t) && aeShipSide[t] == kSideEnemy;
}

// Ships can appear, vanish or change state between uses, so the list is built anew and the
// selection pulled back into it. An empty list leaves the selection at 0, which is why Activate
// still compares it with count.
int Fill(Computer& c) {
  c.count = NrvBuildComputerComms(c.recipient, c.values, c.texts);
  if (c.selection >= c.count) c.selection = c.count > 0 ? c.count - 1 : 0;
  if (c.selection < 0) c.selection = 0;
  return c.count;
}

// Page numbers stop at both ends and do not wrap. A real change drops the pending key and button
// press, so that a press begun on one page cannot act on the next.
void SetPage(Computer& c, int32_t page) {
  page = page < 0 ? 0 : page >= kNrvComputerPages ? kNrvComputerPages - 1 : page;
  if (page == c.page) return;
  c.page = page;
  c.pressed = false;
  c.remembered = 0;
}

// Does nothing outside pages 2 and 3, which lets the key handler call it without checking the
// page. A new release weapon also drops the lock held for the previous one.
void StepWeapon(Computer& c) {
  if (c.page == 2) {
    select_new_gun();
  } else if (c.page == 3) {
    select_new_release_weapon(-1);
    SdlNrvLockOff();
  }
}

// On page 1 this works in two stages: first the selected ship becomes the recipient, then the
// selected command is sent and the computer closes. On page 4 it tries to eject, and on other
// pages it does nothing.
void Activate(Computer& c) {
  if (c.page == 1) {
    Fill(c);
    if (c.selection < 0 || c.selection >= c.count) return;
    // The same list now turns from ships to commands, so the selection must start again at the
    // top.
    if (c.recipient == -1) {
      c.recipient = c.values[c.selection];
      c.selection = 0;
      return;
    }
    const int32_t command = c.values[c.selection];
    SdlNrvVocalizeMessage(command);
    request(kPlayerSlot, static_cast<int16_t>(c.recipient), command);
    c.result = kNrvScreenFinished;
    return;
  }
  if (c.page != 4) return;
  const int32_t damage = acPlayerComponentDamageList[kComponentEjector];
  // Above 3 the ejector does not react at all and the computer stays open.
  if (damage > 3) return;
  // Damage 0 or 1 always ejects. Damage 2 draws from 0 to 1 and damage 3 from 0 to 2, and only a 0
  // ejects; any other draw plays the failure sound. Both outcomes close the computer.
  if (damage >= 2 && RandomBelowOrEqual(damage - 1) != 0) {
    SdlPlayNrvSound(kFailedEjectionSound, 127);
  } else {
    nArcadeState = kFlightEjected;
  }
  c.result = kNrvScreenFinished;
}

// Writes the page number only on a hit, so the caller's value is untouched otherwise.
bool InTab(int32_t x, int32_t y, int32_t* page) {
  if (x < 262 || x > 296) return false;
  for (int p = 0; p < kTabs; ++p) {
    if (y >= kTabTop[p] && y <= kTabBottom[p]) {
      *page = p;
      return true;
    }
  }
  return false;
}

// The objective whose marker's icon or label lies under the point, -1 none.
int32_t MarkerAt(const Computer& c, int32_t x, int32_t y) {
  // The first matching marker wins where icons or labels overlap.
  for (int i = 0; i < c.map.nCount; ++i) {
    const NrvMapMarker& m = c.map.aMarkers[i];
    // Markers that stand for no objective are drawn but cannot be picked.
    if (m.nObjective < 0) continue;
    // The icon's hit box is 15 by 15 pixels and starts 3 pixels left of and above the marker's
    // position.
    const bool icon = x >= m.nScreenX - 3 && x < m.nScreenX - 3 + 15 && y >= m.nScreenY - 3 && y < m.nScreenY - 3 + 15;
    const int32_t width = SdlNrvTextWidth(&c.font10, m.szLabel);
    const bool label = x >= m.nLabelX && x < m.nLabelX + width && y >= m.nLabelY - 9 && y < m.nLabelY - 9 + 11;
    if (icon || label) return m.nObjective;
  }
  return -1;
}

// Rows are 12 pixels high from y 90, matching the text DrawCommsPage puts at 100 + 12 * i. For y
// 115, 25 / 12 gives row 2, whose text stands at 124. The row may lie past the end of the list, so
// callers compare it with count.
int32_t RowAt(int32_t x, int32_t y) {
  if (x < 41 || x > 257 || y < 90) return -1;
  const int32_t k = (y - 90) / 12;
  return y <= 101 + 12 * k ? k : -1;
}

// The target a point of the page falls into: the kind and number of the target, or kind 0.
struct Target {
  int kind;  // 0 none, 1 tab, 2 objective, 3 list row, 4 page area, 5 ejection control
  int32_t n;
  // Lets a release be matched with its press by what was hit, not by the exact pixel.
  bool operator==(const Target& o) const { return kind == o.kind && n == o.n; }
};

Target TargetAt(const Computer& c, int32_t x, int32_t y) {
  int32_t page = 0;
  // The tabs come first because they work on every page; what the other areas mean depends on the
  // page.
  if (InTab(x, y, &page)) return {1, page};
  switch (c.page) {
    case 0: {
      const int32_t objective = MarkerAt(c, x, y);
      if (objective >= 0) return {2, objective};
      break;
    }
    case 1: {
      const int32_t row = RowAt(x, y);
      if (row >= 0) return {3, row};
      break;
    }
    case 2:
    case 3:
      // The whole page area is one target, so press and release may be anywhere in it.
      if (x >= 41 && x <= 257 && y >= 43 && y <= 187) return {4, 0};
      break;
    case 4:
      if (x >= 263 && x <= 295 && y >= 179 && y <= 191) return {5, 0};
      break;
    default:
      break;
  }
  return {0, 0};
}

void Click(Computer& c, const Target& t) {
  switch (t.kind) {
    case 1:
      SetPage(c, t.n);
      break;
    case 2:
      // A step of 0 with an objective number picks that objective directly.
      NrvSelectNavObjective(0, t.n);
      break;
    case 3:
      // The list may have shrunk since it was drawn, so it is rebuilt and a row beyond its end is
      // ignored.
      Fill(c);
      if (t.n < c.count) {
        c.selection = t.n;
        Activate(c);
      }
      break;
    case 4:
      StepWeapon(c);
      break;
    case 5:
      Activate(c);
      break;
    default:
      break;
  }
}

// Return, Escape, Space, C and Ctrl+period act on release, and only if their press was remembered
// here. A key already held down when the computer opens therefore does nothing when it is let go.
void Key(Computer& c, const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  const uint16_t mod = key.keysym.mod;
  if (key.type == SDL_KEYUP) {
    if (k != c.remembered || c.remembered == 0) return;
    c.remembered = 0;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
      Activate(c);
    } else if (c.page == 1 && c.recipient != -1) {
      if (k != SDLK_c) {
        c.recipient = -1;
        c.selection = 0;
      }
    } else {
      c.result = kNrvScreenFinished;
    }
    return;
  }
  // Auto-repeat is ignored, so holding an arrow key moves one step only.
  if (key.repeat != 0) return;
  switch (k) {
    case SDLK_TAB:
      if ((mod & KMOD_SHIFT) == 0) StepWeapon(c);
      break;
    case SDLK_RIGHT:
      if (c.page == 0) NrvSelectNavObjective(1, -1);
      // Fill returns the fresh count, so the selection cannot move past the last entry.
      if (c.page == 1 && c.selection + 1 < Fill(c)) ++c.selection;
      // Takes effect on pages 2 and 3 only; Left has no counterpart there.
      StepWeapon(c);
      break;
    case SDLK_LEFT:
      if (c.page == 0) NrvSelectNavObjective(-1, -1);
      if (c.page == 1 && c.selection > 0) --c.selection;
      break;
    case SDLK_DOWN:
      SetPage(c, c.page + 1);
      break;
    case SDLK_UP:
      SetPage(c, c.page - 1);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
    case SDLK_SPACE:
      c.remembered = k;
      break;
    case SDLK_PERIOD:
      if (mod & KMOD_CTRL) c.remembered = k;
      break;
    case SDLK_c:
      if ((mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) c.remembered = k;
      break;
    default:
      break;
  }
}

void Event(Computer& c, const SDL_Event& e) {
  // Brings count and selection up to date before the event uses them, which the mouse motion case
  // below relies on.
  if (c.page == 1) Fill(c);
  switch (e.type) {
    case SDL_QUIT:
      c.result = kNrvScreenQuit;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) c.result = kNrvScreenQuit;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) c.focused = false;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Being restored does not by itself mean having the keyboard focus, so the window is
        // asked.
        c.focused = NrvWindowFocused(c.window);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (c.focused) Key(c, e.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!c.focused || e.button.button != SDL_BUTTON_LEFT) break;
      c.pressed = true;
      c.pressX = e.button.x;
      c.pressY = e.button.y;
      c.pressPage = c.page;
      c.pressRecipient = c.recipient;
      break;
    case SDL_MOUSEBUTTONUP: {
      if (!c.focused || e.button.button != SDL_BUTTON_LEFT || !c.pressed) break;
      c.pressed = false;
      // The page or the list changed while the button was down, so the press no longer refers to
      // what is on screen.
      if (c.pressPage != c.page || c.pressRecipient != c.recipient) break;
      const Target at = TargetAt(c, c.pressX, c.pressY);
      // Both points must fall on the same target; dragging off it before letting go cancels the
      // click.
      if (at.kind != 0 && at == TargetAt(c, e.button.x, e.button.y)) Click(c, at);
      break;
    }
    case SDL_MOUSEMOTION:
      if (c.focused && c.page == 1) {
        const int32_t row = RowAt(e.motion.x, e.motion.y);
        // Rows past the end are ignored, so the last selection stays when the pointer moves below
        // the list.
        if (row >= 0 && row < c.count) c.selection = row;
      }
      break;
    default:
      break;
  }
}

int LoadArt(Computer& c, uint32_t id, uint32_t frame, Art* out, const uint8_t* colours) {
  return NrvLoadNavArt(c.renderer, &c.file, colours, id, frame, out);
}

// Stops at the first failure with -1 and frees only its temporary weapon chunk; the caller must
// run TearDown for whatever was already loaded.
int SetUp(Computer& c, const char* resources) {
  const int32_t silhouette = NrvComputerSilhouette(aeObjectTypeList[kPlayerSlot]);
  if (silhouette < 0) return SDL_SetError("Unsupported NRV computer ship silhouette");
  char path[kSdlPathSize];
  if (!SdlResolvePath("CMFs/ComputerInflight.CMF", path, sizeof path)) return SDL_SetError("NRV computer art is missing");
  if (NrvCMOpen(path, &c.file) != 0) return -1;
  if (NrvReadPalette(resources, 250, c.colours) != 0) return -1;
  // The icons are drawn with an all-white table so that DrawNavPage can tint each one with its
  // marker's colour.
  std::memset(c.white, 255, sizeof c.white);
  if (SdlCreateNrvTextFont(c.renderer, &c.font10, 10) != 0 || SdlCreateNrvTextFont(c.renderer, &c.font9, 9) != 0) return -1;
  if (LoadArt(c, 2, 0, &c.background, c.colours) != 0) return -1;
  if (LoadArt(c, 12, static_cast<uint32_t>(silhouette), &c.silhouette, c.colours) != 0) return -1;
  for (int i = 0; i < kPanels; ++i) {
    if (LoadArt(c, 3, static_cast<uint32_t>(i), &c.panels[i], c.colours) != 0) return -1;
  }
  for (int i = 0; i < kTabs; ++i) {
    if (LoadArt(c, 4, static_cast<uint32_t>(i), &c.tabs[i], c.colours) != 0) return -1;
  }
  for (int i = 0; i < kIcons; ++i) {
    if (LoadArt(c, 10, static_cast<uint32_t>(i), &c.icons[i], c.white) != 0) return -1;
  }
  for (int i = 0; i < kCoverFrames; ++i) {
    if (LoadArt(c, 13, static_cast<uint32_t>(i), &c.cover[i], c.colours) != 0) return -1;
  }
  // The chunk's bytes belong to this function and are released on the failure path as well as
  // after the loop.
  NrvCMChunk weapons{};
  if (NrvCMGetChunk(&c.file, "CKPT", 9, &weapons) != 0) return -1;
  for (int i = 0; i < kWeaponPictures; ++i) {
    if (SdlLoadNrvRasterImage(&weapons, static_cast<uint32_t>(i), &c.weapons[i]) != 0) {
      SDL_free(weapons.pBytes);
      return -1;
    }
  }
  SDL_free(weapons.pBytes);
  c.canvas = SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kNrvScreenWidth,
                               kNrvScreenHeight);
  if (c.canvas == nullptr || SDL_SetTextureBlendMode(c.canvas, SDL_BLENDMODE_BLEND) != 0) return -1;
  // Needs font10 to be ready. The map is built once per opening, so the markers keep their places
  // while the computer is open.
  SdlBuildNrvMap(&c.map, &c.font10, 1);
  return 0;
}

// Clearing the pointer makes a second call harmless.
void FreeArt(Art* art) {
  if (art->pTexture != nullptr) SDL_DestroyTexture(art->pTexture);
  art->pTexture = nullptr;
}

// Also runs after a failed SetUp, when some members were never filled.
void TearDown(Computer& c) {
  FreeArt(&c.background);
  FreeArt(&c.silhouette);
  for (Art& a : c.panels) FreeArt(&a);
  for (Art& a : c.tabs) FreeArt(&a);
  for (Art& a : c.icons) FreeArt(&a);
  for (Art& a : c.cover) FreeArt(&a);
  for (NrvRasterImage& image : c.weapons) SdlFreeNrvRasterImage(&image);
  if (c.canvas != nullptr) SDL_DestroyTexture(c.canvas);
  c.canvas = nullptr;
  SdlDestroyNrvTextFont(&c.font10);
  SdlDestroyNrvTextFont(&c.font9);
  NrvCMClose(&c.file);
}

int Clip(SDL_Renderer* renderer, int x, int y, int w, int h) {
  const SDL_Rect clip = {x, y, w, h};
  return SDL_RenderSetClipRect(renderer, &clip);
}

// Expects the page clip set by Draw, and replaces it for the text column. Failures are gathered
// with |=, so one failed call does not keep the rest from being drawn.
int DrawNavPage(Computer& c) {
  int failed = 0;
  // Hides the current objective's icon for three ticks out of six, or 150 ms on and 150 ms off.
  // Its label stays.
  const bool blink = c.ticks % 6 >= 3;
  for (int i = 0; i < c.map.nCount; ++i) {
    const NrvMapMarker& m = c.map.aMarkers[i];
    if (m.nObjective >= 0 && m.nObjective == cCurrentObjective && blink) continue;
    // A kind of 5 or more falls back to icon 0.
    const Art& icon = c.icons[m.nKind < kIcons ? m.nKind : 0];
    if (icon.pTexture == nullptr) continue;
    const uint8_t* p = c.colours + 4 * (m.nColour & 0xFF);
    failed |= SDL_SetTextureColorMod(icon.pTexture, p[0], p[1], p[2]);
    failed |= NrvDrawNavArt(c.renderer, &icon, m.nScreenX, m.nScreenY);
  }
  // A second pass, so that no icon covers a label.
  for (int i = 0; i < c.map.nCount; ++i) {
    const NrvMapMarker& m = c.map.aMarkers[i];
    failed |= TextAt(c, c.font10, m.nLabelX, m.nLabelY, m.nColour, m.szLabel);
  }
  // Keeps long names inside the right-hand column, 80 pixels wide from x 178.
  failed |= Clip(c.renderer, 178, 43, 80, 138);
  char system[48];
  char location[48];
  const int32_t type = aeShipMissionType[kPlayerSlot];
  // Types outside 0 to 10 leave the line blank instead of reading past the name table.
  const char* typeName = type >= 0 && type <= 10 ? apszShipMissionTypeNames[type] : "";
  const char* lines[10] = {"Velmont Nav", "Scan", "", "SECTOR:", "KT-508.7", "SYSTEM:",
                           SdlNrvAuxText(abSeriesAuxData, system, sizeof system), "",
                           SdlNrvAuxText(abMissionAuxData, location, sizeof location), typeName};
  for (int i = 0; i < 10; ++i) {
    // Empty entries draw nothing but keep their 11 pixels, which gives the gaps between the
    // groups.
    if (lines[i][0] == '\0') continue;
    failed |= TextAt(c, c.font10, 178, 52 + 11 * i, i == 3 || i == 5 ? 249 : 1, lines[i]);
  }
  // The note starts left of the column, so the clip goes back to the whole page first.
  failed |= Clip(c.renderer, 41, 43, 217, 145);
  failed |= TextAt(c, c.font10, 45, 179, 1, nav_note(cCurrentObjective));
  return failed != 0 ? -1 : 0;
}

int DrawCommsPage(Computer& c) {
  int failed = 0;
  // Done for each frame, so a ship that is lost while the page is open leaves the list.
  Fill(c);
  failed |= TextAt(c, c.font10, 41, 52, 249, " VID-COM SYSTEM");
  failed |= TextAt(c, c.font10, 41, 64, 1, c.recipient == -1 ? " Send message to?" : " Send message?");
  failed |= TextAt(c, c.font10, 41, 88, 249, " SELECT");
  if (c.count == 0) failed |= TextAt(c, c.font10, 41, 100, 176, " NONE");
  for (int i = 0; i < c.count; ++i) {
    char line[48];
    std::snprintf(line, sizeof line, " %d. %s", i + 1, c.texts[i]);
    failed |= TextAt(c, c.font10, 41, 100 + 12 * i, i == c.selection ? 1 : 176, line);
  }
  failed |= TextAt(c, c.font9, 42, 179, 129,
                   c.recipient == -1 ? "Press <Enter> to select." : "Press <Enter> to send message.");
  return failed != 0 ? -1 : 0;
}

// Serves both loadout pages: types 24 to 27 are listed on page 2 and 28 to 33 on page 3.
int DrawLoadoutPage(Computer& c) {
  int failed = NrvDrawNavArt(c.renderer, &c.silhouette, 41, 43);
  const bool guns = c.page == 2;
  failed |= TextAt(c, c.font9, 46, 172, 129,
                   guns ? "Press Tab or -> to select new GUN." : "Press Tab or -> to select new WEAPON.");
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  // Checked before the loop because the count bounds the reads of aMounts.
  if (loadout.cCount > kWeaponMountCount) return SDL_SetError("Invalid NRV computer loadout count");
  int line = 0;
  for (int m = 0; m < loadout.cCount; ++m) {
    const WeaponMount& mount = loadout.aMounts[m];
    // These limits protect two tables: type minus 24 indexes the ten weapon pictures, and the
    // hardpoint indexes the 40 rows of aNrvComputerWeaponLayout. A mount outside them makes Draw
    // fail, which closes the computer with an error.
    if (mount.eWeaponType < 24 || mount.eWeaponType > 33 || mount.sHardpoint < 0 || mount.sHardpoint > 39) {
      return SDL_SetError("Unsupported NRV computer weapon mount");
    }
    if ((mount.eWeaponType < 28) != guns) continue;
    const char* name = GetObjectTypeName(mount.eWeaponType);
    char text[48];
    if (guns) {
      std::snprintf(text, sizeof text, "%s", name != nullptr ? name : "");
    } else {
      std::snprintf(text, sizeof text, "%s (%d)", name != nullptr ? name : "", aNrvWeaponAmmo[kPlayerSlot][m]);
    }
    failed |= TextAt(c, c.font10, 141, 63 + 12 * line, mount.cState != 0 ? 176 : 129, text);
    // Counts only the mounts shown, so the list has no gaps for those belonging to the other page.
    ++line;
    // Mounts in state 0 have their picture hidden for the first 10 of every 20 ticks, so it blinks
    // twice as slowly as once per half second: half a second off, half a second on.
    if (mount.cState == 0 && c.ticks % 20 < 10) continue;
    const int16_t* at = aNrvComputerWeaponLayout[mount.sHardpoint];
    failed |= SdlDrawNrvRotatedImage(c.renderer, c.canvas, &c.weapons[mount.eWeaponType - 24], c.colours, at[0], at[1],
                                     0, at[2], 0, nullptr);
  }
  return failed != 0 ? -1 : 0;
}

int Draw(Computer& c) {
  SDL_Renderer* r = c.renderer;
  int failed = SDL_RenderSetClipRect(r, nullptr);
  failed |= SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  failed |= SDL_RenderClear(r);
  failed |= NrvDrawNavArt(r, &c.background, 0, 0);
  // Page 4 has two panels that swap every 10 ticks: tick 25 gives 4 + 2 % 2 = 4, tick 35 gives 5.
  // The other pages use the panel with their own number.
  const int panel = c.page == 4 ? 4 + static_cast<int>(c.ticks / 10 % 2) : c.page;
  failed |= NrvDrawNavArt(r, &c.panels[panel], 41, 43);
  failed |= NrvDrawNavArt(r, &c.tabs[c.page], 262, kTabY[c.page]);
  failed |= NrvDrawNavArt(r, &c.cover[c.coverFrame], 263, 179);
  if (failed != 0) return -1;
  // The page functions draw inside this rectangle; it is lifted again before their result is
  // looked at, so a failed page leaves no clip behind.
  if (Clip(r, 41, 43, 217, 145) != 0) return -1;
  int result = 0;
  if (c.page == 0) result = DrawNavPage(c);
  if (c.page == 1) result = DrawCommsPage(c);
  if (c.page == 2 || c.page == 3) result = DrawLoadoutPage(c);
  if (SDL_RenderSetClipRect(r, nullptr) != 0) return -1;
  if (result != 0) return -1;
  SdlPresentNrvFrame(r);
  return 0;
}

// The cover moves on every fifth tick, or each 250 ms. On page 4 it climbs to frame 14 and then
// alternates between 13 and 14; on the other pages it runs back to 0 one frame at a time.
void Tick(Computer& c) {
  ++c.ticks;
  if (c.ticks % 5 != 0) return;
  if (c.page == 4) {
    if (c.coverFrame < 14) {
      ++c.coverFrame;
    } else {
      c.coverFrame = 13;
    }
  } else if (c.coverFrame > 0) {
    --c.coverFrame;
  }
}

}  // namespace

// An empty frame is no error: it gives 0 with a null texture, which NrvDrawNavArt skips. On
// success the caller owns the texture.
int NrvLoadNavArt(SDL_Renderer* renderer, NrvCMFile* file, const uint8_t* colours, uint32_t id, uint32_t frame,
                  NrvNavArt* out) {
  *out = NrvNavArt{};
  NrvCMChunk chunk{};
  if (NrvCMGetChunk(file, "CKPT", id, &chunk) != 0) return -1;
  NrvFrame f{};
  int result = NrvGetFramePtr(&chunk, frame, &f);
  if (result == 0) {
    out->anRect[0] = f.nX;
    out->anRect[1] = f.nY;
    out->anRect[2] = f.nWidth;
    out->anRect[3] = f.nHeight;
    if (f.nWidth != 0 && f.nHeight != 0) {
      out->pTexture = SdlCreateNrvTexture(renderer, &chunk, frame, colours);
      if (out->pTexture == nullptr) result = -1;
    }
  }
  // Reached on success and failure alike, since the chunk is only needed until the texture exists.
  SDL_free(chunk.pBytes);
  return result;
}

int NrvDrawNavArt(SDL_Renderer* renderer, const NrvNavArt* art, int32_t x, int32_t y) {
  if (art->pTexture == nullptr) return 0;
  // The frame's own offset is added to the given point, so callers pass the origin of the area and
  // not the picture's corner.
  const SDL_Rect to = {art->anRect[0] + x, art->anRect[1] + y, art->anRect[2], art->anRect[3]};
  return SDL_RenderCopy(renderer, art->pTexture, nullptr, &to) == 0 ? 0 : -1;
}

// Types 0 to 5 use the frame of the same number and type 10 shares frame 5. For others the -1
// makes SetUp refuse to open.
int32_t NrvComputerSilhouette(int32_t shipType) {
  if (shipType == 10) return 5;
  return shipType >= 0 && shipType <= 5 ? shipType : -1;
}

// With an objective of 0 or more it looks that number up in the flight path; otherwise it walks
// from the current nav point in the direction of step.
void NrvSelectNavObjective(int32_t step, int32_t objective) {
  int32_t length = 0;
  while (length < kFlightPathLength && abFlightPathList[length] != kEndOfList) ++length;
  // An empty path must stop here, because the walk below divides by length.
  if (length == 0) return;
  if (objective >= 0) {
    for (int32_t p = 0; p < length; ++p) {
      // If set_new_objective refuses this entry, the search goes on to a later one with the same
      // number.
      if (abFlightPathList[p] == objective && set_new_objective(p)) return;
    }
    return;
  }
  int32_t position = cCurrentNavPtIdx;
  for (int32_t n = 0; n < length; ++n) {
    // Adding length before the second % keeps the result from going negative: in a path of 5,
    // stepping -1 from 0 gives -1, then 4. Refused entries are passed over, for at most length
    // tries.
    position = ((position + step) % length + length) % length;
    if (set_new_objective(position)) return;
  }
}

// Lists ships when recipient is -1, otherwise the commands that make sense for that ship at the
// moment. Returns the number of entries written to both arrays.
int NrvBuildComputerComms(int32_t recipient, int32_t* values, const char** texts) {
  // Static because texts points into it after the return; the next call overwrites the names.
  static char names[kNrvCommEntries][24];
  int n = 0;
  const auto add = [&](int32_t value, const char* text) {
    // Entries beyond the arrays' size are dropped silently.
    if (n >= kNrvCommEntries) return;
    values[n] = value;
    texts[n] = text;
    ++n;
  };
  const int16_t w = nYourWingman;
  // A named wingman comes first under his call sign and is skipped in the loop below. Without a
  // valid roster entry he is treated like any other ship.
  const bool wingmanListed = ValidShip(w) && NamedWingman(w);
  if (recipient == -1) {
    if (wingmanListed) {
      const PilotEntry& pilot = aPilotEntriesList[static_cast<int8_t>(acShipRating[w])];
      // The precision bounds the read to the size of the call sign field, so it need not end in a
      // zero.
      std::snprintf(names[n], sizeof names[n], "%.*s", static_cast<int>(kPilotNameSize), pilot.szCallSign);
      add(w, names[n]);
    }
    for (int16_t s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
      if (s == w && wingmanListed) continue;
      if (!ValidShip(s) || aeShipSide[s] != kSidePlayer) continue;
      if (aeObjectClass[s] != kClassFighter && aeObjectTypeList[s] != kTypeCarrier) continue;
      const char* name = GetObjectTypeName(aeObjectTypeList[s]);
      add(s, name != nullptr ? name : "");
    }
    const int32_t t = acShipTargetTable[kPlayerSlot];
    // A hostile fighter can be addressed only while it is the player's current target.
    if (ValidShip(t) && aeShipSide[t] == kSideEnemy && aeObjectClass[t] == kClassFighter) add(t, "ENEMY TARGET");
    return n;
  }
  // The recipient may be lost after it was chosen; then only the way out remains.
  if (!ValidShip(recipient)) {
    add(0, CommandText(0));
    return n;
  }
  if (recipient == w && wingmanListed) {
    if (aeShipObjectiveList[w] == 8 && EnemyNear()) add(7, CommandText(7));
    // The timer and the radio flag each select one of two opposite orders, so both of a pair never
    // appear together.
    add(nAutoEngageTimer == -1 ? 9 : 8, CommandText(nAutoEngageTimer == -1 ? 9 : 8));
    add(bRadioSilence ? 11 : 10, CommandText(bRadioSilence ? 11 : 10));
    add(3, CommandText(3));
  }
  if (aeShipSide[recipient] == kSidePlayer) {
    if (aeObjectTypeList[recipient] == kTypeCarrier && !bLandingAuthorized) add(12, CommandText(12));
    if (ActiveEnemyTarget()) add(1, CommandText(1));
    // Help is offered only when the player's damage value is 49 or lower and an enemy is within
    // kEnemyRange.
    if (evaluate_damage(kPlayerSlot) <= 49 && EnemyNear()) add(2, CommandText(2));
  } else {
    add(4, CommandText(4));
  }
  add(0, CommandText(0));
  return n;
}

// Returns kNrvScreenFinished, kNrvScreenQuit or kNrvScreenFailed, the last with the SDL error set.
int SdlShowNrvComputer(SDL_Window* window, SDL_Renderer* renderer, const char* resources) {
  static Computer c;
  c = Computer{};
  c.window = window;
  c.renderer = renderer;
  c.page = nrvComputerPage;
  c.recipient = -1;
  c.result = kOpen;
  SDL_Rect clip{};
  const SDL_bool clipped = SDL_RenderIsClipEnabled(renderer);
  SDL_RenderGetClipRect(renderer, &clip);
  const SDL_bool grabbed = window != nullptr ? SDL_GetWindowGrab(window) : SDL_FALSE;
  const int shown = SDL_ShowCursor(SDL_QUERY);
  if (SetUp(c, resources) != 0) {
    // The message is copied first because the SDL calls in TearDown may replace it. Window, cursor
    // and sound have not been touched yet, so nothing needs restoring.
    const std::string error = SDL_GetError();
    TearDown(c);
    SDL_SetError("%s", error.c_str());
    return kNrvScreenFailed;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  if (window != nullptr) SDL_SetWindowGrab(window, SDL_FALSE);
  SDL_ShowCursor(SDL_ENABLE);
  SdlPauseNrvSound(1);
  c.focused = NrvWindowFocused(window);
  uint32_t last = SDL_GetTicks();
  while (c.result == kOpen) {
    const uint32_t now = SDL_GetTicks();
    if (c.focused) {
      // Unsigned subtraction gives the right difference even when the SDL tick counter wraps.
      const uint32_t passed = now - last;
      c.elapsed += passed < kLargestSlice ? passed : kLargestSlice;
      // Spends the time in whole ticks and carries the rest over: 120 ms gives two ticks and
      // leaves 20.
      while (c.elapsed >= kTickMs) {
        c.elapsed -= kTickMs;
        Tick(c);
      }
    }
    // Moves on without focus too, so time spent in another window is not made up afterwards.
    last = now;
    SDL_Event e;
    // Stops as soon as a result is set, leaving later events in the queue for whoever runs next.
    while (c.result == kOpen && SDL_PollEvent(&e)) {
      if (SdlHandleNrvEvent(window, &e, 0)) continue;
      Event(c, e);
    }
    if (c.result != kOpen) break;
    if (Draw(c) != 0) {
      c.result = kNrvScreenFailed;
      break;
    }
    SDL_Delay(16);
  }
  std::string error;
  // Taken before the clean-up below, whose SDL calls could overwrite it.
  if (c.result == kNrvScreenFailed) error = SDL_GetError();
  if (clipped) {
    SDL_RenderSetClipRect(renderer, &clip);
  } else {
    SDL_RenderSetClipRect(renderer, nullptr);
  }
  // If the focus is elsewhere by now, the mouse stays free, the cursor visible and the sound
  // paused, rather than going back to the saved state.
  const bool focused = NrvWindowFocused(window);
  if (window != nullptr) SDL_SetWindowGrab(window, focused ? grabbed : SDL_FALSE);
  SDL_ShowCursor(focused ? shown : SDL_ENABLE);
  if (focused) SdlPauseNrvSound(0);
  TearDown(c);
  nrvComputerPage = c.page;
  if (c.result == kNrvScreenFailed) SDL_SetError("%s", error.c_str());
  return c.result;
}
