#pragma once
// Doubles for master-detail applets in a view: verbs with form classes, a
// plug-in that finds them, and a main window that executes them into the
// view or into a container and answers the navigation and preferences
// services; a service manager that gives the navigation service the window.

#include <QtCore/QPointer>

#include "framework/OVFrameworkServices_TLB.h"
#include "tests/framework/AppletFormDoubles.h"

// A verb with its form class, invoke name, hint and image.
class TMDVerb : public TVerbDouble {
  OV_CLASS(TMDVerb, TVerbDouble)
 public:
  TMDVerb(const QString& guid, const TOVContainedFormClass& formClass, const QString& invokeName)
      : TVerbDouble(guid), FormClass(formClass), FormClassId(RegisterContainedFormClass(formClass)), InvokeName(invokeName) {}
  int32_t Get_FormClass() override { return FormClassId; }
  QString Get_InvokeName() override { return InvokeName; }
  QString Get_Hint() override { return InvokeName + QStringLiteral(" hint"); }
  TOVContainedFormClass FormClass;
  int32_t FormClassId;
  QString InvokeName;
};

// Serves its bitmaps through the resource manager, as a plug-in does.
class TMDPlugIn : public TPlugInDouble {
  OV_CLASS(TMDPlugIn, TPlugInDouble)
 public:
  int32_t LoadBitmap(const QString& name) override { return Resources ? Resources->GetBitmap(name) : 0; }
  IOVResourceManagerService* Resources = nullptr;  // not counted
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    const int number = NumberOf(guid);
    return number ? Verbs[size_t(number - 1)] : ComPtr<IOVPlugInVerb>();
  }
  int NumberOf(const QString& guid) const {
    for (size_t i = 0; i < Verbs.size(); ++i)
      if (Verbs[i]->Get_GUID() == guid) return int(i + 1);
    return 0;
  }
};

// Plays the shell for navigations: it knows the plug-in, executes its verbs
// into the view or into a container and answers the navigation and
// preferences services.
class TMDBrowser : public TFormBrowserDouble {
  OV_CLASS(TMDBrowser, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool Get_StartupCompleted() override { return true; }
  int32_t Get_PlugInCount() override { return PlugIn ? 1 : 0; }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t) override { return ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(PlugIn)); }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& guid) override {
    return PlugIn && PlugIn->NumberOf(guid) ? Get_PlugIns(0) : ComPtr<IOVPlugIn>();
  }
  int32_t GetClassID(const OleVariant& objectClass) override { return objectClass.ToInteger(); }
  bool IsVerbAvailable(const QString& guid, IUnknown*) override { return !Denied.contains(guid); }
  // The plug-ins a test names by GUID; nil for any other, as the shell answers.
  std::map<QString, ComPtr<IOVPlugIn>> PlugInsByGUID;
  ComPtr<IOVPlugIn> FindPlugInByGUID(const QString& guid) override {
    const auto found = PlugInsByGUID.find(guid);
    return found == PlugInsByGUID.end() ? ComPtr<IOVPlugIn>() : found->second;
  }
  // The verb run by ExecuteVerb; without one it answers an empty variant.
  std::function<OleVariant(const QString& guid, IDispatch* container)> OnExecuteVerb;
  OleVariant ExecuteVerb(const QString& guid, IDispatch* container) override {
    return OnExecuteVerb ? OnExecuteVerb(guid, container) : OleVariant();
  }
  ComPtr<IOVContainedForm> FindContained(const QString& name) override { return View->FindContained(name); }
  OleVariant ExecuteVerbWithInfos(const QString& guid, IDispatch* container, const OleVariant& infos) override {
    Executed << QStringLiteral("into container");
    return Execute(guid, QueryTo<IOVContainerForm>(container).get(), infos);
  }
  // As the shell does for a position in the view: the caller's section split, the applet below it.
  OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString& guid, IUnknown* caller, int32_t position,
                                                const OleVariant& infos) override {
    Executed << QStringLiteral("into view at %1").arg(position);
    QueryTo<IOVViewForm>(View.get())->SplitViewSection(ViewForm->CookieOf(caller), 2);
    return Execute(guid, View.get(), infos);
  }
  OleVariant Execute(const QString& guid, IOVContainerForm* container, const OleVariant& infos) {
    const int number = PlugIn->NumberOf(guid);
    auto* verb = static_cast<TMDVerb*>(PlugIn->Verbs.at(size_t(number - 1)).get());
    TOVContainedForm* form = verb->FormClass.Create(verb->InvokeName, container, Get_PlugIns(0).get(), number, infos);
    Created.emplace_back(form);
    form->Show();  // as a verb shows the form it made
    return OleVariant(form->FormControler()->GetUnknown());
  }

  TMDPlugIn* PlugIn = nullptr;  // held by the fixture
  ComPtr<IOVContainerForm> View;
  TOVContainerForm* ViewForm = nullptr;
  ComPtr<IUnknown> AutoNav, Preferences;
  QStringList Denied, Executed;
  std::vector<QPointer<TOVContainedForm>> Created;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVAutoNavService>() && AutoNav) return AutoNav->QueryInterface(iid, obj) == S_OK;
    if (iid == uuidof<IOVPreferencesService>() && Preferences) return Preferences->QueryInterface(iid, obj) == S_OK;
    return TFormBrowserDouble::GetInterface(iid, obj);
  }
};

// Preferences by id ("18") in a map; the default for the others.
class TMDPreferences : public TImplements<TInterfacedObject, IOVPreferencesService> {
  OV_CLASS(TMDPreferences, TInterfacedObject)
 public:
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  QHash<QString, QString> Values;
};

// Gives the services it initialises the main window.
class TMDServiceManager : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TMDServiceManager, TInterfacedObject)
 public:
  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }
  ComPtr<IOVBrowserForm> Browser;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (TImplements::GetInterface(iid, obj)) return true;
    return iid == uuidof<IOVBrowserForm>() && Browser && Browser->QueryInterface(iid, obj) == S_OK;
  }
};
