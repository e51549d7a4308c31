// The remake's flight art: the frame set of each object type with its required frame count, and
// the exhaust tables of missiles and fighters.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/runtime/guarded_memory.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/output/nrv_raster.h"

namespace {

// Loads the raster images of a flight object type on first use and, for missiles and fighters,
// also the table that places their exhaust. NrvLoadFlightImages asks ArtSourceOf for the chunk and
// its accepted frame counts, decodes the frames into the set, then puts the exhaust chunk through
// CheckExhaustTable before registering it with the shared object types. A set that holds images is
// taken as complete by later calls, so a failure leaves none in it and the next call starts over.
constexpr uint16_t kNoExhaust = 0xFFFF;
constexpr int kExhaustRecordWords = 6;
// Art with 38 frames still has only its first 37 exhaust offsets checked.
constexpr uint32_t kMostExhaustFrames = 37;

enum class ArtFile { kCockpit, kSpace, kSpaceElseCockpit };

// Where a type's art lies and how many frames it must have (second: another accepted count).
struct ArtSource {
  // Four characters of chunk type plus the terminator that snprintf writes.
  char acType[5];
  uint32_t nId;
  ArtFile eFile;
  uint32_t nFrames;
  uint32_t nOtherFrames;
};

// Types 0-21 are accepted only from kClassFighter upward: fighters take ST art from the cockpit
// file, higher classes SH art from the space file. Type 7 as a fighter gives ST07 with id 1. A
// false result leaves out untouched, and the loader reports it as an unsupported type.
bool ArtSourceOf(int32_t type, ArtSource* out) {
  const int32_t objectClass = GetObjectTypeField(type, kOtClass);
  if (type >= 0 && type <= 21) {
    if (objectClass < kClassFighter) return false;
    const bool fighter = objectClass == kClassFighter;
    *out = {{}, 1, fighter ? ArtFile::kCockpit : ArtFile::kSpace, 37, 38};
    std::snprintf(out->acType, sizeof out->acType, "%s%02d", fighter ? "ST" : "SH", static_cast<int>(type));
    return true;
  }
  auto objt = [out](uint32_t id, ArtFile file, uint32_t frames) {
    *out = {"OBJT", id, file, frames, frames};
    return true;
  };
  switch (type) {
    case 24:
    case 27:
      return objt(7, ArtFile::kSpace, 4);
    case 25:
      return objt(9, ArtFile::kCockpit, 6);
    case 26:
      return objt(8, ArtFile::kSpace, 3);
    case 28:
    case 29:
    case 30:
    case 31:
      *out = {{}, 1, ArtFile::kSpace, 22, 22};
      // Types 28-31 give MS00 to MS03.
      std::snprintf(out->acType, sizeof out->acType, "MS%02d", static_cast<int>(type - 28));
      return true;
    case 33:
      return objt(16, ArtFile::kCockpit, 14);
    case 34:
    case 36:
    case 38:
    case 40:
      return objt(17, ArtFile::kSpace, 12);
    case 35:
    case 37:
    case 39:
      return objt(18, ArtFile::kSpace, 12);
    case 41:
    case 42:
    case 45:
    case 46:
    case 47:
      return objt(5, ArtFile::kSpace, 33);
    case 43:
    case 44:
      return objt(6, ArtFile::kSpace, 29);
    case 48:
      return objt(2, ArtFile::kSpace, 15);
    case 49:
      return objt(3, ArtFile::kSpace, 20);
    case 50:
      return objt(4, ArtFile::kSpace, 22);
    case 51:
      return objt(10, ArtFile::kSpace, 6);
    case 52:
      return objt(12, ArtFile::kSpace, 4);
    case 53:
      return objt(11, ArtFile::kSpace, 4);
    case 54:
      return objt(13, ArtFile::kSpace, 8);
    case 55:
      return objt(1, ArtFile::kSpace, 20);
    case 56:
      *out = {"CKPT", 17, ArtFile::kSpaceElseCockpit, 13, 13};
      return true;
    case 57:
      return objt(15, ArtFile::kSpace, 10);
    default:
      break;
  }
  // The ids count from 1, so type 61 reads DBRS/1 and type 82 DBRS/22. Type 62 alone may have 15
  // frames instead of 12.
  if (type >= 61 && type <= 82) {
    *out = {"DBRS", static_cast<uint32_t>(type - 60), ArtFile::kSpace, 12, type == 62 ? 15u : 12u};
    return true;
  }
  return false;
}

// Searches the file's entries without loading a chunk. A null file counts as one that lacks it.
bool HasChunk(const NrvCMFile* file, const char* type, uint32_t id) {
  if (file == nullptr) return false;
  for (uint32_t i = 0; i < file->nEntries; ++i) {
    if (std::memcmp(file->pEntries[i].acType, type, 4) == 0 && file->pEntries[i].nId == id) return true;
  }
  return false;
}

// Puts the low byte first whatever the host's byte order, and needs no alignment of the bytes.
uint16_t Word(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The exhaust table of a type whose art has frames: 0 when every offset and record checks.
int CheckExhaustTable(const NrvCMChunk& chunk, const char* type, uint32_t frames) {
  const uint32_t n = frames < kMostExhaustFrames ? frames : kMostExhaustFrames;
  const size_t size = chunk.nSize;
  if (size % 2 != 0 || size < size_t{2} * n) return SDL_SetError("Truncated NRV exhaust table %.4s", type);
  for (uint32_t frame = 0; frame < n; ++frame) {
    const uint16_t offset = Word(chunk.pBytes, size_t{2} * frame);
    if (offset == kNoExhaust) continue;
    // Offsets count from the start of the chunk, so none may point into the offset list itself:
    // with 37 frames the list fills bytes 0-73 and the earliest record lies at 74.
    if (offset % 2 != 0 || offset < 2 * n || offset >= size) {
      return SDL_SetError("Invalid NRV exhaust record %.4s", type);
    }
    size_t at = offset;
    // A frame's 12-byte records run until the word 0xFFFF. That word is looked for before a whole
    // record is demanded, because it may be the last two bytes of the chunk.
    for (;;) {
      if (at + 2 > size) return SDL_SetError("Invalid NRV exhaust record %.4s", type);
      if (Word(chunk.pBytes, at) == kNoExhaust) break;
      // The end check above keeps at below size, so the subtraction can't wrap.
      if (size - at < size_t{2} * kExhaustRecordWords || Word(chunk.pBytes, at) > 3 ||
          static_cast<int16_t>(Word(chunk.pBytes, at + 2)) < 0) {
        return SDL_SetError("Invalid NRV exhaust record %.4s", type);
      }
      at += size_t{2} * kExhaustRecordWords;
    }
  }
  return 0;
}

// Walks all nImageCount entries, including those still zero from SDL_calloc after a partial load.
// The reset to null lets the loader try again.
void FreeImages(NrvFlightImageSet* set) {
  if (set->pImages != nullptr) {
    for (uint32_t i = 0; i < set->nImageCount; ++i) SdlFreeNrvRasterImage(&set->pImages[i]);
    SDL_free(set->pImages);
  }
  set->pImages = nullptr;
  set->nImageCount = 0;
}

}  // namespace

// Returns 0 at once for a null set, a filled one or one marked absent, so the drawing code can
// call it for each object in each frame.
int NrvLoadFlightImages(NrvCMFile* cockpit, NrvCMFile* space, int32_t type, NrvFlightImageSet* set) {
  if (set == nullptr || set->pImages != nullptr || set->bAbsent) return 0;
  ArtSource source{};
  if (!ArtSourceOf(type, &source)) return SDL_SetError("Unsupported NRV flight object type %d", static_cast<int>(type));
  NrvCMFile* file = source.eFile == ArtFile::kCockpit ? cockpit : space;
  if (source.eFile == ArtFile::kSpaceElseCockpit) {
    // The space file's copy wins when both files have the chunk.
    file = HasChunk(space, source.acType, source.nId) ? space : cockpit;
    if (!HasChunk(file, source.acType, source.nId)) {
      std::fprintf(stderr, "NRV ejection pilot artwork CKPT/17 is absent from the demo data\n");
      // Missing art of this kind is no error: the mark makes later calls return early, so the
      // message is printed once per set, and the drawing code skips the object.
      set->bAbsent = 1;
      return 0;
    }
  }
  NrvCMChunk chunk{};
  if (file == nullptr || NrvCMGetChunk(file, source.acType, source.nId, &chunk) != 0) return -1;
  uint32_t count = 0;
  if (NrvGetFrameCount(&chunk, &count) != 0) {
    SDL_free(chunk.pBytes);
    return -1;
  }
  if (count != source.nFrames && count != source.nOtherFrames) {
    SDL_free(chunk.pBytes);
    return SDL_SetError("Unexpected NRV frame count in %.4s/%u", source.acType, static_cast<unsigned>(source.nId));
  }
  set->pImages = static_cast<NrvRasterImage*>(SDL_calloc(count, sizeof(NrvRasterImage)));
  if (set->pImages == nullptr) {
    SDL_free(chunk.pBytes);
    return SDL_OutOfMemory();
  }
  // Set before the loop so that FreeImages reaches the whole array if a frame fails.
  set->nImageCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    NrvFrame frame{};
    const bool located = NrvGetFramePtr(&chunk, i, &frame) == 0;
    // An empty frame keeps its zeroed entry, so image indexes stay equal to frame numbers.
    if (located && (frame.nWidth == 0 || frame.nHeight == 0)) continue;
    if (!located || SdlLoadNrvRasterImage(&chunk, i, &set->pImages[i]) != 0) {
      FreeImages(set);
      SDL_free(chunk.pBytes);
      return -1;
    }
  }
  SDL_free(chunk.pBytes);

