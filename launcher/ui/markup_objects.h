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

#include "launcher/ui/list_model.h"
#include "launcher/ui/markup_models.h"
#include "launcher/ui/ui_records.h"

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

// A built-in key table as the markup holds it; the window hands its rows to the launcher logic.
class KeyTableModel : public MarkupListModel {
  Q_OBJECT

 public:
  explicit KeyTableModel(Model<InputRow> rows);
  const Model<InputRow>& rows() const { return rows_; }

 private:
  Model<InputRow> rows_;
};

// The markup's builders of the two built-in key tables ("KeyTables"): each call makes a new
// table, which the markup owns. Every input is an argument, so that a binding calling one is
// evaluated again when the language or the Apple-keys setting changes.
class KeyTablesObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE QObject* keyboardRows(bool apple_keys, const QString& language) const;
  Q_INVOKABLE QObject* nrvRows(bool apple_keys, const QString& shortcut_modifier,
                               const QString& language) const;
};

// The controls view's pure text functions ("ControlsText"), all inputs passed in.
class ControlsTextObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE QString keyInput(int key, const QString& text, bool apple_keys) const;
  Q_INVOKABLE QString inputLabel(const QString& name, bool apple_keys,
                                 const QString& language) const;
  Q_INVOKABLE bool isModifier(const QString& name) const;
  Q_INVOKABLE bool isMouse(const QString& name) const;
  Q_INVOKABLE QString heldModifier(int modifiers, const QString& name, bool apple_keys) const;
  Q_INVOKABLE QString actionBehaviour(const QString& id, const QString& language) const;
  Q_INVOKABLE QString helpText(const QString& language, int controls_page, int controls_game,
                               int joystick_mode_index, bool custom_pad, bool steam_deck,
                               bool steam_controller, bool raw_joystick, bool connected,
                               bool mapped) const;
};

// Registers the markup's resources and the globals of its module ("Zv1.Launcher"); once per
// process, after the toolkit's application object was made.
void RegisterLauncherMarkupTypes();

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
