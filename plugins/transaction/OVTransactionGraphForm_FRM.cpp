/*
 * Plots one item's supply and demand transactions as blocks over dates, with a grid, a legend and
 * a separate inventory line chart in dockable panels. An item id arrives through a context
 * notification or a drop, and ShowItem filters the data, tells the detail applets and calls
 * Rebuild. Rebuild fills a memory table with one row per drawn transaction, and the chart view
 * turns those rows into series. When the view has updated, its callback adds the allocation links
 * and static lines, which need the blocks to exist first. AfterConstruction must create the data
 * module, the chart view and the options before the second LoadClassContext call, and m_closing
 * keeps late events from working on a form being torn down.
 */
#include "plugins/transaction/OVTransactionGraphForm_FRM.h"

#include <QtCore/QDate>
#include <cmath>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartScrollBar_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVTransactionSeries_O.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVGridColumnLayout_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/transaction/OVTransactionGraph_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

using TGForm = TOVTransactionGraphForm;

// The order is a priority: ItemOfContext walks these keys from the front and takes the first that
// holds exactly one id.
const char* const kItemKeys[] = {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItemFamily.Id"};
// AcceptsContext tests these for presence, so their order has no effect on the result.
const char* const kDragKeys[] = {"BOWarehouseItemFamily.Id", "BOItemFamily.Id", "BOWarehouseSKUItem.Id",
                                 "BOSKUItem.Id", "BOWarehouseItem.Id"};
const QString kGridLayoutProperty = QStringLiteral("COVGridColumnLayout");
// NotifyItemDetails tests an item id against these class numbers to choose the key under which it
// publishes the id.
constexpr int32_t kWarehouseItemClass = 17, kWarehouseSKUItemClass = 43, kWarehouseItemFamilyClass = 16;

// Turns a failed call into an exception, so a caller can loop over keys without checking each
// result. Any result other than S_OK counts as a failure, even another success code, and the
// callers catch the exception themselves.
int32_t KeyCount(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  if (master->Get_KeyCount(QString::fromLatin1(key), count) != S_OK) throw Exception(QStringLiteral("no context"));
  return count;
}

// A field that is missing from the table and a field that is null both read as 0, so a caller
// cannot tell either from a real zero. A null date read this way becomes day 0.
double Number(TDataSet& table, const char* name) {
  TField* field = table.FindField(QString::fromLatin1(name));
  return !field || field->IsNull() ? 0.0 : field->AsFloat();
}

// The text counterpart of Number: a missing or null field gives an empty string, which the hint
// code uses to leave out its code line.
QString Text(TDataSet& table, const char* name) {
  TField* field = table.FindField(QString::fromLatin1(name));
  return !field || field->IsNull() ? QString() : field->AsString();
}

const TFormResourceRegistration formResource(TGForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TGForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Transaction Viewer"));
});
const TOVDataAppletClassRegistration<TGForm> formOperations;

}  // namespace

// ---- the window

TOVTransactionGraphForm::TOVTransactionGraphForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  // The sources start without a dataset, because the data module does not exist until
  // AfterConstruction. Controls such as the grid can already be bound to them here.
  for (auto [member, name] : {std::pair{&TransactionDataSource, "TransactionDataSource"},
                              std::pair{&AllocationDataSource, "AllocationDataSource"},
                              std::pair{&SeriesDataSource, "SeriesDataSource"},
                              std::pair{&PointDataSource, "PointDataSource"}})
    *member = MakeComponent<TDataSource>(*this, QString::fromLatin1(name));

  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(217);
  PickerAppletTool->SetSizeable(true);
  PickerAppletHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerAppletHostPanel"));
  PickerAppletHostPanel->SetAlign(alClient);
  // The picker is a contained form hosted in this panel, so it has to be resized when the panel
  // changes size.
  PickerAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };

  GridAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("GridAppletTool"));
  GridAppletTool->SetAlign(alBottom);
  GridAppletTool->SetHeight(150);
  GridAppletTool->SetSizeable(true);
  // The grid and the inventory line start hidden. CreateToolbarButtons reads that state back, so
  // the buttons come up matching the panels.
  GridAppletTool->SetVisible(false);
  TransactionDbGrid = MakeControl<TOVDBGrid>(this, GridAppletTool, QStringLiteral("TransactionDbGrid"));
  TransactionDbGrid->SetAlign(alClient);
  TransactionDbGrid->SetReadOnly(true);
  TransactionDbGrid->SetDataSource(TransactionDataSource);

  InventoryLineAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("InventoryLineAppletTool"));
  InventoryLineAppletTool->SetAlign(alBottom);
  InventoryLineAppletTool->SetHeight(160);
  InventoryLineAppletTool->SetSizeable(true);
  InventoryLineAppletTool->SetVisible(false);
  InventoryLineChart = MakeControl<TOVChart>(this, InventoryLineAppletTool, QStringLiteral("InventoryLineChart"));
  InventoryLineChart->SetAlign(alClient);
  InventoryLineChart->SetView3D(false);

  LegendAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alRight);
  LegendAppletTool->SetWidth(190);
  LegendAppletTool->SetSizeable(true);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  ChartLegend->OnClick = [this](TObject*) { ChartLegendClick(); };

  TransactionChartScrollBar =
      MakeControl<TOVChartScrollBar>(this, this, QStringLiteral("TransactionChartScrollBar"));
  TransactionChartScrollBar->SetAlign(alBottom);
  TransactionChartScrollBar->SetHeight(16);
  TransactionChart = MakeControl<TOVChart>(this, this, QStringLiteral("TransactionChart"));
  // The docked panels take their edges, and the chart fills whatever rectangle they leave.
  TransactionChart->SetAlign(alClient);
  // The chart's pop-up offers the navigations the published context allows.
  ChartPopupMenu = new TPopupMenu(this);
  ChartPopupMenu->SetName(QStringLiteral("ChartPopupMenu"));
  ChartPopupMenu->OnPopup = [this](TObject*) { FillAutoNavPopupMenu(ChartPopupMenu, nullptr, false, nullptr, nullptr); };
  TransactionChart->SetPopupMenu(ChartPopupMenu);
  TransactionChart->SetView3D(false);
  TransactionChart->AllowPanning = pmNone;
  TransactionChart->SelectionMode = ovslPoints;
  TransactionChart->SelectionMoveFront = true;
  TransactionChartScrollBar->SetChart(TransactionChart);
  // The charts carry no title of their own.
  for (TOVChart* chart : {TransactionChart, InventoryLineChart}) chart->Title().Text.clear();
  ChartLegend->SetChart(TransactionChart);
  for (TOVAppletTool* tool : {PickerAppletTool, LegendAppletTool, InventoryLineAppletTool, GridAppletTool})
    tool->SetCaption(QString());

  // The static lines, hidden until an item shows.
  const struct {
    // The name is the key by which UpdateStaticLines finds the line again, so it must stay the
    // same in both places. A line that is not found there is skipped without an error.
    const char* name;
    const char* caption;
    TColor color;
    TOVStaticLineAxis axis;
  } lines[] = {{"FirmingTimeFenceStaticLine", "Firming Time Fence", clBlue, ovslaBottomAxis},
               {"OnHandQtyStaticLine", "On Hand Qty", clGreen, ovslaLeftAxis},
               {"NowStaticLine", "Now", clRed, ovslaBottomAxis}};
  for (const auto& spec : lines) {
    TOVStaticLine* line = TransactionChart->StaticLines().Add();
    line->Name = QString::fromLatin1(spec.name);
    line->SetCaption(QString::fromLatin1(spec.caption));
    // A new pen for each line changes the colour alone and leaves the other pen settings at their
    // defaults.
    TChartPen pen;
    pen.Color = spec.color;
    line->SetPen(pen);
    line->SetAxis(spec.axis);
    line->ReadOnly = true;
    line->SetVisible(false);
  }

  TransactionChart->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    TransactionChartDragOver(source, accept);
  };
  TransactionChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { TransactionChartDragDrop(source); };
  TransactionChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series,
                                       int pointIndex, TStringList& lines) {
    TransactionChartGetHint(part, series, pointIndex, lines);
  };
  TransactionChart->OnClickSeries = [this](TCustomChart*, TChartSeries* series, int index, TMouseButton button,
                                           TShiftState shift, int, int) {
    TransactionChartClickSeries(series, index, button, shift);
  };
  TransactionChart->OnAfterSelectionChange = [this](TOVChart*) { TransactionChartAfterSelectionChange(); };
  // AfterDraw and Zoom work as a pair: the first records the vertical ranges as drawn, and the
  // second puts them back after the user zooms.
  TransactionChart->OnAfterDraw = [this](TCustomChart*) { TransactionChartAfterDraw(); };
  TransactionChart->OnZoom = [this](TCustomChart*) { TransactionChartZoom(); };

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The 217 in this entry matches the width given to PickerAppletTool above.
  IniOut->Items().Add(QStringLiteral("PickerAppletTool;Width;217;;;0;0"));
}

