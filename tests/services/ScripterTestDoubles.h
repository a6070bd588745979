/*
 * Plays the application around a script service, so that a test can drive the service and read
 * back what it did. The fixture points the environment at a temporary folder, creates the manager
 * and hooks the dialogs; a query for the browser then goes from the manager to its browser, which
 * passes interfaces it lacks on to a set of service doubles. Calls return fixed neutral values or
 * leave a trace in public fields that tests inspect. The browser and its plug-ins own what the Add
 * methods create, so the raw pointers these return are valid while the entry is held.
 */
#pragma once
// Doubles for the scripter's tests: a browser window with plug-ins, verbs
// and contained forms found by instance GUID, that records the applets it
// opens and the broadcast subscriptions; a service manager answering it; a
// Scripts folder of its own (OV_PROGRAM_DIR) and the dialogs answered.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVService_CO.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "tests/framework/ContainerFormDoubles.h"
#include "tests/framework/FormInterfaceDefaults.h"

// A verb with four settable properties and neutral answers for the rest. Executing it does nothing
// and returns an empty variant.
class TScriptVerbDouble : public TImplements<TInterfacedObject, IOVPlugInVerb> {
  OV_CLASS(TScriptVerbDouble, TInterfacedObject)
 public:
  TScriptVerbDouble(const QString& guid, const QString& name, int32_t type, bool visible = true)
      : GUID(guid), Name(name), Type(type), Visible(visible) {}
  QString Get_Name() override { return Name; }
  // Differs from the name and caption, so a mix-up of the two shows in a comparison: "Open" gives
  // "Open hint".
  QString Get_Hint() override { return Name + QStringLiteral(" hint"); }
  int32_t Get_VerbType() override { return Type; }
  QString Get_GUID() override { return GUID; }
  int32_t Get_DefaultAccessRights() override { return 0; }
  QString Get_Caption() override { return Name; }
  int32_t Get_FormClass() override { return 0; }
  int32_t Get_Image() override { return 0; }
  QString Get_Menu() override { return {}; }
  OleVariant Execute(const OleVariant&) override { return {}; }
  OleVariant ExecuteWithInfos(const OleVariant&, const OleVariant&) override { return {}; }
  void UpdateInfo(const OleVariant&, const OleVariant&, const OleVariant&) override {}
  // The verb does not know its owner, so going from a verb to its plug-in gives null.
  // FindPlugInByVerbGUID on the browser is the way to find it.
  ComPtr<IOVPlugIn> Get_PlugIn() override { return {}; }
  bool Get_IsAlias() override { return false; }
  ComPtr<IOVPlugInVerb> Get_OverriddenVerb() override { return {}; }
  bool Get_Visible() override { return Visible; }
  bool Get_AutoExecute() override { return false; }
  bool Get_PrecededBySeparator() override { return false; }
  QString Get_InvokeName() override { return {}; }
  bool Get_IsSingleInstance() override { return false; }
  bool Get_IsFormClassModal() override { return false; }
  bool Get_IsSystemVerb() override { return false; }
  QString GUID, Name;
  int32_t Type;
  bool Visible;
};

