// Radio messages and video transmissions: ships speak their queued lines (and now and then an
// enemy taunts), each line shows on the space view with the speaker's name and plays its voice,
// and, memory permitting, the right VDU shows the speaker's portrait with moving mouth frames.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/pilot_speech.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"
#include "port/expansion_rules.h"
#include "remake/flight/nrv_flight.h"

// Turns queued message numbers into a spoken, written and pictured transmission. npc_communication
// takes a number from acWingmanMessageStatesArray and hands it to real_vid_transmit, which picks
// the speech set, starts the video, shows the text and plays the voice. vid_transmit then animates
// the face until the session ends and FreeCommDisplayResources releases the pictures. The speaker
// and portrait index are shared by all these steps, and -1 in them means none.
int16_t nCommSpeakerObject = -1;
int16_t nCommSpeakerRating = -1;
int16_t nCommPortraitIndex = -1;
// -1 means that no mouth frame has been picked yet for this transmission.
int32_t nCommPortraitFrame = -1;

namespace {

constexpr int16_t kCommShapesFile = 11;
constexpr int16_t kDw2PortraitFile = 83;
constexpr int16_t kOwnBackgroundSection = 0;
constexpr int16_t kSharedPortraitSection = 10;
constexpr int16_t kEnemyBackgroundSection = 9;
constexpr int16_t kStaticSection = 11;
constexpr int32_t kPortraitFlags = 4;
constexpr int32_t kTransmissionStaticDensity = 3;
constexpr int32_t kEndStaticDensity = 1;
constexpr int32_t kStaticColour = 12;
constexpr int32_t kTauntOdds = 4999;     // of 0-5000: 2 in 5001 frames
constexpr int32_t kUnnamedTauntOdds = 20;  // of 0-100
constexpr int32_t kLongestRadioLine = 255;
constexpr uint8_t kNoMessage = 255;
constexpr int32_t kEscortObjective = 4;
constexpr int32_t kDogfightObjective = 6;

// Whether the portrait of the current speaker was put on the VDU.
bool bPortraitShown = false;

bool IsFlyingShip(int16_t slot) {
  return IsShipSlot(slot) &&
         (aeObjectClass[slot] == kClassFighter || aeObjectClass[slot] == kClassCapitalShip);
}

// Decides only whether the portrait and static may be drawn; text and voice do not depend on it.
bool CockpitVdusShow() {
  return nCameraViewMode == kViewFront && bCockpitResourcesActive != 0 &&
         ViewportIsUsable(&stRightVduViewport) && !SdlNrvFlightActive();
}

// Where a speech set's portrait comes from: the file and section, or false for none.
bool PortraitSource(int16_t set, int16_t* file, int16_t* section) {
  // A set refused here has no portrait, and its lines come as text and voice alone.
  if (set < 0 || set >= kSpeechSetCount || set == kOwnSideSpeechSet) return false;
  if (SdlPlayingDw2() && (set == 5 || set == 2)) {
    *file = kDw2PortraitFile;
    *section = set == 5 ? 0 : 1;
    return true;
  }
  *file = kCommShapesFile;
  *section = set < kWingmanPortraitCount ? static_cast<int16_t>(set + 1) : kSharedPortraitSection;
  return true;
}

// Sets 8-11 and 13 show the same section: one loaded copy serves all of them.
bool SharesPortrait(int16_t a, int16_t b) {
  int16_t fa = 0;
  int16_t sa = 0;
  int16_t fb = 0;
  int16_t sb = 0;
  return a != b && PortraitSource(a, &fa, &sa) && PortraitSource(b, &fb, &sb) && fa == fb &&
         sa == sb;
}

// Several table entries may hold the same pointer, so all of them are cleared before the one
// release; otherwise another set would keep a dangling portrait. An index of -1 is ignored.
void FreePortrait(int16_t set) {
  if (set < 0 || set >= kCommPortraitTableSize) return;
  void* portrait = apCommunicationPortraitShapesTable[set];
  if (portrait == nullptr) return;
  for (void*& entry : apCommunicationPortraitShapesTable) {
    if (entry == portrait) entry = nullptr;
  }
  ReleasePacketHandle(portrait);
}

// A picture already loaded is kept for the next transmission. The pointer can still be null
// afterwards, so StartVideo tests it.
void LoadShapeWhenMissing(void** shape, int16_t section) {
  if (*shape == nullptr) *shape = FetchDiskPacketRetrying(kCommShapesFile, section, kPortraitFlags);
}

RLEShape* Shape(void* packet) { return static_cast<RLEShape*>(packet); }

void* SpeakerBackground(int32_t side) {
  return side == kSidePlayer ? pVelmontCommBackground : pMazrukaiCommBackground;
}

int32_t SpeakerSide() {
  return IsShipSlot(nCommSpeakerObject) ? aeShipSide[nCommSpeakerObject] : kSideNone;
}

// The background goes down first and the face over it; whichever is not loaded is left out. The
// frame number applies to the face alone.
void DrawPortrait(int32_t frame) {
  const int32_t x = stRightVduViewport.left;
  const int32_t y = stRightVduViewport.top;
  void* background = SpeakerBackground(SpeakerSide());
  if (background != nullptr) DrawSpriteDefault(&stRightVduViewport, x, y, Shape(background), 0);
  void* portrait = nCommPortraitIndex >= 0 ? apCommunicationPortraitShapesTable[nCommPortraitIndex]
                                           : nullptr;
  if (portrait != nullptr) DrawSpriteDefault(&stRightVduViewport, x, y, Shape(portrait), frame);
}

// Each early return leaves the VDU mode as it was and bPortraitShown false, while
// real_vid_transmit goes on with text and voice. The portrait is loaded first, so that without it
// no background or static is fetched.
void StartVideo(int16_t set, int32_t side) {
  if (bCommVideoEnabled == 0 || bVideoImagesSuppressed != 0) return;
  LoadCommPortraitShape(set, kPortraitFlags);
  if (apCommunicationPortraitShapesTable[set] == nullptr) return;
  if (side == kSidePlayer) LoadShapeWhenMissing(&pVelmontCommBackground, kOwnBackgroundSection);
  if (side == kSideEnemy) LoadShapeWhenMissing(&pMazrukaiCommBackground, kEnemyBackgroundSection);
  LoadShapeWhenMissing(&pCommStaticShape, kStaticSection);
  // A speaker of neither side needs no background.
  const bool backgroundThere = side == kSidePlayer   ? pVelmontCommBackground != nullptr
                               : side == kSideEnemy ? pMazrukaiCommBackground != nullptr
                                                    : true;
  if (!backgroundThere || pCommStaticShape == nullptr || !CockpitVdusShow()) return;
  // Pushed only once, even when one speaker follows another, because EndCommSessionWithWingman
  // pops a single mode.
  if (get_mode(kRightVdu) != kVduModeVideo) push_mode(kRightVdu, kVduModeVideo);
  malf_noise(kRightVdu, kTransmissionStaticDensity, kStaticColour, kStaticSound, 1);
  DrawPortrait(0);
  bPortraitShown = true;
}

void PlayerName(const PilotEntry* pilot, bool callSign, char* out, size_t size) {
  if (pilot == nullptr) {
    out[0] = '\0';
    return;
  }
  const char* field = callSign ? pilot->szCallSign : pilot->szName;
  // The precision limits the copy to kPilotNameSize characters, which with the terminator fits the
  // caller's buffer.
  std::snprintf(out, size, "%.*s", static_cast<int>(kPilotNameSize), field);
}

// Falls back to the player's roster entry when the campaign has no player set, so the result is
// never null.
const PilotEntry* Player() {
  return stCampaignState.pPlayer != nullptr ? stCampaignState.pPlayer
                                            : &aPilotEntriesList[kPlayerRosterEntry];
}

}  // namespace

