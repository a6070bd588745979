#pragma once
// The dialog that asks the kind and code of a new job-automation event, and
// its service (service event) or command (shell event).

#include "framework/OVModalForm_FRM.h"
#include "platform/vcl/StringLists.h"

class TComboBox;
class TEdit;
class TLabel;
class TOVModalButtonBar;
class TOVRadioGroup;

// The kinds of a new event, as the radio group lists them.
enum TOVNewEventKind : int32_t { NewEventGroup = 0, NewServiceEvent = 1, NewShellEvent = 2 };

// Whether OK may close: a code that is not blank and, for a service event a
// service, for a shell event a command that is not blank.
bool AddEventAcceptable(int32_t kind, const QString& code, const QString& serviceName, const QString& command);

class TOVAddEventModalForm : public TOVModalForm {
  OV_CLASS(TOVAddEventModalForm, TOVModalForm)
 public:
  static constexpr int FixedWidth = 300, FixedHeight = 245;
  explicit TOVAddEventModalForm(const TOVContainedFormArgs& args);

  // The modal result; code (as typed), kind and detail (the service or the
  // command, empty for a group) are written on OK only.
  int Execute(QString& code, int32_t& kind, QString& detail);
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  void UpdateEventControls();
  void UpdateOkButton();
  void ButtonClick(int button);

  TStringList ServiceNames;  // the combo's items when not empty
  TOVRadioGroup* NewEventRadioGroup = nullptr;
  TLabel* CodeLabel = nullptr;
  TEdit* CodeEdit = nullptr;
  TLabel* CommandStringLabel = nullptr;
  TEdit* CommandStringEdit = nullptr;
  TLabel* ServiceNameLabel = nullptr;
  TComboBox* ServiceNameComboBox = nullptr;
  TOVModalButtonBar* OVModalButtonBar = nullptr;

 private:
  QString* m_code = nullptr;
  int32_t* m_kind = nullptr;
  QString* m_detail = nullptr;
};
