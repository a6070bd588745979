/*
 * Holds the applet's options and the dialog that edits them. The constructor builds the tab sheets
 * and their controls, UpdateFormFromCallback copies the options into the controls, and
 * UpdateCallbackFromForm copies them back. Both directions use the same numbers for the data types
 * and the constraint type, so they have to be changed together. The horizon and colour pages are
 * not built here: their sheets are offered as hosts for inner forms that are found by GUID. A
 * user's change to a radio button or check box marks the dialog dirty through one common handler.
 */
#include "plugins/inventory_analysis/OVInventoryProfileOptionForm_FRM.h"

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace profile_options_form {

// The IniOut entries at the end of the constructor repeat this name as plain text, so both must be
// changed together.
const QString kFormName = QStringLiteral("OVInventoryEvolutionGraphByItemOptionsForm");

// Registered during static initialisation, before a dialog can be created. The function sets the
// form-level properties; the controls are made by the constructor.
const TFormResourceRegistration optionsResource(TOVInventoryProfileOptionForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetCaption(QStringLiteral("Options"));
  form.SetBorderStyle(bsSizeToolWin);
  form.SetPosition(poScreenCenter);
  form.resize(540, 376);
});

// Ignores case, because the hexadecimal digits of a GUID may be written in either.
bool SameProfileVerb(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace profile_options_form

using namespace profile_options_form;

// Copies the options field by field, so a new option has to be added here or it is silently lost
// whenever options are assigned.
void TOVInventoryProfileOptions::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TOVInventoryProfileOptions*>(source);
  if (!other) {
    // A null source or one of another class fails the cast and is left to the inherited method.
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  Accepted = other->Accepted;
  MultiDataType = other->MultiDataType;
  ShowTotal = other->ShowTotal;
  SingleDataType = other->SingleDataType;
  ShowDemandCoverage = other->ShowDemandCoverage;
  ShowMaxLevel = other->ShowMaxLevel;
  ShowSafetyStock = other->ShowSafetyStock;
  ShowATP = other->ShowATP;
  ShowConstraintTimeFence = other->ShowConstraintTimeFence;
  ShowConfirmingTimeFence = other->ShowConfirmingTimeFence;
  ShowFirmingTimeFence = other->ShowFirmingTimeFence;
  FlowDataType = other->FlowDataType;
  AutomaticHorizon = other->AutomaticHorizon;
  ConstraintType = other->ConstraintType;
  IncludeWip = other->IncludeWip;
  IncludeInTransit = other->IncludeInTransit;
  ValueDenied = other->ValueDenied;
}

// ---- the dialog

TOVInventoryProfileOptionForm::TOVInventoryProfileOptionForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  // The steps below depend on their order: the sheets come first, then the group boxes placed on
  // them, then the buttons placed in those boxes.
  SetName(kFormName);
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  // This sheet and the colour sheet get no controls here; GetContainedFormWinControlByGUID hands
  // them out as parents for the inner option pages.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  ViewTabSheet = sheet("ViewTabSheet", "View");
  OthersTabSheet = sheet("OthersTabSheet", "Others");
  ColorsTabSheet = sheet("ColorsTabSheet", "Colors");

  auto group = [this](QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                      int height) {
    return applet_parts::MakeGroupBox(this, parent, name, caption, left, top, width, height);
  };
  // Radio buttons exclude one another within their parent, so each set of choices below gets a
  // group box of its own. Sharing a box would let one set clear another.
  auto radio = [this](QWidget* parent, const char* name, const char* caption, int left, int top) {
    return applet_parts::MakeRadioButton(this, parent, name, caption, left, top, 180, 17,
                                         [this](TObject* sender) { Change(sender); });
  };
  auto check = [this](QWidget* parent, const char* name, const char* caption, int left, int top) {
    return applet_parts::MakeCheckBox(this, parent, name, caption, left, top, 180, 17,
                                      [this](TObject* sender) { Change(sender); });
  };

  // View
  TGroupBox* multi = group(ViewTabSheet, "MultiWarehouseGroupBox", "Multiple Warehouse View", 8, 4, 500, 94);
  // The inner boxes are positioned relative to the outer one: the data type ends at 8 + 150 = 158,
  // and the box beside it starts at 164.
  TGroupBox* multiType = group(multi, "MultiDataTypeGroupBox", "Data Type", 8, 16, 150, 72);
  MultiInventoryQtyRadio = radio(multiType, "MultiInventoryQtyRadio", "Inventory Quantity", 10, 16);
  MultiInventoryValueRadio = radio(multiType, "MultiInventoryValueRadio", "Inventory Value", 10, 34);
  DemandCoverageRadio = radio(multiType, "DemandCoverageRadio", "Demand Coverage", 10, 52);
  TGroupBox* multiShow = group(multi, "MultiShowGroupBox", "Show", 164, 16, 328, 72);
  ShowTotalInvCheckBox = check(multiShow, "ShowTotalInvCheckBox", "Total Inventory", 10, 16);

  TGroupBox* single = group(ViewTabSheet, "SingleWarehouseGroupBox", "Single Warehouse View", 8, 100, 500, 114);
  TGroupBox* singleType = group(single, "SingleDataTypeGroupBox", "Data Type", 8, 16, 150, 92);
  SingleInventoryQtyRadio = radio(singleType, "SingleInventoryQtyRadio", "Inventory Quantity", 10, 16);
  SingleInventoryValueRadio = radio(singleType, "SingleInventoryValueRadio", "Inventory Value", 10, 34);
  TGroupBox* singleShow = group(single, "SingleShowGroupBox", "Show", 164, 16, 328, 92);
  SafetyStockCheckBox = check(singleShow, "SafetyStockCheckBox", "Safety Stock", 10, 16);
  MaxLevelCheckBox = check(singleShow, "MaxLevelCheckBox", "Maximum Level", 168, 16);
  ShowDemandCoverageCheckBox = check(singleShow, "ShowDemandCoverageCheckBox", "Demand Coverage", 10, 34);
  ATPCheckBox = check(singleShow, "ATPCheckBox", "ATP", 168, 34);
  ShowTimeFenceCheckBox = check(singleShow, "ShowTimeFenceCheckBox", "Constraint Time Fence", 10, 52);
  ConfirmingTimeFenceCheckBox = check(singleShow, "ConfirmingTimeFenceCheckBox", "Confirming Time Fence", 168, 52);
  FirmingTimeFenceCheckBox = check(singleShow, "FirmingTimeFenceCheckBox", "Firming Time Fence", 10, 70);
  // The check boxes stand in two columns, at 10 and 168. With the 180 given by the helper the
  // first column would reach 190 and cover the second; with 155 it ends at 165, and the second
  // ends at 323, inside the box's 328.
  for (TCheckBox* box : {SafetyStockCheckBox, MaxLevelCheckBox, ShowDemandCoverageCheckBox, ATPCheckBox,
                         ShowTimeFenceCheckBox, ConfirmingTimeFenceCheckBox, FirmingTimeFenceCheckBox})
    box->SetWidth(155);

  TGroupBox* flow = group(ViewTabSheet, "InventoryFlowGroupBox", "Detailed Inventory Flow View", 8, 216, 500, 62);
  TGroupBox* flowType = group(flow, "FlowDataTypeGroupBox", "Data Type", 8, 16, 484, 40);
  InvFlowInventoryQtyRadio = radio(flowType, "InvFlowInventoryQtyRadio", "Inventory Quantity", 10, 16);
  InvFlowInventoryValueRadio = radio(flowType, "InvFlowInventoryValueRadio", "Inventory Value", 200, 16);
  // Each data type starts with a choice made, so the dialog is consistent even if there are no
  // options to load.
  for (TRadioButton* quantity : {MultiInventoryQtyRadio, SingleInventoryQtyRadio, InvFlowInventoryQtyRadio})
    quantity->SetChecked(true);

  // Others
  TGroupBox* constraint = group(OthersTabSheet, "ConstraintTypeGroupBox", "Constraint Type", 8, 8, 500, 84);
  FullyConstrainedRadioButton = radio(constraint, "FullyConstrainedRadioButton", "Fully Constrained Data", 12, 20);
  PartlyConstrainedRadioButton = radio(constraint, "PartlyConstrainedRadioButton", "Partly Constrained Data", 12, 40);
  FullyUnconstrainedRadioButton =
      radio(constraint, "FullyUnconstrainedRadioButton", "Fully Unconstrained Data", 12, 60);
  // The initial choice matches constraint type 0.
  FullyConstrainedRadioButton->SetChecked(true);
  TGroupBox* inventory = group(OthersTabSheet, "InventoryGroupBox", "Inventory", 8, 98, 500, 64);
  WipCheckBox = check(inventory, "WipCheckBox", "Include WIP", 12, 20);
  InTransitCheckBox = check(inventory, "InTransitCheckBox", "Include Intransit", 12, 40);
  TGroupBox* chart = group(OthersTabSheet, "ChartGroupBox", "Chart", 8, 168, 500, 44);
  AutomaticHorizonCheckBox = check(chart, "AutomaticHorizonCheckBox", "Automatic Horizon", 12, 20);

  // Opens on the view page; LoadClassContext keeps this page unless a stored one exists.
  PageControl->SetActivePage(ViewTabSheet);

  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"OVInventoryEvolutionGraphByItemOptionsForm;Top;200;;;0;0",
       "OVInventoryEvolutionGraphByItemOptionsForm;Left;200;;;0;0"});
}

