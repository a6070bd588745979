#pragma once
// Registry files: the text format of "Windows Registry Editor Version 5.00"
// (UTF-16 LE with a byte-order mark, or UTF-8) and of "REGEDIT4"
// (Windows-1252). An import is checked whole before anything is applied and
// is applied in one transaction per hive; export writes version 5 in UTF-16 LE.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "platform/registry/RegistryTypes.h"

class TRegistryHive;

// A malformed registry file: the line where the problem is, and what it is.
class OVORVANE20_EXPORT ERegistryFileError : public ERegistryException {
  OV_CLASS(ERegistryFileError, ERegistryException)
 public:
  ERegistryFileError(int line, const QString& problem);
  int Line() const { return m_line; }

 private:
  int m_line;
};

// A key named by its full path ("HKEY_CURRENT_USER\Software\..."), the path
// spelled as its keys were first written.
struct TRegistryKeyLocation {
  HKEY Root = 0;
  std::shared_ptr<TRegistryHive> Hive;
  int64_t Id = 0;
  QString Path;
};
// nullopt when the root is unknown or the key does not exist.
OVORVANE20_EXPORT std::optional<TRegistryKeyLocation> FindRegistryKey(const QString& fullPath);

// Raise ERegistryFileError for a malformed file (nothing of it is applied)
// and ERegistryException when the file cannot be read or written.
OVORVANE20_EXPORT void ImportRegistryData(const QByteArray& contents);
OVORVANE20_EXPORT void ImportRegistryFile(const QString& fileName);
// The key of that full path with its values and all its subkeys.
OVORVANE20_EXPORT QByteArray ExportRegistryData(const QString& fullPath);
OVORVANE20_EXPORT void ExportRegistryFile(const QString& fullPath, const QString& fileName);
