// The markup's view of the launcher's shared lists: a list model that follows a ListModel's rows,
// with a nested model for each inner list (a key table row's bindings, a binding's inputs).
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "launcher/ui/list_model.h"
#include "launcher/ui/markup_values.h"

namespace zv1_launcher {

class MarkupListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  // Counts every change of the rows, so that a binding that reads rows through get() follows
  // them.
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

 public:
  // What the markup list reads from: a launcher list of some row type.
  class Source {
   public:
    virtual ~Source() = default;
    virtual int count() const = 0;
    virtual QVariant row(int index, MarkupListModel* owner) = 0;
    // Whether a row still refers to the inner list key.
    virtual bool holds(const void* key) const = 0;
  };

  explicit MarkupListModel(QObject* parent = nullptr);
  ~MarkupListModel() override;
  void set_source(std::unique_ptr<Source> source);

  int count() const;
  int revision() const { return revision_; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  Q_INVOKABLE QVariant get(int index) const;

  // Told by the source after its list changed.
  void after_change(size_t first, size_t count);
  void after_insert(size_t first, size_t count);
  void after_remove(size_t first, size_t count);
  void after_reset();

  // The markup list of an inner list, made once per list object and kept while this one lives.
  MarkupListModel* nested(const void* key,
                          const std::function<std::unique_ptr<Source>(MarkupListModel*)>& make);

 signals:
  void countChanged();
  void revisionChanged();

 private:
  void bump_revision();

  // Inner lists no row refers to any more are let go.
  void drop_unheld_nested();

  std::unique_ptr<Source> source_;
  int revision_ = 0;
  std::unordered_map<const void*, QPointer<MarkupListModel>> nested_;
};

// The markup form of one row.
inline QVariant RowToMarkup(const std::string& row, MarkupListModel*) { return ToQString(row); }
inline QVariant RowToMarkup(int32_t row, MarkupListModel*) { return row; }
inline QVariant RowToMarkup(bool row, MarkupListModel*) { return row; }
inline QVariant RowToMarkup(float row, MarkupListModel*) { return static_cast<double>(row); }
QVariant RowToMarkup(const InputBinding& row, MarkupListModel* owner);
QVariant RowToMarkup(const InputRow& row, MarkupListModel* owner);
template <class T>
QVariant RowToMarkup(const Model<T>& row, MarkupListModel* owner);

// The inner list a row refers to, if any.
inline const void* InnerListOf(const std::string&) { return nullptr; }
inline const void* InnerListOf(int32_t) { return nullptr; }
inline const void* InnerListOf(bool) { return nullptr; }
inline const void* InnerListOf(float) { return nullptr; }
inline const void* InnerListOf(const InputBinding& row) { return row.inputs.get(); }
inline const void* InnerListOf(const InputRow& row) { return row.defaults.get(); }
template <class T>
const void* InnerListOf(const Model<T>& row) {
  return row.get();
}

// Follows one launcher list for its markup list; it detaches from the list when the markup list
// goes, so a list the logic keeps may outlive the window.
template <class T>
class ListSource : public MarkupListModel::Source, public ModelObserver {
 public:
  ListSource(Model<T> model, MarkupListModel* owner) : model_(std::move(model)), owner_(owner) {
    if (model_) model_->add_observer(this);
  }
  ~ListSource() override {
    if (model_) model_->remove_observer(this);
  }
  int count() const override { return model_ ? static_cast<int>(model_->row_count()) : 0; }
  QVariant row(int index, MarkupListModel* owner) override {
    if (!model_ || index < 0 || static_cast<size_t>(index) >= model_->row_count()) return {};
    return RowToMarkup(model_->rows()[static_cast<size_t>(index)], owner);
  }
  bool holds(const void* key) const override {
    if (!model_) return false;
    for (const auto& row : model_->rows()) {
      if (InnerListOf(row) == key) return true;
    }
    return false;
  }
  void rows_changed(size_t first, size_t count) override { owner_->after_change(first, count); }
  void rows_inserted(size_t first, size_t count) override { owner_->after_insert(first, count); }
  void rows_removed(size_t first, size_t count) override { owner_->after_remove(first, count); }
  void rows_reset() override { owner_->after_reset(); }

 private:
  Model<T> model_;
  MarkupListModel* owner_;
};

template <class T>
QVariant RowToMarkup(const Model<T>& row, MarkupListModel* owner) {
  if (!row) return {};
  MarkupListModel* inner = owner->nested(row.get(), [&row](MarkupListModel* list) {
    return std::unique_ptr<MarkupListModel::Source>(new ListSource<T>(row, list));
  });
  return QVariant::fromValue<QObject*>(inner);
}

// A new markup list following model (none when the model is null).
template <class T>
MarkupListModel* MakeMarkupList(const Model<T>& model, QObject* parent) {
  if (!model) return nullptr;
  auto* list = new MarkupListModel(parent);
  list->set_source(std::make_unique<ListSource<T>>(model, list));
  return list;
}

}  // namespace zv1_launcher
