// The seeds of the fuzz targets of the installation's own files, the audio files, the other
// editions' executables, the user's folders, the launcher's readers and the command line,
// written with the fixtures' writers (whole installations are packed as archives).
#include "fuzz/user_data_seeds.h"

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/cockpit_packets.h"
#include "fixtures/editions_data.h"
#include "fixtures/hud_fonts.h"
#include "fixtures/installation.h"
#include "fixtures/launcher_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_data.h"
#include "fixtures/ship_packets.h"
#include "fixtures/stream_data.h"
#include "fixtures/temp_dir.h"
#include "fuzz/fuzz_archive.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"

namespace zv_fixtures {

namespace {

// Makes the seed's folders as needed, so callers only name root, target and seed. An existing seed
// is replaced whole, because trunc drops its old bytes and a shorter new seed leaves no tail of
// the old one.
void SaveSeed(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The folder's files whose names (below it) pass keep, as an archive.
template <typename Keep>
std::vector<uint8_t> PackFolder(const std::string& folder, Keep keep) {
  // Keep gets each entry by non-const reference and runs before the entry is moved into the
  // archive, so it can rename or shrink the entry as well as refuse it.
  std::vector<FuzzArchiveEntry> kept;
  for (FuzzArchiveEntry& entry : FolderArchiveEntries(folder)) {
    if (keep(entry)) kept.push_back(std::move(entry));
  }
  return PackFuzzArchive(kept);
}

// In bytes. Files up to this size go into a seed unchanged.
constexpr size_t kLargestSeedFile = 16384;

// A large packet file of the installation as a small one of as many sections of the same
// types (the first section's type tells the edition), each a few bytes, so that the seed stays
// small and every section still reads.
void ShrinkPacketFile(FuzzArchiveEntry* entry) {
  // A reference into the entry, so the resize below changes the entry itself.
  std::vector<uint8_t>& bytes = entry->bytes;
  // Folders and sparse files pass through untouched. The size test also guards the header reads
  // below, as a file that gets past it has more than 16384 bytes.
  if (entry->kind != kFuzzArchiveFile || bytes.size() <= kLargestSeedFile) return;
  // Not a packet file (its first word gives its size): only its start is kept.
  const uint32_t total = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  // The stored total is little-endian and has to equal the file's size exactly. Any other large
  // file is cut to its first 4096 bytes.
  if (total != bytes.size()) {
    bytes.resize(kLargestSeedFile / 4);
    return;
  }
  // Only three bytes make the offset. The fourth, bytes[7], is the first section's type and must
  // stay out of the number.
  const uint32_t first = (bytes[4] | bytes[5] << 8 | bytes[6] << 16);
  // The table of 4-byte offsets starts at byte 4 and ends where the first section begins, so that
  // offset gives the count: 8 means one section, 24 means 24 / 4 - 1 = 5. An offset below 8, off a
  // multiple of 4 or past the end gives 0, and the bound on it keeps the type reads below inside
  // the file.
  const uint32_t sections = first >= 8 && first % 4 == 0 && first <= bytes.size() ? first / 4 - 1 : 0;
  std::vector<PacketSection> small;
  for (uint32_t i = 0; i < sections; ++i) {
    // Four bytes holding the section's index, so neighbouring sections stay distinguishable after
    // shrinking.
    const Bytes content(4, static_cast<uint8_t>(i));
    const uint8_t type = bytes[4 + 4 * i + 3];
    // Type 1 content is packed again, so that it still matches its type. Other types are stored
    // with their type byte carried over.
    small.push_back(type == 1 ? LzwSection(content) : StoredSection(content, type));
  }
  // With no section counted the entry keeps its full bytes, rather than becoming a packet file
  // without sections.
  if (!small.empty()) entry->bytes = BuildPacketFile(small);
}

// Writes whole installations into a temporary folder with the fixtures' writers, then packs each
// one with its large files shrunk.
void SaveInstallationSeeds(const std::filesystem::path& root) {
  TempDir dir;
  struct Seed {
    const char* name;
    Edition edition;
    std::vector<int> expansions;
  };
  const Seed seeds[] = {{"dos_with_expansions", Edition::kDos, {1, 2}},
                        {"re_release", Edition::kReRelease, {}},
                        {"towns", Edition::kTowns, {}}};
  // Drops nothing: it returns true for every entry and is used for its shrinking alone.
  const auto shrunk = [](FuzzArchiveEntry& entry) {
    ShrinkPacketFile(&entry);
    return true;
  };
  for (const Seed& seed : seeds) {
    const std::string folder = WriteInstallation(dir, seed.name, seed.edition, seed.expansions);
    SaveSeed(root / "installation_fuzz" / seed.name, PackFolder(folder, shrunk));
  }
  // A flight's data folder, whose table names the pilots' speech file, as an installation's
  // GAMEDAT.
  const std::string gamedat = WriteFlightInstallation(dir, "flight", PatrolSeries(), {1});
  SaveSeed(root / "installation_fuzz" / "flight_with_speech", PackFolder(gamedat, [&](FuzzArchiveEntry& entry) {
             // Names are relative to the packed folder, here the data folder itself, so the prefix
             // puts the files where an installation has them.
             entry.name = "GAMEDAT/" + entry.name;
             return shrunk(entry);
           }));
}

// Arguments, each ended by a NUL, an empty one, then the configuration file.
std::vector<uint8_t> CommandLine(const std::vector<std::string>& arguments, const std::string& config) {
  // For the arguments "-c" and "a" and the configuration "m2" the bytes are "-c", NUL, "a", NUL,
  // NUL, "m2". An empty string among the arguments would itself be the end mark, and what follows
  // it would count as configuration.
  std::string bytes;
  for (const std::string& argument : arguments) bytes += argument + '\0';
  bytes += '\0';
  bytes += config;
  return AsBytes(bytes);
}

void SaveCommandLineSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "command_line_fuzz";
  SaveSeed(folder / "settings_and_switches",
           CommandLine({"--fullscreen", "--music=mt32", "--mt32-roms=roms", "--joystick-dead-zone=33",
                        "--flight-fps=20.5", "-c", "$#YORN.EXE", "--autosave", "--ega", "--hires-hud"},
                       "f k\n$#YORN.EXE s3 m2\r\n\tb"));
  std::string many;
  // Every third word ends its line, from word0 to word39. As word39 is the last, the 130 letters x
  // added below form a line of their own.
  for (int i = 0; i < 40; ++i) many += "word" + std::to_string(i) + (i % 3 == 0 ? "\n" : " ");
  SaveSeed(folder / "names_and_a_full_word_list",
           CommandLine({"--language=ja", "--joystick-mode=steam-deck", "--joystick-axes=rudder-roll",
                        "--sound=adlib", "--mt32-model=cm32l_1_02", "--voices=/v/catalog.dat",
                        "--campaign=dw15", "--transfer-pilot", "cockpit", "--gui"},
                       many + std::string(130, 'x')));
  // One above the 33 that the first seed passes, and with an empty configuration.
  SaveSeed(folder / "refused_dead_zone", CommandLine({"--windowed", "--joystick-dead-zone=34"}, ""));
  SaveSeed(folder / "rom_check", CommandLine({"--credits", "--mt32-roms=/roms", "--mt32-check"}, "e"));
}

void SaveRegistrySeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "registry_fuzz";
  SaveSeed(folder / "as_written", AsBytes("MusicVolume=12\nSFXVolume=7\nCheater=1\n"));
  // 4294967295 is the largest unsigned 32-bit value. SFXVolume's digit runs straight into the next
  // key, with no line end between them.
  SaveSeed(folder / "blanks_and_a_note",
           AsBytes("MusicVolume=4294967295 \r\n\t SFXVolume=0Cheater=0 and a note\n"));
  SaveSeed(folder / "two_lines", AsBytes("MusicVolume=3\nSFXVolume=4\n"));
}

void SaveShapeSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "rle_shape_fuzz";
  // A picture of 9 by 6 pixels that starts as all 255. The loop leaves every fourth pixel so and
  // also sets the multiples of 7 to 255. The rest get 20 + i, at most 73, so they never equal 255.
  // The first row is thus broken into runs of two, three and one pixels.
  std::vector<uint8_t> picture(9 * 6, 255);
  for (size_t i = 0; i < picture.size(); ++i) {
    if (i % 4 != 3) picture[i] = static_cast<uint8_t>(i % 7 == 0 ? 255 : 20 + i);
  }
  // The same picture makes both frames, which differ in their last three arguments.
  SaveSeed(folder / "mixed_runs",
           BuildShapePacket({FrameFromPicture(picture, 9, 6, 4, 3, true),
                             FrameFromPicture(picture, 9, 6, 0, 5, false)}));
  SaveSeed(folder / "marked_ship_frames", MarkedShapePacket(5, 13, 7, 40));
  SaveSeed(folder / "constellation", ConstellationShapePacket());
  SaveSeed(folder / "pilot_hand", BuildPilotHandShape());
  SaveSeed(folder / "title_menu", TitleMenuShape());
  SaveSeed(folder / "no_frames", BuildShapePacket({}));
}

void SaveFontSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "font_fuzz";
  SaveSeed(folder / "typeface_with_shadow", BuildFontPacket(TypefaceFont(1, 1, 2, 9)));
  SaveSeed(folder / "compact_typeface", BuildFontPacket(CompactTypefaceFont(1, 255)));
  SaveSeed(folder / "cockpit_font", KnownCockpitFont());
}

// A mode byte (1 the file is missing, 2 this game owns slot 8), then a saved-game file of eight
// empty slots, slot 8 holding a game when asked.
std::vector<uint8_t> AutosaveSeed(uint8_t mode, bool slot8InUse, size_t length) {
  // The mode byte shifts the file by one, so slot n starts at 1 + n * kSaveGameSlotSize.
  std::vector<uint8_t> bytes(1 + kSaveGameFileSize, 0);
  bytes[0] = mode;
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    // All slots are built as empty ones first, since zero bytes alone are not taken for an empty
    // slot here. The autosave then overwrites its slot.
    BuildEmptySaveGameSlot(slot, bytes.data() + 1 + slot * kSaveGameSlotSize);
  }
  if (slot8InUse) {
    // The campaign is reset before the record is built, so the saved game is that of a fresh
    // campaign and not of whatever ran earlier.
    InitCampaignState();
    static SaveGameRecord record;
    BuildSaveGameRecord(&record, "autosave");
    PackSaveGameSlot(&record, bytes.data() + 1 + kAutosaveSlot * kSaveGameSlotSize);
  }
  // The length counts the file without its mode byte: 6000 leaves 6001 bytes. A length above
  // kSaveGameFileSize would pad with zeros.
  bytes.resize(1 + length);
  return bytes;
}

void SaveAutosaveSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "autosave_fuzz";
  SaveSeed(folder / "empty_slots", AutosaveSeed(0, false, kSaveGameFileSize));
  // Mode 4 is neither 1 nor 2: the file exists, and the game in slot 8 is not this one's.
  SaveSeed(folder / "another_games_autosave", AutosaveSeed(4, true, kSaveGameFileSize));
  SaveSeed(folder / "own_autosave", AutosaveSeed(2, true, kSaveGameFileSize));
  SaveSeed(folder / "short_file", AutosaveSeed(0, false, 6000));
  // The mode byte alone, with no file bytes after it.
  SaveSeed(folder / "missing_file", {1});
}

// A sparse entry carries only the identifying text and the file's full length, so even a ROM of
// 1048576 bytes adds just a few bytes to the seed.
FuzzArchiveEntry Rom(const std::string& name, const std::string& id, uint32_t length) {
  FuzzArchiveEntry entry;
  entry.name = name;
  entry.kind = kFuzzArchiveSparseFile;
  entry.bytes = AsBytes(id);
  entry.length = length;
  return entry;
}

// A length byte and the machine, then the ROM folder.
std::vector<uint8_t> RomFolder(const std::string& machine, const std::vector<FuzzArchiveEntry>& files) {
  // The length is one byte, so a machine name may have at most 255 characters. "mt32_1_07" gives
  // 9, its nine characters and then the archive; an empty name gives a 0 followed at once by the
  // archive.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(machine.size())};
  bytes.insert(bytes.end(), machine.begin(), machine.end());
  const std::vector<uint8_t> archive = PackFuzzArchive(files);
  bytes.insert(bytes.end(), archive.begin(), archive.end());
  return bytes;
}

