// The zerovane executable: everything happens in the program entry.
#include "port/program_entry.h"

int main(int argc, char** argv) { return SdlProgramMain(argc, argv); }
