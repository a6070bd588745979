// Master-detail applets in a view inside a document: drill-down, saved and
// reconnected details, the read-only family, catching up after busy periods,
// the shared-transaction pane and navigation to the detail applets that the
// navigation service offers for a master's context.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Menus.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "services/autonav/OVAutoNavService_CO.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/modules/SamplePlugIn/SampleMasterDetailApplets.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"

namespace {

const QString MDVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-000000000004}");
// Returned by the host form as its browser. SetUp fills it before the host is created and TearDown
// resets it after the host is freed; being a ComPtr, it also keeps the browser double alive
// through the test.
ComPtr<IOVBrowserForm> g_mdBrowser;

class TMDHostForm : public TOVContainerForm {
  OV_CLASS(TMDHostForm, TOVContainerForm)
 public:
  explicit TMDHostForm(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\MDHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_mdBrowser; }
};
const TFormResourceRegistration mdHostResource(TMDHostForm::StaticClass(), [](TComponent&) {});

// A document whose read-only toggle the test decides.
class TMDDocumentInner : public TAppletDocumentInner {
  OV_CLASS(TMDDocumentInner, TAppletDocumentInner)
 public:
  using TAppletDocumentInner::TAppletDocumentInner;
  bool Get_ReadOnlyToggleEnabled() override { return ToggleEnabled; }
  // False makes the document count as read-only for the applets inside it; the read-only test sets
  // it before it creates them.
  bool ToggleEnabled = true;
};
class TMDDocument : public TOVContainedForm {
  OV_CLASS(TMDDocument, TOVContainedForm)
 public:
  explicit TMDDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  void CreateInnerObjects() override { Inner = new TMDDocumentInner(FormControler()); }
  // A plain pointer for the tests to flip the toggle; the controller owns the object, so it is
  // good for as long as the form lives.
  TMDDocumentInner* Inner = nullptr;
};
const TFormResourceRegistration mdDocumentResource(TMDDocument::StaticClass(), [](TComponent&) {});

class TMDView : public TOVViewForm {
  OV_CLASS(TMDView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
};
const TFormResourceRegistration mdViewResource(TMDView::StaticClass(), [](TComponent&) {});

// Logs what its masters tell it and which details close.
class TMDApplet : public TOVMasterDetailAppletForm {
  OV_CLASS(TMDApplet, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  // Entries read "Master now" for the immediate call and "Master stable" for the delayed one,
  // which the tests bring about by stepping the clock.
  void Notified(IOVMasterData* master, bool stability) override {
    Log << QStringLiteral("%1 %2").arg(NameOfMaster(master), stability ? "stable" : "now");
  }
  // Shortens MDVerb to "verb", so an entry reads "closing verb 7,itemPV": the verb, the class type
  // and the class index name.
  void DetailAppletIsClosing(const QString& verbGUID, int32_t classType, const QString& classIndexName) override {
    Log << QStringLiteral("closing %1 %2,%3").arg(verbGUID == MDVerb ? "verb" : verbGUID).arg(classType).arg(classIndexName);
    if (ClosingLog) *ClosingLog << Log.last();
  }
  void InternalSetReadOnlyApplet(bool value) override {
    TOVMasterDetailAppletForm::InternalSetReadOnlyApplet(value);
    // Counts the calls, so a test can tell a request that was ignored from one that was carried
    // out with the same value.
    ++ReadOnlyCalls;
  }
  // Asks the master for its contained-form side; a master without it gives an empty name.
  QString NameOfMaster(IOVMasterData* master) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(master);
    QString name;
    if (form) form->Get_ContainedFormName(name);
    return name;
  }
  ComPtr<IUnknown> Identity() { return FormControler()->GetUnknown(); }
  QStringList Log;
  // The closing details heard, kept by the test: the applet may go with them.
  QStringList* ClosingLog = nullptr;
  int ReadOnlyCalls = 0;
};
const TFormResourceRegistration mdAppletResource(TMDApplet::StaticClass(), [](TComponent&) {});

// Detail applets that need items or sites from their master.
const QString ItemPairVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C1}");
const QString ItemsVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C2}");
const QString ItemSiteVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C3}");
const QString SiteOrdersVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C4}");
const QString SiteLedgerVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C5}");
const QString ItemKey = QStringLiteral("BOItem.Id");

// An applet that needs one key with count, offering caption.
template <int N>
class TKeyDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TKeyDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    // The template argument picks the row. A count of 2 needs exactly two values under the key,
    // while 0 takes any number from one up: three items offer "Items" but not "Item pair".
    static const struct {
      const char* key;
      int32_t count;
      const char* caption;
      bool drillIntoByDefault, alwaysDrillInto;
    } keys[] = {{"BOItem.Id", 2, "Item pair", false, false},
                {"BOItem.Id", 0, "Items", false, false},
                {},
                {"BOSite.Id", 0, "Site orders", false, false},
                {"BOSite.Id", 0, "Site ledger", false, true}};
    list.Add(QString::fromLatin1(keys[N].key), keys[N].count);
    // Class type 0 and an empty index name make this the plain image of the verb, so a drill-down
    // to it is remembered as "0,".
    list.AddEx(OleVariant(int32_t(0)), QString(), QString::fromLatin1(keys[N].caption), 5, keys[N].drillIntoByDefault,
               keys[N].alwaysDrillInto);
  }
};
using TItemPairDetail = TKeyDetail<0>;
using TItemsDetail = TKeyDetail<1>;
using TSiteOrdersDetail = TKeyDetail<3>;
using TSiteLedgerDetail = TKeyDetail<4>;
// Two images: an item at a site, or a site's items.
class TItemSiteDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TItemSiteDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  // Two alternatives under one verb, parted by StartNewImage: the first needs an item and a site,
  // the second a site alone. Class type and index name tell them apart later: "7,itemPV" against
  // "12,sitePV".
  static void RequiredKeys(TOVRequiredKeysList& list) {
    list.Add(ItemKey, 0);
    list.Add(SampleSiteKey, 0);
    list.AddEx(OleVariant(int32_t(7)), QStringLiteral("itemPV"), QStringLiteral("Item at site"), 5, false, false);
    list.StartNewImage();
    list.Add(SampleSiteKey, 0);
    list.AddEx(OleVariant(int32_t(12)), QStringLiteral("sitePV"), QStringLiteral("Site items"), 5, false, false);
  }
};
const TFormResourceRegistration sitesResource(TSampleSitesApplet::StaticClass(),
                                              SampleMasterDetailResource<TSampleSitesApplet>);
