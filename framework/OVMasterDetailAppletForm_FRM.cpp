// TOVMasterDetailAppletForm: handlers, the shared-transaction pane, navigation.
//
// - `TOVMasterDetailAppletForm` binds the data inner object's handlers to its virtuals (guarded against a
//   controller that outlives the form); find-applet broadcasts carry a handle-table id
//   (`HandleKindFindAppletCallback`) of a `TOVFindAppletCallback`; the master/detail menu's item tags index the
//   forms of the last build.
// - Shared-transaction pane: the applet answers its own page control for applets (form type 4), so an applet
//   created with it as container becomes a page of the bottom `DrillDownIntoAppletTool`; the inner object's
//   `RegisterContainedForm`/`UnRegisterContainedForm` show and hide the pane around the container's own steps. The
//   platform page control keeps captions only: tab images are set on its tab bar by applet cookie after each
//   change, and the owner buttons of the page left are hidden from the `OnChange` handler (there is no changing
//   event).
// - Navigation: `FillAutoNavPopupMenu` turns the navigation service's rows into `AutoNavDetails`
//   (`TOVDetailNavigationInfos`, declared beside the required keys) with stable sorts; menu item tags index them,
//   and the marker and separator items carry tag -1. Shift and Ctrl are read from
//   `QGuiApplication::keyboardModifiers()` (the state of the last input event). `DoAutoNav` through
//   `DeferAutoNavTo` does not defer again while it is under way, so two applets deferring to each other end at the
//   one asked.

#include "framework/OVMasterDetailAppletForm_FRM.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QTabBar>
#include <algorithm>
#include <memory>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVTests_TLB.h"
#include "foundation/QSleeper.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVFrameworkCommonImages_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

// Resizes the pages' applets with the page control.
class TResizeWatcher : public QObject {
 public:
  // Making the watched widget the parent ties the watcher's life to it, so the builder below can
  // create one with new and keep no pointer.
  TResizeWatcher(QWidget* watched, std::function<void()> onResize) : QObject(watched), m_onResize(std::move(onResize)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The parent test limits the callback to the widget given to the constructor. Returning false
    // lets that widget go on to handle its own resize.
    if (event->type() == QEvent::Resize && watched == parent()) m_onResize();
    return false;
  }

 private:
  std::function<void()> m_onResize;
};

// Runs during static initialisation and registers the code that builds a form's components. The
// components get the form as owner and their handlers capture it by reference, so a handler must
// not be kept beyond the form.
const TFormResourceRegistration masterDetailAppletFormResource(
    TOVMasterDetailAppletForm::StaticClass(), [](TComponent& instance) {
      auto& form = static_cast<TOVMasterDetailAppletForm&>(instance);
      form.DrillDownIntoImageList = new TCustomImageList(&form, 16, 16);
      form.DrillDownIntoImageList->SetName(QStringLiteral("DrillDownIntoImageList"));
      form.DrillDownIntoPopupMenu = new TPopupMenu(&form);
      form.DrillDownIntoPopupMenu->SetName(QStringLiteral("DrillDownIntoPopupMenu"));
      // Items are appended in call order, which puts Close above Close All. The handler holds the
      // member pointer by value, because the parameter click is gone once this helper returns,
      // while form refers to the instance being built.
      auto menuItem = [&](const char* name, const char* caption, const char* hint, void (TOVMasterDetailAppletForm::*click)(TObject*)) {
        auto* item = new TMenuItem(&form);
        item->SetName(QString::fromLatin1(name));
        item->SetCaption(QString::fromLatin1(caption));
        item->SetHint(QString::fromLatin1(hint));
        item->OnClick = [&form, click](TObject* sender) { (form.*click)(sender); };
        form.DrillDownIntoPopupMenu->Items()->Add(item);
        return item;
      };
      form.PMClose = menuItem("PMClose", "Close", "Close this shared transaction applet.",
                              &TOVMasterDetailAppletForm::PMCloseClick);
      form.PMCloseAll = menuItem("PMCloseAll", "Close All", "Close all shared transaction applets.",
                                 &TOVMasterDetailAppletForm::PMCloseAllClick);
      form.DrillDownIntoAppletTool = new TOVAppletTool(&form, &form);
      form.DrillDownIntoAppletTool->SetName(QStringLiteral("DrillDownIntoAppletTool"));
      form.DrillDownIntoAppletTool->SetAlign(alBottom);
      form.DrillDownIntoAppletTool->SetSizeable(true);
      form.DrillDownIntoAppletTool->SetHeight(68);
      form.DrillDownIntoPageControl = new TOVPageControl(&form, form.DrillDownIntoAppletTool);
      form.DrillDownIntoPageControl->SetName(QStringLiteral("DrillDownIntoPageControl"));
      form.DrillDownIntoPageControl->SetAlign(alClient);
      form.DrillDownIntoPageControl->SetHotTrack(true);
      form.DrillDownIntoPageControl->TabBar()->setExpanding(false);
      form.DrillDownIntoPageControl->SetPopupMenu(form.DrillDownIntoPopupMenu);
      // The order matters: the first call hides the buttons of the page recorded in
      // m_buttonsShownFor, and the second records the page now active and shows its buttons. The
      // other way round, the buttons just shown would be hidden again.
      form.DrillDownIntoPageControl->OnChange = [&form](TObject* sender) {
        form.DrillDownIntoPageControlChanging(sender);
        form.DrillDownIntoPageControlChange(sender);
      };
      new TResizeWatcher(form.DrillDownIntoPageControl, [&form] { form.DrillDownIntoPageControlResize(&form); });
    });

// The four marker texts are captions of invisible items that fence off a generated block. Since
// the two blocks have different markers, both can live in one menu along with fixed items, and one
// can be refilled while the other stays.
const QString MasterDetailMarkerStart = QStringLiteral("MasterDetailMarkerStart");
const QString MasterDetailMarkerEnd = QStringLiteral("MasterDetailMarkerEnd");
const QString AutoNavMarkerStart = QStringLiteral("AutoNavMarkerStart");
const QString AutoNavMarkerEnd = QStringLiteral("AutoNavMarkerEnd");
const QString AutoNavMRUProperty = QStringLiteral("AutoNav MRU");
const QString DrillDownIntoHeightProperty = QStringLiteral("Drill Down Into Applet Tool Height");
// Separates items that stand for no entry from those whose tag is a list index, which starts at 0.
// The click handlers and the grouping in AddAutoNavItems rely on it being outside the index range.
constexpr int32_t NoEntryTag = -1;
constexpr int32_t DefaultAutoNavMRUCount = 4;

// Id 0 and an id that is not a bitmap handle both give a null image, which callers use as "no
// picture". The result is a value, so it stays valid whatever later happens to the handle.
QImage BitmapById(int32_t id) {
  const QImage* image = id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
  return image ? *image : QImage();
}

// Deletes and frees the items from the one captioned start up to and
// including the one captioned end; the position of start, else the end.
int RemoveMarkerBlock(TMenuItem* items, const QString& start, const QString& end) {
  // With the items A, start, x, y, end, B the block begins at 1; four deletions at index 1 leave
  // A, B and return 1, where the new block goes. Without a start marker the result is Count(), so
  // the block is appended. With a start but no end, everything from the start on is removed.
  for (int i = 0; i < items->Count(); ++i) {
    if (items->Items(i)->Caption() != start) continue;
    while (i < items->Count()) {
      TMenuItem* item = items->Items(i);
      // Read before the item is freed. The index i is not advanced in this loop, because each
      // deletion moves the next item into the same place.
      const bool last = item->Caption() == end;
      items->Delete(i);
      item->Free();
      if (last) break;
    }
    return i;
  }
  return items->Count();
}

