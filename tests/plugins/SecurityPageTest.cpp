// The Security page of the System Administration dialog over the small
// demo's privileges: the tree, the five argument boxes, making privileges
// through the picker, filters, reloads, and what a new logon is allowed
// afterwards.

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include "data/OVFilter_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVModalPrivilegePickerForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVSecurityForm_FRM.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

using namespace orvane::demo;

// Flattens the tree into one string per row, parents before their children, with two spaces for
// each ancestor. "No costs for planning" sits under "Planning edits" under "Privileges", so it has
// two ancestors and comes out with four leading spaces. A comparison with such a list therefore
// checks order and nesting at once.
QStringList TreeRows(QTreeWidget* tree) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    int depth = 0;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    rows << QString(depth * 2, u' ') + (*it)->text(0);
  }
  return rows;
}

// Positions in the result equal the box's own indexes, so indexOf on it can be handed to
// setCurrentIndex. A text that is not there gives -1, which leaves the box without a current
// entry.
QStringList ComboTexts(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Opens the dialog for a given user and drives the page through its own widgets and methods. What
// was saved is read back through a separate session, not from the page, so a test can tell a shown
// value from a stored one.
class SecurityPageTest : public AdministrationFixture {
 protected:
  // Logs on first, then registers the page, then opens the dialog; the page object can be fetched
  // only after that. Returns null when the page is not there, which callers catch with
  // ASSERT_TRUE.
  TOVSecurityForm* OpenSecurity(const char* userName) {
    LogOn(userName);
    // The images are keyed by file name without its extension: chopped(4) takes off ".png". They
    // are loaded before the dialog opens because the icon checks look at what the page put into
    // its boxes while it was being built.
    for (const QString& file : QDir(QStringLiteral(OV_OSAPPLICATION_RESOURCES)).entryList({"*.png"}))
      services->Bitmaps[file.chopped(4)] = QImage(QStringLiteral(OV_OSAPPLICATION_RESOURCES "/") + file);
    AddPage(SecurityVerbGUID, QStringLiteral("Security"), TOVContainedFormClass::Of<TOVSecurityForm>());
    OpenDialog();
    QCoreApplication::processEvents();
    page = Page<TOVSecurityForm>(0);
    return page;
  }
  // Needs a name that occurs once in the tree, at whatever depth. The ASSERT leaves only this
  // helper, so after a miss the calling test goes on with the old selection.
  void Select(const QString& name) {
    const auto found = page->PrivilegeTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    page->PrivilegeTree->setCurrentItem(found.front());
    // Called directly so that the detail boxes match the new row when Select returns, without
    // waiting for an event.
    page->ShowSelectedPrivilege();
  }
  // A privilege's argument rows as stored: "domain name =" or "domain name <>".
  static QStringList StoredArguments(const char* privilege) {
    // A session of its own, as administrator, sees what reached the database and nothing that the
    // page merely holds in memory.
    TRawDemoSession raw(kAdministrator);
    // The order of the names fixes the meaning of record.values below: 0 is the privilege, 1 the
    // domain, 2 the equal flag.
    const OAString names[] = {u"privP.name", u"domainP.name", u"isEQ"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"SYSPrivArg", names, 3, u"", 0);
    QStringList rows;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == 0) {
      // A null string field becomes an empty QString instead of being read through a null pointer.
      const auto text = [&](int i) {
        return record.values[i].value.asString
                   ? QString::fromUtf16(static_cast<const char16_t*>(record.values[i].value.asString))
                   : QString();
      };
      // The cursor also delivers the arguments of other privileges; they are dropped here by name.
      if (text(0) == QLatin1String(privilege))
        rows << text(1) + (record.values[2].value.asInt ? QStringLiteral(" =") : QStringLiteral(" <>"));
    }
    if (cursor) OAReleaseCursor(cursor);
    // Sorting makes the result independent of the cursor's order. QString compares by character
    // code, so capitals come first: "Write =" stands before "planner =".
    rows.sort();
    return rows;
  }
  // Answers the privilege picker with the name given and the node chosen there.
  void AnswerPicker(const QString& name, const QString& node = QString()) {
    // Name and node are captured by value because the handler runs later, when the page opens the
    // picker and this call has long returned. It stays installed until OnForm is set again.
    OnForm = [this, name, node](QWidget* window) {
      auto* picker = dynamic_cast<TOVModalPrivilegePickerForm*>(window);
      if (!picker) return int(mrCancel);
      // Recorded before anything is pressed, so the entry shows the tree as the picker offered it.
      PickerTrees.push_back(TreeRows(picker->PrivilegeTree));
      picker->NameEdit->SetText(name);
      // Without a node the picker keeps the row it selected itself, which is how a test sees the
      // preselection.
      if (!node.isEmpty())
        picker->PrivilegeTree->setCurrentItem(
            picker->PrivilegeTree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive).value(0));
      picker->ButtonClick(ovmbOk);
      return int(picker->ModalResultCode);
    };
  }

  // Null until OpenSecurity or the test itself sets it; Select uses it unchecked.
  TOVSecurityForm* page = nullptr;
  // One entry per picker that AnswerPicker answered, so the size also tells how often it was
  // opened.
  std::vector<QStringList> PickerTrees;
};

}  // namespace

