// The launcher window's C++ side: it makes the toolkit's application and the markup, keeps the
// records and lists the logic hands over, relays the markup's callbacks to the installed
// handlers and runs the three change handlers on the event loop.
#include "launcher/ui/launcher_window.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "launcher/ui/chooser_accessible.h"
#include "launcher/ui/markup_models.h"
#include "launcher/ui/markup_objects.h"
#include "launcher/ui/markup_values.h"
#include "launcher/ui/tinted_pictures.h"

namespace zv1_launcher {
namespace {

// The qrc scheme reads the markup from resources linked into the program, so loading it needs no
// file on disk and finishes at once.
constexpr const char* kMarkupUrl = "qrc:/zv1/launcher/LauncherWindow.qml";
constexpr const char* kArtworkProviderName = "zv1artwork";

// Every callback of the window, in the order of the interface; the markup relays each of them.
const QStringList kCallbackNames = {
    "browse_requested",      "installation_selected",      "language_selected",
    "music_selected",        "sound_selected",             "mt32_browse_requested",
    "launch_requested",      "credits_requested",          "cancel_requested",
    "calibration_requested", "controls_requested",         "custom_pad_requested",
    "pad_live_changed",      "pad_code_changed",           "pad_reset",
    "pad_slot_chosen",       "binding_changed",            "binding_removed",
    "bindings_reset",        "calibration_device_selected", "calibration_start",
    "calibration_record",    "calibration_cancel",         "calibration_reset",
    "calibration_closed",    "pad_pressed",
};

// Qt keeps a reference to the count and the pointer to the argument array instead of copying them,
// so all three objects have static storage and outlive the application object.
int applicationArgc = 1;
char applicationName[] = "zerovane";
// The closing null is not counted: applicationArgc stays 1 for the single name.
char* applicationArgv[] = {applicationName, nullptr};

// The toolkit's application object: made by the first window unless the program made one, and
// kept to the end of the program (the game runs after the launcher in the same process).
void EnsureApplication() {
  // The static local runs its initializer once, however many windows or event loop calls pass
  // through here. The graphics API must be chosen before the first Quick window exists, which is
  // why it comes first.
  static const bool ready = [] {
    // The software renderer draws the window on any display, a virtual one included, with no
    // OpenGL driver.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // An application made by the program is taken as it is. One made here is not deleted anywhere,
    // so it has no destructor run at exit.
    if (QCoreApplication::instance() == nullptr) {
      static QGuiApplication* application = new QGuiApplication(applicationArgc, applicationArgv);
      (void)application;
    }
    InstallChooserAccessibility();
    RegisterLauncherMarkupTypes();
    return true;
  }();
  (void)ready;
}

// Copies tightly packed RGBA rows into a picture that owns its pixels. Going through scanLine
// leaves the row stride to Qt. With a width of 3, a source row takes 12 bytes and row 2 starts at
// byte 24. The source buffer must hold width * height * 4 bytes.
QImage ToQImage(const Image& image) {
  // An empty image becomes a null QImage, which set_artwork turns into an empty source address.
  if (image.empty()) return {};
  QImage picture(image.width, image.height, QImage::Format_RGBA8888);
  // The cast comes before the multiplication, so the row size is computed in size_t and not in
  // int.
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(picture.scanLine(y), image.rgba->data() + row_bytes * static_cast<size_t>(y),
                row_bytes);
  }
  return picture;
}

// Searches depth first, testing the item itself before its children, and returns the first match.
// Where a name occurs twice, the order of the tree decides. A null start gives null, so searches
// can be chained without a test between them.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
  if (item == nullptr) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = FindItem(child, name)) return found;
  }
  return nullptr;
}

// Polishes a parent before its children, so sizes a layout hands down are set when the children
// are reached. The item must not be null.
void PolishTree(QQuickItem* item) {
  item->ensurePolished();
  for (QQuickItem* child : item->childItems()) PolishTree(child);
}

