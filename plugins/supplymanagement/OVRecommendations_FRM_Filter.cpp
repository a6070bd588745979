// The Supply Recommendations applet's filter panel: the criteria on four
// pages, the lookups behind the edits, the ordered bounds, and the filters
// Apply builds on the three recommendation tables.
#include <QtCore/QScopedValueRollback>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/supplymanagement/OVRecommendations_FRM.h"

namespace recommendations_filter {

// Without limit for the unit edit.
constexpr double kNoLimit = 3.39999995214436e38;
// The delay edits take days while the modifyDuration condition is built in seconds, so
// ApplyFilterCriteria multiplies by this: 2 days become 172800.
constexpr double kSecondsPerDay = 86400;
// Unlike the site, warehouse and item paths, this one serves all three recommendation tables
// unchanged.
const char* const kProjectCode = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";

// The logical operator says how the new condition combines with those already in the filter. The
// default "and" narrows further; the action and order type lists pass "or" and need a sub-tree
// around them, or their alternatives would mix with the conditions added before.
void AddCondition(TOVFilter& filter, const QString& path, TOVAPIConditionOperator op, const OleVariant& value,
                  TOVLogicalFilterOperator logical = ovlfoAnd) {
  TOVFieldFilterNode* node = filter.Add(logical);
  node->SetFieldName(path);
  node->Operator = op;
  node->SetFieldValue(value);
}

// Adds the condition even for an empty text, so callers test for that first; an empty edit is
// meant to leave the table unrestricted. The table's filter is changed while the table is closed,
// and the condition counts from the next Open.
void AddText(TOVTable* table, const char* path, const QString& text) {
  TOVFieldFilterNode* node = table->Filter().Add(ovlfoAnd);
  node->SetFieldName(QString::fromLatin1(path));
  node->Operator = ovapicoEqual;
  node->ExactMatch = true;
  node->SetFieldValue(OleVariant(text));
}

// One equality for two checked equal bounds; else a condition per checked bound.
void AddRange(TOVFilter& filter, const char* path, bool lowChecked, const OleVariant& low, bool highChecked,
              const OleVariant& high) {
  const QString field = QString::fromLatin1(path);
  // Both bounds are inclusive. Low 5 and high 5, both checked, give "= 5"; low 5 and high 9 give
  // ">= 5" and "<= 9"; with low alone checked only ">= 5" is added. With neither checked nothing
  // is added, whatever values the edits hold.
  if (lowChecked && highChecked && low == high) {
    AddCondition(filter, field, ovapicoEqual, low);
    return;
  }
  if (lowChecked) AddCondition(filter, field, ovapicoGreaterOrEqual, low);
  if (highChecked) AddCondition(filter, field, ovapicoLessOrEqual, high);
}

// Joins the open sub-tree however the block ends.
struct TSubTree {
  // Conditions added during this object's life go into a bracket of their own, which the
  // destructor links to the rest with "and". It holds a reference, so the filter must outlive it,
  // and its scope must end before conditions outside the bracket are added.
  explicit TSubTree(TOVFilter& f) : filter(f) { filter.SproutSubTree(); }
  ~TSubTree() { filter.JoinSubTree(ovlfoAnd); }
  TOVFilter& filter;
};

}  // namespace recommendations_filter

namespace rfl = recommendations_filter;

