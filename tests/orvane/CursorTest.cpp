/*
 * Drives the record cursors of the C API and compares what they return with lists worked out by
 * hand. Small helpers build field values and conditions and turn records back into text, so that a
 * whole cursor can be checked as one string list. The fixture commits five items and then opens a
 * read-write transaction on the root, so a test can hold committed data against uncommitted
 * changes: a cursor on the root shows the first, one on the transaction shows both. Items builds
 * the usual cursor and uses up the filter handle it gets. The tests go from filters and positions
 * to block reads, threads, commits beside a cursor, writes through it, names holding SQL text and
 * paths across classes.
 */
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>
#include <functional>
#include <thread>

#include "tests/orvane/OrvaneFixture.h"

namespace {

// The field keeps the caller's pointer and no copy of the text, so the text must outlive every use
// of the field. String literals do; a QByteArray must stay in scope until the call that reads the
// field has returned.
OAField StrValue(const char* text) {
  OAField f{};
  f.type = OA_TYPE_STRING;
  f.value.asString = text;
  return f;
}

// The type is a parameter because integers, references and record ids all travel in asInt, and the
// type alone tells them apart.
OAField IntValue(int32_t type, int32_t value) {
  OAField f{};
  f.type = type;
  f.value.asInt = value;
  return f;
}

OAField DoubleValue(double value) {
  OAField f{};
  f.type = OA_TYPE_DOUBLE;
  f.value.asDouble = value;
  return f;
}

OAFieldEx Named(const char* name, OAField value) { return OAFieldEx{name, value}; }

// The caller owns the returned handle until it is released, given to Items or taken over by a
// combined condition. A failed creation marks the test as failed, but the null handle is still
// returned and the test runs on.
OAHandle Cond(const char* field, int32_t op, OAField value, int32_t against = ovapicmpaValue) {
  // The address is that of the by-value parameter, so it is valid during this call and gone when
  // Cond returns.
  const OAHandle c = OAMakeNewCondition(field, op, &value, against);
  EXPECT_NE(c, OA_NULL_HANDLE);
  return c;
}

// The value of a record as text: strings as they are, numbers plainly.
QString TextOf(const OAField& f) {
  // A null string pointer becomes the word null, which keeps it apart from an empty text. Doubles
  // go through QString::number, so 9.0 reads as "9" and 1000.0 as "1000"; types not named here are
  // read from asInt.
  switch (f.type) {
    case OA_TYPE_STRING:
      return f.value.asString ? QString::fromUtf8(static_cast<const char*>(f.value.asString)) : QStringLiteral("null");
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return QString::number(f.value.asDouble);
    default: return QString::number(f.value.asInt);
  }
}

// The first value of every record, walked from the start with OAGetNextRecord.
QStringList Column(OAHandle cursor) {
  QStringList out;
  // Steps back until a move fails, which leaves the cursor before its first record from wherever
  // it stood. Without this a second walk over the same cursor would start at the end and return
  // nothing. An empty cursor fails at once.
  while (OAGotoPrevious(cursor) == 0) {
  }
  // The text is taken out of the record right after each read, as the next read reuses the same
  // structure.
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == 0) out << TextOf(record.values[0]);
  return out;
}

// Folds value and failure into one string: on a record it gives the first field, otherwise "status
// 1006" or the like, so one comparison checks both the position and the reason for having no
// record.
QString Current(OAHandle cursor) {
  OARecordValues record{};
  const int32_t status = OAGetCurrentValues(cursor, &record);
  return status == 0 ? TextOf(record.values[0]) : QStringLiteral("status %1").arg(status);
}

}  // namespace

// Keeps a committed state and an open transaction side by side. Tests change items through trn and
// look through root to see what has not been committed.
class CursorTest : public PlanFixture {
 protected:
  // The order matters: the items are committed before the working transaction starts, so they are
  // plain stored records to both root and trn.
  void SetUp() override {
    PlanFixture::SetUp();
    // Committed items beside the plan's "Bolt" (no quantity).
    const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "load"), OAReleaseTransaction);
    // The quantities are picked for ties and edges: Bravo and Delta share 3, and Echo holds an
    // explicit 0 while Bolt has no quantity at all.
    const std::pair<const char*, double> items[] = {
        {"Alpha", 5}, {"Bravo", 3}, {"Charlie", 7}, {"Delta", 3}, {"Echo", 0}};
    for (const auto& [code, qty] : items) {
      OAFieldEx values[] = {Named("code", StrValue(code)), Named("onHandQty", DoubleValue(qty))};
      int32_t id = 0;
      ASSERT_EQ(OACreateObject(load, "BOItem", values, 2, &id), 0);
      // The ids are given out on creation, so tests must look them up here by code and cannot
      // write them as numbers.
      ids[code] = id;
    }
    ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(load);
    trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "work"), OAReleaseTransaction);
    ASSERT_NE(trn, OA_NULL_HANDLE);
  }

  // Uncommitted: Foxtrot (5) is new, Bravo goes to 9, Delta is gone.
  void ChangeItems() {
    // After these changes trn holds Alpha 5, Bolt without quantity, Bravo 9, Charlie 7, Echo 0 and
    // Foxtrot 5, while root still shows Bravo 3 and Delta 3. An ASSERT that fails in here leaves
    // this helper but not the test that called it.
    OAFieldEx fox[] = {Named("code", StrValue("Foxtrot")), Named("onHandQty", DoubleValue(5))};
    // The subscript makes the map entry first, and the call then writes the new id into it.
    ASSERT_EQ(OACreateObject(trn, "BOItem", fox, 2, &ids["Foxtrot"]), 0);
    OAFieldEx bravo[] = {Named("onHandQty", DoubleValue(9))};
    const OAHandle b = OAGetObject(trn, ids["Bravo"]);
    ASSERT_EQ(OASetValues(b, bravo, 1), 0);
    OAReleaseObject(b);
    const OAHandle d = OAGetObject(trn, ids["Delta"]);
    ASSERT_EQ(OADestroyObject(d), 0);
    OAReleaseObject(d);
  }

  // A cursor of the codes (then quantities) of items: filter (taken over), sort fields, distinct fields.
  OAHandle Items(OAHandle transaction, OAHandle filter, std::vector<std::pair<const char*, int32_t>> sort = {},
                 std::vector<const char*> distinct = {}) {
    // The specification is filled before the cursor is created, since filter, sort and distinct
    // fields reach the cursor through this one handle.
    const OAHandle spec = OAGetNewSortHandle();
    if (filter) {
      EXPECT_EQ(OASetFilterCondition(spec, filter), 0);
    }
    // The order of the list is the order of precedence: the first field sorts, and the later ones
    // settle its ties.
    for (const auto& [name, order] : sort) EXPECT_EQ(OAAddSortField(spec, name, order), 0);
    for (const char* name : distinct) EXPECT_EQ(OAAddDistinctField(spec, name), 0);
    // Two fields are asked for, so values[0] of a record is the code, which Column and Current
    // read, and values[1] the quantity.
    const OAString names[] = {"code", "onHandQty"};
    const OAHandle cursor = Keep(OACreateCursor(transaction, "BOItem", names, 2, "", spec), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    OAReleaseSortHandle(spec);
    // The filter is released here, so a caller must build a new condition for each cursor. Passing
    // the same handle twice would hand over one that no longer exists.
    if (filter) OAReleaseCondition(filter);
    return cursor;
  }

  OAHandle trn = OA_NULL_HANDLE;
  // Looking up a code that is not in the map adds it with the id 0 instead of failing, so a
  // misspelt code shows up as a record that is not found.
  std::map<QString, int32_t> ids;
};

