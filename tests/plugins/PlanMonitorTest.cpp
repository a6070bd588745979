// The plan monitor base, the lateness causes page and the Delivery
// Performance monitor over the small demo database.

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVColorScheme_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/plugins/PlanMonitorFixture.h"

namespace {

// Drives the Delivery Performance monitor over the demo database: what it passes to its two
// services, what it shows of their answers, and how it reacts to filters, preferences, dialogs and
// denied fields. A typical test opens the form, changes it or its data module, starts a run, waits
// for it with RunAll or Settle, and then reads service arguments or answer tables. Modal dialogs
// are answered by a TModalDialogHookScope, which must be alive while the dialog shows. The two
// class numbers go to the transaction's IsA, to tell resource constraints from material ones.
constexpr int32_t kResourceClass = 31, kWarehouseItemClass = 17;

class PlanMonitorTest : public PlanMonitorFixture {};

TEST_F(PlanMonitorTest, TheFourVerbsInTheirOrder) {
  const QStringList expected = {DeliveryPerformanceVerbGUID, ResourceUtilizationPerformanceVerbGUID,
                                InventoryPerformanceVerbGUID, FinancialPerformanceVerbGUID};
  ASSERT_EQ(plugIn->Get_VerbCount(), 4);
  // Verb numbers start at 1, the list at 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(plugIn->Get_Verbs(i + 1)->Get_GUID(), expected[i]);
  EXPECT_EQ(plugIn->Get_GUID(), PlanMonitorPlugInGUID);
}

TEST_F(PlanMonitorTest, ANewMonitorRunsNothingUntilAskedAndRunOnAllDataPassesNoFilter) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  EXPECT_EQ(applet->EnterCriteriaLabel->Caption(),
            QStringLiteral("Enter filter criteria or press \"Run on all data\" to view the results."));
  EXPECT_TRUE(applet->UseFilterPanel->isVisible());
  EXPECT_FALSE(applet->PlanMonitorPageControl->isVisible());
  // Gives a run started by a timer or a queued event the time to appear before the checks that
  // nothing runs.
  QTest::qWait(300);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_FALSE(module->DeliveryPerformanceTable->Active());
  EXPECT_FALSE(module->LatenessCausesTable->Active());

  // A failed ASSERT inside RunAll leaves just that helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  EXPECT_FALSE(applet->UseFilterPanel->isVisible());
  EXPECT_TRUE(applet->PlanMonitorPageControl->isVisible());
  // Both services take the start, the end and the filter at the same positions 0, 1 and 4.
  for (TOVDBService* service : {module->DeliveryPerformanceService, module->LatenessCausesService}) {
    const OleVariant filter = Argument(service, 4);
    // Either form of an absent value counts as no filter.
    EXPECT_TRUE(filter.IsNull() || filter.IsEmpty());
    EXPECT_EQ(Argument(service, 0).VarType(), varDouble);  // the start as a plain day number
    EXPECT_EQ(Argument(service, 0).ToDouble(), module->HorizonStart);
    EXPECT_EQ(Argument(service, 1).ToDouble(), module->ServiceEndDate());
  }
  // Positions 2 and 3 of this service are the constraint kind and the number of constraints
  // wanted, here 10.
  EXPECT_EQ(Argument(module->LatenessCausesService, 2).ToInteger(), AllConstraints);
  EXPECT_EQ(Argument(module->LatenessCausesService, 3).ToInteger(), 10);
  TOVTable& figures = *module->DeliveryPerformanceTable;
  ASSERT_TRUE(figures.Active());
  ASSERT_FALSE(figures.IsEmpty());
  // The on-time share shown is that of the answer's counts.
  const double lines = figures.FieldByName(QStringLiteral("coCount"))->AsFloat();
  const double late = figures.FieldByName(QStringLiteral("lateCOCount"))->AsFloat();
  // Guards the division below against an answer without order lines.
  ASSERT_GT(lines, 0);
  // With 10 lines and 3 late ones the text would be that of 70.
  EXPECT_EQ(Text(&figures, "deliveryPerformanceCOs"), module->PercentageToString((lines - late) / lines * 100, true));
  ASSERT_TRUE(module->ConstraintDataTable->Active());
  EXPECT_FALSE(module->ConstraintDataTable->IsEmpty());
}

