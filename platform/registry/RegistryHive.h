#pragma once
// One hive of the registry, kept in an SQLite file: a tree of keys, each with
// typed values. Key and value names are matched without regard to case and
// keep the case they were first written with; enumerations are sorted.
// Several processes may use one file at once: the file waits for a busy
// writer and makes each change in a transaction of its own (or of the
// enclosing Write). A user hive is in WAL mode; the machine hive keeps a
// rollback journal, so that users who may not write it can still read it.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/registry/RegistryTypes.h"

class OVORVANE20_EXPORT TRegistryHive {
 public:
  using KeyId = int64_t;
  static constexpr KeyId RootKeyId = 1;

  enum class TJournal { Wal, Rollback };
  // The hive of that file, shared by every user in this process; creates the
  // file and its folder when missing. A file or folder the process may not
  // write opens for reading only. Raises ERegistryException, naming the file
  // and what is wrong, when it cannot be opened, is damaged or is not a hive.
  static std::shared_ptr<TRegistryHive> Open(const QString& fileName, TJournal journal = TJournal::Wal);
  // The machine and the user hive, opened and checked now; a program keeps
  // them while it runs, so that each is opened once. Raises as Open does.
  static std::vector<std::shared_ptr<TRegistryHive>> OpenAll();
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
  // Opened for reading only: every change raises ERegistryException.
  bool ReadOnly() const;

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
