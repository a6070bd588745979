// The Signals applet over the small demo's three signals of the planner (a
// raised inventory watch, a paused lateness watch, an engine run watch), and
// the signal creation and edition wizards, driven as a user drives them.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/signaladministration/OVServerSignals.h"
#include "tests/plugins/SignalAdministrationFixture.h"

namespace {

// ItemNamed compares whole captions, so these texts have to match the ones the applet shows,
// letter for letter.
const QString kInventoryCaption = QStringLiteral("Inventory Quantity by Item");
const QString kEngineCaption = QStringLiteral("Engine Run");
const QString kLatenessCaption = QStringLiteral("Customer Order Line Based on Committed Date by Item");

// Holds the applet under test and helpers that reach it through the mouse or read its list. Each
// test opens the applet itself, because the user of the session differs.
class SignalsAppletTest : public SignalAdministrationFixture {
 protected:
  void TearDown() override {
    // The applet has to close while its view, document and session still exist, so this runs
    // before the base class takes those down. The events that closing leaves behind are handled in
    // between.
    if (applet) applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    SignalAdministrationFixture::TearDown();
  }
  void Click(QTreeWidgetItem* item) {
    TListView* list = applet->SignalListView;
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  void ClickHeader(int column) {
    QHeaderView* header = applet->SignalListView->header();
    // Clicks five pixels inside the left edge of the section, at half height, which keeps clear of
    // the border where a click could begin a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }
  QStringList Column(int column) {
    QStringList texts;
    for (int i = 0; i < applet->SignalListView->ItemCount(); ++i)
      texts << applet->SignalListView->Items(i)->text(column);
    return texts;
  }
  // A server signal of a single purchase order, late by more than the days given.
  int32_t MakeOrderSignal(double days, int32_t order) {
    TOVParamSignal signal;
    signal.SignalType = 7;
    signal.ObjectID = order;
    signal.SetMaxKind(SignalLimitValue);
    signal.MaxValue = days;
    signal.Priority = 2;
    // CreateSignal writes the id the server gave into the signal passed to it, so the id can be
    // returned afterwards. Callers check that it is above zero.
    applet->CreateSignal(signal);
    return signal.ServerID;
  }
  // Gives the id of the first order in the table, or -1 if there is none, which the callers assert
  // against.
  int32_t FirstPurchaseOrder() {
    TOVTable& orders = Table(QStringLiteral("BOPurchaseOrder"));
    orders.AddFieldByName(QStringLiteral("id"));
    orders.Open();
    return orders.IsEmpty() ? -1 : orders.FieldByName(QStringLiteral("id"))->AsInteger();
  }

  TOVSignalAdministrator* applet = nullptr;
};

TEST_F(SignalsAppletTest, ListsThePlannersSignalsWithTheirTexts) {
  // The single equals sign is meant: it stores the applet in the member that TearDown and the
  // helpers use, and the test stops if the applet did not open.
  ASSERT_TRUE(applet = OpenApplet());
  ASSERT_EQ(applet->SignalListView->ItemCount(), 3);
  QTreeWidgetItem* inventory = ItemNamed(applet, kInventoryCaption);
  ASSERT_TRUE(inventory);
  // Only the start of the text is compared, so whatever follows the number, such as a unit, is
  // left open. A limit or horizon that is not set shows as a dash.
  EXPECT_EQ(inventory->text(TOVSignalAdministrator::MinimumColumn).startsWith(QStringLiteral("30")), true)
      << inventory->text(TOVSignalAdministrator::MinimumColumn).toStdString();
  EXPECT_EQ(inventory->text(TOVSignalAdministrator::MaximumColumn), QStringLiteral("-"));
  EXPECT_EQ(inventory->text(TOVSignalAdministrator::CommentColumn), QStringLiteral("Valve stock"));
  EXPECT_FALSE(inventory->text(TOVSignalAdministrator::ObjectColumn).isEmpty());
  EXPECT_NE(inventory->text(TOVSignalAdministrator::ObjectColumn), QStringLiteral("-"));
  QTreeWidgetItem* engine = ItemNamed(applet, kEngineCaption);
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->text(TOVSignalAdministrator::ObjectColumn), QStringLiteral("Planning Engine"));
  EXPECT_EQ(engine->text(TOVSignalAdministrator::HorizonColumn), QStringLiteral("-"));
  // Raised priority 1: the lit red LED; paused priority 2: the yellow pause LED.
  EXPECT_EQ(TListView::ItemImageIndex(inventory), 3);
  EXPECT_EQ(TListView::ItemImageIndex(ItemNamed(applet, kLatenessCaption)), 8);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
}

// Goes through every state for the priorities 0 to 3. The states build on each other within a
// pass, so their order matters: the raised flag set for the lit check stays on for the two
// blinking checks.
TEST_F(SignalsAppletTest, TheLedIndexFollowsThePriorityAndTheState) {
  ASSERT_TRUE(applet = OpenApplet());
  // Phase 1 is the dark half of the blinking. Starting with it shows that a raised signal that
  // does not blink stays lit whatever the phase.
  applet->BlinkPhase = 1;
  for (int32_t priority = 0; priority <= 3; ++priority) {
    TOVSADSignal signal;
    signal.Priority = priority;
    signal.Paused = true;
    EXPECT_EQ(applet->GetLedImageIndex(signal), 3 * priority + 2) << "paused " << priority;
    signal.Paused = false;
    EXPECT_EQ(applet->GetLedImageIndex(signal), 3 * priority + 1) << "off " << priority;
    signal.Raised = true;
    EXPECT_EQ(applet->GetLedImageIndex(signal), 3 * priority) << "on " << priority;
    signal.Blinking = true;
    applet->BlinkPhase = 0;
    EXPECT_EQ(applet->GetLedImageIndex(signal), 3 * priority) << "blinking, phase 0 " << priority;
    applet->BlinkPhase = 1;
    EXPECT_EQ(applet->GetLedImageIndex(signal), 3 * priority + 1) << "blinking, phase 1 " << priority;
  }
  // The highest index is 3 * 3 + 2 = 11, so the image list needs exactly twelve pictures.
  EXPECT_EQ(applet->SmallImageList->Count(), 12);
}

TEST_F(SignalsAppletTest, AChangedRaisedSignalBlinksOncePerSecondUntilPaused) {
  ASSERT_TRUE(applet = OpenApplet());
  // From here on the applet's timers advance only when the test steps the clock, which makes the
  // refresh delay and the blinking repeatable.
  TDrivenClockScope clock;
  QTreeWidgetItem* item = ItemNamed(applet, kInventoryCaption);
  ASSERT_TRUE(item);
  TOVSADSignal* signal = applet->SignalOf(item);
  // Changed in the applet's copy only. The server still says 1, so the value read back later tells
  // whether a refresh took place.
  signal->Priority = 2;
  const int32_t id = signal->ServerID;
  applet->SignalChanged(id);
  EXPECT_TRUE(applet->SignalOf(ItemNamed(applet, kInventoryCaption))->Blinking);
  // The refresh 200 ms later keeps the blinking (and reads priority 1 again from the server).
  clock.Step(250);
  // The row is looked up again by its server id, because the refresh may have replaced the rows,
  // and the item and signal pointers taken before it must not be used any more.
  item = applet->FindSignalItem(id);
  ASSERT_TRUE(item);
  EXPECT_TRUE(applet->SignalOf(item)->Blinking);
  // Puts back the priority that the refresh overwrote, so the images to expect are 6 and 7, the
  // lit and dark ones of priority 2.
  applet->SignalOf(item)->Priority = 2;
  std::vector<int> images;
  for (int tick = 0; tick < 4; ++tick) {
    clock.Step(1000);
    images.push_back(TListView::ItemImageIndex(applet->FindSignalItem(id)));
  }
  // The phase at the first tick is not fixed, so both orders are accepted. What counts is that the
  // image changes on each second and that only these two appear.
  EXPECT_TRUE((images == std::vector<int>{6, 7, 6, 7}) || (images == std::vector<int>{7, 6, 7, 6}))
      << images[0] << images[1] << images[2] << images[3];
  EXPECT_TRUE(Enabled(applet, applet->StopBlinkingButton));
  // Pausing works on the whole selection, so it is cleared first to leave the other signals as
  // they are.
  applet->SignalListView->clearSelection();
  applet->FindSignalItem(id)->setSelected(true);
  applet->PauseSelectedSignals();
  // Paused wins over raised and blinking: 3 * 2 + 2 = 8, without waiting for another tick.
  EXPECT_EQ(TListView::ItemImageIndex(applet->FindSignalItem(id)), 8);
  EXPECT_TRUE(applet->SignalOf(applet->FindSignalItem(id))->Paused);
  EXPECT_TRUE(Enabled(applet, applet->ResumeButton));
  EXPECT_FALSE(Enabled(applet, applet->PauseButton));
  applet->ResumeSelectedSignals();
}

TEST_F(SignalsAppletTest, ClickingAnotherRowStopsTheFirstRowsBlinking) {
  ASSERT_TRUE(applet = OpenApplet());
  QTreeWidgetItem* first = applet->SignalListView->Items(0);
  QTreeWidgetItem* second = applet->SignalListView->Items(1);
  // Sets the flags directly, so the test depends on neither the server nor a timer to make two
  // rows blink at once.
  applet->SignalOf(first)->Blinking = applet->SignalOf(second)->Blinking = true;
  Click(first);
  EXPECT_TRUE(applet->SignalOf(first)->Blinking) << "acknowledged only when another row is clicked";
  // Moving to another row acknowledges the row that is left, not the one that is entered, so the
  // second keeps blinking until StopAllBlinking.
  Click(second);
  EXPECT_FALSE(applet->SignalOf(first)->Blinking);
  EXPECT_TRUE(applet->SignalOf(second)->Blinking);
  EXPECT_TRUE(Enabled(applet, applet->StopBlinkingButton));
  applet->StopAllBlinking();
  EXPECT_FALSE(applet->SignalOf(second)->Blinking);
  EXPECT_FALSE(Enabled(applet, applet->StopBlinkingButton));
}

// The deletion runs from the bottom row up and ends at the first failure. The third signal goes,
// the second fails because the server has lost it, and the first is not tried, so two rows remain.
TEST_F(SignalsAppletTest, DeletingStopsAtTheFirstSignalTheServerNoLongerHas) {
  ASSERT_TRUE(applet = OpenApplet());
  ASSERT_EQ(applet->SignalListView->ItemCount(), 3);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    applet->SignalListView->Items(i)->setSelected(true);
    ids.push_back(applet->SignalOf(applet->SignalListView->Items(i))->ServerID);
  }
  // The second from the bottom is gone from the server already.
  ASSERT_EQ(documentSession->FindSignal(ids[1])->Delete(), 0);
  applet->DeleteSelectedSignals();
  EXPECT_EQ(Questions.size(), 1) << "one question for the selection";
  EXPECT_EQ(applet->SignalListView->ItemCount(), 2);
  EXPECT_FALSE(applet->FindSignalItem(ids[2])) << "the bottom one is deleted";
  // The row that failed stays in the list, although its signal no longer exists on the server.
  EXPECT_TRUE(applet->FindSignalItem(ids[1]));
  EXPECT_TRUE(applet->FindSignalItem(ids[0]));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_EQ(Errors[0], documentSession->GetErrorText(COVAPIUndefined));
  EXPECT_FALSE(documentSession->FindSignal(ids[2]));
  EXPECT_TRUE(documentSession->FindSignal(ids[0]));
}

TEST_F(SignalsAppletTest, TheIntervalHeaderSortsUpThenDownAndTheCommentHeaderUp) {
  ASSERT_TRUE(applet = OpenApplet());
  const struct {
    const QString& caption;
    double interval;
    const char* comment;
  } set[] = {{kInventoryCaption, 900, "b"}, {kEngineCaption, 300, "c"}, {kLatenessCaption, 1800, "a"}};
  // Gives the three rows intervals and comments whose orders are opposite: 300, 900 and 1800
  // seconds belong to c, b and a. The comment then serves as a short name for a row in the orders
  // checked below.
  for (const auto& s : set) {
    TOVSADSignal* signal = applet->SignalOf(ItemNamed(applet, s.caption));
    signal->SetCheckInterval(s.interval);
    signal->Comment = QString::fromLatin1(s.comment);
  }
  const auto order = [this] {
    QStringList names;
    for (int i = 0; i < applet->SignalListView->ItemCount(); ++i)
      names << applet->SignalOf(applet->SignalListView->Items(i))->Comment;
    return names.join(QString());
  };
  // The first click on a column sorts upwards, from 300 to 1800, and reads "cba". The second click
  // on the same column turns it round.
  ClickHeader(TOVSignalAdministrator::IntervalColumn);
  EXPECT_EQ(order(), QStringLiteral("cba"));
  ClickHeader(TOVSignalAdministrator::IntervalColumn);
  EXPECT_EQ(order(), QStringLiteral("abc"));
  // Changing the column starts upwards again, although the last sort ran downwards. The order
  // alone could not show this, since it was "abc" already, so the flag is checked as well.
  ClickHeader(TOVSignalAdministrator::CommentColumn);
  EXPECT_EQ(order(), QStringLiteral("abc"));
  EXPECT_TRUE(applet->SortAscending);
  ClickHeader(TOVSignalAdministrator::NameColumn);
  EXPECT_EQ(Column(TOVSignalAdministrator::NameColumn),
            (QStringList{kLatenessCaption, kEngineCaption, kInventoryCaption}));
}

// Goes through three outcomes of an edit: new signals that cannot be made, an edit that splits
// into two signals, and a cancelled dialog. In the first and the last the old signal has to
// survive.
TEST_F(SignalsAppletTest, EditingMakesTheNewSignalsBeforeTheOldOneGoes) {
  ASSERT_TRUE(applet = OpenApplet());
  QTreeWidgetItem* item = ItemNamed(applet, kInventoryCaption);
  ASSERT_TRUE(item);
  const int32_t old = applet->SignalOf(item)->ServerID;
  applet->SignalListView->SetItemFocused(item);
  // A signal the server cannot make (type 29 has no name): the old one stays.
  applet->RunSignalDialog = [](const QString& verb, IOVSignalReference* holder) {
    EXPECT_EQ(verb, SignalEditorVerbGUID);
    EXPECT_EQ(holder->Signal()->ServerID, -1) << "a clone without the server id";
    auto unnamed = std::make_unique<TOVEngineSignal>();
    unnamed->SignalType = 29;
    holder->Signal() = std::move(unnamed);
    return int(mrOk);
  };
  applet->EditSelectedSignal();
  // The old signal is deleted only once its successors exist, so a failed creation costs the user
  // nothing but one error message.
  EXPECT_TRUE(documentSession->FindSignal(old));
  EXPECT_EQ(Errors.size(), 1);
  // Both limits: two signals in place of the old one.
  applet->SignalListView->SetItemFocused(applet->FindSignalItem(old));
  applet->RunSignalDialog = [](const QString&, IOVSignalReference* holder) {
    auto* p = dynamic_cast<TOVParamSignal*>(holder->Signal().get());
    EXPECT_TRUE(p);
    if (!p) return int(mrCancel);
    // With both limits given, the edit makes one server signal per limit. The list goes from three
    // rows to four: one is removed and two are added.
    p->SetMinKind(SignalLimitValue);
    p->MinValue = 10;
    p->SetMaxKind(SignalLimitValue);
    p->MaxValue = 90;
    return int(mrOk);
  };
  applet->EditSelectedSignal();
  EXPECT_FALSE(documentSession->FindSignal(old));
  EXPECT_FALSE(applet->FindSignalItem(old));
  EXPECT_EQ(applet->SignalListView->ItemCount(), 4);
  // Collects the minimum and maximum texts of each row with the inventory caption, so the count
  // shows that both successors are listed under it.
  QStringList minimums;
  for (int i = 0; i < applet->SignalListView->ItemCount(); ++i)
    if (applet->SignalListView->Items(i)->text(TOVSignalAdministrator::NameColumn) == kInventoryCaption)
      minimums << applet->SignalListView->Items(i)->text(TOVSignalAdministrator::MinimumColumn) +
                      QLatin1Char('/') + applet->SignalListView->Items(i)->text(TOVSignalAdministrator::MaximumColumn);
  EXPECT_EQ(minimums.size(), 2);
  // The editor cancelled gives 2: nothing changes on the server.
  applet->RunSignalDialog = [this](const QString& verb, IOVSignalReference* holder) {
    // The dialog blocks in its own event loop, so the code that works it is queued beforehand and
    // runs as soon as that loop starts.
    QTimer::singleShot(0, [] {
      auto* shown = dynamic_cast<TOVSignalEditionForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(shown);
      // The comment is typed and then abandoned. It may reach the clone in the holder, but neither
      // the row nor the server.
      shown->CommentEdit->SetText(QStringLiteral("changed"));
      QTest::mouseClick(shown->ModalButtonBar->ModalButton(WizardCancelButton), Qt::LeftButton);
    });
    const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown());
    // Runs the real verb through the browser double, with the applet as container and the holder
    // as its argument, so the plug-in opens the actual editor.
    const OleVariant result = browser->ExecuteVerbWithInfos(verb, self.get(), OleVariant(ComPtr<IUnknown>(holder)));
    EXPECT_EQ(result.ToInteger(), 2);
    return result.ToInteger();
  };
  const int before = applet->SignalListView->ItemCount();
  applet->SignalListView->SetItemFocused(applet->SignalListView->Items(0));
  const int32_t kept = applet->SignalOf(applet->SignalListView->Items(0))->ServerID;
  const QString comment = applet->SignalOf(applet->SignalListView->Items(0))->Comment;
  applet->EditSelectedSignal();
  EXPECT_EQ(applet->SignalListView->ItemCount(), before);
  ASSERT_TRUE(documentSession->FindSignal(kept));
  // Reads the list from the server again, so the comment compared below is the stored one and not
  // just what the row still had in memory.
  applet->RefreshSignalList();
  ASSERT_TRUE(applet->FindSignalItem(kept));
  EXPECT_EQ(applet->SignalOf(applet->FindSignalItem(kept))->Comment, comment);
}

