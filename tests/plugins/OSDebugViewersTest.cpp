// The navigation viewers and the Subscription Viewer behind masters of a
// small test plug-in, in a view of a scenario document of the small demo
// database, with the real navigation service: the navigations a master's
// context offers, those its ancestor class keys would add (and the warning
// naming them), and the classes a data applet uses.

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVDebugPlugIn_CO.h"
#include "plugins/debug/OVNavigationViewerForm_FRM.h"
#include "plugins/osdebug/OVOSDebugPlugIn_CO.h"
#include "plugins/osdebug/OVOSNavigationViewerForm_FRM.h"
#include "plugins/osdebug/OVOSVerbExplorerForm_FRM.h"
#include "plugins/osdebug/OVSubscriptionViewerForm_FRM.h"
#include "services/autonav/OVAutoNavService_CO.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

// Runs navigation and subscription viewers against real navigation data. A test plug-in supplies
// two master applets and four details whose static RequiredKeys decide which published keys lead
// to them. The fixture loads it ahead of the plug-in under test, attaches a navigation service to
// the browser double and registers the details. A test then opens a master, makes a viewer follow
// it, publishes keys into the master's context and steps the driven clock, after which it reads
// the viewer's list boxes. Navigations run through the browser are logged in Executed; traced
// warnings come from the services double.
const QString OrdersPlugInGUID = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A000}");
const QString OrderMasterVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A001}");
const QString PlainMasterVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A002}");
const QString SupplyOrderDetailVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A003}");
const QString PendingDetailVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A004}");
// Listed before the archive verb (the entries go by descending verb GUID).
const QString OrderDetailVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A009}");
// A009 sorts above A005, so the Order Detail entries come before Archive. The warning test expects
// Archive first, which therefore proves a sort by caption rather than the order of the entries.
const QString ArchiveVerb = QStringLiteral("{7D1C0A00-5E21-4C11-9A60-00000000A005}");

// The details ask for this exact key and the tests publish it, so both sides must go on using the
// one constant.
const QString SupplyOrderKey = QStringLiteral("BOSupplyOrder.Id");

// A data applet whose classes used the test gives.
class TOrderMaster : public TDemoSitesApplet {
  OV_CLASS(TOrderMaster, TDemoSitesApplet)
 public:
  using TDemoSitesApplet::TDemoSitesApplet;
  // The ids go into a sorted integer list, so the order in which a test fills Classes does not
  // reach the viewer.
  void BuildClassesUsedList(TOVSortedIntegerList& list) override {
    for (int32_t id : Classes) list.Add(id);
  }
  // Static because the plug-in creates the form from its class: a test has no instance to
  // configure beforehand. It must be filled before the master is opened, and it outlives the form,
  // so the test that uses it clears it again.
  static inline std::vector<int32_t> Classes;
  static void RequiredServices(TOVRequiredServicesList& list) {
    // Added in reverse alphabetical order so that the services page test can see the sorting. The
    // second argument marks a service as optional: true turns up there as "Alpha metrics
    // [optional]", false as plain "Zulu metrics".
    list.Add(QStringLiteral("Zulu metrics"), false);
    list.Add(QStringLiteral("Alpha metrics"), true);
  }
};
// TPlainMaster has no such registration; it is the counterpart that uses no classes and lists no
// services.
const TOVDataAppletClassRegistration<TOrderMaster> orderMasterOperations;
// A namespace-scope object, so the registration has run before a test opens the form. The callback
// is empty because the applet has no components of its own to load.
const TFormResourceRegistration orderMasterResource(TOrderMaster::StaticClass(), [](TComponent&) {});

