// The QuickTime music reader. Only the one shape the remake's tracks have is accepted (one track,
// one edit, one description, samples in this file), and every table is checked against the
// others before an event is read.
#include "remake/data/nrv_music_reader.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "remake/data/nrv_bytes.h"

namespace {

// NrvReadMusic finds the "moov" atom in the data fork or, failing that, in a resource, and
// ReadMovie descends through its atoms, checks the tables and allocates the event list. The note
// requests must be read before the samples, because events are refused for parts without an
// instrument. NrvReadMusicEvents then appends each sample's events, with one running time carried
// from sample to sample, and the list is sorted at the end. Failures come back as -1 or a stage
// name, which NrvReadMusic turns into error text once the buffers are freed.
constexpr size_t kLargestFile = 8u << 20;
constexpr size_t kAtomHeader = 8;
constexpr uint32_t kLargestTimeScale = 1000000;
constexpr uint32_t kDeviceRate = 48000;
constexpr uint64_t kLongestSeconds = 1800;  // 30 minutes
constexpr uint32_t kMostSamples = 8192;
constexpr uint32_t kEndMarker = 0x60000000;
constexpr size_t kNoteRequestBytes = 92;
// Counted in 32-bit words: 23 of them are the 92 bytes above.
constexpr uint32_t kNoteRequestLength = 23;
constexpr uint32_t kNoteRequestTail = 0xC0010017;
constexpr size_t kDescriptionHeader = 28;
// A stage name that NrvReadMusic recognises, to report a failed allocation instead of a malformed
// file.
constexpr const char* kOutOfMemory = "memory";

uint32_t Word(const uint8_t* bytes, size_t size, size_t at) { return NrvReadBe32(bytes, size, at); }

// The one atom of type inside parent: true with its contents.
bool Child(const NrvSpan& parent, const char* type, NrvSpan* out) {
  return NrvMusicAtom(parent.pBytes, parent.nSize, type, out) == 1;
}

// Turns a note into an on event and an off event: time 100 and length 50 give 100 and 150.
// Velocity 0 gives a single off event at time. Nothing is added when it returns false.
bool AddNote(NrvMusic* music, uint32_t capacity, uint32_t time, uint32_t part, uint32_t pitch,
             uint32_t velocity, uint32_t length) {
  // The part is tested before it is used as an index, since the long note form can carry values up
  // to 4,095.
  if (part >= kNrvMusicParts || music->anInstruments[part] == 0 || pitch > 127) return false;
  // Also guarantees that time + length below fits 32 bits.
  if (uint64_t{time} + length > music->nDuration) return false;
  // Asks for room for two events even if one is made, and is written so that neither side can
  // wrap.
  if (capacity < 2 || capacity - 2 < music->nEvents) return false;
  const auto make = [&](uint32_t at, uint8_t kind, uint32_t value) {
    NrvMusicEvent& event = music->pEvents[music->nEvents];
    // The event count before the increment serves as the sequence number, so each number is
    // unique.
    event = {at, music->nEvents, static_cast<uint16_t>(part), static_cast<uint16_t>(value), kind,
             static_cast<uint8_t>(pitch)};
    ++music->nEvents;
  };
  if (velocity == 0) {
    make(time, kNrvNoteOff, 0);
  } else {
    make(time, kNrvNoteOn, velocity);
    make(time + length, kNrvNoteOff, 0);
  }
  return true;
}

// Reads 92-byte requests up to the end marker and gives each part its instrument. A list with no
// requests passes, but every note or controller is then refused.
int ReadNoteRequests(const uint8_t* bytes, size_t size, NrvMusic* music) {
  size_t at = 0;
  while (true) {
    if (!NrvFits(size, at, 4)) return -1;
    const uint32_t word = Word(bytes, size, at);
    if (word == kEndMarker) {
      at += 4;
      break;
    }
    // The first word is 0xF, a 12-bit part and the length: 0xF0050017 asks for part 5.
    if (word >> 28 != 0xF || (word & 0xFFFF) != kNoteRequestLength || !NrvFits(size, at, kNoteRequestBytes)) {
      return -1;
    }
    const uint32_t part = word >> 16 & 0xFFF;
    const uint32_t instrument = Word(bytes, size, at + 84);
    // Taking out the drum flag lets 0x4001 be checked as program 1. Other high bits stay in and
    // push the program past 128, so the 16-bit store below loses nothing.
    const uint32_t program = instrument & ~uint32_t{kNrvDrumKitFlag};
    // A part may be requested once only. A program of at least 1 keeps the stored value from being
    // 0, which means no instrument.
    if (part >= kNrvMusicParts || music->anInstruments[part] != 0 ||
        Word(bytes, size, at + 88) != kNoteRequestTail || program < 1 || program > 128) {
      return -1;
    }
    music->anInstruments[part] = static_cast<uint16_t>(instrument & 0xFFFF);
    at += kNoteRequestBytes;
  }
  // Only zero padding may follow the end marker.
  for (; at < size; ++at) {
    if (bytes[at] != 0) return -1;
  }
  return 0;
}

// The stage a check failed in, or null. fork is the data fork that the samples lie in.
const char* ReadMovie(const NrvSpan& movie, const NrvSpan& fork, NrvMusic* music) {
  // Each search looks inside the contents found by an earlier one, and the || chain stops at the
  // first atom that is absent, malformed or doubled.
  NrvSpan track{}, media{}, handler{}, header{};
  if (!Child(movie, "trak", &track) || !Child(track, "mdia", &media) || !Child(media, "hdlr", &handler) ||
      !Child(media, "mdhd", &header)) {
    return "media header";
  }
  // A zero first word and 24 bytes select the header layout with 32-bit times, which puts the
  // scale at 12 and the duration at 16.
  if (handler.nSize < 12 || std::memcmp(handler.pBytes + 8, "musi", 4) != 0 || header.nSize != 24 ||
      Word(header.pBytes, 24, 0) != 0) {
    return "media header";
  }
  const uint32_t scale = Word(header.pBytes, 24, 12);
  const uint32_t duration = Word(header.pBytes, 24, 16);
  // The piece must last at least one 48,000 Hz sample and at most 30 minutes. At scale 600 that is
  // 1 to 1,080,000 units; at 1,000,000 at least 21.
  if (scale < 1 || scale > kLargestTimeScale || uint64_t{duration} * kDeviceRate < scale ||
      duration > kLongestSeconds * scale) {
    return "media header";
  }
  music->nTimeScale = scale;
  music->nDuration = duration;

  NrvSpan edits{}, list{};
  // Called directly because the edit list is optional, and Child would not tell an absent atom
  // from a malformed one.
  const int haveEdits = NrvMusicAtom(track.pBytes, track.nSize, "edts", &edits);
  if (haveEdits < 0) return "edit list";
  if (haveEdits == 1) {
    // The single edit must begin at media time 0 and play at rate 1.0 (16.16), so media times can
    // be used unchanged.
    if (!Child(edits, "elst", &list) || list.nSize != 20 || Word(list.pBytes, 20, 0) != 0 ||
        Word(list.pBytes, 20, 4) != 1 || Word(list.pBytes, 20, 12) != 0 ||
        Word(list.pBytes, 20, 16) != 0x00010000) {
      return "edit list";
    }
  }

  NrvSpan info{}, data{}, refs{}, tables{}, stsd{}, stsz{}, stco{}, stsc{}, stts{};
  if (!Child(media, "minf", &info) || !Child(info, "dinf", &data) || !Child(data, "dref", &refs) ||
      !Child(info, "stbl", &tables) || !Child(tables, "stsd", &stsd) || !Child(tables, "stsz", &stsz) ||
      !Child(tables, "stco", &stco) || !Child(tables, "stsc", &stsc) || !Child(tables, "stts", &stts)) {
    return "sample tables";
  }
  // Flag 1 in the reference entry says that the media is in the movie's own file, which is why
  // sample offsets are applied to fork.
  if (refs.nSize != 20 || Word(refs.pBytes, 20, 0) != 0 || Word(refs.pBytes, 20, 4) != 1 ||
      Word(refs.pBytes, 20, 8) != 12 || std::memcmp(refs.pBytes + 12, "alis", 4) != 0 ||
      Word(refs.pBytes, 20, 16) != 1) {
    return "sample tables";
  }
  // One description must fill the atom after its first 8 bytes; the note requests follow its fixed
  // part.
  const size_t d = stsd.nSize;
  if (d < kDescriptionHeader || Word(stsd.pBytes, d, 0) != 0 || Word(stsd.pBytes, d, 4) != 1 ||
      Word(stsd.pBytes, d, 8) != d - 8 || std::memcmp(stsd.pBytes + 12, "musi", 4) != 0 ||
      NrvReadBe16(stsd.pBytes, d, 22) != 1 || Word(stsd.pBytes, d, 24) != 0) {
    return "sample tables";
  }
  const size_t z = stsz.nSize;
  // A non-zero common size stands for every sample and the atom then ends at 12 bytes. Otherwise
  // there is one size per sample, so 3 samples need 24 bytes.
  const uint32_t common = Word(stsz.pBytes, z, 4);
  const uint32_t samples = Word(stsz.pBytes, z, 8);
  if (z < 12 || Word(stsz.pBytes, z, 0) != 0 || samples < 1 || samples > kMostSamples ||
      z != (common != 0 ? 12u : 12u + 4u * samples)) {
    return "sample tables";
  }
  if (stco.nSize != 8 + 4 * size_t{samples} || Word(stco.pBytes, stco.nSize, 0) != 0 ||
      Word(stco.pBytes, stco.nSize, 4) != samples) {
    return "sample tables";
  }
  // One sample per chunk throughout, so the chunk offsets in stco are sample offsets.
  if (stsc.nSize != 20 || Word(stsc.pBytes, 20, 0) != 0 || Word(stsc.pBytes, 20, 4) != 1 ||
      Word(stsc.pBytes, 20, 8) != 1 || Word(stsc.pBytes, 20, 12) != 1 || Word(stsc.pBytes, 20, 16) != 1) {
    return "sample tables";
  }
  const uint32_t entries = Word(stts.pBytes, stts.nSize, 4);
  if (stts.nSize < 8 || Word(stts.pBytes, stts.nSize, 0) != 0 || entries < 1 || entries > samples ||
      stts.nSize != 8 + 8 * size_t{entries}) {
    return "sample tables";
  }
  uint64_t capacity = 0;
  for (uint32_t s = 0; s < samples; ++s) {
    const uint32_t sampleSize = common != 0 ? common : Word(stsz.pBytes, z, 12 + 4 * size_t{s});
    const uint32_t offset = Word(stco.pBytes, stco.nSize, 8 + 4 * size_t{s});
    if (sampleSize == 0 || sampleSize % 4 != 0 || offset <= 7 || !NrvFits(fork.nSize, offset, sampleSize)) {
      return "sample tables";
    }
    // A 4-byte word makes at most two events, a note's on and off, so 400 bytes need room for 200.
    capacity += sampleSize / 2;
  }
  if (capacity > kNrvMostMusicEvents) return "sample tables";
  music->pEvents = static_cast<NrvMusicEvent*>(SDL_malloc(static_cast<size_t>(capacity) * sizeof(NrvMusicEvent)));
  if (music->pEvents == nullptr) return kOutOfMemory;

  // Has to come before the samples are read, as it fills anInstruments.
  if (ReadNoteRequests(stsd.pBytes + kDescriptionHeader, d - kDescriptionHeader, music) != 0) {
    return "instrument requests";
  }

  // The time table is read as runs of count and length. Entries (2, 480) and (1, 240) start three
  // samples at 0, 480 and 960 and end at 1,200. left counts the samples remaining in the current
  // entry.
  uint32_t running = 0;
  uint32_t entry = 0;
  uint32_t left = 0;
  for (uint32_t s = 0; s < samples; ++s) {
    // Steps over entries with a count of 0.
    while (left == 0 && entry < entries) {
      left = Word(stts.pBytes, stts.nSize, 8 + 8 * size_t{entry});
      if (left > samples) return "timed events";
      if (left == 0) ++entry;
    }
    if (left == 0) return "timed events";
    const uint32_t length = Word(stts.pBytes, stts.nSize, 12 + 8 * size_t{entry});
    if (--left == 0) ++entry;
    const uint32_t start = running;
    if (uint64_t{start} + length > duration) return "timed events";
    const uint32_t sampleSize = common != 0 ? common : Word(stsz.pBytes, z, 12 + 4 * size_t{s});
    const uint32_t offset = Word(stco.pBytes, stco.nSize, 8 + 4 * size_t{s});
    // The rests in a sample must add up to exactly its length in the time table, or the next
    // sample would start at the wrong time.
    if (NrvReadMusicEvents(fork.pBytes + offset, sampleSize, music, static_cast<uint32_t>(capacity),
                           &running, 0) != 0 ||
        running != start + length) {
      return "timed events";
    }
  }
  while (entry < entries && Word(stts.pBytes, stts.nSize, 8 + 8 * size_t{entry}) == 0) ++entry;
  // Table and samples must run out together, at the stated duration, with at least one event made.
  if (entry != entries || left != 0 || running != duration || music->nEvents == 0) return "timed events";
  // Off events are made along with their on events, ahead of notes that start sooner, so the list
  // is not yet in time order.
  std::qsort(music->pEvents, music->nEvents, sizeof(NrvMusicEvent), NrvCompareMusicEvents);
  return nullptr;
}

}  // namespace