// Child controls are destroyed after this body has run and may still raise events while they go.
// The flag and the cleared handlers keep those events from reaching members that no longer exist.
// BeforeClose may have done part of this already, so the chart view is tested for null and the
// detaching can be repeated.
TOVTransactionGraphForm::~TOVTransactionGraphForm() {
  m_closing = true;
  PickerAppletHostPanel->OnResize = nullptr;
  TransactionChart->OnAfterSelectionChange = nullptr;
  TransactionChart->OnAfterDraw = nullptr;
  if (TransactionChartView) TransactionChartView->SetActive(false);
  for (TDataSource* source : {TransactionDataSource, AllocationDataSource, SeriesDataSource, PointDataSource})
    source->SetDataSet(nullptr);
  ItemPicker.Reset();
  ColorOptions.Reset();
  ColorOptionsStore.Reset();
}

// The order of the steps matters. The inherited call comes first and reaches LoadClassContext
// while Options is still null, so that call loads nothing of this form's own. The real load
// happens near the end, once the grid columns, the chart view and the colour options are there to
// receive the kept values.
void TOVTransactionGraphForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  SetCaption(QStringLiteral("Transaction Viewer"));
  CreateItemPicker();
  CreateToolbarButtons();

  DataModule = TDataModule::Create<TOVTransactionGraphDataModule>(this);
  TransactionDataSource->SetDataSet(DataModule->TransactionTable);
  // A column per field from the start, so that a kept layout applies before an item is shown.
  TDBGridColumns& columns = TransactionDbGrid->Columns();
  // The customized state makes the grid use the columns added below instead of generating its own
  // from the dataset.
  columns.SetState(csCustomized);
  columns.Clear();
  const TFields& fields = DataModule->TransactionTable->Fields();
  for (int i = 0; i < fields.Count(); ++i)
    if (fields[i]->Visible()) columns.Add()->SetFieldName(fields[i]->FieldName());
  AllocationDataSource->SetDataSet(DataModule->AllocationTable);
  SeriesDataSource->SetDataSet(DataModule->SeriesMEMDataset);
  PointDataSource->SetDataSet(DataModule->PointMEMDataSet);
  DataModule->SeriesMEMDataset->Open();
  DataModule->PointMEMDataSet->Open();

  TransactionChartView = MakeComponent<TOVChartView>(*this, QStringLiteral("TransactionChartView"));
  TransactionChartView->SetChart(TransactionChart);
  TransactionChartView->SetSeriesDatasource(SeriesDataSource);
  TransactionChartView->SetSeriesDataDatasource(PointDataSource);
  // Both tables carry SeriesID, and these two settings join them: a point belongs to the series
  // row with the same number.
  TransactionChartView->SeriesIdField = QStringLiteral("SeriesID");
  TransactionChartView->DataIdField = QStringLiteral("SeriesID");
  TransactionChartView->SetAutomaticHorizon(false);
  TransactionChartView->SetUseHorizon(true);
  TransactionChartView->SetUseGroupMode(false);
  // A single definition serves all the transaction series, since title and colour come from fields
  // of the series row and not from the definition itself.
  TOVSeriesDefinition* definition = TransactionChartView->SeriesDefinitions()->Add();
  definition->SetSeriesClass(ovscTransaction);
  definition->SeriesMode = ovsmMultiple;
  definition->FunctionType = ovsctSum;
  definition->XField = QStringLiteral("X");
  // StartY holds the shape code of the block, not a height. In the same way X2Field below holds
  // the transaction id and not a second date. The quantity is in EndY.
  definition->YField = QStringLiteral("StartY");
  definition->X2Field = QStringLiteral("PointID");
  definition->Y2Field = QStringLiteral("EndY");
  definition->TitleField = QStringLiteral("SeriesTitle");
  definition->ColorField = QStringLiteral("SeriesColor");
  definition->XLabelField = QStringLiteral("Label");
  definition->GetTitleMethod = ovnmTitleField;
  definition->GetColorMethod = ovcmSeriesColorField;
  definition->ShowInLegend = true;
  definition->CanSelect = true;
  definition->OnAfterSeriesCreate = [this](TOVChartView*, TChartSeries* series) { AfterSeriesCreate(series); };
  // This runs after the view has updated, when the blocks are there. BuildAllocationLinks looks
  // blocks up by transaction id, so calling it earlier would find nothing to link.
  TransactionChartView->OnAfterUpdate = [this](TOVChartView*) {
    BuildAllocationLinks();
    UpdateStaticLines();
    TransactionChart->update();
  };

  // From here on LoadClassContext and SaveClassContext do their full work; both return early while
  // Options is null.
  Options = std::make_unique<TOVTransactionGraphOptionsCallBack>();
  ItemID = COVAPIInvalidRecordID;
  SetupAxes();
  // The colours must be registered before LoadClassContext reads their kept values, and both must
  // come before BuildSeries, which copies the colours into the series rows.
  CreateColorOptions();
  LoadClassContext();
  BuildSeries();
  // These copies record what is applied now, and ApplyOptions compares later choices against them.
  // The horizon needs no copy here, because SetHorizon already stored it during LoadClassContext.
  SupplyMode = Options->SupplyMode;
  DemandMode = Options->DemandMode;
  ZoomedToLinks = LinkZoomRequested = false;
}

void TOVTransactionGraphForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemPickerVerbGUID;
}

void TOVTransactionGraphForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOWarehouseItem", "BOSupplyTransaction", "BODemandTransaction", "BOTransaction",
                           "BOAllocation"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

// Tells the framework where the picker form is to be placed. The comparison ignores case because a
// GUID may be written in either case; other GUIDs go to the base class.
TWinControl* TOVTransactionGraphForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// Asks the browser to run the picker's verb with this form as the container, then queries the
// result for the picker interface. If the verb is not available or returns nothing usable,
// ItemPicker stays null and items can still arrive through notifications and drops.
void TOVTransactionGraphForm::CreateItemPicker() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser || !browser->IsVerbAvailable(ItemPickerVerbGUID, GetDocumentForm().get())) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(ItemPickerVerbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  ItemPicker = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!ItemPicker) return;
  ItemPicker->Set_DragEnabled(OleTrue);
  ItemPicker->Set_SelectorFlag(OleTrue);
  // ItemOfContext accepts a key that holds exactly one id, so a multiple selection in the picker
  // would not name an item.
  ItemPicker->Set_MultiSelect(OleFalse);
}

// AddToolbarButton returns a cookie for each button, and ToolbarButtonClick compares against these
// stored cookies to know which one was pressed.
void TOVTransactionGraphForm::CreateToolbarButtons() {
  auto button = [this](const char* bitmap, int32_t tag, bool down) {
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), QString(), tag);
    SetToolbarButton(cookie, true, true, down);
    return cookie;
  };
  TreeButton = button("COVBMP_CMN_TREE_VIEW", 3, true);
  // In Qt, isHidden reports whether the widget itself was hidden, while isVisible would also be
  // false as long as its window has not been shown yet.
  LegendButton = button("COVBMP_CMN_LEGEND", 3, !LegendAppletTool->isHidden());
  InventoryLineButton = button("InventoryLineGraph", 4, !InventoryLineAppletTool->isHidden());
  GridButton = button("COVBMP_CMN_SERIES_DATA", 3, !GridAppletTool->isHidden());
  OptionsButton = button("COVBMP_CMN_OPTIONS", 6, true);
}

// Supply is measured on the left axis and demand on the right. The right axis is inverted, so
// demand blocks hang down from the top while supply blocks rise from the bottom. Both start at 0
// and find their own maximum from the data.
void TOVTransactionGraphForm::SetupAxes() {
  TChartAxis& bottom = *TransactionChart->BottomAxis();
  bottom.SetAutomatic(true);
  bottom.SetDateTime(true);
  bottom.SetDateTimeFormat(GetDateFormat());
  // Date values count in days, so an increment of 1 is one day.
  bottom.SetIncrement(1);
  bottom.Title().Caption = QStringLiteral("Date");
  for (TChartAxis* axis : {TransactionChart->LeftAxis(), TransactionChart->RightAxis()}) {
    axis->SetAutomatic(false);
    axis->SetAutomaticMinimum(false);
    axis->SetAutomaticMaximum(true);
    axis->SetMinimum(0);
  }
  TransactionChart->RightAxis()->SetInverted(true);
  TransactionChart->RightAxis()->Title().Caption = QStringLiteral("Demand");
  TChartAxis& lineBottom = *InventoryLineChart->BottomAxis();
  lineBottom.SetDateTime(true);
  lineBottom.SetDateTimeFormat(GetDateFormat());
}

// The verb is run with this form as its container, and the colour interface is then queried from
// the form's own controller. Without the service ColorOptions stays null, nothing is registered
// and BuildSeries falls back to black.
void TOVTransactionGraphForm::CreateColorOptions() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(ColorServiceVerbGUID, self.get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  ColorOptionsStore = ColorOptions ? QueryTo<IOVOptions>(ColorOptions.get()) : nullptr;
  if (!ColorOptions) return;
  for (const char* name :
       {"{F4C366A0-175E-11D3-8447-006097B00644}", "{F4C366A1-175E-11D3-8447-006097B00644}",
        "{F4C366A2-175E-11D3-8447-006097B00644}", "{F4C366A3-175E-11D3-8447-006097B00644}",
        "{F4C366A4-175E-11D3-8447-006097B00644}", "{F4C366A5-175E-11D3-8447-006097B00644}",
        "{F4C366A6-175E-11D3-8447-006097B00644}", "{37345421-44F6-11D3-BCC3-0008C710586E}"})
    ColorOptions->RegisterColor(QString::fromLatin1(name), QString(), 0x1FFFFFFF, true, 0);
  ColorOptions->RegisterColor(QStringLiteral("COVDependentColor"), QStringLiteral("Dependant Orders"), 0x008000, false, 0);
  ColorOptions->RegisterColor(QStringLiteral("COVOtherColor"), QStringLiteral("Other Orders"), 0, false, 0);
  ColorOptions->RegisterColor(QStringLiteral("COVToIncreaseInvPlanColor"), QStringLiteral("To Increase Inventory Plan"),
                              0x808080, false, 0);
}

// ---- what is kept

void TOVTransactionGraphForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!Options) return;  // (the inherited construction's call)
  try {
    if (ColorOptionsStore) ColorOptionsStore->LoadFromRegistry();
    // The time is taken once, so that with nothing stored the horizon is exactly 30 days long,
    // from now to now + 30.
    const double now = double(Now());
    Options->HorizonStart = ReadPersistentPropertyWithDefault(QStringLiteral("COVHorizonStart"), OleVariant(now)).ToDouble();
    Options->HorizonEnd =
        ReadPersistentPropertyWithDefault(QStringLiteral("COVHorizonEnd"), OleVariant(now + 30)).ToDouble();
    SetHorizon(Options->HorizonStart, Options->HorizonEnd);
    // Mode 1, the default, places transactions by actualDate; any other value places them by
    // dueDate. The supply and demand modes are independent of each other.
    Options->SupplyMode = ReadPersistentPropertyWithDefault(QStringLiteral("COVSupplyMode"), OleVariant(1)).ToInteger();
    Options->DemandMode = ReadPersistentPropertyWithDefault(QStringLiteral("COVDemandMode"), OleVariant(1)).ToInteger();
    ApplyGridColumnLayout(TransactionDbGrid->Columns(),
                          ReadPersistentPropertyWithDefault(kGridLayoutProperty, OleVariant(QString())).ToString());
  } catch (const Exception& e) {
    LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
  }
}

