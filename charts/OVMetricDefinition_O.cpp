/*
 * Folds values into running metric results and stores those results per series row and for the
 * whole view. AddValueToMetric is a pure function that keeps no state, so its caller passes in the
 * current result, counts and flags. Each metric owns its row values and reaches the chart view
 * through its collection, which is how it finds the selected row and the data field. A metric
 * outside such a collection has no view and falls back to its global value.
 */
#include "charts/OVMetricDefinition_O.h"

#include "charts/OVChartView_CMP.h"
#include "platform/vcl/DB.h"

double AddValueToMetric(bool newInfinite, int32_t newCount, double newValue, double current, bool currentInfinite,
                        int32_t currentCount, TOVMetricFunction function, bool notSet, double infiniteValue) {
  switch (function) {
    case ovmfSum:
      // An infinite operand is returned as it stands; adding to it would alter the marker value.
      if (currentInfinite) return current;
      if (newInfinite) return newValue;
      return current + newValue;
    case ovmfMin:
      // notSet lets the first value in: without it a starting 0 would beat a first value of 5.
      if ((newValue < current && !newInfinite) || notSet || currentInfinite) return newValue;
      return current;
    case ovmfMax:
      // Once the current maximum is infinite, no later value replaces it.
      if (notSet || ((newValue > current || newInfinite) && !currentInfinite)) return newValue;
      return current;
    case ovmfAverage:
      if (newInfinite || currentInfinite) return infiniteValue;
      // Avoids dividing zero by zero when neither side has counted anything.
      if (currentCount + newCount == 0) return current;
      // Weighted by the counts: a current average of 10 over 2 values and a new 40 over 1 give (20
      // + 40) / 3 = 20.
      return (double(currentCount) * current + double(newCount) * newValue) / double(currentCount + newCount);
    case ovmfCount: return double(currentCount + newCount);
    case ovmfCustom: break;
  }
  return current;
}

// ---- TOVMetric

TOVMetric::TOVMetric(TCollection* collection) : TCollectionItem(collection) {
  // Index is zero-based, so the first metric becomes Metric1.
  Name = QStringLiteral("Metric%1").arg(Index() + 1);
  Caption = Name;
}

TOVMetric::~TOVMetric() = default;

TOVChartView* TOVMetric::View() const {
  auto* metrics = dynamic_cast<TOVMetrics*>(Collection());
  return metrics ? metrics->View() : nullptr;
}

double TOVMetric::GetValue() const {
  TOVChartView* view = View();
  if (MetricScope == ovmsSingle && view && view->UseMasterDetail()) return GetValueById(view->SelectedRecord());
  return m_globalValue;
}

double TOVMetric::GetValueById(int32_t seriesRowId) const {
  TOVMetricValue* value = SubValueById(seriesRowId);
  // An unknown row also reads as 0; use SubValueById to tell it from a stored zero.
  return value ? value->Value : 0;
}

TOVMetricValue* TOVMetric::SubValueById(int32_t seriesRowId) const {
  for (const auto& value : m_subValues)
    if (value->SeriesRowId == seriesRowId) return value.get();
  return nullptr;
}

// Doesn't check for an existing row: the search returns the first match, so a second entry with
// the same id would not be found by it. The pointer stays valid while the list grows, until
// ClearSubValues.
TOVMetricValue* TOVMetric::AddSubValue(int32_t seriesRowId) {
  m_subValues.push_back(std::make_unique<TOVMetricValue>(seriesRowId));
  return m_subValues.back().get();
}

// A row without an entry is ignored, not created.
void TOVMetric::SetValueById(int32_t seriesRowId, double value) {
  if (TOVMetricValue* subValue = SubValueById(seriesRowId)) subValue->SetValue(value);
}

int TOVMetric::Count() const {
  int count = 0;
  for (const auto& value : m_subValues) count += value->Count;
  return count;
}

// Also true when there are no sub-values at all.
bool TOVMetric::NotSet() const {
  for (const auto& value : m_subValues)
    if (!value->NotSet) return false;
  return true;
}

TField* TOVMetric::DataFieldObject() {
  // The field is cached until InitFields clears it, so that has to be called when the dataset's
  // fields change.
  if (!m_field && View() && View()->GetDataDataset()) m_field = View()->GetDataDataset()->FieldByName(DataField);
  return m_field;
}

void TOVMetric::Loaded() {
  if (Name.isEmpty()) Name = Caption;
}

// ---- TOVMetrics

TOVMetrics::TOVMetrics(TOVChartView* view) : TCollection(TCollectionItemClass::Of<TOVMetric>()), m_view(view) {}

TPersistent* TOVMetrics::Owner() const { return m_view; }

TDataSource* TOVMetrics::GetSeriesDataDataSource() const { return m_view ? m_view->SeriesDataDatasource() : nullptr; }

void TOVMetrics::Loaded() {
  for (int i = 0; i < Count(); ++i) Items(i)->Loaded();
}
