#pragma once
// Menu items on QAction: the action stands for the item in every menu it is
// added to; the item's bitmap is its icon, drawn with its bottom-left colour
// transparent when the bitmap is transparent. An image index names an image
// of the menu's image list instead (-1: none). An item's sub-items make the
// submenu of its action; a popup menu is the submenu of its root item.

#include <QtGui/QImage>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

class QAction;
class QMenu;

class OVORVANE20_EXPORT TMenuItem : public TComponent {
  OV_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  QAction* MenuAction() const { return m_action.get(); }

  const QImage& Bitmap() const { return m_bitmap; }
  bool BitmapTransparent() const { return m_transparent; }
  void SetBitmap(const QImage& bitmap, bool transparent = false);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index) { m_imageIndex = index; }

  // The sub-items in order. Freeing an item frees its sub-items and takes it
  // out of its parent.
  int Count() const { return int(m_items.size()); }
  // Raises EListError "List index out of bounds (n)" outside 0 to Count - 1.
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return m_parent; }
  // Appends item, taking it from its former parent.
  void Add(TMenuItem* item);
  // Takes the sub-item out without freeing it; raises as Items does.
  void Delete(int index);
  // The submenu of the sub-items; nullptr until the first is added.
  QMenu* SubMenu() const { return m_subMenu.get(); }

 private:
  void CheckIndex(int index) const;
  void Remove(TMenuItem* item);

  // The submenu outlives the action that shows it.
  std::unique_ptr<QMenu> m_subMenu;
  std::unique_ptr<QAction> m_action;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
  QImage m_bitmap;
  bool m_transparent = false;
  int m_imageIndex = -1;
};

class OVORVANE20_EXPORT TPopupMenu : public TComponent {
  OV_CLASS(TPopupMenu, TComponent)
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The root item, whose sub-items are the menu's items.
  TMenuItem* Items() const { return m_items.get(); }
  // The menu that pops up: the root item's submenu, made with the first item.
  QMenu* Menu() const { return m_items->SubMenu(); }

 private:
  std::unique_ptr<TMenuItem> m_items;
};
