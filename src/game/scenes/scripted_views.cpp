// Scripted views, fireworks, the star backdrop and the "Meanwhile" transition.
#include "game/scenes/scripted_views.h"

#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/vectors.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_animation.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/editions/translations.h"
#include "port/graphics/video.h"

// Runs camera scripts for the eye object and draws two effects: firework bursts and a drifting
// star field. A script is a flat list of words: parse_view_script carries out commands until it
// meets a wait, and update_scripted_view tests that wait on each call and resumes parsing once it
// is over. The script position, the followed object and the effect lists are globals, so one view
// and one star field exist at a time. Each effect must be set up before its draw function, which
// also advances it by one step. ShowMeanwhileTransition stands apart and plays a title card and a
// scene from start to finish.
int16_t nScriptedViewObject = -1;
// Null when no script runs. During a wait it stays on the wait command itself, which is how
// update_scripted_view knows what to test. The script is not copied, so its array must outlive the
// view.
const int16_t* pCurrentViewScriptPtr = nullptr;
Firework aFireworksList[kFireworkCount] = {};
RLEShape* pFireworkShape = nullptr;
ConstellationStar aConstellationStars[kConstellationStarCount] = {};
ConstellationParticle aConstellationParticles[kConstellationParticleCount] = {};
int16_t nConstellationStarCount = 0;
int16_t nConstellationParticleCount = 0;
Viewport* pConstellationViewportPtr = nullptr;
// Zero or more moves particles to the right and brings them back at the left edge; a negative
// value does the reverse. It also multiplies the speed of the first particles, so 0 leaves them
// standing still.
int16_t nConstellationDirection = 0;
// Places the eye at (-1000, 0, -4263), sets it moving forward at 15 and only then pitches it by
// 30, so the flight keeps the heading from before the pitch. After force_view 15 it sets a pitch
// target of -30 at rate 1, waits for the turn, waits a count of 400 and ends.
const int16_t asTitleViewScript[] = {0, -1000, 0, -4263, 2, 15, 1,  0,   30, 0,
                                     3, 15,    4, 30,    1, 13, 14, 400, -1};

namespace {

constexpr int16_t kEye = kEyeSlot;
constexpr int16_t kScratch = kScratchFrameSlot;
constexpr int16_t kEyeRadius = 100;
constexpr int32_t kUnit = 256;
constexpr int16_t kWaitForTurn = 13;
constexpr int16_t kWaitFrames = 14;
constexpr int32_t kTownsBurstEffect = 37;
constexpr int32_t kTownsBurstVolume = 127;
constexpr int16_t kStarFirstFrame = 32;
constexpr int32_t kMeanwhileTrack = 33;
constexpr int16_t kIntroFontFile = 9;
constexpr int16_t kIntroFontSection = 1;
constexpr int32_t kMeanwhileWait = 100;
constexpr int8_t kParticleVelocities[16] = {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1};
// Indexed by the same random number as the speeds, so a particle's look goes with its pace: 4
// gives speed 6 and frames 4-7. Bases must be multiples of 4, because DrawConstellationField finds
// the base again by masking the low two bits.
constexpr int8_t kParticleFrameBases[16] = {0,  16, 16, 0,  4,  4,  20, 20,
                                            24, 8,  8,  24, 28, 12, 12, 28};

// Guards the commands that read the followed object. Without a valid slot they do nothing, but
// their word is still consumed, so the script stays in step.
bool ViewObjectLive() { return IsObjectSlot(nScriptedViewObject); }

// The words of the running command, with its operands after it.
int16_t Word(int n) { return pCurrentViewScriptPtr[n]; }

// Must match the full length of the command, its own word included; otherwise operands would be
// read as commands.
void Advance(int words) { pCurrentViewScriptPtr += words; }

// A first start spreads particles over the full width. A re-entry places them within one step of
// the edge they come in from, for example 0-8 pixels inside for speed 8, so that they don't line
// up in a column.
void StartParticle(ConstellationParticle* particle, bool reentry) {
  const Viewport* view = pConstellationViewportPtr;
  const int32_t width = view->right - view->left;
  const int32_t height = view->bottom - view->top;
  const int32_t r = RandomInRange(0, 15);
  const int32_t speed = kParticleVelocities[r];
  if (!reentry) {
    particle->x = static_cast<int16_t>(view->left + RandomInRange(0, width));
    particle->nVelocity = static_cast<int16_t>(nConstellationDirection * speed);
  } else if (nConstellationDirection >= 0) {
    particle->x = static_cast<int16_t>(view->left + RandomInRange(0, speed));
    particle->nVelocity = static_cast<int16_t>(speed);
  } else {
    particle->x = static_cast<int16_t>(view->right - RandomInRange(0, speed));
    particle->nVelocity = static_cast<int16_t>(-speed);
  }
  particle->y = static_cast<int16_t>(view->top + RandomInRange(0, height));
  particle->nFrame = static_cast<int16_t>(kParticleFrameBases[r] + RandomInRange(0, 3));
}

}  // namespace

