/*
 * Runs a database grid that colours cells by access, sorts on title clicks, drags rows and edits
 * boolean fields through a check box. A second data link follows the same source as the base grid
 * and turns its events into the read-only state and the tab stops. Changes in the colour set
 * arrive at GridColorsChanged, which hands them to the grid and repaints. MouseDown records the
 * pressed cell and modifier keys, MouseUp confirms the click, and TitleClick and DoSort use both
 * to update the sort handler's levels before its Sort runs. Grid and sort handler point at each
 * other, and SetDBGrid joins and parts them. Cell painting and the in-place editor share one check
 * box glyph list, so its index order matters to both.
 */
#include "grids/OVDBGrid_CMP.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <algorithm>

#include "foundation/ColorModels_UNT.h"
#include "foundation/OVColorScheme_UNT.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"

namespace {

// Size of one check box glyph, used for the image list and for centring in cells and in the
// editor. The style is given only 13 by 13 of it, so the last row and column keep the mask colour.
constexpr int GlyphSize = 14;

// The five indicator images: current record, editing, inserting, a selected
// row and the current selected row.
QImage IndicatorImage(int index) {
  // White is the background that LoadIndicators masks out, so whatever stays white in these
  // pictures is transparent in the grid.
  QImage image(8, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  auto arrow = [&] {
    const QPoint points[3] = {{2, 1}, {6, 5}, {2, 9}};
    painter.drawPolygon(points, 3);
  };
  switch (index) {
    case 0: arrow(); break;
    case 1:  // a text caret
      painter.fillRect(3, 1, 2, 8, Qt::black);
      painter.fillRect(1, 1, 6, 1, Qt::black);
      painter.fillRect(1, 8, 6, 1, Qt::black);
      break;
    case 2:  // an asterisk
      painter.fillRect(3, 1, 2, 8, Qt::black);
      painter.fillRect(0, 4, 8, 2, Qt::black);
      painter.fillRect(1, 2, 2, 2, Qt::black);
      painter.fillRect(5, 6, 2, 2, Qt::black);
      painter.fillRect(5, 2, 2, 2, Qt::black);
      painter.fillRect(1, 6, 2, 2, Qt::black);
      break;
    case 3: painter.drawEllipse(QRect(2, 3, 4, 4)); break;
    case 4:
      // The white dot inside the arrow is masked like the background and shows as a hole, which
      // tells this picture from the plain arrow.
      arrow();
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(2, 4, 2, 2));
      break;
  }
  return image;
}

QImage CheckBoxGlyph(bool checked, bool pressed) {
  QImage image(GlyphSize, GlyphSize, QImage::Format_RGB32);
  // Fuchsia serves as the mask colour because the box itself may contain white, which must stay
  // opaque.
  image.fill(ColorToQColor(clFuchsia));
  QPainter painter(&image);
  QStyleOptionButton option;
  option.rect = QRect(0, 0, 13, 13);
  option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  if (pressed) option.state |= QStyle::State_Sunken;
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
  return image;
}

// The box's interior, from (2, 2) over the colour found there, in colour.
void FloodFill(QImage& image, QPoint start, const QColor& color) {
  const QRgb from = image.pixel(start);
  const QRgb to = color.rgb();
  // Without this return the loop would never end: a filled pixel would still match the colour
  // being replaced and be pushed again and again.
  if (from == to) return;
  std::vector<QPoint> stack{start};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    // The bounds test comes first, since pixel() may only be asked for points inside the image.
    // Spreading to four neighbours and not diagonally keeps the fill from slipping through a
    // corner of the outline.
    if (!image.rect().contains(p) || image.pixel(p) != from) continue;
    image.setPixel(p, to);
    stack.push_back({p.x() + 1, p.y()});
    stack.push_back({p.x() - 1, p.y()});
    stack.push_back({p.x(), p.y() + 1});
    stack.push_back({p.x(), p.y() - 1});
  }
}

}  // namespace

// ---- TOVDBGridColors

TOVDBGridColors::TOVDBGridColors(TComponent* owner) {
  for (auto& color : m_colors) {
    color = std::make_unique<TLSColor>(owner);
    // Every colour reports to this object, which passes the change on as one event naming the
    // colour. The colours are owned here, so the captured pointer does not outlive its target.
    color->SetOnChange([this](TObject* sender) { ColorChanged(sender); });
  }
  ComputeTitleColors();
}

TOVDBGridColors::~TOVDBGridColors() = default;

void TOVDBGridColors::SetTitleCells(const TLSColor& color) {
  TitleCells().Assign(&color);
  // The highlight and shadow derive from the title colour, so they are worked out again here
  // without relying on a change event from Assign.
  ComputeTitleColors();
}

// Copies colour by colour through the setters when the source is another colour set; any other
// source is left to the base class, and Changed(nullptr) then reports a change of no particular
// colour.
void TOVDBGridColors::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TOVDBGridColors*>(source)) {
    SetReadWriteBkgrnd(other->ReadWriteBkgrnd());
    SetReadOnlyBkgrnd(other->ReadOnlyBkgrnd());
    SetGridLines(other->GridLines());
    SetReadWriteCells(other->ReadWriteCells());
    SetReadWriteFont(other->ReadWriteFont());
    SetReadOnlyCells(other->ReadOnlyCells());
    SetReadOnlyFont(other->ReadOnlyFont());
    SetDeniedCells(other->DeniedCells());
    SetDeniedFont(other->DeniedFont());
    SetTitleCells(other->TitleCells());
    SetTitleFont(other->TitleFont());
    return;
  }
  TPersistent::Assign(source);
  Changed(nullptr);
}

// A sender that is not a TLSColor becomes null, which GridColorsChanged reads as all colours.
void TOVDBGridColors::ColorChanged(TObject* sender) { Changed(dynamic_cast<TLSColor*>(sender)); }

void TOVDBGridColors::Changed(TLSColor* color) {
  // The title shades are renewed before OnChange runs, so a listener that repaints already finds
  // the new ones. A null colour matches no entry and leaves the shades alone.
  if (color == m_colors[9].get()) ComputeTitleColors();
  if (OnChange) OnChange(this, color);
}

// The order matters: the backgrounds copy the cell colours set just before them, and the grid
// lines are the denied colour with a lightness shift of -0.15, so DeniedCells must be set before
// GridLines.
void TOVDBGridColors::ResetDefaults() {
  ReadWriteFont().SetProps(clWindowText, true, 0, 0);
  ReadWriteCells().SetProps(clWindow, true, 0, 0);
  ReadWriteBkgrnd().SetColor(ReadWriteCells().Color());
  ReadOnlyFont().SetProps(clWindowText, true, 0, 0);
  ReadOnlyCells().SetColor(GetApplicationReadOnlyColor());
  ReadOnlyBkgrnd().SetColor(ReadOnlyCells().Color());
  DeniedFont().SetProps(clWindowText, true, 0, 0);
  DeniedCells().SetColor(GetApplicationDeniedColor());
  GridLines().SetProps(DeniedCells().Color(), true, -0.15, 0);
  TitleCells().SetProps(clBtnFace, true, 0, 0);
  TitleFont().SetProps(clWindowText, true, 0, 0);
  ComputeTitleColors();
}

