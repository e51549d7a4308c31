// The nav map: a top-down chart of the mission (nav points and ship objectives with markers by
// kind, mine and asteroid fields, the player) with labels placed clear of each other, beside a
// text column with the sector, system, mission and the destination's notes; and the briefing's
// map.
#include "game/cockpit/nav_map.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/objectives.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/packet_load.h"
#include "port/editions/translations.h"

// Builds the chart in the off-screen scene buffer and copies it to the screen once it is complete.
// BuildMap first calls SetScale, which measures how far the mission spreads in map units and
// stores the centre and scale that turn map units into pixels. Markers are then drawn and the
// areas they cover reserved, so that labels can be fitted around them; the labels are drawn last,
// from a table. Scale and label table outlive the drawing, and SelectNavObjectiveAtPoint reads
// them to match a point with an objective, so a chart must have been built first.
int16_t nNavMapCentreX = 0;
int16_t nNavMapCenterPositionY = 0;
// Map units per chart pixel. The code that divides by it takes 100 instead when it is 0.
int16_t nNavMapScale = 100;
// While 0, nav_getxy returns plain map units; once 1, it returns chart pixels. SetScale needs the
// first form to measure the mission and leaves the second for drawing.
int16_t nNavMapCoordinateScaling = 0;
int16_t nNavigationMapMinimumCoordX = 0;
int16_t nNavMapMaximumPositionX = 0;
int16_t nNavigationMapMinimumPositionY = 0;
int16_t nNavMapMaximumPosY = 0;

// Labels wait here until DrawLabels. An entry keeps a pointer to its text, not a copy, so the text
// must stay valid for as long as the label may be read.
NavMapLabel aNavMapLabels[kNavMapLabelCapacity] = {};
int16_t nNavMapLabelCount = 0;
// Inclusive pixel rectangles that labels try to keep off: small markers and the labels already
// placed.
NavMapRect aNavMapExclusionRects[kNavMapReservedCapacity] = {};
int16_t nNavMapReservedAreaCount = 0;
int16_t awMapNavObjectiveLabelIndex[16] = {};

// Indexed by objective kind 0-4.
NavMapStyle aNavMapObjectiveStyles[kNavMapStyleCount] = {};

TextContext stMapNavigationLabelTextContext = {};
TextContext stCurrentNavMapTxtCtx = {};
// Null while not loaded. BriefingMap_LoadShapes fetches it on demand; BriefingMap_DisplayMap and
// ResetNavMap free it and clear the pointer.
void* pNavMapShape = nullptr;
int32_t bInflightComputerActive = 0;
const char* szCampaignSector = "Tyvo KT-508.7";
// Indexed by the mission type of the player's mission ship; "err" fills the numbers that have no
// name.
const char* const apszShipMissionTypeNames[kMissionTypeNameCount] = {
    "Patrol", "Escort", "Strike", "Defend", "Wingman", "Flee", "Goto Warp", "err", "err",
    "Rendezvous", "err"};

