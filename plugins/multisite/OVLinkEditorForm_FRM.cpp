/*
 * Shows and edits the links between supplying and receiving warehouses in a modal dialog with two
 * pages, one that asks for the data of a new link and one that lists links with their details,
 * weights and transport. Setup ties the form to the data module's datasets and its link editor
 * transaction, and ShowModal then runs it. A move to another row ends in
 * DistributionProcessDatasourceDataChange, which rebuilds the weight rows with their pie and tells
 * the contained transport applet which resource to show. Edits gather in the transaction, which OK
 * commits when something changed and Cancel rolls back. The data module's callbacks and the tool
 * panel's resize event point into the form while it lives, so the destructor unhooks them.
 */
#include "plugins/multisite/OVLinkEditorForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <algorithm>

#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSpinEdit.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

namespace link_editor_form {

// Id of the message that asks for confirmation before CreateRelation makes a link.
constexpr int32_t SCreateWarning = 12823;
// Serves twice: Setup runs it as a browser verb to get the transport applet, and
// GetContainedFormWinControlByGUID matches it to the panel that hosts the applet. Both uses must
// keep the same value.
const QString kCapacityResourceDetailGUID = QStringLiteral("{66D179B1-BD09-11D2-BCF3-00805F53AE3F}");

// Gives the form its start size of 604 by 448 and leaves its position to LoadClassContext.
const TFormResourceRegistration formResource(TOVLinkEditorForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 604, 448);
});

// The sheet joins the page control at the end, so the order of the calls is the order of the tabs.
// The owner frees it.
TTabSheet* Sheet(TComponent* owner, TPageControl* pages, const char* name, const char* caption) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetName(QString::fromLatin1(name));
  sheet->SetCaption(QString::fromLatin1(caption));
  sheet->SetPageControl(pages);
  return sheet;
}

}  // namespace link_editor_form

using namespace link_editor_form;

// ---- TOVWeightControlInfos

TOVWeightControlInfos::TOVWeightControlInfos(TScrollBox* scrollBox, TNotifyEvent& resize, int index,
                                             TOVDNADistributionProcess* link)
    : ScrollBox(scrollBox), Resize(resize), Index(index), Link(link) {
  // The three controls are children of the scroll box's client, so they scroll with its content.
  QWidget* client = scrollBox->Client()->Widget();
  Label = new TOVLabel(scrollBox, client);
  Label->SetCaption(link->Supplier ? link->Supplier->UniqueCode : QString());
  ColorShape = new TShape(scrollBox, client);
  ColorShape->SetShape(stRectangle);
  SpinEdit = new TRzSpinEdit(scrollBox, client);
  // Weights may be fractions, and the control itself sets no limits; WeightChanged turns negative
  // values into 0.
  SpinEdit->SetIntegersOnly(false);
  SpinEdit->SetCheckRange(false);
  // Set before OnChange is assigned, so loading the stored weight does not count as an edit.
  SpinEdit->SetValue(link->Weight);
  SpinEdit->OnChange = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
  // Qt keeps a child hidden when it is added to a parent that is already visible, hence the
  // explicit show.
  for (QWidget* w : std::initializer_list<QWidget*>{Label, ColorShape, SpinEdit}) w->show();
  // Resize refers to the tool panel's own event, not to a copy. Each row keeps the handler it
  // found and puts itself in front, so with three rows the event enters row 2, which calls row 1,
  // which calls row 0, and each then lays itself out.
  PreviousResize = Resize;
  Resize = [this](TObject* sender) {
    if (PreviousResize) PreviousResize(sender);
    Layout();
  };
  Layout();
}

// Puts back the handler this row found, so rows must go in reverse order of creation. If row 0
// went before row 1, row 1 would afterwards restore a handler that points to the deleted row 0.
TOVWeightControlInfos::~TOVWeightControlInfos() {
  Resize = PreviousResize;
  delete SpinEdit;
  delete ColorShape;
  delete Label;
}

// Places the row from its index alone. The 11 pixels are 3 between label and spin edit plus 8
// before the next row. With a label height of 16 and a spin edit height of 21 the step is 48, so
// row 2 starts at 2 * 48 + 8 = 104, and its spin edit at 123.
void TOVWeightControlInfos::Layout() {
  const QFontMetrics metrics(Label->font());
  const int labelHeight = metrics.height() + 2;
  const int y = (SpinEdit->height() + labelHeight + 11) * Index + 8;
  ColorShape->SetBounds(8, y, labelHeight, labelHeight);
  Label->SetBounds(8 + labelHeight + 3, y, metrics.horizontalAdvance(Label->Caption()) + 8, labelHeight);
  // Leaves 8 pixels at each side and never gets narrower than 20: a viewport of 180 gives 164, one
  // of 30 gives 20 instead of 14.
  SpinEdit->SetBounds(8, y + labelHeight + 3, std::max(20, ScrollBox->viewport()->width() - 16), SpinEdit->height());
}

void TOVWeightControlInfos::SetReadOnly(bool readOnly) {
  ReadOnly = readOnly;
  SpinEdit->SetReadOnly(readOnly);
}

// ---- TOVLinkEditorForm

