// The uq library's buffered files, opened by a path resolved without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>

struct UqFile;

constexpr uint32_t kUqFileRead = 0x1;  // opens with the mode "rb"

// The open file, or null when the path cannot be resolved or opened.
UqFile* uq_file_open(const char* path, uint32_t flags);
void uq_file_close(UqFile* file);
// 0, or -1 when the offset cannot be reached.
int uq_file_seek(UqFile* file, uint64_t offset);
int64_t uq_file_tell(UqFile* file);
// The bytes read, fewer at the end of the file or on an error.
size_t uq_file_read(UqFile* file, void* buffer, size_t bytes);
// The file's length in bytes, -1 when it cannot be told.
int64_t uq_file_length(UqFile* file);
