// Menus on QActions.
//
// - `Menus.h`: `TMenuItem` on a QAction (caption, "-" separators, hint as status tip, shortcut, checked with radio
//   groups, enabled, visible, default in bold, bitmap or `ImageIndex` into the menu's `Images`); sub-items are
//   inserted, moved and removed at a position and make the action's submenu; opening a submenu clicks its item
//   first (the platform's way to fill it). Sibling `GroupIndex`es never decrease (`EMenuError`). `TMenu` holds the
//   root item; `TMainMenu` has a QMenuBar that `TForm::SetMenu` puts above the client area (a contents margin);
//   `Merge` shows another main menu's top items in the bar, replacing those of the same group index and putting the
//   others between by index, without moving them; `Unmerge` or freeing the merged menu undoes it.
//   `TPopupMenu::Popup(x, y)` runs `OnPopup`, then shows the menu without waiting (nothing shows without a visible
//   item). `TControl::SetPopupMenu` installs an event filter: the widget's context-menu event pops the menu up
//   (with `AutoPopup`) and sets its `PopupComponent`; a control without a menu leaves the event to its parent.

#include "platform/vcl/Menus.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <algorithm>

#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace {

// The letter after a caption's single "&" (upper case); none without one.
QChar Mnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == u'&') {
      if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
      ++i;
    }
  return {};
}

// The items of a menu without a mnemonic of their own show one: the first
// letter or digit of the caption that no other item uses (the menu's
// automatic hot keys). The captions stay as they are.
void AssignHotkeys(const TMenuItem& menu) {
  QList<QChar> used;
  for (int i = 0; i < menu.Count(); ++i)
    if (const QChar key = Mnemonic(menu.Items(i)->Caption()); !key.isNull()) used << key;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem* item = menu.Items(i);
    const QString caption = item->Caption();
    if (item->IsLine() || !Mnemonic(caption).isNull()) continue;
    QString shown = caption;
    for (qsizetype at = 0; at < caption.size(); ++at) {
      const QChar key = caption[at].toUpper();
      if (caption[at] == u'&') {
        ++at;  // "&&" stands for one "&"
        continue;
      }
      if (caption[at].isLetterOrNumber() && !used.contains(key)) {
        used << key;
        shown = caption.left(at) + u'&' + caption.mid(at);
        break;
      }
    }
    item->MenuAction()->setText(shown);
  }
}

}  // namespace

// ---- TMenuItem

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_action(std::make_unique<QAction>()) {
  QObject::connect(m_action.get(), &QAction::triggered, [this] { Triggered(); });
  QObject::connect(m_action.get(), &QAction::hovered, [this] { Application().SetHint(m_hint); });
}

TMenuItem::~TMenuItem() {
  while (!m_items.empty()) m_items.back()->Free();
  if (m_parent) m_parent->Remove(this);
}

void TMenuItem::SetCaption(const QString& caption) {
  m_caption = caption;
  m_action->setSeparator(IsLine());
  m_action->setText(IsLine() ? QString() : caption);
}

void TMenuItem::SetHint(const QString& hint) {
  m_hint = hint;
  m_action->setStatusTip(hint);
  m_action->setToolTip(hint);
}

QKeySequence TMenuItem::ShortCut() const { return m_action->shortcut(); }

void TMenuItem::SetShortCut(const QKeySequence& shortCut) { m_action->setShortcut(shortCut); }

void TMenuItem::SetChecked(bool checked) {
  m_checked = checked;
  if (checked && m_radioItem) TurnSiblingsOff();
  ShowCheck();
}

void TMenuItem::SetRadioItem(bool radioItem) {
  m_radioItem = radioItem;
  if (radioItem && m_checked) TurnSiblingsOff();
}

void TMenuItem::TurnSiblingsOff() {
  if (!m_parent) return;
  for (TMenuItem* sibling : m_parent->m_items)
    if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex && sibling->m_checked) {
      sibling->m_checked = false;
      sibling->ShowCheck();
    }
}

void TMenuItem::ShowCheck() {
  // Only a checked item shows a mark; the action never checks itself.
  m_action->setCheckable(m_checked);
  m_action->setChecked(m_checked);
}

void TMenuItem::SetGroupIndex(int groupIndex) {
  if (groupIndex == m_groupIndex) return;
  if (m_parent) m_parent->CheckGroupOrder(MenuIndex(), groupIndex, this);
  m_groupIndex = groupIndex;
  if (m_radioItem && m_checked) TurnSiblingsOff();
  if (m_parent) m_parent->Changed();
}

