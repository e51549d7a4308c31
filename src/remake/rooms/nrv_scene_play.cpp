// The room scenes played: each record's shot for as long as its subtitle or speech lasts, the
// mouth following the speech's marks (or the record's mouth text), the face its own text, and
// the officer's dismissal after the briefing.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/runtime/random.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/talking_heads.h"
#include "port/paths.h"
#include "remake/data/nrv_speech.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_scene.h"

namespace {

// Plays a checked section of a room scene record by record. NrvPlayRoomScene checks the chunk,
// resets parallax, input and sound, and runs Play, which picks each record, carries shot, speaker
// and portrait over to the next one, and hands records with text to PlayRecord's frame loop. That
// loop starts the speech after the record's delay and turns elapsed time or speech marks into
// mouth and face frames. The marks live in the context and are released through ForgetMarks before
// each new speech and at the end. Screen result codes travel back up, so leaving a record ends the
// section.
constexpr uint32_t kFrameWait = 16;
constexpr uint32_t kLongestFrame = 250;
// Has to agree with the 800 ms that the drawing of shot 3 spends on the podium before the map,
// since speech and subtitle start with the map.
constexpr uint32_t kMapDelay = 800;
constexpr size_t kSubtitleBytes = 256;
constexpr int32_t kDismissalShot = 5;

const PilotEntry& Player() {
  return stCampaignState.pPlayer != nullptr ? *stCampaignState.pPlayer : aPilotEntriesList[kPlayerRosterEntry];
}

// The result is signed: bytes FF FF give -1.
int16_t Le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Makes no range check of its own and relies on NrvCheckSceneSection having passed the section.
const char* SectionString(const NrvSceneSection& s, int16_t offset) {
  return reinterpret_cast<const char*>(s.story + s.strings + static_cast<uint32_t>(offset));
}

// One animation list laid out as timed entries, with the entry the list's "R" sends back to.
struct Timeline {
  std::vector<std::pair<int32_t, int64_t>> entries;  // frame, length in units
  int64_t total = 0;
  size_t repeat = SIZE_MAX;
  int64_t before = 0;  // units up to the repeat point
};

// Lengths are in the caller's units: 50 ms for a mouth, a thirtieth of a second for a face. A face
// frame lasts at least 25 units, so a count of 10 gives 25 and a count of 40 gives 41; a mouth
// frame lasts at least one.
Timeline Lay(const SceneAnimationList& list, bool face) {
  Timeline t;
  for (int i = 0; i < kSceneAnimationPairs; ++i) {
    const int16_t frame = list.asPairs[2 * i];
    const int16_t count = list.asPairs[2 * i + 1];
    if (frame == kAnimationListEnd) break;
    if (frame == kAnimationListRestart) {
      // The marker adds no entry of its own. What follows it forms the loop, and a later marker
      // replaces an earlier one.
      t.repeat = t.entries.size();
      t.before = t.total;
      continue;
    }
    const int64_t length = face ? std::max<int64_t>(count + 1, 25) : std::max<int64_t>(count, 1);
    t.entries.emplace_back(frame, length);
    t.total += length;
  }
  return t;
}

// The frame at units from the start: past the end the loop from the repeat point runs again
// when there is one with something in it, else none. Frame 10 is none.
int32_t FrameAt(const Timeline& t, int64_t units) {
  if (units < 0) return -1;
  if (units >= t.total) {
    const int64_t loop = t.total - t.before;
    // A marker with nothing after it gives no loop, which also keeps the remainder below from
    // dividing by zero.
    if (t.repeat == SIZE_MAX || t.repeat >= t.entries.size() || loop <= 0) return -1;
    // With a total of 30 and the repeat point at 10, unit 55 becomes 10 + 25 % 20 = 15.
    units = t.before + (units - t.total) % loop;
  }
  for (const auto& [frame, length] : t.entries) {
    if (units < length) return frame == kFaceFrameNone ? -1 : frame;
    units -= length;
  }
  return -1;
}

// Frees the marks only when the context owns them, and clears the flag so that a second call does
// nothing.
void ForgetMarks(RoomContext* c) {
  if (c->speechMarksOwned) SDL_free(const_cast<NrvMouthMark*>(c->speechMarks));
  c->speechMarks = nullptr;
  c->speechMarkCount = 0;
  c->speechMarksOwned = 0;
}

struct Record {
  int32_t index;        // in the section
  int32_t shot;
  int32_t talk;
  const char* source;   // the subtitle as the chunk holds it
  char subtitle[kSubtitleBytes];
  SceneAnimationList mouth;
  SceneAnimationList face;
  uint32_t delay;
  uint32_t textDuration;
};

// The folder of a visit's speech: its story chunk's id less 1.
int32_t SpeechFolder(int32_t visit) {
  switch (visit) {
    case 0:
    case 1:
      return stCampaignState.cMission + 4 * stCampaignState.cSeries;
    case 4:
      return 1;
    case 5:
      return 2;
    default:
      return 0;
  }
}

// Starts the record's speech: 0 with the duration set, or -1 with SDL's error text.
int StartSpeech(RoomContext* c, const Record& r, int32_t section, uint32_t* duration) {
  SdlClearNrvPcm();
  ForgetMarks(c);
  int32_t variant = 0;
  // The codes are looked for in the chunk's text rather than in the subtitle made from it. A line
  // with both codes goes by rank.
  if (std::strstr(r.source, "$R") != nullptr) {
    variant = Player().nRank;
  } else if (std::strstr(r.source, "$A") != nullptr) {
    variant = nCurrentConversationMedalIndex;
  }
  const int32_t folder = SpeechFolder(c->visitKind);
  char wanted[96];
  // Data set 1, folder 2, section 0, record 7 and variant 0 give AIFF/camp.1/02/02000700.AIF.
  std::snprintf(wanted, sizeof wanted, "AIFF/camp.%d/%02d/%02d%02d%02d%02d.AIF", stCampaignState.nDataSet, folder,
                folder, section, r.index, variant);
  char path[kSdlPathSize];
  if (!SdlResolvePath(wanted, path, sizeof path)) return SDL_SetError("Cannot resolve NRV speech %s", wanted);
  // Lines without a recording are shown for their text's time.
  if (!SdlFileReadable(path)) return 0;
  NrvBuffer samples{};
  int rate = 0;
  if (NrvReadSpeech(path, &samples, &rate) != 0) return -1;
  NrvMouthMark* marks = nullptr;
  size_t count = 0;
  if (NrvReadSpeechMarks(path, rate, &marks, &count) != 0) {
    SDL_free(samples.pBytes);
    return -1;
  }
  // Without marks the owned flag stays 0, and PlayRecord falls back to the record's mouth text.
  if (count == 0) {
    SDL_free(marks);
  } else {
    c->speechMarks = marks;
    c->speechMarkCount = count;
    c->speechMarksOwned = 1;
  }
  // Counts two bytes a sample: 44100 bytes at a rate of 22050 last 1000 ms.
  const uint64_t speech = uint64_t{samples.nSize} * 1000 / (static_cast<uint64_t>(rate) * 2);
  // With a sound device the speech alone sets the time. Without one the text's time can win, so
  // that the line can still be read: 1000 ms of speech under 2000 ms of text gives 1260 with a
  // device and 2000 without.
  if (g_nSdlNrvSoundDevice != 0) {
    if (SdlQueueNrvPcm(samples.pBytes, samples.nSize, rate, AUDIO_S16MSB, 0.5f) != 0) {
      SDL_free(samples.pBytes);
      return -1;
    }
    *duration = static_cast<uint32_t>(speech + 260);
  } else {
    *duration = static_cast<uint32_t>(std::max<uint64_t>(speech + 250, r.textDuration));
  }
  SDL_free(samples.pBytes);
  return 0;
}

// The marks have to be in rising order of time, because the scan stops at the first one still to
// come. Before the first mark the mouth passed in stays.
int32_t MarkedMouth(const RoomContext* c, int64_t ticks, int32_t mouth) {
  for (size_t i = 0; i < c->speechMarkCount && static_cast<int64_t>(c->speechMarks[i].nTime) <= ticks; ++i) {
    mouth = c->speechMarks[i].nShape;
  }
  return mouth;
}

int Draw(RoomContext* c, const Record& r, int32_t speaker, int32_t portrait, int32_t mouth, int32_t face,
         uint32_t elapsed, bool subtitle) {
  if (SDL_SetRenderTarget(c->renderer, c->room) != 0 || SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255) != 0 ||
      SDL_RenderClear(c->renderer) != 0) {
    return -1;
  }
  // NrvDrawScene returns nothing, so its failure is read from the context. The subtitle follows
  // last to lie over the picture.
  NrvDrawScene(c, r.shot, speaker, portrait, mouth, face, elapsed);
  if (c->error != 0) return -1;
  if (subtitle && nrvOptions.Text && SdlDrawNrvRoomSubtitle(c->renderer, &c->textFont, r.subtitle) != 0) return -1;
  return 0;
}

