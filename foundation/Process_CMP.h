#pragma once
// A component that starts a program, or takes over a running process by its
// id, waits until it has ended and can end it. Processes are started with
// posix_spawn from an argument list (no shell ever runs) and are watched
// through pidfds. The creation flags, the window fields of the start-up
// record and the input-idle wait are kept for forms and have no effect here.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/EnumSet.h"

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EProcessError, Exception)

enum TProcessCreationFlag {
  pcf_DEBUG_PROCESS, pcf_DEBUG_ONLY_THIS_PROCESS, pcf_CREATE_SUSPENDED, pcf_DETACHED_PROCESS,
  pcf_CREATE_NEW_CONSOLE, pcf_NORMAL_PRIORITY_CLASS, pcf_IDLE_PRIORITY_CLASS, pcf_HIGH_PRIORITY_CLASS,
  pcf_REALTIME_PRIORITY_CLASS, pcf_CREATE_NEW_PROCESS_GROUP, pcf_CREATE_UNICODE_ENVIRONMENT,
  pcf_CREATE_SEPARATE_WOW_VDM, pcf_CREATE_SHARED_WOW_VDM, pcf_CREATE_FORCEDOS, pcf_CREATE_DEFAULT_ERROR_MODE,
  pcf_CREATE_NO_WINDOW, pcf_PROFILE_USER, pcf_PROFILE_KERNEL, pcf_PROFILE_SERVER
};
using TProcessCreationFlags = TEnumSet<TProcessCreationFlag, pcf_PROFILE_SERVER + 1>;

enum TFillAttribute {
  fa_FOREGROUND_BLUE, fa_FOREGROUND_GREEN, fa_FOREGROUND_RED, fa_FOREGROUND_INTENSITY,
  fa_BACKGROUND_BLUE, fa_BACKGROUND_GREEN, fa_BACKGROUND_RED, fa_BACKGROUND_INTENSITY
};
using TFillAttributes = TEnumSet<TFillAttribute, fa_BACKGROUND_INTENSITY + 1>;

enum TStartupFlag {
  sf_STARTF_USESHOWWINDOW, sf_STARTF_USESIZE, sf_STARTF_USEPOSITION, sf_STARTF_USECOUNTCHARS,
  sf_STARTF_USEFILLATTRIBUTE, sf_STARTF_RUNFULLSCREEN, sf_STARTF_FORCEONFEEDBACK, sf_STARTF_FORCEOFFFEEDBACK,
  sf_STARTF_USESTDHANDLES, sf_STARTF_USEHOTKEY
};
using TStartupFlags = TEnumSet<TStartupFlag, sf_STARTF_USEHOTKEY + 1>;

enum TShowWindow {
  sw_SW_HIDE, sw_SW_SHOWNORMAL, sw_SW_NORMAL, sw_SW_SHOWMINIMIZED, sw_SW_SHOWMAXIMIZED, sw_SW_MAXIMIZE,
  sw_SW_SHOWNOACTIVATE, sw_SW_SHOW, sw_SW_MINIMIZE, sw_SW_SHOWMINNOACTIVE, sw_SW_SHOWNA, sw_SW_RESTORE,
  sw_SW_SHOWDEFAULT, sw_SW_MAX
};

enum TWaitType { wtDontWait, wtWaitWithTimeOut, wtWaitIndefinitely };
enum TWaitStatus { wsUndefined, wsProcessSignaledNormally, wsWaitTimedOut, wsWin32Error };

// The operating system's flag words of the three sets.
OVORVANE20_EXPORT uint32_t ProcessCreationFlagValue(TProcessCreationFlag flag);
OVORVANE20_EXPORT uint32_t StartupFlagValue(TStartupFlag flag);
OVORVANE20_EXPORT uint32_t ShowWindowValue(TShowWindow show);

// Splits a command line into arguments as a POSIX shell splits words: blanks
// separate, '...' quotes literally, "..." quotes with \" \\ \$ \` escapes, a
// backslash outside quotes escapes the next character. Nothing is expanded.
OVORVANE20_EXPORT QStringList SplitCommandLine(const QString& commandLine);

// Handles and ids of the current process: the handle is a pidfd, the thread
// handle a descriptor of the main thread (none for a process taken over).
class OVORVANE20_EXPORT TProcessInformationObject {
 public:
  int GetProcessHandle() const { return processHandle; }
  int GetThreadHandle() const { return threadHandle; }
  int GetProcessId() const { return processId; }
  int GetThreadId() const { return threadId; }

  int processHandle = 0;
  int threadHandle = 0;
  int processId = 0;
  int threadId = 0;
};

// The start-up record. Only the standard handles are used on this platform
// (with sf_STARTF_USESTDHANDLES): they become the child's descriptors 0, 1, 2.
class OVORVANE20_EXPORT TPersistentStartupInfo : public TPersistent {
  OV_CLASS(TPersistentStartupInfo, TPersistent)
 public:
  static constexpr uint32_t kRecordSize = 68;

  uint32_t RecordSize() const { return kRecordSize; }
  bool UseTitle() const { return m_useTitle; }
  void SetUseTitle(bool useTitle) { m_useTitle = useTitle; }
  // The record's pointers: null for no desktop, and for no title or UseTitle off.
  const QString* DesktopPointer() const { return m_desktop.isEmpty() ? nullptr : &m_desktop; }
  const QString* TitlePointer() const { return m_useTitle ? &m_title : nullptr; }
  const QString& Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  const QString& Desktop() const { return m_desktop; }
  void SetDesktop(const QString& desktop) { m_desktop = desktop; }

