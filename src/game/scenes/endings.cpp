// The campaign's endings: the victory sequence, the carrier's escape and "The End".
#include "game/scenes/endings.h"

#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/random.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scene_world.h"
#include "game/scenes/scripted_views.h"
#include "port/editions/translations.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Runs loops whose pass counter decides when captions change, shots are launched, the planet grows
// and the closing text appears. The two space scenes set up a world and a scripted view, then,
// pass by pass, move the world, draw it, lay flat sprites over it at a position divided by depth,
// and present the result. Captions go through the conversation text context, so
// InitializeConversationText has to run before the first one. The Escape key or a closed window
// leaves a loop early, and the cleanup after it still runs.
const char* const apszCampaignVictoryText[kVictoryCaptionCount] = {
    "Destroying the remains of the Mazrukai naval power in the sector...",
    "The Ardent Gale closes in for the kill...",
    "And the last Mazrukai planet in the sector falls!"};
const char* const apszArdentGaleEscapeText[kEscapeCaptionCount] = {
    "Fleeing from the overwelming Mazrukai forces in the sector...",
    "The Ardent Gale manages to jump out. Barely.", "There'll be other sectors, other battles..."};
const int16_t asCampaignVictoryViewScript[] = {16, 38, 0,  1200, 0, 1600, 1, 180, 0,  0,   15,
                                               3,  4,  14, 100,  2, 15,   3, 15,  14, 120, -1};
const int16_t asArdentGaleEscapeViewScript[] = {0, 0, 0, 0, 2, 15, 3, 15, 14, 400, -1};
VictoryProjectile aVictoryProjectiles[kVictoryProjectileCount] = {};

namespace {

constexpr int16_t kTitleFile = 9;
constexpr int16_t kOverlaySection = 2;
constexpr int16_t kPlanetSection = 3;
constexpr int16_t kVictoryPictureSection = 5;
constexpr int16_t kFireworkSection = 17;
constexpr int16_t kIntroFontSection = 1;
constexpr int16_t kJumpObjectFile = 3;
constexpr int16_t kJumpObjectSection = 14;
constexpr int32_t kJumpObjectType = 57;
constexpr int32_t kVictoryTrack = 33;
constexpr int32_t kEscapeTrack = 34;
constexpr int32_t kTheEndTrack = 23;
constexpr int32_t kVictoryPasses = 250;
constexpr int32_t kEscapePasses = 260;
constexpr int32_t kTheEndPasses = 320;
constexpr int32_t kCaptionPasses[kVictoryCaptionCount] = {0, 100, 180};
constexpr int32_t kPlanetGrowsFrom = 91;
constexpr int32_t kLastLaunchPass = 169;
// Each row places a pair of shots: x and y offsets from the carrier's centre at scale 256, then
// the sprite flip. The second shot of the pair goes 4 further left.
constexpr int16_t kLaunchRows[4][3] = {{-55, 42, 0}, {-68, 46, 0}, {60, 42, 16}, {73, 46, 16}};
// The shots use their slot numbers 0 to 15 as overlay ids, so 16 keeps the carrier from replacing
// one of them.
constexpr int32_t kCarrierOverlayId = 16;
constexpr int16_t kEyeSlotIndex = kEyeSlot;
constexpr int32_t kPlanetScreenScale = 80;
constexpr int32_t kPlanetDistance = 7680000;
constexpr int32_t kJumpObjectDistance = 2560000;

// The text is passed as an argument, not as the format, so a percent sign in a translation prints
// as it stands. The closing %P is what draws it; without that it would only be collected in the
// context's buffer.
void ShowCaption(const char* text) {
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  pCurTextContext = &stCurrentConvTxtCtx;
  FormatTextBufferFromStart("%X%Y%s%P", 0, 160, SdlTranslateText("font0", text));
}

// An overlay sprite of the 3-D view: to the OpenGL renderer when it takes it, else drawn into
// the space view buffer; registered for the in-between frames too.
void DrawOverlaySprite(int32_t id, RLEShape* shape, int32_t frame, int32_t flip, int32_t x,
                       int32_t y, int32_t scale) {
  if (shape == nullptr) return;
  if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, shape, frame, 0, scale, flip, x, y)) {
    DrawSpriteScaled(&stSpaceBufferViewport, x, y, shape, frame, 0, scale, flip);
  }
  SdlSetViewOverlaySprite(id, shape, static_cast<int16_t>(frame), static_cast<int16_t>(flip),
                          static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(scale));
}

void Present() {
  DIBslam();
  DIBslamReal();
}