const TFormResourceRegistration siteStockResource(TSampleSiteStockApplet::StaticClass(),
                                                  SampleMasterDetailResource<TSampleSiteStockApplet>);
const TFormResourceRegistration itemPairResource(TItemPairDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration itemsResource(TItemsDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration siteOrdersResource(TSiteOrdersDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration siteLedgerResource(TSiteLedgerDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration itemSiteResource(TItemSiteDetail::StaticClass(), [](TComponent&) {});

class MasterDetailAppletFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Points the registry at a temporary directory before the services and forms are made, so
    // contexts saved by one test do not reach another.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    m_servicesHold = services->GetUnknown();
    browser = new TMDBrowser(services->GetUnknown());
    g_mdBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = new TMDPlugIn;
    m_plugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    plugIn->AddVerb(MDVerb);
    browser->PlugIn = plugIn;
    plugIn->Resources = services;
    host = TOVForm::Create<TMDHostForm>(nullptr);
    // Nesting goes from the outside in, host, document, view, because each form takes its
    // container at creation.
    document = Make<TMDDocument>(QStringLiteral("Plan"), Intf(host).get());
    view = Make<TMDView>(QStringLiteral("View"), Intf(document).get());
    browser->View = Intf(view);
    browser->ViewForm = view;
  }
  void TearDown() override {
    // Closes what the browser opened first, then what the test made, each newest first, so
    // contents go before their containers. Pointers to forms already freed are null and skipped.
    // The busy count is zeroed because a busy form can hold up a close.
    for (auto* made : {&browser->Created, &m_made})
      for (auto form = made->rbegin(); form != made->rend(); ++form)
        if (*form) {
          (*form)->BusyCount = 0;
          (*form)->ContainedInterface()->Close();
        }
    // Closed forms are freed through posted events; these must run while the host still exists.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    host->Free();
    // m_navigation is a bare pointer that lives through browser->AutoNav, so CleanUp comes before
    // that reference is reset. The manager holds the browser, and the browser holds the service
    // that was given the manager; dropping these references one by one opens the ring.
    if (m_navigation) m_navigation->CleanUp();
    if (m_manager) m_manager->Browser.Reset();
    browser->AutoNav.Reset();
    g_mdBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  template <class I = IOVContainerForm>
  static ComPtr<I> Intf(TOVContainerForm* form) {
    // Goes through the controller's identity, where the interfaces of the inner objects are found
    // too. Callers that use get() on the returned temporary have a valid pointer until the end of
    // that statement.
    return QueryTo<I>(form->FormControler()->GetUnknown());
  }
  // Verb number 1, the default, is MDVerb, the one that SetUp adds first.
  template <class T>
  T* Make(const QString& name, IOVContainerForm* container, const QString& flags = {}, int32_t verbNumber = 1) {
    // The flags are not part of the arguments; the form gets them through the browser, so they are
    // set before Create and overwritten by each call.
    browser->CreationFlags = flags;
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container),
                                                      ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)),
                                                      verbNumber, {}});
    m_made.emplace_back(form);
    return form;
  }
  // Placing the new applet inside another one makes the two a family with the outer one on top;
  // without it the applet goes into the view.
  TMDApplet* Applet(const QString& name, TMDApplet* in = nullptr, const QString& flags = {}) {
    return Make<TMDApplet>(name, in ? Intf(in).get() : Intf(view).get(), flags);
  }
  // The form is freed once the events have run, so the pointer passed in must not be used again.
  void Close(TOVContainedForm* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // The detail applets' verbs, registered by the real navigation service;
  // preferences in a double.
  void StartNavigation(const std::vector<std::pair<QString, TOVContainedFormClass>>& details) {
    // The verbs must be on the plug-in before RegisterDetailApplets at the end collects them. The
    // sites verb is added in each case because Master() asks for its number.
    plugIn->Verbs.emplace_back(static_cast<IOVPlugInVerb*>(
        new TMDVerb(SampleSitesVerb, TOVContainedFormClass::Of<TSampleSitesApplet>(), QStringLiteral("Sites"))));
    for (const auto& [guid, formClass] : details)
      plugIn->Verbs.emplace_back(static_cast<IOVPlugInVerb*>(new TMDVerb(guid, formClass, formClass.ClassName())));
    m_manager = new TMDServiceManager;
    m_manager->Browser = g_mdBrowser;
    m_navigation = new TOVAutoNavService;
    browser->AutoNav = ComPtr<IUnknown>(static_cast<IOVService*>(m_navigation));
    ASSERT_TRUE(static_cast<IOVService*>(m_navigation)->ServiceInit(m_manager.get(), OleVariant::Null()));
    preferences = new TMDPreferences;
    browser->Preferences = ComPtr<IUnknown>(static_cast<IOVPreferencesService*>(preferences));
    browser->AutoNav.Query<IOVAutoNavService>()->RegisterDetailApplets();
  }
  // A sites applet whose context holds these entries.
  TSampleSitesApplet* Master(const QString& name, const std::vector<std::pair<QString, OleVariant>>& context) {
    // Needs StartNavigation to have run, as the verb number comes from the sites verb added there.
    auto* master = Make<TSampleSitesApplet>(name, Intf(view).get(), {}, plugIn->NumberOf(SampleSitesVerb));
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    EXPECT_EQ(data->Clear(), S_OK);
    // A key given twice adds a second value instead of replacing the first: {ItemKey, 7} and
    // {ItemKey, 8} give a count of two.
    for (const auto& [key, value] : context) EXPECT_EQ(data->Add(key, 0, value), S_OK);
    return master;
  }
  TFormServicesDouble* services = nullptr;
  TMDBrowser* browser = nullptr;
  TMDPlugIn* plugIn = nullptr;
  TMDPreferences* preferences = nullptr;  // held by the browser
  TMDHostForm* host = nullptr;
  TMDDocument* document = nullptr;
  TMDView* view = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_plugInHold;
  ComPtr<TMDServiceManager> m_manager;
  TOVAutoNavService* m_navigation = nullptr;  // held by the browser
  std::vector<QPointer<TOVContainedForm>> m_made;
};

