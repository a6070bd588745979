#pragma once
// Doubles for dialogs and option pages: a preferences service, a main window
// that executes page verbs into the container it is given (as the plug-in's
// verb does) and answers which verbs the user may use, an applet that owns
// dialogs, the host they live in, and option and preferences pages.

#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVOptionsForm_FRM.h"
#include "framework/OVOptionsInnerForm_FRM.h"
#include "framework/OVPreferencesForm_FRM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/ContainedFormDoubles.h"

// Preferences by id as text; ResetToDefaults puts back Defaults.
class TOptionsServicesDouble : public TImplements<TFormServicesDouble, IOVPreferencesService> {
  OV_CLASS(TOptionsServicesDouble, TFormServicesDouble)
 public:
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    value = Preferences.value(id.ToInteger());
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    Preferences[id.ToInteger()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    value = Preferences.value(id.ToInteger(), defaultValue);
    return S_OK;
  }
  HRESULT ResetToDefaults() override {
    ++Resets;
    Preferences = Defaults;
    return S_OK;
  }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }

  QHash<int32_t, QString> Preferences, Defaults;
  int Resets = 0;
};

// Executes a page verb by making its form class's form with the plug-in
// and verb number, into the container given.
class TOptionsBrowserDouble : public TFormBrowserDouble {
  OV_CLASS(TOptionsBrowserDouble, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool IsVerbAvailable(const QString& verbGUID, IUnknown* document) override {
    if (document) return false;
    return Available.contains(verbGUID);
  }
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    const int number = int(PlugIn->Verbs.size()) + 1;
    PlugIn->AddVerb(verbGUID);
    TOVContainedForm* form = Pages.value(verbGUID).Create(Captions.value(verbGUID, verbGUID),
                                                          QueryTo<IOVContainerForm>(container).get(),
                                                          static_cast<IOVPlugIn*>(PlugIn), number, {});
    form->Show();
    return form->Identity();
  }
  QHash<QString, TOVContainedFormClass> Pages;
  QHash<QString, QString> Captions;  // the page's name; its verb GUID without one
  QStringList Available, Executed;
  TPlugInDouble* PlugIn = nullptr;
};

