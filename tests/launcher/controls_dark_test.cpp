// The controller pages' pictures in the dark scheme, as a desktop theme gives the application a
// dark palette while the launcher is open: the stick, D-pad, shoulder and trigger glyphs of the
// controller diagram, the hat glyphs and the axis bars of the raw inputs page and the Steam
// Controller's outline stand out light from the dark boxes, as the same pictures stand out dark
// from the light boxes of the light scheme.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "launcher/launcher_session.h"
#include "launcher_test_support.h"

namespace {

using zv1_launcher::LauncherSession;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::ChooseRow;
using zv_launcher_tests::Press;
using zv_launcher_tests::Shown;
using zv_launcher_tests::Within;
using Geometry = LauncherWindow::ItemGeometry;

// The application's palette for the object's lifetime, the old one back after.
class ScopedPalette {
 public:
  explicit ScopedPalette(const QPalette& palette) : old_(QGuiApplication::palette()) {
    QGuiApplication::setPalette(palette);
    ProcessUiEvents();
  }
  ~ScopedPalette() {
    QGuiApplication::setPalette(old_);
    ProcessUiEvents();
  }
  ScopedPalette(const ScopedPalette&) = delete;
  ScopedPalette& operator=(const ScopedPalette&) = delete;

 private:
  QPalette old_;
};

// A dark desktop theme's palette: dark grey surfaces, white texts.
QPalette DarkPalette() {
  QPalette palette(QColor("#353535"), QColor("#2d2d2d"));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                          QPalette::BrightText}) {
    palette.setColor(role, Qt::white);
  }
  palette.setColor(QPalette::Base, QColor("#1e1e1e"));
  return palette;
}

double Luminance(QRgb pixel) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
         0.0722 * channel(qBlue(pixel));
}

// The contrast of a picture on the window against the box it stands on: the contrast ratio of
// the picture's pixels to the box's fill (from 1, the same, up to 21, black on white), positive
// where a pixel is lighter than the fill and negative where it is darker. The pixels are sorted
// by that value; the answer is the value a tenth of the way in from the light end (dark scheme)
// or from the dark end (light scheme), so that the lines of the picture count, not one stray
// pixel.
double Contrast(const QImage& picture, const Geometry& glyph, QRgb fill, bool light_end) {
  const double ground = Luminance(fill);
  std::vector<double> values;
  for (int y = static_cast<int>(std::ceil(glyph.y)); y < static_cast<int>(glyph.y + glyph.height); ++y) {
    for (int x = static_cast<int>(std::ceil(glyph.x)); x < static_cast<int>(glyph.x + glyph.width); ++x) {
      const double l = Luminance(picture.pixel(x, y));
      const double ratio = (std::max(l, ground) + 0.05) / (std::min(l, ground) + 0.05);
      values.push_back(l >= ground ? ratio : -ratio);
    }
  }
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t tenth = values.size() / 10;
  return light_end ? values[values.size() - 1 - tenth] : values[tenth];
}

struct Glyph {
  const char* what;
  std::string picture;  // the picture's element
  std::string ground;   // the box it stands on
};

// Each picture against its box, 3 px inside the box's left border where only its fill shows.
void ExpectStandingOut(LauncherWindow& w, const std::vector<Glyph>& glyphs, bool dark,
                       const std::string& shot) {
  const std::string path = zv_launcher_tests::ArtefactFolder() + "/" + shot;
  ASSERT_TRUE(w.window().save_picture(path)) << path;
  const QImage picture = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  for (const Glyph& g : glyphs) {
    const auto glyph = w.item_geometry(g.picture);
    const auto ground = w.item_geometry(g.ground);
    ASSERT_TRUE(glyph && ground) << g.what;
    const QRgb fill = picture.pixel(static_cast<int>(ground->x) + 3,
                                    static_cast<int>(ground->y + ground->height / 2));
    const double contrast = Contrast(picture, *glyph, fill, dark);
    if (dark) {
      EXPECT_GE(contrast, 2) << g.what << " against " << QColor(fill).name().toStdString();
    } else {
      EXPECT_LE(contrast, -2) << g.what << " against " << QColor(fill).name().toStdString();
    }
  }
}

TEST(ControlsDark, TheControllerPicturesStandOutFromTheBoxesInBothSchemes) {
  zv_launcher_tests::LauncherHome box;
  LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  Press(w, "tab_2");
  ASSERT_TRUE(Within([&] { return Shown(w, "left_stick_box"); }));
  const std::vector<Glyph> diagram = {
      {"the left stick", "left_stick_box/box_row_0/row_glyph", "left_stick_box"},
      {"the D-pad's up", "dpad_box/box_row_0/row_glyph", "dpad_box"},
      {"the D-pad's right", "dpad_box/box_row_3/row_glyph", "dpad_box"},
      {"the left trigger", "lt_box/box_row_0/row_glyph", "lt_box"},
      {"the right shoulder button", "rb_box/box_row_0/row_glyph", "rb_box"},
  };
  const std::vector<Glyph> raw = {
      {"hat 1's up", "hat_row_0_0_glyph", "hat_section_0"},
      {"hat 1's left", "hat_row_0_2_glyph", "hat_section_0"},
      {"axis 1's bar", "axis_row_0_bar", "axes_section"},
  };
  const std::vector<Glyph> steam = {
      {"the Steam Controller's outline", "controller_outline", "tab_area"},
  };
  const auto look = [&](bool dark) {
    const std::string scheme = dark ? "dark" : "light";
    ExpectStandingOut(w, diagram, dark, "launcher_pad_" + scheme + ".png");
    // The Custom mode with the Joystick source: the raw inputs page, every input listed.
    ChooseRow(w, "mode_chooser", w.get_joystick_mode_index(), 3);
    ChooseRow(w, "SourceChoice", w.get_joystick_source_index(), 3);
    ASSERT_TRUE(Within([&] { return Shown(w, "hat_row_0_0_glyph"); }));
    ExpectStandingOut(w, raw, dark, "launcher_raw_inputs_" + scheme + ".png");
    ChooseRow(w, "mode_chooser", w.get_joystick_mode_index(), 5);
    ASSERT_TRUE(Within([&] { return Shown(w, "steam_controller_view"); }));
    ExpectStandingOut(w, steam, dark, "launcher_steam_controller_" + scheme + ".png");
    ChooseRow(w, "mode_chooser", w.get_joystick_mode_index(), 0);
    ASSERT_TRUE(Within([&] { return Shown(w, "left_stick_box"); }));
  };
  look(false);
  {
    const ScopedPalette dark(DarkPalette());
    look(true);
  }
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

}  // namespace
