// The horizon options page.
//
// - `OVHorizonOptions_FRM`: `TOVHorizonOptionsInnerForm` on `TOVOptionsInnerForm`, its date edits
//   `TOVHorizonDateTimeEdit` (a `TOVDateTimeEdit` that tells `OnEnter`/`OnExit`; its `SendExit`, sent by
//   `SaveOptions` to the last focused one, reads text still being typed). `OVColorOptions_FRM`:
//   `TOVColorOptionsInnerForm` on `TOVPreferencesForm` with `TOVColorItem` entries. Both find their object with
//   `FindEnclosingOptions<I>` (`OVFindOptions_UNT.h`: the page's controller, then up through `Get_ContainerForm`);
//   without one the horizon page is disabled, the colour page empty, and saving changes nothing.

#include "plugins/core/OVHorizonOptions_FRM.h"

#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVFindOptions_UNT.h"

namespace {

// The size leaves an 8 pixel margin around the group boxes: 8 + 280 = 288 of 296 across, 120 + 72
// = 192 of 200 down.
const TFormResourceRegistration horizonPageResource(TOVHorizonOptionsInnerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(296, 200);
});

}  // namespace

void TOVHorizonDateTimeEdit::MaskEditEnter() {
  TOVDateTimeEdit::MaskEditEnter();
  if (OnEnter) OnEnter(this);
}

// When the base class refuses the exit, OnExit is not called, so the date pair is not adjusted
// from text that was not accepted.
bool TOVHorizonDateTimeEdit::MaskEditExit() {
  if (!TOVDateTimeEdit::MaskEditExit()) return false;
  if (OnExit) OnExit(this);
  return true;
}

// Initial values are set before the matching handlers are attached, so filling in the defaults
// does not run ValueChange. That matters because ValueChange reads YearsRadioButton, which is
// assigned only near the end of this constructor.
TOVHorizonOptionsInnerForm::TOVHorizonOptionsInnerForm(const TOVContainedFormArgs& args) : TOVOptionsInnerForm(args) {
  AbsoluteRadioButton = MakeControl<TRadioButton>(this, this, QStringLiteral("AbsoluteRadioButton"), 8, 6, 120, 17);
  AbsoluteRadioButton->SetCaption(QStringLiteral("Absolute"));
  AbsoluteRadioButton->SetChecked(true);
  AbsoluteGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("AbsoluteGroupBox"), 8, 24, 280, 72);
  StartLabel = MakeControl<TLabel>(this, AbsoluteGroupBox, QStringLiteral("StartLabel"), 12, 18, 40, 13);
  StartLabel->SetCaption(QStringLiteral("Start:"));
  StartDateTimeEdit =
      MakeControl<TOVHorizonDateTimeEdit>(this, AbsoluteGroupBox, QStringLiteral("StartDateTimeEdit"), 60, 14, 120, 21);
  EndLabel = MakeControl<TLabel>(this, AbsoluteGroupBox, QStringLiteral("EndLabel"), 12, 44, 40, 13);
  EndLabel->SetCaption(QStringLiteral("End:"));
  EndDateTimeEdit =
      MakeControl<TOVHorizonDateTimeEdit>(this, AbsoluteGroupBox, QStringLiteral("EndDateTimeEdit"), 60, 40, 120, 21);
  for (TOVHorizonDateTimeEdit* edit : {StartDateTimeEdit, EndDateTimeEdit}) {
    edit->SetDisplayDateOnly(true);
    edit->OnChange = [this](TObject* sender) { ValueChange(sender); };
  }
  StartDateTimeEdit->OnEnter = [this](TObject* sender) { StartDateTimeEditEnter(sender); };
  StartDateTimeEdit->OnExit = [this](TObject* sender) { StartDateTimeEditExit(sender); };
  EndDateTimeEdit->OnEnter = [this](TObject* sender) { EndDateTimeEditEnter(sender); };
  EndDateTimeEdit->OnExit = [this](TObject* sender) { EndDateTimeEditExit(sender); };

  RelativeRadioButton = MakeControl<TRadioButton>(this, this, QStringLiteral("RelativeRadioButton"), 8, 102, 120, 17);
  RelativeRadioButton->SetCaption(QStringLiteral("Relative"));
  RelativeGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("RelativeGroupBox"), 8, 120, 280, 72);
  RelativeHorizonLabel =
      MakeControl<TLabel>(this, RelativeGroupBox, QStringLiteral("RelativeHorizonLabel"), 12, 18, 52, 13);
  RelativeHorizonLabel->SetCaption(QStringLiteral("Quantity:"));
  RelativeQtyUnitEdit =
      MakeControl<TOVUnitEdit>(this, RelativeGroupBox, QStringLiteral("RelativeQtyUnitEdit"), 70, 14, 60, 21);
  RelativeQtyUnitEdit->SetIntegersOnly(true);
  // These are the limits for days, weeks and months; ValueChange lowers the maximum to 20 while
  // Years is checked.
  RelativeQtyUnitEdit->SetMin(1);
  RelativeQtyUnitEdit->SetMax(100);
  RelativeQtyUnitEdit->SetIncrement(1);
  RelativeQtyUnitEdit->SetPageSize(10);
  RelativeQtyUnitEdit->SetValue(2);
  RelativeQtyUnitEdit->OnChange = [this](TObject* sender) { ValueChange(sender); };
  const std::pair<const char*, const char*> units[] = {{"DaysRadioButton", "Days"},
                                                       {"WeeksRadioButton", "Weeks"},
                                                       {"MonthsRadioButton", "Months"},
                                                       {"YearsRadioButton", "Years"}};
  std::array<TRadioButton*, 4> buttons{};
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Each button starts 66 pixels after the one before: 12, 78, 144 and 210. The last ends at
    // 272, inside the 280 wide group box.
    buttons[i] =
        MakeControl<TRadioButton>(this, RelativeGroupBox, QLatin1String(units[i].first), 12 + int(i) * 66, 44, 62, 17);
    buttons[i]->SetCaption(QLatin1String(units[i].second));
    buttons[i]->OnClick = [this](TObject* sender) { ValueChange(sender); };
  }
  DaysRadioButton = buttons[0];
  WeeksRadioButton = buttons[1];
  MonthsRadioButton = buttons[2];
  YearsRadioButton = buttons[3];

  AbsoluteRadioButton->OnClick = [this](TObject* sender) { AbsoluteRadioButtonClick(sender); };
  RelativeRadioButton->OnClick = [this](TObject* sender) { RelativeRadioButtonClick(sender); };
}

