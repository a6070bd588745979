#pragma once
// The product's main window and the object-server windows between it and
// the object-server browser. They specialise the browser through its
// virtual methods only: the planning window sets the program's number and
// currency formatting and the first day of the week from the connection's
// system parameters, and opens planning documents.

#include <memory>

#include "shell/OVOSBrowserForm_FRM.h"

class TOVPlanParameters;

class OVSHELL_EXPORT TOVBaseOSBrowserForm : public TOVOSBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVBaseOSBrowserForm, TOVOSBrowserForm)
 public:
  using TOVOSBrowserForm::TOVOSBrowserForm;

  // The system parameter that sets each of the process's formatting
  // settings; -1: not used (all here).
  virtual int32_t GetCurrencyStringParam() { return -1; }
  virtual int32_t GetCurrencyFormatParam() { return -1; }
  virtual int32_t GetNegCurrFormatParam() { return -1; }
  virtual int32_t GetThousandSeparatorParam() { return -1; }
  virtual int32_t GetDecimalSeparatorParam() { return -1; }
  virtual int32_t GetCurrencyDecimalsParam() { return -1; }
  virtual int32_t GetStartOfWeekParam() { return -1; }

  // The first day of the week, then the formatting settings; skipped
  // without a parameter service.
  void WriteStartOfWeek() override;
  int32_t GetStartOfWeek() override;
  TOVDocumentFormClass GetDocumentFormClass() override;

 private:
  // In a read-only transaction on the connection's plan; none without a
  // session or a parameter service.
  std::unique_ptr<TOVPlanParameters> ConnectionParameters();
};

class OVSHELL_EXPORT TOVCommonBrowserForm : public TOVBaseOSBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVCommonBrowserForm, TOVBaseOSBrowserForm)
 public:
  using TOVBaseOSBrowserForm::TOVBaseOSBrowserForm;
};

class OVSHELL_EXPORT TOVQuorvinBrowserForm : public TOVCommonBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVQuorvinBrowserForm, TOVCommonBrowserForm)
 public:
  using TOVCommonBrowserForm::TOVCommonBrowserForm;
  int32_t GetCurrencyStringParam() override { return 4301; }
  int32_t GetCurrencyFormatParam() override { return 4302; }
  int32_t GetNegCurrFormatParam() override { return 4303; }
  int32_t GetThousandSeparatorParam() override { return 4304; }
  int32_t GetDecimalSeparatorParam() override { return 4305; }
  int32_t GetCurrencyDecimalsParam() override { return 4306; }
  int32_t GetStartOfWeekParam() override { return 4316; }
  TOVContainedFormClass GetAboutFormClass() override;
  TOVDocumentFormClass GetDocumentFormClass() override;
};
