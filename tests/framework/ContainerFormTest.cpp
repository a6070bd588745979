#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/OVAppletHostPanel_CMP.h"
#include "foundation/OVTests_CMP.h"
#include "framework/OVContainerForm_FRM.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "tests/framework/ContainerFormDoubles.h"

namespace {

const QString PanelVerb = QStringLiteral("{5B0C7E10-1111-4A2B-9C3D-000000000001}");
const QString HistoryKey = QStringLiteral("\\Software\\Fennmoor\\Test\\History\\TTestContainerForm");

ComPtr<IOVBrowserForm> g_browser;

// Documents and views go into sheets of a page control; applets, forms of
// the panel class and forms of the panel verb into the applet host panel.
class TTestContainerForm : public TOVContainerForm {
  OV_CLASS(TTestContainerForm, TOVContainerForm)
 public:
  explicit TTestContainerForm(TComponent* owner)
      : TOVContainerForm(owner), Pages(new TPageControl(this, this)), Panel(new TOVAppletHostPanel(this, this)) {
    new TOVContainerFormInnerObject(FormControler());
    SetName(QStringLiteral("Planner"));
    Pages->SetBounds(0, 0, 300, 200);
    Panel->SetBounds(0, 210, 150, 90);
  }
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override {
    if (formType == 1 || formType == 2) return Pages;
    return formType == 4 ? Panel : nullptr;
  }
  TWinControl* GetContainedFormWinControlByClassName(const QString& className) override {
    return className == QStringLiteral("TPanelForm") ? Panel : nullptr;
  }
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override {
    return guid == PanelVerb ? Panel : nullptr;
  }
  QString GetHistoryRegistryKey() override { return HistoryKey; }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
  void SaveClassContext() override { ++ContextSaves; }

  IOVContainerForm* Intf() {
    ComPtr<IOVContainerForm> intf;
    FormControler()->QueryInterface(uuidof<IOVContainerForm>(), intf.OutPtr());
    return intf.get();  // the form holds the controller
  }

  TPageControl* Pages;
  TOVAppletHostPanel* Panel;
  int ContextSaves = 0;
};
const TFormResourceRegistration testContainerResource(TTestContainerForm::StaticClass(), [](TComponent&) {});

// An override of LoadClassContext that forgets the inherited call.
class TForgetfulForm : public TTestContainerForm {
  OV_CLASS(TForgetfulForm, TTestContainerForm)
 public:
  using TTestContainerForm::TTestContainerForm;
  void LoadClassContext() override { ++Loads; }
  int Loads = 0;
};
const TFormResourceRegistration forgetfulResource(TForgetfulForm::StaticClass(), [](TComponent&) {});

class ContainerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TServicesDouble;
    m_servicesHold = services->GetUnknown();
    browser = new TBrowserFormDouble(services->GetUnknown());
    g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    form = TOVForm::Create<TTestContainerForm>(nullptr);
  }
  void TearDown() override {
    while (!m_registered.empty()) Unregister(m_registered.back());
    form->Free();
    m_contained.clear();
    g_browser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }

  // Registers a new contained form, set up by configure before it advises.
  TContainedFormDouble* Add(const QString& name, int32_t formType, bool docked = true,
                            const std::function<void(TContainedFormDouble&)>& configure = {}) {
    m_contained.emplace_back();
    TContainedFormDouble* contained = TContainedFormDouble::Make(m_contained.back(), name, formType, docked);
    if (configure) configure(*contained);
    int32_t adviseCookie = 0;
    EXPECT_EQ(ContainerPoint()->Advise(contained->Intf(), &adviseCookie), S_OK);
    m_adviseCookies[contained] = adviseCookie;
    m_registered.push_back(contained);
    return contained;
  }
  void Unregister(TContainedFormDouble* contained) {
    EXPECT_EQ(ContainerPoint()->Unadvise(m_adviseCookies[contained]), S_OK);
    std::erase(m_registered, contained);
  }
  ComPtr<IConnectionPoint> ContainerPoint() {
    ComPtr<IConnectionPointContainer> points;
    form->FormControler()->QueryInterface(uuidof<IConnectionPointContainer>(), points.OutPtr());
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(points->FindConnectionPoint(uuidof<IOVContainedForm>(), point.Out()), S_OK);
    return point;
  }
  int32_t Cookie(TContainedFormDouble* contained) { return form->CookieOf(contained->Intf()); }

  TServicesDouble* services = nullptr;
  TBrowserFormDouble* browser = nullptr;
  TTestContainerForm* form = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  std::vector<ComPtr<IUnknown>> m_contained;
  std::vector<TContainedFormDouble*> m_registered;
  std::map<TContainedFormDouble*, int32_t> m_adviseCookies;
};

