// The Resource Detail applet over a copy of the small demo, fed by a test
// master and a test host; edits are rolled back with the demo copy unless a
// test commits them and reads them back through a second session.

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDurationEdit_CMP.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "controls/OVRadioGroup_CMP.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVNbUnitMarkerEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "tests/plugins/ResourceDetailFixture.h"

namespace {

class ResourceDetailTest : public ResourceDetailFixture {
 protected:
  // A resource with an exception period, an applied setup class and the constraint type asked (0: any).
  int32_t Resource(int constraintType = 0) {
    // Both counts must be above zero, because the tests need periods to edit in the calendar and a
    // class to focus on the setup page. The constraint type is read for the comparison even though
    // 0 skips it.
    return FindResource({"constraintType", "RscExceptionPeriodPV.Count()", "setupClassApplyPV.Count()"},
                        [&](TOVTable& t) {
                          return t.FieldByName(QStringLiteral("RscExceptionPeriodPV.Count()"))->AsInteger() > 0 &&
                                 t.FieldByName(QStringLiteral("setupClassApplyPV.Count()"))->AsInteger() > 0 &&
                                 (constraintType == 0 ||
                                  t.FieldByName(QStringLiteral("constraintType"))->AsInteger() == constraintType);
                        });
  }
  // Listed in the order in which the captions are checked.
  static std::vector<TTabSheet*> Pages(TOVResourceForm* form) {
    return {form->DescriptionTabSheet, form->GraphCalendarTabSheet, form->SetupTabSheet, form->OperationTabSheet,
            form->UDFTabSheet};
  }
  // True only if all pages are in the state asked for, so passing false means that none is
  // enabled, which is more than not all being enabled.
  static bool AllPagesEnabled(TOVResourceForm* form, bool enabled) {
    for (TTabSheet* page : Pages(form))
      if (page->isEnabled() != enabled) return false;
    return true;
  }
  // Shows the month of the date and selects its day to the day `days` later (same month).
  void SelectDays(TOVResourceForm* form, TDateTime first, int days) {
    // The page must be active and its events handled before cells are measured, as the clicks
    // below need the calendar's real layout.
    form->ResourcePageControl->SetActivePage(form->GraphCalendarTabSheet);
    QCoreApplication::processEvents();
    TOVCalendar* calendar = form->Calendar;
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(first, y, m, d);
    calendar->SetYear(y);
    calendar->SetMonth(m);
    // Lets the new month take effect first; GetDayCell answers for the month being shown.
    QCoreApplication::processEvents();
    auto point = [calendar](int day) {
      int col = 0, row = 0;
      calendar->GetDayCell(col, row, day);
      const TRect r = calendar->CellRect(col, row);
      return QPoint(r.Left + r.Width() - 4, r.Top + r.Height() - 4);
    };
    // The plain click sets the first day and the click with Shift extends the selection. From the
    // 10th with `days` 2 the second click lands on the 12th, so three days are selected.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, point(d));
    if (days > 0) QTest::mouseClick(calendar->viewport(), Qt::LeftButton, Qt::ShiftModifier, point(d + days));
  }
  // The first exception period of the resource in a month that has room for `days` more days after it.
  TDateTime ExceptionDay(int32_t resource, int days = 0) {
    for (int32_t id : Ids("BORscExceptionPeriod", {{"resourceP", OleVariant(resource)}})) {
      const TDateTime start = Value(id, "BORscExceptionPeriod", "startDate").ToDouble();
      uint16_t y = 0, m = 0, d = 0;
      DecodeDate(start, y, m, d);
      // 28 days exist in any month, so the sum never leaves it. With `days` 4 a period on the 24th
      // is taken (24 + 4 = 28) and one on the 25th is passed over. The floor drops the time of
      // day.
      if (d + days <= 28) return std::floor(start);
    }
    // Zero stands for no suitable period.
    return 0;
  }
  // The exception periods the calendar holds, those deleted until the next save left out.
  static int LiveExceptions(TOVCalendar* calendar) {
    int live = 0;
    // A comparison adds 1 for a live period and 0 for a deleted one; Count() alone would not drop
    // when a period is deleted, because its entry stays until the save.
    for (int i = 0; i < calendar->ExceptionPeriods()->Count(); ++i)
      live += calendar->ExceptionPeriods()->GetItems(i)->State != ovpsDeleted;
    return live;
  }
  // Counts the recorded dialogs whose whole text is this message, leaving other dialogs in `shown`
  // out of it.
  int TimeZoneQuestions() const { return int(shown.count(services->Texts.value(12481))); }
};

// Runs twice, because the time fence depends on the constraint type: enabled for 3, disabled for
// 1. Each round compares the controls with values read through the separate session.
TEST_F(ResourceDetailTest, TheFivePagesShowTheResourceAsTheLibraryReadsIt) {
  for (int constraintType : {3, 1}) {
    SCOPED_TRACE(constraintType);
    TOVResourceForm* detail = OpenDetail();
    ASSERT_TRUE(detail);
    // Without a master's resource there is nothing to edit, so the pages start disabled.
    EXPECT_TRUE(AllPagesEnabled(detail, false));
    QStringList captions;
    for (TTabSheet* page : Pages(detail)) captions << page->Caption();
    EXPECT_EQ(captions, QStringList({"Description", "Calendar", "Setup", "Operations", "User-defined Fields"}));
    const int32_t resource = Resource(constraintType);
    ASSERT_NE(resource, COVAPIInvalidRecordID);
    ShowResource(detail, resource);
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_TRUE(AllPagesEnabled(detail, true));
    EXPECT_EQ(detail->CodeDBEdit->Text(), Value(resource, "BOProductionResource", "code").ToString());
    EXPECT_EQ(detail->DescriptionEdit->Text(), Value(resource, "BOProductionResource", "description").ToString());
    // The resource stores the site as an id while the control shows a code, so the expected text
    // takes a second read; the group and the calendar work the same way.
    const int32_t site = Value(resource, "BOProductionResource", "siteP").ToInteger();
    EXPECT_EQ(detail->SiteDBEdit->Text(), Value(site, "BOSite", "code").ToString());
    const int32_t group = Value(resource, "BOProductionResource", "resourceGroupP").ToInteger();
    EXPECT_EQ(detail->ResourceGroupEdit->Text(), Value(group, "BOResourceGroup", "code").ToString());
    EXPECT_EQ(detail->TimeFenceEdit->isEnabled(), constraintType == 3);
    // The calendar page: the resource's calendar.
    const int32_t calendar = Value(resource, "BOProductionResource", "calendarP").ToInteger();
    EXPECT_TRUE(detail->CalendarCheckBox->Checked());
    EXPECT_EQ(detail->CalendarButtonEdit->Text(), Value(calendar, "BOCalendar", "code").ToString());
    // The setup page: applied and available classes split the setup classes.
    EXPECT_EQ(detail->DataModule->AppliedSetupClassTable->RecordCount() +
                  detail->DataModule->AvailableSetupClassTable->RecordCount(),
              Ids("BOSetupClass").size());
    EXPECT_TRUE(detail->DefaultSetupClassDurationEdit->isEnabled());
    EXPECT_FALSE(detail->ConstraintTypeComboBox->currentText().isEmpty());
    // The operations page: its standard operations by their unique codes.
    QStringList operations, expected;
    TOVTable* potentials = detail->DataModule->PotentialResourceTable;
    for (potentials->First(); !potentials->Eof(); potentials->Next())
      operations << potentials->FieldByName(QStringLiteral("operationP.uniqueCode"))->AsString();
    for (int32_t id : Ids("BOPotentialResource", {{"resourceP", OleVariant(resource)}, {"operationP.cls", 80}})) {
      expected << Value(id, "BOPotentialResource", "operationP.uniqueCode").ToString();
      // A unique code has three parts joined by slashes, hence two of them.
      EXPECT_EQ(expected.last().count(u'/'), 2) << expected.last().toStdString();
    }
    // Both lists are sorted, since the applet's table and the direct read need not agree on the
    // order.
    std::sort(operations.begin(), operations.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(operations, expected);
    // Two empty lists would be equal as well, so this makes sure that operations were compared.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(detail->OperationsDBGrid->DataSource()->DataSet(), potentials);
    // The user-defined fields page is bound to the resource.
    EXPECT_EQ(detail->UDFPanel->DataSource(), detail->ResourceDataSource);
    // Constraint type 3 chosen in the applet enables the fence, another disables it.
    TOVTable* table = detail->DataModule->ProductionResourceTable;
    table->Edit();
    // Crosses the border in either direction: 3 becomes 2 and disables the fence, 1 becomes 3 and
    // enables it.
    table->FieldByName(QStringLiteral("constraintType"))->SetAsInteger(constraintType == 3 ? 2 : 3);
    // The control follows the field while the record is still being edited, before any Post.
    EXPECT_EQ(detail->TimeFenceEdit->isEnabled(), constraintType != 3);
    table->Cancel();
    // The applet is closed and its posted events are delivered before the next round opens it
    // again.
    detail->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
}

// Compares the number of entries in the calendar with the rows behind them, then looks at the
// shapes drawn for one month.
TEST_F(ResourceDetailTest, TheCalendarShowsPeriodsRedExceptionPeriodsAndUnitMarkers) {
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t resource = Resource();
  ShowResource(detail, resource);
  TOVCalendar* calendar = detail->Calendar;
  const int32_t calendarId = Value(resource, "BOProductionResource", "calendarP").ToInteger();
  EXPECT_EQ(calendar->NormalPeriods()->Count(), Ids("BOPeriod", {{"calendarP", OleVariant(calendarId)}}).size());
  EXPECT_EQ(calendar->ExceptionPeriods()->Count(),
            Ids("BORscExceptionPeriod", {{"resourceP", OleVariant(resource)}}).size());
  EXPECT_EQ(calendar->NbUnitMarkers()->Count(),
            Ids("BOUnitException", {{"productionResourceP", OleVariant(resource)}}).size());
  EXPECT_EQ(calendar->NbUnitMarkers()->Count(), 2);
  EXPECT_EQ(calendar->DefaultNbUnits(), Value(resource, "BOProductionResource", "defNbrUnits").ToInteger());
  // The month of an exception period shows it in red, its normal periods in black.
  SelectDays(detail, ExceptionDay(resource), 0);
  ASSERT_FALSE(calendar->ExceptionPeriodShapes().empty());
  EXPECT_EQ(calendar->ExceptionPeriodShapes().front()->Brush().Color(), clRed);
  ASSERT_FALSE(calendar->PeriodShapes().empty());
  EXPECT_EQ(calendar->PeriodShapes().front()->Brush().Color(), clBlack);
  EXPECT_EQ(calendar->GetColor(3), clRed);
  // The month and year boxes follow the calendar.
  EXPECT_EQ(detail->MonthComboBox->ItemIndex() + 1, calendar->GetMonth());
}

// Context lists the entries by index, so these comparisons fix their order as well as their
// values.
TEST_F(ResourceDetailTest, ThePublishedContextCopiesTheMastersResourceKeysAndAddsTheResource) {
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // An operation of a manufacturing process, then one whose process is of another kind.
  const int32_t resource = Resource();
  Show(detail, {{QStringLiteral("BOResourceGroup.Id"), OleVariant(7)},
                {QStringLiteral("BOSite.Id"), OleVariant(3)},
                {QStringLiteral("BOProductionResource.Id"), OleVariant(resource)}});
  TOVTable* potentials = detail->DataModule->PotentialResourceTable;
  ASSERT_FALSE(potentials->IsEmpty());
  // The applet publishes the operation in focus, so the expected ids are taken from the first row.
  potentials->First();
  const QString calendar = Value(resource, "BOProductionResource", "calendarP").ToString();
  const QString operation = potentials->FieldByName(QStringLiteral("operationP"))->AsString();
  const QString process = potentials
                              ->FieldByName(QStringLiteral("operationP.[BOStandardOperation].processStepP.sourcingProcessP"))
                              ->AsString();
  // The process must have class 77 for its id to be published under the manufacturing process key.
  EXPECT_EQ(Value(process.toInt(), "BOSourcingProcess", "cls").ToInteger(), 77);
  // The site key of the master is not passed on. The resource appears twice, once copied from the
  // master and once added by the applet, followed by its calendar, process and operation.
  EXPECT_EQ(Context(detail), (QStringList{QStringLiteral("BOResourceGroup.Id=7"),
                                          QStringLiteral("BOProductionResource.Id=%1").arg(resource),
                                          QStringLiteral("BOProductionResource.Id=%1").arg(resource),
                                          QStringLiteral("BOCalendar.Id=") + calendar,
                                          QStringLiteral("BOManufacturingProcess.Id=") + process,
                                          QStringLiteral("BOOperation.Id=") + operation}));
  // No resource: the four keys with Null.
  Show(detail, {{QStringLiteral("BOResourceGroup.Id"), OleVariant(7)}});
  EXPECT_EQ(Context(detail), (QStringList{QStringLiteral("BOResourceGroup.Id=7"),
                                          QStringLiteral("BOProductionResource.Id=Null"),
                                          QStringLiteral("BOManufacturingProcess.Id=Null"),
                                          QStringLiteral("BOCalendar.Id=Null"), QStringLiteral("BOOperation.Id=Null")}));
}

// Checks the two ends of loading: an object the applet cannot show empties it, and a resource it
// already shows is not loaded again.
TEST_F(ResourceDetailTest, AGroupOrCapacityResourceDisablesThePagesAndTheSameResourceReloadsNothing) {
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t resource = Resource();
  const int32_t group = Ids("BOResourceGroup").front();
  const int32_t storage = Ids("BOStorageResource").front();
  const QString loads = QStringLiteral("+TOVResourceForm.RefreshForm : Enter");
  // The last pair sends a storage resource's id under the production resource key. The key alone
  // is not enough for the applet; the object must be of the right kind.
  for (const auto& [key, id] : {std::pair{"BOResourceGroup.Id", group}, {"BOStorageResource.Id", storage},
                                {"BOProductionResource.Id", storage}}) {
    SCOPED_TRACE(key);
    // Shows a proper resource first in each round, so that the disabled pages are a change and not
    // a leftover of the round before.
    ShowResource(detail, resource);
    ASSERT_TRUE(AllPagesEnabled(detail, true));
    Show(detail, {{QString::fromLatin1(key), OleVariant(id)}});
    EXPECT_TRUE(AllPagesEnabled(detail, false));
    EXPECT_FALSE(detail->DataModule->ProductionResourceTable->Active());
    EXPECT_EQ(detail->Calendar->NormalPeriods()->Count(), 0);
  }
  ShowResource(detail, resource);
  // Counted once the resource is loaded again; showing it a second time must not add another entry
  // to the trace.
  const int before = Traced(loads);
  ShowResource(detail, resource);
  EXPECT_EQ(Traced(loads), before);
  EXPECT_TRUE(AllPagesEnabled(detail, true));
}

TEST_F(ResourceDetailTest, SetupViewAutomaticShowsTheMatrixUpToTheThreshold) {
  // The first applied class of the resource gets values until it has 5, then a sixth.
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // Key 7 selects the setup view and key 8 the largest number of values for which the automatic
  // view uses the matrix. Both are set before the resource is shown.
  services->Values[QStringLiteral("7")] = QStringLiteral("a");
  services->Values[QStringLiteral("8")] = QStringLiteral("5");
  ShowResource(detail, resource);
  const int32_t setupClass = detail->DataModule->AppliedSetupClassTable->GetRecordID();
  auto addValues = [&](int total) {
    TOVTable values(nullptr);
    // Uses the applet's own transaction, so the new values are visible to RefreshSetup without a
    // commit.
    values.SetTransaction(detail->GetTopBRTriggerTransaction().get());
    values.SetTableName(QStringLiteral("BOSetupValue"));
    for (const char* field : {"code", "setupClassP"}) values.AddFieldByName(QString::fromLatin1(field));
    values.Open();
    // Continues from the values already there. With 3 in the class and a total of 5 it adds EXTRA3
    // and EXTRA4; if the total is already reached it adds nothing.
    for (int n = int(Ids("BOSetupValue", {{"setupClassP", OleVariant(setupClass)}}, values.Transaction().get()).size());
         n < total; ++n) {
      values.Insert();
      values.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("EXTRA%1").arg(n));
      values.FieldByName(QStringLiteral("setupClassP"))->SetAsInteger(setupClass);
      values.Post();
    }
  };
  // The threshold itself still counts as small: 5 values with a limit of 5 give the matrix, 6 give
  // the grids.
  for (const auto& [values, matrix] : {std::pair{5, true}, {6, false}}) {
    SCOPED_TRACE(values);
    addValues(values);
    detail->RefreshSetup();
    EXPECT_EQ(detail->DataModule->SetupValueTable->RecordCount(), values);
    EXPECT_EQ(detail->MatrixTabSheet->TabVisible(), matrix);
    EXPECT_EQ(detail->DefaultDurTabSheet->TabVisible(), !matrix);
    EXPECT_EQ(detail->ValueTransitionTabSheet->TabVisible(), !matrix);
    EXPECT_EQ(detail->SetupPageControl->ActivePage(), matrix ? detail->MatrixTabSheet : detail->DefaultDurTabSheet);
  }
  // "m" always gives the matrix, an empty view the grids.
  for (const auto& [view, matrix] : {std::pair{"m", true}, {"", false}}) {
    services->Values[QStringLiteral("7")] = QString::fromLatin1(view);
    detail->RefreshSetup();
    EXPECT_EQ(detail->MatrixTabSheet->TabVisible(), matrix) << view;
  }
}

// With no class to focus on, the setup page must be quiet without blocking the user from adding a
// first class.
TEST_F(ResourceDetailTest, AResourceWithoutActiveSetupClassHasNoDefaultDuration) {
  const int32_t resource = FindResource({"setupClassApplyPV.Count()"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("setupClassApplyPV.Count()"))->AsInteger() == 0;
  });
  ASSERT_NE(resource, COVAPIInvalidRecordID);
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  EXPECT_FALSE(detail->DefaultSetupClassDurationEdit->isEnabled());
  // The edit is reset as well as disabled, so the duration of an earlier class cannot linger.
  EXPECT_EQ(detail->DefaultSetupClassDurationEdit->Value(), 0);
  EXPECT_FALSE(detail->DataModule->SetupClassOverrideTable->Active());
  EXPECT_FALSE(detail->DataModule->StartValueTable->Active());
  // Removing needs an applied class, while adding is still possible.
  EXPECT_FALSE(detail->RemoveSpeedButton->isEnabled());
  EXPECT_TRUE(detail->AddSpeedButton->isEnabled());
}

// Adding offers OK and Cancel only; editing an existing period keeps Apply.
TEST_F(ResourceDetailTest, TheAddDialogsOfferOkAndCancelOnly) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  // Starts on the day after an existing exception period; the room of 4 days asked for keeps both
  // selected days in the same month.
  SelectDays(detail, ExceptionDay(resource, 4) + 1, 1);
  QStringList offered;
  answer = [&](const TModalDialog& dialog) {
    TOVModalButtonBar* bar = nullptr;
    if (auto* period = dynamic_cast<TOVPeriodEditionDialog*>(dialog.Window)) bar = period->ButtonBar;
    else if (auto* marker = dynamic_cast<TOVNbUnitMarkerEditionDialog*>(dialog.Window)) bar = marker->ButtonBar;
    else return int(mrYes);
    QString shown;
    // The names are collected in a fixed order, so a bar with all three buttons would read "OK
    // Cancel Apply" and fail the check on the ending.
    for (auto [button, name] : {std::pair{ovmbOk, "OK"}, {ovmbCancel, "Cancel"}, {ovmbApply, "Apply"}})
      if (bar->Buttons().Contains(button)) shown += QString::fromLatin1(name) + u' ';
    offered << dialog.Caption + QStringLiteral(": ") + shown.trimmed();
    // Saves a picture of each dialog only if OV_SHOT_DIR is set. The list has already grown, so
    // the files are numbered from 1.
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) dialog.Window->grab().save(shots + QStringLiteral("/add-dialog-%1.png").arg(offered.size()));
    // Cancelling leaves the calendar as it was; only the offered buttons matter here.
    return int(mrCancel);
  };
  detail->AddExceptionPeriodMenuClick();
  detail->AddNumberofUnitsExceptionMenuClick();
  // One entry for each of the two dialogs; without this the loop below would pass on an empty
  // list.
  ASSERT_EQ(offered.size(), 2);
  for (const QString& dialog : offered) EXPECT_TRUE(dialog.endsWith(QStringLiteral(": OK Cancel"))) << dialog.toStdString();
}

