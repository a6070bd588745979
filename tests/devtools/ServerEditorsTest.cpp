// The server editor on a registry of the test's own (the defaults written,
// the password sealed and read back by the data layer, the table's default
// proxies brought in line) and the service and signal viewers.

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "data/OVDataSet_CMP_Services.h"
#include "devtools/OVServerEditors_DLG.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

class ServerEditorsTest : public DevToolsFixture {
 protected:
  // Each test gets a registry of its own below m_dir, so values written by one editor run are not
  // found by the next test. The base set-up runs first and the scope is laid on top of it.
  void SetUp() override {
    DevToolsFixture::SetUp();
    m_scope = std::make_unique<TDefaultsScope>(m_dir.filePath(QStringLiteral("registry")));
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp, so the registry scope ends while the base fixture
    // is still set up.
    m_scope.reset();
    DevToolsFixture::TearDown();
  }
  // Opens the key the defaults are stored under, creating it when missing, so a test can also ask
  // about values before anything was written. EXPECT_TRUE is used because the fatal ASSERT macros
  // need a function that returns void.
  static std::unique_ptr<TRegistry> Key() {
    auto key = std::make_unique<TRegistry>();
    key->SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(key->OpenKey(QString::fromLatin1(COVDataSetDefaultsKey), true));
    return key;
  }

 private:
  std::unique_ptr<TDefaultsScope> m_scope;
};

