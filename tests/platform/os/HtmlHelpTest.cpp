// HH's binding and the help components, against a help control that records
// what it is sent.

#include <QtTest/QTest>
#include <optional>

#include "platform/os/HHComp.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"

namespace {

// Puts a recorder in the place of the help control and checks what HH, the session, the gateway,
// the window type, the embedded pane and the bridge send to it. A THtmlHelpLibraryScope supplies
// the recorder's entry, and each call that arrives becomes a TCall holding copies of what its data
// pointed to, so that a test can look at it after the call has returned. Tests that count calls or
// rely on their positions clear the record after their setup. The fixtures for the pane and the
// bridge derive from the one that installs the recorder, so their objects work inside its scope.
struct TCall {
  HWND caller = 0;
  QString file;
  uint32_t command = 0;
  uintptr_t data = 0;
  std::optional<QString> topic;  // HH_DISPLAY_TOPIC's data
  std::optional<HH_WINTYPE> winType;
  std::optional<HH_POPUP> popup;
};

// A help control that records every call and answers `answer`.
class TRecordingHelp {
 public:
  // Stands for the window the control returns. DisplayContext reports true for 7 and false once a
  // test sets this to 0.
  HWND answer = 7;
  HWND helpWindow = 0;       // written into hwndHelp of a window type sent
  uintptr_t cookie = 0;      // given for HH_INITIALIZE
  std::vector<TCall> calls;

