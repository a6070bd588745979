// The tree picker levels editor: numbering of new and deleted levels, the
// master-level list and the links it sets, the field lists of the chosen
// data sources, Cancel, and a structure built in it driving a picker.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>

#include "devtools/OVTreeViewPicker_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "tests/devtools/DevToolsFixture.h"
#include "tests/pickers/DemoTreeFixture.h"

namespace {

// Item texts in list order, so a comparison checks the order of the entries as well as their
// presence.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// (ID, ParentID, links) of each level in collection order.
QStringList Levels(const TOVPickerLevelsCollection& levels) {
  QStringList rows;
  for (int i = 0; i < levels.Count(); ++i) {
    const TOVPickerLevel* level = levels.GetPickerLevel(i);
    // For example 1.1/1/0 is level 1.1 below level 1 without links, and a top level has the parent
    // 0. The order is that of the collection, which can differ from the tree's.
    rows << level->ID + u'/' + level->ParentID + u'/' + QString::number(level->GetParentCount());
  }
  return rows;
}

// The iterator visits a node before its children, so the texts come in the order the tree shows
// them from top to bottom.
QStringList TreeTexts(QTreeWidget* tree) {
  QStringList texts;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << (*it)->text(0);
  return texts;
}

// Compares only the part before the first separator: 1.2 : PartSource is found by 1.2. The whole
// part must match, so 1 does not find 1.1. Gives null when no level has the ID.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, const QString& id) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).section(QStringLiteral(" : "), 0, 0) == id) return *it;
  return nullptr;
}

// Sets up an empty structure and a module with three data sources to choose from, one of them
// without a data set. The tests act on the dialog's controls and then read the structure it edits.
class TreeViewPickerEditorTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    module.SetName(QStringLiteral("Module"));
    // Created first and left without a data set. The order of creation matters, because the data
    // set list is expected to show the sources in that same order.
    auto* empty = new TDataSource(&module);
    empty->SetName(QStringLiteral("EmptySource"));
    record = &Table(QStringLiteral("DevRecord"));
    recordSource = new TDataSource(&module);
    recordSource->SetName(QStringLiteral("RecordSource"));
    recordSource->SetDataSet(record);
    part = &Table(QStringLiteral("DevPart"));
    partSource = new TDataSource(&module);
    partSource->SetName(QStringLiteral("PartSource"));
    partSource->SetDataSet(part);
  }
  // Making the item current is what has the dialog show that level in its controls. A failed
  // assertion leaves only this helper, not the calling test.
  void Select(TOVTreeViewPickerDLG& dialog, const QString& id) {
    QTreeWidgetItem* item = ItemOf(dialog.LevelTreeView, id);
    ASSERT_TRUE(item) << id.toStdString();
    dialog.LevelTreeView->setCurrentItem(item);
  }

  // Declared before structure and therefore destroyed after it, so the data sources owned by the
  // module outlive the levels that point to them.
  TComponent module{nullptr};
  TOVTreeViewPickerStructure structure;
  TOVTable* record = nullptr;
  TOVTable* part = nullptr;
  TDataSource* recordSource = nullptr;
  TDataSource* partSource = nullptr;
};

