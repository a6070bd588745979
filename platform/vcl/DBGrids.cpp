/*
 * Shows and edits the records of a dataset in a cell grid that keeps no data of its own. Dataset
 * events arrive through the data link and lead to SyncLayout, which turns columns and options into
 * grid counts and widths, or to UpdateActive, which puts the focus on the link's active record.
 * Keys, mouse and scroll bar move the dataset, and the grid follows. The m_syncing flag marks the
 * grid's own changes: it stops re-entry and lets SelectCell accept a focus move. Typed text waits
 * in the inplace editor under m_editModified until UpdateData writes it to the field.
 */
#include "platform/vcl/DBGrids.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>
#include <algorithm>

namespace {

// In pixels and, unlike the column widths, not scaled with the font.
constexpr int IndicatorWidth = 11;
// The width of a..z in the 8-point dialog font (MS Sans Serif) at 96 dpi:
// column titles are mostly small letters.
constexpr double DialogFontAlphabetWidth = 116.0;

}  // namespace

// ---- The grid's data link

class TCustomDBGrid::TGridDataLink : public TDataLink {
 public:
  // The grid owns the link and takes it off its source in the destructor, so the plain pointer
  // back stays valid while events can arrive.
  explicit TGridDataLink(TCustomDBGrid* grid) : m_grid(grid) {}

 protected:
  void ActiveChanged() override { m_grid->LinkActive(Active()); }
  void DataSetChanged() override { m_grid->DataChanged(); }
  void DataSetScrolled(int) override { m_grid->DataChanged(); }
  void RecordChanged(TField* field) override { m_grid->RecordChanged(field); }
  void EditingChanged() override { m_grid->EditingChanged(); }
  void LayoutChanged() override { m_grid->LayoutChanged(); }
  // The link asks for pending input here, for instance after the grid's own calls to UpdateRecord.
  void UpdateData() override { m_grid->UpdateData(); }

 private:
  TCustomDBGrid* m_grid;
};

// ---- TColumnTitle

QString TColumnTitle::Caption() const {
  // A caption set on the title wins. Otherwise the field's label is used, also from a closed
  // dataset that still has the field, and at last the bare field name. Setting an empty caption
  // returns to this chain.
  if (!m_caption.isEmpty()) return m_caption;
  if (TField* field = m_column->Field()) return field->DisplayLabel();
  // A closed dataset's persistent field still has its label.
  if (TCustomDBGrid* grid = m_column->Grid(); grid && !m_column->FieldName().isEmpty())
    if (TDataSet* dataSet = grid->DataLink().DataSet())
      if (TField* field = dataSet->FindField(m_column->FieldName())) return field->DisplayLabel();
  return m_column->FieldName();
}

void TColumnTitle::SetCaption(const QString& caption) {
  m_caption = caption;
  m_column->Changed();
}

void TColumnTitle::SetColor(TColor color) {
  m_color = color;
  m_column->Changed();
}

const QFont& TColumnTitle::Font() const {
  // An own font is held by pointer, so that null can mean "follow the grid's title font". The
  // static font is there because a reference must be returned even for a column outside a grid.
  if (m_font) return *m_font;
  static const QFont fallback;
  TCustomDBGrid* grid = m_column->Grid();
  return grid ? grid->TitleFont() : fallback;
}

void TColumnTitle::SetFont(const QFont& font) {
  m_font = std::make_unique<QFont>(font);
  m_column->Changed();
}

void TColumnTitle::SetFontColor(TColor color) {
  m_fontColor = color;
  m_column->Changed();
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  m_column->Changed();
}

// ---- TColumn

TColumn::TColumn(TCollection* collection) : TCollectionItem(collection), m_title(this) {}

TColumn::~TColumn() = default;

TCustomDBGrid* TColumn::Grid() const {
  // Gives null for a column without a collection or in one of another kind; the callers test for
  // it.
  auto* columns = dynamic_cast<TDBGridColumns*>(Collection());
  return columns ? columns->Grid() : nullptr;
}

TField* TColumn::Field() const {
  TCustomDBGrid* grid = Grid();
  if (!grid || m_fieldName.isEmpty() || !grid->DataLink().Active()) return nullptr;
  // The dataset's fields change as it opens and closes: look the name up each time.
  return grid->DataLink().DataSet()->FindField(m_fieldName);
}

void TColumn::SetField(TField* field) { SetFieldName(field ? field->FieldName() : QString()); }

void TColumn::SetFieldName(const QString& name) {
  m_fieldName = name;
  Changed();
}

// The width in the dialog font's measure, not in screen pixels; PixelWidth gives those. A negative
// m_width means that none was set.
int TColumn::Width() const {
  if (m_width >= 0) return qRound(m_width);
  TCustomDBGrid* grid = Grid();
  if (!grid) return DefaultWidth();
  if (!Field()) return grid->DefaultColWidth();
  // DefaultWidth is in pixels of the grid's font, so the scale is taken out again: 90 pixels at
  // scale 1.5 report as 60.
  return qRound(DefaultWidth() / grid->FontScale());
}

void TColumn::SetWidth(int width) {
  // A negative width brings the default back.
  m_width = width;
  Changed();
}

int TColumn::PixelWidth() const {
  if (m_width < 0) return DefaultWidth();
  TCustomDBGrid* grid = Grid();
  // The reverse of Width's scaling: a stored 60 at scale 1.5 fills 90 pixels.
  return qRound(m_width * (grid ? grid->FontScale() : 1.0));
}