void TOVHorizonOptionsInnerForm::AfterConstruction() {
  TOVOptionsInnerForm::AfterConstruction();
  for (TOVHorizonDateTimeEdit* edit : {StartDateTimeEdit, EndDateTimeEdit})
    edit->SetRegistryPath(GetHistoryRegistryKey());
  m_lastFocused = nullptr;
}

// The position in this array is the group mode's number: LoadClassContext compares it with the
// stored mode and SaveOptions casts it back, so reordering the buttons would change what is saved.
std::array<TRadioButton*, 4> TOVHorizonOptionsInnerForm::UnitButtons() const {
  return {DaysRadioButton, WeeksRadioButton, MonthsRadioButton, YearsRadioButton};
}

// The climb through the containers runs once, and a failed search is remembered too. The first
// call must therefore come when the page already sits in its container, or nil is kept for the
// life of the page.
ComPtr<IOVHorizonOptions> TOVHorizonOptionsInnerForm::Options() {
  if (!m_optionsSearched) {
    m_optionsSearched = true;
    m_options = FindEnclosingOptions<IOVHorizonOptions>(*this);
  }
  return m_options;
}

void TOVHorizonOptionsInnerForm::LoadClassContext() {
  TOVOptionsInnerForm::LoadClassContext();
  ComPtr<IOVHorizonOptions> options = Options();
  if (!options) {
    // The search covers nested children as well, so the edits inside the group boxes are disabled
    // along with the mode buttons.
    for (QWidget* child : findChildren<QWidget*>()) child->setEnabled(false);
    return;
  }
  // Any mode other than 0 is shown as relative, and SaveOptions would write it back as 1.
  const bool absolute = options->Get_Mode() == 0;
  AbsoluteRadioButton->SetChecked(absolute);
  RelativeRadioButton->SetChecked(!absolute);
  // Reads the mode from the radio button, so it has to follow the two SetChecked calls.
  EnableControls();
  StartDateTimeEdit->SetDateTime(options->Get_AbsoluteStart());
  // The stored end is exclusive and the edit shows the last day included: a stored end of 11 June
  // appears as 10 June. SaveOptions adds the day back, and the two must stay in step.
  EndDateTimeEdit->SetDateTime(options->Get_AbsoluteEnd() - 1);
  // The span is in days between the two shown dates, so 1 June to 10 June gives 9. The exit
  // handlers use it to move the other date.
  m_span = EndDateTimeEdit->DateTime() - StartDateTimeEdit->DateTime();
  const std::array<TRadioButton*, 4> buttons = UnitButtons();
  const int32_t mode = options->Get_RelativeGroupMode();
  // A group mode outside 0 to 3 leaves all four buttons unchecked.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetChecked(int32_t(i) == mode);
  RelativeQtyUnitEdit->SetValue(options->Get_RelativeQuantity());
}