// The window object: the markup's toplevel with the close-request hook.
class QuickUiWindow : public QObject, public UiWindow {
 public:
  // The window is borrowed, not owned. Close events are seen through the event filter, so no
  // subclass of the markup's window type is needed.
  explicit QuickUiWindow(QQuickWindow* window) : window_(window) {
    window_->installEventFilter(this);
  }
  void show() override { window_->show(); }
  void hide() override { window_->hide(); }
  bool is_visible() const override { return window_->isVisible(); }
  void set_fullscreen(bool fullscreen) override {
    // This replaces the whole set of states, so leaving full screen also clears a maximized state.
    window_->setWindowStates(fullscreen ? Qt::WindowFullScreen : Qt::WindowNoState);
  }
  bool is_fullscreen() const override {
    // The states are flags that can be combined, so the bit is tested instead of comparing the
    // whole value.
    return (window_->windowStates() & Qt::WindowFullScreen) != 0;
  }
  void set_size(int width, int height) override { window_->resize(width, height); }
  int width() const override { return window_->width(); }
  int height() const override { return window_->height(); }
  std::string title() const override { return FromQString(window_->title()); }
  void on_close_requested(std::function<CloseRequestResponse()> handler) override {
    close_handler_ = std::move(handler);
  }
  bool save_picture(const std::string& path) override {
    // The format is fixed to PNG whatever the extension of the path is, and a failed save comes
    // back as false.
    return window_->grabWindow().save(ToQString(path), "PNG");
  }
  QWindow* qt_window() override { return window_; }

 protected:
  // The tests run from left to right, so the handler is asked just for a close event of this
  // window, and just when one is installed. Any answer other than KeepWindowShown lets the event
  // go on, and the window closes as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Close && close_handler_ &&
        close_handler_() == CloseRequestResponse::KeepWindowShown) {
      // Both steps are needed: ignoring the event tells Qt that the close was refused, and
      // returning true stops the window from handling it.
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Belongs to LauncherWindow as its root object; the destructor drops this wrapper before
  // deleting the window.
  QQuickWindow* window_;
  std::function<CloseRequestResponse()> close_handler_;
};

// One handler slot. Invoking an empty slot does nothing, so the logic may leave any callback
// without a handler, and installing another handler replaces the earlier one.
template <class... Args>
struct Callback {
  std::function<void(Args...)> handler;
  void invoke(Args... arguments) const {
    if (handler) handler(arguments...);
  }
};

}  // namespace

// The state behind the public class. Lambdas given to the engine, the bridge and the event loop
// hold its address, which stays fixed because the object lives on the heap behind impl_.
struct LauncherWindow::Impl {
  LauncherWindow* self = nullptr;
  // Weak, so that the window does not keep itself alive; it is locked for the length of a
  // callback, in which the last outside handle may go away.
  std::weak_ptr<LauncherWindow> weak_self;
  DeadZoneText dead_zone_text;

  // The markup: its engine, the bridge it raises callbacks through, the window element.
  std::unique_ptr<QQmlEngine> engine;
  // Also the context object of the queued watcher run, so destroying it discards a run that is
  // still waiting.
  std::unique_ptr<WindowBridge> bridge;
  ArtworkProvider* artwork = nullptr;  // owned by the engine
  // Owned here and deleted by the destructor; quick_window is the same object under its window
  // type.
  QObject* root = nullptr;
  QQuickWindow* quick_window = nullptr;
  std::unique_ptr<QuickUiWindow> ui_window;
  // Property lookups by name, filled on first use. The entries refer to root and are cleared once
  // it is deleted.
  QHash<QByteArray, QQmlProperty> properties;
  // Collects the engine's warnings, missing properties and failed writes in the order they occur;
  // markup_warnings hands out a copy.
  QStringList warnings;

  // Records, lists and the artwork, as the logic handed them over.
#define ZV1_RECORD_MEMBER(Type, name) Type record_##name{};
  // Expands to one value-initialized record per name. Record getters answer from these copies
  // without asking the markup, and setters compare against them to skip a write that changes
  // nothing.
  ZV1_WINDOW_RECORD_PROPERTIES(ZV1_RECORD_MEMBER)
#undef ZV1_RECORD_MEMBER
#define ZV1_MODEL_MEMBER(Row, name) \
  Model<Row> model_##name;          \
  QPointer<MarkupListModel> markup_##name;
  ZV1_WINDOW_MODEL_PROPERTIES(ZV1_MODEL_MEMBER)
#undef ZV1_MODEL_MEMBER
  Image title_artwork;
  int artwork_serial = 0;