// One dialog is answered for a selection of three days, and each day must get a period of its own
// that survives the commit.
TEST_F(ResourceDetailTest, AddingAnExceptionPeriodOverThreeDaysAddsThreeAndIsCommitted) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  const int before = detail->Calendar->ExceptionPeriods()->Count();
  const TDateTime first = ExceptionDay(resource, 4) + 1;
  SelectDays(detail, first, 2);
  // The difference counts the steps between the days, so 2 means three selected days.
  ASSERT_EQ(detail->Calendar->GetEndDateSelection() - detail->Calendar->GetStartDateSelection(), 2);
  answer = [](const TModalDialog& dialog) {
    if (auto* period = dynamic_cast<TOVPeriodEditionDialog*>(dialog.Window)) {
      // Nobody presses a button while the hook stands in for the dialog, so the handler that takes
      // over the entered values is called directly before OK is returned.
      period->ButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    }
    return int(mrYes);
  };
  detail->AddExceptionPeriodMenuClick();
  EXPECT_EQ(detail->Calendar->ExceptionPeriods()->Count(), before + 3);
  EXPECT_TRUE(detail->CalendarModified);
  EXPECT_TRUE(detail->GetDirty());
  // Committing saves the calendar's changes and clears its modified flag.
  detail->Commit();
  EXPECT_FALSE(detail->CalendarModified);
  Reread();
  QList<double> starts;
  for (int32_t id : Ids("BORscExceptionPeriod", {{"resourceP", OleVariant(resource)}})) {
    const double start = Value(id, "BORscExceptionPeriod", "startDate").ToDouble();
    // Takes in just the three selected days, so exception periods that the resource already had do
    // not disturb the list.
    if (start >= first && start < first + 3)
      starts << std::round((start - first) * 24 * 60) << std::round(
                    (Value(id, "BORscExceptionPeriod", "endDate").ToDouble() - start) * 24 * 60);
  }
  std::sort(starts.begin(), starts.end());
  // Offsets 0, 1440 and 2880 are the starts of the three days, and 480 three times is the length
  // of eight hours; sorting mixes the two kinds.
  EXPECT_EQ(starts, (QList<double>{0, 480, 480, 480, 1440, 2880}));
}

