// Fuzz target of the cockpit view packet's reader: the first byte picks the screen view mode,
// the rest is the packet as loaded (a block of its own size); the chosen geometry's runs then
// copy a space view buffer onto a screen-sized viewport.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/cockpit/cockpit.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/runtime/guarded_memory.h"

namespace {

Viewport* Allocated(int16_t width, int16_t height) {
  auto* viewport = new Viewport{};
  viewport->right = static_cast<int16_t>(width - 1);
  viewport->bottom = static_cast<int16_t>(height - 1);
  AllocateViewport(viewport, 0, 0);
  return viewport;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Viewport* source = Allocated(320, 200);
  static Viewport* screen = Allocated(320, 200);
  if (size < 1) return 0;
  const uint32_t packetSize = static_cast<uint32_t>(size - 1);
  auto* packet = static_cast<uint8_t*>(AllocateGuardedMemory(packetSize == 0 ? 1 : packetSize));
  if (packet == nullptr) return 0;
  if (packetSize > 0) std::memcpy(packet, data + 1, packetSize);
  pCurrentScreenViewportPkt = packet;
  set_up_screen_viewport(data[0] % 8);
  BlitViewportScanlineRuns(source, screen, pScreenViewGeometry);
  pCurrentScreenViewportPkt = nullptr;
  set_up_screen_viewport(kFullScreenViewMode);
  FreeGuardedAllocation(packet);
  return 0;
}
