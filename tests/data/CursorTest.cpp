// The cursor proxy in an applet transaction over a plan: reading, moving,
// writing and deleting, details of a master's record, reconnecting to the
// table's record, comparing ids and the relays to the table.

#include "data/OVDataSet_CO_Cursor.h"
#include "tests/data/SessionFixture.h"
#include "data/OVDataSet_CMP.h"

namespace {

const char* const kCursorPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=20 code="EU"
BOSite id=21 code="North" siteGroupP=20
BOSite id=22 code="South" siteGroupP=20
BOSite id=23 code="East"
BOWarehouse id=30 code="W1" siteP=21
BOWarehouse id=31 code="W2" siteP=21
BOWarehouse id=32 code="W3" siteP=22
)";

OAFieldEx TextValue(const char16_t* field, const QString& text) {
  OAFieldEx value{};
  value.name = field;
  value.field.type = OA_TYPE_STRING;
  value.field.value.asString = text.utf16();
  return value;
}

}  // namespace

// A table whose commit relays the test watches.
class TCommitWatchingTable : public TOVTable {
 public:
  bool allowCommit = true;
  QStringList calls;
  bool DoBeforeCommit() override {
    calls << QStringLiteral("before commit");
    return TOVTable::DoBeforeCommit() && allowCommit;
  }
  void DoAfterCommit(bool committed) override {
    TOVTable::DoAfterCommit(committed);
    calls << QStringLiteral("after commit %1").arg(committed);
  }
};

// Tables of sites and warehouses reading their codes; the tests drive the
// tables' own cursors.
class CursorTest : public SessionFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    TLibrarySpy::Instance().Reset();
    ASSERT_NO_FATAL_FAILURE(CreateDatabase(QStringLiteral("plan01"), kCursorPlan));
    MakeProxies();
    session = Session();
    transaction = Transaction(Root(session).get());
    sites = &Table(QStringLiteral("BOSite"), std::make_unique<TCommitWatchingTable>());
    cursor = CursorOf(*sites);
  }
  void TearDown() override {
    m_siteSource.SetDataSet(nullptr);
    while (!m_tables.empty()) m_tables.pop_back();
    transaction.Reset();
    session.Reset();
    SessionFixture::TearDown();
  }

  // A closed table of the class with its code as its only field.
  TOVTable& Table(const QString& className, std::unique_ptr<TOVTable> table = std::make_unique<TOVTable>()) {
    table->SetTransaction(transaction.get());
    table->SetTableName(className);
    table->AddFieldByName(QStringLiteral("code"));
    return *m_tables.emplace_back(std::move(table));
  }
  static TOVCursorInterface* CursorOf(TOVTable& table) { return dynamic_cast<TOVCursorInterface*>(table.Cursor()); }
  // The table's site source, for details.
  TDataSource& SiteSource() {
    m_siteSource.SetDataSet(sites);
    return m_siteSource;
  }
  // A detail table of the sites' warehouses, open.
  TOVTable& Warehouses() {
    TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
    warehouses.SetMasterSource(&SiteSource());
    warehouses.SetIndexName(QStringLiteral("warehousePV"));
    warehouses.Open();
    return warehouses;
  }
  // Puts an index into the table as a form's reader would, unchecked.
  static void StreamIndexName(TOVTable& table, const QString& name) {
    table.BeginLoading();
    table.SetIndexName(name);
    table.EndLoading();
  }
  // The codes from the beginning on.
  static QStringList Codes(TOVCursorInterface& c) {
    QStringList codes;
    c.GoToBeginningOfTable();
    OARecordValues record{};
    int32_t sequence = -1;
    while (c.GetNextRecord(&record, sequence) == 0)
      codes << QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString));
    return codes;
  }
  static int32_t CurrentID(TOVCursorInterface& c) {
    OARecordValues record{};
    int32_t sequence = -1;
    return c.GetCurrentRecord(&record, sequence) == 0 ? record.recordId : COVAPIInvalidRecordID;
  }
  // A filter on the code, set without the table's setter; the cursor is dropped.
  void Exactly(TOVTable& table, const QString& code) {
    table.Filter().Clear();
    TOVFieldFilterNode* node = table.Filter().Add();
    node->SetFieldName(QStringLiteral("code"));
    node->Operator = ovapicoEqual;
    node->ExactMatch = true;
    node->SetFieldValue(code);
    CursorOf(table)->Disconnect();
  }

  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;
  TOVTable* sites = nullptr;
  TOVCursorInterface* cursor = nullptr;

 private:
  TDataSource m_siteSource{nullptr};
  std::vector<std::unique_ptr<TOVTable>> m_tables;
};

