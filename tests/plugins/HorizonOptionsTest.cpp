// The horizon options object of a holder in a document whose last on-hand
// update the test sets, and the horizon page in the holder's options dialog.

#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/plugins/CoreOptionsFixture.h"

using HorizonOptionsTest = CoreOptionsTest;

// ---- The options object

TEST_F(HorizonOptionsTest, StartAndEndFollowTheModeFromTheDocumentsLastOnHandUpdate) {
  const struct {
    const char* name;
    // Mode 1 derives the dates from the current date and mode 0 takes the absolute ones. With any
    // other value, here 2, both dates read as zero even though an absolute span is set.
    int32_t mode;
    TOVGroupMode group;
    int32_t quantity;
    TDateTime absoluteStart, absoluteEnd, start, end;
  } rows[] = {
      {"months, one", 1, ovgrOneMonth, 1, 0, 0, At(2000, 3, 1), At(2000, 4, 1)},
      {"months, three", 1, ovgrOneMonth, 3, 0, 0, At(2000, 3, 1), At(2000, 6, 1)},
      {"days, one", 1, ovgrOneDay, 1, 0, 0, At(2000, 3, 15), At(2000, 3, 16)},
      // 2000-03-15 is a Wednesday; weeks start on Sunday by default.
      {"weeks, two", 1, ovgrOneWeek, 2, 0, 0, At(2000, 3, 12), At(2000, 3, 26)},
      {"years, one", 1, ovgrOneYear, 1, 0, 0, At(2000, 1, 1), At(2001, 1, 1)},
      {"absolute, cut to days", 0, ovgrOneMonth, 1, At(2000, 1, 10, 14, 30), At(2000, 1, 20, 8), At(2000, 1, 10),
       At(2000, 1, 20)},
      {"another mode", 2, ovgrOneMonth, 1, At(2000, 1, 10), At(2000, 1, 20), 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new holder for each row, so no setting of an earlier row can leak into the next.
    TDialogOwner* of = MakeHolder();
    ComPtr<IOVHorizonOptions> horizon = Horizon(of);
    ASSERT_TRUE(horizon);
    horizon->Set_Mode(row.mode);
    horizon->Set_RelativeGroupMode(row.group);
    horizon->Set_RelativeQuantity(row.quantity);
    horizon->Set_AbsoluteEnd(row.absoluteEnd);
    // The start goes in last. It never lies after the end just written, so the setter leaves that
    // end where it is.
    horizon->Set_AbsoluteStart(row.absoluteStart);
    // The current date keeps its time of day; only the dates derived from it are cut.
    EXPECT_EQ(horizon->Get_CurrentDate(), At(2000, 3, 15, 10));
    EXPECT_DOUBLE_EQ(horizon->Get_StartDate(), row.start);
    // A relative horizon starts at the beginning of the period holding the current date and ends
    // the given number of periods later, that day itself excluded. Two weeks around Wednesday
    // 2000-03-15 start on Sunday the 12th and end 14 days on, on the 26th.
    EXPECT_DOUBLE_EQ(horizon->Get_EndDate(), row.end);
  }
}

TEST_F(HorizonOptionsTest, SettersKeepTheQuantityPositiveAndTheAbsoluteSpanInOrder) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  for (int32_t quantity : {0, -5}) {
    // Storing 7 first proves that the 1 read below comes from the setter's correction, not from
    // the default or the previous pass.
    horizon->Set_RelativeQuantity(7);
    horizon->Set_RelativeQuantity(quantity);
    EXPECT_EQ(horizon->Get_RelativeQuantity(), 1) << quantity;
  }
  // Whichever bound is written last wins. A bound that would end up on the wrong side is pulled to
  // the same value, which leaves an empty span rather than a reversed one.
  horizon->Set_AbsoluteStart(At(2000, 1, 10));
  horizon->Set_AbsoluteEnd(At(2000, 1, 20));
  horizon->Set_AbsoluteEnd(At(2000, 1, 5));  // before the start: the start follows
  EXPECT_EQ(horizon->Get_AbsoluteStart(), At(2000, 1, 5));
  EXPECT_EQ(horizon->Get_AbsoluteEnd(), At(2000, 1, 5));
  horizon->Set_AbsoluteStart(At(2000, 2, 1));  // after the end: the end follows
  EXPECT_EQ(horizon->Get_AbsoluteStart(), At(2000, 2, 1));
  EXPECT_EQ(horizon->Get_AbsoluteEnd(), At(2000, 2, 1));

  // Relative settings do not move an absolute horizon already read, and back.
  horizon->Set_Mode(0);
  // The start is still 2000-02-01 from the step above, so this end is in order and moves nothing
  // else.
  horizon->Set_AbsoluteEnd(At(2000, 2, 11));
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 2, 11));
  horizon->Set_RelativeQuantity(4);
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 2, 11));
  // Switching the mode brings in the quantity stored meanwhile: four months from 2000-03-01 end on
  // 2000-07-01.
  horizon->Set_Mode(1);
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 7, 1));
  horizon->Set_AbsoluteEnd(At(2000, 2, 20));
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 7, 1));
}

