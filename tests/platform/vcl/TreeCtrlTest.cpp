#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "platform/vcl/TreeCtrl.h"
#include "tests/platform/vcl/ShownForm.h"

namespace {

// Texts from a table, every notification written down, vetoes on demand.
class TRecordingTree : public TCustomTreeControl {
 public:
  using TCustomTreeControl::TCustomTreeControl;
  QStringList heard;
  bool allowSelect = true;
  bool allowExpand = true;
  QString editResult;

  QString Name(TTreeItem* item) const { return item ? *static_cast<QString*>(item->Param) : QStringLiteral("none"); }

 protected:
  QString ItemText(TTreeItem* item) override { return Name(item); }
  int ItemImage(TTreeItem*, bool selected) override { return selected ? 1 : 0; }
  bool ItemExpanding(TTreeItem* item, bool expand) override {
    heard << QStringLiteral("%1 %2?").arg(expand ? "expand" : "collapse", Name(item));
    return allowExpand;
  }
  void ItemExpanded(TTreeItem* item, bool expand) override {
    heard << QStringLiteral("%1 %2 (%3)").arg(expand ? "expanded" : "collapsed", Name(item),
                                               item->isExpanded() ? "open" : "shut");
  }
  bool SelectionChanging(TTreeItem* item) override {
    heard << "select " + Name(item) + "?";
    return allowSelect;
  }
  void SelectionChanged(TTreeItem* item) override { heard << "selected " + Name(item); }
  void EndLabelEdit(TTreeItem* item, const QString* text) override {
    heard << "edited " + Name(item) + (text ? " " + *text : QStringLiteral(" cancelled"));
  }
  void ItemDeleted(TTreeItem* item) override { heard << "deleted " + Name(item); }
};

struct TreeFixture {
  ShownForm shown{300, 300};
  TRecordingTree* tree = new TRecordingTree(&shown.form, &shown.form);
  QString a = "A", b = "B", c = "C", d = "D";
  TTreeItem* itemA;
  TTreeItem* itemB;
  TTreeItem* itemC;
  TTreeItem* itemD;
  TreeFixture() {
    tree->SetBounds(0, 0, 300, 300);
    itemA = tree->InsertItem(nullptr, nullptr, taAdd, &a);
    itemD = tree->InsertItem(nullptr, nullptr, taAdd, &d);
    itemC = tree->InsertItem(itemA, nullptr, taAdd, &c);
    itemB = tree->InsertItem(itemA, nullptr, taAddFirst, &b);
    itemA->SetHasChildrenFlag(true);
  }
  QPoint Center(TTreeItem* item) const { return tree->ItemRect(item, true).center(); }
};

TEST(TreeControl, ItemsTakeTheirPlacesAndAskForTheirText) {
  TreeFixture f;
  EXPECT_EQ(f.tree->ItemCount(), 4);
  EXPECT_EQ(f.itemA->Child(0), f.itemB);
  EXPECT_EQ(f.itemA->Child(1), f.itemC);
  EXPECT_EQ(f.tree->NextSibling(f.itemA), f.itemD);
  EXPECT_EQ(f.tree->PrevSibling(f.itemC), f.itemB);
  EXPECT_EQ(f.tree->PrevSibling(f.itemB), nullptr);
  QString e = "E";
  TTreeItem* itemE = f.tree->InsertItem(f.itemA, f.itemB, taInsert, &e);
  EXPECT_EQ(f.itemA->indexOfChild(itemE), 1);
  EXPECT_EQ(itemE->text(0), "E");
  f.a = "A2";  // asked for on demand
  EXPECT_EQ(f.itemA->text(0), "A2");

}

TEST(TreeControl, DeletingTellsOfTheChildrenFirstAndCounts) {
  TreeFixture f;
  f.tree->DeleteItem(f.itemA);
  EXPECT_EQ(f.tree->heard, QStringList({"deleted C", "deleted B", "deleted A"}));
  EXPECT_EQ(f.tree->ItemCount(), 1);
  f.tree->heard.clear();
  f.tree->DeleteAllItems();
  EXPECT_EQ(f.tree->heard, QStringList({"deleted D"}));
  EXPECT_EQ(f.tree->ItemCount(), 0);
}

TEST(TreeControl, ASelectionChangeIsAskedBeforeAndToldAfter) {
  TreeFixture f;
  EXPECT_TRUE(f.tree->SelectItem(f.itemA));
  EXPECT_EQ(f.tree->heard, QStringList({"select A?", "selected A"}));
  f.tree->heard.clear();
  f.tree->allowSelect = false;
  EXPECT_FALSE(f.tree->SelectItem(f.itemD));
  QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, f.Center(f.itemD));
  QTest::keyClick(f.tree, Qt::Key_Down);
  EXPECT_EQ(f.tree->Selection(), f.itemA);
  EXPECT_EQ(f.tree->heard, QStringList({"select D?", "select D?", "select D?"}));
  f.tree->heard.clear();
  f.tree->allowSelect = true;
  QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, f.Center(f.itemD));
  EXPECT_EQ(f.tree->Selection(), f.itemD);
  EXPECT_EQ(f.tree->heard, QStringList({"select D?", "selected D"}));
  // A right click selects nothing.
  f.tree->heard.clear();
  QTest::mouseClick(f.tree->viewport(), Qt::RightButton, {}, f.Center(f.itemA));
  EXPECT_EQ(f.tree->Selection(), f.itemD);
  EXPECT_TRUE(f.tree->heard.isEmpty());
}

