// The synthetic remake installation read through every reader, from its folder as the program
// finds it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/nrv_installation.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "remake/campaign/nrv_entry.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/data/nrv_movie.h"
#include "remake/data/nrv_music_reader.h"
#include "remake/data/nrv_resources.h"
#include "remake/data/nrv_speech.h"
#include "remake/output/nrv_fonts.h"

namespace {

using zv_fixtures::TempDir;

// Writes a whole installation into a temporary folder, makes that folder current and reads each
// kind of file in turn, checking a few known values. The two finders run first because their
// results feed the rest: data goes to the campaign, mission and save loaders, resources to the
// palette, picture and sound readers. The chunk files, movie, speech and music are opened by
// relative path, so they depend on the current folder. The data home points at a second, empty
// folder until the end.
TEST(RemakeInstallation, EveryFileReadsThroughItsReader) {
  TempDir dir;
  TempDir home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
  // returned.
  const std::string oldData = old ? old : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  zv_fixtures::ScopedCurrentDir here(root);

  char data[4096];
  ASSERT_EQ(SdlFindNrvMissionData(data, sizeof data), 1);
  char resources[4096];
  ASSERT_EQ(SdlFindNrvResources(nullptr, resources, sizeof resources), 1) << SDL_GetError();
  EXPECT_EQ(std::string(resources), "./NyrovaneDemo.rsrc");
  for (const char* name : zv_fixtures::kRemakeChunkFiles) {
    NrvCMFile file{};
    EXPECT_EQ(NrvCMOpen((std::string("CMFs/") + name).c_str(), &file), 0) << name << ": " << SDL_GetError();
    NrvCMClose(&file);
  }

  uint8_t palette[kNrvPaletteBytes];
  ASSERT_EQ(NrvReadPalette(resources, 251, palette), 0) << SDL_GetError();
  EXPECT_EQ(palette[4 * 200], 200);
  NrvBuffer splash{};
  // The splash writes its own colours over palette, so entry 200 of clut/251 has to be checked
  // before this call.
  ASSERT_EQ(NrvReadSplash(resources, &splash, palette), 0) << SDL_GetError();
  SDL_free(splash.pBytes);
  NrvBuffer volume{};
  ASSERT_EQ(NrvReadSoundControl(resources, &volume), 0) << SDL_GetError();
  SDL_free(volume.pBytes);
  NrvBuffer snd{};
  ASSERT_EQ(NrvReadResource(resources, "snd ", 1, &snd), 0) << SDL_GetError();
  NrvSound sound{};
  ASSERT_EQ(NrvReadSound(snd.pBytes, snd.nSize, &sound), 0) << SDL_GetError();
  EXPECT_EQ(sound.nCount, 400u);
  SDL_free(sound.pSamples);
  SDL_free(snd.pBytes);

  InitCampaignState();
  uint8_t* table = nullptr;
  size_t tableSize = 0;
  ASSERT_EQ(SdlLoadNrvCampaignData(data, &table, &tableSize), 0) << SDL_GetError();
  ASSERT_EQ(SdlLoadNrvMissionData(data, 1, 0), 0) << SDL_GetError();
  EXPECT_EQ(GetMissionShipField(&aMissionShips[2], kMsObjectType), 9);
  // Cleared before the table is freed, so that the global cannot be left pointing at released
  // memory.
  pMissionCampaignInfo = nullptr;
  nMissionCampaignInfoBytes = 0;
  SDL_free(table);
  ASSERT_EQ(SdlLoadNrvSaves(data, 0), 0) << SDL_GetError();
  EXPECT_EQ(nNrvContinueSlot, -1);
  NrvResetSaves();

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  NrvTextFont font{};
  ASSERT_EQ(SdlCreateNrvTextFont(renderer, &font, 12), 0);
  EXPECT_EQ(SdlNrvTextWidth(&font, "Hi"), 7) << "the Mac font, not the fallback's 10";
  // The order matters: the font goes before the renderer that made it, and the renderer before the
  // surface it draws into.
  SdlDestroyNrvTextFont(&font);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);

  NrvMovie movie{};
  ASSERT_EQ(NrvMovieOpen("Movies/Startup.dcMov", &movie), 0) << SDL_GetError();
  EXPECT_EQ(movie.nSoundSize, 1470u);
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  // A result of 1 from NrvMovieNextFrame is not enough on its own; frames that failed are counted
  // here.
  EXPECT_EQ(movie.nFailedFrames, 0u) << SDL_GetError();
  EXPECT_EQ(movie.pPicture[0], 90);
  EXPECT_EQ(movie.pPicture[320 * 120], 50);
  EXPECT_EQ(movie.pPicture[320 * 200], 3);
  NrvMovieClose(&movie);

  NrvBuffer speech{};
  int rate = 0;
  ASSERT_EQ(NrvReadSpeech("AIFF/intro.00", &speech, &rate), 0) << SDL_GetError();
  EXPECT_EQ(rate, 22254);
  SDL_free(speech.pBytes);
  NrvMouthMark* marks = nullptr;
  size_t count = 0;
  // The marks need the rate that NrvReadSpeech found, so the sound is read first.
  ASSERT_EQ(NrvReadSpeechMarks("AIFF/intro.00", rate, &marks, &count), 0) << SDL_GetError();
  EXPECT_EQ(count, 8u + 6u);
  // EXPECT_EQ lets the test run on, so this stops it before marks[8] could be read past the end.
  ASSERT_GT(count, 8u);
  EXPECT_EQ(marks[8].nTime, 30u + 5u) << "\"pilot\" half a second in";
  SDL_free(marks);

  NrvMusic music{};
  ASSERT_EQ(NrvReadMusic("MIDI/Title", &music), 0) << SDL_GetError();
  EXPECT_EQ(music.nEvents, 7u);
  NrvClearMusic(&music);
  setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

}  // namespace
