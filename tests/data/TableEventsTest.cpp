// The table dataset's transaction component, its default transaction while
// designed, and what its cursor proxy reports: safecall exceptions, trace
// and error lines, to the table's published handlers.

#include <thread>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "tests/data/ComponentsFixture.h"
#include "tests/data/DemoFixture.h"

namespace {

// Drives TOVTable components through their cursor proxy and checks what arrives at the table's
// published handlers, the modal dialog hook or the attached designer. The trace, log and safecall
// tests inject events straight into the cursor, so only the path from cursor to table handler is
// exercised. The transaction tests follow a TOVTransaction into the table and out again when it is
// freed, and the default transaction given at design time. Each test runs inside a defaults scope
// whose registry lies in the fixture's directory.
class TableEventsTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    m_defaults = std::make_unique<TDefaultsScope>(m_dir.filePath(QStringLiteral("registry")));
  }
  void TearDown() override {
    // Ends the defaults scope while the base fixture is still set up, the reverse of SetUp.
    m_defaults.reset();
    DemoFixture::TearDown();
  }
  // Requires a table whose cursor object also derives from TOVProxyInterface, since the cast
  // result is dereferenced directly.
  static TOVProxyInterface& CursorProxy(TOVTable& table) { return *dynamic_cast<TOVProxyInterface*>(table.Cursor()); }

 private:
  std::unique_ptr<TDefaultsScope> m_defaults;
};

TEST_F(TableEventsTest, TheCursorsTracesAndErrorLinesCarryTheTablesDetails) {
  TComponent form(nullptr);
  auto* orders = new TOVTable(&form);
  QStringList traces, errors;
  orders->OnTrace = [&](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
    EXPECT_EQ(sender, orders);
    traces << QStringLiteral("%1:%2").arg(level).arg(text);
  };
  orders->OnLogError = [&](TObject*, const QString& text, TOVDBTraceEventLevel) { errors << text; };
  // With no name, class, index or owner set, the details shrink to the component line alone; each
  // property set below adds its own line.
  EXPECT_EQ(TOVTable().GetTraceDetails(), QStringLiteral("\nComponent: TOVTable"));

  orders->SetName(QStringLiteral("Orders"));
  orders->SetTableName(QStringLiteral("BOCustomerOrder"));
  orders->SetIndexName(QStringLiteral("code"));
  const QString details =
      QStringLiteral("\nComponent: TOVTable\nName: Orders\nClass: BOCustomerOrder\nIndex: code\nOwner: TComponent");
  CursorProxy(*orders).Trace(QStringLiteral("plain"), ovdbtelInfo);
  CursorProxy(*orders).Trace(QStringLiteral("odd"), ovdbtelWarning);
  // Off the main thread the two channels differ: the trace never reaches OnTrace, while the error
  // line still reaches OnLogError. The join must come before the lists are read, as the worker may
  // append to them.
  std::thread worker([&] {
    CursorProxy(*orders).Trace(QStringLiteral("dropped"), ovdbtelWarning);
    CursorProxy(*orders).LogError(QStringLiteral("failed"), ovdbtelError);
  });
  worker.join();
  // Info text passes through bare, while a warning gets the details appended: "odd" at level 1
  // becomes "1:odd" followed by the five detail lines.
  EXPECT_EQ(traces, (QStringList{QStringLiteral("0:plain"), QStringLiteral("1:odd") + details}));
  EXPECT_EQ(errors, QStringList{QStringLiteral("failed") + details});
}

TEST_F(TableEventsTest, ADatabaseErrorIsTracedBeforeItIsRaised) {
  TOVTable table;
  table.SetTransaction(transaction.get());
  QStringList traces;
  table.OnTrace = [&](TObject*, const QString& text, TOVDBTraceEventLevel level) {
    traces << QStringLiteral("%1:%2").arg(level).arg(text);
  };
  // The missing table name makes Open fail. The exception leaves Open, so the level 2 trace must
  // have been sent before it.
  EXPECT_THROW(table.Open(), EOVDatabaseError);
  EXPECT_EQ(traces, QStringList{QStringLiteral("2:table name not set\nComponent: TOVTable")});
}

TEST_F(TableEventsTest, ASafecallExceptionOfTheCursorIsReportedForTheTable) {
  TOVTable table;
  table.SetName(QStringLiteral("Sites"));
  QStringList boxes;
  // Stands in for the modal dialog: it keeps the text and returns 1 as the answer, so the test
  // does not wait for a user.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    boxes << dialog.Text;
    return 1;
  });
  const auto raise = [&](bool silent) {
    // The order matters, as the table reads by position: exception class, message, address,
    // trapping class, silent flag. The address 0 shows up as $00000000 in the box text.
    OleVariant params = VarArrayOf({QStringLiteral("EOVDatabaseError"), QStringLiteral("lost"), int32_t(0),
                                    QStringLiteral("TOVCursorInterface"), silent});
    CursorProxy(table).SendEvent(COVProxyEventSafecallError, params);
  };
  raise(true);
  EXPECT_TRUE(boxes.isEmpty());
  raise(false);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("address: $00000000\ntrapped by: TOVCursorInterface\n"
                                               "invoked by: 'Sites' [TOVTable]")))
      << boxes[0].toStdString();

  int handled = 0;
  // An assigned handler replaces the dialog: the third raise counts one call here and the number
  // of boxes stays at 1.
  table.OnSafeCallException = [&](TObject* sender, const QString&, const QString& message, quintptr,
                                  const QString&, bool silent) {
    EXPECT_EQ(sender, &table);
    EXPECT_EQ(message, QStringLiteral("lost"));
    EXPECT_FALSE(silent);
    ++handled;
  };
  raise(false);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(boxes.size(), 1);
}