namespace {

constexpr int16_t kNavMapFile = 8;
constexpr int16_t kNavMapSection = 2;
constexpr int16_t kBriefingMapTop = 4;
constexpr int32_t kLabelFont = 2;
constexpr int32_t kColumnFont = 1;
constexpr int32_t kLabelRows = 6;
// Label widths are computed from this fixed advance rather than measured from the font, both when
// placing a label and when testing a point against it.
constexpr int32_t kLabelCharacterWidth = 4;
constexpr int32_t kLabelRight = 149;
constexpr int32_t kLabelLowest = 128;
// Distance steps run from 0 to 12, and on step 12 overlapping places are accepted too.
constexpr int32_t kLastLabelStep = 12;
constexpr int32_t kDefaultScale = 100;
constexpr int32_t kMinesType = 23;
constexpr int32_t kAsteroidsType = 22;
constexpr int32_t kLegendY = 120;
constexpr int kLineBytes = 160;

const char* Text(const char* text) { return SdlTranslateText("", text); }
// A translated format, taken only when it has the English text's conversions.
const char* Format(const char* format) { return SdlTranslateFormat("", format); }

Viewport* Scene() { return &stSceneBuffer; }

void Clip(Viewport* viewport, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  viewport->left = static_cast<int16_t>(left);
  viewport->top = static_cast<int16_t>(top);
  viewport->right = static_cast<int16_t>(right);
  viewport->bottom = static_cast<int16_t>(bottom);
}

bool SceneUsable() { return ViewportIsUsable(Scene()) != 0; }

// A world coordinate (x 256) in map units.
int32_t MapUnits(int32_t world) { return (world / 100) >> 8; }

void Widen(int32_t x, int32_t y) {
  // Stretches the bounds to take in a point and does not shrink them, so they must be set to a
  // starting point before the first call.
  if (x < nNavigationMapMinimumCoordX) nNavigationMapMinimumCoordX = static_cast<int16_t>(x);
  if (x > nNavMapMaximumPositionX) nNavMapMaximumPositionX = static_cast<int16_t>(x);
  if (y < nNavigationMapMinimumPositionY) nNavigationMapMinimumPositionY = static_cast<int16_t>(y);
  if (y > nNavMapMaximumPosY) nNavMapMaximumPosY = static_cast<int16_t>(y);
}

int32_t ObjectiveCount() {
  // Caps the mission's count at the size of the record array, so loops that use this result stay
  // inside it.
  return cMissionObjectiveCountValue < kMissionObjectiveCount ? cMissionObjectiveCountValue
                                                               : kMissionObjectiveCount;
}

const ObjectiveRecord* Objective(int32_t i) { return &aMissionObjectivesArray[i]; }

// The objective's chart pixel from its stored map point.
void ChartPoint(int32_t objective, int32_t* x, int32_t* y) {
  // The stored point is in map units, written by SetScale. It has to be converted with the centre
  // and scale of that same pass to land where the marker was drawn.
  ScaleNavMapCoordinates(x, y, static_cast<int16_t>(GetObjectiveField(Objective(objective), kObNavMapX)),
                         static_cast<int16_t>(GetObjectiveField(Objective(objective), kObNavMapY)));
}

bool Overlaps(int32_t x, int32_t y, int32_t width) {
  for (int i = 0; i < nNavMapReservedAreaCount; ++i) {
    const NavMapRect& r = aNavMapExclusionRects[i];
    // Edges are inclusive on both sides. A label at x 10 with width 18 covers columns 10 to 27, so
    // a rectangle starting at 27 blocks it and one starting at 28 does not.
    if (x <= r.right && x + width - 1 >= r.left && y <= r.bottom && y + kLabelRows - 1 >= r.top) {
      return true;
    }
  }
  return false;
}

void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
  DrawViewportLine(Scene(), x1, y1, x2, y2, colour);
}

// An ellipse of vertical radius r and horizontal radius 7/8 r; its centre, as the viewport
// primitive takes it, from the clip's corner.
void Ellipse(int32_t x, int32_t y, int32_t r, uint8_t colour) {
  DrawViewportEllipse(Scene(), x, y, r, r * 7 / 8, colour);
}

void DrawLabels() {
  TextContext* context = &stMapNavigationLabelTextContext;
  for (int i = 0; i < nNavMapLabelCount; ++i) {
    const NavMapLabel& label = aNavMapLabels[i];
    // All labels share one text context, so the colour is switched per label and put back to the
    // primary colour after the loop.
    context->cForeground = static_cast<uint8_t>(label.nColour);
    DrawTextAt(context, label.x, label.y, label.pszText != nullptr ? label.pszText : "", 0);
  }
  context->cForeground = cPrimaryTextColour;
}

// A nav point's mission ship m is shown on the chart while it waits (status 0) unachieved.
bool ShipObjectiveShown(int32_t objective) {
  // Objectives that are not ships pass at once. For ships, hidden_objective has already dropped
  // those with another status, so what this adds in DrawObjectives is the achieved test. A target
  // that is no mission ship counts as status 0.
  if (!mobile_objective(objective)) return true;
  const int32_t m = GetObjectiveField(Objective(objective), kObTarget);
  const int32_t status = IsMissionShipIndex(m) ? GetMissionShipField(&aMissionShips[m], kMsStatus) : 0;
  return status == 0 && !achieved(objective);
}

void DrawObjectiveMarker(const NavMapStyle& style, int32_t x, int32_t y, uint8_t colour) {
  const int32_t s = style.nSize;
  switch (style.nShape) {
    case 1:
      DrawNavSquareMarker(x, y, s, colour, 1);
      break;
    case 2:
      Ellipse(x, y, s, colour);
      // The extra pixel on the right and bottom leaves a small gap before a label. Size 3 at (50,
      // 60) reserves columns 47 to 54 and rows 57 to 64.
      ReserveNavMapArea(x - s, y - s, x + s + 1, y + s + 1);
      break;
    case 3:
      DrawNavTriangleMarker(x, y, s, colour, 1);
      break;
    case 4:
      Line(x - s, y - s, x + s, y + s, colour);
      Line(x - s, y + s, x + s, y - s, colour);
      ReserveNavMapArea(x - s, y - s, x + s + 1, y + s + 1);
      break;
    default:
      break;
  }
}

