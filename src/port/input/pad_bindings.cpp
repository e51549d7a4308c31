// The pad binding text: the 68 control names, the values each control takes, the defaults of
// the control modes and axes layouts (written as text values and parsed like the player's), and
// the launcher's binding codes. The launcher reads and writes its text with the same lines and
// values; only the actions it finds in a table of its own.
#include "port/input/pad_bindings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "port/input/joystick_devices.h"
#include "port/input/joystick_slots.h"
#include "port/input/key_bindings.h"
#include "port/launcher_options.h"
#include "port/printable_text.h"

// Turns text lines such as "a=pause" into g_aSdlPadBindings, one binding per control, and converts
// bindings to and from text and integer codes. SdlSetPadBindings first fills the whole table with
// defaults chosen by joystick mode, source, axes layout and preset, then lets the text override
// single entries. Defaults and text go through the same parser, so the same rules decide which
// control takes which value. A name's position in this array is its control code, and the default
// tables and range tests rely on that order.
const char* const g_apszSdlPadControls[kSdlPadControlCount] = {
    "a",          "b",          "x",          "y",          "left-shoulder", "right-shoulder",
    "left-trigger", "right-trigger", "back",   "start",      "left-stick-click", "right-stick-click",
    "dpad-up",    "dpad-down",  "dpad-left",  "dpad-right", "left-stick-x",  "left-stick-y",
    "right-stick-x", "right-stick-y", "button-1", "button-2", "button-3",   "button-4",
    "button-5",   "button-6",   "button-7",   "button-8",   "button-9",      "button-10",
    "button-11",  "button-12",  "button-13",  "button-14",  "button-15",     "button-16",
    "button-17",  "button-18",  "button-19",  "button-20",  "button-21",     "button-22",
    "button-23",  "button-24",  "button-25",  "button-26",  "button-27",     "button-28",
    "button-29",  "button-30",  "button-31",  "button-32",  "hat-1-up",      "hat-1-down",
    "hat-1-left", "hat-1-right", "hat-2-up",  "hat-2-down", "hat-2-left",    "hat-2-right",
    "axis-1",     "axis-2",     "axis-3",     "axis-4",     "axis-5",        "axis-6",
    "axis-7",     "axis-8"};

// The position is the nIndex of an axis binding and also enters the launcher's code, so reordering
// the names would change the meaning of existing codes.
const char* const g_apszSdlPadAxisFunctions[kSdlPadAxisFunctionCount] = {"pitch", "yaw", "roll",
                                                                          "speed", "throttle"};

SdlPadBinding g_aSdlPadBindings[kSdlPadControlCount] = {};
// Stays -1 until SdlSetPadBindings has run, like the afterburner index below.
int32_t g_nSdlPadFireGuns = -1;
int32_t g_nSdlPadAfterburner = -1;