// Pilot -1 is an unnamed one and gets the general set of its side. Enemy pilot numbers run one
// above their sets, so enemy pilot 9 speaks from set 8.
int16_t get_face(int32_t pilot, int32_t enemy) {
  if (pilot == -1) return enemy ? kEnemySpeechSet : kOwnSideSpeechSet;
  return static_cast<int16_t>(enemy == 1 ? pilot - 1 : pilot);
}

void LoadCommPortraitShape(int16_t set, uint32_t flags) {
  int16_t file = 0;
  int16_t section = 0;
  // PortraitSource must be asked first: it rejects a set outside the table before the table is
  // indexed.
  if (!PortraitSource(set, &file, &section) || apCommunicationPortraitShapesTable[set] != nullptr) {
    return;
  }
  for (int16_t other = 0; other < kSpeechSetCount; ++other) {
    if (SharesPortrait(set, other) && apCommunicationPortraitShapesTable[other] != nullptr) {
      // The entry becomes a second pointer to the same packet, not a copy, which is why the
      // release code clears every match.
      apCommunicationPortraitShapesTable[set] = apCommunicationPortraitShapesTable[other];
      return;
    }
  }
  apCommunicationPortraitShapesTable[set] = FetchDiskPacketRetrying(file, section, flags);
}

// Replaces $C with the player's call sign, $N and $P with the name and $R with the rank; an
// unknown token vanishes with its letter. The result lies in szTxtWorkspaceBuffer, so the next
// call overwrites it and the input must not lie there itself. Text that does not fit is cut off,
// with room kept for the terminator.
const char* ExpandCommMessageTokens(const char* text) {
  char* out = szTxtWorkspaceBuffer;
  const size_t size = sizeof szTxtWorkspaceBuffer;
  size_t o = 0;
  const auto put = [&](const char* s, size_t n) {
    // The length is an upper limit; a terminator ends the copy sooner, so names can be passed with
    // their whole buffer size.
    for (size_t i = 0; i < n && s[i] != '\0' && o + 1 < size; ++i) out[o++] = s[i];
  };
  const PilotEntry* player = Player();
  for (const char* p = text != nullptr ? text : ""; *p != '\0' && o + 1 < size; ++p) {
    if (*p != '$') {
      out[o++] = *p;
      continue;
    }
    const char token = p[1];
    // A lone $ at the end of the text is dropped.
    if (token == '\0') break;
    // Moves onto the token letter, so that p[1] below is the character after the token.
    ++p;
    char name[kPilotNameSize + 1];
    switch (token) {
      case 'C':
        PlayerName(player, true, name, sizeof name);
        put(name, sizeof name);
        break;
      case 'N':
      case 'P':
        PlayerName(player, false, name, sizeof name);
        put(name, sizeof name);
        break;
      case 'R': {
        const int16_t rank = player != nullptr ? player->nRank : 0;
        const char* rankName =
            SdlTranslateText("", apszPilotRankNames[rank >= 0 && rank < kRankCount ? rank : 0]);
        size_t length = std::strlen(rankName);
        // Avoids a doubled full stop: a rank name "Lt." in the text "$R." gives "Lt." and not
        // "Lt..".
        if (length > 0 && rankName[length - 1] == '.' && p[1] == '.') --length;
        put(rankName, length);
        break;
      }
      default:
        break;
    }
  }
  out[o] = '\0';
  return out;
}