TEST_F(CursorTest, ReadsTheTransactionsUncommittedChangesBothWays) {
  ASSERT_EQ(SetText(transaction.get(), 23, u"code", QStringLiteral("Eastern")), 0);
  sites->Open();
  EXPECT_EQ(cursor->Get_RecordCount(), 3);
  EXPECT_EQ(Codes(*cursor), (QStringList{"North", "South", "Eastern"}));
  EXPECT_EQ(cursor->Position(), ovcpEOF);
  OARecordValues record{};
  int32_t sequence = -1;
  EXPECT_EQ(cursor->GetNextRecord(&record, sequence), 1011);
  EXPECT_EQ(cursor->GetPreviousRecord(&record, sequence), 0);
  EXPECT_EQ(record.recordId, 23);
  EXPECT_EQ(sequence, 2);
  EXPECT_EQ(cursor->GetPreviousRecord(&record, sequence), 0);
  EXPECT_EQ(cursor->GetPreviousRecord(&record, sequence), 0);
  EXPECT_EQ(cursor->GetPreviousRecord(&record, sequence), 1006);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->GoToPreviousRecord(), 1006);

  // Sort fields come with the next server cursor.
  TOVSortField* byCode = sites->SortFields().Add();
  byCode->SetFieldName(QStringLiteral("code"));
  byCode->SortOrder = ovapisoDescending;
  cursor->Disconnect();
  EXPECT_EQ(Codes(*cursor), (QStringList{"South", "North", "Eastern"}));
  EXPECT_EQ(cursor->GoToRecordSequence(1), 0);
  EXPECT_EQ(CurrentID(*cursor), 21);
  EXPECT_EQ(cursor->GoToNextRecord(), 0);
  EXPECT_EQ(cursor->GoToNextRecord(), 1011);
  EXPECT_EQ(cursor->Position(), ovcpEOF);
}

TEST_F(CursorTest, ADetailReadsItsMastersRecordOnlyAndSaysWhyItCannot) {
  sites->Open();
  sites->SetRecordID(21);
  TOVTable& warehouses = Warehouses();
  TOVCursorInterface* detail = CursorOf(warehouses);
  EXPECT_EQ(Codes(*detail), (QStringList{"W1", "W2"}));
  EXPECT_EQ(detail->Get_ParentRecordID(), 21);
  EXPECT_EQ(detail->Get_LastError(), 0);

  // The master on no record: no server cursor, 1007, reads without a handle.
  Exactly(*sites, QStringLiteral("Nowhere"));
  sites->Close();
  sites->Open();
  ASSERT_EQ(sites->GetRecordID(), COVAPIInvalidRecordID);
  detail->Disconnect();
  detail->Connect();
  EXPECT_FALSE(detail->Get_Connected());
  EXPECT_EQ(detail->Get_LastError(), 1007);
  OARecordValues record{};
  int32_t sequence = -1;
  EXPECT_EQ(detail->GetNextRecord(&record, sequence), COVAPIInvalidHandle);
  EXPECT_EQ(detail->Get_RecordCount(), -1);
  // A master source that is no table of this kind is no master record either.
  TDataSource noTable(nullptr);
  warehouses.SetMasterSource(&noTable);
  detail->Connect();
  EXPECT_EQ(detail->Get_LastError(), 1007);

  // An index the master's class lacks.
  warehouses.SetMasterSource(&SiteSource());
  sites->Filter().Clear();
  sites->Close();
  sites->Open();
  sites->SetRecordID(22);
  StreamIndexName(warehouses, QStringLiteral("noSuchIndex"));
  detail->Connect();
  EXPECT_FALSE(detail->Get_Connected());
  EXPECT_EQ(detail->Get_LastError(), 1003);
}

TEST_F(CursorTest, AnEmptyCursorStaysBeforeItsFirstRecord) {
  sites->Open();
  Exactly(*sites, QStringLiteral("Nowhere"));
  OARecordValues record{};
  int32_t sequence = -1;
  const int32_t status = cursor->GetNextRecord(&record, sequence);
  EXPECT_NE(status, 0);
  EXPECT_EQ(status, OAGotoFirst(cursor->Get_Handle()));  // the library's own answer
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->GoToNextRecord(), status);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->GoToEndOfTable(), 0);
  EXPECT_EQ(cursor->Position(), ovcpEOF);
  EXPECT_EQ(cursor->GetCurrentRecord(&record, sequence), 1011);
}

