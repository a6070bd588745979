// The resource dialogs and the resource data module over the small demo
// database: the period and unit-count exception dialogs against a calendar
// holding neighbours, the add and constraint type dialogs opened from a demo
// data applet, and the data module on a demo resource.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVDateConversion_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVNbUnitMarker_O.h"
#include "grids/OVPeriod_O.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include <QtCore/QTimeZone>
#include <QtWidgets/QApplication>
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzEdit.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVNbUnitMarkerEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVResourceDatamodule_DM.h"
#include "plugins/supplymanagement/OVSetConstraintTypeModalForm_FRM.h"
#include "tests/plugins/ResourceDialogsFixture.h"

namespace {

// A whole day without a time part. Times are added as fractions of a day, so kDay + 13.0 / 24 is
// 13:00.
const TDateTime kDay = EncodeDate(2027, 3, 2);

// ---- Period dialog

TEST_F(ResourceDialogsTest, PeriodDialogChecksDurationAndOverlapAndWritesOnlyWhatPasses) {
  // One calendar serves all rows. The edited period is a separate object that the test does not
  // add to it, so the 13:00 neighbour is the only period put there to collide with.
  auto* calendar = new TOVCalendar(nullptr);
  std::unique_ptr<TOVCalendar> own(calendar);
  calendar->AddPeriod(new TOVPeriod(kDay + 13.0 / 24, kDay + 15.0 / 24));  // 13:00-15:00 neighbour
  struct Case {
    const char* start;
    const char* duration;
    bool withCalendar;
    int32_t message;  // 0: accepted
  } cases[] = {
      {"08:30", "8 h", true, 0},      // ends 16:30: overlaps 13:00
      {"08:30", "4 h", true, 0},      // ends 12:30
      {"08:30", "0", true, 12427},
      {"08:30", "zz", true, 12427},   // unreadable counts as 0 s
      {"12:00", "2 h", true, 12430},  // overlaps 13:00-15:00
      {"12:00", "2 h", false, 0},     // no calendar, no check
  };
  // The first row is expected to be refused although its table entry reads 0: 08:30 plus 8 h
  // reaches 16:30 and runs across the neighbour's 13:00 start.
  cases[0].message = 12430;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.duration);
    auto* dialog = Dialog<TOVPeriodEditionDialog>("OVPeriodEditionDialog");
    TOVPeriod period(kDay + 7.0 / 24, kDay + 9.0 / 24);
    dialog->SetPeriod(&period);
    dialog->Calendar = c.withCalendar ? calendar : nullptr;
    const QTime time = QTime::fromString(QLatin1String(c.start), QStringLiteral("hh:mm"));
    // The edit takes a fraction of a day: 08:30 is 510 minutes, and 510 / 1440 is about 0.354.
    dialog->StartTimeEdit->SetTime((time.hour() * 60 + time.minute()) / 1440.0);
    dialog->DurationUnitEdit->SetDurUnit(ovduSec);
    // Typed: the edit has the focus while the button is pressed.
    dialog->DurationUnitEdit->SetCtrlFocused(true);
    dialog->DurationUnitEdit->setText(QLatin1String(c.duration));
    // The list is shared by the whole test; without clearing it, the check for exactly one message
    // would also count those of earlier rows.
    shown.clear();
    dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbOk);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1);
      // The table text loses its first four characters and has its written-out \n turned into a
      // real line break, so only the end of the shown message is compared.
      EXPECT_TRUE(shown[0].endsWith(Text(c.message).mid(4).replace(QStringLiteral("\\n"), QStringLiteral("\n"))))
          << shown[0].toStdString();
      EXPECT_EQ(dialog->ModalResultCode, 0);
      // A refused OK must leave the period as it was built, 07:00 to 09:00, which is 7200 seconds,
      // and must not set a modal result.
      EXPECT_DOUBLE_EQ(period.BeginDate(), kDay + 7.0 / 24);  // unchanged
      EXPECT_EQ(period.GetDuration(), 7200);
    } else {
      EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
      EXPECT_EQ(dialog->ModalResultCode, mrOk);
      // The tolerance of 1e-6 day is just under a tenth of a second, enough to absorb rounding in
      // the time fractions.
      EXPECT_NEAR(period.GetStartTime(), (time.hour() * 60 + time.minute()) / 1440.0, 1e-6);
    }
  }
}

