// Files read and written whole, so a damaged file cannot be read without end and a failed write
// never leaves a part-written file behind. Writes go through symbolic links to the file they
// name and keep its mode, so a save kept elsewhere through a link, or shared through its mode,
// stays as the user set it up.
#include "port/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Writes all count bytes at offset, through short writes and interruptions.
bool WriteAllAt(int descriptor, const char* bytes, size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t written = pwrite(descriptor, bytes, count, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    offset += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// The kernel's own limit on the links followed in one path.
constexpr int kMaxLinkHops = 40;
constexpr int kTemporaryNameAttempts = 64;
// A temporary is named after its file: "<name>." and this many lowercase hexadecimal digits.
constexpr int kTemporaryDigits = 6;
constexpr unsigned kTemporarySaltMask = (1u << (4 * kTemporaryDigits)) - 1;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

// Takes the descriptor's whole-file lock, waiting for it. A file system without such locks
// still takes the write: the lock only keeps a clean-up away.
void LockWhole(int descriptor) {
  while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// A new file beside target, created exclusively with the given mode (under the umask) and locked
// until it is renamed, which tells a clean-up of stale temporaries that a write is under way; its
// name goes to temporary. -1 when the folder takes none, with errno set.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const unsigned salt = static_cast<unsigned>(getpid()) * 2654435761u + counter++;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%0*x", kTemporaryDigits, salt & kTemporarySaltMask);
    *temporary = target + suffix;
    const int descriptor = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    LockWhole(descriptor);
    // A clean-up that came between the creation and the lock has removed the name: another one.
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && status.st_nlink == 0) {
      close(descriptor);
      continue;
    }
    return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// True for the name that CreateTemporaryBeside gives a temporary of the file called name.
bool IsTemporaryName(const std::string& name, const char* entry) {
  const size_t length = name.size();
  if (std::strncmp(entry, name.c_str(), length) != 0 || entry[length] != '.') return false;
  const char* digits = entry + length + 1;
  for (int i = 0; i < kTemporaryDigits; ++i) {
    const char c = digits[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return digits[kTemporaryDigits] == '\0';
}

// Removes the entry of the folder at when it is a regular file (never a link, nor what one
// names) owned by this user (for root also by the owner of the file it was written for, to whom
// root's write gives its temporary), and no write holds its lock.
void RemoveStaleTemporary(int at, const char* entry, uid_t fileOwner) {
  struct stat named {};
  if (fstatat(at, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
  const uid_t user = geteuid();
  if (named.st_uid != user && !(user == 0 && named.st_uid == fileOwner)) return;
  const int descriptor = openat(at, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat held {};
  struct stat still {};
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &held) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
      fstatat(at, entry, &still, AT_SYMLINK_NOFOLLOW) == 0 && still.st_dev == held.st_dev &&
      still.st_ino == held.st_ino) {
    unlinkat(at, entry, 0);
  }
  close(descriptor);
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

SdlBoundedRead SdlReadBoundedFile(const char* path, size_t lowest, size_t highest,
                                  const std::function<uint8_t*(size_t size)>& room) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return SdlBoundedRead::kCannotOpen;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    errno = EISDIR;
    return SdlBoundedRead::kCannotOpen;
  }
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size < lowest || size > highest) {
    close(descriptor);
    return SdlBoundedRead::kWrongSize;
  }
  uint8_t* const bytes = room(static_cast<size_t>(size));
  size_t done = 0;
  bool ok = bytes != nullptr || size == 0;
  while (ok && done < size) {
    const ssize_t count = read(descriptor, bytes + done, static_cast<size_t>(size) - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(count);
  }
  // A file that grew while it was read is not the file that was measured.
  uint8_t extra;
  if (ok && read(descriptor, &extra, 1) != 0) ok = false;
  close(descriptor);
  return ok ? SdlBoundedRead::kRead : SdlBoundedRead::kFailed;
}

SdlBoundedRead SdlReadBoundedFile(const char* path, size_t lowest, size_t highest,
                                  std::vector<uint8_t>* bytes) {
  bytes->clear();
  const SdlBoundedRead read = SdlReadBoundedFile(path, lowest, highest, [bytes](size_t size) {
    bytes->resize(size);
    return bytes->data();
  });
  if (read != SdlBoundedRead::kRead) bytes->clear();
  return read;
}

bool SdlResolveFileLinks(const char* path, std::string* target) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *target = current;
      return true;
    }
    std::string link(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<size_t>(length) >= link.size()) return false;
    link.resize(static_cast<size_t>(length));
    current = link[0] == '/' ? link : FolderOf(current) + link;
  }
  errno = ELOOP;
  return false;
}

SdlWholeFileWrite SdlReplaceWholeFile(const char* path, const void* bytes, size_t count,
                                      unsigned newFileMode) {
  std::string target;
  if (!SdlResolveFileLinks(path, &target)) return SdlWholeFileWrite::kFailed;
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  if (existed ? !S_ISREG(old.st_mode) : errno != ENOENT) return SdlWholeFileWrite::kFailed;

  std::string temporary;
  const mode_t mode = existed ? 0600 : static_cast<mode_t>(newFileMode & 0777);
  const int descriptor = CreateTemporaryBeside(target, mode, &temporary);
  if (descriptor < 0) return SdlWholeFileWrite::kNoTemporary;
  bool ok = WriteAllAt(descriptor, static_cast<const char*>(bytes), count, 0);
  if (ok && existed) {
    // Owner first, since a change of owner clears the set-id bits that the mode then restores.
    // Only root may give a file away; for anyone else the new file stays theirs.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      [[maybe_unused]] const int given = fchown(descriptor, old.st_uid, old.st_gid);
    }
    ok = fchmod(descriptor, old.st_mode & 07777) == 0;
  }
  ok = ok && fsync(descriptor) == 0;
  // The lock stays on the temporary through the rename on a second descriptor, while the first
  // one's close still reports a failed write-back.
  const int keeper = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  ok = close(descriptor) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (keeper >= 0) close(keeper);
  if (!ok) {
    unlink(temporary.c_str());
    return SdlWholeFileWrite::kFailed;
  }
  return SdlWholeFileWrite::kReplaced;
}

