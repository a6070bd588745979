/*
 * Turns key paths into a hive and a key id, keeps one current key, and converts its values between
 * stored bytes and C++ types. Resolve interprets the paths, and Open makes its result the current
 * key on which the value methods work. Typed reads go through GetData, where no open key looks
 * like a missing value. Writes go through PutData, which raises when no key is open, the key was
 * opened for reading or the hive refuses.
 */
#include "platform/registry/Registry.h"

#include <cstring>

#include "platform/registry/RegistryHive.h"
#include "platform/vcl/StringLists.h"

namespace {

[[noreturn]] void RaiseInvalidType(const QString& name) {
  throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

// Types without a reader of their own, REG_MULTI_SZ among them, count as binary and can be read as
// raw bytes.
bool IsBinaryType(uint32_t type) { return type != REG_SZ && type != REG_EXPAND_SZ && type != REG_DWORD; }

}  // namespace

void RegistryTransaction(HKEY root, const std::function<void()>& body) {
  std::shared_ptr<TRegistryHive> hive;
  // Covers the opening only: an ERegistryException raised by body still reaches the caller.
  try {
    if (auto opened = TRegistryHive::OpenRoot(root)) hive = opened->Hive;
  } catch (const ERegistryException&) {
  }
  if (hive && !hive->ReadOnly())
    hive->Write(body);
  else
    body();
}

// Where a path leads: the names in Path are followed from Base, while CurrentPath is what
// CurrentPath() will report once the key is open.
struct TRegistry::Target {
  std::shared_ptr<TRegistryHive> Hive;
  TRegistryHive::KeyId Base;
  QStringList Path;      // below Base
  QString CurrentPath;   // below the root key
};

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
  // Setting the same root again leaves the current key open.
  if (root == m_root) return;
  m_root = root;
  CloseKey();
}

// With "A\B" open, "C\D" gives the names C and D below the open key and the current path
// "A\B\C\D". With "\C\D", or with no key open, the same names are followed from the root.
std::optional<TRegistry::Target> TRegistry::Resolve(const QString& key) {
  const QStringList names = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (m_key && !key.startsWith(QLatin1Char('\\'))) {
    // m_path is empty when the root itself is open; joining it as a name would put a "\" in front.
    QStringList full = m_path.isEmpty() ? QStringList() : QStringList{m_path};
    return Target{m_hive, *m_key, names, (full + names).join(QLatin1Char('\\'))};
  }
  try {
    auto root = TRegistryHive::OpenRoot(m_root);
    if (!root) return std::nullopt;
    // root->Path, the root's own place inside the hive, is needed for the lookup but kept out of
    // the reported path.
    return Target{root->Hive, TRegistryHive::RootKeyId, root->Path + names, names.join(QLatin1Char('\\'))};
  } catch (const ERegistryException&) {
    // A hive that cannot be opened has no keys to offer.
    return std::nullopt;
  }
}

bool TRegistry::Open(const QString& key, bool canCreate, bool readOnly) {
  auto target = Resolve(key);
  // As on the platform, a key of a hive the user may only read opens for reading only.
  if (!target || (!readOnly && target->Hive->ReadOnly())) return false;
  std::optional<TRegistryHive::KeyId> id;
  try {
    id = canCreate ? target->Hive->CreateKey(target->Base, target->Path)
                   : target->Hive->FindKey(target->Base, target->Path);
  } catch (const ERegistryException&) {
    // As on the platform, a key that cannot be created is a key not opened.
    return false;
  }
  if (!id) return false;
  // Members change only from here on, so a failed open leaves the earlier current key in place.
  m_hive = target->Hive;
  m_key = id;
  m_path = target->CurrentPath;
  m_readOnly = readOnly;
  return true;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) { return Open(key, canCreate, false); }

bool TRegistry::OpenKeyReadOnly(const QString& key) { return Open(key, false, true); }

void TRegistry::CloseKey() {
  // m_hive and m_key are set and cleared together; the other methods test only m_key before using
  // m_hive.
  m_hive.reset();
  m_key.reset();
  m_path.clear();
  m_readOnly = false;
}

bool TRegistry::KeyExists(const QString& key) {
  auto target = Resolve(key);
  return target && target->Hive->FindKey(target->Base, target->Path).has_value();
}

bool TRegistry::DeleteKey(const QString& key) {
  // An empty path would name the current key or the root.
  if (key.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty()) return false;
  auto target = Resolve(key);
  // What counts is whether the hive can be written, not how the current key was opened.
  if (!target || target->Hive->ReadOnly()) return false;
  auto id = target->Hive->FindKey(target->Base, target->Path);
  return id && target->Hive->DeleteKey(*id);
}

