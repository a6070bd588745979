// Test plug-ins for the shell: each is a table of verbs. Verbs record nothing;
// their results tell what they were given.

#include "tests/modules/TestPlugIns/TestPlugIns.h"

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "platform/registry/ComRegistration.h"
#include "platform/vcl/AppObjects.h"
#include "tests/framework/FormInterfaceDefaults.h"

// Supplies a COM server module of small plug-ins whose behaviour is set by tables of verb
// specifications. Each plug-in's constructor fills in its name, GUID and flags and adds its verbs,
// and the factories at the end offer the plug-ins under the ProgIDs the tests use. A verb answers
// its property getters from its own specification. Both ways of executing it meet in one routine,
// which words what the verb was given, broadcasts that text if the container leads to a broadcast
// service, and returns a text, Null or a minimal contained form.
OV_COM_SERVER_MODULE()

namespace {

// Form classes whose required verbs decide access.
class TNeedyForm : public TOVContainedForm {
  OV_CLASS(TNeedyForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // No table here offers this verb, so the requirement stays unmet whichever of these plug-ins are
  // loaded.
  static void RequiredGUIDs(QStringList& list) { list << MissingVerb; }
};
class TChainedForm : public TOVContainedForm {
  OV_CLASS(TChainedForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // The first entry is the verb that carries this very form class, so following the requirements
  // leads back to the start. The second leads on to TNeedyForm and its missing verb, one level
  // further down.
  static void RequiredGUIDs(QStringList& list) { list << ChainedAppletVerb << NeedyAppletVerb; }  // itself too
};
class THappyForm : public TOVContainedForm {
  OV_CLASS(THappyForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // This one can be met: the plan applet is in the tables of both planning plug-ins, with no form
  // class and so no requirements of its own.
  static void RequiredGUIDs(QStringList& list) { list << PlanAppletVerb; }
};

// What an applet verb creates, as far as the shell looks at it.
class TCreatedForm : public TImplements<TInterfacedObject, TContainedFormDefaults> {
  OV_CLASS(TCreatedForm, TInterfacedObject)
 public:
  explicit TCreatedForm(const QString& name) : m_name(name) {}
  // The comma expression assigns the name first and then returns S_OK.
  HRESULT Get_ContainedFormName(QString& value) override { return value = m_name, S_OK; }

 private:
  QString m_name;
};

// The rows below use designated initialisers, which C++ accepts only in declaration order, so
// moving a field here breaks rows that name it. Fields a row leaves out keep the defaults given
// here: a visible applet with no separator, menu or form class.
struct TVerbSpec {
  QString GUID;
  QString Caption;
  // The rows use 0 for services, 1 for applets, 2 for tools and 3 for modal verbs. Only 1 makes
  // Run create a form.
  int32_t Type = 1;
  bool Visible = true;
  bool Separator = false;
  bool AutoExecute = false;
  int32_t Access = 0;
  QString Menu = {};
  int32_t FormClass = 0;
  bool NullResult = false;
};

class TTestPlugIn;

class TTestVerb : public TImplements<TInterfacedObject, IOVPlugInVerb> {
  OV_CLASS(TTestVerb, TInterfacedObject)
 public:
  // The specification is copied, so a later rename changes this verb object alone.
  TTestVerb(TTestPlugIn* owner, const TVerbSpec& spec) : m_owner(owner), m_spec(spec) {}
  QString Get_Name() override { return m_spec.Caption; }
  // Until a hint is set, the hint follows the caption: "Plan tool" gives "Plan tool hint". An
  // empty hint passed to UpdateInfo brings this fallback back, with the new caption.
  QString Get_Hint() override { return m_hint.isEmpty() ? m_spec.Caption + QStringLiteral(" hint") : m_hint; }
  int32_t Get_VerbType() override { return m_spec.Type; }
  QString Get_GUID() override { return m_spec.GUID; }
  int32_t Get_DefaultAccessRights() override { return m_spec.Access; }
  QString Get_Caption() override { return m_spec.Caption; }
  int32_t Get_FormClass() override { return m_spec.FormClass; }
  int32_t Get_Image() override { return 0; }
  QString Get_Menu() override { return m_spec.Menu; }
  OleVariant Execute(const OleVariant& container) override { return Run(container, {}); }
  OleVariant ExecuteWithInfos(const OleVariant& container, const OleVariant& infos) override {
    // An interface has no text of its own to show, so both interface variant types get a fixed
    // wording. A string "abc" gives " with abc".
    const bool isInterface = infos.VarType() == varUnknown || infos.VarType() == varDispatch;
    return Run(container, QStringLiteral(" with ") + (isInterface ? QStringLiteral("an interface") : infos.ToString()));
  }
  // The new caption and hint, as a plug-in renames its verb.
  void UpdateInfo(const OleVariant&, const OleVariant& hint, const OleVariant& caption) override {
    // The name, the invoke name and the result text are all taken from the caption, so a rename
    // shows in each of them.
    m_spec.Caption = caption.ToString();
    m_hint = hint.ToString();
  }
  ComPtr<IOVPlugIn> Get_PlugIn() override;
  bool Get_IsAlias() override { return false; }
  ComPtr<IOVPlugInVerb> Get_OverriddenVerb() override { return {}; }
  bool Get_Visible() override { return m_spec.Visible; }
  bool Get_AutoExecute() override { return m_spec.AutoExecute; }
  bool Get_PrecededBySeparator() override { return m_spec.Separator; }
  QString Get_InvokeName() override { return m_spec.Caption; }
  bool Get_IsSingleInstance() override { return false; }
  bool Get_IsFormClassModal() override { return m_spec.Type == 3; }
  bool Get_IsSystemVerb() override { return false; }

