// The shortages report over the small demo: cumulative quantities per item,
// shortage dates, the header's options, filter and end date, the options
// applet's keys, a page break inside an item and the affected demand.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/reports/OVShortageOptionForm_FRM.h"
#include "plugins/reports/OVShortageReportForm_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using SR = TOVShortageReportForm;

// Every test here starts from an open previewer, the report's form and its options applet. The
// options applet's entries steer what the next Preview prints, Dialogs collects the messages shown
// on the way, and printed stays empty unless the test calls LogBands.
class ShortageReportTest : public PlanningReportsFixture {
 protected:
  // An ASSERT that fails in the base SetUp leaves only that function, so the failure is checked
  // again before OpenReport works on a fixture that is half built. OpenReport gives the previewer
  // back and fills report and options through its arguments.
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    if (HasFatalFailure()) return;
    previewer = OpenReport(ShortagesReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options);
  }
  // Logs what the bands print, after the report's own handlers set their texts.
  void LogBands() {
    // Wraps a band's BeforePrint instead of replacing it. The old handler is copied out first,
    // because the assignment overwrites it, and it runs first, because it sets the captions that
    // the entry reads. Calling LogBands twice in a test would log every band twice.
    auto chain = [this](TQRCustomBand* band, std::function<QString()> entry) {
      auto inner = band->BeforePrint;
      band->BeforePrint = [this, inner, entry](TQRCustomBand* sender, bool& print) {
        if (inner) inner(sender, print);
        // The inner handler may have set print to false, so a band that was held back leaves no
        // line in the log.
        if (print) printed << entry();
      };
    };
    chain(report->ItemBand, [this] { return QStringLiteral("item:") + report->ItemValues[SR::iItem]->Caption(); });
    chain(report->PointBand, [this] { return QStringLiteral("cum:") + report->PointValues[SR::pCumulative]->Caption(); });
    chain(report->PointsFooterBand, [this] {
      // The total and the cumulative total share one line with a bar between them, so a test can
      // split them apart and compare them.
      return QStringLiteral("total:") + report->TotalValue->Caption() + u'|' + report->CumulativeTotalValue->Caption();
    });
    chain(report->ContinuedBand, [this] { return QStringLiteral("continued:") + report->ContinuedValues[SR::iItem]->Caption(); });
    chain(report->DemandBand, [this] { return QStringLiteral("demand:") + report->DemandValues[SR::oType]->Caption(); });
    chain(report->UnlinkedBand, [this] { return QStringLiteral("unlinked:") + report->UnlinkedValues[SR::oType]->Caption(); });
  }
  // Per item code, the shortage quantities the result holds, in date order.
  std::vector<std::pair<QString, std::vector<double>>> ShortagesRead() const {
    // Walks the two result tables as master and detail. The points loop sets no filter of its own,
    // so it relies on the points table following the current item record, and it has to start
    // again with First for each item.
    std::vector<std::pair<QString, std::vector<double>>> items;
    TOVTable& item = *report->ItemShortageTable;
    TOVTable& points = *report->ItemShortageDataTable;
    for (item.First(); !item.Eof(); item.Next()) {
      items.emplace_back(item.FieldByName(QStringLiteral("itemP.code"))->AsString(), std::vector<double>{});
      for (points.First(); !points.Eof(); points.Next())
        items.back().second.push_back(points.FieldByName(QStringLiteral("shortageQty"))->AsFloat());
    }
    // The loop leaves the item table at its end. Going back to the first record gives later
    // readers of this shared table a valid position.
    item.First();
    return items;
  }
  // Formats with two decimals in the same way for every expected text. The bands print the unit
  // after the number, so callers compare the result as a prefix and not as the whole caption.
  QString Quantity(double q) const { return FloatToString(q, 2, true); }

  TOVReportPreviewerForm* previewer = nullptr;
  SR* report = nullptr;
  TOVShortageOptionForm* options = nullptr;
  QStringList printed;
};

