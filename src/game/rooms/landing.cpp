// The carrier approach and the fighter on the deck, the ejection, the drift of a stranded pilot,
// and the developer's animation demo loop.
#include "game/rooms/landing.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/viewport.h"
#include "game/rooms/barracks.h"
#include "game/rooms/rec_room.h"
#include "game/rooms/scramble.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "game/scenes/endings.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "game/scenes/talking_heads.h"
#include "game/scenes/title.h"
#include "port/editions/translations.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// clang-format off
constexpr int8_t acLandingCanopyFramesLight[] = {0, 1, 2, 3, 11, 12, 13, 14, 14, 14, 14, 14, 14, 14, 13, 12, 11, 3, 2, 1, 0, kCanopyListEnd};
// Twelve entries. The list is stepped from the seventh pass of landing's second loop, whose last
// pass is the thirtieth, so at most 23 entries can still be seen drawn. The light list has 21 and
// the heavy one 23.
constexpr int8_t acLandingCanopyFramesModerate[] = {0, 15, 16, 17, 18, 19, 19, 18, 17, 16, 15, 0, kCanopyListEnd};
constexpr int8_t acLandingCanopyFramesHeavy[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 8, 7, 6, 5, 4, 3, 2, 1, 0, kCanopyListEnd};
constexpr int16_t asCarrierLaunchApproachDeltaY[24] = {-1, -1, -1, -2, -2, -2, -2, -3, -3, -3, -3, -3, -2, -2, -2, -2, -1, -1, -1, -1, -1, 0, 0, 0};
// Read forward and then backward in step with the heights, so the fighter turns from frame 36 to
// 18 and back to 36.
constexpr int8_t acCarrierLaunchApproachFrames[24] = {36, 32, 32, 32, 32, 32, 32, 32, 25, 25, 25, 25, 25, 25, 25, 25, 18, 18, 18, 18, 18, 18, 18, 18};
// Steps of x and y that sum to -7 and 4: the fighter goes from (130, 67) to (123, 71).
constexpr int16_t aCarrierLaunchFighterPath[8][2] = {{-1, 1}, {-1, 1}, {-1, 0}, {-1, 1}, {-1, 0}, {-1, 1}, {-1, 0}, {0, 0}};
constexpr int16_t asCarrierLaunchFighterDeltaY[14] = {3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
constexpr int16_t asEjectionPrimaryFrames[5] = {0, 1, 1, 3, 3};
// -1 means no second sprite at that step.
constexpr int16_t asEjectionSecondaryFrames[5] = {-1, -1, 2, -1, 4};
// clang-format on

constexpr const char* kLandingRemarks[kLandingDamageLevels] = {
    "You got away pretty clean, sir!", "Looks like it got a little hot out there, sir!",
    "You sure got yourself shot up, sir!", "Glad to see you made it back alive, sir."};
constexpr const char* kStrandedText =
    "\nWith your carrier\ndestroyed, you drift\nendlessly through\nthe void...";

constexpr int16_t kHangarFile = 1;
constexpr int16_t kScrambleBackgroundSection = 1;
constexpr int16_t kPilotFigureSection = 3;
constexpr int16_t kActorSection = 4;
constexpr int16_t kLandingOverlaySection = 5;
constexpr int16_t kClosedCanopySection = 6;
constexpr int16_t kApproachSection = 8;
constexpr int16_t kDamageMarkSection = 9;
constexpr int16_t kEjectionFile = 2;
constexpr int16_t kEjectionSpriteSection = 1;
constexpr int16_t kEjectedPilotSection = 2;
constexpr int16_t kViewTemplateFile = 8;
constexpr int16_t kViewTemplateSection = 8;
constexpr int16_t kIntroFontFile = 9;
constexpr int16_t kIntroFontSection = 1;
constexpr int16_t kScramblePiecesSection = 8;
constexpr int16_t kCockpitLowerSection = 0;
constexpr int16_t kCockpitPictureSection = 3;
constexpr int16_t kCockpitUpperSection = 5;
constexpr int32_t kEjectedPilotType = 56;
constexpr int32_t kApproachTrack = 28;
constexpr int32_t kDeckTrack = 29;
constexpr int32_t kEjectionTrack = 31;
constexpr int32_t kRemarkWait = 300;

// A closed main window counts as Escape, so loops that test this also end when the program is
// being shut down.
bool Escaped() { return bEscapePressedFlag != 0 || bMainWindowAlive == 0; }

void Present() {
  DIBslam();
  DIBslamReal();
}

int32_t PlayerShipType() { return stCampaignState.nShipType; }

// A world update and a drawing pass; true when the frame was drawn.
bool SpaceFrame() {
  // The world is updated even when the drawing is skipped, so a slow machine shows fewer frames
  // but the motion keeps its pace. Callers draw their sprites only after a true result.
  Update_Kelvra();
  if (nFrameSkipCounter <= 1) clear_view_buffer();
  return Draw_Kelvra_Frame() != 0;
}

void ShowSpaceView() {
  dump_buffer_to_screen();
  Present();
}

void DrawInView(RLEShape* shape, int32_t frame, int32_t x, int32_t y, int32_t scale = 256,
                int32_t flip = kFlipNone) {
  if (shape == nullptr) return;
  // The sprite is offered to the recorder first and drawn directly only when that declines, so it
  // is not drawn twice.
  if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, shape, frame, 0, scale, flip, x, y)) {
    DrawSpriteScaled(&stSpaceBufferViewport, x, y, shape, frame, 0, scale, flip);
  }
}

