// The Group Definitions page of the System Administration dialog over the
// small demo's groups: the tree of group types, the member lists and their
// moves, adding groups through the Add Group dialog, saving memberships and
// the broadcasts around them.

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>

#include "controls/OVImageListBox_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVGroupDefinitionForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

using namespace orvane::demo;

// Lists the tree from top to bottom, collapsed branches included. An item with a parent gets two
// leading spaces, so "  Read" means a group below a type and can't be mistaken for a type node.
// The indent doesn't grow with deeper levels.
QStringList GroupRows(QTreeWidget* tree) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    rows << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
  return rows;
}

// Gives the texts in the order of the box, so a comparison covers the order shown as well as the
// content.
QStringList ListItems(TOVImageListBox* box, bool selectedOnly = false) {
  QStringList items;
  for (int i = 0; i < box->Items().Count(); ++i)
    if (!selectedOnly || box->Selected(i)) items << box->Items().Strings(i);
  return items;
}

// A data applet of a loaded plug-in that requires two fields.
class TRequiringGroupsApplet : public TDemoDataApplet {
  OV_CLASS(TRequiringGroupsApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
  // These two fields are what the filter test expects back for group type 4, as "BOSite.timeZone"
  // and "BOWarehouseItem.standardCost".
  static void RequiredFields(TOVRequiredFieldsList& list) {
    list.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("timeZone"), false);
    list.Add(OleVariant(QStringLiteral("BOWarehouseItem")), QStringLiteral("standardCost"), false);
  }
};
const TOVDataAppletClassRegistration<TRequiringGroupsApplet> requiringGroupsOperations;

// Ties a verb to the applet class above. The applet itself is not opened in these tests; a listed
// plug-in with this verb is enough for its required fields to be offered.
class TRequiringVerb : public TVerbDouble {
 public:
  TRequiringVerb() : TVerbDouble(QStringLiteral("{33333333-0000-0000-0000-000000000003}")) {
    FormClass = RegisterContainedFormClass(TOVContainedFormClass::Of<TRequiringGroupsApplet>());
  }
};

