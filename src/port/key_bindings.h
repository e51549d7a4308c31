// The key binding text given by the launcher or its defaults.
#pragma once

// Takes the key binding text (one "action=binding[,binding]" line per action); an empty text
// keeps the defaults.
void SdlSetKeyBindings(const char* text);
