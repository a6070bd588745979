// The setup matrix grid over the small demo database's setup classes: the
// class FINISH (default 600 s, A with a default to of 120 s, B with a default
// from of 300 s, no transitions) and the first resource's colour overrides.

#include <QtTest/QTest>

#include "platform/vcl/Dialogs.h"
#include "tests/pickers/PickersFixture.h"
#include "tests/pickers/SetupMatrixBinding.h"

namespace {

// The grid reads and writes through the binding's tables, which work in the transaction the base
// fixture keeps, so the three are built in that order and released in reverse. A test normally
// calls Load to read a class, Edit to type into a cell as a user would, and Cell or TypeOf to see
// the text and the layer it came from. Tests that save call Bind again after the commit, so that
// the second Load reads stored data and not what the grid still remembered.
class SetupMatrixTest : public PickersFixture {
 protected:
  void SetUp() override {
    // The base part must run first because Bind takes the transaction from it.
    PickersFixture::SetUp();
    Bind();
  }
  void TearDown() override {
    // The grid is bound to the binding, and the binding was given the transaction, so they go in
    // this order before the base part ends the transaction.
    grid.reset();
    binding.reset();
    PickersFixture::TearDown();
  }
  void Bind() {
    // Bind may run again in the middle of a test. The old grid has to go before the next line
    // replaces the binding it is bound to.
    grid.reset();
    binding = std::make_unique<TSetupMatrixBinding>(transaction.get());
    grid = std::make_unique<TOVSetupMatrixGrid>(nullptr);
    binding->Bind(*grid);
    // The expected texts, such as "600 s", hold in seconds, and a bare number passed to Edit is
    // read in this unit too.
    grid->SetDurUnit(ovduSec);
    // These pointers are borrowed from the binding, so a pointer copied before a second Bind is no
    // longer valid afterwards.
    classes = binding->classes;
    values = binding->values;
    transitions = binding->transitions;
  }
  void Load(const QString& classCode, bool useOverride = false) {
    // A fatal assertion leaves this helper alone, not the test that called it.
    ASSERT_TRUE(binding->Open(classCode));
    // The flag is set before the load, so the first fill already shows or ignores the override
    // layers.
    grid->UseOverride = useOverride;
    grid->LoadMatrix();
  }
  // Records every insert, post and delete of the tables, named by class.
  void RecordWrites(std::vector<QString>& writes) {
    for (auto& table : binding->tables) {
      const QString name = table->TableName();
      // The name is copied into the handler, but the vector is held by reference and must outlive
      // the last write to these tables. An insert or edit is noted when the record enters that
      // state, a delete while the record still exists.
      table->AfterInsert = [&writes, name](TDataSet*) { writes.push_back("insert " + name); };
      table->AfterEdit = [&writes, name](TDataSet*) { writes.push_back("edit " + name); };
      table->BeforeDelete = [&writes, name](TDataSet*) { writes.push_back("delete " + name); };
    }
  }
  int Col(const QString& code) const { return grid->GetColHeaderIndex(code); }
  int Row(const QString& code) const { return grid->GetRowHeaderIndex(code); }
  // The row is the value left and the column the value entered, while Cells takes the column
  // first, hence the swapped arguments.
  QString Cell(const QString& from, const QString& to) const { return grid->Cells(Col(to), Row(from)); }
  TOVTransitionType TypeOf(const QString& from, const QString& to) const {
    TOVTransitionType type;
    TOVSetupObject* holder = nullptr;
    grid->ValueTransition(from, to, type, holder);
    return type;
  }
  void Edit(const QString& from, const QString& to, const QString& text) {
    // The text goes in first and DataChange comes last, since it is DataChange that reads the
    // cell, converts the text and accepts or refuses it.
    grid->SetCells(Col(to), Row(from), text);
    grid->FocusCell(Col(to), Row(from), true);
    DataChangeOf(*grid, Col(to), Row(from));
  }
  // The grid's DataChange as the base grid calls it at the end of an edit.
  static void DataChangeOf(TOVSetupMatrixGrid& g, int col, int row) {
    // The using declaration makes the protected method nameable here. The member pointer keeps the
    // class that declared the method, so it can be applied to a plain grid without a cast.
    struct Access : TOVSetupMatrixGrid {
      using TOVSetupMatrixGrid::DataChange;
    };
    (g.*(&Access::DataChange))(col, row);
  }