  // The installed handlers.
  Callback<> browse_requested, mt32_browse_requested, credits_requested, cancel_requested,
      calibration_requested, controls_requested, custom_pad_requested, pad_reset, bindings_reset,
      calibration_start, calibration_record, calibration_cancel, calibration_reset,
      calibration_closed;
  Callback<int32_t> installation_selected, language_selected, music_selected, sound_selected,
      pad_slot_chosen, calibration_device_selected, pad_pressed;
  Callback<int32_t, bool> launch_requested;
  Callback<bool> pad_live_changed;
  Callback<int32_t, int32_t> pad_code_changed, binding_removed;
  Callback<int32_t, int32_t, InputBinding> binding_changed;
  // Maps a callback's name to a function that unpacks the markup's untyped arguments and calls the
  // matching invoke method.
  std::unordered_map<QString, std::function<void(const QVariantList&)>> relays;

  // The values the change handlers keep.
  bool kept_pad_live = false;
  // This and kept_mode hold the value last seen by run_watchers, not the one last written to the
  // markup.
  int32_t kept_settings_tab = 0;
  int32_t kept_mode = 0;
  // True while a run waits on the event loop, so several changes in a row share one run.
  bool watch_pending = false;

  // A name the markup lacks is cached too, as an invalid property. The reference may dangle after
  // the next insertion into the hash, so use it at once and do not keep it across another call.
  QQmlProperty& property(const char* name) {
    auto found = properties.find(name);
    if (found == properties.end()) found = properties.insert(name, QQmlProperty(root, name));
    return *found;
  }
  // An invalid property reads as an invalid QVariant, which converts to zero, false or empty.
  QVariant read(const char* name) { return property(name).read(); }
  // A write replaces a binding the property had.
  void write(const char* name, const QVariant& value) {
    // A failed write is recorded and the program goes on.
    if (!property(name).write(value)) {
      warnings << QString("cannot write the window property %1").arg(name);
    }
  }
  // The table a window property holds now: the keyboard page's own, rebuilt by the page after a
  // change of the language or of apple_keys.
  Model<InputRow> key_table(const char* name) {
    // A missing property, a null object or an object of another type all end in the fresh empty
    // list below.
    if (auto* table = qobject_cast<KeyTableModel*>(read(name).value<QObject*>())) {
      return table->rows();
    }
    return MakeModel<InputRow>();
  }
  // "outer/inner" names an element inside another, where the inner name alone is taken by an
  // element that comes first (the calibration page's buttons beside the Joystick tab's).
  QQuickItem* item(const char* name) const {
    // The search starts at the content item and each part continues from the element the last one
    // found. For "a/b" it finds a, then b beneath it. Once a part is missing the result stays null
    // through the rest. FindItem tests its start as well, so equal names in both parts would give
    // the same element.
    QQuickItem* found = quick_window ? quick_window->contentItem() : nullptr;
    for (const QString& part : QString::fromUtf8(name).split('/')) found = FindItem(found, part);
    return found;
  }
  // Hands a new list to the markup; the old markup list is let go on the event loop, once no
  // binding reads it any more.
  void replace_markup_list(QObject* target, const char* name, QPointer<MarkupListModel>& slot,
                           MarkupListModel* list) {
    // Without this the QML garbage collector could delete a list that slot still refers to; its
    // lifetime is managed from C++.
    if (list != nullptr) QQmlEngine::setObjectOwnership(list, QQmlEngine::CppOwnership);
    // The property must point to the new list before the old one is scheduled for deletion. A null
    // list clears the property.
    QQmlProperty(target, name).write(QVariant::fromValue<QObject*>(list));
    // The slot is a QPointer and turns null by itself if the old list is already destroyed, so
    // nothing is deleted twice.
    if (slot) slot->deleteLater();
    slot = list;
  }
  void set_artwork(const Image& image) {
    title_artwork = image;
    const QImage picture = ToQImage(image);
    artwork->set_image(picture);
    // A new name for each picture, so that the image element does not keep an old one.
    write("title_artwork_source",
          picture.isNull() ? QString()
                           : QString("image://%1/title/%2").arg(kArtworkProviderName).arg(++artwork_serial));
  }

  void build_relays();
  void schedule_watch();
  void run_watchers();
};

