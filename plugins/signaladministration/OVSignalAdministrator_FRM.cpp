/*
 * Shows the server's signals in a list with LED pictures, lets the user add, edit, delete, pause,
 * resume and evaluate them, and shows the result rows of the focused one in a grid below.
 * RefreshSignalList reads the signals from the session and m_signals owns them, keyed by list
 * item, while ServerID is what identifies a signal across a rebuild. Server events mark a signal
 * raised or blinking and start a short timer that refreshes the applet. Moving through the result
 * rows publishes keys and dates for detail views. BeforeClose detaches the grid and frees the data
 * module, so later code tests DataModule for null.
 */
#include "plugins/signaladministration/OVSignalAdministrator_FRM.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/signaladministration/OVServerSignals.h"
#include "plugins/signaladministration/OVSignalAdministrationPlugIn_CO.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace signal_administrator {

// GetClassInfos answers this key itself instead of passing it to the base class.
const QString kActualPlanOnlyKey = QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}");
constexpr int32_t SNoObject = 15036, SListSeparator = 15037, SNotInScenario = 15089;
constexpr int32_t SDeleteQuestion = 15027;

const TFormResourceRegistration formResource(TOVSignalAdministrator::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSignalAdministrator&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 520);
  form.SetCaption(QStringLiteral("Signals"));
});
const TOVDataAppletClassRegistration<TOVSignalAdministrator> formOperations;

// The detail grid's fields, by column.
const char* const kDetailColumns[] = {
    "boP", "boP.uniqueCode", "boP.[BOConstraint].[BOWarehouseItem].code",
    "boP.[BOConstraint].[BOWarehouseItem].description", "boP.[BOConstraint].[BOResource].code",
    "boP.[BOConstraint].[BOResource].description", "boP.[BOOrder].code", "boP.[BOOrder].dueDate",
    "boP.[BOOrder].quantity", "boP.[BOGeoLocation].code", "boP.[BOGeoLocation].description",
    "boP.[BOConstraint].[BOWarehouseItem].siteP.code", "boP.[BOConstraint].[BOWarehouseItem].warehouseP.code",
    "boP.[BOConstraint].[BOResource].parentSiteP.code", "boP.[BOOrder].lateness",
    "boP.[BOOrder].warehouseItemP.code", "boP.[BOOrder].warehouseItemP.siteP.code",
    "boP.[BOOrder].warehouseItemP.warehouseP.code"};

// Headings and starting widths in column order. SetItemTexts fills its texts in the same order, so
// the two lists have to change together.
const struct {
  const char* caption;
  int width;
} kListColumns[] = {{"P", 20},        {"Name", 200},    {"Related Object", 190}, {"Minimum", 65},
                    {"Maximum", 65},  {"Horizon", 120}, {"Interval", 55},        {"Comment", 200}};

// Types 19 to 22 inclusive. LimitText writes their unit before the number and shows two decimals.
bool MoneyType(uint8_t type) { return type >= 19 && type <= 22; }

// The horizon of a horizon signal; none for any other.
std::optional<int32_t> HorizonOf(const TOVSADSignal& signal) {
  if (auto* h = dynamic_cast<const TOVHorizonSignal*>(&signal)) return h->Horizon;
  return std::nullopt;
}
// Horizon and database-horizon signals alike.
std::optional<int32_t> AnyHorizonOf(const TOVSADSignal& signal) {
  // The database horizon is looked for first; a signal of neither kind gives no value.
  if (auto* d = dynamic_cast<const TOVDBHorizonSignal*>(&signal)) return d->Horizon;
  return HorizonOf(signal);
}

// Needs only operator< and returns -1, 0 or 1, so SortList can reverse an order by negating the
// result.
template <class T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// A picture that is not found or fails to load becomes a transparent one of 14 by 14. The image
// list thus still gets an entry for it, and the positions GetLedImageIndex computes stay right.
QImage LoadLed(const QString& name) {
  try {
    if (std::unique_ptr<QImage> image = FindNLoadBitmapFromRsrcName(name))
      return image->convertToFormat(QImage::Format_ARGB32).scaled(14, 14);
  } catch (const std::exception&) {
  }
  QImage empty(14, 14, QImage::Format_ARGB32);
  empty.fill(Qt::transparent);
  return empty;
}

}  // namespace signal_administrator

using namespace signal_administrator;