  // Declared before the grid, so even plain member destruction releases the grid first.
  std::unique_ptr<TSetupMatrixBinding> binding;
  TOVTable* classes = nullptr;
  TOVTable* values = nullptr;
  TOVTable* transitions = nullptr;
  std::unique_ptr<TOVSetupMatrixGrid> grid;
};

// As a column this heading holds the default for leaving the row's value; as a row, the default
// for entering the column's value.
const QString D = QStringLiteral("Default");

TEST_F(SetupMatrixTest, EachCellShowsTheMostSpecificDurationOfTheClass) {
  Load("FINISH");
  ASSERT_FALSE(grid->NoData());
  ASSERT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(grid->Rows(0), (QStringList{"", D, "A", "B"}));
  // B to A shows that a default to wins over a default from: A's 120 s appears although B has 300
  // s. A to B finds neither and falls back to the class's 600 s. A value to itself counts as a
  // transition of 0 s, although none is stored.
  const struct {
    const char* from;
    const char* to;
    TOVTransitionType type;
    const char* text;
  } cells[] = {{"A", "B", ovttDefaultDuration, "600 s"},       {"B", "A", ovttDefaultDurationTo, "120 s"},
               {"A", "A", ovttValueTransition, "0 s"},         {"B", "B", ovttValueTransition, "0 s"},
               {"Default", "Default", ovttDefaultDuration, "600 s"}, {"Default", "A", ovttDefaultDurationTo, "120 s"},
               {"Default", "B", ovttDefaultDuration, "600 s"}, {"B", "Default", ovttDefaultDurationFrom, "300 s"},
               {"A", "Default", ovttDefaultDuration, "600 s"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    EXPECT_EQ(TypeOf(c.from, c.to), c.type);
    EXPECT_EQ(Cell(c.from, c.to), c.text);
    EXPECT_EQ(grid->CellAt(Col(c.to), Row(c.from))->Font().Color, clWindowText);
  }
  // A unit change refills every cell.
  grid->SetDurUnit(ovduMin);
  EXPECT_EQ(Cell("Default", "Default"), DurationToStr(600, 0, ovduMin));
  EXPECT_EQ(Cell("B", "A"), DurationToStr(120, 0, ovduMin));
}

TEST_F(SetupMatrixTest, AnExplicitZeroReplacesTheDefaultUntilReverted) {
  Load("FINISH");
  Edit("B", "A", "0");
  // Zero is a duration of its own and does not mean "not set", so the 120 s of A's default to
  // stays hidden until the revert.
  EXPECT_EQ(Cell("B", "A"), "0 s");
  EXPECT_EQ(TypeOf("B", "A"), ovttValueTransition);
  EXPECT_TRUE(grid->MatrixModified());
  grid->RevertToDefaultValueTransition("B", "A");
  EXPECT_EQ(Cell("B", "A"), "120 s");
  EXPECT_EQ(TypeOf("B", "A"), ovttDefaultDurationTo);
  // The class default cannot be reverted in the class itself.
  grid->RevertToDefaultValueTransition(D, D);
  EXPECT_EQ(Cell(D, D), "600 s");
}

TEST_F(SetupMatrixTest, AnUnreadableTextIsRefusedWithTheConversionMessage) {
  Load("FINISH");
  std::vector<QString> shown;
  // The hook takes the dialog's text and answers it, so the test does not wait for a user.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return mrOk;
  });
  Edit("B", "A", "soon");
  ASSERT_EQ(shown.size(), 1u);
  // The expected text is taken from the same conversion failing here, so the test does not depend
  // on its wording.
  try {
    StrToDuration("soon", ovduSec);
    ADD_FAILURE() << "no conversion error";
  } catch (const Exception& e) {
    EXPECT_EQ(shown[0], e.Message());
  }
  // The refused text is gone from the cell and the former duration is back.
  EXPECT_EQ(Cell("B", "A"), "120 s");
  EXPECT_FALSE(grid->MatrixModified());
}

TEST_F(SetupMatrixTest, TheOverrideClassDefaultAloneWinsEveryCellInRed) {
  Load("FINISH", true);
  // One override default of 900 s beats even the more specific values of the class: B to A would
  // be 120 s and A to A 0 s without it.
  grid->AdjustValueTransition(D, D, 900);
  for (int col = 1; col < grid->ColCount(); ++col)
    for (int row = 1; row < grid->RowCount(); ++row) {
      SCOPED_TRACE(QStringLiteral("%1,%2").arg(col).arg(row).toStdString());
      EXPECT_EQ(grid->Cells(col, row), "900 s");
      EXPECT_EQ(grid->CellAt(col, row)->Font().Color, clRed);
    }
  // The override exists in the grid as a pending insert; nothing has been saved yet.
  EXPECT_EQ(grid->SetupClassOverride().State, ovdsInserted);
}

TEST_F(SetupMatrixTest, NoClassRecordGivesTheGreyEmptyMatrix) {
  // Load is not used because it asserts that the class opens; here the filter leaves the class
  // table without a record.
  for (auto& table : binding->tables) table->Open();
  TSetupMatrixBinding::FilterOn(*classes, "code", OleVariant(QStringLiteral("NONE")));
  grid->LoadMatrix();
  EXPECT_TRUE(grid->NoData());
  // One heading line and one empty cell remain in each direction.
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_FALSE(grid->Options().Contains(goEditing));
}

TEST_F(SetupMatrixTest, ACellWithNothingInAnyLayerShowsTheInvalidDuration) {
  Load("FINISH");
  // A to Default rested on the class default of 600 s alone, so taking that away leaves no layer
  // to answer.
  grid->SetValueTransition(D, D, COVSetupInvalidDuration);
  grid->FillMatrixCells();
  EXPECT_EQ(Cell("A", D), DurationToStr(2147483647, 0, ovduSec));
  grid->SetDurUnit(ovduHour);
  EXPECT_EQ(Cell("A", D), DurationToStr(2147483647, 0, ovduHour));
}

