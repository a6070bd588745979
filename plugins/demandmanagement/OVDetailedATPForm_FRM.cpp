// The detailed ATP page.
//
// - `TOVDetailedATPForm` (`OVDetailedATPForm_FRM`): item and project criteria, the core plug-in's horizon options
//   (service verb and page embedded in `HorizonOptionsPanel`), the server service "Detailed ATP" started with
//   `StartDBService` on `DetailedATPServiceTransaction` (cannot commit; rolled back when the page closes). One run
//   at a time; a failed or cancelled run leaves the empty matrix. Copy puts the matrix on the clipboard as tab
//   text.

#include "plugins/demandmanagement/OVDetailedATPForm_FRM.h"

#include <cmath>

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

namespace {

// The 800 pixel width is what the docked bounds in CreateGrids are laid out for: ATPTotalGrid
// starts at 620 and is 180 wide. Left and Top keep the values the instance already has.
const TFormResourceRegistration detailedATPResource(TOVDetailedATPForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVDetailedATPForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 800, 520);
  form.SetCaption(QStringLiteral("Detailed ATP"));
});
const TOVDataAppletClassRegistration<TOVDetailedATPForm> detailedATPOperations;

constexpr int32_t DisplayPrecisionPreference = 3;

// Ends the busy state on every way out.
struct TBusyEnd {
  TOVDetailedATPForm* form;
  ~TBusyEnd() { form->EndBusy(); }
};

}  // namespace

// The three steps build on each other. CreateGrids and CreateData only make components. What needs
// the browser, and the Collection that fills the grids, waits for AfterConstruction, so handlers
// hooked here must cope with a null Collection.
TOVDetailedATPForm::TOVDetailedATPForm(const TOVContainedFormArgs& args) : TOVPromisingCriteriaForm(args) {
  CreateCriteria();
  CreateGrids();
  CreateData();
}

void TOVDetailedATPForm::CreateCriteria() {
  const TCriteriaFrame frame = MakeCriteriaFrame(QStringLiteral("Detailed ATP Criteria"), "CriteriaShrinkPanel",
                                                 "ToolbarPanel", "CriteriaScrollBox");
  CriteriaShrinkPanel = frame.Panel;
  ToolbarPanel = frame.Buttons;
  ApplyButton = frame.Apply;
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  ClearButton = frame.Clear;
  ClearButton->OnClick = [this](TObject*) { ClearButtonClick(); };
  CriteriaScrollBox = frame.Box;
  QWidget* area = CriteriaScrollBox;

  ItemGroupBox = MakeControl<TGroupBox>(this, area, QStringLiteral("ItemGroupBox"), 4, 2, 190, 120);
  ItemGroupBox->SetCaption(QStringLiteral("Item"));
  ItemCodeLabel = MakeControl<TLabel>(this, ItemGroupBox, QStringLiteral("ItemCodeLabel"), 10, 24, 40, 13);
  ItemCodeLabel->SetCaption(QStringLiteral("Code:"));
  ItemCodeEdit = MakeControl<TOVButtonEdit>(this, ItemGroupBox, QStringLiteral("ItemCodeEdit"), 10, 42, 170, 21);

  ProjectGroupBox = MakeControl<TGroupBox>(this, area, QStringLiteral("ProjectGroupBox"), 200, 2, 190, 120);
  ProjectGroupBox->SetCaption(QStringLiteral("Project"));
  WithoutProjectRadioButton =
      MakeControl<TRadioButton>(this, ProjectGroupBox, QStringLiteral("WithoutProjectRadioButton"), 10, 22, 160, 17);
  WithoutProjectRadioButton->SetCaption(QStringLiteral("None"));
  WithoutProjectRadioButton->SetChecked(true);
  SpecificProjectRadioButton =
      MakeControl<TRadioButton>(this, ProjectGroupBox, QStringLiteral("SpecificProjectRadioButton"), 10, 44, 160, 17);
  SpecificProjectRadioButton->SetCaption(QStringLiteral("Specific Project:"));
  // Hooked only after the None button was checked above. SetControlState uses SpecificProjectEdit,
  // which is made next, so a click event during the initial check would reach a control that does
  // not exist yet.
  for (TRadioButton* button : {WithoutProjectRadioButton, SpecificProjectRadioButton})
    button->OnClick = [this](TObject*) { SetControlState(); };
  SpecificProjectEdit =
      MakeControl<TOVButtonEdit>(this, ProjectGroupBox, QStringLiteral("SpecificProjectEdit"), 26, 66, 154, 21);
  ConnectCriteria();

  HorizonOptionsPanel = MakeControl<TPanel>(this, area, QStringLiteral("HorizonOptionsPanel"), 396, 2, 330, 124);
  HorizonOptionsPanel->SetBevelOuter(bvNone);
}