// Builds the controls from the outside in, as each one needs its parent: shrink panel, back panel,
// toolbar and scroll box, page control, pages, then the edits. AppletBackPnl must exist already.
// The two check lists get no items here; the filter getters return empty sets until the items and
// their data objects are in place.
void TOVRecommendationsForm::CreateFilterPanel() {
  FiltersShrnkPnl = MakeControl<TOVShrinkPanel>(this, AppletBackPnl, QStringLiteral("FiltersShrnkPnl"));
  FiltersShrnkPnl->SetBounds(0, 0, 860, 196);
  FiltersShrnkPnl->SetAlign(alTop);
  FiltersShrnkPnl->SetTitle(QStringLiteral("Filter Criteria"));
  FiltersShrnkPnl->SetTitlePanelHeight(20);
  FiltersBackPnl = MakeControl<TPanel>(this, FiltersShrnkPnl, QStringLiteral("FiltersBackPnl"));
  FiltersBackPnl->SetBounds(0, 20, 860, 176);
  FiltersBackPnl->SetAlign(alClient);
  ToolbarPanel = MakeControl<TPanel>(this, FiltersBackPnl, QStringLiteral("ToolbarPanel"));
  ToolbarPanel->SetBounds(800, 0, 60, 176);
  ToolbarPanel->SetAlign(alRight);
  FilterApplySpdBtn = MakeControl<TSpeedButton>(this, ToolbarPanel, QStringLiteral("FilterApplySpdBtn"), 4, 24, 23, 22);
  FilterApplySpdBtn->SetHint(QStringLiteral("Apply Filter Criteria"));
  FilterClearSpdBtn = MakeControl<TSpeedButton>(this, ToolbarPanel, QStringLiteral("FilterClearSpdBtn"), 30, 24, 23, 22);
  FilterClearSpdBtn->SetHint(QStringLiteral("Clear Filter Criteria"));
  // Both buttons start disabled because nothing has changed yet. FilterInputControlChange enables
  // them at the first change of a criterion.
  for (TSpeedButton* button : {FilterApplySpdBtn, FilterClearSpdBtn}) {
    button->SetFlat(true);
    button->SetShowHint(true);
    button->setEnabled(false);
  }
  CriteriaScrollBox = MakeControl<TScrollBox>(this, FiltersBackPnl, QStringLiteral("CriteriaScrollBox"));
  CriteriaScrollBox->SetAlign(alClient);
  CriteriaScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SubFilterPgCntrl = MakeControl<TPageControl>(this, CriteriaScrollBox->Client()->Widget(),
                                               QStringLiteral("SubFilterPgCntrl"), 0, 0, 780, 150);
  // The order of the calls to this helper is the order of the pages, so the item page is index 0,
  // the one made active at the end.
  auto page = [&](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(SubFilterPgCntrl);
    sheet->SetCaption(QString::fromLatin1(caption));
    return sheet;
  };
  ItemFiltersTbSht = page("ItemFiltersTbSht", "Item Filters");
  OrderFiltersTbSht = page("OrderFiltersTbSht", "Order Filters");
  QtyFiltersTbSht = page("QtyFiltersTbSht", "Quantity Filters");
  DateFiltersTbSht = page("DateFiltersTbSht", "Date Filters");

  // The 4 pixels centre a label 13 high beside an edit 21 high: (21 - 13) / 2 = 4. Callers
  // therefore pass the same top for a label and its edit.
  auto label = [&](QWidget* parent, const QString& name, const char* caption, int left, int top, int width = 90) {
    auto* made = MakeControl<TLabel>(this, parent, name, left, top + 4, width, 13);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  // The label's name comes from the edit's: the last 6 characters, "BtnEdt", are cut and "Lbl" is
  // added, so "SiteBtnEdt" gets "SiteLbl". A name passed here must end in "BtnEdt", or the label's
  // name is cut in the wrong place.
  auto edit = [&](QWidget* parent, const char* name, const char* caption, int left, int top) {
    const QString base = QString::fromLatin1(name);
    label(parent, base.left(base.size() - 6) + QStringLiteral("Lbl"), caption, left, top);
    return MakeControl<TOVButtonEdit>(this, parent, base, left + 95, top, 170, 21);
  };
  SiteBtnEdt = edit(ItemFiltersTbSht, "SiteBtnEdt", "Site:", 8, 8);
  WarehouseBtnEdt = edit(ItemFiltersTbSht, "WarehouseBtnEdt", "Warehouse:", 8, 36);
  ItemBtnEdt = edit(ItemFiltersTbSht, "ItemBtnEdt", "Item:", 8, 64);
  BuyerPlannerBtnEdt = edit(ItemFiltersTbSht, "BuyerPlannerBtnEdt", "Buyer/Planner:", 300, 8);
  ProjectBtnEdt = edit(ItemFiltersTbSht, "ProjectBtnEdt", "Project:", 300, 36);

  label(OrderFiltersTbSht, QStringLiteral("ActionsLbl"), "Recommended Actions:", 8, 4, 140);
  ActionsChkLst = MakeControl<TOVCheckList>(this, OrderFiltersTbSht, QStringLiteral("ActionsChkLst"), 8, 22, 200, 118);
  OrderTypesCheckBox =
      MakeControl<TCheckBox>(this, OrderFiltersTbSht, QStringLiteral("OrderTypesCheckBox"), 220, 6, 120, 17);
  OrderTypesCheckBox->SetCaption(QStringLiteral("Order Types:"));
  OrderTypesChkLst =
      MakeControl<TOVCheckList>(this, OrderFiltersTbSht, QStringLiteral("OrderTypesChkLst"), 220, 26, 180, 60);
  // Matches the Order Types box, which is not checked here; OrderTypesCheckBoxClick keeps the two
  // in step from then on.
  OrderTypesChkLst->setEnabled(false);
  SupplierGroupBox =
      MakeControl<TGroupBox>(this, OrderFiltersTbSht, QStringLiteral("SupplierGroupBox"), 414, 4, 300, 80);
  SupplierGroupBox->SetCaption(QStringLiteral("Supplier"));
  label(SupplierGroupBox, QStringLiteral("SupplierBuyFromLbl"), "Buy From", 8, 20, 70);
  SupplierBuyFromBtnEdt =
      MakeControl<TOVButtonEdit>(this, SupplierGroupBox, QStringLiteral("SupplierBuyFromBtnEdt"), 90, 20, 190, 21);
  label(SupplierGroupBox, QStringLiteral("SupplierShipFromLbl"), "Ship From", 8, 48, 70);
  SupplierShipFromBtnEdt =
      MakeControl<TOVButtonEdit>(this, SupplierGroupBox, QStringLiteral("SupplierShipFromBtnEdt"), 90, 48, 190, 21);

  // Three groups fit side by side on a page: each is 250 wide, and the lefts 8, 266 and 524 leave
  // gaps of 8. The last one ends at 774, inside the page control's 780.
  auto group = [&](TTabSheet* parent, const char* name, const char* caption, int left) {
    auto* box = MakeControl<TGroupBox>(this, parent, QString::fromLatin1(name), left, 4, 250, 110);
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  auto check = [&](TGroupBox* parent, const char* name, const char* caption, int top) {
    auto* box = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), 8, top, 200, 17);
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  // The limits are parameters because the signs differ: an initial or recommended quantity starts
  // at 0, while a delay may be negative.
  auto unit = [&](TGroupBox* parent, const char* name, int top, const char* symbol, double min, double max) {
    auto* made = MakeControl<TOVUnitEdit>(this, parent, QString::fromLatin1(name), 24, top, 140, 21);
    made->SetUnitSymbol(QString::fromLatin1(symbol));
    made->SetUnitPos(uspRight);
    made->SetUnitSpace(true);
    made->SetAllowKeyEdit(true);
    made->SetIntegersOnly(false);
    made->SetDecimals(2);
    made->SetIncrement(1);
    made->SetPageSize(10);
    made->SetMultiplier(1);
    made->SetMin(min);
    made->SetMax(max);
    return made;
  };
  const char* const greater = "Greater than or Equal to:";
  const char* const less = "Less than or Equal to:";
  InitialQtyGrpBx = group(QtyFiltersTbSht, "InitialQtyGrpBx", "Initial Quantity", 8);
  InitQtyGreaterChkBx = check(InitialQtyGrpBx, "InitQtyGreaterChkBx", greater, 18);
  InitQtyGreaterUntEdt = unit(InitialQtyGrpBx, "InitQtyGreaterUntEdt", 36, "UOM", 0, rfl::kNoLimit);
  InitQtyLessChkBx = check(InitialQtyGrpBx, "InitQtyLessChkBx", less, 62);
  InitQtyLessUntEdt = unit(InitialQtyGrpBx, "InitQtyLessUntEdt", 80, "UOM", 0, rfl::kNoLimit);
  RecommendedQtyGrpBx = group(QtyFiltersTbSht, "RecommendedQtyGrpBx", "Recommended Quantity", 266);
  RcmQtyGreaterChkBx = check(RecommendedQtyGrpBx, "RcmQtyGreaterChkBx", greater, 18);
  RcmQtyGreaterUntEdt = unit(RecommendedQtyGrpBx, "RcmQtyGreaterUntEdt", 36, "UOM", 0, rfl::kNoLimit);
  RcmQtyLessChkBx = check(RecommendedQtyGrpBx, "RcmQtyLessChkBx", less, 62);
  RcmQtyLessUntEdt = unit(RecommendedQtyGrpBx, "RcmQtyLessUntEdt", 80, "UOM", 0, rfl::kNoLimit);
  ModifyQtyByGrpBx = group(QtyFiltersTbSht, "ModifyQtyByGrpBx", "Quantity Change", 524);
  ModQtyGreaterChkBx = check(ModifyQtyByGrpBx, "ModQtyGreaterChkBx", greater, 18);
  ModQtyGreaterUntEdt = unit(ModifyQtyByGrpBx, "ModQtyGreaterUntEdt", 36, "UOM", 0, rfl::kNoLimit);
  ModQtyLessChkBx = check(ModifyQtyByGrpBx, "ModQtyLessChkBx", less, 62);
  // Equal bounds are no limit: the only quantity edit that takes negative values.
  ModQtyLessUntEdt = unit(ModifyQtyByGrpBx, "ModQtyLessUntEdt", 80, "UOM", -rfl::kNoLimit, rfl::kNoLimit);

  auto date = [&](TGroupBox* parent, const char* name, int top) {
    auto* made = MakeControl<TOVDateTimeEdit>(this, parent, QString::fromLatin1(name), 110, top, 120, 21);
    made->SetDisplayDateOnly(true);
    return made;
  };
  InitialDateGrpBx = group(DateFiltersTbSht, "InitialDateGrpBx", "Initial Date", 8);
  InitDateFromChkBx = check(InitialDateGrpBx, "InitDateFromChkBx", "From:", 24);
  InitDateFromDtTmEdt = date(InitialDateGrpBx, "InitDateFromDtTmEdt", 22);
  InitDateToChkBx = check(InitialDateGrpBx, "InitDateToChkBx", "To:", 56);
  InitDateToDtTmEdt = date(InitialDateGrpBx, "InitDateToDtTmEdt", 54);
  RecommendedDateGrpBx = group(DateFiltersTbSht, "RecommendedDateGrpBx", "Recommended Date", 266);
  RcmDateFromChkBx = check(RecommendedDateGrpBx, "RcmDateFromChkBx", "From:", 24);
  RcmDateFromDtTmEdt = date(RecommendedDateGrpBx, "RcmDateFromDtTmEdt", 22);
  RcmDateToChkBx = check(RecommendedDateGrpBx, "RcmDateToChkBx", "To:", 56);
  RcmDateToDtTmEdt = date(RecommendedDateGrpBx, "RcmDateToDtTmEdt", 54);
  // The check helper makes boxes 200 wide, which would reach under the date edits that start at
  // 110 in the same group. With 90 they end at 98 and leave the edit free.
  for (TCheckBox* box : {InitDateFromChkBx, InitDateToChkBx, RcmDateFromChkBx, RcmDateToChkBx}) box->SetWidth(90);
  DelayGrpBx = group(DateFiltersTbSht, "DelayGrpBx", "Modify Date by", 524);
  DlyFromChkBx = check(DelayGrpBx, "DlyFromChkBx", greater, 18);
  // Both delay bounds accept negative days. The "d" is only the symbol shown; the value stays in
  // days until ApplyFilterCriteria converts it.
  DlyFromUntEdt = unit(DelayGrpBx, "DlyFromUntEdt", 36, "d", -rfl::kNoLimit, rfl::kNoLimit);
  DlyToChkBx = check(DelayGrpBx, "DlyToChkBx", less, 62);
  DlyToUntEdt = unit(DelayGrpBx, "DlyToUntEdt", 80, "d", -rfl::kNoLimit, rfl::kNoLimit);
  SubFilterPgCntrl->SetActivePageIndex(0);
}

// Creates the dialogs from a table of their differences, each row naming the form's field that
// receives the dialog. No data set is attached here, which is why FilterBtnEdtButtonClick asks the
// dialog for one when it is used. The supplier dialog serves two edits, Buy From and Ship From.
void TOVRecommendationsForm::CreateLookupDialogs() {
  // Dialog is a pointer to a member, so one loop can fill six different fields. Description tells
  // whether the dialog gets a second column beside the code.
  struct TSpec {
    TOVDBLookupDialog* TOVRecommendationsForm::*Dialog;
    const char* Name;
    const char* Caption;
    const char* Prompt;
    bool Description;
  };
  const TSpec specs[] = {
      {&TOVRecommendationsForm::SiteFilterLkpDlg, "SiteFilterLkpDlg", "Site Selector", "Search for Site Code:", true},
      {&TOVRecommendationsForm::WarehouseFilterLkpDlg, "WarehouseFilterLkpDlg", "Warehouse Selector",
       "Search for Warehouse Code:", false},
      {&TOVRecommendationsForm::ItemFilterLkpDlg, "ItemFilterLkpDlg", "Item Selector", "Search for Item Code:", false},
      {&TOVRecommendationsForm::BuyerPlannerFilterLkpDlg, "BuyerPlannerFilterLkpDlg", "Buyer/Planner Selector",
       "Search for Buyer/Planner Code:", true},
      {&TOVRecommendationsForm::ProjectLookupDialog, "ProjectLookupDialog", "Project Selector",
       "Search for Project Code:", true},
      {&TOVRecommendationsForm::SupplierFilterLkpDlg, "SupplierFilterLkpDlg", "Supplier Selector",
       "Search for Supplier Code:", true},
  };
  for (const TSpec& spec : specs) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(spec.Name));
    dialog->Set_DialogCaption(QString::fromLatin1(spec.Caption));
    dialog->Set_PromptCaption(QString::fromLatin1(spec.Prompt));
    // The supplier dialog differs from the others: its columns get no title set here, and its code
    // column is 80 wide instead of 90.
    const bool supplier = spec.Dialog == &TOVRecommendationsForm::SupplierFilterLkpDlg;
    TColumn* code = dialog->Get_Columns().Add();
    code->SetFieldName(QStringLiteral("code"));
    code->SetWidth(supplier ? 80 : 90);
    if (!supplier) code->Title().SetCaption(QStringLiteral("Code"));
    if (spec.Description) {
      TColumn* description = dialog->Get_Columns().Add();
      description->SetFieldName(QStringLiteral("description"));
      description->SetWidth(180);
      if (!supplier) description->Title().SetCaption(QStringLiteral("Description"));
    }
    // Marks the column set as defined by hand, so that the grid shows these columns and not a
    // default set made from the data set's fields.
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_BorderStyle(bsToolWindow);
    dialog->Set_KeyFieldName(QStringLiteral("code"));
    dialog->Set_ReadOnly(true);
    this->*spec.Dialog = dialog;
  }
}

