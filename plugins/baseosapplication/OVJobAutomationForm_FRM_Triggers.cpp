// The job automation page's triggers: the controls of the trigger picked,
// its repetition and end date, and the days of a weekly or monthly trigger
// read from and written to its selected days.

#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <algorithm>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "grids/OVMultiDaysSelector_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Bars.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM_Common.h"

using namespace job_automation;

// Turns the state of the day controls into the numbers kept in the day rows. Weekday item i counts
// as i + 1, so a weekly trigger with the first and third boxes ticked gives {1, 3}; month days are
// parsed from their text, "15" giving 15. Each other repetition type gives an empty list, with
// which SaveSelectedDays deletes the rows still stored.
std::vector<int32_t> WantedTriggerDays(int32_t repetitionType, const std::vector<bool>& weekdaysChecked,
                                       const QStringList& monthDays) {
  std::vector<int32_t> days;
  if (repetitionType == RepeatWeekly)
    for (size_t i = 0; i < weekdaysChecked.size(); ++i)
      if (weekdaysChecked[i]) days.push_back(int32_t(i) + 1);
  if (repetitionType == RepeatMonthly)
    for (const QString& day : monthDays) days.push_back(day.toInt());
  return days;
}

// ---- triggers

int32_t TOVJobAutomationForm::CurrentTriggerID() {
  // IsEmpty is asked before GetRecordID, so a closed or empty table gives COVAPIInvalidRecordID;
  // callers test for that value to learn that no trigger is current.
  TOVTable& triggers = *Module()->EventTriggerTable;
  return triggers.Active() && !triggers.IsEmpty() ? triggers.GetRecordID() : COVAPIInvalidRecordID;
}

// Makes the picker writable only while a trigger is being inserted: its first column takes the
// code of the new row, and in the other states the grid serves just to pick a row.
void TOVJobAutomationForm::EventTriggerDataSourceStateChange() {
  if (Quiet()) return;
  TOVTable& triggers = *Module()->EventTriggerTable;
  const bool editing = IsEditMode(triggers.State());
  if (editing && BRTriggerTransaction) BRTriggerTransaction->NotifyDataChange(nullptr, false);
  const bool inserting = triggers.State() == dsInsert && Editable();
  TColumn* code = EventTriggerPicker->Columns().Items(0);
  code->SetReadOnly(!inserting);
  TDBGridOptions options = EventTriggerPicker->Options();
  if (inserting) {
    // Row selection and cell editing are swapped as a pair, since a VCL grid with dgRowSelect
    // shows no cell editor. The change is made on a local set and takes effect with SetOptions
    // below.
    options.Exclude(dgRowSelect);
    options.Include(dgEditing);
  } else {
    options.Include(dgRowSelect);
    options.Exclude(dgEditing);
  }
  EventTriggerPicker->SetOptions(options);
  EventTriggerPicker->SetReadOnly(!inserting);
  if (inserting && EventTriggerPicker->isVisible()) EventTriggerPicker->setFocus();
}

void TOVJobAutomationForm::EventTriggerDataSourceDataChange() {
  // m_updatingTrigger is set while this form itself writes a trigger field, so those writes don't
  // come back here and rebuild the controls halfway.
  if (Quiet() || m_updatingTrigger) return;
  TOVTable& triggers = *Module()->EventTriggerTable;
  // Pending days are written before anything is reloaded, because LoadSelectedDays clears both day
  // controls and would drop them.
  if (DaysDirty && triggers.State() == dsBrowse) SaveSelectedDays();
  UpdateTriggerControls();
  if (triggers.State() == dsBrowse) LoadSelectedDays();
}

