// The context comparer over master contexts of the framework's own master
// data: which stored and present contexts count as the same.
#include <gtest/gtest.h>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVDataInnerObject_O.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"

namespace {

using TEntries = std::vector<std::pair<QString, OleVariant>>;

// Builds master contexts from lists of key and value and keeps them until the test ends, so a raw
// pointer taken from Master's result stays valid for the whole test.
class ContextCompareTest : public ::testing::Test {
 protected:
  ComPtr<IOVMasterData> Master(const TEntries& entries) {
    auto* controller = new TOVFormControler(nullptr);
    auto* data = new TOVDataInnerObject(controller);
    for (const auto& [key, value] : entries) data->Context().Add(key, 0, value);
    // The reference is taken before the controller clears its own, so that the object is held
    // throughout; keep this order.
    ComPtr<IOVMasterData> master(static_cast<IOVMasterData*>(data));
    controller->ClearSelfReference();
    m_masters.push_back(master);
    return master;
  }

 private:
  std::vector<ComPtr<IOVMasterData>> m_masters;
};

const QString Calendar = QStringLiteral("BOCalendar.Id");
const QString K = QStringLiteral("k");

TEST_F(ContextCompareTest, ComparesTheValuesOfTheKeysOfInterestOnly) {
  struct Case {
    const char* name;
    QStringList keys;
    TEntries stored;  // nothing stored when empty
    TEntries master;
    bool same;
  };
  // The comparison runs one way: each master value must be among the stored ones, but not the
  // reverse. Stored 1 and 2 against 1 and 1 is therefore the same, although 2 has no partner,
  // while 1 and 3 is not. With no keys there is nothing to differ.
  const Case cases[] = {
      {"other keys ignored", {Calendar}, {{Calendar, 12}}, {{Calendar, 12}, {QStringLiteral("BOSite.Id"), 3}}, true},
      {"another value", {Calendar}, {{Calendar, 12}}, {{Calendar, 13}}, false},
      {"a value where none was", {Calendar}, {}, {{Calendar, 12}}, false},
      {"the key on neither side", {Calendar}, {}, {{QStringLiteral("BOSite.Id"), 3}}, true},
      {"a Null value counts as none", {K}, {}, {{K, OleVariant::Null()}}, true},
      {"a Null value against a value", {K}, {{K, 1}}, {{K, OleVariant::Null()}}, false},
      {"order and letter case ignored",
       {K},
       {{K, QStringLiteral("abc")}, {K, QStringLiteral("def")}},
       {{K, QStringLiteral("DEF")}, {K, QStringLiteral("abc")}},
       true},
      {"each master value among the stored", {K}, {{K, 1}, {K, 2}}, {{K, 1}, {K, 1}}, true},
      {"a master value not stored", {K}, {{K, 1}, {K, 2}}, {{K, 1}, {K, 3}}, false},
      {"no keys", {}, {{Calendar, 12}}, {{Calendar, 13}}, true},
      {"the key letter case ignored", {QStringLiteral("bocalendar.id")}, {{Calendar, 12}}, {{Calendar, 12}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOVContextCompare compare;
    compare.Keys = c.keys;
    // An empty list means that StoreContext is not called at all, which is the state of a new
    // comparer.
    if (!c.stored.empty()) compare.StoreContext(Master(c.stored).get());
    EXPECT_EQ(compare.IsSameContext(Master(c.master).get()), c.same);
  }
}

TEST_F(ContextCompareTest, StoresACopyOfEveryEntryNullsAndOperatorsIncluded) {
  auto* controller = new TOVFormControler(nullptr);
  auto* data = new TOVDataInnerObject(controller);
  data->Context().Add(Calendar, 0, 12);
  data->Context().Add(K, 3, OleVariant::Null());
  // The same key a second time with another operator: both entries must survive, as a copy keyed
  // by name would lose one.
  data->Context().Add(Calendar, 1, 14);
  ComPtr<IOVMasterData> master(static_cast<IOVMasterData*>(data));
  controller->ClearSelfReference();
  TOVContextCompare compare;
  // An entry from before, which storing must replace: the count below is 3, not 4.
  compare.Context.Add(QStringLiteral("old"), 0, 1);
  compare.StoreContext(master.get());
  ASSERT_EQ(compare.Context.Count(), 3);
  EXPECT_EQ(compare.Context.Get_Key(1), K);
  EXPECT_EQ(compare.Context.Get_Operator(1), 3);
  EXPECT_TRUE(compare.Context.Get_Value(1).IsNull());
  EXPECT_EQ(compare.Context.Get_Value(2).ToInteger(), 14);
  // The copy stays as it was when the master changes.
  data->Context().Clear();
  // The master is empty by now, so a comparer that still read from it would show 0.
  EXPECT_EQ(compare.Context.Count(), 3);
}

}  // namespace
