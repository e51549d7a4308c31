// The communication menu, the radio messages and the video transmissions on cockpit 0 (right
// VDU 236, 133 - 309, 198), with the ships placed by hand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/editions_data.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "fixtures/temp_dir.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pilot_speech.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/render/text_fonts.h"
#include "port/audio/audio_core.h"
#include "port/editions/voices.h"
#include "port/threads.h"

namespace {

constexpr int16_t kWingman = 1;
constexpr int16_t kTarget = 2;

class Comms : public testing::Test {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    acShipTargetTable[kPlayerSlot] = kNoSlotByte;
    nYourWingman = kNoSlot;
  }
  static void Wingman() {
    zv_fixtures::PlaceObject(kWingman, 1, kSidePlayer, 0, 0, 500);
    acShipRating[kWingman] = 0;
    std::memcpy(aPilotEntriesList[0].szCallSign, "SPARROW", 8);
    nYourWingman = kWingman;
  }
  // A target of type on side, selected.
  static void Target(int32_t type, int32_t side) {
    zv_fixtures::PlaceObject(kTarget, type, side, 0, 0, 1500);
    acShipTargetTable[kPlayerSlot] = kTarget;
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < nCommMenuChoiceCount; ++i) lines.emplace_back(apszCommMenuChoiceTextTable[i]);
    return lines;
  }
  static void Open() { SelectCockpitVduMode(kRightVdu, kVduModeCommMenu); }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST_F(Comms, OpensOnlyWithSomeoneToTalkTo) {
  Open();
  EXPECT_EQ(IsCommChoiceMenuOpen(), 0) << "no target, no wingman";
  // With no wingman the menu goes straight to the commands for the target.
  Target(2, kSideEnemy);
  Open();
  ASSERT_EQ(IsCommChoiceMenuOpen(), 1);
  EXPECT_EQ(GetPendingMenuAction(), kCommStepCommand);
  EXPECT_EQ(cCommMenuRecipient, kTarget);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Die furball!", "Slag off!", "Bite it cat face.",
                                               "Never mind..."}));
}

TEST_F(Comms, TheRecipientMenuOffersTheEnemyTargetOnlyForAFighter) {
  Wingman();
  Target(2, kSideEnemy);
  Open();
  EXPECT_EQ(GetPendingMenuAction(), kCommStepRecipient);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SPARROW", "ENEMY TARGET", "Never mind..."}));
  CloseCommChoiceMenu();
  Target(kTypeCarrier, kSideEnemy);  // an enemy capital ship
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SPARROW", "Never mind..."}));
  CloseCommChoiceMenu();
  // Our own carrier is offered by its type name, and offers the landing request.
  Target(kTypeCarrier, kSidePlayer);
  Open();
  ASSERT_EQ(nCommMenuChoiceCount, 3);
  EXPECT_EQ(abCommMenuChoiceCommands[1], kRecipientFriendlyTarget);
  Chosen_communicate_option(1);
  EXPECT_EQ(cCommMenuRecipient, kTarget);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Request Landing", "Never mind..."}));
  EXPECT_EQ(std::string(pszCommMenuHeading),
            std::string("VID-COM SYSTEM\n\nTo: ") + GetObjectTypeName(kTypeCarrier) + "\n");
}

