// The program and its tools as another user runs an installed copy: the
// machine hive and its folder belong to the installer and may only be read.
// Running as root, the tools run as the unprivileged user "nobody"; else the
// folder is made read-only. Also: a damaged registry database ends the start
// and is named.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include "platform/os/OVSemaphore_O.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryHive.h"
#include "shell/OVRegSemaphores_UNT.h"

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody
const QString kKey = QStringLiteral("\\Software\\Drevikon\\Installed");

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file below dir with its content.
std::map<QString, QByteArray> Contents(const QString& dir) {
  std::map<QString, QByteArray> files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString name = it.next();
    files[name] = ReadAll(name);
  }
  return files;
}

struct TRun {
  int ExitCode = -1;
  QString Output;
};

class InstalledCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    for (const char* sub : {"install/bin", "owner", "home/.config", "home/runtime"})
      ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(sub)));
    // The installer's registry: a value, and the program's registry file imported.
    qunsetenv("OV_REGISTRY_DIR");
    qputenv("OV_PROGRAM_DIR", QFile::encodeName(Path("install/bin")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("owner")));
    {
      TRegistry machine;
      machine.SetRootKey(HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(machine.OpenKey(kKey, true));
      machine.WriteString(QStringLiteral("Value"), QStringLiteral("from the installer"));
    }
    ASSERT_EQ(ImportRegistryFileOnce(QStringLiteral(OV_PROGRAM_REGISTRY_FILE)), TOVRegistryImport::Imported);

    m_env.insert(QStringLiteral("OV_PROGRAM_DIR"), Path("install/bin"));
    m_env.insert(QStringLiteral("HOME"), Path("home"));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("home/.config"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("home/runtime"));
    for (const char* name : {"OV_REGISTRY_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      m_env.remove(QLatin1String(name));
    m_asOtherUser = ::geteuid() == 0;
    if (m_asOtherUser) {
      for (const char* sub : {"home", "home/.config", "home/runtime"})
        ASSERT_EQ(::chown(QFile::encodeName(Path(sub)).constData(), kOtherUser, kOtherUser), 0) << sub;
    } else {
      ASSERT_TRUE(QFile::setPermissions(MachineHive(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
      ASSERT_EQ(::chmod(QFile::encodeName(MachineFolder()).constData(), 0555), 0);
    }
    m_before = Contents(MachineFolder());
  }
  void TearDown() override {
    ::chmod(QFile::encodeName(MachineFolder()).constData(), 0755);
    ReleaseRegistrySemaphore();
    GetRegistrySemaphore().Close();
    qunsetenv("OV_PROGRAM_DIR");
    qunsetenv("XDG_CONFIG_HOME");
  }

  QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  static QString MachineHive() { return TRegistryHive::MachineHiveFileName(); }
  static QString MachineFolder() { return QFileInfo(MachineHive()).absolutePath(); }

  // The program at path run to its end by the user who may not write the machine hive.
  TRun RunAsUser(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asOtherUser)
      process.setChildProcessModifier([] {
        const gid_t group = kOtherUser;
        if (::setgroups(1, &group) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(99);
      });
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not end";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
  }

  QTemporaryDir m_dir;
  QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
  bool m_asOtherUser = false;
  std::map<QString, QByteArray> m_before;
};

TEST_F(InstalledCopyTest, AUserWhoMayNotWriteTheMachineHiveReadsItAndWritesNothingThere) {
  const TRun list = RunAsUser(QStringLiteral(OV_REGISTRY_TOOL), {QStringLiteral("list"), QStringLiteral("HKLM") + kKey});
  EXPECT_EQ(list.ExitCode, 0) << list.Output.toStdString();
  EXPECT_TRUE(list.Output.contains(QStringLiteral("from the installer"))) << list.Output.toStdString();

  QFile file(Path("home/change.reg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE%1]\r\n\"Value\"=\"changed\"\r\n")
                 .arg(kKey)
                 .toUtf8());
  file.close();
  ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const TRun import = RunAsUser(QStringLiteral(OV_REGISTRY_TOOL), {QStringLiteral("import"), file.fileName()});
  EXPECT_EQ(import.ExitCode, 1);
  EXPECT_TRUE(import.Output.contains(MachineHive()) && import.Output.contains(QStringLiteral("may only read")))
      << import.Output.toStdString();
  const TRun protect = RunAsUser(QStringLiteral(OV_REGISTRY_TOOL),
                                 {QStringLiteral("protect"), QStringLiteral("HKLM") + kKey, QStringLiteral("Secret")},
                                 "secret\n");
  // A key opened for writing is refused, as where the program saves its server settings.
  EXPECT_EQ(protect.ExitCode, 1);
  EXPECT_TRUE(protect.Output.contains(QStringLiteral("Cannot open the registry key"))) << protect.Output.toStdString();

  // The program starts far enough to show its usage (it takes the registry lock on the way).
  const TRun usage = RunAsUser(QStringLiteral(OV_PROGRAM), {QStringLiteral("help")});
  EXPECT_EQ(usage.ExitCode, 0) << usage.Output.toStdString();
  EXPECT_TRUE(usage.Output.contains(QStringLiteral("Usage: OVQuorvin"))) << usage.Output.toStdString();
  for (const char* fault : {"semaphore error", "readonly", "cannot be opened"})
    EXPECT_FALSE(usage.Output.contains(QLatin1String(fault))) << usage.Output.toStdString();

  EXPECT_EQ(Contents(MachineFolder()), m_before);
}

// The lock file beside the machine hive is shared with the user who may only
// read it; where the installer never made one, the user has one of his own.
TEST_F(InstalledCopyTest, TheRegistryLockWorksForAUserWhoMayNotWriteBesideTheMachineHive) {
  const QString probe = QStringLiteral(OV_LOCK_PROBE);
  const QString lockFile = GetRegistrySemaphore().FileName();
  ASSERT_FALSE(QFile::exists(lockFile));
  const TRun withoutFile = RunAsUser(probe, {QStringLiteral("take"), QStringLiteral("0")});
  EXPECT_EQ(withoutFile.ExitCode, 0) << withoutFile.Output.toStdString();
  EXPECT_FALSE(QFile::exists(lockFile));

  // The installer's own start made the lock file; while it holds the lock the user waits.
  ::chmod(QFile::encodeName(MachineFolder()).constData(), 0755);
  ASSERT_TRUE(AcquireRegistrySemaphore(true, 0));
  if (!m_asOtherUser) ::chmod(QFile::encodeName(MachineFolder()).constData(), 0555);
  const TRun whileHeld = RunAsUser(probe, {QStringLiteral("take"), QStringLiteral("300")});
  EXPECT_EQ(whileHeld.ExitCode, 1) << whileHeld.Output.toStdString();
  ReleaseRegistrySemaphore();
  const TRun afterRelease = RunAsUser(probe, {QStringLiteral("take"), QStringLiteral("0")});
  EXPECT_EQ(afterRelease.ExitCode, 0) << afterRelease.Output.toStdString();
}

// A registry database that is no database ends the start with its name and
// what is wrong, says nothing else, and stays as it was.
TEST(DamagedRegistryTest, TheProgramNamesTheDamagedFileAndEndsWithAnError) {
  for (const char* damaged : {"user.db", "machine.db"}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("OV_REGISTRY_DIR", QFile::encodeName(dir.path()));
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      TRegistry registry;
      registry.SetRootKey(root);
      ASSERT_TRUE(registry.OpenKey(kKey, true));
    }
    qunsetenv("OV_REGISTRY_DIR");
    const QString fileName = dir.filePath(QLatin1String(damaged));
    QByteArray garbage;
    while (garbage.size() < 8192) garbage += "this is not a registry database\n";
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(garbage);
    file.close();
    const auto before = Contents(dir.path());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("OV_REGISTRY_DIR"), dir.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(OV_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000)) << damaged;
    const QString output = QString::fromLocal8Bit(program.readAll()).trimmed();
    EXPECT_TRUE(program.exitStatus() == QProcess::NormalExit && program.exitCode() != 0) << damaged;
    EXPECT_EQ(output, QStringLiteral("The registry cannot be opened.\nRegistry file \"%1\": cannot be read: file is not a database")
                          .arg(fileName))
        << damaged;
    EXPECT_EQ(Contents(dir.path()), before) << damaged;
  }
}

}  // namespace