  // The returned function holds a pointer to this recorder, so the recorder must outlive every use
  // of the entry.
  THtmlHelpEntry Entry() {
    return [this](HWND caller, const QString& file, uint32_t command, uintptr_t data) {
      // The optional members start empty and are filled only for the command whose data carries
      // them. The raw `data` may be an address that is no longer valid once the call is over, so
      // tests read the copies instead.
      TCall call{caller, file, command, data, {}, {}, {}};
      // Zero data leaves `topic` empty, which is how a test tells "the file is the topic itself"
      // from "a topic within a file".
      if (command == HH_DISPLAY_TOPIC && data) call.topic = *reinterpret_cast<const QString*>(data);
      if (command == HH_SET_WIN_TYPE) {
        auto* type = reinterpret_cast<HH_WINTYPE*>(data);
        // Written through the sender's pointer and before the copy is taken, so both the sender's
        // structure and the recorded one hold the window.
        type->hwndHelp = helpWindow;
        call.winType = *type;
      }
      if (command == HH_DISPLAY_TEXT_POPUP) call.popup = *reinterpret_cast<const HH_POPUP*>(data);
      // The data of HH_INITIALIZE is the address that receives the cookie. With a cookie of 0
      // nothing is written there.
      if (command == HH_INITIALIZE && cookie) *reinterpret_cast<uintptr_t*>(data) = cookie;
      calls.push_back(call);
      return answer;
    };
  }
  // Returns copies in the order of arrival, so a result stays valid when `calls` is cleared or
  // grows.
  std::vector<TCall> Of(uint32_t command) const {
    std::vector<TCall> result;
    for (const TCall& call : calls)
      if (call.command == command) result.push_back(call);
    return result;
  }
};

// The process's session starts with its first component, in whichever test
// that is: tests pick the calls of the command they check.
class HtmlHelpTest : public ::testing::Test {
 protected:
  // Declared before `scope`, whose loader uses it: members are destroyed in reverse order, so the
  // scope ends while the recorder still exists.
  TRecordingHelp help;
  THtmlHelpLibraryScope scope{[this] { return help.Entry(); }};
};

// Uses its own scope instead of the fixture, because the loader must first fail and later succeed.
// An empty THtmlHelpEntry stands for a missing control.
TEST(HtmlHelpBindingTest, MissingControlAnswersZeroAndIsLookedForAgainOnEachCall) {
  int loads = 0;
  TRecordingHelp help;
  bool available = false;
  THtmlHelpLibraryScope scope([&] {
    ++loads;
    return available ? help.Entry() : THtmlHelpEntry();
  });
  EXPECT_FALSE(HtmlHelpInstalled());  // asking does not bind
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(HH(0, "help", HH_HELP_CONTEXT, 300), 0u);
  EXPECT_EQ(HH(0, "help", HH_HELP_CONTEXT, 300), 0u);
  // Two calls made two attempts, so a failed load is not remembered.
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(HtmlHelpInstalled());

  // Every display call is a no-op meanwhile.
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile("help");
  EXPECT_FALSE(gateway.DisplayContext(300));
  gateway.DisplayTopic("a.htm");
  gateway.TextPopup("text");

  available = true;
  // The gateway calls above may have tried to load as well, so the count is taken afresh here and
  // only the difference is checked.
  const int loadsBefore = loads;
  EXPECT_EQ(HH(0, "help", HH_HELP_CONTEXT, 300), 7u);
  EXPECT_TRUE(HtmlHelpInstalled());
  HH(0, "help", HH_HELP_CONTEXT, 300);
  EXPECT_EQ(loads, loadsBefore + 1);  // bound once found
  EXPECT_EQ(help.Of(HH_HELP_CONTEXT).size(), 2u);
}

// The constructor sends HH_INITIALIZE with a null file and the destructor sends HH_UNINITIALIZE
// with the cookie as its data. The inner block ends the session, so that the second call can be
// checked.
TEST_F(HtmlHelpTest, SessionKeepsTheCookieItWasGiven) {
  help.cookie = 42;
  {
    THtmlHelpSession session;
    ASSERT_EQ(help.calls.size(), 1u);
    EXPECT_EQ(help.calls[0].command, HH_INITIALIZE);
    EXPECT_TRUE(help.calls[0].file.isNull());
    EXPECT_EQ(session.Cookie(), 42u);
  }
  ASSERT_EQ(help.calls.size(), 2u);
  EXPECT_EQ(help.calls[1].command, HH_UNINITIALIZE);
  EXPECT_EQ(help.calls[1].data, 42u);

  help.calls.clear();
  help.cookie = 0;
  { THtmlHelpSession session; }
  EXPECT_EQ(help.Of(HH_UNINITIALIZE).size(), 0u);  // no cookie, nothing to end
}

// The file is the help file, or the topic if there is none, followed by ">" and the window type if
// one is set. With "help.chm" and "Main" the control gets "help.chm>Main" and the topic "a.htm" as
// data; with no help file it gets "a.htm>Main" and no data.
TEST_F(HtmlHelpTest, GatewayNamesTheFileWithTheWindowTypeOnlyWhenOneIsSet) {
  struct Case {
    const char* chmFile;
    const char* windowType;
    const char* file;
    std::optional<QString> topic;
  };
  const Case cases[] = {
      {"help.chm", "", "help.chm", QString("a.htm")},
      {"help.chm", "Main", "help.chm>Main", QString("a.htm")},
      {"", "", "a.htm", std::nullopt},
      {"", "Main", "a.htm>Main", std::nullopt},
  };
  TForm parent(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chmFile) + " / " + c.windowType);
    // Drops the calls of the case before, as each case expects exactly one HH_DISPLAY_TOPIC.
    help.calls.clear();
    THtmlHelpGateway gateway(nullptr);
    gateway.SetChmFile(c.chmFile);
    gateway.SetWindowType(c.windowType);
    gateway.SetParentWindow(&parent);
    gateway.DisplayTopic("a.htm");
    const auto sent = help.Of(HH_DISPLAY_TOPIC);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].caller, parent.Handle());
    EXPECT_EQ(sent[0].file, c.file);
    EXPECT_EQ(sent[0].topic, c.topic);
  }
}

// The context number travels as the data itself, not as a pointer: 300 arrives as 300. No parent
// window is set, so the caller is 0.
TEST_F(HtmlHelpTest, GatewayContextIsTrueOnlyWhenAWindowCameBack) {
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile("help.chm");
  gateway.SetWindowType("Main");
  EXPECT_TRUE(gateway.DisplayContext(300));
  const auto sent = help.Of(HH_HELP_CONTEXT);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].caller, 0u);
  EXPECT_EQ(sent[0].file, "help.chm>Main");
  EXPECT_EQ(sent[0].data, 300u);
  help.answer = 0;
  EXPECT_FALSE(gateway.DisplayContext(301));
}