TOVLinkEditorForm::TOVLinkEditorForm(const TOVContainedFormArgs& args) : TOVMasterDetailModalForm(args) {
  // A form not freed yet keeps the name: the next one is numbered, which IniOut reads alike.
  QString name = QStringLiteral("OVLinkEditorForm");
  for (int n = 2; Owner() && Owner()->FindComponent(name); ++n) name = QStringLiteral("OVLinkEditorForm_%1").arg(n);
  SetName(name);
  SetCaption(args.Name);
  DistributionProcessDatasource = MakeComponent<TDataSource>(*this, QStringLiteral("DistributionProcessDatasource"));
  SRCSourceWarehouse = MakeComponent<TDataSource>(*this, QStringLiteral("SRCSourceWarehouse"));
  SRCDestinationWarehouse = MakeComponent<TDataSource>(*this, QStringLiteral("SRCDestinationWarehouse"));
  SRCTransportMode = MakeComponent<TDataSource>(*this, QStringLiteral("SRCTransportMode"));

  LinkEditorButtonBar = MakeControl<TOVModalButtonBar>(this, this, QStringLiteral("LinkEditorButtonBar"));
  LinkEditorButtonBar->SetAlign(alBottom);
  LinkEditorButtonBar->SetButtons({ovmbOk, ovmbCancel});
  LinkEditorButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    LinkEditorButtonBarModalButtonClick(int(button));
  };

  DistributionProcessEditorPageControl =
      MakeControl<TPageControl>(this, this, QStringLiteral("DistributionProcessEditorPageControl"));
  DistributionProcessEditorPageControl->SetAlign(alClient);
  DistributionProcessCreationTabSheet = Sheet(this, DistributionProcessEditorPageControl,
                                              "DistributionProcessCreationTabSheet", "Creation");
  DistributionProcessEditionTabSheet =
      Sheet(this, DistributionProcessEditorPageControl, "DistributionProcessEditionTabSheet", "Edition");
  // With the tabs hidden the user cannot switch pages; Setup and ShowCreationPage do it.
  for (TTabSheet* sheet : {DistributionProcessCreationTabSheet, DistributionProcessEditionTabSheet})
    sheet->SetTabVisible(false);

  // The creation page.
  auto label = [this](QWidget* parent, const char* caption, int x, int y) {
    auto* l = new TLabel(this, parent);
    // The access key goes with the label's edit; the label shows the text without its mark.
    l->SetCaption(QString::fromLatin1(caption).remove(u'&'));
    l->SetBounds(x, y, 110, 16);
    return l;
  };
  TTabSheet* creation = DistributionProcessCreationTabSheet;
  label(creation, "&Code:", 16, 20);
  CreationCodeEdit = MakeControl<TEdit>(this, creation, QStringLiteral("CreationCodeEdit"), 130, 16, 200, 21);
  label(creation, "From:", 16, 50);
  FromWarehouseComboBox = MakeControl<TComboBox>(this, creation, QStringLiteral("FromWarehouseComboBox"), 130, 46, 200, 21);
  FromWarehouseComboBox->SetStyle(csDropDownList);
  label(creation, "To:", 16, 80);
  ToWarehouseComboBox = MakeControl<TComboBox>(this, creation, QStringLiteral("ToWarehouseComboBox"), 130, 76, 200, 21);
  ToWarehouseComboBox->SetStyle(csDropDownList);
  label(creation, "Transport Mode:", 16, 110);
  TransportModeEdit = MakeControl<TOVButtonEdit>(this, creation, QStringLiteral("TransportModeEdit"), 130, 106, 200, 21);
  // Typing is off so that the text can only come from the lookup dialog and stays in step with
  // CreationTransportResource, the id that is used to create the link.
  TransportModeEdit->SetAllowKeyEdit(false);
  TransportModeEdit->OnButtonClick = [this](TObject*) { TransportModeEditButtonClick(); };
  label(creation, "&Duration:", 16, 140);
  CreationDurationEdit =
      MakeControl<TOVDurationEdit>(this, creation, QStringLiteral("CreationDurationEdit"), 130, 136, 200, 21);
  CreationDurationEdit->SetDurPrecision(2);
  CreationDurationEdit->SetDurUnit(ovduSec);
  // These four inputs decide whether OK is enabled on the creation page. The transport mode is not
  // among them, because a link can be created without one.
  CreationCodeEdit->OnChange = [this](TObject*) { UpdateButtons(); };
  CreationDurationEdit->OnChange = [this](TObject*) { UpdateButtons(); };
  FromWarehouseComboBox->OnChange = [this](TObject*) { UpdateButtons(); };
  ToWarehouseComboBox->OnChange = [this](TObject*) { UpdateButtons(); };

  // The edition page: the relations at the left, their pages at the right.
  TTabSheet* edition = DistributionProcessEditionTabSheet;
  DistributionProcessAppletTool = MakeControl<TOVAppletTool>(this, edition, QStringLiteral("DistributionProcessAppletTool"));
  DistributionProcessAppletTool->SetAlign(alLeft);
  DistributionProcessAppletTool->SetWidth(185);
  DistributionProcessAppletTool->SetSizeable(true);
  COLineDBNvgtr = MakeControl<TOVDBNavigator>(this, DistributionProcessAppletTool, QStringLiteral("COLineDBNvgtr"));
  COLineDBNvgtr->SetAlign(alTop);
  COLineDBNvgtr->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  COLineDBNvgtr->SetButtonSize(14);
  COLineDBNvgtr->SetDataSource(DistributionProcessDatasource);
  // Insert is caught here and leads to the creation page instead of adding an empty row to the
  // dataset.
  COLineDBNvgtr->BeforeAction = [this](TObject*, TNavigateBtn button) { COLineDBNvgtrBeforeAction(int(button)); };
  COLineDBNvgtr->OnNewRuleRecord = [](TObject*) {};
  DistributionProcessDBGrid =
      MakeControl<TOVDBGrid>(this, DistributionProcessAppletTool, QStringLiteral("DistributionProcessDBGrid"));
  DistributionProcessDBGrid->SetAlign(alClient);
  DistributionProcessDBGrid->SetDataSource(DistributionProcessDatasource);
  // The grid only selects the current row; values are changed in the edits at the right.
  DistributionProcessDBGrid->SetReadOnly(true);
  for (auto [field, width] : {std::pair{"code", 176}, std::pair{"description", 64}}) {
    TColumn* column = DistributionProcessDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  DistributionProcessDBGrid->Columns().SetState(csCustomized);
  COLineDBNvgtr->SetGrid(DistributionProcessDBGrid);

  DistributionProcessTabControl = MakeControl<TPageControl>(this, edition, QStringLiteral("DistributionProcessTabControl"));
  DistributionProcessTabControl->SetAlign(alClient);
  DescriptionTabSheet = Sheet(this, DistributionProcessTabControl, "DescriptionTabSheet", "Description");
  DefaultWeightTabSheet = Sheet(this, DistributionProcessTabControl, "DefaultWeightTabSheet", "Default Weight");
  TransportTabSheet = Sheet(this, DistributionProcessTabControl, "TransportTabSheet", "Transport");

  DistributionProcessDescriptionPageControl =
      MakeControl<TPageControl>(this, DescriptionTabSheet, QStringLiteral("DistributionProcessDescriptionPageControl"));
  DistributionProcessDescriptionPageControl->SetAlign(alClient);
  StaticLinksTabSheet = Sheet(this, DistributionProcessDescriptionPageControl, "StaticLinksTabSheet", "Static");
  DynamicLinksTabSheet = Sheet(this, DistributionProcessDescriptionPageControl, "DynamicLinksTabSheet", "Dynamic");
  // Setup picks one of the two sheets from the view mode, so their tabs stay hidden.
  for (TTabSheet* sheet : {StaticLinksTabSheet, DynamicLinksTabSheet}) sheet->SetTabVisible(false);
  // Makes a captioned edit bound to a field of the current link. Fields passed with readOnly stay
  // so for good, while UpdateButtons later switches the cost and duration edits.
  auto dbEdit = [this, &label](TTabSheet* parent, const char* name, const char* caption, const char* field, int y,
                               bool readOnly) {
    label(parent, caption, 8, y + 4);
    auto* edit = MakeControl<TOVDBEdit>(this, parent, QString::fromLatin1(name), 130, y, 200, 21);
    edit->SetDataSource(DistributionProcessDatasource);
    edit->SetDataField(QString::fromLatin1(field));
    if (readOnly) edit->SetReadOnly(true);
    return edit;
  };
  CodeEdit = dbEdit(StaticLinksTabSheet, "CodeEdit", "Code:", "code", 8, true);
  label(StaticLinksTabSheet, "Duration:", 8, 40);
  DurationEdit = MakeControl<TOVDBDurationEdit>(this, StaticLinksTabSheet, QStringLiteral("DurationEdit"), 130, 36, 200, 21);
  DurationEdit->SetDataSource(DistributionProcessDatasource);
  DurationEdit->SetDataField(QStringLiteral("duration"));
  DurationEdit->SetDurPrecision(2);
  CostEdit = dbEdit(StaticLinksTabSheet, "CostEdit", "Cost:", "cost", 64, false);
  FromWarehouseEdit = dbEdit(StaticLinksTabSheet, "FromWarehouseEdit", "From:", "supplyingWarehouseCode", 92, true);
  ToWarehouseEdit = dbEdit(StaticLinksTabSheet, "ToWarehouseEdit", "To:", "receivingWarehouseCode", 120, true);
  OriginEdit = dbEdit(StaticLinksTabSheet, "OriginEdit", "Origin:", "OriginCode", 148, true);
  AverageFlowValueEdit =
      dbEdit(DynamicLinksTabSheet, "AverageFlowValueEdit", "Average Flow Value:", "AverageFLowValue", 8, true);
  AverageFlowQtyEdit = dbEdit(DynamicLinksTabSheet, "AverageFlowQtyEdit", "Average Flow Qty:", "AverageFlowQty", 36, true);
  FromDynamicWarehouseEdit =
      dbEdit(DynamicLinksTabSheet, "FromDynamicWarehouseEdit", "From:", "supplyingWarehouseCode", 64, true);
  ToDynamicWarehouseEdit = dbEdit(DynamicLinksTabSheet, "ToDynamicWarehouseEdit", "To:", "receivingWarehouseCode", 92, true);

  WeightEditAppletTool = MakeControl<TOVAppletTool>(this, DefaultWeightTabSheet, QStringLiteral("WeightEditAppletTool"));
  WeightEditAppletTool->SetAlign(alRight);
  WeightEditAppletTool->SetWidth(189);
  WeightEditAppletTool->SetSizeable(true);
  WeightEditScrollbox = MakeControl<TScrollBox>(this, WeightEditAppletTool, QStringLiteral("WeightEditScrollbox"));
  WeightEditScrollbox->SetAlign(alClient);
  WeightEditScrollbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  WeightChartPanel = MakeControl<TPanel>(this, DefaultWeightTabSheet, QStringLiteral("WeightChartPanel"));
  WeightChartPanel->SetAlign(alClient);
  // Becomes visible when ShowWeightChart hides the chart that otherwise covers the panel.
  WeightChartPanel->SetCaption(QStringLiteral("No Weight Defined"));
  WeightTitlePanel = MakeControl<TPanel>(this, WeightChartPanel, QStringLiteral("WeightTitlePanel"));
  WeightTitlePanel->SetAlign(alTop);
  WeightTitlePanel->SetHeight(30);
  WeightTitlePanel->SetCaption(QStringLiteral("Weight"));
  QFont title(QStringLiteral("Arial"));
  title.setPixelSize(16);
  title.setBold(true);
  WeightTitlePanel->setFont(title);
  WeightChart = MakeControl<TOVChart>(this, WeightChartPanel, QStringLiteral("WeightChart"));
  WeightChart->SetAlign(alClient);
  WeightChart->SetView3D(false);
  WeightChart->Title().Visible = false;
  // A pie has no use for axes or walls, so only the slices are left to see.
  for (TChartAxis* axis : WeightChart->Axes()) axis->SetVisible(false);
  for (TChartWall* wall : {&WeightChart->LeftWall(), &WeightChart->BottomWall(), &WeightChart->BackWall()})
    wall->Transparent = true;
  WeightSeries = new TPieSeries(this);
  WeightSeries->SetName(QStringLiteral("WeightSeries"));
  WeightSeries->SetTitle(QStringLiteral("Weights"));
  WeightSeries->SetCircled(true);
  WeightSeries->Marks().Visible = false;
  WeightSeries->SetParentChart(WeightChart);

  // Shares the sheet with NoTransportLabel; one of the two is shown, depending on whether the
  // current link has a transport resource.
  CapacityResourceDetailAppletHostPanel =
      MakeControl<TPanel>(this, TransportTabSheet, QStringLiteral("CapacityResourceDetailAppletHostPanel"));
  CapacityResourceDetailAppletHostPanel->SetAlign(alClient);
  CapacityResourceDetailAppletHostPanel->SetBevelOuter(bvNone);
  NoTransportLabel = MakeControl<TLabel>(this, TransportTabSheet, QStringLiteral("NoTransportLabel"), 16, 16, 360, 16);
  NoTransportLabel->SetCaption(QStringLiteral("No transport associated to current distribution process"));
  // The contained applet does not follow the panel by itself, so its size is passed on here.
  CapacityResourceDetailAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };

  TransportModeLookupDialog = new TOVDBLookupDialog(this);
  TransportModeLookupDialog->SetName(QStringLiteral("TransportModeLookupDialog"));
  TransportModeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  TransportModeLookupDialog->Set_DialogCaption(QStringLiteral("Transport Mode Selector"));
  TransportModeLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Transport Mode Code"));

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* entry : {"OVLinkEditorForm;Left;;;;0;0", "OVLinkEditorForm;Top;;;;0;0",
                            "OVLinkEditorForm;Width;;;;0;0", "OVLinkEditorForm;Height;;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));

  // Only the page to begin with; ShowModal replaces it when StartingTabIndex names a visible tab.
  DistributionProcessTabControl->SetActivePage(DefaultWeightTabSheet);
  // A null field means that the row as a whole changed, for instance by a move to another record;
  // otherwise a single field was edited.
  DistributionProcessDatasource->OnDataChange = [this](TObject*, TField* field) {
    DistributionProcessDatasourceDataChange(field != nullptr);
  };
}