TEST_F(SecurityPageTest, TheTreeAndTheBoxesShowTheStoredPrivileges) {
  ResetSecurityTypeCache();
  // The extra user is committed before the dialog opens, so it already exists when the page
  // collects its users.
  CommitServerOnlyUser("operator");
  ASSERT_TRUE(OpenSecurity(kAdministrator));
  EXPECT_EQ(TreeRows(page->PrivilegeTree),
            QStringList({"Privileges", "  Everyone reads", "  Planning edits", "    No costs for planning",
                         "  Order desk keeps sites in scenarios"}));
  // The stored domains are 650 below the class ids the server filters by.
  EXPECT_TRUE(page->Module()->OperTable->Filter().AsString().contains(QStringLiteral("660")))
      << page->Module()->OperTable->Filter().AsString().toStdString();
  EXPECT_EQ(ComboTexts(page->OperationCombo), QStringList({"Read", "Write", "Create and delete"}));
  const QStringList users = ComboTexts(page->UserCombo);
  // value(0) gives an empty string for an empty list, so a box without entries fails the
  // comparison instead of stopping the run.
  EXPECT_EQ(users.value(0), QStringLiteral("(none)"));
  for (const char* entry : {"admin", "planner", "clerk", "Planning", "Order desk"})
    EXPECT_TRUE(users.contains(QLatin1String(entry))) << entry;
  // SYSUser has descendants: only users of those (and groups) are offered, so not a plain SYSUser.
  EXPECT_FALSE(users.contains(QStringLiteral("operator")));
  // The user box and the class box draw on different domains: a business class must show up in the
  // second and not in the first.
  EXPECT_FALSE(users.contains(QStringLiteral("BOSite")));
  EXPECT_TRUE(ComboTexts(page->ClassCombo).contains(QStringLiteral("BOSite")));
  EXPECT_EQ(ComboTexts(page->TrnKindCombo), QStringList({"(none)", "Actual Plan", "Scenario"}));
  // Entries and groups carry their images; "(none)" none.
  EXPECT_FALSE(page->OperationCombo->itemIcon(0).isNull());
  EXPECT_TRUE(page->UserCombo->itemIcon(0).isNull());
  EXPECT_FALSE(page->UserCombo->itemIcon(users.indexOf(QStringLiteral("Planning"))).isNull());
  // Nothing has been selected yet, so the page shows the sheet without detail boxes.
  EXPECT_EQ(page->DetailPageControl->ActivePage(), page->EmptySheet);

  Select("Planning edits");
  EXPECT_EQ(page->DetailPageControl->ActivePage(), page->DetailSheet);
  EXPECT_EQ(page->NameDBEdit->text(), QStringLiteral("Planning edits"));
  EXPECT_EQ(page->OwnerDBEdit->text(), QStringLiteral("admin"));
  EXPECT_EQ(page->OperationCombo->currentText(), QStringLiteral("Write"));
  // "Planning" is a group; groups and users share this one box.
  EXPECT_EQ(page->UserCombo->currentText(), QStringLiteral("Planning"));
  EXPECT_TRUE(page->EqualRadio[TOVSecurityForm::arUser]->isChecked());
  // The privilege has no class argument, and a missing argument is shown as the "(none)" entry.
  EXPECT_EQ(page->ClassCombo->currentText(), QStringLiteral("(none)"));
  // Filling the boxes from stored arguments changes them just as a user would, yet it must not
  // raise the flag that marks edits to be saved.
  EXPECT_FALSE(page->ArgumentsModified);
  Select("No costs for planning");
  EXPECT_EQ(page->ExceptionOfDBEdit->text(), QStringLiteral("Planning edits"));
  EXPECT_EQ(page->UserCombo->currentText(), QStringLiteral("Order desk"));
  // The root row is no privilege: it brings back the empty sheet and leaves nothing to delete.
  Select("Privileges");
  EXPECT_EQ(page->DetailPageControl->ActivePage(), page->EmptySheet);
  EXPECT_FALSE(page->DeleteButton->isEnabled());
}