// Clears and shows the screen while the palette is black, then restores the colours. In another
// order the old picture would reappear for a moment.
void FadeOut() {
  FadeViewportPaletteToColour(&stScreenView, cBlackColour);
  ClearViewport(&stScreenView, cBlackColour);
  Present();
  RestoreGamePalette();
}

// The approach's first part: the fighter flies in beside the carrier.
void ApproachFlight(int16_t object, int32_t objectClass, RLEShape* approach, int32_t* h) {
  int16_t anchorX = 520;
  const int16_t anchorY = 64;
  *h = 64;
  int32_t frame = acCarrierLaunchApproachFrames[0];
  for (int32_t i = 0; i < 100 && !Escaped(); ++i) {
    // Both slots count as free during the world passes, which would otherwise treat the fighter
    // and the carrier as ordinary objects. Their screen places are written by hand further down.
    aeObjectClass[kPlayerSlot] = kClassFree;
    aeObjectClass[object] = kClassFree;
    set_eye_direction_and_position();
    // A skipped frame leaves out the world passes and the drawing. The path, the anchor and the
    // eye still advance below, so the approach keeps its length of 100 steps.
    const bool drawn = SceneFrameSkipAllows();
    if (drawn) {
      UpdateSpacePaletteFade();
      clear_view_buffer();
      house_keep();
      house_keep_objects();
      update_objects_in_space();
      transform_objects_to_your_view();
      update_star_field();
    }
    // Given back outside the drawn branch, so the slots are occupied again after a skipped frame
    // too, and before the sort and the draw need them.
    aeObjectClass[kPlayerSlot] = kClassFighter;
    aeObjectClass[object] = objectClass;
    // Steps 0-23 climb, 24-47 run the same table backward and come down, and from 48 on height and
    // frame hold. Step 24 uses entry 23, step 47 entry 0.
    if (i <= 23) {
      *h += asCarrierLaunchApproachDeltaY[i];
      frame = acCarrierLaunchApproachFrames[i];
    } else if (i <= 47) {
      *h -= asCarrierLaunchApproachDeltaY[47 - i];
      frame = acCarrierLaunchApproachFrames[47 - i];
    }
    if (drawn) {
      asObjectScreenXList[kPlayerSlot] = static_cast<int16_t>(20 + 2 * i);
      asObjectScreenYArray[kPlayerSlot] = static_cast<int16_t>(*h);
      asObjectViewFrames[kPlayerSlot] = static_cast<int16_t>(frame);
      // The divisor is the screen column set above, 20 at the first step and 218 at the last, so
      // it is never zero and the fighter shrinks as it moves right. An object scale of 256 would
      // go from 204 to 18.
      asObjScreenScalesArray[kPlayerSlot] =
          static_cast<int16_t>(awObjectScales[kPlayerSlot] * 16 / (20 + 2 * i));
      asObjectScreenXList[object] = anchorX;
      asObjectScreenYArray[object] = anchorY;
      asObjectViewFrames[object] = 3;
      asObjScreenScalesArray[object] = 256;
      asObjScreenAngles[object] = 0;
      apObjShapeArray[object] = approach;
      SdlBeginSpaceFrame(pScreenViewGeometry, cScreenViewMode, bCockpitlessView,
                         cPrimaryViewBufferColour);
      sort_object_depth();
      draw_sorted_objects_to_buffer();
      ShowSpaceView();
    }
    // Two columns left per step take the carrier from 520 to 320 over the full approach.
    anchorX = static_cast<int16_t>(anchorX - 2);
    // From 300 this reaches 1300 at most, still nearer than the carrier's 2000, so the order of
    // the two in depth does not change.
    asObjDistancesTable[kPlayerSlot] = static_cast<int16_t>(asObjDistancesTable[kPlayerSlot] + 10);
    // The eye is moved here by its own velocity, once per step, whether or not the frame was
    // drawn.
    AddFixedVectors(&aShipPositionsArray[kEyeSlot], &aShipVelocity[kEyeSlot],
                    &aShipPositionsArray[kEyeSlot]);
  }
}

