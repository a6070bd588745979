// The falling-blocks game's pieces and board: every kind's cells in every
// orientation, collisions at the walls and on filled cells, landing and the
// removal of full rows, and the picture the board paints.

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include "shell/OVKrindleBoard_UNT.h"

namespace {

// The cells as the table of the pieces gives them, offsets from (X, Y).
struct TKindRow {
  // The number given to TOVBlock::Create(); 0 to 6 exist, and 7 gives a null pointer.
  int kind;
  // Red, green and blue without alpha, so a color from Qt has to be masked with 0xFFFFFF before it
  // is compared.
  QRgb color;
  // Four cells as offsets, with y growing downwards, or "as n" for the same cells as orientation
  // n. Such a reference must lead to an entry with cells, because Parse() follows it only once.
  const char* orientations[4];
} const kKinds[] = {
    {0, 0xFF0000, {"(0,-1) (0,0) (0,1) (0,2)", "(1,0) (0,0) (-1,0) (-2,0)", "as 0", "(-1,0) (0,0) (1,0) (2,0)"}},
    {1, 0x00FFFF,
     {"(-1,0) (0,0) (1,0) (0,-1)", "(0,-2) (0,-1) (0,0) (1,-1)", "(1,-1) (0,-1) (-1,-1) (0,0)",
      "(0,0) (0,-1) (0,-2) (-1,-1)"}},
    {2, 0x0000FF,
     {"(0,-1) (0,0) (0,1) (1,-1)", "(1,0) (0,0) (-1,0) (1,1)", "(0,1) (0,0) (0,-1) (-1,1)",
      "(-1,1) (0,1) (1,1) (-1,0)"}},
    {3, 0xFF7F00,
     {"(0,-1) (0,0) (0,1) (-1,-1)", "(1,1) (0,1) (-1,1) (1,0)", "(0,1) (0,0) (0,-1) (1,1)",
      "(-1,0) (0,0) (1,0) (-1,1)"}},
    {4, 0x00FF00, {"(1,-1) (1,0) (0,0) (0,1)", "(1,1) (0,1) (0,0) (-1,0)", "as 0", "as 1"}},
    {5, 0xFF00FF, {"(-1,-1) (-1,0) (0,0) (0,1)", "(1,0) (0,0) (0,1) (-1,1)", "as 0", "as 1"}},
    {6, 0xFFFF00, {"(0,-1) (1,-1) (0,0) (1,0)", "as 0", "as 0", "as 0"}},
};

// Turns one table entry into board cells around (x, y). Kind 4 in orientation 2 reads "as 0", so
// at (5, 7) the offsets (1,-1) (1,0) (0,0) (0,1) become (6,6) (6,7) (5,7) (5,8).
TOVCells Parse(const TKindRow& row, int orientation, int x, int y) {
  QString text = QString::fromLatin1(row.orientations[orientation]);
  if (text.startsWith(QStringLiteral("as "))) text = QString::fromLatin1(row.orientations[text.mid(3).toInt()]);
  static const QRegularExpression pair(QStringLiteral("\\((-?\\d+),(-?\\d+)\\)"));
  TOVCells cells;
  int n = 0;
  for (const QRegularExpressionMatch& m : pair.globalMatch(text))
    cells[std::size_t(n++)] = {x + m.captured(1).toInt(), y + m.captured(2).toInt()};
  EXPECT_EQ(n, 4) << text.toStdString();
  return cells;
}

// Writes the whole row: the listed columns are emptied even if they were filled before, and the
// others become gray. A cell value of 0 means empty.
void Fill(TOVBoard& board, int row, std::initializer_list<int> emptyColumns) {
  for (int column = 1; column <= TOVBoard::Columns; ++column)
    board.SetCell(column, row, std::find(emptyColumns.begin(), emptyColumns.end(), column) == emptyColumns.end()
                                   ? QRgb(0x808080)
                                   : 0);
}

TEST(KrindleBlocks, EveryKindCoversItsCellsInEveryOrientation) {
  for (const TKindRow& row : kKinds) {
    std::unique_ptr<TOVBlock> block = TOVBlock::Create(row.kind, 5, 7);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetColor().rgb() & 0xFFFFFF, row.color);
    for (int orientation = 0; orientation < 4; ++orientation) {
      SCOPED_TRACE(testing::Message() << "kind " << row.kind << " orientation " << orientation);
      EXPECT_EQ(block->Orientation(), orientation);
      EXPECT_EQ(block->GetCells(0), Parse(row, orientation, 5, 7));
      // Direction 2 looks one orientation on, direction 1 one back, without turning.
      EXPECT_EQ(block->GetCells(2), Parse(row, (orientation + 1) % 4, 5, 7));
      // Adding 3 modulo 4 is one step back without a negative result: orientation 0 gives 3.
      EXPECT_EQ(block->GetCells(1), Parse(row, (orientation + 3) % 4, 5, 7));
      EXPECT_EQ(block->Orientation(), orientation);
      block->Rotate(2);
    }
    // Four turns in direction 2 come full circle.
    EXPECT_EQ(block->Orientation(), 0);
    block->Rotate(1);
    EXPECT_EQ(block->Orientation(), 3);
    block->Rotate(0);
    EXPECT_EQ(block->Orientation(), 3);
  }
  EXPECT_FALSE(TOVBlock::Create(7));
}