bool SdlWriteIntoFile(const char* path, uint64_t offset, const void* bytes, size_t count,
                      bool endsFile) {
  if (offset > static_cast<uint64_t>(INT64_MAX) - count) return false;
  const int descriptor = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  const auto* from = static_cast<const char*>(bytes);
  bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            WriteAllAt(descriptor, from, count, static_cast<off_t>(offset));
  if (ok && endsFile) ok = ftruncate(descriptor, static_cast<off_t>(offset + count)) == 0;
  ok = ok && fsync(descriptor) == 0;
  ok = close(descriptor) == 0 && ok;
  return ok;
}

bool SdlWriteWholeFile(const char* path, const void* bytes, size_t count) {
  switch (SdlReplaceWholeFile(path, bytes, count)) {
    case SdlWholeFileWrite::kReplaced:
      return true;
    case SdlWholeFileWrite::kNoTemporary:
      return SdlWriteIntoFile(path, 0, bytes, count, true);
    case SdlWholeFileWrite::kFailed:
      break;
  }
  return false;
}

void SdlRemoveStaleTemporaries(const char* path) {
  std::string target;
  if (path == nullptr || !SdlResolveFileLinks(path, &target)) return;
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(folder.size());
  if (name.empty()) return;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const int at = dirfd(listing);
  struct stat file {};
  const uid_t fileOwner = fstatat(at, name.c_str(), &file, 0) == 0 ? file.st_uid : geteuid();
  while (const dirent* entry = readdir(listing)) {
    if (IsTemporaryName(name, entry->d_name)) RemoveStaleTemporary(at, entry->d_name, fileOwner);
  }
  closedir(listing);
}
