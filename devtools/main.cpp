// ovworkbench: the developer workbench over the data components. It connects
// through the data components' defaults (the machine key the server editor
// writes); it is a developer's tool and not installed for planners.

#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "data/OVDataSet_CMP_Proxy.h"
#include "devtools/OVWorkbench_FRM.h"

namespace {

const char kUsage[] =
    "usage: ovworkbench [--table CLASS]... [--service NAME]... [--signal NAME]...\n"
    "\n"
    "The developer workbench: data components on the default connection chain\n"
    "(the data components' defaults in the machine hive) and the design dialogs\n"
    "run on them from the menus.\n"
    "\n"
    "  --table CLASS     a table over the object-server class\n"
    "  --service NAME    a server-service component of that service\n"
    "  --signal NAME     a signal component of that signal\n"
    "  --help            this text\n";

}  // namespace

// Arguments are checked before QApplication exists, so the help text and usage errors need no
// display. A switch meant for Qt itself also ends here as unknown.
int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QList<std::pair<QString, QString>> components;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& option = args[i];
    // An option takes the next argument as its name. A trailing "--table" with nothing after it
    // fails the bound check and ends in the unknown-argument branch with status 2.
    if ((option == u"--table" || option == u"--service" || option == u"--signal") && i + 1 < args.size()) {
      components.append({option, args[++i]});
    } else {
      std::fprintf(stderr, "ovworkbench: unknown argument '%s'\n%s", qPrintable(option), kUsage);
      return 2;
    }
  }
  QApplication app(argc, argv);
  int result = 0;
  {
    TOVWorkbenchForm form;
    // One Run covers the whole loop: an error raised for one component is shown and the later ones
    // are not added, but the window still opens.
    form.Run([&] {
      for (const auto& [option, name] : components) {
        if (option == u"--table")
          form.AddTable(name);
        else if (option == u"--service")
          form.AddDBService(name);
        else
          form.AddSignal(name);
      }
    });
    form.show();
    result = app.exec();
  }
  // The inner block has already destroyed the form, whose components connect through this chain,
  // so the chain goes last.
  FreeDefaultConnectionChain();
  return result;
}