void NrvClearMusic(NrvMusic* music) {
  if (music == nullptr) return;
  SDL_free(music->pEvents);
  std::memset(music, 0, sizeof *music);
}

// qsort does not keep the order of equal elements, so the sequence number settles ties in time.
// Comparing avoids subtraction, whose 32-bit unsigned result may not fit an int.
int NrvCompareMusicEvents(const void* a, const void* b) {
  const auto* x = static_cast<const NrvMusicEvent*>(a);
  const auto* y = static_cast<const NrvMusicEvent*>(b);
  if (x->nTime != y->nTime) return x->nTime < y->nTime ? -1 : 1;
  if (x->nSequence != y->nSequence) return x->nSequence < y->nSequence ? -1 : 1;
  return 0;
}

// Looks only at the container's direct atoms. The walk goes on after a match, so a second match or
// a malformed tail still gives -1, by which time out may have been written.
int NrvMusicAtom(const uint8_t* container, size_t size, const char* type, NrvSpan* out) {
  int found = 0;
  size_t at = 0;
  while (at < size) {
    if (size - at < kAtomHeader) return -1;
    uint64_t length = NrvReadBe32(container, size, at);
    // A length of 0 means the atom runs to the container's end.
    if (length == 0) length = size - at;
    if (length < kAtomHeader || length > size - at) return -1;
    if (std::memcmp(container + at + 4, type, 4) == 0) {
      if (found) return -1;
      found = 1;
      out->pBytes = container + at + kAtomHeader;
      out->nSize = static_cast<size_t>(length - kAtomHeader);
    }
    at += static_cast<size_t>(length);
  }
  return found;
}

