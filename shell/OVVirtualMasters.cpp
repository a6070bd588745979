// Virtual masters of a document.
//
// Members of `TOVDocumentForm` behind `IOVDocumentForm` (`OVVirtualMasters.cpp`): each `TOVVirtualMasterInfos`
// holds the one counted reference to a form controller without a form that aggregates a `TOVDataInnerObject`, under
// a GUID string compared exactly (11052 for none). A master is deleted only while that reference is the
// controller's only one (else `EOVVirtualMasterException`, 11051); `DeleteVirtualMasterLater` queues GUIDs (once,
// in any case) for `MasterDeletionTimer` (1000 ms), which retries the queue from the last entry.
// `OpenVirtualMasterDetail` takes the document's open applet that `FindContained` finds (by instance or verb GUID),
// else executes the verb into the document as a detail; the applet gets the virtual-master creation flag, the
// master, the drill-down context of the navigation service's first row of that verb (none without one) and the
// context. Destroying the document detaches the details of every master, referenced or not, and lets the masters go
// without raising.

// The document's virtual masters: masters without a window whose context a
// caller fills, and the detail applets that follow them.

#include "framework/OVDataInnerObject_O.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/ComTypes.h"
#include "platform/vcl/ExtCtrls.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVDocumentForm_FRM.h"

namespace {

constexpr int32_t SVirtualMasterReferenced = 11051;
constexpr int32_t SVirtualMasterNotFound = 11052;
constexpr int32_t SNotAnAppletOrVerb = 11053;
constexpr uint32_t MasterDeletionInterval = 1000;

// The columns of a navigation row that make the drill-down context.
constexpr int32_t NavigationVerbColumn = 0, NavigationClassColumn = 3, NavigationTextColumn = 4;

struct TDrillDownContext {
  int32_t ClassType = 0;
  QString Text;
};

// From the first navigation row of the verb; none without one.
TDrillDownContext DrillDownContextOf(const OleVariant& rows, const QString& verbGUID) {
  if (!rows.IsArray() || rows.ArrayDimCount() != 2) return {};
  for (int32_t r = rows.ArrayLowBound(1); r <= rows.ArrayHighBound(1); ++r)
    if (rows.GetElement(r, NavigationVerbColumn).ToString() == verbGUID)
      return {rows.GetElement(r, NavigationClassColumn).ToInteger(), rows.GetElement(r, NavigationTextColumn).ToString()};
  return {};
}

QString VerbGUIDOf(IOVContainedForm* form) {
  QString guid;
  OleCheck(form->Get_VerbGUID(guid));
  return guid;
}

}  // namespace

void TOVDocumentForm::CreateMasterDeletionTimer() {
  MasterDeletionTimer = new TTimer(this);
  MasterDeletionTimer->SetInterval(MasterDeletionInterval);
  MasterDeletionTimer->SetOnTimer([this](TObject* sender) { MasterDeletionTimerTimer(sender); });
}

TOVVirtualMasterInfos* TOVDocumentForm::FindVirtualMaster(const QString& masterGUID) const {
  for (const auto& infos : VirtualMasters)
    if (infos->MasterGUID == masterGUID) return infos.get();
  return nullptr;
}

TOVVirtualMasterInfos& TOVDocumentForm::VirtualMaster(const QString& masterGUID) const {
  TOVVirtualMasterInfos* infos = FindVirtualMaster(masterGUID);
  if (!infos) throw Exception(ShellMsg(SVirtualMasterNotFound));
  return *infos;
}

QString TOVDocumentForm::CreateVirtualMaster() {
  auto infos = std::make_unique<TOVVirtualMasterInfos>();
  infos->Controller = new TOVFormControler(nullptr);
  infos->Master = infos->Controller->GetUnknown();
  // From here the controller lives as long as references to it.
  infos->Controller->ClearSelfReference();
  new TOVDataInnerObject(infos->Controller);
  infos->MasterGUID = GUIDToString(CreateGUID());
  VirtualMasters.push_back(std::move(infos));
  return VirtualMasters.back()->MasterGUID;
}

bool TOVDocumentForm::VirtualMasterExists(const QString& masterGUID) { return FindVirtualMaster(masterGUID); }

void TOVDocumentForm::AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op,
                                         const OleVariant& value) {
  OleCheck(GetVirtualMaster(masterGUID)->Add(key, op, value));
}

