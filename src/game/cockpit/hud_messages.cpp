// The VDUs' blinking one-line message slots and the timed message over the space view, with
// the line breaking of the space-view text.
#include "game/cockpit/hud_messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_layout.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "port/editions/towns.h"
#include "port/editions/voices.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Runs two kinds of cockpit text: a blinking line at the foot of each VDU, kept in a two-entry
// slot table, and one timed text over the space view. A slot is filled once; repeated
// DrawHudMessageSlot calls then blink it from the 60 Hz tick and use up its blinks. The space-view
// text goes from pending to displayed in print_message_text, while check_message counts its timer
// down. Erasing means drawing the same text again in a background colour, so a text must stay
// unchanged in memory as long as it is shown.
HudMessageSlot aCockpitHudMessageSlotsTable[kHudMessageSlotCount] = {};
char szComponentHitMessage[kComponentHitMessageSize] = {};
const char* pszPendingHudMessage = nullptr;
int16_t nPendingHudMessageColour = 0;
const char* pszDisplayedHudMessage = nullptr;
int16_t nCurrentNoticeTimer = 0;

namespace {

constexpr int32_t kBlinkPhases = 3;
constexpr int16_t kSlotRise = 6;  // the slot's text sits this far above the VDU's bottom
constexpr int32_t kMessageLineHeight = 60;
constexpr int32_t kMessageCharacterWidth = 6;
constexpr int32_t kMessageTextBytes = 256;
constexpr uint8_t kDw2Cockpit = 10;

void FillSlot(int slot, const char* text, int16_t colour, int16_t duration) {
  const int vdu = slot == 1 ? kRightVdu : kLeftVdu;
  const Viewport* viewport = VduViewport(vdu);
  HudMessageSlot& s = aCockpitHudMessageSlotsTable[slot];
  s.pContext = VduTextContext(vdu);
  s.x = viewport->left;
  s.y = static_cast<int16_t>(viewport->bottom - kSlotRise);
  s.nColour = colour;
  s.nShownColour = colour;
  s.pText = text;
  // Only eight bits are kept: 255 means until replaced, and 256 would wrap to 0, which shows as
  // already expired.
  s.cDuration = static_cast<uint8_t>(duration);
}

// Where the space-view message is drawn, or false when this cockpit shows none there.
bool MessagePosition(const CockpitPoint& anchor, int32_t* x, int32_t* y) {
  const uint8_t cockpit = cCurrentCockpitView;
  if (bCockpitlessView == 0) {
    *x = cockpit == kDw2Cockpit ? 0 : anchor.x;
    *y = cockpit == kDw2Cockpit ? 40 : anchor.y;
    return true;
  }
  switch (cockpit) {
    case 0:
      *x = 18;
      *y = 24;
      return true;
    case 1:
      *x = 71;
      *y = 30;
      return true;
    case 3:
      *x = 49;
      *y = 27;
      return true;
    case 2:
    case kDw2Cockpit:
      *x = anchor.x;
      *y = anchor.y + 50;
      return true;
    default:
      // print_message_text then draws nothing, but still records the pending text as displayed.
      return false;
  }
}

}  // namespace

void CockpitMessage(const char* text, int16_t colour, int16_t duration) {
  // Compares pointers, not characters: repeating the call with the same string does not restart
  // its blinks, while an equal text at another address does.
  if (aCockpitHudMessageSlotsTable[1].pText == text) return;
  ClearHudMessageSlot(1);
  FillSlot(1, text, colour, duration);
}

void ShowComponentHitHudMessage(const char* text, int16_t colour, int16_t duration) {
  if (nTrainSimActive != 0 || get_mode(kLeftVdu) == kVduModeStatic) return;
  // Must come before the copy: the slot's text is this same buffer, and the erase has to draw the
  // old characters.
  ClearHudMessageSlot(0);
  std::snprintf(szComponentHitMessage, sizeof szComponentHitMessage, "%s",
                text != nullptr ? text : "");
  FillSlot(0, szComponentHitMessage, colour, duration);
}

void ClearHudGunReadouts() {
  for (HudMessageSlot& slot : aCockpitHudMessageSlotsTable) {
    slot.pText = nullptr;
    slot.cDuration = 0;
  }
}

void ClearHudMessageSlot(int slot) {
  HudMessageSlot& s = aCockpitHudMessageSlotsTable[slot == 1 ? 1 : 0];
  if (s.pText == nullptr) return;
  // A duration of 0 forces black, so the draw below overprints the text. The pointer is dropped
  // only afterwards, because the draw still needs it.
  s.cDuration = 0;
  DrawHudMessageSlot(slot);
  s.pText = nullptr;
}

int16_t BlinkColourAt(int32_t ticks, int16_t colour) {
  // Ticks 0-39 are black, 40-119 coloured, and 120 is black again (120 / 40 = 3, 3 % 3 = 0). The
  // unsigned cast keeps a negative tick count from giving a negative phase.
  const uint32_t phase = static_cast<uint32_t>(ticks) / kBlinkTicksPerPhase % kBlinkPhases;
  return phase == 0 ? static_cast<int16_t>(cBlackColour) : colour;
}

