#pragma once
// A document: a named window of views, each view a tab of its page control,
// docked as a page of the main window or floating. It keeps the read-only
// state with its own broadcast channel, and its layout (views, tab order,
// selected tab, placement) under the user's "Documents" key: written when
// it closes, read back when it is first shown. Its COM face is
// TOVDocumentFormInnerObject (IOVDocumentForm).

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

#include "framework/OVContainedForm_FRM.h"
#include "ovshell_export.h"

class TPageControl;
class TRzPanel;
class TSpeedButton;
class TTimer;
class TOVViewForm;
class TOVFormControler;

// A master without a window: a form controller that aggregates a data inner
// object. While the entry exists, Master holds one reference to it.
struct TOVVirtualMasterInfos {
  ComPtr<IUnknown> Master;
  TOVFormControler* Controller = nullptr;
  QString MasterGUID;
};

// Deleting a virtual master that someone still references.
OV_DECLARE_EXCEPTION(OVSHELL_EXPORT, EOVVirtualMasterException, Exception)

// What the document class's constructor takes; a scenario document reads
// ScenarioName, the base ignores it.
struct TOVDocumentFormArgs {
  QString Name;
  bool ReadOnly = false;
  ComPtr<IOVContainerForm> Container;
  QString ScenarioName;
};

class TOVDocumentForm;
// The document class the main window opens documents of.
using TOVDocumentFormClass = TOVDocumentForm* (*)(const TOVDocumentFormArgs& args);
template <class T>
TOVDocumentForm* CreateDocumentForm(const TOVDocumentFormArgs& args) {
  return TOVForm::Create<T>(args);
}

// The key a document's layout lies in: "Documents\" and the name under the
// client key. "%", "\" and a name of dots are percent-escaped, so that no
// name reaches another key; empty for an empty name.
OVSHELL_EXPORT QString DocumentRegistryKey(const QString& name);

class OVSHELL_EXPORT TOVDocumentForm : public TOVContainedForm {
  Q_OBJECT
  OV_CLASS(TOVDocumentForm, TOVContainedForm)
 public:
  explicit TOVDocumentForm(const TOVDocumentFormArgs& args);

  virtual QString GetDocumentRegistryKey();
  virtual QString GetDocumentTitle();
  virtual QString GetDocumentInfo();
  // The number as text; empty for -1.
  virtual QString GetClassNameForID(int32_t classID);

  void CreateInnerObjects() override;
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;
  void AfterFormIsVisible() override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void Refresh() override;
  void WndProc(TMessage& message) override;
  // Freed without closing: leaves the main window first, so that neither its
  // registration, its menu items nor its channel stay behind.
  void BeforeDestruction() override;

  // What the interface object works on.
  ComPtr<IOVViewForm> NewView(const QString& name);
  // nil without views.
  ComPtr<IOVViewForm> CurrentView();
  ComPtr<IOVViewForm> GetEmptyView();
  void RenameView(IOVContainedForm* view, const QString& name);
  // Asks for the current view's name; 11063 without a view.
  void RenameCurrentView();
  void UndockedViewsToTop();
  void DeleteCurrentView();
  void UnDockCurrentView();
  bool EnterReadOnlyMode();
  bool LeaveReadOnlyMode();
  void RefreshTitle();
  // Writes the layout afresh; a failure is shown, never raised.
  void SaveLayout();

