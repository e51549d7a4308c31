// The display palette: single entries, whole palettes, palette files, the active-entry queries
// and the fade stepper.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/render/frame_layer.h"
#include "game/render/text_draw.h"
#include "game/runtime/guarded_memory.h"
#include "port/paths.h"

namespace {

// Both the amount a component moves at a time and the divisor that turns the largest difference
// into a number of steps.
constexpr int32_t kFadeStep = 4;

// One fade at a time: per component an accumulator, a delta and a direction.
struct FadeState {
  // Set while no fade is running; the next StepPaletteTransition call then allocates the arrays
  // and measures the differences.
  int32_t bInitialise = 1;
  int16_t* pAccumulators = nullptr;
  int16_t* pDeltas = nullptr;
  int16_t* pDirections = nullptr;
  int32_t nComponents = 0;
  int32_t nMaxDelta = 0;
  int32_t nCountdown = 0;
} stFade;

bool ValidIndex(int32_t index) { return index >= 0 && index < kPaletteEntries; }

// Also used after a partly failed allocation. Assigning a fresh FadeState clears the pointers, so
// nothing is freed twice, and sets bInitialise again for the next fade.
void ReleaseFade() {
  FreeGuardedAllocation(stFade.pAccumulators);
  FreeGuardedAllocation(stFade.pDeltas);
  FreeGuardedAllocation(stFade.pDirections);
  stFade = FadeState{};
}

// Entries are stored blue, green, red, with a change mark in the fourth byte. Unlike
// CachePaletteEntryFromWords, this leaves awPaletteRgbWordsList alone.
void SetWholeEntry(int32_t index, int32_t red, int32_t green, int32_t blue) {
  abDIBPaletteQuads[index][0] = static_cast<uint8_t>(blue);
  abDIBPaletteQuads[index][1] = static_cast<uint8_t>(green);
  abDIBPaletteQuads[index][2] = static_cast<uint8_t>(red);
  abDIBPaletteQuads[index][3] = kPaletteWholeChanged;
}

bool IsBlack(int32_t index) {
  return abDIBPaletteQuads[index][0] == 0 && abDIBPaletteQuads[index][1] == 0 &&
         abDIBPaletteQuads[index][2] == 0;
}

}  // namespace

// Marks the entry changed even when the colour is the same. The quad keeps the low eight bits of
// each component, while the word list keeps the words as given.
void CachePaletteEntryFromWords(int32_t index, const PaletteRgbWords* words) {
  if (!ValidIndex(index) || words == nullptr) return;
  abDIBPaletteQuads[index][0] = static_cast<uint8_t>(words->blue);
  abDIBPaletteQuads[index][1] = static_cast<uint8_t>(words->green);
  abDIBPaletteQuads[index][2] = static_cast<uint8_t>(words->red);
  abDIBPaletteQuads[index][3] = kPaletteEntryChanged;
  awPaletteRgbWordsList[index] = *words;
}

// An unchanged colour returns early, so the entry is not marked as changed for nothing.
void DIBsetPalette(int32_t index, const PaletteRgbWords* words) {
  if (!ValidIndex(index) || words == nullptr) return;
  if (abDIBPaletteQuads[index][2] == words->red && abDIBPaletteQuads[index][1] == words->green &&
      abDIBPaletteQuads[index][0] == words->blue) {
    return;
  }
  CachePaletteEntryFromWords(index, words);
}

void SetPaletteEntry(int32_t index, const PaletteRgbWords* words) { DIBsetPalette(index, words); }

// Reads the quads, not the word list, because whole-palette loads update only the quads. On a bad
// index the output is left untouched.
void GetPaletteEntryAsWords(int32_t index, PaletteRgbWords* words) {
  if (!ValidIndex(index) || words == nullptr) return;
  words->red = abDIBPaletteQuads[index][2];
  words->green = abDIBPaletteQuads[index][1];
  words->blue = abDIBPaletteQuads[index][0];
}

void GetPaletteEntry(int32_t index, PaletteRgbWords* words) { GetPaletteEntryAsWords(index, words); }

// Needs three bytes per entry in red, green, blue order: entry 2 comes from bytes 6, 7 and 8.
// DIBramPalette is called once, after every entry has been written and marked.
void DIBwholePaletteFromTriplets(const uint8_t* triplets) {
  if (triplets == nullptr) return;
  DIBwaitForVerticalBlank();
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    SetWholeEntry(i, triplets[3 * i], triplets[3 * i + 1], triplets[3 * i + 2]);
  }
  DIBramPalette();
}

void DIBwholePaletteFromWords(const PaletteRgbWords* words) {
  if (words == nullptr) return;
  DIBwaitForVerticalBlank();
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    SetWholeEntry(i, words[i].red, words[i].green, words[i].blue);
  }
  DIBramPalette();
}

