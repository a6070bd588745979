/*
 * Shows one sourcing process on three pages (description, order size, process steps) and lets the
 * user edit it, with the steps both as a grid and as a graph. The constructor builds the controls;
 * AfterConstruction then ties them to the data module, opens the selector and the detail grids,
 * and ends by clearing m_loading, until which data changes are ignored. A master's selection
 * arrives in Notified, which positions the tables, rebuilds the graph and calls RefreshContext.
 * RefreshContext publishes the current records through this form's own master interface, which the
 * operation and bill of material grids follow. Moves in the grid, clicks in the graph and changed
 * records lead back to RefreshContext, while Notifying, IsClosing and m_destroying hold it off.
 */
#include "plugins/processmodeling/OVSourcingProcess_FRM.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/processmodeling/OVSourcingProcessOptionsForm_FRM.h"

namespace sourcing_process_form {

// Message ids resolved by the international service: the hints of the selector and options
// buttons, the second also the caption of the options window.
constexpr int32_t SShowSelector = 12623, SOptions = 12640;
// The first two are tested with IDIsClass on a record id. The last three are compared with the
// record's cls field, which decides the kind page shown and the extra key published by
// RefreshContext.
constexpr int32_t kSourcingProcessClass = 33, kProcessStepClass = 61, kManufacturingClass = 77,
                  kPurchasingClass = 78, kDistributionClass = 81;
// With this flag among the creation flags, AfterConstruction does not open the selector.
const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kNoCaptionFlag = QStringLiteral("{ED35A5F1-CA96-11D2-9BE1-00805F4955AC}");
const QString kBucketPlugInGUID = QStringLiteral("{E6422F87-E771-11D2-BC94-00805F53AEEF}");
const QString kBucketsVerbGUID = QStringLiteral("{E6422F86-E771-11D2-BC94-00805F53AEEF}");
const QString kPickerView = QStringLiteral("COVPickerSelectedView");
const QString kNoData = QStringLiteral("No data can be displayed for this selection.");
// The process keys a master may hold, in the order they are looked for.
const char* const kProcessKeys[] = {"BOManufacturingProcess.Id", "BODistributionProcess.Id", "BOPurchasingProcess.Id",
                                    "BOSourcingProcess.Id"};

// Registered by a static object, so the form is known as soon as the module is loaded. Only size
// and caption are set here; the controls come from the constructor.
const TFormResourceRegistration formResource(TOVSourcingProcessForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSourcingProcessForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Sourcing Process"));
});
const TOVDataAppletClassRegistration<TOVSourcingProcessForm> formOperations;

// Looks at the number of values only, not at what they are. A true result therefore does not
// promise a usable id, and FirstValue has to test for null itself.
bool Holds(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(key, count) == S_OK && count > 0;
}

// A missing master, a failing call and a null or empty value all become COVAPIInvalidRecordID, so
// callers have a single case to test.
int32_t FirstValue(IOVMasterData* master, const QString& key) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(key, 0, value) != S_OK || value.IsNull() || value.IsEmpty())
    return COVAPIInvalidRecordID;
  return value.ToInteger();
}

// Keeps a missing field or an empty reference as Null instead of turning it into the number 0,
// which would look like an id.
OleVariant IdOrNull(TField* field) {
  return !field || field->IsNull() ? OleVariant::Null() : OleVariant(field->AsInteger());
}

}  // namespace sourcing_process_form

using namespace sourcing_process_form;

// Writes an entry line when constructed and an exit line when destroyed, so early returns and
// exceptions are traced too. It keeps a reference to the form and the bare name pointer: use it as
// a local variable with a string literal.
class TOVSourcingProcessForm::TTraceScope {
 public:
  TTraceScope(TOVSourcingProcessForm& form, const char* method) : m_form(form), m_method(method) {
    Line(QStringLiteral("+ENTER--> "));
  }
  ~TTraceScope() { Line(QStringLiteral("-EXIT<--- ")); }

 private:
  // The service is asked for anew for each line; without one nothing is written.
  void Line(const QString& sign) {
    if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
      trace->Trace(4, sign + QStringLiteral("TOVSourcingProcessForm.") + QLatin1StringView(m_method));
  }
  TOVSourcingProcessForm& m_form;
  const char* m_method;
};

// ---- the window

TOVSourcingProcessForm::TOVSourcingProcessForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 4010);
  // The data sources must exist before the pages are created, because the edits and grids take
  // them as they are made. They stay without a data set until AfterConstruction has the data
  // module.
  for (auto [member, name] : {std::pair{&SourcingProcessDS, "SourcingProcessDS"}, std::pair{&ProcessStepDS, "ProcessStepDS"},
                              std::pair{&WarehouseItemDS, "WarehouseItemDS"}, std::pair{&PlanningWIGDS, "PlanningWIGDS"}})
    *member = MakeComponent<TDataSource>(*this, QString::fromLatin1(name));
  SourcePopupMenu = new TPopupMenu(this);
  SourcePopupMenu->SetName(QStringLiteral("SourcePopupMenu"));
  ColorDialog = new TColorDialog(this);
  ColorDialog->SetName(QStringLiteral("ColorDialog"));

  // The selector's tool is created hidden and before the client-aligned DetailPanel, which takes
  // the remaining room. OpenSelector shows it once there is a picker to put into PickerHostPanel.
  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(169);
  PickerAppletTool->SetSizeable(true);
  PickerAppletTool->SetVisible(false);
  // Contained forms are fitted to their host panels by ResizeAllContainedForms, so a moved edge of
  // the tool has to call it. The destructor removes this handler before the controls go.
  PickerAppletTool->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  PickerHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerHostPanel"));
  PickerHostPanel->SetAlign(alClient);
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  DetailPanel = MakeControl<TPanel>(this, this, QStringLiteral("DetailPanel"));
  DetailPanel->SetAlign(alClient);
  DetailPanel->SetBevelOuter(bvNone);
  // Shares DetailPanel with the page control; SetDataVisible shows one of the two and hides the
  // other.
  NoDisplayLabel = MakeControl<TLabel>(this, DetailPanel, QStringLiteral("NoDisplayLabel"), 16, 16, 400, 16);
  NoDisplayLabel->SetCaption(kNoData);
  SourcingProcessPageControl = MakeControl<TPageControl>(this, DetailPanel, QStringLiteral("SourcingProcessPageControl"));
  SourcingProcessPageControl->SetAlign(alClient);
  SourcingProcessPageControl->SetPopupMenu(SourcePopupMenu);
  // The order of the calls gives the page indexes 0, 1 and 2 that SaveClassContext stores.
  // Inserting a page between them changes what an already stored index selects.
  auto sheet = [this](TPageControl* control, const char* name, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetCaption(QString::fromLatin1(caption));
    page->SetPageControl(control);
    return page;
  };
  DescriptionTabSheet = sheet(SourcingProcessPageControl, "DescriptionTabSheet", "Description");
  OrderSizeTabSheet = sheet(SourcingProcessPageControl, "OrderSizeTabSheet", "Order Size/Order Grouping");
  ProcessStepsTabSheet = sheet(SourcingProcessPageControl, "ProcessStepsTabSheet", "Process Steps");
  // Keep this order: CreateOrderSizePage attaches its key filter to edits it looks up in Edits,
  // among them weight, cost and the effectivity and expiry quantities, which are put there by
  // CreateDescriptionPage.
  CreateDescriptionPage();
  CreateOrderSizePage();
  CreateProcessStepsPage();
  SourcingProcessPageControl->SetActivePage(DescriptionTabSheet);

  // The dialog gets its data set in AfterConstruction and is run by ChooseBucketSeries, which
  // reads the chosen record from that same table afterwards.
  BucketTypeLookupDialog = new TOVDBLookupDialog(this);
  BucketTypeLookupDialog->SetName(QStringLiteral("BucketTypeLookupDialog"));
  BucketTypeLookupDialog->Set_DialogCaption(QStringLiteral("Bucket Selector"));
  BucketTypeLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Bucket Code:"));
  BucketTypeLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  BucketTypeLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (auto [field, title, width] : {std::tuple{"code", "Code", 70}, std::tuple{"description", "Description", 100}}) {
    TColumn* column = BucketTypeLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the columns as set by hand, so that the two above are used rather than one for each
  // field of the data set.
  BucketTypeLookupDialog->Get_Columns().SetState(csCustomized);
  BucketTypeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  BucketTypeLookupDialog->Set_ReadOnly(true);

  SourcingIniOut = new TIniOut(this);
  SourcingIniOut->SetName(QStringLiteral("SourcingIniOut"));
  SourcingIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // (No item for a page control of another name: it would restore nothing.)
  for (const char* entry : {"PickerAppletTool;Width;169;;;0;0", "PickerAppletTool;Visible;True;;;0;0"})
    SourcingIniOut->Items().Add(QString::fromLatin1(entry));
}