TEST_F(SecurityPageTest, ANewPrivilegeIsAnExceptionOfTheSelectionAndCountsAtTheNextLogon) {
  ASSERT_TRUE(OpenSecurity(kAdministrator));
  Select("Planning edits");
  // The picker refuses an empty name and stays.
  OnForm = [this](QWidget* window) {
    auto* picker = dynamic_cast<TOVModalPrivilegePickerForm*>(window);
    picker->ButtonClick(ovmbOk);
    // The refused OK leaves the picker open, so the handler has to press Cancel as well to end it
    // with a result.
    EXPECT_FALSE(picker->IsClosing);
    picker->ButtonClick(ovmbCancel);
    return int(picker->ModalResultCode);
  };
  page->NewPrivilege();
  // The expected message is fetched by its number from the same text table the page uses, so the
  // test does not depend on the wording.
  EXPECT_EQ(Messages, QStringList({services->Texts.value(15640)}));
  // Still the root and four privileges: a cancelled picker adds no row.
  EXPECT_EQ(TreeRows(page->PrivilegeTree).size(), 5);

  // No node is named, so the new privilege lands wherever the picker points by itself, which has
  // to be the selected "Planning edits".
  AnswerPicker(QStringLiteral("Planner keeps sites"));
  page->NewPrivilege();
  // The first picker was answered by the handler above, which records nothing, so only this one
  // counts.
  ASSERT_EQ(PickerTrees.size(), 1u);
  EXPECT_EQ(PickerTrees[0].size(), 5);
  EXPECT_EQ(TreeRows(page->PrivilegeTree),
            QStringList({"Privileges", "  Everyone reads", "  Planning edits", "    No costs for planning",
                         "    Planner keeps sites", "  Order desk keeps sites in scenarios"}));
  EXPECT_EQ(page->PrivilegeTree->currentItem()->text(0), QStringLiteral("Planner keeps sites"));
  EXPECT_EQ(page->ExceptionOfDBEdit->text(), QStringLiteral("Planning edits"));
  EXPECT_EQ(page->OwnerDBEdit->text(), QStringLiteral("admin"));

  // Deny writing sites to the planner, and only it.
  page->OperationCombo->setCurrentIndex(ComboTexts(page->OperationCombo).indexOf(QStringLiteral("Write")));
  // Entries are found by text because their positions depend on the users and classes in the
  // database.
  page->UserCombo->setCurrentIndex(ComboTexts(page->UserCombo).indexOf(QStringLiteral("planner")));
  page->ClassCombo->setCurrentIndex(ComboTexts(page->ClassCombo).indexOf(QStringLiteral("BOSite")));
  page->TrnKindCombo->setCurrentIndex(ComboTexts(page->TrnKindCombo).indexOf(QStringLiteral("Scenario")));
  // click() acts like a mouse click and emits clicked, which setChecked would not do. "Different"
  // on the kind turns Scenario into "everything but Scenario", stored as "Scenario <>".
  page->DifferentRadio[TOVSecurityForm::arKind]->click();
  EXPECT_TRUE(page->ArgumentsModified);
  EXPECT_TRUE(Enabled(ovmbApply));
  dialog->ButtonClick(ovmbOk);
  ASSERT_EQ(dialog->ModalResultCode, mrOk);
  // OK has written the changes; the dialog is gone before the separate session reads them.
  CloseDialog();
  EXPECT_EQ(StoredArguments("Planner keeps sites"),
            QStringList({"BOSite =", "Scenario <>", "Write =", "planner ="}));

  // The allow box was left off: the planner's next session may not change sites in the plan.
  const auto access = [this](const char* user) {
    ComPtr<TOVSessionInterface> s = new TOVSessionInterface;
    s->Set_UserName(QLatin1String(user));
    s->Set_Password(kDemoAdminPassword);
    s->Set_Database(database.get());
    s->Connect();
    const int32_t result = s->GetClassAccess(s->GetClassID(QStringLiteral("BOSite")), false);
    s->Disconnect();
    return result;
  };
  EXPECT_EQ(access(kPlanner), 0);
  // The user argument narrows the denial to the planner, so the administrator's access to the same
  // class is unchanged.
  EXPECT_EQ(access(kAdministrator), 1);
}

