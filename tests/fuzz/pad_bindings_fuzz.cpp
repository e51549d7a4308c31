// Fuzz target of the pad binding text: any bytes parsed under every control mode, source and axes
// layout; every binding the parser leaves must be one its control takes, and the launcher's
// code of each binding must turn back into the same binding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/input/joystick_devices.h"
#include "port/input/key_bindings.h"
#include "port/input/pad_bindings.h"
#include "port/launcher_options.h"

namespace {

// Bad lines report on standard error; that output goes to /dev/null (ZV_FUZZ_VERBOSE=1 keeps it).
int nNullDescriptor = -1;

void CheckBindings() {
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const SdlPadBinding& binding = g_aSdlPadBindings[code];
    const bool analog = SdlPadControlIsAnalog(code);
    const bool stick = analog && code != kSdlPadLeftTrigger && code != kSdlPadRightTrigger;
    switch (binding.nKind) {
      case kSdlPadBindNone:
        break;
      case kSdlPadBindAction:
        if (stick || binding.nIndex < 0 || binding.nIndex >= kSdlKeyActionCount) std::abort();
        break;
      case kSdlPadBindCycleViews:
      case kSdlPadBindRollAndSpeed:
        if (stick) std::abort();
        break;
      case kSdlPadBindAxis:
        if (!analog || binding.nIndex < 0 || binding.nIndex >= kSdlPadAxisFunctionCount) std::abort();
        if (binding.nSign != 1 && binding.nSign != -1) std::abort();
        break;
      default:
        std::abort();
    }
    SdlPadBinding back{};
    if (!SdlPadBindingFromCode(SdlPadBindingCode(binding), &back) || !(back == binding)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* verbose = std::getenv("ZV_FUZZ_VERBOSE");
  if (verbose == nullptr || verbose[0] != '1') nNullDescriptor = open("/dev/null", O_WRONLY);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text ends at its first zero byte, as the option block's field does.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int saved = nNullDescriptor >= 0 ? dup(2) : -1;
  if (saved >= 0) {
    std::fflush(stderr);
    dup2(nNullDescriptor, 2);
  }
  const uint8_t choice = size > 0 ? data[0] : 0;
  SdlSetJoystickMode(kSdlJoystickModeNames[choice % kSdlJoystickModeCount]);
  SdlSetJoystickSource((choice / kSdlJoystickModeCount) % kSdlJoystickSourceCount);
  SdlSetJoystickAxesMode(kSdlJoystickAxesNames[(choice / 30) % kSdlJoystickAxesCount]);
  SdlSetPadBindings(text.c_str());
  if (saved >= 0) {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
  CheckBindings();
  return 0;
}
