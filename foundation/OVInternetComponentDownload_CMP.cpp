// Component downloads from a local code base.
//
// - `TOVInternetComponentDownload` reads only a local code base ("file://" or a path; other schemes end with an
//   error). A package is a folder of plain files with a "SHA256SUMS" list of all of them and a "CLSID" file; they
//   are copied beside the program (`TargetFolder`) only when no file is unlisted and every checksum and the class
//   id match, each write through `QSaveFile`; nothing of a package is loaded or run. Statuses reach `OnProgress`
//   from the message loop, END last with the error text in its message; an untrusted file (status 5) aborts without
//   asking.

#include "foundation/OVInternetComponentDownload_CMP.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/com/Exceptions.h"

namespace {

// These two names have special roles: the list may not name itself, and the class id file is
// checked but not installed.
const QString kSumsFile = QStringLiteral("SHA256SUMS");
const QString kClsIdFile = QStringLiteral("CLSID");

// Indexed by the status value, so the order must follow the enum up to
// ovicdsCACHEFILENAMEAVAILABLE.
const char* const kStatusTexts[] = {"FINDING RESOURCE", "CONNECTING", "REDIRECTING", "BEGIN DOWNLOAD DATA",
                                    "DOWNLOADING DATA", "END DOWNLOAD DATA", "BEGIN DOWNLOAD COMPONENTS",
                                    "INSTALLING COMPONENTS", "END DOWNLOAD COMPONENTS", "USING CACHED COPY",
                                    "SENDING REQUEST", "CLASSID AVAILABLE", "MIME TYPE AVAILABLE",
                                    "CACHE FILENAME AVAILABLE"};

// Listed names are joined to both the package and the target folder, so one such as ".." or "a/b",
// which could lead out of them, is refused.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/') &&
         !name.contains(QChar(0));
}

// Holds the bytes in memory, so what gets written is exactly what was hashed, even if the package
// changes meanwhile.
struct PackageFile {
  QString name;
  QByteArray content;
};

}  // namespace

TOVInternetComponentDownloadStatus DownloadStatusFromCode(uint32_t statusCode) {
  // Codes start at 1 and the enum at 0: code 5 gives 4, ovicdsDOWNLOADINGDATA, while 0 and 15 give
  // ovicdsUNKNOWN.
  return statusCode >= 1 && statusCode <= 14 ? TOVInternetComponentDownloadStatus(statusCode - 1) : ovicdsUNKNOWN;
}

QString DownloadStatusText(TOVInternetComponentDownloadStatus status) {
  // ovicdsEND and ovicdsUNKNOWN lie past the end of kStatusTexts and must be handled before the
  // lookup.
  if (status == ovicdsEND) return {};
  if (status == ovicdsUNKNOWN) return QStringLiteral("Unknown");
  return QString::fromLatin1(kStatusTexts[int(status)]);
}

HRESULT TBindStatusCallback::OnProgress(uint32_t progress, uint32_t progressMax, uint32_t statusCode,
                                        const QString& statusText) {
  const TOVInternetComponentDownloadStatus status = DownloadStatusFromCode(statusCode);
  // The handler may free the component and this callback with it, so no member is used after the
  // call.
  m_component->DoProgress(status, DownloadStatusText(status), int(progress), int(progressMax), statusText);
  return S_OK;
}

HRESULT TBindStatusCallback::OnStopBinding(HRESULT, const QString& error) {
  m_component->DoProgress(ovicdsEND, {}, 0, 0, error);
  return S_OK;
}

HRESULT TBindStatusCallback::OnCodeInstallProblem(uint32_t status, const QString&, const QString&) {
  switch (status) {
    case cipNewerVersionExists: return S_FALSE;
    case cipOlderVersionExists:
    case cipNameConflict: return S_OK;
    // Covers a full disk, denied access and an untrusted file.
    default: return E_ABORT;
  }
}

TOVInternetComponentDownload::TOVInternetComponentDownload(TComponent* owner)
    : TComponent(owner), m_callback(this) {}

