#pragma once
// Script Management: the front end of the scripter service. It lists the
// events scripts can handle with their parameters and description, maps the
// chosen event to a procedure of a module, edits the module's script in a
// colour memo whose object names are blue, creates and deletes user events
// and modules, and fires an event for a test. Every change goes to the
// service at once; the dialog keeps nothing of its own but the event shown
// last ("LastEventName").

#include <functional>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "platform/vcl/ListCtrls.h"
#include "services/scripter/OVScripterService_TLB.h"

class TColorMemo;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;

// A drop-down list that tells when its list opens.
class TOVDropDownComboBox : public TComboBox {
  OV_CLASS(TOVDropDownComboBox, TComboBox)
 public:
  using TComboBox::TComboBox;
  TNotifyEvent OnDropDown;
  void showPopup() override {
    if (OnDropDown) OnDropDown(this);
    TComboBox::showPopup();
  }
};

struct TOVNewScripterUserEventInfos {
  QString Name, Parameters, Description;
};

struct TOVNewScripterModuleInfos {
  QString Name;
};

class TOVScriptingForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVScriptingForm, TOVModalForm)
 public:
  explicit TOVScriptingForm(const TOVContainedFormArgs& args);

  void EventNameComboBoxChange(TObject* sender);
  void ModuleComboBoxChange(TObject* sender);
  void ProcedureComboBoxDropDown(TObject* sender);
  void ProcedureComboBoxChange(TObject* sender);
  void ScriptMemoEnter(TObject* sender);
  void ScriptMemoChange(TObject* sender);
  void ScriptMemoExit(TObject* sender);
  void PMNewEventClick(TObject* sender);
  void PMDeleteEventClick(TObject* sender);
  void PMUnMapEventClick(TObject* sender);
  void PMNewModuleClick(TObject* sender);
  void PMDeleteModuleClick(TObject* sender);
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  void LoadClassContext() override;
  void SaveClassContext() override;

  // Refills the lists and the memo's object names, showing the same event again.
  void RefreshLists();

  TLabel *EventNameLabel, *EventParametersLabel, *EventDescriptionLabel, *ModuleLabel, *ProcedureLabel, *ScriptLabel;
  TComboBox* EventNameComboBox;
  TEdit* EventParametersEdit;
  TMemo* EventDescriptionMemo;
  TComboBox* ModuleComboBox;
  TOVDropDownComboBox* ProcedureComboBox;
  TColorMemo* ScriptMemo;
  TOVModalButtonBar* OVModalButtonBar;
  TMenuItem *PMNewEvent, *PMDeleteEvent, *PMUnmapEvent, *PMNewModule, *PMDeleteModule;
  bool ScriptChanged = false;

 protected:
  void AfterConstruction() override;

 private:
  ComPtr<IOVScripterService> Scripter();
  QString Text(int32_t id);
  void FillEvents();
  void FillModules();
  // The procedures of the chosen module into the list, the mapped one selected.
  void FillProcedures(const OleVariant& procedures, const QString& selected);
  void SetScript(const QString& code, bool editable);
  QString CurrentEvent() const { return EventNameComboBox->ItemIndex() >= 0 ? EventNameComboBox->Text() : QString(); }
  QString CurrentModule() const { return ModuleComboBox->ItemIndex() >= 0 ? ModuleComboBox->Text() : QString(); }
  bool SelectEvent(const QString& name);
  bool m_filling = false;
};

// New User Event: name, parameters and description, none of them empty.
class TOVNewScripterUserEventForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVNewScripterUserEventForm, TOVModalForm)
 public:
  explicit TOVNewScripterUserEventForm(const TOVContainedFormArgs& args);
  void SetInfos(TOVNewScripterUserEventInfos* infos) { Infos = infos; }
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TEdit* NameEdit;
  TEdit* ParametersEdit;
  TMemo* DescriptionMemo;
  TOVModalButtonBar* OVModalButtonBar;
  TOVNewScripterUserEventInfos* Infos = nullptr;  // not owned
};

// New Script Module: a name that is not empty.
class TOVNewScripterModuleForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVNewScripterModuleForm, TOVModalForm)
 public:
  explicit TOVNewScripterModuleForm(const TOVContainedFormArgs& args);
  void SetInfos(TOVNewScripterModuleInfos* infos) { Infos = infos; }
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TEdit* NameEdit;
  TOVModalButtonBar* OVModalButtonBar;
  TOVNewScripterModuleInfos* Infos = nullptr;  // not owned
};