void FadeOut(Viewport* viewport) {
  FadeViewportPaletteToColour(viewport, cBlackColour);
  ClearViewport(viewport, cBlackColour);
  Present();
  RestoreGamePalette();
}

bool Escaped() { return bEscapePressedFlag != 0 || bMainWindowAlive == 0; }

void VictoryPicture() {
  RLEShape* picture = LoadSceneShape(kTitleFile, kVictoryPictureSection);
  ClearViewport(&stScreenView, cBlackColour);
  DIBwaitForVerticalBlank();
  if (picture != nullptr) DrawSpriteDefault(&stScreenView, 0, 0, picture, 0);
  Present();
  WaitForSceneAdvance(14);
  // Frames run from 1 to 17 once and then repeat 12 to 17: passes 0 to 16 show 1 to 17, pass 17
  // goes back to 12, and the fortieth pass ends on 16.
  int32_t g = 1;
  for (int32_t f = 0; f < 40 && !Escaped(); ++f) {
    if (picture != nullptr) DrawSpriteDefault(&stScreenView, 0, 0, picture, g);
    Present();
    SetMultimediaTimerCallback(8);
    bool cut = false;
    while (!IsFrameTickElapsed() && !cut) cut = CheckEscaped() != 0 || Escaped();
    if (cut) break;
    g = g + 1 > 17 ? 12 : g + 1;
  }
  FreeSceneShape(&picture);
  FadeOut(&stModalSrcViewport);
}

}  // namespace

void ShowCampaignVictorySequence() {
  spacetrack(kVictoryTrack, 2, 0);
  InitializeConversationText();
  InstallSceneWorld();
  init_Kelvra_objects(0);
  nCannedSceneMode = 2;
  set_up_action_sphere(kVictoryNavPoint);
  RLEShape* planet = LoadSceneShape(kTitleFile, kPlanetSection);
  RLEShape* overlays = LoadSceneShape(kTitleFile, kOverlaySection);
  // With no free slot the scene goes on without a planet, so the later uses of planetSlot repeat
  // this test.
  const int16_t planetSlot = find_vacant_3d_object();
  if (planetSlot != -1) {
    aeObjectClass[planetSlot] = kClassBackdrop;
    init_ijk(kScratchFrameSlot);
    alter_yaw(-4, kScratchFrameSlot);
    ScaleFixedVector(&aShipFwdVec[kScratchFrameSlot], kPlanetDistance,
                     &aShipPositionsArray[planetSlot]);
    asObjScreenScalesArray[planetSlot] = kPlanetScreenScale;
    apObjShapeArray[planetSlot] = planet;
  }
  nScriptedViewObject = 1;
  initialize_scripted_view(asCampaignVictoryViewScript);
  // An entry is free only at -1. The zeroed array would read as sixteen shots in use, and entries
  // from an earlier showing may still be in flight.
  for (VictoryProjectile& projectile : aVictoryProjectiles) projectile.nScale = -1;
  bEscapePressedFlag = 0;
  SdlResetFrameInterpolation();
  SdlSetFlightStepPresents(2);
  // c is the carrier's depth and h its height before the division by depth. c gains 15 on each
  // pass, so it is 0 at pass 100 and 750 at pass 150; h rises by 200 only on passes that draw the
  // carrier.
  int32_t c = -1500;
  int32_t h = -70000;
  int32_t countdown = 0;
  int32_t carrierScale = 0;
  for (int32_t i = 0; i < kVictoryPasses; ++i) {
    SdlServiceSceneInput();
    for (int t = 0; t < kVictoryCaptionCount; ++t) {
      if (i == kCaptionPasses[t]) ShowCaption(apszCampaignVictoryText[t]);
    }
    SdlCaptureFlightPoses();
    Update_Kelvra();
    if (Draw_Kelvra_Frame()) {
      if (i >= kPlanetGrowsFrom && planetSlot != -1) ++asObjScreenScalesArray[planetSlot];
      // The eye slot's collision radius serves as a near limit: the carrier and the shots are
      // drawn only at depths greater than it.
      const int32_t eye = asObjectCollisionRadius[kEyeSlotIndex];
      if (eye < c) {
        for (int p = 0; p < kVictoryProjectileCount; ++p) {
          VictoryProjectile& shot = aVictoryProjectiles[p];
          if (shot.nScale == -1 || shot.z <= eye) continue;
          shot.nScreenX = static_cast<int16_t>(shot.x / shot.z);
          shot.nScreenY = static_cast<int16_t>(shot.y / shot.z);
          // A shot is dropped once its scale falls under 16, that is beyond depth 4096: 65536 /
          // 4096 is 16, 65536 / 4097 is 15. Its slot is then free for the next launch.
          shot.nScale = 65536 / shot.z;
          if (shot.nScale < 16) {
            shot.nScale = -1;
            continue;
          }
          DrawOverlaySprite(p, overlays, 1, shot.nFlip, nCurrentViewCenterPosX + shot.nScreenX,
                            nCurrentViewCenterPosY + shot.nScreenY, shot.nScale);
          shot.y += 4000;
          shot.z += 100;
        }
        carrierScale = 262144 / c;
        if (i <= kLastLaunchPass) {
          // The count starts at 0, so the first pass that gets here launches at once; it is then
          // 8, and the next launch comes eight such passes later. It is reset even when fewer than
          // two slots were free, so that pair is left out, not delayed.
          const int32_t was = countdown--;
          if (was <= 1) {
            int free[2] = {-1, -1};
            int found = 0;
            for (int p = 0; p < kVictoryProjectileCount && found < 2; ++p) {
              if (aVictoryProjectiles[p].nScale == -1) free[found++] = p;
            }
            if (found == 2) {
              const int16_t* row = kLaunchRows[RandomInRange(0, 3)];
              const int32_t s = carrierScale;
              // Coordinates are stored multiplied by depth, since drawing divides them by z. At c
              // = 1024 the scale is 256, so a row x of -55 stays -55 and is stored as -56320;
              // divided by the launch depth of 1064 it gives column -52, and it nears the centre
              // as z grows.
              const int32_t y = h + c * ((row[1] * s) >> 8);
              aVictoryProjectiles[free[0]] =
                  VictoryProjectile{((row[0] * s) >> 8) * c, y, c + 40, 0, 0, row[2], 256};
              aVictoryProjectiles[free[1]] =
                  VictoryProjectile{(((row[0] - 4) * s) >> 8) * c, y, c + 40, 0, 0, row[2], 256};
            }
            countdown = 8;
          }
        }
        DrawOverlaySprite(kCarrierOverlayId, overlays, 0, kFlipNone, nCurrentViewCenterPosX,
                          nCurrentViewCenterPosY + h / c, carrierScale);
        h += 200;
      }
      dump_buffer_to_screen();
      clear_view_buffer();
      SdlDeferFlightFrame(0);
      Present();
    }
    if (Escaped()) break;
    c += 15;
  }
  SdlResetFrameInterpolation();
  const bool skipped = Escaped();
  FreeSceneShape(&overlays);
  if (planetSlot != -1) {
    // The slot lets go of the shape first, because the shape itself is freed through the local
    // pointer below.
    apObjShapeArray[planetSlot] = nullptr;
    remove_object(planetSlot);
  }
  FreeSceneShape(&planet);
  free_all_slots();
  ReleaseTextFont(0);
  free_Kelvra();
  if (!skipped) VictoryPicture();
  bEscapePressedFlag = 0;
  StopMusic(0);
  end_scripted_view();
  nCannedSceneMode = 0;
  FadeOut(&stModalSrcViewport);
}

