// The colour memo: colour texts, the runs its rules give for a text, what a
// paint puts on the screen at those characters, and the hot spots.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <functional>

#include "controls/ColMemo.h"
#include "platform/vcl/Forms.h"

namespace {

// Builds one expected run. Both ends are inclusive character positions, so Span(0, 4, ...) covers
// the five letters of "begin".
TKeyDescr Span(int start, int end, TColor color, uint8_t z, uint8_t key = 0) { return {start, end, color, z, key}; }

std::ostream& operator<<(std::ostream& out, const TKeyDescr& r) {
  // The colour goes out in hexadecimal, and std::dec must follow it because std::hex sticks to the
  // stream and would change the numbers after it. The int() makes a byte-sized ZOrder print as a
  // number instead of a character.
  return out << "[" << r.StartPos << "," << r.EndPos << " #" << std::hex << r.Color << std::dec << " z"
             << int(r.ZOrder) << (r.IsKey ? " key" : "") << "]";
}

// Gives each test a memo that fills a shown form. TearDown deletes only the form, to which the
// memo was handed when it was built.
class ColorMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr);
    form->resize(420, 260);
    memo = new TColorMemo(form, form);
    memo->SetBounds(0, 0, 420, 260);
    // A fixed pixel size keeps the glyphs equally large whatever the screen's resolution; the
    // paint test compares pixel counts with fixed limits.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
    memo->setFont(font);
    form->show();
    // Cursor rectangles, grabs and mouse events need a window that is really shown. If this fails,
    // gtest skips the test body but still runs TearDown, so the form is freed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override { delete form; }

  TForm* form = nullptr;
  TColorMemo* memo = nullptr;
};

}  // namespace

TEST(StrToRuleColorTest, NamesHexadecimalTextsAndWhiteForAnythingElse) {
  // The digits are read as red, green, blue, with "#", "$" or nothing before them, while a TColor
  // keeps red in its lowest byte. So "#123456" becomes 0x563412, and "$0000FF" is blue. Case and
  // outer blanks do not matter.
  const std::pair<const char*, TColor> cases[] = {
      {"#00FF00", clLime}, {"00ff00", clLime},  {"lime", clLime},     {"  LiMe ", clLime},
      {"#FF0000", clRed},  {"$0000FF", clBlue}, {"navy", clNavy},     {"fuchsia", clFuchsia},
      {"gray", clGray},    {"#123456", 0x563412}, {"no colour", clWhite}, {"", clWhite},
      {"12$34", clWhite},  {"#GG0000", clWhite}};
  for (const auto& [text, color] : cases)
    EXPECT_EQ(StrToRuleColor(QString::fromLatin1(text)), color) << text;
}