TOVLinkEditorForm::~TOVLinkEditorForm() {
  // Set first, so that UpdateButtons and the data change handler do nothing while the parts below
  // are taken down.
  m_destroying = true;
  DistributionProcessDatasource->OnDataChange = nullptr;
  // The data module and its transaction are not owned by the form and keep handlers that capture
  // it. They are cleared here, and the transaction gets back the handler it had before Setup.
  if (DataModule) {
    DataModule->ClearLinkRows();
    DataModule->OnLinkCreated = nullptr;
    DataModule->OnLinkCreating = nullptr;
    if (DataModule->LinkEditorTransaction)
      DataModule->LinkEditorTransaction->OnDataChange = PreviousTransactionHandler;
  }
  while (!WeightRows.empty()) WeightRows.pop_back();
  // Comes after the rows are gone, because each row's destructor writes its saved handler into
  // this event.
  WeightEditAppletTool->OnResize = nullptr;
  for (TComboBox* box : {FromWarehouseComboBox, ToWarehouseComboBox}) {
    // The string list does not own the objects attached to its items, so the ids that Setup
    // allocated are freed here, before Clear drops the pointers.
    for (int i = 0; i < box->Items().Count(); ++i) delete box->Items().Objects(i);
    box->Items().Clear();
  }
  // The datasets belong to the data module, so the sources let go of them before the form's
  // components are destroyed.
  for (TDataSource* source : {DistributionProcessDatasource, SRCSourceWarehouse, SRCDestinationWarehouse, SRCTransportMode})
    source->SetDataSet(nullptr);
}