enum class Outcome { kNext, kLeave };

// Plays one record: kNext when it ended, kLeave with *result set.
Outcome PlayRecord(RoomContext* c, Record& r, int32_t section, int32_t speaker, int32_t portrait, int* result,
                   uint32_t* shown) {
  // The time is kept in the caller's variable, because Play needs it afterwards to number the
  // dismissal's steps.
  uint32_t& elapsed = *shown;
  elapsed = 0;
  uint32_t parallaxClock = 0;
  int32_t parallaxSteps = 0;
  bool started = false;
  uint32_t duration = r.textDuration;
  int32_t mouth = -1;
  const Timeline mouthText = Lay(r.mouth, false);
  const Timeline faceText = Lay(r.face, true);
  const bool parallaxShot = c->visitKind == 4 && r.shot >= 12 && r.shot <= 15;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    const uint32_t now = SDL_GetTicks();
    // A stall adds at most 250 ms, so the record does not jump ahead after one. The unsigned
    // difference stays right when the tick counter wraps.
    const uint32_t step = std::min(now - last, kLongestFrame);
    last = now;
    // Without focus the record's clock stands still, though quit and cancel are still obeyed
    // below.
    if (c->focus) {
      elapsed += step;
      if (c->parallax.scene || parallaxShot) parallaxClock += step;
    }
    RoomInput input{};
    NrvPollCarrier(c, &input);
    if (input.quit) {
      *result = kNrvScreenQuit;
      return Outcome::kLeave;
    }
    if (input.cancel) {
      *result = c->visitKind <= 1 ? kNrvScreenFinished : kNrvScreenSkipped;
      return Outcome::kLeave;
    }
    const bool pressed = input.confirm || input.click;
    if (c->focus) {
      // Runs once per record, as soon as the delay is over. The duration it sets counts from the
      // end of the delay, not from the record's start.
      if (!started && elapsed >= r.delay) {
        if (StartSpeech(c, r, section, &duration) != 0) {
          *result = kNrvScreenFailed;
          return Outcome::kLeave;
        }
        // Gives the map time to open fully even under a short line: 1767 ms are just over its 53
        // thirtieths of a second.
        if (r.shot == 3) duration = std::max<uint32_t>(duration, 1767);
        // At 1834 ms the pinning reaches step 10, its resting frame.
        if (r.shot == 7) duration = std::max<uint32_t>(duration, 1834);
        started = true;
        if (pressed) return Outcome::kNext;
      } else if (pressed) {
        // A press counts during the delay too, so a record can end before its speech has started.
        return Outcome::kNext;
      } else if (started && elapsed >= r.delay + duration && !SdlNrvPcmPlaying() && c->heldKey == 0 &&
                 c->heldButton == 0) {
        return Outcome::kNext;
      }
    }
    const bool device = g_nSdlNrvSoundDevice != 0;
    if (c->speechMarksOwned) {
      // With a device the mouth follows the playback position rather than the frame clock, so it
      // stays with the sound. Otherwise sixtieths of a second are counted after the delay: 2000 ms
      // give 120.
      const int64_t ticks = device ? SdlNrvPcmTicks() : (static_cast<int64_t>(elapsed) - r.delay) * 60 / 1000;
      mouth = MarkedMouth(c, ticks, mouth);
      if (device && !SdlNrvPcmPlaying()) mouth = -1;
    } else {
      mouth = FrameAt(mouthText, (static_cast<int64_t>(elapsed) - r.delay) / 50);
    }
    const int32_t shownMouth = r.talk ? mouth : -1;
    // The face runs from the record's start and does not wait for the delay as the speech does.
    const int32_t face = FrameAt(faceText, static_cast<int64_t>(elapsed) * 30 / 1000);
    // Fifteen steps a second, caught up in a loop so that the speed does not depend on the frame
    // rate.
    while (parallaxSteps < static_cast<int32_t>(uint64_t{parallaxClock} * 15 / 1000)) {
      NrvStepParallax(&c->parallax);
      ++parallaxSteps;
    }
    if (Draw(c, r, speaker, portrait, shownMouth, face, elapsed, elapsed >= r.delay) != 0 ||
        NrvPresentRoom(c, 255) != 0) {
      *result = kNrvScreenFailed;
      return Outcome::kLeave;
    }
    SDL_Delay(kFrameWait);
  }
}

