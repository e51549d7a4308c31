// The program's blocking message boxes: their text wrapped to the screen, and no process of
// theirs left behind when the program ends while one is up; the failure box that ends a run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;

// Characters per line of SDL's own box on a screen whose usable width is that many pixels:
// never wider than the screen, and no longer than 80 characters on a large one.
int SdlMessageBoxColumns(int usableWidth);

// The text with its lines wrapped to at most columns characters (UTF-8 code points; lines it
// already has are kept): between words where it can, and a word longer than a line (a path) is
// cut after one of its separators, or else where the line ends.
std::string SdlWrapMessageBoxText(std::string_view text, int columns);

// A button of a box, as SDL's boxes take it: SDL_MESSAGEBOX_BUTTON_* flags, the id the box
// answers when it is chosen, and its caption.
struct SdlBoxButton {
  uint32_t flags;
  int id;
  const char* text;
};

// Shows SDL's blocking box (SDL_MESSAGEBOX_* flags, over parent when it is given) with the
// buttons, or with OK alone (Return and Escape) when none are given; its text wrapped to the
// screen of parent, else of the launcher's window. 0, with the chosen button's id in *chosen
// when asked, once the box is closed; -1, with SDL's error text, when it cannot be shown or a
// signal closed it.
// While it is up, a process forked to show it ends with the program, and with _exit when its
// X connection is lost; SIGINT and SIGTERM close it and then take the course they take when
// no box is up (in the game: SDL's quit request, which the frame loop takes).
int SdlShowMessageBox(uint32_t flags, const char* title, const char* text, SDL_Window* parent,
                      std::span<const SdlBoxButton> buttons = {}, int* chosen = nullptr);

// Shows the blocking error box of a failure that ends the run: SDL's, with the text wrapped to
// the screen the launcher's window was on, else the launcher toolkit's. As for the other boxes,
// a process forked to show it ends with the program; but SIGINT and SIGTERM end the program at
// once, since no loop is left to take SDL's quit request.
void SdlShowFailureBox(const char* title, const char* text);