// Taking the form apart can itself raise events. The flag is set first so that handlers return at
// once, and the event hooks are removed before the objects they use are released.
TOVSourcingProcessForm::~TOVSourcingProcessForm() {
  m_destroying = true;
  PickerAppletTool->OnResize = nullptr;
  PickerHostPanel->OnResize = nullptr;
  NetGraph->OnClick = nullptr;
  for (TDataSource* source : {SourcingProcessDS, ProcessStepDS, WarehouseItemDS, PlanningWIGDS}) {
    // Detaching a data set is a data change in itself, so the handler is removed before SetDataSet
    // is called.
    source->OnDataChange = nullptr;
    source->SetDataSet(nullptr);
  }
  LastClickedNode = nullptr;
  // StepGraph is still null when the form is destroyed before AfterConstruction has reached the
  // point where it is made.
  if (StepGraph) StepGraph->StepList.Clear();
  Picker.Reset();
  ColorOptions.Reset();
}

// Makes a label and a bound edit in one line and files the edit in Edits under the full field
// name. The edit starts at left + labelWidth + 4: with 8 and 170 that is 182, in line with the
// combo box and the button edit of the order size page. Without a source it is bound to
// SourcingProcessDS. Use each field once, since a second row would replace the entry and repeat
// the component names.
TOVDBEdit* TOVSourcingProcessForm::Row(QWidget* parent, const char* caption, const QString& field, int left, int top,
                                       int width, bool readOnly, TDataSource* source, int labelWidth) {
  // Field paths hold brackets and dots, which a component name may not. For example
  // "[BOManufacturingProcess].siteP.code" becomes "BOManufacturingProcesssitePcode", to which
  // Label or DBEdit is added.
  QString base = field;
  base.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
  // Without a caption the caller has made the label.
  if (*caption) {
    auto* label = MakeControl<TLabel>(this, parent, base + QStringLiteral("Label"), left, top + 3, labelWidth, 13);
    label->SetCaption(QString::fromLatin1(caption));
  }
  auto* edit = MakeControl<TOVDBEdit>(this, parent, base + QStringLiteral("DBEdit"), left + labelWidth + 4, top,
                                      width, 21);
  edit->SetDataSource(source ? source : SourcingProcessDS);
  edit->SetDataField(field);
  if (readOnly) edit->SetReadOnly(true);
  Edits[field] = edit;
  return edit;
}

void TOVSourcingProcessForm::CreateDescriptionPage() {
  QWidget* p = DescriptionTabSheet;
  Row(p, "Code:", QStringLiteral("code"), 8, 8, 200, true);
  Row(p, "Description:", QStringLiteral("description"), 8, 34, 420, false);
  Row(p, "Type:", QStringLiteral("Calc_SourcingProcessType"), 8, 60, 200, true);
  // Holds one page for each kind of process. Its tabs are hidden because the user does not choose
  // here: Notified activates the page that fits the record's cls.
  KindPageControl = MakeControl<TPageControl>(this, p, QStringLiteral("KindPageControl"), 4, 84, 580, 56);
  auto kind = [this](const char* name) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetPageControl(KindPageControl);
    page->SetTabVisible(false);
    return page;
  };
  ManufactTabSheet = kind("ManufactTabSheet");
  DistributionTabSheet = kind("DistributionTabSheet");
  PurchasingTabSheet = kind("PurchasingTabSheet");
  const QString manufacturing = QStringLiteral("[BOManufacturingProcess].");
  Row(ManufactTabSheet, "Site:", manufacturing + QStringLiteral("siteP.code"), 4, 2, 200, true);
  Row(ManufactTabSheet, "Site Description:", manufacturing + QStringLiteral("siteP.description"), 4, 28, 420, true);
  const QString distribution = QStringLiteral("[BODistributionProcess].");
  Row(DistributionTabSheet, "Warehouse From:", distribution + QStringLiteral("warehouseSupplyingP.uniqueCode"), 4, 2,
      300, true);
  Row(DistributionTabSheet, "Warehouse To:", distribution + QStringLiteral("warehouseReceivingP.uniqueCode"), 4, 28,
      300, true);
  const QString purchasing = QStringLiteral("[BOPurchasingProcess].");
  Row(PurchasingTabSheet, "Buy-from Supplier:", purchasing + QStringLiteral("supplierBuyFromP.code"), 4, 2, 200, true);
  Row(PurchasingTabSheet, "Ship-from Supplier :", purchasing + QStringLiteral("supplierShipFromP.code"), 4, 28, 200,
      true);
  KindPageControl->SetActivePage(ManufactTabSheet);
  Row(p, "Weight:", QStringLiteral("weight"), 8, 146, 120, false);
  Row(p, "Cost:", QStringLiteral("cost"), 8, 172, 120, false);
  Row(p, "Process Step Count:", QStringLiteral("processStepPV.Count()"), 8, 198, 120, true);
  auto date = [this, p](const char* name, const char* caption, const char* field, int top) {
    auto* label = MakeControl<TLabel>(this, p, QString::fromLatin1(name) + QStringLiteral("Label"), 300, top + 3, 130, 13);
    label->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVDBDateTimeEdit>(this, p, QString::fromLatin1(name), 434, top, 150, 21);
    edit->SetDataSource(SourcingProcessDS);
    edit->SetDataField(QString::fromLatin1(field));
    return edit;
  };
  EffectivityDateEdit = date("EffectivityDateEdit", "Effectivity Date:", "effectivityDate", 146);
  ExpiryDateEdit = date("ExpiryDateEdit", "Expiry Date:", "expiryDate", 172);
  auto* supplyLabel = MakeControl<TLabel>(this, p, QStringLiteral("SupplyTimeLabel"), 300, 201, 130, 13);
  supplyLabel->SetCaption(QStringLiteral("Supply Time:"));
  SupplyTimeEdit = MakeControl<TOVDBDurationEdit>(this, p, QStringLiteral("SupplyTimeEdit"), 434, 198, 150, 21);
  SupplyTimeEdit->SetDataSource(SourcingProcessDS);
  SupplyTimeEdit->SetDataField(QStringLiteral("supplyTime"));
  Row(p, "Effectivity Quantity:", QStringLiteral("effectivityQty"), 8, 224, 120, false);
  Row(p, "Expiry Quantity:", QStringLiteral("expiryQty"), 300, 224, 150, false);

  WhereUsedPageControl = MakeControl<TPageControl>(this, p, QStringLiteral("WhereUsedPageControl"), 4, 254, 640, 200);
  WhereUsedPageControl->SetPopupMenu(SourcePopupMenu);
  auto page = [this](const char* name, const char* caption) {
    auto* made = new TTabSheet(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    made->SetPageControl(WhereUsedPageControl);
    return made;
  };
  // Both where-used grids are display only. The options given here stay for PWIGGrid, while
  // ItemGrid gets another set in AfterConstruction; SetReadOnly is separate from the options and
  // still holds for it.
  auto grid = [this](TTabSheet* sheet, const char* name, TDataSource* source,
                     std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
    auto* made = MakeControl<TOVDBGrid>(this, sheet, QString::fromLatin1(name));
    made->SetAlign(alClient);
    made->SetDataSource(source);
    made->SetReadOnly(true);
    made->SetPopupMenu(SourcePopupMenu);
    made->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                      dgAlwaysShowSelection});
    for (auto [field, caption, width] : columns) {
      TColumn* column = made->Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      column->Title().SetCaption(QString::fromLatin1(caption));
      column->SetWidth(width);
    }
    made->Columns().SetState(csCustomized);
    return made;
  };
  ItemGrid = grid(page("ItemsTabSheet", "Items Where-used"), "ItemGrid", WarehouseItemDS,
                  {{"warehouseP.uniqueCode", "Warehouse", 110},
                   {"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 80},
                   {"code", "Item", 100},
                   {"description", "Description", 170},
                   {"calculated_isDefaultItemSource", "Default Sourcing Process", 140}});
  PWIGGrid = grid(page("PWIGTabSheet", "Planning Item Groups Where-used"), "PWIGGrid", PlanningWIGDS,
                  {{"code", "Code", 120}, {"description", "Description", 220}, {"Calc_IsDefaultPWIG", "Default", 80}});
}