TEST_F(CursorTest, FiltersSortAndDistinctFieldsSeeTheTransactionsUncommittedChanges) {
  ChangeItems();
  // A function and not a handle, because Items releases its filter and each cursor below needs a
  // fresh one.
  const auto atLeast4 = [] { return Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(4)); };
  // Bravo counts with its uncommitted 9, then Charlie 7, then Alpha and Foxtrot, tied at 5 and in
  // the order of their creation. Echo and Bolt fall below 4.
  EXPECT_EQ(Column(Items(trn, atLeast4(), {{"onHandQty", ovapisoDescending}})),
            QStringList({"Bravo", "Charlie", "Alpha", "Foxtrot"}));
  EXPECT_EQ(Column(Items(root, atLeast4(), {{"onHandQty", ovapisoDescending}})), QStringList({"Charlie", "Alpha"}))
      << "the root sees only what is committed";
  // One record per quantity, the first in the order; Bolt has none, which reads as 0 like Echo's.
  EXPECT_EQ(Column(Items(trn, 0, {{"onHandQty", ovapisoAscending}, {"code", ovapisoDescending}}, {"onHandQty"})),
            QStringList({"Echo", "Foxtrot", "Charlie", "Bravo"}));
  EXPECT_EQ(Column(Items(trn, 0, {{"code", ovapisoAscending}})),
            QStringList({"Alpha", "Bolt", "Bravo", "Charlie", "Echo", "Foxtrot"}));
  // A nested transaction sees its parent's changes under its own.
  const OAHandle nested = Keep(OAStartTransaction(trn, OA_TRN_READ_WRITE, "nested"), OAReleaseTransaction);
  OAFieldEx golf[] = {Named("code", StrValue("Golf")), Named("onHandQty", DoubleValue(6))};
  int32_t id = 0;
  // The nested transaction now has Golf 6 and no Charlie on top of its parent's Bravo 9, Alpha 5
  // and Foxtrot 5.
  ASSERT_EQ(OACreateObject(nested, "BOItem", golf, 2, &id), 0);
  const OAHandle charlie = OAGetObject(nested, ids["Charlie"]);
  ASSERT_EQ(OADestroyObject(charlie), 0);
  OAReleaseObject(charlie);
  EXPECT_EQ(Column(Items(nested, atLeast4(), {{"onHandQty", ovapisoDescending}})),
            QStringList({"Bravo", "Golf", "Alpha", "Foxtrot"}));
  EXPECT_EQ(Column(Items(trn, atLeast4(), {{"onHandQty", ovapisoDescending}})),
            QStringList({"Bravo", "Charlie", "Alpha", "Foxtrot"}))
      << "the parent sees nothing of it before its commit";
  // The index orders after the sort fields.
  const OAString names[] = {"code"};
  // No sort specification is passed, so the order seen here comes from the index alone.
  const OAHandle byIndex = Keep(OACreateCursor(trn, "BOItem", names, 1, "primaryPV", 0), OAReleaseCursor);
  EXPECT_EQ(Column(byIndex), QStringList({"Alpha", "Bolt", "Bravo", "Charlie", "Echo", "Foxtrot"}));
}

TEST_F(CursorTest, ConditionsOfEachKindSelectTheRightRecords) {
  ChangeItems();
  struct Case {
    const char* what;
    // Built when the case runs: Items uses the condition up, and the lambda that reads ids needs
    // the fixture filled.
    std::function<OAHandle()> make;
    QStringList codes;  // sorted by code
  };
  // The expected lists rest on ChangeItems: Delta is in none of them, and Bravo counts as 9, so
  // "greater than 5" finds Bravo and Charlie but neither Alpha nor Foxtrot, which stand at exactly
  // 5. In text order Bolt comes before Bravo, as "Bo" sorts before "Br".
  const Case cases[] = {
      {"equal", [] { return Cond("code", ovapicoEqual, StrValue("Bravo")); }, {"Bravo"}},
      {"not equal", [] { return Cond("code", ovapicoNotEqual, StrValue("Bravo")); },
       {"Alpha", "Bolt", "Charlie", "Echo", "Foxtrot"}},
      {"less on text", [] { return Cond("code", ovapicoLess, StrValue("Bravo")); }, {"Alpha", "Bolt"}},
      {"greater on a double", [] { return Cond("onHandQty", ovapicoGreater, DoubleValue(5)); }, {"Bravo", "Charlie"}},
      {"the reserved value finds the records without one",
       [] { return Cond("onHandQty", ovapicoEqual, DoubleValue(0)); }, {"Bolt", "Echo"}},
      {"pattern found anywhere", [] { return Cond("code", ovapicoEqual, StrValue("[hH]a"), ovapicmpaRegularExpression); },
       {"Alpha", "Charlie"}},
      {"pattern anchored by itself",
       [] { return Cond("code", ovapicoEqual, StrValue("^[A-C].*o$"), ovapicmpaRegularExpression); }, {"Bravo"}},
      {"pattern not matching",
       [] { return Cond("code", ovapicoNotEqual, StrValue("o"), ovapicmpaRegularExpression); }, {"Alpha", "Charlie"}},
      {"pattern is case-sensitive",
       [] { return Cond("code", ovapicoEqual, StrValue("ALPHA"), ovapicmpaRegularExpression); }, {}},
      {"plain text anchored at either end",
       [] {
         return OAMakeORConditions(Cond("code", ovapicoEqual, StrValue("^Fox"), ovapicmpaRegularExpression),
                                   Cond("code", ovapicoEqual, StrValue("ie$"), ovapicmpaRegularExpression));
       },
       {"Charlie", "Foxtrot"}},
      {"plain text as the whole",
       [] { return Cond("code", ovapicoEqual, StrValue("^Bol$"), ovapicmpaRegularExpression); }, {}},
      {"and",
       [] {
         // Foxtrot has the quantity but sorts after "D", and Bolt has the code but no quantity, so
         // each half of the condition drops a record the other would let through.
         return OAMakeANDConditions(Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(5)),
                                    Cond("code", ovapicoLess, StrValue("D")));
       },
       {"Alpha", "Bravo", "Charlie"}},
      {"or of ands",
       [] {
         // Both Bolt and Echo read as quantity 0 and only Echo contains "cho"; Foxtrot comes in
         // through the other branch.
         return OAMakeORConditions(
             OAMakeANDConditions(Cond("onHandQty", ovapicoEqual, DoubleValue(0)),
                                 Cond("code", ovapicoEqual, StrValue("cho"), ovapicmpaRegularExpression)),
             Cond("code", ovapicoEqual, StrValue("Foxtrot")));
       },
       {"Echo", "Foxtrot"}},
      {"another field", [] { return Cond("code", ovapicoEqual, StrValue("description"), ovapicmpaField); },
       {"Alpha", "Echo"}},
      {"the record id", [this] { return Cond("id", ovapicoEqual, IntValue(OA_TYPE_RECORD_ID, ids["Charlie"])); },
       {"Charlie"}},
  };
  // Alpha's description is its code, uncommitted; Echo's too, committed. Each
  // case so meets rows the store judges and rows the change set holds.
  auto describe = [](OAHandle transaction, int32_t id, const char* text) {
    OAFieldEx description[] = {Named("description", StrValue(text))};
    const OAHandle object = OAGetObject(transaction, id);
    EXPECT_EQ(OASetValues(object, description, 1), 0);
    OAReleaseObject(object);
  };
  // This one stays uncommitted in trn, whereas Echo's description below is committed by another
  // transaction.
  describe(trn, ids["Alpha"], "Alpha");
  const OAHandle other = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "other"), OAReleaseTransaction);
  describe(other, ids["Echo"], "Echo");
  // Committed after trn was started, and the "another field" case still expects Echo in trn: the
  // open transaction sees later commits of others for records it has not changed.
  ASSERT_EQ(OACommit(other, ovapicfNormal, 0, nullptr, 0), 0);
  for (const Case& c : cases)
    EXPECT_EQ(Column(Items(trn, c.make(), {{"code", ovapisoAscending}})), c.codes) << c.what;
}

