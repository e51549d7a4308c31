// Fuzz inputs that hold a folder of files: their reading, writing and packing.
#include "fuzz/fuzz_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zv_fixtures {

namespace {

// A longer component would fail in open or mkdir on the usual Linux file systems, where a name
// holds at most 255 bytes.
constexpr size_t kLongestComponent = 255;
// Counts the file's own name too: eight components pass, a ninth is refused.
constexpr int kDeepestName = 8;

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
// would overflow. The caller makes sure that four bytes are there; 01 02 00 00 gives 513.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutLe32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A name stays inside its folder: relative, without empty, "." or ".." components or NUL bytes.
bool SafeName(const std::string& name) {
  // A NUL byte would end the path at c_str(), so the name opened would not be the name checked
  // here.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
  int depth = 0;
  size_t start = 0;
  // The bound includes size() so that a trailing slash is seen: "a/" leaves start at 2, which
  // yields an empty component and is refused, while "a/b" ends with start at 4.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string component = name.substr(start, end - start);
    if (component.empty() || component == "." || component == ".." ||
        component.size() > kLongestComponent || ++depth > kDeepestName) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the folders up to path (each one missing is made; a file in the way fails).
bool MakeFolders(const std::string& path) {
  // For "a/b/c" the prefixes are "a", "a/b" and, once no slash is left, the whole path. The path
  // has to be relative: a leading slash makes the first prefix empty, and mkdir fails on it.
  for (size_t slash = path.find('/'); ; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!IsFolder(prefix) && mkdir(prefix.c_str(), 0755) != 0) return false;
    if (slash == std::string::npos) return true;
  }
}

// pwrite may take fewer bytes than asked, so the rest is sent again from where it stopped.
void WriteAll(int descriptor, const uint8_t* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t wrote = pwrite(descriptor, bytes + done, count - done, offset + static_cast<off_t>(done));
    if (wrote <= 0) std::abort();
    done += static_cast<size_t>(wrote);
  }
}

// The zero bytes of sparse and patched files are a hole the file system fills in, so that a
// large file costs only its bytes; each patch is then written at its place (cut at the end).
void WriteFile(const std::string& path, const FuzzArchiveEntry& entry) {
  // O_TRUNC lets a later entry of the same name replace the earlier file whole.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return;  // a folder of that name is already there
  if (entry.kind == kFuzzArchivePatchedFile) {
    if (ftruncate(descriptor, entry.length) != 0) std::abort();
    const std::vector<uint8_t>& patches = entry.bytes;
    // A patch needs its six header bytes; a shorter tail is ignored. The subtraction cannot wrap,
    // because count is cut to what is left and so at never passes the size.
    for (size_t at = 0; patches.size() - at >= 6;) {
      const size_t offset = Le32(patches.data() + at);
      const size_t count = std::min<size_t>(patches[at + 4] | patches[at + 5] << 8, patches.size() - at - 6);
      if (offset < entry.length) {
        // Writing past the length would make the file grow. With length 12, a patch of 8 bytes at
        // offset 10 writes only 2; one that starts at 12 or later is stepped over.
        WriteAll(descriptor, patches.data() + at + 6, std::min<size_t>(count, entry.length - offset),
                 static_cast<off_t>(offset));
      }
      at += 6 + count;
    }
  } else {
    WriteAll(descriptor, entry.bytes.data(), entry.bytes.size(), 0);
    // Only growth is wanted here: ftruncate to a smaller length would cut off the bytes just
    // written, so such a length has no effect.
    if (entry.kind == kFuzzArchiveSparseFile && entry.length > entry.bytes.size() &&
        ftruncate(descriptor, entry.length) != 0) {
      std::abort();
    }
  }
  close(descriptor);
}

}  // namespace

