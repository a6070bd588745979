// The Transaction Viewer: its rules as tables, and the applet over the small
// demo's widget item (see orvane/demo/DemoTransactions.h) with the core
// plug-in's item selector and colour options beside it.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVTransactionSeries_O.h"
#include "controls/OVAppletTool_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoTransactions.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/transaction/OVTransactionGraphForm_FRM.h"
#include "plugins/transaction/OVTransactionGraph_UNT.h"
#include "plugins/transaction/OVTransactionPlugIn_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

// ---- the rules

TEST(TransactionGraphRules, TransactionsOfOneDayFanOutByAThirdAtMost) {
  // The values fit a spacing of the smaller of 0.3 and 1/n. Two or three transactions stand 0.3
  // apart; four would reach 0.9 that way, so they stand 0.25 apart and the last lies at 0.75. A
  // point therefore stays within its own day, and truncating its X gives the day back.
  const double d = 47000;
  const struct {
    int32_t n;
    std::vector<double> x;
  } cases[] = {{1, {d}}, {2, {d, d + 0.3}}, {3, {d, d + 0.3, d + 0.6}}, {4, {d, d + 0.25, d + 0.5, d + 0.75}}};
  for (const auto& c : cases)
    for (int32_t k = 0; k < c.n; ++k) EXPECT_NEAR(SameDayX(d, k, c.n), c.x[size_t(k)], 1e-12) << c.n << " " << k;
}

TEST(TransactionGraphRules, TypesGoToTheirSeriesAndStatusesToShapes) {
  // Pairs of type and expected series. Series 0 means the type is not drawn, as with supply type
  // 12, which the inventory line leaves out too.
  const std::pair<int32_t, int32_t> supplies[] = {{1, 5}, {3, 7}, {4, 6}, {9, 9}, {13, 8}, {12, 0}, {2, 0}, {0, 0}};
  for (auto [type, series] : supplies) EXPECT_EQ(SupplySeriesOfType(type), series) << type;
  // Demand types 2, 6, 10 and 14 share series 2, so the type cannot be told back from the series.
  const std::pair<int32_t, int32_t> demands[] = {{5, 1}, {2, 2}, {6, 2}, {10, 2}, {14, 2}, {7, 4}, {11, 0}, {3, 0}};
  for (auto [type, series] : demands) EXPECT_EQ(DemandSeriesOfType(type), series) << type;
  // The hint is derived from the shape and not from the status, so the two functions have to
  // agree: status 1 gives shape 6, and shape 6 gives "Status: Planned". The unknown statuses 0 and
  // 5 give shape 0, which has no hint.
  const struct {
    int32_t status, shape;
    const char* hint;
  } statuses[] = {{1, 6, "Status: Planned"}, {2, 3, "Status: Firm Planned"}, {3, 2, "Status: Confirmed"},
                  {4, 4, "Status: Released"}, {0, 0, ""},                     {5, 0, ""}};
  for (const auto& s : statuses) {
    EXPECT_EQ(SupplyShapeOfStatus(s.status), s.shape) << s.status;
    EXPECT_EQ(StatusHintOfShape(s.shape), QLatin1String(s.hint)) << s.status;
  }
  // Series 1 to 4 are demands on the right axis, 5 to 9 supplies on the left.
  for (int32_t id = 1; id <= TransactionSeriesCount; ++id) EXPECT_EQ(TransactionSeriesInfo(id).LeftAxis, id >= 5);
  EXPECT_STREQ(TransactionSeriesInfo(3).Title, "To Increase Inventory Plan(Demand)");
}

TEST(TransactionGraphRules, AllocationHintsNameTheirTypeAndOrigin) {
  // Type 1 is temporary, while 0 is treated like 2 and reads as firm.
  EXPECT_EQ(AllocationTypeHint(1), "Type: Temporary");
  EXPECT_EQ(AllocationTypeHint(2), "Type: Firm");
  EXPECT_EQ(AllocationTypeHint(0), "Type: Firm");
  // The array index is the origin code. Codes 0 and 10 lie just outside the named range of 1 to 9
  // and give an empty text.
  const char* const origins[] = {"",        "Origin: User",    "Origin: MRP DRP", "Origin: ATP",
                                 "Origin: CTP", "Origin: Planning Engine", "Origin: Demand Order Allocation",
                                 "Origin: Phantom", "Origin: None", "Origin: Forecast Consumption", ""};
  for (int32_t origin = 0; origin <= 10; ++origin) EXPECT_EQ(OriginHint(origin), QLatin1String(origins[origin]));
}