int TColumn::DefaultWidth() const {
  constexpr int kCellMargins = 4;
  TCustomDBGrid* grid = Grid();
  if (!grid) return 64;
  TField* field = Field();
  if (!field) return qRound(grid->DefaultColWidth() * grid->FontScale());
  // Room for DisplayWidth average characters plus the margins: 10 characters of 6 pixels make 10 *
  // 6 + 4 = 64.
  int width = field->DisplayWidth() * QFontMetrics(Font()).averageCharWidth() + kCellMargins;
  // With titles on, the column is at least as wide as its caption: an 80-pixel caption widens
  // those 64 to 84.
  if (grid->Options().Contains(dgTitles))
    width = std::max(width, QFontMetrics(m_title.Font()).horizontalAdvance(m_title.Caption()) + kCellMargins);
  return width;
}

void TColumn::SetVisible(bool visible) {
  m_visible = visible;
  Changed();
}

// Either the column or its field can forbid editing. Without a field the column's own flag
// decides.
bool TColumn::ReadOnly() const {
  if (m_readOnly) return true;
  TField* field = Field();
  return field && field->ReadOnly();
}

void TColumn::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  Changed();
}

void TColumn::SetColor(TColor color) {
  m_color = color;
  Changed();
}

const QFont& TColumn::Font() const {
  if (m_font) return *m_font;
  static const QFont fallback;
  TCustomDBGrid* grid = Grid();
  return grid ? grid->font() : fallback;
}

void TColumn::SetFont(const QFont& font) {
  m_font = std::make_unique<QFont>(font);
  Changed();
}

void TColumn::SetFontColor(TColor color) {
  m_fontColor = color;
  Changed();
}

TAlignment TColumn::Alignment() const {
  // A separate flag is needed because each alignment, left included, is a valid choice and none
  // could stand for "not set".
  if (m_alignmentSet) return m_alignment;
  TField* field = Field();
  return field ? field->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  m_alignmentSet = true;
  Changed();
}

QString TColumn::DisplayName() const { return m_fieldName.isEmpty() ? TCollectionItem::DisplayName() : m_fieldName; }

// The setters end here; the collection passes the change on to TDBGridColumns::Update, which lays
// out the grid again.
void TColumn::Changed() { TCollectionItem::Changed(false); }

// ---- TDBGridColumns

TDBGridColumns::TDBGridColumns(TCustomDBGrid* grid)
    : TCollection(TCollectionItemClass::Of<TColumn>()), m_grid(grid) {}

TPersistent* TDBGridColumns::Owner() const { return nullptr; }

void TDBGridColumns::SetState(TDBGridColumnsState state) {
  m_state = state;
  // In the default state the columns are made from the dataset's fields, so entering it discards
  // the present ones.
  if (state == csDefault) RebuildColumns();
}

void TDBGridColumns::RebuildColumns() {
  // Holds back the layout until EndUpdate, so that clearing and adding columns lays the grid out
  // once and never with half the columns.
  BeginUpdate();
  Clear();
  // Without an open dataset the collection stays empty, and SyncLayout shows one blank column.
  if (m_grid->DataLink().Active()) {
    const TFields& fields = m_grid->DataLink().DataSet()->Fields();
    for (int i = 0; i < fields.Count(); ++i)
      if (fields[i]->Visible()) {
        TColumn* column = Add();
        // Written directly, as SetFieldName would report a change for each column.
        column->m_fieldName = fields[i]->FieldName();
      }
  }
  EndUpdate();
}

void TDBGridColumns::Update(TCollectionItem*) {
  if (UpdateCount() == 0) m_grid->SyncLayout();
}

// ---- TCustomDBGrid

TCustomDBGrid::TCustomDBGrid(TComponent* owner, QWidget* parent)
    : TCustomGrid(owner, parent),
      m_dataLink(std::make_unique<TGridDataLink>(this)),
      m_columns(std::make_unique<TDBGridColumns>(this)),
      m_selectedRows(std::make_unique<TBookmarkList>(m_dataLink.get())),
      m_dbOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                  dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit},
      m_titleFont(font()) {
  m_selectedRows->OnChange = [this](TObject*) { InvalidateGrid(); };
  // Called on the base class by name: this class's SetOptions would return at once, since the
  // options equal m_dbOptions already.
  TCustomGrid::SetOptions(GridOptionsOf(m_dbOptions));
  // One text line and 3 pixels: a font 13 pixels high gives rows of 16.
  SetDefaultRowHeight(QFontMetrics(font()).height() + 3);
  SyncLayout();
}

// Unhooked before the members are destroyed, so that no dataset event reaches a half-destroyed
// grid.
TCustomDBGrid::~TCustomDBGrid() { m_dataLink->SetDataSource(nullptr); }

TDataLink& TCustomDBGrid::DataLink() const { return *m_dataLink; }

TDataSource* TCustomDBGrid::DataSource() const { return m_dataLink->DataSource(); }

void TCustomDBGrid::SetDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  m_dataLink->SetDataSource(source);
  if (source) source->FreeNotification(this);
  // Called whatever the two sources' states are: even between two open datasets the default
  // columns must be rebuilt from the new fields.
  LinkActive(m_dataLink->Active());
}