class GroupDefinitionsPageTest : public AdministrationFixture {
 protected:
  // Logs the user on, hands the page its images and opens the dialog with this page as its first.
  // The page has to be added before the dialog opens, and a test must call this before it uses the
  // helpers below, since they work through the page pointer.
  TOVGroupDefinitionForm* OpenGroups(const char* userName) {
    LogOn(userName);
    // The last four characters, ".png", are cut off, so each image is found under its bare
    // resource name.
    for (const QString& file : QDir(QStringLiteral(OV_OSAPPLICATION_RESOURCES)).entryList({"*.png"}))
      services->Bitmaps[file.chopped(4)] = QImage(QStringLiteral(OV_OSAPPLICATION_RESOURCES "/") + file);
    AddPage(GroupDefinitionsVerbGUID, QStringLiteral("Group Definitions"),
            TOVContainedFormClass::Of<TOVGroupDefinitionForm>());
    OpenDialog();
    QCoreApplication::processEvents();
    page = Page<TOVGroupDefinitionForm>(0);
    return page;
  }
  QTreeWidgetItem* Node(const QString& name) {
    // Gives null when the name is missing and also when it occurs more than once, so a test can't
    // pick the wrong one of two equal names.
    const auto found = page->GroupTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
  }
  // Selects the node and lets the selection timer run out.
  void Select(const QString& name) {
    QTreeWidgetItem* node = Node(name);
    ASSERT_TRUE(node) << name.toStdString();
    page->GroupTree->setCurrentItem(node);
    // The timer must be running right after the selection. The wait below would also succeed at
    // once if the selection had started no timer.
    ASSERT_TRUE(page->SelectionTimer.isActive());
    // This wait keeps the event loop going, which the timer needs in order to fire and load the
    // detail.
    QTRY_VERIFY_WITH_TIMEOUT(!page->SelectionTimer.isActive(), 3000);
  }
  // The names of the stored members of a group, read by a session of its own.
  static QStringList StoredMembers(const char* group) {
    TRawDemoSession raw(kAdministrator);
    // One link record pairs a group with one member. The cursor runs over all the links, and the
    // group is picked by name in the loop.
    const OAString names[] = {u"groupP.name", u"domainP.name"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"SYSDomainBelongsTo", names, 2, u"", 0);
    QStringList rows;
    OARecordValues record{};
    // A null cursor skips the loop and a non-zero return ends it, so the result is the rows read
    // up to then.
    while (cursor && OAGetNextRecord(cursor, &record) == 0) {
      const auto text = [&](int i) {
        return record.values[i].value.asString
                   ? QString::fromUtf16(static_cast<const char16_t*>(record.values[i].value.asString))
                   : QString();
      };
      if (text(0) == QLatin1String(group)) rows << text(1);
    }
    if (cursor) OAReleaseCursor(cursor);
    // The records have no order the tests could rely on, so expected lists must be sorted as well.
    rows.sort();
    return rows;
  }
  // Answers the Add Group dialogs with the names in turn (none left: Cancel).
  void AnswerAddGroup(QStringList names) {
    // The handler keeps its own copy of the names and uses it up from one dialog to the next,
    // which is why the lambda is mutable.
    OnForm = [this, names](QWidget* window) mutable {
      auto* form = dynamic_cast<TOVAddGroupModalForm*>(window);
      if (!form) return int(mrCancel);
      // Noted for each showing of the dialog, also one that ends in Cancel. The list is not
      // cleared between two calls of this helper.
      DialogClasses << form->ClassListBox->currentItem()->text();
      if (names.isEmpty()) {
        form->ModalButtonBarModalButtonClick(ovmbCancel);
        return int(form->ModalResultCode);
      }
      form->NameEdit->SetText(names.takeFirst());
      form->ModalButtonBarModalButtonClick(ovmbOk);
      // A refused name leaves the dialog open after OK. Cancel then closes it, so that the modal
      // call can return.
      if (!form->IsClosing) form->ModalButtonBarModalButtonClick(ovmbCancel);
      return int(form->ModalResultCode);
    };
  }

  // The entries the domain filter of a group type lets through, with their texts.
  QStringList Domain(int type) {
    // Works on the page's own module, and the filter stays on the table afterwards. The tests use
    // this to read the filter text of the type they asked for last.
    const ComPtr<IOVSession> session = page->GetSession();
    page->Module()->BuildDomainFilter(type, -1);
    TOVTable& table = *page->Module()->DomainTable;
    QStringList rows;
    for (table.First(); !table.Eof(); table.Next())
      rows << DomainEntryText(session.get(), table.FieldByName(QStringLiteral("name"))->AsString(),
                              table.FieldByName(QStringLiteral("clsGroup"))->AsInteger(),
                              IsDomainGroupClass(session.get(), table.FieldByName(QStringLiteral("cls"))->AsInteger()),
                              table.FieldByName(QStringLiteral("[SYSMember].classP.name"))->AsString());
    rows.sort();
    return rows;
  }

  // Null until OpenGroups has run; the helpers above use it without a check.
  TOVGroupDefinitionForm* page = nullptr;
  QStringList DialogClasses;
};

}  // namespace