TEST_F(MasterDetailAppletFormTest, TwoDrillDownsToOneDetailAreBothRememberedAndTheNewestFound) {
  // Time moves with Step, so the stable notification cannot slip in between the checks made before
  // the step.
  TDrivenClockScope clock;
  TMDApplet* master = Applet(QStringLiteral("Master"));
  TMDApplet* detail = Applet(QStringLiteral("Detail"));
  master->DrillDown(detail->Identity().get(), 12, QStringLiteral("sitePV"));
  master->DrillDown(detail->Identity().get(), 7, QStringLiteral("itemPV"));
  EXPECT_EQ(master->DrilledDetails, QStringList({"7,itemPV", "12,sitePV"}));
  EXPECT_EQ(detail->Log, QStringList({"Master now", "Master now"}));  // linked once, notified by each
  // A hit also names the detail: the caption passed in becomes its navigation name, as the next
  // check shows.
  EXPECT_TRUE(master->DetailAppletInstanceExist(MDVerb, 7, QStringLiteral("Items"), false, QStringLiteral("itemPV")));
  EXPECT_EQ(detail->GetAutoNavName(), QStringLiteral("Items"));
  // The older entry is still listed but no longer matches, because the detail now goes by its
  // newest drill-down, 7,itemPV.
  EXPECT_FALSE(master->DetailAppletInstanceExist(MDVerb, 12, QString(), false, QStringLiteral("sitePV")));
  EXPECT_FALSE(master->DetailAppletInstanceExist(QStringLiteral("{other}"), 7, QString(), false, QStringLiteral("itemPV")));
  clock.Step(600);
  EXPECT_EQ(detail->Log.last(), QStringLiteral("Master stable"));
  QStringList closing;  // both sit unsplit in the view: the master's section goes with the detail's
  master->ClosingLog = &closing;
  Close(detail);
  EXPECT_EQ(closing, QStringList({"closing verb 7,itemPV"}));
}

TEST_F(MasterDetailAppletFormTest, DetailsAreSavedWithTheirDrillDownAndReconnectedOnce) {
  TMDApplet* master = Applet(QStringLiteral("Master"));
  TMDApplet* drilled = Applet(QStringLiteral("Drilled"));
  TMDApplet* linked = Applet(QStringLiteral("Linked"));
  master->DrillDown(drilled->Identity().get(), 12, QStringLiteral("sitePV"));
  // Linked without a drill-down, so it has no class type or index name; its saved entry ends in
  // two empty fields, ",,".
  ASSERT_EQ(linked->GetDetailInterface()->SetMaster(OleVariant(master->Identity()), false), S_OK);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Fennmoor\\Test\\Saved"), true));
  // Writes one value per detail, numbered from 1: instance GUID, class type and index name, parted
  // by commas.
  master->SaveContext(registry);
  EXPECT_EQ(registry.ReadString(QStringLiteral("Detail1")), drilled->InstanceGUID + QStringLiteral(",12,sitePV"));
  EXPECT_EQ(registry.ReadString(QStringLiteral("Detail2")), linked->InstanceGUID + QStringLiteral(",,"));
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("Detail3")));

  // The document reopened: a fresh master reads the entries and reconnects them on the broadcast.
  TMDApplet* reopened = Applet(QStringLiteral("Reopened"));
  reopened->LoadContext(registry);
  // Loading notes the entries and links nothing yet; the links are made when the broadcast on the
  // reconnect channel arrives.
  EXPECT_EQ(reopened->PendingDetails.size(), 2);
  services->SendToChannel(COVReconnectDetailsChannel, nullptr, OleVariant(), false);
  // Entries are reconnected in saved order and each goes to the front, which turns the list round.
  // An empty class type is read as 0, so ",," comes back as "0,".
  EXPECT_EQ(reopened->DrilledDetails, QStringList({"0,", "12,sitePV"}));
  // The reopened master took the saved name with its context.
  EXPECT_EQ(drilled->Log, QStringList({"Master now", "Master now"}));
  EXPECT_EQ(linked->Log, QStringList({"Master now"}));
  // Each find broadcast carried a handle-table id, never an address, and it is gone afterwards.
  const auto finds = services->On(COVFindAppletChannel);
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_EQ(THandleTable::Global().Find(uint32_t(finds[0].params.GetElement(1).ToInteger()), HandleKindFindAppletCallback),
            nullptr);

  // The detail is already linked to this master, so the entry adds nothing and causes no find
  // broadcast: both counts stay at two.
  reopened->PendingDetails = QStringList({drilled->InstanceGUID + QStringLiteral(",3,x")});
  services->SendToChannel(COVReconnectDetailsChannel, nullptr, OleVariant(), false);
  EXPECT_EQ(reopened->DrilledDetails.size(), 2);
  EXPECT_EQ(services->On(COVFindAppletChannel).size(), 2u);
}

