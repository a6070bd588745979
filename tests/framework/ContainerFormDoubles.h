#pragma once
// Test doubles of what a container form uses: the main window with the
// services it answers by interface id, and a contained form behind
// IOVContainedForm. Each stands alone, so that the real ones replace them
// one by one.

#include <QtCore/QStringList>
#include <vector>

#include "foundation/OVAggregationObject_O.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/ComObject.h"
#include "tests/framework/FormInterfaceDefaults.h"

// The event log, trace and system-information services.
class TServicesDouble
    : public TImplements<TInterfacedObject, IOVEventLogService, IOVTraceService, IOVSysInfosService> {
  OV_CLASS(TServicesDouble, TInterfacedObject)
 public:
  void LogEvent(int32_t type, const QString& text) override { Logged.push_back({type, text}); }
  void Trace(int32_t type, const QString& text) override { Traced.push_back({type, text}); }
  int32_t Get_GenUID() override { return ++m_lastUID; }
  QString Get_CompanyName() override { return QStringLiteral("Drevikon"); }
  QString Get_ProductFamily() override { return QStringLiteral("Fennmoor"); }
  QString Get_ProductName() override { return QStringLiteral("Fennmoor Quorvin"); }
  QString Get_ApplicationName() override { return QStringLiteral("Quorvin"); }
  QString Get_CodeName() override { return QStringLiteral("Orvane"); }
  QString Get_ClientRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\Client"); }
  QString Get_HistoryKeyName() override { return QStringLiteral("History"); }
  QString Get_PreferencesKeyName() override { return QStringLiteral("Preferences"); }
  void SetAppRegistryValue(const QString&, const OleVariant&) override {}
  OleVariant GetAppRegistryValue(const QString&) override { return {}; }
  QString Get_Version() override { return QStringLiteral("2.0"); }
  void RegisterPreferencesPage(const QString&) override {}
  void RegisterAdministrationPage(const QString&) override {}
  QString Get_HelpFile() override { return {}; }
  QString Get_UserRegistryProfile() override { return {}; }
  int32_t Get_GetMemCount() override { return 0; }
  int32_t Get_FreeMemCount() override { return 0; }
  int32_t Get_ReallocMemCount() override { return 0; }
  int32_t Get_AllocationInfoCount() override { return 0; }
  void GetAllocationInfo(int32_t, QString&, QString&) override {}
  bool Get_AllocationTracking() override { return false; }
  void Set_AllocationTracking(bool) override {}
  QString Get_HelpContentsFile() override { return {}; }
  QString Get_HelpHomePage() override { return {}; }
  QString Get_HelpIndexFile() override { return {}; }

  std::vector<std::pair<int32_t, QString>> Logged, Traced;

 private:
  int32_t m_lastUID = 0;
};

// The main window's test application: records what connects to it.
class TTestAppDouble : public TImplements<TInterfacedObject, IOVConnectable> {
  OV_CLASS(TTestAppDouble, TInterfacedObject)
 public:
  void BeforeNewConnection(IUnknown*, const TGUID&) override {}
  void AfterNewConnection(IUnknown*, const TGUID&) override {}
  void BeforeFreeConnection(IUnknown*, const TGUID&) override {}
  void AfterFreeConnection(IUnknown*, const TGUID&) override {}
  int32_t Get_ConnectionCount(const TGUID&) override { return int32_t(Connected.size()); }
  ComPtr<IUnknown> Get_Connections(const TGUID&, int32_t index) override {
    return ComPtr<IUnknown>(Connected.at(size_t(index)).first);
  }
  void NewConnection(IUnknown* connection, const TGUID& iid) override { Connected.push_back({connection, iid}); }
  void FreeConnection(IUnknown*, const TGUID&) override {}
  void FreeConnections() override {}

  std::vector<std::pair<IUnknown*, TGUID>> Connected;  // not counted
};

struct TSafeCallReport {
  QString exceptionClass, message, objectClass, managerClass, managerName;
  bool silent = false;
};

