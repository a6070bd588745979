// Check boxes and radio buttons.
//
// - Controls on their Qt widgets: `Checks.h` `TCheckBox` (QCheckBox; State with grayed, a user click steps
//   unchecked, checked, grayed with `AllowGrayed`) and `TRadioButton` (siblings exclude each other), both raising
//   OnClick once per real change, by the user or by code.

#include "platform/vcl/Checks.h"
#include "platform/vcl/Filer.h"

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* owner, QWidget* parent) : TControlOf<QCheckBox>(owner, parent) {
  resize(97, 17);
  setTristate(true);  // grayed stays settable by code whatever AllowGrayed says
  QObject::connect(this, &QCheckBox::stateChanged, [this] { Click(); });
}

TCheckBox::~TCheckBox() = default;

TCheckBoxState TCheckBox::State() const {
  switch (checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TCheckBox::SetState(TCheckBoxState state) {
  setCheckState(state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCheckBox::nextCheckState() {
  switch (State()) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(m_allowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCheckBox::Click() {
  if (OnClick) OnClick(this);
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* owner, QWidget* parent) : TControlOf<QRadioButton>(owner, parent) {
  resize(113, 17);
  QObject::connect(this, &QRadioButton::toggled, [this](bool checked) {
    if (checked) Click();
  });
}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetChecked(bool checked) {
  // Qt keeps the checked button of an exclusive set checked.
  const bool exclusive = autoExclusive();
  if (!checked) setAutoExclusive(false);
  setChecked(checked);
  setAutoExclusive(exclusive);
}

void TRadioButton::Click() {
  if (OnClick) OnClick(this);
}

namespace {

// "Checked" as a property manager keeps it: True or False.
bool CheckedText(const OleVariant& value) {
  const QString text = value.ToString().trimmed();
  return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1") ||
         text == QStringLiteral("-1");
}

const bool kChecksPropertiesPublished = [] {
  RegisterPublishedProperties(
      TCheckBox::StaticClass(),
      {Property<TCheckBox>(
          "Checked", [](const TCheckBox& c) { return QString::fromLatin1(c.Checked() ? "True" : "False"); },
          [](TCheckBox& c, const OleVariant& value) { c.SetChecked(CheckedText(value)); })});
  RegisterPublishedProperties(
      TRadioButton::StaticClass(),
      {Property<TRadioButton>(
          "Checked", [](const TRadioButton& c) { return QString::fromLatin1(c.Checked() ? "True" : "False"); },
          [](TRadioButton& c, const OleVariant& value) {
            if (CheckedText(value)) c.SetChecked(true);
          })});
  return true;
}();

}  // namespace
