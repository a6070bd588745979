#pragma once
// The base of the reports' options applets: a data applet that publishes its
// options as entries of its own master data, which the report reads back.

#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"

class TOVPickerContext;

class TOVReportOptionsForm : public TOVDataAppletForm {
  OV_CLASS(TOVReportOptionsForm, TOVDataAppletForm)
 public:
  explicit TOVReportOptionsForm(const TOVContainedFormArgs& args);

  // The plug-in's messages through the main window's international service; empty without one.
  QString Msg(int32_t id);
  QString FmtMsg(int32_t id, const OleVariant& params);
  // The item selector's modal picker, starting on view with the applet's
  // master data as context: the pick on OK, else none.
  std::unique_ptr<TOVPickerContext> PickItem(int32_t view);

  // The help topic of F1; each options applet sets its own.
  int32_t HelpContext = 0;
};
