#pragma once
// The data grid of the applets: the platform's data grid with a colour set
// for read-write, read-only and denied cells, boolean columns as check boxes,
// its own indicator images, sort arrows in the titles of the sort handler's
// fields, a read-only state that follows the dataset, and title-click
// sorting through a sort handler linked both ways with the grid.

#include <memory>
#include <vector>

#include "foundation/LSColor_UNT.h"
#include "grids/DBGridInplaceEdit_UNT.h"
#include "ovorvane20_export.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ImgList.h"

class TOVDBGrid;
class TOVSortHandler;

enum TOVDBGridOption { ovdgColumnColorsOverride };
using TOVDBGridOptions = TEnumSet<TOVDBGridOption, 1>;
enum TOVModalKey { ovmkNONE, ovmkSHIFT, ovmkALT, ovmkCTRL };

using TOVCanEditAcceptKeyEvent = std::function<void(TObject* sender, QChar key, bool& accept)>;
using TLinkActiveEvent = std::function<void(TObject* sender, bool value)>;
using TColorEvent = std::function<void(TObject* sender, TLSColor* color)>;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EIncompatibleDataSet, Exception)

class OVORVANE20_EXPORT TOVDBGridColors : public TPersistent {
  OV_CLASS(TOVDBGridColors, TPersistent)
 public:
  explicit TOVDBGridColors(TComponent* owner = nullptr);
  ~TOVDBGridColors() override;

  TLSColor& GridLines() const { return *m_colors[0]; }
  TLSColor& DeniedCells() const { return *m_colors[1]; }
  TLSColor& DeniedFont() const { return *m_colors[2]; }
  TLSColor& ReadOnlyBkgrnd() const { return *m_colors[3]; }
  TLSColor& ReadOnlyCells() const { return *m_colors[4]; }
  TLSColor& ReadOnlyFont() const { return *m_colors[5]; }
  TLSColor& ReadWriteBkgrnd() const { return *m_colors[6]; }
  TLSColor& ReadWriteCells() const { return *m_colors[7]; }
  TLSColor& ReadWriteFont() const { return *m_colors[8]; }
  TLSColor& TitleCells() const { return *m_colors[9]; }
  TLSColor& TitleFont() const { return *m_colors[10]; }
  // Each setter copies the colour into the owned one.
  void SetGridLines(const TLSColor& color) { GridLines().Assign(&color); }
  void SetDeniedCells(const TLSColor& color) { DeniedCells().Assign(&color); }
  void SetDeniedFont(const TLSColor& color) { DeniedFont().Assign(&color); }
  void SetReadOnlyBkgrnd(const TLSColor& color) { ReadOnlyBkgrnd().Assign(&color); }
  void SetReadOnlyCells(const TLSColor& color) { ReadOnlyCells().Assign(&color); }
  void SetReadOnlyFont(const TLSColor& color) { ReadOnlyFont().Assign(&color); }
  void SetReadWriteBkgrnd(const TLSColor& color) { ReadWriteBkgrnd().Assign(&color); }
  void SetReadWriteCells(const TLSColor& color) { ReadWriteCells().Assign(&color); }
  void SetReadWriteFont(const TLSColor& color) { ReadWriteFont().Assign(&color); }
  void SetTitleCells(const TLSColor& color);
  void SetTitleFont(const TLSColor& color) { TitleFont().Assign(&color); }

  TColor TitleHighlight() const { return m_titleHighlight; }
  TColor TitleShadow() const { return m_titleShadow; }

  void Assign(const TPersistent* source) override;
  virtual void ColorChanged(TObject* sender);
  virtual void ResetDefaults();
  // Every colour recomputed, then the title highlight and shadow.
  void RemixAll();

  TColorEvent OnChange;

 protected:
  virtual void Changed(TLSColor* color);

 private:
  void ComputeTitleColors();

  std::unique_ptr<TLSColor> m_colors[11];
  TColor m_titleHighlight = clBtnHighlight;
  TColor m_titleShadow = clBtnShadow;
};

// The grid's second link on its data source.
class OVORVANE20_EXPORT TOVGridDataLink : public TDataLink {
  OV_CLASS(TOVGridDataLink, TDataLink)
 public:
  explicit TOVGridDataLink(TOVDBGrid* grid) : m_grid(grid) {}
  TNotifyEvent OnActiveChange;
  TNotifyEvent OnDataChange;
  TNotifyEvent OnRecordChange;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void RecordChanged(TField* field) override;

 private:
  TOVDBGrid* m_grid;
};

enum TOVSortOrder { ovsoSortAscending, ovsoSortDescending };