// Checks that cursors which reach over references and links judge them by the state of the
// transaction and not by the stored rows alone.
TEST_F(CursorTest, PathsIndexesAndChildCursorsFollowTheChanges) {
  // Uncommitted: site 21 renamed, a second warehouse on it and one on site 22.
  OAFieldEx rename[] = {Named("code", StrValue("Nord"))};
  const OAHandle site = OAGetObject(trn, 21);
  ASSERT_EQ(OASetValues(site, rename, 1), 0);
  OAReleaseObject(site);
  // The new warehouses are N-2 on site 21 and S-1 on site 22; the plan already has N-1 on site 21.
  int32_t north2 = 0, south = 0;
  OAFieldEx w1[] = {Named("code", StrValue("N-2")), Named("siteP", IntValue(OA_TYPE_REFERENCE, 21))};
  OAFieldEx w2[] = {Named("code", StrValue("S-1")), Named("siteP", IntValue(OA_TYPE_REFERENCE, 22))};
  ASSERT_EQ(OACreateObject(trn, "BOWarehouse", w1, 2, &north2), 0);
  ASSERT_EQ(OACreateObject(trn, "BOWarehouse", w2, 2, &south), 0);

  const OAString names[] = {"code", "siteP.code"};
  // A filter of 0 means no condition, and the calls that set and release it are made with 0 as
  // well; their status is not looked at.
  auto warehouses = [&](OAHandle filter, const char* sortField) {
    const OAHandle spec = OAGetNewSortHandle();
    OASetFilterCondition(spec, filter);
    OAAddSortField(spec, sortField, ovapisoAscending);
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOWarehouse", names, 2, "", spec), OAReleaseCursor);
    OAReleaseSortHandle(spec);
    OAReleaseCondition(filter);
    return cursor;
  };
  EXPECT_EQ(Column(warehouses(Cond("siteP.code", ovapicoEqual, StrValue("Nord")), "code")),
            QStringList({"N-1", "N-2"}));
  // The stored site is still called North, but in this transaction its warehouses must be found
  // under the new name alone.
  EXPECT_EQ(Column(warehouses(Cond("siteP.code", ovapicoEqual, StrValue("North")), "code")), QStringList());
  // Site 21 reads as Nord and sorts before site 22, whose code starts with a small x, so N-1 and
  // N-2 come before S-1.
  const OAHandle bySite = warehouses(0, "siteP.code");
  EXPECT_EQ(Column(bySite), QStringList({"N-1", "N-2", "S-1"}));
  ASSERT_EQ(OAGotoFirst(bySite), 0);
  OARecordValues record{};
  ASSERT_EQ(OAGetCurrentValues(bySite, &record), 0);
  // values[1] is the second name asked for, siteP.code, so the path is checked as a value read as
  // well as a filter and a sort field.
  EXPECT_EQ(TextOf(record.values[1]), "Nord");

  // Sites holding a warehouse whose code starts with S.
  const OAString code[] = {"code"};
  const OAHandle spec = OAGetNewSortHandle();
  // The last argument is the negation: 0 asks for sites that hold a matching warehouse, 1 for
  // sites that hold none. Only S-1 starts with S, so site 22 is found.
  const OAHandle holds =
      OAMakeContainsFieldAsCondition("warehousePV", Cond("code", ovapicoEqual, StrValue("^S"), ovapicmpaRegularExpression), 0);
  OASetFilterCondition(spec, holds);
  EXPECT_EQ(Column(Keep(OACreateCursor(trn, "BOSite", code, 1, "", spec), OAReleaseCursor)),
            QStringList({"x'); DROP TABLE \"c_BOSite\"; --"}));
  OAReleaseCondition(holds);
  // With no inner condition any warehouse counts, and negated this asks for sites without one.
  // Both sites have warehouses, hence the count of 0.
  const OAHandle holdsNone = OAMakeContainsFieldAsCondition("warehousePV", 0, 1);
  // The same specification is used again, and the condition set last is the one that holds for the
  // next cursor.
  OASetFilterCondition(spec, holdsNone);
  EXPECT_EQ(OAGetCount(Keep(OACreateCursor(trn, "BOSite", code, 1, "", spec), OAReleaseCursor)), 0);
  OAReleaseCondition(holdsNone);
  // Site 21 has two warehouses only through the uncommitted N-2; site 22 has just S-1 and stays
  // below the limit.
  const OAHandle two = Cond("warehousePV.Count()", ovapicoGreaterOrEqual, IntValue(OA_TYPE_INTEGER, 2));
  OASetFilterCondition(spec, two);
  EXPECT_EQ(Column(Keep(OACreateCursor(trn, "BOSite", code, 1, "", spec), OAReleaseCursor)), QStringList({"Nord"}));
  OAReleaseCondition(two);
  OAReleaseSortHandle(spec);

  // 1-N: the warehouses of site 21, the new one included.
  const OAHandle children = Keep(OACreateChildCursor(21, trn, "warehousePV", "", code, 1, 0), OAReleaseCursor);
  ASSERT_NE(children, OA_NULL_HANDLE) << OAGetLastCursorError();
  EXPECT_EQ(Column(children), QStringList({"N-1", "N-2"}));
  // N-N: resource 70's setup classes, one link undone and one added.
  int32_t sand = 0;
  OAFieldEx sandValues[] = {Named("code", StrValue("Sand"))};
  ASSERT_EQ(OACreateObject(trn, "BOSetupClass", sandValues, 1, &sand), 0);
  // Link 61 is the class Drill: root goes on listing Paint and Drill, while trn lists Paint and
  // the new Sand.
  ASSERT_EQ(OADestroyLink(trn, 70, "setupClassApplyPV", 61), 0);
  ASSERT_EQ(OACreateNewLink(trn, 70, "setupClassApplyPV", sand), 0);
  EXPECT_EQ(Column(Keep(OACreateChildCursor(70, trn, "setupClassApplyPV", "", code, 1, 0), OAReleaseCursor)),
            QStringList({"Paint", "Sand"}));
  EXPECT_EQ(Column(Keep(OACreateChildCursor(70, root, "setupClassApplyPV", "", code, 1, 0), OAReleaseCursor)),
            QStringList({"Paint", "Drill"}));
  // A chain of indexes: the warehouses of the sites of group 20.
  EXPECT_EQ(Column(Keep(OACreateChildCursor(20, trn, "sitePV.warehousePV", "", code, 1, 0), OAReleaseCursor)),
            QStringList({"N-1", "N-2"}));

  struct Bad {
    int32_t parent;
    const char* index;
    const char* cls;
    int32_t status;
  };
  // One case for each way to fail: a parent that does not exist, an unknown index, an unknown
  // index at the second step of a chain, a field name where an index belongs, and a class that
  // does not fit the index.
  for (const Bad& bad : {Bad{kNoSuchObject, "warehousePV", "", OA_RECORD_NOT_FOUND}, Bad{21, "noSuchPV", "", OA_NO_SUCH_INDEX},
                         Bad{20, "sitePV.noSuchPV", "", OA_NO_SUCH_INDEX},
                         Bad{21, "code", "", OA_NO_SUCH_INDEX}, Bad{21, "warehousePV", "BOSite", OA_UNDEFINED}}) {
    EXPECT_EQ(OACreateChildCursor(bad.parent, trn, bad.index, bad.cls, code, 1, 0), OA_NULL_HANDLE) << bad.index;
    // The error is read straight after the failed call, before another cursor call can replace it.
    EXPECT_EQ(OAGetLastCursorError(), bad.status) << bad.index;
  }
}

TEST_F(CursorTest, PositioningAndStatusesAtBothEnds) {
  // Nothing has this code, which gives a cursor without records to show the statuses at both ends.
  const OAHandle empty = Items(trn, Cond("code", ovapicoEqual, StrValue("none")));
  EXPECT_EQ(OAGetCount(empty), 0);
  // Without a record, going to the first lands after the last, and going to the last lands before
  // the first. The second move is why Current then answers 1006.
  EXPECT_EQ(OAGotoFirst(empty), OA_AFTER_LAST);
  EXPECT_EQ(OAGotoLast(empty), OA_BEFORE_FIRST);
  EXPECT_EQ(Current(empty), "status 1006");
  OARecordValues record{};
  // The reading moves report out of bounds at either end, where the plain moves name the end they
  // ran over.
  EXPECT_EQ(OAGetNextRecord(empty, &record), OA_OUT_OF_BOUNDS);
  EXPECT_EQ(OAGetPreviousRecord(empty, &record), OA_OUT_OF_BOUNDS);

  // Alpha, Bolt, Bravo, Charlie
  const OAHandle c = Items(trn, Cond("code", ovapicoLess, StrValue("D")), {{"code", ovapisoAscending}});
  // ChangeItems is not called in this test, so Delta exists, but "Delta" sorts after "D" and is
  // left out with Echo.
  ASSERT_EQ(OAGetCount(c), 4);
  EXPECT_EQ(Current(c), "status 1006") << "a new cursor stands before the first record";
  // Positions count from 0, and -1 stands for no current record, whichever end the cursor has run
  // over.
  EXPECT_EQ(OAGetCurrentRecordPos(c), -1);
  EXPECT_EQ(OAGotoPrevious(c), OA_BEFORE_FIRST);
  EXPECT_EQ(OAGotoNext(c), 0);
  EXPECT_EQ(Current(c), "Alpha");
  EXPECT_EQ(OAGotoLast(c), 0);
  EXPECT_EQ(OAGetCurrentRecordPos(c), 3);
  EXPECT_EQ(OAGotoNext(c), OA_AFTER_LAST);
  EXPECT_EQ(Current(c), "status 1011");
  EXPECT_EQ(OAGetCurrentRecordID(c), OA_INVALID_RECORD_ID);
  EXPECT_EQ(OAGotoPrevious(c), 0) << "back from after the last";
  EXPECT_EQ(Current(c), "Charlie");
  // The failed read still moves the cursor past Charlie. That is why the previous record is
  // Charlie again and not Bravo.
  ASSERT_EQ(OAGetNextRecord(c, &record), OA_OUT_OF_BOUNDS);
  ASSERT_EQ(OAGetPreviousRecord(c, &record), 0);
  EXPECT_EQ(TextOf(record.values[0]), "Charlie");
  EXPECT_EQ(record.recordId, ids["Charlie"]);
  EXPECT_EQ(OAGotoFirst(c), 0);
  // The same at the other end: the failed read leaves the cursor before Alpha, so the next one
  // returns Alpha and not Bolt.
  EXPECT_EQ(OAGetPreviousRecord(c, &record), OA_OUT_OF_BOUNDS);
  EXPECT_EQ(OAGetNextRecord(c, &record), 0);
  EXPECT_EQ(TextOf(record.values[0]), "Alpha");

  EXPECT_EQ(OAGoto(c, 2), 0);
  EXPECT_EQ(Current(c), "Bravo");
  // The count is 4, so the valid positions are 0 to 3 and the count itself is already outside.
  EXPECT_EQ(OAGoto(c, 4), OA_OUT_OF_BOUNDS);
  EXPECT_EQ(OAGoto(c, -1), OA_OUT_OF_BOUNDS);
  // Echo exists in the transaction but not in this cursor, and the search by id covers the
  // cursor's own records.
  EXPECT_EQ(OAGotoRecordID(c, ids["Echo"]), OA_RECORD_NOT_FOUND);
  EXPECT_EQ(Current(c), "Bravo") << "a failed move leaves the position";
  EXPECT_EQ(OAGotoRecordID(c, ids["Alpha"]), 0);
  EXPECT_EQ(OAGetCurrentRecordPos(c), 0);
  // Charlie, at 7, is the one record of the four above 6. The condition stays with the caller
  // after the search and is released here.
  const OAHandle charlie = Cond("onHandQty", ovapicoGreater, DoubleValue(6));
  EXPECT_EQ(OAGotoFirstMatch(c, charlie), 0);
  EXPECT_EQ(Current(c), "Charlie");
  OAReleaseCondition(charlie);
  const OAHandle nothing = Cond("onHandQty", ovapicoGreater, DoubleValue(60));
  EXPECT_EQ(OAGotoFirstMatch(c, nothing), OA_RECORD_NOT_FOUND);
  OAReleaseCondition(nothing);
  // A condition that cannot be judged is told apart from one that merely finds nothing.
  const OAHandle unknown = Cond("noSuchField", ovapicoEqual, DoubleValue(6));
  EXPECT_EQ(OAGotoFirstMatch(c, unknown), OA_INVALID_CONDITION);
  OAReleaseCondition(unknown);

  EXPECT_EQ(OACursorIDCompare(c, ids["Alpha"], ids["Charlie"]), ovapicmpLess);
  EXPECT_EQ(OACursorIDCompare(c, ids["Charlie"], ids["Alpha"]), ovapicmpGreater);
  EXPECT_EQ(OACursorIDCompare(c, ids["Bravo"], ids["Bravo"]), ovapicmpEqual);
  // Both ids have to belong to the cursor to be compared. Echo was filtered out, so the answer is
  // invalid and neither less nor greater.
  EXPECT_EQ(OACursorIDCompare(c, ids["Bravo"], ids["Echo"]), ovapicmpInvalid);
  EXPECT_EQ(OACursorIDCompare(987654, ids["Bravo"], ids["Alpha"]), ovapicmpInvalid);
}

