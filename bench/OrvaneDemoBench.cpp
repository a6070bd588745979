// Makes the demo databases and prints the time each took (the small one
// should take under 2 s, the large one under 60 s), with its objects and orders.
// Usage: bench_orvane_demo [small|large|both]   (default both)

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cstdio>

#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

namespace {

// Times orvane::demo::CreateDemoDatabase against an embedded server whose data folder lies in a
// temporary directory, removed when main returns. main points ORVANE_DATA_DIR there before it
// starts the server, then calls Make once for each size asked for; the first size that fails ends
// the run with status 1. Make writes a password file with a new random password per demo user, has
// the database made from it and prints the result. The target is printed for comparison and does
// not affect the exit status.
int Make(const QTemporaryDir& dir, orvane::demo::Size size) {
  const bool large = size == orvane::demo::Size::Large;
  QFile passwords(dir.filePath(QStringLiteral("passwords")));
  if (!passwords.open(QIODevice::WriteOnly)) return 1;
  for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
    passwords.write(QByteArray(user) + '\t' + QUuid::createUuid().toByteArray() + '\n');
  passwords.close();
  orvane::demo::Options options;
  options.size = size;
  options.database = large ? QStringLiteral("demo-large") : QStringLiteral("demo");
  options.passwordFile = passwords.fileName();
  orvane::demo::Made made;
  QString error;
  if (orvane::demo::CreateDemoDatabase(options, &made, &error) != 0) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(options.database), qPrintable(error));
    return 1;
  }
  long orders = 0;
  // BOCustomerOrder is left out because its lines are counted instead: one customer order with
  // three lines adds 3, not 4.
  for (const auto& [cls, count] : made.objectsPerClass)
    if (cls == u"BOCustomerOrderLine" || cls == u"BOForecast" || (cls.endsWith(u"Order") && cls != u"BOCustomerOrder"))
      orders += count;
  std::printf("%-6s demo database: %7ld objects, %6ld orders, made in %6.2f s (target under %d s), "
              "%.2f s of it writing the plan\n",
              large ? "large" : "small", made.objects, orders, made.seconds, large ? 60 : 2, made.writingSeconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray which = argc > 1 ? argv[1] : "both";
  if (argc > 2 || (which != "small" && which != "large" && which != "both")) {
    std::fprintf(stderr, "usage: %s [small|large|both]\n", argv[0]);
    return 2;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
  orvane::EmbeddedServer::Instance().Start();
  if (which != "large" && Make(dir, orvane::demo::Size::Small)) return 1;
  if (which != "small" && Make(dir, orvane::demo::Size::Large)) return 1;
  return 0;
}
