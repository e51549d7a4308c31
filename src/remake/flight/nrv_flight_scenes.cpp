// The remake's outside-view scenes: the title world and its dogfight, the death and ejection
// scenes, each with its own event and frame loop over the shared simulation, and the autopilot
// cinema that the shared autopilot asks for.
#include "remake/flight/nrv_flight_scenes.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/frame_layer.h"
#include "game/render/projection.h"
#include "game/runtime/fixed_math.h"
#include "port/graphics/interpolation.h"
#include "port/input/nrv_key_bindings.h"
#include "port/program_entry.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_screen_result.h"
#include "remake/output/nrv_sound.h"

namespace {

constexpr int kRunning = -2;  // a scene's result while it runs
constexpr int16_t kTitleNav = 16;
constexpr int kFirstTitleShip = 32;
constexpr int kTitleShips = 4;
constexpr int32_t kSceneFontSize = 10;
// Steps before the death and ejection scenes show their prompt and accept a confirmation;
// DeathStep also blows up the player's ship at this count.
constexpr int32_t kConfirmAfter = 40;
// Counted in simulation steps, not milliseconds.
constexpr int32_t kTitleTimeOut = 10000;
constexpr int32_t kFarOut = 25600255;
constexpr int32_t kCalmRange = 14000;
constexpr uint32_t kLargestSlice = 250;
constexpr uint32_t kSleepMs = 8;
constexpr int32_t kChoiceSound = 30;
constexpr int32_t kConfirmSound = 31;
constexpr int32_t kCinemaSound = 17;
constexpr uint8_t kPromptColour = 129;
constexpr int32_t kStayRange = 1280000;
constexpr int32_t kAxisLimit = 3839;
constexpr int32_t kFastest = 20480;

struct TitleShip {
  int32_t type, side, x, z, leader;
};
// leader is an index into aMissionShips, where these rows land at 32 to 35: the second ship
// follows 32 and the fourth follows 34, while the two leaders hold 255.
constexpr TitleShip kTitleShipRows[kTitleShips] = {
    {10, 1, 0, 0, 255}, {10, 1, 256000, 0, 32}, {0, 0, 768000, 512000, 255}, {0, 0, 1024000, 512000, 34}};

// Overwrites four mission ship records and one nav point that may belong to a loaded mission.
// NrvRunFlightScene copies them before SetUp and puts them back afterwards.
void InstallTitleShips() {
  for (int i = 0; i < kTitleShips; ++i) {
    MissionShipRecord* r = &aMissionShips[kFirstTitleShip + i];
    // Fields not set below stay zero, among them the middle part of the offset.
    std::memset(r, 0, sizeof *r);
    const TitleShip& t = kTitleShipRows[i];
    SetMissionShipField(r, kMsObjectType, 0, t.type);
    SetMissionShipField(r, kMsSide, 0, t.side);
    SetMissionShipField(r, kMsCarried8, 0, 255);
    SetMissionShipField(r, kMsCarried9, 0, 255);
    SetMissionShipField(r, kMsNavPoint, 0, kTitleNav);
    SetMissionShipField(r, kMsOffset, 0, t.x);
    SetMissionShipField(r, kMsOffset, 2, t.z);
    SetMissionShipField(r, kMsAngles, 0, -155);
    SetMissionShipField(r, kMsSpeed, 0, 40);
    SetMissionShipField(r, kMsCarried36, 0, 4);
    SetMissionShipField(r, kMsPilot, 0, 4);
    SetMissionShipField(r, kMsLeader, 0, t.leader);
  }
  NavPointRecord* nav = &aMissionNavPoints[kTitleNav];
  std::memset(nav, 0, sizeof *nav);
  SetNavPointField(nav, kNpKind, 0, 1);
}

struct Texture {
  SDL_Texture* pTexture = nullptr;
  SDL_Rect stRect{};
  // The right and bottom edges are outside: a rectangle at x 5 with width 10 holds 5 to 14.
  bool Holds(int32_t x, int32_t y) const {
    return x >= stRect.x && x < stRect.x + stRect.w && y >= stRect.y && y < stRect.y + stRect.h;
  }
};

// confirmKey and mousePressed remember a press until its release, and confirmed carries the
// finished press to Run. steps and drawn advance with the simulation, not with in-between frames.
// choice is 1 or 2, where 2 is the continue entry.
struct Scene {
  int32_t mode;
  bool offered;
  SDL_Window* window;
  SDL_Renderer* renderer;
  int32_t choice;
  bool focused;
  SDL_Keycode confirmKey;  // 0 none pending
  bool mousePressed;
  bool confirmed;
  uint32_t accumulator;
  int32_t steps;
  int32_t drawn;
  Texture art[3];
  NrvTextFont font;
  NrvCMChunk chunk;
  int result;  // kRunning while it runs
};

// A missing texture is never hit, even though its empty rectangle could be tested.
bool Inside(const Texture& t, int32_t x, int32_t y) { return t.pTexture != nullptr && t.Holds(x, y); }

// When continue is not offered the choice stays where it is, but the sound still plays.
void SwitchChoice(Scene& s) {
  if (s.offered) s.choice = s.choice == 1 ? 2 : 1;
  SdlPlayNrvSound(kChoiceSound, 255);
}

// Only marks the wish; Run decides whether it counts yet and clears it if not.
void Confirm(Scene& s) { s.confirmed = true; }

// Window events and quit are handled even without focus; everything after them needs it. A choice
// is made by a press followed by its release, so an input already held down when the scene starts
// does not confirm it.
void Event(Scene& s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      s.result = kNrvScreenQuit;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          s.result = kNrvScreenQuit;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.focused = false;
          // Forgets a press that is half done, so that a release after focus returns is not taken
          // for a confirmation.
          s.confirmKey = 0;
          s.mousePressed = false;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          s.focused = NrvWindowFocused(s.window);
          break;
        default:
          break;
      }
      return;
    default:
      break;
  }
  if (!s.focused) return;
  const bool title = s.mode == kNrvSceneTitle;
  switch (e.type) {
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) return;
      const SDL_Keycode k = e.key.keysym.sym;
      if (title) {
        // Remembers the key and acts at its release. A second confirming key pressed meanwhile
        // replaces the first, whose release is then ignored.
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) s.confirmKey = k;
        if (k == SDLK_UP || k == SDLK_DOWN || k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_TAB) SwitchChoice(s);
      } else if (k == SDLK_BACKSPACE || k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_SPACE || k == SDLK_KP_ENTER) {
        s.confirmKey = k;
      }
      return;
    }
    case SDL_KEYUP: {
      const SDL_Keycode k = e.key.keysym.sym;
      if (s.confirmKey == 0 || k != s.confirmKey) return;
      s.confirmKey = 0;
      // Skipping takes effect at once, even before kConfirmAfter steps; the other keys go through
      // Confirm and have to wait for the prompt.
      if (!title && (k == SDLK_BACKSPACE || k == SDLK_ESCAPE)) {
        s.result = kNrvScreenSkipped;
        return;
      }
      Confirm(s);
      return;
    }
    case SDL_MOUSEMOTION:
      if (!title) return;
      // Pointing selects, and leaving the picture keeps the last choice. The second entry reacts
      // only when continue is offered.
      if (Inside(s.art[1], e.motion.x, e.motion.y)) s.choice = 1;
      if (s.offered && Inside(s.art[2], e.motion.x, e.motion.y)) s.choice = 2;
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) s.mousePressed = true;
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !s.mousePressed) return;
      s.mousePressed = false;
      // Outside the title a click anywhere confirms. On the title the release must fall on an
      // entry, which it also selects, wherever the button went down.
      if (!title) {
        Confirm(s);
      } else if (Inside(s.art[1], e.button.x, e.button.y)) {
        s.choice = 1;
        Confirm(s);
      } else if (s.offered && Inside(s.art[2], e.button.x, e.button.y)) {
        s.choice = 2;
        Confirm(s);
      }
      return;
    default:
      return;
  }
}

