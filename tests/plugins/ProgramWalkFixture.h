/*
 * Drives a real main window from inside the test, on temporary directories and a database of its
 * own. Walk starts the program, collects the applets from the tool's tree and lets WalkApplet
 * open, scan, press and close each of them. A press runs nested dialog loops that call back into
 * Answer, which is steered by m_round, m_closing and m_exiting and reports to PressTwice through
 * m_dialogsThisPress and m_okOffered. Note puts what is seen into the current row m_row and
 * collects faults, which Walk raises at its end. A watchdog thread ends the process when a step
 * overruns its time.
 */
#pragma once
// The walk over every applet of the program as a user makes it: the real main
// window on a profile the build writes, logged on as one of the demo's users
// to a fresh copy of the small demo, every applet of the Applets tool opened
// from the tool's tree, its enabled toolbar buttons and "..." lookups pressed,
// its page tabs shown, and closed again; at the end every applet is open
// together and File > Exit > Yes must end the program in time.
//
// Every dialog is answered: message boxes with their Cancel (or No, or OK)
// button, a dialog a button opened once with Cancel and, where it offers an
// enabled OK, once more with OK (a lookup with its first entry). What appears
// is kept per applet and written as a table beside the test's output, line by
// line, so that a crash leaves the table up to the applet that crashed.

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVModalForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "orvane/server/Server.h"
#include "pickers/LookupForm_FRM.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryHive.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Help.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/application/OVAppletToolForm_FRM.h"
#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/data/DemoDatabase.h"
#include "tests/plugins/ProfileModules.h"
#include "tests/support/DatabaseStore.h"

namespace walk {

// The children of a kind: the platform's classes are not all Qt meta classes, so
// findChildren's cast cannot tell them apart.
template <class T>
QList<T*> ChildrenOf(const QObject* parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  // The result is a snapshot of plain pointers: it does not notice a child that is deleted
  // afterwards, which matters to a caller that runs events while going through it.
  QList<T*> found;
  for (QObject* child : parent->findChildren<QObject*>(QString(), options))
    if (auto* t = dynamic_cast<T*>(child)) found << t;
  return found;
}

// The user the walk's main window logs on as.
inline QString& LogonUser() {
  // StartProgram sets this before it creates the form, because TWalkBrowser reads it from
  // CommandLineArguments.
  static QString user;
  return user;
}

class TWalkBrowser : public TOVQuorvinBrowserForm {
  OV_CLASS(TWalkBrowser, TOVQuorvinBrowserForm)
 public:
  using TOVQuorvinBrowserForm::TOVQuorvinBrowserForm;
  bool Terminated = false;

 protected:
  QStringList CommandLineArguments() override {
    return {QStringLiteral("OVQuorvin"), QStringLiteral("/Autologon"), QStringLiteral("/HostName:"),
            QStringLiteral("/DatabaseName:demo"), QStringLiteral("/UserName:") + LogonUser(),
            QStringLiteral("/UserPassword:")};
  }
  // Only records the request, since the test process has to outlive the program it hosts; Exit
  // polls the flag.
  void TerminateApplication() override { Terminated = true; }
};
inline const TFormResourceRegistration walkBrowserResource(TWalkBrowser::StaticClass(), [](TComponent&) {});

// Runs the posted work until the event loop has been idle a while (at most maxMs).
inline void Idle(int maxMs = 3000) {
  // Idle means four passes in a row without an event, each followed by a sleep of 5 ms, so about
  // 20 ms of quiet; one busy pass starts the count again. The time limit is looked at between
  // passes only: a modal loop nested in processEvents can hold this function longer than maxMs.
  QElapsedTimer timer;
  timer.start();
  int quiet = 0;
  while (quiet < 4 && timer.elapsed() < maxMs) {
    QCoreApplication::sendPostedEvents();
    const bool busy = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
    if (busy) {
      quiet = 0;
    } else {
      ++quiet;
      QThread::msleep(5);
    }
  }
  // Deferred deletions are not delivered by a plain processEvents at this loop level, so they are
  // asked for by type. A widget held before a call of Idle may therefore be gone after it, which
  // is why callers keep QPointers and test them again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every table of a database file as its sorted rows, leaving out the columns
// a logon or the server's own signal evaluation write.
inline std::map<QString, QStringList> Snapshot(const QString& path, const QSet<QString>& ignoredColumns,
                                               const QSet<QString>& ignoredTables) {
  std::map<QString, QStringList> tables;
  sqlite3* db = nullptr;
  // Opened for reading only, so that taking a snapshot cannot itself change the database that is
  // compared.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    // SQLite normally hands out a connection even when the open fails, and it has to be closed all
    // the same.
    sqlite3_close(db);
    return tables;
  }
  QStringList names;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW)
    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  for (const QString& name : std::as_const(names)) {
    if (ignoredTables.contains(name) || name.startsWith(QStringLiteral("sqlite_"))) continue;
    sqlite3_stmt* rows = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + name.toUtf8() + "\"";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) != SQLITE_OK) continue;
    // The entry is made before the first row is read, so an empty table is in the map too and is
    // not taken for a new table once it gets rows.
    QStringList& lines = tables[name];
    while (sqlite3_step(rows) == SQLITE_ROW) {
      QStringList cells;
      for (int c = 0; c < sqlite3_column_count(rows); ++c) {
        const QString column = QString::fromUtf8(sqlite3_column_name(rows, c));
        // An ignored column is given either bare, as lastLogin, which leaves it out of every
        // table, or with its table, as c_SIGInstance.state, which leaves it out of that table
        // only.
        if (ignoredColumns.contains(column) || ignoredColumns.contains(name + u'.' + column)) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, c));
        // SQLite returns a null pointer for NULL. Writing it as <null> keeps it apart from an
        // empty text, so a change from one to the other shows: name= against name=<null>.
        cells << column + u'=' + (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
      }
      lines << cells.join(u'|');
    }
    sqlite3_finalize(rows);
    // Without an ORDER BY the rows may come in any order; sorting makes two snapshots comparable
    // as lists.
    lines.sort();
  }
  sqlite3_close(db);
  return tables;
}

// What the walk saw of one applet.
struct TWalkRow {
  QString Module, Verb;
  // For an applet, that it came up; for the start, that the startup was completed; for an exit
  // row, that the program ended.
  bool Opened = false;
  // Counts the page tabs shown, the key steps in lists, the radio buttons clicked and the presses
  // of buttons and lookups.
  int Actions = 0;
  QStringList Messages = {};
  double Seconds = 0;
};