void TOVDBGridColors::RemixAll() {
  // Setting a colour's own values again recomputes it.
  for (auto& color : m_colors) color->SetProps(color->BaseRGB(), color->Relative(), color->Lightness(), color->Saturation());
  ComputeTitleColors();
}

// Picks the light and dark edges of the title cells. The standard button face takes the system's
// own highlight and shadow; other colours are shifted by 0.25 in lightness each way, so 0.6 gives
// 0.85 and 0.35.
void TOVDBGridColors::ComputeTitleColors() {
  const TColor cells = TitleCells().Color();
  // ColorToRGB resolves system colours, and the mask drops the top byte, so two colours count as
  // equal when their red, green and blue match.
  if ((ColorToRGB(cells) & 0xFFFFFF) == (ColorToRGB(clBtnFace) & 0xFFFFFF)) {
    m_titleHighlight = clBtnHighlight;
    m_titleShadow = clBtnShadow;
    return;
  }
  TColorMixer mixer(cells);
  const double lightness = mixer.HLSLightness();
  mixer.SetHLSLightness(lightness + 0.25);
  m_titleHighlight = mixer.Color();
  // Starts again from the cell colour, so the shadow does not build on the already lightened one.
  mixer.SetColor(cells);
  mixer.SetHLSLightness(lightness - 0.25);
  m_titleShadow = mixer.Color();
}

// ---- TOVGridDataLink

void TOVGridDataLink::ActiveChanged() {
  TDataLink::ActiveChanged();
  if (OnActiveChange) OnActiveChange(m_grid);
}

void TOVGridDataLink::DataSetChanged() {
  TDataLink::DataSetChanged();
  if (OnDataChange) OnDataChange(m_grid);
  // Runs after the event, whose handler may have switched the grid's read-only state, so the tab
  // stops are taken from the settled columns.
  m_grid->UpdateColumnTabStops();
}

void TOVGridDataLink::RecordChanged(TField* field) {
  TDataLink::RecordChanged(field);
  if (OnRecordChange) OnRecordChange(m_grid);
  m_grid->UpdateColumnTabStops();
}

// ---- TOVSortFieldInfo

TOVSortFieldInfo::TOVSortFieldInfo(TField* field, TOVSortOrder order) : m_sortOrder(order) { SetField(field); }

// Keeps name, number and kind beside the pointer, so a level can be found by name without touching
// the field object. A null field gives an empty name, number 0 and fkData.
void TOVSortFieldInfo::SetField(TField* field) {
  m_field = field;
  m_fieldName = field ? field->FieldName() : QString();
  m_fieldNo = field ? field->FieldNo() : 0;
  m_fieldKind = field ? field->FieldKind() : fkData;
}

// ---- TOVSortHandler

TOVSortHandler::TOVSortHandler(TComponent* owner) : TComponent(owner) {}

// Parts from the grid, which would otherwise keep a pointer to a destroyed handler.
TOVSortHandler::~TOVSortHandler() { SetDBGrid(nullptr); }

// Raises EListError outside 0..count-1. The entries are held by pointer, so a returned reference
// survives a later Add but not Clear.
TOVSortFieldInfo& TOVSortHandler::Level(int index) const {
  if (index < 0 || index >= int(m_list.size()))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *m_list[size_t(index)];
}

// Compares field objects, while Get_FieldIndexByName compares stored names, with case. DoSort and
// the title painting go by name, which still matches when a dataset has made new field objects.
// Both return -1 when nothing is found.
int TOVSortHandler::Get_FieldIndex(const TField* field) const {
  for (size_t i = 0; i < m_list.size(); ++i)
    if (m_list[i]->Field() == field) return int(i);
  return -1;
}

int TOVSortHandler::Get_FieldIndexByName(const QString& name) const {
  for (size_t i = 0; i < m_list.size(); ++i)
    if (m_list[i]->FieldName() == name) return int(i);
  return -1;
}

// Appends without looking for a duplicate or at the sort depth; the caller checks both first, as
// DoSort does.
void TOVSortHandler::Add(TField* field, TOVSortOrder order) {
  m_list.push_back(std::make_unique<TOVSortFieldInfo>(field, order));
}

void TOVSortHandler::Clear() { m_list.clear(); }

void TOVSortHandler::Set_SortDepth(int value) {
  if (value < 1) {
    // The depth is set to 1 before the exception leaves, so the handler holds a valid depth even
    // if the caller swallows the error.
    m_sortDepth = 1;
    throw Exception(QStringLiteral("TOVTableSorter.SortDepth cannot be less than 1! It was reset to 1."));
  }
  m_sortDepth = value;
}

// AfterSort is run whether InternalSort returns or throws, so work begun in BeforeSort can be
// undone there. The exception then goes on to the caller.
void TOVSortHandler::Sort(bool& done) {
  DoBeforeSort();
  try {
    InternalSort(done);
  } catch (...) {
    DoAfterSort();
    throw;
  }
  DoAfterSort();
}

void TOVSortHandler::DoBeforeSort() {
  if (BeforeSort) BeforeSort(this);
}

void TOVSortHandler::DoAfterSort() {
  if (AfterSort) AfterSort(this);
}

// Moves the handler to another grid, or to none with null, and keeps both pointers in step. The
// grid's SetSortHandler only forwards to this method.
void TOVSortHandler::SetDBGrid(TOVDBGrid* grid) {
  if (grid == m_grid) return;
  if (m_grid) {
    m_grid->m_sortHandler = nullptr;
    RemoveFreeNotification(m_grid);
  }
  m_grid = nullptr;
  if (grid) {
    // The grid's former handler must leave before the new link is written: its SetDBGrid(nullptr)
    // clears grid->m_sortHandler and would wipe the new link if it ran afterwards.
    if (TOVSortHandler* previous = grid->m_sortHandler) previous->SetDBGrid(nullptr);
    m_grid = grid;
    grid->m_sortHandler = this;
    // Asks to be told when the grid is destroyed; Notification then drops the pointer.
    FreeNotification(grid);
    grid->InvalidateGrid();
  }
}

void TOVSortHandler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component && component == m_grid) m_grid = nullptr;
}

void TOVSortHandler::CheckDataSetClass(const QString& className) const {
  // With no grid, data source or dataset there is nothing to compare yet, so the check passes.
  // Classes derived from className are accepted as well.
  if (!m_grid || !m_grid->DataSource() || !m_grid->DataSource()->DataSet()) return;
  TDataSet* dataSet = m_grid->DataSource()->DataSet();
  if (dataSet->InheritsFromName(className)) return;
  throw EIncompatibleDataSet(m_grid->DataSource()->Name() + ".DataSet must be a " + className + ", not a " +
                             dataSet->ClassName() + ".");
}

// ---- TOVDBGrid

TOVDBGrid::TOVDBGrid(TComponent* owner, QWidget* parent)
    : TCustomDBGrid(owner, parent),
      m_ownLink(std::make_unique<TOVGridDataLink>(this)),
      m_colors(std::make_unique<TOVDBGridColors>(this)) {
  m_ownLink->OnActiveChange = [this](TObject* sender) { ActiveChange(sender); };
  m_ownLink->OnDataChange = [this](TObject* sender) { DataChange(sender); };
  m_ownLink->OnRecordChange = [this](TObject* sender) { RecordChange(sender); };
  // The defaults are set before OnChange is attached, so they do not cause a repaint for each
  // colour; the single GridColorsChanged call with null below applies them all at once.
  m_colors->ResetDefaults();
  m_colors->OnChange = [this](TObject* sender, TLSColor* color) { GridColorsChanged(sender, color); };
  LoadIndicators();
  // Must follow ResetDefaults, because the read-only glyphs are filled with the ReadOnlyCells
  // colour.
  m_checkBoxGlyphs = DrawCheckBoxGlyphs();
  GridColorsChanged(m_colors.get(), nullptr);
  connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, this, [this] { SysColorChange(); });
}

