#pragma once
// Bodies for every slot of the form interfaces, so that a test double
// writes only the slots it plays: nothing happens, HRESULT methods succeed,
// values are empty.

#include "framework/OVFramework_TLB.h"
#include "foundation/OVTests_TLB.h"
#include "platform/com/ComTypes.h"
#include "platform/com/Exceptions.h"

template <class I>
struct TContainerFormDefaults : I {
  // The empty braces value-initialise the return type: 0 for a number, false for a flag, an empty
  // string, or a null ComPtr.
  int32_t Get_RefCount() override { return {}; }
  QString Get_ClassName() override { return {}; }
  void SelectContainedFormByCookie(int32_t) override {}
  int32_t Get_FormControler() override { return {}; }
  void NotificationFromContained(const QString&, OleVariant&) override {}
  bool IsContainerFor(IOVContainerForm*, IOVContainedForm*) override { return {}; }
  void NotifyContained(const QString&, OleVariant&) override {}
  // The null result needs a caller that checks it, unlike the finders of the browser double, which
  // throw.
  ComPtr<IOVContainedForm> FindContained(const QString&) override { return {}; }
  ComPtr<IOVBrowserForm> Get_BrowserForm() override { return {}; }
  ComPtr<IOVTestSubject> Get_TestSubject() override { return {}; }
  void ResizeAllContainedForms() override {}
  void RemoveFocus() override {}
  void RestoreFocus() override {}
  bool FindContainedAll(const QString&, OleVariant&) override { return {}; }
};

struct TBrowserFormDefaults : TContainerFormDefaults<IOVBrowserForm> {
  void DelayedClose(int32_t) override {}
  // Throws rather than returning null, so a test that opens a document without overriding this
  // slot ends with a message at the point of the call, not later on a null pointer.
  ComPtr<IOVDocumentForm> OpenDocument(const QString&, bool) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  void ReservedDocumentMethod1(const OleVariant&) override {}
  void ReservedDocumentMethod2(const OleVariant&, const OleVariant&) override {}
  void ReservedDocumentMethod3(const OleVariant&) override {}
  void CloseAllDocuments() override {}
  OleVariant ExecuteVerb(const QString&, IDispatch*) override { return {}; }
  OleVariant ExecuteVerbWithInfos(const QString&, IDispatch*, const OleVariant&) override { return {}; }
  OleVariant ExecutePlugInVerbIntoView(const QString&, IUnknown*, int32_t) override { return {}; }
  OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString&, IUnknown*, int32_t, const OleVariant&) override {
    return {};
  }
  bool IsVerbAvailable(const QString&, IUnknown*) override { return {}; }
  bool SetBrowserFocus(IUnknown*) override { return {}; }
  bool RemoveBrowserFocus(IUnknown*) override { return {}; }
  // Returns false and leaves the reference argument as the caller set it.
  bool CaptureProgressBar(int32_t&) override { return {}; }
  void SetProgress(int32_t, int32_t, const QString&) override {}
  bool ReleaseProgressBar(int32_t) override { return {}; }
  void SetProgressTotal(int32_t, int32_t) override {}
  void IncProgress(int32_t, int32_t, const QString&) override {}
  void SetNextSplitPercentage(int32_t) override {}
  ComPtr<IOVPlugIn> FindPlugInByGUID(const QString&) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  bool RegisterBusyForm(int32_t) override { return {}; }
  bool UnRegisterBusyForm(int32_t) override { return {}; }
  QString Get_BrowserCreationFlags() override { return {}; }
  void Set_BrowserCreationFlags(const QString&) override {}
  void KillApplication() override {}
  bool Get_ShowHint() override { return {}; }
  OleVariant ExecutePlugInVerbIntoDocument(const QString&, IUnknown*) override { return {}; }
  void DocumentReadOnlyChanged(IUnknown*, bool) override {}
  void RefreshDocumentTitle() override {}
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString&) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  // Both access rights come back as 0; a test whose code depends on rights has to override them.
  int32_t GetVerbAccessRight(const QString&, IUnknown*) override { return {}; }
  int32_t GetVerbGlobalAccessRight(const QString&) override { return {}; }
  // Zero fits Get_PlugIns, which throws: a loop from 0 up to this count asks for no element.
  int32_t Get_PlugInCount() override { return {}; }
  OleVariant Get_Documents() override { return {}; }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t) override { throw Exception(QStringLiteral("not played by this double")); }
  bool Get_MultipleDocuments() override { return {}; }
  ComPtr<IOVPlugIn> FindPreviousPlugInByVerbGUID(const QString&, IOVPlugIn*) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  ComPtr<IUnknown> Get_BrowserFocusForm() override { return {}; }
  bool Get_ExplorerBarVisible() override { return {}; }
  // The value is dropped: after Set_ExplorerBarVisible(true) the getter still answers false.
  void Set_ExplorerBarVisible(bool) override {}
  ComPtr<IOVCommonToolForm> Get_CommonTools(int32_t) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  // Zero keeps a counting loop away from Get_CommonTools, which throws whatever the index.
  int32_t Get_CommonToolCount() override { return {}; }
  ComPtr<IUnknown> Get_SelectedCommonTool() override { return {}; }
  void Set_SelectedCommonTool(IUnknown*) override {}
  ComPtr<IOVDocumentForm> ChooseDocument() override { throw Exception(QStringLiteral("not played by this double")); }
  ComPtr<IUnknown> Get_TestApp() override { return {}; }
  bool Get_StartupCompleted() override { return {}; }
  // Swallows the reported error, so a test that expects a report must override this slot to see
  // it.
  void HandleSafeCallException(
      const QString&, const QString&, int32_t, const QString&, bool, const QString&, const QString&) override {
    
  }
  void DetachFromAutomation() override {}
  int32_t GetClassID(const OleVariant&) override { return {}; }
  void BringToFront() override {}
  bool AcquireRegistryLock() override { return {}; }
  void ReleaseRegistryLock() override {}
  bool Get_IsClosing() override { return {}; }
};

