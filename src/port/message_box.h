// The blocking error box that shows a failure ending the run: its text wrapped to the screen,
// and no process of its own left behind when the program ends while it is up.
#pragma once

#include <string>
#include <string_view>

// Characters per line of SDL's own box on a screen whose usable width is that many pixels:
// never wider than the screen, and no longer than 80 characters on a large one.
int SdlMessageBoxColumns(int usableWidth);

// The text with its lines wrapped to at most columns characters (UTF-8 code points; lines it
// already has are kept): between words where it can, and a word longer than a line (a path) is
// cut after one of its separators, or else where the line ends.
std::string SdlWrapMessageBoxText(std::string_view text, int columns);

// Shows the blocking error box: SDL's, with the text wrapped to the screen the launcher's
// window was on, else the launcher toolkit's. While it is up, SIGINT and SIGTERM end the
// program at once, and a process forked to show it ends with it and with _exit.
void SdlShowFailureBox(const char* title, const char* text);
