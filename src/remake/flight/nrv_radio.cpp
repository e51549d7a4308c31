// The remake's radio: the queue of cockpit text messages with their voices, radio calls from
// other ships with the portrait on the right VDU, the player's own lines, wingman and enemy
// chatter, the autopilot's refusals and the handling of a reached objective.
#include <cstdio>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/render/palette_colours.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/random.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_sound.h"

// clang-format off
const int16_t nrvTransmitSounds[kNrvTransmitRows][kNrvTransmitMessages] = {
    {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100},
    {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111},
    {112, 113, 114, 115, 121, 122, 123, 129, 130, 131, 132},
    {138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148},
    {149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159},
    {160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170},
    {171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181},
    {182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192},
    {193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 0},
    {203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 0},
    {213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 0},
    {223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 0},
    {233, 234, 235, 236, 237, 238, 239, 245, 246, 247, 248},
    {249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259},
    {260, 261, 262, 263, 269, 270, 271, 272, 278, 279, 280},
    {281, 282, 283, 284, 290, 291, 292, 293, 299, 300, 301},
    {302, 303, 305, 306, 307, 308, 309, 310, 311, 312, 313},
    {314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 324},
    {325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 0},
    {335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 0},
    {345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 0},
    {355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 0},
    {365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 0},
    {375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 0},
    {385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 0},
};
// clang-format on

NrvCockpitMessage nrvMessages[kNrvMessageRing] = {};
// Index of the oldest waiting message and the number waiting. The message on display has been
// copied out to stCurrent and is in neither.
int32_t nrvMessageRead = 0;
int32_t nrvMessageCount = 0;