// Returns an empty text when the localization service is not available.
QString TOVLinkEditorForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Order matters here: handlers are hooked first, then the applet is made and given its master,
// then the datasets are filled, and one refresh at the end brings all pages up to date. A null
// item stands for links that are not tied to a single item, and either node may be null.
void TOVLinkEditorForm::Setup(bool creation, TOVDistributionNetWorkAnalysisDatamodule* dataModule, int viewMode,
                              TOVDNADistributionNode* fromNode, TOVDNADistributionNode* toNode,
                              TOVDNADistributionItem* item) {
  // Blocks the data change handler while the datasets fill, which would otherwise rebuild the
  // weight rows for each intermediate state.
  m_loading = true;
  ChangesMade = false;
  WeightEditAppletTool->OnResize = nullptr;
  DataModule = dataModule;
  ViewMode = viewMode;
  FromNode = fromNode;
  ToNode = toNode;
  Item = item;
  CreationTransportResource = COVAPIInvalidRecordID;
  CameFromInsert = false;
  TOVTransaction* transaction = DataModule->LinkEditorTransaction;
  // The earlier handler is kept twice: in the lambda, so that it still runs on each change, and in
  // the member, so that the destructor can put it back. ChangesMade is what OK looks at to decide
  // on a commit.
  PreviousTransactionHandler = transaction->OnDataChange;
  transaction->OnDataChange = [this, previous = PreviousTransactionHandler](TOVReadWriteTransaction* sender) {
    if (previous) previous(sender);
    ChangesMade = true;
  };
  DistributionProcessEditorPageControl->SetActivePage(creation ? DistributionProcessCreationTabSheet
                                                               : DistributionProcessEditionTabSheet);
  // View mode 1 shows the static sheet and the weights; other modes show the dynamic sheet and
  // hide the weight tab.
  const bool isStatic = ViewMode == 1;
  DistributionProcessDescriptionPageControl->SetActivePage(isStatic ? StaticLinksTabSheet : DynamicLinksTabSheet);
  DefaultWeightTabSheet->SetTabVisible(isStatic);
  SRCSourceWarehouse->SetDataSet(DataModule->SourceWarehouseDataset);
  SRCDestinationWarehouse->SetDataSet(DataModule->DestinationWarehouseDataset);
  SRCTransportMode->SetDataSet(DataModule->TransportModeTable);
  TransportModeLookupDialog->Set_DataSet(DataModule->TransportModeTable);
  // Receives the outcome of CreateRelation. A nonzero error code leaves the creation page open
  // with its input; success reloads the rows, in mode 1 since a static link was made, and goes to
  // the edition page.
  DataModule->OnLinkCreated = [this](IOVDBService*, int32_t, bool, int32_t errorCode) {
    if (errorCode != 0) return;
    DataModule->FillLinkRows(1, Item, FromNode, ToNode);
    ShowCreationPage(false);
  };
  DataModule->OnLinkCreating = [](IOVDBService*) {};
  // The lookup dialog searches this table, and the chosen record id is read from it, so it has to
  // be open.
  if (!DataModule->TransportModeTable->Active()) DataModule->TransportModeTable->Open();

  // Asks the browser for the transport applet, passing this form as its container. Without a
  // browser, or when the verb returns nothing, the dialog works on with an empty host panel.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) {
    ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(kCapacityResourceDetailGUID, self.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    // Makes the applet a detail of this form's master interface, so that NotifyDetails reaches it.
    // This comes before the final refresh, which sends the first transport id.
    if (ComPtr<IOVDetailData> detail = unknown ? unknown.Query<IOVDetailData>() : nullptr)
      detail->SetMaster(OleVariant(ComPtr<IUnknown>(GetMasterInterface().get())), false);
    // The applet only displays the transport resource, whatever the dialog's own ReadOnly says.
    if (ComPtr<IOVMasterDetailAppletForm> applet = unknown ? unknown.Query<IOVMasterDetailAppletForm>() : nullptr)
      applet->Set_ReadOnlyApplet(true);
  }

  DataModule->FillLinkEditorDatasets(ViewMode, Item, FromNode, ToNode);
  DistributionProcessDatasource->SetDataSet(DataModule->DistributionProcessDataset);
  // Each entry carries the warehouse's record id beside its code, and CreateRelation looks the
  // warehouse up by that id. The objects are freed in the destructor.
  for (auto [box, dataset] : {std::pair{FromWarehouseComboBox, DataModule->SourceWarehouseDataset},
                              std::pair{ToWarehouseComboBox, DataModule->DestinationWarehouseDataset}}) {
    for (dataset->First(); !dataset->Eof(); dataset->Next())
      box->Items().AddObject(dataset->FieldByName(QStringLiteral("code"))->AsString(),
                             new TOVWarehouseSelectorInfo(dataset->FieldByName(QStringLiteral("id"))->AsInteger()));
    // The loop ends past the last row, and the warehouse data sources share these datasets, so the
    // cursor goes back to the start.
    dataset->First();
  }
  // Starts with the first source and the last destination, so that the two tend to differ. If both
  // lists hold A, B and C, the choice is A to C; if both hold only A, the codes are equal and OK
  // stays disabled.
  if (FromWarehouseComboBox->Items().Count() > 0) FromWarehouseComboBox->SetItemIndex(0);
  if (ToWarehouseComboBox->Items().Count() > 0) ToWarehouseComboBox->SetItemIndex(ToWarehouseComboBox->Items().Count() - 1);
  // Must be cleared before the next call, which returns at once while it is set.
  m_loading = false;
  DistributionProcessDatasourceDataChange(false);
  UpdateButtons();
}