// Walks the question through its states: refused it stays armed, accepted it is silent for later
// period edits, and a commit arms it again.
TEST_F(ResourceDetailTest, TheTimeZoneQuestionComesOncePerRefreshBeforePeriodEditsOnly) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  SelectDays(detail, ExceptionDay(resource), 0);
  TOVCalendar* calendar = detail->Calendar;
  // Refused: nothing changes and the question stays.
  answer = [](const TModalDialog&) { return int(mrNo); };
  // Live periods are counted because a deleted one keeps its entry in the calendar until the save.
  const int exceptions = LiveExceptions(calendar);
  detail->DeleteExceptionPeriodMenuClick();
  EXPECT_EQ(TimeZoneQuestions(), 1);
  EXPECT_EQ(LiveExceptions(calendar), exceptions);
  EXPECT_FALSE(detail->CalendarModified);
  // A refusal is not remembered as an answer, so the next period edit has to ask again.
  EXPECT_TRUE(detail->AskTimeZone);
  // Unit exceptions never ask.
  answer = [](const TModalDialog& dialog) {
    if (auto* marker = dynamic_cast<TOVNbUnitMarkerEditionDialog*>(dialog.Window)) {
      marker->ButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    }
    return int(mrYes);
  };
  // Unit exceptions leave the count at 1 although the question is still armed.
  detail->DeleteNumberofUnitsExceptionMenuClick();
  EXPECT_EQ(TimeZoneQuestions(), 1);
  // Accepted once, then no more until the transaction is refreshed.
  detail->DeleteExceptionPeriodMenuClick();
  EXPECT_EQ(TimeZoneQuestions(), 2);
  EXPECT_EQ(LiveExceptions(calendar), exceptions - 1);
  // A different kind of period edit, yet covered by the answer already given.
  detail->DeletePeriodMenuClick();
  EXPECT_EQ(TimeZoneQuestions(), 2);
  // The commit refreshes the transaction, and with it the question becomes due once more.
  detail->Commit();
  EXPECT_TRUE(detail->AskTimeZone);
  detail->DeletePeriodMenuClick();
  EXPECT_EQ(TimeZoneQuestions(), 3);
}

