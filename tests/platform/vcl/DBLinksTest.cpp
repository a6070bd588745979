// Data sources, data links and the bookmark list against the in-memory test
// dataset: what links are told, their window of the dataset's buffers.

#include <gtest/gtest.h>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Ten people, ID 1 to 10, behind one source. The tests attach links to the source, move or change
// the dataset, and compare what each link recorded in its log and which rows it sees.
class DataLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds = new TTestDataSet;
    ds->SetName("People");
    ds->Fill(10);
    source = new TDataSource(nullptr);
    source->SetName("PeopleSource");
    source->SetDataSet(ds);
  }
  // Links go first, then the source, then the dataset, so nothing is freed while something is
  // still attached to it.
  void TearDown() override {
    for (TDataLink* l : links) delete l;
    source->Free();
    ds->Free();
  }
  // Attaches a link with a window of count rows. TearDown deletes it, so a test must not delete it
  // as well.
  TRecordingLink* AddLink(int count) {
    auto* l = new TRecordingLink(count);
    l->SetDataSource(source);
    links.push_back(l);
    return l;
  }
  int Id() const { return ds->FieldByName("ID")->Value().ToInteger(); }
  // The ID of every row of a link's window, read the way a grid paints them.
  static std::vector<int> WindowIds(TDataLink* l) {
    std::vector<int> ids;
    // SetActiveRecord makes the dataset's fields read from another row of the window. The old row
    // is put back at the end, or the fields would go on reading the last row.
    const int active = l->ActiveRecord();
    for (int row = 0; row < l->RecordCount(); ++row) {
      l->SetActiveRecord(row);
      ids.push_back(l->DataSet()->FieldByName("ID")->Value().ToInteger());
    }
    l->SetActiveRecord(active);
    return ids;
  }

  TTestDataSet* ds = nullptr;
  TDataSource* source = nullptr;
  std::vector<TDataLink*> links;
};

// Follows one link through a whole edit and fixes the order of what it is told, since a control
// relies on that order.
TEST_F(DataLinkTest, LinksHearOfOpeningEditingPostingAndClosing) {
  TRecordingLink* l = AddLink(1);
  int stateChanges = 0;
  source->OnStateChange = [&](TObject* sender) {
    EXPECT_EQ(sender, source);
    ++stateChanges;
  };
  EXPECT_FALSE(l->Active());
  ds->Open();
  EXPECT_TRUE(l->Active());
  EXPECT_EQ(source->State(), dsBrowse);
  EXPECT_EQ(l->log, (QStringList{"active", "layout"}));

  l->log.clear();
  ds->Edit();
  EXPECT_TRUE(l->Editing());
  // "checkbrowse" comes before the state changes. "record -" names no field, which means the whole
  // record has to be read again.
  EXPECT_EQ(l->log, (QStringList{"checkbrowse", "editing", "record -"}));

  l->log.clear();
  ds->FieldByName("Name")->SetValue("changed");
  ds->Post();
  // The first entry comes from SetValue, the rest from Post. "update" has to come before "not
  // editing", because it is the last chance for a link to hand its value to the record.
  EXPECT_EQ(l->log, (QStringList{"record Name", "update", "checkbrowse", "not editing", "changed"}));

  l->log.clear();
  ds->Close();
  EXPECT_EQ(l->log, QStringList{"inactive"});
  EXPECT_EQ(stateChanges, 4);  // browse, edit, browse, inactive
}

// The dataset stays open and moves, but everything behind the source sees it as closed and hears
// nothing. Enabling the source makes the link active again without opening anything.
TEST_F(DataLinkTest, ADisabledSourceLeavesItsLinksInactive) {
  TRecordingLink* l = AddLink(1);
  ds->Open();
  source->SetEnabled(false);
  EXPECT_FALSE(l->Active());
  EXPECT_EQ(source->State(), dsInactive);
  l->log.clear();
  ds->Next();
  EXPECT_TRUE(l->log.isEmpty());
  source->SetEnabled(true);
  EXPECT_TRUE(l->Active());
}

