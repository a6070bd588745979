// Editing the small demo database through the table dataset: new records made
// at once (in a detail, outside the filter, refused), posts of the changed
// fields, required fields, automatic commits and rollbacks, the transaction's
// commits while a table edits, deleting, N-N links, user-defined values and
// id remapping.

#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBFields.h"
#include "tests/data/DemoFixture.h"
#include "tests/data/LibrarySpy.h"
#include "tests/data/ProxyDoubles.h"

// Runs table datasets against the demo database and checks each result a second time through the
// library, in the table's own transaction or in another one. The fixture keeps what the helpers
// make, so a test can use the plain references and pointers they return until it ends. Changes go
// from a table's edit buffer into its transaction on a post and into the store on a commit, and
// Text, Integer and Exists can look at either stage, depending on the transaction they are given.
class TableEditTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // Reset after the demo is set up, so calls made while building it are not counted.
    TLibrarySpy::Instance().Reset();
  }
  // Takes things down from the bottom up: tables before the transactions they read through, and
  // those before the second session.
  void TearDown() override {
    tables.clear();
    transactions.clear();
    otherSession.Reset();
    TLibrarySpy::Instance().Reset();
    DemoFixture::TearDown();
  }
  // Returns the table closed, so a test can still set a filter, a master or automatic commits
  // before opening it. The unique_ptr keeps the reference valid when the vector grows.
  TOVTable& Table(const QString& className, IOVTransaction* in = nullptr) {
    auto& table = tables.emplace_back(std::make_unique<TOVTable>());
    table->SetTransaction(in ? in : transaction.get());
    table->SetTableName(className);
    return *table;
  }
  // A detail of master over the index.
  TOVTable& Detail(const QString& className, const QString& index, TOVTable& master, IOVTransaction* in = nullptr) {
    auto& source = sources.emplace_back(std::make_unique<TDataSource>(nullptr));
    source->SetDataSet(&master);
    TOVTable& detail = Table(className, in);
    detail.SetMasterSource(source.get());
    detail.SetIndexName(index);
    return detail;
  }
  // A transaction of the session's own that sees what the store holds.
  IOVTransaction* Fresh() {
    // Its parent is the root, not the fixture's transaction, so it does not see what that one has
    // yet to commit. Tests use it to ask what was really stored.
    auto& fresh = transactions.emplace_back(new TOVTransactionInterface);
    fresh->Set_ParentTransaction(session->Get_RootTransaction().get());
    return fresh.get();
  }
  // A transaction of the planner's session.
  IOVTransaction* Theirs() {
    // The session is made once and shared by later calls. A test that puts another user's session
    // into otherSession first gets transactions of that user instead.
    if (!otherSession) {
      otherSession = new TOVSessionInterface;
      otherSession->Set_UserName(QString::fromLatin1(orvane::demo::kPlanner));
      otherSession->Set_Password(kDemoAdminPassword);
      otherSession->Set_Database(database.get());
    }
    auto& theirs = transactions.emplace_back(new TOVTransactionInterface);
    theirs->Set_ParentTransaction(otherSession->Get_RootTransaction().get());
    return theirs.get();
  }
  // Moves the table's cursor and leaves it at the end, so a test has to take the id of a row it
  // still needs beforehand.
  static std::vector<int32_t> Ids(TOVTable& table) {
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.GetRecordID());
    return ids;
  }
  static bool Holds(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  // A value of the record as the transaction sees it: "<none>" and -1 without the record.
  static QString Text(IOVProxy* in, int32_t id, const char16_t* field) {
    // The start value remains only if Read finds no record or cannot read the field; an empty
    // field replaces it with an empty text. So a missing record and an empty field give different
    // results.
    QString text = QStringLiteral("<none>");
    Read(in, id, field, [&](const OAField& value) {
      text = value.value.asString ? QString::fromUtf16(static_cast<const char16_t*>(value.value.asString)) : QString();
    });
    return text;
  }
  static int32_t Integer(IOVProxy* in, int32_t id, const char16_t* field) {
    int32_t result = -1;
    Read(in, id, field, [&](const OAField& value) { result = value.value.asInt; });
    return result;
  }
  // Reads the record's own id back; a missing record gives -1, which does not match.
  static bool Exists(IOVProxy* in, int32_t id) { return Integer(in, id, u"id") == id; }
  static int32_t SetText(IOVProxy* in, int32_t id, const char16_t* field, const QString& text) {
    const OAHandle object = OAGetObject(in->Get_Handle(), id);
    OAFieldEx value{};
    value.name = field;
    value.field.type = OA_TYPE_STRING;
    value.field.value.asString = text.utf16();
    const int32_t status = OASetValues(object, &value, 1);
    OAReleaseObject(object);
    return status;
  }
  // The count runs from the last reset of the spy, so tests compare it with a number taken earlier
  // instead of expecting a fixed one.
  static size_t Commits() { return TLibrarySpy::Instance().Calls(QStringLiteral("commit")).size(); }
  // The texts of the record's user-defined values, sorted.
  QStringList UserDefinedValues(int32_t id) {
    // Reads the value records through the fixture's transaction, so posted changes show before
    // they are committed. Because the texts are sorted, the lists they are compared with must be
    // in sorted order too.
    TOVTable& values = Table(QStringLiteral("BOUDFValue"));
    TOVFieldFilterNode* ofRecord = values.Filter().Add();
    ofRecord->SetFieldName(QStringLiteral("boP"));
    ofRecord->Operator = ovapicoEqual;
    ofRecord->SetFieldValue(id);
    values.Open();
    QStringList texts;
    for (values.First(); !values.Eof(); values.Next()) texts << values.FieldByName(QStringLiteral("value"))->AsString();
    texts.sort();
    return texts;
  }

  std::vector<std::unique_ptr<TOVTable>> tables;
  std::vector<std::unique_ptr<TDataSource>> sources;
  std::vector<ComPtr<TOVTransactionInterface>> transactions;
  ComPtr<TOVSessionInterface> otherSession;

 private:
  // Calls take only when the record exists and the field could be read; otherwise the caller's
  // default stands. The value is handed over before the object is released, so take must copy what
  // it wants to keep.
  static void Read(IOVProxy* in, int32_t id, const char16_t* field, const std::function<void(const OAField&)>& take) {
    const OAHandle object = OAGetObject(in->Get_Handle(), id);
    if (object == OA_NULL_HANDLE) return;
    const OAString names[] = {field};
    const OAField* values = nullptr;
    if (OAGetValues(object, names, 1, &values) == 0 && values) take(values[0]);
    OAReleaseObject(object);
  }
};

