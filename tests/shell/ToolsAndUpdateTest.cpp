// The Tools menu and the update check: the arguments a tool starts with, the
// Configure Tools dialog, tools run by the logged-on main window, and the
// check over a temporary package folder with a test updater.

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <sys/stat.h>

#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "shell/OVCheckForUpdate_FRM.h"
#include "shell/OVConfigureTools_FRM.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVPreferencesService_UNT.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/shell/ObjectServerShellFixture.h"

namespace toolstest {
// The tests here run the Tools menu and the update check from registry values to started
// processes, whose scripts write down the arguments, environment and input they received. Two
// plain tests cover macro expansion and parsing alone; the others share fixtures that create a
// plan, log a browser window on and work its modal dialogs through the Answer callback while they
// are open. This window takes its command line from a static list, which must be filled before the
// window is created, and its override of TerminateApplication does nothing, so closing it leaves
// the test process running.
class TToolsTestBrowserForm : public TOVQuorvinBrowserForm {
  OV_CLASS(TToolsTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TOVQuorvinBrowserForm::TOVQuorvinBrowserForm;
  static inline QStringList Arguments;

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  void TerminateApplication() override {}
};
}  // namespace toolstest
using toolstest::TToolsTestBrowserForm;

namespace {

// The derived class adds no components of its own, so its loader does nothing. The constant is set
// up during static initialisation, before a test creates the form.
const TFormResourceRegistration toolsTestBrowserResource(TToolsTestBrowserForm::StaticClass(), [](TComponent&) {});

// The two users differ on purpose: planner has a BOUser row, admin only a SYSUser row, which the
// last test relies on.
const char* const kPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
)";
const QString kVersionClsId = QStringLiteral("{3C2B5E71-0A44-4F1D-8E7A-6D0B9F2C4E10}");

// Existing content is replaced, which lets a test alter a package file in place. A failed
// assertion returns only from this helper, not from the test. Without permissions the file keeps
// those it was created with.
void WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {}) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();
  if (permissions) file.setPermissions(permissions);
}

// A file that cannot be opened reads as empty, so a wait loop can poll for a script's output
// before the script has created it.
QString ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(ToolStart, MacrosBecomeArgumentsWithoutAShell) {
  TOVToolMacroValues values;
  values.Focus = QStringLiteral("{F0C05}");
  values.ProgramArguments = {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("/UserPassword:s3cret")};
  values.ProgramFolder = QStringLiteral("/opt/quorvin/");
  values.ProgramName = QStringLiteral("OVQuorvin");
  values.UserName = QStringLiteral("pat o'neil; rm -rf ~");
  values.Password = QStringLiteral("pw");
  struct Case {
    QString parameters;
    QStringList arguments;  // after the program
    QString password;       // what the tool gets in its environment
  };
  // A macro is replaced at its first occurrence only, so the second %USER% stays as written. A
  // value never splits: the user name with blanks, quote and semicolon remains one argument.
  // %EXEPARAMS% standing alone gives one argument per program argument, but inside a word it joins
  // them, each after a blank: "[ a b c]". The password never becomes an argument: a lone
  // %PASSWORD% leaves no argument at all, and within a word it leaves nothing, as in "--pw=".
  const std::vector<Case> cases = {
      {"%USER% %USER%", {"pat o'neil; rm -rf ~", "%USER%"}, "pw"},
      {"--user=%USER% '%FOCUS% x'", {"--user=pat o'neil; rm -rf ~", "{F0C05} x"}, "pw"},
      {"%EXEPARAMS%", {"a", "b c"}, "pw"},
      {"[%EXEPARAMS%]", {"[ a b c]"}, "pw"},
      {"%EXEPATH%%EXENAME% -p %PASSWORD% --pw=%PASSWORD%", {"/opt/quorvin/OVQuorvin", "-p", "--pw=%PASSWORD%"}, "pw"},
      {"--pw=%PASSWORD%", {"--pw="}, "pw"},
      {"", {}, "pw"},
  };
  for (const Case& c : cases) {
    const TOVToolStart start = BuildToolStart({QStringLiteral("T"), QStringLiteral("/bin/tool -v"), c.parameters, {}}, values);
    // The command line is split as well, so "/bin/tool -v" puts two arguments ahead of those from
    // the parameters.
    EXPECT_EQ(start.Arguments, QStringList({"/bin/tool", "-v"}) + c.arguments) << c.parameters.toStdString();
    EXPECT_EQ(start.Password, c.password);
    EXPECT_FALSE(start.Arguments.join(u' ').contains(QStringLiteral("s3cret")));
  }

  // Missing values: MACERROR; a program without parameters as well.
  TOVToolMacroValues none;
  none.ProgramFolder = QStringLiteral("/opt/quorvin/");
  // Here %PASSWORD% does produce an argument, the error text, whereas with a password set it
  // produces none.
  const TOVToolStart start = BuildToolStart(
      {QStringLiteral("T"), QStringLiteral("tool"), QStringLiteral("%FOCUS% %EXEPARAMS% %USER% %PASSWORD%"), QStringLiteral("  ")},
      none);
  EXPECT_EQ(start.Arguments, QStringList({"tool", "MACERROR", "MACERROR", "MACERROR", "MACERROR"}));
  EXPECT_EQ(start.WorkingDirectory, QStringLiteral("/opt/quorvin/")) << "a blank directory is the program's folder";
  EXPECT_EQ(BuildToolStart({"T", "tool", "", " /w "}, none).WorkingDirectory, QStringLiteral(" /w ")) << "not trimmed";
}

