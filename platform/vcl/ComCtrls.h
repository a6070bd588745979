#pragma once
// The platform's common controls as the system's code uses them: the page
// control with its tab sheets, the list view (report style, on QTreeWidget)
// and the rich edit.

#include <QtGui/QTextCharFormat>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/ImgList.h"

class QTabBar;
class TPageControl;

class OVORVANE20_EXPORT TTabSheet : public TControlOf<QWidget> {
  OV_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return m_pageControl; }
  // Moves the sheet to the end of another page control (nullptr: to none).
  void SetPageControl(TPageControl* pageControl);
  // The sheet's position among its page control's pages; -1 without one.
  int PageIndex() const;
  // Moves the sheet to that position (clipped to the pages).
  void SetPageIndex(int index);
  QString Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  // A hidden tab leaves the page reachable as the active page.
  bool TabVisible() const { return m_tabVisible; }
  void SetTabVisible(bool visible);

 private:
  friend class TPageControl;
  TPageControl* m_pageControl = nullptr;
  QString m_caption;
  bool m_tabVisible = true;
};

// The window styles of a tab control, chosen when its window is made.
struct TTabControlParams {
  bool Transparent = false;    // the parent shows through
  bool Buttons = false;        // tabs as buttons, no frame around the pages
  bool ForceIconLeft = false;  // a tab's icon at its left edge
  bool DblClks = false;        // double clicks reach the control
};

class OVORVANE20_EXPORT TPageControl : public TControlOf<QWidget> {
  OV_CLASS(TPageControl, TWinControl)
 public:
  explicit TPageControl(TComponent* owner, QWidget* parent = nullptr);
  ~TPageControl() override;

  int PageCount() const { return int(m_pages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return m_activePage; }
  // Shows page (one of this control's) and hides the others.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }
  void SetActivePageIndex(int index);
  // Tabs light up under the mouse.
  bool HotTrack() const { return m_hotTrack; }
  void SetHotTrack(bool hotTrack);
  // Tabs above the pages (the default) or below them.
  bool TabsAtBottom() const { return m_tabsAtBottom; }
  void SetTabsAtBottom(bool atBottom);
  // The page index of the tab at (x, y) in the control's coordinates; -1 for none.
  int IndexOfTabAt(int x, int y) const;
  const TTabControlParams& Params() const { return m_params; }
  QTabBar* TabBar() const { return m_tabs; }

  // The area of the pages, as AdjustClientRect gives it.
  TRect ClientRect() const override;

  // Before the user's choice of another page takes effect; allowChange false keeps the page.
  std::function<void(TObject* sender, bool& allowChange)> OnChanging;
  // After the user chose another page.
  TNotifyEvent OnChange;

 protected:
  virtual void CreateParams(TTabControlParams& params);
  // Makes the window again with new parameters (CreateParams).
  void RecreateWnd();
  // The window's answer to the rectangle-adjust request: the pages' area
  // below the tabs, inside the frame.
  virtual void AdjustClientRect(TRect& rect) const;
  // A double click on the control or its tabs (with DblClks in the parameters).
  virtual void DblClick() {}

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void UpdateTabs();
  void PlaceTabs();

  QTabBar* m_tabs;
  std::vector<TTabSheet*> m_pages;
  TTabSheet* m_activePage = nullptr;
  bool m_hotTrack = false;
  bool m_tabsAtBottom = false;
  bool m_updatingTabs = false;
  TTabControlParams m_params;
};

using TLVItemEvent = std::function<void(TObject* sender, QTreeWidgetItem* item)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, int column)>;
// Negative, zero or positive as item1 sorts before, with or after item2.
using TLVCompare = std::function<int(QTreeWidgetItem* item1, QTreeWidgetItem* item2)>;
using TLVCompareEvent =
    std::function<void(TObject* sender, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int& compare)>;

// Only the report style shows columns and their headers; the others show the
// captions in one column.
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// An item's caption is its text in column 0, its sub-items those of the
// columns after it.
class OVORVANE20_EXPORT TListView : public TControlOf<QTreeWidget> {
  OV_CLASS(TListView, TWinControl)
 public:
  explicit TListView(TComponent* owner, QWidget* parent = nullptr);
  ~TListView() override;

  int ItemCount() const { return topLevelItemCount(); }
  QTreeWidgetItem* Items(int index) const;
  // A new item at the end; OnInsert hears of it.
  QTreeWidgetItem* AddItem(const QString& caption);
  // OnDeletion hears of the item before it goes.
  void DeleteItem(int index);

  // The image of SmallImages an item shows; -1: none.
  static int ItemImageIndex(const QTreeWidgetItem* item);
  void SetItemImageIndex(QTreeWidgetItem* item, int index);
  // An object the item refers to; not owned.
  static TObject* ItemData(const QTreeWidgetItem* item);
  static void SetItemData(QTreeWidgetItem* item, TObject* data);

  // Columns of the report style; a new list has one, without caption.
  int ColumnCount() const { return columnCount(); }
  // Appends a column of width pixels and gives its index.
  int AddColumn(const QString& caption, int width = 50);
  QString ColumnCaption(int index) const;
  int ColumnWidth(int index) const { return columnWidth(index); }
  void SetColumnWidth(int index, int width);
  // An auto-sized column shares the width the others leave.
  void SetColumnAutoSize(int index, bool autoSize);

