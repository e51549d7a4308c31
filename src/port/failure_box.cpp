// The failure box: text wrapped for SDL's box, which lays each line out unwrapped.
#include "port/failure_box.h"

#include <SDL.h>

#include <algorithm>

#include "launcher/launcher_entry.h"

namespace {

// SDL's box draws with a 12-point core X font, 7 to 9 pixels a character at 75 and 100 dpi;
// 12 leaves room for wide letters. Its text has 24 pixels of padding on either side.
constexpr int kGlyphWidth = 12;
constexpr int kBoxPadding = 48;
constexpr int kLongestLine = 80;
constexpr int kShortestLine = 20;
// The narrowest screen the program's windows are made for, for when no screen can be asked.
constexpr int kNarrowestScreen = 640;

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CharacterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The bytes of the first count characters.
size_t PrefixBytes(std::string_view text, size_t count) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (characters == count) return i;
    ++characters;
  }
  return text.size();
}

// How many characters of a word too long for the room go on this line: up to its last path
// separator or hyphen in the room, unless that leaves the line less than half full.
size_t CutCharacters(std::string_view word, size_t room) {
  size_t characters = 0;
  size_t cut = 0;
  for (size_t i = 0; i < word.size() && characters < room; ++i) {
    if (!StartsCharacter(word[i])) continue;
    ++characters;
    if (word[i] == '/' || word[i] == '\\' || word[i] == '-') cut = characters;
  }
  return cut > room / 2 ? cut : room;
}

// One line of the text (no line feed in it) wrapped onto out.
void WrapLine(std::string_view line, size_t width, std::string* out) {
  size_t used = 0;    // characters on the line being filled
  bool open = false;  // a word has been placed on it, so the next one needs its space
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(' ', start);
    std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
    for (;;) {
      const size_t space = open ? 1 : 0;
      const size_t length = CharacterCount(word);
      if (used + space + length <= width) {
        if (open) out->push_back(' ');
        out->append(word);
        used += space + length;
        open = true;
        break;
      }
      const size_t room = used + space < width ? width - used - space : 0;
      if (open && (length <= width || room == 0 || room < width / 4)) {
        out->push_back('\n');
        used = 0;
        open = false;
        continue;
      }
      const size_t bytes = PrefixBytes(word, CutCharacters(word, room));
      if (open) out->push_back(' ');
      out->append(word.substr(0, bytes));
      out->push_back('\n');
      word.remove_prefix(bytes);
      used = 0;
      open = false;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// The width in pixels of the screen the box will be on, without the desktop's panels.
int UsableScreenWidth() {
  if (const int width = SdlLauncherUsableScreenWidth(); width > 0) return width;
  SDL_Rect usable;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    return usable.w;
  }
  return kNarrowestScreen;
}

}  // namespace

int SdlMessageBoxColumns(int usableWidth) {
  return std::clamp((usableWidth - kBoxPadding) / kGlyphWidth, kShortestLine, kLongestLine);
}

std::string SdlWrapMessageBoxText(std::string_view text, int columns) {
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::string wrapped;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string_view::npos ? end : end - start), width, &wrapped);
    if (end == std::string_view::npos) break;
    wrapped.push_back('\n');
    start = end + 1;
  }
  return wrapped;
}

void SdlShowFailureBox(const char* title, const char* text) {
  const std::string wrapped = SdlWrapMessageBoxText(text, SdlMessageBoxColumns(UsableScreenWidth()));
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, wrapped.c_str(), nullptr) == 0) return;
  // SDL's box needs zenity or the X server's core fonts, which a desktop may lack; the
  // launcher's toolkit, whose window was just on the screen, shows it then, and wraps the text
  // itself, long words too.
  SdlShowLauncherMessageBox(title, text);
}
