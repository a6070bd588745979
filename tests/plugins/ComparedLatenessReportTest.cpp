// The compared lateness report over the small demo: the refusal of one
// scenario on both sides, the horizon in whole days, the least lateness, the
// stored options and their corrections, the sorts and the printed rows.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVCustomTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVFieldNames_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/reports/OVComparedLatenessDefinition_FRM.h"
#include "plugins/reports/OVComparedLatenessOption_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using CL = TOVComparedLatenessDefinitionForm;
// Seconds in a day, the unit to which the report cuts the horizon.
constexpr int32_t kWholeDay = 86400;

// Opens the lateness report for each test. The options publish entries to the master, the report
// turns these into service arguments, and the tests look at both ends.
class ComparedLatenessReportTest : public PlanningReportsFixture {
 protected:
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    // Needed since a fatal failure in the inherited SetUp does not end this function.
    if (HasFatalFailure()) return;
    previewer = OpenReport(ComparedLatenessReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options) << Dialogs.join(u'|').toStdString();
  }
  void PickScenario(const QString& name) {
    for (TOVTreeNode* node = options->ScenarioTreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == name) {
        options->ScenarioTreeViewPicker->ClearSelections();
        node->SetSelected(true);
        options->ScenarioSelectionChanged();
        return;
      }
    ADD_FAILURE() << "no scenario " << name.toStdString();
  }
  // Index 1 is the start, 2 the end, 3 the least lateness, 4 the compared scenario and 5 the
  // filter. The count is not checked, so call this after a run has set the arguments.
  OleVariant Argument(int index) const { return report->ComparedLatenessService->GetArgument(index)->Get_Value(); }
  QStringList Entries() const { return PlanningReportsFixture::Entries(options->GetMasterInterface().get()); }

  TOVReportPreviewerForm* previewer = nullptr;
  CL* report = nullptr;
  TOVComparedLatenessOptionForm* options = nullptr;
};

TEST_F(ComparedLatenessReportTest, OneScenarioOnBothSidesIsRefusedBeforeAnyService) {
  const QString same = QStringLiteral("Could not generate report\n\nCurrent and selected scenario are the same, please select another scenario.");
  // The second pair differs in text but means one scenario: "Actual Plan" is the title shown for
  // the root, "Root" its stored name. A plain comparison of the two strings would let it through.
  for (const auto& [current, compared] : {std::pair{"What-If", "What-If"}, std::pair{"Actual Plan", "Root"}}) {
    SCOPED_TRACE(current);
    SetEntries(options->GetMasterInterface().get(), {{CmpCurrentScenarioKey, OleVariant(QString::fromLatin1(current))},
                                                     {CmpComparedScenarioKey, OleVariant(QString::fromLatin1(compared))}});
    // Straight to the report, so that the applet does not publish again.
    Dialogs.clear();
    EXPECT_FALSE(report->PrepareReport(previewer));
    EXPECT_EQ(Dialogs, QStringList{same});
    // The order of steps matters: the refusal must come before the service fills the table.
    EXPECT_FALSE(report->ComparedLatenessTable->Active()) << "no service ran";
  }
  // "Root" against a document titled otherwise is no refusal.
  options->PublishOptions();
  // Publishing again replaces the entries forced in above, and the picker's initial choice is
  // still the root. The check below looks for the refusal alone, so another dialog would not fail
  // it.
  ASSERT_EQ(options->ComparedScenarioName, QStringLiteral("Root"));
  Preview(previewer);
  EXPECT_FALSE(Dialogs.contains(same));
}

