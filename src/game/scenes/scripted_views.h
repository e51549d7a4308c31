// Scripted views of scenes, as the eye's per-frame placement calls them, and the "Meanwhile"
// transition the campaign step plays.
#pragma once

#include <cstdint>

// One step of the running view script.
void update_scripted_view();
// The "Meanwhile" transition of that number; lost is 1 when the series was lost.
void ShowMeanwhileTransition(int32_t number, int32_t lost);