class TPlainMaster : public TOVMasterDetailAppletForm {
  OV_CLASS(TPlainMaster, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
};
const TFormResourceRegistration plainMasterResource(TPlainMaster::StaticClass(), [](TComponent&) {});

// Details navigated to by order keys and their ancestors.
class TSupplyOrderDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TSupplyOrderDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    // Add collects the keys that a navigation needs, and the AddEx that follows describes what it
    // opens.
    list.Add(SupplyOrderKey, 0);
    // The test of the viewer's detail controls reads these arguments back: class BOSupplyOrder,
    // index supplyOrderPV, position 4 shown as "Right", drill-down true, shared transaction false.
    // The caption is empty, so the entry is listed under the verb's name, "Supply Order Detail".
    list.AddEx(OleVariant(QStringLiteral("BOSupplyOrder")), QStringLiteral("supplyOrderPV"), QString(), 4, true, false);
  }
};
class TPendingDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TPendingDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    list.Add(SupplyOrderKey, 0);
    // A second key, so that the navigation can be found while one of its values is missing: with
    // Pending.Id published as null, the entry is listed but unavailable.
    list.Add(QStringLiteral("Pending.Id"), 0);
    // The opposite of the supply order's settings: own caption, position 5 shown as "New View", no
    // drill-down, shared transaction. Class 0 names no particular class.
    list.AddEx(OleVariant(int32_t(0)), QString(), QStringLiteral("Pending orders"), 5, false, true);
  }
};
// Two navigations of one verb: by an order and by any object.
class TOrderDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TOrderDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    // BOOrder and BO are both ancestors of BOSupplyOrder, so a single supply order key, once
    // widened to its ancestors, opens both navigations of this verb.
    list.Add(QStringLiteral("BOOrder.Id"), 0);
    list.AddEx(OleVariant(int32_t(0)), QString(), QStringLiteral("Order lines"), 5, false, false);
    // Ends the first key set. Without it BO.Id would join BOOrder.Id instead of forming an
    // alternative with a caption of its own.
    list.StartNewImage();
    list.Add(QStringLiteral("BO.Id"), 0);
    list.AddEx(OleVariant(int32_t(0)), QString(), QStringLiteral("Order objects"), 5, false, false);
  }
};
class TArchiveDetail : public TOVMasterDetailAppletForm {
  OV_CLASS(TArchiveDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    // DBLObj is the root of the chain BOSupplyOrder, BOOrder, BO, DBLObj, so this detail shows
    // that the ancestor walk goes all the way up.
    list.Add(QStringLiteral("DBLObj.Id"), 0);
    list.AddEx(OleVariant(int32_t(0)), QString(), QString(), 5, false, false);
  }
};
const TFormResourceRegistration supplyOrderResource(TSupplyOrderDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration pendingResource(TPendingDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration orderDetailResource(TOrderDetail::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration archiveResource(TArchiveDetail::StaticClass(), [](TComponent&) {});

class TOrdersPlugIn : public TOVPlugIn {
  OV_CLASS(TOrdersPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Orders");
    FGUID = OrdersPlugInGUID;
    const OleVariant none = OleVariant::Null();
    AddVerb(OrderMasterVerb, QStringLiteral("Order Master"), none, VerbTypeApplet,
            TOVContainedFormClass::Of<TOrderMaster>(), none, {}, QString());
    AddVerb(PlainMasterVerb, QStringLiteral("Plain Master"), none, VerbTypeApplet,
            TOVContainedFormClass::Of<TPlainMaster>(), none, {}, QString());
    AddVerb(SupplyOrderDetailVerb, QStringLiteral("Supply Order Detail"), none, VerbTypeApplet,
            TOVContainedFormClass::Of<TSupplyOrderDetail>(), none, {}, QString());
    AddVerb(PendingDetailVerb, QStringLiteral("Pending Detail"), none, VerbTypeApplet,
            TOVContainedFormClass::Of<TPendingDetail>(), none, {}, QString());
    AddVerb(OrderDetailVerb, QStringLiteral("Order Detail"), none, VerbTypeApplet,
            TOVContainedFormClass::Of<TOrderDetail>(), none, {}, QString());
    AddVerb(ArchiveVerb, QStringLiteral("Archive"), none, VerbTypeApplet, TOVContainedFormClass::Of<TArchiveDetail>(),
            none, {}, QString());
  }
};

// The main window for navigations: the navigation service, every verb
// available, verbs executed into the view, forms found there.
class TNavigationBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TNavigationBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  bool Get_StartupCompleted() override { return true; }
  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }
  // With verbs never refused here, the unavailable state that the tests look for comes from the
  // keys, as with a null Pending.Id.
  bool IsVerbAvailable(const QString&, IUnknown*) override { return true; }
  int32_t GetClassID(const OleVariant& objectClass) override {
    // Details may give their class by name or by number. "BOSupplyOrder" is looked up in the
    // session, giving 0 when there is none, while the integer 0 of the other details passes
    // straight through.
    if (objectClass.VarType() == varString || objectClass.VarType() == varOleStr)
      return Session ? Session->GetClassID(objectClass.ToString()) : 0;
    return objectClass.ToInteger();
  }
  // Needs View to be set; SetUp does so before it creates the navigation service.
  ComPtr<IOVContainedForm> FindContained(const QString& name) override { return View->FindContained(name); }
  OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString& guid, IUnknown*, int32_t,
                                                const OleVariant& infos) override {
    return ExecuteIn(guid, View.get(), infos);
  }
  OleVariant ExecuteVerbWithInfos(const QString& guid, IDispatch* container, const OleVariant& infos) override {
    return ExecuteIn(guid, container, infos);
  }
  OleVariant ExecuteIn(const QString& guid, IDispatch* container, const OleVariant& infos) {
    // Logged before the verb runs, so the entry is there even if execution fails. The fixture's
    // Open calls the verb directly and bypasses this method, which is why opening masters and
    // viewers leaves Executed empty.
    Executed << guid;
    // The GUID must belong to a loaded plug-in, since both lookups are used without a null check.
    return FindPlugInByVerbGUID(guid)->FindVerbByGUID(guid)->ExecuteWithInfos(OleVariant(container), infos);
  }

  // These references tie the browser to the document's view and session and to the service.
  // TearDown has to release them before the base fixture takes those objects down.
  ComPtr<IOVContainerForm> View;
  ComPtr<IOVSession> Session;
  ComPtr<IUnknown> AutoNav;
  QStringList Executed;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    // Hands out the service's own interface, with the reference that QueryInterface adds. Until
    // AutoNav is set, and again after it is reset, the request goes to the base class like any
    // other.
    if (iid == uuidof<IOVAutoNavService>() && AutoNav) return AutoNav->QueryInterface(iid, obj) == S_OK;
    return TPlugInBrowserDouble::GetInterface(iid, obj);
  }
};

