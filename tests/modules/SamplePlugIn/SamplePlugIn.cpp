// A sample plug-in module: one verb of each type, and a second plug-in that
// aliases the first one's applet and overrides its service.

#include "tests/modules/SamplePlugIn/SamplePlugIn.h"

#include "tests/modules/SamplePlugIn/SampleMasterDetailApplets.h"

#include <QtCore/QTimer>
#include <utility>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "framework/OVCompoundForm_FRM.h"
#include "foundation/OVTests_TLB.h"
#include "framework/OVPlugIn_CO.h"
#include "platform/registry/ComRegistration.h"

// Plug-ins describe themselves and list their verbs in PlugInInit; a verb leads to a form class
// or, for a service, to ExecuteService. The form classes have their form resources registered
// beside them, and static factories publish the plug-ins on the module's class server. Alias and
// override plug-ins name another plug-in's verb by the same constant it was added with. The
// applets near the end share one self-test base and differ by its two flags or by throwing, which
// gives the auto-test tools a pass, a false answer, a late exception, a failed creation and a
// refused close.
OV_COM_SERVER_MODULE()

namespace {

// An applet's COM face as far as verbs use it: activation shows in the caption.
class TSampleAppletInner : public TOVContainedFormSlots<TOVCompoundFormInnerObject, IOVAppletForm> {
  OV_CLASS(TSampleAppletInner, TOVCompoundFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  // The qualified call picks the base class's answer; without the qualifier the method would call
  // itself without end.
  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override {
    return TOVCompoundFormInnerObject::Get_TopMostCompoundForm();
  }
  void ToolbarButtonClick(int32_t, bool) override {}
  // The caption is the one trace an activation leaves. Without a contained form the call does
  // nothing.
  void ActivateApplet() override {
    if (TOVContainedForm* form = GetContainedForm()) form->SetCaption(SampleActivatedCaption);
  }
  // From here on the setters drop their value and the matching getters keep answering false:
  // Set_Isolated(true) followed by Get_Isolated() still gives false. Verbs don't depend on this
  // state.
  bool Get_LockChannelCaller() override { return false; }
  void Set_LockChannelCaller(bool) override {}
  bool Get_Isolated() override { return false; }
  void Set_Isolated(bool) override {}
  bool Get_IsolationToggleEnabled() override { return false; }
  void Set_IsolationToggleEnabled(bool) override {}
  bool Get_Constructed() override { return false; }
  void Set_Constructed(bool) override {}
  void SimulateUserPreferencesChange() override {}
  bool AutoTest(int32_t) override { return true; }
  bool Get_NeedsRefreshing() override { return false; }
  void Set_NeedsRefreshing(bool) override {}
  bool Get_CanAddToCaption() override { return false; }
  void Set_CanAddToCaption(bool) override {}
};

class TSampleAppletForm : public TOVCompoundForm {
  OV_CLASS(TSampleAppletForm, TOVCompoundForm)
 public:
  // FormType is set in the body, so it takes effect after the base constructor has run.
  explicit TSampleAppletForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) { FormType = FormTypeApplet; }
  // The inner object is attached through the form's controler. No pointer to it is kept here, so
  // this class must not be relied on to delete it.
  void CreateInnerObjects() override { new TSampleAppletInner(FormControler()); }
};

class TSampleToolForm : public TOVCommonToolForm {
  OV_CLASS(TSampleToolForm, TOVCommonToolForm)
 public:
  using TOVCommonToolForm::TOVCommonToolForm;
};

class TSampleModalForm : public TOVContainedForm {
  OV_CLASS(TSampleModalForm, TOVContainedForm)
 public:
  explicit TSampleModalForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeModal; }
  // Both parameters are written whatever they held before, so the dialog starts undocked and may
  // float.
  void SetInitialEmbedding(bool& docked, bool& canFloat) override {
    docked = false;
    canFloat = true;
  }
  // A plain inner object will do here, as a dialog needs none of the applet interface that
  // TSampleAppletInner adds.
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
};

