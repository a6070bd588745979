// Filters: building the tree, the values of conditions, the conditions the
// server gets, copying, comparing and the stored form.

#include <QtCore/QDateTime>
#include <set>

#include "data/OVFilter_CMP.h"
#include "foundation/OVDateConversion_UNT.h"
#include "platform/vcl/FilerText.h"
#include "tests/data/TableFixture.h"

namespace {

// The tree as text: a field node by its name, an index node as
// "index{sub}", a logical node as "(left AND right)".
QString Shape(const TOVFilterNode* node) {
  // A missing child shows as "-", so a slot left empty by a deleted node stays visible in the
  // expected texts.
  if (!node) return QStringLiteral("-");
  if (auto* field = dynamic_cast<const TOVFieldFilterNode*>(node)) return field->FieldName();
  if (auto* index = dynamic_cast<const TOVIndexFilterNode*>(node))
    return index->IndexName() + (index->Operator == ovifoDoesNotContain ? "!{" : "{") + Shape(index->SubFilter()) + "}";
  // The cast is unchecked: field and index nodes have been handled above, so a new kind of node
  // needs its own branch before this line.
  auto* logical = static_cast<const TOVLogicalFilterNode*>(node);
  return u'(' + Shape(logical->Left()) + (logical->Operator == ovlfoAnd ? " AND " : " OR ") + Shape(logical->Right()) +
         u')';
}

// Every child names its parent.
bool ParentsHold(const TOVFilterNode* node) {
  // A missing child passes, because a tree with an emptied slot is still whole. For a child that
  // is there, both its own parent link and those of the nodes below it must hold.
  auto holds = [node](const TOVFilterNode* child) { return !child || (child->Parent() == node && ParentsHold(child)); };
  if (auto* logical = dynamic_cast<const TOVLogicalFilterNode*>(node)) return holds(logical->Left()) && holds(logical->Right());
  if (auto* index = dynamic_cast<const TOVIndexFilterNode*>(node)) return holds(index->SubFilter());
  return true;
}

// Writes the nodes in the binary form of a component stream, goes back to the start and reads the
// same bytes as one value in text form. Tests can then compare the stored form as a readable
// string.
QString StoredText(const TOVFilter& filter) {
  TMemoryStream stream;
  TWriter writer(stream);
  filter.WriteNodes(writer);
  stream.SetPosition(0);
  TReader reader(stream);
  return ReadValueText(reader);
}

// The reverse of StoredText: the text is turned into stream bytes first, so the filter goes
// through its ordinary ReadNodes and replaces its tree with what it finds there.
void ReadStored(TOVFilter& filter, const QString& text) {
  TMemoryStream stream;
  TWriter writer(stream);
  WriteValueText(writer, text);
  stream.SetPosition(0);
  TReader reader(stream);
  filter.ReadNodes(reader);
}

// Adds one "equals" condition and returns its node, which belongs to the filter's tree, so that a
// test can change flags on it. The operator op joins it to what the current level already holds
// and has no effect on the first condition there.
TOVFieldFilterNode* AddCondition(TOVFilter& filter, const QString& field, const OleVariant& value,
                                 TOVLogicalFilterOperator op = ovlfoAnd) {
  TOVFieldFilterNode* node = filter.Add(op);
  // The name goes in before the value because the table gives the condition its type by the name,
  // and a change of type clears the value.
  node->SetFieldName(field);
  node->Operator = ovapicoEqual;
  node->SetFieldValue(value);
  return node;
}

}  // namespace

// A table of the test class, named Sites, whose fields give the conditions their types.
class FilterTest : public RecordFixture {
 protected:
  // Each call hands out another table, all with the name "Sites", so a test can hold several
  // filters side by side and error texts that name the table can be predicted.
  TOVTable& Sites() { return Table(QStringLiteral("TestRecord"), QStringLiteral("Sites")); }
};

