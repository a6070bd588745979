// The scripter objects as scripts drive them: the application scripter with
// its fixed dispatch ids, and the applet and document scripters by GUID.

#include <unistd.h>

#include "platform/com/SafeCall.h"
#include "platform/script/ScriptControl.h"
#include "services/scripter/OVScripterObjects_CO.h"
#include "tests/services/ScripterTestDoubles.h"

namespace {

// The verbs get their kind from the number passed in SetUp: 1 for an applet, 2 for a service, 3
// for a modal dialog. kDocument names a form, not a verb.
const QString kSupplyPlan = QStringLiteral("{A1000000-0000-0000-0000-000000000001}");
const QString kHidden = QStringLiteral("{A1000000-0000-0000-0000-000000000002}");
const QString kServiceVerb = QStringLiteral("{A1000000-0000-0000-0000-000000000003}");
const QString kModalVerb = QStringLiteral("{A1000000-0000-0000-0000-000000000004}");
const QString kForecast = QStringLiteral("{A1000000-0000-0000-0000-000000000005}");
const QString kDocument = QStringLiteral("{D0000000-0000-0000-0000-000000000001}");

// An event sink that counts OnUserPreferencesChange (dispatch id 2).
class TEventSink final : public TImplements<TInterfacedObject, IOVApplicationScripterEvents> {
 public:
  // Records whatever id arrives instead of filtering, so that an event that should not have been
  // sent shows up as well.
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t, OleVariant*, int32_t, OleVariant*) override {
    Calls << id;
    return S_OK;
  }
  QList<int32_t> Calls;
};

// Runs small scripts in a script control against the application scripter, then looks at the
// browser double to see what they caused. Scripts reach the scripter either as Application or
// through its members as globals; both ways end in the same browser.
class ScripterObjects : public ScripterFixture {
 protected:
  void SetUp() override {
    ScripterFixture::SetUp();
    Browser = Manager->Browser;
    TScriptPlugInDouble* first = Browser->AddPlugIn();
    first->AddVerb(kSupplyPlan, QStringLiteral("Supply Plan"), 1);
    // The last argument makes this verb invisible: it is of the applet kind, yet must not appear
    // in AppletGUIDs.
    first->AddVerb(kHidden, QStringLiteral("Hidden applet"), 1, false);
    first->AddVerb(kServiceVerb, QStringLiteral("A service"), 2);
    // A second plug-in, so that finding and listing applets has to go beyond the first one.
    TScriptPlugInDouble* second = Browser->AddPlugIn();
    second->AddVerb(kModalVerb, QStringLiteral("A dialog"), 3);
    second->AddVerb(kForecast, QStringLiteral("Forecast"), 1);
    Document = Browser->AddForm(kDocument, 1);
    Application = CreateApplicationScripter(Browser.get());
    // The final true makes the object's members global to scripts, which is why some of them call
    // OpenApplet without a prefix.
    Control.AddObject(QStringLiteral("Application"), Application, true);
  }
  void TearDown() override {
    // The script control holds the scripter, and the scripter works on the browser, so they are
    // released in that order.
    Control.Reset();
    Application.Reset();
    Browser.Reset();
    ScripterFixture::TearDown();
  }
  // Runs F() of a module holding code.
  OleVariant Run(const QString& code) {
    // Each run gets a new module name, M1, M2 and so on, so every script can define its own F
    // without meeting an earlier one.
    TScriptModule& m = Control.AddModule(QStringLiteral("M%1").arg(++m_modules));
    m.AddCode(code);
    std::vector<OleVariant> none;
    return m.Run(QStringLiteral("F"), none);
  }

  ComPtr<TScriptBrowserDouble> Browser;
  // A plain pointer to a form kept in Browser->Forms. It must not be used once the form has been
  // erased there.
  TScriptFormDouble* Document = nullptr;
  ComPtr<IDispatch> Application;
  TScriptControl Control;

 private:
  int m_modules = 0;
};

}  // namespace