// Builds one matrix out of three grids that share row numbers: days on the left, warehouses in the
// middle, totals on the right. Row height and fixed rows come from one lambda, because the grids
// only line up while these stay equal.
void TOVDetailedATPForm::CreateGrids() {
  MatrixPanel = MakeControl<TPanel>(this, this, QStringLiteral("MatrixPanel"));
  MatrixPanel->SetAlign(alClient);
  MatrixPanel->SetBevelOuter(bvNone);
  auto grid = [this](const char* name, int cols) {
    auto* made = MakeControl<TOVMatrixGrid>(this, MatrixPanel, QString::fromLatin1(name));
    made->SetDefaultRowHeight(20);
    made->SetDefaultColWidth(84);
    made->SetDefaultDrawing(false);
    made->SetColCount(cols);
    made->SetRowCount(3);
    made->SetFixedCols(0);
    // Row 0 holds the warehouse or total caption that spans two columns and row 1 the column
    // titles, so data starts at row 2. The RowCount of 3 is these two plus one empty data row.
    made->SetFixedRows(2);
    made->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goRowSelect});
    made->HighlightSelected = true;
    made->SetReadOnly(true);
    made->UseReadOnlyColor = false;
    made->OnClick = [this](TObject* sender) { GridClick(sender); };
    made->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
    return made;
  };
  DateGrid = grid("DateGrid", 1);
  DateGrid->SetBounds(0, 0, 90, 300);
  DateGrid->SetAlign(alLeft);
  DateGrid->SetColWidths(0, 90);
  DateGrid->SetScrollBars(gsbNone);
  DateGridSplitter = MakeControl<TSplitter>(this, MatrixPanel, QStringLiteral("DateGridSplitter"));
  // The splitter's left edge equals the width of DateGrid, which places it directly right of that
  // grid among the left-aligned controls. On the other side 617 is 620 less the splitter's own 3
  // pixels.
  DateGridSplitter->SetBounds(90, 0, 3, 300);
  DateGridSplitter->SetAlign(alLeft);
  ATPTotalGrid = grid("ATPTotalGrid", 2);
  ATPTotalGrid->SetBounds(620, 0, 180, 300);
  ATPTotalGrid->SetAlign(alRight);
  // The totals grid carries the only vertical scroll bar and ATPGrid the only horizontal one.
  // ATPGridTopLeftChanged therefore takes the top row from the totals grid and copies it to the
  // others.
  ATPTotalGrid->SetScrollBars(gsbVertical);
  ATPTotalGridSplitter = MakeControl<TSplitter>(this, MatrixPanel, QStringLiteral("ATPTotalGridSplitter"));
  ATPTotalGridSplitter->SetBounds(617, 0, 3, 300);
  ATPTotalGridSplitter->SetAlign(alRight);
  ATPGrid = grid("ATPGrid", 2);
  ATPGrid->SetAlign(alClient);
  ATPGrid->SetScrollBars(gsbHorizontal);
  for (TOVMatrixGrid* scrolling : {ATPGrid, ATPTotalGrid}) {
    scrolling->OnTopLeftChanged = [this](TObject* sender) { ATPGridTopLeftChanged(sender); };
    scrolling->OnDrawCell = [this, scrolling](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
      DrawATPCell(scrolling, col, row, rect, state);
    };
  }
  DateGrid->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
    DrawATPCell(DateGrid, col, row, rect, state);
  };
  DetailedATPPopupMenu = new TPopupMenu(this);
  DetailedATPPopupMenu->SetName(QStringLiteral("DetailedATPPopupMenu"));
  CopyDatatoClipboardMenu = new TMenuItem(this);
  CopyDatatoClipboardMenu->SetName(QStringLiteral("CopyDatatoClipboardMenu"));
  CopyDatatoClipboardMenu->SetCaption(QStringLiteral("Copy Data to Clipboard"));
  CopyDatatoClipboardMenu->OnClick = [this](TObject*) { CopyDataToClipBoard(); };
  DetailedATPPopupMenu->Items()->Add(CopyDatatoClipboardMenu);
  // Decided each time the menu opens, since Collection does not exist yet while the grids are
  // built and its count changes with each run.
  DetailedATPPopupMenu->OnPopup = [this](TObject*) {
    CopyDatatoClipboardMenu->SetEnabled(Collection && Collection->Count() > 0);
  };
  ATPGrid->SetPopupMenu(DetailedATPPopupMenu);
}