void DrawObjectives() {
  const int32_t count = ObjectiveCount();
  for (int32_t i = 0; i < count; ++i) {
    // The count before placing is the table slot PlaceNavMapLabel fills next. Hazard labels are
    // placed earlier, so objective labels follow them.
    awMapNavObjectiveLabelIndex[i] = nNavMapLabelCount;
    if (hidden_objective(i) || !ShipObjectiveShown(i)) continue;
    const int32_t kind = GetObjectiveField(Objective(i), kObKind);
    if (kind < 0 || kind >= kNavMapStyleCount) continue;
    const NavMapStyle& style = aNavMapObjectiveStyles[kind];
    int32_t x = 0;
    int32_t y = 0;
    ChartPoint(i, &x, &y);
    // An unvisited objective gets a two-by-two dot in the middle of its marker. It reserves
    // nothing because the marker drawn over the same point does so itself.
    if (!visited(i)) DrawNavSquareMarker(x, y, 0, style.cCentreDot, 0);
    DrawObjectiveMarker(style, x, y, style.cMarker);
    const uint8_t colour = i == cCurrentObjective ? cYellowColour : style.cLabel;
    const int32_t target = GetObjectiveField(Objective(i), kObTarget);
    bool shared = false;
    // Objectives with the same target would print their names around one spot, so a later one
    // keeps its marker but gets no label. A target of kEndOfList means there is none and does not
    // count as shared.
    for (int32_t earlier = 0; earlier < i && target != kEndOfList; ++earlier) {
      shared |= GetObjectiveField(Objective(earlier), kObTarget) == target;
    }
    if (!shared) PlaceNavMapLabel(x, y, colour, objective_name(i));
  }
}

void DrawHazards() {
  for (int32_t n = 0; n < kMissionNavPointCount; ++n) {
    const NavPointRecord* point = &aMissionNavPoints[n];
    // The first nav point of kind 0 ends the list; later records are not looked at.
    if (GetNavPointField(point, kNpKind) == 0) break;
    for (int e = 0; e < kNavPointShipCount; ++e) {
      // Narrowing to 16 bits with a sign turns a stored 0xFFFF into -1, which the index test then
      // rejects.
      const int32_t m = static_cast<int16_t>(GetNavPointField(point, kNpMissionShip, e));
      if (!IsMissionShipIndex(m)) continue;
      const int32_t type = GetMissionShipField(&aMissionShips[m], kMsObjectType);
      if (type == kMinesType) DrawNavHazardMarker(n, m, cRedColour, Text("Mines"));
      if (type == kAsteroidsType) DrawNavHazardMarker(n, m, cAsteroidColour, Text("Asteroids"));
    }
  }
}

void DrawPlayer() {
  int32_t x = 0;
  int32_t y = 0;
  nav_getxy(&x, &y, aShipPositionsArray[kPlayerSlot].x, aShipPositionsArray[kPlayerSlot].z);
  const Viewport* scene = Scene();
  DrawFilledViewportRect(Scene(), x + scene->left, y + scene->top, x + scene->left + 1,
                         y + scene->top + 1, cViewportClearColour);
  ReserveNavMapArea(x, y, x + 1, y + 1);
  // Static because the label table keeps the pointer: DrawLabels reads it after this function has
  // returned, and SelectNavObjectiveAtPoint may measure it later still.
  static char callSign[kPilotNameSize + 1];
  const PilotEntry* player = stCampaignState.pPlayer != nullptr
                                 ? stCampaignState.pPlayer
                                 : &aPilotEntriesList[kPlayerRosterEntry];
  // The precision stops the copy at kPilotNameSize characters, so a name that fills its field
  // without a terminator is not read past its end.
  std::snprintf(callSign, sizeof callSign, "%.*s", static_cast<int>(kPilotNameSize),
                player->szCallSign);
  PlaceNavMapLabel(x, y, cLightGreyColour, callSign);
}

// A 40-byte mission text, terminated within its record.
const char* AuxText(const uint8_t* bytes, char* out, size_t size) {
  std::snprintf(out, size, "%.*s", static_cast<int>(kMissionAuxDataSize),
                reinterpret_cast<const char*>(bytes));
  return out;
}

const char* PlayerMissionTypeName() {
  const int32_t m = stCurrentMissionHeader.asWords[kHeaderPlayerShip];
  // Without a valid mission ship the type falls back to 0, which reads "Patrol"; a type beyond the
  // table reads "err".
  const int32_t type = IsMissionShipIndex(m) ? GetMissionShipField(&aMissionShips[m], kMsMissionType) : 0;
  return Text(type >= 0 && type < kMissionTypeNameCount ? apszShipMissionTypeNames[type] : "err");
}

void BindContext(TextContext* context, int32_t font, uint8_t background) {
  context->pViewport = Scene();
  // Both map contexts are handed this same buffer, so neither has text storage of its own.
  SetTextContextBuffer(context, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  context->cAlignment = 0;
  InitializeTextContextFromFont(context, font, cPrimaryTextColour, background);
}

}  // namespace

