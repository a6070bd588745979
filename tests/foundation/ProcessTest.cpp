// The process component on real children started through /bin/sh -c.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <unistd.h>
#include <vector>

#include "foundation/Process_CMP.h"

namespace {

// StartProcess() carries out the waits set on the process before it returns, so set waits and
// handlers before calling this; their results can be checked right afterwards.
void RunShell(TProcess& process, const QString& script) {
  process.SetArguments({QStringLiteral("/bin/sh"), QStringLiteral("-c"), script});
  process.StartProcess();
}

}  // namespace

// The wait type and its time-out are kept consistent: setting a time-out selects the timed wait,
// and waiting indefinitely sets the time-out to kInfinite.
TEST(Process, WaitTypeAndTimeOutAdjustEachOther) {
  TProcess process(nullptr);
  process.SetWaitUntilProcessExitsTimeOut(5000);
  EXPECT_EQ(process.WaitUntilProcessExits(), wtWaitWithTimeOut);
  process.SetWaitUntilProcessExits(wtWaitIndefinitely);
  EXPECT_EQ(process.WaitUntilProcessExitsTimeOut(), TProcess::kInfinite);
  process.SetWaitUntilProcessExits(wtWaitWithTimeOut);
  // Going back from an indefinite wait starts at 0; the 5000 set earlier is not restored.
  EXPECT_EQ(process.WaitUntilProcessExitsTimeOut(), 0u);
  process.SetWaitUntilProcessExitsTimeOut(0);
  // A time-out of 0 is still a timed wait and does not turn into wtDontWait.
  EXPECT_EQ(process.WaitUntilProcessExits(), wtWaitWithTimeOut);
  process.SetWaitUntilInputIdle(wtWaitIndefinitely);
  process.SetWaitUntilInputIdle(wtDontWait);
  EXPECT_EQ(process.WaitUntilInputIdleTimeOut(), 0u);
  EXPECT_EQ(process.WaitUntilProcessExits(), wtWaitWithTimeOut) << "the two indexes are separate";
}

TEST(Process, FlagSetsAndShowWindowMapToTheSystemValues) {
  TProcess process(nullptr);
  process.SetCreationFlags({pcf_NORMAL_PRIORITY_CLASS, pcf_CREATE_NO_WINDOW});
  // The sets become the bit values of the Win32 API: 0x20 for the normal priority class and
  // 0x8000000 for no window.
  EXPECT_EQ(process.CreationFlagWord(), 0x20u | 0x8000000u);
  EXPECT_EQ(process.CreationFlags(), (TProcessCreationFlags{pcf_NORMAL_PRIORITY_CLASS, pcf_CREATE_NO_WINDOW}));

  TPersistentStartupInfo* info = process.StartupInfo();
  EXPECT_EQ(info->RecordSize(), 68u);
  EXPECT_EQ(info->DesktopPointer(), nullptr);
  EXPECT_EQ(info->TitlePointer(), nullptr);
  info->SetFlags({sf_STARTF_USESTDHANDLES, sf_STARTF_USESHOWWINDOW});
  // 0x100 for the standard handles plus 0x1 for the show-window field.
  EXPECT_EQ(info->FlagsWord(), 0x101u);
  info->SetFillAttribute({fa_BACKGROUND_RED, fa_FOREGROUND_BLUE});
  // Background red is 0x40 and foreground blue is 0x1, together 65.
  EXPECT_EQ(info->FillAttributeWord(), 65u);
  info->SetShowWindow(sw_SW_NORMAL);
  // Names that share one system value read back as a single one of them, so a set value need not
  // come back under the name it was set with.
  EXPECT_EQ(info->ShowWindow(), sw_SW_SHOWNORMAL);
  info->SetShowWindow(sw_SW_MAX);
  EXPECT_EQ(info->ShowWindow(), sw_SW_SHOWDEFAULT);
  info->SetTitle(QStringLiteral("T"));
  // The title is passed on only while UseTitle is on. Until then the text is stored but the
  // pointer stays null; the desktop below needs no such switch.
  EXPECT_EQ(info->TitlePointer(), nullptr);
  info->SetUseTitle(true);
  ASSERT_NE(info->TitlePointer(), nullptr);
  EXPECT_EQ(*info->TitlePointer(), QStringLiteral("T"));
  info->SetDesktop(QStringLiteral("D"));
  EXPECT_NE(info->DesktopPointer(), nullptr);

  auto* replacement = new TPersistentStartupInfo;
  process.SetStartupInfo(replacement);
  // The object itself is taken over, not a copy of its fields, so info no longer describes this
  // process.
  EXPECT_EQ(process.StartupInfo(), replacement);
}

