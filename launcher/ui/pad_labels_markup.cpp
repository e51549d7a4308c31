// The controller pages' labels as the markup calls them: the view's map of inputs turned into
// the labels' own inputs on every call.
#include "launcher/ui/pad_labels_markup.h"

#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include "launcher/ui/markup_values.h"
#include "launcher/ui/pad_labels.h"
#include "launcher/ui/raw_inputs.h"

namespace zv1_launcher {
namespace {

// Carries the markup's calls over to the label and raw-input functions, converting Qt values to
// plain ones on the way in and the results back on the way out. Labels that depend on the controls
// view get its map, which Unpack turns into a language and a PadLabelInputs; the device methods
// build a PadDevice through DeviceOf instead. The object keeps no state between calls, so they can
// come in any order and see only their arguments. RegisterPadLabelsMarkup has to run before markup
// that imports the module is loaded. Language names match exactly: "es" and "fr" count, and
// anything else, an empty name included, gives English.
UiLanguage LanguageOf(const QString& name) {
  if (name == "es") return UiLanguage::Spanish;
  if (name == "fr") return UiLanguage::French;
  return UiLanguage::English;
}

// An entry that does not convert to a number becomes 0 instead of being dropped, because the
// position in the list is the pad code or axis number and a gap would shift the entries after it.
// A value that is not a list gives an empty vector.
std::vector<int32_t> IntsOf(const QVariant& value) {
  std::vector<int32_t> ints;
  for (const QVariant& entry : value.toList()) ints.push_back(entry.toInt());
  return ints;
}

struct Unpacked {
  UiLanguage language = UiLanguage::English;
  PadLabelInputs inputs;
};

// A key absent from the map yields an invalid QVariant, which converts to 0, false or an empty
// text or list, so a map without "joystick_mode_index" reads as mode 0 and one without "language"
// as English. A misspelt key therefore fails silently: the key strings must match those the
// controls view writes.
Unpacked Unpack(const QVariant& value) {
  const QVariantMap map = value.toMap();
  Unpacked out;
  out.language = LanguageOf(map.value("language").toString());
  out.inputs.controls_game = map.value("controls_game").toInt();
  out.inputs.joystick_mode_index = map.value("joystick_mode_index").toInt();
  out.inputs.joystick_axes_index = map.value("joystick_axes_index").toInt();
  out.inputs.custom_pad = map.value("custom_pad").toBool();
  out.inputs.steam_deck = map.value("steam_deck").toBool();
  out.inputs.pad_codes = IntsOf(map.value("pad_codes"));
  out.inputs.pad_axis_kinds = IntsOf(map.value("pad_axis_kinds"));
  // Order matters here as well: a binding code of 0 or more is a row number of the key table, so
  // captions have to stay in row order, blank ones included.
  for (const QVariant& caption : map.value("row_captions").toList()) {
    out.inputs.row_captions.push_back(FromQString(caption.toString()));
  }
  return out;
}

// A device of the markup's own (a map with PadDevice's fields); a missing field reads as empty.
PadDevice DeviceOf(const QVariant& value) {
  const QVariantMap map = value.toMap();
  PadDevice device;
  device.connected = map.value("connected").toBool();
  device.mapped = map.value("mapped").toBool();
  device.joystick = map.value("joystick").toBool();
  device.name = FromQString(map.value("name").toString());
  // The counts pass through as given, even negative ones. raw_input_counts caps them for the
  // page's lists, while raw_device_details prints them uncapped.
  device.buttons = map.value("buttons").toInt();
  device.hats = map.value("hats").toInt();
  device.axes = map.value("axes").toInt();
  return device;
}

// Serves the label functions that take a language, the inputs and one integer. The unpacked inputs
// are a named local because the label functions take them by reference; the text is converted to a
// QString before they go out of scope.
template <typename Label>
QString Labelled(const QVariant& inputs, int32_t argument, Label label) {
  const Unpacked unpacked = Unpack(inputs);
  return ToQString(label(unpacked.language, unpacked.inputs, argument));
}

}  // namespace

int PadLabelsObject::controlCode(int control) const { return control_code(control); }
int PadLabelsObject::codeControl(int pad) const { return code_control(pad); }
QString PadLabelsObject::padCodeName(int pad) const { return ToQString(pad_code_name(pad)); }
bool PadLabelsObject::codeReversed(int code) const { return code_reversed(code); }
int PadLabelsObject::axisBase(int code) const { return axis_base(code); }

QString PadLabelsObject::axisChoiceLabel(const QString& language, int code, bool half) const {
  return ToQString(axis_choice_label(LanguageOf(language), code, half));
}

// Unpacks for itself rather than through Labelled, since code_label takes two integers: the
// binding code and the control it sits on.
QString PadLabelsObject::codeLabel(const QVariant& inputs, int code, int pad) const {
  const Unpacked unpacked = Unpack(inputs);
  return ToQString(code_label(unpacked.language, unpacked.inputs, code, pad));
}

QString PadLabelsObject::zv1Binding(const QVariant& inputs, int control) const {
  return Labelled(inputs, control, zv1_binding);
}

QString PadLabelsObject::nrvBinding(const QVariant& inputs, int control) const {
  return Labelled(inputs, control, nrv_binding);
}

QString PadLabelsObject::padBinding(const QVariant& inputs, int control) const {
  return Labelled(inputs, control, pad_binding);
}

QString PadLabelsObject::controlTitle(const QVariant& inputs, int pad) const {
  return Labelled(inputs, pad, control_title);
}

QString PadLabelsObject::controlGlyph(int pad) const { return ToQString(control_glyph(pad)); }

QString PadLabelsObject::axisKindName(const QString& language, int kind) const {
  return ToQString(axis_kind_name(LanguageOf(language), kind));
}

// The temporaries made from the two texts live until the end of the full expression, so the string
// views choice_help receives stay valid until ToQString has copied the result.
QString PadLabelsObject::choiceHelp(const QString& language, int code, int pad,
                                    const QString& action_behaviour,
                                    const QString& keys_text) const {
  return ToQString(choice_help(LanguageOf(language), code, pad, FromQString(action_behaviour),
                               FromQString(keys_text)));
}

QString PadLabelsObject::stickHelp(const QString& language, int code, bool horizontal) const {
  return ToQString(stick_help(LanguageOf(language), code, horizontal));
}

bool PadLabelsObject::axisHorizontal(int pad) const { return axis_horizontal(pad); }

QString PadLabelsObject::rawLabel(const QVariant& inputs, int pad) const {
  return Labelled(inputs, pad, raw_label);
}

QString PadLabelsObject::rawFixedLabel(const QVariant& inputs, int pad) const {
  return Labelled(inputs, pad, raw_fixed_label);
}

QString PadLabelsObject::rawAxisFixedLabel(const QVariant& inputs, int axis) const {
  return Labelled(inputs, axis, raw_axis_fixed_label);
}

// Adds the rows of every column to the counts, so that the markup need not repeat the division. A
// connected device with 32 buttons gives 3 columns of at most 11 rows, and column_rows becomes 11,
// 11, 10.
QVariantMap PadLabelsObject::rawCounts(const QVariant& device) const {
  const RawInputCounts counts = raw_input_counts(DeviceOf(device));
  QVariantList column_rows;
  for (int32_t column = 0; column < counts.columns; ++column) {
    column_rows.append(raw_column_rows(counts, column));
  }
  return {{"axes", counts.axes},       {"hats", counts.hats}, {"buttons", counts.buttons},
          {"columns", counts.columns}, {"rows", counts.rows}, {"column_rows", column_rows}};
}

QVariantMap PadLabelsObject::axisBarFill(double value) const {
  const AxisBarFill fill = axis_bar_fill(value);
  return {{"x", fill.x}, {"width", fill.width}};
}

QString PadLabelsObject::rawDeviceName(const QString& language, const QVariant& device) const {
  return ToQString(raw_device_name(LanguageOf(language), DeviceOf(device)));
}

QString PadLabelsObject::rawDeviceDetails(const QString& language, const QVariant& device) const {
  return ToQString(raw_device_details(LanguageOf(language), DeviceOf(device)));
}

void RegisterPadLabelsMarkup() {
  // The engine calls the factory when the singleton is first needed and owns the object it
  // returns, which is why the object is created without a parent and not deleted here. Each engine
  // gets an object of its own.
  qmlRegisterSingletonType<PadLabelsObject>("Zv1.Launcher", 1, 0, "PadLabels",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* {
                                              return new PadLabelsObject;
                                            });
}

}  // namespace zv1_launcher