TEST_F(TableEditTest, ANewDetailRowIsMadeOnTheServerAtOnceWithItsMasterAndACancelDeletesIt) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  TOVTable& warehouses = Detail(QStringLiteral("BOWarehouse"), QStringLiteral("warehousePV"), sites);
  sites.Open();
  warehouses.Open();
  // The master's current site, which the new detail row must get without the test setting it.
  const int32_t site = sites.GetRecordID();
  const int count = warehouses.RecordCount();
  ASSERT_GT(count, 0);
  QStringList remote;
  warehouses.OnStartRemoteOperation = [&](TDataSet*) { remote << QStringLiteral("start"); };
  warehouses.OnEndRemoteOperation = [&](TDataSet*) { remote << QStringLiteral("end"); };
  QStringList events;
  ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("t"), &events));
  transaction->RegisterEventHandler(handler.get());

  // The insert itself creates the server record, before any post, which is why the row has an id
  // at once.
  warehouses.Insert();
  const int32_t id = warehouses.GetRecordID();
  ASSERT_NE(id, COVAPIInvalidRecordID) << "the new row has its server record's id";
  EXPECT_EQ(Integer(transaction.get(), id, u"siteP"), site);
  EXPECT_FALSE(Exists(Fresh(), id)) << "made in the transaction only";
  EXPECT_EQ(warehouses.FieldByName(QStringLiteral("siteP"))->AsInteger(), site);
  EXPECT_TRUE(warehouses.FieldByName(QStringLiteral("nettable"))->AsBoolean()) << "the server's default";
  EXPECT_EQ(warehouses.RecordCount(), count) << "the row being inserted is not counted";
  EXPECT_TRUE(events.contains(QStringLiteral("t:5"))) << "the transaction hears of the edit";
  // One start and one end show that the insert was a single remote operation.
  EXPECT_EQ(remote, (QStringList{"start", "end"}));

  // Read again around the cursor, the window never holds the new record.
  TDataSource source(nullptr);
  source.SetDataSet(&warehouses);
  TDataLink window;
  // Two rows more than the table has, so a wrongly included new record would be visible and not
  // cut off.
  window.SetBufferCount(count + 2);
  window.SetDataSource(&source);
  warehouses.Resync({});
  EXPECT_EQ(window.RecordCount(), count);
  for (int row = 0; row < window.RecordCount(); ++row) {
    window.SetActiveRecord(row);
    EXPECT_NE(warehouses.GetRecordID(), id) << row;
  }
  // The link is detached before the cancel, so the rest of the test runs without a window on the
  // table.
  window.SetDataSource(nullptr);

  warehouses.Cancel();
  EXPECT_FALSE(Exists(transaction.get(), id)) << "the cancel deleted the new record";
  // Deleting the record on the server is a remote operation of its own and adds the second pair.
  EXPECT_EQ(remote, (QStringList{"start", "end", "start", "end"}));
  EXPECT_EQ(warehouses.RecordCount(), count);
  EXPECT_FALSE(Holds(Ids(warehouses), id));
  // The handler writes into the local event list, and the transaction outlives this test body, so
  // it must be unregistered here.
  transaction->UnregisterEventHandler(handler.get());
}

