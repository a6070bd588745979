#pragma once
// The system's tree view: nodes (TOVTreeNode) that are the other half of the
// control's items, their collection (TOVTreeNodes) with its node stream, an
// indented-text view of the collection (TOVTreeStrings), and the control
// (TOVCustomTreeView) that turns the tree control's notifications into events.

#include <functional>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/TreeCtrl.h"

class TOVCustomTreeView;
class TOVTreeNodes;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ETreeViewError, Exception)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EOutOfResources, Exception)

enum TNodeState { nsCut, nsDropHighlighted, nsFocused, nsSelected, nsExpanded };
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
enum TSortType { stNone, stData, stText, stBoth };
// A control's border: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;

// One node of the node stream, as written (little-endian, packed).
#pragma pack(push, 1)
struct TNodeInfo {
  int32_t ImageIndex;
  int32_t SelectedIndex;
  int32_t StateIndex;
  int32_t OverlayIndex;
  uint8_t Expanded;
  uint8_t HasChildren;
  uint32_t Data;  // the Data pointer's number in a table of this process
  int32_t Count;
  uint8_t TextLength;
  char Text[255];
};
#pragma pack(pop)
static_assert(sizeof(TNodeInfo) == 282);
constexpr int32_t NodeInfoFixedSize = 27;  // the record without its text bytes

// Negative, zero or positive as node1 sorts before, with or after node2.
class TOVTreeNode;
using TTVCompare = std::function<int(TOVTreeNode* node1, TOVTreeNode* node2, int32_t data)>;

class OVORVANE20_EXPORT TOVTreeNode : public TPersistent {
  OV_CLASS(TOVTreeNode, TPersistent)
 public:
  explicit TOVTreeNode(TOVTreeNodes* owner);
  ~TOVTreeNode() override;

  TOVTreeNodes* Owner() const { return m_owner; }
  TOVCustomTreeView* GetTreeView() const;
  TTreeItem* ItemId() const { return m_itemId; }
  bool Deleting() const { return m_deleting; }