// Apply writes into the period at once and leaves the dialog open. The Cancel that follows closes
// with mrCancel but does not roll back what was applied, so the 28800 seconds remain.
TEST_F(ResourceDialogsTest, PeriodDialogWritesStartAndSecondsAndApplyThenCancelKeepsTheChange) {
  auto* dialog = Dialog<TOVPeriodEditionDialog>("OVPeriodEditionDialog");
  TOVPeriod period(kDay + 7.0 / 24, kDay + 9.0 / 24);
  dialog->SetPeriod(&period);
  dialog->StartTimeEdit->SetTime(8.5 / 24);
  dialog->DurationUnitEdit->SetText(QStringLiteral("8 h"));
  dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbApply);
  EXPECT_EQ(dialog->ModalResultCode, 0);  // stays open
  EXPECT_EQ(period.GetDuration(), 28800);
  EXPECT_NEAR(period.GetStartTime(), 8.5 / 24, 1e-9);
  // Only the time of day was edited; the date part must still be 2 March.
  EXPECT_NEAR(period.GetStartDate(), kDay, 1e-9);
  dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbCancel);
  EXPECT_EQ(dialog->ModalResultCode, mrCancel);
  EXPECT_EQ(period.GetDuration(), 28800);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ResourceDialogsTest, PeriodDialogCountsRealSecondsAcrossADaylightSavingChange) {
  SetDateConversionTimeZone(QTimeZone("Europe/Berlin"));
  // Puts the system time zone back when the test body is left, including the early return of the
  // ASSERT below, so the Berlin rules do not leak into later tests.
  struct TRestore {
    ~TRestore() { SetDateConversionTimeZone(QTimeZone::systemTimeZone()); }
  } restore;
  const TDateTime change = EncodeDate(2027, 3, 28);  // 02:00 becomes 03:00
  auto* dialog = Dialog<TOVPeriodEditionDialog>("OVPeriodEditionDialog");
  // The period starts out in the evening, after the clock change, and is then moved to 01:00, so
  // the new range spans the skipped hour.
  TOVPeriod period(change + 20.0 / 24, change + 22.0 / 24);
  dialog->SetPeriod(&period);
  dialog->StartTimeEdit->SetTime(1.0 / 24);
  dialog->DurationUnitEdit->SetText(QStringLiteral("8 h"));
  ASSERT_TRUE(dialog->ValidateAndApply());
  EXPECT_EQ(period.GetDuration(), 28800);
  EXPECT_NEAR(period.BeginDate(), change + 1.0 / 24, 1e-9);
  // On the clock 01:00 plus 8 h would be 09:00; the hour missing between 02:00 and 03:00 pushes
  // the end to 10:00, while the duration stays 28800 s.
  EXPECT_NEAR(period.EndDate(), change + 10.0 / 24, 1e-6);  // 8 real hours, one local hour skipped
}

