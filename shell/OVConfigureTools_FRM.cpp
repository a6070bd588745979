#include "shell/OVConfigureTools_FRM.h"

#include <QtCore/QFileInfo>

#include "foundation/Process_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/OVBrowserForm_FRM.h"

namespace {

const TFormResourceRegistration configureToolsResource(TOVConfigureToolsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(470, 330);
});

const QString kExeParams = QStringLiteral("%EXEPARAMS%");
const QString kPassword = QStringLiteral("%PASSWORD%");

// A word of the parameters: literal pieces and inserted values, which no
// later macro looks into.
struct ToolWord {
  struct Piece {
    QString text;
    bool literal;
  };
  std::vector<Piece> pieces;
  bool dropWhenEmpty = false;
  QString Text() const {
    QString text;
    for (const Piece& piece : pieces) text += piece.text;
    return text;
  }
};

// Replaces the first literal occurrence of macro; false when there is none.
bool ReplaceFirst(std::vector<ToolWord>& words, const QString& macro, const QString& value) {
  for (ToolWord& word : words)
    for (size_t i = 0; i < word.pieces.size(); ++i) {
      const ToolWord::Piece piece = word.pieces[i];
      const qsizetype at = piece.literal ? piece.text.indexOf(macro) : -1;
      if (at < 0) continue;
      word.pieces[i] = {piece.text.left(at), true};
      word.pieces.insert(word.pieces.begin() + i + 1,
                         {{value, false}, {piece.text.mid(at + macro.size()), true}});
      return true;
    }
  return false;
}

template <class T>
T* Captioned(TForm* owner, const QString& name, const QString& caption, int left, int top, int width, int height) {
  T* control = MakeControl<T>(owner, owner, name, left, top, width, height);
  control->SetCaption(caption);
  return control;
}

}  // namespace

const QStringList& ToolMacros() {
  static const QStringList macros = {QStringLiteral("%FOCUS%"), kExeParams, QStringLiteral("%EXEPATH%"),
                                     QStringLiteral("%EXENAME%"), QStringLiteral("%USER%"), kPassword};
  return macros;
}

TOVToolInfos ParseToolValue(const QString& title, const QString& data) {
  TOVToolInfos tool{title, {}, {}, {}};
  QString rest = data;
  QString* fields[] = {&tool.CommandLine, &tool.Parameters, &tool.WorkingDirectory};
  for (int i = 0; i < 3; ++i) {
    rest = rest.trimmed();
    const qsizetype semicolon = i < 2 ? rest.indexOf(u';') : -1;
    *fields[i] = semicolon < 0 ? rest : rest.left(semicolon);
    rest = semicolon < 0 ? QString() : rest.mid(semicolon + 1);
  }
  return tool;
}

QString ToolValueData(const TOVToolInfos& tool) {
  return tool.CommandLine + u';' + tool.Parameters + u';' + tool.WorkingDirectory;
}

TOVToolStart BuildToolStart(const TOVToolInfos& tool, const TOVToolMacroValues& values) {
  std::vector<ToolWord> words;
  for (const QString& text : SplitCommandLine(tool.Parameters)) words.push_back({{{text, true}}});

  QStringList programArguments;
  for (const QString& argument : values.ProgramArguments)
    if (!argument.startsWith(QStringLiteral("/UserPassword:"), Qt::CaseInsensitive)) programArguments << argument;
  auto orError = [](const QString& value) { return value.isEmpty() ? ToolMacroError : value; };

  // A word that is only the program's parameters becomes one word for each.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].Text() != kExeParams) continue;
    if (!programArguments.isEmpty()) {
      words.erase(words.begin() + i);
      for (qsizetype n = programArguments.size(); n-- > 0;)
        words.insert(words.begin() + i, ToolWord{{{programArguments[n], false}}});
    }
    break;
  }
  const QString exeParams = programArguments.isEmpty() ? ToolMacroError : u' ' + programArguments.join(u' ');
  const QString macroValues[] = {orError(values.Focus), exeParams, values.ProgramFolder, values.ProgramName,
                                 orError(values.UserName)};
  for (int i = 0; i < 5; ++i) ReplaceFirst(words, ToolMacros()[i], macroValues[i]);

  TOVToolStart start;
  start.Password = values.Password;
  for (ToolWord& word : words)
    if (word.Text() == kPassword && word.pieces.size() == 1) word.dropWhenEmpty = true;
  ReplaceFirst(words, kPassword, values.Password.isEmpty() ? ToolMacroError : QString());

  const QString program = tool.CommandLine.trimmed();
  // A program path with blanks in it needs no quotes when it names a file.
  start.Arguments = QFileInfo(program).isFile() ? QStringList{program} : SplitCommandLine(tool.CommandLine);
  for (const ToolWord& word : words) {
    const QString text = word.Text();
    if (!(text.isEmpty() && word.dropWhenEmpty)) start.Arguments << text;
  }
  start.WorkingDirectory =
      tool.WorkingDirectory.trimmed().isEmpty() ? values.ProgramFolder : tool.WorkingDirectory;
  return start;
}

