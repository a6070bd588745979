// The document window in the started main window: current and empty views,
// renaming, read-only mode, drops, docking, and its layout in the registry.

#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>

#include "controls/OVComboButton_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/application/OVAppletToolForm_FRM.h"
#include "shell/OVDocumentForm_FRM.h"
#include "tests/shell/PlugInsTestSupport.h"

// An applet with no content of its own, used wherever a test needs a view to hold something. Its
// resource callback does nothing, so it is created without any controls.
class TDocumentTestApplet : public TOVAppletForm {
  OV_CLASS(TDocumentTestApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
};

namespace {
const TFormResourceRegistration documentTestAppletResource(TDocumentTestApplet::StaticClass(), [](TComponent&) {});

QString NameOf(IOVContainedForm* form) {
  QString name;
  form->Get_ContainedFormName(name);
  return name;
}

QString GUIDOf(IOVContainedForm* form) {
  QString guid;
  form->Get_InstanceGUID(guid);
  return guid;
}

// Reads the captions from left to right in tab order, which can differ from the order in which the
// views were registered.
QStringList TabCaptions(TOVDocumentForm* document) {
  QStringList captions;
  for (int i = 0; i < document->ViewsPageControl->PageCount(); ++i)
    captions << document->ViewsPageControl->Pages(i)->Caption();
  return captions;
}

// Handling one posted message can post another, hence the three rounds. Deferred deletions come
// last and by name, because processEvents does not carry them out when no event loop is running;
// without that line, closed forms would still be alive when a test looks for them.
void RunPosted() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drags source's control onto target at (x, y) of target through the platform's drag.
void DragOnto(TControl* source, QWidget* target, QPoint at) {
  // The hook stands in for the platform's blocking drag loop and sends the enter, move and drop
  // events itself. The drop is sent even if the target refused the move, so a test can show that
  // the target ignores it. The point is in the target's own coordinates.
  TDragExecHookScope hook([target, at](QDrag& drag) {
    QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
  });
  // Passing true starts the drag at once instead of waiting for the mouse to travel some distance,
  // so the hook runs within this call.
  source->BeginDrag(true);
}

const QString DocumentsKey = ClientRegistryKey + QStringLiteral("\\Documents\\");
}  // namespace

class DocumentFormTest : public PlugInsFixture {
 protected:
  // The plug-ins are listed before the main window starts. If the start does not complete, the
  // failed assertion here keeps the test body from running at all.
  void SetUp() override {
    PlugInsFixture::SetUp();
    ListStandardPlugIns();
    Start();
    ASSERT_TRUE(browser->StartupCompleted);
  }
  // Returns null when the browser refuses the document. The pointer is not owned: once the
  // document is closed and the posted messages have run, it must not be used any more.
  TOVDocumentForm* Open(const QString& name, bool readOnly = false) {
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(name, readOnly, {});
    RunPosted();
    return document ? FormOf<TOVDocumentForm>(document.get()) : nullptr;
  }
  // The static holder keeps just one reference, to the document asked for last. Each call replaces
  // it, so use the result at once and do not store it across another call.
  static IOVDocumentForm* Doc(TOVDocumentForm* document) {
    static ComPtr<IOVDocumentForm> held;
    document->FormControler()->QueryInterface(uuidof<IOVDocumentForm>(), held.OutPtr());
    return held.get();
  }
  static ComPtr<IOVContainedForm> NewView(TOVDocumentForm* document, const QString& name) {
    ComPtr<IOVViewForm> view = Doc(document)->NewView(name);
    RunPosted();
    return ComPtr<IOVContainedForm>(view.get());
  }
  // The view passed as container decides where the applet goes. The posted messages run before the
  // return, so the view has settled when the test goes on.
  static TDocumentTestApplet* AddApplet(IOVContainedForm* view, const QString& name) {
    auto* applet = TOVForm::Create<TDocumentTestApplet>(TOVContainedFormArgs{name, QueryTo<IOVContainerForm>(view)});
    applet->Show();
    RunPosted();
    return applet;
  }
  // Two interfaces of one object may have different addresses, while COM promises the same
  // IUnknown for both, so tests compare that one. The reference is dropped on return, which makes
  // the pointer good for comparing only.
  static IUnknown* Identity(IUnknown* form) { return IdentityOf(form).get(); }
  // Filters the recorded messages by channel and keeps their order of sending, so a test can check
  // both the values and their sequence.
  QStringList SentOn(const QString& channel) {
    QStringList sent;
    for (const auto& [c, params] : services->Sent)
      if (c == channel) sent << params.ToString();
    return sent;
  }
  // Creates the key if it is missing. A failed assertion in here leaves only this helper, and the
  // calling test goes on.
  static void WriteKey(const QString& key, const QList<QPair<QString, QString>>& values) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key, true));
    for (const auto& [name, value] : values) registry.WriteString(name, value);
  }
  // A missing key and a missing value give different marks, so neither can be mistaken for a value
  // that was stored as an empty text.
  static QString ReadValue(const QString& key, const QString& name) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key)) return QStringLiteral("<no key>");
    return registry.ValueExists(name) ? registry.ReadString(name) : QStringLiteral("<none>");
  }
};

