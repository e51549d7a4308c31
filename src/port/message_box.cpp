// The failure box: text wrapped for SDL's box, which lays each line out unwrapped, and the
// guard that keeps the process SDL forks for the box from outliving the program.
#include "port/message_box.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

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

// SDL's X11 box shows itself in a forked child. The child inherits the toolkit's handler of a
// lost X connection, which calls exit(): the exit handlers of the launcher's toolkit then wait
// for a thread the fork does not have, and the child never ends. Nor did it end with the
// program, which SIGTERM could end while the box was up. So while the box is up the forking
// thread marks itself, and each child it forks is tied to the program's life and ends a lost
// connection with _exit. Only async-signal-safe calls run in the child.
thread_local pid_t nBoxProgram = 0;  // the program's id while this thread shows the box, else 0

void TieChildToProgram() {
  if (nBoxProgram == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != nBoxProgram) _exit(1);  // the program ended before the tie was made
}

int EndOnLostDisplay(void* /*display*/) { _exit(1); }

using LostDisplayHandler = int (*)(void* display);
using SetLostDisplayHandler = LostDisplayHandler (*)(LostDisplayHandler handler);

// Xlib's XSetIOErrorHandler, from the copy SDL and the toolkit load; null without Xlib.
SetLostDisplayHandler FindSetLostDisplayHandler() {
  static SetLostDisplayHandler set = [] {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return xlib != nullptr
               ? reinterpret_cast<SetLostDisplayHandler>(dlsym(xlib, "XSetIOErrorHandler"))
               : nullptr;
  }();
  return set;
}

// For the time the box is up. SDL's quit request from a signal would wait for a loop that no
// longer runs: the run is ending with the failure, so the signals end it.
class BoxGuard {
 public:
  BoxGuard() {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, TieChildToProgram); });
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGINT, &standard, &interrupt_);
    sigaction(SIGTERM, &standard, &terminate_);
    if (SetLostDisplayHandler set = FindSetLostDisplayHandler()) lostDisplay_ = set(EndOnLostDisplay);
    nBoxProgram = getpid();
  }
  ~BoxGuard() {
    nBoxProgram = 0;
    if (SetLostDisplayHandler set = FindSetLostDisplayHandler()) set(lostDisplay_);
    sigaction(SIGTERM, &terminate_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
  }
  BoxGuard(const BoxGuard&) = delete;
  BoxGuard& operator=(const BoxGuard&) = delete;

 private:
  struct sigaction interrupt_ = {};
  struct sigaction terminate_ = {};
  LostDisplayHandler lostDisplay_ = nullptr;
};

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
  BoxGuard guard;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, wrapped.c_str(), nullptr) == 0) return;
  // SDL's box needs zenity or the X server's core fonts, which a desktop may lack; the
  // launcher's toolkit, whose window was just on the screen, shows it then, and wraps the text
  // itself, long words too.
  SdlShowLauncherMessageBox(title, text);
}
