// The game's music requests: the dispatcher to the FM Towns CD player, the TarvexFx driver or the
// uq streamer, and the tables that turn a request into a stream file and a trigger.
#include "game/music/music_scripts.h"

#include "game/campaign/game_entry.h"
#include "port/audio/audio_devices.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"

// Routes numbered music requests to whichever back-end the game data calls for. spacetrack drops
// them while music is off, and ProcessMusicScriptCommand records the request and passes it to the
// Towns player, the DOS driver or the streamer. For the streamer a request first selects one of
// three files, then becomes an intensity or a trigger within it. nCurrentMusicTrack and
// nMusicStreamSet remember what was last asked and which file is open, which avoids needless
// restarts and reopening.
int32_t nSfxVolumeSetting = kVolumeSettingMax;
int32_t nMusicVolumeSetting = kVolumeSettingMax;
// Setting 20 reads entry 10, a gain of 64000, and setting 6 reads entry 3, 55000.
const int32_t anVolumeLevels[kVolumeLevelCount] = {0,     40000, 50000, 55000, 60000, 61000,
                                                   61500, 62000, 63000, 63500, 64000};
int32_t nCurrentMusicTrack = -1;
int16_t nMusicTrackComplete = 1;
int16_t nFuneralSequenceActive = 0;
int32_t nMusicStreamSet = -1;
int32_t nInFlightMusicActive = 0;
int32_t nCombatMusicActive = 0;
int32_t nInitialFlightMusicPending = 0;
int32_t nInFlightMusicSlotA = -1;
int32_t nInFlightMusicSlotB = -1;
uint8_t bStreamerAudioRunning = 0;
int16_t nPassingShipSoundObject = -1;
int16_t nPassingShipSoundCountdown = 0;
int32_t nPassingShipAudioCooldown = 0;
char szStreamerPathBuffer[kStreamerPathBytes] = {};

namespace {

constexpr int32_t kNoRequest = -1;
constexpr int32_t kMissionStreamSet = 2;
constexpr int32_t kLastRequest = 40;
// Indexed by the set number from SelectFlightMusicTrack, so the order must match its return
// values.
constexpr const char* kStreamFiles[3] = {"preflite.str", "posflite.str", "mission.str"};

bool MusicOn() { return nMusicPlaybackMode != 0 && nMusicPlaybackMode != 3; }

// Requests that are not restarted while they play.
bool IsKeptRequest(int32_t request) {
  return request == 25 || request == 38 || request == 39 || request == 40;
}

// Requests 0..5 and 12..18 are intensities of "mission.str", the others its triggers.
bool IsMissionIntensity(int32_t request) {
  return (request >= 0 && request <= 5) || (request >= 12 && request <= 18);
}

void SendToStreamer(int32_t request, int32_t type) {
  const int32_t set = SelectFlightMusicTrack(request);
  if (set < 0) {
    // Mended: the set number stayed when the stream closed, so the music of that set never
    // opened again.
    Streamer_close();
    nMusicStreamSet = -1;
  } else if (set != nMusicStreamSet) {
    // Done before the file opens, so that a trigger meant for another file does not carry over
    // into the mission stream.
    if (set == kMissionStreamSet) ClearStreamerTrigger();
    Streamer_open(kStreamFiles[set]);
    nMusicStreamSet = set;
  }
  if (set < 0) return;
  if (set == kMissionStreamSet) {
    // The mission file takes the request number itself, without the tag table, and ignores the
    // command type: request 3 sets intensity 3, request 9 fires trigger 9.
    if (IsMissionIntensity(request)) {
      SetStreamerIntensity(request);
    } else {
      Streamer_trigger(request);
    }
    return;
  }
  const int32_t tag = MapMusicTrackToStreamerCommand(request);
  // Start and switch let a playing stream reach the trigger in its own time; break and interrupt
  // force it. Requests 23 and 28 have a file but no tag, so they arrive here as -1.
  if (type == kMusicQueueStart || type == kMusicQueueSwitch) {
    Streamer_trigger(tag);
  } else if (type == kMusicQueueBreak || type == kMusicQueueInterrupt) {
    ForceStreamerTrigger(tag);
  }
}

}  // namespace