TEST(ToolStart, RegistryValuesGiveTheFourFields) {
  struct Case {
    QString data;
    TOVToolInfos tool;
  };
  // Only the first two semicolons separate fields, so "a;b;c;d" leaves "c;d" as the directory, and
  // fields that are absent come out empty. Leading blanks go from every field, but trailing ones
  // stay on the command line and the parameters; only the directory loses both.
  const std::vector<Case> cases = {
      {"  /bin/ls ; -l %USER% ;  /tmp ", {"T", "/bin/ls ", "-l %USER% ", "/tmp"}},
      {"/bin/ls", {"T", "/bin/ls", "", ""}},
      {"a;b;c;d", {"T", "a", "b", "c;d"}},
      {"", {"T", "", "", ""}},
  };
  for (const Case& c : cases) {
    const TOVToolInfos tool = ParseToolValue(QStringLiteral("T"), c.data);
    EXPECT_EQ(tool.CommandLine, c.tool.CommandLine) << c.data.toStdString();
    EXPECT_EQ(tool.Parameters, c.tool.Parameters) << c.data.toStdString();
    EXPECT_EQ(tool.WorkingDirectory, c.tool.WorkingDirectory) << c.data.toStdString();
  }
  EXPECT_EQ(ToolValueData({"T", "a", "b", "c"}), QStringLiteral("a;b;c"));
}

class ToolsAndUpdateTest : public ObjectServerShellFixture<TToolsTestBrowserForm> {
 protected:
  void SetUp() override {
    ObjectServerShellFixture::SetUp();
    // A fatal assertion inside CreatePlan would end only that call, so the wrapper is what stops
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(CreatePlan(kPlan));
    ASSERT_TRUE(m_folder.isValid());
  }
  QString Folder(const QString& name = {}) const { return name.isEmpty() ? m_folder.path() : m_folder.filePath(name); }
  // Logged on as user, with preferences the test sets.
  void StartLoggedOn(const QString& user = QStringLiteral("planner")) {
    // The password goes in by the environment while the user goes in by the switches. Both must be
    // in place before the window is created.
    qputenv(UserPasswordVariable, kPlanPassword.toUtf8());
    TToolsTestBrowserForm::Arguments =
        QStringList{QStringLiteral("OVQuorvin")} + LogonSwitches(QStringLiteral("/Autologon"), user);
    browser = TOVForm::Create<TToolsTestBrowserForm>(nullptr);
    // The double is attached between creation and Show, so that startup finds it at the controller
    // and already sees the value set below.
    preferences = new TPreferencesDouble(browser->FormControler());
    preferences->Values[COVPrefDidYouKnowAtStartUp] = QStringLiteral("0");
    browser->Show();
    // Startup goes on in the event loop, which the wait keeps running. The pointer is tested first
    // because the window could be gone by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser && browser->StartupCompleted; }, 10000));
  }
  // Gives null when no component has this name or it is not a menu item, and callers click without
  // checking, so the names must match the form's.
  TMenuItem* Item(const QString& name) { return dynamic_cast<TMenuItem*>(browser->FindComponent(name)); }