namespace {

constexpr const char* kCycleViews = "cycle-views";
constexpr const char* kRollAndSpeed = "roll-and-speed";

// The standard defaults of the controller controls 0..15 and of the raw buttons 1..16.
constexpr const char* kStandardButtons[16] = {
    "fire-guns",   "fire-missile", "afterburner", "next-target", "next-gun",   "next-missile",
    "fire-missile", "fire-guns",   "cycle-views", "pause",       "navigation", "autopilot",
    "full-speed",  "stop",         "communications", "lock-target"};
constexpr const char* kStandardRawButtons[16] = {
    "fire-guns", "fire-missile", "afterburner", "next-target", "next-gun",   "next-missile",
    "navigation", "autopilot",   "cycle-views", "pause",       "navigation", "autopilot",
    "full-speed", "stop",        "communications", "lock-target"};
constexpr const char* kHatDirections[4] = {"full-speed", "stop", "communications", "lock-target"};

// The axes values A, B and C of each axes layout.
constexpr const char* kLayoutAxes[kSdlJoystickAxesCount][3] = {
    {"yaw", "roll", "speed"}, {"roll", "yaw", "speed"}, {"roll", "yaw", "throttle"},
    {"yaw", "roll", ""},      {"yaw", "", ""},          {"roll", "yaw", ""},
    {"yaw", "roll", ""}};

// The Steam layout of the controller controls 0..19 (a differs between the two devices).
constexpr const char* kSteamControls[20] = {
    "",           "",          "",        "cycle-views", "next-missile", "next-gun",
    "fire-missile", "fire-guns", "autopilot", "pause",    "afterburner",  "next-target",
    "navigation", "damage-display", "communications", "lock-target", "roll", "speed",
    "yaw",        "pitch"};

// The text is a slice without a terminator, so the lengths are compared first. That rules out
// prefixes and keeps memcmp inside both strings.
bool Equals(const char* text, size_t length, const char* name) {
  return std::strlen(name) == length && std::memcmp(text, name, length) == 0;
}

// Leaves out the triggers, which SdlPadControlIsAnalog adds. Triggers therefore count as both
// analog and digital and can hold an axis function or an action.
bool StickAxis(int code) {
  return (code >= kSdlPadLeftStickX && code <= kSdlPadRightStickY) ||
         (code >= kSdlPadAxis1 && code < kSdlPadAxis1 + kSdlPadRawAxes);
}

// Columns 0, 1 and 2 serve the left stick's x, the right stick's x and the right stick's y, and
// likewise raw axes 1, 3 and 4. A layout outside the table gives an empty value, which parses as
// unbound.
const char* LayoutAxis(int which) {
  const int32_t layout = g_eSdlJoystickAxesMode;
  if (layout < 0 || layout >= kSdlJoystickAxesCount) return "";
  return kLayoutAxes[layout][which];
}

const char* StandardDefault(int code) {
  switch (code) {
    case kSdlPadLeftStickX:
    case kSdlPadAxis1:
      return LayoutAxis(0);
    case kSdlPadLeftStickY:
    case kSdlPadAxis1 + 1:
      return "pitch";
    case kSdlPadRightStickX:
    case kSdlPadAxis1 + 2:
      return LayoutAxis(1);
    case kSdlPadRightStickY:
    case kSdlPadAxis1 + 3:
      return LayoutAxis(2);
    default:
      return SdlPadStandardButtonFunction(code);
  }
}

const char* DefaultValue(int code) {
  const int32_t source = SdlEffectiveJoystickSource();
  const bool steam = g_eSdlJoystickMode == kSdlModeCustom &&
                     (source == kSdlSourceSteamDeck || source == kSdlSourceSteamController);
  // The Steam layout covers only the controller controls. Raw buttons, hats and axes go on to the
  // tests below even while it is active.
  if (steam && code < kSdlPadFirstRaw) {
    if (code == kSdlPadA) return source == kSdlSourceSteamController ? "next-target" : "";
    return SdlSteamDeckPadFunction(code);
  }
  if (code >= kSdlPadFirstRaw && g_nSdlPadPreset != 0) return "";
  return StandardDefault(code);
}

void ApplyLine(const SdlPadLine& line) {
  // Parsed into a local, so a rejected line leaves the control's default or earlier binding in
  // place. When a control is named twice, the last accepted line wins.
  SdlPadBinding binding{};
  if (line.nCode < 0 ||
      !SdlParsePadValue(line.nCode, line.pszValue, line.nValueLength, &binding)) {
    std::fprintf(stderr, "Ignoring the game controller binding \"%s\".\n",
                 SdlPrintableText(line.pszLine, line.nLength).c_str());
    return;
  }
  g_aSdlPadBindings[line.nCode] = binding;
}

}  // namespace

bool SdlPadControlIsAnalog(int code) {
  return code == kSdlPadLeftTrigger || code == kSdlPadRightTrigger || StickAxis(code);
}

int SdlPadControlCode(const char* name, size_t length) {
  for (int code = 0; name != nullptr && code < kSdlPadControlCount; ++code) {
    if (Equals(name, length, g_apszSdlPadControls[code])) return code;
  }
  return -1;
}

// Raw buttons do not simply repeat the controller order: left-trigger, index 6, gives
// "fire-missile", while button-7, also index 6 in its table, gives "navigation". Codes outside the
// three ranges, such as button-17 or hat 2, get an empty value.
const char* SdlPadStandardButtonFunction(int code) {
  if (code >= 0 && code < kSdlPadLeftStickX) return kStandardButtons[code];
  if (code >= kSdlPadFirstRaw && code < kSdlPadFirstRaw + 16) {
    return kStandardRawButtons[code - kSdlPadFirstRaw];
  }
  if (code >= kSdlPadHat1Up && code < kSdlPadHat2Up) return kHatDirections[code - kSdlPadHat1Up];
  return "";
}