// Sets up the service and a chain of three tables: the answer record, its warehouse items, and the
// dated quantities of each warehouse item. They share the service's transaction because it cannot
// commit, so the service's rows have to be read inside it.
void TOVDetailedATPForm::CreateData() {
  DetailedATPServiceTransaction = new TOVTransaction(this);
  DetailedATPServiceTransaction->SetName(QStringLiteral("DetailedATPServiceTransaction"));
  DetailedATPServiceTransaction->SetRestartOnErrors(false);
  DetailedATPServiceTransaction->SetCanCommit(false);
  DetailedATPService = new TOVDBService(this);
  DetailedATPService->SetName(QStringLiteral("DetailedATPService"));
  DetailedATPService->SetServiceName(QStringLiteral("Detailed ATP"));
  DetailedATPService->SetTransaction_(DetailedATPServiceTransaction);

  auto table = [this](const char* name, const char* cls, const char* index, bool inService) {
    auto* made = new TOVTable(this);
    made->SetName(QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(cls));
    if (*index) made->SetIndexName(QString::fromLatin1(index));
    if (inService) made->SetTransaction_(DetailedATPServiceTransaction);
    return made;
  };
  auto source = [this](const char* name, TOVTable* of) {
    auto* made = new TDataSource(this);
    made->SetName(QString::fromLatin1(name));
    made->SetDataSet(of);
    return made;
  };
  DetailedATPTable = table("DetailedATPTable", "BOPAEDetailedATP", "primaryPV", true);
  SRCDetailedATP = source("SRCDetailedATP", DetailedATPTable);
  WarehouseItemATPTable = table("WarehouseItemATPTable", "BOPAEWarehouseItemATP", "PAEWarehouseItemATPPV", true);
  WarehouseItemATPTable->SetReadOnly(true);
  // Master and detail linking does the selection: moving WarehouseItemATPTable to another record
  // changes which rows ATPDataTable shows. FetchDetailedATPData relies on this and sets no filter
  // of its own.
  WarehouseItemATPTable->SetMasterSource(SRCDetailedATP);
  SRCWarehouseItemATP = source("SRCWarehouseItemATP", WarehouseItemATPTable);
  ATPDataTable = table("ATPDataTable", "BOPAEATPData", "PAEATPDataPV", true);
  ATPDataTable->SetRecordCacheSize(200);
  ATPDataTable->SetMasterSource(SRCWarehouseItemATP);
  // Within a warehouse item the rows come in date order, and FetchDetailedATPData hands them on in
  // the order read.
  ATPDataTable->SortFields().Add()->SetFieldName(QStringLiteral("startDate"));
  // The widths 90 and 180 repeat those given to the two grids in CreateGrids, so a change there
  // belongs here too.
  OrderPromisingIniOut->Items().Add(QStringLiteral("DateGrid;Width;90;;;0;0"));
  OrderPromisingIniOut->Items().Add(QStringLiteral("ATPTotalGrid;Width;180;;;0;0"));
}