TEST_F(ResourceDetailTest, APeriodOutsideTheCalendarsRangeShowsTheTwoLimitDates) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  // The last day of the permitted range, so the selection itself is still valid.
  SelectDays(detail, EncodeDate(2038, 1, 17), 0);
  const int before = detail->Calendar->ExceptionPeriods()->Count();
  answer = [](const TModalDialog& dialog) {
    if (auto* period = dynamic_cast<TOVPeriodEditionDialog*>(dialog.Window)) {
      // Starting at 23:00 leaves one hour of the last day, and the period runs past the range.
      period->StartTimeEdit->SetTime(EncodeTime(23, 0, 0, 0));
      period->ButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    }
    return int(mrYes);
  };
  detail->AddExceptionPeriodMenuClick();
  // Fills the message's two placeholders with the first and last permitted dates. The replacement
  // works on a copy, so the services' text is not changed.
  const QString limits = services->Texts.value(12454)
                             .replace(QStringLiteral("%0:s"), DateToStr(EncodeDate(1970, 1, 2)))
                             .replace(QStringLiteral("%1:s"), DateToStr(EncodeDate(2038, 1, 17)));
  // The last dialog is compared, since the time zone question may come before it.
  EXPECT_EQ(shown.last(), limits);
  EXPECT_EQ(detail->Calendar->ExceptionPeriods()->Count(), before);
}