// Picture 0 is drawn on every title frame, and 1 and 2 are the entries' highlights, whose
// rectangles also serve as the mouse targets. On failure the pieces already made stay in the scene
// for NrvRunFlightScene to free.
int MakeArt(Scene& s) {
  if (nrvCinemaSpaceCmf == nullptr || NrvCMGetChunk(nrvCinemaSpaceCmf, "RCRM", 47, &s.chunk) != 0) return -1;
  for (uint32_t i = 0; i < 3; ++i) {
    NrvFrame f{};
    if (NrvGetFramePtr(&s.chunk, i, &f) != 0) return -1;
    s.art[i].stRect = SDL_Rect{f.nX, f.nY, f.nWidth, f.nHeight};
    s.art[i].pTexture = SdlCreateNrvTexture(s.renderer, &s.chunk, i, nrvCinemaColors);
    if (s.art[i].pTexture == nullptr) return -1;
  }
  return 0;
}

// Keeps the dogfight going: counts the ships of both sides, blows up fighters that strayed too
// far, and brings in a new pair for a side that has none left.
void TitleStep() {
  int32_t own = 0;
  int32_t other = 0;
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (aeObjectClass[slot] < kClassFighter) continue;
    (aeShipSide[slot] == kSidePlayer ? own : other) += 1;
    // The distance is the length of the position vector, so it is measured from the world's
    // origin. Ships already breaking up are left out, or they would be set off again at each step.
    if (aeObjectClass[slot] == kClassFighter && Vector_magnitude(&aShipPositionsArray[slot]) > kFarOut &&
        aeSpecialManeuvers[slot] != kSpecialBreakingUp) {
      Explosion(slot);
    }
  }
  // Each call revives two neighbouring records: 32 and 33 for the other side, 34 and 35 for the
  // player's.
  const auto bringIn = [](int first) {
    for (int m = first; m < first + 2; ++m) {
      SetMissionShipField(&aMissionShips[m], kMsStatus, 0, 0);
      init_ship(m, kTitleNav);
    }
  };
  if (other == 0) bringIn(kFirstTitleShip);
  if (own == 0) bringIn(kFirstTitleShip + 2);
}

