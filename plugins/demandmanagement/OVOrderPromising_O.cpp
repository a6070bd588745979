// ATP buckets of one warehouse.
//
// - `OVOrderPromising_O`: `TOVATPBucketInfo`/`TOVATPBucketCollection` (days of one warehouse; the running total
//   skips unconstrained days), `TOVATPInfo`/`TOVATPCollection` (warehouses, laid out in three `TOVMatrixGrid`s:
//   dates, warehouse ATP/Cumul. pairs, totals; days 0 everywhere are dropped, but the last data row stays so the
//   two title rows stay fixed; a warehouse with fewer days than the first shows empty cells); `FillATPCollection`
//   turns each warehouse's answer rows into one bucket a day.

#include "plugins/demandmanagement/OVOrderPromising_O.h"

#include <algorithm>
#include <cmath>

#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVMatrixGrid_CMP.h"

namespace {

// Message ids for Text. Each is passed with an English fallback.
constexpr int32_t SATPDate = 13651, SATPTitle = 13652, SATPCumul = 13653, SATPTotal = 13654, SATPUnconstrained = 13665;
// Row 0 holds the warehouse codes and the total caption, row 1 the column titles. The first shown
// day is therefore in row 2.
constexpr int TitleRows = 2;

TDateTime ATPWholeDay(TDateTime value) { return std::trunc(double(value)); }
// Rounds where ATPWholeDay cuts off: 45000.75 becomes 45001 here but 45000 there. A date stored a
// fraction below midnight thus still lands on its intended day.
TDateTime NearestDay(TDateTime value) { return std::trunc(double(value) + 0.5); }

}  // namespace

// ---- TOVATPBucketCollection

TOVATPBucketCollection::TOVATPBucketCollection(TOVATPInfo* owner)
    : TCollection(TCollectionItemClass::Of<TOVATPBucketInfo>()), m_owner(owner) {}

TPersistent* TOVATPBucketCollection::Owner() const { return m_owner; }

TOVATPBucketInfo* TOVATPBucketCollection::AddBucket(bool unconstrained, TDateTime startDate, double quantity) {
  // Must be read before Add, since afterwards the last item is the new bucket itself. Quantities
  // 10, unconstrained, 5 give the running totals 10, 10, 15.
  const double before = Count() > 0 ? Items(Count() - 1)->Cumulative : 0;
  auto* bucket = static_cast<TOVATPBucketInfo*>(Add());
  bucket->Unconstrained = unconstrained;
  bucket->StartDate = startDate;
  bucket->Quantity = quantity;
  bucket->Cumulative = before + (unconstrained ? 0 : quantity);
  return bucket;
}

// ---- TOVATPInfo

TOVATPInfo::TOVATPInfo(TCollection* collection) : TCollectionItem(collection) {
  // The item owns its buckets and the destructor deletes them. The bucket collection only points
  // back to the item.
  Buckets = new TOVATPBucketCollection(this);
}

TOVATPInfo::~TOVATPInfo() { delete Buckets; }

// ---- TOVATPCollection

TOVATPCollection::TOVATPCollection(IOVBrowserForm* browser, TOVMatrixGrid* dateGrid, TOVMatrixGrid* atpGrid,
                                   TOVMatrixGrid* totalGrid)
    : TCollection(TCollectionItemClass::Of<TOVATPInfo>()),
      DateGrid(dateGrid),
      ATPGrid(atpGrid),
      TotalGrid(totalGrid),
      m_browser(browser) {}

TOVATPCollection::~TOVATPCollection() {
  m_browser.Reset();
  DeleteAll();
}

void TOVATPCollection::DeleteAll() {
  while (Count() > 0) Delete(Count() - 1);
}