// Starts from an empty registry, so what the dialog shows can only come from the table's proxies,
// and accepting it unchanged must store those same values.
TEST_F(ServerEditorsTest, AnEmptyKeyShowsTheTablesProxiesAndOkWritesAllSixValues) {
  TOVTable& table = Table(QStringLiteral("DevRecord"));
  table.Open();
  // Asserted up front because the later check that the server is still connected says nothing
  // unless it was connected before the dialog ran.
  ASSERT_TRUE(server->Get_Connected());
  QStringList shown;
  // The callback plays the user: it is handed the filled dialog, and the value it returns decides
  // the outcome, Accepted making the call return true and Rejected false.
  const bool ok = OVRunServerEditor(&table, nullptr, [&](TOVCORBAServerEditDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orvane Server Editor"));
    EXPECT_EQ(dialog.UserPasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.ButtonBar()->button(QDialogButtonBox::Ok)->isEnabled());
    // The texts are copied out in the order host, server, schema, version, user, password, to be
    // compared as one list once the editor has returned.
    shown << dialog.HostNameEdit()->text() << dialog.ServerNameEdit()->text()
          << dialog.SchemaNameComboBox()->currentText() << dialog.SchemaVersionComboBox()->currentText()
          << dialog.UserNameEdit()->text() << dialog.UserPasswordEdit()->text();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(shown, (QStringList{server->Get_HostName(), server->Get_ServerName(), kDevSchemaName,
                                QStringLiteral("2_008"), QStringLiteral("admin"), QStringLiteral("S3cret!")}));
  const auto key = Key();
  // Five of the six values are stored as plain strings; the password is the sixth and is checked
  // apart because its content differs from what was typed.
  for (const char* name : {"HostName", "ServerName", "SchemaName", "SchemaVersion", "UserName"})
    EXPECT_EQ(key->GetDataType(QString::fromLatin1(name)), rdString) << name;
  EXPECT_EQ(key->ReadString(QStringLiteral("SchemaName")), kDevSchemaName);
  // Sealed, never in the clear, in the form "ovreg protect" writes.
  ASSERT_EQ(key->GetDataType(QStringLiteral("UserPassword")), rdString);
  // Both checks on the sealed text are needed: a text without the password in it could be empty or
  // damaged, and only unsealing it shows that S3cret! can be got back.
  const QString sealed = key->ReadString(QStringLiteral("UserPassword"));
  EXPECT_FALSE(sealed.contains(QStringLiteral("S3cret!")));
  EXPECT_EQ(UnprotectMachineText(sealed), QByteArrayLiteral("S3cret!"));
  EXPECT_TRUE(server->Get_Connected()) << "unchanged host and server names leave it connected";
  EXPECT_TRUE(table.Active());

  // The data layer reads the sealed password back; a password in the clear is never taken as it stands.
  FreeDefaultConnectionChain();
  // The default chain was freed just above, so this session has to be built from the registry
  // values and cannot be one made earlier.
  EXPECT_EQ(GetDefaultSession()->Get_Password(), QStringLiteral("S3cret!"));
  EXPECT_EQ(GetDefaultSession()->Get_Database()->Get_Name(), QStringLiteral("devtools"));
  // Replaces the sealed text by a readable one and frees the chain again, so the next
  // GetDefaultSession has to read this value. It must throw rather than use Older! as the
  // password.
  key->WriteString(QStringLiteral("UserPassword"), QStringLiteral("Older!"));
  FreeDefaultConnectionChain();
  EXPECT_THROW(GetDefaultSession(), EOVDataProtectionError);
  // Frees the chain once more after the throw, so nothing built from this test's registry is left
  // when the scope ends.
  FreeDefaultConnectionChain();
}

// Runs the editor twice on one table. The rejected run comes first, while the registry is still
// empty, so the absence of a value proves that Cancel wrote nothing.
TEST_F(ServerEditorsTest, ChangedValuesReachTheDefaultProxiesAndCancelWritesNothing) {
  TOVTable& table = Table(QStringLiteral("DevRecord"));
  table.Open();
  EXPECT_FALSE(OVRunServerEditor(&table, nullptr, [](TOVCORBAServerEditDlg& dialog) {
    dialog.UserNameEdit()->setText(QStringLiteral("someone"));
    return int(QDialog::Rejected);
  }));
  // Checks both places an edit could have leaked to: the registry value must not exist at all, and
  // the live session must still carry the old user name.
  EXPECT_FALSE(Key()->ValueExists(QStringLiteral("UserName")));
  EXPECT_EQ(session->Get_UserName(), QStringLiteral("admin"));

  // Changes the host name and the password only; the other fields are accepted as the dialog
  // filled them in.
  EXPECT_TRUE(OVRunServerEditor(&table, nullptr, [](TOVCORBAServerEditDlg& dialog) {
    dialog.HostNameEdit()->setText(QStringLiteral("elsewhere"));
    dialog.UserPasswordEdit()->setText(QStringLiteral("N3w!"));
    return int(QDialog::Accepted);
  }));
  EXPECT_FALSE(server->Get_Connected()) << "a changed host name disconnects the server first";
  EXPECT_EQ(server->Get_HostName(), QStringLiteral("elsewhere"));
  EXPECT_EQ(session->Get_Password(), QStringLiteral("N3w!"));
  // Still admin after an accepted run, so the someone typed into the cancelled dialog did not
  // carry over into the second one.
  EXPECT_EQ(session->Get_UserName(), QStringLiteral("admin"));
  EXPECT_EQ(database->Get_Name(), QStringLiteral("devtools")) << "the schema's first database";
  EXPECT_EQ(Key()->ReadString(QStringLiteral("HostName")), QStringLiteral("elsewhere"));
  EXPECT_EQ(UnprotectMachineText(Key()->ReadString(QStringLiteral("UserPassword"))), QByteArrayLiteral("N3w!"));
}

// The counterpart of the previous test: here the table hangs on components set up by hand, so OK
// writes the registry but must leave the proxies behind the table as they are.
TEST_F(ServerEditorsTest, ATableWithExplicitComponentsKeepsItsProxies) {
  TComponent form(nullptr);
  // The components are linked from the bottom up: server, schema, database, session, root
  // transaction, child transaction, table. That is the path the checks at the end walk back from
  // the table. All of them are created with form as their owner.
  auto* serverComponent = new TOVServer(&form);
  auto* schemaComponent = new TOVSchema(&form);
  schemaComponent->SetServer_(serverComponent);
  schemaComponent->SetSchemaName(kDevSchemaName);
  schemaComponent->SetVersion(QStringLiteral("2_008"));
  auto* databaseComponent = new TOVDatabase(&form);
  databaseComponent->SetSchema_(schemaComponent);
  databaseComponent->SetDatabaseName(QStringLiteral("devtools"));
  auto* sessionComponent = new TOVSession(&form);
  sessionComponent->SetDatabase_(databaseComponent);
  sessionComponent->SetUserName(QStringLiteral("admin"));
  sessionComponent->SetPassword(QStringLiteral("S3cret!"));
  auto* root = new TOVRootTransaction(&form);
  root->SetSession_(sessionComponent);
  // The table is put on a child of the root transaction, so its session is found through the
  // parent and not on its own transaction.
  auto* applet = new TOVTransaction(&form);
  applet->SetParentTransaction_(root);
  auto* table = new TOVTable(&form);
  table->SetTransaction_(applet);
  table->SetTableName(QStringLiteral("DevRecord"));
  EXPECT_TRUE(OVRunServerEditor(table, nullptr, [](TOVCORBAServerEditDlg& dialog) {
    dialog.HostNameEdit()->setText(QStringLiteral("elsewhere"));
    dialog.UserNameEdit()->setText(QStringLiteral("someone"));
    return int(QDialog::Accepted);
  }));
  EXPECT_EQ(Key()->ReadString(QStringLiteral("UserName")), QStringLiteral("someone")) << "the registry is written";
  EXPECT_EQ(table->GetSession()->Get_UserName(), QStringLiteral("admin"));
  // Compared with NE because no host name was ever set on the server component; what matters is
  // that the typed one did not reach it.
  EXPECT_NE(table->GetSession()->Get_Database()->Get_Schema()->Get_Server()->Get_HostName(), QStringLiteral("elsewhere"));
}

// Drives the dialog on its own, without OVRunServerEditor, to follow how the server name feeds the
// schema names, the schema name feeds the versions, and the versions decide whether OK is enabled.
TEST_F(ServerEditorsTest, AServerNameThatListsSchemasFillsNameAndVersion) {
  TOVCORBAServerEditDlg dialog;
  dialog.HostNameEdit()->setText(server->Get_HostName());
  dialog.ServerNameEdit()->setText(server->Get_ServerName());
  // Called by hand after setText, which in Qt emits textChanged but not textEdited. Real typing is
  // tried at the end of the test with keyClicks.
  dialog.ServerNameChanged();
  EXPECT_FALSE(dialog.SchemaNameComboBox()->currentText().isEmpty());
  EXPECT_FALSE(dialog.SchemaVersionComboBox()->currentText().isEmpty());
  EXPECT_TRUE(dialog.ButtonBar()->button(QDialogButtonBox::Ok)->isEnabled());
  dialog.SchemaNameComboBox()->setCurrentText(kDevSchemaName);
  EXPECT_EQ(dialog.SchemaVersionComboBox()->currentText(), server->Get_SchemaVersions(kDevSchemaName)->Get_Strings(0))
      << "the first version the server lists";
  EXPECT_TRUE(dialog.ButtonBar()->button(QDialogButtonBox::Ok)->isEnabled());
  // This name is in no list; the box takes it because it is editable. With no version to offer,
  // the version text is emptied and OK goes off.
  dialog.SchemaNameComboBox()->setCurrentText(QStringLiteral("NoSuchSchema"));
  EXPECT_EQ(dialog.SchemaVersionComboBox()->currentText(), QString());
  EXPECT_FALSE(dialog.ButtonBar()->button(QDialogButtonBox::Ok)->isEnabled()) << "a schema without versions";
  // Refills the names while an unknown schema is still entered. findText gives -1 for a missing
  // entry, so 0 or more means the name is listed.
  dialog.FillSchemaNames();
  EXPECT_GE(dialog.SchemaNameComboBox()->findText(kDevSchemaName), 0);
  // Typing a password leaves the schema lists alone; typing the server's name refreshes them.
  dialog.SchemaNameComboBox()->setCurrentText(QStringLiteral("Kept"));
  QTest::keyClicks(dialog.UserPasswordEdit(), QStringLiteral("x"));
  EXPECT_EQ(dialog.SchemaNameComboBox()->currentText(), QStringLiteral("Kept"));
  // The name is typed key by key, so the dialog passes through partial names first; only the state
  // after the last key is checked.
  dialog.ServerNameEdit()->clear();
  QTest::keyClicks(dialog.ServerNameEdit(), server->Get_ServerName());
  EXPECT_NE(dialog.SchemaNameComboBox()->currentText(), QStringLiteral("Kept"));
  EXPECT_TRUE(dialog.ButtonBar()->button(QDialogButtonBox::Ok)->isEnabled());
}

// Reads one service and one signal into their viewers. The service is reached through a
// transaction, the signal through a session.
TEST_F(ServerEditorsTest, TheViewersShowArgumentsWithTheirTypesAndMandatoryImages) {
  TOVDBService service(nullptr);
  service.SetTransaction(transaction.get());
  service.SetServiceName(QStringLiteral("Demo: Progress"));
  TOVDBServiceEditDlg serviceViewer;
  serviceViewer.SetService(&service);
  EXPECT_EQ(serviceViewer.windowTitle(), QStringLiteral("Orvane Service Editor"));
  EXPECT_EQ(serviceViewer.NameEdit()->text(), QStringLiteral("Demo: Progress"));
  EXPECT_TRUE(serviceViewer.ReturnsValueCheckBox()->isChecked());
  // Compared with the service's own answers instead of fixed values, so the check is that the box
  // mirrors the service, whichever way its flags are set.
  EXPECT_EQ(serviceViewer.BlockingCheckBox()->isChecked(), service.GetIsBlocking());
  EXPECT_EQ(serviceViewer.PrivateCheckBox()->isChecked(), service.GetIsPrivate());
  const QTreeWidget* rows = serviceViewer.ArgumentsListView();
  // Each row reads position, argument name and type; an array argument has the suffix seen in ID
  // (Array).
  EXPECT_EQ(Rows(rows), (QStringList{"0|Steps|Integer", "1|Records|ID (Array)"}));
  // The two arguments differ in their image, 1 against 0, so a viewer giving every row the same
  // one would fail here.
  EXPECT_EQ(TOVArgumentsViewDlg::StateImage(rows, 0), 1);
  EXPECT_EQ(TOVArgumentsViewDlg::StateImage(rows, 1), 0);

  TOVSignal signal(nullptr);
  signal.SetSession(session.get());
  signal.SetSignalName(QStringLiteral("Demo: object count above"));
  TOVSignalEditDlg signalViewer;
  signalViewer.SetSignal(&signal);
  EXPECT_EQ(signalViewer.NameEdit()->text(), QStringLiteral("Demo: object count above"));
  EXPECT_EQ(Rows(signalViewer.ArgumentsListView()), (QStringList{"0|Class|String", "1|Threshold|Integer"}));
  EXPECT_EQ(TOVArgumentsViewDlg::StateImage(signalViewer.ArgumentsListView(), 0), 1);
  EXPECT_EQ(TOVArgumentsViewDlg::StateImage(signalViewer.ArgumentsListView(), 1), 1);
}

}  // namespace
