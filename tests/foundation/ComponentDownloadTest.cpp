// The component download over a temporary package folder.

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "foundation/OVInternetComponentDownload_CMP.h"

namespace {

const QString kClsId = QStringLiteral("{6B1E1D55-8F39-4C6E-9E51-2B4F0A0C1D11}");

// ASSERT_TRUE returns from this helper alone, so a caller goes on after a failed open. The file is
// flushed and closed when it leaves scope.
void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

}  // namespace

// A package "Pkg" in a code base folder, with its files listed in SHA256SUMS.
class ComponentDownload : public ::testing::Test {
 public:
  // Also called by hand between the cases of one test, so it resets the file list and writes each
  // entry anew. It removes nothing: stray files from a former case have to be deleted first.
  void SetUp() override {
    package = QDir(codebase.path()).filePath(QStringLiteral("Pkg"));
    QDir().mkpath(package);
    files = {{"CLSID", kClsId.toUtf8() + "\n"}, {"Version.txt", "3\n"}, {"Notes.txt", "notes"}};
    WriteAll();
  }
  // Writes the entries and then a list with one line per entry: the hex SHA-256 digest, two
  // spaces, the name and a line end. The list has no line for itself. extraSumLine is appended as
  // it stands, so a caller can list a path that has no entry. An entry dropped from files stays on
  // disk.
  void WriteAll(const QByteArray& extraSumLine = {}) {
    QByteArray sums;
    for (const auto& [name, content] : files) {
      WriteFile(QDir(package).filePath(name), content);
      sums += QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + "\n";
    }
    WriteFile(QDir(package).filePath("SHA256SUMS"), sums + extraSumLine);
  }
  struct Report {
    TOVInternetComponentDownloadStatus status;
    QString statusMsg;
    int progress, total;
    QString msg;
  };
  // Runs one download to its end and returns its reports in order of arrival. A fault in the
  // package shows in the message of the last report, not as a false result of Execute. The reports
  // are declared before the component because its handler holds a reference to them.
  std::vector<Report> Run(const QString& codebaseText, const QString& clsId = kClsId) {
    std::vector<Report> reports;
    TOVInternetComponentDownload download(nullptr);
    download.SetClsId(clsId);
    download.SetCodebase(codebaseText);
    download.SetTargetFolder(target.path());
    download.OnProgress = [&](TObject*, TOVInternetComponentDownloadStatus s, const QString& sm, int p, int t,
                              const QString& m) { reports.push_back({s, sm, p, t, m}); };
    EXPECT_TRUE(download.Execute());
    EXPECT_TRUE(reports.empty()) << "statuses arrive through the message loop";
    // The handler runs while qWaitFor processes events. After 5 seconds without ovicdsEND the
    // failure is recorded and the reports so far are returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.empty() && reports.back().status == ovicdsEND; }, 5000));
    return reports;
  }
  QStringList Installed() const { return QDir(target.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir codebase, target;
  QString package;
  // The CLSID entry comes first, and a case below relies on that to remove it.
  std::vector<std::pair<QString, QByteArray>> files;
};

// Property faults throw straight from Execute. The class id is checked before the code base, and a
// malformed class id passes the setter and is refused by Execute.
TEST(ComponentDownloadProperties, MissingClsIdIsReportedBeforeMissingCodebase) {
  TOVInternetComponentDownload download(nullptr);
  try {
    download.Execute();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Missing ClsId property."));
  }
  download.SetClsId(kClsId);
  try {
    download.Execute();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Missing Codebase property."));
  }
  download.SetCodebase(QStringLiteral("/tmp"));
  download.SetClsId(QStringLiteral("not a guid"));
  EXPECT_THROW(download.Execute(), Exception);
}

TEST(ComponentDownloadProperties, VersionWordsAndStatusNames) {
  TOVInternetComponentDownload download(nullptr);
  download.Version_A = 1;
  download.Version_B = 2;
  download.Version_C = 3;
  // Each half packs two words with the first in the upper 16 bits: 1 and 2 give 0x00010002.
  // 0x10004 is cut to 4, so it cannot spill into the word of Version_C.
  download.Version_D = 0x10004;
  EXPECT_EQ(download.VersionHigh(), 0x00010002u);
  EXPECT_EQ(download.VersionLow(), 0x00030004u) << "each word is its low 16 bits";
  download.SetGetNewestVersion(true);
  EXPECT_EQ(download.VersionHigh(), 0xFFFFFFFFu);
  EXPECT_EQ(download.VersionLow(), 0xFFFFFFFFu);

  EXPECT_EQ(DownloadStatusFromCode(1), ovicdsFINDINGRESOURCE);
  EXPECT_EQ(DownloadStatusFromCode(14), ovicdsCACHEFILENAMEAVAILABLE);
  EXPECT_EQ(DownloadStatusFromCode(0), ovicdsUNKNOWN);
  EXPECT_EQ(DownloadStatusFromCode(15), ovicdsUNKNOWN);
  EXPECT_EQ(DownloadStatusText(ovicdsUNKNOWN), QStringLiteral("Unknown"));
  EXPECT_EQ(DownloadStatusText(ovicdsBEGINDOWNLOADCOMPONENTS), QStringLiteral("BEGIN DOWNLOAD COMPONENTS"));
  EXPECT_EQ(DownloadStatusText(ovicdsEND), QString());

  std::vector<std::pair<TOVInternetComponentDownloadStatus, QString>> seen;
  download.OnProgress = [&](TObject*, TOVInternetComponentDownloadStatus s, const QString& sm, int, int,
                            const QString&) { seen.push_back({s, sm}); };
  // A direct call reaches the handler at once, without the message loop. Code 99 lies outside 1 to
  // 14, so it arrives as ovicdsUNKNOWN.
  EXPECT_EQ(download.StatusCallback().OnProgress(1, 2, 99, QStringLiteral("x")), S_OK);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, ovicdsUNKNOWN);
  EXPECT_EQ(seen[0].second, QStringLiteral("Unknown"));

  TBindStatusCallback& callback = download.StatusCallback();
  const std::vector<std::pair<uint32_t, HRESULT>> problems = {
      {0, E_ABORT}, {1, E_ABORT}, {2, S_FALSE}, {3, S_OK}, {4, S_OK}, {5, E_ABORT}, {6, E_ABORT}};
  for (const auto& [status, answer] : problems)
    EXPECT_EQ(callback.OnCodeInstallProblem(status, {}, {}), answer) << status;
}

TEST_F(ComponentDownload, InstallsAVerifiedPackageReportingTheStatusesInOrder) {
  WriteFile(QDir(target.path()).filePath("Version.txt"), "1\n");
  const auto reports = Run(QStringLiteral("file://") + package);
  std::vector<TOVInternetComponentDownloadStatus> statuses;
  // Runs of the same status are folded into one, as a status may be reported several times. A
  // status that came back later would still show.
  for (const Report& r : reports)
    if (statuses.empty() || statuses.back() != r.status) statuses.push_back(r.status);
  EXPECT_EQ(statuses, (std::vector<TOVInternetComponentDownloadStatus>{
                          ovicdsFINDINGRESOURCE, ovicdsBEGINDOWNLOADDATA, ovicdsDOWNLOADINGDATA,
                          ovicdsENDDOWNLOADDATA, ovicdsCLASSIDAVAILABLE, ovicdsBEGINDOWNLOADCOMPONENTS,
                          ovicdsINSTALLINGCOMPONENTS, ovicdsENDDOWNLOADCOMPONENTS, ovicdsEND}));
  EXPECT_EQ(reports.back().msg, QString()) << "no error";
  const auto downloading = std::find_if(reports.begin(), reports.end(),
                                        [](const Report& r) { return r.status == ovicdsDOWNLOADINGDATA; });
  EXPECT_EQ(downloading->statusMsg, QStringLiteral("DOWNLOADING DATA"));
  EXPECT_EQ(downloading->total, 3);
  EXPECT_EQ(Installed(), (QStringList{"Notes.txt", "Version.txt"})) << "CLSID and SHA256SUMS stay in the package";
  QFile version(QDir(target.path()).filePath("Version.txt"));
  ASSERT_TRUE(version.open(QIODevice::ReadOnly));
  EXPECT_EQ(version.readAll(), QByteArray("3\n")) << "an older file is overwritten";

  // A path without scheme is a code base as well.
  QDir(target.path()).removeRecursively();
  // removeRecursively deletes the folder itself too, so it has to be made again.
  QDir().mkpath(target.path());
  EXPECT_EQ(Run(package).back().msg, QString());
  EXPECT_EQ(Installed().size(), 2);
}

TEST_F(ComponentDownload, AnyFaultEndsWithAnErrorAndCopiesNothing) {
  struct Case {
    const char* what;
    std::function<void(ComponentDownload&)> spoil;
    QString codebase = {};  // empty: the package
    QString clsId = {};     // empty: the package's
  };
  // Each case starts from a valid package. Where a case changes, adds or removes a file without
  // calling WriteAll, the old list stays, and the mismatch is the fault.
  const std::vector<Case> cases = {
      {"a changed byte", [](ComponentDownload& t) { WriteFile(QDir(t.package).filePath("Notes.txt"), "notez"); }},
      {"a file not in the list", [](ComponentDownload& t) { WriteFile(QDir(t.package).filePath("run.sh"), "x"); }},
      {"a listed file missing", [](ComponentDownload& t) { QFile::remove(QDir(t.package).filePath("Notes.txt")); }},
      {"no list", [](ComponentDownload& t) { QFile::remove(QDir(t.package).filePath("SHA256SUMS")); }},
      {"a path leaving the folder",
       [](ComponentDownload& t) {
         // The added line has a well-formed digest, so the fault lies in the path and not in the
         // format.
         t.WriteAll(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex() + "  ../escape\n");
       }},
      {"a symbolic link",
       [](ComponentDownload& t) {
         QFile::remove(QDir(t.package).filePath("Notes.txt"));
         QFile::link("/etc/hostname", QDir(t.package).filePath("Notes.txt"));
       }},
      {"another class id", nullptr, {}, QStringLiteral("{00000000-0000-0000-0000-000000000001}")},
      {"no class id file",
       [](ComponentDownload& t) {
         // The list is written again without CLSID, so the checksums agree and the absent class id
         // is the one fault left.
         t.files.erase(t.files.begin());
         QFile::remove(QDir(t.package).filePath("CLSID"));
         t.WriteAll();
       }},
      {"a remote code base", nullptr, QStringLiteral("https://example.invalid/Pkg")},
      {"a missing package", nullptr, QStringLiteral("/nonexistent/Pkg")},
  };
  for (const Case& c : cases) {
    // SetUp overwrites but does not delete. Without this, run.sh would stay for the next case, and
    // writing Notes.txt would follow the leftover link to its target outside the package.
    QDir(package).removeRecursively();
    SetUp();
    if (c.spoil) c.spoil(*this);
    const auto reports = Run(c.codebase.isEmpty() ? package : c.codebase, c.clsId.isEmpty() ? kClsId : c.clsId);
    ASSERT_FALSE(reports.empty()) << c.what;
    EXPECT_FALSE(reports.back().msg.isEmpty()) << c.what;
    EXPECT_TRUE(Installed().isEmpty()) << c.what;
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath("../escape"))) << c.what;
  }
}

TEST_F(ComponentDownload, FreeingTheComponentInAHandlerStopsTheDownload) {
  auto* download = new TOVInternetComponentDownload(nullptr);
  download->SetClsId(kClsId);
  download->SetCodebase(package);
  download->SetTargetFolder(target.path());
  int calls = 0;
  // The handler is stored in the component that it deletes, so it must touch nothing captured
  // after the delete. The component is on the heap for this reason and has no owner that would
  // free it again.
  download->OnProgress = [&](TObject*, TOVInternetComponentDownloadStatus, const QString&, int, int,
                             const QString&) {
    ++calls;
    delete download;
  };
  download->Execute();
  // Gives the message loop time to deliver a second status, which would raise the count, or to
  // copy files.
  QTest::qWait(50);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Installed().isEmpty());
}