// ---- registration

TEST_F(ContainerFormTest, RegisteredFormsArePlacedByClassNameVerbAndType) {
  TContainedFormDouble* document = Add(QStringLiteral("Plan"), 1);
  EXPECT_EQ(form->Pages->PageCount(), 1);
  TTabSheet* documentSheet = form->Pages->Pages(0);
  EXPECT_EQ(form->Pages->ActivePage(), documentSheet);
  EXPECT_FALSE(documentSheet->TabVisible());  // a document's page has no tab
  EXPECT_EQ(documentSheet->Caption(), QStringLiteral("Plan"));
  EXPECT_EQ(document->ParentWindow, int32_t(documentSheet->Handle()));
  EXPECT_EQ(document->Size, QSize(documentSheet->ClientRect().Width(), documentSheet->ClientRect().Height()));

  TContainedFormDouble* view = Add(QStringLiteral("Gantt"), 2);
  ASSERT_EQ(form->Pages->PageCount(), 2);
  EXPECT_EQ(form->Pages->ActivePage(), form->Pages->Pages(1));  // the new sheet is active
  EXPECT_TRUE(form->Pages->Pages(1)->TabVisible());

  // The class name wins over the type, the verb over the type.
  TContainedFormDouble* byClass =
      Add(QStringLiteral("Odd"), 2, true,
          [](TContainedFormDouble& f) { f.FormClassName = QStringLiteral("TPanelForm"); });
  EXPECT_EQ(form->Pages->PageCount(), 2);
  EXPECT_EQ(form->Panel->Tag(), Cookie(byClass));
  EXPECT_EQ(byClass->ParentWindow, int32_t(form->Panel->Handle()));

  // Cookies are handle-table ids that find their form, and nothing else.
  for (TContainedFormDouble* contained : {document, view, byClass}) {
    ASSERT_NE(Cookie(contained), 0);
    EXPECT_EQ(form->GetContainedFormByCookie(Cookie(contained)).get(), contained->Intf());
  }
  EXPECT_EQ(form->Pages->Pages(1)->Tag(), Cookie(view));
  EXPECT_EQ(form->GetContainedFormByCookie(0).get(), nullptr);
  const uint32_t foreign = THandleTable::Global().Add(form, 0x1234);
  EXPECT_EQ(form->GetContainedFormByCookie(int32_t(foreign)).get(), nullptr);
  THandleTable::Global().Remove(foreign);

  const int32_t byClassCookie = Cookie(byClass);
  Unregister(byClass);
  EXPECT_EQ(form->Panel->Tag(), 0);
  EXPECT_EQ(byClass->ParentWindow, 0);
  EXPECT_EQ(form->GetContainedFormByCookie(byClassCookie).get(), nullptr);

  TContainedFormDouble* byVerb =
      Add(QStringLiteral("Chart"), 2, true, [](TContainedFormDouble& f) { f.VerbGUID = PanelVerb; });
  EXPECT_EQ(form->Panel->Tag(), Cookie(byVerb));
  EXPECT_EQ(form->Pages->PageCount(), 2);
}