TOVDBGrid::~TOVDBGrid() {
  // Both links are cut while the grid is still whole. The data link's events capture this object,
  // so it must hear nothing more from the data source.
  SetSortHandler(nullptr);
  m_ownLink->SetDataSource(nullptr);
}

void TOVDBGrid::LoadIndicators() {
  const QImage first = IndicatorImage(0);
  m_indicators = std::make_unique<TCustomImageList>(nullptr, first.width(), first.height());
  for (int i = 0; i < 5; ++i) m_indicators->AddMasked(IndicatorImage(i), clWhite);
}

// Draws the list in the index order that DrawBooleanCell and the editor count on: 0 and 1
// unchecked and checked, 2 and 3 the same read-only, 4 and 5 the same pressed.
std::unique_ptr<TCustomImageList> TOVDBGrid::DrawCheckBoxGlyphs() {
  auto list = std::make_unique<TCustomImageList>(nullptr, GlyphSize, GlyphSize);
  const QImage unchecked = CheckBoxGlyph(false, false);
  const QImage checked = CheckBoxGlyph(true, false);
  list->AddMasked(unchecked, clFuchsia);
  list->AddMasked(checked, clFuchsia);
  // The loop works on copies, so filling the read-only boxes leaves the two normal pictures as
  // they were. The fill colour becomes part of the glyph, which is why SysColorChange draws the
  // list again.
  for (QImage image : {unchecked, checked}) {
    FloodFill(image, {2, 2}, ColorToQColor(m_colors->ReadOnlyCells().Color()));
    list->AddMasked(image, clFuchsia);
  }
  list->AddMasked(CheckBoxGlyph(false, true), clFuchsia);
  list->AddMasked(CheckBoxGlyph(true, true), clFuchsia);
  return list;
}

void TOVDBGrid::SetDataSource(TDataSource* source) {
  TCustomDBGrid::SetDataSource(source);
  // The grid's own link has to follow the same source as the base link, or the read-only state and
  // tab stops would track the wrong dataset.
  m_ownLink->SetDataSource(source);
}

void TOVDBGrid::SetOVOptions(TOVDBGridOptions options) {
  if (options == m_ovOptions) return;
  m_ovOptions = options;
  InvalidateGrid();
}

// Remembers the caller's wish apart from the state in force, so that a later dataset event cannot
// lift it.
void TOVDBGrid::SetReadOnly(bool readOnly) {
  m_explicitReadOnly = readOnly;
  ApplyReadOnly(readOnly);
}

// Read-only is the caller's wish or the dataset's need. After SetReadOnly(true), a modifiable
// dataset passes false here and the grid still stays read-only.
void TOVDBGrid::ApplyReadOnly(bool value) {
  const bool state = value || m_explicitReadOnly;
  // Data events arrive here often; stopping when nothing changes spares the repaint and the column
  // hopping in RefreshInplaceEditor.
  if (state == GridReadOnly()) return;
  SetGridReadOnly(state);
  SetColor((state ? m_colors->ReadOnlyBkgrnd() : m_colors->ReadWriteBkgrnd()).Color());
  RefreshInplaceEditor();
}

void TOVDBGrid::SetParentFont(bool value) {
  // Only true has an effect: it puts the four font colours back to their standard values. False
  // leaves them as they are.
  if (!value) return;
  const TColor fontColor = clWindowText;
  m_colors->ReadWriteFont().SetColor(fontColor);
  m_colors->ReadOnlyFont().SetColor(fontColor);
  m_colors->DeniedFont().SetColor(fontColor);
  m_colors->TitleFont().SetColor(TitleFontColor());
}

void TOVDBGrid::SetSortHandler(TOVSortHandler* handler) {
  if (handler) handler->SetDBGrid(this);
  else if (m_sortHandler) m_sortHandler->SetDBGrid(nullptr);
}

void TOVDBGrid::Notification(TComponent* component, TOperation operation) {
  TCustomDBGrid::Notification(component, operation);
  if (operation == opRemove && component && component == m_sortHandler) m_sortHandler = nullptr;
}

void TOVDBGrid::Loaded() {
  TCustomDBGrid::Loaded();
  m_colors->ResetDefaults();
}

void TOVDBGrid::showEvent(QShowEvent* event) {
  TCustomDBGrid::showEvent(event);
  // The window exists: the colours can look at its device.
  if (m_colorsApplied) return;
  // Set on the first show, so hiding and showing the grid again does not mix the colours anew.
  m_colorsApplied = true;
  m_colors->RemixAll();
  GridColorsChanged(m_colors.get(), nullptr);
}

void TOVDBGrid::SysColorChange() {
  // The application colours go first because ResetDefaults reads them, and the glyphs come after
  // the colours because they contain one of them.
  ResetApplicationColors();
  m_colors->ResetDefaults();
  m_colors->RemixAll();
  m_checkBoxGlyphs = DrawCheckBoxGlyphs();
  GridColorsChanged(m_colors.get(), nullptr);
}

// A null colour stands for all of them. Only the background that fits the current read-only state
// is applied; ApplyReadOnly picks up the other one when the state changes.
void TOVDBGrid::GridColorsChanged(TObject*, TLSColor* color) {
  if (!color || color == &m_colors->TitleCells()) SetFixedColor(m_colors->TitleCells().Color());
  if ((!color || color == &m_colors->ReadOnlyBkgrnd()) && ReadOnly()) SetColor(m_colors->ReadOnlyBkgrnd().Color());
  if ((!color || color == &m_colors->ReadWriteBkgrnd()) && !ReadOnly())
    SetColor(m_colors->ReadWriteBkgrnd().Color());
  InvalidateGrid();
}

void TOVDBGrid::ActiveChange(TObject*) {
  // A grid being destroyed may still see its dataset close; its colours and editor are no longer
  // touched then.
  if (ComponentState().testFlag(csDestroying)) return;
  if (DataSource() && DataSource()->DataSet()) ApplyReadOnly(!DataSource()->DataSet()->CanModify());
}

void TOVDBGrid::DataChange(TObject*) {
  if (DataSource() && DataSource()->DataSet()) ApplyReadOnly(!DataSource()->DataSet()->CanModify());
}

void TOVDBGrid::RecordChange(TObject*) {
  if (OnRecordChange) OnRecordChange(this);
}

void TOVDBGrid::LinkActive(bool value) {
  TCustomDBGrid::LinkActive(value);
  // On opening, the sort handler brings its sort up to date before the repaint and before
  // OnLinkActive tells the application.
  if (value && m_sortHandler) m_sortHandler->UpdateCurrentSort();
  InvalidateGrid();
  if (OnLinkActive) OnLinkActive(this, value);
}