// The relays go through the invoke methods and not straight to the handlers, so a press from the
// markup also gets the fallback in invoke_pad_pressed.
void LauncherWindow::Impl::build_relays() {
  LauncherWindow* w = self;
  // An argument the markup left out reads as an invalid variant, so it arrives as 0 here and as
  // false in the next helper.
  auto i = [](const QVariantList& a, int n) { return static_cast<int32_t>(a.value(n).toInt()); };
  auto b = [](const QVariantList& a, int n) { return a.value(n).toBool(); };
  relays = {
      {"browse_requested", [w](const QVariantList&) { w->invoke_browse_requested(); }},
      {"installation_selected",
       [w, i](const QVariantList& a) { w->invoke_installation_selected(i(a, 0)); }},
      {"language_selected", [w, i](const QVariantList& a) { w->invoke_language_selected(i(a, 0)); }},
      {"music_selected", [w, i](const QVariantList& a) { w->invoke_music_selected(i(a, 0)); }},
      {"sound_selected", [w, i](const QVariantList& a) { w->invoke_sound_selected(i(a, 0)); }},
      {"mt32_browse_requested", [w](const QVariantList&) { w->invoke_mt32_browse_requested(); }},
      {"launch_requested",
       [w, i, b](const QVariantList& a) { w->invoke_launch_requested(i(a, 0), b(a, 1)); }},
      {"credits_requested", [w](const QVariantList&) { w->invoke_credits_requested(); }},
      {"cancel_requested", [w](const QVariantList&) { w->invoke_cancel_requested(); }},
      {"calibration_requested", [w](const QVariantList&) { w->invoke_calibration_requested(); }},
      {"controls_requested", [w](const QVariantList&) { w->invoke_controls_requested(); }},
      {"custom_pad_requested", [w](const QVariantList&) { w->invoke_custom_pad_requested(); }},
      {"pad_live_changed", [w, b](const QVariantList& a) { w->invoke_pad_live_changed(b(a, 0)); }},
      {"pad_code_changed",
       [w, i](const QVariantList& a) { w->invoke_pad_code_changed(i(a, 0), i(a, 1)); }},
      {"pad_reset", [w](const QVariantList&) { w->invoke_pad_reset(); }},
      {"pad_slot_chosen", [w, i](const QVariantList& a) { w->invoke_pad_slot_chosen(i(a, 0)); }},
      {"binding_changed",
       [w, i](const QVariantList& a) {
         // The third argument is a whole binding as a markup value and is converted back to the
         // C++ record before the call.
         w->invoke_binding_changed(i(a, 0), i(a, 1), FromMarkup<InputBinding>(a.value(2)));
       }},
      {"binding_removed",
       [w, i](const QVariantList& a) { w->invoke_binding_removed(i(a, 0), i(a, 1)); }},
      {"bindings_reset", [w](const QVariantList&) { w->invoke_bindings_reset(); }},
      {"calibration_device_selected",
       [w, i](const QVariantList& a) { w->invoke_calibration_device_selected(i(a, 0)); }},
      {"calibration_start", [w](const QVariantList&) { w->invoke_calibration_start(); }},
      {"calibration_record", [w](const QVariantList&) { w->invoke_calibration_record(); }},
      {"calibration_cancel", [w](const QVariantList&) { w->invoke_calibration_cancel(); }},
      {"calibration_reset", [w](const QVariantList&) { w->invoke_calibration_reset(); }},
      {"calibration_closed", [w](const QVariantList&) { w->invoke_calibration_closed(); }},
      {"pad_pressed", [w, i](const QVariantList& a) { w->invoke_pad_pressed(i(a, 0)); }},
  };
}

// A change handler acts on the event loop after the change, never inside the setter, and only
// when the value differs from the one it kept: a value set and set back before the loop runs
// is no change.
void LauncherWindow::Impl::schedule_watch() {
  // While create is still working the bridge may not exist yet; then there is no object to queue
  // on and nothing to watch.
  if (watch_pending || !bridge) return;
  watch_pending = true;
  QMetaObject::invokeMethod(
      bridge.get(),
      [this] {
        // Cleared before the handlers run, so that a change made by one of them can queue another
        // run instead of being taken for part of this one.
        watch_pending = false;
        run_watchers();
      },
      Qt::QueuedConnection);
}

