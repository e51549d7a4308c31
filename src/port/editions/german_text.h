// The German texts carried in the DOS executable.
#pragma once

// The number of German texts found in the executable at path; 0 when none or not the expected
// file. Above 0 the German text is in use.
int SdlLoadGermanText(const char* path);
// The number of German texts the executable at path carries, without loading them (0 when it
// cannot be read, is not the expected file or carries none); the launcher's German-text flag.
int SdlCountGermanText(const char* path);
// 1 while German texts are loaded.
int SdlUsingGermanText();
