#include "framework/OVMasterDetailAppletForm_FRM.h"

#include <QtCore/QPointer>

#include "foundation/OVTests_TLB.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Menus.h"

namespace {

const TFormResourceRegistration masterDetailAppletFormResource(TOVMasterDetailAppletForm::StaticClass(),
                                                               [](TComponent&) {});

const QString MasterDetailMarkerStart = QStringLiteral("MasterDetailMarkerStart");
const QString MasterDetailMarkerEnd = QStringLiteral("MasterDetailMarkerEnd");

QString VerbGUIDOf(IUnknown* form) {
  QString guid;
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form)) contained->Get_VerbGUID(guid);
  return guid;
}

// "class type,class index name": the class type (empty reads as 0) and the
// index name up to the next comma.
void SplitDrillDownContext(const QString& text, int32_t& classType, QString& classIndexName) {
  const QStringList parts = text.split(QLatin1Char(','));
  classType = parts.value(0).trimmed().isEmpty() ? 0 : parts.value(0).toInt();
  classIndexName = parts.value(1);
}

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
  SharedTransactionApplet = HasCreationFlag(COVSharedTransactionDetailCreationFlag);
  if (SharedTransactionApplet) SetCanAddToCaption(false);
  if (IsTopMostApplet()) SetReadOnlyApplet(false);
  if (Infos.VarType() == varOleStr && !Infos.ToString().isEmpty()) SetAutoNavName(Infos.ToString());
}

void TOVMasterDetailAppletForm::CreateInnerObjects() { new TOVMasterDetailAppletFormInnerObject(FormControler()); }

void TOVMasterDetailAppletForm::CreateExtraInnerObjects() {
  TOVAppletForm::CreateExtraInnerObjects();
  m_data = new TOVDataInnerObject(FormControler());
  // The controller may outlive the form: a handler finds the form gone and does nothing.
  QPointer<TOVMasterDetailAppletForm> self(this);
  m_data->OnNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->Notified(master, stability);
  };
  m_data->OnBeforeNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->BeforeNotified(master, stability);
  };
  m_data->OnAfterNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->AfterNotified(master, stability);
  };
  m_data->OnMasterClosing = [self](IOVMasterData* master) {
    if (self) self->MasterConnectionClosing(master);
  };
  m_data->OnNewMaster = [self](IOVMasterData* master) {
    if (self) self->NewMasterConnecting(master);
  };
  m_data->OnDrillDownContext = [self](IOVMasterData* master, int32_t classType, const QString& classIndexName) {
    if (self) self->DrillDownContextSetting(master, classType, classIndexName);
  };
  m_data->OnDetailClosing = [self](IOVDetailData* detail) {
    if (self) self->HandleDetailAppletIsClosing(detail);
  };
  m_data->OnActiveChanged = [self](bool active) {
    if (self) self->DetailActiveChanged(active);
  };
}

ComPtr<IOVMasterData> TOVMasterDetailAppletForm::GetMasterInterface() {
  return QueryTo<IOVMasterData>(FormControler()->GetUnknown());
}

ComPtr<IOVDetailData> TOVMasterDetailAppletForm::GetDetailInterface() {
  return QueryTo<IOVDetailData>(FormControler()->GetUnknown());
}

void TOVMasterDetailAppletForm::NotifyAllDetails() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (master && !WillClose) OleCheck(master->NotifyDetails());
}

bool TOVMasterDetailAppletForm::HasMaster() {
  bool value = false;
  OleCheck(GetDetailInterface()->HasMaster(value));
  return value;
}

// ---- following masters

void TOVMasterDetailAppletForm::AfterNotified(IOVMasterData* master, bool stability) {
  if (stability && HasCreationFlag(COVVirtualMasterDetailCreationFlag))
    OleCheck(GetDetailInterface()->UnsetMaster(OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master)))));
}

void TOVMasterDetailAppletForm::MasterConnectionClosing(IOVMasterData*) { CreationFlag = COVDefaultCreationFlag; }

void TOVMasterDetailAppletForm::CheckIfAMasterNotifiedWhenBusy() {
  if (GetBusy() || !m_data) return;
  TOVConnectionIterator masters(FormControler()->GetUnknown(), uuidof<IOVMasterData>());
  while (ComPtr<IUnknown> sink = masters.Next()) {
    ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(sink.get());
    TOVConnectionTimer* timer = master ? m_data->TimerOf(master.get()) : nullptr;
    if (!timer || !timer->NotifiedWhileBusy) continue;
    timer->NotifiedWhileBusy = false;
    BeforeNotified(master.get(), true);
    Notified(master.get(), true);
    AfterNotified(master.get(), true);
  }
}

void TOVMasterDetailAppletForm::EndBusy() {
  TOVAppletForm::EndBusy();
  if (GetBusy() || !IsTopMostApplet()) return;
  CheckIfAMasterNotifiedWhenBusy();
  OleVariant empty = QString();
  NotifyContained(COVMasterDetailEndBusyCode, empty);
}

void TOVMasterDetailAppletForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == COVMasterDetailEndBusyCode) CheckIfAMasterNotifiedWhenBusy();
}

void TOVMasterDetailAppletForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVAppletForm::FormCloseQuery(sender, canClose);
  if (!canClose) return;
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
  std::vector<ComPtr<IOVDetailData>> details;
  TOVConnectionIterator sinks(FormControler()->GetUnknown(), uuidof<IOVDetailData>());
  while (ComPtr<IUnknown> sink = sinks.Next())
    if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(sink.get())) details.push_back(detail);
  return details;
}

int TOVMasterDetailAppletForm::DrilledIndexOf(IOVDetailData* detail) const {
  return int(DrilledDetailObjects.indexOf(detail));
}

void TOVMasterDetailAppletForm::DrillDown(IUnknown* detailUnknown, int32_t classType,
                                          const QString& classIndexName) {
  ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(detailUnknown);
  if (!detail) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  ComPtr<IOVMasterData> master = GetMasterInterface();
  OleCheck(detail->SetMaster(OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master.get()))), false));
  if (classType > 0 || !classIndexName.isEmpty())
    OleCheck(detail->SetDrillDownContext(master.get(), classType, classIndexName));
  OleCheck(detail->NotifyContext(master.get()));
  DrilledDetails.prepend(QStringLiteral("%1,%2").arg(classType).arg(classIndexName));
  DrilledDetailObjects.prepend(detail.get());
}

void TOVMasterDetailAppletForm::HandleDetailAppletIsClosing(IOVDetailData* detail) {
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
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    const int index = DrilledIndexOf(detail.get());
    if (index < 0 || VerbGUIDOf(detail.get()) != verbGUID) continue;
    int32_t entryType = 0;
    QString entryIndexName;
    SplitDrillDownContext(DrilledDetails.at(index), entryType, entryIndexName);
    if (entryType != classType || entryIndexName != classIndexName) continue;
    found = QueryTo<IUnknown>(detail.get());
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
    registry.WriteString(QStringLiteral("Detail%1").arg(++number),
                         instanceGUID + QLatin1Char(',') + (index < 0 ? QStringLiteral(",") : DrilledDetails.at(index)));
  }
}

void TOVMasterDetailAppletForm::LoadContext(TRegistry& registry) {
  TOVAppletForm::LoadContext(registry);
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
    if (!data.IsArray() || data.GetElement(0).ToString() != InstanceGUID) return;
    auto* callback = THandleTable::Global().FindAs<TOVFindAppletCallback>(uint32_t(data.GetElement(1).ToInteger()),
                                                                         HandleKindFindAppletCallback);
    if (callback) callback->Applet = FormControler()->GetUnknown();
  } else if (channel.compare(COVReconnectDetailsChannel, Qt::CaseInsensitive) == 0) {
    ReconnectToDetails();
  }
}