TEST_F(PlanMonitorTest, TheConstraintsComeMostDelayingFirstWithTheirType) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_TRUE(constraints.Active());
  // The largest int lets the first row pass the comparison; after that a count may repeat but not
  // rise.
  int rows = 0, last = INT_MAX;
  QSet<QString> types;
  for (constraints.First(); !constraints.Eof(); constraints.Next(), ++rows) {
    const int count = constraints.FieldByName(QStringLiteral("constrainedSOCount"))->AsInteger();
    EXPECT_LE(count, last);
    last = count;
    const int32_t id = constraints.FieldByName(QStringLiteral("constraintP"))->AsInteger();
    // The class of the referenced object decides the expected text, so the column is checked
    // against the data and not against itself.
    const bool resource = module->ServiceTransaction->IsA(kResourceClass, id);
    EXPECT_EQ(Text(&constraints, "constraintP.cls"), resource ? QStringLiteral("Resource") : QStringLiteral("Material"));
    types << Text(&constraints, "constraintP.cls");
  }
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, 10);
  // Both kinds have to occur, otherwise one branch of the check above would never have been tried.
  EXPECT_EQ(types, (QSet<QString>{QStringLiteral("Resource"), QStringLiteral("Material")}));
}

TEST_F(PlanMonitorTest, TheCheckedFilterDecidesWhatApplyPassesAndClearSetsNone) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  const int32_t site = FirstId("BOSite");
  // A site chosen, then the buyer radio button: no buyer chosen, no filter.
  applet->SiteId = site;
  applet->SiteButtonEdit->SetText(QStringLiteral("S"));
  applet->SiteRadioButtonClick();
  // FilterCandidateId is what Apply would take now; the module's FilterId is what is in force.
  EXPECT_EQ(applet->FilterCandidateId, site);
  applet->BuyerRadioButton->SetChecked(true);
  applet->BuyerRadioButtonClick();
  applet->ApplyFilterSpeedButtonClick();
  // The site is still stored in the form, but with the buyer button checked and no buyer chosen
  // the candidate is empty.
  EXPECT_EQ(module->FilterId, int32_t(COVAPIInvalidRecordID));
  // Lets the run started by Apply end before the next filter is chosen.
  ASSERT_TRUE(Settle(applet));
  // A buyer chosen: Apply passes the buyer, and only material constraints are looked at.
  TOVTable& buyers = *module->BuyerPlannerTable;
  ASSERT_TRUE(buyers.Active());
  // Fixes the cursor: the dialog is answered OK at once, so the buyer taken is the table's current
  // record.
  buyers.First();
  const int32_t buyer = buyers.FieldByName(QStringLiteral("id"))->AsInteger();
  {
    TModalDialogHookScope ok([](const TModalDialog&) { return int(mrOk); });
    applet->BuyerButtonEditButtonClick();
  }
  EXPECT_EQ(applet->BuyerButtonEdit->Text(), buyers.FieldByName(QStringLiteral("code"))->AsString());
  EXPECT_EQ(applet->BuyerId, buyer);
  EXPECT_EQ(applet->FilterCandidateId, buyer);
  EXPECT_TRUE(applet->ApplyFilterSpeedButton->isEnabled());
  applet->ApplyFilterSpeedButtonClick();
  EXPECT_EQ(module->FilterId, buyer);
  // Nothing is left to apply once the candidate is the filter in force.
  EXPECT_FALSE(applet->ApplyFilterSpeedButton->isEnabled());
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(Argument(module->DeliveryPerformanceService, 4).ToInteger(), buyer);
  EXPECT_EQ(Argument(module->LatenessCausesService, 2).ToInteger(), MaterialConstraints);
  EXPECT_EQ(Argument(module->LatenessCausesService, 4).ToInteger(), buyer);
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_TRUE(constraints.Active());
  for (constraints.First(); !constraints.Eof(); constraints.Next())
    EXPECT_TRUE(module->ServiceTransaction->IsA(
        kWarehouseItemClass, constraints.FieldByName(QStringLiteral("constraintP"))->AsInteger()));

  // Clear: no filter at once, nothing run until Apply.
  applet->ClearFilterSpeedButtonClick();
  EXPECT_EQ(module->FilterId, int32_t(COVAPIInvalidRecordID));
  // Clearing only marks the figures as outdated; Apply is enabled again so that the user can start
  // the run.
  EXPECT_TRUE(module->NeedsRefresh);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_FALSE(applet->ClearFilterSpeedButton->isEnabled());
  EXPECT_TRUE(applet->ApplyFilterSpeedButton->isEnabled());
  // The narrowing to material constraints came with the buyer and goes with it.
  EXPECT_EQ(module->ConstraintKind, AllConstraints);
  EXPECT_TRUE(applet->BuyerButtonEdit->Text().isEmpty());
}

