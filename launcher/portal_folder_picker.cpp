// The desktop's folder chooser: the portal's FileChooser over D-Bus, which answers with a
// Response signal on a request object once the user has chosen; where no portal answers the
// call, Qt's own folder dialog. While the chooser is open the launcher's window keeps drawing
// but takes no input, as with a modal dialog.
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileDialog>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "launcher/folder_picker.h"

namespace zv1_launcher {
namespace {

const QString kPortalService = "org.freedesktop.portal.Desktop";
const QString kPortalPath = "/org/freedesktop/portal/desktop";
const QString kChooserInterface = "org.freedesktop.portal.FileChooser";
const QString kRequestInterface = "org.freedesktop.portal.Request";
// The portal answers OpenFile at once (the chooser runs on its own); a portal that does not
// answer within this time counts as absent.
constexpr int kCallTimeoutMs = 30000;

bool HasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

class PortalFolderPicker : public QObject, public FolderPickerBackend {
  Q_OBJECT

 public:
  explicit PortalFolderPicker(QString bus_address) : bus_address_(std::move(bus_address)) {}

  bool init(std::string* error) override {
    if (QCoreApplication::instance() == nullptr) {
      *error = "The launcher has no application object.";
      return false;
    }
    if (!bus_) {
      bus_ = bus_address_.isEmpty()
                 ? QDBusConnection::sessionBus()
                 : QDBusConnection::connectToBus(bus_address_, "zv1_folder_picker");
    }
    if (bus_->isConnected() || HasWidgets()) return true;
    *error = "No desktop portal (" + bus_->lastError().message().toStdString() +
             ") and no folder dialog.";
    return false;
  }

  PickerResult pick_folder(const std::string& default_folder, std::string* path,
                           std::string* error) override {
    QString portal_error = "no session bus";
    if (bus_ && bus_->isConnected()) {
      std::optional<PickerResult> answer = ask_portal(default_folder, path, error, &portal_error);
      if (answer) return *answer;
    }
    if (!HasWidgets()) {
      *error = "The desktop portal did not answer: " + portal_error.toStdString();
      return PickerResult::Error;
    }
    const QString chosen = QFileDialog::getExistingDirectory(
        nullptr, QString(), QString::fromStdString(default_folder), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return PickerResult::Cancel;
    *path = chosen.toStdString();
    return PickerResult::Okay;
  }

  void quit() override {}

 public slots:
  void response(uint code, const QVariantMap& results) {
    response_code_ = code;
    response_results_ = results;
    if (waiting_ != nullptr) waiting_->quit();
  }

 private:
  // The portal's answer, or none when the portal did not take the call (portal_error says why).
  std::optional<PickerResult> ask_portal(const std::string& default_folder, std::string* path,
                                         std::string* error, QString* portal_error) {
    // The request object's path is known before the call, so that a quick answer is not missed.
    const QString token = QString("zv1_%1").arg(++requests_);
    QString sender = bus_->baseService();
    sender.remove(0, 1).replace('.', '_');
    QString handle = kPortalPath + "/request/" + sender + "/" + token;
    listen(handle);

    QVariantMap options;
    options.insert("handle_token", token);
    options.insert("directory", true);
    options.insert("modal", true);
    if (!default_folder.empty()) {
      QByteArray folder = QByteArray::fromStdString(default_folder);
      folder.append('\0');
      options.insert("current_folder", folder);
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kChooserInterface, "OpenFile");
    call << QString() << QString() << options;

    response_code_.reset();
    QDBusPendingReply<QDBusObjectPath> reply = bus_->asyncCall(call, kCallTimeoutMs);
    QEventLoop loop;
    QDBusPendingCallWatcher watcher(reply);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!reply.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply.isError()) {
      unlisten(handle);
      *portal_error = reply.error().message();
      return std::nullopt;
    }
    const QString answered = reply.value().path();
    if (answered != handle) {
      unlisten(handle);
      handle = answered;
      listen(handle);
    }

    // A portal that leaves the bus before answering would leave the launcher waiting for good.
    bool vanished = false;
    QDBusServiceWatcher portal(kPortalService, *bus_, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&portal, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
      vanished = true;
      loop.quit();
    });
    waiting_ = &loop;
    if (!response_code_ && !vanished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = nullptr;
    unlisten(handle);

    if (!response_code_) {
      *error = "The desktop portal went away.";
      return PickerResult::Error;
    }
    if (*response_code_ == 1) return PickerResult::Cancel;
    if (*response_code_ != 0) {
      *error = "The folder chooser ended without an answer.";
      return PickerResult::Error;
    }
    const QStringList uris = response_results_.value("uris").toStringList();
    const QString folder = uris.isEmpty() ? QString() : QUrl(uris.first()).toLocalFile();
    if (folder.isEmpty()) {
      *error = "The folder chooser gave no local folder.";
      return PickerResult::Error;
    }
    *path = folder.toStdString();
    return PickerResult::Okay;
  }

  void listen(const QString& handle) {
    bus_->connect(kPortalService, handle, kRequestInterface, "Response", this,
                  SLOT(response(uint, QVariantMap)));
  }
  void unlisten(const QString& handle) {
    bus_->disconnect(kPortalService, handle, kRequestInterface, "Response", this,
                     SLOT(response(uint, QVariantMap)));
  }

  QString bus_address_;
  std::optional<QDBusConnection> bus_;
  int requests_ = 0;
  QEventLoop* waiting_ = nullptr;
  std::optional<uint> response_code_;
  QVariantMap response_results_;
};

}  // namespace

FolderPickerBackend& DesktopFolderPicker() {
  // Kept to the end of the program, as the application object is.
  static PortalFolderPicker* picker = new PortalFolderPicker(QString());
  return *picker;
}

std::unique_ptr<FolderPickerBackend> MakePortalFolderPicker(const std::string& bus_address) {
  return std::make_unique<PortalFolderPicker>(QString::fromStdString(bus_address));
}

}  // namespace zv1_launcher

#include "portal_folder_picker.moc"