namespace {

// Added to a message's voice number to get its sound: voice 2 is sound 81.
constexpr int32_t kFirstMessageVoice = 79;
constexpr int32_t kFirstPlayerLine = 482;
// Counted in calls of NrvUpdateMessagesAndRadio, not in clock time, so the update must run at a
// steady rate.
constexpr int32_t kShowSteps = 40;
constexpr int32_t kBlinkSteps = 20;
constexpr uint8_t kNoColour = 253;
constexpr uint8_t kRed = 212;
constexpr uint8_t kNormal = 132;
constexpr uint8_t kNoMessage = 255;
// Compared with <= against 60 Hz ticks, so a repeat is let through from 1,800 ticks, which is 30
// seconds.
constexpr uint32_t kRepeatTicks = 1799;
constexpr int32_t kEnemyRange = 14000;
constexpr int32_t kVoiceObjectiveReached = 0;
constexpr int32_t kVoiceAlreadyNear = 1;
constexpr int32_t kVoiceEnemyNear = 2;
constexpr int32_t kVoiceHazardNear = 3;
constexpr int32_t kKindLanding = 1;

NrvCockpitState& S() { return stNrvCockpit; }

// A voiced message is identified by its voice alone, whatever its text. Unvoiced ones compare as
// many characters as the queue's text limit leaves, so a text that was cut when stored still
// matches itself.
bool SameMessage(const NrvCockpitMessage& m, const char* text, int32_t voice) {
  if (voice == -1) return m.nVoice == -1 && std::strncmp(m.szText, text, kNrvMessageTextBytes - 1) == 0;
  return m.nVoice == voice;
}

// Starts a sound at full volume: 1 started or playing, 0 every channel busy, -1 missing.
int Start(int32_t sound) { return SdlPlayNrvSound(sound, 255); }

// Copies the first shared HUD slot into this queue on every update while it lasts; the duplicate
// check in SdlNrvCockpitMessage keeps it from piling up among the waiting messages.
void CaptureHudMessage() {
  const HudMessageSlot& slot = aCockpitHudMessageSlotsTable[0];
  if (slot.pText != nullptr && slot.cDuration != 0 && std::strcmp(slot.pText, "Need Lock") != 0) {
    SdlNrvCockpitMessage(slot.pText, slot.nColour == cRedColour ? kRed : kNormal, 1, -1);
  }
  ClearHudGunReadouts();
}

// Moves the oldest waiting message to the display once the display and the radio are both free. A
// voiced message gets no display time of its own, because the end of its sound ends it. If the
// sound is missing, the message turns into plain text for kShowSteps; if every channel is busy,
// CurrentMessage tries again.
void TakeNextMessage() {
  if (S().bMessageActive || S().nRadioSound != -1 || nrvMessageCount == 0) return;
  S().stCurrent = nrvMessages[nrvMessageRead];
  nrvMessageRead = (nrvMessageRead + 1) % kNrvMessageRing;
  --nrvMessageCount;
  S().bMessageActive = 1;
  S().bMessageVisible = 1;
  S().bVoiceStarted = 0;
  S().nBlinkCountdown = kBlinkSteps;
  S().nDisplayCountdown = S().stCurrent.nVoice < 0 ? kShowSteps : 0;
  if (S().stCurrent.nVoice < 0) return;
  const int started = Start(kFirstMessageVoice + S().stCurrent.nVoice);
  if (started < 0) {
    S().stCurrent.nVoice = -1;
    S().nDisplayCountdown = kShowSteps;
  } else if (started > 0) {
    S().bVoiceStarted = 1;
  }
}

// Ages the message on display, ends it when its time or its voice has run out, and lets the next
// one follow in the same update.
void CurrentMessage() {
  if (S().bMessageActive) {
    const int32_t was = S().nBlinkCountdown;
    if (S().nBlinkCountdown >= 0) --S().nBlinkCountdown;
    // The test uses the value before the decrement, so a countdown of 20 flips the text on the
    // 21st update. Messages without the flash flag stay visible.
    if (was <= 0 && S().stCurrent.nFlash) {
      S().nBlinkCountdown = kBlinkSteps;
      S().bMessageVisible = !S().bMessageVisible;
    }
    if (S().nDisplayCountdown >= 0) --S().nDisplayCountdown;
    bool ends = false;
    // A voiced message cannot end before its sound has started, so with busy channels it stays up
    // and the start is retried on each update.
    if (S().stCurrent.nVoice >= 0) {
      const int32_t sound = kFirstMessageVoice + S().stCurrent.nVoice;
      if (!S().bVoiceStarted) {
        const int started = Start(sound);
        if (started < 0) {
          S().stCurrent.nVoice = -1;
          S().nDisplayCountdown = kShowSteps;
        } else if (started > 0) {
          S().bVoiceStarted = 1;
        }
      } else if (!SdlNrvSoundPlaying(sound)) {
        ends = S().nDisplayCountdown < 0;
      }
    } else {
      // Plain text also waits for a radio call to finish, so it can stay longer than its own
      // countdown.
      ends = S().nDisplayCountdown < 0 && S().nRadioSound == -1;
    }
    if (ends) S().bMessageActive = 0;
  }
  TakeNextMessage();
}

// Draws one voice for unnamed enemies per nav point, so they all sound alike until the player
// moves on to another. SdlNrvTransmit turns the number into a row of the sound table.
void EnemyVoice() {
  if (nCurrentNavigationPoint == S().nVoiceNavPoint) return;
  S().nVoiceNavPoint = nCurrentNavigationPoint;
  S().nEnemyVoice = RandomBelowOrEqual(7);
}

// Starts the line noted by SdlNrvVocalizeMessage and frees the place for another once it has
// played. A busy channel means a retry on the next update; a missing recording drops the line.
void PlayerLine() {
  if (S().nPlayerVoice < 0) return;
  if (!S().bPlayerVoiceStarted) {
    const int started = Start(S().nPlayerVoice);
    if (started < 0) S().nPlayerVoice = -1;
    if (started > 0) S().bPlayerVoiceStarted = 1;
  } else if (!SdlNrvSoundPlaying(S().nPlayerVoice)) {
    S().nPlayerVoice = -1;
    S().bPlayerVoiceStarted = 0;
  }
}

// Clears the speaker along with the sound, since Chatter takes a speaker of -1 as a quiet radio.
// The VDU mode is popped only while video is still the current one, so a mode chosen in the
// meantime stays.
void EndTransmission() {
  SdlStopNrvSound(S().nRadioSound);
  S().nRadioSound = -1;
  S().bRadioStarted = 0;
  nCommPortraitIndex = -1;
  nCommSpeakerRating = -1;
  nCommSpeakerObject = -1;
  if (get_mode(kRightVdu) == kVduModeVideo) pop_mode(kRightVdu);
}

void RadioUpkeep() {
  if (S().nRadioSound == -1) return;
  const int32_t speaker = nCommSpeakerObject;
  // A ship that has lost its side is out of the fight, so its call is cut off even in
  // mid-sentence.
  if (IsShipSlot(speaker) && aeShipSide[speaker] == kSideNone) {
    EndTransmission();
    return;
  }
  if (S().bRadioStarted) {
    if (!SdlNrvSoundPlaying(S().nRadioSound)) EndTransmission();
    return;
  }
  const int started = Start(S().nRadioSound);
  if (started > 0) {
    S().bRadioStarted = 1;
  } else if (started < 0) {
    // Without its recording the portrait still shows for 40 steps.
    if (S().nRadioCountdown-- < 2) EndTransmission();
  }
}

bool VoicedMessageActive() { return S().bMessageActive && S().stCurrent.nVoice >= 0; }

bool NamedPilot(int32_t slot) { return acShipRating[slot] != kNoSlotByte; }

// Sends the calls that ships have pending, now and then gives an enemy something to say, and moves
// the portrait's mouth. The player's own line, canned scenes and the training simulator hold all
// of it back.
void Chatter() {
  if (S().nPlayerVoice >= 0 || nCannedSceneMode != 0 || nTrainSimActive != 0) return;
  if (S().nRadioSound == -1) {
    // Stops at the first call that goes on the air; ships in later slots keep theirs pending for
    // another update.
    for (int16_t s = kFirstShipSlot; s <= kLastShipSlot && !VoicedMessageActive() && S().nRadioSound == -1; ++s) {
      const uint8_t pending = acWingmanMessageStatesArray[s];
      if (aeObjectClass[s] < kClassFighter || pending == kNoMessage) continue;
      // Cleared before the call is tried, so a call that SdlNrvTransmit turns down is lost and not
      // repeated later.
      acWingmanMessageStatesArray[s] = kNoMessage;
      const uint32_t now = static_cast<uint32_t>(nTickCount60Hz);
      // Messages 4 and 10 are held back when they were also the last thing this ship sent and are
      // too recent. The unsigned subtraction stays right when the tick count wraps.
      if ((pending == 4 || pending == 10) && S().anLastChatter[s] == pending && now - S().anChatterTick[s] <= kRepeatTicks) {
        continue;
      }
      SdlNrvTransmit(s, pending);
      // Noted only when the call was accepted, so a refused one does not start the repeat delay.
      if (S().nRadioSound != -1) {
        S().anLastChatter[s] = pending;
        S().anChatterTick[s] = now;
      }
    }
  }
  // Draws of 4951 to 4999 pass, 49 values out of 5,000, so this happens on about one update in a
  // hundred.
  if (nCommSpeakerObject == -1 && RandomBelowOrEqual(4999) > 4950) {
    for (int16_t s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
      if (aeObjectClass[s] < kClassFighter || aeShipSide[s] != kSideEnemy) continue;
      if (aeShipObjectiveList[s] != 4 && aeShipObjectiveList[s] != 6) continue;
      // An unnamed pilot gets through on draws of 0 to 19, one time in five; a named one is taken
      // at once.
      if (!NamedPilot(s) && RandomBelowOrEqual(99) > 19) continue;
      // Leaves message 2, 3 or 4 pending. The scan above has already run, so it goes out on the
      // next update at the earliest.
      acWingmanMessageStatesArray[s] = static_cast<uint8_t>(2 + RandomBelowOrEqual(2));
      break;
    }
  }
  if (S().nRadioSound != -1 && get_mode(kRightVdu) == kVduModeVideo && !S().abVduDead[1] &&
      anCockpitDamageState[2] == 0 && RandomBelowOrEqual(3) == 0) {
    S().bMouthOpen = !S().bMouthOpen;
  }
}

// The escorted ship: the ship the player's mission refers to, in its object slot (-1 none).
int16_t EscortedSlot() { return find_ship_index(anShipMissionShips[kPlayerSlot]); }

// "Wait for %s" with the escorted ship's type name, cut to the 28-byte status text.
const char* WaitForText(int16_t slot) {
  // The text lives in one shared buffer that the next call overwrites. The message queue copies
  // it, so passing it straight on is fine. The slot must be a real one.
  const char* type = GetObjectTypeName(aeObjectTypeList[slot]);
  std::snprintf(szWaitForEscortText, sizeof szWaitForEscortText, "Wait for %s", type != nullptr ? type : "");
  return szWaitForEscortText;
}

int32_t WaitVoiceOf(int32_t type) {
  switch (type) {
    case 6:
      return 4;
    case 4:
      return 5;
    case 7:
      return 6;
    case 5:
      return 7;
    default:
      return -1;
  }
}

// Returns 0, the refusal result of SdlNrvAutopilotValid, so a check can return this call directly.
// With show at 0 the answer is the same but no message is queued.
int Refuse(int32_t show, const char* text, int32_t voice) {
  if (show) SdlNrvCockpitMessage(text, kNormal, 1, voice);
  return 0;
}

}  // namespace