TEST(KrindleBoard, APieceStartsAtColumn5Row3UnlessTheCellsThereAreTaken) {
  TOVBoard board;
  std::unique_ptr<TOVBlock> piece = TOVBlock::Create(6);
  // The board takes the piece out of the caller's pointer only if it accepts it; a refused piece
  // stays with the caller, as the second one shows.
  ASSERT_TRUE(board.NewBlock(piece));
  EXPECT_FALSE(piece);
  ASSERT_TRUE(board.CurrentBlock());
  EXPECT_EQ(board.CurrentBlock()->X, 5);
  EXPECT_EQ(board.CurrentBlock()->Y, 3);
  std::unique_ptr<TOVBlock> second = TOVBlock::Create(0);
  EXPECT_FALSE(board.NewBlock(second));  // one falls already
  EXPECT_TRUE(second);
  board.Clear();
  EXPECT_FALSE(board.CurrentBlock());
  // At its start (5, 3) the square covers columns 5 and 6 in rows 2 and 3, so this single cell is
  // enough to block it.
  board.SetCell(6, 2, 0x808080);  // one of the square's cells
  EXPECT_FALSE(board.NewBlock(second = TOVBlock::Create(6)));
  EXPECT_FALSE(board.CurrentBlock());
}

TEST(KrindleBoard, RotationsThatLeaveTheBoardOrHitACellAreRefused) {
  TOVBoard board;
  std::unique_ptr<TOVBlock> square = TOVBlock::Create(6);
  ASSERT_TRUE(board.NewBlock(square));
  const TOVCells before = board.CurrentBlock()->GetCells(0);
  // The square covers the same cells in all orientations, so no turn can fail or change anything.
  for (int direction : {1, 2, 2, 1}) {
    EXPECT_TRUE(board.RotateBlock(direction));
    EXPECT_EQ(board.CurrentBlock()->GetCells(0), before);
  }
  board.Clear();
  std::unique_ptr<TOVBlock> line = TOVBlock::Create(0);
  ASSERT_TRUE(board.NewBlock(line));
  // Direction 0 goes left: from column 5 to column 1 in four steps. The result -1 only says that
  // the piece has not landed; a move stopped by the wall returns it too, so the test also checks
  // X.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(board.MoveBlock(0), -1);
  EXPECT_EQ(board.CurrentBlock()->X, 1);
  EXPECT_EQ(board.MoveBlock(0), -1);  // the wall: nothing moves
  EXPECT_EQ(board.CurrentBlock()->X, 1);
  // Lying flat from column 1, the line would reach columns 0 and -1 in this direction and column 0
  // in the other, so both turns are refused and the orientation stays.
  EXPECT_FALSE(board.RotateBlock(2));
  EXPECT_FALSE(board.RotateBlock(1));
  EXPECT_EQ(board.CurrentBlock()->Orientation(), 0);
  // Row 21 is just below the board, and one such cell is enough for a collision. The corner (10,
  // 20) in the next check is still inside.
  EXPECT_TRUE(board.Collides({{{1, 1}, {1, 2}, {1, 3}, {1, 21}}}));
  EXPECT_FALSE(board.Collides({{{1, 1}, {10, 20}, {5, 5}, {6, 6}}}));
}