TEST(GroupDefinitionRules, ImagesCountsAndDesignedFilters) {
  // Entry 3t, group 3t + 1, type folder 3t + 2.
  const struct {
    int type;
    bool group;
    int list, tree;
  } images[] = {{0, false, 0, 2}, {0, true, 1, 1}, {2, false, 6, 8}, {2, true, 7, 7}, {4, true, 13, 13}};
  for (const auto& c : images) {
    // Type 2 has 6 for an entry in the list, 7 for a group in both places and 8 for its folder in
    // the tree.
    EXPECT_EQ(GroupListImageIndex(c.type, c.group), c.list) << c.type;
    EXPECT_EQ(GroupTreeImageIndex(c.type, c.group), c.tree) << c.type;
  }
  // Five types, 0 to 4, with three images each make 15. Index 8 is 3 * 2 + 2, the folder of type
  // 2, the user groups.
  EXPECT_EQ(GroupDefinitionImageNames().size(), 15);
  EXPECT_EQ(GroupDefinitionImageNames().value(8), QStringLiteral("COVBMP_USER_GROUP_FOLDER"));
  // Read and Write are not counted under the operations, never below none.
  const struct {
    const char* name;
    int count, shown;
  } counts[] = {{"SYSOper", 5, 3}, {"SYSOper", 2, 0}, {"SYSOper", 1, 0}, {"SYSOper", 0, 0}, {"SYSUser", 2, 2}};
  // For the operations 5 gives 3, while 1 would give -1 and shows 0. Another class keeps its
  // count: 2 stays 2.
  for (const auto& c : counts) EXPECT_EQ(VisibleGroupCount(QLatin1String(c.name), c.count), c.shown) << c.count;

}

TEST_F(GroupDefinitionsPageTest, TheTreeHidesReadAndWriteAndAGroupShowsItsMembers) {
  ResetSecurityTypeCache();
  // This plain user has to be stored before the page reads its lists, so that its absence from the
  // available members below means something.
  CommitServerOnlyUser("operator");
  ASSERT_TRUE(OpenGroups(kAdministrator));
  const QStringList tree = GroupRows(page->GroupTree);
  for (const char* row : {"User Groups", "  Planning", "  Order desk", "  Administrators", "Operation Groups"})
    EXPECT_TRUE(tree.contains(QLatin1String(row))) << row << "\n" << tree.join(u'\n').toStdString();
  EXPECT_FALSE(tree.contains(QStringLiteral("  Read")));
  EXPECT_FALSE(tree.contains(QStringLiteral("  Write")));
  EXPECT_FALSE(tree.contains(QStringLiteral("Transaction Kind Groups")));
  EXPECT_EQ(page->MainPageControl->ActivePage(), page->EmptySheet);
  EXPECT_FALSE(page->DeleteButton->isEnabled());
  // The operations class node offers one child: the group besides Read and Write.
  QTreeWidgetItem* operations = Node(QStringLiteral("Operation Groups"));
  // The policy shows the expander whatever the number of children, so the node can be opened
  // before its groups are there. The children are counted after the expansion.
  EXPECT_EQ(operations->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  page->GroupTree->expandItem(operations);
  QCoreApplication::processEvents();
  ASSERT_EQ(operations->childCount(), 1);
  EXPECT_EQ(operations->child(0)->text(0), QStringLiteral("Create and delete"));

  Select(QStringLiteral("Planning"));
  EXPECT_EQ(page->MainPageControl->ActivePage(), page->GroupSheet);
  EXPECT_TRUE(page->DeleteButton->isEnabled());
  EXPECT_EQ(page->NameDBEdit->text(), QStringLiteral("Planning"));
  // Members can be groups as well as users: Order desk is a group inside Planning.
  EXPECT_EQ(ListItems(page->MembersListBox), QStringList({"Order desk", "planner", "viewer"}));
  // A user group takes other groups and the users of SYSUser's descendants, never
  // itself or a plain SYSUser (the operator).
  EXPECT_EQ(ListItems(page->AvailableListBox), QStringList({"admin", "Administrators", "clerk", "dispatcher"}));
  // The designed filters were raised by 650: Read and Write of the groups class 666 are left out.
  const QString groups = page->Module()->TreeViewGroupTable->Filter().AsString();
  // The class number appears once for Read and once for Write.
  EXPECT_EQ(groups.count(QStringLiteral("666")), 2) << groups.toStdString();
  EXPECT_TRUE(groups.contains(QStringLiteral("Read")) && groups.contains(QStringLiteral("Write"))) << groups.toStdString();
  const QString members = page->Module()->DomainTable->Filter().AsString();
  EXPECT_TRUE(members.contains(QStringLiteral("662")) && members.contains(QString::number(page->Module()->DomainGroupTable->GetRecordID())))
      << members.toStdString();
  // Showing a group must not mark it as changed, because leaving a changed group saves it and
  // sends a broadcast.
  EXPECT_FALSE(page->Modified);
}

TEST_F(GroupDefinitionsPageTest, TheDomainFilterOfEachGroupType) {
  CommitServerOnlyUser("operator");
  ASSERT_TRUE(OpenGroups(kAdministrator));
  // Operations: not the four basic ones; Read and Write are offered as groups.
  const QStringList operations = Domain(0);
  for (const char* basic : {"Add", "Get", "Set", "Del"}) {
    EXPECT_FALSE(operations.contains(QLatin1String(basic))) << basic;
    // The name must also stand in the filter. Its absence from the rows alone would hold just as
    // well if the data had no such operation.
    EXPECT_TRUE(page->Module()->DomainTable->Filter().AsString().contains(QLatin1String(basic))) << basic;
  }
  EXPECT_TRUE(operations.contains(QStringLiteral("Read")) && operations.contains(QStringLiteral("Write")))
      << operations.join(u',').toStdString();
  const QStringList users = Domain(2);
  EXPECT_FALSE(users.contains(QStringLiteral("operator")));
  EXPECT_TRUE(users.contains(QStringLiteral("admin")));
  EXPECT_TRUE(users.contains(QStringLiteral("Planning")) && users.contains(QStringLiteral("planner")));
  EXPECT_TRUE(Domain(3).contains(QStringLiteral("BOSite")));
  // Members: with no data applet loaded, nothing.
  EXPECT_TRUE(Domain(4).isEmpty());
  // With no fields to name, the filter still holds a condition on the id, and the table stays
  // empty.
  const QString none = page->Module()->DomainTable->Filter().AsString();
  EXPECT_TRUE(none.contains(QStringLiteral("id"))) << none.toStdString();
  // With one, the fields it requires, shown as "Class.field" (a member is the field of the class
  // that declares it).
  auto* loaded = new TPlugInDouble;
  // The verb goes into the plug-in and the plug-in into the browser before the domain is asked for
  // again.
  loaded->Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TRequiringVerb)));
  browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(loaded)));
  browser->ListsPlugIns = true;
  // The filter is built anew at this call, so the plug-in counts although the page was opened
  // before it was there.
  EXPECT_EQ(Domain(4), QStringList({"BOSite.timeZone", "BOWarehouseItem.standardCost"}));
  const QString pairs = page->Module()->DomainTable->Filter().AsString();
  EXPECT_TRUE(pairs.contains(QStringLiteral("standardCost")) && pairs.contains(QStringLiteral("BOWarehouseItem")))
      << pairs.toStdString();
}