TColumn* TOVDBGrid::Get_ColumnByField(const TField* field) const {
  // Without this test a null field would match the first column that has no field.
  if (!field) return nullptr;
  for (int i = 0; i < Columns().Count(); ++i)
    if (Columns()[i]->Field() == field) return Columns()[i];
  return nullptr;
}

// Leaves the selected column and comes back, so that the in-place editor is set up again for the
// new read-only state. With 3 columns, selection 2 goes to 1 and back, and selection 0 goes to 1
// and back. With fewer than two columns there is nowhere to go, and the selection is set to -1.
void TOVDBGrid::RefreshInplaceEditor() {
  const int count = Columns().Count();
  int selected = SelectedIndex();
  // An index past the end, left over after columns were removed, is first drawn back to the last
  // column.
  if (selected >= count) {
    selected = count - 1;
    SetSelectedIndex(selected);
  }
  if (count >= 2) {
    const int other = selected == count - 1 ? selected - 1 : selected + 1;
    SetSelectedIndex(other);
    SetSelectedIndex(selected);
  } else {
    SetSelectedIndex(-1);
  }
}

void TOVDBGrid::SetColumnAttributes() {
  TCustomDBGrid::SetColumnAttributes();
  UpdateColumnTabStops();
}

// Lets Tab stop only at columns that can be edited: not read-only, on open data and with a visible
// field. It also makes cell and title alignment follow the field. Columns without a field keep
// what they have.
void TOVDBGrid::UpdateColumnTabStops() {
  for (int i = 0; i < Columns().Count(); ++i) {
    TColumn* column = Columns()[i];
    TField* field = column->Field();
    if (!field) continue;
    // Tab stops are counted in raw grid columns, which can include the indicator column, so the
    // data index is converted first.
    SetTabStops(DataToRawColumn(i), !column->ReadOnly() && DataLink().Active() && field->Visible());
    // Assigned only when different, so that frequent data events do not touch columns that already
    // match.
    if (column->Alignment() != field->Alignment()) column->SetAlignment(field->Alignment());
    if (column->Title().Alignment() != field->Alignment()) column->Title().SetAlignment(field->Alignment());
  }
}

bool TOVDBGrid::CanEditAcceptKey(QChar key) const {
  bool accept = TCustomDBGrid::CanEditAcceptKey(key);
  // The handler sees the base class's verdict and may overrule it either way. The cast is needed
  // because the event takes a non-const sender.
  if (OnCanEditAcceptKey) OnCanEditAcceptKey(const_cast<TOVDBGrid*>(this), key, accept);
  return accept;
}

void TOVDBGrid::ColWidthsChanged() {
  TCustomDBGrid::ColWidthsChanged();
  // While the viewport has no width yet, changes are not reported to the application.
  if (viewport()->width() > 0 && OnColWidthsChanged) OnColWidthsChanged(this);
}

TInplaceEdit* TOVDBGrid::CreateEditor() { return new TOVDBGridInplaceEdit(this); }

// Reduces a key combination to one key, with Shift before Alt before Ctrl: Ctrl+Shift counts as
// ovmkSHIFT.
TOVModalKey TOVDBGrid::ShiftStateToModalKey(TShiftState shift) {
  if (shift.Contains(ssShift)) return ovmkSHIFT;
  if (shift.Contains(ssAlt)) return ovmkALT;
  if (shift.Contains(ssCtrl)) return ovmkCTRL;
  return ovmkNONE;
}

// ---- Press, release and title sorting

void TOVDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // A range needs multi-select, Shift and exactly one row already selected; that row becomes the
  // anchor.
  const bool range = Options().Contains(dgMultiSelect) && shift.Contains(ssShift) && SelectedRows().Count() == 1 &&
                     dataSet;
  const bool ctrlHeld = shift.Contains(ssCtrl);
  // With Ctrl set, the base class adds the clicked row and does not clear the selection first. The
  // count then goes from 1 to 2; a click on the anchor itself does not reach 2 and selects no
  // range.
  if (range) shift.Include(ssCtrl);
  TCustomDBGrid::MouseDown(button, shift, x, y);
  if (range && SelectedRows().Count() == 2) {
    // Takes out the Ctrl added above, so the modifier keys are judged by what the user really
    // holds.
    if (!ctrlHeld) shift.Exclude(ssCtrl);
    // Walking the range would redraw the grid at each record. Disabling is counted by the dataset,
    // so both the normal and the failing path must enable it again.
    dataSet->DisableControls();
    try {
      SelectRangeToCurrent();
    } catch (...) {
      dataSet->EnableControls();
      throw;
    }
    dataSet->EnableControls();
  }
  // Kept until the release: MouseUp compares it, DoSort takes its column, and dragging takes its
  // row.
  m_pressCell = MouseCoord(x, y);
  const TOVModalKey key = ShiftStateToModalKey(shift);
  // An unset modifier key is ovmkNONE and would equal a click without keys, so that value must
  // never count as held.
  m_modifierHeld = key == m_modifierKey && key != ovmkNONE;
  m_multiDepthHeld =
      key == m_multiDepthSortKey && key != ovmkNONE && m_sortHandler && m_sortHandler->SortDepth() > 1;
  if (button == mbLeft) {
    m_leftButtonDown = true;
    m_dragArmed = false;
    m_leftPress = {x, y};
  }
}

// Selects every row from the other selected row (the anchor) to the current one.
void TOVDBGrid::SelectRangeToCurrent() {
  TDataSet* dataSet = DataSource()->DataSet();
  const TBookmark clicked = dataSet->GetBookmark();
  const int clickedRecNo = dataSet->RecNo();
  const TBookmark& first = SelectedRows().Items(0);
  // The selection list need not hold the rows in click order, so the anchor is whichever entry is
  // not the clicked row.
  const TBookmark anchor = dataSet->CompareBookmarks(first, clicked) == 0 ? SelectedRows().Items(1) : first;
  dataSet->GotoBookmark(anchor);
  // With the anchor at record 3 and the click at 6 the step is 1, and rows 4, 5 and 6 are added;
  // with the two swapped the step is -1. The dataset ends on the clicked row.
  const int step = dataSet->RecNo() < clickedRecNo ? 1 : -1;
  SelectedRows().SetCurrentRowSelected(true);
  while (dataSet->CompareBookmarks(dataSet->GetBookmark(), clicked) != 0) {
    dataSet->MoveBy(step);
    // Ends the walk at either end of the data, should the clicked bookmark never come up.
    if (step > 0 ? dataSet->Eof() : dataSet->Bof()) break;
    SelectedRows().SetCurrentRowSelected(true);
  }
}

void TOVDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) m_leftButtonDown = false;
  // Settled before the base class handles the release, because TitleClick reads it. A press on one
  // title released over another cell therefore does not sort.
  m_titleClickValid = MouseCoord(x, y) == m_pressCell;
  TCustomDBGrid::MouseUp(button, shift, x, y);
}

// ---- Dragging rows

void TOVDBGrid::MouseMove(TShiftState shift, int x, int y) {
  TCustomDBGrid::MouseMove(shift, x, y);
  // The drag begins once armed; arming again would move its threshold on.
  if (!m_leftButtonDown || m_dragArmed) return;
  // A press at x 10 is still a click at 13 and becomes a drag at 14.
  const bool moved = std::abs(x - m_leftPress.X) > 3 || std::abs(y - m_leftPress.Y) > 3;
  const bool onTitle = Options().Contains(dgTitles) && m_pressCell.Y == 0;
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // Presses on the title row are left to the base class, and a record still being inserted cannot
  // be dragged.
  if (moved && m_allowDragDrop && !onTitle && !(dataSet && dataSet->State() == dsInsert)) {
    m_dragArmed = true;
    BeginDrag(false, 4);
  }
}