TOVSignalAdministrator::TOVSignalAdministrator(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 8035);
  MainPanel = MakeControl<TPanel>(this, this, QStringLiteral("MainPanel"));
  MainPanel->SetAlign(alClient);
  MainPanel->SetBevelOuter(bvNone);
  SignalListView = MakeControl<TListView>(this, MainPanel, QStringLiteral("SignalListView"));
  SignalListView->SetAlign(alTop);
  SignalListView->SetHeight(200);
  SignalListView->SetViewStyle(vsReport);
  SignalListView->SetRowSelect(true);
  SignalListView->SetMultiSelect(true);
  SignalListView->SetReadOnly(true);
  SignalListView->setRootIsDecorated(false);
  // A QTreeWidget starts with one column of its own, so the count is set to zero before the real
  // headings are added.
  SignalListView->setColumnCount(0);
  for (const auto& column : kListColumns) SignalListView->AddColumn(QString::fromLatin1(column.caption), column.width);
  SignalListView->headerItem()->setTextAlignment(IntervalColumn, Qt::AlignCenter);
  MainSplitter = MakeControl<TSplitter>(this, MainPanel, QStringLiteral("MainSplitter"));
  MainSplitter->SetAlign(alTop);
  MainSplitter->SetHeight(3);
  SignalDetailPageControl = MakeControl<TPageControl>(this, MainPanel, QStringLiteral("SignalDetailPageControl"));
  SignalDetailPageControl->SetAlign(alClient);
  auto page = [this](const char* name) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(SignalDetailPageControl);
    // The tabs are hidden because the page is chosen in code: RefreshSignalDetail switches between
    // the grid and the "no data" label.
    sheet->SetTabVisible(false);
    return sheet;
  };
  SignalDetailTabSheet = page("SignalDetailTabSheet");
  NoDetailTabSheet = page("NoDetailTabSheet");
  SignalDetailDBGrid = MakeControl<TOVDBGrid>(this, SignalDetailTabSheet, QStringLiteral("SignalDetailDBGrid"));
  SignalDetailDBGrid->SetAlign(alClient);
  SignalDetailDBGrid->SetReadOnly(true);
  TDBGridOptions options = SignalDetailDBGrid->Options();
  options.Include(dgRowSelect);
  SignalDetailDBGrid->SetOptions(options);
  auto* noData = MakeControl<TLabel>(this, NoDetailTabSheet, QStringLiteral("NoDetailLabel"));
  noData->SetCaption(QStringLiteral("No data can be displayed in this view."));
  noData->setAlignment(Qt::AlignCenter);
  noData->SetAlign(alClient);
  SignalDetailDataSource = new TDataSource(this);
  SignalDetailDataSource->SetName(QStringLiteral("SignalDetailDataSource"));
  DetailPopupMenu = new TPopupMenu(this);
  DetailPopupMenu->SetName(QStringLiteral("DetailPopupMenu"));
  DetailPopupMenu->OnPopup = [this](TObject*) { DetailPopupMenuPopup(); };
  SignalDetailDBGrid->SetPopupMenu(DetailPopupMenu);

  SmallImageList = new TImageList(this, 14, 14);
  SmallImageList->SetName(QStringLiteral("SmallImageList"));
  // Drives the blinking. Its handler switches it off, and GetLedImageIndex switches it on again
  // whenever it meets a blinking signal.
  FlashingLedTimer = new TTimer(this);
  FlashingLedTimer->SetInterval(1000);
  FlashingLedTimer->SetOnTimer([this](TObject*) { FlashingLedTimerTimer(); });
  // Delays the refresh after a server event by 200 ms, so that a burst of events leads to one
  // refresh instead of many.
  RefreshOnRaisedTimer = new TTimer(this);
  RefreshOnRaisedTimer->SetEnabled(false);
  RefreshOnRaisedTimer->SetInterval(200);
  RefreshOnRaisedTimer->SetOnTimer([this](TObject*) {
    // Switched off before the refresh, which makes the timer fire once for each time it is
    // started.
    RefreshOnRaisedTimer->SetEnabled(false);
    Refresh();
  });

  QObject::connect(SignalListView, &QTreeWidget::itemClicked, this, [this] { SignalListViewClick(); });
  QObject::connect(SignalListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedSignal(); });
  SignalListView->OnColumnClick = [this](TObject*, int column) { SignalListViewColumnClick(column); };
  MainPanel->OnResize = [this](TObject*) {
    // The list keeps its share of the panel in whole percent: with a proportion of 40 and a panel
    // 500 high it becomes 200 high.
    SignalListView->SetHeight(MainPanel->height() * SplitterProportion / 100);
  };
  MainSplitter->OnMoved = [this](TObject*) {
    // The test avoids a division by zero while the panel has no height. The percentage is cut to a
    // whole number: a list of 200 in a panel of 520 stores 38.
    if (MainPanel->height() > 0) SplitterProportion = SignalListView->Height() * 100 / MainPanel->height();
  };

  // Runs a dialog verb and hands it the signal reference as an IUnknown. The dialog's outcome
  // comes back in two parts: the modal result returned here and the signal held by the reference.
  // No browser form, or a null or empty result, counts as a cancel.
  RunSignalDialog = [this](const QString& verbGUID, IOVSignalReference* reference) {
    const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    if (!browser) return int(mrCancel);
    const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant result = browser->ExecuteVerbWithInfos(verbGUID, self.get(), OleVariant(ComPtr<IUnknown>(reference)));
    return result.IsNull() || result.IsEmpty() ? int(mrCancel) : result.ToInteger();
  };
  // Questions and messages go through these function members, so the methods below do not call the
  // message boxes directly.
  Ask = [](const QString& question) { return LocMessageDlg(question, mtInformation, {mbYes, mbNo}, 0) == mrYes; };
  ShowError = [](const QString& text) { LocMessageDlg(text, mtError, {mbOK}, 0); };
  ShowUnknownSignal = [](const QString& text) { LocShowMessage(text); };
}

TOVSignalAdministrator::~TOVSignalAdministrator() {
  // The timer handlers walk the list and refresh the applet, so the timers stop before the list
  // and its signals go.
  FlashingLedTimer->SetEnabled(false);
  RefreshOnRaisedTimer->SetEnabled(false);
  SignalListView->clear();
  m_signals.clear();
}

