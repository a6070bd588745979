// TProcess: programs started without a shell.
//
// - Underneath, in `foundation`: `TProcess` starts programs with `posix_spawn` from an argument list
//   (`SetArguments`; a `CommandLine` alone is split by `SplitCommandLine` as a shell splits words; nothing
//   expanded, no shell run) and watches them through a pidfd. Windows-only fields (creation flags, window and
//   console fields of the start-up record) are kept for forms and ignored; the input-idle wait answers
//   `wsProcessSignaledNormally` at once. With `sf_STARTF_USESTDHANDLES` the three standard handles become the
//   child's descriptors 0 to 2; without InheritHandles every other descriptor is closed. A process taken over that
//   is not our child reads the exit code it was ended with; a child nobody waits for is reaped in the background.

#include "foundation/Process_CMP.h"

#include <QtCore/QDeadlineTimer>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; DoStartProcess builds the child's environment from
// it.
extern char** environ;

namespace {

// Indexed by the ordinal of TProcessCreationFlag, so the order of the entries must follow that
// enumeration.
constexpr uint32_t kCreationFlagValues[] = {
    0x1,   0x2,   0x4,    0x8,    0x10,   0x20,      0x40,      0x80,       0x100,      0x200,
    0x400, 0x800, 0x1000, 0x2000, 0x4000000, 0x8000000, 0x10000000, 0x20000000, 0x40000000};
constexpr uint32_t kShowWindowValues[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 10};

[[noreturn]] void RaiseOSError(int error) {
  throw EOSError(QStringLiteral("System Error.  Code: %1.\n%2").arg(error).arg(QString::fromLocal8Bit(strerror(error))));
}

// Packs a set into a bit word; SetOf is the reverse. Count is the number of enumerators, hence the
// "last one + 1" at the callers. With FillAttributeValue the enumerators 0 and 2 give 1 | 4 = 5,
// and 5 gives the same two back.
template <class Set, class Enum, int Count, class ValueOf>
uint32_t WordOf(Set set, ValueOf valueOf) {
  uint32_t word = 0;
  for (int i = 0; i < Count; ++i)
    if (set.Contains(Enum(i))) word |= valueOf(Enum(i));
  return word;
}

template <class Set, class Enum, int Count, class ValueOf>
Set SetOf(uint32_t word, ValueOf valueOf) {
  Set set;
  for (int i = 0; i < Count; ++i)
    if (word & valueOf(Enum(i))) set.Include(Enum(i));
  return set;
}

// Called through syscall: the C library's header declares them without C linkage.
int PidfdOpen(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }
// A pidfd stays bound to its process, so the signal cannot hit a later process that got the same
// number.
int PidfdKill(int pidfd) { return int(syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0)); }

uint32_t FillAttributeValue(TFillAttribute attribute) { return uint32_t(1) << int(attribute); }

// A child nobody waits for any more is reaped in the background, so that it
// does not stay a zombie for the rest of the program's life.
void ReapInBackground(int pidfd) {
  // The thread takes over pidfd and closes it, so the caller must drop its copy. It captures just
  // the number and is detached, as the child may outlive the TProcess.
  std::thread([pidfd] {
    siginfo_t info{};
    while (waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED) < 0 && errno == EINTR) {
    }
    close(pidfd);
  }).detach();
}

}  // namespace

uint32_t ProcessCreationFlagValue(TProcessCreationFlag flag) { return kCreationFlagValues[int(flag)]; }
uint32_t StartupFlagValue(TStartupFlag flag) { return uint32_t(1) << int(flag); }
uint32_t ShowWindowValue(TShowWindow show) { return kShowWindowValues[int(show)]; }

// Walks the text once, with quote telling which quoting is open. Quotes join with the text beside
// them: a "b c"d '' gives the three arguments a, b cd and an empty one.
QStringList SplitCommandLine(const QString& commandLine) {
  QStringList arguments;
  QString word;
  // Kept apart from word being empty: a pair of quotes with nothing inside starts a word too and
  // must yield an empty argument.
  bool inWord = false;
  enum { None, Single, Double } quote = None;
  for (qsizetype i = 0; i < commandLine.size(); ++i) {
    const QChar c = commandLine.at(i);
    if (quote == Single) {
      if (c == u'\'') quote = None;
      else word += c;
    } else if (quote == Double) {
      if (c == u'"') {
        quote = None;
      } else if (c == u'\\' && i + 1 < commandLine.size() &&
                 QStringLiteral("\"\\$`").contains(commandLine.at(i + 1))) {
        // Within double quotes the backslash disappears only before one of these four characters;
        // before another one, as in "a\n", both characters stay.
        word += commandLine.at(++i);
      } else {
        word += c;
      }
    } else if (c == u' ' || c == u'\t' || c == u'\n') {
      if (inWord) arguments << word;
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == u'\'') quote = Single;
      else if (c == u'"') quote = Double;
      else if (c == u'\\' && i + 1 < commandLine.size()) word += commandLine.at(++i);
      else word += c;
    }
  }
  // Also ends a word whose quote was never closed: it runs to the end of the text and raises no
  // error.
  if (inWord) arguments << word;
  return arguments;
}

