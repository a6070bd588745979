#pragma once
// A string grid in which every cell position owns a TOVMatrixCell carrying its
// presentation (alignment, font, brush, background), its flags and a record
// id for header cells. The grid draws each cell from its cell object, lets the
// keyboard skip cells that cannot be selected and turns a finished in-place
// edit into one DataChange(col, row).

#include <QtGui/QFont>
#include <functional>
#include <memory>
#include <vector>

#include "controls/OVHintStringGrid_CMP.h"

class TOVMatrixGrid;
class TOVTable;

enum class TTextAlign : uint8_t { taLeft, taRight, taCenter };
// A selectable-cell search along a row (over columns) or a column (over rows).
enum TMatrixIndexType : uint8_t { mitCol, mitRow };

using TMatrixDataChangeEvent = std::function<void(TObject* sender, int col, int row)>;
using TSetEditEvent = std::function<void(TObject* sender, int col, int row, const QString& value)>;

struct TOVCellFont {
  QFont Font;
  TColor Color = clWindowText;
};
struct TOVCellPen {
  TColor Color = clBlack;
};
// A cell's brush: solid, or a hatch laid over the cell's BGColor.
struct TOVCellBrush {
  TColor Color = clWindow;
  TBrushStyle Style = bsSolid;
};

class OVORVANE20_EXPORT TOVMatrixCell : public TObject {
  OV_CLASS(TOVMatrixCell, TObject)
 public:
  TOVMatrixCell(TOVMatrixGrid* grid, int col, int row);
  ~TOVMatrixCell() override;

  int Col() const { return m_col; }
  int Row() const { return m_row; }
  // The grid's Cells[Col, Row]. Setting does nothing while the editor shows.
  QString GetText() const;
  void SetText(const QString& text);

  int TitleID = -1;
  TTextAlign TextAlign() const { return m_textAlign; }
  void SetTextAlign(TTextAlign value);
  const TOVCellFont& Font() const { return m_font; }
  void SetFont(const TOVCellFont& value);
  const TOVCellPen& Pen() const { return m_pen; }
  void SetPen(const TOVCellPen& value);
  const TOVCellBrush& Brush() const { return m_brush; }
  void SetBrush(const TOVCellBrush& value);
  TColor BGColor() const { return m_bgColor; }
  void SetBGColor(TColor value);
  bool CanSelect() const { return m_canSelect; }
  void SetCanSelect(bool value);
  bool CanEdit() const { return m_canEdit; }
  void SetCanEdit(bool value);
  bool HasChanged() const { return m_hasChanged; }
  void SetHasChanged(bool value);
  // The object a caller hangs on the cell; owned, freed with the cell.
  TObject* GetObject() const { return m_object.get(); }
  void SetObject(std::unique_ptr<TObject> value) { m_object = std::move(value); }

  TNotifyEvent OnChange;
  // Repaints the grid, then OnChange.
  void Change();

 private:
  friend class TOVMatrixGrid;
  TOVMatrixGrid* m_grid;
  int m_col;
  int m_row;
  TTextAlign m_textAlign = TTextAlign::taRight;
  TOVCellFont m_font;
  TOVCellPen m_pen;
  TOVCellBrush m_brush;
  TColor m_bgColor = clWindow;
  bool m_canSelect = true;
  bool m_canEdit = true;
  bool m_hasChanged = false;
  std::unique_ptr<TObject> m_object;
};

class OVORVANE20_EXPORT TOVMatrixGrid : public TOVHintStringGrid {
  OV_CLASS(TOVMatrixGrid, TOVHintStringGrid)
 public:
  explicit TOVMatrixGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVMatrixGrid() override;