TEST_F(DocumentFormTest, TheCurrentViewIsTheOnlyOneTheFocusedOneOfThisDocumentOrTheActiveTabs) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  TOVDocumentForm* other = Open(QStringLiteral("Other"));
  // A document without views has no current one and answers null.
  EXPECT_FALSE(Doc(plan)->Get_CurrentView());
  ComPtr<IOVContainedForm> one = NewView(plan, QStringLiteral("One"));
  ComPtr<IOVContainedForm> elsewhere = NewView(other, QStringLiteral("Elsewhere"));
  TDocumentTestApplet* focused = AddApplet(elsewhere.get(), QStringLiteral("Focused"));
  // The focus is put into the other document while Plan has a single view; that view is current
  // wherever the focus is.
  GBrowserForm->SetBrowserFocus(focused->ContainedInterface().get());
  EXPECT_EQ(Identity(Doc(plan)->Get_CurrentView().get()), Identity(one.get()));
  // Several views: a view of another document does not count; the active tab's does.
  ComPtr<IOVContainedForm> two = NewView(plan, QStringLiteral("Two"));
  // The new view's tab became the active one, so it is the answer although the focus is still in
  // the other document.
  EXPECT_EQ(Identity(Doc(plan)->Get_CurrentView().get()), Identity(two.get()));
  plan->ViewsPageControl->SetActivePageIndex(0);
  EXPECT_EQ(Identity(Doc(plan)->Get_CurrentView().get()), Identity(one.get()));
  // The focus inside one of its views decides over the tabs.
  TDocumentTestApplet* inTwo = AddApplet(two.get(), QStringLiteral("In two"));
  // Adding the applet may leave tab Two in front. Going back to tab One makes the tab and the
  // focus disagree, so the result shows which of them decides.
  plan->ViewsPageControl->SetActivePageIndex(0);
  GBrowserForm->SetBrowserFocus(inTwo->ContainedInterface().get());
  EXPECT_EQ(Identity(Doc(plan)->Get_CurrentView().get()), Identity(two.get()));
}

TEST_F(DocumentFormTest, TheEmptyViewIsAnUntitledViewWithoutAppletElseANewUnnamedOne) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  ComPtr<IOVContainedForm> named = NewView(plan, QStringLiteral("Named"));
  ComPtr<IOVContainedForm> untitled = NewView(plan, QStringLiteral("Untitled"));
  // The named view is put in front first, so the check on the active index shows that GetEmptyView
  // itself selects the untitled one.
  plan->ViewsPageControl->SetActivePageIndex(0);
  EXPECT_EQ(Identity(Doc(plan)->GetEmptyView().get()), Identity(untitled.get()));
  EXPECT_EQ(plan->ViewsPageControl->ActivePageIndex(), 1);  // selected
  // With an applet inside, the untitled view no longer counts as empty, although its name has not
  // changed.
  AddApplet(untitled.get(), QStringLiteral("Applet"));
  ComPtr<IOVViewForm> fresh = Doc(plan)->GetEmptyView();
  RunPosted();
  EXPECT_NE(Identity(fresh.get()), Identity(untitled.get()));
  EXPECT_NE(Identity(fresh.get()), Identity(named.get()));
  // The new view's name is empty and not "Untitled". It is the third page and is selected, hence
  // index 2 below.
  EXPECT_EQ(NameOf(fresh.get()), QString());
  EXPECT_EQ(plan->ViewsPageControl->PageCount(), 3);
  EXPECT_EQ(plan->ViewsPageControl->ActivePageIndex(), 2);
}

TEST_F(DocumentFormTest, RenamingAsksForTheNameAndAnEmptyOneBecomesUntitled) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  // Without a view there is nothing to rename, so the user gets a message and no name dialog
  // opens.
  Doc(plan)->RenameCurrentView();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("No view in current document.")});
  ComPtr<IOVContainedForm> view = NewView(plan, QStringLiteral("Stock"));
  QString asked;
  QString answer;
  // Stands in for the user in the name dialog: notes the caption and the suggested name, types the
  // current answer and runs the OK handler. The variables are captured by reference, so changing
  // answer later changes what is typed next. Other dialogs just get OK.
  Answer = [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVNewViewForm*>(dialog.Window);
    if (!form) return int(mrOk);
    asked = dialog.Caption + QStringLiteral(": ") + form->ViewNameEdit->Text();
    form->ViewNameEdit->SetText(answer);
    form->OKButtonClick();
    return int(mrNone);
  };
  // The answer is still empty here, and the view falls back to "Untitled" in both its name and its
  // tab.
  Doc(plan)->RenameCurrentView();
  EXPECT_EQ(asked, QStringLiteral("Rename View: Stock"));
  EXPECT_EQ(NameOf(view.get()), QStringLiteral("Untitled"));
  EXPECT_EQ(TabCaptions(plan), QStringList{QStringLiteral("Untitled")});
  // A double-click on a tab renames that tab's view, starting from its caption.
  ComPtr<IOVContainedForm> second = NewView(plan, QStringLiteral("Orders"));
  plan->Show();
  QTabBar* tabs = plan->ViewsPageControl->TabBar();
  answer = QStringLiteral("Open orders");
  // Tab 1 belongs to the second view. The dialog must offer "Orders", the clicked tab's caption,
  // and only that tab may change.
  QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(asked, QStringLiteral("Rename View: Orders"));
  EXPECT_EQ(TabCaptions(plan), (QStringList{QStringLiteral("Untitled"), QStringLiteral("Open orders")}));
  // An undocked view has no tab to follow its name.
  ASSERT_GE(second->Set_Docked(false), 0);
  RunPosted();
  Doc(plan)->RenameView(second.get(), QStringLiteral("Far"));
  EXPECT_EQ(NameOf(second.get()), QStringLiteral("Far"));
  EXPECT_EQ(TabCaptions(plan), QStringList{QStringLiteral("Untitled")});
}