NrvSceneCheck CheckOf(const RoomContext* c) {
  NrvSceneCheck check{};
  check.visit = c->visitKind;
  check.dataSet = nCampaignDataSet;
  check.series = stCampaignState.cSeries;
  check.mission = stCampaignState.cMission;
  check.medal = nCurrentConversationMedalIndex;
  check.rank = Player().nRank;
  // The names fill their 14 bytes without a terminator when that long.
  static char callSign[kPilotNameSize + 1];
  static char name[kPilotNameSize + 1];
  std::memcpy(callSign, Player().szCallSign, kPilotNameSize);
  std::memcpy(name, Player().szName, kPilotNameSize);
  callSign[kPilotNameSize] = '\0';
  name[kPilotNameSize] = '\0';
  // The returned check points into the static buffers above, so it stays usable after the return,
  // but the next call overwrites the names.
  check.callSign = callSign;
  check.name = name;
  return check;
}

int Play(RoomContext* c, const NrvSceneSection& s, int32_t section) {
  int32_t index = 0;
  int32_t steps = 0;
  int32_t previousShot = 0;
  int32_t speaker = 0;
  int32_t portrait = -1;
  bool first = true;
  const int32_t limit = 4 * static_cast<int32_t>(s.recordCount);
  for (;;) {
    const int32_t chosen = NrvChooseSceneRecord(&s, index, &steps, NrvEvaluateSceneTests);
    if (chosen == kNrvSceneEnd) return kNrvScreenFinished;
    if (chosen == kNrvSceneLoop) return kNrvScreenFailed;
    // The chooser advances the same counter, and each chosen record adds one more here. With 10
    // records the section fails past 40 steps, so records that send back to each other cannot run
    // forever.
    if (++steps > limit) return SDL_SetError("NRV carrier scene branch loop");
    const uint8_t* bytes = s.story + s.records + kNrvSceneRecordBytes * static_cast<uint32_t>(chosen);
    Record r{};
    r.index = chosen;
    r.shot = NrvSceneShot(bytes[0], previousShot);
    previousShot = NrvShotLeftBehind(r.shot);
    // A speaker of -1 keeps the last one. For the portrait below it is -2 that keeps, while -1 is
    // stored as a value.
    if (static_cast<int8_t>(bytes[1]) != -1) speaker = static_cast<int8_t>(bytes[1]);
    const int8_t kind = static_cast<int8_t>(bytes[2]);
    if (kind != -2) portrait = kind;
    // A negative kind leaves the parallax as it was; of the others, 2, 3 and 8 turn it on and the
    // rest turn it off.
    if (kind >= 0) c->parallax.scene = kind == 2 || kind == 3 || kind == 8 ? 1 : 0;
    ParseMouthAnimation(SectionString(s, Le16(bytes + 9)), &r.mouth);
    ParseFaceAnimation(SectionString(s, Le16(bytes + 11)), &r.face);
    r.source = SectionString(s, Le16(bytes + 7));
    // Text beyond 255 characters is cut.
    SDL_strlcpy(r.subtitle, AddPCName(r.source), sizeof r.subtitle);
    index = chosen + 1;
    // A record without text is not shown, yet its shot, speaker, portrait and parallax changes
    // already hold for the next one. The index has to be moved on before this skip.
    if (r.subtitle[0] == '\0') continue;
    const size_t length = std::strlen(r.subtitle);
    // Up to 20 characters get 2000 ms, and each further one adds 50: 40 characters get 3000 ms.
    r.textDuration = length < 20 ? 2000 : static_cast<uint32_t>(50 * length + 1000);
    r.delay = r.shot == 3 ? kMapDelay : 0;
    // In shots 20 to 30 the mouth moves only when the head shown is the speaker's: speaker 4 talks
    // in shot 24 and is merely heard in shot 25.
    r.talk = r.shot < 20 || r.shot > 30 || r.shot == speaker + 20 ? 1 : 0;
    if (first) {
      first = false;
      // Drawn once before the fade so that the room already holds the first shown picture.
      if (Draw(c, r, speaker, portrait, -1, -1, 0, true) != 0) return kNrvScreenFailed;
      if (const int faded = NrvFadeRoom(c, 1); faded != kNrvScreenFinished) return faded;
    }
    int result = kNrvScreenFinished;
    uint32_t elapsed = 0;
    const Outcome outcome = PlayRecord(c, r, section, speaker, portrait, &result, &elapsed);
    // Silences a speech that a press cut short before the next record begins.
    SdlClearNrvPcm();
    if (outcome == Outcome::kLeave) return result;
    if (r.shot == kDismissalShot) {
      // The dismissal takes over the record's clock in thirtieths of a second: 4000 ms give step
      // 120.
      const int dismissed = NrvPlayDismissal(c, static_cast<int32_t>(uint64_t{elapsed} * 30 / 1000));
      // Skipping the dismissal ends the whole section as finished; only one that ran to its end
      // goes on to the next record.
      if (dismissed == kNrvScreenSkipped) return kNrvScreenFinished;
      if (dismissed != kNrvScreenFinished) return dismissed;
      // A following record that keeps the shot then shows the podium, not the dismissal's picture
      // again.
      previousShot = 1;
    }
  }
}

}  // namespace