TEST_F(CursorTest, TheFetchBufferReadsTheSameRecordsInBothDirections) {
  ChangeItems();  // a changed and a new record among stored ones
  const OAHandle c = Items(trn, 0, {{"code", ovapisoAscending}});
  const QStringList all = {"Alpha", "Bolt", "Bravo", "Charlie", "Echo", "Foxtrot"};
  // Six records are read with blocks of 1, 2 and 4, so block borders fall in different places and
  // the last block of size 4 is half full; 100 takes the whole cursor in one block.
  for (int32_t size : {1, 2, 4, 100}) {
    ASSERT_EQ(OASetFetchBuffer(c, size), 0);
    EXPECT_EQ(Column(c), all) << size;
    QStringList backwards;
    ASSERT_EQ(OAGotoLast(c), 0);
    // The cursor already stands on the last record, so the value is read before the first step
    // back; a plain while loop would miss Foxtrot.
    do backwards.prepend(Current(c));
    while (OAGotoPrevious(c) == 0);
    EXPECT_EQ(backwards, all) << size;
  }
  OARecordValues record{};
  ASSERT_EQ(OAGotoRecordID(c, ids["Bravo"]), 0);
  ASSERT_EQ(OAGetCurrentValues(c, &record), 0);
  EXPECT_EQ(TextOf(record.values[1]), "9") << "the uncommitted value";
  // A change made beside the cursor to a record of the block it has read.
  ASSERT_EQ(OAGotoRecordID(c, ids["Charlie"]), 0);
  // This read brings Charlie's values into the current block, which is what the change below has
  // to get past.
  ASSERT_EQ(Current(c), "Charlie");
  OAFieldEx renamed[] = {Named("code", StrValue("Charles"))};
  const OAHandle charlie = OAGetObject(trn, ids["Charlie"]);
  // The write goes through the object and not through the cursor, so the cursor has to notice by
  // itself that its block is out of date.
  ASSERT_EQ(OASetValues(charlie, renamed, 1), 0);
  OAReleaseObject(charlie);
  EXPECT_EQ(Current(c), "Charles");
}

// Found records in id order: a dense run, then ones far apart among many not
// found, each read with its own values whatever the fetch size.
TEST_F(CursorTest, RunsOfFoundRecordsDenseOrFarApartReadTheirOwnValues) {
  const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "many"), OAReleaseTransaction);
  QStringList found;
  for (int i = 0; i < 300; ++i) {
    // Padded to three digits, so 7 becomes "N007" and the order of the codes matches the order of
    // creation. The array must live until the object is created, as the field only points into it.
    const QByteArray code = QByteArray("N") + QByteArray::number(i).rightJustified(3, '0');
    // Wanted are 0 to 29 and then 37, 74, 111 and so on up to 296: a dense run of 30 followed by 8
    // records, each 37 places after the last multiple.
    const bool wanted = i < 30 || i % 37 == 0;
    OAFieldEx values[] = {Named("code", StrValue(code.constData())),
                          Named("onHandQty", DoubleValue(wanted ? 1000 : 1))};
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(load, "BOItem", values, 2, &id), 0);
    if (wanted) found << QString::fromLatin1(code);
  }
  ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);
  // The limit of 1000 shuts out the items of the fixture, whose largest quantity is 7, as well as
  // the fillers at 1. There is no sort field, so the records come in the order of their ids.
  const OAHandle c = Items(root, Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(1000)));
  // 38 records are found: blocks of 3 and 7 end in the middle of the dense run and again among the
  // distant ones, and 50 holds them all.
  for (int32_t size : {1, 3, 7, 50}) {
    ASSERT_EQ(OASetFetchBuffer(c, size), 0);
    EXPECT_EQ(Column(c), found) << size;
    OARecordValues record{};
    ASSERT_EQ(OAGotoLast(c), 0);
    ASSERT_EQ(OAGetCurrentValues(c, &record), 0);
    // 296 is the last multiple of 37 below 300. A block that paired records with the wrong rows
    // would show a filler's code or its quantity of 1.
    EXPECT_EQ(TextOf(record.values[0]), "N296") << size;
    EXPECT_EQ(TextOf(record.values[1]), "1000") << size;
  }
}

// Within a hold of the server's lock, as orvane-server holds it over a run
// of reads, the next records come in turn, and a move between two reads is
// followed by the next.
TEST_F(CursorTest, ReadsWithinAHoldOfTheServersLockFollowAMoveBetweenThem) {
  // In a remote run the cursor lives in another process, and holding the lock of this one would
  // prove nothing.
  if (RemoteRun()) GTEST_SKIP() << "the lock held is the embedded server's";
  const OAHandle c = Items(root, 0);
  // One block holds all the records, so the reads below have nothing left to fetch and depend on
  // the position alone.
  ASSERT_EQ(OASetFetchBuffer(c, 100), 0);
  const QStringList all = Column(c);
  // The checks below index up to all[3]; a shorter list would be read out of range.
  ASSERT_GE(all.size(), 4);
  const auto next = [&] {
    OARecordValues record{};
    return OAGetNextRecord(c, &record) == 0 ? TextOf(record.values[0]) : QStringLiteral("none");
  };
  // Held to the end of the test, so the moves and reads below all happen within one hold, on the
  // thread that owns it. The full list was read before.
  std::lock_guard held(orvane::EmbeddedServer::Instance().Mutex());
  ASSERT_EQ(OAGotoFirst(c), 0);
  EXPECT_EQ(next(), all[1]);
  EXPECT_EQ(next(), all[2]);
  EXPECT_EQ(next(), all[3]);
  // Goes back in the middle of the run. A read that kept its own count would return all[4] here
  // and not all[1].
  ASSERT_EQ(OAGotoFirst(c), 0);
  EXPECT_EQ(next(), all[1]);
  EXPECT_EQ(Current(c), all[1]);
}

TEST_F(CursorTest, AReadStaysValidUntilItsThreadNextUsesTheCursor) {
  const OAHandle c = Items(root, 0, {{"code", ovapisoAscending}});
  // Blocks of two, sorted by code: Alpha and Bolt, Bravo and Charlie, Delta and Echo.
  ASSERT_EQ(OASetFetchBuffer(c, 2), 0);
  OARecordValues first{}, next{};
  ASSERT_EQ(OAGetNextRecord(c, &first), 0);
  ASSERT_EQ(OAGetNextRecord(c, &next), 0);
  // Both records are held at once, so the second read must not overwrite the strings the first one
  // points to.
  EXPECT_EQ(TextOf(first.values[0]), "Alpha") << "a read kept while the next record of its block is read";
  // Another thread reads the cursor in another block, then this thread reads on.
  QString other;
  // The value is turned into a QString inside the thread that read it, and the join comes before
  // the check, so the two threads do not touch anything at the same time.
  std::thread([&] {
    OARecordValues record{};
    if (OAGotoLast(c) == 0 && OAGetCurrentValues(c, &record) == 0) other = TextOf(record.values[0]);
  }).join();
  EXPECT_EQ(other, "Echo");
  // The other thread has moved the shared cursor to the block of Echo, yet the strings this thread
  // received earlier must still be intact.
  EXPECT_EQ(TextOf(next.values[0]), "Bolt");
  EXPECT_EQ(TextOf(next.values[1]), "0");
  // The position belongs to the cursor and not to the thread; it was left on Echo, so it is set
  // back before reading on.
  ASSERT_EQ(OAGotoFirst(c), 0);
  ASSERT_EQ(OAGetNextRecord(c, &next), 0);
  EXPECT_EQ(TextOf(next.values[0]), "Bolt");
}