TEST_F(DocumentFormTest, ReadOnlyModeFollowsHowTheDocumentWasOpenedAndTheSaveQuestion) {
  // A document opened read-only is fixed in that mode: the toggle is off, and entering or leaving
  // reports success but changes nothing and sends nothing on the channel.
  TOVDocumentForm* fixed = Open(QStringLiteral("Fixed"), true);
  EXPECT_TRUE(Doc(fixed)->Get_ReadOnly());
  EXPECT_FALSE(Doc(fixed)->Get_ReadOnlyToggleEnabled());
  EXPECT_TRUE(Doc(fixed)->EnterReadOnlyMode());
  EXPECT_TRUE(Doc(fixed)->LeaveReadOnlyMode());
  EXPECT_TRUE(Doc(fixed)->Get_ReadOnly());
  EXPECT_TRUE(SentOn(Doc(fixed)->Get_DocumentChannel()).isEmpty());

  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  const QString channel = Doc(plan)->Get_DocumentChannel();
  EXPECT_EQ(channel.size(), 38);
  // Each document has a channel of its own, so a mode change in one is not announced to the
  // applets of another.
  EXPECT_NE(channel, Doc(fixed)->Get_DocumentChannel());
  TDocumentTestApplet* applet = AddApplet(NewView(plan, QStringLiteral("Edits")).get(), QStringLiteral("Edits"));
  // A changed applet is what makes entering read-only mode ask about saving first.
  applet->SetDirty(true);
  // Cancel stops the change: the call returns false, the document stays writable and nobody is
  // told.
  Answer = [](const TModalDialog&) { return int(mrCancel); };
  EXPECT_FALSE(Doc(plan)->EnterReadOnlyMode());
  EXPECT_FALSE(Doc(plan)->Get_ReadOnly());
  EXPECT_EQ(Dialogs.size(), 1);  // the save question
  EXPECT_TRUE(SentOn(channel).isEmpty());
  // No gives up the changes but lets the mode change go ahead.
  Answer = [](const TModalDialog&) { return int(mrNo); };
  EXPECT_TRUE(Doc(plan)->EnterReadOnlyMode());
  EXPECT_TRUE(Doc(plan)->Get_ReadOnly());
  EXPECT_TRUE(Doc(plan)->LeaveReadOnlyMode());
  EXPECT_FALSE(Doc(plan)->Get_ReadOnly());
  // There is one message for each real change, the first for entering and the second for leaving.
  // The cancelled attempt left no trace.
  EXPECT_EQ(SentOn(channel), (QStringList{QStringLiteral("True"), QStringLiteral("False")}));
}

TEST_F(DocumentFormTest, AnAppletDroppedOnNewViewMovesIntoANewViewAndASecondDropWaits) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  plan->SetBounds(0, 0, 500, 350);
  plan->Show();
  ComPtr<IOVContainedForm> first = NewView(plan, QStringLiteral("First"));
  TDocumentTestApplet* applet = AddApplet(first.get(), QStringLiteral("Mover"));
  // An applet is dragged by its caption bar in the view, so the bar is the source that the drag
  // handlers get.
  TOVAppletCaptionBar* bar = FormOf<TOVViewForm>(first.get())->FindAppletCaptionBar(applet->ContainedInterface().get());
  ASSERT_NE(bar, nullptr);
  TRzPanel* panel = plan->DragInNewViewPanel;
  bool accept = false;
  plan->DragInNewViewPanelDragOver(panel, bar, 1, 1, dsDragEnter, accept);
  EXPECT_TRUE(accept);
  // The panel turns yellow to show that it would take the drop.
  EXPECT_EQ(panel->Color(), clYellow);
  // The drop itself only marks the work as pending. The applet is moved later by a posted message,
  // so its container must not be checked before RunPosted.
  plan->DragInNewViewPanelDragDrop(panel, bar, 1, 1);
  EXPECT_TRUE(plan->DropPending);
  plan->DragInNewViewPanelDragOver(panel, bar, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept);  // the first drop is not handled yet
  plan->DragInNewViewPanelDragOver(panel, panel, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept);  // not a source the document takes
  RunPosted();
  EXPECT_FALSE(plan->DropPending);
  // The container is asked for again after the move: it is no longer the first view, and the new
  // view has taken the applet's name.
  ComPtr<IOVContainerForm> holder;
  applet->ContainedInterface()->Get_ContainerForm(holder);
  EXPECT_NE(Identity(holder.get()), Identity(first.get()));
  EXPECT_EQ(NameOf(QueryTo<IOVContainedForm>(holder.get()).get()), QStringLiteral("Mover"));
}

