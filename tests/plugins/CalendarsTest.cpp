// The Calendars applet, its data module and its new calendar dialog over a
// copy of the small demo: the site and calendar tree, the code filter, the
// pages of a calendar node, the site-default flag, the resource and
// where-used grids with the published resource, the month title and year
// range, the period menu and its edits written back on a commit, the master
// that names a calendar, a rollback, and the dialog's rules.

#include <gtest/gtest.h>

#include "platform/vcl/Help.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Spin.h"
#include "plugins/supplymanagement/OVCalendarDM_DM.h"
#include "plugins/supplymanagement/OVCalendarForm_FRM.h"
#include "plugins/supplymanagement/OVNewCalendarFrm_FRM.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "tests/plugins/ResourcesFixture.h"

namespace {

// These are the tokens that tell the tree's levels apart. Some case tables below hold references
// to them, so they live for the whole run and not inside a test.
const QString kCalendar = QStringLiteral("Calendar");
const QString kSite = QStringLiteral("Site");
const QString kSiteGroup = QStringLiteral("SiteGroup");

// Tests move through the applet with Focus and SelectDay and then compare the screen with records
// read by IdOf, Value and Periods. Which transaction a read uses matters: Root() shows what has
// reached the server, the applet's own change log transaction also shows edits not yet committed
// there. A test that opens a modal dialog sets answer beforehand, and the value that function
// returns becomes the dialog's result.
class CalendarsTest : public ResourcesFixture {
 protected:
  TOVCalendarForm* OpenCalendars() {
    auto* form = dynamic_cast<TOVCalendarForm*>(Execute(CalendarsVerbGUID));
    // Anything logged while the applet starts fails the test, even if the form opens.
    for (const auto& [level, text] : services->Logged) ADD_FAILURE() << text.toStdString();
    if (form) {
      form->Show();
      // A fixed size gives the calendar cells room, which the simulated mouse clicks depend on.
      form->SetBounds(0, 0, 1000, 760);
    }
    QCoreApplication::processEvents();
    return form;
  }
  // The first object of the class whose field holds the text.
  int32_t IdOf(const char* className, const char* field, const QString& text, IOVTransaction* in = nullptr) {
    for (int32_t id : Ids(className, in))
      if (Value(id, className, field, in ? in : Root()).ToString() == text) return id;
    return COVAPIInvalidRecordID;
  }
  IOVTransaction* Root() { return Reading(); }
  static void Focus(TOVCalendarForm* form, const QString& token, int32_t id) {
    // The path is expanded before the focus is set, so that the node is there to take it. The
    // events are then processed, so the pages have followed the selection when the test looks.
    form->CalendarTrVwPckr->ExpandTo(token, OleVariant(id));
    form->CalendarTrVwPckr->SetFocused(token, OleVariant(id));
    QCoreApplication::processEvents();
  }
  // Shows the date's month and selects its day, as a click in the corner of its cell does.
  static void SelectDay(TOVCalendarForm* form, TDateTime date) {
    // The calendar lies on this page, and a click reaches it only while the page is shown.
    form->CalendarPgCntrl->SetActivePage(form->DescriptionTabSheet);
    QCoreApplication::processEvents();
    TOVCalendar* calendar = form->Calendar;
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Year and month come before GetDayCell, because the cell of a day depends on the month shown.
    calendar->SetYear(y);
    calendar->SetMonth(m);
    QCoreApplication::processEvents();
    int col = 0, row = 0;
    calendar->GetDayCell(col, row, d);
    const TRect r = calendar->CellRect(col, row);
    // The click lands 4 pixels inside the right and lower edges. For a cell with left 100 and
    // width 80 that is x = 176.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, QPoint(r.Left + r.Width() - 4, r.Top + r.Height() - 4));
  }
  static QStringList TopTokens(TOVTreeViewPicker* tree) {
    QStringList tokens;
    // Walks the siblings of the first node only, so deeper levels stay out. An entry reads like
    // "SiteGroup ALL".
    for (TOVTreeNode* node = tree->GetTreeNodes()->GetFirstNode(); node; node = node->GetNextSibling())
      tokens << tree->GetTokenNode(node) + u' ' + node->Text();
    return tokens;
  }
  // The periods of the calendar as "start-end" texts of UTC seconds, as the transaction has them.
  QStringList Periods(int32_t calendar, IOVTransaction* in) {
    // Reads the whole period table and picks the calendar's rows in code. The sorted result lets
    // two snapshots be compared even if the rows come in another order.
    TOVTable table(nullptr);
    table.SetTransaction(in);
    table.SetTableName(QStringLiteral("BOPeriod"));
    for (const char* field : {"calendarP", "startDate", "endDate"}) table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    QStringList out;
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("calendarP"))->AsInteger() == calendar)
        out << table.FieldByName(QStringLiteral("startDate"))->AsString() + u'-' +
                   table.FieldByName(QStringLiteral("endDate"))->AsString();
    out.sort();
    return out;
  }
};