TEST(TransactionGraphRules, InventoryLineCountsEveryDayOfTheHorizon) {
  // Both ends lie inside a day and are cut to whole days, so the line runs from 47000 to 47003 and
  // has four values, the last day included.
  const TDateTime start = 47000.4, end = 47003.9;
  // No transactions: flat at the on-hand quantity on each whole day.
  const auto flat = InventoryLine(12, start, end, {}, {});
  ASSERT_EQ(flat.size(), 4u);
  for (size_t i = 0; i < flat.size(); ++i) {
    EXPECT_EQ(flat[i].first, 47000.0 + double(i));
    EXPECT_EQ(flat[i].second, 12);
  }
  // Supply type 12 and demand type 11 do not count.
  const auto line = InventoryLine(10, start, end, {{47000.5, 1, 5}, {47001.2, 12, 100}, {47002.7, 3, 4}},
                                  {{47001.5, 11, 100}, {47001.6, 5, 3}});
  // Starting from 10, the supply of 5 gives 15 on the first day, the demand of 3 gives 12 on the
  // second and the supply of 4 gives 16 on the third. The fourth day has no transaction and
  // carries 16 on.
  const double expected[] = {15, 12, 16, 16};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(line[i].second, expected[i]) << i;
}

TEST(TransactionGraphRules, StaticLinesFollowTheOnHandUpdateAndQuantity) {
  // The fence is a duration in seconds after the update: 43200 seconds after 47000.5 is 47001. An
  // update of 0 hides both date lines. A negative quantity is shown by its size on the demand
  // axis, so -5 becomes 5 there.
  const struct {
    double update, fence, onHand;
    bool nowVisible, fenceVisible;
    double fenceAt, onHandAt;
    bool onDemandAxis;
  } cases[] = {{47000, 2 * 86400, 30, true, true, 47002, 30, false},
               {47000, 0, -5, true, true, 47000, 5, true},
               {0, 86400, 7, false, false, 0, 7, false},
               {47000.5, 43200, 0, true, true, 47001, 0, false}};
  for (const auto& c : cases) {
    const TOVStaticLineValues v = StaticLineValuesOf(c.update, c.fence, c.onHand);
    EXPECT_EQ(v.NowVisible, c.nowVisible) << c.update;
    EXPECT_EQ(v.FirmingTimeFenceVisible, c.fenceVisible) << c.update;
    EXPECT_DOUBLE_EQ(v.FirmingTimeFence, c.fenceAt);
    EXPECT_DOUBLE_EQ(v.OnHand, c.onHandAt);
    EXPECT_EQ(v.OnHandOnDemandAxis, c.onDemandAxis);
  }
}

TEST(TransactionGraphRules, LinkZoomSpansTheFocusedBlocks) {
  // A block is its X, its quantity and whether it is a supply. The horizon goes one day beyond the
  // outermost blocks, 47001 - 1 and 47002 + 1. The axes go 10 above the largest quantity of their
  // side: 20 + 10 for supplies and 25 + 10 for demands.
  const TOVLinkZoom zoom = LinkZoomOf({{47001.3, 20, true}, {47002, 25, false}, {47001, 15, true}});
  EXPECT_DOUBLE_EQ(zoom.HorizonStart, 47000);
  EXPECT_DOUBLE_EQ(zoom.HorizonEnd, 47003);
  EXPECT_DOUBLE_EQ(zoom.SupplyMaximum, 30);
  EXPECT_DOUBLE_EQ(zoom.DemandMaximum, 35);
}

// ---- the applet over the demo

