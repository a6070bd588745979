/*
 * Gives scripts their objects for the application, applets, documents and views. Each scripter's
 * members are lambdas in its dispatch table, which Invoke runs by id. The application scripter
 * works on the browser window and hands out the other scripters, each made from an instance GUID
 * and that browser. Windows that a call opens or finds go back to the script as instance GUID
 * strings, which it can pass to Applets, Documents or Views to get a scripter. GetScriptedObject
 * turns the GUID into the window again at each call.
 */
#include "services/scripter/OVScripterObjects_CO.h"

#include <unistd.h>

#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr int32_t OnUserPreferencesChangeDispId = 2;
constexpr int32_t VerbTypeApplet = 1;
constexpr int32_t FormTypeDocument = 1;

// A safecall result of a window's method: failures reach the script as errors.
void Check(HRESULT hr) { OleCheck(hr); }

// An object that is not a contained form gives an empty string, while a failing Get_InstanceGUID
// is raised through Check.
QString InstanceGUIDOf(IUnknown* form) {
  ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form);
  QString guid;
  if (contained) Check(contained->Get_InstanceGUID(guid));
  return guid;
}

QString ContainedName(IUnknown* form) {
  ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form);
  QString name;
  if (contained) Check(contained->Get_ContainedFormName(name));
  return name;
}

void CloseContained(IUnknown* form) {
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form)) Check(contained->Close());
}

template <class T>
ComPtr<IDispatch> NewScripter(const QString& instanceGUID, IOVBrowserForm* browser) {
  // The ComPtr holds the new object while it is set up. The GUID is not looked up here, so an
  // unknown one still yields a scripter, whose calls then find no window.
  ComPtr<T> scripter(new T);
  scripter->Set_InstanceGUID(instanceGUID);
  scripter->Set_BrowserForm(browser);
  return QueryTo<IDispatch>(static_cast<IOVScripterObject*>(scripter.get()));
}

// The value put by a property put: the last argument.
const OleVariant& PutValue(TDispatchCall& c) { return c.Arg(c.argCount - 1); }

}  // namespace

// ---- TOVScripterObject

TOVScripterObject::TOVScripterObject() {
  // The lambdas call the virtual Name and Close when the script does, long after construction, so
  // the override of the derived class runs although the base constructor fills in these entries.
  m_table.Property(QStringLiteral("Name"), [this](TDispatchCall& c) { c.result = OleVariant(Name()); })
      .Method(QStringLiteral("Close"), [this](TDispatchCall&) { Close(); });
}

TOVScripterObject::~TOVScripterObject() = default;

// An object without IOVBrowserForm leaves the scripter with no browser.
void TOVScripterObject::Set_BrowserForm(IUnknown* value) { m_browserForm = QueryTo<IOVBrowserForm>(value); }

ComPtr<IUnknown> TOVScripterObject::GetScriptedObject() {
  if (m_scriptedObject) return m_scriptedObject;
  if (!m_browserForm || m_instanceGUID.isEmpty()) return nullptr;
  // The window found is not stored in m_scriptedObject, so holding a scripter does not keep its
  // window alive.
  ComPtr<IOVContainedForm> form = m_browserForm->FindContained(m_instanceGUID);
  return IdentityOf(form.get());
}

// ---- TOVApplicationScripter