// Builds a small tree and checks both views after each step: the tree in display order, and the
// collection in its own order.
TEST_F(TreeViewPickerEditorTest, NewLevelsAreNumberedAndADeleteRenumbers) {
  TOVTreeViewPickerDLG dialog(nullptr, structure.Structure(), module);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TreeView Picker Editor"));
  // No level exists yet, so there is nothing these controls could write to and all of them must be
  // off.
  for (QWidget* box : std::initializer_list<QWidget*>{dialog.DatasetComboBox, dialog.KeyFieldComboBox,
                                                      dialog.DisplayFieldComboBox, dialog.MasterLevelComboBox,
                                                      dialog.MasterFieldComboBox, dialog.DetailFieldComboBox,
                                                      dialog.MasterChildCheckComboBox, dialog.RecursiveCheckBox})
    EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
  EXPECT_EQ(Items(dialog.DatasetComboBox), (QStringList{"EmptySource", "RecordSource", "PartSource"}));

  // With no current level NewChild makes a top level: ID 1 with the parent 0.
  dialog.NewChild();
  EXPECT_EQ(Levels(structure.Structure()), QStringList{"1/0/0"});
  EXPECT_TRUE(dialog.DatasetComboBox->isEnabled());
  // The level just made is current, so a further NewChild goes below it and gives 1.1. Selecting 1
  // again makes the next child its second, 1.2.
  dialog.NewChild();
  Select(dialog, "1");
  dialog.NewChild();
  EXPECT_EQ(dialog.LevelTreeView->currentItem()->text(0), QStringLiteral("1.2 : "));
  // Adds a sibling of the current level 1.2, numbered after the last one: 1.3.
  dialog.NewSame();
  EXPECT_EQ(dialog.LevelTreeView->currentItem()->text(0), QStringLiteral("1.3 : "));
  Select(dialog, "1.2");
  dialog.NewChild();
  Select(dialog, "1.3");
  dialog.NewChild();
  EXPECT_EQ(TreeTexts(dialog.LevelTreeView),
            (QStringList{"1 : ", "1.1 : ", "1.2 : ", "1.2.1 : ", "1.3 : ", "1.3.1 : "}));
  // Each new level stands after its previous sibling's, else after its parent's.
  EXPECT_EQ(Levels(structure.Structure()),
            (QStringList{"1/0/0", "1.1/1/0", "1.2/1/0", "1.2.1/1.2/0", "1.3/1/0", "1.3.1/1.3/0"}));

  Select(dialog, "1.1");
  // Closes the gap left by 1.1: 1.2 becomes 1.1 and 1.3 becomes 1.2, and their children follow,
  // 1.2.1 to 1.1.1 and 1.3.1 to 1.2.1. The ParentID values have to change too, or the children
  // would point to the wrong level.
  dialog.DeleteLevel();
  EXPECT_EQ(TreeTexts(dialog.LevelTreeView), (QStringList{"1 : ", "1.1 : ", "1.1.1 : ", "1.2 : ", "1.2.1 : "}));
  EXPECT_EQ(Levels(structure.Structure()), (QStringList{"1/0/0", "1.1/1/0", "1.1.1/1.1/0", "1.2/1/0", "1.2.1/1.2/0"}));
  // A subtree goes with its level.
  Select(dialog, "1.1");
  dialog.DeleteLevel();
  // The old 1.1 and 1.1.1 are gone; what carries these IDs now are the former 1.2 and 1.2.1.
  EXPECT_EQ(Levels(structure.Structure()), (QStringList{"1/0/0", "1.1/1/0", "1.1.1/1.1/0"}));
  Select(dialog, "1");
  dialog.NewSame();
  // Right after its previous sibling's level, before that sibling's children.
  EXPECT_EQ(Levels(structure.Structure()), (QStringList{"1/0/0", "2/0/0", "1.1/1/0", "1.1.1/1.1/0"}));
}

