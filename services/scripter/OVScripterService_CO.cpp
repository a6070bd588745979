#include "services/scripter/OVScripterService_CO.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Resources.h"
#include "services/scripter/OVScripterObjects_CO.h"

namespace {

constexpr int32_t SReadOnly = 13251;
constexpr int32_t SWarning = 13252;
constexpr int32_t SNotUserEvent = 13253;
constexpr int32_t SNoEvent = 13254;
constexpr int32_t SModuleExists = 13255;
constexpr int32_t SNoModule = 13256;
constexpr int32_t SNotDeleted = 13257;
constexpr int32_t SNone = 13258;
constexpr int32_t SPrefsDescription = 13259;
constexpr int32_t SUnexpectedEof = 13260;
constexpr int32_t SEmptyParameters = 13261;
constexpr int32_t SEmptyDescription = 13262;
constexpr int32_t SReadError = 13263;
constexpr int32_t SMissingModule = 13264;
constexpr int32_t SMissingProcedure = 13265;
constexpr int32_t SScriptErrors = 13266;
constexpr int32_t SBothNeeded = 13267;
constexpr int32_t SFormDescription = 13268;
constexpr int32_t SFormParameters = 13269;
constexpr int32_t SInvalidModuleName = 13270;

const QString kUserEventsFile = QStringLiteral("_UserEvents.txt");
const QString kEventMappingFile = QStringLiteral("_EventMapping.txt");
const QString kPrefsEvent = QStringLiteral("OnAfterUserPreferencesChange");
const QString kFormEvent = QStringLiteral("OnFormCreation");

// A reader's failure at a line; the load reports it with message 13263.
struct TReadFailure {
  QString text;
};

// Lines of an 8-bit text file, each without its line break.
class TLineReader {
 public:
  explicit TLineReader(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly)) throw TReadFailure{m_file.errorString()};
  }
  bool AtEnd() const { return m_file.atEnd(); }
  QString Next() {
    QByteArray line = m_file.readLine();
    if (line.isEmpty() && m_file.error() != QFileDevice::NoError) throw TReadFailure{m_file.errorString()};
    ++m_lines;
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromLatin1(line);
  }
  int Lines() const { return m_lines; }

 private:
  QFile m_file;
  int m_lines = 0;
};

}  // namespace

TOVScripterService::TOVScripterService() = default;

TOVScripterService::~TOVScripterService() {
  m_folderWatch.reset();
  m_objects.clear();
  m_events.clear();
  if (m_control) m_control->Reset();
}

bool TOVScripterService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  const bool result = TOVService::ServiceInit(serviceManager, infos);
  m_loaded = false;
  m_showWarnings = true;
  m_events.clear();
  m_objects.clear();
  m_objectNames.clear();
  m_scriptsFolder = ProgramDirectory() + QStringLiteral("/Scripts");
  errno = 0;
  if (!QDir().mkpath(m_scriptsFolder)) {
    const int error = errno;
    const QFileInfo folder(m_scriptsFolder);
    const QString reason = folder.exists() && !folder.isDir() ? QStringLiteral("a file of that name is in the way")
                           : error != 0                     ? QString::fromLocal8Bit(std::strerror(error))
                                                            : QStringLiteral("it cannot be made");
    throw EInOutError(QStringLiteral("Cannot create the scripts folder <%1>: %2").arg(m_scriptsFolder, reason));
  }
  m_control = std::make_unique<TScriptControl>();
  m_control->SetLanguage(QStringLiteral("VBScript"));
  m_control->SetStatementBudget(StatementBudget);
  m_control->SetMessageBoxHandler([](const QString& prompt, int buttons, const QString& title) {
    // MB_ flags: buttons in the low nibble, the icon in the next one.
    return LocApplicationMessageBox(prompt, title, buttons);
  });
  m_control->Reset();
  return result;
}

