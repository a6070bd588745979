/*
 * Carries the sort order both ways between a grid's sort levels and its memory dataset. Both
 * directions check the dataset's class first, because the cast in GridDataSet is unchecked.
 */
#include "grids/OVMemoryDatasetSorter_CMP.h"

#include "grids/OVMemoryDataset_CMP.h"

namespace {

// The grid's dataset once ValidateDataSetClass let it pass; nullptr when there is none.
TOVMemoryDataset* GridDataSet(const TOVDBGrid* grid) {
  if (!grid || !grid->DataSource()) return nullptr;
  return static_cast<TOVMemoryDataset*>(grid->DataSource()->DataSet());
}

}  // namespace

void TOVMemoryDatasetSorter::ValidateDataSetClass() { CheckDataSetClass(QStringLiteral("TOVMemoryDataset")); }

void TOVMemoryDatasetSorter::InternalUpdateCurrentSort() {
  ValidateDataSetClass();
  TOVMemoryDataset* dataSet = GridDataSet(DBGrid());
  // The old levels go first, so a grid without a dataset or without a sort order ends up with
  // none.
  Clear();
  if (!dataSet) return;
  if (dataSet->SortedField().isEmpty()) return;
  const TOVStringParser parser(QStringLiteral(";"), dataSet->SortedField());
  for (int i = 0; i < parser.GetCount(); ++i) {
    const QString item = parser.GetItemByIndex(i);
    Add(dataSet->FieldByName(GetFieldName(item)),
        GetFieldSortOrder(item) == ovrcoDescending ? ovsoSortDescending : ovsoSortAscending);
  }
}

void TOVMemoryDatasetSorter::InternalSort(bool& done) {
  ValidateDataSetClass();
  TOVMemoryDataset* dataSet = GridDataSet(DBGrid());
  if (!dataSet) return;
  // Sorting repositions the dataset, so linked controls stay quiet until it is over; both ways out
  // must enable them again.
  dataSet->DisableControls();
  try {
    QString text;
    for (int i = 0; i < Count(); ++i) {
      const QString name = Get_FieldName(i);
      // A level without a field adds no text; if none has one, the dataset gets an empty sort
      // order.
      if (name.isEmpty()) continue;
      if (!text.isEmpty()) text += u';';
      text += name + (Get_FieldSortOrder(i) == ovsoSortAscending ? QStringLiteral(".A") : QStringLiteral(".D"));
    }
    dataSet->SetSortedField(text);
  } catch (...) {
    dataSet->EnableControls();
    throw;
  }
  dataSet->EnableControls();
  done = true;
}