// Runs before the step is counted, so the equality holds for a single step and the ship explodes
// once. After that the wingman is sent home as soon as no enemy is within kCalmRange.
void DeathStep(const Scene& s) {
  if (s.steps == kConfirmAfter) Explosion(kPlayerSlot);
  if (s.steps > kConfirmAfter && !wingman_dead() && !any_enemy(nYourWingman, kCalmRange)) {
    aeShipMissionType[nYourWingman] = kMissionTypeReturnHome;
  }
}

uint32_t TextColour(uint8_t index) {
  const uint8_t* c = nrvCinemaColors + 4 * index;
  return 0xFF000000u | uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
}

// Lays the title art or the prompt over an outside view, without presenting. Run also calls it for
// in-between frames.
int Draw(Scene& s) {
  if (NrvDrawFlight(s.renderer, nullptr, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors, nrvCinemaImages, 1) != 0) {
    return -1;
  }
  if (s.mode == kNrvSceneTitle) {
    if (SDL_RenderCopy(s.renderer, s.art[0].pTexture, nullptr, &s.art[0].stRect) != 0) return -1;
    const Texture& highlight = s.art[s.choice == 2 ? 2 : 1];
    // Blinks in a cycle of six steps: the highlight shows for counts 0 to 3 and is gone for 4 and
    // 5. As drawn grows only with steps, extra in-between frames do not speed it up.
    if (s.drawn % 6 < 4 && SDL_RenderCopy(s.renderer, highlight.pTexture, nullptr, &highlight.stRect) != 0) return -1;
    return 0;
  }
  // The same limit as in Run, so the prompt appears just when a confirmation starts to count.
  if (s.steps <= kConfirmAfter) return 0;
  const char* prompt = "Press <sp> to continue";
  // The ejection prompt sits at the left; the other is centred on a width of 320, so a text 120
  // wide starts at x 100.
  const int32_t x = s.mode == kNrvSceneEjection ? 10 : 160 - SdlNrvTextWidth(&s.font, prompt) / 2;
  return SdlDrawNrvProportionalText(s.renderer, &s.font, x, 200, TextColour(kPromptColour), prompt);
}

