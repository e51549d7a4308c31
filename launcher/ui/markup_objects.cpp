// The texts, dead-zone texts, bridge and artwork provider that the window's markup reaches.
#include "launcher/ui/markup_objects.h"

#include <QMutexLocker>

#include <utility>

#include "launcher/ui/markup_values.h"
#include "launcher/ui/ui_text_table.h"
#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {
namespace {

// The language a markup binding passes; a name that is not registered reads as the source texts.
UiLanguage LanguageNamed(const QString& name) {
  if (name == "es") return UiLanguage::Spanish;
  if (name == "fr") return UiLanguage::French;
  return UiLanguage::English;
}

}  // namespace

UiTextObject::UiTextObject(QObject* parent) : QObject(parent) {
  rebuild();
  observer_ = AddUiLanguageObserver([this] {
    rebuild();
    emit languageChanged();
  });
}

UiTextObject::~UiTextObject() { RemoveUiLanguageObserver(observer_); }

QString UiTextObject::language() const {
  return ToQString(std::string(UiLanguageName(CurrentUiLanguage())));
}

void UiTextObject::rebuild() {
  const UiLanguage language = CurrentUiLanguage();
  QVariantMap table;
  auto add = [&](const TextBundle& bundle) {
    if (bundle.english == nullptr) return;
    QString key = QString::fromUtf8(bundle.english);
    if (bundle.context[0] != '\0') key = QString::fromUtf8(bundle.context) + ":" + key;
    table.insert(key, ToQString(TranslateText(language, bundle.english, bundle.context)));
  };
  for (const TextBundle& bundle : UiTextBundles()) add(bundle);
  for (const TextBundle& bundle : UiMessageBundles()) add(bundle);
  table_ = std::move(table);
}

// A number takes the decimal separator of the current language.
QString UiTextObject::fill(const QString& text, const QVariant& argument) const {
  const int type = argument.typeId();
  const std::string shown =
      type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
          ? FormatUiNumber(CurrentUiLanguage(), argument.toDouble())
          : FromQString(argument.toString());
  return ToQString(FillText(FromQString(text), shown));
}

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

QString DeadZoneTextObject::describe(int percent, const QString& language) const {
  return ToQString(DescribeDeadZone(LanguageNamed(language), percent));
}

WindowBridge::WindowBridge(QStringList callback_names,
                           std::function<void(const QString&, const QVariantList&)> relay,
                           std::function<void()> watched_value_changed)
    : callback_names_(std::move(callback_names)),
      relay_(std::move(relay)),
      watched_value_changed_(std::move(watched_value_changed)) {}

void WindowBridge::raise(const QString& name, const QVariantList& arguments) {
  if (relay_) relay_(name, arguments);
}

void WindowBridge::watchedValueChanged() {
  if (watched_value_changed_) watched_value_changed_();
}

ArtworkProvider::ArtworkProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

void ArtworkProvider::set_image(const QImage& image) {
  QMutexLocker lock(&mutex_);
  image_ = image;
}

QImage ArtworkProvider::requestImage(const QString&, QSize* size, const QSize&) {
  QMutexLocker lock(&mutex_);
  if (size != nullptr) *size = image_.size();
  return image_;
}

}  // namespace zv1_launcher
