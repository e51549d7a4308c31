// The DOS startup intro, following the sequence markers of its music when the music plays and
// its fixed frame counts otherwise; any key or click ends it.
#include "game/scenes/startup_intro.h"

#include <algorithm>
#include <initializer_list>

#include "game/campaign/game_entry.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_director.h"
#include "port/audio/audio_devices.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/graphics/video.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

// clang-format off
const SdlDosIntroActor g_aSdlDosIntroActors[kDosIntroActorCount] = {
    {58, 94, -1, 1, "abcdefghijkaakkkkaaaalllllllmmll"},
    {186, 94, 0, 1, "aaaaaaaabcddeeddccffgghhgghhiiih"},
    {278, 94, 1, 1, "aaaaaaaaaabbccbbaaccccccccccaccc"},
    {58, 102, -3, 2, "aaaabbbcccddeeddccffggaaggffcaaa"},
    {186, 102, 0, 2, "aabbbaacccddddddccddeeeeeeddccca"},
    {278, 102, 3, 2, "aaaaaabbbaaabbaaaabbbbaabbbbaccc"},
    {58, 110, -5, 3, "aabbcdbbbeaaaaaaeeaaaaaaaaaabaaa"},
    {186, 110, 0, 3, "abbbaacccdeeaaeeddaaaaaaaaaadacc"},
    {278, 110, 5, 3, "aaaaaaaaabbbccbbbbccddddddccaaaa"},
    {158, 74, 0, 4, "abccdefgghiijjiihhkkllmmllkkhnnn"}};
// clang-format on
const char g_szSdlDosIntroConductorFrames[] = "opoqopoqopoqopoqqrstrq";
// Set back to 0 before the edition checks, so an intro that is skipped leaves 0 here; ShowFrame
// adds one for each picture it shows.
int32_t g_nSdlDosIntroFrames = 0;