// Preference "4" carries the unit letter and "3" the precision. An unknown letter such as "b" and
// an empty one both fall back to ovduAuto, and an empty precision counts as 0.
TEST_F(ResourceDialogsTest, PeriodDialogTakesUnitAndPrecisionFromThePreferences) {
  auto* preferences = new TMDPreferences;
  // The reference held by the browser keeps the object alive, which lets the loop go on changing
  // its values through the plain pointer.
  browser->Preferences = ComPtr<IUnknown>(preferences->GetUnknown());
  auto* dialog = Dialog<TOVPeriodEditionDialog>("OVPeriodEditionDialog");
  struct Case {
    const char* unit;
    const char* precision;
    TOVDurUnit expectedUnit;
    int expectedPrecision;
  } cases[] = {{"h", "3", ovduHour, 3}, {"b", "", ovduAuto, 0}, {"", "1", ovduAuto, 1}, {"d", "0", ovduDay, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    preferences->Values[QStringLiteral("4")] = QLatin1String(c.unit);
    preferences->Values[QStringLiteral("3")] = QLatin1String(c.precision);
    // The same dialog is reused for all rows, so each call must replace both settings; a value
    // left over from the row before would show up here.
    dialog->UserPreferencesChange();
    EXPECT_EQ(dialog->DurationUnit, c.expectedUnit);
    EXPECT_EQ(dialog->DurationPrecision, c.expectedPrecision);
  }
  // The unit reaches the edit control when the form is about to be shown. The last row was "d",
  // hence ovduDay.
  dialog->BeforeFormIsVisible();
  EXPECT_EQ(dialog->DurationUnitEdit->DurUnit(), ovduDay);
  browser->Preferences.Reset();
}

// ---- Unit-count exception dialog

TEST_F(ResourceDialogsTest, UnitCountDialogChecksRangeOverlapAndDefaultUnits) {
  auto* calendar = new TOVCalendar(nullptr);
  std::unique_ptr<TOVCalendar> own(calendar);
  calendar->SetDefaultNbUnits(2);
  const TDateTime march = EncodeDate(2027, 3, 1);
  auto* neighbour = new TOVNbUnitMarker(march + 2, march + 4, 3);  // 3 to 5 March
  calendar->AddNbUnitMarker(neighbour);
  auto* open = new TOVNbUnitMarker(march + 30, 0, 4);  // from 31 March, no end
  calendar->AddNbUnitMarker(open);
  // An end of 0 stands for no end. The last row starts on 12 March without one, so it passes the
  // order check but runs into the marker of 31 March and gets the overlap message. The row with 10
  // April as its start collides with that same marker, since it never ends.
  struct Case {
    const char* name;
    TDateTime start, end;  // end 0: "No End Date"
    int units;
    TOVNbUnitMarker* edited;  // nullptr: a new one
    int32_t message;
  } cases[] = {
      {"ends where the neighbour starts", march, march + 2, 5, nullptr, 0},
      {"overlaps the neighbour", march + 1, march + 3, 5, nullptr, 12431},
      {"after an exception without end", march + 40, march + 41, 5, nullptr, 12431},
      {"its own range", march + 2, march + 4, 6, neighbour, 0},
      {"the default units", march + 10, march + 11, 2, nullptr, 12432},
      {"start not before end", march + 11, march + 10, 5, nullptr, 12429},
      {"no end date skips the order check", march + 11, 0, 5, nullptr, 12431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dialog = Dialog<TOVNbUnitMarkerEditionDialog>("OVNbUnitMarkerEditionDialog");
    // Starts on 21 March with 9 units, values that no row enters, so an accepted row can be told
    // from a marker that was never written.
    TOVNbUnitMarker fresh(march + 20, march + 21, 9);
    TOVNbUnitMarker* marker = c.edited ? c.edited : &fresh;
    // Taken before the dialog touches the marker, because the marker may be the neighbour from the
    // calendar rather than the fresh one.
    const TDateTime before = marker->StartDate();
    dialog->SetMarker(marker);
    dialog->Calendar = calendar;
    dialog->StartDateTimeEdit->SetDateTime(c.start);
    // The missing end is entered through the check box, as a user would do it, not by writing 0
    // into the date edit.
    if (c.end == 0)
      dialog->NoEndDateCheckBox->SetChecked(true);
    else
      dialog->EndDateTimeEdit->SetDateTime(c.end);
    dialog->NbrUnitsEdit->SetValue(c.units);
    shown.clear();
    dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbOk);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(shown[0], Text(c.message).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
      EXPECT_EQ(dialog->ModalResultCode, 0);
      // After a refusal the marker still has its old start; the dialog's fields may differ from it
      // until an OK or Apply passes.
      EXPECT_EQ(marker->StartDate(), before);
    } else {
      EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
      EXPECT_EQ(dialog->ModalResultCode, mrOk);
      EXPECT_EQ(marker->StartDate(), c.start);
      EXPECT_EQ(marker->NbUnits(), c.units);
    }
  }
}

TEST_F(ResourceDialogsTest, UnitCountDialogPutsTheFocusOnTheStartDateWhenItIsNotBeforeTheEnd) {
  auto* dialog = Dialog<TOVNbUnitMarkerEditionDialog>("OVNbUnitMarkerEditionDialog");
  const TDateTime march = EncodeDate(2027, 3, 1);
  TOVNbUnitMarker marker(march + 5, march + 6, 3);
  dialog->SetMarker(&marker);
  // Keyboard focus can only be observed on shown widgets, so both the opener and the dialog are
  // made visible first.
  ShowAll(opener);
  dialog->Show();
  // Focus is parked on another field so that finding it on the start date afterwards can only come
  // from the failed validation.
  dialog->NbrUnitsEdit->setFocus();
  // The end moves to 5 March while the start stays on 6 March, which breaks the rule that the
  // start lies before the end.
  dialog->EndDateTimeEdit->SetDateTime(march + 4);
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog->ValidateMarker());
  QCoreApplication::processEvents();
  // The window's focus (the offscreen window need not be the active one).
  QWidget* focused = dialog->focusWidget();
  // A compound edit may hand the focus to an inner child, so a descendant of the start date edit
  // counts as well.
  EXPECT_TRUE(focused && (focused == dialog->StartDateTimeEdit || dialog->StartDateTimeEdit->isAncestorOf(focused)))
      << (focused ? focused->objectName().toStdString() : "none");
  EXPECT_EQ(shown, QStringList({Text(12429)}));
  EXPECT_EQ(marker.EndDate(), march + 6);
}

