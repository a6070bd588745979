// orvane-demo: makes a demo planning database of the embedded object server
// in ORVANE_DATA_DIR (or the default data folder) and prints what it made.
// The users' passwords come from a file ("user<TAB>password" lines for admin,
// planner and viewer) given with --passwords or named by ORVANE_PASSWORDS_FILE.

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>

#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

namespace {

// Messages go to stderr, which keeps stdout for the summary; the returned 1 becomes the exit code.
int Fail(const QString& text) {
  std::fprintf(stderr, "orvane-demo: %s\n", qPrintable(text));
  return 1;
}

// Checks the whole command line before anything is made, then sets up PostgreSQL if asked, makes
// the database and prints the counts. Returns 0 on success and 1 after a message.
int Run(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Makes a demo planning database."));
  parser.addHelpOption();
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("small (a few hundred orders) or large."),
                                QStringLiteral("size"), QStringLiteral("small"));
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the data (a number)."),
                                QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption passwords(
      QStringLiteral("passwords"),
      QStringLiteral("File of user<TAB>password lines (default: $ORVANE_PASSWORDS_FILE)."), QStringLiteral("file"));
  const QCommandLineOption postgres(
      QStringLiteral("postgres"),
      QStringLiteral("Makes the database on PostgreSQL at this libpq connection string (no password in it: the libpq "
                     "password file or PGPASSWORD gives it); the data folder's postgres.conf names it from then on."),
      QStringLiteral("conninfo"));
  parser.addOptions({size, seed, passwords, postgres});
  parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Name of the new database."));
  // Ends the program itself after --help or on an unknown option, so the lines below see only
  // options that parsed.
  parser.process(app);
  if (parser.positionalArguments().size() != 1) return Fail(QStringLiteral("give one database name"));

  orvane::demo::Options options;
  if (!orvane::demo::ParseSize(parser.value(size), &options.size))
    return Fail(QStringLiteral("the size is small or large, not %1").arg(parser.value(size)));
  bool number = false;
  // The flag turns false for text that isn't a number, for a negative one and for one beyond 64
  // bits. Zero is accepted.
  options.seed = parser.value(seed).toULongLong(&number);
  if (!number) return Fail(QStringLiteral("the seed is a number, not %1").arg(parser.value(seed)));
  options.database = parser.positionalArguments().constFirst();
  // The option wins over the environment variable. With neither, the name stays empty and is
  // passed on as it is.
  options.passwordFile =
      parser.isSet(passwords) ? parser.value(passwords) : qEnvironmentVariable("ORVANE_PASSWORDS_FILE");
  QElapsedTimer clock;
  clock.start();
  // Holds the clock by reference, which works because both live until Run returns and the database
  // is made within it.
  options.progress = [&clock](int percent, const QString& step) {
    std::fprintf(stderr, "%6.2f s %3d%% %s\n", double(clock.elapsed()) / 1000, percent, qPrintable(step));
  };

  // The server must have the settings before CreateDemoDatabase runs. The setting is the database
  // name, an equals sign and the connection string; a refused one ends the run before anything is
  // made.
  if (parser.isSet(postgres)) {
    orvane::PostgresSettings settings;
    QString refused;
    if (!orvane::AddPostgresSetting(settings, options.database + u'=' + parser.value(postgres), &refused)) return Fail(refused);
    orvane::EmbeddedServer::Instance().SetPostgresSettings(settings);
  }
  orvane::demo::Made made;
  QString error;
  // Any result but 0 is a failure, with its text in error.
  if (orvane::demo::CreateDemoDatabase(options, &made, &error) != 0)
    return Fail(QStringLiteral("%1: %2").arg(options.database, error));
  std::printf("orvane-demo: made %s (%s, seed %llu) in %s\n", qPrintable(options.database),
              qPrintable(parser.value(size)), static_cast<unsigned long long>(options.seed),
              qPrintable(orvane::EmbeddedServer::Instance().DataDirectory()));
  // One line per class, then the total, in the same column widths so the numbers line up.
  for (const auto& [cls, count] : made.objectsPerClass) std::printf("  %-30s %8ld\n", qPrintable(cls), count);
  std::printf("  %-30s %8ld\n", "objects", made.objects);
  std::printf("in %.2f s (%.2f s of it writing the plan)\n", made.seconds, made.writingSeconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exceptions derived from std::exception that escape Run, such as the writer's Failure, end as a
  // message and exit code 1 instead of aborting the program.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(QString::fromUtf8(e.what()));
  }
}
