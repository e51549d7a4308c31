// The MT-32 path on a fake library: the start-up and upload messages with their checksums, the
// instrument count of short sections, parts shared by music and effects, and rendering in step
// with the messages. ROM discovery on temporary folders.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/temp_dir.h"
#include "port/audio/mt32_roms.h"
#include "port/audio/mt32_synth.h"

namespace {

using zv_fixtures::FakeRomImage;
using zv_fixtures::Mt32Log;
using Message = std::vector<uint8_t>;

// Holds one file per id, named after the id and filled by FakeRomImage from the same id. The tests
// keep it in a local variable while they use the folder's path.
struct Mt32Folder {
  zv_fixtures::TempDir dir;
  explicit Mt32Folder(const std::vector<std::string>& roms) {
    for (const std::string& id : roms) dir.WriteFile(id + ".rom", FakeRomImage(id));
  }
};

// Destroys the synth also when an ASSERT leaves the test early. The tests declare the fake library
// first, so the synth goes before it.
struct SynthDeleter {
  void operator()(SdlMt32Synth* s) const { SdlDestroyMt32Synth(s); }
};
using Synth = std::unique_ptr<SdlMt32Synth, SynthDeleter>;

// The ROM folder must be set before this call. The result can be null, which the tests check
// before they use it.
Synth MakeSynth(const std::vector<uint8_t>& instruments) {
  return Synth(SdlCreateMt32Synth(22050, instruments.data(), static_cast<uint32_t>(instruments.size())));
}

// Packs a message with the status in the lowest byte: 0xB1, 7, 100 gives 0x6407B1.
uint32_t Short(int status, int d1, int d2) {
  return static_cast<uint32_t>(status | d1 << 8 | d2 << 16);
}

TEST(Mt32Synth, StartUpResetsShowsTheDisplayTextAndUploadsTheInstruments) {
  zv_fixtures::FakeMt32Library fake;
  Mt32Folder roms({"ctrl_cm32l_1_02", "pcm_cm32l"});
  SdlSetMt32Roms(roms.dir.path().c_str(), "");
  // One instrument: timbre bytes 0, patch byte 1 (patch 0).
  std::vector<uint8_t> section(1 + 247, 0);
  // Byte 0 is the number of instruments. Each record after it takes 247 bytes, 246 of timbre and
  // then the patch byte, so the first record's patch byte is at 247.
  section[0] = 1;
  section[247] = 1;
  Synth synth = MakeSynth(section);
  ASSERT_NE(synth, nullptr) << SDL_GetError();
  EXPECT_EQ(Mt32Log().addedRoms, 2);
  EXPECT_TRUE(Mt32Log().opened);
  // The reset, the display text, and a timbre and a patch for the one instrument.
  ASSERT_EQ(Mt32Log().sysex.size(), 4u);
  // After the five header bytes come three address bytes, the data, the checksum and F7. Here 7F
  // 00 7F and the data 00 sum to 254: checksum 128 - 254 mod 128 = 2.
  EXPECT_EQ(Mt32Log().sysex[0], (Message{0xF0, 0x41, 0x10, 0x16, 0x12, 0x7F, 0x00, 0x7F, 0x00, 0x02, 0xF7}));
  // Address 20 00 00 and the 20 letters sum to 1,929: checksum 128 - 1,929 mod 128 = 119.
  Message display = {0xF0, 0x41, 0x10, 0x16, 0x12, 0x20, 0x00, 0x00};
  for (char c : std::string("Tarvex Sound System!")) display.push_back(static_cast<uint8_t>(c));
  display.push_back(119);
  display.push_back(0xF7);
  EXPECT_EQ(Mt32Log().sysex[1], display);
  // Timbre memory 08 00 00 with 246 zero bytes: checksum 128 - 8 = 120.
  Message timbre = {0xF0, 0x41, 0x10, 0x16, 0x12, 0x08, 0x00, 0x00};
  timbre.resize(timbre.size() + 246, 0);
  timbre.push_back(120);
  timbre.push_back(0xF7);
  EXPECT_EQ(Mt32Log().sysex[2], timbre);
  // Patch memory 05 00 00: 02 00 18 32 18 00 00 00 sum with the address to 105: checksum 23.
  EXPECT_EQ(Mt32Log().sysex[3], (Message{0xF0, 0x41, 0x10, 0x16, 0x12, 0x05, 0x00, 0x00, 0x02, 0x00, 0x18,
                                         0x32, 0x18, 0x00, 0x00, 0x00, 23, 0xF7}));
}

// The expected count is the smaller of the count byte and the whole records after it. A size of
// 500 leaves 499 bytes, two records of 247 and 5 bytes over, which do not count.
TEST(Mt32Synth, TheInstrumentCountIsCutToTheRecordsTheSectionHolds) {
  struct Case {
    const char* what;
    uint32_t size;
    uint8_t count;
    uint32_t instruments;
  };
  const Case cases[] = {
      {"count 5 in three records", 1 + 247 * 3, 5, 3},
      {"count 2 in two records and more", 1 + 247 * 2 + 5, 2, 2},
      {"an empty section", 0, 0, 0},  // mended: (0 - 1) / 247 wrapped
      {"a count byte only", 1, 9, 0},
  };
  for (const Case& c : cases) {
    // One byte more than the size passed on, so that the count byte can be written even for the
    // empty section.
    std::vector<uint8_t> section(c.size + 1, 0);
    section[0] = c.count;
    EXPECT_EQ(SdlMt32InstrumentCount(section.data(), c.size), c.instruments) << c.what;
  }

  zv_fixtures::FakeMt32Library fake;
  Mt32Folder roms({"ctrl_cm32l_1_02", "pcm_cm32l"});
  SdlSetMt32Roms(roms.dir.path().c_str(), "");
  std::vector<uint8_t> section(1 + 247 * 2, 0);
  section[0] = 2;
  section[247] = 0;      // patch byte 0: patch 127, at 05 07 78
  section[247 * 2] = 1;  // patch byte 1: patch 0
  Synth synth = MakeSynth(section);
  ASSERT_NE(synth, nullptr);
  // The reset, the display text, then a timbre and its patch for each of the two instruments, in
  // pairs: timbres at 2 and 4, patches at 3 and 5.
  ASSERT_EQ(Mt32Log().sysex.size(), 6u);
  // The address follows the five header bytes. Its bytes carry 7 bits each and a patch takes 8
  // bytes, so patch 127 lies at 1,016 = 7 x 128 + 120, which is 07 78.
  EXPECT_EQ(Message(Mt32Log().sysex[3].begin() + 5, Mt32Log().sysex[3].begin() + 8), (Message{0x05, 0x07, 0x78}));
  EXPECT_EQ(Mt32Log().sysex[4][6], 2) << "second timbre at 08 02 00";
  // The patch data names its timbre in the second byte: 01 here for the second instrument, where
  // the first test's single instrument has 00.
  EXPECT_EQ(Message(Mt32Log().sysex[5].begin() + 5, Mt32Log().sysex[5].begin() + 10),
            (Message{0x05, 0x00, 0x00, 0x02, 0x01}));

  Synth none = MakeSynth({});
  ASSERT_NE(none, nullptr) << "no instruments to upload is no failure";
}

TEST(Mt32Synth, EffectsBorrowMusicPartsAndGiveThemBack) {
  zv_fixtures::FakeMt32Library fake;
  Mt32Folder roms({"ctrl_cm32l_1_02", "pcm_cm32l"});
  SdlSetMt32Roms(roms.dir.path().c_str(), "");
  Synth synth = MakeSynth({});
  ASSERT_NE(synth, nullptr);
  SdlMt32Synth* s = synth.get();

  // Music on channel 2 (status nibble 1): program 5, volume 100.
  SdlMt32MusicEvent(s, 0xC1, 5, 0);
  SdlMt32MusicEvent(s, 0xB1, 7, 100);
  // The index is the status nibble plus one, so nibble 1 is found at 2.
  EXPECT_EQ(s->state[2], kSdlMt32Music);

  // Effects fill the eight parts; the music's part is the least recently used, taken last.
  for (uint32_t id = 0; id < 7; ++id) ASSERT_EQ(SdlStartMt32Effect(s, 1, 127, 64, id, 5), 1);
  ASSERT_EQ(SdlStartMt32Effect(s, 1, 127, 64, 7, 5), 1);
  EXPECT_EQ(s->state[2], kSdlMt32Effect);
  // Priority 4 against the 5 of the effects that hold the parts: the start is refused and nothing
  // is displaced.
  EXPECT_EQ(SdlStartMt32Effect(s, 1, 127, 64, 8, 4), 0) << "every part's priority is higher";

  // The same id restarts on its own part.
  const uint8_t part = s->slots[31].channel;
  // A slot with channel 0 is free, so this counts the slots in use. A restart that took a second
  // slot for the same id would raise the count.
  int partsBefore = 0;
  for (const SdlMt32EffectSlot& slot : s->slots) partsBefore += slot.channel != 0 ? 1 : 0;
  ASSERT_EQ(SdlStartMt32Effect(s, 3, 127, 64, s->slots[31].id, 5), 1);
  int partsAfter = 0;
  for (const SdlMt32EffectSlot& slot : s->slots) partsAfter += slot.channel != 0 ? 1 : 0;
  EXPECT_EQ(partsAfter, partsBefore);
  EXPECT_EQ(s->slots[31].channel, part);

  // A music note on an effect's part is not sent.
  Mt32Log().messages.clear();
  SdlMt32MusicEvent(s, 0x91, 60, 100);
  EXPECT_TRUE(Mt32Log().messages.empty());

  // Once the effects stop, the part plays music again with the music's program and volume.
  SdlStopMt32Effects(s);
  EXPECT_EQ(s->state[2], kSdlMt32Music);
  // A reference to the log itself, so the searches must come before the next clear. They look
  // through the whole log, as the order of program and volume is not part of the test.
  const std::vector<uint32_t>& m = Mt32Log().messages;
  EXPECT_NE(std::find(m.begin(), m.end(), Short(0xC1, 5, 0)), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), Short(0xB1, 7, 100)), m.end());
  Mt32Log().messages.clear();
  SdlMt32MusicEvent(s, 0x91, 60, 100);
  EXPECT_EQ(Mt32Log().messages.back(), Short(0x91, 60, 100));
}

