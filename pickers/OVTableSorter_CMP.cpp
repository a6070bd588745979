/*
 * Carries the sort order between a grid's sort levels and the SortFields of the table behind it,
 * in both directions. Going out, each level's field is translated to a name the table can sort by,
 * and levels without such a name are left out. Coming back, each sort field is matched to a grid
 * column, which takes over its direction. Both ways consult the same list of substitutes, one by
 * grid field and the other by substitute path, and both check the data set's class first because
 * the casts to TOVTable rely on it.
 */
#include "pickers/OVTableSorter_CMP.h"

#include "data/OVDataSet_CMP.h"

// ---- TOVSubstituteSort

QString TOVSubstituteSort::DisplayName() const {
  return QStringLiteral("( %1 ---> %2 )").arg(FieldName, SubstituteFieldName);
}

void TOVSubstituteSort::Assign(const TPersistent* source) {
  const auto* sort = dynamic_cast<const TOVSubstituteSort*>(source);
  if (!sort) {
    TCollectionItem::Assign(source);
    return;
  }
  FieldName = sort->FieldName;
  SubstituteFieldName = sort->SubstituteFieldName;
}

// ---- TOVSubstituteSorts

TOVSubstituteSorts::TOVSubstituteSorts(TOVTableSorter* sorter)
    : TCollection(TCollectionItemClass::Of<TOVSubstituteSort>()), m_sorter(sorter) {}

TPersistent* TOVSubstituteSorts::Owner() const { return m_sorter; }

TOVSubstituteSort* TOVSubstituteSorts::Get_ItemByFieldName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Get_Item(i)->FieldName == name) return Get_Item(i);
  return nullptr;
}

TOVSubstituteSort* TOVSubstituteSorts::Get_ItemBySubstituteFieldName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Get_Item(i)->SubstituteFieldName == name) return Get_Item(i);
  return nullptr;
}

void TOVSubstituteSorts::Set_ItemByFieldName(const QString& name, const TOVSubstituteSort* source) {
  // Assign copies both names, so the item may afterwards answer to another FieldName than the one
  // it was found by.
  if (TOVSubstituteSort* item = Get_ItemByFieldName(name)) item->Assign(source);
}

void TOVSubstituteSorts::Set_ItemBySubstituteFieldName(const QString& name, const TOVSubstituteSort* source) {
  if (TOVSubstituteSort* item = Get_ItemBySubstituteFieldName(name)) item->Assign(source);
}

// ---- TOVTableSorter

namespace {

// The grid's table once ValidateDataSetClass let it pass; nullptr when there is none.
TOVTable* SortedTable(const TOVDBGrid* grid) {
  if (!grid || !grid->DataSource()) return nullptr;
  return static_cast<TOVTable*>(grid->DataSource()->DataSet());
}

TOVAPISortOrder TableOrder(TOVSortOrder order) {
  return order == ovsoSortDescending ? ovapisoDescending : ovapisoAscending;
}

}  // namespace

TOVTableSorter::TOVTableSorter(TComponent* owner)
    : TOVSortHandler(owner), m_substituteSorts(std::make_unique<TOVSubstituteSorts>(this)) {}

TOVTableSorter::~TOVTableSorter() = default;

void TOVTableSorter::ValidateDataSetClass() { CheckDataSetClass(QStringLiteral("TOVTable")); }

QString TOVTableSorter::SortName(TField* field) const {
  if (!field) return QString();
  // The substitute is looked up first so that a column that is no data field, or is user-defined,
  // can still be sorted; the tests below concern only fields sorted by their own name.
  const TOVSubstituteSort* substitute = m_substituteSorts->Get_ItemByFieldName(field->FieldName());
  if (substitute && !substitute->SubstituteFieldName.isEmpty()) return substitute->SubstituteFieldName;
  if (field->FieldKind() != fkData) return QString();
  const TOVFieldDef* def = static_cast<TOVTable*>(field->DataSet())->FieldDefOf(field);
  if (def && def->IsUserDefined()) return QString();
  return field->FieldName();
}

void TOVTableSorter::InternalSort(bool& done) {
  ValidateDataSetClass();
  TOVTable* table = SortedTable(DBGrid());
  if (!table) return;
  table->DisableControls();
  try {
    TOVSortFields sortFields(table);
    for (int i = 0; i < Count(); ++i) {
      const QString name = SortName(Get_Field(i));
      // The remaining levels close up: with levels A, B and C and no name for B, the table sorts
      // by A, then C.
      if (name.isEmpty()) continue;
      TOVSortField* sortField = sortFields.Add();
      sortField->SetFieldName(name);
      sortField->SortOrder = TableOrder(Get_FieldSortOrder(i));
    }
    // The table reads again in the new order; its fields stay, so the
    // grid's columns and the sort levels keep theirs.
    table->SetSortFields(sortFields);
    if (table->Active()) table->First();
  } catch (...) {
    table->EnableControls();
    throw;
  }
  table->EnableControls();
  // Reached only once the table has taken the new order; without a table, or after an exception,
  // done keeps the caller's value.
  done = true;
}

void TOVTableSorter::InternalUpdateCurrentSort() {
  ValidateDataSetClass();
  Clear();
  TOVTable* table = SortedTable(DBGrid());
  if (!table) return;
  TDBGridColumns& columns = DBGrid()->Columns();
  for (int s = 0; s < table->SortFields().Count(); ++s) {
    const TOVSortField* sortField = table->SortFields().Items(s);
    const TOVSubstituteSort* substitute = m_substituteSorts->Get_ItemBySubstituteFieldName(sortField->FieldName());
    for (int c = 0; c < columns.Count(); ++c) {
      const QString columnField = columns[c]->FieldName();
      // With a substitute from A to B.C, a table sorted by B.C marks the column on A, or one on
      // B.C itself if that comes earlier in Columns.
      if (columnField != sortField->FieldName() && !(substitute && columnField == substitute->FieldName)) continue;
      Add(columns[c]->Field(),
          sortField->SortOrder == ovapisoDescending ? ovsoSortDescending : ovsoSortAscending);
      // The first matching column wins, so a second column on the same field gets no sort level.
      break;
    }
  }
}

namespace {
const bool tableSorterRegistered = (RegisterClass(TComponentClass::Of<TOVTableSorter>()), true);
}  // namespace
