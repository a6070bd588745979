/*
 * These forms nest as host, document and view, and each hands on what the forms inside it ask for.
 * The host answers with the browser in g_dataAppletBrowser, and the document passes the session in
 * NextSession to its inner object, which serves it through IOVOSDocumentForm. Both variables are
 * shared by the whole program and must be set before the forms that need them are created. They
 * hold references until they are reset.
 */
#pragma once
// What data applets need around them: a host window, an object-server
// document whose session the caller gives and a view. The main window,
// plug-in and services are the framework tests' doubles.

#include "framework/OVViewForm_FRM.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/osframework/DemoDataApplets.h"

// Being inline, this is one variable for all sources that include the header. While it is null,
// the host has no browser to give.
inline ComPtr<IOVBrowserForm> g_dataAppletBrowser;

class TDataAppletHostForm : public TOVContainerForm {
  OV_CLASS(TDataAppletHostForm, TOVContainerForm)
 public:
  explicit TDataAppletHostForm(TComponent* owner) : TOVContainerForm(owner) {
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\DataAppletHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_dataAppletBrowser; }
};

// IOVOSDocumentForm over the applet document double's IOVDocumentForm, which
// the base answers; its read-only toggle is enabled.
class TOSDocumentInnerDouble : public TOVContainedFormSlots<TAppletDocumentInner, IOVOSDocumentForm> {
  OV_CLASS(TOSDocumentInnerDouble, TAppletDocumentInner)
  using Document = TAppletDocumentInner;

 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  // The caller gets a reference of its own, so the session outlives the document for as long as it
  // is held.
  ComPtr<IOVSession> Get_Session() override { return Session; }
  bool Get_IsActualPlan() override { return true; }
  bool Get_ReadOnlyToggleEnabled() override { return true; }

  // The forwarding methods name Document explicitly; an unqualified call would be virtual and end
  // up here again. The others do nothing or return an empty value.
  ComPtr<IOVViewForm> NewView(const QString& name) override { return Document::NewView(name); }
  void UndockedViewsToTop() override {}
  void SelectView(IUnknown*) override {}
  void RenameView(IOVContainedForm*, const QString&) override {}
  QString Get_DocumentChannel() override { return Document::Get_DocumentChannel(); }
  bool EnterReadOnlyMode() override { return Document::EnterReadOnlyMode(); }
  bool LeaveReadOnlyMode() override { return Document::LeaveReadOnlyMode(); }
  bool Get_ReadOnly() override { return Document::Get_ReadOnly(); }
  ComPtr<IOVViewForm> GetEmptyView() override { return Document::GetEmptyView(); }
  void RefreshTitle() override {}
  void Refresh() override {}
  QString Get_DocumentTitle() override { return {}; }
  QString Get_DocumentInfo() override { return {}; }
  void DeleteVirtualMaster(const QString&) override {}
  void DeleteAllVirtualMasters() override {}
  QString CreateVirtualMaster() override { return {}; }
  void AddToVirtualMaster(const QString&, const QString&, int32_t, const OleVariant&) override {}
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString&, const QString&) override { return {}; }
  ComPtr<IOVViewForm> Get_CurrentView() override { return Document::Get_CurrentView(); }
  void DeleteCurrentView() override {}
  void UnDockCurrentView() override {}
  void DockAllViews() override {}
  void RenameCurrentView() override {}
  bool VirtualMasterExists(const QString&) override { return false; }
  void DeleteVirtualMasterLater(const QString&) override {}
  ComPtr<IOVMasterData> GetVirtualMaster(const QString& guid) override { return Document::GetVirtualMaster(guid); }
  QString GetClassName(int32_t) override { return {}; }

  // Null until CreateInnerObjects of the document has filled it.
  ComPtr<IOVSession> Session;
};

class TOSDocumentDouble : public TOVContainedForm {
  OV_CLASS(TOSDocumentDouble, TOVContainedForm)
 public:
  explicit TOSDocumentDouble(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
    FormType = FormTypeDocument;
  }
  // The session is taken over at creation, so a later change of NextSession leaves existing
  // documents as they are.
  void CreateInnerObjects() override {
    Inner = new TOSDocumentInnerDouble(FormControler());
    Inner->Session = NextSession;
  }
  static inline ComPtr<IOVSession> NextSession;
  // A plain pointer that owns nothing here; it is null until CreateInnerObjects has run.
  TOSDocumentInnerDouble* Inner = nullptr;
};

// Adds no behaviour to TOVViewForm, only a class of its own to create views from.
class TDataAppletView : public TOVViewForm {
  OV_CLASS(TDataAppletView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
};
