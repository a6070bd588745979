// The index editor and the child-index editor over the tests' own schema,
// and their openers: the workbench's IndexName command and the filter
// editor's index button.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "devtools/OVFilterEditor_DLG.h"
#include "devtools/OVIndexEditors_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "platform/vcl/DBLinks.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// Checks two index pickers and the two places that open them. The plain index editor lists the
// indexes of one table, while the child-index editor pairs a tree of index paths with a list of
// rows, and its result is the tree node's path followed by the selected row. ChildEditor(),
// Captions() and SelectRow() set up, read and operate them. Where an editor is opened modally by
// the workbench or the filter editor, a queued timer makes the choice, and the test then checks
// what the opener stored.
class IndexEditorsTest : public DevToolsFixture {
 protected:
  std::unique_ptr<TOVChildIndexEditDlg> ChildEditor(const QString& master, const QString& masterField = {},
                                                    const QString& detail = {}) {
    auto editor = std::make_unique<TOVChildIndexEditDlg>();
    editor->Session = session;
    // The master class goes in before the field, which is a field of that class. A foreign key
    // changes it: "DevRecord" with "partP" ends up as "DevPart".
    editor->MasterTableName = master;
    editor->SetMasterFieldName(masterField);
    editor->DetailTableName = detail;
    editor->show();
    return editor;
  }
  static QStringList Captions(const QTreeWidget* list) {
    QStringList captions;
    // Rows() joins the columns with a bar, so the part before the first bar is the caption:
    // "primaryPV|code" gives "primaryPV".
    for (const QString& row : Rows(list)) captions << row.section(u'|', 0, 0);
    return captions;
  }
  static void SelectRow(const QTreeWidget* list, const QString& caption) {
    QTreeWidgetItem* row = Row(list, caption);
    // A missing row is a fatal failure, but it ends this helper only; the calling test goes on.
    ASSERT_TRUE(row) << caption.toStdString();
    row->setSelected(true);
  }
};

TEST_F(IndexEditorsTest, TheIndexEditorListsGlobalAndOnRequestChildIndexes) {
  TOVIndexEditDlg editor;
  editor.SetTable(&Table(QStringLiteral("DevPart")));
  // The list without child indexes is the baseline: the checkbox has to append to it without
  // reordering, and a second click has to restore it.
  const QStringList global = Captions(editor.IndexListView());
  EXPECT_FALSE(global.contains(QStringLiteral("subPartsPV")));
  editor.ShowChildIndexesCheckBox()->click();
  EXPECT_EQ(Captions(editor.IndexListView()), global + QStringList{"subPartsPV"}) << "its self-referencing index only";
  editor.ShowChildIndexesCheckBox()->click();
  EXPECT_EQ(Captions(editor.IndexListView()), global);

  // The same editor is given another table, so the rows must be replaced by those of DevRecord.
  editor.SetTable(&Table(QStringLiteral("DevRecord")));
  EXPECT_TRUE(Rows(editor.IndexListView()).contains(QStringLiteral("primaryPV|code")))
      << Rows(editor.IndexListView()).join(u'\n').toStdString();
  EXPECT_EQ(editor.SelectedIndexName(), QString()) << "OK without a row gives nothing";
  // OK stays enabled without a selection here, unlike in the child-index editor, where it waits
  // for a row.
  EXPECT_TRUE(editor.DlogModalButtonBar()->button(QDialogButtonBox::Ok)->isEnabled());
  SelectRow(editor.IndexListView(), QStringLiteral("primaryPV"));
  EXPECT_EQ(editor.SelectedIndexName(), QStringLiteral("primaryPV"));
}

