// The pad binding text given by the launcher or its defaults.
#pragma once

// Takes the pad binding text (one "control=function" line per control); an empty text keeps
// the defaults.
void SdlSetPadBindings(const char* text);
