/*
 * Builds the options pages in code and moves values between their controls and the applet's option
 * object. Each radio group is described by a list pairing its buttons with stored numbers, and
 * loading, saving and change detection all go through those lists, so the three cannot disagree.
 * UpdateFormFromCallback fills the controls, clicks lead to ControlChangeState, which marks the
 * dialog dirty, and UpdateCallbackFromForm writes the values back. The horizon, lateness and
 * colour tabs are left empty here and are handed out by GUID as parents for the inner forms.
 */
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisOptionsForm_FRM.h"

#include <algorithm>

#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace ru_options_form {

// Registered during static initialisation, before a form of this class can be created; the
// function gives the form its starting size of 420 by 330.
const TFormResourceRegistration optionsResource(TOVResourcesUtilizationAnalysisOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(420, 330); });

// GUID text may differ in the case of its hex digits and still name the same page.
bool SameRUVerb(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace ru_options_form

using namespace ru_options_form;

// Creates every control the other methods use without a null test, so a control added to the
// copying methods must be created here too.
TOVResourcesUtilizationAnalysisOptionsForm::TOVResourcesUtilizationAnalysisOptionsForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  // The Horizon, Lateness and Colors sheets get no controls below;
  // GetContainedFormWinControlByGUID returns them as parents for other forms.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  FiltersTabSheet = sheet("FiltersTabSheet", "Filters");
  ChartTabSheet = sheet("ChartTabSheet", "Chart");
  DetailedTabSheet = sheet("DetailedTabSheet", "Detailed");
  LatenessTabSheet = sheet("LatenessTabSheet", "Lateness");
  ColorsTabSheet = sheet("ColorsTabSheet", "Colors");

  auto group = [this](TTabSheet* page, const char* name, const char* caption, int left, int top, int width,
                      int height) {
    return applet_parts::MakeGroupBox(this, page, name, caption, left, top, width, height);
  };
  // Every box made here reports to ControlChangeState, so a new box needs no wiring of its own,
  // only a term in the comparison there.
  auto check = [this](QWidget* parent, const char* name, const char* caption, int left, int top) {
    return applet_parts::MakeCheckBox(this, parent, name, caption, left, top, 220, 17,
                                      [this](TObject*) { ControlChangeState(); });
  };
  // At 170 wide, a button at left 12 ends at 182, which leaves room for a second one at 200 on the
  // same row.
  auto radio = [this](QWidget* parent, const char* name, const char* caption, int left, int top) {
    return applet_parts::MakeRadioButton(this, parent, name, caption, left, top, 170, 17,
                                         [this](TObject*) { ControlChangeState(); });
  };

  // Filters
  TGroupBox* resource = group(FiltersTabSheet, "ResourceGroupBox", "Resource", 8, 8, 380, 118);
  UsedFilterCheckBox = check(resource, "UsedFilterCheckBox", "With Utilization", 12, 22);
  OverloadFilterCheckBox = check(resource, "OverloadFilterCheckBox", "With Overload Period", 12, 46);
  AverageOverloadFilterCheckBox = check(resource, "AverageOverloadFilterCheckBox", "With Average Overload", 12, 70);
  InfiniteFilterCheckBox =
      check(resource, "InfiniteFilterCheckBox", "With Utilization Without Capacity", 12, 94);
  // The caption is longer than the others, so the box is widened from the common 220.
  InfiniteFilterCheckBox->SetWidth(300);
  TGroupBox* type = group(FiltersTabSheet, "TypeGroupBox", "Type", 8, 134, 380, 50);
  ConstraintFilterCheckBox = check(type, "ConstraintFilterCheckBox", "Constrained", 12, 22);
  UnConstraintFilterCheckBox = check(type, "UnConstraintFilterCheckBox", "Unconstrained", 200, 22);
  // These two boxes depend on each other and need a handler that knows which one was clicked. The
  // lambda copies the box pointer because the loop variable changes; the handler itself ends with
  // ControlChangeState.
  for (TCheckBox* box : {ConstraintFilterCheckBox, UnConstraintFilterCheckBox})
    box->OnClick = [this, box](TObject*) { ConstraintFilterCheckBoxClick(box); };
  ThresholdUnitEdit = MakeThresholdEdit(this, FiltersTabSheet, 196, [this] { ControlChangeState(); });

  // Chart
  TGroupBox* capacity = group(ChartTabSheet, "CapacityGroupBox", "Capacity", 8, 8, 380, 50);
  InfiniteCapacityRadioButton = radio(capacity, "InfiniteCapacityRadioButton", "Infinite", 12, 22);
  FiniteCapacityRadioButton = radio(capacity, "FiniteCapacityRadioButton", "Finite", 200, 22);
  TGroupBox* chart = group(ChartTabSheet, "ChartGroupBox", "Chart", 8, 66, 380, 50);
  AutomaticHorizonCheckBox = check(chart, "AutomaticHorizonCheckBox", "Automatic Horizon", 12, 22);
  TGroupBox* aggregation = group(ChartTabSheet, "AggregationGroupBox", "Aggregation", 8, 124, 380, 94);
  AggregationAllRadioButton = radio(aggregation, "AggregationAllRadioButton", "All", 12, 22);
  AggregationSameSiteRadioButton = radio(aggregation, "AggregationSameSiteRadioButton", "Same Site", 12, 46);
  AggregationNoneRadioButton = radio(aggregation, "AggregationNoneRadioButton", "None", 12, 70);

  // Detailed
  TGroupBox* viewType = group(DetailedTabSheet, "ViewTypeGroupBox", "View Type", 8, 8, 185, 118);
  ViewSetupProductionRadioButton = radio(viewType, "ViewSetupProductionRadioButton", "Setup vs Production", 12, 22);
  ViewLateEarlyRadioButton = radio(viewType, "ViewLateEarlyRadioButton", "Lateness Type", 12, 46);
  ViewStatusRadioButton = radio(viewType, "ViewStatusRadioButton", "Order Status", 12, 70);
  ViewAllocationTypeRadioButton = radio(viewType, "ViewAllocationTypeRadioButton", "Allocation Type", 12, 94);
  TGroupBox* viewMode = group(DetailedTabSheet, "ViewModeGroupBox", "View Mode", 203, 8, 185, 70);
  ViewHoursRadioButton = radio(viewMode, "ViewHoursRadioButton", "Hours", 12, 22);
  ViewPercentageRadioButton = radio(viewMode, "ViewPercentageRadioButton", "Percentage", 12, 46);
  TGroupBox* buffer = group(DetailedTabSheet, "InformationBufferGroupBox", "Information Buffer ", 8, 134, 380, 94);
  TimeBufferRadioButton = radio(buffer, "TimeBufferRadioButton", "Time", 12, 22);
  QueueLineBufferRadioButton = radio(buffer, "QueueLineBufferRadioButton", "Average Work Buffer", 12, 46);
  NoneBufferRadioButton = radio(buffer, "NoneBufferRadioButton", "None", 12, 70);

  // Gives the dialog a page before any context is loaded; LoadClassContext chooses it again when
  // no tab was kept.
  PageControl->SetActivePage(DetailedTabSheet);
}

