#pragma once
// The title-click sort handler of grids over object-server tables: the grid's
// sort levels become the table's SortFields (the server sorts, the table is
// opened again), and the table's SortFields are read back into the grid's
// title marks. Columns that show no stored field of the class may sort by a
// substitute field path.

#include "grids/OVDBGrid_CMP.h"
#include "ovosorvane20_export.h"

class TOVTableSorter;

class OVOSORVANE20_EXPORT TOVSubstituteSort : public TCollectionItem {
  OV_CLASS(TOVSubstituteSort, TCollectionItem)
 public:
  explicit TOVSubstituteSort(TCollection* collection) : TCollectionItem(collection) {}

  // The grid field.
  QString FieldName;
  // The field path the server sorts by instead.
  QString SubstituteFieldName;

  // "( <FieldName> ---> <SubstituteFieldName> )"
  QString DisplayName() const override;
  void Assign(const TPersistent* source) override;
};

class OVOSORVANE20_EXPORT TOVSubstituteSorts : public TCollection {
  OV_CLASS(TOVSubstituteSorts, TCollection)
 public:
  explicit TOVSubstituteSorts(TOVTableSorter* sorter);

  TPersistent* Owner() const override;
  TOVSubstituteSort* Add() { return static_cast<TOVSubstituteSort*>(TCollection::Add()); }
  TOVSubstituteSort* Get_Item(int index) const { return static_cast<TOVSubstituteSort*>(Items(index)); }
  void Set_Item(int index, const TOVSubstituteSort* source) { Items(index)->Assign(source); }
  // Exact, case-sensitive; nullptr when none.
  TOVSubstituteSort* Get_ItemByFieldName(const QString& name) const;
  TOVSubstituteSort* Get_ItemBySubstituteFieldName(const QString& name) const;
  // Nothing when no item has the name.
  void Set_ItemByFieldName(const QString& name, const TOVSubstituteSort* source);
  void Set_ItemBySubstituteFieldName(const QString& name, const TOVSubstituteSort* source);

 private:
  TOVTableSorter* m_sorter;
};

class OVOSORVANE20_EXPORT TOVTableSorter : public TOVSortHandler {
  OV_CLASS(TOVTableSorter, TOVSortHandler)
 public:
  explicit TOVTableSorter(TComponent* owner = nullptr);
  ~TOVTableSorter() override;

  TOVSubstituteSorts& SubstituteSorts() const { return *m_substituteSorts; }
  void SetSubstituteSorts(const TOVSubstituteSorts& sorts) { m_substituteSorts->Assign(&sorts); }

 protected:
  void InternalUpdateCurrentSort() override;
  // Fields the server cannot sort by (user-defined, not data fields) drop out.
  void InternalSort(bool& done) override;
  // Raises EIncompatibleDataSet unless the grid's dataset is a TOVTable.
  void ValidateDataSetClass() override;

 private:
  // The name the server sorts the field by; empty when it cannot sort by it.
  QString SortName(TField* field) const;

  std::unique_ptr<TOVSubstituteSorts> m_substituteSorts;
};
