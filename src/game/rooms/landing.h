// Landing, ejection, stranding, funerals and the animation demo loop.
#pragma once

#include <cstdint>

// The carrier approach around the object the player touched last (-1 none).
void ShowCarrierLaunchSequence(int8_t object);
// The landing scene for the ship's damage level 0-3.
void landing(int16_t damageLevel);
void ejection_sequence();
void stranded_sequence();
// The funeral of a wingman (0) or of the player (1).
void funeral_sequence(int32_t player);
// The scene director's line over the funeral: the text shown while funeral frames play for
// sixtieths, or until Escape, a key or a click.
void funeral_wingman(const char* text, int16_t sixtieths);
// Plays animation demo n for ever; ends the program through the exit routine.
[[noreturn]] void RunAnimationDemoLoop(int32_t demo);
