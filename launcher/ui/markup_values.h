// Conversions between the launcher's values and records and the markup's values.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <string>
#include <vector>

#include "launcher/ui/ui_records.h"

namespace zv1_launcher {

// Carries values across the border between the launcher's C++ types and the QVariant values of the
// markup, with text converted as UTF-8 both ways. ToMarkup is chosen by overload from the
// argument's type, while FromMarkup needs its target type spelled out, since C++ can't overload on
// a return type. Reading doesn't report failure: a value that doesn't convert yields Qt's default,
// such as 0, false or an empty string.
inline QString ToQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQString(const QString& text) { return text.toStdString(); }

// A string literal must be wrapped in std::string before it is passed to ToMarkup: the built-in
// conversion from pointer to bool would otherwise win and select this overload.
inline QVariant ToMarkup(bool value) { return value; }
inline QVariant ToMarkup(int32_t value) { return value; }
inline QVariant ToMarkup(float value) { return static_cast<double>(value); }
inline QVariant ToMarkup(const std::string& value) { return ToQString(value); }
// Enums cross as plain ints, so their numeric values are what markup compares and hands back.
inline QVariant ToMarkup(LauncherMessage value) { return static_cast<int>(value); }
inline QVariant ToMarkup(CalibrationStep value) { return static_cast<int>(value); }
inline QVariant ToMarkup(CalibrationMessage value) { return static_cast<int>(value); }
QVariant ToMarkup(const PadDevice& value);
QVariant ToMarkup(const StickView& value);

// The general template has no body; each supported type needs a specialisation.
template <class T>
T FromMarkup(const QVariant& value);
template <>
inline bool FromMarkup<bool>(const QVariant& value) { return value.toBool(); }
template <>
inline int32_t FromMarkup<int32_t>(const QVariant& value) { return value.toInt(); }
template <>
inline float FromMarkup<float>(const QVariant& value) { return value.toFloat(); }
template <>
inline std::string FromMarkup<std::string>(const QVariant& value) {
  return FromQString(value.toString());
}
template <>
inline LauncherMessage FromMarkup<LauncherMessage>(const QVariant& value) {
  return static_cast<LauncherMessage>(value.toInt());
}
template <>
inline CalibrationStep FromMarkup<CalibrationStep>(const QVariant& value) {
  return static_cast<CalibrationStep>(value.toInt());
}
template <>
inline CalibrationMessage FromMarkup<CalibrationMessage>(const QVariant& value) {
  return static_cast<CalibrationMessage>(value.toInt());
}
template <>
inline std::vector<std::string> FromMarkup<std::vector<std::string>>(const QVariant& value) {
  std::vector<std::string> rows;
  // Order and duplicates are kept; a value that is not a list of texts gives an empty vector.
  for (const QString& row : value.toStringList()) rows.push_back(FromQString(row));
  return rows;
}
// A binding the markup hands over: a map with "inputs" (a list of names), "separator",
// "detail" and "locked"; its inputs become a new model.
template <>
InputBinding FromMarkup<InputBinding>(const QVariant& value);

}  // namespace zv1_launcher