// The parent is on the heap so that it can be freed before the gateway. A gateway that kept the
// old pointer would ask a destroyed form for its handle in DisplayTopic.
TEST_F(HtmlHelpTest, GatewayForgetsAFreedParentWindow) {
  THtmlHelpGateway gateway(nullptr);
  auto* parent = new TForm(nullptr);
  gateway.SetParentWindow(parent);
  EXPECT_EQ(gateway.ParentWindow(), parent);
  delete parent;
  EXPECT_EQ(gateway.ParentWindow(), nullptr);
  gateway.DisplayTopic("a.htm");
  EXPECT_EQ(help.calls.back().caller, 0u);
}

TEST_F(HtmlHelpTest, TextPopupStandsAtTheOffsetsInTheParentsClientArea) {
  TForm parent(nullptr);
  parent.SetBounds(120, 90, 300, 200);
  parent.Show();
  // The expected point is mapped through the form's real position on the screen, so the form has
  // to be up before the popup is placed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  THtmlHelpGateway gateway(nullptr);
  gateway.SetParentWindow(&parent);
  gateway.SetPopupXOffset(15);
  gateway.TextPopup("Short help");
  const auto sent = help.Of(HH_DISPLAY_TEXT_POPUP);
  ASSERT_EQ(sent.size(), 1u);
  const TCall& call = sent[0];
  EXPECT_EQ(call.caller, parent.Handle());
  // The popup's file is empty but not null, unlike the null file that a session or a window type
  // sends.
  EXPECT_TRUE(!call.file.isNull() && call.file.isEmpty());
  ASSERT_TRUE(call.popup);
  // Only the X offset was set, to 15. The 10 is the Y offset a gateway starts with.
  const QPoint expected = parent.mapToGlobal(QPoint(15, 10));
  EXPECT_EQ(call.popup->pt, (TPoint{expected.x(), expected.y()}));
  EXPECT_EQ(call.popup->cbStruct, 52);
  EXPECT_EQ(call.popup->pszText, "Short help");
  EXPECT_EQ(call.popup->clrForeground, -1);
  EXPECT_EQ(call.popup->clrBackground, -1);
  EXPECT_EQ(call.popup->rcMargins, (TRect{-1, -1, -1, -1}));
  EXPECT_EQ(call.popup->pszFont, "MS Sans Serif, 10");
}

TEST_F(HtmlHelpTest, NewWindowTypeHoldsTheInitialDefinition) {
  THtmlHelpWindowType type(nullptr);
  // A reference to the live definition, so the later checks see what the setters changed without
  // fetching it again.
  const HH_WINTYPE& d = type.Definition();
  EXPECT_EQ(d.cbStruct, 192);
  EXPECT_FALSE(d.fUniCodeStrings);
  EXPECT_EQ(d.pszType, "HHHWindow");
  EXPECT_EQ(d.fsValidMembers, 0x11Eu);
  EXPECT_EQ(d.fsWinProperties, 0x4Cu);
  EXPECT_EQ(d.pszCaption, "HH Window");
  EXPECT_EQ(d.dwStyles, 0x50010000u);
  EXPECT_EQ(d.dwExStyles, 0u);
  EXPECT_EQ(d.rcWindowPos, (TRect{20, 20, 100, 100}));
  EXPECT_EQ(d.nShowState, 5);
  EXPECT_EQ(d.hwndHelp, 0u);
  EXPECT_EQ(d.hwndCaller, 0u);
  EXPECT_TRUE(d.pszToc.isNull() && d.pszIndex.isNull());
  EXPECT_EQ(d.idNotify, 1025u);
  EXPECT_EQ(d.fsToolBarFlags, 0x3006u);
  EXPECT_TRUE(type.TocTab());
  EXPECT_FALSE(type.TriPane() || type.SearchTab() || type.IndexTab());
  EXPECT_FALSE(type.ButtonsText());

  // Favourites reads true without its bit; only a change of value touches it.
  EXPECT_TRUE(type.FavoritesTab());
  type.SetFavoritesTab(true);
  EXPECT_EQ(d.fsWinProperties & HHWIN_PROP_TAB_FAVORITES, 0u);
  type.SetFavoritesTab(false);
  type.SetFavoritesTab(true);
  EXPECT_NE(d.fsWinProperties & HHWIN_PROP_TAB_FAVORITES, 0u);
}

