// The cursor proxy in an applet transaction over a plan: reading, moving,
// writing and deleting, details of a master's record, reconnecting to the
// table's record, comparing ids and the relays to the table.

#include "data/OVDataSet_CO_Cursor.h"
#include "tests/data/SessionFixture.h"
#include "tests/data/TestTable.h"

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

class CursorTest : public SessionFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    TLibrarySpy::Instance().Reset();
    ASSERT_NO_FATAL_FAILURE(CreateDatabase(QStringLiteral("plan01"), kCursorPlan));
    MakeProxies();
    session = Session();
    transaction = Transaction(Root(session).get());
    Describe(sites, QStringLiteral("BOSite"));
    Describe(warehouses, QStringLiteral("BOWarehouse"));
    cursor = CursorOf(sites);
  }
  void TearDown() override {
    for (const ComPtr<TOVCursorInterface>& c : m_cursors) {
      c->Set_Transaction(nullptr);
      c->DetachTable();
    }
    m_cursors.clear();
    cursor.Reset();
    transaction.Reset();
    session.Reset();
    SessionFixture::TearDown();
  }

  void Describe(TTestTable& table, const QString& className) {
    table.tableName = className;
    table.classID = session->GetClassID(className);
    table.visibleFields = {QStringLiteral("code")};
    table.LoadDescriptions(session->Get_Handle());
  }
  ComPtr<TOVCursorInterface> CursorOf(TTestTable& table) {
    ComPtr<TOVCursorInterface> c(new TOVCursorInterface(&table));
    c->Set_Transaction(transaction.get());
    m_cursors.push_back(c);
    return c;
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
  void Exactly(TTestTable& table, const QString& code) {
    table.Filter().Clear();
    TOVFieldFilterNode* node = table.Filter().Add();
    node->SetFieldName(QStringLiteral("code"));
    node->Operator = ovapicoEqual;
    node->ExactMatch = true;
    node->SetFieldValue(code);
    cursor->Disconnect();
  }

  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;
  TTestTable sites, warehouses;
  ComPtr<TOVCursorInterface> cursor;

 private:
  std::vector<ComPtr<TOVCursorInterface>> m_cursors;
};

TEST_F(CursorTest, ReadsTheTransactionsUncommittedChangesBothWays) {
  ASSERT_EQ(SetText(transaction.get(), 23, u"code", QStringLiteral("Eastern")), 0);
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
  TOVSortField* byCode = sites.SortFields().Add();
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
  sites.recordID = 21;
  warehouses.master = &sites;
  warehouses.indexName = QStringLiteral("warehousePV");
  ComPtr<TOVCursorInterface> detail = CursorOf(warehouses);
  EXPECT_EQ(Codes(*detail), (QStringList{"W1", "W2"}));
  EXPECT_EQ(detail->Get_ParentRecordID(), 21);
  EXPECT_EQ(detail->Get_LastError(), 0);

  // The master on no record: no server cursor, 1007, reads without a handle.
  sites.recordID = COVAPIInvalidRecordID;
  detail->Disconnect();
  detail->Connect();
  EXPECT_FALSE(detail->Get_Connected());
  EXPECT_EQ(detail->Get_LastError(), 1007);
  OARecordValues record{};
  int32_t sequence = -1;
  EXPECT_EQ(detail->GetNextRecord(&record, sequence), COVAPIInvalidHandle);
  EXPECT_EQ(detail->Get_RecordCount(), -1);
  // A master source that is no table of this kind is no master record either.
  warehouses.master = nullptr;
  warehouses.hasMasterSource = true;
  detail->Connect();
  EXPECT_EQ(detail->Get_LastError(), 1007);

  // An index the master's class lacks.
  warehouses.master = &sites;
  sites.recordID = 22;
  warehouses.indexName = QStringLiteral("noSuchIndex");
  detail->Connect();
  EXPECT_FALSE(detail->Get_Connected());
  EXPECT_EQ(detail->Get_LastError(), 1003);
}

TEST_F(CursorTest, AnEmptyCursorStaysBeforeItsFirstRecord) {
  Exactly(sites, QStringLiteral("Nowhere"));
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
  Exactly(sites, QStringLiteral("East"));
  EXPECT_EQ(cursor->GoToNextRecord(), 0);
  EXPECT_EQ(cursor->Get_RecordCount(), 1);
  EXPECT_EQ(cursor->DeleteCurrentRecord(), 0);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->Get_RecordCount(), 0);
  EXPECT_TRUE(log.events.contains(QStringLiteral("h:5")));
  sites.Filter().Clear();
  cursor->Disconnect();
  EXPECT_EQ(Codes(*cursor), (QStringList{"North", "South"}));
}

