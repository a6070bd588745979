#pragma once
// TRegistry: a current key below a root key, and its typed values. Key paths
// separate names with "\"; a path starting with "\" is taken from the root,
// any other from the current key when one is open. Reading a value as a type
// it does not have raises ERegistryException "Invalid data type for '<name>'".

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/com/TObject.h"
#include "platform/registry/RegistryTypes.h"

class TRegistryHive;
class TStrings;

// Runs body in one storage transaction of the root's hive: the values it
// writes are stored together, or none of them when it raises. A hive that
// cannot be opened or written leaves body to fail on its own.
OVORVANE20_EXPORT void RegistryTransaction(HKEY root, const std::function<void()>& body);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class OVORVANE20_EXPORT TRegistry : public TObject {
  OV_CLASS(TRegistry, TObject)
 public:
  TRegistry();
  ~TRegistry() override;

  // HKEY_CURRENT_USER at first; a different root closes the current key.
  HKEY RootKey() const { return m_root; }
  void SetRootKey(HKEY root);
  // The current key's path below the root, without a leading "\".
  const QString& CurrentPath() const { return m_path; }

  bool OpenKey(const QString& key, bool canCreate);
  bool OpenKeyReadOnly(const QString& key);
  void CloseKey();
  bool KeyExists(const QString& key);
  // Deletes the key with all its subkeys; false when it does not exist.
  bool DeleteKey(const QString& key);
  bool HasSubKeys();
  QStringList GetKeyNames();
  QStringList GetValueNames();
  // The same names into a string list, which is cleared first.
  void GetKeyNames(TStrings& list);
  void GetValueNames(TStrings& list);

  bool ValueExists(const QString& name);
  TRegDataType GetDataType(const QString& name);  // rdUnknown when missing
  int GetDataSize(const QString& name);           // bytes; -1 when missing
  bool DeleteValue(const QString& name);

  // Empty when the value is missing.
  QString ReadString(const QString& name);
  void WriteString(const QString& name, const QString& value);
  void WriteExpandString(const QString& name, const QString& value);
  int ReadInteger(const QString& name);
  void WriteInteger(const QString& name, int value);
  bool ReadBool(const QString& name);
  void WriteBool(const QString& name, bool value);
  // Copies the data into buffer and answers its size (0 when the value is
  // missing); data larger than bufSize is an invalid data type.
  int ReadBinaryData(const QString& name, void* buffer, int bufSize);
  QByteArray ReadBinaryData(const QString& name);
  void WriteBinaryData(const QString& name, const void* buffer, int size);
  void WriteBinaryData(const QString& name, const QByteArray& data);

 private:
  struct Target;
  std::optional<Target> Resolve(const QString& key);
  bool Open(const QString& key, bool canCreate, bool readOnly);
  std::optional<TRegistryValue> GetData(const QString& name);
  TRegistryValue GetExistingData(const QString& name);
  void PutData(const QString& name, uint32_t type, const QByteArray& data);

  HKEY m_root = HKEY_CURRENT_USER;
  std::shared_ptr<TRegistryHive> m_hive;  // of the current key
  std::optional<int64_t> m_key;
  QString m_path;
  bool m_readOnly = false;
};
