// The game's blocking key waits.
#pragma once

// Waits for a key press or a click: the key's DOS scan code (or virtual-key code), 28 for a
// click.
int WaitForInputKey();