// The demo plan's day d (its last on-hand update is day 0) as a date-time.
double DemoDay(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

// Adds two services to the plug-in double: preferences kept in memory and the one mapper the
// viewer needs. Requests for other mappers get an empty pointer.
class TViewerServices : public TImplements<TPlugInServicesDouble, IOVMapperService, IOVPreferencesService> {
  OV_CLASS(TViewerServices, TPlugInServicesDouble)
 public:
  // The comma expression assigns first and then returns S_OK. An unknown id succeeds with an empty
  // string, so a caller that must tell a missing value from an empty one has to use
  // GetPreferenceDef.
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  // The default is returned only when the id was not stored; a stored empty string is returned as
  // it is.
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  // Reports success but leaves Values as it is, so a test cannot use this call to get back to the
  // defaults.
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  // Lives as long as the services object, so a value written by one applet can be read by an
  // applet opened later in the same test.
  QHash<QString, QString> Values;
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class TViewerBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TViewerBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Finds the plug-in that owns the verb and runs the verb in the given container. This lets one
  // applet open another plug-in's applet, as the viewer does with the selector and the colours.
  // Without an owner the result is an empty variant and not an error.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

// The scenario document answers the demo's last on-hand update.
class TOnHandInner : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TOnHandInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  // Day 0 is therefore where the Now line has to stand, and the firming time fence is measured
  // from it.
  double Get_LastOnHandUpdate() override { return DemoDay(0); }
};

// Runs the transaction plug-in in the shared view fixture, with the core plug-in registered beside
// it. Tests open the applet with Open or OpenWidget, read its data set and series through the
// static helpers and call its handlers directly instead of moving the mouse.
class TransactionViewerTest : public TPlugInViewFixture<TOVTransactionPlugIn, TViewerServices, TViewerBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure inside the base SetUp returns from that function alone, so it has to be
    // tested here before the document and services are used.
    if (HasFatalFailure()) return;
    // The object attaches itself to the document through the controller it is given; no pointer to
    // it is kept here.
    new TOnHandInner(document->FormControler());
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // The core plug-in's texts are merged into the string table the services double already holds.
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    // The plug-in is in the browser's list before it is initialised, and m_core keeps a reference
    // of its own until TearDown.
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    // The verbs of the item selector and the colour options are added to the ones the browser
    // double reports as available.
    Browser()->Available << ItemPickerVerbGUID << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;
  }
  void TearDown() override {
    // The base fixture goes first, while the core plug-in and the reading transaction are still
    // held, so neither disappears under something that is being closed.
    TPlugInViewFixture::TearDown();
    m_reading.Reset();
    m_core.Reset();
  }
  // Gives null when the current browser is of another class; the callers here rely on the fixture
  // having created a TViewerBrowser.
  static TViewerBrowser* Browser() { return dynamic_cast<TViewerBrowser*>(g_dataAppletBrowser.get()); }

  // Returns null when the verb gives no viewer form, so callers check the result. The messages
  // logged by the services are then reported as test failures, which shows the reason.
  TOVTransactionGraphForm* Open() {
    auto* applet = dynamic_cast<TOVTransactionGraphForm*>(Execute(TransactionViewerVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      // A fixed size gives the charts a real area to lay out and draw, independent of the
      // platform's default window size.
      applet->SetBounds(0, 0, 1000, 700);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  // Closes through the contained-form interface and then delivers posted and pending events, so
  // that work queued by the close is done before the test goes on. The pointer must not be used
  // afterwards.
  void Close(TOVTransactionGraphForm* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // The widget over days 0 to 10 in the modes given (1 constrained).
  TOVTransactionGraphForm* OpenWidget(int32_t supplyMode = 1, int32_t demandMode = 1) {
    TOVTransactionGraphForm* applet = Open();
    if (!applet) return nullptr;
    applet->Options->HorizonStart = DemoDay(0);
    applet->Options->HorizonEnd = DemoDay(10);
    applet->Options->SupplyMode = supplyMode;
    applet->Options->DemandMode = demandMode;
    // Marks the options as accepted, as the options dialog would after it is confirmed;
    // UserPreferencesChange then takes them over. This comes before ShowItem, so the item is
    // loaded with the wanted horizon and modes.
    applet->Options->Accepted = true;
    applet->UserPreferencesChange();
    applet->ShowItem(WidgetID());
    return applet;
  }
  // Looks the item up by the start of its code, which is the item's name followed by "@", so the
  // test does not depend on a fixed id. When there is no such item the failure is recorded and -1
  // is returned, the value the applet uses for no item.
  int32_t WidgetID() {
    TOVTable items(nullptr);
    // The transaction, the table name and the two fields are set before the table is opened.
    items.SetTransaction(Reading());
    items.SetTableName(QStringLiteral("BOWarehouseItem"));
    items.AddFieldByName(QStringLiteral("id"));
    items.AddFieldByName(QStringLiteral("code"));
    items.Open();
    for (items.First(); !items.Eof(); items.Next())
      if (items.FieldByName("code")->AsString().startsWith(QLatin1String(orvane::demo::kTransactionViewerItem) + u'@'))
        return items.FieldByName("id")->AsInteger();
    ADD_FAILURE() << "no widget item";
    return -1;
  }
  // Created on first use as a child of the session's root transaction and then shared by later
  // calls. The fixture owns it and the caller gets a plain pointer that is good until TearDown.
  IOVTransaction* Reading() {
    if (!m_reading) {
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    return m_reading.get();
  }
  // Builds a master selection by filling the master data of a newly created sites applet. The
  // entries are a vector and not a map because a key may occur twice, and the counter gives each
  // applet a name of its own.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }

  struct TPoint_ {
    int32_t series, shape;
    double x, quantity;
    QString order;
  };
  // The points by series then X.
  static std::vector<TPoint_> Points(TOVTransactionGraphForm* applet) {
    std::vector<TPoint_> points;
    // Walks the applet's own data set and so moves its current record to the end.
    TOVMemoryDataset& rows = *applet->DataModule->PointMEMDataSet;
    for (rows.First(); !rows.Eof(); rows.Next())
      points.push_back({rows.FieldByName("SeriesID")->AsInteger(), rows.FieldByName("ShapeStyle")->AsInteger(),
                        rows.FieldByName("X")->AsFloat(), rows.FieldByName("EndY")->AsFloat(),
                        rows.FieldByName("OrderCode")->AsString()});
    // Sorting makes the comparison independent of the order in which the points were loaded.
    // Points of the same series with equal X would come in no particular order.
    std::sort(points.begin(), points.end(),
              [](const TPoint_& a, const TPoint_& b) { return std::tie(a.series, a.x) < std::tie(b.series, b.x); });
    return points;
  }
  // The cast skips chart series of other classes; null means that no transaction series has this
  // title.
  static TOVTransactionSeries* SeriesTitled(TOVTransactionGraphForm* applet, const char* title) {
    for (int i = 0; i < applet->TransactionChart->SeriesCount(); ++i)
      if (auto* series = dynamic_cast<TOVTransactionSeries*>(applet->TransactionChart->Series(i));
          series && series->Title() == QLatin1String(title))
        return series;
    return nullptr;
  }
  // Asks the chart's hint handler for a point of a series directly, so no mouse position or
  // painted chart is needed.
  static QStringList Hint(TOVTransactionGraphForm* applet, TChartSeries* series, int index) {
    TStringList lines;
    applet->TransactionChartGetHint(cpSeries, series, index, lines);
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i) texts << lines.Strings(i);
    return texts;
  }

 private:
  ComPtr<IOVPlugIn> m_core;
  ComPtr<TOVTransactionInterface> m_reading;
  int m_masters = 0;
};

TEST_F(TransactionViewerTest, StartsWithoutAnItemAndTheSelectorAndColoursBeside) {
  TOVTransactionGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->Caption(), "Transaction Viewer");
  // -1 stands for no item, the same value ItemOfContext gives when a selection holds no usable
  // key.
  EXPECT_EQ(applet->ItemID, -1);
  EXPECT_TRUE(applet->ItemPicker);
  EXPECT_TRUE(applet->ColorOptions);
  EXPECT_EQ(applet->DataModule->PointMEMDataSet->RecordCount(), 0);
  // The nine series are described from the start, while the points arrive with an item.
  EXPECT_EQ(applet->DataModule->SeriesMEMDataset->RecordCount(), 9);
  // The tools: the selector shows; the inventory line and the grid are hidden.
  EXPECT_FALSE(applet->PickerAppletTool->isHidden());
  EXPECT_TRUE(applet->InventoryLineAppletTool->isHidden());
  EXPECT_TRUE(applet->GridAppletTool->isHidden());
  applet->ToolbarButtonClick(applet->InventoryLineButton, true);
  EXPECT_FALSE(applet->InventoryLineAppletTool->isHidden());
  Close(applet);
}

// Before an item is chosen the charts' date axes name no day, never date zero.
TEST_F(TransactionViewerTest, TheEmptyChartsShowNoDateZero) {
  TOVTransactionGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // The inventory line is hidden at first; it is shown so that its chart takes part in the drawing
  // and its axis can be checked too.
  applet->ToolbarButtonClick(applet->InventoryLineButton, true);
  QCoreApplication::processEvents();
  // Grabbing the form paints both charts before their label positions are read.
  const QImage picture = applet->grab().toImage();
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty())
    picture.save(shots + QStringLiteral("/transaction-viewer-empty.png"));
  for (TOVChart* chart : {applet->TransactionChart, applet->InventoryLineChart}) {
    QStringList nearZero;  // days before 1 Jan 1900
    // Date values count days from 30 December 1899, so 2 is 1 January 1900 and an axis left around
    // zero would be caught here.
    for (double value : chart->BottomAxis()->LabelPositions())
      if (value < 2) nearZero << chart->BottomAxis()->LabelValue(value);
    EXPECT_EQ(nearZero, QStringList());
    // Dates as the grids write them.
    EXPECT_EQ(chart->BottomAxis()->LabelValue(EncodeDate(2027, 1, 4)), SysDateToDateStr(EncodeDate(2027, 1, 4)));
  }
  Close(applet);
}

TEST_F(TransactionViewerTest, TheGridLayoutIsKeptWithTheClassContextAndTheChartOffersNavigations) {
  TOVTransactionGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->TransactionChart->PopupMenu(), applet->ChartPopupMenu);
  TDBGridColumns& columns = applet->TransactionDbGrid->Columns();
  ASSERT_GE(columns.Count(), 3);
  // The name is taken before the column moves, because index 2 belongs to another column
  // afterwards.
  const QString moved = columns[2]->FieldName();
  columns[2]->SetWidth(123);
  columns[2]->SetIndex(0);
  // The layout is saved while the form still exists; the second applet then has to find it when it
  // opens.
  applet->SaveClassContext();
  Close(applet);
  TOVTransactionGraphForm* again = Open();
  ASSERT_TRUE(again);
  TDBGridColumns& kept = again->TransactionDbGrid->Columns();
  ASSERT_GE(kept.Count(), 3);
  EXPECT_EQ(kept[0]->FieldName(), moved);
  EXPECT_EQ(kept[0]->Width(), 123);
  Close(again);
}