// The numbers are the values held in CapacityMode, and the load code sends them on plus one.
// Renumbering a choice would change the meaning of options already stored.
std::vector<TOVResourcesUtilizationAnalysisOptionsForm::TRadioChoice>
TOVResourcesUtilizationAnalysisOptionsForm::CapacityChoices() const {
  return {{InfiniteCapacityRadioButton, 0}, {FiniteCapacityRadioButton, 1}};
}
// The values follow the order of the buttons on the page, but only this pairing gives them their
// meaning; moving a button does not affect the option.
std::vector<TOVResourcesUtilizationAnalysisOptionsForm::TRadioChoice>
TOVResourcesUtilizationAnalysisOptionsForm::AggregationChoices() const {
  return {{AggregationAllRadioButton, 0}, {AggregationSameSiteRadioButton, 1}, {AggregationNoneRadioButton, 2}};
}
// Value 0, Setup vs Production, is also what UpdateCallbackFromForm falls back on when no button
// of this group is ticked.
std::vector<TOVResourcesUtilizationAnalysisOptionsForm::TRadioChoice>
TOVResourcesUtilizationAnalysisOptionsForm::ViewTypeChoices() const {
  return {{ViewSetupProductionRadioButton, 0},
          {ViewLateEarlyRadioButton, 1},
          {ViewStatusRadioButton, 2},
          {ViewAllocationTypeRadioButton, 3}};
}
// Percentage is 0 and Hours is 1, the reverse of their order on the page, so the values must not
// be derived from button positions.
std::vector<TOVResourcesUtilizationAnalysisOptionsForm::TRadioChoice>
TOVResourcesUtilizationAnalysisOptionsForm::ViewModeChoices() const {
  return {{ViewPercentageRadioButton, 0}, {ViewHoursRadioButton, 1}};
}
// None is a value of its own, 2, and not the absence of a choice.
std::vector<TOVResourcesUtilizationAnalysisOptionsForm::TRadioChoice>
TOVResourcesUtilizationAnalysisOptionsForm::BufferChoices() const {
  return {{TimeBufferRadioButton, 0}, {QueueLineBufferRadioButton, 1}, {NoneBufferRadioButton, 2}};
}

