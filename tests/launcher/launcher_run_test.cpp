// The real program started with no options, as a player starts it, on an X server of the test's
// own with a home folder whose only installation lies in "GOG Games": the launcher opens on that
// installation, its Start button (clicked through the X server) starts the game in it, and its
// Cancel button ends the program without writing anything. A game that cannot start says why in
// a message box that fits the screen and leaves no process behind, as do the game's own boxes
// over its window, and Ctrl+C or SIGTERM end the launcher also after its Joystick tab was opened.
// A key changed on the Keyboard and mouse tab is in the settings the game starts with.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/installation.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "fixtures/x_server.h"
#include "launcher_test_support.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;
using zv_fixtures::CoreFonts;
using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;
using zv_launcher_tests::XDisplay;

// The leak checker's options without its note of the suppressions it used, which would be the
// only words of a run that says nothing.
std::string LeakOptions() {
  const char* options = std::getenv("LSAN_OPTIONS");
  return std::string(options != nullptr ? options : "") + ":print_suppressions=0";
}

// A player's desktop: an X server (with the machine's core fonts unless said otherwise), a home
// folder with an installation in "GOG Games" (of the DOS edition unless said otherwise), and a
// working folder elsewhere.
struct Desktop {
  explicit Desktop(CoreFonts fonts = CoreFonts::kSystem,
                   zv_fixtures::Edition edition = zv_fixtures::Edition::kDos)
      : server(zv_fixtures::FindXvfb(), fonts),
        root(fs::canonical(zv_fixtures::WriteInstallation(home, "GOG Games/Zerovane", edition))
                 .string()) {
    chmod(runtime.path().c_str(), 0700);
  }
  std::map<std::string, std::string> Environment() const {
    std::map<std::string, std::string> environment = {
        {"HOME", home.path()},
        {"XDG_DATA_HOME", home.Join("data")},
        {"XDG_CONFIG_HOME", home.Join("config")},
        {"XDG_RUNTIME_DIR", runtime.path()},
        {"DISPLAY", server.display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"ASAN_OPTIONS", zv_fixtures::AsanOptionsForX11()},
        {"LSAN_OPTIONS", LeakOptions()},
        {"SDL_VIDEO_DUMMY_SAVE_FRAMES", "1"}};
    for (const auto& [name, value] : extra) environment[name] = value;
    return environment;
  }
  std::string SettingsPath() const {
    return home.Join("data/Tarvex Systems/ZV Mazrukai Yorn/launcher.ini");
  }
  bool FramesShown() const {
    for (const auto& entry : fs::directory_iterator(root + "/GAMEDAT")) {
      if (entry.path().extension() == ".bmp") return true;
    }
    return false;
  }

  TempDir home;
  TempDir work;
  TempDir runtime;
  zv_fixtures::XServer server;
  std::string root;
  std::map<std::string, std::string> extra;  // set on top of the rest
};

// Where an element is in a window of that size showing a usable DOS installation, in window
// coordinates: the same window laid out off screen.
std::optional<zv1_launcher::LauncherWindow::ItemGeometry> TwinGeometry(const std::string& name,
                                                                     int width, int height) {
  auto twin = zv_launcher_tests::MakeWindow();
  twin->set_path_valid(true);
  twin->set_dos_data(true);
  twin->set_status(zv1_launcher::LauncherMessage::EditionDos);
  twin->window().set_size(width, height);
  return twin->item_geometry(name);
}
QRect ButtonGeometry(const std::string& name, int width, int height) {
  const auto geometry = TwinGeometry(name, width, height);
  if (!geometry) return {};
  return QRect(static_cast<int>(geometry->x), static_cast<int>(geometry->y),
               static_cast<int>(geometry->width), static_cast<int>(geometry->height));
}

// The launcher's window: titled as the game and at least as large as its least size, which a
// message box of the same title is not.
std::optional<XDisplay::Window> LauncherWindowOn(XDisplay& display) {
  for (const XDisplay::Window& window : display.find_all("Zerovane")) {
    if (window.width >= 480 && window.height >= 360) return window;
  }
  return std::nullopt;
}
std::optional<XDisplay::Window> MessageBoxOn(XDisplay& display,
                                             const std::string& title = "Zerovane") {
  for (const XDisplay::Window& window : display.find_all(title)) {
    if (window.height < 360) return window;
  }
  return std::nullopt;
}