// ---- the check lists

TOVRcmActionSet TOVRecommendationsForm::Get_RcmActionFilter() const {
  // The action comes from the object attached to an item, not from the item's position, so the
  // list may be sorted or filled in any order. Items without such an object are left out, and with
  // nothing checked the set is empty.
  TOVRcmActionSet actions;
  for (int i = 0; i < ActionsChkLst->Items().Count(); ++i)
    if (auto* data = dynamic_cast<TOVChangeRcmActionData*>(ActionsChkLst->Items().Objects(i));
        data && ActionsChkLst->ItemChecked(i))
      actions.insert(data->Action);
  return actions;
}

// Sets the whole list, not just the additions: with {1, 3} the items of actions 1 and 3 are
// checked and the other action items are unchecked. Actions that have no item in the list are
// silently dropped, so Get_RcmActionFilter may return fewer than were set.
void TOVRecommendationsForm::Set_RcmActionFilter(const TOVRcmActionSet& actions) {
  for (int i = 0; i < ActionsChkLst->Items().Count(); ++i)
    if (auto* data = dynamic_cast<TOVChangeRcmActionData*>(ActionsChkLst->Items().Objects(i)))
      ActionsChkLst->SetItemChecked(i, actions.count(data->Action) > 0);
}

// Reads the checks even while the list is disabled. Whether they count is decided by the Order
// Types box, which the callers test themselves.
TOVSOClassSet TOVRecommendationsForm::Get_SOClassFilter() const {
  TOVSOClassSet classes;
  for (int i = 0; i < OrderTypesChkLst->Items().Count(); ++i)
    if (auto* data = dynamic_cast<TOVClassTypeData*>(OrderTypesChkLst->Items().Objects(i));
        data && OrderTypesChkLst->ItemChecked(i))
      classes.insert(data->ClassID);
  return classes;
}