// The number of buffers is the largest any link asks for, 12 here. Only 10 records exist, so the
// large link sees 10 rows, and the small one still sees its own 5.
TEST_F(DataLinkTest, TheDatasetKeepsBuffersForItsLargestLink) {
  TRecordingLink* small = AddLink(5);
  ds->Open();
  EXPECT_EQ(ds->BufferCount(), 5);
  TRecordingLink* large = AddLink(12);
  EXPECT_EQ(ds->BufferCount(), 12);
  EXPECT_EQ(ds->BufferedRecordCount(), 10);
  EXPECT_EQ(large->RecordCount(), 10);
  EXPECT_EQ(small->RecordCount(), 5);
  large->SetDataSource(nullptr);
  EXPECT_EQ(ds->BufferCount(), 5);
  EXPECT_FALSE(large->Active());
  EXPECT_THROW(small->SetBufferCount(0), EInvalidArgument);
}

TEST_F(DataLinkTest, ShrinkingTheWindowKeepsTheCurrentRecord) {
  TRecordingLink* l = AddLink(8);
  ds->Open();
  // From record 1 to record 7, the seventh row of the window and thus outside the three rows that
  // remain after shrinking.
  ds->MoveBy(6);
  ASSERT_EQ(Id(), 7);
  l->SetBufferCount(3);
  EXPECT_EQ(ds->BufferCount(), 3);
  EXPECT_EQ(Id(), 7);
  const std::vector<int> ids = WindowIds(l);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[size_t(l->ActiveRecord())], 7);
  // Which three records remain is left open, as long as they follow one another and 7 is the
  // active one.
  EXPECT_EQ(ids[1] - ids[0], 1);
  EXPECT_EQ(ids[2] - ids[1], 1);
}

// The new row stands before record 3, and at first there is no link to show it. When the window
// grows, record 3 must not be lost behind the new row: it appears after Post.
TEST_F(DataLinkTest, AWindowThatGrowsDuringAnInsertSkipsNoRecord) {
  ds->Open();
  for (int i = 1; i < 3; ++i) ds->Next();
  ds->Insert();
  ds->FieldByName("ID")->SetValue(99);
  TRecordingLink* grid = AddLink(5);
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(WindowIds(grid), (std::vector<int>{1, 2, 99})) << "nothing follows the row until it is posted";
  ds->Post();
  EXPECT_EQ(WindowIds(grid), (std::vector<int>{1, 2, 99, 3, 4}));
}

// Each step from the first record: the link's row of the current record and
// how far its window scrolled.
TEST_F(DataLinkTest, ScrollingMovesTheWindowOnlyAtItsEdges) {
  // The link with three rows scrolls only when the record leaves its window. The link with one row
  // scrolls on every move, by the full distance.
  TRecordingLink* grid = AddLink(3);
  TRecordingLink* field = AddLink(1);
  ds->Open();
  struct Step {
    int moveBy;
    int id, gridRow;
    QString gridHeard, fieldHeard;
  };
  // Before the move by 5 the window shows records 1 to 3. Record 6 becomes its last row, so it
  // shows 4 to 6 and has scrolled by 3. Going back 4 makes record 2 the first row, which shows 2
  // to 4 and scrolls by -2.
  const Step steps[] = {
      {1, 2, 1, "scrolled 0", "scrolled 1"},  {1, 3, 2, "scrolled 0", "scrolled 1"},
      {1, 4, 2, "scrolled 1", "scrolled 1"},  {-1, 3, 1, "scrolled 0", "scrolled -1"},
      {-1, 2, 0, "scrolled 0", "scrolled -1"}, {-1, 1, 0, "scrolled -1", "scrolled -1"},
      {5, 6, 2, "scrolled 3", "scrolled 5"},  {-4, 2, 0, "scrolled -2", "scrolled -4"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "to " << s.id);
    grid->log.clear();
    field->log.clear();
    ds->MoveBy(s.moveBy);
    EXPECT_EQ(Id(), s.id);
    EXPECT_EQ(grid->ActiveRecord(), s.gridRow);
    EXPECT_EQ(field->ActiveRecord(), 0);
    // A link is told of every move, even when its window stands still: "scrolled 0" means that
    // only the active row changed.
    EXPECT_EQ(grid->log, (QStringList{"checkbrowse", s.gridHeard}));
    EXPECT_EQ(field->log, (QStringList{"checkbrowse", s.fieldHeard}));
  }
}