TEST_F(TableEditTest, ACancelledRowTheCursorNoLongerHoldsGoesThroughItsObject) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  TOVTable& warehouses = Detail(QStringLiteral("BOWarehouse"), QStringLiteral("warehousePV"), sites);
  sites.Open();
  warehouses.Open();
  const int32_t first = warehouses.GetRecordID();
  // Steps to the next site only to learn its id, then goes back so that the insert happens under
  // the first one.
  sites.Next();
  const int32_t other = sites.GetRecordID();
  sites.First();
  warehouses.Insert();
  const int32_t id = warehouses.GetRecordID();
  // The new record moves to another site, and the cursor is made again without it.
  const OAHandle object = OAGetObject(transaction->Get_Handle(), id);
  OAFieldEx site{};
  site.name = u"siteP";
  // A reference is written as the id of the record it points to.
  site.field.type = OA_TYPE_REFERENCE;
  site.field.value.asInt = other;
  ASSERT_EQ(OASetValues(object, &site, 1), 0);
  OAReleaseObject(object);
  // Forces the cursor to be made again. The moved record is then no longer among this site's
  // warehouses, so the cancel cannot delete it by its place in the cursor.
  warehouses.Cursor()->Disconnect();
  warehouses.Cancel();
  EXPECT_FALSE(Exists(transaction.get(), id));
  EXPECT_TRUE(Exists(transaction.get(), first)) << "no other record goes";
}

TEST_F(TableEditTest, ClosingWhileInsertingTakesTheNewRecordAway) {
  TOVTable& groups = Table(QStringLiteral("BOSiteGroup"));
  groups.Open();
  groups.Insert();
  const int32_t id = groups.GetRecordID();
  ASSERT_TRUE(Exists(transaction.get(), id));
  // Closes without a post or a cancel, so the table itself has to clear up the record the insert
  // made.
  groups.Close();
  EXPECT_FALSE(Exists(transaction.get(), id));
  EXPECT_TRUE(transaction->Commit(false, false)) << "no half-made record is left to commit";
}

TEST_F(TableEditTest, ANewRowOutsideTheFilterIsReadFromItsObjectAndWrittenThroughIt) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  TOVFieldFilterNode* code = sites.Filter().Add();
  code->SetFieldName(QStringLiteral("code"));
  code->Operator = ovapicoEqual;
  // With an exact match on a code no site has yet, the table opens empty.
  code->ExactMatch = true;
  code->SetFieldValue(QStringLiteral("S-NEW"));
  sites.Open();
  ASSERT_TRUE(sites.IsEmpty());

  // The new record has no such code yet, so it fails the filter and the cursor does not hold it;
  // its fields must come from the object itself.
  sites.Insert();
  const int32_t id = sites.GetRecordID();
  ASSERT_NE(id, COVAPIInvalidRecordID);
  EXPECT_EQ(sites.FieldByName(QStringLiteral("cls"))->AsInteger(), sites.GetClassID()) << "read from the object";
  EXPECT_EQ(sites.RecordCount(), 0);
  // Only now does the record fit the filter, and the post has to reach it although the cursor
  // never held it.
  sites.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("S-NEW"));
  sites.Post();
  EXPECT_EQ(Text(transaction.get(), id, u"code"), QStringLiteral("S-NEW"));
  // The cursor made anew holds the record that now passes the filter.
  EXPECT_EQ(sites.RecordCount(), 1);
  EXPECT_EQ(sites.GetRecordID(), id);
  EXPECT_EQ(sites.FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("S-NEW"));
}

TEST_F(TableEditTest, APostSendsOnlyTheChangedFields) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  const int32_t id = sites.GetRecordID();
  // Read before the edit, to show later that a field nobody touched was left as it was.
  const int32_t zone = Integer(Fresh(), id, u"timeZone");
  sites.Edit();
  sites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Edited here"));
  // The edit buffer holds the whole row, yet only the description is extracted. Sending the other
  // fields as well would write old values over changes made elsewhere.
  const TOVFieldValues values = sites.ExtractFieldValues(sites.ActiveBuffer());
  ASSERT_EQ(values.Count(), 1);
  EXPECT_EQ(QString::fromUtf16(static_cast<const char16_t*>(values.Data()[0].name)), QStringLiteral("description"));
  sites.Post();
  ASSERT_TRUE(transaction->Commit(false, false));
  EXPECT_EQ(Text(Fresh(), id, u"description"), QStringLiteral("Edited here"));
  EXPECT_EQ(Integer(Fresh(), id, u"timeZone"), zone);
}