void TOVSignalAdministrator::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  DataModule = TDataModule::Create<TOVSignalAdministratorDatamodule>(this);
  // An access of 0 or 3 makes the applet read-only. Adding, editing, deleting, pausing and
  // resuming are then refused, while evaluating and stopping the blinking stay possible.
  const int32_t access = GetClassAccess(DataModule->ServerClass(SignalClassInstance));
  SignalsReadOnly = access == 0 || access == 3;
  SignalDetailDataSource->SetDataSet(DataModule->SigResultTable_);
  SignalDetailDBGrid->SetDataSource(SignalDetailDataSource);
  // In the customized state the grid keeps the columns added below and does not build one for each
  // field of the dataset.
  SignalDetailDBGrid->Columns().SetState(csCustomized);
  SignalDetailDBGrid->Columns().Clear();
  for (const char* field : kDetailColumns) {
    TColumn* column = SignalDetailDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(100);
  }
  // Index 13 is the resource's parent site in kDetailColumns; inserting a column before it shifts
  // this number and those in RefreshSignalDetail.
  SignalDetailDBGrid->Columns()[13]->Title().SetCaption(QStringLiteral("Site"));
  DetailColumnChooserDialog = new TOVColumnChooserDialog(this);
  DetailColumnChooserDialog->SetName(QStringLiteral("DetailColumnChooserDialog"));
  DetailColumnChooserDialog->DBGridLinks().Add()->SetDBGrid(SignalDetailDBGrid);
  // A null field means that the current record changed, and only then are the details published. A
  // change inside one field, or any change while m_loading is set, is ignored.
  SignalDetailDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (m_loading || field) return;
    PublishDetailContext();
    NotifyAllDetails();
  };

  // The first member refers to the button's own field, so the loop below stores each toolbar
  // cookie where ToolbarButtonClick and UpdateSignalButtons look for it.
  const struct {
    int32_t& button;
    const char* bitmap;
    int32_t hint;
    int32_t tag;
  } buttons[] = {{AddButton, "COVBMP_CMN_ADD", 15028, 1001},
                 {DeleteButton, "COVBMP_CMN_DELETE", 15027, 1001},
                 {EditButton, "COVBMP_SAD_EDIT_SIGNAL", 15026, 1001},
                 {ResumeButton, "COVBMP_SAD_RESUME", 15031, 1003},
                 {PauseButton, "COVBMP_SAD_PAUSE", 15032, 1003},
                 {EvaluateButton, "COVBMP_SAD_EVALUATE_NOW", 15038, 1001},
                 {StopBlinkingButton, "COVBMP_SAD_STOP_ALL_BLINK", 15025, 1002}};
  for (const auto& b : buttons)
    b.button = AddToolbarButton(OleVariant(QString::fromLatin1(b.bitmap)), Message(b.hint), b.tag);
  BuildLedImages();
  SignalListView->SetSmallImages(SmallImageList);
  // From here on data changes publish their context. This waits until the data module, the columns
  // and the buttons exist.
  m_loading = false;
  UpdateSignalButtons();
  RefreshSignalDetail();
}

// Timers and data events are silenced first. The grid and the data source then let go of the table
// before the data module that owns it is freed.
void TOVSignalAdministrator::BeforeClose() {
  FlashingLedTimer->SetEnabled(false);
  RefreshOnRaisedTimer->SetEnabled(false);
  m_loading = true;
  TOVDataAppletForm::BeforeClose();
  if (DataModule) {
    SignalDetailDataSource->OnDataChange = nullptr;
    SignalDetailDBGrid->SetDataSource(nullptr);
    SignalDetailDataSource->SetDataSet(nullptr);
    DataModule->Free();
    // Cleared because RefreshSignalDetail, PublishDetailContext and the callbacks of ReadSignal
    // test this pointer before they use the module.
    DataModule = nullptr;
  }
}

void TOVSignalAdministrator::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOResource", "BOWarehouseItem", "BOSupplyOrder", "BOWarehouse", "BOSite", "BOItem",
                           "BOBuyerPlanner", "BOTransaction", "SIGResult"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

void TOVSignalAdministrator::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourcePickerVerbGUID << ItemPickerVerbGUID << SitePickerVerbGUID << SignalCreatorVerbGUID
       << SignalEditorVerbGUID;
}

// For the one key handled here the parameter is handed back unchanged together with a message id;
// other keys go to the base class.
OleVariant TOVSignalAdministrator::GetClassInfos(const QString& key, const OleVariant& param, int32_t& messageID) {
  if (key != kActualPlanOnlyKey) return TOVDataAppletForm::GetClassInfos(key, param, messageID);
  messageID = SNotInScenario;
  return param;
}

// Without the international service the text is empty, and callers show it as it is.
QString TOVSignalAdministrator::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// ---- the LEDs

void TOVSignalAdministrator::BuildLedImages() {
  const QImage pause = LoadLed(QStringLiteral("COVBMP_SAD_SMALL_PAUSE"));
  const QImage pauseMask = LoadLed(QStringLiteral("COVBMP_SAD_SMALL_PAUSE_MASK"));
  // Positions 0 to 2 get the same pause picture, so a signal of priority 0 looks alike whether it
  // is raised, quiet or paused.
  for (int i = 0; i < 3; ++i) SmallImageList->Add(pause, pauseMask);
  // The order of colours and of the three pictures added for each fixes the numbering: red takes 3
  // to 5, yellow 6 to 8 and green 9 to 11.
  for (const char* colour : {"RED", "YELLOW", "GREEN"}) {
    const QImage on = LoadLed(QStringLiteral("COVBMP_SAD_%1_LED_ON").arg(QLatin1String(colour)));
    const QImage off = LoadLed(QStringLiteral("COVBMP_SAD_%1_LED_OFF").arg(QLatin1String(colour)));
    // A paused LED is the unlit one with the pause sign drawn over it. The painter's block ends
    // before the picture is added, so painting is finished by then.
    QImage paused = off.copy();
    {
      QPainter painter(&paused);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.drawImage(0, 0, pause);
    }
    SmallImageList->Add(on);
    SmallImageList->Add(off);
    SmallImageList->Add(paused);
  }
}

// Three pictures belong to each priority: lit, unlit and paused. Priority 2 starts at 6, so a
// raised signal shows 6, a quiet one 7 and a paused one 8. Paused wins over raised. Asking for a
// blinking signal also starts the timer, which is how blinking begins when a row is added or its
// picture is set.
int TOVSignalAdministrator::GetLedImageIndex(TOVSADSignal& signal) {
  const int base = 3 * signal.Priority;
  if (signal.Paused) return base + 2;
  if (!signal.Raised) return base + 1;
  if (!signal.Blinking) return base;
  FlashingLedTimer->SetEnabled(true);
  // The phase is 0 or 1 and so alternates between the lit and the unlit picture.
  return base + BlinkPhase;
}