TEST_F(DataLinkTest, AWindowOfFortyRowsHoldsConsecutiveRecordsAllTheWay) {
  ds->rows.clear();
  ds->Fill(200);
  TRecordingLink* grid = AddLink(40);
  ds->Open();
  int scrolled = 0;
  int steps = 0;
  // Adds up the scrolling reported for each step. The last Next, from record 200, only reaches the
  // end and moves no window, so nothing is missed by not reading its log.
  for (; !ds->Eof(); ds->Next(), ++steps) {
    for (const QString& line : grid->log)
      if (line.startsWith("scrolled ")) scrolled += line.mid(9).toInt();
    grid->log.clear();
    // Looking at all 40 rows is done only on every 37th step and on the last few, where the window
    // has reached the end.
    if (steps % 37 == 0 || steps > 195) {
      const std::vector<int> ids = WindowIds(grid);
      ASSERT_EQ(ids.size(), 40u);
      EXPECT_EQ(ids.back() - ids.front(), 39);
      EXPECT_EQ(ids[size_t(grid->ActiveRecord())], Id());
    }
  }
  EXPECT_EQ(steps, 200);
  EXPECT_EQ(scrolled, 160) << "the window moved from records 1-40 to 161-200";
  // Rows count from 0, so 39 is the last valid one.
  EXPECT_THROW(grid->SetActiveRecord(40), EListError);
  EXPECT_THROW(grid->SetActiveRecord(-1), EListError);
}

TEST_F(DataLinkTest, FieldAndLayoutChangesReachLinksAndTheSource) {
  TRecordingLink* l = AddLink(1);
  std::vector<TField*> changed;
  source->OnDataChange = [&](TObject*, TField* f) { changed.push_back(f); };
  ds->Open();
  ds->Edit();
  l->log.clear();
  changed.clear();
  TField* name = ds->FieldByName("Name");
  name->SetValue("changed");
  EXPECT_EQ(l->log, QStringList{"record Name"});
  EXPECT_EQ(changed, std::vector<TField*>{name});
  // Ends the edit, so that the log cleared below holds only the layout change.
  ds->Cancel();

  l->log.clear();
  name->SetVisible(false);
  EXPECT_EQ(l->log, QStringList{"layout"});
}

// The link can neither start an edit nor take part in one started elsewhere. When the setting is
// taken back during an edit, the link joins it at once.
TEST_F(DataLinkTest, AReadOnlyLinkDoesNotEdit) {
  TRecordingLink* l = AddLink(1);
  l->SetReadOnly(true);
  ds->Open();
  EXPECT_FALSE(l->Edit());
  EXPECT_EQ(ds->State(), dsBrowse);
  ds->Edit();
  EXPECT_FALSE(l->Editing());
  l->SetReadOnly(false);
  EXPECT_TRUE(l->Editing());
}

TEST_F(DataLinkTest, CircularMasterLinksAreRefused) {
  // Orders is the detail of People through PeopleSource; OrdersSource shows Orders.
  auto* orders = new TTestDataSet;
  orders->SetName("Orders");
  orders->SetMasterSource(source);
  auto* ordersSource = new TDataSource(nullptr);
  ordersSource->SetName("OrdersSource");
  ordersSource->SetDataSet(orders);

  // A dataset is linked to a source if the way from that source, over its dataset and that one's
  // master source, leads back to the dataset. OrdersSource shows Orders, whose master is
  // PeopleSource, which shows People. People has no master, so the way ends there.
  EXPECT_TRUE(ds->IsLinkedTo(source));
  EXPECT_TRUE(ds->IsLinkedTo(ordersSource));
  EXPECT_FALSE(orders->IsLinkedTo(source));
  EXPECT_TRUE(source->IsLinkedTo(orders));
  EXPECT_FALSE(ordersSource->IsLinkedTo(ds));

  try {
    ds->SetMasterSource(ordersSource);
    ADD_FAILURE() << "People became the detail of its own detail";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "People: Circular datalinks are not allowed");
  }
  try {
    // PeopleSource is the master of Orders, so showing Orders would make Orders its own master.
    source->SetDataSet(orders);
    ADD_FAILURE() << "a master source showed its own detail";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "PeopleSource: Circular datalinks are not allowed");
  }
  // The refused call must leave the source on its old dataset.
  EXPECT_EQ(source->DataSet(), ds);
  ordersSource->Free();
  orders->Free();
}

