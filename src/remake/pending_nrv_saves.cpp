// Stand-in for the remake's save store until the remake path is built: it holds nothing and
// takes nothing (the remake never flies in this build, so nothing asks).
#include "remake/nrv_saves.h"

int SdlReadNrvSaveGame(int, uint8_t*) { return 0; }
int SdlWriteNrvSaveGame(int, const uint8_t*) { return 0; }
int SdlSaveNrvGame(int) { return 0; }