// A picture that shows more than its background.
bool Drawn(const QImage& picture) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height() && colours.size() < 2; y += 2) {
    for (int x = 0; x < picture.width() && colours.size() < 2; x += 2) {
      colours.insert(picture.pixel(x, y));
    }
  }
  return colours.size() >= 2;
}

// The live processes of the program this test started: its children named "zerovane", which
// with the test as their subreaper include those the program left when it ended. Those that
// ended are reaped when asked (never while a run still waits for its program).
std::vector<pid_t> ProgramProcesses(bool reapEnded = false) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    const size_t open = line.find('(');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent != getpid() || line.substr(open + 1, close - open - 1) != "zerovane") continue;
    const auto pid = static_cast<pid_t>(std::stoi(name));
    if (state != 'Z') {
      found.push_back(pid);
    } else if (reapEnded) {
      waitpid(pid, nullptr, WNOHANG);
    }
  }
  return found;
}
pid_t ProgramProcess() {
  const std::vector<pid_t> processes = ProgramProcesses();
  return processes.empty() ? -1 : processes.front();
}

// Whether the picture shows the window drawn whole, as the player would click it: its title band
// and the caption of the button (dark text on the button's face).
bool ShowsTheWindowWithItsButton(const QImage& picture, const QRect& button) {
  if (picture.isNull() || button.isEmpty() || picture.pixelColor(20, 20) != QColor("#000018")) {
    return false;
  }
  int caption = 0;
  for (int y = button.top(); y <= button.bottom() && y < picture.height(); ++y) {
    for (int x = button.left(); x <= button.right() && x < picture.width(); ++x) {
      caption += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
    }
  }
  return caption > 20;
}

// Waits until the launcher's window shows itself drawn whole and still (the same picture on two
// looks in a row: Qt has laid it out and drawn what the player would click), keeps that picture
// and clicks the button once. Nothing here waits for a time: a click given before the window
// could take it is what the wait rules out.
class ClickOnceShown {
 public:
  ClickOnceShown(XDisplay& display, std::string button) : display_(display), button_(std::move(button)) {}

  // False while the window has not been clicked yet.
  bool Clicked() {
    if (clicked_) return true;
    const auto window = LauncherWindowOn(display_);
    if (!window) return false;
    const QRect button = ButtonGeometry(button_, window->width, window->height);
    QImage shown = display_.picture(*window);
    if (!ShowsTheWindowWithItsButton(shown, button)) {
      last_ = QImage();
      return false;
    }
    const bool still = shown == last_;
    last_ = shown;
    if (!still) return false;
    picture_ = shown;
    const QPoint centre = button.center();
    display_.click(window->x + centre.x(), window->y + centre.y());
    clicked_ = true;
    return true;
  }
  const QImage& picture() const { return picture_; }

 private:
  XDisplay& display_;
  std::string button_;
  QImage last_;
  bool clicked_ = false;
  QImage picture_;
};

// The program started with no options on the desktop; once its window shows, the button is
// clicked; the run ends when finished() says so (asked with the X server and the picture of the
// launcher before the click) or the program ends by itself.
struct LauncherRun {
  zv_fixtures::ProgramRun run;
  QImage picture;  // the launcher as it was shown before the click
};
using Finished = std::function<bool(XDisplay& display, const QImage& before)>;
LauncherRun ClickAndRun(const Desktop& desktop, const std::string& button,
                        const Finished& finished,
                        const std::string& program = zv_fixtures::ProgramPath()) {
  LauncherRun result;
  if (desktop.server.display().empty()) {
    ADD_FAILURE() << "Xvfb did not start (the package xvfb)";
    return result;
  }
  XDisplay display(desktop.server.display());
  if (!display.connected()) {
    ADD_FAILURE() << "cannot reach the X server";
    return result;
  }
  ClickOnceShown click(display, button);
  result.run = zv_fixtures::RunProgramUntil(
      program, {}, desktop.work.path(), desktop.Environment(),
      [&] { return click.Clicked() && finished(display, click.picture()); },
      std::chrono::seconds(180));
  result.picture = click.picture();
  return result;
}

