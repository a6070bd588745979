// The Calendars applet's data module over a demo database and its month
// calendar bound to the period table: the calendar with the most periods is
// loaded, then shown month by month over the demo's horizon (each step
// rebuilds the month's period shapes and paints the control once). Prints
// the load time and the milliseconds per month.
// Usage: bench_calendars [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "foundation/OVDateConversion_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"
#include "plugins/supplymanagement/OVCalendarDM_DM.h"
#include "tests/data/DemoSession.h"
#include "tests/plugins/ModuleOwnerScope.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;
  auto* services = new TFormServicesDouble;
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  TModuleOwnerScope<TModuleOwnerForm> owner;
  std::vector<double> months;
  double loadSeconds = 0;
  int periods = 0;
  try {
    auto* module = TDataModule::Create<TOVCalendarDM>(
        owner.Make(QStringLiteral("Owner"), servicesHold.get(), demo.transaction.get()));
    // The calendar with the most periods.
    std::map<int32_t, int> counts;
    TOVTable all(nullptr);
    all.SetTransaction(demo.transaction.get());
    all.SetTableName(QStringLiteral("BOPeriod"));
    all.AddFieldByName(QStringLiteral("calendarP"));
    all.Open();
    for (all.First(); !all.Eof(); all.Next()) ++counts[all.FieldByName(QStringLiteral("calendarP"))->AsInteger()];
    const auto busiest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    if (busiest == counts.end()) throw Exception(QStringLiteral("no periods"));
    periods = busiest->second;

    TForm form(nullptr);
    form.SetBounds(0, 0, 640, 420);
    auto* source = new TDataSource(&form);
    source->SetDataSet(module->PeriodTbl);
    auto* calendar = new TOVCalendar(&form, &form);
    calendar->SetBounds(0, 0, 620, 400);
    calendar->PeriodList()->SetDataSource(source);
    calendar->PeriodList()->SetBeginDateDataField(QStringLiteral("startDate"));
    calendar->PeriodList()->SetEndDateDataField(QStringLiteral("endDate"));
    calendar->PeriodList()->SetPeriodIdDataField(QStringLiteral("id"));
    calendar->SetUsePeriodList(true);
    const TDateTime first = ConvertUTCToDateTime(orvane::demo::kHorizonStart);
    const TDateTime last = ConvertUTCToDateTime(orvane::demo::kHorizonEnd);
    calendar->SetCalendarDate(first);
    form.Show();
    QElapsedTimer timer;
    timer.start();
    module->CalendarTbl->FindRecordID(busiest->first);
    calendar->LoadCalendar();
    loadSeconds = double(timer.nsecsElapsed()) / 1e9;
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(first, y, m, d);
    for (TDateTime month = EncodeDate(y, m, 1); month < last;) {
      QElapsedTimer step;
      step.start();
      calendar->SetCalendarDate(month);
      (void)form.grab();  // the month's shapes painted once
      months.push_back(double(step.nsecsElapsed()) / 1e6);
      if (++m > 12) m = 1, ++y;
      month = EncodeDate(y, m, 1);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "calendars: %s\n", qPrintable(e.Message()));
    owner.Free();
    return 1;
  }
  owner.Free();
  if (months.empty()) {
    std::fprintf(stderr, "no month shown\n");
    return 1;
  }
  std::sort(months.begin(), months.end());
  std::printf("calendar of %d periods: loaded in %.3f s; %zu months shown, %.1f ms median, %.1f ms slowest\n", periods,
              loadSeconds, months.size(), months[months.size() / 2], months.back());
  return 0;
}