TEST_F(CursorTest, DeletingTheLastRecordLeavesNoneAndTellsTheTransaction) {
  TEventLog log;
  log.Listen(transaction.get());
  sites->Open();
  Exactly(*sites, QStringLiteral("East"));
  EXPECT_EQ(cursor->GoToNextRecord(), 0);
  EXPECT_EQ(cursor->Get_RecordCount(), 1);
  EXPECT_EQ(cursor->DeleteCurrentRecord(), 0);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->Get_RecordCount(), 0);
  EXPECT_TRUE(log.events.contains(QStringLiteral("h:5")));
  sites->Filter().Clear();
  cursor->Disconnect();
  EXPECT_EQ(Codes(*cursor), (QStringList{"North", "South"}));
}

TEST_F(CursorTest, AWriteThatEmptiesTheCursorPostsNoSequence) {
  sites->Open();
  Exactly(*sites, QStringLiteral("North"));
  ASSERT_EQ(cursor->GoToBeginningOfTable(), 0);
  ASSERT_EQ(cursor->GoToNextRecord(), 0);
  const QString renamed = QStringLiteral("Norden");
  const OAFieldEx values[] = {TextValue(u"code", renamed)};
  EXPECT_EQ(cursor->SetCurrentRecordValues(1, values, 0), 0);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), -1);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->Get_RecordCount(), 0);
  EXPECT_EQ(GetText(transaction.get(), 21, u"code"), renamed);

  // A write that keeps the record posts its place; no values posts the table's record.
  sites->Filter().Clear();
  cursor->Disconnect();
  ASSERT_EQ(cursor->GoToRecordID(22), 0);
  const QString text = QStringLiteral("the south");
  const OAFieldEx description[] = {TextValue(u"description", text)};
  EXPECT_EQ(cursor->SetCurrentRecordValues(1, description, 0), 0);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), 1);
  sites->Close();
  sites->Open();
  sites->SetRecNo(3);
  ASSERT_EQ(cursor->GoToRecordID(22), 0);
  EXPECT_EQ(cursor->SetCurrentRecordValues(0, nullptr, 0), 0);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), 2);

  // An insert stands on the new record.
  const QString west = QStringLiteral("West");
  const OAFieldEx code[] = {TextValue(u"code", west)};
  int32_t id = COVAPIInvalidRecordID;
  EXPECT_EQ(cursor->InsertNewRecord(1, code, id), 0);
  EXPECT_NE(id, COVAPIInvalidRecordID);
  EXPECT_EQ(cursor->Position(), ovcpNormal);
  EXPECT_EQ(CurrentID(*cursor), id);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), 3);
  EXPECT_EQ(cursor->Get_RecordCount(), 4);
}

TEST_F(CursorTest, ARefusedDeleteLeavesTheRefusalInTheTransactionsErrors) {
  TEventLog log;
  log.Listen(transaction.get());
  sites->Open();
  ASSERT_EQ(cursor->GoToRecordID(21), 0);
  EXPECT_EQ(cursor->DeleteCurrentRecord(), 1033);
  EXPECT_GT(transaction->Get_ErrorCount(), 0);
  EXPECT_TRUE(log.events.contains(QStringLiteral("h:6")));
  EXPECT_EQ(cursor->Get_RecordCount(), 3);

  // Every site: two are referred to, so none goes; the table reads its records again.
  transaction->ClearErrors(false);
  sites->First();
  TField* code = sites->FieldByName(QStringLiteral("code"));
  ASSERT_EQ(code->AsString(), QStringLiteral("North"));
  ASSERT_EQ(SetText(transaction.get(), 21, u"code", QStringLiteral("Nord")), 0);
  int32_t count = -1;
  EXPECT_EQ(cursor->DeleteCurrentDataSet(count), 1037);
  EXPECT_EQ(count, 0);
  EXPECT_GE(transaction->Get_ErrorCount(), 2);
  EXPECT_EQ(Codes(*cursor), (QStringList{"Nord", "South", "East"}));
  EXPECT_EQ(code->AsString(), QStringLiteral("Nord"));
}

