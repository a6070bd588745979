// The colour memo.
//
// - Colour memo (`controls/ColMemo`): `TColorMemo` on `TMemo`; rules (`TDrawRules` of `TColorRule`: keywords,
//   begin/end blocks, line-end keys, `OnDraw` ranges) compiled from their lines by `StrToRuleColor`; `ComputeRuns`
//   collects hot spots, tabs, the caret line (`RedrawAlways`), rules and selection into the colour map and gives
//   the runs; `paintEvent` lets the edit paint, then draws the runs below z 254 at the characters' cursor
//   rectangles, line by line (no line wrap). Positions count one character between lines ("\n", not CR LF).
//   Hot-spot cursor: the pointing hand; the memo always colours.

#include "controls/ColMemo.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtWidgets/QScrollBar>
#include <algorithm>

namespace {

// The platform's letters for whole-word tests: "@" to "Z" and "a" to "z".
bool IsWordLetter(QChar c) {
  // Digits, the underscore and accented letters do not count, so a keyword IF followed by 2 is
  // still taken as a whole word.
  const char16_t u = c.unicode();
  return (u >= u'@' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Both ends are inclusive. An end before the start means an empty range and is dropped, for
// example the text between two adjacent hot-spot markers.
void AddRange(std::vector<TKeyDescr>& list, int start, int end, TColor color, uint8_t z, uint8_t isKey = 0) {
  if (end < start) return;
  list.push_back(TKeyDescr{start, end, color, z, isKey});
}

}  // namespace

// Turns a rule line's colour text into a colour: first as a name, then as a hexadecimal number.
// Text that is neither, the empty text included, gives white, so callers that want a default test
// for empty text themselves.
TColor StrToRuleColor(const QString& given) {
  const QString text = given.trimmed().toUpper().left(10);
  static const std::pair<const char*, TColor> names[] = {
      {"BLACK", clBlack}, {"MAROON", clMaroon}, {"GREEN", clGreen},   {"OLIVE", clOlive},
      {"NAVY", clNavy},   {"PURPLE", clPurple}, {"TEAL", clTeal},     {"GRAY", clGray},
      {"SILVER", clSilver}, {"RED", clRed},     {"LIME", clLime},     {"YELLOW", clYellow},
      {"BLUE", clBlue},   {"FUCHSIA", clFuchsia}, {"AQUA", clAqua},   {"WHITE", clWhite}};
  for (const auto& [name, color] : names)
    if (text == QLatin1String(name)) return color;
  QString hex = text;
  if (const int sharp = hex.indexOf(u'#'); sharp >= 0) hex.remove(sharp, 1);
  // "$" marks hexadecimal; anywhere but in front it makes no number.
  if (hex.startsWith(u'$')) hex.remove(0, 1);
  bool ok = false;
  const uint value = hex.toUInt(&ok, 16);
  // For example #FF8000 is read as FF8000 and returned as 0080FF. Eight digits are accepted up to
  // 7FFFFFFF, and the top byte stays where it is.
  if (!ok || hex.isEmpty() || hex.contains(u'$') || value > 0x7FFFFFFFu) return clWhite;
  // RRGGBB to the platform's BBGGRR.
  return TColor(((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF) | (value & 0x7F000000u));
}

// ---- TColorRule

void TColorRule::SetKeywords(const QStringList& lines) {
  CompileKeywords(lines);
  if (&lines != &Keywords) Keywords = lines;
}

void TColorRule::SetKeyBegEnd(const QStringList& lines) {
  // Begin/end and line-end lists compile into the same m_entries, so the list compiled last is in
  // force until UpdateKeyParams builds the one for the rule's type.
  CompileEntries(lines, false);
  if (&lines != &KeyBegEndLst) KeyBegEndLst = lines;
}

void TColorRule::SetKeyLineEnd(const QStringList& lines) {
  CompileEntries(lines, true);
  if (&lines != &KeyLineEndLst) KeyLineEndLst = lines;
}

void TColorRule::SetKeyCase(bool value) {
  m_keyCase = value;
  // Case is settled when keywords are compiled, with upper case stored when it does not matter, so
  // a change must compile them again.
  CompileKeywords(Keywords);
}

void TColorRule::Assign(const TColorRule& source) {
  KeyDrawingType = source.KeyDrawingType;
  ZOrder = source.ZOrder;
  KeyMaxHeight = source.KeyMaxHeight;
  m_keyCase = source.m_keyCase;
  Enabled = source.Enabled;
  PartWord = source.PartWord;
  DefKeyColor = source.DefKeyColor;
  KeyBrushColor = source.KeyBrushColor;
  // The lists come last: compiling them reads m_keyCase and DefKeyColor, which must already hold
  // the source's values.
  SetKeywords(source.Keywords);
  SetKeyLineEnd(source.KeyLineEndLst);
  SetKeyBegEnd(source.KeyBegEndLst);
}

// Builds the keyword list with a colour table beside it. ColorIndex counts from 1, and 0 stands
// for DefKeyColor. The lines begin;red, end;RED and if give one table entry and the indexes 1, 1
// and 0.
void TColorRule::CompileKeywords(const QStringList& lines) {
  m_keywords.clear();
  m_colors.clear();
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    const int separator = line.indexOf(u';');
    QString key = (separator < 0 ? line : line.left(separator)).trimmed();
    const QString colorText = separator < 0 ? QString() : line.mid(separator + 1).trimmed();
    if (key.isEmpty()) continue;
    if (!m_keyCase) key = key.toUpper();
    int colorIndex = 0;
    if (!colorText.isEmpty()) {
      const TColor color = StrToRuleColor(colorText);
      auto known = std::find(m_colors.begin(), m_colors.end(), color);
      if (known != m_colors.end()) {
        colorIndex = int(known - m_colors.begin()) + 1;
      } else if (int(m_colors.size()) < MaxColors) {
        m_colors.push_back(color);
        colorIndex = int(m_colors.size());
      } else {
        colorIndex = m_keywords.empty() ? 0 : m_keywords.back().ColorIndex;
      }
    }
    m_keywords.push_back({key, colorIndex});
  }
}

// Fills m_entries from at most MaxEntries lines, with one entry for each of them. A line that
// gives no key leaves an empty Begin, and FindBlocks reads the entries only up to the first such
// one.
void TColorRule::CompileEntries(const QStringList& lines, bool lineEnd) {
  m_entries.assign(size_t(std::min<qsizetype>(lines.size(), MaxEntries)), TEntry{});
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const QString& line = lines[qsizetype(i)];
    TEntry& entry = m_entries[i];
    QString colorText;
    if (lineEnd) {
      // A semicolon can itself be the key: ;;green means the key ; in green, while a line with a
      // single leading semicolon is taken whole as the key, without a colour. Otherwise //;navy
      // splits into // and navy.
      if (line.startsWith(u';')) {
        if (line.size() > 1 && line[1] == u';') {
          entry.Begin = QStringLiteral(";");
          colorText = line.mid(2);
        } else {
          entry.Begin = line;
        }
      } else if (const int separator = line.indexOf(u';'); separator < 0) {
        entry.Begin = line;
      } else {
        entry.Begin = line.left(separator);
        colorText = line.mid(separator + 1);
      }
      entry.Begin = entry.Begin.left(MaxKeyLength);
    } else {
      // The search starts at the second character so that a begin key may start with a semicolon.
      // The line {;};green gives { and } in green; without a colour part DefKeyColor is used.
      const int separator = line.indexOf(u';', 1);
      if (separator < 1) continue;
      entry.Begin = line.left(separator).left(MaxKeyLength);
      const QString rest = line.mid(separator + 1);
      const int next = rest.indexOf(u';');
      entry.End = (next < 0 ? rest : rest.left(next)).left(MaxKeyLength);
      if (next >= 0) colorText = rest.mid(next + 1);
    }
    colorText = colorText.trimmed();
    entry.Color = colorText.isEmpty() ? DefKeyColor : StrToRuleColor(colorText);
  }
}

// Compiles the lists again and tells whether the list of the rule's own type has lines. For
// dtBeginLineEnd the second compile replaces the begin/end entries just made. Event rules have no
// list and give false.
bool TColorRule::UpdateKeyParams() {
  CompileEntries(KeyBegEndLst, false);
  if (KeyDrawingType == dtKeyShow) CompileKeywords(Keywords);
  if (KeyDrawingType == dtBeginLineEnd) CompileEntries(KeyLineEndLst, true);
  switch (KeyDrawingType) {
    case dtKeyShow:
      return !Keywords.isEmpty();
    case dtBeginEnd:
      return !KeyBegEndLst.isEmpty();
    case dtBeginLineEnd:
      return !KeyLineEndLst.isEmpty();
    default:
      return false;
  }
}

// Here and in FindBlocks, len is an end position in the text and not a count: the characters at
// from to len - 1 are scanned.
void TColorRule::FindKeywords(const QString& text, int from, int len, std::vector<TKeyDescr>& list) {
  const QString scanned = m_keyCase ? text.mid(from, len - from) : text.mid(from, len - from).toUpper();
  for (const TKeyword& keyword : m_keywords) {
    const int size = int(keyword.Key.size());
    const TColor color = keyword.ColorIndex > 0 ? m_colors[size_t(keyword.ColorIndex - 1)] : DefKeyColor;
    // Matches are offsets from the start of the scanned part, hence the from added below. Stepping
    // by the key's size keeps matches of one keyword from overlapping and, as empty keys are not
    // compiled in, moves on each time.
    for (qsizetype at = scanned.indexOf(keyword.Key); at >= 0; at = scanned.indexOf(keyword.Key, at + size)) {
      const bool startsWord = at == 0 || !IsWordLetter(scanned[at - 1]);
      const bool endsWord = at + size >= scanned.size() || !IsWordLetter(scanned[at + size]);
      if (PartWord || (startsWord && endsWord)) AddRange(list, from + int(at), from + int(at) + size - 1, color, ZOrder, 1);
    }
  }
}

void TColorRule::FindBlocks(const QString& text, int from, int len, bool toLineEnd, std::vector<TKeyDescr>& list) {
  const QString scanned = text.left(len);
  int position = from;
  while (position < len) {
    qsizetype first = -1;
    const TEntry* found = nullptr;
    for (const TEntry& entry : m_entries) {
      if (entry.Begin.isEmpty()) break;
      const qsizetype at = scanned.indexOf(entry.Begin, position);
      // The earliest match wins; at the same position the entry listed first does, since a later
      // one must be strictly nearer.
      if (at >= 0 && (first < 0 || at < first)) {
        first = at;
        found = &entry;
      }
    }
    if (!found) return;
    if (toLineEnd) {
      // With // at position 2 and the line break at 6, 2 to 5 is coloured and the search goes on
      // at 7. Without a further line break the colour runs to len - 1.
      const qsizetype lineBreak = scanned.indexOf(u'\n', first);
      AddRange(list, int(first), lineBreak < 0 ? len - 1 : int(lineBreak) - 1, found->Color, ZOrder);
      position = lineBreak < 0 ? len : int(lineBreak) + 1;
    } else {
      if (found->End.isEmpty()) return;
      const qsizetype end = scanned.indexOf(found->End, first + 1);
      // A block without its end is not coloured, and nothing after it.
      if (end < 0) return;
      AddRange(list, int(first), int(end + found->End.size()) - 1, found->Color, ZOrder);
      position = int(end) + 1;
    }
  }
}

void TColorRule::CalcColors(const QString& text, int from, int len, std::vector<TKeyDescr>& list, TColorMemo* memo) {
  switch (KeyDrawingType) {
    case dtKeyShow:
      if (!m_keywords.empty()) FindKeywords(text, from, len, list);
      break;
    case dtBeginEnd:
      FindBlocks(text, from, len, false, list);
      break;
    case dtBeginLineEnd:
      FindBlocks(text, from, len, true, list);
      break;
    case dtEventDraw: {
      if (!memo || memo->ColorLimMax() <= 0) break;
      // The handler fills a scratch array of ColorLimMax items with positions relative to from.
      // Its count is limited to the array, unused items are skipped, and a ZOrder of 0 takes the
      // rule's own.
      std::vector<TKeyDescr> items(size_t(memo->ColorLimMax()));
      int count = 0;
      if (memo->OnDraw) memo->OnDraw(this, from, items, count);
      for (int i = 0; i < std::min(count, int(items.size())); ++i) {
        const TKeyDescr& item = items[size_t(i)];
        if (item.StartPos == KeyDescrUnused) continue;
        AddRange(list, from + item.StartPos, from + item.EndPos, item.Color, item.ZOrder ? item.ZOrder : ZOrder,
                 item.IsKey);
      }
      break;
    }
  }
}

// ---- TDrawRules

TColorRule& TDrawRules::Add() {
  // Each rule has its own allocation, so a returned reference stays valid when the list grows.
  m_rules.push_back(std::make_unique<TColorRule>());
  return *m_rules.back();
}

void TDrawRules::UpdRules() {
  if (!NeedsUpdate) {
    NeedsUpdate = true;
    return;
  }
  bool anyLine = false;
  // UpdateKeyParams stands on the left of the || so that it runs for every rule; the other way
  // round, the first rule with lines would keep the rest from compiling.
  for (const auto& rule : m_rules) anyLine = rule->UpdateKeyParams() || anyLine;
  NeedsUpdate = !anyLine;
}

// ---- TColorMemo

TColorMemo::TColorMemo(TComponent* owner, QWidget* parent) : TMemo(owner, parent), m_rules(this) {
  // Runs are drawn line by line: lines do not wrap.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Without tracking, Qt sends moves only while a button is held, and the hot-spot cursor would
  // not follow the mouse.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

TColorMemo::~TColorMemo() = default;

void TColorMemo::SetColorLimMax(int value) { m_drawArray.assign(size_t(std::max(0, value)), TKeyDescr{}); }

void TColorMemo::CalcHotSpots(const QString& text, int from, int len, std::vector<TKeyDescr>& list) const {
  if (!HotSpot.Active || HotSpot.BeginChar == QChar(0)) return;
  const QString scanned = text.left(len);
  int position = from;
  for (;;) {
    const qsizetype begin = scanned.indexOf(HotSpot.BeginChar, position);
    if (begin < 0) return;
    const qsizetype end = scanned.indexOf(HotSpot.EndChar, begin + 1);
    if (end < 0) return;
    // For a{b}c the markers are 1 and 3 and the spot text is 2. A begin character without an end
    // after it stops the scan.
    AddRange(list, int(begin), int(begin), HotSpot.MarkerColor, ZHotSpotMarker);
    AddRange(list, int(begin) + 1, int(end) - 1, HotSpot.Color, ZHotSpotText);
    AddRange(list, int(end), int(end), HotSpot.MarkerColor, ZHotSpotMarker);
    position = int(end) + 1;
  }
}

// Collects the coloured ranges of the text on view and flattens them into runs that do not
// overlap, in text order. A higher ZOrder covers a lower one. The result is empty when the memo is
// disabled, hidden or without a parent, or has neither rules nor active hot spots.
std::vector<TKeyDescr> TColorMemo::ComputeRuns(bool currentLineOnly) {
  if (!isEnabled() || !isVisible() || !parentWidget() || (m_rules.Count() == 0 && !HotSpot.Active)) return {};
  m_rules.UpdRules();
  const QString text = toPlainText();
  QTextDocument* doc = document();
  const QTextBlock caretBlock = textCursor().block();
  const QTextBlock firstBlock = currentLineOnly ? caretBlock : firstVisibleBlock();
  const int back = m_rules.Count() > 0 ? std::max(0, m_rules.GetRule(0).KeyMaxHeight - 1) : 0;
  const QTextBlock scanBlock = doc->findBlockByNumber(std::max(0, firstBlock.blockNumber() - back));
  const int from = scanBlock.position();
  int len = int(text.size());
  if (currentLineOnly) {
    len = std::min(int(text.size()), caretBlock.position() + caretBlock.length() - 1);
  } else {
    const int charHeight = fontMetrics().height();
    const int bottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstBlock; block.isValid(); block = block.next()) {
      const qreal top = blockBoundingGeometry(block).translated(offset).top();
      // The scan ends at the first line that does not fit wholly. With 16-pixel lines in a
      // viewport of 100, the line at 80 still counts and the one at 96 does not.
      if (top < 0 || top + charHeight > bottom) {
        len = block.position();
        break;
      }
    }
  }

  std::vector<TKeyDescr> list;
  CalcHotSpots(text, from, len, list);
  if (WantTabs())
    for (int i = from; i < len; ++i)
      if (text[i] == u'\t') AddRange(list, i, i, Color(), ZTab);
  if (RedrawAlways) {
    const QTextCursor caret = textCursor();
    const TColor fontColor = FontColor() == clDefault ? QColorToColor(palette().color(QPalette::Text)) : FontColor();
    AddRange(list, caret.block().position(), caret.position(), fontColor, 0);
  }
  for (int i = 0; i < m_rules.Count(); ++i)
    if (TColorRule& rule = m_rules.GetRule(i); rule.Enabled) rule.CalcColors(text, from, len, list, this);
  if (const QTextCursor caret = textCursor(); caret.hasSelection())
    AddRange(list, caret.selectionStart(), caret.selectionEnd() - 1, Color(), ZSelection);
  if (list.empty()) return {};

  // The colour map: later ranges win ties.
  int low = list.front().StartPos, high = list.front().EndPos;
  for (const TKeyDescr& range : list) {
    low = std::min(low, range.StartPos);
    high = std::max(high, range.EndPos);
  }
  struct TCell {
    TColor color = 0;
    uint8_t z = 0;
    uint8_t key = 0;
    bool covered = false;
    bool operator==(const TCell&) const = default;
  };
  std::vector<TCell> cells(size_t(high - low + 1));
  for (const TKeyDescr& range : list)
    for (int i = range.StartPos; i <= range.EndPos; ++i) {
      TCell& cell = cells[size_t(i - low)];
      if (range.ZOrder >= cell.z) cell = {range.Color, range.ZOrder, range.IsKey, true};
    }
  std::vector<TKeyDescr> runs;
  // Equal neighbours merge into one run, and uncovered gaps are left out. Red on 3 to 8 under blue
  // on 5 to 6 gives red 3 to 4, blue 5 to 6 and red 7 to 8.
  for (size_t i = 0; i < cells.size();) {
    size_t j = i;
    while (j + 1 < cells.size() && cells[j + 1] == cells[i]) ++j;
    if (cells[i].covered)
      runs.push_back({low + int(i), low + int(j), cells[i].color, cells[i].z, cells[i].key});
    i = j + 1;
  }
  return runs;
}

void TColorMemo::Paint(TObject*, bool currentLineOnly) {
  if (currentLineOnly) {
    const QRect line = cursorRect();
    viewport()->update(QRect(0, line.top(), viewport()->width(), line.height()));
  } else {
    viewport()->update();
  }
}

void TColorMemo::paintEvent(QPaintEvent* event) {
  // The edit must paint first, because DrawRuns covers its text with freshly filled and coloured
  // pieces.
  TMemo::paintEvent(event);
  const std::vector<TKeyDescr> runs = ComputeRuns(false);
  if (runs.empty()) return;
  QPainter painter(viewport());
  painter.setFont(font());
  DrawRuns(painter, toPlainText(), runs);
}

void TColorMemo::DrawRuns(QPainter& painter, const QString& text, const std::vector<TKeyDescr>& runs) {
  for (const TKeyDescr& run : runs) {
    if (run.StartPos < 0 || run.ZOrder >= ZSelection) continue;
    // A run over several lines: the rest of its first line, the whole lines
    // between, the start of its last line.
    for (int start = run.StartPos; start <= run.EndPos;) {
      const QTextBlock block = document()->findBlock(start);
      if (!block.isValid()) break;
      // length() includes the line separator: a line abc at 10 has length 4 and its last character
      // at 12. An empty line gives an end before its start and draws nothing.
      const int lastOfLine = block.position() + block.length() - 2;
      const int end = std::min(run.EndPos, lastOfLine);
      if (end >= start) DrawSegment(painter, text, start, end, run);
      start = block.position() + block.length();
    }
  }
}

void TColorMemo::DrawSegment(QPainter& painter, const QString& text, int start, int end, const TKeyDescr& run) {
  QTextCursor at(document());
  at.setPosition(start);
  const QRect caret = cursorRect(at);
  const QString part = text.mid(start, end - start + 1);
  QFont font = this->font();
  if (run.ZOrder == ZHotSpotText && HotSpot.Underlined) font.setUnderline(true);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRect rect(caret.left(), caret.top(), metrics.horizontalAdvance(part), caret.height());
  const QColor color = ColorToQColor(ColorToRGB(run.Color));
  // Markers become blocks of their colour.
  painter.fillRect(rect, run.ZOrder == ZHotSpotMarker ? color : palette().color(QPalette::Base));
  // A marker's character is drawn in the colour of its block and so disappears into it.
  painter.setPen(color);
  if (run.IsKey && OnDrawKey) {
    OnDrawKey(painter, part, rect, FontColor() == clDefault ? QColorToColor(palette().color(QPalette::Text)) : FontColor());
    return;
  }
  const int baseline = caret.top() + (caret.height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(QPoint(rect.left(), baseline), part);
}

// Looks only to the right within the line: an end character must come before the next begin
// character. In a{b}c positions 2 and 3 are inside; 0, 1 and 4 are not. Equal indexes occur when
// both characters are the same.
bool TColorMemo::OnHotSpotPosition(int position) const {
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return false;
  const QString rest = block.text().mid(position - block.position());
  const qsizetype end = rest.indexOf(HotSpot.EndChar);
  const qsizetype begin = rest.indexOf(HotSpot.BeginChar);
  return end >= 0 && (begin < 0 || end < begin || end == begin);
}

QString TColorMemo::HotSpotAt(int position) const {
  if (!HotSpot.Active || !OnHotSpotPosition(position)) return {};
  const QTextBlock block = document()->findBlock(position);
  const QString line = block.text();
  const int offset = position - block.position();
  // At offset 0 the search is left out, because lastIndexOf takes -1 as the last character of the
  // string. With no begin character to the left, the spot starts at the line's start.
  const qsizetype begin = offset > 0 ? line.lastIndexOf(HotSpot.BeginChar, offset - 1) : -1;
  const qsizetype end = line.indexOf(HotSpot.EndChar, offset);
  const qsizetype start = begin < 0 ? 0 : begin + 1;
  return line.mid(start, (end < 0 ? line.size() : end) - start);
}

void TColorMemo::mouseMoveEvent(QMouseEvent* event) {
  if (HotSpot.Active) {
    const int position = cursorForPosition(event->position().toPoint()).position();
    if (OnHotSpotPosition(position)) viewport()->setCursor(Qt::PointingHandCursor);
    else viewport()->unsetCursor();
  }
  TMemo::mouseMoveEvent(event);
}

void TColorMemo::mouseReleaseEvent(QMouseEvent* event) {
  TMemo::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) Paint(this, false);
  // mouseMoveEvent sets the hand over a spot, so the cursor's shape tells whether the pointer was
  // last seen on one.
  if (HotSpot.Active && viewport()->cursor().shape() == Qt::PointingHandCursor && OnHotSpotClick) {
    const int position = cursorForPosition(event->position().toPoint()).position();
    const QString spot = HotSpotAt(position);
    if (!spot.isNull()) OnHotSpotClick(this, spot);
  }
}

void TColorMemo::keyPressEvent(QKeyEvent* event) {
  static const int navigation[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,   Qt::Key_Home,
                                   Qt::Key_Left,   Qt::Key_Up,       Qt::Key_Right, Qt::Key_Down};
  if (event->modifiers() == Qt::NoModifier && textCursor().hasSelection() &&
      std::find(std::begin(navigation), std::end(navigation), event->key()) != std::end(navigation)) {
    // A plain navigation key drops the selection and then moves from its end: with 5 to 9
    // selected, Left first puts the caret at 9 and then moves it to 8.
    QTextCursor caret = textCursor();
    caret.setPosition(caret.selectionEnd());
    setTextCursor(caret);
    Paint(this, false);
  }
  TMemo::keyPressEvent(event);
}

void TColorMemo::scrollContentsBy(int dx, int dy) {
  TMemo::scrollContentsBy(dx, dy);
  if (dy && OnVScroll) OnVScroll(this);
  if (dx && OnHScroll) OnHScroll(this);
  Paint(this, false);
}

void TColorMemo::Change() {
  const int lines = document()->blockCount();
  const int length = int(toPlainText().size());
  // Typing or deleting one character within a line repaints that line alone. A new line, a longer
  // paste or a replacement of equal length repaints everything, as does RedrawAlways.
  const bool oneCharacter = lines == m_lastLineCount && std::abs(length - m_lastLength) == 1;
  m_lastLineCount = lines;
  m_lastLength = length;
  Paint(this, !RedrawAlways && oneCharacter);
  TMemo::Change();
}

int TColorMemo::CurrentLine() const {
  // Reading the line also records it, because SetCurrentPosition works on the line last read or
  // set this way, not on the caret's line.
  const_cast<TColorMemo*>(this)->m_lastLineRead = textCursor().blockNumber();
  return m_lastLineRead;
}

void TColorMemo::SetCurrentLine(int line) {
  line = std::clamp(line, 0, std::max(0, document()->blockCount() - 1));
  m_lastLineRead = line;
  QTextCursor caret(document()->findBlockByNumber(line));
  setTextCursor(caret);
}

int TColorMemo::CurrentPosition() const { return textCursor().positionInBlock(); }

void TColorMemo::SetCurrentPosition(int position) {
  const QTextBlock block = document()->findBlockByNumber(m_lastLineRead);
  if (!block.isValid()) return;
  QTextCursor caret(block);
  caret.setPosition(block.position() + std::clamp(position, 0, block.length() - 1));
  setTextCursor(caret);
}

int TColorMemo::TopLine() const { return firstVisibleBlock().blockNumber(); }

// Counts the existing lines that fit wholly, while MaxLinesVisible gives how many would fit
// whatever the text holds.
int TColorMemo::LinesVisible() const {
  const int charHeight = fontMetrics().height();
  if (height() < charHeight) return 0;
  int count = 0;
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    if (blockBoundingGeometry(block).translated(offset).top() + charHeight > viewport()->height()) break;
    ++count;
  }
  return count;
}

int TColorMemo::MaxLinesVisible() const {
  if (!isVisible()) return 0;
  const int spacing = fontMetrics().lineSpacing();
  return spacing > 0 ? viewport()->height() / spacing : 0;
}

void TColorMemo::ScrollBy(int columns, int lines) {
  // The horizontal bar counts pixels and the vertical bar of a plain text edit counts lines, so
  // only the columns are multiplied.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + columns * fontMetrics().averageCharWidth());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}
