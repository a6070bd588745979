// The pickers over the small demo database: the tree of site groups, sites
// and warehouses, the grid picker over the sites and the table sorter.

#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "data/OVDataSet_CMP.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "tests/data/DemoFixture.h"
#include "tests/pickers/DemoTreeFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Runs the tree picker, the grid picker and the table sorter against live tables of the demo
// database, with a plain test dataset where a dataset of another class is needed. The fixture's
// helpers build tables, data sources and shown grid pickers and keep them in vectors until
// teardown. A test wires table to source to grid or picker, opens the table, then acts through
// clicks, keys or direct calls. Results are read back at the far end: tree captions, key values,
// pixels, or the table's sort fields and record order.
class DemoPickersTest : public DemoFixture {
 protected:
  // Users go before what they use: pickers point at sources, sources at tables, and tables at the
  // base fixture's transaction, so the base teardown comes last.
  void TearDown() override {
    pickers.clear();
    sources.clear();
    tables.clear();
    DemoFixture::TearDown();
  }
  // Hands back a closed table, so a test can still add fields or wire it up before opening. The
  // reference stays valid when the vector grows, because the vector moves only the pointers.
  TOVTable& Table(const QString& className) {
    auto& table = tables.emplace_back(std::make_unique<TOVTable>());
    table->SetName(className + QStringLiteral("Table"));
    table->SetTransaction(transaction.get());
    table->SetTableName(className);
    return *table;
  }
  // The name matters beyond identification: the sorter's error message begins with it, as in
  // "Others.DataSet must be...".
  TDataSource& Source(TDataSet& dataSet, const QString& name) {
    auto& source = sources.emplace_back(std::make_unique<TDataSource>(nullptr));
    source->SetName(name);
    source->SetDataSet(&dataSet);
    return *source;
  }
  // Reads in the table's present order, so comparing two results shows a sort. The walk moves the
  // cursor and leaves the table at its end.
  static QStringList Codes(TOVTable& table) {
    QStringList codes;
    for (table.First(); !table.Eof(); table.Next()) codes << table.FieldByName("code")->AsString();
    return codes;
  }
  // Waits until the window is exposed, since clicks, cell rectangles and grabbed pixels need a
  // laid-out grid. A null source is allowed and gives a picker without data.
  TOVDBGridPicker& GridPicker(TDataSource* source) {
    auto picker = std::make_unique<TOVDBGridPicker>(nullptr);
    picker->resize(500, 300);
    picker->KeyFieldName = "id";
    picker->SetDatasource(source);
    picker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    pickers.push_back(std::move(picker));
    return static_cast<TOVDBGridPicker&>(*pickers.back());
  }
  // Calls the grid's mouse handlers directly. Row 0 holds the titles, and the data column is
  // converted because raw columns may include ones without data. Press and release hit the same
  // point, so nothing is dragged.
  void ClickTitle(TOVDBGrid& grid, int dataCol) {
    const TRect title = grid.CellRect(grid.DataToRawColumn(dataCol), 0);
    grid.MouseDown(mbLeft, {}, title.Left + 5, title.Top + 5);
    grid.MouseUp(mbLeft, {}, title.Left + 5, title.Top + 5);
  }
  // A missing field records a failure and yields column 0, which lets the test run on with a
  // usable index.
  static int ColumnOf(TOVDBGrid& grid, const QString& field) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->FieldName() == field) return i;
    ADD_FAILURE() << "no column " << field.toStdString();
    return 0;
  }
  TColumn* AddColumn(TOVDBGrid& grid, const QString& field) {
    TColumn* column = grid.Columns().Add();
    column->SetFieldName(field);
    return column;
  }

  // The declaration order mirrors the teardown: members are destroyed in reverse, so here too
  // pickers would go first and tables last.
  std::vector<std::unique_ptr<TOVTable>> tables;
  std::vector<std::unique_ptr<TDataSource>> sources;
  std::vector<std::unique_ptr<QWidget>> pickers;
};

