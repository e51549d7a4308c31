// The per-user preference folder shared by the launcher settings, the registry file and the
// remake's files.
#pragma once

#include <cstddef>

// SDL's preference folder of the organisation "Tarvex Systems" and the application
// "ZV Mazrukai Yorn", ending in a slash; SDL creates it when needed. 1, or 0 with SDL's error
// text set when SDL cannot name it or it does not fit the buffer.
int SdlGetPreferenceFolder(char* buffer, size_t size);