TEST_F(ContainerFormTest, AFloatingFormIsRegisteredButNotPlaced) {
  TContainedFormDouble* floating = Add(QStringLiteral("Float"), 4, false);
  EXPECT_NE(Cookie(floating), 0);
  EXPECT_EQ(form->Panel->Tag(), 0);
  EXPECT_EQ(floating->ParentWindow, -1);  // never touched
  EXPECT_TRUE(form->HasContainedForm());
  form->SelectContainedFormByCookie(Cookie(floating));
  EXPECT_EQ(floating->Focused, 1);
  Unregister(floating);
  EXPECT_EQ(floating->ParentWindow, 0);  // only its parent window is reset
  EXPECT_FALSE(form->HasContainedForm());
}

TEST_F(ContainerFormTest, UnregisteringAPageActivatesTheRightOne) {
  struct Case {
    const char* name;
    int pages;
    int active;   // before
    int removed;
    int expected;  // index among the pages left; -1 none
  };
  const Case cases[] = {
      {"active first of three: the second", 3, 0, 0, 0},
      {"active last of three: the one before", 3, 2, 2, 1},
      {"active middle: the one before", 3, 1, 1, 0},
      {"not active: the active stays", 3, 2, 0, 1},
      {"the only page: none", 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TContainedFormDouble*> views;
    for (int i = 0; i < c.pages; ++i) views.push_back(Add(QStringLiteral("V%1").arg(i), 2));
    form->SelectContainedFormByCookie(Cookie(views[size_t(c.active)]));
    ASSERT_EQ(form->Pages->ActivePageIndex(), c.active);
    TTabSheet* expected = nullptr;
    if (c.expected >= 0) {
      std::vector<TTabSheet*> left;
      for (int i = 0; i < c.pages; ++i)
        if (i != c.removed) left.push_back(form->Pages->Pages(i));
      expected = left[size_t(c.expected)];
    }
    Unregister(views[size_t(c.removed)]);
    EXPECT_EQ(form->Pages->PageCount(), c.pages - 1);
    EXPECT_EQ(form->Pages->ActivePage(), expected);
    EXPECT_EQ(views[size_t(c.removed)]->ParentWindow, 0);
    for (TContainedFormDouble* view : views)
      if (view != views[size_t(c.removed)]) Unregister(view);
  }
}

// ---- iteration over the contained forms

TEST_F(ContainerFormTest, FindContainedByNameOrVerbInIterationOrder) {
  TContainedFormDouble* first = Add(QStringLiteral("Twin"), 2);
  Add(QStringLiteral("Twin"), 2);
  TContainedFormDouble* byVerb =
      Add(QStringLiteral("Other"), 4, true, [](TContainedFormDouble& f) { f.VerbGUID = PanelVerb; });

  EXPECT_EQ(form->FindContained(QStringLiteral("Twin")).get(), first->Intf());
  EXPECT_EQ(form->FindContained(PanelVerb).get(), byVerb->Intf());
  EXPECT_EQ(form->FindContained(QStringLiteral("Nobody")).get(), nullptr);
  // Through the interface as well.
  EXPECT_EQ(form->Intf()->FindContained(QStringLiteral("Other")).get(), byVerb->Intf());

  OleVariant forms(5);
  EXPECT_FALSE(form->FindContainedAll(QStringLiteral("Nobody"), forms));
  EXPECT_TRUE(forms.IsEmpty());
  ASSERT_TRUE(form->FindContainedAll(QStringLiteral("Twin"), forms));
  EXPECT_EQ(forms.ArrayLowBound(), 1);
  EXPECT_EQ(forms.ArrayHighBound(), 2);
  EXPECT_EQ(forms.GetElement(1).ToUnknown().get(), first->Identity());
}

TEST_F(ContainerFormTest, NotifyContainedGoesOnAfterAFailingForm) {
  const QString code = QStringLiteral("{E80890B1-C8C5-11D1-9BAD-00805F4955AC}");
  struct Case {
    const char* name;
    HRESULT failure;
    bool logged;
  };
  const Case cases[] = {{"an error is logged", E_FAIL, true}, {"a silent one is not", SilentExceptionErrorCode, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services->Logged.clear();
    std::vector<TContainedFormDouble*> forms = {Add(QStringLiteral("A"), 2), Add(QStringLiteral("B"), 2),
                                                Add(QStringLiteral("C"), 2)};
    forms[1]->FailWith = c.failure;
    OleVariant data(true);
    form->NotifyContained(code, data);
    for (TContainedFormDouble* contained : forms) EXPECT_EQ(contained->Heard, QStringList{code});
    if (c.logged) {
      ASSERT_EQ(services->Logged.size(), 1u);
      EXPECT_EQ(services->Logged[0].first, 2);
      EXPECT_TRUE(services->Logged[0].second.startsWith(QStringLiteral("Error in NotifyContained: ")));
    } else {
      EXPECT_TRUE(services->Logged.empty());
    }
    for (TContainedFormDouble* contained : forms) Unregister(contained);
  }
}

TEST_F(ContainerFormTest, CloseQueryStopsAtTheFirstFormThatRefuses) {
  std::vector<TContainedFormDouble*> forms = {Add(QStringLiteral("A"), 2), Add(QStringLiteral("B"), 2),
                                              Add(QStringLiteral("C"), 2)};
  forms[0]->SaveAllAnswer = true;  // "save all" chosen in the first
  forms[1]->CanClose = false;
  form->WillClose = true;
  bool canClose = true;
  form->FormCloseQuery(form, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(forms[1]->SaveAllSeen);  // the answer travels on
  EXPECT_TRUE(forms[1]->WillCloseSeen);
  EXPECT_FALSE(forms[2]->WillCloseSeen);  // never asked
  EXPECT_FALSE(form->SaveAllAnswer);     // the second form's answer
}

TEST_F(ContainerFormTest, KeysGoToTheContainedFormsUntilOneTakesThem) {
  std::vector<TContainedFormDouble*> forms = {Add(QStringLiteral("A"), 2), Add(QStringLiteral("B"), 2),
                                              Add(QStringLiteral("C"), 2)};
  forms[1]->SwallowKey = 13;
  uint16_t key = 13;
  form->FormKeyDown(form, key, 4);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(forms[0]->KeysSeen, (std::vector<std::pair<uint16_t, int32_t>>{{13, 4}}));
  EXPECT_EQ(forms[1]->KeysSeen.size(), 1u);
  EXPECT_TRUE(forms[2]->KeysSeen.empty());

  form->FormKeyDown(form, key, 0);  // key 0 asks no form
  EXPECT_EQ(forms[0]->KeysSeen.size(), 1u);
}

TEST_F(ContainerFormTest, IsContainerForSearchesTheTree) {
  TContainedFormDouble* contained = Add(QStringLiteral("A"), 2);
  ComPtr<IUnknown> strangerHold;
  TContainedFormDouble* stranger = TContainedFormDouble::Make(strangerHold, QStringLiteral("S"), 2);
  EXPECT_TRUE(form->IsContainerFor(form->Intf(), contained->Intf()));
  EXPECT_FALSE(form->IsContainerFor(form->Intf(), stranger->Intf()));
  EXPECT_TRUE(form->Intf()->IsContainerFor(form->Intf(), contained->Intf()));
}

// ---- operations on all contained forms

TEST_F(ContainerFormTest, OperationsOnContainedFormsByTypeCookieOrAll) {
  // Each form's state after the operation: D docked, C closed, U undirtied.
  struct Case {
    const char* name;
    std::function<void(TTestContainerForm&, const std::vector<TContainedFormDouble*>&)> operation;
    std::vector<QString> expected;  // document, view, common tool, view
  };
  auto cookie = [this](TContainedFormDouble* f) { return Cookie(f); };
  const Case cases[] = {
      {"dock the views", [](auto& f, auto&) { f.DockContainedFormsByType(2); }, {"", "D", "", "D"}},
      {"dock the documents", [](auto& f, auto&) { f.DockContainedFormsByType(1); }, {"D", "", "", ""}},
      {"type 3 does nothing", [](auto& f, auto&) { f.DockContainedFormsByType(3); }, {"", "", "", ""}},
      {"close one by cookie", [&](auto& f, auto& forms) { f.CloseContainedFormByCookie(cookie(forms[1])); },
       {"", "C", "", ""}},
      {"cookie 0 closes none", [](auto& f, auto&) { f.CloseContainedFormByCookie(0); }, {"", "", "", ""}},
      {"close the views", [](auto& f, auto&) { f.CloseContainedFormsByType(2); }, {"", "C", "", "C"}},
      {"close all", [](auto& f, auto&) { f.CloseAllContainedForms(); }, {"C", "C", "C", "C"}},
      {"undirty all", [](auto& f, auto&) { f.UnDirtyAll(); }, {"U", "U", "U", "U"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Floating, so that docking shows.
    std::vector<TContainedFormDouble*> forms = {Add(QStringLiteral("Doc"), 1, false),
                                                Add(QStringLiteral("V1"), 2, false),
                                                Add(QStringLiteral("Tool"), 3, false),
                                                Add(QStringLiteral("V2"), 2, false)};
    c.operation(*form, forms);
    std::vector<QString> states;
    for (TContainedFormDouble* f : forms)
      states.push_back(QString(f->Docked ? "D" : "") + (f->Closed ? "C" : "") + (f->UnDirtied ? "U" : ""));
    EXPECT_EQ(states, c.expected);
    for (TContainedFormDouble* f : forms) Unregister(f);
  }
}

TEST_F(ContainerFormTest, ForEachVisitsTheSinksInOrderUntilTold) {
  std::vector<TContainedFormDouble*> forms = {Add(QStringLiteral("A"), 2, false), Add(QStringLiteral("B"), 2, false),
                                              Add(QStringLiteral("C"), 2, false)};
  std::vector<IUnknown*> all, untilSecond;
  form->ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) { all.push_back(sink); });
  ASSERT_EQ(all.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ComPtr<IOVContainedForm> asForm;
    all[i]->QueryInterface(uuidof<IOVContainedForm>(), asForm.OutPtr());
    EXPECT_EQ(asForm.get(), forms[i]->Intf());
  }
  form->ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool& goOn) {
    untilSecond.push_back(sink);
    goOn = untilSecond.size() < 2;
  });
  EXPECT_EQ(untilSecond, (std::vector<IUnknown*>{all[0], all[1]}));
  form->ForEach(uuidof<IOVContainedForm>(), {});  // an unassigned callback visits nothing
}

TEST_F(ContainerFormTest, ResizeAllGivesEachFormItsHostsClientSize) {
  TContainedFormDouble* document = Add(QStringLiteral("Plan"), 1);
  TContainedFormDouble* view = Add(QStringLiteral("Gantt"), 2);
  TContainedFormDouble* applet = Add(QStringLiteral("Applet"), 4);
  form->Pages->SetBounds(0, 0, 400, 260);
  form->Panel->SetBounds(0, 270, 180, 120);
  const TRect page = form->Pages->ActivePage()->ClientRect();
  const TRect panel = form->Panel->ClientRect();
  for (TContainedFormDouble* f : {document, view, applet}) f->Size = QSize();
  form->Intf()->ResizeAllContainedForms();
  EXPECT_EQ(document->Size, QSize(page.Width(), page.Height()));  // the active page's size for every page
  EXPECT_EQ(view->Size, QSize(page.Width(), page.Height()));
  EXPECT_EQ(applet->Size, QSize(panel.Width(), panel.Height()));
  form->ResizeContainedForms(nullptr);  // no host: nothing
}

TEST_F(ContainerFormTest, FocusIsParkedOnTheDummyButtonAndComesBack) {
  auto* edit = new QLineEdit(form);
  edit->setGeometry(10, 10, 80, 20);
  int exits = 0;
  struct ExitCounter : QObject {
    int& exits;
    explicit ExitCounter(int& e) : exits(e) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusOut) ++exits;
      return false;
    }
  } counter(exits);
  edit->installEventFilter(&counter);
  form->Show();
  QApplication::setActiveWindow(form);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  form->Intf()->RemoveFocus();
  EXPECT_EQ(QApplication::focusWidget(), form->DummyFocusButton());
  form->Intf()->RestoreFocus();
  EXPECT_EQ(QApplication::focusWidget(), edit);
  form->Intf()->RestoreFocus();  // nothing parked: the focus stays
  EXPECT_EQ(QApplication::focusWidget(), edit);

  exits = 0;
  form->ForceOnExit();  // the control runs its exit and keeps the focus
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(QApplication::focusWidget(), edit);

  form->DummyFocusButton()->setEnabled(false);  // the button cannot take it: nothing parked
  form->RemoveFocus();
  EXPECT_EQ(QApplication::focusWidget(), edit);
  edit->removeEventFilter(&counter);
}