void TOVSignalAdministrator::FlashingLedTimerTimer() {
  // Off by default: the loop turns the timer on again through GetLedImageIndex if a signal still
  // blinks. With none left the flashing ends by itself.
  FlashingLedTimer->SetEnabled(false);
  for (int i = 0; i < SignalListView->ItemCount(); ++i) {
    QTreeWidgetItem* item = SignalListView->Items(i);
    if (TOVSADSignal* signal = SignalOf(item)) {
      const int index = GetLedImageIndex(*signal);
      // Only rows whose picture differs are touched, which spares the others a repaint on each
      // tick.
      if (index != TListView::ItemImageIndex(item)) SignalListView->SetItemImageIndex(item, index);
    }
  }
  // Flipped after the loop, so the rows share one phase within a tick and blink in step.
  BlinkPhase = BlinkPhase <= 0 ? 1 : 0;
}

// ---- the list

TOVSADSignal* TOVSignalAdministrator::SignalOf(const QTreeWidgetItem* item) const {
  // An item without an entry, a null one included, gives null. Callers can therefore pass the
  // focused item without testing it first.
  const auto it = m_signals.find(item);
  return it == m_signals.end() ? nullptr : it->second.get();
}

// A linear search by server id, for events and saved ids that know no list item. Null when the
// signal is not in the list.
QTreeWidgetItem* TOVSignalAdministrator::FindSignalItem(int32_t serverID) const {
  for (int i = 0; i < SignalListView->ItemCount(); ++i)
    if (TOVSADSignal* signal = SignalOf(SignalListView->Items(i)); signal && signal->ServerID == serverID)
      return SignalListView->Items(i);
  return nullptr;
}

QString TOVSignalAdministrator::DurationText(double seconds) { return DurationToStr(seconds, ovduAuto); }

QString TOVSignalAdministrator::LimitText(TOVSADSignal& signal, bool minimum) {
  auto* p = dynamic_cast<TOVParamSignal*>(&signal);
  if (!p) return Message(SNoObject);
  const uint8_t kind = minimum ? p->MinKind() : p->MaxKind();
  // A reference into the signal: a limit given as a value gets its text rebuilt and stored there,
  // while other kinds keep the text they already carry.
  QString& text = minimum ? p->MinText : p->MaxText;
  if (kind == SignalLimitValue) {
    const double value = minimum ? p->MinValue : p->MaxValue;
    // With the unit EUR and the value 12.5, a money type reads "EUR 12.50" in an English locale;
    // other types put the unit after the number. Trimming removes the blank when there is no unit.
    text = MoneyType(p->SignalType)
               ? (p->UnitText + QLatin1Char(' ') + QLocale().toString(value, 'f', 2)).trimmed()
               : (FloatToString(value, true) + QLatin1Char(' ') + p->UnitText).trimmed();
  }
  return text.isEmpty() ? Message(SNoObject) : text;
}

void TOVSignalAdministrator::SetItemTexts(QTreeWidgetItem* item, TOVSADSignal& signal) {
  QString object = Message(SNoObject);
  // The twin test comes first, so a signal that also passes a later test still shows both of its
  // objects.
  if (auto* t = dynamic_cast<TOVTwinSignal*>(&signal))
    object = t->ObjectText + Message(SListSeparator) + t->TwinObjectText;
  else if (auto* d = dynamic_cast<TOVDBSignal*>(&signal))
    object = d->ObjectText;
  else if (auto* e = dynamic_cast<TOVEngineSignal*>(&signal))
    object = e->EngineCaption;
  const std::optional<int32_t> horizon = AnyHorizonOf(signal);
  // One text per column. The first is empty because that column shows only the LED picture.
  const QStringList texts = {QString(),
                             signal.TypeCaption,
                             object,
                             LimitText(signal, true),
                             LimitText(signal, false),
                             horizon && *horizon != COVAPIInvalidDuration ? DurationText(*horizon) : Message(SNoObject),
                             DurationText(signal.CheckInterval()),
                             signal.Comment};
  for (int column = 0; column < texts.size(); ++column) item->setText(column, texts[column]);
  item->setTextAlignment(IntervalColumn, Qt::AlignCenter);
}

// Takes over the signal. The texts and the picture are set before the move, since the pointer is
// empty afterwards; SignalOf finds the row once the map holds it.
void TOVSignalAdministrator::AddSignalItem(std::unique_ptr<TOVSADSignal> signal) {
  QTreeWidgetItem* item = SignalListView->AddItem(QString());
  SetItemTexts(item, *signal);
  SignalListView->SetItemImageIndex(item, GetLedImageIndex(*signal));
  m_signals[item] = std::move(signal);
}

void TOVSignalAdministrator::RemoveItem(QTreeWidgetItem* item) {
  // The remembered row must not outlive its item, or the next click would look up a pointer to a
  // deleted row.
  if (item == LastClickedItem) LastClickedItem = nullptr;
  const int index = SignalListView->indexOfTopLevelItem(item);
  // The entry goes while the item still exists, so the map does not keep a key for a deleted row.
  m_signals.erase(item);
  if (index >= 0) SignalListView->DeleteItem(index);
}

void TOVSignalAdministrator::ClearSignalList() {
  LastClickedItem = nullptr;
  SignalListView->clear();
  m_signals.clear();
}

// Lends the reader this applet's messages, object texts, units and number format as callbacks.
// They capture this form, and texts and units are empty once the data module is gone. The result
// can be null, in which case the caller adds no row.
std::unique_ptr<TOVSADSignal> TOVSignalAdministrator::ReadSignal(IOVSignal& server) {
  TOVSignalReadContext context;
  context.message = [this](int32_t id) { return Message(id); };
  context.objectText = [this](int32_t id) { return DataModule ? DataModule->ObjectText(id) : QString(); };
  context.objectUnit = [this](int32_t id) { return DataModule ? DataModule->ObjectUnit(id) : QString(); };
  context.format = [this](double value) { return FloatToString(value, true); };
  context.currency = QLocale().currencySymbol();
  // Told once per name while the applet lives; traced afterwards.
  context.unknown = [this](const QString& name) {
    if (!m_unknownShown.contains(name)) {
      m_unknownShown.insert(name);
      if (ShowUnknownSignal) ShowUnknownSignal(QStringLiteral("Unknown signal"));
    } else if (ComPtr<IOVTraceService> trace = GetTraceService()) {
      trace->Trace(2, QStringLiteral("Unknown signal \"%1\"").arg(name));
    }
  };
  return ReadServerSignal(server, context);
}