TEST_F(SignalsAppletTest, TheViewerMayNotChangeSignals) {
  ASSERT_TRUE(applet = OpenApplet(orvane::demo::kViewer));
  EXPECT_TRUE(applet->SignalsReadOnly);
  // These five buttons would change signals, so the viewer finds them disabled from the start,
  // before any row is selected.
  for (int32_t button : {applet->AddButton, applet->EditButton, applet->DeleteButton, applet->PauseButton,
                         applet->ResumeButton})
    EXPECT_FALSE(Enabled(applet, button)) << button;
  int dialogs = 0;
  // The method is called directly, past the disabled button. It has to refuse on its own, before
  // any dialog is opened, which the counter shows.
  applet->RunSignalDialog = [&](const QString&, IOVSignalReference*) { return ++dialogs, int(mrOk); };
  applet->AddNewSignal();
  EXPECT_EQ(dialogs, 0);
}

// No applet is opened here. The class is asked whether it may open, and the boolean passed
// decides: false is refused and fills in the number of the message, true is accepted.
TEST_F(SignalsAppletTest, TheAppletIsRefusedInAScenario) {
  const TOVContainedFormClass formClass = TOVContainedFormClass::Of<TOVSignalAdministrator>();
  const QString key = QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}");
  int32_t message = 0;
  EXPECT_FALSE(formClass.GetClassInfos(key, OleVariant(false), message).ToBool());
  EXPECT_EQ(services->Texts.value(message), QStringLiteral("This applet can not be open in a scenario."));
  EXPECT_TRUE(formClass.GetClassInfos(key, OleVariant(true), message).ToBool());
}