int DrawHudMessageSlot(int slot) {
  // Leaves before the count below, so blinks are not used up in other views.
  if (nCameraViewMode != kViewFront) return 1;
  HudMessageSlot& s = aCockpitHudMessageSlotsTable[slot == 1 ? 1 : 0];
  const int16_t black = cBlackColour;
  int16_t colour = BlinkColourAt(nTickCount60Hz, s.nColour);
  if (s.cDuration != kMessageUntilReplaced) {
    // Counts only the change from coloured to black, so the frame rate does not matter. A duration
    // of 2 drops to 1 at the first such change and to 0 at the second, after which the slot stays
    // black.
    if (s.nShownColour != black && colour == black && s.cDuration > 0) --s.cDuration;
    if (s.cDuration == 0) colour = black;
  }
  s.nShownColour = colour;
  TextContext* context = s.pContext;
  if (!SdlNrvFlightActive() && s.pText != nullptr && context != nullptr &&
      ViewportIsUsable(context->pViewport)) {
    // The context is shared with the VDU's other text, so its colour is put back after the draw.
    const uint8_t foreground = context->cForeground;
    context->cForeground = static_cast<uint8_t>(colour);
    DrawTextAt(context, s.x, s.y, s.pText, kCentredAlignment);
    context->cForeground = foreground;
  }
  return colour == black ? 1 : 0;
}

void SetHudMessageText(const char* text, int16_t colour, int16_t time) {
  if (bInflightComputerActive != 0) return;
  // The old text is erased before the new one becomes pending, because print_message_text ends by
  // copying pending to displayed. The new text is not drawn here.
  if (message_showing()) SetHudTextColour(1);
  pszPendingHudMessage = text;
  nPendingHudMessageColour = colour;
  nCurrentNoticeTimer = time;
}

void ShowHudTextLine(const char* text, int16_t colour) {
  // Set before printing, since print_message_text takes the displayed text from here and not from
  // its argument. The timer is left alone.
  pszPendingHudMessage = text;
  nPendingHudMessageColour = colour;
  print_message_text(text, colour);
}

void SetHudTextColour(int32_t flag) {
  if (flag) EndCommMenu();
  print_message_text(pszDisplayedHudMessage, cPrimaryViewBufferColour);
}

void BreakMessageLines(const char* text, int32_t width, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return;
  int32_t o = 0;
  int32_t copied = 0;
  int32_t lastSpace = -1;
  for (const char* p = text; p != nullptr && *p != '\0' && o < size - 1; ++p) {
    out[o++] = *p;
    ++copied;
    if (*p == ' ') lastSpace = o - 1;
    // A width below one character (an anchor past the middle) leaves the text unbroken.
    if (width < 1 || copied % width != 0) continue;
    // Turning a space into the break adds no byte; without a space one is inserted. Width 5 makes
    // "AB CD EF" into "AB\nCD EF", and width 4 makes "ABCDEF" into "ABCD\nEF".
    if (lastSpace >= 0) {
      out[lastSpace] = '\n';
    } else if (o < size - 1) {
      out[o++] = '\n';
    }
  }
  out[o] = '\0';
}

void print_message_text(const char* text, int16_t colour) {
  if (text == nullptr) return;
  const CockpitPoint anchor = CurrentCockpitLayout().stHudMessageAnchor;
  TextContext context = stHudMessageTextContext;
  int32_t x = 0;
  int32_t y = 0;
  if (context.pViewport != nullptr && context.pViewport->pPixels != nullptr &&
      MessagePosition(anchor, &x, &y)) {
    const Viewport& buffer = *context.pViewport;
    Viewport viewport = buffer;
    // The message's window, kept inside the buffer it is drawn into.
    SetRectBounds(&viewport, std::max<int32_t>(anchor.x, buffer.left),
                  std::max<int32_t>(anchor.y, buffer.top),
                  std::min<int32_t>(kScreenWidth - 1 - anchor.x, buffer.right),
                  std::min<int32_t>(anchor.y + kMessageLineHeight, buffer.bottom));
    // An anchor too far right or down leaves an empty window, and nothing is drawn.
    if (viewport.left <= viewport.right && viewport.top <= viewport.bottom) {
      context.pViewport = &viewport;
      context.cForeground = static_cast<uint8_t>(colour);
      context.cBackground = kTransparentBackground;
      char lines[kMessageTextBytes];
      const char* shown = text;
      if (SdlMeasureTownsText(text) < 0) {
        // The anchor's margin counts on both sides: on a screen 320 wide with anchor x 40, (319 -
        // 80) / 6 gives 39 characters.
        BreakMessageLines(text, (kScreenWidth - 1 - 2 * anchor.x) / kMessageCharacterWidth, lines,
                          sizeof lines);
        shown = lines;
      }
      DrawTextAt(&context, x, y, shown, kCentredAlignment);
    }
  }
  pszDisplayedHudMessage = pszPendingHudMessage;
}

int message_showing() {
  if (SdlNrvFlightActive()) return SdlNrvMessageShowing() ? 1 : 0;
  return nCurrentNoticeTimer > 0 ? 1 : 0;
}

void check_message() {
  // Holds the timer at its last frame while the radio voice plays, so the text does not end before
  // the speech.
  if (SdlRadioVoicePlaying() && nCurrentNoticeTimer == 1) return;
  if (!message_showing()) return;
  --nCurrentNoticeTimer;
  if (nCurrentNoticeTimer <= 0) EndCommMenu();
}

void clear_message_time() {
  SdlStopRadioVoice();
  nCurrentNoticeTimer = 0;
}

void ResetHudMessages() {
  for (HudMessageSlot& slot : aCockpitHudMessageSlotsTable) slot = HudMessageSlot{};
  szComponentHitMessage[0] = '\0';
  pszPendingHudMessage = nullptr;
  nPendingHudMessageColour = 0;
  pszDisplayedHudMessage = nullptr;
  nCurrentNoticeTimer = 0;
}
