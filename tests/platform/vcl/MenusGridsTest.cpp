/*
 * Tests menu items and the string grid through their own methods, and the menu also through the
 * QMenu and QAction objects behind it. The menu test is one sequence on one popup menu: items are
 * added, moved, taken out and freed, so each check relies on what the steps before it left. The
 * grid test needs no window and reads back what it wrote.
 */
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"

namespace {

// A named item of owner, added to parent.
TMenuItem* AddItem(TMenuItem& parent, const QString& name) {
  auto* item = new TMenuItem(nullptr);
  item->SetName(name);
  parent.Add(item);
  return item;
}

QStringList Names(const TMenuItem& parent) {
  QStringList names;
  for (int i = 0; i < parent.Count(); ++i) names << parent.Items(i)->Name();
  return names;
}

TEST(MenuItems, SubItemsMakeTheSubmenuAndGoWithTheirParent) {
  TPopupMenu menu(nullptr);
  EXPECT_EQ(menu.Menu(), nullptr);
  TMenuItem* file = AddItem(*menu.Items(), "File");
  TMenuItem* edit = AddItem(*menu.Items(), "Edit");
  TMenuItem* open = AddItem(*file, "Open");
  AddItem(*file, "Close");
  ASSERT_NE(menu.Menu(), nullptr);
  EXPECT_EQ(menu.Menu()->actions(), (QList<QAction*>{file->MenuAction(), edit->MenuAction()}));
  EXPECT_EQ(file->MenuAction()->menu(), file->SubMenu());
  EXPECT_EQ(open->Parent(), file);

  // Adding moves an item from its former parent.
  edit->Add(open);
  EXPECT_EQ(Names(*file), QStringList{"Close"});
  EXPECT_EQ(Names(*edit), QStringList{"Open"});
  EXPECT_EQ(file->SubMenu()->actions().size(), 1);

  // Deleting takes an item out without freeing it.
  menu.Items()->Delete(0);
  EXPECT_EQ(file->Parent(), nullptr);
  EXPECT_EQ(Names(*menu.Items()), QStringList{"Edit"});
  EXPECT_EQ(menu.Menu()->actions(), QList<QAction*>{edit->MenuAction()});
  file->Free();  // with its sub-item

  // Freeing an item takes it out of its parent.
  open->Free();
  EXPECT_EQ(edit->Count(), 0);
  EXPECT_TRUE(edit->SubMenu()->actions().isEmpty());
  // Edit is empty and the root holds just Edit, so index 0 here and index 1 below are each one
  // past the last item.
  EXPECT_THROW(edit->Items(0), EListError);
  EXPECT_THROW(menu.Items()->Delete(1), EListError);
}

TEST(StringGrid, CellsAndColumnWidths) {
  TStringGrid grid(nullptr);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.ColWidths(0), 64);
  grid.SetCells(0, 0, "Item");
  grid.SetCells(2, 4, "Qty");
  grid.SetCells(2, 4, "Quantity");
  // Columns run from 0 to 4, so column 5 does not exist: the write is dropped without an
  // exception, and reading that cell below gives empty text.
  grid.SetCells(5, 0, "outside");
  EXPECT_EQ(grid.Cells(0, 0), "Item");
  EXPECT_EQ(grid.Cells(2, 4), "Quantity");
  EXPECT_EQ(grid.Cells(4, 2), "");
  EXPECT_EQ(grid.Cells(5, 0), "");
  grid.SetColWidths(1, 3);
  EXPECT_EQ(grid.ColWidths(1), 3);
}

}  // namespace