TEST_F(HorizonOptionsTest, HasChangedTellsAfterARefreshWhetherTheHorizonMoved) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  ComPtr<IOVOptions> options = Persisted(holder);
  EXPECT_FALSE(horizon->Get_HasChanged());  // nothing read yet
  EXPECT_EQ(horizon->Get_StartDate(), At(2000, 3, 1));
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 4, 1));
  EXPECT_FALSE(horizon->Get_HasChanged());  // just read

  // The document's date alone changes nothing in the options object; Refresh makes it read the
  // date again.
  document->Inner->LastOnHandUpdate = At(2000, 3, 28);  // the same month
  options->Refresh();
  // The current date moved by 13 days, but the month around it still gives March 1 to April 1.
  // Only the resulting horizon counts as a change, not the date behind it.
  EXPECT_FALSE(horizon->Get_HasChanged());
  EXPECT_EQ(horizon->Get_CurrentDate(), At(2000, 3, 28));

  document->Inner->LastOnHandUpdate = At(2000, 4, 2);  // the next month
  options->Refresh();
  // This has to be asked before the dates are read, because reading them makes the new horizon the
  // known one and the answer turns false again, as the last check shows.
  EXPECT_TRUE(horizon->Get_HasChanged());
  EXPECT_EQ(horizon->Get_StartDate(), At(2000, 4, 1));
  EXPECT_EQ(horizon->Get_EndDate(), At(2000, 5, 1));
  EXPECT_FALSE(horizon->Get_HasChanged());
}

TEST_F(HorizonOptionsTest, WithoutALastOnHandUpdateTheCurrentDateIsNow) {
  // Zero stands for a document without an on-hand update.
  document->Inner->LastOnHandUpdate = 0;
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  const TDateTime before = Now();
  const TDateTime current = horizon->Get_CurrentDate();
  // The clock runs on during the test, so the value is held between two readings of it instead of
  // being compared with one.
  EXPECT_GE(current, before);
  EXPECT_LE(current, Now());
  EXPECT_EQ(horizon->Get_CurrentDate(), current);  // kept until the next refresh
}

TEST_F(HorizonOptionsTest, TheWholeDaysEndIsAtLeastOneDayAfterTheStart) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  horizon->Set_Mode(0);
  const struct {
    // The end is cut to its day and then raised if it is not past the start day. 09:00 on the 10th
    // cuts to the 10th, the start itself, and becomes the 11th; noon on the 12th just becomes the
    // 12th.
    TDateTime end, wholeDaysEnd;
  } rows[] = {{At(2000, 1, 10, 9), At(2000, 1, 11)}, {At(2000, 1, 12, 12), At(2000, 1, 12)}};
  horizon->Set_AbsoluteStart(At(2000, 1, 10));
  for (const auto& row : rows) {
    horizon->Set_AbsoluteEnd(row.end);
    EXPECT_EQ(horizon->Get_WholeDaysEndDate(), row.wholeDaysEnd);
  }
}