TEST_F(ContainerFormTest, TheCloseNotificationSavesTheClassContext) {
  EXPECT_EQ(form->ContextSaves, 0);
  form->FormControler()->NotifyInnerOfClose();
  EXPECT_EQ(form->ContextSaves, 1);
}

// ---- the safecall trap and services

TEST_F(ContainerFormTest, ASafecallFailureReachesTheCallerAndTheMainWindow) {
  struct Case {
    const char* name;
    HRESULT failure;
    bool withBrowser;
    bool silent;
  };
  const Case cases[] = {
      {"an error is reported", E_ACCESSDENIED, true, false},
      {"a silent one is reported as silent", SilentExceptionErrorCode, true, true},
      {"no main window: the caller still gets it", E_ACCESSDENIED, false, false},
  };
  const ComPtr<IOVBrowserForm> browserHold = g_browser;  // the double outlives its removal
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    browser->Reports.clear();
    // SetFocus of a floating form fails: the interface method raises inside.
    TContainedFormDouble* refusing = Add(QStringLiteral("Refuse"), 4, false,
                                         [&](TContainedFormDouble& f) { f.FocusResult = c.failure; });
    if (!c.withBrowser) g_browser.Reset();
    try {
      form->Intf()->SelectContainedFormByCookie(Cookie(refusing));
      ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.failure);
    }
    g_browser = browserHold;
    Unregister(refusing);
    if (!c.withBrowser) {
      EXPECT_TRUE(browser->Reports.empty());
      continue;
    }
    ASSERT_EQ(browser->Reports.size(), 1u);
    const TSafeCallReport& report = browser->Reports[0];
    EXPECT_EQ(report.exceptionClass, QStringLiteral("EOleSysError"));
    EXPECT_FALSE(report.message.isEmpty());
    EXPECT_EQ(report.objectClass, QStringLiteral("TOVContainerFormInnerObject"));
    EXPECT_EQ(report.managerClass, QStringLiteral("TTestContainerForm"));
    EXPECT_EQ(report.managerName, QStringLiteral("Planner"));
    EXPECT_EQ(report.silent, c.silent);
  }
  // Called directly without a main window: nothing happens.
  g_browser.Reset();
  form->HandleSafeCallException(QStringLiteral("Exception"), QStringLiteral("lost"), 0, QString(), false);
  EXPECT_TRUE(browser->Reports.empty());
}

