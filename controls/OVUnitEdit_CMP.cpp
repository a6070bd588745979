/*
 * A number field with a unit symbol and spin buttons, whose value is kept only as the text of
 * m_edit. GetValue strips the symbol and divides by m_multiplier; SetValue clamps, multiplies,
 * formats and writes the text. Setters that change the symbol or its place therefore read the
 * value first and write it back afterwards. TOVRightEdit passes its keys and its loss of focus to
 * EditKeyDown, EditKeyPress and EditExit, and buttons and keys both step through SpinStep. The
 * limits and step sizes are in shown units, before the division.
 */
#include "controls/OVUnitEdit_CMP.h"

#include <QtGui/QKeyEvent>
#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/RzButton.h"
#include "platform/vcl/extras/RzPanel.h"

namespace {

const QImage& ArrowGlyph(bool up) {
  // Both bitmaps load at the first call and are shared by all unit edits from then on.
  static const QImage upArrow = LoadLibraryBitmap(QStringLiteral("OV_UPARROW"));
  static const QImage downArrow = LoadLibraryBitmap(QStringLiteral("OV_DOWNARROW"));
  return up ? upArrow : downArrow;
}

// The value at the shown precision, rounded half up.
double AtPrecision(double value, int decimals) { return std::floor(value * std::pow(10.0, decimals) + 0.5); }

}  // namespace

// ---- TOVRightEdit

TOVRightEdit::TOVRightEdit(TOVUnitEdit* owner, QWidget* parent) : TOVEdit(owner, parent), m_unitEdit(owner) {}

TOVRightEdit::~TOVRightEdit() = default;

bool TOVRightEdit::ShowsDenied() const { return m_unitEdit->IsDenied(); }

void TOVRightEdit::paintEvent(QPaintEvent* event) {
  if (hasFocus()) {
    TOVEdit::paintEvent(event);
    return;
  }
  // Without focus the text is drawn flush right: 30 pixels of text in a field 100 wide start at
  // 66. Text wider than the field starts left of it, so its end stays visible.
  PaintEditText(*this, text(), GetPaintColor(), width() - QFontMetrics(font()).horizontalAdvance(text()) - 4, 2);
}

void TOVRightEdit::keyPressEvent(QKeyEvent* event) {
  // The unit edit's own key events come first, with the unit edit as sender.
  if (m_unitEdit->OnKeyDown) {
    uint16_t key = VirtualKeyOf(event->key());
    m_unitEdit->OnKeyDown(m_unitEdit, key, ShiftStateOf(event->modifiers()));
    // The handler gets the key by reference and sets it to 0 to swallow it; nothing further then
    // sees the key.
    if (key == 0) return;
  }
  if (m_unitEdit->EditKeyDown(event->key(), event->modifiers())) return;
  QChar character = PressedCharacter(*event);
  if (!character.isNull() && m_unitEdit->OnKeyPress) {
    m_unitEdit->OnKeyPress(m_unitEdit, character);
    if (character.isNull()) return;
  }
  if (!character.isNull() && m_unitEdit->EditKeyPress(character)) return;
  TOVEdit::keyPressEvent(event);
}

void TOVRightEdit::keyReleaseEvent(QKeyEvent* event) {
  if (m_unitEdit->OnKeyUp) {
    uint16_t key = VirtualKeyOf(event->key());
    m_unitEdit->OnKeyUp(m_unitEdit, key, ShiftStateOf(event->modifiers()));
    if (key == 0) return;
  }
  TOVEdit::keyReleaseEvent(event);
}

void TOVRightEdit::focusOutEvent(QFocusEvent* event) {
  TOVEdit::focusOutEvent(event);
  // When the text is not a number, EditExit has shown the message and the focus comes back to the
  // field.
  if (!m_unitEdit->EditExit()) setFocus();
  update();
}

// ---- TOVUnitEdit

