// The tinted outline pictures: the picture's alpha kept, its colour replaced.
#include "launcher/ui/tinted_pictures.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>

namespace zv1_launcher {

TintedPictureProvider::TintedPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedPictureProvider::requestImage(const QString& id, QSize* size,
                                           const QSize& requested_size) {
  const qsizetype slash = id.indexOf('/');
  if (slash < 0) return {};
  const QColor colour(QStringLiteral("#") + id.left(slash));
  const QString file = id.mid(slash + 1);
  // Only the glyph folder's own pictures.
  if (!colour.isValid() || file.isEmpty() || file.contains('/') || file.startsWith('.')) return {};
  QImageReader reader(QStringLiteral(":/zv1/launcher/glyphs/") + file);
  // At the size asked for, or the picture's own, never out of its proportions: the glyphs of the
  // shoulder buttons and triggers are wider than high.
  const QSize own = reader.size();
  if (!own.isEmpty()) {
    reader.setScaledSize(requested_size.isValid() && !requested_size.isEmpty()
                             ? own.scaled(requested_size, Qt::KeepAspectRatio)
                             : own);
  }
  QImage picture = reader.read();
  if (picture.isNull()) return {};
  picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(picture.rect(), colour);
  painter.end();
  if (size != nullptr) *size = picture.size();
  return picture;
}

void AddTintedPictureProvider(QQmlEngine& engine) {
  engine.addImageProvider(QStringLiteral("tinted"), new TintedPictureProvider);
}

}  // namespace zv1_launcher