void SetScale() {
  // Scaling must be off during the loop, so that nav_getxy gives the map units from which the new
  // scale is worked out.
  nNavMapCoordinateScaling = 0;
  const int16_t startX = static_cast<int16_t>(GetObjectiveField(Objective(0), kObNavMapX));
  const int16_t startY = static_cast<int16_t>(GetObjectiveField(Objective(0), kObNavMapY));
  nNavigationMapMinimumCoordX = nNavMapMaximumPositionX = startX;
  nNavigationMapMinimumPositionY = nNavMapMaximumPosY = startY;
  const int32_t count = ObjectiveCount();
  for (int32_t i = 0; i < count; ++i) {
    ObjectiveRecord* record = &aMissionObjectivesArray[i];
    FixedVector position{};
    GetObjectivePosition(record, &position);
    if (mobile_objective(i)) {
      const int16_t slot = find_ship_index(GetObjectiveField(record, kObTarget));
      // A ship that is in space is charted where it is now, in place of its recorded position.
      if (IsObjectSlot(slot)) position = aShipPositionsArray[slot];
    }
    int32_t x = 0;
    int32_t y = 0;
    nav_getxy(&x, &y, position.x, position.z);
    // The map units are stored with the objective, so ChartPoint can find its pixel later without
    // looking up the ship again.
    SetObjectiveField(record, kObNavMapX, 0, x);
    SetObjectiveField(record, kObNavMapY, 0, y);
    Widen(x, y);
  }
  // The player's position counts towards the bounds even on the briefing's map, where the player
  // is not marked.
  IncludeNavMapWorldPoint(aShipPositionsArray[kPlayerSlot].x, aShipPositionsArray[kPlayerSlot].z);
  const int32_t dx = nNavMapMaximumPositionX - nNavigationMapMinimumCoordX;
  const int32_t dy = nNavMapMaximumPosY - nNavigationMapMinimumPositionY;
  nNavMapCentreX = static_cast<int16_t>(nNavigationMapMinimumCoordX + dx / 2);
  nNavMapCenterPositionY = static_cast<int16_t>(nNavigationMapMinimumPositionY + dy / 2);
  // Half as much again is added to the span, so the mission fills about two thirds of the chart's
  // 150 by 135 pixels. A width of 15000 gives 22500 / 150 = 150 units a pixel, and so 100 pixels
  // across.
  const int32_t sx = (dx + dx / 2) / 150;
  const int32_t sy = (dy + dy / 2) / 135;
  // The coarser of the two scales serves both axes, which keeps directions true and lets both
  // spans fit.
  const int32_t scale = sx > sy ? sx : sy;
  // A span under 100 units divides down to 0, which would be useless as a divisor, so the default
  // is used and the marks gather near the centre.
  nNavMapScale = static_cast<int16_t>(scale == 0 ? kDefaultScale : scale);
  nNavMapCoordinateScaling = 1;
}

void nav_getxy(int32_t* x, int32_t* y, int32_t worldX, int32_t worldZ) {
  const int32_t mx = MapUnits(worldX);
  const int32_t my = MapUnits(worldZ);
  if (nNavMapCoordinateScaling != 0) {
    ScaleNavMapCoordinates(x, y, mx, my);
  } else {
    *x = mx;
    *y = my;
  }
}

void ScaleNavMapCoordinates(int32_t* x, int32_t* y, int32_t mapX, int32_t mapY) {
  // The map centre lands on the chart centre. Y is subtracted the other way round because screen
  // rows grow downwards while greater Z is shown higher. At scale 100, a point 1500 units right of
  // and above the centre is drawn 15 pixels right and 15 up.
  const int32_t scale = nNavMapScale != 0 ? nNavMapScale : kDefaultScale;
  *x = (mapX - nNavMapCentreX) / scale + kNavChartCentreX;
  *y = (nNavMapCenterPositionY - mapY) / scale + kNavChartCentreY;
}

void IncludeNavMapWorldPoint(int32_t worldX, int32_t worldZ) {
  Widen(MapUnits(worldX), MapUnits(worldZ));
}

void ScaleNavMapMarkerSize(int32_t* size) {
  // The size comes in whole world units: 100 of them make a map unit and nNavMapScale map units
  // make a pixel. At scale 100 a radius of 50000 becomes 5 pixels, and one below 10000 becomes 0.
  const int32_t divisor = (nNavMapScale != 0 ? nNavMapScale : kDefaultScale) * 100;
  *size /= divisor;
}

