/*
 * Embeds a data grid that fills the panel and passes many of its events on with the picker as
 * sender. Key values come from the KeyFieldName field of the grid's data set: from the current
 * record or, with multiple selection, from a bookmarked row that is visited briefly. When the
 * grid's data link opens or closes, the title-click sorter is dropped, and a new one is made if
 * the link is active over a TOVTable. The MultiSelect flag and the grid's dgMultiSelect option say
 * the same thing, so each setter here that changes one also updates the other.
 */
#include "pickers/OVDBGridPicker_CMP.h"

#include "data/OVDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"

class TOVDBGridPicker::TPickerDBGrid : public TOVDBGrid {
 public:
  TPickerDBGrid(TOVDBGridPicker* picker) : TOVDBGrid(picker, picker) {}
  TNotifyEvent OnDblClick;

 protected:
  void DblClick() override {
    TOVDBGrid::DblClick();
    if (OnDblClick) OnDblClick(this);
  }
};

TOVDBGridPicker::TOVDBGridPicker(TComponent* owner, QWidget* parent)
    : TOVCustomPicker(owner, parent) {
  auto* grid = new TPickerDBGrid(this);
  m_grid = grid;
  m_grid->SetAlign(alClient);
  m_grid->SetReadOnly(true);
  // Read-only rows look like any other.
  m_grid->Colors().ReadOnlyBkgrnd().SetProps(clWindow, true, 0, 0);
  m_grid->Colors().ReadOnlyCells().SetProps(clWindow, true, 0, 0);
  m_grid->SetOptions({dgTitles, dgColumnResize, dgTabs, dgRowSelect, dgAlwaysShowSelection});
  // SetOptions above has replaced the whole option set, so the flag is written into it again;
  // during construction this call reaches this class's own override.
  SetMultiSelect(MultiSelect());

  m_grid->OnCellClick = [this](TColumn* column) {
    doSelectionChanged();
    if (OnCellClick) OnCellClick(column);
  };
  m_grid->OnTitleClick = [this](TColumn* column) {
    if (OnTitleClick) OnTitleClick(column);
  };
  m_grid->OnColumnMoved = [this](TObject*, int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
  };
  grid->OnDblClick = [this](TObject*) {
    if (OnDblClick) OnDblClick(this);
  };
  m_grid->OnDrawColumnCell = [this](TObject*, const TRect& rect, int dataCol, TColumn* column, TGridDrawState state) {
    if (OnDrawColumnCell) OnDrawColumnCell(this, rect, dataCol, column, state);
  };
  m_grid->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
  };
  m_grid->OnKeyPress = [this](TObject*, QChar& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  };
  m_grid->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
  };
  m_grid->OnRecordChange = [this](TObject*) {
    if (OnRecordChange) OnRecordChange(this);
  };
  m_grid->OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
  };
  m_grid->OnLinkActive = [this](TObject*, bool active) { GridLinkActive(active); };
  m_grid->SetVisible(true);
}

TOVDBGridPicker::~TOVDBGridPicker() {
  // The grid is a child that the base classes destroy after this body, so a late link change must
  // not call GridLinkActive, nor may the grid keep the sorter as its handler.
  m_grid->OnLinkActive = nullptr;
  m_grid->SetSortHandler(nullptr);
}

void TOVDBGridPicker::SetMultiSelect(bool multiSelect) {
  TOVCustomPicker::SetMultiSelect(multiSelect);
  TDBGridOptions options = m_grid->Options();
  if (multiSelect) options.Include(dgMultiSelect);
  else options.Exclude(dgMultiSelect);
  m_grid->SetOptions(options);
}

void TOVDBGridPicker::SetDBGridOptions(TDBGridOptions options) {
  m_grid->SetOptions(options);
  // The base setter is named explicitly, as the override would write the grid options a second
  // time.
  TOVCustomPicker::SetMultiSelect(options.Contains(dgMultiSelect));
}

TDataSet* TOVDBGridPicker::KeyDataSet() const {
  TDataSource* source = m_grid->DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet && dataSet->FindField(KeyFieldName) ? dataSet : nullptr;
}

OleVariant TOVDBGridPicker::GetFocusedKeyFieldValue() {
  TDataSet* dataSet = KeyDataSet();
  return dataSet ? dataSet->FieldByName(KeyFieldName)->Value() : OleVariant(int32_t(0));
}

OleVariant TOVDBGridPicker::GetSelectedKeyFieldValue(int index) {
  TDataSet* dataSet = KeyDataSet();
  if (!dataSet) return int32_t(0);
  if (!MultiSelect()) return dataSet->FieldByName(KeyFieldName)->Value();
  // Reading another row moves the data set's cursor, so linked controls are held still and a
  // bookmark marks the way back. With record 7 current and Items(1) marking record 5, index 1
  // reads the key at record 5 and returns to 7.
  dataSet->DisableControls();
  const TBookmark current = dataSet->GetBookmark();
  auto back = [&] {
    dataSet->GotoBookmark(current);
    dataSet->EnableControls();
  };
  OleVariant value;
  // The value is taken before going back, because the field follows the current record; if the
  // visit fails, the cursor and the controls are restored before the exception goes on.
  try {
    dataSet->GotoBookmark(m_grid->SelectedRows().Items(index));
    value = dataSet->FieldByName(KeyFieldName)->Value();
  } catch (...) {
    back();
    throw;
  }
  back();
  return value;
}

int TOVDBGridPicker::GetSelectedCount() {
  if (MultiSelect()) return m_grid->SelectedRows().Count();
  // Without multiple selection the current record is the one selected row, so the answer is 1 for
  // an open data set with records and 0 otherwise.
  TDataSource* source = m_grid->DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet && dataSet->Active() && !dataSet->IsEmpty() ? 1 : 0;
}

void TOVDBGridPicker::GridLinkActive(bool active) {
  // The handler is detached before the sorter is deleted, so the grid is not left pointing at a
  // dead object, and the member stays null when no new sorter follows.
  m_grid->SetSortHandler(nullptr);
  delete std::exchange(m_sorter, nullptr);
  TDataSource* source = m_grid->DataSource();
  auto* table = source ? dynamic_cast<TOVTable*>(source->DataSet()) : nullptr;
  if (!active || !table) return;
  m_sorter = new TOVTableSorter(this);
  m_sorter->Set_SortDepth(1);
  m_grid->SetSortHandler(m_sorter);
  m_sorter->UpdateCurrentSort();
}

namespace {
const bool dbGridPickerRegistered = (RegisterClass(TComponentClass::Of<TOVDBGridPicker>()), true);
}  // namespace