class OSDebugViewersTest : public TPlugInViewFixture<TOVOSDebugPlugIn, TPlugInServicesDouble, TNavigationBrowser> {
 protected:
  std::vector<ComPtr<IOVPlugIn>> EarlierPlugIns() override {
    // The cast selects the interface pointer that the ComPtr takes over. The member keeps the
    // plug-in referenced until TearDown.
    orders = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOrdersPlugIn));
    return {orders, ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVDebugPlugIn))};
  }
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a view or document that may not exist.
    if (HasFatalFailure()) return;
    auto* browser = static_cast<TNavigationBrowser*>(g_dataAppletBrowser.get());
    browser->View = Container(view);
    ComPtr<IOVOSDocumentForm> osDocument = QueryTo<IOVOSDocumentForm>(document->FormControler()->GetUnknown());
    ASSERT_TRUE(osDocument);
    browser->Session = osDocument->Get_Session();
    manager = new TMDServiceManager;
    // The manager must know the browser before ServiceInit, which receives the manager.
    manager->Browser = g_dataAppletBrowser;
    navigation = new TOVAutoNavService;
    // This reference owns the service; the navigation member is a plain pointer beside it.
    browser->AutoNav = ComPtr<IUnknown>(static_cast<IOVService*>(navigation));
    ASSERT_TRUE(static_cast<IOVService*>(navigation)->ServiceInit(manager.get(), OleVariant::Null()));
    // Comes last, when the plug-ins are loaded and the service is initialised, so that the test
    // details can be found by their keys.
    QueryTo<IOVAutoNavService>(browser->AutoNav.get())->RegisterDetailApplets();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the browser, the service
    // and the manager may each be missing here.
    if (auto* browser = static_cast<TNavigationBrowser*>(g_dataAppletBrowser.get())) {
      browser->View.Reset();
      browser->Session.Reset();
      // Must precede the reset of AutoNav, which gives up the reference that keeps this plain
      // pointer valid.
      if (navigation) navigation->CleanUp();
      browser->AutoNav.Reset();
    }
    if (manager) manager->Browser.Reset();
    orders.Reset();
    TPlugInViewFixture::TearDown();
  }
  TNavigationBrowser* Browser() { return static_cast<TNavigationBrowser*>(g_dataAppletBrowser.get()); }
  // The form a verb of any loaded plug-in made in the view.
  template <class T>
  T* Open(const QString& verbGUID) {
    // Runs the verb on its plug-in instead of through the browser. A null identity gives nullptr,
    // and so does a form of another class, because of the dynamic_cast; callers rely on this to
    // check which form class a verb makes.
    const OleVariant identity =
        Browser()->FindPlugInByVerbGUID(verbGUID)->FindVerbByGUID(verbGUID)->Execute(OleVariant(Container(view)));
    return identity.IsNull() ? nullptr : dynamic_cast<T*>(FormOf(identity));
  }
  // A viewer of that verb following the master.
  template <class T>
  T* Follow(TOVMasterDetailAppletForm* master, const QString& viewerVerb) {
    T* viewer = Open<T>(viewerVerb);
    // ASSERT macros need a function returning void, so the failure is recorded here and the null
    // return below leaves the caller to stop.
    EXPECT_TRUE(viewer);
    if (!viewer) return nullptr;
    EXPECT_EQ(viewer->GetDetailInterface()->SetMaster(
                  OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master->GetMasterInterface().get()))), true),
              S_OK);
    return viewer;
  }
  // The master publishes the entries; its details hear them once stable.
  void Publish(TOVMasterDetailAppletForm* master, const std::vector<std::tuple<QString, int32_t, OleVariant>>& entries) {
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    // Clearing first makes each call replace the context, so one test can publish several contexts
    // in turn to the same master.
    ASSERT_EQ(data->Clear(), S_OK);
    for (const auto& [key, op, value] : entries) ASSERT_EQ(data->Add(key, op, value), S_OK);
    master->NotifyAllDetails();
    // Details are told after a delay on the driven clock, so time is advanced by hand instead of
    // waited for. The event loop then delivers what that has posted; without both steps the
    // viewers would still show the previous context.
    clock.Step(600);
    QCoreApplication::processEvents();
  }
  static QStringList Texts(TOVImageListBox* list) {
    QStringList texts;
    for (int i = 0; i < list->Items().Count(); ++i) texts << list->Items().Strings(i);
    return texts;
  }
  // Each entry of a context as "key op value".
  static QStringList Entries(IOVMasterData* data) {
    QStringList entries;
    int32_t count = 0;
    data->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      int32_t op = 0;
      OleVariant value;
      data->Get_Key(i, key);
      data->Get_Operator(i, op);
      data->Get_Value(i, value);
      // A null is spelled out so that it cannot be mistaken for an empty string: key Pending.Id
      // with operator 0 and no value gives "Pending.Id 0 null".
      entries << QStringLiteral("%1 %2 %3").arg(key).arg(op).arg(value.IsNull() ? QStringLiteral("null") : value.ToString());
    }
    return entries;
  }
  // Gives -1 when the text is not listed, which the tests use to check for absence too.
  int Row(TOVImageListBox* list, const QString& text) { return Texts(list).indexOf(text); }
  QStringList WarningsTraced() {
    QStringList warnings;
    for (const auto& [type, text] : services->Traced)
      if (type == 3) warnings << text;
    return warnings;
  }

  // Built with the fixture and therefore before SetUp, so the delays started there already run on
  // the driven clock.
  TDrivenClockScope clock;
  ComPtr<IOVPlugIn> orders;
  ComPtr<TMDServiceManager> manager;
  TOVAutoNavService* navigation = nullptr;  // held by the browser
};

