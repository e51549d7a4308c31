// Whole runs of the real program with the language, German-text and voice options, with a copy
// of the program beside its own "translations" and "voices" folders, and an FM Towns installation
// whose Japanese text the window shows (written as a PNG artefact).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/crc_forge.h"
#include "fixtures/editions_data.h"
#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_data.h"
#include "fixtures/room_steps.h"
#include "fixtures/packet_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/run_program.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"
#include "port/editions/german_text.h"
#include "port/editions/towns_glyphs.h"
#include "port/graphics/screenshot.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::ProgramRun;
using zv_fixtures::TempDir;

// The DOS audio driver's line comes with every DOS run. The runs that go on after the start-up
// take the developer's animation demo of nothing ("Pelmak w9"), which leaves normally once the
// start-up is done.
constexpr const char* kAudioLines =
    "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n";

const std::vector<zv_fixtures::CatalogMessage> kMessages = {
    {"font0", "Overwrite autosave? (Y/N)",
     "\x8E\xA9\x93\xAE\x95\xDB\x91\xB6\x82\xF0\x8F\xE3\x8F\x91\x82\xAB(Y/N)"},
    {"", "GAME PAUSED", "PAUSA"},
};

Bytes Catalog() {
  return zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(kMessages), {}, {}});
}

struct Sandbox {
  explicit Sandbox(zv_fixtures::Edition edition = zv_fixtures::Edition::kDos)
      : root(zv_fixtures::WriteInstallation(dir, "zv", edition)) {}

  ProgramRun Start(const std::string& program, const std::vector<std::string>& arguments) {
    return zv_fixtures::RunProgram(program, arguments, root, Environment());
  }
  std::map<std::string, std::string> Environment() const {
    return {{"HOME", home.path()},
            {"XDG_DATA_HOME", home.Join("data")},
            {"XDG_CONFIG_HOME", home.Join("config")}};
  }
  TempDir dir;
  TempDir home;
  TempDir bin;
  std::string root;
};