TEST_F(ComparedLatenessReportTest, TheHorizonCountsInWholeDaysAndNoLeastLatenessGivesZero) {
  // 2628000 seconds are 30 days and 10 hours, a twelfth of 365 days; the 432000 below are 5 days.
  EXPECT_EQ(options->HorizonDurationEdit->AsSeconds(), 2628000) << "nothing stored";
  EXPECT_EQ(options->LatenessDurationEdit->AsSeconds(), 432000);
  PickScenario(QString::fromLatin1(orvane::demo::kScenario));
  // 36 hours are published in full as 129600 seconds. The report then cuts them to whole days:
  // 129600 / 86400 is 1.5, so the horizon becomes 86400 and the end is one day after the start.
  options->HorizonDurationEdit->SetAsSeconds(36 * 3600);
  options->LatenessDurationEdit->SetAsSeconds(0);
  options->PublishOptions();
  EXPECT_TRUE(Entries().contains(QStringLiteral("CmpLatenessHorizon=129600")));
  EXPECT_TRUE(Entries().filter(QStringLiteral("CmpLatenessLateness")).isEmpty()) << "0 is not published";
  // Starts at a value that cannot pass, so a call that leaves it untouched is noticed.
  int32_t op = -1;
  OleCheck(options->GetMasterInterface()->Get_OperatorForKey(QStringLiteral("CmpLatenessHorizon"), 0, op));
  EXPECT_EQ(op, 4);
  Preview(previewer);
  EXPECT_EQ(report->Horizon, kWholeDay);
  EXPECT_EQ(Argument(1).ToDouble(), double(PlanDay(0)));
  EXPECT_EQ(Argument(2).ToDouble(), double(PlanDay(1)));
  // The missing entry reaches the service as 0, so leaving it out and asking for no least lateness
  // come to the same.
  EXPECT_EQ(Argument(3).ToInteger(), 0);
  EXPECT_EQ(Argument(4).ToString(), QString::fromLatin1(orvane::demo::kScenario));
  EXPECT_TRUE(Argument(5).IsEmpty() || Argument(5).IsNull()) << "no filter: cleared";
  EXPECT_EQ(report->HeaderValues[CL::hStart]->Caption(), SysDateToDateStr(PlanDay(0)));
  EXPECT_EQ(report->HeaderValues[CL::hEnd]->Caption(), SysDateToDateStr(PlanDay(1)));
  EXPECT_EQ(report->HeaderValues[CL::hCompared]->Caption(), QString::fromLatin1(orvane::demo::kScenario));
  // Below a day: cut to none, the service still covers one day and the header says so.
  options->HorizonDurationEdit->SetAsSeconds(3600);
  options->PublishOptions();
  Preview(previewer);
  // 3600 seconds hold no whole day, so the horizon is 0. The end is still PlanDay(1), since a
  // period from a day to itself would cover nothing.
  EXPECT_EQ(report->Horizon, 0);
  EXPECT_EQ(Argument(2).ToDouble(), double(PlanDay(1)));
  EXPECT_EQ(report->HeaderValues[CL::hEnd]->Caption(), SysDateToDateStr(PlanDay(1)));
}

TEST_F(ComparedLatenessReportTest, StoredOptionsLoadWithTheirCorrections) {
  // Each case stores one property; -1 in a result column means that it is not checked. A bad
  // lateness falls back to 5 days. A stored horizon below a day becomes 7776000 seconds, 90 days,
  // which is not the value used when nothing is stored. An index out of range becomes 0, and 10 is
  // the last valid sort.
  const struct {
    const char* name;
    OleVariant stored;
    int32_t lateness, horizon, orderType, sort;
  } cases[] = {
      {"Lateness", OleVariant(int32_t(-1)), 432000, -1, -1, -1},
      {"Lateness", OleVariant(QStringLiteral("x")), 432000, -1, -1, -1},
      {"Lateness", OleVariant(int32_t(86400)), 86400, -1, -1, -1},
      {"HorizonLength", OleVariant(int32_t(3600)), -1, 7776000, -1, -1},
      {"HorizonLength", OleVariant(int32_t(86400)), -1, 86400, -1, -1},
      {"OrderTypeIdx", OleVariant(int32_t(5)), -1, -1, 0, -1},
      {"OrderTypeIdx", OleVariant(int32_t(1)), -1, -1, 1, -1},
      {"SortByIdx", OleVariant(int32_t(11)), -1, -1, -1, 0},
      {"SortByIdx", OleVariant(int32_t(10)), -1, -1, -1, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.stored.ToString().toStdString());
    // Stored values are not removed between the cases, which is why each looks at its own control
    // alone.
    options->WritePersistentProperty(QString::fromLatin1(c.name), c.stored);
    options->LoadClassContext();
    if (c.lateness >= 0) EXPECT_EQ(options->LatenessDurationEdit->AsSeconds(), c.lateness);
    if (c.horizon >= 0) EXPECT_EQ(options->HorizonDurationEdit->AsSeconds(), c.horizon);
    if (c.orderType >= 0) EXPECT_EQ(options->OrderTypeComboBox->ItemIndex(), c.orderType);
    if (c.sort >= 0) EXPECT_EQ(options->SortByComboBox->ItemIndex(), c.sort);
  }
  EXPECT_TRUE(options->NoFilterRadioButton->Checked()) << "the filter choice is not kept";
}

