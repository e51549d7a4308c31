// The funerals in space: the speeches, the honour guard's orders and three volleys, the casket
// drifting off and, at the player's own, "THE END".
#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/viewport.h"
#include "game/rooms/landing.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "game/scenes/talking_heads.h"
#include "port/editions/translations.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Indexed by series minus one and added to kPlayerFirstSpeech: series 7 reads entry 6, which is 2,
// and so plays script pair 3. The values must stay within 0-3, or the sum runs into the wingman's
// pairs at 5 and 6.
const int16_t asFuneralSceneBySeries[13] = {0, 1, 1, 1, 1, 1, 2, 3, 2, 3, 3, 2, 3};
// At zero the closing no longer waits for the track and ends by its frame count.
int32_t nWaitForMusicEnabled = 1;
// PlayFuneral changes this between frames and funeral_player draws from it, so a new guard or
// rifle picture shows from the next frame on.
FuneralState stFuneral = {};
int32_t bFuneralShowTheEnd = 0;
int32_t nFuneralSequenceFrames = 0;

namespace {

constexpr int16_t kFuneralPictureFile = 4;
constexpr int16_t kFuneralPictureSection = 9;
constexpr int16_t kIntroFontFile = 9;
constexpr int16_t kIntroFontSection = 1;
constexpr int32_t kFuneralTrack = 32;
constexpr int32_t kPlayerSecondSpeech = 0;
constexpr int32_t kPlayerFirstSpeech = 1;  // and the three after it by the series' variant
constexpr int32_t kWingmanSecondSpeech = 5;
constexpr int32_t kWingmanFirstSpeech = 6;
constexpr int32_t kCasketScale = 28672;
constexpr int32_t kSmokeScale = 4096;
constexpr int16_t kCasketDrift = 160;  // below this the ground and foreground follow the casket
constexpr int32_t kTheEndFrom = 110;
constexpr int32_t kClosingFrames = 160;
constexpr int16_t kSmokeOffsets[kFuneralSmokePuffs][2] = {
    {234, 83}, {248, 85}, {260, 80}, {273, 78}, {286, 75}, {299, 76}, {310, 74}};

RLEShape* pFuneralPicture = nullptr;

bool Escaped() { return bEscapePressedFlag != 0 || bMainWindowAlive == 0; }

// Size falls off as numerator over distance: smoke at distance 16 is drawn at 4096 / 16 = 256, and
// 24 frames later at 4096 / 40 = 102. The distance test also keeps the division from a zero.
void DrawScaled(int32_t frame, int32_t x, int32_t y, int32_t distance, int32_t numerator) {
  if (pFuneralPicture == nullptr || distance <= 0) return;
  DrawSpriteScaled(&stSceneBuffer, x, y, pFuneralPicture, frame, 0, numerator / distance, kFlipNone);
}

// n funeral frames: false when Escape ended them. Every frame pumps the window's messages: the
// frames wait for no input, and without the pump neither Escape nor the window's close would
// reach them, nor would the end of the music track that the closing waits for be noticed (the
// pump services the music), so the closing would never end.
bool Frames(int n) {
  for (int f = 0; f < n; ++f) {
    PumpWindowMessages();
    // Tested between the pump and the drawing, so an Escape just received ends the wait without
    // another frame.
    if (Escaped()) return false;
    funeral_player();
  }
  // Looks once more, since the flag may have been raised during the last frame's drawing.
  return !Escaped();
}

// Replaces the previous order on the text strip. The %F directive takes an argument of its own,
// the colour, so the two formats need different argument lists.
void Order(const char* text, bool blue) {
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  pCurTextContext = &stCurrentConvTxtCtx;
  const char* shown = SdlTranslateText("font0", text);
  if (blue) {
    FormatTextBufferFromStart("%X%Y%F%s%P", 0, 160, cBlueColour, shown);
  } else {
    FormatTextBufferFromStart("%X%Y%s%P", 0, 160, shown);
  }
}

void ClearScene() {
  if (stSceneBuffer.pPixels != nullptr) ClearViewport(&stSceneBuffer, cPrimaryViewBufferColour);
}

// The casket drifts off: left, up on every other column, farther away.
void MoveCasket() {
  FuneralState& f = stFuneral;
  const bool odd = (f.nCasketX & 1) != 0;
  // Oddness was read before this step: from column 180 the casket goes to 179 at the same height,
  // then from 179 to 178 and one line up.
  --f.nCasketX;
  if (odd) --f.nCasketY;
  ++f.nCasketDistance;
}

void Speech(void* section, int32_t pair) {
  SceneScript scene;
  SceneFromPacket(section, pair, &scene);
  SceneDirector(kSceneFuneral, scene);
}

// The guard's orders and arms, the speeches, the volleys and the closing; false on Escape.
bool PlayFuneral(void* section, int32_t firstSpeech, int32_t secondSpeech, bool player) {
  Speech(section, firstSpeech);
  if (Escaped()) return false;
  ClearScene();
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  if (!Frames(10)) return false;
  Order("Company...", true);
  if (!Frames(15)) return false;
  Order("Atten-SHUN!", false);
  // One frame puts the order on screen before its sound starts. The nine frames after the sound
  // complete the ten that pass before the guard changes.
  if (!Frames(1)) return false;
  PlaySfxWaveFileByNumber(36, -1, 0);
  if (!Frames(9)) return false;
  stFuneral.nGuardFrame = 3;
  if (!Frames(10)) return false;
  Order("Prepare arms!", false);
  if (!Frames(10)) return false;
  stFuneral.nRifleFrame = 5;
  if (!Frames(1)) return false;
  PlaySfxWaveFileByNumber(31, -1, 0);
  if (!Frames(9)) return false;

  Speech(section, secondSpeech);
  if (Escaped()) return false;
  ClearScene();
  for (int volley = 0; volley < 3; ++volley) {
    Order("Fire!", true);
    if (volley == 1) PlaySfxWaveFileByNumber(30, -1, 0);
    if (!Frames(10)) return false;
    ClearViewport(&stCurrentConvTextViewport, cBlackColour);
    // Back to the near distance, so each volley's puffs start large again, whatever the last
    // volley left.
    stFuneral.nSmokeDistance = 16;
    for (int p = 0; p < kFuneralSmokePuffs; ++p) {
      // Offsets count from the ground's present corner, because the ground may have slid since the
      // volley before.
      stFuneral.asSmokeX[p] = static_cast<int16_t>(stFuneral.nGroundX + kSmokeOffsets[p][0]);
      stFuneral.asSmokeY[p] = static_cast<int16_t>(stFuneral.nGroundY + kSmokeOffsets[p][1]);
    }
    PlaySfxWaveFileByNumber(29, -1, 0);
    for (int f = 0; f < 24; ++f) {
      if (!Frames(1)) return false;
      ++stFuneral.nSmokeDistance;
      // The casket rests through the first volley. The other two move it 48 columns left and 24
      // lines up.
      if (volley == 0) continue;
      MoveCasket();
      if (stFuneral.nCasketX < kCasketDrift) {
        // The foreground slides two columns for the ground's one, which gives the view depth.
        stFuneral.nForegroundX = static_cast<int16_t>(stFuneral.nForegroundX + 2);
        ++stFuneral.nGroundX;
      }
    }
  }

  SetMusBreakpt(0, 0);
  // Playback modes 0 and 3 count as no music, so the closing is timed instead of waiting for a
  // track.
  const bool music = nMusicPlaybackMode != 0 && nMusicPlaybackMode != 3;
  // No limit of its own: it ends by the frame count, by the music or by Escape. In the timed case
  // "THE END" stands from frame 110 through 160, which is 51 frames.
  for (int32_t j = 1;; ++j) {
    if (player && j >= kTheEndFrom) bFuneralShowTheEnd = 1;
    if (!Frames(1)) return false;
    MoveCasket();
    ++stFuneral.nGroundX;
    stFuneral.nForegroundX = static_cast<int16_t>(stFuneral.nForegroundX + 2);
    ++stFuneral.nSmokeDistance;
    if (!music || nWaitForMusicEnabled == 0) {
      if (j >= kClosingFrames) break;
    } else if (GetMusicMode()) {
      break;
    }
  }
  return true;
}

}  // namespace