// Gives an empty string for a form that does not offer IOVContainedForm, so callers can compare
// the result without a null test.
QString VerbGUIDOf(IUnknown* form) {
  QString guid;
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form)) contained->Get_VerbGUID(guid);
  return guid;
}

// "class type,class index name": the class type (empty reads as 0) and the
// index name up to the next comma.
void SplitDrillDownContext(const QString& text, int32_t& classType, QString& classIndexName) {
  // "3,Orders" gives 3 and "Orders"; an empty text or a lone "," gives 0 and an empty name, since
  // value() returns an empty string past the end of the list. Text that is not a number also reads
  // as 0.
  const QStringList parts = text.split(QLatin1Char(','));
  classType = parts.value(0).trimmed().isEmpty() ? 0 : parts.value(0).toInt();
  classIndexName = parts.value(1);
}

// The owner is the menu component; the caller still has to insert the item at its place.
TMenuItem* NewItem(TComponent* owner, const QString& caption, int32_t tag, bool visible = true) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  item->SetTag(tag);
  item->SetVisible(visible);
  return item;
}

}  // namespace

TOVMasterDetailAppletForm::TOVMasterDetailAppletForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {}

TOVMasterDetailAppletForm::~TOVMasterDetailAppletForm() = default;

void TOVMasterDetailAppletForm::AfterConstruction() {
  TOVAppletForm::AfterConstruction();
  // Copied into a field because MasterConnectionClosing later replaces CreationFlag as a whole;
  // the applet keeps knowing that it shares its master's transaction.
  SharedTransactionApplet = HasCreationFlag(COVSharedTransactionDetailCreationFlag);
  if (SharedTransactionApplet) SetCanAddToCaption(false);
  // Loaded once here and reused for the entries of FillMasterDetailPopupMenu, however often that
  // menu is filled.
  NavToDetailBitmap = BitmapById(LoadBitmap(COVBmpNavToDetail));
  NavToMasterBitmap = BitmapById(LoadBitmap(COVBmpNavToMaster));
  // The pane starts hidden and with no height. SharedTransactionAppletRegistered opens it when the
  // first page arrives.
  DrillDownIntoAppletTool->SetVisible(false);
  DrillDownIntoAppletTool->SetHeight(0);
  if (IsTopMostApplet()) SetReadOnlyApplet(false);
  // A non-empty string in Infos becomes the navigation name. With anything else the name stays
  // unset and GetAutoNavName falls back to ContainedFormName.
  if (Infos.VarType() == varOleStr && !Infos.ToString().isEmpty()) SetAutoNavName(Infos.ToString());
}

void TOVMasterDetailAppletForm::CreateInnerObjects() { new TOVMasterDetailAppletFormInnerObject(FormControler()); }

void TOVMasterDetailAppletForm::CreateExtraInnerObjects() {
  TOVAppletForm::CreateExtraInnerObjects();
  // Until this step m_data is null, which is why CheckIfAMasterNotifiedWhenBusy tests it before
  // use.
  m_data = CreateDataInnerObjectFor(this);
}

// The interface is asked of the controler's unknown, not of this C++ object, because inner objects
// provide the COM side of the form. The same holds for the detail interface below.
ComPtr<IOVMasterData> TOVMasterDetailAppletForm::GetMasterInterface() {
  return QueryTo<IOVMasterData>(FormControler()->GetUnknown());
}

ComPtr<IOVDetailData> TOVMasterDetailAppletForm::GetDetailInterface() {
  return QueryTo<IOVDetailData>(FormControler()->GetUnknown());
}

void TOVMasterDetailAppletForm::NotifyAllDetails() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  // A form that is about to close sends no more notifications, so its details do not start loading
  // for a master that is going away.
  if (master && !WillClose) OleCheck(master->NotifyDetails());
}

bool TOVMasterDetailAppletForm::HasMaster() {
  bool value = false;
  OleCheck(GetDetailInterface()->HasMaster(value));
  return value;
}

// ---- following masters

void TOVMasterDetailAppletForm::AfterNotified(IOVMasterData* master, bool stability) {
  // A virtual link serves a single stable notification: once that has been handled, the detail
  // unsets the master. Unstable notifications leave the link in place, so the stable one that
  // follows can still arrive.
  if (stability && HasCreationFlag(COVVirtualMasterDetailCreationFlag))
    OleCheck(GetDetailInterface()->UnsetMaster(OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master)))));
}

// Drops the creation flags together, so a form made with the virtual flag is not taken for a
// virtual detail once its master connection closes.
void TOVMasterDetailAppletForm::MasterConnectionClosing(IOVMasterData*) { CreationFlag = COVDefaultCreationFlag; }

void TOVMasterDetailAppletForm::CheckIfAMasterNotifiedWhenBusy() {
  // While the form is still busy nothing is taken from m_data, so the waiting masters are left for
  // the next call.
  if (GetBusy() || !m_data) return;
  // Each waiting master is replayed as a stable notification. AfterNotified has to come last
  // because it may cut the link to that master.
  for (const ComPtr<IOVMasterData>& master : m_data->TakeMastersNotifiedWhileBusy()) {
    BeforeNotified(master.get(), true);
    Notified(master.get(), true);
    AfterNotified(master.get(), true);
  }
}

void TOVMasterDetailAppletForm::EndBusy() {
  TOVAppletForm::EndBusy();
  // Busy states can nest, so the base may still report busy here, and then nothing is replayed
  // yet. An applet that is not topmost also stops here: it is told by its topmost applet through
  // the notification below.
  if (GetBusy() || !IsTopMostApplet()) return;
  CheckIfAMasterNotifiedWhenBusy();
  OleVariant empty = QString();
  NotifyContained(COVMasterDetailEndBusyCode, empty);
}

void TOVMasterDetailAppletForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVAppletForm::NotificationFromContainer(id, params, passOn);
  // The receiving end of the message sent by EndBusy. The form's own busy state is tested again
  // inside the call, so a form still busy for another reason keeps its masters waiting.
  if (id == COVMasterDetailEndBusyCode) CheckIfAMasterNotifiedWhenBusy();
}

void TOVMasterDetailAppletForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVAppletForm::FormCloseQuery(sender, canClose);
  if (!canClose) return;
  // One busy linked detail is enough to refuse the close. The details are asked only after the
  // base class has agreed, and busy starts as false, so a detail without IOVContainedForm does not
  // block.
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    bool busy = false;
    if (ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(detail.get())) form->Get_Busy(busy);
    if (busy) {
      canClose = false;
      return;
    }
  }
}

// ---- drill-down

std::vector<ComPtr<IOVDetailData>> TOVMasterDetailAppletForm::LinkedDetails() {
  // Collects the sinks into a list that holds references, so callers can loop over it while
  // details connect, disconnect or close. It covers details linked by other means too; those have
  // no entry in DrilledDetailObjects.
  std::vector<ComPtr<IOVDetailData>> details;
  TOVConnectionIterator sinks(FormControler()->GetUnknown(), uuidof<IOVDetailData>());
  while (ComPtr<IUnknown> sink = sinks.Next())
    if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(sink.get())) details.push_back(detail);
  return details;
}

int TOVMasterDetailAppletForm::DrilledIndexOf(IOVDetailData* detail) const {
  // Compares interface pointers. The result is -1 for a detail that was not connected through
  // DrillDown; callers treat that as "no drill-down context known".
  return int(DrilledDetailObjects.indexOf(detail));
}