// Gives the inner horizon and colour pages the sheet they are placed on; other GUIDs go to the
// inherited method.
TWinControl* TOVInventoryProfileOptionForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (SameProfileVerb(guid, HorizonOptionsPageVerbGUID)) return HorizonTabSheet;
  if (SameProfileVerb(guid, ColorOptionsPageVerbGUID)) return ColorsTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

void TOVInventoryProfileOptionForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  // Adds to the inherited list. Each GUID named here needs its sheet in
  // GetContainedFormWinControlByGUID, or the page would have no place of its own in this dialog.
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

// Restores the stored state, then selects the view page if no active page was stored. A stored
// page is left as the inherited step set it.
void TOVInventoryProfileOptionForm::LoadClassContext() {
  TOVOptionsForm::LoadClassContext();
  if (!ReadPersistentProperty(QStringLiteral("ActivePage")).IsEmpty()) return;
  PageControl->SetActivePage(ViewTabSheet);
  // Sized to the page it opens on, not to the one the inherited step showed.
  AlreadySized = false;
  // Called directly so that the size is worked out again, now that AlreadySized has been reset.
  PageControlChange(this);
}

// Loads the controls from the options. Without an options object the controls keep the state the
// constructor gave them.
void TOVInventoryProfileOptionForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  TOVInventoryProfileOptions* options = Options();
  if (!options) return;
  // Each button is compared with its own number: 0 quantity, 1 value, 2 demand coverage. A number
  // outside that range, such as 3, checks none of them.
  MultiInventoryQtyRadio->SetChecked(options->MultiDataType == 0);
  MultiInventoryValueRadio->SetChecked(options->MultiDataType == 1);
  DemandCoverageRadio->SetChecked(options->MultiDataType == 2);
  ShowTotalInvCheckBox->SetChecked(options->ShowTotal);
  SingleInventoryQtyRadio->SetChecked(options->SingleDataType == 0);
  SingleInventoryValueRadio->SetChecked(options->SingleDataType == 1);
  SafetyStockCheckBox->SetChecked(options->ShowSafetyStock);
  MaxLevelCheckBox->SetChecked(options->ShowMaxLevel);
  ShowDemandCoverageCheckBox->SetChecked(options->ShowDemandCoverage);
  ATPCheckBox->SetChecked(options->ShowATP);
  ShowTimeFenceCheckBox->SetChecked(options->ShowConstraintTimeFence);
  ConfirmingTimeFenceCheckBox->SetChecked(options->ShowConfirmingTimeFence);
  FirmingTimeFenceCheckBox->SetChecked(options->ShowFirmingTimeFence);
  InvFlowInventoryQtyRadio->SetChecked(options->FlowDataType == 0);
  InvFlowInventoryValueRadio->SetChecked(options->FlowDataType == 1);
  // The numbers do not follow the order on the screen: the second button, partly constrained, is 2
  // and the third, fully unconstrained, is 1.
  FullyConstrainedRadioButton->SetChecked(options->ConstraintType == 0);
  PartlyConstrainedRadioButton->SetChecked(options->ConstraintType == 2);
  FullyUnconstrainedRadioButton->SetChecked(options->ConstraintType == 1);
  WipCheckBox->SetChecked(options->IncludeWip);
  InTransitCheckBox->SetChecked(options->IncludeInTransit);
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
  // When amounts are denied to the user, the value buttons are disabled but not unchecked, so a
  // value type already set in the options stays chosen.
  for (TRadioButton* value : {MultiInventoryValueRadio, SingleInventoryValueRadio, InvFlowInventoryValueRadio})
    value->setEnabled(!options->ValueDenied);
}

