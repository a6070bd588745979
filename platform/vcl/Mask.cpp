/*
 * Turns an edit mask into Qt's input-mask syntax and runs a line edit under it. QtInputMask cuts
 * off the trailing sections, then translates letter by letter. MaskedText walks that Qt mask
 * beside the displayed text to tell a blank field from a filled one, so both must agree on
 * letters, escapes and the space as blank.
 */
#include "platform/vcl/Mask.h"

#include "platform/vcl/SysUtils.h"

namespace {

// Delphi mask letters and the Qt letters they become.
QChar QtMaskLetter(QChar c) {
  switch (c.unicode()) {
    // The digit codes swap: in Qt 0 is the optional digit and 9 the required one.
    case u'9': return u'0';
    case u'0': return u'9';
    case u'a': return u'n';
    case u'A': return u'N';
    case u'l': return u'a';
    case u'L': return u'A';
    case u'c': return u'x';
    case u'C': return u'X';
    case u'#': return u'#';
    default: return {};
  }
}

// The mask without its literal and blank sections.
QString MaskPart(const QString& editMask) {
  QString mask;
  for (int i = 0; i < editMask.size(); ++i) {
    // Copying the pair whole keeps an escaped semicolon from ending the mask.
    if (editMask[i] == u'\\' && i + 1 < editMask.size()) {
      mask += editMask.mid(i, 2);
      ++i;
    } else if (editMask[i] == u';') {
      break;
    } else {
      mask += editMask[i];
    }
  }
  return mask;
}

bool IsFilledPosition(const QString& qtMask, const QString& shown) {
  int pos = 0;
  for (int i = 0; i < qtMask.size() && pos < shown.size(); ++i, ++pos) {
    const QChar c = qtMask[i];
    if (c == u'\\') {
      // An escaped literal takes two mask characters but one shown position.
      ++i;
      continue;
    }
    if (c == u';') break;
    if (QStringLiteral("09nNaAxX#").contains(c) && shown[pos] != u' ') return true;
  }
  return false;
}

}  // namespace

QString QtInputMask(const QString& editMask) {
  const QString mask = MaskPart(editMask);
  if (mask.isEmpty()) return {};
  const TFormatSettings& settings = FormatSettings();
  QString qt;
  for (int i = 0; i < mask.size(); ++i) {
    QChar c = mask[i];
    if (c == u'\\' && i + 1 < mask.size()) {
      qt += u'\\';
      qt += mask[++i];
      continue;
    }
    if (const QChar letter = QtMaskLetter(c); !letter.isNull()) {
      qt += letter;
      continue;
    }
    if (c == u'/') c = settings.DateSeparator;
    if (c == u':') c = settings.TimeSeparator;
    // Escaped, a literal such as H is not read as a Qt mask code; with "." as date separator,
    // "00/00" gives "99\.99; ".
    qt += u'\\';
    qt += c;
  }
  return qt + QStringLiteral("; ");
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner, QWidget* parent) : TEdit(owner, parent) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

void TCustomMaskEdit::SetEditMask(const QString& mask) {
  if (mask == m_editMask) return;
  // Read before the mask changes, since Text depends on both m_editMask and the input mask.
  const QString text = Text();
  m_editMask = mask;
  setInputMask(QtInputMask(mask));
  setText(text);
}

QString TCustomMaskEdit::EditText() const { return IsMasked() ? displayText() : text(); }

QString MaskedText(const QLineEdit& edit) {
  const QString shown = edit.displayText();
  return IsFilledPosition(edit.inputMask(), shown) ? shown : QString();
}

QString TCustomMaskEdit::Text() const { return IsMasked() ? MaskedText(*this) : text(); }

void TCustomMaskEdit::SetText(const QString& text) {
  setText(text);
  // Taken after setText, so Reset returns to the text as the mask shaped it.
  m_oldText = EditText();
}

void TCustomMaskEdit::Reset() {
  setText(m_oldText);
  setModified(false);
}

void TCustomMaskEdit::focusInEvent(QFocusEvent* event) {
  m_oldText = EditText();
  TEdit::focusInEvent(event);
}
