// The game's data-file primitives and their shared error code.
#pragma once

#include <cstdint>

// Error code of the last data-file or packet operation: 0 success; the host's error number of
// a failed open, read, write, seek or close (EIO for a short read or write); the packet codes
// below.
extern int16_t nPacketError;

constexpr int16_t kPacketErrorNoTempMemory = 1;    // no memory for a temporary buffer
constexpr int16_t kPacketErrorNoSection = 3;       // no such section
constexpr int16_t kPacketErrorNoTargetMemory = 4;  // no memory for the target block
constexpr int16_t kPacketErrorDamaged = 6;         // damaged or undecodable section, failed hook
constexpr int16_t kPacketErrorEmptySection = 8;    // empty stored section (counts as success)

// Seek modes of SeekDataFile.
constexpr int kSeekFromStart = 0;
constexpr int kSeekFromCurrent = 1;
constexpr int kSeekFromEnd = 2;

// Opens a game data file for reading and writing, read-only when that is refused; the name
// passes through the FM Towns name mapping first. A descriptor, or -1 with nPacketError set;
// a successful open clears nPacketError. Never ends the program.
int OpenDataFileOrDie(const char* name);
// Creates or truncates a file for writing (owner read and write): a descriptor, or -1.
int CreateDataFile(const char* name);
// Reads or writes exactly length bytes at the absolute offset: 1, or 0 with nPacketError set.
int ReadDataFileAtOffset(int descriptor, int64_t offset, int64_t length, void* buffer);
int WriteDataFileAtOffset(int descriptor, int64_t offset, int64_t length, const void* data);
// Moves the file position: the new position, or -1 with nPacketError set.
int64_t SeekDataFile(int descriptor, int64_t offset, int mode);
// Closes the file; nPacketError takes close's result (0 or -1).
void CloseDataFile(int descriptor);
