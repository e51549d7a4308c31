// Files of the fuzz targets: a private working folder, and each input written as a file in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv_fixtures {

// Makes a fresh folder <prefix>-XXXXXX in /dev/shm (in /tmp without it), makes it the current
// folder and removes it with everything in it when the program exits; aborts when it cannot.
// Its full path.
const std::string& EnterFuzzFolder(const char* prefix);
// The fuzz folder as the home folder and the per-user data folder (the preference folder, which
// holds the registry file, lies below it).
void UseFuzzFolderAsHome();

// Writes the size bytes at data as the file name in the current folder; aborts when it cannot.
void WriteFuzzInput(const char* name, const uint8_t* data, size_t size);
// The whole file: false when it cannot be opened.
bool ReadFuzzFile(const char* name, std::string* bytes);

}  // namespace zv_fixtures