TEST_F(Comms, TheWingmansCommandsFollowItsStateAndAChoiceGoesToTheRequestHandler) {
  Wingman();
  Open();
  EXPECT_EQ(GetPendingMenuAction(), kCommStepCommand) << "no target: straight to the wingman";
  aeShipObjectiveList[kWingman] = kAiObjectiveDogfight;
  nAutoEngageTimer = -1;
  talk_equiv();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Form on my wing.", "Keep radio silence",
                                               "Return to base.", "Never mind..."}));
  // In formation with an enemy near: break and attack, keep formation, broadcast.
  aeShipObjectiveList[kWingman] = kAiObjectiveFormation;
  nAutoEngageTimer = -150;
  bRadioSilence = 1;
  zv_fixtures::PlaceObject(3, 2, kSideEnemy, 0, 0, 9000);
  talk_equiv();
  EXPECT_EQ(anVduModeCache[kRightVdu], 0) << "a changed menu is redrawn";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Break and attack.", "Keep formation!",
                                               "Broadcast freely", "Return to base.",
                                               "Never mind..."}));
  update_VDUs();
  EXPECT_EQ(nCommMenuReuseMode, 1);
  talk_equiv();
  EXPECT_EQ(nCommMenuReuseMode, 1) << "unchanged: the highlighted line stays";
  EXPECT_EQ(anVduModeCache[kRightVdu], kVduModeCommMenu);
  // The answer is heard only without radio silence.
  bRadioSilence = 0;
  acWingmanMessageStatesArray[kWingman] = kNoSlotByte;
  Chosen_communicate_option(0);
  EXPECT_EQ(IsCommChoiceMenuOpen(), 0);
  EXPECT_EQ(aeShipObjectiveList[kWingman], kAiObjectiveBurst) << "the request broke formation";
  EXPECT_EQ(acWingmanMessageStatesArray[kWingman], 0) << "and the wingman says yes";
}

// Closing a menu that is not on the VDU took the program's fatal exit; now it does nothing.
TEST_F(Comms, ClosingAMenuThatIsNotShownChangesNothing) {
  set_mode(kRightVdu, kVduModeNavigation);
  push_mode(kRightVdu, kVduModeTarget);
  CloseCommChoiceMenu();
  EXPECT_EQ(get_mode(kRightVdu), kVduModeTarget);
  cPendingCommMenuAction = kCommStepCommand;
  nCommMenuChoiceCount = 1;
  abCommMenuChoiceCommands[0] = 0;
  Chosen_communicate_option(0);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeTarget);
}

// A translated name may be longer than the heading's 64 bytes: the heading is cut there.
TEST_F(Comms, ALongRecipientNameIsCutToTheHeading) {
  Wingman();
  std::memcpy(aPilotEntriesList[0].szCallSign, "ABCDEFGHIJKLMN", 14);  // no terminator
  Open();
  ASSERT_EQ(IsCommChoiceMenuOpen(), 1);
  EXPECT_EQ(std::string(pszCommMenuHeading), "VID-COM SYSTEM\n\nTo: ABCDEFGHIJKLMN\n");
  static char longName[200];
  std::memset(longName, 'X', sizeof longName - 1);
  SetObjectTypeName(2, longName);
  Target(2, kSideEnemy);
  acShipRating[kTarget] = kNoSlotByte;
  cCommMenuRecipient = kTarget;
  BuildCommunicationCommandMenu();
  EXPECT_EQ(std::strlen(pszCommMenuHeading), static_cast<size_t>(kCommMenuHeadingBytes - 1));
}

TEST_F(Comms, TokensTakeThePlayersNamesAndRank) {
  PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  std::memcpy(player.szName, "HALVORSEN", 10);
  std::memcpy(player.szCallSign, "ICEMAN", 7);
  player.nRank = 0;  // "2ND LT."
  stCampaignState.pPlayer = &player;
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {{"Good work, $R.", "Good work, 2ND LT."},
               {"$R $N, $C!", "2ND LT. HALVORSEN, ICEMAN!"},
               {"Hi $P$Q$", "Hi HALVORSEN"}};
  for (const auto& c : cases) EXPECT_STREQ(ExpandCommMessageTokens(c.text), c.expanded) << c.text;
  std::string longText(300, 'a');
  EXPECT_EQ(std::strlen(ExpandCommMessageTokens(longText.c_str())), 255u);
}

TEST_F(Comms, ARadioLineQueuedWhileTheMenuIsOpenIsLost) {
  Wingman();
  Open();
  ASSERT_EQ(IsCommChoiceMenuOpen(), 1);
  acWingmanMessageStatesArray[kWingman] = 0;
  npc_communication();
  EXPECT_EQ(acWingmanMessageStatesArray[kWingman], kNoSlotByte);
  EXPECT_EQ(message_showing(), 0);
  CloseCommChoiceMenu();
  acWingmanMessageStatesArray[kWingman] = 3;
  npc_communication();
  EXPECT_EQ(nCommSpeakerObject, kWingman);
  EXPECT_EQ(message_showing(), 1);
  EXPECT_EQ(pszPendingHudMessage, szHudMessageBuf);
  EXPECT_STREQ(szHudMessageBuf, "SPARROW: ");
}