void SaveMt32Seeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "mt32_roms_fuzz";
  // A folder entry, listed before the file that lies inside it.
  FuzzArchiveEntry sub;
  sub.name = "old";
  sub.kind = kFuzzArchiveFolder;
  SaveSeed(folder / "whole_roms_any_machine",
           RomFolder("", {Rom("MT32_CONTROL.ROM", "ctrl_mt32_1_07", 65536),
                          Rom("MT32_PCM.ROM", "pcm_mt32", 524288), Rom("readme.txt", "ctrl_", 100)}));
  // Each pair of halves adds up to a whole ROM of the first seed: 2 * 32768 = 65536 for control
  // and 2 * 262144 = 524288 for PCM. A hidden file and one in a subfolder carry the ids of another
  // machine.
  SaveSeed(folder / "halves_of_a_named_machine",
           RomFolder("mt32_1_07", {Rom("a.rom", "ctrl_mt32_1_07_a", 32768), Rom("b.rom", "ctrl_mt32_1_07_b", 32768),
                                   Rom("l.rom", "pcm_mt32_l", 262144), Rom("h.rom", "pcm_mt32_h", 262144),
                                   Rom(".hidden", "pcm_cm32l", 32768), sub, Rom("old/c.rom", "ctrl_cm32l_1_02", 32768)}));
  // The machine asked for is cm32l_1_02, but the control ROM identifies itself as one of
  // mt32_1_07.
  SaveSeed(folder / "another_machines_roms",
           RomFolder("cm32l_1_02", {Rom("c.rom", "ctrl_mt32_1_07", 32768), Rom("p.rom", "pcm_cm32l", 1048576)}));
}

void SaveWaveSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "wave_effects_fuzz";
  SaveSeed(folder / "mono_8_bit", BuildWav(WavSamples::kUnsigned8, 1, 11025, 300));
  SaveSeed(folder / "stereo_16_bit", BuildWav(WavSamples::kSigned16, 2, 22050, 200));
  // The LIST chunk holds three bytes. RIFF follows a chunk of odd length with a pad byte, which a
  // reader has to step over to find the next chunk.
  SaveSeed(folder / "after_a_list", BuildWaveFile(1, 16, 22050, ToneAudio(500, 100, 1, 16), {{"LIST", AsBytes("odd")}}));
}

void SaveVoiceClipSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "voice_clip_fuzz";
  SaveSeed(folder / "mono_16_bit", BuildWav(WavSamples::kSigned16, 1, 22050, 2000));
  SaveSeed(folder / "stereo_8_bit_11025", BuildWav(WavSamples::kUnsigned8, 2, 11025, 900));
  // A mono recording that opens with the recorder's header: 7, 85, 7, 85, ... and -1 eighth.
  Bytes headed = {135, 213, 135, 213, 128, 128, 128, 127};
  // 8-bit WAV samples are unsigned around 128, so this is a square wave between 188 and 68. Its
  // period of 40 samples at 8000 Hz makes a tone of 200 Hz.
  for (int i = 0; i < 400; ++i) headed.push_back(static_cast<uint8_t>(128 + (i % 40 < 20 ? 60 : -60)));
  SaveSeed(folder / "recorder_header", BuildWavFile(1, 8000, 8, headed));
  SaveSeed(folder / "float_samples", BuildWav(WavSamples::kFloat32, 1, 22050, 100));
}

// Unlike Rom, sets neither kind nor length: the bytes are the file's whole content.
FuzzArchiveEntry File(const std::string& name, const Bytes& bytes) {
  FuzzArchiveEntry entry;
  entry.name = name;
  entry.bytes = bytes;
  return entry;
}

