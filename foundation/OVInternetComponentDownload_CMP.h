#pragma once
// Fetches a component package from a local code base and installs its files
// beside the program. The code base is a folder ("file://" URL or a path);
// a package is a folder of plain files with a "SHA256SUMS" list (sha256sum's
// format) of every other file and a "CLSID" file holding its class id. The
// files are copied only when the class id and every checksum match, and no
// file lies outside the list. Nothing of a package is loaded or run.
// Execute reports the statuses through the message loop, ending with END.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/com/ComTypes.h"
#include "platform/vcl/Classes.h"

enum TOVInternetComponentDownloadStatus {
  ovicdsFINDINGRESOURCE, ovicdsCONNECTING, ovicdsREDIRECTING, ovicdsBEGINDOWNLOADDATA, ovicdsDOWNLOADINGDATA,
  ovicdsENDDOWNLOADDATA, ovicdsBEGINDOWNLOADCOMPONENTS, ovicdsINSTALLINGCOMPONENTS, ovicdsENDDOWNLOADCOMPONENTS,
  ovicdsUSINGCACHEDCOPY, ovicdsSENDINGREQUEST, ovicdsCLASSIDAVAILABLE, ovicdsMIMETYPEAVAILABLE,
  ovicdsCACHEFILENAMEAVAILABLE, ovicdsEND, ovicdsUNKNOWN
};

// The binding status code (1..14) as a status, and the status's text.
OVORVANE20_EXPORT TOVInternetComponentDownloadStatus DownloadStatusFromCode(uint32_t statusCode);
OVORVANE20_EXPORT QString DownloadStatusText(TOVInternetComponentDownloadStatus status);

class TOVInternetComponentDownload;

// The status callback the fetch-and-install step talks to.
class OVORVANE20_EXPORT TBindStatusCallback {
 public:
  // Code-install problem statuses.
  enum { cipDiskFull, cipAccessDenied, cipNewerVersionExists, cipOlderVersionExists, cipNameConflict, cipUntrusted };
  static constexpr uint32_t kBindFlags = 0x80013;

  explicit TBindStatusCallback(TOVInternetComponentDownload* component) : m_component(component) {}

  HRESULT OnProgress(uint32_t progress, uint32_t progressMax, uint32_t statusCode, const QString& statusText);
  HRESULT OnStopBinding(HRESULT result, const QString& error);
  // S_OK: overwrite, S_FALSE: keep the installed file, E_ABORT: stop. An
  // untrusted file stops the install; the user is not asked.
  HRESULT OnCodeInstallProblem(uint32_t status, const QString& destination, const QString& source);

 private:
  TOVInternetComponentDownload* m_component;
};

class OVORVANE20_EXPORT TOVInternetComponentDownload : public TComponent {
  OV_CLASS(TOVInternetComponentDownload, TComponent)
 public:
  using TProgressEvent = std::function<void(TObject* sender, TOVInternetComponentDownloadStatus status,
                                            const QString& statusMsg, int progress, int progressTotal,
                                            const QString& msg)>;
  using TObjectAvailableEvent = std::function<void(TObject* sender, void* intf)>;

  explicit TOVInternetComponentDownload(TComponent* owner);
  ~TOVInternetComponentDownload() override;

  // Checks the properties and queues the download; true once it is queued.
  bool Execute();

  const QString& ClsId() const { return m_clsId; }
  void SetClsId(const QString& clsId) { m_clsId = clsId; }
  const QString& Codebase() const { return m_codebase; }
  void SetCodebase(const QString& codebase) { m_codebase = codebase; }
  bool GetNewestVersion() const { return m_getNewestVersion; }
  void SetGetNewestVersion(bool newest) { m_getNewestVersion = newest; }
  int Version_A = 0, Version_B = 0, Version_C = 0, Version_D = 0;
  // Where the files go; empty: the program's folder.
  const QString& TargetFolder() const { return m_targetFolder; }
  void SetTargetFolder(const QString& folder) { m_targetFolder = folder; }

  // The version double-words Execute asks for (all bits with GetNewestVersion).
  uint32_t VersionHigh() const;
  uint32_t VersionLow() const;

  TProgressEvent OnProgress;
  // Never raised here: no class object is loaded from a package.
  TObjectAvailableEvent OnObjectAvailable;

  TBindStatusCallback& StatusCallback() { return m_callback; }
  void DoProgress(TOVInternetComponentDownloadStatus status, const QString& statusMsg, int progress,
                  int progressTotal, const QString& msg);

 private:
  // Runs the fetch-and-install step; the error text, empty on success. A
  // handler may free the component: alive tells, and then nothing goes on.
  QString Download(const QString& codebase, const TGUID& clsId, const std::shared_ptr<bool>& alive);

  QString m_clsId;
  QString m_codebase;
  bool m_getNewestVersion = false;
  QString m_targetFolder;
  TBindStatusCallback m_callback;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
