// Order Lateness over the small demo with a late customer's lines loaded; a
// late line is made current and its chart menu's auto-navigation entry
// "Supply Network (Demand Order)" opens Supply Network, which draws the
// line's network. Saves order_lateness.png and supply_network.png, and every
// tab of both applets' options dialogs opened from their Options buttons
// (order_lateness_options_*.png, supply_network_options_*.png), into the
// folder OV_SHOT_DIR names (the working folder by default). Run by hand under
// xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "charts/OVChart_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"
#include "services/autonav/OVAutoNavService_CO.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/OrderLatenessFixture.h"

namespace {

// Finds a suitable late line, reaches its network through the chart menu of Order Lateness, and
// then walks that network. A probe form first tries late lines until one has enough blocks; that
// line's ID and customer drive everything after it. SetUp gives the test browser a working
// auto-navigation service, which the menu entry depends on, and TearDown takes it down before the
// base fixture goes. Loading runs in the background, so the test waits for the database services
// to stop before it reads loaded data.
class SupplyNetworkShot : public OrderLatenessFixture {
 protected:
  void SetUp() override {
    OrderLatenessFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the browser is used.
    if (HasFatalFailure()) return;
    m_manager = new TServiceManagerDouble(g_dataAppletBrowser.get());
    m_navigation = new TOVAutoNavService;
    Browser()->AutoNav = ComPtr<IUnknown>(static_cast<IOVService*>(m_navigation));
    Browser()->IntoView = Container(view);
    Browser()->Available << SupplyNetworkVerbGUID;
    // The service is initialised with the manager before it is asked to register the detail
    // applets.
    ASSERT_TRUE(static_cast<IOVService*>(m_navigation)->ServiceInit(m_manager.get(), OleVariant::Null()));
    Browser()->AutoNav.Query<IOVAutoNavService>()->RegisterDetailApplets();
  }
  void TearDown() override {
    // The pointer is still null if SetUp returned early. CleanUp comes before the browser's
    // reference is reset, because that may be the last one keeping the service alive.
    if (m_navigation) m_navigation->CleanUp();
    Browser()->AutoNav.Reset();
    Browser()->IntoView.Reset();
    m_manager.Reset();
    OrderLatenessFixture::TearDown();
  }

