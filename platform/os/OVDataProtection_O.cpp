#include "platform/os/OVDataProtection_O.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/registry/RegistryHive.h"

namespace {

using TMachineKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes.
struct TKeyHolder {
  TMachineKey key{};
  ~TKeyHolder() { sodium_memzero(key.data(), key.size()); }
};

[[noreturn]] void KeyError(const QString& what, int error) {
  throw EOVDataProtectionError(
      QStringLiteral("%1 %2: %3").arg(what, MachineKeyFileName(), QString::fromLocal8Bit(std::strerror(error))));
}

void StartSodium() {
  if (sodium_init() < 0) throw EOVDataProtectionError(QStringLiteral("The cryptography library cannot start"));
}

// Reads the key; false when the file does not exist.
bool ReadKey(const QByteArray& path, TMachineKey& key) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    KeyError(QStringLiteral("Cannot open the machine key file"), errno);
  }
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0 && info.st_size == off_t(key.size());
  const ssize_t got = sized ? ::read(fd, key.data(), key.size()) : -1;
  const int error = errno;
  ::close(fd);
  if (!sized || got != ssize_t(key.size())) {
    if (got < 0 && sized) KeyError(QStringLiteral("Cannot read the machine key file"), error);
    throw EOVDataProtectionError(QStringLiteral("The machine key file %1 is damaged").arg(MachineKeyFileName()));
  }
  return true;
}

// Writes a new key into a private temporary file and links it into place,
// so that no reader ever sees half a key and two makers agree on one.
void MakeKey(const QByteArray& path) {
  QDir().mkpath(QFileInfo(QFile::decodeName(path)).absolutePath());
  QByteArray temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) KeyError(QStringLiteral("Cannot create the machine key file"), errno);
  TKeyHolder fresh;
  randombytes_buf(fresh.key.data(), fresh.key.size());
  const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                       ::write(fd, fresh.key.data(), fresh.key.size()) == ssize_t(fresh.key.size()) &&
                       ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  if (written && ::link(temporary.constData(), path.constData()) != 0 && errno != EEXIST) {
    error = errno;
    ::unlink(temporary.constData());
    KeyError(QStringLiteral("Cannot create the machine key file"), error);
  }
  ::unlink(temporary.constData());
  if (!written) KeyError(QStringLiteral("Cannot write the machine key file"), error);
}

void LoadMachineKey(TMachineKey& key) {
  StartSodium();
  const QByteArray path = QFile::encodeName(MachineKeyFileName());
  if (ReadKey(path, key)) return;
  MakeKey(path);
  if (!ReadKey(path, key))
    throw EOVDataProtectionError(QStringLiteral("The machine key file %1 went away").arg(MachineKeyFileName()));
}

}  // namespace

QString MachineKeyFileName() {
  return QFileInfo(TRegistryHive::MachineHiveFileName()).absolutePath() + QStringLiteral("/OVDataProtection.key");
}

QByteArray ProtectMachineData(const QByteArray& plain) {
  TKeyHolder holder;
  LoadMachineKey(holder.key);
  QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        uint64_t(plain.size()), nonce, holder.key.data());
  return sealed;
}

QByteArray UnprotectMachineData(const QByteArray& protectedValue) {
  constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (protectedValue.size() < overhead)
    throw EOVDataProtectionError(QStringLiteral("The protected value is too short to be one"));
  TKeyHolder holder;
  LoadMachineKey(holder.key);
  const auto* nonce = reinterpret_cast<const unsigned char*>(protectedValue.constData());
  QByteArray plain(protectedValue.size() - overhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 uint64_t(protectedValue.size() - qsizetype(crypto_secretbox_NONCEBYTES)), nonce,
                                 holder.key.data()) != 0)
    throw EOVDataProtectionError(QStringLiteral("The protected value does not open with this machine's key"));
  return plain;
}

QString ProtectMachineText(const QByteArray& plain) { return QString::fromLatin1(ProtectMachineData(plain).toBase64()); }

QByteArray UnprotectMachineText(const QString& stored) {
  const QByteArray latin = stored.toLatin1();
  const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || latin != stored.toUtf8()) throw EOVDataProtectionError(QStringLiteral("The stored value is not in base64"));
  return UnprotectMachineData(*decoded);
}