void TOVMasterDetailAppletForm::DrillDown(IUnknown* detailUnknown, int32_t classType,
                                          const QString& classIndexName) {
  ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(detailUnknown);
  if (!detail) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  ComPtr<IOVMasterData> master = GetMasterInterface();
  // The master has to be set before the context, because SetDrillDownContext and NotifyContext
  // both refer to it. NotifyContext comes last, when the detail has all it needs to follow the
  // master.
  OleCheck(detail->SetMaster(OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master.get()))), false));
  // Class type 0 with an empty index name means a link without a particular context, so no context
  // is set.
  if (classType > 0 || !classIndexName.isEmpty())
    OleCheck(detail->SetDrillDownContext(master.get(), classType, classIndexName));
  OleCheck(detail->NotifyContext(master.get()));
  // DrilledDetails and DrilledDetailObjects run in parallel: the same index must describe the same
  // detail, so both are changed together, after the calls that can throw. Type 3 with "Orders" is
  // stored as "3,Orders" at index 0, and older entries move up by one. The index name may hold no
  // comma, since SplitDrillDownContext stops there.
  DrilledDetails.prepend(QStringLiteral("%1,%2").arg(classType).arg(classIndexName));
  DrilledDetailObjects.prepend(detail.get());
}

void TOVMasterDetailAppletForm::HandleDetailAppletIsClosing(IOVDetailData* detail) {
  // Details linked in another way are not reported, as there is no class type or index name to
  // pass to DetailAppletIsClosing.
  const int index = DrilledIndexOf(detail);
  if (index < 0) return;
  int32_t classType = 0;
  QString classIndexName;
  SplitDrillDownContext(DrilledDetails.at(index), classType, classIndexName);
  DetailAppletIsClosing(VerbGUIDOf(detail), classType, classIndexName);
}

ComPtr<IUnknown> TOVMasterDetailAppletForm::InternalDetailAppletInstanceExist(const QString& verbGUID,
                                                                              int32_t classType,
                                                                              const QString& autoNavName,
                                                                              bool activate,
                                                                              const QString& classIndexName) {
  ComPtr<IUnknown> found;
  // A match needs the same verb, class type and index name, so one verb can be open several times
  // for different contexts. The loop does not stop at a match: each one is renamed and activated
  // as asked, and the last is returned.
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    const int index = DrilledIndexOf(detail.get());
    if (index < 0 || VerbGUIDOf(detail.get()) != verbGUID) continue;
    int32_t entryType = 0;
    QString entryIndexName;
    SplitDrillDownContext(DrilledDetails.at(index), entryType, entryIndexName);
    if (entryType != classType || entryIndexName != classIndexName) continue;
    found = QueryTo<IUnknown>(detail.get());
    // Renaming and activating are extras. If either throws, the detail still counts as found;
    // otherwise DoAutoNav would open a second one beside it.
    try {
      ComPtr<IOVMasterDetailAppletForm> form = QueryTo<IOVMasterDetailAppletForm>(detail.get());
      if (form && !autoNavName.isEmpty()) form->Set_AutoNavName(autoNavName);
    } catch (...) {
    }
    try {
      if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(detail.get()); applet && activate)
        applet->ActivateApplet();
    } catch (...) {
    }
  }
  return found;
}

bool TOVMasterDetailAppletForm::DetailAppletInstanceExist(const QString& verbGUID, int32_t classType,
                                                          const QString& autoNavName, bool activate,
                                                          const QString& classIndexName) {
  // More than a question: a match takes over autoNavName when that is not empty, and is brought
  // forward when activate is set.
  return InternalDetailAppletInstanceExist(verbGUID, classType, autoNavName, activate, classIndexName) != nullptr;
}

// ---- saving and reconnecting details

void TOVMasterDetailAppletForm::SaveContext(TRegistry& registry) {
  TOVAppletForm::SaveContext(registry);
  int number = 0;
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    QString instanceGUID;
    if (ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(detail.get())) form->Get_InstanceGUID(instanceGUID);
    const int index = DrilledIndexOf(detail.get());
    // The value is the instance GUID followed by the context, as in "G1,3,Orders". A detail with
    // no drill-down entry is written as "G1,,", which reads back as type 0 and no name. Numbers
    // start at 1 and leave no gaps, because LoadContext stops at the first one missing.
    registry.WriteString(QStringLiteral("Detail%1").arg(++number),
                         instanceGUID + QLatin1Char(',') + (index < 0 ? QStringLiteral(",") : DrilledDetails.at(index)));
  }
}

void TOVMasterDetailAppletForm::LoadContext(TRegistry& registry) {
  TOVAppletForm::LoadContext(registry);
  // Here the texts are merely remembered. The details may not have been created yet, so connecting
  // them waits for the broadcast on COVReconnectDetailsChannel.
  PendingDetails.clear();
  for (int number = 1;; ++number) {
    const QString name = QStringLiteral("Detail%1").arg(number);
    const QString value = registry.ValueExists(name) ? registry.ReadString(name) : QString();
    if (value.isEmpty()) break;
    PendingDetails << value;
  }
}

void TOVMasterDetailAppletForm::AfterRegistrationWithContainer() {
  TOVAppletForm::AfterRegistrationWithContainer();
  // Both channels are joined after the base registration and left again in
  // BeforeUnregistrationFromContainer. A channel added here must be added there too, or the
  // subscriber would stay connected after the form has left its container.
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(FormControler()->GetUnknown());
  GetBroadcastService()->ConnectToChannel(COVFindAppletChannel, subscriber.get());
  GetBroadcastService()->ConnectToChannel(COVReconnectDetailsChannel, subscriber.get());
}

void TOVMasterDetailAppletForm::BeforeUnregistrationFromContainer() {
  TOVAppletForm::BeforeUnregistrationFromContainer();
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(FormControler()->GetUnknown());
  GetBroadcastService()->DisconnectFromChannel(COVFindAppletChannel, subscriber.get());
  GetBroadcastService()->DisconnectFromChannel(COVReconnectDetailsChannel, subscriber.get());
}

void TOVMasterDetailAppletForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVAppletForm::ReceiveBroadcast(channel, sender, data);
  if (channel.compare(COVFindAppletChannel, Qt::CaseInsensitive) == 0) {
    // Element 0 is the instance GUID looked for and element 1 the handle id. All subscribers get
    // the message, but just the applet with that GUID answers.
    if (!data.IsArray() || data.GetElement(0).ToString() != InstanceGUID) return;
    // The id travels as a signed integer and is cast back for the lookup. An id that is no longer
    // in the table finds nothing, and the request is then ignored.
    auto* callback = THandleTable::Global().FindAs<TOVFindAppletCallback>(uint32_t(data.GetElement(1).ToInteger()),
                                                                         HandleKindFindAppletCallback);
    if (callback) callback->Applet = FormControler()->GetUnknown();
  } else if (channel.compare(COVReconnectDetailsChannel, Qt::CaseInsensitive) == 0) {
    ReconnectToDetails();
  }
}

