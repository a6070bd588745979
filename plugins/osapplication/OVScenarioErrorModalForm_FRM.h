#pragma once
// The error dialog of a failed apply or delete: the text, OK, and "View
// Errors..." with the failed transaction's errors ("Retry" stays disabled).

#include "framework/OVModalForm_FRM.h"

class QPushButton;
class TLabel;

class TOVScenarioErrorModalForm : public TOVModalForm {
  OV_CLASS(TOVScenarioErrorModalForm, TOVModalForm)
 public:
  explicit TOVScenarioErrorModalForm(const TOVContainedFormArgs& args);
  void SetErrorText(const QString& text);
  void ViewErrors();

  ComPtr<IUnknown> Transaction;  // the failed one
  TLabel* ErrorLabel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* ViewErrorsButton = nullptr;
  QPushButton* RetryButton = nullptr;
};
