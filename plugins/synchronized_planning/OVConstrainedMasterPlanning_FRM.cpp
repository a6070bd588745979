/*
 * Shows the demand, supply and availability of a selected item as a grid of time buckets, and lets
 * its supply be changed. Notified takes the selection from a master, SelectionChanged opens its
 * record, and RunMasterPlanMetrics starts a service whose answer MasterPlanMetricsDone copies into
 * DailyPlan. BuildBuckets folds those days into BucketPlan by GroupMode, and FillGrid writes them
 * to the grid; a new bucket size repeats only these two steps. PublishContext passes the selection
 * and the dates on to detail applets. Supply edits run in a transaction of their own, and a
 * committed edit starts a fresh run.
 */
#include "plugins/synchronized_planning/OVConstrainedMasterPlanning_FRM.h"

#include <cmath>

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/synchronized_planning/OVSupplyPlanEditorForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace master_plan {

// A static object, so the form's default size and caption are registered before any form is
// created.
const TFormResourceRegistration masterPlanResource(TOVConstrainedMasterPlanningForm::StaticClass(),
                                                   [](TComponent& instance) {
                                                     auto& form = static_cast<TOVConstrainedMasterPlanningForm&>(instance);
                                                     form.SetBounds(form.Left(), form.Top(), 900, 640);
                                                     form.SetCaption(QStringLiteral("Master Plan"));
                                                   });
const TOVDataAppletClassRegistration<TOVConstrainedMasterPlanningForm> masterPlanOperations;

// The component is created with the given owner, which also frees it, so the returned pointer must
// not be deleted by the caller.
template <class T>
T* Make(TComponent& owner, const char* name) {
  auto* made = new T(&owner);
  made->SetName(QString::fromLatin1(name));
  return made;
}

// Creates the module's components and stores them in its members. Construct dereferences those
// members without a test, so each one it uses has to be created here.
const TFormResourceRegistration moduleResource(TOVConstrainedMasterPlanningDataModule::StaticClass(),
                                               [](TComponent& instance) {
  auto& m = static_cast<TOVConstrainedMasterPlanningDataModule&>(instance);
  m.CMPServiceTransaction = Make<TOVTransaction>(m, "CMPServiceTransaction");
  m.SupplyEditionTransaction = Make<TOVTransaction>(m, "SupplyEditionTransaction");
  m.CMPService = Make<TOVDBService>(m, "CMPService");
  m.SupplyEditionService = Make<TOVDBService>(m, "SupplyEditionService");
  // Each row ties a table member to its component name, class and index, so a further table needs
  // one line here and its fields in Construct.
  const struct {
    TOVTable* TOVConstrainedMasterPlanningDataModule::*member;
    const char *name, *className, *index;
  } tables[] = {
      {&TOVConstrainedMasterPlanningDataModule::CMPTable, "CMPTable", "BOPAEConstrainedMasterPlan", "primaryPV"},
      {&TOVConstrainedMasterPlanningDataModule::CMPDataTable, "CMPDataTable", "BOPAEDetailedInventoryData",
       "PAEDetailedInventoryDataPV"},
      {&TOVConstrainedMasterPlanningDataModule::WarehouseSKUItemTable, "WarehouseSKUItemTable", "BOWarehouseSKUItem", ""},
      {&TOVConstrainedMasterPlanningDataModule::WarehouseItemFamilyTable, "WarehouseItemFamilyTable",
       "BOWarehouseItemFamily", ""},
      {&TOVConstrainedMasterPlanningDataModule::SKUItemTable, "SKUItemTable", "BOSKUItem", "primaryPV"},
      {&TOVConstrainedMasterPlanningDataModule::ItemFamilyTable, "ItemFamilyTable", "BOItemFamily", "primaryPV"},
      {&TOVConstrainedMasterPlanningDataModule::BuyerPlannerTable, "BuyerPlannerTable", "BOBuyerPlanner", "primaryPV"},
  };
  for (const auto& spec : tables) {
    auto* table = Make<TOVTable>(m, spec.name);
    table->SetTableName(QString::fromLatin1(spec.className));
    // An empty index text leaves the table's index name unset; the two warehouse item tables are
    // reached by record id and name none.
    if (*spec.index) table->SetIndexName(QString::fromLatin1(spec.index));
    table->SetReadOnly(true);
    table->SetUserDefinedFields(false);
    m.*spec.member = table;
  }
  m.CMPDataSource = Make<TDataSource>(m, "CMPDataSource");
});

// Messages of the plug-in and the shared ones it shows.
enum : int32_t {
  SRemainingForecast = 12304, SCustomerOrderLines = 12305, SDependentDemand = 12306, STotalDemand = 12307,
  STotalSupply = 12308, SProjectedInventory = 12309, SATP = 12310, SShowItemSelector = 12311, SShowDetailPanel = 12312,
  SBefore = 12313, SUOM = 12314, SOriginalForecast = 12315, SFromDistribution = 12316, SFromManufacturing = 12317,
  SProduction = 12318, SReceiptsPurchasing = 12319, SReceiptsDistribution = 12320, SUnconstrained = 12332,
  SFromSubstitution = 12334, SSubstitutionOrders = 12335, SShowValuesIn = 12342, SCumulativeATP = 12343,
  SMiscellaneousDemand = 12344, SWarehouseOrdersDemand = 12345, SWarehouseOrdersSupply = 12347,
  SSupplyPlanEditor = 12351, SSupplyPlanErrors = 12353, SEditSupplyPlan = 12354, SWarning = 12355,
  STargetInventory = 12356, SNotAvailable = 10015
};

// The order is the order of the grid's rows: entry 0 is grid row 1, because row 0 holds the dates.
// GetCellValue numbers its cases the same way, while CellHint uses grid rows, so a row added or
// moved here has to be changed in both.
const struct {
  int32_t id;
  const char* text;
} RowCaptions[] = {{SRemainingForecast, "Remaining Forecast"},
                   {SCustomerOrderLines, "Customer Order Lines"},
                   {SDependentDemand, "Dependent Demand"},
                   {SMiscellaneousDemand, "Miscellaneous Demand"},
                   {STotalDemand, "Total Demand Plan"},
                   {STotalSupply, "Total Supply Plan"},
                   {SProjectedInventory, "Projected Inventory Balance"},
                   {STargetInventory, "Target Inventory"},
                   {SATP, "Available-to-Promise"},
                   {SCumulativeATP, "Cumulative ATP"}};

// Selection kinds: context key, class id tested.
const struct {
  // The index is the SelectionKind. Kind 2 is the BOWarehouseSKUItem entry, whose ids are tested
  // against class 43; entry 0 means no selection, and its null key is avoided by loops that start
  // at 1.
  const char* key;
  int32_t classID;
} Kinds[] = {{nullptr, 0},
             {"BOSKUItem.Id", 42},
             {"BOWarehouseSKUItem.Id", 43},
             {"BOItemFamily.Id", 15},
             {"BOWarehouseItemFamily.Id", 16},
             {"BOProjectWarehouseSKUItem.Id", 137},
             {"BOBuyerPlanner.Id", 62}};

// Indexed by TOVGroupMode, like the captions below, so both lists must keep the order day, week,
// month, year.
const char* const GroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                    "COVBMP_CMN_GROUP_YEAR"};
const char* const GroupCaptions[] = {"Day", "Week", "Month", "Year"};

constexpr int32_t DisplayPrecisionPreference = 3;
constexpr int32_t LastMRPRunParam = 4794, LastPERunParam = 4328;
constexpr int32_t NoAccess = 3;

// The whole part of a TDateTime counts days and the fraction is the time, so 45000.75 becomes
// 45000.
TDateTime Day(TDateTime value) { return std::trunc(double(value)); }

// The value when the master holds the key exactly once.
bool Once(IOVMasterData* master, const QString& key, int32_t& value) {
  int32_t count = 0;
  // A key held several times is refused along with a missing one, because the plan is made for one
  // record. The caller's value is left untouched whenever the answer is false.
  if (!master || master->Get_KeyCount(key, count) != S_OK || count != 1) return false;
  OleVariant v;
  master->Get_ValueForKey(key, 0, v);
  // A key can be present with a null value, as PublishContext itself sends for the kinds that are
  // not selected, and that counts as not found.
  if (v.IsNull() || v.IsEmpty()) return false;
  value = v.ToInteger();
  return true;
}

}  // namespace master_plan

using namespace master_plan;

// ---- the data module

void TOVConstrainedMasterPlanningDataModule::Construct() {
  TOVDataModule::Construct();
  CMPServiceTransaction->SetRestartOnErrors(false);
  // This transaction only carries calculated results, which each new run rolls back; supply edits
  // are committed through the other one.
  CMPServiceTransaction->SetCanCommit(false);
  SupplyEditionTransaction->SetRestartOnErrors(false);
  CMPService->SetServiceName(MasterPlanServiceName);
  CMPService->SetTransaction_(CMPServiceTransaction);
  SupplyEditionService->SetServiceName(EditableMasterPlanServiceName);
  SupplyEditionService->SetTransaction_(SupplyEditionTransaction);
  // The tables share the transaction of the calculating service, which lets MasterPlanMetricsDone
  // open the plan record by the id the service returned.
  for (TOVTable* table : {CMPTable, CMPDataTable, WarehouseSKUItemTable, WarehouseItemFamilyTable, SKUItemTable,
                          ItemFamilyTable, BuyerPlannerTable})
    table->SetTransaction_(CMPServiceTransaction);
  CMPTable->AddFieldByName(QStringLiteral("onHandQty"));
  CMPDataSource->SetDataSet(CMPTable);
  // The daily rows are a detail of the plan record, so placing CMPTable on a plan decides which
  // days CMPDataTable holds.
  CMPDataTable->SetMasterSource(CMPDataSource);
  CMPDataTable->SetRecordCacheSize(500);
  // MasterPlanMetricsDone reads these fields by name for each day, so a figure added there has to
  // be added here as well.
  for (const char* field : {"startDate", "ATP", "consumedDemand", "distributedDemand", "distributedSupply", "inventory",
                            "originalForecast", "producedSupply", "purchasedSupply", "unconsumedForecast",
                            "CustomerOrderLines", "decreasedDemand", "increasedSupply", "minLevelQty",
                            "demandForSubstitution", "supplyForSubstitution"})
    CMPDataTable->AddFieldByName(QString::fromLatin1(field));
  for (TOVTable* table : {WarehouseSKUItemTable, WarehouseItemFamilyTable})
    for (const char* field : {"code", "description", "UOM", "orderQuantityIncrement", "constraintType", "safetyStock",
                              "constraintTimeFence", "PVOForecastTimeFence", "PVOFirmingTimeFence"})
      table->AddFieldByName(QString::fromLatin1(field));
  // These two tables get nothing but the code, which is why SelectionChanged asks for a
  // description and unit only for the warehouse kinds.
  for (TOVTable* table : {SKUItemTable, ItemFamilyTable}) table->AddFieldByName(QStringLiteral("code"));
  for (const char* field : {"id", "code", "description"}) BuyerPlannerTable->AddFieldByName(QString::fromLatin1(field));
}