TOVUnitEdit::TOVUnitEdit(TComponent* owner, QWidget* parent)
    : TCustomControl(owner, parent),
      m_panel(new TRzPanel(this, this)),
      m_upButton(new TRzRapidFireButton(this, m_panel)),
      m_downButton(new TRzRapidFireButton(this, m_panel)) {
  m_panel->SetBorderOuter(fsFlat);
  m_panel->SetBorderSides(sdTop | sdRight | sdBottom);
  m_panel->SetBorderColor(clWindow);
  m_panel->SetBorderWidth(2);
  m_panel->SetCaption(QString());
  for (TRzRapidFireButton* button : {m_upButton, m_downButton}) {
    const bool up = button == m_upButton;
    button->SetNumGlyphs(2);
    button->SetGlyph(ArrowGlyph(up));
    button->setFocusPolicy(Qt::NoFocus);
    // The step is read from m_increment at each click, so a later change of it counts.
    button->OnClick = [this, up](TObject*) { SpinStep(up ? btNext : btPrev, m_increment); };
    button->installEventFilter(this);
  }
  m_edit = CreateEditField();
  m_edit->SetColor(clWindow);
  m_edit->SetText(QStringLiteral("0"));
  // Connected after the first text is set, so the initial 0 raises no OnChange.
  m_edit->OnChange = [this](TObject*) { EditChange(); };
  setFocusProxy(m_edit);
  SetBounds(0, 0, 47, Height());
}

TOVUnitEdit::~TOVUnitEdit() = default;

TOVRightEdit* TOVUnitEdit::CreateEditField() { return new TOVRightEdit(this, this); }

// Removes the first occurrence of the symbol, then the blanks around the rest: "12 mm" with the
// symbol mm gives "12".
QString TOVUnitEdit::NumberText() const {
  QString text = m_edit->Text();
  if (!m_unitSymbol.isEmpty()) {
    const int at = text.indexOf(m_unitSymbol);
    if (at >= 0) text.remove(at, m_unitSymbol.size());
  }
  return text.trimmed();
}

double TOVUnitEdit::GetValue() const {
  double shown = 0;
  // Text that is not a number counts as the minimum, not as 0. With a multiplier of 100, a shown
  // 50 is the value 0.5.
  if (!TryStrToFloat(NumberText(), shown)) return m_min / m_multiplier;
  return shown / m_multiplier;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int TOVUnitEdit::GetIntValue() const { return int(std::lround(GetValue())); }

void TOVUnitEdit::SetValue(double value) {
  // While the user is typing, a value that is equal at the set precision leaves the text alone: at
  // 2 decimals 1.234 and 1.23 both come to 123. EditExit runs after the focus has gone, so it does
  // reformat.
  if (m_edit->hasFocus() && AtPrecision(value, m_decimals) == AtPrecision(GetValue(), m_decimals)) return;
  // Equal limits mean no limits. Otherwise they are divided down first: a maximum of 200 with a
  // multiplier of 100 holds the value at 2.
  if (m_min != m_max) value = std::clamp(value, m_min / m_multiplier, m_max / m_multiplier);
  const QString number = FloatToStrF(value * m_multiplier, ffFixed, 15, m_decimals);
  m_edit->SetText(m_unitPos == uspRight ? number + m_unitSeparator + m_unitSymbol
                                        : m_unitSymbol + m_unitSeparator + number);
}

void TOVUnitEdit::SetButtonWidth(int width) {
  m_buttonWidth = width;
  if (!(ComponentState() & csLoading)) LayoutChildren();
}

void TOVUnitEdit::SetDecimals(uint8_t decimals) {
  const double value = GetValue();
  m_decimals = decimals;
  SetValue(value);
}

void TOVUnitEdit::SetIntegersOnly(bool integersOnly) {
  if (integersOnly == m_integersOnly) return;
  m_integersOnly = integersOnly;
  if (!integersOnly) return;
  // The value is rounded to a whole number, so 2.6 becomes 3. Switching the mode off again does
  // not bring the decimals back.
  const int value = GetIntValue();
  m_decimals = 0;
  SetValue(value);
}

void TOVUnitEdit::SetMin(double min) {
  if (min == m_min) return;
  m_min = min;
  // The other limit is pushed along so that the minimum never exceeds the maximum, as std::clamp
  // requires. Setting a minimum of 20 over a maximum of 10 makes both 20, which counts as no
  // limits.
  if (min > m_max) m_max = min;
  if (m_min != m_max && GetValue() < m_min / m_multiplier) SetValue(m_min / m_multiplier);
  update();
}

void TOVUnitEdit::SetMax(double max) {
  if (max == m_max) return;
  m_max = max;
  if (max < m_min) m_min = max;
  if (m_min != m_max && GetValue() > m_max / m_multiplier) SetValue(m_max / m_multiplier);
  update();
}

void TOVUnitEdit::SetMultiplier(double multiplier) {
  // The text stays as it is, so the value changes with the multiplier: a shown 50 goes from 50 to
  // 0.5 when 1 becomes 100.
  m_multiplier = multiplier;
  update();
}

void TOVUnitEdit::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  UpdateEditState();
  update();
}

