/*
 * Builds the options dialog of the lateness chart and exchanges its settings with the option set
 * that Options() returns. UpdateFormFromCallback fills the controls, the click handlers adjust
 * what is enabled and mark the form dirty, and UpdateCallbackFromForm writes the settings back.
 * The handlers share the Updating flag: while it is set they return at once, so changes made by
 * code are not taken for the user's. Radio groups stand for numbers by position, so the lookup
 * methods and the write-back must list the radios in the same order. Three tabs get no controls
 * here and are handed out by GUID as hosts for contained forms.
 */
#include "plugins/deliveryanalysis/OVOrderLatenessGraphOptionsForm_FRM.h"

#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace {

// A namespace-level object, so the registration is made when the program or library is loaded,
// before a form of this class is created. The function sets the properties of the form instance it
// is given.
const TFormResourceRegistration latenessOptionsResource(TOVOrderLatenessAnalysisGraphOptionsForm::StaticClass(),
                                                [](TComponent& instance) {
                                                  auto& form = static_cast<TForm&>(instance);
                                                  form.SetCaption(QStringLiteral("Options"));
                                                  form.SetPosition(poScreenCenter);
                                                  form.resize(418, 304);
                                                });

// The hexadecimal digits of a GUID may be written in either case, so the comparison ignores it.
bool SameVerb(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

TOVOrderLatenessAnalysisGraphOptionsForm::TOVOrderLatenessAnalysisGraphOptionsForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  auto sheet = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  // The sheets come first because the groups and controls below take them as parents.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  OrderTypeTabSheet = sheet("OrderTypeTabSheet", "Order Type");
  FiltersTabSheet = sheet("FiltersTabSheet", "Filters");
  LatenessTabSheet = sheet("LatenessTabSheet", "Lateness");
  ColorTabSheet = sheet("ColorTabSheet", "Color");
  OthersTabSheet = sheet("OthersTabSheet", "Others");

  auto group = [this](QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                      int height) {
    return applet_parts::MakeGroupBox(this, parent, name, caption, left, top, width, height);
  };
  auto radio = [this](QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                      std::function<void()> click) {
    auto* button = MakeControl<TRadioButton>(this, parent, QString::fromLatin1(name), left, top, width, 17);
    button->SetCaption(QString::fromLatin1(caption));
    button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
  };
  auto check = [this](QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                      std::function<void(TCheckBox*)> click) {
    auto* box = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), left, top, width, 17);
    box->SetCaption(QString::fromLatin1(caption));
    // Hands the box itself to the handler, because the demand and supply handlers may have to
    // check it again.
    box->OnClick = [box, click = std::move(click)](TObject*) { click(box); };
    return box;
  };
  const auto changed = [this] { ControlChangeState(); };
  const auto orderMode = [this] { OrderModeRadioButtonClick(); };
  const auto demand = [this](TCheckBox* box) { DemandCheckBoxClick(box); };
  const auto supply = [this](TCheckBox* box) { SupplyCheckBoxClick(box); };

  // Order Type
  DemandOrdersRadioButton = radio(OrderTypeTabSheet, "DemandOrdersRadioButton", "Demand Orders", 8, 8, 170, orderMode);
  DemandGroupBox = group(OrderTypeTabSheet, "DemandGroupBox", "", 8, 28, 180, 66);
  CustomerOrderLinesCheckBox =
      check(DemandGroupBox, "CustomerOrderLinesCheckBox", "Customer Order Lines", 12, 16, 160, demand);
  ForecastsCheckBox = check(DemandGroupBox, "ForecastsCheckBox", "Forecasts", 12, 40, 160, demand);
  SupplyOrdersRadioButton = radio(OrderTypeTabSheet, "SupplyOrdersRadioButton", "Supply Orders", 200, 8, 170, orderMode);
  SupplyGroupBox = group(OrderTypeTabSheet, "SupplyGroupBox", "", 200, 28, 180, 150);
  PurchaseCheckBox = check(SupplyGroupBox, "PurchaseCheckBox", "Purchase", 12, 16, 160, supply);
  DistributionCheckBox = check(SupplyGroupBox, "DistributionCheckBox", "Distribution", 12, 40, 160, supply);
  ManufacturingCheckBox = check(SupplyGroupBox, "ManufacturingCheckBox", "Manufacturing", 12, 64, 160, supply);
  EndSupplyGroupBox = group(SupplyGroupBox, "EndSupplyGroupBox", "", 8, 90, 164, 48);
  // Not tied to the supply handler: End Supply restricts the chosen types and is not one of them,
  // so it may be cleared freely and does not count as the last checked type.
  EndSupplyCheckBox = check(EndSupplyGroupBox, "EndSupplyCheckBox", "End Supply", 8, 18, 140,
                            [this](TCheckBox*) { ControlChangeState(); });

  // Filters
  LatenessTypeGroupBox = group(FiltersTabSheet, "LatenessTypeGroupBox", "Lateness Type", 8, 8, 250, 50);
  EarlyRadioButton = radio(LatenessTypeGroupBox, "EarlyRadioButton", "Early", 12, 22, 100, changed);
  LateRadioButton = radio(LatenessTypeGroupBox, "LateRadioButton", "Late", 128, 22, 100, changed);
  OnTimeThresholdLabel = MakeControl<TLabel>(this, FiltersTabSheet, QStringLiteral("OnTimeThresholdLabel"), 8, 74, 110, 17);
  OnTimeThresholdLabel->SetCaption(QStringLiteral("On Time Threshold"));
  OnTimeThresholdUnitEdit =
      MakeControl<TOVUnitEdit>(this, FiltersTabSheet, QStringLiteral("OnTimeThresholdUnitEdit"), 124, 70, 90, 21);
  // Whole days from 0 to 30. LoadOrderLateness multiplies the value by 86400 before sending it.
  OnTimeThresholdUnitEdit->SetIntegersOnly(true);
  OnTimeThresholdUnitEdit->SetMin(0);
  OnTimeThresholdUnitEdit->SetMax(30);
  OnTimeThresholdUnitEdit->SetIncrement(1);
  OnTimeThresholdUnitEdit->SetPageSize(10);
  OnTimeThresholdUnitEdit->SetUnitPos(uspRight);
  OnTimeThresholdUnitEdit->SetUnitSpace(true);
  OnTimeThresholdUnitEdit->SetUnitSymbol(QStringLiteral("Day(s)"));
  OnTimeThresholdUnitEdit->OnChange = [this](TObject*) { ControlChangeState(); };

  // Others
  LatenessBasedOnGroupBox = group(OthersTabSheet, "LatenessBasedOnGroupBox", "Lateness Based on", 8, 4, 180, 62);
  CommittedDateRadioButton = radio(LatenessBasedOnGroupBox, "CommittedDateRadioButton", "Committed Date", 12, 18, 160, changed);
  RequestedDateRadioButton = radio(LatenessBasedOnGroupBox, "RequestedDateRadioButton", "Requested Date", 12, 38, 160, changed);
  BubbleSizeGroupBox = group(OthersTabSheet, "BubbleSizeGroupBox", "Bubble Size Based on", 8, 70, 180, 80);
  ValueRadioButton = radio(BubbleSizeGroupBox, "ValueRadioButton", "Value", 12, 18, 160, changed);
  RevenuesRadioButton = radio(BubbleSizeGroupBox, "RevenuesRadioButton", "Revenues", 12, 38, 160, changed);
  ProfitRadioButton = radio(BubbleSizeGroupBox, "ProfitRadioButton", "Profit", 12, 58, 160, changed);
  LegendModeGroupBox = group(OthersTabSheet, "LegendModeGroupBox", "Legend Mode", 196, 4, 198, 136);
  // Top to bottom; indexed by LegendMode.
  const std::pair<uint8_t, const char*> legends[] = {
      {TOVOrderLatenessCallBack::LegendPriority, "Priority"},
      {TOVOrderLatenessCallBack::LegendCustomers, "Customers"},
      {TOVOrderLatenessCallBack::LegendSites, "Sites/Warehouses"},
      {TOVOrderLatenessCallBack::LegendItems, "Items"},
      {TOVOrderLatenessCallBack::LegendLateness, "Lateness Variation"},
      {TOVOrderLatenessCallBack::LegendOrderType, "Order Types"}};
  // Indexed by the mode's value, not by its place on screen.
  static const char* const legendNames[] = {"PriorityRadioButton",  "OrderTypesRadioButton",
                                            "CustomersRadioButton", "SitesRadioButton",
                                            "ItemsRadioButton",     "LatenessVariationRadioButton"};
  int top = 18;
  for (const auto& [mode, caption] : legends) {
    LegendModeRadioButtons[mode] = radio(LegendModeGroupBox, legendNames[mode], caption, 12, top, 170, changed);
    // Six rows start at 18 and end with one at 113. With a height of 17 that one reaches 130 and
    // still fits the group's 136. A seventh row would need a taller group.
    top += 19;
  }
  LegendShapeGroupBox = group(OthersTabSheet, "LegendShapeGroupBox", "Legend Shape", 196, 144, 198, 44);
  CircleRadioButton = radio(LegendShapeGroupBox, "CircleRadioButton", "Circle", 12, 18, 80, changed);
  OrderTypeShapeRadioButton = radio(LegendShapeGroupBox, "OrderTypeShapeRadioButton", "Order Type", 96, 18, 90, changed);

  PageControl->SetActivePage(OthersTabSheet);
}