TEST_F(CursorTest, ADetailDeletesOnlyItsMastersRecords) {
  sites->Open();
  sites->SetRecordID(21);
  TOVTable& warehouses = Warehouses();
  TOVCursorInterface* detail = CursorOf(warehouses);
  int32_t count = -1;
  EXPECT_EQ(detail->DeleteCurrentDataSet(count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(Codes(*detail).isEmpty());

  // With a filter, only what it lets through of the master's.
  sites->SetRecordID(22);
  TOVFieldFilterNode* node = warehouses.Filter().Add();
  node->SetFieldName(QStringLiteral("code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(QStringLiteral("W9"));
  detail->Disconnect();
  EXPECT_EQ(detail->DeleteCurrentDataSet(count), 0);
  EXPECT_EQ(count, 0);

  TOVTable& all = Table(QStringLiteral("BOWarehouse"));
  all.Open();
  EXPECT_EQ(Codes(*CursorOf(all)), QStringList{"W3"});
}

TEST_F(CursorTest, AfterAFilterChangeOrReconnectTheCursorStandsOnItsRecordAgain) {
  sites->Open();
  sites->SetRecordID(22);
  TOVFieldFilterNode* node = sites->Filter().Add();
  node->SetFieldName(QStringLiteral("code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(QStringLiteral("*th"));
  cursor->Disconnect();
  EXPECT_EQ(CurrentID(*cursor), 22);
  EXPECT_EQ(cursor->Position(), ovcpNormal);
  EXPECT_EQ(cursor->Get_RecordCount(), 2);

  cursor->Reconnect();
  EXPECT_EQ(CurrentID(*cursor), 22);

  // Not while the table is closed, nor to a record the filter now leaves out.
  sites->Close();
  cursor->Connect();
  cursor->Reconnect();
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  sites->SetFilter(TOVFilter(nullptr));
  sites->Open();
  sites->SetRecordID(23);
  ASSERT_EQ(sites->GetRecordID(), 23);
  node = sites->Filter().Add();
  node->SetFieldName(QStringLiteral("code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(QStringLiteral("*th"));
  cursor->Reconnect();
  EXPECT_EQ(cursor->Position(), ovcpBOF);
}

TEST_F(CursorTest, IdsCompareInCursorOrderAndNotWithoutACursor) {
  sites->Open();
  cursor->Disconnect();
  EXPECT_EQ(cursor->CompareIDs(21, 22), 0);
  EXPECT_FALSE(cursor->Get_Connected());
  cursor->Connect();
  EXPECT_EQ(cursor->CompareIDs(21, 22), -1);
  EXPECT_EQ(cursor->CompareIDs(22, 21), 1);
  EXPECT_EQ(cursor->CompareIDs(22, 22), 0);
  EXPECT_EQ(cursor->CompareIDs(21, kNoSuchObject), 0);
}

TEST_F(CursorTest, CommitsRefreshesAndIdsReachTheTable) {
  auto& watched = static_cast<TCommitWatchingTable&>(*sites);
  sites->Open();
  // The cursor is in its transaction's list and answers for the table.
  EXPECT_TRUE(transaction->Get_Cursors()->IsProxyInList(cursor));
  EXPECT_EQ(cursor->Get_Transaction().get(), static_cast<IOVTransaction*>(transaction.get()));
  ASSERT_EQ(SetText(transaction.get(), 23, u"code", QStringLiteral("Eastern")), 0);
  watched.allowCommit = false;
  EXPECT_FALSE(transaction->Commit(false, false));
  watched.allowCommit = true;
  EXPECT_TRUE(transaction->Commit(false, false));
  EXPECT_TRUE(watched.calls.contains(QStringLiteral("before commit")));
  EXPECT_TRUE(watched.calls.contains(QStringLiteral("after commit 1")));
  // A new id reaches the table's records.
  sites->SetRecordID(22);
  transaction->RemapID(22, 99);
  EXPECT_EQ(sites->GetRecordID(), 99);
  transaction->RemapID(99, 22);

  // The transaction's refresh makes the server cursor again and reads the
  // table's record again, where it stands.
  TField* code = sites->FieldByName(QStringLiteral("code"));
  ASSERT_EQ(SetText(transaction.get(), 22, u"code", QStringLiteral("Sud")), 0);
  EXPECT_EQ(code->AsString(), QStringLiteral("South"));
  cursor->Refresh();
  EXPECT_EQ(sites->GetRecordID(), 22);
  EXPECT_EQ(code->AsString(), QStringLiteral("Sud"));
  EXPECT_EQ(CurrentID(*cursor), 22);
  // An empty table is read again without its record.
  TOVFilter nowhere(nullptr);
  TOVFieldFilterNode* node = nowhere.Add();
  node->SetFieldName(QStringLiteral("code"));
  node->Operator = ovapicoEqual;
  node->ExactMatch = true;
  node->SetFieldValue(QStringLiteral("Nowhere"));
  sites->SetFilter(nowhere);
  ASSERT_TRUE(sites->IsEmpty());
  EXPECT_NO_THROW(cursor->Refresh());
  EXPECT_TRUE(sites->IsEmpty());

  // A cursor that cannot be made again closes the table.
  sites->SetFilter(TOVFilter(nullptr));
  ASSERT_FALSE(sites->IsEmpty());
  StreamIndexName(*sites, QStringLiteral("noSuchIndex"));
  cursor->Refresh();
  EXPECT_FALSE(sites->Active());

  // Another parent takes the cursor out of the transaction's list.
  sites->SetTransaction(nullptr);
  EXPECT_FALSE(transaction->Get_Cursors()->IsProxyInList(cursor));
  EXPECT_FALSE(cursor->Get_Transaction());
}
