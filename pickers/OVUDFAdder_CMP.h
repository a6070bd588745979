#pragma once
// A component that appends a column per user-defined field of a table to a
// data grid on the same data source, each time the dataset opens; fields
// already shown get no second column, and columns without a field go.

#include <memory>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/DBGrids.h"

// A configuration error of the adder.
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EUDFAdderException, Exception)

class TOVUDFAdder;

// The adder's link to its data source, with the checks of its configuration.
class OVOSORVANE20_EXPORT TOVUDFAdderDataLink : public TDataLink {
  OV_CLASS(TOVUDFAdderDataLink, TDataLink)
 public:
  explicit TOVUDFAdderDataLink(TOVUDFAdder& adder) : m_adder(adder) {}

  // The adder's data source and grid are set, the grid uses that source;
  // false, or EUDFAdderException when raiseOnError.
  bool CanAccessDataSource(bool raiseOnError) const;
  // Besides, the source has a dataset and it is a TOVTable.
  bool CanAccessDataSet(bool raiseOnError) const;
  // The table's user-defined fields; a configuration error is shown in a
  // warning box and answers 0, an empty name or nullptr.
  int Get_FieldCount() const;
  QString Get_FieldName(int index) const;
  TField* Get_Field(int index) const;

 protected:
  void ActiveChanged() override;

 private:
  friend class TOVUDFAdder;
  TOVTable* Table() const { return static_cast<TOVTable*>(DataSet()); }
  // Runs read after the check; a configuration error answers fallback.
  template <class T, class F>
  T Checked(T fallback, F&& read) const;

  TOVUDFAdder& m_adder;
};

class OVOSORVANE20_EXPORT TOVUDFAdder : public TComponent {
  OV_CLASS(TOVUDFAdder, TComponent)
 public:
  explicit TOVUDFAdder(TComponent* owner = nullptr);
  ~TOVUDFAdder() override;

  TDataSource* Get_DataSource() const;
  // Raises EUDFAdderException once the adder is being destroyed.
  void Set_DataSource(TDataSource* source);
  TCustomDBGrid* DBGrid() const { return m_dbGrid; }
  void SetDBGrid(TCustomDBGrid* grid);
  TOVUDFAdderDataLink* DataLink() const { return m_dataLink.get(); }

  // Adds the columns when active is true; a configuration error ends it silently.
  virtual void LinkActive(bool active);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AddColumns(TOVTable& table);

  std::unique_ptr<TOVUDFAdderDataLink> m_dataLink;
  TCustomDBGrid* m_dbGrid = nullptr;
};