TOVApplicationScripter::TOVApplicationScripter()
    : m_connectionPoints(std::make_unique<TFixConnectionPoints>(static_cast<IOVApplicationScripter*>(this))) {
  // The point accepts several sinks, and FireEvent walks its slots.
  m_eventsPoint = m_connectionPoints->CreateConnectionPoint(uuidof<IOVApplicationScripterEvents>(), ckMulti, {});
  // The browser is set only after construction, so it is tested when a member is called. A missing
  // one becomes an exception instead of a null pointer call. The table's lambdas capture this
  // helper by value, as it is a local of the constructor.
  auto browser = [this]() -> IOVBrowserForm* {
    if (!BrowserForm()) throw Exception(QStringLiteral("The application scripter has no browser window"));
    return BrowserForm();
  };
  m_table
      .Method(QStringLiteral("NewDocument"),
              [=](TDispatchCall& c) {
                ComPtr<IOVDocumentForm> document = browser()->OpenDocument(c.Arg(0).ToString(), c.ArgOr(1, false).ToBool());
                c.result = OleVariant(InstanceGUIDOf(document.get()));
              })
      .Method(QStringLiteral("CaptureProgressBar"),
              [=](TDispatchCall& c) {
                int32_t cookie = c.ArgOr(0, 0).ToInteger();
                const bool captured = browser()->CaptureProgressBar(cookie);
                // The cookie and the outcome are also written back into the script's arguments,
                // but only into those that were passed. With one argument the script gets its
                // cookie there and reads the outcome from the result.
                if (c.argCount > 0) c.Arg(0) = OleVariant(cookie);
                if (c.argCount > 1) c.Arg(1) = OleVariant(captured);
                c.result = OleVariant(captured);
              })
      .Method(QStringLiteral("SetProgress"),
              [=](TDispatchCall& c) {
                browser()->SetProgress(c.Arg(0).ToInteger(), c.Arg(1).ToInteger(), c.ArgOr(2, "").ToString());
              })
      .Method(QStringLiteral("ReleaseProgressBar"),
              [=](TDispatchCall& c) { c.result = OleVariant(browser()->ReleaseProgressBar(c.Arg(0).ToInteger())); })
      .Method(QStringLiteral("SetProgressTotal"),
              [=](TDispatchCall& c) { browser()->SetProgressTotal(c.Arg(0).ToInteger(), c.Arg(1).ToInteger()); })
      .Method(QStringLiteral("IncProgress"),
              [=](TDispatchCall& c) {
                browser()->IncProgress(c.Arg(0).ToInteger(), c.Arg(1).ToInteger(), c.ArgOr(2, "").ToString());
              })
      .Method(QStringLiteral("DocumentList"),
              [=](TDispatchCall& c) {
                const OleVariant documents = browser()->Get_Documents();
                // Without an array, or with an empty one such as bounds 0 to -1, the result is
                // left unset. Both bounds are inclusive, so 0 to 2 gives three GUIDs.
                if (!documents.IsArray() || documents.ArrayHighBound(1) < documents.ArrayLowBound(1)) return;
                std::vector<OleVariant> guids;
                for (int32_t i = documents.ArrayLowBound(1); i <= documents.ArrayHighBound(1); ++i)
                  guids.emplace_back(InstanceGUIDOf(documents.GetElement(i).ToUnknown().get()));
                c.result = VarArrayOf(guids);
              })
      .Method(QStringLiteral("OpenApplet"),
              [this](TDispatchCall& c) { c.result = OleVariant(OpenApplet(c.Arg(0).ToString(), c.ArgOr(1, "").ToString())); }, 2)
      .Property(QStringLiteral("Applets"),
                [this](TDispatchCall& c) { c.result = OleVariant(NewScripter<TOVAppletScripter>(c.Arg(0).ToString(), BrowserForm())); },
                {}, 4)
      .Property(QStringLiteral("Documents"),
                [this](TDispatchCall& c) { c.result = OleVariant(NewScripter<TOVDocumentScripter>(c.Arg(0).ToString(), BrowserForm())); },
                {}, 3)
      .Method(QStringLiteral("AppletGUIDs"),
              [this](TDispatchCall& c) {
                OleVariant array;
                QString text;
                AppletGUIDs(array, text);
                if (c.argCount > 0) c.Arg(0) = array;
                if (c.argCount > 1) c.Arg(1) = OleVariant(text);
              })
      .Method(QStringLiteral("AppletInfosByGUID"),
              [=](TDispatchCall& c) {
                QString name, hint;
                const QString guid = c.Arg(0).ToString();
                if (ComPtr<IOVPlugIn> plugIn = browser()->FindPlugInByVerbGUID(guid))
                  if (ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(guid)) {
                    name = verb->Get_Name();
                    hint = verb->Get_Hint();
                  }
                // Name and hint are written back even when no verb was found, so the script's
                // variables become empty and do not keep older values.
                if (c.argCount > 1) c.Arg(1) = OleVariant(name);
                if (c.argCount > 2) c.Arg(2) = OleVariant(hint);
              })
      .Property(QStringLiteral("AppBrowser"),
                [this](TDispatchCall& c) { c.result = OleVariant(static_cast<IDispatch*>(static_cast<IOVApplicationScripter*>(this))); },
                {}, 5)
      .Property(QStringLiteral("ExplorerBarIsVisible"),
                [=](TDispatchCall& c) { c.result = OleVariant(browser()->Get_ExplorerBarVisible()); },
                [=](TDispatchCall& c) { browser()->Set_ExplorerBarVisible(PutValue(c).ToBool()); }, 6)
      .Property(QStringLiteral("TestApp"), [=](TDispatchCall& c) { c.result = OleVariant(browser()->Get_TestApp()); })
      .Property(QStringLiteral("Initialized"),
                [=](TDispatchCall& c) { c.result = OleVariant(browser()->Get_StartupCompleted()); })
      .Method(QStringLiteral("FireEvent"),
              [this](TDispatchCall& c) { FireEvent(c.Arg(0).ToString(), c.ArgOr(1, OleVariant())); }, 1)
      .Property(QStringLiteral("Views"),
                [this](TDispatchCall& c) { c.result = OleVariant(NewScripter<TOVViewScripter>(c.Arg(0).ToString(), BrowserForm())); })
      .Method(QStringLiteral("StayAlive"), [=](TDispatchCall&) { browser()->DetachFromAutomation(); }, 7)
      .Property(QStringLiteral("ProcessID"), [](TDispatchCall& c) { c.result = OleVariant(int32_t(getpid())); }, {}, 8);
}

