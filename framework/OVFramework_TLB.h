/*
 * Declares the contracts through which forms, plug-ins and services reach each other. Control runs
 * down from the browser form to documents, views and applets, while notifications climb back
 * through the container methods that the form interfaces inherit. Two calling styles are mixed,
 * even within one object: some methods return their value directly, others answer an HRESULT and
 * fill out arguments. The order of the methods is part of the contract, since callers and
 * implementers meet through the vtable. Cookies and ids handed out by one call are the keys for
 * later ones, so they have to be kept by whoever asked for them.
 */
#pragma once
// The framework's form interfaces. Every form interface begins with the
// slots of IOVContainerForm; IOVBrowserForm is how every other part reaches
// the main window. Integers that stand for objects (cookies, the controller,
// an exception address) are ids of the handle table, never addresses.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// The type library of the form interfaces, version 1.0.
constexpr TGUID LIBID_OVFramework = TGUID::Literal("{17C6F6B0-419A-47BF-8C03-0C2A4DF3531C}");

// Declared ahead because the interfaces name each other in both directions: the container hands
// out a browser form, which itself derives from the container. An incomplete type is enough for a
// ComPtr in a method declaration.
struct IOVBrowserForm;
struct IOVCommonToolForm;
struct IOVContainedForm;
struct IOVDocumentForm;
struct IOVMasterData;
struct IOVPlugIn;
struct IOVPlugInVerb;
struct IOVService;
struct IOVTestSubject;
struct IOVViewForm;

// What a form does as the holder of other forms. IOVContainedForm derives from it, so a held form
// can hold forms in turn and nests can go several levels deep. The methods return values directly,
// which leaves no status code to test.
struct IOVContainerForm : IDispatch {
  // COM callers ask for an interface by its id and then call by slot position. Adding, removing or
  // moving a method here shifts the slots of every interface derived from this one, so
  // implementers and callers must be rebuilt together.
  OV_INTERFACE_ID("{23702BD8-938E-11D2-9BD8-00805F4955AC}")
  virtual int32_t Get_RefCount() = 0;
  // Empty when the form is gone.
  virtual QString Get_ClassName() = 0;
  virtual void SelectContainedFormByCookie(int32_t cookie) = 0;
  // An id, because an int32_t cannot hold a pointer on a 64-bit platform. It has to be resolved
  // through the handle table before use.
  virtual int32_t Get_FormControler() = 0;
  // data goes by non-const reference, so whoever handles the notification can write an answer into
  // it. A caller that needs the original value afterwards must keep a copy.
  virtual void NotificationFromContained(const QString& code, OleVariant& data) = 0;
  virtual bool IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained) = 0;
  virtual void NotifyContained(const QString& code, OleVariant& data) = 0;
  // Answers one form at most, while FindContainedAll fills a variant and so can deliver several
  // forms of the same name.
  virtual ComPtr<IOVContainedForm> FindContained(const QString& name) = 0;
  // Sits on the base interface so that code holding no more than a container or a contained form
  // can still get to the main window.
  virtual ComPtr<IOVBrowserForm> Get_BrowserForm() = 0;
  virtual ComPtr<IOVTestSubject> Get_TestSubject() = 0;
  virtual void ResizeAllContainedForms() = 0;
  virtual void RemoveFocus() = 0;
  virtual void RestoreFocus() = 0;
  virtual bool FindContainedAll(const QString& name, OleVariant& forms) = 0;

 protected:
  // Protected and not virtual: deleting through an interface pointer does not compile, so lifetime
  // stays with the reference count, and the destructor takes no slot in the vtable. The other
  // interfaces repeat the pattern for the same reason.
  ~IOVContainerForm() = default;
};