// Exception periods cannot exist without a calendar, so unticking the box clears the field, the
// table and the drawn periods together.
TEST_F(ResourceDetailTest, UntickingCalendarRemovesTheCalendarAndEveryExceptionPeriod) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  // Unticking has an effect only if the resource starts with a calendar.
  ASSERT_TRUE(detail->CalendarCheckBox->Checked());
  detail->CalendarCheckBox->SetChecked(false);
  EXPECT_TRUE(detail->DataModule->ProductionResourceTable->FieldByName(QStringLiteral("calendarP"))->IsNull());
  EXPECT_TRUE(detail->DataModule->RscExceptionPeriodTable->IsEmpty());
  EXPECT_EQ(detail->Calendar->ExceptionPeriods()->Count(), 0);
  EXPECT_EQ(detail->Calendar->NormalPeriods()->Count(), 0);
  // Without a calendar there is nothing to make an exception to, while the number of units can
  // still vary by date.
  EXPECT_FALSE(detail->AddExceptionPeriodMenuItem->Visible());
  EXPECT_TRUE(detail->AddNumberofUnitsExceptionMenuItem->Visible());
}

TEST_F(ResourceDetailTest, ADoubleClickEditOfAnExceptionPeriodIsCommitted) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  TOVCalendar* calendar = detail->Calendar;
  ASSERT_GT(calendar->ExceptionPeriods()->Count(), 0);
  TOVPeriod* period = calendar->ExceptionPeriods()->GetItems(0)->Period();
  // Kept as the key for finding the row after the commit, because the edit changes the duration
  // and not the start.
  const TDateTime start = period->BeginDate();
  answer = [](const TModalDialog& dialog) {
    if (auto* edit = dynamic_cast<TOVPeriodEditionDialog*>(dialog.Window)) {
      // 5400 seconds are an hour and a half, checked first in the calendar and then in the stored
      // dates.
      edit->DurationUnitEdit->SetAsSeconds(5400);
      edit->ButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    }
    return int(mrYes);
  };
  // Calls the handler of the double click with the period itself, so the test does not depend on
  // where its shape is drawn.
  detail->CalendarPeriodDblClick(period);
  EXPECT_EQ(period->GetDuration(), 5400);
  detail->Commit();
  // A failed save reports itself in a dialog with this text. Other dialogs are allowed, which is
  // why the list is filtered and not expected to be empty.
  ASSERT_TRUE(shown.filter(QStringLiteral("Save Resource Detail")).isEmpty()) << shown.join(u'|').toStdString();
  Reread();
  int found = 0;
  for (int32_t id : Ids("BORscExceptionPeriod", {{"resourceP", OleVariant(resource)}})) {
    const double begin = Value(id, "BORscExceptionPeriod", "startDate").ToDouble();
    // Dates are fractions of a day, so 1e-6 allows a difference of less than a tenth of a second.
    if (std::abs(begin - start) > 1e-6) continue;
    ++found;
    EXPECT_NEAR((Value(id, "BORscExceptionPeriod", "endDate").ToDouble() - begin) * 86400, 5400, 1);
  }
  // Exactly one row: zero would mean that the loop compared nothing, two that the edit added a
  // period instead of changing it.
  EXPECT_EQ(found, 1);
}

