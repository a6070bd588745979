#pragma once
// The grid layer: TCustomGrid paints rows and columns of cells on a Qt scroll
// area through a canvas (DrawCell with its states), keeps column widths, row
// heights, fixed rows and columns, grid lines and the current cell, sizes and
// moves columns by mouse, scrolls by rows and columns and hosts an in-place
// editor. TDrawGrid hands the drawing to an event; TStringGrid holds text.
// Cells are numbered from the top-left one, fixed ones included.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <vector>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/EnumSet.h"

class TCustomGrid;

// F2, which shows the editor.
inline constexpr uint16_t VK_F2 = VK_F1 + 1;

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
  goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TEnumSet<TGridOption, 15>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TEnumSet<TGridDrawStateFlag, 3>;

struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left..Right, rows Top..Bottom, inclusive.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum TGridScrollBars { gsbNone, gsbHorizontal, gsbVertical, gsbBoth };

// The scroll-bar requests the grid passes on (the platform's SB_ codes).
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTop, scBottom };
// The request of a slider action (QAbstractSlider::SliderAction).
OVORVANE20_EXPORT TScrollCode ScrollCodeOf(int action);

// The edit control laid over the current cell.
class OVORVANE20_EXPORT TInplaceEdit : public TControlOf<QLineEdit> {
  OV_CLASS(TInplaceEdit, TWinControl)
 public:
  explicit TInplaceEdit(TCustomGrid* grid);
  ~TInplaceEdit() override;

  TCustomGrid* Grid() const { return m_grid; }
  // Takes the text and mask of the grid's current cell.
  virtual void UpdateContents();
  // Places the editor over rect (grid coordinates) and shows it.
  void Move(const TRect& rect);
  void Hide();
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  // Under a mask the text as shown, or empty while no position is filled.
  QString Text() const;
  void SetText(const QString& text);
  // The mask in the mask edit's letters (Mask.h).
  void SetEditMask(const QString& mask);

  // Keys that move between cells or end editing go to the grid.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // A printable key the grid refuses is taken.
  void KeyPress(QChar& key) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;

 protected:
  // Paints the editor; the base paints the edit control.
  virtual void PaintWindow(QPaintEvent* event);
  // After the editor moved or was resized.
  virtual void BoundsChanged() {}
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TCustomGrid* m_grid;
  TColor m_color = clWindow;
  bool m_settingText = false;
  TGridCoord m_cell{-1, -1};  // the cell whose contents it took last
};

class OVORVANE20_EXPORT TCustomGrid : public TControlOf<QAbstractScrollArea> {
  OV_CLASS(TCustomGrid, TWinControl)
 public:
  // 5 x 5 cells of 64 x 24 pixels, one fixed row and column.
  explicit TCustomGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TCustomGrid() override;