TEST_F(CursorTest, AWriteThatEmptiesTheCursorPostsNoSequence) {
  Exactly(sites, QStringLiteral("North"));
  ASSERT_EQ(cursor->GoToNextRecord(), 0);
  const QString renamed = QStringLiteral("Norden");
  const OAFieldEx values[] = {TextValue(u"code", renamed)};
  EXPECT_EQ(cursor->SetCurrentRecordValues(1, values), 0);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), -1);
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  EXPECT_EQ(cursor->Get_RecordCount(), 0);
  EXPECT_EQ(GetText(transaction.get(), 21, u"code"), renamed);

  // A write that keeps the record posts its place; no values posts the table's record.
  sites.Filter().Clear();
  cursor->Disconnect();
  ASSERT_EQ(cursor->GoToRecordID(22), 0);
  const QString text = QStringLiteral("the south");
  const OAFieldEx description[] = {TextValue(u"description", text)};
  EXPECT_EQ(cursor->SetCurrentRecordValues(1, description), 0);
  EXPECT_EQ(cursor->Get_PostedRecordSequence(), 1);
  sites.recordNumber = 3;
  EXPECT_EQ(cursor->SetCurrentRecordValues(0, nullptr), 0);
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
  ASSERT_EQ(cursor->GoToRecordID(21), 0);
  EXPECT_EQ(cursor->DeleteCurrentRecord(), 1033);
  EXPECT_GT(transaction->Get_ErrorCount(), 0);
  EXPECT_TRUE(log.events.contains(QStringLiteral("h:6")));
  EXPECT_EQ(cursor->Get_RecordCount(), 3);

  // Every site: two are referred to, so none goes.
  transaction->ClearErrors(false);
  int32_t count = -1;
  EXPECT_EQ(cursor->DeleteCurrentDataSet(count), 1037);
  EXPECT_EQ(count, 0);
  EXPECT_GE(transaction->Get_ErrorCount(), 2);
  EXPECT_EQ(Codes(*cursor), (QStringList{"North", "South", "East"}));
  EXPECT_TRUE(sites.calls.contains(QStringLiteral("resync")));
}

TEST_F(CursorTest, ADetailDeletesOnlyItsMastersRecords) {
  sites.recordID = 21;
  warehouses.master = &sites;
  warehouses.indexName = QStringLiteral("warehousePV");
  ComPtr<TOVCursorInterface> detail = CursorOf(warehouses);
  int32_t count = -1;
  EXPECT_EQ(detail->DeleteCurrentDataSet(count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(Codes(*detail).isEmpty());

  // With a filter, only what it lets through of the master's.
  sites.recordID = 22;
  detail->Disconnect();
  TOVFieldFilterNode* node = warehouses.Filter().Add();
  node->SetFieldName(QStringLiteral("code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(QStringLiteral("W9"));
  EXPECT_EQ(detail->DeleteCurrentDataSet(count), 0);
  EXPECT_EQ(count, 0);

  TTestTable all;
  Describe(all, QStringLiteral("BOWarehouse"));
  const ComPtr<TOVCursorInterface> allCursor = CursorOf(all);
  EXPECT_EQ(Codes(*allCursor), QStringList{"W3"});
  allCursor->DetachTable();
}

TEST_F(CursorTest, AfterAFilterChangeOrReconnectTheCursorStandsOnItsRecordAgain) {
  ASSERT_EQ(cursor->GoToRecordID(22), 0);
  sites.recordID = 22;  // the record the table stands on
  TOVFieldFilterNode* node = sites.Filter().Add();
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
  sites.active = false;
  cursor->Reconnect();
  EXPECT_EQ(cursor->Position(), ovcpBOF);
  sites.active = true;
  sites.recordID = 23;
  cursor->Reconnect();
  EXPECT_EQ(cursor->Position(), ovcpBOF);
}

TEST_F(CursorTest, IdsCompareInCursorOrderAndNotWithoutACursor) {
  EXPECT_EQ(cursor->CompareIDs(21, 22), 0);
  EXPECT_FALSE(cursor->Get_Connected());
  cursor->Connect();
  EXPECT_EQ(cursor->CompareIDs(21, 22), -1);
  EXPECT_EQ(cursor->CompareIDs(22, 21), 1);
  EXPECT_EQ(cursor->CompareIDs(22, 22), 0);
  EXPECT_EQ(cursor->CompareIDs(21, 999), 0);
}

TEST_F(CursorTest, CommitsRefreshesAndIdsReachTheTable) {
  // The cursor is in its transaction's list and answers for the table.
  EXPECT_TRUE(transaction->Get_Cursors()->IsProxyInList(cursor.get()));
  EXPECT_EQ(cursor->Get_Transaction().get(), static_cast<IOVTransaction*>(transaction.get()));
  ASSERT_EQ(SetText(transaction.get(), 23, u"code", QStringLiteral("Eastern")), 0);
  sites.allowCommit = false;
  EXPECT_FALSE(transaction->Commit(false, false));
  sites.allowCommit = true;
  EXPECT_TRUE(transaction->Commit(false, false));
  EXPECT_TRUE(sites.calls.contains(QStringLiteral("before commit")));
  EXPECT_TRUE(sites.calls.contains(QStringLiteral("after commit 1")));
  transaction->RemapID(5, 6);
  EXPECT_TRUE(sites.calls.contains(QStringLiteral("remap 5 6")));

  // The transaction's refresh makes the server cursor again and resyncs the table.
  ASSERT_EQ(cursor->GoToRecordID(22), 0);
  sites.recordID = 22;
  sites.calls.clear();
  cursor->Refresh();
  EXPECT_EQ(sites.calls, QStringList{"resync exact"});
  EXPECT_EQ(CurrentID(*cursor), 22);
  sites.empty = true;
  sites.calls.clear();
  cursor->Refresh();
  EXPECT_EQ(sites.calls, QStringList{"resync"});

  // A cursor that cannot be made again closes the table.
  sites.empty = false;
  sites.tableName = QStringLiteral("NoSuchClass");
  cursor->Refresh();
  EXPECT_TRUE(sites.calls.contains(QStringLiteral("close")));
  EXPECT_FALSE(sites.active);

  // Another parent takes the cursor out of the transaction's list.
  cursor->Set_Transaction(nullptr);
  EXPECT_FALSE(transaction->Get_Cursors()->IsProxyInList(cursor.get()));
  EXPECT_FALSE(cursor->Get_Transaction());
}