// The options' labels fit their texts, also in a larger font.
TEST_F(ShortageReportTest, TheOptionsLabelsFitTheirTexts) {
  // Size 0 means the font the applet opened with, and 12 is the enlarged pass. The loop does not
  // reset the font, so the untouched size has to come first.
  for (const int size : {0, 12}) {
    SCOPED_TRACE(size);
    if (size) EnlargeFont(options, size);
    EXPECT_EQ(CutTexts(options), QStringList());
    // Pictures are written only when the environment variable names a directory, so a normal run
    // leaves no files behind. The number in the file name is the font size of the pass.
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
      options->resize(std::max(options->width(), 220), 480);
      QCoreApplication::processEvents();
      options->grab().save(shots + QStringLiteral("/shortages-options-%1.png").arg(size));
    }
  }
}

// Compares the printed log with sums computed here from the result tables. For shortages of 10 and
// 5 the item prints cumulatives of 10 and 15, and then a footer that holds 15 twice.
TEST_F(ShortageReportTest, CumulativeQuantitiesRunPerItemAndTheTotalRepeatsThem) {
  // The log has to be hooked in before Preview, because the handlers run while the bands print.
  LogBands();
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  const auto items = ShortagesRead();
  ASSERT_FALSE(items.empty()) << "the demo has no shortage";
  // With a single point per item the cumulative equals the shortage itself, and a sum that never
  // accumulates would pass. At least one item with two points is needed for the test to mean
  // something.
  ASSERT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) { return item.second.size() >= 2; }))
      << "no item with two shortage points";
  // Hand-computed from the service's rows: running sums that start again at each item.
  int itemBands = 0;
  for (const QString& line : printed) itemBands += line.startsWith(QStringLiteral("item:"));
  // A page break can put a continued line between two cumulatives. The walk below steps exactly
  // one line per quantity, so these lines have to go first.
  printed.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("continued:")); });
  EXPECT_EQ(itemBands, int(items.size()));
  // Cumulatives and totals per item, with the unit.
  int at = 0;
  // The index only moves forward, so this also checks that the items print in the order of the
  // result table. Lines between one item's footer and the next item's header are skipped.
  for (const auto& [code, quantities] : items) {
    while (at < printed.size() && printed[at] != QStringLiteral("item:") + code) ++at;
    // An item that was not printed leaves the index at the end of the list. The test stops here
    // before that index is used to read a line.
    ASSERT_LT(at, printed.size()) << code.toStdString();
    double sum = 0;
    for (double q : quantities) {
      sum += q;
      ++at;
      EXPECT_TRUE(printed[at].startsWith(QStringLiteral("cum:") + Quantity(sum))) << printed[at].toStdString();
    }
    ++at;
    EXPECT_TRUE(printed[at].startsWith(QStringLiteral("total:") + Quantity(sum)));
    // Dropping six characters removes the "total:" prefix, which leaves the text before the bar to
    // be compared with the text after it, units included.
    EXPECT_EQ(printed[at].section(u'|', 0, 0).mid(6), printed[at].section(u'|', 1)) << "total and cumulative total";
  }
}

// Covers both sides of noon: a start at 0.75 of a day prints the next date, while 0.25 and
// midnight print their own. A null start has no date and prints the word for a shortage that lies
// before the plan.
TEST_F(ShortageReportTest, ShortagePointDatesRoundToTheNearestDay) {
  Preview(previewer);  // the report reads its messages from then on
  const double day = PlanDay(4);
  const struct {
    OleVariant start;
    QString text;
  } cases[] = {
      {OleVariant(day + 0.75), SysDateToDateStr(day + 1)},  // 18:00 prints the next day
      {OleVariant(day + 0.25), SysDateToDateStr(day)},
      {OleVariant(day), SysDateToDateStr(day)},
      {OleVariant::Null(), QStringLiteral("Before")},
  };
  for (const auto& c : cases) EXPECT_EQ(report->PointDateText(c.start), c.text);
}