TFillAttributes TPersistentStartupInfo::FillAttribute() const {
  return SetOf<TFillAttributes, TFillAttribute, fa_BACKGROUND_INTENSITY + 1>(m_fillAttribute, FillAttributeValue);
}

void TPersistentStartupInfo::SetFillAttribute(TFillAttributes attributes) {
  m_fillAttribute = WordOf<TFillAttributes, TFillAttribute, fa_BACKGROUND_INTENSITY + 1>(attributes, FillAttributeValue);
}

TStartupFlags TPersistentStartupInfo::Flags() const {
  return SetOf<TStartupFlags, TStartupFlag, sf_STARTF_USEHOTKEY + 1>(m_flags, StartupFlagValue);
}

void TPersistentStartupInfo::SetFlags(TStartupFlags flags) {
  m_flags = WordOf<TStartupFlags, TStartupFlag, sf_STARTF_USEHOTKEY + 1>(flags, StartupFlagValue);
}

TShowWindow TPersistentStartupInfo::ShowWindow() const {
  // Some values occur twice in the table and the first match wins: 3 stands at positions 4 and 5
  // and reads back as enumerator 4.
  for (int i = 0; i <= sw_SW_MAX; ++i)
    if (kShowWindowValues[i] == m_showWindow) return TShowWindow(i);
  return sw_SW_HIDE;
}

TProcess::TProcess(TComponent* owner) : TComponent(owner), m_startupInfo(new TPersistentStartupInfo) {}

TProcess::~TProcess() {
  // Lets go of the process without ending it: a running child goes on after the component is
  // destroyed.
  CloseHandles();
  delete m_startupInfo;
}

TProcessCreationFlags TProcess::CreationFlags() const {
  return SetOf<TProcessCreationFlags, TProcessCreationFlag, pcf_PROFILE_SERVER + 1>(m_creationFlags,
                                                                                   ProcessCreationFlagValue);
}

void TProcess::SetCreationFlags(TProcessCreationFlags flags) {
  m_creationFlags =
      WordOf<TProcessCreationFlags, TProcessCreationFlag, pcf_PROFILE_SERVER + 1>(flags, ProcessCreationFlagValue);
}

void TProcess::SetStartupInfo(TPersistentStartupInfo* info) {
  // The component owns its start-up info and deletes the old one, so setting the same object again
  // must change nothing. DoStartProcess reads through the pointer, so info must not be null.
  if (info == m_startupInfo) return;
  delete m_startupInfo;
  m_startupInfo = info;
}

// Index 0 is the input-idle wait, index 1 the wait for the exit. Type and time-out are adjusted
// together: choosing wtWaitWithTimeOut after an indefinite wait turns the kInfinite left over into
// 0.
void TProcess::SetWaitUntilProcessEvent(int index, TWaitType waitType) {
  m_waitType[index] = waitType;
  switch (waitType) {
    case wtDontWait: m_waitTimeOut[index] = 0; break;
    case wtWaitWithTimeOut:
      if (m_waitTimeOut[index] == kInfinite) m_waitTimeOut[index] = 0;
      break;
    case wtWaitIndefinitely: m_waitTimeOut[index] = kInfinite; break;
  }
}

void TProcess::SetWaitUntilProcessEventTimeOut(int index, uint32_t timeOut) {
  m_waitTimeOut[index] = timeOut;
  if (timeOut == kInfinite) m_waitType[index] = wtWaitIndefinitely;
  else if (timeOut != 0) m_waitType[index] = wtWaitWithTimeOut;
}

void TProcess::CloseHandles() {
  if (m_information.threadHandle > 0) close(m_information.threadHandle);
  if (m_information.processHandle > 0) {
    // PollExit has reaped a child that already ended, so just the descriptor is left to close. A
    // running child goes to the background thread along with the descriptor.
    if (m_child && !PollExit()) ReapInBackground(m_information.processHandle);
    else close(m_information.processHandle);
  }
  m_information = {};
  m_child = false;
  m_exited = false;
  m_exitCode = 0;
}

