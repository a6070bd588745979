// TOVTreeView: the multi-selection tree view.
//
// - `TOVTreeView`: the multi-selection list beside the focused node, painted by `ItemColors`; a plain press on a
//   listed node of an automatic-drag tree waits for the release, so a drag takes the whole list. The control's
//   `PopupMenu` is the default menu (captions 14601-14604); the form's menu is `SetUserPopupMenu`, whose items move
//   into it. `bench_tree_nodes` times the text load and save and the node stream for three levels, a 20 000-node
//   chain and 100 000 siblings; `ov_shot_tree_view x.png` saves a picture.

#include "controls/OVTreeView_CMP.h"

#include <QtGui/QKeyEvent>
#include <algorithm>

#include "foundation/OVResourceModuleList_UNT.h"

// ---- TOVIntlButton

TOVIntlButton::TOVIntlButton(TComponent* owner, QWidget* parent) : TButton(owner, parent) {
  SetCaptionFollowsName(false);
  // The qualified call goes past the override below, whose loading check could keep the base's
  // size instead.
  TButton::SetBounds(Left(), Top(), 75, 25);
}

TOVIntlButton::~TOVIntlButton() = default;

void TOVIntlButton::SetBounds(int left, int top, int width, int height) {
  if (ComponentState() & csLoading) {
    width = Width();
    height = Height();
  }
  TButton::SetBounds(left, top, width, height);
}

// ---- TOVPageControl

TOVPageControl::TOVPageControl(TComponent* owner, QWidget* parent) : TPageControl(owner, parent) {
  // While the base constructor runs, virtual calls do not reach this class, so CreateParams below
  // takes effect only with a window made from here.
  RecreateWnd();  // the base made its window with its own parameters
}

TOVPageControl::~TOVPageControl() = default;

void TOVPageControl::SetTransparent(bool transparent) {
  if (transparent == m_transparent) return;
  m_transparent = transparent;
  RecreateWnd();
}

void TOVPageControl::SetBorderStyle(TOVPageControlBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  RecreateWnd();
}

void TOVPageControl::CreateParams(TTabControlParams& params) {
  TPageControl::CreateParams(params);
  if (m_transparent) params.Transparent = true;
  if (m_borderStyle == ovbsNone) params.Buttons = true;
  params.ForceIconLeft = true;
  params.DblClks = true;
}

void TOVPageControl::AdjustClientRect(TRect& rect) const {
  const TRect client = rect;
  TPageControl::AdjustClientRect(rect);
  // The pages take the full width and start 4 pixels above the base's top: in a 200 x 100 control
  // whose base top is 24, the result is 0, 20, 200, 100. Width and height serve as the right and
  // bottom edges, which fits a client rectangle that begins at 0, 0.
  if (m_borderStyle == ovbsNone) rect = {0, rect.Top - 4, client.Width(), client.Height()};
}

void TOVPageControl::Loaded() {
  TPageControl::Loaded();
  SetHotTrack(true);
}

void TOVPageControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// ---- TOVListView

TOVListView::~TOVListView() = default;

void TOVListView::DestroyWnd() {
  // Both handlers are emptied before the base takes the window down, so removals during that step
  // reach no handler.
  m_spareOnInsert = std::exchange(OnInsert, nullptr);
  m_spareOnDeletion = std::exchange(OnDeletion, nullptr);
  TListView::DestroyWnd();
}

void TOVListView::CreateWnd() {
  // The base runs while the handlers are still empty, so items put back here are not reported as
  // new ones.
  TListView::CreateWnd();
  // A handler assigned meanwhile wins over the one held back.
  if (!OnInsert && m_spareOnInsert) OnInsert = m_spareOnInsert;
  if (!OnDeletion && m_spareOnDeletion) OnDeletion = m_spareOnDeletion;
  m_spareOnInsert = nullptr;
  m_spareOnDeletion = nullptr;
}

// ---- System colour changes

namespace {

// The resolved colours are kept in the palette, and setting a colour to its
// own value does nothing: going through clNone applies each one again. A
// control's own colour (clDefault) follows the palette anyway.
template <class Control>
void ApplyColorsAgain(Control& control) {
  if (const TColor color = control.Color(); color != clDefault) {
    control.SetColor(clNone);
    control.SetColor(color);
  }
  if (const TColor color = control.FontColor(); color != clDefault) {
    control.SetFontColor(clNone);
    control.SetFontColor(color);
  }
  control.repaint();
}

}  // namespace

