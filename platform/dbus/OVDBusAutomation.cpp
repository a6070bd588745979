/*
 * Serves automation objects to D-Bus callers through one virtual object that receives the calls
 * for the root path and everything below it. handleMessage checks the caller's user id and then
 * dispatches by path: the root creates objects, an object's own path answers interfaces or
 * releases it, and deeper paths run the body of an adaptor method. Adaptors come from a
 * process-wide table of factories and are made when an interface is first asked for. m_objects
 * owns the whole tree, so removing an entry ends its interfaces, exporter and children with it.
 */
#include "platform/dbus/OVDBusAutomation.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusServiceWatcher>
#include <unistd.h>

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

namespace {

const QString RootPath = QStringLiteral("/Automation");
const QString AutomationInterfaceName = QStringLiteral("org.fennmoor.Quorvin.Automation");
const QString ObjectInterfaceName = QStringLiteral("org.fennmoor.Quorvin.AutomationObject");

// Built on first use, so registrations made by static objects of other source files work whatever
// the order of initialization.
std::map<QString, TDBusNestedAdaptorFactory>& AdaptorTable() {
  static std::map<QString, TDBusNestedAdaptorFactory> table;
  return table;
}

QString Key(const TGUID& iid) { return GUIDToString(iid); }

// The text of an exception for the caller, and whether it is silent.
QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

QString Xml(const QString& text) { return text.toHtmlEscaped(); }

// The complete types of a signature: "sas(ii)" gives "s", "as", "(ii)".
QStringList CompleteTypes(const QString& signature) {
  QStringList types;
  int i = 0;
  while (i < signature.size()) {
    const int start = i;
    while (i < signature.size() && signature[i] == u'a') ++i;
    if (i < signature.size() && (signature[i] == u'(' || signature[i] == u'{')) {
      // Counts brackets of both kinds together: in "a{s(ii)}u" the depth goes 1, 2, 1, 0, which
      // gives "a{s(ii)}" and then "u". The bound on i ends the loop when a bracket is never
      // closed.
      int depth = 0;
      do {
        if (signature[i] == u'(' || signature[i] == u'{') ++depth;
        else if (signature[i] == u')' || signature[i] == u'}') --depth;
        ++i;
      } while (i < signature.size() && depth > 0);
    } else {
      ++i;
    }
    types << signature.mid(start, i - start);
  }
  return types;
}

QString InterfaceXml(const QString& name, const std::vector<TDBusMethod>& methods) {
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(Xml(name));
  for (const TDBusMethod& method : methods) {
    xml += QStringLiteral("    <method name=\"%1\">\n").arg(Xml(method.Name));
    auto args = [&](const QString& signature, const QStringList& names, const char* direction) {
      // The signature decides how many arguments there are; one without a name is called by its
      // index, so an unnamed second argument becomes "arg1".
      const QStringList types = CompleteTypes(signature);
      for (int i = 0; i < types.size(); ++i)
        xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
                   .arg(Xml(i < names.size() ? names[i] : QStringLiteral("arg%1").arg(i)), types[i],
                        QLatin1String(direction));
    };
    args(method.InSignature, method.InNames, "in");
    args(method.OutSignature, method.OutNames, "out");
    xml += QStringLiteral("    </method>\n");
  }
  return xml + QStringLiteral("  </interface>\n");
}

}  // namespace

void TDBusAdaptors::Register(const TGUID& iid, TDBusAdaptorFactory factory) {
  // Wrapped to ignore the exporter, so that the table holds one kind of factory. A second
  // registration of the same id replaces the first.
  AdaptorTable()[Key(iid)] = [factory = std::move(factory)](const ComPtr<IUnknown>& answer, TDBusObjectExporter&) {
    return factory(answer);
  };
}

void TDBusAdaptors::Register(const TGUID& iid, TDBusNestedAdaptorFactory factory) {
  AdaptorTable()[Key(iid)] = std::move(factory);
}