TEST_F(TransactionViewerTest, PointsOfTheWidgetByStatusTypeAndDay) {
  TOVTransactionGraphForm* applet = OpenWidget();
  ASSERT_TRUE(applet);
  // Day 3 has no entry because in constrained mode nothing that is drawn falls on it.
  const double d1 = DemoDay(1), d2 = DemoDay(2), d4 = DemoDay(4), d5 = DemoDay(5), d6 = DemoDay(6);
  // Day 1's three supplies share the day in the order of the sorted table;
  // whichever comes first sits on the day.
  std::vector<double> dayOne;
  for (const auto& p : Points(applet))
    if (std::trunc(p.x) == d1 && p.series >= 5) dayOne.push_back(p.x - d1);
  // Sorted because the order of the three within the day is not fixed; what counts is that the
  // offsets 0, 0.3 and 0.6 are each taken once.
  std::sort(dayOne.begin(), dayOne.end());
  ASSERT_EQ(dayOne.size(), 3u);
  EXPECT_NEAR(dayOne[0], 0, 1e-9);
  EXPECT_NEAR(dayOne[1], 0.3, 1e-9);
  EXPECT_NEAR(dayOne[2], 0.6, 1e-9);
  // Series, shape, quantity and order; types 12 and 11 are not drawn. The
  // substitution's actual date is day 4.
  const struct {
    int32_t series, shape;
    double day;
    double quantity;
    const char* order;
  } expected[] = {{1, 0, d2, 25, ""},       {2, 0, d4, 10, ""},       {4, 0, d6, 30, ""},
                  {5, 6, d1, 20, "TV-MO1"}, {5, 4, d5, 12, "TV-MO2"}, {6, 0, d1, 10, ""},
                  {7, 3, d1, 15, "TV-PO1"}, {7, 2, d6, 6, "TV-PO2"},  {8, 0, d4, 8, ""}};
  // Points sorts by series and then by X, the same order as the table above, so both can be walked
  // with one index.
  const auto points = Points(applet);
  // Fatal, because the loop below uses the index on both lists.
  ASSERT_EQ(points.size(), std::size(expected));
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].series, expected[i].series);
    EXPECT_EQ(points[i].shape, expected[i].shape);
    // Truncation removes the offset within the day, so the check holds whichever of day 1's
    // supplies comes first.
    EXPECT_EQ(std::trunc(points[i].x), expected[i].day);
    EXPECT_EQ(points[i].quantity, expected[i].quantity);
    EXPECT_EQ(points[i].order, QLatin1String(expected[i].order));
  }
  // Alone on its day, the substitution sits on it.
  EXPECT_NEAR(points[8].x, d4, 1e-9);
  // Series with points are active; the others, series 3 among them, are not.
  for (int i = 0; i < applet->TransactionChart->SeriesCount(); ++i)
    if (auto* series = dynamic_cast<TOVTransactionSeries*>(applet->TransactionChart->Series(i)))
      EXPECT_EQ(series->Active(), series->Count() > 0) << series->Title().toStdString();
  // One series of each side is checked for its axis: supplies belong to the left and demands to
  // the right.
  TOVTransactionSeries* purchase = SeriesTitled(applet, "Purchase(Supply)");
  ASSERT_TRUE(purchase);
  EXPECT_EQ(purchase->VertAxis(), aLeftAxis);
  TOVTransactionSeries* customer = SeriesTitled(applet, "CustomerOrder(Demand)");
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer->VertAxis(), aRightAxis);
  Close(applet);
}

