// The help sets and the help viewer as the help control, on help folders
// written by the tests and on the one the build puts beside the program.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWhatsThis>

#include "platform/os/HHComp.h"
#include "platform/os/HelpViewer.h"

namespace {

// Makes missing parent folders first, so a topic such as part/Deep.htm can be written directly,
// and replaces what the file held before. The assertion needs a function returning void, and when
// it fails it leaves this helper but not the test that called it.
void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Lists one level in order; children are not included and have to be asked for separately.
QStringList Titles(const std::vector<THelpEntry>& entries) {
  QStringList titles;
  for (const THelpEntry& entry : entries) titles << entry.title;
  return titles;
}

// A program folder of its own whose help set the test writes; the viewer
// bound afresh.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can restore the variable for the tests that follow.
    m_previousProgramDir = qgetenv("OV_PROGRAM_DIR");
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    helpDir = QDir(m_programDir.path()).filePath("help");
    WriteFile(helpDir + "/Welcome.htm", "<h1>Welcome</h1><a href=\"Other.htm\">other</a>");
    WriteFile(helpDir + "/Other.htm", "<h1>Other</h1>");
    WriteFile(helpDir + "/part/Deep.htm", "<h1>Deep</h1>");
    // Lies beside the help folder, not in it, as the target of the paths that try to climb out.
    WriteFile(m_programDir.path() + "/Secret.htm", "<h1>Secret</h1>");
    // Deeper indentation makes an entry a child of the one above, and a tab separates the title
    // from its topic. Here Welcome and Other belong to Start, and Deeper belongs to Welcome. Start
    // has no tab and is a heading; the blank line is skipped.
    WriteFile(helpDir + "/contents.txt",
              "Start\n"
              "  Welcome\tWelcome.htm\n"
              "    Deeper\tpart/Deep.htm\n"
              "  Other\tOther.htm\n"
              "\n"
              "Last\tOther.htm#end\n");
    WriteFile(helpDir + "/index.txt", "other\tOther.htm\n  more\tOther.htm\nwelcome\tWelcome.htm\n");
    WriteFile(helpDir + "/contexts.txt", "300\tOther.htm\n301\tpart/Deep.htm\n");
  }
  // Takes down any popup and hides the viewer windows a test left open, so the next one does not
  // begin with a visible window.
  void TearDown() override {
    QWhatsThis::hideText();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<THelpViewer*>(window)) window->hide();
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed and not set to nothing.
    if (m_previousProgramDir.isNull())
      qunsetenv("OV_PROGRAM_DIR");
    else
      qputenv("OV_PROGRAM_DIR", m_previousProgramDir);
  }

  QString helpDir;
  // Binds the viewer as the help library for as long as the fixture lives. A test can cover it
  // with a scope of its own.
  THtmlHelpLibraryScope viewer{&HelpViewerEntry};

 private:
  QTemporaryDir m_programDir;
  QByteArray m_previousProgramDir;
};

TEST_F(HelpViewerTest, HelpSetReadsNestedListsAndContexts) {
  const THelpSet set = THelpSet::Read(helpDir);
  // A blank line and a heading without a topic are both valid, so neither may be reported as a
  // problem.
  EXPECT_TRUE(set.Problems().isEmpty()) << set.Problems().join("; ").toStdString();
  ASSERT_EQ(Titles(set.Contents()), QStringList({"Start", "Last"}));
  const THelpEntry& start = set.Contents()[0];
  EXPECT_TRUE(start.topic.isEmpty());  // a heading
  ASSERT_EQ(Titles(start.children), QStringList({"Welcome", "Other"}));
  EXPECT_EQ(Titles(start.children[0].children), QStringList({"Deeper"}));
  EXPECT_EQ(start.children[0].children[0].topic, "part/Deep.htm");
  EXPECT_EQ(set.Contents()[1].topic, "Other.htm#end");
  EXPECT_EQ(Titles(set.Index()), QStringList({"other", "welcome"}));
  EXPECT_EQ(Titles(set.Index()[0].children), QStringList({"more"}));
  // Start is a heading with nothing to show, so the home topic is the first one found below it.
  EXPECT_EQ(set.HomeTopic(), "Welcome.htm");
  EXPECT_EQ(set.ContextTopic(300), "Other.htm");
  // An id missing from contexts.txt gives an empty topic rather than an error.
  EXPECT_EQ(set.ContextTopic(302), "");
}