// Gives the tab in which the contained form of a GUID is placed. The GUIDs answered here must also
// be listed in HasInnerOptionsForms, and other GUIDs are left to the base class.
TWinControl* TOVOrderLatenessAnalysisGraphOptionsForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (SameVerb(guid, HorizonOptionsPageVerbGUID)) return HorizonTabSheet;
  if (SameVerb(guid, LatenessPreferencesVerbGUID)) return LatenessTabSheet;
  if (SameVerb(guid, ColorOptionsPageVerbGUID)) return ColorTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

void TOVOrderLatenessAnalysisGraphOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << LatenessPreferencesVerbGUID << ColorOptionsPageVerbGUID;
}

void TOVOrderLatenessAnalysisGraphOptionsForm::LoadClassContext() {
  TOVOptionsForm::LoadClassContext();
  PageControl->SetActivePage(OthersTabSheet);
  AlreadySized = false;  // sized to the page it opens on
  // Called directly, so the sizing also happens when Others was the active page already.
  PageControlChange(this);
}

void TOVOrderLatenessAnalysisGraphOptionsForm::SetOrderTypePageVisible(bool visible) {
  OrderTypePageVisible = visible;
  OrderTypeTabSheet->SetTabVisible(visible);
}

// Hides the controls without changing them. Their checked state stays and is still read by
// UpdateCallbackFromForm.
void TOVOrderLatenessAnalysisGraphOptionsForm::HideLegendShape() {
  LegendShapeGroupBox->SetVisible(false);
  LegendModeRadioButtons[TOVOrderLatenessCallBack::LegendOrderType]->SetVisible(false);
}