// The stepper runs once a frame and may send messages. One sent midway must first have the frames
// before it rendered, or the note would sound from the start of the block.
TEST(Mt32Synth, MessagesTakeEffectAtTheFrameTheyWereSentFrom) {
  zv_fixtures::FakeMt32Library fake;
  Mt32Folder roms({"ctrl_cm32l_1_02", "pcm_cm32l"});
  SdlSetMt32Roms(roms.dir.path().c_str(), "");
  Synth synth = MakeSynth({});
  ASSERT_NE(synth, nullptr);
  struct Step {
    SdlMt32Synth* synth;
    int frame = 0;
  } step{synth.get()};
  const SdlMt32Stepper stepper = [](void* argument) {
    auto* st = static_cast<Step*>(argument);
    // The count is compared before it is raised, so the message goes out on the 701st call, when
    // 700 frames are complete.
    if (st->frame++ == 700) SdlSendMt32(st->synth, 0x92, 60, 100);
    return 1;
  };
  std::vector<int16_t> buffer(2 * 1470, 7);
  // Creating the synth may already have left entries in the log; only those of the mix are to be
  // compared.
  Mt32Log().renders.clear();
  Mt32Log().messages.clear();
  SdlMixMt32(synth.get(), buffer.data(), 1470, 1, stepper, &step);
  // 700 frames before the message (512 + 188), the remaining 770 after it (512 + 258).
  EXPECT_EQ(Mt32Log().renders, (std::vector<uint32_t>{512, 188, 512, 258}));
  // The number of messages the library had received at each render: none for the first 700 frames,
  // one for the rest.
  EXPECT_EQ(Mt32Log().messagesAtRender, (std::vector<size_t>{0, 0, 1, 1}));
  // The buffer was filled with 7 and the fake library's samples are 100, so adding gives 107,
  // where overwriting would give 100.
  EXPECT_EQ(buffer[0], 107) << "mixed onto what the buffer held";
  // The synth must not keep a pointer to the buffer, which belongs to the caller, once the mix is
  // over.
  EXPECT_EQ(synth->target, nullptr);
}

