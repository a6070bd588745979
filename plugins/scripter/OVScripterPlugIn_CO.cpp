#include "plugins/scripter/OVScripterPlugIn_CO.h"

#include <QtDBus/QDBusObjectPath>

#include "platform/com/DispatchTable.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

ComPtr<IOVScripterObject> TOVScripterPlugIn::Get_Objects(const QString& objectName) {
  return SafeCall([&]() -> ComPtr<IOVScripterObject> {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    if (!browser) throw Exception(QStringLiteral("The scripter plug-in has no main window yet."));
    ComPtr<IOVScripterService> scripter = QueryTo<IOVScripterService>(browser.get());
    if (!scripter) throw Exception(QStringLiteral("The scripter service is not available."));
    ComPtr<IDispatch> object = scripter->Get_Objects(objectName);
    if (!object) return {};
    ComPtr<IOVScripterObject> scripterObject = QueryTo<IOVScripterObject>(object.get());
    if (!scripterObject) throw Exception(QStringLiteral("The object <%1> is no scripter object.").arg(objectName));
    return scripterObject;
  });
}

namespace {

enum class TKind { Method, Get, Put };

// One member of a scripter interface as the bus sees it: the arguments it
// takes and what it answers, from the result first (when it has one), then
// from arguments passed by reference after the given ones.
struct TMember {
  const char* name;
  TKind kind;
  const char* in;
  QStringList inNames;
  const char* out;
  QStringList outNames;
  bool fromResult = true;
  int byRef = 0;
};

QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* n : names) list << QString::fromLatin1(n);
  return list;
}

const std::vector<TMember>& ApplicationMembers() {
  static const std::vector<TMember> members = {
      {"Name", TKind::Get, "", {}, "s", Names({"Value"})},
      {"Close", TKind::Method, "", {}, "", {}},
      {"NewDocument", TKind::Method, "sb", Names({"ADocumentName", "AReadOnly"}), "s", Names({"Value"})},
      {"CaptureProgressBar", TKind::Method, "", {}, "ib", Names({"ACookie", "Value"}), false, 2},
      {"SetProgress", TKind::Method, "iis", Names({"ACookie", "AProgress", "AMsg"}), "", {}},
      {"ReleaseProgressBar", TKind::Method, "i", Names({"ACookie"}), "b", Names({"Value"})},
      {"SetProgressTotal", TKind::Method, "ii", Names({"ACookie", "ATotal"}), "", {}},
      {"IncProgress", TKind::Method, "iis", Names({"ACookie", "AInc", "AMsg"}), "", {}},
      {"DocumentList", TKind::Method, "", {}, "as", Names({"Value"})},
      {"OpenApplet", TKind::Method, "ss", Names({"AVerbGUID", "ADocumentGUID"}), "s", Names({"Value"})},
      {"Applets", TKind::Get, "s", Names({"AInstanceGUID"}), "o", Names({"Value"})},
      {"Documents", TKind::Get, "s", Names({"AInstanceGUID"}), "o", Names({"Value"})},
      {"AppletGUIDs", TKind::Method, "", {}, "ass", Names({"AArray", "AString"}), false, 2},
      {"AppletInfosByGUID", TKind::Method, "s", Names({"AGUID"}), "ss", Names({"AName", "AHint"}), false, 2},
      {"AppBrowser", TKind::Get, "", {}, "o", Names({"Value"})},
      {"ExplorerBarIsVisible", TKind::Get, "", {}, "b", Names({"Value"})},
      {"ExplorerBarIsVisible", TKind::Put, "b", Names({"Value"}), "", {}},
      {"Initialized", TKind::Get, "", {}, "b", Names({"Value"})},
      {"FireEvent", TKind::Method, "ss", Names({"AEventName", "AParameters"}), "", {}},
      {"Views", TKind::Get, "s", Names({"AInstanceGUID"}), "o", Names({"Value"})},
      {"StayAlive", TKind::Method, "", {}, "", {}},
      {"ProcessID", TKind::Get, "", {}, "i", Names({"Value"})},
  };
  return members;
}