// One sort level.
class OVORVANE20_EXPORT TOVSortFieldInfo : public TObject {
  OV_CLASS(TOVSortFieldInfo, TObject)
 public:
  TOVSortFieldInfo(TField* field, TOVSortOrder order);
  TField* Field() const { return m_field; }
  // Also copies the field's name, number and kind.
  void SetField(TField* field);
  const QString& FieldName() const { return m_fieldName; }
  int FieldNo() const { return m_fieldNo; }
  TFieldKind FieldKind() const { return m_fieldKind; }
  TOVSortOrder SortOrder() const { return m_sortOrder; }
  void SetSortOrder(TOVSortOrder order) { m_sortOrder = order; }

 private:
  TField* m_field = nullptr;
  QString m_fieldName;
  int m_fieldNo = 0;
  TFieldKind m_fieldKind = fkData;
  TOVSortOrder m_sortOrder;
};

// The title-click sort handler: keeps the sort levels a grid's titles build
// and applies them to the kind of dataset a descendant knows.
class OVORVANE20_EXPORT TOVSortHandler : public TComponent {
  OV_CLASS(TOVSortHandler, TComponent)
 public:
  explicit TOVSortHandler(TComponent* owner);
  ~TOVSortHandler() override;

  // Levels are 0-based; an index outside the list raises EListError.
  TField* Get_Field(int index) const { return Level(index).Field(); }
  QString Get_FieldName(int index) const { return Level(index).FieldName(); }
  TOVSortOrder Get_FieldSortOrder(int index) const { return Level(index).SortOrder(); }
  TOVSortFieldInfo* Get_SortFieldInfo(int index) const { return &Level(index); }
  int Get_SortFieldCount() const { return int(m_list.size()); }
  int Count() const { return Get_SortFieldCount(); }
  int Get_FieldIndex(const TField* field) const;
  // Case-sensitive.
  int Get_FieldIndexByName(const QString& name) const;
  void Set_Field(int index, TField* field) { Level(index).SetField(field); }
  void Set_FieldSortOrder(int index, TOVSortOrder order) { Level(index).SetSortOrder(order); }
  void Add(TField* field, TOVSortOrder order);
  void Clear();
  int SortDepth() const { return m_sortDepth; }
  // Below 1: the depth becomes 1 and Exception is raised.
  void Set_SortDepth(int value);
  // BeforeSort, InternalSort, and AfterSort also when it failed.
  void Sort(bool& done);
  void UpdateCurrentSort() { InternalUpdateCurrentSort(); }

  TOVDBGrid* DBGrid() const { return m_grid; }
  // One link seen from both ends: the previous partners of both let go.
  void SetDBGrid(TOVDBGrid* grid);

  TNotifyEvent BeforeSort;
  TNotifyEvent AfterSort;

 protected:
  virtual void InternalUpdateCurrentSort() = 0;
  virtual void InternalSort(bool& done) = 0;
  virtual void ValidateDataSetClass() = 0;
  virtual void DoBeforeSort();
  virtual void DoAfterSort();
  // For ValidateDataSetClass: raises EIncompatibleDataSet when the grid's
  // dataset is not a className.
  void CheckDataSetClass(const QString& className) const;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVSortFieldInfo& Level(int index) const;

  std::vector<std::unique_ptr<TOVSortFieldInfo>> m_list;
  TOVDBGrid* m_grid = nullptr;
  int m_sortDepth = 1;
};

class OVORVANE20_EXPORT TOVDBGrid : public TCustomDBGrid {
  OV_CLASS(TOVDBGrid, TCustomDBGrid)
 public:
  explicit TOVDBGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBGrid() override;

  void SetDataSource(TDataSource* source) override;
  TOVDBGridColors& Colors() const { return *m_colors; }
  void SetColors(const TOVDBGridColors& colors) { m_colors->Assign(&colors); }
  TOVDBGridOptions OVOptions() const { return m_ovOptions; }
  void SetOVOptions(TOVDBGridOptions options);
  TOVModalKey MultiDepthSortKey() const { return m_multiDepthSortKey; }
  void SetMultiDepthSortKey(TOVModalKey key) { m_multiDepthSortKey = key; }
  TOVModalKey ModifierKey() const { return m_modifierKey; }
  void SetModifierKey(TOVModalKey key) { m_modifierKey = key; }
  // Explicit read-only, or the dataset cannot modify.
  bool ReadOnly() const { return GridReadOnly() || m_explicitReadOnly; }
  void SetReadOnly(bool readOnly);
  void SetParentFont(bool value);
  TOVSortHandler* SortHandler() const { return m_sortHandler; }
  void SetSortHandler(TOVSortHandler* handler);
  // Declared here; dragging acts from the grid's drag handling.
  bool AllowDragDrop() const { return m_allowDragDrop; }
  void SetAllowDragDrop(bool value) { m_allowDragDrop = value; }
  TField* DragField() const { return m_dragField; }
  void SetDragField(TField* field) { m_dragField = field; }
  bool MoveCursorWhenDragOver() const { return m_moveCursorWhenDragOver; }
  void SetMoveCursorWhenDragOver(bool value) { m_moveCursorWhenDragOver = value; }

