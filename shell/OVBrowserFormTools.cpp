// The Tools menu.
//
// - Tools (`shell/OVBrowserFormTools.cpp`, `OVConfigureTools_FRM`): `BuildToolStart` makes an argument list:
//   parameters split as a shell would, each macro value inside its word; a word that is only "%EXEPARAMS%" becomes
//   one argument per program parameter, "/UserPassword:" parameters dropped; "%PASSWORD%" leaves the arguments and
//   reaches the tool as the environment variable "OV_TOOL_PASSWORD".

// The main window's Tools menu and its web update.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/Process_CMP.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/Variant.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Menus.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVCheckForUpdate_FRM.h"
#include "shell/OVShellConsts_UNT.h"

namespace {

// Keeps the Tools list, its menu items and the registry key in step, and runs the chosen tool or
// the web updater as a separate process. The registry is the lasting store: loading fills Tools
// and the menu from it, while the configure dialog works on Tools, which is then saved and loaded
// again. A menu item's tag is its tool's index in Tools, so the two are rebuilt together. The
// update takes two steps: the check stores a command and its input in members, and
// StartPendingUpdate uses them up later.
constexpr int32_t SCheckForUpdates = 11047;
constexpr int32_t SConfigureTools = 11055;
constexpr int32_t SCannotRunTool = 11056;
const QString kToolsKey = ClientRegistryKey + QStringLiteral("\\Tools");
const QString kWebUpdateKey = ClientRegistryKey + QStringLiteral("\\Web Update");
const QString kUpdaterName = QStringLiteral("Renovel");

QString ProgramFolder() { return QCoreApplication::applicationDirPath() + QDir::separator(); }

// Starts arguments without waiting: no inherited handles, the caller's
// environment plus extra, the given standard input (0: the caller's).
void StartDetached(const QStringList& arguments, const QString& directory, const QStringList& extra = {},
                   int input = 0) {
  TProcess process(nullptr);
  process.SetArguments(arguments);
  process.SetCurrentDirectory(directory);
  process.SetExtraEnvironment(extra);
  process.SetCreationFlags({pcf_NORMAL_PRIORITY_CLASS});
  if (input > 0) {
    process.StartupInfo()->SetFlags({sf_STARTF_USESTDHANDLES});
    process.StartupInfo()->StdInput = input;
  }
  process.StartProcess();
}

}  // namespace

// ---- Tools

void TOVBrowserForm::ClearToolsMenu() {
  // Counts down because deleting an item moves up the ones after it. All items above the separator
  // go together with the Tools entries, so no item keeps an index into an emptied list.
  for (int i = MTools->IndexOf(MToolsUserSeparator) - 1; i >= 0; --i) delete MTools->Items(i);
  MToolsUserSeparator->SetVisible(false);
  Tools.clear();
}

void TOVBrowserForm::LoadToolsMenu() {
  ClearToolsMenu();
  TRegistry registry;
  if (!registry.OpenKey(kToolsKey, true)) return;
  for (const QString& name : registry.GetValueNames()) {
    // A value whose name is empty or starts with '#' gets neither a Tools entry nor a menu item.
    if (name.isEmpty() || name.startsWith(u'#')) continue;
    Tools.push_back(std::make_unique<TOVToolInfos>(ParseToolValue(name, registry.ReadString(name))));
    auto* item = new TMenuItem(this);
    item->SetCaption(name);
    // The entry was added just above, so the first tool gets tag 0. The click reads the tag back,
    // and RunTool checks it against the size of Tools.
    item->SetTag(int32_t(Tools.size()) - 1);
    item->OnClick = [this, item](TObject*) { RunTool(item->Tag()); };
    MTools->Insert(MTools->IndexOf(MToolsUserSeparator), item);
  }
  MToolsUserSeparator->SetVisible(!Tools.empty());
}

void TOVBrowserForm::SaveTools() {
  TRegistry registry;
  // The whole key goes first; otherwise a removed or renamed tool would keep its old value and
  // come back at the next load.
  registry.DeleteKey(kToolsKey);
  if (!registry.OpenKey(kToolsKey, true)) return;
  for (const auto& tool : Tools) registry.WriteString(tool->Title, ToolValueData(*tool));
}

TOVToolMacroValues TOVBrowserForm::ToolMacroValues() {
  TOVToolMacroValues values;
  // Focus receives the verb of the outermost compound form around the focused applet, not that of
  // the inner part holding the focus. It stays as constructed when no applet has the focus.
  if (ComPtr<IOVContainedForm> focus = QueryTo<IOVContainedForm>(m_browserFocusForm.get())) {
    int32_t type = 0;
    if (focus->Get_FormType(type) == S_OK && type == FormTypeApplet)
      if (ComPtr<IOVCompoundForm> compound = QueryTo<IOVCompoundForm>(focus.get()))
        if (ComPtr<IOVCompoundForm> top = compound->Get_TopMostCompoundForm()) top->Get_VerbGUID(values.Focus);
  }
  values.ProgramArguments = CommandLineArguments().mid(1);
  values.ProgramFolder = ProgramFolder();
  values.ProgramName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  values.UserName = GetToolUserName();
  return values;
}

