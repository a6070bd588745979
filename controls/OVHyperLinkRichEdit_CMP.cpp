/*
 * Turns link markup into shown text plus link ranges and keeps both in step with the rich edit.
 * Text reaches the paragraph collection through WM_SETTEXT, Add or Insert; the paragraph parses
 * it, the collection writes the shown text to the control, and UpdateHyperLinkAttributes paints
 * the ranges. Link positions are stored, so a change of length must shift the links behind it,
 * while paragraph positions are computed on demand. Mouse handlers map the pointer to a character
 * and look up the link there.
 */
#include "controls/OVHyperLinkRichEdit_CMP.h"

namespace {

const QString LinkOpen = QStringLiteral("<a");
const QString LinkClose = QStringLiteral("<\\A>");
const QString ParagraphBreak = QStringLiteral("\r\n");
constexpr int BreakLength = 2;

}  // namespace

// A scope guard for the control's own text changes. It restores the earlier flag instead of
// clearing it, so scopes can nest: WndProc opens one, Add opens another inside it, and m_updating
// stays true until the outer one ends.
class TOVHyperLinkRichEdit::TUpdating {
 public:
  explicit TUpdating(TOVHyperLinkRichEdit& edit) : m_edit(edit), m_was(edit.m_updating) {
    m_edit.LockWindowUpdate();
    m_edit.m_updating = true;
  }
  ~TUpdating() {
    m_edit.m_updating = m_was;
    m_edit.UnlockWindowUpdate();
  }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

 private:
  TOVHyperLinkRichEdit& m_edit;
  bool m_was;
};

// ---- TOVHyperLinkRichEditText, TOVHyperLink

TOVHyperLinkRichEditText::~TOVHyperLinkRichEditText() = default;

TOVHyperLink::~TOVHyperLink() = default;

TOVHyperLinkCollection* TOVHyperLink::Links() const { return static_cast<TOVHyperLinkCollection*>(Collection()); }

TOVParagraphText* TOVHyperLink::Paragraph() const { return Links() ? Links()->Paragraph() : nullptr; }

void TOVHyperLink::SetText(const QString& text) {
  TOVParagraphText* paragraph = Paragraph();
  if (text != Text() && paragraph && paragraph->Paragraphs()) {
    TOVHyperLinkRichEdit* edit = paragraph->Paragraphs()->Edit();
    const int delta = int(text.size() - Text().size());
    // UpdateLinkText and the selection below need the old text's length, so the base stores the
    // new text only at the very end.
    paragraph->UpdateLinkText(Index(), text);
    edit->SetSelStart(StartPos() - 1);
    edit->SetSelLength(int(Text().size()));
    edit->SetSelText(text);
    // Replacing "here" at 4 to 7 by "there!" gives delta 2 and an end of 4 + 6 - 1 = 9; links
    // further on move by 2.
    m_endPos = m_startPos + int(text.size()) - 1;
    edit->SetSelLength(0);
    Links()->AdjustLinksPosition(Index() + 1, delta);
    paragraph->Paragraphs()->AdjustLinksPosition(paragraph->Index() + 1, delta);
  }
  TOVHyperLinkRichEditText::SetText(text);
}

void TOVHyperLink::MoveBy(int delta) {
  m_startPos += delta;
  m_endPos += delta;
}

void TOVHyperLink::Assign(const TPersistent* source) {
  const auto* link = dynamic_cast<const TOVHyperLink*>(source);
  if (!link) return TOVHyperLinkRichEditText::Assign(source);
  // The fields are copied directly, because SetText would also edit the control.
  m_startPos = link->m_startPos;
  m_endPos = link->m_endPos;
  m_text = link->m_text;
  m_linkNumber = link->m_linkNumber;
}

// ---- TOVHyperLinkCollection

TOVHyperLinkCollection::TOVHyperLinkCollection(TOVParagraphText* paragraph)
    : TCollection(TCollectionItemClass::Of<TOVHyperLink>()), m_paragraph(paragraph) {}

TOVHyperLinkCollection::~TOVHyperLinkCollection() = default;