TEST_F(HelpViewerTest, TopicPathsStayInsideTheHelpSet) {
  const THelpSet set = THelpSet::Read(helpDir);
  EXPECT_EQ(set.TopicPath("part/Deep.htm"), QDir(helpDir).filePath("part/Deep.htm"));
  // The part after # names a place within the page and is dropped from the file path.
  EXPECT_EQ(set.TopicPath("Other.htm#end"), QDir(helpDir).filePath("Other.htm"));
  // The first three lead to Secret.htm by a relative path, an absolute one and a detour through
  // part. That file exists, so an empty answer means it was refused and not just missing. The
  // others are a missing file, a folder and an empty topic.
  for (const QString& topic : {QString("../Secret.htm"), QDir(helpDir).filePath("../Secret.htm"), QString("part/../../Secret.htm"),
                              QString("Missing.htm"), QString("part"), QString()}) {
    EXPECT_EQ(set.TopicPath(topic), "") << topic.toStdString();
  }
}

TEST_F(HelpViewerTest, LinesThatCannotBeReadAreNamedAndLeftOut) {
  // In turn: a good line, an id that is not a number, no topic, an empty topic, and a good line
  // again. The last one shows that reading goes on after a bad line.
  WriteFile(helpDir + "/contexts.txt", "300\tOther.htm\nabc\tWelcome.htm\n301\n302\t\n303\tOther.htm\n");
  // The first line has no title and the second has a field too many, so other is the one entry
  // left.
  WriteFile(helpDir + "/index.txt", "\tWelcome.htm\nwelcome\tWelcome.htm\textra\nother\tOther.htm\n");
  const THelpSet set = THelpSet::Read(helpDir);
  EXPECT_EQ(set.ContextTopic(300), "Other.htm");
  EXPECT_EQ(set.ContextTopic(303), "Other.htm");
  EXPECT_EQ(set.ContextTopic(301), "");
  EXPECT_EQ(Titles(set.Index()), QStringList({"other"}));
  // Problems name the file and a line number counted from 1, with the index listed before the
  // contexts.
  EXPECT_EQ(set.Problems(), QStringList({"index.txt line 1: not a title and a topic",
                                         "index.txt line 2: not a title and a topic",
                                         "contexts.txt line 2: not a context id, a tab and a topic",
                                         "contexts.txt line 3: not a context id, a tab and a topic",
                                         "contexts.txt line 4: not a context id, a tab and a topic"}));
}

TEST_F(HelpViewerTest, ContextOfAnyHelpFileNameShowsInTheProgramsHelp) {
  THtmlHelpGateway gateway(nullptr);
  // Nothing exists at this path. The viewer turns to the help folder of the program directory
  // instead, as the folder check below shows.
  gateway.SetChmFile(QDir(QDir::tempPath()).filePath("documentation/QuorvinHlp.chm"));
  ASSERT_TRUE(gateway.DisplayContext(300));
  THelpViewer* window = HelpViewerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->HelpSet().Folder(), QDir::cleanPath(helpDir));
  EXPECT_EQ(window->CurrentTopic(), "Other.htm");
  EXPECT_TRUE(window->Browser()->toPlainText().contains("Other"));
  ASSERT_NE(window->ContentsTree()->currentItem(), nullptr);  // the contents follow
  EXPECT_EQ(window->ContentsTree()->currentItem()->text(0), "Other");
  // Counts top-level entries, other and welcome; more sits below other.
  EXPECT_EQ(window->IndexTree()->topLevelItemCount(), 2);
  EXPECT_TRUE(window->NavigationVisible());

  // A failed request still changes the window: the topic is cleared and the page says which
  // context was not found.
  EXPECT_FALSE(gateway.DisplayContext(999));
  EXPECT_EQ(window->CurrentTopic(), "");
  EXPECT_TRUE(window->Browser()->toPlainText().contains("There is no help topic for context 999."));
}