TEST(LauncherRun, StartOpensTheGameOnTheInstallationFoundInGogGames) {
  Desktop desktop;
  const LauncherRun result = ClickAndRun(
      desktop, "start_button", [&](XDisplay&, const QImage&) { return desktop.FramesShown(); });
  const zv_fixtures::ProgramRun& run = result.run;
  ASSERT_FALSE(result.picture.isNull()) << "no launcher window appeared: " << run.err;
  result.picture.save(QString::fromStdString(zv_launcher_tests::ArtefactFolder() +
                                             "/launcher_run.png"));
  EXPECT_EQ(result.picture.pixelColor(20, 20), QColor("#000018")) << "the title band is drawn";
  EXPECT_TRUE(run.reached) << "the game showed no frame after Start: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("DOS TarvexFX audio enabled"), std::string::npos) << run.err;
  // The settings of the accepted launch, the installation the launcher chose by itself first.
  const std::string settings = ReadWholeFile(desktop.SettingsPath());
  EXPECT_EQ(settings.rfind("[launcher]\ngame_directory=\"" + desktop.root + "\"\n", 0), 0u)
      << settings;
  EXPECT_NE(settings.find("\nautosave=1\n"), std::string::npos) << settings;
}

TEST(LauncherRun, CancelEndsTheProgramAndWritesNothing) {
  Desktop desktop;
  // The program ends by itself.
  const LauncherRun result =
      ClickAndRun(desktop, "cancel_button", [](XDisplay&, const QImage&) { return false; });
  ASSERT_FALSE(result.picture.isNull()) << "no launcher window appeared: " << result.run.err;
  EXPECT_EQ(result.run.status, 0) << result.run.err;
  EXPECT_EQ(result.run.err, "");
  EXPECT_FALSE(fs::exists(desktop.SettingsPath()));
  EXPECT_FALSE(desktop.FramesShown());
}

// The program as a player may keep it: deep in a folder whose name is one long word.
struct ProgramInLongFolder {
  TempDir dir;
  std::string path = zv_fixtures::ProgramWithFiles(
      dir,
      "Games/ZerovaneMazrukaiYornWithDarkwakeOneAndTwoAndTheirSpeechPacks"
      "InstalledFromTheCollectorsEditionDiscsOfNineteenNinetyTwo",
      {});
};

// A start-up failure after the launcher ran, as the player's settings and installation make it:
// Español chosen at an earlier start, with no Spanish catalog beside the program, stops the
// program's start-up (with the program's folder in the text, and SDL's video not started: on
// the dummy driver a frame would show that the game went on); a damaged file of the installation
// stops the game's own start-up, with its window open on the X server as a player's is (SDL's
// box cannot be shown beside the dummy driver) and SDL holding SIGTERM for its quit request.
struct Failure {
  const char* settings;
  const char* emptied;  // a file of GAMEDAT made empty, or null
  const char* video;    // SDL's video driver, or null for the tests' dummy driver
  const char* why;
};
constexpr Failure kLanguageFailure = {"[launcher]\nlanguage=1\n", nullptr, nullptr,
                                      "Cannot load game language: "};
constexpr Failure kGameFailure = {"[launcher]\n", "CURSOR.000", "x11",
                                  "Cannot load section 0 of CURSOR.000: the file is empty."};
void Prepare(Desktop& desktop, const Failure& failure) {
  fs::create_directories(fs::path(desktop.SettingsPath()).parent_path());
  std::ofstream(desktop.SettingsPath()) << failure.settings;
  if (failure.emptied != nullptr) {
    std::ofstream(desktop.root + "/GAMEDAT/" + failure.emptied, std::ios::trunc);
  }
  if (failure.video != nullptr) desktop.extra["SDL_VIDEODRIVER"] = failure.video;
}