// The fallback is used without a browser, without the service, and when the service returns an
// empty text.
QString TOVATPCollection::Text(int32_t id, const char* fallback) const {
  ComPtr<IOVIntlService> intl = m_browser ? QueryTo<IOVIntlService>(m_browser.get()) : nullptr;
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// Looks at Quantity alone, not at the Unconstrained flag. An answer row with -1 keeps its day
// visible, while a filled-in gap day has quantity 0 and counts as empty even if it carries the
// flag.
bool TOVATPCollection::IsEmptyRow(int index) const {
  for (int i = 0; i < Count(); ++i) {
    const TOVATPBucketCollection* buckets = Items(i)->Buckets;
    if (index < buckets->Count() && buckets->Items(index)->Quantity != 0) return false;
  }
  return true;
}

void TOVATPCollection::ClearCells() {
  for (int row = 0; row < DateGrid->RowCount(); ++row) {
    // Row 1 holds the titles, which SetTitles writes. The other grids are checked for their own
    // row count because the loop runs over the rows of DateGrid.
    if (row == 1) continue;
    DateGrid->SetCells(0, row, QString());
    for (int col = 0; col < ATPGrid->ColCount(); ++col)
      if (row < ATPGrid->RowCount()) ATPGrid->SetCells(col, row, QString());
    for (int col = 0; col < 2; ++col)
      if (row < TotalGrid->RowCount()) TotalGrid->SetCells(col, row, QString());
  }
}

void TOVATPCollection::SetTitles() {
  DateGrid->SetCells(0, 1, Text(SATPDate, "Date"));
  const QString atp = Text(SATPTitle, "ATP"), cumul = Text(SATPCumul, "Cumul.");
  // Writes to the columns that exist now, so ColCount must be set before SetTitles runs.
  for (int col = 0; col < ATPGrid->ColCount(); ++col) ATPGrid->SetCells(col, 1, col % 2 == 0 ? atp : cumul);
  TotalGrid->SetCells(0, 1, atp);
  TotalGrid->SetCells(1, 1, cumul);
  TotalGrid->SetCells(0, 0, Text(SATPTotal, "Total"));
}

void TOVATPCollection::FillGrids() {
  TOVMatrixGrid* const grids[] = {DateGrid, ATPGrid, TotalGrid};
  for (TOVMatrixGrid* grid : grids) grid->SetRowCount(TitleRows + 1);
  ClearCells();
  // The first warehouse decides the number of rows and their dates. Bucket r of every warehouse is
  // put in the same row, so the layout relies on all of them starting on the same day.
  const int days = Count() > 0 ? Items(0)->Buckets->Count() : 0;
  if (days > 0)
    for (TOVMatrixGrid* grid : grids) grid->SetRowCount(days + TitleRows);
  if (Count() == 0) {
    ATPGrid->SetColCount(2);
    for (int col = 0; col < 2; ++col) ATPGrid->SetCells(col, 0, QString());
    SetTitles();
    return;
  }
  const QString unconstrainedText = Text(SATPUnconstrained, "Unconstrained");
  // Warehouse i takes columns 2i for the quantity and 2i + 1 for the running total, with its code
  // above both.
  ATPGrid->SetColCount(2 * Count());
  for (int i = 0; i < Count(); ++i) {
    ATPGrid->SetCells(2 * i, 0, Items(i)->WarehouseCode);
    ATPGrid->SetCells(2 * i + 1, 0, Items(i)->WarehouseCode);
  }
  auto number = [this](double value) { return FloatToString(value, Decimals, true); };
  // Counts the rows written, while r counts the days. With four days of which the second is empty,
  // the grids go from 6 rows to 5, and days 0, 2 and 3 land in rows 2, 3 and 4.
  int shown = 0;
  for (int r = 0; r < days; ++r) {
    // A dropped day takes its row away, but the last data row stays (empty)
    // so that the two title rows stay fixed.
    if (IsEmptyRow(r)) {
      for (TOVMatrixGrid* grid : grids) grid->SetRowCount(std::max(TitleRows + 1, grid->RowCount() - 1));
      continue;
    }
    const int row = shown + TitleRows;
    DateGrid->SetCells(0, row, DateToStr(Items(0)->Buckets->Items(r)->StartDate));
    double quantity = 0, cumulative = 0;
    int unconstrained = 0;
    for (int i = 0; i < Count(); ++i) {
      const TOVATPBucketCollection* buckets = Items(i)->Buckets;
      // A warehouse with fewer days than the first shows nothing there.
      if (r >= buckets->Count()) {
        ATPGrid->SetCells(2 * i, row, QString());
        ATPGrid->SetCells(2 * i + 1, row, QString());
        continue;
      }
      const TOVATPBucketInfo* bucket = buckets->Items(r);
      if (bucket->Unconstrained) {
        ATPGrid->SetCells(2 * i, row, unconstrainedText);
        ATPGrid->SetCells(2 * i + 1, row, unconstrainedText);
        ++unconstrained;
      } else {
        ATPGrid->SetCells(2 * i, row, number(bucket->Quantity));
        ATPGrid->SetCells(2 * i + 1, row, number(bucket->Cumulative));
      }
      quantity += bucket->Quantity;
      cumulative += bucket->Cumulative;
    }
    // One unconstrained warehouse turns both totals into the text, so the -1 it added to quantity
    // is not displayed.
    TotalGrid->SetCells(0, row, unconstrained ? unconstrainedText : number(quantity));
    TotalGrid->SetCells(1, row, unconstrained ? unconstrainedText : number(cumulative));
    ++shown;
  }
  SetTitles();
}

// ---- filling from an answer

void FillATPCollection(TOVATPCollection& collection, const std::vector<TOVATPAnswerWarehouse>& answer,
                       TDateTime startDay, TDateTime endDate, const std::function<void(int)>& progress) {
  const int warehouses = int(answer.size());
  const TDateTime lastDay = ATPWholeDay(endDate);
  auto dayOf = [&](const TOVATPAnswerRow& row) {
    return row.StartDate ? NearestDay(*row.StartDate) : TDateTime(double(startDay) - 1);
  };
  int reached = 0;
  for (int w = 0; w < warehouses; ++w) {
    const TOVATPAnswerWarehouse& warehouse = answer[size_t(w)];
    TOVATPInfo* info = collection.AddInfo();
    info->WarehouseCode = warehouse.Code;
    TOVATPBucketCollection* buckets = info->Buckets;
    // Reads the flag of the bucket added last. Each gap day takes it from the day before and hands
    // it on, so a whole gap follows the answer row in front of it.
    auto lastUnconstrained = [&] { return buckets->Count() > 0 && buckets->Items(buckets->Count() - 1)->Unconstrained; };
    double p = startDay;
    const int rows = int(warehouse.Rows.size());
    for (int k = 0; k < rows; ++k) {
      const TOVATPAnswerRow& row = warehouse.Rows[size_t(k)];
      p = dayOf(row);
      buckets->AddBucket(row.Quantity == COVATPUnconstrained, p, row.Quantity);
      // With two warehouses and four rows in the first, its rows report 12, 25, 37 and 50.
      if (progress) progress(reached + int(100.0 / warehouses * (k + 1) / rows));
      const bool last = k + 1 == rows;
      // An exclusive end: the day of the next row, or the day after the horizon for the last row.
      // Rows on days 100 and 103 with a horizon on 105 give one bucket for each day from 100 to
      // 105.
      const double until = last ? double(lastDay) + 1 : double(dayOf(warehouse.Rows[size_t(k) + 1]));
      for (double day = p + 1; day < until; ++day) {
        buckets->AddBucket(lastUnconstrained(), day, 0);
        p = day;
      }
    }
    reached = int(100.0 / warehouses * (w + 1));
    if (progress) progress(reached);
    // Runs only for a warehouse without rows, where p is still startDay. No bucket precedes the
    // first one, so all these days are constrained with quantity 0.
    for (double day = p; day < double(endDate) && rows == 0; ++day) buckets->AddBucket(lastUnconstrained(), day, 0);
  }
}
