// Verb execution into documents and views: the program's documents, and a
// view that records the splits and docking the main window asks of it; the
// calling applet is a framework applet inside that view.

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVListChoiceForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {
// The interface is asked of the form's controler rather than of the form object, and comes back in
// a ComPtr; SetUp uses it to name the document as the view's container and the view as the
// applet's.
template <class I = IOVContainerForm>
ComPtr<I> FormInterface(TOVContainerForm* form) {
  ComPtr<I> intf;
  form->FormControler()->QueryInterface(uuidof<I>(), intf.OutPtr());
  return intf;
}

// Global so that the view's interface object can write it and the tests can compare it whole.
// SetUp clears it, and so do the loops between their cases, or the lines of an earlier case would
// fail the exact comparison.
QStringList g_calls;  // what the documents and views were asked, in order
}  // namespace

// The real view's interface object, recording the splits and docking the
// main window asks for instead of doing them.
class TShellViewInner : public TOVViewFormInnerObject {
  OV_CLASS(TShellViewInner, TOVViewFormInnerObject)
 public:
  using TOVViewFormInnerObject::TOVViewFormInnerObject;
  // The cookie is handed out at run time, so it is logged as "caller" when it matches
  // ExpectedCookie and as "?" otherwise. A split in direction 2 beside the calling applet gives
  // "Main view split 2 at caller".
  void SplitViewSection(int32_t cookie, int32_t direction) override {
    g_calls << QStringLiteral("%1 split %2 at %3").arg(Name()).arg(direction).arg(cookie == ExpectedCookie ? "caller" : "?");
  }
  // Logged as a line of its own, which lets a test see that the percentage arrives before the
  // split it applies to.
  void SplitViewSectionPercentage(int32_t percentage) override {
    g_calls << QStringLiteral("%1 percentage %2").arg(Name()).arg(percentage);
  }
  // The bool is written as a number, so true reads "docked 1". The base method is not called and
  // the docked state is left as it was.
  HRESULT Set_Docked(bool value) override {
    g_calls << QStringLiteral("%1 docked %2").arg(Name()).arg(value);
    return S_OK;
  }
  QString Name() {
    QString name;
    Get_ContainedFormName(name);
    return name;
  }
  // Stays -1 until SetUp fills it: the view can give a cookie for the applet after the applet has
  // been created in it.
  int32_t ExpectedCookie = -1;
};

