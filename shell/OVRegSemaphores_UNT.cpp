// The registry lock.
//
// - Registry lock (`OVRegSemaphores_UNT`, on `platform/os`'s `TOVSemaphore`, see its README): waits in steps of a
//   second; once taken it imports the registry file beside the program in one transaction, only when the file
//   belongs to the user or root, no one else may write it, and its content (SHA-256, kept as "Imported Registry
//   File" in the client key) was not imported yet. `TOVRegistryLockNesting` keeps the window's nesting count. The
//   file also registers the type libraries `LIBID_OVAggregationObject`, `LIBID_OVTests`, `LIBID_OVFramework` (1.0)
//   under `Software\Classes\TypeLib`, which `LoadRegTypeLib` (platform/registry) looks up at start-up.

#include "shell/OVRegSemaphores_UNT.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cstdio>
#include <memory>

#include "platform/os/OVSemaphore_O.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "shell/OVShellConsts_UNT.h"

namespace {

const QString ImportDigestValue = QStringLiteral("Imported Registry File");

void Report(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

bool SafelyOwned(const QFileInfo& file) {
  const uint owner = file.ownerId();
  if (owner != uint(::getuid()) && owner != 0) return false;
  return !(file.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

}  // namespace

TOVSemaphore& GetRegistrySemaphore() {
  static const std::unique_ptr<TOVSemaphore> semaphore =
      std::make_unique<TOVSemaphore>(QStringLiteral("{B66761B7-93B7-11D3-BCDE-0008C710586E}"), 1, 1);
  return *semaphore;
}

bool AcquireRegistrySemaphore(bool, uint32_t timeout) {
  constexpr uint32_t Step = 1000;
  TOVSemaphore& semaphore = GetRegistrySemaphore();
  uint64_t elapsed = 0;
  bool taken = false;
  while (!taken && (elapsed < timeout || elapsed == 0 || timeout == 0xFFFFFFFFu)) {
    semaphore.Open();
    taken = semaphore.Wait(Step);
    elapsed += Step;
  }
  if (taken) ImportRegistryFileOnce(GetRegistryFileName());
  return taken;
}

void ReleaseRegistrySemaphore() { GetRegistrySemaphore().Release(); }

QString GetRegistryFileName() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".reg");
}

TOVRegistryImport ImportRegistryFileOnce(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) return TOVRegistryImport::NoFile;
  if (!SafelyOwned(info)) {
    Report(QStringLiteral("Registry file not imported: %1 must belong to you or root and be writable by no one else.")
               .arg(fileName));
    return TOVRegistryImport::Unsafe;
  }
  try {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw ERegistryException(file.errorString());
    const QByteArray contents = file.readAll();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (registry.OpenKeyReadOnly(ClientRegistryKey) && registry.ReadString(ImportDigestValue) == digest)
      return TOVRegistryImport::AlreadyImported;
    ImportRegistryData(contents);
    if (!registry.OpenKey(ClientRegistryKey, true)) throw ERegistryException(QStringLiteral("cannot open the client key"));
    registry.WriteString(ImportDigestValue, digest);
    return TOVRegistryImport::Imported;
  } catch (const ERegistryFileError& e) {
    Report(QStringLiteral("Registry file not imported: %1, line %2: %3").arg(fileName).arg(e.Line()).arg(e.Message()));
  } catch (const Exception& e) {
    Report(QStringLiteral("Registry file not imported: %1: %2").arg(fileName, e.Message()));
  }
  return TOVRegistryImport::Failed;
}

bool TOVRegistryLockNesting::Acquire(uint32_t timeout) {
  const bool result = m_count == 0 ? AcquireRegistrySemaphore(true, timeout) : true;
  if (result) ++m_count;
  return result;
}

void TOVRegistryLockNesting::Release() {
  if (m_count <= 0) return;
  if (--m_count == 0) ReleaseRegistrySemaphore();
}

void TOVRegistryLockNesting::ReleaseCompletely() {
  if (m_count <= 0) return;
  ReleaseRegistrySemaphore();
  m_count = 0;
}
