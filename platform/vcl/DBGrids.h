#pragma once
// The data-aware grid: columns of a dataset's fields (default columns made
// from the fields, or persistent ones a form sets up), a title row and an
// indicator column, data rows painted from its data link's buffer window (the
// link's active record moved to each row and put back), the selected rows as
// bookmarks, and the dataset moved by keys, mouse and the scroll bar.

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <functional>
#include <memory>

#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Grids.h"

class TColumn;
class TCustomDBGrid;
class TDBGridColumns;

enum TDBGridOption {
  dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
  dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect
};
using TDBGridOptions = TEnumSet<TDBGridOption, 13>;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
// Default columns follow the dataset's fields; customized ones are the form's.
enum TDBGridColumnsState { csDefault, csCustomized };

class OVORVANE20_EXPORT TColumnTitle {
 public:
  explicit TColumnTitle(TColumn* column) : m_column(column) {}
  // The field's display label unless set.
  QString Caption() const;
  void SetCaption(const QString& caption);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  const QFont& Font() const;
  void SetFont(const QFont& font);
  TColor FontColor() const { return m_fontColor; }
  void SetFontColor(TColor color);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);

 private:
  TColumn* m_column;
  QString m_caption;
  TColor m_color = clBtnFace;
  std::unique_ptr<QFont> m_font;  // the grid's title font unless set
  TColor m_fontColor = clWindowText;
  TAlignment m_alignment = taLeftJustify;
};

class OVORVANE20_EXPORT TColumn : public TCollectionItem {
  OV_CLASS(TColumn, TCollectionItem)
 public:
  explicit TColumn(TCollection* collection);
  ~TColumn() override;

  TCustomDBGrid* Grid() const;
  // The field named FieldName in the grid's dataset; nullptr without one.
  TField* Field() const;
  void SetField(TField* field);
  const QString& FieldName() const { return m_fieldName; }
  void SetFieldName(const QString& name);
  // The width set, in pixels of the 8-point dialog font forms are laid out
  // in, or DefaultWidth in that measure.
  int Width() const;
  void SetWidth(int width);
  // The width on the screen: the width set scaled by the grid's FontScale,
  // or DefaultWidth.
  int PixelWidth() const;
  // On the screen, from the field: its DisplayWidth in the column font's
  // average characters, at least the title's width, plus the cell margins;
  // without a field the grid's default column width, scaled as a width set.
  int DefaultWidth() const;
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  // Explicitly read-only; a read-only field makes the column read-only too.
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool ExplicitReadOnly() const { return m_readOnly; }
  TColumnButtonStyle ButtonStyle() const { return m_buttonStyle; }
  void SetButtonStyle(TColumnButtonStyle style) { m_buttonStyle = style; }
  QStringList& PickList() { return m_pickList; }
  const QStringList& PickList() const { return m_pickList; }
  int DropDownRows() const { return m_dropDownRows; }
  void SetDropDownRows(int rows) { m_dropDownRows = rows; }
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  const QFont& Font() const;
  void SetFont(const QFont& font);
  TColor FontColor() const { return m_fontColor; }
  void SetFontColor(TColor color);
  // The field's alignment unless set.
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  TColumnTitle& Title() { return m_title; }
  const TColumnTitle& Title() const { return m_title; }
  QString DisplayName() const override;

 private:
  friend class TColumnTitle;
  friend class TDBGridColumns;
  friend class TCustomDBGrid;
  void Changed();

  QString m_fieldName;
  double m_width = -1;  // not set; a dragged width keeps its fraction
  bool m_visible = true;
  bool m_readOnly = false;
  TColumnButtonStyle m_buttonStyle = cbsAuto;
  QStringList m_pickList;
  int m_dropDownRows = 7;
  TColor m_color = clWindow;
  std::unique_ptr<QFont> m_font;  // the grid's font unless set
  TColor m_fontColor = clWindowText;
  TAlignment m_alignment = taLeftJustify;
  bool m_alignmentSet = false;
  TColumnTitle m_title;
};

class OVORVANE20_EXPORT TDBGridColumns : public TCollection {
  OV_CLASS(TDBGridColumns, TCollection)
 public:
  explicit TDBGridColumns(TCustomDBGrid* grid);
  TCustomDBGrid* Grid() const { return m_grid; }
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TColumn* Items(int index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
  TColumn* operator[](int index) const { return Items(index); }
  TDBGridColumnsState State() const { return m_state; }
  // Default: the columns are made again from the fields; customized: the
  // columns are the form's, even when emptied.
  void SetState(TDBGridColumnsState state);
  // Makes one default column per visible field of the dataset.
  void RebuildColumns();

 protected:
  void Update(TCollectionItem* item) override;
  TPersistent* Owner() const override;

 private:
  friend class TCustomDBGrid;
  TCustomDBGrid* m_grid;
  TDBGridColumnsState m_state = csDefault;
};

using TDrawColumnCellEvent =
    std::function<void(TObject* sender, const TRect& rect, int dataCol, TColumn* column, TGridDrawState state)>;
using TDrawDataCellEvent = std::function<void(TObject* sender, const TRect& rect, TField* field, TGridDrawState state)>;
using TDBGridClickEvent = std::function<void(TColumn* column)>;
using TMovedEvent = std::function<void(TObject* sender, int fromIndex, int toIndex)>;

class OVORVANE20_EXPORT TCustomDBGrid : public TCustomGrid {
  OV_CLASS(TCustomDBGrid, TCustomGrid)
 public:
  explicit TCustomDBGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TCustomDBGrid() override;