// The texts come from the form that owns the module. Without such a form, without its language
// service, or with an empty translation, the English fallback is returned.
QString TOVConstrainedMasterPlanningDataModule::Msg(int32_t id, const char* fallback) const {
  auto* form = dynamic_cast<TOVContainedForm*>(Owner());
  ComPtr<IOVIntlService> intl = form ? form->GetIntlService() : nullptr;
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

QString TOVConstrainedMasterPlanningDataModule::NotAvailableText() const { return Msg(SNotAvailable, "N/A"); }

// Turns a fence given in seconds after the last on-hand update into a date: 172800 seconds is
// 172800 / 86400 = 2 days later. DrawFenceLines parses this text back into a date, so its format
// must stay one that StrToSysDate reads.
QString TOVConstrainedMasterPlanningDataModule::TimeFenceText(double seconds) const {
  if (LastOnHandUpdate == COVAPIInvalidDateTime) return NotAvailableText();
  return SysDateToDateStr(TDateTime(double(LastOnHandUpdate) + seconds / 86400));
}

// Type 3 is the one with a date of its own. Other types show a message numbered from 200, so type
// 1 uses message 201, and a type without a fallback text can come out empty.
QString TOVConstrainedMasterPlanningDataModule::ConstraintTimeFenceText(int32_t type, double seconds) const {
  if (type == 3) return TimeFenceText(seconds);
  return Msg(200 + type, type == 1 ? "Within planning horizon" : type == 2 ? "Never" : "");
}

// A safety stock belongs to a single record, so it is not shown while figures of several records
// are added together.
QString TOVConstrainedMasterPlanningDataModule::SafetyStockText(double value) const {
  return Aggregated ? NotAvailableText() : ::FloatToString(value, Precision, true);
}

QString TOVConstrainedMasterPlanningDataModule::QuantityText(double value) const {
  return ShowValues ? FloatToStrF(value, ffCurrency, 15, FormatSettings().CurrencyDecimals)
                    : ::FloatToString(value, Precision, true);
}

// ---- construction

TOVConstrainedMasterPlanningForm::TOVConstrainedMasterPlanningForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 7001);
  // The controls come first because CreateGrid places the grid on the DisplayLayoutPanel made
  // there.
  CreateControls();
  CreateGrid();
}

// Builds the picker pane, the options and the item details. The date and option handlers are
// attached here, but they return until AfterConstruction has made the DataModule.
void TOVConstrainedMasterPlanningForm::CreateControls() {
  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(200);
  PickerAppletTool->SetSizeable(true);
  PickerAppletTool->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  PickerAppletHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerAppletHostPanel"));
  PickerAppletHostPanel->SetAlign(alClient);
  PickerAppletHostPanel->SetCaption(QString());
  DisplayLayoutPanel = MakeControl<TPanel>(this, this, QStringLiteral("DisplayLayoutPanel"));
  DisplayLayoutPanel->SetAlign(alClient);
  DisplayLayoutPanel->SetBevelOuter(bvNone);
  DetailPanel = MakeControl<TScrollBox>(this, DisplayLayoutPanel, QStringLiteral("DetailPanel"));
  DetailPanel->SetBounds(0, 0, 700, 296);
  DetailPanel->SetAlign(alTop);
  QWidget* area = DetailPanel;

  DisplayOptionsGroupBox = MakeControl<TGroupBox>(this, area, QStringLiteral("DisplayOptionsGroupBox"), 6, 4, 330, 280);
  DisplayOptionsGroupBox->SetCaption(QStringLiteral("Display Options"));
  auto label = [this](QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* made = MakeControl<TLabel>(this, parent, QString::fromLatin1(name), x, y, 260, 16);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  label(DisplayOptionsGroupBox, "StartDateLabel", "Start Date:", 10, 24);
  label(DisplayOptionsGroupBox, "EndDateLabel", "End Date:", 170, 24);
  auto dateEdit = [this](const char* name, int x) {
    auto* made = MakeControl<TOVDateTimeEdit>(this, DisplayOptionsGroupBox, QString::fromLatin1(name), x, 42, 150, 22);
    made->SetDisplayDateOnly(true);
    // The handler passes the edit it belongs to, because DateTimePickerChange moves the other date
    // when the two collide.
    made->OnDateChange = [this, made](TObject*) { DateTimePickerChange(made); };
    return made;
  };
  StartDateTimeEdit = dateEdit("StartDateTimeEdit", 10);
  EndDateTimeEdit = dateEdit("EndDateTimeEdit", 170);
  auto check = [this](const char* name, const char* caption, int y) {
    auto* made = MakeControl<TCheckBox>(this, DisplayOptionsGroupBox, QString::fromLatin1(name), 10, y, 300, 18);
    made->SetCaption(QString::fromLatin1(caption));
    made->OnClick = [this](TObject*) { OptionChange(); };
    return made;
  };
  ShowCurrencyValuesCheckBox = check("ShowCurrencyValuesCheckBox", "Show Values in", 76);
  AggregatedFamilyCheckBox = check("AggregatedFamilyCheckBox", "Show Aggregated Family", 98);
  AggregatedDerivedFromCheckBox = check("AggregatedDerivedFromCheckBox", "Show Aggregated Derived-From", 120);
  auto radio = [this](const char* name, const char* caption, const char* hint, int y) {
    auto* made = MakeControl<TRadioButton>(this, DisplayOptionsGroupBox, QString::fromLatin1(name), 10, y, 300, 18);
    made->SetCaption(QString::fromLatin1(caption));
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    made->OnClick = [this](TObject*) { OptionChange(); };
    return made;
  };
  FullyConstrainedRadioButton =
      radio("FullyConstrainedRadioButton", "Fully Constrained Data", "Demand/Supply: Planned Date", 150);
  PartlyConstrainedRadioButton = radio("PartlyConstrainedRadioButton", "Partly Constrained Data",
                                       "Demand orders by due date and supply orders by planned date.", 172);
  FullyUnconstrainedRadioButton =
      radio("FullyUnconstrainedRadioButton", "Fully Unconstrained Data", "Demand/Supply: Due Date", 194);
  // Setting a check state in code can fire the same click handler as the user does, so
  // m_settingDates, despite its name, also keeps OptionChange quiet here.
  m_settingDates = true;
  FullyConstrainedRadioButton->SetChecked(true);
  m_settingDates = false;

  ItemDetailsGroupBox = MakeControl<TGroupBox>(this, area, QStringLiteral("ItemDetailsGroupBox"), 344, 4, 480, 280);
  ItemDetailsGroupBox->SetCaption(QStringLiteral("Item Details"));
  auto detail = [&](const char* name, const char* caption, int y) {
    label(ItemDetailsGroupBox, (QByteArray(name) + "Label").constData(), caption, 10, y + 3);
    auto* made = MakeControl<TEdit>(this, ItemDetailsGroupBox, QString::fromLatin1(name), 280, y, 170, 21);
    made->SetReadOnly(true);
    return made;
  };
  OnHandEdit = detail("OnHandEdit", "On-hand Inventory:", 22);
  SafetyStockEdit = detail("SafetyStockEdit", "Safety Stock:", 50);
  ConstraintTimeFenceEdit = detail("ConstraintTimeFenceEdit", "Constraint Time Fence:", 78);
  ForecastTimeFenceEdit = detail("ForecastTimeFenceEdit", "Forecast Time Fence:", 106);
  LastMRPRunEdit = detail("LastMRPRunEdit", "Last Requirements Engine Start Date Used:", 150);
  LastPERunEdit = detail("LastPERunEdit", "Last Planning Engine Start Date:", 178);
  auto shape = [this](const char* name, const char* hint, int y) {
    auto* made = MakeControl<TShape>(this, ItemDetailsGroupBox, QString::fromLatin1(name), 456, y + 4, 14, 14);
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    made->OnMouseDown = [this, made](TObject*, TMouseButton, TShiftState, int, int) { ColorShapeMouseDown(made); };
    return made;
  };
  // This shape holds the colour of the constraint time fence line, which the code calls the lead
  // time colour throughout.
  LeadTimeColorShape = shape("LeadTimeColorShape", "Click here to change the constraint time fence line color", 78);
  ForecastTimeFenceColorShape =
      shape("ForecastTimeFenceColorShape", "Click here to change the forecast time fence line color.", 106);

  ColorDialog = new TColorDialog(this);
  ColorDialog->SetName(QStringLiteral("ColorDialog"));
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The entries refer to controls and properties by name, so a control renamed above has to be
  // renamed here too or its setting is lost.
  for (const char* item : {"ShowCurrencyValuesCheckBox;Checked;False;;;0;0", "AggregatedFamilyCheckBox;Checked;False;;;0;0",
                           "FullyConstrainedRadioButton;Checked;True;;;0;0",
                           "PartlyConstrainedRadioButton;Checked;False;;;0;0",
                           "FullyUnconstrainedRadioButton;Checked;False;;;0;0", "PickerAppletTool;Width;200;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

// Builds the grid and its popup menu. Drawing of the fence lines, hints and column changes are
// passed to methods of the form, and the cell contents are written later by FillGrid.
void TOVConstrainedMasterPlanningForm::CreateGrid() {
  DetailStringGrid = MakeControl<TOVMatrixGrid>(this, DisplayLayoutPanel, QStringLiteral("DetailStringGrid"));
  DetailStringGrid->SetAlign(alClient);
  DetailStringGrid->SetDefaultRowHeight(20);
  DetailStringGrid->SetDefaultDrawing(false);
  DetailStringGrid->SetRowCount(RowCount);
  // The two starting columns are the row captions and Before; UpdateColumnCount adds one for each
  // period.
  DetailStringGrid->SetColCount(2);
  DetailStringGrid->SetFixedRows(1);
  DetailStringGrid->SetFixedCols(1);
  DetailStringGrid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing});
  DetailStringGrid->SetReadOnly(true);
  DetailStringGrid->UseReadOnlyColor = false;
  DetailStringGrid->HighlightSelected = false;
  DetailStringGrid->OnClick = [this](TObject*) {
    PublishContext();
    NotifyAllDetails();
  };
  DetailStringGrid->OnSelectCell = [this](TObject*, int col, int, bool&) { DetailStringGridSelectCell(col); };
  DetailStringGrid->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
    DrawFenceLines(col, row, rect);
  };
  DetailStringGrid->OnCellHint = [this](TObject*, int col, int row, QString& hint) { hint = CellHint(col, row); };
  // Double clicks are caught on the viewport, the child widget that receives a Qt scroll area's
  // mouse events, and are handled in eventFilter.
  DetailStringGrid->viewport()->installEventFilter(this);

  CMPPopupMenu = new TPopupMenu(this);
  CMPPopupMenu->SetName(QStringLiteral("CMPPopupMenu"));
  auto item = [this](TMenuItem* parent, const char* name, const char* caption) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    if (parent) parent->Add(made);
    else CMPPopupMenu->Items()->Add(made);
    return made;
  };
  ModifySupplyPlanMenu = item(nullptr, "ModifySupplyPlanMenu", "Modify Supply Plan...");
  ModifySupplyPlanMenu->SetEnabled(false);
  ModifySupplyPlanMenu->OnClick = [this](TObject*) { EditSupplyPlan(); };
  GroupByMenu = item(nullptr, "GroupByMenu", "Group By");
  for (int mode = 0; mode < 4; ++mode) {
    TMenuItem* entry = item(GroupByMenu, (QByteArray("GroupBy") + GroupCaptions[mode] + "Menu").constData(),
                            GroupCaptions[mode]);
    entry->SetRadioItem(true);
    // The tag carries the group mode, so the four entries can share one click handler.
    entry->SetTag(mode);
    entry->SetHint(QStringLiteral("Group by %1").arg(QString::fromLatin1(GroupCaptions[mode]).toLower()));
    entry->OnClick = [this, entry](TObject*) { SetGroupMode(TOVGroupMode(entry->Tag())); };
    GroupByItems[mode] = entry;
  }
  GroupByItems[0]->SetChecked(true);
  SendToClipboardMenu = item(nullptr, "SendToClipboardMenu", "Send Grid Data To Clipboard");
  SendToClipboardMenu->OnClick = [this](TObject*) { SentToClipboardMenuClick(); };
  // Whether editing is possible depends on options that may have changed since the menu was last
  // shown, so the entry is enabled or disabled at each opening.
  CMPPopupMenu->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(CMPPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(CMPPopupMenu, nullptr);
    ModifySupplyPlanMenu->SetEnabled(CanEditSupplyPlan());
  };
  SetPopupMenu(CMPPopupMenu);
  DetailStringGrid->SetPopupMenu(CMPPopupMenu);
}