// Besides the controls this page sets up the numeric key filter, which also covers four edits of
// the description page. Which of the grouping fields is enabled depends on the method and is
// decided in SourcingProcessDSDataChange.
void TOVSourcingProcessForm::CreateOrderSizePage() {
  QWidget* p = OrderSizeTabSheet;
  auto* methodLabel = MakeControl<TLabel>(this, p, QStringLiteral("OrderQtyMethodLabel"), 8, 11, 170, 13);
  methodLabel->SetCaption(QStringLiteral("Order Quantity Method:"));
  OrderQtyMethodDBLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, p, QStringLiteral("OrderQtyMethodDBLookupComboBox"), 182, 8, 200, 21);
  OrderQtyMethodDBLookupComboBox->SetDataSource(SourcingProcessDS);
  OrderQtyMethodDBLookupComboBox->SetDataField(QStringLiteral("orderQuantityMethod"));
  OrderQtyMethodDBLookupComboBox->SetKeyField(QStringLiteral("ID"));
  OrderQtyMethodDBLookupComboBox->SetListField(QStringLiteral("String"));
  OrderQtyMethodDBLookupComboBox->setMaxVisibleItems(4);
  // Qt emits activated only when the user picks an entry, not when the value changes in code.
  // Moving to another record therefore does not open the bucket dialog. The combo box is also the
  // context object, so the connection ends with it.
  QObject::connect(OrderQtyMethodDBLookupComboBox, &QComboBox::activated, OrderQtyMethodDBLookupComboBox,
                   [this](int) { OrderQtyMethodDBLookupComboBoxClick(); });
  OrderGroupingBucketTypeLabel = MakeControl<TLabel>(this, p, QStringLiteral("OrderGroupingBucketTypeLabel"), 8, 37, 170, 13);
  OrderGroupingBucketTypeLabel->SetCaption(QStringLiteral("Order Grouping Bucket Series:"));
  OrderGroupingBucketTypeEdit =
      MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("OrderGroupingBucketTypeEdit"), 182, 34, 200, 21);
  OrderGroupingBucketTypeEdit->SetDataSource(SourcingProcessDS);
  OrderGroupingBucketTypeEdit->SetDataField(QStringLiteral("orderGroupingBucketTypeP.code"));
  OrderGroupingBucketTypeEdit->OnButtonClick = [this](TObject*) { ChooseBucketSeries(); };
  OrderGroupingBucketTypeEdit->OnKeyPress = [](TObject*, QChar&) {};
  OrderGroupingHorizonLabel = MakeControl<TLabel>(this, p, QStringLiteral("OrderGroupingHorizonLabel"), 8, 63, 170, 13);
  OrderGroupingHorizonLabel->SetCaption(QStringLiteral("Order Grouping Horizon:"));
  // The caption is empty because the label was made just above as a member of its own: it has to
  // be enabled and disabled together with this edit.
  OrderGroupingHorizonEdit = Row(p, "", QStringLiteral("orderGroupingHorizon"), 8, 60, 200, false, nullptr, 170);
  OrderQuantityIncrementEdit = Row(p, "Order Quantity Increment:", QStringLiteral("orderQuantityIncrement"), 8, 86, 200,
                                   false, nullptr, 170);
  MinOrderQuantityEdit = Row(p, "Minimum Order Quantity:", QStringLiteral("minOrderQuantity"), 8, 112, 200, false,
                             nullptr, 170);
  MaxOrderQuantityEdit = Row(p, "Maximum Order Quantity:", QStringLiteral("maxOrderQuantity"), 8, 138, 200, false,
                             nullptr, 170);
  // Each name listed must already have been passed to Row, as the entry found in Edits is used
  // without a test.
  for (const char* field : {"weight", "cost", "effectivityQty", "expiryQty", "orderGroupingHorizon",
                            "orderQuantityIncrement", "minOrderQuantity", "maxOrderQuantity"})
    Edits[QString::fromLatin1(field)]->OnKeyPress = [](TObject*, QChar& key) {
      // A null character tells the edit to drop the key; leaving the key untouched lets it
      // through.
      if (!PositiveDBEditKeyPress(key)) key = QChar();
    };
}