TEST_F(GroupDefinitionsPageTest, ABurstOfSelectionsLoadsTheDetailOnce) {
  ASSERT_TRUE(OpenGroups(kAdministrator));
  // Opening the page may already have loaded a detail, so the loads are counted from here.
  const int before = page->DetailLoads;
  for (const char* name : {"Planning", "Order desk", "Administrators", "Planning"})
    page->GroupTree->setCurrentItem(Node(QLatin1String(name)));
  // No events have been handled since the first selection, so the timer had no chance to fire in
  // between.
  EXPECT_EQ(page->DetailLoads, before);
  QTRY_VERIFY_WITH_TIMEOUT(!page->SelectionTimer.isActive(), 3000);
  // Four selections end in one load, and it is the last selected group, Planning, that is shown.
  EXPECT_EQ(page->DetailLoads, before + 1);
  EXPECT_EQ(page->NameDBEdit->text(), QStringLiteral("Planning"));
}

TEST_F(GroupDefinitionsPageTest, MovedEntriesStaySelectedAndASavedMembershipIsStored) {
  ASSERT_TRUE(OpenGroups(kAdministrator));
  Select(QStringLiteral("Order desk"));
  EXPECT_EQ(ListItems(page->MembersListBox), QStringList({"clerk", "dispatcher"}));
  // Kept before the move: it is both the selection expected afterwards and the base of the
  // membership expected in the store.
  const QStringList available = ListItems(page->AvailableListBox);
  ASSERT_FALSE(available.isEmpty());
  page->AddAllSpeedButton->click();
  EXPECT_TRUE(page->Modified);
  EXPECT_TRUE(ListItems(page->AvailableListBox).isEmpty());
  // Just the entries that came over are selected; clerk and dispatcher, who were members before,
  // are not.
  EXPECT_EQ(ListItems(page->MembersListBox, true), available);
  page->MembersListBox->SetSelected(0, false);
  // Takes the first entry that is still selected. The loop below then leaves it as the one
  // selected entry, so the remove button moves exactly that one.
  const QString back = ListItems(page->MembersListBox, true).value(0);
  for (int i = 0; i < page->MembersListBox->Items().Count(); ++i)
    page->MembersListBox->SetSelected(i, page->MembersListBox->Items().Strings(i) == back);
  page->RemoveSpeedButton->click();
  EXPECT_EQ(ListItems(page->AvailableListBox), QStringList({back}));
  EXPECT_EQ(ListItems(page->AvailableListBox, true), QStringList({back}));
  // The selection goes with the moved entry, and nothing is selected in the list it left.
  EXPECT_TRUE(ListItems(page->MembersListBox, true).isEmpty());
  EXPECT_TRUE(Enabled(ovmbApply));

  // Leaving the group saves it, once, with one broadcast.
  const size_t sent = Sent(COVGroupsChangedChannel).size();
  Select(QStringLiteral("Planning"));
  EXPECT_FALSE(page->Modified);
  EXPECT_EQ(Sent(COVGroupsChangedChannel).size(), sent + 1);
  // All that was available joins the two earlier members, less the one moved back. Sorted, because
  // StoredMembers sorts too.
  QStringList expected = available;
  expected << "clerk" << "dispatcher";
  expected.removeAll(back);
  expected.sort();
  dialog->ButtonClick(ovmbOk);
  ASSERT_EQ(dialog->ModalResultCode, mrOk);
  // The stored members are read once the dialog has ended with OK, as they come from a separate
  // session and not from the page.
  CloseDialog();
  EXPECT_EQ(StoredMembers("Order desk"), expected);
}