// Throws the rows and their signals away and reads them anew, so item and signal pointers taken
// before are invalid afterwards. Painting is held back meanwhile, and ids the session cannot find
// or the reader cannot turn into a signal are left out.
void TOVSignalAdministrator::RefreshSignalList() {
  SignalListView->setUpdatesEnabled(false);
  ClearSignalList();
  if (ComPtr<IOVSession> session = GetSession()) {
    // The ids are fetched first because the count and the indexed reads below work on that list.
    session->RefreshSignalIDs();
    for (int32_t i = 0; i < session->Get_SignalIDCount(); ++i)
      if (ComPtr<IOVSignal> server = session->FindSignal(session->Get_SignalIDs(i)))
        if (std::unique_ptr<TOVSADSignal> signal = ReadSignal(*server)) {
          // Its raised and changed events reach the applet.
          server->Set_SendsEvent(true);
          AddSignalItem(std::move(signal));
        }
  }
  SignalListView->setUpdatesEnabled(true);
  UpdateSignalButtons();
  RefreshSignalDetail();
}

void TOVSignalAdministrator::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  RefreshSignalList();
}

// Saves what the user sees while the old rows still exist. TransactionRefreshed puts it back by
// server id once the list has been rebuilt.
void TOVSignalAdministrator::TransactionBeforeRefreshed() {
  SaveSelection();
  SaveBlinkingSignals();
  TOVDataAppletForm::TransactionBeforeRefreshed();
}

void TOVSignalAdministrator::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // The rows must exist before the selection and the blinking can be put back on them. Sorting
  // comes last and reapplies the chosen order to the new rows.
  RefreshSignalList();
  RestoreSelection();
  RestoreBlinkingSignals();
  SortList();
}

void TOVSignalAdministrator::SignalRaised(int32_t signalID) {
  TOVDataAppletForm::SignalRaised(signalID);
  if (QTreeWidgetItem* item = FindSignalItem(signalID)) {
    // The mark alone changes here; the picture follows with the refresh the timer starts.
    SignalOf(item)->Raised = true;
    RefreshOnRaisedTimer->SetEnabled(true);
  }
}

void TOVSignalAdministrator::SignalChanged(int32_t signalID) {
  TOVDataAppletForm::SignalChanged(signalID);
  if (QTreeWidgetItem* item = FindSignalItem(signalID)) {
    TOVSADSignal& signal = *SignalOf(item);
    // Reads the old raised state before the next line overwrites it. A change to a quiet signal
    // lights it steadily, and a change to one already raised makes it blink.
    signal.Blinking = signal.Raised;
    signal.Raised = true;
    SignalListView->SetItemImageIndex(item, GetLedImageIndex(signal));
    // Off and on again starts the 200 ms anew, so the refresh waits for a pause between changes.
    RefreshOnRaisedTimer->SetEnabled(false);
    RefreshOnRaisedTimer->SetEnabled(true);
  }
}

// ---- selection, blinking and order across a refresh

void TOVSignalAdministrator::SaveSelection() {
  // Server ids are kept instead of items because a refresh replaces the items. A focus id of -1
  // stands for no focused signal.
  SavedSelection.clear();
  for (QTreeWidgetItem* item : SignalListView->selectedItems())
    if (TOVSADSignal* signal = SignalOf(item)) SavedSelection << signal->ServerID;
  const TOVSADSignal* focused = SignalOf(SignalListView->ItemFocused());
  SavedFocusedID = focused ? focused->ServerID : -1;
}

void TOVSignalAdministrator::RestoreSelection() {
  for (int32_t id : SavedSelection)
    if (QTreeWidgetItem* item = FindSignalItem(id)) item->setSelected(true);
  if (QTreeWidgetItem* focused = FindSignalItem(SavedFocusedID)) {
    // Moving the focus can reset the selection, so the selected rows are noted before and selected
    // again after. Signals gone since the save are skipped.
    const QList<QTreeWidgetItem*> selected = SignalListView->selectedItems();
    SignalListView->SetItemFocused(focused);
    for (QTreeWidgetItem* item : selected) item->setSelected(true);
  }
  UpdateSignalButtons();
  RefreshSignalDetail();
}

void TOVSignalAdministrator::SaveBlinkingSignals() {
  SavedBlinking.clear();
  for (const auto& [item, signal] : m_signals)
    if (signal->Blinking) SavedBlinking << signal->ServerID;
}

// Newly read signals do not take the blink mark from the rows they replace, so it is set again by
// server id. One start of the timer is enough, as its handler keeps it going while a signal
// blinks.
void TOVSignalAdministrator::RestoreBlinkingSignals() {
  if (SavedBlinking.isEmpty()) return;
  for (int32_t id : SavedBlinking)
    if (QTreeWidgetItem* item = FindSignalItem(id)) SignalOf(item)->Blinking = true;
  FlashingLedTimer->SetEnabled(true);
  UpdateSignalButtons();
}

void TOVSignalAdministrator::SignalListViewColumnClick(int column) {
  // SortColumn keeps this code, in which the interval is 7 and the comment 6; SortedColumn keeps
  // the column itself and is what SortList goes by. A second click on the same column reverses the
  // order, and another column starts ascending.
  const int code = column == IntervalColumn ? 7 : column == CommentColumn ? 6 : column;
  SortAscending = code == SortColumn ? !SortAscending : true;
  SortColumn = code;
  SortedColumn = column;
  SortList();
}