// Completes the page once the base class is ready. The horizon service verb runs before the
// interfaces are queried and the registry options loaded, and the options page is opened last, on
// options already filled. Without a browser both HorizonOptions and HorizonOptionsPage stay null,
// and ServiceCall falls back to a horizon of one day.
void TOVDetailedATPForm::AfterConstruction() {
  TOVPromisingCriteriaForm::AfterConstruction();
  m_applyEnabled = false;
  if (IsKTV()) {
    ProjectGroupBox->SetVisible(false);
    ProjectGroupBox->setEnabled(false);
    // With the project box hidden, the horizon panel moves into its place, from 396 to 200.
    HorizonOptionsPanel->SetLeft(ProjectGroupBox->Left());
    ItemCodeEdit->SetAltBtnVisible(true);
  } else {
    ItemCodeEdit->SetAltBtnVisible(false);
  }
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser && self) {
    browser->ExecuteVerb(HorizonServiceVerb, self.get());
    HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
    if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(FormControler()->GetUnknown())) options->LoadFromRegistry();
    const OleVariant page = browser->ExecuteVerb(HorizonOptionsPageVerb, self.get());
    ComPtr<IUnknown> unknown = page.ToUnknown();
    HorizonOptionsPage = unknown ? unknown.Query<IOVOptionsInnerForm>() : nullptr;
  }
  Collection = std::make_unique<TOVATPCollection>(browser.get(), DateGrid, ATPGrid, ATPTotalGrid);
  // LoadOptions skips a Collection that does not exist yet, so the precision it may have read
  // earlier is passed on here, before the first FillGrids.
  Collection->Decimals = Decimals;
  Collection->FillGrids();
  LoadSpeedButtonGlyph(ApplyButton, QStringLiteral("COVBMP_CMN_RUN_SERVICE"));
  LoadSpeedButtonGlyph(ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  SetReadOnlyApplet(true);
  SetControlState();
}

TOVDetailedATPForm::~TOVDetailedATPForm() {
  // Collection was given plain pointers to the three grids, so it is dropped while they still
  // exist. The grids belong to the form and go later, in the base destructors.
  Collection.reset();
  DropAnswers();
}

// Discards what the service left in its transaction. BeforeClose and the destructor both run this,
// so each step has to bear a second pass: the rollback asks for a parent transaction first, and
// the parent is cleared afterwards.
void TOVDetailedATPForm::DropAnswers() {
  // Details close before their masters, so closing a master does not make an open detail table
  // follow it.
  for (TOVTable* table : {ATPDataTable, WarehouseItemATPTable, DetailedATPTable}) table->Close();
  if (ComPtr<IOVTransaction> transaction = DetailedATPServiceTransaction->GetTransaction()) {
    if (transaction->Get_ParentTransaction()) transaction->Rollback(false);
    DetailedATPServiceTransaction->SetParentTransaction(nullptr);
  }
}

void TOVDetailedATPForm::BeforeClose() {
  TOVPromisingCriteriaForm::BeforeClose();
  // The answers go with the page, not with its last reference.
  DropAnswers();
}

void TOVDetailedATPForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPromisingCriteriaForm::RequiredClasses(list);
  // The second value of each pair is passed on as the optional flag: item, warehouse and site are
  // mandatory, while alternative items and the two project classes may be absent.
  for (const auto& [name, optional] : {std::pair{"BOAlternativeItem", true}, {"BOItem", false}, {"BOWarehouse", false},
                                       {"BOSite", false}, {"BOProjectWarehouseSKUItem", true}, {"BOProject", true}})
    list.Add(OleVariant(QString::fromLatin1(name)), true, optional);
}

void TOVDetailedATPForm::RequiredGUIDs(QStringList& list) {
  TOVPromisingCriteriaForm::RequiredGUIDs(list);
  list << HorizonServiceVerb;
}

void TOVDetailedATPForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVPromisingCriteriaForm::RequiredServices(list);
  list.Add(QStringLiteral("Detailed ATP"), false);
}

// Names the panel that hosts the horizon page when AfterConstruction runs HorizonOptionsPageVerb
// with this form as container. Other GUIDs are left to the base class.
TWinControl* TOVDetailedATPForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid == HorizonOptionsPageVerb) return HorizonOptionsPanel;
  return TOVPromisingCriteriaForm::GetContainedFormWinControlByGUID(guid);
}

// ---- criteria

void TOVDetailedATPForm::SetControlState() {
  // The item lookup table is opened on first need, and only once it has a transaction; until then
  // a later call tries again.
  if (!Lkp_ItemTable_->Active() && Lkp_ItemTable_->Transaction()) Lkp_ItemTable_->Open();
  const bool item = ItemID != COVAPIInvalidRecordID;
  ItemCodeEdit->SetAltBtnVisible(item && IsKTV());
  SpecificProjectEdit->SetEnabled(SpecificProjectRadioButton->Checked());
  // An item is always needed. A project counts only outside KTV and with Specific Project checked:
  // an item with that button checked but no project chosen gives false, and the same item with
  // None checked gives true. ServiceCall tests this flag too, so it has to be refreshed whenever a
  // criterion changes.
  m_applyEnabled = item && (IsKTV() || !SpecificProjectRadioButton->Checked() || ProjectID != COVAPIInvalidRecordID);
  ApplyButton->setEnabled(m_applyEnabled);
  ClearButton->setEnabled(Collection && Collection->Count() > 0);
}

