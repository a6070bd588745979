// The dataset base against a small in-memory descendant: states, events in
// their order, navigation, editing, bookmarks, the buffer window.

#include <gtest/gtest.h>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ds = NewPeople(10); }
  static TTestDataSet* NewPeople(int rows) {
    auto* d = new TTestDataSet;
    d->SetName("People");
    d->Fill(rows);
    return d;
  }
  void TearDown() override {
    DropLink();
    ds->Free();
  }

  // Every event of the dataset, by name, into events.
  void RecordEvents() {
    auto note = [this](const char* name) { return [this, name](TDataSet*) { events << name; }; };
    ds->BeforeOpen = note("BeforeOpen");
    ds->AfterOpen = note("AfterOpen");
    ds->BeforeClose = note("BeforeClose");
    ds->AfterClose = note("AfterClose");
    ds->BeforeInsert = note("BeforeInsert");
    ds->AfterInsert = note("AfterInsert");
    ds->BeforeEdit = note("BeforeEdit");
    ds->AfterEdit = note("AfterEdit");
    ds->BeforePost = note("BeforePost");
    ds->AfterPost = note("AfterPost");
    ds->BeforeCancel = note("BeforeCancel");
    ds->AfterCancel = note("AfterCancel");
    ds->BeforeDelete = note("BeforeDelete");
    ds->AfterDelete = note("AfterDelete");
    ds->BeforeScroll = note("BeforeScroll");
    ds->AfterScroll = note("AfterScroll");
    ds->OnNewRecord = note("OnNewRecord");
  }
  // A data link with a window of count rows on the dataset.
  TRecordingLink* Link(int count) {
    source = new TDataSource(nullptr);
    source->SetDataSet(ds);
    link = new TRecordingLink(count);
    link->SetDataSource(source);
    return link;
  }
  void DropLink() {
    delete link;
    delete source;
    link = nullptr;
    source = nullptr;
  }
  int Id() const { return ds->FieldByName("ID")->Value().ToInteger(); }
  QString Name() const { return ds->FieldByName("Name")->Value().ToString(); }
  void GoTo(int id) {
    ds->First();
    while (!ds->Eof() && Id() != id) ds->Next();
    ASSERT_EQ(Id(), id);
  }
  std::vector<int> WalkForward() {
    std::vector<int> ids;
    for (ds->First(); !ds->Eof(); ds->Next()) ids.push_back(Id());
    return ids;
  }
  static QString MessageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const Exception& e) {
      return e.ClassName() + ": " + e.Message();
    }
    return "no error";
  }

  TTestDataSet* ds = nullptr;
  TDataSource* source = nullptr;
  TRecordingLink* link = nullptr;
  QStringList events;
};

TEST_F(DataSetTest, OpenAndCloseRunTheirEventsAndCreateDefaultFields) {
  RecordEvents();
  EXPECT_EQ(ds->State(), dsInactive);
  ds->Open();
  EXPECT_EQ(events, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll"}));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_TRUE(ds->DefaultFields());
  ASSERT_EQ(ds->FieldCount(), 2);
  EXPECT_EQ(ds->Fields()[1]->FieldName(), "Name");
  EXPECT_EQ(ds->Fields()[1]->FieldNo(), 2);
  EXPECT_EQ(ds->Fields()[1]->DataType(), ftString);
  EXPECT_EQ(ds->Fields()[1]->Size(), 40);
  EXPECT_EQ(Name(), "row 1");

  events.clear();
  ds->Close();
  EXPECT_EQ(events, (QStringList{"BeforeClose", "AfterClose"}));
  EXPECT_EQ(ds->State(), dsInactive);
  EXPECT_EQ(ds->FieldCount(), 0) << "default fields go with the close";
}

TEST_F(DataSetTest, FieldDefinitionsAreReadWithoutOpening) {
  ds->FieldDefs().Update();
  EXPECT_FALSE(ds->Active());
  EXPECT_FALSE(ds->calls.contains("InternalOpen"));
  ASSERT_EQ(ds->FieldDefs().Count(), 2);
  EXPECT_EQ(ds->FieldDefs().Find("name")->FieldNo(), 2);
  EXPECT_THROW(ds->FieldDefs().Find("Nope"), EDatabaseError);
  EXPECT_THROW(ds->FieldDefs().Add("ID", ftString), EDatabaseError) << "names are unique";
  ds->DataEvent(dePropertyChange);
  EXPECT_FALSE(ds->FieldDefs().Updated());
}

TEST_F(DataSetTest, AnEmptyDatasetOpensWithoutScrollEvent) {
  ds->rows.clear();
  RecordEvents();
  ds->Open();
  EXPECT_EQ(events, (QStringList{"BeforeOpen", "AfterOpen"}));
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Bof() && ds->Eof());
  EXPECT_TRUE(ds->FieldByName("Name")->IsNull());
}

