// The core plug-in among doubles of the main window: its verbs, the
// service-parameter editor map and the preferences page in the shell's own
// store, the options objects its service verbs aggregate into a caller's
// controller, and the forms of the verbs whose applets come later.

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <span>

#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCoreLaterForms_FRM.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "shell/OVSysInfos_O.h"
#include "tests/framework/OptionsFormsDoubles.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/data/DemoFixture.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

const QString PreferencesPagesKey = QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}");
const QString EditorKeyPrefix = QStringLiteral("{0AA61069-D56B-11D2-9BE3-00805F4955AC}");
const QString DefaultEditorKey = EditorKeyPrefix + QStringLiteral("Default");

}  // namespace

// Services whose keyed store and page lists are the shell's sys-infos object.
class TCoreServices : public TOptionsServicesDouble {
  OV_CLASS(TCoreServices, TOptionsServicesDouble)
 public:
  TCoreServices() {
    Texts = ReadStringTable(QStringLiteral(OV_CORE_STRINGS));
    auto* controller = new TOVFormControler(nullptr);
    new TOVSysInfosInnerObject(controller, [] { return QString(); });
    m_storeHold = controller->GetUnknown();
    controller->ClearSelfReference();
    Store = QueryTo<IOVSysInfosService>(m_storeHold.get());
  }
  void SetAppRegistryValue(const QString& key, const OleVariant& value) override {
    Store->SetAppRegistryValue(key, value);
  }
  OleVariant GetAppRegistryValue(const QString& key) override { return Store->GetAppRegistryValue(key); }
  void RegisterPreferencesPage(const QString& verbGUID) override { Store->RegisterPreferencesPage(verbGUID); }
  // A verb's failure report, of which the tests show the reason alone.
  QString FmtStr(const QString&, const OleVariant& params) override { return params.GetElement(2).ToString(); }

  ComPtr<IOVSysInfosService> Store;

 private:
  ComPtr<IUnknown> m_storeHold;
};

// Executes a verb through the plug-in that offers it, as the program does.
class TCoreBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TCoreBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    if (!plugIn) return OleVariant::Null();
    return plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container)));
  }
};

inline ComPtr<IOVBrowserForm> g_coreBrowser;

// The caller's window: the forms it gets go into one panel.
class TCoreHostForm : public TOVContainerForm {
  OV_CLASS(TCoreHostForm, TOVContainerForm)
 public:
  explicit TCoreHostForm(TComponent* owner) : TOVContainerForm(owner), Panel(new TPanel(this)) {
    new TOVContainerFormInnerObject(FormControler());
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 400, 300);
  }
  TWinControl* GetContainedFormWinControlByType(int32_t) override { return Panel; }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\CoreHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_coreBrowser; }
  TPanel* Panel;
};

namespace {
const TFormResourceRegistration coreHostResource(TCoreHostForm::StaticClass(), [](TComponent&) {});
}  // namespace

class CorePlugInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TCoreServices;
    m_servicesHold = services->GetUnknown();
    browser = new TCoreBrowser(services->GetUnknown());
    g_coreBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TCoreHostForm>(nullptr);
    host->Show();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    core = new TOVCorePlugIn;
    coreHold = ComPtr<IOVPlugIn>(core->Intf());
  }
  void TearDown() override {
    for (QPointer<TOVContainedForm>& form : m_made)
      if (ComPtr<IOVContainedForm> contained = form ? form->ContainedInterface() : nullptr) contained->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    browser->PlugIns.clear();
    m_hook.reset();
    host->Free();
    coreHold.Reset();
    g_coreBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    EXPECT_EQ(Dialogs, QStringList());
  }

  void Start() { StartPlugIn(coreHold); }
  void StartPlugIn(const ComPtr<IOVPlugIn>& plugIn) {
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(VarArrayOf({OleVariant(g_coreBrowser)}));
  }
  IOVContainerForm* HostContainer() const {
    return QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()).get();
  }
  OleVariant Host() const { return OleVariant(ComPtr<IOVContainerForm>(HostContainer())); }
  template <class I>
  ComPtr<I> OnHost() const {
    return QueryTo<I>(host->FormControler()->GetUnknown());
  }
  // The form the verb made into the host, closed at the end of the test.
  TOVContainedForm* Execute(const QString& verbGUID) {
    const OleVariant identity = coreHold->FindVerbByGUID(verbGUID)->Execute(Host());
    TOVContainedForm* made = identity.IsNull() ? nullptr : FormOf(identity);
    m_made.emplace_back(made);
    return made;
  }

  TCoreServices* services = nullptr;
  TCoreBrowser* browser = nullptr;
  TCoreHostForm* host = nullptr;
  TOVCorePlugIn* core = nullptr;
  ComPtr<IOVPlugIn> coreHold;
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::vector<QPointer<TOVContainedForm>> m_made;
};

