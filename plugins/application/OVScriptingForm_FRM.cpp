/*
 * Lets the user map scripter events to procedures in script modules, edit the module text, and add
 * or delete user events and modules. The scripter service holds the data, and edits go to it at
 * once, so OK only closes the dialog. Choosing an event loads its module, script and procedures;
 * choosing a module drops the event's mapping until a procedure is chosen. While m_filling is set,
 * the combo boxes' change handlers are skipped, so code that fills them must call the handler it
 * needs itself. Two small dialogs collect the data of a new event or module.
 */
#include "plugins/application/OVScriptingForm_FRM.h"

#include <QtCore/QEvent>

#include "controls/ColMemo.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"

namespace {

constexpr int32_t SProvideValue = 12165;
constexpr int32_t SNewUserEvent = 12166;
constexpr int32_t SNewScriptModule = 12167;
constexpr int32_t SConfirmDelete = 12168;

const TFormResourceRegistration scriptingResource(TOVScriptingForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(480, 520);
});
const TFormResourceRegistration newEventResource(TOVNewScripterUserEventForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(330, 250);
});
const TFormResourceRegistration newModuleResource(TOVNewScripterModuleForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(330, 110);
});

// Calls back when the watched widget gains or loses the focus.
class TFocusWatcher : public QObject {
 public:
  // The watcher is a child of the widget it watches and is deleted with it, so callers need not
  // keep the pointer.
  TFocusWatcher(QObject* watched, std::function<void()> in, std::function<void()> out)
      : QObject(watched), m_in(std::move(in)), m_out(std::move(out)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && m_in) m_in();
    if (event->type() == QEvent::FocusOut && m_out) m_out();
    // False lets the event go on to the widget; true would keep it from handling its own focus
    // change.
    return false;
  }

 private:
  std::function<void()> m_in, m_out;
};

// Puts a label at top and its control 18 pixels below: top 52 with height 21 gives a control from
// 70 to 91, clear of the next row at 96. The label comes back through the reference, the control
// as the result.
template <class T>
T* Labelled(TForm* form, const char* name, TLabel*& label, const QString& caption, int top, int height) {
  label = MakeControl<TLabel>(form, form, QLatin1String(name) + QStringLiteral("Label"), 8, top, 300, 16);
  label->SetCaption(caption);
  return MakeControl<T>(form, form, QLatin1String(name), 8, top + 18, 464, height);
}

// With no names given, the bar keeps its own captions. Otherwise the names are listed in the order
// of the buttons, OK first.
TOVModalButtonBar* OkCancelBar(TOVModalForm* form, const QStringList& names) {
  auto* bar = new TOVModalButtonBar(form, form);
  bar->SetName(QStringLiteral("OVModalButtonBar"));
  if (!names.isEmpty()) {
    TStringList captions;
    for (const QString& n : names) captions.Add(n);
    bar->SetButtonNames(captions);
  }
  bar->SetButtons({ovmbOk, ovmbCancel});
  return bar;
}

// The first empty of the fields, trimmed; nullptr when all are given.
QWidget* FirstEmpty(std::initializer_list<std::pair<QWidget*, QString>> fields) {
  // The order of the list decides which field is reported, so callers give the fields from top to
  // bottom. Trimming serves the test only: the dialogs hand on the text as typed, with any blanks
  // around it.
  for (const auto& [widget, text] : fields)
    if (text.trimmed().isEmpty()) return widget;
  return nullptr;
}

void RefuseEmpty(TOVModalForm& form, QWidget* empty) {
  // The focus moves before the message opens, so the user comes back to the field that needs a
  // value.
  empty->setFocus();
  MessageBeep(MB_OK);
  ComPtr<IOVIntlService> intl = form.GetIntlService();
  LocMessageDlg(intl ? intl->GetResMsg(SProvideValue) : QStringLiteral("Please provide a value."), mtInformation,
                TMsgDlgButtons{mbOK}, 0);
}

}  // namespace

// ---- TOVScriptingForm

