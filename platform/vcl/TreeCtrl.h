#pragma once
// The platform's tree-view common control on QTreeWidget. Its items carry a
// caller's parameter and ask the control for their text and images when
// drawn; the control tells a descendant of every change through virtual
// notifications: a veto before expanding, collapsing, selecting and label
// editing, a notice after, and one for each item it deletes.

#include <QtWidgets/QTreeWidget>
#include <functional>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/EnumSet.h"
#include "platform/vcl/ImgList.h"

class TCustomTreeControl;

// What lies at a point of the client area.
enum THitTest {
  htAbove,
  htBelow,
  htNowhere,
  htOnItem,  // icon, label or state icon
  htOnButton,
  htOnIcon,
  htOnIndent,
  htOnLabel,
  htOnRight,
  htOnStateIcon,
  htToLeft,
  htToRight
};
using THitTests = TEnumSet<THitTest, 12>;

// Where an inserted item goes among its siblings.
enum TAddMode { taAddFirst, taAdd, taInsert };

class OVORVANE20_EXPORT TTreeItem : public QTreeWidgetItem {
 public:
  TTreeItem() = default;
  void* Param = nullptr;
  int OverlayMask = 0;  // overlay image + 1; 0: none
  int StateImage = 0;   // state image index; 0: none
  bool Cut = false;
  bool Focused = false;

  TTreeItem* ParentItem() const { return static_cast<TTreeItem*>(parent()); }
  TTreeItem* Child(int index) const { return static_cast<TTreeItem*>(child(index)); }
  // The has-children flag: the expand button shows exactly when it is set.
  bool HasChildrenFlag() const { return childIndicatorPolicy() == ShowIndicator; }
  void SetHasChildrenFlag(bool on) { setChildIndicatorPolicy(on ? ShowIndicator : DontShowIndicator); }

  QVariant data(int column, int role) const override;
  void setData(int column, int role, const QVariant& value) override;

 private:
  TCustomTreeControl* Control() const;
};

class OVORVANE20_EXPORT TCustomTreeControl : public TColorControlOf<QTreeWidget> {
  OV_CLASS(TCustomTreeControl, TWinControl)
 public:
  explicit TCustomTreeControl(TComponent* owner, QWidget* parent = nullptr);
  ~TCustomTreeControl() override;

  // ---- Items. after is used with taInsert; parent nullptr: the root level.
  TTreeItem* InsertItem(TTreeItem* parent, TTreeItem* after, TAddMode mode, void* param);
  // Tells ItemDeleted of the item's descendants and then of the item, and deletes them.
  void DeleteItem(TTreeItem* item);
  void DeleteAllItems();
  int ItemCount() const { return m_itemCount; }
  TTreeItem* RootItem(int index) const { return static_cast<TTreeItem*>(topLevelItem(index)); }
  TTreeItem* NextSibling(const TTreeItem* item) const;
  TTreeItem* PrevSibling(const TTreeItem* item) const;
  TTreeItem* NextVisible(const TTreeItem* item) const;
  TTreeItem* PrevVisible(const TTreeItem* item) const;

  // ---- States. Expanding by code asks ItemExpanding and tells ItemExpanded
  // like the mouse does; reset (collapsing) drops the children too.
  bool ExpandItem(TTreeItem* item, bool expand, bool reset = false);
  TTreeItem* Selection() const { return static_cast<TTreeItem*>(currentItem()); }
  // Asks SelectionChanging, then selects (nullptr: none) and tells SelectionChanged.
  bool SelectItem(TTreeItem* item);
  TTreeItem* DropHighlight() const { return m_dropHighlight; }
  void SetDropHighlight(TTreeItem* item);
  TTreeItem* TopItem() const;
  void SetTopItem(TTreeItem* item);
  int Indent() const { return indentation(); }
  void SetIndent(int indent) { setIndentation(indent); }
  void RepaintItem(TTreeItem* item);

  // ---- Geometry, in client (viewport) coordinates.
  TTreeItem* ItemAt(QPoint point) const { return static_cast<TTreeItem*>(itemAt(point)); }
  THitTests HitTest(QPoint point) const;
  // Empty when the item is not shown.
  QRect ItemRect(TTreeItem* item, bool textOnly) const;
  void EnsureVisible(TTreeItem* item);

  // ---- In-place label editing (with the EditLabels style).
  bool EditLabel(TTreeItem* item);
  void EndEditLabel(bool cancel);
  QWidget* EditBox() const { return m_editor; }

  // Orders an item's children (nullptr: the roots) by compare, equal ones
  // keeping their order; states stay. True when sorted.
  bool SortChildren(TTreeItem* parent, const std::function<int(TTreeItem*, TTreeItem*)>& compare);
  // The item's row as drawn, for a drag image.
  QImage CreateDragImage(TTreeItem* item);
  // Off: nothing is drawn until it is switched on again.
  void SetRedraw(bool on);

  // Not owned; a freed list is dropped.
  TCustomImageList* ImageList() const { return m_imageLink.Sender(); }
  void SetImageList(TCustomImageList* images);
  TCustomImageList* StateImageList() const { return m_stateImageLink.Sender(); }
  void SetStateImageList(TCustomImageList* images);

  // ---- Styles.
  // Qt's styles draw no lines between items: only buttons and the root's
  // decoration are styles here.
  void SetHasButtons(bool on);
  void SetLinesAtRoot(bool on);
  bool EditLabels() const { return m_editLabels; }
  void SetEditLabels(bool on) { m_editLabels = on; }
  // Off: the selection shows only while the control has the focus.
  void SetShowSelAlways(bool on);
  // The item under the mouse lights up.
  void SetTrackSelect(bool on) { viewport()->setAttribute(Qt::WA_Hover, on); }

 protected:
  // ---- What the items ask for and the notifications.
  virtual QString ItemText(TTreeItem* item) { return item->text(0); }
  virtual int ItemImage(TTreeItem* item, bool selected) { return -1; }
  // Colours of an item about to be drawn.
  virtual void ItemColors(TTreeItem* item, QColor& text, QColor& back) {}
  // The tool tip of an item; by default its text when the text does not fit.
  virtual QString ToolTipText(TTreeItem* item);
  virtual bool ItemExpanding(TTreeItem* item, bool expand) { return true; }
  virtual void ItemExpanded(TTreeItem* item, bool expand) {}
  virtual bool SelectionChanging(TTreeItem* item) { return true; }
  virtual void SelectionChanged(TTreeItem* item) {}
  virtual bool BeginLabelEdit(TTreeItem* item) { return true; }
  // text is nullptr when the edit was cancelled.
  virtual void EndLabelEdit(TTreeItem* item, const QString* text) {}
  virtual void ItemDeleted(TTreeItem* item) {}

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  friend class TTreeItem;
  QVariant ItemData(TTreeItem* item, int role);
  QPixmap ItemPixmap(TTreeItem* item);
  int NoteDeleted(TTreeItem* item);
  // Widths of the state image and image slots before the label.
  int StateWidth(const TTreeItem* item) const;
  int ImageWidth() const;
  int Margin() const;

  int m_itemCount = 0;
  int m_quiet = 0;  // no selection notices while items move
  int m_focusing = 0;
  bool m_destroying = false;
  TTreeItem* m_dropHighlight = nullptr;
  TTreeItem* m_editItem = nullptr;
  QWidget* m_editor = nullptr;
  TChangeLink m_imageLink;
  TChangeLink m_stateImageLink;
  bool m_hasButtons = true;
  bool m_linesAtRoot = true;
  bool m_editLabels = true;
};