TEST_F(MasterDetailAppletFormTest, TheTopMostAppletDecidesTheReadOnlyStateOfItsFamily) {
  // Any one of three things makes the family read-only: a document that may not switch, the applet
  // being asked, or a read-only access right. Each row after the first turns on just one of them.
  const struct {
    const char* what;
    bool toggleEnabled;
    int32_t right;
    bool asked;
    bool expected;
  } cases[] = {
      {"a document that may switch, full access", true, AccessRightFull, false, false},
      {"asked for read-only", true, AccessRightFull, true, true},
      {"a read-only document", false, AccessRightFull, false, true},
      {"access right 1", true, AccessRightReadOnly, false, true},
  };
  Applet(QStringLiteral("Keeper"));  // the view stays while the others come and go
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document->Inner->ToggleEnabled = c.toggleEnabled;
    browser->Right = c.right;
    TMDApplet* top = Applet(QStringLiteral("Top"));
    TMDApplet* sub = Applet(QStringLiteral("Sub"), top);
    top->SetReadOnlyApplet(c.asked);
    EXPECT_EQ(top->GetReadOnlyApplet(), c.expected);
    EXPECT_EQ(sub->GetReadOnlyApplet(), c.expected);
    EXPECT_EQ(Intf<IOVViewForm>(view)->Get_AppletIsolated(top->ContainedInterface().get()), c.expected);
    // Taken before the call, so the check shows that the request to the lower applet was not
    // carried out at all, not merely that the value ended up the same.
    const int subCalls = sub->ReadOnlyCalls;
    sub->SetReadOnlyApplet(!c.expected);  // ignored below the top
    EXPECT_EQ(sub->ReadOnlyCalls, subCalls);
    EXPECT_EQ(sub->GetReadOnlyApplet(), c.expected);
    Close(top);
  }
}

TEST_F(MasterDetailAppletFormTest, ADetailOfAVirtualMasterUnlinksAfterItsFirstStableNotification) {
  TDrivenClockScope clock;
  TMDApplet* master = Applet(QStringLiteral("Master"));
  // The flag makes the link temporary: the detail takes one stable notification from this master
  // and then lets go.
  TMDApplet* detail = Applet(QStringLiteral("Detail"), nullptr, COVVirtualMasterDetailCreationFlag);
  master->DrillDown(detail->Identity().get(), 0, QString());
  EXPECT_TRUE(detail->HasMaster());
  clock.Step(600);
  EXPECT_EQ(detail->Log, QStringList({"Master now", "Master stable"}));
  EXPECT_FALSE(detail->HasMaster());
  EXPECT_EQ(detail->CreationFlag, COVDefaultCreationFlag);
  // Tells the details still linked; the log staying at two entries shows that this one is not.
  master->NotifyAllDetails();
  EXPECT_EQ(detail->Log.size(), 2);
}

TEST_F(MasterDetailAppletFormTest, ABusyDetailCatchesUpOncePerMasterWhenItsBusyPeriodEnds) {
  TDrivenClockScope clock;
  TMDApplet* first = Applet(QStringLiteral("First"));
  TMDApplet* second = Applet(QStringLiteral("Second"));
  TMDApplet* detail = Applet(QStringLiteral("Detail"));
  first->DrillDown(detail->Identity().get(), 0, QString());
  second->DrillDown(detail->Identity().get(), 0, QString());
  detail->Log.clear();
  detail->StartBusy();
  first->NotifyAllDetails();
  second->NotifyAllDetails();
  // The second master speaks twice while the detail is busy. Catching up must still give one entry
  // per master, so three calls end as two entries.
  second->NotifyAllDetails();
  clock.Step(1000);
  EXPECT_TRUE(detail->Log.isEmpty());
  bool canClose = true;
  first->FormCloseQuery(first, canClose);
  EXPECT_FALSE(canClose);  // a busy detail keeps its master open
  detail->EndBusy();
  // Sorted because the order of the masters is not part of what is checked.
  detail->Log.sort();
  EXPECT_EQ(detail->Log, QStringList({"First stable", "Second stable"}));
  clock.Step(1000);
  EXPECT_EQ(detail->Log.size(), 2);
}

TEST_F(MasterDetailAppletFormTest, TheMasterDetailMenuBuiltTwiceHoldsOneBlock) {
  services->Texts[10019] = QStringLiteral("Navigate to this form's master.");
  TMDApplet* master = Applet(QStringLiteral("Master"));
  TMDApplet* detail = Applet(QStringLiteral("Detail"));
  detail->SetAutoNavName(QStringLiteral("Site detail"));
  master->DrillDown(detail->Identity().get(), 0, QString());
  TPopupMenu menu(nullptr);
  auto* own = new TMenuItem(&menu);
  own->SetCaption(QStringLiteral("Refresh"));
  menu.Items()->Add(own);
  master->FillMasterDetailPopupMenu(&menu, nullptr);
  // The block sits between two marker items, and a second fill replaces what is between them. The
  // entry for the detail therefore keeps index 3: Refresh, start marker, separator, entry.
  master->FillMasterDetailPopupMenu(&menu, nullptr);
  QStringList captions;
  for (int i = 0; i < menu.Items()->Count(); ++i) captions << menu.Items()->Items(i)->Caption();
  EXPECT_EQ(captions, QStringList({"Refresh", "MasterDetailMarkerStart", "-", "Site detail", "MasterDetailMarkerEnd"}));
  EXPECT_EQ(menu.Items()->Items(3)->Bitmap(), TFormServicesDouble::ModuleBitmap(QStringLiteral("COVBMP_CMN_NAV_TO_DETAIL")));
  // The detail fills the same menu, so the master's block gives way to its own and the entry now
  // leads up to the master.
  detail->FillMasterDetailPopupMenu(&menu, nullptr);
  EXPECT_EQ(menu.Items()->Items(3)->Caption(), QStringLiteral("Master"));
  EXPECT_EQ(menu.Items()->Items(3)->Hint(), QStringLiteral("Navigate to this form's master."));
  EXPECT_EQ(menu.Items()->Items(3)->Bitmap(), TFormServicesDouble::ModuleBitmap(QStringLiteral("COVBMP_CMN_NAV_TO_MASTER")));
  // Two null bitmaps would compare equal in the line above, so this check gives it meaning.
  EXPECT_FALSE(menu.Items()->Items(3)->Bitmap().isNull());
}

}  // namespace

