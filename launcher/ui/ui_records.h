// The value records and codes that the launcher window, its views and the launcher logic share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/ui/list_model.h"

namespace zv1_launcher {

// Result of validating a game folder: 0 to 15 say why it cannot be used, 16 to 20 name the
// edition of a usable installation.
enum class LauncherMessage : int32_t {
  ChooseDirectory = 0,
  PathTooLong = 1,
  NotADirectory = 2,
  NrvFileMissing = 3,
  NrvArchiveInvalid = 4,
  NrvResourcesMissing = 5,
  NoGameData = 6,
  ModuleMissing = 7,
  ModuleUnreadable = 8,
  GamedatFileMissing = 9,
  StreamsMissing = 10,
  StreamsFileMissing = 11,
  PickerFailed = 12,
  PickerUnavailable = 13,
  CannotResolve = 14,
  CannotOpen = 15,
  EditionDos = 16,
  EditionRerelease = 17,
  EditionNrvDemo = 18,
  EditionNrv = 19,
  EditionTowns = 20,
};

enum class CalibrationStep : int32_t { Idle = 0, UpperLeft = 1, LowerRight = 2, Center = 3 };

enum class CalibrationMessage : int32_t {
  None = 0,
  Saved = 1,
  Removed = 2,
  Failed = 3,
  SaveFailed = 4,
  RemoveFailed = 5,
  JoysticksUnavailable = 6,
};

// The 22 controls drawn on the game-controller diagram, in drawing order.
enum class PadControl : int32_t {
  LeftTrigger, LeftShoulder, LeftStick, LeftStickClick, DpadUp, DpadDown, DpadLeft, DpadRight,
  RightTrigger, RightShoulder, ButtonY, ButtonX, ButtonB, ButtonA, RightStick, RightStickClick,
  Back, Start, LeftStickX, LeftStickY, RightStickX, RightStickY,
};
constexpr int kPadControlCount = 22;
// The pad control codes (0..67) whose held state and binding each diagram control shows; a stick
// stands for both of its axes, the second entry is -1 for every other control.
constexpr std::array<std::array<int32_t, 2>, kPadControlCount> kPadControlCodes = {{
    {6, -1}, {4, -1}, {16, 17}, {10, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1},
    {7, -1}, {5, -1}, {3, -1}, {2, -1}, {1, -1}, {0, -1}, {18, 19}, {11, -1},
    {8, -1}, {9, -1}, {16, -1}, {17, -1}, {18, -1}, {19, -1},
}};

// A picture handed to the window: rows of red, green, blue and alpha bytes, shared on copy.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::shared_ptr<const std::vector<uint8_t>> rgba;  // width * height * 4 bytes
  bool empty() const;
};

// One binding of a key and mouse row, as the key chips show it.
struct InputBinding {
  Model<std::string> inputs;  // one or two input names of the key binding text
  std::string separator;      // "+" for a chord, an en dash for a range, empty for one input
  std::string detail;         // shown after the chips when not empty
  bool locked = false;        // shown but neither edited nor removed
};
// The same inputs model object (not equal contents), then the texts and the flag.
bool operator==(const InputBinding& a, const InputBinding& b);

// One row of a key and mouse table.
struct InputRow {
  std::string id;       // action id in the key binding text; empty on headings and fixed rows
  std::string section;  // heading text, only on heading rows
  std::string caption;
  std::string hint;
  bool fixed = false;       // shown for reference only
  bool mouse_only = false;  // takes mouse buttons only
  int32_t limit = 0;        // most bindings; below 1 means the window's max_bindings
  Model<InputBinding> defaults;

  InputRow() = default;
  InputRow(const InputRow&) = default;
  InputRow& operator=(const InputRow&) = default;
  // A moved-from row keeps its texts and gives up its defaults model.
  InputRow(InputRow&& other) noexcept;
  InputRow& operator=(InputRow&& other) noexcept;
};
// The texts byte for byte, the flags and the limit, and the same defaults model object.
bool operator==(const InputRow& a, const InputRow& b);

// How many bindings the row may hold.
int32_t RowBindingLimit(const InputRow& row, int32_t max_bindings);
// Whether the controller page's binding chooser may offer the row.
bool RowOfferedForPad(const InputRow& row);

// The device shown on the controller pages.
struct PadDevice {
  bool connected = false;
  bool mapped = false;    // opened through the game-controller mapping
  bool joystick = false;  // a flight stick or throttle, or read as a raw joystick
  std::string name;
  int32_t buttons = 0;
  int32_t hats = 0;
  int32_t axes = 0;
  bool operator==(const PadDevice&) const = default;
};

// One entry of a callout box on the game-controller diagram.
struct PadRow {
  int32_t code = 0;  // pad control code 0..67
  Image glyph;
  std::string caption;
};

// One entry of a box on the Steam Deck or Steam Controller diagram.
struct DeckRow {
  int32_t code = 0;  // pad control code 0..19
  std::string label;
};

// The calibration square: raw positions 0..65535 and the game's reading -9..9.
struct StickView {
  int32_t x = 0;
  int32_t y = 0;
  int32_t x_min = 0;
  int32_t x_max = 0;
  int32_t y_min = 0;
  int32_t y_max = 0;
  int32_t x_center = 0;
  int32_t y_center = 0;
  int32_t x_dead_min = 0;
  int32_t x_dead_max = 0;
  int32_t y_dead_min = 0;
  int32_t y_dead_max = 0;
  int32_t game_x = 0;
  int32_t game_y = 0;
  bool operator==(const StickView&) const = default;
};

// A centred stick over the full range with the original dead zone of 22 %, 7278 either side of
// the centre (two ninths of the half range of 32751): what the calibration page shows before any
// joystick has been read.
constexpr StickView kRestingStick = {32768, 32768, 16,    65518, 16,    65518, 32767,
                                     32767, 25489, 40045, 25489, 40045, 0,     0};

}  // namespace zv1_launcher