TEST_F(TableEditTest, APostOfARowChangedSinceItWasReadIsACommitConflict) {
  // Two tables on the same site in two sessions; theirs commits first.
  TOVTable& mine = Table(QStringLiteral("BOSite"));
  mine.Open();
  const int32_t id = mine.GetRecordID();
  IOVTransaction* other = Theirs();
  TOVTable& theirs = Table(QStringLiteral("BOSite"), other);
  theirs.Open();
  // Their table may list the sites in another place, so the same record is looked up by its id.
  ASSERT_TRUE(theirs.FindRecordID(id));
  theirs.Edit();
  theirs.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Theirs"));
  theirs.Post();
  // They must commit after mine has read the row and before it commits; this order is what creates
  // the conflict.
  ASSERT_TRUE(other->Commit(false, false));

  // Mine still shows the row as it read it, and posts over it.
  EXPECT_NE(mine.FieldByName(QStringLiteral("description"))->AsString(), QStringLiteral("Theirs"));
  mine.Edit();
  mine.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Mine"));
  mine.Post();
  // The post over the old row was accepted; the conflict comes up only when the transaction
  // commits.
  EXPECT_FALSE(transaction->Commit(false, false));
  QList<int32_t> codes;
  // Query gives an empty pointer for an error of another kind, so only the server's errors add a
  // code.
  for (int32_t i = 0; i < transaction->Get_ErrorCount(); ++i)
    if (const ComPtr<IOVServerDBError> error = transaction->Get_Errors(i).Query<IOVServerDBError>())
      codes << error->Get_ErrorCode();
  EXPECT_EQ(codes, QList<int32_t>{OA_COMMIT_CONFLICT});
  EXPECT_EQ(Text(Fresh(), id, u"description"), QStringLiteral("Theirs")) << "their change is not lost";
  EXPECT_EQ(Text(transaction.get(), id, u"description"), QStringLiteral("Mine")) << "mine stays for a retry";
}

TEST_F(TableEditTest, EmptyRequiredFieldsGiveAnErrorEachFocusTheFirstAndKeepTheRow) {
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  warehouses.Open();
  TField* code = warehouses.FieldByName(QStringLiteral("code"));
  TField* site = warehouses.FieldByName(QStringLiteral("siteP"));
  ASSERT_TRUE(code->Required());
  ASSERT_TRUE(site->Required());
  // The messages checked below use these labels, not the names of the fields.
  code->SetDisplayLabel(QStringLiteral("Warehouse code"));
  site->SetDisplayLabel(QStringLiteral("Site"));
  TDataSource source(nullptr);
  source.SetDataSet(&warehouses);
  QWidget form;
  TDBEdit codeEdit(nullptr, &form), siteEdit(nullptr, &form);
  codeEdit.SetDataSource(&source);
  codeEdit.SetDataField(QStringLiteral("code"));
  siteEdit.SetDataSource(&source);
  siteEdit.SetDataField(QStringLiteral("siteP"));
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The focus starts on the site, the second of the two empty fields, so finding it on the code
  // afterwards shows that the post moved it.
  siteEdit.setFocus();

  warehouses.Insert();
  EXPECT_THROW(warehouses.Post(), EOVRequiredFieldError);
  EXPECT_EQ(warehouses.State(), dsInsert);
  EXPECT_EQ(form.focusWidget(), &codeEdit);
  ASSERT_EQ(transaction->Get_ErrorCount(), 2);
  QStringList texts;
  for (int i = 0; i < 2; ++i) {
    const ComPtr<IOVLocalDBError> error = transaction->Get_Errors(i).Query<IOVLocalDBError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Get_Severity(), 1);
    // The error holds the id of a message text and its arguments apart; the message is put
    // together here from the first argument.
    texts << FmtStr(LoadDataStr(error->Get_RscStringID()), VarArrayOf({error->Get_Arguments()->Get_Strings(0)}),
                    ovduAuto, 2);
  }
  EXPECT_EQ(texts, (QStringList{"Field 'Warehouse code' must have a value.", "Field 'Site' must have a value."}));
  warehouses.Cancel();
}

TEST_F(TableEditTest, AutoCommitCommitsPostsAndDeletesAndACancelRollsBack) {
  TOVTable& groups = Table(QStringLiteral("BOSiteGroup"));
  groups.SetAutoCommit(true);
  groups.Open();
  // Taken before the insert; the post then raises it by one, so neither the insert nor the edit
  // commits anything by itself.
  const size_t before = Commits();
  groups.Insert();
  groups.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("G-AUTO"));
  groups.Post();
  const int32_t id = groups.GetRecordID();
  EXPECT_EQ(Commits(), before + 1);
  EXPECT_EQ(Text(Fresh(), id, u"code"), QStringLiteral("G-AUTO"));

  // A cancel rolls the whole transaction back, changes of other tables with it.
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  const int32_t site = sites.GetRecordID();
  sites.Edit();
  sites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("rolled back"));
  // This table has no automatic commit, so its change stays pending in the shared transaction,
  // where the other table's cancel can undo it.
  sites.Post();
  ASSERT_EQ(Text(transaction.get(), site, u"description"), QStringLiteral("rolled back"));
  // Goes back to the group stored above, as the edit that is cancelled next should be of that row.
  ASSERT_TRUE(groups.Locate(QStringLiteral("id"), id, {}));
  groups.Edit();
  groups.Cancel();
  EXPECT_NE(Text(transaction.get(), site, u"description"), QStringLiteral("rolled back"));
  EXPECT_EQ(Commits(), before + 1);

  // A refused rollback keeps the edit.
  QStringList events;
  ComPtr<TRecordingHandler> refuse(new TRecordingHandler(QStringLiteral("t"), &events));
  // Setting the parameter to false in the event before the rollback refuses it, so the cancel
  // cannot finish.
  refuse->action = [](int32_t code, OleVariant& params) {
    if (code == COVProxyEventBeforeRollback) params = false;
  };
  transaction->RegisterEventHandler(refuse.get());
  groups.Edit();
  try {
    groups.Cancel();
    ADD_FAILURE() << "the cancel went through";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("rollback in DoAfterCancel failed"));
  }
  EXPECT_EQ(groups.State(), dsEdit);
  // From here the rollback is allowed again, so the second cancel goes through and frees the row
  // for the delete.
  transaction->UnregisterEventHandler(refuse.get());
  groups.Cancel();

  groups.Delete();
  // One commit for the post and one for the delete; the two cancels added none.
  EXPECT_EQ(Commits(), before + 2);
  EXPECT_FALSE(Exists(Fresh(), id));
}