namespace {

// The navigation block of a menu: each item's caption, "(off)" when
// disabled, its children in brackets.
QStringList NavigationItems(const TMenuItem* parent, bool topLevel = true) {
  QStringList items;
  // Child lists carry no markers, so for them collecting starts at once. At the top level nothing
  // is collected before the start marker, so a menu without one gives an empty list.
  bool inBlock = !topLevel;
  for (int i = 0; i < parent->Count(); ++i) {
    const TMenuItem* item = parent->Items(i);
    if (item->Caption() == QLatin1String("AutoNavMarkerStart")) {
      inBlock = true;
      continue;
    }
    if (item->Caption() == QLatin1String("AutoNavMarkerEnd")) break;
    if (!inBlock) continue;
    QString text = item->Caption() + (item->Enabled() ? QString() : QStringLiteral(" (off)"));
    // A group comes out as "TItemSiteDetail [Item at site, Site items]"; groups inside groups are
    // handled by the same call.
    if (item->Count() > 0) text += QStringLiteral(" [") + NavigationItems(item, false).join(QStringLiteral(", ")) + "]";
    items << text;
  }
  return items;
}

int EntryOf(TOVMasterDetailAppletForm* master, const QString& caption) {
  // Compares captions exactly. The list searched is the one that FillAutoNavPopupMenu left in the
  // master, so a test must call that first, with a null menu if it needs none.
  for (int i = 0; i < master->GetAutoNavDetailsCount(); ++i)
    if (master->GetAutoNavDetail(i).Caption == caption) return i;
  ADD_FAILURE() << "no navigation " << caption.toStdString();
  return -1;
}

const QString SiteKey = SampleSiteKey;

// Holds Shift and Ctrl as the window system reports them, for as long as it lives.
class THeldKeysScope {
 public:
  explicit THeldKeysScope(Qt::KeyboardModifiers held) : m_held(held) {
    // QTest sends the key to a window, so the scope brings its own and creates its platform side
    // first, without showing it.
    m_window.create();
    if (held) QTest::keyPress(&m_window, Key(), held);
  }
  ~THeldKeysScope() {
    // Released with no modifier, which puts the keyboard state back; otherwise the next case would
    // still see the key held.
    if (m_held) QTest::keyRelease(&m_window, Key(), Qt::NoModifier);
  }
  Qt::Key Key() const { return m_held.testFlag(Qt::ControlModifier) ? Qt::Key_Control : Qt::Key_Shift; }

 private:
  QWindow m_window;
  Qt::KeyboardModifiers m_held;
};

}  // namespace

TEST_F(MasterDetailAppletFormTest, KeyCountsAndNullValuesDecideTheNavigations) {
  StartNavigation({{ItemPairVerb, TOVContainedFormClass::Of<TItemPairDetail>()},
                   {ItemsVerb, TOVContainedFormClass::Of<TItemsDetail>()}});
  // The number of values decides whether a navigation is offered, a null value whether it is
  // enabled: null and 8 still make two values, so both entries appear, but switched off.
  const struct {
    const char* what;
    std::vector<std::pair<QString, OleVariant>> context;
    QStringList expected;
  } cases[] = {
      {"two values: count 2 and count 0", {{ItemKey, int32_t(7)}, {ItemKey, int32_t(8)}}, {"Items", "Item pair"}},
      {"one value: count 0 only", {{ItemKey, int32_t(7)}}, {"Items"}},
      {"three values: count 0 only", {{ItemKey, int32_t(7)}, {ItemKey, int32_t(8)}, {ItemKey, int32_t(9)}}, {"Items"}},
      {"a null first value disables", {{ItemKey, OleVariant::Null()}, {ItemKey, int32_t(8)}},
       {"Items (off)", "Item pair (off)"}},
      {"no such key", {{SiteKey, int32_t(4)}}, {}},
  };
  TPopupMenu menu(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSampleSitesApplet* master = Master(QStringLiteral("Sites"), c.context);
    master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(NavigationItems(menu.Items()), c.expected);
  }
}