  // Null until StartLoggedOn has run, so preferences can be changed only after it.
  TPreferencesDouble* preferences = nullptr;
  QTemporaryDir m_folder;
};

TEST_F(ToolsAndUpdateTest, TheConfigureToolsDialogEditsTheListAndTheMenuFollows) {
  // Both values are in the registry before the window starts, but only Lister becomes a tool;
  // #hidden appears neither in the menu nor in the list.
  WriteClientValues(HKEY_CURRENT_USER, QStringLiteral("\\Tools"),
                    {{QStringLiteral("#hidden"), QStringLiteral("/bin/true")},
                     {QStringLiteral("Lister"), QStringLiteral("/bin/ls;-l;/tmp")}});
  StartLoggedOn();
  TMenuItem* tools = browser->MTools;
  EXPECT_EQ(tools->Items(0)->Caption(), QStringLiteral("Lister"));
  EXPECT_TRUE(browser->MToolsUserSeparator->Visible());
  ASSERT_EQ(browser->Tools.size(), 1u);

  QStringList seen;
  // The handler works the open form as a user would. The click on OK at its end closes the dialog,
  // so it returns mrNone itself; a dialog of another kind is simply answered with mrOk.
  Answer = [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVConfigureToolsForm*>(dialog.Window);
    if (!form) return int(mrOk);
    seen << form->Caption();
    EXPECT_EQ(form->ListBox->ItemIndex(), 0) << "the saved index, 0 at first";
    EXPECT_EQ(form->CommandLineEdit->Text(), QStringLiteral("/bin/ls"));
    EXPECT_FALSE(form->MoveUpButton->isEnabled());
    // Lister was the only entry, so deleting it leaves no selection and nothing for the edit
    // fields to act on.
    form->DeleteButton->click();
    EXPECT_EQ(form->ListBox->ItemIndex(), -1);
    EXPECT_FALSE(form->TitleEdit->isEnabled());
    for (int i = 0; i < 3; ++i) form->AddButton->click();
    EXPECT_EQ(form->ListBox->Items().Text(), QStringLiteral("New Tool 1\nNew Tool 2\nNew Tool 3\n"));
    form->ListBox->SetItemIndex(1);
    // The index was set from code, so the click handler is called by hand to bring the rest of the
    // form in line with row 1.
    form->ListBoxClick();
    form->DeleteButton->click();
    // New Tool 3 has moved up into the deleted row, and the selection stays on that row.
    EXPECT_EQ(form->ListBox->ItemIndex(), 1);
    // The names in use are now 1 and 3, so the new entry gets 2, yet it is appended at the end, as
    // row 2.
    form->AddButton->click();
    EXPECT_EQ(form->ListBox->Items().Get(2), QStringLiteral("New Tool 2")) << "the smallest free number";
    form->TitleEdit->SetText(QStringLiteral("Echo"));
    form->CommandLineEdit->SetText(QStringLiteral("/bin/echo"));
    form->ParametersEdit->SetText(QStringLiteral("-n"));
    form->MacrosComboBox->SetItemIndex(4);
    // The macro chosen in the box is put after the text already there, with a blank between them.
    form->MacroInsertButton->click();
    EXPECT_EQ(form->ParametersEdit->Text(), QStringLiteral("-n %USER%"));
    EXPECT_EQ(form->ListBox->Items().Get(2), QStringLiteral("Echo"));
    // Echo changes places with New Tool 3, and the selection follows it from row 2 to row 1.
    form->MoveUpButton->click();
    EXPECT_EQ(form->ListBox->ItemIndex(), 1);
    EXPECT_EQ(form->ListBox->Items().Text(), QStringLiteral("New Tool 1\nEcho\nNew Tool 3\n"));
    SaveShot(form, QStringLiteral("configure-tools.png"));
    form->OkButton->click();
    return int(mrNone);
  };
  Item(QStringLiteral("MToolsConfigureTools"))->Click();
  EXPECT_EQ(seen, QStringList{QStringLiteral("Configure Tools")});
  QStringList captions;
  // The user's tools are the items ahead of the separator. The dialog closed with New Tool 1
  // first, but the menu is built from the registry and starts with Echo, so the order set by the
  // move button does not carry over to it.
  for (int i = 0; i < tools->IndexOf(browser->MToolsUserSeparator); ++i) captions << tools->Items(i)->Caption();
  EXPECT_EQ(captions, (QStringList{"Echo", "New Tool 1", "New Tool 3"})) << "in the registry's order";
  SaveMenuShot(tools->SubMenu(), QStringLiteral("tools-menu.png"));
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Tools")));
  // The last semicolon is written even though the directory is empty.
  EXPECT_EQ(registry.ReadString(QStringLiteral("Echo")), QStringLiteral("/bin/echo;-n %USER%;"));
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("#hidden"))) << "the key is written anew";

  // The dialog opens on the index it closed with.
  Answer = [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVConfigureToolsForm*>(dialog.Window);
    if (form) EXPECT_EQ(form->ListBox->ItemIndex(), 1);
    return int(mrOk);
  };
  Item(QStringLiteral("MToolsConfigureTools"))->Click();
}

