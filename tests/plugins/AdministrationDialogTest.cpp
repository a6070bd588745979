// The System Administration dialog over pages of a test plug-in on the small
// demo: its tabs, the pages' lazy creation and the channels and notifications
// around them, Apply, OK and Cancel on the dialog's transaction, and the page
// base's part in all of it. Also the page list and the security group types.

#include <QtCore/QCoreApplication>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/DBFields.h"
#include "plugins/osapplication/OVSecurity_O.h"
#include "osframework/OVDatamodule_DM.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

using namespace orvane::demo;

// The first two tests call the page list parser and the group type functions directly; the rest
// run on the fixture, where a test logs on, adds pages, opens the dialog and then works its tabs
// and buttons. TSitePage stands in for a real page: it counts the calls it receives and edits a
// site through the table of its data module, which works in the dialog's transaction. Tests
// compare that edit with the stored description to tell what was committed. Pages have to be added
// before the dialog is opened, and a closed dialog is followed by a new logon before the next is
// made.
const QString FirstPage = QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000B1}");
const QString SecondPage = QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000B2}");
const QString HiddenPage = QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000B3}");

// The first site in the page's transactions.
class TSitePageModule : public TOVDataModule {
  OV_CLASS(TSitePageModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  // Null until the resource function registered below has run.
  TOVTable* Sites = nullptr;

 protected:
  // Uses Sites straight after the base's Construct, so the resource function must have set it by
  // then.
  void Construct() override {
    TOVDataModule::Construct();
    Sites->AddFieldByName(QStringLiteral("id"));
    Sites->AddFieldByName(QStringLiteral("description"));
  }
};
// Runs during static initialisation, before any test. The cast in the function is unchecked and
// relies on being called for instances of this class alone.
const TFormResourceRegistration sitePageModuleResource(TSitePageModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TSitePageModule&>(instance);
  module.Sites = MakeComponent<TOVTable>(module, QStringLiteral("Sites"));
  module.Sites->SetTableName(QStringLiteral("BOSite"));
});

// A page that records what the base calls on it.
class TSitePage : public TOVAdministrationInnerForm {
  OV_CLASS(TSitePage, TOVAdministrationInnerForm)
 public:
  using TOVAdministrationInnerForm::TOVAdministrationInnerForm;
  // Ties the page to TSitePageModule; the unchecked cast in Sites() depends on it.
  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TSitePageModule>(); }
  void BeforePageChange() override { ++PageChanges; }
  void UpdateReadOnlyState() override { ++ReadOnlyUpdates; }
  // Outlives the page, which a cancel closes.
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override {
    // The base goes first, so that Cancelled is read after it has handled this very notification.
    TOVAdministrationInnerForm::NotificationFromContainer(id, params, passOn);
    if (Cancelled) CancelSeen = true;
  }
  static inline bool CancelSeen = false;
  TOVTable* Sites() const { return static_cast<TSitePageModule*>(DataModule)->Sites; }
  // Opens the table on the first call and then edits the record it stands on. Post puts the change
  // into the page's transaction; it reaches the stored data when the dialog commits. On a
  // read-only transaction this throws.
  void Describe(const QString& text) {
    if (!Sites()->Active()) Sites()->Open();
    Sites()->Edit();
    Sites()->FieldByName(QStringLiteral("description"))->SetAsString(text);
    Sites()->Post();
  }
  int PageChanges = 0, ReadOnlyUpdates = 0;
};
// The page has no components of its own, so its resource function builds nothing.
const TFormResourceRegistration sitePageResource(TSitePage::StaticClass(), [](TComponent&) {});

// A page without a data module class.
class TModulelessPage : public TOVAdministrationInnerForm {
  OV_CLASS(TModulelessPage, TOVAdministrationInnerForm)
 public:
  using TOVAdministrationInnerForm::TOVAdministrationInnerForm;
};
// Registered like the other page, which leaves the lacking data module class as the difference
// between them.
const TFormResourceRegistration modulelessPageResource(TModulelessPage::StaticClass(), [](TComponent&) {});

// Used for all the tabs in these tests, which are told apart by their GUIDs alone.
const auto SitePage = TOVContainedFormClass::Of<TSitePage>();

}  // namespace

