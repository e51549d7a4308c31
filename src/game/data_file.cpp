// TEMPORARY stubs, replaced by the real implementation.
#include "game/data_file.h"
// Touches no file: opening, creating and seeking return -1, while reading and writing return 0 and
// leave the buffer unchanged.
int16_t nPacketError = 0;
int OpenDataFileOrDie(const char*) { return -1; }
int CreateDataFile(const char*) { return -1; }
int ReadDataFileAtOffset(int, int64_t, int64_t, void*) { return 0; }
int WriteDataFileAtOffset(int, int64_t, int64_t, const void*) { return 0; }
int64_t SeekDataFile(int, int64_t, int) { return -1; }
void CloseDataFile(int) {}