TEST_F(HorizonOptionsTest, TheFiveValuesPersistUnderTheHoldersHistoryKey) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  ComPtr<IOVOptions> options = Persisted(holder);
  // A first load without stored values.
  horizon->Set_Mode(0);
  // Values other than the defaults, so the checks below fail if loading leaves missing values
  // untouched.
  horizon->Set_RelativeQuantity(9);
  options->LoadFromRegistry();
  EXPECT_EQ(horizon->Get_Mode(), 1);
  EXPECT_EQ(horizon->Get_RelativeGroupMode(), ovgrOneMonth);
  EXPECT_EQ(horizon->Get_RelativeQuantity(), 1);
  EXPECT_EQ(horizon->Get_AbsoluteStart(), At(2000, 3, 15, 10));  // not cut to the day
  // The default absolute span runs 30 days from the current date, time included: March 15 10:00 to
  // April 14 10:00.
  EXPECT_EQ(horizon->Get_AbsoluteEnd(), At(2000, 4, 14, 10));

  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(At(2000, 1, 10, 14, 30));
  horizon->Set_AbsoluteEnd(At(2000, 2, 1));
  horizon->Set_RelativeGroupMode(ovgrOneWeek);
  horizon->Set_RelativeQuantity(6);
  // All five values are saved whatever the mode, so the relative settings survive while the
  // horizon is absolute.
  options->SaveToRegistry();

  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly(holder->GetHistoryRegistryKey()));
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Horizon_Mode")), 0);
  // The group mode is stored as its number, so the order of the enumeration is part of the stored
  // format.
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Horizon_RelativeGroupMode")), 1);
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Horizon_RelativeQuantity")), 6);
  EXPECT_EQ(registry.GetDataType(QStringLiteral("Options_Horizon_AbsoluteStart")), rdBinary);
  EXPECT_EQ(registry.GetDataType(QStringLiteral("Options_Horizon_AbsoluteEnd")), rdBinary);

  // Another holder of the same applet reads them back.
  TDialogOwner* second = MakeHolder();
  ComPtr<IOVHorizonOptions> again = Horizon(second);
  Persisted(second)->LoadFromRegistry();
  EXPECT_EQ(again->Get_Mode(), 0);
  EXPECT_DOUBLE_EQ(again->Get_AbsoluteStart(), At(2000, 1, 10, 14, 30));
  EXPECT_DOUBLE_EQ(again->Get_AbsoluteEnd(), At(2000, 2, 1));
  EXPECT_EQ(again->Get_RelativeGroupMode(), ovgrOneWeek);
  EXPECT_EQ(again->Get_RelativeQuantity(), 6);
  // The stored start keeps its 14:30; the cut to the day happens only when the horizon is read.
  EXPECT_EQ(again->Get_StartDate(), At(2000, 1, 10));

  // A stored quantity below one loads as one, as the setter stores it.
  {
    // Writing straight to the registry goes round the setter, so the correction has to come from
    // the load. The key must exist already from the save above, since OpenKey is told not to
    // create it.
    TRegistry writer;
    writer.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(writer.OpenKey(holder->GetHistoryRegistryKey(), false));
    writer.WriteInteger(QStringLiteral("Options_Horizon_RelativeQuantity"), 0);
  }
  Persisted(second)->LoadFromRegistry();
  EXPECT_EQ(again->Get_RelativeQuantity(), 1);
}

// ---- The page