TEST_F(TransactionViewerTest, UnconstrainedSuppliesUseTheDueDate) {
  // Supply mode 0 is unconstrained; the demands stay constrained, so a difference from the test
  // before comes from the supplies.
  TOVTransactionGraphForm* applet = OpenWidget(0, 1);
  ASSERT_TRUE(applet);
  // The substitution is due on day 3, beside the type 12 supply that is not
  // drawn: the day counts both, and the substitution sits on the day.
  const auto points = Points(applet);
  // The number of drawn points stays at nine. With two supplies on day 3 the substitution comes
  // first and gets offset 0; as the second it would stand at 0.3.
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points[8].series, 8);
  EXPECT_NEAR(points[8].x, DemoDay(3), 1e-9);
  Close(applet);
}

TEST_F(TransactionViewerTest, InventoryLineAndStaticLines) {
  TOVTransactionGraphForm* applet = OpenWidget();
  ASSERT_TRUE(applet);
  // On hand 40; day 1 +45, day 2 -25, day 3 nothing counted (types 12 and
  // 11), day 4 +8 -10, day 5 +12, day 6 +6 -30.
  const double expected[] = {40, 85, 60, 60, 58, 70, 46, 46, 46, 46, 46};
  TLineSeries& line = *applet->InventoryLineSeries;
  // Both ends of the horizon count, so days 0 to 10 give 11 values. The sums run 40 + 45 = 85, 85
  // - 25 = 60, 60 + 8 - 10 = 58, 58 + 12 = 70 and 70 + 6 - 30 = 46, which then stays to the end.
  ASSERT_EQ(line.Count(), 11);
  for (int i = 0; i < line.Count(); ++i) {
    EXPECT_EQ(line.XValues().Value(i), DemoDay(i)) << i;
    EXPECT_EQ(line.YValues().Value(i), expected[i]) << i;
  }
  TOVStaticLines& lines = applet->TransactionChart->StaticLines();
  TOVStaticLine* now = lines.GetLineByName("NowStaticLine");
  TOVStaticLine* fence = lines.GetLineByName("FirmingTimeFenceStaticLine");
  TOVStaticLine* onHand = lines.GetLineByName("OnHandQtyStaticLine");
  // A line that is not found by its name is null, and the three are dereferenced below.
  ASSERT_TRUE(now && fence && onHand);
  EXPECT_TRUE(now->Visible());
  EXPECT_DOUBLE_EQ(now->Value(), DemoDay(0));
  EXPECT_TRUE(fence->Visible());
  // Two days after the last on-hand update, which corresponds to a fence of 172800 seconds.
  EXPECT_DOUBLE_EQ(fence->Value(), DemoDay(2));
  EXPECT_TRUE(onHand->Visible());
  // The quantity is positive, so the line belongs to the supply axis; a negative one would move to
  // the demand axis.
  EXPECT_EQ(onHand->Axis(), ovslaLeftAxis);
  EXPECT_EQ(onHand->Value(), 40);
  Close(applet);
}