TEST_F(ColorMemoTest, RulesGiveTheirRunsForAText) {
  struct TCase {
    const char* what;
    std::function<void(TColorMemo&)> setUp;
    QString text;
    std::vector<TKeyDescr> runs;
  };
  // Returns a set-up step that adds one keyword rule. The inner lambda captures by copy, because
  // these parameters are gone by the time the case runs it.
  auto keywords = [](QStringList lines, bool partWord = false, uint8_t z = 1) {
    return [=](TColorMemo& m) {
      TColorRule& rule = m.ColorRules().Add();
      rule.KeyDrawingType = dtKeyShow;
      rule.ZOrder = z;
      rule.PartWord = partWord;
      rule.SetKeywords(lines);
    };
  };
  // The same for block rules, whose lines read begin;end;colour. With dtBeginLineEnd there is no
  // end key: ";;gray" is the key ";", a separator and the colour.
  auto blocks = [](QStringList lines, TKeyDrawingType type = dtBeginEnd, uint8_t z = 0) {
    return [=](TColorMemo& m) {
      TColorRule& rule = m.ColorRules().Add();
      rule.KeyDrawingType = type;
      rule.ZOrder = z;
      if (type == dtBeginEnd) rule.SetKeyBegEnd(lines);
      else rule.SetKeyLineEnd(lines);
    };
  };
  // Positions count a line break as one character. In "a {b\nc} d {e" the brace stands at 2, the
  // break at 4 and the closing brace at 6, which gives the run 2 to 6.
  const TCase cases[] = {
      {"whole words without regard to case; a digit is no letter",
       keywords({QStringLiteral("begin;blue"), QStringLiteral("end;navy")}),
       QStringLiteral("Begin beginning rebegin END begin1"),
       {Span(0, 4, clBlue, 1, 1), Span(24, 26, clNavy, 1, 1), Span(28, 32, clBlue, 1, 1)}},
      {"inside words too", keywords({QStringLiteral("begin;blue")}, true), QStringLiteral("beginning"),
       {Span(0, 4, clBlue, 1, 1)}},
      {"a keyword without colour takes the default one", keywords({QStringLiteral("loop")}),
       QStringLiteral("Do Loop"), {Span(3, 6, clRed, 1, 1)}},
      {"a block across lines; one without its end colours nothing", blocks({QStringLiteral("{;};green")}),
       QStringLiteral("a {b\nc} d {e"), {Span(2, 6, clGreen, 0)}},
      {"pairs after an empty line are never used",
       blocks({QStringLiteral("<;>;red"), QStringLiteral("nothing"), QStringLiteral("{;};green")}),
       QStringLiteral("<a> {b}"), {Span(0, 2, clRed, 0)}},
      {"a line-end key to the end of its line", blocks({QStringLiteral(";;gray")}, dtBeginLineEnd),
       QStringLiteral("x = 1 ; note\ny ; more"), {Span(6, 11, clGray, 0), Span(15, 20, clGray, 0)}},
      {"a higher rule wins over a lower one",
       [&](TColorMemo& m) {
         // The green block alone would be one run from 0 to 4. The keyword at 1 to 3 has the
         // higher ZOrder and cuts it into three.
         blocks({QStringLiteral("{;};green")})(m);
         keywords({QStringLiteral("foo;red")})(m);
       },
       QStringLiteral("{foo}"), {Span(0, 0, clGreen, 0), Span(1, 3, clRed, 1, 1), Span(4, 4, clGreen, 0)}},
      {"hot spots: markers and the text between",
       [](TColorMemo& m) {
         // The markers \x1E and \x1F count as characters of the text, here at 4 and 11. The last
         // \x1E has no closing marker and gets no run. The blue of the text between is not set
         // here, so it is the default.
         m.HotSpot.Active = true;
         m.HotSpot.MarkerColor = clLime;
       },
       QStringLiteral("See \x1EItem 5\x1F now \x1Eopen"),
       {Span(4, 4, clLime, ZHotSpotMarker), Span(5, 10, clBlue, ZHotSpotText), Span(11, 11, clLime, ZHotSpotMarker)}},
      {"tabs keep what lies over them",
       [&](TColorMemo& m) {
         m.SetWantTabs(true);
         blocks({QStringLiteral("{;};green")})(m);
       },
       QStringLiteral("{a\tb}"), {Span(0, 1, clGreen, 0), Span(2, 2, clWindow, ZTab), Span(3, 4, clGreen, 0)}},
  };
  // All cases share one memo, so rules, hot spot and tab setting go back to their start first;
  // otherwise a case would also see the runs of the one before.
  for (const TCase& c : cases) {
    memo->ColorRules().Clear();
    memo->HotSpot = THotSpot{};
    memo->SetWantTabs(false);
    c.setUp(*memo);
    memo->setPlainText(c.text);
    EXPECT_EQ(memo->ComputeRuns(), c.runs) << c.what;
  }
}

TEST_F(ColorMemoTest, TheSelectionIsNeverColouredAndListsChangedDirectlyAreCompiledWithinTwoPaints) {
  TColorRule& rule = memo->ColorRules().Add();
  rule.KeyDrawingType = dtKeyShow;
  rule.ZOrder = 1;
  rule.SetKeywords({QStringLiteral("begin;blue")});
  memo->setPlainText(QStringLiteral("begin end"));
  QTextCursor caret = memo->textCursor();
  caret.setPosition(0);
  // Positions lie between characters: from 0 to 3 selects the characters 0 to 2. The rest of the
  // keyword, 3 to 4, keeps its colour and still counts as a key.
  caret.setPosition(3, QTextCursor::KeepAnchor);
  memo->setTextCursor(caret);
  EXPECT_EQ(memo->ComputeRuns(), (std::vector{Span(0, 2, clWindow, ZSelection), Span(3, 4, clBlue, 1, 1)}));

  caret.clearSelection();
  memo->setTextCursor(caret);
  // This changes the list itself and bypasses SetKeywords, so the rule may not know of the new
  // word yet. A first result with only "begin" is accepted; the second call must find both.
  rule.Keywords << QStringLiteral("end;red");
  std::vector<TKeyDescr> runs = memo->ComputeRuns();
  if (runs.size() == 1) runs = memo->ComputeRuns();
  EXPECT_EQ(runs, (std::vector{Span(0, 4, clBlue, 1, 1), Span(6, 8, clRed, 1, 1)}));
}

