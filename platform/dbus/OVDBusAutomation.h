#pragma once
// The program's automation entry on the session bus, in place of an
// out-of-process COM server. Under the name "org.fennmoor.Quorvin":
//   /Automation     org.fennmoor.Quorvin.Automation.Create() -> o
//   /Automation/N   org.fennmoor.Quorvin.AutomationObject.AutomationInterface(s iid) -> o ("/" for none)
//                   org.fennmoor.Quorvin.AutomationObject.Release()
//   /Automation/N/K the interface an object answered, through its adaptor
//   /Automation/N/oM an object that one of its methods answered (exported by
//                   the adaptor), as long as the automation object lives
// Each Create makes one automation object for its caller; it goes at its
// Release or when the caller leaves the bus. Only callers of this process's
// user id are served. A failure is the error "org.fennmoor.Quorvin.Error.Failed"
// with its message, a silent one "org.fennmoor.Quorvin.Error.Silent".

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVirtualObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ovdbus_export.h"
#include "platform/com/Unknown.h"

class QDBusServiceWatcher;

inline const QString AutomationBusName = QStringLiteral("org.fennmoor.Quorvin");
inline const QString AutomationErrorFailed = QStringLiteral("org.fennmoor.Quorvin.Error.Failed");
inline const QString AutomationErrorSilent = QStringLiteral("org.fennmoor.Quorvin.Error.Silent");
inline const QString AutomationErrorAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");

// One method of an exported interface: its D-Bus signatures, argument names
// and the body, which receives the arguments and gives the results (in the
// order of the out signature) or raises.
struct TDBusMethod {
  QString Name;
  QString InSignature;
  QStringList InNames;
  QString OutSignature;
  QStringList OutNames;
  std::function<QVariantList(const QVariantList& arguments)> Body;
};

struct TDBusInterface {
  QString Name;
  std::vector<TDBusMethod> Methods;
};

// Gives objects that methods answer paths of their own, below the
// automation object the adaptor serves. An object (by identity) keeps the
// path it got first; nil is "/".
class TDBusObjectExporter {
 public:
  virtual ~TDBusObjectExporter() = default;
  // describe makes the object's bus side the first time it is exported.
  virtual QString Export(const ComPtr<IUnknown>& object, const std::function<TDBusInterface()>& describe) = 0;
};

// Makes the bus side of an interface for the object that answered it.
using TDBusAdaptorFactory = std::function<TDBusInterface(const ComPtr<IUnknown>& answer)>;
// The same, for an interface whose methods answer objects; the exporter
// lives as long as the automation object.
using TDBusNestedAdaptorFactory =
    std::function<TDBusInterface(const ComPtr<IUnknown>& answer, TDBusObjectExporter& exporter)>;

// The adaptors by interface id, process-wide. A module registers its own
// while it is loaded.
class OVDBUS_EXPORT TDBusAdaptors {
 public:
  static void Register(const TGUID& iid, TDBusAdaptorFactory factory);
  static void Register(const TGUID& iid, TDBusNestedAdaptorFactory factory);
  static void Unregister(const TGUID& iid);
  // nullptr when no module registered one.
  static const TDBusNestedAdaptorFactory* Find(const TGUID& iid);
};

class TDBusAdaptorRegistration {
 public:
  TDBusAdaptorRegistration(const TGUID& iid, TDBusAdaptorFactory factory) : m_iid(iid) {
    TDBusAdaptors::Register(iid, std::move(factory));
  }
  TDBusAdaptorRegistration(const TGUID& iid, TDBusNestedAdaptorFactory factory) : m_iid(iid) {
    TDBusAdaptors::Register(iid, std::move(factory));
  }
  ~TDBusAdaptorRegistration() { TDBusAdaptors::Unregister(m_iid); }

 private:
  TGUID m_iid;
};

class OVDBUS_EXPORT TDBusAutomationServer : public QDBusVirtualObject {
 public:
  // A new automation object; raises when it cannot be made.
  using TCreator = std::function<ComPtr<IUnknown>()>;
  // The object's answer for an interface id given as text; nil for none; raises for a bad id.
  using TInterfaceQuery = std::function<ComPtr<IUnknown>(IUnknown* object, const QString& iid)>;

  TDBusAutomationServer(TCreator creator, TInterfaceQuery query);
  ~TDBusAutomationServer() override;

  // Registers the objects and then the name; false (nothing kept) without a
  // bus or when another process owns the name.
  bool Start(const QDBusConnection& connection, const QString& busName = AutomationBusName);
  void Stop();

  // Runs after the last automation object is released.
  std::function<void()> OnLastRelease;
  // The user id callers must have; this process's own by default.
  void SetCallerUid(uint uid) { m_callerUid = uid; }
  int ObjectCount() const { return int(m_objects.size()); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  QString introspect(const QString& path) const override;

 private:
  struct TExported {
    QString Path;
    TDBusInterface Interface;
  };
  struct TChild {
    ComPtr<IUnknown> Object;  // keeps its identity
    TExported Exported;
  };
  class TChildExporter;
  struct TObject {
    ComPtr<IUnknown> Object;
    QString Caller;  // the caller's unique bus name
    std::map<QString, TExported> Interfaces;  // by interface id text, upper case
    std::unique_ptr<TChildExporter> Exporter;
    std::map<IUnknown*, TChild> Children;  // by identity
  };

  QVariantList Create(const QString& caller);
  QVariantList AutomationInterface(const QString& path, const QString& iid);
  void Release(const QString& path);
  void CallerLeft(const QString& caller);
  void ObjectsGone(size_t before);
  const TDBusInterface* InterfaceAt(const QString& path) const;
  QString ExportChild(const QString& owner, const ComPtr<IUnknown>& object,
                      const std::function<TDBusInterface()>& describe);

  TCreator m_creator;
  TInterfaceQuery m_query;
  std::optional<QDBusConnection> m_connection;
  QString m_busName;
  QDBusServiceWatcher* m_watcher = nullptr;
  std::map<QString, TObject> m_objects;  // by path
  int m_nextObject = 1;
  uint m_callerUid;
};