// Stops the process when a step does not end by its deadline: a hang of the
// walk (nested loops on the GUI thread) cannot be left by the walk itself.
class TWatchdog {
 public:
  // The comma expression installs the crash handlers while m_installed is initialised, which is
  // before m_thread starts, since members are initialised in the order of their declaration.
  TWatchdog()
      : m_installed((InstallCrashReport(), true)), m_thread([this] {
          std::unique_lock<std::mutex> lock(m_mutex);
          while (!m_stop) {
            // The wait gives the mutex free, so Start, Stop and SetDetail get in meanwhile. Start
            // does not wake the thread: a look every 200 ms is fine enough for deadlines counted
            // in seconds.
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            // A default time point stands for no step under way, so nothing is timed between Stop
            // and the next Start.
            if (m_stop || m_deadline == Clock::time_point()) continue;
            if (Clock::now() > m_deadline) {
              std::fprintf(stderr, "\nWALK FAILURE: %s did not end within %d s\nlast seen: %s\n", m_step.c_str(),
                           m_seconds, m_detail.c_str());
              std::fflush(stderr);
              if (qEnvironmentVariableIsSet("OV_WALK_ABORT")) std::abort();  // for a debugger's backtrace
              // Leaves without running destructors or exit handlers, which could wait for the very
              // GUI thread that hangs.
              std::_Exit(3);
            }
          }
        }) {}
  ~TWatchdog() {
    {
      // The flag is set under the mutex and the thread is joined before the members go: the thread
      // uses them, and destroying a thread that is still joinable would terminate the process.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  // There is one deadline only. A second Start replaces the first, and Stop clears whatever
  // stands, so timed steps cannot be nested.
  void Start(const QString& step, int seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = step.toStdString();
    m_seconds = seconds;
    m_deadline = Clock::now() + std::chrono::seconds(seconds);
  }
  void Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deadline = Clock::time_point();
  }
  void SetDetail(const QString& detail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_detail = detail.toStdString();
    // At most 2047 bytes are copied, which leaves room for the closing zero: a detail of 3000
    // bytes is cut to 2047, one of 100 is kept whole. The copy exists because a signal handler can
    // neither take the mutex nor rely on a std::string.
    const size_t n = std::min(m_detail.size(), sizeof(CrashDetail()) - 1);
    std::memcpy(CrashDetail(), m_detail.data(), n);
    CrashDetail()[n] = 0;
  }
  // What a crash says of the step it ended (the sanitizers keep their own reports).
  static char (&CrashDetail())[2048] {
    // Returned as a reference to the array, not as a pointer, so that sizeof on the call gives
    // 2048 in SetDetail.
    static char detail[2048] = "";
    return detail;
  }
  static void InstallCrashReport() {
#if !defined(__SANITIZE_ADDRESS__)
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      std::signal(signal, [](int number) {
        char head[64];
        // The text goes out through write instead of stdio, whose locks or buffers may be in use
        // at the moment of the crash.
        const int n = std::snprintf(head, sizeof head, "\nWALK FAILURE: crash (signal %d) while: ", number);
        (void)!::write(2, head, size_t(n));
        (void)!::write(2, CrashDetail(), std::strlen(CrashDetail()));
        (void)!::write(2, "\n", 1);
        // With the default action restored, raising the signal again ends the process by that
        // signal, so whoever started the test still sees a crash and not a normal exit.
        std::signal(number, SIG_DFL);
        std::raise(number);
      });
#endif
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  Clock::time_point m_deadline;
  std::string m_step, m_detail;
  int m_seconds = 0;
  bool m_installed;
  // Stays the last member: the thread starts in the constructor and uses the mutex, the condition
  // and the deadline at once, so these must have been made before it.
  std::thread m_thread;
};

// Slower under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 4;
#else
// Multiplies the time limits of the watchdog and of Exit: the 60 s for one applet stay 60 here and
// become 240 under the sanitizer.
inline constexpr int kSlowdown = 1;
#endif

struct TWalkSettings {
  // Also begins the file names of the pictures.
  QString Name;          // of the table's file
  QString RegistryFile;  // the profile
  // Modules registered besides those of kProfileModules, by the same kind of name; one that fails
  // to register ends the start.
  QStringList OtherModules;
  QString User;
  QStringList Groups;  // the Applets tool's modules to walk; empty for every one
  // Makes Walk compare the database with its state after the logon, and lets Answer accept an
  // error that reports read-only access.
  bool NothingWritten = false;
  QString Only;                     // the applets whose "module / applet" contains it; else OV_WALK_ONLY
  bool DialogsCloseAtOnce = false;  // a dialog asked again after its answer is a failure
};

// A test either calls Walk for the whole round, or StartProgram and then the single pieces, with
// StartRow to open a row for what its dialogs show and ExitProgram to end.
class ProgramWalk : public ::testing::Test {
 protected:
  void TearDown() override {
    if (browser) {
      // Closing comes first, then the deletions it posted are delivered; only a window that is
      // still there after both is freed directly. The dialog hook is still installed, so a
      // question asked on closing gets its answer.
      browser->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (browser) browser->Free();
    }
    GBrowserForm.Reset();
    m_hives.clear();
    m_popupCloser.reset();
    m_hook.reset();
    // The handlers set by StartProgram capture this fixture, so they must be replaced before it is
    // destroyed; the earlier ones were kept for that.
    SetApplicationHelpHandler(std::move(m_previousHelp));
    SetSpreadsheetDesktop(nullptr);
    Application().OnException = std::move(m_previousOnException);
    qunsetenv(UserPasswordVariable);
    for (const char* name : {"OV_PROGRAM_DIR", "OV_REGISTRY_DIR", "ORVANE_DATA_DIR"}) qunsetenv(name);
  }

  // The whole walk for one profile and user.
  const std::deque<TWalkRow>& Rows() const { return m_rows; }

  void Walk(const TWalkSettings& settings) {
    m_settings = settings;
    // An ASSERT in a called function returns from that function only. The wrapper makes a failed
    // start end the walk too.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(browser && browser->StartupCompleted) << TableText().toStdString();
    // Taken after the logon, so what the start itself wrote is not counted as written by the walk.
    m_before = Snapshot(DatabasePath(), IgnoredColumns(), IgnoredTables());

    TOVAppletToolForm* tool = AppletsTool();
    ASSERT_TRUE(tool) << "the Applets tool is not open";
    // Kept as texts and not as nodes, so the list holds whatever becomes of the tree during the
    // walk; OpenApplet looks the node up again.
    QList<QPair<QString, QString>> verbs;  // module, applet
    for (TOVTreeNode* module = tool->AppletToolTreeView->Items()->GetFirstNode(); module;
         module = module->GetNextSibling()) {
      // A module shows its plug-in's display name, never a library's name.
      static const QRegularExpression libraryName(QStringLiteral("^OV\\w+(PlugIn|Service)$"));
      // A text such as OVPlanPlugIn or OVPlanService matches the pattern; a name in
      // kProfileModules is caught by the second test.
      const bool library = libraryName.match(module->Text()).hasMatch() ||
                           std::ranges::any_of(kProfileModules, [&](const char* name) {
                             return module->Text() == QLatin1String(name);
                           });
      // Stands before the filter on Groups, so the names of all modules are checked even when only
      // some are walked.
      EXPECT_FALSE(library) << "the Applets tool lists the module " << module->Text().toStdString();
      if (!m_settings.Groups.isEmpty() && !m_settings.Groups.contains(module->Text())) continue;
      // OV_WALK_ONLY keeps the applets whose "module / applet" contains it (a walk by hand).
      const QString only = m_settings.Only.isEmpty() ? qEnvironmentVariable("OV_WALK_ONLY") : m_settings.Only;
      // The match is a plain, case-sensitive substring: for the applet "Stock / Orders", the
      // filters "Orders", "Stock" and "Stock / O" all keep it.
      for (TOVTreeNode* applet = module->GetFirstChild(); applet; applet = applet->GetNextSibling())
        if (only.isEmpty() || (module->Text() + QStringLiteral(" / ") + applet->Text()).contains(only))
          verbs << qMakePair(module->Text(), applet->Text());
    }
    ASSERT_FALSE(verbs.isEmpty());
    // Checked only without a filter on applets, because such a filter can rightly leave a group
    // with no applet at all.
    if (!m_settings.Groups.isEmpty() && m_settings.Only.isEmpty() && qEnvironmentVariableIsEmpty("OV_WALK_ONLY")) {
      QSet<QString> seen;
      for (const auto& verb : std::as_const(verbs)) seen.insert(verb.first);
      for (const QString& group : std::as_const(m_settings.Groups))
        EXPECT_TRUE(seen.contains(group)) << "the Applets tool has no group " << group.toStdString();
    }

    // Opened only now, after the start; OpenTable first writes the rows that exist already, which
    // brings in the start row.
    OpenTable();
    QElapsedTimer total;
    total.start();
    for (const auto& verb : std::as_const(verbs)) {
      m_rows.push_back(TWalkRow{verb.first, verb.second});
      m_row = &m_rows.back();
      std::printf("walk: %s / %s\n", qPrintable(verb.first), qPrintable(verb.second));
      std::fflush(stdout);
      m_watchdog.Start(QStringLiteral("the walk of %1 / %2").arg(verb.first, verb.second), 60 * kSlowdown);
      QElapsedTimer applet;
      applet.start();
      // Set before the applet is opened, so that a crash or a hang before the first note is
      // already reported under this applet.
      m_watchdog.SetDetail(RowText(*m_row));
      WalkApplet(verb.first, verb.second);
      m_row->Seconds = applet.elapsed() / 1000.0;
      m_watchdog.Stop();
      WriteRow(*m_row);
      // The rest cannot be walked once the main window is gone. The row is written before, and the
      // assertion after the loop reports it.
      if (!browser) break;
    }
    m_row = nullptr;
    ASSERT_TRUE(browser) << "the main window went during the walk";

    // Every applet open together, then File > Exit > Yes.
    m_rows.push_back(TWalkRow{QStringLiteral("(all)"), QStringLiteral("File > Exit > Yes")});
    m_row = &m_rows.back();
    m_watchdog.Start(QStringLiteral("opening every applet before the exit"), 300 * kSlowdown);
    // Applets that did not open before are left out; their own rows hold that failure already.
    for (const auto& verb : std::as_const(verbs))
      if (m_openedOnce.contains(verb.first + u'/' + verb.second)) OpenApplet(verb.first, verb.second);
    m_watchdog.Stop();
    std::printf("walk: File > Exit > Yes\n");
    std::fflush(stdout);
    const bool ended = Exit();
    WriteRow(*m_row);
    m_row = nullptr;
    m_file.write(QStringLiteral("\nwalk time: %1 s\n").arg(total.elapsed() / 1000.0, 0, 'f', 1).toUtf8());
    m_file.flush();
    EXPECT_TRUE(ended) << "File > Exit > Yes did not end the program";

    // A file that does not exist has size 0 here as well, so a PDF that was never created is
    // reported like an empty one.
    for (const QString& pdf : std::as_const(m_printed))
      if (QFileInfo(pdf).size() == 0) m_failures << QStringLiteral("printed, but no PDF written: ") + pdf;
    // Faults are raised together at the end, so one fault in an early applet does not keep the
    // others from being walked.
    for (const QString& failure : std::as_const(m_failures)) ADD_FAILURE() << failure.toStdString();
    if (m_settings.NothingWritten) ExpectNothingWritten();
    std::printf("%s\n", qPrintable(TableText()));
  }

  // ---- the program

  void StartProgram(const TWalkSettings& settings) {
    m_settings = settings;
    StartProgram();
  }
  void StartProgram() {
    ASSERT_TRUE(m_registryDir.isValid() && m_programDir.isValid() && m_dataDir.isValid());
    // The directories are named before the hives are opened and the server is started, so that
    // both find the temporary ones.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dataDir.path()));
    m_hives = TRegistryHive::OpenAll();  // kept open while the program runs, as its main does
    // Set before the demo is made, so that its passwords already get the cheap hash and neither
    // building it nor logging on spends time there.
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    ASSERT_NO_FATAL_FAILURE(
        CopyStoredDatabase(QStringLiteral("program-demo"), DatabasePath(), [this] {
          QString error;
          ASSERT_EQ(MakeSmallDemo(QDir(m_dataDir.path()), kDemoPassword, &error), 0) << error.toStdString();
          orvane::EmbeddedServer::Instance().Start();
        }));
    orvane::EmbeddedServer::Instance().Start();
    qputenv(UserPasswordVariable, kDemoPassword.toUtf8());
    LogonUser() = m_settings.User;

    // Kept for TearDown, which puts it back. While the program runs, an exception that reaches the
    // application is a fault of the current row.
    m_previousOnException = Application().OnException;
    Application().OnException = [this](TObject*, const Exception& e) {
      Note(QStringLiteral("exception %1: %2").arg(e.ClassName(), e.Message()), true);
    };
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) { return Answer(dialog); });
    m_previousHelp = SetApplicationHelpHandler([this](int command, intptr_t data) {
      Note(QStringLiteral("help %1 %2").arg(command).arg(qint64(data)), false);
      return true;
    });
    m_desktop.Available = [] { return true; };
    m_desktop.Open = [this](const QString& path) {
      // Only the suffix is noted. Opening a.xlsx and then b.xlsx thus gives the one line "opened
      // xlsx", as Note keeps equal lines of a row once.
      Note(QStringLiteral("opened %1").arg(QFileInfo(path).suffix()), false);
      return true;
    };
    SetSpreadsheetDesktop(&m_desktop);
    // Menus and dialogs that run a loop of their own outside the hook are closed.
    m_popupCloser = std::make_unique<QTimer>();
    // A Qt timer fires in whichever loop is running on its thread, so it also gets through while a
    // menu or dialog holds a nested loop and the walk's own code is waiting below it.
    m_popupCloser->setInterval(100);
    QObject::connect(m_popupCloser.get(), &QTimer::timeout, [this] { CloseStrayWindows(); });
    m_popupCloser->start();

    ASSERT_EQ(ImportRegistryFileOnce(m_settings.RegistryFile), TOVRegistryImport::Imported);
    auto registerModule = [](const QString& module) {
      using TDllRegisterServer = HRESULT (*)();
      const QString path = QStringLiteral(OV_MODULE_DIR "/lib%1.so").arg(module);
      return reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, "DllRegisterServer"))();
    };
    for (const char* module : kProfileModules) ASSERT_EQ(registerModule(QLatin1String(module)), S_OK) << module;
    for (const QString& module : std::as_const(m_settings.OtherModules))
      ASSERT_EQ(registerModule(module), S_OK) << module.toStdString();
    TRegistry user;
    ASSERT_TRUE(user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true));
    user.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
    user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("0"));
    user.WriteString(QStringLiteral("Ask Before Close"), QStringLiteral("1"));

    // The start has a row of its own, so that dialogs and faults of the logon have a place to go
    // before any applet is walked.
    m_rows.push_back(TWalkRow{QStringLiteral("(start)"), QStringLiteral("logon as ") + m_settings.User});
    m_row = &m_rows.back();
    m_watchdog.Start(QStringLiteral("the start"), 120 * kSlowdown);
    browser = TOVForm::Create<TWalkBrowser>(nullptr);
    browser->resize(1280, 900);
    browser->Show();
    Idle();
    m_watchdog.Stop();
    // Read after Idle, because part of the startup may run as posted work once the window is
    // shown.
    m_row->Opened = browser && browser->StartupCompleted;
    // Without a current row, Note keeps failures only; other notes are dropped.
    m_row = nullptr;
  }

  QString DatabasePath() const { return m_dataDir.filePath(QStringLiteral("demo.odb")); }
  // What a logon and the server's evaluation of the signals write.
  virtual QSet<QString> IgnoredColumns() const {
    // The first two are left out of every table, the last two only of c_SIGInstance. A derived
    // fixture can override this and IgnoredTables to leave out more.
    return {QStringLiteral("lastLogin"), QStringLiteral("$version"), QStringLiteral("c_SIGInstance.state"),
            QStringLiteral("c_SIGInstance.raised")};
  }
  virtual QSet<QString> IgnoredTables() const { return {}; }

  void ExpectNothingWritten() {
    const std::map<QString, QStringList> after = Snapshot(DatabasePath(), IgnoredColumns(), IgnoredTables());
    // Two empty snapshots would compare equal and let the test pass without having looked at
    // anything, so a minimum of tables is asked for first.
    ASSERT_GT(m_before.size(), 10u) << "the demo's tables were not read";
    QStringList changed;
    for (const auto& [table, rows] : after) {
      const auto before = m_before.find(table);
      if (before == m_before.end()) {
        changed << table + QStringLiteral(" (new)");
        continue;
      }
      if (before->second == rows) continue;
      QStringList added, removed;
      for (const QString& row : rows)
        if (!before->second.contains(row)) added << row;
      for (const QString& row : before->second)
        if (!rows.contains(row)) removed << row;
      // A changed row counts once as added and once as removed: one edited row in table T reads
      // "T: +1 -1", then its new and its old text. Only the first row of each kind is quoted, cut
      // to 400 characters; value(0) gives an empty text when there is none.
      changed << QStringLiteral("%1: +%2 -%3 %4").arg(table).arg(added.size()).arg(removed.size())
                     .arg((added.value(0) + QStringLiteral(" / ") + removed.value(0)).left(400));
    }
    EXPECT_TRUE(changed.isEmpty()) << "written as " << m_settings.User.toStdString() << ":\n"
                                   << changed.join(u'\n').toStdString();
  }

  TOVAppletToolForm* AppletsTool() {
    // The verb is executed on every call and does not rely on the tool being open from an earlier
    // one. GBrowserForm must be set.
    GBrowserForm->ExecuteVerb(AppletsToolVerbGUID, nullptr);
    Idle();
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* form = dynamic_cast<TOVAppletToolForm*>(widget)) return form;
    return nullptr;
  }

  // The applets directly in a view.
  static QSet<TOVAppletForm*> TopApplets() {
    QSet<TOVAppletForm*> applets;
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* applet = dynamic_cast<TOVAppletForm*>(widget);
      if (!applet) continue;
      for (QWidget* up = applet->parentWidget(); up; up = up->parentWidget())
        if (auto* contained = dynamic_cast<TOVContainedForm*>(up)) {
          // The nearest contained form above the applet decides, and the climb ends there. An
          // applet that sits in some other contained form is left out, even if a view lies further
          // up.
          if (dynamic_cast<TOVViewForm*>(contained)) applets.insert(applet);
          break;
        }
    }
    return applets;
  }

  // Opens an applet by a double click on its node in the Applets tool; the
  // applet that came, or nullptr.
  TOVAppletForm* OpenApplet(const QString& module, const QString& verb) {
    TOVAppletToolForm* tool = AppletsTool();
    if (!tool) return nullptr;
    // First the module is searched among the top nodes, then the applet among its children, both
    // by their exact text. An unknown module leaves node null, so the second search is not
    // entered.
    TOVTreeNode* node = tool->AppletToolTreeView->Items()->GetFirstNode();
    while (node && node->Text() != module) node = node->GetNextSibling();
    node = node ? node->GetFirstChild() : nullptr;
    while (node && node->Text() != verb) node = node->GetNextSibling();
    if (!node) {
      Note(QStringLiteral("no node in the Applets tool"), true);
      return nullptr;
    }
    // The new applet is found as the difference between the sets before and after the double
    // click. If the click only brings forward an applet that was open already, the result is
    // nullptr.
    const QSet<TOVAppletForm*> before = TopApplets();
    TOVTreeView* tree = tool->AppletToolTreeView;
    tree->SetSelection(node);
    // The node is scrolled into view first, because the click goes to the centre of its rectangle
    // in the viewport.
    node->MakeVisible();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, node->DisplayRect(true).center());
    Idle();
    for (TOVAppletForm* applet : TopApplets())
      if (!before.contains(applet)) return applet;
    return nullptr;
  }

  void WalkApplet(const QString& module, const QString& verb) {
    // Whatever runs events can delete the applet, so the pointer is tested again after each such
    // step and the walk of this applet ends quietly once it is null.
    QPointer<TOVAppletForm> applet = OpenApplet(module, verb);
    // Lets PressTwice scan the applet after a press; the guard clears it on every way out of this
    // method.
    m_applet = applet.data();
    auto forget = qScopeGuard([this] { m_applet = nullptr; });
    m_row->Opened = applet;
    if (!applet) {
      Note(QStringLiteral("did not open"), true);
      return;
    }
    m_openedOnce.insert(module + u'/' + verb);
    ShowOwnView(applet);
    if (!applet) return;
    ScanTexts(applet);
    // Page tabs, each shown once.
    for (QTabBar* tabs : ChildrenOf<QTabBar>(applet)) {
      QPointer<QTabBar> alive(tabs);
      // The count is read anew on each turn, since showing one page may add or remove others, or
      // delete the tab bar itself.
      for (int i = 0; alive && i < alive->count() && applet; ++i)
        if (alive->isTabEnabled(i) && alive->isTabVisible(i)) {
          alive->setCurrentIndex(i);
          ++m_row->Actions;
          Idle();
          if (applet) ScanTexts(applet);
        }
    }
    // The first rows of its lists, grids and trees, one after the other.
    for (QAbstractItemView* view : applet->findChildren<QAbstractItemView*>()) {
      QPointer<QAbstractItemView> alive(view);
      if (!view->isVisible() || !view->isEnabled() || !view->model() || view->model()->rowCount() == 0) continue;
      view->setFocus();
      // Step 0 presses Home, steps 1 to 11 press Down. In a tree Right is pressed too, which
      // expands the node, so the next Down goes into its children.
      for (int step = 0; step < 12 && alive && applet && alive->isVisible(); ++step) {
        QTest::keyClick(alive, step == 0 ? Qt::Key_Home : Qt::Key_Down);
        if (alive && qobject_cast<QTreeView*>(alive)) QTest::keyClick(alive, Qt::Key_Right);
        ++m_row->Actions;
        Idle(500);
        if (applet) ScanTexts(applet);
      }
      if (!applet) return;
    }
    // Toolbar buttons of the applet's section.
    for (const QPointer<TOVAppletSpeedButton>& button : ToolbarButtons(applet)) {
      if (!applet) return;
      // An earlier press may have brought another page to the front, which would hide this
      // applet's buttons and get them skipped below.
      if (button) ShowOwnView(applet);
      if (!button || !button->isVisible() || !button->isEnabled() || button->width() <= 8) continue;
      m_watchdog.SetDetail(RowText(*m_row) + QStringLiteral(" | pressing ") + button->Hint());
      // The state is tested again inside the press, because the first round may have disabled,
      // hidden or deleted the button before the second one.
      PressTwice([&] {
        if (button && button->isVisible() && button->isEnabled()) button->click();
      });
    }
    // The "..." lookups, with the panels that hold them open.
    if (!applet) return;
    ShowOwnView(applet);
    // Lookups in a shrunk panel are not visible, and only visible ones are checked and pressed
    // below.
    for (TOVShrinkPanel* panel : ChildrenOf<TOVShrinkPanel>(applet))
      if (panel->Shrinked()) panel->SetShrinked(false);
    Idle();
    if (!applet) return;
    // Each choice of the panels' radio buttons enables its own lookups: each is chosen once.
    auto checkLookups = [&] {
      // Runs once for the state as opened and again after each radio button. A lookup found wrong
      // several times still gives one line, as Note drops repeats within a row.
      for (TOVButtonEdit* edit : ChildrenOf<TOVButtonEdit>(applet))
        if (edit->isVisible() && edit->ButtonVisible() && edit->isEnabled() && !edit->Button()->isEnabled())
          Note(QStringLiteral("lookup %1 disabled while its field is enabled").arg(NameOf(edit)), true);
    };
    checkLookups();
    for (TOVShrinkPanel* panel : ChildrenOf<TOVShrinkPanel>(applet))
      for (QRadioButton* radio : panel->findChildren<QRadioButton*>()) {
        QPointer<QRadioButton> alive(radio);
        // The choice that is already checked needs no click: the call of checkLookups before this
        // loop covered it.
        if (!applet || !radio->isVisible() || !radio->isEnabled() || radio->isChecked()) continue;
        radio->click();
        ++m_row->Actions;
        Idle(500);
        if (!applet) return;
        checkLookups();
      }
    if (!applet) return;
    for (TRzButtonEdit* edit : ChildrenOf<TRzButtonEdit>(applet)) {
      QPointer<TRzButtonEdit> alive(edit);
      if (!edit->isVisible() || !edit->ButtonVisible()) continue;
      // A disabled button beside an enabled field is a fault for a TOVButtonEdit only; with any
      // other TRzButtonEdit the lookup is merely skipped.
      if (dynamic_cast<TOVButtonEdit*>(edit) && edit->isEnabled() && !edit->Button()->isEnabled()) {
        Note(QStringLiteral("lookup %1 disabled while its field is enabled").arg(NameOf(edit)), true);
        continue;
      }
      if (!edit->Button()->isEnabled()) continue;
      m_watchdog.SetDetail(RowText(*m_row) + QStringLiteral(" | pressing lookup ") + NameOf(edit));
      PressTwice([&] {
        if (alive && alive->isVisible() && alive->Button()->isEnabled()) alive->Button()->click();
      });
      if (!applet) return;
    }
    if (!applet) return;
    SaveShot();
    m_watchdog.SetDetail(RowText(*m_row) + QStringLiteral(" | closing"));
    // Tells Answer that a message now comes from closing, so that changes are let go instead of
    // the close being cancelled. The guard resets it only after the last Idle of this method,
    // which may still bring such messages.
    m_closing = true;
    auto closed = qScopeGuard([this] { m_closing = false; });
    ComPtr<IOVContainedForm> contained = applet->ContainedInterface();
    if (contained) {
      const HRESULT closed = contained->Close();
      if (closed < 0) Note(QStringLiteral("close failed %1").arg(closed), true);
    }
    // Released before the events run, so that this reference does not hold the applet while its
    // closing is completed.
    contained.Reset();
    Idle();
    if (applet && applet->isVisible()) Note(QStringLiteral("still open after closing"), false);
  }

  // With OV_WALK_SHOT_DIR set, a picture of the window (the main window by default) named so.
  void Shot(const QString& name, QWidget* window = nullptr) {
    const QString folder = qEnvironmentVariable("OV_WALK_SHOT_DIR");
    if (!window) window = browser;
    if (folder.isEmpty() || !window) return;
    QDir().mkpath(folder);
    QString file = m_settings.Name + u'-' + name;
    // Each run of other characters becomes one underscore, so "Stock / Orders" gives
    // "Stock_Orders".
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
  }

  // With OV_WALK_SHOT_DIR set (scripts/run.sh --walk), a picture of the main window per applet.
  void SaveShot() {
    const QString folder = qEnvironmentVariable("OV_WALK_SHOT_DIR");
    if (folder.isEmpty() || !browser) return;
    QDir().mkpath(folder);
    // The number is the count of rows so far, padded to three digits. The start row counts as
    // well, so the first applet walked gets 002.
    QString name = QStringLiteral("%1-%2-%3-%4").arg(m_settings.Name).arg(m_rows.size(), 3, 10, QLatin1Char('0'))
                       .arg(m_row->Module, m_row->Verb);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    browser->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
  }

  // A view page of the applet's that is not shown is clicked, as the user would.
  void ShowOwnView(QWidget* applet) {
    // Climbs to the nearest hidden page around the applet, shows it and stops there; pages further
    // out are not looked at. With no hidden page nothing happens.
    for (QWidget* up = applet->parentWidget(); up; up = up->parentWidget())
      if (auto* page = dynamic_cast<TTabSheet*>(up); page && page->isHidden())
        if (TPageControl* pages = page->PageControl()) {
          pages->TabBar()->setCurrentIndex(page->PageIndex());
          Idle();
          // If changing the tab did not bring the page up, it is made the active page directly.
          if (page->isHidden()) pages->SetActivePage(page);
          Idle();
          return;
        }
  }

  static QString NameOf(QObject* object) {
    // Joins the names of the object and its nearest named parents, three at most, skipping unnamed
    // ones: Edit in Panel in an unnamed widget in Form gives "Form.Panel.Edit".
    QStringList path;
    for (QObject* o = object; o && path.size() < 3; o = o->parent())
      if (!o->objectName().isEmpty()) path.prepend(o->objectName());
    return path.join(u'.');
  }

  static QList<QPointer<TOVAppletSpeedButton>> ToolbarButtons(TOVAppletForm* applet) {
    QList<QPointer<TOVAppletSpeedButton>> buttons;
    // The first ancestor that has toolbars as direct children is taken as the applet's section.
    // Climbing further would collect the buttons of other sections as well.
    for (QWidget* up = applet->parentWidget(); up; up = up->parentWidget()) {
      const auto toolbars = ChildrenOf<TOVAppletToolbar>(up, Qt::FindDirectChildrenOnly);
      if (toolbars.isEmpty()) continue;
      for (TOVAppletToolbar* toolbar : toolbars)
        for (TOVAppletSpeedButton* button : ChildrenOf<TOVAppletSpeedButton>(toolbar)) buttons << button;
      break;
    }
    return buttons;
  }

  // Presses once answering a dialog with Cancel; when a dialog came, once more answering it with OK.
  void PressTwice(const std::function<void()>& press) {
    // The counts are kept by window address, and a new dialog may get the address of a deleted
    // one, so they are cleared before each press.
    m_asked.clear();
    m_round = TRound::Cancel;
    m_dialogsThisPress = 0;
    ++m_row->Actions;
    press();
    Idle();
    // A button whose dialog has no OK is pressed once and counts as one action; with an OK it is
    // pressed again and counts as two. Both values were set by Answer while the first press ran.
    if (m_dialogsThisPress > 0 && m_okOffered) {
      m_asked.clear();
      m_round = TRound::Ok;
      m_okOffered = false;
      ++m_row->Actions;
      press();
      Idle();
    }
    m_okOffered = false;
    // Cancel is also the state between presses, so a dialog that comes up at any other time is
    // cancelled.
    m_round = TRound::Cancel;
    if (m_applet) ScanTexts(m_applet);
  }

  // The texts the applet shows: its labels, edits, lists and the cells of its
  // grids and trees (the first rows).
  void ScanTexts(QWidget* root) {
    // The texts themselves are not kept: only one that no user may see leads to a note, and that
    // is a failure.
    for (const QString& text : ShownTexts(root))
      if (!text.isEmpty() && Unexpected(text)) Note(QStringLiteral("shown: ") + text, true);
  }

  static QStringList ShownTexts(QWidget* root) {
    QStringList texts;
    // Hidden widgets are passed over, so a page that is not shown is scanned only once its tab is.
    // For views, model rows are read up to 200 by 60 cells; in a tree these are the top-level
    // rows, as no parent index is given.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
      if (!widget->isVisible()) continue;
      if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
      else if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->text();
      else if (auto* text = qobject_cast<QTextEdit*>(widget)) texts << text->toPlainText();
      else if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
      else if (auto* combo = qobject_cast<QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
      else if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        if (QAbstractItemModel* model = view->model())
          for (int r = 0; r < std::min(model->rowCount(), 200); ++r)
            for (int c = 0; c < std::min(model->columnCount(), 60); ++c)
              texts << model->data(model->index(r, c)).toString();
    }
    return texts;
  }

  // File > Exit > Yes (or the main window's close) outside a walk, as a row
  // of its own; true when the program ended.
  bool ExitProgram(bool windowClose = false) {
    m_rows.push_back(TWalkRow{QStringLiteral("(exit)"), windowClose ? QStringLiteral("close > Yes")
                                                                    : QStringLiteral("File > Exit > Yes")});
    // Exit writes its result into the current row, so one has to be set before it is called.
    m_row = &m_rows.back();
    const bool ended = Exit(windowClose);
    m_row = nullptr;
    return ended;
  }

  // The database as it stands, for ExpectNothingWritten.
  void RememberDatabase() { m_before = Snapshot(DatabasePath(), IgnoredColumns(), IgnoredTables()); }

  // What the dialogs show from now on is kept in a row of its own.
  void StartRow(const QString& module, const QString& verb) {
    // Counts as opened from the beginning, since no applet has to come up for such a row.
    m_rows.push_back(TWalkRow{module, verb, true});
    m_row = &m_rows.back();
  }

  // Runs the event loop until done() holds or maxMs pass; whether it holds.
  bool IdleUntil(const std::function<bool()>& done, int maxMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any event runs, so one that already holds succeeds even with
    // maxMs 0. Time is checked once per turn, so the wait may run over by about the 100 ms of one
    // Idle.
    while (!done()) {
      if (timer.elapsed() > maxMs) return false;
      Idle(100);
    }
    return true;
  }

  // What the dialogs showed and the faults seen so far, for a test's message.
  QString Seen() const { return TableText() + u'\n' + m_failures.join(u'\n'); }
  const QStringList& Failures() const { return m_failures; }

  bool Exit(bool windowClose = false) {
    TMenuItem* exitItem = nullptr;
    auto* file = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFile")));
    // The ampersand that marks the access key is taken out first, so "E&xit" is found as "Exit".
    for (int i = 0; file && i < file->Count(); ++i)
      if (QString(file->Items(i)->Caption()).remove(u'&') == QStringLiteral("Exit")) exitItem = file->Items(i);
    if (!exitItem) {
      Note(QStringLiteral("no File > Exit"), true);
      return false;
    }
    // Set before the click, because the close question can come up while the click is still
    // running, and Answer then has to say Yes instead of Cancel.
    m_exiting = true;
    // The loop below gives up after 10 s and can still report what is open. The watchdog at 15 s
    // strikes only when control does not come back to that loop.
    m_watchdog.Start(QStringLiteral("File > Exit > Yes"), 15 * kSlowdown);  // beyond the wait below
    QElapsedTimer timer;
    timer.start();
    if (windowClose)
      browser->Close();
    else
      exitItem->Click();
    while (browser && !browser->Terminated && timer.elapsed() < 10000 * kSlowdown) Idle(200);
    m_watchdog.Stop();
    // A window that has been deleted counts as ended, just as one that asked to terminate.
    const bool ended = !browser || browser->Terminated;
    m_row->Opened = ended;
    if (!ended) {
      QStringList open;
      // These are the mangled class names as the compiler gives them, sorted because a QSet has no
      // fixed order.
      for (TOVAppletForm* applet : TopApplets()) open << QString::fromLatin1(typeid(*applet).name());
      open.sort();
      Note(QStringLiteral("still open: ") + open.join(u' '), false);
    }
    Note(QStringLiteral("exit %1 in %2 s").arg(ended ? QStringLiteral("ended") : QStringLiteral("did not end"))
             .arg(timer.elapsed() / 1000.0, 0, 'f', 1),
         false);
    m_exiting = false;
    return ended;
  }

  // ---- dialogs

  enum class TRound { Cancel, Ok };

  // Texts that no user may see.
  static bool Unexpected(const QString& text) {
    // The pattern has to match the whole text: "Error 5." is a fault, while "Error 5: file is
    // locked" tells the user something and passes.
    static const QRegularExpression bareError(QStringLiteral("^\\s*Error \\d+\\.?\\s*$"));
    return text.contains(QStringLiteral("Requested message ID not found")) || bareError.match(text).hasMatch() ||
           text.contains(QStringLiteral("Access violation"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("Unknown exception")) ||
           text.contains(QStringLiteral("Internal error"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("std::")) || text.contains(QStringLiteral("bad_")) ||
           text.contains(QStringLiteral("cannot start"), Qt::CaseInsensitive);
  }

  void Note(const QString& text, bool failure) {
    // Whitespace and line breaks become single blanks, which keeps a note on one line of the
    // table. A long one is cut to 157 characters and three dots, 160 in all; the list of failures
    // keeps the full text.
    QString line = text.simplified();
    if (line.size() > 160) line = line.left(157) + QStringLiteral("...");
    // A note that was passed as harmless still becomes a failure when its text is one that no user
    // may see.
    const bool bad = failure || Unexpected(text);
    if (bad) line.prepend(QStringLiteral("FAIL "));
    if (m_row) {
      // Returns before the failure list too, so the same fault is counted once for each row,
      // however often it shows.
      if (m_row->Messages.contains(line)) return;
      m_row->Messages << line;
      m_watchdog.SetDetail(RowText(*m_row));
      if (bad)
        m_failures << QStringLiteral("%1 / %2 as %3: %4").arg(m_row->Module, m_row->Verb, m_settings.User, text);
    } else if (bad) {
      // With no current row there is no applet to name, so the bare text is kept.
      m_failures << text;
    }
  }

  static QAbstractButton* ButtonWith(QWidget* window, int modalResult, const char* caption) {
    // The form's button bar is asked first, where any result but mrOk means its Cancel button.
    // After that a visible TButton is taken that has the modal result or the caption, compared
    // without the ampersand.
    for (auto* bar : ChildrenOf<TOVModalButtonBar>(window))
      if (TButton* button = bar->ModalButton(modalResult == mrOk ? ovmbOk : ovmbCancel))
        if (button->isVisible()) return button;
    for (auto* button : ChildrenOf<TButton>(window))
      if (button->isVisible() && (button->ModalResult() == modalResult ||
                                  QString(button->Caption()).remove(u'&') == QLatin1String(caption)))
        return button;
    return nullptr;
  }

  int Answer(const TModalDialog& dialog) {
    QWidget* window = dialog.Window;
    // Clicking or idling in here can open a further dialog, which calls Answer again before this
    // call has returned. The outermost dialog gets depth 0, and only at that depth are dialogs
    // counted and answered with OK; inner ones are cancelled, apart from printing.
    const int depth = m_depth++;
    auto leave = qScopeGuard([this] { --m_depth; });
    if (m_exiting)
      if (auto* question = dynamic_cast<TOVCloseQueryForm*>(window)) {
        Note(QStringLiteral("close question: Yes"), false);
        question->YesButton->click();
        // The form's own result is used when the click set one; mrYes stands in when it is still
        // 0.
        return int(question->ModalResultCode ? question->ModalResultCode : mrYes);
      }
    if (auto* message = dynamic_cast<TMessageForm*>(window)) {
      Note(QStringLiteral("message: ") + dialog.Text, false);
      if (m_exiting) Shot(QStringLiteral("exit-message-%1").arg(++Shots()), message);
      // Closing, a run under way is let go as well as changes.
      if ((m_closing || m_exiting) && dialog.Text.contains(QStringLiteral("close the applet anyway")))
        for (auto* button : ChildrenOf<TButton>(message))
          if (button->ModalResult() == (KeepRunsAtExit ? mrNo : mrYes)) return button->ModalResult();
      // Closing, changes are let go.
      if (m_closing || m_exiting)
        for (auto* button : ChildrenOf<TButton>(message))
          if (button->ModalResult() == mrNo) return int(mrNo);
      // The button's own result is returned and not simply mrCancel: in a box with Yes and No,
      // where No is the cancelling button, the caller gets No.
      for (auto* button : ChildrenOf<TButton>(message))
        if (button->Cancel()) return button->ModalResult();
      return int(mrCancel);
    }
    if (auto* print = qobject_cast<QPrintDialog*>(window)) {
      // Printing goes to a PDF file: once cancelled, then printed.
      if (depth == 0) ++m_dialogsThisPress;
      // The first round is turned down and reported as having an OK, which makes PressTwice press
      // again. A print dialog nested in another one is printed at once.
      if (depth == 0 && m_round == TRound::Cancel) {
        m_okOffered = true;
        Note(QStringLiteral("print dialog: Cancel"), false);
        return 0;
      }
      const QString pdf = m_pdfDir.filePath(QStringLiteral("walk-%1.pdf").arg(++m_pdfs));
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(pdf);
      // Remembered so that Walk can test the size of each file after the program has ended.
      m_printed << pdf;
      Note(QStringLiteral("print dialog: printed to PDF"), false);
      return int(QDialog::Accepted);
    }
    auto* form = dynamic_cast<TForm*>(window);
    if (!form) {
      // The platform's message boxes, input boxes and file, colour, font and print dialogs: cancelled.
      Note(QStringLiteral("%1: %2 %3").arg(window ? QString::fromLatin1(window->metaObject()->className())
                                                  : QStringLiteral("box"),
                                           dialog.Caption, dialog.Text),
           false);
      return 0;
    }
    // The dialog's loop runs while the user looks at it: what it posted is done first.
    QPointer<QWidget> shown(window);
    Idle(1000);
    // Running the events may have closed and deleted the dialog, so from here on it must not be
    // touched unless shown still holds.
    if (!shown) return int(mrCancel);
    // A dialog that did not close on its answer is asked again: then it is cancelled.
    const int asked = ++m_asked[window];
    // The second to fifth time the dialog goes on to the Cancel button below, as the OK branch
    // requires the first time; this is a failure only with DialogsCloseAtOnce. The sixth time is a
    // failure in any case and returns mrCancel without pressing anything, so the loop cannot go on
    // for ever.
    if (asked > 1) {
      Note(QStringLiteral("dialog \"%1\" stayed open, asked again").arg(dialog.Caption),
           asked > 5 || m_settings.DialogsCloseAtOnce);
      if (asked > 5) return int(mrCancel);
    } else if (depth == 0) {
      ++m_dialogsThisPress;
    }
    ScanTexts(window);
    // The walk gives a dialog its defaults (and new codes): errors after its OK
    // are a fault, but for a user with read-only access being told so.
    if (m_round == TRound::Ok && dialog.Caption == QLatin1String("Errors") && asked == 1) {
      // The filter drops texts that are empty or blank, so the note holds only what can be read.
      const QString texts = ShownTexts(window).filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
      Note(QStringLiteral("errors after OK: ") + texts,
           !(m_settings.NothingWritten && texts.contains(QStringLiteral("Only read-only access was granted."))));
    }
    if (depth == 0 && m_round == TRound::Ok && asked == 1) {
      // Both helpers run events and may lose the dialog, hence the test after each. They come
      // before the OK button is looked up, since filling in a code or choosing an entry can enable
      // it.
      FillCodes(window);
      if (!shown) return int(mrCancel);
      ChooseFirstEntries(window);
      if (!shown) return int(mrCancel);
    }
    QAbstractButton* ok = ButtonWith(window, mrOk, "OK");
    const bool lookup = dynamic_cast<TLookupForm*>(window) != nullptr;
    // A disabled OK counts as offered as well: in this round nothing has been filled in yet, and
    // the next round may enable it.
    if (depth == 0 && m_round == TRound::Cancel) m_okOffered = lookup || ok;
    if (depth == 0 && m_round == TRound::Ok && asked == 1 && (lookup || (ok && ok->isEnabled()))) {
      Note(QStringLiteral("dialog \"%1\": OK").arg(dialog.Caption), false);
      if (lookup) return int(mrOk);  // on its first entry
      ok->click();
      // A result of 0 means that the click did not close the form. It is passed on as mrNone, and
      // when the dialog is asked again m_asked tells that it stayed open.
      if (auto* modal = dynamic_cast<TOVModalForm*>(form)) return modal->ModalResultCode ? modal->ModalResultCode : int(mrNone);
      return int(mrNone);
    }
    Note(QStringLiteral("dialog \"%1\": %2").arg(dialog.Caption, depth == 0 && m_round == TRound::Ok ? QStringLiteral("OK disabled, Cancel") : QStringLiteral("Cancel")), false);
    // The button is clicked where there is one, so that the form's own handling of Cancel runs;
    // otherwise the result alone has to do.
    if (QAbstractButton* cancel = ButtonWith(window, mrCancel, "Cancel"); cancel && cancel->isEnabled()) {
      cancel->click();
      if (auto* modal = dynamic_cast<TOVModalForm*>(form)) return modal->ModalResultCode ? modal->ModalResultCode : int(mrCancel);
    }
    return int(mrCancel);
  }

  // Empty code edits get a new code, as a user types one.
  void FillCodes(QWidget* window) {
    // The counter runs through the whole walk, giving WALK1, WALK2 and so on, so that a code typed
    // into one dialog does not collide with one saved from an earlier dialog.
    for (TEdit* edit : ChildrenOf<TEdit>(window))
      if (edit->isVisible() && edit->isEnabled() && !edit->ReadOnly() && edit->Text().isEmpty() &&
          edit->objectName().contains(QStringLiteral("Code"), Qt::CaseInsensitive))
        QTest::keyClicks(edit, QStringLiteral("WALK%1").arg(++m_codes));
    Idle(200);
  }

  // The first entry of the dialog's lists, grids and trees chosen, as a user picks one.
  void ChooseFirstEntries(QWidget* window) {
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      QPointer<QAbstractItemView> alive(view);
      if (!view->isVisible() || !view->isEnabled() || !view->model() || view->model()->rowCount() == 0) continue;
      view->setFocus();
      QTest::keyClick(view, Qt::Key_Home);
      // The key moves the current entry to the first one and the click then falls on that entry,
      // so dialogs that react to the mouse notice it as well.
      if (alive) QTest::mouseClick(alive->viewport(), Qt::LeftButton, {}, alive->visualRect(alive->currentIndex()).center());
      Idle(300);
    }
  }

  void CloseStrayWindows() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      Note(QStringLiteral("menu"), false);
      popup->close();
    }
    // Forms derived from TForm are left alone here, since Answer deals with them; only other Qt
    // dialogs are rejected.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      if (!dynamic_cast<TForm*>(static_cast<QWidget*>(dialog))) {
        Note(QStringLiteral("stray dialog %1").arg(dialog->windowTitle()), false);
        dialog->reject();
      }
  }

  // ---- the table

  void OpenTable() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/program-walk-") + m_settings.Name +
                         QStringLiteral(".txt");
    m_file.setFileName(path);
    ASSERT_TRUE(m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) << path.toStdString();
    m_file.write(QStringLiteral("# %1, as %2\n").arg(m_settings.Name, m_settings.User).toUtf8());
    m_file.write("module / applet\topened\tactions\tseconds\tmessages\n");
    // Rows made before the table was opened, such as the one of the start, are written now.
    for (const TWalkRow& row : std::as_const(m_rows)) WriteRow(row);
  }
  static QString RowText(const TWalkRow& row) {
    // Gives a line such as "Stock / Orders, yes, 3, 1.2, menu", with tabs in place of the commas
    // after the applet. The same text is the detail for the watchdog, where the seconds still read
    // 0.0 because they are set after the applet's walk.
    return QStringLiteral("%1 / %2\t%3\t%4\t%5\t%6")
        .arg(row.Module, row.Verb, row.Opened ? QStringLiteral("yes") : QStringLiteral("NO"))
        .arg(row.Actions)
        .arg(row.Seconds, 0, 'f', 1)
        .arg(row.Messages.join(QStringLiteral(" | ")));
  }
  void WriteRow(const TWalkRow& row) {
    // A test that uses the single pieces without Walk has no open table; its rows then stay in
    // memory, where Seen reads them.
    if (!m_file.isOpen()) return;
    m_file.write(RowText(row).toUtf8() + '\n');
    m_file.flush();
  }
  QString TableText() const {
    QStringList lines;
    for (const TWalkRow& row : m_rows) lines << RowText(row);
    return lines.join(u'\n');
  }

  QPointer<TWalkBrowser> browser;
  bool KeepRunsAtExit = false;  // No to "close the applet anyway?"

 private:
  inline static const QString kDemoPassword = QStringLiteral("Pl4nner-Demo");
  TWalkSettings m_settings;
  // The directories are removed together with the fixture, and the printed PDF files with them.
  QTemporaryDir m_registryDir, m_programDir, m_dataDir, m_pdfDir;
  std::vector<std::shared_ptr<TRegistryHive>> m_hives;
  QStringList m_printed;
  int m_pdfs = 0;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::unique_ptr<QTimer> m_popupCloser;
  THelpHandler m_previousHelp;
  // A member and not a local, because SetSpreadsheetDesktop is given its address, which has to
  // stay valid until TearDown passes nullptr.
  TSpreadsheetDesktop m_desktop;
  decltype(Application().OnException) m_previousOnException;
  std::map<QString, QStringList> m_before;
  // A deque keeps references to its elements valid when more are appended at the end. m_row points
  // into it while rows are added, which a vector could move.
  std::deque<TWalkRow> m_rows;
  TWalkRow* m_row = nullptr;
  QStringList m_failures;
  QSet<QString> m_openedOnce;
  QFile m_file;
  TWatchdog m_watchdog;
  TRound m_round = TRound::Cancel;
  QPointer<QWidget> m_applet;
  QHash<QWidget*, int> m_asked;
  // How many calls of Answer are under way, one inside the other.
  int m_depth = 0;
  int m_dialogsThisPress = 0;
  // Set by Answer in the Cancel round and read by PressTwice to decide on the second press.
  bool m_okOffered = false;
  bool m_exiting = false;
  bool m_closing = false;
  int m_codes = 0;
  static int& Shots() {
    // Shared by all fixtures of the process, so the numbers go on from test to test and a later
    // picture does not replace an earlier one of the same settings.
    static int shots = 0;
    return shots;
  }
};

}  // namespace walk