TEST_F(SignalsAppletTest, TheResultGridShowsTheColumnsOfTheFirstRowsClass) {
  ASSERT_TRUE(applet = OpenApplet());
  TOVDBGrid& grid = *applet->SignalDetailDBGrid;
  // Gives the positions of the visible columns, which are compared as numbers because the grid
  // holds the columns of all result classes at once and hides those that do not apply.
  const auto visible = [&grid] {
    std::vector<int> shown;
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Visible()) shown.push_back(i);
    return shown;
  };
  // The inventory watch's rows are the item's two warehouse items.
  applet->SignalListView->SetItemFocused(ItemNamed(applet, kInventoryCaption));
  // Called directly, so the detail is filled at once for the focused row and the test need not
  // wait for the applet to do so itself.
  applet->RefreshSignalDetail();
  EXPECT_EQ(applet->SignalDetailPageControl->ActivePage(), applet->SignalDetailTabSheet);
  EXPECT_EQ(visible(), (std::vector<int>{2, 3, 11, 12}));
  EXPECT_EQ(applet->DataModule->SigResultTable_->RecordCount(), 2);
  // The column chooser shows the same layout.
  QStringList chosen;
  // The chooser has its own list of links. If it did not follow the grid, it would offer a layout
  // that differs from what is on the screen.
  const TOVColumnLinks& links = applet->DetailColumnChooserDialog->DBGridLinks().Get_DBGridLink(0)->ColumnLinks();
  for (int i = 0; i < links.Count(); ++i)
    if (links.Get_ColumnLink(i)->Get_Visible()) chosen << links.Get_ColumnLink(i)->ColumnFieldName();
  EXPECT_EQ(chosen, (QStringList{grid.Columns()[2]->FieldName(), grid.Columns()[3]->FieldName(),
                                 grid.Columns()[11]->FieldName(), grid.Columns()[12]->FieldName()}));
  // The grid's pop-up menu gets the framework's navigation and master-detail blocks.
  ASSERT_EQ(grid.PopupMenu(), applet->DetailPopupMenu);
  // Calls the popup handler by hand, because the blocks are checked after it has run and showing a
  // real menu would block the test.
  applet->DetailPopupMenu->OnPopup(applet->DetailPopupMenu);
  QStringList names;
  for (int i = 0; i < applet->DetailPopupMenu->Items()->Count(); ++i)
    names << applet->DetailPopupMenu->Items()->Items(i)->Caption();
  EXPECT_TRUE(names.contains(QStringLiteral("AutoNavMarkerStart"))) << names.join(u',').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("MasterDetailMarkerStart"))) << names.join(u',').toStdString();
  // The engine watch has none.
  applet->SignalListView->SetItemFocused(ItemNamed(applet, kEngineCaption));
  // An engine signal has no result rows, so the page control switches to the page that says so
  // instead of showing an empty grid.
  applet->RefreshSignalDetail();
  EXPECT_EQ(applet->SignalDetailPageControl->ActivePage(), applet->NoDetailTabSheet);
}