bool TProcess::PollExit() {
  // A child's exit status can be collected only once, so the first result is kept and later calls
  // must not ask the system again.
  if (m_exited) return true;
  const int fd = m_information.processHandle;
  if (fd <= 0) return false;
  if (m_child) {
    siginfo_t info{};
    // With WNOHANG a child still running also makes waitid return 0; si_pid staying 0 in the
    // zeroed info tells the two apart.
    if (waitid(idtype_t(P_PIDFD), id_t(fd), &info, WEXITED | WNOHANG) < 0 || info.si_pid == 0) return false;
    // An end by signal is reported as a shell does it: exit(3) gives 3, signal 9 gives 128 + 9 =
    // 137.
    m_exitCode = info.si_code == CLD_EXITED ? uint32_t(info.si_status) : uint32_t(128 + info.si_status);
    m_exited = true;
    return true;
  }
  // A pidfd of a process that is not our child turns readable when it ends;
  // its exit code cannot be read, so it stays the one it was ended with.
  pollfd watch{fd, POLLIN, 0};
  m_exited = poll(&watch, 1, 0) > 0;
  return m_exited;
}

bool TProcess::GetProcessActive() { return m_information.processHandle > 0 && !PollExit(); }

uint32_t TProcess::GetProcessExitCode() {
  // 0 also stands for "no process", so the code alone does not prove that a program ran and
  // succeeded.
  if (m_information.processHandle <= 0) return 0;
  return PollExit() ? m_exitCode : kStillActive;
}

void TProcess::RaiseWhenActive() {
  if (GetProcessActive()) throw EProcessError(QStringLiteral("A process is already active."));
}