  TViewStyle ViewStyle() const { return m_viewStyle; }
  void SetViewStyle(TViewStyle style);
  bool ShowColumnHeaders() const { return m_showColumnHeaders; }
  void SetShowColumnHeaders(bool show);
  TCustomImageList* SmallImages() const { return m_smallImages; }
  void SetSmallImages(TCustomImageList* images);
  // Without ReadOnly the user may edit captions in place.
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool multiSelect);
  // The whole row shows the selection and the focus.
  bool RowSelect() const { return allColumnsShowFocus(); }
  void SetRowSelect(bool rowSelect) { setAllColumnsShowFocus(rowSelect); }
  // Items light up under the mouse.
  bool HotTrack() const { return m_hotTrack; }
  void SetHotTrack(bool hotTrack);

  // The first selected item, or nullptr.
  QTreeWidgetItem* Selected() const;
  int SelCount() const { return int(selectedItems().size()); }
  QTreeWidgetItem* ItemFocused() const { return currentItem(); }
  void SetItemFocused(QTreeWidgetItem* item);

  // Orders the items by compare, equal ones keeping their order; the
  // selection and the focused item stay. True when the items were sorted.
  bool CustomSort(const TLVCompare& compare);
  // CustomSort by OnCompare, or by the captions without one.
  bool AlphaSort();

  // A change that needs a new window: the items are taken out of the old
  // window and put into the new one, each deleted and inserted again as far
  // as the handlers can tell.
  void RecreateWnd();

  TLVItemEvent OnInsert;
  TLVItemEvent OnDeletion;
  // The focused or the selected items changed; item is the focused one.
  TLVItemEvent OnChange;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;

 protected:
  virtual void DestroyWnd();
  virtual void CreateWnd();
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateHeader();
  void UpdateImages();
  void Changed();

  std::vector<QTreeWidgetItem*> m_savedItems;
  TViewStyle m_viewStyle = vsIcon;
  bool m_showColumnHeaders = true;
  bool m_readOnly = false;
  bool m_hotTrack = false;
  TCustomImageList* m_smallImages = nullptr;
  // Images added to or changed in SmallImages show at once.
  TChangeLink m_smallImagesLink;
  int m_columnsAdded = 0;
  int m_quiet = 0;
};

class TRichEdit;

enum TAttributeType { atSelected, atDefaultText };

// The character attributes of a rich edit's selection (atSelected: read from
// its first character, or the typing attributes when it is empty; written to
// every selected character) or of its default text.
class OVORVANE20_EXPORT TTextAttributes {
 public:
  TTextAttributes(TRichEdit& edit, TAttributeType type) : m_edit(edit), m_type(type) {}
  TTextAttributes(const TTextAttributes&) = delete;
  TTextAttributes& operator=(const TTextAttributes&) = delete;

  QString Name() const;
  void SetName(const QString& name);
  TColor Color() const;
  void SetColor(TColor color);
  TFontStyles Style() const;
  void SetStyle(TFontStyles style);
  // In points.
  int Size() const;
  void SetSize(int size);
  // Takes name, colour, style and size of source.
  void Assign(const TTextAttributes& source);

 private:
  QFont Font() const;
  // Merges change into the selection, or into the default font and colour.
  void Apply(const QTextCharFormat& change);

  TRichEdit& m_edit;
  TAttributeType m_type;
};

// A rich edit. Positions count the characters of Text, where every paragraph
// break is CR LF (two characters).
class OVORVANE20_EXPORT TRichEdit : public TColorControlOf<QTextEdit> {
  OV_CLASS(TRichEdit, TWinControl)
 public:
  // The window colour and window text colour.
  explicit TRichEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TRichEdit() override;

  // The paragraphs joined by CR LF.
  QString Text() const;
  // Sends WM_SETTEXT; CR LF, LF and CR break paragraphs.
  void SetText(const QString& text);
  // Empties the text.
  virtual void Clear();
  // The text becomes one bullet: text without its trailing breaks and blanks.
  void SetBulletText(QString text);

  // The selection; setting SelStart empties it, SelLength extends it from SelStart.
  int SelStart() const;
  void SetSelStart(int position);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  // Replaces the selection, in the attributes of its first character.
  void SetSelText(const QString& text);
  TTextAttributes& SelAttributes() { return m_selAttributes; }
  TTextAttributes& DefAttributes() { return m_defAttributes; }

  // The position of the character under a point of the control; -1 where no
  // line of text is.
  int CharFromPos(int x, int y) const;

  // Holds painting back until the matching unlock (they nest).
  void LockWindowUpdate();
  void UnlockWindowUpdate();

  // The document's position of a position in Text, and back.
  int DocumentPosition(int position) const;
  int TextPosition(int documentPosition) const;

  void WndProc(TMessage& message) override;

 private:
  TTextAttributes m_selAttributes{*this, atSelected};
  TTextAttributes m_defAttributes{*this, atDefaultText};
  int m_updateLock = 0;
};
