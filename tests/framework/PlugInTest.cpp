/*
 * Drives plug-ins and their verbs against a doubled main window, first with sample COM modules
 * loaded by ProgID, then with plug-ins built in this process from a lambda. PlugInFixture holds
 * the shared state and resets the two process-wide browser pointers around each test. A plug-in
 * gets the browser through PlugInInit, a verb gets the host form through Execute, and a form that
 * a verb returns goes to Made so that TearDown can close it before the host is freed. Message
 * boxes are collected by a hook, and any left in the list fail the test.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "framework/OVCommonToolForm_FRM.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/registry/ComRegistration.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/modules/SampleService/SampleService.h"

namespace {

// Set by SetUp and given out by the host form, which has no access to the fixture. It also keeps
// the browser double alive until TearDown resets it, after the last use of the fixture's raw
// pointer.
ComPtr<IOVBrowserForm> g_plugInBrowser;

// The main window's side: applets go into a panel.
class TPlugInHostForm : public TOVContainerForm {
  OV_CLASS(TPlugInHostForm, TOVContainerForm)
 public:
  explicit TPlugInHostForm(TComponent* owner) : TOVContainerForm(owner), Panel(new TPanel(this)) {
    // No pointer to the inner object is kept: Host() reaches IOVContainerForm later by querying
    // the same controller.
    new TOVContainerFormInnerObject(FormControler());
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 300, 200);
  }
  // Null means that this host has no place for the form type. Applets alone get a parent here,
  // which is why the tool test looks at the browser's explorer bar instead of the panel.
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override {
    return formType == FormTypeApplet ? Panel : nullptr;
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\PlugInHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_plugInBrowser; }
  TPanel* Panel;
};
// The loader is empty because the constructor has already built the panel.
const TFormResourceRegistration plugInHostResource(TPlugInHostForm::StaticClass(), [](TComponent&) {});

class PlugInFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Must come before any module registers itself, so that the registrations land in this test's
    // directory and disappear with it.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TPlugInServicesDouble;
    // An extra reference for the whole test, so the raw services pointer stays usable whatever the
    // browser and the plug-ins release.
    m_servicesHold = services->GetUnknown();
    browser = new TPlugInBrowserDouble(services->GetUnknown());
    g_plugInBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TPlugInHostForm>(nullptr);
    // Starts unpublished. A value left from an earlier test would keep the first plug-in of this
    // one from publishing its browser.
    GBrowserForm.Reset();
    // Answers each dialog with mrOk instead of waiting for a user and keeps its text for the check
    // at the end of TearDown. A test that expects a dialog installs an inner hook, so this one
    // does not record it.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
  }
  // The order matters. The browser double drops its references to forms and plug-ins first, then
  // the forms are closed, and the events posted by closing are delivered while the host and its
  // panel still exist. The hook stays in place until then, so a message box shown by a closing
  // form is caught as well.
  void TearDown() override {
    browser->Open.clear();
    browser->SelectedTool.Reset();
    browser->PlugIns.clear();
    // A QPointer becomes null when its form is destroyed, so a form that went away during the test
    // is skipped.
    for (QPointer<TOVContainedForm>& form : made)
      if (form) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_hook.reset();
    host->Free();
    g_plugInBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    EXPECT_EQ(Dialogs, QStringList());
  }

  // The argument PlugInInit expects: an array whose single element here is the main window.
  OleVariant BrowserInfos() const { return VarArrayOf({OleVariant(g_plugInBrowser)}); }
  // Gives verbs the container interface found through the form's controller, not a pointer to the
  // form itself.
  OleVariant Host() const {
    ComPtr<IOVContainerForm> container;
    host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
    return OleVariant(container);
  }
  // A form a verb made, closed at the end of the test.
  TOVContainedForm* Made(const OleVariant& identity) {
    TOVContainedForm* form = FormOf(identity);
    // Recorded before the caller asserts anything about the form, so it is closed even when an
    // assertion ends the test early.
    made.emplace_back(form);
    return form;
  }

  // The doubles are kept alive by m_servicesHold and g_plugInBrowser. The host has no owner, so
  // TearDown frees it by hand.
  TPlugInServicesDouble* services = nullptr;
  TPlugInBrowserDouble* browser = nullptr;
  TPlugInHostForm* host = nullptr;
  std::vector<QPointer<TOVContainedForm>> made;
  QStringList Dialogs;  // the texts of message boxes shown

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};

// ---- The sample modules, loaded by ProgID from this test's hive

class PlugInModuleTest : public PlugInFixture {
 protected:
  void SetUp() override {
    // Runs first because it sets the registry directory that the registrations below write to.
    PlugInFixture::SetUp();
    // Each test registers the modules it loads in its own hive.
    for (const char* module : {OV_SAMPLE_PLUGIN_MODULE, OV_SAMPLE_SERVICE_MODULE}) {
      // DllRegisterServer is the standard COM entry by which a module records its own classes.
      // Without this call CreateOleObject could not resolve the ProgIDs used by the tests.
      auto registerServer =
          reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(QString::fromUtf8(module), "DllRegisterServer"));
      ASSERT_EQ(registerServer(), S_OK);
    }
  }
  // The plug-in joins the browser's list before PlugInInit runs, after those loaded earlier, so
  // load order counts for plug-ins that refer to others. The list holds a reference of its own: a
  // test that wants the plug-in destroyed has to clear the list as well as its own pointer.
  ComPtr<IOVPlugIn> Load(const QString& progID) {
    ComPtr<IOVPlugIn> plugIn = CreateOleObject(progID).Query<IOVPlugIn>();
    EXPECT_TRUE(plugIn);
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(BrowserInfos());
    return plugIn;
  }
};

TEST_F(PlugInModuleTest, TheSamplePlugInDeclaresAVerbOfEachType) {
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  EXPECT_EQ(plugIn->Get_Name(), "Sample plug-in");
  EXPECT_EQ(plugIn->Get_GUID(), SamplePlugInGUID);
  ASSERT_EQ(plugIn->Get_VerbCount(), 5);
  // The types are plain numbers, so renumbering the constants shows up here. In the modal row the
  // invoke name and the caption are different texts, and the failing verb is the one that is both
  // hidden and a system verb.
  struct Row {
    QString guid;
    int32_t type;
    bool separator, singleInstance, visible, system;
    QString invokeName, caption;
  } rows[] = {
      {SampleServiceVerb, 0, false, false, true, false, "Sample service", "Sample service"},
      {SampleAppletVerb, 1, true, true, true, false, "Sample applet", "Sample applet"},
      {SampleToolVerb, 2, false, true, true, false, "Sample tool", "Sample tool"},
      {SampleModalVerb, 3, true, false, true, false, "Sample dialog...", "Sample dialog caption"},
      {SampleFailingVerb, 1, false, false, false, true, "Failing applet", "Failing applet"},
  };
  // Verbs count from 1 and the rows from 0: verb 4 is compared with rows[3], the modal one.
  for (int32_t i = 1; i <= 5; ++i) {
    const Row& row = rows[i - 1];
    SCOPED_TRACE(row.invokeName.toStdString());
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(i);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_VerbType(), row.type);
    EXPECT_EQ(verb->Get_PrecededBySeparator(), row.separator);
    EXPECT_EQ(verb->Get_IsSingleInstance(), row.singleInstance);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    EXPECT_EQ(verb->Get_IsSystemVerb(), row.system);
    EXPECT_EQ(verb->Get_InvokeName(), row.invokeName);
    EXPECT_EQ(verb->Get_Caption(), row.caption);
    EXPECT_EQ(verb->Get_IsFormClassModal(), row.type == 3);
    EXPECT_EQ(verb->Get_Menu(), "Samples");
    // Both sides go through IdentityOf, because two interface pointers to one COM object need not
    // be equal.
    EXPECT_EQ(IdentityOf(verb->Get_PlugIn().get()), IdentityOf(plugIn.get()));
    EXPECT_EQ(IdentityOf(plugIn->FindVerbByGUID(row.guid).get()), IdentityOf(verb.get()));
  }
  // The lookup by GUID is case-sensitive and answers null when nothing matches, whereas an index
  // past the last verb raises an exception.
  EXPECT_FALSE(plugIn->FindVerbByGUID(SampleAppletVerb.toLower()));
  EXPECT_THROW(plugIn->Get_Verbs(6), EOleException);
}

TEST_F(PlugInModuleTest, VerbsRunTheServiceAndOpenTheAppletWithItsContextInfo) {
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  // The reply names both the plug-in and the host's class, which shows that the service received
  // the two of them.
  EXPECT_EQ(plugIn->Get_Verbs(1)->Execute(Host()).ToString(), "service 1 of Sample plug-in in TPlugInHostForm");

  const OleVariant infos = VarArrayOf({OleVariant("customer"), OleVariant(42)});
  ComPtr<IOVPlugInVerb> applet = plugIn->FindVerbByGUID(SampleAppletVerb);
  const OleVariant result = applet->ExecuteWithInfos(Host(), infos);
  TOVContainedForm* form = Made(result);
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->Infos == infos);
  // The applet is the second verb of the plug-in, counted from 1.
  EXPECT_EQ(form->PlugInVerbNumber, 2);
  EXPECT_EQ(form->Caption(), "Sample applet");
  EXPECT_EQ(IdentityOf(form->ContainerForm.get()), IdentityOf(Host().ToUnknown().get()));
  EXPECT_EQ(form->parentWidget(), host->Panel);
  EXPECT_FALSE(form->isHidden());
  // The application owns the form although the host's panel is its parent widget, so the test
  // closes it through Made and does not leave it to the host.
  EXPECT_EQ(form->Owner(), &Application());
  // The infos passed to ExecuteWithInfos must not stay behind in the plug-in, where a later verb
  // could pick them up.
  EXPECT_TRUE(dynamic_cast<TOVPlugIn*>(plugIn.get())->FExecutionInfos.IsEmpty());

  // Single instance: the open applet is activated, nothing new is made.
  browser->Open[SampleAppletVerb] = form->ContainedInterface();
  // The double was just told that the verb has an open form. Execute then returns null in place of
  // a form, and the changed caption shows that the call reached the existing one.
  EXPECT_TRUE(applet->Execute(Host()).IsNull());
  EXPECT_EQ(form->Caption(), SampleActivatedCaption);
  EXPECT_EQ(host->Panel->findChildren<TOVContainedForm*>().size(), 1);
}

TEST_F(PlugInModuleTest, ModalVerbsGiveTheModalResultAndToolsGoToTheExplorerBar) {
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  QString modalCaption;
  {
    // Takes the place of the fixture's hook within this block. The title is read from the window
    // if the dialog has one, otherwise from the dialog's own record.
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      modalCaption = dialog.Window ? dialog.Window->windowTitle() : dialog.Caption;
      return int(mrOk);
    });
    // A modal verb returns the dialog's result as an integer and not a form, so there is nothing
    // to hand to Made.
    EXPECT_EQ(plugIn->FindVerbByGUID(SampleModalVerb)->Execute(Host()).ToInteger(), int(mrOk));
  }
  EXPECT_EQ(modalCaption, "Sample dialog caption");

  ComPtr<IOVPlugInVerb> tool = plugIn->FindVerbByGUID(SampleToolVerb);
  const OleVariant result = tool->Execute(Host());
  EXPECT_TRUE(browser->ExplorerBarVisible);
  TOVContainedForm* form = Made(result);
  ASSERT_TRUE(form);
  EXPECT_EQ(browser->SelectedTool, IdentityOf(result.ToUnknown().get()));
  ComPtr<IOVContainedForm> contained = form->ContainedInterface();
  int32_t formType = -1;
  ASSERT_EQ(contained->Get_FormType(formType), S_OK);
  EXPECT_EQ(formType, FormTypeCommonTool);
  ComPtr<IOVCommonToolForm> commonTool = contained.Query<IOVCommonToolForm>();
  ASSERT_TRUE(commonTool);
  // The same inner object answers both.
  auto* inner = dynamic_cast<TOVCommonToolFormInnerObject*>(commonTool.get());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner, dynamic_cast<TOVCommonToolFormInnerObject*>(contained.get()));

  // A second call selects the open tool again.
  browser->SelectedTool.Reset();
  // SelectedTool has just been cleared, so the identity found below must come from the second
  // call.
  browser->Open[SampleToolVerb] = contained;
  EXPECT_TRUE(tool->Execute(Host()).IsNull());
  EXPECT_EQ(browser->SelectedTool, IdentityOf(contained.get()));
}

TEST_F(PlugInModuleTest, NavigationMenuItemsShowAvailableVerbsOnly) {
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  TOVContainedForm* form = Made(plugIn->FindVerbByGUID(SampleAppletVerb)->Execute(Host()));
  ASSERT_TRUE(form);
  TMenuItem item(nullptr);
  // An item needs a verb that some plug-in has and that the browser offers. Each verb in the loop
  // below misses one condition: SampleToolVerb exists but is not offered here, and {NOT-OFFERED}
  // is listed but belongs to no plug-in.
  browser->Available = {SampleModalVerb, QStringLiteral("{NOT-OFFERED}")};
  form->CreateNavigationMenuItem(SampleModalVerb, &item, nullptr);
  EXPECT_EQ(item.Caption(), "Sample dialog...");
  EXPECT_EQ(item.Hint(), "Sample dialog");
  EXPECT_EQ(item.Tag(), 1);
  EXPECT_TRUE(item.Visible());
  // The same item is used again, so this also shows that the earlier texts are wiped: the caption
  // goes from "Sample dialog..." to empty and the tag from 1 to 0.
  for (const QString& verb : {SampleToolVerb, QStringLiteral("{NOT-OFFERED}")}) {
    form->CreateNavigationMenuItem(verb, &item, nullptr);
    EXPECT_EQ(item.Caption(), "");
    EXPECT_EQ(item.Hint(), "");
    EXPECT_EQ(item.Tag(), 0);
    EXPECT_FALSE(item.Visible());
  }
}

TEST_F(PlugInModuleTest, AFormThatCannotBeMadeIsLoggedOnceAndGivesNull) {
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  // The exception raised while the form is made does not reach the caller. It becomes a null
  // result and one log entry that quotes its message, and TearDown confirms that no message box
  // was shown.
  EXPECT_TRUE(plugIn->FindVerbByGUID(SampleFailingVerb)->Execute(Host()).IsNull());
  ASSERT_EQ(services->Logged.size(), 1u);
  EXPECT_EQ(services->Logged[0].first, 2);
  EXPECT_EQ(services->Logged[0].second,
            "Plug-in 'Sample plug-in' is unable to create applet 'Failing applet', reason: 'the sample form cannot be "
            "made'.");
}

TEST_F(PlugInModuleTest, AliasesAndOverridesStandForTheEarlierPlugInsVerbs) {
  // The sample has to be loaded first, because the second plug-in's verbs refer to verbs of this
  // one. An alias whose target cannot be found raises an exception.
  ComPtr<IOVPlugIn> sample = Load(SamplePlugInProgID);
  ComPtr<IOVPlugIn> alias = Load(SampleAliasPlugInProgID);
  ASSERT_EQ(alias->Get_VerbCount(), 2);
  ComPtr<IOVPlugInVerb> aliasVerb = alias->Get_Verbs(1);
  EXPECT_TRUE(aliasVerb->Get_IsAlias());
  EXPECT_EQ(aliasVerb->Get_VerbType(), VerbTypeApplet);
  EXPECT_EQ(aliasVerb->Get_Name(), "Sample applet");
  EXPECT_TRUE(aliasVerb->Get_PrecededBySeparator());
  // Verb 2 of the sample is its applet, which also accounts for the type, name and separator seen
  // through the alias.
  EXPECT_EQ(IdentityOf(aliasVerb->Get_OverriddenVerb().get()), IdentityOf(sample->Get_Verbs(2).get()));
  TOVContainedForm* form = Made(aliasVerb->Execute(Host()));
  ASSERT_TRUE(form);
  EXPECT_EQ(IdentityOf(form->PlugIn.get()), IdentityOf(sample.get()));  // the earlier verb ran

  ComPtr<IOVPlugInVerb> overriding = alias->Get_Verbs(2);
  EXPECT_FALSE(overriding->Get_IsAlias());
  EXPECT_EQ(overriding->Get_VerbType(), VerbTypeService);
  // The overriding verb runs code of its own, while the alias above passed the call on to the
  // sample.
  EXPECT_EQ(overriding->Execute(Host()).ToString(), "overridden service 2");
}

TEST_F(PlugInModuleTest, TheMainWindowIsPublishedOncePerProcessAcrossModules) {
  auto manager = ComPtr<IOVServiceManager>(static_cast<IOVServiceManager*>(new TServiceManagerDouble(g_plugInBrowser.get())));
  ComPtr<IOVPlugIn> plugIn = Load(SamplePlugInProgID);
  // The plug-in lives in a loaded module, yet the variable read here is the one it set: the test
  // program and the modules share it.
  EXPECT_EQ(GBrowserForm, g_plugInBrowser);
  ComPtr<IOVService> service = CreateOleObject(SampleServiceProgID).Query<IOVService>();
  ASSERT_TRUE(service);
  EXPECT_EQ(service->Get_ClassName(), "TSampleService");
  EXPECT_TRUE(service->ServiceInit(manager.get(), OleVariant::Null()));
  EXPECT_EQ(manager->Get_ServiceCount(), 1);
  service->AllServiceLoaded();  // already published: left alone
  // Both references have to go, the one in the list and the local one, before the plug-in is
  // destroyed. The service did not publish the browser, so its being alive does not keep the
  // value.
  browser->PlugIns.clear();
  plugIn.Reset();
  EXPECT_FALSE(GBrowserForm);  // the plug-in that published it cleared it

  // With nothing published any more, the service now does it in answer to the manager's call, and
  // so becomes the one that has to clear it.
  manager->AllServiceLoaded();
  EXPECT_EQ(GBrowserForm, g_plugInBrowser);
  manager->UserPreferencesChange();
  service->CleanUp();
  // One entry for each of the two calls above, in the order they were made.
  EXPECT_EQ(services->Traced, (std::vector<std::pair<int32_t, QString>>{{4, "preferences changed"}, {4, "cleaned up"}}));
  // The manager's list refers to the service too, so it is emptied to let the reset below release
  // the last reference.
  static_cast<TServiceManagerDouble*>(manager.get())->Services.clear();
  service.Reset();
  EXPECT_FALSE(GBrowserForm);
}

// ---- The plug-in base in this process

using TInit = std::function<void(TOVPlugIn&)>;

class TTestPlugIn : public TOVPlugIn {
  OV_CLASS(TTestPlugIn, TOVPlugIn)
 public:
  // Static because the factory creates the plug-in without arguments. Make fills it before
  // PlugInInit and empties it afterwards, so a later PlugInInit on the same object runs no lambda.
  static inline TInit Next;
  void PlugInInit(const OleVariant& browserInfos) override {
    // The base goes first so that the lambda works on an initialised plug-in. If the base throws,
    // as it does for arguments without a main window, the lambda is not reached.
    TOVPlugIn::PlugInInit(browserInfos);
    if (Next) Next(*this);
  }
};

class TTestModalForm : public TOVContainedForm {
  OV_CLASS(TTestModalForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
};
// These tests do not create the form. A verb refers to its class, and the registration has nothing
// to load.
const TFormResourceRegistration testModalResource(TTestModalForm::StaticClass(), [](TComponent&) {});

class PlugInBaseTest : public PlugInFixture {
 protected:
  // Creates the plug-in through its class factory and then follows the same steps as Load: into
  // the list first, PlugInInit second. The lambda runs before this returns and is then dropped, so
  // it may capture the test's locals by reference.
  ComPtr<IOVPlugIn> Make(TInit init) {
    TTestPlugIn::Next = std::move(init);
    ComPtr<IUnknown> object;
    EXPECT_EQ(m_factory.get()->CreateInstance(nullptr, uuidof<IUnknown>(), object.OutPtr()), S_OK);
    ComPtr<IOVPlugIn> plugIn = object.Query<IOVPlugIn>();
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(BrowserInfos());
    TTestPlugIn::Next = {};
    return plugIn;
  }

 private:
  // Declared before the factory that is built from it, so it is constructed first and destroyed
  // last.
  TComServer m_server;
  TStaticFactory<TAutoObjectFactory<TTestPlugIn>> m_factory{m_server, TGUID{}, QStringLiteral("Test.PlugIn"),
                                                            QStringLiteral("Test plug-in")};
};

TEST_F(PlugInBaseTest, OptionsDecideSingleInstanceVisibilityAndTheRest) {
  // Without options an applet allows several instances and a common tool only one; an option
  // changes that default. When both instance options are given, ovvoSingleInstance wins, as in the
  // second row.
  struct Case {
    TOVVerbOptions options;
    int32_t type;
    bool singleInstance, visible, autoExecute, system;
  } cases[] = {
      {{}, VerbTypeApplet, false, true, false, false},
      {{ovvoSingleInstance, ovvoMultipleInstance}, VerbTypeApplet, true, true, false, false},
      {{}, VerbTypeCommonTool, true, true, false, false},
      {{ovvoMultipleInstance}, VerbTypeCommonTool, false, true, false, false},
      {{ovvoHidden, ovvoAutoExecute, ovvoSystem}, VerbTypeService, false, false, true, true},
  };
  ComPtr<IOVPlugIn> plugIn = Make([&](TOVPlugIn& p) {
    // All verbs get the same GUID, so the loop below fetches them by index and not by
    // FindVerbByGUID.
    for (const Case& c : cases) p.AddVerb(QStringLiteral("{V}"), QStringLiteral("V"), {}, c.type, {}, {}, c.options, {});
  });
  for (int32_t i = 1; i <= int32_t(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i - 1];
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(i);
    EXPECT_EQ(verb->Get_IsSingleInstance(), c.singleInstance);
    EXPECT_EQ(verb->Get_Visible(), c.visible);
    EXPECT_EQ(verb->Get_AutoExecute(), c.autoExecute);
    EXPECT_EQ(verb->Get_IsSystemVerb(), c.system);
  }
}

TEST_F(PlugInBaseTest, SeparatorsMarkOnlyTheNextVerb) {
  ComPtr<IOVPlugIn> plugIn = Make([](TOVPlugIn& p) {
    // Two separators in a row leave a single mark, and the next verb uses it up: {A} is preceded
    // by a separator, {B} is not.
    p.AddSeparator();
    p.AddSeparator();
    p.AddVerb("{A}", "A", {}, VerbTypeService, {}, {}, {}, {});
    p.AddVerb("{B}", "B", {}, VerbTypeService, {}, {}, {}, {});
    p.AddSeparator();  // after the last verb: marks nothing
  });
  // Separators take no place in the list, so three of them and two verbs still count as 2.
  ASSERT_EQ(plugIn->Get_VerbCount(), 2);
  EXPECT_TRUE(plugIn->Get_Verbs(1)->Get_PrecededBySeparator());
  EXPECT_FALSE(plugIn->Get_Verbs(2)->Get_PrecededBySeparator());
}

TEST_F(PlugInBaseTest, VerbTextsFallBackToTheNameAndUpdateWithABroadcast) {
  services->Texts[5001] = "Translated name";
  ComPtr<IOVPlugIn> plugIn = Make([](TOVPlugIn& p) {
    // A number given as the name is looked up in the services' texts. The hint and the caption are
    // left empty and therefore take the name.
    p.AddVerb("{A}", 5001, {}, VerbTypeModalForm, TOVContainedFormClass::Of<TTestModalForm>(), {}, {}, {});
  });
  ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(1);
  EXPECT_EQ(verb->Get_Name(), "Translated name");
  EXPECT_EQ(verb->Get_Hint(), "Translated name");
  EXPECT_EQ(verb->Get_Caption(), "Translated name");
  // A modal verb's invoke name gets three dots after the name; its hint and caption do not.
  EXPECT_EQ(verb->Get_InvokeName(), "Translated name...");
  EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), "TTestModalForm");

  // The empty first argument leaves the name as it was, while the second replaces the hint.
  verb->UpdateInfo(OleVariant(), QStringLiteral("New hint"), OleVariant::Null());
  EXPECT_EQ(verb->Get_Name(), "Translated name");
  EXPECT_EQ(verb->Get_Hint(), "New hint");
  // One call sends one message. It carries the verb's GUID, names the plug-in and not the verb as
  // its sender, and is not meant to come back to that sender.
  const auto sent = services->On(VerbInfoChangedChannel);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.ToString(), "{A}");
  EXPECT_EQ(IdentityOf(sent[0].sender), IdentityOf(plugIn.get()));
  EXPECT_FALSE(sent[0].includeSender);
}

TEST_F(PlugInBaseTest, NamesHintsAndImagesFallBackToTheMergedPlugIn) {
  services->Texts[5002] = "Planning";
  // Each bitmap has a size of its own, so images from different sources cannot compare equal by
  // accident.
  services->Bitmaps["{OTHER}"] = QImage(4, 4, QImage::Format_ARGB32);
  services->Bitmaps["COVBMP_CMN_DEFAULT_PLUGIN_IMAGE"] = QImage(2, 2, QImage::Format_ARGB32);
  services->Bitmaps["{OWN}"] = QImage(3, 3, QImage::Format_ARGB32);
  ComPtr<IOVPlugIn> other = Make([](TOVPlugIn& p) {
    p.FName = 5002;
    p.FHint = QStringLiteral("Plans things");
    p.FGUID = QStringLiteral("{OTHER}");
  });
  // Sets no name, hint or GUID, so all it shows comes from {OTHER}.
  ComPtr<IOVPlugIn> merged = Make([](TOVPlugIn& p) { p.MergeWithPlugIn(QStringLiteral("{OTHER}")); });
  // Merged with nothing and without a bitmap under its GUID: the name stays empty and the image is
  // the default one.
  ComPtr<IOVPlugIn> plain = Make([](TOVPlugIn& p) { p.FGUID = QStringLiteral("{PLAIN}"); });
  // The fallback works for each value separately: the name and the image are its own, and only the
  // missing hint comes from {OTHER}.
  ComPtr<IOVPlugIn> own = Make([](TOVPlugIn& p) {
    p.FName = QStringLiteral("Own");
    p.FGUID = QStringLiteral("{OWN}");
    p.MergeWithPlugIn(QStringLiteral("{OTHER}"));
  });

  EXPECT_EQ(other->Get_Name(), "Planning");
  EXPECT_EQ(merged->Get_Name(), "Planning");
  EXPECT_EQ(merged->Get_Hint(), "Plans things");
  EXPECT_EQ(plain->Get_Name(), "");
  EXPECT_EQ(own->Get_Name(), "Own");
  EXPECT_EQ(own->Get_Hint(), "Plans things");

  EXPECT_EQ(merged->Get_Image(), other->Get_Image());
  EXPECT_EQ(plain->Get_Image(), services->GetBitmap("COVBMP_CMN_DEFAULT_PLUGIN_IMAGE"));
  EXPECT_EQ(own->Get_Image(), services->GetBitmap("{OWN}"));
  EXPECT_NE(own->Get_Image(), other->Get_Image());
}

TEST_F(PlugInBaseTest, AnAliasOfAMissingVerbFailsAndAddsNothing) {
  bool failed = false;
  ComPtr<IOVPlugIn> plugIn = Make([&](TOVPlugIn& p) {
    // Caught inside the lambda so that PlugInInit completes and the verb count can still be read.
    try {
      p.AliasVerb(QStringLiteral("{NOWHERE}"));
    } catch (const Exception&) {
      failed = true;
    }
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(plugIn->Get_VerbCount(), 0);
}

TEST_F(PlugInBaseTest, FailuresGoThroughTheMainWindowsSafecallTrap) {
  // The empty function adds no verbs, so even index 1 is out of range below.
  ComPtr<IOVPlugIn> plugIn = Make({});
  EXPECT_THROW(plugIn->Get_Verbs(1), EOleException);
  // The caller sees EOleException, while the report to the main window keeps the original
  // exception class and the class of the object that raised it.
  ASSERT_EQ(browser->Reports.size(), 1u);
  EXPECT_EQ(browser->Reports[0].exceptionClass, "EListError");
  EXPECT_EQ(browser->Reports[0].objectClass, "TTestPlugIn");
  EXPECT_EQ(browser->Reports[0].managerClass, "");
  // A main window missing from the arguments fails the initialisation.
  EXPECT_THROW(plugIn->PlugInInit(VarArrayOf({OleVariant(42)})), EOleException);
}

TEST_F(PlugInBaseTest, TheFirstPlugInPublishesTheMainWindowAndClearsItWhenReleased) {
  ComPtr<IOVPlugIn> first = Make({});
  ComPtr<IOVPlugIn> second = Make({});
  EXPECT_EQ(GBrowserForm, g_plugInBrowser);
  // The list's references go first, otherwise the resets below would not destroy the plug-ins.
  browser->PlugIns.clear();
  second.Reset();
  // The second plug-in found the browser already published, so its release leaves the value alone.
  EXPECT_EQ(GBrowserForm, g_plugInBrowser);
  first.Reset();
  EXPECT_FALSE(GBrowserForm);
}

}  // namespace
