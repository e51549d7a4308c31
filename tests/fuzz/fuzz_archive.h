// Fuzz inputs that hold a whole folder of files (an installation, a ROM folder): read from the
// input and written afresh under a folder for each input, and packed from a real folder for the
// seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv_fixtures {

// The kinds of entry: a file of the bytes, a folder, a file of the bytes that goes on with zero
// bytes up to a length of its own (large files that are mostly empty, such as ROM images), or a
// file of zero bytes of a length of its own with the bytes laid over it as patches (a large file
// of a fixed size read at places, such as an executable): each patch a 32-bit offset, a 16-bit
// count and the bytes.
constexpr uint8_t kFuzzArchiveFile = 0;
constexpr uint8_t kFuzzArchiveFolder = 1;
constexpr uint8_t kFuzzArchiveSparseFile = 2;
constexpr uint8_t kFuzzArchivePatchedFile = 3;
// The longest file a sparse entry makes.
constexpr uint32_t kFuzzArchiveLargestFile = 2 * 1024 * 1024;

struct FuzzArchiveEntry {
  std::string name;  // relative, "/" between the folders
  uint8_t kind = kFuzzArchiveFile;
  std::vector<uint8_t> bytes;
  uint32_t length = 0;  // sparse and patched files: the whole length
};

// The entries of an input: each a name length byte (0 ends the list), the name, the kind, a
// 32-bit little-endian byte count and the bytes (cut at the input's end); a sparse or patched
// file then has its 32-bit length. Entries whose names could leave the folder ("..", an absolute name, an
// empty component) are dropped.
std::vector<FuzzArchiveEntry> ReadFuzzArchive(const uint8_t* data, size_t size);
// Empties root (a folder below the current one, made when missing) and writes the entries in
// it in their order, making their folders; an entry whose place is taken by one of the other
// kind is skipped.
void WriteFuzzArchive(const std::string& root, const std::vector<FuzzArchiveEntry>& entries);

// The input that holds the entries.
std::vector<uint8_t> PackFuzzArchive(const std::vector<FuzzArchiveEntry>& entries);
// A patched-file entry that makes the image: its runs of non-zero bytes as patches.
FuzzArchiveEntry PatchedFileEntry(const std::string& name, const std::vector<uint8_t>& image);
// The entries of every folder and file below folder, in sorted order (for the seeds).
std::vector<FuzzArchiveEntry> FolderArchiveEntries(const std::string& folder);

}  // namespace zv_fixtures