TEST_F(ContainerFormTest, ServicesComeThroughTheMainWindow) {
  EXPECT_EQ(form->GetGenUID(), 1);
  EXPECT_EQ(form->GetGenUID(), 2);
  EXPECT_EQ(form->GetIntlService().get(), nullptr);  // missing: nil, no error
  EXPECT_THROW(form->GetBroadcastService(), EOleSysError);
}

// ---- class context

TEST_F(ContainerFormTest, AnOverrideThatSkipsTheInheritedLoadIsReportedOnEveryShow) {
  std::vector<QString> shown;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return mrOk;
  });
  auto* testApp = new TTestAppDouble;
  browser->TestApp = testApp->GetUnknown();
  form->Show();
  EXPECT_TRUE(form->ClassContextLoaded());
  EXPECT_EQ(form->TestSubject()->InstanceName(), QStringLiteral("TTestContainerForm"));
  ASSERT_EQ(testApp->Connected.size(), 1u);
  EXPECT_EQ(testApp->Connected[0].first, form->TestSubject()->Interface());
  EXPECT_EQ(testApp->Connected[0].second, StringToGUID(QStringLiteral("{054178B2-384F-11D3-9A82-0004AC9682E7}")));
  EXPECT_TRUE(shown.empty());

  TForgetfulForm* forgetful = TOVForm::Create<TForgetfulForm>(nullptr);
  forgetful->Show();
  forgetful->Hide();
  forgetful->Show();
  EXPECT_EQ(forgetful->Loads, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], QStringLiteral("Internal error! LoadClassContext has been overriden in TForgetfulForm and "
                                     "inherited was not called..."));
  forgetful->Free();
}

