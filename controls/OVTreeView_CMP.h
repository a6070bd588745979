#pragma once
// The tree view forms place, with a multi-selection and a default popup menu
// that takes in the form's own; and thin descendants of the platform's
// controls that forms place directly, each mending one behaviour: a button that keeps its size, a page control with
// transparency, borderless button tabs and double clicks, a list view that
// holds its item handlers back while its window is made again, and a rich
// edit and an image that apply system colours again when they change.

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/com/Unknown.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

class OVORVANE20_EXPORT TOVIntlButton : public TButton {
  OV_CLASS(TOVIntlButton, TButton)
 public:
  // 75 x 25, without the name as caption.
  explicit TOVIntlButton(TComponent* owner, QWidget* parent = nullptr);
  ~TOVIntlButton() override;

  // The size is never stored: while the button is loaded, only its position
  // is taken, so every button loads at 75 x 25.
  void SetBounds(int left, int top, int width, int height) override;
};

enum TOVPageControlBorderStyle { ovbsNormal, ovbsNone };

class OVORVANE20_EXPORT TOVPageControl : public TPageControl {
  OV_CLASS(TOVPageControl, TPageControl)
 public:
  explicit TOVPageControl(TComponent* owner, QWidget* parent = nullptr);
  ~TOVPageControl() override;

  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent);
  // ovbsNone: tabs as buttons and the pages fill the control below them.
  TOVPageControlBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TOVPageControlBorderStyle style);

  TNotifyEvent OnDblClick;

 protected:
  void CreateParams(TTabControlParams& params) override;
  void AdjustClientRect(TRect& rect) const override;
  // Tabs light up under the mouse, whatever the form says.
  void Loaded() override;
  void DblClick() override;

 private:
  bool m_transparent = false;
  TOVPageControlBorderStyle m_borderStyle = ovbsNormal;
};

class OVORVANE20_EXPORT TOVListView : public TListView {
  OV_CLASS(TOVListView, TListView)
 public:
  using TListView::TListView;
  ~TOVListView() override;

 protected:
  // OnInsert and OnDeletion wait in spare slots while the items move from the
  // old window to the new one.
  void DestroyWnd() override;
  void CreateWnd() override;

 private:
  TLVItemEvent m_spareOnInsert;
  TLVItemEvent m_spareOnDeletion;
};

class OVORVANE20_EXPORT TOVRichEdit : public TRichEdit {
  OV_CLASS(TOVRichEdit, TRichEdit)
 public:
  using TRichEdit::TRichEdit;
  ~TOVRichEdit() override;

 protected:
  // Applies the colours again, so that system colours take their new values.
  void SysColorChange() override;
};

class OVORVANE20_EXPORT TOVImage : public TImage {
  OV_CLASS(TOVImage, TImage)
 public:
  using TImage::TImage;
  ~TOVImage() override;

 protected:
  // Applies the colours again, so that system colours take their new values.
  void SysColorChange() override;
};

using TOVTVGetNodeColorEvent =
    std::function<void(TObject* sender, TOVTreeNode* node, TColor& textColor, TColor& bkColor)>;
using TOVTVCanSelectNodeEvent = std::function<void(TObject* sender, TOVTreeNode* node, bool& canSelect)>;

class OVORVANE20_EXPORT TOVTreeView : public TOVCustomTreeView {
  OV_CLASS(TOVTreeView, TOVCustomTreeView)
 public:
  explicit TOVTreeView(TComponent* owner, QWidget* parent = nullptr);
  ~TOVTreeView() override;

  void DestroyWnd() override;

