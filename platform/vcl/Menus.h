#pragma once
// Menus on QAction: an item's action stands for it in every menu and menu
// bar it is shown in, and carries its caption ("-" makes a separator), hint
// (the application's Hint while the item is highlighted), shortcut, check mark, enabled and visible states and image. The image is
// the item's bitmap (drawn with its bottom-left colour transparent when the
// bitmap is transparent) or, with an image index, that image of its menu's
// image list. An item's sub-items make the submenu of its action; opening
// that submenu clicks the item first, as the platform's menus did, so that
// a handler can fill it. A menu's items are the sub-items of its root item.
//
// Among siblings GroupIndex never decreases. It groups radio items (checking
// one unchecks the radio items of its group) and, in a main menu, the top
// items for merging: a merged menu's items replace the main menu's items of
// the same group index, and items of other group indexes go in between by
// their index.

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

class QAction;
class QMenu;
class QMenuBar;
class TChangeLink;
class TCustomImageList;
class TMenu;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EMenuError, Exception)

class OVORVANE20_EXPORT TMenuItem : public TComponent {
  OV_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  QAction* MenuAction() const { return m_action.get(); }

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  // A separator: the caption "-".
  bool IsLine() const { return m_caption == QStringLiteral("-"); }
  QString Hint() const { return m_hint; }
  void SetHint(const QString& hint);
  QKeySequence ShortCut() const;
  void SetShortCut(const QKeySequence& shortCut);
  bool Checked() const { return m_checked; }
  void SetChecked(bool checked);
  bool RadioItem() const { return m_radioItem; }
  void SetRadioItem(bool radioItem);
  int GroupIndex() const { return m_groupIndex; }
  // Raises EMenuError when the index would stand below a sibling before it
  // or above one after it.
  void SetGroupIndex(int groupIndex);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  // The default item is drawn bold.
  bool Default() const { return m_default; }
  void SetDefault(bool isDefault);

  const QImage& Bitmap() const { return m_bitmap; }
  bool BitmapTransparent() const { return m_transparent; }
  void SetBitmap(const QImage& bitmap, bool transparent = false);
  int ImageIndex() const { return m_imageIndex; }
  // The image of the menu's image list; -1 for none (the bitmap shows).
  void SetImageIndex(int index);

  // The sub-items in order. Freeing an item frees its sub-items and takes it
  // out of its parent.
  int Count() const { return int(m_items.size()); }
  // Raises EListError "List index out of bounds (n)" outside 0 to Count - 1.
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return m_parent; }
  int IndexOf(const TMenuItem* item) const;
  int MenuIndex() const { return m_parent ? m_parent->IndexOf(this) : -1; }
  // Appends item, taking it from its former parent.
  void Add(TMenuItem* item);
  // Puts item at index (0 to Count), taking it from its former parent; raises
  // EListError for another index, EMenuError for a group index out of order
  // or for the item itself or one above it.
  void Insert(int index, TMenuItem* item);
  // Takes the sub-item out without freeing it; raises as Items does.
  void Delete(int index);
  // Takes item out without freeing it when it is a sub-item.
  void Remove(TMenuItem* item);
  // The submenu of the sub-items; nullptr until the first is added.
  QMenu* SubMenu() const { return m_subMenu.get(); }
  // The menu whose root item this item stands under; nullptr for none.
  TMenu* GetParentMenu() const;

  // Runs OnClick; a click on the action (or its shortcut) and opening the
  // submenu call it.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  friend class TMenu;
  void CheckIndex(int index) const;
  // Raises unless groupIndex fits at index among the sub-items other than item.
  void CheckGroupOrder(int index, int groupIndex, const TMenuItem* item) const;
  void TakeOut(TMenuItem* item);
  void TurnSiblingsOff();
  void ShowCheck();
  void UpdateImage();
  void Triggered();
  // The sub-items changed (Parent's root item tells its menu).
  void Changed();

  // The submenu outlives the action that shows it.
  std::unique_ptr<QMenu> m_subMenu;
  std::unique_ptr<QAction> m_action;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
  TMenu* m_menu = nullptr;  // set on a menu's root item
  QString m_caption;
  QString m_hint;
  QImage m_bitmap;
  bool m_transparent = false;
  bool m_checked = false;
  bool m_radioItem = false;
  bool m_default = false;
  int m_groupIndex = 0;
  int m_imageIndex = -1;
};

// The base of main and popup menus: the root item and the image list.
class OVORVANE20_EXPORT TMenu : public TComponent {
  OV_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The root item, whose sub-items are the menu's items.
  TMenuItem* Items() const { return m_items.get(); }
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);

 protected:
  friend class TMenuItem;
  // The root item's sub-items changed.
  virtual void MenuChanged() {}
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateImages();

  std::unique_ptr<TMenuItem> m_items;
  TCustomImageList* m_images = nullptr;
  std::unique_ptr<TChangeLink> m_imageLink;
};

// A form's menu bar. Merging shows another main menu's items in this one's
// bar by the group-index rule above; the items stay in their own menu.
class OVORVANE20_EXPORT TMainMenu : public TMenu {
  OV_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  // The bar that shows the menu; TForm::SetMenu places it on a form.
  QMenuBar* MenuBar() const;
  // One menu is merged at a time: merging another replaces it. A merged menu
  // that is freed is unmerged.
  void Merge(TMainMenu* menu);
  // Unmerges menu when it is the merged one.
  void Unmerge(TMainMenu* menu);
  TMainMenu* Merged() const { return m_merged; }

 protected:
  void MenuChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateBar();

  QPointer<QMenuBar> m_bar;
  TMainMenu* m_merged = nullptr;
  TMainMenu* m_mergedInto = nullptr;
};

// The kind of popup-menu ids in the handle table.
constexpr uint32_t HandleKindPopupMenu = 0x504D4E55;  // 'PMNU'

class OVORVANE20_EXPORT TPopupMenu : public TMenu {
  OV_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The menu's id in the handle table, where an integer stands for it.
  uint32_t HandleId() const { return m_handleId; }

  // The menu that pops up: the root item's submenu, made with the first item.
  QMenu* Menu() const { return Items()->SubMenu(); }
  // Runs OnPopup (which may fill the menu), then shows the menu at the
  // screen point without waiting for it to close; a menu without a visible
  // item is not shown.
  virtual void Popup(int x, int y);
  // Pops up on a right click of the controls that have this menu (TControl::SetPopupMenu).
  bool AutoPopup() const { return m_autoPopup; }
  void SetAutoPopup(bool autoPopup) { m_autoPopup = autoPopup; }
  // The control whose right click popped the menu up last; nullptr for none.
  TComponent* PopupComponent() const { return m_popupComponent; }
  void SetPopupComponent(TComponent* component);
  QPoint PopupPoint() const { return m_popupPoint; }

  TNotifyEvent OnPopup;

 protected:
  virtual void DoPopup();
  void Notification(TComponent* component, TOperation operation) override;

 private:
  uint32_t m_handleId;
  bool m_autoPopup = true;
  TComponent* m_popupComponent = nullptr;
  QPoint m_popupPoint;
};