// ---- the radios of each value

TRadioButton* TOVOrderLatenessAnalysisGraphOptionsForm::ProblemTypeRadio(uint8_t value) const {
  // A value that matches neither radio gives null. UpdateFormFromCallback skips it, and
  // MarkDirtyIfChanged counts it as a change.
  return value == TOVOrderLatenessCallBack::EarlyOrders  ? EarlyRadioButton
         : value == TOVOrderLatenessCallBack::LateOrders ? LateRadioButton
                                                         : nullptr;
}

TRadioButton* TOVOrderLatenessAnalysisGraphOptionsForm::ReferenceModeRadio(uint8_t value) const {
  return value == 0 ? CommittedDateRadioButton : value == 1 ? RequestedDateRadioButton : nullptr;
}

TRadioButton* TOVOrderLatenessAnalysisGraphOptionsForm::OrderValueModeRadio(uint8_t value) const {
  TRadioButton* const radios[] = {ValueRadioButton, RevenuesRadioButton, ProfitRadioButton};
  // The range test has to come before the array access. Values of 3 and above give null.
  return value < 3 ? radios[value] : nullptr;
}

TRadioButton* TOVOrderLatenessAnalysisGraphOptionsForm::LegendModeRadio(uint8_t value) const {
  // The array is indexed by the stored mode, as the constructor filled it, so the order on screen
  // does not matter here.
  return value < 6 ? LegendModeRadioButtons[value] : nullptr;
}