// ---- persistent properties

TEST_F(ContainerFormTest, PersistentPropertiesRoundTripAsUserValues) {
  struct Case {
    const char* name;
    OleVariant value;
  };
  const Case cases[] = {
      {"Width", OleVariant(640)},
      {"Ratio", OleVariant(0.25)},
      {"ActivePage", OleVariant(QStringLiteral("Gantt ü"))},
      {"Visible", OleVariant(true)},
      {"Since", OleVariant::FromDate(45292.75)},
      {"Nothing", OleVariant::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    form->WritePersistentProperty(name, c.value);
    const OleVariant read = form->ReadPersistentProperty(name);
    EXPECT_EQ(read.VarType(), c.value.VarType());
    if (!c.value.IsNull()) {
      EXPECT_TRUE(read == c.value);
    }
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(HistoryKey));
  EXPECT_EQ(registry.ReadString(QStringLiteral("User_Width")), VariantToRegistryString(OleVariant(640)));
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("Width")));

  // A stored Null is a value; absent and stored Empty give the default.
  EXPECT_TRUE(form->ReadPersistentPropertyWithDefault(QStringLiteral("Nothing"), OleVariant(7)).IsNull());
  EXPECT_EQ(form->ReadPersistentPropertyWithDefault(QStringLiteral("Never"), OleVariant(7)).ToInteger(), 7);
  form->WritePersistentProperty(QStringLiteral("Blank"), OleVariant());
  EXPECT_EQ(form->ReadPersistentPropertyWithDefault(QStringLiteral("Blank"), OleVariant(8)).ToInteger(), 8);
}

