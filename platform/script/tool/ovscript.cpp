// ovscript FILE: runs a VBScript file through the script control the
// scripter service uses. The script's statements run in order; Echo (also
// WScript.Echo) prints a line and MsgBox prints its prompt. At its end the
// script's variables are emptied, so Class_Terminate runs as in other hosts. An error stops
// the script with its file, line, number and text on standard error, and the
// exit code 1.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <cstdio>

#include "platform/script/ScriptControl.h"
#include "platform/script/ScriptHost.h"

namespace {

void PrintLine(FILE* to, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  std::fputc('\n', to);
  std::fflush(to);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    PrintLine(stderr, QStringLiteral("usage: ovscript FILE"));
    return 2;
  }
  QFile file(args[1]);
  if (!file.open(QIODevice::ReadOnly)) {
    PrintLine(stderr, QStringLiteral("ovscript: %1: %2").arg(args[1], file.errorString()));
    return 2;
  }
  const QByteArray bytes = file.readAll();
  // UTF-8 when the file is, else Latin-1 as the scripter service reads its modules.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString code = utf8(bytes);
  if (utf8.hasError()) code = QString::fromLatin1(bytes);
  if (code.startsWith(QChar(0xFEFF))) code.remove(0, 1);

  TScriptControl control;
  control.SetMessageBoxHandler([](const QString& prompt, int, const QString&) {
    PrintLine(stdout, prompt);
    return 1;  // vbOK
  });
  control.AddObject(QStringLiteral("WScript"), NewScriptEchoObject([](const QString& line) { PrintLine(stdout, line); }),
                    true);
  try {
    control.ExecuteStatement(code);
    control.ClearVariables();  // the script ends: its objects go
  } catch (const EScriptError& e) {
    const QString source = e.Source().isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : e.Source();
    PrintLine(stderr, QStringLiteral("%1(%2): %3 %4: %5").arg(args[1]).arg(e.Line()).arg(source).arg(e.Number()).arg(e.Description()));
    return 1;
  } catch (const std::exception& e) {
    PrintLine(stderr, QStringLiteral("ovscript: %1").arg(QString::fromUtf8(e.what())));
    return 1;
  }
  return 0;
}
