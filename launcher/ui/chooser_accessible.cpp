// The choosers' accessibility: a combo box whose name and value are the row it shows (as the
// toolkit's own widget combo box reports them on Linux), whose label is the text beside it,
// expandable, expanded while its list is open, and opened by its press and show-menu actions.
// The toolkit's markup accessibility has no value, no expanded state and no open action for a
// combo box of its control set, so the choosers get this interface instead of its own.
#include "launcher/ui/chooser_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace zv1_launcher {
namespace {

// The markup's Chooser says what it is through this property; its label through label_item.
constexpr const char* kMarker = "accessible_chooser";

QObject* ListPopup(const QQuickItem* item) { return item->property("popup").value<QObject*>(); }

bool ListOpen(const QQuickItem* item) {
  const QObject* popup = ListPopup(item);
  return popup != nullptr && popup->property("visible").toBool();
}

class ChooserAccessible : public QAccessibleObject, public QAccessibleActionInterface {
 public:
  explicit ChooserAccessible(QQuickItem* item) : QAccessibleObject(item) {}

  QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }

  QWindow* window() const override { return item()->window(); }

  // The nearest element above it that assistive technology knows, the window at the top, as
  // the toolkit's own elements find theirs.
  QAccessibleInterface* parent() const override {
    QQuickWindow* window = item()->window();
    QQuickItem* content = window != nullptr ? window->contentItem() : nullptr;
    for (QQuickItem* above = item()->parentItem(); above != nullptr; above = above->parentItem()) {
      if (above == content || above->parentItem() == nullptr) break;
      if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(above)) return known;
    }
    return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessible::Role role() const override { return QAccessible::ComboBox; }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name || kind == QAccessible::Value) {
      return item()->property("displayText").toString();
    }
    return {};
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const QQuickItem* chooser = item();
    state.focusable = chooser->activeFocusOnTab() || chooser->isEnabled();
    state.focused = chooser->hasActiveFocus();
    state.disabled = !chooser->isEnabled();
    state.invisible = !chooser->isVisible() || chooser->window() == nullptr ||
                      !chooser->window()->isVisible();
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = ListOpen(chooser);
    state.collapsed = !state.expanded;
    return state;
  }

  QRect rect() const override {
    const QQuickItem* chooser = item();
    if (chooser->window() == nullptr) return {};
    const QPoint corner = chooser->mapToGlobal(QPointF(0, 0)).toPoint();
    return QRect(corner, QSize(qRound(chooser->width()), qRound(chooser->height())));
  }

  // The text beside the chooser names it.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
    if (!(match & QAccessible::Label)) return found;
    auto* label = item()->property("label_item").value<QQuickItem*>();
    if (label == nullptr) return found;
    if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(label)) {
      found.append({named, QAccessible::Label});
    }
    return found;
  }

  void* interface_cast(QAccessible::InterfaceType kind) override {
    if (kind == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (item()->isEnabled()) names << pressAction() << showMenuAction();
    names << setFocusAction();
    return names;
  }
  void doAction(const QString& name) override {
    QQuickItem* chooser = item();
    if (name == setFocusAction()) {
      chooser->forceActiveFocus(Qt::OtherFocusReason);
    } else if ((name == pressAction() || name == showMenuAction()) && chooser->isEnabled()) {
      // The chooser takes the focus too, so that the keys then move through the open list, as
      // after a click.
      chooser->forceActiveFocus(Qt::OtherFocusReason);
      if (QObject* popup = ListPopup(chooser)) QMetaObject::invokeMethod(popup, "open");
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Tells assistive technology of a new shown row and of the list opening or closing; it lives as
// long as its chooser.
class ChooserWatcher : public QObject {
  Q_OBJECT

 public:
  explicit ChooserWatcher(QQuickItem* chooser) : QObject(chooser), chooser_(chooser) {
    connect(chooser, SIGNAL(displayTextChanged()), this, SLOT(shown_row_changed()));
    if (QObject* popup = ListPopup(chooser)) {
      connect(popup, SIGNAL(visibleChanged()), this, SLOT(list_toggled()));
    }
  }

 private slots:
  void shown_row_changed() {
    QAccessibleEvent name(chooser_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(chooser_, chooser_->property("displayText"));
    QAccessible::updateAccessibility(&value);
  }
  void list_toggled() {
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(chooser_, changed);
    QAccessible::updateAccessibility(&event);
  }

 private:
  QQuickItem* chooser_;
};

QAccessibleInterface* ChooserFactory(const QString&, QObject* object) {
  if (object == nullptr || !object->inherits("QQuickComboBox") ||
      !object->property(kMarker).toBool()) {
    return nullptr;
  }
  auto* chooser = static_cast<QQuickItem*>(object);
  if (chooser->findChild<ChooserWatcher*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
    new ChooserWatcher(chooser);
  }
  return new ChooserAccessible(chooser);
}

}  // namespace

void InstallChooserAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(ChooserFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace zv1_launcher

#include "chooser_accessible.moc"