// Esc closes the help window, wherever its focus is.
TEST_F(HelpViewerTest, EscapeClosesTheHelpWindow) {
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile(helpDir);
  // Each round puts the focus elsewhere: on the browser, on the contents tree, then on the window
  // itself. Requesting the context again must bring back the window that the previous round
  // closed.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(gateway.DisplayContext(300));
    THelpViewer* window = HelpViewerWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QWidget* target = round == 0 ? static_cast<QWidget*>(window->Browser())
                      : round == 1 ? static_cast<QWidget*>(window->ContentsTree())
                                   : static_cast<QWidget*>(window);
    window->activateWindow();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << round;
  }
}

TEST_F(HelpViewerTest, TopicsByNameAndTheirFailures) {
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile(helpDir);
  gateway.DisplayTopic("part/Deep.htm");
  THelpViewer* window = HelpViewerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CurrentTopic(), "part/Deep.htm");

  gateway.SetChmFile("");
  gateway.DisplayTopic(QDir(helpDir).filePath("Welcome.htm"));  // an HTML file and its folder
  EXPECT_EQ(window->CurrentTopic(), "Welcome.htm");
  // The text before ::/ names the help set and the text after it the topic. HH returns the handle
  // of the window that shows it, and 0 when the topic cannot be shown.
  EXPECT_EQ(HH(0, helpDir + "::/Other.htm", HH_DISPLAY_TOPIC, 0), window->Handle());
  EXPECT_EQ(window->CurrentTopic(), "Other.htm");

  // A link inside a topic shows its topic too.
  EXPECT_NE(HH(0, helpDir, HH_DISPLAY_TOPIC, 0), 0u);  // the home topic
  EXPECT_EQ(window->CurrentTopic(), "Welcome.htm");
  // A relative address is resolved against the topic being shown, just as for a clicked link, and
  // the current topic has to follow.
  window->Browser()->setSource(QUrl("Other.htm"));
  EXPECT_EQ(window->CurrentTopic(), "Other.htm");

  const QString escape("../Secret.htm");
  // The topic travels as the address of a QString inside an integer, so the string needs a name
  // and must outlive the call.
  EXPECT_EQ(HH(0, helpDir, HH_DISPLAY_TOPIC, reinterpret_cast<uintptr_t>(&escape)), 0u);
  EXPECT_EQ(window->CurrentTopic(), "");
  EXPECT_TRUE(window->Browser()->toPlainText().contains("The help topic \"../Secret.htm\" cannot be found."));
  EXPECT_FALSE(window->Browser()->toPlainText().contains("Secret</"));
}

TEST_F(HelpViewerTest, DefaultHelpShowsContextRequestsNoHandlerTook) {
  // With an empty handler nothing takes the requests, which leaves them to the default help. The
  // previous handler is put back at the end.
  const THelpHandler previous = SetApplicationHelpHandler({});
  EXPECT_TRUE(ApplicationHelpContext(301));
  ASSERT_NE(HelpViewerWindow(), nullptr);
  EXPECT_EQ(HelpViewerWindow()->CurrentTopic(), "part/Deep.htm");
  EXPECT_FALSE(ApplicationHelpContext(999));
  EXPECT_FALSE(ApplicationHelpCommand(3, 0));  // only context requests
  {
    // Covers the fixture's viewer with a library that has no entry point, so the same request that
    // worked above now reports false.
    THtmlHelpLibraryScope missing([] { return THtmlHelpEntry(); });
    EXPECT_FALSE(ApplicationHelpContext(301));
  }
  SetApplicationHelpHandler(previous);
}

TEST_F(HelpViewerTest, TextPopupShowsTheText) {
  TForm parent(nullptr);
  parent.SetBounds(100, 100, 200, 150);
  parent.Show();
  THtmlHelpGateway gateway(nullptr);
  gateway.SetParentWindow(&parent);
  gateway.TextPopup("What this field holds");
  bool shown = false;
  // Qt shows this popup in a private class that cannot be named in code, so it is looked for by
  // its class name. The QByteArray makes the comparison one of text and not of pointers.
  for (QWidget* window : QApplication::topLevelWidgets())
    shown = shown || (window->isVisible() && QByteArray(window->metaObject()->className()) == "QWhatsThat");
  EXPECT_TRUE(shown);
}

