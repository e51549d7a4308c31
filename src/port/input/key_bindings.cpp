// The key binding text: the game's action table and the name tables, and the parser that turns
// the launcher's text into changed-action records.
#include "port/input/key_bindings.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "port/input/nrv_key_bindings.h"
#include "port/printable_text.h"

namespace {

// Holds the default bindings and name tables, and reads the launcher's text into one record for
// each changed action. SdlSetKeyBindings clears everything, cuts the text into lines and hands
// them on; a line is split at "=", its id picks the record and its value is cut at commas into
// items, each checked and decoded. Ids the game does not know go to the remake's own parser. Along
// the way flags note whether keyboard actions or mouse inputs were changed, and the resolved and
// translation flags are dropped so that nothing built from an earlier text counts as current.
constexpr SdlResolvedBinding Key(SDL_Scancode scancode, SDL_Scancode second = SDL_SCANCODE_UNKNOWN,
                                 uint16_t mask = 0) {
  return {scancode, second, mask, 0};
}
// Only the last field is filled, because a wheel direction has no scancode or modifier.
constexpr SdlResolvedBinding Wheel(uint16_t code) { return {0, 0, 0, code}; }
// Fills the second default of an action that has just one.
constexpr SdlResolvedBinding kNone = {0, 0, 0, 0};

// The longest part of a damaged item that its report quotes.
constexpr size_t kReportedValueBytes = 64;

}  // namespace

// Each row gives the id used in the text, the game's own key and modifier for the action, and up
// to two default bindings. The row number is the action number, shared with g_aSdlChangedActions
// and constants such as kSdlActionSpeedUp, so rows cannot be moved on their own.
const SdlKeyAction g_aSdlKeyActions[kSdlKeyActionCount] = {
    {"pitch-down", SDL_SCANCODE_UP, 0, {Key(SDL_SCANCODE_UP), kNone}},
    {"pitch-up", SDL_SCANCODE_DOWN, 0, {Key(SDL_SCANCODE_DOWN), kNone}},
    {"yaw-left", SDL_SCANCODE_LEFT, 0, {Key(SDL_SCANCODE_LEFT), kNone}},
    {"yaw-right", SDL_SCANCODE_RIGHT, 0, {Key(SDL_SCANCODE_RIGHT), kNone}},
    {"pitch-down-yaw-left", SDL_SCANCODE_HOME, 0, {Key(SDL_SCANCODE_HOME), kNone}},
    {"pitch-down-yaw-right", SDL_SCANCODE_PAGEUP, 0, {Key(SDL_SCANCODE_PAGEUP), kNone}},
    {"pitch-up-yaw-left", SDL_SCANCODE_END, 0, {Key(SDL_SCANCODE_END), kNone}},
    {"pitch-up-yaw-right", SDL_SCANCODE_PAGEDOWN, 0, {Key(SDL_SCANCODE_PAGEDOWN), kNone}},
    {"roll-left", SDL_SCANCODE_COMMA, 0, {Key(SDL_SCANCODE_COMMA), Key(SDL_SCANCODE_INSERT)}},
    {"roll-right", SDL_SCANCODE_PERIOD, 0, {Key(SDL_SCANCODE_PERIOD), Key(SDL_SCANCODE_DELETE)}},
    {"full-turn-rate", SDL_SCANCODE_LSHIFT, 0, {Key(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT), kNone}},
    {"speed-up", SDL_SCANCODE_EQUALS, 0, {Key(SDL_SCANCODE_EQUALS), Wheel(kSdlMouseWheelUp)}},
    {"slow-down", SDL_SCANCODE_MINUS, 0, {Key(SDL_SCANCODE_MINUS), Wheel(kSdlMouseWheelDown)}},
    {"full-speed", SDL_SCANCODE_BACKSLASH, 0, {Key(SDL_SCANCODE_BACKSLASH), kNone}},
    {"stop", SDL_SCANCODE_BACKSPACE, 0, {Key(SDL_SCANCODE_BACKSPACE), kNone}},
    {"afterburner", SDL_SCANCODE_TAB, 0, {Key(SDL_SCANCODE_TAB), kNone}},
    {"fire-guns", SDL_SCANCODE_SPACE, 0, {Key(SDL_SCANCODE_SPACE), kNone}},
    {"fire-missile", SDL_SCANCODE_RETURN, 0, {Key(SDL_SCANCODE_RETURN), kNone}},
    {"next-gun", SDL_SCANCODE_G, 0, {Key(SDL_SCANCODE_G), kNone}},
    {"next-missile", SDL_SCANCODE_W, 0, {Key(SDL_SCANCODE_W), kNone}},
    {"next-target", SDL_SCANCODE_T, 0, {Key(SDL_SCANCODE_T), kNone}},
    {"lock-target", SDL_SCANCODE_L, 0, {Key(SDL_SCANCODE_L), kNone}},
    {"damage-display", SDL_SCANCODE_D, 0, {Key(SDL_SCANCODE_D), kNone}},
    {"navigation", SDL_SCANCODE_N, 0, {Key(SDL_SCANCODE_N), kNone}},
    {"autopilot", SDL_SCANCODE_A, 0, {Key(SDL_SCANCODE_A), kNone}},
    {"eject", SDL_SCANCODE_E, kSdlGameModCtrl,
     {Key(SDL_SCANCODE_E, SDL_SCANCODE_UNKNOWN, kSdlModCtrl), kNone}},
    {"communications", SDL_SCANCODE_C, 0, {Key(SDL_SCANCODE_C), kNone}},
    {"break-and-attack", SDL_SCANCODE_B, 0, {Key(SDL_SCANCODE_B), kNone}},
    {"form-on-wing", SDL_SCANCODE_H, 0, {Key(SDL_SCANCODE_H), kNone}},
    {"front-view", SDL_SCANCODE_F1, 0, {Key(SDL_SCANCODE_F1), kNone}},
    {"left-view", SDL_SCANCODE_F2, 0, {Key(SDL_SCANCODE_F2), kNone}},
    {"right-view", SDL_SCANCODE_F3, 0, {Key(SDL_SCANCODE_F3), kNone}},
    {"rear-view", SDL_SCANCODE_F4, 0, {Key(SDL_SCANCODE_F4), kNone}},
    {"chase-view", SDL_SCANCODE_F5, 0, {Key(SDL_SCANCODE_F5), kNone}},
    {"battle-view", SDL_SCANCODE_F6, 0, {Key(SDL_SCANCODE_F6), kNone}},
    {"tactical-view", SDL_SCANCODE_F7, 0, {Key(SDL_SCANCODE_F7), kNone}},
    {"missile-camera", SDL_SCANCODE_F8, 0, {Key(SDL_SCANCODE_F8), kNone}},
    {"other-ships", SDL_SCANCODE_F9, 0, {Key(SDL_SCANCODE_F9), kNone}},
    {"pause", SDL_SCANCODE_P, 0, {Key(SDL_SCANCODE_P), kNone}},
    {"message-speed", SDL_SCANCODE_M, 0, {Key(SDL_SCANCODE_M), kNone}},
    {"comm-videos", SDL_SCANCODE_V, 0, {Key(SDL_SCANCODE_V), kNone}},
    {"music", SDL_SCANCODE_M, kSdlGameModCtrl,
     {Key(SDL_SCANCODE_M, SDL_SCANCODE_UNKNOWN, kSdlModCtrl), kNone}},
    {"sound", SDL_SCANCODE_S, kSdlGameModCtrl,
     {Key(SDL_SCANCODE_S, SDL_SCANCODE_UNKNOWN, kSdlModCtrl), kNone}},
};