// Runs of blanks and tabs separate words, and quoted and bare parts that touch form one word:
// 'x'"y"z gives xyz. Empty quotes still make an argument. In double quotes a backslash escapes a
// quote or a backslash, while \n keeps both characters. Variables, backquotes and semicolons stay
// plain text because no shell runs.
TEST(Process, CommandLinesSplitAsAShellSplitsWords) {
  struct Case {
    const char* line;
    QStringList arguments;
  };
  const std::vector<Case> cases = {
      {"prog a  b", {"prog", "a", "b"}},
      {"  prog\t'a b'  ", {"prog", "a b"}},
      {R"(prog "a \"b\" \\ \n" c)", {"prog", R"(a "b" \ \n)", "c"}},
      {R"(prog a\ b 'x'"y"z)", {"prog", "a b", "xyz"}},
      {"prog '' \"\"", {"prog", "", ""}},
      {"prog $HOME `id` ;rm", {"prog", "$HOME", "`id`", ";rm"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.line)), c.arguments) << c.line;
}

TEST(Process, WaitsForAChildThatEndsWithinTheTimeOut) {
  TProcess process(nullptr);
  std::vector<TWaitStatus> statuses;
  std::vector<std::string> events;
  process.BeforeProcessCreated = [&](TObject*) { events.push_back("before"); };
  process.AfterProcessCreated = [&](TObject*) { events.push_back("after"); };
  // The idle wait has no limit here, but the end of the child ends it too and is reported as a
  // normal signal.
  process.AfterWaitUntilInputIdle = [&](TObject*, TWaitStatus s) {
    events.push_back("idle");
    EXPECT_EQ(s, wsProcessSignaledNormally);
  };
  process.AfterWaitUntilProcessExits = [&](TObject*, TWaitStatus s) { statuses.push_back(s); };
  process.SetWaitUntilInputIdle(wtWaitIndefinitely);
  process.SetWaitUntilProcessExitsTimeOut(10000);
  RunShell(process, QStringLiteral("exit 3"));
  // Compared before the second run, since the handlers would add to the same list again.
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after", "idle"}));
  EXPECT_EQ(statuses, std::vector<TWaitStatus>{wsProcessSignaledNormally});
  EXPECT_FALSE(process.GetProcessActive());
  EXPECT_EQ(process.GetProcessExitCode(), 3u);
  // A process started here has a thread handle; one taken over by its id has 0.
  EXPECT_GT(process.ProcessInformation().GetThreadHandle(), 0);

  // An ended process can be followed by the next one.
  RunShell(process, QStringLiteral("exit 0"));
  EXPECT_EQ(process.GetProcessExitCode(), 0u);
}

// The child sleeps for 30 seconds against a time-out of 50 ms, so StartProcess() returns while the
// child is still running. The object then refuses another start or take-over until EndProcess() is
// called.
TEST(Process, AChildRunningLongerTimesOutStaysActiveAndCanBeEnded) {
  TProcess process(nullptr);
  TWaitStatus status = wsUndefined;
  process.AfterWaitUntilProcessExits = [&](TObject*, TWaitStatus s) { status = s; };
  process.SetWaitUntilProcessExitsTimeOut(50);
  RunShell(process, QStringLiteral("sleep 30"));
  EXPECT_EQ(status, wsWaitTimedOut);
  EXPECT_TRUE(process.GetProcessActive());
  EXPECT_EQ(process.GetProcessExitCode(), TProcess::kStillActive);

  EXPECT_THROW(RunShell(process, QStringLiteral("exit 0")), EProcessError);
  try {
    // The test's own id certainly exists, so the error comes from the active child and not from a
    // missing process.
    process.TakeProcess(getpid());
    ADD_FAILURE() << "took over while a process is active";
  } catch (const EProcessError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("A process is already active."));
  }
  EXPECT_TRUE(process.GetProcessActive()) << "nothing changes";

  bool after = false;
  // The handler receives the code by reference, so its 7 replaces the 1 passed to EndProcess() and
  // is what the exit code reads afterwards.
  process.BeforeProcessTerminated = [](TObject*, uint32_t& code) { code = 7; };
  process.AfterProcessTerminated = [&](TObject*) { after = true; };
  process.EndProcess(1);
  EXPECT_TRUE(after);
  EXPECT_FALSE(process.GetProcessActive());
  EXPECT_EQ(process.GetProcessExitCode(), 7u);
}