void DrawNavTextLine(uint8_t alignment, uint8_t colour, const char* format, ...) {
  TextContext* context = pCurTextContext;
  // Writes through whichever context is current, so callers select theirs beforehand; with none
  // selected nothing is drawn.
  if (context == nullptr) return;
  char line[kLineBytes];
  va_list arguments;
  va_start(arguments, format);
  // Text past 159 characters is cut off, including a closing line break. The arguments must fit
  // the conversions, which is why translated formats go through Format and translated words are
  // passed to "%s".
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  // Alignment and colour apply to this line alone; the context's own values are restored after
  // drawing.
  const uint8_t previousAlignment = context->cAlignment;
  const uint8_t previousColour = context->cForeground;
  ResetStringBuilder(context);
  context->cAlignment = alignment;
  context->cForeground = colour;
  DrawTextString(line);
  context->cAlignment = previousAlignment;
  context->cForeground = previousColour;
}

int TryPlaceNavMapLabel(NavMapLabel* label, int32_t x, int32_t y, int32_t width, int32_t force) {
  // The limits hold even when force is set: force waives the overlap test, not the chart's edges.
  // A label 18 pixels wide can start no further right than column 131. On refusal the label's
  // position is left as it was.
  if (x <= 0 || y <= 0 || x + width > kLabelRight || y > kLabelLowest) return 0;
  if (!force && Overlaps(x, y, width)) return 0;
  label->x = static_cast<int16_t>(x);
  label->y = static_cast<int16_t>(y);
  return 1;
}

void ReserveNavMapArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The table has 21 places; a chart that needs more reserves no more.
  if (nNavMapReservedAreaCount >= kNavMapReservedCapacity) return;
  aNavMapExclusionRects[nNavMapReservedAreaCount++] =
      NavMapRect{static_cast<int16_t>(left), static_cast<int16_t>(top),
                 static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
}

void PlaceNavMapLabel(int32_t x, int32_t y, uint8_t colour, const char* text) {
  // The table has 20 labels; a chart with more marks leaves the rest unlabelled.
  if (nNavMapLabelCount >= kNavMapLabelCapacity) return;
  NavMapLabel* label = &aNavMapLabels[nNavMapLabelCount];
  label->nColour = colour;
  label->pszText = text != nullptr ? text : "";
  const int32_t length = static_cast<int32_t>(std::strlen(label->pszText));
  // Four pixels a character plus two of margin: "Mines" is 22 wide.
  const int32_t w = kLabelCharacterWidth * length + 2;
  bool placed = false;
  for (int32_t n = 0; n <= kLastLabelStep && !placed; ++n) {
    const int32_t force = n == kLastLabelStep ? 1 : 0;
    // Each step tries right, centred below, left, below from the mark's column, and centred above,
    // moving one pixel further out each time. For "Mines" at (50, 60) step 0 tries (54, 60), (39,
    // 65), (25, 60), (50, 65) and (39, 51). The place to the right is not forced even on the last
    // step.
    placed = TryPlaceNavMapLabel(label, x + 4 + n, y, w, 0) ||
             TryPlaceNavMapLabel(label, x - w / 2, y + 5 + n, w, force) ||
             TryPlaceNavMapLabel(label, x - kLabelCharacterWidth * length - 5 - n, y, w, force) ||
             TryPlaceNavMapLabel(label, x, y + 5 + n, w, force) ||
             TryPlaceNavMapLabel(label, x - w / 2, y - 9 - n, w, force);
  }
  // Reserving the label's own box makes later labels avoid it, so the order of calls decides who
  // gets the nearest place.
  ReserveNavMapArea(label->x, label->y, label->x + w, label->y + kLabelRows);
  ++nNavMapLabelCount;
}

void DrawNavSquareMarker(int32_t x, int32_t y, int32_t size, uint8_t colour, int32_t reserve) {
  // Size 0 cannot form an outline and is drawn as a filled two-by-two dot.
  if (size > 0) {
    DrawViewportBorder(Scene(), x - size, y - size, x + size, y + size, colour);
  } else {
    DrawFilledViewportRect(Scene(), x, y, x + 1, y + 1, colour);
  }
  // Squares larger than 4 are left unreserved, so labels may lie inside them or across their
  // outline.
  if (reserve && size <= 4) ReserveNavMapArea(x - size, y - size, x + size + 1, y + size + 1);
}

void DrawNavTriangleMarker(int32_t x, int32_t y, int32_t size, uint8_t colour, int32_t reserve) {
  // The apex points up at y - size and the base lies at y + size, so the figure fills the same box
  // as a square of that size.
  Line(x, y - size, x + size, y + size, colour);
  Line(x + size, y + size, x - size, y + size, colour);
  Line(x - size, y + size, x, y - size, colour);
  if (reserve && size <= 4) ReserveNavMapArea(x - size, y - size, x + size + 1, y + size + 1);
}

