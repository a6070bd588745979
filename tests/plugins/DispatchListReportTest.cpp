// The dispatch list over the small demo's scenario: the options it publishes,
// the steps each combination of options keeps, in site and resource order,
// against the steps read from the database, the header, the errors of bad
// options and of no rows.

#include <cmath>
#include <map>
#include <tuple>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVDispatchListReportDefinitionForm_FRM.h"
#include "plugins/reports/OVDispatchListReportOptionForm_FRM.h"
#include "tests/plugins/ReportsTestSupport.h"

namespace {

// A step as the report and the database show it.
struct TStep {
  QString site, resource, item, code;
  double start = 0;
  // Equality compares the start as an exact double. That works because both sides come from the
  // same database fields through StepOf, with no rounding or text in between.
  bool operator==(const TStep&) const = default;
};

// Lets the test framework print a step in a failed comparison as site/resource/item/code@start,
// with the start as a plain number of days.
std::ostream& operator<<(std::ostream& out, const TStep& step) {
  return out << (step.site + u'/' + step.resource + u'/' + step.item + u'/' + step.code).toStdString() << '@'
             << step.start;
}

class DispatchListReportTest : public ReportsFixture {
 protected:
  // An ASSERT leaves only the function it stands in, so a failure in the base SetUp has to be
  // asked for before the previewer is opened. The remaining steps build on each other: the
  // previewer gives the report and the option form, and its transaction feeds ReadAllSteps.
  void SetUp() override {
    ReportsFixture::SetUp();
    if (HasFatalFailure()) return;
    previewer = OpenReport(DispatchListReportVerbGUID);
    ASSERT_TRUE(previewer);
    report = dynamic_cast<TOVDispatchListReportDefinitionForm*>(previewer->DefinitionForm());
    ASSERT_TRUE(report);
    // The option form is found by its C++ type among all widgets of the host panel, at any depth.
    // If several matched, the last one would be used.
    for (QWidget* widget : previewer->ReportOptionHostPanel->Widget()->findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TOVDispatchListReportOptionForm*>(widget)) options = form;
    ASSERT_TRUE(options);
    ASSERT_NO_FATAL_FAILURE(ReadAllSteps());
  }
  // Every step of the scenario straight from its transaction, in the report's order.
  void ReadAllSteps() {
    TOVTable table;
    // Reading through the previewer's own transaction makes the expected steps come from the data
    // that the previewer works on.
    table.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
    table.SetTableName(QStringLiteral("BOOperationStep"));
    table.SetReadOnly(true);
    // These names have to match the ones StepOf looks up, since it reads both this table and the
    // report's own table by field name.
    for (const char* field : {"plannedSupplyOrderP.warehouseItemP.siteP.code", "actualResourceAssignmentP.resourceP.code",
                              "plannedSupplyOrderP.warehouseItemP.code", "code", "plannedStartDate"})
      table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) all.push_back(StepOf(table));
    // Site, then resource, then start decide the order. Tests compare whole vectors, so this key
    // has to follow the order in which the report reads its steps.
    std::sort(all.begin(), all.end(), [](const TStep& a, const TStep& b) {
      return std::tie(a.site, a.resource, a.start) < std::tie(b.site, b.resource, b.start);
    });
    // Guards the tests that expect a filter to keep some steps and drop others, which would say
    // little on a nearly empty scenario.
    ASSERT_GT(all.size(), 10u);
  }
  static TStep StepOf(TDataSet& data) {
    return {data.FieldByName(QStringLiteral("plannedSupplyOrderP.warehouseItemP.siteP.code"))->AsString(),
            data.FieldByName(QStringLiteral("actualResourceAssignmentP.resourceP.code"))->AsString(),
            data.FieldByName(QStringLiteral("plannedSupplyOrderP.warehouseItemP.code"))->AsString(),
            data.FieldByName(QStringLiteral("code"))->AsString(),
            data.FieldByName(QStringLiteral("plannedStartDate"))->AsDateTime()};
  }
  // The steps the report read at its last preview, in its order.
  std::vector<TStep> Shown() {
    // A table that is not open gives an empty vector instead of a failure. Reading moves the
    // cursor of the report's own table, which is why each call starts again from First.
    std::vector<TStep> steps;
    TOVTable* table = report->OperationStepTable;
    if (!table->Active()) return steps;
    for (table->First(); !table->Eof(); table->Next()) steps.push_back(StepOf(*table));
    return steps;
  }
  // Filters without sorting again, so the result keeps the order of all and can be compared
  // directly with Shown.
  std::vector<TStep> Where(const std::function<bool(const TStep&)>& keep) const {
    std::vector<TStep> kept;
    for (const TStep& step : all)
      if (keep(step)) kept.push_back(step);
    return kept;
  }
  // Clearing the dialogs first means that a test sees only the messages of this preview, not those
  // of an earlier one in the same test.
  void Preview() {
    Dialogs.clear();
    Click(previewer, TOVReportPreviewerForm::bPreview);
  }
  QStringList Header() const {
    return {report->SiteValueLabel->Caption(), report->ResourceValueLabel->Caption(),
            report->ItemValueLabel->Caption(), report->PlannedDateValueLabel->Caption()};
  }
  // The check box is set after both edits, and the options are then published explicitly, so
  // Entries and the next preview see the complete range.
  void SetRange(double from, double to) {
    options->PlannedStartDateTimeEdit->SetDateTime(from);
    options->PlannedEndDateTimeEdit->SetDateTime(to);
    options->PlannedStartDateCheckBox->SetChecked(true);
    options->PublishOptions();
  }
  // The options' entries as "key op value" texts.
  QStringList Entries() const {
    // Reads the entries by index in their published order, so the expected lists depend on order
    // too. A site code S1 published with operator 0 gives "BOSite.Code 0 S1".
    ComPtr<IOVMasterData> master = options->GetMasterInterface();
    int32_t count = 0;
    OleCheck(master->Get_Count(count));
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      int32_t op = 0;
      OleVariant value;
      OleCheck(master->Get_Key(i, key));
      OleCheck(master->Get_Operator(i, op));
      OleCheck(master->Get_Value(i, value));
      entries << QStringLiteral("%1 %2 %3").arg(key).arg(op).arg(value.ToString());
    }
    return entries;
  }

  TOVReportPreviewerForm* previewer = nullptr;
  TOVDispatchListReportDefinitionForm* report = nullptr;
  TOVDispatchListReportOptionForm* options = nullptr;
  // Sorted by site first, so front() is the first step of the first site and not necessarily the
  // earliest one of the scenario.
  std::vector<TStep> all;
};

