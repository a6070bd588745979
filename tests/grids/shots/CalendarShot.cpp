// Shows the calendar control on March 2000 with weeks from Sunday, the week
// of 5 to 11 March selected by mouse and the week ends hatched, and saves a
// picture of the window as the PNG file named on the command line. Run
// under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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
  calendar->SetBounds(4, 4, 460, 300);
  form.Show();
  // The week selected as a user does: a press on Sunday, a drag to Saturday.
  auto cellCentre = [&](int col, int row) {
    const TRect r = calendar->CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  QTest::mousePress(calendar->viewport(), Qt::LeftButton, {}, cellCentre(0, 2));
  for (int col = 1; col < 7; ++col) QTest::mouseMove(calendar->viewport(), cellCentre(col, 2));
  QTest::mouseRelease(calendar->viewport(), Qt::LeftButton, {}, cellCentre(6, 2));
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    std::printf("selected %g to %g\n", calendar->GetStartDateSelection(), calendar->GetEndDateSelection());
    app.quit();
  });
  app.exec();
  return result;
}