TOVScriptingForm::TOVScriptingForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVScriptingForm"));
  EventNameComboBox = Labelled<TComboBox>(this, "EventNameComboBox", EventNameLabel,
                                          QStringLiteral("Select event to edit:"), 8, 21);
  EventNameComboBox->SetStyle(csDropDownList);
  EventParametersEdit = Labelled<TEdit>(this, "EventParametersEdit", EventParametersLabel,
                                        QStringLiteral("Event Parameters:"), 52, 21);
  EventParametersEdit->SetReadOnly(true);
  EventDescriptionMemo = Labelled<TMemo>(this, "EventDescriptionMemo", EventDescriptionLabel,
                                         QStringLiteral("Event Description:"), 96, 48);
  EventDescriptionMemo->SetReadOnly(true);
  ModuleComboBox = Labelled<TComboBox>(this, "ModuleComboBox", ModuleLabel,
                                       QStringLiteral("Map event to this module:"), 168, 21);
  ModuleComboBox->SetStyle(csDropDownList);
  ProcedureComboBox = Labelled<TOVDropDownComboBox>(this, "ProcedureComboBox", ProcedureLabel,
                                                    QStringLiteral("And to this procedure:"), 212, 21);
  ProcedureComboBox->SetStyle(csDropDownList);
  ScriptMemo = Labelled<TColorMemo>(this, "ScriptMemo", ScriptLabel, QStringLiteral("Script:"), 256, 200);
  ScriptMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setStyleHint(QFont::Monospace);
  ScriptMemo->setFont(mono);
  // Here the Cancel button serves as Test Event; the click handler must not treat it as a cancel.
  OVModalButtonBar = OkCancelBar(this, {QStringLiteral("OK"), QStringLiteral("Test Event")});
  OVModalButtonBar->SetButtonsWidth(90);

  EventNameComboBox->OnChange = [this](TObject* s) {
    if (!m_filling) EventNameComboBoxChange(s);
  };
  ModuleComboBox->OnChange = [this](TObject* s) {
    if (!m_filling) ModuleComboBoxChange(s);
  };
  ProcedureComboBox->OnChange = [this](TObject* s) {
    if (!m_filling) ProcedureComboBoxChange(s);
  };
  ProcedureComboBox->OnDropDown = [this](TObject* s) { ProcedureComboBoxDropDown(s); };
  // This handler is not held back by m_filling, so text set by code marks the script as changed
  // too; SetScript clears the mark afterwards.
  ScriptMemo->OnChange = [this](TObject* s) { ScriptMemoChange(s); };
  new TFocusWatcher(ScriptMemo, [this] { ScriptMemoEnter(ScriptMemo); }, [this] { ScriptMemoExit(ScriptMemo); });
  OVModalButtonBar->OnModalButtonClick = [this](TObject* s, TOVModalButton b) { OVModalButtonBarModalButtonClick(s, b); };

  // Appends an entry to the form's popup menu, which owns it. The separators pass an empty
  // function and so get no click handler.
  auto item = [this](const char* name, const QString& caption, std::function<void(TObject*)> click) {
    auto* made = new TMenuItem(StayOnTopPopupMenu);
    made->SetName(QLatin1String(name));
    made->SetCaption(caption);
    if (click) made->OnClick = std::move(click);
    StayOnTopPopupMenu->Items()->Add(made);
    return made;
  };
  PMNewEvent = item("PMNewEvent", QStringLiteral("New Event"), [this](TObject* s) { PMNewEventClick(s); });
  PMDeleteEvent = item("PMDeleteEvent", QStringLiteral("Delete Event"), [this](TObject* s) { PMDeleteEventClick(s); });
  PMUnmapEvent = item("PMUnmapEvent", QStringLiteral("Unmap Event"), [this](TObject* s) { PMUnMapEventClick(s); });
  item("PMSeparator1", QStringLiteral("-"), {});
  PMNewModule = item("PMNewModule", QStringLiteral("New Module"), [this](TObject* s) { PMNewModuleClick(s); });
  PMDeleteModule =
      item("PMDeleteModule", QStringLiteral("Delete Module"), [this](TObject* s) { PMDeleteModuleClick(s); });
  item("PMSeparator2", QStringLiteral("-"), {});
}

