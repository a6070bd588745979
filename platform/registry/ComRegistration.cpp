/*
 * Keeps class registrations in the machine hive and creates objects from them. Registration writes
 * the keys through one TRegistry, while lookups open their own for reading and take a missing key
 * as empty text. Creation goes from ProgID to class id to module path, then loads the module and
 * asks its DllGetClassObject for a factory. SetClassObjectSource gets the same lookup during
 * static initialization, in a form that returns EComCreateError failures as codes.
 */
#include "platform/registry/ComRegistration.h"

#include <dlfcn.h>

#include <QtCore/QFileInfo>
#include <map>
#include <mutex>

#include "platform/com/GlobalInterfaceTable.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/Registry.h"

namespace {

// The leading "\" makes each path count from the root key, whatever key is open.
const QString ClassesKey = QStringLiteral("\\Software\\Classes\\");

void WriteDefault(TRegistry& reg, const QString& key, const QString& value) {
  if (!reg.OpenKey(ClassesKey + key, true))
    throw ERegistryException(QStringLiteral("Cannot create the registry key \"%1\"").arg(ClassesKey + key));
  // The empty name addresses the key's default value.
  reg.WriteString(QString(), value);
  reg.CloseKey();
}

QString ReadDefault(const QString& key) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(ClassesKey + key)) return {};
  return reg.ReadString(QString());
}

QString TypeLibKey(const TGUID& libID) { return QStringLiteral("TypeLib\\") + GUIDToString(libID); }

}  // namespace

void RegisterComServer(const TComServer& server, const QString& modulePath) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  const TTypeLibInfo& typeLib = server.TypeLib();
  // Decides both the TypeLib key under each class and the library's own keys below.
  const bool hasTypeLib = !(typeLib.LibID == TGUID{});
  for (const TComObjectFactory* factory : server.Factories()) {
    const QString clsid = GUIDToString(factory->ClassID());
    const QString classKey = QStringLiteral("CLSID\\") + clsid;
    WriteDefault(reg, factory->ProgID(), factory->Description());
    WriteDefault(reg, factory->ProgID() + QStringLiteral("\\CLSID"), clsid);
    WriteDefault(reg, classKey, factory->Description());
    WriteDefault(reg, classKey + QStringLiteral("\\ProgID"), factory->ProgID());
    WriteDefault(reg, classKey + QStringLiteral("\\InprocServer32"), modulePath);
    if (hasTypeLib) WriteDefault(reg, classKey + QStringLiteral("\\TypeLib"), GUIDToString(typeLib.LibID));
  }
  if (hasTypeLib) {
    const QString versionKey = TypeLibKey(typeLib.LibID) + QLatin1Char('\\') + typeLib.Version;
    WriteDefault(reg, versionKey, typeLib.Name);
    WriteDefault(reg, versionKey + QStringLiteral("\\0\\linux"), modulePath);
  }
}

void UnregisterComServer(const TComServer& server) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  for (const TComObjectFactory* factory : server.Factories()) {
    // DeleteKey takes subkeys along, so the top keys are enough. Its result is ignored: a class
    // that is not registered does not stop the others.
    reg.DeleteKey(ClassesKey + factory->ProgID());
    reg.DeleteKey(ClassesKey + QStringLiteral("CLSID\\") + GUIDToString(factory->ClassID()));
  }
  if (!(server.TypeLib().LibID == TGUID{})) reg.DeleteKey(ClassesKey + TypeLibKey(server.TypeLib().LibID));
}

TGUID ProgIDToClassID(const QString& progID) {
  TGUID clsid;
  // The empty ProgID is refused first: its path would collapse to the "CLSID" key itself, because
  // empty names in a path are skipped. Text that is not a class id raises the same error as a
  // missing key.
  if (progID.isEmpty() || !TryStringToGUID(ReadDefault(progID + QStringLiteral("\\CLSID")), clsid))
    throw EComCreateError(QStringLiteral("The ProgID \"%1\" is not registered").arg(progID), CO_E_CLASSSTRING);
  return clsid;
}

HRESULT LoadRegTypeLib(const TGUID& libID, uint16_t major, uint16_t minor, uint32_t) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // Major 1 and minor 0 look for the subkey "1.0", so the Version text used at registration must
  // have this same form. Only the key's existence counts; the library file is not touched.
  const QString versionKey = ClassesKey + TypeLibKey(libID) + QStringLiteral("\\%1.%2").arg(major).arg(minor);
  return reg.KeyExists(versionKey) ? S_OK : TYPE_E_LIBNOTREGISTERED;
}