TEST_F(PlanMonitorTest, TheBuyerFilterReachesTheCausesOnlyForMaterialConstraints) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  const int32_t buyer = FirstId("BOBuyerPlanner"), site = FirstId("BOSite");
  // A buyer is passed with the material kind alone, a site with whatever kind, and an invalid ID
  // never, not even with the material kind.
  const struct {
    int32_t filter, kind;
    bool passed;
  } cases[] = {{buyer, MaterialConstraints, true},  {buyer, AllConstraints, false},
               {buyer, ResourceConstraints, false}, {site, AllConstraints, true},
               {site, ResourceConstraints, true},   {COVAPIInvalidRecordID, MaterialConstraints, false}};
  for (const auto& c : cases) {
    // The number is just a label that tells the cases apart in a failure message.
    SCOPED_TRACE(c.filter * 10 + c.kind);
    module->FilterId = c.filter;
    module->ConstraintKind = c.kind;
    // A null variant means that the filter is not handed to the causes service.
    const OleVariant argument = module->FilterArgument();
    EXPECT_EQ(!argument.IsNull(), c.passed);
    if (c.passed) EXPECT_EQ(argument.ToInteger(), c.filter);
  }
  // An argument the server does not define is skipped.
  TOVDBService* service = module->LatenessCausesService;
  // Arguments count from 0, so the count itself is the first undefined index.
  const int32_t count = service->GetArgumentCount();
  EXPECT_NO_THROW(TOVPlanMonitorPlugInDataModule::SetArgument(service, count, OleVariant(1)));
  // The skipped argument must not be appended either.
  EXPECT_EQ(service->GetArgumentCount(), count);
}

TEST_F(PlanMonitorTest, TheSiteDialogOffersSitesAndSiteGroupsOnly) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVPickerContext context;
  TOVModalPickerForm* picker = TOVModalPickerForm::Create(
      QStringLiteral("Select Site"), QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()).get());
  ASSERT_TRUE(picker);
  // The picker keeps the address of this local, so it is freed before the function ends.
  picker->PickerContext = &context;
  applet->ConfigureSitePicker(picker);
  TOVModalPickerForm::TClassTypes expected;
  expected.set(40);
  expected.set(41);
  // The sets are compared whole, so a further class allowed by mistake would fail.
  EXPECT_EQ(picker->PickerKind, TOVModalPickerForm::SiteKind);
  EXPECT_EQ(picker->AllowedClassTypes, expected);
  // OK without a pick keeps the dialog open with the message.
  QStringList messages;
  {
    // Catches the message box, keeps its text and answers OK. The picker itself is never shown
    // modally here; its button handler is called directly.
    TModalDialogHookScope answer([&messages](const TModalDialog& dialog) {
      messages << dialog.Text;
      return int(mrOk);
    });
    picker->ModalButtonBarModalButtonClick(picker->ModalButtonBar, ovmbOk);
  }
  // Result 0 means that the dialog has not been told to close.
  EXPECT_EQ(picker->ModalResultCode, 0);
  EXPECT_EQ(messages, QStringList{QStringLiteral("Invalid selection. Please select a site or a site group.")});
  picker->Free();
  EXPECT_TRUE(applet->SiteButtonEdit->Text().isEmpty());
  // Configuring the picker and pressing OK in vain must leave the form's own filter untouched.
  EXPECT_EQ(applet->SiteId, int32_t(COVAPIInvalidRecordID));
}

