// The colour rules editor on a colour memo: the private copies, the fields
// each type shows, and the rules written back in list order.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

#include "devtools/OVColorRules_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// Drives the colour rules dialog through its widgets and compares the list entries, the dialog's
// private copies (EntryRule) and the memo's own rules. A test fills the memo first, because Open
// hands it to the dialog and shows it at once. Select then picks an entry, and edits go to that
// entry's copy. The copies reach the memo through O.K. or Apply, in list order, which MemoZOrders
// makes visible by reading the ZOrder tags. A second fixture opens the same dialog from the
// workbench menu.
class ColorRulesEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<QWidget>();
    memo = new TColorMemo(nullptr, host.get());
  }
  // A memo rule of the type, told apart by its ZOrder.
  TColorRule& AddMemoRule(TKeyDrawingType type, int zOrder) {
    TColorRule& rule = memo->ColorRules().Add();
    rule.KeyDrawingType = type;
    // The tag is stored in a byte, so tests must keep it within 0 to 255 for rules to stay
    // distinguishable.
    rule.ZOrder = uint8_t(zOrder);
    return rule;
  }
  std::unique_ptr<TColorRulesEditorForm> Open() {
    auto dialog = std::make_unique<TColorRulesEditorForm>();
    dialog->SetMemo(memo);
    dialog->show();
    return dialog;
  }
  static void Select(TColorRulesEditorForm& dialog, int row) {
    // Current row and selection are separate states in a QListWidget. Setting both makes the entry
    // selected whatever the list's selection mode makes of a new current row.
    dialog.RulesList()->setCurrentRow(row);
    dialog.RulesList()->item(row)->setSelected(true);
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  std::vector<int> MemoZOrders() {
    std::vector<int> orders;
    for (int i = 0; i < memo->ColorRules().Count(); ++i) orders.push_back(memo->ColorRules().GetRule(i).ZOrder);
    return orders;
  }

  std::unique_ptr<QWidget> host;
  TColorMemo* memo = nullptr;
};

TEST_F(ColorRulesEditorTest, StartsWithTheRightSideDisabledAndTheDefaultColours) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Color Rules Editor");
  EXPECT_EQ(dialog->DefKeyColorBox()->currentText(), "clBlue");
  EXPECT_EQ(dialog->BrushColorBox()->currentText(), "clWindow");
  // One entry for each colour constant, so the box offers no extra ones at the start.
  EXPECT_EQ(dialog->DefKeyColorBox()->count(), ColorConstantNames().size());
  for (QWidget* widget : std::initializer_list<QWidget*>{dialog->KeyCaseCheck(), dialog->PartWordCheck(),
                                                          dialog->EnabledCheck(), dialog->ZOrderEdit(),
                                                          dialog->MaxLinesEdit(), dialog->DefKeyColorBox(),
                                                          dialog->BrushColorBox(), dialog->LinesMemo(),
                                                          dialog->TypeGroup()})
    EXPECT_FALSE(widget->isEnabled()) << widget->metaObject()->className();
  // An empty memo: nothing to delete.
  EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
  EXPECT_FALSE(dialog->DeleteAllButton()->isEnabled());
}