void TCustomDBGrid::Notification(TComponent* component, TOperation operation) {
  TCustomGrid::Notification(component, operation);
  // The source is being destroyed; letting go of it now keeps the link from pointing at a dead
  // component.
  if (operation == opRemove && component && component == DataSource()) SetDataSource(nullptr);
}

// Translates the data grid's options into the cell grid's. It also depends on m_readOnly, so it
// has to be applied again when that changes.
TGridOptions TCustomDBGrid::GridOptionsOf(TDBGridOptions options) const {
  TGridOptions grid{goFixedVertLine, goFixedHorzLine};
  if (options.Contains(dgColLines)) grid.Include(goVertLine);
  if (options.Contains(dgRowLines)) grid.Include(goHorzLine);
  if (options.Contains(dgColumnResize)) grid.Include(goColSizing).Include(goColMoving);
  if (options.Contains(dgEditing) && !m_readOnly) grid.Include(goEditing);
  // Selecting whole rows rules out a permanent editor.
  if (options.Contains(dgAlwaysShowEditor) && !options.Contains(dgRowSelect)) grid.Include(goAlwaysShowEditor);
  if (options.Contains(dgTabs)) grid.Include(goTabs);
  if (options.Contains(dgRowSelect)) grid.Include(goRowSelect);
  if (options.Contains(dgAlwaysShowSelection)) grid.Include(goDrawFocusSelected);
  return grid;
}

void TCustomDBGrid::SetOptions(TDBGridOptions options) {
  if (options == m_dbOptions) return;
  // Marked rows would otherwise remain in the list with no way to change them from the grid.
  if (!options.Contains(dgMultiSelect)) m_selectedRows->Clear();
  m_dbOptions = options;
  TCustomGrid::SetOptions(GridOptionsOf(options));
  SyncLayout();
}

void TCustomDBGrid::SetGridReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  TCustomGrid::SetOptions(GridOptionsOf(m_dbOptions));
  InvalidateGrid();
}

// Compares the grid font's a..z width with the dialog font's 116 pixels: 174 pixels give 1.5. A
// font that measures nothing counts as 1, which also keeps the divisions by this value from
// dividing by zero.
double TCustomDBGrid::FontScale() const {
  const double alphabet = QFontMetricsF(font()).horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
  return alphabet > 0 ? alphabet / DialogFontAlphabetWidth : 1.0;
}

void TCustomDBGrid::changeEvent(QEvent* event) {
  TCustomGrid::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // The titles take the grid's font until they are given their own.
  if (!m_titleFontSet) m_titleFont = font();
  // Widths in the dialog font's measure, and default ones, follow the font.
  SyncLayout();
}

void TCustomDBGrid::SetTitleFont(const QFont& font) {
  m_titleFont = font;
  m_titleFontSet = true;
  InvalidateGrid();
}

void TCustomDBGrid::EndUpdate() {
  // Update locks nest, and the last EndUpdate runs the layout that SyncLayout put off. The first
  // test keeps a surplus EndUpdate from taking the count below zero.
  if (m_updateLock > 0 && --m_updateLock == 0 && m_layoutPending) SyncLayout();
  if (m_updateLock == 0) InvalidateGrid();
}

int TCustomDBGrid::SelectedIndex() const {
  // Gives -1 without columns and after a deselection, so callers check the index before using it.
  return Columns().Count() && !m_deselected ? RawToDataColumn(Col()) : -1;
}

void TCustomDBGrid::SetSelectedIndex(int index) {
  // A negative index deselects. The grid's own Col stays where it is, which is why MoveCol also
  // looks at m_deselected before it treats a move to the same column as nothing to do.
  if (index < 0) {
    if (m_deselected) return;
    ColExit();
    m_deselected = true;
    InvalidateEditor();
    InvalidateGrid();
    return;
  }
  if (index < Columns().Count()) MoveCol(DataToRawColumn(index));
}

TField* TCustomDBGrid::SelectedField() const {
  const int index = SelectedIndex();
  return index >= 0 && index < Columns().Count() ? Columns()[index]->Field() : nullptr;
}

// The record's place among the rows of the link's buffer, counted from 0, not its number in the
// dataset.
int TCustomDBGrid::CurrentDataRow() const { return m_dataLink->Active() ? m_dataLink->ActiveRecord() : 0; }

int TCustomDBGrid::VisibleDataRows() const {
  const int titles = TitleOffset() ? RowHeights(0) + HorzLineWidth(0) : 0;
  const int row = DefaultRowHeight() + (m_dbOptions.Contains(dgRowLines) ? GridLineWidth() : 0);
  // Rows that fit whole, and at least one: 200 pixels less 17 for titles, with rows of 17, give
  // 183 / 17 = 10. The inner maximum prevents a division by zero.
  return std::max((viewport()->height() - titles) / std::max(row, 1), 1);
}

// ---- Layout

void TCustomDBGrid::SyncLayout() {
  // The setters below can call back into the grid; a nested call would work on half-set counts.
  if (m_syncing) return;
  if (m_updateLock > 0) {
    m_layoutPending = true;
    return;
  }
  m_layoutPending = false;
  m_syncing = true;
  const int columns = Columns().Count();
  // Without columns one empty column stands beside the indicator.
  SetColCount(IndicatorOffset() + std::max(columns, 1));
  // The fixed counts follow the total ones, which by then leave at least one column and one row
  // that is not fixed.
  SetFixedCols(IndicatorOffset());
  UpdateRowCount();
  SetFixedRows(TitleOffset());
  SetColumnAttributes();
  // Released before UpdateActive, which does nothing while the flag is set.
  m_syncing = false;
  UpdateActive();
  InvalidateEditor();
  InvalidateGrid();
}

