// The listings of the folders the path resolver looks into, kept while each folder stays as it was.
#pragma once

#include <ctime>
#include <string>

// How far a folder's timestamps must lie behind the start of a read of its listing before the
// listing is kept, in nanoseconds: a change to a folder read sooner could leave its timestamps
// as they were. A status change time with a fraction of a second off the 10 ms steps comes from
// a file system that stamps finer than that (ext4, XFS, Btrfs, tmpfs, NTFS), which need only
// outlast the kernel's coarse clock (a tick of at most 10 ms); others (FAT's 2 s, exFAT's 10 ms,
// the 1 s file systems) wait for their step and the tick.
constexpr long long kFolderSettleFineNs = 100'000'000;
constexpr long long kFolderSettleCoarseNs = 3'000'000'000;

// 1 when a listing whose read began at readStart may be kept while the folder's modification
// time (modified) and status change time (changed) stay the same: both lie far enough before
// readStart that any later change stamps the folder anew. The status change time is the kernel's
// own (a modification time may be set by hand), so it tells how finely the file system stamps.
int SdlFolderListingSettled(const timespec& modified, const timespec& changed, const timespec& readStart);

// The entry of folder whose name equals component without regard to ASCII case, the first in
// directory order, as the folder writes it; component itself when the folder cannot be read or
// holds no such entry. Called from any thread.
std::string SdlMatchFolderEntry(const std::string& folder, const std::string& component);