TEST_F(TransactionViewerTest, HintsOfSuppliesDemandsAndLinks) {
  TOVTransactionGraphForm* applet = OpenWidget();
  ASSERT_TRUE(applet);
  TOVTransactionSeries* made = SeriesTitled(applet, "Manufacturing(Supply)");
  ASSERT_TRUE(made);
  // The manufacturing series also holds a point on day 5, so the index is searched by day. X is
  // truncated because the point may be shifted within day 1, and -1 remains when nothing matches.
  int first = -1;
  for (int i = 0; i < made->Count(); ++i)
    if (std::trunc(made->XValues().Value(i)) == DemoDay(1)) first = i;
  ASSERT_GE(first, 0);
  EXPECT_EQ(Hint(applet, made, first),
            QStringList({"Code: TV-MO1", "Qty: 20", "Status: Planned", "Type: Manufacturing(Supply)",
                         "Due Date: " + DateToStr(DemoDay(1)), "Planned Date: " + DateToStr(DemoDay(1)),
                         "Lateness: " + applet->DataModule->DurationToStr(3600, 2, ovduDay), "Priority: 1"}));
  TOVTransactionSeries* customer = SeriesTitled(applet, "CustomerOrder(Demand)");
  // The series must hold exactly one point, since index 0 is used without a search.
  ASSERT_TRUE(customer && customer->Count() == 1);
  // Without an order: no code line and empty order texts.
  EXPECT_EQ(Hint(applet, customer, 0),
            QStringList({"Qty: 25", "Type: CustomerOrder(Demand)", "Due Date: " + DateToStr(DemoDay(2)),
                         "Sequence Number: 0", "Requested Date: ", "Customer Order Code: "}));
  // One link series per allocation, titled by its id.
  std::map<QString, QStringList> links;
  for (int i = 0; i < applet->TransactionChart->SeriesCount(); ++i)
    if (auto* link = dynamic_cast<TOVTransactionLinkSeries*>(applet->TransactionChart->Series(i))) {
      EXPECT_EQ(link->Count(), 1) << link->Title().toStdString();
      const QStringList hint = Hint(applet, link, 0);
      // The fourth hint line, the supply order, serves as the key. It differs among the three
      // allocations, and the supply without an order has the key with nothing after the colon.
      links[hint.value(3)] = hint;
    }
  // Two links with the same supply order would overwrite each other in the map, so a count of
  // three also shows that the keys are distinct.
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links["Supply Order: TV-MO1"],
            QStringList({"Qty: 15", "Type: Temporary", "Origin: MRP DRP", "Supply Order: TV-MO1", "Demand Order: "}));
  EXPECT_EQ(links["Supply Order: TV-PO1"],
            QStringList({"Qty: 10", "Type: Firm", "Origin: Planning Engine", "Supply Order: TV-PO1", "Demand Order: "}));
  EXPECT_EQ(links["Supply Order: "],
            QStringList({"Qty: 10", "Type: Firm", "Origin: User", "Supply Order: ", "Demand Order: "}));
  Close(applet);
}

