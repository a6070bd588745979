// The Resource Group Detail applet over a copy of the small demo, fed by a
// test master and driven by the fixture as its host; nothing is committed.

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/DBFields.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "tests/plugins/ResourceDetailFixture.h"

namespace {

// Tests position the form with Show on master keys, then act on it through Notify or by calling
// its event handlers directly. Outcomes are checked from two sides: the form's own table or
// transaction, and the calls recorded in selector, which stand for what the tree beside the applet
// is told.
class ResourceGroupDetailTest : public ResourceDetailFixture {
 protected:
  int32_t GroupCoded(const QString& code) {
    for (int32_t id : Ids("BOResourceGroup"))
      if (Value(id, "BOResourceGroup", "code").ToString() == code) return id;
    // The same value the form uses for "no parent", so a missing code compares equal to a
    // top-level group's parent.
    return COVAPIInvalidRecordID;
  }
  // The demo's group holding both resources and a sub-group: the parent of the "-CELL" group.
  int32_t NestedGroup(int32_t& cell) {
    for (int32_t id : Ids("BOResourceGroup"))
      if (Value(id, "BOResourceGroup", "code").ToString().endsWith(QLatin1String("-CELL"))) {
        // Written only on a match, which is why callers preset it to COVAPIInvalidRecordID and
        // test the returned group.
        cell = id;
        return Value(id, "BOResourceGroup", "resourceGroupParentP").ToInteger();
      }
    return COVAPIInvalidRecordID;
  }
  void ShowGroup(TOVResourceGroupForm* form, int32_t group) {
    Show(form, {{QStringLiteral("BOResourceGroup.Id"), OleVariant(group)}});
  }
  // Null becomes COVAPIInvalidRecordID, so the result compares directly with the parent id sent in
  // AddResourceGroup.
  static int32_t Parent(TOVTable* table) {
    TField* field = table->FieldByName(QStringLiteral("resourceGroupParentP"));
    return field->IsNull() ? COVAPIInvalidRecordID : field->AsInteger();
  }
  // The group of the object as the applet's transaction has it.
  OleVariant GroupOf(TOVResourceGroupForm* form, int32_t id, const char* className, const char* field) {
    // Reads through the form's top transaction because its changes are not committed. A deleted
    // object then reads as Empty and a cleared parent as Null, a difference the deletion test
    // relies on.
    return Value(id, className, field, form->GetTopBRTriggerTransaction().get());
  }
};

TEST_F(ResourceGroupDetailTest, AddingAGroupWithAndWithoutParentTellsTheSelector) {
  TOVResourceGroupForm* detail = OpenGroupDetail();
  ASSERT_TRUE(detail);
  const int32_t parent = Ids("BOResourceGroup").front();
  for (const auto& [code, parentID] : {std::pair{"NEW-A", parent}, {"NEW-B", COVAPIInvalidRecordID}}) {
    SCOPED_TRACE(code);
    // The recorder keeps adding to its list, and each round expects exactly one call.
    selector->Calls.clear();
    // The third element is the parent id, with COVAPIInvalidRecordID for a group at the top level.
    Notify(detail, QStringLiteral("AddResourceGroup"),
           VarArrayOf({OleVariant(32), OleVariant(QString::fromLatin1(code)), OleVariant(parentID),
                       OleVariant(COVAPIInvalidRecordID)}));
    TOVTable* groups = detail->ResourceGroupTable;
    // The notification posts the new record itself; no edit is left pending.
    EXPECT_EQ(groups->State(), dsBrowse);
    EXPECT_EQ(groups->FieldByName(QStringLiteral("code"))->AsString(), QString::fromLatin1(code));
    EXPECT_EQ(Parent(groups), parentID);
    // The expected call is the same with and without a parent: just the id of the new record
    // varies.
    EXPECT_EQ(selector->Calls,
              QStringList{QStringLiteral("NodeAdded '' -1 BOResourceGroup.Id %1 ''").arg(groups->GetRecordID())});
  }
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

TEST_F(ResourceGroupDetailTest, MovingTheGroupThroughTheDialogExcludesItsOwnCode) {
  TOVResourceGroupForm* detail = OpenGroupDetail();
  ASSERT_TRUE(detail);
  int32_t cell = COVAPIInvalidRecordID;
  const int32_t group = NestedGroup(cell);
  ASSERT_NE(group, COVAPIInvalidRecordID);
  const int32_t top = GroupCoded(QStringLiteral("PACKING"));
  ShowGroup(detail, group);
  const QString code = detail->ResourceGroupTable->FieldByName(QStringLiteral("code"))->AsString();
  EXPECT_EQ(detail->CodeDBEdit->Text(), code);
  QString caption;
  // Starts as true so that the test fails if the dialog never appears and the handler below never
  // runs.
  bool ownCodeOffered = true;
  // Stands in for the user while the dialog is modal. A window other than the group picker is
  // cancelled.
  answer = [&](const TModalDialog& dialog) {
    auto* picker = dynamic_cast<TOVModalResourceGroupPicker*>(dialog.Window);
    if (!picker) return int(mrCancel);
    caption = dialog.Caption;
    // Locate needs an open table, and the picker may not have opened it yet.
    if (!picker->ResourceGroupTable->Active()) picker->ResourceGroupTable->Open();
    // A group must not become its own parent, so its code should not be found in the picker's
    // list.
    ownCodeOffered = picker->ResourceGroupTable->Locate(QStringLiteral("code"), OleVariant(code), {});
    picker->ResourceGroupRadioGroup->SetItemIndex(1);
    // Called by hand after the index is set, so the test does not depend on SetItemIndex raising
    // the click.
    picker->ResourceGroupRadioGroupClick(nullptr);
    picker->OVTreeViewPicker->ExpandTo(QStringLiteral("BOResourceGroup.Id"), OleVariant(top));
    picker->OVTreeViewPicker->SetFocused(QStringLiteral("BOResourceGroup.Id"), OleVariant(top));
    // Returning mrOk alone would skip the picker's own OK code, so that handler runs first.
    picker->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return int(mrOk);
  };
  detail->ResourceGroupDBEditButtonClick(nullptr);
  EXPECT_EQ(caption, services->Texts.value(12413));
  EXPECT_FALSE(ownCodeOffered);
  EXPECT_EQ(Parent(detail->ResourceGroupTable), top);
  EXPECT_EQ(detail->ResourceGroupDBEdit->Text(), QStringLiteral("PACKING"));
  // The call names the moved group first and its new parent last.
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeMoved BOResourceGroup.Id %1 '' %2").arg(group).arg(top)});
}

TEST_F(ResourceGroupDetailTest, DeletingAGroupMovesItsResourcesAndSubGroupsUpToItsParent) {
  TOVResourceGroupForm* detail = OpenGroupDetail();
  ASSERT_TRUE(detail);
  int32_t cell = COVAPIInvalidRecordID;
  const int32_t group = NestedGroup(cell);
  ASSERT_NE(group, COVAPIInvalidRecordID);
  // Read before the deletion, like the resources below, since the group no longer gives them
  // afterwards.
  const int32_t parent = Value(group, "BOResourceGroup", "resourceGroupParentP").ToInteger();
  const QList<int32_t> resources = Ids("BOResource", {{"resourceGroupP", OleVariant(group)}});
  ASSERT_FALSE(resources.isEmpty());
  ShowGroup(detail, group);
  Notify(detail, QStringLiteral("DeleteResourceGroup"));
  QStringList expected;
  for (int32_t resource : resources) {
    // The expected call ends in -1 whatever the new parent is; the real parent is checked in the
    // transaction on the next line.
    expected << QStringLiteral("NodeMoved BOProductionResource.Id %1 '' -1").arg(resource);
    EXPECT_EQ(GroupOf(detail, resource, "BOResource", "resourceGroupP").ToInteger(), parent);
  }
  // The lists are compared in order: the resources move first, then the sub-group, and the group's
  // own node goes last, when nothing hangs under it any more.
  expected << QStringLiteral("NodeMoved BOResourceGroup.Id %1 '' -1").arg(cell)
           << QStringLiteral("NodeDeleted BOResourceGroup.Id %1").arg(group);
  EXPECT_EQ(selector->Calls, expected);
  EXPECT_EQ(GroupOf(detail, cell, "BOResourceGroup", "resourceGroupParentP").ToInteger(), parent);
  EXPECT_TRUE(GroupOf(detail, group, "BOResourceGroup", "code").IsEmpty());

  // A top-level group hands its sub-groups no parent.
  const int32_t top = GroupCoded(QStringLiteral("MACHINING"));
  const QList<int32_t> children = Ids("BOResourceGroup", {{"resourceGroupParentP", OleVariant(top)}});
  ASSERT_FALSE(children.isEmpty());
  ShowGroup(detail, top);
  // Drops the calls of the first deletion, so the count below covers this one alone.
  selector->Calls.clear();
  Notify(detail, QStringLiteral("DeleteResourceGroup"));
  // One move for each sub-group plus the final delete: two children would give three calls. A
  // resource directly in this group would add another and break the count.
  EXPECT_EQ(selector->Calls.size(), children.size() + 1);
  for (int32_t child : children) EXPECT_TRUE(GroupOf(detail, child, "BOResourceGroup", "resourceGroupParentP").IsNull());
}

TEST_F(ResourceGroupDetailTest, EdgeCasesOfTheMastersKeysTypingAndTheCode) {
  TOVResourceGroupForm* detail = OpenGroupDetail();
  ASSERT_TRUE(detail);
  const QList<int32_t> groups = Ids("BOResourceGroup");
  // The "two" case needs a second group that differs from the one shown.
  ASSERT_GE(groups.size(), 2);
  ShowGroup(detail, groups[0]);
  ASSERT_EQ(detail->ResourceGroupTable->GetRecordID(), groups[0]);
  // Two keys or none leave the form where it is.
  const struct {
    const char* name;
    // In the "two" case the other group comes first, so a form that simply took the first key
    // would leave groups[0] and be caught.
    std::vector<std::pair<QString, OleVariant>> keys;
  } masters[] = {
      {"two", {{QStringLiteral("BOResourceGroup.Id"), OleVariant(groups[1])},
               {QStringLiteral("BOResourceGroup.Id"), OleVariant(groups[0])}}},
      {"none", {{QStringLiteral("BOSite.Id"), OleVariant(1)}}},
  };
  for (const auto& master : masters) {
    SCOPED_TRACE(master.name);
    Show(detail, master.keys);
    EXPECT_EQ(detail->ResourceGroupTable->GetRecordID(), groups[0]);
  }
  // Typing into the parent edit changes nothing.
  const QString parent = detail->ResourceGroupDBEdit->Text();
  QTest::keyClicks(detail->ResourceGroupDBEdit->EditField(), QStringLiteral("XYZ"));
  EXPECT_EQ(detail->ResourceGroupDBEdit->Text(), parent);
  // The keystrokes must not even put the record into edit state.
  EXPECT_EQ(detail->ResourceGroupTable->State(), dsBrowse);
  // A parent code that names no group is ignored; one that does is taken.
  TField* parentCode = detail->ResourceGroupTable->FieldByName(QStringLiteral("resourceGroupParentP.code"));
  const int32_t before = Parent(detail->ResourceGroupTable);
  parentCode->SetText(QStringLiteral("NO-SUCH-GROUP"));
  EXPECT_EQ(Parent(detail->ResourceGroupTable), before);
  // The blanks around the code do not stop it from being found.
  parentCode->SetText(QStringLiteral(" PACKING "));
  EXPECT_EQ(Parent(detail->ResourceGroupTable), GroupCoded(QStringLiteral("PACKING")));
  // An empty code on leaving the code edit asks for one.
  detail->ResourceGroupTable->Insert();
  detail->CodeDBEditExit();
  // The list holds this one text, so the unknown parent code above raised no message either.
  EXPECT_EQ(shown, QStringList{services->Texts.value(12412)});
  // The record stays in insert state, so the user can still enter a code.
  EXPECT_EQ(detail->ResourceGroupTable->State(), dsInsert);
  // Discards the pending record, which has no code and was never posted.
  detail->ResourceGroupTable->Cancel();
}

TEST_F(ResourceGroupDetailTest, TheContextPassesTheMastersResourceKeysOn) {
  TOVResourceGroupForm* detail = OpenGroupDetail();
  ASSERT_TRUE(detail);
  const int32_t group = Ids("BOResourceGroup").front();
  Show(detail, {{QStringLiteral("BOSite.Id"), OleVariant(2)},
                {QStringLiteral("BOResourceGroup.Id"), OleVariant(group)},
                {QStringLiteral("BOStorageResource.Id"), OleVariant(5)}});
  // The site key is dropped, while the group and storage resource keys go through with their
  // values unchanged.
  EXPECT_EQ(Context(detail), (QStringList{QStringLiteral("BOResourceGroup.Id=%1").arg(group),
                                          QStringLiteral("BOStorageResource.Id=5")}));
}

}  // namespace