class TSampleFailingForm : public TOVContainedForm {
  OV_CLASS(TSampleFailingForm, TOVContainedForm)
 public:
  // The base part is complete when this throws, so it is destroyed again during unwinding, while
  // this class's own destructor never runs. Opening the verb therefore fails before any form
  // exists.
  explicit TSampleFailingForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
    throw Exception(QStringLiteral("the sample form cannot be made"));
  }
};

// These forms have no components to set up, so the resource functions are empty. The registrations
// still tie a form resource to each class.
const TFormResourceRegistration appletResource(TSampleAppletForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration toolResource(TSampleToolForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration modalResource(TSampleModalForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration failingResource(TSampleFailingForm::StaticClass(), [](TComponent&) {});

class TSamplePlugIn : public TOVPlugIn {
  OV_CLASS(TSamplePlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    // The base initialisation comes first, so the name, hint and GUID set below replace whatever
    // it left in them.
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample plug-in");
    FHint = QStringLiteral("Shows one verb of each type");
    FGUID = SamplePlugInGUID;
    const QString menu = QStringLiteral("Samples");
    // A service has no form, so the form class stays empty and the work is done in ExecuteService.
    AddVerb(SampleServiceVerb, QStringLiteral("Sample service"), {}, VerbTypeService, {}, {}, {}, menu);
    AddSeparator();
    AddVerb(SampleAppletVerb, QStringLiteral("Sample applet"), QStringLiteral("Opens the sample applet"),
            VerbTypeApplet, TOVContainedFormClass::Of<TSampleAppletForm>(), {}, {ovvoSingleInstance}, menu);
    AddVerb(SampleToolVerb, QStringLiteral("Sample tool"), {}, VerbTypeCommonTool,
            TOVContainedFormClass::Of<TSampleToolForm>(), {}, {}, menu);
    AddSeparator();
    AddVerb(SampleModalVerb, QStringLiteral("Sample dialog"), {}, VerbTypeModalForm,
            TOVContainedFormClass::Of<TSampleModalForm>(), QStringLiteral("Sample dialog caption"),
            {ovvoMultipleInstance}, menu);
    // This verb leads to the form whose constructor throws. It is added like a normal applet, so
    // the failure shows when the verb is run and not while the plug-in loads.
    AddVerb(SampleFailingVerb, QStringLiteral("Failing applet"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TSampleFailingForm>(), {}, {ovvoHidden, ovvoSystem}, menu);
  }
  // With verb number 3 and a null container the text is "service 3 of", the plug-in's name and "in
  // no container". The last two values are filled in by one arg call, so a percent marker inside
  // the name is not taken for a place to fill.
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container) override {
    return QStringLiteral("service %1 of %2 in %3")
        .arg(verbNumber)
        .arg(Get_Name(), container ? container->Get_ClassName() : QStringLiteral("no container"));
  }
};

// Loaded after the sample plug-in: aliases its applet, overrides its service.
class TSampleAliasPlugIn : public TOVPlugIn {
  OV_CLASS(TSampleAliasPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample alias plug-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A002}");
    // The alias takes no form class, as it refers to the applet verb added by the sample plug-in.
    // The service is overridden with an empty form class, because its replacement is the
    // ExecuteService below.
    AliasVerb(SampleAppletVerb);
    OverrideVerb(SampleServiceVerb, {});
  }
  // The wording differs from the sample plug-in's answer, so the result alone tells which of the
  // two ran.
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm*) override {
    return QStringLiteral("overridden service %1").arg(verbNumber);
  }
};

// The template argument must be the class registered beside it, because the resource function
// casts the new form to that type without a check.
const TFormResourceRegistration sitesResource(TSampleSitesApplet::StaticClass(),
                                              SampleMasterDetailResource<TSampleSitesApplet>);
const TFormResourceRegistration siteStockResource(TSampleSiteStockApplet::StaticClass(),
                                                  SampleMasterDetailResource<TSampleSiteStockApplet>);

// The master-detail applets, in a plug-in of their own.
class TSampleMasterDetailPlugIn : public TOVPlugIn {
  OV_CLASS(TSampleMasterDetailPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample master-detail plug-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A003}");
    const QString menu = QStringLiteral("Samples");
    AddVerb(SampleSitesVerb, QStringLiteral("Sites"), QStringLiteral("Opens the sites"), VerbTypeApplet,
            TOVContainedFormClass::Of<TSampleSitesApplet>(), {}, {ovvoMultipleInstance}, menu);
    // This applet requires one site from its master, which the sites applet above can publish.
    // Both verbs allow several instances.
    AddVerb(SampleSiteStockVerb, QStringLiteral("Site stock"), QStringLiteral("Shows the stock of a site"),
            VerbTypeApplet, TOVContainedFormClass::Of<TSampleSiteStockApplet>(), {}, {ovvoMultipleInstance}, menu);
  }
};

