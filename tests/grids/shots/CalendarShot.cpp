// Shows the calendar control on March 2000 with weeks from Sunday: two
// shifts on every working day, an exception period replacing the afternoon
// of the 15th, the morning of the 16th removed for the resource, a unit
// marker from the 10th to the 20th between default stretches, the week of
// 5 to 11 March selected by mouse and the week ends hatched, with the tool
// tip of the unit marker open; saves a picture of the screen around the
// window as the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <cstdio>

#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/Forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Calendar");
  form.SetBounds(100, 100, 468, 308);
  auto* calendar = new TOVCalendar(&form, &form);
  calendar->SetStartOfWeek(0);
  calendar->SetCalendarDate(EncodeDate(2000, 3, 1));
  calendar->SetWeekEndPattern(true);
  calendar->SetShowHint(true);
  calendar->SetUsePeriodList(true);
  calendar->SetUseExceptionPeriodList(true);
  calendar->SetUseNbUnitMarkerList(true);
  calendar->SetDefaultNbUnits(2);
  calendar->SetBounds(4, 4, 460, 300);
  form.Show();

  for (int day = 1; day <= 31; ++day) {
    const TDateTime date = EncodeDate(2000, 3, day);
    const int weekDay = DayOfWeek(date);
    if (weekDay == 1 || weekDay == 7) continue;
    calendar->NormalPeriods()->AddPeriod(new TOVPeriod(date + 8 / 24.0, date + 12 / 24.0));
    calendar->NormalPeriods()->AddPeriod(new TOVPeriod(date + 13 / 24.0, date + 17 / 24.0));
  }
  const TDateTime fifteenth = EncodeDate(2000, 3, 15);
  calendar->AddPeriod(new TOVPeriod(fifteenth + 13 / 24.0, fifteenth + 15 / 24.0, ovptException));
  const TDateTime sixteenth = EncodeDate(2000, 3, 16);
  calendar->AddPeriod(new TOVPeriod(sixteenth + 8 / 24.0, sixteenth + 8 / 24.0, ovptException));
  calendar->AddNbUnitMarker(new TOVNbUnitMarker(EncodeDate(2000, 3, 10), EncodeDate(2000, 3, 20), 3));

  // The week selected as a user does: a press on Sunday's number, a drag to Saturday.
  auto cellNumber = [&](int col, int row) {
    const TRect r = calendar->CellRect(col, row);
    return QPoint(r.Left + r.Width() / 2, r.Top + 5);
  };
  QTest::mousePress(calendar->viewport(), Qt::LeftButton, {}, cellNumber(0, 2));
  for (int col = 1; col < 7; ++col) QTest::mouseMove(calendar->viewport(), cellNumber(col, 2));
  QTest::mouseRelease(calendar->viewport(), Qt::LeftButton, {}, cellNumber(6, 2));

  // The marker's tool tip, as hovering shows it.
  TOVNbUnitMarkerShape* marker = nullptr;
  for (TOVNbUnitMarkerShape* shape : calendar->NbUnitMarkerShapes())
    if (shape->MarkerType() == ovmtException) marker = shape;
  if (marker) {
    const QPoint inside(marker->Width() / 2, marker->Height() / 2);
    QHelpEvent help(QEvent::ToolTip, inside, marker->mapToGlobal(inside));
    QApplication::sendEvent(marker, &help);
  }
  int result = 1;
  QTimer::singleShot(800, [&] {
    // The screen around the window, so that the tool tip's own window shows too.
    const QRect area = form.frameGeometry().adjusted(0, 0, 160, 60);
    const QPixmap shot = form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    std::printf("selected %g to %g; %zu period shapes, %zu exception shapes, %zu marker shapes; tool tip: %s\n",
                calendar->GetStartDateSelection(), calendar->GetEndDateSelection(), calendar->PeriodShapes().size(),
                calendar->ExceptionPeriodShapes().size(), calendar->NbUnitMarkerShapes().size(),
                qPrintable(QToolTip::text().replace('\n', " / ")));
    app.quit();
  });
  app.exec();
  return result;
}