void TOVJobAutomationForm::UpdateTriggerControls() {
  TOVTable& triggers = *Module()->EventTriggerTable;
  // A row being inserted counts as current whatever its ID is, so the details can be filled in
  // before the first post.
  const bool current = triggers.Active() && (triggers.State() == dsInsert || CurrentTriggerID() != COVAPIInvalidRecordID);
  TriggerDetailPages->SetActivePageIndex(current ? 1 : 0);
  if (!current) return;
  TField* type = triggers.FieldByName(QStringLiteral("repetitionType"));
  const auto show = [this](bool frequency, bool endDate, bool days) {
    FrequencyLabel->setVisible(frequency);
    FrequencyDBDurationEdit->setVisible(frequency);
    EndDatePanel->setVisible(endDate);
    SelectedDaysPanel->setVisible(days);
  };
  // A repetition type not set yet reads as 0 and is shown like RepeatOnce, without frequency, end
  // date or days.
  const int32_t value = type->IsNull() ? 0 : type->AsInteger();
  switch (value) {
    case 0:
    case RepeatOnce:
      show(false, false, false);
      break;
    case RepeatPeriodic:
      show(true, true, false);
      break;
    // Weekly and monthly triggers share SelectedDaysPanel, so exactly one of the two day controls
    // is made visible in it. CheckAllClick later tells the types apart by that visibility.
    case RepeatWeekly:
      show(false, true, true);
      WeekdaysCheckList->setVisible(true);
      MonthDaysSelector->setVisible(false);
      break;
    case RepeatMonthly:
      show(false, true, true);
      WeekdaysCheckList->setVisible(false);
      MonthDaysSelector->setVisible(true);
      break;
    default:
      break;
  }
  // Maps the type to its position in RepetitionTypes, the reverse of the lookup in
  // RepetitionTypeComboBoxCloseUp; the combo box items must therefore keep the order of that list.
  // A type not in it selects nothing (-1).
  const auto at = std::find(RepetitionTypes.begin(), RepetitionTypes.end(), value);
  RepetitionTypeComboBox->SetItemIndex(at == RepetitionTypes.end() ? -1 : int(at - RepetitionTypes.begin()));
  TField* end = triggers.FieldByName(QStringLiteral("endDate"));
  // No end date has two forms in the field: null, or the COVAPIInvalidDateTime that
  // NoEndDateRadioButtonClick stores.
  const bool noEnd = end->IsNull() || end->AsDateTime() == COVAPIInvalidDateTime;
  // The click handlers are taken off while the buttons are set from the record. Otherwise a click
  // raised by SetChecked would run NoEndDateRadioButtonClick, and merely showing a trigger would
  // put its table into edit.
  const auto noEndClick = NoEndDateRadioButton->OnClick;
  const auto endClick = EndDateRadioButton->OnClick;
  NoEndDateRadioButton->OnClick = nullptr;
  EndDateRadioButton->OnClick = nullptr;
  NoEndDateRadioButton->SetChecked(noEnd);
  EndDateRadioButton->SetChecked(!noEnd);
  EndDateDBDateTimeEdit->setEnabled(!noEnd);
  NoEndDateRadioButton->OnClick = noEndClick;
  EndDateRadioButton->OnClick = endClick;
}

// Leaves the endDate field as it is; only the choice of no end date writes to the table at once.
void TOVJobAutomationForm::EndDateRadioButtonClick() { EndDateDBDateTimeEdit->setEnabled(true); }

void TOVJobAutomationForm::NoEndDateRadioButtonClick() {
  TOVTable& triggers = *Module()->EventTriggerTable;
  if (triggers.Active() && !triggers.IsEmpty()) {
    // Holds off EventTriggerDataSourceDataChange during the edit and the field write; the scope
    // guard lifts the flag even if one of them throws.
    m_updatingTrigger = true;
    auto done = qScopeGuard([this] { m_updatingTrigger = false; });
    if (triggers.State() == dsBrowse) triggers.Edit();
    triggers.FieldByName(QStringLiteral("endDate"))->SetAsDateTime(COVAPIInvalidDateTime);
  }
  EndDateDBDateTimeEdit->setEnabled(false);
}

void TOVJobAutomationForm::RepetitionTypeComboBoxCloseUp() {
  const int index = RepetitionTypeComboBox->ItemIndex();
  if (index < 0 || index >= int(RepetitionTypes.size())) return;
  const int32_t type = RepetitionTypes[size_t(index)];
  TOVTable& triggers = *Module()->EventTriggerTable;
  // In browse state an empty table has no row to edit, while in insert or edit state the row is
  // there already; hence the two-part test, and Edit only from browse.
  if (triggers.Active() && (triggers.State() != dsBrowse || !triggers.IsEmpty())) {
    m_updatingTrigger = true;
    auto done = qScopeGuard([this] { m_updatingTrigger = false; });
    if (triggers.State() == dsBrowse) triggers.Edit();
    triggers.FieldByName(QStringLiteral("repetitionType"))->SetAsInteger(type);
  }
  // The days of the former type mean nothing under the new one (15 is no weekday), so the control
  // about to be shown starts empty.
  if (type == RepeatWeekly) WeekdaysCheckList->SetStateForAllItems(cbUnchecked, true);
  if (type == RepeatMonthly) {
    MonthDaysSelector->SelectedDays()->Clear();
    MonthDaysSelector->UpdateCalendar();
  }
  // Set for types without days too, so that the next save removes the rows left from a weekly or
  // monthly past.
  DaysDirty = true;
  // Called directly, because the data change of the write above was held off by m_updatingTrigger.
  UpdateTriggerControls();
}

void TOVJobAutomationForm::DaysChanged() {
  if (Quiet()) return;
  // Ticked days live in plain controls until SaveSelectedDays, so no table reports the change and
  // the transaction is told by hand.
  if (BRTriggerTransaction) BRTriggerTransaction->NotifyDataChange(nullptr, false);
  DaysDirty = true;
}