// Who shows the box: SDL, where the X server has a core font it takes, else the launcher's
// toolkit. The toolkit names its windows' class; SDL's box has none.
struct BoxKind {
  CoreFonts fonts;
  bool sdl;
  const char* name;
};
constexpr BoxKind kSdlBox = {CoreFonts::kTestFont, true, "SDL's box"};
constexpr BoxKind kToolkitBox = {CoreFonts::kBuiltIn, false, "the toolkit's box"};
bool ShownBySdl(XDisplay& display, const XDisplay::Window& box) {
  return display.window_class(box).empty();
}

// A game that cannot start after the launcher ran says why in a message box titled as the game
// and wholly on the screen, also with the long folder in its text; its OK (Return) ends the
// program with the failure's status.
TEST(LauncherRun, AGameThatCannotStartSaysWhyInAMessageBox) {
  struct Case {
    BoxKind box;
    Failure failure;
    const char* artefact;
  };
  const Case cases[] = {
      {kSdlBox, kLanguageFailure, "launcher_failure_sdl.png"},
      {kSdlBox, kGameFailure, "launcher_game_failure_sdl.png"},
      {kToolkitBox, kLanguageFailure, "launcher_failure.png"},
      {kToolkitBox, kGameFailure, "launcher_game_failure.png"},
  };
  const ProgramInLongFolder program;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box.name) + ", " + c.failure.why);
    Desktop desktop(c.box.fonts);
    Prepare(desktop, c.failure);
    std::optional<XDisplay::Window> shown;
    bool bySdl = false;
    QImage box;
    bool answered = false;
    std::chrono::steady_clock::time_point answered_at;
    const LauncherRun result = ClickAndRun(
        desktop, "start_button",
        [&](XDisplay& display, const QImage&) {
          const auto window = MessageBoxOn(display);
          if (!window) return false;
          if (!shown) bySdl = ShownBySdl(display, *window);
          shown = window;
          // A box cut by the screen's edges shows no whole picture: the run ends here.
          if (window->x < 0 || window->x + window->width > zv_fixtures::kXServerWidth) return true;
          const auto now = std::chrono::steady_clock::now();
          // A key the box did not take in time (a slow machine) is given again.
          if (answered && now - answered_at < std::chrono::seconds(5)) return false;
          const QImage picture = display.picture(*window);
          if (!Drawn(picture)) return false;
          if (box.isNull()) box = picture;
          display.move(window->x + window->width / 2, window->y + window->height / 2);
          display.focus(*window);
          display.key(0xff0d);  // Return
          answered = true;
          answered_at = now;
          return false;  // the program ends by itself
        },
        program.path);
    const zv_fixtures::ProgramRun& run = result.run;
    ASSERT_FALSE(result.picture.isNull()) << "no launcher window appeared: " << run.err;
    ASSERT_TRUE(shown) << "no message box titled Zerovane: " << run.err;
    EXPECT_EQ(bySdl, c.box.sdl) << run.err;
    EXPECT_GE(shown->x, 0) << "the box is " << shown->width << " px wide";
    EXPECT_LE(shown->x + shown->width, zv_fixtures::kXServerWidth)
        << "the box is " << shown->width << " px wide";
    EXPECT_FALSE(box.isNull()) << "the box showed no picture: " << run.err;
    if (!box.isNull()) {
      box.save(QString::fromStdString(zv_launcher_tests::ArtefactFolder() + "/" + c.artefact));
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.failure.why), std::string::npos) << run.err;
    if (c.failure.emptied == nullptr) {
      const std::string folder = fs::canonical(fs::path(program.path).parent_path()).string();
      EXPECT_NE(run.err.find(folder), std::string::npos) << run.err;
      EXPECT_FALSE(desktop.FramesShown());
    }
  }
}

// For the test's lifetime, the processes a program of the test leaves when it ends become the
// test's children, so that they can be found and reaped.
class ScopedSubreaper {
 public:
  ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  ScopedSubreaper(const ScopedSubreaper&) = delete;
  ScopedSubreaper& operator=(const ScopedSubreaper&) = delete;
};