TEST_F(TableEditTest, NNLinksTakeTheIndexNameWithoutANameAndCommitWithAutoCommit) {
  TOVTable& items = Table(QStringLiteral("BOWarehouseItem"));
  TOVTable& setups = Detail(QStringLiteral("BOSetupValue"), QStringLiteral("setupValuePV"), items);
  setups.SetAutoCommit(true);
  items.Open();
  setups.Open();
  const int32_t item = items.GetRecordID();
  // An empty table is not walked but taken as having no links.
  const std::vector<int32_t> linked = setups.IsEmpty() ? std::vector<int32_t>() : Ids(setups);
  TOVTable& all = Table(QStringLiteral("BOSetupValue"));
  all.Open();
  int32_t value = COVAPIInvalidRecordID;
  // Looks for a setup value that is not yet linked to the item, so that the link made below is
  // really new. The id is stored before the cursor moves on, which ends the loop.
  for (all.First(); !all.Eof() && value == COVAPIInvalidRecordID; all.Next())
    if (!Holds(linked, all.GetRecordID())) value = all.GetRecordID();
  ASSERT_NE(value, COVAPIInvalidRecordID);
  int remote = 0;
  setups.OnEndRemoteOperation = [&](TDataSet*) { ++remote; };

  const size_t before = Commits();
  // No link name is passed, so the table's index name, setupValuePV, says which link is meant.
  setups.CreateNNLink(QString(), item, value);
  EXPECT_EQ(Commits(), before + 1);
  EXPECT_EQ(remote, 1);
  // What the store holds, read in a transaction of its own.
  IOVTransaction* fresh = Fresh();
  // A second pair of tables over the store, as the first pair would show the link even if it had
  // not been committed.
  TOVTable& freshItems = Table(QStringLiteral("BOWarehouseItem"), fresh);
  TOVTable& freshSetups = Detail(QStringLiteral("BOSetupValue"), QStringLiteral("setupValuePV"), freshItems, fresh);
  freshItems.Open();
  ASSERT_TRUE(freshItems.Locate(QStringLiteral("id"), item, {}));
  freshSetups.Open();
  EXPECT_TRUE(Holds(Ids(freshSetups), value));

  setups.DestroyNNLink(QString(), item, value);
  EXPECT_EQ(Commits(), before + 2);
  // Closed and opened again so that the rows are read anew after the link was removed.
  freshSetups.Close();
  freshSetups.Open();
  // The item may have had no other link, and then there is nothing to walk.
  if (!freshSetups.IsEmpty()) {
    EXPECT_FALSE(Holds(Ids(freshSetups), value));
  }
}

TEST_F(TableEditTest, ACommitWhileEditingPostsFirstAndAFailedOnePutsTheRowBackInEdit) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  TField* description = sites.FieldByName(QStringLiteral("description"));
  const int32_t first = sites.GetRecordID();
  sites.Edit();
  description->SetAsString(QStringLiteral("ours"));
  // The row is still being edited: the commit posts it first, or the change would be missing from
  // the store.
  ASSERT_TRUE(transaction->Commit(false, false));
  EXPECT_EQ(sites.State(), dsBrowse);
  EXPECT_EQ(Text(Fresh(), first, u"description"), QStringLiteral("ours"));

  // A change of the first site posted here, then another session's committed
  // change of it: the commit fails on the conflict.
  ASSERT_TRUE(sites.Locate(QStringLiteral("id"), first, {}));
  sites.Edit();
  description->SetAsString(QStringLiteral("ours again"));
  // Posted but not committed, so this transaction holds a change of the first site when the other
  // session commits its own.
  sites.Post();
  IOVTransaction* theirs = Theirs();
  ASSERT_EQ(SetText(theirs, first, u"description", QStringLiteral("theirs")), 0);
  ASSERT_TRUE(theirs->Commit(false, false));
  // The row put in edit next is another one and has no part in the conflict, so whatever happens
  // to it comes from the failed commit.
  sites.Next();
  const int32_t second = sites.GetRecordID();
  ASSERT_NE(second, first);
  sites.Edit();
  description->SetAsString(QStringLiteral("pending"));
  // The commit posts the pending row before it fails, so the table has to return to the same row,
  // in edit and with its text.
  EXPECT_FALSE(transaction->Commit(false, false));
  EXPECT_GT(transaction->Get_ErrorCount(), 0) << "the conflict stays in the errors";
  EXPECT_EQ(sites.State(), dsEdit);
  EXPECT_EQ(sites.GetRecordID(), second);
  // Still marked as changed, so a later post would send the text instead of treating the row as
  // untouched.
  EXPECT_TRUE(sites.Modified());
  EXPECT_EQ(description->AsString(), QStringLiteral("pending"));
  sites.Cancel();
}