// Draws from back to front and also moves the smoke, so each call is a step in time and an extra
// call would speed the puffs up. The casket and ground are moved by PlayFuneral instead.
void funeral_player() {
  ++nFuneralSequenceFrames;
  const FuneralState& f = stFuneral;
  DrawConstellationField();
  DrawScenePicture(pFuneralPicture, 0, f.nGroundX, f.nGroundY);
  DrawScaled(8, f.nCasketX, f.nCasketY, f.nCasketDistance, kCasketScale);
  // Drawn after the casket, so this part of the picture covers it.
  DrawScenePicture(pFuneralPicture, 1, f.nGroundX, f.nGroundY);
  DrawScenePicture(pFuneralPicture, f.nGuardFrame, f.nGroundX, f.nGroundY);
  DrawScenePicture(pFuneralPicture, f.nRifleFrame, f.nGroundX, f.nGroundY);
  for (int p = 0; p < kFuneralSmokePuffs; ++p) {
    // A column of 0 marks a puff that is gone, which is also how the puffs start out.
    if (stFuneral.asSmokeX[p] == 0) continue;
    DrawScaled(9, stFuneral.asSmokeX[p], stFuneral.asSmokeY[p], f.nSmokeDistance, kSmokeScale);
    stFuneral.asSmokeX[p] = static_cast<int16_t>(stFuneral.asSmokeX[p] - 6);
    stFuneral.asSmokeY[p] = static_cast<int16_t>(stFuneral.asSmokeY[p] - 6);
    if (stFuneral.asSmokeY[p] < stSceneBuffer.top) stFuneral.asSmokeX[p] = 0;
  }
  DrawScenePicture(pFuneralPicture, 7, f.nForegroundX, f.nForegroundY);
  DrawScenePicture(pFuneralPicture, 6, f.nForegroundX + 180, f.nForegroundY);
  // The font is loaded for the player's own funeral, so it has to be tested here.
  if (bFuneralShowTheEnd && pIntroFont != nullptr) {
    print_subtitle(&stSceneBuffer, 0, SdlTranslateText("intro", "THE END"));
  }
  ShowSceneBuffer();
}