// Each case publishes its own entries, previews again on the same previewer and reads the header
// captions that the run left behind.
TEST_F(ShortageReportTest, TheHeaderNamesTheOptionsTheFilterAndTheEnd) {
  const auto [bolt, boltCode] = RecordOf(previewer, QStringLiteral("BOSite"), QString());
  ASSERT_NE(bolt, COVAPIInvalidRecordID);
  const double start = PlanDay(0);
  const struct {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> entries;
    const char* options;
    const char* filterCaption;
    const char* endDate;  // empty: the given end
  } cases[] = {
      {"nothing", {{"StartDate", start}}, "None", "No Filter", "Item Time Fence used"},
      {"top-down and orders", {{"StartDate", start}, {"TopDownChecked", 1}, {"ShowOrdersChecked", 1}, {"EndDate", start + 30}},
       "Top-Down - Show Affected Orders", "No Filter", ""},
      {"orders", {{"StartDate", start}, {"ShowOrdersChecked", 1}}, "Show Affected Orders", "No Filter", "Item Time Fence used"},
      {"a site", {{"StartDate", start}, {"BOSite.Id", bolt}}, "None", "Site/Warehouse/Item Filter:", "Item Time Fence used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entries of a case have to replace those of the one before. The third case expects the
    // orders option alone, which would fail if the top-down key of the second were still there.
    SetEntries(options->GetMasterInterface().get(), c.entries);
    Preview(previewer);
    EXPECT_EQ(report->HeaderValues[SR::hOptions]->Caption(), QString::fromLatin1(c.options));
    EXPECT_EQ(report->HeaderValues[SR::hFilterCaption]->Caption(), QString::fromLatin1(c.filterCaption));
    // An empty text in the table means that the case gave an end date itself, so the header shows
    // start + 30. Without an end date it names the item time fence.
    EXPECT_EQ(report->HeaderValues[SR::hEndDate]->Caption(),
              *c.endDate ? QString::fromLatin1(c.endDate) : SysDateToDisplayStr(start + 30));
    EXPECT_EQ(report->HeaderValues[SR::hSort]->Caption(), QStringLiteral("Sorted by Site/Item/Warehouse"));
    EXPECT_EQ(report->HeaderValues[SR::hLastOnHandUpdate]->Caption(), QStringLiteral("N/A"));
  }
  // Reads what the last case left in the header, so the site case has to stay last in the table.
  // Warehouse and item are not restricted there and print as all.
  EXPECT_EQ(report->HeaderValues[SR::hFilter]->Caption(), RecordOf(previewer, QStringLiteral("BOSite"), QString()).second +
                                                              QStringLiteral(" / All Warehouses / All Items"));
  // The filter text is placed 16 units to the right of its caption, whose width differs between
  // "No Filter" and the longer title, so its position has to follow the caption.
  EXPECT_EQ(report->HeaderValues[SR::hFilter]->Left,
            report->HeaderValues[SR::hFilterCaption]->Left + report->HeaderValues[SR::hFilterCaption]->Width + 16);
}

TEST_F(ShortageReportTest, ANonBuyerPlannerIsRefusedAndNoRowsSayWhy) {
  const auto [site, code] = RecordOf(previewer, QStringLiteral("BOSite"), QString());
  // Passes the id of a site as the buyer/planner. The record exists but is of the wrong kind,
  // which is what the report has to refuse.
  SetEntries(options->GetMasterInterface().get(), {{"StartDate", PlanDay(0)}, {"BOBuyerPlanner.Id", site}});
  Preview(previewer);
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\nInvalid buyer/planner.")});
  // A warehouse code no warehouse has leaves nothing.
  SetEntries(options->GetMasterInterface().get(), {{"StartDate", PlanDay(0)}, {"BOWarehouse.Code", QStringLiteral("NO-SUCH")}});
  Preview(previewer);
  ASSERT_FALSE(Dialogs.isEmpty());
  // Dialogs still holds the refusal from the first preview, so only its last entry belongs to this
  // one.
  EXPECT_TRUE(Dialogs.last().contains(QStringLiteral("have left no data available for the report."))) << Dialogs.join(u'|').toStdString();
}

// Entries gives the published data as "key=value" texts. The first half calls PublishOptions after
// each change; the second half relies on the radio button and the Delete key publishing by
// themselves.
TEST_F(ShortageReportTest, TheOptionsPublishTheirKeysAndTheHorizonInWholeDays) {
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  const QStringList plain = Entries(master.get());
  const QString now = QStringLiteral("ShortageReportNow=") + OleVariant::FromDate(PlanDay(0)).ToString();
  EXPECT_TRUE(plain.contains(now)) << plain.join(u'|').toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("ShortageReportSortBy=0")));
  EXPECT_FALSE(plain.join(u'|').contains(QStringLiteral("EndDate")));
  // 36 hours: the end is the start plus one day.
  options->HorizonLengthCheckBox->SetChecked(true);
  // 36 hours are 129600 seconds. The duration key keeps that exact value, while the end date takes
  // whole days only, so 1.5 days end on plan day 1.
  options->HorizonLengthEdit->SetAsSeconds(36 * 3600);
  options->PublishOptions();
  QStringList withHorizon = Entries(master.get());
  EXPECT_TRUE(withHorizon.contains(QStringLiteral("ShortageReportHorizonDuration=129600")));
  EXPECT_TRUE(withHorizon.contains(QStringLiteral("EndDate=") + OleVariant::FromDate(PlanDay(1)).ToString()))
      << withHorizon.join(u'|').toStdString();
  // A horizon below a day counts as one day.
  options->HorizonLengthEdit->SetAsSeconds(3600);
  options->PublishOptions();
  withHorizon = Entries(master.get());
  EXPECT_TRUE(withHorizon.contains(QStringLiteral("ShortageReportHorizonDuration=86400")));
  // The site, warehouse and item count only under their filter; Delete clears the edit and its key.
  options->SiteID = 7;
  options->SiteButtonEdit->SetText(QStringLiteral("S"));
  options->WarehouseCode = QStringLiteral("W");
  options->PublishOptions();
  EXPECT_FALSE(Entries(master.get()).join(u'|').contains(QStringLiteral("BOSite.Id")));
  options->SiteWarehouseItemFilterRadioButton->SetChecked(true);
  EXPECT_TRUE(options->SiteButtonEdit->isEnabled());
  EXPECT_FALSE(options->BuyerPlannerButtonEdit->isEnabled());
  QStringList filtered = Entries(master.get());
  EXPECT_TRUE(filtered.contains(QStringLiteral("BOSite.Id=7")));
  EXPECT_TRUE(filtered.contains(QStringLiteral("BOWarehouse.Code=W")));
  EXPECT_TRUE(options->SiteButtonEdit->Button()->isEnabled());
  // The handler takes the key by reference and sets it to 0 to swallow it. The site edit changes
  // through its button or the Delete key, so a typed letter must leave the text as it was.
  uint16_t typed = 'A';
  options->ButtonEditKeyDown(options->SiteButtonEdit, typed);
  EXPECT_EQ(typed, 0) << "no typing";
  EXPECT_EQ(options->SiteButtonEdit->Text(), QStringLiteral("S"));
  uint16_t del = 46;
  options->ButtonEditKeyDown(options->SiteButtonEdit, del);
  EXPECT_EQ(options->SiteButtonEdit->Text(), QString());
  // Deleting the site removes its key at once and leaves the warehouse key alone, so the two are
  // cleared independently.
  filtered = Entries(master.get());
  EXPECT_FALSE(filtered.join(u'|').contains(QStringLiteral("BOSite.Id")));
  EXPECT_TRUE(filtered.contains(QStringLiteral("BOWarehouse.Code=W")));
}