// The factory's class id, ending in C003, is what the object is made by; it is distinct from the
// GUID ending in A003 that the plug-in reports about itself. The other plug-ins keep the same
// split.
const TStaticFactory<TAutoObjectFactory<TSampleMasterDetailPlugIn>> masterDetailFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C003}"), SampleMasterDetailPlugInProgID,
    QStringLiteral("Sample master-detail plug-in"));
const TStaticFactory<TAutoObjectFactory<TSamplePlugIn>> plugInFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C001}"), SamplePlugInProgID,
    QStringLiteral("Sample plug-in"));
const TStaticFactory<TAutoObjectFactory<TSampleAliasPlugIn>> aliasFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C002}"), SampleAliasPlugInProgID,
    QStringLiteral("Sample alias plug-in"));

// ---- Applets for the auto-test tools

// Its self test answers SelfTestResult; with PostFailure it also posts an
// exception that reaches the application once events run.
class TSampleSelfTestApplet : public TOVAppletForm {
  OV_CLASS(TSampleSelfTestApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  // The zero timer fires after this method has returned, so a tool gets the answer first and meets
  // the exception only when events run. With the applet as the timer's context, nothing is thrown
  // if the applet is destroyed before then.
  bool AutoTest(int32_t) override {
    if (PostFailure) QTimer::singleShot(0, this, [] { throw Exception(SamplePostedFailure); });
    return SelfTestResult;
  }
  // Descendants change these two in their constructor bodies, which run after the defaults are
  // set.
  bool SelfTestResult = true;
  bool PostFailure = false;
};

class TSamplePostingApplet : public TSampleSelfTestApplet {
  OV_CLASS(TSamplePostingApplet, TSampleSelfTestApplet)
 public:
  // SelfTestResult stays true, so the self test itself passes and the failure shows only through
  // the posted exception.
  explicit TSamplePostingApplet(const TOVContainedFormArgs& args) : TSampleSelfTestApplet(args) { PostFailure = true; }
};

class TSampleFalseApplet : public TSampleSelfTestApplet {
  OV_CLASS(TSampleFalseApplet, TSampleSelfTestApplet)
 public:
  // The self test answers false without raising anything, which keeps a plain failure apart from
  // an exception.
  explicit TSampleFalseApplet(const TOVContainedFormArgs& args) : TSampleSelfTestApplet(args) {
    SelfTestResult = false;
  }
};

class TSampleRaisingApplet : public TSampleSelfTestApplet {
  OV_CLASS(TSampleRaisingApplet, TSampleSelfTestApplet)
 public:
  // Creation fails here, so AutoTest is never reached for this class.
  explicit TSampleRaisingApplet(const TOVContainedFormArgs& args) : TSampleSelfTestApplet(args) {
    throw Exception(QStringLiteral("the raising applet cannot be made"));
  }
};

class TSampleCloseRaisingApplet : public TSampleSelfTestApplet {
  OV_CLASS(TSampleCloseRaisingApplet, TSampleSelfTestApplet)
 public:
  using TSampleSelfTestApplet::TSampleSelfTestApplet;
  // Refuses the first close only.
  void BeforeClose() override {
    // The base class's part runs on every attempt, the refused one included.
    TSampleSelfTestApplet::BeforeClose();
    // The exchange sets the flag before the throw and hands back its old value. The first call
    // sees false and throws; the second sees true and lets the close go on.
    if (!std::exchange(m_refused, true)) throw Exception(QStringLiteral("the applet refuses to close"));
  }

