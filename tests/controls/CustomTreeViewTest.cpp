#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// Each node as "text" with its children in brackets, roots side by side.
QString Shape(TOVTreeNode* first) {
  QStringList parts;
  for (TOVTreeNode* node = first; node; node = node->GetNextSibling()) {
    QString part = node->Text();
    if (node->Count() > 0) part += "(" + Shape(node->GetFirstChild()) + ")";
    parts << part;
  }
  return parts.join(' ');
}

struct TreeFixture {
  TForm form{nullptr};
  TOVCustomTreeView* tree = new TOVCustomTreeView(&form, &form);
  TOVTreeNodes* items = tree->Items();
  TreeFixture() { tree->SetBounds(0, 0, 300, 300); }
  QString Shape() const { return ::Shape(items->GetFirstNode()); }
  void LoadText(const QByteArray& text) {
    TMemoryStream stream;
    stream.WriteBuffer(text.constData(), int32_t(text.size()));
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
  EXPECT_EQ(b2->GetAbsoluteIndex(), 4);
  EXPECT_EQ(b2->GetIndex(), 2);
  EXPECT_EQ(b2->Level(), 1);
  EXPECT_EQ(b->IndexOf(b2), 2);
  EXPECT_EQ(a->IndexOf(b2), -1);
  EXPECT_EQ(f.items->GetNodeFromIndex(5)->Text(), "C");
  EXPECT_EQ(d->GetPrev()->Text(), "C");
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
  EXPECT_EQ(deleted, QStringList({"a11", "a1"}));
  EXPECT_TRUE(a->HasChildren());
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
  std::memcpy(&roots, stream.Memory(), 4);
  std::memcpy(&size, stream.Memory() + 4, 4);
  EXPECT_EQ(roots, 3);
  EXPECT_EQ(size, 27);

  TreeFixture g;
  stream.SetPosition(0);
  g.items->ReadData(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(g.Shape(), "A(" + QString(255, u'l') + " a2(a21)) B ");
  TOVTreeNode* ga = g.items->GetFirstNode();
  TOVTreeNode* ga1 = ga->GetFirstChild();
  EXPECT_EQ(ga->Data(), &x);
  EXPECT_EQ(g.items->GetNodeFromIndex(5)->Data(), &y);
  EXPECT_EQ(ga1->ImageIndex(), 3);
  EXPECT_EQ(ga1->SelectedIndex(), 4);
  EXPECT_EQ(ga1->StateIndex(), 1);
  EXPECT_EQ(ga1->OverlayIndex(), 2);
  EXPECT_EQ(ga1->ItemId()->OverlayMask, 3);
  EXPECT_TRUE(ga->Expanded());
  EXPECT_TRUE(ga1->GetNextSibling()->Expanded());
  TOVTreeNode* gb = ga->GetNextSibling();
  EXPECT_TRUE(gb->HasChildren());
  EXPECT_EQ(gb->Count(), 0);
  EXPECT_FALSE(gb->Expanded());

  // Assign goes through the same stream.
  TreeFixture h;
  h.items->Add(nullptr, "old");
  h.tree->SetTreeNodes(g.items);
  EXPECT_EQ(h.Shape(), g.Shape());
}

TEST(OVTreeNodes, DamagedNodeStreamsAreRefused) {
  TreeFixture f;
  f.items->AddChild(f.items->Add(nullptr, "A"), "a");
  TMemoryStream good;
  f.items->WriteData(good);
  auto withSize = [&](int32_t value) {
    auto stream = std::make_unique<TMemoryStream>();
    QByteArray bytes = good.Bytes();
    std::memcpy(bytes.data() + 4, &value, 4);
    stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
    stream->SetPosition(0);
    return stream;
  };
  TreeFixture g;
  for (int32_t size : {26, 283, -1, 29}) {  // 29: the length byte says 1
    auto stream = withSize(size);
    EXPECT_THROW(g.items->ReadData(*stream), EReadError) << size;
  }
  TMemoryStream cut;
  cut.WriteBuffer(good.Bytes().constData(), int32_t(good.Size() - 3));
  cut.SetPosition(0);
  EXPECT_THROW(g.items->ReadData(cut), EReadError);
}

TEST(OVTreeStrings, TheTextFormLoadsAndSavesLevelsByTabs) {
  TreeFixture f;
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
    f.LoadText(c.text);
    EXPECT_EQ(f.Shape(), c.shape) << c.text.constData();
  }
  EXPECT_TRUE(f.SaveText().endsWith("E\r\n"));

  try {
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
  EXPECT_EQ(lines.Add(QString(QChar(26))), 4);  // the end-of-file mark is no line
  EXPECT_EQ(f.Shape(), "A(B(C) D)");
  EXPECT_EQ(lines.Get(2), "\t\tC");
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
  z->SetText("a");
  EXPECT_EQ(g.Shape(), "y a(z1 z2)");

  // OnCompare decides the order: by length, longest first.
  g.tree->OnCompare = [](TObject*, TOVTreeNode* n1, TOVTreeNode* n2, int32_t, int32_t& compare) {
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
  for (const Case& m : std::vector<Case>{{naAddChildFirst, "A B(a1(a11 a12) b1) C"},
                                         {naAdd, "A B C a1(a11 a12)"},
                                         {naAddFirst, "a1(a11 a12) A B C"},
                                         {naInsert, "A a1(a11 a12) B C"},
                                         {naAddChild, "A B(b1 a1(a11 a12)) C"}}) {
    if (m.mode == naInsert || m.mode == naAddChild || m.mode == naAddChildFirst) a1->MoveTo(b, m.mode);
    else a1->MoveTo(a, m.mode);
    QString shape = f.Shape();
    if (m.mode != naAddChild && m.mode != naAddChildFirst) shape.replace("B(b1)", "B");
    EXPECT_EQ(shape, m.shape) << m.mode;
  }
  EXPECT_TRUE(changes.isEmpty());  // moves raise no change events
  EXPECT_EQ(f.items->Count(), 7);
}

}  // namespace