 private:
  ComPtr<TServiceManagerDouble> m_manager;
  TOVAutoNavService* m_navigation = nullptr;  // held by the browser
};

TEST_F(SupplyNetworkShot, ALateLineOpensItsNetwork) {
  const QDir dir(qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral("."));
  // The first late line with more than three orders in its network, and its customer.
  int32_t line = -1;
  // An ID of -1 means nothing has been found yet; the search stops as soon as the line gets a real
  // ID.
  std::pair<int32_t, QString> customer{-1, {}};
  {
    auto* probe = dynamic_cast<TOVSupplyNetworkGraphForm*>(Execute(SupplyNetworkVerbGUID));
    ASSERT_TRUE(probe);
    auto lines = Library("BOCustomerOrderLine", {"lateness", "shipToCustomerP", "shipToCustomerP.code"});
    for (lines->First(); !lines->Eof() && line < 0; lines->Next()) {
      // Zero or negative lateness counts as not late.
      if (lines->FieldByName("lateness")->AsInteger() <= 0) continue;
      probe->Notified(Master({{"BODemandOrder.Id", OleVariant(lines->GetRecordID())}}).get(), true);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !probe->GetAreDBServicesRunning(); }, 60000));
      // Blocks are summed over all the series of the form. Two series with 2 and 1 blocks give 3
      // and the line is passed over; 2 and 2 give 4 and it is taken.
      int blocks = 0;
      for (TOVSNGanttSeries* series : probe->GanttSeries) blocks += series->Count();
      if (blocks <= 3) continue;
      line = lines->GetRecordID();
      // The customer is read here because the loop moves to the next record before it tests its
      // condition.
      customer = {lines->FieldByName("shipToCustomerP")->AsInteger(),
                  lines->FieldByName("shipToCustomerP.code")->AsString()};
    }
    // The later search through all widgets accepts any form of this type, so the probe is closed
    // and events are run before the real one is opened.
    probe->ContainedInterface()->Close();
    QCoreApplication::processEvents();
  }
  ASSERT_GT(line, 0);

  TOVOrderLatenessGraphForm* lateness = Open();
  ASSERT_TRUE(lateness);
  AddCustomer(lateness, customer);
  // The threshold is set before the reload, so the data is loaded with it already in place.
  lateness->SetOnTimeThreshold(0);
  lateness->ReloadData();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lateness->GetAreDBServicesRunning(); }, 60000));
  TOVMemoryDataset& points = *lateness->DataModule->PointsDataset;
  // Locating the line makes it the current record, and PublishContext then has to put its ID into
  // the context. The menu entry is only tried once that is confirmed.
  ASSERT_TRUE(points.Locate("OrderID", line, {}));
  lateness->PublishContext();
  ASSERT_TRUE(Context(lateness).contains(QStringLiteral("BODemandOrder.Id=%1").arg(line)));
  QTest::qWait(200);
  EXPECT_TRUE(lateness->grab().save(dir.filePath(QStringLiteral("order_lateness.png")), "PNG"));
  EXPECT_TRUE(options_dialog::Run<TOVOrderLatenessAnalysisGraphOptionsForm>(
      [&] { lateness->ToolbarButtonClick(lateness->OptionsButton, false); },
      [&](TOVOrderLatenessAnalysisGraphOptionsForm& dialog) {
        EXPECT_EQ(options_dialog::GrabTabs(dialog, dir.path(), QStringLiteral("order_lateness_options")).size(), 6);
      }));

  // The popup handler is called directly, without showing the menu, before the items are walked.
  lateness->ChartPopupMenuPopup();
  TMenuItem* entry = nullptr;
  QStringList captions;
  // A std::function is used because the walk calls itself for submenus. The captions are collected
  // only to explain a failure to find the entry.
  std::function<void(TMenuItem*)> walk = [&](TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
      TMenuItem* item = parent->Items(i);
      captions << item->Caption();
      if (item->Caption() == QLatin1String("Supply Network (Demand Order)")) entry = item;
      walk(item);
    }
  };
  walk(lateness->ChartPopupMenu->Items());
  ASSERT_TRUE(entry) << "the auto-navigation entry: " << captions.join(", ").toStdString();
  entry->Click();
  TOVSupplyNetworkGraphForm* network = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWidget* widget : QApplication::allWidgets())
          if (auto* made = dynamic_cast<TOVSupplyNetworkGraphForm*>(widget)) network = made;
        // Idle services alone would not be enough, since a form that has not begun loading is idle
        // too. The line's block must also be present.
        return network && network->FindBlock(line) && !network->GetAreDBServicesRunning();
      },
      60000));
  EXPECT_EQ(network->InitialOrder, line);
  EXPECT_GT(network->LinkSeries->Count(), 0);
  network->SetBounds(0, 0, 1100, 760);
  network->Show();
  QTest::qWait(300);
  EXPECT_TRUE(network->grab().save(dir.filePath(QStringLiteral("supply_network.png")), "PNG"));

  // Two blocks walked with Follow New Links, back once, the Site view, a block's hint and the grids.
  network->ToolbarButtonClick(network->NavigationButton, true);
  network->SetToolbarButtonDownState(network->NavigationButton, true);
  network->ToolbarButtonClick(network->FollowNewLinksButton, true);
  auto* root = network->FindBlock(line);
  // The walk below needs a first predecessor to step to.
  ASSERT_TRUE(root && root->GetPredecessorsCount() > 0);
  // The cast gives both list elements the same pointer type, which the braced list requires. The
  // walk goes from the line's own block to its first predecessor.
  for (TOVGanttData* block : {static_cast<TOVGanttData*>(root), root->GetPredecessors(0)}) {
    // Clearing first leaves one block selected at each step, and the wait below lets its loading
    // finish before the next selection.
    network->SupplyNetworkChart->ClearSelection(false);
    network->SupplyNetworkChart->AddSelection(block->Series, block->ValueIndex);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !network->GetAreDBServicesRunning(); }, 60000));
  }
  // Going back needs an earlier entry in the history.
  ASSERT_GE(network->History.size(), 2u);
  network->BackwardSpeedButton->Click();
  network->LegendModeItems[1]->Click();
  // The block is looked up again from CurrentOrder, because going back may have changed which
  // order is current.
  TOVSNGanttData* current = network->FindBlock(network->CurrentOrder);
  ASSERT_TRUE(current);
  QStringList hint;
  network->SeriesHint(current->Series, current->ValueIndex, hint);
  QTest::qWait(300);
  // The hint is placed 12 pixels right of and below the block's calculated position, with its
  // lines joined by line breaks.
  network->SupplyNetworkChart->DisplayHint(current->Series->CalcXPos(current->ValueIndex) + 12,
                                           current->Series->CalcYPos(current->ValueIndex) + 12, hint.join(u'\n'),
                                           nullptr);
  QTest::qWait(300);
  EXPECT_TRUE(network->grab().save(dir.filePath(QStringLiteral("supply_network_walk.png")), "PNG"));
  // Without a hint window this picture is skipped and the test does not fail.
  if (QWidget* tip = network->SupplyNetworkChart->HintWindow())
    EXPECT_TRUE(tip->grab().save(dir.filePath(QStringLiteral("supply_network_hint.png")), "PNG"));
  EXPECT_TRUE(options_dialog::Run<TOVSupplyNetworkGraphOptionsForm>(
      [&] { network->ToolbarButtonClick(network->OptionsButton, false); },
      [&](TOVSupplyNetworkGraphOptionsForm& dialog) {
        // Pressing the toolbar button earlier must be reflected in the dialog's check box.
        EXPECT_TRUE(dialog.FollowNewLinksCheckBox->isChecked()) << "the walk followed new links";
        EXPECT_EQ(options_dialog::GrabTabs(dialog, dir.path(), QStringLiteral("supply_network_options")).size(), 4);
      }));
  network->ContainedInterface()->Close();
  Close(lateness);
}

}  // namespace