TOVApplicationScripter::~TOVApplicationScripter() = default;

bool TOVApplicationScripter::GetInterface(const TGUID& iid, void** obj) {
  // IDispatch is the application scripter's own dual interface.
  if (iid == uuidof<IDispatch>()) return QueryListedInterfaces<IOVApplicationScripter>(this, uuidof<IOVApplicationScripter>(), obj);
  return TImplements::GetInterface(iid, obj);
}

QString TOVApplicationScripter::Name() {
  ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(BrowserForm());
  return infos ? infos->Get_ApplicationName() : QString();
}

void TOVApplicationScripter::Close() {
  if (BrowserForm()) BrowserForm()->DelayedClose(1);
}

// Plug-ins are counted from 0 but verbs from 1: a plug-in with 3 verbs is asked for 1, 2 and 3.
// When visit returns false, the return ends both loops, not just the inner one.
void TOVApplicationScripter::ForEachVerb(const std::function<bool(IOVPlugInVerb*)>& visit) {
  IOVBrowserForm* browser = BrowserForm();
  if (!browser) return;
  for (int32_t p = 0; p < browser->Get_PlugInCount(); ++p) {
    ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
    if (!plugIn) continue;
    for (int32_t v = 1; v <= plugIn->Get_VerbCount(); ++v)
      if (ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(v))
        if (!visit(verb.get())) return;
  }
}

// Takes a verb's GUID or its name, executes the verb and returns the instance GUID of the
// resulting window. An empty string means that there is no browser, that the verb is unknown or
// not an applet, or that the execution gave no object.
QString TOVApplicationScripter::OpenApplet(const QString& verbGUID, const QString& documentGUID) {
  IOVBrowserForm* browser = BrowserForm();
  if (!browser) return {};
  QString guid;
  TGUID parsed;
  // Both tests must pass for a GUID. A text that starts with a brace but does not parse is
  // searched as a name like any other.
  if (verbGUID.startsWith(u'{') && TryStringToGUID(verbGUID, parsed)) {
    guid = verbGUID;
  } else {
    ForEachVerb([&](IOVPlugInVerb* verb) {
      // True asks for the next verb. The search ignores case and stops at the first match, so of
      // two verbs with the same name the one earlier in index order is opened.
      if (verb->Get_Name().compare(verbGUID, Qt::CaseInsensitive) != 0) return true;
      guid = verb->Get_GUID();
      return false;
    });
    if (guid.isEmpty()) return {};
  }
  ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByVerbGUID(guid);
  if (!plugIn) return {};
  ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(guid);
  if (!verb || verb->Get_VerbType() != VerbTypeApplet) return {};
  // This stays null when no document GUID is given, when the window is not found or when it is not
  // a document. The verb is executed all the same, with no document.
  ComPtr<IUnknown> document;
  if (!documentGUID.isEmpty())
    if (ComPtr<IOVContainedForm> form = browser->FindContained(documentGUID)) {
      int32_t type = 0;
      Check(form->Get_FormType(type));
      if (type == FormTypeDocument) document = IdentityOf(form.get());
    }
  const OleVariant applet = browser->ExecutePlugInVerbIntoDocument(guid, document.get());
  // The variant need not hold an object, so its type is checked before it is converted to an
  // interface.
  const bool isObject = applet.VarType() == varUnknown || applet.VarType() == varDispatch;
  return isObject ? InstanceGUIDOf(applet.ToUnknown().get()) : QString();
}

// Lists the visible applet verbs in index order, as an array and as comma-separated text. Hidden
// ones are left out here, though OpenApplet does not test for visibility.
void TOVApplicationScripter::AppletGUIDs(OleVariant& array, QString& text) {
  std::vector<OleVariant> guids;
  QStringList texts;
  ForEachVerb([&](IOVPlugInVerb* verb) {
    if (verb->Get_VerbType() == VerbTypeApplet && verb->Get_Visible()) {
      guids.emplace_back(verb->Get_GUID());
      texts << verb->Get_GUID();
    }
    return true;
  });
  // With no applets the script gets an empty variant, not an array of length zero, so it must test
  // before it reads the bounds.
  array = guids.empty() ? OleVariant() : VarArrayOf(guids);
  text = texts.join(u',');
}

