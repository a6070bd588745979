/*
 * Runs an administration page that edits map backgrounds and shows the network on the chosen one,
 * and a dialog that picks a map from a read-only list with a preview. On the page, a move to
 * another record raises a data change, which loads the picture, posts an open edit, loads the
 * network for the map's code and then places or moves the graph nodes. Each placed node refers to
 * a network object held by the data module, so dragging a node changes that object and then the
 * stored coordinates. Shown, Loading and m_unregistering keep data events from starting a load too
 * early, inside another load or during teardown.
 */
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtDlgs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The constructor creates the layer under this name and AfterConstruction looks it up by the same
// name, so both have to use this constant.
const QString kPageSitesLayer = QStringLiteral("SitesLayer");

// Runs during static initialisation and ties a setup step to the form class. The unchecked casts
// to TForm hold because the step is registered under a form class.
const TFormResourceRegistration pageResource(TOVDistributionNetworkConfigurationForm::StaticClass(),
                                             [](TComponent& form) {
                                               static_cast<TForm&>(form).resize(760, 520);
                                               static_cast<TForm&>(form).SetCaption(
                                                   QStringLiteral("Distribution Networks Configuration"));
                                             });
const TFormResourceRegistration dialogResource(TOVMapBackgroundDialog::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(520, 320);
});

// Both node kinds get the same popup menu, which is why NodeElementPopupMenuPopup has to look at
// the clicked node before it decides which entries to show.
void AddShapeFeature(TOVNetGraph* graph, TComponent* owner, const char* name, TOVShapeType shape, TColor color,
                     TPopupMenu* menu) {
  auto* feature = new TOVShapeNodeDisplayFeature(owner);
  feature->SetFeatureName(QString::fromLatin1(name));
  feature->SetDisplayElementName(QStringLiteral("Shape Node"));
  feature->SetWidth(25);
  feature->SetHeight(25);
  feature->SetShape(shape);
  feature->SetColor(color);
  feature->SetPopupMenu(menu);
  feature->SetParent(graph);
}

// Builds the one-column list of map codes for both forms. The grid class is a parameter because
// the dialog needs TOVMapBackgroundGrid for its double click, while the page is content with the
// plain grid.
template <class Grid = TOVDBGrid>
Grid* CodeGrid(TComponent* owner, QWidget* parent, TDataSource* source, int width) {
  auto* grid = MakeControl<Grid>(owner, parent, QStringLiteral("MapBackgroundGrid"));
  grid->SetAlign(alClient);
  grid->SetDataSource(source);
  grid->SetReadOnly(true);
  grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                    dgAlwaysShowSelection});
  TColumn* column = grid->Columns().Add();
  column->SetFieldName(QStringLiteral("code"));
  column->Title().SetCaption(QStringLiteral("Code"));
  column->SetWidth(width);
  // Marks the columns as set by hand. In the default state a VCL grid derives its columns from the
  // fields of the data set, and the single code column would not last.
  grid->Columns().SetState(csCustomized);
  return grid;
}

}  // namespace

// Lets the grid do its own handling first, then calls the hook if one is set.
void TOVMapBackgroundGrid::DblClick() {
  TOVDBGrid::DblClick();
  if (OnDoubleClick) OnDoubleClick();
}

// Reads the picture of the current record. A missing field and a null value both give an empty
// array, which callers take as having no picture.
QByteArray MapPictureBytes(TOVTable& table) {
  TField* field = table.FindField(QStringLiteral("map"));
  if (!field || field->IsNull()) return {};
  std::unique_ptr<TStream> stream = table.CreateBlobStream(field, bmRead);
  // Seeking to the end returns the size, so a picture of 1000 bytes gives an array of 1000 and
  // leaves the stream at position 1000. Without the rewind that follows, the read would start
  // there and deliver nothing.
  QByteArray bytes(int(stream->Seek(0, soFromEnd)), '\0');
  stream->Seek(0, soFromBeginning);
  stream->Read(bytes.data(), int32_t(bytes.size()));
  return bytes;
}

