// The Distribution Networks applet's drawing, hints, legend and site
// properties dialog on a network built in code: sites A to E holding WA to
// WE; generic relations A->B, B->A and twice A->C, an item relation A->B;
// exchanges A->B and B->A (0, of the item too), A->C (50) and A->E (100).
// A site's flow with a neighbour is the average over the exchanges each way.

#include <QtTest/QTest>

#include "controls/OVRadioButton_CMP.h"
#include "netgraph/OVLink_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDialog_DLG.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisSitePropertiesForm_FRM.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"
#include "tests/plugins/OptionsDialogHarness.h"

namespace {

using namespace distribution_network_test;
using Link = TOVDNADistributionProcess;

// Widths run from 2 up to 5. Up to four distinct values each take a width of their own, so {100,
// 0, 50, 50} has three and gives 4, 2, 3, 3, in the order of the input. Five distinct values must
// share four widths: the expected results match equal bands that include their upper edge, so 0
// and 1 both get 2, then 2, 3 and 4 get 3, 4 and 5. With no values, or no spread between them, the
// result is an empty list rather than a list of defaults.
TEST(DistributionNetworkSizes, LinkWidthsFollowTheSpreadOfTheValues) {
  struct Case {
    std::vector<double> values;
    std::vector<int> widths;  // empty: every link keeps its width
  } cases[] = {
      {{}, {}},
      {{7, 7, 7}, {}},
      {{0, 100}, {2, 3}},
      {{0, 50, 100}, {2, 3, 4}},
      {{0, 10, 20, 30}, {2, 3, 4, 5}},
      {{0, 1, 2, 3, 4}, {2, 2, 3, 4, 5}},
      {{100, 0, 50, 50}, {4, 2, 3, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(DistributionLinkWidths(c.values), c.widths) << c.values.size();
}

// The size depends on how many distinct values there are, not on how many nodes. One distinct
// value gives 25 for every node, even when it is 0; two give 10 and 25. More values climb from 10
// in even steps, with fractions cut off: six values from 10 to 34 are 4.8 apart, hence 14, 19, 24,
// 29, 34.
TEST(DistributionNetworkSizes, NodeSizesFollowTheDistinctValuesAndANegativeCountsAsZero) {
  struct Case {
    std::vector<double> values;
    std::vector<int> sizes;
  } cases[] = {
      {{0, 0, 0}, {25, 25, 25}},
      {{40}, {25}},
      {{0, 40}, {10, 25}},
      {{-5, 0, 40}, {10, 10, 25}},  // -5 is 0: two distinct values
      {{0, 10, 20}, {10, 22, 34}},
      {{0, 10, 20, 30}, {10, 19, 28, 37}},
      {{0, 10, 20, 30, 40, 50}, {10, 14, 19, 24, 29, 34}},
  };
  for (const Case& c : cases) EXPECT_EQ(DistributionNodeSizes(c.values), c.sizes) << c.values.size();
}

// Each test gets a freshly opened applet whose network is replaced by the one built here. Tests
// rely on the exact figures set in SetUp, so changing one flow or stock alters link counts,
// widths, hints and pie slices in several tests at once.
class DistributionNetworkDrawingTest : public DistributionNetworkAnalysisTest {
 protected:
  void SetUp() override {
    DistributionNetworkAnalysisTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the code below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    applet = Open();
    ASSERT_TRUE(applet);
    // Whatever the applet loaded on opening is dropped first, so that the link and node counts in
    // the tests cover the sites below alone.
    applet->ClearNetwork();
    TOVDNASiteList& sites = applet->DataModule->Sites;
    int32_t id = 1;
    // The loop runs over the addresses of the members so that it can fill them in. The id starts
    // at 1 and gives the code letter: 1 is A, 5 is E.
    for (TOVDNASite** site : {&a, &b, &c, &d, &e}) {
      const QString code = QString(QChar(u'A' + id - 1));
      *site = sites.AddSite(id, code, 100 * id, 50 * id, QString());
      (*site)->Name = QStringLiteral("Site ") + code;
      (*site)->UniqueCode = code;
      auto* w = new TOVDNAWareHouse;
      // Warehouses get the ids 11 to 15, which keeps them apart from the sites' 1 to 5 and from
      // the 50 and 60 used for the item and the group.
      w->ID = 10 + id;
      w->UniqueCode = QStringLiteral("W") + code;
      w->Name = QStringLiteral("Warehouse ") + code;
      w->SetSite(*site);
      ++id;
    }
    // Each site has exactly one warehouse, so index 0 finds it. WD gets no member of its own
    // because D takes part in no relation or exchange.
    wa = a->Warehouse(0), wb = b->Warehouse(0), wc = c->Warehouse(0), we = e->Warehouse(0);
    item->ID = 50, item->Name = item->UniqueCode = QStringLiteral("ITEM");
    group->ID = 60, group->Name = group->UniqueCode = QStringLiteral("GROUP");
    stockA = Stock(wa, item.get());
    stockB = Stock(wb, item.get());
    // The group is stocked in WA alone, which lets the group tab test show that its nodes are not
    // disabled for lack of stock.
    Stock(wa, group.get());
    Make(wa, wb, Link::kStatic, Link::kGenericKind);
    Make(wb, wa, Link::kStatic, Link::kGenericKind);
    Make(wa, wc, Link::kStatic, Link::kGenericKind);
    Make(wa, wc, Link::kStatic, Link::kGenericKind);
    Link* itemLink = Make(wa, wb, Link::kStatic, Link::kItemKind, item.get());
    // The item relation is attached to the stock at both ends, while an item exchange made by Flow
    // is attached to one stock only.
    itemLink->AttachWarehouseItem(stockA);
    itemLink->AttachWarehouseItem(stockB);
    // The stock passed is that of the receiving warehouse: stockB for A->B, stockA for B->A. The
    // last two exchanges carry none, so they do not appear on the item's tab.
    Flow(wa, wb, 0, 4, stockB);
    Flow(wb, wa, 0, 5, stockA);
    Flow(wa, wc, 50, 6, nullptr);
    Flow(wa, we, 100, 7, nullptr);
    // This is the one inventory that is not zero. It gives two distinct values for the node sizes,
    // and it is the 40 in the hint of WB.
    wb->AvgInventoryValue = 40;
    // The network is built only once all sites, stocks, relations and exchanges are in place,
    // since it is drawn from them.
    applet->BuildNetwork(nullptr);
  }
  void TearDown() override {
    // The applet is null when SetUp stopped early; the item and the group still have to be freed
    // then.
    if (applet) {
      // Removing its tab frees an item (not a group).
      for (const TOVItemTabInfo& tab : applet->Tabs)
        if (tab.Item == item.get()) (void)item.release();
      applet->RemoveAllItemTabs();
      applet->ClearNetwork();
      Close(applet);
    }
    item.reset();
    group.reset();
    DistributionNetworkAnalysisTest::TearDown();
  }

  TOVDNAWarehouseItem* Stock(TOVDNAWareHouse* w, TOVDNADistributionItem* of) {
    auto* wi = new TOVDNAWarehouseItem;
    wi->SetItem(of);
    wi->SetWareHouse(w);
    return wi;
  }
  // The dedicated item stays null for generic links; an item link names the item it belongs to.
  Link* Make(TOVDNAWareHouse* from, TOVDNAWareHouse* to, int32_t linkKind, int32_t itemKind,
             TOVDNADistributionItem* dedicated = nullptr) {
    auto* l = new Link;
    l->SetSupplier(from);
    l->SetReceiver(to);
    l->LinkKind = linkKind;
    l->ItemKind = itemKind;
    l->Item = dedicated;
    return l;
  }
  // A generic exchange (no warehouse item), or one of the item.
  Link* Flow(TOVDNAWareHouse* from, TOVDNAWareHouse* to, double value, double qty, TOVDNAWarehouseItem* carried) {
    // The generic link is always made and is the one returned. With a stock given, a second link
    // of the item kind gets the same quantity and value, so the default layer and the item's tab
    // draw the same exchange from separate links.
    Link* l = Make(from, to, Link::kDynamic, Link::kGenericKind);
    l->FlowQty = qty;
    l->FlowValue = value;
    if (carried) {
      Link* own = Make(from, to, Link::kDynamic, Link::kItemKind, item.get());
      own->FlowQty = qty;
      own->FlowValue = value;
      own->AttachWarehouseItem(carried);
    }
    return l;
  }
  TOVNodeElement* Element(TOVDNADistributionNode* node) { return applet->FindNodeElement(node); }
  // The search is by direction, so a link that was merged from two opposite relations may be found
  // in one order only.
  TOVLinkElement* LinkOf(TOVLayer* layer, TOVDNADistributionNode* from, TOVDNADistributionNode* to) {
    return applet->FindLink(layer, Element(from), Element(to));
  }
  // Permission starts as false, so the check proves that the applet granted the hint itself. An
  // empty text is a valid answer: it means that the hint is drawn as a chart.
  QString Hint(TOVDisplayElement* element) {
    bool allowed = false;
    int width = 40, height = 40;
    QString text;
    applet->OVNetGraphHintProduction(element, allowed, width, height, text);
    EXPECT_TRUE(allowed);
    return text;
  }
  void ToTab(int index) { applet->ItemsTabControl->setCurrentIndex(index); }

  TApplet* applet = nullptr;
  TOVDNASite *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
  TOVDNAWareHouse *wa = nullptr, *wb = nullptr, *wc = nullptr, *we = nullptr;
  TOVDNAWarehouseItem *stockA = nullptr, *stockB = nullptr;
  // The fixture owns both objects, and the tabs are handed plain pointers. TearDown settles who
  // frees the item.
  std::unique_ptr<TOVDNAItem> item = std::make_unique<TOVDNAItem>();
  std::unique_ptr<TOVDNAPlanningWIG> group = std::make_unique<TOVDNAPlanningWIG>();
};

TEST_F(DistributionNetworkDrawingTest, StaticLinksMergeOppositeAndRepeatedRelationsAndNodesShowUniqueCodes) {
  TOVLayer* layer = Layer(applet, "DefaultLinkLayer");
  // The four generic relations become two links: A->B with B->A, and the two A->C. The item
  // relation is not on this layer.
  ASSERT_EQ(Links(layer).size(), 2u);
  TOVLinkElement* ab = LinkOf(layer, a, b);
  TOVLinkElement* ba = LinkOf(layer, b, a);
  // Either direction may survive the merge, so both are accepted. The merged link has no arrow
  // because it stands for both ways, whereas repeated relations in the same direction keep theirs.
  ASSERT_TRUE(ab || ba);
  EXPECT_FALSE((ab ? ab : ba)->ShowArrow());
  TOVLinkElement* ac = LinkOf(layer, a, c);
  ASSERT_TRUE(ac);
  EXPECT_TRUE(ac->ShowArrow());
  auto* info = dynamic_cast<TOVLinkElementInfo*>(ac->Data());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->LinkKind, 1);
  EXPECT_EQ(info->ItemKind, 3);
  for (TOVNodeElement* node : Nodes(applet)) {
    auto* shape = dynamic_cast<TOVShapeNode*>(node);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Caption, static_cast<TOVDNADistributionNode*>(node->Data())->UniqueCode);
  }
}

TEST_F(DistributionNetworkDrawingTest, DynamicLinksGoEachWayWithWidthsByValueAndNodesSizedByInventory) {
  applet->SetViewMode(2);
  TOVLayer* layer = Layer(applet, "DefaultLinkLayer");
  // Opposite exchanges are not merged in this view, so A->B and B->A count as two of the four
  // links. Their values 0, 0, 50 and 100 have three distinct steps, which gives the widths 2, 2, 3
  // and 4.
  ASSERT_EQ(Links(layer).size(), 4u);
  struct Case {
    TOVDNASite *from, *to;
    double value;
    int width;
  } cases[] = {{a, b, 0, 2}, {b, a, 0, 2}, {a, c, 50, 3}, {a, e, 100, 4}};
  for (const Case& k : cases) {
    TOVLinkElement* link = LinkOf(layer, k.from, k.to);
    ASSERT_TRUE(link) << k.from->UniqueCode.toStdString() << k.to->UniqueCode.toStdString();
    EXPECT_TRUE(link->ShowArrow());
    auto* info = static_cast<TOVLinkElementInfo*>(link->Data());
    EXPECT_EQ(info->LinkKind, 2);
    EXPECT_EQ(info->Value, k.value);
    EXPECT_EQ(link->PenWidth(), k.width);
  }
  // Average inventory 0 everywhere but B (40): two distinct values.
  for (auto [site, size] : {std::pair{a, 10}, std::pair{b, 25}, std::pair{c, 10}, std::pair{d, 10}, std::pair{e, 10}}) {
    auto* shape = dynamic_cast<TOVShapeNode*>(Element(site));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetWidth(), size) << site->UniqueCode.toStdString();
    EXPECT_EQ(shape->GetHeight(), size);
  }
}

TEST_F(DistributionNetworkDrawingTest, AnItemTabDisablesNodesWithoutTheItemAndAGroupTabEnablesAll) {
  // The index returned serves both the tab control and the Tabs list, so the two must stay in the
  // same order.
  const int itemTab = applet->AddTab(item.get(), item->UniqueCode);
  const int groupTab = applet->AddTab(group.get(), group->UniqueCode);
  // The tabs were added after SetUp had built the network, so the links are built again to fill
  // the new layers.
  applet->RebuildLinks();
  ToTab(itemTab);
  // The layer is fetched once and read again after the view mode changes, so this test also relies
  // on the layer outliving that change.
  TOVLayer* itemLayer = applet->Tabs[size_t(itemTab)].Layer;
  const std::vector<TOVLinkElement*> itemLinks = Links(itemLayer);
  ASSERT_EQ(itemLinks.size(), 1u);
  EXPECT_EQ(static_cast<TOVLinkElementInfo*>(itemLinks[0]->Data())->ItemKind, 1);
  for (auto [site, enabled] :
       {std::pair{a, true}, std::pair{b, true}, std::pair{c, false}, std::pair{d, false}, std::pair{e, false}})
    EXPECT_EQ(static_cast<TOVShapeNode*>(Element(site))->Enabled(), enabled) << site->UniqueCode.toStdString();
  ToTab(groupTab);
  // Only WA stocks the group, yet all five nodes are enabled. This also shows that the nodes
  // disabled by the item tab are enabled again on changing tabs.
  for (TOVDNASite* site : {a, b, c, d, e}) EXPECT_TRUE(static_cast<TOVShapeNode*>(Element(site))->Enabled()) << site->UniqueCode.toStdString();

  // The dynamic view of the item: its two exchanges, each with its quantity.
  applet->SetViewMode(2);
  ToTab(itemTab);
  const std::vector<TOVLinkElement*> flows = Links(itemLayer);
  ASSERT_EQ(flows.size(), 2u);
  TOVLinkElement* ba = LinkOf(itemLayer, b, a);
  ASSERT_TRUE(ba);
  // The exchanges carry 4 and 5, and the link shows their average over both ways, (4 + 5) / 2 =
  // 4.5, not the 5 of its own direction.
  EXPECT_EQ(static_cast<TOVLinkElementInfo*>(ba->Data())->Quantity, 4.5);
  // Hint lines are separated by a carriage return, so four parts mean three separators.
  EXPECT_EQ(Hint(ba).split(QChar(13)).size(), 4);
}

TEST_F(DistributionNetworkDrawingTest, NodeHintsByKindAndLinkHintsShowTheirText) {
  const int itemTab = applet->AddTab(item.get(), item->UniqueCode);
  // The kinds seen here are 0 for inventory, 2 for incoming value, 3 for incoming target and 4 for
  // outgoing value. Kind 1 heads its text with the unique code ("C") where the others use the name
  // ("Site C").
  struct Case {
    int kind;
    TOVDNADistributionNode* node;
    bool onItemTab;
    QString text;  // empty: a chart
  } cases[] = {
      {3, a, false, QStringLiteral("Cannot display incoming target for a site.")},
      {0, wb, false, QStringLiteral("WB: ") + Format(QStringLiteral("%m"), {40.0})},
      {0, c, false, QStringLiteral("Site C\rNo inventory")},
      {0, b, false, QString()},
      {0, c, true, QStringLiteral("Site C\rItem not available in that site")},
      {1, c, true, QStringLiteral("C\rItem not available in that site")},
      {1, b, true, QString()},
      {2, d, false, QStringLiteral("Site D\rNo Incoming Value")},
      {2, c, false, QString()},
      {4, d, false, QStringLiteral("Site D\rNo Outgoing Value")},
      {4, a, false, QString()},
  };
  for (const Case& k : cases) {
    ToTab(k.onItemTab ? itemTab : 0);
    applet->HintDisplayKind = k.kind;
    // The size starts at 40 each time, so a height of 150 can only have been set by the chart
    // hint.
    int width = 40, height = 40;
    QString text;
    applet->ProduceNodeHint(k.node, width, height, text);
    EXPECT_EQ(text, k.text) << k.kind << ' ' << k.node->UniqueCode.toStdString() << ' ' << k.onItemTab;
    // Kind 1 also answers with an empty text, but its chart is not the pie, so the slices are not
    // checked for it.
    if (k.text.isEmpty() && k.kind != 1) {
      EXPECT_GT(applet->PieSeries->Count(), 0);
      EXPECT_EQ(height, 150);
    }
  }
  ToTab(0);

  // Resting on a node that charts, then on a link: the link's text alone.
  TGraphHintWindow* window = applet->OVNetGraph->HintWindow();
  applet->HintDisplayKind = 4;
  // The hint is produced first and constructed after, in the order the graph uses: the first call
  // fills the chart and leaves the text empty, the second gives the window its painter.
  ASSERT_TRUE(Hint(Element(a)).isEmpty());
  applet->OVNetGraphHintConstruction(Element(a), window);
  EXPECT_TRUE(bool(window->OnOwnerPaint));
  TOVLinkElement* ac = LinkOf(Layer(applet, "DefaultLinkLayer"), a, c);
  ASSERT_TRUE(ac);
  const QString linkHint = Hint(ac);
  EXPECT_EQ(linkHint, QStringLiteral("From: Site A\rTo: Site C"));
  applet->OVNetGraphHintConstruction(ac, window);
  // The same window serves every element, so the painter left by the node must be removed;
  // otherwise the old pie would be painted for the link too.
  EXPECT_FALSE(bool(window->OnOwnerPaint));
}

TEST_F(DistributionNetworkDrawingTest, APieHintIsSizedForItsSlicesAndItsLegendLinesComeFromTheIntlService) {
  applet->HintDisplayKind = 4;
  int width = 40, height = 40;
  QString text;
  applet->ProduceNodeHint(a, width, height, text);
  // A sends 0 to B, 50 to C and 100 to E. The zero exchange still counts as a slice.
  ASSERT_EQ(applet->PieSeries->Count(), 3);
  TGraphHintWindow* window = applet->OVNetGraph->HintWindow();
  applet->PreparePieHint(window, applet->OVHintChart, applet->PieSeries);
  EXPECT_EQ(window->Height(), 150);
  EXPECT_GT(window->Width(), 150);
  // The test services answer the format as it is: the line is asked of them.
  QString line = QStringLiteral("E");
  applet->OVHintChartGetLegendText(nullptr, 2, line);
  EXPECT_EQ(line, QStringLiteral("%s: %m (%s)"));
  line = QStringLiteral("kept");
  // Index 3 is one past the last of the three slices, and the line passed in must come back
  // untouched.
  applet->OVHintChartGetLegendText(nullptr, 3, line);
  EXPECT_EQ(line, QStringLiteral("kept"));
}

TEST_F(DistributionNetworkDrawingTest, OutgoingChosenInTheOptionsMakesANodeHintTheOutgoingPie) {
  using TDialog = TOVDistributionNetworkAnalysisOptionsDialog;
  Browser()->Available << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
  // Starting from kind 0 makes sure that the 4 expected below comes from the dialog.
  applet->HintDisplayKind = 0;
  // The first function opens the dialog through the toolbar button, the second works on it while
  // it is open: it chooses Outgoing and presses OK, which applies the choice.
  ASSERT_TRUE(options_dialog::Run<TDialog>([&] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
                                           [](TDialog& dialog) {
                                             options_dialog::Click(dialog, dialog.OutgoingRadioButton);
                                             EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
                                           }));
  EXPECT_EQ(applet->HintDisplayKind, 4);
  int width = 40, height = 40;
  QString text;
  applet->ProduceNodeHint(a, width, height, text);
  EXPECT_TRUE(text.isEmpty());
  // The outgoing pie: a slice for each of B, C and E (the warehouse pie of kind 0 has one).
  ASSERT_EQ(applet->PieSeries->Count(), 3);
  EXPECT_EQ(height, 150);
  // What the user sees resting on the node: the pie drawn into the hint window.
  TGraphHintWindow* window = applet->OVNetGraph->HintWindow();
  EXPECT_TRUE(Hint(Element(a)).isEmpty());
  applet->OVNetGraphHintConstruction(Element(a), window);
  EXPECT_TRUE(bool(window->OnOwnerPaint));
}

TEST_F(DistributionNetworkDrawingTest, TheLegendBarListsFiveEntriesWithTheirColours) {
  applet->ChartLegend->Refresh();
  TOVLegendList& list = applet->ChartLegend->LegendList();
  ASSERT_EQ(list.GetLegendListCount(), 5);
  // The three arrays are read with the same index, so a new legend entry needs a line in each, and
  // a higher count. Item Links and Sites are both blue and differ by shape alone.
  const char* captions[] = {"Generic Links", "Planning Item Group Links", "Item Links", "Sites", "Warehouses"};
  const TColor colors[] = {clBlack, clGreen, clBlue, clBlue, clYellow};
  const TOVLegendShapeType shapes[] = {ovlstHorzLine, ovlstHorzLine, ovlstHorzLine, ovlstCircle, ovlstSquare};
  for (int i = 0; i < 5; ++i) {
    TOVLegendInfo* entry = list.GetLegendInfo(i);
    EXPECT_EQ(entry->GetCaption(), QString::fromLatin1(captions[i])) << i;
    EXPECT_EQ(entry->GetColor(), colors[i]) << i;
    EXPECT_EQ(entry->GetShapeType(), shapes[i]) << i;
  }
  applet->SetViewMode(2);
  // Visibility is asked relative to the applet, so the answer does not depend on whether the
  // applet's own window is on screen.
  EXPECT_FALSE(applet->OVAppletToolLegend->isVisibleTo(applet));
}

TEST_F(DistributionNetworkDrawingTest, SitePropertiesShowThePagesOfTheNodeAndFollowNodeClicks) {
  // D has no exchanges and its warehouse no inventory, so each of the three title panels must show
  // its text for the empty case.
  applet->ShowSiteProperties(d);
  TOVDistributionNetworkAnalysisSitePropertiesForm* dialog = applet->SitePropertiesDialog;
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Caption(), QStringLiteral("Site Properties: D"));
  EXPECT_TRUE(dialog->WarehousesTabSheet->TabVisible());
  EXPECT_FALSE(dialog->IncomingTargetTabSheet->TabVisible());
  EXPECT_EQ(dialog->IncomingTitlePanel->Caption(), QStringLiteral("No Incoming Value"));
  EXPECT_EQ(dialog->OutgoingTitlePanel->Caption(), QStringLiteral("No Outgoing Value"));
  EXPECT_EQ(dialog->AverageInventoryTitlePanel->Caption(), QStringLiteral("No inventory"));