// StartingTabIndex counts visible tabs only, so the visibility has to be settled by Setup before.
// With the weight tab hidden, index 1 is Transport; with it shown, index 1 is Default Weight. An
// index past the last visible tab leaves the active page as it is.
int TOVLinkEditorForm::ShowModal() {
  int visible = 0;
  for (int i = 0; i < DistributionProcessTabControl->PageCount(); ++i) {
    TTabSheet* page = DistributionProcessTabControl->Pages(i);
    if (!page->TabVisible()) continue;
    if (visible++ == StartingTabIndex) DistributionProcessTabControl->SetActivePage(page);
  }
  return TOVMasterDetailModalForm::ShowModal();
}

// Counts the visible tabs before the active one, the same numbering as StartingTabIndex, so the
// result can be used to reopen the dialog on the same page. Gives 0 when no page is active.
int TOVLinkEditorForm::TabIndex() const {
  int visible = 0;
  for (int i = 0; i < DistributionProcessTabControl->PageCount(); ++i) {
    TTabSheet* page = DistributionProcessTabControl->Pages(i);
    if (page == DistributionProcessTabControl->ActivePage()) return visible;
    if (page->TabVisible()) ++visible;
  }
  return 0;
}

// Applies to the edition page only; the creation page's duration keeps its unit of seconds.
void TOVLinkEditorForm::SetDurationUnit(int unit) {
  if (DurationEdit->DurUnit() != TOVDurUnit(unit)) DurationEdit->SetDurUnit(TOVDurUnit(unit));
}