// Call once per flight step. The HUD text is captured first so that it can reach the display in
// the same update, the enemy voice is settled before any chatter uses it, and chatter comes after
// the radio upkeep so that it can use a radio just freed.
void NrvUpdateMessagesAndRadio() {
  CaptureHudMessage();
  CurrentMessage();
  EnemyVoice();
  PlayerLine();
  RadioUpkeep();
  Chatter();
}

// Adds a message behind those waiting. It is dropped without notice when the ring is full or the
// same message already waits; the one on display is not compared, so it can be queued again.
// Colour 0 is stored as kNoColour.
void SdlNrvCockpitMessage(const char* text, int32_t colour, int32_t flash, int32_t voice) {
  if (text == nullptr) text = "";
  if (nrvMessageCount >= kNrvMessageRing) return;
  for (int i = 0; i < nrvMessageCount; ++i) {
    if (SameMessage(nrvMessages[(nrvMessageRead + i) % kNrvMessageRing], text, voice)) return;
  }
  // The first free place lies count steps after the oldest, wrapping round: in a ring of 8 with
  // the oldest at 6 and 3 waiting, it is place 1.
  NrvCockpitMessage& m = nrvMessages[(nrvMessageRead + nrvMessageCount) % kNrvMessageRing];
  m = NrvCockpitMessage{};
  std::snprintf(m.szText, sizeof m.szText, "%s", text);
  m.cColour = static_cast<uint8_t>(colour == 0 ? kNoColour : colour);
  m.nFlash = flash;
  m.nVoice = voice;
  ++nrvMessageCount;
}