  const QString& Text() const { return m_text; }
  void SetText(const QString& text);
  void* Data() const { return m_data; }
  void SetData(void* data);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index);
  int SelectedIndex() const { return m_selectedIndex; }
  void SetSelectedIndex(int index);
  int OverlayIndex() const { return m_overlayIndex; }
  void SetOverlayIndex(int index);
  int StateIndex() const { return m_stateIndex; }
  void SetStateIndex(int index);

  bool GetState(TNodeState state) const;
  bool Expanded() const { return GetState(nsExpanded); }
  void SetExpanded(bool expanded);
  bool Selected() const { return GetState(nsSelected); }
  void SetSelected(bool selected);
  bool Cut() const { return GetState(nsCut); }
  void SetCut(bool cut);
  bool Focused() const { return GetState(nsFocused); }
  void SetFocused(bool focused);
  bool DropTarget() const { return GetState(nsDropHighlighted); }
  void SetDropTarget(bool dropTarget);
  // The has-children flag: it decides whether the expand button shows.
  bool HasChildren() const { return m_itemId && m_itemId->HasChildrenFlag(); }
  void SetHasChildren(bool hasChildren);

  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool DoCanExpand(bool expand);
  void DoExpand(bool expand);

  TOVTreeNode* GetParent() const;
  TOVTreeNode* GetNextSibling() const;
  TOVTreeNode* GetPrevSibling() const;
  TOVTreeNode* GetFirstChild() const;
  TOVTreeNode* GetLastChild() const;
  TOVTreeNode* GetNextVisible() const;
  TOVTreeNode* GetPrevVisible() const;
  TOVTreeNode* GetNextChild(TOVTreeNode* child) const { return child ? child->GetNextSibling() : nullptr; }
  TOVTreeNode* GetPrevChild(TOVTreeNode* child) const { return child ? child->GetPrevSibling() : nullptr; }
  TOVTreeNode* GetNext() const;
  TOVTreeNode* GetPrev() const;
  int GetAbsoluteIndex() const;
  int GetIndex() const;
  // ETreeViewError "Index out of range" when there is no such child.
  TOVTreeNode* GetItem(int index) const;
  void SetItem(int index, TOVTreeNode* node) { GetItem(index)->Assign(node); }
  int IndexOf(TOVTreeNode* child) const;
  int Count() const { return m_itemId ? m_itemId->childCount() : 0; }
  bool CompareCount(int count) const { return Count() == count; }
  // True for nullptr, the parent or a further ancestor.
  bool HasAsParent(TOVTreeNode* node) const;
  int Level() const;
  bool IsNodeVisible() const;
  QRect DisplayRect(bool textOnly) const;
  void MakeVisible();
  bool EditText();
  void EndEdit(bool cancel);
  bool AlphaSort() { return CustomSort(nullptr, 0); }
  bool CustomSort(const TTVCompare& compare, int32_t data);
  void Delete();
  void DeleteChildren();
  void Assign(const TPersistent* source) override;
  // Same text (case-sensitive) and Data.
  bool IsEqual(const TOVTreeNode* node) const { return node->m_text == m_text && node->m_data == m_data; }
  virtual void MoveTo(TOVTreeNode* destination, TNodeAttachMode mode);

  // One node of the node stream with its children.
  void ReadData(TStream& stream, TNodeInfo& info, std::vector<TOVTreeNode*>& expandList);
  void WriteData(TStream& stream, TNodeInfo& info);
  // The entries of the process-wide table that the node stream's Data numbers
  // stand for (held by the nodes that wrote or read them).
  static size_t StreamDataEntries();

 private:
  friend class TOVTreeNodes;
  friend class TOVCustomTreeView;
  void ExpandItem(bool expand, bool recurse);
  void InternalMove(TOVTreeNode* node, TTreeItem* parentItem, TAddMode mode);
  void ReSort();
  TCustomTreeControl* Control() const;
  void WriteRecord(TStream& stream, TNodeInfo& info);
  // The node's own record; answers its number of children.
  int32_t ReadRecord(TStream& stream, TNodeInfo& info, std::vector<TOVTreeNode*>& expandList);
  void ReleaseDataId();

  TOVTreeNodes* m_owner;
  QString m_text;
  void* m_data = nullptr;
  uint32_t m_dataId = 0;  // the stream table's entry this node holds for m_data
  TTreeItem* m_itemId = nullptr;
  int m_imageIndex = 0;
  int m_selectedIndex = 0;
  int m_overlayIndex = -1;
  int m_stateIndex = -1;
  bool m_deleting = false;
  bool m_inTree = false;
};

class OVORVANE20_EXPORT TOVTreeNodes : public TPersistent {
  OV_CLASS(TOVTreeNodes, TPersistent)
 public:
  explicit TOVTreeNodes(TOVCustomTreeView* owner);
  ~TOVTreeNodes() override;

  TOVCustomTreeView* Owner() const { return m_owner; }
  int Count() const;
  void Delete(TOVTreeNode* node);
  void Clear();

  TOVTreeNode* AddChildFirst(TOVTreeNode* parent, const QString& s) { return AddChildObjectFirst(parent, s, nullptr); }
  TOVTreeNode* AddChildObjectFirst(TOVTreeNode* parent, const QString& s, void* value);
  TOVTreeNode* AddChild(TOVTreeNode* parent, const QString& s) { return AddChildObject(parent, s, nullptr); }
  TOVTreeNode* AddChildObject(TOVTreeNode* parent, const QString& s, void* value);
  TOVTreeNode* AddFirst(TOVTreeNode* node, const QString& s) { return AddObjectFirst(node, s, nullptr); }
  TOVTreeNode* AddObjectFirst(TOVTreeNode* node, const QString& s, void* value);
  TOVTreeNode* Add(TOVTreeNode* node, const QString& s) { return AddObject(node, s, nullptr); }
  TOVTreeNode* AddObject(TOVTreeNode* node, const QString& s, void* value);
  // Just before node among its siblings; a nullptr node appends a root.
  TOVTreeNode* Insert(TOVTreeNode* node, const QString& s) { return InsertObject(node, s, nullptr); }
  TOVTreeNode* InsertObject(TOVTreeNode* node, const QString& s, void* value);

