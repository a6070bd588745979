// The filter editor on a table's own filter nodes: inserting and deleting
// conditions (the tree and the filter's nodes agree after each step, and
// the filter text follows), the item texts by field type, the value part,
// and the nested editor of an index condition.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include "devtools/OVFilterEditor_DLG.h"
#include "foundation/OVDateFunc_UNT.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// Drives the filter dialog from code and compares three views of one filter: the tree items, the
// node objects and the text memo. SetUp fetches the DevRecord table, Editor() opens a dialog on
// that table's filter, and Agreed() then checks the three views against each other and returns the
// tree as one string. Tests keep raw node pointers across steps to show that the dialog moves
// existing nodes rather than copying them. The dialog holds its root in its own RootNode, so a
// test that goes on to use the table hands it back with SetRoot. Modal editors are handled in a
// zero timer queued before the call that blocks.
class FilterEditorTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    table = &Table(QStringLiteral("DevRecord"), QStringLiteral("Records"));
  }
  // An editor on the table's filter, shown.
  std::unique_ptr<TOVFilterEditDlg> Editor() {
    auto dialog = std::make_unique<TOVFilterEditDlg>();
    // The inputs go in before show(); once it returns, the tests expect the tree to match RootNode
    // already.
    dialog->Session = session;
    dialog->TableName = table->TableName();
    // A pointer to the table's own filter, not a copy, so the table has to outlive the dialog.
    dialog->Filter = &table->Filter();
    dialog->RootNode = table->Filter().Root();
    dialog->show();
    return dialog;
  }
  // The tree as text: each item, its children in parentheses; and the same of the nodes.
  static QString TreeText(const QTreeWidgetItem* item) {
    QString text = item->text(0);
    // A leaf gets no parentheses, so a single condition reads "id <> NULL" while an AND over two
    // reads "AND(a,b)".
    if (item->childCount() == 0) return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) children << TreeText(item->child(i));
    return text + u'(' + children.join(u',') + u')';
  }
  // Builds the same string as TreeText but from the node objects, so equality proves the same
  // shape, order and captions. A logical node prints exactly two operands here, so a tree item
  // with one child cannot match it.
  static QString NodeText(TOVFilterNode* node) {
    auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node);
    if (!logical) return OVFilterNodeText(node);
    // With a null child the ternary compares the node to itself, so the check passes. EXPECT is
    // used because the ASSERT macros need a function returning void.
    EXPECT_EQ(logical->Left() ? logical->Left()->Parent() : logical, logical) << "a child knows its parent";
    EXPECT_EQ(logical->Right() ? logical->Right()->Parent() : logical, logical);
    return OVFilterNodeText(node) + u'(' + NodeText(logical->Left()) + u',' + NodeText(logical->Right()) + u')';
  }
  // The tree and the nodes from the root agree; answers the tree's text.
  static QString Agreed(TOVFilterEditDlg& dialog) {
    QTreeWidget* tree = dialog.FilterTreeView();
    // A null root stands for an empty filter: no tree items, a blank memo, and a null QString,
    // which compares equal to an empty one.
    if (!dialog.RootNode) {
      EXPECT_EQ(tree->topLevelItemCount(), 0);
      EXPECT_EQ(dialog.FilterTextMemo()->toPlainText(), QString());
      return QString();
    }
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // Compared by address, since two different nodes could carry the same text.
    EXPECT_EQ(TOVFilterEditDlg::NodeOf(tree->topLevelItem(0)), dialog.RootNode);
    const QString text = TreeText(tree->topLevelItem(0));
    EXPECT_EQ(text, NodeText(dialog.RootNode));
    // The memo is held against the node's own AsString(), not the tree text, so a memo left stale
    // by an edit shows up here.
    EXPECT_EQ(dialog.FilterTextMemo()->toPlainText(), dialog.RootNode->AsString());
    return text;
  }
  // Stands in for a user who types and leaves the field. setText() does not emit editingFinished,
  // which Qt sends on Enter or loss of focus, so it is emitted by hand.
  static void SetText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->editingFinished();
  }
  // Not owned. It refers to a table handed out by the fixture and is set anew in SetUp, because
  // gtest builds a new fixture object per test.
  TOVTable* table = nullptr;
};