namespace {

constexpr int16_t kIntroFile = 9;
constexpr int16_t kPlanetSection = 3;
constexpr int16_t kStageSection = 6;
constexpr int16_t kFirstPerformerSection = 7;
constexpr int16_t kFireworkSection = 17;
constexpr int32_t kPictureWidth = 320;
constexpr int32_t kPictureHeight = 128;
constexpr int16_t kPictureScreenTop = 24;
constexpr int16_t kPictureScreenBottom = 151;
// Letter "q". The conductor needs his own value because his tuning letters end in "n", frame 13.
constexpr int32_t kConductorHeldFrame = 16;
// Steps 0 to 19 run freely; step 20, letter "r" or frame 17, is kept apart until the music reaches
// marker 2.
constexpr int32_t kCueSteps = 20;
constexpr int32_t kLastCueStep = 20;
constexpr int32_t kSweepEnd = 120;
constexpr int32_t kLogoStartRow = 59;
constexpr int32_t kFinaleFrames = 8;
constexpr int32_t kUnsynchronisedLaunches = 10;
constexpr int16_t kFireworkSteps = 8;
constexpr int16_t kMusicModeOff = 0;
constexpr int16_t kMusicModeSilent = 3;

// The pictures of the intro: the stage and the performers in the array the painters take.
struct IntroShapes {
  // Entry 0 is the stage and entry 1 + a is performer a of the actor table. The stage shape also
  // carries the logo: its frames 1, 2 and 3 are the left, middle and right pieces.
  RLEShape* apStageAndPerformers[kDosIntroShapeCount] = {};
  RLEShape* pFireworks = nullptr;
  RLEShape* pPlanet = nullptr;
  RLEShape* Stage() const { return apStageAndPerformers[0]; }
};

// "a" gives 0 and "q" gives 16. There is no range check, so the frame tables may hold lower-case
// letters only.
int32_t LetterFrame(char letter) { return letter - 'a'; }

// A picture that did not load, or a negative frame, is left out and the rest of the frame is still
// drawn.
void Draw(Viewport* picture, RLEShape* shape, int32_t frame, int32_t x, int32_t y) {
  if (shape != nullptr && frame >= 0) DrawSpriteDefault(picture, x, y, shape, frame);
}

// The scale is in 256ths: 256 is full size and 128 half size.
void DrawScaled(Viewport* picture, RLEShape* shape, int32_t frame, int32_t x, int32_t y,
                int32_t scale) {
  if (shape != nullptr) DrawSpriteScaled(picture, x, y, shape, frame, 0, scale, kFlipNone);
}

// Clears the picture and puts the stage on it.
void StartFrame(Viewport* picture, RLEShape* stage) {
  ClearViewport(picture, cBlackColour);
  Draw(picture, stage, 0, 0, 0);
}

// Shows the picture in screen rows 24-151: 1 when no key or click waits.
int ShowFrame(Viewport* picture) {
  // A copy of the screen view is narrowed, so stScreenView keeps its own rows. Rows 24 to 151 are
  // exactly the picture's 128 rows; the bands above and below stay as the clear at the start of
  // the intro left them.
  Viewport rows = stScreenView;
  rows.top = kPictureScreenTop;
  rows.bottom = kPictureScreenBottom;
  CopyViewportContents(picture, &rows);
  DIBslam();
  DIBslamReal();
  ++g_nSdlDosIntroFrames;
  // A closed main window counts like a key, so each phase stops on it without a test of its own.
  return CheckEscaped() == 0 && bMainWindowAlive != 0 ? 1 : 0;
}

// State handed from phase to phase. The picture is borrowed from SdlPlayDosStartupIntro, which
// frees it. Once bSynchronised has dropped to false after the tuning began, it stays false and the
// fixed counts take over; bKey is never cleared, and once it is set no further phase starts.
struct Intro {
  Viewport* pPicture;
  IntroShapes stShapes;
  bool bSynchronised;
  bool bKey;
};

// Below 0 there is no position to follow. At 0 the tuning goes on, 1 starts the cue, 2 releases
// the conductor's last step and the sweep, 3 the fireworks, and above 4 no more fireworks are
// launched.
int32_t Position() { return SdlGetTarvexFxMusicSequencePosition(); }

// The orchestra's frame of step s; false once a key came.
bool Orchestra(Intro* intro, int32_t step) {
  if (!SdlDrawDosIntroOrchestra(intro->pPicture, intro->stShapes.apStageAndPerformers,
                                intro->stShapes.pPlanet, step)) {
    intro->bKey = true;
  }
  return !intro->bKey;
}

// Waits for the music's marker: false on a key or click; a lost position ends the waiting.
bool WaitForMarker(Intro* intro, int32_t marker) {
  // True means "carry on", not "marker reached": it is also the answer without music and after the
  // position was lost. A caller that needs the marker itself has to look at bSynchronised again,
  // as Cue does.
  if (!intro->bSynchronised) return true;
  for (;;) {
    const int32_t position = Position();
    if (position < 0) {
      intro->bSynchronised = false;
      return true;
    }
    if (position >= marker) return true;
    if (CheckEscaped() || bMainWindowAlive == 0) {
      intro->bKey = true;
      return false;
    }
    // Gives up the processor between two looks at the position, as no frame is drawn while
    // waiting.
    SdlSleep(1);
  }
}

// The tuning up to the cue, synchronised with the music while its position allows.
void Tuning(Intro* intro, bool music) {
  int32_t p = -1;
  if (music) {
    nCurrentMusicTrack = kDosIntroMusicTrack;
    SdlTarvexFxMusicCommand(kDosIntroMusicTrack, 0);
    SdlServiceTarvexFxMusic();
    p = Position();
  }
  if (!Orchestra(intro, 0)) return;
  // Decided from the position read right after the music was started; a negative one sends the
  // tuning straight to the fixed sequence.
  intro->bSynchronised = music && p >= 0;
  if (intro->bSynchronised) {
    int32_t s = 0;
    bool up = true;
    int32_t low = 0;
    // Runs the tuning up and down for as long as the position is 0. From step 31 it falls to a
    // random low point of at least 9 and climbs again. The pass that turns round does not change
    // s, so the steps at both turning points are shown twice, just as in the fixed sequence.
    for (p = Position(); p == 0; p = Position()) {
      if (!Orchestra(intro, s)) return;
      if (up) {
        if (s == kDosIntroTuningSteps - 1) {
          low = 9 + RandomInRange(0, 13);
          up = false;
        } else {
          ++s;
        }
      } else if (s == low) {
        up = true;
      } else {
        --s;
      }
    }
    // The loop ends with 1 or more when the cue is due. A negative position means the music was
    // lost, and the fixed sequence then plays from its beginning.
    if (p >= 1) return;
    intro->bSynchronised = false;
  }
  for (int32_t i = 0; SdlDosIntroFixedTuningStep(i) >= 0; ++i) {
    if (!Orchestra(intro, SdlDosIntroFixedTuningStep(i))) return;
  }
}

// Plays steps 0 to 19 at once, then holds the last picture until marker 2. Without synchronisation
// there is nothing to wait for and step 20 is not shown.
void Cue(Intro* intro) {
  const IntroShapes& shapes = intro->stShapes;
  for (int32_t step = 0; step < kCueSteps; ++step) {
    if (!SdlDrawDosIntroConductorCue(intro->pPicture, shapes.apStageAndPerformers, shapes.pPlanet, step)) {
      intro->bKey = true;
      return;
    }
  }
  if (!intro->bSynchronised) return;
  if (!WaitForMarker(intro, 2)) return;
  // The wait may have ended because the position was lost, so the flag is tested again before the
  // final step is drawn.
  if (intro->bSynchronised &&
      !SdlDrawDosIntroConductorCue(intro->pPicture, shapes.apStageAndPerformers, shapes.pPlanet,
                                   kLastCueStep)) {
    intro->bKey = true;
  }
}

// Each performer moves along his own dx and dy and grows with dy, so the rows nearer the viewer
// leave faster. The table runs from the smallest dy to the largest, which lets the nearer
// performers cover the farther ones.
void Sweep(Intro* intro) {
  const IntroShapes& shapes = intro->stShapes;
  // The distance grows by about a quarter each frame: 1, 2, 3, 4, 6, 8, 11 and so on to 93 and
  // 117, 17 frames in all. The "+ 1" keeps j moving while j / 4 is still 0.
  for (int32_t j = 1; j < kSweepEnd; j = j + j / 4 + 1) {
    StartFrame(intro->pPicture, shapes.Stage());
    Draw(intro->pPicture, shapes.pPlanet, 0, 160, 24);
    for (int a = 0; a < kDosIntroActorCount; ++a) {
      const SdlDosIntroActor& actor = g_aSdlDosIntroActors[a];
      // For the conductor, with dy 4, the first frame has scale 272 and the last, at j = 117, has
      // 2128, more than eight times full size.
      const int32_t scale = 256 + 4 * j * actor.dy;
      RLEShape* performer = shapes.apStageAndPerformers[1 + a];
      if (performer == nullptr) continue;
      DrawSpriteTransformed(intro->pPicture, actor.x + j * actor.dx, actor.y + j * actor.dy,
                            performer, SdlDosIntroHeldFrame(a), 0, scale, scale, kFlipNone, 0);
    }
    if (!ShowFrame(intro->pPicture)) {
      intro->bKey = true;
      return;
    }
  }
}

// The logo flies in from the distance; its last row, for the fireworks.
int32_t LogoApproach(Intro* intro) {
  const IntroShapes& shapes = intro->stShapes;
  int32_t row = kLogoStartRow;
  // k acts as the distance, 41 frames from 5000 down to 1000. The row rises from 59 to 19 while k
  // is above 3000, then sinks to 61. The scale m goes from 51 to 256 and the planet's row n from
  // 24 to 120. At k = 1000 the pieces stand at x 104, 162 and 223, the places
  // SdlDrawDosIntroFireworks uses, so the logo does not jump between the phases.
  for (int32_t k = 5000; k >= 1000; k -= 100) {
    row += k > 3000 ? -2 : 2;
    const int32_t m = 256000 / k;
    const int32_t n = 120000 / k;
    StartFrame(intro->pPicture, shapes.Stage());
    const auto logo = [&] {
      DrawScaled(intro->pPicture, shapes.Stage(), 1, 161 - ((57 * m) >> 8), row, m);
      DrawScaled(intro->pPicture, shapes.Stage(), 2, 162, row, m);
      DrawScaled(intro->pPicture, shapes.Stage(), 3, 162 + ((61 * m) >> 8), row, m);
    };
    // While the logo's lower edge reaches the planet's row, the planet is drawn last and covers
    // it; afterwards the logo passes in front. The change comes at k = 3400, where 25 + 9 = 34 is
    // less than 35.
    if (row + ((34 * m) >> 8) < n) {
      Draw(intro->pPicture, shapes.pPlanet, 0, 160, n);
      logo();
    } else {
      logo();
      Draw(intro->pPicture, shapes.pPlanet, 0, 160, n);
    }
    if (!ShowFrame(intro->pPicture)) {
      intro->bKey = true;
      return row;
    }
  }
  // The answer can be dropped: a key during the wait is recorded in bKey, which the caller tests.
  WaitForMarker(intro, 3);
  return row;
}

void StartFirework(SdlDosIntroFirework* record) {
  record->nStep = 0;
  record->x = static_cast<int16_t>(RandomInRange(0, kPictureWidth - 1));
  record->y = static_cast<int16_t>(RandomInRange(0, kPictureHeight - 1));
  record->nColourSet = static_cast<int16_t>(RandomInRange(0, 2));
}

// Launches into the first five records only, then lets these burn out, and last starts all 30 at
// once for the finale. The other 25 records stay free until then.
void Fireworks(Intro* intro, int32_t row) {
  SdlDosIntroFirework records[kDosIntroFireworkCount];
  for (SdlDosIntroFirework& record : records) record = {kDosIntroFireworkFree, 0, 0, 0};
  bool launching = true;
  const auto draw = [&] {
    return SdlDrawDosIntroFireworks(intro->pPicture, intro->stShapes.Stage(),
                                    intro->stShapes.pFireworks, records, row) != 0;
  };
  for (int32_t j = 0;; ++j) {
    int32_t p = 0;
    if (intro->bSynchronised) {
      p = Position();
      if (p < 0) intro->bSynchronised = false;
    }
    // With the music at 3 or below a launch depends on chance; above 3, or without music, each
    // frame tries one. If all five records are burning, the try has no effect.
    if (launching && (!intro->bSynchronised || p > 3 || RandomInRange(0, 5) == 0)) {
      for (int r = 0; r < kDosIntroLaunchRecords; ++r) {
        if (records[r].nStep != kDosIntroFireworkFree) continue;
        StartFirework(&records[r]);
        break;
      }
    }
    const bool noKey = draw();
    if (launching) {
      // Tested after the draw, so without music frames 0 to 10 may launch. Records 0 to 4 start in
      // frames 0 to 4, and records 0 to 2 again in frames 8 to 10 once their eight steps are over.
      launching = intro->bSynchronised ? Position() <= 4 : j < kUnsynchronisedLaunches;
    } else if (noKey) {
      const bool quiet = std::all_of(records, records + kDosIntroLaunchRecords,
                                     [](const SdlDosIntroFirework& r) {
                                       return r.nStep == kDosIntroFireworkFree;
                                     });
      if (quiet) {
        // Eight finale frames match the eight steps of a firework, so all 30 burn out together in
        // the last one.
        for (SdlDosIntroFirework& record : records) StartFirework(&record);
        for (int32_t f = 0; f < kFinaleFrames; ++f) {
          if (!draw()) break;
        }
        return;
      }
    }
    if (!noKey) return;
  }
}

}  // namespace