// Each row gives a name, its scancode, a second scancode that serves equally, and the modifier
// mask when the key can be held as one. "shift" stands for either side, while "alt-gr" is the
// right Alt key alone.
const SdlNamedKey g_aSdlNamedKeys[kSdlNamedKeyCount] = {
    {"up", SDL_SCANCODE_UP, 0, 0},
    {"down", SDL_SCANCODE_DOWN, 0, 0},
    {"left", SDL_SCANCODE_LEFT, 0, 0},
    {"right", SDL_SCANCODE_RIGHT, 0, 0},
    {"home", SDL_SCANCODE_HOME, 0, 0},
    {"end", SDL_SCANCODE_END, 0, 0},
    {"page-up", SDL_SCANCODE_PAGEUP, 0, 0},
    {"page-down", SDL_SCANCODE_PAGEDOWN, 0, 0},
    {"insert", SDL_SCANCODE_INSERT, 0, 0},
    {"delete", SDL_SCANCODE_DELETE, 0, 0},
    {"backspace", SDL_SCANCODE_BACKSPACE, 0, 0},
    {"tab", SDL_SCANCODE_TAB, 0, 0},
    {"space", SDL_SCANCODE_SPACE, 0, 0},
    {"enter", SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, 0},
    {"escape", SDL_SCANCODE_ESCAPE, 0, 0},
    {"shift", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, kSdlModShift},
    {"ctrl", SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, kSdlModCtrl},
    {"alt", SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, kSdlModAlt},
    {"alt-gr", SDL_SCANCODE_RALT, 0, kSdlModAltGr},
    {"meta", SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, kSdlModGui},
    {"caps-lock", SDL_SCANCODE_CAPSLOCK, 0, 0},
    {"scroll-lock", SDL_SCANCODE_SCROLLLOCK, 0, 0},
    {"pause", SDL_SCANCODE_PAUSE, 0, 0},
    {"print-screen", SDL_SCANCODE_PRINTSCREEN, 0, 0},
    {"menu", SDL_SCANCODE_APPLICATION, 0, 0},
    {"f1", SDL_SCANCODE_F1, 0, 0},
    {"f2", SDL_SCANCODE_F2, 0, 0},
    {"f3", SDL_SCANCODE_F3, 0, 0},
    {"f4", SDL_SCANCODE_F4, 0, 0},
    {"f5", SDL_SCANCODE_F5, 0, 0},
    {"f6", SDL_SCANCODE_F6, 0, 0},
    {"f7", SDL_SCANCODE_F7, 0, 0},
    {"f8", SDL_SCANCODE_F8, 0, 0},
    {"f9", SDL_SCANCODE_F9, 0, 0},
    {"f10", SDL_SCANCODE_F10, 0, 0},
    {"f11", SDL_SCANCODE_F11, 0, 0},
    {"f12", SDL_SCANCODE_F12, 0, 0},
};