// The eye's velocity and axes are reset first because the opening commands build on them. Parsing
// then runs at once up to the first wait. nScriptedViewObject is left alone, so it can be set
// beforehand or by command 16.
void initialize_scripted_view(const int16_t* script) {
  bScriptedView = 1;
  zero_vector(&aShipVelocity[kEye]);
  init_ijk(kEye);
  pCurrentViewScriptPtr = script;
  parse_view_script();
  asObjectCollisionRadius[kEye] = kEyeRadius;
}

void end_scripted_view() {
  bScriptedView = 0;
  nScriptedViewObject = -1;
  pCurrentViewScriptPtr = nullptr;
}

// Loops until a wait or the end of the script, so all commands between two waits take effect in
// the same call.
void parse_view_script() {
  while (pCurrentViewScriptPtr != nullptr) {
    const int16_t command = Word(0);
    switch (command) {
      case 0:
        aShipPositionsArray[kEye] = FixedVector{Word(1) * kUnit, Word(2) * kUnit, Word(3) * kUnit};
        Advance(4);
        break;
      case 1:
        alter_yaw(Word(1), kEye);
        alter_pitch(Word(2), kEye);
        alter_roll(Word(3), kEye);
        Advance(4);
        break;
      case 2:
        // Uses the forward vector of this moment; later turns of the eye don't bend the velocity.
        ScaleFixedVector(&aShipFwdVec[kEye], Word(1) * kUnit, &aShipVelocity[kEye]);
        Advance(2);
        break;
      case 3:
        force_view(Word(1), nScriptedViewObject);
        Advance(2);
        break;
      case 4:
        nEyePitchTargetValue = static_cast<int16_t>(-Word(1));
        nEyePitchRate = Word(2);
        Advance(3);
        break;
      case 5:
        nEyePitchTargetValue = Word(1);
        nEyePitchRate = Word(2);
        Advance(3);
        break;
      case 6:
        nEyeYawGoalValue = Word(1);
        nEyeYawRate = Word(2);
        Advance(3);
        break;
      case 7:
        nEyeYawGoalValue = static_cast<int16_t>(-Word(1));
        nEyeYawRate = Word(2);
        Advance(3);
        break;
      case 8:
        nEyeRollTargetValue = Word(1);
        nEyeRollRate = Word(2);
        Advance(3);
        break;
      case 9: {
        // The push direction is worked out on a scratch copy of the eye's frame, so the eye gains
        // speed along the turned axis without turning itself.
        copy_frame(kEye, kScratch);
        alter_yaw(Word(1), kScratch);
        alter_pitch(Word(2), kScratch);
        alter_roll(Word(3), kScratch);
        FixedVector push;
        ScaleFixedVector(&aShipFwdVec[kScratch], Word(4) * kUnit, &push);
        AddFixedVectors(&aShipVelocity[kEye], &push, &aShipVelocity[kEye]);
        Advance(5);
        break;
      }
      case 10:
        // Takes the velocity once; the eye doesn't follow later changes of the object's speed.
        if (ViewObjectLive()) aShipVelocity[kEye] = aShipVelocity[nScriptedViewObject];
        Advance(1);
        break;
      case 11:
        if (ViewObjectLive()) copy_frame(nScriptedViewObject, kEye);
        Advance(1);
        break;
      case 12:
        if (ViewObjectLive()) aShipPositionsArray[kEye] = aShipPositionsArray[nScriptedViewObject];
        Advance(1);
        break;
      case kWaitForTurn: return;
      // Loads the counter but doesn't step past the command; update_scripted_view does that when
      // the wait is over.
      case kWaitFrames: asObjectCounterArray[kEye] = Word(1); return;
      case 15:
        if (ViewObjectLive()) point_at(kEye, &aShipPositionsArray[nScriptedViewObject]);
        Advance(1);
        break;
      case 16:
        // Finds the slot that holds the given mission ship. If none does, the object chosen
        // earlier stays.
        for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
          if (nShipMissionIndices[slot] == Word(1)) {
            nScriptedViewObject = slot;
            break;
          }
        }
        Advance(2);
        break;
      case kViewScriptEnd: end_scripted_view(); return;
      default: Advance(1); break;
    }
  }
}