// The values repeat the initializers above and must be kept in step with them. The two volume
// settings are left alone.
void ResetMusicScripts() {
  nCurrentMusicTrack = -1;
  nMusicTrackComplete = 1;
  nFuneralSequenceActive = 0;
  nMusicStreamSet = -1;
  nInFlightMusicActive = 0;
  nCombatMusicActive = 0;
  nInitialFlightMusicPending = 0;
  nInFlightMusicSlotA = -1;
  nInFlightMusicSlotB = -1;
  bStreamerAudioRunning = 0;
  nPassingShipSoundObject = -1;
  nPassingShipSoundCountdown = 0;
  nPassingShipAudioCooldown = 0;
  szStreamerPathBuffer[0] = '\0';
}

// Within 0 to 40 only request 19 falls through to -1, which makes SendToStreamer close the stream.
int32_t SelectFlightMusicTrack(int32_t request) {
  if ((request >= 0 && request <= 18) || request == 27 || request == 31 || request == 32) return 2;
  if ((request >= 20 && request <= 26) || request == 30 || request == 35) return 0;
  if (request == 28 || request == 29 || request == 33 || request == 34 ||
      (request >= 36 && request <= kLastRequest)) {
    return 1;
  }
  return -1;
}

// Tags are shared between files, so a tag means something only together with its set: requests 30
// and 29 both give 0, the first for set 0 and the second for set 1.
int32_t MapMusicTrackToStreamerCommand(int32_t request) {
  switch (request) {
    case 29: case 30: return 0;
    case 17: case 20: case 34: return 1;
    case 18: case 33: case 35: return 2;
    case 16: case 22: case 36: return 3;
    case 15: case 21: case 37: return 4;
    case 0: case 24: case 38: return 5;
    case 5: case 25: case 40: return 6;
    case 1: case 2: case 26: case 39: return 7;
    case 3: return 8;
    case 4: return 9;
    case 12: return 10;
    case 14: return 11;
    case 13: return 12;
    case 7: return 13;
    case 9: return 14;
    case 6: return 15;
    case 8: return 16;
    case 10: return 17;
    case 11: return 18;
    case 31: return 19;
    case 32: return 20;
    default: return -1;
  }
}

int ProcessMusicScriptCommand(int32_t request, int32_t type) {
  // Tested before the stop command, so a stop sent with request -1 stops nothing; any other
  // request number will do for a stop.
  if (request == kNoRequest) return 0;
  if (type == kMusicQueueStop) {
    StopMusic(0);
    return 1;
  }
  if (SdlUsingTownsData()) {
    nCurrentMusicTrack = request;
    SdlTownsMusicCommand(request, type);
    return 1;
  }
  // Comes after the Towns branch, which therefore passes on even a repeated request 25, 38, 39 or
  // 40.
  if (IsKeptRequest(request) && request == nCurrentMusicTrack) return 1;
  nCurrentMusicTrack = request;
  if (SdlUsingTarvexFxMusic()) {
    SdlTarvexFxMusicCommand(request, type);
    return 1;
  }
  SendToStreamer(request, type);
  return 1;
}

int spacetrack(int32_t command, int32_t kind, int32_t) {
  if (MusicOn()) ProcessMusicScriptCommand(command, kind);
  return 1;
}

// Forgetting the request lets a kept one start again. nMusicStreamSet stays, so the next request
// of the same set does not reopen the file.
void StopMusic(int32_t) {
  nCurrentMusicTrack = -1;
  Streamer_stop();
  SdlStopTarvexFxMusic();
}

void StopMusicUnlessSuppressed() {
  if (MusicOn()) StopMusic(0);
}

// With music off the answer is 0 even when nMusicTrackComplete is 1.
int GetMusicMode() { return MusicOn() && nMusicTrackComplete != 0 ? 1 : 0; }

void SetMusBreakpt(int32_t, int32_t) { SdlTarvexFxMusicBreakpoint(); }

void SceneLeaveHook() {}
int PreloadMusicTrackHook(int32_t) { return 0; }
void* ReleaseMusicTrackHook(int32_t) { return nullptr; }