// One frame of the roll onto the deck: the carrier's deck, the crew and the fighter.
void DeckFrame(RLEShape* approach, RLEShape* fighter, int32_t fx, int32_t fy, int32_t scale,
               int32_t crewX, int32_t crewY, int32_t doorX) {
  // The deck, the crew and the parts in front take their places from the background's corner, so
  // they slide together when the caller moves it. The fighter and the door have columns of their
  // own.
  const int32_t ax = nScrambleBackgroundRightCoordX;
  const int32_t ay = nScrambleBackdropPositionY;
  DrawInView(approach, 0, ax + 239, ay);
  DrawInView(approach, 1, ax + 240, ay);
  DrawScrambleActor(0);
  // The drawing order is the depth: actor 0 is behind the fighter, while the other actors, the
  // crew and the door piece may cover it.
  DrawInView(fighter, 16, fx, fy, scale);
  for (int actor : {3, 4, 1}) DrawScrambleActor(actor);
  DrawInView(pScrambleActorShape, 16, crewX, crewY);
  DrawInView(pScrambleActorShape, 8, ax + 80, ay + 134);
  DrawInView(approach, 2, doorX, ay);
  DIBwaitForVerticalBlank();
  ShowSpaceView();
}

// Where the marks of a damaged fighter may show, per ship type. The table begins with the
// marks of ship type 0 that the deck scene is known to place; the others are spread over each
// fighter's hull, clear of its cockpit.
struct DetailTable {
  // Wrapped in a struct because a function cannot return a bare array, and the table is built by
  // one at compile time.
  ScrambleShipDetail a[kScrambleDamageShipTypes][kScrambleDamageSlots];
};
constexpr DetailTable BuildDetailTable() {
  DetailTable table{};
  for (int t = 0; t < kScrambleDamageShipTypes; ++t) {
    for (int k = 0; k < kScrambleDamageSlots; ++k) {
      // The remainders keep frames within 0-9, x within -120 to 39 and y within -25 to 19. Type 0,
      // slot 3 gives frame 9 at (-9, 8).
      table.a[t][k].cFrame = static_cast<int8_t>((k * 3 + t) % 10);
      table.a[t][k].x = static_cast<int16_t>(-120 + (k * 37 + t * 13) % 160);
      table.a[t][k].y = static_cast<int16_t>(-25 + (k * 11 + t * 7) % 45);
    }
  }
  // Written after the loops, since these three replace the computed marks of the first slots.
  table.a[0][0] = {2, 23, 5};
  table.a[0][1] = {3, -112, 16};
  table.a[0][2] = {6, -94, -23};
  return table;
}
constexpr DetailTable kDetailTable = BuildDetailTable();

}  // namespace

// A reference to the table inside the struct, so nothing is copied and both dimensions stay part
// of the type.
const ScrambleShipDetail (&aaScrambleShipDetails)[kScrambleDamageShipTypes][kScrambleDamageSlots] =
    kDetailTable.a;
// Indexed by the damage level, like the canopy lists and the remarks, so the three must keep the
// same order of levels.
const int16_t anLandingDamageDetailCounts[kLandingDamageLevels] = {0, 8, 16, 24};
// Levels 2 and 3 share the heavy list and differ only in the number of marks and the remark.
const int8_t* const apLandingCanopyFrames[kLandingDamageLevels] = {
    acLandingCanopyFramesLight, acLandingCanopyFramesModerate, acLandingCanopyFramesHeavy,
    acLandingCanopyFramesHeavy};
const int16_t asCarrierLaunchViewData[] = {12, 11, 1, 90, 90, 0, 9, -90, 0, 0, 20, 3, 15, -1};
const int16_t asEjectionViewScript[] = {3, 11, 14, 70, 3, 10, 14, 80, 3, 4, -1};

// Fills the first slots with different random numbers, drawing again whenever one is already
// taken. The loop can end only while the clamp's upper limit does not exceed the number of slots
// to draw from. The caller's array must have room for the clamped count.
void ChooseLandingDamageMarks(int16_t count, int8_t* slots) {
  const int16_t wanted = std::clamp<int16_t>(count, 0, kScrambleMostDamageMarks);
  for (int16_t m = 0; m < wanted; ++m) {
    for (;;) {
      const auto slot = static_cast<int8_t>(RandomInRange(0, kScrambleDamageSlots - 1));
      // Compares with the entries chosen in this call only, so what an earlier landing left in the
      // array does not matter.
      if (std::find(slots, slots + m, slot) == slots + m) {
        slots[m] = slot;
        break;
      }
    }
  }
}

// The test comes before the table is read, so a step below 0 or above 4 gives -1 and no access
// outside its five entries.
int16_t EjectionSecondaryFrame(int32_t step) {
  return step == 2 || step == 4 ? asEjectionSecondaryFrames[step] : -1;
}