// Counts radio calls and voiced messages; plain text on display gives 0.
int SdlNrvMessageShowing() { return S().nRadioSound != -1 || VoicedMessageActive() ? 1 : 0; }

// Chooses portrait and recording for a ship's call and reserves the radio for it. The sound itself
// is started by RadioUpkeep. A call that cannot be made now is dropped, not queued, and every
// check comes before the first change of state.
void SdlNrvTransmit(int16_t speaker, int16_t message) {
  if (speaker < kFirstShipSlot || speaker > kLastShipSlot || message < 0 || message > 10) return;
  if (S().nRadioSound != -1 || VoicedMessageActive() || nCannedSceneMode != 0 || nTrainSimActive != 0 ||
      nCameraViewMode != kViewFront || aeShipSide[speaker] == kSideNone) {
    return;
  }
  // Read as signed, so a byte of 128 or more becomes negative and marks a pilot without a roster
  // entry.
  const int8_t roster = static_cast<int8_t>(acShipRating[speaker]);
  const bool own = aeShipSide[speaker] == kSidePlayer;
  int32_t portrait = 0;
  int32_t row = 0;
  if (roster < 0) {
    portrait = own ? 12 : 13;
    // Enemy voices 0 to 6 use rows 18 to 24, and voice 7 uses row 13.
    row = own ? 12 : S().nEnemyVoice == 7 ? 13 : 18 + S().nEnemyVoice;
  } else {
    portrait = roster - (own ? 0 : 1);
    row = portrait;
    if (portrait > 13 || portrait < 0) return;
  }
  int32_t sound = nrvTransmitSounds[row][message];
  if (sound == 0) return;
  // These entries are followed by recordings that differ by the player's rank. Row 2, message 3 is
  // 115: rank 0 plays 116 and rank 4 plays 120, just before the next entry at 121.
  if ((row == 2 && (message == 3 || message == 6 || message == 10)) || (row == 12 && message == 6)) {
    sound += aPilotEntriesList[kPlayerRosterEntry].nRank + 1;
  }
  nCommSpeakerObject = speaker;
  nCommSpeakerRating = roster;
  nCommPortraitIndex = static_cast<int16_t>(portrait);
  S().nRadioSound = sound;
  S().bRadioStarted = 0;
  S().nRadioCountdown = kShowSteps;
  // Pushed only when video is not showing yet, so the single pop in EndTransmission is enough.
  if (get_mode(kRightVdu) != kVduModeVideo) push_mode(kRightVdu, kVduModeVideo);
}