void TOVDBGrid::DoStartDrag(TDragObject*& dragObject) {
  TCustomDBGrid::DoStartDrag(dragObject);
  BuildDragImage();
}

TImageList* TOVDBGrid::GetDragImages() {
  // Builds an image here if none has been made by the time it is asked for.
  if (!m_dragImages || m_dragImages->Count() == 0) BuildDragImage();
  return m_dragImages->Count() > 0 ? m_dragImages.get() : nullptr;
}

// Draws what the pointer carries: without a drag field the number of selected rows; without
// multi-select, or with more selected rows than fit the view, the current record's value;
// otherwise one line for each selected row.
void TOVDBGrid::BuildDragImage() {
  if (!m_dragImages) m_dragImages = std::make_unique<TImageList>(nullptr);
  m_dragImages->Clear();
  // Clamps the pressed row into the grid, as a press outside the cells can give -1.
  const int h = std::max(1, RowHeights(std::clamp(m_pressCell.Y, 0, std::max(RowCount() - 1, 0))));
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  QStringList values;
  QFont font = this->font();
  int x = 4;
  int width = 0;
  if (!m_dragField) {
    values << QString::number(SelectedRows().Count());
    width = 64;
    // Centres the number in the 64-wide image: a text 10 wide starts at 32 - 5 = 27.
    x = 32 - QFontMetrics(font).horizontalAdvance(values[0]) / 2;
  } else if (dataSet && (!Options().Contains(dgMultiSelect) || SelectedRows().Count() > VisibleDataRows())) {
    font = QFont();
    values << dataSet->FieldByName(m_dragField->FieldName())->AsString();
  } else if (dataSet) {
    for (int i = 0; i < SelectedRows().Count(); ++i) {
      dataSet->GotoBookmark(SelectedRows().Items(i));
      values << dataSet->FieldByName(m_dragField->FieldName())->AsString();
    }
  }
  const QFontMetrics metrics(font);
  if (m_dragField) {
    for (const QString& value : values) width = std::max(width, metrics.horizontalAdvance(value));
    // Leaves 4 pixels before the text, where x starts, and 6 after the widest value.
    width += 10;
  }
  // The lower limits keep the image at least one pixel wide and one row high when there are no
  // values.
  QImage image(std::max(width, 1), h * std::max<qsizetype>(values.size(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the image goes to the list, since an image should not be
    // used elsewhere while being painted on.
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setPen(Qt::black);
    for (int i = 0; i < values.size(); ++i)
      painter.drawText(x, i * h + 2 + metrics.ascent(), values[i]);
  }
  m_dragImages->SetSize(image.width(), image.height());
  // White is masked out, so only the text and the dotted frame follow the pointer.
  m_dragImages->AddMasked(image, clWhite);
}

void TOVDBGrid::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
  // Comes after the event, so a handler cannot accept a drop while dragging is switched off.
  if (!m_allowDragDrop) accept = false;
  // Options saved at the enter come back at the leave, whatever the leave's Accept.
  if (state == dsDragLeave) {
    // The flag is cleared as it is read, so a leave without a matching enter restores nothing.
    if (std::exchange(m_dragOptionsSaved, false)) SetOptions(m_dragSavedOptions);
    return;
  }
  if (!m_moveCursorWhenDragOver || !accept) return;
  if (state == dsDragEnter) {
    m_dragSavedOptions = Options();
    m_dragOptionsSaved = true;
    TDBGridOptions options = Options();
    // With the editor kept open, moving the record under the pointer would bring it up again at
    // each step.
    options.Exclude(dgAlwaysShowEditor);
    SetOptions(options);
  }
  TDataSet* dataSet = DataLink().Active() ? DataLink().DataSet() : nullptr;
  if (!dataSet) return;
  const int current = DataLink().ActiveRecord() + 1;
  const int under = MouseCoord(x, y).Y;
  try {
    // A row of -1 means the pointer is over no cell; the dataset then goes one record on, which
    // scrolls the grid.
    dataSet->MoveBy(under == -1 ? 1 : under - current);
  } catch (const Exception& error) {
    // Moving can fail, for instance when a changed record cannot be posted; the message is shown
    // here so the error does not break off the drag.
    LocMessageDlg(error.Message(), mtInformation, TMsgDlgButtons{mbOK}, 0);
  }
}

// ---- Keys and the scroll bar

void TOVDBGrid::KeyDown(uint16_t& key, TShiftState shift) {
  if (!DataLink().Active()) return;
  TDataSet* dataSet = DataLink().DataSet();
  const bool up = key == VK_UP || key == VK_PRIOR;
  const bool down = key == VK_DOWN || key == VK_NEXT;
  // At the first record upward keys, and at the last downward keys, are dropped before the base
  // class sees them.
  if ((up && dataSet->Bof()) || (down && dataSet->Eof())) return;
  if (shift.Contains(ssCtrl)) {
    // In the VCL grid Ctrl with these keys goes to the first or last visible row. When already
    // there it would do nothing, so Ctrl is dropped and the key moves on through the data.
    if ((up && DataLink().ActiveRecord() == 0) || (down && DataLink().ActiveRecord() == DataLink().BufferCount() - 1))
      shift.Exclude(ssCtrl);
  } else if (shift.Contains(ssShift) && down && Options().Contains(dgMultiSelect)) {
    const TBookmark position = dataSet->GetBookmark();
    // Eof turns true only after a move past the last record, so the end is found by trying a step
    // and going back. Shift and a downward key on the last record is then dropped.
    dataSet->Next();
    const bool atEnd = dataSet->Eof();
    dataSet->GotoBookmark(position);
    if (atEnd) return;
  }
  TCustomDBGrid::KeyDown(key, shift);
}

void TOVDBGrid::ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position) {
  if (orientation == Qt::Vertical && m_ownLink->Active()) {
    TDataSet* dataSet = m_ownLink->DataSet();
    // The same stop as in KeyDown for line and page steps; other scroll codes, such as dragging
    // the thumb, pass through.
    if ((code == scLineUp || code == scPageUp) && dataSet->Bof()) return;
    if ((code == scLineDown || code == scPageDown) && dataSet->Eof()) return;
  }
  TCustomDBGrid::ScrollBarAction(orientation, code, position);
}

// ---- Editor repair after a read-only column

bool TOVDBGrid::IsButtonColumn(const TColumn* column) const {
  // Tells whether the editor shows a button in this column. Read-only columns never count; an
  // ellipsis column does, and an automatic one does with a pick list or a lookup field.
  if (column->ReadOnly()) return false;
  if (column->ButtonStyle() == cbsEllipsis) return true;
  const TField* field = column->Field();
  return column->ButtonStyle() == cbsAuto &&
         (!column->PickList().isEmpty() || (field && field->FieldKind() == fkLookup));
}