const char* SdlSteamDeckPadFunction(int code) {
  return code >= 0 && code < kSdlPadFirstRaw ? kSteamControls[code] : "";
}

bool SdlPadControlIsDigital(int code) {
  return code >= 0 && code < kSdlPadControlCount && !StickAxis(code);
}

// Writes *binding only when it returns kBound. kActionId merely says that the value is no axis or
// special function and may name an action, which the caller must still look up.
SdlPadValue SdlParsePadFunction(int code, const char* value, size_t length,
                                SdlPadBinding* binding) {
  if (code < 0 || code >= kSdlPadControlCount || (value == nullptr && length != 0)) {
    return SdlPadValue::kInvalid;
  }
  // An empty value is valid and unbinds the control, so "b=" removes the default of b. Handling it
  // here also guarantees that value[0] below exists.
  if (length == 0) {
    *binding = {kSdlPadBindNone, 0, 1};
    return SdlPadValue::kBound;
  }
  if (SdlPadControlIsAnalog(code)) {
    // The minus applies to axis functions only: "-yaw" becomes index 1 with sign -1. A trigger
    // value that matches no axis goes on to the later checks with its minus still attached.
    const bool reversed = value[0] == '-';
    const char* name = reversed ? value + 1 : value;
    const size_t nameLength = reversed ? length - 1 : length;
    for (int32_t function = 0; function < kSdlPadAxisFunctionCount; ++function) {
      if (Equals(name, nameLength, g_apszSdlPadAxisFunctions[function])) {
        *binding = {kSdlPadBindAxis, function, reversed ? -1 : 1};
        return SdlPadValue::kBound;
      }
    }
  }
  // Stick axes stop here, so "pause" on left-stick-x is refused instead of being passed on as a
  // possible action.
  if (!SdlPadControlIsDigital(code)) return SdlPadValue::kInvalid;
  if (Equals(value, length, kRollAndSpeed)) {
    *binding = {kSdlPadBindRollAndSpeed, 0, 1};
    return SdlPadValue::kBound;
  }
  if (Equals(value, length, kCycleViews)) {
    *binding = {kSdlPadBindCycleViews, 0, 1};
    return SdlPadValue::kBound;
  }
  return SdlPadValue::kActionId;
}

bool SdlParsePadValue(int code, const char* value, size_t length, SdlPadBinding* binding) {
  switch (SdlParsePadFunction(code, value, length, binding)) {
    case SdlPadValue::kBound:
      return true;
    case SdlPadValue::kInvalid:
      return false;
    case SdlPadValue::kActionId:
      break;
  }
  // The position in g_aSdlKeyActions becomes nIndex. When no id matches, *binding keeps what the
  // caller put there.
  for (int32_t action = 0; action < kSdlKeyActionCount; ++action) {
    if (Equals(value, length, g_aSdlKeyActions[action].szId)) {
      *binding = {kSdlPadBindAction, action, 1};
      return true;
    }
  }
  return false;
}

// Reverses SdlParsePadFunction: an axis binding with index 1 and sign -1 gives "-yaw" on
// left-stick-x. The result is empty for an unbound control, for an action, whose id is not written
// here, and for a function the control cannot take.
std::string SdlPadFunctionText(int code, const SdlPadBinding& binding) {
  switch (binding.nKind) {
    case kSdlPadBindCycleViews:
      return SdlPadControlIsDigital(code) ? kCycleViews : "";
    case kSdlPadBindRollAndSpeed:
      return SdlPadControlIsDigital(code) ? kRollAndSpeed : "";
    case kSdlPadBindAxis:
      if (!SdlPadControlIsAnalog(code) || binding.nIndex < 0 ||
          binding.nIndex >= kSdlPadAxisFunctionCount) {
        return "";
      }
      return std::string(binding.nSign < 0 ? "-" : "") + g_apszSdlPadAxisFunctions[binding.nIndex];
    default:
      return "";
  }
}

