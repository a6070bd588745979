#pragma once
// The macro host: the installation's macros in one script module beside the
// program ("<program>.vba"), run on the script interpreter with the
// scripter service's "Application" object. The file is created on the first
// run with a comment naming the application. Tools > Macro > Macros lists
// the module's Subs without arguments (Run, Edit, Cancel) and runs the one
// chosen; Visual Basic Editor edits the module in a colour memo (Save).
// Without the application object, or with a file that cannot be created or
// read, the host is disabled: both commands do nothing.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>

#include "ovshell_export.h"
#include "platform/com/TObject.h"
#include "platform/com/Unknown.h"
#include "platform/vcl/Forms.h"

class TScriptControl;
class TColorMemo;
class TButton;
class TListBox;

// Modal results of the Macros dialog's buttons.
constexpr int MacrosDialogRun = 1;      // mrOk
constexpr int MacrosDialogEdit = 6;     // mrYes
constexpr int MacrosDialogCancel = 2;   // mrCancel

class OVSHELL_EXPORT TOVMacrosDialog : public TForm {
  OV_CLASS(TOVMacrosDialog, TForm)
 public:
  TOVMacrosDialog(const QString& title, const QStringList& macros);
  QString SelectedMacro() const;
  TListBox* MacroListBox;
  TButton *RunButton, *EditButton, *CancelButton;
};

class OVSHELL_EXPORT TOVMacroEditorForm : public TForm {
  OV_CLASS(TOVMacroEditorForm, TForm)
 public:
  explicit TOVMacroEditorForm(const QString& fileName);
  // Writes the memo into the file; false (after saying why) when it cannot.
  bool Save();
  TColorMemo* Memo;
  TButton* SaveButton;

 private:
  QString m_fileName;
};

class OVSHELL_EXPORT TOVVBA : public TObject {
  OV_CLASS(TOVVBA, TObject)
 public:
  // application: the scripter service's "Application" (nil disables the host).
  TOVVBA(const ComPtr<IDispatch>& application, const QString& applicationName);
  ~TOVVBA() override;

  bool Enabled = false;
  QString ProjectFileName;
  QString MacrosDialogTitle;

  // Reads the module anew and shows the dialog, titled MacrosDialogTitle; a syntax error is shown
  // with its line and nothing runs.
  void ShowMacrosDialog();
  void ShowEditor();
  // The Subs without arguments of the module as last read.
  QStringList Macros() const;
  // Runs one; a run-time error is shown with its line.
  void RunMacro(const QString& name);
  TOVMacroEditorForm* Editor() const { return m_editor; }

 private:
  // Parses the file into a fresh module; false after showing the error.
  bool LoadModule();
  void ShowError(const QString& text);

  ComPtr<IDispatch> m_application;
  std::unique_ptr<TScriptControl> m_control;
  QPointer<TOVMacroEditorForm> m_editor;
};

// "<program>.vba" in the program's folder.
OVSHELL_EXPORT QString MacroProjectFileName();