void ShowCarrierLaunchSequence(int8_t object) {
  const int16_t touched = object;
  // Without the object the player touched there is no carrier to come in to.
  if (touched <= kPlayerSlot || touched > kLastObjectSlot) return;
  // Resource 0 is left in place here and freed only after the sequence.
  for (int16_t resource = 1; resource <= 3; ++resource) free_ship(resource);
  // A slot that is already free gets a capital ship's class. ApproachFlight writes this class back
  // on each step, and a free class would leave the carrier's slot empty for the drawing.
  const int32_t objectClass =
      aeObjectClass[touched] != kClassFree ? aeObjectClass[touched] : kClassCapitalShip;
  remove_nav_point_objects();
  ResetSoundState();
  spacetrack(kApproachTrack, 2, 0);
  RLEShape* approach = LoadSceneShape(kHangarFile, kApproachSection);
  pScrambleActorShape = LoadSceneShape(kHangarFile, kActorSection);
  const int32_t type = PlayerShipType();
  // Borrowed from the object type, so it is not freed with the pictures loaded here.
  auto* fighter = static_cast<RLEShape*>(GetObjectTypeShape(type));

  // Set before the script is started, because the scripted view works on this object.
  nScriptedViewObject = touched;
  initialize_scripted_view(asCarrierLaunchViewData);
  nScrambleBackgroundRightCoordX = 520;
  nScrambleBackdropPositionY = 64;
  aeObjectClass[kPlayerSlot] = kClassFighter;
  aeObjectTypeList[kPlayerSlot] = type;
  // From here the two slots are staged by hand: the player's own ship near at 300 and the carrier
  // far at 2000, with the approach picture in place of the carrier's usual shape.
  apObjShapeArray[kPlayerSlot] = fighter;
  awObjectScales[kPlayerSlot] = static_cast<uint16_t>(GetObjectTypeField(type, kOtScale));
  asObjectViewFrames[kPlayerSlot] = 36;
  asObjScreenAngles[kPlayerSlot] = 180;
  asObjDistancesTable[kPlayerSlot] = 300;
  aeObjectClass[touched] = objectClass;
  apObjShapeArray[touched] = approach;
  asObjectViewFrames[touched] = 3;
  asObjScreenAngles[touched] = 0;
  asObjScreenScalesArray[touched] = 256;
  asObjDistancesTable[touched] = 2000;
  bEscapePressedFlag = 0;
  nFrameSkipCounter = 1;
  int32_t h = 64;
  ApproachFlight(touched, objectClass, approach, &h);

  if (!Escaped()) {
    // The eye takes over the carrier's orientation, place and radius, so space is now seen from
    // the carrier while the deck is drawn over it.
    copy_frame(touched, kEyeSlot);
    aShipPositionsArray[kEyeSlot] = aShipPositionsArray[touched];
    asObjectCollisionRadius[kEyeSlot] = asObjectCollisionRadius[touched];
    nScrambleBackgroundRightCoordX = 0;
    nScrambleBackdropPositionY = 0;
    // Sends the scramble actors into the space view instead of the scene buffer. It is set back at
    // the end, and the hangar scenes would draw to the wrong place without that.
    pScrambleView = &stSpaceBufferViewport;
    ConfigureScrambleActor(100, 80, 1, 0, pScrambleActorShape, 256, 0, kFlipNone, 0);
    ConfigureScrambleActor(116, 130, 0, 0, pScrambleActorShape, 256, 0, kFlipNone, 1);
    ConfigureScrambleActor(300, 110, -4, 0, pScrambleActorShape, 192, 0, kFlipLeftRight, 3);
    ConfigureScrambleActor(301, 110, -4, 0, pScrambleActorShape, 192, 0, kFlipLeftRight, 4);
    PlaySfxWaveFileByNumber(18, -1, 0);
    int32_t x = 200;
    int32_t y = 32;
    int32_t g = 180;
    int32_t scale = 24576 / 100;
    // Thirty-five steps bring the fighter closer: the scale grows from 24576 / 100 = 245 to 24576
    // / 66 = 372, and the last value is kept for the roll that follows.
    for (int32_t f = 100; f >= 66 && !Escaped(); --f) {
      alter_yaw(-1, kEyeSlot);
      scale = static_cast<uint16_t>(24576 / f);
      if (SpaceFrame()) {
        DeckFrame(approach, fighter, x, y, scale, nScrambleBackgroundRightCoordX + 60,
                  nScrambleBackdropPositionY + 10, g);
      }
      nScrambleBackgroundRightCoordX = static_cast<int16_t>(nScrambleBackgroundRightCoordX + 2);
      x -= 2;
      y += 1;
      g += 4;
    }
    // The place the first loop ends at when not interrupted: 200 less 35 steps of 2 is 130, and 32
    // plus 35 is 67. The door, from 180 by fours, has likewise reached the 320 used below, so
    // nothing jumps.
    x = 130;
    y = 67;
    int32_t crewY = 10;
    for (int32_t j = 0; j <= 48 && !Escaped(); ++j) {
      // The roll runs in two parts: steps 0-7 follow the path, then steps 8-21 only sink. After
      // that the fighter stands at (123, 96).
      if (j <= 7) {
        x += aCarrierLaunchFighterPath[j][0];
        y += aCarrierLaunchFighterPath[j][1];
      }
      if (j == 8) PlaySfxWaveFileByNumber(11, -1, 0);
      if (j >= 8 && j <= 21) y += asCarrierLaunchFighterDeltaY[j - 8];
      if (j == 22) {
        // Cuts off the sounds still playing before the next one starts.
        FlushSoundEffects();
        PlaySfxWaveFileByNumber(19, -1, 0);
      }
      if (SpaceFrame()) {
        DeckFrame(approach, fighter, x, y, scale, nScrambleBackgroundRightCoordX + j + 60,
                  nScrambleBackdropPositionY + crewY, 320);
      }
      // The crew picture moves one line up after every seventh step, besides its one column to the
      // right per step.
      if ((j + 1) % 7 == 0) --crewY;
    }
  }
  bEscapePressedFlag = 0;
  ResetSoundState();
  StopMusic(0);
  // The slot borrowed the approach picture, which is freed below. It is cleared before the object
  // is removed so that neither the removal nor later drawing meets that shape.
  apObjShapeArray[touched] = nullptr;
  remove_object(touched);
  free_ship(0);
  apObjShapeArray[kPlayerSlot] = nullptr;
  FreeSceneShape(&approach);
  FreeSceneShape(&pScrambleActorShape);
  pScrambleView = &stSceneBuffer;
  end_scripted_view();
}