// The ids returned for the buttons are kept in members, and ToolbarButtonClick tells the buttons
// apart by comparing against them.
void TOVConstrainedMasterPlanningForm::CreateToolbar() {
  StartToolbarButtonGroup(true);
  SelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")),
                                    Msg(SShowItemSelector, "Show Item Selector"), 3);
  EndToolbarButtonGroup();
  StartToolbarButtonGroup(true);
  DetailButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_LIST_VIEW")),
                                  Msg(SShowDetailPanel, "Show Detail Panel"), 3);
  EndToolbarButtonGroup();
  SetToolbarButton(SelectorButton, true, true,
                   ReadPersistentPropertyWithDefault(QStringLiteral("COVPickerVisible"), OleVariant(true)).ToBool());
  SetToolbarButton(DetailButton, true, true,
                   ReadPersistentPropertyWithDefault(QStringLiteral("COVDetailPanelVisible"), OleVariant(true)).ToBool());
  GroupButton = AddToolbarButton(OleVariant(QString::fromLatin1(GroupBitmaps[0])), QStringLiteral("Group By"), 5);
  GroupDropDownButton = AddToolbarButton(OleVariant(QString()), QStringLiteral("Group By"), 5);
  // The buttons are added in mode order because ToolbarButtonClick uses a button's position in
  // this list as its group mode.
  for (int mode = 0; mode < 4; ++mode)
    GroupMenuButtons << AddToolbarButtonMenu(GroupDropDownButton, GroupByItems[mode]->Caption(),
                                             GroupByItems[mode]->Hint(), QString(), false);
  EditButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_MODIFY_BUCKET")),
                                Msg(SEditSupplyPlan, "Edit Supply Plan"), 102);
  // Editing starts disabled, since no plan is loaded yet; BuildBuckets sets the state again
  // whenever the plan changes.
  SetToolbarButton(EditButton, true, false, false);
}

void TOVConstrainedMasterPlanningForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  for (TOVDateTimeEdit* edit : {StartDateTimeEdit, EndDateTimeEdit}) {
    edit->SetRegistryRootKey(HKEY_CURRENT_USER);
    edit->SetRegistryPath(GetHistoryRegistryKey());
  }
  CreateToolbar();
  // The date and option handlers test this pointer, so from here on a change of date leads to a
  // run of the plan.
  DataModule = TDataModule::Create<TOVConstrainedMasterPlanningDataModule>(this);
  UserPreferencesChange();
  // This reads the last on-hand update, which EarliestStartDate needs, so it has to come before
  // the dates are set.
  RefreshDocumentInfo();
  SetDates(EarliestStartDate(), EarliestStartDate() + 90.0);
  GroupMode = GroupModeFor(StartDate(), EndDate());
  FillGrid();
  // LoadClassContext leaves early while there is no DataModule, so it is called once the module
  // exists and replaces the 90-day default with the saved settings.
  LoadClassContext();
  // An applet opened as a detail follows the master that feeds it and therefore gets no item
  // selector of its own.
  if (HasCreationFlag(MasterPlanDetailCreationFlag)) {
    PickerAppletTool->SetVisible(false);
    SetToolbarButtonVisibleState(SelectorButton, OleFalse);
  } else {
    CreateItemSelector();
  }
  // Amounts in money would reveal the standard cost, so a user without access to that field cannot
  // turn them on, and a restored tick is removed without starting a run.
  CostAccessDenied = GetFieldAccess(17, QStringLiteral("standardCost")) == NoAccess;
  ShowCurrencyValuesCheckBox->setEnabled(!CostAccessDenied);
  if (CostAccessDenied && ShowCurrencyValuesCheckBox->Checked()) {
    m_settingDates = true;
    ShowCurrencyValuesCheckBox->SetChecked(false);
    m_settingDates = false;
  }
}

TOVConstrainedMasterPlanningForm::~TOVConstrainedMasterPlanningForm() {
  // The handler calls back into the form, so it is detached before the controls are destroyed,
  // when a last resize could still arrive.
  PickerAppletTool->OnResize = nullptr;
  ItemSelector.Reset();
}

void TOVConstrainedMasterPlanningForm::Trace(const char* text) {
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, ClassName() + QLatin1StringView(text));
}

QString TOVConstrainedMasterPlanningForm::Msg(int32_t id, const char* fallback) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

void TOVConstrainedMasterPlanningForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOItemFamily", "BOSKUItem", "BOWarehouseItemFamily", "BOWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

void TOVConstrainedMasterPlanningForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << MasterPlanItemSelectorVerb;
}

void TOVConstrainedMasterPlanningForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(MasterPlanServiceName, false);
  list.Add(EditableMasterPlanServiceName, false);
}

void TOVConstrainedMasterPlanningForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  bool first = true;
  for (const char* className :
       {"BOWarehouseItem", "BOWarehouseSKUItem", "BOWarehouseItemFamily", "BOSKUItem", "BOItemFamily"}) {
    // The five classes are listed as separate images. The first goes into the image the list
    // begins with, so no new one is started before it.
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(className) + QStringLiteral(".Id"), 0);
    list.AddEx(OleVariant(QString::fromLatin1(className)), QString(), 0, 5, true, false);
  }
}

TWinControl* TOVConstrainedMasterPlanningForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // The item selector is given the host panel inside the picker pane; forms with another id go
  // where the base class puts them.
  if (guid.compare(MasterPlanItemSelectorVerb, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- settings

void TOVConstrainedMasterPlanningForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!DataModule) return;
  LeadTimeColor = TColor(ReadPersistentPropertyWithDefault(QStringLiteral("LeadTimeColor"), OleVariant(255)).ToInteger());
  ForecastTimeFenceColor =
      TColor(ReadPersistentPropertyWithDefault(QStringLiteral("ForecastTimeFenceColor"), OleVariant(32768)).ToInteger());
  LeadTimeColorShape->Brush().SetColor(LeadTimeColor);
  ForecastTimeFenceColorShape->Brush().SetColor(ForecastTimeFenceColor);
  const TDateTime start = EarliestStartDate();
  // The horizon is stored as a length and not as an end date, so a saved 30 days moves along with
  // the earliest start. A stored value below 1 is raised to 1, because the end must lie after the
  // start.
  const int32_t duration = ReadPersistentPropertyWithDefault(QStringLiteral("HorizonDuration"), OleVariant(90)).ToInteger();
  SetDates(start, start + double(std::max(1, duration)));
  PickerAppletTool->SetVisible(
      ReadPersistentPropertyWithDefault(QStringLiteral("COVPickerVisible"), OleVariant(true)).ToBool());
  DetailPanel->SetVisible(
      ReadPersistentPropertyWithDefault(QStringLiteral("COVDetailPanelVisible"), OleVariant(true)).ToBool());
  const int32_t mode = ReadPersistentPropertyWithDefault(QStringLiteral("COVSelectedGroupMode"), OleVariant(0)).ToInteger();
  // SetDates has just chosen a bucket size to suit the horizon, so the saved one is applied after
  // it. It is limited to 0 through 3 because it indexes the captions and bitmaps.
  SetGroupMode(TOVGroupMode(std::clamp(mode, 0, 3)));
}

void TOVConstrainedMasterPlanningForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("LeadTimeColor"), OleVariant(int32_t(LeadTimeColor)));
  WritePersistentProperty(QStringLiteral("ForecastTimeFenceColor"), OleVariant(int32_t(ForecastTimeFenceColor)));
  WritePersistentProperty(QStringLiteral("HorizonDuration"), OleVariant(int32_t(std::lround(EndDate() - StartDate()))));
  // isVisibleTo asks whether the pane would show if its parent did. A plain visibility test would
  // store false whenever the whole form happens to be hidden.
  WritePersistentProperty(QStringLiteral("COVPickerVisible"), OleVariant(PickerAppletTool->isVisibleTo(this)));
  WritePersistentProperty(QStringLiteral("COVDetailPanelVisible"), OleVariant(DetailPanel->isVisibleTo(DisplayLayoutPanel)));
  WritePersistentProperty(QStringLiteral("COVSelectedGroupMode"), OleVariant(int32_t(GroupMode)));
}

// Takes the number of decimals from the user's preferences and keeps 2 when there is no service,
// the call fails, or the text is not a number.
void TOVConstrainedMasterPlanningForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  int precision = 2;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(browser.get())) {
      QString value;
      bool ok = false;
      if (Succeeded(preferences->GetPreference(OleVariant(DisplayPrecisionPreference), value))) {
        const int read = value.trimmed().toInt(&ok);
        if (ok) precision = read;
      }
    }
  if (DataModule) DataModule->Precision = precision;
  // The module has its precision by now; the grid is rewritten only for an actual change, and from
  // the loaded plan without a new run.
  if (precision == DisplayPrecision) return;
  DisplayPrecision = precision;
  if (SelectionKind != 0 && DataModule) {
    FillGrid();
    ShowItemDetails();
  }
}

void TOVConstrainedMasterPlanningForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // The selected view is saved while the item selector still exists. m_closing keeps a repeated
  // close request from saving it again.
  if (ItemSelector && !m_closing)
    WritePersistentProperty(QStringLiteral("COVPickerSelectedView"), OleVariant(ItemSelector->Get_SelectedView()));
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // Set only when the close is accepted, since it also makes the date handler and
  // MasterConnectionClosing do nothing.
  if (canClose) m_closing = true;
}

// ---- the document, dates and bucket size

void TOVConstrainedMasterPlanningForm::RefreshDocumentInfo() {
  // The placeholder is replaced in the translated text and in the fallback alike, so both have to
  // contain it for the currency to show.
  ShowCurrencyValuesCheckBox->SetCaption(
      Msg(SShowValuesIn, "Show Values in %0:s").replace(QStringLiteral("%0:s"), FormatSettings().CurrencyString));
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  ComPtr<IOVBaseOSDocumentForm> params = document ? QueryTo<IOVBaseOSDocumentForm>(document.get()) : nullptr;
  for (const auto& [edit, param] : {std::pair{LastMRPRunEdit, LastMRPRunParam}, {LastPERunEdit, LastPERunParam}}) {
    const OleVariant value = params ? params->GetParam(param) : OleVariant::Null();
    edit->SetText(value.IsNull() || value.IsEmpty() ? DataModule->NotAvailableText()
                                                    : SysDateToStr(TDateTime(value.ToDouble())));
  }
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  // Without a document of this kind the update date is the invalid date; the time fences then read
  // as not available, and EarliestStartDate falls back to today.
  DataModule->LastOnHandUpdate = quorvin ? TDateTime(quorvin->Get_LastOnHandUpdate()) : COVAPIInvalidDateTime;
}

TDateTime TOVConstrainedMasterPlanningForm::StartDate() const { return Day(StartDateTimeEdit->GetDate()); }
TDateTime TOVConstrainedMasterPlanningForm::EndDate() const { return Day(EndDateTimeEdit->GetDate()); }

// The plan starts no earlier than the day of the last on-hand count, or today when that day is
// unknown.
TDateTime TOVConstrainedMasterPlanningForm::EarliestStartDate() const {
  return DataModule->LastOnHandUpdate != COVAPIInvalidDateTime ? Day(DataModule->LastOnHandUpdate) : Day(Now());
}

// Both dates are written with the handler muted, then it is called once. Otherwise the first write
// would be checked against the old second date and would start a run of its own.
void TOVConstrainedMasterPlanningForm::SetDates(TDateTime start, TDateTime end) {
  m_settingDates = true;
  EndDateTimeEdit->SetDate(end);
  StartDateTimeEdit->SetDate(start);
  m_settingDates = false;
  DateTimePickerChange(StartDateTimeEdit);
}

// Corrects the two dates against each other, tells the details, refits the bucket size and starts
// a run. The corrections are themselves date changes, so m_settingDates blocks the calls they
// would cause.
void TOVConstrainedMasterPlanningForm::DateTimePickerChange(TObject* sender) {
  if (m_settingDates || m_closing || GetIsClosing() || !DataModule) return;
  m_settingDates = true;
  const TDateTime earliest = EarliestStartDate();
  if (StartDate() < earliest) StartDateTimeEdit->SetDate(earliest);
  // The date the user did not touch gives way. With both on day 20, an edit of the start moves the
  // end to 21, and an edit of the end moves the start to 19.
  if (EndDate() <= StartDate()) {
    if (sender == StartDateTimeEdit) EndDateTimeEdit->SetDate(StartDate() + 1.0);
    else StartDateTimeEdit->SetDate(EndDate() - 1.0);
  }
  m_settingDates = false;
  PublishContext();
  NotifyAllDetails();
  // A date change replaces a bucket size picked by hand. It comes before the run so that the new
  // days are folded with the new size.
  ChooseGroupMode();
  RunMasterPlanMetrics();
}

// Picks the finest bucket size whose number of columns fits its horizon, with years as the last
// resort. The end day is included, so days 100 through 109 span 110 - 100 = 10 days.
TOVGroupMode TOVConstrainedMasterPlanningForm::GroupModeFor(TDateTime start, TDateTime end) {
  TDateTime e = end + 1.0;
  if (std::lround(std::ceil((e - start) / GetGroupIncrement(ovgrOneDay))) <= GetGroupHorizon(ovgrOneDay))
    return ovgrOneDay;
  for (TOVGroupMode mode : {ovgrOneWeek, ovgrOneMonth}) {
    // The end is pushed to the next group boundary before counting, because a period begun at the
    // end still takes a whole column. The month test starts from the end the week test already
    // moved.
    e = GetNextGroupDate(mode, e);
    if (std::ceil((e - start) / GetGroupIncrement(mode)) <= GetGroupHorizon(mode)) return mode;
  }
  return ovgrOneYear;
}

void TOVConstrainedMasterPlanningForm::ChooseGroupMode() { SetGroupMode(GroupModeFor(StartDate(), EndDate())); }

// Folds the days already loaded into the new size and rewrites the grid, without asking the
// service again. The menu entries and the toolbar are brought into line with the mode.
void TOVConstrainedMasterPlanningForm::SetGroupMode(TOVGroupMode mode) {
  GroupMode = mode;
  GroupByItems[mode]->SetChecked(true);
  for (int i = 0; i < GroupMenuButtons.size(); ++i)
    SetToolbarButtonDownState(GroupMenuButtons[i], i == int(mode) ? OleTrue : OleFalse);
  if (GroupButton >= 0) SetToolbarButtonBitmap(GroupButton, QString::fromLatin1(GroupBitmaps[mode]));
  BuildBuckets();
  FillGrid();
  // A column now stands for a different span of dates, so the details have to be told even though
  // the selected column number is the same.
  PublishContext();
  NotifyAllDetails();
}

void TOVConstrainedMasterPlanningForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // The group button steps to the next mode, and after year (3) comes (3 + 1) % 4 = 0, day. A
  // click in its menu takes the mode from the position of the button in GroupMenuButtons.
  if (cookie == SelectorButton) PickerAppletTool->SetVisible(down);
  else if (cookie == DetailButton) DetailPanel->SetVisible(down);
  else if (cookie == GroupButton) SetGroupMode(TOVGroupMode((int(GroupMode) + 1) % 4));
  else if (const int menu = GroupMenuButtons.indexOf(cookie); menu >= 0) SetGroupMode(TOVGroupMode(menu));
  else if (cookie == EditButton) EditSupplyPlan();
  ResizeAllContainedForms();
}

void TOVConstrainedMasterPlanningForm::OptionChange() {
  // The check also covers boxes changed in code. The path through SelectionChanged, and not
  // straight to the run, refreshes the item details, some of which depend on aggregation.
  if (m_settingDates || !DataModule) return;
  SelectionChanged();
  PublishContext();
  NotifyAllDetails();
}

// These numbers go to the service as an argument and to the details as ConstraintMode: 0 fully
// constrained, 1 fully unconstrained, 2 for the mixed case.
int32_t TOVConstrainedMasterPlanningForm::ConstraintMode() const {
  if (FullyConstrainedRadioButton->Checked()) return 0;
  return FullyUnconstrainedRadioButton->Checked() ? 1 : 2;
}