TEST_F(DataSetTest, AFailedOpenLeavesTheDatasetClosed) {
  struct Case {
    const char* what;
    std::function<void(TTestDataSet*)> breakIt;
    QString message;
  };
  const Case cases[] = {
      {"the open step fails", [](TTestDataSet* d) { d->onInternalOpen = [] { DatabaseError("no table"); }; },
       "EDatabaseError: no table"},
      {"a persistent field the records do not have",
       [](TTestDataSet* d) {
         auto* field = new TField(d);
         field->SetFieldName("Missing");
         field->SetDataSet(d);
       },
       "EDatabaseError: People: Field 'Missing' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestDataSet* d = NewPeople(3);
    c.breakIt(d);
    bool afterOpen = false;
    d->AfterOpen = [&](TDataSet*) { afterOpen = true; };
    EXPECT_EQ(MessageOf([&] { d->Open(); }), c.message);
    EXPECT_FALSE(d->Active());
    EXPECT_FALSE(afterOpen);
    EXPECT_EQ(d->calls.last(), "InternalClose");
    d->Free();
  }
}

TEST_F(DataSetTest, PersistentFieldsStayAcrossCloseAndNamesAreChecked) {
  auto* name = new TField(ds);
  name->SetFieldName("Name");
  name->SetDataSet(ds);
  ds->Open();
  EXPECT_FALSE(ds->DefaultFields());
  EXPECT_EQ(ds->FieldCount(), 1);
  EXPECT_EQ(name->FieldNo(), 2);
  EXPECT_EQ(name->Value().ToString(), "row 1");
  EXPECT_EQ(MessageOf([&] { ds->FieldByName("Nope"); }), "EDatabaseError: People: Field 'Nope' not found");
  EXPECT_EQ(MessageOf([&] { name->SetFieldName("Other"); }),
            "EDatabaseError: People: Cannot perform this operation on an open dataset");
  ds->Close();
  EXPECT_EQ(ds->FieldCount(), 1);
  EXPECT_EQ(name->FieldNo(), 0);

  auto* twin = new TField(ds);
  twin->SetFieldName("name");
  EXPECT_EQ(MessageOf([&] { twin->SetDataSet(ds); }), "EDatabaseError: People: Duplicate field name 'name'");
}

TEST_F(DataSetTest, FreeingAFieldOfAnOpenDatasetClosesIt) {
  auto* name = new TField(ds);
  name->SetFieldName("Name");
  name->SetDataSet(ds);
  ds->Open();
  name->Free();
  EXPECT_FALSE(ds->Active());
  EXPECT_EQ(ds->FieldCount(), 0);
}

TEST_F(DataSetTest, ActiveSetWhileLoadingOpensWhenLoaded) {
  ds->BeginLoading();
  ds->SetActive(true);
  EXPECT_FALSE(ds->Active());
  ds->EndLoading();
  EXPECT_TRUE(ds->Active());
}

TEST_F(DataSetTest, NavigationReachesBothEnds) {
  for (int count : {0, 1, 3, 12}) {
    SCOPED_TRACE(count);
    ds->rows.clear();
    ds->Fill(count);
    Link(4);  // a window smaller than some of the record sets
    ds->Open();
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(ds->Eof(), count == 0);
    EXPECT_EQ(ds->IsEmpty(), count == 0);

    std::vector<int> expected;
    for (int i = 1; i <= count; ++i) expected.push_back(i);
    EXPECT_EQ(WalkForward(), expected);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->MoveBy(1), 0);

    std::vector<int> backwards;
    for (ds->Last(); !ds->Bof(); ds->Prior()) backwards.push_back(Id());
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backwards, expected);
    EXPECT_EQ(ds->MoveBy(-1), 0);
    ds->Close();
    DropLink();
  }
}

