// The user-defined-field panel and adder on the demo's sites, whose
// user-defined fields are "Manager" and "Region".

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "tests/pickers/PickersFixture.h"

namespace {

// Only direct children of the client widget are searched. They come in Qt's child order, which is
// creation order until a widget is raised or lowered, so labels[i] and edits[i] are expected to
// belong to the same field.
template <class T>
std::vector<T*> ChildrenOf(TOVUDFPanel& panel) {
  std::vector<T*> found;
  for (QObject* child : panel.Client()->Widget()->children())
    if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
  return found;
}

// Renders each column as its field name and width, such as "code 64", so that one list comparison
// checks number, order, binding and width together.
QStringList Columns(TCustomDBGrid& grid) {
  QStringList columns;
  for (int i = 0; i < grid.Columns().Count(); ++i)
    columns << QStringLiteral("%1 %2").arg(grid.Columns()[i]->FieldName()).arg(grid.Columns()[i]->Width());
  return columns;
}

}  // namespace

// Puts a data source on the site table and leaves the opening to the tests, since the components
// under test must be attached before the opening they react to.
class UDFTest : public PickersFixture {
 protected:
  void SetUp() override {
    PickersFixture::SetUp();
    sites = &Table(QStringLiteral("BOSite"), true);
    source.SetDataSet(sites);
  }
  TOVTable* sites = nullptr;
  TDataSource source{nullptr};
};

TEST_F(UDFTest, ThePanelStacksACaptionAndAnEditPerFieldAndRebuildsThemAsTheDatasetOpens) {
  TOVUDFPanel panel(nullptr);
  panel.SetDataSource(&source);
  EXPECT_TRUE(ChildrenOf<TOVLabel>(panel).empty());
  sites->Open();
  std::vector<TOVLabel*> labels = ChildrenOf<TOVLabel>(panel);
  std::vector<TOVDBEdit*> edits = ChildrenOf<TOVDBEdit>(panel);
  ASSERT_EQ(labels.size(), 2u);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(labels[0]->Caption(), QStringLiteral("Manager:"));
  EXPECT_EQ(labels[1]->Caption(), QStringLiteral("Region:"));
  // The stack starts at 4, with 2 between a label and its edit and 4 before the next label. With
  // labels 13 high and edits 21 high, the four tops would be 4, 19, 44 and 59.
  EXPECT_EQ(labels[0]->Top(), 4);
  EXPECT_EQ(edits[0]->Top(), 4 + labels[0]->Height() + 2);
  EXPECT_EQ(labels[1]->Top(), 4 + labels[0]->Height() + 2 + edits[0]->Height() + 4);
  EXPECT_EQ(edits[1]->Top(), labels[1]->Top() + labels[1]->Height() + 2);
  for (TOVDBEdit* edit : edits) {
    EXPECT_EQ(edit->Left(), 4);
    EXPECT_EQ(edit->Width(), 150);
  }
  EXPECT_EQ(labels[1]->FocusControl(), edits[1]);
  EXPECT_EQ(edits[1]->DataField(), QStringLiteral("Region"));
  EXPECT_EQ(edits[1]->Text(), sites->FieldByName(QStringLiteral("Region"))->AsString());
  // Moving to another record shows that the edits follow the dataset and weren't just filled once
  // when built.
  sites->Next();
  EXPECT_EQ(edits[0]->Text(), sites->FieldByName(QStringLiteral("Manager"))->AsString());

  panel.SetDBEditWidth(200);
  // Fetched again, so that the check holds whether the setter resizes the edits or replaces them.
  edits = ChildrenOf<TOVDBEdit>(panel);
  ASSERT_EQ(edits.size(), 2u);
  for (TOVDBEdit* edit : edits) EXPECT_EQ(edit->Width(), 200);

  // Closing unbinds the edits and leaves them; opening makes them anew.
  sites->Close();
  // Comparing pointers proves that the same edits survive the closing, and the assertion ends the
  // test before the loop could touch replaced ones.
  ASSERT_EQ(ChildrenOf<TOVDBEdit>(panel), edits);
  for (TOVDBEdit* edit : edits) EXPECT_TRUE(edit->DataField().isEmpty());
  sites->Open();
  const std::vector<TOVDBEdit*> reopened = ChildrenOf<TOVDBEdit>(panel);
  ASSERT_EQ(reopened.size(), 2u);
  EXPECT_EQ(reopened[0]->DataField(), QStringLiteral("Manager"));
  EXPECT_EQ(reopened[1]->Text(), sites->FieldByName(QStringLiteral("Region"))->AsString());
}

TEST_F(UDFTest, APanelOnADatasetOtherThanATableShowsNothing) {
  TOVLookupDataSet lookup(nullptr);
  TDataSource lookupSource(nullptr);
  lookupSource.SetDataSet(&lookup);
  TOVUDFPanel panel(nullptr);
  panel.SetDataSource(&lookupSource);
  lookup.Open();
  EXPECT_TRUE(ChildrenOf<TOVLabel>(panel).empty());
}