// Ejection: the pilot's slot, away from the star field's; -1 with SDL's error when every slot is
// taken by something that must stay.
int16_t PilotSlot() {
  int16_t slot = find_vacant_3d_object();
  // Slots from kFirstDustSlot to 48 belong to the star field, so a free one found there is refused
  // and the search goes on from 49.
  if (slot >= kFirstDustSlot && slot <= 48) {
    slot = kNoSlot;
    for (int16_t s = 49; s <= kLastObjectSlot && slot == kNoSlot; ++s) {
      if (aeObjectClass[s] == kClassFree) slot = s;
    }
  }
  if (slot != kNoSlot) return slot;
  // With no free slot left, a short-lived object gives up its place: an explosion, debris or a gun
  // shot. It is removed before its slot is handed out.
  for (int16_t s = kFirstObjectSlot; s <= 62; ++s) {
    if (s >= kFirstDustSlot && s <= 48) continue;
    const int32_t c = aeObjectClass[s];
    if (c == kClassExplosion || c == kClassDebris || c == kClassGunShot) {
      remove_object(s);
      return s;
    }
  }
  SDL_SetError("No free NRV object slot for the ejected pilot");
  return kNoSlot;
}

// Builds the title's own world, or keeps the flight's world for the other scenes, then places the
// eye near the watched object. On -1 the caller still runs its full clean-up.
int SetUp(Scene& s) {
  if (s.mode == kNrvSceneTitle) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    // Made before anything in the world is touched, so missing art fails the scene early.
    if (MakeArt(s) != 0) return -1;
    InstallTitleShips();
    // Empties every object slot, so nothing from an earlier flight joins the dogfight.
    for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) remove_object(slot);
    for (int slot = 0; slot < kShipSlotCount; ++slot) {
      nShipMissionIndices[slot] = -1;
      acShipTargetTable[slot] = 255;
    }
    aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
    zero_vector(&aShipVelocity[kPlayerSlot]);
    nCurrentNavigationPoint = kTitleNav;
    nCurrentWave = -1;
    cMissionObjectiveCountValue = 0;
    nYourWingman = kNoSlot;
    nCannedSceneMode = 1;
    bCurrentPlayerDestroyed = 0;
    bPlayerVulnerable = 0;
    nArcadeState = kFlightRunning;
    // On only while the first four ships are placed; those that TitleStep brings in later are
    // created with it off.
    bInitialFormationSetup = 1;
    for (int i = 0; i < kTitleShips; ++i) {
      // Slots 1 to 4 take mission ships 32 to 35 in order, leaving the player's slot without a
      // ship.
      const int16_t slot = static_cast<int16_t>(1 + i);
      set_objects_data(slot, kTitleShipRows[i].type, 255);
      Set_up_ship_info(slot, kFirstTitleShip + i, kTitleNav);
      find_next_ship_turn_slot(slot);
    }
    bInitialFormationSetup = 0;
    cViewObject = 1;
    SdlPlayNrvMusic("VICTORY.MooV", 50);
  } else {
    if (SdlCreateNrvTextFont(s.renderer, &s.font, kSceneFontSize) != 0) return -1;
    cViewObject = 0;
    remove_nav_pointer();
    if (s.mode == kNrvSceneEjection) {
      // The pilot's images are loaded before a slot is taken, so a failure here leaves the objects
      // as they were.
      if (NrvLoadFlightImages(nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, kTypeEjectedPilot, &nrvCinemaImages[kTypeEjectedPilot]) != 0) {
        return -1;
      }
      const int16_t slot = PilotSlot();
      if (slot == kNoSlot) return -1;
      set_objects_data(slot, kTypeEjectedPilot, 255);
      asObjectCounterArray[slot] = 32000;
      copy_frame(kPlayerSlot, slot);
      aShipPositionsArray[slot] = aShipPositionsArray[kPlayerSlot];
      FixedVector drift;
      // The pilot starts at the ship's place with the ship's velocity plus a push against its up
      // vector; without that push the two would travel together.
      ScaleFixedVector(&aShipUpVector[kPlayerSlot], -1280, &drift);
      AddFixedVectors(&aShipVelocity[kPlayerSlot], &drift, &aShipVelocity[slot]);
      cViewObject = static_cast<uint8_t>(slot);
      bPlayerVulnerable = 0;
      SdlPlayNrvMusic("EJECT-IM.MooV", 50);
    } else {
      SdlPlayNrvMusic("FUNERAL.MooV", 50);
    }
  }
  nCameraViewMode = kNrvViewScene;
  cScreenViewMode = kNrvOutsideCockpitView;
  const int16_t object = cViewObject;
  // The eye takes the watched object's radius but never less than 10: a radius of 4 gives 10, one
  // of 60 stays 60.
  asObjectCollisionRadius[kEyeSlot] = static_cast<int16_t>(
      asObjectCollisionRadius[object] > 10 ? asObjectCollisionRadius[object] : 10);
  copy_frame(object, kEyeSlot);
  // Set in the object's own axes, so the view starts from the same side whichever way the object
  // faces. look_at has to follow, as it depends on where the eye stands.
  position_relative_ijk(&aShipPositionsArray[kEyeSlot], object, 500, 0, 2000);
  zero_vector(&aShipVelocity[kEyeSlot]);
  look_at(object);
  NrvUpdateSceneCamera();
  NrvGenerateStars();
  s.drawn = 0;
  s.focused = NrvWindowFocused(s.window);
  SdlResetFrameInterpolation();
  // A full step is owed from the start, so a focused scene simulates and draws in its first pass
  // instead of waiting.
  s.accumulator = kNrvSceneStepMs;
  return 0;
}

