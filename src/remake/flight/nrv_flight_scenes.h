// The remake's scenes that show the flight world from outside: the title (a dogfight behind the
// title art), the death of the player's ship and the ejection, and the autopilot cinema.
#pragma once

#include <cstdint>

#include "remake/output/nrv_screen_result.h"

constexpr int32_t kNrvSceneTitle = 0;
constexpr int32_t kNrvSceneDeath = 1;
constexpr int32_t kNrvSceneEjection = 2;
constexpr int32_t kNrvSceneStepMs = 50;

// The title's own results: a new campaign is the title finished, its time-out takes the place of
// a skip, and the continue of the kept campaign is its own.
constexpr int kNrvTitleNewCampaign = kNrvScreenFinished;
constexpr int kNrvTitleTimedOut = kNrvScreenSkipped;
constexpr int kNrvTitleContinue = 3;

// -1 failure; 0 new campaign (title) or continue (death, ejection); 1 timed out (title) or
// skipped; 2 quit; 3 continue the kept campaign (title).
int NrvRunFlightScene(int32_t mode, int32_t continueOffered);
// One step of the outside scenes' camera.
void NrvUpdateSceneCamera();