// Buttons carry SDL's numbers, in which the middle button is 2 and the right one 3. The wheel is
// not a button in SDL, so its directions use codes of their own.
const SdlMouseInput g_aSdlMouseInputs[kSdlMouseInputCount] = {
    {"mouse-left", 1},    {"mouse-right", 3},  {"mouse-middle", 2},
    {"mouse-back", 4},    {"mouse-forward", 5}, {"wheel-up", kSdlMouseWheelUp},
    {"wheel-down", kSdlMouseWheelDown},
};

// Pairs a symbol typed with Shift on a US keyboard with the unshifted symbol on the same key, so
// '!' leads to '1'.
const char g_aSdlShiftedSymbols[kSdlShiftedSymbolCount][2] = {
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'{', '['}, {'}', ']'}, {'|', '\\'},
    {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'},
};

// Runs parallel to g_aSdlKeyActions. A record with bPresent at 0 means the text had no line for
// that action.
SdlChangedAction g_aSdlChangedActions[kSdlKeyActionCount] = {};
// These three have no row in the action table, so GameRecord matches their ids by hand.
SdlChangedAction g_stSdlFullscreenBindings = {};
SdlChangedAction g_stSdlGunsButton = {};
SdlChangedAction g_stSdlAfterburnerButton = {};
// Set by any line for an action of the table, even one that repeats the default.
int32_t g_bSdlKeymapChanged = 0;
// Set by the two mouse lines, by a change to speed-up or slow-down, and by an action bound to a
// mouse button or the wheel.
int32_t g_bSdlMouseChanged = 0;
int32_t g_bSdlKeymapResolved = 0;
int32_t g_bSdlKeyTranslationsReady = 0;
// SdlResetKeyBindings does not clear this table; it only takes back the ready flag above.
int32_t g_aSdlKeyTranslations[kSdlKeyTranslationEntries] = {};
uint8_t g_abSdlVirtualKeys[kSdlKeyTranslationEntries] = {};