void TCustomDBGrid::SetColumnAttributes() {
  if (IndicatorOffset()) SetColWidths(0, IndicatorWidth);
  for (int i = 0; i < Columns().Count(); ++i) {
    TColumn* column = Columns()[i];
    // An invisible column keeps its place with width 0, so data and raw indexes still correspond.
    // The arrow and Tab keys skip such columns.
    SetColWidths(DataToRawColumn(i), column->Visible() ? column->PixelWidth() : 0);
  }
}

void TCustomDBGrid::UpdateRowCount() {
  // Saved rather than simply cleared at the end, because SyncLayout calls this with the flag
  // already set and needs it to stay so.
  const bool syncing = m_syncing;
  m_syncing = true;
  // The buffer is sized first, since the number of records the link then holds gives the row
  // count.
  if (m_dataLink->Active()) m_dataLink->SetBufferCount(VisibleDataRows());
  const int records = m_dataLink->Active() ? m_dataLink->RecordCount() : 0;
  // One data row remains even without records: titles and 10 records make 11 rows, titles and none
  // make 2.
  SetRowCount(TitleOffset() + std::max(records, 1));
  m_syncing = syncing;
}

void TCustomDBGrid::UpdateActive() {
  if (m_syncing) return;
  m_syncing = true;
  // The upper bound is raised to FixedCols because std::clamp requires that it is not below the
  // lower one.
  const int col = std::clamp(Col(), FixedCols(), std::max(ColCount() - 1, FixedCols()));
  // Must run under m_syncing, or SelectCell would refuse the move.
  FocusCell(col, TitleOffset() + CurrentDataRow(), true);
  m_syncing = false;
  UpdateScrollBars();
}

void TCustomDBGrid::LinkActive(bool value) {
  // The editor goes first on closing, before the columns and fields it works with disappear.
  if (!value) HideEditor();
  m_selectedRows->LinkActive(value);
  if (Columns().State() == csDefault) Columns().RebuildColumns();
  SyncLayout();
  // Shown after the layout, when the columns exist and the focus stands on the active record.
  if (value && m_dbOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
}

void TCustomDBGrid::LayoutChanged() {
  if (Columns().State() == csDefault) Columns().RebuildColumns();
  SyncLayout();
}

void TCustomDBGrid::DataChanged() {
  UpdateRowCount();
  UpdateActive();
  // Typed text that is not yet written stays in the editor; a refresh would replace it with the
  // field's value.
  if (!m_editModified) InvalidateEditor();
  InvalidateGrid();
}

void TCustomDBGrid::RecordChanged(TField*) {
  // A field change touches the active record, so repainting its row is enough.
  InvalidateRow(TitleOffset() + CurrentDataRow());
  if (!m_editModified) InvalidateEditor();
}

void TCustomDBGrid::EditingChanged() {
  // A post or cancel elsewhere ends the editor's pending change.
  if (!m_dataLink->Editing() && m_editModified) {
    m_editModified = false;
    InvalidateEditor();
  }
  // The indicator's sign depends on the dataset's state, which has just changed.
  if (IndicatorOffset()) InvalidateCell(0, TitleOffset() + CurrentDataRow());
}

void TCustomDBGrid::resizeEvent(QResizeEvent* event) {
  TCustomGrid::resizeEvent(event);
  // A new height changes how many records the link buffers, and with it possibly the active
  // record's row. The focus is therefore set after the row count.
  UpdateRowCount();
  UpdateActive();
}

void TCustomDBGrid::ColWidthsChanged() {
  if (!m_syncing)
    for (int i = 0; i < Columns().Count(); ++i) {
      TColumn* column = Columns()[i];
      const int width = ColWidths(DataToRawColumn(i));
      // Reached for widths set outside the layout, such as a dragged column edge. Storing only
      // those that differ leaves the other columns at their default width, and the division brings
      // the width into the dialog font's measure: 90 pixels at scale 1.5 are kept as 60. Hidden
      // columns are passed over, or their 0 would be stored.
      if (column->Visible() && width != column->PixelWidth()) column->m_width = width / FontScale();
    }
  TCustomGrid::ColWidthsChanged();
}

void TCustomDBGrid::ColumnMoved(int from, int to) {
  const int dataFrom = RawToDataColumn(from);
  const int dataTo = RawToDataColumn(to);
  if (dataFrom < 0 || dataTo < 0) return;
  // A moved column is the form's own layout from now on.
  m_columns->m_state = csCustomized;
  // SetIndex reports a change that would start a layout; the flag holds it back, and SyncLayout
  // runs once below.
  m_syncing = true;
  Columns()[dataFrom]->SetIndex(dataTo);
  m_syncing = false;
  SyncLayout();
  if (OnColumnMoved) OnColumnMoved(this, dataFrom, dataTo);
}

// Refuses the cell grid's own focus moves. Rows change through the dataset and columns through
// MoveCol, and both set m_syncing around FocusCell.
bool TCustomDBGrid::SelectCell(int, int) { return m_syncing; }

void TCustomDBGrid::TopLeftChanged() {
  // Rows scroll with the dataset: the grid itself keeps its first data row.
  if (TopRow() != TitleOffset()) SetTopRow(TitleOffset());
}

// ---- The scroll bar moves the dataset

void TCustomDBGrid::UpdateScrollBars() {
  TCustomGrid::UpdateScrollBars();
  if (!m_dataLink || !m_dataLink->Active()) {
    SetScrollBarPosition(Qt::Vertical, 0, 0, 1, 0);
    return;
  }
  TDataSet* dataSet = m_dataLink->DataSet();
  if (dataSet->IsSequenced() && dataSet->RecordCount() > 0) {
    const int count = dataSet->RecordCount();
    const int page = std::min(VisibleDataRows(), count);
    // Positions count from 0 and RecNo from 1: with 100 records, record 1 stands at 0 and record
    // 100 at 99. The maximum covers a record without a number.
    SetScrollBarPosition(Qt::Vertical, 0, count - 1, page, std::max(dataSet->RecNo() - 1, 0));
  } else {
    // Three places: first, somewhere between, last.
    const int position = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
    SetScrollBarPosition(Qt::Vertical, 0, 4, 1, position);
  }
}

void TCustomDBGrid::ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position) {
  if (orientation != Qt::Vertical || !m_dataLink->Active()) {
    TCustomGrid::ScrollBarAction(orientation, code, position);
    return;
  }
  TDataSet* dataSet = m_dataLink->DataSet();
  switch (code) {
    case scLineUp: dataSet->Prior(); break;
    case scLineDown: dataSet->Next(); break;
    case scPageUp: dataSet->MoveBy(-VisibleDataRows()); break;
    case scPageDown: dataSet->MoveBy(VisibleDataRows()); break;
    case scTop: dataSet->First(); break;
    case scBottom: dataSet->Last(); break;
    // A numbered record is reached by undoing the shift made in UpdateScrollBars. Without numbers
    // the two ends, 0 and 4, go to the first and last record, and a thumb left between them moves
    // nothing.
    case scPosition:
      if (dataSet->IsSequenced()) {
        dataSet->SetRecNo(position + 1);
      } else if (position <= 0) {
        dataSet->First();
      } else if (position >= 4) {
        dataSet->Last();
      }
      break;
  }
  // Puts the thumb back where the dataset really stands, also when the action moved nothing.
  UpdateScrollBars();
}

