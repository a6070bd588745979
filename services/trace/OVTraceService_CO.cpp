#include "services/trace/OVTraceService_CO.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <cmath>
#include <cstdio>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/registry/ComRegistration.h"

namespace {
const QString EventLogProgID = QStringLiteral("OVEventLogService.OVEventLogService20");
constexpr int32_t SLogFileCannotBeOpened = 13301;

QString LevelMark(int32_t type) {
  switch (type) {
    case 1: return QStringLiteral("<FE>: ");
    case 2: return QStringLiteral("<E>: ");
    case 3: return QStringLiteral("<W>: ");
    default: return {};
  }
}

bool OnMainThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

TOVTraceService::~TOVTraceService() {
  if (m_file.isOpen()) m_file.close();
}

TDateTime TOVTraceService::Now() const { return ::Now(); }
QString TOVTraceService::ProgramFolder() const { return QCoreApplication::applicationDirPath(); }
ComPtr<IUnknown> TOVTraceService::CreateEventLogService() { return CreateOleObject(EventLogProgID); }

bool TOVTraceService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  TOVService::ServiceInit(serviceManager, infos);
  return SafeCall([&] {
    ComPtr<IOVService> eventLog;
    try {
      eventLog = CreateEventLogService().Query<IOVService>();
    } catch (const std::exception&) {
    }
    if (!eventLog) throw Exception(QStringLiteral("Cannot load event logger! (use RegSvr32 to register service)"));
    bool done = false;
    try {
      done = eventLog->ServiceInit(serviceManager, OleVariant::Null());
    } catch (const std::exception&) {
    }
    // It lives on through its own registration with the manager.
    if (!done) throw Exception(QStringLiteral("Cannot initialize event logger!"));
    return true;
  });
}

void TOVTraceService::ReadPreferences() {
  QString enable, level;
  if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(GetBrowserForm().get())) {
    OleCheck(preferences->GetPreference(OleVariant(COVPrefTraceEnable), enable));
    OleCheck(preferences->GetPreference(OleVariant(COVPrefTraceLevel), level));
  }
  std::lock_guard guard(m_lock);
  m_traceEnabled = enable == QStringLiteral("1");
  m_traceLevel = level;
  m_preferencesRead = true;
}

void TOVTraceService::UserPreferencesChange() {
  SafeCall([&] { ReadPreferences(); });
}

bool TOVTraceService::Passes(int32_t type) const {
  if (type == 1 || type == 2 || type == 5) return true;
  if (type == 3) return m_traceLevel == QStringLiteral("n") || m_traceLevel == QStringLiteral("h");
  return m_traceLevel == QStringLiteral("h");
}

void TOVTraceService::OpenLogFile(TDateTime now) {
  const TDateTime today = std::floor(now);
  if (today == m_logDate) return;
  if (m_logDate != 0) m_file.close();
  m_logDate = today;
  const QString name = FormatDateTime(QStringLiteral("yyyymmdd\"_\"hhnnss"), now);
  const QDir folder(ProgramFolder());
  m_logFileName = folder.filePath(QStringLiteral("Logs/") + name + QStringLiteral(".log"));
  m_file.setFileName(m_logFileName);
  if (!folder.mkpath(QStringLiteral("Logs")) || !m_file.open(QIODevice::Append | QIODevice::Text)) {
    m_logDate = 0;
    throw Exception(QStringLiteral("Cannot open ") + m_logFileName);
  }
}

void TOVTraceService::WriteLine(int32_t type, const QString& text, TDateTime now, bool mainThread) {
  OpenLogFile(now);
  QString body = text;
  int32_t step = 0;
  if (body.startsWith(QLatin1Char('-'))) {
    body.remove(0, 1);
    m_nesting = std::max(0, m_nesting - 1);
    step = -1;
  } else if (body.startsWith(QLatin1Char('+'))) {
    body.remove(0, 1);
    step = 1;
  }
  const QString mark = LevelMark(type);
  const int blanks = std::max(0, 5 - int(mark.size()) + 2 * m_nesting);
  const QString line = QStringLiteral("(") + FormatDateTime(FormatSettings().LongTimeFormat, now) +
                       QStringLiteral("): ") + mark + QString(blanks, QLatin1Char(' ')) + body + QLatin1Char('\n');
  const QByteArray bytes = line.toUtf8();
  if (m_file.write(bytes) != bytes.size() || !m_file.flush())
    throw Exception(QStringLiteral("Cannot write ") + m_logFileName);
  if (step == 1) m_nesting = std::min(COVTraceMaxNesting, m_nesting + 1);
  if (!mainThread) return;
  if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GetBrowserForm().get()))
    broadcast->SendToChannel(COVTraceChannel, static_cast<IOVTraceService*>(this),
                             VarArrayOf({OleVariant::FromDate(now), OleVariant(type), OleVariant(step), OleVariant(body)}),
                             false);
}

void TOVTraceService::Disable() {
  m_traceDisabled = true;
  ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GetBrowserForm().get());
  const QString message = intl ? intl->GetResMsg(SLogFileCannotBeOpened) : GetResMsg(SLogFileCannotBeOpened);
  if (OnMainThread())
    LocMessageDlg(message, mtInformation, {mbOK}, 0);
  else
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void TOVTraceService::Trace(int32_t type, const QString& text) {
  if (m_traceDisabled) return;
  SafeCall([&] {
    if (!m_preferencesRead) ReadPreferences();
    if (!m_traceEnabled) return;
    const bool mainThread = OnMainThread();
    std::unique_lock lock(m_lock);
    if (m_traceDisabled || !Passes(type)) return;
    try {
      WriteLine(type, text, Now(), mainThread);
    } catch (const std::exception&) {
      lock.unlock();
      Disable();
    }
  });
}