TOVRichEdit::~TOVRichEdit() = default;

void TOVRichEdit::SysColorChange() {
  TRichEdit::SysColorChange();
  ApplyColorsAgain(*this);
}

TOVImage::~TOVImage() = default;

void TOVImage::SysColorChange() {
  TImage::SysColorChange();
  ApplyColorsAgain(*this);
}

// ---- TOVTreeView

namespace {

constexpr int32_t SExpandAll = 14601;  // then Expand Node, Collapse All, Collapse Node

QString TreeMenuCaption(int32_t id) {
  QString text;
  TOVResourceModuleList().LoadString(id, text);
  return text;
}

}  // namespace

TOVTreeView::TOVTreeView(TComponent* owner, QWidget* parent) : TOVCustomTreeView(owner, parent) {
  // The base's event is taken for Changed, which passes it on to this class's own OnChange.
  // Assigning the base's event again would cut off both OnChange and, without multi-selection,
  // OnSelectionChanged.
  TOVCustomTreeView::OnChange = [this](TObject* sender, TOVTreeNode* node) { Changed(sender, node); };
  m_defaultMenu = new TPopupMenu(this);
  // The order of this table sets the menu order and the slots that ExpandAllItem and its
  // companions read. The captions are numbered differently, so the ids run 14601, 14603, 14602,
  // 14604.
  const std::pair<int32_t, void (TOVTreeView::*)()> items[] = {{SExpandAll, &TOVTreeView::ExpandAllMenuClick},
                                                                {SExpandAll + 2, &TOVTreeView::CollapseAllMenuClick},
                                                                {SExpandAll + 1, &TOVTreeView::ExpandNodeMenuClick},
                                                                {SExpandAll + 3, &TOVTreeView::CollapseNodeMenuClick}};
  for (int i = 0; i < 4; ++i) {
    auto* item = new TMenuItem(this);
    item->SetCaption(TreeMenuCaption(items[i].first));
    // The method pointer is copied into the handler, since the table is gone once the constructor
    // returns.
    item->OnClick = [this, click = items[i].second](TObject*) { (this->*click)(); };
    m_defaultMenu->Items()->Add(item);
    m_defaultItems[i] = item;
  }
  m_separator = new TMenuItem(this);
  m_separator->SetCaption(QStringLiteral("-"));
  m_separator->SetVisible(false);
  m_defaultMenu->Items()->Add(m_separator);
  m_defaultMenu->OnPopup = [this](TObject*) { DefaultPopupMenuOnPopup(); };
  SetPopupMenu(m_defaultMenu);
}

TOVTreeView::~TOVTreeView() = default;

void TOVTreeView::DestroyWnd() {
  // The handler runs before the base destroys the window, so it can still read the tree.
  if (OnDestroy) OnDestroy(this);
  TOVCustomTreeView::DestroyWnd();
}

void TOVTreeView::Notification(TComponent* component, TOperation operation) {
  TOVCustomTreeView::Notification(component, operation);
  if (operation != opRemove) return;
  // The pointer would dangle once the menu is freed. The items that came from it are forgotten
  // along with it, and the separator has nothing left to divide.
  if (component == m_userMenu) {
    m_userMenu = nullptr;
    m_userItems.clear();
    m_separator->SetVisible(false);
  }
  // An item freed on its own leaves the list too, or the next SetUserPopupMenu would pass a dead
  // pointer to Remove. The FreeNotification call made there for each item is what brings the news
  // here.
  std::erase(m_userItems, component);
}

// The view holds nodes as raw pointers in two lists and three single slots, and each must let go
// of a node that is being deleted. This happens before the base call, while the item still leads
// to its node.
void TOVTreeView::ItemDeleted(TTreeItem* item) {
  if (TOVTreeNode* node = TOVTreeNodes::GetNode(item)) {
    std::erase(m_selectedNodes, node);
    std::erase(m_nodesUnderUpdate, node);
    for (TOVTreeNode** kept : {&m_anchor, &m_pendingPlainClick, &m_popupNode})
      if (*kept == node) *kept = nullptr;
  }
  TOVCustomTreeView::ItemDeleted(item);
}