// The Site "..." button: the picker closes on Cancel, keeping the filter, and
// on OK with a site, taking it. A picker that refuses to close is asked again
// and again; past a few answers the hook gives up instead of hanging.
TEST_F(PlanMonitorTest, TheSitePickerOfTheSiteButtonClosesOnCancelAndOnOK) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = FirstId("BOSite");
  auto* button = applet->SiteButtonEdit->findChild<QToolButton*>();
  ASSERT_TRUE(button);
  // Thrown out of the hook to break off a dialog that keeps asking.
  struct TRefusedClose {};
  // Cancel goes first, while the form has no site, so an unchanged filter shows as the invalid ID
  // and an empty text.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    int asked = 0;
    QStringList messages;
    try {
      TModalDialogHookScope answer([&](const TModalDialog& dialog) {
        auto* picker = dynamic_cast<TOVModalPickerForm*>(dialog.Window);
        // A window that is not the picker is a message box: its text is noted and it is answered
        // OK, and the list must be empty at the end.
        if (!picker) return messages << dialog.Text, int(mrOk);
        if (++asked > 5) throw TRefusedClose{};
        // The picker's own button sets the result; mrNone keeps the hook from supplying one of its
        // own.
        if (!ok) return picker->ModalButtonBarModalButtonClick(picker->ModalButtonBar, ovmbCancel), int(mrNone);
        // The site as the hosted selector publishes it.
        EXPECT_TRUE(picker->SelectorMasterData);
        // EXPECT_TRUE does not leave the lambda, so this return avoids using a null pointer.
        if (!picker->SelectorMasterData) return int(mrCancel);
        // Removes whatever the selector has published, leaving the site as the single entry.
        EXPECT_EQ(picker->SelectorMasterData->Clear(), S_OK);
        EXPECT_EQ(picker->SelectorMasterData->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(site)), S_OK);
        picker->ModalButtonBarModalButtonClick(picker->ModalButtonBar, ovmbOk);
        return int(mrNone);
      });
      button->click();
    } catch (const TRefusedClose&) {
      ADD_FAILURE() << "the site picker refused to close, asked " << asked << " times";
    }
    // One question per click means the picker closed at the first answer.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(applet->SiteId, ok ? site : int32_t(COVAPIInvalidRecordID));
    EXPECT_EQ(applet->SiteButtonEdit->Text().isEmpty(), !ok);
  }
}

TEST_F(PlanMonitorTest, DayCountsLatenessesAndHorizonEnds) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  // Set by hand, so that the expected texts do not depend on the stored preferences.
  module->DisplayPrecision = 1;
  module->DisplayUnit = ovduDay;
  TTestDataSet values(nullptr);
  // The integer column feeds the day texts, the float column both the duration and the lateness
  // texts.
  values.columns = {{QStringLiteral("days"), ftInteger}, {QStringLiteral("seconds"), ftFloat}};
  values.AddRow({2147483647, 2147483647.0});
  values.AddRow({-2147483647, 7200.0});
  values.AddRow({-2147483646, 0.0});
  values.AddRow({OleVariant::Null(), OleVariant::Null()});
  values.AddRow({3, 86400.0});
  values.Open();
  // Expected texts come from the module's own formatter with the same precision and unit, so this
  // test checks which value is formatted and not the format.
  auto duration = [module](double seconds) { return module->DurationToStr(seconds, 1, ovduDay); };
  // The largest int and its negative are the two infinite day counts; -2147483646, one above the
  // negative limit, is an ordinary number again. Days are multiplied by 86400, so 3 becomes 259200
  // seconds. A lateness of 2147483647 seconds gives an empty text, while the duration column still
  // formats it, and null is empty in all three.
  const struct {
    QString days, duration, lateness;
  } expected[] = {{QStringLiteral("Infinite"), duration(2147483647.0), QString()},
                  {QStringLiteral("-Infinite"), duration(7200), duration(7200)},
                  {duration(-2147483646.0 * 86400), duration(0), duration(0)},
                  {QString(), QString(), QString()},
                  {duration(3 * 86400), duration(86400), duration(86400)}};
  int row = 0;
  for (values.First(); !values.Eof(); values.Next(), ++row) {
    SCOPED_TRACE(row);
    QString text;
    module->GetFieldAsDays(values.FieldByName(QStringLiteral("days")), text, true);
    EXPECT_EQ(text, expected[row].days);
    module->GetFieldAsDuration(values.FieldByName(QStringLiteral("seconds")), text, true);
    EXPECT_EQ(text, expected[row].duration);
    module->GetFieldAsLateness(values.FieldByName(QStringLiteral("seconds")), text, true);
    EXPECT_EQ(text, expected[row].lateness);
  }
  // An end at or before the start still gives one whole day; a later end its whole days.
  const struct {
    double start, end, serviceEnd;
  } horizons[] = {{46391.7, 46391.2, 46392}, {46391, 46391, 46392}, {46391, 46380, 46392}, {46391.5, 46394.9, 46394}};
  // 46391.7 to 46391.2 starts on day 46391 and ends no later, so the service end is 46392. For
  // 46391.5 to 46394.9 it is 46394, the end without its part of a day.
  for (const auto& h : horizons) {
    module->SetHorizonStart(h.start);
    module->SetHorizonEnd(h.end);
    EXPECT_EQ(module->ServiceEndDate(), h.serviceEnd) << h.start << " " << h.end;
  }
}