// Each case writes stored values and loads them as a new applet would. A horizon of 3600 seconds
// is raised to 86400, a text that is no number gives the default of 7884000, and a sort index of 5
// falls back to 0.
TEST_F(ShortageReportTest, StoredOptionsLoadWithinTheirLimits) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> stored;
    int32_t horizon;
    bool useHorizon;
    int sortBy;
  } cases[] = {
      {"nothing stored", {}, 7884000, false, 0},
      {"below a day", {{"HorizonLength", 3600}, {"UseHorizonLength", true}}, 86400, true, 0},
      {"not a number", {{"HorizonLength", QStringLiteral("soon")}}, 7884000, false, 0},
      {"two days, second sort", {{"HorizonLength", 172800}, {"SortBy", 1}}, 172800, false, 1},
      {"sort out of range", {{"SortBy", 5}}, 7884000, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored properties outlive a case, so all four are cleared before the next one writes its
    // own. Otherwise the horizon of one case would show up in the next.
    for (const char* name : {"HorizonLength", "UseHorizonLength", "SortBy", "ShowAffectedOrdersState"})
      options->ClearPersistentProperty(QString::fromLatin1(name), false);
    for (const auto& [name, value] : c.stored) options->WritePersistentProperty(name, value);
    options->LoadClassContext();
    EXPECT_EQ(options->HorizonLengthEdit->AsSeconds(), c.horizon);
    EXPECT_EQ(options->HorizonLengthCheckBox->Checked(), c.useHorizon);
    EXPECT_EQ(options->HorizonLengthEdit->isEnabled(), c.useHorizon);
    EXPECT_EQ(options->SortByComboBox->ItemIndex(), c.sortBy);
    // The end date depends on the check box alone: a stored horizon that is not switched on
    // publishes none.
    EXPECT_EQ(Entries(options->GetMasterInterface().get()).join(u'|').contains(QStringLiteral("EndDate")), c.useHorizon);
  }
}

