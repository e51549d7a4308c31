// The state the remake's cockpit, HUD and radio share while it flies, and the per-model tables
// they place their pictures with. Private to the cockpit files.
#pragma once

#include <cstdint>

#include "remake/flight/nrv_cockpit.h"
#include "remake/output/nrv_fonts.h"

struct SDL_Renderer;
struct SDL_Texture;

// Shape slots of nrvCockpitShapes.
enum NrvCockpitSlot : int {
  kNrvOwnShip = 0,
  kNrvEnergyGauge = 1,
  kNrvFuelGauge = 2,
  kNrvSpeedGauge = 3,
  kNrvScannerFace = 4,
  kNrvBlips = 5,
  kNrvTargetShields = 6,
  kNrvSpaceHudShape = 7,
  kNrvAutopilotLight = 8,
  kNrvDamageLight = 9,
  kNrvMissileLight = 10,
  kNrvDamageOverlays = 11,
  kNrvSpark = 12,
  kNrvHand = 13,
  kNrvGlareMask = 14,
  kNrvTargetCorners = 15,
  kNrvLockBrackets = 16,
};

struct NrvModelLayout {
  int32_t anViewCentre[2];
  int32_t anActualSpeed[2];
  int32_t anSetSpeed[2];
  int32_t anDamageLight[2];
  int32_t anHand[2];
  int32_t anStatusText[2];
  int32_t anScannerFace[2];
  int32_t anTargetHull[2];
  int16_t asScanner[6];        // centre x, y, left, top, right, bottom
  int32_t aanVdu[3][4][2];     // left VDU, right VDU, portrait: corners tl, tr, br, bl
  int32_t aanDamage[3][2];     // damage positions of regions 0-2
};
extern const NrvModelLayout nrvModelLayouts[kNrvCockpitModels];

struct NrvCockpitState {
  int32_t nModel;  // -1 none set up
  SDL_Renderer* pRenderer;
  SDL_Texture* pCanvas;
  NrvCMFile* pCockpitFile;
  NrvCMFile* pSpaceFile;
  uint8_t abColours[1024];
  NrvTextFont stFont;  // size 9
  int32_t anDrawOffset[2];
  int32_t nHandFrame;  // -1 none
  int32_t bAutopilotLight;
  int32_t bMissileLight;
  int32_t bDamageLight;
  int32_t abVduDead[2];
  int32_t anVduStatic[2];
  int32_t anBlipFrames[10];  // ship slots 1-9, -1 none
  int32_t nEnemyArrow;       // 0-7, -1 none
  int32_t nScannerEnemy;     // slot, -1 none
  int32_t nDamageShown;      // component 0-8
  int32_t nDamageCountdown;
  int16_t anMalfunction[kNrvComponentCount];
  int32_t nDrawResult;
  int32_t bDrawingReadouts;
  // Lead pip, glare, spark, weapon notices, cross-hair.
  int32_t bLeadPipActive;
  int32_t anLeadPip[2];  // x 32767: none
  int32_t nGlareColour;
  int32_t anGlareOffset[2];
  int32_t nSparkFrame;  // -1 none
  int32_t nSparkRegion;
  int32_t anSpark[2];
  int16_t nSparkStart;
  int32_t abNoticeVisible[2];
  // The message being shown.
  NrvCockpitMessage stCurrent;
  int32_t bMessageActive;
  int32_t bMessageVisible;
  int32_t bVoiceStarted;
  int32_t nDisplayCountdown;
  int32_t nBlinkCountdown;
  // Radio.
  int32_t nRadioSound;  // -1 none
  int32_t bRadioStarted;
  int32_t nRadioCountdown;
  int32_t bMouthOpen;
  int32_t nEnemyVoice;
  int32_t nVoiceNavPoint;
  int32_t anLastChatter[10];
  uint32_t anChatterTick[10];
  int32_t nPlayerVoice;  // -1 none
  int32_t bPlayerVoiceStarted;
};
extern NrvCockpitState stNrvCockpit;

extern NrvCockpitShape nrvDeadVduShapes[2];
extern NrvCockpitShape nrvTargetShapes[83];
extern NrvCockpitShape nrvCommShapes[kNrvCommPortraits];

// The state back to idle (pilot hand, spark, arrow, scanner enemy, radio sound and speaker -1,
// lead pip 32767, the rest 0).
void NrvResetCockpitState();
// NrvLoadCockpitShape with a colour table of its own (the white-drawn shapes).
int NrvLoadCockpitShapeIn(NrvCMFile* file, const char* name, uint32_t id, uint32_t count, NrvCockpitShape* shape,
                          const uint8_t* colours);
// Records the first SDL failure of a drawing call; false once one is held.
bool NrvCockpitDrawing();
int NrvHoldDrawFailure(int result);
// Frame of a shape at its placement rectangle moved by (x, y): 0, or -1 held.
int NrvDrawCockpitFrame(NrvCockpitShape* shape, int32_t frame, int32_t x, int32_t y);
// The same tinted with a cockpit colour (the white-drawn shapes).
int NrvDrawTintedFrame(NrvCockpitShape* shape, int32_t frame, int32_t x, int32_t y, int32_t colour);
// Cockpit colour i as an SDL text colour 0xAABBGGRR.
uint32_t NrvCockpitTextColour(int32_t colour);
// A valid target: slot 1-9 of class 12 or more not breaking up.
bool NrvValidTarget(int32_t slot);
// The current objective exists.
bool NrvObjectiveValid();
// The HUD's per-step work (target upkeep and lock, glare, then lead pip and spark) and the
// radio's (message capture, queue, voices, chatter).
void NrvUpdateTargetAndLock();
void NrvUpdateGlare();
void NrvUpdateLeadPipAndSpark();
void NrvUpdateMessagesAndRadio();