class TScriptPlugInDouble : public TImplements<TInterfacedObject, IOVPlugIn> {
  OV_CLASS(TScriptPlugInDouble, TInterfacedObject)
 public:
  void PlugInInit(const OleVariant&) override {}
  // Ignores case and returns the first match, so of two verbs with the same GUID the earlier one
  // wins. Without a match the result is null.
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    for (const auto& verb : Verbs)
      if (verb->Get_GUID().compare(guid, Qt::CaseInsensitive) == 0) return verb;
    return {};
  }
  int32_t Get_VerbCount() override { return int32_t(Verbs.size()); }
  ComPtr<IOVPlugInVerb> Get_Verbs(int32_t index) override {
    // Verbs count from 1: index 1 gives Verbs[0], while 0 and anything past the end give null.
    // Plug-ins in the browser count from 0, so the two loops must not be written alike.
    return index >= 1 && size_t(index) <= Verbs.size() ? Verbs[size_t(index - 1)] : ComPtr<IOVPlugInVerb>();
  }
  QString Get_Name() override { return {}; }
  QString Get_Hint() override { return {}; }
  int32_t Get_Image() override { return 0; }
  QString Get_GUID() override { return {}; }
  QString Get_Version() override { return {}; }
  bool Get_IsApplicationPlugIn() override { return false; }
  int32_t LoadBitmap(const QString&) override { return 0; }
  bool Get_Visible() override { return true; }
  int32_t Get_ResourceModule() override { return 0; }
  // The list holds the only lasting reference to the new verb, which therefore lives as long as
  // the plug-in double.
  void AddVerb(const QString& guid, const QString& name, int32_t type, bool visible = true) {
    Verbs.emplace_back(static_cast<IOVPlugInVerb*>(new TScriptVerbDouble(guid, name, type, visible)));
  }
  std::vector<ComPtr<IOVPlugInVerb>> Verbs;
};

// A contained form: its type, instance GUID and caption; counts Close.
class TScriptFormDouble : public TImplements<TInterfacedObject, TContainedFormDefaultsOf<IOVDocumentForm>> {
  OV_CLASS(TScriptFormDouble, TInterfacedObject)
 public:
  TScriptFormDouble(const QString& guid, int32_t type) : GUID(guid), Type(type) {}
  // The comma expression assigns the out value first and then returns S_OK; the getters and the
  // setter below use the same form.
  HRESULT Get_FormType(int32_t& value) override { return value = Type, S_OK; }
  HRESULT Get_InstanceGUID(QString& value) override { return value = GUID, S_OK; }
  HRESULT Get_Caption(QString& value) override { return value = Caption, S_OK; }
  HRESULT Set_Caption(const QString& value) override { return Caption = value, S_OK; }
  // The contained name follows the caption, so renaming the form through Set_Caption changes both.
  HRESULT Get_ContainedFormName(QString& value) override { return value = Caption, S_OK; }
  // Only counts. The form stays in the browser's map and can still be found after closing.
  HRESULT Close() override { return ++Closed, S_OK; }
  // The document's own slots: virtual masters are recorded.
  ComPtr<IOVViewForm> NewView(const QString&) override { return {}; }
  void UndockedViewsToTop() override {}
  void SelectView(IUnknown*) override {}
  void RenameView(IOVContainedForm*, const QString&) override {}
  QString Get_DocumentChannel() override { return {}; }
  bool EnterReadOnlyMode() override { return false; }
  bool LeaveReadOnlyMode() override { return false; }
  bool Get_ReadOnly() override { return false; }
  ComPtr<IOVViewForm> GetEmptyView() override { return {}; }
  void RefreshTitle() override {}
  bool Get_ReadOnlyToggleEnabled() override { return false; }
  void Refresh() override {}
  QString Get_DocumentTitle() override { return {}; }
  QString Get_DocumentInfo() override { return {}; }
  void DeleteVirtualMaster(const QString& guid) override { Masters << QStringLiteral("delete ") + guid; }
  void DeleteAllVirtualMasters() override { Masters << QStringLiteral("delete all"); }
  QString CreateVirtualMaster() override {
    // The entry is logged before the size is read, so the number is the position in the whole log
    // and not a count of masters. The first create gives {MASTER-1}; after one add, the next
    // create gives {MASTER-3}.
    Masters << QStringLiteral("create");
    return QStringLiteral("{MASTER-%1}").arg(Masters.size());
  }
  void AddToVirtualMaster(const QString& guid, const QString& key, int32_t op, const OleVariant& value) override {
    // Logged as one line of text, for example "add {MASTER-1} Key 0 x" for key Key, op 0 and value
    // x.
    Masters << QStringLiteral("add %1 %2 %3 %4").arg(guid, key).arg(op).arg(value.ToString());
  }
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString&, const QString&) override { return {}; }
  ComPtr<IOVViewForm> Get_CurrentView() override { return {}; }
  void DeleteCurrentView() override {}
  void UnDockCurrentView() override {}
  void DockAllViews() override {}
  void RenameCurrentView() override {}
  // Answers false even after CreateVirtualMaster, since the log is not consulted.
  bool VirtualMasterExists(const QString&) override { return false; }
  void DeleteVirtualMasterLater(const QString&) override {}
  ComPtr<IOVMasterData> GetVirtualMaster(const QString&) override { return {}; }
  QString GetClassName(int32_t) override { return {}; }

  QString GUID;
  int32_t Type;
  QString Caption;
  int Closed = 0;
  // The virtual master calls as text, in call order. Its length also numbers the new masters, so
  // clearing it makes the numbers start again.
  QStringList Masters;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVContainedForm>() || iid == uuidof<IOVContainerForm>()) {
      *obj = static_cast<IOVContainedForm*>(static_cast<IOVDocumentForm*>(this));
      // A pointer handed out by a query must carry its own reference, which the caller releases.
      AddRef();
      return true;
    }
    // The base is asked first. The extra answer for the document interface is tied to type 1, so a
    // form made with type 2, as the applets are, gets no help from it. The comma expression sets
    // the pointer, adds the reference and yields true.
    return TImplements::GetInterface(iid, obj) ||
           (iid == uuidof<IOVDocumentForm>() && Type == 1 &&
            (*obj = static_cast<IOVDocumentForm*>(this), AddRef(), true));
  }
};