// ---- Painting

bool TCustomDBGrid::HighlightCell(int dataCol, int dataRow, const QString&, TGridDrawState state) {
  // DrawCell has set the link to the record being drawn, so this asks about that row and not about
  // the focused one.
  if (m_dbOptions.Contains(dgMultiSelect) && m_dataLink->Active() && m_selectedRows->CurrentRowSelected())
    return true;
  const bool focused = HasFocus() || m_dbOptions.Contains(dgAlwaysShowSelection);
  // The grid's own row: while a cell is drawn the link stands on the cell's record.
  if (!focused || dataRow != Row() - TitleOffset()) return false;
  return m_dbOptions.Contains(dgRowSelect) || (state.Contains(gdSelected) && dataCol == SelectedIndex());
}

void TCustomDBGrid::WriteText(TCanvas& canvas, const TRect& rect, int dx, int dy, const QString& text,
                              TAlignment alignment) {
  // In a cell from 0 to 100, a 40-pixel text starts at 100 - 40 - 3 = 57 when right-aligned and at
  // 50 - 20 = 30 when centred.
  const int width = canvas.TextWidth(text);
  int x = rect.Left + dx;
  if (alignment == taRightJustify) x = rect.Right - width - 3;
  else if (alignment == taCenter) x = rect.Left + unsigned(rect.Width()) / 2 - unsigned(width) / 2;
  canvas.TextRect(rect, x, rect.Top + dy, text);
}

void TCustomDBGrid::WriteTitle(TCanvas& canvas, const TRect& rect, int dx, int dy, const QString& text,
                               TAlignment alignment) {
  // A 64-pixel title with dx 2 leaves 59 for text. A longer caption is cut with an ellipsis and
  // drawn from the left whatever its alignment, so that its beginning stays readable.
  const int room = rect.Width() - dx - 3;
  if (canvas.TextWidth(text) <= room) {
    WriteText(canvas, rect, dx, dy, text, alignment);
    return;
  }
  const QString cut = QFontMetrics(canvas.Font).elidedText(text, Qt::ElideRight, std::max(0, room));
  canvas.TextRect(rect, rect.Left + dx, rect.Top + dy, cut);
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& rect, TField* field, TGridDrawState) {
  WriteText(Canvas(), rect, 2, 2, field ? field->DisplayText() : QString(),
            field ? field->Alignment() : taLeftJustify);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& rect, int, TColumn* column, TGridDrawState) {
  TField* field = column ? column->Field() : nullptr;
  // Differs from DefaultDrawDataCell in the alignment: the column's applies, which may override
  // the field's.
  WriteText(Canvas(), rect, 2, 2, field ? field->DisplayText() : QString(), column ? column->Alignment() : taLeftJustify);
}

void TCustomDBGrid::DrawDataCell(const TRect& rect, TField* field, TGridDrawState state) {
  if (OnDrawDataCell) OnDrawDataCell(this, rect, field, state);
}