TEST_F(ColorRulesEditorTest, TwelveRulesListNineAndOKKeepsThoseNine) {
  // Even indexes become Begin End and odd ones Key Show, tagged 0 to 11. Entry texts count from 1,
  // so index 1 reads "(2) Key Show".
  for (int i = 0; i < 12; ++i) AddMemoRule(i % 2 ? dtKeyShow : dtBeginEnd, i);
  auto dialog = Open();
  ASSERT_EQ(dialog->RulesList()->count(), 9);
  EXPECT_EQ(dialog->RulesList()->item(0)->text(), "(1) Begin End");
  EXPECT_EQ(dialog->RulesList()->item(1)->text(), "(2) Key Show");
  EXPECT_TRUE(dialog->DeleteButton()->isEnabled());
  // Showing again does not list the rules a second time.
  dialog->hide();
  dialog->show();
  EXPECT_EQ(dialog->RulesList()->count(), 9);
  // Adding beyond nine adds nothing.
  dialog->AddButton()->click();
  EXPECT_EQ(dialog->RulesList()->count(), 9);
  // The nine listed copies replace all twelve rules of the memo, so the rules tagged 9, 10 and 11
  // are gone afterwards.
  dialog->OKButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(MemoZOrders(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(memo->ColorRules().NeedsUpdate);
}

TEST_F(ColorRulesEditorTest, ChangingTheTypeRenamesTheEntryAndShowsItsFields) {
  AddMemoRule(dtBeginEnd, 1);
  TColorRule& second = AddMemoRule(dtBeginEnd, 2);
  // The rule gets both keywords and a begin/end line, so the text shown later tells which of the
  // two lists the current type reads.
  second.SetKeywords({QStringLiteral("begin;blue"), QStringLiteral("end;red")});
  second.SetKeyBegEnd({QStringLiteral("{;};green")});
  second.KeyMaxHeight = 5;
  auto dialog = Open();
  Select(*dialog, 1);
  EXPECT_TRUE(dialog->TypeGroup()->isEnabled());
  EXPECT_TRUE(dialog->MaxLinesEdit()->isEnabled());
  EXPECT_EQ(dialog->MaxLinesEdit()->value(), 5);
  EXPECT_EQ(dialog->LinesMemo()->toPlainText(), "{;};green");
  EXPECT_FALSE(dialog->KeyCaseCheck()->isEnabled());

  // The button group uses the drawing type itself as the button id. A click, unlike setChecked,
  // also sends the clicked signal that a user's choice would.
  dialog->TypeButtons()->button(dtKeyShow)->click();
  EXPECT_EQ(dialog->RulesList()->item(1)->text(), "(2) Key Show");
  EXPECT_EQ(dialog->RulesList()->item(0)->text(), "(1) Begin End");
  EXPECT_EQ(dialog->EntryRule(1).KeyDrawingType, dtKeyShow);
  EXPECT_TRUE(dialog->KeyCaseCheck()->isEnabled());
  EXPECT_TRUE(dialog->PartWordCheck()->isEnabled());
  EXPECT_FALSE(dialog->MaxLinesEdit()->isEnabled());
  // The disabled field falls back to 1 for a type that does not use it, though the rule itself
  // holds 5.
  EXPECT_EQ(dialog->MaxLinesEdit()->value(), 1);
  EXPECT_EQ(dialog->LinesMemo()->toPlainText(), "begin;blue\nend;red");
  // Showing the fields changed nothing of the rule.
  EXPECT_EQ(dialog->EntryRule(1).KeyMaxHeight, 5);

  dialog->TypeButtons()->button(dtEventDraw)->click();
  EXPECT_EQ(dialog->RulesList()->item(1)->text(), "(2) Event Draw");
  EXPECT_FALSE(dialog->LinesMemo()->isEnabled());
  EXPECT_TRUE(dialog->LinesMemo()->toPlainText().isEmpty());
  EXPECT_FALSE(dialog->KeyCaseCheck()->isChecked());
  // The memo's own rule is untouched until O.K. or Apply.
  EXPECT_EQ(memo->ColorRules().GetRule(1).KeyDrawingType, dtBeginEnd);
}

TEST_F(ColorRulesEditorTest, FieldsEditTheSelectedRule) {
  AddMemoRule(dtKeyShow, 0);
  auto dialog = Open();
  Select(*dialog, 0);
  // Refers to the dialog's own copy, so each edit can be checked at once without O.K. or Apply.
  TColorRule& rule = dialog->EntryRule(0);
  // Each click flips its box. A new rule starts with KeyCase and PartWord off and Enabled on, so
  // one click apiece gives true, true and false.
  dialog->KeyCaseCheck()->click();
  dialog->PartWordCheck()->click();
  dialog->EnabledCheck()->click();
  EXPECT_TRUE(rule.KeyCase());
  EXPECT_TRUE(rule.PartWord);
  EXPECT_FALSE(rule.Enabled);
  dialog->ZOrderEdit()->stepBy(3);
  EXPECT_EQ(rule.ZOrder, 3);
  dialog->LinesMemo()->setPlainText(QStringLiteral("if;blue\nthen;red"));
  EXPECT_EQ(rule.Keywords, (QStringList{"if;blue", "then;red"}));

  // The cases build on one another, so their order matters. "darkish" expects the clGreen set just
  // before it, and the empty text expects the clNavy left by "clnavy", which also shows that
  // letter case is ignored.
  struct Case {
    QString text;
    TColor expected;
  };
  // A text that is no colour constant name leaves the colour as it was.
  for (const Case& c : {Case{"clGreen", clGreen}, Case{"darkish", clGreen}, Case{"clnavy", clNavy},
                        Case{"", clNavy}, Case{"clBtnFace", clBtnFace}}) {
    dialog->DefKeyColorBox()->setCurrentText(c.text);
    dialog->BrushColorBox()->setCurrentText(c.text);
    EXPECT_EQ(rule.DefKeyColor, c.expected) << c.text.toStdString();
    EXPECT_EQ(rule.KeyBrushColor, c.expected) << c.text.toStdString();
  }
  // Without a selection the right side is grey and edits reach no rule.
  dialog->RulesList()->clearSelection();
  EXPECT_FALSE(dialog->ZOrderEdit()->isEnabled());
  EXPECT_EQ(dialog->ZOrderEdit()->value(), 0);
  EXPECT_EQ(dialog->MaxLinesEdit()->value(), 1);
  EXPECT_FALSE(dialog->KeyCaseCheck()->isChecked());
  // The field was reset to 0 when the selection went away. The rule must still hold 3, or that
  // reset would have been taken for an edit.
  EXPECT_EQ(rule.ZOrder, 3);
}

TEST_F(ColorRulesEditorTest, AddDeleteAndRenumber) {
  AddMemoRule(dtKeyShow, 1);
  AddMemoRule(dtEventDraw, 2);
  AddMemoRule(dtBeginLineEnd, 3);
  auto dialog = Open();
  dialog->AddButton()->click();
  EXPECT_EQ(Texts(dialog->RulesList()),
            (QStringList{"(1) Key Show", "(2) Event Draw", "(3) Begin Line End", "(4) Begin End"}));
  // Adding selects nothing, which keeps the right side disabled. A row has to be selected before
  // the delete below has something to work on.
  EXPECT_TRUE(dialog->RulesList()->selectedItems().isEmpty());
  EXPECT_FALSE(dialog->TypeGroup()->isEnabled());
  Select(*dialog, 1);
  // Removes row 1, "Event Draw". Numbers follow the position, so "(3) Begin Line End" moves up to
  // "(2) Begin Line End".
  dialog->DeleteButton()->click();
  EXPECT_EQ(Texts(dialog->RulesList()), (QStringList{"(1) Key Show", "(2) Begin Line End", "(3) Begin End"}));
  EXPECT_FALSE(dialog->TypeGroup()->isEnabled());
  // The copies must move together with the entries: row 1 now belongs to the rule tagged 3.
  EXPECT_EQ(dialog->EntryRule(1).ZOrder, 3);
  dialog->ApplyButton()->click();
  // Tags 1 and 3 remain from the memo, 2 was deleted, and the added rule comes last with the
  // default ZOrder 0.
  EXPECT_EQ(MemoZOrders(), (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(memo->ColorRules().GetRule(2).KeyDrawingType, dtBeginEnd);
  EXPECT_TRUE(dialog->isVisible());
  // This empties the dialog's list; the memo loses its rules with the O.K. click below.
  dialog->DeleteAllButton()->click();
  EXPECT_EQ(dialog->RulesList()->count(), 0);
  EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
  dialog->OKButton()->click();
  EXPECT_EQ(memo->ColorRules().Count(), 0);
}

TEST_F(ColorRulesEditorTest, CancelKeepsTheMemosRulesAndApplyStays) {
  TColorRule& memoRule = AddMemoRule(dtKeyShow, 7);
  memoRule.SetKeywords({QStringLiteral("x;red")});
  {
    auto dialog = Open();
    Select(*dialog, 0);
    // The copy goes from 7 to 9 here. Cancel drops it together with the new text and the added
    // rule, so the memo keeps 7 and "x;red".
    dialog->ZOrderEdit()->stepBy(2);
    dialog->LinesMemo()->setPlainText(QStringLiteral("y;blue"));
    dialog->AddButton()->click();
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  ASSERT_EQ(memo->ColorRules().Count(), 1);
  EXPECT_EQ(memo->ColorRules().GetRule(0).ZOrder, 7);
  EXPECT_EQ(memo->ColorRules().GetRule(0).Keywords, QStringList{"x;red"});
  {
    auto dialog = Open();
    Select(*dialog, 0);
    dialog->ZOrderEdit()->stepBy(2);
    dialog->ApplyButton()->click();
    // Apply has already stored 7 + 2 = 9. These five further steps reach 14 in the copy only, and
    // Cancel discards them without undoing the Apply.
    dialog->ZOrderEdit()->stepBy(5);
    dialog->CancelButton()->click();
  }
  ASSERT_EQ(memo->ColorRules().Count(), 1);
  EXPECT_EQ(memo->ColorRules().GetRule(0).ZOrder, 9);
  EXPECT_EQ(memo->ColorRules().GetRule(0).Keywords, QStringList{"x;red"});
}

class ColorRulesWorkbenchTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    // An ASSERT that fails inside a helper leaves just that helper. The wrapper makes SetUp stop
    // as well instead of going on without defaults.
    ASSERT_NO_FATAL_FAILURE(UseDefaults());
  }
};

TEST_F(ColorRulesWorkbenchTest, TheWorkbenchOpensItOnItsMemo) {
  TOVWorkbenchForm form;
  TColorRule& held = form.ColorMemo()->ColorRules().Add();
  held.ZOrder = 4;
  held.KeyDrawingType = dtKeyShow;
  held.SetKeywords({QStringLiteral("begin;blue"), QStringLiteral("end;blue")});
  QAction* command = nullptr;
  for (QAction* action : form.findChildren<QAction*>())
    if (action->text() == "Color Rules Editor...") command = action;
  ASSERT_NE(command, nullptr);
  bool seen = false;
  // Must be queued before the trigger below, which does not return until the dialog is closed. The
  // callback runs in the dialog's own event loop and closes it with O.K.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TColorRulesEditorForm*>(widget); dialog && dialog->isVisible()) {
        seen = dialog->Memo() == form.ColorMemo() && dialog->RulesList()->count() == 1;
        // A picture is saved only on request. Row 0 is selected for it, so that the fields on the
        // right are filled.
        if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
          dialog->RulesList()->setCurrentRow(0);
          dialog->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + "/color_rules_editor.png");
        }
        // The added rule gives O.K. something to change, so the memo ends with two rules and the
        // form counts as modified.
        dialog->AddButton()->click();
        dialog->OKButton()->click();
      }
  });
  command->trigger();
  // Stays false if no visible dialog was found, or if it was open on another memo or listed
  // another number of rules.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form.Modified());
  ASSERT_EQ(form.ColorMemo()->ColorRules().Count(), 2);
  EXPECT_EQ(form.ColorMemo()->ColorRules().GetRule(0).ZOrder, 4);
  EXPECT_EQ(form.ColorMemo()->ColorRules().GetRule(0).Keywords, (QStringList{"begin;blue", "end;blue"}));
  EXPECT_EQ(form.ColorMemo()->ColorRules().GetRule(1).KeyDrawingType, dtBeginEnd);
}

}  // namespace