bool TRegistry::HasSubKeys() { return m_key && m_hive->HasSubKeys(*m_key); }

QStringList TRegistry::GetKeyNames() { return m_key ? m_hive->SubKeyNames(*m_key) : QStringList(); }

QStringList TRegistry::GetValueNames() {
  QStringList names;
  if (m_key)
    for (const TRegistryValue& v : m_hive->Values(*m_key)) names << v.Name;
  return names;
}

std::optional<TRegistryValue> TRegistry::GetData(const QString& name) {
  if (!m_key) return std::nullopt;
  return m_hive->Value(*m_key, name);
}

// For reads that have no neutral answer for a missing value, such as ReadInteger.
TRegistryValue TRegistry::GetExistingData(const QString& name) {
  auto value = GetData(name);
  if (!value) throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
  return *value;
}

void TRegistry::PutData(const QString& name, uint32_t type, const QByteArray& data) {
  // The order matters: m_hive may be used only once m_key is known to be set.
  if (!m_key || m_readOnly || !m_hive->SetValue(*m_key, name, type, data))
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

bool TRegistry::ValueExists(const QString& name) { return GetData(name).has_value(); }

TRegDataType TRegistry::GetDataType(const QString& name) {
  auto value = GetData(name);
  // A missing value takes the REG_NONE path to rdUnknown, as do types not listed here, so this
  // answer does not prove absence.
  switch (value ? value->Type : REG_NONE) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

int TRegistry::GetDataSize(const QString& name) {
  auto value = GetData(name);
  // A value that exists with no data gives 0, which differs from the -1 of a missing one.
  return value ? int(value->Data.size()) : -1;
}

bool TRegistry::DeleteValue(const QString& name) {
  return m_key && !m_readOnly && m_hive->DeleteValue(*m_key, name);
}

QString TRegistry::ReadString(const QString& name) {
  auto value = GetData(name);
  // Tested before the type, so a value without data reads as an empty string whatever its type.
  if (!value || value->Data.isEmpty()) return {};
  if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ) RaiseInvalidType(name);
  return RegDataString(value->Data);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
  PutData(name, REG_SZ, RegStringData(value));
}

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
  PutData(name, REG_EXPAND_SZ, RegStringData(value));
}

int TRegistry::ReadInteger(const QString& name) {
  TRegistryValue value = GetExistingData(name);
  // The length is checked as well as the type, since the conversion takes exactly four bytes.
  if (value.Type != REG_DWORD || value.Data.size() != 4) RaiseInvalidType(name);
  return int(RegDataDword(value.Data));
}

void TRegistry::WriteInteger(const QString& name, int value) { PutData(name, REG_DWORD, RegDwordData(uint32_t(value))); }

// Any number but 0 is true. A missing value raises, unlike in ReadString.
bool TRegistry::ReadBool(const QString& name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

int TRegistry::ReadBinaryData(const QString& name, void* buffer, int bufSize) {
  auto value = GetData(name);
  if (!value) return 0;
  // Checked before copying, so nothing is cut off: 10 bytes for a buffer of 8 raise and leave the
  // buffer untouched.
  if (!IsBinaryType(value->Type) || value->Data.size() > bufSize) RaiseInvalidType(name);
  std::memcpy(buffer, value->Data.constData(), size_t(value->Data.size()));
  return int(value->Data.size());
}

QByteArray TRegistry::ReadBinaryData(const QString& name) {
  auto value = GetData(name);
  if (!value) return {};
  if (!IsBinaryType(value->Type)) RaiseInvalidType(name);
  return value->Data;
}

void TRegistry::WriteBinaryData(const QString& name, const void* buffer, int size) {
  // A negative size is stored as empty data; QByteArray would otherwise take the buffer for a
  // zero-terminated string.
  WriteBinaryData(name, QByteArray(static_cast<const char*>(buffer), qMax(size, 0)));
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& data) { PutData(name, REG_BINARY, data); }

namespace {
void FillStrings(TStrings& list, const QStringList& names) {
  list.BeginUpdate();
  list.Clear();
  for (const QString& name : names) list.Add(name);
  list.EndUpdate();
}
}  // namespace

// The names are collected before the list is cleared; without a current key the list ends up
// empty.
void TRegistry::GetKeyNames(TStrings& list) { FillStrings(list, GetKeyNames()); }
void TRegistry::GetValueNames(TStrings& list) { FillStrings(list, GetValueNames()); }