TEST_F(DocumentFormTest, AVerbDroppedFromTheAppletsToolOpensInANewViewWhenAvailable) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  auto* tool = TOVForm::Create<TOVAppletToolForm>(
      TOVContainedFormArgs{QStringLiteral("Applets"), QueryTo<IOVContainerForm>(GBrowserForm.get())});
  tool->Show();
  TOVTreeView* tree = tool->AppletToolTreeView;
  // Selects the first node with this text and returns true through the comma operator, or returns
  // false if there is none, so a wrong node name stops the test instead of dropping an old
  // selection.
  auto select = [tree](const QString& text) {
    for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return tree->SetSelection(node), true;
    return false;
  };
  // Rights changed since the tool listed its applets.
  TPlugInTestBrowserForm::DeniedVerbs = {LostAppletVerb};
  const QString refusal = QStringLiteral("Applet cannot be launched. You may not have the required access rights OR "
                                         "the applet cannot be opened in this type of document.");
  struct Case {
    QString node;
    QStringList tabs, messages;
  };
  // The cases share one document and run in this order. The first opens a tab, and the two refused
  // ones must leave exactly that tab. The module node has no applet to launch, so it gives two
  // messages.
  const Case cases[] = {
      {"Help applet", {"Help applet form"}, {}},
      {"Lost applet", {"Help applet form"}, {refusal}},
      {"Planning", {"Help applet form"}, {"Internal Error! Nul GUID in WMZoneDrop...", refusal}},  // a module
  };
  for (const Case& c : cases) {
    // Messages gather over the whole test, so they are cleared to compare each case with its own
    // only.
    Dialogs.clear();
    ASSERT_TRUE(select(c.node)) << c.node.toStdString();
    bool accept = false;
    // The drag is accepted for all three nodes, even those refused later: whether the applet may
    // be opened is decided when the drop is handled.
    plan->DragInNewViewPanelDragOver(plan->DragInNewViewPanel, tree, 1, 1, dsDragEnter, accept);
    EXPECT_TRUE(accept);
    plan->DragInNewViewPanelDragDrop(plan->DragInNewViewPanel, tree, 1, 1);
    RunPosted();
    EXPECT_EQ(TabCaptions(plan), c.tabs) << c.node.toStdString();
    EXPECT_EQ(Messages(), c.messages) << c.node.toStdString();
  }
  // Another tree is no Applets tool.
  TForm other(nullptr);
  auto* otherTree = new TOVTreeView(&other, &other);
  otherTree->SetName(QStringLiteral("OtherTree"));
  // Starts as true, so that the false below can only come from the handler.
  bool accept = true;
  plan->DragInNewViewPanelDragOver(plan->DragInNewViewPanel, otherTree, 1, 1, dsDragEnter, accept);
  EXPECT_FALSE(accept);
  tool->ContainedInterface()->Close();
  RunPosted();
}

// A drag from the Applets tool played with the mouse: pressed on one applet,
// then moved down across the row below before the drag starts, or sideways
// first; either way the pressed applet is the one dropped onto the document.
TEST_F(DocumentFormTest, TheAppletDraggedFromTheAppletsToolIsTheOneTheDragStartedOn) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  auto* tool = TOVForm::Create<TOVAppletToolForm>(
      TOVContainedFormArgs{QStringLiteral("Applets"), QueryTo<IOVContainerForm>(GBrowserForm.get())});
  tool->SetBounds(0, 0, 300, 400);
  tool->Show();
  TOVTreeView* tree = tool->AppletToolTreeView;
  TOVTreeNode* help = nullptr;
  for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
    if (node->Text() == QStringLiteral("Help applet")) help = node;
  ASSERT_NE(help, nullptr);
  // The node must be showing in the tree, since both its rectangle and the next visible node are
  // asked for below.
  help->MakeVisible();
  TOVTreeNode* below = help->GetNextVisible();
  ASSERT_NE(below, nullptr);
  tree->SetSelection(below);  // the selection starts elsewhere
  struct Case {
    const char* path;
    QPoint firstStep;  // then on to well past the drag threshold
  };
  QWidget* viewport = tree->viewport();
  // The row is measured once, while help is showing, and gives the press position and the size of
  // the first step for both cases.
  const QRect row = help->DisplayRect(false);
  // The first path steps down by one row height and so lands on the row below. The second goes the
  // same distance to the right and stays on the pressed row.
  for (const Case& c : {Case{"down-right", QPoint(3, row.height())}, Case{"sideways", QPoint(row.height(), 0)}}) {
    Dialogs.clear();
    // Runs when the tree starts its drag, in place of the platform's drag loop, and drops onto the
    // document right there. The applet taken is thus the one the tree holds at that moment.
    TDragExecHookScope hook([&](QDrag& drag) {
      bool accept = false;
      plan->DragInNewViewPanelDragOver(plan->DragInNewViewPanel, tree, 1, 1, dsDragEnter, accept);
      ASSERT_TRUE(accept);
      plan->DragInNewViewPanelDragDrop(plan->DragInNewViewPanel, tree, 1, 1);
      (void)drag;
    });
    // Presses 20 pixels into the row, at half its height, so the press is clearly on this applet
    // and not on a neighbour.
    const QPoint start(row.left() + 20, row.center().y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + c.firstStep);
    QTest::mouseMove(viewport, start + c.firstStep + QPoint(40, 30));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + c.firstStep + QPoint(40, 30));
    RunPosted();
    EXPECT_EQ(Messages(), QStringList()) << c.path;
    // The second pass adds another tab with the same caption, so only the last one is checked.
    // With no tabs at all the index is -1, and value() gives an empty text, which fails the
    // comparison without a crash.
    EXPECT_EQ(TabCaptions(plan).value(TabCaptions(plan).size() - 1), QStringLiteral("Help applet form")) << c.path;
    EXPECT_EQ(tree->GetSelection(), help) << c.path;
    // The second path must start from the same selection as the first, or the pressed applet would
    // already be selected.
    tree->SetSelection(below);
  }
  tool->ContainedInterface()->Close();
  RunPosted();
}