// Ticking the box disables the end date edit but keeps its date aside, and unticking brings it
// back. A marker that opens without an end has nothing to bring back, so the dialog proposes the
// day after its start: 1 March gives 2 March.
TEST_F(ResourceDialogsTest, UnitCountDialogNoEndDateAndApplyThenCancel) {
  auto* dialog = Dialog<TOVNbUnitMarkerEditionDialog>("OVNbUnitMarkerEditionDialog");
  const TDateTime march = EncodeDate(2027, 3, 1);
  TOVNbUnitMarker marker(march, march + 5, 3);
  dialog->SetMarker(&marker);
  EXPECT_FALSE(dialog->NoEndDateCheckBox->Checked());
  dialog->NoEndDateCheckBox->SetChecked(true);
  EXPECT_FALSE(dialog->EndDateTimeEdit->isEnabled());
  EXPECT_EQ(dialog->SavedEndDate, march + 5);
  dialog->NoEndDateCheckBox->SetChecked(false);
  EXPECT_EQ(dialog->EndDateTimeEdit->GetDateTime(), march + 5);  // the last end date back

  TOVNbUnitMarker open(march, 0, 3);
  auto* second = Dialog<TOVNbUnitMarkerEditionDialog>("OVNbUnitMarkerEditionDialog");
  second->SetMarker(&open);
  EXPECT_TRUE(second->NoEndDateCheckBox->Checked());
  second->NoEndDateCheckBox->SetChecked(false);
  EXPECT_EQ(second->EndDateTimeEdit->GetDateTime(), march + 1);  // start + 1 day
  second->NbrUnitsEdit->SetValue(7);
  // As in the period dialog, Apply writes immediately and the later Cancel leaves the 7 units in
  // place.
  second->ButtonBarModalButtonClick(second->ButtonBar, ovmbApply);
  EXPECT_EQ(open.NbUnits(), 7);
  EXPECT_EQ(open.EndDate(), march + 1);
  second->ButtonBarModalButtonClick(second->ButtonBar, ovmbCancel);
  EXPECT_EQ(second->ModalResultCode, mrCancel);
  EXPECT_EQ(open.NbUnits(), 7);
}

// ---- Constraint type dialog

TEST_F(ResourceDialogsTest, ConstraintTypeDialogOffersTheServersTypesAndAnswersTypeAndSite) {
  auto* dialog = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  QStringList types;
  for (int i = 0; i < dialog->ConstraintTypeComboBox->count(); ++i) types << dialog->ConstraintTypeComboBox->itemText(i);
  EXPECT_EQ(types, QStringList({"Constrained", "Unconstrained", "Time Fenced"}));
  EXPECT_EQ(dialog->ConstraintTypeComboBox->ItemIndex(), -1);  // nothing remembered
  int32_t type = 0, site = 0;
  // The two variables receive the answer when OK is pressed further down, so they have to outlive
  // the dialog's use of them.
  dialog->Prepare(type, site);
  // Reads the button set afresh at each call, since it changes with every UpdateButtons.
  const auto okEnabled = [&] { return dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk); };
  EXPECT_FALSE(okEnabled());
  dialog->ConstraintTypeComboBox->SetItemIndex(2);
  dialog->UpdateButtons();
  EXPECT_TRUE(okEnabled());
  // Sites without a group are at the top level beside the groups.
  QStringList top;
  // Stepping through siblings from the first node visits the top level only; sites nested inside a
  // group are not collected.
  for (TOVTreeNode* node = dialog->TreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNextSibling())
    top << dialog->TreeViewPicker->GetTokenNode(node);
  EXPECT_TRUE(top.contains(QStringLiteral("BOSiteGroup.Id")));
  EXPECT_TRUE(top.contains(QStringLiteral("BOSite.Id")));

  const int32_t group = IdOf("BOSiteGroup", QStringLiteral("NORTH"));
  const int32_t s01 = IdOf("BOSite", QStringLiteral("S01"));
  // Index 1 means one chosen site, so from here on OK also depends on which node is focused in the
  // tree. Index 0 means all sites and needs no node.
  dialog->SiteRadioGroup->SetItemIndex(1);
  dialog->TreeViewPicker->ExpandTo(QStringLiteral("BOSiteGroup.Id"), OleVariant(group));
  dialog->TreeViewPicker->SetFocused(QStringLiteral("BOSiteGroup.Id"), OleVariant(group));
  dialog->UpdateButtons();
  EXPECT_FALSE(okEnabled()) << "a site group is not enough";
  dialog->TreeViewPicker->ExpandTo(QStringLiteral("BOSite.Id"), OleVariant(s01));
  dialog->TreeViewPicker->SetFocused(QStringLiteral("BOSite.Id"), OleVariant(s01));
  dialog->UpdateButtons();
  ASSERT_TRUE(okEnabled());
  dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk);
  // The answered type is the list position plus one: index 2, "Time Fenced", gives 3.
  EXPECT_EQ(type, 3);
  EXPECT_EQ(site, s01);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
}