void DrawNavHazardMarker(int32_t navPoint, int32_t missionShip, uint8_t colour, const char* text) {
  if (!IsNavPointIndex(navPoint) || !IsMissionShipIndex(missionShip)) return;
  FixedVector centre{};
  // The mission ship's position is worked out with the nav point it belongs to, so both numbers
  // are needed and both are checked first.
  GetMissionShipPosition(&aMissionShips[missionShip], navPoint, &centre);
  int32_t x = 0;
  int32_t y = 0;
  nav_getxy(&x, &y, centre.x, centre.z);
  // For a mine or asteroid field this field of the mission ship is used as its radius in world
  // units.
  int32_t r = GetMissionShipField(&aMissionShips[missionShip], kMsSpeed);
  ScaleNavMapMarkerSize(&r);
  Ellipse(x, y, r, colour);
  // A wide field would block much of the chart, so only a small one is reserved; labels may be
  // placed within a large ellipse, its own included.
  if (r <= 4) ReserveNavMapArea(x - r, y - r, x + r + 1, y + r + 1);
  PlaceNavMapLabel(x, y, colour, text);
}

// The styles by objective kind, from the named palette colours.
void FillObjectiveStyles() {
  // Filled again by BuildMap before drawing, so the styles take the values the named colours have
  // at that moment.
  const NavMapStyle styles[kNavMapStyleCount] = {
      {1, 2, cPrimaryTextColour, cDefaultTextColour, cDefaultTextColour},
      {3, 2, cBlackColour, cViewportClearColour, cDefaultTextColour},
      {4, 2, cMagentaColour, cMagentaColour, cDefaultTextColour},
      {2, 3, cMagentaColour, cDefaultTextColour, cDefaultTextColour},
      {2, 3, cRedColour, cRedColour, cDefaultTextColour}};
  for (int i = 0; i < kNavMapStyleCount; ++i) aNavMapObjectiveStyles[i] = styles[i];
}

void BuildMap(int32_t showPlayer) {
  if (!SceneUsable()) return;
  FillObjectiveStyles();
  Viewport* scene = Scene();
  Clip(scene, 1, 1, 153, 138);
  // The background may cover one more pixel on every side than the marks, whose narrower clip is
  // set right after it.
  if (pNavMapShape != nullptr) DrawSpriteDefault(scene, 1, 1, static_cast<RLEShape*>(pNavMapShape), 0);
  Clip(scene, 2, 2, 152, 137);
  BindContext(&stMapNavigationLabelTextContext, kLabelFont, kTransparentBackground);
  // Labels and reserved areas belong to one drawing of the chart; left over, they would push new
  // labels away and soon fill the tables.
  nNavMapLabelCount = 0;
  nNavMapReservedAreaCount = 0;
  // The scale must come before any marker, since markers and labels work in its pixels. Hazards,
  // objectives and player then reserve their areas in turn, and DrawLabels comes last so that text
  // lies on top.
  SetScale();
  DrawHazards();
  DrawObjectives();
  if (showPlayer) DrawPlayer();
  DrawLabels();
  Clip(scene, 0, 0, kNavMapWidth - 1, kNavMapHeight - 1);
}

void DrawNavMapLegend() {
  TextContext* context = &stCurrentNavMapTxtCtx;
  SetTextContext(context);
  SetTextCursor(context->pViewport != nullptr ? context->pViewport->left : 0, kLegendY);
  const int32_t count = ObjectiveCount();
  int32_t first = -1;
  // Finds the first objective in mission order that is neither visited nor hidden; -1 remains when
  // there is none.
  for (int32_t i = 0; i < count && first < 0; ++i) {
    if (!visited(i) && !hidden_objective(i)) first = i;
  }
  if (first >= 0 && first == cCurrentNavPtIdx) {
    DrawNavTextLine(0, cYellowColour, "%s\n", Text("MISSION FLIGHT PATH"));
  }
  // Tested apart from the line above, so with the last objective selected and the rest visited
  // both lines can appear.
  if (count > 0 && cCurrentNavPtIdx == count - 1) {
    DrawNavTextLine(0, cYellowColour, "%s\n", Text("HOME BASE"));
  }
}

const char* nav_note(int32_t objective) {
  if (objective < 0 || objective >= ObjectiveCount()) return "";
  const char* note = GetObjectiveNote(Objective(objective));
  if (note == nullptr) return "";
  // A leading '?' is a mark for objective_name, not part of the text: "?Deep space" is shown as
  // "Deep space".
  return note[0] == '?' ? note + 1 : note;
}

