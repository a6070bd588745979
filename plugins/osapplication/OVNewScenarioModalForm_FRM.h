#pragma once
// The new-scenario dialog: the scenario it is based on, a name, a description
// and the access. OK refuses an empty name and a name that exists already.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "platform/vcl/StringLists.h"

class TEdit;
class TLabel;
class TOVRadioGroup;

// The dialog's parameters, owned by the caller.
struct TOVNewScenario {
  QString Name;  // trimmed
  QString Description;
  QString ParentName;
  int32_t Visibility = 3;  // 1 private, 2 restricted, 3 public
  TStringList ExistingNames;
};

class TOVNewScenarioModalForm : public TOVModalForm {
  OV_CLASS(TOVNewScenarioModalForm, TOVModalForm)
 public:
  explicit TOVNewScenarioModalForm(const TOVContainedFormArgs& args);

  // Keeps the parameters and shows their parent name.
  void SetScenario(TOVNewScenario* scenario);

  TEdit* BasedOnEdit;
  TEdit* NameEdit;
  TEdit* DescriptionEdit;
  TOVRadioGroup* AccessRadioGroup;
  TOVModalButtonBar* OVModalButtonBar;

 private:
  void ModalButtonClick(TOVModalButton button);
  QString Text(int32_t id, const QString& argument = {});

  TOVNewScenario* m_scenario = nullptr;  // not owned
};