int NrvPlayRoomScene(RoomContext* c, int32_t section) {
  const NrvSceneCheck check = CheckOf(c);
  NrvSceneSection s{};
  // Has to come before anything reads a record, since the playing code does not check offsets
  // again.
  if (NrvCheckSceneSection(c->story, c->storySize, section, &check, &s) != 0) return kNrvScreenFailed;
  NrvInitParallax(&c->parallax, 150, 16);
  c->parallax.scene = 0;
  if (const int faded = NrvFadeRoom(c, 0); faded != kNrvScreenFinished) return faded;
  SDL_SetCursor(SDL_GetDefaultCursor());
  // Input held from before the scene must not keep its first record from ending.
  c->heldKey = 0;
  c->heldButton = 0;
  c->focus = NrvCarrierWindowFocused(c->window);
  SdlPauseNrvSound(c->focus ? 0 : 1);
  if (c->visitKind == 0 && section == 0) SdlPlayNrvMusic("BRIEFIN0.MooV", 50);
  int result = Play(c, s, section);
  SdlClearNrvPcm();
  // Reached however the section ended, so the marks do not outlive the scene.
  ForgetMarks(c);
  SDL_SetRenderTarget(c->renderer, nullptr);
  // Quit and failure leave without the closing fade. If the fade itself is broken off, its result
  // replaces the scene's.
  if (result == kNrvScreenFinished || result == kNrvScreenSkipped) {
    if (const int faded = NrvFadeRoom(c, 0); faded != kNrvScreenFinished) result = faded;
  }
  return result;
}

