// Auto Tests over the debug plug-in and the sample self-test plug-ins: which
// applets a run opens, tests and closes for a filter and the options, what
// stops it (a failing step, the Stop button), the exception that reaches the
// application meanwhile, its progress figures and the moved view.

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "foundation/QSleeper.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVAutoTestsForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// Drives the Auto Tests form inside a real browser and document, calling its Run synchronously and
// then reading the results back from its controls. SetUp opens a document and the Auto Tests
// applet in it, and keeps a plain pointer to the form. The tests set the filter memo and check
// boxes, run level 1, and compare the log memo, error memo, progress bar and the applets still
// open. Opened turns log lines into applet titles, while OpenApplets looks at the live widgets, so
// what was logged and what remains are checked separately. One test calls the progress arithmetic
// directly, without a run.
class AutoTestsTest : public DebugPlugInTest {
 protected:
  // The order matters: the expected trace below lists the plug-ins' start and end lines in this
  // same sequence, and a run that stops early never reaches the later ones.
  QStringList PlugIns() override {
    return {DebugPlugInProgID, SampleSelfTestPlugInProgID, SampleSelfTestOverridePlugInProgID,
            SampleSelfTestFaultsPlugInProgID};
  }
  void SetUp() override {
    // The base comes first, because the preferences, browser and services used from here on belong
    // to it.
    DebugPlugInTest::SetUp();
    // Verbs go into the document of the applet in focus (the start's untitled one is open too).
    preferences->Values[COVPrefAppletInActiveDocument] = QStringLiteral("1");
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    applet = Open(document.get(), AutoTestsVerbGUID);
    autoTests = FormOf<TOVAutoTestsForm>(applet.get());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use autoTests
    // without checking it again.
    ASSERT_TRUE(autoTests);
    autoTests->Sleeper->SetInterval(10);
    browser->SetBrowserFocus(applet.get());
  }
  void TearDown() override {
    // The references are given up before the base tears down. Left to the members' own
    // destruction, they would be released only after TearDown had finished.
    applet.Reset();
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // The class names of the applets open besides Auto Tests.
  static QStringList OpenApplets() {
    // A closed form may still be waiting for its deferred deletion, which a plain event pass does
    // not always carry out. Flushing those deletions keeps such forms out of the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* form = dynamic_cast<TOVAppletForm*>(widget); form && !dynamic_cast<TOVAutoTestsForm*>(form))
        names << form->ClassName();
    // allWidgets has no defined order, so the names are sorted to make the comparison stable.
    names.sort();
    return names;
  }
  // The applets a log opened, in order.
  static QStringList Opened(const QStringList& log) {
    QStringList names;
    // The suffix ": Opening." is 10 characters long, so "Passing applet: Opening." yields "Passing
    // applet".
    for (const QString& line : log)
      if (line.endsWith(QStringLiteral(": Opening."))) names << line.chopped(10);
    return names;
  }
  ComPtr<IOVDocumentForm> document;
  ComPtr<IUnknown> applet;
  // Not owned: it points into the open applet and is valid only until that applet is closed.
  TOVAutoTestsForm* autoTests = nullptr;
};

const QString Fault = QStringLiteral("Sample self-test faults plug-in");
// In the order a run opens them, since the expected lists are compared element by element. Auto
// Tests itself is not among them.
const QStringList DebugApplets = {"Trace Viewer",      "Plug-in Explorer", "Verb Explorer", "Resource Module Explorer",
                                  "Test Explorer",     "System Monitor",   "Strings Tests"};

// Not every error ends a run. With the empty filter the posted exception of "Posting applet" is
// recorded, yet "Shared applet" and "False applet" still open; the false self test then stops the
// run and leaves its applet open. The filter rows show that an entry may be a title, a class name
// or a verb, that case and surrounding blanks are ignored, and that blank lines match nothing.
TEST_F(AutoTestsTest, EachRunOpensTheAppletsItsFilterAndOptionsLetThroughAndStopsAtTheFirstFailure) {
  const struct {
    const char* what;
    QStringList filter;
    bool onlyOpen;
    QStringList opened;
    QStringList errors;       // exact, or the start of the one error
    bool errorIsPrefix;
    bool tested;  // "Testing." lines
    QStringList leftOpen;
  } runs[] = {
      {"empty filter",
       {},
       false,
       DebugApplets + QStringList{"Passing applet", "Posting applet", "Shared applet", "False applet"},
       {"Posting applet: Application exception. " + SamplePostedFailure,
        "False applet: Self test failed. Self test returned false."},
       false,
       true,
       {"TSampleFalseApplet"}},
      {"the trace viewer's class in any case", {"  tovtraceviewerform ", "", "  "}, false, {"Trace Viewer"}, {}, false, true, {}},
      {"only open", {"False applet"}, true, {"False applet"}, {}, false, false, {}},
      {"a raising constructor", {"raising applet"}, false, {"Raising applet"}, {"Raising applet: Cannot open. "}, true, false, {}},
      {"a raising close", {SampleCloseRaisingVerb}, false, {"Close-raising applet"},
       {"Close-raising applet: Cannot close. "}, true, true, {"TSampleCloseRaisingApplet"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    // Both memos are emptied so that the exact comparisons below see this run's lines only.
    autoTests->LogMemo->SetLines({});
    autoTests->ErrorMemo->SetLines({});
    autoTests->FilterMemo->SetLines(run.filter);
    autoTests->Level1OnlyOpenCheckBox->SetChecked(run.onlyOpen);
    const bool passed = autoTests->Run(1, true, true);
    const QStringList log = autoTests->LogMemo->Lines();
    EXPECT_EQ(Opened(log), run.opened) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(passed, run.errors.isEmpty());
    // For a raising constructor or close only the start of the message is fixed here; the rest is
    // left open, but there must be exactly one error.
    if (run.errorIsPrefix) {
      ASSERT_EQ(autoTests->ErrorMemo->Lines().size(), 1) << autoTests->ErrorMemo->Lines().join(u'\n').toStdString();
      EXPECT_TRUE(autoTests->ErrorMemo->Lines().first().startsWith(run.errors.first()))
          << autoTests->ErrorMemo->Lines().first().toStdString();
    } else {
      EXPECT_EQ(autoTests->ErrorMemo->Lines(), run.errors);
    }
    EXPECT_EQ(log.first(), QStringLiteral("Level 1 tests: Start."));
    EXPECT_EQ(log.last(), QStringLiteral("Level 1 tests: End."));
    // The bar ends at 100 for failed runs too, so it tells that the run is over, not that it
    // passed.
    EXPECT_EQ(autoTests->ProgressBar->Position(), 100);
    EXPECT_EQ(!log.filter(QStringLiteral(": Testing.")).isEmpty(), run.tested);
    EXPECT_EQ(OpenApplets(), run.leftOpen);
    EXPECT_TRUE(autoTests->StartButton->isEnabled());
    EXPECT_FALSE(autoTests->StopButton->isEnabled());
    // What stays open is closed before the next run.
    QList<QPointer<TOVAppletForm>> open;
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* form = dynamic_cast<TOVAppletForm*>(widget); form && form != autoTests) open << form;
    // Closing one form can destroy another in the list. The QPointer then turns null and the entry
    // is skipped instead of being dereferenced.
    for (const QPointer<TOVAppletForm>& form : open)
      if (form) form->ContainedInterface()->Close();
    Settle();
  }
  // A run leaves the filter as it was entered: this is still the last row's.
  EXPECT_EQ(autoTests->FilterMemo->Lines(), QStringList{SampleCloseRaisingVerb});
}

TEST_F(AutoTestsTest, TheLogOfARunNestsPlugInsAndAppletsInTheTrace) {
  autoTests->FilterMemo->SetLines({QStringLiteral("Passing applet")});
  services->Traced.clear();
  ASSERT_TRUE(autoTests->Run(1, true, true));
  // A plus opens a nesting level and a minus closes it; "Testing." has no sign because it sits
  // inside its applet's pair. Plug-ins without a matching applet still log their start and end.
  const QStringList expected = {"4 +Level 1 tests: Start.",
                                "4 +Debug: Start of test.",
                                "4 -Debug: End of test.",
                                "4 +Sample self-test plug-in: Start of test.",
                                "4 +Passing applet: Opening.",
                                "4 Passing applet: Testing.",
                                "4 -Passing applet: Closing.",
                                "4 -Sample self-test plug-in: End of test.",
                                "4 +Sample self-test override plug-in: Start of test.",
                                "4 -Sample self-test override plug-in: End of test.",
                                "4 +" + Fault + ": Start of test.",
                                "4 -" + Fault + ": End of test.",
                                "4 -Level 1 tests: End."};
  QStringList traced;
  // Other trace output is dropped; only signed lines and the unsigned "Testing." lines are
  // compared.
  for (const QString& line : services->Traced)
    if (line.startsWith(QStringLiteral("4 +")) || line.startsWith(QStringLiteral("4 -")) ||
        line.endsWith(QStringLiteral("Testing.")))
      traced << line;
  EXPECT_EQ(traced, expected);
  EXPECT_EQ(autoTests->LogMemo->Lines().first(), QStringLiteral("Level 1 tests: Start.")) << "the memo drops the sign";

  // A disabled level runs nothing from Start, but the applet's own self test ignores the box.
  autoTests->EnabledLevel1CheckBox->SetChecked(false);
  autoTests->LogMemo->SetLines({});
  autoTests->StartButtonClick();
  EXPECT_TRUE(autoTests->LogMemo->Lines().isEmpty());
  EXPECT_TRUE(autoTests->AutoTest(1));
  EXPECT_EQ(Opened(autoTests->LogMemo->Lines()), QStringList{"Passing applet"});
  EXPECT_TRUE(autoTests->AutoTest(2)) << "only level 1 has tests";
}

TEST_F(AutoTestsTest, StopEndsTheRunBeforeTheNextVerbAndTheExceptionHookIsRestored) {
  QStringList reachedApplication;
  Application().OnException = [&](TObject*, const Exception& e) { reachedApplication << e.Message(); };
  // Run does not return until it is over, so the click has to be queued beforehand; it is
  // delivered when the run first processes events. The applet already open, "Trace Viewer", is
  // still closed properly.
  QTimer::singleShot(0, autoTests, [this] { autoTests->StopButton->click(); });
  EXPECT_FALSE(autoTests->Run(1, true, true));
  EXPECT_EQ(Opened(autoTests->LogMemo->Lines()), QStringList{"Trace Viewer"});
  EXPECT_EQ(autoTests->ErrorMemo->Lines(), QStringList{"Interrupted by user."});
  EXPECT_EQ(autoTests->LogMemo->Lines().last(), QStringLiteral("Level 1 tests: End."));
  EXPECT_EQ(autoTests->ProgressBar->Position(), 100);
  EXPECT_TRUE(OpenApplets().isEmpty());

  // After the run an exception reaches the handler that was there before.
  try {
    throw Exception(QStringLiteral("after the run"));
  } catch (...) {
    // Called inside the catch block, while the exception is still the current one, since only a
    // null sender is passed.
    Application().HandleException(nullptr);
  }
  EXPECT_EQ(reachedApplication, QStringList{"after the run"});
  // Still just the interruption message: the form no longer records application exceptions once
  // its run has ended.
  EXPECT_EQ(autoTests->ErrorMemo->Lines().size(), 1);
  // The handler captures a local list by reference and must not outlive this test. The checks
  // above are all EXPECTs, which do not return early and skip this.
  Application().OnException = nullptr;
}

// The verb number v counts from 1, the plug-in index p from 0, and fractions are cut off. For p=1,
// n=4, v=2, verbs=2 the sum is (1 + 1/2) / 4 = 37.5%, giving 37. No plug-ins or no verbs gives 0
// rather than a division by zero, even for the second of two plug-ins.
TEST_F(AutoTestsTest, ProgressIsThePlugInsShareAndTheVerbsShareOfIt) {
  const struct {
    int p, n, v, verbs, percent;
  } cases[] = {{0, 4, 1, 10, 0}, {1, 4, 1, 2, 25}, {1, 4, 2, 2, 37}, {3, 4, 3, 3, 91}, {0, 1, 2, 3, 33},
               {2, 3, 1, 1, 66}, {0, 0, 1, 1, 0},  {1, 2, 1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TOVAutoTestsForm::Progress(c.p, c.n, c.v, c.verbs), c.percent)
        << c.p << "/" << c.n << " verb " << c.v << "/" << c.verbs;
}

TEST_F(AutoTestsTest, ADockedViewIsUndockedAndMovedBeforeTesting) {
  ComPtr<IOVContainedForm> view = autoTests->ContainerForm.Query<IOVContainedForm>();
  ASSERT_TRUE(view);
  bool docked = false;
  ASSERT_EQ(view->Get_Docked(docked), S_OK);
  ASSERT_TRUE(docked);
  // Taken before the run, because the move is measured from where the docked view stood.
  const QPoint corner = autoTests->mapToGlobal(QPoint(0, 0));
  // Nothing matches, so no applet opens and the run passes; the view is moved all the same.
  autoTests->FilterMemo->SetLines({QStringLiteral("Nothing of that name")});
  EXPECT_TRUE(autoTests->Run(1, true, true));
  ASSERT_EQ(view->Get_Docked(docked), S_OK);
  EXPECT_FALSE(docked);
  int32_t left = 0, top = 0;
  ASSERT_EQ(view->GetPosition(left, top), S_OK);
  // Where placing the window at the corner moved 200 right and 50 down leaves it (the frame aside).
  ASSERT_EQ(view->SetPosition(corner.x() + 200, corner.y() + 50), S_OK);
  int32_t placedLeft = 0, placedTop = 0;
  // Reading the position back after an explicit placement puts both values through the same window
  // adjustments, so they can be compared exactly. The check against the raw corner allows 8
  // pixels, horizontal and vertical offsets added together.
  ASSERT_EQ(view->GetPosition(placedLeft, placedTop), S_OK);
  EXPECT_EQ(QPoint(left, top), QPoint(placedLeft, placedTop));
  EXPECT_LE((QPoint(left, top) - corner - QPoint(200, 50)).manhattanLength(), 8);
  // A picture is written only when the variable names a directory; an ordinary run saves nothing.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
    autoTests->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/auto-tests.png"));
}

TEST_F(AutoTestsTest, TheCheckBoxesAreKeptBetweenOpenings) {
  EXPECT_TRUE(autoTests->EnabledLevel1CheckBox->Checked()) << "checked by default";
  autoTests->EnabledLevel1CheckBox->SetChecked(false);
  autoTests->AutoNextCheckBox->SetChecked(true);
  autoTests->FastCheckCheckBox->SetChecked(true);
  autoTests->Level1OnlyOpenCheckBox->SetChecked(true);
  ASSERT_EQ(QueryTo<IOVContainedForm>(applet.get())->Close(), S_OK);
  // The old form has to be gone before the verb opens a new one, otherwise the boxes would not be
  // shown to come from storage. From here autoTests is stale and only reopened may be used.
  applet.Reset();
  Settle();
  applet = Open(document.get(), AutoTestsVerbGUID);
  auto* reopened = FormOf<TOVAutoTestsForm>(applet.get());
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(reopened->EnabledLevel1CheckBox->Checked());
  EXPECT_TRUE(reopened->AutoNextCheckBox->Checked());
  EXPECT_TRUE(reopened->FastCheckCheckBox->Checked());
  EXPECT_TRUE(reopened->Level1OnlyOpenCheckBox->Checked());
  EXPECT_FALSE(reopened->AutoStartCheckBox->Checked());
  EXPECT_TRUE(reopened->LogMemo->Lines().isEmpty()) << "no run without auto start";
}

}  // namespace