// The main window: answers each service's interface by asking its services.
class TBrowserFormDouble : public TImplements<TInterfacedObject, TBrowserFormDefaults> {
  OV_CLASS(TBrowserFormDouble, TInterfacedObject)
 public:
  explicit TBrowserFormDouble(IUnknown* services) : m_services(services) {}
  void HandleSafeCallException(const QString& exceptionClass, const QString& message, int32_t,
                               const QString& objectClass, bool silent, const QString& managerClass,
                               const QString& managerName) override {
    Reports.push_back({exceptionClass, message, objectClass, managerClass, managerName, silent});
  }
  ComPtr<IUnknown> Get_TestApp() override { return TestApp; }
  std::vector<TSafeCallReport> Reports;
  ComPtr<IUnknown> TestApp;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVContainerForm>()) {
      *obj = static_cast<IOVContainerForm*>(this);
      AddRef();
      return true;
    }
    if (TImplements::GetInterface(iid, obj)) return true;
    return m_services && m_services->QueryInterface(iid, obj) == S_OK;
  }

 private:
  ComPtr<IUnknown> m_services;
};

// A contained form as its container sees it: what it answers and what the
// container did to it. An aggregate like every form, with the connection
// point on which its container connects back.
class TContainedFormDouble : public TImplements<TOVFormInnerObject, TContainedFormDefaults> {
  OV_CLASS(TContainedFormDouble, TOVFormInnerObject)
 public:
  // The aggregate lives while its identity is held.
  static TContainedFormDouble* Make(ComPtr<IUnknown>& identity, const QString& name, int32_t formType,
                                    bool docked = true) {
    auto* controller = new TOVFormControler(nullptr);
    controller->ConnectionPoints()->FixConnectionPoints()->CreateConnectionPoint(uuidof<IOVContainerForm>(),
                                                                                 ckMulti, {});
    auto* form = new TContainedFormDouble(controller);
    identity = controller->GetUnknown();
    controller->ClearSelfReference();
    form->Name = name;
    form->FormType = formType;
    form->Docked = docked;
    return form;
  }

  IOVContainedForm* Intf() { return static_cast<IOVContainedForm*>(this); }

  QString Get_ClassName() override { return FormClassName; }
  HRESULT Get_FormType(int32_t& value) override { return value = FormType, S_OK; }
  HRESULT Get_Caption(QString& value) override { return value = Name, S_OK; }
  HRESULT Get_Docked(bool& value) override { return value = Docked, S_OK; }
  HRESULT Get_VerbGUID(QString& value) override { return value = VerbGUID, S_OK; }
  HRESULT SetParentWindow(int32_t value) override { return ParentWindow = value, S_OK; }
  HRESULT SetSize(int32_t height, int32_t width) override { return Size = {width, height}, S_OK; }
  HRESULT SetFocus() override { return ++Focused, FocusResult; }
  HRESULT Set_Docked(bool value) override { return Docked = value, S_OK; }
  HRESULT Close() override { return ++Closed, S_OK; }
  HRESULT UnDirtyAll() override { return ++UnDirtied, S_OK; }
  HRESULT KeyDown(uint16_t& key, int32_t shift) override {
    KeysSeen.push_back({key, shift});
    if (key == SwallowKey) key = 0;
    return S_OK;
  }
  HRESULT CloseQuery(bool& saveAll, bool willClose, bool& canClose) override {
    SaveAllSeen = saveAll;
    WillCloseSeen = willClose;
    saveAll = SaveAllAnswer;
    canClose = CanClose;
    return S_OK;
  }
  // Answers the find codes as a contained form does; a failure when told to.
  HRESULT NotificationFromContainer(const QString& id, OleVariant& params) override;

  IUnknown* Identity() const { return OuterObject()->GetUnknown(); }
  QString Name, VerbGUID, FormClassName = QStringLiteral("TContainedFormDouble");
  int32_t FormType = 0;
  bool Docked = true;
  int32_t ParentWindow = -1;
  QSize Size;
  int Focused = 0, Closed = 0, UnDirtied = 0;
  bool SaveAllSeen = false, WillCloseSeen = false, SaveAllAnswer = false, CanClose = true;
  HRESULT FailWith = S_OK;    // of NotificationFromContainer
  HRESULT FocusResult = S_OK;
  QStringList Heard;
  std::vector<std::pair<uint16_t, int32_t>> KeysSeen;
  uint16_t SwallowKey = 0;

 protected:
  using TImplements::TImplements;
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVContainerForm>()) {
      *obj = static_cast<IOVContainerForm*>(Intf());
      AddRef();
      return true;
    }
    return TImplements::GetInterface(iid, obj);
  }
};