// The list is cut at fixed steps of 38 characters, with no separator. A bad piece costs one
// message and is skipped, and the pieces after it keep their place: with 38 dashes between a and
// b, b still starts at 76 and is read. A last piece of 37 characters is reported as well, while an
// empty list gives neither pages nor messages.
TEST(AdministrationPageList, EachPieceOfThirtyEightCharactersIsAPage) {
  const QString a = QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000B1}");
  const QString b = QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000B2}");
  const QString bad = QStringLiteral("Internal error! Invalid guid in TOVAdministrationForm.Create.");
  const struct {
    QString list;
    QStringList pages;
    int messages;
  } cases[] = {
      {QString(), {}, 0},
      {a + b, {a, b}, 0},
      {a + b.left(37), {a}, 1},                             // a short last piece
      {QStringLiteral("x") + a.mid(1) + b, {b}, 1},         // a piece without its brace
      {a + QString(38, u'-') + b, {a, b}, 1},               // a piece that is no GUID between two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    QStringList messages;
    EXPECT_EQ(ParseAdministrationPages(c.list, QStringLiteral("TOVAdministrationForm"), &messages), c.pages);
    // Builds as many copies of the message as expected, so a count of 0 compares with an empty
    // list.
    EXPECT_EQ(messages, QStringList(c.messages, bad));
  }
}

TEST(SecurityGroupTypes, ByNameByCaptionAndTheirImages) {
  // The cache is shared by the whole process, so captions loaded by an earlier test would break
  // the check that a caption is unknown at first. It is emptied again at the end for the tests
  // that follow.
  ResetSecurityTypeCache();
  // Before the captions are loaded only the class names count.
  EXPECT_EQ(GetGroupTypeByName(QStringLiteral("SYSUser")), 2);
  EXPECT_THROW(GetGroupTypeByName(QStringLiteral("User Groups")), Exception);
  TFormServicesDouble intl;
  intl.Texts.insert(ReadStringTable(QStringLiteral(OV_OSAPPLICATION_STRINGS)));
  LoadGroupTypeCaptions(&intl);
  // After loading, the class name and the caption lead to the same number: "SYSUser" and "User
  // Groups" both give 2.
  const struct {
    const char* name;
    int type;
  } cases[] = {{"SYSOper", 0},         {"Transaction Kind Groups", 1}, {"User Groups", 2}, {"SYSUser", 2},
               {"SYSClass", 3},        {"Class Groups", 3},            {"SYSMember", 4},   {"Member Groups", 4}};
  for (const auto& c : cases) EXPECT_EQ(GetGroupTypeByName(QString::fromLatin1(c.name)), c.type) << c.name;
  // The explicit try is there to compare the message; the failure line is reached when nothing was
  // thrown.
  try {
    GetGroupTypeByName(QStringLiteral("sysuser"));
    ADD_FAILURE() << "a name of another case is no type";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("sysuser is not a valid group type!"));
  }
  // Later captions do not replace the first.
  intl.Texts[15645] = QStringLiteral("Benutzergruppen");
  LoadGroupTypeCaptions(&intl);
  EXPECT_EQ(GroupTypeCaption(2), QStringLiteral("User Groups"));
  // Entries 4 and 5 are the pair of type 2, which fits two names for each type: 2 * 2 = 4.
  EXPECT_EQ(GroupTypeImageNames().mid(4, 2), QStringList({"COVBMP_USER", "COVBMP_USER_GROUP"}));
  ResetSecurityTypeCache();
}

class AdministrationDialogTest : public AdministrationFixture {};

TEST_F(AdministrationDialogTest, GroupTypesFollowTheSessionsClassIds) {
  ResetSecurityTypeCache();
  LogOn(kAdministrator);
  // A borrowed pointer, valid while the services hold the session.
  IOVSession* session = services->Session.get();
  const struct {
    const char* className;
    int type;
  } cases[] = {{"SYSOper", 0}, {"SYSTrnKind", 1}, {"SYSUser", 2}, {"SYSClass", 3}, {"SYSMember", 4}};
  // The class ids are asked from the session by name, so the test does not depend on their
  // numbers.
  for (const auto& c : cases)
    EXPECT_EQ(GetGroupTypeWithClassType(session, session->GetClassID(QString::fromLatin1(c.className))), c.type)
        << c.className;
  // An ordinary class that exists in the session, so the error can name it as well as give its id.
  const int32_t site = session->GetClassID(QStringLiteral("BOSite"));
  try {
    GetGroupTypeWithClassType(session, site);
    ADD_FAILURE() << "BOSite is no group type";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("GetGroupTypeWithClassType: Invalid class type (id: %1, name: 'BOSite') !").arg(site));
  }
  EXPECT_TRUE(IsDomainGroupClass(session, session->GetClassID(QStringLiteral("SYSDomainGroup"))));
  EXPECT_FALSE(IsDomainGroupClass(session, session->GetClassID(QStringLiteral("SYSUser"))));
  ResetSecurityTypeCache();
}