// Handles events, then either draws an in-between picture or runs one simulation step and draws
// that. The result starts as kRunning, and a change to it by Event ends the loop.
int Run(Scene& s) {
  uint32_t last = SDL_GetTicks();
  while (s.result == kRunning) {
    SDL_Event e;
    while (s.result == kRunning && SDL_PollEvent(&e)) {
      if (SdlHandleNrvEvent(s.window, &e, 0)) continue;
      Event(s, e);
    }
    if (s.result != kRunning) return s.result;
    SdlPauseNrvSound(s.focused ? 0 : 1);
    // The title accepts a confirmation at any time, the other scenes only after kConfirmAfter
    // steps. One that comes too early is cleared below, not saved for later.
    if (s.confirmed && s.focused && (s.mode == kNrvSceneTitle || s.steps > kConfirmAfter)) {
      return s.mode == kNrvSceneTitle && s.choice == 2 ? kNrvTitleContinue : kNrvScreenFinished;
    }
    s.confirmed = false;
    const uint32_t now = SDL_GetTicks();
    if (!s.focused) {
      // Without focus the scene stands still but is still drawn; clearing the accumulator and
      // moving last on leaves no time to make up.
      s.accumulator = 0;
      if (Draw(s) != 0) return kNrvScreenFailed;
      SdlPresentNrvFrame(s.renderer);
      SDL_Delay(kSleepMs);
      last = now;
      continue;
    }
    const uint32_t passed = now - last;
    s.accumulator += passed < kLargestSlice ? passed : kLargestSlice;
    last = now;
    const bool interpolating = SdlFrameInterpolationEnabled();
    if (s.accumulator < static_cast<uint32_t>(kNrvSceneStepMs)) {
      // The position between two steps in 256ths: half a step saved gives 128. The interpolated
      // frame is ended before the error check, so the failing path closes it too.
      if (interpolating && SdlBeginInterpolatedFlightFrame(static_cast<int32_t>(s.accumulator * 256 / kNrvSceneStepMs))) {
        const int drawn = Draw(s);
        if (drawn == 0) SdlPresentNrvFrame(s.renderer);
        SdlEndInterpolatedFlightFrame();
        if (drawn != 0) return kNrvScreenFailed;
      } else {
        SDL_Delay(kSleepMs);
      }
      continue;
    }
    if (s.mode == kNrvSceneTitle) {
      TitleStep();
    } else {
      DeathStep(s);
    }
    // Keeps the remainder only, so a pass runs one step however much time was saved. With steps of
    // 50 and 120 saved, one step runs and 20 stay: a stall slows the scene, where the flight loop
    // would catch up.
    s.accumulator %= kNrvSceneStepMs;
    nTickCount60Hz = static_cast<int32_t>(static_cast<uint64_t>(SDL_GetTicks()) * 60 / 1000);
    // Must come before the simulation moves anything, since in-between frames need the old poses
    // to start from.
    SdlCaptureFlightPoses();
    Update_Kelvra();
    NrvUpdateSceneCamera();
    NrvUpdateStarField();
    ++s.drawn;
    ++s.steps;
    if (Draw(s) != 0) return kNrvScreenFailed;
    // With interpolation on, the full step's picture is drawn but not presented; the following
    // passes show the movement towards it.
    if (!interpolating) SdlPresentNrvFrame(s.renderer);
    if (s.mode == kNrvSceneTitle && s.steps > kTitleTimeOut) return kNrvTitleTimedOut;
    if (!interpolating) SDL_Delay(kSleepMs);
  }
  return s.result;
}

}  // namespace