// Only this one event name is passed on, and its case must match. The sinks are called without
// arguments, so the second parameter does not reach them.
void TOVApplicationScripter::FireEvent(const QString& eventName, const OleVariant&) {
  if (eventName != QLatin1String("OnAfterUserPreferencesChange")) return;
  for (int slot = 0; slot < m_eventsPoint->SlotCount(); ++slot) {
    IUnknown* connected = m_eventsPoint->SinkAt(slot);
    // A sink may implement the events interface or be reachable only through plain IDispatch, so
    // both are tried. One that has neither is skipped.
    ComPtr<IDispatch> sink = QueryTo<IOVApplicationScripterEvents>(connected);
    if (!sink) sink = QueryTo<IDispatch>(connected);
    if (!sink) continue;
    OleVariant result;
    // The returned HRESULT is not looked at, so a sink that reports failure does not keep the
    // later ones from being called.
    sink->Invoke(OnUserPreferencesChangeDispId, GUID_NULL, 0, DISPATCH_METHOD, nullptr, 0, &result);
  }
}

HRESULT TOVApplicationScripter::EnumConnectionPoints(IEnumConnectionPoints** enumerator) {
  return m_connectionPoints->EnumConnectionPoints(enumerator);
}

HRESULT TOVApplicationScripter::FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) {
  return m_connectionPoints->FindConnectionPoint(iid, point);
}

// The browser window is both the scripted object and the browser form. The first lets
// GetScriptedObject answer without an instance GUID, the second serves the table's lambdas.
ComPtr<IDispatch> CreateApplicationScripter(IOVBrowserForm* browser) {
  ComPtr<TOVApplicationScripter> scripter(new TOVApplicationScripter);
  scripter->Set_ScriptedObject(browser);
  scripter->Set_BrowserForm(browser);
  return QueryTo<IDispatch>(static_cast<IOVApplicationScripter*>(scripter.get()));
}

// ---- TOVAppletScripter

TOVAppletScripter::TOVAppletScripter() {
  // Busy, Caption and the busy calls are the applet's contained-form members.
  auto form = [this] { return QueryTo<IOVContainedForm>(GetScriptedObject().get()); };
  // Like form, this looks the window up when a member is called. It must not be resolved in the
  // constructor, where neither GUID nor browser is set yet.
  auto applet = [this] { return Applet(); };
  m_table
      .Property(QStringLiteral("Busy"),
                [=](TDispatchCall& c) {
                  // The default stands when the window is gone, so the script reads false and gets
                  // no error. Caption does the same with an empty string.
                  bool busy = false;
                  if (auto f = form()) Check(f->Get_Busy(busy));
                  c.result = OleVariant(busy);
                })
      .Property(QStringLiteral("Caption"),
                [=](TDispatchCall& c) {
                  QString caption;
                  if (auto f = form()) Check(f->Get_Caption(caption));
                  c.result = OleVariant(caption);
                },
                [=](TDispatchCall& c) {
                  if (auto f = form()) Check(f->Set_Caption(PutValue(c).ToString()));
                })
      .Method(QStringLiteral("StartBusy"), [=](TDispatchCall&) { if (auto f = form()) Check(f->StartBusy()); })
      .Method(QStringLiteral("EndBusy"), [=](TDispatchCall&) { if (auto f = form()) Check(f->EndBusy()); })
      .Method(QStringLiteral("ActivateApplet"), [=](TDispatchCall&) { if (auto a = applet()) a->ActivateApplet(); })
      .Property(QStringLiteral("Constructed"),
                [=](TDispatchCall& c) {
                  // A window that exists but is not an applet form also gives false.
                  auto a = applet();
                  c.result = OleVariant(a ? a->Get_Constructed() : false);
                })
      .Method(QStringLiteral("AutoTest"), [=](TDispatchCall& c) {
        auto a = applet();
        c.result = OleVariant(a ? a->AutoTest(c.Arg(0).ToInteger()) : false);
      });
}

// A request for IDispatch is answered with this class's own dual interface. OV_SCRIPTER_DISPATCH
// sends the calls on that interface to the same table as the base class.
bool TOVAppletScripter::GetInterface(const TGUID& iid, void** obj) {
  if (iid == uuidof<IDispatch>()) return QueryListedInterfaces<IOVAppletScripter>(this, uuidof<IOVAppletScripter>(), obj);
  return TImplements::GetInterface(iid, obj);
}