TEST_F(TransactionViewerTest, CtrlClickZoomsToTheLinkedBlocksAndAnEmptyClickRestores) {
  TOVTransactionGraphForm* applet = OpenWidget();
  ASSERT_TRUE(applet);
  // The chart is painted before the click, so the axis maxima remembered below are those of a
  // chart that has been laid out.
  applet->TransactionChart->repaint();
  QCoreApplication::processEvents();
  TOVTransactionSeries* made = SeriesTitled(applet, "Manufacturing(Supply)");
  ASSERT_TRUE(made);
  int first = -1;
  for (int i = 0; i < made->Count(); ++i)
    if (std::trunc(made->XValues().Value(i)) == DemoDay(1)) first = i;
  ASSERT_GE(first, 0);
  // The X of the point itself is used and not the day, because the order may stand up to 0.6 into
  // day 1 and the zoom starts one day before the block.
  const double x = made->XValues().Value(first);
  // Both maxima are remembered before the zoom, as the restored view is compared with them.
  const double leftMaximum = applet->TransactionChart->LeftAxis()->Maximum();
  const double rightMaximum = applet->TransactionChart->RightAxis()->Maximum();
  applet->TransactionChartClickSeries(made, first, mbLeft, TShiftState{ssCtrl, ssLeft});
  // The order's block and the customer demand it is allocated to (day 2).
  ASSERT_TRUE(applet->ZoomedToLinks);
  EXPECT_DOUBLE_EQ(applet->TransactionChartView->HorizonStartDate(), x - 1);
  EXPECT_DOUBLE_EQ(applet->TransactionChartView->HorizonEndDate(), DemoDay(2) + 1);
  // The order's 20 plus 10 gives 30 on the supply side, and the demand's 25 plus 10 gives 35 on
  // the other, as in the zoom rule tested above.
  EXPECT_DOUBLE_EQ(applet->TransactionChart->LeftAxis()->Maximum(), 30);
  EXPECT_DOUBLE_EQ(applet->TransactionChart->RightAxis()->Maximum(), 35);
  // A plain click focuses without zooming further; the empty click restores.
  applet->TransactionChart->ClearSelection(true);
  // Clearing the selection stands for the click on an empty place: the zoom is dropped, and the
  // horizon and both axes return to the values from before.
  EXPECT_FALSE(applet->ZoomedToLinks);
  EXPECT_DOUBLE_EQ(applet->TransactionChartView->HorizonStartDate(), DemoDay(0));
  EXPECT_DOUBLE_EQ(applet->TransactionChartView->HorizonEndDate(), DemoDay(10));
  EXPECT_DOUBLE_EQ(applet->TransactionChart->LeftAxis()->Maximum(), leftMaximum);
  EXPECT_DOUBLE_EQ(applet->TransactionChart->RightAxis()->Maximum(), rightMaximum);
  // Without Ctrl the click only focuses.
  applet->TransactionChartClickSeries(made, first, mbLeft, TShiftState{ssLeft});
  EXPECT_FALSE(applet->ZoomedToLinks);
  // Checked together with the flag, so a click that was simply ignored would not pass as one
  // without a zoom.
  EXPECT_TRUE(made->HasFocusedBlocks());
  Close(applet);
}