// The type keeps the contents and index files it is given, but puts each in the definition only
// while tri-pane and that file's tab are both on. The "_TP" suffix is added by FullWinType, and
// WinType stays as it was set.
TEST_F(HtmlHelpTest, TriPaneAddsTheSuffixAndLetsTheFilesIn) {
  THtmlHelpWindowType type(nullptr);
  const HH_WINTYPE& d = type.Definition();
  type.SetWinType("Main");
  type.SetTocFile("help.chm::/toc.hhc");
  type.SetIndexFile("help.chm::/index.hhk");
  EXPECT_EQ(type.FullWinType(), "Main");
  EXPECT_TRUE(d.pszToc.isNull());  // tri-pane is off

  type.SetTriPane(true);
  EXPECT_EQ(type.FullWinType(), "Main_TP");
  EXPECT_EQ(type.WinType(), "Main");
  EXPECT_NE(d.fsWinProperties & HHWIN_PROP_TRI_PANE, 0u);
  EXPECT_EQ(d.pszToc, "help.chm::/toc.hhc");
  EXPECT_TRUE(d.pszIndex.isNull());  // the index tab is off
  type.SetIndexTab(true);
  EXPECT_EQ(d.pszIndex, "help.chm::/index.hhk");
  // Turning the tab off takes the file out of the definition even though tri-pane is still on.
  type.SetTocTab(false);
  EXPECT_TRUE(d.pszToc.isNull());
  type.SetTocTab(true);
  // The suffix is worked out from the current name, so a rename while tri-pane is on gives
  // "Other_TP".
  type.SetWinType("Other");
  EXPECT_EQ(type.FullWinType(), "Other_TP");

  type.SetTriPane(false);
  EXPECT_EQ(type.FullWinType(), "Other");
  EXPECT_EQ(d.fsWinProperties & HHWIN_PROP_TRI_PANE, 0u);
  EXPECT_TRUE(d.pszToc.isNull() && d.pszIndex.isNull());
}

