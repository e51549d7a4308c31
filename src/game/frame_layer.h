// The DIB frame layer: the 320x200 indexed frame and its presentation in the game window.
#pragma once

struct SDL_Window;

// Installs the frame layer on the window.
void DIBinstall(SDL_Window* window);
// Shuts the video output down; harmless when not installed.
void DIBunInstall();
// Shuts the video output down and shrinks the window to 320x200 (before a notice box).
void DIBpositionWindow();
