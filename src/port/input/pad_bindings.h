// The 68 pad controls, their bindings from the pad binding text or the defaults of the control
// mode, and the launcher's numeric binding codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kSdlPadControlCount = 68;
// Control codes: 0..19 game controllers (SDL's standard layout), 20..67 raw joysticks.
constexpr int kSdlPadA = 0;
constexpr int kSdlPadB = 1;
constexpr int kSdlPadX = 2;
constexpr int kSdlPadY = 3;
constexpr int kSdlPadLeftShoulder = 4;
constexpr int kSdlPadRightShoulder = 5;
constexpr int kSdlPadLeftTrigger = 6;
constexpr int kSdlPadRightTrigger = 7;
constexpr int kSdlPadBack = 8;
constexpr int kSdlPadStart = 9;
constexpr int kSdlPadLeftStickClick = 10;
constexpr int kSdlPadRightStickClick = 11;
constexpr int kSdlPadDpadUp = 12;
constexpr int kSdlPadDpadDown = 13;
constexpr int kSdlPadDpadLeft = 14;
constexpr int kSdlPadDpadRight = 15;
constexpr int kSdlPadLeftStickX = 16;
constexpr int kSdlPadLeftStickY = 17;
constexpr int kSdlPadRightStickX = 18;
constexpr int kSdlPadRightStickY = 19;
constexpr int kSdlPadFirstRaw = 20;      // button-1 (raw button 0); button-32 is 51
constexpr int kSdlPadRawButtons = 32;
constexpr int kSdlPadHat1Up = 52;        // hat-1 up, down, left, right, then hat-2 from 56
constexpr int kSdlPadHat2Up = 56;
constexpr int kSdlPadAxis1 = 60;         // axis-1 (raw axis 0) .. axis-8 (raw axis 7) at 67
constexpr int kSdlPadRawAxes = 8;

// What a control is bound to.
constexpr int32_t kSdlPadBindNone = 0;
constexpr int32_t kSdlPadBindAction = 1;        // index: the action, in g_aSdlKeyActions' order
constexpr int32_t kSdlPadBindCycleViews = 2;
constexpr int32_t kSdlPadBindRollAndSpeed = 3;  // while held: yaw rolls and pitch changes speed
constexpr int32_t kSdlPadBindAxis = 4;          // index: the axis function

// Axis functions.
constexpr int32_t kSdlPadPitch = 0;
constexpr int32_t kSdlPadYaw = 1;
constexpr int32_t kSdlPadRoll = 2;
constexpr int32_t kSdlPadSpeed = 3;
constexpr int32_t kSdlPadThrottle = 4;
constexpr int kSdlPadAxisFunctionCount = 5;

// The two actions read by polling, never delivered as keys.
constexpr int32_t kSdlActionAfterburner = 15;
constexpr int32_t kSdlActionFireGuns = 16;

// The launcher's numeric form of a binding: an action's index (the launcher shows the row of its
// table with that action's id), or one of these.
constexpr int32_t kSdlPadCodeNone = -1;
constexpr int32_t kSdlPadCodeCycleViews = -2;
constexpr int32_t kSdlPadCodeRollAndSpeed = -3;
constexpr int32_t kSdlPadCodeFirstAxis = -10;  // -10 - 2 x function, one less when reversed

struct SdlPadBinding {
  int32_t nKind;   // kSdlPadBind...
  int32_t nIndex;  // the action or the axis function
  int32_t nSign;   // +1, or -1 for a reversed axis function
  bool operator==(const SdlPadBinding& other) const = default;
};

extern const char* const g_apszSdlPadControls[kSdlPadControlCount];  // names by control code
extern const char* const g_apszSdlPadAxisFunctions[kSdlPadAxisFunctionCount];  // by axis function
extern SdlPadBinding g_aSdlPadBindings[kSdlPadControlCount];         // by control code
extern int32_t g_nSdlPadFireGuns;    // action index of fire-guns after SdlSetPadBindings, else -1
extern int32_t g_nSdlPadAfterburner; // action index of the afterburner, likewise

// Builds the defaults of the current mode, preset, source and axes layout, then applies the
// text's lines unless a preset is set (null or empty: the defaults). Bad lines get a line on
// standard error and leave their control as it was.
void SdlSetPadBindings(const char* text);
// The value of one line for the control with that code: true with the binding, false when the
// value does not suit the control.
bool SdlParsePadValue(int code, const char* value, size_t length, SdlPadBinding* binding);
// The control code of an exact name, -1 for none.
int SdlPadControlCode(const char* name, size_t length);
// Triggers, stick axes and raw axes.
bool SdlPadControlIsAnalog(int code);
// The controls that take actions, "cycle-views" and "roll-and-speed": all but the stick and raw
// axes (the triggers are both).
bool SdlPadControlIsDigital(int code);

// The standard layout's default of a control that is not an axis (0..15, the raw buttons and the
// hats), the same in every mode, source and axes layout; empty for the others and for none.
const char* SdlPadStandardButtonFunction(int code);
// The Steam layout's function of the controller controls 0..19 as on the Steam Deck, whose "a"
// has none (the Steam Controller's is "next-target"); empty from 20 on.
const char* SdlSteamDeckPadFunction(int code);

// A value on the control with that code, short of the action ids, which the game and the
// launcher look up in tables of their own.
enum class SdlPadValue {
  kBound,     // the binding is set: none, an axis function, cycle views or roll and speed
  kActionId,  // valid only as an action id: the control is digital and the value nothing else
  kInvalid,   // the value does not suit the control
};
SdlPadValue SdlParsePadFunction(int code, const char* value, size_t length, SdlPadBinding* binding);
// The value text of a binding on the control with that code, as a line holds it: empty for none,
// for a binding the control cannot take and for an action (its id is in the caller's table).
std::string SdlPadFunctionText(int code, const SdlPadBinding& binding);

// One line of a pad binding text that has an "=": the whole line (without its line feed), the
// control named before the first "=" (-1 when the name is none of the 68) and the value after it.
struct SdlPadLine {
  const char* pszLine;
  size_t nLength;
  int nCode;
  const char* pszValue;
  size_t nValueLength;
};
// The next line with an "=" of the text from *cursor to end (lines without one are passed over),
// *cursor moved past it; false at the end.
bool SdlNextPadLine(const char** cursor, const char* end, SdlPadLine* line);

int32_t SdlPadBindingCode(const SdlPadBinding& binding);
// False for a code that stands for nothing (an action index beyond the table, -4 ...).
bool SdlPadBindingFromCode(int32_t code, SdlPadBinding* binding);