TEST_F(FilterTest, TreesGrowToTheLeftAndSubTreesJoinWhereTheyWereSprouted) {
  struct Case {
    const char* name;
    std::function<void(TOVFilter&)> build;
    QString shape;
    int depth;
  };
  // The default OR also goes to the first condition of a level, where there is nothing to join and
  // the operator drops out. Adding a, then b with OR, gives (a OR b).
  auto add = [](TOVFilter& f, const char* name, TOVLogicalFilterOperator op = ovlfoOr) {
    f.Add(op)->SetFieldName(QString::fromLatin1(name));
  };
  // Conditions are joined strictly in the order they are added, with no precedence of AND over OR:
  // the tree so far becomes the left child of the new logical node. In "chain", a and b give (a OR
  // b), and c with AND then gives ((a OR b) AND c).
  const std::vector<Case> cases = {
      {"chain", [&](TOVFilter& f) { add(f, "a", ovlfoOr), add(f, "b", ovlfoOr), add(f, "c", ovlfoAnd); },
       "((a OR b) AND c)", 0},
      {"nested", [&](TOVFilter& f) {
         add(f, "a");
         // SproutSubTree and JoinSubTree both answer the nesting level after the call. It is 1
         // here, and 0 once the sub-tree has been joined.
         EXPECT_EQ(f.SproutSubTree(), 1);
         add(f, "b");
         add(f, "c", ovlfoOr);
         EXPECT_EQ(f.JoinSubTree(ovlfoAnd), 0);
       }, "(a AND (b OR c))", 0},
      {"sprouted on an empty filter", [&](TOVFilter& f) {
         // With nothing on the outer level, the joined sub-tree becomes the root itself and no
         // logical node is made, so the AND given to JoinSubTree leaves no trace.
         f.SproutSubTree();
         add(f, "b");
         f.JoinSubTree(ovlfoAnd);
       }, "b", 0},
      {"joined at once", [&](TOVFilter& f) {
         add(f, "a");
         // The opposite case: an empty sub-tree is joined, so the outer tree stays as it was
         // instead of getting a logical node with an empty right side.
         f.SproutSubTree();
         f.JoinSubTree(ovlfoOr);
       }, "a", 0},
      {"two levels", [&](TOVFilter& f) {
         add(f, "a");
         f.SproutSubTree();
         add(f, "b");
         // A second sprout sets (b) aside on level 1 while c and d are collected on level 2. The
         // first join makes (b OR (c AND d)) and returns to level 1, the second hangs that to the
         // right of a.
         EXPECT_EQ(f.SproutSubTree(), 2);
         add(f, "c");
         add(f, "d", ovlfoAnd);
         EXPECT_EQ(f.JoinSubTree(ovlfoOr), 1);
         // One sub-tree is still pending after the first of the two joins, so the filter must not
         // count as complete yet.
         EXPECT_FALSE(f.IsComplete());
         f.JoinSubTree(ovlfoAnd);
       }, "(a AND (b OR (c AND d)))", 0},
      {"index", [&](TOVFilter& f) {
         add(f, "a");
         TOVIndexFilterNode* index = f.AddIndex(ovlfoOr);
         index->SetIndexName(QStringLiteral("warehousePV"));
         // The sub-filter is made without a parent and does not pass through Add, so it stays out
         // of the main chain. SetSubFilter gives it the index node as its parent, which
         // ParentsHold checks below.
         auto* sub = new TOVFieldFilterNode(&f, nullptr);
         sub->SetFieldName(QStringLiteral("code"));
         index->SetSubFilter(sub);
       }, "(a OR warehousePV{code})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOVTable& table = Sites();
    c.build(table.Filter());
    EXPECT_EQ(Shape(table.Filter().Root()), c.shape);
    EXPECT_TRUE(table.Filter().IsComplete());
    EXPECT_EQ(table.Filter().Root()->Parent(), nullptr);
    EXPECT_TRUE(ParentsHold(table.Filter().Root()));
  }
}

TEST_F(FilterTest, JoiningAtTopLevelNamesTheTableAndClearingFreesPendingTrees) {
  TOVTable& table = Sites();
  TOVFilter& filter = table.Filter();
  // The error is caught by hand because its text matters too, not just its type: the text starts
  // with the table's name and the property.
  try {
    filter.JoinSubTree(ovlfoAnd);
    FAIL() << "no error";
  } catch (const EOVFilterExpAtTopNestingLvl& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Sites.Filter: Already at top level: can't JoinSubTree."));
  }
  TOVFilterNodeStack stack;
  try {
    stack.Pop();
    FAIL() << "no error";
  } catch (const EOVFilterNodeStackEmpty& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The filter node stack is empty."));
  }

  filter.Add()->SetFieldName(QStringLiteral("a"));
  // From here "a" waits on the outer level while "b" is added to the open sub-tree, so Clear has
  // two separate trees to drop.
  filter.SproutSubTree();
  filter.Add()->SetFieldName(QStringLiteral("b"));
  filter.Clear();
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_TRUE(filter.IsComplete());
  EXPECT_EQ(filter.AsString(), QString());
  // Asking for the condition raises an error while a sub-tree is pending, so a null handle here
  // also shows that the nesting level went back to the top.
  EXPECT_EQ(filter.GetAsAPICondition(), COVAPINullHandle);
}

TEST_F(FilterTest, FreeingOrReplacingANodeKeepsTheTreeWhole) {
  TOVTable& table = Sites();
  TOVFilter& filter = table.Filter();
  TOVFieldFilterNode* a = AddCondition(filter, "code", "x");
  TOVFieldFilterNode* b = AddCondition(filter, "timeZone", 2);
  AddCondition(filter, "quantity", 1.5);
  // Deleting a node detaches it from its parent but does not collapse the logical node above it.
  // Of ((code AND timeZone) AND quantity), the slot of timeZone is left empty.
  delete b;
  EXPECT_EQ(Shape(filter.Root()), "((code AND -) AND quantity)");

  // An index node put above a child, and above the root, which it replaces.
  auto* inner = new TOVIndexFilterNode(&filter, nullptr);
  inner->SetIndexName(QStringLiteral("warehousePV"));
  // InsertParent runs while a still hangs in its old place, so inner takes over that place under
  // the AND node. SetSubFilter then hangs a below inner. Both calls are needed for the links to
  // agree in both directions.
  a->InsertParent(inner);
  inner->SetSubFilter(a);
  auto* top = new TOVIndexFilterNode(&filter, nullptr);
  top->SetIndexName(QStringLiteral("calendarPV"));
  // The old root is kept in a variable because top takes its place in the filter, and Root() then
  // answers top.
  TOVFilterNode* oldRoot = filter.Root();
  oldRoot->InsertParent(top);
  top->SetSubFilter(oldRoot);
  EXPECT_EQ(filter.Root(), top);
  EXPECT_EQ(Shape(filter.Root()), "calendarPV{((warehousePV{code} AND -) AND quantity)}");
  EXPECT_TRUE(ParentsHold(filter.Root()));

  // A sub-filter replaced is freed; freeing the root empties the filter.
  inner->SetSubFilter(nullptr);
  EXPECT_EQ(Shape(filter.Root()), "calendarPV{((warehousePV{-} AND -) AND quantity)}");
  // The root has no parent node to detach from, so here it is the filter that must let go of it.
  // Otherwise Root() would go on pointing to a deleted node.
  delete top;
  EXPECT_TRUE(filter.IsEmpty());
}

TEST_F(FilterTest, NullValuesAndTheTypesTheTableGives) {
  struct Case {
    const char* field;
    OleVariant value;
    int32_t type;
    bool isNull;
  };
  // Which value counts as null depends on the field's type. Zero does for integers, doubles,
  // currencies, enumerations and unsigned numbers, but -1 does for record ids and references,
  // where 0 is a real value. A duration of 0 is real too and the largest 32-bit integer stands for
  // null. False is an ordinary boolean. A field the class lacks gets type 0 and stays null even
  // with the value 5.
  const std::vector<Case> cases = {
      {"timeZone", int32_t(0), OA_TYPE_INTEGER, true},
      {"timeZone", int32_t(3), OA_TYPE_INTEGER, false},
      {"quantity", 0.0, OA_TYPE_DOUBLE, true},
      {"quantity", 2.5, OA_TYPE_DOUBLE, false},
      {"price", 0.0, OA_TYPE_CURRENCY, true},
      {"id", int32_t(-1), OA_TYPE_RECORD_ID, true},
      {"id", int32_t(0), OA_TYPE_RECORD_ID, false},
      {"siteGroupP", int32_t(-1), OA_TYPE_REFERENCE, true},
      {"lateness", int32_t(0), OA_TYPE_DURATION, false},
      {"lateness", int32_t(2147483647), OA_TYPE_DURATION, true},
      {"kind", int32_t(0), OA_TYPE_ENUMERATED, true},
      {"level", int32_t(0), OA_TYPE_UNSIGNED, true},
      {"warehousePV.Count()", int32_t(4), OA_TYPE_UNSIGNED_LONG, false},
      {"isByProduct", false, OA_TYPE_BOOLEAN, false},
      {"code", QString(), OA_TYPE_STRING, true},
      {"code", OleVariant::Null(), OA_TYPE_STRING, true},
      {"unknownField", int32_t(5), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.field, VarToStr(c.value)).toStdString());
    TOVTable& table = Sites();
    TOVFieldFilterNode* node = AddCondition(table.Filter(), c.field, c.value);
    EXPECT_EQ(node->FieldType(), c.type);
    EXPECT_EQ(node->IsNull(), c.isNull);
    // The value handed to the library carries the field's type even when it is null.
    EXPECT_EQ(node->GetAPIFieldValue()->type, c.type);
    if (c.isNull) {
      EXPECT_TRUE(node->FieldValue().IsNull());
      // Stored with IsNull true and no value.
      EXPECT_EQ(StoredText(table.Filter()), QStringLiteral("(True, True, False, '%1', 2, True, %2)").arg(c.field).arg(c.type));
    } else {
      EXPECT_TRUE(node->FieldValue() == c.value);
    }
  }
}

