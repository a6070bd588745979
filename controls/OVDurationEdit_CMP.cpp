/*
 * Keeps a duration in whole seconds and switches its text between a formatted display and free
 * typing. The base class reaches the value through GetAsSeconds and SetAsSeconds, which the
 * concrete edit implements over its own field. Keys mark the text as modified; Enter or leaving
 * the control parses it in UpdateAsSeconds, and SetAsSeconds then ends editing and reformats it.
 * The m_ctrlFocused flag decides whether the typed text or the stored number counts as the current
 * value.
 */
#include "controls/OVDurationEdit_CMP.h"

#include <QtGui/QKeyEvent>
#include <cmath>

#include "controls/OVEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"

// ---- TOVCustomDurationEdit

TOVCustomDurationEdit::TOVCustomDurationEdit(TComponent* owner, QWidget* parent)
    : TOVReadOnlyColorOf<TCustomMaskEdit>(owner, parent) {
  SetColor(clWindow);
}

TOVCustomDurationEdit::~TOVCustomDurationEdit() = default;

// The argument is unused here: the override stores it first, then calls this to show it. Editing
// has to end before UpdateText, which returns at once while m_ctrlFocused is set.
void TOVCustomDurationEdit::SetAsSeconds(int32_t) {
  SetCtrlFocused(false);
  UpdateText();
}

void TOVCustomDurationEdit::SetReadOnly(bool readOnly) {
  TCustomMaskEdit::SetReadOnly(readOnly);
  AdjustColor();
}

void TOVCustomDurationEdit::SetCtrlFocused(bool focused) {
  if (focused == m_ctrlFocused) return;
  m_ctrlFocused = focused;
  if (m_alignment != taLeftJustify && !IsMasked()) update();
}

void TOVCustomDurationEdit::UpdateText() {
  if ((ComponentState() & csLoading) || m_ctrlFocused) return;
  const int32_t seconds = AsSeconds();
  // Calling this class's own SetText here would parse the text again and come back to this method
  // without end.
  TCustomMaskEdit::SetText(seconds == OVEmptyDuration ? QString()
                                                      : DurationToStr(seconds, m_durPrecision, m_durUnit));
  m_modified = false;
}

int32_t TOVCustomDurationEdit::TypedSeconds() const {
  try {
    return int32_t(std::trunc(StrToDuration(Text(), m_durUnit)));
  } catch (const EOVDateFuncException&) {
    return OVEmptyDuration;
  }
}

void TOVCustomDurationEdit::UpdateAsSeconds(bool reportErrors) {
  const int32_t before = AsSeconds();
  try {
    const QString text = Text();
    SetAsSeconds(text.isEmpty() ? OVEmptyDuration : int32_t(std::trunc(StrToDuration(text, m_durUnit))));
    if (!(ComponentState() & csLoading) && AsSeconds() != before) Change();
  } catch (const EOVDateFuncException& error) {
    if (!reportErrors) {
      SetAsSeconds(before);
      return;
    }
    LocShowMessage(error.Message());
    Reset();
    m_refocus = true;
  }
}

void TOVCustomDurationEdit::SetDurPrecision(uint16_t precision) {
  m_durPrecision = precision;
  UpdateText();
}

void TOVCustomDurationEdit::SetDurUnit(TOVDurUnit unit) {
  m_durUnit = unit;
  UpdateText();
}

void TOVCustomDurationEdit::SetSigned(bool isSigned) {
  m_signed = isSigned;
  const int32_t seconds = AsSeconds();
  if (!isSigned && seconds < 0) SetAsSeconds(0);
}

double TOVCustomDurationEdit::Value() {
  UpdateAsSeconds(false);
  return GetDurationValue(AsSeconds(), m_durUnit);
}

void TOVCustomDurationEdit::SetValue(double value) {
  if (!(ComponentState() & csLoading)) {
    const double seconds = std::trunc(GetDurInSecond(value, m_durUnit));
    // The limit keeps the cast within int32_t; infinite, NaN or larger values leave the stored
    // seconds alone.
    if (std::isfinite(seconds) && std::abs(seconds) <= OVEmptyDuration) SetAsSeconds(int32_t(seconds));
  }
  UpdateText();
}

void TOVCustomDurationEdit::SetText(const QString& text) {
  TCustomMaskEdit::SetText(text);
  UpdateAsSeconds(true);
}

void TOVCustomDurationEdit::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  update();
}

void TOVCustomDurationEdit::Reset() {
  TCustomMaskEdit::Reset();
  selectAll();
}

void TOVCustomDurationEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  UpdateText();
}

void TOVCustomDurationEdit::keyPressEvent(QKeyEvent* event) {
  const QChar key = PressedCharacter(*event);
  if (key == u'-' && !m_signed) return;
  if (key.unicode() == 27) {
    Reset();
    return;
  }
  // Cursor keys count too, so leaving afterwards parses the text even if nothing was typed.
  m_modified = true;
  if (key.unicode() == 13) {
    UpdateAsSeconds(true);
    selectAll();
    return;
  }
  TCustomMaskEdit::keyPressEvent(event);
}

void TOVCustomDurationEdit::focusInEvent(QFocusEvent* event) {
  SetCtrlFocused(true);
  TCustomMaskEdit::focusInEvent(event);
}

void TOVCustomDurationEdit::focusOutEvent(QFocusEvent* event) {
  if (m_modified) {
    // Ending editing first makes UpdateAsSeconds start from the stored seconds; otherwise it would
    // start from the typed value, see no difference and not call Change.
    SetCtrlFocused(false);
    UpdateAsSeconds(true);
    if (m_refocus) {
      m_refocus = false;
      setFocus();
      selectAll();
      return;
    }
  }
  SetCtrlFocused(false);
  TCustomMaskEdit::focusOutEvent(event);
}

void TOVCustomDurationEdit::paintEvent(QPaintEvent* event) {
  // hasFocus is asked rather than m_ctrlFocused, which SetAsSeconds clears even while the control
  // keeps the focus, as after Enter.
  if (hasFocus() || m_alignment == taLeftJustify) {
    TCustomMaskEdit::paintEvent(event);
    return;
  }
  // The margins of a bordered edit: its frame and the text margin inside it.
  const QString text = Text();
  const int margin = 3;
  const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
  // At width 100 with a text 40 wide, right alignment starts at 100 - 40 - 3 - 1 = 56 and centring
  // at 30.
  const int x = m_alignment == taRightJustify ? width() - textWidth - margin - 1 : (width() - textWidth) / 2;
  PaintEditText(*this, text, GetPaintColor(), x, (height() - QFontMetrics(font()).height()) / 2);
}

// ---- TOVDurationEdit

TOVDurationEdit::~TOVDurationEdit() = default;

int32_t TOVDurationEdit::GetAsSeconds() const { return CtrlFocused() ? TypedSeconds() : m_seconds; }

void TOVDurationEdit::SetAsSeconds(int32_t seconds) {
  // Stored before the base call, whose UpdateText reads the value back through AsSeconds.
  m_seconds = seconds;
  TOVCustomDurationEdit::SetAsSeconds(seconds);
}
