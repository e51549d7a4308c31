// Resolution of key binding names under the current keyboard layout: mouse names, named keys,
// single characters through SDL's layout, the fallback keys and shifted symbols.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "port/input/key_bindings.h"
#include "port/input/nrv_key_bindings.h"
#include "port/printable_text.h"

namespace {

struct FallbackKey {
  char character;
  SDL_Scancode scancode;
};

// Keys used when the layout has no key that types the character unshifted.
constexpr FallbackKey kFallbackKeys[] = {
    {'+', SDL_SCANCODE_EQUALS}, {'-', SDL_SCANCODE_MINUS},     {',', SDL_SCANCODE_COMMA},
    {'.', SDL_SCANCODE_PERIOD}, {'\\', SDL_SCANCODE_BACKSLASH},
};

const SdlNamedKey* FindNamedKey(const char* name) {
  for (const SdlNamedKey& key : g_aSdlNamedKeys) {
    if (std::strcmp(key.szName, name) == 0) return &key;
  }
  return nullptr;
}

const SdlMouseInput* FindMouseInput(const char* name) {
  for (const SdlMouseInput& input : g_aSdlMouseInputs) {
    if (std::strcmp(input.szName, name) == 0) return &input;
  }
  return nullptr;
}

// The code point of a name that is exactly one UTF-8 character, else -1.
int32_t SingleCharacter(const char* name) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
  const size_t length = std::strlen(name);
  int expected;
  int32_t value;
  if (bytes[0] < 0x80) {
    expected = 1;
    value = bytes[0];
  } else if (bytes[0] >= 0xC0 && bytes[0] < 0xE0) {
    expected = 2;
    value = bytes[0] & 0x1F;
  } else if (bytes[0] >= 0xE0 && bytes[0] < 0xF0) {
    expected = 3;
    value = bytes[0] & 0x0F;
  } else if (bytes[0] >= 0xF0 && bytes[0] < 0xF8) {
    expected = 4;
    value = bytes[0] & 0x07;
  } else {
    return -1;
  }
  if (length != static_cast<size_t>(expected)) return -1;
  for (int i = 1; i < expected; ++i) {
    if (bytes[i] < 0x80 || bytes[i] > 0xBF) return -1;
    value = value << 6 | (bytes[i] & 0x3F);
  }
  return value;
}

// The key that types a character unshifted in the current layout, else its fallback key.
int32_t KeyTyping(int32_t character) {
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(character));
  if (scancode != SDL_SCANCODE_UNKNOWN) return scancode;
  for (const FallbackKey& fallback : kFallbackKeys) {
    if (fallback.character == character) return fallback.scancode;
  }
  return 0;
}

// A decoded name for a report: it may hold any byte but zero, and may be a UTF-8 character.
std::string Printable(const char* name) { return SdlPrintableText(name, std::strlen(name), true); }

bool ResolveBinding(const char* id, const SdlParsedBinding& parsed, SdlResolvedBinding* out) {
  *out = {};
  if (parsed.szModifier[0] != '\0') {
    const SdlNamedKey* modifier = FindNamedKey(parsed.szModifier);
    if (modifier == nullptr || modifier->wModifierMask == 0) {
      std::fprintf(stderr, "Key binding for %s: %s is not a modifier.\n", id,
                   Printable(parsed.szModifier).c_str());
      return false;
    }
    out->wModifierMask = modifier->wModifierMask;
  }
  if (const SdlMouseInput* mouse = FindMouseInput(parsed.szKey)) {
    out->wMouseCode = mouse->wMouseCode;
    return true;
  }
  if (const SdlNamedKey* key = FindNamedKey(parsed.szKey)) {
    out->nScancode = key->nScancode;
    out->nSecondScancode = key->nSecondScancode;
  } else {
    const int32_t character = SingleCharacter(parsed.szKey);
    int32_t scancode = character >= 0 ? KeyTyping(character) : 0;
    if (scancode == 0 && character > 0 && character < 0x80) {
      for (const auto& symbol : g_aSdlShiftedSymbols) {
        if (symbol[0] == character) {
          scancode = KeyTyping(symbol[1]);
          if (scancode != 0) out->wModifierMask |= kSdlModShift;
          break;
        }
      }
    }
    if (scancode == 0) {
      std::fprintf(stderr, "Key binding for %s: no key types \"%s\" on this keyboard.\n", id,
                   Printable(parsed.szKey).c_str());
      *out = {};
      return false;
    }
    out->nScancode = scancode;
  }
  // Escape always keeps its meaning, so a binding to it is dropped without a word.
  if (out->nScancode == SDL_SCANCODE_ESCAPE || out->nSecondScancode == SDL_SCANCODE_ESCAPE) {
    *out = {};
    return false;
  }
  return true;
}

}  // namespace

void SdlKeymapResolveAction(const char* id, SdlChangedAction* record) {
  for (int i = 0; i < kSdlBindingsPerAction; ++i) {
    if (i >= record->nCount || !ResolveBinding(id, record->aParsed[i], &record->aResolved[i])) {
      record->aResolved[i] = {};
    }
  }
}

int32_t SdlKeymapRecordButton(const SdlChangedAction* record, int32_t unboundButton) {
  if (!record->bPresent) return unboundButton;
  for (int k = 0; k < record->nCount; ++k) {
    if (const int32_t button = SdlBindingButton(record->aResolved[k])) return button;
  }
  return 0;
}

void SdlKeymapResolve() {
  if (g_bSdlKeymapResolved) return;
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (g_aSdlChangedActions[i].bPresent) {
      SdlKeymapResolveAction(g_aSdlKeyActions[i].szId, &g_aSdlChangedActions[i]);
    }
  }
  if (g_stSdlFullscreenBindings.bPresent) {
    SdlKeymapResolveAction("full-screen", &g_stSdlFullscreenBindings);
  }
  if (g_stSdlGunsButton.bPresent) SdlKeymapResolveAction("mouse-guns", &g_stSdlGunsButton);
  if (g_stSdlAfterburnerButton.bPresent) {
    SdlKeymapResolveAction("mouse-afterburner", &g_stSdlAfterburnerButton);
  }
  g_bSdlKeymapResolved = 1;
}

void SdlKeymapInvalidate() {
  g_bSdlKeymapResolved = 0;
  SdlNrvKeymapInvalidate();
}
