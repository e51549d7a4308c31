// The fixed key tables of the event pump: SDL scancodes to the IBM PC keyboard's set-1 make
// codes that the game knows, and SDL keycodes to Windows-style virtual-key codes.
#include <SDL.h>

#include <array>

#include "port/input/event_pump.h"

namespace {

// Turns SDL key identifiers into two older numbering schemes through two independent functions.
// SdlTranslateScanCode works on the physical key: the pair list is expanded at compile time into
// an array indexed by scancode, so a lookup is a bounds check and one read. SdlVirtualKeyCode
// works on the layout-dependent keycode with a switch, two range formulas and a pass-through. Both
// answer 0 for a key they do not cover, and neither changes any state, so there is no call order
// to keep.
constexpr int kFirstTableScancode = 4;
// The highest scancode in the pair list, right Alt, which makes the table 231 entries long. A pair
// with a larger scancode needs this raised too, or the constant evaluation fails to compile.
constexpr int kLastTableScancode = 230;

struct ScanPair {
  SDL_Scancode scancode;
  uint8_t dos;
};

// Keys that are not listed (the non-US hash key, Print Screen, Pause, keypad divide, the GUI
// keys and everything above 100 but the six modifiers) are no game keys.
constexpr ScanPair kDosScanPairs[] = {
    {SDL_SCANCODE_A, 30},        {SDL_SCANCODE_B, 48},         {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_D, 32},        {SDL_SCANCODE_E, 18},         {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},        {SDL_SCANCODE_H, 35},         {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_J, 36},        {SDL_SCANCODE_K, 37},         {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_M, 50},        {SDL_SCANCODE_N, 49},         {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},        {SDL_SCANCODE_Q, 16},         {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_S, 31},        {SDL_SCANCODE_T, 20},         {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_V, 47},        {SDL_SCANCODE_W, 17},         {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_Y, 21},        {SDL_SCANCODE_Z, 44},         {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},         {SDL_SCANCODE_3, 4},          {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},         {SDL_SCANCODE_6, 7},          {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},         {SDL_SCANCODE_9, 10},         {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},      {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},   {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},    {SDL_SCANCODE_COMMA, 51},     {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},    {SDL_SCANCODE_CAPSLOCK, 58},  {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},       {SDL_SCANCODE_F3, 61},        {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},       {SDL_SCANCODE_F6, 64},        {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},       {SDL_SCANCODE_F9, 67},        {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_F11, 87},      {SDL_SCANCODE_F12, 88},       {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_INSERT, 82},   {SDL_SCANCODE_HOME, 71},      {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_DELETE, 83},   {SDL_SCANCODE_END, 79},       {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_RIGHT, 77},    {SDL_SCANCODE_LEFT, 75},      {SDL_SCANCODE_DOWN, 80},
    {SDL_SCANCODE_UP, 72},       {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_PLUS, 78},   {SDL_SCANCODE_KP_ENTER, 28},
    {SDL_SCANCODE_KP_1, 79},     {SDL_SCANCODE_KP_2, 80},      {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_4, 75},     {SDL_SCANCODE_KP_5, 76},      {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71},     {SDL_SCANCODE_KP_8, 72},      {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_0, 82},     {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_LCTRL, 29},    {SDL_SCANCODE_LSHIFT, 42},    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_RCTRL, 29},    {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_RALT, 56},
};

// Scancodes without a pair keep 0, which no listed key uses, since the codes start at 1 for
// Escape. Several keys share a code, such as Home and keypad 7 with 71, so the table cannot be
// inverted to a single SDL key.
constexpr std::array<uint8_t, kLastTableScancode + 1> BuildDosTable() {
  std::array<uint8_t, kLastTableScancode + 1> table{};
  for (const ScanPair& pair : kDosScanPairs) table[pair.scancode] = pair.dos;
  return table;
}

constexpr std::array<uint8_t, kLastTableScancode + 1> kDosScanCodes = BuildDosTable();

}  // namespace

int32_t SdlTranslateScanCode(int32_t scancode) {
  // Keeps the index inside the array, also for negative input. The scancode indexes without an
  // offset: Return, scancode 40, reads entry 40 and gives 28.
  if (scancode < kFirstTableScancode || scancode > kLastTableScancode) return 0;
  return kDosScanCodes[scancode];
}

int32_t SdlVirtualKeyCode(int32_t keycode) {
  // The exact cases come first because some of these keycodes would also pass the last range test.
  // A period is keycode 46 and must become 190, for 46 is the virtual key of Delete, whose SDL
  // keycode is 127.
  switch (keycode) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_COMMA: return 188;
    case SDLK_PERIOD: return 190;
    case SDLK_DELETE: return 46;
    case SDLK_INSERT: return 45;
    case SDLK_HOME: return 36;
    case SDLK_PAGEUP: return 33;
    case SDLK_END: return 35;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_RIGHT: return 39;
    case SDLK_LEFT: return 37;
    case SDLK_DOWN: return 40;
    case SDLK_UP: return 38;
    // Left and right modifiers merge here, so the result does not tell which side was pressed.
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    default: break;
  }
  // SDL uses the lower-case character, virtual keys the upper-case one: 'q' gives 113 - 97 + 65 =
  // 81. This must precede the pass-through, which would return 113, the code of F2.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return keycode - SDLK_a + 'A';
  // The twelve keycodes are consecutive, so F5 gives 112 + 4 = 116.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return 112 + (keycode - SDLK_F1);
  // Digits and the space bar keep their value. Keys without a character have bit 30 set in their
  // SDL keycode, so one not handled above, such as Caps Lock, fails this test and gives 0.
  if (keycode >= 0 && keycode < 65536) return keycode;
  return 0;
}
