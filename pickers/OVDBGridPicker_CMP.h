#pragma once
// The grid picker: the records of one data set in an embedded data grid, the
// key field's value as the focused and selected keys, and title-click sorting
// on the server when the data set is an object-server table.

#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVCustomPicker_CMP.h"

class TOVTableSorter;

class OVOSORVANE20_EXPORT TOVDBGridPicker : public TOVCustomPicker {
  OV_CLASS(TOVDBGridPicker, TOVCustomPicker)
 public:
  explicit TOVDBGridPicker(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBGridPicker() override;

  TOVDBGrid& Grid() const { return *m_grid; }

  void SetMultiSelect(bool multiSelect) override;
  QString GetFocusedKeyFieldName() override { return KeyFieldName; }
  // The integer 0 unless the data set has a KeyFieldName field.
  OleVariant GetFocusedKeyFieldValue() override;
  ComPtr<IUnknown> GetOwnerInterface() override { return m_ownerInterface; }
  void SetOwnerInterface(const ComPtr<IUnknown>& owner) override { m_ownerInterface = owner; }
  QString GetSelectedKeyFieldName(int index) override { return KeyFieldName; }
  // With MultiSelect the index-th selected row's key (the data set goes
  // back to its record); without, the current record's whatever the index.
  OleVariant GetSelectedKeyFieldValue(int index) override;
  int GetSelectedCount() override;
  virtual void Refresh() {}
  virtual void ClearSelections() { m_grid->SelectedRows().Clear(); }

  TDataSource* GetDatasource() const { return m_grid->DataSource(); }
  void SetDatasource(TDataSource* source) { m_grid->SetDataSource(source); }
  TDBGridColumns& GetColumns() const { return m_grid->Columns(); }
  void SetColumns(const TDBGridColumns& columns) { m_grid->Columns().Assign(&columns); }
  TDBGridOptions GetDBGridOptions() const { return m_grid->Options(); }
  // MultiSelect follows the multiple-row option.
  void SetDBGridOptions(TDBGridOptions options);
  bool GetAllowDragDrop() const { return m_grid->AllowDragDrop(); }
  void SetAllowDragDrop(bool value) { m_grid->SetAllowDragDrop(value); }
  bool GetDefaultDrawing() const { return m_grid->DefaultDrawing(); }
  void SetDefaultDrawing(bool value) { m_grid->SetDefaultDrawing(value); }
  const QFont& GetTitleFont() const { return m_grid->TitleFont(); }
  void SetTitleFont(const QFont& font) { m_grid->SetTitleFont(font); }
  TDragMode GetDragMode() const { return m_grid->DragMode(); }
  void SetDragMode(TDragMode mode) { m_grid->SetDragMode(mode); }
  // The grid's own events: their sender is the grid.
  const TDragOverEvent& GetOnDragOver() const { return m_grid->OnDragOver; }
  void SetOnDragOver(TDragOverEvent handler) { m_grid->OnDragOver = std::move(handler); }
  const TStartDragEvent& GetOnStartDrag() const { return m_grid->OnStartDrag; }
  void SetOnStartDrag(TStartDragEvent handler) { m_grid->OnStartDrag = std::move(handler); }

  QString KeyFieldName;

  // The grid's events with the picker as sender; a cell click fires
  // OnSelectionChanged first.
  TDBGridClickEvent OnCellClick;
  TDBGridClickEvent OnTitleClick;
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnDblClick;
  TDrawColumnCellEvent OnDrawColumnCell;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnRecordChange;
  TEndDragEvent OnEndDrag;

 private:
  class TPickerDBGrid;
  // The data set when it has a KeyFieldName field; nullptr otherwise.
  TDataSet* KeyDataSet() const;
  // A table sorter for a grid over an object-server table, none otherwise.
  void GridLinkActive(bool active);

  TOVDBGrid* m_grid;
  TOVTableSorter* m_sorter = nullptr;
  ComPtr<IUnknown> m_ownerInterface;
};