TEST_F(DocumentFormTest, ACaptionBarOverATabSelectsItAndIsNotDroppedThere) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  plan->SetBounds(0, 0, 500, 350);
  plan->Show();
  ComPtr<IOVContainedForm> first = NewView(plan, QStringLiteral("First"));
  ComPtr<IOVContainedForm> second = NewView(plan, QStringLiteral("Second"));
  TDocumentTestApplet* applet = AddApplet(second.get(), QStringLiteral("Dragged"));
  TOVAppletCaptionBar* bar = FormOf<TOVViewForm>(second.get())->FindAppletCaptionBar(applet->ContainedInterface().get());
  // The view added last is in front. This has to hold, or the later change to tab 0 would show
  // nothing.
  ASSERT_EQ(plan->ViewsPageControl->ActivePageIndex(), 1);
  QTabBar* tabs = plan->ViewsPageControl->TabBar();
  EXPECT_GT(tabs->y(), plan->ViewsPageControl->Height() / 2);  // tabs at the bottom
  // The events go to the page control's widget, so the middle of the first tab is converted from
  // the tab bar's coordinates to that widget's.
  const QPoint overFirst = tabs->mapTo(plan->ViewsPageControl->Widget(), tabs->tabRect(0).center());
  DragOnto(bar, plan->ViewsPageControl->Widget(), overFirst);
  RunPosted();
  // Moving over the tab was enough to select it, so a user can reach another view during a drag.
  // The drop on the tab is ignored: the applet keeps its container and no view is added.
  EXPECT_EQ(plan->ViewsPageControl->ActivePageIndex(), 0);
  ComPtr<IOVContainerForm> holder;
  applet->ContainedInterface()->Get_ContainerForm(holder);
  EXPECT_EQ(Identity(holder.get()), Identity(second.get()));
  EXPECT_EQ(plan->ViewsPageControl->PageCount(), 2);
}

TEST_F(DocumentFormTest, DeletingTheCurrentViewWaitsForTheFirstShowAndDockingShowsTheDockButton) {
  // Created directly and not shown, since the test needs the time before the first show.
  auto* hidden = TOVForm::Create<TPlugInTestDocumentForm>(
      TOVDocumentFormArgs{QStringLiteral("Hidden"), false, QueryTo<IOVContainerForm>(GBrowserForm.get()), {}});
  ComPtr<IOVContainedForm> view = NewView(hidden, QStringLiteral("Kept"));
  // Until the document has been shown, the request has no effect and the view stays. The same call
  // works once IsShown is set.
  Doc(hidden)->DeleteCurrentView();
  RunPosted();
  EXPECT_EQ(hidden->ViewsPageControl->PageCount(), 1);
  hidden->Show();
  RunPosted();
  ASSERT_TRUE(hidden->IsShown);
  Doc(hidden)->DeleteCurrentView();
  RunPosted();
  EXPECT_EQ(hidden->ViewsPageControl->PageCount(), 0);

  EXPECT_FALSE(hidden->DockDocumentSpeedButton->Visible());
  // Undocking brings up the button, which is the way back: clicking it docks the document and
  // hides the button again.
  ASSERT_GE(Doc(hidden)->Set_Docked(false), 0);
  EXPECT_TRUE(hidden->DockDocumentSpeedButton->Visible());
  hidden->DockDocumentSpeedButton->click();
  bool docked = false;
  Doc(hidden)->Get_Docked(docked);
  EXPECT_TRUE(docked);
  EXPECT_FALSE(hidden->DockDocumentSpeedButton->Visible());
}

TEST_F(DocumentFormTest, ClosingADocumentWithAnEmptyViewBeforeAnAppletsViewFreesThemAll) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  // A QPointer does not keep its object alive and turns null when the object is deleted, so these
  // four watch the clean-up without influencing it.
  QPointer<TOVViewForm> empty = FormOf<TOVViewForm>(NewView(plan, QStringLiteral("Empty")).get());
  ComPtr<IOVContainedForm> full = NewView(plan, QStringLiteral("Full"));
  QPointer<TOVViewForm> fullView = FormOf<TOVViewForm>(full.get());
  QPointer<TDocumentTestApplet> applet = AddApplet(full.get(), QStringLiteral("Applet"));
  // The test's own reference is given up before the close, so that it plays no part in how long
  // the view lives.
  full.Reset();
  QPointer<TOVDocumentForm> document(plan);
  ASSERT_GE(Doc(plan)->Close(), 0);
  RunPosted();
  EXPECT_FALSE(document);
  EXPECT_FALSE(empty);
  EXPECT_FALSE(fullView);
  EXPECT_FALSE(applet);
  EXPECT_EQ(browser->Documents().size(), 1u);  // "_Untitled_"
}

TEST_F(DocumentFormTest, ADocumentFailingAfterItRegisteredLeavesNeitherPageNorRegistration) {
  // The page count and the active document are noted beforehand, because the failed opening must
  // put both back as they were.
  const int pages = browser->DocumentsPageControl->PageCount();
  ComPtr<IOVDocumentForm> active = browser->ActiveDocument();
  // The caller gets null and not an exception; the reason is found only in the log.
  EXPECT_FALSE(browser->OpenDocument(QStringLiteral("Half made"), false, {}));
  RunPosted();
  EXPECT_EQ(browser->DocumentsPageControl->PageCount(), pages);
  EXPECT_EQ(browser->Documents().size(), 1u);
  EXPECT_EQ(Identity(browser->ActiveDocument().get()), Identity(active.get()));
  EXPECT_EQ(services->Logged, QStringList{QStringLiteral("4 Unable to open document \"Half made\".\nPlan half made.")});
}