// Writes under the same property names that LoadClassContext reads, so a name changed in one
// method must be changed in the other. The horizon saved is the chosen one from Options, not a
// temporary link zoom.
void TOVTransactionGraphForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (!Options) return;
  try {
    if (ColorOptionsStore) ColorOptionsStore->SaveToRegistry();
    WritePersistentProperty(QStringLiteral("COVHorizonStart"), OleVariant(double(Options->HorizonStart)));
    WritePersistentProperty(QStringLiteral("COVHorizonEnd"), OleVariant(double(Options->HorizonEnd)));
    WritePersistentProperty(QStringLiteral("COVSupplyMode"), OleVariant(Options->SupplyMode));
    WritePersistentProperty(QStringLiteral("COVDemandMode"), OleVariant(Options->DemandMode));
    WritePersistentProperty(kGridLayoutProperty, OleVariant(GridColumnLayout(TransactionDbGrid->Columns())));
  } catch (const Exception& e) {
    LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
  }
}

void TOVTransactionGraphForm::BeforeClose() {
  // The flag is set before the inherited call, so that a notification or selection change raised
  // during closing is ignored.
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  ComPtr<IOVTraceService> trace = GetTraceService();
  if (trace) trace->Trace(4, ClassName() + QStringLiteral(".BeforeClose : Entering"));
  // The view is switched off and the sources are detached before the data module is freed, as both
  // refer to its datasets.
  if (TransactionChartView) TransactionChartView->SetActive(false);
  if (DataModule) {
    for (TDataSource* source : {TransactionDataSource, AllocationDataSource, SeriesDataSource, PointDataSource})
      source->SetDataSet(nullptr);
    DataModule->Free();
    // The null pointer is what Rebuild, ShowItem, the hint and the selection handler test before
    // they touch any data.
    DataModule = nullptr;
  }
  if (trace) trace->Trace(4, ClassName() + QStringLiteral(".BeforeClose : Exiting"));
}

// ---- toolbar and options

void TOVTransactionGraphForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // For the four panel buttons the pressed state is the panel's visibility. The options button
  // ignores it and opens the dialog on either state.
  if (cookie == TreeButton) PickerAppletTool->SetVisible(down);
  else if (cookie == LegendButton) LegendAppletTool->SetVisible(down);
  else if (cookie == InventoryLineButton) InventoryLineAppletTool->SetVisible(down);
  else if (cookie == GridButton) GridAppletTool->SetVisible(down);
  else if (cookie == OptionsButton) SelectOptions();
  // Showing or hiding a docked panel changes the room left for the others, so the contained forms
  // are fitted again.
  ResizeAllContainedForms();
}

// The dialog gets a plain pointer to Options, which this form goes on owning. Nothing is applied
// here: UserPreferencesChange picks the new values up when it finds Accepted set.
void TOVTransactionGraphForm::SelectOptions() {
  auto* dialog = TOVForm::Create<TOVTransactionGraphOptionsForm>(TOVContainedFormArgs{
      QStringLiteral("Transaction Graph Options"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0,
      {}});
  dialog->Callback = Options.get();
  dialog->ShowModal();
  dialog->ContainedInterface()->Close();
}

void TOVTransactionGraphForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!Options || !DataModule || !Options->Accepted) return;
  // The flag is cleared before the work, so one accepted dialog leads to one rebuild and later
  // preference changes that have nothing to do with it are ignored.
  Options->Accepted = false;
  ApplyOptions();
}

// Options holds what was chosen, and the form's own fields hold what is in effect. The series rows
// are rebuilt even if modes and horizon are unchanged, because BuildSeries is where the colours
// are read again.
void TOVTransactionGraphForm::ApplyOptions() {
  if (Options->SupplyMode != SupplyMode || Options->DemandMode != DemandMode ||
      Options->HorizonStart != HorizonStart || Options->HorizonEnd != HorizonEnd) {
    SupplyMode = Options->SupplyMode;
    DemandMode = Options->DemandMode;
    SetHorizon(Options->HorizonStart, Options->HorizonEnd);
  }
  BuildSeries();
  Rebuild();
}

void TOVTransactionGraphForm::SetHorizon(TDateTime start, TDateTime end) {
  ComPtr<IOVTraceService> trace = GetTraceService();
  if (trace) trace->Trace(4, ClassName() + QStringLiteral(".SetHorizon : Enter"));
  // These fields keep the user's horizon. A link zoom changes the chart view's dates but not
  // these, which is how RestoreLinkZoom and Rebuild can return to them.
  HorizonStart = start;
  HorizonEnd = end;
  if (TransactionChartView) {
    TransactionChartView->SetHorizonStartDate(start);
    TransactionChartView->SetHorizonEndDate(end);
  }
  // The inventory chart has no chart view to manage its range, so its date axis is fixed to the
  // horizon directly.
  InventoryLineChart->BottomAxis()->SetAutomatic(false);
  InventoryLineChart->BottomAxis()->SetMinMax(double(start), double(end));
  if (trace) trace->Trace(4, ClassName() + QStringLiteral(".SetHorizon : Exit"));
}

// ---- building

void TOVTransactionGraphForm::BuildSeries() {
  TOVMemoryDataset& series = *DataModule->SeriesMEMDataset;
  // The rows are cleared in the table underneath, and the dataset is then closed and reopened so
  // that it starts from the emptied table. The same is done after the loop to present the new
  // rows.
  DataModule->SeriesRAMTable->ClearTable();
  series.Close();
  series.Open();
  // Ids run from 1 to TransactionSeriesCount. They are the numbers AddPoint writes into SeriesID,
  // and 0 is left free to mean that a transaction has no series.
  for (int32_t id = 1; id <= TransactionSeriesCount; ++id) {
    const TOVTransactionSeriesInfo& info = TransactionSeriesInfo(id);
    // Black stays in place when there is no colour service.
    TColor color = clBlack;
    if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(info.ColorName), color);
    series.Append();
    series.FieldByName(QStringLiteral("SeriesID"))->SetAsInteger(id);
    series.FieldByName(QStringLiteral("SeriesColor"))->SetAsInteger(int32_t(color));
    series.FieldByName(QStringLiteral("SeriesTitle"))->SetAsString(QString::fromLatin1(info.Title));
    series.FieldByName(QStringLiteral("SeriesLeftAxis"))->SetAsBoolean(info.LeftAxis);
    series.Post();
  }
  series.Close();
  series.Open();
  // BuildSeries runs again whenever options are applied, so the line series is created on the
  // first call and reused after that.
  if (!InventoryLineSeries) {
    InventoryLineSeries = new TLineSeries(this);
    InventoryLineSeries->SetTitle(QStringLiteral("Inventory Line"));
    // TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red.
    InventoryLineSeries->SetSeriesColor(TColor(0x0000FF));
    InventoryLineSeries->SetVertAxis(aLeftAxis);
    InventoryLineSeries->SetLinePenWidth(2);
    InventoryLineSeries->XValues().SetDateTime(true);
    InventoryLineSeries->SetParentChart(InventoryLineChart);
  }
}

