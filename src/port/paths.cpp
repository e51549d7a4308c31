// Case-insensitive path resolution and the game's open(): DOS and Windows installations name
// their files in any case, and the code asks for them in yet another.
#include "port/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "port/folder_listings.h"

namespace {

// Turns the names the code asks for, in any case and with either slash, into host paths and opens
// files through them. SdlResolvePath is the centre: it walks a path one component at a time and
// lets SdlMatchFolderEntry look each name up in the folder resolved so far. SdlResolveReadable,
// SdlChangeDirectory and SdlOpen resolve first, into a buffer of their own or the caller's, and
// only then go to the host. No state is kept here between calls.
constexpr size_t kMaxPathLength = kSdlPathSize - 1;

bool EqualIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  // The loop stops where the shorter name ends, so "abc" against "ab" compares 'c' with the
  // terminator and differs.
  return *a == *b;
}

}  // namespace

// The answer points into path itself and lives only as long as path does; "DATA/" gives the empty
// text after the slash.
const char* SdlPathBaseName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

int SdlEqualIgnoringCase(const char* a, const char* b) { return EqualIgnoringAsciiCase(a, b) ? 1 : 0; }

int SdlResolvePath(const char* path, char* result, size_t size) {
  if (path == nullptr || result == nullptr || size == 0) return 0;
  size_t length = std::strlen(path);
  if (length > kMaxPathLength) return 0;
  std::string input(path, length);
  for (char& c : input) {
    if (c == '\\') c = '/';
  }
  // A rooted path starts at "/" and any other at the current folder, so "DATA\A.DAT" becomes "./"
  // followed by the two matched names, and an empty path becomes ".".
  std::string resolved = !input.empty() && input[0] == '/' ? "/" : ".";
  size_t position = 0;
  while (position < input.size()) {
    while (position < input.size() && input[position] == '/') ++position;
    if (position == input.size()) break;
    size_t end = input.find('/', position);
    if (end == std::string::npos) end = input.size();
    std::string component = input.substr(position, end - position);
    position = end;
    std::string name = component == "." || component == ".." ? component
                                                              : SdlMatchFolderEntry(resolved, component);
    // Only the root already ends in a slash; without this test "/a" would become "//a".
    if (resolved != "/") resolved += '/';
    resolved += name;
    if (resolved.size() > kMaxPathLength) return 0;
  }
  if (resolved.size() + 1 > size) return 0;
  std::memcpy(result, resolved.c_str(), resolved.size() + 1);
  return 1;
}

int SdlResolveReadable(const char* path, char* result, size_t size) {
  return SdlResolvePath(path, result, size) && SdlFileReadable(result) ? 1 : 0;
}

int SdlFileReadable(const char* path) {
  // Not blocking: a pipe of that name opens at once instead of waiting for a writer.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return 0;
  close(descriptor);
  return 1;
}

int SdlChangeDirectory(const char* path) {
  char resolved[kSdlPathSize];
  if (!SdlResolvePath(path, resolved, sizeof resolved)) return -1;
  return chdir(resolved) == 0 ? 0 : -1;
}

int SdlOpen(const char* path, int dosFlags, int mode) {
  // The resolver makes "" the current folder, which would open as a directory; an empty name
  // (a file id past the install table) names no file, as for the host's open().
  if (path != nullptr && path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  char resolved[kSdlPathSize];
  if (!SdlResolvePath(path, resolved, sizeof resolved)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int access = dosFlags & 0x3;
  // Access bits of 3 match neither write value and open read-only.
  int hostAccess = access == kDosOpenWrite ? O_WRONLY : access == kDosOpenReadWrite ? O_RDWR : O_RDONLY;
  int extra = 0;
  if (dosFlags & kDosOpenAppend) extra |= O_APPEND;
  if (dosFlags & kDosOpenCreate) extra |= O_CREAT;
  if (dosFlags & kDosOpenTruncate) extra |= O_TRUNC;
  if (dosFlags & kDosOpenExclusive) extra |= O_EXCL;
  // The caller's mode can only narrow the rights to the owner's read and write: 0644 gives 0600,
  // and 0400 stays.
  mode_t permission = (dosFlags & kDosOpenCreate) ? static_cast<mode_t>(mode) & 0600 : 0600;
  int descriptor = open(resolved, hostAccess | extra | O_CLOEXEC, permission);
  // An open with kDosOpenCreate keeps its failure and errno instead of falling back to reading.
  if (descriptor < 0 && hostAccess == O_RDWR && (dosFlags & kDosOpenCreate) == 0) {
    descriptor = open(resolved, O_RDONLY | (extra & (O_APPEND | O_TRUNC | O_EXCL)) | O_CLOEXEC, permission);
  }
  return descriptor;
}

int64_t SdlFileLength(int descriptor) {
  struct stat info;
  if (fstat(descriptor, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}