// The owner of dialogs: an applet as far as a dialog asks it.
class TDialogOwnerInner : public TOVContainedFormSlots<TOVCompoundFormInnerObject, IOVAppletForm> {
  OV_CLASS(TDialogOwnerInner, TOVCompoundFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override {
    return TOVCompoundFormInnerObject::Get_TopMostCompoundForm();
  }
  void ToolbarButtonClick(int32_t, bool) override {}
  void ActivateApplet() override {}
  bool Get_LockChannelCaller() override { return false; }
  void Set_LockChannelCaller(bool) override {}
  bool Get_Isolated() override { return false; }
  void Set_Isolated(bool) override {}
  bool Get_IsolationToggleEnabled() override { return false; }
  void Set_IsolationToggleEnabled(bool) override {}
  bool Get_Constructed() override { return true; }
  void Set_Constructed(bool) override {}
  void SimulateUserPreferencesChange() override { ++PreferencesChanges; }
  bool AutoTest(int32_t) override { return true; }
  bool Get_NeedsRefreshing() override { return false; }
  void Set_NeedsRefreshing(bool) override {}
  bool Get_CanAddToCaption() override { return false; }
  void Set_CanAddToCaption(bool) override {}
  int PreferencesChanges = 0;
};

class TDialogOwner : public TOVCompoundForm {
  OV_CLASS(TDialogOwner, TOVCompoundForm)
 public:
  explicit TDialogOwner(const TOVContainedFormArgs& args) : TOVCompoundForm(args) { FormType = FormTypeApplet; }
  void CreateInnerObjects() override { Inner = new TDialogOwnerInner(FormControler()); }
  TDialogOwnerInner* Inner = nullptr;
};

// An option page with one check box; what it saved and its answer.
class TCheckOptionsPage : public TOVOptionsInnerForm {
  OV_CLASS(TCheckOptionsPage, TOVOptionsInnerForm)
 public:
  explicit TCheckOptionsPage(const TOVContainedFormArgs& args) : TOVOptionsInnerForm(args) {
    Box = new TCheckBox(this, this);
    Box->SetBounds(8, 8, 240, 100);
    Box->SetCaption(QStringLiteral("Plan in weeks"));
    Box->OnClick = [this](TObject*) { SetDirty(true); };
  }
  void LoadClassContext() override {
    TOVOptionsInnerForm::LoadClassContext();
    Box->SetChecked(true);  // a loaded value makes no change
  }
  bool SaveOptions() override {
    ++Saves;
    if (Throws) throw Exception(QStringLiteral("the page broke"));
    return SaveAnswer;
  }
  void SetControlsAsReadOnly() override { ReadOnly = true; }
  void GetMinSize(int32_t& width, int32_t& height) override {
    width = MinSize.X;
    height = MinSize.Y;
  }
  TCheckBox* Box;
  int Saves = 0;
  bool SaveAnswer = true, Throws = false, ReadOnly = false;
  TPoint MinSize;
};

// A larger option page: its control reaches 300 x 150.
class TWideOptionsPage : public TCheckOptionsPage {
  OV_CLASS(TWideOptionsPage, TCheckOptionsPage)
 public:
  explicit TWideOptionsPage(const TOVContainedFormArgs& args) : TCheckOptionsPage(args) {
    Box->SetBounds(20, 30, 280, 120);
  }
};

// A preferences page that shows preference 3 in an edit; loading fails on
// the text "bad", saving fails when told to.
class TPrecisionPreferencesPage : public TOVPreferencesForm {
  OV_CLASS(TPrecisionPreferencesPage, TOVPreferencesForm)
 public:
  explicit TPrecisionPreferencesPage(const TOVContainedFormArgs& args) : TOVPreferencesForm(args) {
    Edit = new TEdit(this, this);
    Edit->SetBounds(8, 8, 120, 21);
    Edit->OnChange = [this](TObject*) { SetDirty(true); };
  }
  void LoadPreferences() override {
    ++Loads;
    QString value;
    OleCheck(Service()->GetPreference(OleVariant(int32_t(3)), value));
    if (value == u"bad") throw Exception(QStringLiteral("precision is not a number"));
    Edit->SetText(value);
  }
  void SavePreferences() override {
    if (FailSave) throw Exception(QStringLiteral("the service refused"));
    OleCheck(Service()->SetPreference(OleVariant(int32_t(3)), Edit->Text()));
  }
  ComPtr<IOVPreferencesService> Service() { return GetBrowserForm().Query<IOVPreferencesService>(); }
  TEdit* Edit;
  int Loads = 0;
  bool FailSave = false;
};

// An options dialog whose pages are the verbs it is given.
class TTestOptionsForm : public TOVOptionsForm {
  OV_CLASS(TTestOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override { list << PageVerbs(); }
  static QStringList& PageVerbs() {
    static QStringList verbs;
    return verbs;
  }
};

// The host of the owners: a container form with the browser given.
class TDialogHost : public TOVContainerForm {
  OV_CLASS(TDialogHost, TOVContainerForm)
 public:
  explicit TDialogHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\DialogHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return Browser(); }
  static ComPtr<IOVBrowserForm>& Browser() {
    static ComPtr<IOVBrowserForm> browser;
    return browser;
  }
};

inline const TFormResourceRegistration dialogOwnerResource(TDialogOwner::StaticClass(), [](TComponent&) {});
inline const TFormResourceRegistration checkPageResource(TCheckOptionsPage::StaticClass(), [](TComponent&) {});
inline const TFormResourceRegistration widePageResource(TWideOptionsPage::StaticClass(), [](TComponent&) {});
inline const TFormResourceRegistration precisionPageResource(TPrecisionPreferencesPage::StaticClass(),
                                                             [](TComponent&) {});
inline const TFormResourceRegistration testOptionsResource(TTestOptionsForm::StaticClass(), [](TComponent&) {});
inline const TFormResourceRegistration dialogHostResource(TDialogHost::StaticClass(), [](TComponent&) {});

// A main window, its services, a plug-in, a host and an applet that owns
// the dialogs, over a registry of their own.
struct TDialogWorld {
  TDialogWorld() {
    qputenv("OV_REGISTRY_DIR", RegistryDir.path().toLocal8Bit());
    Services = new TOptionsServicesDouble;
    ServicesHold = Services->GetUnknown();
    Browser = new TOptionsBrowserDouble(Services->GetUnknown());
    TDialogHost::Browser() = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(Browser));
    PlugIn = new TPlugInDouble;
    PlugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(PlugIn));
    PlugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000A0}"));  // the owner's verb
    Browser->PlugIn = PlugIn;
    Host = TOVForm::Create<TDialogHost>(nullptr);
    Owner = TOVForm::Create<TDialogOwner>(TOVContainedFormArgs{
        QStringLiteral("Owner"), QueryTo<IOVContainerForm>(Host->FormControler()->GetUnknown()), PlugInHold, 1, {}});
  }
  ~TDialogWorld() {
    Owner->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Host->Free();
    TDialogHost::Browser().Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  ComPtr<IOVContainerForm> OwnerIntf() const { return QueryTo<IOVContainerForm>(Owner->FormControler()->GetUnknown()); }
  template <class T>
  void AddPage(const QString& verb, bool available = true) {
    Browser->Pages[verb] = TOVContainedFormClass::Of<T>();
    if (available) Browser->Available << verb;
  }

  QTemporaryDir RegistryDir;
  TOptionsServicesDouble* Services;
  ComPtr<IUnknown> ServicesHold;
  TOptionsBrowserDouble* Browser;
  TPlugInDouble* PlugIn;
  ComPtr<IOVPlugIn> PlugInHold;
  TDialogHost* Host;
  TDialogOwner* Owner;
};