// Works as Set_RcmActionFilter does, with the class id as the key. It leaves the Order Types box
// alone, so the classes set here filter nothing while that box is unchecked.
void TOVRecommendationsForm::Set_SOClassFilter(const TOVSOClassSet& classes) {
  for (int i = 0; i < OrderTypesChkLst->Items().Count(); ++i)
    if (auto* data = dynamic_cast<TOVClassTypeData*>(OrderTypesChkLst->Items().Objects(i)))
      OrderTypesChkLst->SetItemChecked(i, classes.count(data->ClassID) > 0);
}

// ---- enabling and ordering

void TOVRecommendationsForm::FilterInputControlChange() {
  // While the applet itself sets controls, their change events must not switch the buttons; the
  // method that set the flag decides on them afterwards. The first test covers calls that come
  // before the panel is built.
  if (!FilterApplySpdBtn || m_adjustingControls) return;
  // Apply needs at least one action, and at least one order type too when that list is in use.
  // This keeps the button from running a filter whose "or" group would be empty.
  const bool actions = !Get_RcmActionFilter().empty();
  if (OrderTypesCheckBox->Checked() && OrderTypesCheckBox->isEnabled())
    FilterApplySpdBtn->setEnabled(actions && !Get_SOClassFilter().empty());
  else
    FilterApplySpdBtn->setEnabled(actions);
  // Clear is enabled even when Apply is not, so a user who has unchecked every action can still
  // get back to the full set.
  FilterClearSpdBtn->setEnabled(true);
}