void TOVTreeView::InvalidateNode(TOVTreeNode* node) {
  if (node && node->ItemId()) RepaintItem(node->ItemId());
}

void TOVTreeView::ClearSelections() {
  // The list is emptied before the repaints because ItemColors looks nodes up in it; otherwise
  // they could be painted as selected again.
  std::vector<TOVTreeNode*> listed = std::move(m_selectedNodes);
  m_selectedNodes.clear();
  for (TOVTreeNode* node : listed) InvalidateNode(node);
}

// Adds without asking OnCanSelectNode and without repainting; a node already listed is not added
// twice.
void TOVTreeView::AddSelectedNode(TOVTreeNode* node) {
  if (std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) == m_selectedNodes.end())
    m_selectedNodes.push_back(node);
}

void TOVTreeView::RemoveSelectedNode(TOVTreeNode* node) { std::erase(m_selectedNodes, node); }

void TOVTreeView::ToggleNodeFromSelectedNodeList(TOVTreeNode* node) {
  if (std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) != m_selectedNodes.end()) {
    RemoveSelectedNode(node);
  } else {
    bool canSelect = true;
    if (OnCanSelectNode) OnCanSelectNode(this, node, canSelect);
    if (canSelect) m_selectedNodes.push_back(node);
  }
  InvalidateNode(node);
}

// With no focused node the answer is false even for a listed node.
bool TOVTreeView::IsNodeSelected(TOVTreeNode* node, bool withFocused) const {
  TOVTreeNode* focused = TOVTreeNodes::GetNode(Selection());
  if (!focused) return false;
  if (std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) != m_selectedNodes.end()) return true;
  return withFocused && node == focused;
}

// Comparing with the first listed node is enough as long as the list holds siblings only, which
// mousePressEvent keeps to but AddSelectedNode does not check. An empty list gives false.
bool TOVTreeView::HasSameParentAsSelected(TOVTreeNode* node) const {
  return !m_selectedNodes.empty() && node && m_selectedNodes.front()->GetParent() == node->GetParent();
}

int TOVTreeView::GetSelectedCount() const {
  int count = int(m_selectedNodes.size());
  TOVTreeNode* focused = TOVTreeNodes::GetNode(Selection());
  if (focused && focused->Data() &&
      std::find(m_selectedNodes.begin(), m_selectedNodes.end(), focused) == m_selectedNodes.end())
    ++count;
  return count;
}

TOVTreeNode* TOVTreeView::GetSelectedNode(int index) const {
  // The focused node comes after the listed ones when GetSelectedCount includes it: with two nodes
  // listed and an unlisted focused node that has Data, the count is 3 and index 2 returns the
  // focused node. Without Data, index 2 throws.
  if (index == int(m_selectedNodes.size()) && index < GetSelectedCount()) return TOVTreeNodes::GetNode(Selection());
  if (index < 0 || index >= int(m_selectedNodes.size())) throw ETreeViewError(QStringLiteral("Index out of range"));
  return m_selectedNodes[size_t(index)];
}

// Unlike ItemColors, this counts the focused node as selected and gives other nodes fixed black on
// white.
void TOVTreeView::GetDetaultNodeColor(TOVTreeNode* node, TColor& textColor, TColor& bkColor) const {
  if (IsNodeSelected(node, true)) {
    textColor = m_selectedTextColor;
    bkColor = m_selectedBackColor;
  } else {
    textColor = clBlack;
    bkColor = clWhite;
  }
}

void TOVTreeView::BeginUpdateNode(TOVTreeNode* node) {
  m_nodesUnderUpdate.push_back(node);
  SetRedraw(false);
}

void TOVTreeView::EndUpdateNode(TOVTreeNode* node) {
  SetRedraw(true);
  std::erase(m_nodesUnderUpdate, node);
}

void TOVTreeView::SetDefaultPopupMenuEnabled(bool enabled) {
  m_defaultPopupMenuEnabled = enabled;
  for (TMenuItem* item : m_defaultItems) item->SetVisible(enabled);
  m_separator->SetVisible(enabled && !m_userItems.empty());
}