  // A click on C re-points the one dialog: C receives from A.
  applet->OVNetGraphClick(Element(c));
  // The pointer must be unchanged: a click updates the open dialog instead of creating another,
  // and the rest of the test goes on using it.
  EXPECT_EQ(applet->SitePropertiesDialog, dialog);
  EXPECT_EQ(dialog->Node, c);
  EXPECT_EQ(dialog->Caption(), QStringLiteral("Site Properties: C"));
  EXPECT_EQ(dialog->IncomingTitlePanel->Caption(), QStringLiteral("Incoming"));

  // A's outgoing pie, sorted by value: B (0), C (50), E (100); each slice names its own node.
  applet->ShowSiteProperties(a);
  ASSERT_EQ(dialog->OutgoingSeries->Count(), 3);
  for (auto [index, code] : {std::pair{0, "B"}, std::pair{1, "C"}, std::pair{2, "E"}}) {
    TStringList lines;
    dialog->PieChartGetHint(dialog->OutgoingChart, dialog->OutgoingSeries, index, lines);
    ASSERT_GE(lines.Count(), 2);
    // The label says "Warehouse" even though the node shown is a site and the slices carry site
    // codes.
    EXPECT_EQ(lines.Strings(0), QStringLiteral("Warehouse: ") + QString::fromLatin1(code));
  }
  TStringList none;
  // An index of -1 stands for no slice, and the list must stay empty.
  dialog->PieChartGetHint(dialog->OutgoingChart, dialog->OutgoingSeries, -1, none);
  EXPECT_EQ(none.Count(), 0);