// The queued call and a running Download share this flag and test it before touching the component
// again.
TOVInternetComponentDownload::~TOVInternetComponentDownload() { *m_alive = false; }

uint32_t TOVInternetComponentDownload::VersionHigh() const {
  if (m_getNewestVersion) return 0xFFFFFFFF;
  // Each part keeps its low 16 bits: Version_A 1 and Version_B 2 give 0x00010002.
  return (uint32_t(Version_A) & 0xFFFF) << 16 | (uint32_t(Version_B) & 0xFFFF);
}

uint32_t TOVInternetComponentDownload::VersionLow() const {
  if (m_getNewestVersion) return 0xFFFFFFFF;
  return (uint32_t(Version_C) & 0xFFFF) << 16 | (uint32_t(Version_D) & 0xFFFF);
}

void TOVInternetComponentDownload::DoProgress(TOVInternetComponentDownloadStatus status, const QString& statusMsg,
                                              int progress, int progressTotal, const QString& msg) {
  if (OnProgress) OnProgress(this, status, statusMsg, progress, progressTotal, msg);
}

bool TOVInternetComponentDownload::Execute() {
  if (m_clsId.isEmpty()) throw Exception(QStringLiteral("Missing ClsId property."));
  if (m_codebase.isEmpty()) throw Exception(QStringLiteral("Missing Codebase property."));
  // The class id and code base are copied now, so later changes to those properties do not affect
  // the queued run; the target folder is read only when installing.
  const TGUID clsId = StringToGUID(m_clsId);
  const QString codebase = m_codebase;
  const std::shared_ptr<bool> alive = m_alive;
  // The application is the timer's context, so the call still runs after the component is freed;
  // hence the alive test comes before any member is used.
  QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, clsId, codebase] {
    if (!*alive) return;
    const QString error = Download(codebase, clsId, alive);
    // Tested again because a progress handler may have freed the component during Download; in
    // that case no END is reported.
    if (*alive) m_callback.OnStopBinding(error.isEmpty() ? S_OK : E_FAIL, error);
  });
  return true;
}