// A link with empty text ends one before its start, so no position falls inside it.
TOVHyperLink* TOVHyperLinkCollection::GetLink(int position) const {
  for (int i = 0; i < Count(); ++i)
    if (position >= Items(i)->StartPos() && position <= Items(i)->EndPos()) return Items(i);
  return nullptr;
}

void TOVHyperLinkCollection::AdjustLinksPosition(int fromIndex, int delta) {
  // A fromIndex equal to Count() moves nothing, so callers may pass Index() + 1 for the last item.
  for (int i = std::max(fromIndex, 0); i < Count(); ++i) Items(i)->MoveBy(delta);
}

// ---- TOVParagraphText

TOVParagraphText::TOVParagraphText(TCollection* collection)
    : TOVHyperLinkRichEditText(collection), m_links(std::make_unique<TOVHyperLinkCollection>(this)) {}

TOVParagraphText::~TOVParagraphText() = default;

TOVParagraphCollection* TOVParagraphText::Paragraphs() const {
  return static_cast<TOVParagraphCollection*>(Collection());
}

// Summed anew at each call, so it follows inserts and changed texts by itself. After paragraphs
// showing "ab" and "cde", the third starts at (2 + 2) + (3 + 2) = 9. Without a collection the
// result is 0.
int TOVParagraphText::StartPos() const {
  int position = 0;
  for (int i = 0; Paragraphs() && i < Index(); ++i)
    position += int(Paragraphs()->Items(i)->DisplayText().size()) + BreakLength;
  return position;
}

int TOVParagraphText::EndPos() const { return StartPos() + int(m_displayText.size()); }

void TOVParagraphText::SetText(const QString& text) {
  TOVHyperLinkRichEditText::SetText(text);
  // The old links must go before parsing, since CreateLinks appends and numbers unnumbered links
  // by the current count.
  m_links->ClearAll();
  CreateLinks();
}

// Consumes the markup from the left, moving shown text to m_displayText. For "Go <a7>here<\A>!" in
// the first paragraph, open is 3, gt 6 and close 11; the link gets number 7 and range 4 to 7, and
// the shown text is "Go here!". The paragraph must already be in its collection, or StartPos would
// not count the paragraphs in front.
void TOVParagraphText::CreateLinks() {
  m_displayText.clear();
  QString rest = Text();
  const int start = StartPos();
  for (qsizetype open = rest.indexOf(LinkOpen); open >= 0; open = rest.indexOf(LinkOpen)) {
    const qsizetype numberFrom = open + LinkOpen.size();
    const qsizetype gt = rest.indexOf(u'>', numberFrom);
    const qsizetype close = gt < 0 ? -1 : rest.indexOf(LinkClose, gt + 1);
    bool isNumber = true;
    // "<a>" leaves nothing between numberFrom and gt, so the link takes the next place in the
    // paragraph.
    const int number = gt > numberFrom ? rest.mid(numberFrom, gt - numberFrom).toInt(&isNumber) : m_links->Count() + 1;
    if (close < 0 || !isNumber) {
      // No link: the markup is shown as it stands.
      m_displayText += rest.left(numberFrom);
      // Only the text up to and including "<a" is consumed, so the search moves on and still finds
      // a valid link further along.
      rest.remove(0, numberFrom);
      continue;
    }
    m_displayText += rest.left(open);
    const QString linkText = rest.mid(gt + 1, close - gt - 1);
    TOVHyperLink* link = m_links->Add();
    link->m_startPos = start + int(m_displayText.size()) + 1;
    link->m_endPos = link->m_startPos + int(linkText.size()) - 1;
    // Set directly, as SetText would try to replace text in the control, which does not show this
    // paragraph yet.
    link->m_text = linkText;
    link->m_linkNumber = number;
    m_displayText += linkText;
    rest.remove(0, close + LinkClose.size());
  }
  m_displayText += rest;
}

void TOVParagraphText::UpdateLinkText(int index, const QString& text) {
  const TOVHyperLink* link = GetHyperLink(index);
  // Converts a 1-based control position into an index in this paragraph: with the paragraph at 9
  // and the link at 13, the index is 3. The link must still hold its old text, whose length is cut
  // out.
  m_displayText.replace(link->StartPos() - StartPos() - 1, link->Text().size(), text);
}