TEST_F(CalendarsTest, TheTreeListsSiteGroupsThenSitesWithoutGroupAndTheCalendarsOfEachSite) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form && form->DataModule);
  EXPECT_EQ(HelpContextOf(form), 6001);
  const QStringList top = TopTokens(form->CalendarTrVwPckr);
  // Takes the last site in the list as the one without a group; the checks on the tree's top level
  // below rely on that.
  const int32_t ungrouped = Ids("BOSite").last();
  const QString ungroupedCode = Value(ungrouped, "BOSite", "code", Root()).ToString();
  EXPECT_TRUE(top.contains(QStringLiteral("SiteGroup ALL"))) << top.join(u',').toStdString();
  EXPECT_TRUE(top.contains(QStringLiteral("Site ") + ungroupedCode)) << top.join(u',').toStdString();
  // The picker opens on the first site without a group.
  EXPECT_EQ(form->CalendarTrVwPckr->GetFocusedToken(), kSite);
  EXPECT_FALSE(form->CalendarPgCntrl->isVisibleTo(form));
  // Only sites without a group are first-level sites.
  TOVTable& firstLevel = *form->DataModule->PkrFirstLevelSiteTbl;
  // The counter is raised in the loop header together with Next, so it counts every row whose null
  // group is checked.
  int firstLevelCount = 0;
  for (firstLevel.First(); !firstLevel.Eof(); firstLevel.Next(), ++firstLevelCount)
    EXPECT_TRUE(firstLevel.FieldByName(QStringLiteral("siteGroupP"))->IsNull());
  EXPECT_EQ(firstLevelCount, 1);
  // A site's calendars below it, through its group.
  const int32_t s01 = IdOf("BOSite", "code", QStringLiteral("S01"));
  const int32_t main = IdOf("BOCalendar", "code", QStringLiteral("S01-MAIN"));
  Focus(form, kCalendar, main);
  EXPECT_EQ(form->CalendarTrVwPckr->GetFocusedToken(), kCalendar);
  // Climbs from the calendar: its parent must be site S01, and that site's parent a site group.
  TOVTreeNode* calendarNode = form->CalendarTrVwPckr->FindNodeByKey(kCalendar, OleVariant(main));
  ASSERT_TRUE(calendarNode && calendarNode->GetParent());
  EXPECT_EQ(form->CalendarTrVwPckr->GetKeyFieldValueNode(calendarNode->GetParent()).ToInteger(), s01);
  EXPECT_EQ(form->CalendarTrVwPckr->GetTokenNode(calendarNode->GetParent()->GetParent()), kSiteGroup);
  Close(form);
}

TEST_F(CalendarsTest, TheCodeFilterIsTrimmedAndTakesEffectOnlyWithApply) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  TOVTable& calendars = *form->DataModule->PkrCalendarTbl;
  // Walks the table itself, so it lists what the filter lets through at that moment and leaves the
  // table at its end.
  const auto codes = [&] {
    QStringList out;
    for (calendars.First(); !calendars.Eof(); calendars.Next()) out << calendars.FieldByName(QStringLiteral("code"))->AsString();
    return out;
  };
  const QStringList all = codes();
  // With more than two calendars, a list of one proves that the filter took effect.
  ASSERT_GT(all.size(), 2);
  EXPECT_FALSE(form->ApplySpdBtn->isEnabled());
  form->CalendarFilterBtnEdt->SetText(QStringLiteral("  S01-MAIN "));
  EXPECT_TRUE(form->ApplySpdBtn->isEnabled());
  EXPECT_TRUE(form->ClearSpdBtn->isEnabled());
  EXPECT_EQ(codes(), all) << "not before Apply";
  form->ApplySpdBtnClick();
  // The blanks around "  S01-MAIN " are dropped, since the exact code is what matches.
  EXPECT_EQ(codes(), QStringList{QStringLiteral("S01-MAIN")});
  EXPECT_FALSE(form->ApplySpdBtn->isEnabled());
  // Clear empties only the edit field. It makes Apply available again, and the list stays at one
  // row until Apply is clicked.
  form->ClearSpdBtnClick();
  EXPECT_EQ(form->CalendarFilterBtnEdt->Text(), QString());
  EXPECT_TRUE(form->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(form->ClearSpdBtn->isEnabled());
  EXPECT_EQ(codes(), QStringList{QStringLiteral("S01-MAIN")}) << "the tree keeps its filter";
  form->ApplySpdBtnClick();
  EXPECT_EQ(codes(), all);
  Close(form);
}

