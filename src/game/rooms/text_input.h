// The one-line text entry of the barracks' name prompt and the simulator's name entry.
#pragma once

#include <cstdint>

// What a text input line takes besides letters and digits.
constexpr int16_t kTextInputMixedCase = 0;  // letters upper case while Shift is held
constexpr int16_t kTextInputUpperCase = 1;
constexpr int16_t kTextInputDigits = 2;     // digits only
constexpr int kTextInputLongest = 64;

// For its lifetime key presses reach the queue as virtual keys too, which text lines read, so
// that lines read one after another keep the keys typed between them. Key events queued before
// it without their virtual keys go, as do those left at its end when scan codes alone follow.
class ScopedTyping {
 public:
  ScopedTyping();
  ~ScopedTyping();
  ScopedTyping(const ScopedTyping&) = delete;
  ScopedTyping& operator=(const ScopedTyping&) = delete;

 private:
  int32_t nPrevious;
};

// The text input line at the current text context's cursor, starting from the buffer's text:
// 1 with the accepted text in buffer (max + 1 bytes), 0 when cancelled (Escape, or Enter on an
// empty text), the buffer then left as it was.
int ReadTextInput(char* buffer, int16_t max, int16_t mode);
// A one-line prompt panel at (x, y) with the text input line after the prompt: 1 when a
// non-empty text was confirmed into buffer, 0 otherwise.
int PromptForTextInput(int16_t x, int16_t y, const char* prompt, char* buffer, int16_t max,
                       int16_t mode);

// The character a key adds to a text of length characters in mode (shift: Shift is held), or 0
// when the key adds nothing. Keys are virtual-key codes: letters as upper-case characters.
char TextInputCharacter(int32_t key, int32_t length, int16_t mode, bool shift);