  uint32_t X = 0, Y = 0, XSize = 0, YSize = 0, XCountChars = 0, YCountChars = 0;
  int StdInput = 0, StdOutput = 0, StdError = 0;

  TFillAttributes FillAttribute() const;
  void SetFillAttribute(TFillAttributes attributes);
  uint32_t FillAttributeWord() const { return m_fillAttribute; }
  TStartupFlags Flags() const;
  void SetFlags(TStartupFlags flags);
  uint32_t FlagsWord() const { return m_flags; }
  // Reads back the first name whose value matches; unknown values read sw_SW_HIDE.
  TShowWindow ShowWindow() const;
  void SetShowWindow(TShowWindow show) { m_showWindow = uint16_t(ShowWindowValue(show)); }

 private:
  bool m_useTitle = false;
  QString m_title;
  QString m_desktop;
  uint32_t m_fillAttribute = 0;
  uint32_t m_flags = 0;
  uint16_t m_showWindow = 0;
};

class OVORVANE20_EXPORT TProcess : public TComponent {
  OV_CLASS(TProcess, TComponent)
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;
  static constexpr uint32_t kStillActive = 259;

  using TNotifyEvent = std::function<void(TObject*)>;
  using TProcessTerminationEvent = std::function<void(TObject*, uint32_t& exitCode)>;
  using TWaitForProcessEvent = std::function<void(TObject*, TWaitStatus)>;

  explicit TProcess(TComponent* owner);
  ~TProcess() override;

  void StartProcess() { DoStartProcess(); }
  void TakeProcess(int processId) { DoTakeProcess(processId); }
  void EndProcess(uint32_t exitCode) { DoEndProcess(exitCode); }
  void CloseHandles();

  bool GetProcessActive();
  uint32_t GetProcessExitCode();
  const TProcessInformationObject& ProcessInformation() const { return m_information; }

  const QString& ApplicationName() const { return m_applicationName; }
  void SetApplicationName(const QString& name) { m_applicationName = name; }
  // Split into the arguments (see SplitCommandLine) unless Arguments is set.
  const QString& CommandLine() const { return m_commandLine; }
  void SetCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
  // The argument list, the program's name first; when set, the command line
  // is not read, so that no value can add arguments of its own.
  const QStringList& Arguments() const { return m_arguments; }
  void SetArguments(const QStringList& arguments) { m_arguments = arguments; }
  // "NAME=value" entries added to the caller's environment for the new process.
  const QStringList& ExtraEnvironment() const { return m_extraEnvironment; }
  void SetExtraEnvironment(const QStringList& entries) { m_extraEnvironment = entries; }
  const QString& CurrentDirectory() const { return m_currentDirectory; }
  void SetCurrentDirectory(const QString& directory) { m_currentDirectory = directory; }
  bool InheritHandles() const { return m_inheritHandles; }
  void SetInheritHandles(bool inherit) { m_inheritHandles = inherit; }

  TProcessCreationFlags CreationFlags() const;
  void SetCreationFlags(TProcessCreationFlags flags);
  uint32_t CreationFlagWord() const { return m_creationFlags; }

  TPersistentStartupInfo* StartupInfo() const { return m_startupInfo; }
  // Takes ownership of info and frees the previous record.
  void SetStartupInfo(TPersistentStartupInfo* info);

  // Index 0: input idle, 1: exit.
  void SetWaitUntilProcessEvent(int index, TWaitType waitType);
  void SetWaitUntilProcessEventTimeOut(int index, uint32_t timeOut);
  TWaitType WaitUntilInputIdle() const { return m_waitType[0]; }
  void SetWaitUntilInputIdle(TWaitType waitType) { SetWaitUntilProcessEvent(0, waitType); }
  uint32_t WaitUntilInputIdleTimeOut() const { return m_waitTimeOut[0]; }
  void SetWaitUntilInputIdleTimeOut(uint32_t timeOut) { SetWaitUntilProcessEventTimeOut(0, timeOut); }
  TWaitType WaitUntilProcessExits() const { return m_waitType[1]; }
  void SetWaitUntilProcessExits(TWaitType waitType) { SetWaitUntilProcessEvent(1, waitType); }
  uint32_t WaitUntilProcessExitsTimeOut() const { return m_waitTimeOut[1]; }
  void SetWaitUntilProcessExitsTimeOut(uint32_t timeOut) { SetWaitUntilProcessEventTimeOut(1, timeOut); }

  TNotifyEvent BeforeProcessCreated, AfterProcessCreated, AfterProcessTerminated;
  TProcessTerminationEvent BeforeProcessTerminated;
  TWaitForProcessEvent AfterWaitUntilInputIdle, AfterWaitUntilProcessExits;

 protected:
  virtual void DoStartProcess();
  virtual void DoEndProcess(uint32_t exitCode);
  virtual void DoTakeProcess(int processId);
  virtual void DoWaitUntilInputIdle();
  virtual void DoWaitUntilProcessExits();

 private:
  // Reaps a child that has ended (or reads that a process taken over has);
  // true once the exit code is known.
  bool PollExit();
  void RaiseWhenActive();

  bool m_inheritHandles = false;
  QString m_applicationName;
  QString m_commandLine;
  QStringList m_arguments;
  QStringList m_extraEnvironment;
  QString m_currentDirectory;
  TProcessInformationObject m_information;
  TPersistentStartupInfo* m_startupInfo;
  uint32_t m_creationFlags = 0;
  TWaitType m_waitType[2] = {wtDontWait, wtDontWait};
  uint32_t m_waitTimeOut[2] = {0, 0};
  bool m_child = false;
  bool m_exited = false;
  uint32_t m_exitCode = 0;
};
