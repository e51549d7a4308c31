// Outline pictures of the window's glyph folder drawn in a colour the markup names
// ("image://tinted/AARRGGBB/flight_stick.svg"): the raw inputs page's device picture, and in the
// dark scheme the black line glyphs, take the text colour of the colour scheme. The software
// renderer the window draws with runs no shader effects, so the tint is put into the picture
// itself.
#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace zv1_launcher {

class TintedPictureProvider : public QQuickImageProvider {
 public:
  TintedPictureProvider();
  // An id that names no picture of the folder, or no colour, gives a null picture.
  QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;
};

// Adds the provider under "tinted" to an engine, which owns it.
void AddTintedPictureProvider(QQmlEngine& engine);

}  // namespace zv1_launcher