// Gives each inner options form the tab it is placed on. A GUID not known here goes to the
// inherited method, which may know pages of its own.
TWinControl* TOVResourcesUtilizationAnalysisOptionsForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (SameRUVerb(guid, HorizonOptionsPageVerbGUID)) return HorizonTabSheet;
  if (SameRUVerb(guid, LatenessPreferencesVerbGUID)) return LatenessTabSheet;
  if (SameRUVerb(guid, ColorOptionsPageVerbGUID)) return ColorsTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

// Adds to the inherited list, so inner forms announced by the base class are kept. Each GUID added
// here has its tab in GetContainedFormWinControlByGUID; a new one needs an entry in both.
void TOVResourcesUtilizationAnalysisOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID << LatenessPreferencesVerbGUID;
}

void TOVResourcesUtilizationAnalysisOptionsForm::LoadClassContext() {
  TOVOptionsForm::LoadClassContext();
  // A stored page name means the user's last tab is known, and the inherited step's result stands.
  if (!ReadPersistentProperty(QStringLiteral("ActivePage")).IsEmpty()) return;
  PageControl->SetActivePage(DetailedTabSheet);
  // Sized to the page it opens on, not to the one the inherited step showed.
  AlreadySized = false;
  // Called directly so that the sizing is done again for the page just set; it must follow the
  // reset of AlreadySized.
  PageControlChange(this);
}

// Copies options to controls. Every option read here has its counterpart in UpdateCallbackFromForm
// and in the comparison of ControlChangeState, and the three must be extended together.
void TOVResourcesUtilizationAnalysisOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  TOVResourcesUtilizationCallBack* options = Options();
  // Options is a dynamic cast, so it is null when there is no callback or it is of another class;
  // the controls then keep their state.
  if (!options) return;
  UsedFilterCheckBox->SetChecked(options->FilterUsed);
  InfiniteFilterCheckBox->SetChecked(options->FilterInfiniteUsed);
  AverageOverloadFilterCheckBox->SetChecked(options->FilterAverageOverload);
  OverloadFilterCheckBox->SetChecked(options->FilterOverload);
  ConstraintFilterCheckBox->SetChecked(options->FilterConstraint);
  UnConstraintFilterCheckBox->SetChecked(options->FilterUnConstraint);
  ThresholdUnitEdit->SetValue(options->Threshold);
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
  // Sets every button of the group, not just the matching one. With aggregation 1, All and None
  // are cleared and Same Site is ticked; a value that no button stands for leaves the whole group
  // clear.
  auto show = [](const std::vector<TRadioChoice>& choices, uint8_t value) {
    for (const TRadioChoice& choice : choices) choice.button->SetChecked(choice.value == value);
  };
  show(CapacityChoices(), options->CapacityMode);
  show(AggregationChoices(), options->AggregationType);
  show(ViewTypeChoices(), options->DetailledType);
  show(ViewModeChoices(), options->DetailledMode);
  show(BufferChoices(), options->DetailledBuffer);
}

