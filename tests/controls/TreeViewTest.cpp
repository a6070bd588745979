/*
 * Drives a shown tree with real clicks and keys and checks its selection list, the order of its
 * events and its default popup menu. A fixture loads a small two-parent tree, keeps pointers to
 * its nodes and records each selection event as text together with the list at that moment, so one
 * string comparison covers both order and state. In multi-selection the list is separate from the
 * focused node, and the tests check the two independently.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// A shown tree: A(a1 a2 a3) B(b1), with A and B open.
struct MultiTree {
  // Declared before the form so that it is destroyed after it: the tree's handlers append to this
  // list.
  QStringList heard;
  TForm form{nullptr};
  // Owned by the form, which must therefore be declared first.
  TOVTreeView* tree = new TOVTreeView(&form, &form);
  TOVTreeNode* a;
  TOVTreeNode* a1;
  TOVTreeNode* a2;
  TOVTreeNode* a3;
  TOVTreeNode* b1;
  MultiTree() {
    form.SetBounds(0, 0, 300, 300);
    tree->SetBounds(0, 0, 300, 300);
    // Each tab is one level of depth. Nodes are indexed depth first, A = 0, a1 to a3 = 1 to 3, B =
    // 4, so b1 is index 5.
    TStringStream text("A\n\ta1\n\ta2\n\ta3\nB\n\tb1\n");
    tree->LoadFromStream(text);
    a = tree->Items()->GetNodeFromIndex(0);
    a1 = a->GetItem(0);
    a2 = a->GetItem(1);
    a3 = a->GetItem(2);
    b1 = tree->Items()->GetNodeFromIndex(5);
    // Clicks aim at a node's display rectangle, so the nodes must be expanded and the window
    // exposed before a test starts.
    tree->FullExpand();
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Connected last, so loading, expanding and showing leave nothing in the record.
    tree->OnSelectionChanged = [this](TObject*) { heard << "selection " + Listed(); };
    tree->OnChange = [this](TObject*, TOVTreeNode* node) { heard << "change " + (node ? node->Text() : "none"); };
  }
  QString Listed() const {
    QStringList texts;
    for (int i = 0; i < tree->GetSelectedCount(); ++i) texts << tree->GetSelectedNode(i)->Text();
    return texts.join(',');
  }
  void Click(TOVTreeNode* node, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, node->DisplayRect(true).center());
  }
  // Adds each visibility flag as 0 or 1, so hidden entries still in the menu don't count.
  int VisibleItems() const {
    int count = 0;
    for (int i = 0; i < tree->DefaultPopupMenu()->Items()->Count(); ++i)
      count += tree->DefaultPopupMenu()->Items()->Items(i)->Visible();
    return count;
  }
};

TEST(OVTreeView, SingleSelectionTellsTheSelectionChangeBeforeOnChange) {
  MultiTree f;
  f.Click(f.a1);
  f.a2->SetSelected(true);
  // Without multi-selection the list stays empty, hence nothing follows "selection " although a
  // node is focused.
  EXPECT_EQ(f.heard, QStringList({"selection ", "change a1", "selection ", "change a2"}));
}

TEST(OVTreeView, ClicksBuildTheMultiSelection) {
  MultiTree f;
  f.tree->SetMultiSelect(true);
  f.Click(f.a1);
  EXPECT_EQ(f.Listed(), "a1");
  f.Click(f.a3, Qt::ControlModifier);
  EXPECT_EQ(f.Listed(), "a1,a3");
  EXPECT_EQ(f.tree->GetSelection(), f.a1);  // the focus stays on the anchor
  EXPECT_EQ(f.a3->ItemId()->data(0, Qt::BackgroundRole).value<QColor>(), ColorToQColor(clHighlight));
  f.Click(f.a3, Qt::ControlModifier);  // a listed node goes, in normal colours
  EXPECT_EQ(f.Listed(), "a1");
  EXPECT_FALSE(f.a3->ItemId()->data(0, Qt::BackgroundRole).isValid());
  // The range runs from the anchor a1, which kept the focus through both Ctrl clicks, to a3 and
  // takes in a2 between them.
  f.Click(f.a3, Qt::ShiftModifier);
  EXPECT_EQ(f.Listed(), "a1,a2,a3");
  // OnChange comes with each focus move; OnSelectionChanged after the list is set.
  EXPECT_EQ(f.heard.last(), "selection a1,a2,a3");
  EXPECT_TRUE(f.heard.contains("change a1"));

  // A Shift click under another parent empties the list and lists nothing.
  f.Click(f.b1, Qt::ShiftModifier);
  EXPECT_EQ(f.tree->GetSelectedCount(), 0);
  EXPECT_EQ(f.tree->GetSelection(), f.b1);

  // A plain click lists only the clicked node; arrow keys empty the list.
  f.Click(f.a2);
  EXPECT_EQ(f.Listed(), "a2");
  // The key moves the focus without listing the new node, so the last event reports an empty list.
  QTest::keyClick(f.tree, Qt::Key_Down);
  EXPECT_EQ(f.tree->GetSelectedCount(), 0);
  EXPECT_EQ(f.heard.last(), "selection ");

  // A listed node that goes leaves the list.
  f.Click(f.a1);
  f.Click(f.a2, Qt::ControlModifier);
  // The list holds node pointers, so a deleted node that stayed in it would dangle.
  f.a2->Delete();
  EXPECT_EQ(f.Listed(), "a1");
}

TEST(OVTreeView, ARefusedNodeIsNeverListed) {
  MultiTree f;
  f.tree->SetMultiSelect(true);
  f.tree->OnCanSelectNode = [&](TObject*, TOVTreeNode* node, bool& canSelect) { canSelect = node != f.a2; };
  f.Click(f.a1);
  f.Click(f.a2, Qt::ControlModifier);
  EXPECT_EQ(f.Listed(), "a1");
  // The range from a1 to a3 skips the refused a2 instead of stopping at it.
  f.Click(f.a3, Qt::ShiftModifier);
  EXPECT_EQ(f.Listed(), "a1,a3");
  EXPECT_FALSE(f.tree->IsNodeSelected(f.a2, false));
  EXPECT_TRUE(f.tree->IsNodeSelected(f.a1, true));
}

TEST(OVTreeView, TheSelectedCountTakesTheFocusedNodeOnlyWithData) {
  MultiTree f;
  f.tree->SetMultiSelect(true);
  f.a2->SetSelected(true);
  // The list is empty and a2 is merely focused; without data it doesn't count. Setting a data
  // pointer below is enough to raise the count to 1.
  EXPECT_EQ(f.tree->GetSelectedCount(), 0);
  int data = 0;
  f.a2->SetData(&data);
  EXPECT_EQ(f.tree->GetSelectedCount(), 1);
  EXPECT_EQ(f.tree->GetSelectedNode(0), f.a2);
  TColor text = 0, back = 0;
  f.tree->GetDetaultNodeColor(f.a2, text, back);
  EXPECT_EQ(back, clHighlight);
  // a1 is neither listed nor focused and gets the plain colours, black on white.
  f.tree->GetDetaultNodeColor(f.a1, text, back);
  EXPECT_EQ(text, clBlack);
  EXPECT_EQ(back, clWhite);
}

TEST(OVTreeView, TheDefaultMenuTakesTheUserItemsAndEnablesByTheNode) {
  MultiTree f;
  TPopupMenu user(&f.form);
  for (const char* caption : {"Open", "Rename"}) {
    auto* item = new TMenuItem(&f.form);
    item->SetCaption(caption);
    user.Items()->Add(item);
  }
  EXPECT_EQ(f.VisibleItems(), 4);
  EXPECT_EQ(f.tree->ExpandAllItem()->Caption(), "Expand All");
  EXPECT_EQ(f.tree->CollapseAllItem()->Caption(), "Collapse All");
  EXPECT_EQ(f.tree->ExpandNodeItem()->Caption(), "Expand Node");
  EXPECT_EQ(f.tree->CollapseNodeItem()->Caption(), "Collapse Node");
  f.tree->SetUserPopupMenu(&user);
  // The items are moved, not copied: the user's menu ends up empty, and its two entries close the
  // default menu at index 5 and 6.
  EXPECT_EQ(user.Items()->Count(), 0);
  EXPECT_EQ(f.tree->DefaultPopupMenu()->Items()->Count(), 7);
  EXPECT_EQ(f.tree->DefaultPopupMenu()->Items()->Items(6)->Caption(), "Rename");
  EXPECT_EQ(f.VisibleItems(), 7);
  f.tree->SetDefaultPopupMenuEnabled(false);
  // Switching the default menu off hides its own entries and leaves the two user items reachable.
  EXPECT_EQ(f.VisibleItems(), 2);
  f.tree->SetDefaultPopupMenuEnabled(true);

  int userPopups = 0;
  // The user's menu itself isn't shown any more, but its OnPopup must still run, with that menu as
  // sender, so its owner can update the moved items.
  user.OnPopup = [&](TObject* sender) { userPopups += sender == &user; };
  f.a1->SetSelected(true);  // no children flag
  f.tree->DefaultPopupMenu()->Popup(10, 10);
  EXPECT_EQ(userPopups, 1);
  EXPECT_TRUE(f.tree->ExpandAllItem()->Enabled());
  EXPECT_FALSE(f.tree->ExpandNodeItem()->Enabled());
  EXPECT_FALSE(f.tree->CollapseNodeItem()->Enabled());
  f.tree->DefaultPopupMenu()->Menu()->close();

  // A has children and is open, so the node entries become usable; the state is worked out again
  // at each popup.
  f.a->SetSelected(true);
  f.tree->DefaultPopupMenu()->Popup(10, 10);
  EXPECT_TRUE(f.tree->CollapseNodeItem()->Enabled());
  f.tree->DefaultPopupMenu()->Menu()->close();
  f.tree->CollapseNodeItem()->Click();
  EXPECT_FALSE(f.a->Expanded());
  f.tree->ExpandNodeItem()->Click();
  EXPECT_TRUE(f.a->Expanded());
  f.tree->CollapseAllItem()->Click();
  EXPECT_FALSE(f.a->Expanded());
  int fullExpands = 0;
  // A handler takes the place of the expansion: it is called once, and A, closed by the step
  // before, stays closed.
  f.tree->OnFullExpand = [&](TObject*) { ++fullExpands; };
  f.tree->ExpandAllItem()->Click();
  EXPECT_EQ(fullExpands, 1);
  EXPECT_FALSE(f.a->Expanded());

  // With no nodes left, the entries for the whole tree are disabled as well.
  f.tree->Items()->Clear();
  f.tree->DefaultPopupMenu()->Popup(10, 10);
  EXPECT_FALSE(f.tree->ExpandAllItem()->Enabled());
  EXPECT_FALSE(f.tree->CollapseAllItem()->Enabled());
  f.tree->DefaultPopupMenu()->Menu()->close();
}

}  // namespace
