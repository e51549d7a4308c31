// The player's death in flight: the cockpit view breaking up, then the ship exploding seen from
// outside.
#include <cstdint>

#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/game_startup.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "port/graphics/interpolation.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// Plays the scene in two halves, each counted in presented frames. The first draws the death
// animation over the cockpit picture in the space view buffer; the second reloads the slots freed
// at the start, switches to the chase view and sets off the explosion. Each loop asks Escaped
// before it draws, except for the three frames that lead up to the blast. Skipped or not, the
// scene ends in the same fade to black with the game's palette restored.
constexpr int32_t kDeathTrack = 32;
constexpr int16_t kDeathAnimationFile = 2;
constexpr int16_t kCockpitPictureSection = 3;
constexpr int32_t kExplosionEffect = 4;
constexpr int32_t kCockpitFileBase = 17;
constexpr int32_t kSecondExpansionCockpit = 10;
constexpr int32_t kSecondExpansionCockpitFile = 81;
constexpr int kBreakUpSteps = 8;
constexpr int kFramesBeforeExplosion = 3;
constexpr int kFramesAfterExplosion = 57;

// View 10 has its cockpit in file 81; the other views follow in order from file 17, so view 2
// gives 19.
int32_t CockpitFile() {
  return cCurrentCockpitView == kSecondExpansionCockpit ? kSecondExpansionCockpitFile
                                                        : kCockpitFileBase + cCurrentCockpitView;
}

void ShowView() {
  dump_buffer_to_screen();
  DIBslam();
  DIBslamReal();
}

// Nothing else in this scene pumps the window's messages (the flight's input is off and the
// throttle pumps only for a pointer on the screen), so each check pumps them: without it the
// Escape key and the window's close never reached the scene.
bool Escaped() {
  PumpWindowMessages();
  return bEscapePressedFlag != 0 || bMainWindowAlive == 0;
}

}  // namespace

void death_sequence() {
  nCannedSceneMode = 1;
  free_all_slots();
  free_cockpit();
  StopMusic(0);
  spacetrack(kDeathTrack, 2, 0);
  RLEShape* death = LoadSceneShape(kDeathAnimationFile, 0);
  RLEShape* cockpit = LoadSceneShape(CockpitFile(), kCockpitPictureSection);
  PlaySfxWaveFileByNumber(kExplosionEffect, -1, 0);
  force_view(kViewRearAlternate, 0);
  bEscapePressedFlag = 0;
  for (int i = 0; i < kBreakUpSteps && !Escaped(); ++i) {
    // The eighth step, i = 7, draws animation frame 7 over a cleared view, with no cockpit behind
    // it.
    if (i == kBreakUpSteps - 1) {
      ClearViewport(&stSpaceBufferViewport, cViewportClearColour);
    } else {
      RefreshCockpitStatus();
      if (cockpit != nullptr) DrawSpriteDefault(&stSpaceBufferViewport, 0, 0, cockpit, 0);
    }
    if (death != nullptr) DrawSpriteDefault(&stSpaceBufferViewport, 160, 199, death, i);
    ShowView();
  }
  if (message_showing()) EndCommMenu();
  // Both pictures are released before the slots are loaded again, and on the skipped path too.
  FreeSceneShape(&death);
  FreeSceneShape(&cockpit);
  if (!Escaped()) {
    load_all_slots();
    force_view(kViewChase, 0);
    for (int f = 0; f < kFramesBeforeExplosion; ++f) {
      RefreshCockpitStatus();
      ShowView();
    }
    Explosion(0);
    for (int f = 0; f < kFramesAfterExplosion && !Escaped(); ++f) {
      RefreshCockpitStatus();
      ShowView();
    }
  }
  bEscapePressedFlag = 0;
  SdlResetFrameInterpolation();
  free_all_slots();
  stScreenView.top = 0;
  stScreenView.bottom = kScreenHeight - 1;
  FadeViewportPaletteToColour(&stScreenView, cBlackColour);
  // Cleared and shown while the palette is still faded; were the palette restored first, the old
  // picture would flash up again.
  ClearViewport(&stScreenView, cBlackColour);
  DIBslam();
  DIBslamReal();
  RestoreGamePalette();
}