// Builds two nested splitters. The outer one has the grid and graph pages in its first part and
// the inner splitter in its second; the inner one holds the host panels for operations and for
// bills of material. The panels stay empty until AfterConstruction runs the verbs for the two
// detail grids.
void TOVSourcingProcessForm::CreateProcessStepsPage() {
  ProcessStepAndDetailSplitter =
      MakeControl<TRzSplitter>(this, ProcessStepsTabSheet, QStringLiteral("ProcessStepAndDetailSplitter"));
  ProcessStepAndDetailSplitter->SetAlign(alClient);
  ProcessStepAndDetailSplitter->SetOrientation(orVertical);
  ProcessStepAndDetailSplitter->SetUsePercent(true);
  ProcessStepAndDetailSplitter->SetPercent(32);
  ProcessStepPageControl = MakeControl<TPageControl>(this, ProcessStepAndDetailSplitter->UpperLeft(),
                                                     QStringLiteral("ProcessStepPageControl"));
  ProcessStepPageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    auto* made = new TTabSheet(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    made->SetPageControl(ProcessStepPageControl);
    return made;
  };
  GridTabSheet = page("GridTabSheet", "Grid");
  GraphTabSheet = page("GraphTabSheet", "Graph");
  // The two pages publish different steps, the grid its current record and the graph its selected
  // nodes, so changing the page changes the context even though no record has moved.
  ProcessStepPageControl->OnChange = [this](TObject*) {
    if (!m_loading) RefreshContext();
  };
  auto* header = MakeControl<TPanel>(this, GridTabSheet, QStringLiteral("LegendPanel"));
  header->SetAlign(alTop);
  header->SetHeight(25);
  header->SetBevelOuter(bvNone);
  int left = 6;
  // Captures left by reference and moves it on by 170 with each call, so the squares stand at 6,
  // 176 and 346.
  auto legend = [&](const char* name, const char* caption) {
    auto* square = MakeControl<TShape>(this, header, QString::fromLatin1(name), left, 4, 17, 17);
    auto* label = MakeControl<TLabel>(this, header, QString::fromLatin1(name) + QStringLiteral("Label"), left + 22, 6,
                                      130, 13);
    label->SetCaption(QString::fromLatin1(caption));
    left += 170;
    return square;
  };
  ProcessStepPredLegend = legend("ProcessStepPredLegend", "Predecessors");
  ProcessStepSuccLegend = legend("ProcessStepSuccLegend", "Successors");
  CurrentProcessStepLegend = legend("CurrentProcessStepLegend", "Current Process Step");
  // Only the neighbour colours can be chosen by a click. The current step is painted in the system
  // highlight colour and its square has no handler.
  ProcessStepPredLegend->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { LegendMouseDown(true); };
  ProcessStepSuccLegend->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { LegendMouseDown(false); };
  ProcessStepsGrid = MakeControl<TOVDBGrid>(this, GridTabSheet, QStringLiteral("ProcessStepsGrid"));
  ProcessStepsGrid->SetAlign(alClient);
  ProcessStepsGrid->SetDataSource(ProcessStepDS);
  ProcessStepsGrid->SetPopupMenu(SourcePopupMenu);
  // The multiplier is the one column that can be edited; the others stay read-only even when
  // ApplyReadOnly makes the grid writable.
  for (auto [field, caption, width, readOnly] :
       {std::tuple{"code", "Process Step", 160, true}, std::tuple{"multiplier", "Multiplier", 80, false},
        std::tuple{"Lkp_Type", "Type", 110, true},
        std::tuple{"Calc_isSupplyingProcessStep", "Supplying Process Step", 140, true}}) {
    TColumn* column = ProcessStepsGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
    column->SetReadOnly(readOnly);
  }
  ProcessStepsGrid->Columns().SetState(csCustomized);
  ProcessStepsGrid->OnDrawColumnCell = [this](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                              TGridDrawState state) {
    ProcessStepsGridDrawColumnCell(rect, dataCol, column, state);
  };
  // The graph control is configured here and filled later: TOVProcessStepGraph, made in
  // AfterConstruction, works on this same object.
  NetGraph = MakeControl<TOVNetGraph>(this, GraphTabSheet, QStringLiteral("NetGraph"));
  NetGraph->SetAlign(alClient);
  ConfigureProcessStepGraph(*NetGraph, this);
  NetGraph->OnClick = [this](TOVNetGraph*, TOVDisplayElement* element, TOVLayer*) { NetGraphClick(element); };
  ProcessStepPageControl->SetActivePage(GridTabSheet);

  OperationAndBOMSplitter = MakeControl<TRzSplitter>(this, ProcessStepAndDetailSplitter->LowerRight(),
                                                     QStringLiteral("OperationAndBOMSplitter"));
  OperationAndBOMSplitter->SetAlign(alClient);
  OperationAndBOMSplitter->SetOrientation(orVertical);
  OperationAndBOMSplitter->SetUsePercent(true);
  OperationAndBOMSplitter->SetPercent(50);
  OperationsHostPanel = MakeControl<TOVAppletHostPanel>(this, OperationAndBOMSplitter->UpperLeft(),
                                                        QStringLiteral("OperationsHostPanel"));
  BOMsHostPanel =
      MakeControl<TOVAppletHostPanel>(this, OperationAndBOMSplitter->LowerRight(), QStringLiteral("BOMsHostPanel"));
  // Both panels hold contained forms, which have to be fitted again whenever a splitter moves or
  // the window changes size.
  for (TOVAppletHostPanel* host : {OperationsHostPanel, BOMsHostPanel}) {
    host->SetAlign(alClient);
    host->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  }
}

// ---- construction

void TOVSourcingProcessForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  // Set before anything below can bring in a master or move a record, as RefreshContext and
  // NetGraphClick depend on these two.
  Notifying = false;
  LastClickedNode = nullptr;
  // The form is passed as the owner of the data module. The controls reach its tables through the
  // form's data sources.
  DataModule = TDataModule::Create<TOVSourcingProcessDatamodule>(this);
  SourcingProcessDS->SetDataSet(DataModule->SourcingProcessTable_);
  ProcessStepDS->SetDataSet(DataModule->ProcessStepTable_);
  WarehouseItemDS->SetDataSet(DataModule->WarehouseItemTable_);
  PlanningWIGDS->SetDataSet(DataModule->PlanningWIGTable_);
  // Attached after the data sets, and still idle while m_loading is true. The planning item groups
  // have no handler because RefreshContext publishes nothing from their table.
  SourcingProcessDS->OnDataChange = [this](TObject*, TField* field) { SourcingProcessDSDataChange(field); };
  ProcessStepDS->OnDataChange = [this](TObject*, TField*) { ProcessStepDSDataChange(); };
  WarehouseItemDS->OnDataChange = [this](TObject*, TField*) { WarehouseItemDSDataChange(); };
  BucketTypeLookupDialog->Set_DataSet(DataModule->LkpBucketTypeTable_);
  OrderQtyMethodDBLookupComboBox->SetListSource(DataModule->OrderQtyMethodDS);
  ItemGrid->SetOptions({dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                        dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit});
  // A provisional setting with row selection; ApplyReadOnly below replaces it with the one that
  // fits the applet's read-only state.
  SetStepGridOptions(true);
  SetDataVisible(false);

  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without an international service the hints and colour captions are empty, and the buttons are
  // made all the same.
  auto text = [&intl](int32_t id) { return intl ? intl->GetResMsg(id) : QString(); };
  StartToolbarButtonGroup(true);
  SelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), text(SShowSelector), 3);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), text(SOptions), 6);
  SetToolbarButton(OptionsButton, true, true, false);

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSession> session = GetSession();
  // The button is made only if the session knows the class, the verb is available in this
  // document, and plug-in and verb are both found. Otherwise BucketsButton keeps its initial
  // value; ToolbarButtonClick ignores negative cookies before it compares any.
  if (browser && session && session->GetClassID(QStringLiteral("BOSourcingProcess")) != COVAPIInvalidClassID &&
      browser->IsVerbAvailable(kBucketsVerbGUID, GetDocumentForm().get())) {
    if (ComPtr<IOVPlugIn> buckets = browser->FindPlugInByGUID(kBucketPlugInGUID))
      if (ComPtr<IOVPlugInVerb> verb = buckets->FindVerbByGUID(kBucketsVerbGUID))
        BucketsButton = AddToolbarButton(OleVariant(kBucketsVerbGUID), verb->Get_Hint(), 6);
  }
  // Comes before the detail grids, so the selector, if wanted, is already this form's master when
  // they are attached.
  if (!HasCreationFlag(kVirtualMasterFlag)) OpenSelector();
  ExecuteDetailGrid(OperationGridVerbGUID);
  ExecuteDetailGrid(BillOfMaterialGridVerbGUID);

  // Captions are measured with the form's own font at the time of the call. Until this object
  // exists BuildGraph returns without doing anything.
  StepGraph = std::make_unique<TOVProcessStepGraph>(*NetGraph, [this](const QString& caption) {
    return QFontMetrics(font()).horizontalAdvance(caption);
  });
  // The verb for the colour service runs with this form's controller as container, and the colour
  // interface is then asked of that same controller, so the order matters. It may still be null,
  // and code that reads or stores colours tests for that.
  if (browser) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    browser->ExecuteVerb(ColorServiceVerbGUID, container.get());
  }
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (ColorOptions)
    for (const TOVSourcingProcessColor& color : SourcingProcessColors)
      ColorOptions->RegisterColor(QString::fromLatin1(color.name), text(color.caption), int32_t(color.defaultColor),
                                  false, 0);
  // Has to follow the registration above, since it fetches the colours by the names registered
  // there.
  ColorLegends();
  ApplyReadOnly();
  // Last step on purpose: from here on the data source handlers act on changes, and by now the
  // graph, colours and detail grids they touch are in place.
  m_loading = false;
}