  // Virtual masters, named by GUID strings compared exactly; a GUID that
  // names none raises 11052 (OVVirtualMasters.cpp).
  QString CreateVirtualMaster();
  bool VirtualMasterExists(const QString& masterGUID);
  void AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op, const OleVariant& value);
  ComPtr<IOVMasterData> GetVirtualMaster(const QString& masterGUID);
  // The detail applet: the document's open applet that answers to detail
  // (its instance or verb GUID), else a new applet of that verb, made to
  // follow the master (11053 for neither).
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString& masterGUID, const QString& detail);
  // EOVVirtualMasterException (11051) while someone else references it.
  void DeleteVirtualMaster(const QString& masterGUID);
  // Queues the GUID (once, in any case); each tick of the timer retries the queue.
  void DeleteVirtualMasterLater(const QString& masterGUID);
  // Stops at the first master that cannot go.
  void DeleteAllVirtualMasters();

  // Controls and their events.
  void ViewsPageControlDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void ViewsTabDoubleClick(int index);
  void DragInNewViewPanelDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void DragInNewViewPanelDragDrop(TObject* sender, TObject* source, int x, int y);

  TPageControl* ViewsPageControl = nullptr;
  TRzPanel* ViewManagementPanel = nullptr;
  TSpeedButton* NewViewSpeedButton = nullptr;
  TSpeedButton* DeleteViewSpeedButton = nullptr;
  TSpeedButton* UnDockSpeedButton = nullptr;
  TSpeedButton* DockDocumentSpeedButton = nullptr;
  TRzPanel* DragInNewViewPanel = nullptr;

  bool DeletingView = false;
  bool DropPending = false;
  QString DocumentChannel;
  bool ReadOnly = false;
  bool ReadOnlyToggleEnabled = true;
  bool IsShown = false;
  std::vector<std::unique_ptr<TOVVirtualMasterInfos>> VirtualMasters;
  QStringList PendingMasterDeletions;
  TTimer* MasterDeletionTimer = nullptr;

 protected:
  // The program's arguments (the program's path first).
  virtual QStringList CommandLineArguments();

 private:
  template <class I>
  ComPtr<I> InterfaceOf() const {
    ComPtr<I> intf;
    FormControler()->QueryInterface(uuidof<I>(), intf.OutPtr());
    return intf;
  }
  // The registered views, in registration order.
  std::vector<ComPtr<IOVContainedForm>> Views();
  TOVViewForm* CreateView(const QString& name);
  ComPtr<IOVContainedForm> ViewOfPage(int index) const;
  bool OwnsView(IOVContainedForm* view);
  void AskViewName(IOVContainedForm* view, const QString& currentName);
  bool IsAcceptedSource(TObject* source) const;
  void PlaceFloating(TRegistry& registry);
  void RestoreViews(TRegistry& registry);
  void RestoreTabOrder(const QString& ordering);
  void WMZoneDrop();
  void WMAfterShow();
  void CreateMasterDeletionTimer();
  void MasterDeletionTimerTimer(TObject* sender);
  // nullptr when the GUID names no master.
  TOVVirtualMasterInfos* FindVirtualMaster(const QString& masterGUID) const;
  TOVVirtualMasterInfos& VirtualMaster(const QString& masterGUID) const;
  // Detaches the details and lets every master go, referenced or not.
  void ReleaseVirtualMasters();

  QPointer<QWidget> m_dropSource;  // the dragged control of the pending drop
};

// IOVDocumentForm over the contained form's interface; closing saves the
// layout first.
class OVSHELL_EXPORT TOVDocumentFormInnerObject
    : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVDocumentForm> {
  OV_CLASS(TOVDocumentFormInnerObject, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  TOVDocumentForm* GetControledForm() const;

  HRESULT Close() override;
  HRESULT Dock() override;
  HRESULT UnDock() override;

  ComPtr<IOVViewForm> NewView(const QString& name) override;
  void UndockedViewsToTop() override;
  void SelectView(IUnknown* view) override;
  void RenameView(IOVContainedForm* view, const QString& name) override;
  QString Get_DocumentChannel() override;
  bool EnterReadOnlyMode() override;
  bool LeaveReadOnlyMode() override;
  bool Get_ReadOnly() override;
  ComPtr<IOVViewForm> GetEmptyView() override;
  void RefreshTitle() override;
  bool Get_ReadOnlyToggleEnabled() override;
  void Refresh() override;
  QString Get_DocumentTitle() override;
  QString Get_DocumentInfo() override;
  void DeleteVirtualMaster(const QString& masterGUID) override;
  void DeleteAllVirtualMasters() override;
  QString CreateVirtualMaster() override;
  void AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op, const OleVariant& value) override;
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString& masterGUID, const QString& detail) override;
  ComPtr<IOVViewForm> Get_CurrentView() override;
  void DeleteCurrentView() override;
  void UnDockCurrentView() override;
  void DockAllViews() override;
  void RenameCurrentView() override;
  bool VirtualMasterExists(const QString& masterGUID) override;
  void DeleteVirtualMasterLater(const QString& masterGUID) override;
  ComPtr<IOVMasterData> GetVirtualMaster(const QString& masterGUID) override;
  QString GetClassName(int32_t classID) override;

 private:
  // Runs body with the form, as a safecall method; none when it has gone.
  template <class R, class F>
  R WithDocument(R none, F&& body);
  template <class F>
  void WithDocument(F&& body);
};