void TCustomDBGrid::DrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state) {
  if (OnDrawColumnCell) OnDrawColumnCell(this, rect, dataCol, column, state);
}

void TCustomDBGrid::DrawIndicator(const TRect& rect, int dataRow) {
  // Reads the link's active record, so DrawCell must call this while the link stands on the
  // current record; for the indicator column it has not moved it.
  if (!m_dataLink->Active() || dataRow != CurrentDataRow()) return;
  QPainter* painter = Canvas().Painter();
  if (!painter) return;
  // Pen, brush and render hint are changed on the canvas's own painter, so they are restored for
  // the cells drawn next.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::black);
  const int cx = (rect.Left + rect.Right) / 2;
  const int cy = (rect.Top + rect.Bottom) / 2;
  switch (m_dataLink->DataSet()->State()) {
    case dsEdit: painter->fillRect(cx - 1, cy - 5, 2, 10, Qt::black); break;  // a caret
    case dsInsert: painter->drawText(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::AlignCenter, "*"); break;
    default: {
      const QPoint arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
      painter->drawPolygon(arrow, 3);
    }
  }
  painter->restore();
}

void TCustomDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  const int dataCol = RawToDataColumn(col);
  const int dataRow = row - TitleOffset();
  TCanvas& canvas = Canvas();
  // Left of the data columns is the indicator; its cell in the title row gets no sign.
  if (dataCol < 0) {
    if (dataRow >= 0) DrawIndicator(rect, dataRow);
    return;
  }
  // The blank column shown when there are no columns ends here.
  if (dataCol >= Columns().Count()) return;
  TColumn* column = Columns()[dataCol];
  if (dataRow < 0) {
    canvas.Font = column->Title().Font();
    canvas.FontColor = column->Title().FontColor();
    canvas.Brush.Color = column->Title().Color();
    WriteTitle(canvas, rect, 2, 2, column->Title().Caption(), column->Title().Alignment());
    return;
  }
  canvas.Font = column->Font();
  canvas.FontColor = column->FontColor();
  canvas.Brush.Color = column->Color();
  // Covers the single data row kept for a closed or empty dataset.
  if (!m_dataLink->Active() || dataRow >= m_dataLink->RecordCount()) {
    canvas.FillRect(rect);
    return;
  }
  const int saved = m_dataLink->ActiveRecord();
  // Fields read from the link's active record, so it is moved to the row being drawn. It has to be
  // put back on each way out, exceptions from event handlers included, or the grid would take the
  // drawn row for the current one.
  m_dataLink->SetActiveRecord(dataRow);
  try {
    TField* field = column->Field();
    const QString text = field ? field->DisplayText() : QString();
    if (HighlightCell(dataCol, dataRow, text, state)) {
      // Set before any drawing, so that the default text and the event handlers both find the
      // highlight colours on the canvas.
      canvas.Brush.Color = clHighlight;
      canvas.FontColor = clHighlightText;
    }
    if (DefaultDrawing()) DefaultDrawColumnCell(rect, dataCol, column, state);
    if (Columns().State() == csDefault) DrawDataCell(rect, field, state);
    // Comes last, so a handler can paint over the default cell.
    DrawColumnCell(rect, dataCol, column, state);
  } catch (...) {
    m_dataLink->SetActiveRecord(saved);
    throw;
  }
  m_dataLink->SetActiveRecord(saved);
}

// ---- Editing

bool TCustomDBGrid::CanEditShow() const {
  if (!m_dataLink->Active() || !m_dbOptions.Contains(dgEditing) || m_dbOptions.Contains(dgRowSelect) || m_readOnly)
    return false;
  return TCustomGrid::CanEditShow() && SelectedIndex() >= 0 && SelectedIndex() < Columns().Count() &&
         Columns()[SelectedIndex()]->Field();
}

bool TCustomDBGrid::CanEditAcceptKey(QChar key) const {
  TField* field = SelectedField();
  // A Boolean field takes printable characters; other fields take every key, and a text that does
  // not fit is refused when it is written. Without a field nothing is accepted.
  return field && field->DataType() != ftBoolean ? true : field != nullptr && key.isPrint();
}

bool TCustomDBGrid::CanEditModify() const {
  if (m_readOnly || !m_dataLink->Active() || m_dataLink->ReadOnly()) return false;
  const int index = SelectedIndex();
  if (index < 0 || index >= Columns().Count() || Columns()[index]->ReadOnly()) return false;
  TField* field = Columns()[index]->Field();
  return field && field->CanModify();
}

QString TCustomDBGrid::GetEditText(int col, int) const {
  const int dataCol = RawToDataColumn(col);
  if (dataCol < 0 || dataCol >= Columns().Count()) return QString();
  // The row is not used: the field gives the text of the link's active record, where the editor
  // stands.
  TField* field = Columns()[dataCol]->Field();
  return field ? field->Text() : QString();
}

void TCustomDBGrid::SetEditText(int, int, const QString&) {
  // The first change puts the dataset into edit mode; later keystrokes have nothing to add, as
  // UpdateData reads the text from the editor itself.
  if (m_editModified) return;
  // Marked first: the dataset's events while it starts editing keep the typed text.
  m_editModified = true;
  if (!CanEditModify() || !m_dataLink->Edit()) {
    // Editing was refused, so the mark is withdrawn and the editor reloads the field's text in
    // place of what was typed.
    m_editModified = false;
    InvalidateEditor();
  }
}

