// The client library's calls against the embedded server and against an
// orvane-server process on a temporary socket, the same answers both ways:
// logons, metadata, events, commits, cursors and locks.

#include "RemoteFixture.h"

namespace remote_test {
namespace {

// Runs every BothWays test twice: the parameter false keeps the host empty and reaches the
// embedded server, true reaches the fixture's process over its socket, and the name generator
// shows which run failed. Apart from the logon and metadata checks, the tests write in a
// transaction started under a session's root, commit it and look at the outcome through the root,
// another session or a callback. Sessions, transactions and cursors are wrapped in Keep, so they
// last until TearDown, longer than the locals of a test. A callback that points at a local log
// must therefore be unregistered before the test returns.
INSTANTIATE_TEST_SUITE_P(, BothWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Remote" : "Embedded"; });

TEST_P(BothWays, LogsOnAndAnswersMetadata) {
  const OAHandle server = Server();
  int32_t count = 0;
  const OAHandle* metas = OAGetAvailableMetas(server, &count);
  ASSERT_GE(count, 1);
  EXPECT_EQ(Text(OAGetMetaName(metas[0])), "Orvane");
  const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
  const OAString* names = OAGetAvailableDatabases(server, meta, &count);
  EXPECT_TRUE(Texts(names, count).contains("plan01"));

  // Not wrapped in Keep, since no handle comes back. The reason is read right after each refusal,
  // and it tells a wrong password from an unknown user.
  EXPECT_EQ(OACreateSession(server, "admin", "wrong", "plan01", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
  EXPECT_EQ(OACreateSession(server, "nobody", "x", "plan01", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_USER_NOT_FOUND);

  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const int32_t site = OAGetClassID(admin, "BOSite");
  EXPECT_GT(site, 0);
  EXPECT_EQ(Text(OAGetClassName(admin, site)), "BOSite");
  EXPECT_EQ(OAGetClassID(admin, "NoSuchClass"), OA_INVALID_CLASS_ID);
  names = OAGetTableNames(admin, &count);
  EXPECT_TRUE(Texts(names, count).contains("BOWarehouseSKUItem"));
  names = OAGetConnectedUsers(planner, ovapiTrue, ovapiTrue, &count);
  // Session connects to the server anew for each user, so the two are on separate connections and
  // still appear in one list. The comparison is exact: the refused logons above must have left no
  // entry, and the order counts.
  EXPECT_EQ(Texts(names, count), (QStringList{"admin", "planner"}));
  EXPECT_EQ(Text(OAGetTransactionName(OAGetRootTrn(admin))), "Root");
}

// The metadata answers are the same both ways, and kept beyond the next call.
TEST_P(BothWays, AnswersTheSchemaAndClassEvents) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  int32_t count = 0;
  // With ovapiTrue the list holds at least as many fields as with ovapiFalse, which the count in
  // own checks below.
  const OAFieldDescription* fields = OAGetFields(admin, "BOSite", ovapiTrue, &count);
  ASSERT_GT(count, 0);
  QStringList names;
  for (int32_t i = 0; i < count; ++i) names << Text(fields[i].name);
  EXPECT_TRUE(names.contains("code"));
  const int32_t site = int32_t(names.indexOf("siteGroupP"));
  // indexOf gives -1 for a missing name; stopping here keeps fields[site] from reading before the
  // array.
  ASSERT_GE(site, 0);
  EXPECT_EQ(fields[site].type, OA_TYPE_REFERENCE);
  EXPECT_EQ(Text(fields[site].relatedClass), "BOSiteGroup");
  int32_t own = 0;
  // Also the second call that must leave the first array intact: fields[0] is read again after it
  // and compared with the copy in names.
  OAGetFields(admin, "BOSite", ovapiFalse, &own);
  EXPECT_LE(own, count);
  EXPECT_EQ(Text(fields[0].name), names[0]) << "kept beyond the next call";
  EXPECT_EQ(OAGetFields(admin, "NoSuchClass", ovapiTrue, &count), nullptr);

  EXPECT_EQ(OAIsDescendentOf(admin, "BOWarehouseSKUItem", "BOWarehouseItem"), ovapiTrue);
  EXPECT_EQ(OAIsDescendentOf(admin, "BOSite", "BOWarehouseItem"), ovapiFalse);
  EXPECT_EQ(Text(OAGetBaseClass(admin, "BOWarehouseSKUItem")), "BOWarehouseItem");
  EXPECT_TRUE(Texts(OAGetDescendents(admin, "BOWarehouseItem", &count), count).contains("BOWarehouseSKUItem"));
  EXPECT_EQ(OAGetClassRootAccess(admin, "BOSite"), 1);
  // An unknown class is answered with a number of its own, 3, not with the 1 of BOSite.
  EXPECT_EQ(OAGetClassRootAccess(admin, "NoSuchClass"), 3);
  EXPECT_EQ(Text(OAFormatMessage(admin, OA_LOCK_REFUSED, 0)), "Another session holds a lock on what is to be changed.");
  EXPECT_EQ(OAChangeSessionLanguage(admin, "x"), OA_UNDEFINED);

  // A subscriber hears of commits into its class.
  const OAHandle planner = Session("planner", "plan");
  // The library holds only a pointer to this log, handed back to the callback as userData, so the
  // log has to outlive the registration.
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(planner, &CallbackLog::Callback, &log), 0);
  const int32_t siteClass = OAGetClassID(planner, "BOSite");
  ASSERT_EQ(OASubscribeToTableTriggers(planner, "BOSite", OA_TRIGGER_INSERT, 0), 0);
  EXPECT_EQ(OASubscribeToTableTriggers(planner, "NoSuchClass", OA_TRIGGER_INSERT, 0), OA_UNDEFINED);
  const OAHandle work = Start(OAGetRootTrn(admin));
  int32_t id = 0;
  ASSERT_EQ(CreateSite(work, "East", &id), 0);
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
  // The class, then the writer and the number of its commit.
  EXPECT_EQ(log.WaitFor(1), QStringList{QStringLiteral("5:0:%1,admin,1").arg(siteClass)});
  ASSERT_EQ(OAUnsubscribeToTableTriggers(planner, "BOSite"), 0);
  // The planner session lives on until TearDown but the log ends with this test, so the callback
  // has to go first.
  EXPECT_EQ(OARegisterEventCallback(planner, nullptr, nullptr), 0);
}

TEST_P(BothWays, CommitsWritesAndReportsConflicts) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  int32_t id = 0;
  ASSERT_EQ(CreateSite(work, "South", &id), 0);
  EXPECT_GT(id, 0);
  // Code turns a failed read into the text "status N", so the missing object shows up as a plain
  // string comparison and the helper needs no error path.
  EXPECT_EQ(Code(root, id), "status -3") << "not in the root before the commit";
  std::vector<int> progress;
  // The progress callback is a plain function pointer, so its lambda cannot capture; it reaches
  // the vector through this static. The static survives from the embedded run to the remote one
  // and is pointed at the new vector each time.
  static std::vector<int>* seen;
  seen = &progress;
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, [](int16_t percent, OAString, int32_t, OAHandle) { seen->push_back(percent); },
                     1),
            0);
  ASSERT_FALSE(progress.empty()) << "progress delivered before the commit returns";
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(Code(root, id), "South");