// Hands out pointers into the text, which must outlive the line. "a=pause" has length 7, a name of
// 1 and a value of 5 characters. Nothing is trimmed, and an unknown name still returns true with
// nCode -1, which ApplyLine reports.
bool SdlNextPadLine(const char** cursor, const char* end, SdlPadLine* line) {
  while (*cursor < end) {
    const char* start = *cursor;
    const size_t rest = static_cast<size_t>(end - start);
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', rest));
    const size_t length = feed != nullptr ? static_cast<size_t>(feed - start) : rest;
    *cursor = feed != nullptr ? start + length + 1 : end;
    // The search stops at the line's end, so it cannot find an equals sign of the next line. Only
    // the first one splits; later ones belong to the value.
    const char* equals = static_cast<const char*>(std::memchr(start, '=', length));
    // The cursor has already moved past this line, so skipping it still makes progress.
    if (equals == nullptr) continue;
    const size_t nameLength = static_cast<size_t>(equals - start);
    *line = {start, length, SdlPadControlCode(start, nameLength), start + nameLength + 1,
             length - nameLength - 1};
    return true;
  }
  return false;
}

// The mode, source, layout and preset are read during the call, so a change to them reaches the
// table only when this runs again.
void SdlSetPadBindings(const char* text) {
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const char* value = DefaultValue(code);
    SdlPadBinding binding{kSdlPadBindNone, 0, 1};
    SdlParsePadValue(code, value, std::strlen(value), &binding);
    g_aSdlPadBindings[code] = binding;
  }
  // The text counts only with preset 0. Any other preset, or a null text, leaves the defaults
  // alone.
  if (g_nSdlPadPreset == 0 && text != nullptr) {
    const char* cursor = text;
    const char* end = text + std::strlen(text);
    SdlPadLine line{};
    while (SdlNextPadLine(&cursor, end, &line)) ApplyLine(line);
  }
  g_nSdlPadFireGuns = kSdlActionFireGuns;
  g_nSdlPadAfterburner = kSdlActionAfterburner;
}

int32_t SdlPadBindingCode(const SdlPadBinding& binding) {
  switch (binding.nKind) {
    case kSdlPadBindAction:
      return binding.nIndex;
    case kSdlPadBindCycleViews:
      return kSdlPadCodeCycleViews;
    case kSdlPadBindRollAndSpeed:
      return kSdlPadCodeRollAndSpeed;
    case kSdlPadBindAxis:
      // Axis codes run downwards in pairs, with the reversed direction one below the normal one:
      // reversed yaw, index 1, is kSdlPadCodeFirstAxis - 3.
      return kSdlPadCodeFirstAxis - 2 * binding.nIndex - (binding.nSign < 0 ? 1 : 0);
    default:
      return kSdlPadCodeNone;
  }
}

bool SdlPadBindingFromCode(int32_t code, SdlPadBinding* binding) {
  // With five functions the lowest code is kSdlPadCodeFirstAxis - 9, reversed throttle. It follows
  // the function count, so a new axis name widens the accepted range.
  constexpr int32_t kLastAxisCode = kSdlPadCodeFirstAxis - 2 * kSdlPadAxisFunctionCount + 1;
  if (code >= 0 && code < kSdlKeyActionCount) {
    *binding = {kSdlPadBindAction, code, 1};
  } else if (code == kSdlPadCodeNone) {
    *binding = {kSdlPadBindNone, 0, 1};
  } else if (code == kSdlPadCodeCycleViews) {
    *binding = {kSdlPadBindCycleViews, 0, 1};
  } else if (code == kSdlPadCodeRollAndSpeed) {
    *binding = {kSdlPadBindRollAndSpeed, 0, 1};
  } else if (code <= kSdlPadCodeFirstAxis && code >= kLastAxisCode) {
    // Undoes the formula of SdlPadBindingCode: offset 3 gives index 3 / 2 = 1 and, being odd, sign
    // -1, which is reversed yaw again.
    const int32_t offset = kSdlPadCodeFirstAxis - code;
    *binding = {kSdlPadBindAxis, offset / 2, offset % 2 != 0 ? -1 : 1};
  } else {
    // An unknown code leaves *binding untouched.
    return false;
  }
  return true;
}
