/*
 * Keeps a date-time value and the text of a mask edit in step. The mask edit hands its keys,
 * double clicks and focus changes to the edit that owns it. Enter, leaving the field and the
 * dialog all end in SetDateTime, which corrects the value, shows it and tells the listeners. Until
 * the mask edit is first entered the stored value is what callers read; from then on it is the
 * text. OnDateChange depends on both m_changed and m_lastNotified, so the order in which they are
 * set matters.
 */
#include "controls/OVDateTimeEdit.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <cmath>
#include <memory>

#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"

namespace {

const QImage& DotsGlyph() {
  static const QImage glyph = LoadLibraryBitmap(QStringLiteral("COVDOTDOTDOT"));
  return glyph;
}

double TimeOfDay(TDateTime value) { return value - std::floor(value); }

}  // namespace

// ---- TRzButtonPanel

TRzButtonPanel::TRzButtonPanel(TComponent* owner, QWidget* parent) : TRzPanel(owner, parent) {
  SetBorderColor(clBtnFace);
  SetBorderOuter(fsFlat);
  SetBorderSides(sdTop | sdRight | sdBottom);
  SetCaption(QString());
}

void TRzButtonPanel::Paint(QPainter& painter) {
  TRzPanel::Paint(painter);
  painter.setPen(ColorToQColor(clBtnFace));
  painter.drawLine(0, 2, 0, height() - 2);
}

// ---- TOVDateTimeMaskEdit

TOVDateTimeMaskEdit::TOVDateTimeMaskEdit(TOVDateTimeEdit* owner, QWidget* parent)
    : TOVReadOnlyColorOf<TMaskEdit>(owner, parent), m_dateTimeEdit(owner) {}

bool TOVDateTimeMaskEdit::ShowsReadOnly() const { return m_dateTimeEdit->ReadOnly(); }
bool TOVDateTimeMaskEdit::ShowsDenied() const { return m_dateTimeEdit->IsDenied(); }

void TOVDateTimeMaskEdit::keyPressEvent(QKeyEvent* event) {
  // The owner sees the key first as a key code and then as a character; the mask edit handles only
  // what neither call takes.
  if (m_dateTimeEdit->MaskEditKeyDown(event->key(), event->modifiers())) return;
  if (const QChar key = PressedCharacter(*event); !key.isNull() && m_dateTimeEdit->MaskEditKeyPress(key)) return;
  TOVReadOnlyColorOf<TMaskEdit>::keyPressEvent(event);
}

void TOVDateTimeMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  TOVReadOnlyColorOf<TMaskEdit>::mouseDoubleClickEvent(event);
  m_dateTimeEdit->MaskEditDblClick();
}

void TOVDateTimeMaskEdit::focusInEvent(QFocusEvent* event) {
  m_dateTimeEdit->MaskEditEnter();
  TOVReadOnlyColorOf<TMaskEdit>::focusInEvent(event);
}

void TOVDateTimeMaskEdit::focusOutEvent(QFocusEvent* event) {
  TOVReadOnlyColorOf<TMaskEdit>::focusOutEvent(event);
  // The focus has already gone by now, so a refused exit has to take it back.
  if (!m_dateTimeEdit->MaskEditExit()) setFocus();
}

// ---- TOVDateTimeEdit

TOVDateTimeEdit::TOVDateTimeEdit(TComponent* owner, QWidget* parent)
    : TCustomControl(owner, parent),
      m_maskEdit(new TOVDateTimeMaskEdit(this, this)),
      m_panel(new TRzButtonPanel(this, this)),
      m_button(new TSpeedButton(this, m_panel)),
      m_lastNotified(Date()),
      m_value(Date()) {
  m_button->SetNumGlyphs(2);
  m_button->SetGlyph(DotsGlyph());
  m_button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(m_button, &QToolButton::clicked, m_button, [this] { ClickButton(); });
  m_maskEdit->OnChange = [this](TObject*) { MaskEditChange(); };
  m_maskEdit->SetColor(clWindow);
  // Today's text shows from the start; showing it is no change of the user's.
  ShowValue(m_value);
  m_changed = false;
  setFocusProxy(m_maskEdit);
  SetBounds(0, 0, m_maskEdit->Width(), m_maskEdit->Height());
}

