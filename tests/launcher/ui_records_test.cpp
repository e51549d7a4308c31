// The launcher's row records and shared lists: equality by model identity, copies that share
// their lists, a moved-from row keeping its texts, the binding limits, and list observers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/ui/ui_records.h"

using zv1_launcher::InputBinding;
using zv1_launcher::InputRow;
using zv1_launcher::MakeModel;
using zv1_launcher::ModelObserver;

namespace {

// Builds bindings and rows from plain texts and checks how they compare, copy and move, then how a
// shared list tells its observers about edits. Each helper call makes new list models, so two rows
// built from the same texts hold different ones until a test assigns one row's model to the other.
// The last test needs no rows: it edits a list of numbers and compares the logs that two recorders
// kept of it.
InputBinding Binding(std::vector<std::string> inputs, std::string separator = "") {
  InputBinding binding;
  binding.inputs = MakeModel(std::move(inputs));
  binding.separator = std::move(separator);
  return binding;
}

// Only the id varies between rows; the other texts are fixed, and the defaults start with one
// binding in a model of their own.
InputRow Row(std::string id) {
  InputRow row;
  row.id = std::move(id);
  row.caption = "Pitch down";
  row.hint = "hold";
  row.defaults = MakeModel<InputBinding>({Binding({"up"})});
  return row;
}

}  // namespace

TEST(InputRecords, RowsAndBindingsCompareTheirListsByIdentityNotContent) {
  const InputRow row = Row("pitch-down");
  InputRow same_texts = Row("pitch-down");
  EXPECT_FALSE(row == same_texts) << "equal bindings in another defaults model";
  // Assigns the pointer, not the bindings behind it, so both rows now hold one model and nothing
  // is left to tell them apart.
  same_texts.defaults = row.defaults;
  EXPECT_TRUE(row == same_texts);
  same_texts.hint = "Hold";
  EXPECT_FALSE(row == same_texts) << "texts compare byte for byte";

  const InputBinding chord = Binding({"ctrl", "e"}, "+");
  EXPECT_FALSE(chord == Binding({"ctrl", "e"}, "+"));
  const InputBinding copy = chord;
  EXPECT_TRUE(copy == chord);
  // The copy shares the chord's inputs model, so the flag set next is the only difference.
  InputBinding locked = chord;
  locked.locked = true;
  EXPECT_FALSE(locked == chord);
}

TEST(InputRecords, ACopiedRowSharesItsDefaultsAndAMovedOneGivesThemUp) {
  InputRow row = Row("pitch-down");
  const InputRow copy = row;
  EXPECT_TRUE(copy == row);
  // Adds to the one default that Row put in, hence the count of 2 below. The copy being const does
  // not keep its list from changing, because const covers the pointer and not the model.
  row.defaults->push(Binding({"kp-8"}));
  EXPECT_EQ(copy.defaults->row_count(), 2u) << "the change is seen through both copies";

  // The move takes over the defaults pointer and leaves null behind, so a moved-from row can still
  // name itself but its defaults must not be dereferenced.
  InputRow moved(std::move(row));
  EXPECT_EQ(moved.defaults, copy.defaults);
  EXPECT_EQ(row.id, "pitch-down");  // NOLINT(bugprone-use-after-move): the texts stay
  EXPECT_EQ(row.caption, "Pitch down");
  EXPECT_EQ(row.defaults, nullptr);
}

TEST(InputRecords, LimitsAndTheRowsThePadChooserOffers) {
  struct Case {
    const char* id;
    bool fixed;
    bool mouse_only;
    int32_t limit;
    int32_t expected_limit;
    bool offered;
  };
  // A row's own limit counts when it is above zero, otherwise the 2 passed in does: 0 and -3 give
  // 2, and 1 gives 1. The full-screen row has neither flag set, so its id alone keeps it from the
  // pad chooser.
  const Case cases[] = {
      {"pitch-down", false, false, 0, 2, true},   {"pitch-down", false, false, -3, 2, true},
      {"pitch-down", false, false, 1, 1, true},   {"", false, false, 0, 2, false},
      {"mouse-guns", false, true, 1, 1, false},   {"mouse-roll", true, false, 0, 2, false},
      {"full-screen", false, false, 0, 2, false},
  };
  for (const Case& c : cases) {
    InputRow row = Row(c.id);
    row.fixed = c.fixed;
    row.mouse_only = c.mouse_only;
    row.limit = c.limit;
    EXPECT_EQ(zv1_launcher::RowBindingLimit(row, 2), c.expected_limit) << c.id << " " << c.limit;
    EXPECT_EQ(zv1_launcher::RowOfferedForPad(row), c.offered) << c.id;
  }
}

namespace {

// Records each notification; may detach another observer when it is told.
class Recorder : public ModelObserver {
 public:
  std::vector<std::string> seen;
  // Set together with detach: note tests this pointer only and passes the other one on as it is.
  // The recorder owns neither.
  zv1_launcher::ListModel<int>* detach_from = nullptr;
  ModelObserver* detach = nullptr;
  void rows_changed(size_t first, size_t count) override { note("changed", first, count); }
  void rows_inserted(size_t first, size_t count) override { note("inserted", first, count); }
  void rows_removed(size_t first, size_t count) override { note("removed", first, count); }
  void rows_reset() override { note("reset", 0, 0); }

 private:
  // Turns each notification into one string, such as "changed 1 1" for one row at index 1. A reset
  // has no range and is logged with zeros.
  void note(const char* what, size_t first, size_t count) {
    seen.push_back(std::string(what) + " " + std::to_string(first) + " " + std::to_string(count));
    // Runs while the list is still telling its observers, so the list has to allow its observers
    // to change during that pass.
    if (detach_from != nullptr) detach_from->remove_observer(detach);
  }
};

}  // namespace

TEST(SharedLists, ObserversHearEachEditAndAnObserverDetachedMeanwhileHearsNoMore) {
  auto list = MakeModel<int>({1, 2, 3});
  Recorder first;
  Recorder second;
  list->add_observer(&first);
  list->add_observer(&second);
  // The edits run from {1, 2, 3} to {1, 20, 3}, then {1, 20, 3, 4}, then {0, 1, 20, 3, 4};
  // removing index 2 drops the 20 and leaves {0, 1, 3, 4}.
  EXPECT_TRUE(list->set_row_data(1, 20));
  list->push(4);
  EXPECT_TRUE(list->insert(0, 0));
  EXPECT_TRUE(list->remove(2));
  // A refused edit must tell nobody: the logs below hold four entries, one for each edit that
  // succeeded.
  EXPECT_FALSE(list->set_row_data(9, 1)) << "past the end";
  EXPECT_FALSE(list->remove(9));
  EXPECT_EQ(list->rows(), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(list->row_data(4), std::nullopt);
  EXPECT_EQ(first.seen,
            (std::vector<std::string>{"changed 1 1", "inserted 3 1", "inserted 0 1", "removed 2 1"}));
  EXPECT_EQ(second.seen, first.seen);

  // The first observer detaches the second while the reset is told.
  first.detach_from = list.get();
  first.detach = &second;
  // Relies on the first observer, added earlier, being told before the second. It removes the
  // second before its turn comes, so that log stays at four entries.
  list->set_rows({7});
  EXPECT_EQ(first.seen.back(), "reset 0 0");
  EXPECT_EQ(second.seen.size(), 4u);
}