TEST_F(SignalsAppletTest, ASupplyOrderRowIsPublishedAsALateOrderWithoutDates) {
  ASSERT_TRUE(applet = OpenApplet());
  const int32_t order = FirstPurchaseOrder();
  ASSERT_GT(order, 0);
  const int32_t id = MakeOrderSignal(-10000, order);  // any lateness passes
  ASSERT_GT(id, 0);
  // Evaluates the signal at once on the server. The refresh after it picks up the result, so the
  // order of the two calls matters.
  documentSession->FindSignal(id)->EvaluateNow();
  applet->RefreshSignalList();
  QTreeWidgetItem* item = applet->FindSignalItem(id);
  ASSERT_TRUE(item);
  // The limit of -10000 is compared by its first three characters only, which leaves open whether
  // a thousands separator follows.
  EXPECT_EQ(item->text(TOVSignalAdministrator::MaximumColumn).startsWith(QStringLiteral("-10")), true)
      << item->text(TOVSignalAdministrator::MaximumColumn).toStdString();
  applet->SignalListView->SetItemFocused(item);
  applet->RefreshSignalDetail();
  TOVDBGrid& grid = *applet->SignalDetailDBGrid;
  EXPECT_TRUE(grid.Columns()[6]->Visible());
  EXPECT_TRUE(grid.Columns()[14]->Visible());
  EXPECT_FALSE(grid.Columns()[0]->Visible());
  const ComPtr<IOVMasterData> master = applet->GetMasterInterface();
  OleVariant value;
  // The focused detail row is published under the general supply order key, although the signal
  // watches a purchase order, together with a flag that marks the order as late.
  ASSERT_EQ(master->Get_ValueForKey(QStringLiteral("BOSupplyOrder.Id"), 0, value), S_OK);
  EXPECT_EQ(value.ToInteger(), order);
  ASSERT_EQ(master->Get_ValueForKey(QStringLiteral("LateOrder"), 0, value), S_OK);
  EXPECT_EQ(value.ToInteger(), 1);
  // Starts at -1, so the 0 expected below has to come from the call itself.
  int32_t dates = -1;
  master->Get_KeyCount(QStringLiteral("StartDate"), dates);
  EXPECT_EQ(dates, 0) << "no last on-hand update, no dates";
}

TEST_F(SignalsAppletTest, ACommitElsewhereLightsTheLedAndABurstRefreshesOnce) {
  ASSERT_TRUE(applet = OpenApplet());
  const int32_t order = FirstPurchaseOrder();
  ASSERT_GT(order, 0);
  // The order has to start within its limit, or the LED would be lit already and the commit would
  // prove nothing. The signal is made with priority 2, so off is 3 * 2 + 1 = 7.
  const int32_t id = MakeOrderSignal(400, order);  // not late by more than 400 days
  documentSession->FindSignal(id)->EvaluateNow();
  applet->RefreshSignalList();
  ASSERT_TRUE(applet->FindSignalItem(id));
  EXPECT_EQ(TListView::ItemImageIndex(applet->FindSignalItem(id)), 7) << "yellow, off";
  // The administrator makes the order a thousand days late.
  TOVTable& orders = Table(QStringLiteral("BOPurchaseOrder"));
  orders.AddFieldByName(QStringLiteral("id"));
  orders.AddFieldByName(QStringLiteral("dueDate"));
  orders.AddFieldByName(QStringLiteral("plannedEndDate"));
  orders.Open();
  ASSERT_TRUE(orders.FindRecordID(order));
  const double due = orders.FieldByName(QStringLiteral("dueDate"))->AsFloat();
  orders.Edit();
  // Sets the end 1000 days after the due date, well above the limit of 400, so the signal is
  // raised whatever the order's dates were.
  orders.FieldByName(QStringLiteral("plannedEndDate"))->SetAsFloat(due + 1000);
  orders.Post();
  ASSERT_TRUE(transaction->Commit(false, false));
  // Raised by the event, lit by the refresh that follows it.
  QTRY_VERIFY_WITH_TIMEOUT(
      applet->FindSignalItem(id) && TListView::ItemImageIndex(applet->FindSignalItem(id)) == 6, 10000);
  EXPECT_TRUE(applet->SignalOf(applet->FindSignalItem(id))->Raised);

  // Three changes in a row: one refresh, 200 ms after the last.
  QTRY_VERIFY_WITH_TIMEOUT(!applet->RefreshOnRaisedTimer->Enabled(), 5000);
  TDrivenClockScope clock;
  // Leaves a mark on the row in a data role of the test's own. A refresh makes the row anew and
  // the mark is lost, so a missing mark means that a refresh has run.
  applet->FindSignalItem(id)->setData(0, Qt::UserRole + 7, QStringLiteral("before"));
  const auto refreshed = [&] { return !applet->FindSignalItem(id)->data(0, Qt::UserRole + 7).isValid(); };
  // Every change starts the 200 ms wait again. The steps of 150 ms are too short for it to elapse,
  // so after three changes and 450 ms nothing has been refreshed.
  for (int i = 0; i < 3; ++i) {
    applet->SignalChanged(id);
    clock.Step(150);
  }
  EXPECT_FALSE(refreshed());
  // Now 250 ms have passed since the last change, more than the 200 needed.
  clock.Step(100);
  EXPECT_TRUE(refreshed());
  // Marks the new row and lets a whole second go by. The mark survives only if the three changes
  // were merged into one refresh.
  applet->FindSignalItem(id)->setData(0, Qt::UserRole + 7, QStringLiteral("after"));
  clock.Step(1000);
  EXPECT_FALSE(refreshed()) << "no second refresh";
}

// ---- the creation wizard