  // The grid keeps one cell object per position; below 0 sets 0 and touches no cell.
  int ColCount() const { return TOVHintStringGrid::ColCount(); }
  void SetColCount(int count);
  int RowCount() const { return TOVHintStringGrid::RowCount(); }
  void SetRowCount(int count);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value);
  TColor ReadOnlyColor() const { return m_readOnlyColor; }
  void SetReadOnlyColor(TColor value);
  bool UseReadOnlyColor = true;
  bool HighlightSelected = false;
  // The grid's font is used for every cell while true, else each cell's own.
  bool ParentFont = true;
  QFont GridFont() const { return font(); }

  TSetEditEvent OnSetEditText;
  TNotifyEvent OnTopLeftChanged;
  TMatrixDataChangeEvent OnDataChange;
  // Each read of a cell through MatrixCells.
  TNotifyEvent OnChange;
  TNotifyEvent OnClick;

  // The cell object at a position (nullptr for none); reading fires OnChange.
  TOVMatrixCell* GetMatrixCells(int col, int row);
  // Replaces the cell object of a position that has one, taking its text.
  void SetMatrixCells(int col, int row, std::unique_ptr<TOVMatrixCell> cell);
  // The cell object without the change event.
  TOVMatrixCell* CellAt(int col, int row) const;

  QString GetColTitle(int col) const { return Cells(col, 0); }
  QString GetRowTitle(int row) const { return Cells(0, row); }
  int GetColTitleID(int col) const;
  int GetRowTitleID(int row) const;
  // First row (column) whose header text is text, exact; -1 for none.
  int GetRowHeaderIndex(const QString& text) const;
  int GetColHeaderIndex(const QString& text) const;
  void SetColHeaderFromTable(TOVTable& table, const QString& fieldName, int startIndex);
  void SetRowHeaderFromTable(TOVTable& table, const QString& fieldName, int startIndex);

  void LoadGridCells();
  void DestroyGridCells();
  void SetBlankCell(TOVMatrixCell& cell);
  void CopyCell(const TOVMatrixCell& source, TOVMatrixCell& dest);
  void AddLastCol();
  void AddLastRow();
  void AddColAfter();
  void AddRowAfter();
  void AddColBefore();
  void AddRowBefore();
  void DelCurrCol();
  void DelCurrRow();

  // The colour of read-only cells: 0.15 HLS lighter, clBtnFace on a 256-colour screen.
  TColor GetLighterColor(TColor color) const;
  int GetFirstSelectCellIndex(TMatrixIndexType kind, int index) const;
  int GetLastSelectCellIndex(TMatrixIndexType kind, int index) const;
  int GetPredSelectCellIndex(TMatrixIndexType kind, int index) const;
  int GetNextSelectCellIndex(TMatrixIndexType kind, int index) const;
  // HiColor: the screen is not a 256-colour palette device.
  void SetHiColor();
  bool HiColor() const { return m_hiColor; }
  void Change();

  int LastCol() const { return m_lastCol; }
  int LastRow() const { return m_lastRow; }
  bool EditPending() const { return m_editPending; }

  void Loaded() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  // A finished edit of a cell; fires OnDataChange.
  virtual void DataChange(int col, int row);
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  bool CanEditShow() const override;
  bool CanEditModify() const override;
  void SetEditText(int col, int row, const QString& value) override;
  void TopLeftChanged() override;
  void Click() override;
  // The focus left the grid and its editor.
  virtual void DoExit();
  // The system colours changed.
  virtual void SysColorChange();
  // Closes the editor and ends a pending edit with DataChange.
  void FinishPendingEdit();

 private:
  bool IsInside(const QWidget* widget) const;
  bool IsCellSelectable(TMatrixIndexType kind, int index) const;
  void CopyColumn(int from, int to);
  void CopyRow(int from, int to);
  // Cells indexed [col][row].
  std::vector<std::vector<std::unique_ptr<TOVMatrixCell>>> m_cells;
  bool m_readOnly = false;
  TColor m_readOnlyColor = clBtnFace;
  bool m_hiColor = false;
  int m_lastCol = -1;
  int m_lastRow = -1;
  bool m_editPending = false;
  bool m_inside = false;
};
