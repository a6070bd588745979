#pragma once
// The document of the object-server shell: a document bound to a session of
// its own on one plan, the actual plan or a scenario, opened and checked when
// the document is created. Its applets reach the session through
// IOVOSDocumentForm. It turns read-only at its first show when the plan can
// only be read, passes the session's signal and class notifications on to
// its applets, subscribes the session to the classes its applets show and
// reports the server's database-lock notices in the system messages.

#include "data/OVDataSet_TLB.h"
#include "osframework/OVOSFramework_TLB.h"
#include "shell/OVDocumentForm_FRM.h"

// The first name of the actual plan's document (compared exactly).
inline const QString ActualPlanDocumentName = QStringLiteral("(Actual Plan)");

class OVSHELL_EXPORT TOVOSDocumentForm : public TOVDocumentForm, public IOVProxyEventHandler {
  Q_OBJECT
  OV_CLASS(TOVOSDocumentForm, TOVDocumentForm)
 public:
  explicit TOVOSDocumentForm(const TOVDocumentFormArgs& args);
  ~TOVOSDocumentForm() override;

  // A session on the plan the arguments name, connected and checked: raises
  // the session's error text, "Scenario has been deleted." or 15674 for a
  // user the scenario does not know.
  static ComPtr<IOVSession> OpenSession(const TOVDocumentFormArgs& args);

  // The first name decides, so a renamed document stays what it was.
  bool IsActualPlan() const { return FirstContainedFormName == ActualPlanDocumentName; }

  void CreateInnerObjects() override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void Refresh() override;
  void BeforeClose() override;
  void BeforeFormIsVisible() override;
  QString GetDocumentTitle() override;
  QString GetClassNameForID(int32_t classID) override;

  // IOVProxyEventHandler: IUnknown and IDispatch are the form's own, not counted.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return -1; }
  int32_t Release() override { return -1; }
  void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) override;

  ComPtr<IOVSession> Session;

 protected:
  // With the session already opened by OpenSession.
  TOVOSDocumentForm(const TOVDocumentFormArgs& args, ComPtr<IOVSession> session);

 private:
  void HandleServerEvent(const OleVariant& params);
  // The classes the form shows when it is an applet of this document.
  std::vector<int32_t> ClassesOfApplet(const OleVariant& form);
  void LeaveFormChannels();

  bool m_inFormChannels = false;
};

// Forwards the IOVDocumentForm slots that I repeats to Base's own.
template <class Base, class I>
class TOVDocumentFormSlots : public TOVContainedFormSlots<Base, I> {
 public:
  using TOVContainedFormSlots<Base, I>::TOVContainedFormSlots;
  ComPtr<IOVViewForm> NewView(const QString& name) override { return Base::NewView(name); }
  void UndockedViewsToTop() override { Base::UndockedViewsToTop(); }
  void SelectView(IUnknown* view) override { Base::SelectView(view); }
  void RenameView(IOVContainedForm* view, const QString& name) override { Base::RenameView(view, name); }
  QString Get_DocumentChannel() override { return Base::Get_DocumentChannel(); }
  bool EnterReadOnlyMode() override { return Base::EnterReadOnlyMode(); }
  bool LeaveReadOnlyMode() override { return Base::LeaveReadOnlyMode(); }
  bool Get_ReadOnly() override { return Base::Get_ReadOnly(); }
  ComPtr<IOVViewForm> GetEmptyView() override { return Base::GetEmptyView(); }
  void RefreshTitle() override { Base::RefreshTitle(); }
  bool Get_ReadOnlyToggleEnabled() override { return Base::Get_ReadOnlyToggleEnabled(); }
  void Refresh() override { Base::Refresh(); }
  QString Get_DocumentTitle() override { return Base::Get_DocumentTitle(); }
  QString Get_DocumentInfo() override { return Base::Get_DocumentInfo(); }
  void DeleteVirtualMaster(const QString& masterGUID) override { Base::DeleteVirtualMaster(masterGUID); }
  void DeleteAllVirtualMasters() override { Base::DeleteAllVirtualMasters(); }
  QString CreateVirtualMaster() override { return Base::CreateVirtualMaster(); }
  void AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op, const OleVariant& value) override {
    Base::AddToVirtualMaster(masterGUID, key, op, value);
  }
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString& masterGUID, const QString& detail) override {
    return Base::OpenVirtualMasterDetail(masterGUID, detail);
  }
  ComPtr<IOVViewForm> Get_CurrentView() override { return Base::Get_CurrentView(); }
  void DeleteCurrentView() override { Base::DeleteCurrentView(); }
  void UnDockCurrentView() override { Base::UnDockCurrentView(); }
  void DockAllViews() override { Base::DockAllViews(); }
  void RenameCurrentView() override { Base::RenameCurrentView(); }
  bool VirtualMasterExists(const QString& masterGUID) override { return Base::VirtualMasterExists(masterGUID); }
  void DeleteVirtualMasterLater(const QString& masterGUID) override { Base::DeleteVirtualMasterLater(masterGUID); }
  ComPtr<IOVMasterData> GetVirtualMaster(const QString& masterGUID) override {
    return Base::GetVirtualMaster(masterGUID);
  }
  QString GetClassName(int32_t classID) override { return Base::GetClassName(classID); }
};

// IOVOSDocumentForm: the document's interface, its session and its plan.
class OVSHELL_EXPORT TOVOSDocumentFormInnerObject
    : public TOVDocumentFormSlots<TOVDocumentFormInnerObject, IOVOSDocumentForm> {
  OV_CLASS(TOVOSDocumentFormInnerObject, TOVDocumentFormInnerObject)
 public:
  using TOVDocumentFormSlots::TOVDocumentFormSlots;
  TOVOSDocumentForm* GetOSDocument() const;

  ComPtr<IOVSession> Get_Session() override;
  bool Get_IsActualPlan() override;
};