TEST_F(PlanMonitorTest, ThePreferencesGiveTheDisplayPrecisionAndUnit) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  // An unreadable precision falls back to 2 and an unknown unit to ovduAuto; the other value of
  // the pair is still taken.
  const struct {
    const char *precision, *unit;
    int32_t expectedPrecision;
    TOVDurUnit expectedUnit;
  } cases[] = {{"3", "b", 3, ovduDay}, {"x", "h", 2, ovduHour}, {"1", "zz", 1, ovduAuto}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    // Preference "3" holds the precision and "4" the unit.
    services->Values[QStringLiteral("3")] = QString::fromLatin1(c.precision);
    services->Values[QStringLiteral("4")] = QString::fromLatin1(c.unit);
    applet->UserPreferencesChange();
    EXPECT_EQ(module->DisplayPrecision, c.expectedPrecision);
    EXPECT_EQ(module->DisplayUnit, c.expectedUnit);
  }
  // New preferences change how figures are shown and must not start a run.
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
}

TEST_F(PlanMonitorTest, TheDateFilterListsItsKeyAndTheSeveralPeriodsOnes) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  // The position in the list is the combo box index, and here key and index are equal.
  EXPECT_EQ(applet->DateFilterKeys, (QList<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(applet->DateTypeFilterComboBox->ItemIndex(), 0);
  // A reference to the table's live filter, so AsString reflects each change of the combo box.
  TOVFilter& filter = module->ConstraintDataTable->Filter();
  // Key 3 stands for several periods and is listed alone, hence one mention of the field.
  applet->DateTypeFilterComboBox->SetItemIndex(3);
  applet->DateTypeFilterComboBoxChange();
  const QString single = filter.AsString();
  // Key 1 must also list the rows of several periods, so the field is mentioned twice, joined by
  // "or".
  applet->DateTypeFilterComboBox->SetItemIndex(1);
  applet->DateTypeFilterComboBoxChange();
  const QString twice = filter.AsString();
  EXPECT_EQ(single.count(QStringLiteral("dateFilterType")), 1) << single.toStdString();
  EXPECT_EQ(twice.count(QStringLiteral("dateFilterType")), 2) << twice.toStdString();
  EXPECT_TRUE(twice.contains(QStringLiteral("or"), Qt::CaseInsensitive)) << twice.toStdString();
  // Every row listed under key 1 is of key 1 or 3.
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_TRUE(constraints.Active());
  for (constraints.First(); !constraints.Eof(); constraints.Next()) {
    const int key = constraints.FieldByName(QStringLiteral("dateFilterType"))->AsInteger();
    EXPECT_TRUE(key == 1 || key == 3) << key;
  }
}

TEST_F(PlanMonitorTest, AHorizonWithoutOrdersShowsNoPercentageAndNoLateness) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  module->SetHorizonStart(43831);  // 2020-01-01, long before the demo's orders
  module->SetHorizonEnd(43840);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVTable& causes = *module->LatenessCausesTable;
  ASSERT_TRUE(causes.Active());
  EXPECT_EQ(causes.FieldByName(QStringLiteral("totalSOCount"))->AsInteger(), 0);
  // Null and not 0: without orders there is no base for a share.
  EXPECT_TRUE(causes.FieldByName(QStringLiteral("totalConstrSOPercentage"))->IsNull());
  EXPECT_EQ(Text(&causes, "totalConstrSOPercentage"), QString());
  // With no order to average, the lateness is the largest int, and the display turns it into an
  // empty text.
  EXPECT_EQ(causes.FieldByName(QStringLiteral("SOAvgLateness"))->AsFloat(), 2147483647.0);
  EXPECT_EQ(Text(&causes, "SOAvgLateness"), QString());
  TOVTable& figures = *module->DeliveryPerformanceTable;
  ASSERT_TRUE(figures.Active());
  EXPECT_EQ(figures.FieldByName(QStringLiteral("coCount"))->AsInteger(), 0);
  EXPECT_EQ(Text(&figures, "deliveryPerformanceCOs"), QString());
  EXPECT_EQ(Text(&figures, "lateTotalDemandPercentage"), QString());
}