  // Two writers of one object: the second commit conflicts, with the object in its error.
  const OAHandle first = Start(root), second = Start(root);
  const OAHandle a = Keep(OAGetObject(first, 21), OAReleaseObject), b = Keep(OAGetObject(second, 21), OAReleaseObject);
  const OAString code[] = {"code"};
  const OAField* read = nullptr;
  ASSERT_EQ(OAGetValues(a, code, 1, &read), 0);
  ASSERT_EQ(OAGetValues(b, code, 1, &read), 0);
  EXPECT_EQ(Text(read[0].value.asString), "North");
  OAFieldEx change{};
  change.name = "code";
  change.field.type = OA_TYPE_STRING;
  change.field.value.asString = "First";
  ASSERT_EQ(OASetValues(a, &change, 1), 0);
  change.field.value.asString = "Second";
  ASSERT_EQ(OASetValues(b, &change, 1), 0);
  // Only the type changes; the field still holds the string. The refused call leaves the
  // transaction with its earlier write, so its commit below still has something to conflict.
  change.field.type = OA_TYPE_INTEGER;
  EXPECT_EQ(OASetValues(b, &change, 1), OA_UNDEFINED) << "a value of another type";
  ASSERT_EQ(OACommit(first, ovapicfNormal, 0, nullptr, 0), 0);
  // ovapicfWithRestart does not get past this conflict: the commit still fails, and the root keeps
  // "First".
  EXPECT_EQ(OACommit(second, ovapicfWithRestart, 0, nullptr, 0), OA_COMMIT_CONFLICT);
  int32_t count = 0;
  // The errors are read and formatted before the list is asked for again, because that second call
  // returns null.
  const OAError* errors = OAGetLastErrors(second, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(errors[0].code, OA_COMMIT_CONFLICT);
  EXPECT_EQ(errors[0].recordId, 21);
  EXPECT_TRUE(Text(OAFormatError(admin, &errors[0], 0)).contains("BOSite 21")) << Text(OAFormatError(admin, &errors[0], 0)).toStdString();
  EXPECT_EQ(OAGetLastErrors(second, &count), nullptr) << "handed out once";
  EXPECT_EQ(Code(root, 21), "First");
  EXPECT_EQ(OAStartTransaction(OA_NULL_HANDLE, OA_TRN_READ_WRITE, "x"), OA_NULL_HANDLE);
  EXPECT_EQ(OACommit(root, ovapicfNormal, 0, nullptr, 0), 0) << "the root has nothing to commit";
}

TEST_P(BothWays, CursorsReadInBlocksSortedAndFiltered) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  for (int i = 0; i < 250; ++i) {
    // Padding to three digits makes text order equal number order (7 becomes "Site 007"). The
    // filter below relies on it too: unpadded, "^Site 1" would match 1, 10 to 19 and 100 to 199,
    // 111 sites instead of 100.
    const QByteArray code = QByteArray("Site ") + QByteArray::number(i).rightJustified(3, '0');
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, code.constData(), &id), 0);
  }
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);

  const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OAAddSortField(sort, "code", ovapisoDescending), 0);
  const OAString fields[] = {"code", "id"};
  const OAHandle cursor = Keep(OACreateCursor(root, "BOSite", fields, 2, nullptr, sort), OAReleaseCursor);
  ASSERT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
  // Far smaller than the 252 records (250 made here and two of the plan), so the loop below has to
  // cross from block to block.
  ASSERT_EQ(OASetFetchBuffer(cursor, 7), 0);
  EXPECT_EQ(OAGetCount(cursor), 252);
  QStringList codes;
  std::vector<int32_t> ids;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) {
    codes << Text(record.values[0].value.asString);
    ids.push_back(record.recordId);
    EXPECT_EQ(record.values[1].value.asInt, record.recordId);
    EXPECT_GT(record.version, 0);
  }
  ASSERT_EQ(codes.size(), 252);
  // Sorting a copy on this side checks the server's order independently. Index 1 holds "Site 249"
  // because one of the plan's own sites sorts above it.
  QStringList sorted = codes;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  EXPECT_EQ(codes, sorted);
  EXPECT_EQ(codes.value(1), "Site 249");

  // Positions the server's cursor follows: within a block, after a move, after the ends.
  ASSERT_EQ(OAGotoFirst(cursor), 0);
  // OAGotoFirst stands on record 0, so the next read gives record 1 and the one after it record 2.
  // Positions count from zero, hence 2 below.
  EXPECT_EQ(OAGetCurrentRecordID(cursor), ids[0]);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[2]);
  EXPECT_EQ(OAGetCurrentRecordID(cursor), ids[2]);
  EXPECT_EQ(OAGetCurrentRecordPos(cursor), 2);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[3]);
  // The move lands on the record itself: the current values are those of index 100, and the next
  // read goes on to 101.
  ASSERT_EQ(OAGotoRecordID(cursor, ids[100]), 0);
  ASSERT_EQ(OAGetCurrentValues(cursor, &record), 0);
  EXPECT_EQ(Text(record.values[0].value.asString), codes[100]);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[101]);
  ASSERT_EQ(OAGotoLast(cursor), 0);
  EXPECT_EQ(OAGetNextRecord(cursor, &record), OA_OUT_OF_BOUNDS);

  // A filter made in the library goes to the server with the cursor.
  OAField value{};
  value.type = OA_TYPE_STRING;
  value.value.asString = "^Site 1";
  const OAHandle filtered = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OASetFilterCondition(filtered, OAMakeNewCondition("code", ovapicoEqual, &value, ovapicmpaRegularExpression)), 0);
  const OAHandle some = Keep(OACreateCursor(root, "BOSite", fields, 1, nullptr, filtered), OAReleaseCursor);
  ASSERT_NE(some, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetCount(some), 100);
  const OAString unknown[] = {"noSuchField"};
  EXPECT_EQ(OACreateCursor(root, "BOSite", unknown, 1, nullptr, OA_NULL_HANDLE), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastCursorError(), OA_UNDEFINED);

  // Writes through the cursor.
  ASSERT_EQ(OAGotoFirst(cursor), 0);
  const OAHandle edit = Start(root);
  const OAHandle editing = Keep(OACreateCursor(edit, "BOSite", fields, 1, nullptr, sort), OAReleaseCursor);
  // A new cursor stands before its first record, unlike one after OAGotoFirst, so two reads reach
  // index 1. It uses the same sort handle, which makes that record ids[1].
  ASSERT_EQ(OAGetNextRecord(editing, &record), 0);
  ASSERT_EQ(OAGetNextRecord(editing, &record), 0);
  OAFieldEx change{};
  change.name = "code";
  change.field.type = OA_TYPE_STRING;
  change.field.value.asString = "Renamed";
  ASSERT_EQ(OASetCurrentValues(editing, &change, 1), 0);
  // The write through the cursor belongs to the edit transaction, so the root shows the new code
  // only after this commit.
  ASSERT_EQ(OACommit(edit, ovapicfNormal, 0, nullptr, 0), 0);
  EXPECT_EQ(Code(root, ids[1]), "Renamed");
}

