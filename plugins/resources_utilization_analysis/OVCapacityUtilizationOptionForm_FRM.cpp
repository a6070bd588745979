/*
 * Moves a set of utilization options between a callback object and the controls of an options
 * page, and marks the page dirty when the user clicks. The constructor builds the tabs and wires
 * the click handlers, UpdateFormFromCallback fills the controls, and UpdateCallbackFromForm reads
 * them back. The horizon tab is left empty here and offered by GUID as the place for an inner
 * page.
 */
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationOptionForm_FRM.h"

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace {

// The constant's constructor runs during static initialization. The static_cast does not check the
// type, so the function must be given a TForm.
const TFormResourceRegistration capacityOptionsResource(TOVCapacityUtilizationOptionForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(420, 330); });

}  // namespace

void TOVCapacityUtilizationOptions::Assign(const TPersistent* source) {
  // The cast gives null both for a null source and for an object of another class, and both go to
  // the base class.
  const auto* other = dynamic_cast<const TOVCapacityUtilizationOptions*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  // The base Assign is not called on this path, so the inherited Accepted is copied by hand. A
  // field added to the options must be added here too, or copies will lack it.
  Accepted = other->Accepted;
  CapacityMode = other->CapacityMode;
  AutomaticHorizon = other->AutomaticHorizon;
  RemoveMode = other->RemoveMode;
  AlwaysAsk = other->AlwaysAsk;
}

// ---- the page

TOVCapacityUtilizationOptionForm::TOVCapacityUtilizationOptionForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  // The horizon page is placed in its tab when the dialog makes it.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  OtherTabSheet = sheet("OtherTabSheet", "Other");
  // Top and height are picked so that the boxes stack with a gap of 6: the first ends at 8 + 122 =
  // 130 and the next starts at 136, which ends at 186 before the last at 192.
  auto group = [this](const char* name, const char* caption, int top, int height) {
    return applet_parts::MakeGroupBox(this, OtherTabSheet, name, caption, 8, top, 380, height);
  };
  auto radio = [this](TGroupBox* box, const char* name, const char* caption, int left, int top) {
    return applet_parts::MakeRadioButton(this, box, name, caption, left, top, 200, 17,
                                         [this](TObject*) { ParamChange(); });
  };
  TGroupBox* change = group("ChangingResourceTypeGroupBox", "Changing Resource Type", 8, 122);
  auto* label = new TLabel(this, change);
  label->SetName(QStringLiteral("ChangingResourceTypeLabel"));
  label->SetCaption(QStringLiteral("When changing resource type (storage or transportation):"));
  label->SetBounds(12, 20, 360, 16);
  AskCheckBox = new TCheckBox(this, change);
  AskCheckBox->SetName(QStringLiteral("AskCheckBox"));
  AskCheckBox->SetCaption(QStringLiteral("Always Ask"));
  AskCheckBox->SetBounds(12, 42, 200, 17);
  // Checked before OnClick is assigned, because AskCheckBoxClick uses the two Remove buttons,
  // which are still null at this point.
  AskCheckBox->SetChecked(true);
  AskCheckBox->OnClick = [this](TObject*) { AskCheckBoxClick(); };
  RemoveAllRadioButton = radio(change, "RemoveAllRadioButton", "Remove All Objects", 30, 66);
  RemoveConflictsRadioButton = radio(change, "RemoveConflictsRadioButton", "Remove Conflicting Objects", 30, 90);
  // Matches the checked Always Ask box by hand, since its handler has not run yet.
  RemoveAllRadioButton->setEnabled(false);
  RemoveConflictsRadioButton->setEnabled(false);
  TGroupBox* capacity = group("CapacityGroupBox", "Capacity", 136, 50);
  InfiniteCapacityRadioButton = radio(capacity, "InfiniteCapacityRadioButton", "Infinite", 12, 22);
  FiniteCapacityRadioButton = radio(capacity, "FiniteCapacityRadioButton", "Finite", 200, 22);
  TGroupBox* chart = group("ChartGroupBox", "Chart", 192, 50);
  AutomaticHorizonCheckBox = new TCheckBox(this, chart);
  AutomaticHorizonCheckBox->SetName(QStringLiteral("AutomaticHorizonCheckBox"));
  AutomaticHorizonCheckBox->SetCaption(QStringLiteral("Automatic Horizon"));
  AutomaticHorizonCheckBox->SetBounds(12, 22, 200, 17);
  AutomaticHorizonCheckBox->OnClick = [this](TObject*) { ParamChange(); };
  PageControl->SetActivePage(OtherTabSheet);
}

TWinControl* TOVCapacityUtilizationOptionForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(HorizonOptionsPageVerbGUID, Qt::CaseInsensitive) == 0) return HorizonTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

// A GUID listed here needs its own branch in GetContainedFormWinControlByGUID, otherwise the
// lookup falls through to the base class.
void TOVCapacityUtilizationOptionForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID;
}

void TOVCapacityUtilizationOptionForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  // Options() is null when there is no callback or it is of another class, and the controls then
  // keep their state.
  TOVCapacityUtilizationOptions* options = Options();
  if (!options) return;
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
  // The modes count from 1 here, and a value other than 1 or 2 selects neither button.
  if (options->CapacityMode == 1) InfiniteCapacityRadioButton->SetChecked(true);
  if (options->CapacityMode == 2) FiniteCapacityRadioButton->SetChecked(true);
  if (options->RemoveMode == 0) RemoveAllRadioButton->SetChecked(true);
  if (options->RemoveMode == 1) RemoveConflictsRadioButton->SetChecked(true);
  AskCheckBox->SetChecked(options->AlwaysAsk);
  // Called directly so that the Remove buttons follow the loaded AlwaysAsk even if setting the box
  // changed nothing.
  AskCheckBoxClick();
}

void TOVCapacityUtilizationOptionForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVCapacityUtilizationOptions* options = Options();
  if (!options) return;
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
  // Finite is the fallback: with neither button checked, 2 is stored.
  options->CapacityMode = InfiniteCapacityRadioButton->Checked() ? 1 : 2;
  // Stored even while Always Ask disables the buttons, so the choice is kept for when asking is
  // turned off.
  options->RemoveMode = RemoveAllRadioButton->Checked() ? 0 : 1;
  options->AlwaysAsk = AskCheckBox->Checked();
}

void TOVCapacityUtilizationOptionForm::ParamChange() { SetDirty(true); }

void TOVCapacityUtilizationOptionForm::AskCheckBoxClick() {
  SetDirty(true);
  // The Remove choice matters only when the user is not asked, so a checked box gives false and
  // disables both buttons.
  const bool choose = !AskCheckBox->Checked();
  RemoveAllRadioButton->setEnabled(choose);
  RemoveConflictsRadioButton->setEnabled(choose);
}