// Starts a transmission at once, replacing whichever speaker was set before. The speaker and
// portrait index have to be stored before StartVideo, since DrawPortrait reads them to choose
// background and face.
void real_vid_transmit(int16_t speaker, int16_t message) {
  if (SdlNrvFlightActive()) {
    SdlNrvTransmit(speaker, message);
    return;
  }
  if (!IsShipSlot(speaker) || message < 0 || message >= kSpeechLineCount) return;
  nCommSpeakerObject = speaker;
  const uint8_t rating = acShipRating[speaker];
  nCommSpeakerRating = rating == kNoSlotByte ? -1 : static_cast<int8_t>(rating);
  const int32_t side = aeShipSide[speaker];
  int32_t set = 0;
  if (rating == kNoSlotByte) {
    set = side == kSidePlayer ? kOwnSideSpeechSet : kEnemySpeechSet;
  } else {
    // The same shift as in get_face: an enemy's rating is one above its speech set.
    set = static_cast<int8_t>(rating) - (side == kSideEnemy ? 1 : 0);
  }
  if (set < 0 || set >= kSpeechSetCount) {
    nCommPortraitIndex = -1;
    return;
  }
  nCommPortraitIndex = static_cast<int16_t>(set);
  nCommPortraitFrame = -1;
  bPortraitShown = false;
  StartVideo(static_cast<int16_t>(set), side);
  const char* speech = aapszPilotSpeeches[set][message];
  char line[kLongestRadioLine + 1];
  std::snprintf(line, sizeof line, "%s: %s", ShipCallName(speaker), speech != nullptr ? speech : "");
  const char* expanded = ExpandCommMessageTokens(line);
  // Measured before the tokens are filled in, so the length of the player's name does not change
  // how long the line stays.
  const int16_t time = MeasureMessageWidth(line);
  // Copied out of the shared workspace, which the next expansion would overwrite while the line is
  // still showing.
  std::snprintf(szHudMessageBuf, sizeof szHudMessageBuf, "%s", expanded);
  SetHudMessageText(szHudMessageBuf, cYellowColour, time);
  // While the in-flight computer is active the line is shown without its voice.
  if (bInflightComputerActive == 0) {
    const PilotEntry* player = Player();
    // The voice catalog knows a clip by the record's own line as the communication file holds
    // it; the shown line, with the speaker's name and the player's filled in, never matched.
    SdlPlayRadioVoice(DiskFileName(kCommunicationFile), set, message,
                      player != nullptr ? player->nRank : 0, speech);
  }
}