TEST_F(SecurityPageTest, AnOperationWithoutAUserArgumentEmptiesTheUserBox) {
  ASSERT_TRUE(OpenSecurity(kAdministrator));
  Select("Planning edits");
  TOVSysOperation* audit = nullptr;
  // The boxes follow the arguments of the chosen operation: Write without its user argument.
  for (auto& operation : page->Operations)
    if (operation->Name == u"Write") audit = operation.get();
  ASSERT_TRUE(audit);
  // Changes only the operation object held by the page, not the database, so building the list
  // anew brings the argument back.
  std::erase_if(audit->Args, [](const auto& argument) { return argument->ClassName == u"SYSUser"; });
  // The current entry of the operation box has not changed, so the page is told by hand to look at
  // the arguments again.
  page->OperationChange();
  EXPECT_FALSE(page->UserCombo->isEnabled());
  // An index of -1 shows nothing at all, unlike "(none)", which is a real entry at index 0 and
  // means that the argument applies but is not set.
  EXPECT_EQ(page->UserCombo->currentIndex(), -1);
  EXPECT_FALSE(page->ArgumentLabel[TOVSecurityForm::arUser]->isEnabled());
  EXPECT_TRUE(page->ClassCombo->isEnabled());
  // Rebuilds the operations with their full arguments and then refills the boxes from them. The
  // pointer in audit belongs to the old list and is not used past this point.
  page->CreateOperationList();
  page->FillLookupComboBoxes();
  page->OperationCombo->setCurrentIndex(ComboTexts(page->OperationCombo).indexOf(QStringLiteral("Write")));
  page->OperationChange();
  EXPECT_TRUE(page->UserCombo->isEnabled());
  // The box is usable again but starts at "(none)"; the "Planning" it showed before is not
  // restored.
  EXPECT_EQ(page->UserCombo->currentText(), QStringLiteral("(none)"));
}