TEST_F(FilterEditorTest, ConditionsAreInsertedAndDeletedOnTheFiltersNodes) {
  auto dialog = Editor();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("DevRecord - Orvane Filter Editor"));
  EXPECT_EQ(dialog->FilterTreeView()->topLevelItemCount(), 0);
  EXPECT_FALSE(dialog->DeleteAction()->isEnabled());

  dialog->NewFieldFilter();
  // A new field condition starts as the field "id", the operator <> and a NULL value.
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("id <> NULL"));
  EXPECT_TRUE(dialog->DeleteAction()->isEnabled());
  EXPECT_FALSE(dialog->FilterTextMemo()->toPlainText().isEmpty());
  EXPECT_TRUE(dialog->FieldPanel()->isVisibleTo(dialog.get()));
  // Kept to show below that the AND takes over this very node as its left child.
  TOVFilterNode* first = dialog->RootNode;

  // With the root selected: an AND root over the old root and the index condition.
  dialog->NewIndexFilter();
  auto* root = dynamic_cast<TOVLogicalFilterNode*>(dialog->RootNode);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Left(), first);
  auto* index = dynamic_cast<TOVIndexFilterNode*>(root->Right());
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IndexName(), QStringLiteral("Ops")) << "the class's first index";
  // The new index condition comes with a sub-filter already in it, so its text is read from the
  // node instead of being spelled out.
  const QString sub = index->SubFilter()->AsString();
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("AND(id <> NULL,Ops Contains [%1])").arg(sub));
  // The selection moves to the new AND, which is why the logical panel is the one on view and the
  // operator buttons act on it.
  EXPECT_EQ(dialog->SelectedNode(), root);
  EXPECT_TRUE(dialog->LogicalPanel()->isVisibleTo(dialog.get()));
  const QString both = dialog->FilterTextMemo()->toPlainText();

  // OR on the logical node.
  dialog->LogicalOperatorGroup()->button(1)->click();
  EXPECT_EQ(root->Operator, ovlfoOr);
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("OR(id <> NULL,Ops Contains [%1])").arg(sub));
  EXPECT_NE(dialog->FilterTextMemo()->toPlainText(), both);

  // Deleting one child of the root leaves the other as the root.
  dialog->FilterTreeView()->setCurrentItem(dialog->FilterTreeView()->topLevelItem(0)->child(0));
  dialog->DeleteSelected();
  // An AND or OR with one operand left is dissolved: the survivor becomes the root and its parent
  // is cleared. The pointers root and first are not used after this step.
  EXPECT_EQ(dialog->RootNode, index);
  EXPECT_EQ(index->Parent(), nullptr);
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("Ops Contains [%1]").arg(sub));
  // The survivor is also selected, so the next DeleteSelected() needs no click.
  EXPECT_EQ(dialog->SelectedNode(), index);

  // The only node deleted: an empty filter.
  dialog->DeleteSelected();
  // From here index is not read again, as its node has been deleted.
  EXPECT_EQ(dialog->RootNode, nullptr);
  EXPECT_EQ(Agreed(*dialog), QString());
  EXPECT_FALSE(dialog->DeleteAction()->isEnabled());
  EXPECT_FALSE(dialog->FieldPanel()->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->IndexPanel()->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->LogicalPanel()->isVisibleTo(dialog.get()));
}

TEST_F(FilterEditorTest, NothingIsAddedWithoutASelectedItem) {
  auto dialog = Editor();
  dialog->NewFieldFilter();
  // The filter has a root but no current item. This differs from an empty filter, where the first
  // insertion needs no selection and makes the root.
  dialog->FilterTreeView()->setCurrentItem(nullptr);
  dialog->NewFieldFilter();
  dialog->NewIndexFilter();
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("id <> NULL"));
}

