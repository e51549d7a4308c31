// Stand-in for the carrier visit loop until it is built: a visit before or after a flight goes
// straight on (the mission is launched, the debriefing, funerals, office and ceremonies end at
// once), and the player's funeral plays its films and the "THE END" ending.
#include <SDL.h>

#include "remake/nrv_campaign.h"
#include "remake/nrv_films.h"
#include "remake/nrv_sequences.h"

int SdlRunNrvCarrier(SDL_Window* window, SDL_Renderer* renderer, const char*, const char* resourcePath,
                     int32_t kind) {
  if (kind < 0 || kind > kNrvVisitFromSimulator) {
    SDL_SetError("NRV carrier: Unsupported NRV carrier visit");
    return -1;
  }
  if (kind != kNrvVisitPlayerFuneral) return 0;
  for (int32_t part = 0; part < 2; ++part) {
    const int played = SdlPlayNrvFuneralMovies(window, renderer, part);
    if (played == -1 || played == 2) return played;
  }
  return SdlShowNrvEnding(window, renderer, resourcePath, kNrvEndingTheEnd);
}