// The inherited step runs first, then the applet's own options are written from the controls.
void TOVResourcesUtilizationAnalysisOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVResourcesUtilizationCallBack* options = Options();
  if (!options) return;
  options->FilterUsed = UsedFilterCheckBox->Checked();
  options->FilterInfiniteUsed = InfiniteFilterCheckBox->Checked();
  options->FilterAverageOverload = AverageOverloadFilterCheckBox->Checked();
  options->FilterOverload = OverloadFilterCheckBox->Checked();
  options->FilterConstraint = ConstraintFilterCheckBox->Checked();
  options->FilterUnConstraint = UnConstraintFilterCheckBox->Checked();
  // A value typed but not yet left is held to the range as leaving it would.
  options->Threshold = std::clamp(ThresholdUnitEdit->GetIntValue(), MinThreshold, MaxThreshold);
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
  // Writes only when a ticked button is found, so a group with none ticked leaves its option at
  // the old value.
  auto take = [](const std::vector<TRadioChoice>& choices, uint8_t& field) {
    for (const TRadioChoice& choice : choices)
      if (choice.button->Checked()) field = choice.value;
  };
  take(CapacityChoices(), options->CapacityMode);
  take(AggregationChoices(), options->AggregationType);
  // Unlike the other groups, this one does not keep its old value when nothing is ticked: it
  // becomes 0.
  options->DetailledType = 0;
  take(ViewTypeChoices(), options->DetailledType);
  take(ViewModeChoices(), options->DetailledMode);
  take(BufferChoices(), options->DetailledBuffer);
}

// Compares the controls with the options as they stand now, not with what the dialog first showed.
void TOVResourcesUtilizationAnalysisOptionsForm::ControlChangeState() {
  TOVResourcesUtilizationCallBack* options = Options();
  if (!options) return;
  // A group differs as soon as one button's state is not what the value calls for. With a stored
  // buffer of 0 and None ticked, Time is clear although its value matches, so the result is true.
  // A stored value without a button agrees only with a group that is entirely clear.
  auto differs = [](const std::vector<TRadioChoice>& choices, uint8_t value) {
    return std::any_of(choices.begin(), choices.end(),
                       [value](const TRadioChoice& choice) { return choice.button->Checked() != (choice.value == value); });
  };
  // The threshold is compared as typed, before the clamp applied on saving, so an entry outside
  // the range counts as a change too.
  const bool changed =
      differs(CapacityChoices(), options->CapacityMode) || differs(AggregationChoices(), options->AggregationType) ||
      UsedFilterCheckBox->Checked() != options->FilterUsed ||
      InfiniteFilterCheckBox->Checked() != options->FilterInfiniteUsed ||
      AverageOverloadFilterCheckBox->Checked() != options->FilterAverageOverload ||
      OverloadFilterCheckBox->Checked() != options->FilterOverload ||
      ConstraintFilterCheckBox->Checked() != options->FilterConstraint ||
      UnConstraintFilterCheckBox->Checked() != options->FilterUnConstraint ||
      ThresholdUnitEdit->GetIntValue() != options->Threshold ||
      AutomaticHorizonCheckBox->Checked() != options->AutomaticHorizon ||
      differs(BufferChoices(), options->DetailledBuffer) || differs(ViewModeChoices(), options->DetailledMode) ||
      differs(ViewTypeChoices(), options->DetailledType);
  if (changed) SetDirty(true);
}

void TOVResourcesUtilizationAnalysisOptionsForm::ConstraintFilterCheckBoxClick(TCheckBox* clicked) {
  // The click has already changed the box when this runs. If Constrained was the only one ticked
  // and is clicked, both are now clear, so Constrained is ticked again; the other box is not
  // switched on in its place.
  if (!ConstraintFilterCheckBox->Checked() && !UnConstraintFilterCheckBox->Checked()) clicked->SetChecked(true);
  // Runs after the correction, so the comparison sees the final state of both boxes.
  ControlChangeState();
}