// ---- the configuration page

TOVDistributionNetworkConfigurationForm::TOVDistributionNetworkConfigurationForm(const TOVContainedFormArgs& args)
    : TOVAdministrationInnerForm(args) {
  SRCMapBackground = MakeComponent<TDataSource>(*this, QStringLiteral("SRCMapBackground"));
  NodeElementPopupMenu = new TPopupMenu(this);
  NodeElementPopupMenu->SetName(QStringLiteral("NodeElementPopupMenu"));
  auto menuItem = [this](const char* name, const char* caption, void (TOVDistributionNetworkConfigurationForm::*click)()) {
    auto* item = new TMenuItem(this);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(QString::fromLatin1(caption));
    // The member pointer is captured by value, since the handler runs long after the constructor
    // and its locals are gone.
    item->OnClick = [this, click](TObject*) { (this->*click)(); };
    NodeElementPopupMenu->Items()->Add(item);
    return item;
  };
  DisplayWarehousesMenu = menuItem("DisplayWarehousesMenu", "Display Warehouses",
                                   &TOVDistributionNetworkConfigurationForm::DisplayWarehousesMenuClick);
  DisplaySiteMenu =
      menuItem("DisplaySiteMenu", "Display Site", &TOVDistributionNetworkConfigurationForm::DisplaySiteMenuClick);
  NodeElementPopupMenu->OnPopup = [this](TObject*) { NodeElementPopupMenuPopup(); };
  OpenPictureDialog = new TOpenPictureDialog(this);
  OpenPictureDialog->SetName(QStringLiteral("OpenPictureDialog"));
  OpenPictureDialog->Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");

  ToolPanel = MakeControl<TPanel>(this, this, QStringLiteral("ToolPanel"));
  ToolPanel->SetAlign(alLeft);
  ToolPanel->SetWidth(185);
  ToolPanel->SetBevelOuter(bvNone);
  NavigatorPanel = MakeControl<TPanel>(this, ToolPanel, QStringLiteral("NavigatorPanel"));
  NavigatorPanel->SetAlign(alTop);
  NavigatorPanel->SetHeight(26);
  NavigatorPanel->SetBevelOuter(bvNone);
  // Running x position of the buttons. Each is 45 wide and moves it on by 46, so the four stand at
  // 0, 46, 92 and 138 and end at 183, within the 185 of ToolPanel.
  int left = 0;
  auto navigatorButton = [this, &left](const char* name, const char* caption, std::function<void(TOVTable&)> act) {
    auto* button = MakeControl<TButton>(this, NavigatorPanel, QString::fromLatin1(name), left, 1, 45, 24);
    left += 46;
    button->SetCaption(QString::fromLatin1(caption));
    // The table is looked up at each click, because the data source has no data set until
    // AfterConstruction attaches one and loses it again in the destructor. A click without a table
    // does nothing.
    button->OnClick = [this, act](TObject*) {
      if (auto* table = dynamic_cast<TOVTable*>(SRCMapBackground->DataSet())) act(*table);
    };
    return button;
  };
  InsertButton = navigatorButton("InsertButton", "+", [](TOVTable& t) { t.Insert(); });
  DeleteButton = navigatorButton("DeleteButton", "-", [](TOVTable& t) { t.Delete(); });
  // Post and Cancel act only while a record is being edited or inserted; otherwise there is
  // nothing for them to finish.
  PostButton = navigatorButton("PostButton", "Post", [](TOVTable& t) {
    if (IsEditMode(t.State())) t.Post();
  });
  CancelButton = navigatorButton("CancelButton", "Cancel", [](TOVTable& t) {
    if (IsEditMode(t.State())) t.Cancel();
  });
  MapBackgroundGrid = CodeGrid(this, ToolPanel, SRCMapBackground, 176);

  DefaultMapPathPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("DefaultMapPathPanel"));
  DefaultMapPathPanel->SetAlign(alTop);
  DefaultMapPathPanel->SetHeight(103);
  DefaultMapPathPanel->SetTitlePanelHeight(20);
  CodeLabel = MakeControl<TLabel>(this, DefaultMapPathPanel, QStringLiteral("CodeLabel"), 8, 28, 60, 13);
  CodeLabel->SetCaption(QStringLiteral("&Code:"));
  CodeEdit = MakeControl<TOVDBEdit>(this, DefaultMapPathPanel, QStringLiteral("CodeEdit"), 8, 44, 200, 21);
  CodeEdit->SetDataSource(SRCMapBackground);
  CodeEdit->SetDataField(QStringLiteral("code"));
  // Qt emits textEdited for typing but not for setText, so showing another record's code in the
  // box does not write that code back to the field.
  QObject::connect(CodeEdit, &QLineEdit::textEdited, CodeEdit, [this](const QString&) { CodeEditChange(); });
  LoadBitmapButton =
      MakeControl<TButton>(this, DefaultMapPathPanel, QStringLiteral("LoadBitmapButton"), 8, 72, 100, 24);
  LoadBitmapButton->SetCaption(QStringLiteral("Load Bitmap"));
  LoadBitmapButton->OnClick = [this](TObject*) { LoadBitmapButtonClick(); };
  // Keeps the right margin equal to the left one: with a panel width of 300 and a left of 8 the
  // edit becomes 284 wide.
  DefaultMapPathPanel->OnResize = [this](TObject*) {
    CodeEdit->SetWidth(DefaultMapPathPanel->Width() - 2 * CodeEdit->Left());
  };

  OVNetGraph = MakeControl<TOVNetGraph>(this, this, QStringLiteral("OVNetGraph"));
  OVNetGraph->SetAlign(alClient);
  OVNetGraph->SetAutomaticZoomMode(true);
  OVNetGraph->SetUserActionMode(ovnguamPointer);
  OVNetGraph->Gradient()->SetEndColor(clTeal);
  AddShapeFeature(OVNetGraph, this, "BOSite", ovstCircle, clBlue, NodeElementPopupMenu);
  AddShapeFeature(OVNetGraph, this, "BOWarehouse", ovstSquare, TColor(0x0080FF), NodeElementPopupMenu);
  OVNetGraph->AddNewLayer(kPageSitesLayer, 1)->SetSelectable(true);
  OVNetGraph->OnEndMoveElement = [this](TOVNetGraph*, TOVDisplayElement* e) { OVNetGraphEndMoveElement(e); };
  OVNetGraph->OnHintProduction = [this](TOVDisplayElement* e, bool& allowed, int&, int&, QString& text) {
    OVNetGraphHintProduction(e, allowed, text);
  };
  OVNetGraph->OnHintConstruction = [](TOVDisplayElement*, TGraphHintWindow*) {};

  // The maps folder beside the program becomes the start folder of the picture dialog only if it
  // exists. LoadBitmapButtonClick later replaces it with the folder last chosen from.
  const QString maps = QDir(QCoreApplication::applicationDirPath()).filePath(GeographicalMapsFolder);
  if (QFileInfo(maps).isDir()) BitmapFolder = maps;
  MapBackgroundPending = false;
  NodesPlaced = false;
}