// Runs a verb that makes a contained grid and makes this form its master, with process steps as
// the drill-down class. The host panel comes from GetContainedFormWinControlByGUID. An unavailable
// verb, or a result without IOVDetailData, ends the work without an error.
void TOVSourcingProcessForm::ExecuteDetailGrid(const QString& verb) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser || !browser->IsVerbAvailable(verb, GetDocumentForm().get())) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(verb, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  ComPtr<IOVDetailData> detail = unknown ? unknown.Query<IOVDetailData>() : nullptr;
  if (!detail) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  detail->SetMaster(OleVariant(master), true);
  detail->SetDrillDownContext(master.get(), kProcessStepClass, QString());
}

// Creates the picker and makes it the master this form follows. It is called at start and again
// when another master has gone. Picker stays null when the verb is unavailable or its result is no
// picker form, so callers must test it.
void TOVSourcingProcessForm::OpenSelector() {
  TTraceScope trace(*this, "OpenSelector");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser || !browser->IsVerbAvailable(SourcingProcessPickerVerbGUID, GetDocumentForm().get())) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(SourcingProcessPickerVerbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  Picker = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!Picker) return;
  // The connection is made first; the button and the tool are then set to shown, so that this is
  // the state that remains after the change of master.
  GetDetailInterface()->SetMaster(OleVariant(unknown.Query<IOVMasterData>()), true);
  SetToolbarButton(SelectorButton, true, true, true);
  PickerAppletTool->SetVisible(true);
  Picker->Set_SelectedView(ReadPersistentPropertyWithDefault(kPickerView, OleVariant(0)).ToInteger());
  ResizeAllContainedForms();
}

void TOVSourcingProcessForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOProcessStep")), true, false);
  for (const char* name : {"BOSite", "BOWarehouse", "BOPlanningWarehouseItemGroup", "BOBucketType", "BOProject",
                           "BOSupplier", "BOProjectWarehouseSKUItem", "BOManufacturingProcess", "BODistributionProcess",
                           "BOPurchasingProcess"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVSourcingProcessForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << SourcingProcessPickerVerbGUID << OperationGridVerbGUID << BillOfMaterialGridVerbGUID;
}

// Puts each key into an image of its own, so that a master needs to offer one of them rather than
// all. StartNewImage goes between keys, not before the first: five keys give four calls.
void TOVSourcingProcessForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  bool first = true;
  for (const char* key : {"BOSourcingProcess.Id", "BOManufacturingProcess.Id", "BODistributionProcess.Id",
                          "BOPurchasingProcess.Id", "BOProcessStep.Id"}) {
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(key), 0);
  }
}

void TOVSourcingProcessForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOSourcingProcess")), QStringLiteral("cost"), true);
}

// Tells the framework where a form made by one of the three verbs is placed. Case is ignored
// because the same GUID may be written in upper or lower case; other GUIDs go to the base class.
TWinControl* TOVSourcingProcessForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(SourcingProcessPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerHostPanel;
  if (guid.compare(OperationGridVerbGUID, Qt::CaseInsensitive) == 0) return OperationsHostPanel;
  if (guid.compare(BillOfMaterialGridVerbGUID, Qt::CaseInsensitive) == 0) return BOMsHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- class context

void TOVSourcingProcessForm::SaveClassContext() {
  // The names and meanings written here must match those read in LoadClassContext: percentages for
  // the splitters, page indexes for the page controls. The colours are stored through the colour
  // service, and the picker's view is written in FormCloseQuery instead.
  TOVDataAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("COVProcessStepAndDetailSplitterPercentage"),
                          OleVariant(ProcessStepAndDetailSplitter->Percent()));
  WritePersistentProperty(QStringLiteral("COVOperationAndBOMSplitterPercentage"),
                          OleVariant(OperationAndBOMSplitter->Percent()));
  WritePersistentProperty(QStringLiteral("COVProcessStepSelectedPage"),
                          OleVariant(ProcessStepPageControl->ActivePageIndex()));
  WritePersistentProperty(QStringLiteral("COVWhereUsedSelectedPage"), OleVariant(WhereUsedPageControl->ActivePageIndex()));
  WritePersistentProperty(QStringLiteral("COVSourcingSelectedPage"),
                          OleVariant(SourcingProcessPageControl->ActivePageIndex()));
  if (ComPtr<IOVOptions> options = ColorOptions ? ColorOptions.Query<IOVOptions>() : nullptr)
    options->SaveToRegistry();
}

void TOVSourcingProcessForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // The stored colours are loaded before ColorLegends below copies them into the form and the
  // graph.
  if (ComPtr<IOVOptions> options = ColorOptions ? ColorOptions.Query<IOVOptions>() : nullptr)
    options->LoadFromRegistry();
  // The fallbacks 32 and 50 repeat the percentages set when the splitters were made, so a first
  // start looks the same with or without stored values.
  auto read = [this](const char* name, int fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(fallback)).ToInteger();
  };
  ProcessStepAndDetailSplitter->SetPercent(read("COVProcessStepAndDetailSplitterPercentage", 32));
  OperationAndBOMSplitter->SetPercent(read("COVOperationAndBOMSplitterPercentage", 50));
  ColorLegends();
  // An index at or beyond the page count selects the last page.
  auto page = [&](TPageControl* control, const char* name) {
    // Guards against stored indexes that no longer fit. On a control with two pages a stored 5
    // gives min(5, 1) = 1, and a stored -1 gives 0.
    const int index = std::max(0, read(name, 0));
    control->SetActivePageIndex(std::min(index, control->PageCount() - 1));
  };
  page(ProcessStepPageControl, "COVProcessStepSelectedPage");
  page(WhereUsedPageControl, "COVWhereUsedSelectedPage");
  page(SourcingProcessPageControl, "COVSourcingSelectedPage");
}

// Copies the colours of the service into the graph and the form, then paints the legend squares.
// StepGraph is used without a test because AfterConstruction makes it before it sets ColorOptions.
// Without the service the squares show the values the members already have.
void TOVSourcingProcessForm::ColorLegends() {
  if (ColorOptions) {
    // The order must follow SourcingProcessColors, as both are read with the same index: 0 to 2
    // are the step colours of the graph, 3 the predecessors, 4 the successors. LegendMouseDown
    // relies on 3 and 4 as well.
    TColor* members[] = {&StepGraph->FirstStepColor, &StepGraph->MiddleStepColor, &StepGraph->LastStepColor,
                         &PredecessorColor, &SuccessorColor};
    for (size_t k = 0; k < std::size(members); ++k)
      ColorOptions->Get_ColorByName(QString::fromLatin1(SourcingProcessColors[k].name), *members[k]);
  }
  ProcessStepPredLegend->Brush().SetColor(PredecessorColor);
  ProcessStepSuccLegend->Brush().SetColor(SuccessorColor);
  CurrentProcessStepLegend->Brush().SetColor(clHighlight);
}