// An FM Towns installation: MODULE.000 whose first section is of type 2, COMMUNIC.JAT, the
// executable naming effects 1-3 and some radio samples, those samples, and a CUE sheet whose
// BIN image holds tracks 2, 3 and 19 (the image mostly empty).
std::vector<FuzzArchiveEntry> TownsInstallation(uint8_t moduleType, size_t executableSize) {
  // The two parameters are what the seeds vary: the type of MODULE.000's first section and the
  // exact size of the executable.
  TownsExecutableSpec spec;
  // The names are spelled unlike the files stored below: letter case differs, effect 2 has no
  // folder, effect 3 steps back out of its folder, and one radio name uses a backslash and lacks
  // the "ja" folder its file lies in.
  spec.effects = {{1, "se/se01.fmp"}, {2, "SE02.FMP"}, {3, "se/../se01.fmp"}, {23, "se/static.fmp"}};
  spec.radio = {{0, 0, 0, 0, "s1/ja_00_00.fmp"}, {0, 3, 7, 3, "s1/ja_03_07_2.fmp"},
                {0, 11, 0, 0, "s2\\ja_11_00.fmp"}};
  Bytes executable = BuildTownsExecutable(spec);
  // Pads with zeros or cuts, so that the executable has exactly the size asked for.
  executable.resize(executableSize, 0);
  Bytes samples;
  // A sawtooth of six periods of 50 samples, rising from -25600 to 24576, which stays within 16
  // bits.
  for (int i = 0; i < 300; ++i) samples.push_back(TownsSampleByte((i % 50 - 25) * 1024));
  const Bytes looping = BuildTownsSample(samples, 2156, 10, 200);
  const Bytes once = BuildTownsSample(samples, 1078, 0, 0);
  // The second word is the first section's offset, 8, with the type in its top byte. The file ends
  // at 8, so the section has no content.
  Bytes module = {0, 0, 0, 0, 8, 0, 0, moduleType};
  FuzzArchiveEntry image;
  image.name = "cd/music.bin";
  image.kind = kFuzzArchiveSparseFile;
  for (int i = 0; i < 4096; ++i) image.bytes.push_back(static_cast<uint8_t>(i * 7));
  // Long enough for every track of the sheet. At 75 frames a second and 2352 bytes a frame, track
  // 2 starts at 10 * 2352 = 23520, track 3 at 75 * 2352 = 176400 and track 19 at 150 * 2352 =
  // 352800.
  image.length = 600000;
  return {File("GAMEDAT/MODULE.000", module),
          File("GAMEDAT/COMMUNIC.JAT", AsBytes("\x83\x65\x83\x4C")),
          PatchedFileEntry("ZV.EXP", executable),
          File("GAMEDAT/se/se01.fmp", looping),
          File("GAMEDAT/SE/SE02.fmp", once),
          File("GAMEDAT/se/static.fmp", looping),
          File("GAMEDAT/s1/ja_00_00.fmp", once),
          File("GAMEDAT/S1/JA_03_07_2.FMP", once),
          File("GAMEDAT/s2/ja/ja_11_00.fmp", looping),
          File("TOWNS.CUE", AsBytes("FILE \"cd/music.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n"
                                    "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:00:10\r\n"
                                    "  TRACK 03 AUDIO\r\n    INDEX 01 00:01:00\r\n"
                                    "  TRACK 19 AUDIO\r\n    INDEX 01 00:02:00\r\n")),
          image};
}

void SaveTownsSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "towns_edition_fuzz";
  SaveSeed(folder / "japanese_and_audio", PackFuzzArchive(TownsInstallation(2, 743037)));
  // One byte shorter than in the first seed, with all else equal, so the size alone tells the two
  // executables apart.
  SaveSeed(folder / "another_executable", PackFuzzArchive(TownsInstallation(2, 743036)));
  // The executable of the first seed beside data whose first section is of type 1.
  SaveSeed(folder / "dos_data", PackFuzzArchive(TownsInstallation(1, 743037)));
}

// A mode byte (the length: 0 the German build's, 1 one byte short, 2 one long; 4 another head),
// then the part of the executable from byte 81,000 that holds the texts.
std::vector<uint8_t> GermanSeed(uint8_t mode, const std::vector<std::pair<uint32_t, std::string>>& texts) {
  Bytes executable = GermanExecutable();
  // Offsets count from the start of the executable, not of the seed. A text must lie between 81000
  // and 92000 to be in the seed: one at 86507 lands at seed byte 1 + 5507 = 5508.
  for (const auto& [offset, text] : texts) PutText(&executable, offset, text);
  std::vector<uint8_t> seed = {mode};
  // Always the same 11000 bytes. The mode only describes the length, so the seed itself is never
  // cut or extended.
  seed.insert(seed.end(), executable.begin() + 81000, executable.begin() + 92000);
  return seed;
}

void SaveGermanSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "german_text_fuzz";
  // The first literal is split after \xE1 because the following e is a hex digit and would be read
  // as part of the escape. Several texts hold printf conversions, one of them with its width and
  // precision taken from arguments.
  const std::vector<std::pair<uint32_t, std::string>> german = {
      {86507, "Gr\x81\xE1""e"}, {91671, "F\x81r"}, {81322, std::string(49, 'x')}, {83649, "Z\x84hler %d"},
      {81003, "%d ABSCH\x9A""SSE"}, {81203, "SCHILDE \x8E\x99"}, {81403, "%d HAT %s"},
      {81603, "TREIBSTOFF %5.2f%%"}, {81803, "%*.*ls"}};
  SaveSeed(folder / "german_texts", GermanSeed(0, german));
  SaveSeed(folder / "one_byte_short", GermanSeed(1, german));
  SaveSeed(folder / "another_build", GermanSeed(4, german));
  SaveSeed(folder / "french_letters", GermanSeed(0, {{86507, "\x82\x85\x87\x88\x81\x81\x81"}}));
}

void SaveUserDirsSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "user_dirs_fuzz";
  SaveSeed(folder / "as_written",
           AsBytes("# This file is written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                   "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"));
  // Three values for one key: a relative path, an absolute one and the bare home folder, whose
  // line has no line end.
  SaveSeed(folder / "relative_then_absolute",
           AsBytes("XDG_PICTURES_DIR=\"Pictures\"\nXDG_PICTURES_DIR=\"/nowhere/Pictures\"\n"
                   "XDG_PICTURES_DIR=\"$HOME\""));
  // A line of 1100 characters comes first, then a value that lacks both its closing quote and its
  // line end.
  SaveSeed(folder / "long_line", AsBytes(std::string(1100, 'x') + "\nXDG_PICTURES_DIR=\"$HOME/Pictures"));
}

void SaveValidationSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "install_validation_fuzz";
  TempDir dir;
  // Keeps every file at full size, with none of the shrinking the installation seeds get.
  const auto all = [](FuzzArchiveEntry&) { return true; };
  struct Seed {
    const char* name;
    Edition edition;
    std::vector<int> expansions;
  };
  const Seed seeds[] = {{"dos_with_expansions", Edition::kDos, {1, 2, 15}},
                        {"re_release", Edition::kReRelease, {2}},
                        {"towns", Edition::kTowns, {}},
                        {"remake", Edition::kRemake, {}}};
  for (const Seed& seed : seeds) {
    const std::string path = WriteValidationInstallation(dir, seed.name, seed.edition);
    // The expansions go into the installation just written under the same name, so this has to
    // come before packing.
    for (int expansion : seed.expansions) AddValidationExpansion(dir, seed.name, expansion);
    SaveSeed(folder / seed.name, PackFolder(path, all));
  }
  // Installations a search finds below the folder: a game folder two levels down, and a
  // library folder's game folders.
  WriteValidationInstallation(dir, "search/Games/ZV1", Edition::kDos);
  WriteValidationInstallation(dir, "search/Zerovane (1990)", Edition::kReRelease);
  WriteValidationInstallation(dir, "search/Zerovane Deluxe", Edition::kDos);
  // One archive of the whole search folder, so the entries' names begin with the game folders' own
  // paths.
  SaveSeed(folder / "game_and_library_folders", PackFolder(dir.Join("search"), all));
}

// The answers of a joystick node to the reader's queries, each a status byte (0 answered) and
// the bytes the kernel copies out.
struct NodeAnswers {
  // A flat run without query codes or lengths: an answer is known only by its place. Answers must
  // be added in the order the reader asks, each exactly as long as the query copies out, or all
  // later ones shift.
  std::vector<uint8_t> bytes;
  void Add(const std::vector<uint8_t>& answer) {
    bytes.push_back(0);
    bytes.insert(bytes.end(), answer.begin(), answer.end());
  }
  // A failed query copies nothing out, so the status byte stands alone.
  void Fail() { bytes.push_back(1); }
};

// Sets bits as the kernel's event bitmaps number them, lowest bit first: 289 goes to byte 36 with
// mask 2. Each number must be below size * 8, so 96 bytes reach up to 767 and 8 bytes up to 63.
std::vector<uint8_t> Bits(size_t size, const std::vector<int>& set) {
  std::vector<uint8_t> bits(size, 0);
  for (int bit : set) bits[static_cast<size_t>(bit) / 8] |= static_cast<uint8_t>(1 << (bit % 8));
  return bits;
}

