// The tree picker's structure: the pairing rule, level navigation by dotted
// ids, detail and child-check fields, the token lookups, the node record's
// key questions and the field parser.

#include "tests/pickers/PickerDataSets.h"

namespace {

// Gives the id of the level a pair links to, or "none" when there is no such level, so a missing
// master fails a comparison instead of dereferencing null.
QString MasterID(const TOVPickerLevel* level, int pair) {
  const TOVPickerLevel* master = level->GetParentPickerLevel(pair);
  return master ? master->ID : QStringLiteral("none");
}

// Pairs are matched from the nearest level outwards. The last pair of a plain level belongs to its
// parent, the one before it to the grandparent; a recursive level, marked by the final true, keeps
// its last pair for itself. With two pairs, resources therefore links pair 0 to "1" and pair 1 to
// "1.1".
TEST(PickerStructureTest, EachPairBelongsToTheAncestorItsPositionNames) {
  TTestStructure s;
  TOVPickerLevel* groups = s.Level("1", "0", "BOResourceGroup.Id", {}, {}, {{"id", "parentP"}}, true);
  TOVPickerLevel* sites = s.Level("1.1", "1", "BOSite.Id", {}, {}, {{"id", "groupP"}});
  TOVPickerLevel* resources = s.Level("1.1.1", "1.1", "BOResource.Id", {}, {}, {{"id", "resourceGroupP"}, {"siteP", "siteP"}});
  TOVPickerLevel* loose = s.Level("1.2", "1", "BOLoose.Id", {}, {});
  TOVPickerLevel* nested = s.Level("1.1.2", "1.1", "BONested.Id", {}, {}, {{"id", "groupP"}, {"id", "siteP"}, {"id", "parentP"}}, true);
  // The master index is the position in the collection, in the order the levels were added: groups
  // 0, sites 1, resources 2, loose 3, nested 4. That is why nested's link to itself answers 4.
  struct Case {
    TOVPickerLevel* level;
    int pair;
    const char* master;
    int masterIndex;
  } cases[] = {
      {groups, 0, "1", 0},            // the recursion link: the level itself
      {sites, 0, "1", 0},             // one pair: the parent
      {resources, 0, "1", 0},         // two pairs: the grandparent ...
      {resources, 1, "1.1", 1},       // ... and the parent
      {nested, 0, "1", 0},            // recursive with three pairs: grandparent, parent, itself
      {nested, 1, "1.1", 1},
      {nested, 2, "1.1.2", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level->ID.toStdString() + " pair " + std::to_string(c.pair));
    EXPECT_EQ(MasterID(c.level, c.pair), c.master);
    EXPECT_EQ(c.level->Pair(c.pair)->GetMasterIndex(), c.masterIndex);
    EXPECT_EQ(c.level->Pair(c.pair)->GetMasterToken(), c.level->GetParentPickerLevel(c.pair)->Token);
  }
  // This is the reverse question, from an ancestor to the pair that links to it; -1 means that no
  // pair does.
  EXPECT_EQ(groups->GetParentPickerLevelIndex(groups), 0);
  EXPECT_EQ(resources->GetParentPickerLevelIndex(sites), 1);
  EXPECT_EQ(resources->GetParentPickerLevelIndex(loose), -1);
  EXPECT_EQ(loose->GetParentCount(), 0);
  // The sums spell out the rule: the level's depth, plus one if it is recursive, less the number
  // of its pairs. Resources has depth 2 and two pairs; groups has depth 0, the recursion and one
  // pair.
  EXPECT_EQ(resources->GetMasterLevel(), 2 - 2);
  EXPECT_EQ(groups->GetMasterLevel(), 0 + 1 - 1);
  // A pair that reaches past the top has no master.
  TOVPickerLevel* deep = s.Level("9", "0", "X", {}, {}, {{"a", "b"}, {"c", "d"}});
  // Both pairs of this top level reach above the tree, because it has no parent and is not
  // recursive.
  EXPECT_EQ(deep->GetParentPickerLevel(0), nullptr);
  EXPECT_EQ(deep->Pair(0)->GetMasterIndex(), -1);
}

TEST(PickerStructureTest, LevelsAreFoundByTheirDottedIds) {
  TTestStructure s;
  TOVPickerLevel* one = s.Level("1", "0", "A", {}, {});
  TOVPickerLevel* oneOne = s.Level("1.1", "1", "B", {}, {});
  TOVPickerLevel* oneTwo = s.Level("1.2", "1", "C", {}, {});
  TOVPickerLevel* oneThree = s.Level("1.3", "1", "D", {}, {});
  TOVPickerLevel* two = s.Level("2", "0", "E", {}, {});
  TOVPickerLevel* twoOne = s.Level("2.1", "2", "F", {}, {});
  EXPECT_EQ(oneOne->Parent(), one);
  EXPECT_EQ(one->Parent(), nullptr);
  // Children are walked by passing the previous child back in; null marks the end.
  EXPECT_EQ(one->GetFirstChild(), oneOne);
  EXPECT_EQ(one->GetNextChild(oneOne), oneTwo);
  EXPECT_EQ(one->GetNextChild(oneTwo), oneThree);
  EXPECT_EQ(one->GetNextChild(oneThree), nullptr);
  EXPECT_EQ(one->GetNextChild(twoOne), nullptr);  // "2.1" holds no "1."
  EXPECT_EQ(two->GetFirstChild(), twoOne);
  EXPECT_EQ(s.structure.Structure().GetPickerLevelByID("1.2"), oneTwo);
  EXPECT_EQ(s.structure.Structure().GetPickerLevelByID("1.4"), nullptr);
  EXPECT_EQ(s.structure.Structure().GetPickerLevelByToken("E"), two);
  // Tokens are compared with their case.
  EXPECT_EQ(s.structure.Structure().GetPickerLevelByToken("e"), nullptr);
  // The sibling comes from the collection position: "1." and position + 2,
  // here position 1, whatever the level's own number.
  EXPECT_EQ(oneOne->GetSibling(), oneThree);
}

// A level's detail fields are the master fields that pairs linked to it will ask of its records.
// Groups is asked for "id" by itself and by sites, and for "code" by resources, whose first of two
// pairs reaches the grandparent.
TEST(PickerStructureTest, DetailFieldsCollectWhatTheSubtreeNeedsOnce) {
  TTestStructure s;
  TOVPickerLevel* groups = s.Level("1", "0", "G", {}, {}, {{"id", "parentP"}}, true);
  groups->Pair(0)->ChildCheckField = "childPV.Count()";
  TOVPickerLevel* sites = s.Level("1.1", "1", "S", {}, {}, {{"id", "groupP"}});
  sites->Pair(0)->ChildCheckField = "sitePV.Count()";
  TOVPickerLevel* resources = s.Level("1.1.1", "1.1", "R", {}, {}, {{"code", "groupCode"}, {"id", "siteP"}});
  TStringList fields;
  groups->GetDetailFields(fields);
  EXPECT_EQ(fields.Count(), 2);  // "id" twice, "code" once
  EXPECT_GE(fields.IndexOf("id"), 0);
  EXPECT_GE(fields.IndexOf("code"), 0);
  groups->GetChildCheckFields(fields);
  EXPECT_GE(fields.IndexOf("childPV.Count()"), 0);
  EXPECT_GE(fields.IndexOf("sitePV.Count()"), 0);
  // No pair links to resources, and the count of 0 also shows that the call replaces the list's
  // former contents instead of adding to them.
  resources->GetDetailFields(fields);
  EXPECT_EQ(fields.Count(), 0);
}

TEST(PickerStructureTest, DetailKeysAndChildCountOfTheCurrentRecord) {
  TTestStructure s;
  TOVPickerLevel* groups =
      s.Level("1", "0", "G", Columns({"kids", "more"}), {{7, "Seven", 2, OleVariant::Null()}}, {{"id", "parentP"}}, true);
  groups->Pair(0)->ChildCheckField = "kids";
  TOVPickerLevel* sites = s.Level("1.1", "1", "S", Columns(), {{1, "One"}}, {{"id", "groupP"}});
  sites->Pair(0)->ChildCheckField = "more";  // null in the record
  TOVPickerLevel* leaf = s.Level("1.2", "1", "L", {}, {}, {{"id", "groupP"}});
  leaf->Pair(0)->ChildCheckField = "absent";  // the data set has no such field
  TTestDataSet& data = s.DataSet(0);
  // Opening puts the data set on its first record, the one the next questions are about.
  data.Open();
  const OleVariant keys = groups->GetDetailKeys(data);
  ASSERT_TRUE(keys.IsArray());
  // Keys are an array of name and value pairs. Three pairs ask for "id", yet it is listed once.
  EXPECT_EQ(keys, VarArrayOf({VarArrayOf({"id", 7})}));
  // The count adds up the check fields: 2 from "kids", nothing from the null "more" and nothing
  // from "absent", which raises no error.
  EXPECT_EQ(groups->GetChildCount(data), 2);
  s.DataSet(1).Open();
  const OleVariant none = sites->GetDetailKeys(s.DataSet(1));
  EXPECT_FALSE(none.IsArray());
  // A level that no pair links to answers the integer 0 instead of an empty array, so callers have
  // to test IsArray before indexing.
  EXPECT_EQ(none, OleVariant(int32_t(0)));
  EXPECT_EQ(sites->GetChildCount(s.DataSet(1)), 0);
  // The record count keeps the open state.
  s.DataSet(1).Close();
  // The data set was closed just above, so the count has to open it and close it again.
  EXPECT_EQ(sites->RecordCount(), 1);
  EXPECT_FALSE(s.DataSet(1).Active());
  TOVNodeInfo info;
  info.PickerLevel = groups;
  EXPECT_EQ(info.GetRecordCount(), 1);  // the sites' record; the leaf level has no data set
}

TEST(PickerStructureTest, PairCountGrowsAndShrinks) {
  TTestStructure s;
  TOVPickerLevel* level = s.Level("1", "0", "A", {}, {}, {{"id", "a"}});
  level->SetMasterDetailCount(3);
  ASSERT_EQ(level->GetParentCount(), 3);
  // Growing appends blank pairs and leaves the existing one as it was.
  EXPECT_TRUE(level->Pair(2)->MasterField.isEmpty());
  EXPECT_TRUE(level->Pair(2)->DetailField.isEmpty());
  // Shrinking drops pairs from the end, so pair 0 keeps its fields.
  level->SetMasterDetailCount(1);
  ASSERT_EQ(level->GetParentCount(), 1);
  EXPECT_EQ(level->Pair(0)->DetailField, "a");
  // A negative count is ignored.
  level->SetMasterDetailCount(-1);
  EXPECT_EQ(level->GetParentCount(), 1);
}

// Two levels share the site token, and the lookup must pick the one where the record really has a
// place. Site 22 has no group, so the grouped level is passed over and the top one answers; site
// 21 is in both, and the earlier level wins.
TEST(PickerStructureTest, TheDataSetLookupSkipsALevelWhoseParentLinkIsNull) {
  TTestStructure s;
  s.Level("1", "0", "BOSiteGroup.Id", Columns(), {{10, "Group"}});
  TOVPickerLevel* grouped = s.Level("1.1", "1", "BOSite.Id", Columns({"siteGroupP"}),
                                    {{21, "North", 10}, {22, "Lone", OleVariant::Null()}}, {{"id", "siteGroupP"}});
  TOVPickerLevel* top = s.Level("2", "0", "BOSite.Id", Columns(), {{21, "North"}, {22, "Lone"}});
  TOVPickerLevelsCollection& levels = s.structure.Structure();
  // The rows are in the order the test steps through them with Next: 22, 21, then 99, which no
  // level holds.
  TLevelData record(Columns(), {{22, "Lone"}, {21, "North"}, {99, "Elsewhere"}});
  record.dataSet.Open();
  for (TLevelData& d : s.data) d.dataSet.Open();
  EXPECT_EQ(levels.GetPickerLevelByTokenAndDataset("BOSite.Id", record.dataSet), top);
  record.dataSet.Next();
  EXPECT_EQ(levels.GetPickerLevelByTokenAndDataset("BOSite.Id", record.dataSet), grouped);
  record.dataSet.Next();  // found nowhere: the first candidate answers
  EXPECT_EQ(levels.GetPickerLevelByTokenAndDataset("BOSite.Id", record.dataSet), grouped);
  EXPECT_EQ(levels.GetPickerLevelByTokenAndDataset("BOSiteGroup.Id", record.dataSet), levels.GetPickerLevel(0));
  EXPECT_EQ(levels.GetPickerLevelByTokenAndDataset("BOOther.Id", record.dataSet), nullptr);
  EXPECT_EQ(levels.GetPickerLevelByTokenAndID("BOSite.Id", 21), grouped);
  EXPECT_EQ(levels.GetPickerLevelByTokenAndID("BOSite.Id", 22), top);
  // Asked by id, a record found nowhere gives null, unlike the lookup by data set, which falls
  // back to the first level with the token.
  EXPECT_EQ(levels.GetPickerLevelByTokenAndID("BOSite.Id", 99), nullptr);
}

TEST(PickerStructureTest, NodeRecordKeysAndTheirErrors) {
  TOVNodeInfo info;
  info.Text = "North";
  // The second key is present but holds 0, which the lookup below treats like a key that is
  // missing.
  info.DetailKeys = VarArrayOf({VarArrayOf({"id", 21}), VarArrayOf({"code", 0})});
  info.MasterKeys = VarArrayOf({VarArrayOf({"BOSiteGroup.Id", 10})});
  EXPECT_EQ(info.GetDetailFieldValue("id"), OleVariant(21));
  for (const char* field : {"code", "missing"}) {
    try {
      info.GetDetailFieldValue(field);
      ADD_FAILURE() << field << " raised nothing";
    } catch (const Exception& e) {
      // The error text joins the node's text and the field name with a semicolon.
      EXPECT_EQ(e.Message(), QStringLiteral("North;") + field);
    }
  }
  EXPECT_EQ(info.GetMasterFieldValue("BOSiteGroup.Id"), OleVariant(10));
  // Unlike a detail field, an unknown master field raises nothing and answers the integer 0.
  EXPECT_EQ(info.GetMasterFieldValue("BOOther.Id"), OleVariant(int32_t(0)));
  EXPECT_EQ(info.GetDetailFieldCount(), 2);
  EXPECT_EQ(info.GetMasterFieldCount(), 1);
  EXPECT_EQ(info.GetDetailFieldName(1), "code");
  EXPECT_EQ(info.GetMasterFieldName(0), "BOSiteGroup.Id");
  EXPECT_EQ(info.GetDetailFieldValueByIndex(0), OleVariant(21));
  EXPECT_EQ(info.GetMasterFieldValueByIndex(0), OleVariant(10));
  // The indexes tried lie just outside the range: 2 and -1 for the two detail keys, 1 for the
  // single master key.
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { info.GetDetailFieldName(2); }, "Index out of range"},
      {[&] { info.GetDetailFieldName(-1); }, "Index out of range"},
      {[&] { info.GetMasterFieldName(1); }, "Index out of range"},
      {[&] { info.GetMasterFieldValueByIndex(1); }, "Index out of range"},
      {[&] { info.GetDetailFieldValueByIndex(2); }, "Index out or range"},
      {[&] { info.GetDetailFieldValueByIndex(-1); }, "Index out or range"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message << " expected";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A node whose keys were never assigned counts as having none, and a master lookup on it still
  // answers 0.
  TOVNodeInfo plain;
  EXPECT_EQ(plain.GetDetailFieldCount(), 0);
  EXPECT_EQ(plain.GetMasterFieldValue("x"), OleVariant(int32_t(0)));
}

TEST(PickerStructureTest, TheFieldParserCountsEmptyFieldsAndAnswersEmptyOutOfRange) {
  // Three separators make four fields, so the third is empty but keeps its place and "d" stays at
  // index 3.
  const TOVStringFieldParser parser("a;b;;d", u';');
  EXPECT_EQ(parser.GetFieldCount(), 4);
  const char* expected[] = {"a", "b", "", "d", "", ""};
  // Index -1 is handled apart so that the expected array is not read before its start; index 4
  // lies just past the last field.
  for (int i = -1; i < 5; ++i)
    EXPECT_EQ(parser.GetFieldByIndex(i), i < 0 ? QString() : QString(expected[i])) << i;
  // An empty text has no fields at all, whereas a text without a separator has one.
  EXPECT_EQ(TOVStringFieldParser("", u';').GetFieldCount(), 0);
  EXPECT_EQ(TOVStringFieldParser("one", u';').GetFieldByIndex(0), "one");
}

}  // namespace