TEST_F(CalendarsTest, PagesShowForACalendarNodeAndTheSiteDefaultFlagSetsTheSiteOrNull) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t s01 = IdOf("BOSite", "code", QStringLiteral("S01"));
  const int32_t night = IdOf("BOCalendar", "code", QStringLiteral("S01-NIGHT"));
  ASSERT_NE(night, COVAPIInvalidRecordID);
  Focus(form, kSite, s01);
  EXPECT_FALSE(form->CalendarPgCntrl->isVisibleTo(form));
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->DeleteButton));
  Focus(form, kCalendar, night);
  ASSERT_TRUE(form->CalendarPgCntrl->isVisibleTo(form));
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->DeleteButton));
  EXPECT_EQ(form->DataModule->CalendarTbl->GetRecordID(), night);
  EXPECT_FALSE(form->SiteDefaultCalendarCheckBox->Checked()) << "no siteDefaultP";
  Focus(form, kCalendar, IdOf("BOCalendar", "code", QStringLiteral("S01-MAIN")));
  EXPECT_TRUE(form->SiteDefaultCalendarCheckBox->Checked()) << "the demo's default calendar";
  Focus(form, kCalendar, night);
  // The flag is read through the applet's transaction, where posted changes appear before they are
  // on the server.
  ComPtr<IOVTransaction> applet = form->GetTopChangeLogTransaction();
  // The night calendar starts without the flag, so true followed by false makes a real change both
  // times.
  for (bool checked : {true, false}) {
    form->SiteDefaultCalendarCheckBox->SetChecked(checked);  // as a click does
    // Posted (and committed) when the tree's selection moves on.
    Focus(form, kSite, s01);
    const OleVariant stored = Value(night, "BOCalendar", "siteDefaultP", applet.get());
    // A null field is mapped to the invalid id, so one comparison covers both the site and the
    // cleared reference.
    EXPECT_EQ(stored.IsNull() ? COVAPIInvalidRecordID : stored.ToInteger(), checked ? s01 : COVAPIInvalidRecordID);
    // Coming back to the calendar shows that the check box is filled from the stored value and not
    // left over from the click.
    Focus(form, kCalendar, night);
    EXPECT_EQ(form->SiteDefaultCalendarCheckBox->Checked(), checked);
  }
  Close(form);
}

TEST_F(CalendarsTest, TheGridsListTheCalendarsResourcesAndWarehousesAndTheResourceIsPublished) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t main = IdOf("BOCalendar", "code", QStringLiteral("S01-MAIN"));
  const int32_t night = IdOf("BOCalendar", "code", QStringLiteral("S01-NIGHT"));
  const auto rows = [](TOVTable* table) {
    QStringList out;
    for (table->First(); !table->Eof(); table->Next()) out << table->FieldByName(QStringLiteral("code"))->AsString();
    return out;
  };
  Focus(form, kCalendar, main);
  TOVCalendarDM& m = *form->DataModule;
  // Both warehouse tables follow the focused calendar: W1 belongs to the main one and W2 to the
  // night one.
  EXPECT_EQ(rows(m.ReceivingWarehouseTbl), (QStringList{"S01-W1"}));
  EXPECT_EQ(rows(m.ShippingWarehouseTbl), (QStringList{"S01-W1"}));
  Focus(form, kCalendar, night);
  EXPECT_EQ(rows(m.ReceivingWarehouseTbl), (QStringList{"S01-W2"}));
  EXPECT_EQ(rows(m.ShippingWarehouseTbl), (QStringList{"S01-W2"}));
  EXPECT_EQ(form->ReceivingGrid->Columns()[0]->Title().Caption(), QStringLiteral("Warehouse"));
  EXPECT_EQ(form->ResourcesDBGrd->Columns()[2]->Title().Caption(), QStringLiteral("Parent Site"));

  // The focused resource as the key of its class; nothing on a site node.
  Focus(form, kCalendar, main);
  TOVTable& resources = *m.ResourceTbl;
  ASSERT_FALSE(resources.IsEmpty());
  // Asks the form for its context at every call and turns it into "key=value" texts, so a change
  // after a move of the resource table is seen.
  const auto published = [&] {
    ComPtr<IOVMasterData> own = form->GetMasterInterface();
    int32_t count = 0;
    own->Get_Count(count);
    QStringList out;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      own->Get_Key(i, key);
      own->Get_Value(i, value);
      out << key + u'=' + value.ToString();
    }
    return out;
  };
  // Moving the table is all the test does; the context must follow each row by itself.
  for (resources.First(); !resources.Eof(); resources.Next()) {
    const int32_t id = resources.GetRecordID();
    const int32_t cls = Root()->GetClassID(id);
    // The key depends on the record's class, and a resource that is neither of the first two
    // classes is expected under the transport key.
    const QString key = cls == 116 ? QStringLiteral("BOProductionResource.Id")
                        : cls == 76 ? QStringLiteral("BOStorageResource.Id")
                                    : QStringLiteral("BOTransportResource.Id");
    EXPECT_EQ(published(), QStringList{key + u'=' + QString::number(id)});
  }
  Focus(form, kSite, IdOf("BOSite", "code", QStringLiteral("S01")));
  // On a site node the context is empty, so no resource of the calendar left behind stays
  // published.
  EXPECT_EQ(published(), QStringList{});
  Close(form);
}