class TShellTestView : public TOVViewForm {
  OV_CLASS(TShellTestView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
  // Puts the recording object in place of the one the base class would create. It has to be built
  // on this form's controler, because the main window reaches it through the interfaces queried
  // there.
  void CreateInnerObjects() override { Inner = new TShellViewInner(FormControler()); }
  TShellViewInner* Inner = nullptr;
};

class TShellTestApplet : public TOVAppletForm {
  OV_CLASS(TShellTestApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
};

namespace {
// Registered during static initialisation, before a test can create the forms. The empty function
// loads nothing into them, so neither class needs a form resource.
const TFormResourceRegistration shellViewResource(TShellTestView::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration shellAppletResource(TShellTestApplet::StaticClass(), [](TComponent&) {});
}  // namespace

class VerbExecutionTest : public PlugInsFixture {
 protected:
  // The order matters: plug-ins are listed before the main window starts, and document, view and
  // applet are created from the outside in, each needing the one before as its container.
  void SetUp() override {
    PlugInsFixture::SetUp();
    g_calls.clear();
    ListStandardPlugIns();
    Start();
    // A fatal failure here makes the test framework skip the test body, so no test runs with the
    // form pointers still null.
    ASSERT_TRUE(browser->StartupCompleted);
    document = OpenDocument(QStringLiteral("Plan"));
    view = TOVForm::Create<TShellTestView>(TOVContainedFormArgs{QStringLiteral("Main view"), FormInterface(document)});
    applet = TOVForm::Create<TShellTestApplet>(TOVContainedFormArgs{QStringLiteral("Caller"), FormInterface(view)});
    view->Inner->ExpectedCookie = view->CookieOf(applet->ContainedInterface().get());
    // Drops what ran before the test body, since the tests compare the list of executions as a
    // whole.
    services->Executed.clear();
  }
  // Calls with the fixture's applet as the caller. The default infos text ends up in the name of a
  // new view, as in "Happy applet form with row 7".
  OleVariant DrillDown(const QString& verb, int32_t position, const OleVariant& infos = QStringLiteral("row 7")) {
    return Intf()->ExecutePlugInVerbIntoViewWithInfos(verb, applet->ContainedInterface().get(), position, infos);
  }
  // Written straight into the stored values after the start; the tests change it between calls, so
  // they rely on the program reading it at each drill-down.
  void SetPreference(int32_t id, const QString& value) { preferences->Values[id] = value; }
  TOVDocumentForm* OpenDocument(const QString& name) {
    ComPtr<IOVDocumentForm> opened = browser->OpenDocument(name, false, {});
    // Delivers what the opening posted before the form is handed to the test.
    QCoreApplication::sendPostedEvents();
    return FormOf<TOVDocumentForm>(opened.get());
  }
  // The document's views other than the main view: "name" or "name (undocked)".
  QStringList OtherViews() {
    QStringList views;
    document->ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
      ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(sink);
      QString name;
      // Starts as true, so the suffix appears when the form itself answers that it is undocked.
      bool docked = true;
      form->Get_ContainedFormName(name);
      form->Get_Docked(docked);
      // Two interface pointers to one COM object may differ, so the main view is recognised by its
      // identity.
      if (IdentityOf(form.get()) != IdentityOf(view->ContainedInterface().get()))
        views << (docked ? name : name + QStringLiteral(" (undocked)"));
    });
    return views;
  }