void update_scripted_view() {
  if (pCurrentViewScriptPtr == nullptr) return;
  const int16_t command = Word(0);
  if (command == kWaitFrames) {
    const int16_t value = asObjectCounterArray[kEye];
    asObjectCounterArray[kEye] = static_cast<int16_t>(value - 1);
    // Tests the value from before the decrement, so a count of 2 holds for two calls and the third
    // goes on.
    if (value > 0) return;
    Advance(2);
    parse_view_script();
  } else if (command == kWaitForTurn) {
    // The turn counts as finished when all three eye targets are back at zero.
    if (nEyePitchTargetValue != 0 || nEyeYawGoalValue != 0 || nEyeRollTargetValue != 0) return;
    Advance(1);
    parse_view_script();
  }
}

int32_t InitializeFireworks() {
  for (Firework& firework : aFireworksList) firework = Firework{kFireworkFree, 0, 0, 0, 0};
  return 0;
}

// Takes the first free slot, and does nothing when all are burning.
void LaunchFireworkInFreeSlot() {
  for (Firework& firework : aFireworksList) {
    if (firework.nStep != kFireworkFree) continue;
    firework.x = static_cast<int16_t>(RandomInRange(0, stSpaceBufferViewport.right));
    firework.y = static_cast<int16_t>(RandomInRange(0, stSpaceBufferViewport.bottom));
    firework.nColourSet = static_cast<int16_t>(RandomInRange(0, 2));
    firework.nStep = 0;
    return;
  }
}

// Draws and advances the first count slots and returns how many of them are free, including those
// that burn out in this call. A result equal to count means the show is over.
int32_t TheEndFireWorks(Viewport* viewport, int32_t count) {
  if (count > kFireworkCount) count = kFireworkCount;
  int32_t free = 0;
  for (int32_t i = count - 1; i >= 0; --i) {
    Firework& firework = aFireworksList[i];
    if (firework.nStep == kFireworkFree) {
      ++free;
      continue;
    }
    // Each colour set is a run of kFireworkSteps frames: set 2 at step 3 is frame 2 *
    // kFireworkSteps + 3.
    const int32_t frame = firework.nColourSet * kFireworkSteps + firework.nStep;
    if (pFireworkShape != nullptr) {
      // In the space view the sprite is offered to the recorder first and drawn into the pixels
      // only if that declines, so it never appears twice.
      const bool recorded = viewport == &stSpaceBufferViewport &&
                            SdlRecordSpaceSprite(viewport, pFireworkShape, frame, 0, 256, kFlipNone,
                                                 firework.x, firework.y) != 0;
      if (!recorded) DrawSpriteDefault(viewport, firework.x, firework.y, pFireworkShape, frame);
    }
    const int16_t step = firework.nStep++;
    if (step == 0 && SdlUsingTownsData()) {
      // The last-but-two argument follows the burst across a 320-pixel width: x 0 gives 127, 160
      // gives 64 and 319 gives 0.
      firework.nSoundHandle = SdlPlayTownsEffect(kTownsBurstEffect, kTownsBurstVolume,
                                                 127 - (127 * firework.x) / 319, -1, 0);
    }
    if (step == kFireworkSteps - 1) {
      firework.nStep = kFireworkFree;
      FlushSoundEffectsAndLog(firework.nSoundHandle, 0);
      ++free;
    }
  }
  return free;
}

