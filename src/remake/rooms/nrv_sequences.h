// The remake's full-screen sequences outside the rooms: the splash and the spoken intro of the
// start-up, the films between series of the campaign with their "Meanwhile..." card, the three
// endings over a flight through star shards, and the scrolling credits.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"
#include "remake/output/nrv_screen_result.h"

struct SDL_Renderer;
struct SDL_Window;
struct NrvTextFont;

constexpr int kNrvEndShards = 63;

struct NrvEndShard {
  FixedVector position;  // 1 unit = 256
  int32_t x;             // on the screen, from the centre (160, 120); kNrvShardHidden when not shown
  int32_t y;
  int32_t frame;         // of "PLNT" 1 of art set 0
  int32_t life;          // 0-11
};
constexpr int32_t kNrvShardHidden = -32767;

struct NrvEndShards {
  NrvEndShard shards[kNrvEndShards];
  FixedVector camera;
  FixedVector velocity;  // (0, 0, 36,864)
  FixedVector right;
  FixedVector up;
  FixedVector forward;
};

// Kinds of SdlShowNrvEnding.
constexpr int32_t kNrvEndingTheEnd = 0;
constexpr int32_t kNrvEndingStranded = 1;
constexpr int32_t kNrvEndingGameOver = 2;

int SdlShowNrvSplash(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath);
int SdlPlayNrvIntroSpeech(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int32_t part);
int SdlPlayNrvCampaignTransition(SDL_Window* window, SDL_Renderer* renderer, int32_t sequence, int32_t value,
                                 int32_t dataSet);
int SdlShowNrvEnding(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int32_t kind);
int SdlShowNrvCredits(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath);

// The credits text as it scrolls: at most 18 lines held, each with its baseline.
constexpr int kNrvCreditsLines = 18;
constexpr int kNrvCreditsLineLength = 59;
struct NrvCreditsLine {
  char text[kNrvCreditsLineLength + 1];
  int32_t baseline;
  int32_t heading;
};
struct NrvCredits {
  const uint8_t* text;
  size_t size;
  size_t at;  // the next line's first byte
  NrvCreditsLine lines[kNrvCreditsLines];
  int32_t count;
};
// 0, or -1 with SDL's error text ("Invalid NRV credits text") when the text is empty or holds a NUL.
int NrvCheckCreditsText(const uint8_t* text, size_t size);
// The next line from *at (CR, LF or CR LF ends it; past 59 characters it goes on as the next
// line) into line: 1, or 0 at the end of the text.
int NrvReadCreditsLine(const uint8_t* text, size_t size, size_t* at, char* line);
// Drops the lines that scrolled off the top and reads lines while fewer than 18 are held (from
// the start again once every line is gone and the text is used up); a line wider than the screen
// in font breaks where it fits (at a space when it can) and goes on as the next line: 0, or -1
// with SDL's error text for a heading marker on the last line.
int NrvFillCredits(NrvCredits* credits, const NrvTextFont* font);
// Every held line one pixel up.
void NrvScrollCredits(NrvCredits* credits);

// The camera at the origin flying forward, every shard not shown.
void NrvInitEndShards(NrvEndShards* shards);
void NrvGenerateEndShard(NrvEndShards* shards, int32_t index);
void NrvUpdateEndShards(NrvEndShards* shards, int32_t yaw);