QString TCustomDBGrid::GetEditMask(int col, int) const {
  const int dataCol = RawToDataColumn(col);
  if (dataCol < 0 || dataCol >= Columns().Count()) return QString();
  TField* field = Columns()[dataCol]->Field();
  return field ? field->EditMask() : QString();
}

void TCustomDBGrid::UpdateData() {
  if (!m_editModified) return;
  TField* field = SelectedField();
  if (!field || !InplaceEditor()) {
    m_editModified = false;
    return;
  }
  // A text that is no value is refused where it was typed: the field keeps
  // its value and the edit stays pending. An emptied cell clears only a field
  // that may be empty.
  const QString text = InplaceEditor()->Text();
  if (text.isEmpty() && field->Required()) DatabaseErrorFmt(SFieldRequired, {field->DisplayName()});
  // Cleared before the write, because the field's change comes back through RecordChanged, which
  // refreshes the editor only when nothing is pending. A failed write sets it again.
  m_editModified = false;
  try {
    field->SetText(text);
  } catch (...) {
    m_editModified = true;
    throw;
  }
}

void TCustomDBGrid::EditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick(this);
}

// ---- Columns, keys and mouse

void TCustomDBGrid::MoveCol(int rawCol) {
  rawCol = std::clamp(rawCol, FixedCols(), std::max(ColCount() - 1, FixedCols()));
  if (rawCol == Col() && !m_deselected) return;
  // Written while the old column is still selected, since UpdateData takes its field from there. A
  // refused text raises and the focus stays put.
  if (m_dataLink->Active() && m_editModified) m_dataLink->UpdateRecord();
  // After a deselection the exit event has already been sent by SetSelectedIndex.
  if (!m_deselected) ColExit();
  m_deselected = false;
  m_syncing = true;
  FocusCell(rawCol, Row(), true);
  m_syncing = false;
  ColEnter();
}

void TCustomDBGrid::ColEnter() {
  if (OnColEnter) OnColEnter(this);
}

void TCustomDBGrid::ColExit() {
  if (OnColExit) OnColExit(this);
}

void TCustomDBGrid::CellClick(TColumn* column) {
  if (OnCellClick) OnCellClick(column);
}

void TCustomDBGrid::TitleClick(TColumn* column) {
  if (OnTitleClick) OnTitleClick(column);
}

void TCustomDBGrid::ClearSelectionUnlessMultiSelect() {
  // The marks are cleared when dgMultiSelect is on. Without it there are none, as SetOptions
  // empties the list.
  if (m_dbOptions.Contains(dgMultiSelect)) m_selectedRows->Clear();
}