TEST_F(UDFTest, TheAdderAppendsTheFieldsOnceAndDropsColumnsWithoutAField) {
  // The adder hears of the opening before the grid does.
  TOVUDFAdder adder(nullptr);
  adder.SetName(QStringLiteral("Adder"));
  adder.Set_DataSource(&source);
  TOVDBGrid grid(nullptr);
  grid.SetName(QStringLiteral("SitesGrid"));
  // Customized columns are the grid's own list, not one generated from the dataset's fields, so
  // there is something to append to and prune.
  grid.Columns().SetState(csCustomized);
  grid.Columns().Add()->SetFieldName(QStringLiteral("code"));
  grid.Columns()[0]->SetWidth(64);
  // No site field has this name, and the column added next has no field name at all. Both must
  // disappear at the opening.
  grid.Columns().Add()->SetFieldName(QStringLiteral("gone"));
  grid.Columns().Add();
  grid.SetDataSource(&source);
  adder.SetDBGrid(&grid);
  int boxes = 0;
  // The comma expression counts the box and then answers it with mrOk.
  TModalDialogHookScope hook([&](const TModalDialog&) { return ++boxes, mrOk; });

  const QStringList expected{"code 64", "Manager 70", "Region 70"};
  sites->Open();
  EXPECT_EQ(Columns(grid), expected);
  // The second opening finds Manager and Region already among the columns and must not append them
  // again.
  sites->Close();
  sites->Open();
  EXPECT_EQ(Columns(grid), expected);
  EXPECT_EQ(grid.Columns()[2]->Field(), sites->FieldByName(QStringLiteral("Region")));

  // A grid on another data source gets nothing, and nothing is shown.
  TDataSource other(nullptr);
  // Both sources lead to the same dataset, so what keeps this grid untouched is the differing data
  // source.
  other.SetDataSet(sites);
  TOVDBGrid otherGrid(nullptr);
  otherGrid.Columns().SetState(csCustomized);
  otherGrid.Columns().Add()->SetFieldName(QStringLiteral("code"));
  otherGrid.Columns()[0]->SetWidth(64);
  otherGrid.SetDataSource(&other);
  adder.SetDBGrid(&otherGrid);
  sites->Close();
  sites->Open();
  EXPECT_EQ(Columns(otherGrid), QStringList({"code 64"}));
  EXPECT_EQ(boxes, 0);
}

TEST_F(UDFTest, TheAddersFieldAccessorsShowItsConfigurationErrors) {
  TOVLookupDataSet lookup(nullptr);
  lookup.SetName(QStringLiteral("Lookup"));
  TDataSource lookupSource(nullptr), empty(nullptr), other(nullptr);
  lookupSource.SetName(QStringLiteral("LookupSource"));
  lookupSource.SetDataSet(&lookup);
  TOVDBGrid grid(nullptr);
  grid.SetName(QStringLiteral("Grid"));
  struct Case {
    TDataSource* adderSource;
    bool withGrid;
    TDataSource* gridSource;
    const char* message;
  };
  // Each case gets past the checks of those before it and fails on the next. The empty source, for
  // instance, is given to both adder and grid, so that they agree and the missing dataset is what
  // gets reported.
  for (const Case& c : {
           Case{nullptr, true, &source, R"(Adder.FDataLink says: "Adder.DataSource is unassigned!")"},
           Case{&source, false, &source, R"(Adder.FDataLink says: "Adder.DBGrid is unassigned!")"},
           Case{&source, true, nullptr, R"(Adder.FDataLink says: "Grid.DataSource is unassigned!")"},
           Case{&source, true, &other, R"(Adder.FDataLink says: "Adder and Grid must use the same DataSource!")"},
           Case{&empty, true, &empty, R"(Adder.FDataLink says: "Adder.DBGrid.DataSource.DataSet is unassigned!")"},
           Case{&lookupSource, true, &lookupSource,
                R"(Adder.FDataLink says: "LookupSource.DataSet must be a TOVTable, not a TOVLookupDataSet!")"},
       }) {
    // A fresh adder per case carries no grid over from the last one. The grid is shared, so its
    // source is set every time, even to null.
    TOVUDFAdder adder(nullptr);
    adder.SetName(QStringLiteral("Adder"));
    adder.Set_DataSource(c.adderSource);
    grid.SetDataSource(c.gridSource);
    if (c.withGrid) adder.SetDBGrid(&grid);
    QStringList shown;
    TModalDialogHookScope hook([&](const TModalDialog& dialog) { return shown << dialog.Text, mrOk; });
    EXPECT_EQ(adder.DataLink()->Get_FieldCount(), 0);
    EXPECT_EQ(adder.DataLink()->Get_Field(0), nullptr);
    // One message comes from each accessor, which still returns 0 or null after showing it.
    EXPECT_EQ(shown, QStringList({c.message, c.message}));
    // Opening is silent.
    shown.clear();
    // Only the second to fourth cases have their adder on the source that this opening reaches.
    sites->Open();
    sites->Close();
    EXPECT_TRUE(shown.isEmpty());
  }

  // Configured, the accessors read the fields.
  TOVUDFAdder adder(nullptr);
  adder.Set_DataSource(&source);
  grid.SetDataSource(&source);
  adder.SetDBGrid(&grid);
  sites->Open();
  // Just the user-defined fields are counted, not the table's other fields, and index 0 is
  // Manager.
  EXPECT_EQ(adder.DataLink()->Get_FieldCount(), 2);
  EXPECT_EQ(adder.DataLink()->Get_FieldName(1), QStringLiteral("Region"));
  EXPECT_EQ(adder.DataLink()->Get_Field(0), sites->FieldByName(QStringLiteral("Manager")));
}