TEST_F(ScripterObjects, OpenAppletByNameOrGuid) {
  // The name matches in any case, and the result is the GUID of the new window, not of the applet
  // verb.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n F = Application.OpenApplet(\"supply plan\", \"\")\nEnd Function")).ToString(),
            QStringLiteral("{APPLET-1}"));
  // The empty second argument names no document, so the browser decides where the applet goes.
  EXPECT_EQ(Browser->Opened, QStringList{kSupplyPlan + QStringLiteral(" browser chooses")});
  // By GUID into a document; statement form, members visible as globals.
  Run(QStringLiteral("Sub F()\n OpenApplet \"%1\", \"%2\"\nEnd Sub").arg(kForecast, kDocument));
  EXPECT_EQ(Browser->Opened.last(), kForecast + QStringLiteral(" into document"));
  // A service or modal verb, an unknown name, a form that is no document: nothing opens.
  const int opened = Browser->Opened.size();
  for (const QString& verb : {kServiceVerb, kModalVerb, QStringLiteral("No such applet")})
    EXPECT_EQ(Run(QStringLiteral("Function F()\n F = Application.OpenApplet(\"%1\", \"\")\nEnd Function").arg(verb)).ToString(),
              QString());
  EXPECT_EQ(Browser->Opened.size(), opened);
  // {APPLET-1} is the applet window opened at the start, not a document. The applet opens all the
  // same, with the place left to the browser.
  Run(QStringLiteral("Sub F()\n OpenApplet \"Forecast\", \"{APPLET-1}\"\nEnd Sub"));
  EXPECT_EQ(Browser->Opened.last(), kForecast + QStringLiteral(" browser chooses"));
}

TEST_F(ScripterObjects, AppletGUIDsListsTheVisibleApplets) {
  const OleVariant result = Run(QStringLiteral(
      "Function F()\n Dim a, s\n Application.AppletGUIDs a, s\n F = Array(UBound(a), a(0), a(1), s)\nEnd Function"));
  // An upper bound of 1 means two elements: the hidden applet, the service and the dialog are left
  // out, and the order follows the plug-ins.
  EXPECT_EQ(result.GetElement(0).ToInteger(), 1);
  EXPECT_EQ(result.GetElement(1).ToString(), kSupplyPlan);
  EXPECT_EQ(result.GetElement(2).ToString(), kForecast);
  EXPECT_EQ(result.GetElement(3).ToString(), kSupplyPlan + u',' + kForecast);
  // No visible applet verb: Empty and an empty string.
  Browser->PlugIns.clear();
  // s starts as "x" to show that the call really empties it, rather than leaving the script's
  // variable as it was.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n Dim a, s\n s = \"x\"\n AppletGUIDs a, s\n F = IsEmpty(a) & \"[\" & s & \"]\"\nEnd Function"))
                .ToString(),
            QStringLiteral("True[]"));
}

TEST_F(ScripterObjects, WindowScriptersFindTheirWindowEachTime) {
  // A GUID that names no window: empty caption, Close does nothing.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n Dim a\n Set a = Application.Applets(\"{NO-SUCH-WINDOW}\")\n a.Close\n"
                               " F = \"[\" & a.Caption & \"]\" & a.Busy\nEnd Function"))
                .ToString(),
            QStringLiteral("[]False"));
  // An applet that exists: caption put and read, closed through its window.
  Run(QStringLiteral("Sub F()\n OpenApplet \"Supply Plan\", \"\"\nEnd Sub"));
  // Every Applets(...) here looks the window up again by GUID. The caption written through one
  // scripter is read through another, so it must live in the window itself.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n Applets(\"{APPLET-1}\").Caption = \"Plan A\"\n"
                               " F = Applets(\"{APPLET-1}\").Caption\n Applets(\"{APPLET-1}\").Close\nEnd Function"))
                .ToString(),
            QStringLiteral("Plan A"));
  // Virtual masters: an operator outside 1-4 is passed as equal.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n Dim d, m\n Set d = Application.Documents(\"%1\")\n m = d.AddVirtualMaster\n"
                               " d.AddKeyToVirtualMaster m, \"ItemCode\", 7, \"ABC\"\n"
                               " d.AddKeyToVirtualMaster m, \"Qty\", 3, 10\n F = m\nEnd Function")
                    .arg(kDocument))
                .ToString(),
            QStringLiteral("{MASTER-1}"));
  // Operator 7 reaches the document as 0, while 3 lies within 1 to 4 and passes unchanged.
  EXPECT_EQ(Document->Masters, (QStringList{QStringLiteral("create"), QStringLiteral("add {MASTER-1} ItemCode 0 ABC"),
                                             QStringLiteral("add {MASTER-1} Qty 3 10")}));
  // A document that has closed: empty results.
  Browser->Forms.erase(kDocument);
  // Documents(...) still gives an object for the closed document. The lookup happens in the member
  // call, which answers with an empty text instead of stopping the script.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n F = \"[\" & Documents(\"%1\").DrillDownFromVirtualMaster(\"{M}\", \"{G}\") & \"]\"\nEnd Function")
                    .arg(kDocument))
                .ToString(),
            QStringLiteral("[]"));
}