// The data module exists from here on (the base made it and ran UpdateReadOnlyState).
void TOVDistributionNetworkConfigurationForm::AfterConstruction() {
  TOVAdministrationInnerForm::AfterConstruction();
  TOVDistributionNetWorkAnalysisDatamodule* module = GetNetworkDataModule();
  module->OnMapBackgroundChanging = [this](TDataSet*) { MapBackgroundPending = true; };
  // Attached before the two handlers below are set, so events raised by the attaching itself do
  // not reach them.
  SRCMapBackground->SetDataSet(module->MapBackgroundTable);
  SRCMapBackground->OnDataChange = [this](TObject*, TField* field) { SRCMapBackgroundDataChange(field); };
  SRCMapBackground->OnStateChange = [this](TObject*) { SRCMapBackgroundStateChange(); };
  Loading = false;
  SitesLayer = OVNetGraph->LayerList().GetDisplayLayerByName(kPageSitesLayer);
  // The layer stays hidden until ShowMapBackground has a picture to show the nodes on.
  SitesLayer->SetVisible(false);
  OVNetGraph->update();
}

TOVDistributionNetworkConfigurationForm::~TOVDistributionNetworkConfigurationForm() {
  // The flag and the cleared handlers come before SetDataSet(nullptr), because detaching can
  // itself raise data and state events. Those would otherwise run against a form that is being
  // destroyed.
  m_unregistering = true;
  SRCMapBackground->OnDataChange = nullptr;
  SRCMapBackground->OnStateChange = nullptr;
  SRCMapBackground->SetDataSet(nullptr);
  OVNetGraph->OnEndMoveElement = nullptr;
}

void TOVDistributionNetworkConfigurationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSite")), false, false);
  list.Add(OleVariant(QStringLiteral("BOMapBackground")), true, false);
  list.Add(OleVariant(QStringLiteral("BOCoordinateSet")), true, false);
  for (const char* name : {"BODistributionProcess", "BOItem", "BOPlanningWarehouseItemGroup", "BOTransportMode",
                           "BOWarehouse", "BOWarehouseItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, true);
}

// An unchecked downcast that relies on this form's DataModule being the network module. Null
// passes through it, and UpdateReadOnlyState tests for that because it can run before the module
// is there.
TOVDistributionNetWorkAnalysisDatamodule* TOVDistributionNetworkConfigurationForm::GetNetworkDataModule() const {
  return static_cast<TOVDistributionNetWorkAnalysisDatamodule*>(DataModule);
}

void TOVDistributionNetworkConfigurationForm::AfterRegistrationWithContainer() {
  TOVAdministrationInnerForm::AfterRegistrationWithContainer();
  ConnectChannels(true);
}

void TOVDistributionNetworkConfigurationForm::BeforeUnregistrationFromContainer() {
  // Set before anything else, so data events set off by the teardown are ignored. The channels are
  // left while the base class still counts the form as registered, in the reverse order of
  // AfterRegistrationWithContainer.
  m_unregistering = true;
  ConnectChannels(false);
  TOVAdministrationInnerForm::BeforeUnregistrationFromContainer();
}

void TOVDistributionNetworkConfigurationForm::ConnectChannels(bool connecting) {
  // Without a browser form or a broadcast service there is nothing to connect to, and the page
  // goes on without broadcasts.
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  if (!service) return;
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  for (const QString& channel : COVAdministrationChannels)
    connecting ? service->ConnectToChannel(channel, subscriber.get())
               : service->DisconnectFromChannel(channel, subscriber.get());
}

void TOVDistributionNetworkConfigurationForm::ReceiveBroadcast(const QString& channel, IUnknown* sender,
                                                               const OleVariant& data) {
  TOVAdministrationInnerForm::ReceiveBroadcast(channel, sender, data);
  // An edit still open when the administration is about to commit is posted here, so that it
  // becomes part of that commit. MapBackgroundPending is set by the data module's changing event
  // and spares the post when nothing was touched.
  if (channel == BeforeAdministrationCommitChannel && MapBackgroundPending) {
    // Cleared here as well as in PostMapBackground, because that method returns before clearing it
    // when the table is no longer in an edit state.
    MapBackgroundPending = false;
    PostMapBackground();
  }
}

void TOVDistributionNetworkConfigurationForm::UpdateReadOnlyState() {
  TOVDistributionNetWorkAnalysisDatamodule* module = GetNetworkDataModule();
  // Either source is enough: a writable table on a read-only form still gives read-only. The
  // module is tested because the base class can call this early.
  const bool readOnly = (module && module->MapBackgroundTable->ReadOnly()) || GetReadOnly();
  LoadBitmapButton->SetEnabled(!readOnly);
  OVNetGraph->SetReadOnly(readOnly);
}

// Runs a step with painting off and the busy state on. The guard undoes both even when the step
// throws; otherwise the graph would stay frozen and the form busy.
template <class F>
void TOVDistributionNetworkConfigurationForm::WithGraphSuspended(F&& step) {
  StartBusy();
  OVNetGraph->setUpdatesEnabled(false);
  auto done = qScopeGuard([this] {
    OVNetGraph->setUpdatesEnabled(true);
    OVNetGraph->update();
    EndBusy();
  });
  step();
}

void TOVDistributionNetworkConfigurationForm::AfterFormIsVisible() {
  TOVAdministrationInnerForm::AfterFormIsVisible();
  Shown = true;
  // Record changes that came before the page was visible were dropped by the Shown test, so the
  // current record is handled now. The null field stands for a change of the whole record.
  SRCMapBackgroundDataChange(nullptr);
}

void TOVDistributionNetworkConfigurationForm::SRCMapBackgroundDataChange(TField* field) {
  TDataSet* table = SRCMapBackground->DataSet();
  // A field is passed when a single value changes, and that needs no new map. Only a settled
  // record in dsBrowse is loaded; inserts and edits take other paths.
  if (m_unregistering || Loading || field || !table || table->State() != dsBrowse) return;
  auto* maps = static_cast<TOVTable*>(table);
  // The record already shown is not loaded again, so a refresh or a post that stays on the same
  // record does not rebuild the network.
  if (maps->GetRecordID() == GetNetworkDataModule()->MapBackgroundID) return;
  WithGraphSuspended([&] {
    if (!Shown) return;
    try {
      ShowMapBackground(maps->FieldByName(QStringLiteral("code"))->AsString());
    } catch (const Exception&) {
    }
  });
}

// Shows the current record's picture with the network for the code, or clears the map. An empty
// code, a record without a picture and a failed load all reach the clearing part at the end; only
// full success returns earlier.
void TOVDistributionNetworkConfigurationForm::ShowMapBackground(const QString& code) {
  // Keeps SRCMapBackgroundDataChange from starting a second load while this one runs. The post
  // below raises data changes of its own, so the flag has to cover the whole method.
  Loading = true;
  auto done = qScopeGuard([this] { Loading = false; });
  TOVDistributionNetWorkAnalysisDatamodule* module = GetNetworkDataModule();
  auto* maps = module->MapBackgroundTable;
  QString error;
  if (!code.isEmpty()) {
    try {
      const QByteArray bytes = MapPictureBytes(*maps);
      if (!bytes.isEmpty()) {
        QImage image;
        // Thrown so that an unreadable picture takes the same way as other failures: the catch
        // keeps the text, the map is cleared and the message follows.
        if (!image.loadFromData(bytes)) throw Exception(QStringLiteral("The map picture cannot be read."));
        TBitmap picture;
        picture.SetImage(image);
        OVNetGraph->SetBackgroundImage(&picture);
        // Cleared even if there is nothing to post, since PostMapBackground leaves the flag alone
        // outside an edit state.
        MapBackgroundPending = false;
        PostMapBackground();
        module->LoadNetwork(code);
        UpdateNodes();
        SitesLayer->SetVisible(true);
        return;
      }
    } catch (const Exception& e) {
      error = e.Message();
    }
  }
  module->SetMapBackground(QString());
  OVNetGraph->SetBackgroundImage(nullptr);
  OVNetGraph->UnselectAll();
  SitesLayer->SetVisible(false);
  // Reported last, when the graph is already in its cleared state. Loading is still set while the
  // message is open, so data events arriving meanwhile start no load.
  if (!error.isEmpty()) LocMessageDlg(error, mtError, {mbOK}, 0);
}

void TOVDistributionNetworkConfigurationForm::PostMapBackground() {
  TDataSet* table = SRCMapBackground->DataSet();
  if (!table || !IsEditMode(table->State())) return;
  MapBackgroundPending = false;
  table->Post();
}

// Creates the nodes once and from then on only moves them, so a change of map reuses the same
// elements with other coordinates.
void TOVDistributionNetworkConfigurationForm::UpdateNodes() {
  if (!NodesPlaced) {
    PlaceNodes();
    return;
  }
  OVNetGraph->IterateAmongDisplayElement(TOVNodeElement::StaticClass(),
                                         [this](TOVDisplayElement* node, bool& go) { MoveNodeToLocation(node, go); });
}

void TOVDistributionNetworkConfigurationForm::PlaceNodes() {
  TOVDistributionNetWorkAnalysisDatamodule* module = GetNetworkDataModule();
  module->AddNodesToGraph(OVNetGraph, nullptr);
  // Stays false when the module has no sites, so the next call tries to place them again instead
  // of moving nodes that do not exist.
  NodesPlaced = module->Sites.Count() > 0;
}

void TOVDistributionNetworkConfigurationForm::MoveNodeToLocation(TOVDisplayElement* element, bool& continueIteration) {
  // Set before the early return, so an element that is no node or has no location is skipped
  // without ending the walk.
  continueIteration = true;
  auto* node = dynamic_cast<TOVNodeElement*>(element);
  auto* location = node ? dynamic_cast<TOVDNAGeoLocation*>(node->Data()) : nullptr;
  if (!location) return;
  int32_t x = 0, y = 0;
  // Asks through the virtual method because a warehouse overrides where it stands.
  location->GetLocation(x, y);
  const QString caption = dynamic_cast<TOVDNASite*>(location) ? location->Name : location->UniqueCode;
  if (auto* shape = dynamic_cast<TOVShapeNode*>(node)) shape->Caption = caption;
  node->SetPosition(TOVPoint{double(x), double(y)});
}

// Writes a dragged node's position back, rounded to integers. The object in memory is updated
// first and in all cases; with a read-only coordinate table only the saving is left out, so the
// move is not stored.
void TOVDistributionNetworkConfigurationForm::OVNetGraphEndMoveElement(TOVDisplayElement* element) {
  auto* node = dynamic_cast<TOVNodeElement*>(element);
  if (!node) return;
  const TPoint p = IntegerPoint(node->Position());
  auto* location = dynamic_cast<TOVDNAGeoLocation*>(node->Data());
  if (!location) return;
  location->X = p.X, location->Y = p.Y;
  TOVDistributionNetWorkAnalysisDatamodule* module = GetNetworkDataModule();
  if (!module->CoordinateSetTable->ReadOnly()) module->SaveLocation(location->ID, p.X, p.Y);
}

void TOVDistributionNetworkConfigurationForm::SRCMapBackgroundStateChange() {
  TDataSet* table = SRCMapBackground->DataSet();
  if (m_unregistering || !table) return;
  // A new map record has no picture yet. The empty code sends ShowMapBackground down its clearing
  // path, then the sites are refreshed and the nodes follow them, ready for the picture to come.
  if (table->State() == dsInsert) {
    WithGraphSuspended([this] {
      ShowMapBackground(QString());
      GetNetworkDataModule()->RefreshSites();
      UpdateNodes();
    });
    if (CodeEdit->isVisible()) CodeEdit->setFocus();
  }
  // The data change raised here does not load a map, because SRCMapBackgroundDataChange goes on
  // only in dsBrowse.
  if (IsEditMode(table->State()))
    if (auto* maps = dynamic_cast<TOVTable*>(table)) maps->NotifyDataChange();
}

// Writes the typed text to the field with each keystroke instead of on leaving the box.
// LoadBitmapButtonClick reads the code from the field and would otherwise miss text that is still
// being typed. Outside an edit state the text is not taken over.
void TOVDistributionNetworkConfigurationForm::CodeEditChange() {
  TDataSet* table = SRCMapBackground->DataSet();
  if (table && IsEditMode(table->State()) && CodeEdit->Field()) CodeEdit->Field()->SetAsString(CodeEdit->text());
}

void TOVDistributionNetworkConfigurationForm::LoadBitmapButtonClick() {
  OpenPictureDialog->InitialDir = BitmapFolder;
  OpenPictureDialog->FileName.clear();
  if (!OpenPictureDialog->Execute()) return;
  const QFileInfo chosen(OpenPictureDialog->FileName);
  QFile file(chosen.absoluteFilePath());
  // A file that cannot be opened gives empty bytes, which make a null image just as a damaged
  // picture does, so one test covers both. It comes before Edit, so a bad choice leaves the record
  // untouched.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (QImage::fromData(bytes).isNull()) {
    LocMessageDlg(QStringLiteral("The picture \"%1\" cannot be read.").arg(chosen.fileName()), mtError, {mbOK}, 0);
    return;
  }
  TOVTable& maps = *GetNetworkDataModule()->MapBackgroundTable;
  if (!IsEditMode(maps.State())) maps.Edit();
  TField* code = maps.FieldByName(QStringLiteral("code"));
  // The file name serves as the code only if none was given: choosing europe.bmp for a record
  // without a code makes its code europe.bmp, while a code already entered stays.
  // ShowMapBackground needs a code that is not empty to show the picture.
  if (code->AsString().isEmpty()) code->SetAsString(chosen.fileName());
  maps.FieldByName(QStringLiteral("path"))->SetAsString(chosen.fileName());
  BitmapFolder = chosen.absolutePath();
  std::unique_ptr<TStream> stream = maps.CreateBlobStream(maps.FieldByName(QStringLiteral("map")), bmWrite);
  stream->Write(bytes.constData(), int32_t(bytes.size()));
  // Closing the stream hands the written bytes over to the field. It has to happen before
  // ShowMapBackground, which reads the picture back from that field.
  stream.reset();
  // Called directly, since the data change handler ignores a record in an edit state. On success
  // this also posts the record.
  ShowMapBackground(code->AsString());
  OVNetGraph->update();
}

