/*
 * Builds a small nest of real framework forms on browser, service and plug-in doubles, and checks
 * how applets work with their view. The fixture makes a host form, a document in it and a view in
 * the document, and the tests add applets, some nested in others. A global callback plays the part
 * of the applet's form file, so a test sets it before it makes the applet that needs it. Results
 * are read from a shared log, from the calls the view's inner object records, and from the view's
 * toolbars and caption bars. Work that the forms post to themselves takes effect when the test
 * sends the posted events.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/OVAppletTool_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVControlProxy_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/framework/ReportGridOnForm.h"

namespace {

const QString AppletVerb = QStringLiteral("{5B0C7E10-3333-4A2B-9C3D-000000000003}");

// Shared between the fixture and the host form, which hands it out from GetBrowserForm. SetUp
// fills it before the host is made and TearDown resets it after the host is freed.
ComPtr<IOVBrowserForm> g_appletBrowser;

template <class I = IOVContainerForm>
ComPtr<I> InterfaceOf(TOVContainerForm* form) {
  // The result of QueryInterface is not checked, so callers that are unsure test the pointer.
  // Where a caller passes .get() of the result straight to a function, the temporary lives until
  // that call has returned.
  ComPtr<I> intf;
  form->FormControler()->QueryInterface(uuidof<I>(), intf.OutPtr());
  return intf;
}

class TAppletBrowserDouble : public TFormBrowserDouble {
  OV_CLASS(TAppletBrowserDouble, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool Get_StartupCompleted() override { return StartupCompleted; }
  // Records whether the caller was busy; fails when asked to.
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller, int32_t position) override {
    // Starts as false, so the log shows 1 only if Get_Busy really wrote true.
    bool busy = false;
    ComPtr<IUnknown>(caller).Query<IOVContainedForm>()->Get_Busy(busy);
    // Logged before the failure below, so a verb that throws leaves its entry too, such as "{...}
    // at 3, busy 1".
    Executed << QStringLiteral("%1 at %2, busy %3").arg(verbGUID).arg(position).arg(busy);
    if (FailVerbs) throw Exception(QStringLiteral("no such verb"));
    return OleVariant(int32_t(1));
  }
  bool StartupCompleted = true;
  bool FailVerbs = false;
  QStringList Executed;
};

// The main window's side of the document.
class TAppletHostForm : public TOVContainerForm {
  OV_CLASS(TAppletHostForm, TOVContainerForm)
 public:
  explicit TAppletHostForm(TComponent* owner) : TOVContainerForm(owner) {
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\AppletHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_appletBrowser; }
};
// Registered at namespace scope, so it is in place before a test runs. The loader is empty: the
// form gets no components from a form file.
const TFormResourceRegistration appletHostResource(TAppletHostForm::StaticClass(), [](TComponent&) {});

class TTestDocument : public TOVContainedForm {
  OV_CLASS(TTestDocument, TOVContainedForm)
 public:
  explicit TTestDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  // The pointer is kept so that tests can set ReadOnly directly, without a broadcast, or read it
  // after a switch.
  void CreateInnerObjects() override { Inner = new TAppletDocumentInner(FormControler()); }
  TAppletDocumentInner* Inner = nullptr;
};
const TFormResourceRegistration appletDocumentResource(TTestDocument::StaticClass(), [](TComponent&) {});

// The real view's interface object, recording the focus and busy calls, so
// that the tests see how often each came.
class TRecordingViewInner : public TOVViewFormInnerObject {
  OV_CLASS(TRecordingViewInner, TOVViewFormInnerObject)
 public:
  using TOVViewFormInnerObject::TOVViewFormInnerObject;
  void AppletReceivedFocus(IOVContainedForm* applet) override {
    // Noted before the base class runs, here and in the overrides below, so Calls has the order in
    // which the calls came in, even if one leads to another.
    Calls << QStringLiteral("AppletReceivedFocus");
    TOVViewFormInnerObject::AppletReceivedFocus(applet);
  }
  void AppletLostFocus(IOVContainedForm* applet) override {
    Calls << QStringLiteral("AppletLostFocus");
    TOVViewFormInnerObject::AppletLostFocus(applet);
  }
  void SetToolbarBusy(bool busy, IOVContainedForm* applet) override {
    Calls << QStringLiteral("SetToolbarBusy %1").arg(busy);
    TOVViewFormInnerObject::SetToolbarBusy(busy, applet);
  }
  void SetCaptionBarState(bool enabled, IOVContainedForm* applet) override {
    Calls << QStringLiteral("SetCaptionBarState %1").arg(enabled);
    TOVViewFormInnerObject::SetCaptionBarState(enabled, applet);
  }
  QStringList Calls;
};

class TTestView : public TOVViewForm {
  OV_CLASS(TTestView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
  // Puts the recording object in place of the view's usual one; since it forwards to the base
  // class, the view behaves as the real one does.
  void CreateInnerObjects() override { Inner = new TRecordingViewInner(FormControler()); }
  TRecordingViewInner* Inner = nullptr;
};
const TFormResourceRegistration appletViewResource(TTestView::StaticClass(), [](TComponent&) {});

// Stands in for the report grid: both report events, published.
class TReportGridDouble : public TComponent {
  OV_CLASS(TReportGridDouble, TComponent)
 public:
  using TComponent::TComponent;
  TNotifyEvent GridBeforeInitializeReport;
  TNotifyEvent GridAfterInitializeReport;
};
// The bool has no use of its own: initialising it runs the registration before the tests start.
// The events are registered by name, which lets an applet hook them without knowing this class.
const bool reportGridEvents = [] {
  RegisterPublishedEvents(TReportGridDouble::StaticClass(),
                          {{QStringLiteral("GridBeforeInitializeReport"),
                            [](TObject& grid, TNotifyEvent handler) {
                              // The setter receives a plain TObject. The cast holds because it is
                              // registered for this class, and the handler is moved in, replacing
                              // an earlier one.
                              static_cast<TReportGridDouble&>(grid).GridBeforeInitializeReport = std::move(handler);
                            }},
                           {QStringLiteral("GridAfterInitializeReport"), [](TObject& grid, TNotifyEvent handler) {
                              static_cast<TReportGridDouble&>(grid).GridAfterInitializeReport = std::move(handler);
                            }}});
  return true;
}();

// Written by sub-applet clicks, by logged actions and by the exit logger of one test. SetUp clears
// it, so entries do not pass from one test to the next.
QStringList g_log;
// What the next test applet's form file holds.
std::function<void(TOVAppletForm&)> g_formFile;

class TTestApplet : public TOVAppletForm {
  OV_CLASS(TTestApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  // Sub-applets log the clicks that reach them.
  void ToolbarButtonClick(int32_t cookie, bool down) override {
    // Logged before the throw below, so a failing sub-applet still shows up in g_log. The top-most
    // applet's own click is not logged.
    if (!IsTopMostApplet()) g_log << ContainedFormName + QStringLiteral(" click %1").arg(cookie);
    // Thrown ahead of the base call, so a failing applet does none of its normal click handling.
    if (FailClicks) throw Exception(QStringLiteral("click failed"));
    TOVAppletForm::ToolbarButtonClick(cookie, down);
  }
  void UserPreferencesChange() override {
    ++PreferenceChanges;
    TOVAppletForm::UserPreferencesChange();
  }
  IOVContainedForm* Intf() { return ContainedInterface().get(); }  // the form holds it
  ComPtr<IOVAppletForm> Applet() { return InterfaceOf<IOVAppletForm>(this); }
  bool FailClicks = false;
  int PreferenceChanges = 0;
};
// The callback stays set after use, so it runs for later applets of the same test as well. A test
// that wants components in one applet must check the form's name in the callback.
const TFormResourceRegistration testAppletResource(TTestApplet::StaticClass(), [](TComponent& instance) {
  if (g_formFile) g_formFile(static_cast<TOVAppletForm&>(instance));
});

// An action whose execution is logged under label.
TAction* LoggedAction(TOVAppletForm& form, const QString& name, const QString& label) {
  // The form owns the action, so nobody here deletes it.
  auto* action = new TAction(&form);
  action->SetName(name);
  // The label is captured by value, because the handler runs long after this function has
  // returned.
  action->OnExecute = [label](TObject*) { g_log << label; };
  return action;
}

TOVControlProxy* Proxy(TOVAppletForm& form, const QString& name, TBasicAction* action) {
  // The proxy is tied to its action here but has no cookie yet; tests assign one once the toolbar
  // button exists. A null action is allowed and gives a proxy without an action.
  auto* proxy = new TOVControlProxy(&form);
  proxy->SetName(name);
  proxy->Set_action(action);
  return proxy;
}

// Sets up the nest host, document, view. Tests reach the forms through the raw pointers below,
// while the private members hold the references and the list of forms to close.
class AppletFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the first form is made, so that what the forms read and write during a test goes
    // to the temporary directory and not to the user's settings.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    // The double is reference counted and the fixture also keeps a raw pointer to it. This
    // reference keeps that pointer valid for the whole test; the browser and the plug-in are held
    // in the same way.
    m_servicesHold = services->GetUnknown();
    browser = new TAppletBrowserDouble(services->GetUnknown());
    g_appletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    m_browserHold = g_appletBrowser;
    plugIn = new TPlugInDouble;
    m_plugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    // Makes the plug-in know the verb that the verb test executes.
    plugIn->AddVerb(AppletVerb);
    g_log.clear();
    g_formFile = nullptr;
    // Comes after g_appletBrowser is filled, because the host answers GetBrowserForm from it.
    host = TOVForm::Create<TAppletHostForm>(nullptr);
    // The order is fixed by the nesting: the document needs the host's container interface, and
    // the view needs the document's.
    document = Make<TTestDocument>(QStringLiteral("Plan"), InterfaceOf(host).get());
    view = Make<TTestView>(QStringLiteral("View"), InterfaceOf(document).get());
  }
  void TearDown() override {
    // Closes in reverse order of creation, so an applet goes before the view or applet that holds
    // it. A form that a test has already closed and destroyed reads as null in its QPointer and is
    // skipped. The busy count is zeroed first, so a test that stopped half-way through a busy
    // period does not carry it into the close.
    for (auto form = m_made.rbegin(); form != m_made.rend(); ++form)
      if (*form) {
        (*form)->BusyCount = 0;
        (*form)->ContainedInterface()->Close();
      }
    // Close leaves the destruction of a form to a posted event. Sending the events here makes the
    // contained forms go before the host is freed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    host->Free();
    g_appletBrowser.Reset();
    g_formFile = nullptr;
    qunsetenv("OV_REGISTRY_DIR");
  }

  template <class T>
  T* Make(const QString& name, IOVContainerForm* container) {
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container),
                                                      ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), 1, {}});
    // Reached only if construction succeeded. When Create throws, nothing is added, and TearDown
    // has nothing to close for that form.
    m_made.emplace_back(form);
    return form;
  }
  // An applet in the view, or in the given applet.
  TTestApplet* MakeApplet(const QString& name, TTestApplet* in = nullptr) {
    // Passing another applet as the container is what makes a sub-applet; without one the applet
    // stands directly in the view and is top-most.
    return Make<TTestApplet>(name, in ? InterfaceOf(in).get() : InterfaceOf(view).get());
  }
  ComPtr<IOVViewForm> ViewIntf() { return InterfaceOf<IOVViewForm>(view); }
  // The view looks caption bars up by the contained form's interface. The tests call this with
  // top-most applets, whose bar also serves the sub-applets inside them.
  TOVAppletCaptionBar* CaptionBar(TTestApplet* applet) { return view->FindAppletCaptionBar(applet->Intf()); }

  TFormServicesDouble* services = nullptr;
  TAppletBrowserDouble* browser = nullptr;
  TPlugInDouble* plugIn = nullptr;
  TAppletHostForm* host = nullptr;
  TTestDocument* document = nullptr;
  TTestView* view = nullptr;

 private:
  QTemporaryDir m_registryDir;
  // These references are released when the fixture object is destroyed, which is after TearDown,
  // so the doubles outlive the forms that use them.
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVBrowserForm> m_browserHold;
  ComPtr<IOVPlugIn> m_plugInHold;
  // QPointer and not a plain pointer, since tests close applets themselves and the forms then
  // delete themselves.
  std::vector<QPointer<TOVContainedForm>> m_made;
};

// ---- toolbar, clicks and busy state

TEST_F(AppletFormTest, ASubAppletsButtonLandsInTheTopMostAppletsToolbar) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  EXPECT_EQ(top->FormType, FormTypeApplet);
  EXPECT_FALSE(top->NoSaveQuestion);
  EXPECT_TRUE(sub->NoSaveQuestion);  // only the top-most applet asks to save

  const int32_t cookie = sub->AddToolbarButton(OleVariant(), QStringLiteral("Refresh"), 0);
  // Looked up for the top-most applet, although the sub-applet added the button.
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(top->Intf());
  ASSERT_NE(toolbar, nullptr);
  auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(cookie));
  ASSERT_NE(button, nullptr);
  QString subGUID;
  sub->Intf()->Get_InstanceGUID(subGUID);
  // The button sits in the other applet's toolbar but carries the instance GUID of the applet that
  // added it, so its owner can still be told.
  EXPECT_EQ(button->OwnerGUID, subGUID);
  EXPECT_EQ(button->Hint(), QStringLiteral("Refresh"));
}

TEST_F(AppletFormTest, AClickRunsTheExitThenEverySubAppletThenTheFirstProxy) {
  g_formFile = [](TOVAppletForm& form) {
    // The callback also runs for the two sub-applets, which must get no proxies, or their actions
    // could appear in the log.
    if (form.ContainedFormName != QStringLiteral("Top")) return;
    Proxy(form, QStringLiteral("FirstProxy"), LoggedAction(form, QStringLiteral("FirstAction"), QStringLiteral("first action")));
    Proxy(form, QStringLiteral("SecondProxy"), LoggedAction(form, QStringLiteral("SecondAction"), QStringLiteral("second action")));
  };
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* failing = MakeApplet(QStringLiteral("Failing"), top);
  MakeApplet(QStringLiteral("Second"), top);
  // Set on the first sub-applet, so the test shows that its exception does not keep the click from
  // the second one or from the proxy.
  failing->FailClicks = true;
  const int32_t cookie = top->AddToolbarButton(OleVariant(), QString(), 0);
  // Both proxies get the same cookie on purpose: a click must run the first one's action and leave
  // the second one's alone.
  for (const char* name : {"FirstProxy", "SecondProxy"})
    static_cast<TOVControlProxy*>(top->FindComponent(QString::fromLatin1(name)))->Set_CtrlCookie(cookie);

  auto* edit = new QLineEdit(top);
  struct ExitLogger : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusOut) g_log << QStringLiteral("exit");
      // Returning false lets the event go on to the edit, so the logger watches the focus change
      // without altering it.
      return false;
    }
  } exitLogger;
  edit->installEventFilter(&exitLogger);
  view->Show();
  top->Show();
  // QApplication reports a focus widget only within the active window, so the view is activated
  // before the edit takes the focus.
  QApplication::setActiveWindow(view);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // Drops whatever showing and focusing may have logged, so that the comparison below sees the
  // click alone.
  g_log.clear();

  top->Applet()->ToolbarButtonClick(cookie, false);
  // "exit" comes first: the focused control loses the focus, and so can finish its input, before a
  // click handler runs. The sub-applets follow in the order they were made.
  EXPECT_EQ(g_log, (QStringList{"exit", QStringLiteral("Failing click %1").arg(cookie),
                                QStringLiteral("Second click %1").arg(cookie), "first action"}));
  EXPECT_EQ(QApplication::focusWidget(), edit);  // the control keeps the focus
  edit->removeEventFilter(&exitLogger);
}

TEST_F(AppletFormTest, NestedBusyPeriodsOfASubAppletReachTheViewOnce) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  // Making the applets may already have called the view and the browser, so both records start
  // empty here.
  view->Inner->Calls.clear();
  browser->BusyCalls.clear();

  TOVAppletToolbar* toolbar = view->FindAppletToolbar(top->Intf());
  const int32_t toolbarHandle = ViewIntf()->GetToolbarHandle(top->Intf());
  ASSERT_NE(toolbarHandle, 0);
  sub->StartBusy();
  sub->StartBusy();
  EXPECT_TRUE(toolbar->Busy());
  EXPECT_TRUE(CaptionBar(top)->Busy());
  // The periods are counted on the top-most applet, where both calls of the sub-applet arrive; the
  // sub-applet's own count stays at 0.
  EXPECT_EQ(top->BusyCount, 2);
  EXPECT_EQ(sub->BusyCount, 0);
  sub->EndBusy();
  EXPECT_TRUE(CaptionBar(top)->Busy());
  sub->EndBusy();
  EXPECT_FALSE(CaptionBar(top)->Busy());
  EXPECT_FALSE(toolbar->Busy());
  EXPECT_EQ(sub->BusyCount, 0);
  // Two starts and two ends give four caption bar calls but only two toolbar calls. The toolbar is
  // switched at the outer ends of the period, while the caption bar state is sent again for the
  // inner calls and turns to 1 when the count is back at zero.
  EXPECT_EQ(view->Inner->Calls,
            (QStringList{"SetToolbarBusy 1", "SetCaptionBarState 0", "SetCaptionBarState 0", "SetCaptionBarState 0",
                         "SetToolbarBusy 0", "SetCaptionBarState 1"}));
  // A positive handle opens a busy period in the browser and its negative closes it. Toolbar and
  // top-most applet are opened in that order and closed in reverse, once each in spite of the
  // nesting.
  EXPECT_EQ(browser->BusyCalls, (std::vector<int32_t>{toolbarHandle, int32_t(top->Handle()), -int32_t(top->Handle()),
                                                      -toolbarHandle}));
}

TEST_F(AppletFormTest, AReportGridKeepsTheAppletBusyWhileItPreparesAReport) {
  g_formFile = [](TOVAppletForm& form) { new TReportGridDouble(&form); };
  TTestApplet* applet = MakeApplet(QStringLiteral("Report"));
  // The form file callback adds the grid as the applet's last component, so it is found at the end
  // of the list.
  auto* grid = dynamic_cast<TReportGridDouble*>(applet->Components(applet->ComponentCount() - 1));
  ASSERT_NE(grid, nullptr);
  // The double leaves both events empty, so handlers found here were put there by the applet while
  // it was being made.
  ASSERT_TRUE(grid->GridBeforeInitializeReport && grid->GridAfterInitializeReport);
  grid->GridBeforeInitializeReport(grid);
  EXPECT_TRUE(applet->GetBusy());
  grid->GridAfterInitializeReport(grid);
  EXPECT_FALSE(applet->GetBusy());
}

TEST_F(AppletFormTest, ARealReportGridKeepsTheAppletBusyWhileItPreparesAReport) {
  g_formFile = [](TOVAppletForm& form) { NewReportGrid(&form, &form); };
  TTestApplet* applet = MakeApplet(QStringLiteral("Report"));
  TComponent* grid = applet->Components(applet->ComponentCount() - 1);
  QList<bool> preparing, shown;
  // The two callbacks sample the busy state while the report is prepared and once it is shown.
  // Each list must hold a single value, so a callback that came twice would fail the test too.
  PrintReportGrid(
      *grid, [&] { preparing << applet->GetBusy(); }, [&] { shown << applet->GetBusy(); });
  EXPECT_EQ(preparing, QList<bool>{true});
  EXPECT_EQ(shown, QList<bool>{false});
  EXPECT_FALSE(applet->GetBusy());
}

TEST_F(AppletFormTest, AVerbRunsWhileTheAppletIsBusyAndAFailureEndsTheBusyPeriod) {
  TTestApplet* applet = MakeApplet(QStringLiteral("Caller"));
  // The 1 is what the browser double returns, so the verb's result comes back to the caller
  // unchanged.
  EXPECT_EQ(applet->ExecutePlugInVerbIntoViewByGUID(AppletVerb, 2).ToInteger(), 1);
  browser->FailVerbs = true;
  EXPECT_THROW(applet->ExecutePlugInVerbIntoViewByGUID(AppletVerb, 3), Exception);
  // The failing call is in the list as well and saw the applet busy, so the exception came from
  // inside the busy period that the next check finds ended.
  EXPECT_EQ(browser->Executed, (QStringList{AppletVerb + " at 2, busy 1", AppletVerb + " at 3, busy 1"}));
  EXPECT_FALSE(applet->GetBusy());
}

TEST_F(AppletFormTest, ASimulatedPreferencesChangeReachesTheWholeNestFromTheTopMostApplet) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  sub->Applet()->SimulateUserPreferencesChange();
  // Still 0, because the request is only in the event queue. Sending the posted events delivers it
  // to the top-most applet, and the sub-applet gets its one call from there.
  EXPECT_EQ(top->PreferenceChanges, 0);  // posted to the top-most applet's window
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(top->PreferenceChanges, 1);
  EXPECT_EQ(sub->PreferenceChanges, 1);
}

TEST_F(AppletFormTest, OnlyAnAppletDirectlyInTheViewPaintsItsCaptionBarFocused) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  view->Inner->Calls.clear();
  // The sub-applet answers S_OK to both calls, yet the view hears nothing of them.
  ASSERT_EQ(sub->Intf()->ReceiveBrowserFocus(), S_OK);
  ASSERT_EQ(sub->Intf()->LoseBrowserFocus(), S_OK);
  EXPECT_TRUE(view->Inner->Calls.isEmpty());
  ASSERT_EQ(top->Intf()->ReceiveBrowserFocus(), S_OK);
  ASSERT_EQ(top->Intf()->ReceiveBrowserFocus(), S_OK);  // already focused: told once
  EXPECT_EQ(CaptionBar(top)->Color(), clActiveCaption);
  ASSERT_EQ(top->Intf()->LoseBrowserFocus(), S_OK);
  EXPECT_EQ(CaptionBar(top)->Color(), clInactiveCaption);
  EXPECT_EQ(view->Inner->Calls, (QStringList{"AppletReceivedFocus", "AppletLostFocus"}));
}

// ---- isolation

TEST_F(AppletFormTest, AnAppletInAReadOnlyDocumentStartsIsolatedWithItsToggleOff) {
  // Set on the field without a broadcast and before the applet exists, so the applet can learn of
  // it only by asking the document while it is made.
  document->Inner->ReadOnly = true;
  TTestApplet* applet = MakeApplet(QStringLiteral("ReadOnly"));
  EXPECT_TRUE(applet->GetIsolated());
  EXPECT_FALSE(applet->GetIsolationToggleEnabled());
}

TEST_F(AppletFormTest, SwitchingTheDocumentsModeSparesTheCallersNest) {
  TTestApplet* caller = MakeApplet(QStringLiteral("Caller"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), caller);
  TTestApplet* other = MakeApplet(QStringLiteral("Other"));

  // The sub-applet asks for the switch, but the sparing covers the whole nest, so the check below
  // is made on its top-most applet.
  EXPECT_TRUE(sub->DocumentReadOnlyMode(true));
  EXPECT_TRUE(document->Inner->ReadOnly);
  EXPECT_FALSE(caller->GetIsolated());
  // Back to false once the call is over; left set, the mark would carry over to later broadcasts.
  EXPECT_FALSE(caller->LockChannelCaller);
  EXPECT_TRUE(other->GetIsolated());
  // Isolation that comes by broadcast leaves the toggle usable, unlike an applet made in a
  // document that is already read-only.
  EXPECT_TRUE(other->GetIsolationToggleEnabled());

  caller->SetIsolated(true);
  EXPECT_TRUE(caller->DocumentReadOnlyMode(false));
  EXPECT_FALSE(caller->GetIsolated());  // the caller's own isolation ends as well
  EXPECT_FALSE(other->GetIsolated());
}

TEST_F(AppletFormTest, ASubAppletHasNoIsolationOrActionsMenuOfItsOwn) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  // Both states are set to true on the top-most applet through the view, so a sub-applet that
  // passed the question upwards would answer true below and fail.
  ViewIntf()->Set_AppletIsolated(top->Intf(), true);
  ViewIntf()->Set_AppletIsolationToggleEnabled(top->Intf(), true);
  EXPECT_FALSE(sub->GetIsolated());
  EXPECT_FALSE(sub->GetIsolationToggleEnabled());
  // The setters are ignored on a sub-applet: the two checks that follow find the top-most applet's
  // states still true.
  sub->SetIsolated(false);
  sub->SetIsolationToggleEnabled(false);
  EXPECT_TRUE(ViewIntf()->Get_AppletIsolated(top->Intf()));
  EXPECT_TRUE(ViewIntf()->Get_AppletIsolationToggleEnabled(top->Intf()));

  TPopupMenu menu(nullptr);
  sub->SetActionsMenu(&menu);
  EXPECT_EQ(CaptionBar(top)->ActionsMenu, 0);
  top->SetActionsMenu(&menu);
  // The caption bar stores the menu's handle number, not a pointer. The next check turns the
  // number back into the menu through the global handle table.
  EXPECT_EQ(CaptionBar(top)->ActionsMenu, int32_t(menu.HandleId()));
  EXPECT_EQ(THandleTable::Global().FindAs<TPopupMenu>(uint32_t(CaptionBar(top)->ActionsMenu), HandleKindPopupMenu),
            &menu);
  EXPECT_TRUE(CaptionBar(top)->Button(QStringLiteral("ActionsMenuSpeedButton"))->isVisibleTo(CaptionBar(top)->Widget()));
}

// ---- caption, closing, context, progress

TEST_F(AppletFormTest, TheCompoundCaptionIsTheNameAloneOrFollowedByAText) {
  TTestApplet* top = MakeApplet(QStringLiteral("Orders"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Lines"), top);
  TTestApplet* below = MakeApplet(QStringLiteral("Below"), sub);
  // The text of a sub-applet goes to the caption of the top-most one, after its name and a colon:
  // "Orders" and "Item 4" give "Orders: Item 4".
  sub->AddToCompoundAppletCaption(QStringLiteral("Item 4"));
  EXPECT_EQ(CaptionBar(top)->Caption(), QStringLiteral("Orders: Item 4"));
  // A new name replaces the whole caption, so the added "Item 4" is gone.
  top->SetCompoundAppletName(QStringLiteral("Sales orders"));
  EXPECT_EQ(CaptionBar(top)->Caption(), QStringLiteral("Sales orders"));

  // Switched off at the middle applet, the permission is refused to the one below it too; switched
  // on again from below, it holds for the same nest.
  sub->SetCanAddToCaption(false);
  below->AddToCompoundAppletCaption(QStringLiteral("never"));
  EXPECT_EQ(CaptionBar(top)->Caption(), QStringLiteral("Sales orders"));
  below->SetCanAddToCaption(true);
  below->AddToCompoundAppletCaption(QStringLiteral("now"));
  EXPECT_EQ(CaptionBar(top)->Caption(), QStringLiteral("Sales orders: now"));
}

TEST_F(AppletFormTest, AnAppletStaysOpenUntilStartUpHasCompleted) {
  TTestApplet* applet = MakeApplet(QStringLiteral("Early"));
  browser->StartupCompleted = false;
  // The flag is passed by reference and starts as true, so the false below must come from the
  // handler. It is set to true again before the second call, since the handler leaves it alone
  // when closing is allowed.
  bool canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_FALSE(canClose);
  browser->StartupCompleted = true;
  canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(AppletFormTest, SaveContextWritesTheSubAppletsUnderNumberedSubkeys) {
  const QString key = QStringLiteral("\\Software\\Fennmoor\\Test\\Layout\\Applet_1");
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  MakeApplet(QStringLiteral("First"), top);
  MakeApplet(QStringLiteral("Second"), top);
  // The top-most applet is written to the key itself, and its sub-applets to Applet_1 and Applet_2
  // below it, in the order they were made.
  ASSERT_EQ(top->Intf()->SaveContext(key), S_OK);
  for (const auto& [subkey, name] : {std::pair{"", "Top"}, {"\\Applet_1", "First"}, {"\\Applet_2", "Second"}}) {
    // A fresh object for each key, so that no key opened in an earlier round is still current.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(key + QString::fromLatin1(subkey))) << subkey;
    EXPECT_EQ(registry.ReadString(QStringLiteral("ContainedFormName")), QString::fromLatin1(name));
  }

  TTestApplet* copy = MakeApplet(QStringLiteral("Copy"));
  TTestApplet* copySub = MakeApplet(QStringLiteral("CopySub"), copy);
  // Loading fills the applets that already exist: Copy takes the name saved in the key and its one
  // sub-applet the name in Applet_1.
  ASSERT_EQ(copy->Intf()->LoadContext(key), S_OK);
  EXPECT_EQ(copy->ContainedFormName, QStringLiteral("Top"));
  EXPECT_EQ(copySub->ContainedFormName, QStringLiteral("First"));
}

TEST_F(AppletFormTest, ASecondCaptureLeavesTheCookieAlone) {
  TTestApplet* top = MakeApplet(QStringLiteral("Top"));
  TTestApplet* sub = MakeApplet(QStringLiteral("Sub"), top);
  // The 7 is a marker: while the bar is taken, a second capture must leave the caller's variable
  // as it was.
  int32_t first = 0, second = 7;
  top->CaptureProgressBar(first, true);
  EXPECT_NE(first, 0);
  sub->CaptureProgressBar(second, false);
  EXPECT_EQ(second, 7);
  EXPECT_TRUE(sub->SetProgress(first, 30, QString()));  // the sub-applet drives its top-most applet's bar
  EXPECT_EQ(CaptionBar(top)->ProgressBar()->Percent(), 30);
  // The sub-applet releases what its top-most applet captured; the cookie is what counts, not who
  // calls. After that a capture succeeds and overwrites the marker.
  sub->ReleaseProgressBar(first);
  sub->CaptureProgressBar(second, false);
  EXPECT_NE(second, 7);
}

TEST_F(AppletFormTest, AGoneFormAnswersIsolatedAndNotConstructed) {
  QPointer<TTestApplet> applet = MakeApplet(QStringLiteral("Gone"));
  // This reference outlives the form, so the calls at the end reach an interface whose form is
  // gone.
  ComPtr<IOVAppletForm> intf = applet->Applet();
  // Set to true first, so that the false read after the close is the answer for a gone form and
  // not just the initial state.
  intf->Set_Constructed(true);
  EXPECT_TRUE(intf->Get_Constructed());
  EXPECT_FALSE(intf->Get_Isolated());
  ASSERT_EQ(applet->Intf()->Close(), S_OK);
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(applet.isNull());
  // These two properties have a fixed answer once the form is gone, true for isolated and false
  // for constructed, whatever they were before. Get_CanAddToCaption has none and throws.
  EXPECT_TRUE(intf->Get_Isolated());
  EXPECT_FALSE(intf->Get_Constructed());
  EXPECT_THROW(intf->Get_CanAddToCaption(), EOleException);
}

// Only a view (or an applet) holds an applet: elsewhere its construction
// fails with that error, and its container keeps nothing of it.
TEST_F(AppletFormTest, AnAppletOutsideAViewFailsToConstructAndLeavesNothing) {
  // Collects the names of the forms registered with the document, so the check shows whether the
  // failed applet left an entry behind.
  auto containedNames = [this] {
    QStringList names;
    document->ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
      QString name;
      QueryTo<IOVContainedForm>(sink)->Get_ContainedFormName(name);
      names << name;
    });
    return names;
  };
  EXPECT_THROW(Make<TTestApplet>(QStringLiteral("Astray"), InterfaceOf(document).get()), EInvalidCast);
  EXPECT_EQ(containedNames(), QStringList{QStringLiteral("View")});
}

// ---- control proxies and the button manager

class ControlProxyTest : public AppletFormTest {
 protected:
  void SetUp() override {
    AppletFormTest::SetUp();
    // Must follow the base SetUp, which clears the callback, and come before MakeApplet, which
    // runs it.
    g_formFile = [](TOVAppletForm& form) {
      Proxy(form, QStringLiteral("PlanProxy"), LoggedAction(form, QStringLiteral("PlanAction"), QStringLiteral("plan")));
      Proxy(form, QStringLiteral("BareProxy"), nullptr);
    };
    applet = MakeApplet(QStringLiteral("Applet"));
    action = static_cast<TAction*>(applet->FindComponent(u"PlanAction"));
    proxy = static_cast<TOVControlProxy*>(applet->FindComponent(u"PlanProxy"));
    // A drop-down entry: unlike a button it has a caption and a checked state.
    const int32_t dropDown = applet->AddToolbarButton(OleVariant(QString()), QStringLiteral("drop-down"), 0);
    // The cookie belongs to the entry in the drop-down, not to the drop-down button. Its caption
    // starts empty and its hint as "button hint", so the tests can tell a copied state from the
    // initial one.
    cookie = applet->AddToolbarButtonMenu(dropDown, QString(), QStringLiteral("button hint"), QString(), false);
  }
  // The entry's state as the view holds it.
  struct TEntryState {
    QString hint, caption;
    bool visible, enabled, down;
  };
  TEntryState Button() {
    // Reads the view anew at each call, so a stored result is a snapshot to compare with later
    // ones.
    ComPtr<IOVViewForm> intf = ViewIntf();
    IOVContainedForm* in = applet->Intf();
    return {intf->GetButtonHint(in, cookie), intf->GetButtonCaption(in, cookie),
            intf->GetButtonVisibleState(in, cookie), intf->GetButtonEnabledState(in, cookie),
            intf->GetButtonDownState(in, cookie)};
  }

  TTestApplet* applet = nullptr;
  TAction* action = nullptr;
  TOVControlProxy* proxy = nullptr;
  int32_t cookie = 0;
};

TEST_F(ControlProxyTest, TheCookieCopiesTheActionsStateToTheButton) {
  // The action is changed before the proxy knows its button, so these values must be held back
  // until the cookie arrives and then be copied together.
  action->SetCaption(QStringLiteral("Plan"));
  action->SetHint(QStringLiteral("Plan the orders"));
  action->SetChecked(true);
  action->SetEnabled(false);
  EXPECT_EQ(Button().hint, QStringLiteral("button hint"));  // nothing before the cookie
  EXPECT_FALSE(Button().down);
  EXPECT_TRUE(Button().enabled);
  EXPECT_FALSE(proxy->Ready());

  proxy->Set_CtrlCookie(cookie);
  EXPECT_TRUE(proxy->Ready());
  EXPECT_EQ(Button().caption, QStringLiteral("Plan"));
  EXPECT_EQ(Button().hint, QStringLiteral("Plan the orders"));
  EXPECT_TRUE(Button().down);
  EXPECT_FALSE(Button().enabled);
  EXPECT_TRUE(Button().visible);

  // One change after the cookie is set shows that the link stays live and that the copy is not
  // made just once.
  action->SetVisible(false);  // later changes go straight to the button
  EXPECT_FALSE(Button().visible);
  EXPECT_FALSE(proxy->Get_Visible());
  EXPECT_EQ(proxy->Get_Caption(), QStringLiteral("Plan"));
}

TEST_F(ControlProxyTest, ImageIndexHelpContextAndShortcutNeverReachTheButton) {
  proxy->Set_CtrlCookie(cookie);
  const TEntryState before = Button();
  action->SetImageIndex(3);
  action->SetHelpContext(12);
  action->SetShortCut(QKeySequence(QStringLiteral("Ctrl+P")));
  // The proxy itself stays at its defaults as well, so the action's 3, 12 and Ctrl+P stop before
  // they are stored.
  EXPECT_EQ(proxy->Get_ImageIndex(), -1);
  EXPECT_EQ(proxy->Get_HelpContext(), 0);
  EXPECT_TRUE(proxy->Get_ShortCut().isEmpty());
  EXPECT_EQ(Button().caption, before.caption);
  EXPECT_EQ(Button().hint, before.hint);
}

TEST_F(ControlProxyTest, WithoutAnActionOnlyTheCookieIsKept) {
  auto* bare = static_cast<TOVControlProxy*>(applet->FindComponent(u"BareProxy"));
  bare->Set_CtrlCookie(cookie);
  EXPECT_EQ(bare->CtrlCookie(), cookie);
  EXPECT_EQ(Button().hint, QStringLiteral("button hint"));
  // The applet is top-most and so does not log its click, and PlanProxy has no cookie here; an
  // entry in the log could only come from an action that was wrongly run.
  applet->Applet()->ToolbarButtonClick(cookie, false);
  EXPECT_TRUE(g_log.isEmpty());  // its button does nothing
}

TEST_F(ControlProxyTest, NothingReachesTheButtonAfterBeforeClose) {
  proxy->Set_CtrlCookie(cookie);
  applet->BeforeClose();
  // BeforeClose takes the button manager from the proxy, so the later caption change has no way to
  // the view, and the entry keeps its empty caption.
  EXPECT_FALSE(proxy->ButtonManager);
  action->SetCaption(QStringLiteral("After"));
  EXPECT_EQ(Button().caption, QString());
}

TEST_F(ControlProxyTest, ADesigningProxyDoesNotClick) {
  proxy->Set_CtrlCookie(cookie);
  proxy->SetDesigning(true);
  proxy->Click();
  EXPECT_TRUE(g_log.isEmpty());
  proxy->SetDesigning(false);
  proxy->Click();
  EXPECT_EQ(g_log, QStringList{"plan"});
}

TEST_F(ControlProxyTest, TheButtonManagerTakesAnyNonZeroStateAsTrue) {
  ComPtr<IOVAppletButtonManager> manager = InterfaceOf<IOVAppletButtonManager>(applet);
  ASSERT_TRUE(manager);
  // Goes through the applet's manager interface without a proxy. The states are integers and the
  // cookie picks the entry to change.
  manager->SetToolbarButton(cookie, 0, 0, 0);
  EXPECT_FALSE(Button().visible);
  manager->SetToolbarButton(cookie, 1, 1, 0);
  EXPECT_TRUE(Button().visible);
  EXPECT_EQ(manager->GetToolbarButtonVisibleState(cookie), OleTrue);

  TOVAppletToolbar* toolbar = view->FindAppletToolbar(applet->Intf());
  // Counted before the calls with cookie 999, so a button created for the unknown cookie would
  // show up as a higher count.
  const int before = toolbar->ComponentCount();
  manager->SetToolbarButtonHint(999, QStringLiteral("lost"));  // an unknown cookie changes nothing
  manager->SetToolbarButton(999, 0, 0, -1);
  EXPECT_EQ(manager->GetToolbarButtonHint(999), QString());
  EXPECT_EQ(toolbar->ComponentCount(), before);
  EXPECT_EQ(Button().hint, QStringLiteral("button hint"));
  EXPECT_TRUE(Button().visible);
}

TEST(ControlProxyLinkTest, ALinkNeedsAControlProxyAsClient) {
  TComponent notAProxy(nullptr);
  // The check is made in the constructor, so a link with a wrong client never comes to exist.
  EXPECT_THROW(TCustomControlProxyActionLink link(&notAProxy), EInvalidCast);
}

// ---- applet tool alignment

// A real view that registers its applets without placing them in a section:
// a section fits its applet, and a view is at least 160 pixels wide, while
// these cases need the applet at its form file's size.
class TUnplacingViewInner : public TOVViewFormInnerObject {
  OV_CLASS(TUnplacingViewInner, TOVViewFormInnerObject)
 public:
  using TOVViewFormInnerObject::TOVViewFormInnerObject;
  void RegisterContainedForm(IOVContainedForm* contained) override {
    // Calls the base class one level further up and so skips the view's own version, which would
    // place the applet in a section.
    TOVContainedFormInnerObject::RegisterContainedForm(contained);
  }
};
class TUnplacingView : public TOVViewForm {
  OV_CLASS(TUnplacingView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
  void CreateInnerObjects() override { new TUnplacingViewInner(FormControler()); }
};
const TFormResourceRegistration unplacingViewResource(TUnplacingView::StaticClass(), [](TComponent&) {});

struct TToolSetup {
  TAlign align;
  // Width for a tool at the left or right, height for one at the top or bottom; the other
  // dimension is fixed at 50 in MakeWithTools.
  int size;
  // A value above size describes a squeezed tool: {alLeft, 80, 200} is 80 wide now but was given
  // 200 by the user.
  int userSize = 0;  // 0: the size
  bool visible = true;
  int position = 0;  // left or top in the form file
};

class AppletToolAlignmentTest : public AppletFormTest {
 protected:
  // An applet of that width (height 200) with a client panel and the tools, in order.
  TTestApplet* MakeWithTools(int width, const std::vector<TToolSetup>& setups) {
    // Setups and width are captured by value, because the callback is stored in a global and may
    // be called after this function has returned.
    g_formFile = [setups, width](TOVAppletForm& form) {
      form.SetBounds(0, 0, width, 200);
      for (const TToolSetup& setup : setups) {
        auto* tool = new TOVAppletTool(&form, &form);
        tool->SetAlign(setup.align);
        const bool across = setup.align == alLeft || setup.align == alRight;
        // For example, {alRight, 100, 0, true, 200} gives left 200, top 0, width 100 and height
        // 50.
        tool->SetBounds(across ? setup.position : 0, across ? 0 : setup.position, across ? setup.size : 50,
                        across ? 50 : setup.size);
        // Without a user size, the tool's present size is recorded, so it counts as not squeezed.
        // The dimension along the edge gets its present size in either case.
        tool->SetUserWidth(across && setup.userSize ? setup.userSize : tool->Width());
        tool->SetUserHeight(!across && setup.userSize ? setup.userSize : tool->Height());
        tool->SetVisible(setup.visible);
      }
      // The client panel takes the room the tools leave, so its width shows how much is left over.
      auto* client = new TPanel(&form, &form);
      client->SetName(QStringLiteral("Client"));
      client->SetAlign(alClient);
    };
    // Each in a view of its own that leaves it at the form file's size.
    auto* own = Make<TUnplacingView>(QStringLiteral("Tools view"), InterfaceOf(document).get());
    return Make<TTestApplet>(QStringLiteral("Tools"), InterfaceOf(own).get());
  }
  static std::vector<TOVAppletTool*> Tools(TOVAppletForm* form) {
    std::vector<TOVAppletTool*> tools;
    // Walks the form's direct child controls, so the result follows the order of the setups and
    // leaves out the client panel.
    for (int i = 0; i < form->ControlCount(); ++i)
      if (auto* tool = dynamic_cast<TOVAppletTool*>(form->Controls(i))) tools.push_back(tool);
    return tools;
  }
  static int Size(TOVAppletTool* tool) {
    return tool->Align() == alLeft || tool->Align() == alRight ? tool->Width() : tool->Height();
  }
};

TEST_F(AppletToolAlignmentTest, ShowingAToolSharesTheAreaAmongTheTools) {
  struct Case {
    const char* name;
    int width;
    std::vector<TToolSetup> tools;  // the last one is hidden, then shown
    std::vector<int> sizes;        // the tools' sizes after the pass
    int clientWidth;
  };
  // In the first case 200 + 150 exceeds 300 by 50, so the right tool goes down to 100. In the
  // second, 280 + 100 + 40 exceeds 300 by 120: the tool at the edge gives all its 100 and the next
  // one the other 20. The fourth grows from 80 to its user size 200 and leaves 30 of 230; the
  // fifth has room for 50 more and stops at 130.
  const Case cases[] = {
      {"a right tool gives the excess", 300, {{alLeft, 200}, {alRight, 150}, {alBottom, 40, 0, false}},
       {200, 100, 40}, 0},
      {"the edge tool collapses first", 300,
       {{alLeft, 280}, {alRight, 100, 0, true, 200}, {alRight, 40, 0, true, 160}, {alBottom, 40, 0, false}},
       {280, 0, 20, 40}, 0},
      {"an exact fill shrinks nothing", 300, {{alLeft, 150}, {alRight, 150}, {alBottom, 40, 0, false}},
       {150, 150, 40}, 0},
      {"a squeezed tool grows back", 230, {{alLeft, 80, 200}, {alBottom, 40, 0, false}}, {200, 40}, 30},
      {"a squeezed tool grows by the room left", 130, {{alLeft, 80, 200}, {alBottom, 40, 0, false}}, {130, 40}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestApplet* applet = MakeWithTools(c.width, c.tools);
    std::vector<TOVAppletTool*> tools = Tools(applet);
    ASSERT_EQ(tools.size(), c.tools.size());
    // Showing the hidden bottom tool is what starts the pass. It takes height and no width, so the
    // widths checked below come from sharing among the others.
    tools.back()->SetVisible(true);
    for (size_t i = 0; i < tools.size(); ++i) EXPECT_EQ(Size(tools[i]), c.sizes[i]) << "tool " << i;
    EXPECT_EQ(static_cast<TPanel*>(applet->FindComponent(u"Client"))->Width(), c.clientWidth);
    // Closed and destroyed within the round, so TearDown later finds a null pointer for this
    // applet and skips it.
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
}

TEST_F(AppletToolAlignmentTest, RightToolsKeepTheirOrderAtTheEdge) {
  TTestApplet* applet = MakeWithTools(
      300, {{alLeft, 280}, {alRight, 100, 0, true, 200}, {alRight, 40, 0, true, 160}, {alBottom, 40, 0, false}});
  std::vector<TOVAppletTool*> tools = Tools(applet);
  tools.back()->SetVisible(true);
  ASSERT_EQ(applet->RightTools->size(), 2u);
  // The list runs by position, not by creation: tools[2] stands at 160 and tools[1] at 200, so the
  // later one comes first.
  EXPECT_EQ(applet->RightTools->front().Tool, tools[2]);  // sorted by position: the edge tool last
  EXPECT_EQ(applet->RightTools->back().Tool, tools[1]);
  EXPECT_EQ(tools[1]->Width(), 0);
  EXPECT_EQ(tools[2]->Left(), 280);  // the edge tool collapsed: the other one stands at the edge
  EXPECT_EQ(tools[2]->Left() + tools[2]->Width(), 300);
}

TEST_F(AppletToolAlignmentTest, APlainResizeOnlyAligns) {
  TTestApplet* applet = MakeWithTools(230, {{alLeft, 80, 200}, {alBottom, 40}});
  std::vector<TOVAppletTool*> tools = Tools(applet);
  // At 400 there is ample room for the user's 200, yet the tool stays at 80, because a resize does
  // not start the sharing pass.
  applet->SetBounds(0, 0, 400, 200);
  EXPECT_EQ(tools[0]->Width(), 80);  // squeezed until a tool is shown again
  tools[1]->SetVisible(false);
  EXPECT_EQ(tools[0]->Width(), 80);  // hiding does not start the pass
  tools[1]->SetVisible(true);
  EXPECT_EQ(tools[0]->Width(), 200);
}

TEST_F(AppletToolAlignmentTest, OnlyDirectChildToolsAtAnEdgeAreListed) {
  // Three tools that differ in one point each: one aligned to no edge, one at the left of a panel
  // and not of the form, and one at the left of the form. Just the last may be listed.
  g_formFile = [](TOVAppletForm& form) {
    auto* client = new TOVAppletTool(&form, &form);
    client->SetAlign(alClient);
    auto* panel = new TPanel(&form, &form);
    panel->SetAlign(alTop);
    auto* nested = new TOVAppletTool(&form, panel);
    nested->SetAlign(alLeft);
    auto* left = new TOVAppletTool(&form, &form);
    left->SetAlign(alLeft);
  };
  // The usual view will do here, since the test looks at the lists and not at sizes.
  TTestApplet* applet = MakeApplet(QStringLiteral("Lists"));
  // Already true after construction, without a tool having been shown or hidden.
  ASSERT_TRUE(applet->ToolListsBuilt);
  ASSERT_EQ(applet->LeftTools->size(), 1u);
  EXPECT_EQ(applet->LeftTools->front().Tool->Parent(), applet);
  EXPECT_TRUE(applet->TopTools->empty());
  EXPECT_TRUE(applet->RightTools->empty());
  EXPECT_TRUE(applet->BottomTools->empty());
}

}  // namespace