TEST_F(FilterEditorTest, TheEditorReadsBackTheTablesFilterAndItsRootGoesBack) {
  TOVFieldFilterNode* code = table->Filter().Add();
  code->SetFieldName(QStringLiteral("code"));
  code->Operator = ovapicoEqual;
  code->SetFieldValue(OleVariant(QStringLiteral("f*")));
  // The second Add joins the new condition to the existing one under an OR, giving "OR(code =
  // f*,fixed > 1)" with the older condition on the left.
  TOVFieldFilterNode* fixed = table->Filter().Add(ovlfoOr);
  fixed->SetFieldName(QStringLiteral("fixed"));
  fixed->Operator = ovapicoGreater;
  fixed->SetFieldValue(OleVariant(int32_t(1)));
  auto dialog = Editor();
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("OR(code = f*,fixed > 1)"));
  EXPECT_EQ(dialog->FilterTextMemo()->toPlainText(), table->Filter().AsString());
  // child(1) is the "fixed > 1" condition, so deleting it dissolves the OR and leaves "code = f*".
  dialog->FilterTreeView()->setCurrentItem(dialog->FilterTreeView()->topLevelItem(0)->child(1));
  dialog->DeleteSelected();
  // The counterpart of Editor() taking the root out: the dialog's root after the edit is installed
  // in the table's filter before the table is opened.
  table->Filter().SetRoot(dialog->RootNode);
  EXPECT_EQ(table->Filter().Root(), code);
  table->Open();
  EXPECT_EQ(table->RecordCount(), 1) << "code = f* alone";
}

// Runs one field node through a table of field types. A row names the field, checks the NULL
// state, writes a value to the node and checks the item text and value control again.
TEST_F(FilterEditorTest, ItemTextsAndValueControlsFollowTheFieldType) {
  auto dialog = Editor();
  dialog->NewFieldFilter();
  auto* node = dynamic_cast<TOVFieldFilterNode*>(dialog->RootNode);
  ASSERT_TRUE(node);
  QTreeWidgetItem* item = dialog->FilterTreeView()->topLevelItem(0);
  const TDateTime due = QtToDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
  // The expected texts for floats, durations, dates and currency come from the formatting helpers,
  // so the rows do not depend on one fixed format.
  const struct {
    const char* field;
    OleVariant value;
    QString text;          // the value part of the item text
    QWidget* control;      // the value control shown
  } cases[] = {
      {"code", OleVariant(QStringLiteral("ab?")), QStringLiteral("ab?"), dialog->FieldEdit()},
      {"fixed", OleVariant(int32_t(7)), QStringLiteral("7"), dialog->FieldEdit()},
      {"qty", OleVariant(2.5), FloatToStr(2.5), dialog->FieldEdit()},
      {"active", OleVariant(false), QStringLiteral("False"), dialog->BooleanFieldEdit()},
      {"wait", OleVariant(int32_t(5400)), DurationToStr(5400, 2, ovduAuto), dialog->DurationFieldEdit()},
      {"due", OleVariant::FromDate(due), SysDateToStr(due), dialog->DateTimeFieldEdit()},
      {"price", OleVariant(12.5), FloatToStrF(12.5, ffCurrency, 15, 2), dialog->FieldEdit()},
      {"partP", OleVariant(int32_t(40)), QStringLiteral("40"), dialog->FieldEdit()},
      {"id", OleVariant(int32_t(50)), QStringLiteral("50"), dialog->FieldEdit()},
      {"Ops.Count()", OleVariant(int32_t(3)), QStringLiteral("3"), dialog->FieldEdit()},
  };
  for (const auto& c : cases) {
    // Naming another field drops the old value. The "fixed" row, for example, starts at "fixed <>
    // NULL" although the "code" row before it left "ab?" in the same node.
    SetText(dialog->FieldNameButtonEdit(), QString::fromLatin1(c.field));
    EXPECT_EQ(node->FieldName(), QString::fromLatin1(c.field));
    EXPECT_EQ(item->text(0), QString::fromLatin1(c.field) + QStringLiteral(" <> NULL")) << c.field;
    EXPECT_TRUE(dialog->NullButton()->isChecked());
    // The control is picked by the field's type even while the value is NULL; it is merely
    // disabled until there is a constant to edit.
    EXPECT_TRUE(c.control->isVisibleTo(dialog.get())) << c.field;
    EXPECT_FALSE(c.control->isEnabled()) << "disabled while NULL";
    // Written straight to the node, past the dialog's controls, so the dialog has to be made to
    // read it.
    node->SetFieldValue(c.value);
    // Cleared first because selecting the item that is already current would signal no change, and
    // the dialog would not reload.
    dialog->FilterTreeView()->setCurrentItem(nullptr);
    dialog->FilterTreeView()->setCurrentItem(item);  // shown again from the node
    EXPECT_EQ(item->text(0), QString::fromLatin1(c.field) + QStringLiteral(" <> ") + c.text) << c.field;
    EXPECT_TRUE(dialog->ConstantButton()->isChecked()) << c.field;
    EXPECT_TRUE(c.control->isEnabled()) << c.field;
  }
  // The last row left the node on "Ops.Count()", hence the expected prefix. What follows the
  // operator is not compared.
  dialog->FieldOperatorGroup()->button(4)->click();
  EXPECT_EQ(node->Operator, ovapicoGreaterOrEqual);
  EXPECT_TRUE(item->text(0).startsWith(QStringLiteral("Ops.Count() >= "))) << item->text(0).toStdString();
}