TEST(Process, AProcessTakenOverByIdIsEndedWithItsCodeAndHasNoThreadHandle) {
  // A process that is not our child: the shell starts sleep in the background
  // and ends, so that sleep belongs to init.
  QTemporaryDir dir;
  const QString pidFile = dir.filePath(QStringLiteral("pid"));
  TProcess starter(nullptr);
  // Waiting for the shell makes sure that the id is in the file before it is read. The wait covers
  // the shell alone, not the sleep it leaves behind.
  starter.SetWaitUntilProcessExits(wtWaitIndefinitely);
  RunShell(starter, QStringLiteral("sleep 30 & echo $! > '%1'").arg(pidFile));
  QFile file(pidFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const int pid = file.readAll().trimmed().toInt();
  // toInt() gives 0 for an empty or unreadable text, and 0 must not go on to the take-over and the
  // ending below.
  ASSERT_GT(pid, 0);

  TProcess process(nullptr);
  process.TakeProcess(pid);
  EXPECT_EQ(process.ProcessInformation().GetProcessId(), pid);
  EXPECT_EQ(process.ProcessInformation().GetThreadHandle(), 0);
  EXPECT_TRUE(process.GetProcessActive());
  process.EndProcess(5);
  EXPECT_FALSE(process.GetProcessActive());
  // POSIX reports an exit status only to the parent, so for this process the 5 can only be the
  // code given to EndProcess().
  EXPECT_EQ(process.GetProcessExitCode(), 5u);

  // Our own child taken over reads its real exit code.
  TProcess child(nullptr);
  // No wait is set on this object, so the child is still running when the second object takes it
  // over.
  RunShell(child, QStringLiteral("sleep 0.2; exit 4"));
  TProcess taker(nullptr);
  taker.TakeProcess(child.ProcessInformation().GetProcessId());
  taker.SetWaitUntilProcessExits(wtWaitIndefinitely);
  while (taker.GetProcessActive()) usleep(10000);
  EXPECT_EQ(taker.GetProcessExitCode(), 4u);
}

TEST(Process, ReportsSystemErrorsOfStartAndTakeOver) {
  TProcess process(nullptr);
  process.SetArguments({QStringLiteral("/nonexistent/program")});
  EXPECT_THROW(process.StartProcess(), EOSError);
  EXPECT_FALSE(process.GetProcessActive());
  EXPECT_EQ(process.GetProcessExitCode(), 0u);
  // With the old arguments left in place the error could still come from /nonexistent/program;
  // emptied, the command line decides what is started.
  process.SetArguments({});
  process.SetCommandLine(QStringLiteral("no-such-program-anywhere a b"));
  EXPECT_THROW(process.StartProcess(), EOSError);
  // The id lies above the largest one Linux hands out, 4194304, so no process can have it.
  EXPECT_THROW(process.TakeProcess(0x7ffffff0), EOSError);
  EXPECT_EQ(process.ProcessInformation().GetProcessId(), 0) << "a failed take-over closes the handles";
}

TEST(Process, StartsInTheDirectoryWithTheEnvironmentAndStandardHandlesGiven) {
  QTemporaryDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TProcess process(nullptr);
  process.SetCurrentDirectory(dir.path());
  process.SetExtraEnvironment({QStringLiteral("OV_PROCESS_TEST=x y"), QStringLiteral("HOME=/elsewhere")});
  // The flag makes StdInput count. Output needs no handle because the script redirects it to a
  // file.
  process.StartupInfo()->SetFlags({sf_STARTF_USESTDHANDLES});
  process.StartupInfo()->StdInput = fds[0];
  process.SetWaitUntilProcessExits(wtWaitIndefinitely);
  // The ten bytes fit into the pipe's buffer, so writing before there is a reader does not block.
  ASSERT_EQ(write(fds[1], "from-pipe\n", 10), 10);
  close(fds[1]);
  RunShell(process, QStringLiteral("read line; printf '%s|%s|%s' \"$line\" \"$OV_PROCESS_TEST\" \"$HOME\" > out; pwd >> out"));
  // The read end has to stay open until the child has been started with it.
  close(fds[0]);
  EXPECT_EQ(process.GetProcessExitCode(), 0u);
  QFile out(QDir(dir.path()).filePath(QStringLiteral("out")));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // printf writes no line end, so the path from pwd follows HOME directly. The canonical path is
  // expected because the temporary directory may be reached through a symbolic link.
  EXPECT_EQ(QString::fromUtf8(out.readAll()).trimmed(),
            QStringLiteral("from-pipe|x y|/elsewhere") + QDir(dir.path()).canonicalPath());
}
