// Files of the fuzz targets: a private working folder, and each input written as a file in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv_fixtures {

// Makes a fresh folder <prefix>-XXXXXX in /dev/shm (in /tmp without it), makes it the current
// folder and removes it with everything in it when the program exits; aborts when it cannot.
void EnterFuzzFolder(const char* prefix);

// Writes the size bytes at data as the file name in the current folder; aborts when it cannot.
void WriteFuzzInput(const char* name, const uint8_t* data, size_t size);

}  // namespace zv_fixtures