class TScriptBrowserDouble : public TImplements<TInterfacedObject, TBrowserFormDefaults, IOVBroadcastService> {
  OV_CLASS(TScriptBrowserDouble, TInterfacedObject)
 public:
  TScriptBrowserDouble() : Services(new TServicesDouble) {}
  // IOVBroadcastService
  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber*) override { Channels << channel; }
  // Removes one entry per call. An empty list therefore means that connects and disconnects were
  // balanced.
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber*) override { Channels.removeOne(channel); }
  void SendToChannel(const QString&, IUnknown*, const OleVariant&, bool) override {}

  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override {
    // Counts from 0; a negative index or one past the end gives null.
    return index >= 0 && size_t(index) < PlugIns.size() ? PlugIns[size_t(index)] : ComPtr<IOVPlugIn>();
  }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& guid) override {
    // Searches from the back, so when two plug-ins carry the same verb GUID the one added last is
    // found.
    for (auto it = PlugIns.rbegin(); it != PlugIns.rend(); ++it)
      if ((*it)->FindVerbByGUID(guid)) return *it;
    return {};
  }
  ComPtr<IOVContainedForm> FindContained(const QString& guid) override {
    // The key must match exactly, case included, unlike the verb lookup. An unknown GUID gives
    // null.
    auto it = Forms.find(guid);
    return it == Forms.end() ? ComPtr<IOVContainedForm>() : QueryTo<IOVContainedForm>(it->second.get());
  }
  OleVariant ExecutePlugInVerbIntoDocument(const QString& guid, IUnknown* document) override {
    // Just whether a document was passed is noted, not which one. The entry must be added before
    // the applet is named, since the new length gives its number: the first call creates
    // {APPLET-1}.
    Opened << guid + u' ' + (document ? QStringLiteral("into document") : QStringLiteral("browser chooses"));
    TScriptFormDouble* applet = AddForm(QStringLiteral("{APPLET-%1}").arg(Opened.size()), 2);
    // The applet goes back as IUnknown in a variant, so the caller has to query for the form
    // interface, as with a form from a broadcast.
    return OleVariant(ComPtr<IUnknown>(IdentityOf(static_cast<IOVDocumentForm*>(applet))));
  }
  void DelayedClose(int32_t seconds) override { DelayedCloses.push_back(seconds); }
  bool Get_ExplorerBarVisible() override { return ExplorerBar; }
  void Set_ExplorerBarVisible(bool value) override { ExplorerBar = value; }

  TScriptFormDouble* AddForm(const QString& guid, int32_t type) {
    auto* form = new TScriptFormDouble(guid, type);
    // A second form with the same GUID replaces the first and drops the map's reference to it,
    // after which an earlier raw pointer may dangle.
    Forms[guid] = ComPtr<IUnknown>(IdentityOf(static_cast<IOVDocumentForm*>(form)));
    return form;
  }
  TScriptPlugInDouble* AddPlugIn() {
    auto* plugIn = new TScriptPlugInDouble;
    PlugIns.emplace_back(static_cast<IOVPlugIn*>(plugIn));
    return plugIn;
  }

  std::vector<ComPtr<IOVPlugIn>> PlugIns;
  std::map<QString, ComPtr<IUnknown>> Forms;
  QStringList Opened;
  QStringList Channels;
  std::vector<int32_t> DelayedCloses;
  bool ExplorerBar = false;
  ComPtr<TServicesDouble> Services;

 protected:
  // Its own interfaces come before the service doubles. This order matters for
  // IOVBroadcastService: the browser answers it itself, so subscriptions end up in Channels.
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVContainerForm>()) {
      *obj = static_cast<IOVContainerForm*>(this);
      AddRef();
      return true;
    }
    return TImplements::GetInterface(iid, obj) || Services->QueryInterface(iid, obj) == S_OK;
  }
};