// The one place that pairs a bound's edit with its check box; a new range must be added here and
// in the list in RangeCheckBoxClick. Returns null for a control that is not a bound.
TCheckBox* TOVRecommendationsForm::BoxOf(TControl* edit) const {
  const std::pair<TControl*, TCheckBox*> pairs[] = {
      {InitQtyGreaterUntEdt, InitQtyGreaterChkBx}, {InitQtyLessUntEdt, InitQtyLessChkBx},
      {RcmQtyGreaterUntEdt, RcmQtyGreaterChkBx},   {RcmQtyLessUntEdt, RcmQtyLessChkBx},
      {ModQtyGreaterUntEdt, ModQtyGreaterChkBx},   {ModQtyLessUntEdt, ModQtyLessChkBx},
      {InitDateFromDtTmEdt, InitDateFromChkBx},    {InitDateToDtTmEdt, InitDateToChkBx},
      {RcmDateFromDtTmEdt, RcmDateFromChkBx},      {RcmDateToDtTmEdt, RcmDateToChkBx},
      {DlyFromUntEdt, DlyFromChkBx},               {DlyToUntEdt, DlyToChkBx}};
  for (const auto& [control, box] : pairs)
    if (control == edit) return box;
  return nullptr;
}

// Searches BoxOf backwards: it goes through the bound edits and switches the one whose box was
// clicked. A box that belongs to no bound changes no edit, but the buttons are still brought up to
// date.
void TOVRecommendationsForm::RangeCheckBoxClick(TCheckBox* box) {
  for (TControl* edit : std::initializer_list<TControl*>{
           InitQtyGreaterUntEdt, InitQtyLessUntEdt, RcmQtyGreaterUntEdt, RcmQtyLessUntEdt, ModQtyGreaterUntEdt,
           ModQtyLessUntEdt, InitDateFromDtTmEdt, InitDateToDtTmEdt, RcmDateFromDtTmEdt, RcmDateToDtTmEdt,
           DlyFromUntEdt, DlyToUntEdt})
    if (BoxOf(edit) == box) {
      // The list holds two kinds of edit under their common base, so the cast finds the class
      // whose SetEnabled has to be called.
      if (auto* unit = dynamic_cast<TOVUnitEdit*>(edit)) unit->SetEnabled(box->Checked());
      else if (auto* date = dynamic_cast<TOVDateTimeEdit*>(edit)) date->SetEnabled(box->Checked());
    }
  FilterInputControlChange();
}

void TOVRecommendationsForm::OrderTypesCheckBoxClick() {
  // Disabling the list keeps its checks, so checking the box again brings back the earlier choice.
  OrderTypesChkLst->setEnabled(OrderTypesCheckBox->Checked());
  FilterInputControlChange();
}

// Remembers the edit being typed in, so that CommitFocusedFilterControl can finish it when Apply
// is clicked before the edit has lost the focus.
void TOVRecommendationsForm::FilterControlEnter(TControl* sender) { FocusedFilterControl = sender; }

void TOVRecommendationsForm::FilterControlExit(TControl* sender) {
  // Cleared before the change is handled, so a later commit does not process the same control
  // again.
  FocusedFilterControl = nullptr;
  FilterControlChange(sender);
}

void TOVRecommendationsForm::FilterControlChange(TObject* sender) {
  // Moving one bound may change the other edit and bring its change event back here; the flag ends
  // that round trip. Each of the two range methods sets the flag for its own run and restores it
  // on return, so the second still runs after the first. The buttons come last, once the bounds
  // are in order.
  if (m_adjustingControls) return;
  KeepValueRangesOrdered(sender);
  KeepDateRangesOrdered(sender);
  FilterInputControlChange();
}

