// The requirements engine's last-run dialog over the small demo: before any
// run and after a real run of the engine, its fixed size and where it opens.

#include <gtest/gtest.h>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVReqEngineLastRunInfo_FRM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

namespace {

using LRForm = TOVReqEngineLastRunInfoModalForm;

// Each row ties an engine parameter number to the label that shows it and the text expected beside
// that label. The tests walk the rows and print the number on a failure, so a broken row can be
// identified. Allocation has no row: its label is checked separately and reads "0" both before and
// after a run.
const struct {
  int32_t parameter;
  // A pointer to member, so one constant table serves whichever dialog instance a test opens,
  // through dialog->*line.label.
  TLabel* LRForm::*label;
  const char* caption;
} CountLines[] = {
    {4809, &LRForm::CalculatedItemsCountLabel, "Calculated Items:"},
    {4810, &LRForm::TotalRcmCountLabel, "Total Generated Recommendations:"},
    {4811, &LRForm::TotalAutoAppliedRcmCountLabel, "Total Auto Applied Recommendations:"},
    {4797, &LRForm::NewSupplyRcmLabel, "New Supply:"},
    {4798, &LRForm::ExpediteRcmLabel, "Expedite:"},
    {4799, &LRForm::PostponeRcmLabel, "Postpone:"},
    {4800, &LRForm::DecreaseRcmLabel, "Decrease:"},
    {4801, &LRForm::IncreaseRcmLabel, "Increase:"},
    {4802, &LRForm::CancelRcmLabel, "Cancel:"},
    {4805, &LRForm::SubstitutionRcmLabel, "Substitution:"},
    {4804, &LRForm::SkipSupplyRcmLabel, "Skip Supply:"},
    {4803, &LRForm::SkipDemandRcmLabel, "Skip Demand:"},
    {4806, &LRForm::UseTargetRcmLabel, "Use Target Inventory:"},
};

class LastRunInfoTest : public SynchronizedPlanningFixture {
 protected:
  void SetUp() override {
    SynchronizedPlanningFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the applet would be built on an incomplete fixture.
    if (HasFatalFailure()) return;
    applet = Make<TSyncHostApplet>(QStringLiteral("Host"), Intf(view).get());
  }
  LRForm* Open() {
    return TOVForm::Create<LRForm>(
        TOVContainedFormArgs{QStringLiteral("LastRun"), Intf(applet), {}, 0, {}});
  }
  // The caption beside the count label.
  static QString CaptionOf(LRForm& dialog, TLabel* count) {
    // The pairing rests on object names: CalculatedItemsCountLabel leads to
    // CalculatedItemsCountCaption. If no such child exists the result is an empty string, which
    // fails the comparison because every expected caption has text.
    auto* caption = dialog.findChild<TLabel*>(count->objectName().replace(QStringLiteral("Label"), QStringLiteral("Caption")));
    return caption ? caption->Caption() : QString();
  }

  TSyncHostApplet* applet = nullptr;
};

}  // namespace

TEST_F(LastRunInfoTest, BeforeAnyRunTheThirteenCountsAreEmptyAndAllocationShowsZero) {
  LRForm* dialog = Open();
  ASSERT_TRUE(dialog);
  for (const auto& line : CountLines) {
    // Before a run the count is blank, not "0", so a missing result can be told from a result of
    // zero.
    EXPECT_EQ((dialog->*line.label)->Caption(), QString()) << line.parameter;
    EXPECT_EQ(CaptionOf(*dialog, dialog->*line.label), QLatin1String(line.caption)) << line.parameter;
  }
  EXPECT_EQ(dialog->AllocationRcmLabel->Caption(), QStringLiteral("0"));
  EXPECT_EQ(CaptionOf(*dialog, dialog->AllocationRcmLabel), QStringLiteral("Allocation:"));
  EXPECT_EQ(dialog->ModalButtonBar->Buttons(), TOVModalButtons({ovmbOk}));
  // Calls the button bar's handler directly, so the result code is checked without a modal loop.
  dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  dialog->Free();
}

TEST_F(LastRunInfoTest, AfterARealRunEachCountShowsItsParameter) {
  // The engine is given this same transaction, and the stored parameters are read back through it
  // before the rollback at the end.
  ComPtr<IOVTransaction> transaction = applet->GetTopBRTriggerTransaction();
  ASSERT_TRUE(transaction->CheckConnected());
  TOVDBService engine(applet);
  engine.SetServiceName(ReqEngineServiceName);
  engine.SetTransaction(transaction.get());
  FillEngineArguments(engine);
  ASSERT_EQ(engine.Start(), 0);
  // The dialog is opened only after the status reaches 2.
  ASSERT_TRUE(WaitFor([&] { return engine.GetStatus() == 2; }, 120000, false));

  LRForm* dialog = Open();
  ASSERT_TRUE(dialog);
  int nonZero = 0;
  for (const auto& line : CountLines) {
    const OleVariant stored = syncServices->Params->GetParam(transaction.get(), line.parameter);
    // Checked before the comparison, since a blank caption could otherwise match a parameter that
    // was never written.
    ASSERT_FALSE(stored.IsEmpty() || stored.IsNull()) << line.parameter << " written by the run";
    EXPECT_EQ((dialog->*line.label)->Caption(), stored.ToString()) << line.parameter;
    // The comparison adds 1 for a non-zero count and 0 otherwise, so this counts rows, not items.
    nonZero += stored.ToInteger() != 0;
  }
  EXPECT_GT(nonZero, 0) << "the demo's run calculates items and recommends";
  EXPECT_EQ(dialog->AllocationRcmLabel->Caption(), QStringLiteral("0"));
  dialog->Free();
  transaction->Rollback(false);
}

TEST_F(LastRunInfoTest, TheDialogCannotBeResizedOpensCentredAndThenWhereItWasLeft) {
  LRForm* dialog = Open();
  ASSERT_TRUE(dialog);
  TPoint least{}, most{};
  dialog->FormMinInfo(least);
  dialog->FormMaxInfo(most);
  // Equal minimum and maximum sizes fix the dialog's size. The parentheses keep the macro from
  // splitting its arguments at the comma inside the braces.
  EXPECT_EQ(least, (TPoint{430, 332}));
  EXPECT_EQ(most, (TPoint{430, 332}));
  dialog->Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->Width(), 430);
  EXPECT_EQ(dialog->Height(), 332);
  // On a 1920 by 1080 screen this gives (745, 374).
  EXPECT_EQ(dialog->pos(), QPoint((Screen().Width() - 430) / 2, (Screen().Height() - 332) / 2));

  // Moves the dialog off centre at an unchanged size, so the later position check can't pass by
  // centring again.
  dialog->SetBounds(37, 41, 430, 332);
  dialog->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // A second instance is created, so the position has to outlive the first dialog.
  LRForm* again = Open();
  ASSERT_TRUE(again);
  again->Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(again->pos(), QPoint(37, 41));
  EXPECT_EQ(again->Width(), 430);
  again->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}
