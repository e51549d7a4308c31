// Fuzz target of the Steam client's library list "libraryfolders.vdf": any bytes through its
// reader; every library folder it names is absolute and ends in steamapps/common.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/launcher_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::filesystem::path& folder : zv1_launcher::steam_library_folders(text)) {
    const std::string path = folder.string();
    if (path.empty() || path.front() != '/') std::abort();
    if (folder.filename() != "common" || folder.parent_path().filename() != "steamapps") {
      std::abort();
    }
  }
  return 0;
}