// Without an item or a data module there is nothing to draw, which makes this callable at any
// time. The order below is fixed: the old zoom goes first, then the filters are set, then the line
// and the points are read from the filtered tables, and the view is refreshed last.
void TOVTransactionGraphForm::Rebuild() {
  if (ItemID == COVAPIInvalidRecordID || !DataModule) return;
  TransactionChart->UndoZoom();
  // RestoreLinkZoom is not used here because it would bring back axis maxima saved for the
  // previous data. The horizon is restored, and the maxima go back to automatic to fit the new
  // blocks.
  if (ZoomedToLinks) {
    TransactionChartView->SetHorizonStartDate(HorizonStart);
    TransactionChartView->SetHorizonEndDate(HorizonEnd);
  }
  ZoomedToLinks = false;
  for (TChartAxis* axis : {TransactionChart->LeftAxis(), TransactionChart->RightAxis()}) axis->SetAutomaticMaximum(true);
  StartBusy();
  // The guard ends the busy state on an exception as well as on a normal return.
  auto ended = qScopeGuard([this] { EndBusy(); });
  DataModule->PointRAMTable->ClearTable();
  DataModule->PointMEMDataSet->Close();
  DataModule->PointMEMDataSet->Open();
  // The counters hold how many transactions share a day and how many are already placed. Kept from
  // an earlier run, they would give the new blocks wrong positions within the day.
  m_supplyDays.clear();
  m_demandDays.clear();
  ApplyFilters();
  BuildInventoryLine();
  BuildPoints();
  ShowSeriesWithBlocks();
  RefreshChartView();
  // The refresh reloads the points, so which series have visible blocks is settled again
  // afterwards.
  ShowSeriesWithBlocks();
}

void TOVTransactionGraphForm::ApplyFilters() {
  DataModule->ApplyFilters(ItemID, HorizonStart, HorizonEnd, SupplyMode == 1, DemandMode == 1);
}

// Collects the moves of both sides, hands them to InventoryLine with the opening stock and the
// horizon, and plots the returned pairs of day and inventory. It expects ApplyFilters to have run,
// and it moves the cursors of both transaction tables.
void TOVTransactionGraphForm::BuildInventoryLine() {
  InventoryLineSeries->Clear();
  auto moves = [](TOVTable& table, const char* date) {
    std::vector<TOVInventoryMove> list;
    for (table.First(); !table.Eof(); table.Next())
      list.push_back({TDateTime(Number(table, date)), int32_t(Number(table, "type")), Number(table, "quantity")});
    return list;
  };
  // The date field follows the mode of each side, as it does in AddPoint, so the line and the
  // blocks agree on when a transaction takes place.
  const char* supplyDate = SupplyMode == 1 ? "actualDate" : "dueDate";
  const char* demandDate = DemandMode == 1 ? "actualDate" : "dueDate";
  // An item that cannot be located starts the line from a stock of 0.
  const double onHand = DataModule->LocateItem(ItemID) ? Number(*DataModule->ItemTable, "onHandQty") : 0.0;
  for (const auto& [day, inventory] :
       InventoryLine(onHand, HorizonStart, HorizonEnd, moves(*DataModule->SupplyTransactionTable, supplyDate),
                     moves(*DataModule->DemandTransactionTable, demandDate)))
    InventoryLineSeries->AddXY(day, inventory, DateToStr(TDateTime(day)), TColor(0x0000FF));
  InventoryLineChart->update();
}

// Walks the supplies and then the demands and adds a point for each transaction whose type maps to
// a series. Demands get shape 0, while a supply's shape comes from its order status.
void TOVTransactionGraphForm::BuildPoints() {
  TOVTable& supplies = *DataModule->SupplyTransactionTable;
  TOVTable& demands = *DataModule->DemandTransactionTable;
  int32_t progress = 0;
  CaptureProgressBar(progress, false);
  const int32_t total = supplies.RecordCount() + demands.RecordCount();
  int32_t i = 0;
  auto step = [&] {
    // The percentage is worked out before i is raised, so 4 records report 0, 25, 50 and 75, and
    // the call after the loops gives 100. The 64-bit product keeps i * 100 from overflowing with
    // large counts, and the lower bound of 1 rules out a division by zero.
    SetProgress(progress, i == 0 ? 0 : int32_t(int64_t(i) * 100 / std::max(total, 1)),
                QStringLiteral("Creating Bar %1/%2").arg(i).arg(total));
    ++i;
  };
  for (supplies.First(); !supplies.Eof(); supplies.Next()) {
    step();
    const int32_t series = SupplySeriesOfType(int32_t(Number(supplies, "type")));
    // A result of 0 means the type has no series. The transaction is left out but still counts in
    // the progress.
    if (series)
      AddPoint(supplies, true, series,
               SupplyShapeOfStatus(int32_t(Number(supplies, "orderP.[BOSupplyOrder].calculatedStatus"))));
  }
  for (demands.First(); !demands.Eof(); demands.Next()) {
    step();
    const int32_t series = DemandSeriesOfType(int32_t(Number(demands, "type")));
    if (series) AddPoint(demands, false, series, 0);
  }
  SetProgress(progress, 100, QStringLiteral(" "));
  ReleaseProgressBar(progress);
}

