// The macro host over an application object double: the project file of the
// first run, the Macros dialog and what it runs, syntax errors, the editor,
// and a host that is disabled.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "controls/ColMemo.h"
#include "platform/com/ComObject.h"
#include "platform/com/DispatchTable.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/OVVBA_O.h"

namespace {

// "Application" as the scripts see it: it records the applets it opens.
class TApplicationDouble : public TImplements<TInterfacedObject, IDispatch> {
  OV_CLASS(TApplicationDouble, TInterfacedObject)
 public:
  TApplicationDouble() {
    // Records just the first argument, the applet's name, and answers with a fixed text so that a
    // script can use the result.
    m_table.Method(QStringLiteral("OpenApplet"), [this](TDispatchCall& c) {
      Opened << c.Arg(0).ToString();
      c.result = OleVariant(QStringLiteral("{APPLET}"));
    });
  }
  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    return m_table.Invoke(id, flags, args, count, result);
  }
  QStringList Opened;

 private:
  TDispatchTable m_table;
};

class MacroHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The project file is looked for in the program folder, so this keeps the tests away from a
    // real one.
    qputenv("OV_PROGRAM_DIR", m_dir.path().toLocal8Bit());
    Application = new TApplicationDouble;
    // Answers dialogs in place of a user. Choose and Answer are read when a dialog opens, so a
    // test can change them between two calls on the same host.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (auto* macros = dynamic_cast<TOVMacrosDialog*>(dialog.Window)) {
        QStringList listed;
        for (int i = 0; i < macros->MacroListBox->Items().Count(); ++i) listed << macros->MacroListBox->Items().Strings(i);
        Listed.push_back(listed);
        Titles << dialog.Caption;
        // A name that is not listed gives index -1, which leaves nothing selected.
        macros->MacroListBox->SetItemIndex(int(listed.indexOf(Choose)));
        return Answer;
      }
      // Whatever is not the Macros dialog counts as a message, so an unexpected error box shows up
      // in Messages.
      Messages << dialog.Text;
      return int(mrOk);
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed first.
    m_hook.reset();
    qunsetenv("OV_PROGRAM_DIR");
  }
  void WriteProject(const QByteArray& code) {
    QFile f(MacroProjectFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(code);
  }
  QByteArray ReadProject() const {
    QFile f(MacroProjectFileName());
    // A missing file is told apart from an empty one, so a comparison with empty text cannot pass
    // by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  IDispatch* App() { return static_cast<IDispatch*>(Application.get()); }

  ComPtr<TApplicationDouble> Application;
  QStringList Messages, Titles;
  std::vector<QStringList> Listed;
  QString Choose;
  int Answer = MacrosDialogRun;

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

// Just two of the four procedures can be run from the list: WithArgument needs a value and Answer
// is a function. Quiet is declared without parentheses and still counts as a Sub without
// arguments.
const QByteArray PlanMacros =
    "' the planner's macros\n"
    "Sub OpenPlan()\n  Application.OpenApplet \"Supply Plan\", \"\"\nEnd Sub\n"
    "Sub WithArgument(name)\n  Application.OpenApplet name, \"\"\nEnd Sub\n"
    "Function Answer()\n  Answer = 42\nEnd Function\n"
    "Sub Quiet\nEnd Sub\n";

}  // namespace

TEST_F(MacroHostTest, TheFirstRunCreatesTheProjectNamingTheApplicationAndLaterRunsKeepIt) {
  ASSERT_FALSE(QFile::exists(MacroProjectFileName()));
  {
    TOVVBA host(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
    EXPECT_TRUE(host.Enabled);
    EXPECT_EQ(host.ProjectFileName, MacroProjectFileName());
    EXPECT_TRUE(host.ProjectFileName.endsWith(QStringLiteral(".vba")));
  }
  // A new project holds one comment line and no macros; the name comes from the second constructor
  // argument.
  EXPECT_EQ(ReadProject(), QByteArray("' Macros of Quorvin\n"));
  WriteProject(PlanMacros);
  TOVVBA again(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
  EXPECT_TRUE(again.Enabled);
  // Opening an existing project must leave it byte for byte as it was, or the user's macros would
  // be lost.
  EXPECT_EQ(ReadProject(), PlanMacros);
}

TEST_F(MacroHostTest, TheDialogListsSubsWithoutArgumentsAndRunsTheChosenOneWithTheApplication) {
  WriteProject(PlanMacros);
  TOVVBA host(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
  host.MacrosDialogTitle = QStringLiteral("Macro");
  Choose = QStringLiteral("OpenPlan");
  host.ShowMacrosDialog();
  ASSERT_EQ(Listed.size(), 1u);
  EXPECT_EQ(Listed[0], (QStringList{QStringLiteral("OpenPlan"), QStringLiteral("Quiet")}));
  EXPECT_EQ(Titles, QStringList{QStringLiteral("Macro")});
  // The entry comes from the double, so the script really reached the object passed to the host
  // under the name Application.
  EXPECT_EQ(Application->Opened, QStringList{QStringLiteral("Supply Plan")});
  // Cancel runs nothing.
  Answer = MacrosDialogCancel;
  host.ShowMacrosDialog();
  EXPECT_EQ(Application->Opened.size(), 1);
  EXPECT_EQ(Messages, QStringList());
}

TEST_F(MacroHostTest, ASyntaxErrorShowsItsLineAndRunsNothing) {
  WriteProject("Sub OpenPlan()\n  Application.OpenApplet \"Supply Plan\", \"\"\nEnd Sub\nSub Broken(\n");
  TOVVBA host(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
  Choose = QStringLiteral("OpenPlan");
  host.ShowMacrosDialog();
  EXPECT_TRUE(Listed.empty());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("line 4"))) << Messages[0].toStdString();
  EXPECT_TRUE(Application->Opened.isEmpty());
}

TEST_F(MacroHostTest, TheEditorShowsTheModuleAndItsSaveIsWhatTheDialogListsNext) {
  WriteProject("Sub First()\nEnd Sub\n");
  TOVVBA host(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
  Answer = MacrosDialogEdit;
  host.ShowMacrosDialog();
  ASSERT_NE(host.Editor(), nullptr);
  EXPECT_TRUE(host.Editor()->isVisible());
  // The editor starts with the text of the project file, line ends included.
  EXPECT_EQ(host.Editor()->Memo->toPlainText(), QStringLiteral("Sub First()\nEnd Sub\n"));
  EXPECT_GT(host.Editor()->Memo->ColorRules().Count(), 0);
  // A picture of the editor is saved just when the variable names a folder. The text set for it is
  // replaced right after, so the checks below do not depend on it.
  if (const QString dir = qEnvironmentVariable("OV_SHOT_DIR"); !dir.isEmpty()) {
    host.Editor()->Memo->setPlainText(QString::fromLatin1(PlanMacros));
    QApplication::processEvents();
    host.Editor()->grab().save(dir + QStringLiteral("/macro_editor.png"), "PNG");
  }
  host.Editor()->Memo->setPlainText(QStringLiteral("Sub First()\nEnd Sub\nSub Added()\n  Application.OpenApplet \"Items\", \"\"\nEnd Sub\n"));
  // Changing the text alone is not enough: the button writes it, and the next dialog lists the
  // saved module.
  host.Editor()->SaveButton->Click();
  Answer = MacrosDialogRun;
  Choose = QStringLiteral("Added");
  host.ShowMacrosDialog();
  EXPECT_EQ(Listed.back(), (QStringList{QStringLiteral("First"), QStringLiteral("Added")}));
  EXPECT_EQ(Application->Opened, QStringList{QStringLiteral("Items")});
}

TEST_F(MacroHostTest, WithoutTheApplicationOrAProjectFileTheHostIsDisabledAndDoesNothing) {
  TOVVBA noApplication(ComPtr<IDispatch>(), QStringLiteral("Quorvin"));
  EXPECT_FALSE(noApplication.Enabled);
  // Without an application the host stops before it creates a project, so the temporary folder
  // stays empty.
  EXPECT_FALSE(QFile::exists(MacroProjectFileName()));
  // A folder that does not exist makes creating the file fail, which is the second way to a
  // disabled host.
  qputenv("OV_PROGRAM_DIR", QByteArray("/nonexistent/folder/of/the/program"));
  TOVVBA noFile(ComPtr<IDispatch>(App()), QStringLiteral("Quorvin"));
  EXPECT_FALSE(noFile.Enabled);
  // Both calls must return quietly on a disabled host: no dialog, no message and no editor window.
  for (TOVVBA* host : {&noApplication, &noFile}) {
    host->ShowMacrosDialog();
    host->ShowEditor();
    EXPECT_EQ(host->Editor(), nullptr);
  }
  EXPECT_TRUE(Listed.empty());
  EXPECT_EQ(Messages, QStringList());
}
