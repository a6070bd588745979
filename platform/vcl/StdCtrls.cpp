#include "platform/vcl/StdCtrls.h"

#include <QtGui/QShortcut>

TButton::TButton(TComponent* owner, QWidget* parent) : TControlOf<QPushButton>(owner, parent) {
  resize(75, 25);
  // Only this button's own clicks; the default keys come through the shortcuts.
  setAutoDefault(false);
  QObject::connect(this, &QPushButton::clicked, [this] { Click(); });
}

TButton::~TButton() = default;

void TButton::SetDefault(bool isDefault) {
  if (isDefault == Default()) return;
  setDefault(isDefault);
  delete m_returnKey;
  delete m_enterKey;
  m_returnKey = m_enterKey = nullptr;
  if (!isDefault) return;
  // Outside a dialog Qt gives a default button no key of its own; a window
  // shortcut reaches it from whichever child has the focus.
  for (QShortcut** key : {&m_returnKey, &m_enterKey}) {
    *key = new QShortcut(QKeySequence(key == &m_returnKey ? Qt::Key_Return : Qt::Key_Enter), this);
    (*key)->setContext(Qt::WindowShortcut);
    QObject::connect(*key, &QShortcut::activated, this, [this] {
      if (isVisible() && isEnabled()) click();
    });
  }
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TButton::SetName(const QString& name) {
  const bool follows = m_captionFollowsName && Caption() == Name();
  TControlOf<QPushButton>::SetName(name);
  if (follows) SetCaption(name);
}

namespace {
const bool labelRegistered = (RegisterClass(TComponentClass::Of<TLabel>()), true);
}

TLabel::TLabel(TComponent* owner, QWidget* parent) : TControlOf<QLabel>(owner, parent) { resize(65, 13); }