TEST(EditionRuns, SpanishAndFrenchTakeTheProgramsCatalog) {
  {
    Sandbox run;
    const std::string program = zv_fixtures::ProgramWithFiles(run.bin, "bin", {});
    const ProgramRun result = run.Start(program, {"--language=es"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot load game language: Couldn't open " +
                              run.bin.Join("bin/translations/es.dat") +
                              ": No such file or directory\n");
  }
  {
    Sandbox run;
    const std::string program =
        zv_fixtures::ProgramWithFiles(run.bin, "bin", {{"translations/fr.dat", Catalog()}});
    const ProgramRun result = run.Start(program, {"--language=fr", "Pelmak", "w9"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, kAudioLines);
  }
  {
    Sandbox run;
    Bytes damaged = Catalog();
    damaged.push_back(0);
    const std::string program =
        zv_fixtures::ProgramWithFiles(run.bin, "bin", {{"translations/es.dat", damaged}});
    const ProgramRun result = run.Start(program, {"--language=es"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot load game language: Invalid ZV1 translation catalog: " +
                              run.bin.Join("bin/translations/es.dat") + "\n");
  }
}

TEST(EditionRuns, ACatalogForOtherFontsIsDroppedAndTheInstalledTextShown) {
  Sandbox run;
  std::vector<zv_fixtures::PacketSection> fonts;
  for (int font = 0; font < 4; ++font) {
    fonts.push_back(zv_fixtures::StoredSection(
        zv_fixtures::BuildFontPacket(zv_fixtures::TypefaceFont(1, 1, 0, 255))));
  }
  const Bytes fontFile = zv_fixtures::BuildPacketFile(fonts);
  run.dir.WriteFile("zv/GAMEDAT/FONTS.FNT", AsString(fontFile));
  const Bytes font1 = fonts[1].content;
  zv_fixtures::CatalogSpec spec = {zv_fixtures::SortedMessages(kMessages), {}, {}};
  spec.fonts = {
      {1, static_cast<uint8_t>(font1[0]), font1[2], font1[3], zv_fixtures::Crc32(font1), {}}};
  {
    const std::string program = zv_fixtures::ProgramWithFiles(
        run.bin, "match", {{"translations/es.dat", zv_fixtures::BuildTranslationCatalog(spec)}});
    const ProgramRun result = run.Start(program, {"--language=es", "Pelmak", "w9"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, kAudioLines) << "the fonts are the ones the catalog expects";
  }
  spec.fonts[0].crc ^= 1;
  const std::string program = zv_fixtures::ProgramWithFiles(
      run.bin, "other", {{"translations/es.dat", zv_fixtures::BuildTranslationCatalog(spec)}});
  const ProgramRun result = run.Start(program, {"--language=es", "Pelmak", "w9"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            std::string(
                "FONTS.FNT is patched; showing the installed text, not the selected language.\n") +
                kAudioLines);
}

TEST(EditionRuns, TheGermanExecutablesTextReplacesTheChosenLanguage) {
  Sandbox run;
  Bytes exe = zv_fixtures::RandomBytes(kGermanExecutableSize, 8);
  Bytes head(exe.begin(), exe.begin() + kGermanHeadBytes);
  ASSERT_TRUE(zv_fixtures::ForceCrc32(&head, {10, 11, 12, 13}, kGermanHeadCrc));
  std::copy(head.begin(), head.end(), exe.begin());
  const std::string german = "Gr\x81\xE1""e \x84";
  std::copy(german.begin(), german.end() + 1, exe.begin() + 86507);
  run.dir.WriteFile("zv/zv.exe", AsString(exe));
  // No Spanish catalog is needed: the German text is the installed text.
  const std::string program = zv_fixtures::ProgramWithFiles(run.bin, "bin", {});
  ProgramRun result = run.Start(program, {"--language=es", "Pelmak", "w9"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            std::string("Using the German text in ZV.EXE instead of the selected language.\n") +
                kAudioLines);
  result = run.Start(program, {"Pelmak", "w9"});
  EXPECT_EQ(result.err, std::string("Using the German text in ZV.EXE.\n") + kAudioLines);
}

TEST(EditionRuns, VoicesComeFromTheNamedCatalogOrTheInstalledPack) {
  const Bytes catalog = zv_fixtures::BuildVoiceCatalog(
      "/voices", {{"common/COMMUNIC.DAT/speaker/0/record/0", "Engage!", "radio/engage.wav"}});
  {
    Sandbox run;
    const std::string path = run.dir.WriteFile("voices.dat", AsString(catalog));
    const std::string broken =
        run.dir.WriteFile("broken.dat", AsString(Bytes(catalog.begin(), catalog.end() - 1)));
    EXPECT_EQ(run.Start(zv_fixtures::ProgramPath(), {"--voices=" + path, "Pelmak", "w9"}).err,
              kAudioLines);
    const ProgramRun result = run.Start(zv_fixtures::ProgramPath(), {"--voices=" + broken});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot load voices: Invalid ZV1 voice catalog: " + broken + "\n");
  }
  Sandbox run;
  run.dir.WriteFile(
      "zv/data/voice/ELVAN/rig0000.wav",
      AsString(zv_fixtures::BuildWav(zv_fixtures::WavSamples::kSigned16, 1, 22050, 64)));
  const std::string program =
      zv_fixtures::ProgramWithFiles(run.bin, "bin", {{"voices/segacd.dat", catalog}});
  ProgramRun result = run.Start(program, {"Pelmak", "w9"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "Detected Sega CD voices: " + run.root + "/data/voice\n" + kAudioLines);
  // A found pack without the program's catalog: the game goes on without voices.
  result = run.Start(zv_fixtures::ProgramWithFiles(run.bin, "bare", {}), {"Pelmak", "w9"});
  EXPECT_EQ(result.status, 0);
  const std::string missing = run.bin.Join("bare/voices/segacd.dat");
  EXPECT_EQ(result.err, "Cannot load voices: Couldn't open " + missing +
                            ": No such file or directory\n" + kAudioLines);
}

// The scripted player's keys from the title to a new campaign: Space at the logo, "S" at the menu.
std::vector<zv_fixtures::KeyStep> NewCampaignSteps(bool dosIntro = false) {
  std::vector<zv_fixtures::KeyStep> steps;
  // With DOS data the startup intro plays first; a key ends it.
  if (dosIntro) {
    steps.push_back({"the startup intro",
                     [](const zv_fixtures::SavedFrame& f) {
                       return f.CountIndex(zv_fixtures::kIntroStageColour) * 5 >
                              int64_t{f.width} * f.height;
                     },
                     {"Space"},
                     ""});
  }
  const std::vector<zv_fixtures::KeyStep> title = {{"the title logo",
           [](const zv_fixtures::SavedFrame& f) {
             return f.CountIndex(zv_fixtures::kLogoColour) > 15000;
           },
           {"Space"},
           ""},
          zv_fixtures::kChooseANewCampaign};
  steps.insert(steps.end(), title.begin(), title.end());
  return steps;
}

// The mouth frame a saved frame shows on the talking head (its frames are drawn in the mouth
// colours, frame m in kMouthColour - m), -1 for none.
int MouthFrame(const zv_fixtures::SavedFrame& frame) {
  for (int m = 0; m <= 9; ++m) {
    if (frame.CountIndex(static_cast<uint8_t>(zv_fixtures::kMouthColour - m)) > 100) return m;
  }
  return -1;
}

// The player's path with an installed voice pack: the title's menu, a new campaign, and the first
// briefing, whose talking head speaks its line from the pack. The clip plays through the DOS
// audio front's device (SDL's dummy driver) and the head's mouth follows what has been heard of
// it: the clip is loud throughout, so the mouth walks the shapes of "a3e2o3u2$2i3" in proportion
// to the time heard (a, e, o, u, i) and never closes at the pause, where stepping the list
// without a voice would skip the first shape and close the mouth (e, o, u, closed, i).
TEST(EditionRuns, ASceneVoiceOfTheInstalledPackMovesTheTalkingHeadsMouth) {
  TempDir dir;
  TempDir home;
  TempDir bin;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolSeries(), {1, 2, 8, 29});
  Bytes loud;
  for (int i = 0; i < 4 * 22050; ++i) zv_fixtures::AppendLe16(&loud, i % 20 < 10 ? 8000 : -8000);
  dir.WriteFile("zv/Data/Voice/Elvan/rig0000.wav",
                AsString(zv_fixtures::BuildWav(zv_fixtures::WavSamples::kSigned16, 1, 22050, 64)));
  dir.WriteFile("zv/Data/Voice/Elvan/patrol.wav",
                AsString(zv_fixtures::BuildWavFile(1, 22050, 16, loud)));
  // The first briefing is section 4 (series 1, mission 0) of BRIEFING.000; its talking head is
  // record 1 of scene 0, and the id is the hash of the record's text as the data holds it.
  const std::string program = zv_fixtures::ProgramWithFiles(
      bin, "bin",
      {{"voices/segacd.dat",
        zv_fixtures::BuildVoiceCatalog("/voices", {{"zv1/BRIEFING.000/packet/4/scene/0/record/1",
                                                    "$R $N, you lead the patrol, $C.",
                                                    "Elvan/patrol.wav"}})}});
  std::vector<int> mouths;
  const auto headSpeaking = [&mouths](const zv_fixtures::SavedFrame& f) {
    if (f.CountIndex(zv_fixtures::kTalkingHeadColour) <= 40000) return !mouths.empty();
    const int mouth = MouthFrame(f);
    if (mouth < 0) return !mouths.empty();  // the clip has been heard to its end
    if (mouths.empty() || mouths.back() != mouth) mouths.push_back(mouth);
    return false;
  };
  std::vector<zv_fixtures::KeyStep> steps = NewCampaignSteps(true);
  const std::vector<zv_fixtures::KeyStep> rooms = zv_fixtures::NameEntryAndFirstRoomsSteps();
  steps.insert(steps.end(), rooms.begin(), rooms.end());
  steps.push_back({"the talking head speaking its line", headSpeaking, {}, ""});
  const zv_fixtures::ScriptedRun run = zv_fixtures::RunProgramWithKeys(
      root, {"--autosave"},
      {{"HOME", home.path()},
       {"XDG_DATA_HOME", home.Join("data")},
       {"XDG_CONFIG_HOME", home.Join("config")}},
      steps, nullptr, std::chrono::seconds(360), program);
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(mouths, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(run.run.status, 0);
  // The installation's missions of series 0 are patrols, which the new campaign's opening run of
  // the simulator refuses.
  EXPECT_EQ(run.run.err, "Detected Sega CD voices: " + root + "/Data/Voice\n" + kAudioLines +
                             "Mission 2 of series 0 refused: the wing leaders of mission ship 0 "
                             "lead round in a circle.\n");
}

TEST(EditionRuns, FmTownsDataWithoutAUsableExecutableRunsWithoutItsAudio) {
  Sandbox run(zv_fixtures::Edition::kTowns);
  ProgramRun result = run.Start(zv_fixtures::ProgramPath(), {"Pelmak", "w9"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "FM Towns audio unavailable: FM Towns audio needs ZV.EXP beside GAMEDAT\n");
  Bytes damaged = zv_fixtures::BuildTownsExecutable({});
  damaged.resize(damaged.size() - 1);
  run.dir.WriteFile("zv/ZV.EXP", AsString(damaged));
  result = run.Start(zv_fixtures::ProgramPath(), {"Pelmak", "w9"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "FM Towns audio unavailable: Unsupported FM Towns ZV.EXP revision\n");
  // Japanese, which the user asks for, cannot do without it.
  result = run.Start(zv_fixtures::ProgramPath(), {"--language=ja"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Cannot load game language: Unsupported FM Towns ZV.EXP (expected F1.0)\n");
}

// The frame of a saved BMP as 320 x 200 samples, one at the centre of each frame pixel.
struct Frame {
  std::vector<uint32_t> pixels;
  // Loads a frame once it is written whole (the size its header gives).
  bool Load(const std::string& path) {
    const std::string bytes = zv_fixtures::ReadWholeFile(path);
    if (bytes.size() < 6 || (uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8 | uint8_t(bytes[4]) << 16 |
                             uint32_t(uint8_t(bytes[5])) << 24) != bytes.size()) {
      return false;
    }
    SDL_Surface* saved = SDL_LoadBMP(path.c_str());
    if (saved == nullptr) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(saved);
    if (rgb == nullptr) return false;
    pixels.assign(320 * 200, 0);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int wx = (2 * x + 1) * rgb->w / 640;
        const int wy = (2 * y + 1) * rgb->h / 400;
        const auto* p = static_cast<const uint8_t*>(rgb->pixels) + wy * rgb->pitch + 3 * wx;
        pixels[static_cast<size_t>(y) * 320 + x] = uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
      }
    }
    SDL_FreeSurface(rgb);
    return true;
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 320 + x]; }
  // True when the Shift-JIS text is drawn from (x, y) in the font's glyphs: every set bit in one
  // colour, every clear bit of the 8 rows in another.
  bool ShowsText(const std::string& text, int x, int y) const {
    uint32_t ink = 0;
    uint32_t paper = 0;
    bool inkSeen = false;
    bool paperSeen = false;
    for (const char* p = text.c_str(); *p != '\0';) {
      const TownsCharacter c = TownsGlyph(p);
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < c.width; ++column) {
          const bool set = (abTownsFont[c.glyph][row] & (0x80 >> column)) != 0;
          const uint32_t colour = At(x + column, y + row);
          uint32_t& expected = set ? ink : paper;
          bool& seen = set ? inkSeen : paperSeen;
          if (seen && expected != colour) return false;
          expected = colour;
          seen = true;
        }
      }
      x += c.width;
      p += c.bytes;
    }
    return inkSeen && paperSeen && ink != paper;
  }
  bool WritePng(const std::string& path) const {
    std::vector<uint8_t> rgb;
    for (uint32_t pixel : pixels)
      rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    return SdlWritePng(path.c_str(), rgb.data(), 320, 200, 0) == 1;
  }
};

// The player's path with FM Towns data: Japanese chosen, the title's menu, a new campaign whose
// autosave finds another game's in slot 8 and asks before replacing it, the question drawn in
// the Japanese font.
TEST(EditionRuns, AnFmTownsInstallationShowsItsJapaneseText) {
  Sandbox run(zv_fixtures::Edition::kTowns);
  run.dir.WriteFile("zv/ZV.EXP", AsString(zv_fixtures::BuildTownsExecutable({})));
  Bytes save = zv_fixtures::EmptySaveFile();
  const Bytes used = zv_fixtures::SaveSlotInUse("autosave", 1, 0, 0, "EARLIER");
  std::copy(used.begin(), used.end(), save.begin() + 7 * 828);
  run.dir.WriteFile("zv/GAMEDAT/SAVEGAME.WLD", AsString(save));
  const std::string program =
      zv_fixtures::ProgramWithFiles(run.bin, "bin", {{"translations/ja.dat", Catalog()}});

  // The question's 84 pixels (eight double-byte characters, five single ones) are centred in its
  // panel from x 117 to 203, the text row 6 below the panel's top (40): x = 117 + 3 / 2.
  const std::string question = kMessages[0].text;
  const std::filesystem::path gamedat = run.root + "/GAMEDAT";
  Frame shown;
  const auto questionShown = [&] {
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : std::filesystem::directory_iterator(gamedat)) {
      if (entry.path().extension() == ".bmp") frames.push_back(entry.path());
    }
    std::sort(frames.begin(), frames.end());
    // The question waits for a key, so its frame is the newest; older ones are looked at and
    // removed.
    for (size_t f = 0; f < frames.size(); ++f) {
      Frame frame;
      const bool whole = frame.Load(frames[f].string());
      if (whole && frame.ShowsText(question, 118, 46)) {
        shown = frame;
        return true;
      }
      if (whole && f + 1 < frames.size()) std::filesystem::remove(frames[f]);
    }
    return false;
  };
  // The autosave asks once the new campaign's opening run and its name entry are over.
  std::vector<zv_fixtures::KeyStep> steps = NewCampaignSteps();
  const std::vector<zv_fixtures::KeyStep> opening = zv_fixtures::NameEntryAndFirstRoomsSteps(false);
  steps.insert(steps.end(), opening.begin(), opening.end());
  const zv_fixtures::ScriptedRun result =
      zv_fixtures::RunProgramWithKeys(run.root, {"--autosave", "--language=ja"},
                                      run.Environment(), steps, questionShown,
                                      std::chrono::seconds(300), program);
  ASSERT_EQ(result.steps, steps.size())
      << "the run did not get past " << steps[result.steps].what << ": " << result.run.err;
  EXPECT_TRUE(result.run.reached) << "no frame showed the question in Japanese: "
                                  << result.run.err;
  EXPECT_EQ(result.run.status, 0);
  // The installation has no simulator missions, so the opening run flies none.
  EXPECT_EQ(result.run.err,
            "FM Towns CD music unavailable: supply TOWNS.CUE and its referenced image.\n"
            "Mission 2 of series 0 refused: the mission data file is too short for series 0, "
            "mission 2.\n");
  if (result.run.reached) {
    const std::string png = zv_fixtures::ArtefactFolder() + "/towns_japanese_text.png";
    std::filesystem::remove(png);  // the writer makes a new file only
    EXPECT_TRUE(shown.WritePng(png));
    std::printf("FM Towns frame: %s\n", std::filesystem::absolute(png).c_str());
  }
}

}  // namespace