TEST_F(PlanMonitorTest, TheDemoHasLateOrdersOfABuyerAPlanningGroupAndASiteGroupOfTwoSites) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  const int32_t group = FirstId("BOSiteGroup");
  TOVTable sites(nullptr);
  sites.SetTransaction_(module->ServiceTransaction);
  sites.SetTableName(QStringLiteral("BOSite"));
  sites.AddFieldByName(QStringLiteral("siteGroupP"));
  sites.Open();
  // Number of sites per site group ID.
  QHash<int32_t, int> perGroup;
  for (sites.First(); !sites.Eof(); sites.Next()) ++perGroup[sites.FieldByName(QStringLiteral("siteGroupP"))->AsInteger()];
  sites.Close();
  int32_t twoSites = COVAPIInvalidRecordID;
  // With several such groups the last one met is kept; which one that is does not matter, as the
  // hash has no fixed order.
  for (auto it = perGroup.cbegin(); it != perGroup.cend(); ++it)
    if (it.value() >= 2) twoSites = it.key();
  ASSERT_NE(twoSites, int32_t(COVAPIInvalidRecordID)) << group;
  // Late order lines and supply orders delayed by material constraints under the filter.
  auto late = [&](int32_t filter) {
    // A buyer filter reaches the causes service with this kind only.
    module->ConstraintKind = MaterialConstraints;
    module->SetFilterId(filter);
    applet->RunOnAllDataButtonClick();
    if (!Settle(applet) || !module->DeliveryPerformanceTable->Active() || !module->LatenessCausesTable->Active())
      return false;
    return module->DeliveryPerformanceTable->FieldByName(QStringLiteral("lateCOCount"))->AsInteger() > 0 &&
           module->LatenessCausesTable->FieldByName(QStringLiteral("totalConstrSOCount"))->AsInteger() > 0;
  };
  EXPECT_TRUE(late(twoSites));
  EXPECT_TRUE(late(FirstId("BOPlanningWarehouseItemGroup")));
  TOVTable& buyers = *module->BuyerPlannerTable;
  // The IDs are copied first, so the runs below do not depend on the cursor of the buyer table.
  QList<int32_t> ids;
  for (buyers.First(); !buyers.Eof(); buyers.Next()) ids << buyers.FieldByName(QStringLiteral("id"))->AsInteger();
  bool someBuyer = false;
  // late() stands on the left so that it runs for each buyer; the other way round, the first hit
  // would skip the rest.
  for (int32_t buyer : ids) someBuyer = late(buyer) || someBuyer;
  EXPECT_TRUE(someBuyer);
}

TEST(DeliveryFiguresTest, PercentagesNeedABaseAndTheDeviationMayBeNegative) {
  // Chosen so that the results can be told apart: 7 of 10 lines on time, sales of 590 with 180
  // late, and a late forecast equal to the whole forecast.
  TOVDeliveryStoredFigures lines;
  lines.coCount = 10;
  lines.lateCOCount = 3;
  lines.coSalesRevenues = 590;
  lines.lateCOSalesRevenues = 180;
  lines.endSOCount = 2;
  lines.lateEndSOCount = 1;
  lines.coShipmentValue = 200;
  lines.lateCOShipmentValue = 60;
  lines.forecastDemand = 30;
  lines.lateForecastDemand = 30;
  lines.originalForecast = 50;
  TOVDeliveryDerivedFigures d = DeriveDeliveryFigures(lines);
  // (10 - 3) / 10: a share, not yet multiplied by 100.
  EXPECT_DOUBLE_EQ(*d.deliveryPerformanceCOs, 0.7);
  EXPECT_DOUBLE_EQ(*d.deliveryPerformanceSales, 410.0 / 590.0);
  EXPECT_DOUBLE_EQ(*d.lateEndSOPercentage, 0.5);
  // Shipment value plus forecast: 200 + 30, and for the late part 60 + 30 = 90.
  EXPECT_DOUBLE_EQ(d.totalDemand, 230);
  EXPECT_DOUBLE_EQ(d.lateTotalDemand, 90);
  EXPECT_DOUBLE_EQ(*d.lateTotalDemandPercentage, 90.0 / 230.0);
  // The original forecast less the total demand: 50 - 230.
  EXPECT_DOUBLE_EQ(d.forecastDeviation, -180);
  // A negative base is treated like 0: the share stays without a value. The other bases are left
  // at their defaults.
  for (double revenues : {0.0, -5.0}) {
    TOVDeliveryStoredFigures none;
    none.coSalesRevenues = revenues;
    d = DeriveDeliveryFigures(none);
    EXPECT_FALSE(d.deliveryPerformanceCOs);
    EXPECT_FALSE(d.deliveryPerformanceSales);
    EXPECT_FALSE(d.lateEndSOPercentage);
    EXPECT_FALSE(d.lateTotalDemandPercentage);
  }
}