// Ignored while another line is waiting or playing. PlayerLine starts the sound on a later update.
void SdlNrvVocalizeMessage(int32_t line) {
  if (S().nPlayerVoice >= 0) return;
  S().nPlayerVoice = kFirstPlayerLine + line;
  S().bPlayerVoiceStarted = 0;
}

// Turns a kind from 0 to 3 into a command for the wingman or the target, speaks it and sends it.
// If the situation offers no fitting receiver, nothing is said or sent.
void SdlNrvCommunicate(int32_t kind) {
  if (nTrainSimActive != 0) return;
  const int32_t t = acShipTargetTable[kPlayerSlot];
  const int16_t w = nYourWingman;
  const bool target = NrvValidTarget(t);
  // The slot check must come before NamedPilot, which indexes the rating array without a check of
  // its own.
  const bool wingman = !wingman_dead() && IsShipSlot(w) && NamedPilot(w);
  const bool enemyNear = any_enemy(kPlayerSlot, kEnemyRange) != 0;
  int32_t command = -1;
  int16_t to = -1;
  switch (kind) {
    case 1:
      // A carrier that has not yet cleared the player to land takes precedence over the order to
      // the wingman.
      if (target && aeObjectTypeList[t] == kTypeCarrier && !bLandingAuthorized) {
        command = 12;
        to = static_cast<int16_t>(t);
      } else if (target && wingman && aeShipObjectiveList[w] != 8) {
        command = 9;
        to = w;
      }
      break;
    case 2:
      if (wingman && enemyNear) {
        command = 2;
        to = w;
      }
      break;
    case 3:
      if (target && aeShipSide[t] == kSideEnemy) {
        command = 4 + RandomBelowOrEqual(2);
        to = static_cast<int16_t>(t);
      }
      break;
    case 0:
      if (wingman && enemyNear) {
        if (aeShipObjectiveList[w] == 8) {
          command = 7;
          to = w;
        } else if (target) {
          command = 1;
          to = w;
        }
      }
      break;
    default:
      break;
  }
  if (command < 0) return;
  // The command number is also the number of the spoken line: command 12 plays sound 494.
  SdlNrvVocalizeMessage(command);
  request(kPlayerSlot, to, command);
}

