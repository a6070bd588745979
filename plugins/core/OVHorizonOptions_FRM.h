#pragma once
// The horizon options page: edits the horizon object of the nearest form
// that has one. The end edit shows the last day inside the horizon (the
// stored end minus one day); the pair of date edits keeps its span when one
// date is moved past the other. Without a horizon object every control is
// disabled and saving changes nothing.

#include <array>

#include "controls/OVDateTimeEdit.h"
#include "framework/OVOptionsInnerForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TGroupBox;
class TLabel;
class TOVUnitEdit;
class TRadioButton;

// The date edit with its entering and leaving told, and a leave that a
// caller can send while the text is still being typed.
class TOVHorizonDateTimeEdit : public TOVDateTimeEdit {
  OV_CLASS(TOVHorizonDateTimeEdit, TOVDateTimeEdit)
 public:
  using TOVDateTimeEdit::TOVDateTimeEdit;
  // Reads the typed text as leaving the edit does, then OnExit.
  void SendExit() { MaskEditExit(); }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  void MaskEditEnter() override;
  bool MaskEditExit() override;
};

class TOVHorizonOptionsInnerForm : public TOVOptionsInnerForm {
  OV_CLASS(TOVHorizonOptionsInnerForm, TOVOptionsInnerForm)
 public:
  explicit TOVHorizonOptionsInnerForm(const TOVContainedFormArgs& args);

  void LoadClassContext() override;
  bool SaveOptions() override;
  void SetControlsAsReadOnly() override;

  void AbsoluteRadioButtonClick(TObject* sender);
  void RelativeRadioButtonClick(TObject* sender);
  void StartDateTimeEditEnter(TObject* sender);
  void StartDateTimeEditExit(TObject* sender);
  void EndDateTimeEditEnter(TObject* sender);
  void EndDateTimeEditExit(TObject* sender);
  void ValueChange(TObject* sender);

  // The horizon object edited; nil without one.
  ComPtr<IOVHorizonOptions> Options();

  TRadioButton* AbsoluteRadioButton;
  TGroupBox* AbsoluteGroupBox;
  TLabel* StartLabel;
  TOVHorizonDateTimeEdit* StartDateTimeEdit;
  TLabel* EndLabel;
  TOVHorizonDateTimeEdit* EndDateTimeEdit;
  TRadioButton* RelativeRadioButton;
  TGroupBox* RelativeGroupBox;
  TLabel* RelativeHorizonLabel;
  TOVUnitEdit* RelativeQtyUnitEdit;
  TRadioButton* DaysRadioButton;
  TRadioButton* WeeksRadioButton;
  TRadioButton* MonthsRadioButton;
  TRadioButton* YearsRadioButton;

 protected:
  void AfterConstruction() override;

 private:
  // The date edits and the relative controls from the mode buttons.
  void EnableControls();
  // The unit buttons in group-mode order.
  std::array<TRadioButton*, 4> UnitButtons() const;

  ComPtr<IOVHorizonOptions> m_options;
  bool m_optionsSearched = false;
  double m_span = 0;
  TOVHorizonDateTimeEdit* m_lastFocused = nullptr;
};