void LauncherWindow::Impl::run_watchers() {
  // A handler may drop the logic's last handle; the window lives until the handlers are done.
  const std::shared_ptr<LauncherWindow> keep = weak_self.lock();
  // All three values are read before any handler runs, so the pass works on one consistent state.
  // Going from tab 2 to tab 3 on page 0 calls invoke_pad_live_changed(false) first and
  // invoke_controls_requested after it.
  const int32_t page = self->get_page();
  const int32_t tab = self->get_settings_tab();
  const int32_t mode = self->get_joystick_mode_index();
  // Both conditions count: leaving page 0 while tab 2 stays selected ends the live state as well.
  const bool live = page == 0 && tab == 2;
  if (live != kept_pad_live) {
    // The kept value is updated before the handler is called, here and below, so a handler that
    // runs the event loop does not cause the same change to be reported again.
    kept_pad_live = live;
    self->invoke_pad_live_changed(live);
  }
  if (tab != kept_settings_tab) {
    kept_settings_tab = tab;
    // Arriving at tab 3 raises the request; leaving it just updates the kept value. The mode below
    // works the same way.
    if (tab == 3) self->invoke_controls_requested();
  }
  if (mode != kept_mode) {
    kept_mode = mode;
    if (mode == 3) self->invoke_custom_pad_requested();
  }
}

// Links the two halves and builds nothing else, because the markup's callbacks need weak_self,
// which can be set only once a shared_ptr owns the window.
LauncherWindow::LauncherWindow() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

std::shared_ptr<LauncherWindow> LauncherWindow::create() {
  EnsureApplication();
  std::shared_ptr<LauncherWindow> window(new LauncherWindow());
  Impl& d = *window->impl_;
  d.weak_self = window;
  d.build_relays();

  d.engine = std::make_unique<QQmlEngine>();
  // Connected before the markup is loaded, so that warnings raised during loading are collected
  // too.
  QObject::connect(d.engine.get(), &QQmlEngine::warnings, [&d](const QList<QQmlError>& list) {
    for (const QQmlError& error : list) d.warnings << error.toString();
  });
  // The engine takes ownership when the provider is added, so this pointer is valid until the
  // engine is destroyed.
  d.artwork = new ArtworkProvider;
  d.engine->addImageProvider(kArtworkProviderName, d.artwork);
  AddTintedPictureProvider(*d.engine);
  d.bridge = std::make_unique<WindowBridge>(
      kCallbackNames,
      [&d](const QString& name, const QVariantList& arguments) {
        // Keeps the window alive until the relay returns, even if the handler releases the last
        // outside handle.
        const std::shared_ptr<LauncherWindow> keep = d.weak_self.lock();
        auto found = d.relays.find(name);
        // A name without a relay is ignored.
        if (found != d.relays.end()) found->second(arguments);
      },
      [&d] { d.schedule_watch(); });

  QQmlComponent component(d.engine.get(), QUrl(kMarkupUrl));
  if (component.isReady()) {
    // The bridge is passed as an initial property so that it is in place when the markup's
    // bindings are first evaluated.
    d.root = component.createWithInitialProperties(
        {{"bridge", QVariant::fromValue<QObject*>(d.bridge.get())}});
  }
  if (d.root == nullptr) {
    // The markup is part of the program; a window that cannot be built is a fault of the build.
    for (const QQmlError& error : component.errors()) {
      std::fprintf(stderr, "%s\n", error.toString().toLocal8Bit().constData());
    }
    qFatal("The launcher window's markup cannot be loaded.");
  }
  d.quick_window = qobject_cast<QQuickWindow*>(d.root);
  d.ui_window = std::make_unique<QuickUiWindow>(d.quick_window);

  // Every name of the interface must be a property of the markup.
  auto check = [&d](const char* name) {
    // The lookup goes through property, so this check also fills the cache. A missing name leaves
    // a warning and does not stop the start.
    if (!d.property(name).isValid()) d.warnings << QString("no window property %1").arg(name);
  };
#define ZV1_CHECK(Type, name) check(#name);
  ZV1_WINDOW_VALUE_PROPERTIES(ZV1_CHECK)
  ZV1_WINDOW_RECORD_PROPERTIES(ZV1_CHECK)
  ZV1_WINDOW_MODEL_PROPERTIES(ZV1_CHECK)
  ZV1_WINDOW_OUTPUT_PROPERTIES(ZV1_CHECK)
#undef ZV1_CHECK

  // The starting values that are lists and records.
  d.record_pad_device = PadDevice{};
  d.record_calibration_stick = kRestingStick;
  // Written directly, because the record setters return early when the value equals the stored
  // one, and here the stored records already hold these values.
  d.write("calibration_stick", ToMarkup(d.record_calibration_stick));
  d.write("pad_device", ToMarkup(d.record_pad_device));
  window->set_pad_devices(MakeModel<std::string>({"", ""}));
  window->set_calibration_devices(MakeModel<std::string>({"", ""}));
  // The change handlers take their first values without acting.
  d.kept_pad_live = window->get_page() == 0 && window->get_settings_tab() == 2;
  // Taken after the starting writes, so a watcher run queued during the setup finds no difference
  // from what the setup left.
  d.kept_settings_tab = window->get_settings_tab();
  d.kept_mode = window->get_joystick_mode_index();
  return window;
}