  // "Default Hint Display" on the outgoing page: 4, and the applet follows.
  applet->HintDisplayKind = 2;
  dialog->SitePropertiesPageControl->SetActivePage(dialog->OutgoingTabSheet);
  // The test calls the change handler itself after setting the page, so that the radio button is
  // brought up to date for that page.
  dialog->SitePropertiesPageControlChange();
  EXPECT_FALSE(dialog->GraphHintDisplayRadioButton->Checked());
  QTest::mouseClick(dialog->GraphHintDisplayRadioButton, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(dialog->HintDisplay, 4);
  EXPECT_EQ(applet->HintDisplayKind, 4);
  dialog->SitePropertiesPageControl->SetActivePage(dialog->IncomingActualTabSheet);
  dialog->SitePropertiesPageControlChange();
  // The kind is still 4, which belongs to the outgoing page, so the button is unchecked again on
  // the incoming one.
  EXPECT_FALSE(dialog->GraphHintDisplayRadioButton->Checked());

  // A warehouse: no warehouses page, its incoming target page, and the first page shown.
  applet->ShowSiteProperties(wb);
  EXPECT_FALSE(dialog->WarehousesTabSheet->TabVisible());
  EXPECT_TRUE(dialog->IncomingTargetTabSheet->TabVisible());
  // The incoming page was active just before, so this proves that showing another node goes back
  // to the first page.
  EXPECT_EQ(dialog->SitePropertiesPageControl->ActivePage(), dialog->ActualVsTargetInventoryTabSheet);
  EXPECT_EQ(dialog->Caption(), QStringLiteral("Site Properties: WB"));

  dialog->SetModalResult(mrOk);
  // Events queued by closing the dialog are handled here, while the applet still exists; TearDown
  // closes it next.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace
