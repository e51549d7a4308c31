// Writes the fuzz targets' seed corpus with the fixtures' packet builder:
// make_fuzz_corpus <folder> fills <folder>/lzw_fuzz, <folder>/packet_section_fuzz,
// <folder>/mission_data_fuzz, <folder>/exhaust_table_fuzz, <folder>/music_fuzz,
// <folder>/translation_catalog_fuzz, <folder>/voice_catalog_fuzz, <folder>/towns_cue_fuzz,
// <folder>/stream_file_fuzz, <folder>/wav_fuzz and the remake's <folder>/nrv_*_fuzz.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/mission_builder.h"
#include "fixtures/music_data.h"
#include "fixtures/nrv_campaign_data.h"
#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/nrv_scene_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/stream_data.h"
#include "fuzz/user_data_seeds.h"
#include "remake/rooms/nrv_scene.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::Bytes;

void Save(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An LZW seed: the expected size in two bytes, then the code stream.
Bytes LzwSeed(const Bytes& content, size_t resetEvery) {
  Bytes seed = {static_cast<uint8_t>(content.size()), static_cast<uint8_t>(content.size() >> 8)};
  zv_fixtures::LzwOptions options;
  options.resetEvery = resetEvery;
  const Bytes stream = zv_fixtures::EncodeTarvexLzw(content, options);
  seed.insert(seed.end(), stream.begin(), stream.end());
  return seed;
}

// An exhaust seed: the view frame, then an int16 byte offset per view frame (-1 none) to its
// list of records (six int16: kind, scale, depth, angle, x, y) ended by -1.
Bytes ExhaustSeed(uint8_t frame, const std::vector<std::vector<int16_t>>& lists, int frames) {
  Bytes seed = {frame};
  std::vector<int16_t> words;
  std::vector<int16_t> body;
  for (int f = 0; f < frames; ++f) {
    const auto& list = lists[static_cast<size_t>(f) % lists.size()];
    words.push_back(list.empty() ? int16_t{-1}
                                 : static_cast<int16_t>(2 * frames + 2 * body.size()));
    if (list.empty()) continue;
    body.insert(body.end(), list.begin(), list.end());
    body.push_back(-1);
  }
  words.insert(words.end(), body.begin(), body.end());
  for (int16_t word : words) {
    seed.push_back(static_cast<uint8_t>(word & 0xFF));
    seed.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
  }
  return seed;
}


// The seeds of the remake's readers, small forms of each file the installation fixture writes.
void SaveRemakeSeeds(const std::filesystem::path& root, const Bytes& runs) {
  using namespace zv_fixtures;
  const Bytes clut = BuildClut({{1, 2, 3}, {200, 100, 50}, {9, 9, 9}});
  const Bytes fork = BuildResourceFork({{"MoeT", 0, AsBytes("Nyrovane")}, {"clut", 251, clut},
                                        {"snd ", 1, BuildSnd(Bytes(64, 0x80), 0x56220000)}});
  Save(root / "nrv_mac_fork_fuzz/raw_fork", fork);
  Save(root / "nrv_mac_fork_fuzz/macbinary_3", BuildMacBinary("Nyrovane", AsBytes("data fork"), fork, 3, 3));
  Save(root / "nrv_mac_fork_fuzz/macbinary_1", BuildMacBinary("Nyrovane", {}, fork, 1));
  Save(root / "nrv_mac_fork_fuzz/apple_double", BuildAppleDouble(BuildResourceFork({{"moov", 128, AsBytes("atoms")}}, true)));

  Bytes splash(320 * 240);
  for (size_t i = 0; i < splash.size(); ++i) splash[i] = static_cast<uint8_t>(i / 320 / 16 + (i % 320 > 300 ? i % 7 : 0));
  Bytes rgb(768);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i);
  Save(root / "nrv_mac_pictures_fuzz/splash", BuildSplashPict(splash, rgb));
  Bytes volume(66 * 118, 0);
  for (size_t i = 0; i < volume.size(); i += 3) volume[i] = 1;
  Save(root / "nrv_mac_pictures_fuzz/volume", BuildSoundControlPict(volume));
  Save(root / "nrv_mac_pictures_fuzz/clut_named", BuildClut({{1, 2, 3}, {4, 5, 6}}, {7, 255}));
  Save(root / "nrv_mac_pictures_fuzz/snd", BuildSnd(Bytes(100, 0x90), 0x2B110000));

  Save(root / "nrv_chunk_file_fuzz/stored_and_coded",
       BuildCmf({{"MOD0", 1, AsBytes("header")}, {"MOD0", 2, runs, true}, {"CMP0", 2, Bytes(40, 7), true}, {"EMPT", 3, {}}}));

  FilmSpec film;
  film.sound = true;
  film.soundBlock = 64;
  film.soundTotal = 100;
  Bytes next(320 * 240, 0);
  for (size_t i = 320 * 30; i < 320 * 34; ++i) next[i] = static_cast<uint8_t>(i % 5);
  film.records = {{2, EncodeFilmFrame(Bytes(320 * 240, 0), next)}, {1, Bytes(64, 0x70)}, {17, Bytes(64, 0x90)},
                  {2, Bytes(240, 0x00)}};
  Save(root / "nrv_movie_fuzz/two_frames_with_sound", BuildFilm(film));

  Save(root / "nrv_frame_set_fuzz/raw_and_coded",
       BuildFrameSet({RawFrame(4, 3, Bytes(12, 5), -2, 3), RleFrame(16, 8, runs.size() >= 128 ? Bytes(runs.begin(), runs.begin() + 128) : Bytes(128, 1), 40, 20),
                      RawFrame(0, 4, {})}));

  AiffSpec speech;
  speech.samples = Bytes(400, 0x10);
  speech.markers = {{0, "This"}, {100, "church"}, {150, ""}};
  Save(root / "nrv_speech_fuzz/sixteen_bit_with_marks", BuildAiff(speech));
  AiffSpec eight;
  eight.bits = 8;
  eight.samples = Bytes(99, 0x80);
  eight.shortForm = true;
  eight.markersFirst = true;
  eight.markers = {{7, "Oh"}};
  Save(root / "nrv_speech_fuzz/eight_bit_short_form", BuildAiff(eight));

  MusicTrackSpec track;
  track.requests = {{0, 1}, {2, 0x4000 | 1}};
  std::vector<uint32_t> second = MusicExtendedNote(2, 40, 70, 10);
  second.push_back(MusicRest(300));
  track.duration = 600;
  track.samples = {{MusicNote(0, 60, 100, 100), MusicController(0, 7, 0x4000), MusicRest(300)}, second};
  Save(root / "nrv_music_reader_fuzz/track", BuildMusicMovie(track));
  track.moovFirst = true;
  track.editList = false;
  Save(root / "nrv_music_reader_fuzz/movie_first", BuildMusicMovie(track));

  Bytes missions = {12};  // data set 0, series 1, mission 0
  std::vector<CmfChunk> chunks = {{"CMP0", 2, BuildNrvCampaignChunk(FixtureNrvCampaign())}};
  for (const CmfChunk& c : BuildNrvMissionChunks(0, {{{1, 0}, FixtureNrvMission(1, 0)}})) chunks.push_back(c);
  const Bytes cmf = BuildCmf(chunks);
  missions.insert(missions.end(), cmf.begin(), cmf.end());
  Save(root / "nrv_mission_data_fuzz/series_1", missions);

  Save(root / "nrv_saves_fuzz/two_slots",
       BuildNrvSaveFile({{3, 0, NrvSaveRecord("first", 0, 1, 0)}, {}, {}, {}, {}, {}, {}, {9, 40, NrvSaveRecord("autosave", 2, 2, 0)}}));
  Save(root / "nrv_saves_fuzz/empty", BuildNrvSaveFile({}));

  const Bytes font = BuildMacFont(FixtureProportionalFont());
  Save(root / "nrv_font_fuzz/family_and_font",
       BuildResourceFork({{"FOND", 21, BuildFond({{10, 0, 2698}})}, {"NFNT", 2698, font}}));
  Save(root / "nrv_font_fuzz/font_record", font);
  Bytes scores(168, 0);
  for (int k = 0; k < 6; ++k) {
    scores[28 * k] = static_cast<uint8_t>('A' + k);
    scores[28 * k + 26] = static_cast<uint8_t>(60 - 10 * k);
  }
  Save(root / "nrv_scores_fuzz/six_entries", scores);
  // Two sections of story records: one plain, one whose first record's test jumps past the
  // second record to the end shot.
  StorySection plain;
  StoryRecord spoken;
  spoken.subtitle = plain.Add("Welcome aboard.");
  spoken.mouth = plain.Add("a12");
  plain.records = {spoken, StoryRecord{kNrvSceneEndShot}};
  StorySection branching;
  StoryRecord first;
  first.tests = branching.Add("\x01" "2)");
  first.subtitle = branching.Add("Report, pilot.");
  StoryRecord dismissal;
  dismissal.subtitle = branching.Add("Dismissed.");
  branching.records = {first, dismissal, StoryRecord{kNrvSceneEndShot}};
  Save(root / "nrv_scene_fuzz/two_sections", BuildStoryChunk(10, {plain, branching}));
  Save(root / "nrv_credits_fuzz/headings_and_line_ends",
       AsBytes("#\r\nNyrovane\r\nDesign\rPeople\nTesting\n" + std::string(70, 'x') + "\n#\n"));
}