LauncherWindow::~LauncherWindow() {
  Impl& d = *impl_;
  // Nothing reaches the elements once the toplevel is gone: hide it, then take its element tree
  // down (the conditional panels with it), then the engine, and the bridge last.
  if (d.quick_window != nullptr) d.quick_window->hide();
  // Goes first because its event filter is installed on the window and it holds a plain pointer to
  // it.
  d.ui_window.reset();
  delete d.root;
  d.root = nullptr;
  d.quick_window = nullptr;
  // The cached entries still refer to the deleted root and must not be used again.
  d.properties.clear();
  // The engine outlives the objects it created, and the bridge outlives both because the markup
  // held a pointer to it.
  d.engine.reset();
  d.bridge.reset();
}

void LauncherWindow::show() { impl_->ui_window->show(); }
void LauncherWindow::hide() { impl_->ui_window->hide(); }
UiWindow& LauncherWindow::window() { return *impl_->ui_window; }

// Blocks until the event loop ends. The loop can be ended while the window is still showing, hence
// the hide afterwards.
void LauncherWindow::run() {
  show();
  RunUiEventLoop();
  hide();
}

LayoutInfo LauncherWindow::layout_info() const {
  LayoutInfo info;
  // minimumWidth and minimumHeight are the Quick window's own properties, while the preferred
  // sizes come from the markup. A size that cannot be read is 0.
  info.min_width = impl_->read("minimumWidth").toFloat();
  info.min_height = impl_->read("minimumHeight").toFloat();
  info.preferred_width = impl_->read("preferred_width").toFloat();
  info.preferred_height = impl_->read("preferred_height").toFloat();
  return info;
}

// Plain values have no copy in C++: the getter asks the markup and so sees changes made there as
// well. The name given to the macro serves both as the method suffix and as the property name, so
// the two must match exactly.
#define ZV1_DEFINE_VALUE(Type, name)                                             \
  Type LauncherWindow::get_##name() const {                                      \
    return FromMarkup<Type>(impl_->read(#name));                                 \
  }                                                                              \
  void LauncherWindow::set_##name(Type value) { impl_->write(#name, ToMarkup(value)); }
ZV1_WINDOW_VALUE_PROPERTIES(ZV1_DEFINE_VALUE)
#undef ZV1_DEFINE_VALUE

#define ZV1_DEFINE_RECORD(Type, name)                                             \
  Type LauncherWindow::get_##name() const { return impl_->record_##name; }        \
  void LauncherWindow::set_##name(const Type& value) {                            \
    if (value == impl_->record_##name) return;                                    \
    impl_->record_##name = value;                                                 \
    impl_->write(#name, ToMarkup(value));                                         \
  }
ZV1_WINDOW_RECORD_PROPERTIES(ZV1_DEFINE_RECORD)
#undef ZV1_DEFINE_RECORD

#define ZV1_DEFINE_MODEL(Row, name)                                                      \
  Model<Row> LauncherWindow::get_##name() const { return impl_->model_##name; }          \
  void LauncherWindow::set_##name(Model<Row> model) {                                    \
    impl_->model_##name = model;                                                         \
    impl_->replace_markup_list(impl_->root, #name, impl_->markup_##name,                 \
                               MakeMarkupList(model, impl_->root));                      \
  }
ZV1_WINDOW_MODEL_PROPERTIES(ZV1_DEFINE_MODEL)
#undef ZV1_DEFINE_MODEL

#define ZV1_DEFINE_OUTPUT(Type, name) \
  Type LauncherWindow::get_##name() const { return FromMarkup<Type>(impl_->read(#name)); }
ZV1_WINDOW_OUTPUT_PROPERTIES(ZV1_DEFINE_OUTPUT)
#undef ZV1_DEFINE_OUTPUT

Image LauncherWindow::get_title_artwork() const { return impl_->title_artwork; }
void LauncherWindow::set_title_artwork(const Image& image) { impl_->set_artwork(image); }
Model<InputRow> LauncherWindow::get_keyboard_rows() const {
  return impl_->key_table("keyboard_rows");
}
Model<InputRow> LauncherWindow::get_nrv_rows() const { return impl_->key_table("nrv_rows"); }

// Defines the on_ and invoke_ pair of a callback. The name must also be that of the Callback
// member in Impl.
#define ZV1_DEFINE_CALLBACK_0(name)                                             \
  void LauncherWindow::on_##name(std::function<void()> handler) {               \
    impl_->name.handler = std::move(handler);                                   \
  }                                                                             \
  void LauncherWindow::invoke_##name() { impl_->name.invoke(); }