// Passes the state to the weight rows that exist now; rows built later take it from ReadOnly in
// BuildWeightRows.
void TOVLinkEditorForm::SetReadOnly(bool readOnly) {
  if (readOnly == ReadOnly) return;
  ReadOnly = readOnly;
  for (const auto& row : WeightRows) row->SetReadOnly(readOnly);
  UpdateButtons();
}

// Without a stored position the form is centred. If no screen is known, 1024 by 768 is assumed,
// which puts a form of 604 by 448 at (1024 - 604) / 2 = 210 and (768 - 448) / 2 = 160.
void TOVLinkEditorForm::LoadClassContext() {
  TOVMasterDetailModalForm::LoadClassContext();
  const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
  SetLeft(ReadPersistentPropertyWithDefault(QStringLiteral("COVWindowLeftPos"), (screen.width() - Width()) / 2).ToInteger());
  SetTop(ReadPersistentPropertyWithDefault(QStringLiteral("COVWindowTopPos"), (screen.height() - Height()) / 2).ToInteger());
}

// The property names must match those in LoadClassContext, or the stored position is not found and
// the form is centred again.
void TOVLinkEditorForm::SaveClassContext() {
  TOVMasterDetailModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("COVWindowLeftPos"), Left());
  WritePersistentProperty(QStringLiteral("COVWindowTopPos"), Top());
}

// Tells where a contained form goes: the transport applet to its host panel, compared without
// regard to case. Other GUIDs get null, as the dialog has no place for them.
TWinControl* TOVLinkEditorForm::GetContainedFormWinControlByGUID(const QString& guid) {
  return guid.compare(kCapacityResourceDetailGUID, Qt::CaseInsensitive) == 0 ? CapacityResourceDetailAppletHostPanel
                                                                             : nullptr;
}

// The buttons are updated after the switch because the two pages have different conditions for OK.
void TOVLinkEditorForm::ShowCreationPage(bool creation) {
  DistributionProcessEditorPageControl->SetActivePage(creation ? DistributionProcessCreationTabSheet
                                                               : DistributionProcessEditionTabSheet);
  UpdateButtons();
}

