#include "platform/vcl/Menus.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

#include "platform/vcl/Graphics.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_action(std::make_unique<QAction>()) {}

TMenuItem::~TMenuItem() {
  while (!m_items.empty()) m_items.back()->Free();
  if (m_parent) m_parent->Remove(this);
}

void TMenuItem::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TMenuItem* TMenuItem::Items(int index) const {
  CheckIndex(index);
  return m_items[size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->m_parent) item->m_parent->Remove(item);
  if (!m_subMenu) {
    m_subMenu = std::make_unique<QMenu>();
    m_action->setMenu(m_subMenu.get());
  }
  m_items.push_back(item);
  item->m_parent = this;
  m_subMenu->addAction(item->m_action.get());
}

void TMenuItem::Delete(int index) {
  CheckIndex(index);
  Remove(m_items[size_t(index)]);
}

void TMenuItem::Remove(TMenuItem* item) {
  std::erase(m_items, item);
  item->m_parent = nullptr;
  m_subMenu->removeAction(item->m_action.get());
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), m_items(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TMenuItem::SetBitmap(const QImage& bitmap, bool transparent) {
  m_bitmap = bitmap;
  m_transparent = transparent;
  if (bitmap.isNull()) {
    m_action->setIcon(QIcon());
    return;
  }
  m_action->setIcon(QIcon(QPixmap::fromImage(TransparentImage(bitmap, transparent ? clDefault : clNone))));
}