  TOVTreeNode* GetFirstNode() const;
  // The node at a position of the depth-first order; "Index out of range".
  TOVTreeNode* GetNodeFromIndex(int index) const;
  static TOVTreeNode* GetNode(TTreeItem* item) { return item ? static_cast<TOVTreeNode*>(item->Param) : nullptr; }
  void SetItem(int index, TOVTreeNode* node) { GetNodeFromIndex(index)->Assign(node); }

  void BeginUpdate();
  void EndUpdate();
  void Assign(const TPersistent* source) override;
  // The binary property "Data": the node stream.
  void DefineProperties(TFiler& filer) override;
  // Damaged streams raise EReadError.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

 private:
  friend class TOVTreeNode;
  friend class TOVTreeStrings;
  TOVTreeNode* InternalAddObject(TOVTreeNode* parent, const QString& s, void* value, TAddMode mode);
  TTreeItem* AddItem(TTreeItem* parentItem, TTreeItem* afterItem, TOVTreeNode* node, TAddMode mode);
  void AddedNode(TOVTreeNode* parent);
  void Repaint(TOVTreeNode* node);
  void SetUpdateState(bool updating);

  TOVCustomTreeView* m_owner;
  int m_updateCount = 0;
};

// The collection as lines: one tab per level, then the node's text.
class OVORVANE20_EXPORT TOVTreeStrings : public TStrings {
  OV_CLASS(TOVTreeStrings, TStrings)
 public:
  explicit TOVTreeStrings(TOVTreeNodes* owner) : m_owner(owner) {}

  int32_t Count() const override { return m_owner->Count(); }
  QString Get(int32_t index) const override;
  TObject* GetObject(int32_t index) const override;
  void PutObject(int32_t index, TObject* object) override;
  void Insert(int32_t index, const QString& text) override;
  void Delete(int32_t index) override;
  void Clear() override { m_owner->Clear(); }
  int32_t Add(const QString& text) override;

  // Lines in the ANSI code page, a tab or a space per level.
  void LoadTreeText(TStream& stream);
  void SaveTreeText(TStream& stream) const;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  TOVTreeNodes* m_owner;
};

using TTVChangingEvent = std::function<void(TObject* sender, TOVTreeNode* node, bool& allowChange)>;
using TTVChangedEvent = std::function<void(TObject* sender, TOVTreeNode* node)>;
using TTVEditingEvent = std::function<void(TObject* sender, TOVTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TObject* sender, TOVTreeNode* node, QString& s)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TOVTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TOVTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TOVTreeNode* node)>;
using TTVCompareEvent =
    std::function<void(TObject* sender, TOVTreeNode* node1, TOVTreeNode* node2, int32_t data, int32_t& compare)>;