  const int32_t objectClass = GetObjectTypeField(type, kOtClass);
  if (objectClass != kClassMissile && objectClass != kClassFighter) return 0;
  NrvCMChunk exhaust{};
  // The exhaust chunk has id 3 and comes from the space file even for fighters, whose images come
  // from the cockpit file.
  if (space == nullptr || NrvCMGetChunk(space, source.acType, 3, &exhaust) != 0 ||
      CheckExhaustTable(exhaust, source.acType, count) != 0) {
    SDL_free(exhaust.pBytes);
    // The images go too, or the next call would find them and report success for a type without
    // its exhaust table.
    FreeImages(set);
    return -1;
  }
  // The shared exhaust placement bounds its reads by the guarded allocator's size.
  auto* table = static_cast<uint8_t*>(AllocateGuardedMemory(static_cast<uint32_t>(exhaust.nSize)));
  if (table == nullptr) {
    SDL_free(exhaust.pBytes);
    FreeImages(set);
    return SDL_OutOfMemory();
  }
  std::memcpy(table, exhaust.pBytes, exhaust.nSize);
  SDL_free(exhaust.pBytes);
  set->pExhaustTable = table;
  set->nExhaustBytes = static_cast<uint32_t>(exhaust.nSize);
  SetObjectTypeAnimTable(type, reinterpret_cast<const int32_t*>(table));
  return 0;
}