// Its slots follow the container's, so a browser form can be passed wherever a container is
// expected, for example to DoRegisterWithContainer.
struct IOVBrowserForm : IOVContainerForm {
  OV_INTERFACE_ID("{DAD9BEFD-945F-11D2-9BD8-00805F4955AC}")
  virtual void DelayedClose(int32_t seconds) = 0;
  virtual ComPtr<IOVDocumentForm> OpenDocument(const QString& name, bool readOnly) = 0;
  virtual void ReservedDocumentMethod1(const OleVariant& argument) = 0;
  virtual void ReservedDocumentMethod2(const OleVariant& argument1, const OleVariant& argument2) = 0;
  virtual void ReservedDocumentMethod3(const OleVariant& argument) = 0;
  virtual void CloseAllDocuments() = 0;
  // The result is a variant because verbs differ in kind: one may be a service, another an applet
  // or a modal form (see IOVPlugInVerb). The WithInfos version takes the same arguments plus one
  // more variant.
  virtual OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) = 0;
  virtual OleVariant ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container, const OleVariant& infos) = 0;
  // caller arrives as a plain IUnknown, so the implementation has to query it for the form
  // interface it needs.
  virtual OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller, int32_t position) = 0;
  virtual OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString& verbGUID, IUnknown* caller, int32_t position,
                                                        const OleVariant& infos) = 0;
  virtual bool IsVerbAvailable(const QString& verbGUID, IUnknown* document) = 0;
  virtual bool SetBrowserFocus(IUnknown* form) = 0;
  virtual bool RemoveBrowserFocus(IUnknown* form) = 0;
  // False, cookie unchanged, while another caller holds the progress bar.
  virtual bool CaptureProgressBar(int32_t& cookie) = 0;
  // cookie is the one CaptureProgressBar filled in when it answered true. After false the variable
  // still holds its old value, so a caller that skips the test would pass a cookie that was not
  // given to it.
  virtual void SetProgress(int32_t cookie, int32_t percent, const QString& message) = 0;
  virtual bool ReleaseProgressBar(int32_t cookie) = 0;
  // The total and the parts of IncProgress are in the caller's own units, whereas SetProgress
  // takes a percentage. Set the total before counting parts against it.
  virtual void SetProgressTotal(int32_t cookie, int32_t total) = 0;
  virtual void IncProgress(int32_t cookie, int32_t parts, const QString& message) = 0;
  virtual void SetNextSplitPercentage(int32_t percentage) = 0;
  virtual ComPtr<IOVPlugIn> FindPlugInByGUID(const QString& plugInGUID) = 0;
  // A busy form is known by its integer key alone, so the same key has to be given to
  // UnRegisterBusyForm.
  virtual bool RegisterBusyForm(int32_t key) = 0;
  virtual bool UnRegisterBusyForm(int32_t key) = 0;
  // Gives the flags and resets them to the default creation flag.
  virtual QString Get_BrowserCreationFlags() = 0;
  // Since reading resets the flags, a value set here lasts until the next read. Code that merely
  // wants to look at the flags has to write them back.
  virtual void Set_BrowserCreationFlags(const QString& value) = 0;
  virtual void KillApplication() = 0;
  virtual bool Get_ShowHint() = 0;
  virtual OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) = 0;
  virtual void DocumentReadOnlyChanged(IUnknown* document, bool readOnly) = 0;
  virtual void RefreshDocumentTitle() = 0;
  virtual ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) = 0;
  // Takes the document too, so the answer can differ between documents. GetVerbGlobalAccessRight
  // asks the question without one.
  virtual int32_t GetVerbAccessRight(const QString& verbGUID, IUnknown* document) = 0;
  virtual int32_t GetVerbGlobalAccessRight(const QString& verbGUID) = 0;
  virtual int32_t Get_PlugInCount() = 0;
  // Empty without documents, else an array from 0 of IOVDocumentForm.
  virtual OleVariant Get_Documents() = 0;
  virtual ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) = 0;
  virtual bool Get_MultipleDocuments() = 0;
  // Takes a plug-in besides the GUID, so a verb GUID can be looked up relative to that plug-in,
  // which FindPlugInByVerbGUID cannot express.
  virtual ComPtr<IOVPlugIn> FindPreviousPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* plugIn) = 0;
  virtual ComPtr<IUnknown> Get_BrowserFocusForm() = 0;
  virtual bool Get_ExplorerBarVisible() = 0;
  virtual void Set_ExplorerBarVisible(bool value) = 0;
  virtual ComPtr<IOVCommonToolForm> Get_CommonTools(int32_t index) = 0;
  virtual int32_t Get_CommonToolCount() = 0;
  virtual ComPtr<IUnknown> Get_SelectedCommonTool() = 0;
  virtual void Set_SelectedCommonTool(IUnknown* value) = 0;
  virtual ComPtr<IOVDocumentForm> ChooseDocument() = 0;
  // The main window's test application (IOVTestApp).
  virtual ComPtr<IUnknown> Get_TestApp() = 0;
  virtual bool Get_StartupCompleted() = 0;
  // The exception is described by texts and an id, and the exception object itself does not cross
  // the interface. exceptAddr has to be looked up in the handle table, as its number says nothing
  // about a code location.
  virtual void HandleSafeCallException(const QString& exceptionClass, const QString& message, int32_t exceptAddr,
                                       const QString& objectClass, bool silent, const QString& managerClass,
                                       const QString& managerName) = 0;
  virtual void DetachFromAutomation() = 0;
  virtual int32_t GetClassID(const OleVariant& objectClass) = 0;
  virtual void BringToFront() = 0;
  // Test the result before going on: a caller that got false has no lock to give back with
  // ReleaseRegistryLock.
  virtual bool AcquireRegistryLock() = 0;
  virtual void ReleaseRegistryLock() = 0;
  virtual bool Get_IsClosing() = 0;

 protected:
  ~IOVBrowserForm() = default;
};