TEST_F(AdministrationDialogTest, ATabPerAvailablePageEachMadeOnItsFirstVisit) {
  LogOn(kAdministrator);
  AddPage(FirstPage, QStringLiteral("First"), SitePage);
  // The last argument makes the page unavailable: it stays in the list, gets no tab and raises no
  // message.
  AddPage(HiddenPage, QStringLiteral("Hidden"), SitePage, false);
  AddPage(SecondPage, QStringLiteral("Second"), SitePage);
  // Appended last on purpose: pieces are cut by position, so in front of a page it would shift
  // that page's GUID. Being shorter than 38 characters it accounts for the single message below.
  services->PageList += QStringLiteral("{broken");
  OpenDialog();
  EXPECT_EQ(dialog->Caption(), QStringLiteral("System Administration"));
  EXPECT_EQ(dialog->HelpContext, 100);
  EXPECT_EQ(Messages, QStringList({"Internal error! Invalid guid in TOVAdministrationForm.Create."}));
  ASSERT_EQ(dialog->PageControl->PageCount(), 2);
  EXPECT_EQ(dialog->PageControl->Pages(0)->Caption(), QStringLiteral("First"));
  EXPECT_EQ(dialog->PageControl->Pages(1)->Caption(), QStringLiteral("Second"));
  EXPECT_EQ(dialog->PageControl->Pages(1)->toolTip(), QStringLiteral("Second hint"));
  // The second tab has just its host panel so far, still with the loading text, as the page itself
  // is made on the first visit.
  EXPECT_EQ(dialog->Pages[1]->HostPanel->Caption(), QStringLiteral("Loading Second applet..."));
  EXPECT_EQ(browser->Executed, QStringList({FirstPage}));
  EXPECT_FALSE(Enabled(ovmbApply));
  EXPECT_FALSE(Enabled(AdministrationErrorsButton));
  EXPECT_TRUE(Enabled(ovmbOk));

  TSitePage* first = Page<TSitePage>(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->FormType, FormTypeInnerPage);
  // One update comes with the making of the page; the counts further down build on it.
  EXPECT_EQ(first->ReadOnlyUpdates, 1);
  EXPECT_EQ(first->parentWidget(), dialog->Pages[0]->HostPanel);
  // The page's own data source hands on the dialog's very transactions.
  ComPtr<IOVDataSource> source = QueryTo<IOVDataSource>(first->FormControler()->GetUnknown());
  ComPtr<IOVTransaction> brTrigger, changeLog;
  ASSERT_TRUE(source);
  OleCheck(source->Get_BRTriggerTransaction(brTrigger));
  OleCheck(source->Get_ChangeLogTransaction(changeLog));
  // Compares COM identities, since two interface pointers to one object need not be equal.
  EXPECT_EQ(IdentityOf(brTrigger.get()), IdentityOf(dialog->BRTriggerTransaction->GetTransaction().get()));
  EXPECT_EQ(IdentityOf(changeLog.get()), IdentityOf(dialog->ChangeLogTransaction->GetTransaction().get()));
  // The table of the data module works in that same transaction, which is why an edit on the page
  // can be committed or undone by the dialog.
  EXPECT_EQ(IdentityOf(first->Sites()->Transaction().get()), IdentityOf(brTrigger.get()));

  // Drops what was sent while opening, so that the order below covers the tab change alone.
  services->Sent.clear();
  SelectTab(1);
  TSitePage* second = Page<TSitePage>(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(browser->Executed, QStringList({FirstPage, SecondPage}));
  // The page being left is told of the change, not the one being shown.
  EXPECT_EQ(first->PageChanges, 1);
  EXPECT_EQ(second->PageChanges, 0);
  // Other channels are filtered out and the order is kept: the old page is reported as left before
  // the new one is reported as shown.
  QStringList order;
  for (const TSentBroadcast& sent : services->Sent)
    if (sent.channel == COVAdministrationPageLeftChannel || sent.channel == COVAdministrationPageShownChannel)
      order << sent.channel + u' ' + sent.params.ToString();
  EXPECT_EQ(order, QStringList({COVAdministrationPageLeftChannel + u' ' + FirstPage,
                                COVAdministrationPageShownChannel + u' ' + SecondPage}));

  // Back to the first: not made again, shown again.
  services->Sent.clear();
  SelectTab(0);
  // Still the two from before, so returning to a tab does not run its page's verb again.
  EXPECT_EQ(browser->Executed.size(), 2);
  EXPECT_EQ(second->PageChanges, 1);
  EXPECT_EQ(first->PageChanges, 1);
  ASSERT_EQ(Sent(COVAdministrationPageShownChannel).size(), 1u);
  EXPECT_EQ(Sent(COVAdministrationPageShownChannel)[0].params.ToString(), FirstPage);
  EXPECT_EQ(dialog->ActivePageIndex, 0);

  // Only the read-only channel asks the pages to update.
  services->SendToChannel(COVAdministrationPageShownChannel, nullptr, OleVariant(FirstPage), false);
  // Unchanged, so the broadcast about a shown page did not trigger an update.
  EXPECT_EQ(first->ReadOnlyUpdates, 1);
  services->SendToChannel(COVAdministrationReadOnlyChannel, nullptr, OleVariant(QString()), false);
  EXPECT_EQ(first->ReadOnlyUpdates, 2);
  // The page on the tab in the background is updated too: one from its making and one from this
  // broadcast.
  EXPECT_EQ(second->ReadOnlyUpdates, 2);
}

// Apply splits the work in two: "Applied" is committed and the dialog stays open, and the later
// "Cancelled" is the part that Cancel undoes.
TEST_F(AdministrationDialogTest, ApplyCommitsAndCancelUndoesOnlyWhatCameAfter) {
  LogOn(kAdministrator);
  AddPage(FirstPage, QStringLiteral("First"), SitePage);
  const QString before = StoredSiteDescription();
  OpenDialog();
  TSitePage* page = Page<TSitePage>(0);
  ASSERT_TRUE(page);
  page->Describe(QStringLiteral("Applied"));
  EXPECT_TRUE(Enabled(ovmbApply));
  // The edit is posted, which enables Apply, but other readers still get the old text until the
  // commit.
  EXPECT_EQ(StoredSiteDescription(), before);
  services->Sent.clear();
  dialog->ButtonClick(ovmbApply);
  EXPECT_FALSE(Enabled(ovmbApply));
  EXPECT_EQ(StoredSiteDescription(), QStringLiteral("Applied"));
  // Exactly one broadcast before the commit and one after the refresh.
  EXPECT_EQ(Sent(COVAdministrationBeforeCommitChannel).size(), 1u);
  EXPECT_EQ(Sent(COVAdministrationRefreshedChannel).size(), 1u);
  EXPECT_TRUE(dialog->isVisible());

  page->Describe(QStringLiteral("Cancelled"));
  EXPECT_TRUE(Enabled(ovmbApply));
  // The flag is static and keeps its value from other tests, so it has to be lowered before the
  // click.
  TSitePage::CancelSeen = false;
  dialog->ButtonClick(ovmbCancel);
  EXPECT_TRUE(TSitePage::CancelSeen) << "the page was told";
  EXPECT_EQ(dialog->ModalResultCode, mrCancel);
  CloseDialog();
  EXPECT_EQ(StoredSiteDescription(), QStringLiteral("Applied"));

  // Cancel stored no position, and no tab either.
  LogOn(kAdministrator);
  // Made but not shown, which is enough to read the stored properties.
  TOVAdministrationForm* again = MakeDialog();
  EXPECT_TRUE(again->ReadPersistentProperty(QStringLiteral("Left")).IsEmpty());
  EXPECT_TRUE(again->ReadPersistentProperty(QStringLiteral("ActivePage")).IsEmpty());
}

TEST_F(AdministrationDialogTest, OkCommitsStoresThePlaceAndAFailingCommitShowsTheErrors) {
  LogOn(kAdministrator);
  AddPage(FirstPage, QStringLiteral("First"), SitePage);
  AddPage(SecondPage, QStringLiteral("Second"), SitePage);
  OpenDialog();
  SelectTab(1);
  TSitePage* page = Page<TSitePage>(1);
  // The edit must come before the other user's commit. Made afterwards it would start from
  // "Theirs" and there would be no conflict.
  page->Describe(QStringLiteral("Mine"));
  // Another user changes the same site meanwhile: the commit meets a conflict.
  ASSERT_EQ(CommitSiteDescription("Theirs"), 0);
  dialog->ButtonClick(ovmbOk);
  // The failed commit leaves the dialog without an OK result, with the errors button enabled and
  // the error form already shown once.
  EXPECT_NE(dialog->ModalResultCode, mrOk);
  EXPECT_TRUE(Enabled(AdministrationErrorsButton));
  EXPECT_EQ(Forms, QStringList({"Errors"}));
  // The other user's text stands, so nothing of the failed commit was stored.
  EXPECT_EQ(StoredSiteDescription(), QStringLiteral("Theirs"));
  dialog->ButtonClick(ovmbCancel);
  CloseDialog();

  LogOn(kAdministrator);
  OpenDialog();
  SelectTab(1);
  Page<TSitePage>(1)->Describe(QStringLiteral("Kept"));
  // A size to recognise on reopening; it is kept because this dialog is closed with OK.
  dialog->resize(640, 480);
  dialog->ButtonClick(ovmbOk);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  CloseDialog();
  EXPECT_EQ(StoredSiteDescription(), QStringLiteral("Kept"));
  LogOn(kAdministrator);
  OpenDialog();
  // The dialog comes up on the tab that was active at OK, without SelectTab being called.
  EXPECT_EQ(dialog->PageControl->ActivePageIndex(), 1);
  EXPECT_EQ(dialog->width(), 640);
}

// With two pages the valid indices are 0 and 1. The stored 2 is the first one past the end, and
// like -1 and 7 it falls back to the first tab.
TEST_F(AdministrationDialogTest, AStoredTabThatIsNotThereGivesTheFirst) {
  LogOn(kAdministrator);
  AddPage(FirstPage, QStringLiteral("First"), SitePage);
  AddPage(SecondPage, QStringLiteral("Second"), SitePage);
  const struct {
    int32_t stored;
    int shown;
  } cases[] = {{1, 1}, {2, 0}, {-1, 0}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Written between making and showing the dialog, because the tab is chosen on Show.
    MakeDialog()->WritePersistentProperty(QStringLiteral("ActivePage"), c.stored);
    dialog->Show();
    EXPECT_EQ(dialog->PageControl->ActivePageIndex(), c.shown);
    EXPECT_EQ(dialog->ActivePageIndex, c.shown);
    // The fallback also decides which page is made: for a stored 7 it is the first one.
    EXPECT_EQ(browser->Executed.last(), c.shown ? SecondPage : FirstPage);
    // Cancel stores no tab, so the next round starts from the value it writes itself.
    dialog->ButtonClick(ovmbCancel);
    CloseDialog();
    LogOn(kAdministrator);
  }
}

TEST_F(AdministrationDialogTest, AReadOnlyDialogGivesItsPagesAReadOnlyTransaction) {
  LogOn(kAdministrator);
  AddPage(FirstPage, QStringLiteral("First"), SitePage);
  // Has to be set before the dialog opens. The right is on the dialog's own verb, and the page
  // takes its read-only state from there.
  browser->Rights[AdministrationVerbGUID] = AccessRightReadOnly;
  OpenDialog();
  TSitePage* page = Page<TSitePage>(0);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->GetReadOnly());
  // The refusal comes from the transaction when the record is changed, not from a disabled
  // control.
  EXPECT_THROW(page->Describe(QStringLiteral("Never")), Exception);
}

// Two ways for a page to fail while being made: in a host that offers no transactions, and in a
// proper host when the page names no data module class.
TEST_F(AdministrationDialogTest, APageNeedsAHostWithTransactionsAndADataModule) {
  LogOn(kAdministrator);
  // The host form offers no IOVDataSource.
  EXPECT_THROW(TOVForm::Create<TSitePage>(TOVContainedFormArgs{
                   QStringLiteral("Page"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}}),
               Exception);
  OpenDialog();
  // The dialog can supply transactions, so the failure below is down to the page itself.
  const auto dialogAsHost = QueryTo<IOVContainerForm>(dialog->FormControler()->GetUnknown());
  try {
    TOVForm::Create<TModulelessPage>(TOVContainedFormArgs{QStringLiteral("Page"), dialogAsHost, {}, 0, {}});
    ADD_FAILURE() << "a page without a data module class was made";
  } catch (const Exception& e) {
    // Compares the start of the message alone and leaves the rest of its wording open.
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Abstract error"))) << e.Message().toStdString();
  }
}