void TOVRecommendationsForm::CommitFocusedFilterControl() {
  // Does nothing when no filter control has the focus, or when its exit was already handled.
  if (TControl* control = FocusedFilterControl) FilterControlExit(control);
}

void TOVRecommendationsForm::KeepValueRangesOrdered(TObject* sender) {
  // The bound the user has just edited wins and the other follows. With low 5 and high 8, typing
  // 10 as low sets high to 10; typing 3 as high sets low to 3. Check boxes play no part, so an
  // unchecked bound is moved too. Senders that are not value bounds fall through unchanged.
  if (m_adjustingControls) return;
  // Restores the old value on every way out, including the early returns and an exception from
  // SetValue.
  const QScopedValueRollback adjusting(m_adjustingControls, true);
  const std::pair<TOVUnitEdit*, TOVUnitEdit*> pairs[] = {{InitQtyGreaterUntEdt, InitQtyLessUntEdt},
                                                         {RcmQtyGreaterUntEdt, RcmQtyLessUntEdt},
                                                         {ModQtyGreaterUntEdt, ModQtyLessUntEdt},
                                                         {DlyFromUntEdt, DlyToUntEdt}};
  // The sender belongs to one pair at most, so the search stops once a bound has been moved.
  for (const auto& [low, high] : pairs) {
    if (sender == low && high->Value() < low->Value()) {
      high->SetValue(low->Value());
      return;
    }
    if (sender == high && high->Value() < low->Value()) {
      low->SetValue(high->Value());
      return;
    }
  }
}

void TOVRecommendationsForm::KeepDateRangesOrdered(TObject* sender) {
  // The same rule for dates: with From 1 June and To 5 June, setting From to 10 June moves To to
  // 10 June, and setting To to 28 May moves From to 28 May. Equal dates are left as they are and
  // become a single equality in AddRange.
  if (m_adjustingControls) return;
  const QScopedValueRollback adjusting(m_adjustingControls, true);
  const std::pair<TOVDateTimeEdit*, TOVDateTimeEdit*> pairs[] = {{InitDateFromDtTmEdt, InitDateToDtTmEdt},
                                                                 {RcmDateFromDtTmEdt, RcmDateToDtTmEdt}};
  for (const auto& [from, to] : pairs) {
    if (sender == from && from->DateTime() > to->DateTime()) {
      to->SetDateTime(from->DateTime());
      return;
    }
    if (sender == to && from->DateTime() > to->DateTime()) {
      from->SetDateTime(to->DateTime());
      return;
    }
  }
}

// ---- the lookups

void TOVRecommendationsForm::FilterBtnEdtButtonClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = nullptr;
  if (edit == SiteBtnEdt) dialog = SiteFilterLkpDlg;
  else if (edit == ItemBtnEdt) dialog = ItemFilterLkpDlg;
  else if (edit == BuyerPlannerBtnEdt) dialog = BuyerPlannerFilterLkpDlg;
  else if (edit == ProjectBtnEdt) dialog = ProjectLookupDialog;
  else if (edit == SupplierBuyFromBtnEdt || edit == SupplierShipFromBtnEdt) dialog = SupplierFilterLkpDlg;
  else if (edit == WarehouseBtnEdt) {
    // Only the warehouses of the typed site.
    TOVTable* warehouses = RecommendationsDM->LkpWarehouseTbl_;
    // The site may have changed since the last lookup, so the old condition is dropped each time.
    // With an empty site edit no condition is added and warehouses of all sites are offered.
    warehouses->Close();
    warehouses->Filter().Clear();
    if (const QString site = SiteBtnEdt->Text().trimmed(); !site.isEmpty())
      rfl::AddText(warehouses, "siteP.code", site);
    dialog = WarehouseFilterLkpDlg;
  }
  // An edit without a lookup is ignored.
  if (!dialog) return;
  TDataSet* dataSet = dialog->Get_DataSet();
  // Opened at first use and then left open; the warehouse table is the exception, being closed
  // above to take its new filter.
  if (dataSet && !dataSet->Active()) dataSet->Open();
  // Cancelling leaves both the text and the remembered record id as they were.
  if (!dialog->Execute()) return;
  // Buyer/planner and project are also kept as record ids, because ApplyFilterCriteria ignores
  // their text without a valid id. For the other edits the code text is enough.
  int32_t* id = edit == BuyerPlannerBtnEdt ? &BuyerPlannerID : edit == ProjectBtnEdt ? &ProjectID : nullptr;
  try {
    const OleVariant value = dialog->Get_FocusedValue();
    edit->SetText(value.IsNull() ? QString() : value.ToString());
    // The id is that of the row the data set stands on after the dialog closes. The cast is not
    // checked, so these two dialogs need a TOVTable as their data set.
    if (id) *id = value.IsNull() ? COVAPIInvalidRecordID : static_cast<TOVTable*>(dataSet)->GetRecordID();
  } catch (const Exception&) {
    // If the chosen row can't be read, text and id are emptied together, so the edit never shows a
    // code that belongs to another record's id.
    edit->SetText(QString());
    if (id) *id = COVAPIInvalidRecordID;
  }
}