void TOVTransactionGraphForm::AddPoint(TOVTable& table, bool supply, int32_t seriesID, int32_t shape) {
  const char* dateField = (supply ? SupplyMode : DemandMode) == 1 ? "actualDate" : "dueDate";
  // Cutting off the time lets days be compared exactly: 45000.25 and 45000.75 both become 45000.
  const double day = std::trunc(Number(table, dateField));
  auto& days = supply ? m_supplyDays : m_demandDays;
  // n is the number of transactions on the day and k the position of this one, counted from 0. The
  // first of three on a day scans the table and stores {3, 0}, and the next two find that entry
  // and get k = 1 and k = 2. SameDayX uses both numbers to place the block within the day.
  int32_t n = 0, k = 0;
  if (auto found = days.find(day); found != days.end()) {
    n = found->second.first;
    k = ++found->second.second;
  } else {
    // Every transaction of the side on that day counts, of any type and date.
    TOVTable& all = supply ? *DataModule->FilteredSupplyTransactionTable : *DataModule->FilteredDemandTransactionTable;
    // The scan stops at the first later day, so it relies on the table being in ascending order of
    // the date field in use.
    for (all.First(); !all.Eof(); all.Next()) {
      const double other = std::trunc(Number(all, dateField));
      if (other == day) ++n;
      else if (other > day) break;
    }
    // A day with a single transaction needs no entry, since no second one will come to look for
    // it.
    if (n > 1) days[day] = {n, 0};
  }
  TOVMemoryDataset& points = *DataModule->PointMEMDataSet;
  auto set = [&points](const char* name, const OleVariant& value) {
    points.FieldByName(QString::fromLatin1(name))->SetValue(value);
  };
  // A date without its time; none stays none.
  auto day0 = [&table](const char* name) {
    TField* field = table.FindField(QString::fromLatin1(name));
    return !field || field->IsNull() ? OleVariant::Null() : OleVariant::FromDate(std::trunc(field->AsFloat()));
  };
  points.Append();
  set("SeriesID", OleVariant(seriesID));
  set("StartY", OleVariant(double(shape)));
  set("ShapeStyle", OleVariant(shape));
  set("X", OleVariant(SameDayX(day, k, n)));
  set("Label", OleVariant(Text(table, dateField)));
  set("EndY", OleVariant(std::round(Number(table, "quantity"))));
  set("PointID", OleVariant(Number(table, "id")));
  set("PlannedDate", day0("plannedDate"));
  set("DueDate", day0("dueDate"));
  set("Lateness", OleVariant(int32_t(Number(table, "orderP.lateness"))));
  set("OrderCode", OleVariant(Text(table, "orderP.code")));
  set("IsSupply", OleVariant(supply));
  // The fields of the other side are left unset. TransactionChartGetHint follows the same split
  // through IsSupply, so a field added here needs its line there too. An order without the field
  // gives 0 or empty text through Number and Text.
  if (supply) {
    set("Priority", OleVariant(int32_t(Number(table, "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].planningPriority"))));
  } else {
    set("SequenceNumber",
        OleVariant(int32_t(Number(table, "orderP.[BODemandOrder].[BOCustomerOrderLine].sequenceNumber"))));
    set("RequestedDate", day0("orderP.[BODemandOrder].[BOCustomerOrderLine].requestedDate"));
    set("CustomerOrderCode", OleVariant(Text(table, "orderP.[BODemandOrder].[BOCustomerOrderLine].code")));
  }
  points.Post();
}

// The chart holds block series and link series side by side, and the cast picks out the blocks.
// The list is gathered anew on each call and does not own the series.
std::vector<TOVTransactionSeries*> TOVTransactionGraphForm::TransactionSeries() const {
  std::vector<TOVTransactionSeries*> list;
  for (int i = 0; i < TransactionChart->SeriesCount(); ++i)
    if (auto* series = dynamic_cast<TOVTransactionSeries*>(TransactionChart->Series(i))) list.push_back(series);
  return list;
}

void TOVTransactionGraphForm::ShowSeriesWithBlocks() {
  for (TOVTransactionSeries* series : TransactionSeries()) series->SetActive(series->HasVisibleBlocks);
}

// Reopening the dataset presents the newly written points, and switching the view off and on makes
// it load them. The legend is refreshed last, when the series are in place.
void TOVTransactionGraphForm::RefreshChartView() {
  DataModule->PointMEMDataSet->Close();
  DataModule->PointMEMDataSet->Open();
  TransactionChartView->SetActive(false);
  TransactionChartView->SetActive(true);
  ChartLegend->Refresh();
}

void TOVTransactionGraphForm::AfterSeriesCreate(TChartSeries* series) {
  auto* transactions = dynamic_cast<TOVTransactionSeries*>(series);
  if (!transactions) return;
  // The axis is read from the current row of the series dataset, so this depends on the view
  // standing on the row of the series it has just created.
  TDataSet& rows = *DataModule->SeriesMEMDataset;
  if (!rows.FieldByName(QStringLiteral("SeriesLeftAxis"))->AsBoolean()) {
    // Demand series go to the inverted right axis and are marked Downward. The link zoom later
    // reads that mark to tell demand blocks from supply blocks.
    transactions->SetVertAxis(aRightAxis);
    transactions->Downward = true;
  }
  transactions->InterSeriesSelections = true;
  transactions->InterSeriesExpansion = true;
  // The blocks do not draw links themselves; the link series added by BuildAllocationLinks do
  // that, one for each allocation.
  transactions->DrawLinks = false;
  transactions->MissingLinkIndicator = true;
  transactions->XValues().SetDateTime(true);
}

void TOVTransactionGraphForm::BuildAllocationLinks() {
  std::vector<TOVTransactionSeries*> blocks = TransactionSeries();
  // The code below starts its searches from the first block series, so an empty list has to end
  // the method here.
  if (blocks.empty()) return;
  TOVTable& allocations = *DataModule->AllocationTable;
  if (!allocations.Active()) return;
  for (allocations.First(); !allocations.Eof(); allocations.Next()) {
    auto* link = new TOVTransactionLinkSeries(this);
    link->Shape = ovlsNoArrow;
    // The title is the allocation's id as a bare number. The hint handler converts it back to find
    // the record, so any other text here would leave the link without a hint.
    link->SetTitle(QString::number(int32_t(Number(allocations, "id"))));
    link->SetShowInLegend(false);
    link->SetLinePenWidth(1);
    link->XValues().SetDateTime(true);
    link->SetActive(true);
    link->SetCursor(Qt::PointingHandCursor);
    link->FocusedLinksOnly = true;
    // Type 1 is drawn in black and other types in red.
    link->SetSeriesColor(int32_t(Number(allocations, "type")) == 1 ? TColor(0) : TColor(0x0000FF));
    link->SetParentChart(TransactionChart);
    // The ends of a link may lie in different series, so the link has to know them all.
    for (TOVTransactionSeries* series : blocks) link->RegisterGanttSeries(series);
    const int32_t supply = int32_t(Number(allocations, "supplyTransactionP"));
    const int32_t demand = int32_t(Number(allocations, "demandTransactionP"));
    const QString quantity = FloatToStr(Number(allocations, "quantity"));
    // The supply block is tried first and gets the demand as its successor. If the supply is not
    // on the chart, the demand block gets the supply as its predecessor, so a link with one end
    // outside the shown range is still recorded. With neither block present, nothing is added.
    if (TOVGanttData* block = blocks.front()->FindBlockByID(supply, true))
      block->AddSuccessorByID(demand, link, quantity);
    else if (TOVGanttData* other = blocks.front()->FindBlockByID(demand, true))
      other->AddPredecessorByID(supply, link, quantity);
  }
  // The ids are resolved in one pass after the loop, once the links of all the allocations have
  // been added.
  blocks.front()->UpdateLinksByID(false);
}