// The master list holds the path from the top to the level itself. The links made are one for each
// step from the chosen master down to the level, plus one to itself when it is recursive.
TEST_F(TreeViewPickerEditorTest, TheMasterLevelSetsTheNumberOfLinks) {
  TOVTreeViewPickerDLG dialog(nullptr, structure.Structure(), module);
  // Each new level becomes current, so three calls give the chain 1, 1.1, 1.1.1, with the last one
  // shown.
  dialog.NewChild();
  dialog.NewChild();
  dialog.NewChild();
  TOVPickerLevel* level = structure.Structure().GetPickerLevelByID("1.1.1");
  ASSERT_TRUE(level);
  EXPECT_EQ(Items(dialog.MasterLevelComboBox), (QStringList{"1", "1.1", "1.1.1"}));
  EXPECT_EQ(dialog.MasterLevelComboBox->currentIndex(), 2) << "no link: the level itself";
  struct Case {
    bool recursive;
    int chosen;
    int links;
  };
  // For level 1.1.1 at index 2, links are 2 minus the chosen index, plus 1 if recursive: index 0
  // gives 2 or 3, index 2 gives 0 or 1. All cases run on one dialog, so each also tests the change
  // from the links the one before it left.
  for (const Case& c : {Case{false, 0, 2}, Case{false, 1, 1}, Case{false, 2, 0}, Case{true, 0, 3}, Case{true, 1, 2},
                        Case{true, 2, 1}}) {
    // Ticked before the master is chosen because the box itself adds or removes a link; the choice
    // that follows then settles the final number.
    dialog.RecursiveCheckBox->setChecked(c.recursive);
    dialog.MasterLevelComboBox->setCurrentIndex(c.chosen);
    EXPECT_EQ(level->Recursive, c.recursive);
    EXPECT_EQ(level->GetParentCount(), c.links) << c.recursive << " " << c.chosen;
    EXPECT_EQ(dialog.MasterLevelComboBox->currentIndex(), c.chosen);
    // Each link has its own tab, and the master field box needs at least one link to write to.
    EXPECT_EQ(dialog.TabLevelControl->count(), c.links);
    EXPECT_EQ(dialog.MasterFieldComboBox->isEnabled(), c.links > 0);
  }
  // Recursive, two links: to the parent, then to the level itself.
  dialog.MasterLevelComboBox->setCurrentIndex(1);
  ASSERT_EQ(dialog.TabLevelControl->count(), 2);
  EXPECT_EQ(dialog.TabLevelControl->tabText(0), QStringLiteral("Level 1.1"));
  EXPECT_EQ(dialog.TabLevelControl->tabText(1), QStringLiteral("Level 1.1.1"));
  // Unticking Recursive keeps the chosen master: the link to the level itself goes.
  dialog.RecursiveCheckBox->setChecked(false);
  // Two links, to 1.1 and to 1.1.1, become one; the link to 1.1 is the one that must survive.
  EXPECT_EQ(level->GetParentCount(), 1);
  EXPECT_EQ(dialog.MasterLevelComboBox->currentIndex(), 1);
}

