// One film's playback and the named sequences of films.
#include "remake/rooms/nrv_films.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "port/input/nrv_key_bindings.h"
#include "port/paths.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_movie.h"
#include "remake/data/nrv_speech.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

// Plays films on an SDL renderer, singly or in fixed lists, and reports whether they finished,
// were skipped, were quit or failed. A list is first turned into paths and its files test-opened;
// then SdlPlayNrvMovie takes the films one by one and hands each to Play, whose clock decides
// which frame is due. The film's picture buffer is wrapped in an indexed surface, converted to 32
// bits and uploaded to a texture, so the buffer must outlive that surface. Music starts while the
// sound is paused, and Play resumes the device. Causes of failure travel as SDL's error text.
constexpr int kSequencePaths = 9;

// Backspace, both Enter keys, Escape and Space count; Play acts on their release, not on the
// press.
bool IsSkipKey(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_BACKSPACE || scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_ESCAPE ||
         scancode == SDL_SCANCODE_SPACE || scancode == SDL_SCANCODE_KP_ENTER;
}

// What one film's playback holds besides the film.
struct Playback {
  // Borrows the film's pixels without copying them, so it shows whatever frame was decoded last
  // and must be freed before the film is closed.
  SDL_Surface* indexed = nullptr;
  SDL_Surface* argb = nullptr;
  SDL_Texture* texture = nullptr;
};

// Also handles a half-built Playback, since Play can return after a failed creation step: null
// members are passed over, and the final reset leaves no stale pointers.
void FreePlayback(Playback* p) {
  if (p->texture != nullptr) SDL_DestroyTexture(p->texture);
  if (p->argb != nullptr) SDL_FreeSurface(p->argb);
  if (p->indexed != nullptr) SDL_FreeSurface(p->indexed);
  *p = Playback{};
}

// Writes all 256 entries from the film's palette, halving those from first to last inclusive when
// halve is set: 201 becomes 100. Because the source is the film and not the surface, a second call
// does not darken twice.
int SetColours(SDL_Surface* indexed, const NrvMovie& movie, int first, int last, int halve) {
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    const int shift = halve && i >= first && i <= last ? 1 : 0;
    colours[i] = {static_cast<uint8_t>(movie.aPalette[i][0] >> shift), static_cast<uint8_t>(movie.aPalette[i][1] >> shift),
                  static_cast<uint8_t>(movie.aPalette[i][2] >> shift), 255};
  }
  return SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
}

// With convert false the texture from an earlier call is drawn again, which is enough after a
// window event. A call with convert true must come first, as it fills the texture.
int ShowPicture(SDL_Renderer* renderer, const Playback& p, bool convert) {
  if (convert && (SDL_BlitSurface(p.indexed, nullptr, p.argb, nullptr) != 0 ||
                  SDL_UpdateTexture(p.texture, nullptr, p.argb->pixels, p.argb->pitch) != 0)) {
    return -1;
  }
  // Draw to the window itself, not to a render target left set by other drawing. The null
  // rectangles stretch the picture over the whole output.
  if (SDL_SetRenderTarget(renderer, nullptr) != 0 || SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0 ||
      SDL_RenderClear(renderer) != 0 || SDL_RenderCopy(renderer, p.texture, nullptr, nullptr) != 0) {
    return -1;
  }
  SdlPresentNrvFrame(renderer);
  return 0;
}