// Saves what the scene will overwrite, runs it, then restores and frees on a single path for
// success and failure alike. The world's object slots are not saved, so after the title a caller
// cannot expect its former objects back.
int NrvRunFlightScene(int32_t mode, int32_t continueOffered) {
  static Scene s;
  // The scene is static, so without this reset the last run's counters and flags would carry over.
  s = Scene{};
  s.mode = mode;
  s.offered = continueOffered != 0;
  s.window = nrvCinemaWindow;
  s.renderer = nrvCinemaRenderer;
  s.choice = s.offered ? 2 : 1;
  s.result = kRunning;
  const NavPointRecord savedNav = aMissionNavPoints[kTitleNav];
  MissionShipRecord savedShips[kTitleShips];
  std::memcpy(savedShips, &aMissionShips[kFirstTitleShip], sizeof savedShips);
  SDL_Cursor* cursor = SDL_GetCursor();
  const int shown = SDL_ShowCursor(SDL_QUERY);
  const int32_t vulnerable = bPlayerVulnerable;
  NrvResetFlightInput();
  if (s.window != nullptr) SDL_SetWindowGrab(s.window, SDL_FALSE);
  SDL_ShowCursor(mode == kNrvSceneTitle ? SDL_ENABLE : SDL_DISABLE);

  int result = SetUp(s) != 0 ? kNrvScreenFailed : Run(s);

  // The clean-up calls SDL and may replace its error text, so the text is copied now and set again
  // at the end.
  const std::string error = result == kNrvScreenFailed ? SDL_GetError() : "";
  SdlEndInterpolatedFlightFrame();
  SdlResetFrameInterpolation();
  // Skipped before DeathStep reached its explosion, so the ship is blown up here. At 41 steps or
  // more that has already happened, and the test keeps it from happening twice.
  if (mode == kNrvSceneEjection && result == kNrvScreenSkipped && s.steps <= kConfirmAfter) Explosion(kPlayerSlot);
  bPlayerVulnerable = vulnerable;
  if (mode == kNrvSceneTitle) {
    aMissionNavPoints[kTitleNav] = savedNav;
    std::memcpy(&aMissionShips[kFirstTitleShip], savedShips, sizeof savedShips);
    // Sounds are stopped before the confirming sound starts, or it would be cut off. The other
    // scenes leave their music playing.
    SdlStopNrvMusic();
    SdlStopNrvSounds();
    if (result == kNrvTitleNewCampaign || result == kNrvTitleContinue) SdlPlayNrvSound(kConfirmSound, 255);
    SDL_SetCursor(cursor);
  } else {
    SdlStopNrvSounds();
  }
  SDL_ShowCursor(shown);
  for (Texture& t : s.art) {
    if (t.pTexture != nullptr) SDL_DestroyTexture(t.pTexture);
    t.pTexture = nullptr;
  }
  SdlDestroyNrvTextFont(&s.font);
  // Also reached when SetUp failed halfway; SDL_free accepts null, so a chunk that was never
  // loaded does no harm.
  SDL_free(s.chunk.pBytes);
  s.chunk = NrvCMChunk{};
  NrvResetFlightInput();
  if (result == kNrvScreenFailed) SDL_SetError("%s", error.c_str());
  return result;
}