void TOVDistributionNetworkConfigurationForm::OVNetGraphHintProduction(TOVDisplayElement* element, bool& allowed,
                                                                       QString& text) {
  // Hints are allowed for any element, but text is set only for sites, by name, and for
  // warehouses, by code. Others keep the text that came in.
  allowed = true;
  TObject* data = element ? element->Data() : nullptr;
  if (auto* site = dynamic_cast<TOVDNASite*>(data))
    text = site->Name;
  else if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(data))
    text = warehouse->UniqueCode;
}

namespace {
// The object behind the node on which the menu was opened, or null. The callers' dynamic_cast
// turns null into null again, so they need no test of their own.
TObject* PoppedUpData(TPopupMenu* menu) {
  auto* element = dynamic_cast<TOVDisplayElement*>(menu->PopupComponent());
  return element ? element->Data() : nullptr;
}
}  // namespace

// Offers a site its warehouses and a warehouse its site. For anything else both entries are
// hidden.
void TOVDistributionNetworkConfigurationForm::NodeElementPopupMenuPopup() {
  TObject* data = PoppedUpData(NodeElementPopupMenu);
  DisplayWarehousesMenu->SetVisible(dynamic_cast<TOVDNASite*>(data) != nullptr);
  DisplaySiteMenu->SetVisible(dynamic_cast<TOVDNAWareHouse*>(data) != nullptr);
}