// Follows one changed cell from the matrix to the stored override, then checks that the setup
// class applet's message lays the page out again.
TEST_F(ResourceDetailTest, SavingWritesTheMatrixAndTheBroadcastReloadsTheSetup) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // Forces the matrix whatever the number of values, as the edit below needs it.
  services->Values[QStringLiteral("7")] = QStringLiteral("m");
  ShowResource(detail, resource);
  TOVSetupMatrixGrid* matrix = detail->SetupMatrixGrid;
  ASSERT_TRUE(detail->MatrixTabSheet->TabVisible());
  // Row and column 1 hold the default durations; the values start at 2.
  ASSERT_GT(matrix->ColCount(), 3);
  ASSERT_GT(matrix->RowCount(), 3);
  // Column 0 and row 0 hold the value codes. Row 2 is the first value and column 3 the second, so
  // the transition runs between two different values.
  const QString from = matrix->Cells(0, 2), to = matrix->Cells(3, 0);
  // A duration unlikely to occur otherwise, so the stored row can be recognised.
  matrix->AdjustValueTransition(from, to, 4321);
  EXPECT_TRUE(detail->MatrixModified);
  detail->Commit();
  EXPECT_FALSE(detail->MatrixModified);
  Reread();
  bool stored = false;
  // An override belongs to a resource only through its value and class overrides, so the resource
  // is reached by a path. One row must match in resource, duration and both codes; once found,
  // later rows are not read.
  for (int32_t id : Ids("BOValueTransitionOverride"))
    stored = stored ||
             (Value(id, "BOValueTransitionOverride", "setupValueOverrideFromP.setupClassOverrideP.productionResourceP")
                  .ToInteger() == resource && (Value(id, "BOValueTransitionOverride", "duration").ToInteger() == 4321 &&
                        Value(id, "BOValueTransitionOverride", "setupValueOverrideFromP.setupValueP.code").ToString() ==
                            from &&
                        Value(id, "BOValueTransitionOverride", "setupValueOverrideToP.setupValueP.code").ToString() == to));
  EXPECT_TRUE(stored);
  // The setup class applet's broadcast shows the setup again as the preferences say.
  services->Values[QStringLiteral("7")] = QString();
  services->SendToChannel(SetupMatrixSavedChannel, nullptr, OleVariant(), true);
  EXPECT_FALSE(detail->MatrixTabSheet->TabVisible());
  EXPECT_TRUE(detail->DefaultDurTabSheet->TabVisible());
}

