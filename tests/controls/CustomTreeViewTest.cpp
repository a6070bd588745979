/*
 * Checks the tree view through its nodes, its two stored forms (a binary node stream and text
 * indented by tabs) and its events. Each test builds a TreeFixture, changes the tree by code or by
 * simulated mouse and key input, and compares the outcome with a one-line picture of the tree made
 * by Shape. Tests that need real positions on the screen use ShownTree, which loads a small tree
 * and waits until its window is exposed. Handlers write what they hear into a list, so that the
 * order and number of events can be checked along with the result.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include <QtGui/QDrag>
#include <QtCore/QMimeData>

using namespace Qt::StringLiterals;

namespace {

// Each node as "text" with its children in brackets, roots side by side.
QString Shape(TOVTreeNode* first) {
  // Walks the siblings and calls itself for the children, so the order is that of the tree. A node
  // with an empty text still adds an empty part: roots "B" and "" give "B " with a trailing blank.
  QStringList parts;
  for (TOVTreeNode* node = first; node; node = node->GetNextSibling()) {
    QString part = node->Text();
    if (node->Count() > 0) part += "(" + Shape(node->GetFirstChild()) + ")";
    parts << part;
  }
  return parts.join(' ');
}

struct TreeFixture {
  QStringList heard;  // before the form: handlers may write while it goes
  TForm form{nullptr};
  TOVCustomTreeView* tree = new TOVCustomTreeView(&form, &form);
  TOVTreeNodes* items = tree->Items();
  TreeFixture() { tree->SetBounds(0, 0, 300, 300); }
  // The :: is needed, as the member hides the free function of the same name.
  QString Shape() const { return ::Shape(items->GetFirstNode()); }
  void LoadText(const QByteArray& text) {
    TMemoryStream stream;
    stream.WriteBuffer(text.constData(), int32_t(text.size()));
    // Writing leaves the position at the end; without going back the load would start there and
    // find nothing.
    stream.SetPosition(0);
    tree->LoadFromStream(stream);
  }
  QByteArray SaveText() {
    TMemoryStream stream;
    tree->SaveToStream(stream);
    return stream.Bytes();
  }
};

TEST(OVTreeNodes, AddsPlaceNodesAndTheParentGetsItsButton) {
  TreeFixture f;
  TOVTreeNode* b = f.items->Add(nullptr, "B");
  // For Add and AddFirst the node given is a sibling: the new one goes last or first on its level.
  // Insert puts it directly before the node given, and AddChild and AddChildFirst take that node
  // as the parent.
  TOVTreeNode* a = f.items->AddFirst(b, "A");
  TOVTreeNode* d = f.items->Add(b, "D");
  f.items->Insert(d, "C");
  TOVTreeNode* b2 = f.items->AddChild(b, "b2");
  f.items->AddChildFirst(b, "b1");
  f.items->Insert(b2, "b1.5");
  f.items->Insert(nullptr, "E");  // no reference node: a last root
  EXPECT_EQ(f.Shape(), "A B(b1 b1.5 b2) C D E");
  EXPECT_TRUE(b->HasChildren());
  EXPECT_FALSE(a->HasChildren());
  EXPECT_EQ(f.items->Count(), 8);
  // The absolute index counts through the tree from the top, children before the next sibling: A
  // 0, B 1, b1 2, b1.5 3, b2 4. GetIndex counts only among the siblings.
  EXPECT_EQ(b2->GetAbsoluteIndex(), 4);
  EXPECT_EQ(b2->GetIndex(), 2);
  EXPECT_EQ(b2->Level(), 1);
  EXPECT_EQ(b->IndexOf(b2), 2);
  EXPECT_EQ(a->IndexOf(b2), -1);
  EXPECT_EQ(f.items->GetNodeFromIndex(5)->Text(), "C");
  EXPECT_EQ(d->GetPrev()->Text(), "C");
  // The node before C is not its sibling B but the last one below B, since GetPrev follows the
  // same order as the absolute index.
  EXPECT_EQ(f.items->GetNodeFromIndex(5)->GetPrev(), b2);
  EXPECT_TRUE(b2->HasAsParent(b));
  EXPECT_TRUE(b2->HasAsParent(nullptr));
  EXPECT_FALSE(b->HasAsParent(b2));
  EXPECT_TRUE(b->CompareCount(3));
  EXPECT_EQ(b->GetItem(1)->Text(), "b1.5");
  EXPECT_EQ(b->GetLastChild(), b2);
}

TEST(OVTreeNodes, PositionsBeyondTheNodesRaiseIndexOutOfRange) {
  TreeFixture f;
  TOVTreeNode* a = f.items->Add(nullptr, "A");
  f.items->AddChild(a, "a");
  // One past the end, one before the start, and child 1 of a node whose only child has index 0.
  for (auto call : std::vector<std::function<void()>>{[&] { f.items->GetNodeFromIndex(f.items->Count()); },
                                                      [&] { f.items->GetNodeFromIndex(-1); },
                                                      [&] { a->GetItem(1); }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const ETreeViewError& error) {
      EXPECT_EQ(error.Message(), "Index out of range");
    }
  }
}

TEST(OVTreeNodes, DeletingRaisesOnDeletionForEachNodeAndTheLastChildTakesTheButton) {
  TreeFixture f;
  QStringList deleted;
  f.tree->OnDeletion = [&](TObject*, TOVTreeNode* node) { deleted << node->Text(); };
  TOVTreeNode* a = f.items->Add(nullptr, "A");
  TOVTreeNode* a1 = f.items->AddChild(a, "a1");
  f.items->AddChild(a1, "a11");
  f.items->AddChild(a, "a2");
  a->Expand(false);
  a1->Delete();
  // Children go before their parent, so a handler hears a11 while a1 is still being deleted.
  EXPECT_EQ(deleted, QStringList({"a11", "a1"}));
  EXPECT_TRUE(a->HasChildren());
  // With a1 and its child gone, index 1 is a2, the last child of A. Deleting it must also take
  // away the button.
  f.items->GetNodeFromIndex(1)->Delete();
  EXPECT_FALSE(a->HasChildren());
  f.items->AddChild(a, "a3");
  a->DeleteChildren();
  EXPECT_EQ(a->Count(), 0);
  EXPECT_FALSE(a->HasChildren());
  deleted.clear();
  f.items->Add(nullptr, "B");
  f.items->Clear();
  EXPECT_EQ(deleted, QStringList({"A", "B"}));
  EXPECT_EQ(f.items->Count(), 0);
}

TEST(OVTreeNodes, TheNodeStreamKeepsTheWholeTree) {
  TreeFixture f;
  int x = 0, y = 0;
  TOVTreeNode* a = f.items->AddObject(nullptr, "A", &x);
  // Longer than a text in the node stream can be: its length is one byte, so 255 of the 300
  // letters come back.
  TOVTreeNode* a1 = f.items->AddChild(a, QString(300, u'l'));
  TOVTreeNode* a2 = f.items->AddChild(a, "a2");
  f.items->AddChild(a2, "a21");
  TOVTreeNode* b = f.items->Add(nullptr, "B");
  b->SetHasChildren(true);  // a button without children
  TOVTreeNode* c = f.items->AddObject(nullptr, "", &y);
  a1->SetImageIndex(3);
  a1->SetSelectedIndex(4);
  a1->SetStateIndex(1);
  a1->SetOverlayIndex(2);
  a->Expand(false);
  a2->Expand(false);
  (void)c;

  TMemoryStream stream;
  f.items->WriteData(stream);
  // Roots last first: the empty root C is the first record, 27 bytes.
  int32_t roots = 0, size = 0;
  // The stream starts with the number of roots, followed by the size of the first record, each in
  // four bytes.
  std::memcpy(&roots, stream.Memory(), 4);
  std::memcpy(&size, stream.Memory() + 4, 4);
  EXPECT_EQ(roots, 3);
  EXPECT_EQ(size, 27);

  TreeFixture g;
  stream.SetPosition(0);
  g.items->ReadData(stream);
  // Reading must use up the stream exactly; a rest would mean that writer and reader disagree
  // about the size of a record.
  EXPECT_EQ(stream.Position(), stream.Size());
  // The blank at the end belongs to the third root, whose text is empty.
  EXPECT_EQ(g.Shape(), "A(" + QString(255, u'l') + " a2(a21)) B ");
  TOVTreeNode* ga = g.items->GetFirstNode();
  TOVTreeNode* ga1 = ga->GetFirstChild();
  EXPECT_EQ(ga->Data(), &x);
  EXPECT_EQ(g.items->GetNodeFromIndex(5)->Data(), &y);
  EXPECT_EQ(ga1->ImageIndex(), 3);
  EXPECT_EQ(ga1->SelectedIndex(), 4);
  EXPECT_EQ(ga1->StateIndex(), 1);
  EXPECT_EQ(ga1->OverlayIndex(), 2);
  // The item keeps the overlay index plus one: index 2 is stored as 3.
  EXPECT_EQ(ga1->ItemId()->OverlayMask, 3);
  EXPECT_TRUE(ga->Expanded());
  EXPECT_TRUE(ga1->GetNextSibling()->Expanded());
  TOVTreeNode* gb = ga->GetNextSibling();
  // The button was set by hand, without children. It must survive the stream as a flag of its own
  // and not be worked out from the number of children.
  EXPECT_TRUE(gb->HasChildren());
  EXPECT_EQ(gb->Count(), 0);
  EXPECT_FALSE(gb->Expanded());

  // Assign goes through the same stream.
  TreeFixture h;
  // Assigning replaces the nodes of the target, so "old" must not show up in the shape.
  h.items->Add(nullptr, "old");
  h.tree->SetTreeNodes(g.items);
  EXPECT_EQ(h.Shape(), g.Shape());
}

TEST(OVTreeNodes, DamagedNodeStreamsAreRefused) {
  TreeFixture f;
  f.items->AddChild(f.items->Add(nullptr, "A"), "a");
  TMemoryStream good;
  f.items->WriteData(good);
  // Copies the good stream and overwrites bytes 4 to 7, the size of the first record. The copy is
  // rewound, ready to be read.
  auto withSize = [&](int32_t value) {
    auto stream = std::make_unique<TMemoryStream>();
    QByteArray bytes = good.Bytes();
    std::memcpy(bytes.data() + 4, &value, 4);
    stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
    stream->SetPosition(0);
    return stream;
  };
  TreeFixture g;
  // A record takes 27 bytes plus its text of at most 255, so 26 is too small and 283 is one above
  // the largest size, 282. The true size here is 28, for the one letter "A"; 29 lies in the range
  // but contradicts the length byte.
  for (int32_t size : {26, 283, -1, 29}) {  // 29: the length byte says 1
    auto stream = withSize(size);
    EXPECT_THROW(g.items->ReadData(*stream), EReadError) << size;
  }
  TMemoryStream cut;
  // Here the sizes are right but the last three bytes are missing, so the data ends inside the
  // last record.
  cut.WriteBuffer(good.Bytes().constData(), int32_t(good.Size() - 3));
  cut.SetPosition(0);
  EXPECT_THROW(g.items->ReadData(cut), EReadError);
}

// Texts outside ASCII go through the ANSI code page (Windows-1252) both ways,
// in the node stream and in the tab-indented text.
TEST(OVTreeNodes, NodeTextsTravelInTheAnsiCodePage) {
  struct Case {
    QString text;
    QByteArray ansi;
  };
  // The euro sign is byte 80 in this code page, the curly quotes are 93 and 94, all hexadecimal.
  // The Cyrillic letter has no byte there and becomes a question mark.
  const Case cases[] = {{u"5 \u20ac"_s, "5 \x80"}, {u"\u201cx\u201d"_s, "\x93x\x94"}, {u"\u00ff"_s, "\xff"},
                        {u"\u0441"_s, "?"}};  // a letter the code page lacks
  for (const Case& c : cases) {
    TreeFixture f;
    f.items->Add(nullptr, c.text);
    TMemoryStream stream;
    f.items->WriteData(stream);
    // Skips the root count, the record size and the fixed part of the record. With a single node
    // and no children, what remains is exactly its text.
    EXPECT_EQ(stream.Bytes().mid(4 + 4 + NodeInfoFixedSize), c.ansi) << c.text.toStdString();
    TreeFixture g;
    stream.SetPosition(0);
    g.items->ReadData(stream);
    // A letter replaced by "?" is lost: reading gives the question mark back, not the letter.
    const QString back = c.ansi == "?" ? u"?"_s : c.text;
    EXPECT_EQ(g.items->GetFirstNode()->Text(), back);
    EXPECT_EQ(f.SaveText(), c.ansi + "\r\n");
    TreeFixture h;
    h.LoadText(c.ansi + "\r\n");
    EXPECT_EQ(h.items->GetFirstNode()->Text(), back);
  }
}

// A chain (each node the child of the one before) and many siblings keep
// their shape through the text and the node stream.
TEST(OVTreeNodes, DeepChainsAndLongSiblingListsComeBackWhole) {
  for (const bool chain : {true, false}) {
    QByteArray text;
    const int count = chain ? 3000 : 5000;
    // In the chain, line i has i tabs and so lies one level below the line before; the siblings
    // have none.
    for (int i = 0; i < count; ++i) text += QByteArray(chain ? i : 0, '\t') + "n" + QByteArray::number(i) + "\r\n";
    TreeFixture f;
    f.LoadText(text);
    TMemoryStream stream;
    f.items->WriteData(stream);
    TreeFixture g;
    stream.SetPosition(0);
    g.items->ReadData(stream);
    EXPECT_EQ(g.items->Count(), count);
    EXPECT_EQ(g.SaveText(), text) << (chain ? "chain" : "siblings");
    // In the chain the last index is also the deepest node, at level 2999; among the siblings it
    // is a root.
    TOVTreeNode* last = g.items->GetNodeFromIndex(count - 1);
    EXPECT_EQ(last->Level(), chain ? count - 1 : 0);
  }
}

// A Data number in the node stream stays while a node holds it: the one that
// wrote it or one that read it; it goes with the last of them.
TEST(OVTreeNodes, TheStreamsDataEntryGoesWithTheLastNodeThatHoldsIt) {
  int x = 0, y = 0;
  // The entries are counted for all trees together, so the checks compare with the number found at
  // the start and not with zero.
  const size_t before = TOVTreeNode::StreamDataEntries();
  TMemoryStream stream;
  {
    TreeFixture f;
    f.items->AddObject(nullptr, "x", &x);
    TOVTreeNode* other = f.items->AddObject(nullptr, "y", &y);
    f.items->WriteData(stream);
    EXPECT_EQ(TOVTreeNode::StreamDataEntries(), before + 2);
    other->SetData(nullptr);  // other data: the entry of y goes
    EXPECT_EQ(TOVTreeNode::StreamDataEntries(), before + 1);
    TreeFixture g;
    stream.SetPosition(0);
    g.items->ReadData(stream);
    EXPECT_EQ(g.items->GetFirstNode()->Data(), &x);
    EXPECT_EQ(g.items->GetFirstNode()->GetNextSibling()->Data(), nullptr);  // released before the read
    // f lets go of x here, but the node that g read from the stream holds the same entry, so the
    // count must not fall yet. It falls when the block ends and g goes.
    f.items->Clear();
    EXPECT_EQ(TOVTreeNode::StreamDataEntries(), before + 1);  // g's node still holds x
  }
  EXPECT_EQ(TOVTreeNode::StreamDataEntries(), before);
  // A stream older than its nodes reads no Data.
  TreeFixture h;
  stream.SetPosition(0);
  h.items->ReadData(stream);
  EXPECT_EQ(h.items->GetFirstNode()->Data(), nullptr);
  EXPECT_EQ(TOVTreeNode::StreamDataEntries(), before);
}

TEST(OVTreeStrings, TheTextFormLoadsAndSavesLevelsByTabs) {
  TreeFixture f;
  // Plain line feeds are accepted on loading, while saving writes a carriage return and line feed
  // after each line.
  f.LoadText("A\n\tB\n\t\tC\nD\n");
  EXPECT_EQ(f.Shape(), "A(B(C)) D");
  EXPECT_EQ(f.SaveText(), QByteArray("A\r\n\tB\r\n\t\tC\r\nD\r\n"));

  struct Case {
    QByteArray text;
    QString shape;
  };
  for (const Case& c : std::vector<Case>{{"\t\tA\n\tB\nC\n", "A(B) C"},    // a first line indented twice is a root
                                         {"A\n B\n  C\n D\n", "A(B(C) D)"},  // spaces count as levels
                                         {"A\n\tB\n\t\tC\n\tD\nE", "A(B(C) D) E"}}) {
    // Each load replaces the tree of the case before, so the fixture can be reused.
    f.LoadText(c.text);
    EXPECT_EQ(f.Shape(), c.shape) << c.text.constData();
  }
  // The last text loaded had no line break after "E"; saving adds one.
  EXPECT_TRUE(f.SaveText().endsWith("E\r\n"));

  try {
    // B is at level 1, so the next line may be at level 2 at most. C has three tabs and is
    // refused, and D after it is never reached.
    f.LoadText("A\n\tB\n\t\t\tC\nD\n");
    ADD_FAILURE() << "no error";
  } catch (const ETreeViewError& error) {
    EXPECT_EQ(error.Message(), "Invalid Level 3 C");
  }
  EXPECT_EQ(f.Shape(), "A(B)");  // what came before the error stays

  f.items->Clear();
  EXPECT_TRUE(f.SaveText().isEmpty());
}

TEST(OVTreeStrings, LinesAddUnderTheLastNodeOrRefuseAJump) {
  TreeFixture f;
  TOVTreeStrings lines(f.items);
  lines.Add("A");
  lines.Add("\tB");
  lines.Add("\t\tC");
  lines.Add("\tD");
  // The result 4 is the number of lines already there, and the shape below shows that no node was
  // added.
  EXPECT_EQ(lines.Add(QString(QChar(26))), 4);  // the end-of-file mark is no line
  EXPECT_EQ(f.Shape(), "A(B(C) D)");
  EXPECT_EQ(lines.Get(2), "\t\tC");
  // The last node, D, is at level 1; three tabs would skip level 2.
  EXPECT_THROW(lines.Add("\t\t\tX"), ETreeViewError);
  lines.Insert(1, "B0");
  EXPECT_EQ(f.Shape(), "A(B0 B(C) D)");
  lines.Delete(2);
  EXPECT_EQ(f.Shape(), "A(B0 D)");
}

TEST(OVCustomTreeView, SortingFollowsTheSortType) {
  TreeFixture f;
  f.tree->SetSortType(stText);
  TOVTreeNode* c = f.items->Add(nullptr, "c");
  f.items->Add(nullptr, "b");
  f.items->Add(nullptr, "a");
  EXPECT_EQ(f.Shape(), "c b a");  // adding never sorts
  c->SetText("d");
  EXPECT_EQ(f.Shape(), "a b d");  // changing a text does

  TreeFixture g;
  TOVTreeNode* z = g.items->Add(nullptr, "z");
  g.items->AddChild(z, "z2");
  g.items->AddChild(z, "z1");
  g.items->Add(nullptr, "y");
  EXPECT_TRUE(g.tree->AlphaSort());  // under stNone: once, every level
  EXPECT_EQ(g.Shape(), "y z(z1 z2)");
  // Under stNone a changed text moves nothing: "a" stays behind "y" although it would sort before
  // it.
  z->SetText("a");
  EXPECT_EQ(g.Shape(), "y a(z1 z2)");

  // OnCompare decides the order: by length, longest first.
  g.tree->OnCompare = [](TObject*, TOVTreeNode* n1, TOVTreeNode* n2, int32_t, int32_t& compare) {
    // A positive value puts n1 after n2. "long" against "y" gives 1 - 4 = -3, so "long" comes
    // first; nodes of equal length keep their order.
    compare = int32_t(n2->Text().size() - n1->Text().size());
  };
  g.items->Add(nullptr, "long");
  g.tree->AlphaSort();
  EXPECT_EQ(g.Shape(), "long y a(z1 z2)");
  // stData re-sorts when Data changes and OnCompare is set.
  g.tree->OnCompare = [](TObject*, TOVTreeNode* n1, TOVTreeNode* n2, int32_t, int32_t& compare) {
    compare = int32_t(reinterpret_cast<intptr_t>(n1->Data()) - reinterpret_cast<intptr_t>(n2->Data()));
  };
  g.tree->SetSortType(stData);
  // The number 5 stands in the pointer only to be compared, and the handler never follows it. The
  // other nodes have null, so "long" moves to the end.
  g.items->GetFirstNode()->SetData(reinterpret_cast<void*>(5));
  EXPECT_EQ(g.Shape(), "y a(z1 z2) long");
}

TEST(OVTreeNode, MoveToPlacesTheNodeWithItsChildren) {
  TreeFixture f;
  f.LoadText("A\n\ta1\n\t\ta11\n\t\ta12\nB\n\tb1\nC\n");
  TOVTreeNode* a = f.items->GetNodeFromIndex(0);
  TOVTreeNode* a1 = f.items->GetNodeFromIndex(1);
  TOVTreeNode* b = f.items->GetNodeFromIndex(4);
  TOVTreeNode* c = f.items->GetNodeFromIndex(6);
  QStringList changes;
  f.tree->OnChange = [&](TObject*, TOVTreeNode*) { changes << "change"; };
  a1->SetSelected(true);
  // Selecting a1 may raise the event itself; clearing the list leaves only what the moves would
  // add.
  changes.clear();

  a->MoveTo(a1->GetFirstChild(), naAddChild);  // onto its own descendant: nothing
  EXPECT_EQ(f.Shape(), "A(a1(a11 a12)) B(b1) C");

  a1->MoveTo(c, naAddChild);
  EXPECT_EQ(f.Shape(), "A B(b1) C(a1(a11 a12))");
  EXPECT_FALSE(a->HasChildren());  // the old parent lost its only child
  EXPECT_TRUE(c->HasChildren());
  EXPECT_TRUE(c->Expanded());
  EXPECT_TRUE(a1->Selected());
  EXPECT_EQ(a1->GetParent(), c);

  struct Case {
    TNodeAttachMode mode;
    QString shape;
  };
  // The cases build on each other: each move starts from where the one before left a1, so their
  // order matters for the shapes expected.
  for (const Case& m : std::vector<Case>{{naAddChildFirst, "A B(a1(a11 a12) b1) C"},
                                         {naAdd, "A B C a1(a11 a12)"},
                                         {naAddFirst, "a1(a11 a12) A B C"},
                                         {naInsert, "A a1(a11 a12) B C"},
                                         {naAddChild, "A B(b1 a1(a11 a12)) C"}}) {
    // B is the target for the child modes and for naInsert, which puts a1 before it. For naAdd and
    // naAddFirst, A only names the level on which a1 becomes last or first.
    if (m.mode == naInsert || m.mode == naAddChild || m.mode == naAddChildFirst) a1->MoveTo(b, m.mode);
    else a1->MoveTo(a, m.mode);
    QString shape = f.Shape();
    // When a1 becomes a root, B keeps its child b1; shortening that part lets the table show only
    // the order of the roots.
    if (m.mode != naAddChild && m.mode != naAddChildFirst) shape.replace("B(b1)", "B");
    EXPECT_EQ(shape, m.shape) << m.mode;
  }
  EXPECT_TRUE(changes.isEmpty());  // moves raise no change events
  EXPECT_EQ(f.items->Count(), 7);
}

// A tree shown on the screen with A(a1 a2) B.
struct ShownTree : TreeFixture {
  TOVTreeNode* a;
  TOVTreeNode* a1;
  TOVTreeNode* b;
  // Loads the nodes before the window is shown and waits for it to be exposed, as DisplayRect and
  // mouse clicks need a finished layout. A starts collapsed, so a1 and a2 are not visible at
  // first.
  ShownTree() {
    LoadText("A\n\ta1\n\ta2\nB\n");
    a = items->GetNodeFromIndex(0);
    a1 = items->GetNodeFromIndex(1);
    b = items->GetNodeFromIndex(3);
    form.SetBounds(0, 0, 300, 300);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // The middle of the node's text, where a click selects the node and does not hit the button.
  QPoint At(TOVTreeNode* node) const { return node->DisplayRect(true).center(); }
  QWidget* Viewport() const { return tree->viewport(); }
};

TEST(OVCustomTreeView, ARefusedSelectionChangeKeepsTheOldNodeWithoutOnChange) {
  ShownTree f;
  f.tree->OnChanging = [&](TObject*, TOVTreeNode* node, bool& allow) {
    f.heard << "changing " + node->Text();
    // Only B is refused. The list below has "changing B" twice, once for the click and once for
    // SetSelected, and no "change B" after either.
    allow = node != f.b;
  };
  f.tree->OnChange = [&](TObject*, TOVTreeNode* node) { f.heard << "change " + node->Text(); };
  QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, f.At(f.a));
  QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, f.At(f.b));
  f.b->SetSelected(true);
  EXPECT_EQ(f.tree->GetSelection(), f.a);
  EXPECT_TRUE(f.a->Selected());
  EXPECT_EQ(f.heard, QStringList({"changing A", "change A", "changing B", "changing B"}));
}

TEST(OVCustomTreeView, ExpandingByCodeOrMouseRaisesEachEventOnce) {
  ShownTree f;
  f.tree->OnExpanding = [&](TObject*, TOVTreeNode* node, bool&) { f.heard << "expanding " + node->Text(); };
  f.tree->OnExpanded = [&](TObject*, TOVTreeNode* node) {
    // Records whether the children can already be seen when the event comes: after Expand by code
    // they are still hidden, after a click on the button they are shown.
    f.heard << QStringList{"expanded", node->Text(), f.a1->IsNodeVisible() ? "children shown" : "children hidden"}.join(' ');
  };
  f.tree->OnCollapsed = [&](TObject*, TOVTreeNode* node) { f.heard << "collapsed " + node->Text(); };
  f.a->Expand(false);
  EXPECT_TRUE(f.a->Expanded());
  EXPECT_EQ(f.heard, QStringList({"expanding A", "expanded A children hidden"}));
  f.a->Collapse(false);
  // Drops the "collapsed A" just heard, so that the next check sees only the events of the mouse
  // click.
  f.heard.clear();

  const QRect row = f.a->DisplayRect(false);
  // The button is half an indent to the left of where the row begins. The hit test confirms the
  // point before it is clicked, so a wrong position fails there and not as a missing event.
  const QPoint button(row.left() - f.tree->Indent() / 2, row.center().y());
  EXPECT_TRUE(f.tree->GetHitTestInfoAt(button.x(), button.y()).Contains(htOnButton));
  QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, button);
  EXPECT_TRUE(f.a->Expanded());
  EXPECT_EQ(f.heard, QStringList({"expanding A", "expanded A children shown"}));

  // A refusal keeps the node shut; a node without the flag is not asked.
  f.a->Collapse(false);
  f.heard.clear();
  f.tree->OnExpanding = [&](TObject*, TOVTreeNode*, bool& allow) { allow = false; f.heard << "refused"; };
  f.a->Expand(false);
  // B has no children and no button, so its handler call would show up as a second "refused".
  f.b->Expand(false);
  EXPECT_FALSE(f.a->Expanded());
  EXPECT_EQ(f.heard, QStringList({"refused"}));
}

TEST(OVCustomTreeView, EscapeEndsAnEditWithoutOnEditedAndOnEditedMayChangeTheText) {
  ShownTree f;
  int edited = 0;
  f.tree->OnEdited = [&](TObject*, TOVTreeNode*, QString& s) {
    ++edited;
    // The text is passed by reference, and what the handler leaves in it becomes the text of the
    // node: "bee" turns into "BEE".
    s = s.toUpper();
  };
  ASSERT_TRUE(f.b->EditText());
  EXPECT_TRUE(f.tree->IsEditing());
  auto* editor = qobject_cast<QLineEdit*>(f.tree->EditBox());
  ASSERT_NE(editor, nullptr);
  editor->setText("changed");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(f.tree->IsEditing());
  EXPECT_EQ(edited, 0);
  EXPECT_EQ(f.b->Text(), "B");

  ASSERT_TRUE(f.b->EditText());
  // The edit box is fetched again, because the first edit has ended and this is a new one.
  qobject_cast<QLineEdit*>(f.tree->EditBox())->setText("bee");
  f.b->EndEdit(false);
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(f.b->Text(), "BEE");

  // OnEditing may refuse; ReadOnly refuses always.
  f.tree->OnEditing = [](TObject*, TOVTreeNode* node, bool& allow) { allow = node->Text() != "A"; };
  EXPECT_FALSE(f.a->EditText());
  f.tree->SetReadOnly(true);
  EXPECT_FALSE(f.b->EditText());
}

TEST(OVCustomTreeView, RightClickSelectShowsTheRightClickedNodeDuringTheClickOnly) {
  ShownTree f;
  f.a->SetSelected(true);
  f.tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { f.heard << "down " + f.tree->GetSelection()->Text(); };
  f.tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { f.heard << "up " + f.tree->GetSelection()->Text(); };
  // The first right click runs without the option, and both handlers see A. With it they see B,
  // yet after the click the selection is A again.
  QTest::mouseClick(f.Viewport(), Qt::RightButton, {}, f.At(f.b));
  f.tree->SetRightClickSelect(true);
  QTest::mouseClick(f.Viewport(), Qt::RightButton, {}, f.At(f.b));
  EXPECT_EQ(f.tree->GetSelection(), f.a);
  EXPECT_EQ(f.heard, QStringList({"down A", "up A", "down B", "up B"}));
}

TEST(OVCustomTreeView, ALongNodeShowsA79CharacterToolTip) {
  ShownTree f;
  // One hundred characters, so the tool tip has to cut the text.
  const QString text = QString("0123456789").repeated(10);
  f.b->SetText(text);
  EXPECT_EQ(f.b->ItemId()->data(0, Qt::ToolTipRole).toString(), text.left(79));
  f.b->SetText(text.left(79));  // shorter than 80: shown whole, as it does not fit
  EXPECT_EQ(f.b->ItemId()->data(0, Qt::ToolTipRole).toString(), text.left(79));
  f.b->SetText("short");
  EXPECT_FALSE(f.b->ItemId()->data(0, Qt::ToolTipRole).isValid());
}

TEST(OVCustomTreeView, ADragShowsItsImageAndTheDropTarget) {
  ShownTree f;
  // In this mode a press and a move are enough to start the drag; the test never calls for one
  // itself.
  f.tree->SetDragMode(dmAutomatic);
  f.tree->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  bool hadPixmap = false;
  TOVTreeNode* targetDuring = nullptr;
  // The hook is handed the drag and sends enter, move and drop itself. As sendEvent returns only
  // after the event has been handled, the target can be read between the move and the drop.
  TDragExecHookScope hook([&](QDrag& drag) {
    hadPixmap = !drag.pixmap().isNull();
    const QPoint over = f.At(f.b);
    QDragEnterEvent enter(over, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.Viewport(), &enter);
    QDragMoveEvent move(over, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.Viewport(), &move);
    targetDuring = f.tree->GetDropTarget();
    QDropEvent drop(QPointF(over), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.Viewport(), &drop);
  });
  const QPoint from = f.At(f.a);
  QTest::mousePress(f.Viewport(), Qt::LeftButton, {}, from);
  // Qt takes a movement for a drag only from startDragDistance on; two pixels more put the pointer
  // clearly beyond it.
  QTest::mouseMove(f.Viewport(), from + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, from);
  EXPECT_TRUE(hadPixmap);
  EXPECT_EQ(targetDuring, f.b);
  // The drop does not clear the mark, so B stays the target until it is set to null.
  EXPECT_TRUE(f.b->DropTarget());
  f.tree->SetDropTarget(nullptr);
  EXPECT_FALSE(f.b->DropTarget());
}

TEST(OVCustomTreeView, ANewWindowKeepsTheNodesWithoutChangeOrDeletionEvents) {
  ShownTree f;
  int x = 0;
  f.a1->SetData(&x);
  f.a->Expand(false);
  f.a1->SetSelected(true);
  f.tree->SetIndent(25);
  f.heard.clear();
  f.tree->OnChange = [&](TObject*, TOVTreeNode*) { f.heard << "change"; };
  f.tree->OnDeletion = [&](TObject*, TOVTreeNode*) { f.heard << "deletion"; };
  // This removes all nodes, and CreateWnd builds them anew. Pointers taken before, such as f.a1,
  // must not be used after this; the checks fetch the nodes again by index.
  f.tree->DestroyWnd();
  EXPECT_EQ(f.items->Count(), 0);
  f.tree->CreateWnd();
  EXPECT_EQ(f.Shape(), "A(a1 a2) B");
  TOVTreeNode* a1 = f.items->GetNodeFromIndex(1);
  EXPECT_EQ(a1->Data(), &x);
  EXPECT_TRUE(a1->Selected());
  EXPECT_TRUE(f.items->GetFirstNode()->Expanded());
  EXPECT_EQ(f.tree->GetTopItem(), f.items->GetFirstNode());
  EXPECT_EQ(f.tree->Indent(), 25);
  EXPECT_TRUE(f.heard.isEmpty());
}

}  // namespace

// Image events that set a node's index while it is painted (as the pickers'
// do) leave the tree idle once painted: an unchanged index repaints nothing.
TEST(OVTreeNodes, AnImageEventSettingTheSameIndexDoesNotPaintForever) {
  TreeFixture f;
  TImageList images(&f.form, 16, 16);
  QImage glyph(16, 16, QImage::Format_ARGB32);
  glyph.fill(Qt::red);
  images.Add(glyph);
  // Two images make both indexes used below valid, 0 at the start and 1 from the handler.
  images.Add(glyph);
  f.tree->SetImages(&images);
  TOVTreeNode* node = f.items->Add(nullptr, "A");
  node->SetImageIndex(0);
  // Both events use this handler, and it sets both indexes. The first call changes the image from
  // 0 to 1, which may cause another paint; later calls set what is already there and must cause
  // none.
  auto image = [](TObject*, TOVTreeNode* n) {
    n->SetImageIndex(1);
    n->SetSelectedIndex(1);
  };
  f.tree->OnGetImageIndex = image;
  f.tree->OnGetSelectedIndex = image;
  int paints = 0;
  struct TPaintCounter : QObject {
    int* paints;
    explicit TPaintCounter(int* p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*paints;
      // False lets the event go on to the viewport; true would swallow the paint that is being
      // counted.
      return false;
    }
  } counter(&paints);
  f.tree->viewport()->installEventFilter(&counter);
  f.form.Show();
  // Gives the window about a tenth of a second to appear and finish its first paints. The number
  // reached then must not grow during a second wait of the same length.
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  EXPECT_EQ(node->ImageIndex(), 1);
  const int settled = paints;
  EXPECT_GT(settled, 0);
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  EXPECT_EQ(paints, settled) << "painted again with nothing changed";
  f.tree->viewport()->removeEventFilter(&counter);
}
