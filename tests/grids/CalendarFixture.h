#pragma once
// A calendar on a shown form on March 2000 (the 1st a Wednesday) with weeks
// from Sunday, and one bound to three memory datasets.

#include <QtTest/QTest>

#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/Forms.h"
#include "tests/grids/PeriodListFixture.h"

namespace {

TDateTime March(int day) { return EncodeDate(2000, 3, day); }

// Day d sits in column (d + 2) % 7 of row (d + 2) / 7 + 1.
struct TCalendarFixture {
  TCalendarFixture() {
    form.SetBounds(0, 0, 600, 400);
    calendar->SetStartOfWeek(0);
    QFont font = calendar->font();
    font.setPixelSize(12);
    calendar->setFont(font);
    calendar->SetCalendarDate(March(15));
    form.show();
    calendar->SetBounds(0, 0, 7 * 41 + 6, 20 + 6 * 30 + 6);
  }
  QPoint DayPoint(int day) const {
    const TRect r = calendar->CellRect((day + 2) % 7, (day + 2) / 7 + 1);
    return {r.Left + r.Width() - 5, r.Top + r.Height() - 5};
  }
  QWidget* View() const { return calendar->viewport(); }
  void Click(int day, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(View(), button, keys, DayPoint(day));
  }
  std::pair<TDateTime, TDateTime> Selection() const {
    return {calendar->GetStartDateSelection(), calendar->GetEndDateSelection()};
  }

  TForm form{nullptr};
  TOVCalendar* calendar = new TOVCalendar(&form, &form);
};

// Three datasets bound through the calendar's binding objects.
struct TBoundCalendar {
  // sample: a few records in each dataset; without, the datasets open empty.
  explicit TBoundCalendar(bool sample = true) {
    calendar->PeriodList()->SetDataSource(&normal.source);
    calendar->PeriodList()->SetBeginDateDataField("startDate");
    calendar->PeriodList()->SetEndDateDataField("endDate");
    calendar->PeriodList()->SetPeriodIdDataField("id");
    calendar->ExceptionPeriodList()->SetDataSource(&exceptions.source);
    calendar->ExceptionPeriodList()->SetBeginDateDataField("startDate");
    calendar->ExceptionPeriodList()->SetEndDateDataField("endDate");
    calendar->ExceptionPeriodList()->SetPeriodIdDataField("id");
    calendar->NbUnitMarkerList()->SetDataSource(&markers.source);
    calendar->NbUnitMarkerList()->SetStartDateDataField("startDate");
    calendar->NbUnitMarkerList()->SetEndDateDataField("endDate");
    calendar->NbUnitMarkerList()->SetIdDataField("id");
    calendar->NbUnitMarkerList()->SetNbUnitsDataField("units");
    if (sample) {
      normal.Add(March(6) + 0.25, March(6) + 0.5, 1);
      normal.Add(March(7) + 0.25, March(7) + 0.5, 2);
      exceptions.Add(March(7) + 0.25, March(7) + 0.25, 3);
      markers.Add(March(10), 0, 4, 2);
    }
    for (TPeriodDataset* d : {&normal, &exceptions, &markers}) d->dataSet.Open();
  }
  TPeriodDataset normal, exceptions, markers;
  TForm form{nullptr};
  TOVCalendar* calendar = new TOVCalendar(&form, &form);
};

}  // namespace