// A form that a container holds. Every method answers an HRESULT (a failure
// inside comes back as one); results arrive in the last out argument.
// Parent windows travel as window ids of the handle table.
struct IOVContainedForm : IOVContainerForm {
  // The HRESULT rule covers the methods added here, not the inherited ones. On the same pointer
  // FindContained returns its result directly, while Get_Caption needs its HRESULT checked before
  // value is read.
  OV_INTERFACE_ID("{DAD9BEF1-945F-11D2-9BD8-00805F4955AC}")
  virtual HRESULT Get_FormType(int32_t& value) = 0;
  virtual HRESULT Get_Caption(QString& value) = 0;
  virtual HRESULT Set_Caption(const QString& value) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT SetFocus() = 0;
  // Height comes before width, the reverse of Qt's resize: a form 426 wide and 340 high takes
  // SetSize(340, 426). Both are int32_t, so a swap still compiles. GetSize uses the same order.
  virtual HRESULT SetSize(int32_t height, int32_t width) = 0;
  virtual HRESULT Get_Docked(bool& value) = 0;
  virtual HRESULT Set_Docked(bool value) = 0;
  virtual HRESULT Get_CanFloat(bool& value) = 0;
  virtual HRESULT Get_ContainerForm(ComPtr<IOVContainerForm>& value) = 0;
  // A different slot from Set_ParentWindow, though the argument is alike. An implementer has to
  // provide both.
  virtual HRESULT SetParentWindow(int32_t value) = 0;
  virtual HRESULT ResizeToParent() = 0;
  // key is passed by reference, so the form can change what the caller sees after the call; shift
  // is input only.
  virtual HRESULT KeyDown(uint16_t& key, int32_t shift) = 0;
  virtual HRESULT ReceiveBrowserFocus() = 0;
  virtual HRESULT LoseBrowserFocus() = 0;
  virtual HRESULT Get_Dirty(bool& value) = 0;
  virtual HRESULT Set_Dirty(bool value) = 0;
  virtual HRESULT NotificationFromContainer(const QString& id, OleVariant& params) = 0;
  virtual HRESULT Get_ContainedFormName(QString& value) = 0;
  virtual HRESULT Set_ContainedFormName(const QString& value) = 0;
  virtual HRESULT SaveContext(const QString& key) = 0;
  virtual HRESULT LoadContext(const QString& key) = 0;
  virtual HRESULT Get_InstanceGUID(QString& value) = 0;
  virtual HRESULT Get_VerbGUID(QString& value) = 0;
  // The container comes in as a raw pointer, while DoUnregisterFromContainer hands one back
  // through a ComPtr, which holds a reference of its own until the caller lets go of it.
  virtual HRESULT DoRegisterWithContainer(IOVContainerForm* container) = 0;
  virtual HRESULT DoUnregisterFromContainer(ComPtr<IOVContainerForm>& container) = 0;
  virtual HRESULT SetPosition(int32_t left, int32_t top) = 0;
  virtual HRESULT Get_ParentWindow(int32_t& value) = 0;
  virtual HRESULT Set_ParentWindow(int32_t value) = 0;
  // saveAll is read as well as written, so it must be initialised before the call, and one
  // variable can carry the answer from one form to the next. canClose holds the verdict; a
  // successful HRESULT says no more than that the query ran.
  virtual HRESULT CloseQuery(bool& saveAll, bool willClose, bool& canClose) = 0;
  virtual HRESULT UnDirtyAll() = 0;
  virtual HRESULT Get_PlugIn(ComPtr<IOVPlugIn>& value) = 0;
  virtual HRESULT Get_HistoryRegistryKey(QString& value) = 0;
  virtual HRESULT Get_Busy(bool& value) = 0;
  virtual HRESULT Get_WillClose(bool& value) = 0;
  virtual HRESULT Get_PlugInVerbNumber(int32_t& value) = 0;
  virtual HRESULT AddCreationFlag(const QString& flag) = 0;
  virtual HRESULT DeleteCreationFlag(const QString& flag) = 0;
  virtual HRESULT HasCreationFlag(const QString& flag, bool& value) = 0;
  virtual HRESULT Get_FirstContainedFormName(QString& value) = 0;
  virtual HRESULT GetSize(int32_t& height, int32_t& width) = 0;
  virtual HRESULT GetPosition(int32_t& left, int32_t& top) = 0;
  // Pair it with EndBusy on failure paths too, or the form may go on counting as busy.
  virtual HRESULT StartBusy() = 0;
  virtual HRESULT EndBusy() = 0;