void TOVSignalAdministrator::SortList() {
  const auto compare = [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    const TOVSADSignal* x = SignalOf(a);
    const TOVSADSignal* y = SignalOf(b);
    // Rows without a signal count as equal to any other.
    if (!x || !y) return 0;
    int result = 0;
    switch (SortedColumn) {
      case 0: result = Compare(x->Priority, y->Priority); break;
      case 1: result = Compare(x->TypeCaption, y->TypeCaption); break;
      case 2: result = Compare(a->text(ObjectColumn), b->text(ObjectColumn)); break;
      case 3: result = Compare(a->text(MinimumColumn), b->text(MinimumColumn)); break;
      case 4: result = Compare(a->text(MaximumColumn), b->text(MaximumColumn)); break;
      case 5: {
        // Signals without a horizon come after those with one.
        const std::optional<int32_t> h = HorizonOf(*x), k = HorizonOf(*y);
        // A horizon of 3600 against none gives -1, and two signals without one are equal. A
        // descending sort negates this, so the signals without a horizon then come first.
        result = h && k ? Compare(*h, *k) : h ? -1 : k ? 1 : 0;
        break;
      }
      case IntervalColumn: result = Compare(x->CheckInterval(), y->CheckInterval()); break;
      case CommentColumn: result = Compare(x->Comment, y->Comment); break;
    }
    return SortAscending ? result : -result;
  };
  SignalListView->CustomSort(compare);
}

// ---- acknowledging and the buttons

void TOVSignalAdministrator::SignalListViewClick() {
  if (LastClickedItem && SignalOf(LastClickedItem)) SignalOf(LastClickedItem)->Blinking = false;
  LastClickedItem = SignalListView->Selected();
  RefreshSignalDetail();
  UpdateSignalButtons();
}

void TOVSignalAdministrator::StopAllBlinking() {
  // Only the marks are cleared. The pictures settle at the next timer tick, when GetLedImageIndex
  // no longer picks a blinking phase.
  for (const auto& [item, signal] : m_signals) signal->Blinking = false;
  UpdateSignalButtons();
}

void TOVSignalAdministrator::UpdateSignalButtons() {
  bool pausedSelected = false, runningSelected = false, anyBlinking = false;
  for (const auto& [item, signal] : m_signals) {
    anyBlinking = anyBlinking || signal->Blinking;
    // Sets one of the two flags by the signal's state. A selection with paused and running signals
    // sets both, so Resume and Pause are then enabled together.
    if (item->isSelected()) (signal->Paused ? pausedSelected : runningSelected) = true;
  }
  const int selected = SignalListView->SelCount();
  const bool writable = !SignalsReadOnly;
  SetToolbarButton(AddButton, true, writable, false);
  SetToolbarButton(EditButton, true, writable && selected == 1, false);
  SetToolbarButton(DeleteButton, true, writable && selected > 0, false);
  SetToolbarButton(ResumeButton, true, writable && pausedSelected, false);
  SetToolbarButton(PauseButton, true, writable && runningSelected, false);
  SetToolbarButton(EvaluateButton, true, selected > 0, false);
  SetToolbarButton(StopBlinkingButton, true, anyBlinking, false);
}

// Cookies are the numbers AddToolbarButton returned. One that is not among this applet's buttons
// belongs to the base class.
void TOVSignalAdministrator::ToolbarButtonClick(int32_t cookie, bool down) {
  if (cookie == AddButton) AddNewSignal();
  else if (cookie == DeleteButton) DeleteSelectedSignals();
  else if (cookie == EditButton) EditSelectedSignal();
  else if (cookie == ResumeButton) ResumeSelectedSignals();
  else if (cookie == PauseButton) PauseSelectedSignals();
  else if (cookie == EvaluateButton) EvaluateSelectedSignals();
  else if (cookie == StopBlinkingButton) StopAllBlinking();
  else TOVDataAppletForm::ToolbarButtonClick(cookie, down);
}

// ---- the actions

bool TOVSignalAdministrator::CreateSignal(TOVSADSignal& signal) {
  const ComPtr<IOVSession> session = GetSession();
  if (!session) return false;
  // Reset first, because nothing is made for a signal without a server name. The id then stays
  // invalid and the method returns false, where an old id left by a clone would look like success.
  signal.ServerID = COVAPIInvalidRecordID;
  CreateServerSignal(*session, signal);
  const ComPtr<IOVSignal> server = signal.ServerID > 0 ? session->FindSignal(signal.ServerID) : nullptr;
  if (server) server->Set_SendsEvent(true);
  return server != nullptr;
}

// The dialog starts from a blank signal and leaves its choice in the reference. A signal with both
// limits can come back as two, each made on the server separately; one that could not be made gets
// no row.
void TOVSignalAdministrator::AddNewSignal() {
  if (SignalsReadOnly) return;
  const ComPtr<TOVSignalReference> reference(new TOVSignalReference(std::make_unique<TOVSADSignal>()));
  const int result = RunSignalDialog(SignalCreatorVerbGUID, reference.get());
  // Started whatever the dialog returned; the handler stops it again when nothing blinks.
  FlashingLedTimer->SetEnabled(true);
  if (result != mrOk || !reference->Signal()) return;
  std::unique_ptr<TOVSADSignal> second = SplitMinMaxSignal(reference->Signal());
  for (std::unique_ptr<TOVSADSignal>* made : {&reference->Signal(), &second})
    if (*made && CreateSignal(**made)) AddSignalItem(std::move(*made));
  UpdateSignalButtons();
}