TEST_F(HelpViewerTest, WindowTypeShapesItsWindow) {
  THtmlHelpWindowType type(nullptr);
  type.SetWinType("Typed");
  type.SetCaption("Typed help");
  type.SetWinPosLeft(40);
  type.SetWinPosTop(30);
  type.SetWinPosWidth(500);
  type.SetWinPosHeight(300);
  // A child of its owner's window, tri-pane with contents and no index.
  TForm owner(nullptr);
  // The owner makes the viewer a child widget, so the position set above is relative to the owner
  // and not to the screen.
  type.SetOwnerWindow(&owner);
  type.SetTriPane(true);
  type.SetTocFile("toc");
  type.SetButtons(HHWIN_BUTTON_EXPAND | HHWIN_BUTTON_BACK);
  // Comes after all the settings and before the first topic is shown, so the window opens in its
  // final shape.
  type.Refresh();
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile(helpDir);
  // A tri-pane type goes by its name with _TP added, so Typed becomes Typed_TP here and in the
  // lookup below.
  gateway.SetWindowType("Typed_TP");
  gateway.DisplayTopic("Welcome.htm");
  THelpViewer* window = HelpViewerWindow("Typed_TP");
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window, HelpViewerWindow());
  EXPECT_EQ(window->parentWidget(), &owner);
  EXPECT_EQ(window->Caption(), "Typed help");
  EXPECT_EQ(window->geometry(), QRect(40, 30, 500, 300));
  EXPECT_TRUE(window->NavigationVisible());
  // Tab 0 holds the contents and tab 1 the index. Only a contents file was set, so the index tab
  // stays hidden.
  EXPECT_TRUE(window->Navigation()->isTabVisible(0));
  EXPECT_FALSE(window->Navigation()->isTabVisible(1));
  EXPECT_EQ(window->ToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);

  // The plain name is a type of its own, without the navigation pane.
  type.SetTriPane(false);
  type.Refresh();
  gateway.SetWindowType("Typed");
  gateway.DisplayTopic("Welcome.htm");
  ASSERT_NE(HelpViewerWindow("Typed"), nullptr);
  EXPECT_FALSE(HelpViewerWindow("Typed")->NavigationVisible());
  // Changing the type and refreshing it must not reshape the window already open under the other
  // name.
  EXPECT_TRUE(window->NavigationVisible());
}

TEST_F(HelpViewerTest, EmbeddedPaneHoldsTheViewerAndHearsFromIt) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 640, 480);
  // The form is the pane's owner and parent, but the test deletes the pane itself at the end to
  // see what becomes of the viewer.
  auto* pane = new TEmbeddedHtmlHelp(&form, &form);
  pane->SetWinType("Embedded");
  pane->SetChmFile(helpDir);
  pane->SetTocFile("contents.txt");
  pane->SetTriPane(true);
  pane->SetBounds(10, 10, 400, 300);
  form.Show();
  QStringList navigated;
  std::vector<int> tracked;
  // The handlers write to local variables by reference, so the pane must be gone before these go
  // out of scope.
  pane->OnNavComplete = [&](TObject*, const QString& url) { navigated << url; };
  pane->OnTrack = [&](TObject*, int action, const QString&) { tracked.push_back(action); };

  pane->DisplayTopic("Other.htm");
  THelpViewer* window = HelpViewerWindow("Embedded_TP");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), pane);
  // The viewer fills the pane, and its position is relative to it, so the pane's own offset of 10
  // does not appear.
  EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->CurrentTopic(), "Other.htm");
  ASSERT_FALSE(navigated.isEmpty());
  // The event reports a URL that may include the folder, so only its end is compared.
  EXPECT_TRUE(navigated.last().endsWith("Other.htm"));

  // The viewer has to follow each change of the pane's size.
  pane->SetBounds(10, 10, 300, 200);
  EXPECT_EQ(window->geometry(), QRect(0, 0, 300, 200));
  EXPECT_TRUE(pane->WindowType().Visible());  // the window type knows its window by now
  pane->WindowType().Hide();
  EXPECT_FALSE(window->isVisible());
  pane->WindowType().Show();
  EXPECT_TRUE(window->isVisible());

  window->SetNavigationVisible(false);
  // The comparison is exact, so showing the topic, resizing, hiding and showing must not have
  // raised any tracked action before this one.
  EXPECT_EQ(tracked, std::vector<int>{HHACT_CONTRACT});
  // Lets posted events run first, so that a late layout after the pane was hidden would show up as
  // a changed size.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->geometry(), QRect(0, 0, 300, 200));
  delete pane;  // the viewer goes with it
  // From here on the window pointer is dangling, so the viewer is looked up by name, which must
  // find nothing.
  EXPECT_EQ(HelpViewerWindow("Embedded_TP"), nullptr);
}