TEST_F(DataSetTest, MoveByStopsAtTheEndsAndCountsWhatItMoved) {
  Link(3);
  ds->Open();
  RecordEvents();
  EXPECT_EQ(ds->MoveBy(4), 4);
  EXPECT_EQ(Id(), 5);
  EXPECT_EQ(events, (QStringList{"BeforeScroll", "AfterScroll"}));
  EXPECT_EQ(ds->MoveBy(25), 5);
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(Id(), 10);
  EXPECT_EQ(ds->MoveBy(-30), -9);
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(Id(), 1);
}

TEST_F(DataSetTest, RecNoAndRecordCountComeFromTheDescendant) {
  Link(3);
  ds->Open();
  EXPECT_EQ(ds->RecordCount(), 10);
  ds->SetRecNo(7);
  EXPECT_EQ(Id(), 7);
  EXPECT_EQ(ds->RecNo(), 7);
  EXPECT_EQ(link->ActiveRecord(), 1) << "the record is centred in the window";
  ds->Close();
  EXPECT_EQ(MessageOf([&] { ds->RecordCount(); }),
            "EDatabaseError: People: Cannot perform this operation on a closed dataset");
}

TEST_F(DataSetTest, EditAndPostWriteTheRecordInTheirOrder) {
  ds->Open();
  RecordEvents();
  ds->Edit();
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_FALSE(ds->Modified());
  ds->FieldByName("Name")->SetValue("changed");
  EXPECT_TRUE(ds->Modified());
  EXPECT_EQ(ds->rows[0].values[1].ToString(), "row 1") << "nothing is written before the post";
  ds->Post();
  EXPECT_EQ(events, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_FALSE(ds->Modified());
  EXPECT_EQ(ds->rows[0].values[1].ToString(), "changed");
  EXPECT_EQ(Name(), "changed");
}

TEST_F(DataSetTest, AnExceptionInBeforePostLeavesTheRecordInEdit) {
  ds->Open();
  ds->BeforePost = [](TDataSet*) { DatabaseError("not yet"); };
  ds->Edit();
  ds->FieldByName("Name")->SetValue("changed");
  EXPECT_THROW(ds->Post(), EDatabaseError);
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_TRUE(ds->Modified());
  EXPECT_EQ(Name(), "changed");
  EXPECT_FALSE(ds->calls.contains("InternalPost"));

  ds->BeforePost = nullptr;
  ds->Post();
  EXPECT_EQ(ds->rows[0].values[1].ToString(), "changed");
}

TEST_F(DataSetTest, CancelRestoresTheRecord) {
  ds->Open();
  RecordEvents();
  ds->Edit();
  ds->FieldByName("Name")->SetValue("changed");
  ds->Cancel();
  EXPECT_EQ(events, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Name(), "row 1");
}

TEST_F(DataSetTest, MovingOnPostsAModifiedEditAndCancelsAnUnmodifiedOne) {
  ds->Open();
  ds->Edit();
  ds->FieldByName("Name")->SetValue("changed");
  ds->Next();
  EXPECT_EQ(ds->rows[0].values[1].ToString(), "changed");
  EXPECT_EQ(Id(), 2);

  ds->calls.clear();
  ds->Edit();
  ds->Next();
  EXPECT_FALSE(ds->calls.contains("InternalPost"));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Id(), 3);
}