 private:
  OleVariant Run(const OleVariant& container, const QString& withInfos) {
    // Empty and Null containers are sorted out before ToUnknown is called. They leave the target
    // null, as does a container without the IOVContainerForm interface, and the text then says
    // "nothing".
    ComPtr<IOVContainerForm> target =
        container.IsEmpty() || container.IsNull() ? nullptr : QueryTo<IOVContainerForm>(container.ToUnknown().get());
    // The cursor is read while the verb runs, so the text shows which one the caller had set. With
    // no container and cursor 0, the plan dialog gives "Plan dialog in nothing; cursor 0". The
    // infos text brings its own leading space, so %4 follows %3 directly.
    const QString text = QStringLiteral("%1 in %2; cursor %3%4")
                             .arg(m_spec.Caption, target ? target->Get_ClassName() : QStringLiteral("nothing"))
                             .arg(Screen().Cursor())
                             .arg(withInfos);
    // The broadcast comes before the result is chosen, so applets and the verb that returns Null
    // are reported too. Without a target, browser form or broadcast service it is skipped, and the
    // result stays the same.
    if (ComPtr<IOVBrowserForm> browser = target ? target->Get_BrowserForm() : nullptr)
      if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(browser.get()))
        broadcast->SendToChannel(ExecutedVerbChannel, nullptr, OleVariant(text), false);
    // This must precede the type test: the failing applet keeps the default type 1 and would
    // otherwise return a form.
    if (m_spec.NullResult) return OleVariant::Null();
    if (m_spec.Type != 1) return OleVariant(text);
    // The form's name carries the infos as well, for example "Plan applet form with abc". The cast
    // settles which interface the IUnknown pointer is taken from.
    return OleVariant(ComPtr<IUnknown>(
        static_cast<IOVContainedForm*>(new TCreatedForm(m_spec.Caption + QStringLiteral(" form") + withInfos))));
  }