// Whether every process of the program has ended within the limit (a guard against processes
// that never end, not a wait for a time: the answer comes as soon as the last one is gone). Those
// still there at the limit are ended, so that no run outlives the test.
bool ProgramProcessesEnd(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ProgramProcesses(true).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      for (const pid_t left : ProgramProcesses(true)) kill(left, SIGKILL);
      while (!ProgramProcesses(true).empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The game started from the launcher on the desktop, and once the message box with the title is
// up the run ends: with SIGTERM, or by the X server going away, after which the program should
// end by itself.
struct BoxRun {
  LauncherRun result;
  bool shown = false;
  XDisplay::Window window;  // the box, once shown
  bool bySdl = false;       // the box was SDL's
};
BoxRun EndWhileABoxIsUp(Desktop& desktop, const std::string& title, bool serverGoes) {
  BoxRun box;
  box.result = ClickAndRun(desktop, "start_button", [&](XDisplay& display, const QImage&) {
    if (box.shown) return false;  // the X server went: the program ends by itself
    const auto window = MessageBoxOn(display, title);
    if (!window) return false;
    box.shown = true;
    box.window = *window;
    box.bySdl = ShownBySdl(display, *window);
    if (!serverGoes) return true;  // the run's end sends SIGTERM
    desktop.server.Stop();
    return false;
  });
  return box;
}

// While the failure box is up, the program ends at once with SIGTERM (also once SDL took the
// signal for its quit request), or by itself when its X server goes away; either way no process
// of the program's is left, not even the one SDL's box forks for itself.
TEST(LauncherRun, NoProcessOfTheProgramOutlivesItsFailureBox) {
  struct Case {
    BoxKind box;
    Failure failure;
    bool serverGoes;  // else SIGTERM
  };
  const Case cases[] = {
      {kSdlBox, kGameFailure, false},
      {kSdlBox, kLanguageFailure, true},
      {kToolkitBox, kGameFailure, false},
      {kToolkitBox, kLanguageFailure, true},
  };
  const ScopedSubreaper subreaper;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box.name) + (c.serverGoes ? ", the X server gone" : ", SIGTERM"));
    Desktop desktop(c.box.fonts);
    Prepare(desktop, c.failure);
    const BoxRun box = EndWhileABoxIsUp(desktop, "Zerovane", c.serverGoes);
    const zv_fixtures::ProgramRun& run = box.result.run;
    ASSERT_FALSE(box.result.picture.isNull()) << "no launcher window appeared: " << run.err;
    ASSERT_TRUE(box.shown) << "no message box titled Zerovane: " << run.err;
    EXPECT_EQ(box.bySdl, c.box.sdl) << run.err;
    EXPECT_EQ(run.status, c.serverGoes ? 1 : 128 + SIGTERM) << run.err;
    EXPECT_TRUE(ProgramProcessesEnd(std::chrono::seconds(60)))
        << "a process of the program outlived it: " << run.err;
  }
}

// Boxes of the game's own over its window (on the X server, as a player's is), as the player's
// files make them: in a re-release installation whose data folder is spelled GameDat, the game
// looks for its streams folder inside it, and the title's music stops the game with the
// "NOTICE" box; a folder where the remake's save file should be shows "NRV saves unavailable"
// with the file's path in its text, longer than the screen is wide, after which the remake
// goes on.
struct GameBox {
  const char* title;
  zv_fixtures::Edition edition;
  void (*prepare)(Desktop& desktop);
  int statusAfterTerm;  // the status the game ends with when SIGTERM came while the box was up
};
const GameBox kGameBoxes[] = {
    {"NOTICE", zv_fixtures::Edition::kReRelease,
     [](Desktop& desktop) { fs::rename(desktop.root + "/GAMEDAT", desktop.root + "/GameDat"); },
     1},  // the game ends after its notice
    {"NRV saves unavailable", zv_fixtures::Edition::kRemake,
     [](Desktop& desktop) {
       fs::create_directories(
           desktop.home.Join("data/Tarvex Systems/ZV Mazrukai Yorn/nrv-demo-saves.dat"));
     },
     0},  // the quit request SDL made of the signal ends the remake
};

