#pragma once
// The mask edit: EditMask fixes what may stand at each position of the text:
// "9" a digit, "0" a digit that must be there, "a" a letter or digit, "A" one
// that must be there, "l"/"L" a letter, "c"/"C" any character, "#" a digit or
// sign, "/" and ":" the date and time separators of the format settings, "\"
// takes the next character literally, and any other character stands for
// itself. Positions not typed hold a blank. A trailing ";0" or ";1" section
// (literals kept in the text) and a blank-character section are accepted;
// the blank is always a space.

#include "platform/vcl/StdCtrls.h"

// The mask in Qt's input-mask letters (the separators of the current format
// settings); an empty mask stays empty.
OVORVANE20_EXPORT QString QtInputMask(const QString& editMask);

// The text of a line edit under an input mask (QtInputMask's): as shown, with
// its literals and blanks; empty while no position is filled.
OVORVANE20_EXPORT QString MaskedText(const QLineEdit& edit);

class OVORVANE20_EXPORT TCustomMaskEdit : public TEdit {
  OV_CLASS(TCustomMaskEdit, TEdit)
 public:
  explicit TCustomMaskEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TCustomMaskEdit() override;

  const QString& EditMask() const { return m_editMask; }
  // Keeps what of the text fits the new mask.
  void SetEditMask(const QString& mask);
  bool IsMasked() const { return !m_editMask.isEmpty(); }
  // The text as shown, literals and blanks included.
  QString EditText() const;
  // The text with its literals; a masked text with no position filled is empty.
  QString Text() const;
  // The text that becomes the one Reset goes back to.
  void SetText(const QString& text);
  // Back to the text the control had when it got the focus (or was last set).
  virtual void Reset();

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString m_editMask;
  QString m_oldText;
};

class OVORVANE20_EXPORT TMaskEdit : public TCustomMaskEdit {
  OV_CLASS(TMaskEdit, TCustomMaskEdit)
 public:
  using TCustomMaskEdit::TCustomMaskEdit;
};