void TCustomDBGrid::KeyDown(uint16_t& key, TShiftState shift) {
  if (!m_dataLink->Active()) {
    TCustomGrid::KeyDown(key, shift);
    return;
  }
  // Passes over TCustomGrid's key handling, which would move the cell focus instead of the
  // dataset.
  TWinControl::KeyDown(key, shift);
  // A key handler that sets the key to 0 has dealt with it.
  if (!key) return;
  TDataSet* dataSet = m_dataLink->DataSet();
  const bool ctrl = shift.Contains(ssCtrl);
  const bool multi = m_dbOptions.Contains(dgMultiSelect);
  // Shift with the arrows extends the selection of rows.
  auto selectingMove = [&](int distance) {
    if (multi && shift.Contains(ssShift)) {
      // Marks the record it leaves and the one it reaches. Records jumped over by a longer move,
      // as with Page Down, are not marked.
      m_selectedRows->SetCurrentRowSelected(true);
      dataSet->MoveBy(distance);
      m_selectedRows->SetCurrentRowSelected(true);
    } else {
      if (multi) m_selectedRows->Clear();
      dataSet->MoveBy(distance);
    }
  };
  auto nextColumn = [&](int step, bool tabStopsOnly) {
    // Looks for the next column of nonzero width in the given direction and gives -1 at the edge;
    // Tab also asks for a tab stop.
    for (int col = Col() + step; col >= FixedCols() && col < ColCount(); col += step)
      if (ColWidths(col) > 0 && (!tabStopsOnly || TabStops(col))) return col;
    return -1;
  };
  switch (key) {
    case VK_UP:
      // With Ctrl the move stays within the buffered rows: from active row 4, MoveBy(-4) reaches
      // the top one.
      if (ctrl) dataSet->MoveBy(-m_dataLink->ActiveRecord());
      else selectingMove(-1);
      break;
    case VK_DOWN:
      if (ctrl) {
        // To the last buffered row: with 10 records and active row 3 the distance is 10 - 1 - 3 =
        // 6.
        dataSet->MoveBy(m_dataLink->RecordCount() - 1 - m_dataLink->ActiveRecord());
      } else {
        selectingMove(1);
        // Eof after the move means there was no next record, so Down on the last one appends. A
        // record already being inserted does not start another.
        if (dataSet->Eof() && dataSet->CanModify() && m_dbOptions.Contains(dgEditing) && !m_readOnly &&
            dataSet->State() != dsInsert)
          dataSet->Append();
      }
      break;
    case VK_PRIOR:
      if (ctrl) dataSet->MoveBy(-m_dataLink->ActiveRecord());
      else selectingMove(-VisibleDataRows());
      break;
    case VK_NEXT:
      if (ctrl) dataSet->MoveBy(m_dataLink->RecordCount() - 1 - m_dataLink->ActiveRecord());
      else selectingMove(VisibleDataRows());
      break;
    case VK_HOME:
      if (ctrl) {
        ClearSelectionUnlessMultiSelect();
        dataSet->First();
      } else {
        MoveCol(FixedCols());
      }
      break;
    case VK_END:
      if (ctrl) {
        ClearSelectionUnlessMultiSelect();
        dataSet->Last();
      } else {
        MoveCol(ColCount() - 1);
      }
      break;
    case VK_LEFT:
      if (m_dbOptions.Contains(dgRowSelect)) break;
      if (const int col = nextColumn(-1, false); col >= 0) MoveCol(col);
      break;
    case VK_RIGHT:
      if (m_dbOptions.Contains(dgRowSelect)) break;
      if (const int col = nextColumn(1, false); col >= 0) MoveCol(col);
      break;
    case VK_TAB: {
      // Returns with the key intact, so that Tab stays available for leaving the grid.
      if (!m_dbOptions.Contains(dgTabs)) return;
      const int step = shift.Contains(ssShift) ? -1 : 1;
      if (const int col = nextColumn(step, true); col >= 0) {
        MoveCol(col);
      } else if (step > 0 ? !dataSet->Eof() : !dataSet->Bof()) {
        dataSet->MoveBy(step);
        // Past the last column Tab continues in the first column of the next record, and Shift+Tab
        // the reverse. The column stays when the move ran into the end of the dataset.
        if (step > 0 ? !dataSet->Eof() : !dataSet->Bof()) MoveCol(step > 0 ? FixedCols() : ColCount() - 1);
      }
      break;
    }
    case VK_INSERT:
      if (dataSet->CanModify() && !m_readOnly && m_dbOptions.Contains(dgEditing)) dataSet->Insert();
      break;
    case VK_ESCAPE:
      if (IsEditMode(dataSet->State())) {
        // The typed text is given up first; otherwise the events that Cancel causes would keep it
        // in the editor.
        m_editModified = false;
        dataSet->Cancel();
      }
      if (!m_dbOptions.Contains(dgAlwaysShowEditor)) HideEditor();
      else InvalidateEditor();
      break;
    case VK_RETURN:
    case VK_F2:
      if (EditorMode()) {
        // A refused text raises here, so the editor stays open with it. Once written, Return
        // closes the editor and F2 leaves it open.
        if (m_editModified) m_dataLink->UpdateRecord();
        if (key == VK_RETURN && !m_dbOptions.Contains(dgAlwaysShowEditor)) HideEditor();
      } else {
        ShowEditor();
      }
      break;
    default:
      // Keys not handled above keep their value; the others are set to 0 below to mark them as
      // used.
      return;
  }
  key = 0;
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGridCoord cell = MouseCoord(x, y);
  // The fixed row: sizing and moving columns are the cell grid's.
  if (!m_dataLink->Active() || cell.Y < TitleOffset() || cell.X < 0 || cell.Y < 0) {
    TCustomGrid::MouseDown(button, shift, x, y);
    return;
  }
  if (!HasFocus()) setFocus();
  TDataSet* dataSet = m_dataLink->DataSet();
  const int dataRow = cell.Y - TitleOffset();
  if (dataRow >= m_dataLink->RecordCount()) return;
  // Noted before anything moves: a click on another cell selects it, and a click on the cell that
  // was already current opens the editor.
  const bool wasCurrent = cell.X == Col() && dataRow == CurrentDataRow();
  // Pending text belongs to the old record and cell, so it is written before either changes. If it
  // is refused, the exception leaves the focus where it was.
  if (m_editModified) m_dataLink->UpdateRecord();
  // Moving, even by none, would leave an insert or an edit.
  if (dataRow != CurrentDataRow()) dataSet->MoveBy(dataRow - CurrentDataRow());
  if (cell.X >= FixedCols()) MoveCol(cell.X);
  if (m_dbOptions.Contains(dgMultiSelect) && button == mbLeft) {
    // Ctrl toggles the clicked row and keeps the other marks; a plain click makes it the only
    // marked row.
    if (shift.Contains(ssCtrl)) {
      m_selectedRows->SetCurrentRowSelected(!m_selectedRows->CurrentRowSelected());
    } else {
      m_selectedRows->Clear();
      m_selectedRows->SetCurrentRowSelected(true);
    }
  }
  if (button != mbLeft) return;
  if (shift.Contains(ssDouble)) {
    DblClick();
  } else if (wasCurrent && cell.X >= FixedCols() && m_dbOptions.Contains(dgEditing)) {
    ShowEditor();
    if (InplaceEditor() && EditorMode()) InplaceEditor()->setFocus();
  }
}

void TCustomDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomGrid::MouseUp(button, shift, x, y);
  // Releasing the button after sizing or moving a column is no click on a title or cell.
  if (MouseChangedColumns() || button != mbLeft) return;
  const TGridCoord cell = MouseCoord(x, y);
  const int dataCol = RawToDataColumn(cell.X);
  if (cell.X < 0 || dataCol < 0 || dataCol >= Columns().Count()) return;
  if (cell.Y >= 0 && cell.Y < TitleOffset()) TitleClick(Columns()[dataCol]);
  else if (cell.Y >= TitleOffset()) CellClick(Columns()[dataCol]);
}