// Each case gets a folder of its own, so the ROMs of one cannot complete a pair in another. An
// empty machine leaves the choice to the search; a named one has to be met exactly, even if
// another complete pair is there.
TEST(Mt32Roms, DiscoveryPicksAMatchingPairOfControlAndPcmRoms) {
  zv_fixtures::FakeMt32Library fake;
  struct Case {
    const char* what;
    std::vector<std::string> roms;
    const char* machine;
    int found;
    std::string text;  // the description or the reason; {} stands for the folder
  };
  const Case cases[] = {
      {"a whole control ROM beats its halves",
       {"ctrl_mt32_1_07", "ctrl_mt32_1_07_a", "ctrl_mt32_1_07_b", "pcm_mt32"}, "", 1,
       "ctrl_mt32_1_07 and pcm_mt32 (mt32_1_07)"},
      {"two halves make the control ROM", {"ctrl_mt32_1_07_a", "ctrl_mt32_1_07_b", "pcm_mt32_l", "pcm_mt32_h"},
       "", 1, "ctrl_mt32_1_07_a, two halves, and pcm_mt32_l, two halves (mt32_1_07)"},
      {"a lone half makes no pair", {"ctrl_mt32_1_07_a", "pcm_mt32"}, "", 0,
       "{} has no matching pair of a control ROM and a PCM ROM."},
      {"the preferred machine first", {"ctrl_mt32_1_07", "pcm_mt32", "ctrl_cm32l_1_02", "pcm_cm32l"}, "", 1,
       "ctrl_cm32l_1_02 and pcm_cm32l (cm32l_1_02)"},
      {"a requested machine of another model", {"ctrl_cm32l_1_02", "pcm_cm32l"}, "mt32_1_07", 0,
       "mt32_1_07 needs a control ROM and a PCM ROM that {} lacks."},
      {"nothing identified", {"unknown"}, "", 0, "No MT-32 or CM-32L ROMs in {}."},
  };
  for (const Case& c : cases) {
    Mt32Folder roms(c.roms);
    std::string expected = c.text;
    // The folder's path is known only at run time, so it is put into the expected text here. Cases
    // whose text has no {} are compared as they stand.
    if (const size_t at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, roms.dir.path());
    char text[4352];
    EXPECT_EQ(SdlDescribeMt32Roms(roms.dir.path().c_str(), c.machine, text, sizeof text), c.found) << c.what;
    EXPECT_EQ(text, expected) << c.what;
  }
}

