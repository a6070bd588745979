/*
 * Drives a database navigator bar against an in-memory data set and checks what its buttons, keys,
 * hints, layout and rule groups do to the current record. The shared fixture chains data set, data
 * source and navigator, so a click shows up as a changed record number or row count, and a data
 * set change shows up in the button states. The later tests add rules, choose a group by its
 * caption in the navigator's list, and then expect the movement buttons to stop only on records
 * that satisfy that group. Outside effects are captured by hooks: dialogs are answered by a
 * lambda, beeps are counted and time is stepped by hand.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/controls/BeepCounter.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// A navigator over six records of (Qty, Load, Cap): a few match the groups.
class DBNavigatorTest : public ::testing::Test {
 protected:
  // The rows must keep these values, because the rule tests rely on which records match. Load is
  // above 0 in records 2, 4 and 5, and in those same records it also exceeds Cap (5 > 2, 12 > 10,
  // 3 > 1). Qty equals the record number, so a rule on Qty picks out one known record.
  void SetUp() override {
    dataSet.columns = {{"Qty", ftInteger}, {"Load", ftFloat}, {"Cap", ftFloat}};
    const double loads[] = {0, 5, 0, 12, 3, 0};
    const double caps[] = {10, 2, 10, 10, 1, 10};
    for (int i = 0; i < 6; ++i) dataSet.AddRow({i + 1, loads[i], caps[i]});
    source.SetDataSet(&dataSet);
    navigator.SetDataSource(&source);
    dataSet.Open();
    navigator.show();
  }
  // The group is simply the caption: rules that share one are evaluated together. The field is set
  // before the value because a value is converted to the type of the rule's field.
  TOVDBNavigatorRule* AddRule(const QString& group, const QString& field, TOVCompareCondition condition,
                              const OleVariant& value, TOVCompareTest test = ovctAND) {
    TOVDBNavigatorRule* rule = navigator.Rules().Add();
    rule->SetCaption(group);
    rule->SetField(field);
    rule->SetCondition(condition);
    rule->SetValue(value);
    rule->SetRulesTest(test);
    return rule;
  }
  // Picks a group as a user would. The list has to be refilled first, since rules added after the
  // last fill are not in it yet and IndexOf would give -1. Change() then runs the selection
  // handling, which moves the data set to the group's first match.
  void ChooseGroup(const QString& group) {
    navigator.SetShowRules(true);
    navigator.UpdateRuleGroup(true);
    navigator.RuleGroupList().SetItemIndex(navigator.RuleGroupList().Items().IndexOf(group));
    navigator.RuleGroupList().Change();
  }
  QStringList Groups() {
    QStringList items;
    for (int i = 0; i < navigator.RuleGroupList().Items().Count(); ++i)
      items << navigator.RuleGroupList().Items().Strings(i);
    return items;
  }
  // The index is the ordinal of TNavigateBtn, so States()[0] is First, [2] is Next and [3] is
  // Last.
  std::vector<bool> States() {
    std::vector<bool> states;
    for (int i = 0; i < 10; ++i) states.push_back(navigator.Button(TNavigateBtn(i)).isEnabled());
    return states;
  }

  // Declaration order matters: members are destroyed in reverse, so the navigator goes first, then
  // the source, then the data set, and neither link outlives its target.
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TOVDBNavigator navigator{nullptr};
};

TEST_F(DBNavigatorTest, TenButtonsWithDefaultHintsThatHintsLinesOverride) {
  const QStringList defaults = {"First record", "Previous record", "Next record", "Last record", "Insert record",
                                "Delete record", "Edit record",    "Save edit",   "Cancel edit", "Refresh data"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(navigator.Button(TNavigateBtn(i)).toolTip(), defaults[i]);
  EXPECT_TRUE(navigator.Button(nbPrior).RepeatsWhileHeld());
  EXPECT_FALSE(navigator.Button(nbFirst).RepeatsWhileHeld());
  EXPECT_FALSE(navigator.Button(nbFirst).icon().isNull());
  navigator.Hints().Add("Go to the top");
  // An empty line holds its place in the list but keeps the default hint, so the third line still
  // belongs to Next. Buttons past the end of the list, such as Last, keep their defaults too.
  navigator.Hints().Add("");
  navigator.Hints().Add("Onwards");
  EXPECT_EQ(navigator.Button(nbFirst).toolTip(), "Go to the top");
  EXPECT_EQ(navigator.Button(nbPrior).toolTip(), "Previous record");
  EXPECT_EQ(navigator.Button(nbNext).toolTip(), "Onwards");
  EXPECT_EQ(navigator.Button(nbLast).toolTip(), "Last record");
}

TEST_F(DBNavigatorTest, ButtonSizesAndLayoutWidths) {
  EXPECT_EQ(navigator.width(), 140);
  EXPECT_EQ(navigator.Button(nbFirst).width(), 14);
  // A size below the minimum is raised to 12, while 0 means automatic: 14 pixels without rules and
  // 21 with them.
  navigator.SetButtonSize(5);
  EXPECT_EQ(navigator.ButtonSize(), 12);
  navigator.SetButtonSize(0);
  EXPECT_EQ(navigator.ButtonSizePoint().X, 14);
  // Too small a size is pushed back up to what the ten buttons need, 10 x 14 = 140 by 14.
  navigator.resize(10, 10);
  EXPECT_EQ(navigator.Button(nbFirst).width(), 14);
  EXPECT_EQ(navigator.width(), 140);
  EXPECT_EQ(navigator.height(), 14);
  navigator.SetShowRules(true);
  navigator.SetButtonSize(0);
  EXPECT_EQ(navigator.ButtonSizePoint().X, 21);
  // With rules: ten 21-pixel buttons, at least 140 for the list's panel.
  EXPECT_EQ(navigator.Button(nbLast).geometry(), QRect(63, 0, 21, 21));
  EXPECT_EQ(navigator.width(), 210 + 140);
  EXPECT_EQ(navigator.height(), 21);
  EXPECT_EQ(navigator.RuleGroupList().width(), 140);
  // The extra width goes to the panel, 600 - 210 = 390 pixels, but the list inside it is only 200
  // wide.
  navigator.resize(600, 21);
  EXPECT_EQ(navigator.width(), 600);
  EXPECT_EQ(navigator.RuleGroupList().width(), 200);
  navigator.SetButtonSize(30);
  EXPECT_EQ(navigator.ButtonSizePoint().X, 30);

  // Without rules, hidden buttons leave their width to the others.
  navigator.SetShowRules(false);
  navigator.SetVisible({nbFirst, nbPrior, nbNext, nbLast});
  navigator.resize(130, 20);
  EXPECT_EQ(navigator.width(), 128);  // 4 x 32, the remainder dropped without alignment
  // Last is the fourth visible button, so it starts at 3 x 32 = 96. Its height of 30 comes from
  // the button size set above and not from the 20 asked for in resize.
  EXPECT_EQ(navigator.Button(nbLast).geometry(), QRect(96, 0, 32, 30));
  EXPECT_GE(navigator.Button(nbInsert).x(), 128);
  EXPECT_FALSE(navigator.Button(nbInsert).isVisible());
}

TEST_F(DBNavigatorTest, ButtonStatesFollowTheDataSet) {
  dataSet.First();
  navigator.DataChanged();
  navigator.EditingChanged();
  // first, prior, next, last, insert, delete, edit, post, cancel, refresh
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true, true, true, true, true, false, false, true}));
  dataSet.Edit();
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true, true, true, true, false, true, true, true}));
  dataSet.Cancel();
  dataSet.Last();
  EXPECT_EQ(States(), (std::vector<bool>{true, true, false, false, true, true, true, false, false, true}));
  dataSet.readOnly = true;
  // The flag is set directly on the data set, so the test calls ActiveChanged itself to have the
  // states worked out again. Refresh goes off along with the editing buttons.
  navigator.ActiveChanged();
  EXPECT_EQ(States(), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
  dataSet.Close();
  EXPECT_EQ(States(), std::vector<bool>(10, false));
  dataSet.readOnly = false;
  dataSet.Open();
  navigator.setEnabled(false);
  EXPECT_EQ(States(), std::vector<bool>(10, false));
  // Disabling the navigator must not lose the states underneath: Next is available again as soon
  // as the widget is enabled.
  navigator.setEnabled(true);
  EXPECT_TRUE(navigator.Button(nbNext).isEnabled());
}

TEST_F(DBNavigatorTest, ButtonsActOnTheDataSetAndDeleteAsksWhenConfirming) {
  std::vector<TNavigateBtn> before, clicked;
  navigator.BeforeAction = [&](TObject*, TNavigateBtn button) { before.push_back(button); };
  navigator.OnClick = [&](TObject*, TNavigateBtn button) { clicked.push_back(button); };
  navigator.Button(nbLast).click();
  EXPECT_EQ(dataSet.RecNo(), 6);
  navigator.Button(nbPrior).click();
  EXPECT_EQ(dataSet.RecNo(), 5);
  navigator.Button(nbFirst).click();
  EXPECT_EQ(dataSet.RecNo(), 1);
  EXPECT_EQ(before, (std::vector<TNavigateBtn>{nbLast, nbPrior, nbFirst}));
  EXPECT_EQ(clicked, before);

  QStringList asked;
  int answer = mrCancel;
  // The hook answers dialogs in place of a user. It reads answer by reference, so changing the
  // variable below changes the reply without installing another hook.
  TModalDialogHookScope dialogs([&](const TModalDialog& dialog) {
    asked << dialog.Text;
    return answer;
  });
  navigator.SetConfirmDelete(true);
  navigator.BtnClick(nbDelete);
  EXPECT_EQ(asked, QStringList({"Delete record?"}));
  EXPECT_EQ(dataSet.rows.size(), 6u);
  answer = mrOk;
  navigator.BtnClick(nbDelete);
  EXPECT_EQ(dataSet.rows.size(), 5u);
  navigator.SetConfirmDelete(false);
  navigator.BtnClick(nbDelete);
  // Still two questions, from the cancelled and the confirmed delete; the third delete removed its
  // row without asking.
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(dataSet.rows.size(), 4u);

  // A failing action still reports the click.
  clicked.clear();
  // The exception leaves BtnClick, yet OnClick has already been told of the button by the time the
  // caller sees it.
  dataSet.BeforeEdit = [](TDataSet*) { throw EDatabaseError("locked"); };
  EXPECT_THROW(navigator.BtnClick(nbEdit), EDatabaseError);
  EXPECT_EQ(clicked, (std::vector<TNavigateBtn>{nbEdit}));
  // Without a data source only OnClick runs.
  navigator.SetDataSource(nullptr);
  before.clear();
  navigator.BtnClick(nbNext);
  EXPECT_TRUE(before.empty());
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(DBNavigatorTest, ArrowKeysMoveBetweenVisibleButtonsAndSpaceClicksTheFocusedOne) {
  navigator.SetVisible({nbFirst, nbNext, nbLast, nbRefresh});
  // Starting on record 6 makes the later move to record 1 proof that Space clicked First.
  dataSet.Last();
  // From First: Right skips the hidden Prior to Next, Left stops at First.
  QTest::keyClick(&navigator, Qt::Key_Right);
  QTest::keyClick(&navigator, Qt::Key_Left);
  QTest::keyClick(&navigator, Qt::Key_Left);
  QTest::keyClick(&navigator, Qt::Key_Space);
  EXPECT_EQ(dataSet.RecNo(), 1);
  QTest::keyClick(&navigator, Qt::Key_Right);
  QTest::keyClick(&navigator, Qt::Key_Space);
  EXPECT_EQ(dataSet.RecNo(), 2);
  // Past the last visible button Right stays on Refresh; Left goes back to Last.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&navigator, Qt::Key_Right);
  QTest::keyClick(&navigator, Qt::Key_Left);
  QTest::keyClick(&navigator, Qt::Key_Space);
  EXPECT_EQ(dataSet.RecNo(), 6);
  // A disabled button is not clicked: Last on the last record.
  ASSERT_FALSE(navigator.Button(nbLast).isEnabled());
  std::vector<TNavigateBtn> clicked;
  navigator.OnClick = [&](TObject*, TNavigateBtn button) { clicked.push_back(button); };
  QTest::keyClick(&navigator, Qt::Key_Space);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(DBNavigatorTest, InsertFocusesTheGridOnItsFirstColumn) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form, &form);
  auto* grid = new TOVDBGrid(&form, &form);
  grid->SetBounds(0, 30, 300, 150);
  grid->SetDataSource(&source);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Focus on the edit and a selected column of 2 are deliberately wrong starting points; without
  // them the checks after the insert could pass with nothing having moved.
  edit->setFocus();
  grid->SetSelectedIndex(2);
  navigator.SetGrid(grid);
  navigator.BtnClick(nbInsert);
  EXPECT_EQ(dataSet.State(), dsInsert);
  EXPECT_EQ(form.focusWidget(), grid);
  EXPECT_EQ(grid->SelectedIndex(), 0);
  dataSet.Cancel();
  // A freed grid is forgotten.
  delete grid;
  EXPECT_EQ(navigator.Grid(), nullptr);
  EXPECT_NO_THROW(navigator.BtnClick(nbInsert));
  EXPECT_EQ(dataSet.State(), dsInsert);
}

TEST_F(DBNavigatorTest, PriorAndNextRepeatWhileHeldOthersClickOnRelease) {
  TDrivenClockScope clock;
  TNavButton& next = navigator.Button(nbNext);
  const QPoint centre = next.rect().center();
  QTest::mousePress(&next, Qt::LeftButton, {}, centre);
  EXPECT_EQ(dataSet.RecNo(), 1);
  // Pressing alone does not move the record, and one millisecond short of the delay still must
  // not.
  clock.Step(399);
  EXPECT_EQ(dataSet.RecNo(), 1);
  clock.Step(1);
  EXPECT_EQ(dataSet.RecNo(), 2) << "the first repeat after 400 ms";
  clock.Step(200);
  EXPECT_EQ(dataSet.RecNo(), 4) << "then one every 100 ms";
  QTest::mouseRelease(&next, Qt::LeftButton, {}, centre);
  EXPECT_EQ(dataSet.RecNo(), 5) << "the release clicks once more";
  clock.Step(1000);
  EXPECT_EQ(dataSet.RecNo(), 5) << "no repeat after the release";

  TNavButton& prior = navigator.Button(nbPrior);
  QTest::mousePress(&prior, Qt::LeftButton, {}, centre);
  // Repeats fall at 400 and 500 ms, taking record 5 to 3; the release then makes it 2.
  clock.Step(500);
  EXPECT_EQ(dataSet.RecNo(), 3);
  QTest::mouseRelease(&prior, Qt::LeftButton, {}, centre);
  EXPECT_EQ(dataSet.RecNo(), 2);

  TNavButton& last = navigator.Button(nbLast);
  QTest::mousePress(&last, Qt::LeftButton, {}, centre);
  clock.Step(1000);
  EXPECT_EQ(dataSet.RecNo(), 2) << "Last does not repeat";
  QTest::mouseRelease(&last, Qt::LeftButton, {}, centre);
  EXPECT_EQ(dataSet.RecNo(), 6);
}

TEST_F(DBNavigatorTest, RulesAreNamedByTheirClassAndGroupedByCaption) {
  TOVDBNavigatorRule* first = navigator.Rules().Add();
  TOVDBNavigatorRule* second = navigator.Rules().Add();
  EXPECT_EQ(first->Name(), "TOVDBNavigatorRule1");
  EXPECT_EQ(first->Caption(), "TOVDBNavigatorRule1");
  EXPECT_EQ(second->Name(), "TOVDBNavigatorRule2");
  first->SetCaption("Overload");
  // Once the first rule has a caption of its own, number 1 is handed out again, although 2 is
  // still in use.
  EXPECT_EQ(navigator.Rules().Add()->Name(), "TOVDBNavigatorRule1");
  // The lookup by name ignores case.
  EXPECT_EQ(navigator.Rules().GetRuleByName("tovdbnavigatorrule2"), second);
  // Value takes the field's type; with a value field it is unassigned.
  first->SetField("Qty");
  first->SetValue("7");
  EXPECT_EQ(first->Value().VarType(), varInteger);
  // A rule compares with either a constant or another field, so naming a value field clears the
  // constant 7.
  first->SetValueField("Cap");
  EXPECT_TRUE(first->Value().IsEmpty());

  navigator.Rules().Clear();
  AddRule("Overload", "Load", ovccGT, 0.0);
  TOVDBNavigatorRule* off = AddRule("Idle", "Load", ovccEQ, 0.0);
  off->SetEnabled(false);
  AddRule("Infinite", "Cap", ovccLE, 2.0);
  navigator.SetShowRules(true);
  navigator.UpdateRuleGroup(true);
  // Groups appear in the order of their rules after the fixed "(none)" entry, and Idle is left out
  // because its only rule is disabled.
  EXPECT_EQ(Groups(), QStringList({"(none)", "Overload", "Infinite"}));
  EXPECT_EQ(navigator.RuleGroupList().Text(), "(none)");
  EXPECT_FALSE(navigator.HaveCurrentRules());
}

TEST_F(DBNavigatorTest, AndAndOrGroupsAndRulesOfOtherGroupsBetween) {
  // AND: load above 0 and above the capacity (records 2, 4 and 5).
  AddRule("Over", "Load", ovccGT, 0.0);
  AddRule("Other", "Qty", ovccEQ, 99);  // never holds; not of the group
  // The value stays empty because the comparison is with the Cap field of the same record, set on
  // the next line.
  TOVDBNavigatorRule* rule = AddRule("Over", "Load", ovccGT, OleVariant());
  rule->SetValueField("Cap");
  ChooseGroup("Over");
  EXPECT_EQ(dataSet.RecNo(), 2);
  std::vector<int> found;
  navigator.OnNewRuleRecord = [&](TObject*) { found.push_back(dataSet.RecNo()); };
  navigator.Button(nbNext).click();
  EXPECT_EQ(dataSet.RecNo(), 4);
  EXPECT_EQ(navigator.LastRuleRecord(), 4);

  // OR: Qty 1 or Qty 4 (the first rule that holds decides).
  AddRule("Either", "Qty", ovccEQ, 1, ovctOR);
  AddRule("Other", "Qty", ovccEQ, 99);
  AddRule("Either", "Qty", ovccEQ, 4, ovctOR);
  ChooseGroup("Either");
  EXPECT_EQ(dataSet.RecNo(), 1);
  navigator.BtnClick(nbNext);
  EXPECT_EQ(dataSet.RecNo(), 4);
  // The first 4 comes from Next in the group Over, the 1 from choosing Either, which reports its
  // first match, and the last 4 from Next, which passed over records 2 and 3.
  EXPECT_EQ(found, (std::vector<int>{4, 1, 4}));

  // BeforeEvaluateRules can refuse every record.
  navigator.BeforeEvaluateRules = [](TObject*, bool& evaluate) { evaluate = false; };
  TBeepCounter beeps;
  // With each record refused the search finds nothing, so the data set returns to record 4 and one
  // beep is given.
  navigator.BtnClick(nbNext);
  EXPECT_EQ(dataSet.RecNo(), 4);
  EXPECT_EQ(beeps.count, 1);
}

TEST_F(DBNavigatorTest, RuleMovesBeepWhenNothingNewIsFoundAndRefreshIsForced) {
  AddRule("Over", "Load", ovccGT, 0.0);  // records 2, 4, 5
  ChooseGroup("Over");
  ASSERT_EQ(dataSet.RecNo(), 2);
  // First on the first match: a beep, the record stays, First and Prior off.
  TBeepCounter beeps;
  // The search from the start ends on record 2, which is already current, so it counts as nothing
  // new.
  navigator.BtnClick(nbFirst);
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(dataSet.RecNo(), 2);
  EXPECT_EQ(States()[0], false);
  EXPECT_EQ(States()[2], true);
  // Refresh reports the first match although it is current.
  int reported = 0;
  navigator.OnNewRuleRecord = [&](TObject*) { ++reported; };
  navigator.BtnClick(nbRefresh);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(beeps.count, 1);
  navigator.BtnClick(nbLast);
  EXPECT_EQ(dataSet.RecNo(), 5);
  EXPECT_EQ(States()[2], false);
  // Next past the last match: beep, back where it started, Next and Last off.
  navigator.BtnClick(nbNext);
  EXPECT_EQ(beeps.count, 2);
  EXPECT_EQ(dataSet.RecNo(), 5);
  EXPECT_EQ(States()[3], false);
  navigator.BtnClick(nbPrior);
  EXPECT_EQ(dataSet.RecNo(), 4);
  // A data change disables the movement buttons while a group is current.
  navigator.DataChanged();
  const std::vector<bool> states = States();
  EXPECT_EQ(std::vector<bool>(states.begin(), states.begin() + 4), std::vector<bool>(4, false));
}

TEST_F(DBNavigatorTest, EnabledRulesGroupSwitchesAWholeGroup) {
  TOVDBNavigatorRule* a = AddRule("Over", "Load", ovccGT, 0.0);
  // The name now differs from the caption, which shows that EnabledRulesGroup finds a rule by its
  // name and then switches the rules that share its caption. The second rule of Over is disabled
  // below without being named.
  a->SetName("OverLoad");
  AddRule("Over", "Cap", ovccLE, 2.0);
  AddRule("Small", "Qty", ovccLT, 3);
  navigator.SetShowRules(true);
  navigator.UpdateRuleGroup(true);
  navigator.EnabledRulesGroup("overload", false);
  EXPECT_EQ(Groups(), QStringList({"(none)", "Small"}));
  EXPECT_FALSE(navigator.Rules().GetItems(1)->Enabled());
  EXPECT_EQ(navigator.RuleGroupList().Text(), "(none)");
  navigator.EnabledRulesGroup("OverLoad", true);
  EXPECT_EQ(Groups(), QStringList({"(none)", "Over", "Small"}));
  // An unknown name changes no rule and still refills the list.
  ChooseGroup("Small");
  navigator.EnabledRulesGroup("Nobody", false);
  EXPECT_EQ(Groups(), QStringList({"(none)", "Over", "Small"}));
  EXPECT_TRUE(navigator.Rules().GetItems(2)->Enabled());
  // The refill drops the choice of Small: no entry is selected, not even "(none)", and no rules
  // are current, although Small itself is still enabled and listed.
  EXPECT_EQ(navigator.RuleGroupList().ItemIndex(), -1);
  EXPECT_FALSE(navigator.HaveCurrentRules());
}

}  // namespace