void TOVSignalAdministrator::EditSelectedSignal() {
  // With no remembered row, the next click does not take away another signal's blinking.
  LastClickedItem = nullptr;
  if (SignalsReadOnly) return;
  QTreeWidgetItem* item = SignalListView->ItemFocused();
  TOVSADSignal* old = SignalOf(item);
  if (!old) return;
  // Copied as a number because a list rebuild while the dialog is open would destroy the signal
  // behind the pointer.
  const int32_t oldID = old->ServerID;
  // The dialog works on a clone, so a cancel leaves the listed signal untouched.
  const ComPtr<TOVSignalReference> reference(new TOVSignalReference(old->Clone()));
  if (RunSignalDialog(SignalEditorVerbGUID, reference.get()) != mrOk || !reference->Signal()) return;
  // The new signals first: the old one goes only once they are made.
  std::unique_ptr<TOVSADSignal> second = SplitMinMaxSignal(reference->Signal());
  QList<int32_t> made;
  // Takes back what this edit has made so far. If a split gives two signals and the second fails,
  // the first is deleted again and the former signal remains.
  const auto undo = [&] {
    for (int32_t id : made) DeleteServerSignal(id);
  };
  try {
    for (std::unique_ptr<TOVSADSignal>* signal : {&reference->Signal(), &second})
      if (*signal) {
        if (!CreateSignal(**signal)) {
          undo();
          ShowError(QStringLiteral("The signal could not be made; the former one is kept."));
          return;
        }
        made << (*signal)->ServerID;
      }
  } catch (...) {
    undo();
    throw;
  }
  // Reached only when the replacements exist. The list is then read again from the server instead
  // of being patched row by row.
  DeleteServerSignal(oldID);
  RefreshSignalList();
}

// Returns the server's code, which DeleteSelectedSignals takes as success when it is 0. Without a
// session or a matching signal it returns COVAPIUndefined.
int32_t TOVSignalAdministrator::DeleteServerSignal(int32_t serverID) {
  const ComPtr<IOVSession> session = GetSession();
  const ComPtr<IOVSignal> server = session ? session->FindSignal(serverID) : nullptr;
  return server ? server->Delete() : COVAPIUndefined;
}

// A copied list from the bottom row up, so callers can remove rows while they walk through it.
QList<QTreeWidgetItem*> TOVSignalAdministrator::SelectedFromLast() const {
  QList<QTreeWidgetItem*> items;
  for (int i = SignalListView->ItemCount() - 1; i >= 0; --i)
    if (SignalListView->Items(i)->isSelected()) items << SignalListView->Items(i);
  return items;
}

void TOVSignalAdministrator::DeleteSelectedSignals() {
  if (SignalsReadOnly) return;
  QList<QTreeWidgetItem*> items = SelectedFromLast();
  // With no more than one row selected, the focused row is the one deleted, even if it is not
  // selected.
  if (items.size() <= 1) {
    items.clear();
    if (QTreeWidgetItem* focused = SignalListView->ItemFocused()) items << focused;
  }
  if (items.isEmpty() || !Ask(Message(SDeleteQuestion) + QStringLiteral("?"))) return;
  const ComPtr<IOVSession> session = GetSession();
  for (QTreeWidgetItem* item : items) {
    const int32_t code = DeleteServerSignal(SignalOf(item)->ServerID);
    // The first failure ends the loop. Rows deleted before it stay gone, and the failed one and
    // those after it stay in the list.
    if (code != 0) {
      ShowError(session ? session->GetErrorText(code) : QString::number(code));
      break;
    }
    RemoveItem(item);
  }
  RefreshSignalDetail();
  UpdateSignalButtons();
}

// The paused mark changes only if the server's signal was found, so the row does not show a state
// that was not sent. The picture is set in either case.
void TOVSignalAdministrator::SetSelectedPaused(bool paused) {
  if (SignalsReadOnly) return;
  const ComPtr<IOVSession> session = GetSession();
  for (QTreeWidgetItem* item : SelectedFromLast()) {
    TOVSADSignal& signal = *SignalOf(item);
    if (ComPtr<IOVSignal> server = session ? session->FindSignal(signal.ServerID) : nullptr) {
      server->Set_Active(!paused);
      signal.Paused = paused;
    }
    SignalListView->SetItemImageIndex(item, GetLedImageIndex(signal));
  }
  // After a resume the focused row counts as the clicked one, so the next click acknowledges it.
  if (!paused) LastClickedItem = SignalListView->ItemFocused();
  UpdateSignalButtons();
}

// Works in a read-only applet too, as it changes no definition. The rows are not touched here;
// news about them comes through the signal events.
void TOVSignalAdministrator::EvaluateSelectedSignals() {
  const ComPtr<IOVSession> session = GetSession();
  if (!session) return;
  for (QTreeWidgetItem* item : SelectedFromLast())
    if (ComPtr<IOVSignal> server = session->FindSignal(SignalOf(item)->ServerID)) server->EvaluateNow();
}

// ---- the result rows

// Through the column chooser's layout, so that the chooser shows what the grid shows.
void TOVSignalAdministrator::ResetDetailColumns(std::initializer_list<int> visible) {
  TOVColumnLinks& links = DetailColumnChooserDialog->DBGridLinks().Get_DBGridLink(0)->ColumnLinks();
  // By field: the user may have moved the columns.
  auto show = [&links](int column, bool shown) {
    if (TOVColumnLink* link = links.Get_ColumnLinkByFieldName(QString::fromLatin1(kDetailColumns[column])))
      link->Set_Visible(shown);
  };
  // Shows column 0 alone, which is also the layout for an empty list. With columns given, it is
  // hidden again and only those are shown: {1, 9, 10} leaves the unique code and a location's code
  // and description.
  for (int i = 0; i < int(std::size(kDetailColumns)); ++i) show(i, i == 0);
  if (visible.size() == 0) return;
  show(0, false);
  for (int i : visible) show(i, true);
}

