// The 3-D view's screen geometry: the built-in letterbox and whole-screen entries, the entries
// of the cockpit's view packet, and the view's size, centre and corner taken from the chosen one.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/cockpit/cockpit.h"
#include "game/flight/space_flight.h"
#include "game/render/projection.h"
#include "game/runtime/packet_bytes.h"
#include "port/le_bytes.h"

uint8_t cScreenViewMode = 255;
// Mode 4: 320 x 128 at (0, 24), one run of 40,960 bytes; mode 5: the whole screen in one run.
const uint8_t aScreenViewportGeometry[2][16] = {
    {64, 1, 128, 0, 0, 0, 24, 0, 0, 0, 24, 0, 0, 160, 255, 255},
    {64, 1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250, 255, 255}};
const uint8_t* pScreenViewGeometry = aScreenViewportGeometry[1];
int16_t nScreenWidth = 320;
int16_t nScreenHeight = 200;
int16_t nCurrentViewCenterPosX = 160;
int16_t nCurrentViewCenterPosY = 100;
int16_t nScreenViewCornerX = 0;
int16_t nScreenViewCornerY = 0;

namespace {

constexpr int16_t kCockpitlessWidth = 320;
constexpr int16_t kCockpitlessHeight = 200;
constexpr int32_t kCockpitlessOff = -2;  // a cockpit-less value that keeps the geometry's size
// Without cockpit art the view of cockpits 0, 1 and 2 sits lower, as their windows do.
constexpr int16_t kCockpitlessDrop[] = {10, 25, 50};
constexpr int16_t kRunListEnd = -1;

int16_t Word(const uint8_t* bytes, size_t size, size_t offset) {
  return static_cast<int16_t>(SdlReadLe16(bytes, size, offset));
}

// The geometry of mode in the cockpit's view packet, or null when the packet has none or the
// entry does not lie wholly inside it: its offset, its header and every run up to the end
// marker are checked, since the packet comes from the data files.
const uint8_t* PacketGeometry(int32_t mode) {
  const auto* packet = static_cast<const uint8_t*>(pCurrentScreenViewportPkt);
  const size_t size = GetPacketByteSize(packet);
  if (packet == nullptr || mode < 0 || mode >= 0x7FFF) return nullptr;
  const size_t entry = static_cast<size_t>(mode + 1) * 2;
  if (entry + 2 > size) return nullptr;
  const int16_t offset = Word(packet, size, entry);
  if (offset < 0) return nullptr;
  size_t run = static_cast<size_t>(offset) + kScreenViewGeometryHeaderBytes;
  while (run + 2 <= size) {
    if (Word(packet, size, run) == kRunListEnd) return packet + offset;
    run += kScreenViewRunBytes;
  }
  return nullptr;
}

}  // namespace

void set_up_screen_viewport(int32_t mode) {
  const uint8_t* geometry = nullptr;
  if (mode == kLetterboxViewMode) {
    geometry = aScreenViewportGeometry[0];
  } else if (mode == kFullScreenViewMode) {
    geometry = aScreenViewportGeometry[1];
  } else {
    geometry = PacketGeometry(mode);
  }
  // A cockpit without a usable entry for the mode shows the space view on the whole screen
  // rather than copying through runs it does not have.
  if (geometry == nullptr) geometry = aScreenViewportGeometry[1];
  pScreenViewGeometry = geometry;
  const size_t size = kScreenViewGeometryHeaderBytes;
  const int16_t width = Word(geometry, size, 0);
  const int16_t height = Word(geometry, size, 2);
  nScreenViewCornerX = Word(geometry, size, 4);
  nScreenViewCornerY = Word(geometry, size, 6);
  nCurrentViewCenterPosX = static_cast<int16_t>(width / 2);
  nCurrentViewCenterPosY = static_cast<int16_t>(height / 2);
  if (bCockpitlessView != 0 && bCockpitlessView != kCockpitlessOff) {
    if (cCurrentCockpitView < std::size(kCockpitlessDrop)) {
      const int16_t drop = kCockpitlessDrop[cCurrentCockpitView];
      nScreenViewCornerY = static_cast<int16_t>(nScreenViewCornerY + drop);
      nCurrentViewCenterPosY = static_cast<int16_t>(nCurrentViewCenterPosY + drop);
    }
    nScreenWidth = kCockpitlessWidth;
    nScreenHeight = kCockpitlessHeight;
  } else {
    nScreenWidth = width;
    nScreenHeight = height;
  }
}