// A box of the game's lies wholly on the screen. SIGTERM while it is up closes it, and the game
// then takes the signal as it takes it without a box; the X server going away ends the game
// too. Either way no process of the program's is left, not even the one SDL's box forks for
// itself.
TEST(LauncherRun, NoProcessOfTheProgramOutlivesABoxOfTheGame) {
  const ScopedSubreaper subreaper;
  for (const GameBox& game : kGameBoxes) {
    for (const bool serverGoes : {false, true}) {
      SCOPED_TRACE(std::string(game.title) + (serverGoes ? ", the X server gone" : ", SIGTERM"));
      Desktop desktop(kSdlBox.fonts, game.edition);
      game.prepare(desktop);
      desktop.extra["SDL_VIDEODRIVER"] = "x11";
      // SDL unloads Mesa's driver as the remake ends, after which the leak checker would take
      // what the driver still held for lost; kept loaded, it is seen as held.
      desktop.extra["LD_PRELOAD"] = ZV_KEEP_MODULES_LIBRARY;
      desktop.extra["ASAN_OPTIONS"] =
          zv_fixtures::AsanOptionsForX11() + ":verify_asan_link_order=0";
      const BoxRun box = EndWhileABoxIsUp(desktop, game.title, serverGoes);
      const zv_fixtures::ProgramRun& run = box.result.run;
      ASSERT_FALSE(box.result.picture.isNull()) << "no launcher window appeared: " << run.err;
      ASSERT_TRUE(box.shown) << "no message box titled " << game.title << ": " << run.err;
      EXPECT_TRUE(box.bySdl) << run.err;
      EXPECT_GE(box.window.x, 0) << "the box is " << box.window.width << " px wide";
      EXPECT_LE(box.window.x + box.window.width, zv_fixtures::kXServerWidth)
          << "the box is " << box.window.width << " px wide";
      EXPECT_EQ(run.status, serverGoes ? 1 : game.statusAfterTerm) << run.err;
      EXPECT_TRUE(ProgramProcessesEnd(std::chrono::seconds(60)))
          << "a process of the program outlived it: " << run.err;
    }
  }
}

// Where the elements the player uses are in a window of that size on its Keyboard and mouse tab,
// in window coordinates: the same window laid out off screen, then with the capture dialog of
// pitch up's key open.
struct KeyboardTabPlaces {
  KeyboardTabPlaces(int width, int height) {
    auto twin = zv_launcher_tests::MakeWindow();
    twin->set_path_valid(true);
    twin->set_dos_data(true);
    twin->set_status(zv1_launcher::LauncherMessage::EditionDos);
    twin->set_settings_tab(3);
    twin->window().set_size(width, height);
    twin->show();
    zv1_launcher::ProcessUiEvents();
    tabs = twin->item_geometry("tab_area");
    chip = twin->item_geometry("binding_chip_2_0");
    start = twin->item_geometry("start_button");
    if (zv_launcher_tests::Click(*twin, "binding_chip_2_0")) {
      dialog = twin->item_geometry("capture_key_area");
    }
  }
  bool complete() const { return tabs && chip && start && dialog; }
  // A point under the shade only, left of the dialog near its top.
  QPoint shaded() const {
    return QPoint(static_cast<int>(dialog->x) - 12, static_cast<int>(dialog->y) + 6);
  }

  std::optional<zv1_launcher::LauncherWindow::ItemGeometry> tabs, chip, start, dialog;
};
QRect Area(const zv1_launcher::LauncherWindow::ItemGeometry& geometry) {
  return QRect(static_cast<int>(geometry.x), static_cast<int>(geometry.y),
               static_cast<int>(geometry.width), static_cast<int>(geometry.height));
}
QPoint Centre(const zv1_launcher::LauncherWindow::ItemGeometry& geometry) {
  return QPoint(static_cast<int>(geometry.x + geometry.width / 2),
                static_cast<int>(geometry.y + geometry.height / 2));
}
// The mean lightness of the 5x5 pixels around the point.
double Lightness(const QImage& picture, QPoint at) {
  double sum = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) sum += picture.pixelColor(at + QPoint(dx, dy)).lightnessF();
  }
  return sum / 25;
}