// Follows two linked levels: the key and display lists come from a level's own data set, the
// master field list from the data set of the level it is linked to.
TEST_F(TreeViewPickerEditorTest, FieldListsFollowTheChosenDataSources) {
  TOVTreeViewPickerDLG dialog(nullptr, structure.Structure(), module);
  dialog.NewChild();
  EXPECT_TRUE(Items(dialog.KeyFieldComboBox).isEmpty()) << "no data set chosen";
  EXPECT_TRUE(Items(dialog.DisplayFieldComboBox).isEmpty());
  dialog.DatasetComboBox->setCurrentText("EmptySource");
  EXPECT_TRUE(Items(dialog.KeyFieldComboBox).isEmpty()) << "a source without a data set";
  TOVPickerLevel* top = structure.Structure().GetPickerLevel(0);
  // A source without a data set is still a valid choice and is stored, although it has no fields
  // to offer.
  EXPECT_EQ(top->Datasource, module.FindComponent(u"EmptySource"));

  dialog.DatasetComboBox->setCurrentText("PartSource");
  EXPECT_EQ(top->Datasource, partSource);
  EXPECT_EQ(dialog.LevelTreeView->currentItem()->text(0), QStringLiteral("1 : PartSource"));
  // Kept for the comparisons below: the display list, and later the child's master field list,
  // must equal it exactly. Only three field names are required here by name.
  const QStringList partFields = Items(dialog.KeyFieldComboBox);
  EXPECT_TRUE(partFields.contains("id") && partFields.contains("name") && partFields.contains("ownerP"))
      << partFields.join(',').toStdString();
  EXPECT_EQ(Items(dialog.DisplayFieldComboBox), partFields);
  dialog.KeyFieldComboBox->setCurrentText("id");
  dialog.DisplayFieldComboBox->setCurrentText("name");
  QTest::keyClicks(dialog.TokenEdit, "DevPart.Id");
  // keyClicks alone does not finish the edit; QLineEdit emits this signal on Return or when it
  // loses the focus. It is emitted by hand so that the token reaches the level.
  emit dialog.TokenEdit->editingFinished();
  EXPECT_EQ(top->KeyField, QStringLiteral("id"));
  EXPECT_EQ(top->DisplayField, QStringLiteral("name"));
  EXPECT_EQ(top->Token, QStringLiteral("DevPart.Id"));

  // A child linked to it: master fields from the master's data set, detail fields from its own.
  dialog.NewChild();
  dialog.DatasetComboBox->setCurrentText("RecordSource");
  // Index 0 is level 1, the direct parent, so exactly one link is made and Pair(0) below is that
  // link.
  dialog.MasterLevelComboBox->setCurrentIndex(0);
  TOVPickerLevel* child = structure.Structure().GetPickerLevelByID("1.1");
  ASSERT_EQ(child->GetParentCount(), 1);
  EXPECT_EQ(Items(dialog.MasterFieldComboBox), partFields);
  EXPECT_TRUE(Items(dialog.DetailFieldComboBox).contains("partP"));
  dialog.MasterFieldComboBox->setCurrentText("id");
  dialog.DetailFieldComboBox->setCurrentText("partP");
  EXPECT_EQ(child->Pair(0)->MasterField, QStringLiteral("id"));
  EXPECT_EQ(child->Pair(0)->DetailField, QStringLiteral("partP"));
  EXPECT_TRUE(child->Pair(0)->ChildCheckField.isEmpty());

  // Showing a level again shows what it holds; a field its data set lacks shows empty and stays.
  top->DisplayField = QStringLiteral("gone");
  // Level 1.1 was current while the display field was changed behind the dialog, so selecting 1
  // makes the dialog read the level afresh.
  Select(dialog, "1");
  EXPECT_EQ(dialog.TokenEdit->text(), QStringLiteral("DevPart.Id"));
  EXPECT_EQ(dialog.KeyFieldComboBox->currentText(), QStringLiteral("id"));
  EXPECT_TRUE(dialog.DisplayFieldComboBox->currentText().isEmpty());
  // Showing a level must not write back: the box is empty because the name is not in its list, and
  // storing that would lose the field name.
  EXPECT_EQ(top->DisplayField, QStringLiteral("gone"));
  Select(dialog, "1.1");
  EXPECT_EQ(dialog.DatasetComboBox->currentText(), QStringLiteral("RecordSource"));
  EXPECT_EQ(dialog.MasterFieldComboBox->currentText(), QStringLiteral("id"));
  EXPECT_EQ(dialog.DetailFieldComboBox->currentText(), QStringLiteral("partP"));
}