class TScriptManagerDouble : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TScriptManagerDouble, TInterfacedObject)
 public:
  TScriptManagerDouble() : Browser(new TScriptBrowserDouble) {}
  // Registration is ignored, so the manager neither keeps the service alive nor cleans it up. The
  // test holds it and must do both.
  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }
  ComPtr<TScriptBrowserDouble> Browser;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (TImplements::GetInterface(iid, obj)) return true;
    // This query makes the browser reachable from the manager, and through it the other services.
    return iid == uuidof<IOVBrowserForm>() && Browser->QueryInterface(iid, obj) == S_OK;
  }
};

// A private program folder (so a private Scripts folder) and a modal-dialog
// hook that records each dialog's text and answers Yes.
class ScripterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs, so it must cope with a
    // null Manager.
    ASSERT_TRUE(m_programDir.isValid());
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    qputenv("OV_REGISTRY_DIR", m_programDir.path().toLocal8Bit());
    Manager = new TScriptManagerDouble;
    // The lambda reads Answer at each dialog, so a test can change the reply midway. It holds
    // this, so the hook must go before the fixture does.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return Answer;
    });
  }
  void TearDown() override {
    m_hook.reset();
    Manager.Reset();
    // The global browser pointer outlives a single test. Left set, it would keep this test's
    // browser alive and hand it to the next one.
    GBrowserForm.Reset();
    qunsetenv("OV_PROGRAM_DIR");
    qunsetenv("OV_REGISTRY_DIR");
  }
  QString Scripts() const { return m_programDir.path() + QStringLiteral("/Scripts"); }
  void Write(const QString& name, const QByteArray& text) {
    QDir().mkpath(Scripts());
    QFile f(Scripts() + u'/' + name);
    // The assertion leaves Write alone, not the calling test, which goes on after recording the
    // failure. The file is flushed and closed when f goes out of scope, before the service can
    // read it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray Read(const QString& name) const {
    QFile f(Scripts() + u'/' + name);
    // The marker tells an absent file from an empty one, which plain readAll could not do.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  ComPtr<TScriptManagerDouble> Manager;
  QStringList Dialogs;
  int Answer = mrYes;

 private:
  QTemporaryDir m_programDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