// Moves the eye by one step: it turns towards the watched object at a limited rate, then coasts to
// a stop when near or speeds up after it when far.
void NrvUpdateSceneCamera() {
  const int16_t eye = kEyeSlot;
  const int16_t object = cViewObject;
  // The watched object is gone, so the first ship of at least fighter class takes its place. The
  // eye rests for this call and begins to turn at the next; if no ship qualifies, the search is
  // repeated then.
  if (!IsObjectSlot(object) || aeObjectClass[object] == kClassFree) {
    for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
      if (aeObjectClass[slot] >= kClassFighter) {
        cViewObject = static_cast<uint8_t>(slot);
        break;
      }
    }
    return;
  }
  FixedVector d;
  SubtractFixedVectors(&aShipPositionsArray[object], &aShipPositionsArray[eye], &d);
  FixedVector unit = d;
  NormalizeFixedVector(&unit);
  // Each axis of the forward vector changes by at most 3 a step, so a difference of 20 moves it by
  // 3 and the view swings instead of jumping.
  const auto clamp3 = [](int32_t v) { return v < -3 ? -3 : v > 3 ? 3 : v; };
  FixedVector& forward = aShipFwdVec[eye];
  forward = FixedVector{forward.x + clamp3(unit.x - forward.x), forward.y + clamp3(unit.y - forward.y),
                        forward.z + clamp3(unit.z - forward.z)};
  // Only the forward vector was changed, so the eye's axes have to be brought back into agreement
  // with it.
  fix_objects_ijk(eye);
  if (Vector_magnitude(&d) <= kStayRange) {
    FixedVector& v = aShipVelocity[eye];
    // Loses 12/256 of the speed each step: 2560 drops by 120 to 2440. Integer division leaves
    // components of 21 or less unchanged, so a slight drift remains.
    v = FixedVector{v.x - v.x * 12 / 256, v.y - v.y * 12 / 256, v.z - v.z * 12 / 256};
  } else {
    // Halves the offset at least once, until each axis fits the limit, which roughly keeps its
    // direction: 2000000 ends at 1953 after ten halvings. The result is added to the velocity,
    // whose length is then capped at kFastest.
    do {
      d.x /= 2;
      d.y /= 2;
      d.z /= 2;
    } while (AbsInt(d.x) > kAxisLimit || AbsInt(d.y) > kAxisLimit || AbsInt(d.z) > kAxisLimit);
    AddFixedVectors(&aShipVelocity[eye], &d, &aShipVelocity[eye]);
    if (Vector_magnitude(&aShipVelocity[eye]) > kFastest) NormalizeAndScaleVector(&aShipVelocity[eye], kFastest);
  }
  AddFixedVectors(&aShipPositionsArray[eye], &aShipVelocity[eye], &aShipPositionsArray[eye]);
}

// Read by the flight loop's Autopilot after the sequence to tell whether to fly on, quit or fail.
int32_t nNrvCinemaResult = 0;

