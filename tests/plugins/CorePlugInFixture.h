#pragma once
// The core plug-in among doubles of the main window: services whose keyed
// store is the shell's own and whose preferences are kept by name, a browser
// that executes verbs through the plug-in that offers them, and the caller's
// window.

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <cmath>

#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "shell/OVSysInfos_O.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/OptionsFormsDoubles.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/osframework/AppletSurroundings.h"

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
  // The start plus at least one whole day, as the intl service counts.
  double RoundUpToWholeDays(double start, double end) override {
    return start + std::max(1.0, std::ceil(end - start));
  }
  // Preferences named by text live in Named; numbered ones as the base keeps them.
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    if (id.VarType() != varOleStr) return TOptionsServicesDouble::GetPreference(id, value);
    value = Named.value(id.ToString());
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    if (id.VarType() != varOleStr) return TOptionsServicesDouble::SetPreference(id, value);
    Named[id.ToString()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    if (id.VarType() != varOleStr) return TOptionsServicesDouble::GetPreferenceDef(id, defaultValue, value);
    value = Named.value(id.ToString());
    if (value.isEmpty()) value = defaultValue;  // as the service: empty is unset
    return S_OK;
  }
  HRESULT IsPreferenceDisabled(const QString& name, bool& value) override {
    value = Disabled.contains(name);
    return S_OK;
  }

  QHash<QString, QString> Named;
  QSet<QString> Disabled;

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

inline const TFormResourceRegistration coreHostResource(TCoreHostForm::StaticClass(), [](TComponent&) {});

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