TEST_F(DemoPickersTest, SiteGroupsSitesAndWarehousesOnDemandAndAsAWholeTree) {
  TOVTable& groups = Table("BOSiteGroup");
  TOVTable& sites = Table("BOSite");
  TOVTable& warehouses = Table("BOWarehouse");
  TDemoTreeStructure levels;
  // Each pair joins a parent's field to a field of the child. The group level is recursive, so a
  // group's id is also matched with siteGroupParentP of other groups, which puts REGION01 under
  // ALL.
  levels.Level("1", "0", kGroupToken, groups, {{"id", "siteGroupParentP"}}, true);
  levels.Level("1.1", "1", kSiteToken, sites, {{"id", "siteGroupP"}});
  levels.Level("1.1.1", "1.1", kWarehouseToken, warehouses, {{"id", "siteP"}});
  // Only this table is open beforehand. The later Active checks show that the picker leaves it
  // open, yet closes the two it had to open itself.
  sites.Open();

  TOVTreeViewPicker picker(nullptr);
  picker.SetPickerStructure(&levels.structure);
  int loadEvents = 0;
  picker.BeforeNodeLoad = [&](TObject*) { ++loadEvents; };
  // Path of captions to every node, whatever the sibling order.
  auto paths = [&] {
    QSet<QString> all;
    for (TOVTreeNode* node = picker.Tree().Items()->GetFirstNode(); node; node = node->GetNext()) {
      QString path = node->Text();
      // Climbs to the root, putting each caption in front: "S01-W1" becomes "S01/S01-W1", then
      // "REGION01/S01/S01-W1", then "ALL/REGION01/S01/S01-W1".
      for (TOVTreeNode* up = node->GetParent(); up; up = up->GetParent()) path = up->Text() + u'/' + path;
      all.insert(path);
    }
    return all;
  };
  picker.Open();
  // Loading the whole tree at once does not raise the per-node event; it belongs to loading on
  // demand.
  EXPECT_EQ(loadEvents, 0);
  const QSet<QString> whole = paths();
  EXPECT_TRUE(whole.contains("ALL/REGION01/S01/S01-W1"));
  EXPECT_TRUE(whole.contains("ALL/REGION02/S02/S02-W2"));
  EXPECT_TRUE(whole.contains("ALL/REGION01/S03"));
  // The site without a group is under no group.
  for (const QString& path : whole) EXPECT_FALSE(path.contains("S04")) << path.toStdString();
  EXPECT_EQ(picker.Tree().Items()->GetFirstNode()->Text(), "ALL");
  EXPECT_EQ(picker.Tree().Items()->GetFirstNode()->GetNextSibling(), nullptr);
  EXPECT_FALSE(groups.Active());
  EXPECT_TRUE(sites.Active());
  EXPECT_FALSE(warehouses.Active());

  picker.Close();
  picker.SetLoadOnDemand(true);
  // Claims children for every node, so that each one can be expanded and FullExpand reaches all
  // levels, even where the load then finds nothing.
  picker.OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                               bool& has) { has = true; };
  picker.Open();
  picker.Tree().FullExpand();
  EXPECT_EQ(paths(), whole);
  // The paths checked above already name six nodes over the warehouse level: ALL, two regions and
  // three sites.
  EXPECT_GT(loadEvents, 5);
  EXPECT_FALSE(groups.Active());
  EXPECT_TRUE(sites.Active());
  EXPECT_FALSE(warehouses.Active());
}