 protected:
  ~IOVContainedForm() = default;
};

// A contained form that may sit inside other compound forms; the top-most
// of a nest speaks for it (busy state).
struct IOVCompoundForm : IOVContainedForm {
  // The method added here returns its result directly, unlike the HRESULT methods inherited from
  // IOVContainedForm.
  OV_INTERFACE_ID("{DAD9BEF8-945F-11D2-9BD8-00805F4955AC}")
  // nil when the form is gone.
  virtual ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() = 0;

 protected:
  ~IOVCompoundForm() = default;
};

// An explorer-bar tool: the slots of IOVContainedForm, nothing more; the
// shell asks for it to tell a tool from other contained forms.
struct IOVCommonToolForm : IOVContainedForm {
  OV_INTERFACE_ID("{DAD9BF1D-945F-11D2-9BD8-00805F4955AC}")

 protected:
  ~IOVCommonToolForm() = default;
};

// An applet: a compound form inside a view.
struct IOVAppletForm : IOVCompoundForm {
  // Here too the added methods return plain values, so one applet pointer serves both calling
  // styles: Get_Isolated gives a bool, Get_Dirty an HRESULT with the bool as out argument.
  OV_INTERFACE_ID("{DAD9BF06-945F-11D2-9BD8-00805F4955AC}")
  virtual void ToolbarButtonClick(int32_t cookie, bool down) = 0;
  virtual void ActivateApplet() = 0;
  virtual bool Get_LockChannelCaller() = 0;
  virtual void Set_LockChannelCaller(bool value) = 0;
  virtual bool Get_Isolated() = 0;
  virtual void Set_Isolated(bool value) = 0;
  virtual bool Get_IsolationToggleEnabled() = 0;
  virtual void Set_IsolationToggleEnabled(bool value) = 0;
  virtual bool Get_Constructed() = 0;
  virtual void Set_Constructed(bool value) = 0;
  virtual void SimulateUserPreferencesChange() = 0;
  virtual bool AutoTest(int32_t x) = 0;
  virtual bool Get_NeedsRefreshing() = 0;
  virtual void Set_NeedsRefreshing(bool value) = 0;
  virtual bool Get_CanAddToCaption() = 0;
  virtual void Set_CanAddToCaption(bool value) = 0;

 protected:
  ~IOVAppletForm() = default;
};