// ---- layout

TEST_F(DocumentFormTest, ClosingSavesViewsInRegistrationOrderAndTheTabOrderComesBack) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  QStringList guids;
  // The views register in the order A, B, C, and guids keeps that order for the checks below.
  for (const char* name : {"A", "B", "C"}) guids << GUIDOf(NewView(plan, QLatin1String(name)).get());
  plan->ViewsPageControl->Pages(2)->SetPageIndex(0);  // C, A, B
  // The index counts in the new tab order C, A, B, so tab 1 is A.
  plan->ViewsPageControl->SetActivePageIndex(1);
  // Read before the close, since the document is gone afterwards; the reopened one must have the
  // same GUID.
  const QString instance = GUIDOf(Doc(plan));
  ASSERT_GE(Doc(plan)->Close(), 0);
  RunPosted();
  const QString key = DocumentsKey + QStringLiteral("Plan");
  EXPECT_EQ(ReadValue(key, QStringLiteral("ContainedFormName")), QStringLiteral("Plan"));
  EXPECT_EQ(ReadValue(key, QStringLiteral("Docked")), QStringLiteral("1"));
  EXPECT_EQ(ReadValue(key, QStringLiteral("InstanceGUID")), instance);
  EXPECT_EQ(ReadValue(key, QStringLiteral("VerbGUID")), QString());
  // The GUIDs follow each other without a separator, in tab order: C is guids[2], A is guids[0], B
  // is guids[1].
  EXPECT_EQ(ReadValue(key, QStringLiteral("ViewOrdering")), guids[2] + guids[0] + guids[1]);
  EXPECT_EQ(ReadValue(key, QStringLiteral("SelectedView")), QStringLiteral("1"));
  EXPECT_EQ(ReadValue(key, QStringLiteral("DocumentIsValid")), QStringLiteral("1"));
  // The subkeys are numbered by registration and not by tab: View_1 holds A, View_2 holds B and
  // View_3 holds C. The tab order is kept only in ViewOrdering.
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(ReadValue(key + QStringLiteral("\\View_%1").arg(n), QStringLiteral("ContainedFormName")),
              QString(QChar(u'A' + n - 1)));

  TOVDocumentForm* again = Open(QStringLiteral("Plan"));
  EXPECT_EQ(GUIDOf(Doc(again)), instance);
  EXPECT_EQ(TabCaptions(again), (QStringList{"C", "A", "B"}));
  EXPECT_EQ(again->ViewsPageControl->ActivePageIndex(), 1);
}

TEST_F(DocumentFormTest, TenViewsReadInNameOrderGetTheirTabOrderAndTheSelectedTab) {
  struct Case {
    const char* selected;
    const char* active;
  };
  // Index 3 is the fourth tab, V4. Neither -1 nor 20 names one of the ten tabs, so V9 stays in
  // front: in name order View_9 comes after View_1, View_10 and View_2 to View_8, and is loaded
  // last.
  for (const Case& c : {Case{"-1", "V9"}, Case{"3", "V4"}, Case{"20", "V9"}}) {
    const QString key = DocumentsKey + QStringLiteral("Ten");
    QString ordering;
    for (int n = 1; n <= 10; ++n) {
      // The number is padded to two digits, so n = 1 ends in 01 and n = 10 in 10. Every GUID then
      // has the same length, which the joined ordering text needs, having no separators.
      const QString guid = QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(n, 2, 10, QLatin1Char('0'));
      ordering += guid;
      WriteKey(key + QStringLiteral("\\View_%1").arg(n),
               {{"ContainedFormName", QStringLiteral("V%1").arg(n)}, {"InstanceGUID", guid}, {"Docked", "1"}});
    }
    WriteKey(key, {{"ContainedFormName", "Ten"}, {"Docked", "1"}, {"ViewOrdering", ordering},
                   {"SelectedView", QLatin1String(c.selected)}, {"DocumentIsValid", "1"}});
    TOVDocumentForm* ten = Open(QStringLiteral("Ten"));
    QStringList registered;
    // Visits the views in the order they registered while loading. V10 comes before V2 there,
    // which shows that the tab order is put right afterwards from ViewOrdering.
    ten->ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
      registered << NameOf(QueryTo<IOVContainedForm>(sink).get());
    });
    EXPECT_EQ(registered.mid(0, 3), (QStringList{"V1", "V10", "V2"}));
    QStringList expected;
    for (int n = 1; n <= 10; ++n) expected << QStringLiteral("V%1").arg(n);
    EXPECT_EQ(TabCaptions(ten), expected);
    EXPECT_EQ(ten->ViewsPageControl->ActivePage()->Caption(), QLatin1String(c.active)) << c.selected;
    // The document must be gone before the next case opens the same name, or the rewritten keys
    // would not be read.
    ten->Free();
    RunPosted();
  }
}