// Returns 1 when the autopilot may engage. The checks run in a fixed order and the first that
// fails gives the one reason shown, so a nearby hazard hides a nearby enemy.
int SdlNrvAutopilotValid(int32_t show) {
  if (!NrvObjectiveValid()) return 0;
  if (pActiveHazardField != nullptr) return Refuse(show, "Hazard Near", kVoiceHazardNear);
  if (mazrukai_near(kPlayerSlot, 16000)) return Refuse(show, "Enemy Near", kVoiceEnemyNear);
  if (bNrvWaitingForEscort) {
    const int16_t slot = EscortedSlot();
    // Only escorted ships of types 4 to 7 get a message; for others the refusal is silent.
    if (show && slot != kNoSlot && aeObjectTypeList[slot] >= 4 && aeObjectTypeList[slot] <= 7) {
      SdlNrvCockpitMessage(WaitForText(slot), kNormal, 1, WaitVoiceOf(aeObjectTypeList[slot]));
    }
    return 0;
  }
  FixedVector point;
  GetObjectivePosition(&aMissionObjectivesArray[cCurrentObjective], &point);
  if (distance_from_point(kPlayerSlot, &point) > 7999) return 1;
  return Refuse(show, "Already Near", kVoiceAlreadyNear);
}

// Handles arrival at objective n, which need not be the current one: others are marked without a
// message or a new destination. A non-zero quiet skips the wait for the escorted ship; it does not
// silence the messages below.
void SdlNrvFlagReached(int32_t n, int32_t quiet) {
  // Cleared on every call, even for a bad index, and set again only if the escort is still
  // awaited.
  bNrvWaitingForEscort = 0;
  if (!IsObjectiveIndex(n)) return;
  const int32_t escortee = anShipMissionShips[kPlayerSlot];
  const int16_t slot = EscortedSlot();
  const ObjectiveRecord* objective = &aMissionObjectivesArray[n];
  const int32_t kind = GetObjectiveField(objective, kObKind);
  const int32_t target = GetObjectiveField(objective, kObTarget);
  const bool current = n == cCurrentObjective;
  // The player has arrived ahead of the ship he escorts. Returning here leaves the objective
  // unmarked and current, so a later call can complete it.
  if (current && !quiet && escorting_a_ship() && slot != kNoSlot && target != escortee) {
    if (kind == kKindLanding && IsMissionShipIndex(escortee) &&
        GetMissionShipField(&aMissionShips[escortee], kMsStatus) == 1) {
      return;
    }
    SdlNrvCockpitMessage(WaitForText(slot), kNormal, 1, -1);
    bNrvWaitingForEscort = 1;
    return;
  }
  // Landing objectives are passed over without being marked as visited.
  if (current && kind == kKindLanding) {
    set_next_destination();
    return;
  }
  if (current) {
    if (visited(n)) {
      SdlNrvCockpitMessage("Already Visited", kNormal, 0, -1);
    } else {
      SdlNrvCockpitMessage("Objective Reached", kNormal, 0, kVoiceObjectiveReached);
    }
  }
  if (kind != kKindLanding) {
    // Must run before the flag is set below, so that the escorted ship calls in just once.
    if (!visited(n) && slot != kNoSlot && target == escortee && aeObjectTypeList[slot] != kTypeCarrier) {
      send_message(slot, 6);
    }
    flag_objective(n, kObjectiveVisited);
  }
  if (current) set_next_destination();
}
