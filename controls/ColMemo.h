#pragma once
// The colour memo: a multi-line edit that paints parts of its text in colours
// of their own, over what the edit painted: keywords from a list, blocks
// between a begin and an end key, the rest of a line after a key, ranges an
// OnDraw handler gives, and hot spots between two marker characters (the
// pointing hand over them, OnHotSpotClick on a click). Rules are compiled
// from lines "keyword;colour", "begin;end;colour" and "key;colour".
//
// Positions count the characters of the memo's text with one "\n" between
// lines. The current selection and tab characters are never painted over.

#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

class QPainter;
class TColorMemo;

enum TKeyDrawingType : uint8_t { dtKeyShow = 0, dtEventDraw = 1, dtBeginEnd = 2, dtBeginLineEnd = 3 };

// One coloured range; EndPos is inclusive.
struct TKeyDescr {
  int32_t StartPos = std::numeric_limits<int32_t>::max();
  int32_t EndPos = 0;
  TColor Color = 0;
  uint8_t ZOrder = 0;
  uint8_t IsKey = 0;
  bool operator==(const TKeyDescr&) const = default;
};
// StartPos of an unused entry.
constexpr int32_t KeyDescrUnused = std::numeric_limits<int32_t>::max();

// Z-orders with a meaning of their own; only ranges below 254 are drawn.
constexpr uint8_t ZHotSpotText = 252;
constexpr uint8_t ZHotSpotMarker = 253;
constexpr uint8_t ZSelection = 254;
constexpr uint8_t ZTab = 255;

// The colour of a list line's colour part: one of the 16 colour names, or
// hexadecimal RRGGBB ("#" and "$" allowed); anything else is white.
OVORVANE20_EXPORT TColor StrToRuleColor(const QString& text);

class OVORVANE20_EXPORT TColorRule {
 public:
  static constexpr int MaxColors = 41;
  static constexpr int MaxEntries = 40;
  static constexpr int MaxKeyLength = 6;

  uint8_t ZOrder = 0;
  QString IntChar;  // stored only
  int KeyMaxHeight = 1;
  TKeyDrawingType KeyDrawingType = dtBeginEnd;
  bool Enabled = true;
  bool PartWord = false;
  TColor DefKeyColor = clRed;
  TColor KeySelColor = clYellow;     // stored only
  TColor KeyBrushColor = clWindow;   // stored only

  // The lists as given; code may change them directly, and the memo
  // compiles them before it paints.
  QStringList Keywords, KeyBegEndLst, KeyLineEndLst;

  void SetKeywords(const QStringList& lines);
  void SetKeyBegEnd(const QStringList& lines);
  void SetKeyLineEnd(const QStringList& lines);
  bool KeyCase() const { return m_keyCase; }
  void SetKeyCase(bool value);
  // Copies everything but KeySelColor and IntChar.
  void Assign(const TColorRule& source);
  // Compiles the lists in use; whether they have any line.
  bool UpdateKeyParams();
  // Adds the rule's ranges of text [from, len) to list; memo gives OnDraw.
  void CalcColors(const QString& text, int from, int len, std::vector<TKeyDescr>& list, TColorMemo* memo);

 private:
  struct TEntry {
    QString Begin, End;
    TColor Color = 0;
  };
  struct TKeyword {
    QString Key;
    int ColorIndex = 0;  // 1-based into m_colors; 0 none
  };
  void CompileKeywords(const QStringList& lines);
  void CompileEntries(const QStringList& lines, bool lineEnd);
  void FindKeywords(const QString& text, int from, int len, std::vector<TKeyDescr>& list);
  void FindBlocks(const QString& text, int from, int len, bool toLineEnd, std::vector<TKeyDescr>& list);

  bool m_keyCase = false;
  std::vector<TKeyword> m_keywords;
  std::vector<TColor> m_colors;
  std::vector<TEntry> m_entries;
};

class OVORVANE20_EXPORT TDrawRules {
 public:
  explicit TDrawRules(TColorMemo* owner = nullptr) : m_owner(owner) {}
  TColorRule& Add();
  int Count() const { return int(m_rules.size()); }
  TColorRule& GetRule(int index) { return *m_rules.at(size_t(index)); }
  void SetRule(int index, const TColorRule& rule) { GetRule(index).Assign(rule); }
  void Clear() { m_rules.clear(); }
  // Compiles every rule when an update is due (see the memo's paint).
  void UpdRules();
  bool NeedsUpdate = true;

 private:
  TColorMemo* m_owner;
  std::vector<std::unique_ptr<TColorRule>> m_rules;
};

struct THotSpot {
  QChar BeginChar = QChar(0x1E);
  QChar EndChar = QChar(0x1F);
  TColor Color = clBlue;
  TColor MarkerColor = clWindow;
  bool Active = false;
  bool Underlined = true;
};

class OVORVANE20_EXPORT TColorMemo : public TMemo {
  OV_CLASS(TColorMemo, TMemo)
 public:
  explicit TColorMemo(TComponent* owner, QWidget* parent = nullptr);
  ~TColorMemo() override;

  TDrawRules& ColorRules() { return m_rules; }
  THotSpot HotSpot;
  bool RedrawAlways = false;
  int ColorLimMax() const { return int(m_drawArray.size()); }
  void SetColorLimMax(int value);
  bool WantTabs() const { return !tabChangesFocus(); }
  void SetWantTabs(bool value) { setTabChangesFocus(!value); }

  std::function<void(TColorMemo* sender, const QString& text)> OnHotSpotClick;
  // Ranges relative to fromPos (the text handed is the memo's from there on).
  std::function<void(TColorRule* sender, int fromPos, std::vector<TKeyDescr>& items, int& itemsCount)> OnDraw;
  // Draws a keyword run itself; the painter already has the run's colour.
  std::function<void(QPainter& canvas, const QString& key, const QRect& rect, TColor fontColor)> OnDrawKey;
  TNotifyEvent OnVScroll, OnHScroll;

  // The runs the next paint draws, in text order; empty when the memo does
  // not colour (disabled, hidden, without rules and hot spot).
  std::vector<TKeyDescr> ComputeRuns(bool currentLineOnly = false);
  // Repaints the coloured runs: the caret's line only, or everything.
  virtual void Paint(TObject* sender, bool currentLineOnly);

  int CurrentLine() const;
  void SetCurrentLine(int line);
  int CurrentPosition() const;
  void SetCurrentPosition(int position);
  int TopLine() const;
  int LinesVisible() const;
  int MaxLinesVisible() const;
  void ScrollBy(int columns, int lines);

  // The text of the hot spot at a text position; empty when there is none.
  QString HotSpotAt(int position) const;

  void Change() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void CalcHotSpots(const QString& text, int from, int len, std::vector<TKeyDescr>& list) const;
  void DrawRuns(QPainter& painter, const QString& text, const std::vector<TKeyDescr>& runs);
  void DrawSegment(QPainter& painter, const QString& text, int start, int end, const TKeyDescr& run);
  bool OnHotSpotPosition(int position) const;

  TDrawRules m_rules;
  std::vector<TKeyDescr> m_drawArray;
  int m_lastLineCount = 0;
  int m_lastLength = 0;
  int m_lastLineRead = 0;
};
