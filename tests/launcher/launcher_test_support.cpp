// Helpers of the launcher window's tests.
#include "launcher_test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

namespace zv_launcher_tests {

using zv1_launcher::LauncherWindow;

std::shared_ptr<LauncherWindow> MakeWindow() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zv1_launcher::SelectUiTranslation("");
  return LauncherWindow::create();
}

void ExpectNoMarkupWarnings(const LauncherWindow& window) {
  for (const std::string& warning : window.markup_warnings()) ADD_FAILURE() << warning;
}

QAccessibleInterface* Accessible(LauncherWindow& window, const std::string& name) {
  QAccessibleInterface* element = window.accessible_interface(name);
  EXPECT_NE(element, nullptr) << "no accessible element " << name;
  return element;
}

static void DoAction(LauncherWindow& window, const std::string& name, const QString& action) {
  QAccessibleInterface* element = Accessible(window, name);
  if (element == nullptr) return;
  ASSERT_NE(element->actionInterface(), nullptr) << name;
  element->actionInterface()->doAction(action);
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
  element->valueInterface()->setCurrentValue(value);
  zv1_launcher::ProcessUiEvents();
}

void PressKey(LauncherWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* target = window.window().qt_window();
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QGuiApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QGuiApplication::sendEvent(target, &release);
  zv1_launcher::ProcessUiEvents();
}

void Focus(LauncherWindow& window, const std::string& name) {
  if (!window.window().is_visible()) {
    window.show();
    zv1_launcher::ProcessUiEvents();
  }
  DoAction(window, name, QAccessibleActionInterface::setFocusAction());
  QAccessibleInterface* element = Accessible(window, name);
  ASSERT_TRUE(element != nullptr && element->state().focused) << name << " took no focus";
}

void StepChooser(LauncherWindow& window, const std::string& name, int steps) {
  Focus(window, name);
  for (int step = 0; step < std::abs(steps); ++step) {
    PressKey(window, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
}

std::string ArtefactFolder() {
  const char* folder = std::getenv("ZV_ARTEFACT_DIR");
  const std::string path = folder != nullptr ? folder : "artefacts";
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace zv_launcher_tests
