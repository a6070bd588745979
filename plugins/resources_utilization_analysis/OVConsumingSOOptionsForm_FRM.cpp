/*
 * Keeps the options of a utilization chart, stores part of them as persistent properties of a
 * container form, and edits them in a tabbed dialog. Load and Save use the container, while
 * UpdateFormFromCallback and UpdateCallbackFromForm carry the values to and from the controls.
 * Control changes go through ControlChangeState, which compares the controls with the callback
 * before marking the dialog dirty. The horizon, lateness and color tabs are filled by inner pages
 * found by GUID.
 */
#include "plugins/resources_utilization_analysis/OVConsumingSOOptionsForm_FRM.h"

#include <algorithm>

#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVContainerForm_FRM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace plan_options_form {

const TFormResourceRegistration optionsResource(TOVConsumingSOOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(420, 330); });

// Ignores case, so the same GUID written with upper or lower case hex digits still matches.
bool SamePlanVerb(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace plan_options_form

using namespace plan_options_form;

// ---- the options

void TOVConsumingSOCallBack::Assign(const TPersistent* source) {
  // Null and objects of another class both fail the cast and are left to the base class.
  const auto* other = dynamic_cast<const TOVConsumingSOCallBack*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  // This path copies field by field without the base Assign, so a new option has to be added to
  // the list to survive a copy.
  Accepted = other->Accepted;
  CapacityMode = other->CapacityMode;
  Threshold = other->Threshold;
  ShowConstraints = other->ShowConstraints;
  ChartPagesVisible = other->ChartPagesVisible;
  ShowLeftAxisLabels = other->ShowLeftAxisLabels;
  LatenessThreshold = other->LatenessThreshold;
  LatenessGranularity = other->LatenessGranularity;
}

// Reads four values and leaves the rest, such as ChartPagesVisible and the lateness settings, as
// they were. The fallbacks amount to infinite capacity, a threshold of 100 and both check boxes
// on.
void TOVConsumingSOCallBack::Load(TOVContainerForm& form) {
  auto read = [&form](const char* name, const OleVariant& fallback) {
    return form.ReadPersistentPropertyWithDefault(QString::fromLatin1(name), fallback);
  };
  CapacityMode = uint8_t(read("COVCapacityMode", OleVariant(0)).ToInteger());
  Threshold = read("COVThreshold", OleVariant(100)).ToInteger();
  ShowConstraints = read("COVShowConstraints", OleVariant(true)).ToBool();
  ShowLeftAxisLabels = read("COVShowLeftAxisLabels", OleVariant(true)).ToBool();
}

// The property names must stay the same as in Load, or a saved value would not be found again.
// Renaming one also loses the values users have already stored.
void TOVConsumingSOCallBack::Save(TOVContainerForm& form) const {
  form.WritePersistentProperty(QStringLiteral("COVCapacityMode"), OleVariant(int32_t(CapacityMode)));
  form.WritePersistentProperty(QStringLiteral("COVThreshold"), OleVariant(Threshold));
  form.WritePersistentProperty(QStringLiteral("COVShowConstraints"), OleVariant(ShowConstraints));
  form.WritePersistentProperty(QStringLiteral("COVShowLeftAxisLabels"), OleVariant(ShowLeftAxisLabels));
}

// ---- the dialog

TOVConsumingSOOptionsForm::TOVConsumingSOOptionsForm(const TOVContainedFormArgs& args) : TOVOptionsForm(args) {
  // The sheets are created on PageControl, which the base class must have set up before this
  // constructor body runs.
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  ChartTabSheet = sheet("ChartTabSheet", "Chart");
  LatenessTabSheet = sheet("LatenessTabSheet", "Lateness");
  ColorsTabSheet = sheet("ColorsTabSheet", "Colors");

  auto* capacity = MakeControl<TGroupBox>(this, ChartTabSheet, QStringLiteral("CapacityGroupBox"), 8, 8, 280, 50);
  capacity->SetCaption(QStringLiteral("Capacity"));
  // The two buttons share one parent box and one handler. The handler runs for either of them and
  // works out from the checked states whether the mode really changed.
  auto radio = [this, capacity](const char* name, const char* caption, int left) {
    return applet_parts::MakeRadioButton(this, capacity, name, caption, left, 22, 120, 17,
                                         [this](TObject*) { ControlChangeState(); });
  };
  InfiniteRadioButton = radio("InfiniteRadioButton", "Infinite", 12);
  FiniteRadioButton = radio("FiniteRadioButton", "Finite", 150);

  ThresholdUnitEdit = MakeThresholdEdit(this, ChartTabSheet, 70, [this] { ControlChangeState(); });

  auto* chart = MakeControl<TGroupBox>(this, ChartTabSheet, QStringLiteral("ChartGroupBox"), 8, 104, 280, 74);
  chart->SetCaption(QStringLiteral("Chart"));
  auto check = [this, chart](const char* name, const char* caption, int top) {
    return applet_parts::MakeCheckBox(this, chart, name, caption, 12, top, 250, 17,
                                      [this](TObject*) { ControlChangeState(); });
  };
  ShowConstraintsCheckBox = check("ShowConstraintsCheckBox", "Show Constraint Lines", 22);
  ShowLeftAxisLabelsCheckBox = check("ShowLeftAxisLabelsCheckBox", "Show Left Axis Label ", 46);
  // Horizon is the one tab that UpdateFormFromCallback never hides, so it is a valid starting page
  // whatever the options say.
  PageControl->SetActivePage(HorizonTabSheet);
}

// Returns the tab in which the inner page with this GUID is to be placed. The three GUIDs are the
// ones HasInnerOptionsForms adds, so the two methods must be changed together.
TWinControl* TOVConsumingSOOptionsForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (SamePlanVerb(guid, HorizonOptionsPageVerbGUID)) return HorizonTabSheet;
  if (SamePlanVerb(guid, LatenessPreferencesVerbGUID)) return LatenessTabSheet;
  if (SamePlanVerb(guid, ColorOptionsPageVerbGUID)) return ColorsTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

void TOVConsumingSOOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID << LatenessPreferencesVerbGUID;
}

void TOVConsumingSOOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  TOVConsumingSOCallBack* options = Options();
  if (!options) return;
  // Modes count from 0 here: 0 is infinite and 1 is finite, unlike the 1 and 2 of
  // TOVCapacityUtilizationOptions, so the numbers cannot be passed between the two classes
  // unconverted.
  InfiniteRadioButton->SetChecked(options->CapacityMode == 0);
  FiniteRadioButton->SetChecked(options->CapacityMode == 1);
  ThresholdUnitEdit->SetValue(options->Threshold);
  ShowConstraintsCheckBox->SetChecked(options->ShowConstraints);
  ShowLeftAxisLabelsCheckBox->SetChecked(options->ShowLeftAxisLabels);
  // With ChartPagesVisible false, only the horizon tab of the four made here stays available. It
  // is left out of the list so that the fallback below has a page to go to.
  for (TTabSheet* sheet : {ChartTabSheet, LatenessTabSheet, ColorsTabSheet})
    sheet->SetTabVisible(options->ChartPagesVisible);
  // The tab kept from the last time may be one hidden now.
  if (PageControl->ActivePage() && !PageControl->ActivePage()->TabVisible()) {
    PageControl->SetActivePage(HorizonTabSheet);
    // Run after the switch, so the change handler sees the horizon page as the active one.
    PageControlChange(this);
  }
}

void TOVConsumingSOOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVConsumingSOCallBack* options = Options();
  if (!options) return;
  // Two separate tests rather than an either-or: if neither button is checked, the stored mode is
  // left alone.
  if (InfiniteRadioButton->Checked()) options->CapacityMode = 0;
  if (FiniteRadioButton->Checked()) options->CapacityMode = 1;
  // A value typed but not yet left is held to the range as leaving it would.
  options->Threshold = std::clamp(ThresholdUnitEdit->GetIntValue(), MinThreshold, MaxThreshold);
  options->ShowConstraints = ShowConstraintsCheckBox->Checked();
  options->ShowLeftAxisLabels = ShowLeftAxisLabelsCheckBox->Checked();
}

// Compares with the callback, which still holds the loaded values until UpdateCallbackFromForm
// runs. With a stored threshold of 100, typing 120 marks the dialog dirty, while a click that
// leaves all four settings equal does not. The flag is only ever raised here, so going back to 100
// does not clear it.
void TOVConsumingSOOptionsForm::ControlChangeState() {
  TOVConsumingSOCallBack* options = Options();
  if (!options) return;
  // Only a button standing for the other of the two modes counts.
  const bool capacityChanged = (InfiniteRadioButton->Checked() && options->CapacityMode == 1) ||
                               (FiniteRadioButton->Checked() && options->CapacityMode == 0);
  // The threshold is compared as typed, since the clamp is applied only when the value is written
  // to the callback.
  if (capacityChanged || ThresholdUnitEdit->GetIntValue() != options->Threshold ||
      ShowConstraintsCheckBox->Checked() != options->ShowConstraints ||
      ShowLeftAxisLabelsCheckBox->Checked() != options->ShowLeftAxisLabels)
    SetDirty(true);
}