// ColorLegends goes first: the repaint of the grid and the new graph both take their colours from
// the members it fills.
void TOVSourcingProcessForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!ColorOptions) return;
  ColorLegends();
  ProcessStepsGrid->update();
  BuildGraph();
}

void TOVSourcingProcessForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // A button that was not made may have a negative cookie; returning here keeps such a value from
  // matching a click.
  if (cookie < 0) return;
  if (cookie == SelectorButton) {
    PickerAppletTool->SetVisible(down);
    ResizeAllContainedForms();
  } else if (cookie == OptionsButton) {
    ShowOptions();
  } else if (cookie == BucketsButton) {
    ShowBuckets();
  }
}

void TOVSourcingProcessForm::ShowOptions() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  auto* options = TOVForm::Create<TOVSourcingProcessOptionsForm>(TOVContainedFormArgs{
      intl ? intl->GetResMsg(SOptions) : QString(), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // Closed by its own OK or Cancel: freed, not closed a second time (which
  // would store the off-screen place a closing form moves to).
  ShowModalAndFree(options);
}

void TOVSourcingProcessForm::ShowBuckets() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  // An applet from an earlier click that still reports a class name counts as open, and no second
  // one is started.
  if (BucketsApplet && !BucketsApplet->Get_ClassName().isEmpty()) return;
  // The buckets applet adds nothing to the compound caption.
  QString flags = browser->Get_BrowserCreationFlags();
  // Appended to the flags already present, so those stay in force, and only when missing, so that
  // repeated clicks do not lengthen the text.
  if (!flags.contains(kNoCaptionFlag)) browser->Set_BrowserCreationFlags(flags + kNoCaptionFlag);
  ComPtr<IOVContainerForm> top = QueryTo<IOVContainerForm>(GetTopMostAppletForm().get());
  const OleVariant made = browser->ExecuteVerb(kBucketsVerbGUID, top.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  BucketsApplet = unknown ? unknown.Query<IOVContainerForm>() : nullptr;
}

// ---- following the master

int32_t TOVSourcingProcessForm::SourcingProcessIdFromContext(IOVMasterData* master) {
  for (const char* key : kProcessKeys)
    if (Holds(master, QString::fromLatin1(key))) return FirstValue(master, QString::fromLatin1(key));
  return COVAPIInvalidRecordID;
}

void TOVSourcingProcessForm::NewMasterConnecting(IOVMasterData*) {
  // Remembers the state for MasterConnectionClosing. isHidden reports whether the tool itself was
  // hidden, whereas isVisible would also be false while a parent window is not shown.
  PickerWasVisible = !PickerAppletTool->isHidden();
  PickerAppletTool->SetVisible(false);
  // While another master leads, the selector button is disabled, but it keeps showing whether the
  // selector was open.
  SetToolbarButton(SelectorButton, true, false, PickerWasVisible);
  ResizeAllContainedForms();
}

void TOVSourcingProcessForm::MasterConnectionClosing(IOVMasterData* master) {
  // Puts back what NewMasterConnecting saved. If the closing master is the picker, compared by
  // IUnknown because COM guarantees one identity only for that interface, the reference is merely
  // dropped. For another master a new selector is opened at the process last shown.
  PickerAppletTool->SetVisible(PickerWasVisible);
  SetToolbarButton(SelectorButton, true, true, PickerWasVisible);
  // The selector itself closes only with this applet: it is not opened again.
  if (Picker && QueryTo<IUnknown>(master).get() == QueryTo<IUnknown>(Picker.get()).get()) {
    Picker.Reset();
    return;
  }
  if (IsClosing || m_destroying) return;
  // Read before OpenSelector, which replaces the master; the old one is then no longer needed to
  // find the node.
  const int32_t process = SourcingProcessIdFromContext(master);
  OpenSelector();
  if (Picker) Picker->LocateNode(QString(), process);
}

void TOVSourcingProcessForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                     const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  ResizeAllContainedForms();
}

// Brings the tables to the process and step the master names. A step without a process key leads
// to its process through the data module; with both keys both ids are taken as given. If no valid
// process results, or an exception is thrown, the tables are closed and the label is shown instead
// of the pages.
void TOVSourcingProcessForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Intermediate notifications are passed to the base class only; the tables move once the
  // selection has settled.
  if (!stability) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVSourcingProcessForm.Notified WITH STABILITY"));
  StartBusy();
  // Moving the tables fires the data source handlers. This flag stops RefreshContext from telling
  // the details about half-finished states; the one call at the end publishes the result.
  Notifying = true;
  TOVTable& processes = *DataModule->SourcingProcessTable_;
  TOVTable& steps = *DataModule->ProcessStepTable_;
  // The old ids let an unchanged process or step be left where it is. A closed or empty table
  // counts as the invalid id, so anything valid is then treated as new.
  const int32_t oldProcess = processes.Active() && !processes.IsEmpty() ? processes.GetRecordID() : COVAPIInvalidRecordID;
  const int32_t oldStep = steps.Active() && !steps.IsEmpty() ? steps.GetRecordID() : COVAPIInvalidRecordID;
  int32_t newProcess = COVAPIInvalidRecordID, newStep = COVAPIInvalidRecordID;
  bool hasProcess = false;
  for (const char* key : kProcessKeys) hasProcess = hasProcess || Holds(master, QString::fromLatin1(key));
  const QString stepKey = QStringLiteral("BOProcessStep.Id");
  const bool hasStep = Holds(master, stepKey);
  // Used both for a selection without a process and after an exception, so the two end in the same
  // state.
  auto hide = [this] {
    DataModule->CloseTables();
    AddToCompoundAppletCaption(QString());
    SetDataVisible(false);
  };
  try {
    if (hasStep && !hasProcess) {
      newStep = FirstValue(master, stepKey);
      // For an unknown step this is the invalid id, which leads to hide() below.
      newProcess = DataModule->SourcingProcessOfStep(newStep);
    } else if (hasProcess) {
      newProcess = SourcingProcessIdFromContext(master);
      if (hasStep) newStep = FirstValue(master, stepKey);
    }
    if (newProcess == COVAPIInvalidRecordID || !IDIsClass(newProcess, kSourcingProcessClass)) {
      hide();
    } else {
      // Opened before the controls are disabled, so that the data sources hear of the records when they are enabled.
      DataModule->OpenTables();
      // Both tables are held so that the controls do not follow each intermediate record. The
      // steps are released last, after the wanted step has been located.
      steps.DisableControls();
      processes.DisableControls();
      if (newProcess != oldProcess) {
        processes.SetRecordID(newProcess);
        // A class other than these three leaves the kind page as it was.
        const int32_t cls = processes.FieldByName(QStringLiteral("cls"))->AsInteger();
        if (cls == kManufacturingClass) KindPageControl->SetActivePage(ManufactTabSheet);
        else if (cls == kPurchasingClass) KindPageControl->SetActivePage(PurchasingTabSheet);
        else if (cls == kDistributionClass) KindPageControl->SetActivePage(DistributionTabSheet);
        AddToCompoundAppletCaption(processes.FieldByName(QStringLiteral("code"))->AsString());
      }
      ApplyReadOnly();
      SetDataVisible(true);
      // Released before the step is searched: the steps must already belong to the new process, or
      // FindRecordID would look among those of the old one.
      processes.EnableControls();
      // The steps have followed their process by now.
      if (newStep != oldStep && newStep != COVAPIInvalidRecordID && IDIsClass(newStep, kProcessStepClass))
        steps.FindRecordID(newStep);
      steps.EnableControls();
    }
  } catch (const Exception&) {
    while (processes.ControlsDisabled()) processes.EnableControls();
    while (steps.ControlsDisabled()) steps.EnableControls();
    // The loops above release whatever holds are left, since the exception may come before,
    // between or after the two DisableControls calls, and each table counts its own. Otherwise the
    // controls would stay frozen.
    hide();
  }
  // Must be cleared before RefreshContext below, which returns at once while it is set.
  Notifying = false;
  EndBusy();
  // The graph is built before the selection is set, because SyncGraphSelection looks for the node
  // of the current step.
  BuildGraph();
  SyncGraphSelection(steps.Active() && !steps.IsEmpty() ? steps.GetRecordID() : COVAPIInvalidRecordID);
  RefreshContext();
}