  int ColCount() const { return int(m_colWidths.size()); }
  void SetColCount(int count);
  int RowCount() const { return int(m_rowHeights.size()); }
  void SetRowCount(int count);
  int FixedCols() const { return m_fixedCols; }
  // At most ColCount - 1 (RowCount - 1); raises EInvalidGridOperation beyond.
  void SetFixedCols(int count);
  int FixedRows() const { return m_fixedRows; }
  void SetFixedRows(int count);
  int DefaultColWidth() const { return m_defaultColWidth; }
  // Every column takes the new width.
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return m_defaultRowHeight; }
  void SetDefaultRowHeight(int height);
  // 0 outside the grid; setting outside it does nothing.
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  // Whether Tab stops at a column (all do unless set).
  bool TabStops(int col) const { return col >= 0 && col < ColCount() && m_tabStops[size_t(col)]; }
  void SetTabStops(int col, bool value);
  int GridLineWidth() const { return m_gridLineWidth; }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return m_options; }
  virtual void SetOptions(TGridOptions options);
  TGridScrollBars ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TGridScrollBars bars);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TColor FixedColor() const { return m_fixedColor; }
  void SetFixedColor(TColor color);
  bool DefaultDrawing() const { return m_defaultDrawing; }
  void SetDefaultDrawing(bool value) { m_defaultDrawing = value; }

  // The current cell; moving it scrolls it into view.
  int Col() const { return m_current.X; }
  void SetCol(int col);
  int Row() const { return m_current.Y; }
  void SetRow(int row);
  void FocusCell(int col, int row, bool moveAnchor);
  TGridRect Selection() const;
  // The first scrolling row and column shown.
  int TopRow() const { return m_topLeft.Y; }
  void SetTopRow(int row);
  int LeftCol() const { return m_topLeft.X; }
  void SetLeftCol(int col);
  // Scrolling rows (columns) shown whole; at least 1 while there are any.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // The cell's rectangle in the grid's coordinates; empty when it is not shown.
  TRect CellRect(int col, int row) const;
  // The cell under a point; -1 for none.
  TGridCoord MouseCoord(int x, int y) const;
  void MouseToCell(int x, int y, int& col, int& row) const;

  TCanvas& Canvas() { return m_canvas; }
  void InvalidateCell(int col, int row);
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  void InvalidateGrid();
  // Paints the grid into an image of its viewport's size (tests, pictures).
  QImage PaintToImage();

  // The in-place editor shows over the current cell.
  bool EditorMode() const { return m_editorMode; }
  void SetEditorMode(bool value);
  TInplaceEdit* InplaceEditor() const { return m_inplaceEdit; }
  void ShowEditor();
  void HideEditor();

  // The grid's mouse and key steps; points are in the grid's coordinates.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  // A scroll-bar request; the base scrolls by rows and columns.
  virtual void ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position);

  TNotifyEvent OnDblClick;

 protected:
  // Paints one cell; the canvas has the cell's colour and the grid's font,
  // the cell is filled when DefaultDrawing is on.
  virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {}
  // Whether the cell may become current.
  virtual bool SelectCell(int col, int row) { return true; }
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void ColumnMoved(int from, int to) {}
  virtual void TopLeftChanged() {}
  virtual void SizeChanged(int oldColCount, int oldRowCount) {}
  virtual void Click() {}
  // Runs OnDblClick.
  virtual void DblClick() {
    if (OnDblClick) OnDblClick(this);
  }
  // Moves a column to another place, with its width.
  void MoveColumn(int from, int to);

  // The editor: when it may show, what it edits.
  virtual TInplaceEdit* CreateEditor();
  virtual bool CanEditShow() const;
  virtual bool CanEditAcceptKey(QChar key) const { return true; }
  virtual bool CanEditModify() const { return true; }
  virtual QString GetEditText(int col, int row) const { return QString(); }
  virtual void SetEditText(int col, int row, const QString& text) {}
  // The editor holds a change the grid has not taken yet.
  virtual bool EditTextPending() const { return false; }
  virtual QString GetEditMask(int col, int row) const { return QString(); }
  // The editor's contents may have changed (moved to another cell).
  void InvalidateEditor();
  void UpdateEdit();
  // The cell's row and column lines are on (per fixed or scrolling cells).
  int VertLineWidth(int col) const;
  int HorzLineWidth(int row) const;
  // Sets the scroll bars from the grid's size and position.
  virtual void UpdateScrollBars();
  // Sets the position of a scroll bar without a request.
  void SetScrollBarPosition(Qt::Orientation orientation, int minimum, int maximum, int page, int position);
  bool HasFocus() const { return hasFocus() || (m_inplaceEdit && m_inplaceEdit->hasFocus()); }
  // The last release ended a column sizing or moving.
  bool MouseChangedColumns() const { return m_mouseChangedColumns; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TInplaceEdit;
  void Paint(QPainter& painter, const QRect& area);
  // x of a column's left edge, -1 when it is scrolled away.
  int ColumnLeft(int col) const;
  int RowTop(int row) const;
  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  void ClampTopLeft();
  void ScrollInView(int col, int row);
  void ScrollBy(Qt::Orientation orientation, TScrollCode code, int position);
  void OnScrollAction(Qt::Orientation orientation, int action);
  // The column whose right edge is within 3 pixels of x on a fixed row; -1.
  int SizingColumnAt(int x, int y) const;

  std::vector<int> m_colWidths;
  std::vector<int> m_rowHeights;
  std::vector<bool> m_tabStops;
  int m_fixedCols = 1;
  int m_fixedRows = 1;
  int m_defaultColWidth = 64;
  int m_defaultRowHeight = 24;
  int m_gridLineWidth = 1;
  TGridOptions m_options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TGridScrollBars m_scrollBars = gsbBoth;
  TColor m_color = clWindow;
  TColor m_fixedColor = clBtnFace;
  bool m_defaultDrawing = true;
  TGridCoord m_current{1, 1};
  TGridCoord m_anchor{1, 1};
  TGridCoord m_topLeft{1, 1};
  TCanvas m_canvas;
  QPointer<TInplaceEdit> m_inplaceEdit;  // freed with the grid's components
  bool m_editorMode = false;
  bool m_updatingScrollBars = false;
  // Column sizing and moving by mouse.
  int m_sizingCol = -1;
  int m_sizingStart = 0;
  int m_movingCol = -1;
  bool m_selecting = false;
  bool m_mouseChangedColumns = false;
};

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EInvalidGridOperation, Exception)

using TDrawCellEvent =
    std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;

class OVORVANE20_EXPORT TDrawGrid : public TCustomGrid {
  OV_CLASS(TDrawGrid, TCustomGrid)
 public:
  explicit TDrawGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TDrawGrid() override;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
};

class OVORVANE20_EXPORT TStringGrid : public TDrawGrid {
  OV_CLASS(TStringGrid, TDrawGrid)
 public:
  explicit TStringGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TStringGrid() override;

  // An empty text outside the grid; setting a cell outside it does nothing.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // A column's (row's) texts, one per row (column); empty outside the grid.
  // Writing fills the cells in order and empties those beyond the texts;
  // texts beyond the cells are dropped.
  QStringList Cols(int index) const;
  void SetCols(int index, const QStringList& texts);
  QStringList Rows(int index) const;
  void SetRows(int index, const QStringList& texts);

 protected:
  // The cell's text at (2, 2) after the draw event.
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  QString GetEditText(int col, int row) const override { return Cells(col, row); }
  void SetEditText(int col, int row, const QString& text) override { SetCells(col, row, text); }
  void SizeChanged(int oldColCount, int oldRowCount) override;
  void ColumnMoved(int from, int to) override;

 private:
  // Rows of texts, as many as the grid has.
  std::vector<std::vector<QString>> m_cells;
};
