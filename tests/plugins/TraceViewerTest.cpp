// The Trace Viewer behind the debug plug-in's verb: the lines it hears on the
// trace channel, their tree, the kind filters and the splitter kept between
// openings, and the HTML export.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>

#include "controls/OVCustomTreeView_CMP.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/debug/OVTraceViewerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// Each node as its text and image, two blanks a level.
QStringList TreeLines(TOVCustomTreeView* tree) {
  QStringList lines;
  std::function<void(TOVTreeNode*, int)> walk = [&](TOVTreeNode* node, int level) {
    for (; node; node = node->GetNextSibling()) {
      // A child at level 1 with image 5 reads "  reading sites [5]", so one string comparison
      // covers nesting, text and image together.
      lines << QString(2 * level, u' ') + QStringLiteral("%1 [%2]").arg(node->Text()).arg(node->ImageIndex());
      walk(node->GetFirstChild(), level + 1);
    }
  };
  walk(tree->Items()->GetFirstNode(), 0);
  return lines;
}

class TraceViewerTest : public DebugPlugInTest {
 protected:
  // Opens a document but no viewer, since some tests open the viewer more than once.
  void SetUp() override {
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
  }
  // The applet goes before the document that contains it, and both before the base fixture ends.
  // Resetting an applet that CloseViewer has already released does nothing.
  void TearDown() override {
    applet.Reset();
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  TOVTraceViewerForm* OpenViewer() {
    applet = Open(document.get(), TraceViewerVerbGUID);
    return FormOf<TOVTraceViewerForm>(applet.get());
  }
  void CloseViewer() {
    // A failed assertion leaves this helper but not the calling test, because GoogleTest's fatal
    // assertions return from the current function.
    ASSERT_EQ(QueryTo<IOVContainedForm>(applet.get())->Close(), S_OK);
    applet.Reset();
    Settle();
    // Qt keeps deferred deletions back until control returns to the event loop. Sending them
    // explicitly destroys such objects now, before the test opens another viewer or looks at the
    // subscribers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Looks up who listens on the trace channel. The loop runs to the end, so the last matching
  // entry wins; null means nobody listens, which the reopening test expects after the viewer
  // closes.
  IOVBroadcastSubscriber* TraceSubscriber() {
    IOVBroadcastSubscriber* found = nullptr;
    for (const auto& [channel, subscriber] : services->Subscribers)
      if (channel == COVTraceChannel) found = subscriber;
    return found;
  }
  // A broadcast of the trace service: [time, type, step, text].
  void Send(int32_t type, int32_t step, const QString& text) {
    IOVBroadcastSubscriber* subscriber = TraceSubscriber();
    ASSERT_TRUE(subscriber) << "the viewer listens on the trace channel";
    // The message goes straight to the subscriber in the order time, type, step, text, so the line
    // is in the viewer as soon as Send returns.
    subscriber->ReceiveBroadcast(COVTraceChannel, nullptr,
                                 VarArrayOf({OleVariant::FromDate(Now()), OleVariant(type), OleVariant(step),
                                             OleVariant(text)}));
  }
  static void Click(TOVTraceViewerForm* viewer, int32_t cookie) { viewer->ToolbarButtonClick(cookie, false); }

  ComPtr<IOVDocumentForm> document;
  ComPtr<IUnknown> applet;
};

TEST_F(TraceViewerTest, ReceivedLinesAreCutAtTheirMarkersAndGetTheirKindStepAndImage) {
  TOVTraceViewerForm* viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  // A marker or a nonzero step becomes step 1 or -1, so 7 is stored as 1 and -3 as -1. It also
  // turns an information line into tkEnterExit, while errors and warnings keep their kind. The
  // step decides the image first: 0 for entering, 1 for leaving. With step 0 the image follows the
  // kind, from 2 for fatal to 5 for information.
  const struct {
    int32_t type, step;
    const char* text;
    const char* stored;
    int kind, storedStep, image;  // image -1: not in the tree
  } cases[] = {
      {4, 0, "Opening plan   : Enter with what follows", "Opening plan", tkEnterExit, 1, 0},
      {4, 0, "Opening plan\t: ENTER", "Opening plan", tkEnterExit, 1, 0},
      {5, 0, "Verbose line", "Verbose line", tkInfo, 0, 5},
      {5, 0, "Done : EXIT", "Done", tkEnterExit, -1, 1},
      {2, 0, "Failed: Exit now", "Failed", tkError, -1, 1},
      {4, 7, "Positive step", "Positive step", tkEnterExit, 1, 0},
      {4, -3, "Negative step", "Negative step", tkEnterExit, -1, 1},
      {1, 0, "Fatal", "Fatal", tkFatal, 0, 2},
      {2, 0, "Error", "Error", tkError, 0, 3},
      {3, 0, "Warning", "Warning", tkWarning, 0, 4},
      {3, 0, "Stock: Entering a site", "Stock", tkWarning, 1, 0},  // the marker is found inside a word
      {4, 0, "Info", "Info", tkInfo, 0, 5},
      {3, 1, "Warning stepping in", "Warning stepping in", tkWarning, 1, 0},
      {7, 0, "Another type", "Another type", 6, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing before each case leaves exactly one line and at most one node to check, and keeps
    // an entry from an earlier case from nesting the next line.
    Click(viewer, viewer->ClearButton);
    ASSERT_TRUE(viewer->Trace.Lines.empty());
    Send(c.type, c.step, QString::fromUtf8(c.text));
    ASSERT_EQ(viewer->Trace.Lines.size(), 1u);
    const TOVTraceLine& line = viewer->Trace.Lines[0];
    EXPECT_EQ(line.Text, QString::fromUtf8(c.stored));
    EXPECT_EQ(line.Kind, c.kind);
    EXPECT_EQ(line.Step, c.storedStep);
    const QStringList tree = TreeLines(viewer->TraceMessages);
    if (c.image < 0)
      EXPECT_TRUE(tree.isEmpty()) << "a line of another type is kept, never shown";
    else
      EXPECT_EQ(tree, QStringList{QStringLiteral("%1 [%2]").arg(QString::fromUtf8(c.stored)).arg(c.image)});
  }
  // Another channel is left to the inherited handling.
  viewer->ReceiveBroadcast(QStringLiteral("{00000000-0000-0000-0000-000000000001}"), nullptr,
                           VarArrayOf({OleVariant(0.0), OleVariant(1), OleVariant(0), OleVariant(QStringLiteral("x"))}));
  // The one line is the one left by the last case of the table; the foreign channel added nothing.
  EXPECT_EQ(viewer->Trace.Lines.size(), 1u);
}

TEST_F(TraceViewerTest, AMethodsLinesNestUnderItsEntryAndLieFlatWithoutTheEnterExitFilter) {
  TOVTraceViewerForm* viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  // An entry opens a level, so the next two lines become its children. The exit line closes it and
  // stands beside the entry, not below it, and the line after both pairs is back at the top.
  Send(4, 0, QStringLiteral("LoadPlan: Enter"));
  Send(4, 0, QStringLiteral("reading sites"));
  Send(3, 0, QStringLiteral("two sites without stock"));
  Send(4, 0, QStringLiteral("LoadPlan: Exit"));
  Send(4, 0, QStringLiteral("Refresh: Enter"));
  Send(4, 0, QStringLiteral("Refresh: Exit"));
  Send(2, 0, QStringLiteral("after both"));
  EXPECT_EQ(TreeLines(viewer->TraceMessages),
            (QStringList{"LoadPlan [0]", "  reading sites [5]", "  two sites without stock [4]", "LoadPlan [1]",
                         "Refresh [0]", "Refresh [1]", "after both [3]"}));

  Click(viewer, viewer->FilterButtons[tkEnterExit]);
  // Clicking a filter button that is down switches its kind off, and the tree is rebuilt from the
  // stored lines. With no entries shown there is nothing to nest under.
  EXPECT_FALSE(viewer->Trace.Shown(tkEnterExit));
  EXPECT_EQ(TreeLines(viewer->TraceMessages),
            (QStringList{"reading sites [5]", "two sites without stock [4]", "after both [3]"}));
  // A line that arrives while its kind is filtered out is kept and shown once the filter is on.
  Send(4, 0, QStringLiteral("Save: Enter"));
  Send(4, 0, QStringLiteral("writing"));
  // Three lines were visible before and "writing" joins them; "Save: Enter" is stored but hidden,
  // which makes four.
  EXPECT_EQ(TreeLines(viewer->TraceMessages).size(), 4);
  Click(viewer, viewer->FilterButtons[tkEnterExit]);
  // The first seven entries are the earlier tree, so the two late lines start at index 7. The
  // entry is back, and "writing" nests under it although it lay flat a moment ago.
  EXPECT_EQ(TreeLines(viewer->TraceMessages).mid(7), (QStringList{"Save [0]", "  writing [5]"}));
  Click(viewer, viewer->FilterButtons[tkInfo]);
  Click(viewer, viewer->FilterButtons[tkWarning]);
  // Information and warnings are now hidden, which removes the children of both open and closed
  // entries but leaves the entry and exit lines and the error.
  EXPECT_EQ(TreeLines(viewer->TraceMessages),
            (QStringList{"LoadPlan [0]", "LoadPlan [1]", "Refresh [0]", "Refresh [1]", "after both [3]", "Save [0]"}));
}

TEST_F(TraceViewerTest, LongLinesAreCutInTheTreeAndShownWholeInTheDetailPane) {
  TOVTraceViewerForm* viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  // The two lengths sit on either side of the limit: 250 characters stay whole, while 251 are cut
  // to 250 and get " ..." appended.
  const QString exact(250, u'a');
  const QString longer = QString(250, u'b') + QStringLiteral("c");
  Send(4, 0, exact);
  Send(4, 0, longer + QStringLiteral("\r\n  \n"));
  TOVTreeNode* first = viewer->TraceMessages->Items()->GetFirstNode();
  // Both nodes are dereferenced below, so their existence is a fatal check.
  ASSERT_TRUE(first && first->GetNextSibling());
  EXPECT_EQ(first->Text(), exact);
  EXPECT_EQ(first->GetNextSibling()->Text(), QString(250, u'b') + QStringLiteral(" ..."));
  viewer->TraceMessages->SetSelection(first->GetNextSibling());
  Settle();
  EXPECT_EQ(viewer->TraceDetailRichEdit->toPlainText(), longer) << "the whole text, without trailing breaks";
  // With no selection the detail pane must be emptied and not keep the previous line.
  viewer->TraceMessages->SetSelection(nullptr);
  Settle();
  EXPECT_TRUE(viewer->TraceDetailRichEdit->toPlainText().isEmpty());
}

TEST_F(TraceViewerTest, FiltersAndTheSplitterAreRestoredOnReopening) {
  TOVTraceViewerForm* viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  // Establishes the defaults first: each kind is shown and its button is down, so the two changes
  // below are real changes.
  for (int kind = 0; kind < tkCount; ++kind) {
    EXPECT_TRUE(viewer->Trace.Shown(kind)) << kind;
    EXPECT_TRUE(viewer->GetToolbarButtonDownState(viewer->FilterButtons[kind])) << kind;
  }
  EXPECT_EQ(viewer->TraceSplitter->Percent(), 60);
  Click(viewer, viewer->FilterButtons[tkError]);
  Click(viewer, viewer->FilterButtons[tkEnterExit]);
  viewer->TraceSplitter->SetPercent(35);
  // Read back from the splitter instead of assuming 35, so the later comparison uses the value the
  // control really reports.
  const int percent = viewer->TraceSplitter->Percent();
  CloseViewer();

  viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  for (int kind = 0; kind < tkCount; ++kind) {
    // Two kinds were switched off and the others left alone. Checking both Trace.Shown and the
    // button state catches a restored filter whose button does not match.
    const bool shown = kind != tkError && kind != tkEnterExit;
    EXPECT_EQ(viewer->Trace.Shown(kind), shown) << kind;
    EXPECT_EQ(bool(viewer->GetToolbarButtonDownState(viewer->FilterButtons[kind])), shown) << kind;
  }
  EXPECT_EQ(viewer->TraceSplitter->Percent(), percent);
  EXPECT_TRUE(viewer->Trace.Lines.empty()) << "the lines went with the applet";
  CloseViewer();
  EXPECT_EQ(TraceSubscriber(), nullptr) << "the viewer left the trace channel";
}

TEST_F(TraceViewerTest, SaveAsWritesTheShownLinesAsHtml) {
  TOVTraceViewerForm* viewer = OpenViewer();
  ASSERT_TRUE(viewer);
  QTemporaryDir dir;
  // Given without an extension, while the saved page is read from "trace.htm": the export adds the
  // extension itself.
  const QString target = dir.filePath(QStringLiteral("trace"));
  QStringList proposed;
  QString answer = target;
  // Answers the modal dialogs in the user's place. A dialog that is not a file dialog is
  // cancelled. The proposed name is recorded before anything is chosen, and answer is captured by
  // reference, so emptying it later turns the reply into a cancel.
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    auto* files = qobject_cast<QFileDialog*>(shown.Window);
    if (!files) return int(mrCancel);
    proposed << QFileInfo(files->selectedFiles().value(0)).fileName();
    if (answer.isEmpty()) return int(mrCancel);
    files->selectFile(answer);
    return int(mrOk);
  });
  // Reads the exported page with its time stamp replaced by a fixed word, so that two exports can
  // be compared. A file that cannot be opened gives an empty string.
  auto saved = [&] {
    QFile page(target + QStringLiteral(".htm"));
    if (!page.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(page.readAll());
    // The date and time of the export.
    static const QRegularExpression stamp(QStringLiteral("<h2>[^<]*</h2>"));
    return text.replace(stamp, QStringLiteral("<h2>STAMP</h2>"));
  };

  Send(4, 0, QStringLiteral("Opening plan: Enter"));
  // Carries characters that HTML must escape, and line breaks with an empty piece between them.
  Send(2, 0, QStringLiteral("Cannot read <site> & \"x\"\nsecond piece\n\nthird"));
  Send(3, 0, QStringLiteral("Low stock"));
  Send(4, 0, QStringLiteral("Opening plan: Exit"));
  Send(1, 0, QStringLiteral("Fatal\nmore"));
  Send(5, 0, QStringLiteral("Verbose info"));
  Click(viewer, viewer->SaveAsButton);
  // The proposed name ends in the day's date; on 4 January 2027 it would be "Trace 20270104".
  EXPECT_EQ(proposed, QStringList{QStringLiteral("Trace ") + FormatDateTime(QStringLiteral("yyyymmdd"), Date())});
  QFile golden(QStringLiteral(OV_TRACE_VIEWER_GOLDEN));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // The whole page is compared, so a deliberate change to the export needs the golden file updated
  // too.
  EXPECT_EQ(saved(), QString::fromUtf8(golden.readAll()));

  // Without information lines nothing is bold.
  Click(viewer, viewer->FilterButtons[tkInfo]);
  Click(viewer, viewer->SaveAsButton);
  const QString plain = saved();
  EXPECT_FALSE(plain.contains(QStringLiteral("<b>")));
  EXPECT_FALSE(plain.contains(QStringLiteral("Verbose info")));
  EXPECT_TRUE(plain.contains(QStringLiteral("<li>Cannot read &lt;site&gt; &amp; &quot;x&quot;<br>\nsecond piece")));

  // Cancelling writes nothing; Clear then Save As writes an empty list.
  answer.clear();
  Click(viewer, viewer->ClearButton);
  Click(viewer, viewer->SaveAsButton);
  // The lines were cleared before the cancelled save, so an export written in spite of the cancel
  // would show up as an empty list here.
  EXPECT_EQ(saved(), plain);
  answer = target;
  // With answer set again the same button does write, and a trace without lines still gives a
  // complete page with an empty list.
  Click(viewer, viewer->SaveAsButton);
  const QString title = QStringLiteral("Fennmoor Quorvin Trace");
  EXPECT_EQ(saved(), QStringLiteral("<html>\n<head>\n<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n"
                                    "<h2>STAMP</h2>\n<ul>\n</ul>\n</body>\n</html>\n")
                         .arg(title));
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    // The export checks left the information filter off, so the information line sent here is
    // stored without being shown.
    Send(4, 0, QStringLiteral("LoadPlan: Enter"));
    Send(4, 0, QStringLiteral("reading sites"));
    Send(3, 0, QStringLiteral("two sites without stock"));
    Send(4, 0, QStringLiteral("LoadPlan: Exit"));
    Send(1, 0, QStringLiteral("fatal line"));
    viewer->TraceMessages->FullExpand();
    viewer->TraceMessages->SetSelection(viewer->TraceMessages->Items()->GetFirstNode()->GetFirstChild());
    Settle();
    viewer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/trace-viewer.png"));
  }
}

}  // namespace
