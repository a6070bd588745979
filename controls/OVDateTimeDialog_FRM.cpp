/*
 * Builds the dialog in code and keeps its calendar, month list and year edit showing the same
 * month. The calendar holds the date: its changes are copied to the list and the edit, and changes
 * in those are written to it, with one flag stopping the echo between them. Values are checked
 * against the permitted dates when set and again when OK closes the dialog. The window position is
 * read from the registry on showing and written on closing and on destruction.
 */
#include "controls/OVDateTimeDialog_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <algorithm>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StringLists.h"

namespace {

const QString kTopValue = QStringLiteral("ModalDateTimeDialogTop");
const QString kLeftValue = QStringLiteral("ModalDateTimeDialogLeft");

int DaysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

// The panels stand in creation order: each starts below the ones before.
TPanel* TopPanel(TForm* form, const QString& name, int height) {
  auto* panel = new TPanel(form, form);
  panel->SetName(name);
  panel->SetCaption(QString());
  panel->SetBevelOuter(bvNone);
  int top = 0;
  // The new panel is already among the form's controls and is skipped, so its own default bounds
  // do not count. Heights of 173, 49 and 34 give tops of 0, 173 and 222.
  for (int i = 0; i < form->ControlCount(); ++i)
    if (form->Controls(i) != panel) top = std::max(top, form->Controls(i)->Top() + form->Controls(i)->Height());
  panel->SetBounds(0, top, 285, height);
  panel->SetAlign(alTop);
  return panel;
}

}  // namespace

// The upper limit is the midnight that begins the last day: 50422 passes, while 50422.25 brings
// the message and comes back as 50422.
TDateTime CheckedDateTime(TDateTime value) {
  if (value >= OVFirstDate && value <= OVLastDate) return value;
  LocMessageDlg(GetResMsg(SOVInvalidDateMessage), mtInformation, {mbOK}, 0);
  return value < OVFirstDate ? OVFirstDate : OVLastDate;
}