std::vector<uint8_t> AbsoluteInfo(int32_t minimum, int32_t maximum, int32_t fuzz, int32_t flat) {
  std::vector<uint8_t> info;
  // The six fields of Linux's input_absinfo in order, with value and resolution left 0: 24 bytes,
  // low byte first. The cast to unsigned makes -1 four bytes of 255.
  for (int32_t value : {0, minimum, maximum, fuzz, flat, 0}) {
    for (int i = 0; i < 4; ++i) info.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
  }
  return info;
}

std::vector<uint8_t> JoystickSeed(bool oldInterface, uint8_t sdlAxes, const NodeAnswers& answers) {
  // Two bytes of setup, the interface and SDL's axis count, come before the answers.
  std::vector<uint8_t> seed = {static_cast<uint8_t>(oldInterface ? 1 : 0), sdlAxes};
  seed.insert(seed.end(), answers.bytes.begin(), answers.bytes.end());
  return seed;
}

void SaveJoystickSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "joystick_axes_fuzz";
  // A flight stick on the event interface: X, Y, throttle, rudder, a hat of -1..1 and a hat
  // pair that reads 0..255 with a flat, the trigger button.
  NodeAnswers stick;
  stick.Add(Bits(96, {288, 289, 290}));
  const std::vector<int> axes = {0, 1, 6, 7, 16, 17, 18, 19};
  stick.Add(Bits(8, axes));
  // One range answer for each bit set in the axis bitmap, in ascending order of code. The list
  // serves both, so bitmap and answers cannot disagree.
  for (int code : axes) {
    stick.Add(code == 16 || code == 17 ? AbsoluteInfo(-1, 1, 0, 0)
              : code >= 18           ? AbsoluteInfo(0, 255, 0, 15)
                                     : AbsoluteInfo(0, 1023, 4, 16));
  }
  // Eight axes less the -1..1 pair, 16 and 17, leave the 6 given here.
  SaveSeed(folder / "event_flight_stick", JoystickSeed(false, 6, stick));
  NodeAnswers pad;
  pad.Add(Bits(96, {304, 305}));
  // The axis query fails after the buttons were answered, so no ranges follow.
  pad.Fail();
  SaveSeed(folder / "event_without_axes", JoystickSeed(false, 2, pad));
  // The older interface: three axes (X, Y, hat X), and two buttons, the first the trigger.
  NodeAnswers old;
  old.Add({3});
  // Entry i is the code of axis i. Axis 0 is code 0 by the zero fill, axis 1 is code 1 and axis 2
  // is code 16. The whole map of 64 is given although just three axes are counted.
  std::vector<uint8_t> axisMap(64, 0);
  axisMap[1] = 1;
  axisMap[2] = 16;
  old.Add(axisMap);
  old.Add({2});
  // Room for 512 codes of two bytes each, low byte first: 288 is stored as 32, 1 and 289 as 33, 1.
  std::vector<uint8_t> buttonMap(1024, 0);
  buttonMap[0] = 288 & 0xFF;
  buttonMap[1] = 288 >> 8;
  buttonMap[2] = 289 & 0xFF;
  buttonMap[3] = 289 >> 8;
  old.Add(buttonMap);
  SaveSeed(folder / "joystick_interface", JoystickSeed(true, 2, old));
}

}  // namespace

// Each call writes below its own folder of root, named after its fuzz target, so seeds of the same
// name, such as "as_written", do not overwrite each other.
void SaveUserDataSeeds(const std::filesystem::path& root) {
  SaveInstallationSeeds(root);
  SaveCommandLineSeeds(root);
  SaveRegistrySeeds(root);
  SaveShapeSeeds(root);
  SaveFontSeeds(root);
  SaveAutosaveSeeds(root);
  SaveMt32Seeds(root);
  SaveWaveSeeds(root);
  SaveVoiceClipSeeds(root);
  SaveTownsSeeds(root);
  SaveGermanSeeds(root);
  SaveUserDirsSeeds(root);
  SaveValidationSeeds(root);
  SaveJoystickSeeds(root);
}

}  // namespace zv_fixtures
