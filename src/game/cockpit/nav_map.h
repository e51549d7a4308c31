// The nav map and the in-flight computer, as the cockpit reaches them.
#pragma once

#include <cstdint>

// 1 while the in-flight computer runs.
extern int32_t bInflightComputerActive;

// Runs the in-flight computer; opened by the navigation key while navigation shows.
void InflightComputer();