TEST_F(FilterTest, ATypeChangeClearsTheValueAndADateIsKeptInServerSeconds) {
  TOVTable& table = Sites();
  TOVFieldFilterNode* node = AddCondition(table.Filter(), "timeZone", 7);
  // The type is forced from integer to double. The 7 is dropped rather than converted, so the new
  // value reads as null and as 0.0 in the library's form.
  node->SetFieldType(OA_TYPE_DOUBLE);
  EXPECT_TRUE(node->IsNull());
  EXPECT_EQ(node->GetAPIFieldValue()->value.asDouble, 0.0);

  const QDateTime local(QDate(2024, 3, 5), QTime(14, 30));
  // A date value counts days from 30 December 1899, with the time as a fraction of a day: 5 March
  // 2024 is day 45356 and 14:30 is 14.5 / 24, so days is about 45356.604.
  const double days = QDate(1899, 12, 30).daysTo(local.date()) + 14.5 / 24;
  TOVFieldFilterNode* date = AddCondition(table.Filter(), "dueDate", OleVariant::FromDate(days));
  EXPECT_EQ(date->GetAPIFieldValue()->value.asInt64, ConvertDateTimeToUTC(days));
  // The date has gone to whole seconds in UTC and back to local days, so it is compared with a
  // tolerance. 1e-6 of a day is less than a tenth of a second.
  EXPECT_NEAR(date->FieldValue().ToDate(), days, 1e-6);

  // A field of the class as the value: a field-to-field condition; an
  // unknown one compares with the empty name.
  TOVFieldFilterNode* other = table.Filter().Add();
  other->SetFieldName(QStringLiteral("code"));
  // This must come before SetFieldValue, which then takes the string for the name of a field and
  // looks it up instead of storing it as text.
  other->SetValueIsField(true);
  other->SetFieldValue(QStringLiteral("description"));
  EXPECT_EQ(other->ValueFieldName(), QStringLiteral("description"));
  other->SetFieldValue(QStringLiteral("noSuchField"));
  EXPECT_EQ(other->ValueFieldName(), QString());
  // A field-to-field condition does not count as null, even when the name of the other field ended
  // up empty.
  EXPECT_FALSE(other->IsNull());
}