  TDataSource* DataSource() const;
  virtual void SetDataSource(TDataSource* source);
  TDataLink& DataLink() const;
  TDBGridColumns& Columns() { return *m_columns; }
  const TDBGridColumns& Columns() const { return *m_columns; }
  // The grid's options in data-grid terms (they hide the cell grid's).
  TDBGridOptions Options() const { return m_dbOptions; }
  void SetOptions(TDBGridOptions options);
  TBookmarkList& SelectedRows() { return *m_selectedRows; }
  // The data column of the current cell; -1 without columns or after
  // SetSelectedIndex(-1), which deselects until a column is entered.
  int SelectedIndex() const;
  void SetSelectedIndex(int index);
  TField* SelectedField() const;
  // The grid's font unless one was set.
  const QFont& TitleFont() const { return m_titleFont; }
  void SetTitleFont(const QFont& font);
  TColor TitleFontColor() const { return m_titleFontColor; }
  // Column widths given for the 8-point dialog font times this are pixels
  // in the grid's font: the ratio of the widths of their small letters.
  double FontScale() const;
  // The grid's own read-only flag.
  bool GridReadOnly() const { return m_readOnly; }
  void SetGridReadOnly(bool readOnly);
  // 1 with the indicator column, else 0; the same for the title row.
  int IndicatorOffset() const { return m_dbOptions.Contains(dgIndicator) ? 1 : 0; }
  int TitleOffset() const { return m_dbOptions.Contains(dgTitles) ? 1 : 0; }
  // A grid column as a data column (-1 for the indicator) and back.
  int RawToDataColumn(int col) const { return col - IndicatorOffset(); }
  int DataToRawColumn(int col) const { return col + IndicatorOffset(); }
  // Holds back layout until the last EndUpdate.
  void BeginUpdate() { ++m_updateLock; }
  void EndUpdate();
  int UpdateLock() const { return m_updateLock; }
  // Data rows the grid shows whole.
  int VisibleDataRows() const;

  void ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  // Draws a data cell's text as the grid does (plug-ins call it from their
  // draw events).
  void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
  void DefaultDrawDataCell(const TRect& rect, TField* field, TGridDrawState state);
  // Writes text in rect with margins dx, dy and the alignment, background filled.
  static void WriteText(TCanvas& canvas, const TRect& rect, int dx, int dy, const QString& text,
                        TAlignment alignment);
  // A title as WriteText writes it; one wider than the cell is cut at its end
  // with an ellipsis and starts at the left margin, whatever its alignment.
  static void WriteTitle(TCanvas& canvas, const TRect& rect, int dx, int dy, const QString& text,
                         TAlignment alignment);

  TDrawColumnCellEvent OnDrawColumnCell;
  TDrawDataCellEvent OnDrawDataCell;
  TDBGridClickEvent OnCellClick;
  TDBGridClickEvent OnTitleClick;
  TNotifyEvent OnColEnter;
  TNotifyEvent OnColExit;
  TNotifyEvent OnEditButtonClick;
  TMovedEvent OnColumnMoved;

  // Runs OnEditButtonClick.
  virtual void EditButtonClick();

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  virtual bool HighlightCell(int dataCol, int dataRow, const QString& value, TGridDrawState state);
  virtual void DrawDataCell(const TRect& rect, TField* field, TGridDrawState state);
  virtual void DrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
  virtual void TitleClick(TColumn* column);
  virtual void CellClick(TColumn* column);
  virtual void ColEnter();
  virtual void ColExit();
  virtual void LinkActive(bool value);
  virtual void DataChanged();
  virtual void RecordChanged(TField* field);
  virtual void EditingChanged();
  virtual void LayoutChanged();
  // Column widths from the columns.
  virtual void SetColumnAttributes();
  void ColumnMoved(int from, int to) override;
  void ColWidthsChanged() override;
  bool SelectCell(int col, int row) override;
  void TopLeftChanged() override;
  void UpdateScrollBars() override;

  bool CanEditShow() const override;
  bool CanEditAcceptKey(QChar key) const override;
  bool CanEditModify() const override;
  QString GetEditText(int col, int row) const override;
  void SetEditText(int col, int row, const QString& text) override;
  bool EditTextPending() const override { return m_editModified; }
  QString GetEditMask(int col, int row) const override;

  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void Notification(TComponent* component, TOperation operation) override;

  // The data row of the current record (its buffer row).
  int CurrentDataRow() const;
  // Applies a pending edit of the editor to the field.
  void UpdateData();

 private:
  class TGridDataLink;
  friend class TGridDataLink;
  friend class TDBGridColumns;
  void SyncLayout();
  void UpdateRowCount();
  void UpdateActive();
  void MoveCol(int rawCol);
  TGridOptions GridOptionsOf(TDBGridOptions options) const;
  void DrawIndicator(const TRect& rect, int dataRow);
  void ClearSelectionUnlessMultiSelect();

  std::unique_ptr<TGridDataLink> m_dataLink;
  std::unique_ptr<TDBGridColumns> m_columns;
  std::unique_ptr<TBookmarkList> m_selectedRows;
  TDBGridOptions m_dbOptions;
  QFont m_titleFont;
  bool m_titleFontSet = false;  // else it follows the grid's font
  TColor m_titleFontColor = clWindowText;
  int m_updateLock = 0;
  bool m_readOnly = false;
  bool m_layoutPending = false;
  bool m_syncing = false;
  // The editor holds a change its field has not taken yet.
  bool m_editModified = false;
  bool m_deselected = false;
};
