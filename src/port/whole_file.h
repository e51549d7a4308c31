// Files read and written whole: bounded reads of small user files, and writes that replace a
// file only once its new contents are complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads the regular file at path into text, at most limit bytes. False when it is missing, not
// a regular file, unreadable or larger than the limit (text is then left empty).
bool SdlReadWholeFile(const char* path, size_t limit, std::string* text);

enum class SdlBoundedRead {
  kRead,        // bytes holds the whole file
  kCannotOpen,  // missing, not a regular file (errno EISDIR) or not readable (errno tells why)
  kWrongSize,   // its size lies outside the bounds
  kFailed,      // a read failed, the file changed size while it was read, or no room was given
};

// Reads the regular file at path whole when its size lies within lowest..highest bytes (bytes is
// left empty otherwise).
SdlBoundedRead SdlReadBoundedFile(const char* path, size_t lowest, size_t highest,
                                  std::vector<uint8_t>* bytes);
// The same into room of the caller's: once the size is known and within the bounds, room(size)
// gives the place for the bytes (null for a size above 0: kFailed). What it gave stays the
// caller's, whatever the outcome.
SdlBoundedRead SdlReadBoundedFile(const char* path, size_t lowest, size_t highest,
                                  const std::function<uint8_t*(size_t size)>& room);

// The file that path names once its chain of symbolic links is followed: path itself when it
// is no link, and the missing end of a dangling link. False for a loop or a chain too long.
bool SdlResolveFileLinks(const char* path, std::string* target);

enum class SdlWholeFileWrite {
  kReplaced,     // the file holds the new bytes
  kNoTemporary,  // the file's folder cannot take a new file (errno tells why); nothing changed
  kFailed,       // any other failure; nothing changed
};

// Replaces the file that path names (through its links, so a link stays a link) with the
// bytes: they go to a new file beside it with the old file's mode and owner (where there was no
// file, newFileMode under the umask), are flushed to disk and renamed over it.
SdlWholeFileWrite SdlReplaceWholeFile(const char* path, const void* bytes, size_t count,
                                      unsigned newFileMode = 0666);

// Removes what writes of the file that path names (through its links) left behind when they
// were cut off before their rename: only regular files beside it named exactly as
// SdlReplaceWholeFile names its temporaries ("<name>." and six lowercase hexadecimal digits),
// owned by this user (for root also those of the file's owner) and held by no write under way.
// Links, folders and every other name are left alone. Each store calls it as it opens its file.
void SdlRemoveStaleTemporaries(const char* path);

// Writes the bytes at offset into the existing regular file that path names, in place, cuts
// the file after them when endsFile is set, and flushes it. False on any failure (a write cut
// short leaves what it wrote).
bool SdlWriteIntoFile(const char* path, uint64_t offset, const void* bytes, size_t count,
                      bool endsFile);

// SdlReplaceWholeFile; where the file's folder cannot take a new file, the existing file is
// rewritten in place instead, since that is the only write left. False on any failure.
bool SdlWriteWholeFile(const char* path, const void* bytes, size_t count);