TEST_F(SetupMatrixTest, ATransitionToAnUnknownValueStopsTheLoadWithItsCause) {
  Load("COLOUR");
  // A transition from a colour to a size.
  ASSERT_TRUE(values->Locate("code", "WHITE", {}));
  TOVTable& sizes = binding->Table("BOSetupValue");
  sizes.Open();
  ASSERT_TRUE(sizes.Locate("code", "S", {}));
  transitions->Insert();
  transitions->FieldByName("setupValueFromP")->SetAsInteger(values->GetRecordID());
  transitions->FieldByName("setupValueToP")->SetAsInteger(sizes.GetRecordID());
  transitions->Post();
  std::vector<QString> shown;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return mrOk;
  });
  // The class table is put back on COLOUR, the class whose load now meets a target value it does
  // not hold.
  classes->Locate("code", "COLOUR", {});
  grid->LoadMatrix();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Loading of the Setup Matrix Failed.\nSetup values should not be nil");
}

TEST_F(SetupMatrixTest, SavedChangesOfTheClassReadBackOnTheNextLoad) {
  Load("COLOUR");
  EXPECT_EQ(Cell("WHITE", "RED"), "900 s");
  Edit("WHITE", "RED", "100");   // an update
  Edit("RED", "WHITE", "200");   // an insert
  grid->RevertToDefaultValueTransition("BLACK", "WHITE");  // a delete
  Edit("BLUE", D, "50");         // the value's default
  std::vector<QString> writes;
  RecordWrites(writes);
  // Traced backwards through the values: BLACK gives the delete, BLUE the edit of its own default,
  // RED the insert and WHITE the update.
  grid->SaveMatrix();
  // Values from the last to the first, each value's transitions before the value.
  EXPECT_EQ(writes, (std::vector<QString>{"delete BOValueTransition", "edit BOSetupValue", "insert BOValueTransition",
                                          "edit BOValueTransition"}));
  EXPECT_FALSE(grid->MatrixModified());
  ASSERT_TRUE(transaction->Commit(false, false));
  // A new binding and grid make the next checks read the committed records.
  Bind();
  Load("COLOUR");
  EXPECT_EQ(Cell("WHITE", "RED"), "100 s");
  EXPECT_EQ(Cell("RED", "WHITE"), "200 s");
  EXPECT_EQ(TypeOf("BLACK", "WHITE"), ovttDefaultDurationTo);
  EXPECT_EQ(Cell("BLUE", D), "50 s");
  // The 50 s is BLUE's default for leaving it, so a transition into BLUE keeps its duration.
  EXPECT_EQ(Cell("RED", "BLUE"), "2400 s");
}

TEST_F(SetupMatrixTest, AFirstOverrideSavesTheClassOverrideThenValuesThenTheTransition) {
  Load("FINISH", true);
  EXPECT_EQ(Cell("B", "A"), "120 s");
  Edit("B", "A", "45");
  EXPECT_EQ(grid->CellAt(Col("A"), Row("B"))->Font().Color, clRed);
  std::vector<QString> writes;
  RecordWrites(writes);
  grid->SaveMatrix();
  // One edited cell needs four records: the transition override refers to value overrides for both
  // B and A, and those belong to the class override, so the owners are written first.
  EXPECT_EQ(writes, (std::vector<QString>{"insert BOSetupClassOverride", "insert BOSetupValueOverride",
                                          "insert BOSetupValueOverride", "insert BOValueTransitionOverride"}));
  ASSERT_TRUE(transaction->Commit(false, false));
  // The id is copied out now because Bind destroys the grid that holds it.
  const int32_t classOverride = grid->SetupClassOverride().ID;
  ASSERT_NE(classOverride, COVAPIInvalidRecordID);
  Bind();
  Load("FINISH", true);
  EXPECT_EQ(grid->SetupClassOverride().ID, classOverride);
  ASSERT_EQ(grid->SetupClassOverride().GetSetupValueOverrideCount(), 2);
  TOVSetupValueOverride* b = grid->SetupClassOverride().GetSetupValueOverridesByCode("B");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->GetValueTransitionsTo("A"), nullptr);
  // The pointers are compared: the transition must lead to the very object the class override
  // lists for A, not to a copy.
  EXPECT_EQ(b->GetValueTransitionsTo("A")->ToOverride(), grid->SetupClassOverride().GetSetupValueOverridesByCode("A"));
  EXPECT_EQ(Cell("B", "A"), "45 s");
  EXPECT_EQ(TypeOf("B", "A"), ovttValueTransitionOverride);
  // The value overrides made for the 45 s carry no duration of their own, so the opposite
  // direction still shows the class default.
  EXPECT_EQ(Cell("A", "B"), "600 s");
}

}  // namespace