// Next reads of the root's cursor within its block: every other call, from
// this thread or another, and a commit or a change of the string mode between
// them, see the cursor where those reads left it.
TEST_F(CursorTest, NextReadsWithinABlockMoveTheCursorForEveryOtherCall) {
  const OAHandle c = Items(root, 0);
  ASSERT_EQ(OASetFetchBuffer(c, 100), 0);
  std::vector<int32_t> order;
  QStringList codes;
  // The expected ids and codes are collected with moves by position, independently of the next
  // reads that are tested against them.
  for (int32_t i = 0; i < OAGetCount(c); ++i) {
    ASSERT_EQ(OAGoto(c, i), 0);
    order.push_back(OAGetCurrentRecordID(c));
    codes << Current(c);
  }
  ASSERT_EQ(order.size(), 6u);
  ASSERT_EQ(OAGotoFirst(c), 0);
  // Stepping back from the first record puts the cursor before it, so that the first next read
  // returns order[0].
  ASSERT_EQ(OAGotoPrevious(c), OA_BEFORE_FIRST);
  OARecordValues record{};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(OAGetNextRecord(c, &record), 0);
    EXPECT_EQ(record.recordId, order[size_t(i)]);
    EXPECT_EQ(TextOf(record.values[0]), codes[i]);
  }
  // Three reads end on index 2, and the position, the id and the values must agree on it even
  // though no other call has moved the cursor.
  EXPECT_EQ(OAGetCurrentRecordPos(c), 2);
  EXPECT_EQ(OAGetCurrentRecordID(c), order[2]);
  EXPECT_EQ(Current(c), codes[2]);
  // Another thread reads the next one; this one goes on after it.
  int32_t read = -1;
  std::thread([&] {
    OARecordValues r{};
    if (OAGetNextRecord(c, &r) == 0) read = r.recordId;
  }).join();
  // Three records were read here, so the other thread gets the fourth, and this thread then goes
  // on with the fifth.
  EXPECT_EQ(read, order[3]);
  ASSERT_EQ(OAGetNextRecord(c, &record), 0);
  EXPECT_EQ(record.recordId, order[4]);
  // Steps back to order[3] on purpose: order[4] becomes the next record again, this time with a
  // commit between the two reads of it.
  ASSERT_EQ(OAGotoPrevious(c), 0);
  EXPECT_EQ(OAGetCurrentRecordID(c), order[3]);
  // A commit beside the cursor changes the next record's values.
  const OAHandle other = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "other"), OAReleaseTransaction);
  OAFieldEx renamed[] = {Named("code", StrValue("Renamed"))};
  const OAHandle object = OAGetObject(other, order[4]);
  ASSERT_EQ(OASetValues(object, renamed, 1), 0);
  OAReleaseObject(object);
  ASSERT_EQ(OACommit(other, ovapicfNormal, 0, nullptr, 0), 0);
  ASSERT_EQ(OAGetNextRecord(c, &record), 0);
  EXPECT_EQ(record.recordId, order[4]);
  // The old text was already read from this block once, so a block kept over the commit would
  // return it again.
  EXPECT_EQ(TextOf(record.values[0]), "Renamed");
  // The string mode changes between two next reads.
  OAUseWideStrings(1);
  const bool next = OAGetNextRecord(c, &record) == 0;
  const QString wide =
      next ? QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) : QString();
  // Switched back before the first ASSERT that could leave the test, as the mode would otherwise
  // stay on for the calls that follow.
  OAUseWideStrings(0);
  ASSERT_TRUE(next);
  EXPECT_EQ(record.recordId, order[5]);
  EXPECT_EQ(wide, codes[5]);
  EXPECT_EQ(OAGetNextRecord(c, &record), OA_OUT_OF_BOUNDS);
  // The failed read has moved the cursor past the last record, so there is no position left to
  // report.
  EXPECT_EQ(OAGetCurrentRecordPos(c), -1);
}

// Two threads reading one cursor of the root at the same time: each record
// goes to one of them, once.
TEST_F(CursorTest, TwoThreadsReadingOneCursorTogetherGetEachRecordOnce) {
  const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "many"), OAReleaseTransaction);
  // With the six items of the fixture the cursor has 3006 records. That is seven blocks of up to
  // 500, so the threads meet at block borders as well as within a block.
  for (int i = 0; i < 3000; ++i) {
    const QByteArray code = "M" + QByteArray::number(i);
    OAFieldEx values[] = {Named("code", StrValue(code.constData())), Named("onHandQty", DoubleValue(i))};
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(load, "BOItem", values, 2, &id), 0);
  }
  ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);
  const OAHandle c = Items(root, 0);
  ASSERT_EQ(OASetFetchBuffer(c, 500), 0);
  const int32_t count = OAGetCount(c);
  // One list for each thread, so the test needs no lock of its own and any record lost or doubled
  // comes from the cursor.
  std::vector<int32_t> read[2];
  const auto reader = [&](std::vector<int32_t>& ids) {
    OARecordValues record{};
    while (OAGetNextRecord(c, &record) == 0) ids.push_back(record.recordId);
  };
  // std::ref is needed because a thread copies its arguments, and the ids would otherwise not
  // arrive in these lists.
  std::thread first(reader, std::ref(read[0])), second(reader, std::ref(read[1]));
  first.join();
  second.join();
  std::vector<int32_t> all = read[0];
  all.insert(all.end(), read[1].begin(), read[1].end());
  // Sorting brings equal ids together, so a repeated record shows as two equal neighbours. How the
  // records are split between the threads is left open; only their sum and their uniqueness are
  // checked.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(int32_t(all.size()), count) << read[0].size() << " and " << read[1].size();
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a record read twice";
}

TEST_F(CursorTest, PlainTextPatternsMatchInTheStoreAsRegularExpressionsDo) {
  // Chosen where a text search and a regular expression could differ: "$" also matches before one
  // final line break, so "lu$" finds "Zulu" with one line break at its end but not with two. The
  // others bring letters outside ASCII, upper case, and characters that take two units in UTF-16.
  const char* const codes[] = {"Zulu", "Zulu\n", "Zulu\n\n", "lu", "Straße", "Ärger", "über", "ZULU", "a😀b", "😀"};
  const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "texts"), OAReleaseTransaction);
  for (const char* code : codes) {
    OAFieldEx values[] = {Named("code", StrValue(code))};
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(load, "BOItem", values, 1, &id), 0);
  }
  ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);
  QStringList all = Column(Items(root, 0));
  // Six items from the fixture and the ten above.
  ASSERT_EQ(all.size(), 16);
  const char* const patterns[] = {"lu", "^Zu", "lu$", "^Zulu$", "^lu$", "ße$", "^Ä", "😀$", "^😀", "b$", "",
                                  "^", "$", "^$", "LU", "😀b$"};
  for (const char* pattern : patterns)
    for (const int32_t op : {ovapicoEqual, ovapicoNotEqual}) {
      // QRegularExpression is the yardstick: what it finds among the texts read back is what the
      // filter must find, so no list has to be kept by hand.
      const QRegularExpression regex(QString::fromUtf8(pattern));
      QStringList expected;
      // For the negated operator the comparison flips, so that a text is expected exactly when it
      // does not match. "LU" finds ZULU alone, and negated the other fifteen.
      for (const QString& code : all)
        if (regex.match(code).hasMatch() == (op == ovapicoEqual)) expected << code;
      QStringList found = Column(Items(root, Cond("code", op, StrValue(pattern), ovapicmpaRegularExpression)));
      // Both lists are sorted because this test asks which records are found and not in what
      // order.
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << pattern << (op == ovapicoEqual ? " matching" : " not matching");
    }
}

