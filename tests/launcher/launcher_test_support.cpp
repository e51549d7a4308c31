// Helpers of the launcher window's tests.
#include "launcher_test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "fixtures/launcher_data.h"
#include "launcher/ui/ui_texts.h"

namespace zv_launcher_tests {

// name_ keeps the caller's pointer and no copy, so the name must outlive the object, as a string
// literal does.
ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // The old value is copied before setenv runs, because the pointer from getenv may not survive a
  // change of the variable. A null result leaves previous_ empty, which keeps "was not set" apart
  // from "was set to an empty text".
  if (const char* old = std::getenv(name)) previous_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  // A variable that held an empty text gets that text back; one that did not exist is removed
  // again.
  if (previous_) {
    setenv(name_, previous_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

// The header's member initialisers have run by now, so HOME, XDG_DATA_HOME and the current folder
// already point into the temporary folders when the options get their defaults.
LauncherHome::LauncherHome() {
  SdlInitLauncherOptions(&options);
  zv1_launcher::SelectUiTranslation("");
  // canonical() resolves links and throws when the path does not exist, so the installation is
  // written first and its returned path is resolved after.
  root = std::filesystem::canonical(
             zv_fixtures::WriteValidationInstallation(home, "GOG Games/Zerovane", zv_fixtures::Edition::kDos))
             .string();
}

std::string LauncherHome::Settings() const {
  // The path begins with "data" because XDG_DATA_HOME is set to that folder of home.
  return zv_fixtures::ReadWholeFile(home.Join("data/Tarvex Systems/ZV Mazrukai Yorn/launcher.ini"));
}

using zv1_launcher::LauncherWindow;

std::shared_ptr<LauncherWindow> MakeWindow() {
  // The last argument 0 keeps a value that is already set. Qt reads the variable when its
  // application object is constructed, so this comes before the window is made.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zv1_launcher::SelectUiTranslation("");
  return LauncherWindow::create();
}

// done() is asked after a pass of the event loop, so what it waits for has had a turn first. With
// a limit of zero the loop body does not run and the result is false without asking. The steady
// clock keeps the limit right when the system time changes.
bool Within(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    zv1_launcher::ProcessUiEvents();
    if (done()) return true;
  }
  return false;
}

bool Shown(LauncherWindow& window, const std::string& name) {
  const auto geometry = window.item_geometry(name);
  // An element that does not exist and one that is hidden both give false.
  return geometry && geometry->visible;
}

void ExpectNoMarkupWarnings(const LauncherWindow& window) {
  // ADD_FAILURE does not stop the test, so one run lists all the warnings.
  for (const std::string& warning : window.markup_warnings()) ADD_FAILURE() << warning;
}

QAccessibleInterface* Accessible(LauncherWindow& window, const std::string& name) {
  QAccessibleInterface* element = window.accessible_interface(name);
  // EXPECT_NE records the failure and goes on, so null still reaches the caller, which has to
  // check it before use.
  EXPECT_NE(element, nullptr) << "no accessible element " << name;
  return element;
}

static void DoAction(LauncherWindow& window, const std::string& name, const QString& action) {
  QAccessibleInterface* element = Accessible(window, name);
  if (element == nullptr) return;
  // ASSERT_NE returns from this function alone: the test counts as failed, but its next lines
  // still run.
  ASSERT_NE(element->actionInterface(), nullptr) << name;
  element->actionInterface()->doAction(action);
  // Handlers that wait for the event loop have had their turn when the helper returns, so a test
  // can check their effects on its next line.
  zv1_launcher::ProcessUiEvents();
}

void Press(LauncherWindow& window, const std::string& name) {
  DoAction(window, name, QAccessibleActionInterface::pressAction());
}

void Toggle(LauncherWindow& window, const std::string& name) {
  DoAction(window, name, QAccessibleActionInterface::toggleAction());
}

void MoveSlider(LauncherWindow& window, const std::string& name, double value) {
  QAccessibleInterface* element = Accessible(window, name);
  if (element == nullptr) return;
  ASSERT_NE(element->valueInterface(), nullptr) << name;
  // The value goes in unrounded, so any rounding a test sees is the window's own.
  element->valueInterface()->setCurrentValue(value);
  zv1_launcher::ProcessUiEvents();
}

void PressKey(LauncherWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // The key goes to the window, not to a named element: whatever holds the focus gets it, so the
  // focus has to be placed first.
  QWindow* target = window.window().qt_window();
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QGuiApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QGuiApplication::sendEvent(target, &release);
  zv1_launcher::ProcessUiEvents();
}

// The element's centre in window coordinates, when it exists and is shown.
static std::optional<QPointF> Centre(LauncherWindow& window, const std::string& name) {
  const auto geometry = window.item_geometry(name);
  if (!geometry || !geometry->visible) return std::nullopt;
  return QPointF(geometry->x + geometry->width / 2, geometry->y + geometry->height / 2);
}

bool Click(LauncherWindow& window, const std::string& name, Qt::MouseButton button) {
  const auto at = Centre(window, name);
  if (!at) return false;
  QWindow* target = window.window().qt_window();
  const QPointF global = target->mapToGlobal(*at);
  QMouseEvent press(QEvent::MouseButtonPress, *at, global, button, button, Qt::NoModifier);
  QGuiApplication::sendEvent(target, &press);
  // While the button goes down it is among the buttons held; on the release it is the cause of the
  // event but no longer held, hence NoButton.
  QMouseEvent release(QEvent::MouseButtonRelease, *at, global, button, Qt::NoButton,
                      Qt::NoModifier);
  QGuiApplication::sendEvent(target, &release);
  zv1_launcher::ProcessUiEvents();
  return true;
}

bool Wheel(LauncherWindow& window, const std::string& name, int angle) {
  const auto at = Centre(window, name);
  if (!at) return false;
  QWindow* target = window.window().qt_window();
  QWheelEvent wheel(*at, target->mapToGlobal(*at), QPoint(), QPoint(0, angle), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // A scroll view of the style takes a notch's speed from the time since the one before: turns
  // that all came at time 0 after the first would move nothing.
  static QElapsedTimer clock;
  // The clock is static, so time runs on across calls and windows, and the 1 added keeps the first
  // turn's timestamp above 0.
  if (!clock.isValid()) clock.start();
  wheel.setTimestamp(static_cast<quint64>(clock.elapsed()) + 1);
  QGuiApplication::sendEvent(target, &wheel);
  zv1_launcher::ProcessUiEvents();
  return true;
}

void Focus(LauncherWindow& window, const std::string& name) {
  if (!window.window().is_visible()) {
    window.show();
    zv1_launcher::ProcessUiEvents();
  }
  DoAction(window, name, QAccessibleActionInterface::setFocusAction());
  QAccessibleInterface* element = Accessible(window, name);
  // A missing element has been reported by now; this also catches one that exists but refused the
  // focus, such as a disabled control.
  ASSERT_TRUE(element != nullptr && element->state().focused) << name << " took no focus";
}

void StepChooser(LauncherWindow& window, const std::string& name, int steps) {
  Focus(window, name);
  // The sign picks the key and the size the number of presses: -2 sends Up twice, 0 just moves the
  // focus. PressKey runs the events in between, so a handler's answer to one step is in place
  // before the next.
  for (int step = 0; step < std::abs(steps); ++step) {
    PressKey(window, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
}

void ChooseRow(LauncherWindow& window, const std::string& name, int shown, int row) {
  // From shown row 3 to row 1 the difference is -2, two steps up. When the row is already shown
  // nothing happens, not even a move of the focus.
  if (row != shown) StepChooser(window, name, row - shown);
}

std::string ArtefactFolder() {
  const char* folder = std::getenv("ZV_ARTEFACT_DIR");
  const std::string path = folder != nullptr ? folder : "artefacts";
  // A folder that exists already is no error. A relative path such as the fallback is made under
  // the folder that is current at the call.
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace zv_launcher_tests