TEST_F(HtmlHelpTest, WindowTypePropertiesChangeTheirMembers) {
  THtmlHelpWindowType type(nullptr);
  const HH_WINTYPE& d = type.Definition();
  type.SetWinPosLeft(30);
  type.SetWinPosTop(40);
  type.SetWinPosWidth(50);
  type.SetWinPosHeight(60);
  // The rectangle holds edges, not sizes: left 30 plus width 50 gives right 80, and top 40 plus
  // height 60 gives bottom 100.
  EXPECT_EQ(d.rcWindowPos, (TRect{30, 40, 80, 100}));
  EXPECT_EQ(type.WinPosWidth(), 50);
  // Negative sizes count as 0, so the right and bottom edges fall back onto left 30 and top 40 and
  // never pass them.
  type.SetWinPosWidth(-10);
  type.SetWinPosHeight(-5);
  EXPECT_EQ(type.WinPosWidth(), 0);
  EXPECT_EQ(type.WinPosHeight(), 0);
  EXPECT_EQ(d.rcWindowPos, (TRect{30, 40, 30, 40}));

  type.SetSearchTab(true);
  EXPECT_NE(d.fsWinProperties & HHWIN_PROP_TAB_SEARCH, 0u);
  type.SetSearchTab(false);
  EXPECT_EQ(d.fsWinProperties & HHWIN_PROP_TAB_SEARCH, 0u);
  // The bit means "no text", so it is the reverse of the property: true clears it and false sets
  // it.
  type.SetButtonsText(true);
  EXPECT_EQ(d.fsWinProperties & HHWIN_PROP_NOTB_TEXT, 0u);
  type.SetButtonsText(false);
  EXPECT_NE(d.fsWinProperties & HHWIN_PROP_NOTB_TEXT, 0u);
  // Replaces the whole set of buttons, so none of the initial toolbar flags remain.
  type.SetButtons(HHWIN_BUTTON_BACK | HHWIN_BUTTON_HOME);
  EXPECT_EQ(d.fsToolBarFlags, HHWIN_BUTTON_BACK | HHWIN_BUTTON_HOME);
  type.SetCaption("Help");
  type.SetChmFile("help.chm");
  type.SetHomeFile("help.chm::/home.htm");
  type.SetJump1Text("One");
  type.SetJump1Url("one.htm");
  type.SetJump2Text("Two");
  type.SetJump2Url("two.htm");
  EXPECT_EQ(d.pszCaption, "Help");
  EXPECT_EQ(d.pszFile, "help.chm");
  EXPECT_EQ(d.pszHome, "help.chm::/home.htm");
  EXPECT_EQ(QStringList({d.pszJump1Text, d.pszUrlJump1, d.pszJump2Text, d.pszUrlJump2}),
            QStringList({"One", "one.htm", "Two", "two.htm"}));
}

// A property change marks the type as changed, and Refresh sends the definition and clears the
// mark. The second Refresh in a row therefore sends nothing, while a new caption makes the next
// one send again.
TEST_F(HtmlHelpTest, RefreshSendsTheDefinitionOnlyWhenItChanged) {
  TForm owner(nullptr);
  THtmlHelpWindowType type(nullptr);
  type.SetWinType("Main");
  type.SetOwnerWindow(&owner);
  // Removes whatever the setup caused, such as the start of the process's session, from the
  // record.
  help.calls.clear();
  EXPECT_TRUE(type.Changed());
  type.Refresh();
  type.Refresh();
  const auto sent = help.Of(HH_SET_WIN_TYPE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].caller, owner.Handle());
  EXPECT_TRUE(sent[0].file.isNull());
  EXPECT_EQ(sent[0].winType->pszType, "Main");
  EXPECT_EQ(sent[0].winType->hwndCaller, owner.Handle());
  EXPECT_FALSE(type.Changed());
  type.SetCaption("Again");
  type.Refresh();
  EXPECT_EQ(help.Of(HH_SET_WIN_TYPE).size(), 2u);
}

// An ordinary form plays the help window, so that the effect of Show and Hide can be read from the
// form itself.
TEST_F(HtmlHelpTest, VisibleShowAndHideWorkOnTheHelpWindow) {
  TForm helpWindow(nullptr);
  // Must be set before the first refresh, since the type learns its help window from what the
  // control writes during HH_SET_WIN_TYPE.
  help.helpWindow = helpWindow.Handle();
  THtmlHelpWindowType type(nullptr);
  type.SetCaption("Help");
  EXPECT_FALSE(type.Visible());  // refreshed: the control gave the window
  EXPECT_EQ(type.Definition().hwndHelp, helpWindow.Handle());
  type.Show();
  EXPECT_TRUE(helpWindow.isVisible());
  EXPECT_TRUE(type.Visible());
  type.Hide();
  EXPECT_FALSE(helpWindow.isVisible());
}