// The lists are filled once the constructor has made all the controls that RefreshLists touches.
void TOVScriptingForm::AfterConstruction() {
  TOVModalForm::AfterConstruction();
  RefreshLists();
}

// For actions that cannot go on without the service: it throws and never returns null.
// RefreshLists makes the same query itself, because opening the form without the service must not
// fail.
ComPtr<IOVScripterService> TOVScriptingForm::Scripter() {
  ComPtr<IOVScripterService> scripter = QueryTo<IOVScripterService>(GetBrowserForm().get());
  if (!scripter) throw Exception(QStringLiteral("The scripter service is not available."));
  return scripter;
}

QString TOVScriptingForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Selects the first event, or none in an empty list. It does not set m_filling itself;
// RefreshLists does so around the call.
void TOVScriptingForm::FillEvents() {
  ComPtr<IOVScripterService> scripter = Scripter();
  QStringList names;
  for (int32_t i = 0; i < scripter->Get_EventCount(); ++i) names << scripter->Get_EventNames(i);
  names.sort(Qt::CaseInsensitive);
  EventNameComboBox->Items().Clear();
  for (const QString& name : names) EventNameComboBox->Items().Add(name);
  EventNameComboBox->SetItemIndex(names.isEmpty() ? -1 : 0);
}

// Like FillEvents it relies on the caller's m_filling. No module is selected, since the one to
// show depends on the event, which EventNameComboBoxChange looks up afterwards.
void TOVScriptingForm::FillModules() {
  ComPtr<IOVScripterService> scripter = Scripter();
  QStringList names;
  for (int32_t i = 0; i < scripter->Get_ModuleCount(); ++i) names << scripter->Get_ModuleNames(i);
  names.sort(Qt::CaseInsensitive);
  ModuleComboBox->Items().Clear();
  for (const QString& name : names) ModuleComboBox->Items().Add(name);
  ModuleComboBox->SetItemIndex(-1);
}

// Lists the procedures sorted and selects the given name. A name that is not among them, such as
// the empty one passed after a change of module, leaves nothing selected; a value that is no array
// gives an empty list.
void TOVScriptingForm::FillProcedures(const OleVariant& procedures, const QString& selected) {
  QStringList names;
  // The names stand from index 0 up to, not including, the high bound.
  if (procedures.IsArray())
    for (int32_t i = 0; i < procedures.ArrayHighBound(1); ++i) names << procedures.GetElement(i).ToString();
  names.sort(Qt::CaseInsensitive);
  // The old value is put back at the end rather than false, so a fill inside another fill does not
  // lift the outer guard too early.
  const bool filling = std::exchange(m_filling, true);
  ProcedureComboBox->Items().Clear();
  for (const QString& name : names) ProcedureComboBox->Items().Add(name);
  ProcedureComboBox->SetItemIndex(int(names.indexOf(selected)));
  m_filling = filling;
}

void TOVScriptingForm::SetScript(const QString& code, bool editable) {
  ScriptMemo->setPlainText(code);
  ScriptMemo->SetReadOnly(!editable);
  // Must come after the text is set, because that change can itself raise the flag, and
  // ScriptMemoExit would then save a script nobody edited.
  ScriptChanged = false;
}

// Moves the selection only, with the change handler held back; callers run EventNameComboBoxChange
// to load the details. An unknown name returns false and leaves the selection as it was.
bool TOVScriptingForm::SelectEvent(const QString& name) {
  const int index = EventNameComboBox->Items().IndexOf(name);
  if (index < 0) return false;
  const bool filling = std::exchange(m_filling, true);
  EventNameComboBox->SetItemIndex(index);
  m_filling = filling;
  return true;
}