const std::vector<TMember>& AppletMembers() {
  static const std::vector<TMember> members = {
      {"Name", TKind::Get, "", {}, "s", Names({"Value"})},
      {"Close", TKind::Method, "", {}, "", {}},
      {"Busy", TKind::Get, "", {}, "b", Names({"Value"})},
      {"Caption", TKind::Get, "", {}, "s", Names({"Value"})},
      {"Caption", TKind::Put, "s", Names({"Value"}), "", {}},
      {"StartBusy", TKind::Method, "", {}, "", {}},
      {"EndBusy", TKind::Method, "", {}, "", {}},
      {"ActivateApplet", TKind::Method, "", {}, "", {}},
      {"Constructed", TKind::Get, "", {}, "b", Names({"Value"})},
      {"AutoTest", TKind::Method, "i", Names({"ALevel"}), "b", Names({"Value"})},
  };
  return members;
}

const std::vector<TMember>& DocumentMembers() {
  static const std::vector<TMember> members = {
      {"Name", TKind::Get, "", {}, "s", Names({"Value"})},
      {"Close", TKind::Method, "", {}, "", {}},
      {"NewView", TKind::Method, "s", Names({"AViewName"}), "s", Names({"Value"})},
      {"UndockedViewsToTop", TKind::Method, "", {}, "", {}},
      {"GetEmptyView", TKind::Method, "", {}, "s", Names({"Value"})},
      {"ClearVirtualMaster", TKind::Method, "s", Names({"ACookie"}), "", {}},
      {"ClearVirtualMasters", TKind::Method, "", {}, "", {}},
      {"AddVirtualMaster", TKind::Method, "", {}, "s", Names({"Value"})},
      {"AddKeyToVirtualMaster", TKind::Method, "ssis", Names({"ACookie", "AKeyField", "AOperator", "AKeyValue"}), "",
       {}},
      {"DrillDownFromVirtualMaster", TKind::Method, "ss", Names({"ACookie", "AGUID"}), "s", Names({"Value"})},
  };
  return members;
}

const std::vector<TMember>& ViewMembers() {
  static const std::vector<TMember> members = {
      {"Name", TKind::Get, "", {}, "s", Names({"Value"})},
      {"Close", TKind::Method, "", {}, "", {}},
  };
  return members;
}

QStringList Types(const QString& signature) {
  QStringList types;
  for (int i = 0; i < signature.size(); ++i) {
    if (signature[i] == u'a') {
      types << signature.mid(i, 2);
      ++i;
    } else {
      types << signature.mid(i, 1);
    }
  }
  return types;
}

OleVariant ToOle(const QVariant& value, const QString& type) {
  if (type == QLatin1String("b")) return OleVariant(value.toBool());
  if (type == QLatin1String("i")) return OleVariant(int32_t(value.toInt()));
  return OleVariant(value.toString());
}

QVariant ToBus(const OleVariant& value, const QString& type, TDBusObjectExporter& exporter) {
  if (type == QLatin1String("b")) return value.IsEmpty() ? false : value.ToBool();
  if (type == QLatin1String("i")) return value.IsEmpty() ? 0 : value.ToInteger();
  if (type == QLatin1String("o")) {
    const bool isObject = value.VarType() == varUnknown || value.VarType() == varDispatch;
    ComPtr<IDispatch> object = isObject ? QueryTo<IDispatch>(value.ToUnknown().get()) : ComPtr<IDispatch>();
    const QString path = exporter.Export(ComPtr<IUnknown>(IdentityOf(object.get())),
                                         [&] { return ScripterBusInterface(object, exporter); });
    return QVariant::fromValue(QDBusObjectPath(path));
  }
  if (type == QLatin1String("as")) {
    QStringList list;
    if (value.IsArray())
      for (int32_t i = value.ArrayLowBound(1); i <= value.ArrayHighBound(1); ++i) list << value.GetElement(i).ToString();
    return list;
  }
  return value.IsEmpty() || value.IsNull() ? QString() : value.ToString();
}

