// The folder picker's portal client against a fake portal on a private D-Bus bus of the test's
// own: what it asks the portal, and each answer (a folder, a cancel, a failure, no portal).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "fixtures/temp_dir.h"
#include "launcher/folder_picker.h"
#include "launcher_test_support.h"

namespace {

using zv1_launcher::PickerResult;

// Plays whole exchanges between the folder picker and a fake desktop portal, away from the user's
// own session bus. A child dbus-daemon listens in a temporary folder, and the fake portal and the
// picker connect to its address. The bus must be up before either connects, and the portal must
// own its name before the first pick. The portal answers from the test's own thread, so a pick
// depends on Qt's event loop running while it waits. Between picks the test sets the portal's
// public fields to choose the next answer. The second test puts a scripted backend behind the free
// functions and needs no bus.
std::string FindProgram(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// A message bus of its own, ended with the object.
class PrivateBus {
 public:
  // The address is the sign of success: a missing daemon, a failed pipe, fork or exec leaves it
  // empty, and the test then skips.
  PrivateBus() {
    const std::string daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) return;
    const std::string config = dir_.WriteFile(
        "bus.conf",
        "<busconfig><type>session</type><listen>unix:dir=" + dir_.path() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow "
            "send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow "
            "own=\"*\"/></policy></busconfig>");
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    // The child keeps the write end, and its number goes on the command line, for example
    // --print-address=5, so that the daemon writes its address there. The descriptor survives exec
    // because pipe() sets no close-on-exec flag.
    if (pid_ == 0) {
      close(ends[0]);
      const std::string print = "--print-address=" + std::to_string(ends[1]);
      const std::string file = "--config-file=" + config;
      // Its notes about the limits it may not raise are not the test's business.
      freopen("/dev/null", "w", stderr);
      execl(daemon.c_str(), "dbus-daemon", file.c_str(), "--nofork", "--nopidfile",
            print.c_str(), static_cast<char*>(nullptr));
      // Reached only if exec failed. _exit skips the exit handlers and stream buffers copied from
      // the parent, and the pipe closes without an address.
      _exit(127);
    }
    // The parent's copy of the write end has to go first, or the read below would never see end of
    // file when the child dies early. Reading up to the newline also waits until the daemon has an
    // address to connect to.
    close(ends[1]);
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n') address_ += c;
    close(ends[0]);
  }
  ~PrivateBus() {
    // kill with a pid of -1 would signal every process it may reach, so a fork that failed or
    // never ran is left out. Waiting reaps the child before dir_ is destroyed.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  zv_fixtures::TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

// The portal's FileChooser: it answers OpenFile with its request object and then the Response
// signal the test chose.
class FakePortal : public QDBusVirtualObject {
 public:
  // Qt keeps named connections in a table of its own, so the destructor has to drop this one by
  // the same name; destroying the member alone would leave it open.
  explicit FakePortal(const QString& address)
      : bus(QDBusConnection::connectToBus(address, "fake_portal")) {}
  ~FakePortal() override { QDBusConnection::disconnectFromBus("fake_portal"); }

  bool Start() {
    return bus.registerService("org.freedesktop.portal.Desktop") &&
           bus.registerVirtualObject("/org/freedesktop/portal/desktop", this);
  }
  QString introspect(const QString&) const override { return {}; }
  // Returning false tells Qt that the call was not handled. The third argument of OpenFile is its
  // options map, kept for the test to inspect even when the call is then refused.
  bool handleMessage(const QDBusMessage& call, const QDBusConnection& connection) override {
    if (call.interface() != "org.freedesktop.portal.FileChooser" || call.member() != "OpenFile") {
      return false;
    }
    options = qdbus_cast<QVariantMap>(call.arguments().value(2));
    if (fail_call) {
      connection.send(call.createErrorReply("org.freedesktop.DBus.Error.Failed", "no chooser"));
      return true;
    }
    // The request path comes from the caller's unique name: :1.5 loses its colon and becomes 1_5,
    // since a D-Bus path may hold no dot, and the handle_token follows. A client can thus work out
    // the path before it calls and listen there in time.
    QString sender = call.service();
    sender.remove(0, 1).replace('.', '_');
    QString handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                     options.value("handle_token").toString();
    if (other_handle) handle = "/org/freedesktop/portal/desktop/request/elsewhere";
    // The reply goes out before the signal, which waits for the event loop even with a delay of 0.
    connection.send(call.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
    QDBusMessage response =
        QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
    QVariantMap results;
    if (!uris.isEmpty()) results.insert("uris", uris);
    response << code << results;
    // An older portal's own request path is known only from the reply, so its answer comes later.
    QTimer::singleShot(other_handle ? 100 : 0, [connection, response] {
      QDBusConnection(connection).send(response);
    });
    return true;
  }

  QDBusConnection bus;
  QVariantMap options;
  // Response code of the next answer: 0 is success, 1 a cancel by the user, 2 any other end.
  uint code = 0;
  QStringList uris;
  bool fail_call = false;
  bool other_handle = false;
};

TEST(FolderPicker, ThePortalsAnswers) {
  auto window = zv_launcher_tests::MakeWindow();  // the application object
  PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
  FakePortal portal(QString::fromStdString(bus.address()));
  ASSERT_TRUE(portal.Start()) << portal.bus.lastError().message().toStdString();
  std::unique_ptr<zv1_launcher::FolderPickerBackend> picker =
      zv1_launcher::MakePortalFolderPicker(bus.address());
  std::string error;
  ASSERT_TRUE(picker->init(&error)) << error;

  std::string path;
  portal.uris = {"file:///games/Zerovane%20(1990)"};
  EXPECT_EQ(picker->pick_folder("/games", &path, &error), PickerResult::Okay);
  EXPECT_EQ(path, "/games/Zerovane (1990)");
  EXPECT_TRUE(portal.options.value("directory").toBool());
  // The portal takes the folder as bytes ending in NUL: six characters and the terminator make 7.
  // The explicit length keeps the NUL in the expected value.
  EXPECT_EQ(portal.options.value("current_folder").toByteArray(), QByteArray("/games\0", 7));

  path.clear();
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Okay);
  // An empty start sends no option at all. The fake replaces its options on every OpenFile, so
  // nothing lingers from the earlier pick.
  EXPECT_FALSE(portal.options.contains("current_folder"));

  portal.other_handle = true;
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Okay) << "an older portal";
  portal.other_handle = false;

  // The uris are still set from the earlier picks, so this shows that the code decides before the
  // list does.
  portal.code = 1;
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Cancel);
  portal.code = 2;
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Error);
  EXPECT_EQ(error, "The folder chooser ended without an answer.");
  portal.code = 0;
  portal.uris = {"https://example.org/folder"};
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Error);
  EXPECT_EQ(error, "The folder chooser gave no local folder.");

  // A portal that refuses the call, or none at all: without widgets there is no dialog to
  // fall back on, and the failure is told.
  portal.fail_call = true;
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Error);
  EXPECT_EQ(error, "The desktop portal did not answer: no chooser");
  portal.fail_call = false;
  // With no owner for the name, the error comes from the bus side and its wording is not fixed, so
  // only the start of the message is compared.
  portal.bus.unregisterService("org.freedesktop.portal.Desktop");
  EXPECT_EQ(picker->pick_folder("", &path, &error), PickerResult::Error);
  EXPECT_EQ(error.rfind("The desktop portal did not answer: ", 0), 0u) << error;
}