// The top three bits of a word choose the event. Mode 1 uses neither capacity nor runningTime.
int NrvReadMusicEvents(const uint8_t* bytes, size_t size, NrvMusic* music, uint32_t capacity,
                       uint32_t* runningTime, int mode) {
  if (mode == 1) return ReadNoteRequests(bytes, size, music);
  size_t at = 0;
  while (at < size) {
    if (!NrvFits(size, at, 4)) return -1;
    const uint32_t word = Word(bytes, size, at);
    at += 4;
    switch (word >> 29) {
      case 0: {  // rest
        // Only rests advance the time; notes and controllers take place at the current time, so
        // several in a row sound together.
        const uint64_t end = uint64_t{*runningTime} + (word & 0x00FFFFFF);
        if (end > music->nDuration) return -1;
        *runningTime = static_cast<uint32_t>(end);
        break;
      }
      case 1:  // note
        // The short form packs a note into one word with pitches 32 to 95. 0x227320F0 is part 2,
        // pitch 28 + 32 = 60, velocity 100 and length 240.
        if (!AddNote(music, capacity, *runningTime, word >> 24 & 0x1F, (word >> 18 & 0x3F) + 32,
                     word >> 11 & 0x7F, word & 0x7FF)) {
          return -1;
        }
        break;
      case 2: {  // controller
        // Five bits, so the index always lies within the 32 parts.
        const uint32_t part = word >> 24 & 0x1F;
        if (music->anInstruments[part] == 0 || capacity < 1 || capacity - 1 < music->nEvents) return -1;
        music->pEvents[music->nEvents] = {*runningTime,
                                          music->nEvents,
                                          static_cast<uint16_t>(part),
                                          static_cast<uint16_t>(word & 0xFFFF),
                                          kNrvController,
                                          static_cast<uint8_t>(word >> 16 & 0xFF)};
        ++music->nEvents;
        break;
      }
      // Markers add nothing and do not stop the reading, not even the end marker; a sample is read
      // to its full size.
      case 3:  // marker
        break;
      default: {
        // The long form takes two words and allows 12-bit parts, any pitch and lengths of 22 bits.
        if (word >> 28 != 0x9 || !NrvFits(size, at, 4)) return -1;
        const uint32_t second = Word(bytes, size, at);
        at += 4;
        if (second >> 30 != 0x2) return -1;
        const uint32_t field = word & 0xFFFF;
        // A pitch of 128 or more is a whole pitch in the high byte with no fraction below it.
        if (field >= 128 && (field & 0xFF) != 0) return -1;
        // 60 and 0x3C00 both give pitch 60; AddNote refuses results above 127.
        const uint32_t pitch = field < 128 ? field : field >> 8;
        if (!AddNote(music, capacity, *runningTime, word >> 16 & 0xFFF, pitch, second >> 22 & 0x7F,
                     second & 0x3FFFFF)) {
          return -1;
        }
        break;
      }
    }
  }
  return 0;
}

