#pragma once
// The application plug-in among doubles (for its tests and its shot):
// services that also keep the preferences and the announced preference
// pages, a main window that knows the loaded plug-ins and executes verbs
// through them, plug-ins and verbs whose texts and flags a caller sets, and
// a host window for the forms.

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <functional>

#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/Panels.h"
#include "tests/framework/OptionsFormsDoubles.h"
#include "tests/framework/PlugInDoubles.h"

class TApplicationServices : public TOptionsServicesDouble {
  OV_CLASS(TApplicationServices, TOptionsServicesDouble)
 public:
  // The module's own string table.
  TApplicationServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_APPLICATION_STRINGS))); }
  void RegisterPreferencesPage(const QString& verbGUID) override { PreferencesPages << verbGUID; }
  // The preference pages' store: the announced pages one after the other,
  // or what a test puts there.
  OleVariant GetAppRegistryValue(const QString& key) override {
    if (key != QLatin1String("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}")) return {};
    return OleVariant(PagesStore.isNull() ? PreferencesPages.join(QString()) : PagesStore);
  }

  QStringList PreferencesPages;
  QString PagesStore;
};

class TApplicationBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TApplicationBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  void DelayedClose(int32_t seconds) override { DelayedCloses << seconds; }
  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }
  int32_t GetVerbGlobalAccessRight(const QString& verbGUID) override { return Rights.value(verbGUID, 1); }
  OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) override {
    IntoDocument << verbGUID;
    DocumentsGiven.push_back(document);
    BusyWhileOpening.push_back(!BusyCalls.empty() && BusyCalls.back() > 0);
    if (FailIntoDocument) throw Exception(QStringLiteral("No document takes it"));
    return {};
  }
  // Through the plug-in that offers the verb, as the program does.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    if (!plugIn) return OleVariant::Null();
    return plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container)));
  }

  QList<int32_t> DelayedCloses;
  QHash<QString, int32_t> Rights;  // 1 unless given
  QStringList IntoDocument, Executed;
  std::vector<IUnknown*> DocumentsGiven;  // not counted
  std::vector<bool> BusyWhileOpening;
  bool FailIntoDocument = false;
};

// A verb with the texts and flags a test gives it; executed, it answers
// what OnExecute makes of the container (Empty without one).
class TListedVerb : public TVerbDouble {
  OV_CLASS(TListedVerb, TVerbDouble)
 public:
  TListedVerb(const QString& guid, const QString& name, int32_t type = VerbTypeApplet, bool visible = true)
      : TVerbDouble(guid), Name(name), Type(type), Visible(visible) {}
  QString Get_Name() override { return Name; }
  QString Get_Hint() override { return Name + QStringLiteral(" hint"); }
  int32_t Get_VerbType() override { return Type; }
  bool Get_Visible() override { return Visible; }
  OleVariant Execute(const OleVariant& container) override { return OnExecute ? OnExecute(container) : OleVariant(); }
  QString Name;
  int32_t Type;
  bool Visible;
  std::function<OleVariant(const OleVariant& container)> OnExecute;
};

// A plug-in with a name, a GUID, a hint, an image and verbs.
class TListedPlugIn : public TPlugInDouble {
  OV_CLASS(TListedPlugIn, TPlugInDouble)
 public:
  TListedPlugIn(const QString& guid, const QString& name) : GUID(guid), Name(name) {}
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    for (const auto& verb : Verbs)
      if (verb->Get_GUID() == guid) return verb;
    return {};
  }
  QString Get_Name() override { return Name; }
  QString Get_Hint() override { return Name + QStringLiteral(" module"); }
  QString Get_GUID() override { return GUID; }
  int32_t Get_Image() override { return Image; }
  bool Get_Visible() override { return Visible; }
  TListedVerb* Add(const QString& guid, const QString& name, int32_t type = VerbTypeApplet, bool visible = true) {
    auto* verb = new TListedVerb(guid, name, type, visible);
    Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(verb)));
    return verb;
  }
  QString GUID, Name;
  int32_t Image = 0;
  bool Visible = true;
};

// The columns of a drawn control where something stands out from the
// background (the colour at its top-left corner).
inline int InkedColumns(const QImage& drawn) {
  const int background = drawn.pixelColor(1, 1).lightness();
  int inked = 0;
  for (int x = 0; x < drawn.width(); ++x)
    for (int y = 0; y < drawn.height(); ++y)
      if (qAbs(drawn.pixelColor(x, y).lightness() - background) > 60) {
        ++inked;
        break;
      }
  return inked;
}

inline ComPtr<IOVBrowserForm> g_applicationBrowser;

// The main window's side: applets, tools and dialogs go into one panel.
class TApplicationHostForm : public TOVContainerForm {
  OV_CLASS(TApplicationHostForm, TOVContainerForm)
 public:
  explicit TApplicationHostForm(TComponent* owner) : TOVContainerForm(owner), Panel(new TPanel(this)) {
    new TOVContainerFormInnerObject(FormControler());
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 260, 480);
  }
  TWinControl* GetContainedFormWinControlByType(int32_t) override { return Panel; }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\ApplicationHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_applicationBrowser; }
  TPanel* Panel;
};
inline const TFormResourceRegistration applicationHostResource(TApplicationHostForm::StaticClass(),
                                                               [](TComponent&) {});