void TOVUnitEdit::SetUnitPos(TUnitSymbolPos pos) {
  const double value = GetValue();
  m_unitPos = pos;
  SetValue(value);
}

void TOVUnitEdit::SetUnitSpace(bool space) {
  const double value = GetValue();
  m_unitSeparator = space ? QStringLiteral(" ") : QString();
  SetValue(value);
}

void TOVUnitEdit::SetUnitSymbol(const QString& symbol) {
  const double value = GetValue();
  m_unitSymbol = symbol;
  SetValue(value);
}

void TOVUnitEdit::SetShowButtons(bool show) {
  if (show == m_showButtons || (ComponentState() & csDesigning)) return;
  m_showButtons = show;
  m_panel->setVisible(show);
  // The same width as in LayoutChildren when the buttons show, and the whole control when they do
  // not.
  m_edit->resize(show ? width() - m_panel->width() + 2 : width(), m_edit->height());
  update();
}

void TOVUnitEdit::SetEnabled(bool enabled) {
  setEnabled(enabled);
  m_edit->SetEnabled(enabled);
  SetButtonStates();
}

void TOVUnitEdit::SelectAll() { m_edit->selectAll(); }

TColor TOVUnitEdit::GetColor() const { return m_edit->Color(); }
void TOVUnitEdit::SetColor(TColor color) { m_edit->SetColor(color); }

void TOVUnitEdit::UpdateEditState() {
  m_edit->SetReadOnly(!GetCanModify());
  SetButtonStates();
}

void TOVUnitEdit::SetButtonStates() {
  const bool enabled = isEnabled() && GetCanModify();
  m_upButton->setEnabled(enabled);
  m_downButton->setEnabled(enabled);
}

void TOVUnitEdit::SpinStep(TUDBtnType button, double amount) {
  bool allow = true;
  // Asked before the check for a field that cannot be modified, so the handler runs in that case
  // too.
  if (OnChanging) OnChanging(this, allow);
  if (!GetCanModify()) {
    MessageBeep(MB_OK);
    return;
  }
  if (!allow) return;
  // The amount is in shown units: a step of 5 with a multiplier of 100 takes 0.5 to 0.55, shown as
  // 50 and 55. SetValue clamps the result, and OnClick follows even when a limit held the value.
  SetValue(GetValue() + (button == btNext ? amount : -amount) / m_multiplier);
  if (OnClick) OnClick(this, button);
}

