// The macro host.
//
// - Macro host (`shell/OVVBA_O`; no macro runtime here): `TOVVBA` runs "<program>.vba" beside the program as one
//   script module ("Macros") on `TScriptControl` with the scripter service's "Application", created on first run
//   with "' Macros of <application>"; the Macros dialog `TOVMacrosDialog` lists Subs without arguments (Run, Edit,
//   Cancel); the editor `TOVMacroEditorForm` is a colour memo with Save. No application object, or a file that
//   cannot be made or read: disabled, and the main window hides `MToolsMacro` and `MToolsVBASeparator`. The
//   runtime's activation hook and fallback open flags have no counterpart.

#include "shell/OVVBA_O.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "controls/ColMemo.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/script/ScriptControl.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const QString MacroModuleName = QStringLiteral("Macros");

// The dialog's constructor places its controls by fixed coordinates that fit this size: the
// buttons end at 350 across and the list at 248 down. Change both together.
const TFormResourceRegistration macrosDialogResource(TOVMacrosDialog::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 260);
});
// Leaves a margin of 8 around the memo, which ends at 552 across and 412 down.
const TFormResourceRegistration macroEditorResource(TOVMacroEditorForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(560, 420);
});

// Keywords in blue, comments to the end of their line in green.
void AddVBScriptRules(TColorMemo& memo) {
  TColorRule& keywords = memo.ColorRules().Add();
  keywords.KeyDrawingType = dtKeyShow;
  keywords.ZOrder = 1;
  QStringList words;
  for (const char* word : {"Sub", "End", "Function", "Dim", "Set", "If", "Then", "Else", "ElseIf", "For", "Each",
                           "Next", "Do", "Loop", "While", "Wend", "Exit", "Call", "Const", "Select", "Case", "Not",
                           "And", "Or", "Nothing", "True", "False", "ByVal", "ByRef", "Option", "Explicit"})
    words << QString::fromLatin1(word) + QStringLiteral(";navy");
  keywords.SetKeywords(words);
  TColorRule& comments = memo.ColorRules().Add();
  comments.KeyDrawingType = dtBeginLineEnd;
  // A comment may contain keywords, as in "' End of loop", so both rules can match the same text;
  // the differing ZOrder ranks them.
  comments.ZOrder = 2;
  comments.SetKeyLineEnd({QStringLiteral("';green")});
}

}  // namespace

QString MacroProjectFileName() {
  // Only the last suffix is dropped, so a program called "shell.test.exe" gets "shell.test.vba".
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return ProgramDirectory() + u'/' + (program.isEmpty() ? QStringLiteral("OVQuorvin") : program) +
         QStringLiteral(".vba");
}

// ---- TOVMacrosDialog

TOVMacrosDialog::TOVMacrosDialog(const QString& title, const QStringList& macros) : TForm(nullptr) {
  SetCaption(title);
  auto* label = MakeControl<TLabel>(this, this, QStringLiteral("MacroNameLabel"), 8, 8, 240, 16);
  label->SetCaption(QStringLiteral("Macro name:"));
  MacroListBox = MakeControl<TListBox>(this, this, QStringLiteral("MacroListBox"), 8, 28, 250, 220);
  for (const QString& macro : macros) MacroListBox->Items().Add(macro);
  if (!macros.isEmpty()) MacroListBox->SetItemIndex(0);
  auto button = [this](const char* name, const QString& caption, int top, int result) {
    auto* b = MakeControl<TButton>(this, this, QLatin1String(name), 270, top, 80, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    return b;
  };
  RunButton = button("RunButton", QStringLiteral("&Run"), 28, MacrosDialogRun);
  RunButton->SetDefault(true);
  // With no macros there is nothing to run, but Edit stays enabled so that a first one can be
  // written.
  RunButton->SetEnabled(!macros.isEmpty());
  EditButton = button("EditButton", QStringLiteral("&Edit"), 60, MacrosDialogEdit);
  CancelButton = button("CancelButton", QStringLiteral("Cancel"), 92, MacrosDialogCancel);
  CancelButton->SetCancel(true);
  // A double click ends the dialog with the same result as the Run button.
  QObject::connect(MacroListBox, &QListWidget::itemDoubleClicked, MacroListBox,
                   [this](QListWidgetItem*) { SetModalResult(MacrosDialogRun); });
}

// Empty when nothing is selected; ShowMacrosDialog tests for that before it runs anything.
QString TOVMacrosDialog::SelectedMacro() const {
  const int index = MacroListBox->ItemIndex();
  return index >= 0 ? MacroListBox->Items().Strings(index) : QString();
}

// ---- TOVMacroEditorForm

TOVMacroEditorForm::TOVMacroEditorForm(const QString& fileName) : TForm(nullptr), m_fileName(fileName) {
  SetCaption(QStringLiteral("Visual Basic Editor - ") + QFileInfo(fileName).fileName());
  SaveButton = MakeControl<TButton>(this, this, QStringLiteral("SaveButton"), 8, 8, 75, 25);
  SaveButton->SetCaption(QStringLiteral("&Save"));
  SaveButton->OnClick = [this](TObject*) { Save(); };
  Memo = MakeControl<TColorMemo>(this, this, QStringLiteral("Memo"), 8, 40, 544, 372);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  Memo->setFont(font);
  AddVBScriptRules(*Memo);
  QFile file(fileName);
  // Latin-1 here, in Save and in LoadModule: the three must agree, or characters above 127 would
  // change between editing and running. A file that cannot be opened leaves the memo empty.
  if (file.open(QIODevice::ReadOnly)) Memo->setPlainText(QString::fromLatin1(file.readAll()));
}

// Writes the file only and leaves the loaded module alone; the new text takes effect when
// ShowMacrosDialog next calls LoadModule. On failure the editor stays open with its text.
bool TOVMacroEditorForm::Save() {
  QFile file(m_fileName);
  const QByteArray data = Memo->toPlainText().toLatin1();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
    LocMessageDlg(QStringLiteral("Cannot save %1: %2").arg(m_fileName, file.errorString()), mtInformation,
                  TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return true;
}

// ---- TOVVBA

TOVVBA::TOVVBA(const ComPtr<IDispatch>& application, const QString& applicationName)
    : m_application(application) {
  // Holds unless a step below throws; the handler then clears it and lets go of the application
  // object. The script control is made last, so when this constructor leaves Enabled true,
  // m_control is set, and LoadModule and RunMacro use it without a test of their own.
  Enabled = true;
  try {
    if (!m_application) throw Exception(QStringLiteral("Cannot initialize VBA."));
    ProjectFileName = MacroProjectFileName();
    if (!QFileInfo::exists(ProjectFileName)) {
      QFile created(ProjectFileName);
      const QByteArray comment = QStringLiteral("' Macros of %1\n").arg(applicationName).toLatin1();
      // NewOnly makes the open fail if the file has appeared since the check above, so existing
      // macros are not overwritten.
      if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly) || created.write(comment) != comment.size())
        throw Exception(created.errorString());
    }
    // Opened only to prove that it can be read; the text itself is read by LoadModule.
    QFile readable(ProjectFileName);
    if (!readable.open(QIODevice::ReadOnly)) throw Exception(readable.errorString());
    m_control = std::make_unique<TScriptControl>();
  } catch (const std::exception&) {
    Enabled = false;
    m_application.Reset();
  }
}