void TOVScripterService::AllServiceLoaded() {
  TOVService::AllServiceLoaded();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  m_intlService = QueryTo<IOVIntlService>(browser.get());
  if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(browser.get())) {
    broadcast->ConnectToChannel(COVUserPreferencesChangedChannel, this);
    broadcast->ConnectToChannel(COVFormCreatedChannel, this);
  }
  WarnIfFolderShared();
  LoadAll();
  m_folderWatch = std::make_unique<TOVFileChangeNotifier>();
  m_folderWatch->OnFileChange = [this](TObject*) { LoadAll(); };
  m_folderWatch->SetDirectory(m_scriptsFolder);
}

void TOVScripterService::CleanUp() {
  m_intlService.Reset();
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(browser.get())) {
      broadcast->DisconnectFromChannel(COVUserPreferencesChangedChannel, this);
      broadcast->DisconnectFromChannel(COVFormCreatedChannel, this);
    }
  m_folderWatch.reset();
  TOVService::CleanUp();
}

// ---- Texts

QString TOVScripterService::Msg(int id) const {
  if (m_intlService) return m_intlService->GetResMsg(id);
  return ::GetResMsg(id);
}

QString TOVScripterService::FmtMsg(int id, std::initializer_list<QString> args) const {
  std::vector<OleVariant> values;
  for (const QString& a : args) values.emplace_back(a);
  const OleVariant params = VarArrayOf(values);
  if (m_intlService) return m_intlService->FmtMsg(id, params);
  return ::FmtMsg(id, params, TOVDurUnit{}, 0);
}

void TOVScripterService::ShowWarning(const QString& text) {
  if (!m_showWarnings) return;
  m_showWarnings = LocMessageDlg(FmtMsg(SWarning, {text}), mtInformation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

void TOVScripterService::WarnIfFolderShared() const {
  // Every file there runs on the next event: others must not be able to write it.
  struct stat info {};
  if (stat(QFile::encodeName(m_scriptsFolder).constData(), &info) == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)))
    qWarning("Scripter service: the scripts folder %s can be written by other users",
             qPrintable(m_scriptsFolder));
}

// ---- Loading

void TOVScripterService::LoadAll() {
  ++m_loadCount;
  m_loaded = false;
  try {
    m_control->Reset();
    m_objects.clear();
    m_objectNames.clear();
    AddEvent(kPrefsEvent, Msg(SNone), Msg(SPrefsDescription), 0);
    AddEvent(kFormEvent, Msg(SFormParameters), Msg(SFormDescription), 0);
    ReadUserEvents();
    ReadEventMapping();
    LoadModules();
    m_loaded = true;
  } catch (const std::exception&) {
    // The failing step has told the user; the later steps are not done.
  }
}

void TOVScripterService::ReadError(const QString& path, int line, const QString& error) {
  LocMessageDlg(FmtMsg(SReadError, {QDir::toNativeSeparators(path), QString::number(line), error}), mtInformation,
                TMsgDlgButtons{mbOK}, 0);
  throw EInOutError(error);
}

void TOVScripterService::ReadUserEvents() {
  const QString path = m_scriptsFolder + u'/' + kUserEventsFile;
  if (!QFileInfo::exists(path)) return;
  std::unique_ptr<TLineReader> reader;
  try {
    reader = std::make_unique<TLineReader>(path);
    for (;;) {
      QString name;
      do {
        if (reader->AtEnd()) return;
        name = reader->Next();
      } while (name.isEmpty());
      if (reader->AtEnd()) throw TReadFailure{Msg(SUnexpectedEof)};
      const QString parameters = reader->Next();
      if (parameters.isEmpty()) throw TReadFailure{Msg(SEmptyParameters)};
      if (reader->AtEnd()) throw TReadFailure{Msg(SUnexpectedEof)};
      QStringList description;
      while (!reader->AtEnd()) {
        const QString line = reader->Next().trimmed();
        if (line.isEmpty()) break;
        description << line;
      }
      if (description.isEmpty()) throw TReadFailure{Msg(SEmptyDescription)};
      AddEvent(name, parameters, description.join(u' '), 1);
    }
  } catch (const TReadFailure& failure) {
    ReadError(path, reader ? reader->Lines() : 0, failure.text);
  }
}

