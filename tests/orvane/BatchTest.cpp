/*
 * Drives the batch calls of the C interface end to end: a batch is prepared on a transaction for
 * one class and a fixed list of fields, records are added by id, one save writes them into the
 * transaction, and a commit makes them visible through the root. Refusals surface in three places
 * that the tests compare: the status of the call, the failed count of the save, and the error list
 * of the transaction. Values are matched to fields by position, so each record must follow the
 * order given at preparation.
 */
#include "tests/orvane/OrvaneFixture.h"

namespace {

OAField RecordId(int32_t id) {
  OAField f{};
  f.type = OA_TYPE_RECORD_ID;
  f.value.asInt = id;
  return f;
}
OAField Enumerated(int32_t value) {
  OAField f{};
  f.type = OA_TYPE_ENUMERATED;
  f.value.asInt = value;
  return f;
}

// AddStatus builds its values in this order; changing one without the other puts the id where the
// status belongs, which the batch refuses.
const OAString kStatusFields[] = {"id", "status"};

}  // namespace

class BatchTest : public PlanFixture {
 protected:
  // The handle goes to Keep together with its release function, so no test here releases a
  // transaction itself.
  OAHandle Start(OAHandle parent) {
    return Keep(OAStartTransaction(parent, OA_TRN_READ_WRITE, "batch"), OAReleaseTransaction);
  }
  // n purchase orders of status 1, committed; their ids in order.
  std::vector<int32_t> CreateOrders(int n) {
    const OAHandle trn = Start(root);
    // Sized up front because each create call writes the new id straight into its own slot.
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // A named local, since the field below holds only a pointer to these bytes and they must
      // outlive the create call.
      const QByteArray code = "PO-" + QByteArray::number(i);
      OAFieldEx values[2] = {{"code", {}}, {"status", Enumerated(1)}};
      values[0].field.type = OA_TYPE_STRING;
      values[0].field.value.asString = code.constData();
      EXPECT_EQ(OACreateObject(trn, "BOPurchaseOrder", values, 2, &ids[size_t(i)]), 0);
    }
    EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    return ids;
  }
  // Record id -> status of every purchase order, as the transaction sees them.
  std::map<int32_t, int32_t> Statuses(OAHandle trn) {
    const OAString names[] = {"status"};
    const OAHandle cursor = OACreateCursor(trn, "BOPurchaseOrder", names, 1, "", 0);
    EXPECT_NE(cursor, OA_NULL_HANDLE);
    OASetFetchBuffer(cursor, 1000);
    std::map<int32_t, int32_t> out;
    OARecordValues record{};
    // Any nonzero status ends the walk, so callers that need every order also compare the size of
    // the map.
    for (int32_t s = OAGotoFirst(cursor); s == 0; s = OAGotoNext(cursor)) {
      EXPECT_EQ(OAGetCurrentValues(cursor, &record), 0);
      out[record.recordId] = record.values[0].value.asInt;
    }
    OAReleaseCursor(cursor);
    return out;
  }
  int32_t AddStatus(OAHandle batch, int32_t id, int32_t status) {
    const OAField values[2] = {RecordId(id), Enumerated(status)};
    return OABatchNewObject(batch, values, 2, 1);
  }
};