void TDBusAdaptors::Unregister(const TGUID& iid) { AdaptorTable().erase(Key(iid)); }

// The pointer leads into the table. std::map keeps it valid while other ids come and go, until
// this id is unregistered.
const TDBusNestedAdaptorFactory* TDBusAdaptors::Find(const TGUID& iid) {
  auto found = AdaptorTable().find(Key(iid));
  return found == AdaptorTable().end() ? nullptr : &found->second;
}

// Ties exports to one automation object, so that an adaptor need not know its path. It keeps the
// path rather than a pointer to the entry, and is held by unique_ptr so that the reference given
// to factories stays valid when TObject is moved into the map.
class TDBusAutomationServer::TChildExporter : public TDBusObjectExporter {
 public:
  TChildExporter(TDBusAutomationServer& server, QString owner) : m_server(server), m_owner(std::move(owner)) {}
  QString Export(const ComPtr<IUnknown>& object, const std::function<TDBusInterface()>& describe) override {
    return m_server.ExportChild(m_owner, object, describe);
  }

 private:
  TDBusAutomationServer& m_server;
  QString m_owner;
};

TDBusAutomationServer::TDBusAutomationServer(TCreator creator, TInterfaceQuery query)
    : m_creator(std::move(creator)), m_query(std::move(query)), m_callerUid(::getuid()) {}

TDBusAutomationServer::~TDBusAutomationServer() { Stop(); }

bool TDBusAutomationServer::Start(const QDBusConnection& connection, const QString& busName) {
  Stop();
  if (!connection.isConnected()) return false;
  QDBusConnection bus = connection;
  // The paths come before the name, because a client waiting for the name may call as soon as it
  // appears. If the name cannot be had, the paths are withdrawn again.
  if (!bus.registerVirtualObject(RootPath, this, QDBusConnection::SubPath)) return false;
  if (!bus.registerService(busName)) {
    bus.unregisterObject(RootPath, QDBusConnection::UnregisterTree);
    return false;
  }
  m_connection = bus;
  m_busName = busName;
  m_watcher = new QDBusServiceWatcher(this);
  m_watcher->setConnection(bus);
  m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                   [this](const QString& caller) { CallerLeft(caller); });
  return true;
}

void TDBusAutomationServer::Stop() {
  // Set only by a successful Start, so a repeated Stop, the destructor's included, does nothing.
  // Clearing the objects here does not run OnLastRelease, and m_nextObject keeps counting, so a
  // restart does not reuse paths.
  if (!m_connection) return;
  m_connection->unregisterService(m_busName);
  m_connection->unregisterObject(RootPath, QDBusConnection::UnregisterTree);
  delete m_watcher;
  m_watcher = nullptr;
  m_connection.reset();
  m_objects.clear();
}

