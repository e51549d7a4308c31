// Voice catalogs written by the tests, the search for an installed voice pack in temporary
// trees, and scene voices found through a registered synthetic briefing section and radio voices
// by rank, played through the audio core's voice clip.
#include "port/editions/voices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "port/audio/audio_core.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::VoiceCatalogEntry;
using zv_fixtures::WavSamples;

// Beginnings of the catalog keys; the tests append the section or speaker and the record.
const std::string kScene = "zv1/BRIEFING.000/packet/";
const std::string kRadio = "common/COMMUNIC.DAT/speaker/";

// Fills the buffer with zeros, so the tests mix in no sound besides the clips.
void SilentMixer(uint8_t* buffer, int bytes) { SDL_memset(buffer, 0, static_cast<size_t>(bytes)); }

// The clips play through the audio core's device, paused so that a started clip stays unheard
// (and playing) until the test stops it.
class Voices : public ::testing::Test {
 protected:
  // The critical section comes first because the audio core is given its address. If the audio
  // does not start, the test body is skipped but TearDown still runs.
  void SetUp() override {
    SdlInitializeCriticalSection(&section_);
    ASSERT_EQ(SdlStartAudio(SilentMixer, &section_, nullptr), 1) << SDL_GetError();
    // The clips last 100 samples at 22,050 Hz, under 5 milliseconds. On a running device one could
    // end before the test asks whether it is playing.
    SDL_PauseAudioDevice(g_wAudioDevice, 1);
  }
  // Takes things down in the reverse order: the voices play through the audio core, and the core
  // was given the critical section.
  void TearDown() override {
    SdlShutdownVoices();
    SdlStopAudio();
    SdlDeleteCriticalSection(&section_);
  }
  int Load(const Bytes& catalog) {
    // The path is kept because the loader's error text ends with it.
    path_ = temp_.WriteFile("segacd.dat", AsString(catalog));
    return SdlLoadVoiceCatalog(path_.c_str());
  }
  void WriteClip(const std::string& relative) {
    // Clips go below "pack", the folder that the catalogs of the playing tests name as their root.
    temp_.WriteFile("pack/" + relative,
                    AsString(zv_fixtures::BuildWav(WavSamples::kSigned16, 1, 22050, 100)));
  }
  zv_fixtures::TempDir temp_;
  std::string path_;
  SdlCriticalSection section_ = nullptr;
};