void landing(int16_t damageLevel) {
  // Keeps the level a valid index for the mark counts, the canopy lists and the remarks. A
  // negative level counts as clean and one too high as the worst.
  const int16_t level = std::clamp<int16_t>(damageLevel, 0, kLandingDamageLevels - 1);
  spacetrack(kDeckTrack, 2, 0);
  // Lets joystick buttons be noticed while the scene waits. It is taken out again on the way out.
  SetEventManagerPump(PollJoystickButtonEvents);
  InitializeConversationViewport();
  nScrambleShipDetailCount = anLandingDamageDetailCounts[level];
  // Drawn once before the first frame, so the marks keep their places on the hull for the whole
  // scene.
  ChooseLandingDamageMarks(nScrambleShipDetailCount, acScrambleShipDetailSlots);

  const int32_t type = PlayerShipType();
  nScrambleShipType = type;
  pScrambleView = &stSceneBuffer;
  pScramblePiecesShape = LoadSceneShape(CockpitLogicalFile(type), kScramblePiecesSection);
  pScrambleBackgroundShape = LoadSceneShape(kHangarFile, kScrambleBackgroundSection);
  pScramblePilotShape = LoadSceneShape(kHangarFile, kPilotFigureSection);
  pScrambleActorShape = LoadSceneShape(kHangarFile, kActorSection);
  pScrambleDamageShape = LoadSceneShape(kHangarFile, kDamageMarkSection);
  pScrambleOverlayShape = LoadSceneShape(kHangarFile, kLandingOverlaySection);
  pScrambleCanopyShape = LoadSceneShape(kHangarFile, kClosedCanopySection);
  bScrambleCanopyClosed = 1;
  InitializeConversationText();
  nScrambleBackgroundRightCoordX = 32;
  nScrambleBackdropPositionY = 0;
  RLEShape* actors = pScrambleActorShape;
  ConfigureScrambleActor(140, 88, 2, 0, actors, 128, 0, kFlipNone, 3);
  ConfigureScrambleActor(139, 88, 2, 0, actors, 128, 0, kFlipNone, 4);
  ConfigureScrambleActor(240, 94, -1, 0, actors, 256, 0, kFlipLeftRight, 0);
  ConfigureScrambleActor(160, 120, 0, 0, actors, 256, 0, kFlipNone, 2);
  nScrambleCanopyOffset = 0;
  nSceneScrambleCanopyFrameValue = 34;
  // The overlay stays hidden through the first loop and gets its place only when the second one
  // begins.
  stScrambleOverlay = {kScrambleNoOverlay, 0};
  nScrambleCockpitAngle = 0;
  // Each hull has its own starting place for the ship and its cockpit detail. Types above 2 share
  // the default, and only type 0 uses the angle.
  switch (type) {
    case 0:
      stScramblePlayerShipPos = {124, 140};
      stScrambleCockpitDetail = {69, 115};
      nScrambleCockpitAngle = 360;
      break;
    case 1:
      stScramblePlayerShipPos = {124, 130};
      stScrambleCockpitDetail = {94, 125};
      break;
    case 2:
      stScramblePlayerShipPos = {124, 134};
      stScrambleCockpitDetail = {124, 132};
      break;
    default:
      stScramblePlayerShipPos = {124, 126};
      stScrambleCockpitDetail = {96, 113};
      break;
  }
  bEscapePressedFlag = 0;
  nFrameSkipCounter = 1;
  PlaySfxWaveFileByNumber(17, -1, 0);
  for (int pass = 0; pass < 30 && !Escaped(); ++pass) {
    DrawScrambleFrame();
    stScramblePlayerShipPos.y = static_cast<int16_t>(stScramblePlayerShipPos.y - 2);
    stScrambleCockpitDetail.y = static_cast<int16_t>(stScrambleCockpitDetail.y - 2);
  }
  FlushSoundEffects();
  if (!Escaped()) {
    // Placed from where the ship has come to rest, so it fits every type. For type 0 it starts at
    // (304, 130) and after 30 passes has moved to (184, 100).
    stScrambleOverlay = {static_cast<int16_t>(stScramblePlayerShipPos.x + 180),
                         static_cast<int16_t>(stScramblePlayerShipPos.y + 50)};
    PlaySfxWaveFileByNumber(15, -1, 0);
    const int8_t* canopy = apLandingCanopyFrames[level];
    int next = 0;
    for (int pass = 1; pass <= 30 && !Escaped(); ++pass) {
      DrawScrambleFrame();
      stScrambleOverlay.x = static_cast<int16_t>(stScrambleOverlay.x - 4);
      stScrambleOverlay.y = static_cast<int16_t>(stScrambleOverlay.y - 1);
      // Three ways to move the detail: type 0 turns it from 360 down to 300, type 2 lifts it one
      // line on the first pass and then slides it, and the others slide it two columns on each
      // pass.
      if (type == 0) {
        nScrambleCockpitAngle = static_cast<int16_t>(nScrambleCockpitAngle - 2);
      } else if (type == 2 && pass == 1) {
        stScrambleCockpitDetail.y = static_cast<int16_t>(stScrambleCockpitDetail.y - 1);
      } else {
        stScrambleCockpitDetail.x = static_cast<int16_t>(stScrambleCockpitDetail.x + 2);
      }
      // One entry per pass from the seventh on. At the end mark the index stops, so the canopy
      // keeps the last frame and the list is not overrun. Each value is drawn on the following
      // pass, because the frame was drawn before this step.
      if (pass >= 7 && canopy[next] != kCanopyListEnd) nScrambleCanopyOffset = canopy[next++];
    }
  }
  FlushSoundEffects();
  // An Escape during the animation skips the remark and its wait as well.
  if (!Escaped()) {
    ClearViewport(&stCurrentConvTextViewport, cBlackColour);
    pCurTextContext = &stCurrentConvTxtCtx;
    FormatTextBufferFromStart("%X%Y%F%s%P", 0, 160, cBlueColour,
                              SdlTranslateText("font0", kLandingRemarks[level]));
    Present();
    ReleaseTextFont(0);
    WaitForSceneAdvance(kRemarkWait);
  }
  bEscapePressedFlag = 0;
  ReleaseScramblePictures();
  bScrambleCanopyClosed = 0;
  // This count and the canopy flag are shared with the other hangar drawing, so they are cleared
  // or the next scene would show this landing's damage.
  nScrambleShipDetailCount = 0;
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  SetEventManagerPump(nullptr);
  StopMusic(0);
}