// A site is focused in the tree on purpose. With the radio group on index 0 the dialog must ignore
// that focus and answer COVAPIInvalidRecordID, while type index 0 still gives 1.
TEST_F(ResourceDialogsTest, ConstraintTypeDialogForAllSitesAnswersNoSite) {
  auto* dialog = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  int32_t type = 0, site = 0;
  dialog->Prepare(type, site);
  dialog->ConstraintTypeComboBox->SetItemIndex(0);
  const int32_t s01 = IdOf("BOSite", QStringLiteral("S01"));
  dialog->TreeViewPicker->ExpandTo(QStringLiteral("BOSite.Id"), OleVariant(s01));
  dialog->TreeViewPicker->SetFocused(QStringLiteral("BOSite.Id"), OleVariant(s01));
  dialog->SiteRadioGroup->SetItemIndex(0);
  dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(site, COVAPIInvalidRecordID);
}

TEST_F(ResourceDialogsTest, ConstraintTypeDialogRemembersItsChoicesAndIgnoresAnIndexBeyondTheTypes) {
  auto* first = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  first->ConstraintTypeComboBox->SetItemIndex(1);
  first->SiteRadioGroup->SetItemIndex(1);
  // Stores the choices outside the instance, which is how the second dialog can load them without
  // ever having seen the first.
  first->SaveClassContext();
  auto* second = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  second->LoadClassContext();
  EXPECT_EQ(second->ConstraintTypeComboBox->ItemIndex(), 1);
  EXPECT_EQ(second->SiteRadioGroup->ItemIndex(), 1);
  second->ConstraintTypeComboBox->SetItemIndex(-1);
  // With three types the valid positions are 0 to 2, so a stored 7 fits no entry; a newly created
  // dialog must then show no selection.
  second->WritePersistentProperty(QStringLiteral("ConstraintTypeComboBox_ItemIndex"), OleVariant(int32_t(7)));
  auto* third = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  EXPECT_EQ(third->ConstraintTypeComboBox->ItemIndex(), -1);
}

// ---- Add resource or resource group dialog

TEST_F(ResourceDialogsTest, AddDialogFillsTheContextForEachKind) {
  const int32_t s01 = IdOf("BOSite", QStringLiteral("S01"));
  const int32_t w1 = IdOf("BOWarehouse", QStringLiteral("S01-W1"), "uniqueCode");
  // Without this check a missing demo warehouse would make the third row expect the invalid ID and
  // pass for the wrong reason.
  ASSERT_NE(w1, COVAPIInvalidRecordID);
  struct Case {
    bool resource;
    int type;
    const char* location;
    bool withParent;
    uint8_t objectType;
    int32_t locationID;
  } cases[] = {
      {false, 0, "", false, 32, COVAPIInvalidRecordID},
      {true, 0, "S01", true, 116, s01},
      {true, 1, "S01-W1", false, 76, w1},
      {true, 0, "NOSUCH", false, 116, COVAPIInvalidRecordID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.objectType));
    auto* dialog = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
    TOVAddContext context;
    // The context and the mode are set before BeforeFormIsVisible, which prepares the dialog from
    // them.
    dialog->Context = &context;
    dialog->AddMode = true;
    dialog->BeforeFormIsVisible();
    const auto okEnabled = [&] { return dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk); };
    EXPECT_EQ(dialog->ResourceTypeComboBox->itemText(0), QStringLiteral("Production resource"));
    EXPECT_EQ(dialog->ResourceTypeComboBox->itemText(1), QStringLiteral("Storage resource"));
    (c.resource ? dialog->AddResourceRadioButton : dialog->AddResourceGroupRadioButton)->SetChecked(true);
    // The handlers are called directly with no sender, so the dialog's state follows the chosen
    // button and type before it is checked.
    dialog->RadioButtonClick(nullptr);
    dialog->ResourceTypeComboBox->SetItemIndex(c.type);
    dialog->ResourceTypeComboBoxChange(nullptr);
    EXPECT_EQ(dialog->SiteWarehouseLabel->Caption(), Text(c.type == 0 ? 12472 : 12473));
    // The surrounding blanks are there to be trimmed: the context must receive "NEW-1".
    dialog->EditCode->setText(QStringLiteral("  NEW-1 "));
    if (c.resource) {
      EXPECT_FALSE(okEnabled()) << "no location yet";
      dialog->SiteWarehouseEdit->SetText(QLatin1String(c.location));
    }
    EXPECT_TRUE(okEnabled());
    int32_t parent = COVAPIInvalidRecordID;
    if (c.withParent) {
      // Index 1 places the new object under a group. The focused key is read before OK, to compare
      // it with the ParentGroupID written afterwards; rows that skip this step must get the
      // invalid ID.
      dialog->ResourceGroupRadioGroup->SetItemIndex(1);
      const QString token = dialog->OVTreeViewPicker->GetFocusedToken();
      ASSERT_EQ(token, QStringLiteral("BOResourceGroup.Id"));  // the first group is selected
      parent = int32_t(dialog->OVTreeViewPicker->GetFocusedKeyFieldValue().ToInt64());
    }
    dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk);
    EXPECT_EQ(dialog->ModalResultCode, mrOk);
    EXPECT_EQ(context.ObjectType, c.objectType);
    EXPECT_EQ(context.Code, QStringLiteral("NEW-1"));
    EXPECT_EQ(context.ParentGroupID, parent);
    EXPECT_EQ(context.LocationID, c.locationID);
  }
}

TEST_F(ResourceDialogsTest, AddDialogRemembersItsChoicesAndTakesNoTypingInTheLocation) {
  auto* first = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
  first->AddMode = true;
  first->BeforeFormIsVisible();
  first->AddResourceRadioButton->SetChecked(true);
  first->ResourceTypeComboBox->SetItemIndex(1);
  first->ResourceGroupRadioGroup->SetItemIndex(1);
  first->SaveClassContext();
  // Keys are sent to the inner edit field, where real typing would arrive. The text must stay
  // empty, although the test above can set it from code.
  QTest::keyClicks(first->SiteWarehouseEdit->EditField(), QStringLiteral("S01"));
  EXPECT_EQ(first->SiteWarehouseEdit->Text(), QString());
  auto* second = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
  second->LoadClassContext();
  EXPECT_TRUE(second->AddResourceRadioButton->Checked());
  EXPECT_FALSE(second->AddResourceGroupRadioButton->Checked());
  EXPECT_EQ(second->ResourceTypeComboBox->ItemIndex(), 1);
  EXPECT_EQ(second->ResourceGroupRadioGroup->ItemIndex(), 1);
}

// With AddMode left false the add panel is hidden and OK is available without a code or location.
// Pressing it with no group chosen answers COVAPIInvalidRecordID as the parent.
TEST_F(ResourceDialogsTest, AddDialogOutsideAddModeAndWithAnExcludedGroup) {
  auto* dialog = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
  TOVAddContext context;
  dialog->Context = &context;
  dialog->BeforeFormIsVisible();
  // isVisibleTo answers for the dialog as if it were shown, so the check works although it never
  // appears on screen.
  EXPECT_FALSE(dialog->AddPanel->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk));
  QStringList groups;
  for (TOVTreeNode* node = dialog->OVTreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNextSibling())
    groups << node->Text();
  // The first group's text is used as the excluded code below, so the list must not be empty.
  ASSERT_FALSE(groups.isEmpty());
  dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk);
  EXPECT_EQ(context.ParentGroupID, COVAPIInvalidRecordID);

  auto* filtered = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
  // The exclusion has to be set before BeforeFormIsVisible for the tree to leave the group out.
  filtered->ExcludedCode = groups.first();
  filtered->BeforeFormIsVisible();
  QStringList left;
  for (TOVTreeNode* node = filtered->OVTreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNextSibling())
    left << node->Text();
  EXPECT_FALSE(left.contains(groups.first()));
  // Exactly one top-level node may disappear; a filter that also dropped other groups would pass
  // the check above but fail here.
  EXPECT_EQ(left.size(), groups.size() - 1);
}

}  // namespace