void DrawNavLocationReadout(const char* title, int32_t inFlight) {
  if (!SceneUsable()) return;
  Viewport* scene = Scene();
  Clip(scene, 0, 0, kNavMapWidth - 1, kNavMapHeight - 1);
  ClearViewport(scene, cBlackColour);
  // Limits the text to the column right of the chart, which starts at pixel 155.
  Clip(scene, 155, 2, kNavMapWidth - 1, kNavMapHeight - 1);
  TextContext* column = &stCurrentNavMapTxtCtx;
  BindContext(column, kColumnFont, cBlackColour);
  SetTextCursor(0, 0);
  const uint8_t colour = cDefaultTextColour;
  // One buffer serves both the system and the mission text, because DrawNavTextLine has used the
  // first before the second overwrites it.
  char aux[kMissionAuxDataSize + 1];
  DrawNavTextLine(0, colour, "\n");
  DrawNavTextLine(kCentredAlignment, colour, "%s\n\n", title != nullptr ? title : "");
  DrawNavTextLine(0, colour, Format("Sector: %s\n"), szCampaignSector);
  DrawNavTextLine(0, colour, Format("System: %s\n\n"), AuxText(abSeriesAuxData, aux, sizeof aux));
  DrawNavTextLine(kCentredAlignment, colour, "* %s *\n", AuxText(abMissionAuxData, aux, sizeof aux));
  DrawNavTextLine(kCentredAlignment, colour, "* %s *\n", PlayerMissionTypeName());
  DrawNavTextLine(kCentredAlignment, colour, "%s", Text("\nNotes\n"));
  DrawNavTextLine(0, colour, "%s\n",
                  cMissionObjectiveCountValue != 0 ? nav_note(cCurrentObjective) : "");
  if (inFlight) {
    DrawNavMapLegend();
    BuildMap(1);
    Clip(scene, 0, 0, kNavMapWidth - 1, kNavMapHeight - 1);
    // BuildMap works with the label context, so the column is selected again before
    // DrawNavTextLine. The full clip lets the location be written below the chart.
    SetTextContext(column);
    SetTextCursor(8, 142);
    const FixedVector& at = aShipPositionsArray[kPlayerSlot];
    DrawNavTextLine(0, colour, Format("                         Location: %d.%d.%d"), at.x >> 8,
                    at.y >> 8, at.z >> 8);
  } else {
    BuildMap(0);
  }
  // A copy is resized, so stScreenView keeps its own edges. The target has the map's size from the
  // view's top left corner, cut off at the last screen column and row.
  Viewport target = stScreenView;
  target.right = static_cast<int16_t>(target.left + kNavMapWidth - 1 < kScreenWidth - 1
                                          ? target.left + kNavMapWidth - 1
                                          : kScreenWidth - 1);
  target.bottom = static_cast<int16_t>(target.top + kNavMapHeight - 1 < kScreenHeight - 1
                                           ? target.top + kNavMapHeight - 1
                                           : kScreenHeight - 1);
  if (ViewportIsUsable(&target)) CopyViewportContents(scene, &target);
  DIBslam();
  DIBslamReal();
}

void UpdateInflightNavText(int32_t colon) {
  TextContext* column = &stCurrentNavMapTxtCtx;
  // Does nothing until the column has been bound to a viewport and a campaign date is present.
  if (column->pViewport == nullptr || pElapsedCampaignDatePtr == nullptr) return;
  SetTextContext(column);
  SetTextCursor(column->pViewport->left + 150, column->pViewport->top + 140);
  char hours[8];
  std::snprintf(hours, sizeof hours, "%02d", pElapsedCampaignDatePtr[0] % 100);
  DrawNavTextLine(0, cDefaultTextColour, Format("Standard time %s"), hours);
  // Remembers where the colon belongs. With colon set, the cursor skips 4 pixels, the minutes are
  // written, and the colon is added afterwards at this place; otherwise a space takes its place.
  // Alternating calls make it blink.
  const int16_t colonX = column->nCursorX;
  if (colon) {
    column->nCursorX = static_cast<int16_t>(column->nCursorX + 4);
  } else {
    DrawNavTextLine(0, cDefaultTextColour, " ");
  }
  // The two trailing spaces follow the minutes on the column's black background and cover what an
  // earlier, wider text left there.
  DrawNavTextLine(0, cDefaultTextColour, "%02d  ", pElapsedCampaignDatePtr[1] % 100);
  if (colon) {
    column->nCursorX = colonX;
    DrawNavTextLine(0, cDefaultTextColour, ":");
  }
}

void BriefingMap_LoadShapes() {
  if (pNavMapShape == nullptr) pNavMapShape = FetchDiskPacketRetrying(kNavMapFile, kNavMapSection, 0);
  // A buffer left from an earlier use is made afresh rather than lost.
  if (stSceneBuffer.pOwningBlock != nullptr) free_viewport(&stSceneBuffer);
  stSceneBuffer = Viewport{};
  stSceneBuffer.right = kNavMapWidth - 1;
  stSceneBuffer.bottom = kNavMapHeight - 1;
  if (!AllocateViewport(&stSceneBuffer, cBlackColour, 0)) ReportOutOfMemoryAndExit("VSCREEN");
  // Ship objectives get their recorded positions refreshed here, so that SetScale has a place for
  // ships that are not in space.
  for (int32_t i = 0; i < ObjectiveCount(); ++i) LocateMobileObjective(i);
}