// Runs in three stages: the seat rises out of the cockpit, the cockpit drops away from the pilot's
// view, and the pilot tumbles while the fighter explodes. An Escape skips the stages still to
// come, but the release at the end runs in any case, so handles that may not have been filled
// start out as null.
void ejection_sequence() {
  free_all_slots();
  free_cockpit();
  spacetrack(kEjectionTrack, 2, 0);
  force_view(kViewRearAlternate, 0);
  const int32_t cockpitFile = CockpitLogicalFile(PlayerShipType());
  RLEShape* cockpit = LoadSceneShape(cockpitFile, kCockpitPictureSection);
  RLEShape* sprites = LoadSceneShape(kEjectionFile, kEjectionSpriteSection);
  PlaySfxWaveFileByNumber(33, -1, 0);
  bEscapePressedFlag = 0;
  int32_t y = 199;
  int32_t step = 4;
  for (int32_t i = 0; i < 10 && !Escaped(); ++i) {
    if (SpaceFrame()) {
      if (cockpit != nullptr) DrawSpriteDefault(&stSpaceBufferViewport, 0, 0, cockpit, 0);
      // The seat's picture stops changing at the fifth step and is held while it rises on.
      const int32_t seat = std::min(i, 4);
      DrawInView(sprites, asEjectionPrimaryFrames[seat], 160, y);
      // Takes the step itself, not the held one, so the second sprite of step 4 shows once and
      // does not stay on.
      if (EjectionSecondaryFrame(i) >= 0) DrawInView(sprites, EjectionSecondaryFrame(i), 160, y);
      DrawInView(sprites, 5, 160, y + 1);
      ShowSpaceView();
    }
    // The seat waits for two steps and then gains speed by 4 up to 20 lines a step: 199, 195, 187,
    // 175, 159, 139. This is outside the drawn branch, so skipped frames do not slow it.
    if (i >= 2) {
      y -= step;
      step = std::min(step + 4, 20);
    }
  }
  FreeSceneShape(&cockpit);
  FreeSceneShape(&sprites);

  void* templates = nullptr;
  RLEShape* pilotShape = nullptr;
  if (!Escaped()) {
    // Nothing reads the view templates, yet a file 8 without them (or one that failed to load)
    // ended the game at every ejection with the report of too little memory. The ejection now
    // goes on without them, and the load's fault is named on standard error.
    templates = FetchDiskPacketRetrying(kViewTemplateFile, kViewTemplateSection, kLoadFlagQuiet);
    if (templates == nullptr) {
      std::fprintf(stderr, "%s The ejection goes on without its view templates.\n",
                   DescribePacketLoadFailure(kViewTemplateFile, kViewTemplateSection).c_str());
    }
    pilotShape = LoadSceneShape(kEjectionFile, kEjectedPilotSection);
    // The type only borrows the picture. It is set to null again before the picture is freed at
    // the end.
    SetObjectTypeShape(kEjectedPilotType, pilotShape);
  }
  int16_t pilot = kNoSlot;
  if (!Escaped()) {
    pilot = find_vacant_3d_object();
    // With no vacant slot the cockpit still drops away, but the last stage is left out because it
    // needs the pilot object.
    if (pilot != kNoSlot) {
      set_objects_data(pilot, kEjectedPilotType, -1);
      asObjectCounterArray[pilot] = 32000;
      copy_frame(kPlayerSlot, pilot);
      aShipPositionsArray[pilot] = aShipPositionsArray[kPlayerSlot];
      FixedVector push;
      // The pilot keeps the fighter's velocity and gets a push along the negated up vector.
      // Without the first part the fighter would race away from him.
      ScaleFixedVector(&aShipUpVector[kPlayerSlot], -1280, &push);
      AddFixedVectors(&aShipVelocity[kPlayerSlot], &push, &aShipVelocity[pilot]);
      force_view(kViewInside, pilot);
    }
    RLEShape* lower = LoadSceneShape(cockpitFile, kCockpitLowerSection);
    RLEShape* upper = LoadSceneShape(cockpitFile, kCockpitUpperSection);
    PlaySfxWaveFileByNumber(34, -1, 0);
    int32_t e = 39;
    for (int32_t pass = 0; pass < 10 && !Escaped(); ++pass) {
      if (SpaceFrame()) {
        if (lower != nullptr) DrawSpriteDefault(&stSpaceBufferViewport, 0, e + 1, lower, 0);
        if (upper != nullptr) DrawSpriteDefault(&stSpaceBufferViewport, 0, e, upper, 0);
        ShowSpaceView();
      }
      e += 20;
    }
    FreeSceneShape(&lower);
    FreeSceneShape(&upper);
  }
  if (!Escaped() && pilot != kNoSlot) {
    load_all_slots();
    // A quarter turn about the right axis: the eye looks along the fighter's up vector and its own
    // up is the fighter's forward, negated. Without the negation the three axes would form a
    // mirrored view.
    aShipFwdVec[kEyeSlot] = aShipUpVector[kPlayerSlot];
    aShipRightVector[kEyeSlot] = aShipRightVector[kPlayerSlot];
    aShipUpVector[kEyeSlot] = aShipFwdVec[kPlayerSlot];
    negate_vector(&aShipUpVector[kEyeSlot]);
    FixedVector below;
    // Steps back from the pilot against his up vector. His frame was copied from the fighter's, so
    // the eye, looking along that direction, has him ahead.
    ScaleFixedVector(&aShipUpVector[pilot], -153600, &below);
    AddFixedVectors(&aShipPositionsArray[pilot], &below, &aShipPositionsArray[kEyeSlot]);
    nScriptedViewObject = pilot;
    initialize_scripted_view(asEjectionViewScript);
    SetMusBreakpt(0, 0);
    for (int32_t i = 0; i <= 200 && !Escaped(); ++i) {
      alter_pitch(4, pilot);
      if (SpaceFrame()) ShowSpaceView();
      // Tested apart from the drawing, so a skipped frame cannot swallow the explosion.
      if (i == 10) {
        Explosion(kPlayerSlot);
        PlaySfxWaveFileByNumber(4, -1, 0);
      }
    }
  }
  bEscapePressedFlag = 0;
  end_scripted_view();
  if (templates != nullptr) ReleasePacketHandle(templates);
  // The object goes first, then the type's picture, then the picture itself, so nothing still
  // points to it when it is freed.
  if (pilot != kNoSlot) remove_object(pilot);
  SetObjectTypeShape(kEjectedPilotType, nullptr);
  FreeSceneShape(&pilotShape);
  FadeOut();
  free_all_slots();
  StopMusic(0);
}

