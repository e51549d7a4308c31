// The texts, dead-zone texts, bridge and artwork provider that the window's markup reaches.
#include "launcher/ui/markup_objects.h"

#include <QMutexLocker>
#include <QtQml/qqml.h>

#include <utility>

#include "launcher/ui/controls_texts.h"
#include "launcher/ui/input_names.h"
#include "launcher/ui/key_tables.h"
#include "launcher/ui/markup_values.h"
#include "launcher/ui/pad_labels_markup.h"
#include "launcher/ui/ui_text_table.h"
#include "launcher/ui/ui_texts.h"

// The markup lives in the program's resources; a static library needs them registered by hand.
static void InitLauncherResources() { Q_INIT_RESOURCE(launcher_ui); }

namespace zv1_launcher {
namespace {

// The language a markup binding passes; a name that is not registered reads as the source texts.
UiLanguage LanguageNamed(const QString& name) {
  // The comparison is exact and case-sensitive, so "es" gives Spanish while "ES", "en" and an
  // empty name fall through to English. A further language needs its own line here, or the
  // functions that take a language name answer in English for it.
  if (name == "es") return UiLanguage::Spanish;
  if (name == "fr") return UiLanguage::French;
  return UiLanguage::English;
}

}  // namespace

// Fills the table before registering the observer, so the first binding that reads "t" finds a
// full map.
UiTextObject::UiTextObject(QObject* parent) : QObject(parent) {
  rebuild();
  observer_ = AddUiLanguageObserver([this] {
    // The rebuild has to come before the signal: bindings read "t" and "language" again as soon as
    // languageChanged is emitted, and in the other order they would pick up the old map.
    rebuild();
    emit languageChanged();
  });
}

// The observer's lambda holds a bare this pointer, so it must be removed before the object goes
// away; otherwise the next language switch would call into freed memory.
UiTextObject::~UiTextObject() { RemoveUiLanguageObserver(observer_); }

// The name makes a round trip: a binding reads it here and passes it back to functions such as
// messageText, where LanguageNamed turns it into the enum again. Reading the property is what
// makes the binding depend on languageChanged.
QString UiTextObject::language() const {
  return ToQString(std::string(UiLanguageName(CurrentUiLanguage())));
}

// Builds the whole map for the current language in a local variable and moves it into table_ at
// the end, so table_ is replaced in one step and no entry of the previous language stays behind.
void UiTextObject::rebuild() {
  const UiLanguage language = CurrentUiLanguage();
  QVariantMap table;
  auto add = [&](const TextBundle& bundle) {
    // A bundle without an English text has nothing to serve as a key and is skipped.
    if (bundle.english == nullptr) return;
    QString key = QString::fromUtf8(bundle.english);
    // The context keeps equal English words apart: "Open" with the context "menu" is stored under
    // "menu:Open", without a context under plain "Open". Markup has to look texts up in exactly
    // this form.
    if (bundle.context[0] != '\0') key = QString::fromUtf8(bundle.context) + ":" + key;
    table.insert(key, ToQString(TranslateText(language, bundle.english, bundle.context)));
  };
  for (const TextBundle& bundle : UiTextBundles()) add(bundle);
  for (const TextBundle& bundle : ControlsTextBundles()) add(bundle);
  for (const TextBundle& bundle : PadTextBundles()) add(bundle);
  for (const TextBundle& bundle : CalibrationTextBundles()) add(bundle);
  for (const TextBundle& bundle : UiMessageBundles()) add(bundle);
  table_ = std::move(table);
}

// A number takes the decimal separator of the current language.
QString UiTextObject::fill(const QString& text, const QVariant& argument) const {
  // Double, float and int arguments are formatted as numbers; other types, numeric strings among
  // them, go in as their plain text. The language is read inside this function, where the markup
  // engine can't see the dependency, so a binding must also read "t" or "language" to be evaluated
  // again after a switch.
  const int type = argument.typeId();
  const std::string shown =
      type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
          ? FormatUiNumber(CurrentUiLanguage(), argument.toDouble())
          : FromQString(argument.toString());
  return ToQString(FillText(FromQString(text), shown));
}

// The code is the number of a LauncherMessage, the form in which ToMarkup hands that enum to the
// markup. It is cast back without a range check, so markup should pass on only codes it was given.
QString UiTextObject::messageText(const QString& language, int code, const QString& detail) const {
  return ToQString(
      MessageText(LanguageNamed(language), static_cast<LauncherMessage>(code), FromQString(detail)));
}

QString UiTextObject::editionText(const QString& language, int code) const {
  return ToQString(EditionText(LanguageNamed(language), static_cast<LauncherMessage>(code)));
}

QString UiTextObject::count(const QString& language, const QString& singular, int count) const {
  return ToQString(CountText(LanguageNamed(language), FromQString(singular), count));
}

// The list source is built from the member rows_, because the parameter has already been moved
// from when the body runs. Model and markup thus work on the rows that rows() later returns.
KeyTableModel::KeyTableModel(Model<InputRow> rows) : rows_(std::move(rows)) {
  set_source(std::make_unique<ListSource<InputRow>>(rows_, this));
}

// The new model gets no parent: the engine takes ownership of a parentless object returned from an
// invokable function and frees it once the markup drops it. A parent would keep every table made
// by a re-evaluated binding alive.
QObject* KeyTablesObject::keyboardRows(bool apple_keys, const QString& language) const {
  return new KeyTableModel(default_keyboard_rows(LanguageNamed(language), apple_keys));
}

QObject* KeyTablesObject::nrvRows(bool apple_keys, const QString& shortcut_modifier,
                                  const QString& language) const {
  return new KeyTableModel(
      default_nrv_rows(LanguageNamed(language), apple_keys, FromQString(shortcut_modifier)));
}

QString ControlsTextObject::keyInput(int key, const QString& text, bool apple_keys) const {
  return ToQString(key_input(key, FromQString(text), apple_keys));
}

QString ControlsTextObject::inputLabel(const QString& name, bool apple_keys,
                                       const QString& language) const {
  return ToQString(input_label(LanguageNamed(language), FromQString(name), apple_keys));
}

bool ControlsTextObject::isModifier(const QString& name) const {
  return is_modifier(FromQString(name));
}

bool ControlsTextObject::isMouse(const QString& name) const { return is_mouse(FromQString(name)); }

// Markup has no unsigned integer type to pass, so the modifier bits arrive as an int; the cast
// keeps the bit pattern.
QString ControlsTextObject::heldModifier(int modifiers, const QString& name,
                                         bool apple_keys) const {
  return ToQString(held_modifier(static_cast<uint32_t>(modifiers), FromQString(name), apple_keys));
}

QString ControlsTextObject::actionBehaviour(const QString& id, const QString& language) const {
  return ToQString(action_behaviour(LanguageNamed(language), FromQString(id)));
}

QString ControlsTextObject::helpText(const QString& language, int controls_page,
                                     int controls_game, int joystick_mode_index, bool custom_pad,
                                     bool steam_deck, bool steam_controller, bool raw_joystick,
                                     bool connected, bool mapped) const {
  // The fields are set by name because int and bool convert into each other silently, so a swapped
  // pair among the three ints and six bools would still compile.
  HelpInputs inputs;
  inputs.controls_page = controls_page;
  inputs.controls_game = controls_game;
  inputs.joystick_mode_index = joystick_mode_index;
  inputs.custom_pad = custom_pad;
  inputs.steam_deck = steam_deck;
  inputs.steam_controller = steam_controller;
  inputs.raw_joystick = raw_joystick;
  inputs.connected = connected;
  inputs.mapped = mapped;
  return ToQString(help_text(LanguageNamed(language), inputs));
}

void RegisterLauncherMarkupTypes() {
  // The initialiser of a function-local static runs once, even when several threads arrive
  // together, so repeated calls register nothing twice.
  static const bool registered = [] {
    // Q_INIT_RESOURCE can't be used inside a namespace, which is why this calls a helper at file
    // scope.
    InitLauncherResources();
    // One of each per engine, which owns it.
    qmlRegisterSingletonType<UiTextObject>("Zv1.Launcher", 1, 0, "UiText",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* {
                                             // The engine calls this factory when its markup first
                                             // uses UiText, so the table is built for the language
                                             // current at that moment, and each engine has its own
                                             // observer.
                                             return new UiTextObject;
                                           });
    qmlRegisterSingletonType<DeadZoneTextObject>("Zv1.Launcher", 1, 0, "DeadZoneText",
                                                 [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                   return new DeadZoneTextObject;
                                                 });
    qmlRegisterSingletonType<KeyTablesObject>("Zv1.Launcher", 1, 0, "KeyTables",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                return new KeyTablesObject;
                                              });
    qmlRegisterSingletonType<ControlsTextObject>("Zv1.Launcher", 1, 0, "ControlsText",
                                                 [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                   return new ControlsTextObject;
                                                 });
    RegisterPadLabelsMarkup();
    return true;
  }();
  (void)registered;
}