void TOVScripterService::ReadEventMapping() {
  const QString path = m_scriptsFolder + u'/' + kEventMappingFile;
  if (!QFileInfo::exists(path)) return;
  std::unique_ptr<TLineReader> reader;
  try {
    reader = std::make_unique<TLineReader>(path);
    static const QRegularExpression blanks(QStringLiteral(" +"));
    while (!reader->AtEnd()) {
      const QString line = reader->Next().trimmed();
      if (line.isEmpty()) continue;
      const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
      // Words beyond the third are ignored.
      if (!FindEvent(words[0])) throw TReadFailure{FmtMsg(SNoEvent, {words[0]})};
      if (words.size() < 2) throw TReadFailure{Msg(SMissingModule)};
      if (words.size() < 3) throw TReadFailure{Msg(SMissingProcedure)};
      SetEventMapping(words[0], words[1], words[2]);
    }
  } catch (const TReadFailure& failure) {
    ReadError(path, reader ? reader->Lines() : 0, failure.text);
  } catch (const Exception& e) {
    ReadError(path, reader ? reader->Lines() : 0, e.Message());
  }
}

void TOVScripterService::LoadModules() {
  m_control->Reset();
  m_objects.clear();
  m_objectNames.clear();
  const QStringList files = QDir(m_scriptsFolder).entryList({QStringLiteral("*.vbs")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    QFile f(m_scriptsFolder + u'/' + file);
    if (!f.open(QIODevice::ReadOnly)) throw EInOutError(f.errorString());
    const QString code = QString::fromLatin1(f.readAll());
    const QString name = QFileInfo(file).completeBaseName();
    if (name.compare(QLatin1String(TScriptControl::GlobalModuleName), Qt::CaseInsensitive) == 0)
      m_control->AddCode(code);
    else
      m_control->AddModule(name).AddCode(code);
  }
  AddGlobalObjects();
}

void TOVScripterService::AddGlobalObjects() {
  m_objects.clear();
  m_objectNames.clear();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IDispatch> application =
      m_applicationFactory ? m_applicationFactory(browser.get()) : CreateApplicationScripter(browser.get());
  m_objects.push_back({application});
  m_objectNames << QStringLiteral("Application");
  m_control->AddObject(QStringLiteral("Application"), application, true);
}

// ---- Events

TOVEventInfos* TOVScripterService::FindEvent(const QString& name) {
  for (const auto& e : m_events)
    if (e->Name.compare(name, Qt::CaseInsensitive) == 0) return e.get();
  return nullptr;
}

void TOVScripterService::AddEvent(const QString& name, const QString& parameters, const QString& description,
                                  int kind) {
  TOVEventInfos* event = FindEvent(name);
  if (!event) {
    m_events.push_back(std::make_unique<TOVEventInfos>());
    event = m_events.back().get();
  }
  event->Name = name;
  event->Parameters = parameters;
  event->Description = description;
  event->Kind = kind;
  event->Module.clear();
  event->Procedure.clear();
  event->Disabled = false;
  if (kind == 1 && m_loaded) WriteUserEvents();
}

int32_t TOVScripterService::Get_EventCount() { return int32_t(m_events.size()); }

QString TOVScripterService::Get_EventNames(int32_t index) {
  if (index < 0 || index >= int32_t(m_events.size())) throw Exception(QStringLiteral("Event index out of range!"));
  return m_events[size_t(index)]->Name;
}

void TOVScripterService::GetEventInfo(const QString& eventName, QString& parameters, QString& description,
                                      QString& module, QString& procedure) {
  const TOVEventInfos* event = FindEvent(eventName);
  if (!event) throw Exception(QStringLiteral("Event does not exist!"));
  parameters = event->Parameters;
  description = event->Description;
  module = event->Module;
  procedure = event->Procedure;
}

void TOVScripterService::SetEventMapping(const QString& eventName, const QString& module, const QString& procedure) {
  if (module.isEmpty() != procedure.isEmpty()) throw Exception(Msg(SBothNeeded));
  TOVEventInfos* event = FindEvent(eventName);
  if (!event) throw Exception(FmtMsg(SNoEvent, {eventName}));
  event->Module = module;
  event->Procedure = procedure;
  event->Disabled = false;
  if (m_loaded) WriteEventMapping();
}

void TOVScripterService::AddUserEvent(const QString& eventName, const QString& parameters,
                                      const QString& description) {
  AddEvent(eventName, parameters, description, 1);
}

void TOVScripterService::DeleteUserEvent(const QString& eventName) {
  TOVEventInfos* event = FindEvent(eventName);
  if (!event) throw Exception(FmtMsg(SNoEvent, {eventName}));
  if (event->Kind != 1) throw Exception(FmtMsg(SNotUserEvent, {eventName}));
  std::erase_if(m_events, [&](const auto& e) { return e.get() == event; });
  if (m_loaded) {
    WriteUserEvents();
    WriteEventMapping();
  }
}

// ---- Files

void TOVScripterService::PauseWatch() {
  if (m_folderWatch) m_folderWatch->SetActive(false);
}

void TOVScripterService::ResumeWatch() {
  if (m_folderWatch) m_folderWatch->SetActive(true);
}

void TOVScripterService::WriteTextFile(const QString& path, const QByteArray& data) {
  const QFileInfo info(path);
  if (info.exists() && !info.isWritable()) throw Exception(FmtMsg(SReadOnly, {QDir::toNativeSeparators(path)}));
  PauseWatch();
  struct TResume {
    TOVScripterService* self;
    ~TResume() { self->ResumeWatch(); }
  } resume{this};
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
    throw EInOutError(f.errorString());
}

void TOVScripterService::WriteUserEvents() {
  QByteArray data;
  for (const auto& e : m_events) {
    if (e->Kind != 1) continue;
    data += e->Name.toLatin1() + '\n' + e->Parameters.toLatin1() + '\n' + e->Description.toLatin1() + '\n' + '\n';
  }
  WriteTextFile(m_scriptsFolder + u'/' + kUserEventsFile, data);
}

void TOVScripterService::WriteEventMapping() {
  QByteArray data;
  for (const auto& e : m_events)
    if (!e->Module.isEmpty() && !e->Procedure.isEmpty())
      data += (e->Name + u' ' + e->Module + u' ' + e->Procedure).toLatin1() + '\n';
  WriteTextFile(m_scriptsFolder + u'/' + kEventMappingFile, data);
}

void TOVScripterService::CheckModuleName(const QString& name) const {
  // The name becomes a file name: nothing that could leave the folder.
  static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
  if (!valid.match(name).hasMatch()) throw Exception(FmtMsg(SInvalidModuleName, {name}));
}

QString TOVScripterService::ModulePath(const QString& name) const {
  CheckModuleName(name);
  return m_scriptsFolder + u'/' + name + QStringLiteral(".vbs");
}

void TOVScripterService::SaveModule(const QString& moduleName, const QString& code) {
  const QString path = ModulePath(moduleName);
  WriteTextFile(path, code.toLatin1() + '\n');
  LoadModules();
}

void TOVScripterService::CreateModule(const QString& moduleName) {
  const QString path = ModulePath(moduleName);
  if (QFileInfo::exists(path)) throw Exception(FmtMsg(SModuleExists, {QDir::toNativeSeparators(path)}));
  WriteTextFile(path, {});
  LoadAll();
}

void TOVScripterService::DeleteModule(const QString& moduleName) {
  const QString path = ModulePath(moduleName);
  if (!QFileInfo::exists(path)) throw Exception(FmtMsg(SNoModule, {QDir::toNativeSeparators(path)}));
  {
    PauseWatch();
    const bool removed = QFile::remove(path);
    ResumeWatch();
    if (!removed) throw Exception(FmtMsg(SNotDeleted, {QDir::toNativeSeparators(path)}));
  }
  for (const auto& e : m_events)
    if (e->Module == moduleName) {
      e->Module.clear();
      e->Procedure.clear();
    }
  WriteEventMapping();
  LoadAll();
}

// ---- Modules and objects

int32_t TOVScripterService::Get_ModuleCount() { return m_control->ModuleCount(); }

QString TOVScripterService::Get_ModuleNames(int32_t index) {
  if (index < 0 || index >= m_control->ModuleCount()) throw Exception(QStringLiteral("Module index out of range!"));
  return m_control->Module(index + 1).Name();
}

void TOVScripterService::GetModuleInfo(const QString& moduleName, QString& code, OleVariant& procedures) {
  TScriptModule* module = m_control->FindModule(moduleName, Qt::CaseSensitive);
  if (!module) throw Exception(QStringLiteral("Module does not exist!"));
  code.clear();
  QFile f(m_scriptsFolder + u'/' + module->Name() + QStringLiteral(".vbs"));
  if (f.open(QIODevice::ReadOnly)) code = QString::fromLatin1(f.readAll());
  // Bounds 0 to N: the last element stays empty, as callers expect.
  const int n = module->ProcedureCount();
  procedures = VarArrayCreate({0, n}, varOleStr);
  for (int i = 0; i < n; ++i) procedures.PutElement(i, OleVariant(module->ProcedureName(i + 1)));
}

int32_t TOVScripterService::Get_ObjectCount() { return int32_t(m_objects.size()); }

QString TOVScripterService::Get_ObjectNames(int32_t index) {
  if (index < 0 || index >= int32_t(m_objects.size())) throw Exception(QStringLiteral("Object index out of range!"));
  return m_objectNames[index];
}

ComPtr<IDispatch> TOVScripterService::Get_Objects(const QString& objectName) {
  for (int i = 0; i < m_objectNames.size(); ++i)
    if (m_objectNames[i].compare(objectName, Qt::CaseInsensitive) == 0) return m_objects[size_t(i)].Object;
  return nullptr;
}

// ---- Firing

void TOVScripterService::FireEvent(const QString& eventName, const OleVariant& parameters, bool& value) {
  value = false;
  TOVEventInfos* event = FindEvent(eventName);
  try {
    if (ComPtr<IDispatch> application = Get_Objects(QStringLiteral("Application")))
      if (ComPtr<IOVApplicationScripter> scripter = QueryTo<IOVApplicationScripter>(application.get()))
        scripter->FireEvent(eventName, parameters);
    if (!event) {
      ShowWarning(FmtMsg(SNoEvent, {eventName}));
      return;
    }
    if (event->Disabled || event->Module.isEmpty() || event->Procedure.isEmpty()) return;
    TScriptModule* module = m_control->FindModule(event->Module);
    if (!module) {
      const QString path = ModulePath(event->Module);
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        ShowWarning(FmtMsg(SNoModule, {QDir::toNativeSeparators(path)}));
        event->Disabled = true;
        return;
      }
      module = &m_control->AddModule(event->Module);
      module->AddCode(QString::fromLatin1(f.readAll()));
    }
    std::vector<OleVariant> args;
    if (parameters.IsArray()) {
      for (int32_t i = parameters.ArrayLowBound(1); i <= parameters.ArrayHighBound(1); ++i)
        args.push_back(parameters.GetElement(i));
    } else if (!VarIsClear(parameters)) {
      args.push_back(parameters);
    }
    module->Run(event->Procedure, args);
  } catch (const Exception& e) {
    ShowWarning(FmtMsg(SScriptErrors, {eventName, e.Message()}));
  }
}

void TOVScripterService::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  bool value = false;
  if (channel == COVUserPreferencesChangedChannel) {
    FireEvent(kPrefsEvent, OleVariant::Null(), value);
  } else if (channel == COVFormCreatedChannel) {
    const bool isObject = data.VarType() == varUnknown || data.VarType() == varDispatch;
    ComPtr<IUnknown> controller = isObject ? data.ToUnknown() : ComPtr<IUnknown>(sender);
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(controller.get());
    if (!form) return;
    QString guid;
    if (form->Get_InstanceGUID(guid) < 0) return;
    FireEvent(kFormEvent, OleVariant(guid), value);
  }
}