TEST_F(GroupDefinitionsPageTest, AddGroupAsksANameAndComesBackAfterARefusal) {
  ASSERT_TRUE(OpenGroups(kAdministrator));
  Select(QStringLiteral("Planning"));
  // A blank name is refused by the dialog itself.
  AnswerAddGroup({QStringLiteral("   ")});
  page->AddGroup();
  EXPECT_EQ(Messages, QStringList({services->Texts.value(15640)}));
  // The dialog refuses the blank name while it stays open, so it is shown once and not opened
  // again.
  EXPECT_EQ(Forms.size(), 1);
  // The selected node, Planning, lies below User Groups, and the dialog starts with that type.
  EXPECT_EQ(DialogClasses, QStringList({"User Groups"}));

  // A refused store shows the failure, then the dialog again. The demo server takes
  // any name, so the table refuses this one before it is sent.
  Messages.clear();
  Forms.clear();
  // The hook throws before the record is posted and stays in place for the second name, which it
  // lets through.
  page->Module()->DomainGroupTable->BeforePost = [](TDataSet* groups) {
    if (groups->FieldByName(QStringLiteral("name"))->AsString() == QLatin1String("Planning"))
      throw Exception(QStringLiteral("The name Planning is taken."));
  };
  AnswerAddGroup({QStringLiteral("Planning"), QStringLiteral("Night shift")});
  page->AddGroup();
  EXPECT_EQ(Forms.size(), 2);
  ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
  EXPECT_EQ(Messages[0], QStringLiteral("The name Planning is taken."));
  // One entry is left from the blank name above, and the refused and the accepted name add one
  // each.
  EXPECT_EQ(DialogClasses.size(), 3);
  ASSERT_TRUE(Node(QStringLiteral("Night shift")));
  EXPECT_EQ(Node(QStringLiteral("Night shift"))->parent()->text(0), QStringLiteral("User Groups"));
  // The new group becomes the current node with its detail already loaded, as the checks here
  // don't wait for the selection timer.
  EXPECT_EQ(page->GroupTree->currentItem()->text(0), QStringLiteral("Night shift"));
  EXPECT_EQ(page->MainPageControl->ActivePage(), page->GroupSheet);
  EXPECT_TRUE(ListItems(page->MembersListBox).isEmpty());
  EXPECT_TRUE(ListItems(page->AvailableListBox).contains(QStringLiteral("Planning")));

  // Deleting it takes its links along and leaves the type node selected.
  page->AddAllSpeedButton->click();
  page->SaveGroup();
  // Counted after the save, so its broadcast is left out and the one expected below belongs to the
  // deletion.
  const size_t sent = Sent(COVGroupsChangedChannel).size();
  page->DeleteGroup();
  EXPECT_FALSE(Node(QStringLiteral("Night shift")));
  EXPECT_EQ(Sent(COVGroupsChangedChannel).size(), sent + 1);
  EXPECT_EQ(page->MainPageControl->ActivePage(), page->EmptySheet);
  EXPECT_FALSE(page->DeleteButton->isEnabled());
  dialog->ButtonClick(ovmbOk);
  ASSERT_EQ(dialog->ModalResultCode, mrOk);
  CloseDialog();
  EXPECT_TRUE(StoredMembers("Night shift").isEmpty());
  // Planning had been made a member of the deleted group. Its own members must not go with that
  // link.
  EXPECT_EQ(StoredMembers("Planning"), QStringList({"Order desk", "planner", "viewer"}));
}