TOVDateTimeEdit::~TOVDateTimeEdit() = default;

TDateTime TOVDateTimeEdit::Truncated(TDateTime value) const {
  return m_displayDateOnly ? std::floor(value) : value;
}

void TOVDateTimeEdit::SetMask() {
  m_maskEdit->SetEditMask(m_displayDateOnly ? GetSysDateMask() : GetSysDateTimeMask());
}

void TOVDateTimeEdit::ShowValue(TDateTime value) {
  // Zero is the empty value. It clears the mask too, as a mask would put its separators into an
  // edit meant to look empty.
  const QString text = value == 0 ? QString() : m_displayDateOnly ? SysDateToDateStr(value) : SysDateToStr(value);
  if (value == 0)
    m_maskEdit->SetEditMask(QString());
  else
    SetMask();
  // The same text again would lose the user's selection.
  if (text != Text()) m_maskEdit->SetText(text);
}

TDateTime TOVDateTimeEdit::GetDateTime() const {
  // The flag outlasts a normal exit, so the text stays the source afterwards; only an exception
  // caught in MaskEditExit clears it.
  if (!m_entered) return Truncated(m_value);
  try {
    return Truncated(StrToSysDate(Text(), false));
  } catch (const EOVDateFuncException&) {
    return 0;
  }
}

void TOVDateTimeEdit::SetDateTime(TDateTime value) {
  // An equal value returns before anything is shown, so the text on screen may still differ from
  // the normalised form.
  if (value == m_value) return;
  m_value = value == 0 ? 0 : CheckedDateTime(value);
  ShowValue(m_value);
  // Listeners hear of a value only if it differs from the last one reported and the text has
  // changed since. The new value is recorded before they are called, so a handler that sets it
  // again causes no second report.
  if (m_value != m_lastNotified && m_changed) {
    m_lastNotified = m_value;
    // MaskEditChange sets m_changed and DateChange clears it; the other way round the flag would
    // stay set after the report.
    MaskEditChange();
    DateChange();
  }
}

void TOVDateTimeEdit::DateChange() {
  m_changed = false;
  if (OnDateChange) OnDateChange(this);
}

TDateTime TOVDateTimeEdit::GetDate() const { return std::floor(GetDateTime()); }
TDateTime TOVDateTimeEdit::GetTime() const { return TimeOfDay(GetDateTime()); }

// Takes only the whole days of its argument: 46000.2 over a current 45000.75 gives 46000.75. The
// closing call raises OnChange even when the value stays the same.
void TOVDateTimeEdit::SetDate(TDateTime date) {
  SetDateTime(std::floor(date) + GetTime());
  MaskEditChange();
}

void TOVDateTimeEdit::SetTime(TDateTime time) {
  SetDateTime(GetDate() + TimeOfDay(time));
  MaskEditChange();
}

TDateTime TOVDateTimeEdit::EditDateTime() {
  const TDateTime current = GetDateTime();
  const auto dialog = std::make_unique<TOVDateTimeDialog>(nullptr);
  dialog->SetDisplayTimePanel(!m_displayDateOnly);
  dialog->setFont(font());
  dialog->SetRegistryPath(m_registryPath);
  dialog->SetRegistryRootKey(m_rootKey);
  // With an empty text the dialog keeps the date its calendar starts with. A text that cannot be
  // read starts it at the present moment instead.
  if (!Text().isEmpty()) {
    TDateTime start;
    try {
      start = StrToSysDate(Text(), true);
    } catch (const EOVDateFuncException&) {
      start = Now();
    }
    dialog->SetDateTime(start);
  }
  return dialog->ShowModal() == mrOk ? dialog->GetDateTime() : current;
}

void TOVDateTimeEdit::RefreshDisplay() { ShowValue(m_value); }

void TOVDateTimeEdit::SetDisplayDateOnly(bool dateOnly) {
  m_displayDateOnly = dateOnly;
  // The time is dropped for good: 45000.75 becomes 45000, and switching back to date and time does
  // not restore the 0.75.
  if (dateOnly) m_value = std::floor(m_value);
  ShowValue(m_value);
}