TEST_F(MasterDetailAppletFormTest, ImagesOfOneVerbAreGroupedAndOthersOutsideTheKeyFilterSetApart) {
  services->Texts[10021] = QStringLiteral("Other Navigations");
  StartNavigation({{SampleSiteStockVerb, TOVContainedFormClass::Of<TSampleSiteStockApplet>()},
                   {ItemsVerb, TOVContainedFormClass::Of<TItemsDetail>()},
                   {ItemSiteVerb, TOVContainedFormClass::Of<TItemSiteDetail>()},
                   {SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}, {ItemKey, int32_t(7)}});
  TPopupMenu menu(nullptr);
  auto* own = new TMenuItem(&menu);
  own->SetCaption(QStringLiteral("Refresh"));
  menu.Items()->Add(own);
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);  // one block, not two
  EXPECT_EQ(NavigationItems(menu.Items()),
            QStringList({"-", "Stock at site", "Site orders", "TItemSiteDetail [Item at site, Site items]", "Items"}));
  // Index 5 counts the whole menu: Refresh 0, start marker 1, separator 2, "Stock at site" 3,
  // "Site orders" 4.
  const TMenuItem* group = menu.Items()->Items(5);
  EXPECT_EQ(group->Hint(), QStringLiteral("TItemSiteDetail hint"));
  EXPECT_FALSE(group->OnClick);
  // An item's Tag is the index of its navigation in the master's list. The group has no handler,
  // as it stands for two navigations.
  EXPECT_EQ(master->GetAutoNavDetail(group->Items(0)->Tag()).ClassIndexName, QStringLiteral("itemPV"));
  EXPECT_EQ(master->GetAutoNavDetail(group->Items(1)->Tag()).ClassIndexName, QStringLiteral("sitePV"));
  const_cast<TMenuItem*>(group->Items(1))->Click();  // navigates and remembers it
  EXPECT_EQ(browser->Executed, QStringList({"into view at 5"}));
  EXPECT_EQ(master->DrilledDetails, QStringList({"12,sitePV"}));
  // Recently used navigations are stored by caption; left in place, this entry would put a recent
  // block into the next fill.
  EXPECT_EQ(master->ReadPersistentProperty(QStringLiteral("AutoNav MRU")).ToString(), QStringLiteral("Site items"));
  master->WritePersistentProperty(QStringLiteral("AutoNav MRU"), OleVariant(QString()));  // no recent block below

  // "Site items" needs just the site key and passes the filter. "Item at site" also needs an item,
  // so it moves under "Other Navigations" next to "Items". The verb's group dissolves because each
  // part has one image left.
  const QStringList siteOnly{SiteKey};
  master->FillAutoNavPopupMenu(&menu, nullptr, false, &siteOnly, nullptr);
  EXPECT_EQ(NavigationItems(menu.Items()),
            QStringList({"-", "Stock at site", "Site orders", "Site items", "Other Navigations [Item at site, Items]"}));
  // Preferred verbs come first, in the key filter, set apart from the rest.
  const QStringList preferred{ItemsVerb};
  master->FillAutoNavPopupMenu(&menu, nullptr, false, &siteOnly, &preferred);
  EXPECT_EQ(NavigationItems(menu.Items()).mid(0, 3), QStringList({"-", "Items", "-"}));
  // Excluded and denied verbs are left out.
  const QStringList excluded{SiteOrdersVerb};
  // "Stock at site" disappears through this denial and "Site orders" through the exclusion, which
  // leaves one direct entry.
  browser->Denied = QStringList({SampleSiteStockVerb});
  master->FillAutoNavPopupMenu(&menu, &excluded, false, &siteOnly, nullptr);
  EXPECT_EQ(NavigationItems(menu.Items()), QStringList({"-", "Site items", "Other Navigations [Item at site, Items]"}));
}

TEST_F(MasterDetailAppletFormTest, TheLastUsedNavigationsComeFirstUpToTheirCount) {
  StartNavigation({{SampleSiteStockVerb, TOVContainedFormClass::Of<TSampleSiteStockApplet>()},
                   {ItemPairVerb, TOVContainedFormClass::Of<TItemPairDetail>()},
                   {ItemsVerb, TOVContainedFormClass::Of<TItemsDetail>()},
                   {ItemSiteVerb, TOVContainedFormClass::Of<TItemSiteDetail>()},
                   {SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  preferences->Values[QStringLiteral("17")] = QStringLiteral("many");  // not a number: 4
  TSampleSitesApplet* master =
      Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}, {ItemKey, int32_t(7)}, {ItemKey, int32_t(8)}});
  TPopupMenu menu(nullptr);
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  for (const char* caption : {"Items", "Item pair", "Site orders", "Stock at site", "Site items"})
    ASSERT_NE(master->DoAutoNav(EntryOf(master, QString::fromLatin1(caption)), true), nullptr) << caption;
  // Five navigations against a count of 4: the newest stands first, and "Items", the first one
  // used, has dropped out. The captions are joined with "~".
  EXPECT_EQ(master->ReadPersistentProperty(QStringLiteral("AutoNav MRU")).ToString(),
            QStringLiteral("Site items~Stock at site~Site orders~Item pair"));
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  // "Site items" has moved to the recent part, so its verb has one image left below the separator
  // and "Item at site" stands there without a group.
  EXPECT_EQ(NavigationItems(menu.Items()),
            QStringList({"Site items", "Stock at site", "Site orders", "Item pair", "-", "Item at site", "Items"}));
  // Captions are compared without case; the count cuts the list when written.
  preferences->Values[QStringLiteral("17")] = QStringLiteral("2");
  // "Items" matches the stored "ITEMS" and moves to the front in its own spelling instead of being
  // doubled; the count of 2 then cuts "Item pair".
  master->WritePersistentProperty(QStringLiteral("AutoNav MRU"), OleVariant(QStringLiteral("ITEMS~Site items~Item pair")));
  master->DoAutoNav(EntryOf(master, QStringLiteral("Items")), true);
  EXPECT_EQ(master->ReadPersistentProperty(QStringLiteral("AutoNav MRU")).ToString(), QStringLiteral("Items~Site items"));
}