TEST(KrindleBoard, TwoFullRowsAroundAPartialOneAreBothRemoved) {
  TOVBoard board;
  QList<int> flashed, sounds;
  board.FlashRow = [&](int row) { flashed << row; };
  board.PlaySound = [&](int sound) { sounds << sound; };
  // Column 5 is left open in all three rows for the upright line. Row 19 also lacks column 1, so
  // it stays partial when the line lands.
  Fill(board, 20, {5});
  Fill(board, 19, {1, 5});
  Fill(board, 18, {5});
  std::unique_ptr<TOVBlock> line = TOVBlock::Create(0);  // upright: rows Y-1 to Y+2
  ASSERT_TRUE(board.NewBlock(line));
  int result = -1;
  int moves = 0;
  // The line starts in rows 2 to 5 and comes to rest in rows 17 to 20. The limit of 30 ends the
  // loop if a landing is never reported.
  while ((result = board.MoveBlock(3)) == -1 && ++moves < 30) {
  }
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(board.CurrentBlock());
  // Removing row 20 moves everything above down by one: the partial row 19 becomes row 20, and the
  // full row 18 becomes row 19, where it is found next.
  EXPECT_EQ(flashed, (QList<int>{20, 19}));  // the upper full row came down to 19
  EXPECT_EQ(sounds, (QList<int>{2, 2}));
  // The partial row at the bottom, the line's top cell above it, nothing else.
  for (int column = 1; column <= TOVBoard::Columns; ++column) {
    // The former row 19 with its gap in column 1.
    EXPECT_EQ(board.Cell(column, 20) != 0, column != 1) << column;
    EXPECT_EQ(board.Cell(column, 19) != 0, column == 5) << column;
    for (int row = 1; row <= 18; ++row) EXPECT_EQ(board.Cell(column, row), 0u) << column << "," << row;
  }
  // The cell keeps the color of the piece that filled it, stored without alpha.
  EXPECT_EQ(board.Cell(5, 20), 0xFF0000u);
}

TEST(KrindleBoard, TheBoardPaintsItsCellsAndTheFallingPiece) {
  QWidget paintBox;
  // Ten columns and twenty rows in 100 x 200 pixels; column c starts at x = (c - 1) * 10 and row r
  // at y = (r - 1) * 10.
  paintBox.resize(100, 200);
  TOVBoard board(&paintBox);
  board.SetCell(1, 20, 0x0000FF);
  std::unique_ptr<TOVBlock> square = TOVBlock::Create(6);
  ASSERT_TRUE(board.NewBlock(square));
  const QImage& picture = board.Picture();
  ASSERT_EQ(picture.size(), QSize(100, 200));
  // Cells of 10 x 10: the square at columns 5-6, rows 2-3; the blue cell at the bottom left.
  EXPECT_EQ(picture.pixel(45, 25) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(picture.pixel(55, 15) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(picture.pixel(5, 195) & 0xFFFFFF, 0x0000FFu);
  // An empty cell, in column 3 and row 11, is painted black.
  EXPECT_EQ(picture.pixel(25, 105) & 0xFFFFFF, 0x000000u);
  // The bevel: highlight at the top-left corner, shadow at the bottom-right.
  EXPECT_EQ(picture.pixel(40, 20), QGuiApplication::palette().color(QPalette::Light).rgb());
  // Pixels (40, 20) and (49, 29) are opposite corners of the same cell, column 5 in row 3.
  EXPECT_EQ(picture.pixel(49, 29), QGuiApplication::palette().color(QPalette::Dark).rgb());
}

}  // namespace
