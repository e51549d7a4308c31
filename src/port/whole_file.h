// Files read and written whole: bounded reads of small user files, and writes that replace a
// file only once its new contents are complete.
#pragma once

#include <cstddef>
#include <string>

// Reads the regular file at path into text, at most limit bytes. False when it is missing, not
// a regular file, unreadable or larger than the limit (text is then left empty).
bool SdlReadWholeFile(const char* path, size_t limit, std::string* text);

// Writes the bytes to a new file beside path (mode 0600), flushes it to disk and renames it
// over path. False on any failure, and then path is left as it was.
bool SdlWriteWholeFile(const char* path, const void* bytes, size_t count);