TEST_F(CursorTest, ReadValuesFollowCommitsIntoTheStore) {
  // A filtered, sorted search brings the values along; a cursor of every item reads them in blocks.
  struct Case {
    const char* what;
    std::function<OAHandle()> make;
    // The cases share one store and run one after the other, so each needs its own two items:
    // Charlie and Delta are gone or renamed by the time the second case starts.
    const char *changed, *destroyed;
  };
  const Case cases[] = {
      {"filtered and sorted",
       [this] { return Items(root, Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(3)), {{"code", ovapisoAscending}}); },
       "Charlie", "Delta"},
      {"every item", [this] { return Items(root, 0); }, "Alpha", "Bravo"},
  };
  for (const Case& c : cases) {
    const OAHandle cursor = c.make();
    ASSERT_EQ(OAGotoRecordID(cursor, ids[c.changed]), 0) << c.what;
    // Reads the value once before the commit, so that the cursor has an old one it could wrongly
    // repeat.
    ASSERT_EQ(Current(cursor), c.changed) << c.what;
    const OAHandle other = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "other"), OAReleaseTransaction);
    OAFieldEx renamed[] = {Named("code", StrValue("Renamed"))};
    const OAHandle object = OAGetObject(other, ids[c.changed]);
    ASSERT_EQ(OASetValues(object, renamed, 1), 0);
    OAReleaseObject(object);
    const OAHandle gone = OAGetObject(other, ids[c.destroyed]);
    ASSERT_EQ(OADestroyObject(gone), 0);
    OAReleaseObject(gone);
    // A new object stays out of the cursor's records until it searches again.
    OAFieldEx created[] = {Named("code", StrValue("Zulu")), Named("onHandQty", DoubleValue(9))};
    int32_t createdId = 0;
    ASSERT_EQ(OACreateObject(other, "BOItem", created, 2, &createdId), 0);
    // Taken before the commit. The record destroyed and the one created would cancel out in a new
    // search, so the check by id below is needed as well.
    const int32_t count = OAGetCount(cursor);
    ASSERT_EQ(OACommit(other, ovapicfNormal, 0, nullptr, 0), 0);
    EXPECT_EQ(OAGetCount(cursor), count) << c.what;
    EXPECT_EQ(OAGotoRecordID(cursor, createdId), OA_RECORD_NOT_FOUND) << c.what;
    // Relies on two things: the failed search by id has left the position alone, and the renamed
    // record keeps its place, although the new code would sort elsewhere.
    EXPECT_EQ(Current(cursor), "Renamed") << c.what;
    ASSERT_EQ(OAGotoRecordID(cursor, ids[c.destroyed]), 0) << c.what;
    // A record destroyed by the commit keeps its place too: the cursor can still move there, and
    // only reading its values fails.
    EXPECT_EQ(Current(cursor), QStringLiteral("status %1").arg(OA_RECORD_NOT_FOUND)) << c.what;
  }
}

TEST_F(CursorTest, RecordsReadInTheStringModeOfTheirRead) {
  const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "texts"), OAReleaseTransaction);
  OAFieldEx values[] = {Named("code", StrValue("Ärger 😀"))};
  int32_t id = 0;
  ASSERT_EQ(OACreateObject(load, "BOItem", values, 1, &id), 0);
  ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);
  // The two cursors get their values in different ways, one with its filtered and sorted search
  // and the other in blocks, and both have to follow the mode.
  const OAHandle cursors[] = {
      Items(root, Cond("code", ovapicoGreater, StrValue("B")), {{"code", ovapisoAscending}}), Items(root, 0)};
  for (const OAHandle cursor : cursors) {
    ASSERT_EQ(OAGotoRecordID(cursor, id), 0);
    EXPECT_EQ(Current(cursor), "Ärger 😀");
    // The same record is read narrow, wide and narrow again, so a text kept from one read must not
    // be returned in the form of the other.
    OAUseWideStrings(1);
    OARecordValues record{};
    ASSERT_EQ(OAGetCurrentValues(cursor, &record), 0);
    EXPECT_EQ(QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)), "Ärger 😀");
    OAUseWideStrings(0);
    EXPECT_EQ(Current(cursor), "Ärger 😀");
  }
}

TEST_F(CursorTest, WritesMoveRecordsOrTakeThemOutOfTheCursor) {
  // Items with a quantity of at least 3, by quantity then code: Bravo 3, Delta 3, Alpha 5, Charlie 7.
  const OAHandle c = Items(trn, Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(3)),
                           {{"onHandQty", ovapisoAscending}, {"code", ovapisoAscending}});
  ASSERT_EQ(Column(c), QStringList({"Bravo", "Delta", "Alpha", "Charlie"}));

  // Bravo moves to the end.
  ASSERT_EQ(OAGotoFirst(c), 0);
  OAFieldEx more[] = {Named("onHandQty", DoubleValue(8))};
  // Bravo goes from 3 to 8. The cursor is put in order again at once and stays on the record,
  // which is now at index 3 behind Charlie at 7.
  ASSERT_EQ(OASetCurrentValues(c, more, 1), 0);
  EXPECT_EQ(OAGetCurrentRecordPos(c), 3);
  EXPECT_EQ(Current(c), "Bravo");
  EXPECT_EQ(Column(c), QStringList({"Delta", "Alpha", "Charlie", "Bravo"}));

  // Alpha leaves: no current record; next is the one that followed it.
  ASSERT_EQ(OAGotoRecordID(c, ids["Alpha"]), 0);
  OAFieldEx less[] = {Named("onHandQty", DoubleValue(1))};
  // Alpha drops to 1, below the filter. The cursor is left in the gap between Delta and Charlie, a
  // state with its own status, 1007, apart from the two ends.
  ASSERT_EQ(OASetCurrentValues(c, less, 1), 0);
  EXPECT_EQ(OAGetCount(c), 3);
  EXPECT_EQ(OAGetCurrentRecordPos(c), -1);
  EXPECT_EQ(Current(c), "status 1007");
  EXPECT_EQ(OASetCurrentValues(c, more, 1), OA_RECORD_NOT_FOUND) << "nothing to write off a record";
  ASSERT_EQ(OAGotoNext(c), 0);
  EXPECT_EQ(Current(c), "Charlie");
  // Moves back onto Charlie, whose neighbour before it is now Delta, since Alpha no longer stands
  // between them.
  OAGotoRecordID(c, ids["Charlie"]);
  ASSERT_EQ(OAGotoPrevious(c), 0);
  EXPECT_EQ(Current(c), "Delta");

  // Inserts: inside the cursor it stands on the new record; outside, -11 and the cursor stays.
  int32_t golf = 0, hotel = 0;
  OAFieldEx inside[] = {Named("code", StrValue("Golf")), Named("onHandQty", DoubleValue(4))};
  ASSERT_EQ(OAInsertNewRecord(c, inside, 2, nullptr, &golf), 0);
  EXPECT_EQ(OAGetCurrentRecordID(c), golf);
  // Golf at 4 falls between Delta at 3 and Charlie at 7, so its index is 1.
  EXPECT_EQ(OAGetCurrentRecordPos(c), 1);
  OAFieldEx outside[] = {Named("code", StrValue("Hotel")), Named("onHandQty", DoubleValue(2))};
  EXPECT_EQ(OAInsertNewRecord(c, outside, 2, nullptr, &hotel), OA_INSERTED_OUT_OF_CURSOR);
  // The status is not 0, yet the object exists and its id is filled in; a caller that treats this
  // status as a failure would lose track of a record it has created.
  EXPECT_NE(hotel, OA_INVALID_RECORD_ID);
  EXPECT_EQ(OAGetCurrentRecordID(c), golf);
  const OAHandle created = OAGetObject(trn, hotel);
  EXPECT_NE(created, OA_NULL_HANDLE) << "created all the same";
  OAReleaseObject(created);
  OAFieldEx bad[] = {Named("noSuchField", DoubleValue(2))};
  EXPECT_EQ(OAInsertNewRecord(c, bad, 1, nullptr, &hotel), OA_UNDEFINED);

  // Deletes: the count goes down; a record others refer to stays (1033, error recorded).
  ASSERT_EQ(OAGotoRecordID(c, golf), 0);
  ASSERT_EQ(OADeleteCurrentRecord(c), 0);
  // As when a record leaves the filter, the cursor then stands in a gap, and the next record is
  // the one that followed Golf.
  EXPECT_EQ(OAGetCount(c), 3);
  EXPECT_EQ(OAGetObject(trn, golf), OA_NULL_HANDLE);
  EXPECT_EQ(OAGotoNext(c), 0);
  EXPECT_EQ(Current(c), "Charlie");
  const OAString code[] = {"code"};
  const OAHandle sites = Keep(OACreateCursor(trn, "BOSite", code, 1, "", 0), OAReleaseCursor);
  ASSERT_EQ(OAGotoRecordID(sites, 21), 0);
  // Site 21 still has warehouses that refer to it, so the record stays in the transaction and in
  // the cursor, whose count is checked below.
  EXPECT_EQ(OADeleteCurrentRecord(sites), OA_DELETE_REFUSED);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(trn, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(errors[0].recordId, 21);
  EXPECT_EQ(OAGetCount(sites), 2);

  // Through the root nothing is written.
  const OAHandle read = Items(root, 0);
  ASSERT_EQ(OAGotoFirst(read), 0);
  EXPECT_EQ(OASetCurrentValues(read, more, 1), OA_READ_ONLY_GRANTED);
  EXPECT_EQ(OADeleteCurrentRecord(read), OA_READ_ONLY_GRANTED);
  EXPECT_EQ(OAInsertNewRecord(read, inside, 2, nullptr, &golf), OA_READ_ONLY_GRANTED);

  // Committed, the root's new cursors see it all.
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
  // Alpha at 1 and Hotel at 2 miss the filter and Golf was deleted, which leaves Delta 3, Charlie
  // 7 and Bravo 8.
  EXPECT_EQ(Column(Items(root, Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(3)),
                         {{"onHandQty", ovapisoAscending}, {"code", ovapisoAscending}})),
            QStringList({"Delta", "Charlie", "Bravo"}));
}