// Safe to call from change events at any time: it does nothing before the button bar exists or
// once destruction has begun. It sets the state of the buttons, the navigator and the two editable
// fields from the page, ReadOnly and the view mode.
void TOVLinkEditorForm::UpdateButtons() {
  if (!LinkEditorButtonBar || m_destroying) return;
  const bool creationPage = DistributionProcessEditorPageControl->ActivePage() == DistributionProcessCreationTabSheet;
  bool ok = !creationPage;
  if (creationPage) {
    const int32_t duration = CreationDurationEdit->AsSeconds();
    // A new link needs a code that is not just blanks, a positive and valid duration, and two
    // different warehouses. Two empty lists have equal texts and so fail as well. Right after
    // Insert the code is empty and the duration 0, which disables OK.
    ok = !CreationCodeEdit->text().trimmed().isEmpty() && duration > 0 && duration != COVAPIInvalidDuration &&
         FromWarehouseComboBox->Text() != ToWarehouseComboBox->Text();
  }
  LinkEditorButtonBar->ModalButton(ovmbOk)->SetEnabled(ok);
  LinkEditorButtonBar->ModalButton(ovmbCancel)->SetEnabled(true);
  // The navigator is the way to add and delete links, so it is off in read-only mode and in view
  // mode 2.
  COLineDBNvgtr->setEnabled(!ReadOnly && ViewMode != 2);
  DurationEdit->SetReadOnly(ReadOnly);
  CostEdit->SetReadOnly(ReadOnly);
}

// Edits of a single field are ignored, since the weight rows and the transport depend on which row
// is current; changing the cost must not rebuild them.
void TOVLinkEditorForm::DistributionProcessDatasourceDataChange(bool singleField) {
  if (m_loading || m_destroying || singleField || !DataModule) return;
  BuildWeightRows();
  TDataSet* rows = DistributionProcessDatasource->DataSet();
  // No dataset, a closed one or an empty one counts as no transport, which is 0 here.
  const int32_t transport =
      rows && rows->Active() && !rows->IsEmpty() ? rows->FieldByName(QStringLiteral("transportResourceP"))->AsInteger() : 0;
  // Both 0 and the invalid record id mean that the link has no transport resource.
  const bool hasTransport = transport != 0 && transport != COVAPIInvalidRecordID;
  CapacityResourceDetailAppletHostPanel->SetVisible(hasTransport);
  NoTransportLabel->SetVisible(!hasTransport);
  // Clears the old entry before adding the new one, then notifies, so the applet sees the current
  // id alone. The id is sent even when there is no transport, so the applet does not keep the
  // previous link's resource.
  if (ComPtr<IOVMasterData> master = GetMasterInterface()) {
    master->Clear();
    master->Add(QStringLiteral("BOTransportResource.Id"), 0, OleVariant(transport));
    master->NotifyDetails();
  }
}

// Makes a row and a pie slice for the links that enter the current link's receiving warehouse, not
// just for the current link, because a weight has meaning only beside those of the other
// suppliers.
void TOVLinkEditorForm::BuildWeightRows() {
  while (!WeightRows.empty()) WeightRows.pop_back();  // last first: each puts its predecessor's handler back
  if (ViewMode != 1) {
    DefaultWeightTabSheet->SetTabVisible(false);
    return;
  }
  DefaultWeightTabSheet->SetTabVisible(true);
  // Emptied together with the rows, since WeightChanged finds a slice by its row's index.
  WeightSeries->Clear();
  TDataSet* rows = DistributionProcessDatasource->DataSet();
  if (!rows || !rows->Active() || rows->IsEmpty()) {
    ShowWeightChart();
    return;
  }
  TOVDNAWareHouse* receiver =
      DataModule->WareHouses.FindByID(rows->FieldByName(QStringLiteral("receivingWarehouseP"))->AsInteger());
  if (!receiver) {
    ShowWeightChart();
    return;
  }
  for (TOVDNADistributionProcess* link : receiver->IncomingLinks) {
    // Two filters: the link must be of kind 1, and it must carry the item being edited or, when no
    // item is given, have item kind 3.
    if (link->LinkKind != 1) continue;
    if (!(Item ? link->CarriesItem(Item) : link->ItemKind == 3)) continue;
    // The count before the push is the index, so the first row gets 0, the second 1, matching the
    // slices added below. Skipped links use up no index. The row is held by pointer because its
    // handlers capture its address, which must not move when the vector grows.
    auto row = std::make_unique<TOVWeightControlInfos>(WeightEditScrollbox, WeightEditAppletTool->OnResize,
                                                       int(WeightRows.size()), link);
    row->SetReadOnly(ReadOnly);
    // The colour is requested by supplier id, or 0 without a supplier. Shape and slice get the
    // same one, so the rows serve as the pie's legend.
    const TColor color = WeightChart->CreateUniqueColor(link->Supplier ? link->Supplier->ID : 0, true);
    row->ColorShape->Brush().SetColor(color);
    row->OnChange = [this](TOVWeightControlInfos* changed) { WeightChanged(changed); };
    WeightSeries->Add(link->Weight, link->Supplier ? link->Supplier->UniqueCode : QString(), color);
    WeightRows.push_back(std::move(row));
  }
  ShowWeightChart();
}

// A pie cannot be drawn from weights that are all zero, so the chart and its title are hidden then
// and the panel's caption shows through.
void TOVLinkEditorForm::ShowWeightChart() {
  WeightChart->SetVisible(!TOVDistributionNetWorkAnalysisDatamodule::AllValuesZero(WeightSeries));
  // isVisibleTo asks about the chart relative to its panel, so the answer holds while the weight
  // tab is not the active one or the form is not shown yet; isVisible would be false in those
  // cases.
  WeightTitlePanel->SetVisible(WeightChart->isVisibleTo(WeightChartPanel));
}

