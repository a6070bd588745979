// The Users page of the System Administration dialog over the small demo, as
// the administrator and as the planner: the list, inserting, the refusals,
// passwords that are written but never read back, and the broadcast.

#include <QtWidgets/QApplication>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/DBFields.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

using namespace orvane::demo;

// Both pointers below are borrowed from the dialog that is open at the moment. OpenUsers sets them
// afresh, so a test that closes the dialog and goes on must open it again before it touches page
// or table.
class UsersSecurityPageTest : public AdministrationFixture {
 protected:
  // The page has to be added before the dialog opens, and the events are processed before it is
  // fetched. When the page is not there, both page and table end up null, which is why callers
  // wrap the call in ASSERT_TRUE before using either.
  TOVUsersSecurityForm* OpenUsers(const char* userName) {
    LogOn(userName);
    AddPage(UsersSecurityVerbGUID, QStringLiteral("Users"), TOVContainedFormClass::Of<TOVUsersSecurityForm>());
    OpenDialog();
    QCoreApplication::processEvents();
    page = Page<TOVUsersSecurityForm>(0);
    table = page ? page->Module()->UserTable : nullptr;
    return page;
  }
  // Walking the rows moves the table's current record, so the bookmark puts it back and reading
  // the list does not change the row the page shows.
  QStringList Names() {
    QStringList names;
    const TBookmark mark = table->GetBookmark();
    for (table->First(); !table->Eof(); table->Next()) names << table->FieldByName(QStringLiteral("name"))->AsString();
    table->GotoBookmark(mark);
    return names;
  }
  // Unlike Names, this leaves the table on the row it found, because the Edit or Delete that
  // follows acts on the current record. When the name is missing the table is left at its end and
  // the result is false.
  bool Locate(const QString& name) {
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName(QStringLiteral("name"))->AsString() == name) return true;
    return false;
  }
  // Uses a server connection and a session of its own, so the answer depends on what the server
  // holds and not on what the dialog's table shows. A null session handle means the log-on was
  // refused; the meta and server handles are released in either case.
  static bool CanLogOn(const QString& name, const QString& password) {
    const OAHandle server = OAConnectServer(u"", u"OrvaneOS20");
    const OAHandle meta = OASearchMeta(server, u"Orvane", u"2_008");
    const OAHandle session = OACreateSession(server, name.utf16(), password.utf16(), u"demo", meta, u"");
    const bool ok = session != OA_NULL_HANDLE;
    if (ok) OAReleaseSession(session);
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    return ok;
  }
  // Reads the names through a separate administrator session instead of the dialog's table.
  // Without a cursor the list is empty, and a check that a name is absent would then pass by
  // itself, so the tests pair it with a name that must be present.
  static QStringList StoredUserNames() {
    TRawDemoSession raw(kAdministrator);
    const OAString names[] = {u"name"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"SYSUser", names, 1, u"", 0);
    QStringList found;
    OARecordValues record{};
    // A result of 0 means a record was fetched. Just one field was asked for, so values[0] is the
    // name, and it is copied into a QString before the next fetch reuses the record.
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      found << QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString));
    if (cursor) OAReleaseCursor(cursor);
    return found;
  }
  // A running total, not a count since the last check: the refusal test expects 0, then 0 again,
  // then 2 after one insert and one delete.
  size_t UserBroadcasts() const { return Sent(COVUsersChangedChannel).size(); }

  TOVUsersSecurityForm* page = nullptr;
  TOVTable* table = nullptr;
};

}  // namespace

