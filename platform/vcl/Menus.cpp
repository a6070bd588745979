#include "platform/vcl/Menus.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

#include "platform/vcl/Graphics.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_action(std::make_unique<QAction>()) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetBitmap(const QImage& bitmap, bool transparent) {
  m_bitmap = bitmap;
  m_transparent = transparent;
  if (bitmap.isNull()) {
    m_action->setIcon(QIcon());
    return;
  }
  m_action->setIcon(QIcon(QPixmap::fromImage(TransparentImage(bitmap, transparent ? clDefault : clNone))));
}
