/*
 * Drives a rich edit that turns tagged links in its text into clickable ranges, and checks the
 * counting of positions in TOVRichEdit. The fixture shows a real window, because the click and
 * cursor tests send mouse events to points worked out from the laid-out text. Text goes in through
 * SetText or the Paragraphs collection, and the tests compare the shown text, the links' ranges
 * and the recorded clicks. Link positions are 1-based, while SelStart, a paragraph's StartPos and
 * CharacterAt are 0-based, hence the many "- 1" steps. A paragraph break counts as two characters
 * in both.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <vector>

#include "controls/OVHyperLinkRichEdit_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// One call of OnLinkClick. Both paragraph and link are 0-based indexes, so link is not the
// LinkNumber, which starts at 1 for links without a number of their own.
struct TClick {
  int paragraph;
  int link;
  QString text;
  friend bool operator==(const TClick&, const TClick&) = default;
};

// Lets a failed comparison of click lists print as "0/1 yy" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TClick& click) {
  return out << click.paragraph << "/" << click.link << " " << click.text.toStdString();
}

class OVHyperLinkRichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    // The form is owner and parent of the edit, so freeing the form in TearDown also frees the
    // edit.
    edit = new TOVHyperLinkRichEdit(form, form);
    edit->SetBounds(0, 0, 400, 300);
    edit->OnLinkClick = [this](TObject* sender, int paragraph, int link, const QString& text) {
      EXPECT_EQ(sender, edit);
      clicks.push_back({paragraph, link, text});
    };
    form->show();
    // A fatal failure here skips the test body but still runs TearDown. Without an exposed window
    // the mouse positions used later would have no dependable layout behind them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override { form->Free(); }

  // The middle of the character at a position of the text, in the viewport.
  QPoint CharacterAt(int position) const {
    // DocumentPosition translates first, because a QTextDocument counts a paragraph break as one
    // position and the control's text counts it as two. The x is halfway between the cursor before
    // and after the character. The position must therefore be a character, not a break, or the
    // second cursor would land on the next line.
    QTextCursor cursor(edit->document());
    cursor.setPosition(edit->DocumentPosition(position));
    const QRect left = edit->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect right = edit->cursorRect(cursor);
    return {(left.x() + right.x()) / 2, left.center().y()};
  }
  // The text the control shows in a link's range.
  QString Shown(const TOVHyperLink* link) const { return edit->Text().mid(link->StartPos() - 1, link->Text().size()); }
  void Press(Qt::MouseButton button, QPoint at) {
    QTest::mousePress(edit->viewport(), button, {}, at);
    QTest::mouseRelease(edit->viewport(), button, {}, at);
  }

  TForm* form = nullptr;
  TOVHyperLinkRichEdit* edit = nullptr;
  std::vector<TClick> clicks;
};

TEST_F(OVHyperLinkRichEditTest, TheWindowTextBecomesOneParagraphWithoutItsMarkup) {
  edit->SetText("A <a>B<\\A> C");
  EXPECT_EQ(edit->Text(), "A B C");
  ASSERT_EQ(edit->GetParagraphCount(), 1);
  ASSERT_EQ(edit->GetLinkCount(), 1);
  EXPECT_EQ(edit->GetParagraphText(0), "A <a>B<\\A> C");
  EXPECT_EQ(edit->Paragraphs().GetText(), "A <a>B<\\A> C");
  const TOVHyperLink* link = edit->Paragraphs().Items(0)->GetHyperLink(0);
  // The range is inclusive at both ends, so a link of one character starts and ends at the same
  // position, here the third character of "A B C".
  EXPECT_EQ(link->StartPos(), 3);
  EXPECT_EQ(link->EndPos(), 3);
  EXPECT_EQ(link->Text(), "B");
  EXPECT_EQ(link->LinkNumber(), 1);
  EXPECT_EQ(link->Paragraph(), edit->Paragraphs().Items(0));
  // The lookup by position takes the same 1-based count: 3 is the "B", 2 is the blank before it
  // and belongs to no link.
  EXPECT_EQ(edit->Paragraphs().GetLink(3), link);
  EXPECT_EQ(edit->Paragraphs().GetLink(2), nullptr);
}

TEST_F(OVHyperLinkRichEditTest, LinksAreNumberedAsWrittenOrByTheirPlaceAndBadMarkupStaysText) {
  // One markup, the text it must show and the numbers its links must get. An empty list means that
  // no link was recognised and the tags stay visible.
  struct TCase {
    const char* markup;
    const char* shown;
    std::vector<int> numbers;
  };
  // A link takes the integer written in its opening tag, negative ones included. Without one it
  // takes its place in the paragraph counted from 1, so the link after number 7 in the first case
  // gets 2, not 8.
  const TCase cases[] = {
      {"<a7>plan<\\A> and <a>order<\\A>", "plan and order", {7, 2}},
      {"<a-3>x<\\A>", "x", {-3}},
      {"see <a>the plan", "see <a>the plan", {}},               // no closing tag
      {"<a7x>plan<\\A>", "<a7x>plan<\\A>", {}},                 // no integer
      {"<a>one<\\A> <a>two", "one <a>two", {1}},                // the second has no closing tag
      {"<abc <a>x<\\A>", "<abc x", {1}},                        // the first ">" ends "<abc <a": no integer
      {"plain text", "plain text", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.markup);
    edit->SetText(c.markup);
    EXPECT_EQ(edit->Text(), c.shown);
    const TOVParagraphText* paragraph = edit->Paragraphs().Items(0);
    EXPECT_EQ(paragraph->DisplayText(), c.shown);
    std::vector<int> numbers;
    for (int i = 0; i < paragraph->GetLinkCount(); ++i) {
      numbers.push_back(paragraph->GetHyperLink(i)->LinkNumber());
      EXPECT_EQ(Shown(paragraph->GetHyperLink(i)), paragraph->GetLinkText(i));
    }
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(OVHyperLinkRichEditTest, ALongerLinkTextMovesTheLaterLinksOfItsParagraphAndOfLaterOnes) {
  edit->Paragraphs().Add("one <a>x<\\A> and <a>y<\\A>");
  edit->Paragraphs().Add("two <a>z<\\A>");
  EXPECT_EQ(edit->Text(), "one x and y\r\ntwo z");
  TOVParagraphText* first = edit->Paragraphs().Items(0);
  TOVParagraphText* second = edit->Paragraphs().Items(1);
  // "one x and y" has 11 characters and its break counts 2, so the second paragraph starts at 13,
  // counted from 0. The link after "two " is then at 17 from 0, which is 18 in the 1-based count
  // of links.
  EXPECT_EQ(second->StartPos(), 13);
  const int yStart = first->GetHyperLink(1)->StartPos();
  const int zStart = second->GetHyperLink(0)->StartPos();
  EXPECT_EQ(zStart, 18);

  // Six characters replace one, so whatever follows moves by 5: y goes from 11 to 16, z from 18 to
  // 23 and the second paragraph from 13 to 18. The changed link keeps its start at 5 and now ends
  // at 10.
  first->SetLinkText(0, "longer");
  EXPECT_EQ(edit->Text(), "one longer and y\r\ntwo z");
  EXPECT_EQ(first->DisplayText(), "one longer and y");
  EXPECT_EQ(first->GetHyperLink(0)->EndPos(), 10);
  EXPECT_EQ(first->GetHyperLink(1)->StartPos(), yStart + 5);
  EXPECT_EQ(second->GetHyperLink(0)->StartPos(), zStart + 5);
  EXPECT_EQ(second->StartPos(), 18);
  for (const TOVHyperLink* link : {first->GetHyperLink(0), first->GetHyperLink(1), second->GetHyperLink(0)})
    EXPECT_EQ(Shown(link), link->Text());
  // Replacing and painting the link text must not leave a selection behind.
  EXPECT_EQ(edit->SelLength(), 0);
  // The new text is painted as a link.
  edit->SetSelStart(first->GetHyperLink(0)->EndPos() - 1);
  edit->SetSelLength(1);
  EXPECT_TRUE(edit->SelAttributes().Style().Contains(fsUnderline));

  // A shorter one moves them back.
  first->SetLinkText(0, "x");
  // The link text shrinks by 5 again, which brings z back to exactly 18.
  EXPECT_EQ(second->GetHyperLink(0)->StartPos(), zStart);
  EXPECT_EQ(Shown(second->GetHyperLink(0)), "z");
}

TEST_F(OVHyperLinkRichEditTest, AClickOnALinkNamesItsParagraphLinkAndTextAndBetweenLinksNothing) {
  edit->Paragraphs().Add("one <a>x<\\A> and <a>yy<\\A>");
  edit->Paragraphs().Add("two <a>z<\\A>");
  const TOVHyperLink* y = edit->Paragraphs().Items(0)->GetHyperLink(1);
  const TOVHyperLink* z = edit->Paragraphs().Items(1)->GetHyperLink(0);

  // Takes the last character of "yy", so the inclusive end of the range is tested too.
  Press(Qt::LeftButton, CharacterAt(y->EndPos() - 1));
  Press(Qt::LeftButton, CharacterAt(z->StartPos() - 1));
  Press(Qt::LeftButton, CharacterAt(y->StartPos() - 3));  // inside "and"
  // A right click on a link raises no OnLinkClick, so the list below has two entries for four
  // presses.
  Press(Qt::RightButton, CharacterAt(z->StartPos() - 1));
  EXPECT_EQ(clicks, (std::vector<TClick>{{0, 1, "yy"}, {1, 0, "z"}}));

  // The right button marks the paragraph; nothing under it marks none.
  EXPECT_EQ(edit->ClickedParagraph(), edit->Paragraphs().Items(1));
  Press(Qt::RightButton, CharacterAt(1));
  EXPECT_EQ(edit->ClickedParagraph(), edit->Paragraphs().Items(0));
  // A point near the bottom of the viewport, well below the two lines of text.
  Press(Qt::RightButton, {5, edit->viewport()->height() - 5});
  EXPECT_EQ(edit->ClickedParagraph(), nullptr);
}

TEST_F(OVHyperLinkRichEditTest, TheHandShowsOverALinkAndTheTextCursorElsewhere) {
  edit->SetText("go <a>here<\\A> now");
  // The shown text is "go here now": 4 and 5 lie inside "here", 1 is the "o" of "go".
  QTest::mouseMove(edit->viewport(), CharacterAt(4));
  EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(edit->viewport(), CharacterAt(1));
  EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::IBeamCursor);
  // The changed cursor is checked after another move over the link, to a different character than
  // before.
  edit->HyperLinkAttributes().Cursor = crHelp;
  QTest::mouseMove(edit->viewport(), CharacterAt(5));
  EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(OVHyperLinkRichEditTest, TwoLinesGivenToTheCollectionMakeOneParagraph) {
  // Unlike two calls of Add, a single SetText on the collection keeps both lines in one paragraph.
  // Its links are then numbered across the line break, and a click in the second line reports
  // paragraph 0, link 1.
  edit->Paragraphs().SetText("L1 <a>x<\\A>\r\nL2 <a>y<\\A>");
  EXPECT_EQ(edit->GetParagraphCount(), 1);
  EXPECT_EQ(edit->Text(), "L1 x\r\nL2 y");
  EXPECT_EQ(edit->Paragraphs().GetText(), "L1 <a>x<\\A>\r\nL2 <a>y<\\A>");
  const TOVParagraphText* paragraph = edit->Paragraphs().Items(0);
  ASSERT_EQ(paragraph->GetLinkCount(), 2);
  // "L1 x" gives 4, the break 2 and "L2 " 3, so "y" is the tenth character.
  EXPECT_EQ(paragraph->GetHyperLink(1)->StartPos(), 10);  // the line break counts 2
  EXPECT_EQ(Shown(paragraph->GetHyperLink(1)), "y");
  Press(Qt::LeftButton, CharacterAt(9));
  EXPECT_EQ(clicks, (std::vector<TClick>{{0, 1, "y"}}));
}

TEST_F(OVHyperLinkRichEditTest, LinksAreBlueAndUnderlinedAndTheRestIsNot) {
  edit->SetText("plain <a>link<\\A> plain");
  // "plain " has 6 characters, so the selection 6 to 9 is exactly the link. A selection reaching
  // into the plain text would mix two formats.
  edit->SetSelStart(6);
  edit->SetSelLength(4);
  EXPECT_EQ(edit->SelText(), "link");
  EXPECT_EQ(edit->SelAttributes().Color(), clBlue);
  EXPECT_EQ(edit->SelAttributes().Style(), TFontStyles{fsUnderline});
  EXPECT_EQ(edit->SelAttributes().Name(), edit->font().family());
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  EXPECT_NE(edit->SelAttributes().Color(), clBlue);
  EXPECT_TRUE(edit->SelAttributes().Style().Empty());
  // Attributes at creation: the control's font, blue, underlined, the hand.
  const TOVHyperLinkTextAttributes& attributes = edit->HyperLinkAttributes();
  EXPECT_EQ(attributes.Name, edit->font().family());
  EXPECT_EQ(attributes.Size, qRound(edit->font().pointSizeF()));
  EXPECT_EQ(attributes.Cursor, crHandPoint);
  EXPECT_TRUE(attributes.ConsistentAttributes().Empty());

  // Other attributes apply the next time links are painted.
  edit->HyperLinkAttributes().Color = clRed;
  edit->HyperLinkAttributes().Style = {fsBold};
  edit->UpdateHyperLinkAttributes();
  // Two characters from position 1 were selected before the repaint. Afterwards nothing is
  // selected and the caret stands at the start.
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->SelStart(), 0);
  edit->SetSelStart(7);
  edit->SetSelLength(1);
  EXPECT_EQ(edit->SelAttributes().Color(), clRed);
  EXPECT_EQ(edit->SelAttributes().Style(), TFontStyles{fsBold});
}

TEST_F(OVHyperLinkRichEditTest, InsertedParagraphsShowInPlaceAndMoveTheLaterLinks) {
  edit->Paragraphs().Add("first <a>a<\\A>");
  edit->Paragraphs().Add("last <a>b<\\A>");
  // This pointer is used again after the insertions, so it relies on the collection keeping its
  // existing link objects when paragraphs are added before them.
  const TOVHyperLink* b = edit->Paragraphs().Items(1)->GetHyperLink(0);
  const int bStart = b->StartPos();

  edit->Paragraphs().Insert(1, "middle <a>m<\\A>");
  EXPECT_EQ(edit->Text(), "first a\r\nmiddle m\r\nlast b");
  // "middle m" is 8 characters and its break 2, so the link behind it moves by 10.
  EXPECT_EQ(b->StartPos(), bStart + 10);
  edit->Paragraphs().Insert(0, "top");
  // Four paragraphs exist by now, so index 4 equals the count and appends. Index 9 further down
  // lies beyond the count of 5 and throws, leaving the collection as it was.
  edit->Paragraphs().Insert(4, "end <a>e<\\A>");
  EXPECT_EQ(edit->Text(), "top\r\nfirst a\r\nmiddle m\r\nlast b\r\nend e");
  for (int p = 0; p < edit->GetParagraphCount(); ++p)
    for (int l = 0; l < edit->Paragraphs().Items(p)->GetLinkCount(); ++l) {
      const TOVHyperLink* link = edit->Paragraphs().Items(p)->GetHyperLink(l);
      EXPECT_EQ(Shown(link), link->Text()) << p << " " << l;
      edit->SetSelStart(link->StartPos() - 1);
      edit->SetSelLength(1);
      EXPECT_EQ(edit->SelAttributes().Color(), clBlue) << p;
    }
  // The inserted text next to a link is not painted as one.
  edit->SetSelStart(edit->Paragraphs().Items(2)->StartPos());
  edit->SetSelLength(6);
  EXPECT_EQ(edit->SelText(), "middle");
  EXPECT_TRUE(edit->SelAttributes().Style().Empty());
  EXPECT_THROW(edit->Paragraphs().Insert(9, "x"), EListError);
  EXPECT_EQ(edit->GetParagraphCount(), 5);
}

TEST_F(OVHyperLinkRichEditTest, ParagraphsKeepTheirObjectsAndCopies) {
  // A local object that is gone before TearDown frees the edit, so the test holds only while the
  // collection does not own the objects it is given.
  TObject marker;
  EXPECT_EQ(edit->Paragraphs().AddObject("p <a>1<\\A>", &marker), 0);
  edit->Paragraphs().Add("q");
  EXPECT_EQ(edit->Paragraphs().GetUserDataObject(0), &marker);
  EXPECT_EQ(edit->Paragraphs().GetUserDataObject(1), nullptr);
  // Assigning an item copies markup and object into the paragraph at index 1, whose links then get
  // positions that fit its own place.
  edit->Paragraphs().SetItems(1, edit->Paragraphs().Items(0));
  EXPECT_EQ(edit->Paragraphs().GetUserDataObject(1), &marker);
  EXPECT_EQ(edit->GetParagraphText(1), "p <a>1<\\A>");
  EXPECT_EQ(edit->Paragraphs().Items(1)->GetHyperLink(0)->StartPos(), 8);  // after "p 1", its break and "p "
  // Setting a paragraph's text rebuilds its links; the shown text stays.
  edit->SetParagraphText(0, "<a>new<\\A>");
  EXPECT_EQ(edit->Paragraphs().Items(0)->DisplayText(), "new");
  // The second line still reads "q" although item 1 now holds the markup of item 0: neither
  // SetItems nor SetParagraphText touches the shown text, while SetLinkText does.
  EXPECT_EQ(edit->Text(), "p 1\r\nq");
}

TEST_F(OVHyperLinkRichEditTest, ClearAndAnEmptyTextRemoveTheParagraphs) {
  edit->SetText("x <a>y<\\A>");
  // Marks the paragraph first, so that Clear has something to forget. Otherwise ClickedParagraph
  // would go on pointing at a paragraph that is no longer in the collection.
  Press(Qt::RightButton, CharacterAt(0));
  ASSERT_NE(edit->ClickedParagraph(), nullptr);
  edit->Clear();
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->GetParagraphCount(), 0);
  EXPECT_EQ(edit->ClickedParagraph(), nullptr);
  // The cleared text ended in a link, whose underline must not carry over to the empty control.
  EXPECT_FALSE(edit->SelAttributes().Style().Contains(fsUnderline));

  edit->SetText("x <a>y<\\A>");
  edit->SetText("");
  // An empty text leaves no paragraph at all, rather than one empty paragraph.
  EXPECT_EQ(edit->GetParagraphCount(), 0);
  EXPECT_EQ(edit->GetLinkCount(), 0);
}

TEST(OVHyperLinkRichEdit, AControlWithoutAParentKeepsItsParagraphs) {
  // Works without the fixture: no owner, no parent and no shown window, yet the text and links
  // must be there.
  TOVHyperLinkRichEdit edit(nullptr);
  edit.Paragraphs().Add("a <a>b<\\A>");
  EXPECT_EQ(edit.Text(), "a b");
  EXPECT_EQ(edit.GetLinkCount(), 1);
}

TEST(OVRichEdit, PositionsCountEveryParagraphBreakAsTwo) {
  TOVRichEdit edit(nullptr);
  edit.SetText("ab\r\ncd\nef");
  // A lone line feed comes back as a full two-character break.
  EXPECT_EQ(edit.Text(), "ab\r\ncd\r\nef");
  // Counted from 0, "c" is at 4 after "ab" and its break. Five characters from there are "cd", the
  // break at 6 and 7, and "e".
  edit.SetSelStart(4);
  edit.SetSelLength(5);
  EXPECT_EQ(edit.SelText(), "cd\r\ne");
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 5);
  // Selects just the break at 2 and 3, so replacing it joins the first two lines.
  edit.SetSelStart(2);
  edit.SetSelLength(2);
  edit.SetSelText("-");
  EXPECT_EQ(edit.Text(), "ab-cd\r\nef");
  // A start beyond the end is cut back to the text length: "ab-cd" 5, break 2, "ef" 2, together 9.
  edit.SetSelStart(100);
  EXPECT_EQ(edit.SelStart(), 9);

  edit.DefAttributes().SetSize(14);
  edit.DefAttributes().SetStyle({fsItalic});
  EXPECT_EQ(edit.DefAttributes().Size(), 14);
  EXPECT_EQ(edit.DefAttributes().Style(), TFontStyles{fsItalic});
  edit.SetSelStart(0);
  edit.SetSelLength(2);
  EXPECT_EQ(edit.SelAttributes().Size(), 14);  // text without its own size takes the default
}

}  // namespace
