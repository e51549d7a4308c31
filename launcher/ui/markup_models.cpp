// The markup list models over the launcher's shared lists, and the markup forms of the records.
#include "launcher/ui/markup_models.h"

#include <QQmlEngine>

#include <utility>
#include <vector>

namespace zv1_launcher {

// Lets Qt markup read the launcher's shared lists and records, and turns an edited binding back
// into a record. Rows are not copied: data() and get() ask the source, which converts the row on
// demand, and an inner list in a row becomes a nested markup list cached by the inner list's
// address. Edits travel the other way, from the ListModel through its observer into the after_
// methods, which raise Qt's signals and advance the revision.
MarkupListModel::MarkupListModel(QObject* parent) : QAbstractListModel(parent) {}

MarkupListModel::~MarkupListModel() {
  // The source detaches from the launcher's list before the rows it would tell about go.
  source_.reset();
}

// The assignment destroys the old source, which detaches it from its list, so the swap sits inside
// the reset bracket. A null source leaves an empty list.
void MarkupListModel::set_source(std::unique_ptr<Source> source) {
  beginResetModel();
  source_ = std::move(source);
  endResetModel();
  emit countChanged();
  bump_revision();
}

int MarkupListModel::count() const { return source_ ? source_->count() : 0; }

int MarkupListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is one of the rows, and rows of a flat list have no children.
  return parent.isValid() ? 0 : count();
}

QVariant MarkupListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !source_) return {};
  // The cast is needed because converting a row may create and cache a nested list in this object.
  return source_->row(index.row(), const_cast<MarkupListModel*>(this));
}

QHash<int, QByteArray> MarkupListModel::roleNames() const { return {{Qt::DisplayRole, "display"}}; }

// An index outside the rows, negative ones included, yields an empty variant from the source.
QVariant MarkupListModel::get(int index) const {
  if (!source_) return {};
  return source_->row(index, const_cast<MarkupListModel*>(this));
}

// The launcher's lists tell after a change; views ask for rows only once the end is signalled,
// so each begin and end pair follows the change at once.
void MarkupListModel::after_change(size_t first, size_t count) {
  if (count == 0) return;
  // Qt takes an inclusive last row: first 2 with count 3 signals rows 2 to 4.
  emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(first + count - 1)));
  bump_revision();
}

void MarkupListModel::after_insert(size_t first, size_t count) {
  if (count == 0) return;
  beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count - 1));
  endInsertRows();
  emit countChanged();
  bump_revision();
}

void MarkupListModel::after_remove(size_t first, size_t count) {
  if (count == 0) return;
  beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count - 1));
  endRemoveRows();
  emit countChanged();
  bump_revision();
  // Runs after the signals, so that bindings have moved to the remaining rows before old inner
  // lists are let go.
  drop_unheld_nested();
}

void MarkupListModel::after_reset() {
  beginResetModel();
  endResetModel();
  emit countChanged();
  bump_revision();
  drop_unheld_nested();
}

void MarkupListModel::bump_revision() {
  ++revision_;
  emit revisionChanged();
}

// Repeated reads of a row return the same object while it lives. The QPointer turns null if that
// object was destroyed, and a new one is then made under the same key.
MarkupListModel* MarkupListModel::nested(
    const void* key, const std::function<std::unique_ptr<Source>(MarkupListModel*)>& make) {
  auto found = nested_.find(key);
  if (found != nested_.end() && !found->second.isNull()) return found->second.data();
  auto* list = new MarkupListModel(this);
  // Keeps the markup engine's garbage collector from deleting a list that is still cached here.
  QQmlEngine::setObjectOwnership(list, QQmlEngine::CppOwnership);
  list->set_source(make(list));
  nested_[key] = list;
  return list;
}

void MarkupListModel::drop_unheld_nested() {
  // Keys are collected first because erasing inside the loop would invalidate its iterator.
  std::vector<const void*> unheld;
  for (const auto& [key, list] : nested_) {
    if (!source_ || !source_->holds(key)) unheld.push_back(key);
  }
  for (const void* key : unheld) {
    // The markup may still hold the old row for a moment; it is let go on the event loop.
    if (MarkupListModel* list = nested_[key].data()) list->deleteLater();
    nested_.erase(key);
  }
}

QVariant RowToMarkup(const InputBinding& row, MarkupListModel* owner) {
  QVariantMap map;
  // Goes through the nested cache; a binding with null inputs gets an empty variant here.
  map["inputs"] = RowToMarkup(row.inputs, owner);
  map["separator"] = ToQString(row.separator);
  map["detail"] = ToQString(row.detail);
  map["locked"] = row.locked;
  return map;
}

QVariant RowToMarkup(const InputRow& row, MarkupListModel* owner) {
  QVariantMap map;
  map["id"] = ToQString(row.id);
  map["section"] = ToQString(row.section);
  map["caption"] = ToQString(row.caption);
  map["hint"] = ToQString(row.hint);
  map["fixed"] = row.fixed;
  map["mouse_only"] = row.mouse_only;
  map["limit"] = row.limit;
  map["defaults"] = RowToMarkup(row.defaults, owner);
  return map;
}

QVariant ToMarkup(const PadDevice& value) {
  QVariantMap map;
  map["connected"] = value.connected;
  map["mapped"] = value.mapped;
  map["joystick"] = value.joystick;
  map["name"] = ToQString(value.name);
  map["buttons"] = value.buttons;
  map["hats"] = value.hats;
  map["axes"] = value.axes;
  return map;
}

QVariant ToMarkup(const StickView& value) {
  QVariantMap map;
  map["x"] = value.x;
  map["y"] = value.y;
  map["x_min"] = value.x_min;
  map["x_max"] = value.x_max;
  map["y_min"] = value.y_min;
  map["y_max"] = value.y_max;
  map["x_center"] = value.x_center;
  map["y_center"] = value.y_center;
  map["x_dead_min"] = value.x_dead_min;
  map["x_dead_max"] = value.x_dead_max;
  map["y_dead_min"] = value.y_dead_min;
  map["y_dead_max"] = value.y_dead_max;
  map["game_x"] = value.game_x;
  map["game_y"] = value.game_y;
  return map;
}

template <>
InputBinding FromMarkup<InputBinding>(const QVariant& value) {
  const QVariantMap map = value.toMap();
  std::vector<std::string> inputs;
  const QVariant given = map.value("inputs");
  // Inputs arrive either as a nested markup list taken from an existing row or as a plain script
  // array.
  if (auto* list = qobject_cast<MarkupListModel*>(given.value<QObject*>())) {
    for (int i = 0; i < list->count(); ++i) inputs.push_back(FromQString(list->get(i).toString()));
  } else {
    for (const QVariant& name : given.toList()) inputs.push_back(FromQString(name.toString()));
  }
  InputBinding binding;
  // Always a new list, so the result shares no inputs with the row it came from. Absent keys give
  // empty texts and an unlocked binding.
  binding.inputs = MakeModel(std::move(inputs));
  binding.separator = FromQString(map.value("separator").toString());
  binding.detail = FromQString(map.value("detail").toString());
  binding.locked = map.value("locked").toBool();
  return binding;
}

}  // namespace zv1_launcher