ComPtr<IOVAppletForm> TOVAppletScripter::Applet() { return QueryTo<IOVAppletForm>(GetScriptedObject().get()); }
// Name and Close need just a contained form, whereas Applet insists on an applet form. Given the
// GUID of another kind of window, Name still answers while ActivateApplet does nothing.
QString TOVAppletScripter::Name() { return ContainedName(GetScriptedObject().get()); }
void TOVAppletScripter::Close() { CloseContained(GetScriptedObject().get()); }

// ---- TOVDocumentScripter

TOVDocumentScripter::TOVDocumentScripter() {
  auto document = [this] { return Document(); };
  m_table
      .Method(QStringLiteral("NewView"),
              [=](TDispatchCall& c) {
                // Without a document the result is set to an empty string, so the script can
                // compare it as text in either case.
                if (auto d = document()) c.result = OleVariant(InstanceGUIDOf(d->NewView(c.Arg(0).ToString()).get()));
                else c.result = OleVariant(QString());
              })
      .Method(QStringLiteral("UndockedViewsToTop"), [=](TDispatchCall&) { if (auto d = document()) d->UndockedViewsToTop(); })
      .Method(QStringLiteral("GetEmptyView"),
              [=](TDispatchCall& c) {
                auto d = document();
                c.result = OleVariant(d ? InstanceGUIDOf(d->GetEmptyView().get()) : QString());
              },
              3)
      .Method(QStringLiteral("ClearVirtualMaster"),
              [=](TDispatchCall& c) { if (auto d = document()) d->DeleteVirtualMaster(c.Arg(0).ToString()); })
      .Method(QStringLiteral("ClearVirtualMasters"), [=](TDispatchCall&) { if (auto d = document()) d->DeleteAllVirtualMasters(); })
      .Method(QStringLiteral("AddVirtualMaster"),
              [=](TDispatchCall& c) {
                auto d = document();
                c.result = OleVariant(d ? d->CreateVirtualMaster() : QString());
              })
      .Method(QStringLiteral("AddKeyToVirtualMaster"),
              [=](TDispatchCall& c) {
                int32_t op = c.Arg(2).ToInteger();
                // The test relies on ovvmcoGreater being the lowest operator and
                // ovvmcoLowerOrEqual the highest. A value outside that range becomes a comparison
                // for equality, not an error.
                if (op < ovvmcoGreater || op > ovvmcoLowerOrEqual) op = ovvmcoEqual;
                // The key value is passed on as the variant it came in, so its type is kept,
                // unlike the arguments converted to strings.
                if (auto d = document()) d->AddToVirtualMaster(c.Arg(0).ToString(), c.Arg(1).ToString(), op, c.Arg(3));
              })
      .Method(QStringLiteral("DrillDownFromVirtualMaster"), [=](TDispatchCall& c) {
        auto d = document();
        c.result = OleVariant(
            d ? InstanceGUIDOf(d->OpenVirtualMasterDetail(c.Arg(0).ToString(), c.Arg(1).ToString()).get()) : QString());
      });
}

bool TOVDocumentScripter::GetInterface(const TGUID& iid, void** obj) {
  if (iid == uuidof<IDispatch>()) return QueryListedInterfaces<IOVDocumentScripter>(this, uuidof<IOVDocumentScripter>(), obj);
  return TImplements::GetInterface(iid, obj);
}

// Null when the window is gone or is not a document. Name and Close go through here as well, so a
// GUID of another kind of window gives an empty name and closes nothing.
ComPtr<IOVDocumentForm> TOVDocumentScripter::Document() { return QueryTo<IOVDocumentForm>(GetScriptedObject().get()); }
QString TOVDocumentScripter::Name() { return ContainedName(Document().get()); }
void TOVDocumentScripter::Close() { CloseContained(Document().get()); }

// ---- TOVViewScripter

TOVViewScripter::TOVViewScripter() = default;

// The view scripter adds no table entries, so scripts can use just the Name and Close that the
// base constructor registered.
bool TOVViewScripter::GetInterface(const TGUID& iid, void** obj) {
  if (iid == uuidof<IDispatch>()) return QueryListedInterfaces<IOVViewScripter>(this, uuidof<IOVViewScripter>(), obj);
  return TImplements::GetInterface(iid, obj);
}

// The query for IOVViewForm acts as a filter: a window that is not a view gives no name, and Close
// below leaves it open.
QString TOVViewScripter::Name() { return ContainedName(QueryTo<IOVViewForm>(GetScriptedObject().get()).get()); }
void TOVViewScripter::Close() { CloseContained(QueryTo<IOVViewForm>(GetScriptedObject().get()).get()); }
