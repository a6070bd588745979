#pragma once
// Help > Check for Updates: fetches the version package from the update
// folder, reads the version it leaves beside the program and offers the
// update when it is newer than the one installed last.

#include <QtCore/QString>

#include "framework/OVModalForm_FRM.h"
#include "ovshell_export.h"

class TButton;
class TOVInternetComponentDownload;
class TRzPanel;
class TRzProgressBar;

// Posted to the dialog when the download has ended.
constexpr uint32_t WM_OVWEBUPDATEDOWNLOADED = 0x7E9;

class OVSHELL_EXPORT TOVCheckForUpdateForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVCheckForUpdateForm, TOVModalForm)
 public:
  explicit TOVCheckForUpdateForm(const TOVContainedFormArgs& args);

  void AfterFormIsVisible() override;
  void WndProc(TMessage& message) override;
  // Reads the version file and shows the outcome.
  void DownloadEnded();

  TRzPanel* MsgLabel;
  TRzProgressBar* ProgressBar;
  TButton *OkButton, *UpdateButton, *CancelButton;
  TOVInternetComponentDownload* InternetComponentDownload;

  QString VersionClsID;
  QString Codebase;
  QString LastUpdateVersion;
  // Where the version file is installed; empty: the program's folder.
  QString ProgramFolder;
  int32_t* AvailableVersion = nullptr;  // the caller's

 private:
  bool m_started = false;
};
