// The cockpit's life: loading it for a mission, freeing it, laying the screen out for a view,
// and the per-frame update that refreshes every panel element in its order.
#include "game/cockpit/cockpit.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/cockpit_layout.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/cockpit/weapon_display.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pilot_speech.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"

// Loads a cockpit's art, viewports, text contexts and saved-background buffers, lays out the
// screen for a view mode, refreshes the panel and releases it all again.
// InitializeCockpitResources sets bCockpitResourcesActive, which gates the drawing and tells
// free_cockpit that there is something to release. initialize_cockpit then draws the art of the
// chosen view and prepares the space view buffer, and update_cockpit runs the per-frame work in a
// fixed order. The view can also be set up with no cockpit loaded, in which case the drawing steps
// are skipped. stScreenView must be ready before a load, because the panel viewports start as
// copies of it.
uint8_t cCurrentCockpitView = 0;
// Derived from cCurrentCockpitView through CockpitLogicalFile; 17 is the file of cockpit 0.
uint8_t cCockpitLogicalFile = 17;
int32_t bCockpitResourcesActive = 0;

// An entry may stay null; DrawFullScreenShape then fetches that view's art from disk each time it
// is drawn.
void* apCockpitShapesList[kCockpitArtViews] = {};
void* pCockpitPilotShape = nullptr;
void* pCurrentScreenViewportPkt = nullptr;
void* pCockpitDamageShape = nullptr;
void* pCockpitWeaponShapePtr = nullptr;
void* pTgtLockShapePtr = nullptr;
void* pCurrentPilotHandShapePtr = nullptr;
void* pVelmontCommBackground = nullptr;
void* pCommStaticShape = nullptr;
void* pMazrukaiCommBackground = nullptr;
void* pCockpitExplosionShape = nullptr;
void* pCockpitIndicatorShape = nullptr;
void* pCinematicViewBackdropPtr = nullptr;
void* pLogicRearViewBackdropPtr = nullptr;
void* apCommunicationPortraitShapesTable[kWingmanPortraitCount] = {};

namespace {

// Marks art that belongs to the current cockpit instead of a fixed file; LoadShapeSet is handed
// cCockpitLogicalFile along with the lists that use it.
constexpr int16_t kCockpitFile = -1;
constexpr int16_t kCockpitCommonFile = 8;
constexpr int16_t kPilotHandFile = 2;
constexpr int16_t kCommunicationShapesFile = 11;
constexpr uint8_t kFirstCockpitFile = 17;
constexpr uint8_t kDw2CockpitFile = 81;
// The view packet and the cinematic backdrop share section number 6 but lie in different files,
// the cockpit's own and the common one.
constexpr int16_t kViewPacketSection = 6;
constexpr int16_t kCinematicBackdropSection = 6;
constexpr int16_t kRearBackdropSection = 7;
// The flags given when a list is loaded are given again when it is freed, so a change here reaches
// both sides.
constexpr uint32_t kPrimaryListFlags = kLoadFlagQuiet;
constexpr uint32_t kSecondaryListFlags = 0;
constexpr int32_t kVideoBudgetNeeded = 23000;
constexpr int32_t kAllGraphicsMemory = 2;
constexpr int32_t kMissileOnTailCommand = 3;
constexpr int32_t kNavMarkerFrame = 2;
constexpr int32_t kFirstMarkerFrame = 21;  // the damage report's component markers, 21-29
constexpr int32_t kLastMarkerFrame = 29;
constexpr int32_t kStrandedEnemyRange = 30000;
constexpr int32_t kSpeedReadoutScale = 10;

}  // namespace

PacketResourceDescriptor aCockpitPrimaryResources[] = {
    {&pCockpitPilotShape, kCockpitFile, 4},      {&pCockpitDamageShape, kCockpitFile, 7},
    {&pCockpitWeaponShapePtr, kCockpitFile, 9},  {&apCockpitShapesList[0], kCockpitFile, 0},
    {&apCockpitShapesList[1], kCockpitFile, 1},  {&apCockpitShapesList[2], kCockpitFile, 2},
    {&apCockpitShapesList[3], kCockpitFile, 3},  {nullptr, 0, 0}};