void TOVMasterDetailAppletForm::ReconnectToDetails() {
  if (DetailsReconnected) return;
  // Set before the work starts, so that a broadcast arriving while details are being connected
  // does not begin a second round. The list is moved out for the same reason: the loop runs over
  // its own copy.
  DetailsReconnected = true;
  const QStringList pending = std::exchange(PendingDetails, {});
  for (const QString& entry : pending) {
    // From "G1,3,Orders" the first comma gives the GUID "G1", and the remaining "3,Orders" is
    // split further down. Without a comma indexOf gives -1, left(-1) returns the whole text, and
    // the context is taken as empty.
    const int comma = entry.indexOf(QLatin1Char(','));
    const QString instanceGUID = entry.left(comma);
    TOVFindAppletCallback callback;
    // The table refers to a local variable, so the id must be removed on the normal path and on
    // the exception path alike; a leftover id would point into a dead stack frame. The answer is
    // read right after sending, so it has to be written before SendToChannel returns.
    const uint32_t id = THandleTable::Global().Add(&callback, HandleKindFindAppletCallback);
    try {
      GetBroadcastService()->SendToChannel(COVFindAppletChannel, FormControler()->GetUnknown(),
                                           VarArrayOf({OleVariant(instanceGUID), OleVariant(int32_t(id))}), false);
    } catch (...) {
      THandleTable::Global().Remove(id);
      throw;
    }
    THandleTable::Global().Remove(id);
    // No applet with that GUID answered, for instance because it was not opened again. The entry
    // is dropped without an error and the next one is tried.
    if (!callback.Applet) continue;
    ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(callback.Applet.get());
    if (!detail) continue;
    bool linked = false;
    // A detail that is linked already is left as it is; calling DrillDown on it would set the
    // master again and add a second entry to the parallel lists.
    for (const ComPtr<IOVDetailData>& existing : LinkedDetails()) linked = linked || existing == detail;
    if (linked) continue;
    int32_t classType = 0;
    QString classIndexName;
    SplitDrillDownContext(comma < 0 ? QString() : entry.mid(comma + 1), classType, classIndexName);
    DrillDown(callback.Applet.get(), classType, classIndexName);
  }
}

// ---- read-only state

ComPtr<IOVMasterDetailAppletForm> TOVMasterDetailAppletForm::TopMostMasterDetail() {
  return GetTopMostAppletForm().Query<IOVMasterDetailAppletForm>();
}

bool TOVMasterDetailAppletForm::GetReadOnlyApplet() {
  if (IsTopMostApplet()) return ReadOnlyApplet;
  // The state belongs to the topmost applet, and nested ones ask it. If the topmost form does not
  // offer the interface, the answer stays at the stricter value, read-only.
  bool value = true;
  if (ComPtr<IOVMasterDetailAppletForm> top = TopMostMasterDetail()) OleCheck(top->Get_ReadOnlyApplet(value));
  return value;
}

void TOVMasterDetailAppletForm::SetReadOnlyApplet(bool value) {
  if (!IsTopMostApplet()) return;
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  // A request to become writable can be turned down: by read-only access rights, or by a document
  // that does not allow the toggle. From here on value is the state granted, not the one asked
  // for, so the toggle, the form and the view agree.
  if (GetAccessRight() == AccessRightReadOnly) value = true;
  else if (!value && document && !document->Get_ReadOnlyToggleEnabled()) value = true;
  SetIsolationToggleEnabled(!value);
  InternalSetReadOnlyApplet(value);
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->Set_AppletIsolated(GetTopMostAppletForm().get(), value);
  // A writable applet in a read-only document has to be isolated from that document. This comes
  // last, once the granted state has been passed to the form and the view.
  if (document && document->Get_ReadOnly() && !value) SetIsolated(true);
}

void TOVMasterDetailAppletForm::SetMasterOptionsSynchronization(bool value) {
  // The early return means the view is told of real changes and not of repeated settings.
  if (value == MasterOptionsSynchronization) return;
  MasterOptionsSynchronization = value;
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->SetMasterOptionsSynchronization(GetTopMostAppletForm().get(), value);
}

// ---- navigation names and menu

QString TOVMasterDetailAppletForm::GetAutoNavName() {
  return AutoNavName.isEmpty() ? ContainedFormName : AutoNavName;
}

void TOVMasterDetailAppletForm::SetAutoNavName(const QString& value) {
  // Has to be read before the field changes. The change is announced only if there was a name
  // before, be it an explicit one or the ContainedFormName fallback; the first name given to a
  // form that had none passes silently.
  const QString previous = GetAutoNavName();
  AutoNavName = value;
  if (!previous.isEmpty() && previous != value) AutoNavNameChanged();
}

void TOVMasterDetailAppletForm::AutoNavNameChanged() { SetContainedFormName(GetAutoNavName()); }

void TOVMasterDetailAppletForm::FillMasterDetailPopupMenu(TPopupMenu* menu, const QStringList* excludedVerbs) {
  if (!menu) return;
  TMenuItem* items = menu->Items();
  // The position returned is where the old block stood, so the refilled block keeps its place
  // among the other items. m_menuForms is emptied after the old items, whose tags index it, are
  // gone.
  int position = RemoveMarkerBlock(items, MasterDetailMarkerStart, MasterDetailMarkerEnd);
  items->Insert(position++, NewItem(menu, MasterDetailMarkerStart, NoEntryTag, false));
  m_menuForms.clear();
  bool first = true;
  auto addEntry = [&](IUnknown* form, bool isMaster) {
    if (excludedVerbs && excludedVerbs->contains(VerbGUIDOf(form))) return;
    // After the start marker position is 1 if the block opens the menu, and no separator is wanted
    // then. In a menu of two other items the marker goes to 2 and position is 3, so one is added.
    // It waits for the first entry, so an empty block shows none.
    if (first && position > 1) items->Insert(position++, NewItem(menu, QStringLiteral("-"), NoEntryTag));
    first = false;
    QString caption;
    if (ComPtr<IOVMasterDetailAppletForm> other = QueryTo<IOVMasterDetailAppletForm>(form)) other->Get_AutoNavName(caption);
    // The size before push_back is the index the form gets on the next line, so these two lines
    // must stay in this order.
    TMenuItem* item = NewItem(menu, caption, int32_t(m_menuForms.size()));
    m_menuForms.push_back(QueryTo<IOVAppletForm>(form));
    ComPtr<IOVIntlService> intl = GetIntlService();
    const int32_t hint = isMaster ? COVMsgNavigateToMaster : COVMsgNavigateToDetail;
    item->SetHint(intl ? intl->GetResMsg(hint)
                       : isMaster ? QStringLiteral("Navigate to this form's master.")
                                  : QStringLiteral("Navigate to one of the form's detail."));
    item->SetBitmap(isMaster ? NavToMasterBitmap : NavToDetailBitmap);
    item->OnClick = [this](TObject* sender) { MasterDetailPopupClick(sender); };
    items->Insert(position++, item);
  };
  ComPtr<IOVCompoundForm> top = TopMostCompoundForm(false);
  TOVConnectionIterator masters(top.get(), uuidof<IOVMasterData>());
  while (ComPtr<IUnknown> sink = masters.Next()) {
    ComPtr<IOVCompoundForm> master = QueryTo<IOVCompoundForm>(sink.get());
    // A master inside the same topmost compound form is already part of this applet, so navigating
    // to it would lead nowhere; it is left out.
    if (master && master->Get_TopMostCompoundForm() != top) addEntry(sink.get(), true);
  }
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    ComPtr<IOVCompoundForm> form = QueryTo<IOVCompoundForm>(detail.get());
    if (!form) continue;
    ComPtr<IOVCompoundForm> detailTop = form->Get_TopMostCompoundForm();
    // Two conditions: the detail lies outside this compound form, and it is itself a topmost form.
    // A detail nested in some other applet is thus not listed on its own.
    if (detailTop != top && detailTop == form) addEntry(detail.get(), false);
  }
  items->Insert(position, NewItem(menu, MasterDetailMarkerEnd, NoEntryTag, false));
}

void TOVMasterDetailAppletForm::MasterDetailPopupClick(TObject* sender) {
  const int32_t index = static_cast<TMenuItem*>(sender)->Tag();
  // The range test also covers the tag -1, and the null test an entry whose form did not offer
  // IOVAppletForm.
  if (index >= 0 && size_t(index) < m_menuForms.size() && m_menuForms[size_t(index)])
    m_menuForms[size_t(index)]->ActivateApplet();
}

// ---- navigation to detail applets