TEST_F(UsersSecurityPageTest, TheAdministratorInsertsAUserWhoseTypedPasswordLetsItLogOn) {
  ASSERT_TRUE(OpenUsers(kAdministrator));
  ASSERT_TRUE(table->Active());
  const QStringList names = Names();
  for (const char* name : {kAdministrator, kPlanner, kViewer}) EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  EXPECT_EQ(page->UsersGrid->Columns().Count(), 1);
  EXPECT_FALSE(page->UsersNameDBEdit->isReadOnly());

  table->Insert();
  EXPECT_EQ(page->UsersNameDBEdit->text(), QStringLiteral("New User"));
  EXPECT_TRUE(page->UsersPasswordDBEdit->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), page->UsersNameDBEdit);
  EXPECT_EQ(page->UsersPasswordDBEdit->echoMode(), QLineEdit::Password);
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("deputy"));
  table->FieldByName(QStringLiteral("password"))->SetAsString(QStringLiteral("Dep-Uty-7"));
  table->Post();
  // Two fields were set, but the broadcast belongs to the Post, so one is expected.
  EXPECT_EQ(UserBroadcasts(), 1u);
  EXPECT_TRUE(Enabled(ovmbApply));
  // Post leaves the new user in the dialog's pending changes, as the enabled Apply button shows.
  // The server does not know the user until OK is clicked.
  EXPECT_FALSE(CanLogOn(QStringLiteral("deputy"), QStringLiteral("Dep-Uty-7")));
  dialog->ButtonClick(ovmbOk);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  CloseDialog();
  EXPECT_TRUE(CanLogOn(QStringLiteral("deputy"), QStringLiteral("Dep-Uty-7")));
  // Refusing the empty password shows that the typed one was really stored, and not just that an
  // account of that name exists.
  EXPECT_FALSE(CanLogOn(QStringLiteral("deputy"), QString()));

  // The stored password is never read back.
  ASSERT_TRUE(OpenUsers(kAdministrator));
  ASSERT_TRUE(Locate(QStringLiteral("deputy")));
  EXPECT_TRUE(table->FieldByName(QStringLiteral("password"))->AsString().isEmpty());
  EXPECT_TRUE(page->UsersPasswordDBEdit->text().isEmpty());
}

TEST_F(UsersSecurityPageTest, BlankNamesAndDeletingOneselfAreRefusedOnce) {
  ASSERT_TRUE(OpenUsers(kAdministrator));
  const QString requiredText = services->Texts.value(15604), selfText = services->Texts.value(15660);
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(blank);
    // Cleared for each blank name, so that comparing the whole list proves exactly one message per
    // refusal.
    Messages.clear();
    table->Insert();
    table->FieldByName(QStringLiteral("name"))->SetAsString(QLatin1String(blank));
    // EAbort is the silent exception of the VCL: the message has been shown by then, and nothing
    // further should be reported for the exception itself.
    EXPECT_THROW(table->Post(), EAbort);
    EXPECT_EQ(Messages, QStringList({requiredText}));
    EXPECT_EQ(table->State(), dsInsert);
    // The refused row is still in insert state, so it is dropped here to let the next blank name
    // start from a clean row.
    table->Cancel();
  }
  EXPECT_EQ(UserBroadcasts(), 0u);

  Messages.clear();
  ASSERT_TRUE(Locate(QLatin1String(kAdministrator)));
  // The current row is the user who is logged on. The refusal has to come before the row is
  // removed, hence the check below that the name is still listed.
  EXPECT_THROW(table->Delete(), EAbort);
  EXPECT_EQ(Messages, QStringList({selfText}));
  EXPECT_TRUE(Names().contains(QLatin1String(kAdministrator)));
  EXPECT_EQ(UserBroadcasts(), 0u);

  // Another user goes, with one broadcast.
  table->Insert();
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("temp"));
  table->Post();
  ASSERT_TRUE(Locate(QStringLiteral("temp")));
  table->Delete();
  EXPECT_FALSE(Names().contains(QStringLiteral("temp")));
  // One broadcast for posting temp and one for deleting it; the refusals above added none.
  EXPECT_EQ(UserBroadcasts(), 2u);
  dialog->ButtonClick(ovmbCancel);
  CloseDialog();
  EXPECT_TRUE(CanLogOn(QLatin1String(kViewer), kDemoAdminPassword));
}