  // ---- The multi-selection: a list of nodes beside the focused node.
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool on) { m_multiSelect = on; }
  TColor SelectedTextColor() const { return m_selectedTextColor; }
  void SetSelectedTextColor(TColor color) { m_selectedTextColor = color; }
  TColor SelectedBackColor() const { return m_selectedBackColor; }
  void SetSelectedBackColor(TColor color) { m_selectedBackColor = color; }
  void ClearSelections();
  void ClearSelectedNodeList() { ClearSelections(); }
  void AddSelectedNode(TOVTreeNode* node);
  void RemoveSelectedNode(TOVTreeNode* node);
  // Listed: removed; else OnCanSelectNode decides whether it is listed.
  void ToggleNodeFromSelectedNodeList(TOVTreeNode* node);
  bool IsNodeSelected(TOVTreeNode* node, bool withFocused) const;
  bool HasSameParentAsSelected(TOVTreeNode* node) const;
  // The listed nodes, and the focused one when it is not listed and has Data.
  int GetSelectedCount() const;
  TOVTreeNode* GetSelectedNode(int index) const;
  void GetDetaultNodeColor(TOVTreeNode* node, TColor& textColor, TColor& bkColor) const;
  // Redrawing off while a node changes; the first EndUpdateNode switches it on.
  void BeginUpdateNode(TOVTreeNode* node);
  void EndUpdateNode(TOVTreeNode* node);

  // ---- The default popup menu (the control's popup menu) and the user's.
  TPopupMenu* DefaultPopupMenu() const { return m_defaultMenu; }
  bool DefaultPopupMenuEnabled() const { return m_defaultPopupMenuEnabled; }
  void SetDefaultPopupMenuEnabled(bool enabled);
  TPopupMenu* UserPopupMenu() const { return m_userMenu; }
  // Moves the user menu's items into the default menu after the separator.
  void SetUserPopupMenu(TPopupMenu* menu);
  TMenuItem* ExpandAllItem() const { return m_defaultItems[0]; }
  TMenuItem* CollapseAllItem() const { return m_defaultItems[1]; }
  TMenuItem* ExpandNodeItem() const { return m_defaultItems[2]; }
  TMenuItem* CollapseNodeItem() const { return m_defaultItems[3]; }
  TMenuItem* SeparatorItem() const { return m_separator; }

  // Set by the form that owns the tree.
  const ComPtr<IUnknown>& OwnerForm() const { return m_ownerForm; }
  void SetOwnerForm(ComPtr<IUnknown> form) { m_ownerForm = std::move(form); }

  TNotifyEvent OnDestroy;
  TNotifyEvent OnFullExpand;
  TOVTVGetNodeColorEvent OnGetNodeColor;
  TOVTVCanSelectNodeEvent OnCanSelectNode;
  TNotifyEvent OnSelectionChanged;
  // This class's own change event: the base one is the tree's.
  TTVChangedEvent OnChange;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  bool CanExpand(TOVTreeNode* node) override;
  void ItemColors(TTreeItem* item, QColor& text, QColor& back) override;
  // A node that goes leaves the lists.
  void ItemDeleted(TTreeItem* item) override;
  void DoStartDrag(TDragObject*& dragObject) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Changed(TObject* sender, TOVTreeNode* node);
  void SelectionChanged();
  void DefaultPopupMenuOnPopup();
  void ExpandAllMenuClick();
  void CollapseAllMenuClick();
  void ExpandNodeMenuClick();
  void CollapseNodeMenuClick();
  void InvalidateNode(TOVTreeNode* node);
  void ListPlainClick(TOVTreeNode* node);

  bool m_defaultPopupMenuEnabled = true;
  TPopupMenu* m_defaultMenu;
  TPopupMenu* m_userMenu = nullptr;
  TMenuItem* m_defaultItems[4];
  TMenuItem* m_separator;
  std::vector<TMenuItem*> m_userItems;
  TOVTreeNode* m_popupNode = nullptr;
  std::vector<TOVTreeNode*> m_nodesUnderUpdate;
  ComPtr<IUnknown> m_ownerForm;
  std::vector<TOVTreeNode*> m_selectedNodes;
  TOVTreeNode* m_anchor = nullptr;
  TOVTreeNode* m_pendingPlainClick = nullptr;  // a listed node pressed: the list waits for the release
  TColor m_selectedTextColor = clHighlightText;
  TColor m_selectedBackColor = clHighlight;
  bool m_multiSelect = false;
  bool m_dragStarted = false;
};