bool TDBusAutomationServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  const QString path = message.path();
  const QString member = message.member();
  // True tells QtDBus that the call has been answered, even with an error; false leaves it to
  // QtDBus, which handles introspection and refuses what it does not know.
  auto reply = [&](const QDBusMessage& answer) {
    connection.send(answer);
    return true;
  };
  // The user id is asked of the bus, not of the caller: service() of a received call is the
  // sender's bus name. Without a bus interface nobody can vouch for the sender, and the call is
  // refused.
  QDBusConnectionInterface* bus = connection.interface();
  if (!bus || bus->serviceUid(message.service()).value() != m_callerUid)
    return reply(message.createErrorReply(AutomationErrorAccessDenied,
                                          QStringLiteral("Only the program's own user may call it.")));
  try {
    if (path == RootPath) {
      if (member != QLatin1String("Create")) return false;
      return reply(message.createReply(Create(message.service())));
    }
    if (m_objects.count(path)) {
      if (member == QLatin1String("AutomationInterface") && message.arguments().size() == 1)
        return reply(message.createReply(AutomationInterface(path, message.arguments()[0].toString())));
      if (member == QLatin1String("Release")) {
        Release(path);
        return reply(message.createReply());
      }
      return false;
    }
    const TDBusInterface* exported = InterfaceAt(path);
    if (!exported || (!message.interface().isEmpty() && message.interface() != exported->Name)) return false;
    for (const TDBusMethod& method : exported->Methods) {
      if (method.Name != member) continue;
      // Bodies rely on this exact match for the number and types of their arguments.
      if (message.signature() != method.InSignature)
        return reply(message.createErrorReply(QDBusError::InvalidArgs,
                                              QStringLiteral("%1 takes (%2)").arg(member, method.InSignature)));
      // The body may release objects: it works on its own copy.
      const std::function<QVariantList(const QVariantList&)> body = method.Body;
      // Nothing after the body may use method or exported, since both go with the object if the
      // body releases it.
      return reply(message.createReply(body(message.arguments())));
    }
    return false;
  } catch (...) {
    // An exception must not unwind into QtDBus, so the ones thrown by the branches above become
    // error replies.
    const std::exception_ptr error = std::current_exception();
    return reply(message.createErrorReply(IsSilentException(error) ? AutomationErrorSilent : AutomationErrorFailed,
                                          ErrorText(error)));
  }
}

QVariantList TDBusAutomationServer::Create(const QString& caller) {
  ComPtr<IUnknown> object = m_creator();
  if (!object) throw Exception(QStringLiteral("The automation object could not be made."));
  // The number only grows: after objects 1 and 2, the next is /Automation/3 even if 1 was
  // released, so an old path cannot reach a newer object.
  const QString path = RootPath + QStringLiteral("/%1").arg(m_nextObject++);
  m_objects[path] = TObject{object, caller, {}, std::make_unique<TChildExporter>(*this, path), {}};
  // One watch serves all objects of a caller; Release leaves it in place, and CallerLeft removes
  // it.
  if (m_watcher && !m_watcher->watchedServices().contains(caller)) m_watcher->addWatchedService(caller);
  return {QVariant::fromValue(QDBusObjectPath(path))};
}

QVariantList TDBusAutomationServer::AutomationInterface(const QString& path, const QString& iid) {
  TObject& object = m_objects.at(path);
  ComPtr<IUnknown> answer = m_query(object.Object.get(), iid);
  // D-Bus has no empty object path, so "/" stands for no answer.
  if (!answer) return {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))};
  const TGUID id = StringToGUID(iid);
  // Going through the GUID and back gives every accepted spelling of an id the same key, and so
  // the same path.
  const QString key = Key(id);
  auto known = object.Interfaces.find(key);
  if (known == object.Interfaces.end()) {
    const TDBusNestedAdaptorFactory* factory = TDBusAdaptors::Find(id);
    if (!factory) throw Exception(QStringLiteral("The interface %1 cannot be reached over the bus.").arg(key));
    // Entries are not removed singly, so the size gives a fresh number: the first interface of
    // /Automation/3 is /Automation/3/1. Exported objects have an "o" before theirs and cannot
    // collide. If the factory raises, nothing is stored.
    const QString child = path + QStringLiteral("/%1").arg(object.Interfaces.size() + 1);
    known = object.Interfaces.emplace(key, TExported{child, (*factory)(answer, *object.Exporter)}).first;
  }
  return {QVariant::fromValue(QDBusObjectPath(known->second.Path))};
}

void TDBusAutomationServer::Release(const QString& path) {
  const size_t before = m_objects.size();
  // The object's release may call back into the server: it leaves the table first.
  auto node = m_objects.extract(path);
  node = {};
  ObjectsGone(before);
}