// An applet that links as master and detail. Every method answers an
// HRESULT; results arrive in the last out argument.
struct IOVMasterDetailAppletForm : IOVAppletForm {
  // The longest chain in these interfaces: container, contained, compound, applet, then this one.
  // The calling style changes along it, so look up the declaring interface before deciding whether
  // a call has an HRESULT to test.
  OV_INTERFACE_ID("{DAD9BF0B-945F-11D2-9BD8-00805F4955AC}")
  virtual HRESULT Get_ReadOnlyApplet(bool& value) = 0;
  virtual HRESULT Set_ReadOnlyApplet(bool value) = 0;
  virtual HRESULT Get_SharedTransactionApplet(bool& value) = 0;
  virtual HRESULT Set_SharedTransactionApplet(bool value) = 0;
  virtual HRESULT ResyncContext(IOVMasterData* master, const QString& context) = 0;
  virtual HRESULT GetBookmarkState(QString& value) = 0;
  virtual HRESULT Get_AutoNavName(QString& value) = 0;
  virtual HRESULT Set_AutoNavName(const QString& value) = 0;
  // detail is an out argument, to be read after the HRESULT has reported success.
  virtual HRESULT DoAutoNav(const QString& verbGUID, int32_t classType, const QString& classIndexName, bool addToMRU,
                            ComPtr<IOVMasterDetailAppletForm>& detail) = 0;
  virtual HRESULT Get_DeferAutoNavTo(QString& value) = 0;
  virtual HRESULT Set_DeferAutoNavTo(const QString& value) = 0;

 protected:
  ~IOVMasterDetailAppletForm() = default;
};

// A master's published context and its details' notification. Every method
// answers an HRESULT; results arrive in the last out argument.
struct IOVMasterData : IDispatch {
  // An entry is a key, an operator and a value, put in with Add. Entries can be read by overall
  // index, or by key together with an index among the entries of that key.
  OV_INTERFACE_ID("{DAD9BF11-945F-11D2-9BD8-00805F4955AC}")
  virtual HRESULT Get_Key(int32_t index, QString& value) = 0;
  virtual HRESULT Get_Operator(int32_t index, int32_t& value) = 0;
  virtual HRESULT Get_Value(int32_t index, OleVariant& value) = 0;
  virtual HRESULT Get_ValueForKey(const QString& key, int32_t index, OleVariant& value) = 0;
  // Goes with Get_KeyCountIncludingNull, as Get_ValueForKey goes with Get_KeyCount. Looping with
  // the count of the other pair could miss entries or ask for ones that are not there.
  virtual HRESULT Get_ValueForKeyIncludingNull(const QString& key, int32_t index, OleVariant& value) = 0;
  virtual HRESULT Get_OperatorForKey(const QString& key, int32_t index, int32_t& value) = 0;
  virtual HRESULT Get_Count(int32_t& value) = 0;
  virtual HRESULT Get_KeyCount(const QString& key, int32_t& value) = 0;
  virtual HRESULT Get_KeyCountIncludingNull(const QString& key, int32_t& value) = 0;
  virtual HRESULT Add(const QString& key, int32_t op, const OleVariant& value) = 0;
  virtual HRESULT Clear() = 0;
  // A call of its own, so a master can Clear, Add several entries and then tell its details once,
  // when the context is whole.
  virtual HRESULT NotifyDetails() = 0;
  // A handle-table id of the connections list (HandleKindConnections).
  virtual HRESULT Get_Connections(int32_t& value) = 0;

 protected:
  ~IOVMasterData() = default;
};

// A detail's side of the master/detail link.
struct IOVDetailData : IDispatch {
  OV_INTERFACE_ID("{DAD9BF14-945F-11D2-9BD8-00805F4955AC}")
  virtual HRESULT NotifyContext(IOVMasterData* master) = 0;
  virtual HRESULT SetDrillDownContext(IOVMasterData* master, int32_t classType, const QString& classIndexName) = 0;
  // master is a variant here but a typed pointer in NotifyContext, so the implementation first has
  // to get the interface out of it. notify is a separate choice, which lets a caller link the two
  // without notifying.
  virtual HRESULT SetMaster(const OleVariant& master, bool notify) = 0;
  virtual HRESULT UnsetMaster(const OleVariant& master) = 0;
  virtual HRESULT HasMaster(bool& value) = 0;

 protected:
  ~IOVDetailData() = default;
};