// Runs the film on a clock of focused time. Returns early on failure without freeing anything: the
// surfaces and texture stay in p for the caller's FreePlayback.
int Play(SDL_Window* window, SDL_Renderer* renderer, NrvMovie& movie, Playback& p, int fade) {
  p.indexed = SDL_CreateRGBSurfaceWithFormatFrom(movie.pPicture, movie.nWidth, movie.nHeight, 8, movie.nWidth,
                                                 SDL_PIXELFORMAT_INDEX8);
  p.argb = SDL_CreateRGBSurfaceWithFormat(0, movie.nWidth, movie.nHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (p.indexed == nullptr || p.argb == nullptr || SetColours(p.indexed, movie, 0, 255, 0) != 0) {
    return kNrvScreenFailed;
  }
  p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, movie.nWidth,
                                movie.nHeight);
  if (p.texture == nullptr) return kNrvScreenFailed;

  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t rate = movie.nFrameRate;
  // Multiplying before dividing keeps the fraction: 50 frames at 15 a second give 3.33 seconds of
  // counter ticks, not 3.
  uint64_t length = movie.nVideoFrames * frequency / rate;
  if (movie.nSoundSize > 0 && movie.nSoundRate > 0) {
    if (SdlQueueNrvPcm(movie.pSound, movie.nSoundSize, static_cast<int32_t>(movie.nSoundRate), AUDIO_U8, 1.0f) != 0) {
      return kNrvScreenFailed;
    }
    // One byte per sample, so bytes divided by the rate are seconds: 22050 bytes at 22050 last one
    // second. With an open device one output buffer is added for what is still to be heard.
    uint64_t sound = movie.nSoundSize * frequency / movie.nSoundRate;
    if (g_nSdlNrvSoundDevice != 0) sound += frequency * kNrvBufferFrames / kNrvOutputRate;
    // The longer of picture and sound decides, so a short picture holds its last frame until the
    // sound is over.
    length = std::max(length, sound);
  }

  bool focused = NrvCarrierWindowFocused(window) != 0;
  // A skip needs press and release both within this film. A key still down from the film before
  // has no press recorded here, so its release does nothing.
  SDL_Scancode heldKey = SDL_SCANCODE_UNKNOWN;
  bool heldButton = false;
  bool skipped = false;
  bool first = true;
  uint64_t running = 0;
  uint64_t shown = 1;  // the first frame was decoded at open
  uint64_t previous = SDL_GetPerformanceCounter();
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Time counts only while the window had focus, and a single slow pass at most a quarter second.
    if (focused) running += std::min<uint64_t>(now - previous, frequency / 4);
    previous = now;

    const bool wasFocused = focused;
    bool redraw = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (SdlHandleNrvEvent(window, &event, 0)) continue;
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        return kNrvScreenQuit;
      }
      if (event.type == SDL_WINDOWEVENT) {
        redraw = true;
        const uint8_t what = event.window.event;
        // Losing the window forgets held input, as the release may go elsewhere and the end of the
        // film waits for it.
        if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_FOCUS_LOST) {
          focused = false;
          heldKey = SDL_SCANCODE_UNKNOWN;
          heldButton = false;
        } else if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_FOCUS_GAINED) {
          focused = NrvCarrierWindowFocused(window) != 0;
        }
        continue;
      }
      // Input is dropped without focus, but quit and window events above are still handled.
      if (!focused) continue;
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && IsSkipKey(event.key.keysym.scancode)) {
        heldKey = event.key.keysym.scancode;
      } else if (event.type == SDL_KEYUP && heldKey != SDL_SCANCODE_UNKNOWN && event.key.keysym.scancode == heldKey) {
        skipped = true;
        heldKey = SDL_SCANCODE_UNKNOWN;
      } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        heldButton = true;
      } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT && heldButton) {
        skipped = true;
        heldButton = false;
      }
    }
    // Leave before decoding more, so that the darkened picture below is the frame the player last
    // saw decoded.
    if (skipped) break;
    // The sound was paused before the film began: it goes on at the first pass with focus, or
    // the film would wait for its sound to end with the device standing still.
    if (first || focused != wasFocused || redraw) SdlPauseNrvSound(focused ? 0 : 1);

    // The frame number due now, counted from 1: at 15 a second, after half a second, 15 * 0.5 + 1
    // gives 8. The cap keeps a film with longer sound from asking for frames past its end.
    const uint64_t due = std::min<uint64_t>(rate * running / frequency + 1, movie.nVideoFrames);
    bool decoded = false;
    // Late frames are decoded but not shown one by one, so the picture catches up with the clock;
    // they cannot be jumped over, as the decoder is only asked for the next one.
    while (shown < due && NrvMovieNextFrame(&movie) == 1) {
      ++shown;
      decoded = true;
    }
    if (decoded || first || redraw) {
      if (ShowPicture(renderer, p, decoded || first) != 0) return kNrvScreenFailed;
    }
    first = false;
    // Time alone is not enough: queued sound must have drained, and a key or button held at the
    // end is awaited. Its release then counts as a skip of this film instead of reaching the next
    // one.
    if (running >= length && !SdlNrvPcmPlaying() && heldKey == SDL_SCANCODE_UNKNOWN && !heldButton) break;
    SDL_Delay(8);
  }
  // The last frame once more, darkened: the whole palette after a fade, all but the first and
  // last entries after a skip.
  if (skipped || fade) {
    if (SetColours(p.indexed, movie, skipped ? 1 : 0, skipped ? 254 : 255, 1) != 0 ||
        ShowPicture(renderer, p, true) != 0) {
      return kNrvScreenFailed;
    }
  }
  return skipped ? kNrvScreenSkipped : kNrvScreenFinished;
}