void TOVTreeView::SetUserPopupMenu(TPopupMenu* menu) {
  for (TMenuItem* item : m_userItems) m_defaultMenu->Items()->Remove(item);
  m_userItems.clear();
  // The old menu's notification is dropped before the new one is requested, so Notification hears
  // only about the menu now held.
  if (m_userMenu) m_userMenu->RemoveFreeNotification(this);
  m_userMenu = menu;
  if (m_userMenu) m_userMenu->FreeNotification(this);
  // At design time the menu is remembered but keeps its items. The default menu itself is excluded
  // because moving its items into itself would never empty it, and the loop would not end.
  if (menu && !(ComponentState() & csDesigning) && menu != m_defaultMenu) {
    // The loop ends because Add takes the item out of its old menu, so Count falls with each pass.
    // Taking index 0 each time keeps the order: A, B, C arrive as A, B, C.
    while (menu->Items()->Count() > 0) {
      TMenuItem* item = menu->Items()->Items(0);
      m_defaultMenu->Items()->Add(item);
      item->FreeNotification(this);
      m_userItems.push_back(item);
    }
  }
  m_separator->SetVisible(m_userMenu && m_defaultPopupMenuEnabled);
}

void TOVTreeView::Changed(TObject* sender, TOVTreeNode* node) {
  // Without multi-selection a change of focus is the change of selection. With it, the mouse and
  // key handlers report the selection themselves, after they have updated the list.
  if (!m_multiSelect) SelectionChanged();
  if (OnChange) OnChange(sender, node);
}

void TOVTreeView::SelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged(this);
}

bool TOVTreeView::CanExpand(TOVTreeNode* node) {
  // The list may hold only siblings of the node being expanded. It is cleared before the base
  // answers, so it is lost even if the base refuses to expand.
  if (m_multiSelect && !m_selectedNodes.empty() && !HasSameParentAsSelected(node)) ClearSelections();
  return TOVCustomTreeView::CanExpand(node);
}

// Colours are settled in layers: the base's, then the selection colours for a listed node, then
// whatever OnGetNodeColor makes of them, so the handler has the last word.
void TOVTreeView::ItemColors(TTreeItem* item, QColor& text, QColor& back) {
  TOVCustomTreeView::ItemColors(item, text, back);
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  if (!node) return;
  // An invalid colour means that none was chosen; the handler gets the system colour in its place,
  // so it starts from a usable value.
  TColor textColor = text.isValid() ? QColorToColor(text) : ColorToRGB(clWindowText);
  TColor backColor = back.isValid() ? QColorToColor(back) : ColorToRGB(clWindow);
  bool changed = false;
  if (std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) != m_selectedNodes.end()) {
    textColor = m_selectedTextColor;
    backColor = m_selectedBackColor;
    changed = true;
  }
  if (OnGetNodeColor) {
    OnGetNodeColor(this, node, textColor, backColor);
    changed = true;
  }
  // With neither a listed node nor a handler, the base's colours go back untouched, invalid ones
  // included.
  if (!changed) return;
  text = ColorToQColor(ColorToRGB(textColor));
  back = ColorToQColor(ColorToRGB(backColor));
}

void TOVTreeView::DoStartDrag(TDragObject*& dragObject) {
  // Tells mouseReleaseEvent that the press became a drag, so the waiting click is dropped and the
  // list stays whole.
  m_dragStarted = true;
  TOVCustomTreeView::DoStartDrag(dragObject);
}

void TOVTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) ClearSelections();
  if (event->button() != Qt::LeftButton) {
    TOVCustomTreeView::mousePressEvent(event);
    return;
  }
  m_dragStarted = false;
  m_pendingPlainClick = nullptr;
  // The base handles the press first, so Selection() below is the focus after the press, while
  // m_anchor is still the focus from the press before.
  TOVCustomTreeView::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  TOVTreeNode* node = TOVTreeNodes::GetNode(Selection());
  if (m_multiSelect && node) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool listed = std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) != m_selectedNodes.end();
    // The list survives only a press among its own siblings. Elsewhere it is cleared: a Ctrl press
    // then starts a new list with this node, while a Shift press lists nothing.
    if ((ctrl || shift || listed) && HasSameParentAsSelected(node)) {
      // The range is rebuilt from the anchor in either direction: with the anchor at index 5 and a
      // press at index 2, the ends are swapped and nodes 2 to 5 are visited. As the list is empty
      // by then, each toggle adds its node, unless OnCanSelectNode refuses it.
      if (shift && m_anchor) {
        ClearSelections();
        TOVTreeNode* first = m_anchor;
        TOVTreeNode* last = node;
        if (first->GetIndex() > last->GetIndex()) std::swap(first, last);
        const int lastIndex = last->GetIndex();
        for (TOVTreeNode* each = first; each && each->GetIndex() <= lastIndex; each = each->GetNextSibling())
          ToggleNodeFromSelectedNodeList(each);
      }
      // Focus goes back to the anchor, and m_anchor is read from the focus below, so repeated
      // Shift presses extend from the same node.
      if (ctrl || shift) SetSelection(m_anchor);
    } else {
      ClearSelections();
    }
    if (!shift) {
      if (ctrl) ToggleNodeFromSelectedNodeList(node);
      else if (listed && DragMode() == dmAutomatic) m_pendingPlainClick = node;  // the list waits: a drag may start
      else ListPlainClick(node);
    }
    m_anchor = TOVTreeNodes::GetNode(Selection());
  }
  if (m_multiSelect && GetHitTestInfoAt(at.x(), at.y()).Contains(htOnItem)) SelectionChanged();
}

// Leaves this node as the only listed one and focuses it, at once for a plain press or later from
// mouseReleaseEvent.
void TOVTreeView::ListPlainClick(TOVTreeNode* node) {
  ClearSelections();
  SetSelection(node);
  if (std::find(m_selectedNodes.begin(), m_selectedNodes.end(), node) == m_selectedNodes.end()) AddSelectedNode(node);
  InvalidateNode(node);
}

void TOVTreeView::mouseReleaseEvent(QMouseEvent* event) {
  TOVCustomTreeView::mouseReleaseEvent(event);
  // The waiting node is taken out of its slot before any handler runs. With three nodes listed, a
  // press and release on one of them leaves that one; after a drag all three stay listed.
  if (TOVTreeNode* node = std::exchange(m_pendingPlainClick, nullptr); node && !m_dragStarted) {
    ListPlainClick(node);
    SelectionChanged();
  }
}

void TOVTreeView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  TOVCustomTreeView::keyPressEvent(event);
  // An arrow key drops the list and leaves just the focus. SelectionChanged is called here because
  // Changed does not raise it under multi-selection.
  if (m_multiSelect && (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)) {
    ClearSelections();
    SelectionChanged();
  }
}

void TOVTreeView::DefaultPopupMenuOnPopup() {
  // The node is kept for the click handlers, which run later; ItemDeleted clears it if the node
  // goes in between.
  m_popupNode = GetSelection();
  if (m_userMenu) {
    // The user menu itself is not the one shown, so its OnPopup is called by hand with that menu
    // as sender. Its images are read afterwards and so include what the handler set.
    if (m_userMenu->OnPopup) m_userMenu->OnPopup(m_userMenu);
    m_defaultMenu->SetImages(m_userMenu->Images());
  } else {
    m_defaultMenu->SetImages(nullptr);
  }
  const bool hasNodes = Items()->Count() > 0;
  ExpandAllItem()->SetEnabled(hasNodes);
  CollapseAllItem()->SetEnabled(hasNodes);
  const bool canNode = m_popupNode && m_popupNode->HasChildren();
  ExpandNodeItem()->SetEnabled(canNode);
  CollapseNodeItem()->SetEnabled(canNode);
}

void TOVTreeView::ExpandAllMenuClick() {
  // A handler replaces the expansion; the tree does not expand by itself as well.
  if (OnFullExpand) OnFullExpand(this);
  else FullExpand();
}

void TOVTreeView::CollapseAllMenuClick() {
  ClearSelections();
  FullCollapse();
  if (TOVTreeNode* selected = TOVTreeNodes::GetNode(Selection())) Changed(this, selected);
}

void TOVTreeView::ExpandNodeMenuClick() {
  if (m_popupNode) m_popupNode->Expand(false);
}

void TOVTreeView::CollapseNodeMenuClick() {
  ClearSelections();
  if (!m_popupNode) return;
  m_popupNode->Collapse(false);
  Changed(this, m_popupNode);
}