int32_t SdlDosIntroHeldFrame(int actor) {
  if (actor == kDosIntroConductor) return kConductorHeldFrame;
  if (actor < 0 || actor >= kDosIntroActorCount) return 0;
  // The last tuning letter, so the players do not jump when the cue begins: actor 0 ends in "l",
  // frame 11.
  return LetterFrame(g_aSdlDosIntroActors[actor].frames[kDosIntroTuningSteps - 1]);
}

int32_t SdlDosIntroFixedTuningStep(int32_t index) {
  if (index < 0) return -1;
  // The turning steps 31 and 12 each come up twice, at indexes 31 and 32 and at 51 and 52. Index
  // 72 ends the sequence with -1.
  if (index < 32) return index;           // 0 to 31
  if (index < 52) return 31 - (index - 32);  // 31 down to 12
  if (index < 72) return 12 + (index - 52);  // 12 up to 31
  return -1;
}

int SdlDrawDosIntroOrchestra(Viewport* picture, RLEShape* const* shapes, RLEShape* planet,
                             int32_t step) {
  StartFrame(picture, shapes[0]);
  Draw(picture, planet, 0, 160, 24);
  const int32_t s = std::clamp<int32_t>(step, 0, kDosIntroTuningSteps - 1);
  for (int a = 0; a < kDosIntroActorCount; ++a) {
    const SdlDosIntroActor& actor = g_aSdlDosIntroActors[a];
    Draw(picture, shapes[1 + a], LetterFrame(actor.frames[s]), actor.x, actor.y);
  }
  return ShowFrame(picture);
}

