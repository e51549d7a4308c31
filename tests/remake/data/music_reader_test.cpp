// The QuickTime music reader: the atoms of one music track, its note requests and its timed
// events, from the data fork or the 'moov' resource.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_music_reader.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::MusicTrackSpec;
using zv_fixtures::TempDir;

// Part 0 a piano, part 3 a drum kit: two samples of 60 and 40 time units.
MusicTrackSpec Track() {
  MusicTrackSpec spec;
  spec.timeScale = 600;
  spec.duration = 100;
  // Pairs of part and instrument. The kit's number comes back whole as 0x4001, with the 0x4000 bit
  // still set.
  spec.requests = {{0, 1}, {3, 0x4000 | 1}};
  std::vector<uint32_t> second = zv_fixtures::MusicExtendedNote(3, 36, 80, 10);
  // A note of velocity 0 gives a single release event at its start. Its length of 5 is not used,
  // so nothing appears at time 65.
  second.push_back(zv_fixtures::MusicNote(0, 62, 0, 5));
  second.push_back(0x60000000);  // a marker, skipped
  second.push_back(zv_fixtures::MusicRest(40));
  // Only rests move the time on, so both notes and the controller start at 0. The first note lasts
  // 70 units and is released at 70, inside the second sample, which begins at 60.
  spec.samples = {{zv_fixtures::MusicNote(0, 60, 100, 70), zv_fixtures::MusicController(0, 7, 0x4000),
                   zv_fixtures::MusicNote(0, 64, 90, 30), zv_fixtures::MusicRest(60)},
                  second};
  return spec;
}

// The outcome of one read. After a success the caller must pass music to NrvClearMusic, while
// error and events are copies that stay valid afterwards.
struct Read {
  std::string error;
  std::string events;
  NrvMusic music{};
};

// Writes each event as time/sequence, part, kind, and pitch=value, so a whole track can be
// compared as one string and a mismatch is readable.
std::string Describe(const NrvMusic& m) {
  std::string out;
  for (uint32_t i = 0; i < m.nEvents; ++i) {
    const NrvMusicEvent& e = m.pEvents[i];
    out += std::to_string(e.nTime) + "/" + std::to_string(e.nSequence) + " p" + std::to_string(e.nPart) + " k" +
           std::to_string(e.nKind) + " " + std::to_string(e.nPitch) + "=" + std::to_string(e.nValue) + "; ";
  }
  return out;
}

Read ReadMusic(const std::string& path) {
  Read r;
  if (NrvReadMusic(path.c_str(), &r.music) != 0) {
    r.error = SDL_GetError();
    // The temporary folder differs between runs, so the path is replaced by a fixed word that the
    // expected messages can contain.
    const size_t at = r.error.find(path);
    if (at != std::string::npos) r.error.replace(at, path.size(), "PATH");
    // A failed read must leave the result empty. The added words make the comparison with the
    // expected message fail if events, their count or the duration remain set.
    if (r.music.pEvents != nullptr || r.music.nEvents != 0 || r.music.nDuration != 0) r.error += " (result left set)";
    return r;
  }
  r.events = Describe(r.music);
  return r;
}

// The file sits alone in its folder, so no resource fork beside it can supply a movie that the
// data fork lacks.
Read ReadFile(const Bytes& file) {
  TempDir dir;
  return ReadMusic(dir.WriteFile("MIDI/Title", AsString(file)));
}

// Events are ordered by time, then by sequence number, which is given out as the samples are read.
// The first note takes 0 for its start and 1 for its release, so that release at 70 comes before
// number 6, the drum's. The skipped marker takes no number.
const char* kTrackEvents =
    "0/0 p0 k0 60=100; 0/2 p0 k2 7=16384; 0/3 p0 k0 64=90; 30/4 p0 k1 64=0; 60/5 p3 k0 36=80; "
    "60/7 p0 k1 62=0; 70/1 p0 k1 60=0; 70/6 p3 k1 36=0; ";

