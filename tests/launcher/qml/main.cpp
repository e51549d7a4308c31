// Runs the Qt Quick Test cases of the launcher's controls view (the tst_*.qml files beside this
// one) on the window's own markup: its resources and globals registered as the window registers
// them, drawn by the software renderer on Qt's offscreen platform.
#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQuickTest>

#include "launcher/ui/markup_objects.h"
#include "launcher/ui/tinted_pictures.h"

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void applicationAvailable() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    zv1_launcher::RegisterLauncherMarkupTypes();
  }
  void qmlEngineAvailable(QQmlEngine* engine) { zv1_launcher::AddTintedPictureProvider(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(controls_view, Setup)

#include "main.moc"
