#pragma once
// The base of the reports' options applets: a data applet that publishes its
// options as entries of its own master data, which the report reads back.

#include <initializer_list>
#include <memory>
#include <utility>

#include "osframework/OVDataAppletForm_FRM.h"

class TCheckBox;
class TEdit;
class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVPickerContext;
class TOVTable;
class TRadioButton;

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
  // Widens each label, check box and radio button to its text in the font in
  // use, and each group box to what it holds (never narrower); done on each
  // show, preference change and font change.
  void FitTexts();
  void UserPreferencesChange() override;

 protected:
  // The options one under the other in box, 8 pixels in: each made at top,
  // which it moves past itself and the gap below.
  TLabel* OptionLabel(QWidget* box, int& top, const char* name, const char* caption);
  TOVButtonEdit* OptionButtonEdit(QWidget* box, int& top, const char* name);
  TEdit* OptionReadOnlyEdit(QWidget* box, int& top, const char* name);
  TRadioButton* OptionRadio(QWidget* box, int& top, const char* name, const char* caption);
  TCheckBox* OptionCheck(QWidget* box, int& top, const char* name, const char* caption);
  // A read-only table of class cls, without user-defined fields.
  TOVTable* LookupTable(const char* name, const char* cls);
  // A read-only lookup of data by code ("Search for"), its columns (field, width).
  TOVDBLookupDialog* CodeLookupDialog(const char* name, const char* caption, TOVTable* data,
                                      std::initializer_list<std::pair<const char*, int>> columns);
  // Each control enabled while choice is checked.
  static void EnableWith(TRadioButton* choice, std::initializer_list<QWidget*> controls);

  void DoShow() override;
  bool event(QEvent* event) override;
};