TEST_F(ComparedLatenessReportTest, TheRowsPrintTheirLatenessAndTheSortsFollowTheEntries) {
  PickScenario(QString::fromLatin1(orvane::demo::kScenario));
  options->HorizonDurationEdit->SetAsSeconds(90 * kWholeDay);
  options->LatenessDurationEdit->SetAsSeconds(0);
  options->PublishOptions();
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(report->ColumnLabels[CL::cDueDate]->Caption(), QStringLiteral("Due Date, ") + report->CurrentScenarioName);
  TOVTable& rows = *report->ComparedLatenessOrderTable;
  ASSERT_FALSE(rows.IsEmpty());
  QSet<QString> types;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QStringList texts = report->RowTexts();
    types << texts[CL::cOrderType];
    TField* delta = rows.FieldByName(QStringLiteral("deltaLateness"));
    // The difference may be negative but prints without its sign: -86400 gives the same text as
    // 86400. A null difference is left out here, though its text must not start with a minus
    // either.
    if (!delta->IsNull())
      EXPECT_EQ(texts[CL::cDeltaLateness], DurationToStr(std::abs(delta->AsInteger()), report->DisplayPrecision, report->DisplayUnit));
    EXPECT_FALSE(texts[CL::cDeltaLateness].startsWith(u'-'));
    // A null increase marks an order with no figure to compare, and the column says so in words
    // instead of staying blank.
    if (rows.FieldByName(QStringLiteral("latenessIncrease"))->IsNull())
      EXPECT_EQ(texts[CL::cIncrease], QStringLiteral("New Lateness"));
  }
  EXPECT_TRUE(types.contains(QStringLiteral("CO Line"))) << QStringList(types.values()).join(u'|').toStdString();
  for (int sort = 0; sort < 11; ++sort) {
    SCOPED_TRACE(sort);
    options->SortByComboBox->SetItemIndex(sort);
    options->PublishOptions();
    Preview(previewer);
    // One field after each run shows that a new sort replaces the last one and is not added to it.
    ASSERT_EQ(report->ComparedLatenessOrderTable->SortFields().Count(), 1);
    EXPECT_EQ(report->ComparedLatenessOrderTable->SortFields().FieldNames(0),
              QString::fromLatin1(ComparedLatenessSortFields[sort]));
  }
  // Pins the entry itself, since the loop compares the report with this same table and would not
  // notice a wrong name in it.
  EXPECT_EQ(QString::fromLatin1(ComparedLatenessSortFields[3]), QStringLiteral("orderP.cls")) << "by class number";
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    previewer->resize(1200, 760);
    QCoreApplication::processEvents();
    previewer->grab().save(shots + QStringLiteral("/compared-lateness-previewer.png"));
  }
  QTemporaryDir dir;
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("compared_lateness_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

// Closing repaints the options once, as the excess report's do.
TEST_F(ComparedLatenessReportTest, ClosingRepaintsTheOptionsOnce) {
  // The form must be visible to be painted at all.
  options->Show();
  ASSERT_TRUE(options->isVisible());
  EXPECT_EQ(PaintsDuring(options, [this] { options->BeforeClose(); }), 1);
}

}  // namespace
