// The launcher window on a real X server: the test starts Xvfb, then runs this test binary again
// on that display with Qt's X11 platform, where the window is shown, mapped, drawn and closed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/x_server.h"
#include "launcher_test_support.h"

namespace {

constexpr const char* kChildMark = "ZV_LAUNCHER_XVFB_CHILD";

// Runs this binary's child test on the display with Qt's X11 platform; its status.
int RunChild(const std::string& display) {
  return zv_fixtures::RunSelfOnDisplay(display, "LauncherOnXServer.*",
                                       {{"QT_QPA_PLATFORM", "xcb"},
                                        {kChildMark, "1"},
                                        {"ASAN_OPTIONS", zv_fixtures::AsanOptionsForX11()}});
}

}  // namespace

TEST(LauncherXvfb, TheWindowOpensOnARealXServer) {
  if (std::getenv(kChildMark) != nullptr) GTEST_SKIP() << "the child runs the window itself";
  const std::string xvfb = zv_fixtures::FindXvfb();
  ASSERT_FALSE(xvfb.empty()) << "Xvfb is missing (the package xvfb)";
  zv_fixtures::XServer server(xvfb);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  EXPECT_EQ(RunChild(server.display()), 0);
}

TEST(LauncherOnXServer, ShowsMapsDrawsAndClosesTheWindow) {
  if (std::getenv(kChildMark) == nullptr) GTEST_SKIP() << "runs on the X server of LauncherXvfb";
  auto window = zv_launcher_tests::MakeWindow();
  QWindow* toplevel = window->window().qt_window();
  window->show();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!toplevel->isExposed() && std::chrono::steady_clock::now() < deadline) {
    zv1_launcher::ProcessUiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(toplevel->isExposed()) << "the window was not mapped";
  EXPECT_EQ(window->window().width(), 800);
  EXPECT_EQ(window->window().height(), 660);
  EXPECT_EQ(window->window().title(), "Zerovane");

  const std::string path = zv_launcher_tests::ArtefactFolder() + "/launcher_xvfb.png";
  ASSERT_TRUE(window->window().save_picture(path));
  const QImage picture(QString::fromStdString(path));
  EXPECT_EQ(picture.pixelColor(20, 20), QColor("#000018")) << "the title band";

  // The close button asks the logic's handler, which may keep the window open.
  int asked = 0;
  window->window().on_close_requested([&asked] {
    ++asked;
    return asked == 1 ? zv1_launcher::CloseRequestResponse::KeepWindowShown
                      : zv1_launcher::CloseRequestResponse::HideWindow;
  });
  toplevel->close();
  zv1_launcher::ProcessUiEvents();
  EXPECT_TRUE(window->window().is_visible());
  toplevel->close();
  zv1_launcher::ProcessUiEvents();
  EXPECT_FALSE(window->window().is_visible());
  EXPECT_EQ(asked, 2);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}