void TMenuItem::CheckGroupOrder(int index, int groupIndex, const TMenuItem* item) const {
  int position = 0;
  for (const TMenuItem* other : m_items) {
    if (other == item) continue;
    if ((position < index && other->m_groupIndex > groupIndex) || (position >= index && other->m_groupIndex < groupIndex))
      throw EMenuError(QStringLiteral("GroupIndex cannot be less than a previous menu item's GroupIndex"));
    ++position;
  }
}

bool TMenuItem::Enabled() const { return m_action->isEnabled(); }

void TMenuItem::SetEnabled(bool enabled) { m_action->setEnabled(enabled); }

bool TMenuItem::Visible() const { return m_action->isVisible(); }

void TMenuItem::SetVisible(bool visible) { m_action->setVisible(visible); }

void TMenuItem::SetDefault(bool isDefault) {
  m_default = isDefault;
  QFont font = m_action->font();
  font.setBold(isDefault);
  m_action->setFont(font);
}

void TMenuItem::SetBitmap(const QImage& bitmap, bool transparent) {
  m_bitmap = bitmap;
  m_transparent = transparent;
  UpdateImage();
}

void TMenuItem::SetImageIndex(int index) {
  m_imageIndex = index;
  UpdateImage();
}

void TMenuItem::UpdateImage() {
  const TMenu* menu = GetParentMenu();
  TCustomImageList* images = menu ? menu->Images() : nullptr;
  if (images && m_imageIndex >= 0 && m_imageIndex < images->Count())
    m_action->setIcon(images->Icon(m_imageIndex));
  else if (!m_bitmap.isNull())
    m_action->setIcon(QIcon(QPixmap::fromImage(TransparentImage(m_bitmap, m_transparent ? clDefault : clNone))));
  else
    m_action->setIcon(QIcon());
  for (TMenuItem* item : m_items) item->UpdateImage();
}

void TMenuItem::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TMenuItem* TMenuItem::Items(int index) const {
  CheckIndex(index);
  return m_items[size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto at = std::find(m_items.begin(), m_items.end(), item);
  return at == m_items.end() ? -1 : int(at - m_items.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->m_parent) item = item->m_parent;
  return item->m_menu;
}

void TMenuItem::Add(TMenuItem* item) { Insert(item->m_parent == this ? Count() - 1 : Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  const int count = item->m_parent == this ? Count() - 1 : Count();
  if (index < 0 || index > count) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  for (const TMenuItem* above = this; above; above = above->m_parent)
    if (above == item) throw EMenuError(QStringLiteral("A menu item cannot stand below itself"));
  CheckGroupOrder(index, item->m_groupIndex, item);
  if (TMenuItem* former = item->m_parent) {
    former->TakeOut(item);
    if (former != this) former->Changed();
  }
  if (!m_subMenu) {
    m_subMenu = std::make_unique<QMenu>();
    // Opening the submenu clicks its item (a menu's root has no one to tell).
    QObject::connect(m_subMenu.get(), &QMenu::aboutToShow, [this] {
      if (!m_menu) Click();
      AssignHotkeys(*this);
    });
  }
  if (m_action->menu() != m_subMenu.get()) m_action->setMenu(m_subMenu.get());
  QAction* before = index < Count() ? m_items[size_t(index)]->m_action.get() : nullptr;
  m_items.insert(m_items.begin() + index, item);
  item->m_parent = this;
  m_subMenu->insertAction(before, item->m_action.get());
  if (item->m_radioItem && item->m_checked) item->TurnSiblingsOff();
  item->UpdateImage();
  Changed();
}

void TMenuItem::Delete(int index) {
  CheckIndex(index);
  TakeOut(m_items[size_t(index)]);
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  if (IndexOf(item) < 0) return;
  TakeOut(item);
  Changed();
}

void TMenuItem::TakeOut(TMenuItem* item) {
  std::erase(m_items, item);
  item->m_parent = nullptr;
  m_subMenu->removeAction(item->m_action.get());
  // Without sub-items the item is a plain item again.
  if (m_items.empty()) m_action->setMenu(nullptr);
}

void TMenuItem::Changed() {
  if (m_menu && !(m_menu->ComponentState() & csDestroying)) m_menu->MenuChanged();
}

void TMenuItem::Triggered() {
  ShowCheck();  // Qt toggled the mark; the item's state decides
  Click();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// ---- TMenu

TMenu::TMenu(TComponent* owner)
    : TComponent(owner), m_items(std::make_unique<TMenuItem>(nullptr)), m_imageLink(std::make_unique<TChangeLink>()) {
  m_items->m_menu = this;
  m_imageLink->OnChange = [this](TObject*) { UpdateImages(); };
}

TMenu::~TMenu() {
  m_items->m_menu = nullptr;  // its sub-items leave without telling a menu half gone
  if (m_images) m_images->UnRegisterChanges(m_imageLink.get());
}

void TMenu::SetImages(TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) {
    m_images->UnRegisterChanges(m_imageLink.get());
    m_images->RemoveFreeNotification(this);
  }
  m_images = images;
  if (images) {
    images->RegisterChanges(m_imageLink.get());
    images->FreeNotification(this);
  }
  UpdateImages();
}

void TMenu::UpdateImages() { m_items->UpdateImage(); }

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_images) {
    m_images->UnRegisterChanges(m_imageLink.get());
    m_images = nullptr;
    UpdateImages();
  }
}