TEST_F(CalendarsTest, TheTitleFollowsTheMonthAndOnlyYearsOfTheRangeAreShown) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  form->Calendar->SetCalendarDate(EncodeDate(2000, 3, 15));
  EXPECT_EQ(form->CalendarTitleLbl->Caption(), QStringLiteral("Calendar: March 2000"));
  // The list index starts at 0, so March is 2, and the 6 set below means July.
  EXPECT_EQ(form->MonthCmbBx->ItemIndex(), 2);
  EXPECT_EQ(form->YearUntEdt->Value(), 2000);
  form->MonthCmbBx->SetItemIndex(6);
  // The change handler is called by hand after the index is set, in place of the user's choice.
  form->MonthCmbBxChange();
  EXPECT_EQ(form->CalendarTitleLbl->Caption(), QStringLiteral("Calendar: July 2000"));
  struct Case {
    int typed, shown;
  };
  // The cases run in sequence on one calendar. 1969 is refused and leaves 2000, the limits 2038
  // and 1970 are taken, and 2039 is refused and leaves 1970.
  for (const Case& c : {Case{1969, 2000}, Case{2038, 2038}, Case{1970, 1970}, Case{2039, 1970}}) {
    form->YearUntEdt->SetValue(c.typed);
    EXPECT_EQ(form->Calendar->GetYear(), c.shown) << c.typed;
  }
  Close(form);
}

// The period dialog answered with a start time and a duration, or with Cancel.
int AnswerPeriod(const TModalDialog& dialog, QStringList& captions, double startTime, int32_t seconds, bool ok) {
  auto* period = dynamic_cast<TOVPeriodEditionDialog*>(dialog.Window);
  if (!period) return mrNone;
  captions << period->Caption();
  if (!ok) return mrCancel;
  period->StartTimeEdit->SetTime(startTime);
  period->DurationUnitEdit->SetAsSeconds(seconds);
  // OK goes through the dialog's own button handler, so its checks run and its result code, not a
  // fixed mrOk, is handed back.
  period->ButtonBarModalButtonClick(period->ButtonBar, ovmbOk);
  return int(period->ModalResultCode);
}