TEST_F(ScripterObjects, ApplicationMembersAndFixedIds) {
  // Callers may be bound to these numbers rather than to the names, so a member must keep its id
  // when others are added or moved.
  const std::pair<const char*, int32_t> fixed[] = {{"FireEvent", 1}, {"OpenApplet", 2}, {"Documents", 3},
                                                   {"Applets", 4},   {"AppBrowser", 5}, {"ExplorerBarIsVisible", 6},
                                                   {"StayAlive", 7}, {"ProcessID", 8}};
  for (const auto& [name, id] : fixed) {
    const QString member = QString::fromLatin1(name);
    // Reset for each name: no member has id 0, so a lookup that leaves it unfilled cannot pass as
    // a match.
    int32_t found = 0;
    EXPECT_EQ(Application->GetIDsOfNames(GUID_NULL, &member, 1, 0, &found), S_OK);
    EXPECT_EQ(found, id) << name;
  }
  // IDispatch is the application scripter's interface; it also keeps its GUID and name.
  EXPECT_TRUE(QueryTo<IOVApplicationScripter>(Application.get()));
  ComPtr<IOVScripterObject> object = QueryTo<IOVScripterObject>(Application.get());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Get_ObjectName(), QStringLiteral("Application"));

  // Sets the explorer bar through the global name and reads it back. The Is test demands that
  // AppBrowser be the very same object as Application, not an equal one.
  EXPECT_EQ(Run(QStringLiteral("Function F()\n ExplorerBarIsVisible = True\n"
                               " F = Application.Name & \"|\" & (ProcessID > 0) & \"|\" & ExplorerBarIsVisible & \"|\" &"
                               " (AppBrowser Is Application)\n Application.Close\nEnd Function"))
                .ToString(),
            QStringLiteral("Quorvin|True|True|True"));
  EXPECT_TRUE(Browser->ExplorerBar);
  // Close is called while the script is still running. The browser records a delayed close, and
  // the script's result still comes back.
  EXPECT_EQ(Browser->DelayedCloses, std::vector<int32_t>{1});
  EXPECT_EQ(Run(QStringLiteral("Function F()\n Dim n, h\n AppletInfosByGUID \"%1\", n, h\n F = n & \"/\" & h\nEnd Function").arg(kForecast))
                .ToString(),
            QStringLiteral("Forecast/Forecast hint"));
}

TEST_F(ScripterObjects, FireEventReachesTheSinksForPreferencesOnly) {
  ComPtr<IConnectionPointContainer> container = QueryTo<IConnectionPointContainer>(Application.get());
  ASSERT_TRUE(container);
  ComPtr<IConnectionPoint> point;
  // The usual COM event steps: ask the container for the point of the event interface, then Advise
  // the sink on it. The cookie is needed later to end that connection.
  ASSERT_EQ(container->FindConnectionPoint(uuidof<IOVApplicationScripterEvents>(), point.Out()), S_OK);
  ComPtr<TEventSink> sink(new TEventSink);
  int32_t cookie = 0;
  ASSERT_EQ(point->Advise(static_cast<IOVApplicationScripterEvents*>(sink.get()), &cookie), S_OK);
  ComPtr<IOVApplicationScripter> scripter = QueryTo<IOVApplicationScripter>(Application.get());
  scripter->FireEvent(QStringLiteral("OnFormCreation"), OleVariant("x"));
  scripter->FireEvent(QStringLiteral("onafteruserpreferenceschange"), OleVariant());  // exact name only
  EXPECT_TRUE(sink->Calls.isEmpty());
  scripter->FireEvent(QStringLiteral("OnAfterUserPreferencesChange"), OleVariant());
  // Just one call, with dispatch id 2, although three events were fired: the first has another
  // name and the second differs in case.
  EXPECT_EQ(sink->Calls, QList<int32_t>{2});
  // Ends the connection while the sink and the scripter both still exist.
  point->Unadvise(cookie);
}