TEST_F(BatchTest, TenThousandStatusesInOneSaveWithTheBadRecordReported) {
  const std::vector<int32_t> ids = CreateOrders(10000);
  const OAHandle trn = Start(root);
  const OAHandle batch = OABatchPrepare(trn, "BOPurchaseOrder", kStatusFields, 2);
  ASSERT_NE(batch, OA_NULL_HANDLE);
  constexpr int32_t kMissing = 1999999999;
  for (size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(AddStatus(batch, ids[i], 3), 0);
    // The missing id follows 5001 good records and precedes 4999 more, so the final check shows
    // that records on both sides of it are written.
    if (i == 5000) {
      ASSERT_EQ(AddStatus(batch, kMissing, 3), 0) << "found out when saved";
    }
  }
  // Starts at a value no expected count has, so a save that leaves it untouched cannot pass.
  int32_t failed = -1;
  EXPECT_EQ(OABatchSaveRecords(batch, &failed), OA_RECORD_NOT_FOUND);
  EXPECT_EQ(failed, 1);
  int32_t count = 0;
  // Errors are read from the transaction, not from the batch.
  const OAError* errors = OAGetLastErrors(trn, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(errors[0].recordId, kMissing);
  EXPECT_EQ(errors[0].code, OA_RECORD_NOT_FOUND);
  EXPECT_EQ(errors[0].severity, 1);

  EXPECT_EQ(Statuses(root).begin()->second, 1) << "nothing reaches the store before the commit";
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
  const std::map<int32_t, int32_t> statuses = Statuses(root);
  // Checked before the loop, because at() throws on an absent id.
  ASSERT_EQ(statuses.size(), ids.size());
  for (int32_t id : ids) ASSERT_EQ(statuses.at(id), 3) << id;

  // The batch was emptied by the save: saving again writes nothing.
  EXPECT_EQ(OABatchSaveRecords(batch, &failed), 0);
  EXPECT_EQ(failed, 0);
  // Released by hand, not through Keep, so that the second release can be seen to fail.
  EXPECT_EQ(OAReleaseBatch(batch), 0);
  EXPECT_EQ(OAReleaseBatch(batch), OA_INVALID_HANDLE);
}

TEST_F(BatchTest, EachRefusedRecordIsReportedOnceAndTheOthersWritten) {
  // Warehouse supply orders may not be changed (access 0).
  QString error;
  ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                "Orvane", "2_008", "orders",
                WriteFile("orders.txt", QByteArray(kPlanData) + "BOPurchaseOrder id=80 code=\"P\" status=1\n"
                                                                "BOWarehouseSupplyOrder id=81 code=\"W\"\n"
                                                                "BOPurchaseOrder id=82 code=\"Q\" status=1\n"),
                kPlanPasswords, &error),
            0)
      << error.toStdString();
  const OAHandle session = LogOn("admin", "S3cret!", "orders");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle trn = Start(OAGetRootTrn(session));
  // An ancestor's name takes the objects of every class below it.
  const OAString fields[] = {"calculatedStatus", "id"};
  // The id stands second here, so its place in the list is free as long as the values follow it.
  const OAHandle batch = OABatchPrepare(trn, "BOSupplyOrder", fields, 2);
  ASSERT_NE(batch, OA_NULL_HANDLE);
  const auto add = [&](OAField value, int32_t id) {
    const OAField values[2] = {value, RecordId(id)};
    return OABatchNewObject(batch, values, 2, 1);
  };
  // Same number, different type tag: only the type can cause the refusal.
  OAField integer = Enumerated(2);
  integer.type = OA_TYPE_INTEGER;
  EXPECT_EQ(add(Enumerated(2), 80), 0);
  EXPECT_EQ(add(Enumerated(2), 81), 0);
  EXPECT_EQ(add(Enumerated(2), 21), 0);
  EXPECT_EQ(add(integer, 82), OA_UNDEFINED) << "a value of another type";
  // The same id again, now well typed. It is written, yet the refused attempt before it still
  // counts.
  EXPECT_EQ(add(Enumerated(4), 82), 0);
  int32_t failed = -1;
  EXPECT_EQ(OABatchSaveRecords(batch, &failed), OA_ACCESS_DENIED) << "the first refusal's status";
  // Three refusals: 81 and 21 found by the save, and the mistyped 82 already turned away when
  // added.
  EXPECT_EQ(failed, 3);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(trn, &count);
  std::vector<std::tuple<int32_t, int32_t, int32_t>> seen;
  for (int32_t i = 0; i < count; ++i) seen.emplace_back(errors[i].recordId, errors[i].code, errors[i].classId);
  using E = std::tuple<int32_t, int32_t, int32_t>;
  EXPECT_EQ(seen, (std::vector<E>{E{81, OA_ACCESS_DENIED, 65}, E{21, OA_RECORD_NOT_FOUND, 40},
                                  E{82, OA_UNDEFINED, 48}}));
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);

  // Hides the fixture's root, which belongs to another session; the results must be read from the
  // database created above.
  const OAHandle root = OAGetRootTrn(session);
  const OAString names[] = {"calculatedStatus"};
  // 80 takes its 2, 81 stays at 1 because its change was denied, and 82 has the 4 of its second
  // attempt.
  const std::pair<int32_t, int32_t> expected[] = {{80, 2}, {81, 1}, {82, 4}};
  for (const auto& [id, status] : expected) {
    const OAHandle object = OAGetObject(root, id);
    const OAField* values = nullptr;
    ASSERT_EQ(OAGetValues(object, names, 1, &values), 0);
    // Read before the object is released, since the values are not owned by the test.
    EXPECT_EQ(values[0].value.asInt, status) << id;
    OAReleaseObject(object);
  }
  OAReleaseBatch(batch);
}

