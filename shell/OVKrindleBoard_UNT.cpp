// The falling-blocks game's board.
//
// - The falling-blocks game's board (`OVKrindleBoard_UNT`): `TOVMosaic::DrawCell` (one bevelled cell of a grid
//   filling a `QImage`); `TOVBlock` with seven kinds (`TOVTrainBlock` .. `TOVPizzaBlock`, a table of cells per
//   orientation, made by `TOVBlock::Create`); `TOVBoard` (10 x 20 cells kept column by column, spawn at column 5
//   row 3, moves, rotations, landing, `RemoveFullRows`; `Redraw` renders into a buffer that becomes `Picture` for
//   the paint box). `Random`, `FlashRow` (the 250 ms flash of a full row) and `PlaySound` are hooks a test
//   replaces.

#include "shell/OVKrindleBoard_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>
#include <cmath>

namespace {

using TOffsets = std::array<std::array<int, 2>, 4>;  // (column offset, row offset)

// The cells of each kind in orientations 0 to 3.
constexpr std::array<std::array<TOffsets, 4>, TOVBlock::KindCount> kCells = {{
    // 0 train
    {{{{{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
      {{{1, 0}, {0, 0}, {-1, 0}, {-2, 0}}},
      {{{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
      {{{-1, 0}, {0, 0}, {1, 0}, {2, 0}}}}},
    // 1 chibouki
    {{{{{-1, 0}, {0, 0}, {1, 0}, {0, -1}}},
      {{{0, -2}, {0, -1}, {0, 0}, {1, -1}}},
      {{{1, -1}, {0, -1}, {-1, -1}, {0, 0}}},
      {{{0, 0}, {0, -1}, {0, -2}, {-1, -1}}}}},
    // 2 gun L
    {{{{{0, -1}, {0, 0}, {0, 1}, {1, -1}}},
      {{{1, 0}, {0, 0}, {-1, 0}, {1, 1}}},
      {{{0, 1}, {0, 0}, {0, -1}, {-1, 1}}},
      {{{-1, 1}, {0, 1}, {1, 1}, {-1, 0}}}}},
    // 3 gun R
    {{{{{0, -1}, {0, 0}, {0, 1}, {-1, -1}}},
      {{{1, 1}, {0, 1}, {-1, 1}, {1, 0}}},
      {{{0, 1}, {0, 0}, {0, -1}, {1, 1}}},
      {{{-1, 0}, {0, 0}, {1, 0}, {-1, 1}}}}},
    // 4 duck L
    {{{{{1, -1}, {1, 0}, {0, 0}, {0, 1}}},
      {{{1, 1}, {0, 1}, {0, 0}, {-1, 0}}},
      {{{1, -1}, {1, 0}, {0, 0}, {0, 1}}},
      {{{1, 1}, {0, 1}, {0, 0}, {-1, 0}}}}},
    // 5 duck R
    {{{{{-1, -1}, {-1, 0}, {0, 0}, {0, 1}}},
      {{{1, 0}, {0, 0}, {0, 1}, {-1, 1}}},
      {{{-1, -1}, {-1, 0}, {0, 0}, {0, 1}}},
      {{{1, 0}, {0, 0}, {0, 1}, {-1, 1}}}}},
    // 6 pizza
    {{{{{0, -1}, {1, -1}, {0, 0}, {1, 0}}},
      {{{0, -1}, {1, -1}, {0, 0}, {1, 0}}},
      {{{0, -1}, {1, -1}, {0, 0}, {1, 0}}},
      {{{0, -1}, {1, -1}, {0, 0}, {1, 0}}}}},
}};

// Indexed by kind, in the same order as kCells. No entry may be 0: the board stores these values
// in its cells, where 0 means empty.
constexpr std::array<QRgb, TOVBlock::KindCount> kColors = {0xFF0000, 0x00FFFF, 0x0000FF, 0xFF7F00,
                                                           0x00FF00, 0xFF00FF, 0xFFFF00};

// The generated classes differ only in the kind number they pass on; shape and colour are looked
// up from it in kCells and kColors.
#define OV_BLOCK_KIND(Name, Kind)                               \
  class Name : public TOVBlock {                                \
   public:                                                      \
    Name(int x, int y) : TOVBlock(Kind, x, y) {}                \
  };
OV_BLOCK_KIND(TOVTrainBlock, 0)
OV_BLOCK_KIND(TOVChiboukiBlock, 1)
OV_BLOCK_KIND(TOVGunLBlock, 2)
OV_BLOCK_KIND(TOVGunRBlock, 3)
OV_BLOCK_KIND(TOVDuckLBlock, 4)
OV_BLOCK_KIND(TOVDuckRBlock, 5)
OV_BLOCK_KIND(TOVPizzaBlock, 6)
#undef OV_BLOCK_KIND

}  // namespace

// Rows and columns count from 1. Each edge is rounded from its own grid line, so neighbours share
// it without gap or overlap: at a width of 105 and 10 columns, column 1 covers pixels 0 to 10 and
// column 2 covers 11 to 20.
void TOVMosaic::DrawCell(QImage& bitmap, int rows, QColor backColor, bool erase, QColor color, int row, int column,
                         int columns) {
  const double w = double(bitmap.width()) / columns;
  const double h = double(bitmap.height()) / rows;
  const int left = int(std::lround(w * (column - 1)));
  const int top = int(std::lround(h * (row - 1)));
  const int right = int(std::lround(w * column));
  const int bottom = int(std::lround(h * row));
  QPainter painter(&bitmap);
  const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
  if (erase) {
    painter.fillRect(cell, backColor);
    return;
  }
  painter.fillRect(cell, color);
  const QPalette palette = QGuiApplication::palette();
  // Highlight from one above the bottom-left up and across to one left of
  // the right edge; shadow down the right and back along the bottom.
  painter.setPen(palette.color(QPalette::Light));
  painter.drawLine(left, bottom - 2, left, top);
  painter.drawLine(left, top, right - 2, top);
  painter.setPen(palette.color(QPalette::Dark));
  painter.drawLine(right - 1, top, right - 1, bottom - 1);
  painter.drawLine(right - 1, bottom - 1, left, bottom - 1);
}

// The numbers must match the order of kCells and kColors. An unknown kind gives nullptr, which
// TOVBoard::NewBlock refuses.
std::unique_ptr<TOVBlock> TOVBlock::Create(int kind, int x, int y) {
  switch (kind) {
    case 0: return std::make_unique<TOVTrainBlock>(x, y);
    case 1: return std::make_unique<TOVChiboukiBlock>(x, y);
    case 2: return std::make_unique<TOVGunLBlock>(x, y);
    case 3: return std::make_unique<TOVGunRBlock>(x, y);
    case 4: return std::make_unique<TOVDuckLBlock>(x, y);
    case 5: return std::make_unique<TOVDuckRBlock>(x, y);
    case 6: return std::make_unique<TOVPizzaBlock>(x, y);
    default: return nullptr;
  }
}

// Direction 1 steps down through the orientations and 2 steps up, both wrapping between 0 and 3;
// any other value yields the present one, which is why GetCells(0) means "as it lies now".
int TOVBlock::NextOrientation(int direction) const {
  if (direction == 1) return m_orientation == 0 ? 3 : m_orientation - 1;
  if (direction == 2) return m_orientation == 3 ? 0 : m_orientation + 1;
  return m_orientation;
}

// Computes the cells without turning the block, so a rotation can be tested first. A train at
// column 5, row 3 in orientation 0 covers rows 2 to 5 of column 5; direction 2 gives columns 3 to
// 6 of row 3.
TOVCells TOVBlock::GetCells(int direction) const {
  const TOffsets& offsets = kCells[std::size_t(m_kind)][std::size_t(NextOrientation(direction))];
  TOVCells cells;
  for (std::size_t n = 0; n < cells.size(); ++n) cells[n] = {X + offsets[n][0], Y + offsets[n][1]};
  return cells;
}

QColor TOVBlock::GetColor() const { return QColor(kColors[std::size_t(m_kind)]); }

void TOVBlock::Draw(QImage& bitmap, int rows, QColor backColor, bool erase, int columns) const {
  for (const TOVCell& cell : GetCells(0))
    DrawCell(bitmap, rows, backColor, erase, GetColor(), cell.Row, cell.Column, columns);
}

TOVBoard::TOVBoard(QWidget* paintBox) : m_paintBox(paintBox) {
  // Yields 0 to n - 1, so the result can index a table of n entries directly.
  Random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
  FlashRow = [this](int row) { Flash(row); };
}

// The range tests come first, so Cell is read only for positions on the board. The falling block
// is not stored in the cells until it lands and so cannot collide with itself.
bool TOVBoard::Collides(const TOVCells& cells) const {
  for (const TOVCell& c : cells)
    if (c.Column < 1 || c.Column > Columns || c.Row < 1 || c.Row > Rows || Cell(c.Column, c.Row) != 0) return true;
  return false;
}

// Ownership passes to the board only on success. On false the caller still holds the piece: a
// block is already falling, the pointer is null, or the starting cells are taken.
bool TOVBoard::NewBlock(std::unique_ptr<TOVBlock>& piece) {
  if (m_current || !piece) return false;
  // No shape reaches more than two rows above its origin, so from row 3 every orientation starts
  // within the board.
  piece->X = 5;
  piece->Y = 3;
  if (Collides(piece->GetCells(0))) return false;
  m_current = std::move(piece);
  Redraw();
  return true;
}

bool TOVBoard::RotateBlock(int direction) {
  if (!m_current || Collides(m_current->GetCells(direction))) return false;
  m_current->Rotate(direction);
  Redraw();
  return true;
}

// Directions are 0 left, 1 right, 2 up and 3 down. The result is -1 unless the block lands in this
// call; then it is the number of rows removed, possibly 0.
int TOVBoard::MoveBlock(int direction) {
  if (!m_current) return -1;
  static constexpr int kShift[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  if (direction < 0 || direction > 3) return -1;
  TOVCells moved = m_current->GetCells(0);
  for (TOVCell& c : moved) {
    c.Column += kShift[direction][0];
    c.Row += kShift[direction][1];
  }
  if (!Collides(moved)) {
    m_current->X += kShift[direction][0];
    m_current->Y += kShift[direction][1];
    Redraw();
    return -1;
  }
  // Only a blocked downward move lands the block; blocked in another direction, it stays where it
  // is and keeps falling.
  if (direction != 3) return -1;
  // rgb() sets the alpha byte; masking it stores the table's form, 0xFFFF0000 becoming 0xFF0000.
  const QRgb color = m_current->GetColor().rgb() & 0xFFFFFF;
  for (const TOVCell& c : m_current->GetCells(0)) SetCell(c.Column, c.Row, color);
  // Released before full rows are removed, so the redraws during the flash show the landed cells
  // alone.
  m_current.reset();
  Redraw();
  return RemoveFullRows();
}

// Scans from the bottom up. After a removal the same row is tested again, because the one above
// has dropped into it: with rows 19 and 20 full, row 20 is removed twice and the result is 2.
int TOVBoard::RemoveFullRows() {
  int removed = 0;
  for (int row = Rows; row >= 1;) {
    bool full = true;
    for (int column = 1; column <= Columns && full; ++column) full = Cell(column, row) != 0;
    if (!full) {
      --row;
      continue;
    }
    RemoveRow(row);
    ++removed;
  }
  return removed;
}

void TOVBoard::RemoveRow(int row) {
  if (PlaySound) PlaySound(2);
  // Runs before the shift, while the full row is still in place.
  if (FlashRow) FlashRow(row);
  // Works upwards from the removed row, so each row is copied down before it is overwritten
  // itself.
  for (int r = row; r > 1; --r)
    for (int column = 1; column <= Columns; ++column) SetCell(column, r, Cell(column, r - 1));
  for (int column = 1; column <= Columns; ++column) SetCell(column, 1, 0);
  Redraw();
}

void TOVBoard::Flash(int row) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 250) {
    // Overwriting the row is harmless, since RemoveRow discards its contents next.
    for (int column = 1; column <= Columns; ++column) SetCell(column, row, kColors[std::size_t(Random(TOVBlock::KindCount))]);
    Redraw();
    // Redraw only schedules a paint; events must be processed here for the colours to appear while
    // this loop blocks. User input stays queued until later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(25);
  }
}

void TOVBoard::Clear() {
  m_cells.fill(0);
  m_current.reset();
  Redraw();
}

void TOVBoard::Redraw() {
  BeginUpdate();
  // Without a paint box the last picture's size is kept; if that is empty too, nothing is drawn.
  const QSize size = m_paintBox ? m_paintBox->size() : m_picture.size();
  // An existing buffer is reused while updates are nested; once published, the next one is created
  // at the paint box's current size.
  if (m_buffer.isNull() && !size.isEmpty()) m_buffer = QImage(size, QImage::Format_RGB32);
  if (!m_buffer.isNull()) {
    if (m_background.isNull()) {
      m_buffer.fill(Qt::black);
    } else {
      QPainter painter(&m_buffer);
      painter.drawImage(m_buffer.rect(), m_background);
    }
    for (int column = 1; column <= Columns; ++column)
      for (int row = 1; row <= Rows; ++row)
        if (const QRgb color = Cell(column, row))
          DrawCell(m_buffer, Rows, Qt::black, false, QColor(color), row, column, Columns);
    if (m_current) m_current->Draw(m_buffer, Rows, Qt::black, false, Columns);
  }
  EndUpdate();
}

// Only the outermost call publishes. The exchange leaves the buffer null, so the next Redraw
// starts a fresh image; with no buffer the old picture stays.
void TOVBoard::EndUpdate() {
  if (--m_updateCount > 0) return;
  m_updateCount = 0;
  if (!m_buffer.isNull()) m_picture = std::exchange(m_buffer, QImage());
  if (m_paintBox) m_paintBox->update();
}
