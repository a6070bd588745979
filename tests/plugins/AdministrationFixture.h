/*
 * Joins services, browser, plug-in and host window into a working stand: SetUp puts the browser
 * into the global g_dataAppletBrowser and answers modal dialogs through a hook. AddPage enters a
 * page into the plug-in, the browser and the services' page list, and LogOn gives the services a
 * connected session. OpenDialog makes the dialog in the host, and TAdminBrowser::ExecuteVerb makes
 * a page into the container it is handed. TearDown closes the dialog before it takes away the
 * hook, the host and the globals. StoredSiteDescription and the two commit helpers work through
 * raw sessions of their own, beside the session of the logged-on user.
 */
#pragma once
// The System Administration dialog in a test host over the small demo: a
// main window whose plug-in offers the page verbs given (each made from its
// form class into the dialog), services that answer as the connection of the
// user the test logs on and keep the page list, and the answers to dialogs.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "controls/OVTreeView_CMP.h"
#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "plugins/osapplication/OVAdministrationForm_FRM.h"
#include "tests/plugins/ScenarioToolFixture.h"

// A verb with its caption and hint.
class TPageVerbDouble : public TVerbDouble {
  OV_CLASS(TPageVerbDouble, TVerbDouble)
 public:
  TPageVerbDouble(const QString& guid, const QString& caption) : TVerbDouble(guid), Caption(caption) {}
  QString Get_Caption() override { return Caption; }
  QString Get_Hint() override { return Caption + QStringLiteral(" hint"); }
  QString Caption;
};

class TAdminServices : public TScenarioToolServices {
  OV_CLASS(TAdminServices, TScenarioToolServices)
 public:
  OleVariant GetAppRegistryValue(const QString& key) override {
    // PageList is read at the time of the call, so a page added later shows up in the next answer.
    // Other keys get an empty variant.
    return key == COVAdministrationPagesKey ? OleVariant(PageList) : OleVariant();
  }
  QString PageList;
};

// Executes a page verb by making its form into the container given.
class TAdminBrowser : public TScenarioToolBrowser {
  OV_CLASS(TAdminBrowser, TScenarioToolBrowser)
 public:
  using TScenarioToolBrowser::TScenarioToolBrowser;
  OleVariant ExecuteVerb(const QString& guid, IDispatch* container) override {
    // Noted before the form is made, so the list shows the attempt even when making the form
    // fails.
    Executed << guid;
    const ComPtr<IOVPlugIn> plugIn = PlugIns.front();
    int32_t number = 0;
    // Verbs count from 1 and 0 stands for not found. The administration verb comes first in the
    // plug-in, so the page added first gets number 2.
    for (int32_t i = 1; i <= plugIn->Get_VerbCount(); ++i)
      if (plugIn->Get_Verbs(i)->Get_GUID() == guid) number = i;
    // The form class comes from Pages, which AddPage fills; a GUID that was not registered there
    // would yield a default-constructed class.
    TOVContainedForm* form = Pages.value(guid).Create(guid, QueryTo<IOVContainerForm>(container).get(),
                                                      plugIn.get(), number, {});
    form->Show();
    return form->Identity();
  }
  // A verb without an entry in Rights has full access, so a test enters just the verbs it wants to
  // restrict.
  int32_t GetVerbAccessRight(const QString& guid, IUnknown*) override { return Rights.value(guid, AccessRightFull); }
  // The loaded plug-ins, when a test asks for them.
  int32_t Get_PlugInCount() override { return ListsPlugIns ? int32_t(PlugIns.size() - ListedFrom) : 0; }
  // The index counts from 0 here, shifted by ListedFrom: with three plug-ins and ListedFrom at 1
  // the count is 2 and index 0 gives the second plug-in. ListedFrom must not exceed the number of
  // plug-ins.
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(ListedFrom + size_t(index)); }
  bool ListsPlugIns = false;
  size_t ListedFrom = 0;  // the plug-ins listed begin here
  // Without a handler the answer is an empty variant. Unlike ExecuteVerb, this call leaves no
  // trace in Executed.
  OleVariant ExecuteVerbWithInfos(const QString& guid, IDispatch* container, const OleVariant& infos) override {
    return OnExecuteWithInfos ? OnExecuteWithInfos(guid, container, infos) : OleVariant();
  }
  std::function<OleVariant(const QString&, IDispatch*, const OleVariant&)> OnExecuteWithInfos;
  QHash<QString, TOVContainedFormClass> Pages;
  QHash<QString, int32_t> Rights;
  QStringList Executed;
};

