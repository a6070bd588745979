// ovreg: the registry editor of this platform for scripts and the program's
// start-up import. Keys are full paths ("HKEY_CURRENT_USER\Software\...";
// HKCU, HKLM and HKCR for short).

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <cstdio>

#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryHive.h"

namespace {

const char kUsage[] =
    "usage: ovreg import <file>          merge a registry file into the hives\n"
    "       ovreg export <key> <file>    write the key and its subkeys (\"-\": standard output)\n"
    "       ovreg list <key>             one line per value: key, name, type, data (tab-separated)\n"
    "       ovreg protect <key> <name>   store the line on standard input as a string value sealed\n"
    "                                    with the machine's key (in base64)\n";

// Only the first path segment is compared, whole and without regard to case, so a longer name that
// merely begins with HKCU is left as it is. In "hkcu\Software\X" the root is "hkcu"; the rest from
// index 4, "\Software\X", is appended to "HKEY_CURRENT_USER".
QString ExpandRootShortName(const QString& path) {
  static const std::pair<const char*, const char*> shortNames[] = {
      {"HKCU", "HKEY_CURRENT_USER"}, {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCR", "HKEY_CLASSES_ROOT"}};
  const QString root = path.section(QLatin1Char('\\'), 0, 0);
  for (const auto& [shortName, name] : shortNames)
    if (root.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0)
      return QLatin1String(name) + path.mid(root.size());
  return path;
}

// Text on one line: tabs and line breaks shown as \t, \n and \r.
QString OneLine(QString text) {
  return text.replace(QLatin1Char('\t'), QLatin1String("\\t"))
      .replace(QLatin1Char('\n'), QLatin1String("\\n"))
      .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// A REG_DWORD whose data is not 4 bytes long leaves the switch and is shown as hex, like the types
// without a case, because RegDataDword needs 4 bytes. The bytes 2A 00 00 00 give 0x0000002a as
// REG_DWORD and 2a000000 as REG_BINARY.
QString DataText(const TRegistryValue& v) {
  switch (v.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return OneLine(RegDataString(v.Data));
    case REG_MULTI_SZ:
      return OneLine(RegDataMultiString(v.Data).join(QLatin1String("\\0")));
    case REG_DWORD:
      if (v.Data.size() == 4) return QStringLiteral("0x%1").arg(RegDataDword(v.Data), 8, 16, QLatin1Char('0'));
      break;
  }
  return QString::fromLatin1(v.Data.toHex());
}

void Print(FILE* stream, const QString& text) { std::fputs(text.toUtf8().constData(), stream); }

// Throws rather than returning an empty optional, so List can dereference the result without a
// check; main turns the exception into a message and exit code 1.
std::optional<TRegistryKeyLocation> ExistingKey(const QString& path) {
  auto key = FindRegistryKey(path);
  if (!key) throw ERegistryException(QStringLiteral("The registry key \"%1\" does not exist").arg(path));
  return key;
}

int List(const QString& path) {
  const auto key = ExistingKey(path);
  for (const TRegistryValue& v : key->Hive->Values(key->Id)) {
    const QString name = v.Name.isEmpty() ? QStringLiteral("@") : OneLine(v.Name);
    Print(stdout, QStringList{key->Path, name, RegTypeName(v.Type), DataText(v)}.join(QLatin1Char('\t')) +
                      QLatin1Char('\n'));
  }
  return 0;
}

int Export(const QString& path, const QString& fileName) {
  if (fileName != QLatin1String("-")) {
    ExportRegistryFile(path, fileName);
    return 0;
  }
  const QByteArray data = ExportRegistryData(path);
  // A short write ends with exit code 1 but no message, as nothing is thrown here.
  return std::fwrite(data.constData(), 1, size_t(data.size()), stdout) == size_t(data.size()) ? 0 : 1;
}

// The value comes on standard input so that it is never on a command line:
// one line, its line break dropped.
int Protect(const QString& path, const QString& name) {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) throw ERegistryException(QStringLiteral("Cannot read standard input"));
  QByteArray value = input.readAll();
  // The line feed goes first because a carriage return stands before it: "abc\r\n" becomes
  // "abc\r", then "abc". Only one line break is dropped, so "abc\n\n" still holds a line feed and
  // is refused. All input checks come before the registry is touched, so refused input stores
  // nothing.
  if (value.endsWith('\n')) value.chop(1);
  if (value.endsWith('\r')) value.chop(1);
  if (value.contains('\n')) throw ERegistryException(QStringLiteral("Standard input holds more than one line"));
  if (value.isEmpty()) throw ERegistryException(QStringLiteral("Standard input holds no value to protect"));
  const QString root = path.section(QLatin1Char('\\'), 0, 0);
  const std::optional<HKEY> rootKey = RootKeyFromName(root);
  if (!rootKey) throw ERegistryException(QStringLiteral("\"%1\" is not a root key").arg(root));
  TRegistry registry;
  registry.SetRootKey(*rootKey);
  // The key is opened by its path below the root, with a leading backslash: the root of
  // "HKEY_CURRENT_USER\Software\X" has 17 characters, so mid(18) gives "Software\X" and the key
  // opened is "\Software\X".
  if (!registry.OpenKey(QLatin1Char('\\') + path.mid(root.size() + 1), true))
    throw ERegistryException(QStringLiteral("Cannot open the registry key \"%1\"").arg(path));
  registry.WriteString(name, ProtectMachineText(value));
  value.fill('\0');
  return 0;
}

}  // namespace

// Exit codes: 0 when the command is done, 1 when it fails, 2 with the usage text when the command
// is unknown or its argument count does not match exactly. Without arguments, value(0) gives an
// empty string, which matches no command.
int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const QString command = args.value(0);
  try {
    if (command == QLatin1String("import") && args.size() == 2) {
      ImportRegistryFile(args[1]);
      return 0;
    }
    if (command == QLatin1String("export") && args.size() == 3) return Export(ExpandRootShortName(args[1]), args[2]);
    if (command == QLatin1String("list") && args.size() == 2) return List(ExpandRootShortName(args[1]));
    if (command == QLatin1String("protect") && args.size() == 3) return Protect(ExpandRootShortName(args[1]), args[2]);
  } catch (const Exception& e) {
    Print(stderr, QStringLiteral("ovreg: %1\n").arg(e.Message()));
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