void TOVTransactionGraphForm::UpdateStaticLines() {
  // The last update stays 0 when there is no document form or it lacks the interface queried here.
  // StaticLineValuesOf receives that 0 and decides which lines are to be visible.
  double lastUpdate = 0;
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  if (ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr)
    lastUpdate = quorvin->Get_LastOnHandUpdate();
  const bool located = DataModule->LocateItem(ItemID);
  const TOVStaticLineValues values =
      StaticLineValuesOf(lastUpdate, located ? Number(*DataModule->ItemTable, "PVOFirmingTimeFence") : 0.0,
                         located ? Number(*DataModule->ItemTable, "onHandQty") : 0.0);
  TOVStaticLines& lines = TransactionChart->StaticLines();
  if (TOVStaticLine* now = lines.GetLineByName(QStringLiteral("NowStaticLine"))) {
    now->SetValue(values.Now);
    now->SetVisible(values.NowVisible);
  }
  if (TOVStaticLine* fence = lines.GetLineByName(QStringLiteral("FirmingTimeFenceStaticLine"))) {
    fence->SetValue(values.FirmingTimeFence);
    fence->SetVisible(values.FirmingTimeFenceVisible);
  }
  if (TOVStaticLine* onHand = lines.GetLineByName(QStringLiteral("OnHandQtyStaticLine"))) {
    // At zero the line stays on the supply axis at 0.
    onHand->SetAxis(values.OnHandOnDemandAxis ? ovslaRightAxis : ovslaLeftAxis);
    onHand->SetValue(values.OnHand);
    onHand->SetVisible(true);
  }
}

// ---- hints

void TOVTransactionGraphForm::TransactionChartGetHint(TChartClickedPartStyle part, TChartSeries* series, int pointIndex,
                                                      TStringList& lines) {
  // Clearing first means that each early return below leaves an empty hint instead of the previous
  // one.
  lines.Clear();
  if (part != cpSeries || !series || !DataModule) return;
  if (auto* link = dynamic_cast<TOVTransactionLinkSeries*>(series)) {
    TOVTable& allocations = *DataModule->AllocationTable;
    if (!allocations.FindRecordID(link->Title().toInt())) return;
    lines.Add(QStringLiteral("Qty: %1").arg(FloatToStr(Number(allocations, "quantity"))));
    lines.Add(AllocationTypeHint(int32_t(Number(allocations, "type"))));
    const QString origin = OriginHint(int32_t(Number(allocations, "origin")));
    if (!origin.isEmpty()) lines.Add(origin);
    lines.Add(QStringLiteral("Supply Order: %1").arg(Text(allocations, "supplyTransactionP.orderP.code")));
    lines.Add(QStringLiteral("Demand Order: %1").arg(Text(allocations, "demandTransactionP.orderP.code")));
    return;
  }
  auto* transactions = dynamic_cast<TOVTransactionSeries*>(series);
  if (!transactions || pointIndex < 0) return;
  // Moves the point dataset to the row behind this block. The reads below use that current row, so
  // they must come after this call.
  TransactionChartView->PositionDatasets(series, pointIndex);
  TDataSet& point = *DataModule->PointMEMDataSet;
  const QString code = Text(point, "OrderCode");
  if (!code.isEmpty()) lines.Add(QStringLiteral("Code: %1").arg(code));
  // This is the quantity as drawn, which AddPoint rounded to a whole number: 2.5 shows as 3. The
  // hint of a link shows the allocation's quantity without that rounding.
  lines.Add(QStringLiteral("Qty: %1").arg(FloatToStr(transactions->EndValues().Value(pointIndex))));
  // The block's mark is its shape code (the point's StartY).
  const QString status = StatusHintOfShape(int32_t(Number(point, "ShapeStyle")));
  if (!status.isEmpty()) lines.Add(status);
  lines.Add(QStringLiteral("Type: %1").arg(series->Title()));
  auto date = [&point](const char* name) {
    TField* field = point.FieldByName(QString::fromLatin1(name));
    return field->IsNull() ? QString() : DateToStr(field->AsDateTime());
  };
  lines.Add(QStringLiteral("Due Date: %1").arg(date("DueDate")));
  // Supplies show their planning data. Of the demands, customer orders alone carry the three extra
  // lines; for the others the hint ends at the due date.
  if (point.FieldByName(QStringLiteral("IsSupply"))->AsBoolean()) {
    lines.Add(QStringLiteral("Planned Date: %1").arg(date("PlannedDate")));
    lines.Add(QStringLiteral("Lateness: %1").arg(point.FieldByName(QStringLiteral("Lateness"))->DisplayText()));
    lines.Add(QStringLiteral("Priority: %1").arg(Text(point, "Priority")));
  } else if (int32_t(Number(point, "SeriesID")) == tsCustomerOrder) {
    lines.Add(QStringLiteral("Sequence Number: %1").arg(Text(point, "SequenceNumber")));
    lines.Add(QStringLiteral("Requested Date: %1").arg(date("RequestedDate")));
    lines.Add(QStringLiteral("Customer Order Code: %1").arg(Text(point, "CustomerOrderCode")));
  }
}

// ---- selection and link zoom

void TOVTransactionGraphForm::TransactionChartClickSeries(TChartSeries* series, int valueIndex, TMouseButton button,
                                                          TShiftState shift) {
  TransactionChart->ClearSelection(false);
  // Both flags are read by TransactionChartAfterSelectionChange, so they are set before the new
  // selection is made.
  LinkClicked = dynamic_cast<TOVTransactionLinkSeries*>(series) != nullptr;
  // The shift state must match exactly. Ctrl with the left button asks for the zoom, while Ctrl
  // and Shift with the left button does not, because the sets differ.
  LinkZoomRequested = button == mbLeft && shift == TShiftState{ssCtrl, ssLeft};
  if (series && valueIndex >= 0) TransactionChart->AddSelection(series, valueIndex);
}

// A click on the legend drops the selection and the focus and returns the links to their initial
// setting. The pending zoom request is withdrawn too, so a later selection does not zoom by
// accident.
void TOVTransactionGraphForm::ChartLegendClick() {
  LinkZoomRequested = false;
  TransactionChart->ClearSelection(false);
  for (TOVTransactionSeries* series : TransactionSeries()) series->ClearFocus(false);
  for (int i = 0; i < TransactionChart->SeriesCount(); ++i)
    if (auto* link = dynamic_cast<TOVTransactionLinkSeries*>(TransactionChart->Series(i))) link->FocusedLinksOnly = true;
  TransactionChart->update();
}

void TOVTransactionGraphForm::RestoreLinkZoom() {
  // The saved maxima mean something only while a link zoom is active.
  if (!ZoomedToLinks) return;
  TransactionChartView->SetHorizonStartDate(HorizonStart);
  TransactionChartView->SetHorizonEndDate(HorizonEnd);
  // The horizontal range is worked out from the two dates, so they have to be set first.
  TransactionChartView->CalcHorizontalAxisRange();
  TransactionChart->LeftAxis()->SetMinMax(LeftMinimum, SavedLeftMaximum);
  TransactionChart->RightAxis()->SetMinMax(RightMinimum, SavedRightMaximum);
  ZoomedToLinks = false;
}