void npc_communication() {
  // Queued messages are left untouched here and can be spoken once the front view is back.
  if (nTrainSimActive != 0 || bScriptedView != 0 || nCameraViewMode != kViewFront) return;
  // Lower slots speak first. As soon as a message shows, the loop stops and the later slots keep
  // theirs for another call.
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot && !message_showing(); ++slot) {
    const uint8_t pending = acWingmanMessageStatesArray[slot];
    if (pending == kNoMessage || !IsFlyingShip(slot)) continue;
    // Cleared in any case: a line that comes while the menu is open is lost.
    acWingmanMessageStatesArray[slot] = kNoMessage;
    if (!IsCommChoiceMenuOpen()) real_vid_transmit(slot, pending);
  }
  // A taunt needs a silent channel: while any speaker is set, none is queued.
  if (RandomInRange(0, 5000) < kTauntOdds || nCommSpeakerObject != -1) return;
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (!IsFlyingShip(slot) || aeShipSide[slot] != kSideEnemy) continue;
    const int32_t objective = aeShipObjectiveList[slot];
    if (objective != kEscortObjective && objective != kDogfightObjective) continue;
    // A named enemy passes without a roll, an unnamed one in 20 of 101 cases. A failed roll passes
    // the chance on to the next ship.
    if (acShipRating[slot] != kNoSlotByte || RandomInRange(0, 100) < kUnnamedTauntOdds) {
      // The taunt is only queued; the loop above speaks it in a later call, under the same rules
      // as other messages.
      send_message(slot, static_cast<int16_t>(RandomInRange(2, 4)));
      return;
    }
  }
}

