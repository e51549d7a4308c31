// Copy, move and comparison rules of the launcher's row records.
#include "launcher/ui/ui_records.h"

namespace zv1_launcher {

// Settles when the launcher's records count as empty, equal or available to the pad chooser, and
// how a row is moved. The functions work on their arguments alone and share no state.
bool Image::empty() const {
  // The sign tests come first so that no negative size reaches the casts, and multiplying as
  // size_t avoids overflowing int32_t. A 2 by 2 picture needs 16 bytes; a longer buffer is
  // accepted.
  return width <= 0 || height <= 0 || !rgba ||
         rgba->size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

bool operator==(const InputBinding& a, const InputBinding& b) {
  return a.inputs == b.inputs && a.separator == b.separator && a.detail == b.detail &&
         a.locked == b.locked;
}

// The strings are copied rather than moved so that the source keeps its texts.
InputRow::InputRow(InputRow&& other) noexcept
    : id(other.id),
      section(other.section),
      caption(other.caption),
      hint(other.hint),
      fixed(other.fixed),
      mouse_only(other.mouse_only),
      limit(other.limit),
      defaults(std::move(other.defaults)) {}

InputRow& InputRow::operator=(InputRow&& other) noexcept {
  // Without this test a row assigned to itself would move its defaults model onto itself and could
  // lose it.
  if (this != &other) {
    id = other.id;
    section = other.section;
    caption = other.caption;
    hint = other.hint;
    fixed = other.fixed;
    mouse_only = other.mouse_only;
    limit = other.limit;
    defaults = std::move(other.defaults);
  }
  return *this;
}

bool operator==(const InputRow& a, const InputRow& b) {
  return a.id == b.id && a.section == b.section && a.caption == b.caption && a.hint == b.hint &&
         a.fixed == b.fixed && a.mouse_only == b.mouse_only && a.limit == b.limit &&
         a.defaults == b.defaults;
}

int32_t RowBindingLimit(const InputRow& row, int32_t max_bindings) {
  return row.limit < 1 ? max_bindings : row.limit;
}

bool RowOfferedForPad(const InputRow& row) {
  // The empty id rules out headings, which have no action to bind.
  return !row.id.empty() && !row.fixed && !row.mouse_only && row.id != "full-screen";
}

}  // namespace zv1_launcher
