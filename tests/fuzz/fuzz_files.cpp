// Files of the fuzz targets: the private working folder and the input files.
#include "fuzz/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zv_fixtures {

namespace {

std::string gFolder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
}

// Memory-backed when the machine has it: every input is written and read back there, and a
// reader that syncs what it writes (the saved games do) would otherwise wait on the disk.
std::string FuzzFolderBase() {
  return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm/" : "/tmp/";
}

}  // namespace

const std::string& EnterFuzzFolder(const char* prefix) {
  std::string pattern = FuzzFolderBase() + prefix + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) std::abort();
  gFolder = name.data();
  std::atexit(RemoveFolder);
  return gFolder;
}

void UseFuzzFolderAsHome() {
  if (gFolder.empty() || setenv("HOME", gFolder.c_str(), 1) != 0 ||
      setenv("XDG_DATA_HOME", gFolder.c_str(), 1) != 0) {
    std::abort();
  }
}

void WriteFuzzInput(const char* name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

bool ReadFuzzFile(const char* name, std::string* bytes) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  bytes->clear();
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes->append(buffer, got);
  std::fclose(file);
  return true;
}

}  // namespace zv_fixtures