// Two entries share a key and differ in their English text, which is allowed: the id, a hash of
// that text, tells them apart. Each bad catalog changes one thing in this good one.
TEST_F(Voices, ACatalogIsTakenOnlyWhenEveryEntryChecksOut) {
  const std::vector<VoiceCatalogEntry> good = {
      {kRadio + "1/record/2", "Engage!", "radio/engage_1.wav"},
      {kScene + "0/scene/0/record/1", "Hello", "Elvan/rig0001.wav"},
      {kScene + "0/scene/0/record/1", "Hello again", "Elvan/rig 0002-b.wav"},
  };
  auto sorted = [](std::vector<VoiceCatalogEntry> entries) {
    for (auto& e : entries) {
      // The id has to be filled in before sorting, since it decides the order between equal keys.
      if (e.id.empty()) e.id = zv_fixtures::MessageKey(e.english);
    }
    // By key and then by id, the order the loader insists on. The radio entry comes first, as
    // "common" sorts before "zv1", so index 0 below is that entry and 1 and 2 are the pair with
    // the same key.
    std::sort(entries.begin(), entries.end(),
              [](auto& a, auto& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
    return entries;
  };
  ASSERT_EQ(Load(zv_fixtures::BuildVoiceCatalog("/voices", sorted(good))), 1) << SDL_GetError();
  auto with = [&](auto change) {
    std::vector<VoiceCatalogEntry> entries = sorted(good);
    change(&entries);
    return zv_fixtures::BuildVoiceCatalog("/voices", entries);
  };
  Bytes trailing = zv_fixtures::BuildVoiceCatalog("/voices", sorted(good));
  trailing.push_back(0);
  struct Case {
    const char* what;
    Bytes catalog;
  };
  const Case cases[] = {
      {"a path climbing out with two dots",
       with([](auto* e) { (*e)[0].path = "radio/../../etc/passwd"; })},
      {"a path beginning with a slash", with([](auto* e) { (*e)[0].path = "/etc/passwd"; })},
      {"a backslash in a path", with([](auto* e) { (*e)[0].path = "radio\\engage.wav"; })},
      {"another key", with([](auto* e) { (*e)[0].key = "dw2/COMMDW2.DAT/speaker/1/record/2"; })},
      {"an upper-case id", with([](auto* e) {
         // Raises the prefix too, which the next line restores so that just the digits are wrong.
         for (char& c : (*e)[0].id) c = static_cast<char>(std::toupper(c));
         (*e)[0].id.replace(0, 4, "zv1:");
       })},
      {"entries out of order", with([](auto* e) { std::swap((*e)[1], (*e)[2]); })},
      {"an entry twice", with([](auto* e) { e->push_back(e->back()); })},
      {"one trailing byte", trailing},
      {"no entry", zv_fixtures::BuildVoiceCatalog("/voices", {})},
      {"a root of one byte", zv_fixtures::BuildVoiceCatalog("", sorted(good))},
      {"not a catalog", zv_fixtures::AsBytes("ZVT2 is not ZVV1")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.catalog), 0) << c.what;
    EXPECT_EQ(std::string(SDL_GetError()), "Invalid ZV1 voice catalog: " + path_) << c.what;
  }
}

// A folder counts as a voice pack when its probe file, rig0000.wav under Elvan, is a WAV file that
// can be used. The answer must spell the folders as they are on disk.
TEST_F(Voices, AVoicePackIsFoundUnderTheInstallationInTheCaseTheDiskHasIt) {
  const Bytes wav = zv_fixtures::BuildWav(WavSamples::kUnsigned8, 2, 11025, 50);
  const Bytes floatWav = zv_fixtures::BuildWav(WavSamples::kFloat32, 1, 22050, 50);
  temp_.WriteFile("one/zv/data/VOICE/elvan/RIG0000.wav", AsString(wav));
  // This tree holds two candidates. The nearer one has a float probe, so the search must go on to
  // the one below zvorlith.
  temp_.WriteFile("two/zv/Data/Voice/Elvan/rig0000.wav", AsString(floatWav));
  temp_.WriteFile("two/zv/zvorlith/data/voice/Elvan/rig0000.wav", AsString(wav));
  temp_.WriteFile("three/Data/Voice/Elvan/rig0000.wav", AsString(wav));
  // Both folders lie equally far below the same Data folder. The only difference is the name,
  // which decides whether the search may climb two levels.
  temp_.MakeDir("three/Games/ZV1");
  temp_.MakeDir("three/Games/ZV2");
  std::string backslashed = temp_.Join("one/zv/");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  struct Case {
    const char* what;
    std::string folder;
    std::string found;  // empty: none
  };
  const Case cases[] = {
      {"mixed case", temp_.Join("one/zv"), temp_.Join("one/zv/data/VOICE")},
      {"backslashes and a trailing separator", backslashed, temp_.Join("one/zv/data/VOICE")},
      {"a float probe is passed over", temp_.Join("two/zv"),
       temp_.Join("two/zv/zvorlith/data/voice")},
      {"a folder ending in /Games/ZV1", temp_.Join("three/Games/ZV1"),
       temp_.Join("three/Games/ZV1/../../Data/Voice")},
      {"any other folder", temp_.Join("three/Games/ZV2"), ""},
      {"no pack", temp_.path(), ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that an empty result proves the function cleared the buffer and did
    // not merely leave it alone.
    char found[4096] = "left over";
    EXPECT_EQ(SdlFindVoiceDirectory(c.folder.c_str(), found, sizeof found), c.found.empty() ? 0 : 1)
        << c.what;
    EXPECT_EQ(std::string(found), c.found) << c.what;
  }
  // Eight bytes cannot hold the path found. The call answers 0 with an empty string and not with a
  // path cut short.
  char small[8] = "x";
  EXPECT_EQ(SdlFindVoiceDirectory(temp_.Join("one/zv").c_str(), small, sizeof small), 0)
      << "too long a name";
  EXPECT_STREQ(small, "");
  // The launcher asks for every folder it lists: no answer leaves an error text behind.
  const std::string tooLong(4096, 'a');
  char other[4096];
  // An older error text is planted so that an empty one afterwards shows that it was cleared.
  SDL_SetError("earlier");
  EXPECT_EQ(SdlFindVoiceDirectory(tooLong.c_str(), other, sizeof other), 0);
  EXPECT_STREQ(SDL_GetError(), "") << "a folder name of 4,096 bytes";
  SDL_SetError("earlier");
  EXPECT_EQ(SdlFindVoiceDirectory(temp_.path().c_str(), other, sizeof other), 0);
  EXPECT_STREQ(SDL_GetError(), "") << "no pack";
  // Finding nothing is answered differently here: SdlFindVoiceDirectory gives 0, while loading the
  // installed voices succeeds because having no pack is normal.
  EXPECT_EQ(SdlLoadInstalledVoices(temp_.path().c_str()), 1) << "no pack is no failure";
  EXPECT_EQ(SdlVoiceFileUsable(temp_.Join("two/zv/Data/Voice/Elvan/rig0000.wav").c_str()), 0);
}

// A BRIEFING.000 section 3 (five sub-tables): sub-table 1 holds records of the texts given
// (null for a record beginning with 254); the others hold none.
Bytes BriefingSection(const std::vector<const char*>& texts) {
  // Five sub-table headers of 8 bytes each put the first record at byte 40.
  const uint32_t start = 5 * 8;
  const uint32_t strings = start + 13 * static_cast<uint32_t>(texts.size());
  Bytes area;
  Bytes records;
  for (const char* text : texts) {
    Bytes record(13, 0);
    record[0] = text == nullptr ? 254 : 2;
    if (text != nullptr) {
      // One byte of offset is written, so the texts before the last one must stay under 256 bytes
      // together.
      record[7] = static_cast<uint8_t>(area.size());
      area.insert(area.end(), text, text + std::strlen(text) + 1);
    }
    records.insert(records.end(), record.begin(), record.end());
  }
  const uint32_t end = strings + static_cast<uint32_t>(area.size());
  Bytes section;
  for (uint32_t table = 0; table < 5; ++table) {
    // A sub-table whose two offsets are equal has no records. Table 0 starts at the same byte as
    // table 1, so a search by address has to pass over the empty one. With "Hello.", a null and
    // "Listen up." the records start at 40, the texts at 79, and tables 2 to 4 point to the end at
    // 97.
    zv_fixtures::AppendLe32(&section, table == 0 ? start : table == 1 ? start : end);
    zv_fixtures::AppendLe32(&section, table == 0 ? start : table == 1 ? strings : end);
  }
  section.insert(section.end(), records.begin(), records.end());
  section.insert(section.end(), area.begin(), area.end());
  return section;
}

// The game passes addresses, not numbers: the first record of a scene and the record being shown.
// Registering a packet lets these be turned back into section, sub-table and record.
TEST_F(Voices, SceneVoicesAreFoundThroughTheRegisteredBriefingSection) {
  ASSERT_EQ(
      Load(zv_fixtures::BuildVoiceCatalog(
          temp_.Join("pack"), {{kScene + "3/scene/1/record/2", "Listen up.", "Elvan/brief_2.wav"},
                               {kScene + "4/scene/1/record/0", "Listen up.", "Elvan/other.wav"}})),
      1)
      << SDL_GetError();
  // The case differs from the paths in the catalog, so the clip must be found whatever case the
  // disk uses.
  WriteClip("elvan/BRIEF_2.WAV");
  WriteClip("elvan/Other.wav");
  // The packet's memory, which a later load fills with another section.
  uint8_t block[256] = {};
  Bytes section = BriefingSection({"Hello.", nullptr, "Listen up."});
  std::memcpy(block, section.data(), section.size());
  // Sub-table 1 begins here, right behind the 40 bytes of headers.
  const uint8_t* first = block + 40;
  SdlRegisterVoicePacket("gamedat\\briefing.000", 3, block, static_cast<uint32_t>(section.size()));
  // The record lies 26 bytes after the first, and 26 / 13 gives record 2. The last argument says
  // whether it is a close-up, which SdlListeningCloseup then reports.
  EXPECT_EQ(SdlPlaySceneVoice(first, first + 2 * 13, 1), 1);
  EXPECT_EQ(SdlListeningCloseup(), 1);
  EXPECT_EQ(SdlSceneVoicePlaying(), 1);
  EXPECT_EQ(SdlRadioVoicePlaying(), 0);
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 0) << "no clip for record 0";
  EXPECT_EQ(SdlListeningCloseup(), 0);
  EXPECT_EQ(SdlSceneVoicePlaying(), 0) << "the clip before it was stopped";
  // Started again so that there is a clip for the next call to stop.
  ASSERT_EQ(SdlPlaySceneVoice(first, first + 2 * 13, 0), 1);
  EXPECT_EQ(SdlPlaySceneVoice(first, first + 13, 0), 0) << "a record beginning with 254";
  EXPECT_EQ(SdlSceneVoicePlaying(), 0) << "a record beginning with 254 stops the clip";
  // 27 bytes from the first record is no multiple of 13.
  EXPECT_EQ(SdlPlaySceneVoice(first, first + 2 * 13 + 1, 0), 0) << "between two records";
  // The distance of 26 would be fine, but no sub-table begins at the start of the block.
  EXPECT_EQ(SdlPlaySceneVoice(block, block + 2 * 13, 0), 0) << "not a sub-table's first record";

  // The same memory loaded with another section takes its place; released memory has none.
  section = BriefingSection({"Listen up."});
  std::memcpy(block, section.data(), section.size());
  // The address is the same as before, so this registration replaces the one for section 3. The
  // catalog has a clip for record 0 in section 4 but none in section 3, so the next line succeeds
  // only with the new one.
  SdlRegisterVoicePacket("BRIEFING.000", 4, block, static_cast<uint32_t>(section.size()));
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 1) << "section 4, record 0";
  SdlForgetVoicePacket(block);
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 0);
  // Other files, damaged tables and negative sections are not remembered.
  SdlRegisterVoicePacket("BRIEFING.001", 4, block, static_cast<uint32_t>(section.size()));
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 0);
  // Twenty bytes end inside the 40 bytes of headers.
  SdlRegisterVoicePacket("BRIEFING.000", 4, block, 20);
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 0);
  SdlRegisterVoicePacket("BRIEFING.000", -1, block, static_cast<uint32_t>(section.size()));
  EXPECT_EQ(SdlPlaySceneVoice(first, first, 0), 0);
}