TEST_F(CalendarsTest, ThePeriodMenuAddsEditsCopiesAndPastesAndTheEditsReachTheServerWithTheCommit) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t night = IdOf("BOCalendar", "code", QStringLiteral("S01-NIGHT"));
  Focus(form, kCalendar, night);
  TOVCalendar& calendar = *form->Calendar;
  // Mondays 2027-01-04 and 2027-01-11 (both in the demo's horizon), and a Saturday without periods.
  SelectDay(form, EncodeDate(2027, 1, 9));
  // The popup handler sets the captions and enabled states, so it runs before they are read and
  // again after each change of selection.
  form->CalendarPppMnPopup();
  EXPECT_EQ(form->CopyMnItm->Caption(), Text(12465));
  EXPECT_EQ(form->PasteMnItm->Caption(), Text(12466));
  EXPECT_EQ(form->AddPeriodMnItm->Caption(), Text(12467));
  EXPECT_EQ(form->DeletePeriodMnItm->Caption(), Text(12468));
  EXPECT_EQ(form->EditPeriodMnItm->Caption(), Text(12469));
  EXPECT_FALSE(form->EditPeriodMnItm->Enabled());
  EXPECT_FALSE(form->CopyMnItm->Enabled()) << "a day without periods";
  // Nothing has been copied yet, so there is nothing to paste.
  EXPECT_FALSE(form->PasteMnItm->Enabled());
  EXPECT_TRUE(form->AddPeriodMnItm->Enabled());

  // Add on the Saturday: 09:00 for 4 hours.
  QStringList captions;
  answer = [&](const TModalDialog& d) { return AnswerPeriod(d, captions, 9.0 / 24, 4 * 3600, true); };
  form->MnItmClick(form->AddPeriodMnItm);
  EXPECT_EQ(captions, QStringList{Text(12401)});
  EXPECT_TRUE(form->PeriodsModified);
  std::vector<TOVPeriod*> saturday;
  // The range has the same first and last day and returns the periods of that single day.
  calendar.GetPeriodsInDateRange(EncodeDate(2027, 1, 9), EncodeDate(2027, 1, 9), &saturday);
  ASSERT_EQ(saturday.size(), 1u);
  EXPECT_DOUBLE_EQ(saturday[0]->BeginDate(), EncodeDate(2027, 1, 9) + 9.0 / 24);
  EXPECT_EQ(saturday[0]->GetDuration(), 4 * 3600);

  // A focused period: the delete item reads "Delete Period"; edit it to 10:00 for 2 hours.
  ASSERT_FALSE(calendar.PeriodShapes().empty());
  TOVPeriodShape* shape = nullptr;
  // Finds the drawn shape of the period by comparing pointers through the shape's bookmark, which
  // may be null.
  for (TOVPeriodShape* candidate : calendar.PeriodShapes())
    if (candidate->PeriodBookmark() && candidate->PeriodBookmark()->Period() == saturday[0]) shape = candidate;
  ASSERT_TRUE(shape);
  calendar.SetFocusedPeriod(shape);
  form->CalendarPppMnPopup();
  // The same menu item changes its caption with the focus: without a focused period it read text
  // 12468.
  EXPECT_EQ(form->DeletePeriodMnItm->Caption(), Text(12470));
  EXPECT_TRUE(form->EditPeriodMnItm->Enabled());
  captions.clear();
  answer = [&](const TModalDialog& d) { return AnswerPeriod(d, captions, 10.0 / 24, 2 * 3600, true); };
  form->MnItmClick(form->EditPeriodMnItm);
  EXPECT_EQ(captions, QStringList{Text(12402)});
  // The pointer taken before the edit is still used here, so the edit must change the period in
  // place and not replace it.
  EXPECT_DOUBLE_EQ(saturday[0]->BeginDate(), EncodeDate(2027, 1, 9) + 10.0 / 24);

  // Copy the Saturday, paste it onto Sunday the 10th.
  calendar.SetFocusedPeriod(nullptr);
  SelectDay(form, EncodeDate(2027, 1, 9));
  form->CalendarPppMnPopup();
  ASSERT_TRUE(form->CopyMnItm->Enabled());
  form->MnItmClick(form->CopyMnItm);
  SelectDay(form, EncodeDate(2027, 1, 10));
  form->CalendarPppMnPopup();
  ASSERT_TRUE(form->PasteMnItm->Enabled());
  form->MnItmClick(form->PasteMnItm);
  std::vector<TOVPeriod*> sunday;
  calendar.GetPeriodsInDateRange(EncodeDate(2027, 1, 10), EncodeDate(2027, 1, 10), &sunday);
  ASSERT_EQ(sunday.size(), 1u);
  // The paste keeps the time of day and the length and changes only the date: 10:00 for two hours,
  // now on the 10th.
  EXPECT_DOUBLE_EQ(sunday[0]->BeginDate(), EncodeDate(2027, 1, 10) + 10.0 / 24);
  EXPECT_EQ(sunday[0]->GetDuration(), 2 * 3600);

  // A tree change writes the periods; the commit takes them to the server.
  const QStringList before = Periods(night, Root());
  Focus(form, kSite, IdOf("BOSite", "code", QStringLiteral("S01")));
  EXPECT_FALSE(form->PeriodsModified);
  // No dialog is expected from here on, so the answer for the period dialog is taken away.
  answer = nullptr;
  form->Commit();
  QCoreApplication::processEvents();
  const QStringList after = Periods(night, Root());
  // Two more than before: the period added on Saturday and its copy on Sunday. The edit changed
  // the first one and added none.
  EXPECT_EQ(after.size(), before.size() + 2);
  Close(form);
}

