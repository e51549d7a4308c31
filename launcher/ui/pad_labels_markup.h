// The markup's global of the controller pages' labels ("PadLabels"). The controls view hands
// over what the labels read as one map (its language, game, modes, Custom flag, Steam Deck
// names and the lists of binding codes, axis kinds and key-table captions), so that every
// binding that calls one follows all of its inputs.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zv1_launcher {

class PadLabelsObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE int controlCode(int control) const;
  Q_INVOKABLE int codeControl(int pad) const;
  Q_INVOKABLE QString padCodeName(int pad) const;
  Q_INVOKABLE bool codeReversed(int code) const;
  Q_INVOKABLE int axisBase(int code) const;
  Q_INVOKABLE QString axisChoiceLabel(const QString& language, int code, bool half) const;
  Q_INVOKABLE QString codeLabel(const QVariant& inputs, int code, int pad) const;
  Q_INVOKABLE QString zv1Binding(const QVariant& inputs, int control) const;
  Q_INVOKABLE QString nrvBinding(const QVariant& inputs, int control) const;
  Q_INVOKABLE QString padBinding(const QVariant& inputs, int control) const;
  Q_INVOKABLE QString controlTitle(const QVariant& inputs, int pad) const;
  Q_INVOKABLE QString controlGlyph(int pad) const;
  Q_INVOKABLE QString axisKindName(const QString& language, int kind) const;
  Q_INVOKABLE QString choiceHelp(const QString& language, int code, int pad,
                                 const QString& action_behaviour, const QString& keys_text) const;
  Q_INVOKABLE QString stickHelp(const QString& language, int code, bool horizontal) const;
  Q_INVOKABLE bool axisHorizontal(int pad) const;
  Q_INVOKABLE QString rawLabel(const QVariant& inputs, int pad) const;
  Q_INVOKABLE QString rawFixedLabel(const QVariant& inputs, int pad) const;
  Q_INVOKABLE QString rawAxisFixedLabel(const QVariant& inputs, int axis) const;
  // The raw inputs page's rules (raw_inputs.h); device is the view's pad_device.
  Q_INVOKABLE QVariantMap rawCounts(const QVariant& device) const;
  Q_INVOKABLE QVariantMap axisBarFill(double value) const;
  Q_INVOKABLE QString rawDeviceName(const QString& language, const QVariant& device) const;
  Q_INVOKABLE QString rawDeviceDetails(const QString& language, const QVariant& device) const;
};

// Registers "PadLabels" in the markup's module; called with the module's other globals.
void RegisterPadLabelsMarkup();

}  // namespace zv1_launcher
