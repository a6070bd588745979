// orvane-load: creates a database of the embedded object server in
// ORVANE_DATA_DIR and loads a file of the text data format into it. Passwords
// come only from a file ("user<TAB>password" lines) given with --passwords or
// named by ORVANE_PASSWORDS_FILE; users without one cannot log on.

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <cstdio>

#include "orvane/server/Server.h"

namespace {

// Returns the exit status 1, so a caller can report and leave in one statement: return Fail(text).
int Fail(const QString& text) {
  std::fprintf(stderr, "orvane-load: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

// Declared ahead of main, which only turns what Run throws into a message and a status. By the
// time main's handler prints, the stack of Run, its QCoreApplication included, has been unwound.
int Run(int argc, char** argv);

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(QString::fromUtf8(e.what()));
  }
}

int Run(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Creates a database and loads a text data file into it."));
  parser.addHelpOption();
  const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Schema name."), QStringLiteral("name"),
                                  QStringLiteral("Orvane"));
  const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Schema version."),
                                   QStringLiteral("version"), QStringLiteral("2_008"));
  const QCommandLineOption passwords(QStringLiteral("passwords"),
                                     QStringLiteral("File of user<TAB>password lines (default: $ORVANE_PASSWORDS_FILE)."),
                                     QStringLiteral("file"));
  const QCommandLineOption postgres(
      QStringLiteral("postgres"),
      QStringLiteral("Makes the database on PostgreSQL at this libpq connection string (no password in it: the libpq "
                     "password file or PGPASSWORD gives it); the data folder's postgres.conf names it from then on."),
      QStringLiteral("conninfo"));
  parser.addOptions({schema, version, passwords, postgres});
  parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Name of the new database."));
  parser.addPositionalArgument(QStringLiteral("data"), QStringLiteral("Text data file to load."));
  // Ends the process itself for --help and for an unknown option, so the lines below see only a
  // command line that parsed.
  parser.process(app);
  if (parser.positionalArguments().size() != 2) return Fail(QStringLiteral("give a database name and a data file"));

  orvane::Passwords credentials;
  // The option wins over the environment variable, even when its value is empty; an empty name
  // from either source skips the reading and leaves credentials empty.
  const QString passwordFile =
      parser.isSet(passwords) ? parser.value(passwords) : qEnvironmentVariable("ORVANE_PASSWORDS_FILE");
  QString error;
  if (!passwordFile.isEmpty()) {
    const auto read = orvane::ReadPasswordFile(passwordFile, &error);
    // A password file that fails to read stops the run before any database is created.
    if (!read) return Fail(error);
    credentials = *read;
  }

  const auto& args = parser.positionalArguments();
  if (parser.isSet(postgres)) {
    orvane::PostgresSettings settings;
    QString refused;
    // The setting has the form NAME=conninfo, with the new database as NAME: for database plant
    // and --postgres "host=db" it is "plant=host=db". The settings are handed over before the
    // creation below, which has to know where the database goes.
    if (!orvane::AddPostgresSetting(settings, args[0] + u'=' + parser.value(postgres), &refused)) return Fail(refused);
    orvane::EmbeddedServer::Instance().SetPostgresSettings(settings);
  }
  const int32_t status = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
      parser.value(schema), parser.value(version), args[0], args[1], credentials, &error);
  // The error text is preferred and the bare number is the fallback: status 5 without a text
  // prints "plant: 5".
  if (status != 0) return Fail(QStringLiteral("%1: %2").arg(args[0], error.isEmpty() ? QString::number(status) : error));
  std::printf("orvane-load: created %s in %s\n", qPrintable(args[0]),
              qPrintable(orvane::EmbeddedServer::Instance().DataDirectory()));
  return 0;
}