TEST_F(DispatchListReportTest, WithoutOptionsEveryStepPrintsBySiteThenResourceUnderNoneFourTimes) {
  EXPECT_EQ(Entries(), QStringList());
  Preview();
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_EQ(Shown(), all);
  EXPECT_EQ(Header(), QStringList({"None", "None", "None", "None"}));
  ASSERT_TRUE(previewer->AttachedPrinter());
  EXPECT_GE(previewer->AttachedPrinter()->PageCount(), 1);
  // The small demo's steps: two sites, two resources at each.
  std::map<QString, std::set<QString>> resources;
  // Collects the distinct resources of each site. The checks below also pin the naming rule that
  // the site test relies on: a resource code starts with its site's code and a dash.
  for (const TStep& step : all) resources[step.site].insert(step.resource);
  ASSERT_EQ(resources.size(), 2u);
  for (const auto& [site, used] : resources) {
    EXPECT_EQ(used.size(), 2u) << site.toStdString();
    for (const QString& resource : used) EXPECT_TRUE(resource.startsWith(site + u'-')) << resource.toStdString();
  }
}

TEST_F(DispatchListReportTest, TheSiteKeepsOtherSitesResourcesOutAndSiteResourceAndItemNarrowFurther) {
  // The last step belongs to the last site in the order, so a report that ignored the site and
  // began with the first one would not match.
  const TStep& sample = all.back();
  options->SiteButtonEdit->SetText(sample.site);
  EXPECT_EQ(Entries(), QStringList{"BOSite.Code 0 " + sample.site});
  Preview();
  const std::vector<TStep> atSite = Where([&](const TStep& s) { return s.site == sample.site; });
  // Strictly fewer steps than the scenario holds proves that the site option has something to
  // leave out.
  ASSERT_LT(atSite.size(), all.size());
  EXPECT_EQ(Shown(), atSite);
  for (const TStep& step : Shown()) EXPECT_TRUE(step.resource.startsWith(sample.site + u'-'));
  EXPECT_EQ(Header(), QStringList({sample.site, "None", "None", "None"}));

  options->ResourceButtonEdit->SetText(sample.resource);
  options->ItemButtonEdit->SetText(sample.item);
  EXPECT_EQ(Entries(), QStringList({"BOSite.Code 0 " + sample.site, "BOResource.Code 0 " + sample.resource,
                                    "BOItem.Code 0 " + sample.item}));
  Preview();
  const std::vector<TStep> narrowed = Where([&](const TStep& s) {
    return s.site == sample.site && s.resource == sample.resource && s.item == sample.item;
  });
  // The sample step meets all three conditions itself, so an empty result would point to an error
  // in the expectation and not in the report.
  ASSERT_FALSE(narrowed.empty());
  EXPECT_EQ(Shown(), narrowed);
  EXPECT_EQ(Header(), QStringList({sample.site, sample.resource, sample.item, "None"}));
}