TEST_F(CursorTest, DestroyAllWithAConditionDestroysTheMatchesOrNothing) {
  ChangeItems();
  int32_t count = -1;
  const OAHandle some = Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(5));
  // Unlike Items, this call leaves the condition with the caller, who releases it on the next
  // line.
  ASSERT_EQ(OADestroyAll(trn, "BOItem", some, &count), 0);
  OAReleaseCondition(some);
  EXPECT_EQ(count, 4);  // Alpha, Bravo (9 now), Charlie and the new Foxtrot
  EXPECT_EQ(Column(Items(trn, 0, {{"code", ovapisoAscending}})), QStringList({"Bolt", "Echo"}));

  // Site North is referred to by objects outside the matches: nothing goes.
  const OAHandle north = Cond("code", ovapicoEqual, StrValue("North"));
  EXPECT_EQ(OADestroyAll(trn, "BOSite", north, &count), OA_DELETE_REFUSED_ERRORS);
  // The count held 4 from the call before, so a refused call has to reset it and not just leave it
  // alone.
  EXPECT_EQ(count, 0);
  int32_t errors = 0;
  OAGetLastErrors(trn, &errors);
  EXPECT_GT(errors, 0);
  OAReleaseCondition(north);
  const OAString code[] = {"code"};
  EXPECT_EQ(OAGetCount(Keep(OACreateCursor(trn, "BOSite", code, 1, "", 0), OAReleaseCursor)), 2);

  const OAHandle invalid = Cond("noSuchField", ovapicoEqual, StrValue("x"));
  EXPECT_EQ(OADestroyAll(trn, "BOItem", invalid, &count), OA_INVALID_CONDITION);
  OAReleaseCondition(invalid);
  // A handle that is not valid must not be taken for "no condition", which would destroy the two
  // items that are left.
  EXPECT_EQ(OADestroyAll(trn, "BOItem", 987654, &count), OA_INVALID_HANDLE);
  EXPECT_EQ(OAGetCount(Keep(OACreateCursor(trn, "BOItem", code, 1, "", 0), OAReleaseCursor)), 2);
}

TEST_F(CursorTest, ValuesMatchLiterallyAndNamesCannotBreakOutOfAStatement) {
  const OAString code[] = {"code"};
  // Ends the life of both the filter and the specification, so a case can be written as one
  // expression; a refused cursor comes back as a null handle for the caller to check.
  auto sites = [&](OAHandle filter) {
    const OAHandle spec = OAGetNewSortHandle();
    OASetFilterCondition(spec, filter);
    OAReleaseCondition(filter);
    const OAHandle c = Keep(OACreateCursor(root, "BOSite", code, 1, "", spec), OAReleaseCursor);
    OAReleaseSortHandle(spec);
    return c;
  };
  EXPECT_EQ(Column(sites(Cond("code", ovapicoEqual, StrValue("x'); DROP TABLE \"c_BOSite\"; --")))),
            QStringList({"x'); DROP TABLE \"c_BOSite\"; --"}));
  // Holds both kinds of quotes and a tab, so the value has to arrive unchanged whichever quotes a
  // statement uses.
  EXPECT_EQ(Column(sites(Cond("description", ovapicoEqual, StrValue("It's \"north\"\tand more")))),
            QStringList({"North"}));
  // The dot matches any letter in a pattern but only itself in a value, so the same text finds
  // North further down as a pattern and nothing here.
  EXPECT_EQ(OAGetCount(sites(Cond("code", ovapicoEqual, StrValue("N.rth")))), 0) << "no pattern in a value";
  EXPECT_EQ(OAGetCount(sites(Cond("code", ovapicoEqual, StrValue("N.*")))), 0);
  EXPECT_EQ(OAGetCount(sites(Cond("code", ovapicoEqual, StrValue("' OR '1'='1")))), 0);
  EXPECT_EQ(Column(sites(Cond("code", ovapicoEqual, StrValue("N.rth"), ovapicmpaRegularExpression))),
            QStringList({"North"}));
  EXPECT_EQ(Column(sites(Cond("code", ovapicoEqual, StrValue("\\); DROP"), ovapicmpaRegularExpression))),
            QStringList({"x'); DROP TABLE \"c_BOSite\"; --"}));

  struct Bad {
    const char* what;
    std::function<OAHandle()> make;
    int32_t status;
  };
  // Placed between double quotes, this would read as "code" = "code" OR "1" = "1", which holds for
  // every row. It has to be refused as an unknown field name instead.
  const char* const breakOut = "code\" = \"code\" OR \"1\" = \"1";
  const Bad bad[] = {
      {"field", [&] { return sites(Cond(breakOut, ovapicoEqual, StrValue("x"))); }, OA_INVALID_CONDITION},
      {"other field", [&] { return sites(Cond("code", ovapicoEqual, StrValue(breakOut), ovapicmpaField)); },
       OA_INVALID_CONDITION},
      {"pattern", [&] { return sites(Cond("code", ovapicoEqual, StrValue("(["), ovapicmpaRegularExpression)); },
       OA_INVALID_CONDITION},
      {"pattern not a text",
       [&] { return sites(Cond("code", ovapicoEqual, IntValue(OA_TYPE_INTEGER, 1), ovapicmpaRegularExpression)); },
       OA_INVALID_CONDITION},
      {"pattern on a number",
       [&] { return sites(Cond("timeZone", ovapicoEqual, StrValue("1"), ovapicmpaRegularExpression)); },
       OA_INVALID_CONDITION},
      {"text against a number", [&] { return sites(Cond("timeZone", ovapicoEqual, StrValue("1"))); },
       OA_INVALID_CONDITION},
      {"index", [&] { return OACreateCursor(root, "BOSite", code, 1, "primaryPV\"; DROP TABLE x; --", 0); },
       OA_NO_SUCH_INDEX},
      {"class", [&] { return OACreateCursor(root, "c_BOSite\" WHERE 1; --", code, 1, "", 0); }, OA_UNDEFINED},
      {"field name", [&] {
         const OAString names[] = {breakOut};
         return Keep(OACreateCursor(root, "BOSite", names, 1, "", 0), OAReleaseCursor);
       }, OA_UNDEFINED},
      {"sort field", [&] {
         const OAHandle spec = OAGetNewSortHandle();
         // The status is not looked at here: the case expects the bad name to be refused when the
         // cursor is created, as with the distinct field below.
         OAAddSortField(spec, "code; DROP TABLE \"c_BOSite\"", ovapisoAscending);
         const OAHandle c = Keep(OACreateCursor(root, "BOSite", code, 1, "", spec), OAReleaseCursor);
         OAReleaseSortHandle(spec);
         return c;
       }, OA_UNDEFINED},
      {"distinct field", [&] {
         const OAHandle spec = OAGetNewSortHandle();
         OAAddDistinctField(spec, "id) FROM \"c_BOSite\" --");
         const OAHandle c = Keep(OACreateCursor(root, "BOSite", code, 1, "", spec), OAReleaseCursor);
         OAReleaseSortHandle(spec);
         return c;
       }, OA_UNDEFINED},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(b.make(), OA_NULL_HANDLE) << b.what;
    // Read directly after its own failed call, so that each status belongs to its case.
    EXPECT_EQ(OAGetLastCursorError(), b.status) << b.what;
  }
  EXPECT_EQ(Column(Keep(OACreateCursor(root, "BOSite", code, 1, "primaryPV", 0), OAReleaseCursor)),
            QStringList({"North", "x'); DROP TABLE \"c_BOSite\"; --"}))
      << "the stored sites are all there";
}

TEST_F(CursorTest, CombinedConditionsOwnTheirPartsAndReadAsText) {
  const OAHandle a = Cond("code", ovapicoEqual, StrValue("It's"));
  const OAHandle b = Cond("code", ovapicoEqual, StrValue("[aA]"), ovapicmpaRegularExpression);
  const OAHandle c = Cond("onHandQty", ovapicoGreaterOrEqual, DoubleValue(2.5));
  // Each combination takes over the handles given to it, so from here on the tree is the only one
  // of these handles that may be released.
  const OAHandle tree = OAMakeORConditions(OAMakeANDConditions(a, b), c);
  ASSERT_NE(tree, OA_NULL_HANDLE);
  // A quote inside a value is doubled, a pattern is written with "matches", and each combination
  // gets its own brackets, so the grouping can be read from the text.
  EXPECT_EQ(Text(OAGetConditionAsString(tree)),
            "((code = 'It''s' AND code matches '[aA]') OR onHandQty >= 2.5)");
  EXPECT_EQ(OAReleaseCondition(a), OA_INVALID_HANDLE) << "taken over by the tree";
  EXPECT_EQ(OAReleaseCondition(c), OA_INVALID_HANDLE);
  const OAHandle holds = OAMakeContainsFieldAsCondition("warehousePV", Cond("code", ovapicoNotEqual, StrValue("N")), 1);
  EXPECT_EQ(Text(OAGetConditionAsString(holds)), "warehousePV DOES NOT CONTAIN (code <> 'N')");
  EXPECT_EQ(OAReleaseCondition(holds), 0);
  EXPECT_EQ(OAReleaseCondition(tree), 0);
  // One valid part is not enough: a bad handle on either side has to give a null handle and not
  // half a condition.
  EXPECT_EQ(OAMakeANDConditions(Cond("code", ovapicoEqual, StrValue("x")), 987654), OA_NULL_HANDLE);
}