TRadioButton* TOVOrderLatenessAnalysisGraphOptionsForm::LegendShapeRadio(uint8_t value) const {
  return value == 0 ? CircleRadioButton : value == 1 ? OrderTypeShapeRadioButton : nullptr;
}

// ---- exchange with the option set

void TOVOrderLatenessAnalysisGraphOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  TOVOrderLatenessCallBack* o = Options();
  if (!o) return;
  // The former state is kept and restored at the end, so that a call made while Updating is
  // already set does not lift the caller's guard.
  const bool updating = Updating;
  Updating = true;
  TRadioButton* const orderMode = o->OrderMode == TOVOrderLatenessCallBack::DemandOrders   ? DemandOrdersRadioButton
                                  : o->OrderMode == TOVOrderLatenessCallBack::SupplyOrders ? SupplyOrdersRadioButton
                                                                                           : nullptr;
  // A null entry means that the stored value has no radio. That group then keeps the choice it
  // had.
  for (TRadioButton* radio : {orderMode, ProblemTypeRadio(o->ProblemType), ReferenceModeRadio(o->ReferenceMode),
                              OrderValueModeRadio(o->OrderValueMode), LegendModeRadio(o->LegendMode),
                              LegendShapeRadio(o->LegendShape)})
    if (radio) radio->SetChecked(true);
  // A type that is in use but not available is shown as unchecked. The same condition is applied
  // again when the form is written back.
  CustomerOrderLinesCheckBox->SetChecked(o->UseCustomerOrderLines && o->CustomerOrderLinesAvailable);
  ForecastsCheckBox->SetChecked(o->UseForecasts && o->ForecastsAvailable);
  PurchaseCheckBox->SetChecked(o->UsePurchaseOrders && o->PurchaseOrdersAvailable);
  DistributionCheckBox->SetChecked(o->UseDistributionOrders && o->DistributionOrdersAvailable);
  ManufacturingCheckBox->SetChecked(o->UseManufacturingOrders && o->ManufacturingOrdersAvailable);
  EndSupplyCheckBox->SetChecked(o->EndSupplyOnly);
  OnTimeThresholdUnitEdit->SetValue(o->OnTimeThreshold);
  // These read the mode radios, so they must follow the loop that checks them. EnableSizeBasis may
  // also check Value, which is why it runs before Updating is restored.
  EnableOrderTypeBoxes();
  EnableDateBasis();
  EnableSizeBasis();
  Updating = updating;
}

void TOVOrderLatenessAnalysisGraphOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVOrderLatenessCallBack* o = Options();
  if (!o) return;
  // Demand orders are the default when neither mode radio is checked.
  o->OrderMode = SupplyOrdersRadioButton->Checked() ? TOVOrderLatenessCallBack::SupplyOrders
                                                    : TOVOrderLatenessCallBack::DemandOrders;
  o->UseCustomerOrderLines = CustomerOrderLinesCheckBox->Checked() && o->CustomerOrderLinesAvailable;
  o->UseForecasts = ForecastsCheckBox->Checked() && o->ForecastsAvailable;
  o->UsePurchaseOrders = PurchaseCheckBox->Checked() && o->PurchaseOrdersAvailable;
  o->UseDistributionOrders = DistributionCheckBox->Checked() && o->DistributionOrdersAvailable;
  o->UseManufacturingOrders = ManufacturingCheckBox->Checked() && o->ManufacturingOrdersAvailable;
  o->EndSupplyOnly = EndSupplyCheckBox->Checked();
  o->ProblemType = EarlyRadioButton->Checked() ? TOVOrderLatenessCallBack::EarlyOrders
                                               : TOVOrderLatenessCallBack::LateOrders;
  o->OnTimeThreshold = OnTimeThresholdUnitEdit->GetIntValue();
  // The value of the checked radio; the first when none is.
  auto checked = [](std::initializer_list<TRadioButton*> radios) {
    // Counts the radios passed over, so the result is the position of the checked one. With Profit
    // checked, Value and Revenues are passed and the result is 2.
    uint8_t value = 0;
    for (TRadioButton* radio : radios) {
      if (radio->Checked()) return value;
      ++value;
    }
    return uint8_t(0);
  };
  o->ReferenceMode = checked({CommittedDateRadioButton, RequestedDateRadioButton});
  o->LegendShape = checked({CircleRadioButton, OrderTypeShapeRadioButton});
  o->OrderValueMode = checked({ValueRadioButton, RevenuesRadioButton, ProfitRadioButton});
  // Listed by index, so the position found is the mode itself.
  o->LegendMode = checked({LegendModeRadioButtons[0], LegendModeRadioButtons[1], LegendModeRadioButtons[2],
                           LegendModeRadioButtons[3], LegendModeRadioButtons[4], LegendModeRadioButtons[5]});
  // Supply orders have no requested date, no revenue or profit basis and no lateness legend here.
  // The radios for these are disabled but can still be checked, so the values are forced:
  // Requested Date left checked from demand mode is stored as the committed date.
  if (o->OrderMode == TOVOrderLatenessCallBack::SupplyOrders) {
    o->ReferenceMode = TOVOrderLatenessCallBack::CommittedDate;
    o->OrderValueMode = TOVOrderLatenessCallBack::ValueMode;
    if (o->LegendMode == TOVOrderLatenessCallBack::LegendLateness) o->LegendMode = TOVOrderLatenessCallBack::LegendPriority;
  }
}

// ---- enabling

void TOVOrderLatenessAnalysisGraphOptionsForm::EnableOrderTypeBoxes() {
  TOVOrderLatenessCallBack* o = Options();
  if (!o) return;
  const bool demand = DemandOrdersRadioButton->Checked();
  const bool supply = SupplyOrdersRadioButton->Checked();
  CustomerOrderLinesCheckBox->setEnabled(demand && o->CustomerOrderLinesAvailable);
  ForecastsCheckBox->setEnabled(demand && o->ForecastsAvailable);
  // Supply mode can be chosen when it is allowed and at least one supply type is available. The
  // boxes of the mode not in use are disabled but keep their checks, so switching back restores
  // the earlier choice.
  SupplyOrdersRadioButton->setEnabled(SupplyModeAllowed && (o->PurchaseOrdersAvailable ||
                                                            o->DistributionOrdersAvailable ||
                                                            o->ManufacturingOrdersAvailable));
  PurchaseCheckBox->setEnabled(supply && o->PurchaseOrdersAvailable);
  DistributionCheckBox->setEnabled(supply && o->DistributionOrdersAvailable);
  ManufacturingCheckBox->setEnabled(supply && o->ManufacturingOrdersAvailable);
  EndSupplyCheckBox->setEnabled(supply);
}

// Changes just the enabled state. A checked Requested Date stays checked in supply mode, and
// UpdateCallbackFromForm replaces it on writing.
void TOVOrderLatenessAnalysisGraphOptionsForm::EnableDateBasis() {
  const bool demand = DemandOrdersRadioButton->Checked();
  LatenessBasedOnGroupBox->setEnabled(demand);
  CommittedDateRadioButton->setEnabled(demand);
  RequestedDateRadioButton->setEnabled(demand);
}

void TOVOrderLatenessAnalysisGraphOptionsForm::EnableSizeBasis() {
  const bool demand = DemandOrdersRadioButton->Checked();
  for (TRadioButton* radio : {ValueRadioButton, RevenuesRadioButton, ProfitRadioButton}) radio->setEnabled(demand);
  // Value is the one basis supply orders use, so it is checked at once and the user sees what will
  // apply. Callers set Updating around this method, because the check could otherwise run the
  // click handler.
  if (SupplyOrdersRadioButton->Checked()) ValueRadioButton->SetChecked(true);
}