// ---- The plug-in object

namespace {
struct TVerbRow {
  QString guid, name, formClass;
};
const TVerbRow VerbTable[] = {
    {"{922566C0-680D-11D1-BC3D-00805F536E80}", "Resource Selector", "TOVResourcePicker"},
    {"{A4C8E45D-7329-11D1-A152-006097B00670}", "Item Selector", "TOVItemPickerForm"},
    {"{318B33A1-8E94-11D1-BC57-00805F53AE3F}", "Site Selector", "TOVSitePicker"},
    {"{61E8C0A0-A31A-11D1-BC4F-00805F53AEEF}", "Sourcing Processes Selector", "TOVSourcingProcessPickerForm"},
    {"{73661E20-9111-11D1-BC5A-00805F53AE3F}", "Setup Selector", "TOVSetupClassPicker"},
    {"{DC6A3AB1-A983-11D2-BCEC-00805F53AE3F}", "Business Partners Selector", "TOVBusinessPartnerPickerForm"},
    {"{9E7AC5D0-FC78-11D1-BC97-00805F53AE3F}", "Operations Grid", "TOVOperationGridForm"},
    {"{277D0731-2177-11D2-BC5E-0008C7A08605}", "Bill of Material Grid", "TOVBillOfMaterialGridForm"},
    {"{FAF67730-436F-11D2-BCB6-00805F53AE3F}", "Integration Service Parameters Editor",
     "TOVIntegrationServiceParametersForm"},
    {"{FAF67732-436F-11D2-BCB6-00805F53AE3F}", "Default Service Parameters Viewer", "TOVDefaultServiceParametersForm"},
    {"{5269EB80-5FED-11D3-9A7B-0004AC961483}", "Generate Buckets Service",
     "TOVGenerateBucketPeriodsServiceParametersForm"},
    {"{0E6C1931-5CC1-11D2-8FA3-0008C70A56B5}", "Horizon Options (Service)", ""},
    {"{058987C5-5A0A-11D2-8FA3-0008C70A56B5}", "Horizon Options", "TOVHorizonOptionsInnerForm"},
    {"{7FEA9C21-5E23-11D2-9BCE-00805F4955AC}", "Lateness (Preferences)", "TOVLatenessPreferencesForm"},
    {"{79DC4E21-690D-11D2-9BCF-00805F4955AC}", "Constraints (Preferences)", "TOVConstraintPreferencesForm"},
    {"{F31463E0-6DDE-11D2-9BCF-00805F4955AC}", "Orders (Preferences)", "TOVOrderPreferencesForm"},
    {"{A41474B0-AB01-11D2-BC8E-0008C710586E}", "Color Options (Service)", ""},
    {"{A41474B1-AB01-11D2-BC8E-0008C710586E}", "Color Options", "TOVColorOptionsInnerForm"},
    {"{8C1DCCF2-5876-11D2-9BCE-00805F4955AC}", "Colors (Preferences)", "TOVColorPreferencesForm"},
};

// The form a verb made: of its class, saying that it is not built yet.
void ExpectNotBuiltForm(TOVContainedForm* form, const QString& formClass) {
  ASSERT_TRUE(form);
  EXPECT_EQ(form->ClassName(), formClass);
  auto* notice = dynamic_cast<TLabel*>(form->FindComponent(u"NotBuiltLabel"));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Caption(), CoreNotBuiltText);
  EXPECT_TRUE(notice->isVisible());
}
}  // namespace

TEST_F(CorePlugInTest, DeclaresNineteenHiddenVerbsInTableOrderAndIsItselfHidden) {
  Start();
  EXPECT_EQ(core->Get_Name(), QStringLiteral("Quorvin Core"));
  EXPECT_EQ(core->Get_Hint(), QStringLiteral("Quorvin Core"));  // no hint: the name
  EXPECT_EQ(core->Get_GUID(), QStringLiteral("{041AB681-2023-11D3-BD27-00805F53AE3F}"));
  EXPECT_FALSE(core->Get_Visible());
  EXPECT_FALSE(core->Get_IsApplicationPlugIn());

  ASSERT_EQ(core->Get_VerbCount(), 19);
  for (int32_t n = 1; n <= 19; ++n) {
    const TVerbRow& row = VerbTable[n - 1];
    SCOPED_TRACE(row.name.toStdString());
    ComPtr<IOVPlugInVerb> verb = core->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), row.name);
    EXPECT_EQ(verb->Get_VerbType(), row.formClass.isEmpty() ? VerbTypeService : VerbTypeApplet);
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), row.formClass);
    EXPECT_FALSE(verb->Get_Visible());
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_FALSE(verb->Get_PrecededBySeparator());
    EXPECT_FALSE(verb->Get_IsSingleInstance());
    EXPECT_FALSE(verb->Get_IsSystemVerb());
    EXPECT_FALSE(verb->Get_AutoExecute());
    if (n < 19) {
      EXPECT_EQ(verb->Get_Caption(), row.name);
      EXPECT_EQ(verb->Get_Hint(), row.name);
    }
    EXPECT_EQ(core->FindVerbByGUID(row.guid).get(), verb.get());
  }
  EXPECT_EQ(core->Get_Verbs(19)->Get_Caption(), QStringLiteral("Colors"));
  EXPECT_EQ(core->Get_Verbs(19)->Get_Hint(), QStringLiteral("Select application-wide color preferences."));
  EXPECT_EQ(core->HorizonServiceVerb(), 12);
  EXPECT_EQ(core->ColorServiceVerb(), 17);
}

