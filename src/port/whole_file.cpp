// Files read and written whole, so a damaged file cannot be read without end and a failed write
// never leaves a part-written file behind.
#include "port/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool SdlReadWholeFile(const char* path, size_t limit, std::string* text) {
  text->clear();
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  char chunk[4096];
  while (ok) {
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ok = count == 0;
      break;
    }
    if (text->size() + static_cast<size_t>(count) > limit) {
      ok = false;
      break;
    }
    text->append(chunk, static_cast<size_t>(count));
  }
  close(descriptor);
  if (!ok) text->clear();
  return ok;
}

bool SdlWriteWholeFile(const char* path, const void* bytes, size_t count) {
  std::string temporary = std::string(path) + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return false;
  bool ok = WriteAll(descriptor, static_cast<const char*>(bytes), count) && fsync(descriptor) == 0;
  ok = close(descriptor) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}
