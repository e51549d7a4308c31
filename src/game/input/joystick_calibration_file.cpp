// The joystick calibration file "j.cal": its 14 bytes field by field, read through a bounded
// open that never blocks on a special file, and replaced whole.
#include "game/input/joystick_calibration_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/whole_file.h"

namespace {

// Each file operation first turns its path into a resolved one in a local buffer, then works on
// that. Reading gathers up to 14 bytes and decodes them; writing encodes the whole record before
// the old file is replaced, so both directions share one byte layout. A path that cannot be
// resolved makes reading report a missing file, while writing and removal return false with errno
// set here.
bool Resolve(const char* path, char (&resolved)[kSdlPathSize]) {
  if (path != nullptr && SdlResolvePath(path, resolved, sizeof resolved) != 0) return true;
  errno = path == nullptr ? EINVAL : ENAMETOOLONG;
  return false;
}

}  // namespace

void EncodeJoystickCalibration(const JoystickCalibrationRecord& record,
                               uint8_t bytes[kJoystickCalibrationFileSize]) {
  const uint16_t values[] = {record.wSlot,     record.wMinimumX, record.wMinimumY, record.wMaximumX,
                             record.wMaximumY, record.wCentreX,  record.wCentreY};
  // Value i goes to offset 2 * i, so wCentreY, the seventh, fills bytes 12 and 13. The array order
  // must match the offsets in DecodeJoystickCalibration.
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
    SdlWriteLe16(bytes, kJoystickCalibrationFileSize, 2 * i, values[i]);
  }
}

bool DecodeJoystickCalibration(const uint8_t* bytes, size_t size, JoystickCalibrationRecord* record) {
  // A short buffer is refused before any field is set, so the record keeps its old values.
  if (bytes == nullptr || size < kJoystickCalibrationFileSize) return false;
  record->wSlot = SdlReadLe16(bytes, size, 0);
  record->wMinimumX = SdlReadLe16(bytes, size, 2);
  record->wMinimumY = SdlReadLe16(bytes, size, 4);
  record->wMaximumX = SdlReadLe16(bytes, size, 6);
  record->wMaximumY = SdlReadLe16(bytes, size, 8);
  record->wCentreX = SdlReadLe16(bytes, size, 10);
  record->wCentreY = SdlReadLe16(bytes, size, 12);
  return true;
}

JoystickCalibrationRead ReadJoystickCalibrationFile(const char* path,
                                                    JoystickCalibrationRecord* record) {
  char resolved[kSdlPathSize];
  if (!Resolve(path, resolved)) return JoystickCalibrationRead::kMissing;
  SdlRemoveStaleTemporaries(resolved);
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the fstat check then turns
  // away anything but a regular file.
  const int descriptor = open(resolved, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return JoystickCalibrationRead::kMissing;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return JoystickCalibrationRead::kMissing;
  }
  uint8_t bytes[kJoystickCalibrationFileSize];
  size_t got = 0;
  bool failed = false;
  // A read may deliver fewer bytes than asked, so the loop goes on until 14 are in, the file ends
  // or an error occurs. An interrupted read is retried. A 10-byte file leaves got at 10 and ends
  // as kShort.
  while (got < sizeof bytes) {
    const ssize_t count = read(descriptor, bytes + got, sizeof bytes - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) failed = true;
    if (count <= 0) break;
    got += static_cast<size_t>(count);
  }
  close(descriptor);
  // Tested before decoding, so an error partway is not mistaken for a short file.
  if (failed) return JoystickCalibrationRead::kUnreadable;
  if (!DecodeJoystickCalibration(bytes, got, record)) return JoystickCalibrationRead::kShort;
  return JoystickCalibrationRead::kRead;
}

bool WriteJoystickCalibrationFile(const char* path, const JoystickCalibrationRecord& record) {
  char resolved[kSdlPathSize];
  if (!Resolve(path, resolved)) return false;
  uint8_t bytes[kJoystickCalibrationFileSize];
  EncodeJoystickCalibration(record, bytes);
  // The resolver's lookups may have left an error number that this write's failure is not.
  errno = 0;
  return SdlReplaceWholeFile(resolved, bytes, sizeof bytes, kJoystickCalibrationFileMode) ==
         SdlWholeFileWrite::kReplaced;
}

bool RemoveJoystickCalibrationFile(const char* path) {
  char resolved[kSdlPathSize];
  if (!Resolve(path, resolved)) return false;
  // ENOENT counts as success because the wanted state, no file, already holds.
  return unlink(resolved) == 0 || errno == ENOENT;
}