// ---- TMainMenu

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner), m_bar(new QMenuBar) {
  m_bar->setNativeMenuBar(false);  // in the window, not the desktop's global menu
}

TMainMenu::~TMainMenu() {
  if (m_mergedInto) m_mergedInto->Unmerge(this);
  if (m_merged) m_merged->m_mergedInto = nullptr;
  delete m_bar.data();  // unless the form it stood on took it along
}

QMenuBar* TMainMenu::MenuBar() const { return m_bar.data(); }

void TMainMenu::Merge(TMainMenu* menu) {
  if (menu == m_merged) return;
  if (m_merged) Unmerge(m_merged);
  if (menu) {
    if (menu->m_mergedInto) menu->m_mergedInto->Unmerge(menu);
    m_merged = menu;
    menu->m_mergedInto = this;
    menu->FreeNotification(this);
  }
  UpdateBar();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  if (!menu || menu != m_merged) return;
  m_merged = nullptr;
  menu->m_mergedInto = nullptr;
  menu->RemoveFreeNotification(this);
  UpdateBar();
}

void TMainMenu::MenuChanged() {
  UpdateBar();
  if (m_mergedInto) m_mergedInto->UpdateBar();
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == m_merged) Unmerge(m_merged);
}

void TMainMenu::UpdateBar() {
  if (!m_bar) return;
  std::vector<TMenuItem*> shown;
  const TMenuItem& own = *Items();
  std::vector<int> mergedGroups;
  if (m_merged)
    for (int i = 0; i < m_merged->Items()->Count(); ++i) mergedGroups.push_back(m_merged->Items()->Items(i)->GroupIndex());
  for (int i = 0; i < own.Count(); ++i)
    if (std::find(mergedGroups.begin(), mergedGroups.end(), own.Items(i)->GroupIndex()) == mergedGroups.end())
      shown.push_back(own.Items(i));
  if (m_merged)
    for (int i = 0; i < m_merged->Items()->Count(); ++i) shown.push_back(m_merged->Items()->Items(i));
  // Each menu's items are in group order already; no two of different menus share a group.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const TMenuItem* a, const TMenuItem* b) { return a->GroupIndex() < b->GroupIndex(); });
  m_bar->clear();
  for (TMenuItem* item : shown) m_bar->addAction(item->MenuAction());
}

// ---- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner)
    : TMenu(owner), m_handleId(THandleTable::Global().Add(this, HandleKindPopupMenu)) {}

TPopupMenu::~TPopupMenu() { THandleTable::Global().Remove(m_handleId); }

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == m_popupComponent) return;
  if (m_popupComponent) m_popupComponent->RemoveFreeNotification(this);
  m_popupComponent = component;
  if (component) component->FreeNotification(this);
}

void TPopupMenu::Popup(int x, int y) {
  m_popupPoint = QPoint(x, y);
  DoPopup();
  QMenu* menu = Menu();
  if (!menu) return;
  const QList<QAction*> actions = menu->actions();
  if (std::none_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); }))
    return;
  menu->popup(m_popupPoint);
}

void TPopupMenu::DoPopup() {
  if (OnPopup) OnPopup(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == m_popupComponent) m_popupComponent = nullptr;
}