// The second macro argument just names the parameter and has no effect on behaviour.
#define ZV1_DEFINE_CALLBACK_INT(name, argument)                                 \
  void LauncherWindow::on_##name(std::function<void(int32_t)> handler) {        \
    impl_->name.handler = std::move(handler);                                   \
  }                                                                             \
  void LauncherWindow::invoke_##name(int32_t argument) { impl_->name.invoke(argument); }
// The callbacks absent from this list are written out below: their signatures differ, or, for
// pad_pressed, the invoke method does more than forward.
ZV1_DEFINE_CALLBACK_0(browse_requested)
ZV1_DEFINE_CALLBACK_INT(installation_selected, index)
ZV1_DEFINE_CALLBACK_INT(language_selected, code)
ZV1_DEFINE_CALLBACK_INT(music_selected, index)
ZV1_DEFINE_CALLBACK_INT(sound_selected, index)
ZV1_DEFINE_CALLBACK_0(mt32_browse_requested)
ZV1_DEFINE_CALLBACK_0(credits_requested)
ZV1_DEFINE_CALLBACK_0(cancel_requested)
ZV1_DEFINE_CALLBACK_0(calibration_requested)
ZV1_DEFINE_CALLBACK_0(controls_requested)
ZV1_DEFINE_CALLBACK_0(custom_pad_requested)
ZV1_DEFINE_CALLBACK_0(pad_reset)
ZV1_DEFINE_CALLBACK_INT(pad_slot_chosen, slot)
ZV1_DEFINE_CALLBACK_0(bindings_reset)
ZV1_DEFINE_CALLBACK_INT(calibration_device_selected, device)
ZV1_DEFINE_CALLBACK_0(calibration_start)
ZV1_DEFINE_CALLBACK_0(calibration_record)
ZV1_DEFINE_CALLBACK_0(calibration_cancel)
ZV1_DEFINE_CALLBACK_0(calibration_reset)
ZV1_DEFINE_CALLBACK_0(calibration_closed)
#undef ZV1_DEFINE_CALLBACK_0
#undef ZV1_DEFINE_CALLBACK_INT

void LauncherWindow::on_launch_requested(std::function<void(int32_t, bool)> handler) {
  impl_->launch_requested.handler = std::move(handler);
}
void LauncherWindow::invoke_launch_requested(int32_t campaign, bool transfer) {
  impl_->launch_requested.invoke(campaign, transfer);
}
void LauncherWindow::on_pad_live_changed(std::function<void(bool)> handler) {
  impl_->pad_live_changed.handler = std::move(handler);
}
// Reached from run_watchers and from the markup's relay. A call from the relay leaves
// kept_pad_live alone, so the watchers go on comparing with what they saw themselves.
void LauncherWindow::invoke_pad_live_changed(bool live) { impl_->pad_live_changed.invoke(live); }
void LauncherWindow::on_pad_code_changed(std::function<void(int32_t, int32_t)> handler) {
  impl_->pad_code_changed.handler = std::move(handler);
}
void LauncherWindow::invoke_pad_code_changed(int32_t control, int32_t code) {
  impl_->pad_code_changed.invoke(control, code);
}
void LauncherWindow::on_binding_changed(
    std::function<void(int32_t, int32_t, InputBinding)> handler) {
  impl_->binding_changed.handler = std::move(handler);
}
void LauncherWindow::invoke_binding_changed(int32_t row, int32_t index, InputBinding binding) {
  // Moved into the by-value parameter of invoke; the handler then receives its own copy.
  impl_->binding_changed.invoke(row, index, std::move(binding));
}
void LauncherWindow::on_binding_removed(std::function<void(int32_t, int32_t)> handler) {
  impl_->binding_removed.handler = std::move(handler);
}
void LauncherWindow::invoke_binding_removed(int32_t row, int32_t index) {
  impl_->binding_removed.invoke(row, index);
}
void LauncherWindow::on_pad_pressed(std::function<void(int32_t)> handler) {
  impl_->pad_pressed.handler = std::move(handler);
}
// Without a handler of the logic's the code goes to the controller page, which opens its
// binding chooser when its page is the one shown.
void LauncherWindow::invoke_pad_pressed(int32_t code) {
  // The slot itself is tested because invoking an empty one would do nothing and give no sign that
  // the fallback is due.
  if (impl_->pad_pressed.handler) {
    impl_->pad_pressed.invoke(code);
    return;
  }
  if (QQuickItem* pad_view = impl_->item("controller_page")) {
    // The function is looked up by name at run time, and untyped markup parameters are QVariants,
    // so the code is wrapped in one for the signature to match.
    QMetaObject::invokeMethod(pad_view, "press_control", Q_ARG(QVariant, QVariant(code)));
  }
}