// True means the key is used up. The stepping keys return false, so they go on to OnKeyPress and
// the base edit as well.
bool TOVUnitEdit::EditKeyDown(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_Delete:
      if (m_allowKeyEdit) return false;
      MessageBeep(MB_OK);
      return true;
    case Qt::Key_PageUp: SpinStep(btNext, m_pageSize); break;
    case Qt::Key_PageDown: SpinStep(btPrev, m_pageSize); break;
    case Qt::Key_Up: SpinStep(btNext, m_increment); break;
    case Qt::Key_Down: SpinStep(btPrev, m_increment); break;
    default: break;
  }
  return false;
}

bool TOVUnitEdit::EditKeyPress(QChar key) {
  const char16_t c = key.unicode();
  const bool keyEdit = m_allowKeyEdit && GetCanModify();
  // The codes 8, 22, 24 and 27 are Backspace, Ctrl+V, Ctrl+X and Escape. The last condition lets
  // the other control characters through except 13, Enter.
  bool allowed = c == 8 || c == 22 || c == 24 || c == 27 || key.isDigit() || c == u'+' || c == u'-' ||
                 (!m_integersOnly && key == FormatSettings().DecimalSeparator) ||
                 (!m_unitSymbol.isEmpty() && (c == u' ' || m_unitSymbol.contains(key))) || (c < 32 && c != 13);
  // Without key editing, printable characters and Backspace are refused, while a control character
  // such as 3, Ctrl+C, still passes.
  if (!keyEdit && (c >= 32 || c == 8)) allowed = false;
  if (allowed) return false;
  MessageBeep(MB_OK);
  return true;
}

void TOVUnitEdit::EditChange() {
  if (OnChange) OnChange(this);
}

bool TOVUnitEdit::EditExit() {
  try {
    // Called only for its exception: GetValue would quietly turn bad text into the minimum.
    StrToFloat(NumberText());
  } catch (const EConvertError& error) {
    LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
    return false;
  }
  SetValue(GetValue());  // reformatted and clamped
  return true;
}

// The font's height and four system border heights (1 pixel each), plus 1.
int TOVUnitEdit::MinHeight() const { return QFontMetrics(font()).height() + 4 * 1 + 1; }

void TOVUnitEdit::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, std::max(height, MinHeight()));
  LayoutChildren();
}

void TOVUnitEdit::LayoutChildren() {
  if (height() < MinHeight()) {
    resize(width(), MinHeight());
    return;  // the resize lays out again
  }
  const int h = height();
  // The lower button takes the odd pixel: at a height of 23 the upper one is 9 high from 2, the
  // lower one 10 high from 11.
  const int half = (h - 4) / 2;
  m_upButton->setGeometry(1, 2, m_buttonWidth, half);
  m_downButton->setGeometry(1, half + 2, m_buttonWidth, h - half - 4);
  m_panel->setGeometry(width() - m_buttonWidth - 3, 0, m_buttonWidth + 3, h);
  // The edit reaches 2 pixels under the panel, which is why the panel is raised last. At a width
  // of 100 with buttons 15 wide, the edit ends at 84 and the panel starts at 82.
  m_edit->setGeometry(0, 0, width() - m_buttonWidth - 1, h);
  m_panel->raise();
}

void TOVUnitEdit::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  LayoutChildren();
}

void TOVUnitEdit::changeEvent(QEvent* event) {
  TCustomControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    m_edit->setEnabled(isEnabled());
    SetButtonStates();
  } else if (event->type() == QEvent::FontChange) {
    // A new font changes MinHeight, so the present bounds are applied again and grow if they are
    // now too low.
    SetBounds(Left(), Top(), Width(), Height());
  }
}

// The buttons take no focus themselves, so a left press on one moves it to the edit. The event
// still goes on to the button, which then steps as usual.
bool TOVUnitEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      (watched == m_upButton || watched == m_downButton) && !m_edit->hasFocus() &&
      m_edit->focusPolicy() != Qt::NoFocus && m_edit->isEnabled())
    m_edit->setFocus(Qt::MouseFocusReason);
  return TCustomControl::eventFilter(watched, event);
}
