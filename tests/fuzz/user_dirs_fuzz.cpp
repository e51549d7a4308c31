// Fuzz target of the user's folders file "user-dirs.dirs", from which the screenshots' folder is
// found: the input is the file in XDG_CONFIG_HOME. The folder is asked for as the screenshot
// does it (with the screenshot's buffer and with a small one), and a screenshot is saved. The
// folder is "" or an absolute folder ending in "Zerovane Screenshots" that fits the buffer and
// was named by the file's pictures line; a screenshot lands in it (or in the current folder
// without it) under a new numbered name. Folders are made only inside this target's folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "port/graphics/screenshot.h"

namespace {

constexpr const char* kFolderName = "/Zerovane Screenshots";

std::string sFuzzFolder;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void CheckFolder(const char* folder, size_t size, const uint8_t* data, size_t length) {
  if (std::memchr(folder, '\0', size) == nullptr) std::abort();
  if (folder[0] == '\0') return;
  const std::string found = folder;
  struct stat status;
  if (found[0] != '/' || !EndsWith(found, kFolderName) || stat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) {
    std::abort();
  }
  const std::string file(reinterpret_cast<const char*>(data), length);
  if (file.find("XDG_PICTURES_DIR=\"") == std::string::npos) std::abort();
}

}  // namespace

// Folders are made only inside the fuzz folder: the file may name any folder of the machine.
extern "C" int mkdir(const char* path, mode_t mode) {
  if (std::strncmp(path, sFuzzFolder.c_str(), sFuzzFolder.size()) != 0 ||
      path[sFuzzFolder.size()] != '/' || std::strstr(path, "/..") != nullptr) {
    errno = EACCES;
    return -1;
  }
  return static_cast<int>(syscall(SYS_mkdir, path, mode));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFuzzFolder = zv_fixtures::EnterFuzzFolder("zv-user-dirs-fuzz");
  const std::string home = sFuzzFolder + "/home";
  if (mkdir(home.c_str(), 0755) != 0 || mkdir((home + "/Pictures").c_str(), 0755) != 0 ||
      mkdir((sFuzzFolder + "/config").c_str(), 0755) != 0 || mkdir((sFuzzFolder + "/shots").c_str(), 0755) != 0) {
    std::abort();
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (sFuzzFolder + "/config").c_str(), 1);
  // A screenshot without a folder lands in the current one.
  if (chdir("shots") != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzInput((sFuzzFolder + "/config/user-dirs.dirs").c_str(), data, size);
  char folder[1024];
  SdlGetScreenshotFolder(folder, sizeof folder);
  CheckFolder(folder, sizeof folder, data, size);
  char small[48];
  SdlGetScreenshotFolder(small, sizeof small);
  CheckFolder(small, sizeof small, data, size);
  if (small[0] != '\0' && std::strcmp(small, folder) != 0) std::abort();

  const uint8_t rgb[4 * 3 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  const std::string message = SdlSaveScreenshot(rgb, 4, 3, static_cast<int32_t>(size % 2));
  if (message.rfind("Saved screenshot '", 0) == 0) {
    const std::string name = message.substr(18, message.size() - 19);
    const std::string path = folder[0] != '\0' ? std::string(folder) + "/" + name : name;
    struct stat status;
    if (name.rfind("zv1-", 0) != 0 || !EndsWith(name, ".png")) std::abort();
    if (stat(path.c_str(), &status) != 0 || status.st_size == 0) std::abort();
    unlink(path.c_str());
  }
  SdlResetScreenshotState();
  return 0;
}
