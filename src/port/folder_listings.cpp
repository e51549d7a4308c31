// Kept folder listings for the case-insensitive path resolver: reading a folder costs tens of
// stats of it, and the game opens its files one by one from the same few folders.
#include "port/folder_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Folders kept at most; past it the listings are all dropped (an installation has a dozen).
constexpr size_t kMaxKeptFolders = 256;

// What tells one state of a folder from another: any change to its entries stamps a new
// modification time, a folder put in its place has another inode or newer times.
struct FolderStamp {
  dev_t device;
  ino_t inode;
  mode_t mode;
  nlink_t links;
  off_t size;
  timespec modified;
  timespec changed;
};

FolderStamp StampOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_mode, info.st_nlink, info.st_size, info.st_mtim, info.st_ctim};
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameStamp(const FolderStamp& a, const FolderStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.mode == b.mode && a.links == b.links &&
         a.size == b.size && SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

std::string FoldAsciiCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

struct FolderListing {
  FolderStamp stamp;
  // Kept for later lookups only when its read began after the folder's timestamps settled.
  bool settled;
  // Each name folded to lower case, to the first entry in directory order that folds to it.
  std::unordered_map<std::string, std::string> firstEntries;
};

// Reads folder's entries; false when it cannot be opened.
bool ReadListing(const std::string& folder, FolderListing* listing) {
  timespec readStart;
  clock_gettime(CLOCK_REALTIME, &readStart);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return false;
  // The stamp of the folder that is read, taken before its entries: a change made while they
  // are read stamps the folder anew and is seen at the next lookup.
  struct stat info;
  if (fstat(dirfd(directory), &info) != 0) {
    closedir(directory);
    return false;
  }
  listing->stamp = StampOf(info);
  listing->settled = SdlFolderListingSettled(info.st_mtim, info.st_ctim, readStart) != 0;
  listing->firstEntries.clear();
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    listing->firstEntries.try_emplace(FoldAsciiCase(name), name);
  }
  closedir(directory);
  return true;
}

// Folder paths as the resolver writes them to their listings. The resolver runs on the main
// thread and on the sound system's streamer thread.
std::mutex gFolderMutex;
std::unordered_map<std::string, FolderListing> gFolderListings;

}  // namespace

int SdlFolderListingSettled(const timespec& modified, const timespec& changed, const timespec& readStart) {
  const timespec& latest = Before(modified, changed) ? changed : modified;
  // A time in the future settles only once it is past.
  if (Before(readStart, latest)) return 0;
  const long long settle = changed.tv_nsec % 10'000'000 != 0 ? kFolderSettleFineNs : kFolderSettleCoarseNs;
  timespec settledBy = latest;
  settledBy.tv_sec += static_cast<time_t>(settle / 1'000'000'000);
  settledBy.tv_nsec += static_cast<long>(settle % 1'000'000'000);
  if (settledBy.tv_nsec >= 1'000'000'000) {
    settledBy.tv_nsec -= 1'000'000'000;
    ++settledBy.tv_sec;
  }
  return Before(readStart, settledBy) ? 0 : 1;
}

std::string SdlMatchFolderEntry(const std::string& folder, const std::string& component) {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  // A folder that cannot be reached by stat cannot be opened either.
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    gFolderListings.erase(folder);
    return component;
  }
  auto kept = gFolderListings.find(folder);
  const FolderListing* listing = nullptr;
  FolderListing fresh;
  if (kept != gFolderListings.end() && kept->second.settled && SameStamp(kept->second.stamp, StampOf(info))) {
    listing = &kept->second;
  } else if (!ReadListing(folder, &fresh)) {
    if (kept != gFolderListings.end()) gFolderListings.erase(kept);
    return component;
  } else {
    if (kept == gFolderListings.end() && gFolderListings.size() >= kMaxKeptFolders) gFolderListings.clear();
    FolderListing& slot = gFolderListings[folder];
    slot = std::move(fresh);
    listing = &slot;
  }
  auto entry = listing->firstEntries.find(FoldAsciiCase(component));
  return entry != listing->firstEntries.end() ? entry->second : component;
}