TEST(TreeControl, ExpandingByCodeButtonOrKeyIsAskedAndTold) {
  TreeFixture f;
  f.tree->allowExpand = false;
  EXPECT_FALSE(f.tree->ExpandItem(f.itemA, true));
  EXPECT_FALSE(f.itemA->isExpanded());
  f.tree->allowExpand = true;
  EXPECT_TRUE(f.tree->ExpandItem(f.itemA, true));
  EXPECT_FALSE(f.tree->ExpandItem(f.itemA, true));  // already open: nothing asked
  EXPECT_EQ(f.tree->heard, QStringList({"expand A?", "expand A?", "expanded A (open)"}));

  f.tree->heard.clear();
  const QRect row = f.tree->ItemRect(f.itemA, false);
  const QPoint button(row.left() - f.tree->Indent() / 2, row.center().y());
  EXPECT_TRUE(f.tree->HitTest(button).Contains(htOnButton));
  QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, button);
  EXPECT_FALSE(f.itemA->isExpanded());
  f.tree->SelectItem(f.itemA);
  QTest::keyClick(f.tree, Qt::Key_Right);
  EXPECT_TRUE(f.itemA->isExpanded());
  EXPECT_EQ(f.tree->heard, QStringList({"collapse A?", "collapsed A (shut)", "select A?", "selected A", "expand A?",
                                        "expanded A (open)"}));

  // The children flag alone shows the button; without it an item with
  // children shows none.
  f.itemD->SetHasChildrenFlag(true);
  const QRect rowD = f.tree->ItemRect(f.itemD, false);
  EXPECT_TRUE(f.tree->HitTest({rowD.left() - 4, rowD.center().y()}).Contains(htOnButton));
  f.itemA->SetHasChildrenFlag(false);
  EXPECT_TRUE(f.tree->HitTest({row.left() - 4, row.center().y()}).Contains(htOnIndent));

  // Collapsing with reset drops the children.
  f.tree->heard.clear();
  EXPECT_TRUE(f.tree->ExpandItem(f.itemA, false, true));
  EXPECT_EQ(f.itemA->childCount(), 0);
  EXPECT_EQ(f.tree->heard, QStringList({"collapse A?", "deleted C", "deleted B", "collapsed A (shut)"}));
}