void stranded_sequence() {
  nCannedSceneMode = 1;
  free_cockpit();
  force_view(kViewFlyBy, 0);
  pIntroFont = LoadSceneShape(kIntroFontFile, kIntroFontSection);
  const char* drift = SdlTranslateText("intro", kStrandedText);
  const char* theEnd = SdlTranslateText("intro", "THE END");
  bEscapePressedFlag = 0;
  for (int32_t i = 0; i < 400 && !Escaped(); ++i) {
    // A skipped frame still counts as a step, so the texts come at the same point of the drift
    // however few frames are drawn.
    if (!SpaceFrame()) continue;
    // The later text is tested first: steps 0-159 show none, 160-299 the drift and 300-399 the
    // end. The text has to be printed again in each drawn frame, since it goes into the view
    // buffer.
    if (i >= 300) {
      print_subtitle(&stSpaceBufferViewport, 0, theEnd);
    } else if (i >= 160) {
      print_subtitle(&stSpaceBufferViewport, 0, drift);
    }
    ShowSpaceView();
  }
  free_all_slots();
  FreeSceneShape(&pIntroFont);
  // The screen view is set back to full height before the fade, so the fade and the clearing cover
  // all of its lines. The bottom is inclusive, hence the minus one.
  stScreenView.top = 0;
  stScreenView.bottom = kScreenHeight - 1;
  FadeOut();
  nCannedSceneMode = 0;
  bEscapePressedFlag = 0;
}

