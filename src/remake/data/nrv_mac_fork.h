// The remake's Mac files in every form they arrive in on a Linux disk: plain data forks, MacBinary
// I/II/III, AppleDouble sidecars and raw resource forks, and the resources inside a fork.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes allocated with SDL's allocator and owned by whoever receives them (SDL_free).
struct NrvBuffer {
  uint8_t* pBytes;
  size_t nSize;
};

// Bytes inside someone else's buffer.
struct NrvSpan {
  const uint8_t* pBytes;
  size_t nSize;
};

// The largest file any of the remake's readers loads whole (the resource and sound limit).
constexpr size_t kNrvLargestFile = 2147483647;

// What the loaders return for a file above their limit (SDL's error text set, buffer cleared).
constexpr int kNrvFileTooLarge = -2;

// Loads the regular file at path whole (at most largest bytes): 0, or -1 (kNrvFileTooLarge when
// it is larger) with SDL's error text and the buffer cleared.
int NrvLoadFile(const char* path, size_t largest, NrvBuffer* out);
// Loads the file; a MacBinary file is cut down to its data fork. 0, or -1 with SDL's error text
// and a length of 0.
int NrvLoadDataFork(const char* path, NrvBuffer* out);
// The same for a file of at most largest bytes (kNrvFileTooLarge for a larger one).
int NrvLoadDataForkUpTo(const char* path, size_t largest, NrvBuffer* out);

// 1 with both forks located inside the image (a resource fork of length 0 is none), 0 when the
// image is not MacBinary.
int NrvMacBinaryForks(const uint8_t* image, size_t size, NrvSpan* dataFork, NrvSpan* resourceFork);
// The resource fork that a whole file holds: its AppleDouble entry, its MacBinary fork, or the
// file itself. 1, or 0 when the file's form is malformed.
int NrvResourceForkOf(const uint8_t* file, size_t size, NrvSpan* fork);
// Searches a resource fork: 1 with the resource's bytes, 0 when it holds no such resource, -1
// when the fork is malformed.
int NrvFindResource(const uint8_t* fork, size_t size, const char* type, int id, NrvSpan* out);

// What a resource read came to; the text of every outcome but kFound is in SDL's error.
enum class NrvResourceRead { kFound, kNotFound, kMalformed, kUnreadable };
NrvResourceRead NrvReadResourceFrom(const char* path, const char* type, int id, NrvBuffer* out);
// Copies resource type/id out of the file at path: 0, or -1 with SDL's error text.
int NrvReadResource(const char* path, const char* type, int id, NrvBuffer* out);

// 1 with the path of the first regular file of folder (at most 16 MiB) that holds 'MoeT' 0 and
// a valid 'clut' 251, else 0 with SDL's error text.
int NrvFindApplicationFork(const char* folder, char* path, size_t size);
