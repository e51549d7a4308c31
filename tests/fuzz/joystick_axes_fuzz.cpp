// Fuzz target of the raw joystick's axes as its Linux device node tells them: the input's first
// byte chooses the node's interface (bit 0: the older joystick interface, else the event
// interface), the second the number of axes SDL reports; the rest are the node's answers in the
// kernel's byte form, one for each query in the order they are asked: a status byte (odd: the
// query fails) and then the bytes the kernel copies out for that query (as many as the query's
// size; zeros once the input ends). An event node is asked through the reader's own entry, which
// opens the node SDL names for the device; an older node (whose name SDL gives under /dev/input)
// is asked through the same queries on an open node. The kinds must be none or one per SDL axis,
// each a kind a node can tell.
#include <SDL.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "launcher/launcher_axes.h"

namespace {

using zv1_launcher::AxisKind;

std::string sNodePath;
const uint8_t* pAnswers = nullptr;
size_t nAnswersLeft = 0;
struct stat stNode;  // the node file whose answers the input holds
int nQueries = 0;

bool IsNode(int descriptor) {
  struct stat status;
  return descriptor >= 0 && fstat(descriptor, &status) == 0 && status.st_dev == stNode.st_dev &&
         status.st_ino == stNode.st_ino;
}

uint8_t NextAnswerByte() {
  if (nAnswersLeft == 0) return 0;
  --nAnswersLeft;
  return *pAnswers++;
}

// A query of the node: the kernel's answer of the query's size from the input.
int AnswerQuery(unsigned long request, void* argument) {
  ++nQueries;
  if ((NextAnswerByte() & 1) != 0) {
    errno = EINVAL;
    return -1;
  }
  const size_t size = _IOC_SIZE(request);
  auto* out = static_cast<uint8_t*>(argument);
  for (size_t i = 0; i < size; ++i) out[i] = NextAnswerByte();
  // The bit queries answer the number of bytes they copied.
  const bool bits = _IOC_TYPE(request) == 'E' && _IOC_NR(request) >= _IOC_NR(EVIOCGBIT(0, 0)) &&
                    _IOC_NR(request) <= _IOC_NR(EVIOCGBIT(EV_MAX, 0));
  return bits ? static_cast<int>(size) : 0;
}

void CheckDescription(const zv1_launcher::JoystickDescription& description, int sdlAxes) {
  if (!description.axis_kinds.empty() && description.axis_kinds.size() != static_cast<size_t>(sdlAxes)) {
    std::abort();
  }
  for (AxisKind kind : description.axis_kinds) {
    const auto value = static_cast<int32_t>(kind);
    if (value < 0 || value > static_cast<int32_t>(AxisKind::brake) || kind == AxisKind::slider ||
        kind == AxisKind::dial) {
      std::abort();
    }
  }
}

}  // namespace

// The device node's answers come from the input; every other descriptor is the kernel's.
extern "C" int ioctl(int descriptor, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (IsNode(descriptor)) return AnswerQuery(request, argument);
  return static_cast<int>(syscall(SYS_ioctl, descriptor, request, argument));
}

// SDL names the event node of the fuzz folder for the device.
extern "C" const char* SDL_JoystickPathForIndex(int) { return sNodePath.c_str(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sNodePath = zv_fixtures::EnterFuzzFolder("zv-joystick-axes-fuzz") + "/event-node";
  zv_fixtures::WriteFuzzInput("event-node", nullptr, 0);
  if (stat(sNodePath.c_str(), &stNode) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool oldInterface = (data[0] & 1) != 0;
  const int sdlAxes = data[1] % 64;
  pAnswers = data + 2;
  nAnswersLeft = size - 2;
  nQueries = 0;
  zv1_launcher::JoystickDescription description;
  if (oldInterface) {
    const int node = open(sNodePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (node < 0) std::abort();
    const zv1_launcher::JoystickNodeAnswers answers = zv1_launcher::query_joystick_node(node, true);
    close(node);
    description = zv1_launcher::describe_joystick_answers(answers, sdlAxes);
  } else {
    description = zv1_launcher::describe_joystick(0, sdlAxes);
  }
  if (nQueries == 0 || (oldInterface && nQueries > 4) || (!oldInterface && nQueries > 2 + 63)) std::abort();
  CheckDescription(description, sdlAxes);
  return 0;
}