  TOVDocumentForm* document = nullptr;
  TShellTestView* view = nullptr;
  TShellTestApplet* applet = nullptr;
};

// "bottom" turns the caller's 1 into 2, "top" turns 9 into 1 and "r" turns 5 into 4, while
// "Bottom" and an empty preference leave the caller's 3 and 4. With "s" and "u" nothing is split:
// the applet gets a new view, undocked for "u".
TEST_F(VerbExecutionTest, TheDrillDownPositionPreferenceOverridesTheCallersOnlyInLowerCase) {
  struct Case {
    const char* preference;
    int32_t position;
    QStringList calls, otherViews;
  };
  const QString happy = QStringLiteral("Happy applet form with row 7");
  const Case cases[] = {
      {"bottom", 1, {"Main view percentage 50", "Main view split 2 at caller"}, {}},
      {"Bottom", 3, {"Main view percentage 50", "Main view split 3 at caller"}, {}},  // only lower case counts
      {"", 4, {"Main view percentage 50", "Main view split 4 at caller"}, {}},
      {"top", 9, {"Main view percentage 50", "Main view split 1 at caller"}, {}},
      {"r", 5, {"Main view percentage 50", "Main view split 4 at caller"}, {}},
      {"s", 0, {}, {happy}},
      {"u", 2, {}, {happy, happy + QStringLiteral(" (undocked)")}},
  };
  // The cases share one document and their order counts: the view opened for "s" is still there
  // when "u" adds its own, hence two names in the last case.
  for (const Case& c : cases) {
    g_calls.clear();
    SetPreference(COVPrefDrillDownPosition, QLatin1String(c.preference));
    EXPECT_FALSE(DrillDown(HappyAppletVerb, c.position).IsNull()) << c.preference;
    EXPECT_EQ(g_calls, c.calls) << c.preference;
    EXPECT_EQ(OtherViews(), c.otherViews) << c.preference;
  }
  EXPECT_EQ(Dialogs, QStringList());
}

// The caller asks for position 1, yet the docking is the one call recorded: with "d" the applet
// goes to a new view and the main view is not split.
TEST_F(VerbExecutionTest, AutoDockDocksTheCallersViewBeforeANewOne) {
  SetPreference(COVPrefDrillDownPosition, QStringLiteral("d"));
  SetPreference(COVPrefAutoDockOnDrillDown, QStringLiteral("1"));
  DrillDown(HappyAppletVerb, 1);
  EXPECT_EQ(g_calls, QStringList{"Main view docked 1"});
  EXPECT_EQ(OtherViews(), QStringList{"Happy applet form with row 7"});
}

// The 30 set by the caller is used up by the first drill-down. The second falls back to the
// preference, 40, or to 50 when the preference, "lots", is not a number.
TEST_F(VerbExecutionTest, TheNextSplitPercentageServesOneSplit) {
  struct Case {
    const char* realEstate;
    QString second;
  };
  for (const Case& c : {Case{"40", "Main view percentage 40"}, Case{"lots", "Main view percentage 50"}}) {
    g_calls.clear();
    SetPreference(COVPrefDrillDownRealEstate, QLatin1String(c.realEstate));
    Intf()->SetNextSplitPercentage(30);
    DrillDown(HappyAppletVerb, 2);
    DrillDown(HappyAppletVerb, 2);
    // Each drill-down also records its split line, which the filter leaves out.
    EXPECT_EQ(g_calls.filter(QStringLiteral("percentage")), (QStringList{"Main view percentage 30", c.second}));
  }
}

TEST_F(VerbExecutionTest, ADrillDownIsBroadcastWithCallerResultAndDocument) {
  const OleVariant result = DrillDown(HappyAppletVerb, 2);
  // Other channels may have been used as well, so the messages of this one are picked out first;
  // exactly one is expected.
  std::vector<OleVariant> sent;
  for (const auto& [channel, params] : services->Sent)
    if (channel == QStringLiteral("{A06DA112-90DC-11D1-9B9F-00805F4955AC}")) sent.push_back(params);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(IdentityOf(sent[0].GetElement(0).ToUnknown().get()), IdentityOf(applet->ContainedInterface().get()));
  // Compared pointer for pointer, unlike the caller and the document: the broadcast carries the
  // very interface that the call returned.
  EXPECT_EQ(sent[0].GetElement(1).ToUnknown().get(), result.ToUnknown().get());
  EXPECT_EQ(IdentityOf(sent[0].GetElement(2).ToUnknown().get()), IdentityOf(document->ContainedInterface().get()));
  // TShellTestView shows that the applet ran inside the split main view and not in a new one.
  EXPECT_EQ(services->Executed, QStringList{"Happy applet in TShellTestView; cursor -11 with row 7"});
}

TEST_F(VerbExecutionTest, ARefusedOrUncalledDrillDownDoesNothing) {
  // A view is a contained form but no applet, so it cannot be the caller; that call returns null
  // without a message, while the unavailable verb below reports one.
  ComPtr<IUnknown> notAnApplet = view->ContainedInterface();
  EXPECT_TRUE(Intf()->ExecutePlugInVerbIntoView(HappyAppletVerb, notAnApplet.get(), 1).IsNull());
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_TRUE(DrillDown(NeedyAppletVerb, 1).IsNull());
  EXPECT_EQ(Messages(), QStringList{"Internal error! Tried to execute verb GUID " + NeedyAppletVerb + ", which was not available."});
  EXPECT_TRUE(g_calls.isEmpty());
  EXPECT_TRUE(services->Executed.isEmpty());
}

TEST_F(VerbExecutionTest, AnAppletGoesIntoTheDocumentsEmptyViewNamedAfterTheCreatedForm) {
  const OleVariant result = Intf()->ExecutePlugInVerbIntoDocument(PlanAppletVerb, document->ContainedInterface().get());
  EXPECT_FALSE(result.IsNull());
  // The main view holds the caller: a new view takes the applet, named after the later plug-in's form.
  EXPECT_EQ(OtherViews(), QStringList{"Plan applet again form"});
  // The new view is a plain TOVViewForm, not the recording class, and the text ends after the
  // cursor because this call passes no infos.
  EXPECT_EQ(services->Executed, QStringList{"Plan applet again in TOVViewForm; cursor -11"});
  // Both verbs end in the same message, one for each call, and the successful call above must have
  // added none.
  for (const QString& refused : {LockedAppletVerb, ChainedAppletVerb}) {
    EXPECT_TRUE(Intf()->ExecutePlugInVerbIntoDocument(refused, document->ContainedInterface().get()).IsNull());
  }
  const QString refusal = QStringLiteral("Applet cannot be launched. You may not have the required access rights OR "
                                         "the applet cannot be opened in this type of document.");
  EXPECT_EQ(Messages(), (QStringList{refusal, refusal}));
}

TEST_F(VerbExecutionTest, EachDocumentHasItsOwnCachedRight) {
  TOVDocumentForm* other = OpenDocument(QStringLiteral("Other"));
  // Taken after both documents are open, so that rights cached by then do not count. Each document
  // adds one entry for the same verb, and asking again for the first adds nothing.
  const size_t before = browser->VerbAccessRights.size();
  EXPECT_TRUE(Intf()->IsVerbAvailable(HappyAppletVerb, document->ContainedInterface().get()));
  EXPECT_TRUE(Intf()->IsVerbAvailable(HappyAppletVerb, other->ContainedInterface().get()));
  EXPECT_EQ(browser->VerbAccessRights.size(), before + 2);
  EXPECT_TRUE(Intf()->IsVerbAvailable(HappyAppletVerb, document->ContainedInterface().get()));
  EXPECT_EQ(browser->VerbAccessRights.size(), before + 2);
}

TEST_F(VerbExecutionTest, WithSeveralDocumentsTheUserChoosesUnlessTheActiveOneServes) {
  TOVDocumentForm* other = OpenDocument(QStringLiteral("Other"));
  ASSERT_EQ(browser->Documents().size(), 3u);  // with the start's untitled one
  // Preference 14 with the focus in a tool: the active page's document.
  SetPreference(COVPrefAppletInActiveDocument, QStringLiteral("1"));
  ComPtr<IUnknown> tool;
  TContainedFormDouble::Make(tool, QStringLiteral("Tool"), 3);
  browser->SetBrowserFocus(tool.get());
  // Selects the page of the second document, so that the answer differs from the document that
  // holds the calling applet.
  browser->SelectContainedFormByCookie(browser->CookieOf(other->ContainedInterface().get()));
  EXPECT_EQ(IdentityOf(Intf()->ChooseDocument().get()), IdentityOf(other->ContainedInterface().get()));
  EXPECT_EQ(Dialogs, QStringList());
  // Otherwise the list, with the active page's document preselected.
  SetPreference(COVPrefAppletInActiveDocument, QStringLiteral("0"));
  // Presses OK without choosing a line, so the document returned is the one the list had
  // preselected.
  Answer = [](const TModalDialog& dialog) {
    if (auto* choice = dynamic_cast<TOVListChoiceForm*>(dialog.Window))
      choice->OVModalButtonBar->ModalButton(ovmbOk)->click();
    return int(mrNone);
  };
  EXPECT_EQ(IdentityOf(Intf()->ChooseDocument().get()), IdentityOf(other->ContainedInterface().get()));
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].startsWith(QStringLiteral("Select Document | ")));
  Answer = [](const TModalDialog& dialog) {
    if (auto* choice = dynamic_cast<TOVListChoiceForm*>(dialog.Window))
      choice->OVModalButtonBar->ModalButton(ovmbCancel)->click();
    return int(mrNone);
  };
  // Cancelling gives an empty pointer, not the preselected document.
  EXPECT_FALSE(Intf()->ChooseDocument());
}