// A view as its applets reach it: sections, toolbar buttons (by cookie),
// caption bar and progress. Applet is the calling applet's top-most applet.
struct IOVViewForm : IOVContainedForm {
  // A view can hold several applets, so the calls about a toolbar, caption or progress bar name
  // the applet they are meant for.
  OV_INTERFACE_ID("{DAD9BF03-945F-11D2-9BD8-00805F4955AC}")
  virtual void SplitViewSection(int32_t cookie, int32_t direction) = 0;
  virtual void AppletReceivedFocus(IOVContainedForm* applet) = 0;
  virtual void AppletLostFocus(IOVContainedForm* applet) = 0;
  // Returns the button's cookie, which AddButtonMenu and the SetButton and GetButton calls need to
  // find the button again. bitmap is a variant here, while SetButtonBitmap takes a name.
  virtual int32_t AddButton(const OleVariant& bitmap, const QString& hint, int32_t position, IOVContainedForm* applet,
                            IOVAppletForm* owner) = 0;
  virtual int32_t AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption,
                                const QString& hint, const QString& bitmapName, bool isDefault) = 0;
  virtual void StartButtonGroup(bool allowAllUp, IOVContainedForm* applet) = 0;
  virtual void EndButtonGroup(IOVContainedForm* applet) = 0;
  // Sets three states in one call. The bools compile in whatever order they are given, so keep to
  // visible, enabled, down. The calls that follow change a single state, for a caller that does
  // not know the other two.
  virtual void SetButton(IOVContainedForm* applet, int32_t cookie, bool visible, bool enabled, bool down) = 0;
  virtual void SetButtonVisibleState(IOVContainedForm* applet, int32_t cookie, bool visible) = 0;
  virtual void SetButtonEnabledState(IOVContainedForm* applet, int32_t cookie, bool enabled) = 0;
  virtual void SetButtonDownState(IOVContainedForm* applet, int32_t cookie, bool down) = 0;
  virtual void SetButtonHint(IOVContainedForm* applet, int32_t cookie, const QString& hint) = 0;
  virtual void SetButtonCaption(IOVContainedForm* applet, int32_t cookie, const QString& caption) = 0;
  virtual bool GetButtonVisibleState(IOVContainedForm* applet, int32_t cookie) = 0;
  virtual bool GetButtonEnabledState(IOVContainedForm* applet, int32_t cookie) = 0;
  virtual bool GetButtonDownState(IOVContainedForm* applet, int32_t cookie) = 0;
  virtual QString GetButtonHint(IOVContainedForm* applet, int32_t cookie) = 0;
  virtual QString GetButtonCaption(IOVContainedForm* applet, int32_t cookie) = 0;
  virtual void SetButtonBitmap(IOVContainedForm* applet, int32_t cookie, const QString& bitmapName) = 0;
  // Selects buttons by the GUID of their owner, where SetButtonVisibleState needs the cookie of
  // one button.
  virtual void ShowOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) = 0;
  virtual void HideOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) = 0;
  virtual void DeleteOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) = 0;
  virtual void SetCompoundAppletCaption(IOVContainedForm* applet, const QString& caption) = 0;
  // Menu: the handle-table id of a popup menu.
  virtual void SetAppletActionsMenu(IOVContainedForm* applet, int32_t menu) = 0;
  virtual void SplitViewSectionPercentage(int32_t percentage) = 0;
  virtual void SetToolbarState(bool enabled, IOVContainedForm* applet) = 0;
  virtual void SetCaptionBarState(bool enabled, IOVContainedForm* applet) = 0;
  virtual bool Get_AppletIsolated(IOVContainedForm* applet) = 0;
  virtual void Set_AppletIsolated(IOVContainedForm* applet, bool value) = 0;
  virtual bool Get_AppletIsolationToggleEnabled(IOVContainedForm* applet) = 0;
  virtual void Set_AppletIsolationToggleEnabled(IOVContainedForm* applet, bool value) = 0;
  virtual int32_t GetToolbarHandle(IOVContainedForm* applet) = 0;
  virtual void SetToolbarBusy(bool busy, IOVContainedForm* applet) = 0;
  // Close to the browser form's progress calls, but tied to an applet. SetProgress and IncProgress
  // answer a bool here and nothing there, so code moved from one to the other has a result to
  // consider.
  virtual bool CaptureProgressBar(int32_t& cookie, IOVContainedForm* applet, bool canCancel) = 0;
  virtual bool SetProgress(int32_t cookie, int32_t percent, const QString& message, IOVContainedForm* applet) = 0;
  virtual void SetProgressTotal(int32_t cookie, int32_t total, IOVContainedForm* applet) = 0;
  virtual bool IncProgress(int32_t cookie, int32_t parts, const QString& message, IOVContainedForm* applet) = 0;
  virtual bool ReleaseProgressBar(int32_t cookie, IOVContainedForm* applet) = 0;
  virtual void CancelProgress(int32_t cookie, IOVContainedForm* applet) = 0;
  virtual void SetMasterOptionsSynchronization(IOVContainedForm* applet, bool synchronized) = 0;
  virtual void AppletHasBeenShown(IOVContainedForm* applet) = 0;

 protected:
  ~IOVViewForm() = default;
};

