#pragma once
// Tip of the Day: one tip at a time from the module's list; which tip comes
// next and whether tips open at start-up are user preferences 13 and 12.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"

class TCheckBox;
class TIniOut;
class TImage;
class TLabel;
class TMemo;

class TOVDidYouKnowForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVDidYouKnowForm, TOVModalForm)
 public:
  explicit TOVDidYouKnowForm(const TOVContainedFormArgs& args);

  // Ticks the box from preference 12, then shows the next tip.
  void BeforeFormIsVisible() override;
  // Stores the box as preference 12.
  void FormClose(TObject* sender, TCloseAction& action) override;
  TIniOut* HasPersistentProperties() override;
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  // Shows tip n (preference 13; 2 when it is no number or out of range) and
  // stores n + 1.
  void ShowNextTip();

  TImage* DidYouKnowImage;
  TLabel* DidYouKnowLabel;
  TMemo* Memo;
  TOVModalButtonBar* OVModalButtonBar;
  TCheckBox* ShowAtStartUpCheckBox;
  TIniOut* IniOut;

 private:
  QString Text(int32_t id);
  void SetPreference(int32_t id, const QString& value);
};