TEST_F(DispatchListReportTest, TheRangeGoesFromFromToTheDayAfterToAndShowsSo) {
  // The middle third of the planned starts, by whole local days.
  const double first = std::floor(all.front().start);
  // Both limits start from a step that exists and then widen over all steps, because the first
  // step in site order need not have the earliest or the latest start.
  double from = first, to = first;
  for (const TStep& step : all) {
    from = std::min(from, std::floor(step.start));
    to = std::max(to, std::floor(step.start));
  }
  const double span = to - from;
  // The new from is set before to is derived from it. With days 100 to 130 the span is 30, from
  // becomes 110 and to becomes floor(110 + 10) = 120.
  from = std::floor(from + span / 3);
  to = std::floor(from + span / 3);
  SetRange(from, to);
  // Operator 3 carries the lower limit and operator 2 the upper one, published as the day after
  // to. With to = 120 the limit is 121, so a step at 120.75 is kept and one at exactly 121 is not.
  EXPECT_EQ(Entries(),
            QStringList({QStringLiteral("BOOperationStep.PlannedStartDate 3 %1").arg(OleVariant(from).ToString()),
                         QStringLiteral("BOOperationStep.PlannedStartDate 2 %1").arg(OleVariant(to + 1).ToString())}));
  Preview();
  EXPECT_EQ(Dialogs, QStringList());
  const std::vector<TStep> inRange = Where([&](const TStep& s) { return s.start >= from && s.start < to + 1; });
  ASSERT_FALSE(inRange.empty());
  ASSERT_LT(inRange.size(), all.size());
  EXPECT_EQ(Shown(), inRange);
  // The header shows the published upper limit, thus the day after the one chosen in the To edit.
  EXPECT_EQ(Header().at(3), SysDateToDateStr(from) + QStringLiteral(" to ") + SysDateToDateStr(to + 1));

  // One day: From equal to To is a valid range.
  SetRange(std::floor(all.front().start), std::floor(all.front().start));
  // With both edits on day D the limits are D and D + 1. The step that gave the day lies between
  // them, so the report can't come out empty.
  Preview();
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_FALSE(Shown().empty());

  // Unchecked, the dates are not published and the edits are disabled.
  options->PlannedStartDateCheckBox->SetChecked(false);
  EXPECT_EQ(Entries(), QStringList());
  EXPECT_FALSE(options->PlannedStartDateTimeEdit->MaskEdit()->isEnabled());
}

TEST_F(DispatchListReportTest, BadOptionsAndNoRowsGiveTheReportsMessages) {
  // A start ten days after the end stays later even when the end is moved on by one day, so the
  // range is refused and not taken as a short one.
  SetRange(all.front().start + 10, all.front().start);
  Preview();
  EXPECT_EQ(Dialogs, QStringList{"Could not generate report\n\nThe start date must be prior to the end date."});
  EXPECT_FALSE(previewer->AttachedPrinter());

  // The dates are switched off before the item is set; otherwise the bad range would still be
  // among the options, and this preview is meant to reach the message about no data.
  options->PlannedStartDateCheckBox->SetChecked(false);
  options->ItemButtonEdit->SetText(QStringLiteral("NO-SUCH-ITEM"));
  Preview();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\n"
                                                "The selections in the  Report Options panel \n"
                                                "have left no data available for the report. \n"
                                                "Please modify the Options.")});
  EXPECT_FALSE(previewer->AttachedPrinter());

  // A wildcard is a code like any other.
  options->ItemButtonEdit->SetText(all.front().item.left(2) + u'*');
  Preview();
  // An item ABC gives the text "AB*". One dialog means that the star was compared literally and
  // matched no item, although items starting with those letters exist.
  EXPECT_EQ(Dialogs.size(), 1);
}

}  // namespace

namespace {

// Printing to a PDF file: legal landscape pages. With OV_SHOT_DIR set, the
// previewer and the PDF are also left there to be looked at.
TEST_F(DispatchListReportTest, PrintsLegalLandscapePagesToAPdfFile) {
  // Used only when OV_SHOT_DIR is empty or not set. The directory is removed with its contents
  // when the test ends, so the PDF has to be read before that.
  QTemporaryDir temporary;
  const QByteArray shots = qgetenv("OV_SHOT_DIR");
  const QString dir = shots.isEmpty() ? temporary.path() : QString::fromLocal8Bit(shots);
  const QString pdf = PrintToPdf(previewer, dir, QStringLiteral("dispatch-list.pdf"));
  EXPECT_EQ(Dialogs, QStringList());
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  // 14 by 8.5 inches.
  ASSERT_TRUE(report->Report->QRPrinter());
  const int pages = report->Report->QRPrinter()->PageCount();
  EXPECT_GE(pages, 1);
  // PDF sizes are in points, 72 to the inch: 14 x 72 = 1008 and 8.5 x 72 = 612. As many matching
  // boxes as pages means that each page has this size.
  EXPECT_EQ(int(content.count("/MediaBox [0 0 1008.000000 612.000000]")), pages);

  if (!shots.isEmpty()) {
    // The windows are resized and the events processed before the new preview, so that the layout
    // has settled when the picture is taken.
    host->resize(1300, 820);
    view->resize(1280, 800);
    QCoreApplication::processEvents();
    Click(previewer, TOVReportPreviewerForm::bPreview);
    previewer->SetZoomPercent(80);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->grab().save(dir + QStringLiteral("/previewer.png")));
  }
}

}  // namespace