// Blocks for the given number of simulation steps while the eye watches the player's ship fly,
// then restores the view it found. A count of zero or less skips the loop and still returns
// finished.
int32_t SdlNrvVisitCinema(int32_t view, int16_t argument, int32_t frames) {
  SDL_Window* window = nrvCinemaWindow;
  SDL_Renderer* renderer = nrvCinemaRenderer;
  if (argument != 0 || view != kNrvViewCinema || renderer == nullptr) {
    SDL_SetError("NRV autopilot camera is unavailable");
    return kNrvCinemaFailed;
  }
  // At least 1, as it divides the accumulator further down.
  const uint32_t interval = nFrameIntervalMs > 0 ? static_cast<uint32_t>(nFrameIntervalMs) : 1;
  const int32_t mode = nCameraViewMode;
  const uint8_t object = cViewObject;
  const uint8_t cockpitView = cScreenViewMode;
  NrvResetFlightInput();
  nCameraViewMode = kNrvViewCinema;
  cViewObject = 0;
  cScreenViewMode = kNrvOutsideCockpitView;
  asObjectCollisionRadius[kEyeSlot] =
      static_cast<int16_t>(asObjectCollisionRadius[kPlayerSlot] > 10 ? asObjectCollisionRadius[kPlayerSlot] : 10);
  copy_frame(kPlayerSlot, kEyeSlot);
  position_relative_ijk(&aShipPositionsArray[kEyeSlot], kPlayerSlot, 500, 0, 2000);
  zero_vector(&aShipVelocity[kEyeSlot]);
  look_at(kPlayerSlot);
  set_eye_direction_and_position();
  NrvGenerateStars();
  remove_nav_pointer();
  SdlStopNrvAfterburnerSound();
  SdlPlayNrvSound(kCinemaSound, 255);
  SdlResetFrameInterpolation();
  uint32_t last = SDL_GetTicks();
  uint32_t accumulator = 0;
  bool focused = NrvWindowFocused(window);
  int32_t result = kNrvCinemaFinished;
  int32_t steps = frames;
  while (steps > 0 && result == kNrvCinemaFinished) {
    const uint32_t now = SDL_GetTicks();
    if (focused) {
      const uint32_t passed = now - last;
      accumulator += passed < kLargestSlice ? passed : kLargestSlice;
    }
    last = now;
    SDL_Event e;
    while (result == kNrvCinemaFinished && SDL_PollEvent(&e)) {
      if (SdlHandleNrvEvent(window, &e, 0)) continue;
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        result = kNrvCinemaQuit;
      }
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                        e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        focused = false;
      }
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                        e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
        focused = NrvWindowFocused(window);
      }
    }
    if (result != kNrvCinemaFinished) break;
    if (window != nullptr) SDL_SetWindowGrab(window, focused ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(focused ? SDL_DISABLE : SDL_ENABLE);
    SdlPauseNrvSound(focused ? 0 : 1);
    // Steps are not counted down without focus, so the cinema goes on where it stopped once focus
    // returns.
    if (!focused) {
      accumulator = 0;
      if (NrvDrawFlight(renderer, nullptr, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors, nrvCinemaImages, 1) != 0) {
        result = kNrvCinemaFailed;
        break;
      }
      SdlPresentNrvFrame(renderer);
      SDL_Delay(kSleepMs);
      continue;
    }
    // One step per pass, with any surplus kept: 120 ms at an interval of 50 is worked off over two
    // passes, each drawing its own step.
    if (accumulator >= interval) {
      nTickCount60Hz = static_cast<int32_t>(static_cast<uint64_t>(SDL_GetTicks()) * 60 / 1000);
      SdlCaptureFlightPoses();
      Update_Kelvra();
      NrvUpdateStarField();
      check_next_wave();
      if (NrvObjectiveValid() && objective_lost(cCurrentObjective)) cycle_next_objective();
      // Refreshes one objective per step in turn: frame 7 with 3 objectives picks number 1. The
      // test for zero guards the division.
      if (cMissionObjectiveCountValue != 0) {
        update_objective_location(static_cast<uint16_t>(nCurrentSpaceFrameValue) % cMissionObjectiveCountValue);
      }
      if (NrvDrawFlight(renderer, nullptr, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors, nrvCinemaImages, 1) != 0) {
        result = kNrvCinemaFailed;
        break;
      }
      // The last step is presented here even with interpolation on, because the in-between part
      // below is skipped once no steps remain.
      if (steps == 1 || !SdlFrameInterpolationEnabled()) SdlPresentNrvFrame(renderer);
      ++nRenderedSpaceFrame;
      --steps;
      accumulator -= interval;
    }
    if (steps > 0) {
      const uint32_t fraction = accumulator * 256 / interval;
      // Capped at 256 because a backlog can leave more than a whole interval saved; 25 of 50 ms
      // gives 128.
      if (SdlBeginInterpolatedFlightFrame(static_cast<int32_t>(fraction < 256 ? fraction : 256))) {
        const int drawn = NrvDrawFlight(renderer, nullptr, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors,
                                        nrvCinemaImages, 1);
        if (drawn == 0) SdlPresentNrvFrame(renderer);
        SdlEndInterpolatedFlightFrame();
        if (drawn != 0) {
          result = kNrvCinemaFailed;
          break;
        }
      }
    }
    SDL_Delay(focused ? 1 : kSleepMs);
  }
  const std::string error = result == kNrvCinemaFailed ? SDL_GetError() : "";
  SdlResetFrameInterpolation();
  SdlStopNrvSound(kCinemaSound);
  // The cinema may end while the window is out of focus, when the sound is still paused.
  SdlPauseNrvSound(0);
  nCameraViewMode = mode;
  cViewObject = object;
  cScreenViewMode = cockpitView;
  // Follows the restored view values, since the camera is rebuilt from them; the stars come next
  // because the eye has moved.
  SdlUpdateNrvFlightCamera();
  NrvGenerateStars();
  NrvResetFlightInput();
  if (result == kNrvCinemaFailed) SDL_SetError("%s", error.c_str());
  return result;
}