  // A plain pointer, because the plug-in holds counted references to its verbs and a counted one
  // back would keep both alive for good.
  TTestPlugIn* m_owner;  // lives longer than its verbs' use
  TVerbSpec m_spec;
  QString m_hint;
};

class TTestPlugIn : public TImplements<TAutoObject, IOVPlugIn> {
  OV_CLASS(TTestPlugIn, TAutoObject)
 public:
  void PlugInInit(const OleVariant&) override {
    // The failure comes at initialisation, so creating such a plug-in still succeeds.
    if (FailInit) throw Exception(QStringLiteral("this plug-in does not start"));
  }
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    // The comparison is exact, letter case included, and the first match wins. An unknown GUID
    // gives a null pointer.
    for (const ComPtr<IOVPlugInVerb>& verb : m_verbs)
      if (verb->Get_GUID() == guid) return verb;
    return {};
  }
  int32_t Get_VerbCount() override { return int32_t(m_verbs.size()); }
  ComPtr<IOVPlugInVerb> Get_Verbs(int32_t index) override {
    // Indexes start at 1: index 1 gives m_verbs[0]. Zero, negative values and anything past the
    // count give null.
    return index >= 1 && size_t(index) <= m_verbs.size() ? m_verbs[size_t(index - 1)] : nullptr;
  }
  QString Get_Name() override { return Name; }
  QString Get_Hint() override { return Name + QStringLiteral(" hint"); }
  int32_t Get_Image() override { return 0; }
  QString Get_GUID() override { return GUID; }
  QString Get_Version() override { return QStringLiteral("1.0"); }
  bool Get_IsApplicationPlugIn() override { return false; }
  int32_t LoadBitmap(const QString&) override { return 0; }
  bool Get_Visible() override { return Visible; }
  int32_t Get_ResourceModule() override { return 0; }

 protected:
  // The order of the Add calls is the order Get_Verbs reports.
  void Add(const TVerbSpec& spec) { m_verbs.emplace_back(static_cast<IOVPlugInVerb*>(new TTestVerb(this, spec))); }

  QString Name;
  QString GUID;
  bool Visible = true;
  bool FailInit = false;

 private:
  std::vector<ComPtr<IOVPlugInVerb>> m_verbs;
};

// Defined down here because the conversion to IOVPlugIn needs the complete TTestPlugIn.
ComPtr<IOVPlugIn> TTestVerb::Get_PlugIn() { return ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(m_owner)); }

int32_t FormClassOf(const TOVContainedFormClass& formClass) { return RegisterContainedFormClass(formClass); }

class TPlanningA : public TTestPlugIn {
  OV_CLASS(TPlanningA, TTestPlugIn)
 public:
  TPlanningA() {
    Name = QStringLiteral("Planning");
    GUID = PlanningAGUID;
    // The first four rows run through types 3, 0, 2 and 1, so table order differs from type order;
    // Get_Verbs(4) gives the plan applet.
    Add({.GUID = PlanDialogVerb, .Caption = QStringLiteral("Plan dialog"), .Type = 3});
    Add({.GUID = PlanServiceVerb, .Caption = QStringLiteral("Plan service"), .Type = 0});
    Add({.GUID = PlanToolVerb, .Caption = QStringLiteral("Plan tool"), .Type = 2});
    Add({.GUID = PlanAppletVerb, .Caption = QStringLiteral("Plan applet"), .Separator = true});
    Add({.GUID = HiddenAppletVerb, .Caption = QStringLiteral("Hidden applet"), .Visible = false});
    Add({.GUID = LockedAppletVerb, .Caption = QStringLiteral("Locked applet"), .Access = 2});
    Add({.GUID = HelpAppletVerb, .Caption = QStringLiteral("Help applet"), .Menu = QStringLiteral("MHelp")});
    Add({.GUID = LostAppletVerb, .Caption = QStringLiteral("Lost applet"), .Menu = QStringLiteral("MNowhere")});
    Add({.GUID = AutoServiceVerb, .Caption = QStringLiteral("Auto service"), .Type = 0, .AutoExecute = true});
    // The form class is registered while the plug-in is being constructed, and the number that
    // returns goes into the row.
    Add({.GUID = NeedyAppletVerb, .Caption = QStringLiteral("Needy applet"), .Visible = false,
         .FormClass = FormClassOf(TOVContainedFormClass::Of<TNeedyForm>())});
    Add({.GUID = ChainedAppletVerb, .Caption = QStringLiteral("Chained applet"), .Visible = false,
         .FormClass = FormClassOf(TOVContainedFormClass::Of<TChainedForm>())});
    Add({.GUID = HappyAppletVerb, .Caption = QStringLiteral("Happy applet"), .Visible = false,
         .FormClass = FormClassOf(TOVContainedFormClass::Of<THappyForm>())});
    Add({.GUID = FailingAppletVerb, .Caption = QStringLiteral("Failing applet"), .Visible = false, .NullResult = true});
    // Any type other than 1 answers with text, so this unlisted type does too.
    Add({.GUID = OddVerb, .Caption = QStringLiteral("Odd verb"), .Type = 7, .Visible = false});
  }
};

class TPlanningB : public TTestPlugIn {
  OV_CLASS(TPlanningB, TTestPlugIn)
 public:
  TPlanningB() {
    Name = QStringLiteral("PLANNING");  // the same submenu, whatever the case
    GUID = PlanningBGUID;
    // The same GUID as in TPlanningA under another caption, so the caption tells which plug-in a
    // verb came from.
    Add({.GUID = PlanAppletVerb, .Caption = QStringLiteral("Plan applet again")});
    Add({.GUID = SecondServiceVerb, .Caption = QStringLiteral("Second service"), .Type = 0, .Separator = true});
  }
};

class TEarly : public TTestPlugIn {
  OV_CLASS(TEarly, TTestPlugIn)
 public:
  TEarly() {
    Name = QStringLiteral("Early");
    GUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A003}");
    Add({.GUID = SharedVerb, .Caption = QStringLiteral("Shared verb")});
  }
};