 private:
  bool m_refused = false;
};

const TFormResourceRegistration selfTestResource(TSampleSelfTestApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration postingResource(TSamplePostingApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration falseResource(TSampleFalseApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration raisingResource(TSampleRaisingApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration closeRaisingResource(TSampleCloseRaisingApplet::StaticClass(), [](TComponent&) {});

class TSampleSelfTestPlugIn : public TOVPlugIn {
  OV_CLASS(TSampleSelfTestPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample self-test plug-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A201}");
    // Four verbs share this form class, so they differ in their options and access rights and not
    // in how their self test behaves.
    const auto applet = TOVContainedFormClass::Of<TSampleSelfTestApplet>();
    AddVerb(SamplePassingVerb, QStringLiteral("Passing applet"), {}, VerbTypeApplet, applet, {}, {}, {});
    AddVerb(SamplePostingVerb, QStringLiteral("Posting applet"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TSamplePostingApplet>(), {}, {}, {});
    AddVerb(SampleSharedVerb, QStringLiteral("Shared applet"), {}, VerbTypeApplet, applet, {}, {}, {});
    AddVerb(SampleHiddenVerb, QStringLiteral("Hidden applet"), {}, VerbTypeApplet, applet, {}, {ovvoHidden}, {});
    // The number AddVerb returns is kept, since the access rights are asked for by number and not
    // by the constant used to add the verb.
    m_locked = AddVerb(SampleLockedVerb, QStringLiteral("Locked applet"), {}, VerbTypeApplet, applet, {}, {}, {});
  }
  // For other verbs the rights are left as they were passed in.
  void OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) override {
    if (verbNumber == m_locked) rights = 2;
  }

 private:
  // Zero until PlugInInit has added the locked verb.
  int32_t m_locked = 0;
};

class TSampleSelfTestOverridePlugIn : public TOVPlugIn {
  OV_CLASS(TSampleSelfTestOverridePlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample self-test override plug-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A202}");
    // The replacement is the same form class that the verb was added with, so the shared applet
    // passes its self test with or without this plug-in.
    OverrideVerb(SampleSharedVerb, TOVContainedFormClass::Of<TSampleSelfTestApplet>());
  }
};

class TSampleSelfTestFaultsPlugIn : public TOVPlugIn {
  OV_CLASS(TSampleSelfTestFaultsPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Sample self-test faults plug-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A203}");
    // The three verbs fail at different stages: in the self test's answer, while the form is made,
    // and when it is closed.
    AddVerb(SampleFalseVerb, QStringLiteral("False applet"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TSampleFalseApplet>(), {}, {}, {});
    AddVerb(SampleRaisingVerb, QStringLiteral("Raising applet"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TSampleRaisingApplet>(), {}, {}, {});
    AddVerb(SampleCloseRaisingVerb, QStringLiteral("Close-raising applet"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TSampleCloseRaisingApplet>(), {}, {}, {});
  }
};

// Separate factories let the passing verbs be loaded without the override or the faults.
const TStaticFactory<TAutoObjectFactory<TSampleSelfTestPlugIn>> selfTestFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C201}"), SampleSelfTestPlugInProgID,
    QStringLiteral("Sample self-test plug-in"));
const TStaticFactory<TAutoObjectFactory<TSampleSelfTestOverridePlugIn>> selfTestOverrideFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C202}"), SampleSelfTestOverridePlugInProgID,
    QStringLiteral("Sample self-test override plug-in"));
const TStaticFactory<TAutoObjectFactory<TSampleSelfTestFaultsPlugIn>> selfTestFaultsFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-1111-4C3D-9E8F-00000000C203}"), SampleSelfTestFaultsPlugInProgID,
    QStringLiteral("Sample self-test faults plug-in"));

}  // namespace
