// Helpers of the launcher window's tests: windows on Qt's offscreen platform in the English texts,
// and the accessibility actions and key presses a user's choices come through.
#pragma once

#include <QAccessible>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fixtures/temp_dir.h"
#include "launcher/ui/launcher_window.h"
#include "port/launcher_options.h"

namespace zv_launcher_tests {

// An environment variable set for the object's lifetime; the old value, or its absence, comes
// back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// A player's home of the test's own: a DOS installation in "GOG Games/Zerovane" (its canonical
// path in root), the preference folder under it, a working folder as the current one, and the
// launcher's options at their defaults with the English texts.
struct LauncherHome {
  LauncherHome();
  // The launcher's settings file as it stands now.
  std::string Settings() const;

  zv_fixtures::TempDir home;
  zv_fixtures::TempDir work;
  ScopedVariable home_variable{"HOME", home.path()};
  ScopedVariable data_variable{"XDG_DATA_HOME", home.Join("data")};
  zv_fixtures::ScopedCurrentDir cwd{work.path()};
  std::string root;
  SdlLauncherOptions options;
};

// A new window, the texts switched back to English. Qt's offscreen platform is used unless the
// environment chose another one.
std::shared_ptr<zv1_launcher::LauncherWindow> MakeWindow();

// Expects that the markup gave no warning (a missing text, a binding loop, a type mismatch).
void ExpectNoMarkupWarnings(const zv1_launcher::LauncherWindow& window);

// The element's accessibility interface; the test fails when there is none.
QAccessibleInterface* Accessible(zv1_launcher::LauncherWindow& window, const std::string& name);
// The default action of a button or a tab, and the toggle action of a check box, each followed
// by the events it posts.
void Press(zv1_launcher::LauncherWindow& window, const std::string& name);
void Toggle(zv1_launcher::LauncherWindow& window, const std::string& name);
// A user's move of a slider to a value, through the value interface of assistive technology.
void MoveSlider(zv1_launcher::LauncherWindow& window, const std::string& name, double value);
// Chooses rows of a chooser as a user does with the keyboard: the chooser takes the focus, then
// each step of an arrow key (down for positive steps, up for negative ones) chooses the next row
// from the one shown.
void StepChooser(zv1_launcher::LauncherWindow& window, const std::string& name, int steps);
// Chooses row `row` of a chooser that shows row `shown`, by the arrow keys as above.
void ChooseRow(zv1_launcher::LauncherWindow& window, const std::string& name, int shown, int row);
// A press and release of a key on the shown window, followed by the events it posts.
void PressKey(zv1_launcher::LauncherWindow& window, Qt::Key key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A press and release of a mouse button at the element's centre, or a turn of the wheel there
// (angle in eighths of a degree, 120 a notch), each followed by the events it posts. False when
// the element does not exist now.
bool Click(zv1_launcher::LauncherWindow& window, const std::string& name,
           Qt::MouseButton button = Qt::LeftButton);
bool Wheel(zv1_launcher::LauncherWindow& window, const std::string& name, int angle);
// Gives the element the keyboard focus as assistive technology does (the window is shown first).
void Focus(zv1_launcher::LauncherWindow& window, const std::string& name);

// Runs the event loop until done() holds, for at most the given time (a guard against a run that
// went wrong, not a wait).
bool Within(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));
// Whether the element exists now and is visible.
bool Shown(zv1_launcher::LauncherWindow& window, const std::string& name);

// The folder for pictures a reviewer looks at (ZV_ARTEFACT_DIR, made when missing).
std::string ArtefactFolder();

}  // namespace zv_launcher_tests
