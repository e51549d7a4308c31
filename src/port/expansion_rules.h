// The second expansion's rules that the flight code consults.
#pragma once

#include <cstdint>

// 1 when the searching ship must ignore the candidate while the expansion's disguise holds.
int SdlDw2Overlooks(int16_t searcher, int16_t candidate);