TEST_F(DataLinkTest, FreeingASourceOrALinkLetsGo) {
  TRecordingLink* l = AddLink(6);
  ds->Open();
  // Made without AddLink because the test deletes it itself.
  auto* other = new TRecordingLink(9);
  other->SetDataSource(source);
  EXPECT_EQ(ds->BufferCount(), 9);
  delete other;
  EXPECT_EQ(ds->BufferCount(), 6);

  source->Free();
  // TearDown frees whatever source points to, so a new one takes the place of the one just freed.
  source = new TDataSource(nullptr);
  EXPECT_EQ(l->DataSource(), nullptr);
  EXPECT_FALSE(l->Active());
  // One buffer remains for the current record even when no link is attached.
  EXPECT_EQ(ds->BufferCount(), 1);
}

// ---- TFieldDataLink

class FieldDataLinkTest : public DataLinkTest {
 protected:
  // The handlers play the part of a control: they note what they hear, and on OnUpdateData they
  // write "typed" into the field, as an edit control would with its text. The name is set while
  // the dataset is closed, so the field is looked up only on opening.
  void SetUp() override {
    DataLinkTest::SetUp();
    fieldLink = new TFieldDataLink;
    links.push_back(fieldLink);
    fieldLink->OnDataChange = [this](TObject*) { heard << "data"; };
    fieldLink->OnActiveChange = [this](TObject*) { heard << "active"; };
    fieldLink->OnEditingChange = [this](TObject*) { heard << (fieldLink->Editing() ? "editing" : "not editing"); };
    fieldLink->OnUpdateData = [this](TObject*) {
      heard << "update";
      fieldLink->Field()->SetValue("typed");
    };
    fieldLink->SetFieldName("Name");
    fieldLink->SetDataSource(source);
  }
  TFieldDataLink* fieldLink = nullptr;
  QStringList heard;
};

TEST_F(FieldDataLinkTest, TheFieldIsFoundWhileTheLinkIsActive) {
  EXPECT_EQ(fieldLink->Field(), nullptr);
  ds->Open();
  EXPECT_EQ(fieldLink->Field(), ds->FieldByName("Name"));
  // Found on activation, shown again for the layout change that follows.
  EXPECT_EQ(heard, (QStringList{"data", "active", "data"}));
  heard.clear();
  ds->Next();
  EXPECT_EQ(heard, QStringList{"data"});
  // While the link is active a name is looked up at once, so an unknown one raises here and not
  // later.
  EXPECT_THROW(fieldLink->SetFieldName("Nope"), EDatabaseError);
  fieldLink->SetFieldName("ID");
  EXPECT_EQ(fieldLink->Field(), ds->FieldByName("ID"));
  ds->Close();
  EXPECT_EQ(fieldLink->Field(), nullptr);
}

TEST_F(FieldDataLinkTest, EditModifiedAndUpdateRecordHandTheControlsValueOver) {
  ds->Open();
  EXPECT_TRUE(fieldLink->CanModify());
  heard.clear();
  EXPECT_TRUE(fieldLink->Edit());
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_EQ(heard, (QStringList{"editing", "data"}));

  heard.clear();
  // Marks the control's text as changed. Post then asks for it through OnUpdateData, the handler
  // writes "typed", and the value reaches the row.
  fieldLink->Modified();
  ds->Post();
  EXPECT_TRUE(heard.contains("update"));
  EXPECT_FALSE(fieldLink->IsModified());
  EXPECT_EQ(ds->rows[0].values[1].ToString(), "typed");

  // Without a change the control is not asked.
  heard.clear();
  fieldLink->Edit();
  ds->Post();
  EXPECT_FALSE(heard.contains("update"));

  fieldLink->Edit();
  fieldLink->Modified();
  // Drops the change without writing it.
  fieldLink->Reset();
  EXPECT_FALSE(fieldLink->IsModified());
  ds->Cancel();
}