// Readers going block after block (the next block asked for before the last
// is read) on one connection: two cursors read in turns, with other calls and
// position questions between their reads, each get every record once in order.
TEST_P(BothWays, CursorsReadInTurnsGetEveryRecordOnceInOrder) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  for (int i = 0; i < 3000; ++i) {
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, QByteArray("Turn " + QByteArray::number(i)).constData(), &id), 0);
  }
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
  const OAString fields[] = {"code"};
  auto open = [&] {
    const OAHandle cursor = Keep(OACreateCursor(root, "BOSite", fields, 1, nullptr, OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_EQ(OASetFetchBuffer(cursor, 10), 0);
    return cursor;
  };
  // One uninterrupted read sets the reference; the interrupted readers below must match it in ids,
  // codes and order.
  std::vector<std::pair<int32_t, QString>> expected;
  {
    const OAHandle cursor = open();
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      expected.emplace_back(record.recordId, Text(record.values[0].value.asString));
  }
  ASSERT_GE(expected.size(), 3000u);
  // Another call just at the end of a block (blocks of 10 and 40: the 50th
  // record), while the next one is asked for already.
  {
    const OAHandle cursor = open();
    std::vector<std::pair<int32_t, QString>> read;
    OARecordValues record{};
    // The size is tested first. The other way round, a 51st record would be fetched and then
    // dropped, leaving a gap in the list.
    while (read.size() < 50 && OAGetNextRecord(cursor, &record) == OA_OK)
      read.emplace_back(record.recordId, Text(record.values[0].value.asString));
    EXPECT_EQ(Code(root, expected[0].first), expected[0].second);
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      read.emplace_back(record.recordId, Text(record.values[0].value.asString));
    EXPECT_EQ(read, expected);
  }
  const OAHandle a = open(), b = open();
  std::vector<std::pair<int32_t, QString>> readA, readB;
  bool aDone = false, bDone = false;
  // The uneven steps pause the cursors at different places in their blocks: 17 records end the
  // first turn inside the second block. At 290 a turn, b is through in its eleventh turn, while a
  // needs 177 and goes on alone. The done flags keep a finished cursor from being read again.
  for (int turn = 0; !aDone || !bDone; ++turn) {
    OARecordValues record{};
    for (int i = 0; i < 17 && !aDone; ++i) {
      if (OAGetNextRecord(a, &record) != OA_OK) {
        aDone = true;
        break;
      }
      readA.emplace_back(record.recordId, Text(record.values[0].value.asString));
    }
    if (turn % 5 == 0 && !aDone) {
      // The position must be that of the record last handed out, however far ahead blocks were
      // fetched: 16 after the first turn of 17, 101 after the sixth. It is asked only while a
      // still stands on a record.
      EXPECT_EQ(OAGetCurrentRecordPos(a), int32_t(readA.size()) - 1);
      EXPECT_EQ(OAGetCurrentRecordID(a), readA.back().first);
    }
    if (turn % 3 == 0) EXPECT_EQ(Code(root, expected[size_t(turn) % expected.size()].first),
                                 expected[size_t(turn) % expected.size()].second);
    for (int i = 0; i < 290 && !bDone; ++i) {
      if (OAGetNextRecord(b, &record) != OA_OK) {
        bDone = true;
        break;
      }
      readB.emplace_back(record.recordId, Text(record.values[0].value.asString));
    }
  }
  // Comparing whole lists catches a lost, repeated or misplaced record alike.
  EXPECT_EQ(readA, expected);
  EXPECT_EQ(readB, expected);
}

TEST_P(BothWays, LocksAreRefusedAndAnnouncedToTheirHolder) {
  const OAHandle admin = Session("admin", "S3cret!");
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  CallbackLog adminLog;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &adminLog), 0);
  const OAHandle sites = Start(OAGetRootTrn(admin));
  ASSERT_EQ(OALockTable(sites, OA_NULL_HANDLE, 60, "BOSite"), 0);
  const OAHandle plannerWork = Start(OAGetRootTrn(planner));
  EXPECT_EQ(OALockTable(plannerWork, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);
  // The holder hears of the refused request: who asked and the 15 asked for. The first value is
  // "Root" although the asking transaction is named "work", and the last is the text "false", not
  // a number.
  EXPECT_EQ(adminLog.WaitFor(1), QStringList{"3:112:Root,planner,15,false"});
  // A lock on one table is enough to refuse another session the whole database.
  EXPECT_EQ(OALockDatabase(plannerWork, OA_NULL_HANDLE, 15), OA_LOCK_REFUSED);
  // Rolling back gives up the table lock, so the request refused above now succeeds unchanged.
  ASSERT_EQ(OARollback(sites), 0);
  EXPECT_EQ(OALockTable(plannerWork, OA_NULL_HANDLE, 15, "BOSite"), 0);
  // The admin session outlives adminLog, so its callback is taken off before the log goes.
  EXPECT_EQ(OARegisterEventCallback(admin, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace remote_test
