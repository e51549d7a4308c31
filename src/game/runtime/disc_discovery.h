// Discovery of the re-release's STREAMS folder beside GAMEDAT (and, in the original, on a disc).
#pragma once

// The STREAMS folder as the sound system appends stream file names to it: a path ending in a
// backslash, valid until the next call; null when the folder is not there.
const char* LocateStreamsDirOnDisc();
// The letter of a CD-ROM drive whose volume label is label (or any, for "<anydisc>") holding
// path, or 0. No drive reports the CD-ROM type here, so it is always 0.
char FindCdRomDriveByVolumeLabel(const char* label, const char* path);