// Opens the editor on a structure filled beforehand, makes the same changes twice, and ends once
// with Cancel and once with OK.
TEST_F(TreeViewPickerEditorTest, ReopeningShowsTheTreeAndCancelPutsTheLevelsBack) {
  TOVPickerLevel* top = structure.Structure().Add();
  top->ID = "1";
  top->ParentID = "0";
  top->Token = "DevPart.Id";
  top->Datasource = partSource;
  TOVPickerLevel* child = structure.Structure().Add();
  child->ID = "1.1";
  child->ParentID = "1";
  child->Datasource = recordSource;
  // Gives the child one link. Without it the later choice of the level itself as master would
  // remove nothing.
  child->MasterDetails().Add()->DetailField = "partP";

  const auto run = [&](bool accept) {
    // Queued before the editor is opened because that call blocks in its modal loop; the timer
    // fires inside the loop, changes the levels and closes the dialog.
    QTimer::singleShot(0, [&, accept] {
      auto* dialog = qobject_cast<TOVTreeViewPickerDLG*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      EXPECT_EQ(TreeTexts(dialog->LevelTreeView), (QStringList{"1 : PartSource", "1.1 : RecordSource"}));
      EXPECT_EQ(dialog->TokenEdit->text(), QStringLiteral("DevPart.Id")) << "the first level shown";
      dialog->LevelTreeView->setCurrentItem(ItemOf(dialog->LevelTreeView, "1.1"));
      // Index 1 is level 1.1 itself, so its link is dropped; NewSame then adds 1.2. Cancel
      // therefore has both a removed link and an added level to undo.
      dialog->MasterLevelComboBox->setCurrentIndex(1);
      dialog->NewSame();
      if (accept)
        dialog->accept();
      else
        dialog->reject();
    });
    return EditTreeViewPickerEditor(module, structure.Structure());
  };
  // Cancel runs first and must restore everything, since the second run expects the same tree at
  // its start. The restored link is checked with its detail field, not just counted.
  EXPECT_FALSE(run(false));
  EXPECT_EQ(Levels(structure.Structure()), (QStringList{"1/0/0", "1.1/1/1"}));
  EXPECT_EQ(structure.Structure().GetPickerLevel(1)->Pair(0)->DetailField, QStringLiteral("partP"));
  EXPECT_EQ(structure.Structure().GetPickerLevel(1)->Datasource, recordSource);
  EXPECT_TRUE(run(true));
  EXPECT_EQ(Levels(structure.Structure()), (QStringList{"1/0/0", "1.1/1/0", "1.2/1/0"}));
}

TEST_F(TreeViewPickerEditorTest, TheWorkbenchOpensItOnItsStructureAndDataSources) {
  ASSERT_NO_FATAL_FAILURE(UseDefaults());
  TOVWorkbenchForm form;
  form.AddTable(QStringLiteral("DevRecord"));
  QAction* command = nullptr;
  // Looks the command up by its text in the menus of the menu bar, and relies on every top entry
  // having a menu. It stays null when the text is not found.
  for (QAction* menu : form.menuBar()->actions())
    for (QAction* action : menu->menu()->actions())
      if (action->text() == QStringLiteral("TreeView Picker Editor...")) command = action;
  ASSERT_TRUE(command);
  QStringList offered;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TOVTreeViewPickerDLG*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    // Copied to a variable outside, because the list is compared only after the dialog has closed.
    offered = Items(dialog->DatasetComboBox);
    dialog->NewChild();
    dialog->DatasetComboBox->setCurrentText("Table1Source");
    dialog->accept();
  });
  // Returns once the queued step has accepted the dialog.
  command->trigger();
  EXPECT_EQ(offered, QStringList{"Table1Source"});
  TOVTreeViewPickerStructure& made = OVModulePickerStructure(form.Module());
  // The structure is owned by the form's module, so it can be fetched from there after the editor
  // has gone.
  EXPECT_EQ(made.Owner(), &form.Module());
  ASSERT_EQ(made.Structure().Count(), 1);
  EXPECT_EQ(made.Structure().GetPickerLevel(0)->Datasource, form.Module().FindComponent(u"Table1Source"));
  EXPECT_TRUE(form.Modified());
}

// A structure built in the editor over the demo tables shows the same tree as
// the hand-made one of the picker tests.
class TreeViewPickerEditorDemoTest : public DemoTreeFixture {};