TEST_F(FilterTest, WhileTheTableIsReadNamesAreNotLookedUp) {
  TOVTable& table = Sites();
  // Between BeginLoading and EndLoading the filter takes names as they are given: timeZone gets no
  // type, and the unknown field name is kept, where outside loading it would turn into an empty
  // one.
  table.BeginLoading();
  TOVFieldFilterNode* node = table.Filter().Add();
  node->SetFieldName(QStringLiteral("timeZone"));
  EXPECT_EQ(node->FieldType(), 0);
  node->SetValueIsField(true);
  node->SetFieldValue(QStringLiteral("noSuchField"));
  EXPECT_EQ(node->ValueFieldName(), QStringLiteral("noSuchField"));
  table.EndLoading();
}

TEST_F(FilterTest, IncompleteFiltersRaiseTheirTexts) {
  TOVTable &table = Sites(), &other = Sites();
  table.Filter().Add()->SetFieldName(QStringLiteral("code"));
  other.Filter().Add()->SetFieldName(QStringLiteral("code"));
  // The texts tell which side is unfinished: the filter the call is made on, or the one passed to
  // it. The lambdas refer to the tables and run later, so they meet the sub-tree that is opened
  // after this list.
  const std::vector<std::pair<QString, std::function<void()>>> cases = {
      {"GetAsAPICondition: filter still contains unjoined sub-trees.", [&] { table.Filter().GetAsAPICondition(); }},
      {"Source filter still contains unjoined sub-trees.", [&] { other.Filter().Assign(&table.Filter()); }},
      {"Filter still contains unjoined sub-trees.", [&] { table.Filter().Equals(&other.Filter()); }},
      {"Comparison filter still contains unjoined sub-trees.", [&] { other.Filter().Equals(&table.Filter()); }},
  };
  table.Filter().SproutSubTree();
  for (const auto& [text, call] : cases) {
    try {
      call();
      // ADD_FAILURE does not leave the test, unlike FAIL, so the remaining calls are still tried
      // when one raises nothing.
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const EOVFilterExpIncomplete& e) {
      EXPECT_EQ(e.Message(), text);
    }
  }
  // The copy that was refused left the target as it was.
  EXPECT_EQ(Shape(other.Filter().Root()), "code");
}