// A click on the button's mark (a wide button takes clicks on its text only).
void ClickRadio(QAbstractButton* button) {
  // Six pixels from the left edge, at half height, lies on the round mark, which is there whatever
  // the length of the text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Opens the creation wizard on the applet and works it with mouse and keyboard. The wizard writes
// into the signal held by reference, so the tests check the user's input there and not only in the
// controls.
class SignalWizardTest : public SignalsAppletTest {
 protected:
  // The wizard on a fresh holder, shown without being modal.
  TOVStdSignalCreationForm* OpenWizard() {
    // The holder owns the signal and is shared with the wizard, which may put an object of another
    // class into it when the type changes. Pointers to the signal are therefore fetched from the
    // holder after a type is chosen.
    reference = ComPtr<IOVSignalReference>(static_cast<IOVSignalReference*>(new TOVSignalReference(std::make_unique<TOVSADSignal>())));
    const ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown());
    wizard = TOVForm::Create<TOVStdSignalCreationForm>(TOVContainedFormArgs{
        QStringLiteral("Wizard"), container, plugIn, 2, OleVariant(ComPtr<IUnknown>(reference.get()))});
    wizard->Show();
    QCoreApplication::processEvents();
    return wizard;
  }
  void TearDown() override {
    // The wizard lives inside the applet, so it is freed before the base class closes the applet.
    // The guarded pointer is null if the test has freed it already.
    if (wizard) wizard->Free();
    SignalsAppletTest::TearDown();
  }
  bool NextEnabled() { return wizard->ModalButtonBar->EnabledButtons().Contains(WizardNextButton); }
  bool PreviousEnabled() { return wizard->ModalButtonBar->EnabledButtons().Contains(WizardPreviousButton); }
  void Press(TOVModalButton button) { QTest::mouseClick(wizard->ModalButtonBar->ModalButton(button), Qt::LeftButton); }
  void ChooseType(const QString& caption) {
    // The list shows the types of one category at a time, so the search goes through the
    // categories and stops at the first match. A caption found nowhere is reported as a failure.
    for (int c = 0; c < wizard->SignalCategoryComboBox->count(); ++c) {
      wizard->SelectCategory(c);
      for (int i = 0; i < wizard->SignalsListBox->count(); ++i)
        if (wizard->SignalsListBox->item(i)->text() == caption) {
          wizard->SignalsListBox->setCurrentRow(i);
          // Setting the row from code is not a click, so the handler that takes over the type is
          // called explicitly.
          wizard->SignalsListBoxClick();
          return;
        }
    }
    ADD_FAILURE() << caption.toStdString();
  }
  static void Type(QWidget* edit, const QString& text) {
    // Takes either a plain line edit or a composed control with a line edit inside it. The old
    // text is selected first, so the keys replace it instead of adding to it.
    QLineEdit* line = qobject_cast<QLineEdit*>(edit);
    if (!line) line = edit->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
  }
  // Gives the id of the first warehouse. There is no check for an empty table, so the demo has to
  // have one; the same goes for Item below.
  int32_t Warehouse() {
    TOVTable& warehouses = Table(QStringLiteral("BOWarehouse"));
    warehouses.AddFieldByName(QStringLiteral("id"));
    warehouses.Open();
    return warehouses.FieldByName(QStringLiteral("id"))->AsInteger();
  }
  int32_t Item() {
    TOVTable& items = Table(QStringLiteral("BOItem"));
    items.AddFieldByName(QStringLiteral("id"));
    items.Open();
    return items.FieldByName(QStringLiteral("id"))->AsInteger();
  }

  ComPtr<IOVSignalReference> reference;
  QPointer<TOVStdSignalCreationForm> wizard;
};

// Walks through all pages, forward and back. Next opens up on the parameter page only when both an
// object and a limit are there: neither alone is enough.
TEST_F(SignalWizardTest, OpensOnInventoryQuantityAndWaitsForAnItemAndALimit) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  EXPECT_EQ(wizard->SignalCategoryComboBox->currentText(), QStringLiteral("Inventory Performance"));
  ASSERT_TRUE(reference->Signal());
  EXPECT_EQ(reference->Signal()->TypeCaption, kInventoryCaption);
  EXPECT_EQ(reference->Signal()->SignalType, 14);
  EXPECT_EQ(reference->Signal()->Priority, 2);
  // The wizard starts with a check every 14400 seconds, which is four hours.
  EXPECT_EQ(reference->Signal()->CheckInterval(), 14400);
  EXPECT_TRUE(NextEnabled());
  EXPECT_FALSE(PreviousEnabled());
  Press(WizardNextButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalParametersTabSheet);
  EXPECT_FALSE(NextEnabled()) << "no item, no limit";
  EXPECT_TRUE(PreviousEnabled());
  const int32_t item = Item();
  // Takes the place of the lookup dialog. It fills in the id and the text and returns true, as a
  // user's choice would; returning false stands for a cancelled pick.
  wizard->PickObject = [item](TOVSignalObjectField field, int32_t& id, QString& text) {
    EXPECT_EQ(field, sofItem);
    id = item;
    text = QStringLiteral("ITEM");
    return true;
  };
  wizard->ItemButtonEdit->Button()->click();
  EXPECT_EQ(wizard->ItemButtonEdit->Text(), QStringLiteral("ITEM"));
  EXPECT_FALSE(NextEnabled()) << "still no limit";
  ClickRadio(wizard->MinThresholdRadioButton);
  {
    // The holder gives the base class, so the limits and the horizon are reached by a cast. The
    // horizon starts at 604800 seconds, which is seven days.
    auto* p = dynamic_cast<TOVHorizonSignal*>(reference->Signal().get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MinKind(), SignalLimitParameter);
    EXPECT_EQ(p->ObjectID, item);
    EXPECT_EQ(p->Horizon, 604800);
  }
  // One limit is enough to go on, and the maximum has not been touched.
  EXPECT_TRUE(NextEnabled());
  Press(WizardNextButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalCommonTabSheet);
  Press(WizardPreviousButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalParametersTabSheet);
  Press(WizardPreviousButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalCategoryTabSheet);
}

TEST_F(SignalWizardTest, NextLeadsToThePageOfTheSignalsKind) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  const struct {
    QString caption;
    // A pointer to a member names the page in the table without a wizard at hand. It is applied to
    // the wizard when the page is compared.
    TTabSheet* TOVStdSignalCreationForm::*page;
  } cases[] = {{kEngineCaption, &TOVStdSignalCreationForm::EngineTabSheet},
               {QStringLiteral("New Recommendation"), &TOVStdSignalCreationForm::DBItemSheet},
               {QStringLiteral("ATP by Item"), &TOVStdSignalCreationForm::SignalParametersTabSheet}};
  for (const auto& c : cases) {
    // Goes back twice, so the loop returns to the category page from wherever the last case ended.
    // In the first pass the wizard is there already and the clicks fall on a disabled button.
    Press(WizardPreviousButton);
    Press(WizardPreviousButton);
    ChooseType(c.caption);
    ASSERT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalCategoryTabSheet);
    Press(WizardNextButton);
    EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), (*wizard).*c.page) << c.caption.toStdString();
  }
  // The engine page: the planning engine is checked, so the common page follows.
  Press(WizardPreviousButton);
  ChooseType(kEngineCaption);
  Press(WizardNextButton);
  EXPECT_TRUE(wizard->PlanningEngineRadioButton->Checked());
  // Fetched only now, because choosing the engine type put an object of another class into the
  // holder.
  auto* engine = dynamic_cast<TOVEngineSignal*>(reference->Signal().get());
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->Engine, SignalEnginePlanning);
  ClickRadio(wizard->MrpDrpRadioButton);
  EXPECT_EQ(engine->Engine, SignalEngineRequirements);
  EXPECT_EQ(engine->EngineCaption, QStringLiteral("Requirements engine"));
  Press(WizardNextButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->SignalCommonTabSheet);
  // Previous leads back to the engine page and not to the parameter page, so the wizard remembers
  // which page belongs to the kind of signal.
  Press(WizardPreviousButton);
  EXPECT_EQ(wizard->CreatorPageControl->ActivePage(), wizard->EngineTabSheet);
}

