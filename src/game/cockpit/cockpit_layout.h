// Where every cockpit element sits on the 320x200 panel art of each cockpit number.
#pragma once

#include <cstdint>

// One row per cockpit number 0-10; rows 5-9 are all zero and never used.
constexpr int kCockpitLayoutRows = 11;
// An element that a cockpit lacks lies at -99 (off screen, showing nothing).
constexpr int16_t kAbsentElement = -99;
constexpr int kCockpitDamagePositions = 4;
constexpr int kCockpitLightCount = 7;
constexpr int kCockpitBarCount = 8;
constexpr int kPilotHandFrames = 17;       // hand poses 0-16; frame 17 is the stick top
constexpr int16_t kPilotStickFrame = 17;

// Rectangles are left, top, right, bottom, inclusive.
struct CockpitRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct CockpitPoint {
  int16_t x;
  int16_t y;
};

// The readouts are where the text cursor starts; the anchors and the weapon display offset
// (from the left VDU's top-left corner) are points.
struct CockpitLayout {
  CockpitPoint stFrontShieldReadout;  // readout 4
  CockpitPoint stRearShieldReadout;   // readout 5
  CockpitPoint stSetSpeedReadout;     // readout 2
  CockpitPoint stSpeedReadout;        // readout 3
  CockpitRect stLeftVdu;
  CockpitRect stRightVdu;
  CockpitPoint stScannerCentre;
  CockpitRect stScannerBox;
  CockpitRect stHandArea;
  CockpitPoint stHandAnchor;
  CockpitPoint stHudMessageAnchor;
  CockpitPoint stWeaponDisplayOffset;
};

// A bar gauge: how it fills, its rectangle, its length in pixels and the frames of the
// cockpit's light and gauge shape drawn for its empty and full parts (-1 draws nothing).
enum CockpitBarDirection : int16_t {
  kBarFillsUp = 0,
  kBarFillsDown = 1,
  kBarFillsLeft = 2,   // from the right edge
  kBarFillsRight = 3,  // from the left edge
};
struct CockpitBar {
  int16_t nDirection;
  CockpitRect stRect;  // a left edge of -99 marks a gauge the cockpit lacks
  int16_t nLength;
  int16_t nEmptyFrame;
  int16_t nFullFrame;
};

// Gauges: 0 fuel, 1 gun energy, 2 front, 3 rear, 4 left, 5 right armour, 6 front, 7 rear shield.
enum CockpitGauge : int {
  kGaugeFuel = 0,
  kGaugeGunEnergy = 1,
  kGaugeFrontArmour = 2,
  kGaugeRearArmour = 3,
  kGaugeLeftArmour = 4,
  kGaugeRightArmour = 5,
  kGaugeFrontShield = 6,
  kGaugeRearShield = 7,
};

extern const CockpitLayout stCockpitLayout[kCockpitLayoutRows];
// The damage holes' places (hole i at position i), per cockpit.
extern const CockpitPoint aaCockpitDamagePositions[kCockpitLayoutRows][kCockpitDamagePositions];
// Warning lights 0-6 left to right: place, and the frames shown off and on.
extern const int16_t aasCockpitLightX[kCockpitLayoutRows][kCockpitLightCount];
extern const int16_t aasCockpitLightY[kCockpitLayoutRows][kCockpitLightCount];
extern const uint8_t aacCockpitLightOffFrame[kCockpitLayoutRows][kCockpitLightCount];
extern const uint8_t aacCockpitLightOnFrame[kCockpitLayoutRows][kCockpitLightCount];
extern const CockpitBar aaCockpitBars[kCockpitLayoutRows][kCockpitBarCount];
// Where the stick top (frame 17) sits from the hand anchor, by hand frame 0-16.
extern const CockpitPoint asPilotHandOffsets[kPilotHandFrames];

// The row of a cockpit number; numbers outside the table read as row 0 instead of beyond it.
int CockpitLayoutRow(int32_t cockpit);
const CockpitLayout& CurrentCockpitLayout();