// A null viewport is stored too, which turns DrawConstellationField into a no-op.
void InitializeConstellationField(Viewport* viewport, int16_t direction, int16_t particles) {
  pConstellationViewportPtr = viewport;
  nConstellationDirection = direction;
  if (viewport == nullptr) return;
  if (particles < 0) particles = 0;
  if (particles > kConstellationParticleCount) particles = kConstellationParticleCount;
  nConstellationParticleCount = particles;
  // Ten stars for 16 particles, so 64 particles give 40 stars. The star array must hold this share
  // of kConstellationParticleCount, as only the particle count is clamped.
  nConstellationStarCount = static_cast<int16_t>(particles * 10 / 16);
  const int32_t width = viewport->right - viewport->left;
  const int32_t height = viewport->bottom - viewport->top;
  for (int16_t s = 0; s < nConstellationStarCount; ++s) {
    aConstellationStars[s].x = static_cast<int16_t>(RandomInRange(0, width));
    aConstellationStars[s].y = static_cast<int16_t>(RandomInRange(0, height));
    aConstellationStars[s].nFrame = static_cast<int16_t>(kStarFirstFrame + RandomInRange(0, 5));
  }
  for (int16_t p = 0; p < nConstellationParticleCount; ++p) {
    StartParticle(&aConstellationParticles[p], false);
  }
}

void DrawConstellationField() {
  Viewport* view = pConstellationViewportPtr;
  if (view == nullptr || view->pPixels == nullptr) return;
  ClearViewport(view, cPrimaryViewBufferColour);
  auto* shape = static_cast<RLEShape*>(pCurrentConstellationShape);
  for (int16_t s = 0; s < nConstellationStarCount; ++s) {
    const ConstellationStar& star = aConstellationStars[s];
    if (shape != nullptr) DrawSpriteDefault(view, star.x, star.y, shape, star.nFrame);
  }
  for (int16_t p = 0; p < nConstellationParticleCount; ++p) {
    ConstellationParticle& particle = aConstellationParticles[p];
    if (shape != nullptr) DrawSpriteDefault(view, particle.x, particle.y, shape, particle.nFrame);
    particle.x = static_cast<int16_t>(particle.x + particle.nVelocity);
    // Cycles through four frames within the particle's own group: 5 goes to 6, and 7 wraps to 4.
    particle.nFrame = static_cast<int16_t>((particle.nFrame & ~3) + ((particle.nFrame + 1) % 4));
    const bool gone =
        nConstellationDirection >= 0 ? particle.x > view->right : particle.x < view->left;
    if (gone) StartParticle(&particle, true);
  }
}

// Blocks until the card and the scene are done. Any nonzero lost picks the second music track.
void ShowMeanwhileTransition(int32_t number, int32_t lost) {
  spacetrack(kMeanwhileTrack + (lost != 0 ? 1 : 0), 2, 0);
  InitializeConversationViewport();
  InitializeConversationText();
  LoadSceneAnimationResources(number, lost);
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  pCurTextContext = &stCurrentConvTxtCtx;
  // The font must be loaded before the subtitle is printed, and can go once the card has been
  // copied to the screen.
  pIntroFont = LoadSceneShape(kIntroFontFile, kIntroFontSection);
  print_subtitle(&stSceneBuffer, 0, SdlTranslateText("intro", "Meanwhile..."));
  PanToScreen(&stSceneBuffer, &stScreenView);
  FreeSceneShape(&pIntroFont);
  WaitForSceneAdvance(kMeanwhileWait);
  ClearViewport(&stModalSrcViewport, cBlackColour);
  DIBslam();
  DIBslamReal();
  SceneDirector(kSceneMeanwhile, stSceneAnimationScene);
  // The palette is saved before the fade and put back only after the view has been cleared to
  // black, so the old picture can't show again in full colour.
  SaveGamePalette();
  StopMusic(0);
  FadeViewportPaletteToColour(&stModalSrcViewport, cBlackColour);
  ClearViewport(&stModalSrcViewport, cBlackColour);
  DIBslam();
  DIBslamReal();
  RestoreGamePalette();
  DIBramPalette();
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  ReleaseSceneAnimationResources();
  StopMusic(0);
}

// Zero counts are enough to retire the star field; the old array entries are overwritten by the
// next initialisation.
void ResetScriptedViews() {
  end_scripted_view();
  InitializeFireworks();
  FreeSceneShape(&pFireworkShape);
  nConstellationStarCount = 0;
  nConstellationParticleCount = 0;
  pConstellationViewportPtr = nullptr;
  nConstellationDirection = 0;
}