TEST_F(Voices, RadioVoicesTryTheRankFirstAndOnlyForRanksUpToFour) {
  const std::string line = "Engage!";
  // The entries are already in the order the loader wants: a key sorts before the longer ones that
  // begin with it. The first names a file that is never written, so looking up record 3 without a
  // rank finds an entry but no clip.
  ASSERT_EQ(Load(zv_fixtures::BuildVoiceCatalog(
                temp_.Join("pack"), {{kRadio + "2/record/3", line, "radio/missing.wav"},
                                     {kRadio + "2/record/3/rank/4", line, "radio/rank4.wav"},
                                     {kRadio + "2/record/3/rank/5", line, "radio/rank5.wav"},
                                     {kRadio + "2/record/4", line, "radio/plain.wav"}})),
            1);
  WriteClip("radio/rank4.wav");
  WriteClip("radio/rank5.wav");
  WriteClip("radio/plain.wav");
  EXPECT_EQ(SdlPlayRadioVoice("GAMEDAT/communic.dat", 2, 3, 4, line.c_str()), 1);
  EXPECT_EQ(SdlRadioVoicePlaying(), 1);
  EXPECT_EQ(SdlSceneVoicePlaying(), 0) << "a radio voice is not a scene's";
  SdlStopRadioVoice();
  EXPECT_EQ(SdlRadioVoicePlaying(), 0);
  // There is an entry and a clip for rank 5, yet the call fails: the rank is left out of the key
  // and the lookup ends at the missing file.
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 3, 5, line.c_str()), 0)
      << "rank 5 is looked up without it";
  // Rank 3 has no entry of its own, so the key without a rank is tried, and its file does not
  // exist.
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 3, 3, line.c_str()), 0)
      << "no clip for rank 3 nor without it";
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 4, 1, line.c_str()), 1)
      << "the clip without a rank";
  // The key matches, but the id comes from the English words, so a clip recorded for another text
  // is not played.
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 4, 1, "Other words"), 0) << "another text's id";
  EXPECT_EQ(SdlPlayRadioVoice("COMMDW2.DAT", 2, 4, 1, line.c_str()), 0);
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 11, 1, line.c_str()), 0);
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 14, 4, 1, line.c_str()), 0);
  EXPECT_EQ(SdlPlayRadioVoice("COMMUNIC.DAT", 2, 4, 1, nullptr), 0);
  // The clip for record 4 was started above and nothing stopped it by name. It is silent now
  // because a request that finds no clip also ends the one before it.
  EXPECT_EQ(SdlRadioVoicePlaying(), 0);
}

}  // namespace