// Reads the help the build installs, without the fixture and its written files.
TEST(InstalledHelpTest, ProgramHelpHasTheWelcomeTopicAndContext300) {
  const THelpSet set = THelpSet::Read(QDir(OV_TEST_PROGRAM_DIR).filePath("help"));
  EXPECT_TRUE(set.Problems().isEmpty()) << set.Problems().join("; ").toStdString();
  EXPECT_EQ(set.HomeTopic(), "Welcome.htm");
  EXPECT_NE(set.TopicPath(set.HomeTopic()), "");
  // An unknown context gives an empty topic, and that has no path either, so this one check covers
  // both a missing id and a missing file.
  EXPECT_NE(set.TopicPath(set.ContextTopic(300)), "");
  // Looks at the top level alone, so a heading without a topic there would fail.
  for (const THelpEntry& entry : set.Contents()) EXPECT_NE(set.TopicPath(entry.topic), "") << entry.title.toStdString();
}

// Every help context the program's windows give F1 has a topic there.
TEST(InstalledHelpTest, EveryContextOfTheProgramsWindowsHasATopic) {
  const THelpSet set = THelpSet::Read(QDir(OV_TEST_PROGRAM_DIR).filePath("help"));
  // A window that gets a new help context needs its number here and a line for it in the installed
  // contexts.txt.
  const int contexts[] = {100,  300,  1001, 1010, 2001, 2005, 2010, 2020, 3001, 3010, 4001, 4010, 4020, 4030, 4040,
                          5001, 5010, 5015, 5020, 5030, 5040, 5050, 5060, 6001, 6010, 6020, 6021, 7001, 7010, 7015,
                          8001, 8010, 8020, 8030, 8035, 8040, 8050, 8060, 8070, 8075, 8080, 8095, 8150, 9000, 10000,
                          11400};
  for (const int context : contexts) {
    // Checked apart from the path, so a failure tells an id that is not listed from a topic whose
    // file is missing.
    EXPECT_NE(set.ContextTopic(context), "") << context;
    EXPECT_NE(set.TopicPath(set.ContextTopic(context)), "") << context;
  }
  for (const THelpEntry& entry : set.Index()) EXPECT_NE(set.TopicPath(entry.topic), "") << entry.title.toStdString();
}

// What Help > Using Quorvin... and F1 ask for: a context of the program's help,
// through the bridge the main window makes or the default help without one.
TEST(InstalledHelpTest, ContextRequestsOpenThePrograms300Topic) {
  // There is no fixture here, so the test saves the variable and binds the viewer by itself, and
  // undoes its changes at the end.
  const QByteArray previousProgramDir = qgetenv("OV_PROGRAM_DIR");
  qputenv("OV_PROGRAM_DIR", OV_TEST_PROGRAM_DIR);
  THtmlHelpLibraryScope viewer(&HelpViewerEntry);
  const THelpHandler previous = SetApplicationHelpHandler({});
  EXPECT_TRUE(ApplicationHelpContext(300));
  ASSERT_NE(HelpViewerWindow(), nullptr);
  EXPECT_EQ(HelpViewerWindow()->CurrentTopic(), "UsingQuorvin.htm");
  // Moves to another topic, otherwise the check after the second request would pass on what the
  // first one left.
  HelpViewerWindow()->ShowTopic("Welcome.htm");
  {
    // The bridge lives in a block of its own, so it is gone before the previous handler is put
    // back.
    THtmlHelpBridge bridge(nullptr);
    bridge.SetChmFile(QDir(OV_TEST_PROGRAM_DIR).filePath("documentation/QuorvinHlp.chm"));
    EXPECT_TRUE(ApplicationHelpContext(300));
    EXPECT_EQ(HelpViewerWindow()->CurrentTopic(), "UsingQuorvin.htm");
  }
  SetApplicationHelpHandler(previous);
  // The viewer window outlasts the test, and no TearDown hides it here.
  HelpViewerWindow()->hide();
  if (previousProgramDir.isNull())
    qunsetenv("OV_PROGRAM_DIR");
  else
    qputenv("OV_PROGRAM_DIR", previousProgramDir);
}

}  // namespace