// Leaves a checked lateness legend checked when it becomes disabled. UpdateCallbackFromForm stores
// the priority legend instead.
void TOVOrderLatenessAnalysisGraphOptionsForm::EnableLegendModes() {
  for (int i = 0; i < 6; ++i) LegendModeRadioButtons[i]->setEnabled(true);
  LegendModeRadioButtons[TOVOrderLatenessCallBack::LegendLateness]->setEnabled(DemandOrdersRadioButton->Checked());
}

// ---- events

void TOVOrderLatenessAnalysisGraphOptionsForm::OrderModeRadioButtonClick() {
  if (Updating) return;
  const bool updating = Updating;
  Updating = true;  // checking "Value" is part of this change
  // The boxes, date basis, size basis and legends depend on the order mode, so they are brought in
  // line before the comparison.
  EnableOrderTypeBoxes();
  EnableDateBasis();
  EnableSizeBasis();
  EnableLegendModes();
  Updating = updating;
  // Compared once, after the complete switch, so that a basis forced to Value is part of what is
  // compared.
  MarkDirtyIfChanged();
}

// Keeps at least one demand type checked. If Forecasts is the last one and the user clears it, it
// is checked again, and as nothing has changed the form is not marked dirty.
void TOVOrderLatenessAnalysisGraphOptionsForm::DemandCheckBoxClick(TCheckBox* sender) {
  if (Updating) return;
  if (!CustomerOrderLinesCheckBox->Checked() && !ForecastsCheckBox->Checked()) {
    // Checking the box from code may call this handler again. The flag makes that inner call
    // return at once.
    Updating = true;
    sender->SetChecked(true);
    Updating = false;
    return;
  }
  MarkDirtyIfChanged();
}

// The same rule for the three supply types: the box that would leave none checked is checked
// again.
void TOVOrderLatenessAnalysisGraphOptionsForm::SupplyCheckBoxClick(TCheckBox* sender) {
  if (Updating) return;
  if (!PurchaseCheckBox->Checked() && !DistributionCheckBox->Checked() && !ManufacturingCheckBox->Checked()) {
    Updating = true;
    sender->SetChecked(true);
    Updating = false;
    return;
  }
  MarkDirtyIfChanged();
}

void TOVOrderLatenessAnalysisGraphOptionsForm::ControlChangeState() {
  if (Updating) return;
  MarkDirtyIfChanged();
}

// Compares the controls with the stored options and sets the dirty state on a difference. It does
// not clear that state: a user who changes a setting and then changes it back still has a dirty
// form.
void TOVOrderLatenessAnalysisGraphOptionsForm::MarkDirtyIfChanged() {
  TOVOrderLatenessCallBack* o = Options();
  if (!o) return;
  // Used with the radio that stands for the stored value: if that one is not checked, the user has
  // picked another. This spares reading the number of the current choice.
  auto unchecked = [](TRadioButton* radio) { return !radio || !radio->Checked(); };
  const bool changed =
      SupplyOrdersRadioButton->Checked() != (o->OrderMode == TOVOrderLatenessCallBack::SupplyOrders) ||
      CustomerOrderLinesCheckBox->Checked() != o->UseCustomerOrderLines ||
      ForecastsCheckBox->Checked() != o->UseForecasts || PurchaseCheckBox->Checked() != o->UsePurchaseOrders ||
      DistributionCheckBox->Checked() != o->UseDistributionOrders ||
      ManufacturingCheckBox->Checked() != o->UseManufacturingOrders ||
      EndSupplyCheckBox->Checked() != o->EndSupplyOnly || unchecked(ProblemTypeRadio(o->ProblemType)) ||
      unchecked(LegendShapeRadio(o->LegendShape)) || unchecked(ReferenceModeRadio(o->ReferenceMode)) ||
      unchecked(OrderValueModeRadio(o->OrderValueMode)) || unchecked(LegendModeRadio(o->LegendMode)) ||
      OnTimeThresholdUnitEdit->GetIntValue() != o->OnTimeThreshold;
  if (changed) SetDirty(true);
}