TEST_F(CalendarsTest, APeriodOutsideTheDateRangeIsRefusedWithItsLimits) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  Focus(form, kCalendar, IdOf("BOCalendar", "code", QStringLiteral("S01-NIGHT")));
  // This is the last day the limits allow. Starting at 20:00 for 8 hours, the period would end at
  // 04:00 on the 18th, past the range.
  SelectDay(form, EncodeDate(2038, 1, 17));
  QStringList captions;
  answer = [&](const TModalDialog& d) {
    // Two kinds of dialog arrive here: the period dialog has a window and gets the times, while a
    // plain message has none and is confirmed.
    return d.Window ? AnswerPeriod(d, captions, 20.0 / 24, 8 * 3600, true) : int(mrOk);
  };
  // Cleared so that the last message must come from this attempt.
  shown.clear();
  form->MnItmClick(form->AddPeriodMnItm);
  const QString limits = Text(12454)
                             .replace(QStringLiteral("%0:s"), DateToStr(EncodeDate(1970, 1, 2)))
                             .replace(QStringLiteral("%1:s"), DateToStr(EncodeDate(2038, 1, 17)));
  ASSERT_FALSE(shown.isEmpty());
  // Only the end is compared, because the message may put other text before the limits.
  EXPECT_TRUE(shown.last().endsWith(limits)) << shown.last().toStdString();
  std::vector<TOVPeriod*> periods;
  form->Calendar->GetPeriodsInDateRange(EncodeDate(2038, 1, 17), EncodeDate(2038, 1, 17), &periods);
  EXPECT_TRUE(periods.empty());
  Close(form);
}

TEST_F(CalendarsTest, AMasterNamesTheCalendarOnceAndARollbackBringsThePeriodsBack) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t main = IdOf("BOCalendar", "code", QStringLiteral("S01-MAIN"));
  const int32_t night = IdOf("BOCalendar", "code", QStringLiteral("S01-NIGHT"));
  ComPtr<IOVMasterData> master = Master({{QStringLiteral("BOCalendar.Id"), OleVariant(main)}});
  // Connecting hides the picker and the Add button before any calendar is named; the pages appear
  // with the notification that follows.
  form->NewMasterConnecting(master.get());
  EXPECT_TRUE(form->PickerApltTl->isHidden());
  EXPECT_FALSE(form->GetToolbarButtonVisibleState(form->AddButton));
  form->Notified(master.get(), true);
  EXPECT_TRUE(form->CalendarPgCntrl->isVisibleTo(form));
  EXPECT_EQ(form->DataModule->CalendarTbl->GetRecordID(), main);
  // The same key again changes nothing, even when the table moved meanwhile.
  form->DataModule->CalendarTbl->FindRecordID(night);
  form->Notified(Master({{QStringLiteral("BOCalendar.Id"), OleVariant(main)}, {kSite, OleVariant(1)}}).get(), true);
  EXPECT_EQ(form->DataModule->CalendarTbl->GetRecordID(), night);
  // Without the key, or with something else than a calendar, the pages go.
  form->Notified(Master({}).get(), true);
  EXPECT_FALSE(form->CalendarPgCntrl->isVisibleTo(form));
  // The id is valid but belongs to a site, so the key's name alone must not bring the pages back.
  form->Notified(Master({{QStringLiteral("BOCalendar.Id"), OleVariant(IdOf("BOSite", "code", "S01"))}}).get(), true);
  EXPECT_FALSE(form->CalendarPgCntrl->isVisibleTo(form));
  form->Notified(Master({{QStringLiteral("BOCalendar.Id"), OleVariant(night)}}).get(), true);
  ASSERT_TRUE(form->CalendarPgCntrl->isVisibleTo(form));

  // A period deleted on screen comes back with the rollback and is not written.
  const QStringList stored = Periods(night, Root());
  // The month is shown first, because the period's shape is then looked up among the shapes on
  // screen.
  form->Calendar->SetYear(2027);
  form->Calendar->SetMonth(1);
  std::vector<TOVPeriod*> monday;
  form->Calendar->GetPeriodsInDateRange(EncodeDate(2027, 1, 4), EncodeDate(2027, 1, 4), &monday);
  ASSERT_EQ(monday.size(), 1u);
  TOVPeriodShape* shape = nullptr;
  for (TOVPeriodShape* candidate : form->Calendar->PeriodShapes())
    if (candidate->PeriodBookmark() && candidate->PeriodBookmark()->Period() == monday[0]) shape = candidate;
  ASSERT_TRUE(shape);
  form->Calendar->SetFocusedPeriod(shape);
  form->MnItmClick(form->DeletePeriodMnItm);
  // Cleared before each query, so that a pointer from an earlier result cannot be counted.
  monday.clear();
  form->Calendar->GetPeriodsInDateRange(EncodeDate(2027, 1, 4), EncodeDate(2027, 1, 4), &monday);
  EXPECT_TRUE(monday.empty());
  EXPECT_TRUE(form->PeriodsModified);
  form->Rollback();
  QCoreApplication::processEvents();
  monday.clear();
  form->Calendar->GetPeriodsInDateRange(EncodeDate(2027, 1, 4), EncodeDate(2027, 1, 4), &monday);
  EXPECT_EQ(monday.size(), 1u);
  EXPECT_FALSE(form->PeriodsModified);
  // Committing right after the rollback must find nothing to write, so the server's periods equal
  // the earlier snapshot.
  form->Commit();
  EXPECT_EQ(Periods(night, Root()), stored);

  form->MasterConnectionClosing(master.get());
  EXPECT_FALSE(form->PickerApltTl->isHidden());
  EXPECT_EQ(form->CalendarTrVwPckr->GetFocusedToken(), kCalendar);
  // The calendar expected in the tree is main, the one in the master being closed, and not night
  // from the latest notification.
  EXPECT_EQ(form->CalendarTrVwPckr->GetFocusedKeyFieldValue().ToInteger(), main);
  Close(form);
}