// Keeps the ceremony moving while a line of speech stands, until its time is up or Escape is seen.
void funeral_wingman(const char* text, int16_t sixtieths) {
  ShowConversationText(text);
  SetMultimediaTimerCallback(sixtieths);
  while (!IsFrameTickElapsed()) {
    funeral_player();
    if (Escaped() || CheckEscaped()) break;
  }
}

void funeral_sequence(int32_t player) {
  spacetrack(kFuneralTrack, 1, 0);
  nFuneralSequenceActive = 1;
  // A data set out of range falls back to the first, which keeps the file table's index valid.
  const int16_t dataSet = nCampaignDataSet >= 0 && nCampaignDataSet < kBriefingFileCount
                              ? nCampaignDataSet
                              : 0;
  void* section = FetchDiskPacketRetrying(asCampaignBriefingFiles[dataSet], 0, 0);
  int32_t first = kWingmanFirstSpeech;
  int32_t second = kWingmanSecondSpeech;
  if (player) {
    pIntroFont = LoadSceneShape(kIntroFontFile, kIntroFontSection);
    const int8_t series = stCampaignState.cSeries;
    // Series 1-13 have an entry. Any other number takes variant 0 and does not read outside the
    // table.
    const int16_t variant = series >= 1 && series <= 13 ? asFuneralSceneBySeries[series - 1] : 0;
    first = kPlayerFirstSpeech + variant;
    second = kPlayerSecondSpeech;
  }
  InitializeConversationViewport();
  // The empty lists zero the smoke columns, so no puff is drawn before the first volley.
  stFuneral = FuneralState{180, 70, 112, 0, 0, 30, 0, 2, 4, 16, {}, {}};
  bFuneralShowTheEnd = 0;
  nFuneralSequenceFrames = 0;
  InitializeConversationText();
  init_constellation(0);
  pFuneralPicture = LoadSceneShape(kFuneralPictureFile, kFuneralPictureSection);
  // Both globals borrow the one picture. They are cleared before it is freed below, and must not
  // be freed themselves.
  pCurrentConversationBackdropShapePtr = pFuneralPicture;
  pFuneralOverlayShape = pFuneralPicture;
  ClearScene();
  InitializeConstellationField(&stSceneBuffer, -1, 16);
  // Cleared just before the start, or an Escape left from earlier would end the ceremony at once.
  bEscapePressedFlag = 0;

  // The result is not needed: the same release and fade follow a full ceremony and a broken one.
  PlayFuneral(section, first, second, player != 0);

  FreeSceneShape(&pIntroFont);
  if (section != nullptr) ReleasePacketHandle(section);
  pCurrentConversationBackdropShapePtr = nullptr;
  pFuneralOverlayShape = nullptr;
  FreeSceneShape(&pFuneralPicture);
  free_constellation();
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  // The order matters: the picture fades, the pixels are cleared and shown while the palette is
  // dark, and only then do the colours return. Restoring them earlier would flash the last
  // picture.
  FadeViewportPaletteToColour(&stScreenView, cBlackColour);
  ClearViewport(&stScreenView, cBlackColour);
  DIBslam();
  DIBslamReal();
  RestoreGamePalette();
  bEscapePressedFlag = 0;
  ClearInputKeyState();
  FlushInputEvents();
  nFuneralSequenceActive = 0;
  bFuneralShowTheEnd = 0;
  StopMusic(0);
  free_inflight_music();
}