// Uses requests of the host instead of a master: the applet has no resource until the first one
// creates it.
TEST_F(ResourceDetailTest, TheHostsRequestsAddAndDeleteAResourceAndTellTheSelector) {
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t site = Ids("BOSite").front();
  const int32_t group = Ids("BOResourceGroup").front();
  // After the leading number the request carries the code, the group and the site, which are
  // checked on the new record below.
  Notify(detail, QStringLiteral("AddProductionResource"),
         VarArrayOf({OleVariant(116), OleVariant(QStringLiteral("NEW-R1")), OleVariant(group), OleVariant(site)}));
  ASSERT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  TOVTable* table = detail->DataModule->ProductionResourceTable;
  // The table stands on the record it has just added, so its id is the one the selector must be
  // told.
  const int32_t added = table->GetRecordID();
  EXPECT_EQ(table->FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("NEW-R1"));
  EXPECT_EQ(table->FieldByName(QStringLiteral("resourceGroupP"))->AsInteger(), group);
  EXPECT_EQ(table->FieldByName(QStringLiteral("siteP"))->AsInteger(), site);
  EXPECT_EQ(table->FieldByName(QStringLiteral("defNbrUnits"))->AsInteger(), 1);
  EXPECT_EQ(detail->ResourcePageControl->ActivePage(), detail->DescriptionTabSheet);
  // The node is announced under no parent, with an empty token and -1, and the text is empty
  // although the resource has a code.
  EXPECT_EQ(selector->Calls,
            QStringList{QStringLiteral("NodeAdded '' -1 BOProductionResource.Id %1 ''").arg(added)});
  Notify(detail, QStringLiteral("DeleteProductionResource"), OleVariant(1));
  // The id was kept from the addition, since the table no longer stands on that record after the
  // deletion.
  EXPECT_EQ(selector->Calls.last(), QStringLiteral("NodeDeleted BOProductionResource.Id %1").arg(added));
  EXPECT_FALSE(table->FindRecordID(added));
}

}  // namespace