// A document window: its views, read-only state and virtual masters.
struct IOVDocumentForm : IOVContainedForm {
  OV_INTERFACE_ID("{DAD9BF00-945F-11D2-9BD8-00805F4955AC}")
  virtual ComPtr<IOVViewForm> NewView(const QString& name) = 0;
  virtual void UndockedViewsToTop() = 0;
  virtual void SelectView(IUnknown* view) = 0;
  virtual void RenameView(IOVContainedForm* view, const QString& name) = 0;
  virtual QString Get_DocumentChannel() = 0;
  virtual bool EnterReadOnlyMode() = 0;
  virtual bool LeaveReadOnlyMode() = 0;
  virtual bool Get_ReadOnly() = 0;
  virtual ComPtr<IOVViewForm> GetEmptyView() = 0;
  virtual void RefreshTitle() = 0;
  virtual bool Get_ReadOnlyToggleEnabled() = 0;
  virtual void Refresh() = 0;
  virtual QString Get_DocumentTitle() = 0;
  virtual QString Get_DocumentInfo() = 0;
  virtual void DeleteVirtualMaster(const QString& masterGUID) = 0;
  virtual void DeleteAllVirtualMasters() = 0;
  // The returned GUID is the key for the other virtual master calls: create, fill with
  // AddToVirtualMaster, then open details. It is a text and not a reference, so dropping it frees
  // nothing; the master has to be deleted by name.
  virtual QString CreateVirtualMaster() = 0;
  virtual void AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op,
                                  const OleVariant& value) = 0;
  virtual ComPtr<IUnknown> OpenVirtualMasterDetail(const QString& masterGUID, const QString& detail) = 0;
  virtual ComPtr<IOVViewForm> Get_CurrentView() = 0;
  virtual void DeleteCurrentView() = 0;
  virtual void UnDockCurrentView() = 0;
  virtual void DockAllViews() = 0;
  virtual void RenameCurrentView() = 0;
  virtual bool VirtualMasterExists(const QString& masterGUID) = 0;
  virtual void DeleteVirtualMasterLater(const QString& masterGUID) = 0;
  virtual ComPtr<IOVMasterData> GetVirtualMaster(const QString& masterGUID) = 0;
  virtual QString GetClassName(int32_t classID) = 0;

 protected:
  ~IOVDocumentForm() = default;
};

// A plug-in: its verbs (numbered from 1) and resources. Bitmaps and modules
// are ids of the handle table.
struct IOVPlugIn : IDispatch {
  OV_INTERFACE_ID("{DAD9BF1F-945F-11D2-9BD8-00805F4955AC}")
  virtual void PlugInInit(const OleVariant& browserInfos) = 0;
  virtual ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) = 0;
  virtual int32_t Get_VerbCount() = 0;
  // Indexes run from 1 to Get_VerbCount: with 3 verbs they are 1, 2 and 3, and a loop from 0 would
  // be off by one.
  virtual ComPtr<IOVPlugInVerb> Get_Verbs(int32_t index) = 0;
  virtual QString Get_Name() = 0;
  virtual QString Get_Hint() = 0;
  virtual int32_t Get_Image() = 0;
  virtual QString Get_GUID() = 0;
  virtual QString Get_Version() = 0;
  virtual bool Get_IsApplicationPlugIn() = 0;
  virtual int32_t LoadBitmap(const QString& name) = 0;
  virtual bool Get_Visible() = 0;
  virtual int32_t Get_ResourceModule() = 0;

 protected:
  ~IOVPlugIn() = default;
};

