#pragma once
// User tools of the Tools menu: the tool records, the argument list a tool
// starts with and the Configure Tools dialog, which edits the main window's
// list in place.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

#include "framework/OVModalForm_FRM.h"
#include "ovshell_export.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;

struct TOVToolInfos {
  QString Title;
  QString CommandLine;
  QString Parameters;
  QString WorkingDirectory;
};
using TOVToolList = std::vector<std::unique_ptr<TOVToolInfos>>;

// The parameter macros, in the order they are replaced.
OVSHELL_EXPORT const QStringList& ToolMacros();
// The text a missing macro value becomes.
inline const QString ToolMacroError = QStringLiteral("MACERROR");
// The environment variable that carries "%PASSWORD%" to a tool.
inline const char* const ToolPasswordVariable = "OV_TOOL_PASSWORD";

// What the macros stand for when a tool starts.
struct TOVToolMacroValues {
  QString Focus;                // the focused applet's verb GUID; empty: none
  QStringList ProgramArguments;  // the program's own parameters, without the program
  QString ProgramFolder;         // with its trailing separator
  QString ProgramName;
  QString UserName;
  QString Password;
};

// How a tool is started: the program with its arguments, a working directory
// and the password, which travels in ToolPasswordVariable, never as an argument.
struct TOVToolStart {
  QStringList Arguments;  // the program first
  QString WorkingDirectory;
  QString Password;       // empty: the variable is not set
};

// A tool record from a registry value: the name is the title; each of the
// three fields is taken up to the next ";" after trimming blanks.
OVSHELL_EXPORT TOVToolInfos ParseToolValue(const QString& title, const QString& data);
OVSHELL_EXPORT QString ToolValueData(const TOVToolInfos& tool);
// The command line and the parameters are split into words as a shell would
// (nothing runs a shell); then the first occurrence of each macro in the
// words is replaced, each value staying inside its word. A word that is only
// "%EXEPARAMS%" becomes one word per program parameter; "/UserPassword:"
// parameters are left out. "%PASSWORD%" leaves the words (a word of nothing
// else goes) and comes back as Password.
OVSHELL_EXPORT TOVToolStart BuildToolStart(const TOVToolInfos& tool, const TOVToolMacroValues& values);

class OVSHELL_EXPORT TOVConfigureToolsForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVConfigureToolsForm, TOVModalForm)
 public:
  explicit TOVConfigureToolsForm(const TOVContainedFormArgs& args);

  void FormShow(TObject* sender) override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  void UpdateControls();
  void ListBoxClick();
  void EditChange();
  void AddButtonClick();
  void DeleteButtonClick();
  void MoveButtonClick(int offset);
  void MacroInsertButtonClick();
  void OkButtonClick();

  TListBox* ListBox;
  TButton *AddButton, *DeleteButton, *MoveUpButton, *MoveDownButton;
  TLabel *TitleLabel, *CommandLineLabel, *ParametersLabel, *WorkingDirectoryLabel, *MacrosLabel;
  TEdit *TitleEdit, *CommandLineEdit, *ParametersEdit, *WorkingDirectoryEdit;
  TComboBox* MacrosComboBox;
  TButton* MacroInsertButton;
  TLabel* NewToolLabel;
  TButton* OkButton;
  TOVToolList* Tools = nullptr;  // the main window's

 private:
  TOVToolInfos* SelectedTool() const;
  void ShowTool();
  int m_savedItemIndex = 0;
  bool m_filling = false;
};
