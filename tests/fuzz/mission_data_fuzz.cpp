// Fuzz target of the mission reader: the input is read as a mission data file and missions 0
// and 4 (series 0 and 1) are converted; a mission that is accepted is then set up, its spheres
// and waves brought in and the world run, so that whatever the checks let through is safe.
#include <cstdlib>
#include <initializer_list>

#include "fixtures/flight_world.h"
#include "fuzz/fuzz_files.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/space_flight.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"

namespace {

void FlyTheAcceptedMission() {
  zv_fixtures::ResetFlightKernel(1);
  *CampaignShipType() = 1;
  prepare_mission();
  for (int32_t n = 0; n < kMissionNavPointCount; ++n) {
    set_up_action_sphere(n);
    for (int wave = 0; wave < 4; ++wave) set_up_next_wave();
  }
  for (int frame = 0; frame < 40; ++frame) Update_Kelvra();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-mission-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzInput("MISSION.000", data, size);

  const int32_t handles = nPacketHandleTotal;
  void* packets[kMissionDataSections] = {};
  MissionDataSection sections[kMissionDataSections] = {};
  for (int s = 0; s < kMissionDataSections; ++s) {
    packets[s] = PacketLoad("MISSION.000", s, nullptr, 0);
    sections[s] = MissionDataSection{static_cast<const uint8_t*>(packets[s]),
                                     GetPacketByteSize(packets[s])};
  }
  for (int32_t series : {0, 1}) {
    if (ConvertMissionData(sections, series, 0) == 0) FlyTheAcceptedMission();
  }
  for (void* packet : packets) ReleasePacketHandle(packet);
  zv_fixtures::ResetFlightKernel(1);
  if (nPacketHandleTotal != handles) std::abort();
  return 0;
}