// Writes the controls back to the options, the reverse of UpdateFormFromCallback. ValueDenied is
// not written, as the dialog reads it but offers no control for it.
void TOVInventoryProfileOptionForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVInventoryProfileOptions* options = Options();
  if (!options) return;
  // Tested in turn with coverage as the remainder: if neither quantity nor value is checked, the
  // result is 2.
  options->MultiDataType = MultiInventoryQtyRadio->Checked() ? 0 : MultiInventoryValueRadio->Checked() ? 1 : 2;
  // Two choices need one test: whatever is not quantity is stored as 1, the value type. The flow
  // view below works the same way.
  options->SingleDataType = SingleInventoryQtyRadio->Checked() ? 0 : 1;
  options->FlowDataType = InvFlowInventoryQtyRadio->Checked() ? 0 : 1;
  // Uses the same numbers as the loading side: with the partly constrained button checked the
  // first test fails, the second succeeds and 2 is stored; with neither checked the result is 1.
  options->ConstraintType = FullyConstrainedRadioButton->Checked() ? 0 : PartlyConstrainedRadioButton->Checked() ? 2 : 1;
  options->ShowTotal = ShowTotalInvCheckBox->Checked();
  options->ShowSafetyStock = SafetyStockCheckBox->Checked();
  options->ShowMaxLevel = MaxLevelCheckBox->Checked();
  options->ShowDemandCoverage = ShowDemandCoverageCheckBox->Checked();
  options->ShowATP = ATPCheckBox->Checked();
  options->ShowConstraintTimeFence = ShowTimeFenceCheckBox->Checked();
  options->ShowConfirmingTimeFence = ConfirmingTimeFenceCheckBox->Checked();
  options->ShowFirmingTimeFence = FirmingTimeFenceCheckBox->Checked();
  options->IncludeWip = WipCheckBox->Checked();
  options->IncludeInTransit = InTransitCheckBox->Checked();
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
}

// Shared by the radio buttons and check boxes made in the constructor. It sets the flag without
// comparing values, so changing a box and changing it back still leaves the dialog dirty.
void TOVInventoryProfileOptionForm::Change(TObject*) { SetDirty(true); }