ComPtr<IOVPlugInVerb> TOVMasterDetailAppletForm::FindVerb(const QString& verbGUID) {
  // A missing browser, plug-in or verb gives a null result, and callers then go without an image
  // or use the entry's own texts.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> plugIn = browser ? browser->FindPlugInByVerbGUID(verbGUID) : nullptr;
  return plugIn ? plugIn->FindVerbByGUID(verbGUID) : nullptr;
}

void TOVMasterDetailAppletForm::FillAutoNavPopupMenu(TPopupMenu* menu, const QStringList* excludedVerbs,
                                                     bool includeSelf, const QStringList* keyFilter,
                                                     const QStringList* preferredVerbs) {
  // The list is rebuilt even when menu is null, which DeferredAutoNav uses to search the entries
  // without showing them. Any index held from an earlier fill is void after this.
  AutoNavDetails.clear();
  // The entries are made before the menu is touched: a failing context leaves the menu's block whole.
  OleVariant rows;
  if (ComPtr<IOVAutoNavService> navigation = QueryTo<IOVAutoNavService>(GetBrowserForm().get())) {
    // A Null variant stands for "no key filter", as opposed to an array that happens to be empty.
    OleVariant filter = OleVariant::Null();
    if (keyFilter) {
      std::vector<OleVariant> keys(keyFilter->begin(), keyFilter->end());
      filter = VarArrayOf(keys);
    }
    rows = navigation->GetDetailNavigations(GetMasterInterface().get(), filter);
  }
  AddAutoNavRows(rows, excludedVerbs, includeSelf);
  // In the key filter first; within that, one verb together; within a verb, more keys first.
  std::stable_sort(AutoNavDetails.begin(), AutoNavDetails.end(),
                   [](const auto& a, const auto& b) { return a.KeyCount > b.KeyCount; });
  // The sorts run from the least to the most important key, and each must be stable to keep the
  // order made by the one before. Take verb-keys entries A-1, B-1, A-2, all in the filter: by keys
  // they become A-2, A-1, B-1, then by descending verb B-1, A-2, A-1.
  std::stable_sort(AutoNavDetails.begin(), AutoNavDetails.end(),
                   [](const auto& a, const auto& b) { return a.VerbGUID > b.VerbGUID; });
  std::stable_sort(AutoNavDetails.begin(), AutoNavDetails.end(),
                   [](const auto& a, const auto& b) { return a.InKeyFilter && !b.InKeyFilter; });
  // The last step that moves entries. The menu items must be made after it, because their tags are
  // positions in the final order.
  PlaceAutoNavPreferredAndRecent(preferredVerbs);
  if (!menu) return;
  int position = RemoveMarkerBlock(menu->Items(), AutoNavMarkerStart, AutoNavMarkerEnd);
  menu->Items()->Insert(position++, NewItem(menu, AutoNavMarkerStart, NoEntryTag, false));
  AddAutoNavItems(menu, position);
}

void TOVMasterDetailAppletForm::AddAutoNavRows(const OleVariant& rows, const QStringList* excludedVerbs,
                                               bool includeSelf) {
  // Without a navigation service rows is still an empty variant, and the list simply stays empty.
  if (!rows.IsArray()) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  for (int32_t r = rows.ArrayLowBound(1); r <= rows.ArrayHighBound(1); ++r) {
    TOVDetailNavigationInfos row;
    row.VerbGUID = rows.GetElement(r, 0).ToString();
    row.Caption = rows.GetElement(r, 1).ToString();
    row.Hint = rows.GetElement(r, 2).ToString();
    row.ClassType = rows.GetElement(r, 3).ToInteger();
    row.ClassIndexName = rows.GetElement(r, 4).ToString();
    row.Position = rows.GetElement(r, 5).ToInteger();
    row.DrillIntoByDefault = rows.GetElement(r, 6).ToBool();
    row.Enabled = rows.GetElement(r, 7).ToBool();
    row.InKeyFilter = rows.GetElement(r, 8).ToBool();
    row.KeyCount = rows.GetElement(r, 9).ToInteger();
    row.AlwaysDrillInto = rows.GetElement(r, 10).ToBool();
    // Rows with the same verb and caption would look alike in the menu, so they are merged into
    // one entry. The first row supplies the class type, index name, position and hint; later ones
    // can change just the enabled state, filter state and key count.
    auto same = std::find_if(AutoNavDetails.begin(), AutoNavDetails.end(), [&](const auto& entry) {
      return entry.VerbGUID == row.VerbGUID && entry.Caption == row.Caption;
    });
    if (same != AutoNavDetails.end()) {
      same->Enabled = same->Enabled || row.Enabled;
      // A row in the key filter outranks one outside it. An entry outside with 3 keys that meets a
      // row inside with 1 key becomes an inside entry with 1 key; a later outside row with 5 keys
      // then changes nothing. Between rows of equal standing the larger key count wins.
      if (row.InKeyFilter && !same->InKeyFilter) {
        same->InKeyFilter = true;
        same->KeyCount = row.KeyCount;
      } else if (row.InKeyFilter == same->InKeyFilter && row.KeyCount > same->KeyCount) {
        same->KeyCount = row.KeyCount;
      }
      continue;
    }
    // These tests come after the merge because a duplicate has the verb of an entry that already
    // passed them.
    if (excludedVerbs && excludedVerbs->contains(row.VerbGUID)) continue;
    if (!includeSelf && row.VerbGUID == GetVerbGUID()) continue;
    if (browser && !browser->IsVerbAvailable(row.VerbGUID, document.get())) continue;
    AutoNavDetails.push_back(row);
  }
}

void TOVMasterDetailAppletForm::PlaceAutoNavPreferredAndRecent(const QStringList* preferredVerbs) {
  // Copies the entry before erasing it. The target is an index in the shortened list, which is
  // right because both callers move entries towards the front or leave them in place, so the
  // erased place lies at or behind the target.
  auto moveTo = [this](size_t from, size_t to) {
    const TOVDetailNavigationInfos entry = AutoNavDetails[from];
    AutoNavDetails.erase(AutoNavDetails.begin() + ptrdiff_t(from));
    AutoNavDetails.insert(AutoNavDetails.begin() + ptrdiff_t(to), entry);
  };
  if (preferredVerbs) {
    size_t front = 0;
    for (size_t i = 0; i < AutoNavDetails.size(); ++i) {
      if (!preferredVerbs->contains(AutoNavDetails[i].VerbGUID)) continue;
      // Moving entry i to front shifts only those between the two places, so the loop skips
      // nothing and the preferred entries keep their sorted order.
      moveTo(i, front);
      // Marks the entry as inside the filter even if its row was not; otherwise AddAutoNavItems
      // would start the submenu of other navigations with it.
      AutoNavDetails[front].InKeyFilter = true;
      AutoNavDetails[front++].Preferred = true;
    }
  }
  // The recently used block at the front, each next to the recent ones of its verb.
  const QStringList recent =
      ReadPersistentPropertyWithDefault(AutoNavMRUProperty, QString()).ToString().split(QLatin1Char('~'), Qt::SkipEmptyParts);
  size_t block = 0;
  for (const QString& caption : recent) {
    auto found = std::find_if(AutoNavDetails.begin(), AutoNavDetails.end(),
                              [&](const auto& entry) { return entry.Caption == caption; });
    // Entries outside the key filter are not lifted by recent use, and a caption that occurs twice
    // in the stored list counts once.
    if (found == AutoNavDetails.end() || !found->InKeyFilter || found->InMRU) continue;
    found->InMRU = true;
    size_t to = block;
    // Take the recent captions Orders, Invoices, Open Orders, where the first and last share a
    // verb. The first two fill places 0 and 1; for the third, place 0 matches and to becomes 1,
    // giving Orders, Open Orders, Invoices. With no match to stays at block, the end of the group.
    for (size_t i = 0; i < block; ++i)
      if (AutoNavDetails[i].VerbGUID == found->VerbGUID) to = i + 1;
    // The iterator found is turned into an index here and must not be used afterwards, as the
    // erase and insert invalidate it.
    moveTo(size_t(found - AutoNavDetails.begin()), to);
    ++block;
  }
}