TEST_F(FieldDataLinkTest, NothingToModifyMeansNoEdit) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"read-only dataset", [this] { ds->readOnly = true; }},
      {"read-only field", [this] { ds->FieldByName("Name")->SetReadOnly(true); }},
      {"read-only link", [this] { fieldLink->SetReadOnly(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds->Open();
    // Runs after Open, since one of the cases needs the field of the open dataset.
    c.setUp();
    EXPECT_FALSE(fieldLink->CanModify());
    EXPECT_FALSE(fieldLink->Edit());
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Close();
    ds->readOnly = false;
    fieldLink->SetReadOnly(false);
  }
}

// ---- TBookmarkList

TEST_F(DataLinkTest, TheBookmarkListKeepsSelectedRowsInRecordOrder) {
  // Row 0 stands first although it was added last, so a list sorted by row ids instead of
  // positions would fail below.
  ds->AddRow({0, "top"}, 0);  // the first row has the largest id
  TRecordingLink* grid = AddLink(4);
  TBookmarkList selected(grid);
  int changes = 0;
  selected.OnChange = [&](TObject*) { ++changes; };
  ds->Open();
  // Walks from the first record to the given ID and selects it. The ID must exist, as the loop has
  // no other end.
  auto select = [&](int id) {
    ds->First();
    while (Id() != id) ds->Next();
    selected.SetCurrentRowSelected(true);
  };
  select(5);
  select(0);
  select(8);
  // Selecting a row twice neither adds it again nor calls OnChange, so both counts stay at 3.
  select(5);  // selected already
  EXPECT_EQ(selected.Count(), 3);
  EXPECT_EQ(changes, 3);
  std::vector<int> order;
  for (int i = 0; i < selected.Count(); ++i) {
    ds->GotoBookmark(selected.Items(i));
    order.push_back(Id());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 5, 8}));

  ds->GotoBookmark(selected.Items(1));
  EXPECT_TRUE(selected.CurrentRowSelected());
  ds->Next();
  EXPECT_FALSE(selected.CurrentRowSelected());
  int index = -1;
  // The dataset is on record 6, which is not selected. Find then gives the place where it would be
  // inserted: after 0 and 5 and before 8, at index 2.
  EXPECT_FALSE(selected.Find(ds->GetBookmark(), index));
  EXPECT_EQ(index, 2);
  ds->Prior();
  selected.SetCurrentRowSelected(false);
  EXPECT_EQ(selected.Count(), 2);
  EXPECT_EQ(selected.IndexOf(ds->GetBookmark()), -1);

  // Rows deleted elsewhere drop out on Refresh; Delete deletes the selected rows.
  ds->GotoBookmark(selected.Items(0));
  // Copied before the deletion, because Refresh takes the entry out of the list.
  const TBookmark topRow = selected.Items(0);
  ds->Delete();
  EXPECT_TRUE(selected.Refresh());
  EXPECT_EQ(selected.Count(), 1);
  // Refresh answers whether it removed anything, and the second time nothing is left to remove.
  EXPECT_FALSE(selected.Refresh());
  selected.Delete();
  EXPECT_EQ(selected.Count(), 0);
  // Eleven rows, less the one deleted directly and record 8 deleted through the list.
  EXPECT_EQ(ds->rows.size(), 9u);
  EXPECT_FALSE(ds->BookmarkValid(topRow));

  select(3);
  // Bookmarks mean nothing once the link is inactive, so the list empties itself.
  selected.LinkActive(false);
  EXPECT_EQ(selected.Count(), 0);
  ds->Close();
  EXPECT_THROW(selected.CurrentRowSelected(), EDatabaseError);
}

}  // namespace