TEST_F(UsersSecurityPageTest, LeavingTheTabPostsTheEdit) {
  // OpenUsers is not used because it adds a single page, and here a second tab must exist before
  // the dialog opens. The other page takes the same form class under another GUID and serves only
  // as a tab to move to.
  LogOn(kAdministrator);
  AddPage(UsersSecurityVerbGUID, QStringLiteral("Users"), TOVContainedFormClass::Of<TOVUsersSecurityForm>());
  AddPage(QStringLiteral("{6A1E0C10-5555-4B2B-9C3D-0000000000C1}"), QStringLiteral("Other"),
          TOVContainedFormClass::Of<TOVUsersSecurityForm>());
  OpenDialog();
  QCoreApplication::processEvents();
  page = Page<TOVUsersSecurityForm>(0);
  table = page->Module()->UserTable;
  ASSERT_TRUE(Locate(QLatin1String(kViewer)));
  table->Edit();
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("reader"));
  // No Post is called in this test. The table going from edit to browse state, with one broadcast,
  // is therefore the work of leaving the tab.
  SelectTab(1);
  EXPECT_EQ(table->State(), dsBrowse);

  EXPECT_EQ(UserBroadcasts(), 1u);
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  EXPECT_TRUE(StoredUserNames().contains(QStringLiteral("reader")));
  EXPECT_FALSE(StoredUserNames().contains(QLatin1String(kViewer)));
}

TEST_F(UsersSecurityPageTest, ThePlannerOnlyReads) {
  ASSERT_TRUE(OpenUsers(kPlanner));
  ASSERT_TRUE(table->Active());
  EXPECT_TRUE(Names().contains(QLatin1String(kAdministrator)));
  // The planner gets the full list, but the table itself refuses changes. The read-only edit and
  // the exception from Insert check the same rule at the control and at the data.
  EXPECT_FALSE(table->CanModify());
  EXPECT_TRUE(page->UsersNameDBEdit->isReadOnly());
  EXPECT_THROW(table->Insert(), Exception);
}

TEST_F(UsersSecurityPageTest, AWriteTheServerRefusesShowsOneMessageAndKeepsTheEdit) {
  // A second administrator, who loses the right while its dialog is open.
  ASSERT_TRUE(OpenUsers(kAdministrator));
  table->Insert();
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("deputy"));
  // OpenUsers passes just a name to LogOn, so deputy gets the demo password that the viewer also
  // logs on with.
  table->FieldByName(QStringLiteral("password"))->SetAsString(kDemoAdminPassword);
  table->FieldByName(QStringLiteral("isAdmin"))->SetAsBoolean(true);
  table->Post();
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  ASSERT_TRUE(OpenUsers("deputy"));
  // The right is still there when the page opens. This matters because a table that was already
  // read-only would refuse the edit itself, and the server's refusal would not be reached.
  ASSERT_TRUE(table->CanModify());
  {
    TRawDemoSession raw(kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"revoke");
    const OAString names[] = {u"name"};
    const OAHandle cursor = OACreateCursor(trn, u"SYSUser", names, 1, u"", 0);
    OARecordValues record{};
    // Stays -1 until the scan meets the name; the record id found is what OAGetObject needs to
    // reach the object for writing.
    int32_t deputy = -1;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == u"deputy")
        deputy = record.recordId;
    if (cursor) OAReleaseCursor(cursor);
    const OAHandle object = OAGetObject(trn, deputy);
    OAFieldEx value{u"isAdmin", {}};
    value.field.type = OA_TYPE_BOOLEAN;
    value.field.value.asInt = 0;
    ASSERT_EQ(OASetValues(object, &value, 1), 0);
    OAReleaseObject(object);
    // The change is made in a transaction of its own and must be committed to take effect for the
    // session the dialog is using.
    ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(trn);
  }
  Messages.clear();
  ASSERT_TRUE(Locate(QLatin1String(kViewer)));
  table->Edit();
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("reader"));
  EXPECT_THROW(table->Post(), EAbort);
  // The message joins two texts with a blank line between them: the reason first, then the general
  // refusal.
  EXPECT_EQ(Messages, QStringList({QStringLiteral("Only an administrator can change users, groups and access rights."
                                                  "\n\nThe object or field may not be changed.")}));
  // The row stays in edit state and the dialog stays open, so the user keeps what was typed and
  // can correct or cancel it.
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_FALSE(dialog->IsClosing);
  // Gives up the refused edit, so that OK has no pending row to post and the old name stays
  // stored.
  table->Cancel();
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  EXPECT_TRUE(StoredUserNames().contains(QLatin1String(kViewer)));
  EXPECT_FALSE(StoredUserNames().contains(QStringLiteral("reader")));
}