QString TOVInternetComponentDownload::Download(const QString& codebase, const TGUID& clsId,
                                               const std::shared_ptr<bool>& alive) {
  const QUrl url(codebase);
  QString folder = codebase;
  if (url.scheme() == QStringLiteral("file")) folder = url.toLocalFile();
  else if (!url.scheme().isEmpty() && !codebase.startsWith(u'/'))
    return QStringLiteral("Only a local code base can be read, not \"%1\".").arg(url.scheme());
  const QDir package(folder);
  // False once a handler has freed the component.
  auto report = [&](uint32_t progress, uint32_t total, uint32_t code, const QString& text) {
    m_callback.OnProgress(progress, total, code, text);
    return *alive;
  };

  // Here and below, a false report returns an empty text at once, since the members are gone;
  // Execute tells this from success by the alive flag.
  if (!report(0, 0, 1, package.path())) return {};
  if (!QFileInfo(package.path()).isDir()) return QStringLiteral("Package not found: %1").arg(package.path());

  // Read and check everything before anything is written.
  if (!report(0, 0, 4, kSumsFile)) return {};
  QFile sumsFile(package.filePath(kSumsFile));
  if (QFileInfo(sumsFile.fileName()).isSymLink() || !sumsFile.open(QIODevice::ReadOnly))
    return QStringLiteral("The package has no %1 list.").arg(kSumsFile);
  std::map<QString, QByteArray> sums;
  for (const QByteArray& rawLine : sumsFile.readAll().split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty()) continue;
    // The first blank ends the checksum. Trimming takes off a second blank and the next step the
    // "*" of sha256sum's binary mode; a line without a blank keeps an empty name and is refused.
    const qsizetype blank = line.indexOf(' ');
    QString name = blank > 0 ? QString::fromUtf8(line.mid(blank + 1)).trimmed() : QString();
    if (name.startsWith(u'*')) name.remove(0, 1);
    // Lower case, because toHex gives lower-case digits and the comparison below is exact.
    const QByteArray sum = line.left(blank).toLower();
    if (sum.size() != 64 || !IsPlainFileName(name) || name == kSumsFile || sums.count(name))
      return QStringLiteral("Invalid line in %1: %2").arg(kSumsFile, QString::fromUtf8(line));
    sums[name] = sum;
  }
  // Hidden entries, subfolders and links count as well, so each of them must be listed or the
  // package is refused.
  const QStringList present =
      package.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : present)
    if (name != kSumsFile && !sums.count(name)) return QStringLiteral("File not listed in %1: %2").arg(kSumsFile, name);

  std::vector<PackageFile> files;
  int index = 0;
  // The map is ordered by name, so files are read and later installed in that order; progress
  // counts from 1.
  for (const auto& [name, sum] : sums) {
    if (!report(++index, uint32_t(sums.size()), 5, name)) return {};
    const QFileInfo info(package.filePath(name));
    QFile file(info.filePath());
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly))
      return QStringLiteral("Cannot read the package file %1.").arg(name);
    PackageFile entry{name, file.readAll()};
    // The callback is asked only on a mismatch, and its answer for cipUntrusted is E_ABORT, so the
    // download ends here.
    if (QCryptographicHash::hash(entry.content, QCryptographicHash::Sha256).toHex() != sum &&
        m_callback.OnCodeInstallProblem(TBindStatusCallback::cipUntrusted, {}, info.filePath()) != S_OK)
      return QStringLiteral("Checksum mismatch: %1").arg(name);
    files.push_back(std::move(entry));
  }
  if (!report(0, 0, 6, {})) return {};

  auto clsIdEntry = std::find_if(files.begin(), files.end(), [](const PackageFile& f) { return f.name == kClsIdFile; });
  TGUID packageClsId;
  // The order of the tests matters: the entry is read only if it was found, and packageClsId is
  // compared only after it was parsed.
  if (clsIdEntry == files.end() || !TryStringToGUID(QString::fromUtf8(clsIdEntry->content).trimmed(), packageClsId) ||
      packageClsId != clsId)
    return QStringLiteral("The package's class id does not match %1.").arg(GUIDToString(clsId));
  // Removed so that the class id file is not copied to the target.
  files.erase(clsIdEntry);
  if (!report(0, 0, 12, GUIDToString(clsId))) return {};

  if (!report(0, 0, 7, {})) return {};
  const QDir target(m_targetFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_targetFolder);
  // Each QSaveFile writes to a temporary file and discards it if destroyed uncommitted, so a
  // return from the loop below leaves the existing target files as they were.
  std::vector<std::unique_ptr<QSaveFile>> staged;
  index = 0;
  for (const PackageFile& file : files) {
    if (!report(++index, uint32_t(files.size()), 8, file.name)) return {};
    const QString destination = target.filePath(file.name);
    if (QFileInfo::exists(destination)) {
      // OnCodeInstallProblem answers S_OK for a name conflict, so an existing file is replaced;
      // S_FALSE would keep it and go on with the next.
      const HRESULT answer =
          m_callback.OnCodeInstallProblem(TBindStatusCallback::cipNameConflict, destination, file.name);
      if (answer == S_FALSE) continue;
      if (answer != S_OK) return QStringLiteral("Installing %1 was refused.").arg(file.name);
    }
    auto save = std::make_unique<QSaveFile>(destination);
    if (!save->open(QIODevice::WriteOnly) || save->write(file.content) != file.content.size()) {
      m_callback.OnCodeInstallProblem(TBindStatusCallback::cipAccessDenied, destination, file.name);
      return QStringLiteral("Cannot write %1: %2").arg(destination, save->errorString());
    }
    staged.push_back(std::move(save));
  }
  // Commits start only once every file has been written in full; each one renames its temporary
  // file over the destination.
  for (auto& save : staged)
    if (!save->commit()) return QStringLiteral("Cannot write %1: %2").arg(save->fileName(), save->errorString());
  // The result is not needed, as no member is used afterwards; Execute sends the END.
  report(0, 0, 9, {});
  return {};
}