namespace {

// Picks no group at all, so the move must show both as a Null reference in the record and as a
// move to the top level in the selector.
TEST_F(ResourceDetailTest, TheGroupButtonMovesTheResourceAndTellsTheSelector) {
  const int32_t resource = Resource();
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  EXPECT_TRUE(detail->ResourceGroupEdit->ButtonEnabled());
  QString caption;
  answer = [&](const TModalDialog& dialog) {
    auto* picker = dynamic_cast<TOVModalResourceGroupPicker*>(dialog.Window);
    // Any dialog but the picker is cancelled, which leaves the caption empty and makes the check
    // below fail.
    if (!picker) return int(mrCancel);
    caption = dialog.Caption;
    // The first choice stands for no group. The click and button handlers are then called
    // directly, as the hook replaces the user's input.
    picker->ResourceGroupRadioGroup->SetItemIndex(0);
    picker->ResourceGroupRadioGroupClick(nullptr);
    picker->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return int(mrOk);
  };
  detail->ResourceGroupEditButtonClick();
  EXPECT_EQ(caption, services->Texts.value(12411));
  EXPECT_TRUE(detail->DataModule->ProductionResourceTable->FieldByName(QStringLiteral("resourceGroupP"))->IsNull());
  // The empty token and -1 say that the resource now has no parent node.
  EXPECT_EQ(selector->Calls,
            QStringList{QStringLiteral("NodeMoved BOProductionResource.Id %1 '' -1").arg(resource)});
}

}  // namespace