// A negative order quantity is posted but refused by the commit, with an
// error that names the order and its field.
TEST_F(TableEditTest, ANegativeOrderQuantityIsRefusedByTheCommitWithTheOrderAndFieldNamed) {
  TOVTable& orders = Table(QStringLiteral("BOPurchaseOrder"));
  orders.Open();
  const int32_t order = orders.GetRecordID();
  TField* quantity = orders.FieldByName(QStringLiteral("quantity"));
  const double before = quantity->AsFloat();
  orders.Edit();
  quantity->SetAsFloat(-5);
  // The post lets -5 through to the transaction; the minimum is checked by the commit.
  orders.Post();
  EXPECT_FALSE(transaction->Commit(false, false));
  ASSERT_EQ(transaction->Get_ErrorCount(), 1);
  const ComPtr<IOVServerDBError> error = transaction->Get_Errors(0).Query<IOVServerDBError>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Get_ErrorCode(), OA_VALUE_BELOW_MINIMUM);
  EXPECT_EQ(error->Get_Text(),
            QStringLiteral("A value is below its field's minimum. (BOPurchaseOrder %1.quantity)").arg(order));
  // Read through a new transaction, because the refused value may still be in the one that failed.
  TOVTable& stored = Table(QStringLiteral("BOPurchaseOrder"), Fresh());
  stored.Open();
  ASSERT_TRUE(stored.Locate(QStringLiteral("id"), order, {}));
  EXPECT_EQ(stored.FieldByName(QStringLiteral("quantity"))->AsFloat(), before) << "nothing stored";
}

TEST_F(TableEditTest, ACommitStoppedBeforeATablesTurnLeavesItAlone) {
  // The warehouses' cursor comes first in the transaction's list.
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  // The warehouses are opened first, so their turn also comes first when the commit goes through
  // the tables.
  warehouses.Open();
  sites.Open();
  sites.Edit();
  sites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("committed"));
  // A first commit that finds the sites in edit. What the table kept from it must not be used
  // again by the next commit.
  ASSERT_TRUE(transaction->Commit(false, false));
  ASSERT_EQ(sites.State(), dsBrowse);

  warehouses.Insert();  // its required fields are empty: its post stops the commit
  // The commit stops at the warehouses, before the sites' turn. Restoring every table after the
  // failure would put the sites back into the edit of the commit before.
  EXPECT_FALSE(transaction->Commit(false, false));
  EXPECT_EQ(warehouses.State(), dsInsert);
  EXPECT_EQ(sites.State(), dsBrowse) << "the sites were not editing when this commit began";
  warehouses.Cancel();
}

TEST_F(TableEditTest, DeleteAllCancelsAnInsertDeletesTheDetailsRecordsAndRefusesAnEmptyTable) {
  TOVTable& calendars = Table(QStringLiteral("BOCalendar"));
  TOVTable& periods = Detail(QStringLiteral("BOPeriod"), QStringLiteral("periodPV"), calendars);
  calendars.Open();
  periods.Open();
  const int count = periods.RecordCount();
  ASSERT_GT(count, 0);
  TOVTable& allPeriods = Table(QStringLiteral("BOPeriod"));
  allPeriods.Open();
  // Counts the periods of all calendars, so the test can tell whether the delete went beyond the
  // current one.
  const int total = allPeriods.RecordCount();
  allPeriods.Close();

  periods.Insert();
  const int32_t id = periods.GetRecordID();
  int32_t deleted = -1;
  // During an insert this only cancels the new row: it reports 0 and the stored records stay. A
  // second call is needed to delete them.
  periods.DeleteAll(deleted);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(periods.State(), dsBrowse);
  EXPECT_FALSE(Exists(transaction.get(), id));
  EXPECT_EQ(periods.RecordCount(), count);

  periods.DeleteAll(deleted);
  EXPECT_EQ(deleted, count);
  EXPECT_TRUE(periods.IsEmpty());
  allPeriods.Open();
  // The table over all periods has lost just the detail's count, so the other calendars kept
  // theirs.
  EXPECT_EQ(allPeriods.RecordCount(), total - count) << "only the master's records";
  try {
    // Emptied by the call before, the table refuses another delete with an error instead of
    // reporting 0.
    periods.DeleteAll(deleted);
    ADD_FAILURE() << "an empty table was deleted";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QString::fromLatin1(SDataSetEmpty))) << e.Message().toStdString();
  }
}