TEST_F(ColorMemoTest, AnEventRuleTakesTheRangesOfItsHandlerOnlyWithAnArray) {
  TColorRule& rule = memo->ColorRules().Add();
  rule.KeyDrawingType = dtEventDraw;
  rule.ZOrder = 3;
  int calls = 0;
  memo->OnDraw = [&](TColorRule*, int fromPos, std::vector<TKeyDescr>& items, int& count) {
    ++calls;
    EXPECT_EQ(fromPos, 0);
    // The handler writes by index and never resizes, so the array must already have room for both
    // entries; count tells how many of them are valid.
    items[0] = Span(2, 3, clPurple, 0);
    items[1] = Span(5, 5, clTeal, 7);
    count = 2;
  };
  memo->setPlainText(QStringLiteral("abcdefgh"));
  EXPECT_TRUE(memo->ComputeRuns().empty());
  EXPECT_EQ(calls, 0);
  // Until a limit is set the handler is not called at all. Afterwards the range left at ZOrder 0
  // comes back with the rule's 3, while the one that names 7 keeps it.
  memo->SetColorLimMax(4);
  EXPECT_EQ(memo->ComputeRuns(), (std::vector{Span(2, 3, clPurple, 3), Span(5, 5, clTeal, 7)}));
}

TEST_F(ColorMemoTest, APaintDrawsTheRunsAtTheirCharactersAndMarkersAsBlocks) {
  TColorRule& rule = memo->ColorRules().Add();
  rule.KeyDrawingType = dtKeyShow;
  rule.ZOrder = 1;
  rule.SetKeywords({QStringLiteral("begin;red")});
  memo->HotSpot.Active = true;
  memo->HotSpot.MarkerColor = clLime;
  memo->setPlainText(QStringLiteral("begin plain\n\x1EItem 5\x1F"));
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  const QImage shot = memo->viewport()->grab().toImage();
  // Saves the picture for viewing when the variable is set; the checks below do not depend on it.
  if (const QByteArray dir = qgetenv("OV_SHOT_DIR"); !dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/color_memo.png"));
  // The rectangle from the left edge of character start to just before the character after end. It
  // takes its height from the first position, so both ends must be on the same line.
  auto rectOf = [&](int start, int end) {
    QTextCursor at(memo->document());
    at.setPosition(start);
    const QRect first = memo->cursorRect(at);
    at.setPosition(end + 1);
    return QRect(first.topLeft(), QPoint(memo->cursorRect(at).left() - 1, first.bottom()));
  };
  auto count = [&](const QRect& rect, const std::function<bool(QColor)>& is) {
    int n = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        if (is(shot.pixelColor(x, y))) ++n;
    return n;
  };
  // The limits are loose because antialiasing blends the edges of a letter with the background.
  auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
  auto blueish = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
  auto lime = [](QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
  EXPECT_GT(count(rectOf(0, 4), reddish), 10);
  EXPECT_EQ(count(rectOf(6, 10), reddish), 0);
  const QRect marker = rectOf(12, 12);
  // A letter would fill only a small part of its cell; more than half in lime shows that the
  // marker is painted as a block.
  EXPECT_GT(count(marker, lime), marker.width() * marker.height() / 2);
  EXPECT_GT(count(rectOf(13, 18), blueish), 10);
}

TEST_F(ColorMemoTest, AHotSpotShowsTheHandAndAClickReportsItsText) {
  memo->HotSpot.Active = true;
  QString clicked;
  memo->OnHotSpotClick = [&](TColorMemo*, const QString& text) { clicked = text; };
  memo->setPlainText(QStringLiteral("plain \x1EItem 5\x1F plain"));
  QTextCursor at(memo->document());
  // Position 9 lies before the "e" of "Item". The two extra pixels move the point off the boundary
  // and into that letter.
  at.setPosition(9);
  const QPoint inside = memo->cursorRect(at).center() + QPoint(2, 0);
  at.setPosition(2);
  const QPoint outside = memo->cursorRect(at).center() + QPoint(2, 0);
  QTest::mouseMove(memo->viewport(), outside);
  EXPECT_NE(memo->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, outside);
  // Still null means the handler has not assigned anything.
  EXPECT_TRUE(clicked.isNull());
  QTest::mouseMove(memo->viewport(), inside);
  EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(clicked, QStringLiteral("Item 5"));
}