void TOVDistributionNetworkConfigurationForm::DisplayWarehousesMenuClick() {
  if (auto* site = dynamic_cast<TOVDNASite*>(PoppedUpData(NodeElementPopupMenu)))
    GetNetworkDataModule()->ExpandSite(OVNetGraph, site, nullptr);
  OVNetGraph->update();
}

void TOVDistributionNetworkConfigurationForm::DisplaySiteMenuClick() {
  // Works on the warehouse's site, so the whole site is collapsed and not just the clicked
  // warehouse.
  if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(PoppedUpData(NodeElementPopupMenu)))
    GetNetworkDataModule()->CollapseSite(OVNetGraph, warehouse->Site, nullptr);
  OVNetGraph->update();
}

// ---- the map background dialog

TOVMapBackgroundDialog::TOVMapBackgroundDialog(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  // The dialog reads through a read-only table of its own, so browsing in it does not move the
  // record the page is editing.
  MapBackgroundTable = new TOVTable(this);
  MapBackgroundTable->SetName(QStringLiteral("MapBackgroundTable"));
  MapBackgroundTable->SetTableName(QStringLiteral("BOMapBackground"));
  MapBackgroundTable->SetReadOnly(true);
  SRCMapBackground = MakeComponent<TDataSource>(*this, QStringLiteral("SRCMapBackground"));
  auto* buttons = new TOVModalButtonBar(this, this);
  buttons->SetName(QStringLiteral("OVModalButtonBar"));
  buttons->SetButtons({ovmbOk, ovmbCancel});
  buttons->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    // Any button other than OK counts as cancel.
    SetModalResult(button == ovmbOk ? mrOk : mrCancel);
  };
  auto* body = MakeControl<TPanel>(this, this, QStringLiteral("BodyPanel"));
  body->SetAlign(alClient);
  body->SetBevelOuter(bvNone);
  auto* left = MakeControl<TPanel>(this, body, QStringLiteral("GridPanel"));
  left->SetAlign(alLeft);
  left->SetWidth(240);
  left->SetBevelOuter(bvNone);
  MapBackgroundGrid = CodeGrid<TOVMapBackgroundGrid>(this, left, SRCMapBackground, 213);
  MapBackgroundGrid->OnDoubleClick = [this, buttons] {
    // A double click accepts only while OK is enabled, so it cannot get past a disabled button.
    if (buttons->EnabledButtons().Contains(ovmbOk)) SetModalResult(mrOk);
  };
  Preview = MakeControl<TImage>(this, body, QStringLiteral("Preview"));
  Preview->SetAlign(alClient);
  Preview->SetStretch(true);
  SRCMapBackground->OnDataChange = [this](TObject*, TField*) { ShowPreview(); };
}