class OVORVANE20_EXPORT TOVCustomTreeView : public TCustomTreeControl {
  OV_CLASS(TOVCustomTreeView, TCustomTreeControl)
 public:
  // 121 x 97.
  explicit TOVCustomTreeView(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCustomTreeView() override;

  TOVTreeNodes* Items() const { return m_items.get(); }
  void SetTreeNodes(const TOVTreeNodes* nodes) { m_items->Assign(nodes); }

  // The right-clicked node while a right click with RightClickSelect runs.
  TOVTreeNode* GetSelection() const;
  void SetSelection(TOVTreeNode* node);
  TOVTreeNode* GetTopItem() const { return TOVTreeNodes::GetNode(TopItem()); }
  void SetTopItem(TOVTreeNode* node);
  TOVTreeNode* GetDropTarget() const;
  void SetDropTarget(TOVTreeNode* node);
  TOVTreeNode* GetNodeAt(int x, int y) const { return TOVTreeNodes::GetNode(ItemAt(QPoint(x, y))); }
  THitTests GetHitTestInfoAt(int x, int y) const { return HitTest(QPoint(x, y)); }
  TOVTreeNode* GetNodeFromItem(TTreeItem* item) const { return TOVTreeNodes::GetNode(item); }
  bool IsEditing() const { return EditBox() && EditBox()->isVisible(); }

  bool AlphaSort() { return CustomSort(nullptr, 0); }
  bool CustomSort(const TTVCompare& compare, int32_t data);
  TSortType SortType() const { return m_sortType; }
  void SetSortType(TSortType sortType);
  void FullExpand();
  void FullCollapse();
  void SetIndent(int indent);

  TCustomImageList* Images() const { return ImageList(); }
  void SetImages(TCustomImageList* images) { SetImageList(images); }
  TCustomImageList* StateImages() const { return StateImageList(); }
  void SetStateImages(TCustomImageList* images) { SetStateImageList(images); }

  bool ShowButtons() const { return m_showButtons; }
  void SetShowButtons(bool on);
  bool ShowLines() const { return m_showLines; }
  void SetShowLines(bool on) { m_showLines = on; }
  bool ShowRoot() const { return m_showRoot; }
  void SetShowRoot(bool on);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool on);
  bool HideSelection() const { return m_hideSelection; }
  void SetHideSelection(bool on);
  bool HotTrack() const { return m_hotTrack; }
  void SetHotTrack(bool on);
  bool RightClickSelect() const { return m_rightClickSelect; }
  void SetRightClickSelect(bool on) { m_rightClickSelect = on; }
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style);

  // The indented text form.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToStream(TStream& stream);
  void SaveToFile(const QString& fileName);

  // What a new window would do: the nodes pass through the node stream.
  // Qt keeps its windows, so only tests call these.
  virtual void DestroyWnd();
  virtual void CreateWnd();

  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVCompareEvent OnCompare;
  TTVExpandedEvent OnDeletion;
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;

 protected:
  virtual TOVTreeNode* CreateNode() { return new TOVTreeNode(m_items.get()); }
  virtual bool CanEdit(TOVTreeNode* node);
  virtual bool CanChange(TOVTreeNode* node);
  virtual bool CanCollapse(TOVTreeNode* node);
  virtual bool CanExpand(TOVTreeNode* node);
  virtual void Change(TOVTreeNode* node);
  virtual void Collapse(TOVTreeNode* node);
  virtual void Edit(TOVTreeNode* node, const QString* text);
  virtual void Expand(TOVTreeNode* node);
  int DefaultCompare(TOVTreeNode* node1, TOVTreeNode* node2, int32_t data);

  QString ItemText(TTreeItem* item) override;
  int ItemImage(TTreeItem* item, bool selected) override;
  QString ToolTipText(TTreeItem* item) override;
  bool ItemExpanding(TTreeItem* item, bool expand) override;
  void ItemExpanded(TTreeItem* item, bool expand) override;
  bool SelectionChanging(TTreeItem* item) override;
  void SelectionChanged(TTreeItem* item) override;
  bool BeginLabelEdit(TTreeItem* item) override;
  void EndLabelEdit(TTreeItem* item, const QString* text) override;
  void ItemDeleted(TTreeItem* item) override;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoStartDrag(TDragObject*& dragObject) override;
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  void DoEndDrag(TObject* target, int x, int y) override;
  TImageList* GetDragImages() override;

 private:
  friend class TOVTreeNode;
  friend class TOVTreeNodes;
  QPoint ClientPoint(int x, int y) const;
  void DeleteAllNodes();

  std::unique_ptr<TOVTreeNodes> m_items;
  std::unique_ptr<TImageList> m_dragImages;
  std::unique_ptr<TMemoryStream> m_savedNodes;
  // The stream table's entries of the saved nodes' Data, held for the stream.
  std::vector<uint32_t> m_savedDataIds;
  void ReleaseSavedDataIds();
  int m_savedTopIndex = 0;
  int m_savedSelectionIndex = 0;
  int m_savedIndent = -1;
  TSortType m_sortType = stNone;
  TBorderStyle m_borderStyle = bsSingle;
  TOVTreeNode* m_rightClickNode = nullptr;
  TOVTreeNode* m_lastDropTarget = nullptr;
  TOVTreeNode* m_dragNode = nullptr;  // pressed with the left button; its row is the drag image
  bool m_manualNotify = false;
  bool m_windowGoing = false;
  bool m_showButtons = true;
  bool m_showLines = true;
  bool m_showRoot = true;
  bool m_readOnly = false;
  bool m_hideSelection = true;
  bool m_hotTrack = false;
  bool m_rightClickSelect = false;
};