TEST_F(DocumentFormTest, LoadingKeepsAFloatingDocumentOnTheScreenAndStartsEmptyKeysWithAnUntitledView) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Saved 300 pixels wider than the screen and starting at 100. On a screen 1000 wide, the saved
  // 1300 would be cut to 1000 and the left edge moved from 100 to about 0.
  WriteKey(DocumentsKey + QStringLiteral("Wide"),
           {{"ContainedFormName", "Wide"}, {"Docked", "0"}, {"Left", "100"}, {"Top", "20"},
            {"Height", "200"}, {"Width", QString::number(screen.width() + 300)}, {"DocumentIsValid", "1"}});
  TOVDocumentForm* wide = Open(QStringLiteral("Wide"));
  EXPECT_FALSE(wide->Docked);
  // The left edge may be off by up to 2 pixels, while the width has to match exactly.
  EXPECT_LE(std::abs(wide->Left()), 2);
  EXPECT_EQ(wide->Width(), screen.width());
  EXPECT_TRUE(wide->DockDocumentSpeedButton->Visible());
  EXPECT_EQ(TabCaptions(wide), QStringList{QStringLiteral("Untitled")});  // a key without subkeys
}

TEST_F(DocumentFormTest, StartedForOneAppletADocumentOpensWithoutItsViews) {
  const QString key = DocumentsKey + QStringLiteral("Plan");
  // A stored view is needed here: without one, an empty document would not show that its views
  // were left out.
  WriteKey(key + QStringLiteral("\\View_1"), {{"ContainedFormName", "Kept"}, {"Docked", "1"}});
  WriteKey(key, {{"ContainedFormName", "Plan"}, {"Docked", "1"}, {"DocumentIsValid", "1"}});
  // The argument is in a static list that the browser form reads, so it stays in force until it is
  // removed below.
  TPlugInTestBrowserForm::Arguments << QStringLiteral("/applet:{7B2E0F30-2222-4D4E-9F00-00000000B0FF}");
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  EXPECT_EQ(plan->ViewsPageControl->PageCount(), 0);
  TPlugInTestBrowserForm::Arguments.removeLast();
  // Freed so that the second opening loads from the registry again. The stored view then appears,
  // so leaving it out the first time did not delete it.
  plan->Free();
  RunPosted();
  EXPECT_EQ(TabCaptions(Open(QStringLiteral("Plan"))), QStringList{QStringLiteral("Kept")});
}

TEST_F(DocumentFormTest, AFailedSaveIsShownAndKeepsTheLayoutBeforeIt) {
  TOVDocumentForm* plan = Open(QStringLiteral("Plan"));
  const QString instance = GUIDOf(Doc(plan));
  // The first close stores a good layout, which the failed save further down must not damage.
  ASSERT_GE(Doc(plan)->Close(), 0);
  RunPosted();
  TOVDocumentForm* again = Open(QStringLiteral("Plan"));
  ASSERT_EQ(GUIDOf(Doc(again)), instance);
  // The tabs are noted before the view "Broken" is added, because this is the state that has to
  // come back.
  const QStringList views = TabCaptions(again);
  AddApplet(NewView(again, QStringLiteral("Broken")).get(), QStringLiteral("No verb"));  // cannot be saved
  ASSERT_GE(Doc(again)->Close(), 0);
  RunPosted();
  ASSERT_EQ(Messages().size(), 1);
  const QString shown = QStringLiteral("Internal Error while saving document layout to registry!\n\n");
  // Only the fixed heading is compared. The text must also be longer than it, so the cause of the
  // error has to follow, whatever its wording.
  EXPECT_TRUE(Messages()[0].startsWith(shown) && Messages()[0].size() > shown.size()) << Messages()[0].toStdString();
  EXPECT_TRUE(browser->Documents().size() == 1);  // closed all the same
  // Nothing of the failed save is kept: the document opens as it was saved before.
  EXPECT_EQ(ReadValue(DocumentsKey + QStringLiteral("Plan"), QStringLiteral("DocumentIsValid")), QStringLiteral("1"));
  // The old GUID and the old tabs are back, without "Broken". The failed save therefore replaced
  // no part of the stored layout.
  TOVDocumentForm* third = Open(QStringLiteral("Plan"));
  EXPECT_EQ(GUIDOf(Doc(third)), instance);
  EXPECT_EQ(TabCaptions(third), views);
}

TEST_F(DocumentFormTest, DocumentNamesStayInsideTheDocumentsKey) {
  struct Case {
    const char* name;
    const char* key;
  };
  // A backslash becomes %5C, so a name always stays one key level. The percent sign becomes %25,
  // so a name containing "%5C" cannot match an escaped one. Dots are replaced only where the whole
  // name is "..", while "v1.2" and the dots inside a longer name stay.
  for (const Case& c : {Case{"Plan", "Plan"}, Case{"..", "%2E%2E"}, Case{"a\\..\\b", "a%5C..%5Cb"},
                        Case{"50%", "50%25"}, Case{"v1.2", "v1.2"}})
    EXPECT_EQ(DocumentRegistryKey(QLatin1String(c.name)), DocumentsKey + QLatin1String(c.key)) << c.name;
  // No name gives no key at all, and not the key that holds all the documents.
  EXPECT_EQ(DocumentRegistryKey(QString()), QString());
  // A document named like another key's path saves under its own key only.
  WriteKey(ClientRegistryKey + QStringLiteral("\\Other"), {{"Kept", "1"}});
  // Closing saves the layout, so this writes under the escaped name "..%5C..%5COther", a single
  // key below the documents key.
  TOVDocumentForm* tricky = Open(QStringLiteral("..\\..\\Other"));
  ASSERT_GE(Doc(tricky)->Close(), 0);
  RunPosted();
  EXPECT_EQ(ReadValue(ClientRegistryKey + QStringLiteral("\\Other"), QStringLiteral("Kept")), QStringLiteral("1"));
  EXPECT_EQ(ReadValue(DocumentsKey + QStringLiteral("..%5C..%5COther"), QStringLiteral("DocumentIsValid")),
            QStringLiteral("1"));
}