// One command of a plug-in. Verb types: 0 service, 1 applet, 2 common tool,
// 3 modal form, 4 alias. Get_FormClass is an id of the contained-form class
// registry.
struct IOVPlugInVerb : IDispatch {
  OV_INTERFACE_ID("{C0EE44C3-3462-11D3-8FF5-0008C70A56B5}")
  virtual QString Get_Name() = 0;
  virtual QString Get_Hint() = 0;
  virtual int32_t Get_VerbType() = 0;
  virtual QString Get_GUID() = 0;
  virtual int32_t Get_DefaultAccessRights() = 0;
  virtual QString Get_Caption() = 0;
  virtual int32_t Get_FormClass() = 0;
  virtual int32_t Get_Image() = 0;
  virtual QString Get_Menu() = 0;
  // container travels as a variant, so the implementation has to extract the interface before it
  // can use the form.
  virtual OleVariant Execute(const OleVariant& container) = 0;
  virtual OleVariant ExecuteWithInfos(const OleVariant& container, const OleVariant& infos) = 0;
  virtual void UpdateInfo(const OleVariant& name, const OleVariant& hint, const OleVariant& caption) = 0;
  virtual ComPtr<IOVPlugIn> Get_PlugIn() = 0;
  virtual bool Get_IsAlias() = 0;
  virtual ComPtr<IOVPlugInVerb> Get_OverriddenVerb() = 0;
  virtual bool Get_Visible() = 0;
  virtual bool Get_AutoExecute() = 0;
  virtual bool Get_PrecededBySeparator() = 0;
  virtual QString Get_InvokeName() = 0;
  virtual bool Get_IsSingleInstance() = 0;
  virtual bool Get_IsFormClassModal() = 0;
  virtual bool Get_IsSystemVerb() = 0;

 protected:
  ~IOVPlugInVerb() = default;
};

// Needed ahead of IOVService, whose ServiceInit takes the manager, while the manager in turn takes
// and returns services.
struct IOVServiceManager;

// A service, driven by the service manager: initialised, told that all
// services exist and of preference changes, cleaned up at shut-down.
struct IOVService : IDispatch {
  // During ServiceInit, services registered later may not exist yet. One that depends on another
  // should wait for AllServiceLoaded before asking for it.
  OV_INTERFACE_ID("{DAD9BF23-945F-11D2-9BD8-00805F4955AC}")
  virtual bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) = 0;
  virtual void UserPreferencesChange() = 0;
  virtual void CleanUp() = 0;
  virtual void AllServiceLoaded() = 0;
  virtual QString Get_ClassName() = 0;

 protected:
  ~IOVService() = default;
};

// The services of the main window, in registration order (from 0).
struct IOVServiceManager : IDispatch {
  OV_INTERFACE_ID("{C4684BA0-3EA4-11D3-8FF7-0008C70A56B5}")
  virtual void RegisterService(IOVService* service) = 0;
  virtual void UserPreferencesChange() = 0;
  virtual void AllServiceLoaded() = 0;
  virtual int32_t Get_ServiceCount() = 0;
  // With 3 services the indexes are 0, 1 and 2, unlike a plug-in's verbs, which start at 1.
  virtual ComPtr<IOVService> Get_Services(int32_t index) = 0;

 protected:
  ~IOVServiceManager() = default;
};

// What the shell's automation object asks of the automation servers it
// loads: PlugInInit receives the main window (an IDispatch variant), CleanUp
// comes before the server is released.
struct IOVAutomationPlugIn : IDispatch {
  OV_INTERFACE_ID("{382184D9-B784-11D2-9BDF-00805F4955AC}")
  virtual void PlugInInit(const OleVariant& info) = 0;
  // The place to let go of the main window received in PlugInInit, while the server's own code is
  // still loaded.
  virtual void CleanUp() = 0;

 protected:
  ~IOVAutomationPlugIn() = default;
};