TEST_F(MasterDetailAppletFormTest, ThePreferenceAndTheHeldKeysDecideWhereADetailOpens) {
  StartNavigation({{SampleSiteStockVerb, TOVContainedFormClass::Of<TSampleSiteStockApplet>()},
                   {SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()},
                   {SiteLedgerVerb, TOVContainedFormClass::Of<TSiteLedgerDetail>()}});
  // The rows show an order of precedence. A master that does not allow drilling in beats the rest;
  // then comes a navigation that always drills in; then the keys, Ctrl for the pane and Shift for
  // a separate view; then the navigation's default; last the preference, "i" for the pane and "s"
  // for separate.
  const struct {
    const char* mode;
    const char* navigation;  // "Stock at site" drills into by default, "Site ledger" always
    Qt::KeyboardModifiers held;
    bool allowDrillDownInto;
    bool intoPane;
  } cases[] = {
      {"i", "Site orders", Qt::NoModifier, true, true},
      {"i", "Site orders", Qt::ShiftModifier, true, false},
      {"s", "Site orders", Qt::NoModifier, true, false},
      {"s", "Site orders", Qt::ControlModifier, true, true},
      {"s", "Stock at site", Qt::NoModifier, true, true},
      {"s", "Stock at site", Qt::ShiftModifier, true, false},
      {"s", "Site ledger", Qt::ShiftModifier, true, true},
      // A master that allows no drilling into its pane opens every detail separately.
      {"i", "Site orders", Qt::NoModifier, false, false},
      {"s", "Site orders", Qt::ControlModifier, false, false},
      {"s", "Site ledger", Qt::NoModifier, false, false},
  };
  Applet(QStringLiteral("Keeper"));  // the view stays while the others come and go
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.mode, c.navigation).arg(int(c.held)).arg(c.allowDrillDownInto).toStdString());
    preferences->Values[QStringLiteral("18")] = QString::fromLatin1(c.mode);
    TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}});
    master->AllowDrillDownInto = c.allowDrillDownInto;
    // No menu is given: the call is made for the list of navigations it leaves in the master,
    // which EntryOf and DoAutoNav index.
    master->FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
    ComPtr<IOVMasterDetailAppletForm> detail;
    {
      // The keys count at the moment of the navigation, so they are held around this one call and
      // released before the checks and closings.
      THeldKeysScope keys(c.held);
      detail = master->DoAutoNav(EntryOf(master, QString::fromLatin1(c.navigation)), false);
    }
    ASSERT_TRUE(detail);
    auto* form = static_cast<TOVMasterDetailAppletForm*>(browser->Created.back().data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(browser->Executed.last(), c.intoPane ? QStringLiteral("into container") : QStringLiteral("into view at 5"));
    // Opening in the pane and sharing the master's transaction go together: the property, the
    // creation flag and the page count follow intoPane.
    EXPECT_EQ(form->SharedTransactionApplet, c.intoPane);
    EXPECT_TRUE(form->HasCreationFlag(COVDetailCreationFlag));
    EXPECT_EQ(form->HasCreationFlag(COVSharedTransactionDetailCreationFlag), c.intoPane);
    EXPECT_EQ(master->DrillDownIntoPageControl->PageCount(), c.intoPane ? 1 : 0);
    EXPECT_EQ(form->GetAutoNavName(), QString::fromLatin1(c.navigation));
    // value(0) gives an empty string for an empty list, so a missing entry fails the check instead
    // of ending the run.
    EXPECT_EQ(master->DrilledDetails.value(0), QStringLiteral("0,"));
    // Both go before the next case, the detail first, so that each case starts with Keeper alone
    // in the view.
    Close(form);
    Close(master);
  }
}

TEST_F(MasterDetailAppletFormTest, NavigatingToAnOpenDetailActivatesIt) {
  StartNavigation({{ItemSiteVerb, TOVContainedFormClass::Of<TItemSiteDetail>()},
                   {SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  preferences->Values[QStringLiteral("18")] = QStringLiteral("i");
  TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}, {ItemKey, int32_t(7)}});
  master->FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  ComPtr<IOVMasterDetailAppletForm> itemAtSite = master->DoAutoNav(EntryOf(master, QStringLiteral("Item at site")), false);
  ComPtr<IOVMasterDetailAppletForm> orders = master->DoAutoNav(EntryOf(master, QStringLiteral("Site orders")), false);
  ASSERT_TRUE(itemAtSite && orders);
  // Index 1 because the newer drill-down to "Site orders" has pushed this one back.
  EXPECT_EQ(master->DrilledDetails.value(1), QStringLiteral("7,itemPV"));
  EXPECT_EQ(master->DrillDownIntoPageControl->PageCount(), 2);
  EXPECT_EQ(master->DrillDownIntoPageControl->ActivePageIndex(), 1);
  // The same navigation finds the open detail and brings its page forward.
  EXPECT_EQ(master->DoAutoNav(EntryOf(master, QStringLiteral("Item at site")), false), itemAtSite);
  // Still two: the open detail was found, so no verb was executed.
  EXPECT_EQ(browser->Executed.size(), 2);
  EXPECT_EQ(master->DrillDownIntoPageControl->ActivePageIndex(), 0);
  // The same verb with the other image is another detail.
  EXPECT_NE(master->DoAutoNav(EntryOf(master, QStringLiteral("Site items")), false), itemAtSite);
  // A detail is matched by class type and index name as well as by verb, so 12,sitePV is not taken
  // for 7,itemPV and a third one opens.
  EXPECT_EQ(browser->Executed.size(), 3);
}

TEST_F(MasterDetailAppletFormTest, AnotherAppletCanNavigateForAMaster) {
  StartNavigation({{SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}});
  TSampleSitesApplet* navigator = Master(QStringLiteral("Navigator"), {{SiteKey, int32_t(5)}});
  // Through the interface: the first navigation of that verb and context.
  ComPtr<IOVMasterDetailAppletForm> detail;
  // Names the navigation by verb, class type and index name instead of a list index, so the
  // navigator needs no fill by the test beforehand.
  ASSERT_EQ(Intf<IOVMasterDetailAppletForm>(navigator)->DoAutoNav(SiteOrdersVerb, 0, QString(), true, detail), S_OK);
  ASSERT_TRUE(detail);
  EXPECT_EQ(navigator->DrilledDetails.size(), 1);
  ComPtr<IOVMasterDetailAppletForm> none;
  // No navigation for this verb is registered here. The call still succeeds and reports that
  // through the empty out reference, so a caller has to test the pointer.
  ASSERT_EQ(Intf<IOVMasterDetailAppletForm>(navigator)->DoAutoNav(ItemsVerb, 0, QString(), true, none), S_OK);
  EXPECT_FALSE(none);
  // A master that defers its navigations to the navigator: the navigator's detail, activated.
  // (the find of the forms matches instance GUIDs)
  master->DeferAutoNavTo = navigator->InstanceGUID;
  master->FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  ComPtr<IOVMasterDetailAppletForm> deferred = master->DoAutoNav(EntryOf(master, QStringLiteral("Site orders")), false);
  // Compared as IUnknown, the pointer that identifies a COM object, and not as form interfaces.
  EXPECT_EQ(QueryTo<IUnknown>(deferred.get()), QueryTo<IUnknown>(detail.get()));
  EXPECT_TRUE(master->DrilledDetails.isEmpty());
  // Two applets deferring to each other: the one asked navigates itself.
  navigator->DeferAutoNavTo = master->InstanceGUID;
  // The navigator's open detail goes, so an applet returned below must have been newly opened.
  // Created.back() is still that detail, since the deferred call opened none.
  Close(static_cast<TOVContainedForm*>(browser->Created.back().data()));
  ComPtr<IOVMasterDetailAppletForm> own = master->DoAutoNav(EntryOf(master, QStringLiteral("Site orders")), false);
  ASSERT_TRUE(own);
  // The entry lands in the master, which shows that the circle ended at the applet asked and was
  // not passed round again.
  EXPECT_EQ(master->DrilledDetails.size(), 1);
}