void ShowArdentGaleEscapeScene() {
  spacetrack(kEscapeTrack, 2, 0);
  InstallSceneWorld();
  init_Kelvra_objects(stCampaignState.cSeries);
  nCannedSceneMode = 2;
  InitializeConversationText();
  set_up_action_sphere(kEscapeNavPoint);
  RLEShape* overlays = LoadSceneShape(kTitleFile, kOverlaySection);
  // Records whether this scene filled the type's shape, so that one already loaded before the
  // scene is left in place at the end.
  bool ownJumpShape = false;
  if (GetObjectTypeShape(kJumpObjectType) == nullptr) {
    SetObjectTypeShape(kJumpObjectType, LoadSceneShape(kJumpObjectFile, kJumpObjectSection));
    ownJumpShape = true;
  }
  nScriptedViewObject = 1;
  initialize_scripted_view(asArdentGaleEscapeViewScript);
  ShowCaption(apszArdentGaleEscapeText[0]);
  bEscapePressedFlag = 0;
  SdlResetFrameInterpolation();
  // a is the carrier's depth and b its height before the division, as c and h are in the victory
  // scene, but b gains 400 on each pass beyond the eye limit, drawn or not. With a = 1000 and b =
  // -50000 the sprite sits 50 rows above the centre at scale 262.
  int32_t a = -1000;
  int32_t b = -70000;
  int32_t speed = 15;
  for (int32_t i = 0; i < kEscapePasses; ++i) {
    SdlServiceSceneInput();
    SdlCaptureFlightPoses();
    Update_Kelvra();
    const int drawn = Draw_Kelvra_Frame();
    const bool eyeBehind = asObjectCollisionRadius[kEyeSlotIndex] < a;
    if (drawn && eyeBehind && i <= 197) {
      DrawOverlaySprite(0, overlays, 0, kFlipNone, nCurrentViewCenterPosX,
                        nCurrentViewCenterPosY + b / a, 262144 / a);
    }
    if (drawn) {
      dump_buffer_to_screen();
      clear_view_buffer();
    }
    if (i == 150) ShowCaption(apszArdentGaleEscapeText[1]);
    if (i == 190) {
      const int16_t slot = find_vacant_3d_object();
      if (slot != -1) {
        set_objects_data(slot, kJumpObjectType, -1);
        // The object is put straight ahead of the eye as it stands on this pass, with its scale
        // multiplied by four and no velocity of its own. Without a free slot it is left out and
        // the scene goes on.
        FixedVector ahead;
        ScaleFixedVector(&aShipFwdVec[kEyeSlotIndex], kJumpObjectDistance, &ahead);
        AddFixedVectors(&aShipPositionsArray[kEyeSlotIndex], &ahead, &aShipPositionsArray[slot]);
        awObjectScales[slot] = static_cast<uint16_t>(awObjectScales[slot] * 4);
        zero_vector(&aShipVelocity[slot]);
      }
    }
    if (i == 198) ClearViewport(&stSpaceBufferViewport, cViewportClearColour);
    if (i == 210) ShowCaption(apszArdentGaleEscapeText[2]);
    if (Escaped()) break;
    if (drawn) {
      SdlDeferFlightFrame(0);
      Present();
    }
    if (eyeBehind) b += 400;
    a += speed;
    // The carrier draws away faster and faster: its depth gains 15 on pass 171, 25 on pass 172 and
    // 35 on pass 173.
    if (i >= 171) speed += 10;
  }
  SdlResetFrameInterpolation();
  bEscapePressedFlag = 0;
  if (ownJumpShape) {
    void* shape = GetObjectTypeShape(kJumpObjectType);
    // The table entry is cleared before the release so that it does not point at a freed block;
    // the null test covers a load that gave nothing.
    SetObjectTypeShape(kJumpObjectType, nullptr);
    if (shape != nullptr) ReleasePacketHandle(shape);
  }
  FreeSceneShape(&overlays);
  free_all_slots();
  ReleaseTextFont(0);
  free_Kelvra();
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  StopMusic(0);
  end_scripted_view();
  nCannedSceneMode = 0;
}