// The ancestors of a class in the schema file, nearest first.
QStringList SchemaAncestors(const QString& className) {
  QFile file(QStringLiteral(OV_SOURCE_DIR "/orvane/schema/Orvane.json"));
  // An unreadable file gives an empty list, which the caller's comparison with the expected chain
  // reports.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QHash<QString, QString> parents;
  for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).object().value(u"classes").toArray())
    parents.insert(entry[u"name"].toString(), entry[u"parent"].toString());
  QStringList ancestors;
  // Looking up a class without a parent, or an unknown one, gives an empty string and ends the
  // walk. BOSupplyOrder yields BOOrder, BO, DBLObj. The schema must be free of cycles, or the loop
  // would not end.
  for (QString parent = parents.value(className); !parent.isEmpty(); parent = parents.value(parent)) ancestors << parent;
  return ancestors;
}

TEST_F(OSDebugViewersTest, TheNavigationViewerListsTheMastersNavigationsAndRunsThemFromTheMaster) {
  auto* master = Open<TOrderMaster>(OrderMasterVerb);
  ASSERT_TRUE(master);
  auto* viewer = Follow<TOVNavigationViewerForm>(master, NavigationViewerVerbGUID);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->ClassName(), QStringLiteral("TOVNavigationViewerForm"));
  // The null Pending.Id satisfies the key list of the pending detail but leaves it without a
  // value, giving one available and one unavailable entry.
  Publish(master, {{SupplyOrderKey, 0, OleVariant(int32_t(7))}, {QStringLiteral("Pending.Id"), 0, OleVariant::Null()}});
  EXPECT_EQ(Entries(viewer->GetMasterInterface().get()), (QStringList{"BOSupplyOrder.Id 0 7", "Pending.Id 0 null"}));

  TOVImageListBox* list = viewer->NavigationListBox;
  const int supply = Row(list, QStringLiteral("Supply Order Detail")), pending = Row(list, QStringLiteral("Pending orders"));
  ASSERT_GE(supply, 0) << Texts(list).join(u',').toStdString();
  ASSERT_GE(pending, 0);
  EXPECT_EQ(Row(list, QStringLiteral("Navigation Viewer")), -1) << "not its own verb";
  EXPECT_EQ(list->Items().Count(), viewer->GetAutoNavDetailsCount());
  EXPECT_EQ(viewer->NavigationImageList->Count(), viewer->GetAutoNavDetailsCount()) << "an image per entry";
  auto stateOf = [&](int row, int* image = nullptr) {
    // The callback writes its answers into these variables. Starting the index at -1 shows whether
    // it was really set.
    TOVListItemState state = ovlisNormal;
    int index = -1;
    list->OnGetListItemInfo(list, row, state, index);
    if (image) *image = index;
    return state;
  };
  int image = -1;
  EXPECT_EQ(stateOf(supply, &image), ovlisNormal);
  EXPECT_EQ(image, supply) << "item i is entry i";
  EXPECT_EQ(stateOf(pending), ovlisReadOnly) << "a key without a value";

  // The details of the clicked entry.
  const struct {
    int row;
    QString className, index, position;
    int keys;
    bool drill, available, shared;
  } cases[] = {{supply, QStringLiteral("BOSupplyOrder"), QStringLiteral("supplyOrderPV"), QStringLiteral("Right"), 1,
                true, true, false},
               {pending, viewer->GetClassName(0), QString(), QStringLiteral("New View"), 2, false, false, true}};
  for (const auto& c : cases) {
    // Selecting the row from code is enough to fill the detail controls; no mouse click is
    // simulated.
    list->SetItemIndex(c.row);
    EXPECT_EQ(viewer->ClassEdit->text(), c.className);
    EXPECT_EQ(viewer->ClassIndexEdit->text(), c.index);
    EXPECT_EQ(viewer->CreationPositionComboBox->Text(), c.position);
    EXPECT_EQ(viewer->KeysUnitEdit->GetIntValue(), c.keys);
    EXPECT_EQ(viewer->DrillDownIntoCheckBox->Checked(), c.drill);
    EXPECT_EQ(viewer->AvailableCheckBox->Checked(), c.available);
    EXPECT_TRUE(viewer->FoundInMaskCheckBox->Checked()) << "no key filter";
    EXPECT_EQ(viewer->ShareTransactionCheckBox->Checked(), c.shared);
  }

  // An unavailable entry does nothing on a double-click.
  auto doubleClick = [&](int row) {
    // The row is selected first, as it would be on a real double-click, and the signal is then
    // emitted by hand. Events are processed so that an opening put off to the event loop has
    // happened before the checks.
    list->SetItemIndex(row);
    emit list->itemDoubleClicked(list->item(row));
    QCoreApplication::processEvents();
  };
  // The unavailable entry has to be tried first, while Executed is still empty; afterwards the
  // supply order's run would hide a mistake.
  doubleClick(pending);
  EXPECT_TRUE(Browser()->Executed.isEmpty());
  // An available one opens its detail as the master's own.
  doubleClick(supply);
  EXPECT_EQ(Browser()->Executed, QStringList{SupplyOrderDetailVerb});
  EXPECT_EQ(master->DrilledDetails.size(), 1);
  EXPECT_TRUE(viewer->DrilledDetails.isEmpty()) << "deferred to the master";

}