// The parameter allows a double for an interface derived from IOVContainedForm, which then adds
// just its own slots. TContainedFormDefaults is the plain case.
template <class I = IOVContainedForm>
struct TContainedFormDefaultsOf : TContainerFormDefaults<I> {
  // S_OK here does not mean that a value was written: the out parameter keeps what the caller put
  // in. A caller passing an int32_t set to 0 reads 0 back.
  HRESULT Get_FormType(int32_t&) override { return S_OK; }
  HRESULT Get_Caption(QString&) override { return S_OK; }
  HRESULT Set_Caption(const QString&) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT SetFocus() override { return S_OK; }
  HRESULT SetSize(int32_t, int32_t) override { return S_OK; }
  HRESULT Get_Docked(bool&) override { return S_OK; }
  HRESULT Set_Docked(bool) override { return S_OK; }
  HRESULT Get_CanFloat(bool&) override { return S_OK; }
  HRESULT Get_ContainerForm(ComPtr<IOVContainerForm>&) override { return S_OK; }
  HRESULT SetParentWindow(int32_t) override { return S_OK; }
  HRESULT ResizeToParent() override { return S_OK; }
  HRESULT KeyDown(uint16_t&, int32_t) override { return S_OK; }
  HRESULT ReceiveBrowserFocus() override { return S_OK; }
  HRESULT LoseBrowserFocus() override { return S_OK; }
  HRESULT Get_Dirty(bool&) override { return S_OK; }
  HRESULT Set_Dirty(bool) override { return S_OK; }
  HRESULT NotificationFromContainer(const QString&, OleVariant&) override { return S_OK; }
  HRESULT Get_ContainedFormName(QString&) override { return S_OK; }
  HRESULT Set_ContainedFormName(const QString&) override { return S_OK; }
  HRESULT SaveContext(const QString&) override { return S_OK; }
  HRESULT LoadContext(const QString&) override { return S_OK; }
  HRESULT Get_InstanceGUID(QString&) override { return S_OK; }
  HRESULT Get_VerbGUID(QString&) override { return S_OK; }
  HRESULT DoRegisterWithContainer(IOVContainerForm*) override { return S_OK; }
  HRESULT DoUnregisterFromContainer(ComPtr<IOVContainerForm>&) override { return S_OK; }
  HRESULT SetPosition(int32_t, int32_t) override { return S_OK; }
  HRESULT Get_ParentWindow(int32_t&) override { return S_OK; }
  HRESULT Set_ParentWindow(int32_t) override { return S_OK; }
  // The reference flags stay untouched, so the answer is the caller's own initial value: a flag
  // passed as true is still true afterwards.
  HRESULT CloseQuery(bool&, bool, bool&) override { return S_OK; }
  HRESULT UnDirtyAll() override { return S_OK; }
  HRESULT Get_PlugIn(ComPtr<IOVPlugIn>&) override { return S_OK; }
  HRESULT Get_HistoryRegistryKey(QString&) override { return S_OK; }
  HRESULT Get_Busy(bool&) override { return S_OK; }
  HRESULT Get_WillClose(bool&) override { return S_OK; }
  HRESULT Get_PlugInVerbNumber(int32_t&) override { return S_OK; }
  HRESULT AddCreationFlag(const QString&) override { return S_OK; }
  HRESULT DeleteCreationFlag(const QString&) override { return S_OK; }
  HRESULT HasCreationFlag(const QString&, bool&) override { return S_OK; }
  HRESULT Get_FirstContainedFormName(QString&) override { return S_OK; }
  HRESULT GetSize(int32_t&, int32_t&) override { return S_OK; }
  HRESULT GetPosition(int32_t&, int32_t&) override { return S_OK; }
  // Start and end are not counted, so calling them does not change what Get_Busy reports.
  HRESULT StartBusy() override { return S_OK; }
  HRESULT EndBusy() override { return S_OK; }
};
using TContainedFormDefaults = TContainedFormDefaultsOf<>;