namespace {

// The characters that stand for themselves in a name. Anything else, capitals included, has to be
// written as % and two hex digits, which keeps ",", "+" and "=" free as separators.
bool NameAllowed(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Takes both letter cases; -1 marks a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One item: a key name, or a modifier name, "+" and a key name (split at the first "+").
bool ParseItem(const char* item, int32_t length, SdlParsedBinding* binding) {
  *binding = {};
  // The item is a piece of a longer text with no zero at its end, so the search is bounded by its
  // length. In "ctrl+e" the plus is at 4, which gives a modifier of 4 characters and a key of 1.
  const void* plus = std::memchr(item, '+', static_cast<size_t>(length));
  if (plus == nullptr) {
    if (!SdlKeymapDecodeName(item, length, binding->szKey)) return false;
  } else {
    const int32_t modifierLength = static_cast<int32_t>(static_cast<const char*>(plus) - item);
    if (!SdlKeymapDecodeName(item, modifierLength, binding->szModifier)) return false;
    // A second "+" ends up in the key part and fails there, as does an empty key in "ctrl+". The
    // plus key itself is written %2B.
    if (!SdlKeymapDecodeName(item + modifierLength + 1, length - modifierLength - 1,
                             binding->szKey)) {
      return false;
    }
  }
  return SdlKeymapBindable(binding) != 0;
}

// A damaged item or id quoted for its report, cut after 64 characters.
std::string Quoted(const char* value, int32_t length) {
  return SdlPrintableText(value, static_cast<size_t>(length), false, kReportedValueBytes);
}

// Finds the record an id writes to and tells through the two outputs which change flag the line
// sets. For "full-screen" both stay false, and null means the id is not one of the game's.
SdlChangedAction* GameRecord(const char* id, int32_t length, bool* gameAction, bool* mouseLine) {
  *gameAction = false;
  *mouseLine = false;
  const std::string name(id, static_cast<size_t>(length));
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (name == g_aSdlKeyActions[i].szId) {
      *gameAction = true;
      // The same index serves both tables, which is why their order must agree.
      return &g_aSdlChangedActions[i];
    }
  }
  if (name == "full-screen") return &g_stSdlFullscreenBindings;
  *mouseLine = true;
  if (name == "mouse-guns") return &g_stSdlGunsButton;
  if (name == "mouse-afterburner") return &g_stSdlAfterburnerButton;
  *mouseLine = false;
  return nullptr;
}

void ParseLine(const char* line, int32_t length) {
  const void* equals = std::memchr(line, '=', static_cast<size_t>(length));
  // Empty lines and lines without "=" are dropped without a report.
  if (equals == nullptr) return;
  const int32_t idLength = static_cast<int32_t>(static_cast<const char*>(equals) - line);
  const char* value = line + idLength + 1;
  // For "speed-up=r,wheel-up", 19 characters long, the id takes 8 and the value 19 - 8 - 1 = 10.
  const int32_t valueLength = length - idLength - 1;
  bool gameAction;
  bool mouseLine;
  SdlChangedAction* record = GameRecord(line, idLength, &gameAction, &mouseLine);
  if (record == nullptr) {
    // An id unknown to the game may still belong to the remake's keymap, so the whole line is
    // passed on and the game's flags stay as they are.
    SdlNrvKeymapParseLine(line, idLength, value, valueLength);
    return;
  }
  SdlKeymapParseRecord(line, idLength, value, valueLength, record);
  // Set whatever the value held, because a line without a usable item is a change too: it unbinds
  // the action.
  if (gameAction) g_bSdlKeymapChanged = 1;
  if (mouseLine) g_bSdlMouseChanged = 1;
}

}  // namespace

// Goes by the prefix alone, so a name such as "mouse-move" counts although no input of that name
// is in the table.
int SdlKeymapIsMouseName(const char* name) {
  return std::strncmp(name, "mouse-", 6) == 0 || std::strncmp(name, "wheel-", 6) == 0 ? 1 : 0;
}

// Copies a name and turns %XX into single bytes. It returns 0 for a bad character, a broken
// escape, an empty name or one that does not fit; out is a finished string only when it returns 1.
int SdlKeymapDecodeName(const char* text, int32_t length, char* out) {
  int32_t n = 0;
  for (int32_t i = 0; i < length; ++i) {
    int value;
    if (NameAllowed(text[i])) {
      value = static_cast<unsigned char>(text[i]);
    } else if (text[i] == '%') {
      // Both digits must lie inside the item, or the read would run on into the next item or line.
      if (i + 2 >= length) return 0;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      // A zero byte cannot be part of a name (it would end it early).
      if (high < 0 || low < 0 || (high == 0 && low == 0)) return 0;
      // "%2C" gives 2 x 16 + 12 = 44, a comma that the split into items has not seen.
      value = high * 16 + low;
      // Steps over the two digits; the loop itself steps over the percent sign.
      i += 2;
    } else {
      return 0;
    }
    // One byte is kept for the closing zero. A name that is too long is refused and not cut, since
    // a cut name could match a different key.
    if (n == kSdlKeyNameBytes - 1) return 0;
    out[n++] = static_cast<char>(value);
  }
  if (n == 0) return 0;
  out[n] = '\0';
  return 1;
}

void SdlKeymapParseRecord(const char* id, int32_t idLength, const char* value,
                          int32_t valueLength, SdlChangedAction* record) {
  SdlParsedBinding bindings[kSdlBindingsPerAction];
  // Entries past the returned count may hold the remains of a failed item, so only that many are
  // copied below.
  const int count = SdlKeymapParseValue(id, idLength, value, valueLength, bindings);
  // The line stands for the action whatever its items hold: one without a usable item unbinds
  // it, and a later line for the same id replaces this one whole.
  *record = {};
  // Tells an action bound to nothing (present with a count of 0) from one the text does not
  // mention.
  record->bPresent = 1;
  record->nCount = count;
  for (int i = 0; i < count; ++i) record->aParsed[i] = bindings[i];
}

