// The information page of the left VDU (mode 8): version, campaign place, kills, scores and
// the objectives' progress. No control selects it.
#include <cstdint>
#include <cstdio>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "port/editions/translations.h"

namespace {

// Fills the left VDU from top to bottom with text read from the campaign and mission state. The
// title sets the starting place, and the later lines go through one translated-format helper and
// follow on from it.
constexpr const char* kVersionText = "1.03F-95";
constexpr int kLineBytes = 64;

const char* Text(const char* text) { return SdlTranslateText("", text); }

// One character per objective slot 0-15: achieved, visited, sighted, else its number.
void ObjectiveProgress(char* out) {
  for (int slot = 0; slot < kMissionObjectiveCount; ++slot) {
    char c = ' ';
    if (slot < cMissionObjectiveCountValue) {
      const int32_t flags = GetObjectiveField(&aMissionObjectivesArray[slot], kObFlags);
      // The first matching flag wins, so an objective both visited and achieved shows 'A'. Slots
      // beyond the mission's count stay blank.
      c = (flags & kObjectiveAchieved) != 0  ? 'A'
          : (flags & kObjectiveVisited) != 0 ? 'V'
          : (flags & kObjectiveSighted) != 0 ? 'S'
                                             : static_cast<char>(49 + slot % 10);
    }
    out[slot] = c;
  }
  out[kMissionObjectiveCount] = '\0';
}

}  // namespace

void show_info_disp() {
  set_new_vdu(kLeftVdu);
  DrawTextAt(&stLeftVduTextContext, stLeftVdu.left, stLeftVdu.top, Text(" INFO DISPLAY \n"), 0);
  // DrawTextString takes no context of its own, so the left VDU's must be made current before the
  // lines below.
  SetTextContext(&stLeftVduTextContext);
  char line[kLineBytes];
  // All lines share one buffer and are cut at 63 characters. The format is translated before it is
  // filled in, so a translation must keep the same conversions in the same order.
  const auto print = [&line](const char* format, auto... values) {
    std::snprintf(line, sizeof line, SdlTranslateFormat("", format), values...);
    DrawTextString(line);
  };
  print("Version: %s\n", kVersionText);
  print("Series %d Misn %d\n", *CampaignSeries(), *CampaignMission());
  print("PC Kills   =%d\nWing Kills =%d\n", nPlayerKillTotal, nWingmanKillCount);
  print("Series Score   =%d\n", stCampaignState.nSeriesScore);
  print("Miss Score %d, Medal %d\n", *CampaignMissionScore(), nMissionMedalScoreValue);
  print("Promotion Score=%d\n", *CampaignPromotionPoints());
  DrawTextString(Text("OBJECTIVES\n"));
  // One byte more than the slots, for the terminator ObjectiveProgress writes.
  char progress[kMissionObjectiveCount + 1];
  ObjectiveProgress(progress);
  print("%s\n", progress);
}