// Sets up a pane on a form with all its files named and tri-pane on, and leaves an empty record,
// so a test sees only the calls it causes itself.
class EmbeddedHtmlHelpTest : public HtmlHelpTest {
 protected:
  void SetUp() override {
    form.SetBounds(50, 50, 500, 400);
    // The form is passed as both owner and parent, and the fixture does not delete the pane
    // itself.
    pane = new TEmbeddedHtmlHelp(&form, &form);
    pane->SetName("Pane");
    pane->SetWinType("Pane");
    pane->SetChmFile("help.chm");
    pane->SetTocFile("toc.hhc");
    pane->SetIndexFile("index.hhk");
    pane->SetHomeFile("home.htm");
    pane->SetTriPane(true);
    help.calls.clear();
  }
  // Members of this class are destroyed before those of the base, so calls made while the form
  // goes down still find the recorder and its scope.
  TForm form{nullptr};
  TEmbeddedHtmlHelp* pane = nullptr;
};

TEST_F(EmbeddedHtmlHelpTest, StartsSmallAndOwnsItsWindowType) {
  TEmbeddedHtmlHelp fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 20);
  EXPECT_EQ(fresh.Height(), 20);
  EXPECT_EQ(fresh.WindowType().Owner(), &fresh);
  EXPECT_EQ(fresh.WindowType().OwnerWindow(), &fresh);
  // Before any display the rectangle begins at the pane's Left and Top. The one sent with a
  // display begins at 0, 0.
  EXPECT_EQ(fresh.WindowType().Definition().rcWindowPos, (TRect{fresh.Left(), fresh.Top(), fresh.Left() + 20,
                                                                fresh.Top() + 20}));
  EXPECT_EQ(fresh.LastContextId(), -1);
  EXPECT_TRUE(help.Of(HH_SET_WIN_TYPE).empty());  // nothing is sent before a display
}

// A display makes two calls. The window type goes first, because the display call then names it,
// here as "Pane_TP". File names are joined to the help file, so "toc.hhc" in "help.chm" becomes
// "help.chm::/toc.hhc".
TEST_F(EmbeddedHtmlHelpTest, DisplaySendsTheJoinedFilesAndItsPlaceFirst) {
  pane->SetBounds(10, 10, 300, 200);
  help.calls.clear();
  pane->DisplayTopic("page.htm");
  ASSERT_EQ(help.calls.size(), 2u);
  // Refers into `help.calls`, so it must not be used after the record is cleared below.
  const HH_WINTYPE& sent = *help.calls[0].winType;
  EXPECT_EQ(sent.pszToc, "help.chm::/toc.hhc");
  EXPECT_TRUE(sent.pszIndex.isNull());  // the index tab is off
  EXPECT_EQ(sent.pszHome, "help.chm::/home.htm");
  // The place is given within the pane: bounds of 10, 10, 300, 200 are sent as 0, 0, 300, 200.
  EXPECT_EQ(sent.rcWindowPos, (TRect{0, 0, 300, 200}));
  EXPECT_EQ(sent.hwndCaller, pane->Handle());
  EXPECT_EQ(help.calls[1].caller, pane->Handle());
  EXPECT_EQ(help.calls[1].file, "help.chm>Pane_TP");
  EXPECT_EQ(help.calls[1].topic, QString("page.htm"));
  EXPECT_EQ(pane->LastTopic(), "page.htm");

  help.calls.clear();
  pane->DisplayContext(300);
  EXPECT_EQ(pane->LastContextId(), 300);
  // A second display still makes two calls, although no property was set in between.
  ASSERT_EQ(help.calls.size(), 2u);
  EXPECT_EQ(help.calls[1].command, HH_HELP_CONTEXT);
  EXPECT_EQ(help.calls[1].file, "help.chm>Pane_TP");
  EXPECT_EQ(help.calls[1].data, 300u);

  help.calls.clear();
  // Without a help file the topic takes its place in front of the window type, and no topic is
  // sent as data.
  pane->SetChmFile("");
  pane->DisplayTopic("page.htm");
  EXPECT_EQ(help.calls.back().file, "page.htm>Pane_TP");
  EXPECT_FALSE(help.calls.back().topic);
}