void TOVJobAutomationForm::CheckAllClick(bool checked) {
  DaysDirty = true;
  // isVisibleTo asks whether the selector would show if the form did, so the choice between month
  // days and weekdays holds even while the form itself is hidden.
  if (MonthDaysSelector->isVisibleTo(this)) {
    TStringList* days = MonthDaysSelector->SelectedDays();
    days->Clear();
    if (checked)
      for (int day = 1; day <= 31; ++day) days->Add(QString::number(day));
    MonthDaysSelector->UpdateCalendar();
  } else if (checked || WeekdaysCheckList->isVisibleTo(this)) {
    WeekdaysCheckList->SetStateForAllItems(checked ? cbChecked : cbUnchecked, true);
  }
}

void TOVJobAutomationForm::LoadSelectedDays() {
  TOVJobAutomationDataModule* module = Module();
  // The former value is put back rather than false, so a call made during a longer load doesn't
  // end that load's state early.
  const bool quiet = m_loading;
  m_loading = true;
  auto done = qScopeGuard([&] { m_loading = quiet; });
  MonthDaysSelector->SelectedDays()->Clear();
  WeekdaysCheckList->SetStateForAllItems(cbUnchecked, true);
  TOVTable& triggers = *module->EventTriggerTable;
  TOVTable& days = *module->SelectedDayDtlTable;
  if (triggers.Active() && days.Active()) {
    const int32_t type = triggers.FieldByName(QStringLiteral("repetitionType"))->AsInteger();
    for (days.First(); !days.Eof(); days.Next()) {
      const int32_t day = days.FieldByName(QStringLiteral("day"))->AsInteger();
      // Day numbers start at 1 and list items at 0: with seven items day 7 ticks item 6, and a
      // stored 8 is passed over.
      if (type == RepeatWeekly && day >= 1 && day <= WeekdaysCheckList->count())
        WeekdaysCheckList->SetItemChecked(day - 1, true);
      if (type == RepeatMonthly) MonthDaysSelector->SelectedDays()->Add(QString::number(day));
    }
  }
  // Days were added in the order of their rows, so they are sorted once at the end, before the
  // calendar is redrawn.
  MonthDaysSelector->SortSelectedDaysList();
  MonthDaysSelector->UpdateCalendar();
}

void TOVJobAutomationForm::SaveSelectedDays() {
  TOVJobAutomationDataModule* module = Module();
  // DaysDirty falls only on leaving, by whichever way. If the Post below raises a data change,
  // EventTriggerDataSourceDataChange still finds it set and saves the days before reloading the
  // controls.
  auto cleared = qScopeGuard([this] { DaysDirty = false; });
  TOVTable& triggers = *module->EventTriggerTable;
  TOVTable& days = *module->SelectedDayDtlTable;
  if (!triggers.Active()) return;
  // The trigger is posted first, since the day rows refer to it by its record ID.
  if (IsEditMode(triggers.State())) triggers.Post();
  if (CurrentTriggerID() == COVAPIInvalidRecordID) return;
  const int32_t type = triggers.FieldByName(QStringLiteral("repetitionType"))->AsInteger();
  std::vector<bool> weekdays;
  for (int i = 0; i < WeekdaysCheckList->count(); ++i) weekdays.push_back(WeekdaysCheckList->ItemChecked(i));
  QStringList monthDays;
  for (int i = 0; i < MonthDaysSelector->SelectedDays()->Count(); ++i)
    monthDays << MonthDaysSelector->SelectedDays()->Strings(i);
  // From here the stored rows are compared with the wanted days and only the difference is
  // written. With 1 and 3 stored and 1 and 5 wanted, row 1 stays, row 3 is deleted and 5 is
  // inserted.
  std::vector<int32_t> wanted = WantedTriggerDays(type, weekdays, monthDays);
  if (!days.Active()) days.Open();
  std::vector<int32_t> unwanted;  // rows; deleting moves the cursor
  for (days.First(); !days.Eof(); days.Next()) {
    const int32_t day = days.FieldByName(QStringLiteral("day"))->AsInteger();
    const auto at = std::find(wanted.begin(), wanted.end(), day);
    // A matched day is struck from wanted, so a second row with the same day finds no match and is
    // deleted as a duplicate.
    if (at == wanted.end() || (type == RepeatWeekly && day > 7))
      unwanted.push_back(days.GetRecordID());
    else
      wanted.erase(at);
  }
  for (int32_t row : unwanted)
    if (days.FindRecordID(row)) days.Delete();
  // What is left in wanted has no row yet.
  for (int32_t day : wanted) {
    days.Insert();
    days.FieldByName(QStringLiteral("eventTriggerP"))->SetAsInteger(CurrentTriggerID());
    days.FieldByName(QStringLiteral("day"))->SetAsInteger(day);
    days.Post();
  }
}

// Adding a link needs an open table and an editable form; deleting one also needs a row to delete.
void TOVJobAutomationForm::EventDtlDataSourceDataChange() {
  if (Quiet()) return;
  TOVTable& events = *Module()->EventDtlTable;
  AddNNLinkToolButton->setEnabled(events.Active() && Editable());
  DeleteNNLinkToolButton->setEnabled(events.Active() && Editable() && !events.IsEmpty());
}