// Rebuilds this form's master context from scratch and then notifies the details. A manufacturing
// process with id 12 gives both BOSourcingProcess.Id = 12 and BOManufacturingProcess.Id = 12, so
// details may follow either key.
void TOVSourcingProcessForm::RefreshContext() {
  if (Notifying || !DataModule || IsClosing || m_destroying) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  master->Clear();
  TOVTable& processes = *DataModule->SourcingProcessTable_;
  TField* id = processes.Active() && !processes.IsEmpty() ? processes.FieldByName(QStringLiteral("id")) : nullptr;
  if (!id || id->IsNull()) {
    // The keys are added with Null rather than left out, so the details see that nothing is
    // selected. The early tests also cover a table that is closed or empty.
    master->Add(QStringLiteral("BOSourcingProcess.Id"), 0, OleVariant::Null());
    master->Add(QStringLiteral("BOBucketType.Id"), 0, OleVariant::Null());
  } else {
    master->Add(QStringLiteral("BOSourcingProcess.Id"), 0, OleVariant(id->AsInteger()));
    const int32_t cls = processes.FieldByName(QStringLiteral("cls"))->AsInteger();
    const char* kind = cls == kManufacturingClass   ? "BOManufacturingProcess.Id"
                       : cls == kPurchasingClass    ? "BOPurchasingProcess.Id"
                       : cls == kDistributionClass  ? "BODistributionProcess.Id"
                                                    : nullptr;
    if (kind) master->Add(QString::fromLatin1(kind), 0, OleVariant(id->AsInteger()));
    master->Add(QStringLiteral("BOBucketType.Id"), 0,
                IdOrNull(processes.FindField(QStringLiteral("orderGroupingBucketTypeP"))));
  }
  TOVTable& steps = *DataModule->ProcessStepTable_;
  // The grid gives one step, its current record, together with a count of 1, or Null without
  // records. The graph gives one value for each selected step node, and adds no step key when none
  // is selected.
  if (ProcessStepPageControl->ActivePage() == GridTabSheet) {
    if (!steps.Active() || steps.IsEmpty()) {
      master->Add(QStringLiteral("BOProcessStep.Id"), 0, OleVariant::Null());
    } else {
      master->Add(QStringLiteral("SelectedCount"), 0, OleVariant(1));
      master->Add(QStringLiteral("BOProcessStep.Id"), 0, OleVariant(steps.GetRecordID()));
    }
  } else if (ProcessStepPageControl->ActivePage() == GraphTabSheet) {
    // Elements whose data is not a process step are passed over by the cast.
    for (TOVDisplayElement* element : NetGraph->SelectedElements())
      if (auto* step = dynamic_cast<TOVSPProcessStep*>(element->Data()))
        master->Add(QStringLiteral("BOProcessStep.Id"), 0, OleVariant(step->Id));
  }
  TOVTable& items = *DataModule->WarehouseItemTable_;
  master->Add(QStringLiteral("BOWarehouseItem.Id"), 0,
              items.Active() && !items.IsEmpty() ? OleVariant(items.GetRecordID()) : OleVariant::Null());
  // Sent once, after the keys are complete, so the details do not react to a partly filled
  // context.
  NotifyAllDetails();
}

// ---- the steps

void TOVSourcingProcessForm::BuildGraph() {
  // Does nothing before the graph object and the data module exist, so callers need not know how
  // far construction has come.
  if (!StepGraph || !DataModule) return;
  StepGraph->BuildGraph([this](TOVSPProcessStepList& list) { DataModule->LoadProcessSteps(list); });
}

// An invalid id leaves the selection alone and only repaints. A valid id without a node in the
// graph clears the selection and selects nothing.
void TOVSourcingProcessForm::SyncGraphSelection(int32_t stepId) {
  if (stepId != COVAPIInvalidRecordID) {
    NetGraph->UnselectAll();
    if (TOVShapeNode* node = FindNodeByStepId(stepId)) NetGraph->SelectElement(node);
  }
  NetGraph->update();
}

void TOVSourcingProcessForm::NetGraphClick(TOVDisplayElement* element) {
  auto* node = dynamic_cast<TOVShapeNode*>(element);
  auto* step = node ? dynamic_cast<TOVSPProcessStep*>(node->Data()) : nullptr;
  // Clicks on empty space or on elements other than step nodes are ignored, as is a repeated click
  // on the node handled last.
  if (!step || node == LastClickedNode) return;
  DataModule->ProcessStepTable_->FindRecordID(step->Id);
  // Called here in addition to the table's own change event, so the context follows the click even
  // if the step's record was already current.
  RefreshContext();
  LastClickedNode = node;
}

// The order of the tests is the order of precedence: a selected cell keeps the highlight even if
// its step is a neighbour, and a step that is both predecessor and successor is shown as a
// predecessor. The test for the current step matters for cells of its row that are not selected
// themselves, as without row selection.
TOVStepCellColors TOVSourcingProcessForm::StepCellColors(int32_t rowStepId, TGridDrawState state) const {
  if (state.Contains(gdSelected)) return {clHighlight, clHighlightText};
  if (state.Contains(gdFixed)) return {clBtnFace, clWindowText};
  if (DataModule->IsPredecessor(rowStepId)) return {PredecessorColor, clWindowText};
  if (DataModule->IsSuccessor(rowStepId)) return {SuccessorColor, clWindowText};
  if (rowStepId != COVAPIInvalidRecordID && rowStepId == DataModule->CurrentStepId) return {clHighlight, clHighlightText};
  return {clWindow, clWindowText};
}

void TOVSourcingProcessForm::ProcessStepsGridDrawColumnCell(const TRect& rect, int dataCol, TColumn* column,
                                                            TGridDrawState state) {
  TOVTable& steps = *DataModule->ProcessStepTable_;
  // While painting, a database grid lets the fields return the values of the row being drawn. This
  // id is therefore the row's, and the current step has to come from DataModule->CurrentStepId.
  const int32_t id = steps.Active() && !steps.IsEmpty() ? steps.FieldByName(QStringLiteral("id"))->AsInteger()
                                                        : COVAPIInvalidRecordID;
  const TOVStepCellColors colors = StepCellColors(id, state);
  TCanvas& canvas = ProcessStepsGrid->Canvas();
  // Set before the default drawing, which paints the cell with these canvas colours.
  canvas.Brush.Color = colors.Brush;
  canvas.FontColor = colors.Font;
  ProcessStepsGrid->DefaultDrawColumnCell(rect, dataCol, column, state);
}

