// The main window's menus and commands: the per-document items, the
// explorer bar and its tools, full screen, its keys, help and the font
// preferences.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "platform/com/ConnectionPointIntf.h"
#include "platform/os/HelpViewer.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Help.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "tests/framework/ContainerFormDoubles.h"
#include "tests/modules/SampleService/SampleService.h"
#include "tests/shell/PlugInsTestSupport.h"

// An applet that answers the save question: it records the save-all answer
// it was asked with and gives back its own.
class TSaveAllTestApplet : public TOVAppletForm {
  OV_CLASS(TSaveAllTestApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  // SaveAllAnswer goes both ways: it arrives with the answer given so far and leaves with this
  // applet's own. The reference argument is not touched, so the applet raises no objection to
  // closing.
  void FormCloseQuery(TObject*, bool&) override {
    Asked.push_back(SaveAllAnswer);
    SaveAllAnswer = Answer;
  }
  // One entry for each query, in order, so its length also shows how often the applet was asked.
  std::vector<bool> Asked;
  bool Answer = false;
};

// Adds nothing to its base; it gives the tests a concrete tool class that can be registered and
// created.
class TBrowserTestTool : public TOVCommonToolForm {
  OV_CLASS(TBrowserTestTool, TOVCommonToolForm)
 public:
  using TOVCommonToolForm::TOVCommonToolForm;
};

namespace {

// Registered during static initialisation, before a test creates such a form. The empty function
// adds no components, so the forms start bare.
const TFormResourceRegistration saveAllAppletResource(TSaveAllTestApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration toolResource(TBrowserTestTool::StaticClass(), [](TComponent&) {});

class BrowserCommandsTest : public PlugInsFixture {
 protected:
  // Delivers the posted events first, then lets the event loop handle what is pending, including
  // what the first step gave rise to. Checks of menus, focus or visibility come after it.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  void SetUp() override {
    PlugInsFixture::SetUp();
    ListPlugIns({});
    // A service that traces its preferences change.
    RegisterSampleService();
    // The service must be registered and listed before Start(), so that the start-up finds it; the
    // preferences test relies on its trace.
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {{"Service_1", SampleServiceProgID}});
    Start();
    ASSERT_TRUE(browser->StartupCompleted);
  }
  ComPtr<IOVDocumentForm> Open(const QString& name) {
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(name, false, {});
    Settle();
    return document;
  }
  // The captions of the items after the menu's last separator.
  static QStringList DocumentItems(TMenuItem* menu) {
    QStringList captions;
    // Stays 0 when the menu has no separator, and all items count. With a separator at index 2 the
    // documents begin at 3.
    int first = 0;
    for (int i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->IsLine()) first = i + 1;
    for (int i = first; i < menu->Count(); ++i) captions << menu->Items(i)->Caption();
    return captions;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    browser->activateWindow();
    browser->setFocus();
    // The key goes to whatever holds the focus after the window has asked for it, as a real key
    // press would; the window itself is used if nothing does.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(browser.data()), key, modifiers);
    Settle();
  }
  // The temporary reference ends with this statement, so the pointer is good just as long as the
  // window lives.
  IOVContainerForm* Container() { return QueryTo<IOVContainerForm>(browser->GetFormControlerInterface()).get(); }
  // Puts an applet into a new view of the document. The document's forms own it, so the returned
  // pointer must not be used after the document has closed.
  TSaveAllTestApplet* AddApplet(IOVDocumentForm* document) {
    ComPtr<IOVViewForm> view = document->NewView(QStringLiteral("View"));
    auto* applet = TOVForm::Create<TSaveAllTestApplet>(
        TOVContainedFormArgs{QStringLiteral("Applet"), QueryTo<IOVContainerForm>(view.get())});
    applet->Show();
    Settle();
    return applet;
  }
  TBrowserTestTool* OpenTool(const QString& name) {
    auto* tool = TOVForm::Create<TBrowserTestTool>(TOVContainedFormArgs{name, Container()});
    tool->Show();
    Settle();
    // Selecting comes after showing; it makes this the tool on view and hides the one selected
    // before.
    Intf()->Set_SelectedCommonTool(tool->GetFormControlerInterface());
    return tool;
  }
  // The per-document item of the menu for the document captioned name.
  static TMenuItem* DocumentItem(TMenuItem* menu, const QString& name) {
    // Searches from the end and stops at the separator, so the menu's fixed commands are never
    // taken for a document. If two captions were equal, the later item would win.
    for (int i = menu->Count() - 1; i >= 0 && !menu->Items(i)->IsLine(); --i)
      if (menu->Items(i)->Caption() == name) return menu->Items(i);
    // The callers click the result without a check, so a name that is not in the menu crashes the
    // test instead of failing it.
    return nullptr;
  }
  // Registers a contained form double with the window as its container.
  int32_t Advise(TContainedFormDouble* form) {
    ComPtr<IConnectionPoint> point;
    ComPtr<IConnectionPointContainer> points = QueryTo<IConnectionPointContainer>(browser->GetFormControlerInterface());
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // cookie returned is what Unadvise needs later.
    EXPECT_EQ(points->FindConnectionPoint(uuidof<IOVContainedForm>(), point.Out()), S_OK);
    int32_t cookie = 0;
    EXPECT_EQ(point->Advise(form->Intf(), &cookie), S_OK);
    return cookie;
  }
};

TEST_F(BrowserCommandsTest, DocumentsTitledAlikeAreNumberedAndEachHasItsSevenItems) {
  // The start-up may have opened documents of its own, so the expected lists are built on the
  // items that are there already.
  const QStringList before = DocumentItems(browser->MFileDocuments);
  ComPtr<IOVDocumentForm> first = Open(QStringLiteral("Plan"));
  ComPtr<IOVDocumentForm> second = Open(QStringLiteral("Plan"));
  ComPtr<IOVDocumentForm> third = Open(QStringLiteral("Plan"));
  const QStringList names = before + QStringList{"Plan", "Plan : 2", "Plan : 3"};
  for (TMenuItem* menu : browser->DocumentMenus) EXPECT_EQ(DocumentItems(menu), names);
  QString name;
  second->Get_ContainedFormName(name);
  // The number is part of the document's own name, not just of its menu captions.
  EXPECT_EQ(name, QStringLiteral("Plan : 2"));
  EXPECT_EQ(browser->DocumentMenus.size(), 7u);
  OleCheck(second->Close());
  Settle();
  // The third document keeps its number after the second has gone: names are given once and not
  // closed up.
  for (TMenuItem* menu : browser->DocumentMenus)
    EXPECT_EQ(DocumentItems(menu), before + QStringList({"Plan", "Plan : 3"}));
  // The Read-Only item follows the document's state without running the command.
  Intf()->DocumentReadOnlyChanged(third.get(), true);
  // Items are appended in order of opening, so the last one belongs to the third document.
  TMenuItem* readOnly = browser->DocumentReadOnlyMenu->Items(browser->DocumentReadOnlyMenu->Count() - 1);
  EXPECT_TRUE(readOnly->Checked());
  Intf()->DocumentReadOnlyChanged(third.get(), false);
  EXPECT_FALSE(readOnly->Checked());
}

TEST_F(BrowserCommandsTest, ADocumentFreedWithoutClosingTakesItsItemsAndItsNameAlong) {
  const QStringList before = DocumentItems(browser->MFileDocuments);
  const size_t documents = browser->Documents().size();
  ComPtr<IOVDocumentForm> plan = Open(QStringLiteral("Plan"));
  // Destroys the form directly, so the removal from menus and list has to come from the form's end
  // and not from the Close command.
  FormOf<TOVDocumentForm>(plan.get())->Free();
  plan.Reset();
  Settle();
  for (TMenuItem* menu : browser->DocumentMenus) EXPECT_EQ(DocumentItems(menu), before);
  EXPECT_EQ(browser->Documents().size(), documents);
  ComPtr<IOVDocumentForm> again = Open(QStringLiteral("Plan"));
  // The plain name is free again; an entry left behind would have made this "Plan : 2".
  EXPECT_EQ(DocumentItems(browser->MFileDocuments), before + QStringList{"Plan"});
}

TEST_F(BrowserCommandsTest, SaveAllPassesOneSaveAllAnswerAlongAndSaveAsksWithout) {
  browser->CloseAllDocuments();  // the start-up's
  ComPtr<IOVDocumentForm> first = Open(QStringLiteral("First"));
  ComPtr<IOVDocumentForm> second = Open(QStringLiteral("Second"));
  TSaveAllTestApplet* one = AddApplet(first.get());
  TSaveAllTestApplet* two = AddApplet(second.get());
  one->Answer = true;  // "Yes to all" for the first
  Item(QStringLiteral("MDocumentsSaveAll"))->Click();
  // The run starts with false. The first applet turns it into true, and that is what the second
  // one is asked with.
  EXPECT_EQ(one->Asked, std::vector<bool>{false});
  EXPECT_EQ(two->Asked, std::vector<bool>{true});
  // Saving one document starts without a save-all answer.
  DocumentItem(Item(QStringLiteral("MDocumentsSave")), QStringLiteral("Second"))->Click();
  // Appended to the entry from Save All, so the false at the end belongs to this single save.
  EXPECT_EQ(two->Asked, (std::vector<bool>{true, false}));
  EXPECT_EQ(browser->Documents().size(), 2u);  // saving closes nothing
}

TEST_F(BrowserCommandsTest, RefreshBroadcastsTheDocumentAndReadOnlyTogglesIt) {
  browser->CloseAllDocuments();  // the start-up's
  ComPtr<IOVDocumentForm> first = Open(QStringLiteral("First"));
  ComPtr<IOVDocumentForm> second = Open(QStringLiteral("Second"));
  // Collects the documents sent on one channel, in the order of sending. An object can have
  // several interface pointers but one IUnknown identity, so identities are compared.
  auto refreshed = [this] {
    std::vector<IUnknown*> documents;
    for (const auto& [channel, params] : services->Sent)
      if (channel == QStringLiteral("{0F991DE1-7E6C-11D2-9BD4-00805F4955AC}"))
        documents.push_back(IdentityOf(params.ToUnknown().get()).get());
    return documents;
  };
  services->Sent.clear();
  DocumentItem(Item(QStringLiteral("MDocumentsRefresh")), QStringLiteral("Second"))->Click();
  EXPECT_EQ(refreshed(), std::vector<IUnknown*>{IdentityOf(second.get()).get()});
  services->Sent.clear();
  Item(QStringLiteral("MDocumentsRefreshAll"))->Click();
  // Refresh All sends one broadcast for each document, in the order in which they were opened.
  EXPECT_EQ(refreshed(), (std::vector<IUnknown*>{IdentityOf(first.get()).get(), IdentityOf(second.get()).get()}));

  TMenuItem* readOnly = DocumentItem(browser->DocumentReadOnlyMenu, QStringLiteral("First"));
  // One click changes the document and the check mark together; a second click undoes both. The
  // other document must stay as it is.
  readOnly->Click();
  EXPECT_TRUE(readOnly->Checked());
  EXPECT_TRUE(first->Get_ReadOnly());
  EXPECT_FALSE(second->Get_ReadOnly());
  readOnly->Click();
  EXPECT_FALSE(readOnly->Checked());
  EXPECT_FALSE(first->Get_ReadOnly());
}

TEST_F(BrowserCommandsTest, ClosingTheShownToolShowsItsNeighbourAndTheOnlyOneClosesTheExplorerBar) {
  browser->SetExplorerBarVisible(true);
  // Chosen here so that the end of the test can tell whether the width survives the bar's closing
  // and opening.
  browser->BrowserRzSplitter->SetPosition(150);
  Intf()->Set_SelectedCommonTool(nullptr);  // no tool shown: nothing closes
  EXPECT_TRUE(browser->GetExplorerBarVisible());
  TBrowserTestTool* first = OpenTool(QStringLiteral("Applets"));
  TBrowserTestTool* second = OpenTool(QStringLiteral("Scenarios"));
  EXPECT_EQ(browser->SelectedCommonTool, second);
  // The tool that loses the selection is hidden, not closed, so it can come back when its
  // neighbour goes.
  EXPECT_TRUE(first->isHidden());
  EXPECT_EQ(browser->CommonToolComboButton->Caption(), QStringLiteral("Scenarios"));
  // A form that is no tool changes nothing.
  Intf()->Set_SelectedCommonTool(browser->GetFormControlerInterface());
  EXPECT_EQ(browser->SelectedCommonTool, second);

  OleCheck(second->ContainedInterface()->Close());
  Settle();
  // Closing the selected tool hands the selection to the remaining one, and the caption follows.
  EXPECT_EQ(browser->SelectedCommonTool, first);
  EXPECT_FALSE(first->isHidden());
  EXPECT_EQ(browser->CommonToolComboButton->Caption(), QStringLiteral("Applets"));
  EXPECT_TRUE(browser->GetExplorerBarVisible());

  OleCheck(first->ContainedInterface()->Close());
  Settle();
  EXPECT_EQ(browser->SelectedCommonTool, nullptr);
  // With no tool left the explorer bar closes by itself; opening it below brings back the width of
  // 150.
  EXPECT_FALSE(browser->GetExplorerBarVisible());
  browser->SetExplorerBarVisible(true);
  EXPECT_EQ(browser->BrowserRzSplitter->Position(), 150);
  // The close button of the tool title bar closes the explorer bar.
  browser->CommonToolCloseSpeedButton->Click();
  EXPECT_FALSE(browser->GetExplorerBarVisible());
}

TEST_F(BrowserCommandsTest, TheExplorerBarRemembersItsWidthAndOpensAtAQuarterTheFirstTime) {
  browser->BrowserRzSplitter->SetPosition(0);
  // Splitter and remembered width are both cleared, so there is no earlier width to return to and
  // the quarter applies.
  browser->ExplorerBarWidth = 0;
  services->Sent.clear();
  browser->SetExplorerBarVisible(true);
  EXPECT_EQ(browser->BrowserRzSplitter->Position(), browser->Width() / 4);
  // A width set while the bar is open is taken over when it closes: the two key presses hide the
  // bar and bring it back at 170.
  browser->BrowserRzSplitter->SetPosition(170);
  Key(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_FALSE(browser->GetExplorerBarVisible());
  Key(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(browser->BrowserRzSplitter->Position(), 170);
  // One broadcast for each change: opened, closed, opened again. Moving the splitter sends none,
  // or the count would be higher.
  ASSERT_EQ(services->Sent.size(), 3u);
  EXPECT_EQ(services->Sent[0].first, QStringLiteral("{7C355071-3095-11D3-8FF5-0008C70A56B5}"));
  EXPECT_FALSE(services->Sent[1].second.ToBool());
  EXPECT_TRUE(services->Sent[2].second.ToBool());
}

TEST_F(BrowserCommandsTest, AltF5ToF7SizeTheWindowAndOtherKeysReachTheFocusHolder) {
  const struct {
    Qt::Key key;
    QSize size;
  } cases[] = {{Qt::Key_F5, {640, 480}}, {Qt::Key_F6, {800, 600}}, {Qt::Key_F7, {1024, 768}}};
  for (const auto& c : cases) {
    // Starts away from the origin and at none of the three sizes, so that each key has to change
    // both position and size.
    browser->SetBounds(30, 40, 500, 400);
    Key(c.key, Qt::AltModifier);
    EXPECT_EQ(browser->pos(), QPoint(0, 0));
    EXPECT_EQ(browser->size(), c.size);
  }
  ComPtr<IUnknown> identity;
  // The plain pointer is for looking at what the double recorded; identity holds the reference
  // that keeps it alive.
  TContainedFormDouble* holder = TContainedFormDouble::Make(identity, QStringLiteral("Holder"), 2);
  browser->SetBrowserFocus(identity.get());
  Key(Qt::Key_F8, Qt::ControlModifier);
  ASSERT_FALSE(holder->KeysSeen.empty());
  // VK_F1 + 7 is F8, and 4 is the shift state that arrives with Ctrl held down.
  EXPECT_EQ(holder->KeysSeen.back(), (std::pair<uint16_t, int32_t>(VK_F1 + 7, 4)));
  holder->KeysSeen.clear();
  Key(Qt::Key_F5, Qt::AltModifier);
  // VK_F1 + 4 is F5. The Alt key itself may reach the holder, so just F5 is ruled out and the list
  // need not be empty.
  for (const auto& [key, shift] : holder->KeysSeen) EXPECT_NE(key, VK_F1 + 4);  // consumed
  // Must happen before identity goes out of scope, so that the window does not keep a focus holder
  // of a finished test.
  browser->RemoveBrowserFocus(identity.get());
}

TEST_F(BrowserCommandsTest, FullScreenHidesTheBarsAndEscapeBringsThemBack) {
  // Opened first, since full screen should bring back the earlier state: a bar that was closed
  // before could not show that it returns.
  browser->SetExplorerBarVisible(true);
  Key(Qt::Key_F11);
  EXPECT_TRUE(browser->FullScreen);
  EXPECT_TRUE(browser->MViewFullScreen->Checked());
  EXPECT_TRUE(browser->RzStatusBar->isHidden());
  EXPECT_FALSE(browser->GetExplorerBarVisible());
  // Escape undoes all of it at once: the mode, the check mark, the status bar and the explorer
  // bar.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(browser->FullScreen);
  EXPECT_FALSE(browser->MViewFullScreen->Checked());
  EXPECT_FALSE(browser->RzStatusBar->isHidden());
  EXPECT_TRUE(browser->GetExplorerBarVisible());
  // The menu item leaves it too.
  browser->MViewFullScreen->Click();
  EXPECT_TRUE(browser->FullScreen);
  browser->MViewFullScreen->Click();
  EXPECT_FALSE(browser->FullScreen);
  EXPECT_TRUE(browser->GetExplorerBarVisible());
}

TEST_F(BrowserCommandsTest, TheServicesHearOfThePreferencesAfterTheFontAndTheProfileChoice) {
  preferences->Values[COVPrefFontStyle] = QStringLiteral("[fsBold]");
  preferences->Values[COVPrefChooseProfileAtStartup] = QStringLiteral("0");
  bool bold = false;
  OleVariant useLast;
  // Runs when the sample service reports the change, so it captures what font and profile choice
  // were at that moment. Checking after the broadcast alone could not show the order.
  services->OnTrace = [&](const QString& text) {
    if (text != QStringLiteral("preferences changed")) return;
    bold = browser->font().bold();
    useLast = browser->ReadPersistentProperty(QStringLiteral("UseLastUserRegistryProfile"));
  };
  browser->ReceiveBroadcast(QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}"), nullptr, OleVariant());
  // The function refers to this test's local variables, so it must be gone before they are.
  services->OnTrace = nullptr;
  EXPECT_TRUE(bold);
  // The stored choice is the reverse of the preference: "0" for choosing at start-up means that
  // the last profile is used.
  EXPECT_TRUE(useLast.ToBool());
}

// Styles are read from a Delphi set text such as "[fsBold,fsItalic]", and an empty text clears
// them. A character set that is empty or no number, such as "Latin", becomes 0.
TEST_F(BrowserCommandsTest, TheFontFollowsThePreferences) {
  const struct {
    const char* style;
    const char* charset;
    bool bold, italic, underline;
    int expectedCharset;
  } cases[] = {
      {"[fsBold,fsItalic]", "238", true, true, false, 238},
      {"", "", false, false, false, 0},
      {"[fsUnderline]", "Latin", false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    preferences->Values[COVPrefFontName] = QStringLiteral("Courier");
    preferences->Values[COVPrefFontSize] = QStringLiteral("11");
    preferences->Values[COVPrefFontStyle] = QLatin1String(c.style);
    preferences->Values[COVPrefFontCharset] = QLatin1String(c.charset);
    browser->ReceiveBroadcast(QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}"), nullptr, OleVariant());
    EXPECT_EQ(browser->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(browser->font().pointSize(), 11);
    EXPECT_EQ(browser->font().bold(), c.bold);
    EXPECT_EQ(browser->font().italic(), c.italic);
    EXPECT_EQ(browser->font().underline(), c.underline);
    EXPECT_EQ(browser->FontCharset, c.expectedCharset);
    // The title panel keeps a font style of its own. The first case is the one that tests this, as
    // it alone makes the window italic.
    EXPECT_FALSE(browser->DocumentTitlePanel->font().italic());
  }
}

TEST_F(BrowserCommandsTest, ViewsCommandsWithoutADocumentAskForOneAndHintsGoToTheStatusPane) {
  browser->CloseAllDocuments();
  Settle();
  ASSERT_TRUE(browser->Documents().empty());
  Dialogs.clear();
  static_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MViewsAdd")))->Click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("A document must be opened first.")});
  browser->ApplicationHint(QStringLiteral("Two\rlines"));
  // The status pane shows one line, so the carriage return in the hint becomes a blank.
  EXPECT_EQ(browser->RzStatusBar->Panels(0)->Text(), QStringLiteral("Two lines"));
  // Hints: the window and its contained forms hear of it.
  ComPtr<IUnknown> identity;
  TContainedFormDouble* contained = TContainedFormDouble::Make(identity, QStringLiteral("Listener"), 2);
  const int32_t cookie = Advise(contained);
  // The test works from the value it finds, so it passes whether hints start on or off.
  const bool hints = browser->ShowHint();
  browser->MHelpHints->Click();
  EXPECT_EQ(browser->ShowHint(), !hints);
  EXPECT_EQ(browser->MHelpHints->Checked(), !hints);
  EXPECT_TRUE(contained->Heard.contains(QStringLiteral("{E80890B1-C8C5-11D1-9BAD-00805F4955AC}")));
  ComPtr<IConnectionPoint> point;
  QueryTo<IConnectionPointContainer>(browser->GetFormControlerInterface())
      ->FindConnectionPoint(uuidof<IOVContainedForm>(), point.Out());
  // Ends the connection made by Advise while the double still exists; the cookie says which
  // connection is meant.
  point->Unadvise(cookie);
}

TEST_F(BrowserCommandsTest, HelpShowsContext300FromTheMenuAndTheWindowsContextOnF1) {
  std::vector<intptr_t> shown;
  // Records the contexts asked for and reports them as handled. The former handler is returned and
  // must be put back, because this one writes to a local vector.
  THelpHandler previous = SetApplicationHelpHandler([&](int command, intptr_t data) {
    if (command == HELP_CONTEXT) shown.push_back(data);
    return true;
  });
  browser->MHelpUsing->Click();
  browser->HelpContext = 417;
  Key(Qt::Key_F1);
  SetApplicationHelpHandler(previous);
  // The menu command asks for 300 whatever the window's context is; F1 takes the 417 set just
  // before.
  EXPECT_EQ(shown, (std::vector<intptr_t>{300, 417}));
}

// F1 asks for the help context of the window the focus is in: the focused
// control's, else that of the nearest window around it that has one, else the
// main window's.
TEST_F(BrowserCommandsTest, F1InAnAppletShowsTheAppletsContext) {
  std::vector<intptr_t> shown;
  THelpHandler previous = SetApplicationHelpHandler([&](int command, intptr_t data) {
    if (command == HELP_CONTEXT) shown.push_back(data);
    return true;
  });
  browser->CloseAllDocuments();
  ComPtr<IOVDocumentForm> document = Open(QStringLiteral("Help"));
  TSaveAllTestApplet* applet = AddApplet(document.get());
  SetHelpContext(applet, 7015);
  // Has no context of its own, so a search that starts at edit must pass through it to reach the
  // applet's 7015.
  auto* panel = new QWidget(applet);
  auto* edit = new QLineEdit(panel);
  auto* own = new QLineEdit(panel);
  SetHelpContext(own, 5010);
  panel->show();
  // Key() would move the focus to the main window first, so the focus is set here and the key sent
  // to that same control.
  const auto f1 = [&](QWidget* focus) {
    browser->activateWindow();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
    Settle();
  };
  f1(edit);
  f1(own);
  f1(browser.data());
  SetApplicationHelpHandler(previous);
  // edit has no context and gets the applet's 7015, own answers with its 5010, and the main window
  // gives 300.
  EXPECT_EQ(shown, (std::vector<intptr_t>{7015, 5010, 300}));
}

// With the help set beside the program, the menu and F1 reach the viewer.
TEST_F(BrowserCommandsTest, HelpMenuAndF1OpenTheInstalledHelpOnUsingQuorvin) {
  // Set up before the first command, so that help calls reach the viewer for the rest of the test.
  THtmlHelpLibraryScope viewer(&HelpViewerEntry);
  const QString programHelp = QDir::cleanPath(QFileInfo(OV_PROGRAM_REGISTRY_FILE).absolutePath() + "/help");
  for (const auto& [how, open] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"menu", [&] { browser->MHelpUsing->Click(); }}, {"F1", [&] { Key(Qt::Key_F1); }}}) {
    // The viewer window is kept between the two passes. Moving it to another topic and hiding it
    // makes the second pass show that F1 itself opens the right page.
    if (THelpViewer* shown = HelpViewerWindow()) {
      shown->ShowTopic("Welcome.htm");
      shown->hide();
    }
    open();
    THelpViewer* window = HelpViewerWindow();
    ASSERT_NE(window, nullptr) << how;
    EXPECT_TRUE(window->isVisible()) << how;
    EXPECT_EQ(window->HelpSet().Folder(), programHelp) << how;
    EXPECT_EQ(window->CurrentTopic(), "UsingQuorvin.htm") << how;
  }
  // The window outlives the pass that opened it, so it is hidden to keep it off the screen for
  // later tests.
  HelpViewerWindow()->hide();
}

TEST_F(BrowserCommandsTest, FavoritesAndConfigureToolsAreEnabledAndMacroHiddenWithoutAMacroHost) {
  EXPECT_TRUE(browser->MFavorites->Enabled());
  EXPECT_TRUE(Item(QStringLiteral("MToolsConfigureTools"))->Enabled());
  EXPECT_FALSE(Item(QStringLiteral("MToolsMacro"))->Visible());
}

}  // namespace