void TOVMasterDetailAppletForm::AddAutoNavItems(TPopupMenu* menu, int& position) {
  TMenuItem* items = menu->Items();
  if (position > 1) items->Insert(position++, NewItem(menu, QStringLiteral("-"), NoEntryTag));
  TMenuItem* others = nullptr;
  for (size_t i = 0; i < AutoNavDetails.size(); ++i) {
    const TOVDetailNavigationInfos& entry = AutoNavDetails[i];
    // Entries inside the filter come first by now, so from the first one outside on, all the rest
    // belong in this submenu and others stays set.
    if (!entry.InKeyFilter && !others) {
      ComPtr<IOVIntlService> intl = GetIntlService();
      others = NewItem(menu, intl ? intl->GetResMsg(COVMsgOtherNavigations) : QStringLiteral("Other Navigations"),
                       NoEntryTag);
      others->SetBitmap(BitmapById(LoadBitmap(COVBmpBlank)));
      items->Insert(position++, others);
    }
    if (!others && i > 0) {
      const TOVDetailNavigationInfos& previous = AutoNavDetails[i - 1];
      // A separator goes before a preferred entry that follows a recent one, and before the first
      // plain entry after a recent or preferred one. The submenu of other navigations has no such
      // lines.
      const bool placed = entry.Preferred || entry.InMRU;
      if ((entry.Preferred && previous.InMRU) || (entry.InKeyFilter && !placed && (previous.Preferred || previous.InMRU)))
        items->Insert(position++, NewItem(menu, QStringLiteral("-"), NoEntryTag));
    }
    ComPtr<IOVPlugInVerb> verb = FindVerb(entry.VerbGUID);
    TMenuItem* item = NewItem(menu, entry.Caption, int32_t(i));
    item->SetHint(entry.Hint);
    item->SetEnabled(entry.Enabled);
    item->OnClick = [this](TObject* sender) { AutoNavPopupClick(sender); };
    if (verb) item->SetBitmap(BitmapById(verb->Get_Image()));
    // Images of one verb go below an item named after the verb.
    TMenuItem* parent = others ? others : items;
    // The candidate for grouping is the last item at the level where this entry would go. Markers,
    // separators and the submenu item carry NoEntryTag, so entries are not grouped across them.
    const int at = others ? others->Count() : position;
    TMenuItem* before = at > 0 ? parent->Items(at - 1) : nullptr;
    if (before && before->Tag() != NoEntryTag && size_t(before->Tag()) < AutoNavDetails.size() &&
        AutoNavDetails[size_t(before->Tag())].VerbGUID == entry.VerbGUID) {
      // The second entry of a verb turns the item before it into a parent. That item's own
      // navigation moves into a first child with the same tag and handler, and the parent loses
      // its click handler so that it merely opens.
      if (before->Count() == 0) {
        TMenuItem* first = NewItem(menu, before->Caption(), before->Tag());
        first->SetHint(before->Hint());
        first->SetEnabled(before->Enabled());
        first->OnClick = before->OnClick;
        first->SetBitmap(before->Bitmap(), before->BitmapTransparent());
        before->Add(first);
        before->OnClick = nullptr;
        before->SetCaption(verb ? verb->Get_InvokeName() : entry.Caption);
        before->SetHint(verb ? verb->Get_Hint() : entry.Hint);
      }
      // The parent keeps its old tag, so a third entry of the verb finds it again: tags 0, 1 and 2
      // of one verb end as three children below one item. The position is not advanced, as no item
      // was added at the upper level.
      before->Add(item);
      // The parent took its enabled state from its first entry; one enabled child is enough to
      // make it reachable.
      if (entry.Enabled) before->SetEnabled(true);
      continue;
    }
    parent->Insert(at, item);
    // Counts items of the menu itself. Those placed in the submenu do not move the point where the
    // end marker goes.
    if (!others) ++position;
  }
  items->Insert(position, NewItem(menu, AutoNavMarkerEnd, NoEntryTag, false));
}

void TOVMasterDetailAppletForm::AutoNavPopupClick(TObject* sender) {
  const int32_t tag = static_cast<TMenuItem*>(sender)->Tag();
  // DoAutoNav throws for an index outside the list, so items without an entry must be stopped
  // here.
  if (tag != NoEntryTag) DoAutoNav(tag, true);
}