// The result is cleared without being freed, so pass a used one to NrvClearMusic first.
int NrvReadMusic(const char* path, NrvMusic* music) {
  std::memset(music, 0, sizeof *music);
  NrvBuffer fork{};
  const int loaded = NrvLoadFile(path, kLargestFile, &fork);
  if (loaded == kNrvFileTooLarge || (loaded == 0 && fork.nSize < kAtomHeader)) {
    SDL_free(fork.pBytes);
    return SDL_SetError("Unsupported or malformed NRV QuickTime music (%s): %s", "file size", path);
  }
  if (loaded != 0) return -1;
  NrvSpan dataFork{};
  NrvSpan resourceFork{};
  if (NrvMacBinaryForks(fork.pBytes, fork.nSize, &dataFork, &resourceFork)) {
    // Sample offsets count from the start of the data fork, so it is moved to the front of the
    // buffer; pBytes also stays the pointer to free.
    std::memmove(fork.pBytes, dataFork.pBytes, dataFork.nSize);
    fork.nSize = dataFork.nSize;
  }
  NrvBuffer resource{};
  const char* stage = nullptr;
  NrvSpan movie{};
  int found = fork.nSize > 0 ? NrvMusicAtom(fork.pBytes, fork.nSize, "moov", &movie) : 0;
  if (found < 0) stage = "movie atoms";
  // Only a data fork without the atom leads to the resource; a malformed one is an error at once.
  if (found == 0) {
    const std::string file = path;
    const size_t slash = file.rfind('/');
    const std::string sidecar = slash == std::string::npos ? "._" + file
                                                           : file.substr(0, slash + 1) + "._" + file.substr(slash + 1);
    // Tried in order: the file itself, a ".rsrc" copy, the macOS resource fork path and the
    // AppleDouble sidecar, which for music/a.mov is music/._a.mov.
    const std::string sources[] = {file, file + ".rsrc", file + "/..namedfork/rsrc", sidecar};
    bool read = false;
    for (const std::string& source : sources) {
      if (NrvReadResource(source.c_str(), "moov", 128, &resource) == 0) {
        read = true;
        break;
      }
    }
    if (!read) {
      SDL_free(fork.pBytes);
      return -1;
    }
    if (NrvMusicAtom(resource.pBytes, resource.nSize, "moov", &movie) != 1) stage = "movie atoms";
  }
  // Even when the atoms came from a resource, the samples are read from the data fork.
  if (stage == nullptr) stage = ReadMovie(movie, NrvSpan{fork.pBytes, fork.nSize}, music);
  // movie points into one of these buffers, so neither may be freed before ReadMovie returns.
  SDL_free(resource.pBytes);
  SDL_free(fork.pBytes);
  if (stage != nullptr) {
    NrvClearMusic(music);
    if (std::strcmp(stage, kOutOfMemory) == 0) return SDL_OutOfMemory();
    return SDL_SetError("Unsupported or malformed NRV QuickTime music (%s): %s", stage, path);
  }
  // Sources that failed before one succeeded may have left an error text behind.
  SDL_ClearError();
  return 0;
}
