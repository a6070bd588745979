// The update check.
//
// - Update check (`shell/OVCheckForUpdate_FRM`, `TOVBrowserForm::MHelpCheckForUpdatesClick`): the version package
//   comes through the component download from the configured local code base. The updater "Renovel" beside the
//   program starts at the end of the main window's destruction, only when it is a regular file of the program's
//   user or root that no one else may write, with the command line's arguments without the logon; the object-server
//   window adds "AutoLogon" and writes "HostName:", "DatabaseName:", "UserName:" and "UserPassword:" lines to its
//   standard input through a pipe (`GetUpdateInput`).

#include "shell/OVCheckForUpdate_FRM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cmath>

#include "foundation/OVInternetComponentDownload_CMP.h"
#include "platform/com/Variant.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "shell/OVBrowserForm_FRM.h"

namespace {

// The controls' fixed coordinates rely on this width: 8 + 344 and 277 + 75 both end at 352,
// leaving 8 of the 360 as right margin.
const TFormResourceRegistration checkForUpdateResource(TOVCheckForUpdateForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 120);
});

constexpr int32_t SUpToDate = 11048;
constexpr int32_t SUpdateAvailable = 11049;
constexpr int32_t SUpdateCheckFailed = 11050;

// Buttons start hidden because there is nothing to answer until DownloadEnded knows the result and
// shows the matching ones.
TButton* HiddenButton(TOVCheckForUpdateForm* form, const QString& name, const QString& caption, int left) {
  auto* button = MakeControl<TButton>(form, form, name, left, 86, 75, 25);
  button->SetCaption(caption);
  button->setVisible(false);
  return button;
}

}  // namespace

TOVCheckForUpdateForm::TOVCheckForUpdateForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("CheckForUpdateForm"));
  SetBorderStyle(bsToolWindow);
  SetCaption(QStringLiteral("Check For Update"));
  MsgLabel = MakeControl<TRzPanel>(this, this, QStringLiteral("MsgLabel"), 8, 8, 344, 44);
  MsgLabel->SetBorderOuter(fsGroove);
  MsgLabel->SetWordWrap(true);
  MsgLabel->SetCaption(QString());
  ProgressBar = MakeControl<TRzProgressBar>(this, this, QStringLiteral("ProgressBar"), 8, 60, 344, 16);
  ProgressBar->SetShowPercent(false);
  OkButton = HiddenButton(this, QStringLiteral("OkButton"), QStringLiteral("OK"), 277);
  // OK answers mrNo just like Cancel, so of the three buttons only Update yields mrYes.
  OkButton->OnClick = [this](TObject*) { SetModalResult(mrNo); };
  UpdateButton = HiddenButton(this, QStringLiteral("UpdateButton"), QStringLiteral("Update"), 194);
  UpdateButton->OnClick = [this](TObject*) { SetModalResult(mrYes); };
  // Shares its position with OkButton. DownloadEnded shows either OK alone or Update with Cancel,
  // so the two never overlap on screen.
  CancelButton = HiddenButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 277);
  CancelButton->OnClick = [this](TObject*) { SetModalResult(mrNo); };
  InternetComponentDownload = new TOVInternetComponentDownload(this);
  InternetComponentDownload->OnProgress = [this](TObject*, TOVInternetComponentDownloadStatus status,
                                                 const QString& statusMsg, int progress, int total,
                                                 const QString& msg) {
    MsgLabel->SetCaption(msg.isEmpty() ? statusMsg : statusMsg + QStringLiteral(", ") + msg);
    // The zero check avoids a division by zero while no total is known. The cast to double keeps
    // the fraction: 1 of 3 gives 33, where integer division would give 0.
    ProgressBar->SetPercent(total != 0 ? int(std::lround(double(progress) / total * 100)) : 0);
    // Posting lets the result be evaluated from WndProc instead of inside the download component's
    // own callback.
    if (status == ovicdsEND) PostMessage(Handle(), WM_OVWEBUPDATEDOWNLOADED);
  };
}

// Starts the download once the form is on screen. m_started keeps a repeated call from launching a
// second one, and all settings are made before Execute.
void TOVCheckForUpdateForm::AfterFormIsVisible() {
  TOVModalForm::AfterFormIsVisible();
  if (m_started) return;
  m_started = true;
  InternetComponentDownload->SetClsId(VersionClsID);
  // An empty code base is passed on as empty, not as a bare "/WebVersionAvailable.cab".
  InternetComponentDownload->SetCodebase(Codebase.isEmpty() ? QString()
                                                            : Codebase + QStringLiteral("/WebVersionAvailable.cab"));
  InternetComponentDownload->SetGetNewestVersion(true);
  InternetComponentDownload->SetTargetFolder(ProgramFolder);
  InternetComponentDownload->Execute();
}

void TOVCheckForUpdateForm::WndProc(TMessage& message) {
  if (message.Msg == WM_OVWEBUPDATEDOWNLOADED) {
    DownloadEnded();
    return;
  }
  TOVModalForm::WndProc(message);
}

// Judges the outcome solely by the version file in the program folder, not by the status the
// component reported.
void TOVCheckForUpdateForm::DownloadEnded() {
  ProgressBar->SetPercent(100);
  const QDir folder(ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder);
  QFile file(folder.filePath(QStringLiteral("WebVersionAvailable.txt")));
  bool ok = file.open(QIODevice::ReadOnly);
  // ok covers both failures: a file that can't be opened and a first line that is no integer. "12"
  // with a line break is trimmed and gives 12, while an empty line or "1.2" ends in the failure
  // message.
  const int available = ok ? QString::fromUtf8(file.readLine()).trimmed().toInt(&ok) : 0;
  if (!ok) {
    MsgLabel->SetCaption(ShellMsg(SUpdateCheckFailed));
    OkButton->setVisible(true);
    return;
  }
  // A missing last version counts as 0, and so does unreadable text, since toInt returns 0 on
  // failure. Any positive available version is then offered. With 11 stored, 12 brings up Update
  // and Cancel; with 12 stored, 12 is reported as up to date.
  const int last = LastUpdateVersion.isEmpty() ? 0 : LastUpdateVersion.trimmed().toInt();
  if (available > last) {
    MsgLabel->SetCaption(ShellFmtMsg(SUpdateAvailable, VarArrayOf({OleVariant(Codebase)})));
    UpdateButton->setVisible(true);
    CancelButton->setVisible(true);
  } else {
    MsgLabel->SetCaption(ShellMsg(SUpToDate));
    OkButton->setVisible(true);
  }
  // The caller's variable is optional and is written whether or not the version is newer. After a
  // failed check it keeps its old value because of the early return above. It must stay alive
  // until the download has ended.
  if (AvailableVersion) *AvailableVersion = available;
}
