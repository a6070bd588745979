#include "platform/vcl/StdCtrls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>

#include "platform/vcl/Forms.h"

TButton::TButton(TComponent* owner, QWidget* parent) : TControlOf<QPushButton>(owner, parent) {
  resize(75, 25);
  // Only this button's own clicks; the default keys come through the shortcuts.
  setAutoDefault(false);
  QObject::connect(this, &QPushButton::clicked, [this] { Click(); });
}

TButton::~TButton() = default;

namespace {

bool IsEnterKey(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool TButton::event(QEvent* event) {
  const bool handled = TControlOf<QPushButton>::event(event);
  // The focused button takes Return and Enter before the default button's shortcut.
  if (event->type() == QEvent::ShortcutOverride && IsEnterKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return handled;
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(*event)) {
    click();
    return;
  }
  TControlOf<QPushButton>::keyPressEvent(event);
}

void TButton::SetDefault(bool isDefault) {
  if (isDefault == Default()) return;
  setDefault(isDefault);
  delete m_returnKey;
  delete m_enterKey;
  m_returnKey = m_enterKey = nullptr;
  if (!isDefault) return;
  m_returnKey = ClickingShortcut(Qt::Key_Return);
  m_enterKey = ClickingShortcut(Qt::Key_Enter);
}

void TButton::SetCancel(bool isCancel) {
  if (isCancel == Cancel()) return;
  delete m_escapeKey;
  m_escapeKey = isCancel ? ClickingShortcut(Qt::Key_Escape) : nullptr;
}

QShortcut* TButton::ClickingShortcut(Qt::Key key) {
  // Outside a dialog Qt gives default and cancel buttons no keys of their
  // own; a window shortcut reaches the button from whichever child has the focus.
  auto* shortcut = new QShortcut(QKeySequence(key), this);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, this, [this] {
    if (isVisible() && isEnabled()) click();
  });
  return shortcut;
}

void TButton::Click() {
  // The form of the button's window, as the platform's parent form is the
  // top of the parent chain.
  if (m_modalResult != mrNone)
    if (auto* form = dynamic_cast<TForm*>(window())) form->SetModalResult(m_modalResult);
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

TLabel::TLabel(TComponent* owner, QWidget* parent) : TControlOf<QLabel>(owner, parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  resize(65, 13);
}

TLabel::~TLabel() = default;

// ---- TEdit

TEdit::TEdit(TComponent* owner, QWidget* parent) : TColorControlOf<QLineEdit>(owner, parent) {
  resize(121, 21);
  SetColor(clWindow);
  QObject::connect(this, &QLineEdit::textChanged, [this] { Change(); });
}

TEdit::~TEdit() = default;

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

// ---- TMemo

TMemo::TMemo(TComponent* owner, QWidget* parent) : TColorControlOf<QPlainTextEdit>(owner, parent) {
  resize(185, 89);
  SetColor(clWindow);
  QObject::connect(this, &QPlainTextEdit::textChanged, [this] { Change(); });
}

TMemo::~TMemo() = default;

QStringList TMemo::Lines() const {
  const QString text = toPlainText();
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(u'\n')); }

void TMemo::Change() {
  if (OnChange) OnChange(this);
}