PacketResourceDescriptor aCockpitSecondaryResources[] = {
    {&pCockpitDamageShape, kCockpitFile, 7},
    {&pCockpitWeaponShapePtr, kCockpitFile, 9},
    {&pCockpitIndicatorShape, kCockpitCommonFile, 4},
    {&pTgtLockShapePtr, kCockpitCommonFile, 0},
    {nullptr, 0, 0}};
// The hand and explosion shapes stand in this list and in neither of the two above.
// InitializeCockpitResources does not load this list, so it tests both pointers before it makes
// their buffers.
PacketResourceDescriptor aCockpitResourceDescriptors[] = {
    {&pTgtLockShapePtr, kCockpitCommonFile, 0},
    {&pCurrentPilotHandShapePtr, kPilotHandFile, 3},
    {&pVelmontCommBackground, kCommunicationShapesFile, 0},
    {&pCommStaticShape, kCommunicationShapesFile, 11},
    {&pMazrukaiCommBackground, kCommunicationShapesFile, 9},
    {&pCockpitExplosionShape, kCockpitCommonFile, 5},
    {&pCockpitIndicatorShape, kCockpitCommonFile, 4},
    {&pCinematicViewBackdropPtr, kCockpitCommonFile, kCinematicBackdropSection},
    {&pLogicRearViewBackdropPtr, kCockpitCommonFile, kRearBackdropSection},
    {&apCommunicationPortraitShapesTable[0], kCommunicationShapesFile, 1},
    {&apCommunicationPortraitShapesTable[1], kCommunicationShapesFile, 2},
    {&apCommunicationPortraitShapesTable[2], kCommunicationShapesFile, 3},
    {&apCommunicationPortraitShapesTable[3], kCommunicationShapesFile, 4},
    {&apCommunicationPortraitShapesTable[4], kCommunicationShapesFile, 5},
    {&apCommunicationPortraitShapesTable[5], kCommunicationShapesFile, 6},
    {&apCommunicationPortraitShapesTable[6], kCommunicationShapesFile, 7},
    {&apCommunicationPortraitShapesTable[7], kCommunicationShapesFile, 8},
    {nullptr, 0, 0}};

Viewport stLeftVdu = {};
Viewport stRightVduViewport = {};
Viewport stCockpitBar = {};
Viewport stPilotHandView = {};
Viewport stPilotHandComposite = {};
Viewport stPilotHandBackdropView = {};
TextContext stLeftVduTextContext = {};
TextContext stRightVduTxtContext = {};
TextContext stCurrentCockpitReadoutTextCtx = {};

// Each of these buffers goes with a size below. Background fills the pair and FreeBlock empties
// it, so a size of 0 means there is no buffer.
void* pRadarMarkerBackground = nullptr;
void* pReleaseWeaponDisplayBackground = nullptr;
void* pCockpitExplosionBackground = nullptr;
void* pDamageDisplayBackground = nullptr;
uint32_t nRadarMarkerBackgroundSize = 0;
uint32_t nReleaseWeaponBackgroundSize = 0;
uint32_t nCockpitExplosionBackgroundSize = 0;
uint32_t nDamageDisplayBackgroundSize = 0;

uint8_t bCommVideoEnabled = 0;

