// Edition tests of the installed data.
#pragma once

// 1 when the DOS release's data is installed.
int SdlUsingDosData();