void TOVDetailedATPForm::Clear() {
  Collection->DeleteAll();
  // DeleteAll empties only the collection; the grids show the empty matrix after FillGrids.
  Collection->FillGrids();
}

void TOVDetailedATPForm::ClearButtonClick() {
  Clear();
  SetControlState();
}

// ---- the query

void TOVDetailedATPForm::ApplyButtonClick() {
  ForceOnExit();
  Refresh();
}

void TOVDetailedATPForm::TransactionRefreshed() {
  TOVPromisingCriteriaForm::TransactionRefreshed();
  // A refresh while another page is in front starts no run, which spares the server a query nobody
  // is looking at.
  if (ShownOnActivePage()) ServiceCall();
}

void TOVDetailedATPForm::ServiceCall() {
  // Needed because a refresh can arrive without the Apply button, at a time when the criteria are
  // incomplete.
  if (!m_applyEnabled) return;
  Collection->DeleteAll();
  if (ItemID == COVAPIInvalidRecordID) return;
  if (HorizonOptionsPage) {
    bool saved = true;
    // Runs before the dates are read below, so that entries still standing in the options page
    // count for this run.
    HorizonOptionsPage->SaveOptions(saved);
  }
  const int32_t project = !IsKTV() && SpecificProjectRadioButton->Checked() ? ProjectID : COVAPIInvalidRecordID;
  const TDateTime start = HorizonOptions ? HorizonOptions->Get_StartDate() : WholeDay(Now());
  const TDateTime horizonEnd = HorizonOptions ? HorizonOptions->Get_EndDate() : TDateTime(double(start) + 1);
  ComPtr<IOVIntlService> intl = GetIntlService();
  // The end is moved so that the horizon spans whole days, at least one. The fallback does it by
  // hand: a start of 10.25 and an end of 12.5 differ by 2.25, which is rounded up to 3 and gives
  // 13.25. An end at or before the start gives start plus 1.
  const TDateTime end = intl ? TDateTime(intl->RoundUpToWholeDays(start, horizonEnd))
                             : TDateTime(double(start) + std::max(1.0, std::ceil(double(horizonEnd) - double(start))));
  LoadDetailedATP(ItemID, start, end, project);
}

// Starts the service and returns; the result arrives in ServiceCallback. While a run is going on
// the call leaves at once, before it touches StartDay, EndDate or the arguments that belong to
// that run.
void TOVDetailedATPForm::LoadDetailedATP(int32_t itemID, TDateTime startDate, TDateTime endDate, int32_t projectID) {
  ComPtr<IOVDBService> service = DetailedATPService->GetService();
  if (IsDBServiceRunning(service.get())) return;
  Collection->DeleteAll();
  // Kept for FetchDetailedATPData, which builds the day rows from it. The service itself receives
  // startDate with its time of day.
  StartDay = WholeDay(startDate);
  EndDate = endDate;
  DetailedATPService->ClearArguments();
  DetailedATPService->GetArgument(0)->Set_Value(OleVariant(itemID));
  DetailedATPService->GetArgument(1)->Set_Value(OleVariant::FromDate(startDate));
  DetailedATPService->GetArgument(2)->Set_Value(OleVariant::FromDate(endDate));
  // Without a project the argument stays unset after ClearArguments, rather than carrying the
  // invalid record ID to the server.
  if (projectID != COVAPIInvalidRecordID) DetailedATPService->GetArgument(3)->Set_Value(OleVariant(projectID));
  for (TOVTable* table : {ATPDataTable, WarehouseItemATPTable, DetailedATPTable}) table->Close();
  StartBusy();
  // Counts the busy state that this run owes. Whoever ends it lowers the count first, so that the
  // callback and the handler below cannot both call EndBusy for one StartBusy.
  ++m_busy;
  try {
    StartDBService(service.get(), 0,
                   [this](IOVDBService*, int32_t, int32_t status, bool) { ServiceCallback(status); });
  } catch (...) {
    // The callback has ended the busy state when it ran.
    if (m_busy > 0) {
      --m_busy;
      EndBusy();
    }
    throw;
  }
}

