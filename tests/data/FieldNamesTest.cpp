// Field names and sort fields, compound names, the one-call filter routine,
// the string field, the master link and the registration.

#include "data/OVFieldNames_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "tests/data/TableFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

TEST(FieldNamesTest, SortFieldsShowTheirOrderAndNamesCopyBothWays) {
  TOVTable table;
  TOVSortField* up = table.SortFields().Add();
  up->SetFieldName(QStringLiteral("warehouseP.uniqueCode"));
  TOVSortField* down = table.SortFields().Add();
  down->SetFieldName(QStringLiteral("code"));
  down->SortOrder = ovapisoDescending;
  EXPECT_EQ(up->DisplayName(), QStringLiteral("warehouseP.uniqueCode"));
  EXPECT_EQ(down->DisplayName(), QStringLiteral("code (desc)"));
  EXPECT_EQ(table.SortFields().Owner(), &table);
  EXPECT_EQ(table.DistinctFields().Owner(), &table);

  // A plain name into a sort field: the name; the order stays.
  TOVFieldName* plain = table.DistinctFields().Add();
  plain->SetFieldName(QStringLiteral("siteP"));
  down->Assign(plain);
  EXPECT_EQ(down->FieldName(), QStringLiteral("siteP"));
  EXPECT_EQ(down->SortOrder, ovapisoDescending);
  // A sort field into a plain name: only the name.
  plain->Assign(up);
  EXPECT_EQ(plain->FieldName(), QStringLiteral("warehouseP.uniqueCode"));
  EXPECT_EQ(plain->ClassName(), QStringLiteral("TOVFieldName"));
  // Sort field to sort field: both.
  up->Assign(down);
  EXPECT_EQ(up->DisplayName(), QStringLiteral("siteP (desc)"));
  // Through the collections.
  table.DistinctFields().SetFieldNames(0, QStringLiteral("code"));
  EXPECT_EQ(table.DistinctFields().FieldNames(0), QStringLiteral("code"));
  TOVTable other;
  other.SortFields().Assign(&table.SortFields());
  ASSERT_EQ(other.SortFields().Count(), 2);
  EXPECT_EQ(other.SortFields().Items(1)->DisplayName(), QStringLiteral("siteP (desc)"));
  EXPECT_THROW(plain->Assign(&table), EConvertError);
}

TEST(FieldNamesTest, CompoundNamesLookPastLeadingDowncasts) {
  const std::vector<std::pair<QString, bool>> cases = {
      {"", false},
      {"siteGroupP", false},
      {"warehouseP.uniqueCode", true},
      {"[SYSDomainGroup].classP.name", true},
      {"[SYSDomainGroup]", false},
      {"[SYSDomainGroup].name", false},
      {"[A].[B].siteP.code", true},
      {"[A].[B].code", false},
      {"[A.b", false},
      {"[A]x.y", false},
  };
  for (const auto& [name, isVirtual] : cases) EXPECT_EQ(OVIsVirtualFieldName(name), isVirtual) << name.toStdString();
}

TEST(FieldNamesTest, AStringFieldHoldsItsTextAsUtf16WithATerminator) {
  TOVStringField field(nullptr);
  field.SetSize(100);
  EXPECT_EQ(field.DataSize(), 202);
}

TEST(FieldNamesTest, RegisterMakesTheComponentsKnownByName) {
  EXPECT_FALSE(GetClass(u"TOVStringField"));
  Register();
  Register();
  const TComponentClass cls = FindClass(u"TOVStringField");
  std::unique_ptr<TComponent> field(cls.Create(nullptr));
  EXPECT_NE(dynamic_cast<TOVStringField*>(field.get()), nullptr);
  UnRegisterClass(cls);
  std::unique_ptr<TComponent> signal(FindClass(u"TOVSignal").Create(nullptr));
  EXPECT_NE(dynamic_cast<TOVSignal*>(signal.get()), nullptr);
  std::unique_ptr<TComponent> service(FindClass(u"TOVDBService").Create(nullptr));
  EXPECT_NE(dynamic_cast<TOVDBService*>(service.get()), nullptr);
}

// AddOVFilter looks the type up in the table and joins with AND.
class AddFilterTest : public RecordFixture {};

TEST_F(AddFilterTest, TheFirstConditionIsTheFilterAndTheNextAreJoinedWithAnd) {
  TOVTable& table = Table(QStringLiteral("TestRecord"));
  TOVFieldFilterNode* first = AddOVFilter(table, QStringLiteral("timeZone"), ovapicoGreater, 2);
  EXPECT_EQ(table.Filter().Root(), first);
  EXPECT_EQ(first->FieldType(), OA_TYPE_INTEGER);
  EXPECT_EQ(first->Operator, ovapicoGreater);
  EXPECT_EQ(first->FieldValue().ToInteger(), 2);
  TOVFieldFilterNode* second = AddOVFilter(table, QStringLiteral("code"), ovapicoNotEqual, QStringLiteral("N"));
  auto* root = dynamic_cast<TOVLogicalFilterNode*>(table.Filter().Root());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Operator, ovlfoAnd);
  EXPECT_EQ(root->Left(), first);
  EXPECT_EQ(root->Right(), second);
  EXPECT_EQ(second->FieldType(), OA_TYPE_STRING);
}

namespace {

// A master that can be put into its key-setting state.
class TKeyDataSet : public TTestDataSet {
 public:
  using TDataSet::SetState;
};

}  // namespace

// The link of an open table, with handlers of the test's own.
class MasterDataLinkTest : public RecordFixture {};

TEST_F(MasterDataLinkTest, TheDetailHearsOfTheMasterExceptWhileItSetsAKey) {
  TKeyDataSet master;
  master.Fill(3);
  TDataSource source(nullptr);
  source.SetDataSet(&master);
  TOVTable& detail = Table(QStringLiteral("TestRecord"));
  detail.Open();
  TOVMasterDataLink link(&detail);
  QStringList heard;
  link.OnMasterChanged = [&](TObject* sender) {
    EXPECT_EQ(sender, &link);
    heard << QStringLiteral("changed");
  };
  link.OnMasterDisabled = [&](TObject*) { heard << QStringLiteral("disabled"); };
  link.SetDataSource(&source);

  master.Open();
  EXPECT_TRUE(heard.contains(QStringLiteral("changed")));
  heard.clear();
  master.Next();
  EXPECT_EQ(heard, QStringList{"changed"});

  heard.clear();
  master.SetState(dsSetKey);
  master.DataEvent(deDataSetChange);
  EXPECT_TRUE(heard.isEmpty());
  master.SetState(dsBrowse);
  master.DataEvent(deRecordChange);
  EXPECT_EQ(heard, QStringList{"changed"});

  // The link asks the detail for its browse-mode check while the detail is
  // active: an edit without changes is cancelled.
  detail.Edit();
  int cancels = 0;
  detail.BeforeCancel = [&cancels](TDataSet*) { ++cancels; };
  master.CheckBrowseMode();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(detail.State(), dsBrowse);

  heard.clear();
  master.Close();
  EXPECT_EQ(heard, QStringList{"disabled"});

  // An inactive detail hears nothing.
  detail.Close();
  master.Open();
  master.Next();
  master.Close();
  EXPECT_EQ(heard, QStringList{"disabled"});
  link.SetDataSource(nullptr);
}