void TOVRecommendationsForm::SelectionOnlyKeyDown(TOVButtonEdit* edit, uint16_t& key) {
  if (key == VK_TAB) return;  // moves the focus on
  // The edit is emptied as a whole, not by one character, because part of a code would no longer
  // match the chosen record. The id goes with the text.
  if (key == VK_BACK || key == VK_DELETE) {
    edit->SetText(QString());
    if (edit == BuyerPlannerBtnEdt) BuyerPlannerID = COVAPIInvalidRecordID;
    if (edit == ProjectBtnEdt) ProjectID = COVAPIInvalidRecordID;
  }
  // A key of 0 tells the control that the key has been handled. This includes Backspace and
  // Delete, whose work is already done above.
  key = 0;
}

// ---- Apply and Clear

void TOVRecommendationsForm::FilterApplySpdBtnClick() {
  // Takes the focus off the edit so that its exit handling can run; the commit after it covers the
  // case where that has not happened. Both must come before the criteria are read, or a value just
  // typed could be missed.
  setFocus();
  CommitFocusedFilterControl();
  ApplyFilterCriteria();
  // Must stay last: committing the focused edit runs FilterInputControlChange, which would switch
  // the button on again.
  FilterApplySpdBtn->setEnabled(false);
}

void TOVRecommendationsForm::FilterClearSpdBtnClick() {
  {
    // The flag covers this block so that change events from the edits and lists do not reach the
    // range and button handling halfway through.
    const QScopedValueRollback adjusting(m_adjustingControls, true);
    for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, ItemBtnEdt, BuyerPlannerBtnEdt, ProjectBtnEdt,
                                SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt})
      edit->SetText(QString());
    BuyerPlannerID = COVAPIInvalidRecordID;
    ProjectID = COVAPIInvalidRecordID;
    // Full sets stand for no restriction: ApplyFilterCriteria adds no condition for them, so the
    // Order Types box may stay checked without narrowing anything.
    Set_RcmActionFilter(AllRcmActions);
    Set_SOClassFilter(AllRcmOrderClasses);
  }
  for (TCheckBox* box : {InitQtyGreaterChkBx, InitQtyLessChkBx, RcmQtyGreaterChkBx, RcmQtyLessChkBx,
                         ModQtyGreaterChkBx, ModQtyLessChkBx, InitDateFromChkBx, InitDateToChkBx, RcmDateFromChkBx,
                         RcmDateToChkBx, DlyFromChkBx, DlyToChkBx}) {
    box->SetChecked(false);
    // Called directly so that the bound's edit is disabled along with its box. The values in the
    // edits stay, but without the check they have no effect.
    RangeCheckBoxClick(box);
  }
  // Set after the loop because each RangeCheckBoxClick ends by enabling Clear again. Clearing does
  // not reload the tables; Apply is left enabled so that the user can do that.
  FilterApplySpdBtn->setEnabled(true);
  FilterClearSpdBtn->setEnabled(false);
}