TEST_F(TableEditTest, UserDefinedValuesAreInsertedChangedAndDeletedInTheirRecords) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  // Set before the table opens, so that the user-defined fields are there to be looked up by name.
  sites.SetUserDefinedFields(true);
  sites.Open();
  const int32_t id = sites.GetRecordID();
  TField* region = sites.FieldByName(QStringLiteral("Region"));
  TField* manager = sites.FieldByName(QStringLiteral("Manager"));
  ASSERT_EQ(region->DataType(), ftMemo) << "kept in a blob slot";
  const QString managed = manager->AsString();
  ASSERT_EQ(UserDefinedValues(id), (QStringList{managed, region->AsString()}));

  sites.Edit();
  region->SetAsString(QStringLiteral("East"));
  // Clearing a user-defined field deletes its value record instead of leaving an empty one, so
  // only "East" is listed after the post.
  manager->Clear();
  sites.Post();
  EXPECT_EQ(UserDefinedValues(id), QStringList{"East"});
  EXPECT_TRUE(manager->IsNull());

  sites.Edit();
  // The field has no value record any more, so this post must insert one, while the region's
  // record stays untouched.
  manager->SetAsString(QStringLiteral("Manager of Tests"));
  sites.Post();
  EXPECT_EQ(UserDefinedValues(id), (QStringList{"East", "Manager of Tests"}));
  EXPECT_EQ(manager->AsString(), QStringLiteral("Manager of Tests"));
  EXPECT_EQ(region->AsString(), QStringLiteral("East"));
}

TEST_F(TableEditTest, APostAfterARefusedInsertRaisesAndWritesNoOtherRecord) {
  // Orders are of a virtual class: the server makes no record for a new row.
  TOVTable& orders = Table(QStringLiteral("BOOrder"));
  // With this field made by hand the table needs no others, and the test can type into the code of
  // a row that has no server record.
  auto* code = new TOVStringField(&orders);
  code->SetFieldName(QStringLiteral("code"));
  code->SetSize(100);
  code->SetDataSet(&orders);
  orders.Open();
  const int32_t first = orders.GetRecordID();
  const QString firstCode = code->AsString();
  // The insert does not raise although no record was made; the invalid id is the only sign until
  // the post.
  orders.Insert();
  EXPECT_EQ(orders.GetRecordID(), COVAPIInvalidRecordID);
  code->SetAsString(QStringLiteral("NEVER"));
  try {
    orders.Post();
    ADD_FAILURE() << "the post went through";
  } catch (const EOVDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The new record could not be created."));
  }
  EXPECT_EQ(orders.State(), dsInsert);
  orders.Cancel();
  // The cursor stood on this order before the insert. A post without a record of its own must not
  // write "NEVER" into it.
  EXPECT_EQ(Text(transaction.get(), first, u"code"), firstCode);
}

TEST_F(TableEditTest, ARetryAskedDuringACommitIsAFailedPost) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  int asked = 0;
  sites.OnPostError = [&](TDataSet*, EDatabaseError&, TDataAction& action) {
    ++asked;
    // Asks for a retry each time. The bad reference stays in the row, so following the request
    // during a commit would fail again and again.
    action = daRetry;
  };
  TField* group = sites.FieldByName(QStringLiteral("siteGroupP"));
  sites.Edit();
  group->SetAsInteger(987654);  // no such record: the server refuses the write
  EXPECT_FALSE(transaction->Commit(false, false));
  // The handler was asked once: the commit took the retry as a failure and gave up.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(sites.State(), dsEdit);
  // The refused value is still in the buffer, so the user can correct it instead of typing the row
  // again.
  EXPECT_EQ(group->AsInteger(), 987654);
  sites.Cancel();
}

TEST_F(TableEditTest, AFailedAutomaticCommitKeepsTheNewRow) {
  // Refused before the server is asked: the record stays as it is.
  TOVTable& groups = Table(QStringLiteral("BOSiteGroup"));
  groups.SetAutoCommit(true);
  groups.Open();
  QStringList events;
  ComPtr<TRecordingHandler> refuse(new TRecordingHandler(QStringLiteral("t"), &events));
  // Refuses the commit through its event, so the server has no reason to drop the posted record.
  refuse->action = [](int32_t code, OleVariant& params) {
    if (code == COVProxyEventBeforeCommit) params = false;
  };
  transaction->RegisterEventHandler(refuse.get());
  groups.Insert();
  const int32_t id = groups.GetRecordID();
  groups.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("G-KEPT"));
  EXPECT_THROW(groups.Post(), EAbort);
  EXPECT_EQ(groups.State(), dsInsert);
  // The same id as before the post: the row still belongs to the record that the insert made.
  EXPECT_EQ(groups.GetRecordID(), id);
  transaction->UnregisterEventHandler(refuse.get());
  // With the refusal gone, the same row can simply be posted again, and this time it is stored.
  groups.Post();
  EXPECT_EQ(Text(Fresh(), id, u"code"), QStringLiteral("G-KEPT"));

  // Refused by the server without restart: the changes went, the record is made again.
  transaction->Set_RestartOnErrors(false);
  TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
  // Leaving out the site field keeps the table's own check of required fields from stopping the
  // post, so the refusal comes from the server.
  auto* code = new TOVStringField(&warehouses);  // without the required site
  code->SetFieldName(QStringLiteral("code"));
  code->SetSize(100);
  code->SetDataSet(&warehouses);
  warehouses.SetAutoCommit(true);
  int newRecords = 0;
  warehouses.OnNewRecord = [&](TDataSet*) { ++newRecords; };
  warehouses.Open();
  warehouses.Insert();
  const int32_t made = warehouses.GetRecordID();
  code->SetAsString(QStringLiteral("W-LATER"));
  EXPECT_THROW(warehouses.Post(), EAbort);
  EXPECT_EQ(warehouses.State(), dsInsert);
  // Once for the insert and once for the record made again after the failed commit.
  EXPECT_EQ(newRecords, 2);
  const int32_t again = warehouses.GetRecordID();
  EXPECT_NE(again, made);
  EXPECT_FALSE(Exists(transaction.get(), made));
  // The typed code was carried over to the replacement record, so the user's input survives
  // although the first record is gone.
  EXPECT_EQ(Text(transaction.get(), again, u"code"), QStringLiteral("W-LATER"));
  EXPECT_GT(transaction->Get_ErrorCount(), 0) << "the server's reasons";
  warehouses.Cancel();
  // The cancel must delete the replacement; the id of the first record no longer leads to
  // anything.
  EXPECT_FALSE(Exists(transaction.get(), again));
}