TEST_F(ToolsAndUpdateTest, AToolRunsWithTheLogonButThePasswordOnlyInItsEnvironment) {
  const QString script = Folder(QStringLiteral("tool.sh"));
  // The script logs each argument in brackets, then the password variable, its working directory
  // and its own command line from /proc. It writes "done" last, so a test that waits for that word
  // reads a complete file.
  WriteFile(script,
            "#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/tool.out\"\n"
            "for a in \"$@\"; do printf '[%s]' \"$a\" >> \"$out\"; done\n"
            "printf '\\nenv=%s\\npwd=%s\\ncmdline=' \"$OV_TOOL_PASSWORD\" \"$(pwd)\" >> \"$out\"\n"
            "tr '\\0' ' ' < /proc/$$/cmdline >> \"$out\"\n"
            "echo >> \"$out\"; echo done >> \"$out\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  WriteClientValues(HKEY_CURRENT_USER, QStringLiteral("\\Tools"),
                    {{QStringLiteral("Script"), script + QStringLiteral(";%USER% %PASSWORD% %FOCUS%;")},
                     {QStringLiteral("Missing"), QStringLiteral("/nonexistent/tool;x;")}});
  // The trace service writes everything meanwhile.
  using TDllRegisterServer = HRESULT (*)();
  // The modules must be registered before the window starts, because the profile written next
  // names their services by ProgID.
  for (const char* module : {OV_TRACE_SERVICE_MODULE, OV_EVENT_LOG_SERVICE_MODULE})
    ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(QString::fromUtf8(module), "DllRegisterServer"))(),
              S_OK);
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"),
                    {{QStringLiteral("Service_1"), QStringLiteral("OVBroadcastService.OVBroadcastService20")},
                     {QStringLiteral("Service_2"), QStringLiteral("OVTraceService.OVTraceService20")},
                     {QStringLiteral("Service_3"), QStringLiteral("OVConnectionService.OVConnectionService20")}});
  // One second of slack keeps a log whose modification time is rounded down among those of this
  // run.
  const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
  StartLoggedOn();
  preferences->Values[COVPrefTraceEnable] = QStringLiteral("1");
  preferences->Values[COVPrefTraceLevel] = QStringLiteral("h");
  ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(GBrowserForm.get());
  ASSERT_TRUE(trace);
  // The trace preferences were set after startup, so the service has to be told that they changed
  // before the marker is written.
  if (ComPtr<IOVService> service = QueryTo<IOVService>(trace.get())) service->UserPreferencesChange();
  // Log files from other runs may lie in the same folder; the process id tells this run's lines
  // apart.
  const QString marker = QStringLiteral("tools-trace-marker-%1").arg(QCoreApplication::applicationPid());
  trace->Trace(4, marker);
  ASSERT_EQ(browser->Tools.size(), 2u);
  // The order of the two tools is not assumed. With exactly two of them, 1 - scriptIndex is the
  // other one.
  const int scriptIndex = browser->Tools[0]->Title == QStringLiteral("Script") ? 0 : 1;

  browser->RunTool(scriptIndex);
  // RunTool does not wait for the tool to end, so its output is polled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(Folder(QStringLiteral("tool.out"))).contains("done"); }, 10000));
  const QString out = ReadFile(Folder(QStringLiteral("tool.out")));
  const QStringList lines = out.split(u'\n');
  // Three macros give two arguments: the password leaves none, and the focus, having no value,
  // gives the error text.
  EXPECT_EQ(lines[0], QStringLiteral("[planner][MACERROR]")) << "no applet has the focus";
  EXPECT_EQ(lines[1], QStringLiteral("env=") + kPlanPassword);
  // The tool's directory field is empty, so it runs in the program's folder.
  EXPECT_EQ(lines[2], QStringLiteral("pwd=") + QDir(QCoreApplication::applicationDirPath()).canonicalPath());
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("cmdline=/bin/sh ") + script));
  EXPECT_FALSE(lines[3].contains(kPlanPassword));
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();

  // Dialogs was empty just before, so the one message expected next can only come from the tool
  // that does not exist.
  browser->RunTool(1 - scriptIndex);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].endsWith(QStringLiteral(" | Cannot run tool."))) << Dialogs[0].toStdString();

  // The password is in no registry file and no trace.
  QDirIterator files(RegistryDir(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) EXPECT_FALSE(ReadFile(files.next()).contains(kPlanPassword)) << files.filePath().toStdString();
  // The second marker shows that the trace was still writing after the tools ran; without it, a
  // trace that had stopped early would also lack the password.
  trace->Trace(4, marker + QStringLiteral(" end"));
  QString traced;
  QDirIterator logs(QCoreApplication::applicationDirPath() + QStringLiteral("/Logs"), {QStringLiteral("*.log")},
                    QDir::Files);
  while (logs.hasNext())
    if (const QFileInfo log(logs.next()); log.lastModified() >= started) traced += ReadFile(log.filePath());
  // The first marker must be found before the missing password means anything. The search for the
  // password covers the whole text, including lines written ahead of the marker.
  const qsizetype from = traced.indexOf(marker);
  ASSERT_GE(from, 0) << "the trace ran";
  EXPECT_TRUE(traced.mid(from).contains(marker + QStringLiteral(" end")));
  EXPECT_FALSE(traced.contains(kPlanPassword));
}