TEST_F(FilterTest, FiltersBuiltAlikeAreEqualAndADifferenceBelowALogicalNodeIsSeen) {
  // Builds code AND (timeZone OR description). The value that varies sits two logical nodes down
  // on the right, so Equals has to descend on both sides to notice "x" against "y".
  auto build = [](TOVFilter& filter, const OleVariant& last) {
    AddCondition(filter, "code", "N*");
    filter.SproutSubTree();
    AddCondition(filter, "timeZone", 2);
    AddCondition(filter, "description", last, ovlfoOr);
    filter.JoinSubTree(ovlfoAnd);
  };
  TOVTable &a = Sites(), &b = Sites(), &c = Sites(), &empty1 = Sites(), &empty2 = Sites();
  build(a.Filter(), "x");
  build(b.Filter(), "x");
  build(c.Filter(), "y");
  EXPECT_TRUE(a.Filter().Equals(&b.Filter()));
  EXPECT_FALSE(a.Filter().Equals(&c.Filter()));
  EXPECT_FALSE(a.Filter().Equals(&empty1.Filter()));
  EXPECT_TRUE(empty1.Filter().Equals(&empty2.Filter()));
  // The argument here is the table itself, not its filter: an object of another kind compares as
  // unequal and raises no error.
  EXPECT_FALSE(a.Filter().Equals(&a));
}

// A field condition is compared by its field name, operator and value only.
TEST_F(FilterTest, FieldConditionsCompareByNameOperatorAndValueOnly) {
  struct Case {
    const char* change;
    std::function<void(TOVFieldFilterNode&)> apply;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"exact match", [](TOVFieldFilterNode& n) { n.ExactMatch = true; }, true},
      {"anchored", [](TOVFieldFilterNode& n) { n.Anchored = true; }, true},
      {"value is a field",
       [](TOVFieldFilterNode& n) {
         // The value text is "code" before and after this change, so the two conditions differ
         // just in the flag. Comparing with the text "code" and comparing with the field code
         // count as equal.
         n.SetValueIsField(true);
         n.SetFieldValue(QStringLiteral("code"));
       },
       true},
      {"field name's case", [](TOVFieldFilterNode& n) { n.SetFieldName(QStringLiteral("Description")); }, false},
      {"operator", [](TOVFieldFilterNode& n) { n.Operator = ovapicoNotEqual; }, false},
      {"value", [](TOVFieldFilterNode& n) { n.SetFieldValue(QStringLiteral("y")); }, false},
      {"null value", [](TOVFieldFilterNode& n) { n.SetFieldValue(OleVariant::Null()); }, false},
  };
  for (const Case& c : cases) {
    TOVTable &plain = Sites(), &changed = Sites();
    AddCondition(plain.Filter(), "description", "code");
    c.apply(*AddCondition(changed.Filter(), "description", "code"));
    EXPECT_EQ(changed.Filter().Equals(&plain.Filter()), c.equal) << c.change;
  }
  // Two Null values are equal.
  TOVTable &null1 = Sites(), &null2 = Sites();
  AddCondition(null1.Filter(), "description", OleVariant::Null());
  AddCondition(null2.Filter(), "description", OleVariant::Null());
  EXPECT_TRUE(null1.Filter().Equals(&null2.Filter()));
}