TEST_F(TreeViewPickerEditorDemoTest, AStructureBuiltInItDrivesAPicker) {
  TComponent module(nullptr);
  // Makes a named data source on the module; the name is what the dialog lists and what fill
  // chooses by.
  const auto source = [&](const char* name, TDataSet* table) {
    auto* made = new TDataSource(&module);
    made->SetName(QString::fromLatin1(name));
    made->SetDataSet(table);
  };
  source("GroupSource", groups);
  source("SiteSource", sites);
  source("WarehouseSource", warehouses);
  // Declared outside the block below, so the dialog is destroyed before a picker uses the
  // structure it filled.
  TOVTreeViewPickerStructure built;
  {
    TOVTreeViewPickerDLG dialog(nullptr, built.Structure(), module);
    // Fills the current level in the order the controls depend on each other: the data source
    // first because it supplies the field lists, and the master before the link fields because
    // choosing it creates the link they are stored in.
    const auto fill = [&](const char* dataSet, const char* token, int master, const char* detail) {
      dialog.DatasetComboBox->setCurrentText(QString::fromLatin1(dataSet));
      dialog.TokenEdit->setText(QString::fromLatin1(token));
      emit dialog.TokenEdit->editingFinished();
      dialog.KeyFieldComboBox->setCurrentText("id");
      dialog.DisplayFieldComboBox->setCurrentText("code");
      dialog.MasterLevelComboBox->setCurrentIndex(master);
      dialog.MasterFieldComboBox->setCurrentText("id");
      dialog.DetailFieldComboBox->setCurrentText(QString::fromLatin1(detail));
    };
    dialog.NewChild();
    // Ticked before fill because this level's master, index 0, is the level itself: only a
    // recursive level gets a link from that choice.
    dialog.RecursiveCheckBox->setChecked(true);
    fill("GroupSource", "BOSiteGroup.Id", 0, "siteGroupParentP");
    dialog.NewChild();
    fill("SiteSource", "BOSite.Id", 0, "siteGroupP");
    dialog.NewChild();
    // In the path 1, 1.1, 1.1.1 index 1 is the direct parent, so this level has one link; index 0
    // would give it two.
    fill("WarehouseSource", "BOWarehouse.Id", 1, "siteP");
    dialog.resize(720, 380);
    dialog.show();
    QTest::qWaitForWindowExposed(&dialog);
    // A picture of the dialog is saved only when the environment variable names a directory.
    if (const QByteArray shot = qgetenv("OV_SHOT_DIR"); !shot.isEmpty())
      dialog.grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/TreeViewPickerEditor.png"));
  }
  for (int i = 0; i < built.Structure().Count(); ++i) {
    const TOVPickerLevel* mine = built.Structure().GetPickerLevel(i);
    const TOVPickerLevel* theirs = levels->structure.Structure().GetPickerLevel(i);
    EXPECT_EQ(mine->ID, theirs->ID);
    EXPECT_EQ(mine->ParentID, theirs->ParentID);
    EXPECT_EQ(mine->Recursive, theirs->Recursive);
    // Fatal, because the next lines read link 0 of the level.
    ASSERT_EQ(mine->GetParentCount(), 1) << mine->ID.toStdString();
    EXPECT_EQ(mine->Pair(0)->DetailField, theirs->Pair(0)->DetailField);
    EXPECT_EQ(mine->GetParentPickerLevel(0)->ID, theirs->GetParentPickerLevel(0)->ID);
  }
  auto mine = std::make_unique<TOVTreeViewPicker>(nullptr);
  mine->SetLoadOnDemand(true);
  // Answers yes for whatever node is asked about, so this picker treats none of them as a leaf
  // before it is opened.
  mine->OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                              bool& has) { has = true; };
  mine->SetPickerStructure(&built);
  mine->SetActive(true);
  picker->SetActive(true);
  // Opening a node can bring in further nodes, so both trees are walked three times and get the
  // same treatment before their paths are compared.
  for (TOVTreeViewPicker* tree : {mine.get(), picker.get()})
    for (int round = 0; round < 3; ++round)
      for (TOVTreeNode* node = tree->Tree().Items()->GetFirstNode(); node; node = node->GetNext())
        node->Expand(false);
  const QStringList paths = Paths(*mine);
  // Guards the comparison below, which two empty trees would pass as well.
  EXPECT_GT(paths.size(), 3);
  EXPECT_EQ(paths, Paths(*picker));
  mine.reset();
}

}  // namespace