class UpdateCheckTest : public ToolsAndUpdateTest {
 protected:
  // The site's version package with version, listed and checked.
  void WriteSite(const QByteArray& version, const QString& lastVersion) {
    // The package is a folder that bears the name of a cabinet file.
    const QString package = Folder(QStringLiteral("site/WebVersionAvailable.cab"));
    QDir().mkpath(package);
    QDir().mkpath(Folder(QStringLiteral("program")));
    const std::pair<QString, QByteArray> files[] = {{"CLSID", kVersionClsId.toUtf8()},
                                                    {"WebVersionAvailable.txt", version + "\n"}};
    QByteArray sums;
    for (const auto& [name, content] : files) {
      WriteFile(QDir(package).filePath(name), content);
      // Each line is the hash in hex, two blanks and the file name, the layout sha256sum uses. The
      // sums come from the bytes just written, so the package is consistent until a test
      // overwrites one of its files.
      sums += QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + "\n";
    }
    WriteFile(QDir(package).filePath("SHA256SUMS"), sums);
    // Calling this again overwrites the settings, so a test can move from version to version in
    // one window. The codebase ends in a slash, though the dialog's message shows it without one.
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Web Update"),
                      {{"Enabled", "1"},
                       {"Last Update Version", lastVersion},
                       {"Codebase", QStringLiteral("file://") + Folder(QStringLiteral("site")) + u'/'},
                       {"VersionClsID", kVersionClsId},
                       {"UpdateClsID", QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")}});
  }
  struct Outcome {
    QString message;
    QStringList buttons;
    int progress = 0;
  };
  // Checks, answering the dialog with answer once its outcome shows.
  Outcome Check(int answer) {
    Outcome outcome;
    // A visible OK or Update button marks the end of the check, and only then are message, buttons
    // and progress read. With mrYes the handler clicks Update; with another answer it clicks OK if
    // shown, otherwise Cancel.
    Answer = [&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVCheckForUpdateForm*>(dialog.Window);
      if (!form) return int(mrOk);
      EXPECT_EQ(form->Caption(), QStringLiteral("Check for Updates"));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return form->OkButton->isVisible() || form->UpdateButton->isVisible(); }, 10000));
      outcome.message = form->MsgLabel->Caption();
      for (TButton* button : {form->OkButton, form->UpdateButton, form->CancelButton})
        if (button->isVisible()) outcome.buttons << button->Caption();
      outcome.progress = form->ProgressBar->Percent();
      if (form->UpdateButton->isVisible()) SaveShot(form, QStringLiteral("check-for-updates.png"));
      (answer == mrYes ? form->UpdateButton : form->OkButton->isVisible() ? form->OkButton : form->CancelButton)->click();
      return int(mrNone);
    };
    // Points the check at a temporary folder instead of the program's own.
    browser->UpdateFolder = Folder(QStringLiteral("program"));
    browser->MHelpCheckForUpdatesClick();
    // The handler refers to locals of this method and must not outlive the call.
    Answer = nullptr;
    return outcome;
  }
};