// Works on the member itself through a reference; cancelling the dialog leaves it unchanged. The
// colour is also handed to the service, from where SaveClassContext stores it. The graph needs no
// rebuilding, because it takes the three step colours and not these two.
void TOVSourcingProcessForm::LegendMouseDown(bool predecessors) {
  TColor& color = predecessors ? PredecessorColor : SuccessorColor;
  ColorDialog->Color = color;
  if (!ColorDialog->Execute()) return;
  color = ColorDialog->Color;
  if (ColorOptions)
    ColorOptions->Set_ColorByName(QString::fromLatin1(SourcingProcessColors[predecessors ? 3 : 4].name), color);
  (predecessors ? ProcessStepPredLegend : ProcessStepSuccLegend)->Brush().SetColor(color);
  ProcessStepsGrid->update();
}

// ---- data changes

void TOVSourcingProcessForm::WarehouseItemDSDataChange() {
  if (m_loading || m_destroying || IsClosing) return;
  RefreshContext();
  // The whole grid is repainted: a new current step changes which other rows are coloured as
  // neighbours, not just the row left and the row entered.
  ProcessStepsGrid->update();
}

void TOVSourcingProcessForm::ProcessStepDSDataChange() {
  if (m_loading || m_destroying) return;
  // Shares the refresh and repaint with the item handler; only the selection in the graph is added
  // here.
  WarehouseItemDSDataChange();
  TOVTable& steps = *DataModule->ProcessStepTable_;
  SyncGraphSelection(steps.Active() && !steps.IsEmpty() ? steps.GetRecordID() : COVAPIInvalidRecordID);
}

// Runs for a whole record, with a null field, and for a single changed field. The enabled state of
// the grouping fields is set in both cases; the limits are matched only after a change of one of
// their own fields.
void TOVSourcingProcessForm::SourcingProcessDSDataChange(TField* field) {
  if (m_loading || m_destroying) return;
  TOVTable& process = *DataModule->SourcingProcessTable_;
  if (!process.Active()) return;
  TField* methodField = process.FindField(QStringLiteral("orderQuantityMethod"));
  // Method 2 enables the bucket series and method 3 the horizon. An empty method counts as 0 and
  // disables both.
  const int method = methodField && !methodField->IsNull() ? methodField->AsInteger() : 0;
  OrderGroupingBucketTypeLabel->setEnabled(method == 2);
  OrderGroupingBucketTypeEdit->SetEnabled(method == 2);
  OrderGroupingHorizonLabel->setEnabled(method == 3);
  OrderGroupingHorizonEdit->SetEnabled(method == 3);
  if (!field) return;
  const QString name = field->FieldName();
  if (name == u"effectivityDate" || name == u"expiryDate") {
    TField* from = process.FieldByName(QStringLiteral("effectivityDate"));
    TField* to = process.FieldByName(QStringLiteral("expiryDate"));
    if (from->IsNull() || to->IsNull()) return;
    // The limit just entered wins and the other one is moved to it. Writing that other field calls
    // this handler again, but the two are equal by then and the strict comparison ends the chain.
    if (name == u"effectivityDate" && from->AsDateTime() > to->AsDateTime()) to->SetAsDateTime(from->AsDateTime());
    if (name == u"expiryDate" && to->AsDateTime() < from->AsDateTime()) from->SetAsDateTime(to->AsDateTime());
  } else if (name == u"minOrderQuantity" || name == u"maxOrderQuantity") {
    TField* low = process.FieldByName(QStringLiteral("minOrderQuantity"));
    TField* high = process.FieldByName(QStringLiteral("maxOrderQuantity"));
    // Slightly below ItemSpecificQuantity (1.7E308), so that rounding does not hide that value. A
    // limit this large stands for the item's own setting and is not compared: with a minimum of 10
    // and a maximum of 1.7E308 nothing is changed.
    constexpr double limit = 1.69983E308;
    if (low->IsNull() || high->IsNull() || low->AsFloat() >= limit || high->AsFloat() >= limit) return;
    // Raising the minimum to 50 while the maximum is 40 sets the maximum to 50; the next line does
    // the reverse for a lowered maximum.
    if (name == u"minOrderQuantity" && low->AsFloat() > high->AsFloat()) high->SetAsFloat(low->AsFloat());
    if (name == u"maxOrderQuantity" && high->AsFloat() < low->AsFloat()) low->SetAsFloat(high->AsFloat());
  }
}

void TOVSourcingProcessForm::OrderQtyMethodDBLookupComboBoxClick() {
  TOVTable& process = *DataModule->SourcingProcessTable_;
  if (!process.Active()) return;
  TField* method = process.FieldByName(QStringLiteral("orderQuantityMethod"));
  TField* series = process.FindField(QStringLiteral("orderGroupingBucketTypeP"));
  // Opens the dialog at once when the chosen method needs a bucket series and none is set; an
  // existing series is kept without asking.
  if (!method->IsNull() && method->AsInteger() == 2 && series && series->IsNull()) ChooseBucketSeries();
}

void TOVSourcingProcessForm::ChooseBucketSeries() {
  TOVTable& buckets = *DataModule->LkpBucketTypeTable_;
  TOVTable& process = *DataModule->SourcingProcessTable_;
  // Reopened each time so that the dialog offers the current bucket series, then placed on the one
  // in use so that it starts there.
  buckets.Close();
  buckets.Open();
  TField* series = process.FieldByName(QStringLiteral("orderGroupingBucketTypeP"));
  if (!series->IsNull()) buckets.FindRecordID(series->AsInteger());
  // Cancelling returns before Edit, so the process record is not put into edit state for nothing.
  if (!BucketTypeLookupDialog->Execute()) return;
  // An insertion or edit already under way is continued; fields can be written only in one of
  // these states.
  if (process.State() != dsEdit && process.State() != dsInsert) process.Edit();
  // The reference and the code shown for it are separate fields, and both are written so that the
  // edit shows the new series at once.
  series->SetAsInteger(buckets.GetRecordID());
  process.FieldByName(QStringLiteral("orderGroupingBucketTypeP.code"))
      ->SetAsString(buckets.FieldByName(QStringLiteral("code"))->AsString());
  // The bucket series is part of the published context, so details following BOBucketType.Id have
  // to be told.
  RefreshContext();
}

// ---- state

void TOVSourcingProcessForm::SetDataVisible(bool visible) {
  SourcingProcessPageControl->SetVisible(visible);
  NoDisplayLabel->SetVisible(!visible);
}

void TOVSourcingProcessForm::SetStepGridOptions(bool rowSelect) {
  TDBGridOptions options{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                         dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit};
  // In VCL grids row selection suppresses the cell editor even if dgEditing is present. Leaving it
  // out is what makes the multiplier column editable.
  if (rowSelect) options.Include(dgRowSelect);
  ProcessStepsGrid->SetOptions(options);
}

// Called at the end of construction, when a master has been applied and when the transaction's
// state changes, so the controls follow the applet's current read-only state.
void TOVSourcingProcessForm::ApplyReadOnly() {
  const bool readOnly = GetReadOnlyApplet();
  EffectivityDateEdit->SetReadOnly(readOnly);
  ExpiryDateEdit->SetReadOnly(readOnly);
  ProcessStepsGrid->SetReadOnly(readOnly);
  // A read-only grid selects whole rows, a writable one single cells so that the editor can open.
  SetStepGridOptions(readOnly);
}

void TOVSourcingProcessForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  ApplyReadOnly();
}

void TOVSourcingProcessForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // Stored while the picker can still be asked for its view, and not again once the form is
  // closing. OpenSelector reads the value under the same name.
  if (Picker && !IsClosing) WritePersistentProperty(kPickerView, OleVariant(Picker->Get_SelectedView()));
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
}
