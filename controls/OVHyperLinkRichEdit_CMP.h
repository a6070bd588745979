#pragma once
// A rich edit whose text is a list of paragraphs with links in a small
// markup: "<a", an optional number, ">", the link's text and "<\A>". The
// control shows the text without the markup, paints the links in
// HyperLinkAttributes (blue and underlined at first), shows the hand over
// them and reports a click on one. Positions are those of the rich edit (a
// paragraph break counts 2); links count them from 1, both ends inclusive.
// Markup without its closing tag, or with a number that is no integer, is
// shown as it stands.

#include <functional>
#include <memory>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/AppObjects.h"

class TOVHyperLinkCollection;
class TOVHyperLinkRichEdit;
class TOVParagraphCollection;
class TOVParagraphText;

// What links and paragraphs share: a range, a text and a number.
class OVORVANE20_EXPORT TOVHyperLinkRichEditText : public TCollectionItem {
  OV_CLASS(TOVHyperLinkRichEditText, TCollectionItem)
 public:
  explicit TOVHyperLinkRichEditText(TCollection* collection) : TCollectionItem(collection) {}
  ~TOVHyperLinkRichEditText() override;

  virtual int StartPos() const { return m_startPos; }
  virtual int EndPos() const { return m_endPos; }
  QString Text() const { return m_text; }
  // The base stores the text.
  virtual void SetText(const QString& text) { m_text = text; }
  int LinkNumber() const { return m_linkNumber; }

 protected:
  int m_startPos = 0;
  int m_endPos = 0;
  QString m_text;
  int m_linkNumber = 0;
};

// One link: its positions in the control, its text and the number written
// after "<a" (its 1-based place in the paragraph without one).
class OVORVANE20_EXPORT TOVHyperLink : public TOVHyperLinkRichEditText {
  OV_CLASS(TOVHyperLink, TOVHyperLinkRichEditText)
 public:
  explicit TOVHyperLink(TCollection* collection) : TOVHyperLinkRichEditText(collection) {}
  ~TOVHyperLink() override;

  TOVHyperLinkCollection* Links() const;
  TOVParagraphText* Paragraph() const;
  // A new text replaces the old one in the paragraph's DisplayText and in
  // the control; the later links of the paragraph and the links of the
  // later paragraphs move by the change in length.
  void SetText(const QString& text) override;
  // Both ends move by delta.
  void MoveBy(int delta);
  void Assign(const TPersistent* source) override;

 private:
  friend class TOVParagraphText;
};

// The links of one paragraph in text order.
class OVORVANE20_EXPORT TOVHyperLinkCollection : public TCollection {
  OV_CLASS(TOVHyperLinkCollection, TCollection)
 public:
  explicit TOVHyperLinkCollection(TOVParagraphText* paragraph);
  ~TOVHyperLinkCollection() override;

  TOVParagraphText* Paragraph() const { return m_paragraph; }
  TOVHyperLink* Add() { return static_cast<TOVHyperLink*>(TCollection::Add()); }
  // The link whose range holds position; nullptr for none.
  TOVHyperLink* GetLink(int position) const;
  void ClearAll() { Clear(); }
  // The links from fromIndex on move by delta.
  void AdjustLinksPosition(int fromIndex, int delta);
  TOVHyperLink* Items(int index) const { return static_cast<TOVHyperLink*>(TCollection::Items(index)); }
  // Copies link into the link at index.
  void SetItems(int index, const TOVHyperLink* link) { Items(index)->Assign(link); }

 private:
  TOVParagraphText* m_paragraph;
};

// One paragraph: its text with markup, the text shown and its links.
class OVORVANE20_EXPORT TOVParagraphText : public TOVHyperLinkRichEditText {
  OV_CLASS(TOVParagraphText, TOVHyperLinkRichEditText)
 public:
  explicit TOVParagraphText(TCollection* collection);
  ~TOVParagraphText() override;

  TOVParagraphCollection* Paragraphs() const;
  // Where the paragraph starts in the control: the shown texts of the
  // paragraphs before it, each with its break.
  int StartPos() const override;
  // StartPos plus the length of DisplayText; the range holds both ends.
  int EndPos() const override;
  // Stores the text and builds the links and DisplayText anew; the control's
  // text is not changed.
  void SetText(const QString& text) override;
  QString DisplayText() const { return m_displayText; }
  // Not owned.
  TObject* UserDataObject() const { return m_userDataObject; }
  void SetUserDataObject(TObject* object) { m_userDataObject = object; }
  TOVHyperLinkCollection& Links() const { return *m_links; }

  TOVHyperLink* GetLink(int position) const { return m_links->GetLink(position); }
  int GetLinkCount() const { return m_links->Count(); }
  TOVHyperLink* GetHyperLink(int index) const { return m_links->Items(index); }
  QString GetLinkText(int index) const { return GetHyperLink(index)->Text(); }
  void SetLinkText(int index, const QString& text) { GetHyperLink(index)->SetText(text); }
  // Replaces the link's text inside DisplayText by text.
  void UpdateLinkText(int index, const QString& text);
  // Takes the text and the user's object of source.
  void Assign(const TPersistent* source) override;