bool TOVConstrainedMasterPlanningForm::CanEditSupplyPlan() {
  // Editing needs a loaded plan for a warehouse SKU item or warehouse item family, shown as
  // quantities and by due dates. A change to any of these conditions has to be followed by a new
  // test, as the menu, the toolbar and EditSupplyPlan do.
  return DataLoaded && (SelectionKind == 2 || SelectionKind == 4) && !ShowCurrencyValuesCheckBox->Checked() &&
         FullyUnconstrainedRadioButton->Checked() && !GetReadOnlyApplet();
}

void TOVConstrainedMasterPlanningForm::ColorShapeMouseDown(TShape* shape) {
  ColorDialog->Color = shape->Brush().Color();
  if (!ColorDialog->Execute()) return;
  // A reference to the member that belongs to the clicked shape, so one method serves both
  // colours. The colour affects only drawing, so a repaint is enough, and SaveClassContext stores
  // it.
  TColor& colour = shape == LeadTimeColorShape ? LeadTimeColor : ForecastTimeFenceColor;
  if (colour == ColorDialog->Color) return;
  colour = ColorDialog->Color;
  shape->Brush().SetColor(colour);
  DetailStringGrid->viewport()->update();
}

// ---- selection

void TOVConstrainedMasterPlanningForm::CreateItemSelector() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(MasterPlanItemSelectorVerb, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  // The verb may give back nothing, in which case the selector stays null and the steps that need
  // it are skipped.
  ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  PickerAppletTool->SetVisible(true);
  SetToolbarButton(SelectorButton, true, true, true);
  if (!ItemSelector) return;
  // One record at a time, because Notified refuses a key that the master holds more than once.
  ItemSelector->Set_MultiSelect(0);
  // Linking the selector as master is what makes its choices arrive in Notified.
  GetDetailInterface()->SetMaster(OleVariant(unknown.Query<IOVMasterData>()), true);
  ItemSelector->Set_SelectedView(
      ReadPersistentPropertyWithDefault(QStringLiteral("COVPickerSelectedView"), OleVariant(0)).ToInteger());
}

void TOVConstrainedMasterPlanningForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                              const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  Trace(".DrillDownContextSetting : Enter");
  // The same master set again changes nothing. For another one the old link is removed first, so
  // that the form does not follow two drill-down masters at once.
  if (master != DrillDownMaster.get()) {
    if (DrillDownMaster) GetDetailInterface()->UnsetMaster(OleVariant(DrillDownMaster));
    GetDetailInterface()->SetMaster(OleVariant(ComPtr<IOVMasterData>(master)), true);
    DrillDownMaster = ComPtr<IOVMasterData>(master);
  }
  Trace(".DrillDownContextSetting : Exit");
}

void TOVConstrainedMasterPlanningForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // When the drill-down master goes away the applet would have no source of selections, so it
  // creates its own item selector, unless the form itself is closing.
  if (!master || master != DrillDownMaster.get() || m_closing || GetIsClosing()) return;
  DrillDownMaster.Reset();
  CreateItemSelector();
  SetToolbarButtonVisibleState(SelectorButton, OleTrue);
  ResizeAllContainedForms();
}

// Works out the selected record from the master's keys and loads its plan. Unsettled notifications
// are passed over, so a master that is still changing does not start a run for each step.
void TOVConstrainedMasterPlanningForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  const int32_t previous = SelectedID;
  SelectionKind = 0;
  SelectedID = 0;
  int32_t id = 0;
  // The general warehouse item key does not say which kind it is, so the class of the id decides
  // between an SKU item (2) and a family (4). Any other class leaves no kind selected.
  if (Once(master, QStringLiteral("BOWarehouseItem.Id"), id)) {
    SelectedID = id;
    if (IDIsClass(id, 43)) SelectionKind = 2;
    else if (IDIsClass(id, 16)) SelectionKind = 4;
    else SelectedID = COVAPIInvalidRecordID;
  } else {
    // The last key found wins; the project SKU item's key counts only without the SKU item's. Its value is
    // read under the key that was found.
    int32_t found = 0;
    // A later entry overrides an earlier one: with BOWarehouseSKUItem.Id 5 and BOItemFamily.Id 9
    // both present, the result is kind 3 with id 9. The order of this list is therefore the order
    // of priority.
    const struct {
      const char* key;
      int kind;
    } order[] = {{"BOWarehouseSKUItem.Id", 2}, {"BOProjectWarehouseSKUItem.Id", 2}, {"BOSKUItem.Id", 1},
                 {"BOWarehouseItemFamily.Id", 4}, {"BOItemFamily.Id", 3}, {"BOBuyerPlanner.Id", 6}};
    for (const auto& entry : order) {
      int32_t value = 0;
      if (entry.kind == 2 && SelectionKind == 2) continue;
      if (!Once(master, QString::fromLatin1(entry.key), value)) continue;
      SelectionKind = entry.kind;
      found = value;
    }
    if (SelectionKind != 0) {
      SelectedID = found;
      // The id must be of the class its kind stands for. A project SKU item's key is taken as kind
      // 2, so its value too is tested as a warehouse SKU item.
      if (!IDIsClass(found, Kinds[SelectionKind].classID)) {
        SelectedID = COVAPIInvalidRecordID;
        SelectionKind = 0;
      }
    } else {
      DataLoaded = false;
    }
  }
  // The same record reported again ends here, without reopening tables or starting a run.
  if (SelectedID == previous) return;
  SelectionChanged();
  SetToolbarButtonEnabledState(EditButton, CanEditSupplyPlan() ? OleTrue : OleFalse);
  PublishContext();
  NotifyAllDetails();
}

// Kind 0 and the project SKU item, kind 5, have no table of their own and answer null, which
// callers have to test for.
TOVTable* TOVConstrainedMasterPlanningForm::ItemTable(int kind) const {
  switch (kind) {
    case 1: return DataModule->SKUItemTable;
    case 2: return DataModule->WarehouseSKUItemTable;
    case 3: return DataModule->ItemFamilyTable;
    case 4: return DataModule->WarehouseItemFamilyTable;
    case 6: return DataModule->BuyerPlannerTable;
    default: return nullptr;
  }
}

// Opens the record of the new selection, sets the applet's caption and starts the plan. Option
// changes and refreshed transactions come through here too, so it has to work when the selection
// is the same as before.
void TOVConstrainedMasterPlanningForm::SelectionChanged() {
  DataModule->Aggregated = AggregatedFamilyCheckBox->Checked() || AggregatedDerivedFromCheckBox->Checked();
  // Closing them all first leaves only the selected kind's table open and makes it read its record
  // afresh.
  for (int kind = 1; kind <= 6; ++kind)
    if (TOVTable* table = ItemTable(kind)) table->Close();
  QString caption;
  if (TOVTable* table = ItemTable(SelectionKind)) {
    table->Open();
    table->SetRecordID(SelectedID);
    caption = table->FieldByName(QStringLiteral("code"))->AsString();
    // For code A1, description Bolt and unit PC the caption becomes A1 [Bolt] [UOM: PC]; an empty
    // part is left out together with its brackets.
    if (SelectionKind == 2 || SelectionKind == 4) {
      const QString description = table->FieldByName(QStringLiteral("description"))->AsString();
      const QString unit = table->FieldByName(QStringLiteral("UOM"))->AsString();
      if (!description.isEmpty()) caption += QStringLiteral(" [") + description + QStringLiteral("]");
      if (!unit.isEmpty()) caption += QStringLiteral(" [") + Msg(SUOM, "UOM") + QStringLiteral(": ") + unit + QStringLiteral("]");
    }
  }
  ItemCaption = caption;
  AddToCompoundAppletCaption(caption);
  ShowItemDetails();
  RunMasterPlanMetrics();
}

void TOVConstrainedMasterPlanningForm::ShowItemDetails() {
  TOVConstrainedMasterPlanningDataModule& m = *DataModule;
  TOVTable* table = ItemTable(SelectionKind);
  QString safety, constraint, forecast;
  // With no open record the three texts stay empty, which also clears what an earlier selection
  // left in the edits.
  if (table && table->Active() && !table->IsEmpty()) {
    auto number = [table](const char* field) { return table->FieldByName(QString::fromLatin1(field))->AsFloat(); };
    switch (SelectionKind) {
      case 2:
      case 4:
        safety = m.SafetyStockText(number("safetyStock"));
        constraint = m.ConstraintTimeFenceText(int32_t(number("constraintType")), number("constraintTimeFence"));
        // The forecast fence is shown for SKU items; a warehouse item family shows it as not
        // available.
        forecast = SelectionKind == 2 ? m.TimeFenceText(std::trunc(number("PVOForecastTimeFence"))) : m.NotAvailableText();
        break;
      case 1:
      case 3: safety = constraint = forecast = m.NotAvailableText(); break;
      default: break;  // a buyer/planner has none of them
    }
  }
  SafetyStockEdit->SetText(safety);
  ConstraintTimeFenceEdit->SetText(constraint);
  ForecastTimeFenceEdit->SetText(forecast);
  // On-hand stock comes with the calculated plan and not with the item record, so it stays blank
  // until a run has finished. That is why this method is called again at the end of a run.
  const bool onHand = DataLoaded && m.CMPTable->Active() && !m.CMPTable->IsEmpty();
  OnHandEdit->SetText(onHand ? m.QuantityText(m.CMPTable->FieldByName(QStringLiteral("onHandQty"))->AsFloat()) : QString());
}

void TOVConstrainedMasterPlanningForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  if (!DataModule) return;
  // The fence dates count from the last on-hand update, so it is read again before the item
  // details are rebuilt.
  RefreshDocumentInfo();
  SelectionChanged();
}

