// The nav map (the chart of the mission with its text column), the briefing map and the
// in-flight computer.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"

struct RLEShape;

constexpr int kNavMapLabelCapacity = 20;
constexpr int kNavMapReservedCapacity = 21;
constexpr int kNavMapStyleCount = 5;
constexpr int kMissionTypeNameCount = 11;
constexpr int32_t kNavMapWidth = 260;
constexpr int32_t kNavMapHeight = 156;
constexpr int32_t kNavChartCentreX = 75;
constexpr int32_t kNavChartCentreY = 67;
constexpr int32_t kNavMapScreenX = 30;  // where the in-flight computer shows the map
constexpr int32_t kNavMapScreenY = 22;

// The chart's geometry in map units (world / 100, then / 256 rounded down): the centre, map
// units per pixel, 1 once the scale is valid, and the extent collected.
extern int16_t nNavMapCentreX;
extern int16_t nNavMapCenterPositionY;
extern int16_t nNavMapScale;
extern int16_t nNavMapCoordinateScaling;
extern int16_t nNavigationMapMinimumCoordX;
extern int16_t nNavMapMaximumPositionX;
extern int16_t nNavigationMapMinimumPositionY;
extern int16_t nNavMapMaximumPosY;

// A label: where its text starts, its colour and text (font 2: 4 pixels a character, 6 rows).
struct NavMapLabel {
  int16_t x;
  int16_t y;
  int16_t nColour;
  const char* pszText;
};
// A reserved area: left, top, right, bottom, inclusive.
struct NavMapRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};
extern NavMapLabel aNavMapLabels[kNavMapLabelCapacity];
extern int16_t nNavMapLabelCount;
extern NavMapRect aNavMapExclusionRects[kNavMapReservedCapacity];
extern int16_t nNavMapReservedAreaCount;
// The label index of each objective's label.
extern int16_t awMapNavObjectiveLabelIndex[16];

// An objective kind's marker: its shape (1 square, 2 ellipse, 3 triangle, 4 cross), size and
// the colours of its centre dot, marker and label.
struct NavMapStyle {
  int16_t nShape;
  int16_t nSize;
  uint8_t cCentreDot;
  uint8_t cMarker;
  uint8_t cLabel;
};
extern NavMapStyle aNavMapObjectiveStyles[kNavMapStyleCount];

extern TextContext stMapNavigationLabelTextContext;  // labels: font 2, transparent
extern TextContext stCurrentNavMapTxtCtx;            // the text column: font 1 on black
extern void* pNavMapShape;                           // the chart's frame (file 8 section 2)
extern int32_t bInflightComputerActive;              // 1 while the in-flight computer runs
extern const char* szCampaignSector;
extern const char* const apszShipMissionTypeNames[kMissionTypeNameCount];

void SetScale();
// The map point of a world x and z (scaled once the scale is valid).
void nav_getxy(int32_t* x, int32_t* y, int32_t worldX, int32_t worldZ);
// The chart pixel of an unscaled map point.
void ScaleNavMapCoordinates(int32_t* x, int32_t* y, int32_t mapX, int32_t mapY);
void IncludeNavMapWorldPoint(int32_t worldX, int32_t worldZ);
// Divides a size in world units by scale x 100.
void ScaleNavMapMarkerSize(int32_t* size);
// Draws a formatted line in the current text context in a colour and alignment.
void DrawNavTextLine(uint8_t alignment, uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Accepts the position for a label of width w (force waives the overlap test): 1 when placed.
int TryPlaceNavMapLabel(NavMapLabel* label, int32_t x, int32_t y, int32_t width, int32_t force);
// Places a label for the point (x, y) and reserves its area; nothing once 20 labels are placed.
void PlaceNavMapLabel(int32_t x, int32_t y, uint8_t colour, const char* text);
// Adds a reserved rectangle (nothing once 21 are reserved).
void ReserveNavMapArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawNavSquareMarker(int32_t x, int32_t y, int32_t size, uint8_t colour, int32_t reserve);
void DrawNavTriangleMarker(int32_t x, int32_t y, int32_t size, uint8_t colour, int32_t reserve);
// A hazard field: an ellipse at the nav point plus the ship's offset, with its label.
void DrawNavHazardMarker(int32_t navPoint, int32_t missionShip, uint8_t colour, const char* text);
// Draws the chart into the scene buffer, with the player when showPlayer is set.
void BuildMap(int32_t showPlayer);
// The objective styles by kind from the named palette colours (the chart fills them each time).
void FillObjectiveStyles();
void DrawNavMapLegend();
// An objective's note without a leading "?"; empty outside the objectives.
const char* nav_note(int32_t objective);
// Draws the whole map screen (the column and the chart) and presents it.
void DrawNavLocationReadout(const char* title, int32_t inFlight);
// The clock line of the in-flight computer.
void UpdateInflightNavText(int32_t colon);
// Loads the chart frame, makes the scene buffer and moves the ship objectives to their ships.
void BriefingMap_LoadShapes();
// The briefing's map of the mission's objectives, marking the current one; it leaves the screen
// and scene-buffer viewports as it found them.
void BriefingMap_DisplayMap();
// Makes the objective under the screen point the destination: 1 when one was hit.
int SelectNavObjectiveAtPoint(int32_t x, int32_t y);
// Runs the in-flight computer; opened by the navigation key while navigation shows.
void InflightComputer();

// No labels, no chart: the program-start state.
void ResetNavMap();