class TLater : public TTestPlugIn {
  OV_CLASS(TLater, TTestPlugIn)
 public:
  TLater() {
    Name = QStringLiteral("Later");
    GUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A004}");
    // Only the caption differs from TEarly's verb, which lets a test see whose was taken.
    Add({.GUID = SharedVerb, .Caption = QStringLiteral("Shared verb, later")});
  }
};

class TGhost : public TTestPlugIn {
  OV_CLASS(TGhost, TTestPlugIn)
 public:
  TGhost() {
    Name = QStringLiteral("Ghost");
    GUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A005}");
    // Here the plug-in is invisible while its verb keeps the default of visible; TQuiet has it the
    // other way round.
    Visible = false;
    Add({.GUID = GhostVerb, .Caption = QStringLiteral("Ghost verb"), .Type = 0});
  }
};

class TQuiet : public TTestPlugIn {
  OV_CLASS(TQuiet, TTestPlugIn)
 public:
  TQuiet() {
    Name = QStringLiteral("Quiet");
    GUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A006}");
    Add({.GUID = QuietVerb, .Caption = QStringLiteral("Quiet verb"), .Visible = false});
  }
};

class TFailing : public TTestPlugIn {
  OV_CLASS(TFailing, TTestPlugIn)
 public:
  TFailing() {
    Name = QStringLiteral("Failing");
    // No verbs are added, so the count is 0.
    FailInit = true;
  }
};

// Offers the system parameters verb of the object-server shell's plug-in.
class TSystemParameters : public TTestPlugIn {
  OV_CLASS(TSystemParameters, TTestPlugIn)
 public:
  TSystemParameters() {
    Name = QStringLiteral("System parameters");
    GUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A007}");
    Add({.GUID = SystemParametersVerbGUID, .Caption = QStringLiteral("System parameters"), .Type = 3});
  }
};

template <class T>
struct TPlugInFactory {
  // The short name serves as both the end of the ProgID and the description. It must match what
  // the tests pass to TestPlugInProgID.
  TPlugInFactory(const TGUID& clsid, const char* name)
      : factory(ComServer(), clsid, TestPlugInProgID(name), QLatin1String(name)) {}
  TStaticFactory<TAutoObjectFactory<T>> factory;
};

// These are namespace-scope objects, so the factories are constructed during the module's static
// initialisation. The class IDs are separate from the GUIDs the plug-ins report through Get_GUID.
const TPlugInFactory<TPlanningA> planningA(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C001}"), "PlanningA");
const TPlugInFactory<TPlanningB> planningB(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C002}"), "PlanningB");
const TPlugInFactory<TEarly> early(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C003}"), "Early");
const TPlugInFactory<TLater> later(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C004}"), "Later");
const TPlugInFactory<TGhost> ghost(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C005}"), "Ghost");
const TPlugInFactory<TQuiet> quiet(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C006}"), "Quiet");
const TPlugInFactory<TFailing> failing(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C007}"), "Failing");
const TPlugInFactory<TSystemParameters> systemParameters(TGUID::Literal("{7B2E0F30-2222-4D4E-9F00-00000000C008}"),
                                                         "SystemParameters");

}  // namespace