// The movie atom may stand before or after the music data, and both orders must give the same
// events.
TEST(MusicReader, APlainMovieReadsFromItsDataFork) {
  for (bool moovFirst : {false, true}) {
    MusicTrackSpec spec = Track();
    spec.moovFirst = moovFirst;
    Read r = ReadFile(zv_fixtures::BuildMusicMovie(spec));
    ASSERT_EQ(r.error, "") << moovFirst;
    EXPECT_EQ(r.events, kTrackEvents);
    EXPECT_EQ(r.music.nTimeScale, 600u);
    EXPECT_EQ(r.music.nDuration, 100u);
    EXPECT_EQ(r.music.anInstruments[0], 1);
    EXPECT_EQ(r.music.anInstruments[3], 0x4001);
    // A part that no request names reads as instrument 0, which is itself refused in a request.
    EXPECT_EQ(r.music.anInstruments[1], 0);
    // A successful read must also leave the SDL error empty.
    EXPECT_STREQ(SDL_GetError(), "");
    NrvClearMusic(&r.music);
  }
}

// Splits the track into music data in the data fork and a 'moov' resource in the resource fork,
// then stores that fork in each of three ways. The events must equal those of the plain movie.
TEST(MusicReader, WithoutAMovieAtomTheResourceForkHoldsIt) {
  const zv_fixtures::MusicAtoms atoms = zv_fixtures::BuildMusicAtoms(Track());
  const Bytes fork = zv_fixtures::BuildResourceFork({{"moov", 128, atoms.moov}});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> files;
  } cases[] = {
      {"a MacBinary copy", {{"Title", zv_fixtures::BuildMacBinary("Title", atoms.mdat, fork)}}},
      {"a .rsrc beside it", {{"Title", atoms.mdat}, {"Title.rsrc", fork}}},
      {"an AppleDouble sidecar", {{"Title", atoms.mdat}, {"._Title", zv_fixtures::BuildAppleDouble(fork)}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.WriteFile("MIDI/" + name, AsString(bytes));
    Read r = ReadMusic(dir.Join("MIDI/Title"));
    EXPECT_EQ(r.error, "") << c.what;
    EXPECT_EQ(r.events, kTrackEvents) << c.what;
    NrvClearMusic(&r.music);
  }
  // With no resource fork at all, the sidecar is the last place tried and its error is the one
  // reported. That message names ._Title and not the path that was read, so ReadMusic has nothing
  // to replace and the full path is expected.
  TempDir dir;
  dir.WriteFile("MIDI/Title", AsString(atoms.mdat));
  EXPECT_EQ(ReadMusic(dir.Join("MIDI/Title")).error,
            "Cannot read NRV file " + dir.Join("MIDI/._Title") + ": No such file or directory")
      << "the last attempt's error stands";
}

// Returns the offset of an atom's contents, for patching single fields in a built movie.
size_t Find(const Bytes& bytes, const std::string& tag) {
  const std::string text = AsString(bytes);
  const size_t at = text.find(tag);
  // Without the throw, npos plus 4 would wrap round to 3 and the patch would land in the first
  // atom's header.
  if (at == std::string::npos) throw std::runtime_error("no " + tag);
  return at + 4;  // the atom's contents
}

// Seven bytes are too few for another atom header of eight, so the movie is malformed. The good
// 'moov' resource beside it must not be used, because the data fork does have a movie atom.
TEST(MusicReader, TrailingBytesAfterTheAtomsDoNotFallBack) {
  TempDir dir;
  Bytes movie = zv_fixtures::BuildMusicMovie(Track());
  movie.insert(movie.end(), {0, 0, 0, 0, 0, 0, 0});
  dir.WriteFile("MIDI/Title.rsrc",
                AsString(zv_fixtures::BuildResourceFork({{"moov", 128, zv_fixtures::BuildMusicAtoms(Track()).moov}})));
  const std::string path = dir.WriteFile("MIDI/Title", AsString(movie));
  EXPECT_EQ(ReadMusic(path).error, "Unsupported or malformed NRV QuickTime music (movie atoms): PATH");
}

TEST(MusicReader, ThirtyMinutesAtMost) {
  MusicTrackSpec spec = Track();
  // At 600 units a second, 1800 seconds are 1,080,000 units. The first sample already takes 60 of
  // them, so the last rest is that much shorter.
  spec.samples[1].back() = zv_fixtures::MusicRest(1800 * 600 - 60);
  spec.duration = 1800 * 600;
  Read r = ReadFile(zv_fixtures::BuildMusicMovie(spec));
  EXPECT_EQ(r.error, "");
  NrvClearMusic(&r.music);
  // 31 minutes are refused at the media header, a stage ahead of the events.
  spec.samples[1].back() = zv_fixtures::MusicRest(1860 * 600 - 60);
  spec.duration = 1860 * 600;
  EXPECT_EQ(ReadFile(zv_fixtures::BuildMusicMovie(spec)).error,
            "Unsupported or malformed NRV QuickTime music (media header): PATH");
}

// Breaks one thing at a time in a good movie and checks the stage named in the message. The early
// cases patch bytes in place, and the later ones mostly rebuild the movie from a changed spec.
TEST(MusicReader, EachStageRefusesWhatItChecks) {
  const Bytes good = zv_fixtures::BuildMusicMovie(Track());
  const size_t mdhd = Find(good, "mdhd");
  const size_t hdlr = Find(good, "hdlr");
  const size_t elst = Find(good, "elst");
  const size_t dref = Find(good, "dref");
  const size_t stsd = Find(good, "stsd");
  const size_t stsz = Find(good, "stsz");
  const size_t stco = Find(good, "stco");
  const size_t stsc = Find(good, "stsc");
  const size_t stts = Find(good, "stts");
  // The request list starts 28 bytes into the contents of stsd. Each request takes 92 bytes, so
  // the end marker follows at 2 * 92 and the last word of the first request is at 88.
  const size_t requests = stsd + 28;
  // Rebuilds the movie with one sample replaced, so the sizes and offsets in its tables fit the
  // new data and only the events are at fault.
  const auto with = [&](const std::vector<uint32_t>& sample, size_t index) {
    MusicTrackSpec spec = Track();
    spec.samples[index] = sample;
    return zv_fixtures::BuildMusicMovie(spec);
  };
  const auto requested = [&](std::vector<std::pair<uint32_t, uint32_t>> list) {
    MusicTrackSpec spec = Track();
    spec.requests = std::move(list);
    return zv_fixtures::BuildMusicMovie(spec);
  };
  MusicTrackSpec times = Track();
  times.timeToSample = {{2, 60}};
  MusicTrackSpec tooFew = Track();
  tooFew.timeToSample = {{1, 60}};
  // The rests of 60 and 40 add up to the right duration, so the lack of events is the only reason
  // to refuse it.
  MusicTrackSpec noEvents = Track();
  noEvents.samples = {{zv_fixtures::MusicRest(60)}, {zv_fixtures::MusicRest(40)}};
  MusicTrackSpec noEdit = Track();
  noEdit.editList = false;
  const std::string media = "media header", edits = "edit list", tables = "sample tables",
                    instruments = "instrument requests", events = "timed events";
  // Limits are tested by the nearest value outside them where possible. A scale of 1,000,000 with
  // a duration of 20 lasts 20 microseconds, just under the 20.8 of one sample at 48,000 Hz. A rest
  // of 61 overruns a sample of 60, and a note of 101 overruns a track of 100.
  struct Case {
    const char* what;
    Bytes file;
    std::string stage;  // empty: accepted
  } cases[] = {
      {"no edit list", zv_fixtures::BuildMusicMovie(noEdit), ""},
      {"7 bytes", Bytes(good.begin(), good.begin() + 7), "file size"},
      {"a video handler", zv_fixtures::WithByte(good, hdlr + 8, 'v'), media},
      {"a media header of version 1", zv_fixtures::WithByte(good, mdhd, 1), media},
      {"a time scale of 0", zv_fixtures::WithBe32(good, mdhd + 12, 0), media},
      {"a time scale of 1,000,001", zv_fixtures::WithBe32(good, mdhd + 12, 1000001), media},
      {"shorter than a sample at 48,000 Hz",
       zv_fixtures::WithBe32(zv_fixtures::WithBe32(good, mdhd + 12, 1000000), mdhd + 16, 20), media},
      {"two edits", zv_fixtures::WithBe32(good, elst + 4, 2), edits},
      {"an edit at double rate", zv_fixtures::WithBe32(good, elst + 16, 0x00020000), edits},
      {"an edit starting later", zv_fixtures::WithBe32(good, elst + 12, 5), edits},
      {"data in another file", zv_fixtures::WithBe32(good, dref + 16, 0), tables},
      {"a URL reference", zv_fixtures::WithByte(good, dref + 12, 'u'), tables},
      {"another data format", zv_fixtures::WithByte(good, stsd + 12, 'x'), tables},
      {"a second data reference", zv_fixtures::WithBe16(good, stsd + 22, 2), tables},
      {"music flags", zv_fixtures::WithBe32(good, stsd + 24, 1), tables},
      {"no samples", zv_fixtures::WithBe32(good, stsz + 8, 0), tables},
      {"a sample of 6 bytes", zv_fixtures::WithBe32(good, stsz + 12, 6), tables},
      {"a sample past the file", zv_fixtures::WithBe32(good, stsz + 12, 4000), tables},
      {"a sample at offset 7", zv_fixtures::WithBe32(good, stco + 8, 7), tables},
      {"chunk offsets of another count", zv_fixtures::WithBe32(good, stco + 4, 1), tables},
      {"two samples a chunk", zv_fixtures::WithBe32(good, stsc + 12, 2), tables},
      {"no time-to-sample entries", zv_fixtures::WithBe32(good, stts + 4, 0), tables},
      {"no end marker", zv_fixtures::WithBe32(good, requests + 2 * 92, 0), instruments},
      {"a request's tail", zv_fixtures::WithBe32(good, requests + 88, 0xC0010018), instruments},
      {"instrument 0", requested({{0, 0}}), instruments},
      {"instrument 129", requested({{0, 129}}), instruments},
      {"a part asked twice", requested({{0, 1}, {0, 2}}), instruments},
      {"part 32", requested({{32, 1}}), instruments},
      {"a note of a part not asked for", requested({{3, 1}}), events},
      {"rests longer than the sample's time", with({zv_fixtures::MusicRest(61)}, 0), events},
      {"a note past the track's end", with({zv_fixtures::MusicNote(0, 60, 9, 101), zv_fixtures::MusicRest(60)}, 0), events},
      {"an extended note of pitch 128", with({0x90000000u | 128 << 8, 0x80000000u | 9 << 22 | 1, zv_fixtures::MusicRest(40)}, 1), events},
      {"a fraction of a pitch", with({0x90000000u | 60 << 8 | 1, 0x80000000u | 9 << 22 | 1, zv_fixtures::MusicRest(40)}, 1), events},
      {"an extended note cut off", with({zv_fixtures::MusicRest(40), 0x90000000u | 60}, 1), events},
      {"a general event in a sample", with({0xF0000017u, zv_fixtures::MusicRest(40)}, 1), events},
      {"an entry for more samples than there are", zv_fixtures::BuildMusicMovie(times), events},
      {"an entry left over", zv_fixtures::BuildMusicMovie(tooFew), events},
      {"no events", zv_fixtures::BuildMusicMovie(noEvents), events},
  };
  for (const Case& c : cases) {
    Read r = ReadFile(c.file);
    EXPECT_EQ(r.error, c.stage.empty() ? "" : "Unsupported or malformed NRV QuickTime music (" + c.stage + "): PATH")
        << c.what;
    // Also runs after a refusal, where the result is expected to be empty.
    NrvClearMusic(&r.music);
  }
}

// NrvMusicAtom returns 1 for a single match, 0 when the kind is absent, and -1 for a duplicate or
// a malformed atom. The span it fills covers the contents without the header.
TEST(MusicReader, TheEventsAtoms) {
  const Bytes two = [] {
    Bytes b = zv_fixtures::MusicAtom("free", {1, 2});
    const Bytes a = zv_fixtures::MusicAtom("moov", {3});
    b.insert(b.end(), a.begin(), a.end());
    b.insert(b.end(), a.begin(), a.end());
    return b;
  }();
  NrvSpan out{};
  EXPECT_EQ(NrvMusicAtom(two.data(), two.size(), "free", &out), 1);
  EXPECT_EQ(out.nSize, 2u);
  EXPECT_EQ(NrvMusicAtom(two.data(), two.size(), "moov", &out), -1) << "two of a kind";
  EXPECT_EQ(NrvMusicAtom(two.data(), two.size(), "trak", &out), 0);
  // 11 bytes less the 8 of the header leave 3 bytes of contents.
  const Bytes toEnd = {0, 0, 0, 0, 'm', 'o', 'o', 'v', 7, 7, 7};
  ASSERT_EQ(NrvMusicAtom(toEnd.data(), toEnd.size(), "moov", &out), 1) << "size 0 runs to the end";
  EXPECT_EQ(out.nSize, 3u);
  // The stated size counts the header too, so 7 cannot be valid.
  const Bytes seven = {0, 0, 0, 7, 'm', 'o', 'o', 'v'};
  EXPECT_EQ(NrvMusicAtom(seven.data(), seven.size(), "moov", &out), -1);
}

}  // namespace