// Returns 1 only when the full palette was read and applied; every failure returns 0 with the
// current palette unchanged.
int LoadPaletteTripletsFile(const char* name) {
  char path[kSdlPathSize];
  if (name == nullptr || !SdlResolvePath(name, path, sizeof path)) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  auto* triplets = static_cast<uint8_t*>(std::calloc(kPaletteTripletBytes, 1));
  if (triplets == nullptr) {
    std::fclose(file);
    return 0;
  }
  // A file too short for all 768 colour bytes is refused like a missing one: taking it would
  // leave the missing colours black, an empty file the whole game.
  const bool whole = std::fseek(file, kPaletteFileOffset, SEEK_SET) == 0 &&
                     std::fread(triplets, 1, kPaletteTripletBytes, file) == size_t{kPaletteTripletBytes};
  std::fclose(file);
  if (whole) SetWholePaletteFromTriplets(triplets);
  std::free(triplets);
  return whole ? 1 : 0;
}

// Only sets flags and never clears them, so the caller must zero the array first unless it wants
// to merge results. The viewport plays no part: an entry counts as active when it is not pure
// black.
void MarkActivePaletteEntries(const Viewport*, uint8_t* flags) {
  if (flags == nullptr) return;
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    if (!IsBlack(i)) flags[i] = 1;
  }
}

// The size limits how many palette entries are examined, so 16 looks at entries 0 to 15 only. The
// count cannot exceed the entries examined, which keeps the writes inside the list.
int32_t CollectActivePaletteIndices(const Viewport*, uint8_t* list, int32_t size) {
  if (list == nullptr) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < kPaletteEntries && i < size; ++i) {
    if (!IsBlack(i)) list[count++] = static_cast<uint8_t>(i);
  }
  return count;
}

// Moves all components in proportion so that they finish together; returns 1 after a step, 0 when
// the fade is over or cannot start. From {100, 20} to {60, 0} the differences are 40 and 20,
// giving ten steps: the first component drops 4 on each, the second 4 on every other one. The
// eleventh call frees the state and returns 0. Targets are read only on the first call.
int32_t StepPaletteTransition(int16_t* values, const int16_t* targets, int32_t count) {
  if (values == nullptr || targets == nullptr) return 0;
  if (stFade.bInitialise) {
    const int32_t components = count > 0 ? count : 0;
    // Two bytes per component, with room for at least one so that a count of zero does not ask for
    // an empty block.
    const uint32_t bytes = static_cast<uint32_t>(components > 0 ? components : 1) * 2;
    stFade.pAccumulators = static_cast<int16_t*>(AllocateGuardedMemory(bytes));
    stFade.pDeltas = static_cast<int16_t*>(AllocateGuardedMemory(bytes));
    stFade.pDirections = static_cast<int16_t*>(AllocateGuardedMemory(bytes));
    if (stFade.pAccumulators == nullptr || stFade.pDeltas == nullptr ||
        stFade.pDirections == nullptr) {
      ReleaseFade();
      return 0;
    }
    stFade.nComponents = components;
    int32_t largest = 0;
    for (int32_t i = 0; i < components; ++i) {
      const int32_t d = values[i] - targets[i];
      // A component already at its target gets a direction too, but its delta of 0 never lifts the
      // accumulator past the limit, so it stays put.
      stFade.pDirections[i] = static_cast<int16_t>(d < 0 ? kFadeStep : -kFadeStep);
      stFade.pDeltas[i] = static_cast<int16_t>(std::abs(d));
      if (std::abs(d) > largest) largest = std::abs(d);
    }
    stFade.nMaxDelta = largest;
    // The division rounds down: a largest difference of 42 gives ten steps and stops 2 short, and
    // one below 4 ends the fade on the first call without a move.
    stFade.nCountdown = largest / kFadeStep;
    for (int32_t i = 0; i < components; ++i) {
      stFade.pAccumulators[i] = static_cast<int16_t>(largest / kFadeStep);
    }
    stFade.bInitialise = 0;
  }
  if ((stFade.nCountdown & 0xFFFF) == 0) {
    ReleaseFade();
    return 0;
  }
  --stFade.nCountdown;
  // The fade's state was made for its first call's count; a larger count later must not run
  // past it.
  const int32_t components = count < stFade.nComponents ? count : stFade.nComponents;
  for (int32_t i = 0; i < components; ++i) {
    int32_t accumulator = stFade.pAccumulators[i] + stFade.pDeltas[i];
    // The largest component passes this test on every step, since it adds the full maximum to a
    // positive remainder; smaller ones must build up over several steps.
    if (accumulator > stFade.nMaxDelta) {
      accumulator -= stFade.nMaxDelta;
      values[i] = static_cast<int16_t>(values[i] + stFade.pDirections[i]);
    }
    stFade.pAccumulators[i] = static_cast<int16_t>(accumulator);
  }
  return 1;
}

// Abandons a fade midway; the next step call starts a new one from the values it is given.
void ResetPaletteFade() { ReleaseFade(); }
