// The game's data-file primitives over the port's case-insensitive open, with nPacketError.
#include "game/runtime/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "port/editions/towns.h"
#include "port/paths.h"

int16_t nPacketError = 0;

namespace {

void StoreHostError() { nPacketError = static_cast<int16_t>(errno); }

// Moves to the absolute offset of a transfer; false with nPacketError set.
bool SeekForTransfer(int descriptor, int64_t offset, int64_t length) {
  if (offset < 0 || length < 0) {
    nPacketError = EINVAL;
    return false;
  }
  if (lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
    StoreHostError();
    return false;
  }
  return true;
}

// The result of a single read or write of length bytes. A transfer that moved fewer bytes
// (the end of the file, a full disk, a size limit) is a failure with EIO: callers rely on
// getting every byte they asked for.
int FinishTransfer(ssize_t moved, int64_t length) {
  if (moved < 0) {
    StoreHostError();
    return 0;
  }
  if (moved != length) {
    nPacketError = EIO;
    return 0;
  }
  return 1;
}

}  // namespace

int OpenDataFileOrDie(const char* name) {
  int descriptor = SdlOpen(SdlTownsFilename(name), kDosOpenReadWrite | kDosOpenBinary, 0);
  if (descriptor < 0) {
    StoreHostError();
    return -1;
  }
  // errno may still hold the refused read-write attempt or an older failure; a successful
  // open reports success.
  nPacketError = 0;
  return descriptor;
}

int CreateDataFile(const char* name) {
  // Truncating matters: a shorter file written over a longer one must not keep the old tail.
  int descriptor = SdlOpen(name, kDosOpenCreate | kDosOpenWrite | kDosOpenTruncate | kDosOpenBinary,
                           0600);
  if (descriptor < 0) {
    StoreHostError();
    return -1;
  }
  nPacketError = 0;
  return descriptor;
}

int ReadDataFileAtOffset(int descriptor, int64_t offset, int64_t length, void* buffer) {
  nPacketError = 0;
  if (!SeekForTransfer(descriptor, offset, length)) return 0;
  return FinishTransfer(read(descriptor, buffer, static_cast<size_t>(length)), length);
}

int WriteDataFileAtOffset(int descriptor, int64_t offset, int64_t length, const void* data) {
  nPacketError = 0;
  if (!SeekForTransfer(descriptor, offset, length)) return 0;
  return FinishTransfer(write(descriptor, data, static_cast<size_t>(length)), length);
}

int64_t SeekDataFile(int descriptor, int64_t offset, int mode) {
  int whence = mode == kSeekFromStart     ? SEEK_SET
               : mode == kSeekFromCurrent ? SEEK_CUR
               : mode == kSeekFromEnd     ? SEEK_END
                                          : -1;
  if (whence < 0) {
    nPacketError = EINVAL;
    return -1;
  }
  off_t position = lseek(descriptor, static_cast<off_t>(offset), whence);
  if (position < 0) {
    StoreHostError();
    return -1;
  }
  return static_cast<int64_t>(position);
}

void CloseDataFile(int descriptor) { nPacketError = static_cast<int16_t>(close(descriptor)); }
