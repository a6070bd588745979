// The registry lock between processes and the registry file import.

#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "platform/os/OVSemaphore_O.h"
#include "platform/registry/RegistryFile.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Whether another process takes the registry lock within ms.
bool OtherProcessTakes(int ms) {
  QProcess probe;
  probe.start(QStringLiteral(OV_LOCK_PROBE), {QStringLiteral("take"), QString::number(ms)});
  EXPECT_TRUE(probe.waitForFinished(30000));
  EXPECT_NE(probe.exitCode(), 2);
  return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Another process that holds the lock until it is told to stop.
class THolder {
 public:
  // Waits for the line "held", so the other process really has the lock once the constructor
  // returns.
  THolder() {
    m_process.start(QStringLiteral(OV_LOCK_PROBE), {QStringLiteral("hold")});
    EXPECT_TRUE(m_process.waitForReadyRead(15000));
    EXPECT_EQ(m_process.readLine().trimmed(), QByteArray("held"));
  }
  ~THolder() { Stop(); }
  // Closing the probe's standard input is the signal to finish. Does nothing when the process has
  // already ended, so the destructor may follow Stop or Kill.
  void Stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    m_process.waitForFinished(15000);
  }
  // Ends the process at once, leaving it no chance to release the lock itself.
  void Kill() {
    m_process.kill();
    m_process.waitForFinished(15000);
  }

 private:
  QProcess m_process;
};

}  // namespace

class RegistryLockTest : public ShellFixture {
 protected:
  void TearDown() override {
    // A failed ASSERT leaves a test early with the lock still held; giving it back here keeps the
    // next test and the probes from waiting for it.
    ReleaseRegistrySemaphore();
    GetRegistrySemaphore().Close();
    ShellFixture::TearDown();
  }
};

TEST_F(RegistryLockTest, NestedAcquisitionsKeepTheLockUntilTheLastRelease) {
  TOVRegistryLockNesting lock;
  ASSERT_TRUE(lock.Acquire(0));
  ASSERT_TRUE(lock.Acquire(0));
  EXPECT_EQ(lock.Count(), 2);
  lock.Release();
  EXPECT_EQ(lock.Count(), 1);
  // Two acquisitions and one release leave a count of one, so the lock is still refused to others.
  EXPECT_FALSE(OtherProcessTakes(0));
  lock.Release();
  EXPECT_EQ(lock.Count(), 0);
  EXPECT_TRUE(OtherProcessTakes(0));
  lock.Release();  // nothing left to release
  EXPECT_EQ(lock.Count(), 0);
}

TEST_F(RegistryLockTest, ReleaseCompletelyGivesEveryLevelBack) {
  TOVRegistryLockNesting lock;
  ASSERT_TRUE(lock.Acquire(0));
  ASSERT_TRUE(lock.Acquire(0));
  lock.ReleaseCompletely();
  EXPECT_EQ(lock.Count(), 0);
  EXPECT_TRUE(OtherProcessTakes(0));
}

TEST_F(RegistryLockTest, ATimeOutLeavesTheCountAtZero) {
  // The holder must be another process: within this one the acquisition would not have to wait.
  THolder holder;
  TOVRegistryLockNesting lock;
  EXPECT_FALSE(lock.Acquire(0));  // one wait of a second
  EXPECT_EQ(lock.Count(), 0);
  // With a count of zero this must not give back a hold that belongs to someone else.
  lock.ReleaseCompletely();
  EXPECT_FALSE(OtherProcessTakes(0));  // the holder still has it
  holder.Stop();
  EXPECT_TRUE(lock.Acquire(0));
  lock.ReleaseCompletely();
}

TEST_F(RegistryLockTest, TheSecondWaitsForTheFirstAndADeadHolderFreesTheLock) {
  {
    THolder holder;
    // Opens the same lock directly by its name, past the nesting count, so Wait tells whether the
    // holder has it.
    TOVSemaphore semaphore(QStringLiteral("{B66761B7-93B7-11D3-BCDE-0008C710586E}"), 1, 1);
    EXPECT_FALSE(semaphore.Wait(50));
    holder.Stop();
    EXPECT_TRUE(semaphore.Wait(5000));
    semaphore.Release();
  }
  THolder crashed;
  // The constructor has seen "held", so the process dies while owning the lock, and the probe can
  // take it only if that hold ends with the process.
  crashed.Kill();
  EXPECT_TRUE(OtherProcessTakes(5000));
}