ComPtr<IOVMasterDetailAppletForm> TOVMasterDetailAppletForm::DoAutoNav(int index, bool addToMRU) {
  if (index < 0 || size_t(index) >= AutoNavDetails.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  const TOVDetailNavigationInfos navigation = AutoNavDetails[size_t(index)];  // a navigation may rebuild the list
  BeforeDoAutoNav(navigation);
  ComPtr<IOVMasterDetailAppletForm> result;
  // An applet that defers to one deferring back navigates itself.
  if (!DeferAutoNavTo.isEmpty() && !m_deferringAutoNav) {
    m_deferringAutoNav = true;
    try {
      ComPtr<IOVContainedForm> other = GetBrowserForm()->FindContained(DeferAutoNavTo);
      // The applet deferred to is asked with addToMRU false, because this form records the caption
      // itself at the end.
      if (ComPtr<IOVMasterDetailAppletForm> deferTo = QueryTo<IOVMasterDetailAppletForm>(other.get()))
        OleCheck(deferTo->DoAutoNav(navigation.VerbGUID, navigation.ClassType, navigation.ClassIndexName, false,
                                    result));
    } catch (...) {
      // A failed deferral is not fatal: with result empty, this form goes on to navigate by
      // itself. As the handler catches everything, the flag below is reset on all paths.
      result.Reset();
    }
    m_deferringAutoNav = false;
  }
  // A detail already open for the same verb and context is renamed to the caption and activated
  // instead of being opened twice.
  if (!result)
    result = QueryTo<IOVMasterDetailAppletForm>(
        InternalDetailAppletInstanceExist(navigation.VerbGUID, navigation.ClassType, navigation.Caption, true,
                                          navigation.ClassIndexName)
            .get());
  if (!result) {
    // Opening runs inside a busy section that must be closed on both paths. EndBusy is also what
    // replays master notifications held back meanwhile, so a missing call would leave them
    // waiting.
    StartBusy();
    try {
      result = OpenNavigation(navigation);
    } catch (...) {
      EndBusy();
      throw;
    }
    EndBusy();
  }
  // Reached only if nothing was thrown, so a navigation that failed with an exception does not
  // enter the recent list.
  if (addToMRU) AddToAutoNavMRU(navigation.Caption);
  return result;
}

ComPtr<IOVMasterDetailAppletForm> TOVMasterDetailAppletForm::OpenNavigation(
    const TOVDetailNavigationInfos& navigation) {
  const QString mode = Preference(COVPrefDrillDownTransaction, QStringLiteral("s"));
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  const bool shift = held.testFlag(Qt::ShiftModifier), ctrl = held.testFlag(Qt::ControlModifier);
  // AllowDrillDownInto is required in all cases. Mode "s" follows the entry's default, mode "i"
  // takes the pane, and Shift cancels both; a shared-transaction applet, AlwaysDrillInto or Ctrl
  // choose the pane regardless. In mode "s" with a default entry, Shift alone opens in the view,
  // while Shift with Ctrl opens in the pane.
  const bool intoPane =
      AllowDrillDownInto && ((mode == QLatin1String("s") && navigation.DrillIntoByDefault && !shift) ||
                             (mode == QLatin1String("i") && !shift) || SharedTransactionApplet ||
                             navigation.AlwaysDrillInto || ctrl);
  OleVariant created;
  // The flags have to be added before the verb runs, since the new applet reads its creation flags
  // as early as AfterConstruction.
  AddBrowserCreationFlag(COVDetailCreationFlag);
  if (intoPane) {
    AddBrowserCreationFlag(COVSharedTransactionDetailCreationFlag);
    // The topmost applet is passed as container, so a drill-down started in a nested applet adds
    // its page to the topmost applet's pane.
    ComPtr<IOVContainedForm> top = GetTopMostAppletForm();
    created = GetBrowserForm()->ExecuteVerbWithInfos(navigation.VerbGUID, top.get(), OleVariant(navigation.Caption));
  } else {
    created = ExecutePlugInVerbIntoViewByGUID(navigation.VerbGUID, navigation.Position, OleVariant(navigation.Caption));
  }
  ComPtr<IUnknown> applet = VarIsClear(created) ? nullptr : created.ToUnknown();
  // The verb produced no applet, so there is nothing to link, and the caller gets an empty result.
  if (!applet) return {};
  ComPtr<IOVMasterDetailAppletForm> detail = QueryTo<IOVMasterDetailAppletForm>(applet.get());
  if (intoPane && detail) OleCheck(detail->Set_SharedTransactionApplet(true));
  // Linking uses the plain unknown, so an applet without IOVMasterDetailAppletForm can still
  // become a detail; the value returned is then null although the applet is open.
  DrillDown(applet.get(), navigation.ClassType, navigation.ClassIndexName);
  return detail;
}

void TOVMasterDetailAppletForm::AddToAutoNavMRU(const QString& caption) {
  // The new caption leads and its older copy is dropped regardless of case. Adding Customers to
  // "Orders~Invoices~Customers~Items" gives "Customers~Orders~Invoices~Items".
  QStringList recent{caption};
  for (const QString& old :
       ReadPersistentPropertyWithDefault(AutoNavMRUProperty, QString()).ToString().split(QLatin1Char('~'), Qt::SkipEmptyParts))
    if (!recent.contains(old, Qt::CaseInsensitive)) recent << old;
  bool numeric = false;
  int count = Preference(COVPrefAutoNavMruCount, QString::number(DefaultAutoNavMRUCount)).trimmed().toInt(&numeric);
  if (!numeric) count = DefaultAutoNavMRUCount;
  // The limit is applied when writing, so a lowered preference takes effect with the next
  // navigation. A count of 0 or less stores an empty list; text that is not a number counts as the
  // default of 4.
  WritePersistentProperty(AutoNavMRUProperty, OleVariant(recent.mid(0, std::max(count, 0)).join(QLatin1Char('~'))));
}

ComPtr<IOVMasterDetailAppletForm> TOVMasterDetailAppletForm::DeferredAutoNav(const QString& verbGUID,
                                                                             int32_t classType,
                                                                             const QString& classIndexName,
                                                                             bool addToMRU) {
  // An index from the calling applet means nothing here, so this form builds its own list and
  // looks for the verb, class type and index name. If none fits, the empty result makes the
  // calling applet navigate by itself.
  FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  for (size_t i = 0; i < AutoNavDetails.size(); ++i) {
    const TOVDetailNavigationInfos& entry = AutoNavDetails[i];
    if (entry.VerbGUID == verbGUID && entry.ClassType == classType && entry.ClassIndexName == classIndexName)
      return DoAutoNav(int(i), addToMRU);
  }
  return {};
}

bool TOVMasterDetailAppletForm::AutoTestNavigations(const QStringList* excludedVerbs) {
  try {
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    FillAutoNavPopupMenu(menu.get(), nullptr, false, nullptr, nullptr);
    // The loop index must keep meaning the same entry, so the list is copied here and put back
    // before each navigation.
    const std::vector<TOVDetailNavigationInfos> entries = AutoNavDetails;
    TQSleeper sleeper(nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].Enabled || (excludedVerbs && excludedVerbs->contains(entries[i].VerbGUID))) continue;
      AutoNavDetails = entries;  // a navigation may have rebuilt them
      ComPtr<IOVMasterDetailAppletForm> detail = DoAutoNav(int(i), true);
      if (!detail) continue;
      // Waits until the opened detail is no longer busy before closing it. A failing Get_Busy or
      // Close raises an exception, which ends the run with false.
      for (bool busy = true; busy;) {
        busy = false;
        OleCheck(detail->Get_Busy(busy));
        if (busy) sleeper.SleepFor(1000);
      }
      sleeper.SleepFor(1000);
      OleCheck(detail->Close());
      sleeper.SleepFor(1000);
    }
    AutoNavDetails.clear();
    return true;
  } catch (...) {
    AutoNavDetails.clear();
    return false;
  }
}

bool TOVMasterDetailAppletForm::AutoTest(int32_t) { return AutoTestNavigations(nullptr); }

// ---- the shared-transaction pane

TWinControl* TOVMasterDetailAppletForm::GetContainedFormWinControlByType(int32_t formType) {
  // Other form types go to the base class, so only applets land in the pane.
  if (formType == FormTypeApplet) return DrillDownIntoPageControl;
  return TOVAppletForm::GetContainedFormWinControlByType(formType);
}

ComPtr<IOVContainedForm> TOVMasterDetailAppletForm::ActivePageApplet() {
  TTabSheet* page = DrillDownIntoPageControl ? DrillDownIntoPageControl->ActivePage() : nullptr;
  // A page's tag holds the cookie of its applet, which links the page control to the registered
  // forms.
  return page ? GetContainedFormByCookie(page->Tag()) : nullptr;
}

QImage TOVMasterDetailAppletForm::VerbImage(const QString& verbGUID) {
  ComPtr<IOVPlugInVerb> verb = FindVerb(verbGUID);
  return verb ? BitmapById(verb->Get_Image()) : QImage();
}

void TOVMasterDetailAppletForm::ShowPageImages() {
  for (int i = 0; i < DrillDownIntoPageControl->PageCount(); ++i) {
    // Images are looked up by cookie because page positions shift when a page is removed. A page
    // without an image gets an empty icon, which also clears one left on that tab by another page.
    const int image = m_pageImages.value(DrillDownIntoPageControl->Pages(i)->Tag(), -1);
    DrillDownIntoPageControl->TabBar()->setTabIcon(
        i, image < 0 ? QIcon() : QIcon(QPixmap::fromImage(DrillDownIntoImageList->Image(image))));
  }
}

void TOVMasterDetailAppletForm::DrillDownIntoPageControlChanging(TObject*) {
  // The value 0 means that no page has its buttons shown. It is set again before the view is
  // called, so the same buttons are not hidden twice.
  if (DrillDownIntoPageControl->PageCount() == 0 || m_buttonsShownFor == 0) return;
  ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(m_buttonsShownFor);
  m_buttonsShownFor = 0;
  QString instanceGUID;
  if (applet && applet->Get_InstanceGUID(instanceGUID) == S_OK)
    if (ComPtr<IOVViewForm> view = GetViewForm()) view->HideOwnerButtons(GetTopMostAppletForm().get(), instanceGUID);
}

