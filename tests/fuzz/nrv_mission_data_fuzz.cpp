// Fuzz target of the remake's campaign and mission conversion: the input's first byte picks a data
// set, series and mission, the rest is written as "CMFs/Data.CMF"; the campaign table and that
// mission are converted, and a refused load must leave the shared tables as they were.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "remake/data/nrv_mission_data.h"

namespace {

std::vector<uint8_t> Tables() {
  std::vector<uint8_t> all;
  const auto add = [&all](const void* p, size_t n) {
    all.insert(all.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  add(&stCurrentMissionHeader, sizeof stCurrentMissionHeader);
  add(aMissionNavPoints, sizeof aMissionNavPoints);
  add(aMissionObjectiveSources, sizeof aMissionObjectiveSources);
  add(aMissionShips, sizeof aMissionShips);
  add(abMissionAuxData, sizeof abMissionAuxData);
  add(abSeriesAuxData, sizeof abSeriesAuxData);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_mission_data_fuzz"), mkdir("CMFs", 0700), true);
  (void)entered;
  if (size < 1) return 0;
  zv_fixtures::WriteFuzzInput("CMFs/Data.CMF", data + 1, size - 1);
  const uint8_t pick = data[0];
  nCampaignDataSet = static_cast<int16_t>(pick % 3);
  static uint8_t* table = nullptr;
  static size_t tableSize = 0;
  const std::vector<uint8_t> before(table, table + tableSize);
  void* const pointer = pMissionCampaignInfo;
  if (SdlLoadNrvCampaignData("CMFs/Data.CMF", &table, &tableSize) == 0) {
    SeriesRecord record{};
    for (int series = 1; series <= 14; ++series) {
      if (!GetSeriesRecord(series, &record)) std::abort();
    }
  } else if (std::vector<uint8_t>(table, table + tableSize) != before || pMissionCampaignInfo != pointer) {
    std::abort();
  }
  const std::vector<uint8_t> tables = Tables();
  if (SdlLoadNrvMissionData("CMFs/Data.CMF", pick / 12 % 16, pick / 3 % 4) != 0 && Tables() != tables) std::abort();
  if (SdlLoadNrvMissionData("CMFs/Data.CMF", 1, 0) == 0) {
    char text[41];
    SdlNrvAuxText(abMissionAuxData, text, sizeof text);
    if (std::strlen(text) > 40) std::abort();
  }
  return 0;
}
