#pragma once
// Formats a message of the string tables by number with one parameter, sent
// as a text, an integer, a floating-point number, a date, a time or money.
// The edits and the choice persist per user.

#include "framework/OVAppletForm_FRM.h"

class TButton;
class TEdit;
class TIniOut;
class TMemo;
class TOVRadioGroup;

class TOVIntlTestForm : public TOVAppletForm {
  OV_CLASS(TOVIntlTestForm, TOVAppletForm)
 public:
  explicit TOVIntlTestForm(const TOVContainedFormArgs& args);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  // The parameter as the chosen kind (the radio group's index); raises the
  // conversion error of a text that is not of that kind.
  static OleVariant ParameterValue(const QString& text, int kind);
  void GoButtonClick();

  TEdit* MessageNumberEdit;
  TEdit* ParameterEdit;
  TButton* GoButton;
  TOVRadioGroup* SendParameterAsRadioGroup;
  TMemo* MsgMemo;
  TIniOut* IniOut;
};
