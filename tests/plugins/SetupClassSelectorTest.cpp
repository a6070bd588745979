// The setup class selector in a test host over the small demo database: its
// tree, the context of a setup value, and the steering by its own master.

#include <gtest/gtest.h>

#include "plugins/core/OVSetupClassPicker_FRM.h"
#include "tests/plugins/ProcessPartnerSetupSelectorFixture.h"

namespace {

// OpenSetup sets `form`, and Tree and ValueNode dereference it, so a test opens the selector
// before it uses either.
class SetupClassSelectorTest : public CoreSelectorFixture {
 protected:
  // An ASSERT leaves just the function it stands in. That is why the tests wrap this call in
  // ASSERT_NO_FATAL_FAILURE: without it they would run on with a null form.
  void OpenSetup() {
    form = OpenSelector<TOVSetupClassPicker>(SetupClassPickerVerbGUID);
    ASSERT_TRUE(form);
  }
  TOVTreeViewPicker& Tree() const { return *form->SetupClassPicker; }
  TOVTreeNode* ValueNode(int32_t id) const {
    return Tree().FindNodeByKey(QStringLiteral("BOSetupValue.Id"), OleVariant(id));
  }

  TOVSetupClassPicker* form = nullptr;
};

TEST_F(SetupClassSelectorTest, ClassesHoldTheirValuesAndAValuePublishesItsClass) {
  ASSERT_NO_FATAL_FAILURE(OpenSetup());
  EXPECT_EQ(form->SetupClassPickerImageList->Count(), 3);
  // The tree's side alone is sorted, so Column has to deliver its codes in the order Sorted gives;
  // the lists then compare element by element.
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), nullptr)), Column("BOSetupClass", "code"));
  const int32_t colour = IdOf("BOSetupClass", "COLOUR");
  TOVTreeNode* colourNode = ExpandNodePath(Tree(), QStringLiteral("COLOUR"));
  ASSERT_TRUE(colourNode);
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), colourNode)), Column("BOSetupValue", "code", {{"setupClassP", OleVariant(colour)}}));
  const QString first = Column("BOSetupValue", "code", {{"setupClassP", OleVariant(colour)}}).value(0);
  const int32_t value = IdOf("BOSetupValue", first.toLatin1().constData());
  ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), ::NodeAt(Tree(), "COLOUR/" + first)));
  // A value's context holds two entries, its own id first and its class second. The lists compare
  // in order, so swapping the entries fails the test.
  EXPECT_EQ(LastTold(), QStringList({"BOSetupValue.Id=" + QString::number(value),
                                     "BOSetupValue.SetupClassP=" + QString::number(colour)}));
  // Clicking the class replaces the value's context: one entry remains, and one node counts as
  // selected.
  ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), colourNode));
  EXPECT_EQ(LastTold(), QStringList({"BOSetupClass.Id=" + QString::number(colour)}));
  EXPECT_EQ(picker->Get_SelectedCount(), 1);
}

TEST_F(SetupClassSelectorTest, TheMasterSteersOnTheImmediateNotificationOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenSetup());
  const int32_t colour = IdOf("BOSetupClass", "COLOUR");
  const QString code = Column("BOSetupValue", "code", {{"setupClassP", OleVariant(colour)}}).value(0);
  const int32_t value = IdOf("BOSetupValue", code.toLatin1().constData());
  ASSERT_TRUE(ExpandNodePath(Tree(), QStringLiteral("COLOUR")));
  ASSERT_TRUE(ValueNode(value));
  EXPECT_FALSE(picker->Get_DragEnabled());
  // The rows run in turn on one open form, and each expects the state its predecessors left. The
  // value's node goes at "deleted", stays away through two rows and returns at "added"; dragging
  // comes on in the second row and stays on. Moving a row changes what the later ones must expect.
  struct TCase {
    const char* what;
    std::vector<std::pair<const char*, OleVariant>> entries;
    bool stable;
    bool valueShown, dragOn;
  };
  const std::vector<TCase> cases = {
      {"stable: nothing", {{"NodeDeleted", Address("BOSetupValue.Id", value)}, {"AllowDrag", OleVariant(true)}}, true, true, false},
      {"drag on", {{"AllowDrag", OleVariant(true)}}, false, true, true},
      {"drag false after true stays on", {{"AllowDrag", OleVariant(false)}}, false, true, true},
      {"a deletion that is no address", {{"NodeDeleted", OleVariant(int32_t(5))}}, false, true, true},
      {"deleted", {{"NodeDeleted", Address("BOSetupValue.Id", value)}}, false, false, true},
      {"two additions: none", {{"NodeAdded", Address("BOSetupValue.Id", value)}, {"NodeAdded", Address("BOSetupValue.Id", value)}}, false, false, true},
      {"an addition of another token", {{"NodeAdded", Address("BOSite.Id", value)}}, false, false, true},
      {"added", {{"NodeAdded", Address("BOSetupValue.Id", value)}}, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IOVMasterData> steering = host->GetMasterInterface();
    // Cleared first, so that Notified reads this row's entries alone. The row with two additions
    // depends on the number of entries under one key.
    ASSERT_EQ(steering->Clear(), S_OK);
    for (const auto& [key, v] : c.entries) ASSERT_EQ(steering->Add(QString::fromLatin1(key), 0, v), S_OK);
    EXPECT_NO_THROW(form->Notified(steering.get(), c.stable));
    EXPECT_EQ(ValueNode(value) != nullptr, c.valueShown);
    EXPECT_EQ(bool(picker->Get_DragEnabled()), c.dragOn);
  }
  // The direct setter can turn dragging off, which an "AllowDrag" of false did not do above.
  picker->Set_DragEnabled(false);
  EXPECT_FALSE(picker->Get_DragEnabled());
  // "NodeLocate" takes its first value.
  ASSERT_NO_FATAL_FAILURE(Steer(form, {{"NodeLocate", Address("BOSetupClass.Id", colour)}, {"NodeLocate", Address("BOSetupValue.Id", value)}}, false));
  EXPECT_EQ(Tree().GetFocusedToken(), QStringLiteral("BOSetupClass.Id"));
  EXPECT_EQ(Tree().GetFocusedKeyFieldValue().ToInteger(), colour);
  // The focus stands on the class at this point, so its move to the value is the work of
  // LocateNode.
  picker->LocateNode(QStringLiteral("BOSetupValue.Id"), value);
  EXPECT_EQ(Tree().GetFocusedKeyFieldValue().ToInteger(), value);
  // The protocol's deletion and addition.
  picker->NodeDeleted(QStringLiteral("BOSetupValue.Id"), value);
  EXPECT_FALSE(ValueNode(value));
  // No parent is named: an empty token and 0 are enough for the value to reappear in the tree.
  picker->NodeAdded(QString(), 0, QStringLiteral("BOSetupValue.Id"), value, QString());
  EXPECT_TRUE(ValueNode(value));
}

TEST_F(SetupClassSelectorTest, ARollbackReopensTheTablesAndRebuildsTheTree) {
  ASSERT_NO_FATAL_FAILURE(OpenSetup());
  ASSERT_TRUE(ExpandNodePath(Tree(), QStringLiteral("COLOUR")));
  // The rollback is reported by calling the form directly. COLOUR was expanded before it and must
  // expand again afterwards, which shows that the rebuilt tree still loads children.
  form->TransactionRollbackCompleted();
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), nullptr)), Column("BOSetupClass", "code"));
  EXPECT_TRUE(ExpandNodePath(Tree(), QStringLiteral("COLOUR")));
}

}  // namespace