TEST_F(UpdateCheckTest, TheVersionFoundDecidesWhatIsOffered) {
  struct Case {
    QByteArray version;
    QString last;
    QString message;
    QStringList buttons;
  };
  const QString site = QStringLiteral("file://") + Folder(QStringLiteral("site"));
  // An update is offered only when the site's number is higher than the last one installed, and an
  // empty last version counts as lower: 3 against nothing is offered, 3 against 3 and 2 against 3
  // are not. A text that is no number ends in the error message, with the progress still at 100.
  const std::vector<Case> cases = {
      {"3", "", QStringLiteral("An update is available from %1.").arg(site), {"Update", "Cancel"}},
      {"3", "3", QStringLiteral("The application is up-to-date."), {"OK"}},
      {"2", "3", QStringLiteral("The application is up-to-date."), {"OK"}},
      {"three", "", QStringLiteral("An error occurred while checking for a Web update."), {"OK"}},
  };
  // The settings exist before the window starts, as the menu item is looked at right after
  // startup.
  WriteSite("1", "");
  StartLoggedOn();
  EXPECT_TRUE(browser->MHelpCheckForUpdates->Visible());
  for (const Case& c : cases) {
    WriteSite(c.version, c.last);
    const Outcome outcome = Check(mrNo);
    EXPECT_EQ(outcome.message, c.message) << c.version.toStdString();
    EXPECT_EQ(outcome.buttons, c.buttons) << c.version.toStdString();
    EXPECT_EQ(outcome.progress, 100);
    EXPECT_FALSE(browser->UpdatePending);
  }

  // A package whose version file was changed installs nothing: the one
  // beside the program stays, so the check reads the last good number.
  WriteSite("4", "3");
  // Even a declined check puts the version file beside the program, so 4 is there from now on.
  Check(mrNo);
  // The content changes but SHA256SUMS does not, so the sum no longer matches. The next check
  // still compares 4 with 3 and offers the update.
  WriteFile(Folder(QStringLiteral("site/WebVersionAvailable.cab/WebVersionAvailable.txt")), "9\n");
  EXPECT_EQ(Check(mrNo).message, QStringLiteral("An update is available from %1.").arg(site));
  EXPECT_EQ(ReadFile(Folder(QStringLiteral("program/WebVersionAvailable.txt"))), QStringLiteral("4\n"))
      << "the changed file was not installed";
}