ComPtr<IOVMasterData> TOVDocumentForm::GetVirtualMaster(const QString& masterGUID) {
  return QueryTo<IOVMasterData>(VirtualMaster(masterGUID).Master.get());
}

ComPtr<IUnknown> TOVDocumentForm::OpenVirtualMasterDetail(const QString& masterGUID, const QString& detail) {
  ComPtr<IOVMasterData> master = GetVirtualMaster(masterGUID);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMasterDetailAppletForm> applet;
  QString verbGUID;
  if (ComPtr<IOVContainedForm> named = FindContained(detail)) {
    applet = QueryTo<IOVMasterDetailAppletForm>(named.get());
    if (applet) verbGUID = VerbGUIDOf(applet.get());
  } else if (browser && browser->FindPlugInByVerbGUID(detail)) {
    verbGUID = detail;
  }
  if (verbGUID.isEmpty()) throw Exception(ShellMsg(SNotAnAppletOrVerb));

  TDrillDownContext context;
  if (ComPtr<IOVAutoNavService> navigation = QueryTo<IOVAutoNavService>(browser.get()))
    context = DrillDownContextOf(navigation->GetDetailNavigations(master.get(), OleVariant::Null()), verbGUID);

  if (!applet) {
    AddBrowserCreationFlag(COVDetailCreationFlag);
    const OleVariant created = browser->ExecutePlugInVerbIntoDocument(verbGUID, ContainedInterface().get());
    const ComPtr<IUnknown> made = VarIsClear(created) ? nullptr : created.ToUnknown();
    applet = QueryTo<IOVMasterDetailAppletForm>(made.get());
    if (!applet) throw Exception(ShellMsg(SNotAnAppletOrVerb));
  }
  OleCheck(applet->AddCreationFlag(COVVirtualMasterDetailCreationFlag));
  ComPtr<IOVDetailData> detailData = QueryTo<IOVDetailData>(applet.get());
  if (!detailData) throw Exception(ShellMsg(SNotAnAppletOrVerb));
  OleCheck(detailData->SetMaster(OleVariant(static_cast<IDispatch*>(master.get())), false));
  if (context.ClassType >= 1 || !context.Text.isEmpty())
    OleCheck(detailData->SetDrillDownContext(master.get(), context.ClassType, context.Text));
  OleCheck(detailData->NotifyContext(master.get()));
  return QueryTo<IUnknown>(applet.get());
}

void TOVDocumentForm::DeleteVirtualMaster(const QString& masterGUID) {
  TOVVirtualMasterInfos& infos = VirtualMaster(masterGUID);
  if (infos.Controller->RefCount() != 1) throw EOVVirtualMasterException(ShellMsg(SVirtualMasterReferenced));
  infos.Controller->NotifyInnerOfClose();
  infos.Master.Reset();
  std::erase_if(VirtualMasters, [&](const auto& entry) { return entry.get() == &infos; });
}

void TOVDocumentForm::DeleteVirtualMasterLater(const QString& masterGUID) {
  if (!PendingMasterDeletions.contains(masterGUID, Qt::CaseInsensitive)) PendingMasterDeletions.append(masterGUID);
}

void TOVDocumentForm::DeleteAllVirtualMasters() {
  while (!VirtualMasters.empty()) DeleteVirtualMaster(VirtualMasters.front()->MasterGUID);
}

void TOVDocumentForm::MasterDeletionTimerTimer(TObject*) {
  MasterDeletionTimer->SetEnabled(false);
  for (qsizetype i = PendingMasterDeletions.size() - 1; i >= 0; --i) {
    try {
      DeleteVirtualMaster(PendingMasterDeletions[i]);
      PendingMasterDeletions.removeAt(i);
    } catch (...) {
      // Still referenced, or no such master: tried again on the next tick.
    }
  }
  MasterDeletionTimer->SetEnabled(true);
}

void TOVDocumentForm::ReleaseVirtualMasters() {
  if (MasterDeletionTimer) MasterDeletionTimer->SetEnabled(false);
  PendingMasterDeletions.clear();
  // Referenced masters too: their details are detached first, nothing raises.
  for (const auto& infos : VirtualMasters) {
    try {
      infos->Controller->NotifyInnerOfClose();
    } catch (...) {
      // A detail that fails to let go must not stop the document's destruction.
    }
    infos->Master.Reset();
  }
  VirtualMasters.clear();
}