void TOVRecommendationsForm::ApplyFilterCriteria() {
  TTraceScope trace(*this, "ApplyFilterCriteria");
  StartBusy();
  // The destructor ends the busy state on every way out, so an exception while a table opens does
  // not leave the form busy.
  struct TEndBusy {
    TOVRecommendationsForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  TOVRecommendationsDM& dm = *RecommendationsDM;
  TOVTable* const changes = dm.SOChangeRcmTbl_;
  TOVTable* const newOrders = dm.BaseSONewRcmTbl_;
  TOVTable* const others = dm.OtherRcmTbl_;
  const std::initializer_list<TOVTable*> all = {changes, newOrders, others};
  // All three tables start from an empty filter, otherwise the conditions of the last Apply would
  // pile up. They stay closed until every condition is in place, so each is queried once.
  for (TOVTable* table : all) {
    table->Close();
    table->Filter().Clear();
  }
  // A change recommendation reaches its warehouse item through the supply order, the other two
  // kinds directly, hence the two paths. A site code S1 thus adds one condition to each table; an
  // empty text adds none.
  auto text = [&](const char* changesPath, const char* path, const QString& value) {
    if (value.isEmpty()) return;
    rfl::AddText(changes, changesPath, value);
    rfl::AddText(newOrders, path, value);
    rfl::AddText(others, path, value);
  };
  text("supplyOrderP.warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.siteP.code",
       SiteBtnEdt->Text().trimmed());
  text("supplyOrderP.warehouseItemP.warehouseP.code", "warehouseItemP.warehouseP.code",
       WarehouseBtnEdt->Text().trimmed());
  text("supplyOrderP.warehouseItemP.code", "warehouseItemP.code", ItemBtnEdt->Text().trimmed());

  // The buyer/planner is not a filter condition but a master link: the master table is placed on
  // the chosen record and the three tables follow it through the index. The table has to be open
  // before it can be positioned.
  if (!BuyerPlannerBtnEdt->Text().trimmed().isEmpty() && BuyerPlannerID != COVAPIInvalidRecordID) {
    dm.MasterBuyerPlannerTbl_->Open();
    dm.MasterBuyerPlannerTbl_->SetRecordID(BuyerPlannerID);
    for (TOVTable* table : all) {
      table->SetMasterSource(dm.MasterBuyerPlannerDS);
      table->SetIndexName(QStringLiteral("warehouseItemPV.recommendationPV"));
    }
  } else {
    // Removes the link of an earlier Apply. Without this the tables would stay tied to the
    // previous buyer/planner after the edit was emptied.
    for (TOVTable* table : all) {
      table->SetMasterSource(nullptr);
      table->SetIndexName(QString());
    }
    dm.MasterBuyerPlannerTbl_->Close();
  }
  // The id only shows that the text came from a chosen project; the condition itself compares the
  // code.
  if (const QString project = ProjectBtnEdt->Text().trimmed(); !project.isEmpty() && ProjectID != COVAPIInvalidRecordID)
    for (TOVTable* table : all) rfl::AddText(table, rfl::kProjectCode, project);

  const TOVRcmActionSet actions = Get_RcmActionFilter();
  // With all actions checked no condition is needed. With 1 and 3 checked each table gets "(action
  // = 1 or action = 3)", linked by "and" to the rest.
  if (actions != AllRcmActions)
    for (TOVTable* table : all) {
      // Lives for one pass of the loop, so the bracket is closed before the next table's begins.
      rfl::TSubTree group(table->Filter());
      for (uint8_t action : actions)
        if (action <= 10) rfl::AddCondition(table->Filter(), QStringLiteral("action"), ovapicoEqual, int32_t(action), ovlfoOr);
    }
  const TOVSOClassSet classes = Get_SOClassFilter();
  // The order class lies behind a different path in each of the two tables. The third table gets
  // no such condition, so its tab is not narrowed by order type.
  if (OrderTypesCheckBox->Checked() && classes != AllRcmOrderClasses)
    for (const auto& [table, path] : {std::pair{changes, "supplyOrderP.cls"}, {newOrders, "plannedSupplyOrderP.cls"}}) {
      rfl::TSubTree group(table->Filter());
      for (uint8_t cls : classes)
        if (cls <= 184)
          rfl::AddCondition(table->Filter(), QString::fromLatin1(path), ovapicoEqual, int32_t(cls), ovlfoOr);
    }
  // The suppliers are read through the purchase order class, hence the class names in the paths.
  // As with order types, the others tab is not narrowed by supplier.
  if (const QString buyFrom = SupplierBuyFromBtnEdt->Text().trimmed(); !buyFrom.isEmpty()) {
    rfl::AddText(changes, "supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierBuyFromP.code", buyFrom);
    rfl::AddText(newOrders, "plannedSupplyOrderP.[BOPurchaseOrder].supplierBuyFromP.code", buyFrom);
  }
  if (const QString shipFrom = SupplierShipFromBtnEdt->Text().trimmed(); !shipFrom.isEmpty()) {
    rfl::AddText(changes, "supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierShipFromP.code", shipFrom);
    rfl::AddText(newOrders, "plannedSupplyOrderP.[BOPurchaseOrder].supplierShipFromP.code", shipFrom);
  }
  // From here on only the change recommendations are narrowed: the quantity, date and delay ranges
  // do not touch the other two tabs.
  TOVFilter& filter = changes->Filter();
  auto quantity = [&](const char* path, TCheckBox* lowBox, TOVUnitEdit* low, TCheckBox* highBox, TOVUnitEdit* high) {
    rfl::AddRange(filter, path, lowBox->Checked(), OleVariant(low->Value()), highBox->Checked(),
                  OleVariant(high->Value()));
  };
  quantity("[BOQuantityChangeRcm].initialQty", InitQtyGreaterChkBx, InitQtyGreaterUntEdt, InitQtyLessChkBx,
           InitQtyLessUntEdt);
  quantity("rcmQty", RcmQtyGreaterChkBx, RcmQtyGreaterUntEdt, RcmQtyLessChkBx, RcmQtyLessUntEdt);
  quantity("modifyQty", ModQtyGreaterChkBx, ModQtyGreaterUntEdt, ModQtyLessChkBx, ModQtyLessUntEdt);
  auto date = [&](const char* path, TCheckBox* fromBox, TOVDateTimeEdit* from, TCheckBox* toBox,
                  TOVDateTimeEdit* to) {
    rfl::AddRange(filter, path, fromBox->Checked(), OleVariant::FromDate(from->DateTime()), toBox->Checked(),
                  OleVariant::FromDate(to->DateTime()));
  };
  date("[BODateChangeRcm].initialDate", InitDateFromChkBx, InitDateFromDtTmEdt, InitDateToChkBx, InitDateToDtTmEdt);
  date("rcmDate", RcmDateFromChkBx, RcmDateFromDtTmEdt, RcmDateToChkBx, RcmDateToDtTmEdt);
  // Converts days to seconds before comparing: from -1 to 1.5 days becomes -86400 to 129600.
  rfl::AddRange(filter, "modifyDuration", DlyFromChkBx->Checked(), OleVariant(DlyFromUntEdt->Value() * rfl::kSecondsPerDay),
                DlyToChkBx->Checked(), OleVariant(DlyToUntEdt->Value() * rfl::kSecondsPerDay));

  for (TOVTable* table : all) table->Open();
  // One row in any of the three tables is enough, even if the tab in view is empty: no changes but
  // three new orders still enable the buttons.
  EnableRecommendationButtons(!changes->IsEmpty() || !newOrders->IsEmpty() || !others->IsEmpty());
}