TEST_F(DataSetTest, OperationsOutsideTheirStateRaiseThePlatformsTexts) {
  struct Case {
    const char* what;
    std::function<void(TTestDataSet*)> setUp;
    std::function<void(TTestDataSet*)> action;
    QString message;
  };
  const Case cases[] = {
      {"post while browsing", [](TTestDataSet* d) { d->Open(); }, [](TTestDataSet* d) { d->Post(); },
       "People: Dataset not in edit or insert mode"},
      {"edit a read-only dataset",
       [](TTestDataSet* d) {
         d->readOnly = true;
         d->Open();
       },
       [](TTestDataSet* d) { d->Edit(); }, "People: Cannot modify a read-only dataset"},
      {"insert into a read-only dataset",
       [](TTestDataSet* d) {
         d->readOnly = true;
         d->Open();
       },
       [](TTestDataSet* d) { d->Append(); }, "People: Cannot modify a read-only dataset"},
      {"delete from a read-only dataset",
       [](TTestDataSet* d) {
         d->readOnly = true;
         d->Open();
       },
       [](TTestDataSet* d) { d->Delete(); }, "People: Cannot modify a read-only dataset"},
      {"delete from an empty dataset",
       [](TTestDataSet* d) {
         d->rows.clear();
         d->Open();
       },
       [](TTestDataSet* d) { d->Delete(); }, "People: Cannot perform this operation on an empty dataset"},
      {"move a closed dataset", [](TTestDataSet*) {}, [](TTestDataSet* d) { d->Next(); },
       "People: Cannot perform this operation on a closed dataset"},
      {"edit a closed dataset", [](TTestDataSet*) {}, [](TTestDataSet* d) { d->Edit(); },
       "People: Cannot perform this operation on a closed dataset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestDataSet* d = NewPeople(3);
    c.setUp(d);
    EXPECT_EQ(MessageOf([&] { c.action(d); }), "EDatabaseError: " + c.message);
    EXPECT_TRUE(d->State() == dsBrowse || d->State() == dsInactive);
    d->Free();
  }
}

TEST_F(DataSetTest, InsertPutsTheNewRowBeforeTheCurrentOne) {
  ds->Open();
  GoTo(3);
  RecordEvents();
  ds->Insert();
  EXPECT_EQ(events, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_TRUE(ds->FieldByName("ID")->IsNull());
  ds->FieldByName("ID")->SetValue(99);
  ds->Post();
  EXPECT_EQ(ds->rows[2].values[0].ToInteger(), 99);
  EXPECT_EQ(Id(), 99) << "the dataset stays on the new record";
  ds->Next();
  EXPECT_EQ(Id(), 3);
  EXPECT_EQ(ds->rows.size(), 11u);
}

TEST_F(DataSetTest, AppendAddsAtTheEnd) {
  Link(4);
  ds->Open();
  ds->Append();
  ds->FieldByName("ID")->SetValue(99);
  ds->Post();
  EXPECT_EQ(ds->rows.back().values[0].ToInteger(), 99);
  EXPECT_EQ(Id(), 99);
  EXPECT_EQ(link->ActiveRecord(), 3);
  ds->Prior();
  EXPECT_EQ(Id(), 10);
}

TEST_F(DataSetTest, CancellingAnInsertReturnsToTheRecordBefore) {
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "insert");
    ds->Open();
    GoTo(3);
    RecordEvents();
    append ? ds->Append() : ds->Insert();
    ds->FieldByName("ID")->SetValue(99);
    events.clear();
    ds->Cancel();
    EXPECT_EQ(events, (QStringList{"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}));
    EXPECT_EQ(Id(), append ? 10 : 3);
    EXPECT_EQ(ds->rows.size(), 10u);
    ds->Close();
  }
}

TEST_F(DataSetTest, AFailingNewRecordLeavesTheCurrentRecord) {
  struct Case {
    const char* what;
    std::function<void(TTestDataSet*)> breakIt;
  };
  const Case cases[] = {
      {"OnNewRecord raises", [](TTestDataSet* d) { d->OnNewRecord = [](TDataSet*) { DatabaseError("no"); }; }},
      {"the record cannot be set up", [](TTestDataSet* d) { d->onInitRecord = [] { DatabaseError("no"); }; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds->Open();
    Link(5);
    GoTo(3);
    c.breakIt(ds);
    EXPECT_THROW(ds->Insert(), EDatabaseError);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(ds->rows.size(), 10u);
    ds->Next();
    EXPECT_EQ(Id(), 4);
    ds->OnNewRecord = nullptr;
    ds->onInitRecord = nullptr;
    ds->Close();
    DropLink();
  }
}

TEST_F(DataSetTest, DeleteShowsTheNextRecordOrTheNewLast) {
  struct Case {
    int rows;
    int deleteId;
    int shownId;  // 0: the dataset is empty after
  };
  for (const Case& c : {Case{10, 3, 4}, Case{10, 10, 9}, Case{1, 1, 0}}) {
    SCOPED_TRACE(c.deleteId);
    ds->rows.clear();
    ds->Fill(c.rows);
    ds->Open();
    GoTo(c.deleteId);
    RecordEvents();
    events.clear();
    ds->Delete();
    EXPECT_EQ(events, (QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    EXPECT_TRUE(std::none_of(ds->rows.begin(), ds->rows.end(),
                             [&](const TTestRow& r) { return r.values[0].ToInteger() == c.deleteId; }));
    if (c.shownId)
      EXPECT_EQ(Id(), c.shownId);
    else
      EXPECT_TRUE(ds->IsEmpty() && ds->Bof() && ds->Eof());
    ds->Close();
    events.clear();
  }
}

TEST_F(DataSetTest, EditingAnEmptyDatasetInserts) {
  ds->rows.clear();
  ds->Open();
  ds->Edit();
  EXPECT_EQ(ds->State(), dsInsert);
}

TEST_F(DataSetTest, DeleteWhileInsertingCancelsTheInsert) {
  ds->Open();
  ds->Insert();
  ds->Delete();
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_FALSE(ds->calls.contains("InternalDelete"));
  EXPECT_EQ(ds->rows.size(), 10u);
}

// The error events of post, delete and edit: daFail raises the error again,
// daAbort aborts silently, daRetry runs the step again.
TEST_F(DataSetTest, ErrorEventsDecideWhatAFailedStepDoes) {
  enum Op { post, remove, edit };
  for (Op op : {post, remove, edit}) {
    for (TDataAction action : {daFail, daAbort, daRetry}) {
      SCOPED_TRACE(testing::Message() << "operation " << op << " action " << action);
      TTestDataSet* d = NewPeople(3);
      d->Open();
      int attempts = 0;
      auto failOnce = [&] {
        if (++attempts == 1) DatabaseError("write failed");
      };
      QString heard;
      TDataSetErrorEvent handler = [&](TDataSet*, EDatabaseError& e, TDataAction& a) {
        heard = e.Message();
        EXPECT_EQ(a, daFail);
        a = action;
      };
      std::function<void()> run;
      switch (op) {
        case post:
          d->onInternalPost = failOnce;
          d->OnPostError = handler;
          d->Edit();
          d->FieldByName("Name")->SetValue("changed");
          run = [&] { d->Post(); };
          break;
        case remove:
          d->onInternalDelete = failOnce;
          d->OnDeleteError = handler;
          run = [&] { d->Delete(); };
          break;
        case edit:
          d->onInternalEdit = failOnce;
          d->OnEditError = handler;
          run = [&] { d->Edit(); };
          break;
      }
      QString outcome = "done";
      try {
        run();
      } catch (const EAbort&) {
        outcome = "aborted";
      } catch (const EDatabaseError& e) {
        outcome = e.Message();
      }
      EXPECT_EQ(heard, "write failed");
      EXPECT_EQ(outcome, action == daFail ? "write failed" : action == daAbort ? "aborted" : "done");
      EXPECT_EQ(attempts, action == daRetry ? 2 : 1);
      const bool done = action == daRetry;
      switch (op) {
        case post:
          EXPECT_EQ(d->State(), done ? dsBrowse : dsEdit);
          EXPECT_EQ(d->rows[0].values[1].ToString(), done ? "changed" : "row 1");
          break;
        case remove:
          EXPECT_EQ(d->rows.size(), done ? 2u : 3u);
          break;
        case edit:
          EXPECT_EQ(d->State(), done ? dsEdit : dsBrowse);
          break;
      }
      d->Free();
    }
  }
}

TEST_F(DataSetTest, InsertRecordAndAppendRecordWriteInOneStep) {
  ds->Open();
  GoTo(2);
  ds->InsertRecord({50, "fifty"});
  EXPECT_EQ(ds->rows[1].values[0].ToInteger(), 50);
  EXPECT_EQ(Name(), "fifty");
  ds->AppendRecord({60, "sixty"});
  EXPECT_EQ(ds->rows.back().values[1].ToString(), "sixty");
  EXPECT_EQ(Id(), 60);
  EXPECT_EQ(ds->calls.filter("Internal").filter("Post").size(), 0);
  EXPECT_TRUE(ds->calls.contains("InternalAddRecord insert"));
  EXPECT_TRUE(ds->calls.contains("InternalAddRecord append"));
  EXPECT_EQ(ds->State(), dsBrowse);

  ds->BeforePost = [](TDataSet*) { DatabaseError("refused"); };
  EXPECT_THROW(ds->AppendRecord({70, "seventy"}), EDatabaseError);
  EXPECT_EQ(ds->State(), dsBrowse) << "a record that was not written leaves no insert behind";
  EXPECT_EQ(ds->rows.size(), 12u);
}

TEST_F(DataSetTest, BookmarksReturnToTheirRecord) {
  ds->Open();
  GoTo(4);
  const TBookmark bookmark = ds->GetBookmark();
  EXPECT_EQ(bookmark.size(), 4);
  EXPECT_TRUE(ds->BookmarkValid(bookmark));
  ds->Last();
  RecordEvents();
  ds->GotoBookmark(bookmark);
  EXPECT_EQ(Id(), 4);
  EXPECT_EQ(events, (QStringList{"BeforeScroll", "AfterScroll"}));

  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(bookmark));
  EXPECT_EQ(MessageOf([&] { ds->GotoBookmark(bookmark); }), "EDatabaseError: People: Record not found");
  EXPECT_EQ(Id(), 5) << "a failed jump leaves the record where it was";
  ds->Next();
  EXPECT_EQ(Id(), 6);
}

TEST_F(DataSetTest, NoBookmarkWithoutARecord) {
  ds->rows.clear();
  ds->Open();
  EXPECT_TRUE(ds->GetBookmark().isEmpty());
  ds->Insert();
  EXPECT_TRUE(ds->GetBookmark().isEmpty()) << "a row not posted has no bookmark";
}

TEST_F(DataSetTest, CompareBookmarksOrdersRecordsNotIds) {
  // The row added at the top has the largest id.
  const int32_t top = ds->AddRow({0, "top"}, 0);
  ds->Open();
  const TBookmark first = TTestDataSet::BookmarkOf(top);
  const TBookmark second = TTestDataSet::BookmarkOf(ds->rows[1].id);
  const TBookmark last = TTestDataSet::BookmarkOf(ds->rows.back().id);
  struct Case {
    TBookmark a, b;
    int expected;
  };
  const Case cases[] = {
      {{}, {}, 0},     {{}, first, -1},    {first, {}, 1},      {first, second, -1},
      {second, first, 1}, {last, second, 1}, {second, second, 0}, {first, last, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << TTestDataSet::IdOf(c.a) << " vs " << TTestDataSet::IdOf(c.b));
    EXPECT_EQ(ds->CompareBookmarks(c.a, c.b), c.expected);
  }
}

TEST_F(DataSetTest, ResyncAndRefreshKeepTheCurrentRecord) {
  Link(5);
  ds->Open();
  GoTo(8);
  const int row = link->ActiveRecord();
  // Changed behind the dataset's back.
  ds->rows[7].values[1] = "renamed";
  ds->Refresh();
  EXPECT_EQ(Id(), 8);
  EXPECT_EQ(Name(), "renamed");
  EXPECT_EQ(link->ActiveRecord(), row) << "the record keeps its row";

  ds->UpdateCursorPos();  // the refill starts from the cursor's record
  ds->Resync(rmCenter);
  EXPECT_EQ(Id(), 8);
  EXPECT_EQ(link->ActiveRecord(), 2);

  ds->rows.erase(ds->rows.begin() + 7);
  ds->UpdateCursorPos();
  EXPECT_EQ(MessageOf([&] { ds->Resync(rmExact); }), "EDatabaseError: People: Record not found");
  EXPECT_EQ(Id(), 8) << "the window is left as it was";
}

TEST_F(DataSetTest, DisableControlsHoldsEventsUntilTheLastEnable) {
  ds->Open();
  Link(3);
  link->log.clear();
  ds->DisableControls();
  ds->DisableControls();
  ds->Next();
  ds->Next();
  ds->EnableControls();
  EXPECT_TRUE(link->log.isEmpty());
  ds->EnableControls();
  EXPECT_EQ(link->log, QStringList{"changed"});
  EXPECT_EQ(link->ActiveRecord(), 2);

  link->log.clear();
  ds->DisableControls();
  ds->Edit();
  ds->FieldByName("Name")->SetVisible(false);
  ds->EnableControls();
  EXPECT_EQ(link->log, (QStringList{"editing", "layout"})) << "the state, then the layout change";
  ds->EnableControls();  // one too many does nothing
  EXPECT_EQ(link->log.size(), 2);
}

TEST_F(DataSetTest, CalculatedFieldsAreComputedInTheirState) {
  for (const char* name : {"ID", "Name"}) {
    auto* field = new TField(ds);
    field->SetFieldName(name);
    field->SetDataSet(ds);
  }
  auto* calc = new TIntegerField(ds);
  calc->SetFieldName("Calc");
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSet(ds);
  std::vector<int> seen;
  ds->onCalculate = [&](TRecordBuffer buffer) {
    EXPECT_EQ(ds->State(), dsCalcFields);
    EXPECT_EQ(ds->CalcBuffer(), buffer);
    seen.push_back(TTestDataSet::IdIn(buffer));
  };
  ds->Open();
  EXPECT_EQ(ds->CalcFieldsSize(), 5);
  EXPECT_EQ(calc->FieldNo(), -1);
  EXPECT_EQ(seen, std::vector<int>{100});
  EXPECT_EQ(ds->State(), dsBrowse);

  ds->Edit();
  seen.clear();
  ds->FieldByName("Name")->SetValue("changed");
  EXPECT_EQ(seen, std::vector<int>{100}) << "a field change computes the record again";
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_TRUE(ds->Modified()) << "calculating keeps the edit's Modified";
}

TEST_F(DataSetTest, OnFilterRecordSeesEachRecordInFilterState) {
  ds->SetOnFilterRecord([this](TDataSet* d, bool& accept) {
    EXPECT_EQ(d->State(), dsFilter);
    accept = ds->FieldByName("ID")->Value().ToInteger() % 2 == 0;
  });
  ds->SetFiltered(true);
  ds->Open();
  EXPECT_EQ(WalkForward(), (std::vector<int>{2, 4, 6, 8, 10}));
}

TEST_F(DataSetTest, FreeingTheDatasetLetsItsSourcesAndLinksGo) {
  Link(5);
  ds->Open();
  ds->Free();
  ds = new TTestDataSet;
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_EQ(source->State(), dsInactive);
  EXPECT_FALSE(link->Active());
  EXPECT_EQ(link->log.last(), "inactive");
}

}  // namespace