// A named wingman speaks with its portrait over static on the right VDU, and the mouth moves on
// odd frames; the message's end brings static, frees the shapes and pops the transmission. An
// anonymous own-side pilot (set 12) has no portrait and speaks without video.
TEST_F(Comms, VideoTransmissionsShowNamedSpeakersOnly) {
  Wingman();
  real_vid_transmit(kWingman, 0);
  EXPECT_EQ(nCommPortraitIndex, 0);
  ASSERT_EQ(get_mode(kRightVdu), kVduModeVideo);
  nRenderedSpaceFrame = 3;
  vid_transmit();
  EXPECT_GE(nCommPortraitFrame, 0);
  EXPECT_LE(nCommPortraitFrame, 2);
  EndCommMenu();
  EXPECT_NE(get_mode(kRightVdu), kVduModeVideo);
  EXPECT_EQ(nCommSpeakerObject, -1);
  EXPECT_EQ(apCommunicationPortraitShapesTable[0], nullptr);
  EXPECT_EQ(pVelmontCommBackground, nullptr);

  acShipRating[kWingman] = kNoSlotByte;
  real_vid_transmit(kWingman, 0);
  EXPECT_EQ(nCommPortraitIndex, kOwnSideSpeechSet);
  EXPECT_NE(get_mode(kRightVdu), kVduModeVideo);
  EXPECT_EQ(message_showing(), 1);
  // An enemy pilot without a name speaks as set 13.
  EndCommMenu();
  zv_fixtures::PlaceObject(3, 2, kSideEnemy, 0, 0, 900);
  real_vid_transmit(3, 2);
  EXPECT_EQ(nCommPortraitIndex, kEnemySpeechSet);
}

void SilentMixer(uint8_t* buffer, int bytes) { std::memset(buffer, 0, static_cast<size_t>(bytes)); }

// The voice catalog knows a radio clip by its speaker set, its record and the record's own line
// as the communication file holds it (tokens and all), not by the line the space view shows
// with the speaker's name and the player's call sign filled in.
TEST_F(Comms, ARadioLineIsVoicedByTheRecordsOwnText) {
  const std::string english = "Nice shooting, $C!";
  {
    std::fstream file("COMMUNIC.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(3 * 80);
    file.write(english.c_str(), static_cast<std::streamsize>(english.size() + 1));
  }
  get_pilot_talk(0);
  ASSERT_STREQ(aapszPilotSpeeches[0][3], english.c_str());
  zv_fixtures::TempDir pack;
  pack.WriteFile("radio/nice.wav",
                 zv_fixtures::AsString(zv_fixtures::BuildWav(zv_fixtures::WavSamples::kSigned16, 1, 22050, 100)));
  const std::string catalog = pack.WriteFile(
      "segacd.dat", zv_fixtures::AsString(zv_fixtures::BuildVoiceCatalog(
                        pack.path(), {{"common/COMMUNIC.DAT/speaker/0/record/3", english, "radio/nice.wav"}})));
  SdlCriticalSection section = nullptr;
  SdlInitializeCriticalSection(&section);
  ASSERT_EQ(SdlStartAudio(SilentMixer, &section, nullptr), 1);
  // Paused, a started clip plays on until it is stopped.
  SDL_PauseAudioDevice(g_wAudioDevice, 1);
  ASSERT_EQ(SdlLoadVoiceCatalog(catalog.c_str()), 1);

  Wingman();
  std::memcpy(aPilotEntriesList[kPlayerRosterEntry].szCallSign, "ICEMAN", 7);
  stCampaignState.pPlayer = &aPilotEntriesList[kPlayerRosterEntry];
  real_vid_transmit(kWingman, 3);
  EXPECT_STREQ(szHudMessageBuf, "SPARROW: Nice shooting, ICEMAN!");
  EXPECT_EQ(SdlRadioVoicePlaying(), 1) << "no clip for the line";
  EndCommMenu();
  SdlShutdownVoices();
  SdlStopAudio();
  SdlDeleteCriticalSection(&section);
}

}  // namespace