TEST_F(TableEditTest, RemappedIdsReachBookmarksAndReferences) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  TOVTable& warehouses = Detail(QStringLiteral("BOWarehouse"), QStringLiteral("warehousePV"), sites);
  sites.Open();
  warehouses.Open();
  const int32_t site = sites.GetRecordID();
  const int32_t warehouse = warehouses.GetRecordID();
  // Told to the transaction and not to a table, so both open tables have to follow it by
  // themselves.
  transaction->RemapID(site, 424242);
  EXPECT_EQ(sites.GetRecordID(), 424242);
  EXPECT_EQ(warehouses.FieldByName(QStringLiteral("siteP"))->AsInteger(), 424242);
  // The warehouse's own id was not remapped and stays; only its reference to the site changes.
  EXPECT_EQ(warehouses.GetRecordID(), warehouse);
}

TEST_F(TableEditTest, APostOrDeleteThatReachesNoServerFails) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  // Another user name disconnects everything below the session, and that user cannot log on.
  session->Set_UserName(QStringLiteral("nobody"));
  EXPECT_THROW(sites.Delete(), EOVDatabaseError);
  // The table is still open and starts the edit without the server; the failure comes when the
  // post has to write.
  sites.Edit();
  sites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("nowhere"));
  EXPECT_THROW(sites.Post(), EOVDatabaseError);
  // The failed post leaves the row in edit, so the typed text is not lost.
  EXPECT_EQ(sites.State(), dsEdit);
}

TEST_F(TableEditTest, ATableOfAReadOnlyTransactionCannotBeModified) {
  // Set before the table is opened, so the table finds its transaction read-only from the start.
  transaction->Set_ReadOnly(true);
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  sites.Open();
  EXPECT_FALSE(sites.CanModify());
  EXPECT_THROW(sites.Edit(), EDatabaseError);
  EXPECT_THROW(sites.Insert(), EDatabaseError);
}

// A field the privileges hide from the user (the demo's order desk sees no
// standard costs) reads null in the user's table, row by row, while the
// administrator's table of the same class reads it.
TEST_F(TableEditTest, AFieldThePrivilegesHideReadsNullInTheUsersTable) {
  otherSession = new TOVSessionInterface;
  otherSession->Set_UserName(QString::fromLatin1(orvane::demo::kClerk));
  otherSession->Set_Password(kDemoAdminPassword);
  otherSession->Set_Database(database.get());
  // Theirs uses the session set just above, so this transaction belongs to the clerk and not to
  // the planner.
  TOVTable& clerks = Table(QStringLiteral("BOWarehouseItem"), Theirs());
  TOVTable& admins = Table(QStringLiteral("BOWarehouseItem"));
  clerks.Open();
  admins.Open();
  int costed = 0;
  // Counts the rows where the administrator sees a cost. With none, the null checks below would
  // prove nothing.
  for (admins.First(); !admins.Eof(); admins.Next()) costed += !admins.FieldByName(QStringLiteral("standardCost"))->IsNull();
  EXPECT_GT(costed, 0);
  // The privilege hides a field, not records: both users get the same rows in the same order.
  EXPECT_EQ(Ids(clerks), Ids(admins));
  for (clerks.First(); !clerks.Eof(); clerks.Next()) {
    EXPECT_TRUE(clerks.FieldByName(QStringLiteral("standardCost"))->IsNull()) << clerks.GetRecordID();
    // The code can be read in the same row, so the null cost does not come from a row that failed
    // to load.
    EXPECT_FALSE(clerks.FieldByName(QStringLiteral("code"))->AsString().isEmpty());
  }
}