// The seeds of the remake's readers of the options file, the flight, cockpit, computer and room
// art, the sound table and the bar roster.
void SaveRemakeUserSeeds(const std::filesystem::path& root) {
  using namespace zv_fixtures;
  // As the option keys write the file, and as a hand may have changed it.
  Save(root / "nrv_options_fuzz/defaults", AsBytes("Music=1\nSound=1\nText=1\nMusicVolume=100\nSoundVolume=100\n"));
  Save(root / "nrv_options_fuzz/music_and_text_off", AsBytes("Music=0\nSound=1\nText=0\nMusicVolume=56\nSoundVolume=14\n"));
  Save(root / "nrv_options_fuzz/edited_by_hand",
       AsBytes("Music=3\r\nSound=1\nText=-1\n MusicVolume=90\nSoundVolume=5\n# more\n"));
  Save(root / "nrv_options_fuzz/numbers_past_an_int",
       AsBytes("Music=4294967296\nSound=0\nText=1\nMusicVolume=4294967295\nSoundVolume=-4294967196\n"));

  Save(root / "nrv_flight_art_fuzz/space_file", BuildNrvSpaceflightCmf());
  Save(root / "nrv_flight_art_fuzz/cockpit_file", BuildNrvCockpitCmf(0));
  // A fighter and a missile with their exhaust tables, a capital ship of 38 frames, the
  // ejected pilot and debris of 15 frames, run-length coded and stored.
  Save(root / "nrv_flight_art_fuzz/fighter_missile_and_more",
       BuildCmf({{"ST00", 1, NrvBoxFrames(37, 3, 2, 61), true},
                 {"ST00", 3, NrvExhaustTable(37)},
                 {"MS01", 1, NrvBoxFrames(22, 2, 2, 41)},
                 {"MS01", 3, NrvExhaustTable(22), true},
                 {"SH05", 1, NrvBoxFrames(38, 4, 3, 65), true},
                 {"CKPT", 17, NrvBoxFrames(13, 2, 3, 46)},
                 {"DBRS", 2, NrvBoxFrames(15, 1, 1, 44)},
                 {"OBJT", 1, NrvBoxFrames(20, 2, 2, 30)}}));

  // A cockpit seed: the model's pick (with the portrait), the frame's state, then one chunk file
  // with the model's chunks and the space file's instruments (their flight art left out), and
  // small art of the flight mission's carrier and enemy fighter.
  const auto cockpit = [&root](const char* name, uint8_t pick, uint8_t state, int model) {
    std::vector<CmfChunk> chunks;
    for (const CmfChunk& c : NrvCockpitChunks(model)) {
      const bool flightArt = c.type == "OBJT" || (c.type.rfind("ST", 0) == 0 && c.id == 1);
      if (!flightArt) chunks.push_back(c);
    }
    for (const CmfChunk& c : NrvSpaceflightChunks()) {
      if (c.type == "CKPT" || c.type == "VDUS") chunks.push_back(c);
    }
    chunks.push_back({"SH08", 1, NrvBoxFrames(37, 6, 4, 68), true});
    chunks.push_back({"ST09", 1, NrvBoxFrames(37, 4, 3, 69), true});
    chunks.push_back({"ST09", 3, NrvExhaustTable(37)});
    Bytes seed = {pick, state};
    const Bytes cmf = BuildCmf(chunks);
    seed.insert(seed.end(), cmf.begin(), cmf.end());
    Save(root / "nrv_cockpit_art_fuzz" / name, seed);
  };
  cockpit("model_0_weapons_and_carrier", 0, 0x07, 0);
  cockpit("model_5_portrait_damaged", 6 * 3 + 5, 0xCA, 5);
  cockpit("model_2_static_glare", 2, 0x30, 2);

  // The afterburner with a short sound after it and a coded one between.
  CmfChunk afterburner{"snd ", 12, RemakeSound(12)};
  CmfChunk coded{"snd ", 3, RemakeSound(3), true};
  CmfChunk last{"snd ", 500, BuildSnd(Bytes(40, 0x90), 0x56220000)};
  Save(root / "nrv_sounds_fuzz/afterburner_and_two", BuildCmf({afterburner, coded, last}));

  // A room art seed: the art set's pick, then its chunk file.
  const auto room = [&root](const char* name, uint8_t set, const Bytes& cmf) {
    Bytes seed = {set};
    seed.insert(seed.end(), cmf.begin(), cmf.end());
    Save(root / "nrv_room_art_fuzz" / name, seed);
  };
  std::vector<FrameSetFrame> stars;
  for (int k = 0; k < 42; ++k) stars.push_back(RawFrame(2, 2, Bytes(4, static_cast<uint8_t>(100 + k)), -1, -1));
  room("intro_film_stars_and_head", 21,
       BuildCmf({{"PLNT", 1, BuildFrameSet(stars), true},
                 {"TKHD", 13, BuildFrameSet({RleFrame(60, 60, Bytes(3600, 30)), RawFrame(10, 5, Bytes(50, 41), 20, 40),
                                             RawFrame(0, 0, {})})},
                 {"RCRM", 9, BuildFrameSet({RleFrame(320, 240, Bytes(320 * 240, 11))}), true}}));
  // The rec room's shapes: the room and its barracks door, the fly-by ship, the simulator door's
  // glow and the bartender, small.
  const auto frames = [](int count, int16_t w, int16_t h, int16_t x, int16_t y) {
    std::vector<FrameSetFrame> f;
    for (int k = 0; k < count; ++k) {
      f.push_back(RleFrame(w, h, Bytes(static_cast<size_t>(w) * h, static_cast<uint8_t>(k + 1)), x, y));
    }
    return BuildFrameSet(f);
  };
  room("rec_room_shapes", 0,
       BuildCmf({{"RCRM", 1, frames(2, 320, 240, 0, 0)},
                 {"RCRM", 49, frames(13, 8, 4, 0, 0), true},
                 {"RCRM", 11, frames(7, 70, 55, 0, 0)},
                 {"RCRM", 34, frames(12, 20, 40, 180, 80), true},
                 {"PLNT", 1, BuildFrameSet(stars)}}));
  // One shape more than a set holds, and a frame wider than a room.
  std::vector<CmfChunk> many;
  for (uint32_t id = 1; id <= 17; ++id) many.push_back({"MANY", id, BuildFrameSet({RawFrame(1, 1, {7})})});
  room("seventeen_shapes", 1, BuildCmf(many));
  room("oversized_frame", 12, BuildCmf({{"HUGE", 1, BuildFrameSet({RleFrame(641, 1, Bytes(641, 3))})}}));

  // The computer's art with the campaign table and the flight's mission of series 1 in one file,
  // and the computer's art beside a mission of the fixtures' campaign, whose hazards and
  // objectives the map shows.
  const auto computer = [&root](const char* name, const NrvMissionSource& mission) {
    std::vector<CmfChunk> chunks = NrvComputerChunks();
    chunks.push_back({"CMP0", 2, BuildNrvCampaignChunk(FixtureNrvCampaign())});
    for (const CmfChunk& c : BuildNrvMissionChunks(0, {{{1, 0}, mission}})) chunks.push_back(c);
    Save(root / "nrv_computer_fuzz" / name, BuildCmf(chunks));
  };
  computer("flight_mission", FixtureNrvFlightMission());
  computer("campaign_mission", FixtureNrvMission(1, 0));
  NrvMissionSource hazards = FixtureNrvMission(1, 0);
  const auto field = [](int32_t type, int32_t nav, int32_t x) {
    NrvShipSource s;
    s.values[kNrvShipType] = type;
    s.values[kNrvShipSide] = 0;
    s.values[kNrvShipNav] = nav;
    s.values[6] = x * 256;
    return s;
  };
  hazards.ships[3] = field(22, 1, 3000);
  hazards.ships[4] = field(23, 0, -2000);
  hazards.navs[0].ships = {0, 1, 4, -1, -1, -1, -1, -1, -1, -1};
  hazards.navs[1].ships = {2, 3, -1, -1, -1, -1, -1, -1, -1, -1};
  hazards.objectives[2] = {4, 2, "Guard the raider"};
  hazards.objectives[3] = {2, 1, "Meet the wingman"};
  computer("hazards_and_four_objectives", hazards);

  // A visit seed: the data set, series and mission (pick = set + 3 x (series - 1) + 39 x mission),
  // the wingmen dead, then a data file with the campaign table, the roster and the visit's story.
  const auto visit = [&root](const char* name, uint8_t pick, uint8_t dead, const Bytes& roster) {
    const int set = pick % 3;
    const uint32_t story = static_cast<uint32_t>(pick / 39 % 4 + 4 * (1 + pick / 3 % 13) + 1);
    std::vector<CmfChunk> chunks = {{"CMP" + std::to_string(set), 2, BuildNrvCampaignChunk(FixtureNrvCampaign())},
                                    {"CMP" + std::to_string(set), 3, roster, true}};
    for (const CmfChunk& c : BuildRemakeStoryChunks()) {
      if (c.type == "BRF" + std::to_string(set) && c.id == story) chunks.push_back(c);
    }
    Bytes seed = {pick, dead};
    const Bytes cmf = BuildCmf(chunks);
    seed.insert(seed.end(), cmf.begin(), cmf.end());
    Save(root / "nrv_bar_roster_fuzz" / name, seed);
  };
  const Bytes roster = BuildRemakeRosterChunks()[0].content;
  visit("series_1_two_pilots", 0, 0, roster);
  Bytes others = roster;
  others[8] = 14;
  others[9] = 15;
  visit("series_2_one_dead", 3, 0x80, others);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus <folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const Bytes text = AsBytes("the quick brown fox jumps over the lazy dog, the quick brown fox");
  Bytes runs(3000, 0);
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<uint8_t>(i / 200);
  Save(root / "lzw_fuzz/empty", LzwSeed({}, 0));
  Save(root / "lzw_fuzz/text", LzwSeed(text, 0));
  Save(root / "lzw_fuzz/runs_with_resets", LzwSeed(runs, 50));
  Save(root / "lzw_fuzz/random_full_dictionary", LzwSeed(zv_fixtures::RandomBytes(6000, 1), 0));

  Save(root / "packet_section_fuzz/stored_and_lzw",
       zv_fixtures::BuildPacketFile({zv_fixtures::StoredSection(text), zv_fixtures::LzwSection(runs),
                                     zv_fixtures::StoredSection({}, 2)}));
  Save(root / "packet_section_fuzz/lzw_first",
       zv_fixtures::BuildPacketFile({zv_fixtures::LzwSection(text), zv_fixtures::StoredSection(runs)}));
  // Ends in 1: written as CAMP.000, whose section 1 the patch hook reads.
  Bytes camp = zv_fixtures::BuildPacketFile(
      {zv_fixtures::StoredSection(AsBytes("c")), zv_fixtures::LzwSection(zv_fixtures::RandomBytes(1170, 2))});
  camp.back() = 1;
  Save(root / "packet_section_fuzz/camp_series", camp);

  // Missions 0 and 4 of a file cut to the first five missions.
  zv_fixtures::MissionSpec patrol = zv_fixtures::PatrolMission();
  patrol.navPoints[1].triggerKinds[0] = 1;
  patrol.navPoints[1].triggerNavPoints[0] = 3;
  Save(root / "mission_data_fuzz/patrol",
       zv_fixtures::BuildPacketFile(
           zv_fixtures::BuildMissionSections({{0, patrol}, {4, patrol}}, {"", "Tyvo"}, 5)));

  // A music seed: no bank of its own (length byte 0), then the track.
  Bytes chord = {0};
  const Bytes song = zv_fixtures::BuildLoopingChordSong(48);
  chord.insert(chord.end(), song.begin(), song.end());
  Save(root / "music_fuzz/looping_chord", chord);
  Save(root / "exhaust_table_fuzz/two_flames",
       ExhaustSeed(1, {{0, 200, 1, 0, -4, 0, 1, 180, 1, 10, 4, 0}}, 37));
  Save(root / "exhaust_table_fuzz/some_frames_without",
       ExhaustSeed(0x52, {{2, 220, 3, 350, 0, -6}, {}, {0, 150, 1, 90, 5, 5}}, 37));
  zv_fixtures::CatalogSpec catalog;
  catalog.messages = zv_fixtures::SortedMessages(
      {{"", "GAME PAUSED", "PAUSA"},
       {"zv1/BRIEFING.000/packet/1/scene/0/record/0", "A", "B"},
       {"common/COMMUNIC.DAT/speaker/2/record/3", "Break and attack!", "Rompan"}});
  Save(root / "translation_catalog_fuzz/messages", zv_fixtures::BuildTranslationCatalog(catalog));
  catalog.fonts = {{1, 2, 1, 2, 0x12345678, {{0xE9, 2, {1, 2, 2, 1}}, {'A', 0, {}}}}};
  catalog.artwork = {{"TITLE.VGA", 1, 23, 0, 24, 0, {{2, 1, AsBytes("xy")}}}};
  Save(root / "translation_catalog_fuzz/fonts_and_artwork", zv_fixtures::BuildTranslationCatalog(catalog));

  Bytes voices = {0};
  const Bytes voiceCatalog = zv_fixtures::BuildVoiceCatalog(
      "voices", {{"common/COMMUNIC.DAT/speaker/1/record/2", "Engage!", "radio/engage.wav"},
                 {"zv1/BRIEFING.000/packet/0/scene/0/record/1", "Hello", "Elvan/rig0001.wav"}});
  voices.insert(voices.end(), voiceCatalog.begin(), voiceCatalog.end());
  Save(root / "voice_catalog_fuzz/catalog", voices);
  Bytes briefing = {1, 8, 0, 0, 0, 34, 0, 0, 0};
  for (int record = 0; record < 2; ++record) {
    Bytes bytes(13, 0);
    bytes[0] = record == 1 ? 254 : 3;
    briefing.insert(briefing.end(), bytes.begin(), bytes.end());
  }
  briefing.insert(briefing.end(), {'H', 'i', 0});
  Save(root / "voice_catalog_fuzz/briefing", briefing);

  Save(root / "towns_cue_fuzz/two_files",
       AsBytes("FILE \"cd/a.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
               "  TRACK 02 AUDIO\r\n    INDEX 00 00:30:00\r\n    INDEX 01 00:32:10\r\n"
               "FILE \"/abs/b.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n"
               "  TRACK 04 AUDIO\n    INDEX 01 00:02:00\nREM comment\n"));

  // Stream files: branches, triggers, the end mark and a return; embedded files of stored, LZO1X
  // and damaged blocks.
  zv_fixtures::StreamSpec stream;
  stream.chunks = {{zv_fixtures::ToneAudio(1000, 40), {{3, 2}}, {}},
                   {zv_fixtures::ToneAudio(2000, 40), {}, {{10, 0}, {60, 2}, {60, 3}}},
                   {zv_fixtures::ToneAudio(3000, 40), {{0x41, 0}}, {}},
                   {{}, {{0x40, 0}, {5, 1}}, {}}};
  stream.files = {{{text, false, false}, {runs, true, false}}, {{runs, true, true}}};
  Save(root / "stream_file_fuzz/branches_triggers_and_files", zv_fixtures::BuildStreamFile(stream));
  zv_fixtures::StreamSpec stereo;
  stereo.channels = 2;
  stereo.bits = 8;
  stereo.rate = 11025;
  stereo.chunks = {{zv_fixtures::ToneAudio(9000, 30, 2, 8), {}, {}}, {zv_fixtures::ToneAudio(500, 30, 2, 8), {}, {}}};
  Save(root / "stream_file_fuzz/stereo_8_bit", zv_fixtures::BuildStreamFile(stereo));

  SaveRemakeSeeds(root, runs);
  SaveRemakeUserSeeds(root);

  Save(root / "wav_fuzz/mono_8_bit", zv_fixtures::BuildWaveFile(1, 8, 11025, runs));
  Save(root / "wav_fuzz/stereo_16_bit_after_a_list",
       zv_fixtures::BuildWaveFile(2, 16, 22050, zv_fixtures::ToneAudio(7000, 300, 2, 16),
                                  {{"LIST", AsBytes("odd")}}));
  // The installation's own files, the audio files, the other editions, the user's folders,
  // the launcher's readers and the command line.
  zv_fixtures::SaveUserDataSeeds(root);
  return 0;
}