TEST_F(OSDebugViewersTest, TheMissingNavigationViewerAddsTheAncestorKeysAndWarnsOfWhatTheyOpen) {
  auto* master = Open<TOrderMaster>(OrderMasterVerb);
  ASSERT_TRUE(master);
  auto* viewer = Follow<TOVOSNavigationViewerForm>(master, MissingNavigationViewerVerbGUID);
  ASSERT_TRUE(viewer);
  // Operator 1 and value 12 differ from the usual 0, so the expected keys prove that both are
  // copied to the ancestors and not filled in by default.
  Publish(master, {{SupplyOrderKey, 1, OleVariant(int32_t(12))}});

  const QStringList ancestors = SchemaAncestors(QStringLiteral("BOSupplyOrder"));
  ASSERT_EQ(ancestors, (QStringList{"BOOrder", "BO", "DBLObj"})) << "the schema the test plug-in's verbs expect";
  QStringList expected{"BOSupplyOrder.Id 1 12"};
  // The added keys end in a lower-case "id" while the details require "BOOrder.Id", "BO.Id" and
  // "DBLObj.Id", so the entries expected below depend on key names matching regardless of case.
  for (const QString& ancestor : ancestors) expected << ancestor + QStringLiteral(".id 1 12");
  EXPECT_EQ(Entries(viewer->GetMasterInterface().get()), expected);

  QStringList shown = Texts(viewer->NavigationListBox);
  // Sorted because this check is about which entries appear, not their order. Supply Order Detail
  // is absent, as the master's own key already opens it.
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"Archive", "Order lines", "Order objects"})) << "only what the ancestors open";
  EXPECT_EQ(viewer->NavigationImageList->Count(), viewer->GetAutoNavDetailsCount()) << "an image per entry";
  for (int row = 0; row < viewer->NavigationListBox->Items().Count(); ++row) {
    // This viewer lists a subset of its entries, so a row number is not an entry number and has to
    // be mapped. The image list, by contrast, still covers the full set.
    const int entry = viewer->EntryIndexOf(row);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(viewer->GetAutoNavDetail(entry).Caption, viewer->NavigationListBox->Items().Strings(row));
  }
  // The three listed entries give two names, since "Order lines" and "Order objects" both belong
  // to the verb Order Detail. The text is compared exactly, double space included.
  EXPECT_EQ(WarningsTraced(),
            QStringList{"Order Master: the following navigations are inaccessible, because ancestor  classes are not "
                        "included in local context\nArchive\nOrder Detail"})
      << "each verb caption once, in alphabetical order";

  // A missing navigation cannot run from the master: the viewer opens it itself.
  const int archive = Row(viewer->NavigationListBox, QStringLiteral("Archive"));
  viewer->NavigationListBox->SetItemIndex(archive);
  viewer->NavigationListBoxDblClick();
  EXPECT_EQ(Browser()->Executed, QStringList{ArchiveVerb});
  // The detail is counted with the viewer here, whereas a navigation that the master can run
  // itself ends up in the master's DrilledDetails.
  EXPECT_EQ(viewer->DrilledDetails.size(), 1);
}