// Keeps two rules: at least one limit is watched, and the minimum does not exceed the maximum.
// Where the user breaks one of them, the other limit gives way and the one just edited stands.
TEST_F(SignalWizardTest, TheLimitsKeepAWatchAndTheirOrder) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  Press(WizardNextButton);
  auto* p = dynamic_cast<TOVParamSignal*>(reference->Signal().get());
  ASSERT_TRUE(p);
  ClickRadio(wizard->MinSpecificRadioButton);
  EXPECT_EQ(p->MinKind(), SignalLimitValue);
  EXPECT_TRUE(wizard->MinUnitEdit->Enabled());
  // "None" as minimum makes the maximum an explicit value.
  ClickRadio(wizard->MinNoneRadioButton);
  EXPECT_EQ(p->MinKind(), SignalLimitNone);
  EXPECT_TRUE(wizard->MaxSpecificRadioButton->Checked());
  EXPECT_EQ(p->MaxKind(), SignalLimitValue);
  EXPECT_FALSE(wizard->MinUnitEdit->Enabled());
  // A minimum typed above the maximum raises the maximum.
  ClickRadio(wizard->MinSpecificRadioButton);
  // Typing 20 here and then 35 as the minimum pushes the maximum up to 35. The value and the edit
  // are both checked, since the wizard has to update the control that the user did not touch.
  Type(wizard->MaxUnitEdit, QStringLiteral("20"));
  EXPECT_EQ(p->MaxValue, 20);
  Type(wizard->MinUnitEdit, QStringLiteral("35"));
  EXPECT_EQ(p->MinValue, 35);
  EXPECT_EQ(p->MaxValue, 35);
  EXPECT_EQ(wizard->MaxUnitEdit->Value(), 35);
  // The same rule the other way round: a maximum of 5 under a minimum of 35 pulls the minimum down
  // to 5.
  Type(wizard->MaxUnitEdit, QStringLiteral("5"));
  EXPECT_EQ(p->MinValue, 5) << "a lower maximum lowers the minimum";
}

TEST_F(SignalWizardTest, ALatenessTypeWatchesItsAcceptableLatenessAsMaximumOnly) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  ChooseType(QStringLiteral("Purchase Order by Item"));
  Press(WizardNextButton);
  // Asks whether the control would show within the wizard, so a control hidden on purpose is told
  // apart from one that is merely covered.
  EXPECT_FALSE(wizard->MinThresholdRadioButton->isVisibleTo(wizard));
  EXPECT_TRUE(wizard->MaxThresholdRadioButton->isVisibleTo(wizard));
  EXPECT_EQ(wizard->MaxThresholdRadioButton->Caption(), QStringLiteral("Default Acceptable Lateness"));
  EXPECT_EQ(wizard->MinGroupBox->title(), QStringLiteral("Minimum Lateness"));
  EXPECT_EQ(wizard->MaxGroupBox->title(), QStringLiteral("Maximum Lateness"));
  EXPECT_TRUE(wizard->HorizonPanel->isVisibleTo(wizard));
  EXPECT_EQ(wizard->MaxUnitEdit->findChild<QLineEdit*>() != nullptr, true);
  auto* p = dynamic_cast<TOVParamSignal*>(reference->Signal().get());
  ASSERT_TRUE(p);
  // Lateness is measured in days, whatever the unit of the item.
  EXPECT_EQ(p->UnitText, QStringLiteral("d"));
  // A specific order has no horizon.
  Press(WizardPreviousButton);
  ChooseType(QStringLiteral("Specific Purchase Order"));
  Press(WizardNextButton);
  // A single order is watched as it is, so there is neither a horizon nor an item to choose, and
  // the edit for the purchase order takes the item's place.
  EXPECT_FALSE(wizard->HorizonPanel->isVisibleTo(wizard));
  EXPECT_TRUE(wizard->POButtonEdit->isVisibleTo(wizard));
  EXPECT_FALSE(wizard->ItemButtonEdit->isVisibleTo(wizard));
}

TEST_F(SignalWizardTest, InventoryQuantityOnAWarehouseOffersOnlyTheThresholds) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  Press(WizardNextButton);
  // Chosen before the warehouse is picked, so that the pick meets an explicit limit that it has to
  // convert.
  ClickRadio(wizard->MaxSpecificRadioButton);
  const int32_t warehouse = Warehouse();
  // The warehouse comes in through the item field: both kinds of object share it, and the id that
  // is picked decides which limits are offered.
  wizard->PickObject = [warehouse](TOVSignalObjectField, int32_t& id, QString& text) {
    id = warehouse;
    text = QStringLiteral("W");
    return true;
  };
  wizard->PickFieldObject(sofItem);
  EXPECT_FALSE(wizard->MinSpecificRadioButton->isEnabled());
  EXPECT_FALSE(wizard->MaxSpecificRadioButton->isEnabled());
  EXPECT_FALSE(wizard->MaxUnitEdit->Enabled());
  auto* p = dynamic_cast<TOVParamSignal*>(reference->Signal().get());
  // An explicit quantity makes no sense for a whole warehouse, so the maximum is turned into the
  // threshold instead of being dropped, and the signal keeps its limit.
  EXPECT_EQ(p->MaxKind(), SignalLimitParameter) << "the explicit maximum became the threshold";
  EXPECT_EQ(p->MaxText, QStringLiteral("Max Level"));
  EXPECT_TRUE(wizard->MinThresholdRadioButton->isEnabled());
  // An item gives them back.
  const int32_t item = Item();
  wizard->PickObject = [item](TOVSignalObjectField, int32_t& id, QString& text) {
    id = item;
    text = QStringLiteral("I");
    return true;
  };
  wizard->PickFieldObject(sofItem);
  EXPECT_TRUE(wizard->MaxSpecificRadioButton->isEnabled());
  // A cancelled pick leaves the field.
  wizard->PickObject = [](TOVSignalObjectField, int32_t&, QString&) { return false; };
  wizard->PickFieldObject(sofItem);
  EXPECT_EQ(wizard->ItemButtonEdit->Text(), QStringLiteral("I"));
  EXPECT_EQ(p->ObjectID, item);
}

TEST_F(SignalWizardTest, AnIntervalBelowFiveMinutesShowsFiveMinutesOnLeaving) {
  ASSERT_TRUE(applet = OpenApplet());
  OpenWizard();
  // Jumps straight to the common page. Going there with Next would need an item and a limit, which
  // have no part in this test.
  wizard->CreatorPageControl->SetActivePage(wizard->SignalCommonTabSheet);
  Type(wizard->IntervalDurationEdit, QStringLiteral("60"));
  // The lower bound is shown when the focus leaves the edit, so moving to another control is part
  // of the test. The signal then holds 300 seconds as well.
  wizard->CommentEdit->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(reference->Signal()->CheckInterval(), 300);
  EXPECT_EQ(wizard->IntervalDurationEdit->AsSeconds(), 300);
  // A second edit with the same unit and precision shows how 300 seconds are written, so the test
  // does not fix the text itself.
  TOVDurationEdit shown(nullptr);
  shown.SetDurUnit(wizard->IntervalDurationEdit->DurUnit());
  shown.SetDurPrecision(wizard->IntervalDurationEdit->DurPrecision());
  shown.SetAsSeconds(300);
  EXPECT_EQ(wizard->IntervalDurationEdit->Text(), shown.Text());
}