TEST_F(CursorTest, PathsThroughReferencesAndDowncastsReadAlikeInTheStoreAndInAChangedTransaction) {
  // An unrelated uncommitted change makes the transaction judge paths itself.
  OAFieldEx note[] = {Named("description", StrValue("changed"))};
  const OAHandle item = OAGetObject(trn, ids["Echo"]);
  ASSERT_EQ(OASetValues(item, note, 1), 0);
  OAReleaseObject(item);
  // A second SKU item, on no warehouse, with an item of a subclass.
  const OAHandle load = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "load"), OAReleaseTransaction);
  int32_t family = 0, sku = 0;
  OAFieldEx familyValues[] = {Named("code", StrValue("Screws"))};
  ASSERT_EQ(OACreateObject(load, "BOItemFamily", familyValues, 1, &family), 0);
  // No warehouse is set, so every path through warehouseP ends early for this object, while itemP
  // leads to an object of the subclass BOItemFamily.
  OAFieldEx skuValues[] = {Named("code", StrValue("Screw@none")), Named("itemP", IntValue(OA_TYPE_REFERENCE, family))};
  ASSERT_EQ(OACreateObject(load, "BOWarehouseSKUItem", skuValues, 2, &sku), 0);
  // Committed, so that root finds it in the store and trn sees the same three records; both are
  // held to the same expected lists.
  ASSERT_EQ(OACommit(load, ovapicfNormal, 0, nullptr, 0), 0);

  struct Case {
    const char* path;
    OAField value;
    // The sort field is a path as well in some cases, which puts the order of records without a
    // value at its end to the test: Loose comes before the others there.
    const char* sort;
    QStringList codes;
  };
  // BOWarehouseItem 50 "Bolt@N-1" (a SKU item on warehouse 30 of site 21), 51 "Loose", and the new one.
  const Case cases[] = {
      {"warehouseP.siteP.code", StrValue("North"), "code", {"Bolt@N-1"}},
      {"warehouseP.siteP.code", StrValue(""), "code", {"Loose", "Screw@none"}},
      {"itemP.code", StrValue("Screws"), "code", {"Screw@none"}},
      {"[BOWarehouseSKUItem].code", StrValue(""), "code", {"Loose"}},
      {"itemP.[BOItemFamily].code", StrValue("Screws"), "code", {"Screw@none"}},
      {"itemP.[BOItemFamily].code", StrValue(""), "itemP.code", {"Loose", "Bolt@N-1"}},
      {"warehouseP.id", IntValue(OA_TYPE_RECORD_ID, 30), "code", {"Bolt@N-1"}},
      {"warehouseP", IntValue(OA_TYPE_REFERENCE, OA_INVALID_RECORD_ID), "itemP.code", {"Loose", "Screw@none"}},
  };
  const OAString code[] = {"code"};
  // Root has no changes of its own and trn carries the unrelated one, so the same cases run
  // through both ways of judging a path.
  for (OAHandle transaction : {root, trn})
    for (const Case& c : cases) {
      const OAHandle spec = OAGetNewSortHandle();
      const OAHandle filter = Cond(c.path, ovapicoEqual, c.value);
      OASetFilterCondition(spec, filter);
      // Released before the cursor is even created: from here on the specification has to carry
      // the condition by itself.
      OAReleaseCondition(filter);
      OAAddSortField(spec, c.sort, ovapisoAscending);
      const OAHandle cursor = Keep(OACreateCursor(transaction, "BOWarehouseItem", code, 1, "", spec), OAReleaseCursor);
      OAReleaseSortHandle(spec);
      ASSERT_NE(cursor, OA_NULL_HANDLE) << c.path << " " << OAGetLastCursorError();
      EXPECT_EQ(Column(cursor), c.codes) << c.path << (transaction == root ? " in the store" : " changed");
    }
}

// A write through a cursor over a class above names a field of a class below as it reads it, "[Class].field",
// which holds only for an object of that class or below it.
TEST_F(CursorTest, AFieldOfAClassBelowIsWrittenOnlyOnObjectsOfThatClass) {
  const OAString code[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOWarehouseItem", code, 1, "", 0), OAReleaseCursor);
  ASSERT_NE(cursor, OA_NULL_HANDLE);
  const struct {
    int32_t id;  // 50 "Bolt@N-1" is a SKU item, 51 "Loose" a plain warehouse item
    const char* field;
    int32_t status;
  } cases[] = {{50, "[BOWarehouseSKUItem].description", OA_OK},
               {50, "[bowarehouseskuitem].description", OA_OK},
               {50, "[BOWarehouseItem].description", OA_OK},
               {51, "[BOWarehouseSKUItem].description", OA_UNDEFINED},
               {50, "[BOSite].description", OA_UNDEFINED},
               {50, "[BOWarehouseSKUItem]description", OA_UNDEFINED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Positions the cursor anew for each case, because the class of the current record decides
    // whether the field name holds.
    ASSERT_EQ(OAGotoRecordID(cursor, c.id), 0);
    OAFieldEx value[] = {Named(c.field, StrValue("written"))};
    EXPECT_EQ(OASetCurrentValues(cursor, value, 1), c.status) << c.id;
  }
  // Checks the objects themselves and not just the status: a refused write to Loose must leave its
  // description as it was.
  for (const auto& [id, description] : {std::pair{50, "written"}, std::pair{51, ""}}) {
    const OAHandle object = OAGetObject(trn, id);
    const OAString names[] = {"description"};
    const OAField* values = nullptr;
    ASSERT_EQ(OAGetValues(object, names, 1, &values), 0);
    EXPECT_EQ(Text(values[0].value.asString), QString::fromLatin1(description)) << id;
    OAReleaseObject(object);
  }
}

// Without a condition the class index answers, in id order whether the ids lie close or far apart.
TEST_F(OrvaneFixture, ACursorWithoutConditionReadsInIdOrder) {
  QString error;
  ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("ids"),
                WriteFile(QStringLiteral("ids.txt"), "SYSUser id=1 name=\"admin\" isAdmin=true\n"
                                                     "BOSiteGroup id=2000000 code=\"far\"\n"
                                                     "BOSiteGroup id=7 code=\"seven\"\n"
                                                     "BOSiteGroup id=90000 code=\"middle\"\n"
                                                     "BOSiteGroup id=3 code=\"three\"\n"
                                                     "BOSite id=6 code=\"six\"\n"
                                                     "BOSite id=4 code=\"four\"\n"
                                                     "BOSite id=5 code=\"five\"\n"),
                {{QStringLiteral("admin"), QStringLiteral("pw")}}, &error),
            0)
      << error.toStdString();
  const OAHandle session = LogOn("admin", "pw", "ids");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAString code[] = {"code"};
  // The file lists the groups as 2000000, 7, 90000 and 3, so the order of loading would give a
  // different list. The sites 6, 4 and 5 are the same test with ids next to each other.
  EXPECT_EQ(Column(Keep(OACreateCursor(OAGetRootTrn(session), "BOSiteGroup", code, 1, "", 0), OAReleaseCursor)),
            QStringList({"three", "seven", "middle", "far"}));
  EXPECT_EQ(Column(Keep(OACreateCursor(OAGetRootTrn(session), "BOSite", code, 1, "", 0), OAReleaseCursor)),
            QStringList({"four", "five", "six"}));

  // Committed destroys leave the list, created objects join it at their ids; a rollback takes back neither.
  const auto commit = [&](bool keep, const std::function<void(OAHandle)>& work) {
    // Each piece of work gets a transaction of its own, which is then committed or rolled back, so
    // the root's list is touched by one outcome at a time.
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "w"), OAReleaseTransaction);
    work(trn);
    ASSERT_EQ(keep ? OACommit(trn, ovapicfNormal, 0, nullptr, 0) : OARollback(trn), 0);
  };
  commit(true, [&](OAHandle trn) {
    const OAHandle seven = OAGetObject(trn, 7);
    ASSERT_EQ(OADestroyObject(seven), 0);
    OAReleaseObject(seven);
    OAFieldEx values[] = {Named("code", StrValue("new"))};
    int32_t id = 0;
    // The new object has to get an id above 2000000, as the final list expects it behind "far".
    ASSERT_EQ(OACreateObject(trn, "BOSiteGroup", values, 1, &id), 0);
  });
  commit(false, [&](OAHandle trn) {
    const OAHandle three = OAGetObject(trn, 3);
    ASSERT_EQ(OADestroyObject(three), 0);
    OAReleaseObject(three);
    OAFieldEx values[] = {Named("code", StrValue("rolled back"))};
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(trn, "BOSiteGroup", values, 1, &id), 0);
  });
  // Seven has gone and new has joined through the commit. Three is still there and "rolled back"
  // is not, so the list was left alone by the rollback.
  EXPECT_EQ(Column(Keep(OACreateCursor(OAGetRootTrn(session), "BOSiteGroup", code, 1, "", 0), OAReleaseCursor)),
            QStringList({"three", "middle", "far", "new"}));
}