TEST_F(OSDebugViewersTest, NothingNewMeansAnEmptyListAndNoWarning) {
  auto* master = Open<TOrderMaster>(OrderMasterVerb);
  ASSERT_TRUE(master);
  auto* viewer = Follow<TOVOSNavigationViewerForm>(master, MissingNavigationViewerVerbGUID);
  ASSERT_TRUE(viewer);
  const std::vector<std::tuple<QString, int32_t, OleVariant>> contexts[] = {
      {{QStringLiteral("DBLObj.Id"), 0, OleVariant(int32_t(3))}},        // a class without ancestors
      {{QStringLiteral("Nowhere.Id"), 0, OleVariant(int32_t(3))}},       // a class the session does not know
      {{QStringLiteral("BOSupplyOrder.code"), 0, OleVariant(int32_t(3))}},  // no class key
      {}};
  for (const auto& context : contexts) {
    Publish(master, context);
    EXPECT_EQ(viewer->NavigationListBox->Items().Count(), 0) << Texts(viewer->NavigationListBox).join(u',').toStdString();
    // The size of the viewer's context equals that of the published one, so no ancestor key was
    // added.
    EXPECT_EQ(Entries(viewer->GetMasterInterface().get()).size(), int(context.size()));
  }
  // Traces pile up over the whole test, so this one check covers the four contexts.
  EXPECT_TRUE(WarningsTraced().isEmpty());
}