// Refuses what can be spelled but not bound: moving the mouse, and a mouse button or the wheel on
// either side of a "+". So "ctrl+wheel-up" fails while "wheel-up" alone passes.
int SdlKeymapBindable(const SdlParsedBinding* binding) {
  if (std::strcmp(binding->szKey, "mouse-move") == 0) return 0;
  if (binding->szModifier[0] != '\0' &&
      (SdlKeymapIsMouseName(binding->szModifier) || SdlKeymapIsMouseName(binding->szKey))) {
    return 0;
  }
  return 1;
}

int SdlKeymapParseValue(const char* id, int32_t idLength, const char* value, int32_t length,
                        SdlParsedBinding* bindings) {
  int count = 0;
  int32_t start = 0;
  // start may equal length, after a closing comma or for an empty value; the search then covers 0
  // bytes and the item counts as empty. Once the record is full, further items are neither read
  // nor reported.
  while (start <= length && count < kSdlBindingsPerAction) {
    const void* comma = std::memchr(value + start, ',', static_cast<size_t>(length - start));
    const int32_t end =
        comma != nullptr ? static_cast<int32_t>(static_cast<const char*>(comma) - value) : length;
    // Empty items are passed over without a report, so ",g" binds just g.
    if (end > start) {
      // The count rises only on success, so the next item reuses the slot of a failed one and the
      // good bindings stay without gaps.
      if (ParseItem(value + start, end - start, &bindings[count])) {
        ++count;
      } else {
        // Skipping the item is all the text asks for, but a player whose key does nothing
        // deserves to learn which item of the launcher's text was the cause.
        std::fprintf(stderr, "Key binding for %s: \"%s\" is not a valid binding and is left out.\n",
                     Quoted(id, idLength).c_str(), Quoted(value + start, end - start).c_str());
      }
    }
    start = end + 1;
  }
  return count;
}

void SdlSetKeyBindings(const char* text) {
  // Comes first so that a new text replaces the old one whole; a null text therefore leaves the
  // defaults in force.
  SdlResetKeyBindings();
  if (text == nullptr) return;
  const char* line = text;
  while (*line != '\0') {
    const char* end = std::strchr(line, '\n');
    // The last line may lack a line end, in which case it runs to the end of the text.
    int32_t length =
        static_cast<int32_t>(end != nullptr ? end - line : static_cast<ptrdiff_t>(std::strlen(line)));
    // A text saved with CRLF line ends would otherwise spoil the last item of every line.
    if (length > 0 && line[length - 1] == '\r') --length;
    ParseLine(line, length);
    // Without a line end there is nothing after this line, and end + 1 would not be a valid place
    // to go on from.
    if (end == nullptr) break;
    line = end + 1;
  }
  // The defaults of speed-up and slow-down hold the wheel, so changing either changes the wheel.
  if (g_aSdlChangedActions[kSdlActionSpeedUp].bPresent ||
      g_aSdlChangedActions[kSdlActionSlowDown].bPresent) {
    g_bSdlMouseChanged = 1;
  }
  // An action of the keyboard table can be moved to the mouse, as in "fire-guns=mouse-left", and
  // that changes the mouse as well. The first nCount entries are the ones that hold bindings.
  for (const SdlChangedAction& record : g_aSdlChangedActions) {
    for (int i = 0; record.bPresent && i < record.nCount; ++i) {
      if (SdlKeymapIsMouseName(record.aParsed[i].szKey)) g_bSdlMouseChanged = 1;
    }
  }
}

void SdlResetKeyBindings() {
  std::memset(g_aSdlChangedActions, 0, sizeof g_aSdlChangedActions);
  g_stSdlFullscreenBindings = {};
  g_stSdlGunsButton = {};
  g_stSdlAfterburnerButton = {};
  g_bSdlKeymapChanged = 0;
  g_bSdlMouseChanged = 0;
  // With both flags down, tables resolved from the previous text no longer count as ready.
  g_bSdlKeymapResolved = 0;
  g_bSdlKeyTranslationsReady = 0;
  std::memset(g_abSdlVirtualKeys, 0, sizeof g_abSdlVirtualKeys);
  // The remake's bindings come from the same text, so they are cleared together with the game's.
  SdlNrvKeymapClear();
}