void TProcess::DoStartProcess() {
  RaiseWhenActive();
  if (BeforeProcessCreated) BeforeProcessCreated(this);
  // Comes after the event, so its handler can still read the previous process's id and exit code.
  // The start settings are read later still, so the handler may change them.
  CloseHandles();

  QStringList arguments = m_arguments.isEmpty() ? SplitCommandLine(m_commandLine) : m_arguments;
  if (arguments.isEmpty() && !m_applicationName.isEmpty()) arguments << m_applicationName;
  if (arguments.isEmpty()) RaiseOSError(ENOENT);
  // The application name chooses the file to run, while argv[0] stays the first argument; the two
  // may differ.
  const QByteArray program = (m_applicationName.isEmpty() ? arguments.first() : m_applicationName).toLocal8Bit();

  // These copies own the bytes argv points into, so they must stay untouched until the spawn call
  // has returned.
  std::vector<QByteArray> argumentBytes;
  for (const QString& argument : arguments) argumentBytes.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& argument : argumentBytes) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<QByteArray> environmentBytes;
  for (char** entry = environ; *entry; ++entry) {
    const char* equals = strchr(*entry, '=');
    // The name keeps its "=", so that an extra "PATH=/x" replaces the inherited PATH but leaves
    // PATHEXT alone.
    const QByteArray name = equals ? QByteArray(*entry, equals - *entry + 1) : QByteArray(*entry);
    bool replaced = false;
    for (const QString& extra : m_extraEnvironment) replaced = replaced || extra.toLocal8Bit().startsWith(name);
    if (!replaced) environmentBytes.emplace_back(*entry);
  }
  for (const QString& extra : m_extraEnvironment) environmentBytes.push_back(extra.toLocal8Bit());
  std::vector<char*> envp;
  for (QByteArray& entry : environmentBytes) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray directory = m_currentDirectory.toLocal8Bit();
  if (!directory.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
  if (m_startupInfo->Flags().Contains(sf_STARTF_USESTDHANDLES)) {
    const int handles[3] = {m_startupInfo->StdInput, m_startupInfo->StdOutput, m_startupInfo->StdError};
    // A handle of 0 or below is not redirected: the child then keeps this process's own descriptor
    // at that place.
    for (int target = 0; target < 3; ++target)
      if (handles[target] > 0 && handles[target] != target)
        posix_spawn_file_actions_adddup2(&actions, handles[target], target);
  }
  // File actions run in the order they were added. This one must follow the redirections, or the
  // handles would be closed before they are duplicated.
  if (!m_inheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  pid_t pid = 0;
  // A name with a slash is taken as a path; a bare name is searched for in PATH.
  const int error = program.contains('/')
                        ? posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data())
                        : posix_spawnp(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The argument and environment copies may hold secrets: wipe them.
  for (QByteArray& bytes : argumentBytes) bytes.fill('\0');
  for (QByteArray& bytes : environmentBytes) bytes.fill('\0');
  // Raised only now, so that a failed start also frees the file actions and wipes the copies.
  if (error != 0) RaiseOSError(error);

  m_information.processId = pid;
  m_information.threadId = pid;
  m_information.processHandle = PidfdOpen(pid);
  m_information.threadHandle = open(QByteArray("/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(pid)).constData(),
                                    O_PATH | O_CLOEXEC);
  // The thread handle is optional and 0 means none; a missing process handle raises below, since
  // waiting, polling and ending all depend on it.
  if (m_information.threadHandle < 0) m_information.threadHandle = 0;
  m_child = true;
  if (m_information.processHandle < 0) {
    const int openError = errno;
    m_information.processHandle = 0;
    RaiseOSError(openError);
  }

  // The event comes before the waits, which block the calling thread: with an exit wait set, this
  // method returns only after the exit or the time-out.
  if (AfterProcessCreated) AfterProcessCreated(this);
  DoWaitUntilInputIdle();
  DoWaitUntilProcessExits();
}

void TProcess::DoTakeProcess(int processId) {
  RaiseWhenActive();
  CloseHandles();
  m_information.processId = processId;
  const int fd = PidfdOpen(pid_t(processId));
  if (fd < 0) {
    // Saved first, because closing descriptors may change errno. CloseHandles also clears the
    // process id set above.
    const int error = errno;
    CloseHandles();
    RaiseOSError(error);
  }
  m_information.processHandle = fd;
  // Our own child can still be waited for, and its real exit code read.
  siginfo_t info{};
  // WNOWAIT leaves the exit status in place for PollExit to collect later. For a process that is
  // not our child waitid fails, and m_child becomes false.
  m_child = waitid(idtype_t(P_PIDFD), id_t(fd), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

void TProcess::DoEndProcess(uint32_t exitCode) {
  if (BeforeProcessTerminated) BeforeProcessTerminated(this, exitCode);
  const int fd = m_information.processHandle;
  if (fd <= 0) RaiseOSError(EBADF);
  // A process that has already ended keeps its own exit code and exitCode is ignored; the closing
  // event still fires.
  if (!PollExit()) {
    if (PidfdKill(fd) < 0) RaiseOSError(errno);
    if (m_child) {
      siginfo_t info{};
      // Blocks until the killed child is gone and reaps it, retrying when a signal interrupts the
      // call.
      while (waitid(idtype_t(P_PIDFD), id_t(fd), &info, WEXITED) < 0)
        if (errno != EINTR) RaiseOSError(errno);
    } else {
      pollfd watch{fd, POLLIN, 0};
      while (poll(&watch, 1, -1) < 0)
        if (errno != EINTR) RaiseOSError(errno);
    }
    // Replaces the 137 that the kill signal would give. Setting m_exited keeps PollExit from
    // waiting for a child that is already reaped.
    m_exitCode = exitCode;
    m_exited = true;
  }
  if (AfterProcessTerminated) AfterProcessTerminated(this);
}

void TProcess::DoWaitUntilInputIdle() {
  if (m_waitType[0] == wtDontWait) return;
  // A program here has no input queue to wait for: it counts as ready.
  if (AfterWaitUntilInputIdle) AfterWaitUntilInputIdle(this, wsProcessSignaledNormally);
}

void TProcess::DoWaitUntilProcessExits() {
  if (m_waitType[1] == wtDontWait) return;
  const int fd = m_information.processHandle;
  if (fd <= 0) RaiseOSError(EBADF);
  // Fixed once before the loop, so interruptions by signals do not lengthen the wait: each round
  // polls only for the time that remains.
  QDeadlineTimer deadline(m_waitTimeOut[1] == kInfinite ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                         : QDeadlineTimer(qint64(m_waitTimeOut[1])));
  int ready;
  do {
    pollfd watch{fd, POLLIN, 0};
    const qint64 remaining = deadline.remainingTime();
    // An endless deadline reports -1, which poll also takes as "no limit"; other values are capped
    // because poll takes an int.
    ready = poll(&watch, 1, remaining < 0 ? -1 : int(std::min<qint64>(remaining, INT_MAX)));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) RaiseOSError(errno);
  TWaitStatus status = wsWaitTimedOut;
  if (ready > 0) {
    // Collects the exit code before the event, so the handler can read it. After a time-out the
    // process simply runs on and stays active.
    PollExit();
    status = wsProcessSignaledNormally;
  }
  if (AfterWaitUntilProcessExits) AfterWaitUntilProcessExits(this, status);
}
