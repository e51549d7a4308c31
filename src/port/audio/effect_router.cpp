// The router of every game sound effect: the remake's mixer, the re-release's wave files, the
// FM Towns PCM effects or the DOS effect players, with pan and loudness from the source's place.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flight/object_world.h"
#include "game/music/wave_effects.h"
#include "port/audio/audio_devices.h"
#include "port/audio/music_front.h"
#include "port/audio/wave_route.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "remake/flight/nrv_flight.h"

namespace {

constexpr int32_t kLastSourceSlot = 63;
constexpr int32_t kNoSource = -1;
constexpr int32_t kCentrePan = 64;
constexpr int32_t kFullVolume = 127;
constexpr int32_t kLastHeardStep = 117;  // beyond this many steps of 500 world units, silence
constexpr int32_t kWaveFullValue = 32000;
constexpr int32_t kWaveQuietestValue = 10;
constexpr int32_t kAfterburnerEffect = 12;
constexpr int32_t kPassingShipEffect = 2;
constexpr int32_t kPassingShipPriority = 8;

// Steps of 500 world units (the distance is in 256ths).
uint64_t DistanceSteps(uint64_t distance) { return distance / 500 / 256; }

}  // namespace

SdlEffectPlacement SdlPlaceSoundEffect(const int32_t offset[3], const int32_t right[3]) {
  const double x = offset[0];
  const double y = offset[1];
  const double z = offset[2];
  const auto distance = static_cast<uint64_t>(std::sqrt(x * x + y * y + z * z));
  if (distance == 0) return {0, kCentrePan};
  // The unit vector toward the source has length 256; its dot product with the right vector is
  // taken in 256ths.
  int64_t dot = 0;
  for (int axis = 0; axis < 3; ++axis) {
    dot += static_cast<int64_t>(offset[axis]) * 256 / static_cast<int64_t>(distance) * right[axis];
  }
  dot /= 256;
  const int64_t pan = (dot >= 0 ? dot / 4 : -((-dot + 3) / 4)) + kCentrePan;
  return {distance, static_cast<int32_t>(std::clamp<int64_t>(pan, 0, 127))};
}

int32_t SdlDosEffectVolume(uint64_t distance) {
  const uint64_t steps = DistanceSteps(distance);
  if (steps > kLastHeardStep) return -1;
  return kFullVolume - static_cast<int32_t>(steps);
}

int32_t SdlWaveEffectLoudness(bool hasSource, uint64_t distance) {
  if (!hasSource) return kWaveFullValue;
  // Mended: this value took the distance itself (capped at 32,000), so a source beside the eye
  // was not played and a far one played loudest. It now falls with the distance in the DOS
  // route's steps, from full loudness at the eye to nothing past the DOS route's last step.
  const int32_t volume = SdlDosEffectVolume(distance);
  if (volume < 0) return -1;
  const int32_t value = kWaveFullValue * volume / kFullVolume;
  return value < kWaveQuietestValue ? -1 : value;
}

int SdlPlayGameSoundEffect(int32_t effect, int32_t source, int32_t extra) {
  if (SdlNrvFlightActive()) return SdlNrvSoundEffect(effect, source);
  // Mended: any negative source but -1 went on to index the object arrays below.
  if (source > kLastSourceSlot || source < kNoSource) return 0;
  const bool hasSource = source != kNoSource;
  SdlEffectPlacement place = {0, kCentrePan};
  if (hasSource) {
    const FixedVector& from = aShipPositionsArray[kEyeSlot];
    const FixedVector& to = aShipPositionsArray[source];
    // Differences in 64 bits: two positions far apart on opposite sides overflow 32.
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    const int64_t dz = int64_t{to.z} - from.z;
    const int64_t limit = INT32_MAX;
    const int32_t offset[3] = {static_cast<int32_t>(std::clamp(dx, -limit, limit)),
                               static_cast<int32_t>(std::clamp(dy, -limit, limit)),
                               static_cast<int32_t>(std::clamp(dz, -limit, limit))};
    const FixedVector& r = aShipRightVector[kEyeSlot];
    const int32_t right[3] = {r.x, r.y, r.z};
    place = SdlPlaceSoundEffect(offset, right);
  }
  const bool dosBackEnd = g_pSdlTarvexFxSoundPlayer != nullptr ||
                          (g_pSdlMt32 != nullptr && g_nSdlSoundDevice == kSdlAudioDeviceMt32);
  if (!SdlUsingDosData() && !dosBackEnd && !SdlUsingTownsData()) {
    const int32_t value = SdlWaveEffectLoudness(hasSource, place.distance);
    if (value < 0) return 0;
    if (hasSource) aiSoundEffectSourceActiveArray[source] = 1;
    char name[24];
    std::snprintf(name, sizeof name, "sfx%02i.wav", static_cast<int>(effect - 1));
    SdlPlayWaveWithPan(name, extra, value, place.pan);
    return 1;
  }
  int32_t volume = kFullVolume;
  if (hasSource) {
    volume = SdlDosEffectVolume(place.distance);
    if (volume < 0) return 0;
  }
  if (SdlUsingTownsData()) return SdlPlayTownsEffect(effect, volume, place.pan, source, extra) != 0 ? 1 : 0;
  const int32_t priority = effect == kPassingShipEffect ? kPassingShipPriority : extra;
  if (!SdlPlayDosSoundEffect(effect, volume, place.pan, source, priority)) return 0;
  if (hasSource) {
    aiSoundEffectSourceActiveArray[source] = 1;
  } else {
    bAfterburnerSfxEnabled = effect == kAfterburnerEffect ? 1 : 0;
  }
  return 1;
}