TEST_F(BatchTest, BadPreparationsAndRecordsAreRefused) {
  const OAHandle trn = Start(root);
  const OAString noId[] = {"status"}, twoIds[] = {"id", "ID"}, unknown[] = {"id", "noSuchField"};
  struct Case {
    OAHandle transaction;
    const char* cls;
    const OAString* names;
    int32_t count;
  };
  // Each case departs from a valid preparation in one respect: no id, a doubled id, an unknown
  // field or class, no names, a zero count, or an invalid transaction handle.
  for (const Case& c : {Case{trn, "BOPurchaseOrder", noId, 1}, Case{trn, "BOPurchaseOrder", twoIds, 2},
                        Case{trn, "BOPurchaseOrder", unknown, 2}, Case{trn, "NoSuchClass", kStatusFields, 2},
                        Case{trn, "BOPurchaseOrder", nullptr, 2}, Case{trn, "BOPurchaseOrder", kStatusFields, 0},
                        Case{987654, "BOPurchaseOrder", kStatusFields, 2}})
    EXPECT_EQ(OABatchPrepare(c.transaction, c.cls, c.names, c.count), OA_NULL_HANDLE) << c.cls << " " << c.count;

  const OAHandle batch = Keep(OABatchPrepare(trn, "BOPurchaseOrder", kStatusFields, 2), OAReleaseBatch);
  ASSERT_NE(batch, OA_NULL_HANDLE);
  const OAField values[2] = {RecordId(50), Enumerated(3)};
  EXPECT_EQ(OABatchNewObject(batch, values, 1, 1), OA_UNDEFINED) << "a value short";
  EXPECT_EQ(OABatchNewObject(batch, values, 2, 0), OA_UNDEFINED) << "another flag";
  EXPECT_EQ(OABatchNewObject(batch, nullptr, 2, 1), OA_UNDEFINED);
  const OAField swapped[2] = {Enumerated(3), RecordId(50)};
  EXPECT_EQ(OABatchNewObject(batch, swapped, 2, 1), OA_UNDEFINED) << "the id of another type";
  EXPECT_EQ(OABatchNewObject(987654, values, 2, 1), OA_INVALID_HANDLE);
  int32_t failed = -1;
  // Unlike the mistyped status of order 82 in the previous test, these refusals leave no trace in
  // the save: none of them came with a usable id in a well-formed call.
  EXPECT_EQ(OABatchSaveRecords(batch, &failed), 0) << "nothing was taken";
  EXPECT_EQ(failed, 0);

  // Through the root nothing is written.
  const OAHandle read = Keep(OABatchPrepare(root, "BOPurchaseOrder", kStatusFields, 2), OAReleaseBatch);
  ASSERT_NE(read, OA_NULL_HANDLE);
  // Adding is accepted even on the root; the refusal comes at the save, which also takes a null
  // pointer for the failed count.
  EXPECT_EQ(AddStatus(read, 50, 3), 0);
  EXPECT_EQ(OABatchSaveRecords(read, nullptr), OA_READ_ONLY_GRANTED);
}
