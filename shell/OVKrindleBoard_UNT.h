#pragma once
// The falling-blocks game's pieces and board: TOVMosaic draws one cell of a
// grid, TOVBlock and its seven kinds give the cells a piece covers in each
// orientation, TOVBoard keeps the 10 x 20 cells, moves, rotates and lands the
// falling piece and removes full rows. Rows count down from 1 at the top,
// columns right from 1.

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtCore/QPointer>
#include <array>
#include <functional>
#include <memory>

#include "ovshell_export.h"

class QWidget;

struct TOVCell {
  int Column = 0;
  int Row = 0;
  bool operator==(const TOVCell&) const = default;
};
using TOVCells = std::array<TOVCell, 4>;

class OVSHELL_EXPORT TOVMosaic {
 public:
  virtual ~TOVMosaic() = default;
  // One cell of a rows x columns grid that fills bitmap: erased with
  // backColor, or filled with color and bevelled.
  static void DrawCell(QImage& bitmap, int rows, QColor backColor, bool erase, QColor color, int row, int column,
                       int columns);
};

class OVSHELL_EXPORT TOVBlock : public TOVMosaic {
 public:
  static constexpr int KindCount = 7;
  // The piece of kind 0-6 at (x, y), orientation 0.
  static std::unique_ptr<TOVBlock> Create(int kind, int x = 0, int y = 0);

  int Kind() const { return m_kind; }
  int Orientation() const { return m_orientation; }
  int X = 0;
  int Y = 0;

  // Direction 1: one less (0 wraps to 3); 2: one more (3 wraps to 0); else the same.
  int NextOrientation(int direction) const;
  // The cells after a rotation in direction, the piece unchanged.
  virtual TOVCells GetCells(int direction) const;
  void Rotate(int direction) { m_orientation = NextOrientation(direction); }
  QColor GetColor() const;
  void Draw(QImage& bitmap, int rows, QColor backColor, bool erase, int columns) const;

 protected:
  TOVBlock(int kind, int x, int y) : X(x), Y(y), m_kind(kind) {}

 private:
  int m_kind;
  int m_orientation = 0;
};

class OVSHELL_EXPORT TOVBoard : public TOVMosaic {
 public:
  static constexpr int Columns = 10;
  static constexpr int Rows = 20;

  // paintBox: where the board shows (its size is the picture's); may be none.
  explicit TOVBoard(QWidget* paintBox = nullptr);

  // 0 for an empty cell.
  QRgb Cell(int column, int row) const { return m_cells[Index(column, row)]; }
  void SetCell(int column, int row, QRgb color) { m_cells[Index(column, row)] = color; }
  const TOVBlock* CurrentBlock() const { return m_current.get(); }

  bool Collides(const TOVCells& cells) const;
  // Refused while a piece falls; false when the piece does not fit at column
  // 5, row 3 (the caller ends the game).
  bool NewBlock(std::unique_ptr<TOVBlock>& piece);
  bool RotateBlock(int direction);
  // Direction 0 left, 1 right, 2 up, 3 down: -1 unless the piece lands; then
  // the number of rows removed.
  int MoveBlock(int direction);
  int RemoveFullRows();
  void Clear();
  void Redraw();
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();
  void SetBackground(const QImage& background) { m_background = background; }
  // What the paint box shows.
  const QImage& Picture() const { return m_picture; }

  // Hooks a test replaces: uniform 0..n-1; the 250 ms flash of a full row
  // before it goes; the sound of a removed row (2).
  std::function<int(int n)> Random;
  std::function<void(int row)> FlashRow;
  std::function<void(int sound)> PlaySound;

 private:
  static int Index(int column, int row) { return (column - 1) * Rows + (row - 1); }
  void RemoveRow(int row);
  void Flash(int row);

  QPointer<QWidget> m_paintBox;
  std::array<QRgb, Columns * Rows> m_cells{};
  std::unique_ptr<TOVBlock> m_current;
  QImage m_buffer;
  QImage m_picture;
  QImage m_background;
  int m_updateCount = 0;
};