int SdlDrawDosIntroConductorCue(Viewport* picture, RLEShape* const* shapes, RLEShape* planet,
                                int32_t step) {
  StartFrame(picture, shapes[0]);
  Draw(picture, planet, 0, 160, 24);
  for (int a = 0; a < kDosIntroConductor; ++a) {
    const SdlDosIntroActor& actor = g_aSdlDosIntroActors[a];
    Draw(picture, shapes[1 + a], SdlDosIntroHeldFrame(a), actor.x, actor.y);
  }
  // The limit is step 20, so the string's last letter, at index 21, is not used.
  const int32_t s = std::clamp<int32_t>(step, 0, kLastCueStep);
  const SdlDosIntroActor& conductor = g_aSdlDosIntroActors[kDosIntroConductor];
  Draw(picture, shapes[1 + kDosIntroConductor], LetterFrame(g_szSdlDosIntroConductorFrames[s]),
       conductor.x, conductor.y);
  return ShowFrame(picture);
}

// Drawing also advances the records, so each call is one step of time: a firework started at step
// 0 is seen for eight calls and its record is free again after the eighth.
int SdlDrawDosIntroFireworks(Viewport* picture, RLEShape* stage, RLEShape* fireworks,
                             SdlDosIntroFirework* records, int32_t logoRow) {
  StartFrame(picture, stage);
  DrawScaled(picture, stage, 1, 104, logoRow, 256);
  DrawScaled(picture, stage, 2, 162, logoRow, 256);
  DrawScaled(picture, stage, 3, 223, logoRow, 256);
  for (int r = 0; r < kDosIntroFireworkCount; ++r) {
    SdlDosIntroFirework& record = records[r];
    if (record.nStep < 0) continue;
    // Each colour set takes eight frames in a row: set 2 at step 7 is frame 2 * 8 + 7 = 23.
    Draw(picture, fireworks, record.nColourSet * kFireworkSteps + record.nStep, record.x, record.y);
    if (++record.nStep >= kFireworkSteps) record.nStep = kDosIntroFireworkFree;
  }
  return ShowFrame(picture);
}