void ShowTheEndScreen(int32_t won) {
  SetEventManagerPump(get_player_input);
  spacetrack(kTheEndTrack, 2, 0);
  InitializeConversationViewport();
  ViewMedals();
  ReleaseTextFont(0);
  ClearViewport(&stModalSrcViewport, cBlackColour);
  ClearViewport(&stSceneBuffer, cBlackColour);
  InitializeFireworks();
  pFireworkShape = LoadSceneShape(kTitleFile, kFireworkSection);
  pIntroFont = LoadSceneShape(kTitleFile, kIntroFontSection);
  const char* theEnd = SdlTranslateText("intro", "The End");
  const char* forNow = SdlTranslateText("intro", "For Now...");
  print_subtitle(&stSceneBuffer, 0, theEnd);
  PanToScreen(&stSceneBuffer, &stScreenView);
  bEscapePressedFlag = 0;
  int32_t free = kFireworkCount;
  for (int32_t i = 0; i < kTheEndPasses; ++i) {
    SdlServiceSceneInput();
    if (Escaped()) break;
    ClearViewport(&stSceneBuffer, cBlackColour);
    // The draw gives 0 to 100, so 40 of 101 values launch; after pass 280 no luck is needed, only
    // a free slot. A lost campaign makes no draw here, because won is tested first.
    if (won && free > 0 && (RandomInRange(0, 100) < 40 || i > 280)) {
      LaunchFireworkInFreeSlot();
    }
    free = TheEndFireWorks(&stSceneBuffer, kFireworkCount);
    // The first text stands for passes 0 to 159, none for 160 to 190, and the second from 191 on.
    // Both are printed after the fireworks and so lie over them.
    if (i < 160) {
      print_subtitle(&stSceneBuffer, 0, theEnd);
    } else if (i >= 191) {
      StopMusic(kTheEndPasses - i);
      print_subtitle(&stSceneBuffer, 0, forNow);
    }
    ShowSceneBuffer();
  }
  bEscapePressedFlag = 0;
  FreeSceneShape(&pFireworkShape);
  FreeSceneShape(&pIntroFont);
  ResetScreenClipToFullHeight();
  SetEventManagerPump(nullptr);
  StopMusic(0);
}