void TOVParagraphText::Assign(const TPersistent* source) {
  const auto* paragraph = dynamic_cast<const TOVParagraphText*>(source);
  if (!paragraph) return TOVHyperLinkRichEditText::Assign(source);
  // The links are rebuilt from the markup, not copied, because their positions depend on where
  // this paragraph stands.
  SetText(paragraph->Text());
  m_userDataObject = paragraph->m_userDataObject;
}

// ---- TOVParagraphCollection

TOVParagraphCollection::TOVParagraphCollection(TOVHyperLinkRichEdit* edit)
    : TCollection(TCollectionItemClass::Of<TOVParagraphText>()), m_edit(edit) {}

TOVParagraphCollection::~TOVParagraphCollection() = default;

TOVParagraphText* TOVParagraphCollection::Add(const QString& text) {
  TOVHyperLinkRichEdit::TUpdating updating(*m_edit);
  // The item joins the collection before it gets its text, so its links are built from the right
  // StartPos.
  auto* paragraph = static_cast<TOVParagraphText*>(TCollection::Add());
  paragraph->SetText(text);
  // This rewrites the control's whole text, which is why the links of all paragraphs are painted
  // again afterwards.
  m_edit->SetText(Count() == 1 ? paragraph->DisplayText() : m_edit->Text() + ParagraphBreak + paragraph->DisplayText());
  m_edit->UpdateHyperLinkAttributes();
  return paragraph;
}

int TOVParagraphCollection::AddObject(const QString& text, TObject* object) {
  TOVParagraphText* paragraph = Add(text);
  paragraph->SetUserDataObject(object);
  return paragraph->Index();
}

TOVParagraphText* TOVParagraphCollection::Insert(int index, const QString& text) {
  TOVHyperLinkRichEdit::TUpdating updating(*m_edit);
  auto* paragraph = static_cast<TOVParagraphText*>(TCollection::Insert(index));
  paragraph->SetText(text);
  const QString shown = paragraph->DisplayText();
  if (Count() == 1) {
    m_edit->SetText(shown);
  } else {
    // Before the break that ends the paragraph in front, or before the text.
    const int at = index > 0 ? paragraph->StartPos() - BreakLength : 0;
    // Inserting "xy" at index 1 between "ab" and "cde": StartPos is 4, so the break and "xy" go in
    // at 2, right behind "ab".
    m_edit->SetSelStart(at);
    m_edit->SetSelText(index > 0 ? ParagraphBreak + shown : shown + ParagraphBreak);
    // The new text takes the default attributes, not those of its neighbour.
    m_edit->SetSelStart(at);
    m_edit->SetSelLength(int(shown.size()) + BreakLength);
    m_edit->SelAttributes().Assign(m_edit->DefAttributes());
    // The new paragraph's links already have their final positions, so only those behind it move.
    AdjustLinksPosition(index + 1, int(shown.size()) + BreakLength);
  }
  m_edit->UpdateHyperLinkAttributes();
  return paragraph;
}

void TOVParagraphCollection::SetText(const QString& text) {
  // With the list emptied first, Add sees a count of 1 and replaces the control's text instead of
  // appending to it.
  ClearAll();
  m_text = text;
  Add(text);
}

// Takes a 0-based position, unlike GetLink. The second character of a break belongs to no
// paragraph: "ab" covers 0 to 2 and the next one starts at 4, so 3 gives nullptr.
TOVParagraphText* TOVParagraphCollection::GetParagraph(int position) const {
  for (int i = 0; i < Count(); ++i)
    if (position >= Items(i)->StartPos() && position <= Items(i)->EndPos()) return Items(i);
  return nullptr;
}

TOVHyperLink* TOVParagraphCollection::GetLink(int position) const {
  for (int i = 0; i < Count(); ++i)
    if (TOVHyperLink* link = Items(i)->GetLink(position)) return link;
  return nullptr;
}

int TOVParagraphCollection::GetLinkCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) count += Items(i)->GetLinkCount();
  return count;
}

void TOVParagraphCollection::AdjustLinksPosition(int fromIndex, int delta) {
  for (int i = std::max(fromIndex, 0); i < Count(); ++i) Items(i)->Links().AdjustLinksPosition(0, delta);
}

