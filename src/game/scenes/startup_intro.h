// The DOS startup intro.
#pragma once

// Plays the intro when the edition and renderer show it.
void SdlPlayDosStartupIntro();
