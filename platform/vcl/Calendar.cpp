#include "platform/vcl/Calendar.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <cmath>

TCalendar::TCalendar(TComponent* owner, QWidget* parent) : TControlOf<QCalendarWidget>(owner, parent) {
  resize(320, 120);
  setNavigationBarVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(true);
  // The day rows share the height given, however small: the platform's
  // calendar fits its six weeks into its bounds instead of cutting the last.
  if (auto* days = findChild<QTableView*>()) {
    days->verticalHeader()->setMinimumSectionSize(1);
    days->horizontalHeader()->setMinimumSectionSize(1);
  }
  setMinimumDate(QDate(100, 1, 1));
  SetStartOfWeek(m_startOfWeek);
  connect(this, &QCalendarWidget::selectionChanged, this, [this] {
    if (selectedDate().year() != yearShown() || selectedDate().month() != monthShown())
      setCurrentPage(selectedDate().year(), selectedDate().month());
    if (OnChange) OnChange(this);
  });
  connect(this, &QCalendarWidget::activated, this, [this] {
    if (OnDblClick) OnDblClick(this);
  });
}

TCalendar::~TCalendar() = default;

TDateTime TCalendar::CalendarDate() const { return QtToDateTime(selectedDate(), QTime(0, 0)); }

void TCalendar::SetCalendarDate(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(std::floor(value), date, time);
  setSelectedDate(date);
}

void TCalendar::SetDate(int year, int month, int day) {
  const QDate date(year, month, day);
  if (!date.isValid()) EncodeDate(year, month, day);  // raises the platform's error
  setSelectedDate(date);
}

void TCalendar::SetDay(int day) { SetDate(Year(), Month(), day); }
void TCalendar::SetMonth(int month) { SetDate(Year(), month, Day()); }
void TCalendar::SetYear(int year) { SetDate(year, Month(), Day()); }

void TCalendar::ChangeMonth(int delta) { setSelectedDate(selectedDate().addMonths(delta)); }

void TCalendar::SetStartOfWeek(int day) {
  if (day < 1 || day > 7) return;
  m_startOfWeek = day;
  // DayOfWeek counts from Sunday (1), Qt from Monday (1) to Sunday (7).
  setFirstDayOfWeek(Qt::DayOfWeek(day == 1 ? 7 : day - 1));
}

TDateTimePicker::TDateTimePicker(TComponent* owner, QWidget* parent) : TControlOf<QTimeEdit>(owner, parent) {
  resize(186, 21);
  setDisplayFormat(FormatSettings().LongTimeFormat.contains(QStringLiteral("AMPM"), Qt::CaseInsensitive)
                       ? QStringLiteral("h:mm:ss AP")
                       : QStringLiteral("HH:mm:ss"));
  setTime(QTime::currentTime());
  connect(this, &QTimeEdit::timeChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

TDateTimePicker::~TDateTimePicker() = default;

TDateTime TDateTimePicker::Time() const { return QtToDateTime(QDate(1899, 12, 30), time()); }

void TDateTimePicker::SetTime(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(value, date, time);
  setTime(time);
}
