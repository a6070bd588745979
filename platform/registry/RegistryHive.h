#pragma once
// One hive of the registry, kept in an SQLite file: a tree of keys, each with
// typed values. Key and value names are matched without regard to case and
// keep the case they were first written with; enumerations are sorted.
// Several processes may use one file at once: the file is in WAL mode, waits
// for a busy writer and makes each change in a transaction of its own (or of
// the enclosing Write).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/registry/RegistryTypes.h"

class OVORVANE20_EXPORT TRegistryHive {
 public:
  using KeyId = int64_t;
  static constexpr KeyId RootKeyId = 1;

  // The hive of that file, shared by every user in this process; creates the
  // file and its folder when missing. Raises ERegistryException when the file
  // cannot be opened or is not a hive.
  static std::shared_ptr<TRegistryHive> Open(const QString& fileName);
  // Where the machine and user hives live: both in $OV_REGISTRY_DIR when it is
  // set, else the machine hive in the installation's data folder and the user
  // hive in the user's configuration folder.
  static QString MachineHiveFileName();
  static QString UserHiveFileName();
  // The hive behind a root key and the path of the root inside it (the
  // classes root is the machine hive's Software\Classes); nullopt for a root
  // this platform does not keep.
  struct Root {
    std::shared_ptr<TRegistryHive> Hive;
    QStringList Path;
  };
  static std::optional<Root> OpenRoot(HKEY root);

  ~TRegistryHive();
  TRegistryHive(const TRegistryHive&) = delete;
  TRegistryHive& operator=(const TRegistryHive&) = delete;

  const QString& FileName() const;

  // Keys by a path of names below `from`; nullopt when one is missing.
  std::optional<KeyId> FindKey(KeyId from, const QStringList& path);
  // Creates what is missing of the path; nullopt when `from` is gone.
  std::optional<KeyId> CreateKey(KeyId from, const QStringList& path);
  bool KeyExists(KeyId key);
  QStringList SubKeyNames(KeyId key);
  bool HasSubKeys(KeyId key);
  // Deletes the key with all its subkeys and values; false when it was gone.
  // The root key itself cannot be deleted.
  bool DeleteKey(KeyId key);

  QList<TRegistryValue> Values(KeyId key);
  std::optional<TRegistryValue> Value(KeyId key, const QString& name);
  // False when the key is gone.
  bool SetValue(KeyId key, const QString& name, uint32_t type, const QByteArray& data);
  bool DeleteValue(KeyId key, const QString& name);

  // Runs body in one write transaction; a Write inside it joins it. When body
  // raises, nothing of it is kept and the exception goes on.
  void Write(const std::function<void()>& body);

  // The connection and its statements; public only for the helpers of the source file.
  struct Impl;

 private:
  explicit TRegistryHive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};