inline const QString AdministrationVerbGUID = QStringLiteral("{AADA80D1-A3EE-11D1-9BA3-00805F4955AC}");

class AdministrationFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // A fatal assertion in the base only returns from the base's SetUp, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = MakeServices();
    // Holds a reference until the fixture is destroyed, which keeps the raw pointer services
    // usable through the whole of TearDown.
    m_servicesHold = services->GetUnknown();
    browser = new TAdminBrowser(services->GetUnknown());
    plugIn = new TPlugInDouble;
    browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)));
    plugIn->AddVerb(AdministrationVerbGUID);
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    host->Show();
    // The cast tells a modal form from a message box; a dialog without a window also counts as a
    // message. A form with no handler is cancelled, so an unexpected one leaves its caption in
    // Forms instead of waiting for input.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (dynamic_cast<TOVModalForm*>(dialog.Window)) {
        Forms << dialog.Window->windowTitle();
        return OnForm ? OnForm(dialog.Window) : int(mrCancel);
      }
      Messages << dialog.Text;
      return OnMessage ? OnMessage(dialog) : int(mrOk);
    });
  }
  void TearDown() override {
    // Closing may raise a question, so the dialog goes while the hook can still answer it.
    CloseDialog();
    m_hook.reset();
    if (host) host->Free();
    services->Session.Reset();
    g_dataAppletBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // Called from SetUp and not from a constructor, so a derived fixture's override is reached.
  virtual TAdminServices* MakeServices() { return new TAdminServices; }
  // A page verb the plug-in offers (available unless told otherwise).
  void AddPage(const QString& guid, const QString& caption, TOVContainedFormClass formClass, bool available = true) {
    plugIn->Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TPageVerbDouble(guid, caption))));
    browser->Pages[guid] = formClass;
    if (available) browser->Available << guid;
    // The GUIDs stand back to back in the order added, without a separator.
    services->PageList += guid;
  }
  void LogOn(const char* userName) {
    user = QString::fromLatin1(userName);
    ComPtr<TOVSessionInterface> s = new TOVSessionInterface;
    s->Set_UserName(user);
    s->Set_Password(kDemoAdminPassword);
    s->Set_Database(database.get());
    s->Connect();
    // Kept apart from the services' reference so that CloseDialog can disconnect the session once
    // the dialog is gone.
    m_userSession = ComPtr<IOVSession>(static_cast<IOVSession*>(s.get()));
    services->Session = m_userSession;
    services->UserName = user;
    services->IsAdmin = user == QLatin1String(orvane::demo::kAdministrator);
    // The planner is user 2; any other name, the administrator's included, gets 1.
    services->UserID = user == QLatin1String(orvane::demo::kPlanner) ? 2 : 1;
  }
  TOVAdministrationForm* OpenDialog() {
    dialog = MakeDialog();
    dialog->Show();
    return dialog;
  }
  // Made through the System Administration verb (the plug-in's first), not shown yet.
  TOVAdministrationForm* MakeDialog() {
    // The 1 is the verb's number, counted as in ExecuteVerb.
    dialog = TOVForm::Create<TOVAdministrationForm>(TOVContainedFormArgs{
        QStringLiteral("System Administration"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()),
        ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), 1, {}});
    return dialog;
  }
  // Closes through the interface as the shell would, then delivers the deferred deletes. The
  // QPointer turns null if that destroyed the dialog; if it still stands, it is freed directly.
  // The session is disconnected last. With no dialog and no session the call does nothing, so a
  // test may close the dialog itself before TearDown does.
  void CloseDialog() {
    if (dialog) {
      if (ComPtr<IOVContainedForm> contained = dialog->ContainedInterface()) contained->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (dialog) dialog->Free();
    }
    if (m_userSession) m_userSession->Disconnect();
    m_userSession.Reset();
  }
  // The page form on tab index; nil before it was made.
  template <class T>
  T* Page(int index) {
    // The panel's tag is the cookie under which the dialog knows the contained form. From the
    // form's identity the way leads to its controller and on to the form itself; a page of a class
    // other than T also gives null.
    TOVAppletHostPanel* panel = dialog->Pages.at(size_t(index))->HostPanel;
    ComPtr<IOVContainedForm> page = dialog->GetContainedFormByCookie(panel->Tag());
    auto* controller = dynamic_cast<TOVFormControler*>(IdentityOf(page.get()).get());
    return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
  }
  void SelectTab(int index) {
    dialog->PageControl->TabBar()->setCurrentIndex(index);
    QCoreApplication::processEvents();
  }
  // The first site's description as stored, and a commit of another by a session of its own.
  static int32_t FirstSite(OAHandle session) {
    const OAString names[] = {u"id"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), u"BOSite", names, 1, u"", 0);
    OARecordValues record{};
    // The result is -1 when the cursor could not be made or yields no record.
    const int32_t id = cursor && OAGetNextRecord(cursor, &record) == 0 ? record.recordId : -1;
    if (cursor) OAReleaseCursor(cursor);
    return id;
  }
  static QString StoredSiteDescription() {
    TRawDemoSession raw(orvane::demo::kAdministrator);
    const OAHandle object = OAGetObject(OAGetRootTrn(raw.session), FirstSite(raw.session));
    const OAString names[] = {u"description"};
    const OAField* values = nullptr;
    QString text;
    // The characters are copied into text, which therefore outlives the release of the object. A
    // failed read gives an empty string, the same as an empty description.
    if (object && OAGetValues(object, names, 1, &values) == 0 && values[0].value.asString)
      text = QString::fromUtf16(static_cast<const char16_t*>(values[0].value.asString));
    if (object) OAReleaseObject(object);
    return text;
  }
  static int32_t CommitSiteDescription(const char* text) {
    TRawDemoSession raw(orvane::demo::kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"site");
    const OAHandle object = OAGetObject(trn, FirstSite(raw.session));
    OAFieldEx value{u"description", {}};
    value.field.type = OA_TYPE_STRING;
    // The field takes a bare pointer into this string, so the string needs a name and must live
    // until OASetValues has returned.
    const QString t = QString::fromLatin1(text);
    value.field.value.asString = t.utf16();
    // Without an object the status is -1 and the commit is skipped; 0 means that both the change
    // and the commit succeeded. The transaction is released either way.
    int32_t status = object ? OASetValues(object, &value, 1) : -1;
    if (object) OAReleaseObject(object);
    if (status == 0) status = OACommit(trn, ovapicfNormal, 0, nullptr, 0);
    OAReleaseTransaction(trn);
    return status;
  }
  bool Enabled(TOVModalButton button) const { return dialog->OVModalButtonBar->EnabledButtons().Contains(button); }
  std::vector<TSentBroadcast> Sent(const QString& channel) const { return services->On(channel); }
  // A user of the server that is no user of the program (a plain SYSUser), committed by the administrator.
  static void CommitServerOnlyUser(const char* name) {
    TRawDemoSession raw(orvane::demo::kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"user");
    const QString text = QString::fromLatin1(name);
    OAFieldEx values[2] = {{u"name", {}}, {u"clsGroup", {}}};
    values[0].field.type = OA_TYPE_STRING;
    values[0].field.value.asString = text.utf16();
    values[1].field.type = OA_TYPE_INTEGER;
    values[1].field.value.asInt = 662;  // an entry of the users' domain, as the demo's users are
    int32_t id = 0;
    // EXPECT rather than ASSERT, so that a failure still reaches the release of the transaction
    // below.
    EXPECT_EQ(OACreateObject(trn, u"SYSUser", values, 2, &id), 0);
    EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(trn);
  }

  TAdminServices* services = nullptr;
  TAdminBrowser* browser = nullptr;
  TPlugInDouble* plugIn = nullptr;
  TDataAppletHostForm* host = nullptr;
  // Turns null when the dialog is destroyed, which CloseDialog relies on.
  QPointer<TOVAdministrationForm> dialog;
  QString user;
  QStringList Messages, Forms;
  std::function<int(QWidget*)> OnForm;
  std::function<int(const TModalDialog&)> OnMessage;  // message boxes; OK when none

 private:
  // Declared first of these members and so destroyed last, after the services and the session are
  // let go.
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVSession> m_userSession;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