TOVVBA::~TOVVBA() {
  // The editor is created without a parent, so it has to be deleted here.
  if (m_editor) delete m_editor.data();
  m_control.reset();
}

void TOVVBA::ShowError(const QString& text) { LocMessageDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0); }

// Reads the file anew at each call, so macros saved since the last load are picked up. Returns
// false after showing the reason, and callers need no message of their own.
bool TOVVBA::LoadModule() {
  QFile file(ProjectFileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("Cannot read %1: %2").arg(ProjectFileName, file.errorString()));
    return false;
  }
  const QString code = QString::fromLatin1(file.readAll());
  // Application and the module are added again on each load, so the control is reset first.
  m_control->Reset();
  m_control->AddObject(QStringLiteral("Application"), m_application, true);
  try {
    m_control->AddModule(MacroModuleName).AddCode(code);
  } catch (const EScriptError& e) {
    ShowError(e.Message());
    return false;
  }
  return true;
}

QStringList TOVVBA::Macros() const {
  QStringList names;
  if (!m_control) return names;
  TScriptModule* module = m_control->FindModule(MacroModuleName);
  if (!module) return names;
  // Procedures are numbered from 1. Given Sub A(), Sub B(x) and Function C(), only A is listed.
  for (int i = 1; i <= module->ProcedureCount(); ++i)
    if (!module->ProcedureIsFunction(i) && module->ProcedureParameterCount(i) == 0) names << module->ProcedureName(i);
  return names;
}

// Runs the module as last loaded and does not read the file itself; before any load there is no
// module and the call does nothing. The name must be one that Macros lists, in any letter case, so
// "hello" matches Sub Hello, and a Sub that needs arguments is ignored.
void TOVVBA::RunMacro(const QString& name) {
  if (!Enabled) return;
  TScriptModule* module = m_control->FindModule(MacroModuleName);
  if (!module || !Macros().contains(name, Qt::CaseInsensitive)) return;
  std::vector<OleVariant> none;
  try {
    module->Run(name, none);
  } catch (const EScriptError& e) {
    // Script errors end here as a message; other exceptions pass on to the caller.
    ShowError(e.Message());
  }
}

void TOVVBA::ShowMacrosDialog() {
  if (!Enabled) return;
  // Has to come before Macros(), which lists what the loaded module contains.
  if (!LoadModule()) return;
  TOVMacrosDialog dialog(MacrosDialogTitle, Macros());
  const int result = dialog.ShowModal();
  // Cancel, or Run with nothing selected, does nothing further.
  if (result == MacrosDialogRun && !dialog.SelectedMacro().isEmpty()) RunMacro(dialog.SelectedMacro());
  else if (result == MacrosDialogEdit) ShowEditor();
}

void TOVVBA::ShowEditor() {
  if (!Enabled) return;
  // An editor that still exists is shown again instead of a second one being made, so text not yet
  // saved in it is kept.
  if (!m_editor) m_editor = new TOVMacroEditorForm(ProjectFileName);
  m_editor->show();
  m_editor->raise();
  m_editor->activateWindow();
}
