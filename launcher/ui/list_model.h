// The shared, observable lists that the launcher logic hands to the window and edits in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv1_launcher {

// Told after each change of a list; the window's views follow the rows through it.
class ModelObserver {
 public:
  virtual ~ModelObserver() = default;
  virtual void rows_changed(size_t first, size_t count) = 0;
  virtual void rows_inserted(size_t first, size_t count) = 0;
  virtual void rows_removed(size_t first, size_t count) = 0;
  virtual void rows_reset() = 0;
};

// A list of rows shared by reference count: a copy of a record holding a list shares the list
// object, so a change made through one holder is seen through every other.
template <class T>
class ListModel {
 public:
  ListModel() = default;
  explicit ListModel(std::vector<T> rows) : rows_(std::move(rows)) {}
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  size_t row_count() const { return rows_.size(); }
  const std::vector<T>& rows() const { return rows_; }
  // The row, or nothing past the end.
  std::optional<T> row_data(size_t row) const {
    if (row >= rows_.size()) return std::nullopt;
    return rows_[row];
  }

  // Each edit returns false and changes nothing when the row is out of range.
  bool set_row_data(size_t row, T value) {
    if (row >= rows_.size()) return false;
    rows_[row] = std::move(value);
    notify([row](ModelObserver* o) { o->rows_changed(row, 1); });
    return true;
  }
  void push(T value) {
    rows_.push_back(std::move(value));
    const size_t row = rows_.size() - 1;
    notify([row](ModelObserver* o) { o->rows_inserted(row, 1); });
  }
  bool insert(size_t row, T value) {
    if (row > rows_.size()) return false;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::move(value));
    notify([row](ModelObserver* o) { o->rows_inserted(row, 1); });
    return true;
  }
  bool remove(size_t row) {
    if (row >= rows_.size()) return false;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    notify([row](ModelObserver* o) { o->rows_removed(row, 1); });
    return true;
  }
  void set_rows(std::vector<T> rows) {
    rows_ = std::move(rows);
    notify([](ModelObserver* o) { o->rows_reset(); });
  }

  void add_observer(ModelObserver* observer) { observers_.push_back(observer); }
  void remove_observer(ModelObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
  }

 private:
  // An observer may detach others (or itself) while it is told: each one is told only while it
  // is still attached.
  template <class F>
  void notify(F tell) {
    const std::vector<ModelObserver*> snapshot = observers_;
    for (ModelObserver* observer : snapshot) {
      if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
        tell(observer);
      }
    }
  }

  std::vector<T> rows_;
  std::vector<ModelObserver*> observers_;
};

template <class T>
using Model = std::shared_ptr<ListModel<T>>;

template <class T>
Model<T> MakeModel(std::vector<T> rows = {}) {
  return std::make_shared<ListModel<T>>(std::move(rows));
}

}  // namespace zv1_launcher