TEST_F(RegistryLockTest, AnotherHandleInTheSameProcessWaitsToo) {
  TOVSemaphore first(QStringLiteral("{test-semaphore}"), 1, 1);
  TOVSemaphore second(QStringLiteral("{test-semaphore}"), 1, 1);
  ASSERT_TRUE(first.Wait(0));
  EXPECT_FALSE(first.Wait(0));  // a count of one: no second hold on the same handle
  EXPECT_FALSE(second.Wait(20));
  first.Release();
  EXPECT_TRUE(second.Wait(0));
  // The second handle still has its hold here; closing it must end that hold as well.
  first.Close();
  second.Close();
  EXPECT_FALSE(second.Held());
  // Only a count of one is supported, so a semaphore of three is refused with an error.
  EXPECT_THROW(TOVSemaphore(QStringLiteral("{many}"), 3, 3).Open(), EOVSemaphoreError);
}

namespace {
// The Services key comes last, so a value line that a test appends lands in that same key.
const QByteArray ServicesFile =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client\\Services]\r\n"
    "\"Service_1\"=\"Fennmoor.SampleService\"\r\n";

QString ReadService1() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Services"))) return QStringLiteral("<none>");
  return registry.ReadString(QStringLiteral("Service_1"));
}

void ClearService1() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (registry.OpenKey(ClientRegistryKey + QStringLiteral("\\Services"), false))
    registry.DeleteValue(QStringLiteral("Service_1"));
}
}  // namespace

class RegistryImportTest : public ShellFixture {
 protected:
  // Each call replaces the same file, so a test can offer new content under an unchanged name. The
  // permissions are set explicitly at the end, which makes them independent of the process's
  // umask.
  QString Write(const QByteArray& contents, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    const QString name = RegistryDir() + QStringLiteral("/program.reg");
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    file.setPermissions(permissions);
    return name;
  }
};

TEST_F(RegistryImportTest, AFileIsImportedOncePerContent) {
  EXPECT_EQ(ImportRegistryFileOnce(RegistryDir() + QStringLiteral("/missing.reg")), TOVRegistryImport::NoFile);
  const QString file = Write(ServicesFile);
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::Imported);
  EXPECT_EQ(ReadService1(), QStringLiteral("Fennmoor.SampleService"));
  // The same content again changes nothing, even what was changed since.
  ClearService1();
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::AlreadyImported);
  EXPECT_EQ(ReadService1(), QString());
  // One more line makes the content new, so the whole file is applied again and Service_1 comes
  // back.
  Write(ServicesFile + "\"Service_2\"=\"#off\"\r\n");
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::Imported);
  EXPECT_EQ(ReadService1(), QStringLiteral("Fennmoor.SampleService"));
}

TEST_F(RegistryImportTest, AFileOthersMayWriteIsNotImported) {
  const QString file = Write(ServicesFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::Unsafe);
  EXPECT_EQ(ReadService1(), QStringLiteral("<none>"));
  // Write access for the group alone is enough to refuse the file, without any for others.
  QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::Unsafe);
}

TEST_F(RegistryImportTest, AMalformedFileAppliesNothing) {
  // The broken key name, which lacks its closing bracket, follows a correct Services section. That
  // Service_1 is still missing afterwards shows that the good part was not applied either.
  const QString file = Write(ServicesFile + "[HKEY_LOCAL_MACHINE\\Software\\Broken\r\n\"x\"=\"y\"\r\n");
  EXPECT_EQ(ImportRegistryFileOnce(file), TOVRegistryImport::Failed);
  EXPECT_EQ(ReadService1(), QStringLiteral("<none>"));
}

TEST_F(RegistryImportTest, TheImportFileIsNamedAfterTheProgram) {
  EXPECT_EQ(GetRegistryFileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/test_shell.reg"));
}
