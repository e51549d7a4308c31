// The per-user preference folder.
#include "port/preference_folder.h"

#include <SDL.h>

// Copies SDL's preference path into the caller's buffer and frees SDL's string.
int SdlGetPreferenceFolder(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  char* folder = SDL_GetPrefPath("Tarvex Systems", "ZV Mazrukai Yorn");
  if (folder == nullptr) return 0;
  const size_t length = SDL_strlcpy(buffer, folder, size);
  SDL_free(folder);
  // SDL_strlcpy returns the source's full length, so a length equal to size was already cut.
  if (length >= size) {
    buffer[0] = '\0';
    SDL_SetError("the preference folder's path is too long");
    return 0;
  }
  return 1;
}