TEST_F(SignalWizardTest, TheLookupsKeepTheirBoundsPerUser) {
  ASSERT_TRUE(applet = OpenApplet());
  ASSERT_TRUE(OpenWizard());
  TOVDBLookupDialog* customers = wizard->CustomerLookupDialog.get();
  // The bounds a dialog starts with when none are stored, as left, top, width and height.
  EXPECT_EQ((QList<int>{customers->Get_DlgLeft(), customers->Get_DlgTop(), customers->Get_DlgWidth(),
                        customers->Get_DlgHeight()}),
            (QList<int>{200, 150, 350, 300}));
  EXPECT_EQ(customers->Get_KeyFieldName(), QStringLiteral("code"));
  customers->Set_DlgLeft(77);
  wizard->MOLookupDialog->Set_DlgHeight(444);
  // The bounds are stored on closing, so this has to come before the wizard is freed.
  wizard->BeforeClose();
  wizard->Free();
  // Cleared by hand, so that it cannot point at the old wizard while the second one is being made.
  wizard = nullptr;
  ASSERT_TRUE(OpenWizard());
  // The changed left edge and height come back, each for its own dialog, and the top that was not
  // changed keeps its starting value of 150.
  EXPECT_EQ(wizard->CustomerLookupDialog->Get_DlgLeft(), 77);
  EXPECT_EQ(wizard->CustomerLookupDialog->Get_DlgTop(), 150);
  EXPECT_EQ(wizard->MOLookupDialog->Get_DlgHeight(), 444);
}

TEST_F(SignalWizardTest, CancelGivesTwoAndNothingIsMade) {
  ASSERT_TRUE(applet = OpenApplet());
  const int before = applet->SignalListView->ItemCount();
  // Queued before AddNewSignal, which does not return until the wizard is closed. The click on
  // Cancel runs inside the wizard's own event loop.
  QTimer::singleShot(0, [] {
    auto* shown = dynamic_cast<TOVStdSignalCreationForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(shown);
    QTest::mouseClick(shown->ModalButtonBar->ModalButton(WizardCancelButton), Qt::LeftButton);
  });
  int result = 0;
  // Keeps a copy of the applet's own function and calls it from the new one, so the real wizard
  // still runs and the test merely learns its result.
  const auto run = applet->RunSignalDialog;
  applet->RunSignalDialog = [&](const QString& verb, IOVSignalReference* holder) {
    return result = run(verb, holder);
  };
  applet->AddNewSignal();
  EXPECT_EQ(result, 2);
  // The whole list is compared, so this also shows that no other verb was executed.
  EXPECT_EQ(browser->Executed, QStringList{SignalCreatorVerbGUID});
  EXPECT_EQ(applet->SignalListView->ItemCount(), before);
}

TEST_F(SignalWizardTest, BothLimitsMakeTwoServerSignals) {
  ASSERT_TRUE(applet = OpenApplet());
  const int32_t item = Item();
  // Works the whole wizard from inside its event loop: type, object and limits, comment. The last
  // Next finishes it, and only then does AddNewSignal go on.
  QTimer::singleShot(0, [item] {
    auto* shown = dynamic_cast<TOVStdSignalCreationForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(shown);
    const auto press = [shown](TOVModalButton b) {
      QTest::mouseClick(shown->ModalButtonBar->ModalButton(b), Qt::LeftButton);
    };
    press(WizardNextButton);
    shown->PickObject = [item](TOVSignalObjectField, int32_t& id, QString& text) {
      id = item;
      text = QStringLiteral("I");
      return true;
    };
    shown->PickFieldObject(sofItem);
    ClickRadio(shown->MinSpecificRadioButton);
    ClickRadio(shown->MaxSpecificRadioButton);
    // The maximum is set first, so the minimum of 10 set after it already lies below 50 and
    // neither limit has to move the other.
    shown->MaxUnitEdit->SetValue(50);
    shown->MinUnitEdit->SetValue(10);
    press(WizardNextButton);
    shown->CommentEdit->SetText(QStringLiteral("both"));
    press(WizardNextButton);
  });
  const int before = applet->SignalListView->ItemCount();
  applet->AddNewSignal();
  // The new signals are added at the end of the list, the lower limit before the upper, so the
  // rows from the old count onwards are the ones just made.
  ASSERT_EQ(applet->SignalListView->ItemCount(), before + 2);
  QStringList names;
  for (int i = before; i < before + 2; ++i) {
    const TOVSADSignal* made = applet->SignalOf(applet->SignalListView->Items(i));
    const ComPtr<IOVSignal> server = documentSession->FindSignal(made->ServerID);
    ASSERT_TRUE(server);
    names << server->Get_Name();
    EXPECT_EQ(made->Comment, QStringLiteral("both"));
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("inventory quantity by item below"),
                                QStringLiteral("inventory quantity by item above")}));
  // Read back, each watches one limit.
  applet->RefreshSignalList();
  int lower = 0, upper = 0;
  for (int i = 0; i < applet->SignalListView->ItemCount(); ++i)
    if (auto* p = dynamic_cast<TOVParamSignal*>(applet->SignalOf(applet->SignalListView->Items(i)));
        p && p->Comment == QStringLiteral("both")) {
      // Each signal must have its own limit and none on the other side. Had both limits been kept
      // in both signals, the counters would stay at zero.
      if (p->MinKind() == SignalLimitValue && p->MinValue == 10 && p->MaxKind() == SignalLimitNone) ++lower;
      if (p->MaxKind() == SignalLimitValue && p->MaxValue == 50 && p->MinKind() == SignalLimitNone) ++upper;
    }
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1);
}

// Reuses the wizard's helpers for the editor, which derives from the creation wizard and so has
// the same pages and buttons.
class SignalEditionTest : public SignalWizardTest {
 protected:
  // The editor on a clone of the applet's signal, shown without being modal.
  TOVSignalEditionForm* OpenEditor(const TOVSADSignal& signal) {
    // The editor works on a clone, so the signal in the applet's list keeps its values and can be
    // compared with the edited one afterwards.
    reference = ComPtr<IOVSignalReference>(static_cast<IOVSignalReference*>(new TOVSignalReference(signal.Clone())));
    const ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown());
    auto* editor = TOVForm::Create<TOVSignalEditionForm>(TOVContainedFormArgs{
        QStringLiteral("Editor"), container, plugIn, 3, OleVariant(ComPtr<IUnknown>(reference.get()))});
    // Stored under the wizard's name too, because Press, NextEnabled and TearDown work on that
    // member.
    wizard = editor;
    editor->Show();
    QCoreApplication::processEvents();
    return editor;
  }
  // The caption has to be in the list, because the result is dereferenced without a check.
  TOVSADSignal& Named(const QString& caption) { return *applet->SignalOf(ItemNamed(applet, caption)); }
};