TEST_F(PlanMonitorTest, AThresholdChangedInTheOptionsIsThePreferenceAndRunsAgain) {
  services->Values[LatenessThresholdPreference] = QStringLiteral("not a number");
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  // A preference that cannot be read as a number gives threshold 0.
  EXPECT_EQ(module->OnTimeThreshold, 0);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  // Cancelled: nothing changes, though the horizon object moved meanwhile.
  const double start = module->HorizonStart, end = module->HorizonEnd;
  {
    TModalDialogHookScope cancel([applet](const TModalDialog& dialog) {
      auto* options = dynamic_cast<TOVDeliveryPerformanceOptionsForm*>(dialog.Window);
      if (!options) return int(mrCancel);
      // Moves the horizon object behind the dialog by a week; after Cancel the module must still
      // hold the old start and end.
      applet->HorizonOptions->Set_AbsoluteStart(applet->HorizonOptions->Get_AbsoluteStart() + 7);
      options->OnTimeThresholdDurationEdit->SetAsSeconds(3 * 86400);
      options->OVModalButtonBarModalButtonClick(nullptr, ovmbCancel);
      return int(mrCancel);
    });
    applet->ShowOptionsDialog();
  }
  EXPECT_EQ(module->HorizonStart, start);
  EXPECT_EQ(module->HorizonEnd, end);
  EXPECT_EQ(module->OnTimeThreshold, 0);
  EXPECT_FALSE(module->NeedsRefresh);
  // Cancel writes nothing back, so even the unreadable text stays.
  EXPECT_EQ(services->Values.value(LatenessThresholdPreference), QStringLiteral("not a number"));
  // OK: the preference, the module and a new run.
  QString shown;
  {
    TModalDialogHookScope ok([&shown](const TModalDialog& dialog) {
      auto* options = dynamic_cast<TOVDeliveryPerformanceOptionsForm*>(dialog.Window);
      if (!options) return int(mrCancel);
      // Notes which tab the dialog opens on.
      shown = options->LatenessTabSheet->PageControl()->ActivePage()->Caption();
      // Two days are stored as seconds, 2 * 86400 = 172800, in the preference and in the module
      // alike.
      options->OnTimeThresholdDurationEdit->SetAsSeconds(2 * 86400);
      options->RequestedDateRadioButton->SetChecked(true);
      options->OVModalButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    });
    applet->ShowOptionsDialog();
  }
  EXPECT_EQ(shown, QStringLiteral("Lateness"));
  EXPECT_EQ(services->Values.value(LatenessThresholdPreference), QStringLiteral("172800"));
  EXPECT_EQ(module->OnTimeThreshold, 172800);
  EXPECT_EQ(module->LatenessBasedOn, 1);
  // OK has started a new run by itself; its arguments can be read once it is over.
  ASSERT_TRUE(Settle(applet));
  // Positions 2 and 3 of this service carry the threshold and the basis.
  EXPECT_EQ(Argument(module->DeliveryPerformanceService, 2).ToInteger(), 172800);
  EXPECT_EQ(Argument(module->DeliveryPerformanceService, 3).ToInteger(), 1);
  // The basis is kept in the class context.
  applet->SaveClassContext();
  applet->ContainedInterface()->Close();
  // Lets the closing of the first form finish before another is opened.
  QCoreApplication::processEvents();
  TOVDeliveryPerformanceForm* again = Open();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->DeliveryModule()->LatenessBasedOn, 1);
  // The threshold returns by way of the preference, the basis by way of the class context saved
  // above.
  EXPECT_EQ(again->DeliveryModule()->OnTimeThreshold, 172800);
}