TEST_F(FilterTest, AssignCopiesTheTreeWithExactAndFieldToFieldConditions) {
  TOVTable &source = Sites(), &target = Sites();
  AddCondition(source.Filter(), "code", "North")->ExactMatch = true;
  TOVFieldFilterNode* byField = source.Filter().Add(ovlfoOr);
  byField->SetFieldName(QStringLiteral("code"));
  byField->SetValueIsField(true);
  byField->SetFieldValue(QStringLiteral("description"));
  // The AND joins the index node to everything added before it, which gives ((code OR code) AND
  // index).
  TOVIndexFilterNode* index = source.Filter().AddIndex(ovlfoAnd);
  index->SetIndexName(QStringLiteral("warehousePV"));
  index->Operator = ovifoDoesNotContain;
  auto* sub = new TOVFieldFilterNode(&source.Filter(), nullptr);
  sub->SetFieldName(QStringLiteral("code"));
  sub->SetFieldValue(QStringLiteral("W1"));
  index->SetSubFilter(sub);

  // The target starts with a condition of its own to show that Assign replaces the tree and does
  // not add to it.
  AddCondition(target.Filter(), "timeZone", 1);
  target.Filter().Assign(&source.Filter());
  EXPECT_EQ(Shape(target.Filter().Root()), "((code OR code) AND warehousePV!{code})");
  EXPECT_TRUE(target.Filter().Equals(&source.Filter()));
  EXPECT_TRUE(ParentsHold(target.Filter().Root()));
  // The path to the copy of byField: the root is the AND node, its left child the OR node, and the
  // right child of that the field-to-field condition. Equals passes over the flag, so it is
  // checked on the node itself.
  auto* copied = static_cast<TOVFieldFilterNode*>(
      static_cast<TOVLogicalFilterNode*>(static_cast<TOVLogicalFilterNode*>(target.Filter().Root())->Left())->Right());
  EXPECT_TRUE(copied->ValueIsField());
  EXPECT_EQ(copied->ValueFieldName(), QStringLiteral("description"));

  // Assigning a filter to itself keeps it.
  target.Filter().Assign(&target.Filter());
  EXPECT_TRUE(target.Filter().Equals(&source.Filter()));
}

TEST_F(FilterTest, TheStoredExamplesReadAndWriteAsTheyStand) {
  // A leading True says that a node follows. A field node goes on with True, False, its name,
  // operator, null flag, type and, when not null, its value. A logical node goes on with False,
  // False, its operator and then both children in full, left before right, so the lists nest as
  // the tree does.
  const std::vector<std::pair<QString, QString>> examples = {
      {"(True, True, False, 'siteGroupP', 2, True, 11)", "siteGroupP"},
      {"(True, True, False, 'isByProduct', 2, False, 2, True)", "isByProduct"},
      {"(True, False, False, 0, (True, True, False, 'IsVersion', 2, False, 2, True), "
       "(True, True, False, 'IsCommitted', 2, False, 2, False))",
       "(IsVersion AND IsCommitted)"},
  };
  for (const auto& [text, shape] : examples) {
    SCOPED_TRACE(text.toStdString());
    TOVTable& table = Sites();
    // While loading, the type is taken from the text and not looked up, so the names in the
    // examples need not be fields of the table's class for the text to come back unchanged.
    table.BeginLoading();
    ReadStored(table.Filter(), text);
    table.EndLoading();
    EXPECT_EQ(Shape(table.Filter().Root()), shape);
    EXPECT_EQ(StoredText(table.Filter()), text);
  }
  TOVTable& table = Sites();
  // This time the table is not loading, and the stored operator and value must arrive all the
  // same.
  ReadStored(table.Filter(), "(True, True, False, 'isByProduct', 2, False, 2, True)");
  auto* node = static_cast<TOVFieldFilterNode*>(table.Filter().Root());
  EXPECT_EQ(node->Operator, ovapicoEqual);
  EXPECT_TRUE(node->FieldValue().ToBool());

  // (False) is the empty filter, and reading replaces the tree.
  ReadStored(table.Filter(), "(False)");
  EXPECT_TRUE(table.Filter().IsEmpty());
}

TEST_F(FilterTest, StoredStringConditionsKeepTheirKind) {
  TOVTable &table = Sites(), &copy = Sites();
  AddCondition(table.Filter(), "code", "N*th")->ExactMatch = true;
  TOVFieldFilterNode* byField = table.Filter().Add(ovlfoOr);
  byField->SetFieldName(QStringLiteral("code"));
  byField->SetValueIsField(true);
  byField->SetFieldValue(QStringLiteral("description"));
  AddCondition(table.Filter(), "description", "it's [x]", ovlfoAnd);
  const QString stored = StoredText(table.Filter());
  // The outer 0 is AND and the inner 1 is OR. A string value is followed by two flags, exact match
  // and value-is-a-field: True, False for 'N*th' and False, True for the field description. The
  // second condition has operator 0 because it was left at its default, while AddCondition sets
  // "equal", which is stored as 2. The apostrophe is doubled by the text form.
  EXPECT_EQ(stored,
            "(True, False, False, 0, (True, False, False, 1, "
            "(True, True, False, 'code', 2, False, 9, 'N*th', True, False), "
            "(True, True, False, 'code', 0, False, 9, 'description', False, True)), "
            "(True, True, False, 'description', 2, False, 9, 'it''s [x]', False, False))");
  ReadStored(copy.Filter(), stored);
  EXPECT_TRUE(copy.Filter().Equals(&table.Filter()));
  // Equals alone would not notice a lost flag, so the texts of the two conditions are compared as
  // well.
  EXPECT_EQ(copy.Filter().AsString(), table.Filter().AsString());

  // A string stored without the flags is a pattern.
  ReadStored(copy.Filter(), "(True, True, False, 'code', 2, False, 9, 'N*')");
  auto* node = static_cast<TOVFieldFilterNode*>(copy.Filter().Root());
  EXPECT_FALSE(node->ExactMatch);
  EXPECT_FALSE(node->ValueIsField());
  EXPECT_EQ(node->ValueText(), QStringLiteral("N*"));
}