void SdlPlayDosStartupIntro() {
  g_nSdlDosIntroFrames = 0;
  if (SdlUsingTownsData()) return;
  // The intro goes on with DOS data or with the GL renderer; Towns data has already ruled it out.
  if (!SdlUsingDosData() && !SdlUsingGlRenderer()) return;
  Viewport picture = {};
  // The edges are inclusive, hence 319 and 127 for a picture of 320 by 128.
  picture.right = kPictureWidth - 1;
  picture.bottom = kPictureHeight - 1;
  // Without its picture the intro is skipped, as the game did when memory was short.
  if (!AllocateViewport(&picture, cBlackColour, 0)) {
    free_viewport(&picture);
    return;
  }
  Intro intro = {&picture, {}, false, false};
  IntroShapes& shapes = intro.stShapes;
  shapes.apStageAndPerformers[0] = LoadSceneShape(kIntroFile, kStageSection);
  for (int a = 0; a < kDosIntroActorCount; ++a) {
    shapes.apStageAndPerformers[1 + a] = LoadSceneShape(kIntroFile, kFirstPerformerSection + a);
  }
  shapes.pFireworks = LoadSceneShape(kIntroFile, kFireworkSection);
  shapes.pPlanet = LoadSceneShape(kIntroFile, kPlanetSection);
  ClearViewport(&stScreenView, cBlackColour);
  // Keys and clicks from before the intro are dropped, or the first ShowFrame would end it at
  // once.
  ClearInputKeyStatePreservingModifiers();
  FlushInputEvents();
  // Saved because Tuning overwrites the current track; it is put back below when music was used.
  const int32_t previousTrack = nCurrentMusicTrack;
  const bool music = nMusicPlaybackMode != kMusicModeOff && nMusicPlaybackMode != kMusicModeSilent;

  // The phases return normally on a key as well, so the clean-up below runs however the intro
  // ends.
  Tuning(&intro, music);
  if (!intro.bKey) Cue(&intro);
  if (!intro.bKey) Sweep(&intro);
  int32_t row = kLogoStartRow;
  if (!intro.bKey) row = LogoApproach(&intro);
  if (!intro.bKey) Fireworks(&intro, row);

  if (music) {
    nCurrentMusicTrack = previousTrack;
    SdlStopTarvexFxMusic();
  }
  ClearViewport(&stScreenView, cBlackColour);
  DIBslam();
  DIBslamReal();
  free_viewport(&picture);
  for (RLEShape*& shape : shapes.apStageAndPerformers) FreeSceneShape(&shape);
  FreeSceneShape(&shapes.pFireworks);
  FreeSceneShape(&shapes.pPlanet);
  // Drops the key or click that ended the intro, so that it does not act on the next screen too.
  ClearInputKeyStatePreservingModifiers();
  FlushInputEvents();
}