TOVMapBackgroundDialog::~TOVMapBackgroundDialog() {
  // Removed before the table closes, because closing raises a data change that would run
  // ShowPreview on a form being destroyed.
  SRCMapBackground->OnDataChange = nullptr;
  MapBackgroundTable->Close();
  CreatorDataModule = nullptr;
}

void TOVMapBackgroundDialog::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  // The fields are defined while the table is still closed. ShowPreview needs map, and the grid
  // and GetSelectedMapCode need code.
  for (const char* field : {"id", "code", "path", "map"}) MapBackgroundTable->AddFieldByName(QString::fromLatin1(field));
  SRCMapBackground->SetDataSet(MapBackgroundTable);
  MapBackgroundTable->Open();
  ShowPreview();
}

void TOVMapBackgroundDialog::LocateMapBackground(int32_t id) {
  // An invalid id leaves the cursor on the record where it stands.
  if (id != COVAPIInvalidRecordID) MapBackgroundTable->FindRecordID(id);
}

QString TOVMapBackgroundDialog::GetSelectedMapCode() const {
  // A closed table has no current record to read, so the answer is then an empty string.
  return MapBackgroundTable->Active() ? MapBackgroundTable->FieldByName(QStringLiteral("code"))->AsString() : QString();
}

void TOVMapBackgroundDialog::ShowPreview() {
  QImage image;
  // The image stays null when there is no record, no picture or unreadable data. It is handed to
  // the preview all the same, which keeps the previous record's picture from staying on view.
  if (MapBackgroundTable->Active() && !MapBackgroundTable->Eof()) image.loadFromData(MapPictureBytes(*MapBackgroundTable));
  Preview->SetPicture(image);
}