TEST(TreeControl, HitTestFlagsNameEachPartOfTheRow) {
  TreeFixture f;
  TImageList images(nullptr, 16, 16);
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  images.Add(red);
  images.Add(red);
  f.tree->SetImageList(&images);
  const QRect text = f.tree->ItemRect(f.itemD, true);
  EXPECT_EQ(f.tree->HitTest(text.center()), (THitTests{htOnItem, htOnLabel}));
  EXPECT_EQ(f.tree->HitTest({text.left() - 8, text.center().y()}), (THitTests{htOnItem, htOnIcon}));
  EXPECT_EQ(f.tree->HitTest({text.right() + 20, text.center().y()}), THitTests{htOnRight});
  EXPECT_EQ(f.tree->HitTest({10, 250}), THitTests{htNowhere});
  EXPECT_EQ(f.tree->HitTest({10, -5}), THitTests{htAbove});
  EXPECT_EQ(f.tree->HitTest({10, 5000}), THitTests{htBelow});
  EXPECT_EQ(f.tree->HitTest({-3, 10}), THitTests{htToLeft});
  EXPECT_EQ(f.tree->HitTest({5000, 10}), THitTests{htToRight});
  EXPECT_EQ(f.tree->ItemAt(text.center()), f.itemD);

  TImageList states(nullptr, 12, 12);
  states.Add(red.scaled(12, 12));
  states.Add(red.scaled(12, 12));
  f.tree->SetStateImageList(&states);
  f.itemD->StateImage = 1;
  const QRect shifted = f.tree->ItemRect(f.itemD, true);
  EXPECT_EQ(shifted.left(), text.left() + 12);
  EXPECT_EQ(f.tree->HitTest({shifted.left() - 16 - 4, shifted.center().y()}), (THitTests{htOnItem, htOnStateIcon}));
  // The images come from the item: the composed picture holds both.
  const QPixmap picture = f.itemD->data(0, Qt::DecorationRole).value<QPixmap>();
  EXPECT_EQ(picture.width(), 28);
}

TEST(TreeControl, EditingEndsWithTheTextOrCancelled) {
  TreeFixture f;
  ASSERT_TRUE(f.tree->EditLabel(f.itemD));
  auto* editor = qobject_cast<QLineEdit*>(f.tree->EditBox());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "D");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(f.tree->EditBox(), nullptr);
  ASSERT_TRUE(f.tree->EditLabel(f.itemD));
  editor = qobject_cast<QLineEdit*>(f.tree->EditBox());
  editor->setText("Dee");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // Return commits through the event loop
  EXPECT_EQ(f.tree->heard, QStringList({"edited D cancelled", "edited D Dee"}));
  EXPECT_EQ(f.d, "D");  // the caller stores the text

  f.tree->SetEditLabels(false);
  EXPECT_FALSE(f.tree->EditLabel(f.itemD));
}

TEST(TreeControl, SortingKeepsOpenItemsAndTheSelectionQuietly) {
  TreeFixture f;
  f.tree->ExpandItem(f.itemA, true);
  f.tree->SelectItem(f.itemC);
  f.tree->heard.clear();
  auto descending = [&](TTreeItem* x, TTreeItem* y) { return f.tree->Name(y).compare(f.tree->Name(x)); };
  EXPECT_TRUE(f.tree->SortChildren(nullptr, descending));
  EXPECT_TRUE(f.tree->SortChildren(f.itemA, descending));
  EXPECT_EQ(f.tree->RootItem(0), f.itemD);
  EXPECT_EQ(f.itemA->Child(0), f.itemC);
  EXPECT_TRUE(f.itemA->isExpanded());
  EXPECT_EQ(f.tree->Selection(), f.itemC);
  EXPECT_TRUE(f.tree->heard.isEmpty());
}

TEST(TreeControl, DropHighlightTopItemIndentAndToolTips) {
  TreeFixture f;
  f.tree->SetDropHighlight(f.itemD);
  EXPECT_EQ(f.tree->DropHighlight(), f.itemD);
  EXPECT_TRUE(f.itemD->data(0, Qt::BackgroundRole).isValid());
  f.tree->SetDropHighlight(nullptr);
  EXPECT_FALSE(f.itemD->data(0, Qt::BackgroundRole).isValid());

  EXPECT_EQ(f.tree->TopItem(), f.itemA);
  f.tree->SetIndent(30);
  EXPECT_EQ(f.tree->Indent(), 30);

  EXPECT_FALSE(f.itemD->data(0, Qt::ToolTipRole).isValid());  // fits
  f.d = QString(200, u'x');
  EXPECT_EQ(f.itemD->data(0, Qt::ToolTipRole).toString(), f.d);

  std::vector<QString> names(100);
  for (auto& name : names) f.tree->InsertItem(nullptr, nullptr, taAdd, &name);
  f.tree->SetTopItem(f.itemD);
  EXPECT_EQ(f.tree->TopItem(), f.itemD);
  EXPECT_FALSE(f.tree->CreateDragImage(f.itemD).isNull());
}

}  // namespace