// ---- start-up and close

TEST_F(DocumentFormTest, WithoutRecordedDocumentsTheStartOpensUntitled) {
  // SetUp has already started the browser with nothing recorded, so its documents can be checked
  // directly.
  const std::vector<ComPtr<IOVDocumentForm>> documents = browser->Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(NameOf(documents[0].get()), QStringLiteral("_Untitled_"));
  // isHidden tells whether the panel itself was hidden, so the check does not depend on the main
  // window being on the screen.
  EXPECT_FALSE(browser->DocumentTitlePanel->isHidden());
}

TEST_F(DocumentFormTest, OpenDocumentsAreRecordedAtCloseAndReopenedInOrderAfterOneThatFails) {
  Open(QStringLiteral("Alpha"));
  TOVDocumentForm* beta = Open(QStringLiteral("Beta"));
  // Selected last, so that Beta is the document that has to be in front after the restart.
  browser->SelectContainedFormByCookie(browser->CookieOf(Doc(beta)));
  const QString betaGUID = GUIDOf(Doc(beta));
  browser->Close();
  RunPosted();
  // The guarded pointer turns null once the window is deleted. The global reference is released
  // after that, so the next start begins without the old window.
  ASSERT_FALSE(browser);
  GBrowserForm.Reset();
  // Start again with a document in front that cannot be made.
  Start();
  QStringList names;
  for (const ComPtr<IOVDocumentForm>& document : browser->Documents()) names << NameOf(document.get());
  // In connection order: Alpha took the slot the closed splash left before it.
  EXPECT_EQ(names, (QStringList{"Alpha", "_Untitled_", "Beta"}));
  EXPECT_EQ(GUIDOf(browser->ActiveDocument().get()), betaGUID);  // the selected document
  // The records are numbered from 0 and written here as "name;name". The failing document comes
  // first, to show that the ones after it are still opened. The third record is emptied so that it
  // opens nothing.
  browser->WritePersistentProperty(QStringLiteral("OpenedDocument_0"), OleVariant(QStringLiteral("Broken;Broken")));
  browser->WritePersistentProperty(QStringLiteral("OpenedDocument_1"), OleVariant(QStringLiteral("Alpha;Alpha")));
  browser->WritePersistentProperty(QStringLiteral("OpenedDocument_2"), OleVariant(QString()));
  // Freed and not closed, because closing records the open documents and would replace the entries
  // just written.
  browser->Free();
  RunPosted();
  GBrowserForm.Reset();
  Start();
  EXPECT_TRUE(browser->StartupCompleted);
  names.clear();
  for (const ComPtr<IOVDocumentForm>& document : browser->Documents()) names << NameOf(document.get());
  // The failure is logged and the start still completes. As Alpha did open, no "_Untitled_" is
  // added.
  EXPECT_EQ(names, QStringList{"Alpha"});
  EXPECT_EQ(services->Logged, QStringList{QStringLiteral("4 Unable to open document \"Broken\".\nNo such plan.")});
}

TEST_F(DocumentFormTest, DocumentsOpenedDuringStartUpAreShownWithTheirLayoutAndTitle) {
  struct Case {
    const char* recorded;
    const char* name;
  };
  // The first case records no document, so the start opens "_Untitled_" by itself; the second
  // reopens a recorded one. Both have a stored layout, which must be loaded either way.
  for (const Case& c : {Case{"", "_Untitled_"}, Case{"Alpha;Alpha", "Alpha"}}) {
    const QString name = QLatin1String(c.name);
    WriteKey(DocumentsKey + name + QStringLiteral("\\View_1"), {{"ContainedFormName", "Kept"}, {"Docked", "1"}});
    WriteKey(DocumentsKey + name, {{"ContainedFormName", name}, {"Docked", "1"}, {"DocumentIsValid", "1"}});
    // The browser from SetUp is already running, so the record and the layout are written first
    // and the browser is then freed and started again to read them.
    browser->WritePersistentProperty(QStringLiteral("OpenedDocument_0"), OleVariant(QLatin1String(c.recorded)));
    browser->Free();
    RunPosted();
    GBrowserForm.Reset();
    Start();
    ASSERT_TRUE(browser->StartupCompleted);
    const std::vector<ComPtr<IOVDocumentForm>> documents = browser->Documents();
    ASSERT_EQ(documents.size(), 1u) << c.name;
    TOVDocumentForm* document = FormOf<TOVDocumentForm>(documents[0].get());
    // Visibility alone is not enough: IsShown must be set too, since the document ignores some
    // requests, such as deleting the current view, until then.
    EXPECT_TRUE(document->isVisible()) << c.name;
    EXPECT_TRUE(document->IsShown) << c.name;
    EXPECT_EQ(TabCaptions(document), QStringList{QStringLiteral("Kept")}) << c.name;
    // The title must name the document opened during the start, without anyone having selected it.
    EXPECT_EQ(browser->DocumentComboButton->text(), name) << c.name;
  }
}