// Status 0 is the only one that leads to a fetch. On any other, the collection emptied in
// LoadDetailedATP is shown as it is. AfterServiceFinished runs on both paths, also when the fetch
// throws, because the busy state would otherwise stay on.
void TOVDetailedATPForm::ServiceCallback(int32_t status) {
  try {
    if (status == 0) FetchDetailedATPData();
  } catch (...) {
    AfterServiceFinished();
    throw;
  }
  AfterServiceFinished();
}

void TOVDetailedATPForm::AfterServiceFinished() {
  struct TEnd {
    TOVDetailedATPForm* form;
    // A guard object, so that the busy state ends even if filling the grids throws.
    ~TEnd() {
      if (form->m_busy > 0) {
        --form->m_busy;
        form->EndBusy();
      }
    }
  } end{this};
  Collection->FillGrids();
  // The selection starts on the first day, not on a title row.
  for (TOVMatrixGrid* grid : {DateGrid, ATPGrid, ATPTotalGrid})
    if (grid->RowCount() > 2) grid->SetRow(2);
  ATPTotalGrid->SetLeftCol(0);
  // Both total columns share the visible width: 180 pixels give 90 each. With an odd width such as
  // 181 the division still gives 90 and one pixel stays free.
  const int half = ATPTotalGrid->viewport()->width() / 2;
  ATPTotalGrid->SetColWidths(0, half);
  ATPTotalGrid->SetColWidths(1, half);
  SetControlState();
}

// Reads the answer into plain structures first and fills the collection from them at the end. Each
// early return leaves the collection empty, and AfterServiceFinished then shows an empty matrix.
void TOVDetailedATPForm::FetchDetailedATPData() {
  ComPtr<IOVFieldValue> returned = DetailedATPService->GetReturnValue();
  const OleVariant value = returned ? returned->Get_Value() : OleVariant();
  bool isNumber = false;
  // The service returns the record ID of its answer. A null or empty value never reaches toInt, so
  // isNumber stays false and the next test covers it along with text that is no number.
  const int32_t answer = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToString().toInt(&isNumber);
  if (!isNumber || answer == COVAPIInvalidRecordID) return;
  int32_t progress = 0;
  CaptureProgressBar(progress, true);
  struct TRelease {
    TOVDetailedATPForm* form;
    int32_t progress;
    ~TRelease() {
      if (progress) form->ReleaseProgressBar(progress);
      for (TOVTable* table : {form->ATPDataTable, form->WarehouseItemATPTable, form->DetailedATPTable}) table->Close();
    }
  } release{this, progress};
  // Opened only after the release guard exists, so that the tables are closed again on each way
  // out. The guard copies the progress number, which is why the capture has to come before it.
  DetailedATPTable->Open();
  if (!DetailedATPTable->FindRecordID(answer)) return;
  // Fields outlive Close, and the tables are reused from run to run, so they are added only the
  // first time. This happens before Open, while the tables are still closed.
  if (!WarehouseItemATPTable->FindField(QStringLiteral("warehouseItemP.warehouseP.uniqueCode")))
    WarehouseItemATPTable->AddFieldByName(QStringLiteral("warehouseItemP.warehouseP.uniqueCode"));
  if (!ATPDataTable->FindField(QStringLiteral("startDate")))
    for (const char* field : {"startDate", "quantity"}) ATPDataTable->AddFieldByName(QString::fromLatin1(field));
  WarehouseItemATPTable->Open();
  ATPDataTable->Open();
  std::vector<TOVATPAnswerWarehouse> warehouses;
  for (WarehouseItemATPTable->First(); !WarehouseItemATPTable->Eof(); WarehouseItemATPTable->Next()) {
    // The reference is good for this pass only, since the next emplace_back may move the vector's
    // elements.
    TOVATPAnswerWarehouse& warehouse = warehouses.emplace_back();
    warehouse.Code = WarehouseItemATPTable->FieldByName(QStringLiteral("warehouseItemP.warehouseP.uniqueCode"))->AsString();
    TField* start = ATPDataTable->FieldByName(QStringLiteral("startDate"));
    TField* quantity = ATPDataTable->FieldByName(QStringLiteral("quantity"));
    // Walks only the rows of the current warehouse item, through the master link. A warehouse
    // without rows stays in the list with an empty Rows.
    for (ATPDataTable->First(); !ATPDataTable->Eof(); ATPDataTable->Next()) {
      TOVATPAnswerRow row;
      if (!start->IsNull()) row.StartDate = start->AsDateTime();
      row.Quantity = quantity->AsFloat();
      warehouse.Rows.push_back(row);
    }
  }
  FillATPCollection(*Collection, warehouses, StartDay, EndDate, [this, progress](int percent) {
    if (progress) SetProgress(progress, percent, QString());
  });
}