void TOVScriptingForm::RefreshLists() {
  // Read before the lists are refilled, because FillEvents moves the selection to the first event.
  const QString shown = CurrentEvent();
  // Without the service the lists stay empty; what needs it says so.
  ComPtr<IOVScripterService> scripter = QueryTo<IOVScripterService>(GetBrowserForm().get());
  if (!scripter) return;
  m_filling = true;
  FillEvents();
  FillModules();
  m_filling = false;
  // The rule is built anew on each refresh; without the clearing, every added event or module
  // would leave one more copy of it.
  ScriptMemo->ColorRules().Clear();
  TColorRule& objects = ScriptMemo->ColorRules().Add();
  objects.KeyDrawingType = dtKeyShow;
  objects.ZOrder = 1;
  objects.PartWord = false;
  objects.SetKeyCase(false);
  QStringList names;
  for (int32_t i = 0; i < scripter->Get_ObjectCount(); ++i) names << scripter->Get_ObjectNames(i) + QStringLiteral(";blue");
  objects.SetKeywords(names);
  // The event shown before stays selected, even after a new one was added. If it was deleted, the
  // first event takes its place.
  if (shown.isEmpty() || !SelectEvent(shown)) EventNameComboBox->SetItemIndex(EventNameComboBox->Items().Count() ? 0 : -1);
  EventNameComboBoxChange(EventNameComboBox);
}

// Loads everything that depends on the event: parameters, description, module, script and
// procedures. The script can be edited only when a module is mapped and could be read.
void TOVScriptingForm::EventNameComboBoxChange(TObject*) {
  const QString event = CurrentEvent();
  const bool filling = std::exchange(m_filling, true);
  ProcedureComboBox->Items().Clear();
  m_filling = filling;
  if (event.isEmpty()) {
    EventParametersEdit->SetText({});
    EventDescriptionMemo->setPlainText({});
    SetScript({}, false);
    return;
  }
  ComPtr<IOVScripterService> scripter = Scripter();
  QString parameters, description, module, procedure;
  scripter->GetEventInfo(event, parameters, description, module, procedure);
  EventParametersEdit->SetText(parameters);
  EventDescriptionMemo->setPlainText(description);
  if (module.isEmpty()) {
    m_filling = true;
    ModuleComboBox->SetItemIndex(-1);
    m_filling = filling;
    SetScript({}, false);
    return;
  }
  try {
    QString code;
    OleVariant procedures;
    // Read before any control changes, so a failure here leaves no half-loaded module on the form.
    scripter->GetModuleInfo(module, code, procedures);
    m_filling = true;
    ModuleComboBox->SetItemIndex(ModuleComboBox->Items().IndexOf(module));
    m_filling = filling;
    // Checked before SetScript, so the text of a module that the box cannot show does not become
    // editable; ScriptMemoExit would have no selected module to save it to.
    if (ModuleComboBox->ItemIndex() < 0) throw Exception(QStringLiteral("The module <%1> is not listed.").arg(module));
    SetScript(code, true);
    FillProcedures(procedures, procedure);
  } catch (const std::exception&) {
    // A module that cannot be read leaves the event unmapped.
    m_filling = true;
    ModuleComboBox->SetItemIndex(-1);
    m_filling = filling;
    // With no module selected this call also clears the mapping in the service, so merely choosing
    // such an event changes stored data. It does not read the module again, so the same failure
    // cannot repeat.
    ModuleComboBoxChange(ModuleComboBox);
  }
}

// Runs when the user picks a module, and is also called directly with none selected to unmap the
// event, by PMUnMapEventClick and by EventNameComboBoxChange after a failure.
void TOVScriptingForm::ModuleComboBoxChange(TObject*) {
  const bool filling = std::exchange(m_filling, true);
  ProcedureComboBox->Items().Clear();
  ProcedureComboBox->SetItemIndex(-1);
  m_filling = filling;
  ComPtr<IOVScripterService> scripter = Scripter();
  const QString module = CurrentModule();
  if (module.isEmpty()) {
    SetScript({}, false);
  } else {
    QString code;
    OleVariant procedures;
    // If this throws, the mapping call at the end is not reached and the event keeps its stored
    // mapping.
    scripter->GetModuleInfo(module, code, procedures);
    SetScript(code, true);
    FillProcedures(procedures, {});
    ProcedureComboBox->setFocus();
  }
  // Unmapped until a procedure is chosen.
  if (!CurrentEvent().isEmpty()) scripter->SetEventMapping(CurrentEvent(), {}, {});
}