void RunAnimationDemoLoop(int32_t demo) {
  // For the demos that need a flying world: the objects of the current series first, then the
  // cockpit of the player's ship.
  const auto worldAndCockpit = [] {
    init_Kelvra_objects(stCampaignState.cSeries);
    InitializeCockpitResources(PlayerShipType());
  };
  // The two flags choose which halves of a transition are shown, each followed by a wait for a
  // key.
  const auto transition = [](int32_t number, bool first, bool second) {
    if (first) {
      ShowMeanwhileTransition(number, 0);
      WaitForInputKey();
    }
    if (second) {
      ShowMeanwhileTransition(number, 1);
      WaitForInputKey();
    }
  };
  switch (demo) {
    case 0:
      worldAndCockpit();
      death_sequence();
      WaitForInputKey();
      break;
    case 1:
      worldAndCockpit();
      LaunchPlayerShip();
      WaitForInputKey();
      break;
    case 2: Briefing(stCampaignState.cSeries, stCampaignState.cMission); break;
    case 3: PlayScrambleHangarScene(); break;
    case 4:
      scramble();
      WaitForInputKey();
      break;
    case 5:
      init_Kelvra_objects(stCampaignState.cSeries);
      // Takes slot 1 as the carrier and counts on the objects just created to have filled it.
      ShowCarrierLaunchSequence(1);
      free_constellation();
      free_Kelvra();
      WaitForInputKey();
      break;
    case 6:
      landing(3);
      WaitForInputKey();
      break;
    case 7: Title_Sequence(); break;
    case 8: RecRoom(); break;
    case 10: DeBriefing(stCampaignState.cSeries, stCampaignState.cMission); break;
    case 11: funeral_sequence(1); break;
    case 12: AwardCampaignMedal(nPendingMedalIndex); break;
    case 13: BarracksScreen(); break;
    case 14:
      landing(0);
      WaitForInputKey();
      break;
    case 15: Office(); break;
    case 16: ShowCampaignVictorySequence(); break;
    case 17: ShowArdentGaleEscapeScene(); break;
    case 18:
    case 19:
    case 20:
    // Demos 18-21 are transitions 0-3 with both halves. The numbers 4 and 6, further down, show
    // only one half.
    case 21: transition(demo - 18, true, true); break;
    case 22: funeral_sequence(0); break;
    case 23: transition(4, false, true); break;
    case 24: transition(5, true, true); break;
    case 25: transition(6, true, false); break;
    // An unknown number, 9 among them, plays nothing and goes straight to the exit below.
    default: break;
  }
  QuitSquadron("Animation demo over.");
}

void ResetLanding() {
  ReleaseScramblePictures();
  ResetScrambleActors();
}