// A resize sends the new place at once, without a display. While the form is loading the pane's
// resize sends nothing, and the end of loading does not make up for it.
TEST_F(EmbeddedHtmlHelpTest, ResizingResendsThePlaceButNotWhileLoading) {
  pane->SetBounds(0, 0, 320, 240);
  ASSERT_EQ(help.Of(HH_SET_WIN_TYPE).size(), 1u);
  EXPECT_EQ(help.Of(HH_SET_WIN_TYPE)[0].winType->rcWindowPos, (TRect{0, 0, 320, 240}));
  form.BeginLoading();
  pane->SetBounds(0, 0, 100, 100);
  form.EndLoading();
  EXPECT_EQ(help.Of(HH_SET_WIN_TYPE).size(), 1u);
}

// Sends WM_NOTIFY to the pane as the help window would. SendMessage returns after the message is
// handled, so the structures can live on the stack and the lists are complete by the time they are
// compared.
TEST_F(EmbeddedHtmlHelpTest, NotificationsOfItsHelpWindowReachItsEvents) {
  QStringList urls;
  std::vector<int> actions;
  pane->OnNavComplete = [&](TObject* sender, const QString& url) {
    EXPECT_EQ(sender, pane);
    urls << url;
  };
  pane->OnTrack = [&](TObject*, int action, const QString& url) {
    actions.push_back(action);
    urls << url;
  };
  HHN_NOTIFY navigated{{0, TEmbeddedHtmlHelp::NotifyId, HHN_NAVCOMPLETE}, "help.chm::/b.htm"};
  SendMessage(pane->Handle(), WM_NOTIFY, TEmbeddedHtmlHelp::NotifyId, reinterpret_cast<LPARAM>(&navigated));
  HHNTRACK contracted{{0, TEmbeddedHtmlHelp::NotifyId, HHN_TRACK}, "help.chm::/b.htm", HHACT_CONTRACT, nullptr};
  SendMessage(pane->Handle(), WM_NOTIFY, TEmbeddedHtmlHelp::NotifyId, reinterpret_cast<LPARAM>(&contracted));
  // An action other than HHACT_CONTRACT still reaches OnTrack, but causes no new send of the
  // definition.
  HHNTRACK other{{0, TEmbeddedHtmlHelp::NotifyId, HHN_TRACK}, "c.htm", 1, nullptr};
  SendMessage(pane->Handle(), WM_NOTIFY, TEmbeddedHtmlHelp::NotifyId, reinterpret_cast<LPARAM>(&other));
  // Carries the id 99 instead of NotifyId, so no event fires and "x.htm" is absent from the list.
  HHN_NOTIFY elsewhere{{0, 99, HHN_NAVCOMPLETE}, "x.htm"};
  SendMessage(pane->Handle(), WM_NOTIFY, 99, reinterpret_cast<LPARAM>(&elsewhere));
  EXPECT_EQ(urls, QStringList({"help.chm::/b.htm", "help.chm::/b.htm", "c.htm"}));
  EXPECT_EQ(actions, (std::vector<int>{HHACT_CONTRACT, 1}));

  // Only the contraction re-sends the definition, once its message arrives.
  EXPECT_TRUE(help.Of(HH_SET_WIN_TYPE).empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(help.Of(HH_SET_WIN_TYPE).size(), 1u);
}

TEST_F(EmbeddedHtmlHelpTest, ButtonsAreBitsOfTheWindowTypesToolbar) {
  // Clears the buttons a new pane starts with, so that the sums below hold only the bits set here.
  pane->WindowType().SetButtons(0);
  pane->SetBackButton(true);
  pane->SetHomeButton(true);
  pane->SetJump2Button(true);
  EXPECT_EQ(pane->WindowType().Buttons(), HHWIN_BUTTON_BACK | HHWIN_BUTTON_HOME | HHWIN_BUTTON_JUMP2);
  pane->SetHomeButton(false);
  EXPECT_TRUE(pane->BackButton());
  EXPECT_FALSE(pane->HomeButton());
  EXPECT_EQ(pane->WindowType().Buttons(), HHWIN_BUTTON_BACK | HHWIN_BUTTON_JUMP2);
}

// Replaces the default help handler by one that notes each request and reports it as handled,
// which shows what the bridge passes on.
class HtmlHelpBridgeTest : public HtmlHelpTest {
 protected:
  void SetUp() override {
    m_previousDefault = SetDefaultHelpHandler([this](int command, intptr_t data) {
      defaultRequests.push_back({command, data});
      return true;
    });
  }
  // The handler set above captures this fixture, so the previous one must be back before the
  // fixture is destroyed.
  void TearDown() override { SetDefaultHelpHandler(std::move(m_previousDefault)); }
  std::vector<std::pair<int, intptr_t>> defaultRequests;

 private:
  THelpHandler m_previousDefault;
};

// Both a context request and HELP_CONTEXTPOPUP become HH_HELP_CONTEXT with their number as data.
// Any command tried here that is not about a context goes to the default handler with its data
// unchanged.
TEST_F(HtmlHelpBridgeTest, ContextRequestsGoToHtmlHelpAndOthersToTheDefault) {
  THtmlHelpBridge bridge(nullptr);
  bridge.SetChmFile("help.chm");
  EXPECT_TRUE(ApplicationHelpContext(300));
  EXPECT_TRUE(ApplicationHelpCommand(HELP_CONTEXTPOPUP, 301));
  const auto sent = help.Of(HH_HELP_CONTEXT);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].caller, 0u);
  EXPECT_EQ(sent[0].file, "help.chm");
  EXPECT_EQ(sent[0].data, 300u);
  EXPECT_EQ(sent[1].data, 301u);
  EXPECT_TRUE(defaultRequests.empty());

  constexpr int HELP_CONTENTS = 3;
  EXPECT_TRUE(ApplicationHelpCommand(HELP_CONTENTS, 0));
  EXPECT_EQ(help.Of(HH_HELP_CONTEXT).size(), 2u);
  EXPECT_EQ(defaultRequests, (std::vector<std::pair<int, intptr_t>>{{HELP_CONTENTS, 0}}));
}