// ---- options

void TOVDetailedATPForm::LoadOptions() {
  // The default that stands when there is no browser or no preference, or when its text is no
  // whole number.
  Decimals = 2;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(browser.get())) {
      QString value;
      bool ok = false;
      if (Succeeded(preferences->GetPreference(OleVariant(DisplayPrecisionPreference), value))) {
        const int decimals = value.trimmed().toInt(&ok);
        if (ok) Decimals = decimals;
      }
    }
  // The collection may not exist yet; AfterConstruction then hands Decimals over.
  if (Collection) Collection->Decimals = Decimals;
  if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(FormControler()->GetUnknown())) options->LoadFromRegistry();
  const OleVariant shrunk = ReadPersistentPropertyWithDefault(ATPShrinkPanelProperty, OleVariant(false));
  CriteriaShrinkPanel->SetShrinked(shrunk.ToBool());
}

void TOVDetailedATPForm::SaveOptions() {
  // Decimals is not written back, as it comes from the user preferences and not from this page.
  if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(FormControler()->GetUnknown())) options->SaveToRegistry();
  WritePersistentProperty(ATPShrinkPanelProperty, OleVariant(CriteriaShrinkPanel->Shrinked()));
}

void TOVDetailedATPForm::LoadClassContext() {
  TOVPromisingCriteriaForm::LoadClassContext();
  LoadOptions();
}

void TOVDetailedATPForm::SaveClassContext() {
  TOVPromisingCriteriaForm::SaveClassContext();
  SaveOptions();
}

void TOVDetailedATPForm::UserPreferencesChange() {
  TOVPromisingCriteriaForm::UserPreferencesChange();
  if (!Collection) return;
  LoadOptions();
  // Redraws the answer already held with the new precision; the service does not run again.
  Collection->FillGrids();
}

// ---- grids

void TOVDetailedATPForm::GridClick(TObject* sender) {
  if (sender == ATPTotalGrid) {
    for (TOVMatrixGrid* other : {DateGrid, ATPGrid})
      if (ATPTotalGrid->Row() < other->RowCount()) other->SetRow(ATPTotalGrid->Row());
  } else if (auto* grid = dynamic_cast<TOVMatrixGrid*>(sender); grid && grid->Row() < ATPTotalGrid->RowCount()) {
    ATPTotalGrid->SetRow(grid->Row());
  }
}

void TOVDetailedATPForm::ATPGridTopLeftChanged(TObject*) {
  // The totals grid leads here whichever grid raised the event, so ATPGrid is set back to its top
  // row when it scrolls up or down on its own.
  DateGrid->SetTopRow(ATPTotalGrid->TopRow());
  ATPGrid->SetTopRow(ATPTotalGrid->TopRow());
}