void TOVBrowserForm::RunTool(int index) {
  if (index < 0 || index >= int(Tools.size())) return;
  TOVToolMacroValues values = ToolMacroValues();
  // Fetched only now, and held only until the process is created.
  values.Password = GetToolUserPassword();
  TOVToolStart start = BuildToolStart(*Tools[index], values);
  QStringList environment;
  if (!start.Password.isEmpty())
    environment << QString::fromLatin1(ToolPasswordVariable) + u'=' + start.Password;
  // A failed start is only noted, so that the password strings are overwritten before the message
  // box waits for the user.
  bool started = true;
  try {
    StartDetached(start.Arguments, start.WorkingDirectory, environment);
  } catch (const Exception&) {
    started = false;
  }
  values.Password.fill(u'\0');
  start.Password.fill(u'\0');
  if (!environment.isEmpty()) environment.first().fill(u'\0');
  if (!started) LocMessageDlg(ShellMsg(SCannotRunTool), mtInformation, {mbOK}, 0);
}

void TOVBrowserForm::MToolsConfigureToolsClick() {
  auto* dialog = TOVForm::Create<TOVConfigureToolsForm>(TOVContainedFormArgs{
      ShellMsg(SConfigureTools), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  // The dialog works on Tools itself and its result is not looked at: what it leaves in the list
  // is saved, and the reload gives the items fresh tags.
  dialog->Tools = &Tools;
  ShowModalAndFree(dialog);
  SaveTools();
  LoadToolsMenu();
}

QString TOVBrowserForm::GetToolUserName() { return {}; }
QString TOVBrowserForm::GetToolUserPassword() { return {}; }

// ---- Web update

void TOVBrowserForm::MHelpCheckForUpdatesClick() {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // A profile's own key wins but is not created when missing; the common key is the fallback and
  // is created if needed.
  if ((UserRegistryProfile.isEmpty() || !machine.OpenKey(kWebUpdateKey + UserRegistryProfile, false)) &&
      !machine.OpenKey(kWebUpdateKey, true))
    return;
  const QString last = machine.ReadString(QStringLiteral("Last Update Version"));
  QString codebase = machine.ReadString(QStringLiteral("Codebase"));
  // GetUpdateCommand adds its own slash, so a codebase "x/" becomes "x" here and "x/Quorvin20.cab"
  // there.
  if (codebase.endsWith(u'/')) codebase.chop(1);
  const QString versionClsID = machine.ReadString(QStringLiteral("VersionClsID"));
  const QString updateClsID = machine.ReadString(QStringLiteral("UpdateClsID"));

  int32_t available = 0;
  auto* dialog = TOVForm::Create<TOVCheckForUpdateForm>(TOVContainedFormArgs{
      ShellMsg(SCheckForUpdates), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  dialog->VersionClsID = versionClsID;
  dialog->Codebase = codebase;
  dialog->LastUpdateVersion = last.isEmpty() ? QStringLiteral("0") : last;
  dialog->ProgramFolder = UpdateFolder;
  // The address of a local will do, because the dialog is shown and freed before this method goes
  // on.
  dialog->AvailableVersion = &available;
  if (ShowModalAndFree(dialog) != mrYes) return;
  // Nothing is started here. StartPendingUpdate returns at once unless this flag is set and the
  // command is filled.
  UpdatePending = true;
  GetUpdateCommand(updateClsID, codebase, UpdateCommand, available);
  UpdateInput = GetUpdateInput();
  QueryTo<IOVBrowserForm>(GetFormControlerInterface())->DelayedClose(1);
}

void TOVBrowserForm::GetUpdateCommand(const QString& updateClsID, const QString& codebase, QStringList& command,
                                      int32_t availableVersion) {
  const QString folder = UpdateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : UpdateFolder;
  // The updater's path must stay first, since StartPendingUpdate checks that entry and takes the
  // working directory from it.
  command = {QDir(folder).filePath(kUpdaterName),
             QStringLiteral("Quorvin"),
             updateClsID,
             codebase + QStringLiteral("/Quorvin20.cab"),
             QString::number(availableVersion),
             kWebUpdateKey,
             QCoreApplication::applicationFilePath()};
}

QString TOVBrowserForm::GetUpdateInput() { return {}; }

void TOVBrowserForm::StartPendingUpdate() {
  if (!UpdatePending || UpdateCommand.isEmpty()) return;
  // Cleared before anything can fail, so one request leads to at most one attempt.
  UpdatePending = false;
  const QString updater = UpdateCommand.first();
  // Only an updater its user or root owns and no one else may change.
  struct stat info {};
  // lstat describes a symbolic link itself, so a link fails the regular-file test even if its
  // target would pass.
  const bool trusted = lstat(QFile::encodeName(updater).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                       (info.st_uid == geteuid() || info.st_uid == 0) && !(info.st_mode & (S_IWGRP | S_IWOTH)) &&
                       (info.st_mode & S_IXUSR);
  if (trusted) {
    int fds[2] = {-1, -1};
    // The input is written and the write end closed before the updater starts, so that it reads
    // the text and then meets the end of file instead of waiting for more.
    if (pipe2(fds, O_CLOEXEC) == 0) {
      QByteArray bytes = UpdateInput.toUtf8();
      // The logon is a few lines, far below what a pipe holds.
      const bool written = write(fds[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
      ::close(fds[1]);
      bytes.fill('\0');
      try {
        if (written) StartDetached(UpdateCommand, QFileInfo(updater).absolutePath(), {}, fds[0]);
      } catch (const Exception&) {
        // Nothing is reported when the updater cannot start.
      }
      ::close(fds[0]);
    }
  }
  // Reached whether or not the updater was started, so the members are emptied in both cases.
  UpdateInput.fill(u'\0');
  UpdateInput.clear();
  for (QString& argument : UpdateCommand) argument.fill(u'\0');
  UpdateCommand.clear();
}