TEST_F(HorizonOptionsTest, ThePageShowsTheLastDayInsideAndSavesTheEndBackUnchanged) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(At(2000, 1, 10));
  horizon->Set_AbsoluteEnd(At(2000, 2, 1));
  horizon->Set_RelativeGroupMode(ovgrOneWeek);
  horizon->Set_RelativeQuantity(3);
  // The options are set before the page opens because it fills its controls then and does not
  // follow later changes.
  auto* page = OpenPage<TOVHorizonOptionsInnerForm>(HorizonOptionsPageVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->AbsoluteRadioButton->Checked());
  EXPECT_FALSE(page->RelativeRadioButton->Checked());
  EXPECT_EQ(page->StartDateTimeEdit->DateTime(), At(2000, 1, 10));
  // The object's end is the first day outside, the page shows the last day inside: February 1
  // appears as January 31.
  EXPECT_EQ(page->EndDateTimeEdit->DateTime(), At(2000, 1, 31));
  EXPECT_TRUE(page->WeeksRadioButton->Checked());
  EXPECT_EQ(page->RelativeQtyUnitEdit->GetIntValue(), 3);
  // Filling the controls must not count as an edit by the user.
  EXPECT_FALSE(page->GetDirty());

  horizon->Set_AbsoluteEnd(At(2000, 3, 3));  // the page writes its own values
  // Saving adds the day back, January 31 to February 1, and so overwrites the March 3 set behind
  // the page's back.
  EXPECT_TRUE(page->SaveOptions());
  EXPECT_EQ(horizon->Get_Mode(), 0);
  EXPECT_EQ(horizon->Get_AbsoluteStart(), At(2000, 1, 10));
  EXPECT_EQ(horizon->Get_AbsoluteEnd(), At(2000, 2, 1));
  EXPECT_EQ(horizon->Get_RelativeGroupMode(), ovgrOneWeek);
  EXPECT_EQ(horizon->Get_RelativeQuantity(), 3);
}

TEST_F(HorizonOptionsTest, TheModeButtonsEnableTheirControlsAndMarkThePageChanged) {
  Horizon(holder)->Set_Mode(1);
  TTestOptionsForm* dialog = nullptr;
  auto* page = OpenPage<TOVHorizonOptionsInnerForm>(HorizonOptionsPageVerbGUID, &dialog);
  ASSERT_TRUE(page);
  // Exactly one group is enabled at a time, labels included. The object name in the message tells
  // which control broke the rule.
  auto expectAbsolute = [&](bool absolute) {
    for (QWidget* control : std::initializer_list<QWidget*>{page->StartLabel, page->StartDateTimeEdit, page->EndLabel,
                                                            page->EndDateTimeEdit})
      EXPECT_EQ(control->isEnabled(), absolute) << control->objectName().toStdString();
    for (QWidget* control :
         std::initializer_list<QWidget*>{page->RelativeHorizonLabel, page->RelativeQtyUnitEdit, page->DaysRadioButton,
                                         page->WeeksRadioButton, page->MonthsRadioButton, page->YearsRadioButton})
      EXPECT_EQ(control->isEnabled(), !absolute) << control->objectName().toStdString();
  };
  EXPECT_TRUE(page->RelativeRadioButton->Checked());
  expectAbsolute(false);
  EXPECT_FALSE(page->GetDirty());
  EXPECT_FALSE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  QTest::mouseClick(page->AbsoluteRadioButton, Qt::LeftButton);
  EXPECT_TRUE(page->AbsoluteRadioButton->Checked());
  expectAbsolute(true);
  EXPECT_TRUE(page->GetDirty());
  // The page's changed state has to reach the dialog, which offers Apply only then.
  EXPECT_TRUE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  QTest::mouseClick(page->RelativeRadioButton, Qt::LeftButton);
  expectAbsolute(false);
}