// kind indexes the table unchecked; the caller gets here after NrvMovieSequencePaths has accepted
// it. The two funeral kinds share a word.
const char* SequenceWord(int32_t kind) {
  static const char* const kWords[] = {"opening", "launch", "landing", "funeral", "funeral", "stranded"};
  return kWords[kind];
}

// Formats and resolves "Movies/<stem>.dcMov": 0, or -1 with SDL's error text.
int FilmPath(const char* stem, char* path) {
  char wanted[kSdlPathSize];
  const int n = std::snprintf(wanted, sizeof wanted, "Movies/%s.dcMov", stem);
  // snprintf returns the length it needed, so a value of at least the buffer size means the name
  // was cut off.
  if (n < 0 || static_cast<size_t>(n) >= sizeof wanted || !SdlResolvePath(wanted, path, kSdlPathSize)) {
    return SDL_SetError("NRV movie path is too long: %s", stem);
  }
  return 0;
}

// Tests a film by opening and closing it; no frame is decoded, so damage further in shows up only
// during playback. The cause is copied out for the caller's message.
bool Readable(const char* path, std::string* cause) {
  NrvMovie movie{};
  if (NrvMovieOpen(path, &movie) != 0) {
    *cause = SDL_GetError();
    return false;
  }
  NrvMovieClose(&movie);
  return true;
}

// The intro dialogue's chunk files and recordings are read as the dialogue will read them, so
// that a damaged one skips the start-up before it begins, as a film that cannot be opened does.
bool ChunkFileReadable(const char* path, std::string* cause) {
  NrvCMFile file{};
  if (NrvCMOpen(path, &file) != 0) {
    *cause = SDL_GetError();
    return false;
  }
  NrvCMClose(&file);
  return true;
}

// The marks are read second because they need the rate found with the samples. Both buffers start
// null and are freed whatever happened, which SDL_free allows.
bool SpeechReadable(const char* path, std::string* cause) {
  NrvBuffer samples{};
  int rate = 0;
  NrvMouthMark* marks = nullptr;
  size_t count = 0;
  const bool read = NrvReadSpeech(path, &samples, &rate) == 0 && NrvReadSpeechMarks(path, rate, &marks, &count) == 0;
  if (!read) *cause = SDL_GetError();
  SDL_free(samples.pBytes);
  SDL_free(marks);
  return read;
}

}  // namespace

// Silences and empties the queue first, so the film's sound starts from nothing, and empties it
// again on the way out, so a skipped film's sound does not run on.
int SdlPlayNrvMovie(SDL_Window* window, SDL_Renderer* renderer, const char* path, int fade) {
  SdlPauseNrvSound(1);
  SdlClearNrvPcm();
  NrvMovie movie{};
  Playback p;
  int result = kNrvScreenFailed;
  // The first frame is decoded here, which is why Play starts its count of shown frames at one.
  if (NrvMovieOpen(path, &movie) == 0 && NrvMovieNextFrame(&movie) >= 0) {
    result = Play(window, renderer, movie, p, fade);
  }
  if (result == kNrvScreenFailed) {
    // Copied first, because SDL_SetError writes into the buffer that SDL_GetError points to.
    const std::string cause = SDL_GetError();
    SDL_SetError("%s: %s", path, cause.c_str());
  }
  if (movie.nFailedFrames > 0) {
    std::fprintf(stderr, "NRV movie %s: %u damaged frame(s) shown as decoded\n", path, movie.nFailedFrames);
  }
  SdlClearNrvPcm();
  // Before the film is closed, since the indexed surface points into its picture.
  FreePlayback(&p);
  NrvMovieClose(&movie);
  return result;
}