void BriefingMap_DisplayMap() {
  // Keeps the old edges and whether a buffer existed. The block itself is freed on the next line,
  // so the copied pointer may be tested for null later but not followed.
  const Viewport kept = stSceneBuffer;
  free_viewport(&stSceneBuffer);
  stSceneBuffer = Viewport{};
  BriefingMap_LoadShapes();
  // The top edge stays at row 4: the map shot clears the map away from there and puts the
  // screen's rows back after that.
  stScreenView.top = kBriefingMapTop;
  DrawNavLocationReadout(Text("Briefing Nav Map"), 0);
  free_viewport(&stSceneBuffer);
  FreePacketAndClear(&pNavMapShape, 0);
  ReleaseTextFont(kLabelFont);
  ReleaseTextFont(kColumnFont);
  // The fonts have just been released, so the contexts must not go on pointing at them.
  for (TextContext* context : {&stMapNavigationLabelTextContext, &stCurrentNavMapTxtCtx}) {
    context->pFont = nullptr;
    context->pFontWorkspace = nullptr;
  }
  stSceneBuffer = Viewport{};
  // The scene buffer gets its former edges back and new memory if it had any before; its former
  // pixels are not kept.
  stSceneBuffer.left = kept.left;
  stSceneBuffer.top = kept.top;
  stSceneBuffer.right = kept.right;
  stSceneBuffer.bottom = kept.bottom;
  if (kept.pOwningBlock != nullptr && !AllocateViewport(&stSceneBuffer, cBlackColour, 0)) {
    ReportOutOfMemoryAndExit("VSCREEN");
  }
}

int SelectNavObjectiveAtPoint(int32_t px, int32_t py) {
  const int32_t x = px - kNavMapScreenX;
  const int32_t y = py - kNavMapScreenY;
  // Taken before the loop because set_new_objective changes the current index.
  const uint8_t entry = cCurrentNavPtIdx;
  int hit = 0;
  for (int32_t k = 0; k < kFlightPathLength && abFlightPathList[k] != kEndOfList; ++k) {
    const int32_t objective = abFlightPathList[k];
    if (!IsObjectiveIndex(objective) || hidden_objective(objective)) continue;
    int32_t ox = 0;
    int32_t oy = 0;
    ChartPoint(objective, &ox, &oy);
    // The distances across and down are added and must come to less than 6: 3 and 2 hit, 3 and 3
    // miss.
    bool onIt = (ox > x ? ox - x : x - ox) + (oy > y ? oy - y : y - oy) < 6;
    const int16_t index = awMapNavObjectiveLabelIndex[k];
    if (!onIt && index >= 0 && index < nNavMapLabelCount) {
      const NavMapLabel& label = aNavMapLabels[index];
      const int32_t length =
          label.pszText != nullptr ? static_cast<int32_t>(std::strlen(label.pszText)) : 0;
      onIt = label.x <= x && x <= label.x + kLabelCharacterWidth * length && label.y <= y &&
             y <= label.y + kLabelRows;
    }
    if (!onIt) continue;
    hit = 1;
    set_new_objective(k);
    // Where several objectives lie under the point, one that was already selected stays selected.
    // Otherwise the loop goes on and the last match on the path wins.
    if (k == entry) break;
  }
  return hit;
}

void ResetNavMap() {
  FillObjectiveStyles();
  nNavMapCentreX = 0;
  nNavMapCenterPositionY = 0;
  nNavMapScale = kDefaultScale;
  nNavMapCoordinateScaling = 0;
  nNavigationMapMinimumCoordX = nNavMapMaximumPositionX = 0;
  nNavigationMapMinimumPositionY = nNavMapMaximumPosY = 0;
  for (NavMapLabel& label : aNavMapLabels) label = NavMapLabel{};
  nNavMapLabelCount = 0;
  for (NavMapRect& rect : aNavMapExclusionRects) rect = NavMapRect{};
  nNavMapReservedAreaCount = 0;
  for (int16_t& index : awMapNavObjectiveLabelIndex) index = 0;
  stMapNavigationLabelTextContext = TextContext{};
  // An empty context has no viewport, which also keeps UpdateInflightNavText from drawing until
  // the map is opened again.
  stCurrentNavMapTxtCtx = TextContext{};
  FreePacketAndClear(&pNavMapShape, 0);
  bInflightComputerActive = 0;
}