void TDBusAutomationServer::CallerLeft(const QString& caller) {
  const size_t before = m_objects.size();
  // Keeps the automation objects alive until the loop is over: a final release may call back into
  // the server and change m_objects under the iterator.
  std::vector<ComPtr<IUnknown>> released;
  for (auto it = m_objects.begin(); it != m_objects.end();) {
    if (it->second.Caller == caller) {
      released.push_back(std::move(it->second.Object));
      it = m_objects.erase(it);
    } else {
      ++it;
    }
  }
  if (m_watcher) m_watcher->removeWatchedService(caller);
  released.clear();
  ObjectsGone(before);
}

// The count from before the removal tells a table that has just become empty from one that already
// was, as when a caller leaves after releasing everything.
void TDBusAutomationServer::ObjectsGone(size_t before) {
  if (before > 0 && m_objects.empty() && OnLastRelease) OnLastRelease();
}

const TDBusInterface* TDBusAutomationServer::InterfaceAt(const QString& path) const {
  // Drops the last segment: "/Automation/3/o2" belongs to "/Automation/3".
  const QString owner = path.section(u'/', 0, -2);
  auto object = m_objects.find(owner);
  if (object == m_objects.end()) return nullptr;
  for (const auto& [key, exported] : object->second.Interfaces)
    if (exported.Path == path) return &exported.Interface;
  for (const auto& [identity, child] : object->second.Children)
    if (child.Exported.Path == path) return &child.Exported.Interface;
  return nullptr;
}

QString TDBusAutomationServer::ExportChild(const QString& owner, const ComPtr<IUnknown>& object,
                                           const std::function<TDBusInterface()>& describe) {
  if (!object) return QStringLiteral("/");
  auto found = m_objects.find(owner);
  if (found == m_objects.end()) throw Exception(QStringLiteral("The automation object is gone."));
  // By the COM identity rule, all interfaces of one object answer the same IUnknown, so an object
  // exported through two of them gets one path.
  ComPtr<IUnknown> identity = IdentityOf(object.get());
  TObject& holder = found->second;
  if (auto known = holder.Children.find(identity.get()); known != holder.Children.end())
    return known->second.Exported.Path;
  // describe may export further objects: the child is numbered after it.
  TDBusInterface described = describe();
  // If describe exports one new object of its own, that one takes o1 and this one o2; numbering
  // before the call would give both the same path.
  const QString path = owner + QStringLiteral("/o%1").arg(holder.Children.size() + 1);
  // The stored reference keeps the identity alive, so its address cannot pass to another object
  // while it is a key.
  holder.Children.emplace(identity.get(), TChild{identity, TExported{path, std::move(described)}});
  return path;
}

QString TDBusAutomationServer::introspect(const QString& path) const {
  QString xml;
  if (path == RootPath) {
    // Written out by hand, as are the object's methods below: these names and signatures must
    // agree with what handleMessage accepts.
    xml = InterfaceXml(AutomationInterfaceName, {TDBusMethod{QStringLiteral("Create"), {}, {}, QStringLiteral("o"),
                                                             {QStringLiteral("object")}, {}}});
    for (const auto& [objectPath, object] : m_objects)
      xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(objectPath.section(u'/', -1));
  } else if (auto object = m_objects.find(path); object != m_objects.end()) {
    xml = InterfaceXml(ObjectInterfaceName,
                       {TDBusMethod{QStringLiteral("AutomationInterface"), QStringLiteral("s"), {QStringLiteral("iid")},
                                    QStringLiteral("o"), {QStringLiteral("object")}, {}},
                        TDBusMethod{QStringLiteral("Release"), {}, {}, {}, {}, {}}});
    for (const auto& [key, exported] : object->second.Interfaces)
      xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(exported.Path.section(u'/', -1));
    for (const auto& [identity, child] : object->second.Children)
      xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child.Exported.Path.section(u'/', -1));
  } else if (const TDBusInterface* exported = InterfaceAt(path)) {
    xml = InterfaceXml(exported->Name, exported->Methods);
  }
  return xml;
}