TEST_F(DemoPickersTest, TheGridPickerAnswersKeysOfTheSites) {
  TOVTable& sites = Table("BOSite");
  TOVDBGridPicker& bare = GridPicker(nullptr);
  // Without a dataset the key is an integer 0, not Null or Empty, so the type is checked as well
  // as the value.
  EXPECT_EQ(bare.GetFocusedKeyFieldValue().VarType(), varInteger);
  EXPECT_EQ(bare.GetFocusedKeyFieldValue(), OleVariant(int32_t(0)));
  EXPECT_EQ(bare.GetSelectedCount(), 0);
  EXPECT_EQ(bare.Grid().SortHandler(), nullptr);

  TOVDBGridPicker& picker = GridPicker(&Source(sites, "Sites"));
  sites.Open();
  EXPECT_EQ(picker.GetFocusedKeyFieldName(), "id");
  EXPECT_EQ(picker.GetFocusedKeyFieldValue(), OleVariant(sites.GetRecordID()));
  EXPECT_EQ(picker.GetSelectedCount(), 1);
  // Without multiple selection the focused row counts as the one selected, and the index is not
  // used: even 5 gives its key.
  EXPECT_EQ(picker.GetSelectedKeyFieldValue(5), OleVariant(sites.GetRecordID()));
  // An unknown key field also yields 0 instead of raising an error.
  picker.KeyFieldName = "noSuchField";
  EXPECT_EQ(picker.GetFocusedKeyFieldValue(), OleVariant(int32_t(0)));
  picker.KeyFieldName = "id";

  // The options are read, changed and set back as a whole. MultiSelect and dgMultiSelect are one
  // state seen from two sides; the switch back below goes the other way.
  TDBGridOptions options = picker.GetDBGridOptions();
  options.Include(dgMultiSelect);
  picker.SetDBGridOptions(options);
  EXPECT_TRUE(picker.MultiSelect());
  sites.First();
  const int32_t first = sites.GetRecordID();
  picker.Grid().SelectedRows().SetCurrentRowSelected(true);
  sites.Next();
  sites.Next();
  const int32_t third = sites.GetRecordID();
  picker.Grid().SelectedRows().SetCurrentRowSelected(true);
  // Stands on the second record, which is not selected, so that reading the selected keys would
  // show if it left the cursor on another row.
  sites.Prior();
  const int32_t standing = sites.GetRecordID();
  EXPECT_EQ(picker.GetSelectedCount(), 2);
  // Compares the sum so that the order of the two selected rows does not matter: ids 4 and 9 would
  // give 13 either way.
  EXPECT_EQ(picker.GetSelectedKeyFieldValue(0).ToInteger() + picker.GetSelectedKeyFieldValue(1).ToInteger(),
            first + third);
  EXPECT_EQ(sites.GetRecordID(), standing);
  picker.ClearSelections();
  EXPECT_EQ(picker.GetSelectedCount(), 0);
  picker.SetMultiSelect(false);
  EXPECT_FALSE(picker.GetDBGridOptions().Contains(dgMultiSelect));

  TTestDataSet empty;
  empty.Open();
  TOVDBGridPicker& overEmpty = GridPicker(&Source(empty, "Empty"));
  // An empty dataset has no focused row to count, so the result is 0 where the sites gave 1. Not
  // being a TOVTable, it gets no sorter either.
  EXPECT_EQ(overEmpty.GetSelectedCount(), 0);
  EXPECT_EQ(overEmpty.Grid().SortHandler(), nullptr);
}

TEST_F(DemoPickersTest, TheGridPickerHighlightsTheCurrentRowOnly) {
  TOVTable& sites = Table("BOSite");
  TOVDBGridPicker& picker = GridPicker(&Source(sites, "Sites"));
  sites.Open();
  sites.Next();
  // Lets pending paint and scroll events run, so the picture shows the second record as current.
  QApplication::processEvents();
  const QImage shot = picker.Grid().grab().toImage();
  auto highlighted = [&](int dataRow) {
    // Data rows start below the titles, hence the offset. The sampled pixel lies 2 in from the
    // corner, to hit the cell's background rather than its text or border.
    const TRect cell = picker.Grid().CellRect(picker.Grid().DataToRawColumn(0), dataRow + picker.Grid().TitleOffset());
    return shot.pixelColor(cell.Left + 2, cell.Top + 2) == ColorToQColor(clHighlight);
  };
  EXPECT_FALSE(highlighted(0));
  EXPECT_TRUE(highlighted(1));
  EXPECT_FALSE(highlighted(2));
}