// Rebuilds the data that detail applets read from this form. It does not announce the change
// itself; callers follow it with NotifyAllDetails.
void TOVConstrainedMasterPlanningForm::PublishContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  master->Clear();
  const OleVariant null = OleVariant::Null();
  if (SelectionKind == 0) {
    // The item keys are sent with null values so that details following them let go of the record
    // shown before.
    for (const char* key :
         {"BOSKUItem.Id", "BOWarehouseSKUItem.Id", "BOItemFamily.Id", "BOWarehouseItemFamily.Id", "BOWarehouseItem.Id"})
      master->Add(QString::fromLatin1(key), 0, null);
    return;
  }
  // The selected kind carries the id and the others null. Kinds are compared by class id, which
  // differs for each entry of Kinds.
  for (int kind = 1; kind <= 6; ++kind)
    master->Add(QString::fromLatin1(Kinds[kind].key), 0,
                Kinds[kind].classID == Kinds[SelectionKind].classID ? OleVariant(SelectedID) : null);
  // Warehouse SKU items and warehouse families also go out under the general key, for details that
  // do not care which of the two it is.
  master->Add(QStringLiteral("BOWarehouseItem.Id"), 0,
              SelectionKind == 2 || SelectionKind == 4 ? OleVariant(SelectedID) : null);
  master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(ConstraintMode()));
  master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(StartDate()));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(EndDate()));
  TDateTime start = 0, end = 0;
  // The selected column's own dates are added after those of the horizon. Before has only an end
  // and the caption column neither, because ColumnRange answers 0 for what does not apply.
  ColumnRange(DetailStringGrid->Col(), start, end);
  if (start != 0) master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(start));
  if (end != 0) master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end));
}

// ---- the master plan

void TOVConstrainedMasterPlanningForm::RunMasterPlanMetrics() {
  TOVConstrainedMasterPlanningDataModule& m = *DataModule;
  // Without a selection there is nothing to calculate: the old figures are dropped and the grid is
  // written empty, with no call to the service.
  if (SelectionKind == 0) {
    DailyPlan.Clear();
    BucketPlan.Clear();
    DataLoaded = false;
    FillGrid();
    ShowItemDetails();
    return;
  }
  DataStart = StartDate();
  // The end edit names the last day shown, while DataEnd is the first moment after it. Both ends
  // are kept in members because ColumnRange must describe the plan that was asked for.
  DataEnd = EndDate() + 1.0;
  m.Aggregated = AggregatedFamilyCheckBox->Checked() || AggregatedDerivedFromCheckBox->Checked();
  m.ShowValues = ShowCurrencyValuesCheckBox->Checked();
  // The tables read within the transaction, so they are closed before it is rolled back to discard
  // the previous run's result.
  m.CMPDataTable->Close();
  m.CMPTable->Close();
  if (ComPtr<IOVTransaction> transaction = m.CMPServiceTransaction->GetTransaction())
    if (transaction->Get_ParentTransaction()) transaction->Rollback(false);
  m.CMPService->ClearArguments();
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the language service the span is rounded up to whole days, at least one: from 100 to
  // 110.25 it is 10.25 days, rounded to 11, so the end is 111.
  const double end = intl ? intl->RoundUpToWholeDays(DataStart, DataEnd)
                          : double(DataStart) + std::max(1.0, std::ceil(double(DataEnd - DataStart)));
  // The service knows its arguments by position, so this order must not change.
  m.CMPService->GetArgument(0)->Set_Value(OleVariant(SelectedID));
  m.CMPService->GetArgument(1)->Set_Value(OleVariant::FromDate(DataStart));
  m.CMPService->GetArgument(2)->Set_Value(OleVariant::FromDate(TDateTime(end)));
  m.CMPService->GetArgument(3)->Set_Value(OleVariant(ConstraintMode()));
  m.CMPService->GetArgument(4)->Set_Value(OleVariant(ShowCurrencyValuesCheckBox->Checked()));
  m.CMPService->GetArgument(5)->Set_Value(OleVariant(AggregatedFamilyCheckBox->Checked()));
  m.CMPService->GetArgument(6)->Set_Value(OleVariant(AggregatedDerivedFromCheckBox->Checked()));
  StartBusy();
  // Counted before the start because the answer may come while StartDBService is still running,
  // and MasterPlanMetricsDone takes the count down again.
  ++PendingRuns;
  try {
    StartDBService(m.CMPService->GetService().get(), 12345,
                   [this](IOVDBService*, int32_t, int32_t result, bool) { MasterPlanMetricsDone(result); });
  } catch (...) {
    // If the answer arrived before the exception, the busy state has already been ended; the count
    // prevents ending it twice.
    if (PendingRuns > 0) {
      --PendingRuns;
      EndBusy();
    }
    throw;
  }
}

// Receives the service's answer, copies the daily rows into DailyPlan and rebuilds the grid. The
// display is rebuilt after a failure as well, so that it agrees with DataLoaded.
void TOVConstrainedMasterPlanningForm::MasterPlanMetricsDone(int32_t resultCode) {
  TOVConstrainedMasterPlanningDataModule& m = *DataModule;
  QString failure;
  if (resultCode != 0) {
    DataLoaded = false;
  } else {
    try {
      m.CMPTable->Open();
      ComPtr<IOVFieldValue> returned = m.CMPService->GetReturnValue();
      const OleVariant value = returned ? returned->Get_Value() : OleVariant();
      // The service returns the id of the plan record it made. The master has to stand on it
      // before the daily rows are opened; no value leads to the invalid id.
      m.CMPTable->SetRecordID(value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger());
      m.CMPDataTable->Open();
      DailyPlan.Clear();
      TOVTable& rows = *m.CMPDataTable;
      auto read = [&rows](const char* field) { return rows.FieldByName(QString::fromLatin1(field))->AsFloat(); };
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // The list owns the record and holds it by pointer, so this reference stays good as
        // further rows are added.
        TOVConstrainedMasterPlanRecord& r = *DailyPlan.AddRecord();
        r.OriginalForecast = read("originalForecast");
        r.UnconsumedForecast = read("unconsumedForecast");
        r.CustomerOrderLines = read("CustomerOrderLines");
        r.DistributedDemand = read("distributedDemand");
        r.ConsumedDemand = read("consumedDemand");
        r.DecreasedDemand = read("decreasedDemand");
        r.DemandForSubstitution = read("demandForSubstitution");
        r.ProducedSupply = read("producedSupply");
        r.PurchasedSupply = read("purchasedSupply");
        r.DistributedSupply = read("distributedSupply");
        r.IncreasedSupply = read("increasedSupply");
        r.SupplyForSubstitution = read("supplyForSubstitution");
        r.ATP = read("ATP");
        r.Inventory = read("inventory");
        r.MinLevelQty = read("minLevelQty");
        // The first row is the Before record and gets no date. The others are rounded to the
        // nearest day, so 45000.9999 becomes 45001 where plain truncation would put it a day
        // early.
        r.StartDate = DailyPlan.GetCount() == 1 ? 0.0 : std::trunc(read("startDate") + 0.5);
      }
      DataLoaded = true;
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
  }
  BuildBuckets();
  FillGrid();
  ShowItemDetails();
  // The busy state ends before a failure is reported, so the message does not appear on a form
  // that is still marked busy.
  if (PendingRuns > 0) {
    --PendingRuns;
    EndBusy();
  }
  if (!failure.isEmpty()) LocMessageDlg(failure, mtInformation, {mbOK}, 0);
}

// Adds the daily records up into one record for each grid column, the first being Before. It reads
// only DailyPlan, so it can be repeated for another bucket size.
void TOVConstrainedMasterPlanningForm::BuildBuckets() {
  BucketPlan.Clear();
  // Set ahead of the early return so that the button is also switched off when the plan is empty
  // or failed to load.
  SetToolbarButtonEnabledState(EditButton, CanEditSupplyPlan() ? OleTrue : OleFalse);
  if (!DataLoaded || DailyPlan.GetCount() == 0) return;
  // The records are held by pointer, so this reference and the bucket pointer below remain valid
  // when the list grows.
  TOVConstrainedMasterPlanRecord& before = *BucketPlan.AddRecord();
  before = *DailyPlan.GetItem(0);
  before.CumulativeATP = before.ATP;
  double cumulative = before.ATP;
  // Starting the boundary at the start date makes the first day open the first real bucket instead
  // of being added to Before.
  TDateTime boundary = StartDate();
  TOVConstrainedMasterPlanRecord* bucket = &before;
  for (int d = 1; d < DailyPlan.GetCount(); ++d) {
    const TOVConstrainedMasterPlanRecord& day = *DailyPlan.GetItem(d);
    // If weeks are shown from day 100 and the next week begins on 103, days 100 to 102 share a
    // bucket and 103 opens another. The boundary moves one group for each new bucket, so the days
    // must come in date order.
    if (day.StartDate >= double(boundary)) {
      bucket = BucketPlan.AddRecord();
      bucket->StartDate = day.StartDate;
      boundary = GetNextGroupDate(GroupMode, boundary);
    }
    bucket->OriginalForecast += day.OriginalForecast;
    bucket->UnconsumedForecast += day.UnconsumedForecast;
    bucket->CustomerOrderLines += day.CustomerOrderLines;
    bucket->DistributedDemand += day.DistributedDemand;
    bucket->ConsumedDemand += day.ConsumedDemand;
    bucket->DecreasedDemand += day.DecreasedDemand;
    bucket->DemandForSubstitution += day.DemandForSubstitution;
    bucket->ProducedSupply += day.ProducedSupply;
    bucket->PurchasedSupply += day.PurchasedSupply;
    bucket->DistributedSupply += day.DistributedSupply;
    bucket->IncreasedSupply += day.IncreasedSupply;
    bucket->SupplyForSubstitution += day.SupplyForSubstitution;
    // An unconstrained day makes the whole bucket unconstrained: 5 combined with -1 gives -1, not
    // 4.
    bucket->ATP = AddATP(day.ATP, bucket->ATP);
    // The running total is not reset between buckets. Starting at 10, days of 3 and 4 bring it to
    // 13 and 17; after one unconstrained day it stays at -1.
    cumulative = AddATP(day.ATP, cumulative);
    bucket->CumulativeATP = cumulative;
    // Stock and target are levels and not movements, so the last day of the bucket stands for it
    // and nothing is added up.
    bucket->Inventory = day.Inventory;
    bucket->MinLevelQty = day.MinLevelQty;
  }
}