void TOVTransactionGraphForm::TransactionChartAfterSelectionChange() {
  // A click on a link keeps the present focus and zoom. The other two tests keep events that
  // arrive during closing away from data that is gone.
  if (m_closing || LinkClicked || !DataModule) return;
  std::vector<TOVTransactionSeries*> all = TransactionSeries();
  TChartSeries* selected = nullptr;
  int index = -1;
  TransactionChart->GetLastSelection(selected, index);
  auto* transactions = dynamic_cast<TOVTransactionSeries*>(selected);
  std::vector<TOVTransactionLinkSeries*> links;
  for (int i = 0; i < TransactionChart->SeriesCount(); ++i)
    if (auto* link = dynamic_cast<TOVTransactionLinkSeries*>(TransactionChart->Series(i))) links.push_back(link);
  // With no block selected, the view goes back to its resting state: no focus, the initial link
  // setting and the original ranges.
  if (!transactions || index < 0) {
    for (TOVTransactionSeries* series : all) series->ClearFocus(false);
    for (TOVTransactionLinkSeries* link : links) link->FocusedLinksOnly = true;
    RestoreLinkZoom();
    TransactionChart->update();
    return;
  }
  for (TOVTransactionLinkSeries* link : links) link->FocusedLinksOnly = false;
  // NetworkDisplay comes before the zoom step, which gathers its blocks by their Focused flag.
  if (TOVGanttData* block = transactions->GetGanttData(index)) transactions->NetworkDisplay(block, true, true, false);
  // Without a zoom request the ranges stay as they are, so a plain click on another block keeps an
  // earlier link zoom.
  if (LinkZoomRequested) {
    std::vector<TOVZoomBlock> focused;
    for (TOVTransactionSeries* series : all) {
      if (!series->HasFocusedBlocks()) continue;
      for (int i = 0; i < series->Count(); ++i)
        if (TOVGanttData* block = series->GetGanttData(i); block && block->Focused)
          focused.push_back({series->XValues().Value(i), series->EndValues().Value(i), !series->Downward});
    }
    if (!focused.empty()) {
      const TOVLinkZoom zoom = LinkZoomOf(focused);
      // The maxima are saved on the first zoom only. If the left axis reached 100 and is zoomed to
      // 40, a second zoom must not save the 40, or RestoreLinkZoom could not return to 100.
      if (!ZoomedToLinks) {
        SavedLeftMaximum = TransactionChart->LeftAxis()->Maximum();
        SavedRightMaximum = TransactionChart->RightAxis()->Maximum();
      }
      TransactionChartView->SetHorizonStartDate(zoom.HorizonStart);
      TransactionChartView->SetHorizonEndDate(zoom.HorizonEnd);
      TransactionChartView->CalcHorizontalAxisRange();
      TransactionChart->LeftAxis()->SetMinMax(LeftMinimum, zoom.SupplyMaximum);
      TransactionChart->RightAxis()->SetMinMax(RightMinimum, zoom.DemandMaximum);
      ZoomedToLinks = true;
    }
  }
  TransactionChart->update();
}

// Runs after each drawing, so these fields hold the ranges last seen on screen.
void TOVTransactionGraphForm::TransactionChartAfterDraw() {
  LeftMinimum = TransactionChart->LeftAxis()->Minimum();
  LeftMaximum = TransactionChart->LeftAxis()->Maximum();
  RightMinimum = TransactionChart->RightAxis()->Minimum();
  RightMaximum = TransactionChart->RightAxis()->Maximum();
}

// At this point the fields still hold the ranges from the last drawing, before the zoom. Writing
// them back undoes the vertical part, so the user's zoom acts on the dates alone.
void TOVTransactionGraphForm::TransactionChartZoom() {
  TransactionChart->LeftAxis()->SetMinMax(LeftMinimum, LeftMaximum);
  TransactionChart->RightAxis()->SetMinMax(RightMinimum, RightMaximum);
}

// ---- the item

int32_t TOVTransactionGraphForm::ItemOfContext(IOVMasterData* master) {
  int32_t item = COVAPIInvalidRecordID;
  if (!master) return item;
  try {
    for (const char* key : kItemKeys) {
      if (KeyCount(master, key) != 1) continue;
      OleVariant value;
      if (master->Get_ValueForKey(QString::fromLatin1(key), 0, value) != S_OK) break;
      item = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
      break;
    }
  } catch (const Exception&) {
    // The id read so far stays.
  }
  return item;
}

// Answers whether the context holds at least one id under any of the drag keys, without reading
// the ids. An exception counts as no, so a source that cannot be queried is refused.
bool TOVTransactionGraphForm::AcceptsContext(IOVMasterData* master) {
  if (!master) return false;
  try {
    for (const char* key : kDragKeys)
      if (KeyCount(master, key) > 0) return true;
  } catch (const Exception&) {
  }
  return false;
}

void TOVTransactionGraphForm::TransactionChartDragOver(TObject* source, bool& accept) {
  try {
    // The temporary pointer lives until the whole statement ends, so the raw pointer stays valid
    // while AcceptsContext runs.
    accept = AcceptsContext(DraggedMasterData(source).get());
  } catch (const Exception&) {
    accept = false;
  }
}

void TOVTransactionGraphForm::TransactionChartDragDrop(TObject* source) {
  ComPtr<IOVMasterData> master;
  try {
    master = DraggedMasterData(source);
  } catch (const Exception&) {
    // A source that cannot be read leaves the shown item as it is.
    return;
  }
  ShowItem(ItemOfContext(master.get()));
}

// The base class sees every notification first. This form then acts when asked to process it and
// when it is not closing.
void TOVTransactionGraphForm::Notified(IOVMasterData* master, bool process) {
  TOVDataAppletForm::Notified(master, process);
  if (!process || m_closing) return;
  ShowItem(ItemOfContext(master));
}

void TOVTransactionGraphForm::ShowItem(int32_t itemID) {
  // The id is stored even when it is invalid. The method then returns without drawing, and later
  // calls to Rebuild do nothing until a valid item arrives.
  ItemID = itemID;
  if (ItemID == COVAPIInvalidRecordID || !DataModule) return;
  StartBusy();
  auto ended = qScopeGuard([this] { EndBusy(); });
  // The allocations must be filtered before Rebuild, because refreshing the view leads to
  // BuildAllocationLinks, which walks that table.
  DataModule->FilterAllocations(ItemID);
  DataModule->LocateItem(ItemID);
  NotifyItemDetails();
  Rebuild();
}

void TOVTransactionGraphForm::NotifyItemDetails() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // The old context is removed first, so the detail applets receive this item alone. If the id
  // belongs to none of the three classes, they are notified with an empty context.
  master->Clear();
  const char* key = IDIsClass(ItemID, kWarehouseItemFamilyClass) ? "BOWarehouseItemFamily.Id"
                    : IDIsClass(ItemID, kWarehouseSKUItemClass)   ? "BOWarehouseSKUItem.Id"
                    : IDIsClass(ItemID, kWarehouseItemClass)      ? "BOWarehouseItem.Id"
                                                                  : nullptr;
  if (key) master->Add(QString::fromLatin1(key), 0, OleVariant(ItemID));
  master->NotifyDetails();
}