// Paints one cell by hand, as default drawing is off. Row 0 shows one caption across a pair of
// columns, and the data rows get a background, the lines between warehouses and right-aligned
// text.
void TOVDetailedATPForm::DrawATPCell(TOVMatrixGrid* grid, int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = grid->Canvas();
  QPainter* painter = canvas.Painter();
  if (!painter || row == 1) return;
  canvas.Font = font();
  if (row == 0) {
    if (grid == DateGrid) return;
    TRect merged = rect;
    QString text = grid->Cells(col, 0);
    if (grid == ATPTotalGrid) {
      merged = {grid->CellRect(0, 0).Left, rect.Top, grid->CellRect(1, 0).Right, rect.Bottom};
      if (merged.Right <= merged.Left) merged = rect;
      text = grid->Cells(0, 0);
    } else if (col % 2 == 0) {
      const TRect next = grid->CellRect(col + 1, 0);
      if (next.Right > next.Left) merged.Right = next.Right;
    } else {
      const TRect previous = grid->CellRect(col - 1, 0);
      if (previous.Right > previous.Left) merged.Left = previous.Left;
    }
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(merged);
    painter->save();
    painter->setFont(canvas.Font);
    painter->setPen(ColorToQColor(clWindowText));
    painter->setClipRect(QRect(merged.Left, merged.Top, merged.Right - merged.Left, merged.Bottom - merged.Top));
    painter->drawText(QRect(merged.Left, merged.Top, merged.Right - merged.Left, merged.Bottom - merged.Top),
                      Qt::AlignCenter, text);
    painter->restore();
    return;
  }
  const bool selected = state.Contains(gdSelected);
  TOVMatrixCell* cell = grid->CellAt(col, row);
  canvas.Brush.Color = selected ? clHighlight : (cell ? cell->BGColor() : clWindow);
  canvas.FillRect(rect);
  if (grid == ATPGrid) {
    painter->save();
    painter->setPen(QPen(ColorToQColor(clWindowText), 2));
    // Marks the border between two warehouses from both sides: column 1 draws at its right edge
    // and column 2 at its left. The outer edges of the grid get no line.
    if (col % 2 == 1 && col < grid->ColCount() - 1) painter->drawLine(rect.Right - 1, rect.Top, rect.Right - 1, rect.Bottom);
    if (col % 2 == 0 && col > 0) painter->drawLine(rect.Left + 1, rect.Top, rect.Left + 1, rect.Bottom);
    painter->restore();
  }
  painter->save();
  painter->setFont(canvas.Font);
  painter->setPen(ColorToQColor(selected ? clHighlightText : clWindowText));
  const QString text = grid->Cells(col, row);
  const int width = QFontMetrics(canvas.Font).horizontalAdvance(text);
  // Aligned right with a 3 pixel margin: a right edge of 84 and a text 30 wide start at 51. This
  // drawText overload takes the baseline, hence the font's ascent added to the top.
  painter->drawText(rect.Right - 3 - width, rect.Top + 2 + QFontMetrics(canvas.Font).ascent(), text);
  painter->restore();
}

// Joins the three grids into one tab text, with an empty column after the date and another before
// the totals. For two warehouses the date is in column 0, the warehouse values in 2 to 5 and the
// totals in 7 and 8. The header puts the warehouse names in 2 and 4 and the total caption in 7, so
// the tab counts of the three parts have to change together.
QString TOVDetailedATPForm::ClipboardText() const {
  const QChar tab(u'\t');
  QStringList lines;
  QString header = DateGrid->Cells(0, 1);
  for (int col = 0; col < ATPGrid->ColCount(); col += 2) header += QString(2, tab) + ATPGrid->Cells(col, 0);
  header += QString(3, tab) + ATPTotalGrid->Cells(0, 0);
  lines << header;
  QString titles = tab;
  for (int col = 0; col < ATPGrid->ColCount(); ++col) titles += tab + ATPGrid->Cells(col, 1);
  titles += tab;
  for (int col = 0; col < 2; ++col) titles += tab + ATPTotalGrid->Cells(col, 1);
  lines << titles;
  for (int row = 2; row < ATPGrid->RowCount(); ++row) {
    QString line = DateGrid->Cells(0, row) + tab;
    for (int col = 0; col < ATPGrid->ColCount(); ++col) line += tab + ATPGrid->Cells(col, row);
    line += QString(2, tab) + ATPTotalGrid->Cells(0, row) + tab + ATPTotalGrid->Cells(1, row);
    lines << line;
  }
  return lines.join(QStringLiteral("\r\n"));
}

void TOVDetailedATPForm::CopyDataToClipBoard() {
  if (!Collection || Collection->Count() == 0) return;
  StartBusy();
  // Declared right after StartBusy, so that exactly one EndBusy follows it, also when the
  // clipboard call throws.
  TBusyEnd end{this};
  auto* memo = new TMemo(this, this);
  memo->SetVisible(false);
  memo->SetLines(ClipboardText().split(QStringLiteral("\r\n")));
  Clipboard().SetAsText(memo->Lines().join(QStringLiteral("\r\n")));
  delete memo;
}