namespace {

// A table that publishes its filter.
class TStoredFilterTable : public TOVTable {
  OV_CLASS(TStoredFilterTable, TOVTable)
 public:
  TStoredFilterTable() {
    // The static is initialised by the first table constructed, so the property is registered once
    // for the class however many tables are made.
    static const bool published = [] {
      // The property hands out the table's own filter object, so reading a form fills that filter
      // in place and does not replace it.
      RegisterPublishedProperties(StaticClass(), {ObjectProperty<TStoredFilterTable>(
                                                     "Filter", [](TStoredFilterTable& t) { return &t.Filter(); })});
      return true;
    }();
    (void)published;
  }
};

}  // namespace

TEST_F(FilterTest, AFormStoresTheTreeAsFilterNodes) {
  TStoredFilterTable table, copy, empty;
  for (TOVTable* t : {&table, &copy, &empty}) {
    // The copy is given its name, transaction and class before the stream is read, so its filter
    // already has a table class behind it.
    t->SetName(QStringLiteral("Sites"));
    t->SetTransaction(transaction.get());
    t->SetTableName(QStringLiteral("TestRecord"));
  }
  table.Filter().Add()->SetFieldName(QStringLiteral("siteGroupP"));
  AddCondition(table.Filter(), "code", "N*", ovlfoOr);
  TMemoryStream stream;
  stream.WriteComponent(table);
  EXPECT_TRUE(stream.Bytes().contains("Filter.Nodes"));
  stream.SetPosition(0);
  stream.ReadComponent(&copy);
  EXPECT_TRUE(copy.Filter().Equals(&table.Filter()));
  // The tree is (siteGroupP OR code), so the left child is the condition on the reference. It had
  // no value, and its type must survive storing all the same.
  EXPECT_EQ(static_cast<TOVFieldFilterNode*>(static_cast<TOVLogicalFilterNode*>(copy.Filter().Root())->Left())->FieldType(),
            OA_TYPE_REFERENCE);

  // An empty filter is not stored.
  TMemoryStream none;
  none.WriteComponent(empty);
  EXPECT_FALSE(none.Bytes().contains("Filter.Nodes"));
}

// ---- On the server

namespace {

const char* const kSiteData = R"DATA(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=20 code="EU"
BOSiteGroup id=30 code="US"
BOSite id=21 code="North" siteGroupP=20 timeZone=1
BOSite id=22 code="South" siteGroupP=20 timeZone=0
BOSite id=23 code="A.B" siteGroupP=30 timeZone=2
BOSite id=24 code="AxB" siteGroupP=30
BOSite id=25 code="[x](y)" description="O'Neil \"Q\""
BOSite id=26 code="a+b$^{1}|\\"
BOWarehouse id=40 code="W1" siteP=21
BOWarehouse id=41 code="W2" siteP=23
)DATA";

}  // namespace

class FilterServerTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    // A failed assertion in CreateDatabase leaves just that function. The macro ends SetUp as
    // well, so no connection is tried to a database that was not made.
    ASSERT_NO_FATAL_FAILURE(CreateDatabase(QStringLiteral("plan01"), kSiteData));
    Connect(QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"), QStringLiteral("admin"),
            QStringLiteral("S3cret!"));
    sites = &Table(QStringLiteral("BOSite"));
    // Codes reads this field by name, so it has to be in the table before the first Open.
    sites->AddFieldByName(QStringLiteral("code"));
  }

  // The codes of the sites the table reads with its filter.
  std::set<QString> Codes() {
    // The table is closed and opened again so that the records are read with the filter as it
    // stands now, not as it was at the last opening.
    sites->Close();
    sites->Open();
    // A set leaves the order of the records out of the comparison, as no sort field is given.
    std::set<QString> codes;
    for (sites->First(); !sites->Eof(); sites->Next()) codes.insert(sites->FieldByName(QStringLiteral("code"))->AsString());
    return codes;
  }

  TOVTable* sites = nullptr;
};