TEST_F(MasterDetailAppletFormTest, ClosingTheLastSharedTransactionAppletHidesThePaneAndKeepsItsHeight) {
  StartNavigation({{SampleSiteStockVerb, TOVContainedFormClass::Of<TSampleSiteStockApplet>()},
                   {SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  // The image has to be there before the navigation that makes the page.
  static_cast<TVerbDouble*>(plugIn->FindVerbByGUID(SiteOrdersVerb).get())->Image =
      services->GetBitmap(QStringLiteral("COVBMP_CMN_NAV_TO_DETAIL"));
  preferences->Values[QStringLiteral("18")] = QStringLiteral("i");
  TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}});
  // The height is what counts here: 300 gives a pane of 100 at the first opening.
  master->SetBounds(0, 0, 400, 300);
  EXPECT_FALSE(master->DrillDownIntoAppletTool->Visible());
  EXPECT_EQ(master->DrillDownIntoAppletTool->Height(), 0);
  master->FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  master->DoAutoNav(EntryOf(master, QStringLiteral("Stock at site")), false);
  EXPECT_TRUE(master->DrillDownIntoAppletTool->Visible());
  EXPECT_EQ(master->DrillDownIntoAppletTool->Height(), 100);  // a third of the form the first time
  master->DoAutoNav(EntryOf(master, QStringLiteral("Site orders")), false);
  TOVPageControl* pages = master->DrillDownIntoPageControl;
  ASSERT_EQ(pages->PageCount(), 2);
  // A verb with an image gives its page the image instead of a caption.
  EXPECT_FALSE(pages->Pages(0)->Caption().isEmpty());
  EXPECT_EQ(pages->Pages(1)->Caption(), QString());
  EXPECT_FALSE(pages->TabBar()->tabIcon(1).isNull());
  EXPECT_TRUE(pages->TabBar()->tabIcon(0).isNull());

  master->DrillDownIntoAppletTool->SetHeight(90);  // the user drags its edge
  // Page 1 is active because it was opened last; closing it leaves the captioned page, without an
  // image, at index 0.
  master->PMCloseClick(master->PMClose);  // the active page: site orders
  // The page goes with its closed applet once the posted events have been delivered.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(pages->PageCount(), 1);
  EXPECT_TRUE(master->DrillDownIntoAppletTool->Visible());
  EXPECT_TRUE(pages->TabBar()->tabIcon(0).isNull());
  master->PMCloseAllClick(master->PMCloseAll);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(pages->PageCount(), 0);
  EXPECT_FALSE(master->DrillDownIntoAppletTool->Visible());
  EXPECT_EQ(master->DrillDownIntoAppletTool->Height(), 0);

  // The pane comes back at the user's 90, neither the first-time 100 nor the 0 it had while
  // hidden.
  master->DoAutoNav(EntryOf(master, QStringLiteral("Site orders")), false);
  EXPECT_TRUE(master->DrillDownIntoAppletTool->Visible());
  EXPECT_EQ(master->DrillDownIntoAppletTool->Height(), 90);
}

namespace {

// A navigation service whose master context fails.
class TFailingNavigation : public TImplements<TInterfacedObject, IOVAutoNavService> {
  OV_CLASS(TFailingNavigation, TInterfacedObject)
 public:
  void RegisterDetailApplets() override {}
  // Ends the query with an exception instead of an empty result, so the menu code is left in the
  // middle of its fill.
  OleVariant GetDetailNavigations(IUnknown*, const OleVariant&) override {
    throw EOleException(QStringLiteral("The master's context failed."), E_FAIL);
  }
};

}  // namespace

TEST_F(MasterDetailAppletFormTest, AFailingNavigationQueryLeavesTheMenuWhole) {
  StartNavigation({{SiteOrdersVerb, TOVContainedFormClass::Of<TSiteOrdersDetail>()}});
  TSampleSitesApplet* master = Master(QStringLiteral("Sites"), {{SiteKey, int32_t(4)}});
  TPopupMenu menu(nullptr);
  for (const char* caption : {"Refresh", "Close"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(QString::fromLatin1(caption));
    menu.Items()->Add(item);
  }
  const QStringList expected{"Refresh", "AutoNavMarkerStart", "-", "Site orders", "AutoNavMarkerEnd", "Close"};
  auto captions = [&] {
    QStringList all;
    for (int i = 0; i < menu.Items()->Count(); ++i) all << menu.Items()->Items(i)->Caption();
    return all;
  };
  // The block goes where the menu's markers are.
  for (const char* marker : {"AutoNavMarkerEnd", "AutoNavMarkerStart"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(QString::fromLatin1(marker));
    // Both markers go in at index 1 and the later insert pushes the earlier one back, so the end
    // marker must come first: Refresh, start, end, Close.
    menu.Items()->Insert(1, item);
  }
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  ASSERT_EQ(captions(), expected);
  // Holds the real service while the browser points to the failing one. Without it the service
  // could lose its last reference, and TearDown still calls it through m_navigation.
  ComPtr<IUnknown> working = browser->AutoNav;
  browser->AutoNav = ComPtr<IUnknown>(static_cast<IOVAutoNavService*>(new TFailingNavigation));
  // The exception passes to the caller and the menu still has its former six items, so the old
  // block must not be lost when the query fails.
  EXPECT_THROW(master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr), EOleException);
  EXPECT_EQ(captions(), expected);
  browser->AutoNav = working;
  // With the real service back, a further fill works as before and still leaves a single block
  // between the markers.
  master->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(captions(), expected);
}