// ---- the dialog

TOVConfigureToolsForm::TOVConfigureToolsForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("ConfigureToolsForm"));
  SetBorderStyle(bsToolWindow);
  ListBox = MakeControl<TListBox>(this, this, QStringLiteral("ListBox"), 8, 8, 360, 110);
  ListBox->OnClick = [this](TObject*) { ListBoxClick(); };
  AddButton = Captioned<TButton>(this, QStringLiteral("AddButton"), QStringLiteral("Add"), 380, 8, 80, 25);
  DeleteButton = Captioned<TButton>(this, QStringLiteral("DeleteButton"), QStringLiteral("Delete"), 380, 36, 80, 25);
  MoveUpButton = Captioned<TButton>(this, QStringLiteral("MoveUpButton"), QStringLiteral("Up"), 380, 64, 80, 25);
  MoveDownButton = Captioned<TButton>(this, QStringLiteral("MoveDownButton"), QStringLiteral("Down"), 380, 92, 80, 25);
  AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
  DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
  MoveUpButton->OnClick = [this](TObject*) { MoveButtonClick(-1); };
  MoveDownButton->OnClick = [this](TObject*) { MoveButtonClick(1); };

  const QString labels[] = {QStringLiteral("Title:"), QStringLiteral("Command Line:"), QStringLiteral("Parameters:"),
                            QStringLiteral("Working Directory:")};
  const QString names[] = {QStringLiteral("Title"), QStringLiteral("CommandLine"), QStringLiteral("Parameters"),
                           QStringLiteral("WorkingDirectory")};
  TLabel** labelFields[] = {&TitleLabel, &CommandLineLabel, &ParametersLabel, &WorkingDirectoryLabel};
  TEdit** editFields[] = {&TitleEdit, &CommandLineEdit, &ParametersEdit, &WorkingDirectoryEdit};
  for (int i = 0; i < 4; ++i) {
    const int top = 130 + i * 28;
    *labelFields[i] = Captioned<TLabel>(this, names[i] + QStringLiteral("Label"), labels[i], 8, top + 3, 110, 16);
    *editFields[i] = MakeControl<TEdit>(this, this, names[i] + QStringLiteral("Edit"), 120, top, 340, 21);
    (*editFields[i])->OnChange = [this](TObject*) { EditChange(); };
  }
  MacrosLabel = Captioned<TLabel>(this, QStringLiteral("MacrosLabel"), QStringLiteral("Parameter Macros:"), 8, 245,
                                  110, 16);
  MacrosComboBox = MakeControl<TComboBox>(this, this, QStringLiteral("MacrosComboBox"), 120, 242, 200, 21);
  MacrosComboBox->SetStyle(csDropDownList);
  for (const QString& macro : ToolMacros()) MacrosComboBox->Items().Add(macro);
  MacroInsertButton = Captioned<TButton>(this, QStringLiteral("MacroInsertButton"), QStringLiteral("Insert Macro"),
                                         330, 240, 130, 25);
  MacroInsertButton->OnClick = [this](TObject*) { MacroInsertButtonClick(); };
  NewToolLabel = Captioned<TLabel>(this, QStringLiteral("NewToolLabel"), QStringLiteral("New Tool"), 8, 290, 80, 16);
  NewToolLabel->setVisible(false);
  OkButton = Captioned<TButton>(this, QStringLiteral("OkButton"), QStringLiteral("OK"), 380, 290, 80, 25);
  OkButton->SetDefault(true);
  OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
}

void TOVConfigureToolsForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  m_savedItemIndex = ReadPersistentPropertyWithDefault(QStringLiteral("ItemIndex"), 0).ToInteger();
}

void TOVConfigureToolsForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ItemIndex"), m_savedItemIndex);
}

void TOVConfigureToolsForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  ListBox->Items().Clear();
  if (Tools)
    for (const auto& tool : *Tools) ListBox->Items().Add(tool->Title);
  ListBox->setFocus();
  if (m_savedItemIndex >= 0 && m_savedItemIndex < ListBox->Items().Count()) ListBox->SetItemIndex(m_savedItemIndex);
  ShowTool();
}

TOVToolInfos* TOVConfigureToolsForm::SelectedTool() const {
  const int index = ListBox->ItemIndex();
  return Tools && index >= 0 && index < int(Tools->size()) ? (*Tools)[index].get() : nullptr;
}

void TOVConfigureToolsForm::ShowTool() {
  m_filling = true;
  const TOVToolInfos* tool = SelectedTool();
  TitleEdit->SetText(tool ? tool->Title : QString());
  CommandLineEdit->SetText(tool ? tool->CommandLine : QString());
  ParametersEdit->SetText(tool ? tool->Parameters : QString());
  WorkingDirectoryEdit->SetText(tool ? tool->WorkingDirectory : QString());
  if (!tool) MacrosComboBox->SetItemIndex(-1);
  m_filling = false;
  UpdateControls();
}

void TOVConfigureToolsForm::UpdateControls() {
  const int index = ListBox->ItemIndex();
  const bool selected = SelectedTool() != nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{DeleteButton, TitleEdit, CommandLineEdit, ParametersEdit,
                                                          WorkingDirectoryEdit, MacrosComboBox, MacroInsertButton})
    control->setEnabled(selected);
  MoveUpButton->setEnabled(selected && index > 0);
  MoveDownButton->setEnabled(selected && index < ListBox->Items().Count() - 1);
}

void TOVConfigureToolsForm::ListBoxClick() { ShowTool(); }

void TOVConfigureToolsForm::EditChange() {
  TOVToolInfos* tool = SelectedTool();
  if (m_filling || !tool) return;
  *tool = {TitleEdit->Text(), CommandLineEdit->Text(), ParametersEdit->Text(), WorkingDirectoryEdit->Text()};
  ListBox->Items().Put(ListBox->ItemIndex(), tool->Title);
}

void TOVConfigureToolsForm::AddButtonClick() {
  if (!Tools) return;
  QString title;
  for (int n = 1;; ++n) {
    title = QStringLiteral("%1 %2").arg(NewToolLabel->Caption()).arg(n);
    bool used = false;
    for (const auto& tool : *Tools) used = used || tool->Title.compare(title, Qt::CaseInsensitive) == 0;
    if (!used) break;
  }
  Tools->push_back(std::make_unique<TOVToolInfos>(TOVToolInfos{title, {}, {}, {}}));
  ListBox->Items().Add(title);
  ListBox->SetItemIndex(ListBox->Items().Count() - 1);
  ShowTool();
  TitleEdit->setFocus();
}

void TOVConfigureToolsForm::DeleteButtonClick() {
  const int index = ListBox->ItemIndex();
  if (!SelectedTool()) return;
  Tools->erase(Tools->begin() + index);
  ListBox->Items().Delete(index);
  ListBox->SetItemIndex(std::min(index, ListBox->Items().Count() - 1));
  ShowTool();
}

void TOVConfigureToolsForm::MoveButtonClick(int offset) {
  const int index = ListBox->ItemIndex();
  const int other = index + offset;
  if (!SelectedTool() || other < 0 || other >= int(Tools->size())) return;
  std::swap((*Tools)[index], (*Tools)[other]);
  ListBox->Items().Put(index, (*Tools)[index]->Title);
  ListBox->Items().Put(other, (*Tools)[other]->Title);
  ListBox->SetItemIndex(other);
  ShowTool();
}

void TOVConfigureToolsForm::MacroInsertButtonClick() {
  if (MacrosComboBox->ItemIndex() < 0) return;
  QString parameters = ParametersEdit->Text();
  if (!parameters.isEmpty()) parameters += u' ';
  ParametersEdit->SetText(parameters + MacrosComboBox->Text());
}

void TOVConfigureToolsForm::OkButtonClick() {
  m_savedItemIndex = ListBox->ItemIndex();
  SetModalResult(mrOk);
}