// Checks its films, chunk files and recordings before showing anything: an unreadable one ends the
// start-up as finished, while a path that does not fit is an error. Then come the splash and the
// films, with dialogue before two of them.
int SdlPlayNrvStartup(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int replay) {
  constexpr int kFilms = 12;  // "Lion", then "INTRO00" to "INTRO10"
  const int firstFilm = replay ? 1 : 0;
  static char films[kFilms][kSdlPathSize];
  std::string cause;
  for (int k = firstFilm; k < kFilms; ++k) {
    char stem[16];
    if (k == 0) {
      SDL_strlcpy(stem, "Lion", sizeof stem);
    } else {
      // The index runs one ahead of the name: k = 1 is INTRO00 and k = 11 is INTRO10.
      std::snprintf(stem, sizeof stem, "INTRO%02d", k - 1);
    }
    if (FilmPath(stem, films[k]) != 0) return kNrvScreenFailed;
    if (!Readable(films[k], &cause)) {
      std::fprintf(stderr, "Skipping NRV startup: cannot read %s (%s)\n", films[k], cause.c_str());
      return kNrvScreenFinished;
    }
  }
  // Two chunk files and nine recordings; the check below tells them apart by position, so the
  // chunk files must be added first.
  char others[11][kSdlPathSize];
  int otherCount = 0;
  for (int n = 1; n <= 2; ++n) {
    char wanted[kSdlPathSize];
    std::snprintf(wanted, sizeof wanted, "CMFs/IntroFilm%d.CMF", n);
    if (!SdlResolvePath(wanted, others[otherCount++], kSdlPathSize)) {
      return SDL_SetError("NRV intro path is too long: %s", wanted);
    }
  }
  for (int n = 3; n <= 11; ++n) {
    char wanted[kSdlPathSize];
    std::snprintf(wanted, sizeof wanted, "AIFF/intro.%02d", n);
    if (!SdlResolvePath(wanted, others[otherCount++], kSdlPathSize)) {
      return SDL_SetError("NRV intro path is too long: %s", wanted);
    }
  }
  for (int i = 0; i < otherCount; ++i) {
    const bool chunkFile = i < 2;
    if (!(chunkFile ? ChunkFileReadable(others[i], &cause) : SpeechReadable(others[i], &cause))) {
      std::fprintf(stderr, "Skipping NRV startup: cannot read %s (%s)\n", others[i], cause.c_str());
      return kNrvScreenFinished;
    }
  }
  // SDL_QUERY reads the cursor state without changing it, so that each way out below can restore
  // it.
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_DISABLE);
  int result = replay ? kNrvScreenFinished : SdlShowNrvSplash(window, renderer, resourcePath);
  if (result == kNrvScreenFailed || result == kNrvScreenQuit) {
    SdlClearNrvPcm();
    SdlStopNrvMusic();
    SDL_ShowCursor(cursor);
    return result;
  }
  // A skipped splash ends just the splash; the films still follow.
  result = kNrvScreenFinished;
  for (int k = firstFilm; k < kFilms; ++k) {
    // Paused before music is started, so that it is not heard until playback resumes the device.
    SdlPauseNrvSound(1);
    switch (k) {
      case 1:
        SdlPlayNrvMusic("NYROVAN1.MooV", 50);
        break;
      case 3:
        SdlPlayNrvMusic("NYROVAN1.MooV", 30);
        break;
      case 4:
        SdlPlayNrvMusic("NYROVAN2.MooV", 30);
        break;
      case 6:
      case 9:
        SdlPlayNrvMusic(k == 6 ? "NYROVAN3.MooV" : "NYROVAN4.MooV", 30);
        // Dialogue part 0 comes before INTRO05 and part 1 before INTRO08, over music at 30; the
        // film after it gets its music at 50.
        result = SdlPlayNrvIntroSpeech(window, renderer, resourcePath, k == 6 ? 0 : 1);
        SdlPlayNrvMusic("NYROVAN4.MooV", 50);
        break;
      default:
        break;
    }
    if (result == kNrvScreenFailed) {
      // Damage inside a file of the dialogue that the check above cannot see (a shape, say): the
      // start-up is a prologue, and what it cannot show must not keep the player from the game.
      std::fprintf(stderr, "Skipping NRV startup: %s\n", SDL_GetError());
      result = kNrvScreenFinished;
      break;
    }
    if (result != kNrvScreenFinished) break;
    // Only the logo and the last film end darkened. Unlike a dialogue failure, a film's failure is
    // returned to the caller.
    result = SdlPlayNrvMovie(window, renderer, films[k], k == 0 || k == kFilms - 1 ? 1 : 0);
    // Skipping the logo goes on with the intro; skipping any intro film skips the rest.
    if (k == 0 && result == kNrvScreenSkipped) {
      result = kNrvScreenFinished;
      continue;
    }
    if (result != kNrvScreenFinished) break;
  }
  SdlClearNrvPcm();
  SdlStopNrvMusic();
  SDL_ShowCursor(cursor);
  return result;
}