TEST_F(GroupDefinitionsPageTest, UsersChangedThenShowingThePageRefreshesIt) {
  ASSERT_TRUE(OpenGroups(kAdministrator));
  Select(QStringLiteral("Planning"));
  const int before = page->DetailLoads;
  // The change of users is just noted while the page waits to be shown; no detail is loaded yet.
  page->ReceiveBroadcast(QStringLiteral("{0153F625-4401-11D2-BC68-0008C710586E}"), nullptr, OleVariant(QString()));
  EXPECT_TRUE(page->RefreshPending);
  EXPECT_EQ(page->DetailLoads, before);
  // The channel tells of any page shown, so the page has to compare the id. One that isn't its own
  // leaves the refresh pending.
  page->ReceiveBroadcast(COVAdministrationPageShownChannel, nullptr, OleVariant(QStringLiteral("{other}")));
  EXPECT_TRUE(page->RefreshPending);
  page->ReceiveBroadcast(COVAdministrationPageShownChannel, nullptr, OleVariant(GroupDefinitionsVerbGUID));
  EXPECT_FALSE(page->RefreshPending);
  // The refresh loads the detail once and keeps the selected group, as the next check shows.
  EXPECT_EQ(page->DetailLoads, before + 1);
  EXPECT_EQ(page->GroupTree->currentItem()->text(0), QStringLiteral("Planning"));
}

TEST_F(GroupDefinitionsPageTest, ThePlannerSeesThePageReadOnly) {
  ASSERT_TRUE(OpenGroups(kPlanner));
  // The adding controls are already off before a group is selected.
  EXPECT_FALSE(page->AddButton->isEnabled());
  EXPECT_FALSE(page->AddAllSpeedButton->isEnabled());
  Select(QStringLiteral("Planning"));
  // For the administrator, selecting the same group turns this button on; for the planner it stays
  // off, and the name can be read but not edited.
  EXPECT_FALSE(page->DeleteButton->isEnabled());
  EXPECT_TRUE(page->NameDBEdit->ReadOnly());
}