QString DeadZoneTextObject::describe(int percent, const QString& language) const {
  return ToQString(DescribeDeadZone(LanguageNamed(language), percent));
}

WindowBridge::WindowBridge(QStringList callback_names,
                           std::function<void(const QString&, const QVariantList&)> relay,
                           std::function<void()> watched_value_changed)
    : callback_names_(std::move(callback_names)),
      relay_(std::move(relay)),
      watched_value_changed_(std::move(watched_value_changed)) {}

// The name is relayed as it comes, without a look at callback_names_, which this class only
// publishes to the markup. An empty relay makes the call do nothing.
void WindowBridge::raise(const QString& name, const QVariantList& arguments) {
  if (relay_) relay_(name, arguments);
}

// Carries no argument, so the receiver learns that some watched value changed but not which one.
void WindowBridge::watchedValueChanged() {
  if (watched_value_changed_) watched_value_changed_();
}

// The Image type makes the engine call requestImage, which may happen on a loader thread; mutex_
// therefore guards image_.
ArtworkProvider::ArtworkProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

// Only stores the picture. An image element that has already loaded keeps what it shows until the
// markup requests the source again.
void ArtworkProvider::set_image(const QImage& image) {
  QMutexLocker lock(&mutex_);
  image_ = image;
}

// Ignores the id and the requested size: each request gets the current artwork at its own size.
// The returned QImage shares its pixels by reference count and is made before the lock is
// released, so a later set_image doesn't alter it.
QImage ArtworkProvider::requestImage(const QString&, QSize* size, const QSize&) {
  QMutexLocker lock(&mutex_);
  if (size != nullptr) *size = image_.size();
  return image_;
}

}  // namespace zv1_launcher