// Types 0 to 3 and 5 stand for themselves. 10 must be tested first, or the range check would
// reject it.
int32_t NrvCinematicShip(int32_t shipType) {
  if (shipType == 10) return 5;
  if (shipType < 0 || shipType == 4 || shipType > 5) return -1;
  return shipType;
}

// 41/2048 is just over 1/50, so the integer steps fall exactly at 50 and 100: 49 * 41 = 2009 gives
// 0, 50 * 41 = 2050 gives 1, and 100 * 41 = 4100 gives 2. The clamp keeps the result within 0 to
// 2.
int32_t NrvLandingDamageNumber(int32_t condition) { return 2 - std::clamp(condition, 0, 100) * 41 / 2048; }

int NrvMovieSequencePaths(int32_t kind, int32_t shipType, int32_t condition, char paths[9][kSdlPathSize]) {
  static const char* const kOpening[] = {"OPEN0", "OPEN1", "OPEN2", "OPEN3"};
  static const char* const kLaunch[] = {"ARMOR",         "HALL",          "LAUNCH01",      "LAUNCH02",     "LAUNCH03",
                                        "LAUNCH04.%02d", "LAUNCH06.%02d", "LAUNCH07.%02d", "LAUNCH08.%02d"};
  static const char* const kLanding[] = {"LANDING1.%02d", "LANDING2.%02d", "LANDING1",     "LANDING4.%02d",
                                         "LANDING5.%02d", "LANDING6.%02d", "LANDING7.%02d"};
  static const char* const kFuneralStart[] = {"FUNSERV0", "FUNSERVA"};
  static const char* const kFuneralFarewell[] = {"FUNSERVB"};
  static const char* const kStranded[] = {"BUC"};
  struct List {
    const char* const* stems;
    int count;
  };
  static const List kLists[] = {{kOpening, 4}, {kLaunch, 9}, {kLanding, 7},
                                {kFuneralStart, 2}, {kFuneralFarewell, 1}, {kStranded, 1}};
  if (kind < 0 || kind > kNrvStrandedFilms) return SDL_SetError("Unsupported NRV movie sequence %d", kind);
  // Checked for each kind, even those whose names carry no ship number, so their callers must
  // still pass a valid type.
  const int32_t ship = NrvCinematicShip(shipType);
  if (ship < 0) return SDL_SetError("Unsupported NRV cinematic ship %d", shipType);
  const List& list = kLists[kind];
  for (int i = 0; i < list.count; ++i) {
    const bool damage = kind == kNrvLandingFilms && i == list.count - 1;
    char stem[64];
    // The stem is itself the format. Names without a conversion ignore the extra argument; type 10
    // at condition 70 gives LANDING1.05 first and LANDING7.01 last.
    std::snprintf(stem, sizeof stem, list.stems[i], damage ? NrvLandingDamageNumber(condition) : ship);
    const int n = std::snprintf(paths[i], kSdlPathSize, "Movies/%s.dcMov", stem);
    if (n < 0 || static_cast<size_t>(n) >= kSdlPathSize) return SDL_SetError("NRV movie path is too long: %s", stem);
  }
  return list.count;
}