QString TOVConstrainedMasterPlanningForm::FormatValue(double value) {
  if (ShowCurrencyValuesCheckBox->Checked())
    return FloatToStrF(value, ffCurrency, 15, FormatSettings().CurrencyDecimals);
  return ::FloatToString(value, DisplayPrecision, true);
}

// Gives the text and background of one cell. Row and bucket both count from 0 without the grid's
// header row and caption column, and bucket 0 is Before.
void TOVConstrainedMasterPlanningForm::GetCellValue(int row, int bucket, QString& text, TColor& colour) {
  text.clear();
  colour = clWindow;
  // The grid has its columns before the plan has arrived, so a column without a record comes out
  // blank and white.
  if (bucket < 0 || bucket >= BucketPlan.GetCount()) return;
  const TOVConstrainedMasterPlanRecord& r = *BucketPlan.GetItem(bucket);
  const bool aggregated = (SelectionKind != 2 && SelectionKind != 5) || AggregatedDerivedFromCheckBox->Checked();
  // A target level makes sense for one stocked record. A warehouse family counts as aggregated but
  // still has a target of its own while neither aggregation box is ticked.
  const bool target = !aggregated || (SelectionKind == 4 && !AggregatedFamilyCheckBox->Checked() &&
                                      !AggregatedDerivedFromCheckBox->Checked());
  // Available-to-promise is not shown for unconstrained data. Otherwise -1 is the mark for an
  // unconstrained item and must not be formatted as a quantity.
  auto atp = [&](double value) {
    if (FullyUnconstrainedRadioButton->Checked()) return DataModule->NotAvailableText();
    return value == -1 ? Msg(SUnconstrained, "Unconstrained") : FormatValue(value);
  };
  switch (row) {
    case 0: text = FormatValue(r.UnconsumedForecast); break;
    case 1: text = FormatValue(r.CustomerOrderLines); break;
    case 2: text = FormatValue(r.GetOtherDemand()); break;
    case 3: text = FormatValue(r.GetDecreasedDemand()); break;
    case 4: text = FormatValue(r.GetTotalDemand()); break;
    case 5: text = FormatValue(r.GetTotalSupply()); break;
    case 6:
      text = FormatValue(r.Inventory);
      if (target) {
        // Red is set after yellow so that negative stock wins: with a target of 5, a stock of 3 is
        // yellow, while -2 passes both tests and ends red.
        if (r.MinLevelQty > r.Inventory) colour = clYellow;
        if (r.Inventory < 0) colour = clRed;
      }
      break;
    case 7: text = target ? FormatValue(r.MinLevelQty) : DataModule->NotAvailableText(); break;
    case 8: text = atp(r.ATP); break;
    case 9: text = atp(r.CumulativeATP); break;
    default: break;
  }
}

// ---- the grid

void TOVConstrainedMasterPlanningForm::UpdateColumnCount() {
  // Steps through the horizon just as the headers do. Ten days shown by day give 10 periods and 12
  // columns, counting captions and Before.
  int periods = 0;
  const TDateTime stop = EndDate() + 1.0;
  for (TDateTime date = StartDate(); date < stop; date = GetNextGroupDate(GroupMode, date)) ++periods;
  DetailStringGrid->SetColCount(2 + periods);
}

// Gives the last day inside the bucket. If the next one begins on 103 the answer is 102; a final
// bucket that would run past the horizon ends on its last day.
TDateTime TOVConstrainedMasterPlanningForm::GetBucketEndDate(TDateTime date) const {
  const TDateTime next = GetNextGroupDate(GroupMode, date);
  return next <= EndDate() ? next - 1.0 : EndDate();
}

QString TOVConstrainedMasterPlanningForm::BucketHeaderText(TDateTime date) const {
  QString text = SysDateToDateStr(date);
  // Day columns need one date, longer ones show first and last day on two lines; FillGrid makes
  // the header row high enough for this.
  if (GroupMode != ovgrOneDay) text += QStringLiteral("\r\n") + SysDateToDateStr(GetBucketEndDate(date));
  return text;
}

// Writes headers, captions and figures from BucketPlan. The columns come from the date edits and
// not from the plan, so the grid also has its proper shape while no plan is loaded.
void TOVConstrainedMasterPlanningForm::FillGrid() {
  TOVMatrixGrid& grid = *DetailStringGrid;
  UpdateColumnCount();
  grid.SetRowCount(RowCount);
  const QFontMetrics metrics(grid.font());
  for (int row = 1; row < RowCount; ++row) {
    const QString caption = Msg(RowCaptions[row - 1].id, RowCaptions[row - 1].text);
    grid.SetCells(0, row, caption);
    grid.CellAt(0, row)->SetTextAlign(TTextAlign::taLeft);
    // The caption column only grows here, so it keeps the width of the longest caption met so far.
    grid.SetColWidths(0, std::max(grid.ColWidths(0), metrics.horizontalAdvance(caption) + 20));
  }
  grid.SetCells(1, 0, Msg(SBefore, "Before"));
  TDateTime date = StartDate();
  for (int col = 1; col < grid.ColCount(); ++col) {
    // Column 1 is Before and has no date of its own, so the date starts to advance at column 2.
    if (col >= 2) {
      grid.SetCells(col, 0, BucketHeaderText(date));
      date = GetNextGroupDate(GroupMode, date);
    }
    grid.CellAt(col, 0)->SetTextAlign(TTextAlign::taCenter);
  }
  grid.SetRowHeights(0, (GroupMode == ovgrOneDay ? 1 : 2) * metrics.height() + 6);
  for (int col = 1; col < grid.ColCount(); ++col)
    for (int row = 1; row < RowCount; ++row) {
      QString text;
      TColor colour = clWindow;
      // Grid cell (2, 1) is row 0 of bucket 1, the remaining forecast of the first real period.
      GetCellValue(row - 1, col - 1, text, colour);
      grid.SetCells(col, row, text);
      TOVMatrixCell* cell = grid.CellAt(col, row);
      cell->SetTextAlign(TTextAlign::taRight);
      cell->SetBrush({colour, bsSolid});
    }
  AutoSizeGridCols(&grid);
  grid.viewport()->update();
}

// Gives the dates a column covers, with 0 for an end that is open. By day from 100, column 4 is
// two steps on, 102 to 103; the last column is cut at DataEnd.
void TOVConstrainedMasterPlanningForm::ColumnRange(int col, TDateTime& start, TDateTime& end) const {
  start = end = 0;
  if (col == 1) {
    end = DataStart;
  } else if (col >= 2) {
    start = DataStart;
    for (int i = 2; i < col; ++i) start = GetNextGroupDate(GroupMode, start);
    end = std::min(GetNextGroupDate(GroupMode, start), DataEnd);
  }
}

// A date before the horizon belongs to Before, column 1. One after the last column gives -1, which
// matches no column, so no fence line is drawn for it.
int TOVConstrainedMasterPlanningForm::ColumnOfDate(TDateTime date) const {
  if (date < StartDate()) return 1;
  TDateTime start = StartDate();
  for (int col = 2; col < DetailStringGrid->ColCount(); ++col) {
    const TDateTime next = GetNextGroupDate(GroupMode, start);
    if (date < next) return col;
    start = next;
  }
  return -1;
}

// Breaks a cell's total into its sources. Rows count from the grid's header here, so row 3 is what
// GetCellValue calls row 2; rows without a breakdown give an empty hint.
QString TOVConstrainedMasterPlanningForm::CellHint(int col, int row) {
  if (col < 1 || !DataLoaded || col - 1 >= BucketPlan.GetCount()) return {};
  const TOVConstrainedMasterPlanRecord& r = *BucketPlan.GetItem(col - 1);
  auto line = [this](int32_t id, const char* label, double value) { return Msg(id, label) + FormatValue(value); };
  QStringList lines;
  switch (row) {
    case 1: lines << line(SOriginalForecast, "Original Forecast: ", r.OriginalForecast); break;
    case 3:
      lines << line(SFromDistribution, "From Distribution Orders: ", r.DistributedDemand)
            << line(SFromManufacturing, "From Manufacturing Orders: ", r.ConsumedDemand)
            << line(SFromSubstitution, "From Substitution Orders: ", r.DemandForSubstitution);
      break;
    case 4: lines << line(SWarehouseOrdersDemand, "Warehouse Orders: ", r.DecreasedDemand); break;
    case 6:
      lines << line(SProduction, "Production: ", r.ProducedSupply)
            << line(SReceiptsPurchasing, "Receipts (purchasing): ", r.PurchasedSupply)
            << line(SReceiptsDistribution, "Receipts (distribution): ", r.DistributedSupply)
            << line(SSubstitutionOrders, "Substitution Orders: ", r.SupplyForSubstitution)
            << line(SWarehouseOrdersSupply, "Warehouse Orders:", r.IncreasedSupply);
      break;
    default: break;
  }
  return lines.join(QChar(u'\r'));
}

// Draws the two time fences as vertical lines. It runs for each cell and draws that cell's piece
// at its left edge, so the pieces of one column join into a line.
void TOVConstrainedMasterPlanningForm::DrawFenceLines(int col, int row, const TRect& rect) {
  if (SelectionKind != 2 && SelectionKind != 4) return;
  QPainter* painter = DetailStringGrid->Canvas().Painter();
  if (!painter || row < 1) return;
  auto draw = [&](TColor colour) {
    // The painter is shared with the rest of the grid's drawing, so the pen is put back after the
    // line.
    painter->save();
    painter->setPen(QPen(ColorToQColor(colour), 3));
    painter->drawLine(rect.Left + 1, rect.Top, rect.Left + 1, rect.Bottom - 1);
    painter->restore();
  };
  // The fence dates are taken from the texts in the item details. A text that is not a date, such
  // as the not-available one, may throw, and that is turned into no date.
  auto dateOf = [](const QString& text, bool& isDate) {
    isDate = false;
    try {
      const TDateTime date = StrToSysDate(text, false);
      isDate = date != 0;
      return date;
    } catch (const std::exception&) {
      return TDateTime(0);
    }
  };
  bool isDate = false;
  if (row == 1) {
    const TDateTime fence = dateOf(ForecastTimeFenceEdit->Text(), isDate);
    // The forecast fence is drawn in the forecast row alone; one that lies before the last on-hand
    // update goes to the Before column.
    const int fenceCol = Day(fence) < Day(DataModule->LastOnHandUpdate) ? 1 : ColumnOfDate(fence);
    if (col == fenceCol) draw(ForecastTimeFenceColor);
    return;
  }
  TOVTable* table = ItemTable(SelectionKind);
  const int32_t type = table && table->Active() && !table->IsEmpty()
                           ? table->FieldByName(QStringLiteral("constraintType"))->AsInteger()
                           : 0;
  // Type 2 puts the line at the Before column, type 3 at the column holding its date, and the
  // remaining types have no line.
  if (type == 2 && col == 1) draw(LeadTimeColor);
  if (type == 3) {
    const TDateTime fence = dateOf(ConstraintTimeFenceEdit->Text(), isDate);
    if (isDate && col == ColumnOfDate(fence)) draw(LeadTimeColor);
  }
}

