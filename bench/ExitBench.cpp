// The exit of the program with the Supply Plan open: starts the real program
// (logged on to a fresh small demo database, with a home and a registry of
// its own) with the Supply Plan applet on its command line, waits until its
// grid is shown, closes the main window as the window manager does
// (WM_DELETE_WINDOW) and times that close to the end of the process; a
// program still running 30 s after the close fails the benchmark. The close
// question is off in the profile (ProgramUnderTest.h). Under
// strace it also counts the forced syncs and the opens of the user hive
// during the exit. Needs an X display (xvfb-run -a). Usage:
//   bench_exit [runs] [bin folder]   (default 3 runs, the build's programs)

#include <xcb/xcb.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/ProgramUnderTest.h"

namespace {

const QString kSupplyPlanApplet = QStringLiteral("/Applet:{32B68603-6115-11D1-BEE9-00805F5AAA72}");
// Errors end the benchmark (WindowsOf has no program of its own to name them).
[[noreturn]] void Fail(const QString& text) {
  std::fprintf(stderr, "bench_exit: %s\n", qPrintable(text));
  std::exit(1);
}

// The mapped top-level windows of the process, by their titles; with close,
// each is closed as a window manager would close it.
QStringList WindowsOf(qint64 pid, bool close) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) Fail(QStringLiteral("no X display"));
  auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return result;
  };
  const xcb_atom_t wmPid = atom("_NET_WM_PID"), protocols = atom("WM_PROTOCOLS"), deleteWindow = atom("WM_DELETE_WINDOW");
  const xcb_atom_t wmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  QStringList titles;
  for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
    const xcb_window_t window = xcb_query_tree_children(tree)[i];
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool ours = property && xcb_get_property_value_length(property) == 4 &&
                      *static_cast<uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid);
    free(property);
    if (!mapped || !ours) continue;
    xcb_get_property_reply_t* name =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, wmName, utf8, 0, 256), nullptr);
    titles << (name ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                        xcb_get_property_value_length(name))
                    : QString());
    free(name);
    if (!close) continue;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has taken the close before the connection ends: a request still unread when
    // the client hangs up may be dropped with the connection.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event)))) {
      const int code = error->error_code;
      free(error);
      Fail(QStringLiteral("the close was refused by the X server (error %1)").arg(code));
    }
  }
  free(tree);
  xcb_flush(connection);
  xcb_disconnect(connection);
  return titles;
}

class TBench {
 public:
  explicit TBench(const QString& bin) : m_program(bin, "bench_exit") {}

  QString Path(const char* name) const { return m_program.Path(name); }
  void Prepare() { m_program.Prepare(QStringLiteral(OV_BUILD_MACHINE_HIVE)); }

  // One start to the shown grid and one exit; the exit's milliseconds, and
  // with a trace file, the trace from the moment the close was sent.
  double StartAndExit(const QString& trace, double* closeSentAt) {
    const QString dump = Path("grid.txt");
    QFile::remove(dump);
    QProcessEnvironment env = m_program.Environment();
    env.insert(QStringLiteral("OV_TEST_GRID_DUMP"), dump);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString binary = m_program.Binary();
    if (trace.isEmpty())
      program.start(binary, {kSupplyPlanApplet});
    else
      program.start(QStringLiteral("strace"), {QStringLiteral("-f"), QStringLiteral("-ttt"), QStringLiteral("-e"),
                                               QStringLiteral("trace=fsync,fdatasync,openat"), QStringLiteral("-o"),
                                               trace, binary, kSupplyPlanApplet});
    if (!program.waitForStarted()) Fail(QStringLiteral("cannot start the program"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(dump) && program.state() == QProcess::Running && waited.elapsed() < 120000)
      program.waitForFinished(50);
    if (!QFile::exists(dump)) Fail(QStringLiteral("the Supply Plan's grid was not shown"));
    QThread::msleep(2000);  // the rest of the start's idle work
    qint64 pid = program.processId();
    if (!trace.isEmpty()) {
      // The program is strace's child.
      QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
      if (children.open(QIODevice::ReadOnly)) pid = children.readAll().trimmed().split(' ').value(0).toLongLong();
    }
    // Timed from the first close, which must end the program.
    QElapsedTimer exit;
    exit.start();
    if (closeSentAt) *closeSentAt = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    if (WindowsOf(pid, true).isEmpty()) Fail(QStringLiteral("no window of the program found"));
    if (!program.waitForFinished(30000))
      Fail(QStringLiteral("the program ignored the close: still running 30 s after it; its windows: ") +
           WindowsOf(pid, false).join(QStringLiteral(", ")));
    return exit.nsecsElapsed() / 1e6;
  }

 private:
  TProgramUnderTest m_program;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const QString bin = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QStringLiteral(OV_BIN_DIR);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) Fail(QStringLiteral("needs an X display: run it under xvfb-run -a"));
  TBench bench(bin);
  bench.Prepare();
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) times.push_back(bench.StartAndExit({}, nullptr));
  std::sort(times.begin(), times.end());
  std::printf("exit with the Supply Plan open: best %.1f ms, median %.1f ms over %d runs\n", times.front(),
              times[times.size() / 2], runs);
  if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
    std::printf("(no strace: syncs not counted)\n");
    return 0;
  }
  const QString trace = bench.Path("trace.txt");
  double closeSentAt = 0;
  bench.StartAndExit(trace, &closeSentAt);
  QFile file(trace);
  file.open(QIODevice::ReadOnly);
  int syncs = 0, userHiveOpens = 0;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    // "<pid> <seconds.micros> <call>(...)"
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 3 || fields[1].toDouble() < closeSentAt) continue;
    if (fields[2].startsWith("fsync(") || fields[2].startsWith("fdatasync(")) ++syncs;
    if (fields[2].startsWith("openat(") && line.contains("/user.db\"")) ++userHiveOpens;
  }
  std::printf("during the exit: %d forced syncs (fsync, fdatasync), the user hive opened %d times\n", syncs,
              userHiveOpens);
  return 0;
}