TEST_F(DemoPickersTest, ACellClickReachesTheAppletFirstAsASelectionChangeAndATitleClickSortsOnTheServer) {
  TOVTable& sites = Table("BOSite");
  TOVDBGridPicker& picker = GridPicker(&Source(sites, "Sites"));
  sites.Open();
  for (int i = 0; i < sites.FieldCount(); ++i) sites.Fields()[i]->SetDisplayWidth(8);  // the description in sight
  const int codeColumn = ColumnOf(picker.Grid(), "code");
  const int descriptionColumn = ColumnOf(picker.Grid(), "description");
  ASSERT_NE(dynamic_cast<TOVTableSorter*>(picker.Grid().SortHandler()), nullptr);
  EXPECT_EQ(picker.Grid().SortHandler()->SortDepth(), 1);
  QStringList events;
  picker.OnSelectionChanged = [&](TObject* sender) {
    EXPECT_EQ(sender, &picker);
    events << "selection";
  };
  picker.OnCellClick = [&](TColumn* column) { events << "cell " + column->FieldName(); };
  // Grid row 2 is the second record, as row 0 is the title. The table stands on the first, so the
  // click really changes the selection.
  const TRect cell = picker.Grid().CellRect(picker.Grid().DataToRawColumn(descriptionColumn), 2);
  QTest::mouseClick(picker.Grid().viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
  EXPECT_EQ(events, QStringList({"selection", "cell description"}));
  TObject* keySender = nullptr;
  TObject* doubleClickSender = nullptr;
  picker.OnKeyDown = [&](TObject* sender, uint16_t&, TShiftState) { keySender = sender; };
  picker.OnDblClick = [&](TObject* sender) { doubleClickSender = sender; };
  QTest::keyClick(&picker.Grid(), Qt::Key_Down);
  QTest::mouseDClick(picker.Grid().viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
  // Handlers get the picker as sender, although the events arise in the grid inside it.
  EXPECT_EQ(keySender, &picker);
  EXPECT_EQ(doubleClickSender, &picker);

  QStringList byCode = Codes(sites);
  byCode.sort();
  // Sorting by description first proves the replacement: with a depth of 1 the click on the code
  // title drops it instead of adding a second level.
  ClickTitle(picker.Grid(), descriptionColumn);
  ClickTitle(picker.Grid(), codeColumn);
  ASSERT_EQ(sites.SortFields().Count(), 1);  // one field at a time
  EXPECT_EQ(sites.SortFields().Items(0)->FieldName(), "code");
  EXPECT_EQ(Codes(sites), byCode);
  // A second click on the same title turns the order round.
  ClickTitle(picker.Grid(), codeColumn);
  EXPECT_EQ(sites.SortFields().Items(0)->SortOrder, ovapisoDescending);
  std::reverse(byCode.begin(), byCode.end());
  EXPECT_EQ(Codes(sites), byCode);
}

TEST_F(DemoPickersTest, TheTableSorterSortsByWhatTheServerCanSort) {
  TOVTable& sites = Table("BOSite");
  // The fields are made before the table opens. GroupLkp is calculated, so the server has no such
  // field to sort by.
  auto* code = new TOVStringField(&sites);
  code->SetFieldName("code");
  code->SetSize(100);
  code->SetDataSet(&sites);
  auto* group = new TIntegerField(&sites);
  group->SetFieldName("siteGroupP");
  group->SetDataSet(&sites);
  auto* lookup = new TStringField(&sites);
  lookup->SetFieldName("GroupLkp");
  lookup->SetFieldKind(fkCalculated);
  lookup->SetDataSet(&sites);
  TDataSource& source = Source(sites, "Sites");
  TOVDBGrid grid(nullptr);
  grid.SetDataSource(&source);
  for (const char* name : {"code", "siteGroupP", "GroupLkp"}) AddColumn(grid, name);
  TOVTableSorter sorter(nullptr);
  sorter.Set_SortDepth(3);
  grid.SetSortHandler(&sorter);
  TOVSubstituteSort* substitute = sorter.SubstituteSorts().Add();
  substitute->FieldName = "GroupLkp";
  substitute->SubstituteFieldName = "siteGroupP.code";
  EXPECT_EQ(substitute->DisplayName(), "( GroupLkp ---> siteGroupP.code )");
  EXPECT_TRUE(FindClass(u"TOVTableSorter"));
  EXPECT_EQ(sorter.SubstituteSorts().Get_ItemBySubstituteFieldName("siteGroupP.code"), substitute);
  // This search is case-sensitive: "grouplkp" does not find "GroupLkp".
  EXPECT_EQ(sorter.SubstituteSorts().Get_ItemByFieldName("grouplkp"), nullptr);
  sites.Open();

  // Replaces the sorter's levels, applies them and returns the field names the table ended up
  // with, joined by semicolons; an empty string means no sort field was left.
  auto sortBy = [&](std::vector<std::pair<TField*, TOVSortOrder>> levels) {
    sorter.Clear();
    for (auto [field, order] : levels) sorter.Add(field, order);
    bool done = false;
    sorter.Sort(done);
    EXPECT_TRUE(done);
    QStringList names;
    for (int i = 0; i < sites.SortFields().Count(); ++i) names << sites.SortFields().Items(i)->FieldName();
    return names.join(';');
  };
  // A lookup column with a substitute sorts by its path.
  EXPECT_EQ(sortBy({{lookup, ovsoSortDescending}}), "siteGroupP.code");
  EXPECT_EQ(sites.SortFields().Items(0)->SortOrder, ovapisoDescending);
  // The sorter keeps the name of the grid's column; only the table receives the substitute path.
  EXPECT_EQ(sorter.Get_FieldName(0), "GroupLkp");
  // Without it (or with an empty path) the calculated column drops out.
  substitute->SubstituteFieldName.clear();
  EXPECT_EQ(sortBy({{lookup, ovsoSortAscending}}), "");
  EXPECT_EQ(sortBy({{lookup, ovsoSortAscending}, {code, ovsoSortDescending}}), "code");
  QStringList byCode = Codes(sites);
  // Ascending when read backwards means descending, with equal codes allowed.
  EXPECT_TRUE(std::is_sorted(byCode.rbegin(), byCode.rend()));

  // The table's sort back in the titles: a column for each field it shows.
  substitute->SubstituteFieldName = "siteGroupP.code";
  TOVSortFields current(nullptr);
  // Description has no column in this grid and is skipped, and the path maps back to GroupLkp.
  // Code therefore moves from index 2 in the table to index 1 in the sorter.
  for (const char* name : {"description", "siteGroupP.code", "code"}) current.Add()->SetFieldName(name);
  current.Items(2)->SortOrder = ovapisoDescending;
  sites.Close();
  sites.SetSortFields(current);
  sites.Open();
  grid.SetSortHandler(nullptr);
  grid.SetSortHandler(&sorter);
  sorter.UpdateCurrentSort();
  ASSERT_EQ(sorter.Count(), 2);
  EXPECT_EQ(sorter.Get_FieldName(0), "GroupLkp");
  EXPECT_EQ(sorter.Get_FieldName(1), "code");
  EXPECT_EQ(sorter.Get_FieldSortOrder(1), ovsoSortDescending);
}

TEST_F(DemoPickersTest, TheTableSorterRefusesAnotherDataSetBeforeChangingAnything) {
  TTestDataSet other;
  other.Open();
  TDataSource& source = Source(other, "Others");
  TOVDBGrid grid(nullptr);
  grid.SetDataSource(&source);
  TOVTableSorter sorter(nullptr);
  grid.SetSortHandler(&sorter);
  // Adding a level is accepted for any dataset here; the class is checked only when the sort is
  // applied or read back.
  sorter.Add(other.Fields()[0], ovsoSortAscending);
  bool done = false;
  try {
    sorter.Sort(done);
    ADD_FAILURE() << "no error";
  } catch (const EIncompatibleDataSet& e) {
    EXPECT_EQ(e.Message(), "Others.DataSet must be a TOVTable, not a TTestDataSet.");
  }
  EXPECT_FALSE(done);
  // The level added before is still there, and done stayed false: the check comes ahead of any
  // change. Reading the sort back below must likewise fail before it clears the levels.
  EXPECT_EQ(sorter.Count(), 1);
  EXPECT_THROW(sorter.UpdateCurrentSort(), EIncompatibleDataSet);
  EXPECT_EQ(sorter.Count(), 1);
}

}  // namespace