TEST_F(OSDebugViewersTest, TheSubscriptionViewerNamesTheDataAppletsClassesAlphabetically) {
  ComPtr<IOVSession> session = Browser()->Session;
  const QStringList names{"BOWarehouse", "BOBuyerPlanner", "BOOrder", "BOSite"};
  std::map<int32_t, QString> byNumber;
  TOrderMaster::Classes.clear();
  for (const QString& name : names) {
    const int32_t id = session->GetClassID(name);
    ASSERT_NE(id, COVAPIInvalidClassID) << name.toStdString();
    TOrderMaster::Classes.push_back(id);
    // A std::map iterates by ascending key, which gives the names in the order of their class
    // numbers.
    byNumber[id] = name;
  }
  QStringList inNumberOrder;
  for (const auto& [id, name] : byNumber) inNumberOrder << name;
  QStringList sorted = names;
  sorted.sort();
  // If both orders were the same, a viewer that listed classes by number would pass as well, and
  // the test would prove nothing about sorting by name.
  ASSERT_NE(inNumberOrder, sorted) << "the numbers' order differs from the names'";

  auto* master = Open<TOrderMaster>(OrderMasterVerb);
  ASSERT_TRUE(master);
  auto* viewer = Follow<TOVSubscriptionViewerForm>(master, SubscriptionViewerVerbGUID);
  ASSERT_TRUE(viewer);
  // The empty context carries no keys; publishing it serves to notify the viewer, which then asks
  // the master for its classes.
  Publish(master, {});
  EXPECT_EQ(Texts(viewer->ClassesListBox), sorted);

  auto* plain = Open<TPlainMaster>(PlainMasterVerb);
  ASSERT_TRUE(plain);
  auto* plainViewer = Follow<TOVSubscriptionViewerForm>(plain, SubscriptionViewerVerbGUID);
  ASSERT_TRUE(plainViewer);
  Publish(plain, {});
  EXPECT_EQ(plainViewer->ClassesListBox->Items().Count(), 0) << "a plain applet uses no classes";

  // A viewer closes with its master.
  QPointer<TOVSubscriptionViewerForm> alive(plainViewer);
  ASSERT_EQ(plain->ContainedInterface()->Close(), S_OK);
  QCoreApplication::processEvents();
  // Outside a running event loop, processEvents can leave deleteLater requests pending. Sending
  // them explicitly destroys the closed form, and the QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  // The list is static and would otherwise carry over into later tests in the same process.
  TOrderMaster::Classes.clear();
}

TEST_F(OSDebugViewersTest, TheVerbExplorersServicesPageListsADataAppletsRequiredServices) {
  auto* explorer = Open<TOVOSVerbExplorerForm>(VerbExplorerVerbGUID);
  ASSERT_TRUE(explorer) << "the object-server variant in place of the Verb Explorer";
  explorer->VerbExtraDetailsPageControl->SetActivePage(explorer->ServicesTabSheet);
  // The page is switched from code, so the change handler is called by hand to bring the page up
  // to date.
  explorer->VerbExtraDetailsPageControlChange();
  const struct {
    QString verb;
    QStringList services;
  } cases[] = {{QStringLiteral("Order Master"), {"Alpha metrics [optional]", "Zulu metrics"}},
               {QStringLiteral("Plain Master"), {}}};
  for (const auto& c : cases) {
    const int row = Row(explorer->VerbPicker, c.verb);
    ASSERT_GE(row, 0) << c.verb.toStdString();
    explorer->VerbPicker->SetItemIndex(row);
    EXPECT_EQ(Texts(explorer->ServicesListBox), c.services) << c.verb.toStdString();
    // An applet without required services leaves the list empty and read-only; one with services
    // has it enabled.
    EXPECT_EQ(explorer->ServicesListBox->ReadOnly(), c.services.isEmpty());
  }
}

}  // namespace