TEST_F(TableEventsTest, HandlersRunOnlyWhileTheOwnerLives) {
  TDyingOwner owner(nullptr);
  auto* table = new TOVTable(&owner);
  int calls = 0;
  table->OnTrace = [&](TObject*, const QString&, TOVDBTraceEventLevel) { ++calls; };
  table->OnLogError = [&](TObject*, const QString&, TOVDBTraceEventLevel) { ++calls; };
  // Once the owner is dying, neither event reaches its handler, and both handlers end up empty
  // rather than merely skipped.
  owner.StartDying();
  CursorProxy(*table).Trace(QStringLiteral("t"), ovdbtelInfo);
  CursorProxy(*table).LogError(QStringLiteral("e"), ovdbtelError);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(table->OnTrace);
  EXPECT_FALSE(table->OnLogError);
}

TEST_F(TableEventsTest, TheTransactionComponentHandsItsTransactionToTheCursor) {
  TComponent module(nullptr);
  auto* applet = new TOVTransaction(&module);
  applet->SetParentTransaction(session->Get_RootTransaction().get());
  auto* sites = new TOVTable(&module);
  sites->SetTableName(QStringLiteral("BOSite"));
  sites->SetTransaction_(applet);
  EXPECT_EQ(sites->Transaction_(), applet);
  EXPECT_TRUE(SameProxy(sites->Transaction().get(), applet->GetTransaction().get()));
  sites->Open();
  EXPECT_GT(sites->RecordCount(), 0);

  sites->SetTransaction_(applet);  // the one held: nothing happens, even while open
  EXPECT_TRUE(sites->Active());
  // Freeing the component while the table is open must close the table and clear both its
  // component link and the transaction obtained through it.
  applet->Free();
  EXPECT_FALSE(sites->Active()) << "the table cannot go on without it";
  EXPECT_EQ(sites->Transaction_(), nullptr);
  EXPECT_FALSE(sites->Transaction());
}

TEST_F(TableEventsTest, ADesignedTableGetsTheDefaultTransaction) {
  TComponent form(nullptr);
  auto* table = new TOVTable(&form);
  EXPECT_FALSE(table->Transaction()) << "at run time nothing is completed";
  form.SetDesigning(true);
  table->BeginLoading();
  EXPECT_FALSE(table->Transaction()) << "nor while loading";
  // Completion waits for the end of loading, so the default is filled in only now, with the form
  // already designing.
  table->EndLoading();
  const ComPtr<IOVTransaction> designed = table->Transaction();
  ASSERT_TRUE(designed);
  EXPECT_TRUE(SameProxy(designed.get(), GetDefaultTransaction().get()));
  EXPECT_EQ(designed->Get_Session()->Get_Database()->Get_Name(), QStringLiteral("demo"));
}

// A design tool's hook: the field-list changes it hears.
struct TFieldListSpy : TDataSetDesigner {
  using TDataSetDesigner::TDataSetDesigner;
  // Keeps the field pointer for list changes only. Adding a field passes that field; freeing one
  // passes null.
  void DataEvent(TDataEvent event, TDataEventInfo info) override {
    if (event == deFieldListChange) fields.push_back(info.field);
  }
  std::vector<TField*> fields;
};

TEST_F(TableEventsTest, PersistentFieldsAddedOrFreedRaiseAFieldListChange) {
  TOVTable& sites = Table(QStringLiteral("BOSite"));
  auto* spy = new TFieldListSpy(&sites);
  EXPECT_EQ(sites.Designer(), spy);
  TField* code = sites.AddFieldByName(QStringLiteral("code"));
  EXPECT_EQ(spy->fields, std::vector<TField*>{code});
  sites.DisableControls();
  sites.AddFieldByName(QStringLiteral("id"));
  EXPECT_EQ(spy->fields.size(), 2u) << "heard while the controls are disabled";
  sites.EnableControls();
  sites.Open();
  sites.Close();
  delete code;
  // The three entries are code, id and the null sent by the delete; the open and close in between
  // added none.
  EXPECT_EQ(spy->fields.size(), 3u) << "opening and closing change no persistent field";
  EXPECT_EQ(spy->fields.back(), nullptr);

  // Fields an open makes for a table without persistent fields are not announced.
  TOVTable& orders = Table(QStringLiteral("BOSupplyOrder"));
  // Attached before the open, so any announcement of the automatically made fields would be
  // recorded.
  auto* quiet = new TFieldListSpy(&orders);
  orders.Open();
  EXPECT_GT(orders.FieldCount(), 0);
  orders.Close();
  EXPECT_TRUE(quiet->fields.empty());
  // The dataset frees its designer with it.
  tables.clear();
}

}  // namespace