TEST_F(CorePlugInTest, TheEditorMapAnswersByExactKeyAndTheLastWriterWins) {
  // A plug-in loaded earlier wrote the default editor; the core plug-in, later, replaces it.
  const OleVariant earlier(QStringLiteral("{C0000000-0000-0000-0000-000000000001}"));
  services->Store->SetAppRegistryValue(DefaultEditorKey, earlier);
  Start();
  const struct {
    QString service, verb;
  } entries[] = {
      {"Default", "{FAF67732-436F-11D2-BCB6-00805F53AE3F}"},
      {"Halvresk Integration Service", "{FAF67730-436F-11D2-BCB6-00805F53AE3F}"},
      {"BR: Generate all buckets", "{5269EB80-5FED-11D3-9A7B-0004AC961483}"},
  };
  for (const auto& entry : entries) {
    const OleVariant value = services->Store->GetAppRegistryValue(EditorKeyPrefix + entry.service);
    EXPECT_EQ(value.VarType(), varOleStr) << entry.service.toStdString();
    EXPECT_EQ(value.ToString(), entry.verb) << entry.service.toStdString();
  }
  for (const QString& otherCase : {EditorKeyPrefix + QStringLiteral("default"),
                                   EditorKeyPrefix.toLower() + QStringLiteral("Default"),
                                   EditorKeyPrefix + QStringLiteral("br: generate all buckets")})
    EXPECT_TRUE(services->Store->GetAppRegistryValue(otherCase).IsEmpty()) << otherCase.toStdString();

  // A plug-in loaded after the core plug-in replaces its value in turn.
  services->Store->SetAppRegistryValue(DefaultEditorKey, earlier);
  EXPECT_EQ(services->Store->GetAppRegistryValue(DefaultEditorKey), earlier);
}

TEST_F(CorePlugInTest, TheColourPreferencesPageIsListedOnceHoweverOftenItIsRegistered) {
  const QString earlierPage = QStringLiteral("{C0000000-0000-0000-0000-000000000002}");
  services->Store->RegisterPreferencesPage(earlierPage);
  Start();
  // A second plug-in object initialised on the same store registers the page again.
  StartPlugIn(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn)));
  EXPECT_EQ(services->Store->GetAppRegistryValue(PreferencesPagesKey).ToString(),
            earlierPage + ColorPreferencesVerbGUID);
}

TEST_F(CorePlugInTest, InitialisationFailsWithoutTheSysInfosService) {
  auto* bare = new TFormBrowserDouble(nullptr);
  ComPtr<IOVBrowserForm> bareHold(static_cast<IOVBrowserForm*>(bare));
  ComPtr<IOVPlugIn> plugIn(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
  EXPECT_ANY_THROW(plugIn->PlugInInit(VarArrayOf({OleVariant(bareHold)})));
  GBrowserForm.Reset();
}

// ---- The service verbs

TEST_F(CorePlugInTest, TheServiceVerbsMakeTheirOptionsAvailableFromTheCallersController) {
  Start();
  EXPECT_FALSE(OnHost<IOVHorizonOptions>());
  EXPECT_FALSE(OnHost<IOVOptions>());

  EXPECT_TRUE(g_coreBrowser->ExecuteVerb(HorizonServiceVerbGUID, HostContainer()).IsNull());
  ComPtr<IOVHorizonOptions> horizon = OnHost<IOVHorizonOptions>();
  ASSERT_TRUE(horizon);
  EXPECT_TRUE(OnHost<IOVOptions>());
  EXPECT_FALSE(OnHost<IOVColorOptions>());
  // The object belongs to the caller: it answers for the caller's identity.
  EXPECT_EQ(IdentityOf(horizon.get()).get(), IdentityOf(host->FormControler()->GetUnknown()).get());
  EXPECT_EQ(horizon->Get_Mode(), 1);
  EXPECT_EQ(horizon->Get_RelativeGroupMode(), ovgrOneMonth);
  EXPECT_EQ(horizon->Get_RelativeQuantity(), 1);
  EXPECT_DOUBLE_EQ(horizon->Get_AbsoluteEnd() - horizon->Get_AbsoluteStart(), 30.0);
  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(36535);
  horizon->Set_AbsoluteEnd(36545);
  EXPECT_EQ(horizon->Get_Mode(), 0);
  EXPECT_EQ(horizon->Get_StartDate(), 36535);
  EXPECT_EQ(horizon->Get_EndDate(), 36545);

  EXPECT_TRUE(g_coreBrowser->ExecuteVerb(ColorServiceVerbGUID, HostContainer()).IsNull());
  ComPtr<IOVColorOptions> colors = OnHost<IOVColorOptions>();
  ASSERT_TRUE(colors);
  EXPECT_EQ(OnHost<IOVHorizonOptions>().get(), horizon.get());  // the horizon stays
  EXPECT_EQ(colors->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 1), 0);
  EXPECT_EQ(colors->RegisterColor(QStringLiteral("Lines"), QStringLiteral("Lines"), 0x00FF00, false, 2), 1);
  colors->Set_Color(1, 0x0000FF);
  TColor found = -1;
  colors->Get_ColorByName(QStringLiteral("LINES"), found);
  EXPECT_EQ(found, 0x0000FF);
  EXPECT_EQ(colors->Get_DefaultColor(1), 0x00FF00);
  colors->UnregisterColor(QStringLiteral("bars"));
  EXPECT_EQ(colors->Get_Count(), 1);
  EXPECT_EQ(colors->Get_Name(0), QStringLiteral("Lines"));
  EXPECT_THROW(colors->Get_Color(1), EOleException);
}

