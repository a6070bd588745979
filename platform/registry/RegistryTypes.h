#pragma once
// Root keys, value types and the exception of the registry, with the byte
// layouts its typed values keep: strings as UTF-16 LE ending in a zero
// character, integers as 4 bytes little-endian, so that every type is stored,
// exported and imported as the same bytes.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <optional>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERegistryException, Exception)

struct TRegistryValue {
  QString Name;  // empty: the key's default value
  uint32_t Type = REG_NONE;
  QByteArray Data;
  friend bool operator==(const TRegistryValue&, const TRegistryValue&) = default;
};

// "HKEY_LOCAL_MACHINE" and its companions, matched without regard to case.
OVORVANE20_EXPORT std::optional<HKEY> RootKeyFromName(QStringView name);
OVORVANE20_EXPORT QString RootKeyName(HKEY root);
// "REG_SZ", "REG_DWORD", ...; other types as "REG_TYPE(<number>)".
OVORVANE20_EXPORT QString RegTypeName(uint32_t type);

// Every UTF-16 code unit as 2 bytes little-endian, and back (a trailing odd
// byte dropped); no terminator is added or looked for.
OVORVANE20_EXPORT QByteArray StringToUtf16Le(QStringView text);
OVORVANE20_EXPORT QString Utf16LeToString(const QByteArray& data);

OVORVANE20_EXPORT QByteArray RegStringData(QStringView text);
// The text up to the first zero character (a missing terminator is tolerated).
OVORVANE20_EXPORT QString RegDataString(const QByteArray& data);
OVORVANE20_EXPORT QByteArray RegMultiStringData(const QStringList& texts);
OVORVANE20_EXPORT QStringList RegDataMultiString(const QByteArray& data);
OVORVANE20_EXPORT QByteArray RegDwordData(uint32_t value);
OVORVANE20_EXPORT uint32_t RegDataDword(const QByteArray& data);  // data must hold 4 bytes
