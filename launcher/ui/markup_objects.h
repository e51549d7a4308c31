// The objects the markup reaches: the texts of the current language ("UiText"), the dead-zone
// texts ("DeadZoneText"), the window's bridge to its C++ side and the title artwork's provider.
#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zv1_launcher {

// The texts of the current language. Markup bindings read the map "t" (a text's English form,
// "context:English" for a text with a context, to its current form) or pass "language" to the
// functions, so that every text follows a switch of the language.
class UiTextObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  Q_PROPERTY(QVariantMap t READ table NOTIFY languageChanged)

 public:
  explicit UiTextObject(QObject* parent = nullptr);
  ~UiTextObject() override;

  QString language() const;
  QVariantMap table() const { return table_; }

  Q_INVOKABLE QString fill(const QString& text, const QVariant& argument) const;
  Q_INVOKABLE QString messageText(const QString& language, int code, const QString& detail) const;
  Q_INVOKABLE QString editionText(const QString& language, int code) const;
  Q_INVOKABLE QString count(const QString& language, const QString& singular, int count) const;

 signals:
  void languageChanged();

 private:
  void rebuild();

  QVariantMap table_;
  int observer_ = 0;
};

// The markup's global of the dead-zone texts.
class DeadZoneTextObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE QString describe(int percent, const QString& language) const;
};

// What one window's markup hands to its C++ side: raised callbacks and changes of the values
// that the change handlers watch.
class WindowBridge : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList callbackNames READ callback_names CONSTANT)

 public:
  WindowBridge(QStringList callback_names,
               std::function<void(const QString&, const QVariantList&)> relay,
               std::function<void()> watched_value_changed);

  QStringList callback_names() const { return callback_names_; }
  Q_INVOKABLE void raise(const QString& name, const QVariantList& arguments);
  Q_INVOKABLE void watchedValueChanged();

 private:
  QStringList callback_names_;
  std::function<void(const QString&, const QVariantList&)> relay_;
  std::function<void()> watched_value_changed_;
};

// Serves the title artwork to the markup's image element.
class ArtworkProvider : public QQuickImageProvider {
 public:
  ArtworkProvider();
  void set_image(const QImage& image);
  QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;

 private:
  QMutex mutex_;
  QImage image_;
};

}  // namespace zv1_launcher