// Unlike the start-up, an unreadable film is left out and the rest still play. With none left, it
// returns before touching cursor or music.
int SdlPlayNrvMovieSequence(SDL_Window* window, SDL_Renderer* renderer, int32_t kind, int32_t shipType,
                            int32_t condition) {
  static char names[kSequencePaths][kSdlPathSize];
  const int count = NrvMovieSequencePaths(kind, shipType, condition, names);
  if (count < 0) return kNrvScreenFailed;
  std::vector<std::string> films;
  for (int i = 0; i < count; ++i) {
    char path[kSdlPathSize];
    if (!SdlResolvePath(names[i], path, sizeof path)) return SDL_SetError("NRV movie path is too long: %s", names[i]);
    std::string cause;
    if (!Readable(path, &cause)) {
      std::fprintf(stderr, "Skipping NRV %s clip: cannot read %s (%s)\n", SequenceWord(kind), path, cause.c_str());
      continue;
    }
    films.emplace_back(path);
  }
  if (films.empty()) return kNrvScreenFinished;
  static const char* const kMusic[] = {"DOCKING.MooV", "ARMOR.MooV", "LANDING.MooV", nullptr, nullptr,
                                       "LASTRITE.MooV"};
  static const int32_t kLevels[] = {30, 50, 50, 0, 0, 50};
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_DISABLE);
  SdlPauseNrvSound(1);
  if (kMusic[kind] != nullptr) SdlPlayNrvMusic(kMusic[kind], kLevels[kind]);
  const bool funeral = kind == kNrvFuneralStartFilms || kind == kNrvFuneralFarewellFilms;
  int result = kNrvScreenFinished;
  for (size_t i = 0; i < films.size(); ++i) {
    // Judged on the films that could be read, so the fade lands on the last one actually played.
    // Funeral films end undarkened unless skipped.
    const int fade = !funeral && i + 1 == films.size() ? 1 : 0;
    result = SdlPlayNrvMovie(window, renderer, films[i].c_str(), fade);
    // A skip ends the whole sequence, not just the current film.
    if (result != kNrvScreenFinished) break;
  }
  SDL_ShowCursor(cursor);
  // Opening, launch and landing stop their music. The funeral kinds started none, so music already
  // playing is left alone; the stranded film's music is not stopped here.
  if (kind <= kNrvLandingFilms) SdlStopNrvMusic();
  return result;
}

// Opening names carry no ship or damage number; 0 is passed because the type must be valid.
int SdlPlayNrvOpening(SDL_Window* window, SDL_Renderer* renderer) {
  return SdlPlayNrvMovieSequence(window, renderer, kNrvOpeningFilms, 0, 100);
}

int SdlPlayNrvLaunch(SDL_Window* window, SDL_Renderer* renderer, int32_t shipType) {
  return SdlPlayNrvMovieSequence(window, renderer, kNrvLaunchFilms, shipType, 100);
}

int SdlPlayNrvLanding(SDL_Window* window, SDL_Renderer* renderer, int32_t shipType, int32_t condition) {
  return SdlPlayNrvMovieSequence(window, renderer, kNrvLandingFilms, shipType, condition);
}

int SdlPlayNrvFuneralMovies(SDL_Window* window, SDL_Renderer* renderer, int32_t farewell) {
  return SdlPlayNrvMovieSequence(window, renderer, farewell ? kNrvFuneralFarewellFilms : kNrvFuneralStartFilms, 0,
                                 100);
}

int SdlPlayNrvStrandedMovie(SDL_Window* window, SDL_Renderer* renderer) {
  return SdlPlayNrvMovieSequence(window, renderer, kNrvStrandedFilms, 0, 100);
}