TEST_F(SecurityPageTest, FiltersShowThePrivilegesOfAUserOrAGroup) {
  ASSERT_TRUE(OpenSecurity(kAdministrator));
  EXPECT_FALSE(page->ApplyFilterButton->isEnabled());
  // The cases run in order on one page, the last one taking the filter away again. Under "Order
  // desk" the row "No costs for planning" moves up to the first level, because its parent
  // "Planning edits" names another group and is filtered out. "Planning" finds a row as a group
  // and none as a user.
  const struct {
    const char* text;
    bool group;
    QStringList tree;
    bool newEnabled;
  } cases[] = {
      {"Order desk", true, {"Privileges", "  No costs for planning", "  Order desk keeps sites in scenarios"}, false},
      {"Planning", true, {"Privileges", "  Planning edits"}, false},
      {"Planning", false, {"Privileges"}, false},  // no user of that name
      {"", false, {"Privileges", "  Everyone reads", "  Planning edits", "    No costs for planning",
                   "  Order desk keeps sites in scenarios"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    page->FilterEdit->SetText(QLatin1String(c.text));
    (c.group ? page->FilterGroupRadio : page->FilterUserRadio)->setChecked(true);
    page->ApplyFilter();
    EXPECT_EQ(TreeRows(page->PrivilegeTree), c.tree);
    // New privileges can be made only while the whole tree is shown.
    EXPECT_EQ(page->NewButton->isEnabled(), c.newEnabled);
    // Once applied, the filter has no pending change, so the button goes back to the state it had
    // at the start.
    EXPECT_FALSE(page->ApplyFilterButton->isEnabled());
  }
}

TEST_F(SecurityPageTest, DeletingThenLeavingAndComingBackReloads) {
  LogOn(kAdministrator);
  AddPage(SecurityVerbGUID, QStringLiteral("Security"), TOVContainedFormClass::Of<TOVSecurityForm>());
  // The same form under a second verb gives a second tab, needed to leave the first page and come
  // back to it.
  AddPage(UsersSecurityVerbGUID, QStringLiteral("Users"), TOVContainedFormClass::Of<TOVSecurityForm>());
  OpenDialog();
  QCoreApplication::processEvents();
  page = Page<TOVSecurityForm>(0);
  Select("Order desk keeps sites in scenarios");
  page->DeletePrivilege();
  // The root and the three privileges that remain.
  EXPECT_EQ(TreeRows(page->PrivilegeTree).size(), 4);
  // Deleting only marks the lists as outdated; the reload waits until the page is entered again.
  EXPECT_TRUE(page->ReloadPending);
  // Kept only to compare addresses. The object may be gone after the reload, so it must not be
  // dereferenced.
  const TOVSysDomain* before = page->Users.front().get();
  // Drops the trace of the first load, so that a match below can come only from the tab changes.
  services->Traced.clear();
  SelectTab(1);
  SelectTab(0);
  EXPECT_FALSE(page->ReloadPending);
  EXPECT_NE(page->Users.front().get(), before);
  bool traced = false;
  // Matched by its beginning, because the object address that follows the "$" differs from run to
  // run.
  for (const auto& [type, text] : services->Traced)
    traced = traced || (type == 4 && text.startsWith(QStringLiteral("+ENTER--> TOVSecurityForm.CreateAllLookupLists (Self= $")));
  EXPECT_TRUE(traced);
  // The deletion is checked through another session, so the dialog is confirmed and closed first.
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  EXPECT_TRUE(StoredArguments("Order desk keeps sites in scenarios").isEmpty());
}

TEST_F(SecurityPageTest, ThePlannerOnlyReads) {
  ASSERT_TRUE(OpenSecurity(kPlanner));
  // The planner may look at the privileges and select them; the read-only module switches off the
  // controls that would change one.
  EXPECT_TRUE(page->Module()->ReadOnly);
  EXPECT_FALSE(page->NewButton->isEnabled());
  Select("Planning edits");
  EXPECT_FALSE(page->DeleteButton->isEnabled());
  EXPECT_FALSE(page->OperationCombo->isEnabled());
  EXPECT_FALSE(page->ExceptionOfButton->isEnabled());
}