TEST_F(FilterServerTest, AWordMatchesInAnyCaseAnywhereUnlessExact) {
  struct Case {
    QString value;
    bool exact;
    std::set<QString> codes;
  };
  // Without ExactMatch the value is a pattern looked for anywhere in the code, in any case: *
  // stands for a run of characters, so "o*h" finds both "orth" and "outh", and ? stands for one,
  // so "S?u" finds "Sou". With ExactMatch the whole code must agree, case included.
  const std::vector<Case> cases = {
      {"orT", false, {"North"}},
      {"OUTH", false, {"South"}},
      {"o*h", false, {"North", "South"}},
      {"S?u", false, {"South"}},
      {"North", true, {"North"}},
      {"north", true, {}},
      {"ort", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    // Without clearing, the new condition would be joined with AND to the one from the previous
    // case.
    sites->Filter().Clear();
    AddCondition(sites->Filter(), "code", c.value)->ExactMatch = c.exact;
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(FilterServerTest, RegularExpressionCharactersMatchThemselves) {
  // The site AxB is there to catch a value used as a regular expression: a dot would match its x,
  // and [x] would be a character class that finds it too.
  const std::vector<std::pair<QString, std::set<QString>>> cases = {
      {"A.B", {"A.B"}},
      {"[x]", {"[x](y)"}},
      {"(y)", {"[x](y)"}},
      {"+b$^{1}|\\", {"a+b$^{1}|\\"}},
  };
  for (const auto& [value, codes] : cases) {
    SCOPED_TRACE(value.toStdString());
    sites->Filter().Clear();
    AddCondition(sites->Filter(), "code", value);
    EXPECT_EQ(Codes(), codes);
  }
  sites->Filter().Clear();
  // Both kinds of quote must pass through the condition unharmed, and the match still ignores
  // case: o'neil "q" finds O'Neil "Q".
  AddCondition(sites->Filter(), "description", "o'neil \"q\"");
  EXPECT_EQ(Codes(), std::set<QString>{"[x](y)"});
}

TEST_F(FilterServerTest, CombinedNullAndIndexConditionsReachTheServer) {
  // timeZone 0 leaves the condition null: it finds the records without a value.
  AddCondition(sites->Filter(), "timeZone", 0);
  // South was stored with 0 and the other three sites have no time zone in the data, and all four
  // are found. North with 1 and A.B with 2 stay out.
  EXPECT_EQ(Codes(), (std::set<QString>{"South", "AxB", "[x](y)", "a+b$^{1}|\\"}));

  sites->Filter().Clear();
  AddCondition(sites->Filter(), "siteGroupP", 20);
  sites->Filter().SproutSubTree();
  AddCondition(sites->Filter(), "code", "a.b");
  AddCondition(sites->Filter(), "code", "axb", ovlfoOr);
  sites->Filter().JoinSubTree(ovlfoOr);
  // Group 20 brings North and South, and the sub-tree brings A.B and AxB from outside that group.
  // An AND at the join would have left nothing.
  EXPECT_EQ(Codes(), (std::set<QString>{"North", "South", "A.B", "AxB"}));
  EXPECT_FALSE(sites->Filter().AsString().isEmpty());

  // Sites with, and without, a warehouse whose code matches "w1".
  sites->Filter().Clear();
  TOVIndexFilterNode* index = sites->Filter().AddIndex();
  index->SetIndexName(QStringLiteral("warehousePV"));
  auto* sub = new TOVFieldFilterNode(&sites->Filter(), nullptr);
  sub->SetFieldName(QStringLiteral("code"));
  // The sub-filter is attached before its value is set, so its type, a string here, is already in
  // place. A change of type afterwards would clear the value.
  index->SetSubFilter(sub);
  EXPECT_EQ(sub->FieldType(), OA_TYPE_STRING);
  sub->Operator = ovapicoEqual;
  sub->SetFieldValue(QStringLiteral("w1"));
  EXPECT_EQ(Codes(), std::set<QString>{"North"});
  // Only the operator changes and the sub-filter stays, so the same question is asked the other
  // way round.
  index->Operator = ovifoDoesNotContain;
  EXPECT_EQ(Codes().count(QStringLiteral("North")), 0u);
  // A.B has a warehouse, but its code is W2. "Does not contain" thus means that no warehouse
  // matches, not that the site has none.
  EXPECT_EQ(Codes().count(QStringLiteral("A.B")), 1u);
}