// Reads the module again each time the list opens, so procedures just written in the memo appear:
// leaving the memo has saved them by then. The selection is kept by name, and is lost if that
// procedure is gone. The stored mapping is not touched here.
void TOVScriptingForm::ProcedureComboBoxDropDown(TObject*) {
  const QString module = CurrentModule();
  if (module.isEmpty()) return;
  const QString selected = ProcedureComboBox->ItemIndex() >= 0 ? ProcedureComboBox->Text() : QString();
  QString code;
  OleVariant procedures;
  Scripter()->GetModuleInfo(module, code, procedures);
  FillProcedures(procedures, selected);
}

// Completes the mapping that ModuleComboBoxChange cleared: module and procedure are stored
// together, or both are emptied when no procedure is selected.
void TOVScriptingForm::ProcedureComboBoxChange(TObject*) {
  const QString event = CurrentEvent();
  if (event.isEmpty()) return;
  if (ProcedureComboBox->ItemIndex() < 0)
    Scripter()->SetEventMapping(event, {}, {});
  else
    Scripter()->SetEventMapping(event, CurrentModule(), ProcedureComboBox->Text());
}

void TOVScriptingForm::ScriptMemoEnter(TObject*) { ScriptChanged = false; }

void TOVScriptingForm::ScriptMemoChange(TObject*) { ScriptChanged = true; }

// The only place where script text is saved. It goes to the module selected at this moment, so the
// memo must lose the focus before another module's text is loaded.
void TOVScriptingForm::ScriptMemoExit(TObject*) {
  if (!ScriptChanged) return;
  ScriptChanged = false;
  const QString module = CurrentModule();
  if (!module.isEmpty()) Scripter()->SaveModule(module, ScriptMemo->toPlainText());
}