bool TOVLinkEditorForm::WeightChartShown() const { return WeightChart->isVisibleTo(WeightChartPanel); }

// Runs for each change of a spin edit and carries the value to the link in memory and to the
// slice. The link is written to the database only on OK. An entry of -2.5 sets the edit to 0, and
// the second pass stores that 0.
void TOVLinkEditorForm::WeightChanged(TOVWeightControlInfos* row) {
  double value = row->SpinEdit->Value();
  if (value < 0) {
    value = 0;
    row->SpinEdit->SetValue(0);  // its change comes back here with 0
    return;
  }
  row->Link->SetWeight(value);
  WeightSeries->YValues().SetValue(row->Index, value);
  // The change may have made the last nonzero weight zero, or the first one nonzero, so the
  // visibility is decided again.
  ShowWeightChart();
  WeightChart->update();
}

// Handles OK and Cancel for both pages. A result that is already set means the dialog is closing,
// and further clicks are ignored.
void TOVLinkEditorForm::LinkEditorButtonBarModalButtonClick(int button) {
  if (ModalResultCode != 0) return;
  const bool creationPage = DistributionProcessEditorPageControl->ActivePage() == DistributionProcessCreationTabSheet;
  TDataSet* rows = DataModule ? static_cast<TDataSet*>(DataModule->DistributionProcessDataset) : nullptr;
  if (button == ovmbOk) {
    // OK on the creation page starts the creation of a link and does not by itself save or commit
    // the edition page's work.
    if (creationPage) {
      CreateRelation();
      return;
    }
    if (ReadOnly) return;
    // A row still being edited is posted first, then the modified links of both nodes are saved.
    // Both can raise the transaction's change event, so ChangesMade is tested only after them.
    if (rows && (rows->State() == dsEdit || rows->State() == dsInsert)) rows->Post();
    for (TOVDNADistributionNode* node : {FromNode, ToNode})
      if (node) node->VisitModifiedLinks(DataModule->SaveLinkRecordCallback());
    SetModalResult(mrOk);
    if (ChangesMade) DataModule->LinkEditorTransaction->Commit(true);
  } else if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    // The pending row edit is dropped before the transaction is rolled back, so that nothing is
    // left to be posted.
    if (rows && (rows->State() == dsEdit || rows->State() == dsInsert)) rows->Cancel();
    if (DataModule) DataModule->LinkEditorTransaction->Rollback(true);
  }
}

// After a Yes the dialog stays open, and OnLinkCreated decides what follows. A refusal leads back
// to the edition page if Insert opened the creation page, and otherwise ends the dialog.
void TOVLinkEditorForm::CreateRelation() {
  if (LocMessageDlg(Text(SCreateWarning), mtWarning, {mbYes, mbNo}, 0) == mrYes) {
    // Turns a selection into a warehouse by the id attached to the item. With nothing selected,
    // the invalid record id is looked up.
    auto chosen = [this](TComboBox* box) -> TOVDNAWareHouse* {
      const int index = box->ItemIndex();
      auto* info = index >= 0 ? dynamic_cast<TOVWarehouseSelectorInfo*>(box->Items().Objects(index)) : nullptr;
      return DataModule->WareHouses.FindByID(info ? info->ID : COVAPIInvalidRecordID);
    };
    TOVDNAWareHouse* supplier = chosen(FromWarehouseComboBox);
    TOVDNAWareHouse* receiver = chosen(ToWarehouseComboBox);
    // The receiver is passed before the supplier, the reverse of the order on the page.
    DataModule->CreateStaticLink(CreationCodeEdit->text(), CreationTransportResource, CreationDurationEdit->AsSeconds(),
                                 Item, receiver, supplier);
    return;
  }
  if (CameFromInsert) {
    ShowCreationPage(false);
  } else {
    SetModalResult(mrOk);
  }
}

// Empties the fields left from an earlier creation and shows the creation page; the warehouse
// choices stay. The other navigator buttons go on as usual.
void TOVLinkEditorForm::COLineDBNvgtrBeforeAction(int button) {
  if (button != nbInsert) return;
  CameFromInsert = true;
  CreationCodeEdit->clear();
  TransportModeEdit->SetText(QString());
  CreationTransportResource = COVAPIInvalidRecordID;
  CreationDurationEdit->SetAsSeconds(0);
  ShowCreationPage(true);
  // Stops the navigator's own insert without an error message. Without it an empty row would be
  // added to the dataset behind the creation page.
  throw EAbort();
}

// Opens the lookup on the mode chosen before. Cancelling keeps both the text and the id.
void TOVLinkEditorForm::TransportModeEditButtonClick() {
  TransportModeLookupDialog->Set_AutoLocate(true);
  TransportModeLookupDialog->LocateValue = OleVariant(TransportModeEdit->Text());
  if (!TransportModeLookupDialog->Execute()) return;
  TransportModeEdit->SetText(TransportModeLookupDialog->Get_FocusedValue().ToString());
  // The lookup works on this table and leaves it on the chosen record, so the id is read right
  // after the dialog closes, before anything can move the cursor.
  CreationTransportResource = DataModule->TransportModeTable->GetRecordID();
}