TEST_F(FilterEditorTest, NullAndConstantAndTypedValues) {
  auto dialog = Editor();
  dialog->NewFieldFilter();
  auto* node = dynamic_cast<TOVFieldFilterNode*>(dialog->RootNode);
  QTreeWidgetItem* item = dialog->FilterTreeView()->topLevelItem(0);
  // A date-time field: Constant gives the current date and time.
  SetText(dialog->FieldNameButtonEdit(), QStringLiteral("due"));
  // One second of slack here, and the milliseconds cut off at the comparison. If the clock reads
  // 10:00:05.400, the bound becomes 10:00:04.000, so a chosen time of 10:00:05.000 without
  // milliseconds still passes.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  dialog->ConstantButton()->click();
  // Stops the test on NULL, because the lines below read a date out of the value.
  ASSERT_FALSE(node->IsNull());
  const QDateTime chosen = dialog->DateTimeFieldEdit()->dateTime();
  EXPECT_GE(chosen, before.addMSecs(-before.time().msec()));
  EXPECT_EQ(item->text(0), QStringLiteral("due <> ") + SysDateToStr(node->FieldValue().ToDate()));
  // NULL clears the node's value and disables the control; the operator in the item text stays.
  dialog->NullButton()->click();
  EXPECT_TRUE(node->IsNull());
  EXPECT_EQ(item->text(0), QStringLiteral("due <> NULL"));
  EXPECT_FALSE(dialog->DateTimeFieldEdit()->isEnabled());

  // An integer field: typed digits become the value, letters make it NULL.
  SetText(dialog->FieldNameButtonEdit(), QStringLiteral("fixed"));
  dialog->ConstantButton()->click();
  EXPECT_EQ(dialog->FieldEdit()->text(), QStringLiteral("0"));
  // Unlike the name fields, no editingFinished is needed here: the change of text alone updates
  // node, item and memo.
  dialog->FieldEdit()->setText(QStringLiteral("12"));
  EXPECT_EQ(node->FieldValue().ToInteger(), 12);
  EXPECT_EQ(item->text(0), QStringLiteral("fixed <> 12"));
  EXPECT_EQ(dialog->FilterTextMemo()->toPlainText(), node->AsString());
  // Text that is not a number gives NULL; the earlier 12 is not kept.
  dialog->FieldEdit()->setText(QStringLiteral("twelve"));
  EXPECT_TRUE(node->IsNull());
  EXPECT_EQ(item->text(0), QStringLiteral("fixed <> NULL"));
  // A Boolean field: the group's item is the value.
  SetText(dialog->FieldNameButtonEdit(), QStringLiteral("active"));
  dialog->ConstantButton()->click();
  EXPECT_TRUE(node->FieldValue().ToBool()) << "True to start with";
  // Id 1 in this group is False, while Constant had started the value at True.
  dialog->BooleanGroup()->button(1)->click();
  EXPECT_EQ(item->text(0), QStringLiteral("active <> False"));
}

