// orvane-server: the object server as a process of its own. It serves the
// databases of ORVANE_DATA_DIR to clients over a Unix domain socket and, with
// --listen, over TCP with TLS only, in the foreground, logging a line per logon, logoff and refused connection, until
// SIGTERM or SIGINT: then the sessions are told, their transactions rolled
// back and the databases closed.

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "orvane/remote/Listener.h"
#include "orvane/remote/Protocol.h"
#include "orvane/remote/Tls.h"
#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"

namespace {

// Used by main and handed to both listeners, which run on threads of their own: the mutex keeps
// one line from being mixed into another, and the flush puts it out even if the process ends right
// after.
void Log(const QString& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s orvane-server: %s\n",
               qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)), qPrintable(line));
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // The signals that stop the server are taken by sigwait below, on no other thread.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  // A thread inherits the signal mask of the thread that starts it, so this has to come before any
  // thread is started. A thread with SIGTERM unblocked could take the signal with its default
  // action, which ends the process without the orderly stop at the end of main.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  // A client that resets its connection fails the write to it (TLS writes
  // with write(2), which would raise SIGPIPE); it does not end the server.
  std::signal(SIGPIPE, SIG_IGN);

  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Serves the databases of ORVANE_DATA_DIR to client programs."));
  parser.addHelpOption();
  const QCommandLineOption socket(QStringLiteral("socket"),
                                  QStringLiteral("Unix domain socket (default: %1).").arg(orvane::remote::DefaultSocketPath()),
                                  QStringLiteral("path"), orvane::remote::DefaultSocketPath());
  parser.addOption(socket);
  const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Also takes TLS connections on ADDRESS:PORT."),
                                  QStringLiteral("address:port"));
  const QCommandLineOption certificate(QStringLiteral("certificate"),
                                       QStringLiteral("The server's certificate (PEM) for --listen."), QStringLiteral("file"));
  const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The certificate's private key (PEM)."),
                               QStringLiteral("file"));
  const QCommandLineOption makeCertificate(
      QStringLiteral("make-certificate"),
      QStringLiteral("Writes a self-signed certificate.pem and key.pem for this host into the folder, and ends."),
      QStringLiteral("folder"));
  parser.addOptions({listen, certificate, key, makeCertificate});
  const QCommandLineOption postgres(
      QStringLiteral("postgres"),
      QStringLiteral("The database NAME lives on PostgreSQL at the libpq connection string (NAME * for the databases "
                     "made from now on); repeatable, over the data folder's postgres.conf. No password in it: the "
                     "libpq password file or PGPASSWORD gives it."),
      QStringLiteral("NAME=conninfo"));
  parser.addOption(postgres);
  // What a caller may cost the server (defaults in orvane/README.md).
  const orvane::remote::ServerLimits defaults;
  const QCommandLineOption maxConnections(QStringLiteral("max-connections"),
                                          QStringLiteral("Connections at once (default %1).").arg(defaults.connections),
                                          QStringLiteral("count"));
  const QCommandLineOption maxAnonymous(
      QStringLiteral("max-anonymous-per-peer"),
      QStringLiteral("Connections of one peer not logged on yet (default %1).").arg(defaults.anonymousPerPeer),
      QStringLiteral("count"));
  // The limit is held in milliseconds and shown in seconds; dividing by 1000.0 keeps the fraction,
  // so 1500 ms reads as 1.5.
  const QCommandLineOption logonTimeout(
      QStringLiteral("logon-timeout"),
      QStringLiteral("Seconds a connection has to log on (default %1).").arg(defaults.logonTimeout.count() / 1000.0),
      QStringLiteral("seconds"));
  const QCommandLineOption maxMessage(
      QStringLiteral("max-message-before-logon"),
      QStringLiteral("The largest message before the logon, in bytes (default %1).").arg(defaults.messageBeforeLogon),
      QStringLiteral("bytes"));
  const QCommandLineOption passwordDelay(
      QStringLiteral("password-delay"),
      QStringLiteral("Seconds a check waits after a failed one, doubling per failure (default %1).")
          .arg(defaults.firstPasswordDelay.count() / 1000.0),
      QStringLiteral("seconds"));
  const QCommandLineOption passwordDelayMax(
      QStringLiteral("password-delay-max"),
      QStringLiteral("The longest of those waits (default %1).").arg(defaults.lastPasswordDelay.count() / 1000.0),
      QStringLiteral("seconds"));
  const QCommandLineOption workers(
      QStringLiteral("workers"),
      QStringLiteral("Threads that answer requests, whatever the connections (default the number of cores)."),
      QStringLiteral("count"));
  parser.addOptions({maxConnections, maxAnonymous, logonTimeout, maxMessage, passwordDelay, passwordDelayMax, workers});
  parser.process(app);
  orvane::remote::ServerLimits limits;
  {
    // Shared by both lambdas and only ever set to false, so every option is looked at before the
    // one refusal below.
    bool ok = true;
    // Takes whole numbers from 1 up: "0", "-3" and "many" are refused, and an option not given
    // keeps its default. The parameter is auto& so that one lambda serves limits of different
    // integer types, with the cast going to the type of the field.
    auto count = [&](const QCommandLineOption& option, auto& into) {
      if (!parser.isSet(option)) return;
      bool good = false;
      const qlonglong v = parser.value(option).toLongLong(&good);
      if (!good || v < 1) ok = false;
      else into = std::remove_reference_t<decltype(into)>(v);
    };
    // Takes fractions and, unlike count, zero; the upper end is 86400 seconds, one day. The value
    // is cut to whole milliseconds: "0.25" becomes 250 ms, "0.0015" becomes 1 ms.
    auto seconds = [&](const QCommandLineOption& option, std::chrono::milliseconds& into) {
      if (!parser.isSet(option)) return;
      bool good = false;
      const double v = parser.value(option).toDouble(&good);
      if (!good || v < 0 || v > 86400) ok = false;
      else into = std::chrono::milliseconds(qint64(v * 1000));
    };
    count(maxConnections, limits.connections);
    count(maxAnonymous, limits.anonymousPerPeer);
    count(maxMessage, limits.messageBeforeLogon);
    seconds(logonTimeout, limits.logonTimeout);
    seconds(passwordDelay, limits.firstPasswordDelay);
    seconds(passwordDelayMax, limits.lastPasswordDelay);
    count(workers, limits.workers);
    if (!ok) {
      Log(QStringLiteral("a limit that is no positive number"));
      return 1;
    }
  }

  // Handled before the first use of EmbeddedServer, so a certificate can be made without the
  // object server being brought into it.
  if (parser.isSet(makeCertificate)) {
    QString error;
    if (!orvane::remote::MakeCertificate(parser.value(makeCertificate), error)) {
      Log(error);
      return 1;
    }
    Log(QStringLiteral("wrote certificate.pem and key.pem into %1").arg(parser.value(makeCertificate)));
    return 0;
  }

  OAUseWideStrings(0);
  {
    orvane::PostgresSettings settings;
    for (const QString& setting : parser.values(postgres)) {
      QString error;
      if (!orvane::AddPostgresSetting(settings, setting, &error)) {
        // Names the setting by the part before its first '=': "plant=host=db" is logged as plant.
        // Without a '=' indexOf gives -1, and left(-1) is the whole text.
        Log(QStringLiteral("--postgres %1: %2").arg(setting.left(setting.indexOf(u'=')), error));
        return 1;
      }
    }
    // Comes before PostgresPlaces and before the first connection, so both find the command line's
    // settings in place.
    orvane::EmbeddedServer::Instance().SetPostgresSettings(std::move(settings));
  }
  if (!orvane::EmbeddedServer::Instance().Running()) {
    Log(QStringLiteral("the server did not start"));
    return 1;
  }
  // A settings file that cannot be read is said at once, not at the first logon.
  try {
    orvane::EmbeddedServer::Instance().PostgresPlaces();
  } catch (const std::exception& e) {
    Log(QString::fromUtf8(e.what()));
    return 1;
  }
  // Only this listener gets the limits; the TLS listener below passes its connections on to it.
  // Both objects are declared before the threads that refer to them and outlive them, since the
  // threads are joined before main returns.
  orvane::remote::Listener listener(Log, limits);
  QString error;
  // TCP listens before the socket: a client that finds the socket finds the port too.
  orvane::remote::TlsListener network(Log);
  // Without --listen the && stops here: nothing listens on TCP, and --certificate and --key are
  // not looked at.
  if (parser.isSet(listen) &&
      !network.Listen(parser.value(listen), parser.value(certificate), parser.value(key), error)) {
    Log(error);
    orvane::EmbeddedServer::Instance().Stop();
    return 1;
  }
  // No accepting thread runs until both Listen calls have succeeded, so the failure paths can
  // return without a join. They do have to stop the embedded server, which is running by now.
  if (!listener.Listen(parser.value(socket), error)) {
    Log(error);
    orvane::EmbeddedServer::Instance().Stop();
    return 1;
  }
  Log(QStringLiteral("serving %1 on %2")
          .arg(orvane::EmbeddedServer::Instance().DataDirectory(), parser.value(socket)));
  // Stays empty without --listen; the shutdown tells the two cases apart by joinable().
  std::thread acceptingTls;
  if (parser.isSet(listen)) {
    Log(QStringLiteral("serving over TLS on %1").arg(parser.value(listen)));
    // Run stays on this thread and calls the lambda for an accepted connection, which goes to the
    // same Listener as the local ones, along with the TLS context that network owns.
    acceptingTls = std::thread([&] { network.Run([&](int fd, const QString& peer) { listener.ServeTls(fd, network.Context(), peer); }); });
  }
  std::thread accepting([&] { listener.Run(); });
  int signal = 0;
  // Holds the main thread until a stop signal comes. sigwait needs the signals blocked, as done at
  // the top; one that arrived during the start has stayed pending and is taken here at once, so
  // the server then stops in the usual order.
  sigwait(&stops, &signal);
  Log(QStringLiteral("stopping"));
  // No new connection, then the sessions told and ended.
  if (acceptingTls.joinable()) {
    // Has to come before the join, which waits for network.Run to return. Only the accepting ends
    // here; network itself is stopped further down, after the listener whose TLS sessions were
    // given its context.
    network.StopAccepting();
    acceptingTls.join();
  }
  // Same order as above: stop first, then join, because accepting ends only when listener.Run
  // returns.
  listener.Stop();
  accepting.join();
  network.Stop();
  // Last of all, when both listeners have been stopped and no accepting thread is left to bring in
  // work for the databases.
  orvane::EmbeddedServer::Instance().Stop();
  Log(QStringLiteral("stopped"));
  return 0;
}