// Only the controls inside the groups are switched; the two mode buttons stay as they are, so the
// user can change back.
void TOVHorizonOptionsInnerForm::EnableControls() {
  const bool absolute = AbsoluteRadioButton->Checked();
  for (QWidget* control : std::initializer_list<QWidget*>{StartLabel, StartDateTimeEdit, EndLabel, EndDateTimeEdit})
    control->setEnabled(absolute);
  RelativeHorizonLabel->setEnabled(!absolute);
  RelativeQtyUnitEdit->SetEnabled(!absolute);
  for (TRadioButton* button : UnitButtons()) button->setEnabled(!absolute);
}

void TOVHorizonOptionsInnerForm::AbsoluteRadioButtonClick(TObject* sender) {
  EnableControls();
  ValueChange(sender);
}

void TOVHorizonOptionsInnerForm::RelativeRadioButtonClick(TObject* sender) {
  EnableControls();
  ValueChange(sender);
}

// Shared by the date edits, the quantity, the unit buttons and both mode buttons. The maximum is
// set only when it differs from the one the unit needs: going from Weeks to Years lowers it from
// 100 to 20, and leaving Years raises it again.
void TOVHorizonOptionsInnerForm::ValueChange(TObject*) {
  if (YearsRadioButton->Checked()) {
    if (RelativeQtyUnitEdit->Max() > 20) RelativeQtyUnitEdit->SetMax(20);
  } else if (RelativeQtyUnitEdit->Max() < 100) {
    RelativeQtyUnitEdit->SetMax(100);
  }
  SetDirty(true);
}

// The edit stays remembered after it loses focus. SaveOptions may then send it a second exit,
// which finds the dates already in order and moves nothing.
void TOVHorizonOptionsInnerForm::StartDateTimeEditEnter(TObject*) { m_lastFocused = StartDateTimeEdit; }

void TOVHorizonOptionsInnerForm::EndDateTimeEditEnter(TObject*) { m_lastFocused = EndDateTimeEdit; }

// Moving the start past the end carries the end along by the last span. With 1 to 10 June the span
// is 9, so a start of 20 June puts the end on 29 June. A start of 5 June leaves the end alone and
// the span becomes 5.
void TOVHorizonOptionsInnerForm::StartDateTimeEditExit(TObject*) {
  if (EndDateTimeEdit->DateTime() < StartDateTimeEdit->DateTime())
    EndDateTimeEdit->SetDateTime(StartDateTimeEdit->DateTime() + m_span);
  m_span = EndDateTimeEdit->DateTime() - StartDateTimeEdit->DateTime();
}

// The mirror case: with 1 to 10 June and a span of 9, an end of 25 May pulls the start back to 16
// May. Equal dates are accepted and give a span of 0.
void TOVHorizonOptionsInnerForm::EndDateTimeEditExit(TObject*) {
  if (EndDateTimeEdit->DateTime() < StartDateTimeEdit->DateTime())
    StartDateTimeEdit->SetDateTime(EndDateTimeEdit->DateTime() - m_span);
  m_span = EndDateTimeEdit->DateTime() - StartDateTimeEdit->DateTime();
}

void TOVHorizonOptionsInnerForm::SetControlsAsReadOnly() { TOVOptionsInnerForm::SetControlsAsReadOnly(); }

bool TOVHorizonOptionsInnerForm::SaveOptions() {
  // Must come before the dates are read below: the exit takes in text still being typed and lets
  // the exit handler put the pair in order.
  if (m_lastFocused) m_lastFocused->SendExit();
  const bool saved = TOVOptionsInnerForm::SaveOptions();
  ComPtr<IOVHorizonOptions> options = Options();
  // When the base class fails to save, the horizon object is left untouched; without a horizon
  // object the base result is simply passed on.
  if (!saved || !options) return saved;
  // Both the absolute and the relative settings are written whichever mode is chosen, so the
  // values of the inactive mode are kept for a later switch.
  options->Set_Mode(AbsoluteRadioButton->Checked() ? 0 : 1);
  options->Set_AbsoluteStart(StartDateTimeEdit->DateTime());
  // Turns the last day shown back into the exclusive end: 10 June is stored as 11 June.
  options->Set_AbsoluteEnd(EndDateTimeEdit->DateTime() + 1);
  const std::array<TRadioButton*, 4> buttons = UnitButtons();
  // With no unit button checked, the stored group mode stays as it was.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->Checked()) options->Set_RelativeGroupMode(TOVGroupMode(i));
  options->Set_RelativeQuantity(RelativeQtyUnitEdit->GetIntValue());
  return saved;
}