TEST(FolderPicker, TheFiveCallsOverTheBackendInForce) {
  // pick_folder fills path and error whatever it returns, so the checks can tell what the free
  // functions pass on for each result.
  class Scripted : public zv1_launcher::FolderPickerBackend {
   public:
    bool init(std::string* error) override {
      *error = "cannot";
      return false;
    }
    PickerResult pick_folder(const std::string& start, std::string* path,
                             std::string* error) override {
      *path = start + "/chosen";
      *error = "broken";
      return start.empty() ? PickerResult::Error : PickerResult::Okay;
    }
    void quit() override { ++quits; }
    int quits = 0;
  } scripted;
  // The setter hands back the backend it replaces. The scripted one lives on the stack, so the old
  // one has to be restored before the test returns.
  zv1_launcher::FolderPickerBackend* previous = zv1_launcher::SetFolderPickerBackend(&scripted);
  EXPECT_FALSE(zv1_launcher::FolderPickerInit());
  EXPECT_STREQ(zv1_launcher::FolderPickerError(), "cannot");
  char* path = nullptr;
  EXPECT_EQ(zv1_launcher::FolderPickerPickFolder(&path, "/games"), PickerResult::Okay);
  EXPECT_STREQ(path, "/games/chosen");
  zv1_launcher::FolderPickerFreePath(path);
  // A null start reaches the backend as an empty string, which makes it fail. It has still written
  // /chosen, so the null path checked next shows that a failed pick hands out nothing to free.
  EXPECT_EQ(zv1_launcher::FolderPickerPickFolder(&path, nullptr), PickerResult::Error);
  EXPECT_EQ(path, nullptr);
  EXPECT_STREQ(zv1_launcher::FolderPickerError(), "broken");
  zv1_launcher::FolderPickerQuit();
  EXPECT_EQ(scripted.quits, 1);
  zv1_launcher::SetFolderPickerBackend(previous);
}

}  // namespace