namespace {

RLEShape* Shape(void* packet) { return static_cast<RLEShape*>(packet); }

// A tagged block of size bytes (its size recorded), or null for none.
void* Background(int32_t size, uint32_t* recorded) {
  *recorded = 0;
  // A size of 0 is what LargestFrame returns when it measures nothing. The test also keeps a
  // negative size from becoming a huge unsigned one in the cast below.
  if (size <= 0) return nullptr;
  void* block = AllocateTaggedMemory(static_cast<uint32_t>(size), kLoadFlagTagged);
  if (block != nullptr) *recorded = static_cast<uint32_t>(size);
  return block;
}

// Both ends are included, so one frame is measured by passing it twice. A buffer of the result's
// size can hold whichever frame of the range covers the screen.
int32_t LargestFrame(void* shape, int32_t first, int32_t last) {
  int32_t largest = 0;
  for (int32_t frame = first; frame <= last; ++frame) {
    const int32_t size = MeasureShapeFrameStorage(Shape(shape), frame);
    if (size > largest) largest = size;
  }
  return largest;
}

// The largest frame the release animation shows over the player's missile and mine mounts.
int32_t LargestReleaseFrame() {
  // The buffer is sized from the mounts as they are now, so the player's loadout and the weapon
  // shape must be in place before the cockpit is loaded.
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  int32_t largest = 0;
  for (int m = 0; m < count; ++m) {
    const int32_t type = loadout.aMounts[m].eWeaponType;
    const int32_t objectClass = GetObjectTypeField(type, kOtClass);
    // Guns and other classes do not count towards the size; a loadout without missiles or mines
    // gives 0 and therefore no buffer.
    if (objectClass != kClassMissile && objectClass != kClassMine) continue;
    const int32_t frame = WeaponDisplayFrame(type, 0);
    largest = std::max(largest, LargestFrame(pCockpitWeaponShapePtr, frame, frame));
  }
  return largest;
}

// The context keeps a pointer to the viewport, so the rectangle may be set after the binding. The
// three cockpit contexts share one text buffer, so none can rely on its text lasting there.
void BindVduContext(TextContext* context, Viewport* viewport) {
  context->pViewport = viewport;
  SetTextContextBuffer(context, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  context->cAlignment = 0;
  InitializeTextContextFromFont(context, kCockpitFont, cPrimaryTextColour, cBlackColour);
}

void RegisterReadoutAt(int index, const CockpitPoint& at) {
  // The position reaches the readout through the text cursor alone, since the next call carries no
  // coordinates; the two calls must stay in this order.
  SetTextCursor(at.x, at.y);
  InitializeCockpitReadout(index, &stCurrentCockpitReadoutTextCtx);
}

void SetRect(Viewport* viewport, const CockpitRect& rect) {
  SetRectBounds(viewport, rect.left, rect.top, rect.right, rect.bottom);
}

// The two off-screen views start at their own 0,0, not at the hand's place on the screen. A failed
// allocation ends the program, so callers need no check.
void AllocateHandViewports(const CockpitRect& area) {
  for (Viewport* view : {&stPilotHandComposite, &stPilotHandBackdropView}) {
    *view = Viewport{};
    view->right = static_cast<int16_t>(area.right - area.left - 1);
    view->bottom = static_cast<int16_t>(area.bottom - area.top - 1);
    if (!AllocateViewport(view, cBlackColour, 0)) ReportOutOfMemoryAndExit("PILOT HAND");
  }
}

void FreeHandViewports() {
  free_viewport(&stPilotHandComposite);
  free_viewport(&stPilotHandBackdropView);
  // Emptying the views drops their pixel pointers, which lets ResetCockpit call this again after
  // free_cockpit has done so.
  stPilotHandComposite = Viewport{};
  stPilotHandBackdropView = Viewport{};
}

void FreeBlock(void** block, uint32_t* size) {
  FreePacketAndClear(block, 0);
  *size = 0;
}

// A view's art from the loaded list, or loaded, drawn and released at once.
void DrawFullScreenShape(void* cached, int16_t file, int16_t section) {
  // Cached art still belongs to its list and must not be released here. Art fetched below belongs
  // to this function, which releases it once drawn; if the fetch gives null, nothing is drawn.
  if (cached != nullptr) {
    DrawSpriteDefault(&stScreenView, 0, 0, Shape(cached), 0);
    return;
  }
  void* shape = FetchDiskPacketRetrying(file, section, 0);
  if (shape == nullptr) return;
  DrawSpriteDefault(&stScreenView, 0, 0, Shape(shape), 0);
  ReleasePacketHandle(shape);
}

void DrawCockpitArt(int view) {
  // The view number serves as both list index and section number, matching sections 0-3 of the
  // primary list.
  DrawFullScreenShape(apCockpitShapesList[view], cCockpitLogicalFile, static_cast<int16_t>(view));
}

// The cockpit draws only while it is loaded onto a screen (the view alone can be set up
// without them).
bool CockpitCanDraw() { return bCockpitResourcesActive != 0 && ViewportIsUsable(&stScreenView); }

// The screen's layout of a view mode: the art of the cockpit views, the backdrops of the
// outside views, and the geometry the space view shows through (-1 keeps the current one).
int32_t DrawScreenViewMode(int32_t mode) {
  const bool screen = CockpitCanDraw();
  // Without the cockpit frame the art, explosion and hand are skipped, but the displays below are
  // still refreshed because they depend on screen alone.
  const bool drawn = screen && bCockpitlessView == 0;
  switch (mode) {
    case 0:
      if (drawn) DrawCockpitArt(0);
      // The palette is reset even when nothing can be drawn.
      ResetCockpitPaletteEntries();
      // The explosion goes on after the art, which would otherwise paint over it.
      if (drawn) explosion_draw();
      reset_cockpit();
      if (screen) {
        // Fresh art has covered both displays, so they are marked invalid before update_VDUs runs.
        InvalidateVduMode(kLeftVdu);
        InvalidateVduMode(kRightVdu);
        update_VDUs();
        clear_head_up_display();
      }
      if (drawn) ResetPilotHandAnimation();
      return 0;
    case 1:
    case 2:
    case 3:
      // For the side and rear art the view number is also the geometry number, so it is returned
      // unchanged.
      if (drawn) DrawCockpitArt(mode);
      return mode;
    case 4:
      if (bIntroSceneResourcesActive == 1 && drawn) {
        DrawFullScreenShape(pCinematicViewBackdropPtr, kCockpitCommonFile,
                            kCinematicBackdropSection);
        DIBslam();
        DIBslamReal();
      }
      return kLetterboxViewMode;
    case 5:
      return kLetterboxViewMode;
    case 6:
      return kFullScreenViewMode;
    case 7:
      if (drawn) {
        DrawFullScreenShape(pLogicRearViewBackdropPtr, kCockpitCommonFile, kRearBackdropSection);
      }
      // This view uses the same geometry as the front view, although its backdrop comes from the
      // common file.
      return 0;
    default:
      return -1;
  }
}

}  // namespace

uint8_t CockpitLogicalFile(int32_t cockpit) {
  // Cockpit 3, for example, is file 17 + 3 = 20, unless it is the one cockpit that has file 81 to
  // itself.
  return cockpit == kDw2OwnShipCockpit ? kDw2CockpitFile
                                       : static_cast<uint8_t>(kFirstCockpitFile + cockpit);
}

int InitializeCockpitResources(int32_t cockpit) {
  if (bCockpitResourcesActive) {
    // Asking for the loaded cockpit again changes nothing: damage, lights and display modes stay
    // as they are.
    if (cockpit == cCurrentCockpitView) return 0;
    // The old cockpit is freed before cCurrentCockpitView changes, because free_cockpit derives
    // its file number from that variable.
    free_cockpit();
  }
  bCockpitResourcesActive = 1;
  cCurrentCockpitView = static_cast<uint8_t>(cockpit);
  cCockpitLogicalFile = CockpitLogicalFile(cockpit);
  clear_cockpit_damage();
  ClearHudGunReadouts();
  reset_cockpit();
  GetScreenUpdateFlag();

  LoadShapeSet(aCockpitPrimaryResources, kPrimaryListFlags, cCockpitLogicalFile);
  pCurrentScreenViewportPkt = LoadPacketAllocated(cCockpitLogicalFile, kViewPacketSection);

  // The copies take over the screen's pixels and full bounds; the two displays are narrowed to
  // their own rectangles further down.
  stCockpitBar = stScreenView;
  stRightVduViewport = stScreenView;
  stLeftVdu = stScreenView;

  BindVduContext(&stLeftVduTextContext, &stLeftVdu);
  set_mode(kLeftVdu, kVduModeWeapons);
  InvalidateVduMode(kLeftVdu);
  BindVduContext(&stRightVduTxtContext, &stRightVduViewport);
  // A training flight opens with the target display on the right, other flights with navigation.
  set_mode(kRightVdu, nTrainSimActive != 0 ? kVduModeTarget : kVduModeNavigation);
  InvalidateVduMode(kRightVdu);

  TextContext* readouts = &stCurrentCockpitReadoutTextCtx;
  readouts->pViewport = &stScreenView;
  SetTextContextBuffer(readouts, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  readouts->cAlignment = 0;
  InitializeTextContextFromFont(readouts, kCockpitFont, cPrimaryTextColour, cBlackColour);
  const CockpitLayout& layout = CurrentCockpitLayout();
  RegisterReadoutAt(kFrontShieldReadout, layout.stFrontShieldReadout);
  RegisterReadoutAt(kRearShieldReadout, layout.stRearShieldReadout);
  RegisterReadoutAt(kSetSpeedReadout, layout.stSetSpeedReadout);
  RegisterReadoutAt(kSpeedReadout, layout.stSpeedReadout);

  SetRect(&stLeftVdu, layout.stLeftVdu);
  SetRect(&stRightVduViewport, layout.stRightVdu);

  // The hand views exist only while the hand shape is loaded, and free_cockpit repeats this test
  // to release them.
  if (pCurrentPilotHandShapePtr != nullptr) {
    stPilotHandView = stScreenView;
    SetRect(&stPilotHandView, layout.stHandArea);
    AllocateHandViewports(layout.stHandArea);
  }

  // This must come before the buffers are made: the sizes below are measured from the lock and
  // weapon shapes in this list.
  LoadShapeSet(aCockpitSecondaryResources, kSecondaryListFlags, cCockpitLogicalFile);

  pRadarMarkerBackground = Background(
      LargestFrame(pTgtLockShapePtr, kNavMarkerFrame, kNavMarkerFrame), &nRadarMarkerBackgroundSize);
  pReleaseWeaponDisplayBackground = Background(LargestReleaseFrame(), &nReleaseWeaponBackgroundSize);
  if (pCockpitExplosionShape != nullptr) {
    // The buffer must fit the largest explosion frame, from 0 to the count less one, because it is
    // allocated once for the whole animation.
    pCockpitExplosionBackground =
        Background(LargestFrame(pCockpitExplosionShape, 0, kCockpitExplosionFrames - 1),
                   &nCockpitExplosionBackgroundSize);
  }
  pDamageDisplayBackground =
      Background(LargestFrame(pCockpitWeaponShapePtr, kFirstMarkerFrame, kLastMarkerFrame),
                 &nDamageDisplayBackgroundSize);
  // Without a buffer the release animation cannot run (reset_cockpit ran before it existed).
  if (pReleaseWeaponDisplayBackground == nullptr) cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;

  ResetScannerContacts();
  init_personalities();

  nCockpitExplosionFrame = kCockpitExplosionIdle;
  bRadioSilence = 0;
  // Either condition is enough, and the budget must exceed 23,000: exactly 23,000 fails unless the
  // memory setting is 2.
  bCommVideoEnabled =
      nSceneResourceBudgetValue > kVideoBudgetNeeded || nMemoryConfig == kAllGraphicsMemory ? 1 : 0;
  return 0;
}

void free_cockpit() {
  // A second call does nothing, so ResetCockpit may call this whether or not a cockpit is loaded.
  if (!bCockpitResourcesActive) return;
  // Clearing the flag first makes CockpitCanDraw false before any art or buffer goes away.
  bCockpitResourcesActive = 0;
  GetScreenUpdateFlag();
  FreePacketAndClear(&pCurrentScreenViewportPkt, 0);
  ReleaseTextFont(kCockpitFont);
  // The contexts would otherwise keep the released font.
  for (TextContext* context :
       {&stLeftVduTextContext, &stRightVduTxtContext, &stCurrentCockpitReadoutTextCtx}) {
    context->pFont = nullptr;
    context->pFontWorkspace = nullptr;
  }
  // The hand shape must still be loaded at this point, or the views allocated for it are passed
  // over.
  if (pCurrentPilotHandShapePtr != nullptr) FreeHandViewports();
  cCockpitLogicalFile = CockpitLogicalFile(cCurrentCockpitView);
  FreeShapeSet(aCockpitPrimaryResources, kPrimaryListFlags);
  FreeShapeSet(aCockpitSecondaryResources, kSecondaryListFlags);
  FreePacketAndClear(&pCockpitPilotShape, 0);
  FreeBlock(&pReleaseWeaponDisplayBackground, &nReleaseWeaponBackgroundSize);
  FreeBlock(&pCockpitExplosionBackground, &nCockpitExplosionBackgroundSize);
  FreeBlock(&pDamageDisplayBackground, &nDamageDisplayBackgroundSize);
  FreeCommDisplayResources();
  FreeBlock(&pRadarMarkerBackground, &nRadarMarkerBackgroundSize);
}

int initialize_cockpit(int32_t mode) {
  if (message_showing()) EndCommMenu();
  // Choosing the current mode again only clears or creates the space buffer and leaves the panel
  // art alone. With the cockpit frame off, the full layout below runs every time.
  if (bCockpitlessView == 0 && mode == cScreenViewMode) {
    if (stSpaceBufferViewport.pPixels != nullptr) {
      clear_view_buffer();
    } else {
      initialize_view_buffer();
    }
    return 0;
  }
  GetScreenUpdateFlag();
  // Clearing and full-screen art need the whole screen, so its bounds are widened here and put
  // back at the end. A return added in between would leave them wide.
  const Viewport saved = stScreenView;
  SetRectBounds(&stScreenView, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  if (stScreenView.pPixels != nullptr) ClearViewport(&stScreenView, cBlackColour);
  // The screen has just been cleared, so a background saved from under the explosion no longer
  // matches it.
  ForgetCockpitExplosionOnScreen();
  cCockpitLogicalFile = CockpitLogicalFile(cCurrentCockpitView);
  cScreenViewMode = static_cast<uint8_t>(mode);
  const int32_t geometry = DrawScreenViewMode(mode);
  if (geometry >= 0) set_up_screen_viewport(geometry);
  bViewBufferEnabled = 1;
  SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
  initialize_view_buffer();
  SetRectBounds(&stScreenView, saved.left, saved.top, saved.right, saved.bottom);
  return 0;
}

void ResetCockpitPaletteEntries() {
  const PaletteRgbWords black{0, 0, 0};
  for (int light = 0; light < kShieldHitLightCount; ++light) {
    // The fade table and the live palette are set to black together, so that they agree on the
    // starting colour.
    aPaletteFadeEntries[light] = black;
    SetPaletteEntry(kFirstShieldHitEntry + light, &black);
  }
  // These three values repeat the view's background colour 0, 0, 32 set below; a change to one
  // needs the same change to the other.
  asDamageFlashColour[0] = 0;
  asDamageFlashColour[1] = 0;
  asDamageFlashColour[2] = 32;
  const PaletteRgbWords background{0, 0, 32};
  SetPaletteEntry(cPrimaryViewBufferColour, &background);
}

void reset_cockpit() {
  // Goal and present state are cleared together, so no light is left with a change still to make.
  for (int light = 0; light < kCockpitLightCount; ++light) {
    abCockpitLightGoalArray[light] = 0;
    abCockpitIndicatorStatesArray[light] = 0;
  }
  // With a buffer present the animation frame is left alone, so a running release animation
  // survives the reset.
  if (pReleaseWeaponDisplayBackground == nullptr) cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;
}

void update_cockpit() {
  check_target();
  repair_internal_damage();
  // The test also keeps the remainder below from dividing by zero. One objective is refreshed per
  // call: with five objectives, frame 12 refreshes number 2.
  if (cMissionObjectiveCountValue != 0) {
    // The frame counter is 16 bits and turns negative after 32,767 frames: it is taken
    // unsigned so that the objective number stays inside the list.
    const auto frame = static_cast<uint16_t>(nCurrentSpaceFrameValue);
    update_objective_location(frame % cMissionObjectiveCountValue);
  }
  if (nCameraViewMode == 0 && CockpitCanDraw()) {
    const bool drawn = bCockpitlessView == 0;
    // The old explosion frame is taken off before any panel element is drawn and the new one goes
    // on after them, so restoring its background cannot wipe out fresh panel drawing.
    if (drawn) RestoreCockpitExplosionIfVisible();
    update_lights();
    if (missile_on_tail(kPlayerSlot)) {
      // Flipping the lowest bit on each frame makes the warning blink: 0, 1, 0, 1. The goal is set
      // after update_lights, so that function finds it on the next frame.
      abCockpitLightGoalArray[kMissileWarningLight] ^= 1;
      if (nTrainSimActive == 0) spacetrack(kMissileOnTailCommand, 1, -1);
    } else {
      // The blinking may have stopped at 1, so the goal is forced to 0 once no missile follows.
      abCockpitLightGoalArray[kMissileWarningLight] = 0;
    }
    draw_3d_scanner();
    update_digital_readouts();
    update_VDUs();
    if (drawn) animate_pilot();
    update_bars();
    draw_cockpit_lights();
    if (drawn) cockpit_explosion();
    npc_communication();
  }
  // These last two steps run in every camera view, even with no panel to draw.
  fire_computer_graphic_missile();
  check_stranded();
}

void check_stranded() {
  // The index is checked before it is used on aMissionShips; a mission without a valid carrier can
  // never strand the player.
  if (nTrainSimActive != 0 || !IsMissionShipIndex(nCarrierMissionShipIndexValue)) return;
  const int32_t status =
      GetMissionShipField(&aMissionShips[nCarrierMissionShipIndexValue], kMsStatus);
  // A destroyed carrier alone does not end the flight: while an enemy is within 30,000 the state
  // is left alone, and the test is made again on the next frame.
  if (status == kMissionShipDestroyed && !any_enemy(kPlayerSlot, kStrandedEnemyRange)) {
    nArcadeState = kFlightStranded;
  }
}

// The result is a video mode number, with 320x200x256 standing in when no mode is set.
int32_t GetTargetColourIndex() { return nVideoMode != 0 ? nVideoMode : kVideoMode320x200x256; }

void ResetCockpit() {
  // This goes first because free_cockpit still needs the cockpit number and the hand shape test,
  // and the lines below wipe the viewports and contexts it works on.
  free_cockpit();
  // free_cockpit skips the hand views when no cockpit is loaded or the hand shape is already gone,
  // so they are released here regardless.
  FreeHandViewports();
  cCurrentCockpitView = 0;
  cCockpitLogicalFile = kFirstCockpitFile;
  stLeftVdu = Viewport{};
  stRightVduViewport = Viewport{};
  stCockpitBar = Viewport{};
  stPilotHandView = Viewport{};
  stLeftVduTextContext = TextContext{};
  stRightVduTxtContext = TextContext{};
  stCurrentCockpitReadoutTextCtx = TextContext{};
  bCommVideoEnabled = 0;
  ResetVduModes();
  ResetCockpitReadouts();
  ResetHudMessages();
  ResetCockpitDamage();
  ResetWeaponDisplay();
  ResetObjectiveDisplay();
  ForcePilotHandRedraw();
}
