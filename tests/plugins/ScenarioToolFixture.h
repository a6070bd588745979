/*
 * Lets tests drive the Scenarios tool without the main program, against a database that
 * DemoFixture provides. SetUp puts the service and browser doubles in place, OpenTool logs a user
 * on and shows the tool, and the modal hook answers the dialogs from OnForm and Answer while it
 * collects message texts in Messages. The services answer from plain fields that OpenTool fills,
 * so they describe the last user opened. Raw sessions go to the library beside the tool, to act as
 * other users or to read back what was committed. TearDown undoes this with the tool first and the
 * database last.
 */
#pragma once
// The Scenarios tool in a test host over the small demo: a main window that
// opens documents as doubles and lists them, services that answer as the
// connection of the user the test logs on, and the answers to its dialogs.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>

#include "orvane/demo/DemoData.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/osapplication/OVScenarioToolForm_FRM.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/osframework/AppletSurroundings.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/Resources.h"

inline constexpr int32_t kClerkUserId = 4;

// Derives its connection state from the fields below: it counts as connected exactly while Session
// is set. A test may overwrite a field after OpenTool to present the tool with another identity.
class TScenarioToolServices : public TImplements<TPlugInServicesDouble, IOVConnectionService> {
  OV_CLASS(TScenarioToolServices, TPlugInServicesDouble)
 public:
  TScenarioToolServices() {
    // Messages come from the plug-in's own string table, so tests can compare with Texts() by
    // number. The text for 10101 is added by hand on top of that table.
    Texts.insert(ReadStringTable(QStringLiteral(OV_OSAPPLICATION_STRINGS)));
    Texts.insert(10101, QStringLiteral("Errors"));
  }
  // Every "%s" in turn.
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    // Each parameter replaces the first "%s" still in the text: "%s in %s" with "a" and "b"
    // becomes "a in b". Parameters beyond the placeholders are dropped, and an unknown id starts
    // from an empty text.
    QString text = Texts.value(id);
    for (int32_t i = params.ArrayLowBound(); i <= params.ArrayHighBound(); ++i)
      if (const auto at = text.indexOf(QStringLiteral("%s")); at >= 0) text.replace(at, 2, params.GetElement(i).ToString());
    return text;
  }
  void Connect(const QString&, const QString&, const QString&) override {}
  void Disconnect() override {}
  bool Get_Connected() override { return bool(Session); }
  ComPtr<IOVSession> Get_Session() override { return Session; }
  int32_t GetAccess(const QString&, bool) override { return 0; }
  QString Get_UserName() override { return UserName; }
  int32_t Get_UserID() override { return UserID; }
  double Get_LastLogin() override { return 0; }
  double Get_LoginTime() override { return 0; }
  void ConnectWith(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&) override {}
  bool Get_IsAdmin() override { return IsAdmin; }

  ComPtr<IOVSession> Session;
  QString UserName;
  int32_t UserID = -1;
  bool IsAdmin = false;
};

// A document as the tool sees it: its name and what was done to it.
class TDocumentDouble : public TContainedFormDouble {
  OV_CLASS(TDocumentDouble, TContainedFormDouble)
 public:
  using TContainedFormDouble::TContainedFormDouble;
  // The name is what tells one open document from another; OpenDocument sets it after
  // construction.
  HRESULT Get_ContainedFormName(QString& value) override { return value = Name, S_OK; }
};

class TScenarioToolBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TScenarioToolBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Logs the request as the name, with " read-only" added where asked, and then keeps a new
  // document double. The list takes its reference to the controller before ClearSelfReference, so
  // something outside already holds the controller at that point. The caller gets an empty pointer
  // and has to find the document through Get_Documents or Document.
  ComPtr<IOVDocumentForm> OpenDocument(const QString& name, bool readOnly) override {
    Opened << name + (readOnly ? QStringLiteral(" read-only") : QString());
    auto* controller = new TOVFormControler(nullptr);
    auto* form = new TDocumentDouble(controller);
    m_documents.emplace_back(controller->GetUnknown(), form);
    controller->ClearSelfReference();
    form->Name = name;
    return {};
  }
  OleVariant Get_Documents() override {
    // With no documents the upper bound would be -1, so an empty variant is returned instead of an
    // array. Three documents give the bounds 0 to 2.
    if (m_documents.empty()) return OleVariant();
    OleVariant array = VarArrayCreate({0, int32_t(m_documents.size()) - 1}, varUnknown);
    for (size_t i = 0; i < m_documents.size(); ++i) array.PutElement(int32_t(i), OleVariant(m_documents[i].first));
    return array;
  }
  bool Get_MultipleDocuments() override { return MultipleDocuments; }
  bool MultipleDocuments = true;
  // Compares the exact name and gives null when no such document was opened. The pointer is
  // borrowed from the list.
  TDocumentDouble* Document(const QString& name) {
    for (const auto& [identity, form] : m_documents)
      if (form->Name == name) return form;
    return nullptr;
  }
  QStringList Opened;

 private:
  std::vector<std::pair<ComPtr<IUnknown>, TDocumentDouble*>> m_documents;
};

// A session of the library's own as the user, on the root given.
struct TRawDemoSession {
  // The server and meta handles are set by their member initialisers before this body runs, and
  // meta needs server, so their declaration order matters. The root is kept in a named string
  // because the call takes a bare pointer into it.
  explicit TRawDemoSession(const char* user, const char* root = "") {
    const QString r = QString::fromLatin1(root);
    session = OACreateSession(server, QString::fromLatin1(user).utf16(), kDemoAdminPassword.utf16(), u"demo", meta,
                              r.utf16());
  }
  // Releases in the reverse order of creation: the session rests on the meta handle, and that on
  // the server connection.
  ~TRawDemoSession() {
    OAReleaseSession(session);
    OAReleaseMeta(meta);
    OADisconnectServer(server);
  }
  OAHandle server = OAConnectServer(u"", u"OrvaneOS20");
  OAHandle meta = OASearchMeta(server, u"Orvane", u"2_008");
  OAHandle session = OA_NULL_HANDLE;
};

class ScenarioToolTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before anything is built on the database.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TScenarioToolServices;
    // The fixture goes on using the raw services pointer until TearDown, so it holds a reference
    // of its own.
    m_servicesHold = services->GetUnknown();
    browser = new TScenarioToolBrowser(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    host->Show();
    // Forms derived from TOVModalForm go to OnForm, or are cancelled when a test has set none. Any
    // other dialog is treated as a message: its text is recorded and Answer is returned, which is
    // Yes unless the test changes it.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (dynamic_cast<TOVModalForm*>(dialog.Window)) return OnForm ? OnForm(dialog.Window) : int(mrCancel);
      Messages << dialog.Text;
      return Answer;
    });
  }
  // The tool closes first, while its session, browser and the dialog hook still exist. The session
  // references go before DemoFixture::TearDown, which comes last.
  void TearDown() override {
    CloseTool();
    m_hook.reset();
    if (host) host->Free();
    services->Session.Reset();
    m_userSession.Reset();
    g_dataAppletBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // May be called again within a test to change user, since it closes the previous tool first. Its
  // checks are fatal only to this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void OpenTool(const char* userName) {
    CloseTool();
    user = QString::fromLatin1(userName);
    ComPtr<TOVSessionInterface> s = new TOVSessionInterface;
    s->Set_UserName(user);
    s->Set_Password(kDemoAdminPassword);
    s->Set_Database(database.get());
    s->Connect();
    m_userSession = ComPtr<IOVSession>(static_cast<IOVSession*>(s.get()));
    services->Session = m_userSession;
    services->UserName = user;
    services->IsAdmin = user == QLatin1String(orvane::demo::kAdministrator);
    // The planner is 2 and the clerk 4; every other name, the administrator included, gets 1.
    services->UserID = user == QLatin1String(orvane::demo::kPlanner)  ? 2
                       : user == QLatin1String(orvane::demo::kClerk) ? kClerkUserId
                                                                      : 1;
    tool = TOVForm::Create<TOVScenarioToolForm>(TOVContainedFormArgs{
        QStringLiteral("Scenarios"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
    tool->Show();
    ASSERT_TRUE(tool->RootNode());
  }
  void CloseTool() {
    if (!tool) return;
    if (ComPtr<IOVContainedForm> contained = tool->ContainedInterface()) contained->Close();
    // No event loop runs between the steps of a test, so a deletion posted by Close is carried out
    // here. The QPointer then reads null if the form is gone, and Free is called only on one that
    // survived. The session is disconnected after the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (tool) tool->Free();
    if (m_userSession) m_userSession->Disconnect();
  }
  void Select(const QString& name) {
    const auto found = tool->ScenarioTreeView->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // The name must match exactly one node at any depth; otherwise the current item stays as it
    // was.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    tool->ScenarioTreeView->setCurrentItem(found.front());
  }
  // Open, Create, Delete, Apply, View Log as letters, "-" when disabled.
  QString Enabled() const {
    QString out;
    // The actions and the letters are paired by position, so both arrays must keep the same order.
    // With only Open, Create and View Log enabled the result is "OC--L".
    const QAction* actions[] = {tool->OpenScenarioAction, tool->CreateScenarioAction, tool->DeleteScenarioAction,
                                tool->ApplyScenarioAction, tool->ViewLogAction};
    const char letters[] = "OCDAL";
    for (int i = 0; i < 5; ++i) out += actions[i]->isEnabled() ? QChar::fromLatin1(letters[i]) : u'-';
    return out;
  }
  const QHash<int32_t, QString>& Texts() const { return services->Texts; }

  // The first site's description, committed from a transaction of the raw session.
  static int32_t CommitSiteCode(const TRawDemoSession& raw, const char* text) {
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"site");
    const OAHandle object = OAGetObject(trn, FirstSite(raw.session));
    OAFieldEx value{u"description", {}};
    value.field.type = OA_TYPE_STRING;
    const QString t = QString::fromLatin1(text);
    value.field.value.asString = t.utf16();
    int32_t status = object ? OASetValues(object, &value, 1) : -1;
    if (object) OAReleaseObject(object);
    // Commits only if the value was set; after a failure the transaction is released uncommitted.
    if (status == 0) status = OACommit(trn, ovapicfNormal, 0, nullptr, 0);
    OAReleaseTransaction(trn);
    return status;
  }
  static int32_t FirstSite(OAHandle session) {
    const OAString names[] = {u"id"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), u"BOSite", names, 1, u"", 0);
    OARecordValues record{};
    // Gives -1 when the cursor cannot be opened or has no record.
    const int32_t id = cursor && OAGetNextRecord(cursor, &record) == 0 ? record.recordId : -1;
    if (cursor) OAReleaseCursor(cursor);
    return id;
  }
  // The first site's description in the scenario (empty: the actual plan).
  static QString SiteCode(const char* scenario) {
    // Reads through a new session, so the result is what was committed and not what the tool holds
    // in memory. "(none)" means that the read failed, while a field without a value gives an empty
    // string.
    TRawDemoSession raw(orvane::demo::kAdministrator, scenario);
    const OAHandle object = OAGetObject(OAGetRootTrn(raw.session), FirstSite(raw.session));
    const OAString names[] = {u"description"};
    const OAField* values = nullptr;
    QString text = QStringLiteral("(none)");
    if (object && OAGetValues(object, names, 1, &values) == 0)
      text = values[0].value.asString ? QString::fromUtf16(static_cast<const char16_t*>(values[0].value.asString)) : QString();
    if (object) OAReleaseObject(object);
    return text;
  }

  TScenarioToolServices* services = nullptr;
  TScenarioToolBrowser* browser = nullptr;
  TDataAppletHostForm* host = nullptr;
  QPointer<TOVScenarioToolForm> tool;
  QString user;
  QStringList Messages;
  int Answer = mrYes;
  std::function<int(QWidget*)> OnForm;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVSession> m_userSession;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