TEST_F(PlanMonitorTest, AConstraintRowPublishesItsKeysAndTheButtonOpensOrderLateness) {
  // Has to come before Open, because the form decides on its drill-down buttons while it is being
  // made.
  AddDeliveryAnalysis();
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->DrillDownVerbs.size(), 1);
  EXPECT_EQ(applet->DrillDownVerbs.value(applet->OrderLatenessButton), OrderLatenessVerbGUID);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVDeliveryPerformanceDataModule* module = applet->DeliveryModule();
  TOVTable& constraints = *module->ConstraintDataTable;
  bool item = false, resource = false;
  for (constraints.First(); !constraints.Eof(); constraints.Next()) {
    const QString id = constraints.FieldByName(QStringLiteral("constraintP"))->AsString();
    // Read anew for each row, as moving the cursor is what publishes the keys.
    const QStringList context = Context(applet);
    EXPECT_TRUE(context.contains(QStringLiteral("StartDate=") + OleVariant(module->HorizonStart).ToString()));
    if (module->ServiceTransaction->IsA(kResourceClass, id.toInt())) {
      resource = true;
      EXPECT_TRUE(context.contains(QStringLiteral("BOProductionResource.Id=") + id)) << context.join(u' ').toStdString();
      // The key of the other kind must be reset to Null, or one left from an earlier row would go
      // along with this one.
      EXPECT_TRUE(context.contains(QStringLiteral("BOConstraint.Id=Null")));
    } else {
      item = true;
      EXPECT_TRUE(context.contains(QStringLiteral("BOConstraint.Id=") + id)) << context.join(u' ').toStdString();
      EXPECT_TRUE(context.contains(QStringLiteral("ConstraintMode=0")));
      EXPECT_TRUE(context.contains(QStringLiteral("BOProductionResource.Id=Null")));
    }
  }
  // Both branches must have been reached for the check to mean anything.
  EXPECT_TRUE(item && resource);
  applet->ToolbarButtonClick(applet->OrderLatenessButton, false);
  // The browser double notes the verb and the position, 5, instead of opening a view.
  EXPECT_EQ(Browser()->IntoView, QStringList{OrderLatenessVerbGUID + QStringLiteral(" at 5")});
}

TEST_F(PlanMonitorTest, WithoutTheDeliveryAnalysisThereIsNoDrillDownButton) {
  TOVDeliveryPerformanceForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_TRUE(applet->DrillDownVerbs.isEmpty());
  // -1 marks the missing button; no drill-down verb is registered for it either.
  EXPECT_EQ(applet->OrderLatenessButton, -1);
}

// Without access to the standard cost or the sales price the money figures are hidden: their fields invisible and
// their edits in the denied colour, while the counts stay readable.
TEST_F(PlanMonitorTest, WithoutAccessToCostOrPriceTheMoneyFiguresAreHidden) {
  const char* const money[] = {"coSalesRevenues", "deliveryPerformanceSales", "coShipmentValue", "forecastDemand",
                               "totalDemand",     "lateTotalDemand",          "lateTotalDemandPercentage",
                               "forecastDeviation"};
  // Kept so that each pass wraps the original session and not the wrapper of the pass before.
  const ComPtr<IOVSession> connected = document->Session;
  // The empty name denies nothing and serves as the comparison; then either denied field alone
  // must hide all the money figures.
  for (const char* denied : {"", "standardcost", "salesprice"}) {
    SCOPED_TRACE(denied);
    ComPtr<TAnsweringSession> answering = AnsweringSession(connected.get(), QString::fromLatin1(orvane::demo::kScenario));
    if (*denied) answering->DeniedFields << QString::fromLatin1(denied);
    // Swapped in before Open, so the form is made and run under the restricted session.
    document->Session = ComPtr<IOVSession>(static_cast<IOVSession*>(answering.get()));
    TOVDeliveryPerformanceForm* applet = Open();
    ASSERT_TRUE(applet);
    ASSERT_NO_FATAL_FAILURE(RunAll(applet));
    TOVTable& figures = *applet->DeliveryModule()->DeliveryPerformanceTable;
    ASSERT_FALSE(figures.IsEmpty());
    for (const char* name : money) {
      // !*denied is true for the empty name, the one pass in which the fields are visible.
      EXPECT_EQ(figures.FieldByName(QString::fromLatin1(name))->Visible(), !*denied) << name;
      // The edits are found by name: the field name followed by "DBEdit".
      auto* edit = applet->findChild<TOVDBEdit*>(QString::fromLatin1(name) + QStringLiteral("DBEdit"));
      ASSERT_TRUE(edit) << name;
      EXPECT_EQ(edit->GetPaintColor(), *denied ? GetApplicationDeniedColor() : GetApplicationReadOnlyColor()) << name;
    }
    // An order count is no money figure and keeps its read-only colour and its text in all three
    // passes.
    auto* count = applet->findChild<TOVDBEdit*>(QStringLiteral("coCountDBEdit"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->GetPaintColor(), GetApplicationReadOnlyColor());
    EXPECT_FALSE(count->Text().isEmpty());
    // Closed here so that the next pass makes a new form under its own session.
    applet->ContainedInterface()->Close();
    QCoreApplication::processEvents();
  }
}

}  // namespace