void TOVScriptingForm::PMNewEventClick(TObject*) {
  TOVNewScripterUserEventInfos infos;
  auto* dialog = TOVForm::Create<TOVNewScripterUserEventForm>(TOVContainedFormArgs{
      Text(SNewUserEvent), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // The dialog writes into this local on OK. It is freed by ShowModalAndFree, so its fields cannot
  // be read afterwards, while infos outlives it.
  dialog->SetInfos(&infos);
  if (ShowModalAndFree(dialog) != mrOk) return;
  Scripter()->AddUserEvent(infos.Name, infos.Parameters, infos.Description);
  RefreshLists();
}

void TOVScriptingForm::PMDeleteEventClick(TObject*) {
  const QString event = CurrentEvent();
  if (event.isEmpty()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the intl service the question is just the bare name of the event.
  const QString question = intl ? intl->FmtMsg(SConfirmDelete, VarArrayOf({OleVariant(event)})) : event;
  if (LocMessageDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  Scripter()->DeleteUserEvent(event);
  RefreshLists();
}

// Unmapping is the same as choosing no module: the selection is cleared under the guard, then the
// handler is run by hand to empty the script and the stored mapping.
void TOVScriptingForm::PMUnMapEventClick(TObject*) {
  const bool filling = std::exchange(m_filling, true);
  ModuleComboBox->SetItemIndex(-1);
  m_filling = filling;
  ModuleComboBoxChange(ModuleComboBox);
}

void TOVScriptingForm::PMNewModuleClick(TObject*) {
  TOVNewScripterModuleInfos infos;
  auto* dialog = TOVForm::Create<TOVNewScripterModuleForm>(TOVContainedFormArgs{
      Text(SNewScriptModule), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->SetInfos(&infos);
  if (ShowModalAndFree(dialog) != mrOk) return;
  Scripter()->CreateModule(infos.Name);
  RefreshLists();
}

void TOVScriptingForm::PMDeleteModuleClick(TObject*) {
  const QString module = CurrentModule();
  if (module.isEmpty()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString question = intl ? intl->FmtMsg(SConfirmDelete, VarArrayOf({OleVariant(module)})) : module;
  if (LocMessageDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  Scripter()->DeleteModule(module);
  // This loads the shown event again. Should the service still name the deleted module for it and
  // fail to read it, EventNameComboBoxChange clears that mapping.
  RefreshLists();
}

void TOVScriptingForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) {
    SetModalResult(mrOk);
    return;
  }
  // Any button but OK tests the selected event: it is fired with Null as its data, and the dialog
  // stays open because no modal result is set. Whether a script handled it is not reported.
  const QString event = CurrentEvent();
  if (event.isEmpty()) return;
  bool handled = false;
  Scripter()->FireEvent(event, OleVariant::Null(), handled);
}

void TOVScriptingForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  const QString last = ReadPersistentPropertyWithDefault(QStringLiteral("LastEventName"), QString()).ToString();
  // The event list must be filled by now, or the name is not found. If the remembered event no
  // longer exists, the present selection stays.
  if (!last.isEmpty() && SelectEvent(last)) EventNameComboBoxChange(EventNameComboBox);
}

void TOVScriptingForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("LastEventName"), CurrentEvent());
}

// ---- TOVNewScripterUserEventForm

TOVNewScripterUserEventForm::TOVNewScripterUserEventForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  // One variable takes each label in turn, since the form owns them and nothing here needs them
  // later.
  TLabel* label = nullptr;
  NameEdit = Labelled<TEdit>(this, "NameEdit", label, QStringLiteral("Name"), 8, 21);
  // Labelled makes controls 464 wide for the scripting form; 314 leaves a margin of 8 on both
  // sides of this form's 330.
  NameEdit->resize(314, 21);
  ParametersEdit = Labelled<TEdit>(this, "ParametersEdit", label, QStringLiteral("Parameters"), 52, 21);
  ParametersEdit->resize(314, 21);
  DescriptionMemo = Labelled<TMemo>(this, "DescriptionMemo", label, QStringLiteral("Description"), 96, 80);
  DescriptionMemo->resize(314, 80);
  OVModalButtonBar = OkCancelBar(this, {});
  OVModalButtonBar->OnModalButtonClick = [this](TObject* s, TOVModalButton b) { OVModalButtonBarModalButtonClick(s, b); };
}

void TOVNewScripterUserEventForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  // All three fields are required, the parameters too. A refusal sets no modal result, so the
  // dialog stays open with what was typed.
  if (QWidget* empty = FirstEmpty({{NameEdit, NameEdit->Text()},
                                   {ParametersEdit, ParametersEdit->Text()},
                                   {DescriptionMemo, DescriptionMemo->toPlainText()}})) {
    RefuseEmpty(*this, empty);
    return;
  }
  // Infos belongs to the caller and must live until the dialog ends. It is filled only on an
  // accepted OK, so a cancel leaves it unchanged; without one, the dialog still answers mrOk.
  if (Infos) {
    Infos->Name = NameEdit->Text();
    Infos->Parameters = ParametersEdit->Text();
    Infos->Description = DescriptionMemo->toPlainText();
  }
  SetModalResult(mrOk);
}

// ---- TOVNewScripterModuleForm

TOVNewScripterModuleForm::TOVNewScripterModuleForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  TLabel* label = nullptr;
  NameEdit = Labelled<TEdit>(this, "NameEdit", label, QStringLiteral("Name"), 8, 21);
  NameEdit->resize(314, 21);
  OVModalButtonBar = OkCancelBar(this, {});
  OVModalButtonBar->OnModalButtonClick = [this](TObject* s, TOVModalButton b) { OVModalButtonBarModalButtonClick(s, b); };
}

// Checks only that a name is given; whether it is valid or already taken is left to CreateModule,
// which the scripting form calls after this dialog has closed.
void TOVNewScripterModuleForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  if (QWidget* empty = FirstEmpty({{NameEdit, NameEdit->Text()}})) {
    RefuseEmpty(*this, empty);
    return;
  }
  if (Infos) Infos->Name = NameEdit->Text();
  SetModalResult(mrOk);
}