// The application's error reports, as the window's event-log service.
class TUpdateEventLogDouble : public TImplements<TOVFormInnerObject, IOVEventLogService> {
  OV_CLASS(TUpdateEventLogDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  // Only the text is kept; the event's number is ignored.
  void LogEvent(int32_t, const QString& text) override { Entries << text; }
  QStringList Entries;
};

TEST_F(UpdateCheckTest, WithoutSettingsTheKeyIsCreatedAndTheDownloadRefusesToRun) {
  struct Case {
    QList<QPair<QString, QString>> values;  // nothing: no key at all
    QString error;
  };
  // The class id is looked at first: with both values empty, only its absence is reported. A
  // codebase of just "/" counts as missing.
  const std::vector<Case> cases = {
      {{}, QStringLiteral("Missing ClsId property.")},
      {{{"VersionClsID", ""}, {"Codebase", ""}}, QStringLiteral("Missing ClsId property.")},
      {{{"VersionClsID", kVersionClsId}, {"Codebase", "/"}}, QStringLiteral("Missing Codebase property.")},
  };
  StartLoggedOn();
  // Attached after startup, so nothing logged before that is recorded.
  auto* log = new TUpdateEventLogDouble(browser->FormControler());
  QDir().mkpath(Folder(QStringLiteral("program")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.toStdString() + " " + std::to_string(c.values.size()));
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    // The check of the case before has left the key behind, so it is removed to give each case a
    // known start.
    machine.DeleteKey(ClientRegistryKey + QStringLiteral("\\Web Update"));
    if (!c.values.isEmpty()) WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Web Update"), c.values);
    log->Entries.clear();
    QStringList shownButtons;
    Answer = [&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVCheckForUpdateForm*>(dialog.Window);
      if (!form) return int(mrOk);
      // No button appears when the download refuses, so the log entry is the sign to wait for, and
      // the handler returns mrCancel itself instead of clicking.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !log->Entries.isEmpty(); }, 5000));
      for (TButton* button : {form->OkButton, form->UpdateButton, form->CancelButton})
        if (button->isVisible()) shownButtons << button->Caption();
      return int(mrCancel);
    };
    browser->UpdateFolder = Folder(QStringLiteral("program"));
    browser->MHelpCheckForUpdatesClick();
    Answer = nullptr;
    EXPECT_EQ(log->Entries, QStringList{c.error});
    EXPECT_TRUE(shownButtons.isEmpty()) << "nothing was checked: " << shownButtons.join(u',').toStdString();
    EXPECT_FALSE(browser->UpdatePending);
    EXPECT_TRUE(machine.KeyExists(ClientRegistryKey + QStringLiteral("\\Web Update"))) << "the key is created";
    EXPECT_FALSE(QFile::exists(Folder(QStringLiteral("program/WebVersionAvailable.txt"))));
  }
}

TEST_F(UpdateCheckTest, AnAcceptedUpdateStartsTheUpdaterOnceAtTheLaterCloseWithTheLogonOnItsInput) {
  StartLoggedOn();
  // Written after the logon: the settings and the site are read when the check runs, not when the
  // window starts.
  WriteSite("5", "2");
  const QString updater = Folder(QStringLiteral("program/Renovel"));
  // The first output line holds the arguments, the following ones whatever arrives on standard
  // input. cat returns only once that input is closed, so "done" also shows that the window closed
  // its end.
  WriteFile(updater,
            "#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/updater.out\"\n"
            "for a in \"$@\"; do printf '[%s]' \"$a\" >> \"$out\"; done\n"
            "printf '\\n' >> \"$out\"; cat >> \"$out\"; echo done >> \"$out\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // With this at 1 the close asks first, which gives the test the chance to refuse it.
  preferences->Values[COVPrefAskBeforeClose] = QStringLiteral("1");
  int closeQuestions = 0;
  Check(mrYes);
  EXPECT_TRUE(browser->UpdatePending);
  // Accepting only marks the update as pending, and the close follows later from the event loop.
  // This handler must therefore be set before the wait below lets that loop run.
  Answer = [&](const TModalDialog& dialog) {
    if (dynamic_cast<TOVCloseQueryForm*>(dialog.Window)) ++closeQuestions;
    return int(mrNo);
  };
  // The delayed close comes and is refused.
  EXPECT_TRUE(QTest::qWaitFor([&] { return closeQuestions == 1; }, 5000));
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->UpdatePending);
  // The refused close leaves the update pending and the updater not started, so its start belongs
  // to a close that goes through.
  EXPECT_FALSE(QFile::exists(Folder(QStringLiteral("program/updater.out"))));

  Answer = nullptr;
  preferences->Values[COVPrefAskBeforeClose] = QStringLiteral("0");
  CloseBrowser();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(Folder(QStringLiteral("program/updater.out"))).contains("done"); }, 10000));
  // Gives a second updater, if one were started, time to write its own "done" before the words are
  // counted.
  QTest::qWait(200);
  const QStringList lines = ReadFile(Folder(QStringLiteral("program/updater.out"))).split(u'\n');
  // In order: a fixed name, the update's class id, the cabinet below the codebase, the version
  // found, the registry key of the settings, the program to start again and the logon switch. The
  // password is not among them.
  EXPECT_EQ(lines[0], QStringLiteral("[Quorvin][{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}][file://%1/Quorvin20.cab][5]"
                                     "[\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client\\Web Update]"
                                     "[%2][AutoLogon]")
                          .arg(Folder(QStringLiteral("site")), QCoreApplication::applicationFilePath()));
  // The logon arrives on standard input, one "name:value" per line, with the name kept even when
  // the value is empty, as for the host.
  EXPECT_EQ(lines.mid(1, 4), (QStringList{"HostName:", "DatabaseName:plan01", "UserName:planner",
                                          QStringLiteral("UserPassword:") + kPlanPassword}));
  EXPECT_EQ(lines.count(QStringLiteral("done")), 1) << "the updater ran once";
}

