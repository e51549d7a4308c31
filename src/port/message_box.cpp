// The program's message boxes: text wrapped for SDL's box, which lays each line out unwrapped,
// and the guard that keeps the process SDL forks for a box from outliving the program.
#include "port/message_box.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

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

// The width in pixels of the screen the box will be on, without the desktop's panels: that of
// the parent window, else the one the launcher's window was on.
int UsableScreenWidth(SDL_Window* parent) {
  SDL_Rect usable;
  if (parent != nullptr) {
    const int display = SDL_GetWindowDisplayIndex(parent);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) return usable.w;
  }
  if (const int width = SdlLauncherUsableScreenWidth(); width > 0) return width;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    return usable.w;
  }
  return kNarrowestScreen;
}

// Taken before SDL is asked anything: the text is often SDL's error text, which the next
// failing call of SDL's would overwrite.
std::string WrappedForScreen(const char* text, SDL_Window* parent) {
  const std::string whole = text != nullptr ? text : "";
  return SdlWrapMessageBoxText(whole, SdlMessageBoxColumns(UsableScreenWidth(parent)));
}

// SDL's X11 box shows itself in a forked child. The child inherits the toolkit's handler of a
// lost X connection, which calls exit(): the exit handlers of the launcher's toolkit then wait
// for a thread the fork does not have, and the child never ends. Nor did it end with the
// program, which SIGTERM could end while the box was up. So while a box is up the forking
// thread marks itself, and each child it forks is tied to the program's life and ends a lost
// connection with _exit. Only async-signal-safe calls run in the child and in the handlers.
thread_local pid_t nBoxProgram = 0;  // the program's id while this thread shows a box, else 0

// The box's process and a signal that came while the box was up, in memory shared with that
// process. Each side stores its own and then loads the other's, so that a signal that comes
// while the process is being forked either finds the process or is found by it.
struct BoxShare {
  std::atomic<pid_t> child;  // the box's process, or 0
  std::atomic<int> signal;   // SIGINT or SIGTERM once one came, else 0
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
BoxShare* pBoxShare = nullptr;  // mapped at the first box; stays null where it cannot be

void TieChildToProgram() {
  if (nBoxProgram == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != nBoxProgram) _exit(1);  // the program ended before the tie was made
  if (pBoxShare == nullptr) return;
  pBoxShare->child.store(getpid());
  if (pBoxShare->signal.load() != 0) _exit(1);  // the box was closed before it showed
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

// What SIGINT and SIGTERM do while a box is up.
enum class BoxSignals {
  // The failure box: SDL's quit request from a signal would wait for a loop that no longer
  // runs; the run is ending with the failure, so the signals end it.
  kEndTheRun,
  // A box in the game blocks the frame loop: the box closes, and the signal then takes the
  // course it takes without a box, SDL's quit request that the frame loop ends the game with.
  kCloseTheBox,
};

constexpr int kBoxSignals[] = {SIGINT, SIGTERM};
// The actions of SIGINT and SIGTERM when the box came up, and what they do while it is up.
struct sigaction aSignalActionsBeforeBox[2];
BoxSignals eBoxSignals = BoxSignals::kEndTheRun;

void OnSignalWhileBoxIsUp(int signal, siginfo_t* info, void* context) {
  if (pBoxShare != nullptr) {
    pBoxShare->signal.store(signal);
    if (const pid_t child = pBoxShare->child.load(); child > 0) kill(child, SIGKILL);
  }
  const struct sigaction& before = aSignalActionsBeforeBox[signal == SIGINT ? 0 : 1];
  if (eBoxSignals == BoxSignals::kEndTheRun || before.sa_handler == SIG_DFL) {
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);  // taken with its default action as this handler returns
  } else if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else {
    before.sa_handler(signal);
  }
}

// For the time a box is up.
class BoxGuard {
 public:
  explicit BoxGuard(BoxSignals signals) {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
      void* shared = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
      if (shared != MAP_FAILED) pBoxShare = new (shared) BoxShare{};
      pthread_atfork(nullptr, nullptr, TieChildToProgram);
    });
    if (pBoxShare != nullptr) {
      pBoxShare->child.store(0);
      pBoxShare->signal.store(0);
    }
    eBoxSignals = signals;
    struct sigaction closing = {};
    closing.sa_sigaction = OnSignalWhileBoxIsUp;
    closing.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&closing.sa_mask);
    for (int i = 0; i < 2; ++i) {
      sigaction(kBoxSignals[i], nullptr, &aSignalActionsBeforeBox[i]);
      // A signal the program ignores is left ignored, box or not.
      const bool ignored = aSignalActionsBeforeBox[i].sa_handler == SIG_IGN &&
                           (aSignalActionsBeforeBox[i].sa_flags & SA_SIGINFO) == 0;
      if (signals == BoxSignals::kCloseTheBox && ignored) continue;
      sigaction(kBoxSignals[i], &closing, nullptr);
    }
    if (SetLostDisplayHandler set = FindSetLostDisplayHandler()) lostDisplay_ = set(EndOnLostDisplay);
    nBoxProgram = getpid();
  }
  ~BoxGuard() {
    nBoxProgram = 0;
    if (SetLostDisplayHandler set = FindSetLostDisplayHandler()) set(lostDisplay_);
    // The box's process has been reaped: no signal may look for it any longer.
    if (pBoxShare != nullptr) pBoxShare->child.store(0);
    for (int i = 0; i < 2; ++i) sigaction(kBoxSignals[i], &aSignalActionsBeforeBox[i], nullptr);
  }
  BoxGuard(const BoxGuard&) = delete;
  BoxGuard& operator=(const BoxGuard&) = delete;

 private:
  LostDisplayHandler lostDisplay_ = nullptr;
};

// SDL's box; the caller holds the guard.
int ShowBox(uint32_t flags, const char* title, const char* text, SDL_Window* parent,
            std::span<const SdlBoxButton> buttons, int* chosen) {
  const std::string wrapped = WrappedForScreen(text, parent);
  std::vector<SDL_MessageBoxButtonData> shown;
  for (const SdlBoxButton& button : buttons) {
    shown.push_back({button.flags, button.id, button.text});
  }
  // SDL's simple box: OK alone, which Return and Escape choose.
  if (shown.empty()) {
    constexpr uint32_t kEitherKey =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    shown.push_back({kEitherKey, 0, "OK"});
  }
  const SDL_MessageBoxData box = {flags,          parent,       title != nullptr ? title : "",
                                  wrapped.c_str(), static_cast<int>(shown.size()), shown.data(),
                                  nullptr};
  int button = 0;
  const int result = SDL_ShowMessageBox(&box, &button);
  if (chosen != nullptr) *chosen = button;
  return result;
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

int SdlShowMessageBox(uint32_t flags, const char* title, const char* text, SDL_Window* parent,
                      std::span<const SdlBoxButton> buttons, int* chosen) {
  const BoxGuard guard(BoxSignals::kCloseTheBox);
  return ShowBox(flags, title, text, parent, buttons, chosen);
}

void SdlShowFailureBox(const char* title, const char* text) {
  const BoxGuard guard(BoxSignals::kEndTheRun);
  if (ShowBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr, {}, nullptr) == 0) return;
  // SDL's box needs zenity or the X server's core fonts, which a desktop may lack; the
  // launcher's toolkit, whose window was just on the screen, shows it then, and wraps the text
  // itself, long words too.
  SdlShowLauncherMessageBox(title, text);
}