TEST_F(TransactionViewerTest, DropsAndMastersTakeTheFirstKeyWithOneValue) {
  TOVTransactionGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t widget = WidgetID();
  ComPtr<IOVMasterData> mixed = Master({{"BOWarehouseItem.Id", OleVariant(1)},
                                        {"BOWarehouseItem.Id", OleVariant(2)},
                                        {"BOWarehouseItemFamily.Id", OleVariant(widget)}});
  // The warehouse item key holds two values and is passed over although it comes first. The family
  // key holds one, so the widget's id is taken from it.
  EXPECT_EQ(TOVTransactionGraphForm::ItemOfContext(mixed.get()), widget);
  // A selection with no item key at all gives -1.
  EXPECT_EQ(TOVTransactionGraphForm::ItemOfContext(Master({{"BOSite.Id", OleVariant(3)}}).get()), -1);
  // A drag is taken for any item key, the warehouse item's too.
  EXPECT_TRUE(TOVTransactionGraphForm::AcceptsContext(Master({{"BOWarehouseItem.Id", OleVariant(widget)}}).get()));
  EXPECT_TRUE(TOVTransactionGraphForm::AcceptsContext(Master({{"BOSKUItem.Id", OleVariant(widget)}}).get()));
  EXPECT_FALSE(TOVTransactionGraphForm::AcceptsContext(Master({{"BOSite.Id", OleVariant(3)}}).get()));
  // A master notification shows the item as a drop does and tells the details.
  applet->Notified(Master({{"BOWarehouseSKUItem.Id", OleVariant(widget)}}).get(), true);
  // The notification alone has to set the item and load its points; ShowItem is not called here.
  EXPECT_EQ(applet->ItemID, widget);
  EXPECT_GT(applet->DataModule->PointMEMDataSet->RecordCount(), 0);
  ComPtr<IOVMasterData> published = applet->GetMasterInterface();
  int32_t count = 0;
  // The count comes back through the second argument. One value means the shown item was published
  // under this key once.
  published->Get_KeyCount(QStringLiteral("BOWarehouseSKUItem.Id"), count);
  EXPECT_EQ(count, 1);
  Close(applet);
}

}  // namespace
