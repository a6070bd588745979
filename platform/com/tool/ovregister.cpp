// ovregister: registers the classes of modules in the machine hive (their
// DllRegisterServer), or with /u removes them (DllUnregisterServer).

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <cstdio>

#include "platform/com/SafeCall.h"
#include "platform/registry/ComRegistration.h"

namespace {

const char kUsage[] = "usage: ovregister [/u] <module>...   register (or with /u unregister) each module's classes\n";

void Print(FILE* stream, const QString& text) { std::fputs(text.toUtf8().constData(), stream); }

// 0 when the module did it, else 1 with the reason on standard error.
int Run(const QString& module, bool unregister) {
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  try {
    // Resolves a relative name against the current directory, so that the module loaded does not
    // depend on a library search path and the messages show the full path.
    const QString path = QFileInfo(module).absoluteFilePath();
    auto entry = reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, entryName));
    const HRESULT hr = entry();
    // Taken right after the call, before the result is tested, because a module may describe its
    // failure there; the system text for the code is the fallback.
    const std::optional<TErrorInfo> info = TakeErrorInfo();
    if (Failed(hr)) {
      Print(stderr, QStringLiteral("ovregister: %1 of \"%2\" failed: %3\n")
                        .arg(QLatin1String(entryName), path, info ? info->description : SysErrorMessage(hr)));
      return 1;
    }
    return 0;
  } catch (const Exception& e) {
    Print(stderr, QStringLiteral("ovregister: %1\n").arg(e.Message()));
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  // The switch counts only as the first argument, in either case; anywhere later it would be taken
  // for a module.
  const bool unregister = !args.isEmpty() && args.first().compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0;
  if (unregister) args.removeFirst();
  if (args.isEmpty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int result = 0;
  // A failure does not stop the loop: results of 0, 1 and 0 combine to 1.
  for (const QString& module : args) result |= Run(module, unregister);
  return result;
}