TEST_F(CalendarsTest, AddCalendarCommitsAtOnceShowsTheNodeAndDeleteAsksFirst) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t s01 = IdOf("BOSite", "code", QStringLiteral("S01"));
  const int32_t main = IdOf("BOCalendar", "code", QStringLiteral("S01-MAIN"));
  const int32_t group = Value(s01, "BOSite", "siteGroupP", Root()).ToInteger();
  struct Case {
    const QString& token;
    int32_t id;
    QString preselected;  // the dialog's focused token
    int32_t preselectedID;
  };
  // A calendar preselects its site; a site group itself.
  for (const Case& c : {Case{kCalendar, main, kSite, s01}, Case{kSiteGroup, group, kSiteGroup, group}}) {
    Focus(form, c.token, c.id);
    QString token;
    int32_t id = 0;
    // Notes what the dialog has focused while it is open and then cancels, so these two rounds
    // create no calendar.
    answer = [&](const TModalDialog& d) {
      auto* dialog = dynamic_cast<TOVNewCalendarFrm*>(d.Window);
      if (!dialog) return int(mrNone);
      token = dialog->SiteTrVwPckr->GetFocusedToken();
      id = dialog->SiteTrVwPckr->GetFocusedKeyFieldValue().ToInteger();
      return int(mrCancel);
    };
    form->ToolbarButtonClick(form->AddButton, false);
    EXPECT_EQ(token, c.preselected);
    EXPECT_EQ(id, c.preselectedID);
  }
  answer = [&](const TModalDialog& d) {
    auto* dialog = dynamic_cast<TOVNewCalendarFrm*>(d.Window);
    if (!dialog) return int(mrNone);
    dialog->CalendarPromptEdt->setText(QStringLiteral("S01-WEEKEND"));
    dialog->SiteTrVwPckr->ExpandTo(kSite, OleVariant(s01));
    dialog->SiteTrVwPckr->SetFocused(kSite, OleVariant(s01));
    // The dialog's own handler decides on the result, so the code and the site must pass its
    // checks.
    dialog->NewCalendarMdlBtnBrModalButtonClick(dialog->NewCalendarMdlBtnBr, ovmbOk);
    return int(dialog->ModalResultCode);
  };
  form->ToolbarButtonClick(form->AddButton, false);
  ComPtr<IOVTransaction> applet = form->GetTopChangeLogTransaction();
  // Looked up in the applet's transaction, because the new calendar is committed there and need
  // not be on the server yet.
  const int32_t made = IdOf("BOCalendar", "code", QStringLiteral("S01-WEEKEND"), applet.get());
  ASSERT_NE(made, COVAPIInvalidRecordID) << "committed into the applet's transaction";
  EXPECT_EQ(Value(made, "BOCalendar", "siteP", applet.get()).ToInteger(), s01);
  const auto inTree = [&] {
    // Expanding first makes the search meaningful: a null afterwards means that the calendar is
    // gone, not that its branch was closed.
    form->CalendarTrVwPckr->ExpandTo(kCalendar, OleVariant(made));
    return form->CalendarTrVwPckr->FindNodeByKey(kCalendar, OleVariant(made)) != nullptr;
  };
  EXPECT_TRUE(inTree());
  EXPECT_TRUE(form->CalendarPgCntrl->isVisibleTo(form));
  EXPECT_EQ(form->CalendarPgCntrl->ActivePage(), form->DescriptionTabSheet);
  EXPECT_EQ(form->DataModule->CalendarTbl->GetRecordID(), made);

  // No comes before Yes, since the second round needs the calendar that the first one spared.
  for (int reply : {int(mrNo), int(mrYes)}) {
    shown.clear();
    answer = [&](const TModalDialog&) { return reply; };
    form->ToolbarButtonClick(form->DeleteButton, false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("S01-WEEKEND")));
    // Both sides are truth values. After No the search still finds the same id; after Yes it gives
    // the invalid id, so both sides are false.
    EXPECT_EQ(IdOf("BOCalendar", "code", QStringLiteral("S01-WEEKEND"), applet.get()) == made, reply == mrNo);
    EXPECT_EQ(inTree(), reply == mrNo);
  }
  Close(form);
}