// The bridge makes the main form the owner of the context window, sends the window type and then
// asks for the context. Tri-pane is on so that the name used in the request has to include the
// suffix.
TEST_F(HtmlHelpBridgeTest, ContextWindowIsOwnedByTheMainFormAndNamedAsSent) {
  TForm mainForm(nullptr);
  TForm* previousMain = Application().MainForm();
  Application().SetMainForm(&mainForm);
  THtmlHelpWindowType window(nullptr);
  window.SetWinType("Context");
  window.SetTriPane(true);
  THtmlHelpBridge bridge(nullptr);
  bridge.SetChmFile("help.chm");
  bridge.SetContextWindow(&window);
  help.calls.clear();
  ApplicationHelpContext(12);
  // Restored before the first ASSERT, which could leave the test early and keep the application
  // pointing at a form that is gone.
  Application().SetMainForm(previousMain);

  ASSERT_EQ(help.calls.size(), 2u);
  EXPECT_EQ(help.calls[0].command, HH_SET_WIN_TYPE);
  EXPECT_EQ(help.calls[0].winType->hwndCaller, mainForm.Handle());
  EXPECT_EQ(window.OwnerWindow(), &mainForm);
  // The name the type was sent under, so the control finds it.
  EXPECT_EQ(help.calls[1].file, "help.chm>Context_TP");
}

TEST_F(HtmlHelpBridgeTest, FreeingTheBridgePutsTheHandlerBeforeItBack) {
  int earlier = 0;
  // Set before the bridge exists, so the bridge has a handler to put back. The comma expression
  // counts the call and then returns true.
  const THelpHandler outer = SetApplicationHelpHandler([&](int, intptr_t) { return ++earlier, true; });
  {
    THtmlHelpBridge bridge(nullptr);
    ApplicationHelpContext(1);
    EXPECT_EQ(earlier, 0);  // the handler before is not called
  }
  ApplicationHelpContext(1);
  EXPECT_EQ(earlier, 1);
  // Removes the handler that refers to the local `earlier` before that variable goes out of scope.
  SetApplicationHelpHandler(outer);
}

}  // namespace