void TOVParagraphCollection::Notify(TCollectionItem* item, TCollectionNotification action) {
  // Drops the pointer to a paragraph that leaves the list, so ClickedParagraph does not dangle.
  if (action != cnAdded && item == m_edit->m_clickedParagraph) m_edit->m_clickedParagraph = nullptr;
}

// ---- TOVHyperLinkTextAttributes

TOVHyperLinkTextAttributes::TOVHyperLinkTextAttributes(const QFont& font)
    : Name(font.family()), Size(qRound(font.pointSizeF())) {}

TOVHyperLinkTextAttributes::~TOVHyperLinkTextAttributes() = default;

// ---- TOVHyperLinkRichEdit

TOVHyperLinkRichEdit::TOVHyperLinkRichEdit(TComponent* owner, QWidget* parent)
    : TOVRichEdit(owner, parent),
      m_hyperLinkAttributes(font()),
      m_paragraphs(std::make_unique<TOVParagraphCollection>(this)) {
  // Without tracking, Qt reports moves only while a button is held, and the hand would not appear
  // on hovering.
  viewport()->setMouseTracking(true);
}

TOVHyperLinkRichEdit::~TOVHyperLinkRichEdit() = default;

void TOVHyperLinkRichEdit::Clear() {
  TOVRichEdit::Clear();
  SelAttributes().Assign(DefAttributes());
  m_paragraphs->ClearAll();
}

void TOVHyperLinkRichEdit::UpdateHyperLinkAttributes() {
  LockWindowUpdate();
  for (int p = 0; p < m_paragraphs->Count(); ++p) {
    const TOVHyperLinkCollection& links = m_paragraphs->Items(p)->Links();
    for (int l = 0; l < links.Count(); ++l) {
      const TOVHyperLink* link = links.Items(l);
      // Converts the 1-based inclusive range to a selection: 4 to 7 becomes start 3, length 4.
      SetSelStart(link->StartPos() - 1);
      SetSelLength(link->EndPos() - link->StartPos() + 1);
      SelAttributes().SetName(m_hyperLinkAttributes.Name);
      SelAttributes().SetColor(m_hyperLinkAttributes.Color);
      SelAttributes().SetStyle(m_hyperLinkAttributes.Style);
      SelAttributes().SetSize(m_hyperLinkAttributes.Size);
    }
  }
  SetSelStart(0);
  UnlockWindowUpdate();
}

void TOVHyperLinkRichEdit::WndProc(TMessage& message) {
  TOVRichEdit::WndProc(message);
  // Text set by Add or Insert arrives here too; without the m_updating test it would replace the
  // paragraph list with a single paragraph.
  if (message.Msg != WM_SETTEXT || m_updating) return;
  const QString& text = *reinterpret_cast<const QString*>(message.LParam);
  if (text.isEmpty()) return m_paragraphs->ClearAll();
  TUpdating updating(*this);
  m_paragraphs->SetText(text);
  UpdateHyperLinkAttributes();
}

void TOVHyperLinkRichEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TOVRichEdit::MouseDown(button, shift, x, y);
  const int position = CharFromPos(x, y);
  if (button == mbRight) m_clickedParagraph = position < 0 ? nullptr : m_paragraphs->GetParagraph(position);
  if (button != mbLeft || position < 0 || !OnLinkClick) return;
  // CharFromPos counts from 0 and links from 1, so a press on character 3 finds a link that starts
  // at 4.
  if (const TOVHyperLink* link = m_paragraphs->GetLink(position + 1))
    OnLinkClick(this, link->Paragraph()->Index(), link->Index(), link->Text());
}

void TOVHyperLinkRichEdit::MouseMove(TShiftState shift, int x, int y) {
  TOVRichEdit::MouseMove(shift, x, y);
  const int position = CharFromPos(x, y);
  const bool overLink = position >= 0 && m_paragraphs->GetLink(position + 1);
  const TCursor cursor = overLink ? m_hyperLinkAttributes.Cursor : Screen().Cursor();
  // The screen's default is the edit's own text cursor.
  viewport()->setCursor(cursor == crDefault ? Qt::IBeamCursor : CursorShape(cursor));
}