void TOVDateTimeEdit::SetReadOnly(bool readOnly) {
  m_maskEdit->SetReadOnly(readOnly);
  AdjustControls();
}

void TOVDateTimeEdit::AdjustControls() {
  m_button->setEnabled(isEnabled() && !ReadOnly());
  m_maskEdit->Adjust();
}

bool TOVDateTimeEdit::ButtonVisible() const { return m_button->isVisibleTo(m_panel); }

void TOVDateTimeEdit::SetButtonVisible(bool visible) {
  m_button->setVisible(visible);
  if (!(ComponentState() & csLoading)) LayoutChildren();
}

void TOVDateTimeEdit::SetEnabled(bool enabled) {
  setEnabled(enabled);
  m_button->setEnabled(enabled);
}

void TOVDateTimeEdit::MaskEditChange() {
  m_changed = true;
  if (OnChange) OnChange(m_maskEdit);
}

bool TOVDateTimeEdit::MaskEditKeyPress(QChar key) {
  if (key.unicode() == 13) {
    try {
      // Enter accepts the text. If it cannot be read, the message is shown and the stored value
      // stays; either way the text is selected and the key is taken.
      SetDateTime(Truncated(StrToSysDate(Text(), true)));
    } catch (const EOVDateFuncException& error) {
      LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
    }
    m_maskEdit->selectAll();
    return true;
  }
  if (key.unicode() == 27) {
    SetDateTime(m_lastNotified);
    m_maskEdit->selectAll();
    return true;
  }
  return false;
}

void TOVDateTimeEdit::MaskEditDblClick() {
  if (ReadOnly()) return;
  // After Cancel the result is the current value, so a readable date already typed is accepted
  // here. Zero, as from unreadable text, changes nothing.
  if (const TDateTime picked = EditDateTime(); picked != 0) SetDateTime(Truncated(picked));
}

void TOVDateTimeEdit::ClickButton() {
  // The button refuses the focus, so the mask edit is given it by hand; leaving the mask edit
  // later then runs MaskEditExit.
  m_maskEdit->setFocus();
  MaskEditDblClick();
}

void TOVDateTimeEdit::MaskEditEnter() { m_entered = true; }

bool TOVDateTimeEdit::MaskEditExit() {
  if (ReadOnly()) return true;
  try {
    TDateTime typed;
    try {
      typed = StrToSysDate(Text(), true);
    } catch (const EOVDateFuncException& error) {
      LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
      // The focus is held only while the edit is enabled and visible, as a hidden or disabled one
      // could not take it back.
      return !(m_getFocusOnInvalidDate && isEnabled() && isVisible());
    }
    SetDateTime(Truncated(typed));
    // SetDateTime does nothing for an unchanged value, so the typed text is brought into the
    // normal format here.
    RefreshDisplay();
  } catch (const Exception&) {
    // An exception from setting the value, a listener's included, ends here: the focus may leave,
    // and GetDateTime answers from the stored value again.
    m_entered = false;
  }
  return true;
}

// The line height plus four pixels: a font 16 pixels high gives 20.
int TOVDateTimeEdit::MinHeight() const { return QFontMetrics(font()).height() + 4 * 1; }

void TOVDateTimeEdit::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, std::max(height, MinHeight()));
  LayoutChildren();
}

void TOVDateTimeEdit::LayoutChildren() {
  const int h = height();
  int w = 0;
  if (ButtonVisible()) {
    w = 17;
    m_button->setGeometry(1, 2, w, h - 4);
  } else {
    m_button->move(-100, 2);
  }
  // At a width of 200 with the button, the panel starts at 180 and is 20 wide, while the mask edit
  // is 182 wide. They overlap by two pixels, so the panel must be raised to stay on top.
  m_panel->setGeometry(width() - w - 3, 0, w + 3, h);
  m_maskEdit->setGeometry(0, 0, width() - w - 1, h);
  m_panel->raise();
}

void TOVDateTimeEdit::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  LayoutChildren();
}

void TOVDateTimeEdit::changeEvent(QEvent* event) {
  TCustomControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // Qt sends this event for a change made through a parent as well, which SetEnabled would not
    // see.
    m_maskEdit->setEnabled(isEnabled());
    m_button->setEnabled(isEnabled() && !ReadOnly());
  }
}