QString ClassModulePath(const TGUID& clsid) {
  return ReadDefault(QStringLiteral("CLSID\\") + GUIDToString(clsid) + QStringLiteral("\\InprocServer32"));
}

void* LoadComModuleEntry(const QString& modulePath, const char* entryPoint) {
  static std::mutex mutex;
  static std::map<QString, void*> handles;  // kept loaded: objects of a module may outlive any holder we know
  std::lock_guard lock(mutex);
  // Inserts a null entry for a new path; a failed load erases it again, so that a later call
  // retries.
  void*& handle = handles[modulePath];
  if (!handle) {
    // RTLD_NOW makes unresolved symbols fail here and not in a later call. RTLD_LOCAL keeps the
    // equally named exports of different modules apart.
    handle = dlopen(modulePath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      handles.erase(modulePath);
      throw EComCreateError(QStringLiteral("The library \"%1\" does not load: %2")
                                .arg(modulePath, QString::fromLocal8Bit(dlerror())),
                            CO_E_DLLNOTFOUND);
    }
  }
  void* entry = dlsym(handle, entryPoint);
  if (!entry)
    throw EComCreateError(QStringLiteral("The library \"%1\" has no entry point %2")
                              .arg(modulePath, QString::fromLatin1(entryPoint)),
                          CO_E_ERRORINDLL);
  return entry;
}

namespace {

// The module's DllGetClassObject for a registered class.
TDllGetClassObject ClassObjectEntry(const TGUID& clsid, QString& path) {
  path = ClassModulePath(clsid);
  if (path.isEmpty())
    throw EComCreateError(QStringLiteral("The class %1 is not registered").arg(GUIDToString(clsid)),
                          REGDB_E_CLASSNOTREG);
  return reinterpret_cast<TDllGetClassObject>(LoadComModuleEntry(path, "DllGetClassObject"));
}

// CoCreateInstance's way to the registered classes.
HRESULT RegisteredClassObject(const TGUID& clsid, const TGUID& iid, void** obj) {
  // Callers of this function expect an HRESULT, so the lookup's exception becomes the code it
  // carries.
  try {
    QString path;
    return ClassObjectEntry(clsid, path)(clsid, iid, obj);
  } catch (const EComCreateError& e) {
    return e.ErrorCode();
  }
}

// The constant exists for its initializer, which installs the function when this library's statics
// are set up.
const bool classObjectSourceSet = (SetClassObjectSource(&RegisteredClassObject), true);

}  // namespace

ComPtr<IUnknown> CreateComObject(const TGUID& clsid) {
  QString path;
  const TDllGetClassObject getClassObject = ClassObjectEntry(clsid, path);
  ComPtr<IClassFactory> factory;
  HRESULT hr = getClassObject(clsid, uuidof<IClassFactory>(), factory.OutPtr());
  if (Failed(hr))
    throw EComCreateError(QStringLiteral("The library \"%1\" has no class factory for %2: %3")
                              .arg(path, GUIDToString(clsid), SysErrorMessage(hr)),
                          hr);
  ComPtr<IUnknown> object;
  hr = factory->CreateInstance(nullptr, uuidof<IUnknown>(), object.OutPtr());
  // Fetched directly after CreateInstance, before anything else can run. On failure its
  // description is preferred to the general text for hr.
  const std::optional<TErrorInfo> info = TakeErrorInfo();
  if (Failed(hr))
    throw EComCreateError(QStringLiteral("The class factory of %1 refused to create the object: %2")
                              .arg(GUIDToString(clsid), info ? info->description : SysErrorMessage(hr)),
                          hr);
  return object;
}

ComPtr<IUnknown> CreateOleObject(const QString& progID) { return CreateComObject(ProgIDToClassID(progID)); }

QString ModulePathOf(const void* address) {
  Dl_info info;
  // dladdr answers 0 for an address that lies in no loaded module; the path is then empty.
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  // The loader may know the module by a relative name, which is completed from the current
  // directory at this moment.
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// Lets the extern "C" exports report a failure by code, with the message left in the error info.
// Only exceptions derived from Exception are converted; others pass through.
HRESULT ComServerRegistrationResult(const std::function<void()>& step) {
  try {
    step();
    return S_OK;
  } catch (const Exception& e) {
    SetErrorInfo(TErrorInfo{e.Message(), {}, {}, 0, {}});
    return E_FAIL;
  }
}