TEST(Mt32Roms, HiddenFilesSubfoldersAndFilesOfOtherSizesAreNotExamined) {
  zv_fixtures::FakeMt32Library fake;
  zv_fixtures::TempDir dir;
  dir.WriteFile(".ctrl_cm32l_1_02", FakeRomImage("ctrl_cm32l_1_02"));
  dir.WriteFile("sub/ctrl.rom", FakeRomImage("ctrl_cm32l_1_02"));
  dir.WriteFile("small.rom", FakeRomImage("ctrl_cm32l_1_02", 32767));
  dir.WriteFile("pcm.rom", FakeRomImage("pcm_cm32l"));
  char text[4352];
  EXPECT_EQ(SdlDescribeMt32Roms(dir.path().c_str(), "", text, sizeof text), 0);
  // This reason, and not the one for a folder without any ROMs, shows that the PCM ROM was
  // identified while the three control ROM files were passed over.
  EXPECT_EQ(std::string(text), dir.path() + " has no matching pair of a control ROM and a PCM ROM.");
  // The same control ROM in a visible file of 1,048,576 bytes is examined and completes the pair,
  // so the name, place or size kept the others out, not their identity.
  dir.WriteFile("ctrl.rom", FakeRomImage("ctrl_cm32l_1_02", 1048576));
  EXPECT_EQ(SdlDescribeMt32Roms(dir.path().c_str(), "", text, sizeof text), 1) << text;

  // No folder set and a folder that cannot be opened both return 0, and only the text tells them
  // apart.
  EXPECT_EQ(SdlDescribeMt32Roms("", "", text, sizeof text), 0);
  EXPECT_EQ(std::string(text), "No MT-32 ROM folder is set.");
  const std::string missing = dir.Join("missing");
  EXPECT_EQ(SdlDescribeMt32Roms(missing.c_str(), "", text, sizeof text), 0);
  EXPECT_EQ(std::string(text), "Cannot open the ROM folder " + missing + ".");
}

}  // namespace
