// The seeds of the fuzz targets of the installation's own files, the audio files, the other
// editions' executables, the user's folders, the launcher's readers and the command line.
#pragma once

#include <filesystem>

namespace zv_fixtures {

// Writes each target's seeds into root/<target>/.
void SaveUserDataSeeds(const std::filesystem::path& root);

}  // namespace zv_fixtures