TEST_F(CalendarsTest, TheNewCalendarDialogOffersOkForACodeAndASiteAndHandsBackWhatWasTyped) {
  TOVCalendarForm* form = OpenCalendars();
  ASSERT_TRUE(form);
  const int32_t s01 = IdOf("BOSite", "code", QStringLiteral("S01"));
  const int32_t group = Value(s01, "BOSite", "siteGroupP", Root()).ToInteger();
  struct Case {
    const char* code;
    const QString& token;
    int32_t id;
    bool ok;
  };
  // An empty code, a code of blanks and a site group in place of a site each keep OK disabled.
  // Only the last case has both a code and a site.
  for (const Case& c : {Case{"", kSite, s01, false}, Case{"   ", kSite, s01, false}, Case{"NEW", kSiteGroup, group, false},
                        Case{"NEW ", kSite, s01, true}}) {
    SCOPED_TRACE(c.code);
    // The dialog is created directly and not run modally, so the test can look at its buttons
    // between the steps.
    auto* dialog = TOVForm::Create<TOVNewCalendarFrm>(
        TOVContainedFormArgs{QStringLiteral("New Calendar"), Container(form), {}, 0, {}});
    // 77 and "unchanged" are markers. Prepare receives the two variables, and the dialog writes to
    // them on OK alone, so after Cancel the markers must still be there.
    int32_t site = 77;
    QString code = QStringLiteral("unchanged");
    dialog->Prepare(c.token, c.id, site, code);
    EXPECT_EQ(dialog->SiteTrVwPckr->GetFocusedToken(), c.token);
    dialog->CalendarPromptEdt->setText(QString::fromLatin1(c.code));
    EXPECT_EQ(dialog->NewCalendarMdlBtnBr->EnabledButtons().Contains(ovmbOk), c.ok);
    if (c.ok) {
      dialog->NewCalendarMdlBtnBrModalButtonClick(dialog->NewCalendarMdlBtnBr, ovmbOk);
      // The blank at the end survives: blanks matter when the dialog decides whether a code was
      // given, but the code is not trimmed.
      EXPECT_EQ(code, QStringLiteral("NEW ")) << "as typed";
      EXPECT_EQ(site, s01);
      EXPECT_EQ(dialog->ModalResultCode, mrOk);
    } else {
      dialog->NewCalendarMdlBtnBrModalButtonClick(dialog->NewCalendarMdlBtnBr, ovmbCancel);
      EXPECT_EQ(code, QStringLiteral("unchanged"));
      EXPECT_EQ(site, 77);
      EXPECT_EQ(dialog->ModalResultCode, mrCancel);
    }
    // The test created the dialog itself, so it frees it in every round, after the last look at
    // its result.
    dialog->Free();
  }
  Close(form);
}

}  // namespace