void vid_transmit() {
  // A speaker whose slot no longer has a side ends the session, as does having no speaker.
  if (nCommSpeakerObject == -1 || SpeakerSide() == kSideNone) {
    EndCommSessionWithWingman();
    return;
  }
  // With a cockpit the face changes only on odd frames, which halves the speed of the mouth.
  if (bCockpitlessView == 0 && (nRenderedSpaceFrame & 1) == 0) return;
  if (nCommPortraitIndex < 0 || apCommunicationPortraitShapesTable[nCommPortraitIndex] == nullptr ||
      bVideoImagesSuppressed != 0 || !CockpitVdusShow()) {
    return;
  }
  const int16_t speaker = nCommSpeakerObject;
  // A ship that is breaking up shows static in place of the face. On the player's side the static
  // frame follows the ship's counter, so a count of 12 gives frame 2; others stay on frame 2.
  if (aeSpecialManeuvers[speaker] == kSpecialBreakingUp) {
    if (pCommStaticShape == nullptr) return;
    const int32_t frame = SpeakerSide() == kSidePlayer ? asObjectCounterArray[speaker] / 5 : 2;
    DrawSpriteDefault(&stRightVduViewport, stRightVduViewport.left, stRightVduViewport.top,
                      Shape(pCommStaticShape), frame);
    return;
  }
  if (nCommPortraitFrame == -1) {
    nCommPortraitFrame = RandomInRange(0, 2);
  } else {
    const int32_t pick = RandomInRange(0, 3);
    // A pick of 3 keeps the present frame, and so does picking the same number again, so the mouth
    // holds still about half the time.
    if (pick != 3) nCommPortraitFrame = pick;
  }
  ClearViewport(&stRightVduViewport, cBlackColour);
  anVduModeCache[kRightVdu] = kVduModeVideo;
  DrawPortrait(nCommPortraitFrame);
}

void ReleaseCommPortraits() {
  for (int16_t set = 0; set < kCommPortraitTableSize; ++set) {
    void* portrait = apCommunicationPortraitShapesTable[set];
    if (portrait == nullptr) continue;
    // Clearing all the matching entries also keeps the outer loop from meeting, and releasing, the
    // same packet again.
    for (void*& entry : apCommunicationPortraitShapesTable) {
      if (entry == portrait) entry = nullptr;
    }
    ReleasePacketHandle(portrait);
  }
}

void FreeCommDisplayResources() {
  SdlStopRadioVoice();
  // Must come before the index is reset below, since the index tells which portrait to release.
  FreePortrait(nCommPortraitIndex);
  FreePacketAndClear(&pVelmontCommBackground, 0);
  FreePacketAndClear(&pMazrukaiCommBackground, 0);
  FreePacketAndClear(&pCommStaticShape, 0);
  nCommSpeakerObject = -1;
  nCommSpeakerRating = -1;
  nCommPortraitIndex = -1;
  bPortraitShown = false;
}

void EndCommSessionWithWingman() {
  // Read before FreeCommDisplayResources clears it. The closing static appears only if a portrait
  // was really shown.
  const bool shown = bPortraitShown;
  if (shown && CockpitVdusShow()) {
    malf_noise(kRightVdu, kEndStaticDensity, kStaticColour, kStaticSound, 1);
  }
  FreeCommDisplayResources();
  // Undoes the push made by StartVideo; if another mode is on top, it is left alone.
  if (get_mode(kRightVdu) == kVduModeVideo) pop_mode(kRightVdu);
}

void EndCommMenu() {
  clear_message_time();
  // The mode is tested too, so that a video display left without a speaker is also closed.
  if (nCommSpeakerObject != -1 || get_mode(kRightVdu) == kVduModeVideo) {
    EndCommSessionWithWingman();
  }
  pszPendingHudMessage = nullptr;
}

void ResetCommunications() {
  ResetCommMenuChoices(0);
  // Set after ResetCommMenuChoices, so that -1 stands whatever count that call leaves.
  nCommMenuChoiceCount = -1;
  cPendingCommMenuAction = kCommStepNone;
  cCommMenuRecipient = kNoSlotByte;
  pszCommMenuHeading = nullptr;
  szCommMenuHeadingBuf[0] = '\0';
  // These are plain resets with no release, unlike FreeCommDisplayResources, which frees the
  // pictures before it forgets the speaker.
  nCommSpeakerObject = -1;
  nCommSpeakerRating = -1;
  nCommPortraitIndex = -1;
  nCommPortraitFrame = -1;
  bPortraitShown = false;
}