std::vector<FuzzArchiveEntry> ReadFuzzArchive(const uint8_t* data, size_t size) {
  std::vector<FuzzArchiveEntry> entries;
  size_t at = 0;
  while (at < size && data[at] != 0) {
    const size_t nameLength = data[at++];
    // The 5 covers the kind byte and the four-byte count, so both can be read below without
    // another check.
    if (size - at < nameLength + 5) break;
    FuzzArchiveEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    entry.kind = data[at++];
    const size_t count = std::min<size_t>(Le32(data + at), size - at - 4);
    at += 4;
    entry.bytes.assign(data + at, data + at + count);
    at += count;
    if (entry.kind == kFuzzArchiveSparseFile || entry.kind == kFuzzArchivePatchedFile) {
      // An entry that ends before its length field is dropped, and reading stops there.
      if (size - at < 4) break;
      entry.length = std::min(Le32(data + at), kFuzzArchiveLargestFile);
      at += 4;
    }
    // Judged only after the whole entry has been consumed, so that a dropped one still leaves at
    // on the next entry's name length.
    if (SafeName(entry.name) && entry.kind <= kFuzzArchivePatchedFile) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

void WriteFuzzArchive(const std::string& root, const std::vector<FuzzArchiveEntry>& entries) {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  if (!MakeFolders(root)) std::abort();
  for (const FuzzArchiveEntry& entry : entries) {
    const std::string path = root + "/" + entry.name;
    const size_t slash = path.rfind('/');
    // The path always holds the slash put after root, so rfind finds one. This fails when an
    // earlier entry made a file where a parent folder is needed.
    if (!MakeFolders(path.substr(0, slash))) continue;
    if (entry.kind == kFuzzArchiveFolder) {
      if (!IsFolder(path)) mkdir(path.c_str(), 0755);
    } else {
      WriteFile(path, entry);
    }
  }
}

// The inverse of ReadFuzzArchive. No closing 0 is written, as the end of the data ends the list
// too; an empty name aborts because its length byte would be read as that 0.
std::vector<uint8_t> PackFuzzArchive(const std::vector<FuzzArchiveEntry>& entries) {
  std::vector<uint8_t> out;
  for (const FuzzArchiveEntry& entry : entries) {
    if (entry.name.empty() || entry.name.size() > 255) std::abort();
    out.push_back(static_cast<uint8_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.push_back(entry.kind);
    PutLe32(&out, static_cast<uint32_t>(entry.bytes.size()));
    out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    if (entry.kind == kFuzzArchiveSparseFile || entry.kind == kFuzzArchivePatchedFile) {
      PutLe32(&out, entry.length);
    }
  }
  return out;
}

FuzzArchiveEntry PatchedFileEntry(const std::string& name, const std::vector<uint8_t>& image) {
  FuzzArchiveEntry entry;
  entry.name = name;
  entry.kind = kFuzzArchivePatchedFile;
  entry.length = static_cast<uint32_t>(image.size());
  for (size_t at = 0; at < image.size();) {
    if (image[at] == 0) {
      ++at;
      continue;
    }
    // A run of bytes, going on over short gaps of zeros.
    size_t end = at;
    // A patch header costs six bytes, so gaps of up to seven zeros are carried along and the
    // eighth zero in a row ends the run; 65535 is the most the 16-bit count holds. For 5 0 0 7
    // followed by eight zeros, end stops at 12 and is trimmed back to 4, giving one patch of four
    // bytes at offset 0.
    for (size_t zeros = 0; end < image.size() && zeros < 8 && end - at < 65535; ++end) {
      zeros = image[end] == 0 ? zeros + 1 : 0;
    }
    while (end > at && image[end - 1] == 0) --end;
    PutLe32(&entry.bytes, static_cast<uint32_t>(at));
    entry.bytes.push_back(static_cast<uint8_t>(end - at));
    entry.bytes.push_back(static_cast<uint8_t>((end - at) >> 8));
    entry.bytes.insert(entry.bytes.end(), image.begin() + at, image.begin() + end);
    // Always moves forward, since the byte at the run's start is not zero and survives the
    // trimming.
    at = end;
  }
  return entry;
}

std::vector<FuzzArchiveEntry> FolderArchiveEntries(const std::string& folder) {
  std::vector<FuzzArchiveEntry> entries;
  std::vector<std::filesystem::path> paths;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    paths.push_back(item.path());
  }
  // Directory iteration has no fixed order; sorting gives the same entries in the same order on
  // each run, with a folder ahead of what it holds.
  std::sort(paths.begin(), paths.end());
  for (const std::filesystem::path& path : paths) {
    FuzzArchiveEntry entry;
    entry.name = std::filesystem::relative(path, folder).generic_string();
    if (std::filesystem::is_directory(path)) {
      entry.kind = kFuzzArchiveFolder;
    } else {
      const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (descriptor < 0) std::abort();
      uint8_t buffer[65536];
      for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;) {
        entry.bytes.insert(entry.bytes.end(), buffer, buffer + got);
      }
      close(descriptor);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace zv_fixtures