TEST_F(IndexEditorsTest, TheChildIndexTreeHoldsEachIndexOfTheClassAndItsSubclassesOnce) {
  auto editor = ChildEditor(QStringLiteral("DevRecord"));
  QTreeWidgetItem* root = editor->IndexTreeView()->topLevelItem(0);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->text(0), QStringLiteral("(DevRecord)"));
  EXPECT_EQ(Children(root), (QStringList{"Ops", "childrenPV", "linksPV", "extraPV"}));
  // childrenPV leads back to DevRecord and so shows the same four indexes again. Such a tree has
  // no bottom, which is why it is filled level by level.
  EXPECT_EQ(Children(editor->FindNode(QStringLiteral("childrenPV"))),
            (QStringList{"Ops", "childrenPV", "linksPV", "extraPV"}))
      << "loaded one level ahead";
  QTreeWidgetItem* ops = editor->FindNode(QStringLiteral("Ops"));
  EXPECT_EQ(Children(ops), (QStringList{"subPartsPV"}));
  // With DetailTableName empty every index of the class is listed.
  EXPECT_EQ(editor->IndexPathLabel()->text(), QString());
  EXPECT_EQ(Captions(editor->IndexListView()), (QStringList{"Ops", "childrenPV", "linksPV", "extraPV"}));
  EXPECT_TRUE(Rows(editor->IndexListView()).contains(QStringLiteral("linksPV|DevPart")));
  QPushButton* ok = editor->DlgModalButtonBar()->button(QDialogButtonBox::Ok);
  // Nothing is selected yet, and without a row there is no index path to return.
  EXPECT_FALSE(ok->isEnabled());
  // The root gives the bare index name.
  SelectRow(editor->IndexListView(), QStringLiteral("Ops"));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(editor->SelectedIndexPath(), QStringLiteral("Ops"));

  // A node of the class already listed keeps the rows; the path goes in front.
  editor->IndexTreeView()->setCurrentItem(editor->FindNode(QStringLiteral("childrenPV")));
  EXPECT_EQ(editor->IndexPathLabel()->text(), QStringLiteral("childrenPV."));
  EXPECT_TRUE(editor->IndexListView()->isVisible());
  EXPECT_EQ(editor->SelectedIndexPath(), QStringLiteral("childrenPV.Ops"));
  // Another class: its own rows.
  editor->IndexTreeView()->setCurrentItem(editor->FindNode(QStringLiteral("childrenPV.Ops")));
  EXPECT_EQ(editor->TableNameLabel()->text(), QStringLiteral("DevPart"));
  EXPECT_EQ(Captions(editor->IndexListView()), QStringList{"subPartsPV"});
  // The rows now belong to another class, so the earlier selection is gone and OK is off again.
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(IndexEditorsTest, MasterFieldAndDetailClassSteerTheChildIndexEditor) {
  // A foreign key of the master starts the tree at the class it points to; "id" keeps the master's class.
  EXPECT_EQ(ChildEditor(QStringLiteral("DevRecord"), QStringLiteral("partP"))->MasterTableName,
            QStringLiteral("DevPart"));
  EXPECT_EQ(ChildEditor(QStringLiteral("DevRecord"), QStringLiteral("id"))->MasterTableName,
            QStringLiteral("DevRecord"));
  auto editor = ChildEditor(QStringLiteral("DevRecord"), QString(), QStringLiteral("DevPart"));
  // childrenPV drops out of the four indexes because it leads to DevRecord, not to DevPart.
  EXPECT_EQ(Captions(editor->IndexListView()), (QStringList{"Ops", "linksPV", "extraPV"}))
      << "only the indexes that can lead to the detail's class";
}

TEST_F(IndexEditorsTest, TheWorkbenchSetsTheIndexNameTheEditorsChoose) {
  // A fatal failure inside UseDefaults() would end that function only; the macro stops this test
  // as well.
  ASSERT_NO_FATAL_FAILURE(UseDefaults());
  TOVWorkbenchForm form;
  TOVTable* records = form.AddTable(QStringLiteral("DevRecord"));
  TOVTable* parts = form.AddTable(QStringLiteral("DevPart"));
  // The data source is found by name, the table's name plus "Source". Having a master source is
  // what makes the same command open the child-index editor for this table.
  parts->SetMasterSource(dynamic_cast<TDataSource*>(form.Module().FindComponent(records->Name() + QStringLiteral("Source"))));
  form.SelectComponent(parts);
  QString title;
  // Queued before trigger(), which does not return until the modal editor is closed.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TOVChildIndexEditDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    title = editor->windowTitle();
    SelectRow(editor->IndexListView(), QStringLiteral("Ops"));
    editor->DlgModalButtonBar()->button(QDialogButtonBox::Ok)->click();
  });
  form.Command(QStringLiteral("Index Editor..."))->trigger();
  EXPECT_EQ(title, QStringLiteral("Workbench.Table2 - Orvane Child Index Editor"));
  EXPECT_EQ(parts->IndexName(), QStringLiteral("Ops"));

  // Without a master: the index editor; Cancel changes nothing.
  form.SelectComponent(records);
  // The same command on a table without a master; the cast to TOVIndexEditDlg checks which editor
  // came up.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TOVIndexEditDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    title = editor->windowTitle();
    // A row is selected before Cancel, so the empty IndexName afterwards shows that the choice was
    // dropped and not that none was made.
    SelectRow(editor->IndexListView(), QStringLiteral("primaryPV"));
    editor->DlogModalButtonBar()->button(QDialogButtonBox::Cancel)->click();
  });
  form.Command(QStringLiteral("Index Editor..."))->trigger();
  EXPECT_EQ(title, QStringLiteral("Workbench.Table1 - Orvane Index Editor"));
  EXPECT_EQ(records->IndexName(), QString());
}

TEST_F(IndexEditorsTest, TheFilterEditorsIndexButtonTakesAnIndexPath) {
  TOVTable& table = Table(QStringLiteral("DevRecord"));
  TOVFilterEditDlg dialog;
  dialog.Session = session;
  dialog.TableName = table.TableName();
  dialog.Filter = &table.Filter();
  dialog.show();
  dialog.NewIndexFilter();
  QString title;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TOVChildIndexEditDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    title = editor->windowTitle();
    // The tree node supplies the front of the path and the row its last part: "Ops." and
    // "subPartsPV" give "Ops.subPartsPV".
    editor->IndexTreeView()->setCurrentItem(editor->FindNode(QStringLiteral("Ops")));
    SelectRow(editor->IndexListView(), QStringLiteral("subPartsPV"));
    editor->accept();
  });
  dialog.IndexNameButtonClick();
  EXPECT_EQ(title, QStringLiteral("DevRecord Filter - Orvane Child Index Editor"));
  auto* index = dynamic_cast<TOVIndexFilterNode*>(dialog.RootNode);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IndexName(), QStringLiteral("Ops.subPartsPV"));
  EXPECT_EQ(dialog.IndexNameButtonEdit()->text(), QStringLiteral("Ops.subPartsPV"));
  table.Filter().SetRoot(dialog.RootNode);
}

}  // namespace
