// The calendar control over a resource with three shifts a day (06:00,
// 14:00 and the night shift from 22:00) and a unit marker in every month,
// stepped month by month with NextMonth: every step rebuilds every period,
// exception and unit-marker shape of the shown month, then paints the
// control once. Prints the milliseconds per step. Usage:
// bench_calendar_shapes [months] (default 24); offscreen platform.

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/Forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int months = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
  TForm form(nullptr);
  form.SetBounds(0, 0, 480, 320);
  auto* calendar = new TOVCalendar(&form, &form);
  calendar->SetStartOfWeek(0);
  calendar->SetUsePeriodList(true);
  calendar->SetUseExceptionPeriodList(true);
  calendar->SetUseNbUnitMarkerList(true);
  calendar->SetDefaultNbUnits(2);
  const TDateTime first = EncodeDate(2024, 1, 1);
  calendar->SetCalendarDate(first);
  form.Show();
  calendar->SetBounds(0, 0, 460, 300);

  auto monthStart = [](int m) { return EncodeDate(2024 + m / 12, m % 12 + 1, 1); };
  // Filled through the lists, which rebuild nothing; the shapes are built once at the end.
  const TDateTime last = monthStart(months);
  int periods = 0;
  for (TDateTime day = first; day < last; day += 1)
    for (int shift = 0; shift < 3; ++shift, ++periods) {
      const TDateTime begin = day + (6 + 8 * shift) / 24.0;
      calendar->NormalPeriods()->AddPeriod(new TOVPeriod(begin, begin + 8 / 24.0));
    }
  for (int m = 0; m < months; ++m) {
    const TDateTime start = monthStart(m);
    calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(start + 9, start + 19, 3 + m % 3));
  }
  calendar->UpdateAll();

  std::vector<double> steps;
  size_t shapes = 0;
  QElapsedTimer total;
  total.start();
  for (int m = 1; m < months; ++m) {
    QElapsedTimer step;
    step.start();
    calendar->NextMonth();
    (void)form.grab();  // one paint of the window with its shapes
    steps.push_back(step.nsecsElapsed() / 1e6);
    shapes = std::max(shapes, calendar->PeriodShapes().size() + calendar->NbUnitMarkerShapes().size());
  }
  std::sort(steps.begin(), steps.end());
  const double median = steps.empty() ? 0 : steps[steps.size() / 2];
  std::printf("%d periods, %d months: %zu steps in %.1f ms; per step median %.2f ms, slowest %.2f ms; "
              "up to %zu head shapes a month\n",
              periods, months, steps.size(), total.nsecsElapsed() / 1e6, median, steps.empty() ? 0 : steps.back(),
              shapes);
  return 0;
}