TEST_F(HorizonOptionsTest, YearsCapTheQuantityAtTwentyAndMonthsRestoreTheMaximum) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  horizon->Set_RelativeQuantity(50);
  auto* page = OpenPage<TOVHorizonOptionsInnerForm>(HorizonOptionsPageVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->RelativeQtyUnitEdit->GetIntValue(), 50);
  EXPECT_EQ(page->RelativeQtyUnitEdit->Max(), 100);
  QTest::mouseClick(page->YearsRadioButton, Qt::LeftButton);
  // Lowering the maximum also pulls the value down, from 50 to 20.
  EXPECT_EQ(page->RelativeQtyUnitEdit->Max(), 20);
  EXPECT_EQ(page->RelativeQtyUnitEdit->GetIntValue(), 20);
  QTest::mouseClick(page->MonthsRadioButton, Qt::LeftButton);
  EXPECT_EQ(page->RelativeQtyUnitEdit->Max(), 100);
  // The higher maximum does not bring the old 50 back; 20 is what gets saved.
  EXPECT_EQ(page->RelativeQtyUnitEdit->GetIntValue(), 20);
  EXPECT_TRUE(page->SaveOptions());
  EXPECT_EQ(horizon->Get_RelativeGroupMode(), ovgrOneMonth);
  EXPECT_EQ(horizon->Get_RelativeQuantity(), 20);
}

TEST_F(HorizonOptionsTest, ADateTypedPastTheOtherKeepsTheSpan) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(At(2000, 1, 10));
  horizon->Set_AbsoluteEnd(At(2000, 1, 21));  // the last day inside: 2000-01-20
  TTestOptionsForm* dialog = nullptr;
  auto* page = OpenPage<TOVHorizonOptionsInnerForm>(HorizonOptionsPageVerbGUID, &dialog);
  ASSERT_TRUE(page);
  dialog->Show();
  // Qt moves the keyboard focus only within the active window, and the typed dates below are taken
  // over when their edit loses it.
  QApplication::setActiveWindow(dialog);

  // An end typed before the start, left for the start edit: the start moves back ten days.
  page->EndDateTimeEdit->MaskEdit()->setFocus();
  page->EndDateTimeEdit->MaskEdit()->setText(SysDateToStr(At(2000, 1, 5)));
  page->StartDateTimeEdit->MaskEdit()->setFocus();
  EXPECT_EQ(page->EndDateTimeEdit->DateTime(), At(2000, 1, 5));
  // The distance between the two shown dates, January 10 to 20, is kept: ten days before January 5
  // is December 26.
  EXPECT_EQ(page->StartDateTimeEdit->DateTime(), At(1999, 12, 26));

  // A start typed after the end, still being typed when the dialog saves: the end moves on.
  page->StartDateTimeEdit->MaskEdit()->setText(SysDateToStr(At(2000, 2, 1)));
  // The focus is still in the start edit, so saving itself has to take over the pending text
  // before it writes.
  EXPECT_TRUE(page->SaveOptions());
  EXPECT_EQ(page->StartDateTimeEdit->DateTime(), At(2000, 2, 1));
  EXPECT_EQ(page->EndDateTimeEdit->DateTime(), At(2000, 2, 11));
  EXPECT_EQ(horizon->Get_AbsoluteStart(), At(2000, 2, 1));
  // The shown end is ten days after February 1, and the saved one is a day later again, the first
  // day outside.
  EXPECT_EQ(horizon->Get_AbsoluteEnd(), At(2000, 2, 12));
}

TEST_F(HorizonOptionsTest, WithoutAHorizonThePageIsDisabledAndSavesNothing) {
  // Unlike the other page tests, this one does not ask for the holder's horizon first, and the
  // page finds no options object.
  auto* page = OpenPage<TOVHorizonOptionsInnerForm>(HorizonOptionsPageVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->Options());
  EXPECT_FALSE(page->AbsoluteRadioButton->isEnabled());
  EXPECT_FALSE(page->StartDateTimeEdit->isEnabled());
  EXPECT_FALSE(page->RelativeQtyUnitEdit->isEnabled());
  // Having nothing to save counts as success, not as a failure.
  EXPECT_TRUE(page->SaveOptions());
}