// Calls the member by name, late-bound, as a script would.
QVariantList CallMember(IDispatch* object, const TMember& member, const QVariantList& given,
                        TDBusObjectExporter& exporter) {
  const QString name = QString::fromLatin1(member.name);
  int32_t id = DISPID_UNKNOWN;
  if (object->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id) != S_OK)
    throw Exception(QStringLiteral("The object has no member %1.").arg(name));
  const QStringList inTypes = Types(QString::fromLatin1(member.in));
  std::vector<OleVariant> args;
  for (int i = 0; i < given.size(); ++i) args.push_back(ToOle(given[i], inTypes.value(i)));
  for (int i = 0; i < member.byRef; ++i) args.emplace_back();
  const uint16_t flags = member.kind == TKind::Put   ? DISPATCH_PROPERTYPUT
                         : member.kind == TKind::Get ? DISPATCH_PROPERTYGET
                                                     : DISPATCH_METHOD;
  OleVariant result;
  TakeErrorInfo();
  const HRESULT hr = object->Invoke(id, GUID_NULL, 0, flags, args.data(), int32_t(args.size()), &result);
  if (hr < 0) {
    const std::optional<TErrorInfo> info = TakeErrorInfo();
    throw EOleException(info && !info->description.isEmpty() ? info->description : SysErrorMessage(hr), hr);
  }
  const QStringList outTypes = Types(QString::fromLatin1(member.out));
  QVariantList answer;
  int next = int(given.size());
  for (int i = 0; i < outTypes.size(); ++i) {
    const bool fromResult = member.fromResult && i == 0;
    const OleVariant& value = fromResult ? result : args[size_t(next++)];
    answer << ToBus(value, outTypes[i], exporter);
  }
  return answer;
}

TDBusInterface Describe(const ComPtr<IDispatch>& object, const QString& interfaceName,
                        const std::vector<TMember>& members, TDBusObjectExporter& exporter) {
  TDBusInterface bus{QStringLiteral("org.fennmoor.Quorvin.") + interfaceName, {}};
  for (const TMember& member : members) {
    QString name = QString::fromLatin1(member.name);
    if (member.kind == TKind::Put) name.prepend(QStringLiteral("Set"));
    bus.Methods.push_back(TDBusMethod{name, QString::fromLatin1(member.in), member.inNames,
                                      QString::fromLatin1(member.out), member.outNames,
                                      [object, member, &exporter](const QVariantList& arguments) {
                                        return CallMember(object.get(), member, arguments, exporter);
                                      }});
  }
  return bus;
}

}  // namespace

TDBusInterface ScripterBusInterface(const ComPtr<IDispatch>& scripter, TDBusObjectExporter& exporter) {
  IUnknown* object = scripter.get();
  if (QueryTo<IOVApplicationScripter>(object))
    return Describe(scripter, QStringLiteral("IOVApplicationScripter"), ApplicationMembers(), exporter);
  if (QueryTo<IOVAppletScripter>(object))
    return Describe(scripter, QStringLiteral("IOVAppletScripter"), AppletMembers(), exporter);
  if (QueryTo<IOVDocumentScripter>(object))
    return Describe(scripter, QStringLiteral("IOVDocumentScripter"), DocumentMembers(), exporter);
  return Describe(scripter, QStringLiteral("IOVViewScripter"), ViewMembers(), exporter);
}

TDBusInterface ScripterPlugInBusInterface(const ComPtr<IOVScripterPlugIn>& plugIn, TDBusObjectExporter& exporter) {
  return TDBusInterface{
      QStringLiteral("org.fennmoor.Quorvin.IOVScripterPlugIn"),
      {{QStringLiteral("Test"), {}, {}, {}, {},
        [plugIn](const QVariantList&) {
          plugIn->Test();
          return QVariantList();
        }},
       {QStringLiteral("Objects"), QStringLiteral("s"), {QStringLiteral("AObjectName")}, QStringLiteral("o"),
        {QStringLiteral("Value")}, [plugIn, &exporter](const QVariantList& a) {
          ComPtr<IOVScripterObject> found = plugIn->Get_Objects(a[0].toString());
          ComPtr<IDispatch> object = QueryTo<IDispatch>(found.get());
          const QString path = exporter.Export(ComPtr<IUnknown>(IdentityOf(object.get())),
                                               [&] { return ScripterBusInterface(object, exporter); });
          return QVariantList{QVariant::fromValue(QDBusObjectPath(path))};
        }}}};
}