// Watches for the path from a button column through a read-only one. Leaving the button column
// sets m_leftButtonColumn, and leaving a read-only column after it makes the repair due. Leaving
// another kind of column forgets the button column, but a repair already due waits for the next
// key press.
void TOVDBGrid::ColExit() {
  const int index = SelectedIndex();
  TColumn* column = index >= 0 && index < Columns().Count() ? Columns()[index] : nullptr;
  if (column && IsButtonColumn(column)) {
    m_leftButtonColumn = true;
    m_editorRepairDue = false;
  } else if (column && column->ReadOnly() && m_leftButtonColumn) {
    m_editorRepairDue = true;
  } else {
    m_leftButtonColumn = false;
  }
  TCustomDBGrid::ColExit();
}

void TOVDBGrid::KeyPress(QChar& key) {
  if (m_editorRepairDue) {
    // The repair precedes the base class, so the typed character reaches an editor of the right
    // style. The flags are cleared afterwards because the repair itself leaves columns and so may
    // set them again through ColExit.
    RepairEditor();
    m_editorRepairDue = false;
    m_leftButtonColumn = false;
  }
  TCustomDBGrid::KeyPress(key);
}

// Passes through the first button column and back, which sets the editor's
// style again.
void TOVDBGrid::RepairEditor() {
  int buttonColumn = -1;
  for (int i = 0; i < Columns().Count() && buttonColumn < 0; ++i)
    if (IsButtonColumn(Columns()[i])) buttonColumn = i;
  // Without a button column there is nothing to pass through, and the editor stays as it is.
  if (buttonColumn < 0) return;
  const int previous = SelectedIndex();
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  // The application's enter and exit handlers are taken off during the detour, since the user has
  // not really changed column.
  TNotifyEvent colEnter = std::exchange(OnColEnter, nullptr);
  TNotifyEvent colExit = std::exchange(OnColExit, nullptr);
  // Puts handlers and painting back, also after an exception. It moves the handlers out of its
  // captures, so it may run only once. Updates return to their former state, which may have been
  // off.
  auto restore = [&] {
    OnColEnter = std::move(colEnter);
    OnColExit = std::move(colExit);
    setUpdatesEnabled(updates);
  };
  try {
    SetSelectedIndex(buttonColumn);
    SetSelectedIndex(previous);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TOVDBGrid::TitleClick(TColumn* column) {
  TField* field = column ? column->Field() : nullptr;
  // Sorts only for a real click on a field that is not calculated, and only while browsing, so an
  // edit or insert in progress is not disturbed.
  if (field && field->FieldKind() != fkCalculated && m_titleClickValid && DataSource() &&
      DataSource()->State() == dsBrowse) {
    try {
      // The column comes from the pressed cell, which MouseUp has matched with the released one.
      DoSort(RawToDataColumn(m_pressCell.X));
    } catch (...) {
      InvalidateGrid();
      throw;
    }
    InvalidateGrid();
  }
  // The application's title event comes after the sort and also when no sort took place.
  TCustomDBGrid::TitleClick(column);
}

// Turns a title click into sort levels and runs the handler. A new column starts ascending, or
// descending with the modifier key held; a column already sorted is reversed. Without the
// multi-level key the click leaves a single level.
void TOVDBGrid::DoSort(int col) {
  if (col < 0 || col >= Columns().Count() || !m_sortHandler || !DataLink().Active()) return;
  TField* field = Columns()[col]->Field();
  if (!field) return;
  TOVSortHandler& handler = *m_sortHandler;
  // Several levels are dropped on a plain click, so even a column among them starts afresh. A
  // single level is kept, which lets a second click on the same title reverse it.
  if (!m_multiDepthHeld && handler.Count() > 1) handler.Clear();
  const int level = handler.Get_FieldIndexByName(field->FieldName());
  if (level == -1) {
    const TOVSortOrder order = m_modifierHeld ? ovsoSortDescending : ovsoSortAscending;
    if (!m_multiDepthHeld) handler.Clear();
    if (handler.Count() >= handler.SortDepth()) {
      // At full depth the last level gives way: with depth 2 and levels A and B, adding C leaves A
      // and C.
      handler.Set_Field(handler.Count() - 1, field);
      handler.Set_FieldSortOrder(handler.Count() - 1, order);
    } else {
      handler.Add(field, order);
    }
  } else {
    handler.Set_FieldSortOrder(level, handler.Get_FieldSortOrder(level) == ovsoSortAscending ? ovsoSortDescending
                                                                                             : ovsoSortAscending);
  }
  bool done = false;
  handler.Sort(done);
}

// ---- Painting

void TOVDBGrid::DrawBooleanCell(const TRect& rect, bool isNull, bool checked, bool readOnly) {
  // The cell is always filled, and a null value then shows no box, which sets it apart from false.
  Canvas().FillRect(rect);
  if (isNull) return;
  // Centred, but at least 2 pixels in: a cell from 0 to 60 puts the glyph at 23, while one 10 wide
  // would give -2 and takes 2.
  const int x = std::max((rect.Left + rect.Right - GlyphSize) / 2, rect.Left + 2);
  const int y = std::max((rect.Top + rect.Bottom - GlyphSize) / 2, rect.Top + 2);
  // Read-only adds 2 to the index, so a checked read-only box is glyph 3.
  Canvas().Draw(x, y, m_checkBoxGlyphs->Image((checked ? 1 : 0) + (readOnly ? 2 : 0)));
}

void TOVDBGrid::DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state) {
  TField* field = column ? column->Field() : nullptr;
  if (!field) return;
  // The same test as in DrawCell, so a drawing handler that calls this method gets the check box
  // too.
  if (field->DataType() == ftBoolean && column->ButtonStyle() == cbsAuto) {
    DrawBooleanCell(rect, field->IsNull(), field->AsBoolean(), column->ReadOnly());
    return;
  }
  TCustomDBGrid::DefaultDrawColumnCell(rect, dataCol, column, state);
}

void TOVDBGrid::DrawSortArrow(const TRect& rect, TColumn* column, int level, bool descending) {
  QPainter* painter = Canvas().Painter();
  if (!painter) return;
  // The arrow glyph's box: a square as high as the title font's letters, a quarter larger.
  const int size = std::max(QFontMetrics(TitleFont()).ascent() * 5 / 4 * 2 / 3, 5);
  const int m = (rect.Height() - size) / 2;
  // The arrow sits opposite the text: at the left in right-aligned columns, else at the right. A
  // cell 20 high with an arrow of 13 leaves a margin of 3 on each side.
  const int x = column->Alignment() == taRightJustify ? rect.Left + m : rect.Right - size - m;
  const QRect box(x, rect.Top + m, size, size);
  auto triangle = [&](QPoint offset, const QColor& color) {
    const QRect r = box.translated(offset);
    QPolygon points;
    if (descending)
      points << QPoint(r.left(), r.top() + r.height() / 4) << QPoint(r.right(), r.top() + r.height() / 4)
             << QPoint(r.center().x(), r.bottom() - r.height() / 4);
    else
      points << QPoint(r.left(), r.bottom() - r.height() / 4) << QPoint(r.right(), r.bottom() - r.height() / 4)
             << QPoint(r.center().x(), r.top() + r.height() / 4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPolygon(points);
  };
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  // The shaded copies lie one pixel up-left and down-right and give the arrow its carved edges;
  // the coloured one comes last to cover their middle. Black marks the first sort level, blue the
  // others.
  triangle({-1, -1}, ColorToQColor(m_colors->TitleShadow()));
  triangle({1, 1}, ColorToQColor(m_colors->TitleHighlight()));
  triangle({0, 0}, level == 0 ? QColor(Qt::black) : QColor(Qt::blue));
  painter->restore();
}

// Draws the raised edge of a title or indicator cell. With both grid lines on, it widens the
// rectangle that DrawCell shrank; otherwise it gives up the last pixel row or column where a line
// is missing and draws a black one there.
void TOVDBGrid::DrawFixedFrame(const TRect& rect, bool bothLines) {
  TCanvas& canvas = Canvas();
  TRect r = rect;
  const TDBGridOptions options = Options();
  if (bothLines) {
    r = {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  } else {
    if (!options.Contains(dgRowLines)) --r.Bottom;
    if (!options.Contains(dgColLines)) --r.Right;
  }
  canvas.Pen.Color = m_colors->TitleShadow();
  canvas.Polyline({{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top}});
  // The highlight goes over the shadow, so it wins where the two lines meet.
  canvas.Pen.Color = m_colors->TitleHighlight();
  canvas.Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
  if (!bothLines) {
    canvas.Pen.Color = clBlack;
    if (!options.Contains(dgRowLines)) {
      canvas.MoveTo(r.Left, r.Bottom);
      canvas.LineTo(r.Right + 1, r.Bottom);
    }
    if (!options.Contains(dgColLines)) {
      canvas.MoveTo(r.Right, r.Top);
      canvas.LineTo(r.Right, r.Bottom + 1);
    }
  }
}

void TOVDBGrid::DrawCell(int col, int row, const TRect& cellRect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  // While the form is loading, columns and data may be incomplete, so only the background is
  // painted.
  if (ComponentState().testFlag(csLoading)) {
    canvas.Brush.Color = Color();
    canvas.FillRect(cellRect);
    return;
  }
  const TDBGridOptions options = Options();
  // A negative dataRow means the title row and a negative dataCol the indicator column: with a
  // title offset of 1, grid row 0 gives -1 and row 1 gives record 0.
  const int dataRow = row - TitleOffset();
  const int dataCol = RawToDataColumn(col);
  const bool fixed = state.Contains(gdFixed);
  const bool bothLines = options.Contains(dgColLines) && options.Contains(dgRowLines);
  TRect rect = cellRect;
  int offset = 2;
  if (fixed && bothLines) {
    // Makes room for the raised frame. The text offset drops from 2 to 1 at the same time, so the
    // text stays 2 pixels from the cell edge.
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    offset = 1;
  }
  const bool override = m_ovOptions.Contains(ovdgColumnColorsOverride);
  if (fixed && dataCol < 0) {
    canvas.Brush.Color = m_colors->TitleCells().Color();
    canvas.FillRect(rect);
    if (DataLink().Active() && dataRow >= 0 && dataRow < DataLink().RecordCount()) {
      bool multiSelected = false;
      if (options.Contains(dgMultiSelect)) {
        // The selection test looks at the active record, so the link is pointed at the painted row
        // for a moment. It must be set back before the comparison with the current row below.
        const int saved = DataLink().ActiveRecord();
        DataLink().SetActiveRecord(dataRow);
        multiSelected = SelectedRows().CurrentRowSelected();
        DataLink().SetActiveRecord(saved);
      }
      const bool current = dataRow == DataLink().ActiveRecord();
      if (current || multiSelected) {
        int index = 0;
        // The values are positions in the order IndicatorImage draws them.
        switch (DataLink().DataSet()->State()) {
          case dsEdit: index = 1; break;
          case dsInsert: index = 2; break;
          default: index = multiSelected ? (current ? 4 : 3) : 0;
        }
        const int x = rect.Right - m_indicators->Width() - offset;
        const int y = int(unsigned(rect.Top + rect.Bottom - m_indicators->Height()) / 2);
        canvas.Draw(x, y, m_indicators->Image(index));
      }
    }
  } else if (dataCol >= 0 && dataCol < Columns().Count()) {
    TColumn* column = Columns()[dataCol];
    TField* field = column->Field();
    if (dataRow < 0) {
      canvas.Font = column->Title().Font();
      // The override option puts the grid's own colour set in place of the colours stored in the
      // columns.
      if (override) {
        canvas.FontColor = m_colors->TitleFont().Color();
        canvas.Brush.Color = m_colors->TitleCells().Color();
      } else {
        canvas.FontColor = column->Title().FontColor();
        canvas.Brush.Color = column->Title().Color();
      }
      WriteTitle(canvas, rect, offset, offset, column->Title().Caption(), column->Title().Alignment());
      if (m_sortHandler && field) {
        const int level = m_sortHandler->Get_FieldIndexByName(field->FieldName());
        if (level >= 0)
          DrawSortArrow(rect, column, level, m_sortHandler->Get_FieldSortOrder(level) == ovsoSortDescending);
      }
    } else {
      canvas.Font = column->Font();
      canvas.FontColor = column->FontColor();
      if (override) {
        // An invisible field comes first and shows as denied even in a read-only grid; next comes
        // read-only by grid or column, and the rest is editable.
        if (field && !field->Visible()) {
          canvas.FontColor = m_colors->DeniedFont().Color();
          canvas.Brush.Color = m_colors->DeniedCells().Color();
        } else if (ReadOnly() || column->ReadOnly()) {
          canvas.FontColor = m_colors->ReadOnlyFont().Color();
          canvas.Brush.Color = m_colors->ReadOnlyCells().Color();
        } else {
          canvas.FontColor = m_colors->ReadWriteFont().Color();
          canvas.Brush.Color = m_colors->ReadWriteCells().Color();
        }
      } else {
        canvas.Brush.Color = column->Color();
      }
      // Rows below the last record are only filled with the column's colour.
      if (!DataLink().Active() || dataRow >= DataLink().RecordCount()) {
        canvas.FillRect(rect);
      } else {
        const int saved = DataLink().ActiveRecord();
        // Field values are read from the active record, so it has to be the painted row while text
        // is fetched and the drawing events run. Both paths below set it back; otherwise painting
        // would leave the grid on another record.
        DataLink().SetActiveRecord(dataRow);
        try {
          const QString text = field ? field->DisplayText() : QString();
          if (HighlightCell(dataCol, dataRow, text, state)) {
            canvas.Brush.Color = clHighlight;
            canvas.FontColor = clHighlightText;
          }
          // The standard drawing comes before the events, so a handler paints over it.
          if (DefaultDrawing() && field) {
            if (field->DataType() == ftBoolean && column->ButtonStyle() == cbsAuto)
              DrawBooleanCell(rect, field->IsNull(), field->AsBoolean(), column->ReadOnly());
            else
              WriteText(canvas, rect, 2, 2, text, field->Alignment());
          }
          if (Columns().State() == csDefault) DrawDataCell(rect, field, state);
          DrawColumnCell(rect, dataCol, column, state);
        } catch (...) {
          DataLink().SetActiveRecord(saved);
          throw;
        }
        DataLink().SetActiveRecord(saved);
      }
    }
  }
  if (fixed) DrawFixedFrame(rect, bothLines);
  // Lines follow the full cell rectangle, not the shrunken one, and lie just outside its right and
  // bottom edges.
  if (options.Contains(dgRowLines) || options.Contains(dgColLines)) {
    const TRect& r = cellRect;
    canvas.Pen.Color = fixed ? clBlack : m_colors->GridLines().Color();
    if (options.Contains(dgRowLines)) {
      canvas.MoveTo(r.Left, r.Bottom);
      canvas.LineTo(r.Right + 1, r.Bottom);
    }
    if (options.Contains(dgColLines)) {
      canvas.MoveTo(r.Right, r.Top);
      canvas.LineTo(r.Right, r.Bottom + 1);
    }
  }
}

// ---- TOVDBGridInplaceEdit

TOVDBGridInplaceEdit::TOVDBGridInplaceEdit(TCustomDBGrid* grid)
    : TCustomDBGridInplaceEdit(grid), m_ovEditStyle(TOVEditStyle(EditStyle())), m_readWriteColor(Color()) {}

// The check box is a style of this class on top of the base style esSimple. Once the base editor
// has switched to another style, that one is reported.
TOVEditStyle TOVDBGridInplaceEdit::Get_OVEditStyle() const {
  if (m_ovEditStyle == ovesCheckBox && EditStyle() == esSimple) return ovesCheckBox;
  return TOVEditStyle(EditStyle());
}

void TOVDBGridInplaceEdit::Set_OVEditStyle(TOVEditStyle value) {
  if (int(EditStyle()) == int(value) && m_ovEditStyle == value) return;
  // Stored before SetEditStyle, so code that call triggers already sees the new style. The base
  // class knows no check box and gets esSimple.
  m_ovEditStyle = value;
  SetEditStyle(value == ovesCheckBox ? esSimple : TEditStyle(value));
  setCursor(value == ovesCheckBox ? Qt::ArrowCursor : Qt::IBeamCursor);
  update();
}

// Sets the editor up for the selected cell: first its colour by access, then either a check box
// for an automatic boolean column or the base class's text editor.
void TOVDBGridInplaceEdit::UpdateContents() {
  auto* grid = dynamic_cast<TOVDBGrid*>(DBGrid());
  TColumn* column = SelectedColumn();
  if (grid && column) {
    TField* field = column->Field();
    if (!column->ReadOnly())
      SetColor(m_readWriteColor);
    else if (grid->OVOptions().Contains(ovdgColumnColorsOverride))
      SetColor(field && !field->Visible() ? grid->Colors().DeniedCells().Color() : grid->Colors().ReadOnlyCells().Color());
    else
      SetColor(column->Color());
    if (column->ButtonStyle() == cbsAuto && field && field->DataType() == ftBoolean) {
      Set_OVEditStyle(ovesCheckBox);
      // A copy of the field's state for painting; Toggle refreshes it after each change.
      m_isNull = field->IsNull();
      m_checked = field->AsBoolean();
      SetReadOnly(column->ReadOnly());
      // The mask is removed before the text, so clearing the text is not held to an old mask.
      // Returning early keeps the base class from putting the field's text back.
      SetEditMask(QString());
      SetText(QString());
      update();
      return;
    }
  }
  // Leaves the check box style before the base class fills the editor with text.
  Set_OVEditStyle(ovesSimple);
  TCustomDBGridInplaceEdit::UpdateContents();
}

void TOVDBGridInplaceEdit::BoundsChanged() {
  if (CheckBoxStyle()) setTextMargins(0, 0, width(), 0);  // no text area
  else TCustomDBGridInplaceEdit::BoundsChanged();
}

void TOVDBGridInplaceEdit::PaintWindow(QPaintEvent* event) {
  auto* grid = dynamic_cast<TOVDBGrid*>(DBGrid());
  if (!grid || !CheckBoxStyle()) {
    TCustomDBGridInplaceEdit::PaintWindow(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), ColorToQColor(Color()));
  if (!m_isNull) {
    int index = m_checked ? 1 : 0;
    // Read-only wins over pressed: 2 and 3 are read-only, 4 and 5 pressed, so a checked box held
    // down is 5. A null value skips the glyph and leaves only background and focus frame.
    if (ReadOnly()) index = m_checked ? 3 : 2;
    else if (m_pressed) index = m_checked ? 5 : 4;
    grid->CheckBoxGlyphs().Draw(painter, std::max((width() - GlyphSize) / 2, 2), std::max((height() - GlyphSize) / 2, 2),
                                index);
  }
  TCanvas canvas;
  canvas.SetPainter(&painter);
  canvas.DrawFocusRect({0, 0, width(), height()});
}

void TOVDBGridInplaceEdit::SetPressed(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  // Repaints only the inside; the outer pixel holds the focus frame, which does not change.
  update(1, 1, width() - 2, height() - 2);
}

void TOVDBGridInplaceEdit::Toggle() {
  TColumn* column = SelectedColumn();
  TField* field = column ? column->Field() : nullptr;
  if (field) {
    // The dataset must be in an edit state before the field accepts a value.
    DBGrid()->DataSource()->Edit();
    field->SetAsBoolean(!field->AsBoolean());
    // Read back from the field and not assumed, since the field's own events may have changed the
    // value.
    m_isNull = field->IsNull();
    m_checked = field->AsBoolean();
  }
  update(1, 1, width() - 2, height() - 2);
}

void TOVDBGridInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (CheckBoxStyle() && key == VK_SPACE) {
    // Space only shows the box pressed here; the value changes on release. The key is swallowed
    // even when read-only.
    if (!ReadOnly()) SetPressed(true);
    key = 0;
    return;
  }
  TCustomDBGridInplaceEdit::KeyDown(key, shift);
}

void TOVDBGridInplaceEdit::KeyPress(QChar& key) {
  if (CheckBoxStyle()) {
    key = QChar();  // no text in a check box
    return;
  }
  TCustomDBGridInplaceEdit::KeyPress(key);
}

void TOVDBGridInplaceEdit::KeyUp(uint16_t& key, TShiftState shift) {
  // Needs the earlier press, so a Space released here but pressed elsewhere changes nothing.
  if (CheckBoxStyle() && key == VK_SPACE && m_pressed && !ReadOnly()) {
    SetPressed(false);
    Toggle();
    key = 0;
    return;
  }
  TCustomDBGridInplaceEdit::KeyUp(key, shift);
}

void TOVDBGridInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!CheckBoxStyle()) {
    TCustomDBGridInplaceEdit::MouseDown(button, shift, x, y);
    return;
  }
  if (button != mbLeft || ReadOnly()) return;
  // Tracking lasts from press to release and stays on while the pointer leaves the editor.
  m_tracking = true;
  SetPressed(true);
}

void TOVDBGridInplaceEdit::MouseMove(TShiftState shift, int x, int y) {
  if (!CheckBoxStyle()) {
    TCustomDBGridInplaceEdit::MouseMove(shift, x, y);
    return;
  }
  // Moving off the box shows it released and moving back pressed again, so the user can cancel by
  // releasing outside.
  if (m_tracking) SetPressed(rect().contains(x, y));
}

void TOVDBGridInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!CheckBoxStyle()) {
    TCustomDBGridInplaceEdit::MouseUp(button, shift, x, y);
    return;
  }
  if (!m_tracking) return;
  m_tracking = false;
  if (button == mbLeft && m_pressed) {
    // Released first, so that Toggle repaints the box in its normal look with the new value.
    SetPressed(false);
    Toggle();
  }
}