void TOVMasterDetailAppletForm::ReconnectToDetails() {
  if (DetailsReconnected) return;
  DetailsReconnected = true;
  const QStringList pending = std::exchange(PendingDetails, {});
  for (const QString& entry : pending) {
    const int comma = entry.indexOf(QLatin1Char(','));
    const QString instanceGUID = entry.left(comma);
    TOVFindAppletCallback callback;
    const uint32_t id = THandleTable::Global().Add(&callback, HandleKindFindAppletCallback);
    try {
      GetBroadcastService()->SendToChannel(COVFindAppletChannel, FormControler()->GetUnknown(),
                                           VarArrayOf({OleVariant(instanceGUID), OleVariant(int32_t(id))}), false);
    } catch (...) {
      THandleTable::Global().Remove(id);
      throw;
    }
    THandleTable::Global().Remove(id);
    if (!callback.Applet) continue;
    ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(callback.Applet.get());
    if (!detail) continue;
    bool linked = false;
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
  bool value = true;
  if (ComPtr<IOVMasterDetailAppletForm> top = TopMostMasterDetail()) OleCheck(top->Get_ReadOnlyApplet(value));
  return value;
}

void TOVMasterDetailAppletForm::SetReadOnlyApplet(bool value) {
  if (!IsTopMostApplet()) return;
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  if (GetAccessRight() == AccessRightReadOnly) value = true;
  else if (!value && document && !document->Get_ReadOnlyToggleEnabled()) value = true;
  SetIsolationToggleEnabled(!value);
  InternalSetReadOnlyApplet(value);
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->Set_AppletIsolated(GetTopMostAppletForm().get(), value);
  if (document && document->Get_ReadOnly() && !value) SetIsolated(true);
}

void TOVMasterDetailAppletForm::SetMasterOptionsSynchronization(bool value) {
  if (value == MasterOptionsSynchronization) return;
  MasterOptionsSynchronization = value;
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->SetMasterOptionsSynchronization(GetTopMostAppletForm().get(), value);
}

// ---- navigation names and menu

QString TOVMasterDetailAppletForm::GetAutoNavName() {
  return AutoNavName.isEmpty() ? ContainedFormName : AutoNavName;
}

void TOVMasterDetailAppletForm::SetAutoNavName(const QString& value) {
  const QString previous = GetAutoNavName();
  AutoNavName = value;
  if (!previous.isEmpty() && previous != value) AutoNavNameChanged();
}

void TOVMasterDetailAppletForm::AutoNavNameChanged() { SetContainedFormName(GetAutoNavName()); }

void TOVMasterDetailAppletForm::FillMasterDetailPopupMenu(TPopupMenu* menu, const QStringList* excludedVerbs) {
  if (!menu) return;
  TMenuItem* items = menu->Items();
  int position = items->Count();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Caption() == MasterDetailMarkerStart) {
      position = i;
      while (i < items->Count()) {
        TMenuItem* item = items->Items(i);
        const bool end = item->Caption() == MasterDetailMarkerEnd;
        items->Delete(i);
        item->Free();
        if (end) break;
      }
      break;
    }
  items->Insert(position++, NewItem(menu, MasterDetailMarkerStart, 0, false));
  m_menuForms.clear();
  bool first = true;
  auto addEntry = [&](IUnknown* form, bool isMaster) {
    if (excludedVerbs && excludedVerbs->contains(VerbGUIDOf(form))) return;
    if (first && position > 1) items->Insert(position++, NewItem(menu, QStringLiteral("-"), -1));
    first = false;
    QString caption;
    if (ComPtr<IOVMasterDetailAppletForm> other = QueryTo<IOVMasterDetailAppletForm>(form)) other->Get_AutoNavName(caption);
    TMenuItem* item = NewItem(menu, caption, int32_t(m_menuForms.size()));
    m_menuForms.push_back(QueryTo<IOVAppletForm>(form));
    ComPtr<IOVIntlService> intl = GetIntlService();
    const int32_t hint = isMaster ? COVMsgNavigateToMaster : COVMsgNavigateToDetail;
    item->SetHint(intl ? intl->GetResMsg(hint)
                       : isMaster ? QStringLiteral("Navigate to this form's master.")
                                  : QStringLiteral("Navigate to one of the form's detail."));
    item->OnClick = [this](TObject* sender) { MasterDetailPopupClick(sender); };
    items->Insert(position++, item);
  };
  ComPtr<IOVCompoundForm> top = TopMostCompoundForm(false);
  TOVConnectionIterator masters(top.get(), uuidof<IOVMasterData>());
  while (ComPtr<IUnknown> sink = masters.Next()) {
    ComPtr<IOVCompoundForm> master = QueryTo<IOVCompoundForm>(sink.get());
    if (master && master->Get_TopMostCompoundForm() != top) addEntry(sink.get(), true);
  }
  for (const ComPtr<IOVDetailData>& detail : LinkedDetails()) {
    ComPtr<IOVCompoundForm> form = QueryTo<IOVCompoundForm>(detail.get());
    if (!form) continue;
    ComPtr<IOVCompoundForm> detailTop = form->Get_TopMostCompoundForm();
    if (detailTop != top && detailTop == form) addEntry(detail.get(), false);
  }
  items->Insert(position, NewItem(menu, MasterDetailMarkerEnd, 0, false));
}

void TOVMasterDetailAppletForm::MasterDetailPopupClick(TObject* sender) {
  const int32_t index = static_cast<TMenuItem*>(sender)->Tag();
  if (index >= 0 && size_t(index) < m_menuForms.size() && m_menuForms[size_t(index)])
    m_menuForms[size_t(index)]->ActivateApplet();
}

// ---- the COM face

TOVMasterDetailAppletForm* TOVMasterDetailAppletFormInnerObject::GetMasterDetailForm() const {
  return static_cast<TOVMasterDetailAppletForm*>(GetAppletForm());
}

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
HRESULT TOVMasterDetailAppletFormInnerObject::DoAutoNav(const QString&, int32_t, const QString&, bool,
                                                        ComPtr<IOVMasterDetailAppletForm>& detail) {
  detail.Reset();
  return S_OK;
}
HRESULT TOVMasterDetailAppletFormInnerObject::Get_DeferAutoNavTo(QString& value) {
  value.clear();
  return WithForm([&](TOVMasterDetailAppletForm* form) { value = form->DeferAutoNavTo; });
}
HRESULT TOVMasterDetailAppletFormInnerObject::Set_DeferAutoNavTo(const QString& value) {
  return WithForm([&](TOVMasterDetailAppletForm* form) { form->DeferAutoNavTo = value; });
}