  TColumn* Get_ColumnByField(const TField* field) const;
  void RefreshInplaceEditor();
  void UpdateColumnTabStops();
  // For a boolean field in an automatic column: a check box; otherwise the
  // platform's drawing.
  void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
  int Get_CursorPos() const { return DataLink().ActiveRecord(); }
  static TOVModalKey ShiftStateToModalKey(TShiftState shift);
  TCustomImageList& IndicatorImages() const { return *m_indicators; }
  TCustomImageList& CheckBoxGlyphs() const { return *m_checkBoxGlyphs; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position) override;
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  TImageList* GetDragImages() override;

  // Re-reads the system colours; runs on every palette change.
  void SysColorChange();

  TOVCanEditAcceptKeyEvent OnCanEditAcceptKey;
  TNotifyEvent OnColWidthsChanged;
  TLinkActiveEvent OnLinkActive;
  TNotifyEvent OnRecordChange;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  TInplaceEdit* CreateEditor() override;
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void LinkActive(bool value) override;
  void SetColumnAttributes() override;
  bool CanEditAcceptKey(QChar key) const override;
  void ColWidthsChanged() override;
  void ColExit() override;
  void DoStartDrag(TDragObject*& dragObject) override;
  void TitleClick(TColumn* column) override;
  void showEvent(QShowEvent* event) override;

  virtual void ActiveChange(TObject* sender);
  virtual void DataChange(TObject* sender);
  // Six 14 x 14 check-box glyphs: unchecked, checked, both read-only, both pressed.
  virtual std::unique_ptr<TCustomImageList> DrawCheckBoxGlyphs();
  virtual void DoSort(int col);
  virtual void DrawBooleanCell(const TRect& rect, bool isNull, bool checked, bool readOnly);
  virtual void GridColorsChanged(TObject* sender, TLSColor* color);
  virtual void RecordChange(TObject* sender);

 private:
  friend class TOVSortHandler;
  friend class TOVGridDataLink;
  void ApplyReadOnly(bool value);
  void LoadIndicators();
  void DrawSortArrow(const TRect& rect, TColumn* column, int level, bool descending);
  void DrawFixedFrame(const TRect& rect, bool bothLines);
  bool IsButtonColumn(const TColumn* column) const;
  void SelectRangeToCurrent();
  void BuildDragImage();
  void RepairEditor();

  std::unique_ptr<TOVGridDataLink> m_ownLink;
  std::unique_ptr<TOVDBGridColors> m_colors;
  std::unique_ptr<TCustomImageList> m_indicators;
  std::unique_ptr<TCustomImageList> m_checkBoxGlyphs;
  TOVSortHandler* m_sortHandler = nullptr;
  TField* m_dragField = nullptr;
  TOVDBGridOptions m_ovOptions{ovdgColumnColorsOverride};
  TOVModalKey m_multiDepthSortKey = ovmkCTRL;
  TOVModalKey m_modifierKey = ovmkSHIFT;
  TGridCoord m_pressCell{0, 0};
  bool m_explicitReadOnly = false;
  bool m_allowDragDrop = false;
  bool m_moveCursorWhenDragOver = false;
  bool m_titleClickValid = true;
  bool m_modifierHeld = false;
  bool m_multiDepthHeld = false;
  bool m_leftButtonDown = false;
  TPoint m_leftPress;
  bool m_dragArmed = false;
  std::unique_ptr<TImageList> m_dragImages;
  TDBGridOptions m_dragSavedOptions;
  bool m_dragOptionsSaved = false;
  bool m_leftButtonColumn = false;
  bool m_editorRepairDue = false;
  bool m_colorsApplied = false;
};

enum TOVEditStyle { ovesSimple, ovesEllipsis, ovesPickList, ovesDataList, ovesCheckBox };

// The data grid's editor: the base editor's styles and a check box for
// boolean columns, toggled by Space or a click, coloured like the cell.
class OVORVANE20_EXPORT TOVDBGridInplaceEdit : public TCustomDBGridInplaceEdit {
  OV_CLASS(TOVDBGridInplaceEdit, TCustomDBGridInplaceEdit)
 public:
  explicit TOVDBGridInplaceEdit(TCustomDBGrid* grid);

  TOVEditStyle Get_OVEditStyle() const;
  void Set_OVEditStyle(TOVEditStyle value);
  bool Checked() const { return m_checked; }
  bool IsNull() const { return m_isNull; }
  bool Pressed() const { return m_pressed; }

  void UpdateContents() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void PaintWindow(QPaintEvent* event) override;
  void BoundsChanged() override;

 private:
  bool CheckBoxStyle() const { return Get_OVEditStyle() == ovesCheckBox; }
  void SetPressed(bool pressed);
  void Toggle();

  TOVEditStyle m_ovEditStyle = ovesSimple;
  bool m_checked = false;
  bool m_pressed = false;
  bool m_tracking = false;
  bool m_isNull = false;
  TColor m_readWriteColor;
};