void TOVSignalAdministrator::DetailPopupMenuPopup() {
  FillAutoNavPopupMenu(DetailPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(DetailPopupMenu, nullptr);
}

// Starts on the "no data" page, so each early return leaves that page in view. The grid appears
// only for results whose object is of a class with its own set of columns.
void TOVSignalAdministrator::RefreshSignalDetail() {
  SignalDetailPageControl->SetActivePage(NoDetailTabSheet);
  const TOVSADSignal* focused = SignalOf(SignalListView->ItemFocused());
  if (!focused || !DataModule) return;
  TOVTable& results = *DataModule->SigResultTable_;
  // The table is closed while its filter is replaced, and opening it again reads just the rows of
  // the focused signal.
  results.Close();
  results.Filter().Clear();
  TOVFieldFilterNode* node = results.Filter().Add();
  node->SetFieldName(QStringLiteral("SIGInstanceP"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(OleVariant(focused->ServerID));
  results.Open();
  results.First();
  ResetDetailColumns({});
  // The first row's object decides the columns for the whole result. Without rows the id is
  // invalid, no class matches, and the "no data" page stays.
  const int32_t object = results.IsEmpty() ? COVAPIInvalidRecordID : results.FieldByName(QStringLiteral("boP"))->AsInteger();
  // The numbers are positions in kDetailColumns. An order shows code, due date, quantity,
  // lateness, item, site and warehouse. The first class that matches wins.
  if (DataModule->IsA(object, SignalClassOrder)) ResetDetailColumns({6, 7, 8, 14, 15, 16, 17});
  else if (DataModule->IsA(object, SignalClassResource)) ResetDetailColumns({1, 4, 5, 13});
  else if (DataModule->IsA(object, SignalClassWarehouseItem)) ResetDetailColumns({2, 3, 11, 12});
  else if (DataModule->IsA(object, SignalClassGeoLocation)) ResetDetailColumns({1, 9, 10});
  else return;
  SignalDetailPageControl->SetActivePage(SignalDetailTabSheet);
}

void TOVSignalAdministrator::PublishDetailContext() {
  const ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Cleared before the tests below, so an early return leaves no keys of the former record behind.
  master->Clear();
  if (!DataModule || !DataModule->SigResultTable_->Active()) return;
  const TOVSADSignal* focused = SignalOf(SignalListView->ItemFocused());
  if (focused) {
    double start = COVAPIInvalidDateTime;
    if (ComPtr<IOVQuorvinDocumentForm> document = QueryTo<IOVQuorvinDocumentForm>(GetOSDocumentForm().get()))
      start = document->Get_LastOnHandUpdate();
    const std::optional<int32_t> horizon = AnyHorizonOf(*focused);
    // Dates count in days and the horizon in seconds: 172800 seconds move the end two days past
    // the start. Without a horizon the end equals the start.
    const double end = horizon ? start + *horizon / 86400.0 : start;
    // A start of zero or the invalid date publishes no dates; the object's keys below are still
    // added.
    if (start != COVAPIInvalidDateTime && start != 0 && end != COVAPIInvalidDateTime) {
      master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(start));
      master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end));
    }
  }
  TOVTable& results = *DataModule->SigResultTable_;
  if (results.IsEmpty()) return;
  const int32_t object = results.FieldByName(QStringLiteral("boP"))->AsInteger();
  const OleVariant value(object);
  const auto add = [&](const char* key, const OleVariant& v) { master->Add(QString::fromLatin1(key), 0, v); };
  if (DataModule->IsA(object, SignalClassWarehouseItem)) {
    add("BOConstraint.Id", value);
    add("ConstraintMode", OleVariant(0));
    add("BOWarehouseItem.Id", value);
  } else if (DataModule->IsA(object, SignalClassResource)) {
    add("BOResource.Id", value);
    // A resource gets its general key above and at most one key for its narrower kind.
    if (DataModule->IsA(object, SignalClassProductionResource)) add("BOProductionResource.Id", value);
    else if (DataModule->IsA(object, SignalClassStorageResource)) add("BOStorageResource.Id", value);
    else if (DataModule->IsA(object, SignalClassTransportResource)) add("BOTransportResource.Id", value);
    add("BOResource.Code", OleVariant(results.FieldByName(QStringLiteral("boP.uniqueCode"))->AsString()));
    const auto* p = dynamic_cast<const TOVParamSignal*>(focused);
    // A maximum given as a positive value becomes the threshold, for example 85. Any other signal,
    // or a maximum of zero or less, gives 100.
    add("OverloadThreshold",
        OleVariant(p && p->MaxKind() == SignalLimitValue && p->MaxValue > 0 ? p->MaxValue : 100.0));
  } else if (DataModule->IsA(object, SignalClassSupplyOrder)) {
    add("BOSupplyOrder.Id", value);
    add("LateOrder", OleVariant(1));
  } else if (DataModule->IsA(object, SignalClassCustomerOrderLine)) {
    add("BOCustomerOrderLine.Id", value);
    add("LateOrder", OleVariant(1));
  }
}

// ---- persistence

void TOVSignalAdministrator::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // Half the panel goes to the list when nothing has been stored yet. The height is set at once
  // instead of waiting for the panel's next resize.
  SplitterProportion =
      ReadPersistentPropertyWithDefault(QStringLiteral("COVSignalListSplitterProportion"), OleVariant(50)).ToInteger();
  SignalListView->SetHeight(MainPanel->height() * SplitterProportion / 100);
  RestoreGridColumnsInfo(this, SignalDetailDBGrid);
  for (int i = 0; i < SignalListView->ColumnCount(); ++i) {
    const int width =
        ReadPersistentPropertyWithDefault(QStringLiteral("SignalListViewColumn%1").arg(i), OleVariant(-1)).ToInteger();
    // The default of -1 means that no width was stored, and the column then keeps the one it was
    // built with.
    if (width > 0) SignalListView->SetColumnWidth(i, width);
  }
}

void TOVSignalAdministrator::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // The property names here and in LoadClassContext must match. Column widths are stored by
  // position, so a change in the order of kListColumns would give stored widths to other columns.
  WritePersistentProperty(QStringLiteral("COVSignalListSplitterProportion"), OleVariant(SplitterProportion));
  PersistGridColumnsInfo(this, SignalDetailDBGrid);
  for (int i = 0; i < SignalListView->ColumnCount(); ++i)
    WritePersistentProperty(QStringLiteral("SignalListViewColumn%1").arg(i), OleVariant(SignalListView->ColumnWidth(i)));
}