TEST_F(SignalEditionTest, OpensOnTheSignalsPageAndGoesBackOnlyFromTheCommonPage) {
  ASSERT_TRUE(applet = OpenApplet());
  const struct {
    QString caption;
    TTabSheet* TOVStdSignalCreationForm::*page;
  } cases[] = {{kLatenessCaption, &TOVStdSignalCreationForm::SignalParametersTabSheet},
               {kEngineCaption, &TOVStdSignalCreationForm::EngineTabSheet},
               {kInventoryCaption, &TOVStdSignalCreationForm::SignalParametersTabSheet}};
  for (const auto& c : cases) {
    // A reference to the signal in the applet's row, not a copy. It stays valid because nothing in
    // the loop refreshes the list.
    const TOVSADSignal& original = Named(c.caption);
    TOVSignalEditionForm* editor = OpenEditor(original);
    TTabSheet* page = (*editor).*c.page;
    EXPECT_EQ(editor->CreatorPageControl->ActivePage(), page) << c.caption.toStdString();
    EXPECT_FALSE(PreviousEnabled());
    // The common page shows the signal's own values.
    EXPECT_EQ(editor->CommentEdit->Text(), original.Comment);
    // The combo box counts from 0 and the priorities it offers from 1, so priority 1 is found at
    // index 0.
    EXPECT_EQ(editor->PriorityComboBox->currentIndex(), original.Priority - 1);
    EXPECT_EQ(editor->IntervalDurationEdit->AsSeconds(), int32_t(original.CheckInterval()));
    // An existing signal already has its object and its limit, so Next is open at once, unlike in
    // the creation wizard.
    ASSERT_TRUE(NextEnabled());
    Press(WizardNextButton);
    EXPECT_EQ(editor->CreatorPageControl->ActivePage(), editor->SignalCommonTabSheet);
    EXPECT_TRUE(PreviousEnabled());
    Press(WizardPreviousButton);
    EXPECT_EQ(editor->CreatorPageControl->ActivePage(), page) << "never the category page";
    // Nothing was changed by opening it.
    EXPECT_EQ(reference->Signal()->GetDescription(), original.GetDescription());
    EXPECT_EQ(reference->Signal()->Priority, original.Priority);
    EXPECT_EQ(reference->Signal()->CheckInterval(), original.CheckInterval());
    EXPECT_EQ(reference->Signal()->Paused, original.Paused);
    // Frees the editor before the next pass opens another one in the same applet.
    wizard->Free();
  }
}

TEST_F(SignalEditionTest, AnExplicitMaximumOpensSpecificWithItsValueAndTheLimitsStay) {
  ASSERT_TRUE(applet = OpenApplet());
  // A cast to a reference throws if the signal is of another class, so the test fails here rather
  // than going on with a wrong object.
  const auto& original = dynamic_cast<const TOVParamSignal&>(Named(kLatenessCaption));
  ASSERT_EQ(original.MaxKind(), SignalLimitValue);
  TOVSignalEditionForm* editor = OpenEditor(original);
  EXPECT_TRUE(editor->MaxSpecificRadioButton->Checked());
  EXPECT_TRUE(editor->MaxUnitEdit->Enabled());
  EXPECT_EQ(editor->MaxUnitEdit->Value(), original.MaxValue);
  EXPECT_TRUE(editor->MinNoneRadioButton->Checked());
  EXPECT_FALSE(editor->MinUnitEdit->Enabled());
  EXPECT_EQ(editor->ItemButtonEdit->Text(), original.ObjectText);
  EXPECT_TRUE(editor->ItemButtonEdit->isVisibleTo(editor));
  // The horizon belongs to a class further down than the limits, which is why the signal is cast
  // once more.
  EXPECT_EQ(editor->HorizonLengthDurationEdit->AsSeconds(), dynamic_cast<const TOVHorizonSignal&>(original).Horizon);
  // Read only after the editor has opened, so the comparisons below would show a limit that was
  // altered by loading it into the controls.
  const auto* edited = dynamic_cast<TOVParamSignal*>(reference->Signal().get());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->MaxKind(), SignalLimitValue);
  EXPECT_EQ(edited->MaxValue, original.MaxValue);
  EXPECT_EQ(edited->MinKind(), original.MinKind());
  EXPECT_EQ(edited->MaxText, original.MaxText);
  // The user's change reaches the clone.
  Type(editor->MaxUnitEdit, QStringLiteral("5"));
  EXPECT_EQ(edited->MaxValue, 5);
}

TEST_F(SignalEditionTest, InventoryQuantityOnAWarehouseShowsOnlyTheThresholds) {
  ASSERT_TRUE(applet = OpenApplet());
  // Built by hand, because the test needs a watch on a warehouse that has a threshold as its
  // maximum. The warehouse goes into the same id as an item would.
  TOVHorizonSignal signal;
  signal.SignalType = 14;
  signal.ObjectID = Warehouse();
  signal.ObjectText = QStringLiteral("W");
  signal.SetMaxKind(SignalLimitParameter);
  signal.Priority = 1;
  TOVSignalEditionForm* editor = OpenEditor(signal);
  EXPECT_TRUE(editor->MaxThresholdRadioButton->Checked());
  // The restriction applies on opening, not just after a pick: both thresholds can be chosen, and
  // the explicit limits are disabled along with the edit for the maximum.
  EXPECT_TRUE(editor->MinThresholdRadioButton->isEnabled());
  EXPECT_FALSE(editor->MinSpecificRadioButton->isEnabled());
  EXPECT_FALSE(editor->MaxSpecificRadioButton->isEnabled());
  EXPECT_FALSE(editor->MaxUnitEdit->Enabled());
  EXPECT_EQ(editor->ItemButtonEdit->Text(), QStringLiteral("W"));
}

TEST_F(SignalEditionTest, AnEditedPausedSignalIsMadeAgainSuspended) {
  ASSERT_TRUE(applet = OpenApplet());
  QTreeWidgetItem* item = ItemNamed(applet, kLatenessCaption);
  ASSERT_TRUE(item);
  // The test rests on a signal that is paused to begin with, so this is checked before the editor
  // is opened.
  ASSERT_TRUE(applet->SignalOf(item)->Paused);
  const int32_t old = applet->SignalOf(item)->ServerID;
  applet->SignalListView->SetItemFocused(item);
  QTimer::singleShot(0, [] {
    auto* shown = dynamic_cast<TOVSignalEditionForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(shown);
    const auto press = [shown](TOVModalButton b) {
      QTest::mouseClick(shown->ModalButtonBar->ModalButton(b), Qt::LeftButton);
    };
    // The editor opens on the parameter page, so the first Next leads to the common page, where
    // the comment is, and the second one finishes.
    press(WizardNextButton);
    shown->CommentEdit->SetText(QStringLiteral("edited"));
    press(WizardNextButton);
  });
  applet->EditSelectedSignal();
  EXPECT_EQ(browser->Executed, QStringList{SignalEditorVerbGUID});
  // The edit makes a new server signal and removes the old one, so the new signal has another id
  // and is looked up by its caption.
  EXPECT_FALSE(documentSession->FindSignal(old));
  applet->RefreshSignalList();
  QTreeWidgetItem* made = ItemNamed(applet, kLatenessCaption);
  ASSERT_TRUE(made);
  const TOVSADSignal& signal = *applet->SignalOf(made);
  EXPECT_EQ(signal.Comment, QStringLiteral("edited"));
  EXPECT_TRUE(signal.Paused);
  const ComPtr<IOVSignal> server = documentSession->FindSignal(signal.ServerID);
  ASSERT_TRUE(server);
  // A paused signal is an inactive one on the server. Asking the server itself shows that the
  // pause was carried over and is not just a flag in the applet's row.
  EXPECT_FALSE(server->Get_Active());
}

}  // namespace