TEST_F(CorePlugInTest, ExecuteServiceOfAnAppletVerbDoesNothing) {
  Start();
  const int childrenBefore = int(host->Panel->children().size());
  for (int32_t n = 1; n <= core->Get_VerbCount(); ++n) {
    if (n == core->HorizonServiceVerb() || n == core->ColorServiceVerb()) continue;
    EXPECT_TRUE(core->ExecuteService(n, HostContainer()).IsNull()) << n;
  }
  EXPECT_FALSE(OnHost<IOVHorizonOptions>());
  EXPECT_FALSE(OnHost<IOVColorOptions>());
  EXPECT_FALSE(OnHost<IOVOptions>());
  EXPECT_EQ(int(host->Panel->children().size()), childrenBefore);
}

TEST_F(CorePlugInTest, AServiceVerbWithoutACallersFormFails) {
  Start();
  for (int32_t verb : {core->HorizonServiceVerb(), core->ColorServiceVerb()}) {
    try {
      core->ExecuteService(verb, nullptr);
      ADD_FAILURE() << "executed without a form: " << verb;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("need the form of the applet"))) << e.Message().toStdString();
    }
  }
}

// ---- The forms of the applets that come later

// The editors and pages (verbs 9 to 19) go into any container.
TEST_F(CorePlugInTest, EachEditorAndPageVerbOpensAFormOfItsClassThatSaysItIsNotAvailable) {
  Start();
  for (const TVerbRow& row : std::span(VerbTable).subspan(8)) {
    if (row.formClass.isEmpty()) continue;
    SCOPED_TRACE(row.name.toStdString());
    ExpectNotBuiltForm(Execute(row.guid), row.formClass);
  }
}

// The selectors and grids (verbs 1 to 8) are data applets: they go into a
// view of a scenario document of the small demo database.
using CoreDataAppletsTest = TPlugInViewFixture<TOVCorePlugIn, TCoreServices, TCoreBrowser>;

TEST_F(CoreDataAppletsTest, EachSelectorAndGridVerbOpensADataAppletOfItsClassThatSaysItIsNotAvailable) {
  for (const TVerbRow& row : std::span(VerbTable).first(8)) {
    // Built: test_selectors opens it.
    if (row.guid == QStringLiteral("{A4C8E45D-7329-11D1-A152-006097B00670}") ||
        row.guid == QStringLiteral("{922566C0-680D-11D1-BC3D-00805F536E80}") ||
        row.guid == QStringLiteral("{318B33A1-8E94-11D1-BC57-00805F53AE3F}") ||
        row.guid == QStringLiteral("{61E8C0A0-A31A-11D1-BC4F-00805F53AEEF}") ||
        row.guid == QStringLiteral("{73661E20-9111-11D1-BC5A-00805F53AE3F}") ||
        row.guid == QStringLiteral("{DC6A3AB1-A983-11D2-BCEC-00805F53AE3F}"))
      continue;
    SCOPED_TRACE(row.name.toStdString());
    TOVContainedForm* form = Execute(row.guid);
    ExpectNotBuiltForm(form, row.formClass);
    EXPECT_TRUE(dynamic_cast<TOVDataAppletForm*>(form));
    if (form) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(services->Logged, (std::vector<std::pair<int32_t, QString>>{}));
}