int NrvPlayDismissal(RoomContext* c, int32_t startTick) {
  constexpr int32_t kSet = 5;
  int32_t officer = 0;
  int32_t figure = 0;
  // Phase 0 brings the officer to frame 2 and the figure to frame 5; phase 1 then lets the two
  // walkers go.
  int32_t phase = 0;
  int32_t walkers[2] = {0, 0};
  bool walking[2] = {false, false};
  static constexpr int32_t kWalkerEnds[2] = {10, 9};
  int32_t k = startTick;  // the last step run
  uint64_t focused = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    const uint32_t now = SDL_GetTicks();
    if (c->focus) focused += std::min(now - last, kLongestFrame);
    last = now;
    RoomInput input{};
    NrvPollCarrier(c, &input);
    if (input.quit) return kNrvScreenQuit;
    // Cancel is obeyed even without focus, while confirm and click need it.
    if (input.cancel || (c->focus && (input.confirm || input.click))) return kNrvScreenSkipped;
    const int64_t due = startTick + static_cast<int64_t>(focused * 30 / 1000);
    // Runs each step that has fallen due, so a slow frame delays the picture but loses no step.
    while (k < due) {
      ++k;
      if (phase == 0) {
        // Counted from step 0, the officer is done at step 4 and the figure at step 15, so the
        // walkers can first move at step 16.
        if (k % 2 == 0 && officer < 2) ++officer;
        if (k % 3 == 0 && figure < 5) ++figure;
        if (officer == 2 && figure == 5) phase = 1;
        continue;
      }
      for (int w = 0; w < 2; ++w) {
        // Each walker waits for its own draw of 0, so the two usually set off at different steps,
        // and it moves in the very step it starts.
        if (!walking[w] && RandomBelowOrEqual(4) == 0) walking[w] = true;
        if (walking[w] && walkers[w] < kWalkerEnds[w]) ++walkers[w];
      }
    }
    if (SDL_SetRenderTarget(c->renderer, c->room) != 0 || SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(c->renderer) != 0) {
      return kNrvScreenFailed;
    }
    NrvDrawRoomArt(c, kSet, "BRFG", 29, 0, 0, 0);
    if (phase == 0) {
      NrvDrawRoomArt(c, kSet, "BRFG", 32, figure, 10, 85);
      NrvDrawRoomArt(c, kSet, "BRFG", 31, officer + 11, 240, 0);
    } else {
      NrvDrawRoomArt(c, kSet, "BRFG", 31, officer + 11, 240, 0);
      NrvDrawRoomArt(c, kSet, "BRFG", 33, walkers[1], 5, 0);
      NrvDrawRoomArt(c, kSet, "BRFG", 30, walkers[0], 85, 5);
    }
    if (c->error != 0 || NrvPresentRoom(c, 255) != 0) return kNrvScreenFailed;
    // Tested after presenting, so the walkers' last frames are seen before the dismissal ends.
    if (walkers[0] == kWalkerEnds[0] && walkers[1] == kWalkerEnds[1]) return kNrvScreenFinished;
    SDL_Delay(kFrameWait);
  }
}
