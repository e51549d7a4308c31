// The uq library's files over the C library's buffered streams.
#include "uq/src/sound/uq_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "port/paths.h"

// Holds one C stream from uq_file_open to uq_file_close; seeks and reads share its single
// position, so a read starts where the last one ended.
struct UqFile {
  std::FILE* pStream;
};

UqFile* uq_file_open(const char* path, uint32_t flags) {
  char resolved[kSdlPathSize];
  if (path == nullptr || !SdlResolvePath(path, resolved, sizeof resolved)) return nullptr;
  // Neither mode creates or truncates a file: without kUqFileRead, "r+b" still needs an existing
  // one.
  std::FILE* stream = std::fopen(resolved, (flags & kUqFileRead) ? "rb" : "r+b");
  if (stream == nullptr) return nullptr;
  struct stat info;
  // Only a regular file has a length to check the stream's tables against.
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return new UqFile{stream};
}

void uq_file_close(UqFile* file) {
  if (file == nullptr) return;
  std::fclose(file->pStream);
  delete file;
}

int uq_file_seek(UqFile* file, uint64_t offset) {
  // A larger offset would turn negative in the signed cast. One past the file's end passes, and
  // the next read returns 0.
  if (file == nullptr || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  return fseeko(file->pStream, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : -1;
}

int64_t uq_file_tell(UqFile* file) {
  return file != nullptr ? static_cast<int64_t>(ftello(file->pStream)) : -1;
}

size_t uq_file_read(UqFile* file, void* buffer, size_t bytes) {
  if (file == nullptr || buffer == nullptr || bytes == 0) return 0;
  // Items of size 1 make the result a byte count.
  return std::fread(buffer, 1, bytes, file->pStream);
}

int64_t uq_file_length(UqFile* file) {
  struct stat info;
  // Asking the descriptor leaves the read position unmoved.
  if (file == nullptr || fstat(fileno(file->pStream), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}