std::string LauncherWindow::invoke_message_text(LauncherMessage message,
                                                std::string_view detail) const {
  return MessageText(CurrentUiLanguage(), message, detail);
}

std::string LauncherWindow::invoke_edition_text(LauncherMessage message) const {
  return EditionText(CurrentUiLanguage(), message);
}

const DeadZoneText& LauncherWindow::dead_zone_text() const { return impl_->dead_zone_text; }

std::optional<LauncherWindow::ItemGeometry> LauncherWindow::item_geometry(std::string_view name) {
  // A string_view need not end in a null character, so a temporary string supplies one; it lives
  // until the call returns.
  QQuickItem* item = impl_->item(std::string(name).c_str());
  if (item == nullptr) return std::nullopt;
  // Layouts catch up on the next frame; a hidden window draws none, so catch them up here.
  for (int pass = 0; pass < 3; ++pass) PolishTree(impl_->quick_window->contentItem());
  // Adds up the positions and transforms of all ancestors. An unscaled 40 by 20 item at (10, 5) in
  // a parent at (100, 50) of the scene gives (110, 55, 40, 20).
  const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  return ItemGeometry{rect.x(), rect.y(), rect.width(), rect.height(), item->isVisible(),
                      item->isEnabled()};
}

// For index 2 this looks up the element "panel_2" and reads its "item" property. The panel counts
// as present when that property holds an object, so an empty place and a missing place both give
// false.
bool LauncherWindow::panel_present(int index) {
  QQuickItem* place = impl_->item(QString("panel_%1").arg(index).toUtf8().constData());
  return place != nullptr && place->property("item").value<QObject*>() != nullptr;
}

std::string LauncherWindow::item_text(std::string_view name) {
  QQuickItem* item = impl_->item(std::string(name).c_str());
  if (item == nullptr) return {};
  // displayText is preferred because a control can show something other than its text property. An
  // empty displayText is still valid and is returned as it is; the fallback is for elements
  // without that property, and an element with neither gives an empty string.
  const QVariant shown = item->property("displayText");
  return FromQString(shown.isValid() ? shown.toString() : item->property("text").toString());
}

QAccessibleInterface* LauncherWindow::accessible_interface(std::string_view name) {
  QQuickItem* item = impl_->item(std::string(name).c_str());
  // Qt's accessibility layer creates the interface on demand and keeps owning it, so the caller
  // must not delete it.
  return item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

std::vector<std::string> LauncherWindow::markup_warnings() const {
  std::vector<std::string> warnings;
  for (const QString& warning : impl_->warnings) warnings.push_back(FromQString(warning));
  return warnings;
}

int RunUiEventLoop() {
  // Allows the loop to be started before any window has been created.
  EnsureApplication();
  return QCoreApplication::exec();
}

// Ends the running loop with result 0, which RunUiEventLoop returns; with no loop running it has
// no effect.
void QuitUiEventLoop() { QCoreApplication::exit(0); }

// Does one round of event work for callers that do not run the loop. The first step delivers
// queued calls such as a waiting watcher run.
void ProcessUiEvents() {
  EnsureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Deferred deletions are not carried out by processEvents outside a running loop, so they are
  // delivered explicitly. Without this, lists replaced by replace_markup_list would pile up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace zv1_launcher
