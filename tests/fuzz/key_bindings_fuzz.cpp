// Fuzz target of the key binding text: any bytes through the parser and the resolution (game
// and remake), then the translation of keys, the polled states and the mouse in flight. The
// same text with CRLF line ends must parse to the same records.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/flight/player_controls.h"
#include "port/input/joystick_flight.h"
#include "port/input/key_bindings.h"
#include "port/input/nrv_key_bindings.h"
#include "port/program_entry.h"

namespace {

int nNullDescriptor = -1;

// Damaged texts report on standard error; thousands of runs a second would bury the fuzzer's
// own output, so the parse and the resolution write to /dev/null (ZV_FUZZ_VERBOSE=1 keeps them).
class QuietStderr {
 public:
  QuietStderr() {
    if (nNullDescriptor < 0) return;
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(nNullDescriptor, 2);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

// Every record the parser fills, game and remake, before resolution.
struct ParsedRecords {
  SdlChangedAction game[kSdlKeyActionCount];
  SdlChangedAction fullscreen, guns, afterburner;
  SdlChangedAction remake[kSdlNrvActionCount];
  SdlChangedAction remakeGuns, remakeAfterburner;
  int32_t flags[4];
};

void Snapshot(ParsedRecords* out) {
  std::memcpy(out->game, g_aSdlChangedActions, sizeof out->game);
  out->fullscreen = g_stSdlFullscreenBindings;
  out->guns = g_stSdlGunsButton;
  out->afterburner = g_stSdlAfterburnerButton;
  std::memcpy(out->remake, g_aSdlNrvChangedActions, sizeof out->remake);
  out->remakeGuns = g_stSdlNrvGunsButton;
  out->remakeAfterburner = g_stSdlNrvAfterburnerButton;
  const int32_t flags[4] = {g_bSdlKeymapChanged, g_bSdlMouseChanged, g_bSdlNrvChanged,
                            g_bSdlNrvMouseChanged};
  std::memcpy(out->flags, flags, sizeof flags);
}

// A line feed that no carriage return precedes gets one.
std::string WithCrlfEnds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* verbose = std::getenv("ZV_FUZZ_VERBOSE");
  if (verbose == nullptr || verbose[0] != '1') nNullDescriptor = open("/dev/null", O_WRONLY);
  pCurrentEventManagerPump = get_player_input;
  SdlApplyJoystickFlightControls();  // the flight step that marks flight input as running
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text ends at its first zero byte, as the option block's field does.
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    QuietStderr quiet;
    static ParsedRecords withLineFeeds;
    static ParsedRecords withCrlf;
    SdlSetKeyBindings(WithCrlfEnds(text).c_str());
    Snapshot(&withCrlf);
    SdlSetKeyBindings(text.c_str());
    Snapshot(&withLineFeeds);
    if (std::memcmp(&withLineFeeds, &withCrlf, sizeof withCrlf) != 0) std::abort();
    SdlKeymapResolve();
    SdlNrvResolve();
  }
  uint8_t keys[kSdlKeyTranslationEntries] = {};
  for (size_t i = 0; i < size; ++i) keys[data[i] * 2 % kSdlKeyTranslationEntries] = 1;
  const uint32_t buttons = size > 0 ? data[0] : 0;
  for (int32_t scancode = 0; scancode < kSdlKeyTranslationEntries; scancode += 7) {
    SdlKeymapTranslateKey(scancode, buttons << 4, 1);
    SdlKeymapTranslateKey(scancode, 0, 0);
    SdlKeymapBindsKey(scancode, buttons);
    SdlKeymapFullscreenShortcut(scancode, buttons);
    SdlNrvKeyAction(scancode, buttons << 4, scancode & 1);
  }
  SdlKeymapKeyboardStateWithButtons(keys, buttons);
  SdlNrvKeymapKeyboardStateWithButtons(keys, buttons);
  for (int32_t button = 0; button < 8; ++button) {
    SdlKeymapMouseKey(button);
    SdlNrvMouseAction(button, 0);
  }
  SdlKeymapWheelKey(1);
  SdlKeymapWheelKey(-1);
  SdlNrvMouseAction(0, 1);
  SdlNrvKeymapMouseButtons(buttons);
  return 0;
}
