// The remake's film playback: one film in real time with its sound, skippable on the release of
// a key or button pressed during it, and the named sequences of films with their music.
#pragma once

#include <cstdint>

#include "port/paths.h"
#include "remake/output/nrv_screen_result.h"

struct SDL_Renderer;
struct SDL_Window;

// Sequence kinds of SdlPlayNrvMovieSequence.
constexpr int32_t kNrvOpeningFilms = 0;
constexpr int32_t kNrvLaunchFilms = 1;
constexpr int32_t kNrvLandingFilms = 2;
constexpr int32_t kNrvFuneralStartFilms = 3;
constexpr int32_t kNrvFuneralFarewellFilms = 4;
constexpr int32_t kNrvStrandedFilms = 5;

// 0 played to its end, 1 skipped, 2 quit, -1 error ("%s: %s" with the path).
int SdlPlayNrvMovie(SDL_Window* window, SDL_Renderer* renderer, const char* path, int fade);
// The logo film (not on a replay), the intro films with their music and narration and the
// splash; 0 also when a file is missing (one line on standard error).
int SdlPlayNrvStartup(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int replay);
// The result of the last film played, 0 when none could be played.
int SdlPlayNrvMovieSequence(SDL_Window* window, SDL_Renderer* renderer, int32_t kind, int32_t shipType,
                            int32_t condition);
int SdlPlayNrvOpening(SDL_Window* window, SDL_Renderer* renderer);
int SdlPlayNrvLaunch(SDL_Window* window, SDL_Renderer* renderer, int32_t shipType);
int SdlPlayNrvLanding(SDL_Window* window, SDL_Renderer* renderer, int32_t shipType, int32_t condition);
int SdlPlayNrvFuneralMovies(SDL_Window* window, SDL_Renderer* renderer, int32_t farewell);
int SdlPlayNrvStrandedMovie(SDL_Window* window, SDL_Renderer* renderer);

// The number the films of a ship type carry (type 10 as 5), -1 for a type without films.
int32_t NrvCinematicShip(int32_t shipType);
// The last landing film's damage number for the player's condition: 0 at 100, 1 from 50 to 99,
// 2 below 50.
int32_t NrvLandingDamageNumber(int32_t condition);
// The film paths of a sequence, formatted ("Movies/%s.dcMov"): their count (at most 9), or -1
// with SDL's error text for a ship without films or a path that does not fit.
int NrvMovieSequencePaths(int32_t kind, int32_t shipType, int32_t condition, char paths[9][kSdlPathSize]);