// The player opens the Keyboard and mouse tab, clicks pitch up's key, presses J in the capture
// dialog and starts the game: the settings file the game starts with holds J for pitch up. Each
// step is taken once the window stands still showing the last one's effect (the tab, the
// dialog's shade over the page, the shade gone).
TEST(LauncherRun, AKeyChangedOnTheKeyboardTabIsInTheSettingsTheGameStartsWith) {
  Desktop desktop;
  enum class Step { TabOpening, DialogOpening, DialogClosing, Started };
  Step step = Step::TabOpening;
  std::optional<KeyboardTabPlaces> places;
  QImage last;
  double unshaded = 0;  // the lightness beside the dialog before it opened
  const LauncherRun result =
      ClickAndRun(desktop, "tab_3", [&](XDisplay& display, const QImage& before) {
        if (step == Step::Started) return desktop.FramesShown();
        const auto window = LauncherWindowOn(display);
        if (!window) return false;
        if (!places) places.emplace(window->width, window->height);
        if (!places->complete()) {
          ADD_FAILURE() << "the twin window has no chip, dialog or Start button";
          return true;
        }
        const QImage shown = display.picture(*window);
        const bool still = shown == last;
        last = shown;
        if (!still) return false;
        const auto click = [&](const zv1_launcher::LauncherWindow::ItemGeometry& item) {
          const QPoint at = Centre(item);
          display.click(window->x + at.x(), window->y + at.y());
        };
        const double beside = Lightness(shown, places->shaded());
        switch (step) {
          case Step::TabOpening:
            if (shown.copy(Area(*places->tabs)) == before.copy(Area(*places->tabs))) return false;
            unshaded = beside;
            click(*places->chip);
            step = Step::DialogOpening;
            break;
          case Step::DialogOpening: {
            if (beside > unshaded * 0.8) return false;
            const QPoint at = Centre(*places->dialog);
            display.move(window->x + at.x(), window->y + at.y());
            display.key(0x6a);  // j
            step = Step::DialogClosing;
            break;
          }
          case Step::DialogClosing:
            if (beside < unshaded * 0.9) return false;
            click(*places->start);
            step = Step::Started;
            break;
          case Step::Started:
            break;
        }
        return false;
      });
  const zv_fixtures::ProgramRun& run = result.run;
  ASSERT_FALSE(result.picture.isNull()) << "no launcher window appeared: " << run.err;
  EXPECT_TRUE(run.reached) << "the game showed no frame after the steps: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string settings = ReadWholeFile(desktop.SettingsPath());
  EXPECT_NE(settings.find("\n[keys]\npitch-up=j\n"), std::string::npos) << settings;
}

// Opening the Joystick tab starts SDL's joystick support, which would take SIGINT and SIGTERM
// for a quit event that nothing reads; either signal still ends the program at once.
TEST(LauncherRun, CtrlCAndSigtermEndTheLauncherOnceTheJoystickTabWasOpened) {
  for (const int signal : {SIGINT, SIGTERM}) {
    Desktop desktop;
    const LauncherRun result =
        ClickAndRun(desktop, "tab_2", [&](XDisplay& display, const QImage& before) {
          const auto window = LauncherWindowOn(display);
          if (!window) return false;
          // The Joystick tab is on screen once the tab area shows something else than before.
          const auto area = TwinGeometry("tab_area", window->width, window->height);
          if (!area) return false;
          const QRect rect(static_cast<int>(area->x), static_cast<int>(area->y),
                           static_cast<int>(area->width), static_cast<int>(area->height));
          if (display.picture(*window).copy(rect) == before.copy(rect)) return false;
          // SIGTERM comes from the run's end; SIGINT is sent first, and ends the program first.
          if (signal == SIGINT) kill(ProgramProcess(), SIGINT);
          return true;
        });
    ASSERT_FALSE(result.picture.isNull()) << "no launcher window appeared: " << result.run.err;
    EXPECT_TRUE(result.run.reached) << "the Joystick tab was not seen: " << result.run.err;
    EXPECT_EQ(result.run.status, 128 + signal)
        << (signal == SIGINT ? "SIGINT" : "SIGTERM") << ": " << result.run.err;
    EXPECT_FALSE(fs::exists(desktop.SettingsPath()));
  }
}

}  // namespace