TEST_F(ShortageReportTest, AnItemRunningOverAPageContinuesUnderItsHeader) {
  LogBands();
  // A short page: an item's shortage points run over it.
  report->Report->Page().SetUnits(TQRUnit::Pixels);
  // The length is made of the two margins plus 360, which leaves 360 pixels for the bands. The
  // unit has to be set to pixels first, or the same number would mean another length.
  report->Report->Page().SetLength(report->Report->Page().TopMargin() + report->Report->Page().BottomMargin() + 360);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  ASSERT_GT(previewer->AttachedPrinter()->PageCount(), 1);
  QString item;
  int continued = 0;
  // Remembers the last item header seen, so that every continued line can be compared with the
  // item whose points were being printed when the page ended.
  for (const QString& line : printed) {
    if (line.startsWith(QStringLiteral("item:"))) item = line.mid(5);
    if (line.startsWith(QStringLiteral("continued:"))) {
      EXPECT_EQ(line.mid(10), item) << "the item whose list runs on";
      ++continued;
    }
  }
  // Without this check the test would pass with no item running over a page, because the
  // comparison in the loop would not be reached.
  EXPECT_GT(continued, 0);
}

TEST_F(ShortageReportTest, AffectedDemandIsTypedAndPrintsToPdf) {
  LogBands();
  SetEntries(options->GetMasterInterface().get(), {{"StartDate", PlanDay(0)}, {"ShowOrdersChecked", 1}, {"EndDate", PlanDay(30)}});
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  int typed = 0;
  for (const QString& line : printed)
    if (line.startsWith(QStringLiteral("demand:")) || line.startsWith(QStringLiteral("unlinked:"))) {
      const QString type = line.section(u':', 1);
      // An empty type is accepted for a line, so the count of lines that have a type is what shows
      // that the types were filled at all.
      EXPECT_TRUE(type == QStringLiteral("Distribution Order") || type == QStringLiteral("Manufacturing Order") || type.isEmpty())
          << line.toStdString();
      typed += !type.isEmpty();
    }
  EXPECT_GT(typed, 0) << printed.join(u'|').toStdString();
  QTemporaryDir dir;
  // The file object is declared after the temporary directory, so it is destroyed and closed
  // before the directory is removed.
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("shortages_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

}  // namespace