// Members are initialised in the order the class declares them, whatever the order of this list.
// The declarations must therefore keep each parent before its children and the date, time and
// button panels in this sequence, since TopPanel stacks them as they are made.
TOVDateTimeDialog::TOVDateTimeDialog(TComponent* owner)
    : TForm(owner),
      m_rootKey(HKEY_CURRENT_USER),
      m_datePanel(TopPanel(this, QStringLiteral("DatePanel"), 173)),
      m_dateGroupBox(new TGroupBox(this, m_datePanel)),
      m_calendar(new TCalendar(this, m_dateGroupBox)),
      m_previousBitBtn(new TBitBtn(this, m_dateGroupBox)),
      m_nextBitBtn(new TBitBtn(this, m_dateGroupBox)),
      m_monthComboBox(new TComboBox(this, m_dateGroupBox)),
      m_yearEdit(new TSpinEdit(this, m_dateGroupBox)),
      m_timePanel(TopPanel(this, QStringLiteral("TimePanel"), 49)),
      m_timeGroupBox(new TGroupBox(this, m_timePanel)),
      m_timePicker(new TDateTimePicker(this, m_timeGroupBox)),
      m_buttonPanel(TopPanel(this, QStringLiteral("ButtonPanel"), 34)),
      m_okButton(new TButton(this, m_buttonPanel)),
      m_cancelButton(new TButton(this, m_buttonPanel)) {
  SetName(QStringLiteral("OVDateTimeDialog"));
  SetCaption(QStringLiteral("Choose a date"));
  SetBorderStyle(bsToolWindow);
  SetBorderIcons({});
  QFont dialogFont(QStringLiteral("Sans Serif"));
  dialogFont.setPointSize(8);
  setFont(dialogFont);
  resize(285, 251);

  m_dateGroupBox->SetName(QStringLiteral("DateGroupBox"));
  m_dateGroupBox->SetCaption(QStringLiteral("Date"));
  m_dateGroupBox->SetBounds(8, 4, 277 - 8, 165);
  m_calendar->SetName(QStringLiteral("Calendar"));
  m_calendar->SetBounds(11, 41, 254 - 8, 108 + 8);
  m_previousBitBtn->SetName(QStringLiteral("PreviousBitBtn"));
  m_previousBitBtn->SetCaption(QStringLiteral("<"));
  m_previousBitBtn->SetBounds(11, 16, 23, 22);
  m_nextBitBtn->SetName(QStringLiteral("NextBitBtn"));
  m_nextBitBtn->SetCaption(QStringLiteral(">"));
  m_nextBitBtn->SetBounds(234, 16, 23, 22);
  m_monthComboBox->SetName(QStringLiteral("MonthComboBox"));
  m_monthComboBox->SetStyle(csDropDownList);
  m_monthComboBox->SetBounds(38, 16, 112, 22);
  m_yearEdit->SetName(QStringLiteral("YearEdit"));
  m_yearEdit->SetMinValue(1970);
  m_yearEdit->SetMaxValue(2037);
  m_yearEdit->SetMaxLength(4);
  m_yearEdit->SetValue(1970);
  m_yearEdit->SetBounds(154, 16, 76, 22);
  m_timeGroupBox->SetName(QStringLiteral("TimeGroupBox"));
  m_timeGroupBox->SetCaption(QStringLiteral("Time"));
  m_timeGroupBox->SetBounds(8, 0, 269, 45);
  m_timePicker->SetName(QStringLiteral("TimePicker"));
  m_timePicker->SetBounds(11, 16, 120, 22);
  m_okButton->SetName(QStringLiteral("OkButton"));
  m_okButton->SetCaption(QStringLiteral("OK"));
  m_okButton->SetDefault(true);
  m_okButton->SetModalResult(mrOk);
  m_okButton->SetBounds(117, 4, 75, 25);
  m_cancelButton->SetName(QStringLiteral("CancelButton"));
  m_cancelButton->SetCaption(QStringLiteral("Cancel"));
  m_cancelButton->SetCancel(true);
  m_cancelButton->SetModalResult(mrCancel);
  m_cancelButton->SetBounds(198, 4, 75, 25);

  // The handlers are attached after the controls have their first values, so setting the year edit
  // to 1970 above does not move the calendar.
  m_previousBitBtn->OnClick = [this](TObject*) { m_calendar->PrevMonth(); };
  m_nextBitBtn->OnClick = [this](TObject*) { m_calendar->NextMonth(); };
  m_calendar->OnChange = [this](TObject*) { CalendarChange(); };
  m_calendar->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
  m_monthComboBox->OnChange = [this](TObject*) { MonthComboBoxChange(); };
  m_yearEdit->OnChange = [this](TObject*) { YearEditChange(); };
  m_yearEdit->installEventFilter(this);
  // The focus can sit on a widget inside the spin edit, and key presses go there first, so the
  // children need the filter as well.
  for (QObject* child : m_yearEdit->children()) child->installEventFilter(this);

  m_calendar->SetStartOfWeek(GOVStartOfWeek());
  // The form's creation: the month names, then the calendar's state shown once.
  for (const QString& name : FormatSettings().LongMonthNames) m_monthComboBox->Items().Add(name);
  CalendarChange();
}

TOVDateTimeDialog::~TOVDateTimeDialog() {
  try {
    SavePosition();
  } catch (const Exception&) {
    // Nothing may leave a destructor; the close step has reported it already.
  }
}

template <class F>
void TOVDateTimeDialog::Synchronise(F&& step) {
  // Setting one control can fire its change handler, which would write back to the control being
  // read. Such a nested call ends here.
  if (m_synchronising) return;
  m_synchronising = true;
  // The guard clears the flag even when a step returns early or throws; left set, it would silence
  // every later synchronisation.
  const auto done = qScopeGuard([this] { m_synchronising = false; });
  step();
}

void TOVDateTimeDialog::CalendarChange() {
  Synchronise([this] {
    m_monthComboBox->SetItemIndex(m_calendar->Month() - 1);
    m_yearEdit->SetValue(m_calendar->Year());
  });
}

void TOVDateTimeDialog::MonthComboBoxChange() {
  Synchronise([this] {
    const int month = m_monthComboBox->ItemIndex() + 1;
    // With no entry selected the index is -1 and the month 0, which the calendar must not be
    // given.
    if (month < 1 || month == m_calendar->Month()) return;
    // The day is lowered before the month changes, so the calendar is not asked for a date that
    // does not exist: from 31 January 2023 to February, the day first becomes 28.
    m_calendar->SetDay(std::min(m_calendar->Day(), DaysInMonth(m_calendar->Year(), month)));
    m_calendar->SetMonth(month);
  });
}