TEST_F(ContainerFormTest, ClearingPersistentProperties) {
  form->WritePersistentProperty(QStringLiteral("Width"), OleVariant(1));
  form->WritePersistentProperty(QStringLiteral("GridWidth"), OleVariant(2));
  form->WritePersistentProperty(QStringLiteral("Height"), OleVariant(3));
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(HistoryKey, false));
    registry.WriteString(QStringLiteral("WidthOfOther"), QStringLiteral("x"));  // lacks the prefix
  }
  EXPECT_TRUE(form->ClearPersistentProperty(QStringLiteral("Width"), true));
  EXPECT_TRUE(form->ReadPersistentProperty(QStringLiteral("Width")).IsEmpty());
  EXPECT_TRUE(form->ReadPersistentProperty(QStringLiteral("GridWidth")).IsEmpty());
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("Height")).ToInteger(), 3);
  // Case counts: a name that matches only in another case stays.
  form->WritePersistentProperty(QStringLiteral("LineWidth"), OleVariant(4));
  for (const char* other : {"width", "WIDTH"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(form->ClearPersistentProperty(QString::fromUtf8(other), true));
    EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("LineWidth")).ToInteger(), 4);
  }
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(HistoryKey));
    EXPECT_TRUE(registry.ValueExists(QStringLiteral("WidthOfOther")));
  }

  EXPECT_TRUE(form->ClearPersistentProperty(QStringLiteral("Height"), false));
  EXPECT_FALSE(form->ClearPersistentProperty(QStringLiteral("Height"), false));

  form->ClearPersistentProperties();
  EXPECT_FALSE(TRegistry().KeyExists(HistoryKey));
  // Reading creates the key again, empty.
  EXPECT_TRUE(form->ReadPersistentProperty(QStringLiteral("Width")).IsEmpty());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(HistoryKey));
  EXPECT_TRUE(registry.GetValueNames().isEmpty());
}

}  // namespace