TEST_F(UpdateCheckTest, AnUpdaterOthersMayChangeIsNotStarted) {
  StartLoggedOn();
  WriteSite("5", "2");
  const QString updater = Folder(QStringLiteral("program/Renovel"));
  WriteFile(updater, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  // Mode 0777 makes the script executable but also lets group and others write to it, so a missing
  // "ran" file comes from the check of its permissions and not from a script that could not run.
  ASSERT_EQ(chmod(QFile::encodeName(updater).constData(), 0777), 0);
  Check(mrYes);
  // The offer is accepted as usual; the updater is turned down only at the close.
  EXPECT_TRUE(browser->UpdatePending);
  CloseBrowser();
  // There is no event to wait for when nothing should happen, so a fixed time is allowed for the
  // script to leave its mark.
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(Folder(QStringLiteral("program/ran"))));
}

TEST_F(ToolsAndUpdateTest, AProfileWithTheDBConnectionServiceLogsOnTheAdministratorWithoutBOUserRow) {
  using TDllRegisterServer = HRESULT (*)();
  ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(
                LoadComModuleEntry(QString::fromUtf8(OV_DB_CONNECTION_SERVICE_MODULE), "DllRegisterServer"))(),
            S_OK);
  // The profile names the DB connection service in place of the other connection service, so the
  // window has only this one to log on with.
  WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"),
                    {{QStringLiteral("Service_1"), QStringLiteral("OVBroadcastService.OVBroadcastService20")},
                     {QStringLiteral("Service_2"), QStringLiteral("OVDBConnectionService.OVDBConnectionService20")}});
  StartLoggedOn(QStringLiteral("admin"));
  ComPtr<IOVConnectionService> connection = Connection();
  ASSERT_TRUE(connection);
  EXPECT_TRUE(connection->Get_Connected());
  EXPECT_EQ(connection->Get_UserName(), QStringLiteral("admin"));
  EXPECT_EQ(connection->GetAccess(QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}"), true), 0);
  // An empty list means that the logon went through without a question or an error message.
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
}