void TOVDateTimeDialog::YearEditChange() {
  Synchronise([this] {
    const int year = m_yearEdit->Value();
    if (year == m_calendar->Year()) return;
    // The same order serves leap years: from 29 February 2024 to 2023, the day becomes 28 before
    // the year is set.
    m_calendar->SetDay(std::min(m_calendar->Day(), DaysInMonth(year, m_calendar->Month())));
    m_calendar->SetYear(year);
  });
}

void TOVDateTimeDialog::YearEditKeyDown(QKeyEvent* event) {
  event->accept();
  m_okButton->Click();
}

// Enter in the year edit presses OK. Returning true keeps the key from the spin edit; other events
// go on to the base class.
bool TOVDateTimeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      YearEditKeyDown(key);
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TOVDateTimeDialog::SetDateTime(TDateTime value) {
  value = CheckedDateTime(value == 0 ? Now() : value);
  m_timePicker->SetTime(value);
  m_calendar->SetCalendarDate(value);
}

// The calendar gives the whole days and the picker the fraction, so day 45000 with 0.75 is 18:00
// on that day. The picker counts even while its panel is hidden.
TDateTime TOVDateTimeDialog::GetDateTime() const { return m_calendar->CalendarDate() + m_timePicker->Time(); }

bool TOVDateTimeDialog::DisplayTimePanel() const { return m_timePanel->Visible(); }

void TOVDateTimeDialog::SetDisplayTimePanel(bool display) {
  m_timePanel->SetVisible(display);
  // The button panel must be in its new place before its bottom edge can give the form's height:
  // 173 + 34 = 207 without the time panel, 256 with it.
  Realign();
  resize(width(), m_buttonPanel->Top() + m_buttonPanel->Height());
}

void TOVDateTimeDialog::DoShow() {
  int left = (Screen().Width() - width()) / 2;
  int top = (Screen().Height() - height()) / 2;
  if (!m_path.isEmpty()) {
    TRegistry registry;
    registry.SetRootKey(m_rootKey);
    // The key is opened without being created. If that fails, or a value is missing, the centred
    // position worked out above stands.
    if (registry.OpenKey(m_path, false)) {
      if (registry.ValueExists(kTopValue)) top = registry.ReadInteger(kTopValue);
      if (registry.ValueExists(kLeftValue)) left = registry.ReadInteger(kLeftValue);
      // A position stored on a larger screen is pulled back: left 1800 at a width of 285 on a
      // screen 1920 wide becomes 1635.
      if (left + width() > Screen().Width()) left = Screen().Width() - width();
      if (top + height() > Screen().Height()) top = Screen().Height() - height();
    }
  }
  move(left, top);
  TForm::DoShow();
}

bool TOVDateTimeDialog::CloseQuery() {
  if (ModalResult() == mrOk) {
    const TDateTime value = GetDateTime();
    if (value < OVFirstDate || value > OVLastDate) {
      // Outside the range, OK leaves the dialog open with the nearer limit shown, and the user has
      // to confirm again. The message appears once, because the check inside SetDateTime then
      // finds a value in range. Cancel skips all this.
      SetDateTime(CheckedDateTime(value));
      return false;
    }
  }
  return TForm::CloseQuery();
}

void TOVDateTimeDialog::DoClose(TCloseAction& action) {
  // A registry failure throws from here, before the base class has run its close step.
  SavePosition();
  TForm::DoClose(action);
}

void TOVDateTimeDialog::SavePosition() {
  if (m_path.isEmpty()) return;
  TRegistry registry;
  registry.SetRootKey(m_rootKey);
  // Unlike DoShow, this creates the key when it is missing, so a first use can store its position.
  if (!registry.OpenKey(m_path, true)) throw Exception(QStringLiteral("Cannot open registry:") + m_path);
  registry.WriteInteger(kTopValue, y());
  registry.WriteInteger(kLeftValue, x());
}