 private:
  void CreateLinks();

  QString m_displayText;
  TObject* m_userDataObject = nullptr;
  std::unique_ptr<TOVHyperLinkCollection> m_links;
};

// The paragraphs of the control, with the text last given to SetText.
class OVORVANE20_EXPORT TOVParagraphCollection : public TCollection {
  OV_CLASS(TOVParagraphCollection, TCollection)
 public:
  explicit TOVParagraphCollection(TOVHyperLinkRichEdit* edit);
  ~TOVParagraphCollection() override;

  TOVHyperLinkRichEdit* Edit() const { return m_edit; }
  // A paragraph at the end; the control shows it below the others.
  TOVParagraphText* Add(const QString& text);
  // Add with the user's object; the paragraph's index.
  int AddObject(const QString& text, TObject* object);
  // A paragraph at index (EListError outside 0 to Count); the control shows
  // it there, and the links after it move.
  TOVParagraphText* Insert(int index, const QString& text);
  // The whole text as one paragraph.
  void SetText(const QString& text);
  QString GetText() const { return m_text; }
  void ClearAll() { Clear(); }

  // The first paragraph (link) whose range holds position; nullptr for none.
  TOVParagraphText* GetParagraph(int position) const;
  TOVHyperLink* GetLink(int position) const;
  int GetLinkCount() const;
  // The links of the paragraphs from fromIndex on move by delta.
  void AdjustLinksPosition(int fromIndex, int delta);
  TOVParagraphText* Items(int index) const { return static_cast<TOVParagraphText*>(TCollection::Items(index)); }
  // Copies paragraph into the one at index.
  void SetItems(int index, const TOVParagraphText* paragraph) { Items(index)->Assign(paragraph); }
  TObject* GetUserDataObject(int index) const { return Items(index)->UserDataObject(); }
  void SetUserDataObject(int index, TObject* object) { Items(index)->SetUserDataObject(object); }

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  TOVHyperLinkRichEdit* m_edit;
  QString m_text;
};

enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TConsistentAttribute { caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caProtected };
using TConsistentAttributes = TEnumSet<TConsistentAttribute, 8>;

// How links look. Name, Color, Style and Size paint them; the others are
// only kept.
class OVORVANE20_EXPORT TOVHyperLinkTextAttributes : public TPersistent {
  OV_CLASS(TOVHyperLinkTextAttributes, TPersistent)
 public:
  // Name and Size from the control's font, underlined.
  explicit TOVHyperLinkTextAttributes(const QFont& font);
  ~TOVHyperLinkTextAttributes() override;

  int Charset = 1;  // the default character set
  TColor Color = clBlue;
  TCursor Cursor = crHandPoint;
  QString Name;
  int Height = 0;
  TFontPitch Pitch = fpDefault;
  bool Protected = false;
  int Size = 0;
  TFontStyles Style{fsUnderline};
  TConsistentAttributes ConsistentAttributes() const { return {}; }
};

using TOVNotifyClickLinkEvent =
    std::function<void(TObject* sender, int paragraphIndex, int linkIndex, const QString& linkText)>;

class OVORVANE20_EXPORT TOVHyperLinkRichEdit : public TOVRichEdit {
  OV_CLASS(TOVHyperLinkRichEdit, TOVRichEdit)
 public:
  explicit TOVHyperLinkRichEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVHyperLinkRichEdit() override;

  // The paragraph under the last right-button press; nullptr for none.
  TOVParagraphText* ClickedParagraph() const { return m_clickedParagraph; }
  TOVNotifyClickLinkEvent OnLinkClick;
  TOVHyperLinkTextAttributes& HyperLinkAttributes() { return m_hyperLinkAttributes; }
  TOVParagraphCollection& Paragraphs() { return *m_paragraphs; }

  // Empties the text, gives the selection the default attributes again and
  // removes the paragraphs.
  void Clear() override;
  int GetLinkCount() const { return m_paragraphs->GetLinkCount(); }
  int GetParagraphCount() const { return m_paragraphs->Count(); }
  // The text with markup.
  QString GetParagraphText(int index) const { return m_paragraphs->Items(index)->Text(); }
  // The paragraph's SetText; the shown text stays.
  void SetParagraphText(int index, const QString& text) { m_paragraphs->Items(index)->SetText(text); }
  // Paints every link in HyperLinkAttributes, then selects nothing at 0.
  void UpdateHyperLinkAttributes();

  // A new text (WM_SETTEXT) becomes one paragraph whose markup turns into
  // links; an empty one removes the paragraphs.
  void WndProc(TMessage& message) override;

 protected:
  // A left press on a link runs OnLinkClick; a right press sets ClickedParagraph.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // The hand over a link, the screen's cursor elsewhere.
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  friend class TOVParagraphCollection;
  // Under a window-update lock, with the control's own text changes not
  // taken for new paragraphs.
  class TUpdating;

  TOVParagraphText* m_clickedParagraph = nullptr;
  TOVHyperLinkTextAttributes m_hyperLinkAttributes;
  std::unique_ptr<TOVParagraphCollection> m_paragraphs;
  bool m_updating = false;
};