void TOVMasterDetailAppletForm::DrillDownIntoPageControlChange(TObject*) {
  // The icons are refreshed before the test for an active page, as the set of pages may have
  // changed even when none is active.
  ShowPageImages();
  ComPtr<IOVContainedForm> applet = ActivePageApplet();
  if (!applet) return;
  m_buttonsShownFor = DrillDownIntoPageControl->ActivePage()->Tag();
  QString instanceGUID;
  OleCheck(applet->Get_InstanceGUID(instanceGUID));
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->ShowOwnerButtons(GetTopMostAppletForm().get(), instanceGUID);
}

void TOVMasterDetailAppletForm::DrillDownIntoPageControlResize(TObject*) {
  ResizeContainedForms(DrillDownIntoPageControl);
}

void TOVMasterDetailAppletForm::PMCloseClick(TObject*) {
  // With no active page the click does nothing; a failed close is raised as an exception.
  if (ComPtr<IOVContainedForm> applet = ActivePageApplet()) OleCheck(applet->Close());
}

void TOVMasterDetailAppletForm::PMCloseAllClick(TObject*) {
  // Stops at an applet that refuses to close.
  for (int pages = DrillDownIntoPageControl->PageCount(); pages > 0;) {
    PMCloseClick(PMCloseAll);
    const int left = DrillDownIntoPageControl->PageCount();
    // Each round must leave fewer pages than before. From 3 pages a successful close gives 2 and
    // the loop goes on; if the count then stays at 2, it ends, where it would otherwise ask the
    // same applet for ever.
    if (left >= pages) break;
    pages = left;
  }
}

void TOVMasterDetailAppletForm::SharedTransactionAppletRegistered(IOVContainedForm* applet, int pagesBefore) {
  // Registration runs for contained forms of all types. Only a grown page count shows that this
  // one became a page of the pane.
  if (DrillDownIntoPageControl->PageCount() <= pagesBefore) return;
  DrillDownIntoPageControlChanging(DrillDownIntoPageControl);
  if (!DrillDownIntoAppletTool->Visible()) {
    // The stored height wins; without one the pane takes a third of the form, so 900 gives 300.
    // The other contained forms are resized afterwards because the pane takes space from them.
    DrillDownIntoAppletTool->SetHeight(
        ReadPersistentPropertyWithDefault(DrillDownIntoHeightProperty, OleVariant(int32_t(Height() / 3))).ToInteger());
    DrillDownIntoAppletTool->SetVisible(true);
    ResizeAllContainedForms();
  }
  QString verbGUID;
  OleCheck(applet->Get_VerbGUID(verbGUID));
  const QImage image = VerbImage(verbGUID);
  if (TTabSheet* page = DrillDownIntoPageControl->ActivePage(); page && !image.isNull()) {
    const int index = DrillDownIntoImageList->Add(image.scaled(16, 16));
    if (index >= 0) {
      // The caption is cleared only once an image is in the list, so a tab whose verb has no image
      // keeps its text and can still be told apart.
      page->SetCaption(QString());
      m_pageImages.insert(page->Tag(), index);
    }
  }
  DrillDownIntoPageControlChange(DrillDownIntoPageControl);
}

void TOVMasterDetailAppletForm::SharedTransactionAppletUnregistering(IOVContainedForm* applet) {
  const int32_t cookie = CookieOf(applet);
  // Only the map entry goes. The picture stays in DrillDownIntoImageList, so the indexes kept for
  // the other pages remain right.
  m_pageImages.remove(cookie);
  // The buttons are deleted below, so the record is cleared to keep the next page change from
  // hiding them as well.
  if (cookie == m_buttonsShownFor) m_buttonsShownFor = 0;
  QString instanceGUID;
  OleCheck(applet->Get_InstanceGUID(instanceGUID));
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->DeleteOwnerButtons(GetTopMostAppletForm().get(), instanceGUID);
}

void TOVMasterDetailAppletForm::SharedTransactionAppletUnregistered() {
  if (DrillDownIntoPageControl->PageCount() == 0 && DrillDownIntoAppletTool->Visible()) {
    // The height has to be stored before it is set to 0, or the pane would next open with no
    // height.
    WritePersistentProperty(DrillDownIntoHeightProperty, OleVariant(int32_t(DrillDownIntoAppletTool->Height())));
    DrillDownIntoAppletTool->SetVisible(false);
    DrillDownIntoAppletTool->SetHeight(0);
    ResizeAllContainedForms();
  }
  // Another page may now be active without the user having switched, so its buttons are shown
  // here.
  DrillDownIntoPageControlChange(DrillDownIntoPageControl);
}

// ---- the COM face

TOVMasterDetailAppletForm* TOVMasterDetailAppletFormInnerObject::GetMasterDetailForm() const {
  return static_cast<TOVMasterDetailAppletForm*>(GetAppletForm());
}

// The body is skipped when there is no form. Getters therefore give their output a default before
// the call, which the caller then sees: read-only for the state, false or an empty value
// elsewhere.
template <class F>
HRESULT TOVMasterDetailAppletFormInnerObject::WithForm(F&& body) {
  return Guard([&](TOVContainedForm*) {
    if (TOVMasterDetailAppletForm* form = GetMasterDetailForm()) body(form);
  });
}

HRESULT TOVMasterDetailAppletFormInnerObject::Get_ReadOnlyApplet(bool& value) {
  value = true;
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->GetReadOnlyApplet(); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Set_ReadOnlyApplet(bool value) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->SetReadOnlyApplet(value); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Get_SharedTransactionApplet(bool& value) {
  value = false;
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->SharedTransactionApplet; });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Set_SharedTransactionApplet(bool value) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->SharedTransactionApplet = value; });
}
HRESULT TOVMasterDetailAppletFormInnerObject::ResyncContext(IOVMasterData* master, const QString& context) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->ResyncContext(master, context); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::GetBookmarkState(QString& value) {
  value.clear();
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->GetBookmarkState(); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Get_AutoNavName(QString& value) {
  value.clear();
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->GetAutoNavName(); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Set_AutoNavName(const QString& value) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->SetAutoNavName(value); });
}
HRESULT TOVMasterDetailAppletFormInnerObject::DoAutoNav(const QString& verbGUID, int32_t classType,
                                                        const QString& classIndexName, bool addToMRU,
                                                        ComPtr<IOVMasterDetailAppletForm>& detail) {
  detail.Reset();
  return WithForm([&](TOVMasterDetailAppletForm* form) {
    // Goes by verb and context rather than by index, since an outside caller cannot know the order
    // of this form's list.
    detail = form->DeferredAutoNav(verbGUID, classType, classIndexName, addToMRU);
  });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Get_DeferAutoNavTo(QString& value) {
  value.clear();
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->DeferAutoNavTo; });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Set_DeferAutoNavTo(const QString& value) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->DeferAutoNavTo = value; });
}

void TOVMasterDetailAppletFormInnerObject::RegisterContainedForm(IOVContainedForm* contained) {
  TOVMasterDetailAppletForm* form = GetMasterDetailForm();
  // The count must be taken before the base class adds the page; the comparison afterwards shows
  // whether one was added.
  const int pagesBefore = form ? form->DrillDownIntoPageControl->PageCount() : 0;
  Applet::RegisterContainedForm(contained);
  WithForm([&](TOVMasterDetailAppletForm* form) { form->SharedTransactionAppletRegistered(contained, pagesBefore); });
}

void TOVMasterDetailAppletFormInnerObject::UnRegisterContainedForm(IOVContainedForm* contained) {
  // Split around the base call: the cookie and the owner buttons need the applet still registered,
  // while the check for an empty pane needs its page already gone.
  WithForm([&](TOVMasterDetailAppletForm* form) { form->SharedTransactionAppletUnregistering(contained); });
  Applet::UnRegisterContainedForm(contained);
  WithForm([&](TOVMasterDetailAppletForm* form) { form->SharedTransactionAppletUnregistered(); });
}