void TOVConstrainedMasterPlanningForm::DetailStringGridSelectCell(int col) {
  // The published dates depend on the column alone, so moving up or down within it does not
  // trouble the details.
  if (col == SelectedColumn) return;
  SelectedColumn = col;
  PublishContext();
  NotifyAllDetails();
}

void TOVConstrainedMasterPlanningForm::DetailStringGridDblClick(int col, int row) {
  StartDateTimeEdit->MaskEdit()->setFocus();
  DetailStringGrid->setFocus();
  // Grid row 6 is the total supply, the one figure that can be edited, and columns from 2 on leave
  // out Before, which is no period of the plan.
  if (row == 6 && col >= 2 && CanEditSupplyPlan()) EditSupplyPlan();
}

bool TOVConstrainedMasterPlanningForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && DetailStringGrid && watched == DetailStringGrid->viewport()) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    int col = -1, row = -1;
    DetailStringGrid->MouseToCell(at.x(), at.y(), col, row);
    DetailStringGridDblClick(col, row);
    // The double click is reported as handled, so the grid does not act on it as well.
    return true;
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

QString TOVConstrainedMasterPlanningForm::GridClipboardText() const {
  QString text;
  for (int row = 0; row < DetailStringGrid->RowCount(); ++row) {
    for (int col = 0; col < DetailStringGrid->ColCount(); ++col) {
      QString cell = DetailStringGrid->Cells(col, row);
      // A header of two lines would break up the pasted table, so first and last day are joined
      // into one text, separated by a comma and a space.
      if (row == 0) cell.replace(QChar(u'\r'), QChar(u',')).replace(QChar(u'\n'), QChar(u' '));
      text += cell + QChar(u'\t');
    }
    text += QChar(u'\r');
  }
  return text;
}

void TOVConstrainedMasterPlanningForm::SentToClipboardMenuClick() { Clipboard().SetAsText(GridClipboardText()); }

// ---- the supply plan editor

void TOVConstrainedMasterPlanningForm::EditSupplyPlan() {
  // The editor is modal but can be asked for from the menu, the toolbar and a double click, so
  // both its being open and the right to edit are tested here once for all of them.
  if (EditorForm || !CanEditSupplyPlan()) return;
  TOVSupplyPlanEditorParam param;
  param.StartDate = StartDate();
  param.EndDate = EndDate();
  param.GroupMode = GroupMode;
  // Counts from the first real period, so grid column 2 is 0; a selection in the captions or in
  // Before also starts the editor at the first period.
  param.BucketIndex = std::max(0, DetailStringGrid->Col() - 2);
  if (TOVTable* table = ItemTable(SelectionKind); table && table->Active() && !table->IsEmpty())
    param.QuantityIncrement = table->FieldByName(QStringLiteral("orderQuantityIncrement"))->AsFloat();
  // Lets the editor send a change while it is still open; the change runs through the same method
  // as the final OK.
  param.OnApply = [this](TOVSupplyPlanEditorParam& change) { ApplySupplyPlanChange(change); };
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  auto* editor = TOVForm::Create<TOVSupplyPlanEditorForm>(
      TOVContainedFormArgs{Msg(SSupplyPlanEditor, "Supply Plan Editor"), container, {}, 0, {}});
  editor->PlanData = &BucketPlan;
  // The editor works on this local object, which stays alive because ShowModal does not return
  // before the dialog ends.
  editor->Param = &param;
  EditorForm = editor;
  // Forgets the editor however this method is left, also by an exception; a pointer left behind
  // would keep the editor from being opened again.
  struct TForget {
    TOVConstrainedMasterPlanningForm* form;
    ~TForget() { form->EditorForm = nullptr; }
  } forget{this};
  // The pointer turns null if the form is destroyed while it is shown, so Close is called only on
  // a form that still exists.
  const QPointer<TOVSupplyPlanEditorForm> shown(editor);
  const bool ok = editor->ShowModal() == mrOk;
  if (shown) shown->ContainedInterface()->Close();
  if (ok) ApplySupplyPlanChange(param);
}

void TOVConstrainedMasterPlanningForm::ApplySupplyPlanChange(TOVSupplyPlanEditorParam& param) {
  // Written as a negation so that a quantity that is not a number is turned away along with zero
  // and negative ones.
  if (!(param.Quantity > 0)) return;
  TOVConstrainedMasterPlanningDataModule& m = *DataModule;
  // Remains of an earlier edit are discarded before the new one starts, so they cannot be
  // committed with it.
  if (ComPtr<IOVTransaction> transaction = m.SupplyEditionTransaction->GetTransaction())
    if (transaction->Get_ParentTransaction()) transaction->Rollback(true);
  m.SupplyEditionService->ClearArguments();
  ComPtr<IOVIntlService> intl = GetIntlService();
  auto wholeDays = [&intl](TDateTime start, TDateTime end) {
    return TDateTime(intl ? intl->RoundUpToWholeDays(start, end)
                          : double(start) + std::max(1.0, std::ceil(double(end - start))));
  };
  m.SupplyEditionService->GetArgument(0)->Set_Value(OleVariant(SelectedID));
  m.SupplyEditionService->GetArgument(1)->Set_Value(OleVariant(param.Quantity));
  // A decrease or an increase may be given alone. Where one of its dates is invalid, that pair of
  // arguments keeps the state left by ClearArguments.
  if (param.DecreaseStart != COVAPIInvalidDateTime && param.DecreaseEnd != COVAPIInvalidDateTime) {
    m.SupplyEditionService->GetArgument(2)->Set_Value(OleVariant::FromDate(param.DecreaseStart));
    m.SupplyEditionService->GetArgument(3)->Set_Value(OleVariant::FromDate(wholeDays(param.DecreaseStart, param.DecreaseEnd)));
  }
  if (param.IncreaseStart != COVAPIInvalidDateTime && param.IncreaseEnd != COVAPIInvalidDateTime) {
    m.SupplyEditionService->GetArgument(4)->Set_Value(OleVariant::FromDate(param.IncreaseStart));
    m.SupplyEditionService->GetArgument(5)->Set_Value(OleVariant::FromDate(wholeDays(param.IncreaseStart, param.IncreaseEnd)));
  }
  StartBusy();
  // Counted like the runs of the plan: SupplyPlanChangeDone ends the busy state, and the handler
  // below does so only if that has not happened.
  ++PendingEdits;
  try {
    StartDBService(m.SupplyEditionService->GetService().get(), 1,
                   [this](IOVDBService*, int32_t, int32_t result, bool) { SupplyPlanChangeDone(result); });
  } catch (...) {
    if (PendingEdits > 0) {
      --PendingEdits;
      EndBusy();
    }
    throw;
  }
}

void TOVConstrainedMasterPlanningForm::SupplyPlanChangeDone(int32_t resultCode) {
  // Ends the busy state when the method is left, whichever way that happens, so the early return
  // and an exception need no code of their own.
  struct TEnd {
    TOVConstrainedMasterPlanningForm* form;
    ~TEnd() {
      if (form->PendingEdits > 0) {
        --form->PendingEdits;
        form->EndBusy();
      }
    }
  } end{this};
  TOVConstrainedMasterPlanningDataModule& m = *DataModule;
  ComPtr<IOVDBService> service = m.SupplyEditionService->GetService();
  ComPtr<IOVTransaction> transaction = service ? service->Get_Transaction() : nullptr;
  const int32_t errors = transaction ? transaction->Get_ErrorCount() : 0;
  // A blocking service answers 0 as soon as it has run: its errors are in its transaction.
  const bool failed = resultCode != 0 || (errors > 0 && !transaction->Get_OnlyWarnings());
  // Starts from the service's own verdict; warnings leave it true until the user decides against
  // the change.
  bool keep = !failed;
  if (errors > 0 && failed) {
    LocMessageDlg(Msg(SSupplyPlanErrors, "Errors were detected while modifying the supply plan.  Changes have been "
                                         "discarded.  Click OK for a list of errors."),
                  mtError, {mbOK}, 0);
  } else if (errors > 0) {
    // Only warnings were raised, so the change can stand. They are listed in a dialog, and its
    // answer 3 discards the change after all.
    ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
    const bool actualPlan = document && document->Get_IsActualPlan();
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    auto* dialog = TOVForm::Create<TOVSupplyPlanErrorDialog>(
        TOVContainedFormArgs{Msg(SWarning, "Warning"), container, {}, 0, {}}, actualPlan);
    const QPointer<TOVSupplyPlanErrorDialog> shown(dialog);
    if (dialog->ShowModal() == 3) keep = false;
    if (shown) shown->ContainedInterface()->Close();
  }
  if (!transaction) return;
  if (keep) {
    m.SupplyEditionTransaction->Commit(true);
    // The plan on the screen was calculated before the edit, so it is run again once the change
    // has been committed. After a rollback it still holds and is left alone.
    RunMasterPlanMetrics();
  } else {
    m.SupplyEditionTransaction->Rollback(true);
  }
}