TEST_F(FilterEditorTest, ANestedEditorEditsTheSubFilterOfAnIndexCondition) {
  auto dialog = Editor();
  dialog->NewIndexFilter();
  auto* index = dynamic_cast<TOVIndexFilterNode*>(dialog->RootNode);
  ASSERT_TRUE(index);
  // Kept to recognise the original sub-filter inside the nested editor and to show at the end that
  // it was replaced.
  TOVFilterNode* firstSub = index->SubFilter();
  // In the nested editor on DevPart: a second condition, then the first deleted.
  QString nestedTitle;
  // SubFilterButtonClick() blocks in a modal loop, so this work is queued first and runs inside
  // that loop. Capturing locals by reference works because the blocking call is in the same
  // function.
  QTimer::singleShot(0, [&] {
    auto* nested = qobject_cast<TOVFilterEditDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(nested);
    nestedTitle = nested->windowTitle();
    EXPECT_EQ(nested->RootNode, firstSub);
    EXPECT_EQ(Agreed(*nested), OVFilterNodeText(firstSub));
    nested->FilterTreeView()->setCurrentItem(nested->FilterTreeView()->topLevelItem(0));
    nested->NewFieldFilter();
    // The insertion put an AND over the old condition, so child(0) is the old one and child(1) the
    // new one, still on its default field.
    nested->FilterTreeView()->setCurrentItem(nested->FilterTreeView()->topLevelItem(0)->child(1));
    SetText(nested->FieldNameButtonEdit(), QStringLiteral("name"));
    EXPECT_EQ(dynamic_cast<TOVFieldFilterNode*>(nested->SelectedNode())->FieldType(), OA_TYPE_STRING)
        << "named in the class the index leads to";
    EXPECT_EQ(index->SubFilter(), nested->RootNode) << "the index node holds the new AND at once";
    nested->FilterTreeView()->setCurrentItem(nested->FilterTreeView()->topLevelItem(0)->child(0));
    nested->DeleteSelected();
    EXPECT_EQ(Agreed(*nested), QStringLiteral("name <> NULL"));
    // Ends the modal loop, which lets SubFilterButtonClick() return to the test.
    nested->close();
  });
  dialog->SubFilterButtonClick();
  EXPECT_EQ(nestedTitle, QStringLiteral("DevPart - Orvane Filter Editor"));
  ASSERT_TRUE(index->SubFilter());
  // Compared by address only, since that node is deleted. The new condition was made while the old
  // one still existed, so the two addresses differ.
  EXPECT_NE(index->SubFilter(), firstSub);
  // The root of a sub-filter has the index node as its parent, unlike the root of the whole
  // filter, whose parent is null.
  EXPECT_EQ(index->SubFilter()->Parent(), index);
  EXPECT_EQ(OVFilterNodeText(index->SubFilter()), QStringLiteral("name <> NULL"));
  EXPECT_EQ(dialog->SubFilterButtonEdit()->text(), index->SubFilter()->AsString());
  EXPECT_EQ(Agreed(*dialog), QStringLiteral("Ops Contains [%1]").arg(index->SubFilter()->AsString()));
  // An index the class does not have opens no nested editor.
  SetText(dialog->IndexNameButtonEdit(), QStringLiteral("nothingPV"));
  EXPECT_EQ(index->IndexName(), QStringLiteral("nothingPV"));
  // No timer is queued this time, so a modal editor opening here would have nothing to close it;
  // returning is the check.
  dialog->SubFilterButtonClick();  // returns at once
}

TEST_F(FilterEditorTest, AClassWithoutIndexesGetsTheDefaultIndexName) {
  TOVTable& empty = Table(QStringLiteral("DevRecord"));
  TOVFilterEditDlg dialog;
  dialog.Session = session;
  // The class named here decides which indexes are looked up, while the filter is borrowed from a
  // DevRecord table. RootNode is left unset, so the dialog starts empty.
  dialog.TableName = QStringLiteral("DevEmpty");
  dialog.Filter = &empty.Filter();
  dialog.show();
  dialog.NewIndexFilter();
  auto* index = dynamic_cast<TOVIndexFilterNode*>(dialog.RootNode);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IndexName(), QStringLiteral("subindexPV"));
  empty.Filter().SetRoot(dialog.RootNode);
}

}  // namespace
