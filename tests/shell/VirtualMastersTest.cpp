// A document's virtual masters, driven through IOVDocumentForm in the started
// main window with the sample master-detail plug-in: the context, the
// detail applets that follow a master, deletion now, later and with the
// document.

#include "foundation/OVConnectionPoints_O.h"
#include "framework/OVDataInnerObject_O.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Panels.h"
#include "shell/OVDocumentForm_FRM.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {

// The navigation service: the rows it is given, for every master.
class TAutoNavDouble : public TImplements<TOVFormInnerObject, IOVAutoNavService> {
  OV_CLASS(TAutoNavDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  void RegisterDetailApplets() override {}
  // Ignores the master and the other argument and returns the full table, so finding the row of
  // the right verb is left to the caller.
  OleVariant GetDetailNavigations(IUnknown*, const OleVariant&) override { return Rows; }
  // Left unassigned it is an empty variant, which one test uses as the service's empty answer.
  OleVariant Rows;
};

// Navigation rows of (verb, class id, image text), the other columns empty.
OleVariant NavigationRows(const std::vector<std::tuple<QString, int32_t, QString>>& rows) {
  // The bounds come in pairs, low then high: three rows give 0 to 2 by 0 to 10, that is eleven
  // columns. Columns other than 0, 3 and 4 are never assigned and stay empty.
  OleVariant result = VarArrayCreate({0, int32_t(rows.size()) - 1, 0, 10}, varVariant);
  for (int32_t r = 0; r < int32_t(rows.size()); ++r) {
    result.PutElement(r, 0, OleVariant(std::get<0>(rows[size_t(r)])));
    result.PutElement(r, 3, OleVariant(std::get<1>(rows[size_t(r)])));
    result.PutElement(r, 4, OleVariant(std::get<2>(rows[size_t(r)])));
  }
  return result;
}

// Runs several rounds because an event being handled may post further ones.
void SettlePostedEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Deferred deletions are not carried out by the plain calls above when no event loop is running,
  // so they are asked for by type; the checks that a form is gone depend on it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a sample site-stock applet shows.
QString ShownBy(IUnknown* applet) {
  // A null form or a missing panel ends in the "<no applet>" text, so a comparison fails with a
  // readable value instead of a crash.
  auto* form = FormOf<TOVContainedForm>(applet);
  auto* client = form ? dynamic_cast<TPanel*>(form->FindComponent(QStringLiteral("Client"))) : nullptr;
  return client ? client->Caption() : QStringLiteral("<no applet>");
}

bool HasMaster(IUnknown* applet) {
  bool value = false;
  EXPECT_EQ(QueryTo<IOVDetailData>(applet)->HasMaster(value), S_OK);
  return value;
}

// Walks the master's connections, so details outside the document are counted too.
int DetailsOf(IOVMasterData* master) {
  TOVConnectionIterator details(master, uuidof<IOVDetailData>());
  int count = 0;
  while (details.Next()) ++count;
  return count;
}

// The message of the call's failure; empty when it did not fail.
template <class F>
QString FailureOf(F&& call) {
  // Other exception types pass through and fail the test; a call that raises an Exception with an
  // empty message would look like success.
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

const QString SiteKey = QStringLiteral("BOSite.Id");  // the sample detail's key
const QString NotFound = QStringLiteral("Virtual master not found.");
const QString Referenced = QStringLiteral("Cannot delete virtual master. Someone still references it.");

}  // namespace

class VirtualMastersTest : public PlugInsFixture {
 protected:
  // The module is registered before its plug-in is listed, and both happen before the main window
  // starts. The document is opened last, when the navigation service is in place.
  void SetUp() override {
    PlugInsFixture::SetUp();
    using TDllRegisterServer = HRESULT (*)();
    // Runs the module's own registration entry point, so that the program can find the plug-in's
    // class by its ProgID.
    auto registerServer = reinterpret_cast<TDllRegisterServer>(
        LoadComModuleEntry(QString::fromUtf8(OV_SAMPLE_PLUGIN_MODULE), "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
    ListPlugIns({SampleMasterDetailPlugInProgID});
    // Set up before Start, so that time in the tests moves by their calls to Step and not by
    // waiting.
    clock = std::make_unique<TDrivenClockScope>();
    Start();
    // Needs the controler of the started main window, on which the service is built.
    navigation = new TAutoNavDouble(browser->FormControler());
    ASSERT_TRUE(browser->StartupCompleted);
    ComPtr<IOVDocumentForm> opened = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    SettlePostedEvents();
    ASSERT_TRUE(opened);
    document = FormOf<TOVDocumentForm>(opened.get());
    Doc = opened.get();
  }
  // The document reference goes first, while the main window still exists, and the driven clock
  // last, after the fixture has taken down what was started under it.
  void TearDown() override {
    Doc.Reset();
    PlugInsFixture::TearDown();
    clock.reset();
  }
  // A master with the site in its context.
  QString MasterOfSite(int32_t site) {
    const QString guid = Doc->CreateVirtualMaster();
    Doc->AddToVirtualMaster(guid, SiteKey, 0, OleVariant(site));
    return guid;
  }

  std::unique_ptr<TDrivenClockScope> clock;
  TAutoNavDouble* navigation = nullptr;
  // Becomes null when the form is destroyed, which the last test checks.
  QPointer<TOVDocumentForm> document;
  ComPtr<IOVDocumentForm> Doc;
};

TEST_F(VirtualMastersTest, AMasterKeepsItsEntriesInOrderAndIsFoundByItsExactGUID) {
  const QString guid = Doc->CreateVirtualMaster();
  // 32 hexadecimal digits, four hyphens and two braces make 38 characters.
  EXPECT_TRUE(guid.startsWith(u'{') && guid.endsWith(u'}') && guid.size() == 38) << guid.toStdString();
  EXPECT_NE(Doc->CreateVirtualMaster(), guid);
  Doc->AddToVirtualMaster(guid, QStringLiteral("BOSite.Id"), 0, OleVariant(int32_t(7)));
  Doc->AddToVirtualMaster(guid, QStringLiteral("BOItem.Id"), 3, OleVariant(int32_t(12)));
  ComPtr<IOVMasterData> master = Doc->GetVirtualMaster(guid);
  int32_t count = 0;
  ASSERT_EQ(master->Get_Count(count), S_OK);
  ASSERT_EQ(count, 2);
  QString key;
  // Starts at a value that was never added, so the 3 must come from the call.
  int32_t op = -1;
  OleVariant value;
  ASSERT_EQ(master->Get_Key(0, key), S_OK);
  EXPECT_EQ(key, QStringLiteral("BOSite.Id"));
  ASSERT_EQ(master->Get_Key(1, key), S_OK);
  EXPECT_EQ(key, QStringLiteral("BOItem.Id"));
  ASSERT_EQ(master->Get_Operator(1, op), S_OK);
  EXPECT_EQ(op, 3);
  ASSERT_EQ(master->Get_Value(1, value), S_OK);
  EXPECT_EQ(value.ToInteger(), 12);
  // The test's own reference has to go before DeleteAllVirtualMasters at the end, which raises for
  // a master that is still referenced.
  master.Reset();

  // The same GUID in lower case names no master.
  const QString lower = guid.toLower();
  // A GUID without a letter would be equal to its lower-case form, and the checks below would then
  // prove nothing.
  ASSERT_NE(lower, guid);
  EXPECT_TRUE(Doc->VirtualMasterExists(guid));
  EXPECT_FALSE(Doc->VirtualMasterExists(lower));
  EXPECT_EQ(FailureOf([&] { Doc->AddToVirtualMaster(lower, QStringLiteral("k"), 0, OleVariant(int32_t(1))); }),
            NotFound);
  EXPECT_EQ(FailureOf([&] { Doc->GetVirtualMaster(lower); }), NotFound);
  EXPECT_EQ(FailureOf([&] { Doc->DeleteVirtualMaster(lower); }), NotFound);
  EXPECT_EQ(FailureOf([&] { Doc->OpenVirtualMasterDetail(lower, SampleSiteStockVerb); }), NotFound);

  // Neither an applet's name nor a verb.
  EXPECT_EQ(FailureOf([&] { Doc->OpenVirtualMasterDetail(guid, QStringLiteral("{00000000-0000-0000-0000-000000000000}")); }),
            QStringLiteral("GUID is not an applet instance or a valid verb."));

  Doc->DeleteAllVirtualMasters();
  EXPECT_FALSE(Doc->VirtualMasterExists(guid));
  // The second master, made above just to compare GUIDs, has gone as well.
  EXPECT_TRUE(document->VirtualMasters.empty());
}

TEST_F(VirtualMastersTest, ADetailOpenedByVerbFollowsTheMasterAndBlocksDeletionUntilItLetsGo) {
  // The verb has two rows, and the first one, 12 with "sitePV", must win over 13. The row of the
  // other verb, though it comes first, must be passed over.
  navigation->Rows = NavigationRows({{SampleSitesVerb, 5, QStringLiteral("sites")},
                                     {SampleSiteStockVerb, 12, QStringLiteral("sitePV")},
                                     {SampleSiteStockVerb, 13, QStringLiteral("second row")}});
  const QString guid = MasterOfSite(7);
  ComPtr<IUnknown> applet = Doc->OpenVirtualMasterDetail(guid, SampleSiteStockVerb);
  ASSERT_TRUE(applet);
  // The trailing dots show that the stable notification has not come yet; the same text without
  // them is expected after it.
  EXPECT_EQ(ShownBy(applet.get()), QStringLiteral("Stock of site 7 (drill-down 12 sitePV)..."));
  // Made as a detail, and marked to let the master go after its first stable notification.
  for (const QString& flag : {COVDetailCreationFlag, COVVirtualMasterDetailCreationFlag}) {
    bool flagged = false;
    ASSERT_EQ(QueryTo<IOVContainedForm>(applet.get())->HasCreationFlag(flag, flagged), S_OK);
    EXPECT_TRUE(flagged) << flag.toStdString();
  }
  EXPECT_TRUE(HasMaster(applet.get()));

  EXPECT_EQ(FailureOf([&] { Doc->DeleteVirtualMaster(guid); }), Referenced);
  EXPECT_TRUE(Doc->VirtualMasterExists(guid));
  Doc->DeleteVirtualMasterLater(guid);
  // The queue ignores case when it looks for duplicates, unlike the lookup of masters, so the
  // lower-case GUID adds no second entry. It is not dropped for being unknown: a GUID that names
  // no master is queued too.
  Doc->DeleteVirtualMasterLater(guid.toLower());
  EXPECT_EQ(document->PendingMasterDeletions, QStringList{guid});

  // The stable notification after 500 ms: the detail shows it and lets the master go ...
  clock->Step(500);
  EXPECT_EQ(ShownBy(applet.get()), QStringLiteral("Stock of site 7 (drill-down 12 sitePV)"));
  EXPECT_FALSE(HasMaster(applet.get()));
  EXPECT_TRUE(Doc->VirtualMasterExists(guid));
  // ... and the timer's next tick deletes the master.
  clock->Step(500);
  EXPECT_FALSE(Doc->VirtualMasterExists(guid));
  EXPECT_TRUE(document->PendingMasterDeletions.isEmpty());
}

TEST_F(VirtualMastersTest, AnOpenAppletNamedAsDetailIsReusedAndWithoutANavigationRowGetsNoDrillDownContext) {
  const OleVariant made = Intf()->ExecutePlugInVerbIntoDocument(SampleSiteStockVerb, Doc.get());
  ASSERT_FALSE(VarIsClear(made));
  ComPtr<IUnknown> existing = made.ToUnknown();
  QString instance;
  ASSERT_EQ(QueryTo<IOVContainedForm>(existing.get())->Get_InstanceGUID(instance), S_OK);
  // Counted once the applet is open, so an unchanged count at the end shows that neither call
  // below added a page.
  const int pages = document->ViewsPageControl->PageCount();

  // Has no row for the stock applet's verb, so the text shows the site without a drill-down part.
  navigation->Rows = NavigationRows({{SampleSitesVerb, 5, QStringLiteral("sites")}});
  ComPtr<IUnknown> applet = Doc->OpenVirtualMasterDetail(MasterOfSite(3), instance);
  EXPECT_EQ(IdentityOf(applet.get()).get(), IdentityOf(existing.get()).get());
  EXPECT_EQ(ShownBy(applet.get()), QStringLiteral("Stock of site 3..."));

  // By its verb the open applet is found too; an empty answer of the navigation service gives no context either.
  navigation->Rows = OleVariant();
  // A new master for site 4 takes the place of the one for site 3 in the same applet.
  ComPtr<IUnknown> again = Doc->OpenVirtualMasterDetail(MasterOfSite(4), SampleSiteStockVerb);
  EXPECT_EQ(IdentityOf(again.get()).get(), IdentityOf(existing.get()).get());
  EXPECT_EQ(ShownBy(again.get()), QStringLiteral("Stock of site 4..."));
  EXPECT_EQ(document->ViewsPageControl->PageCount(), pages);
}

TEST_F(VirtualMastersTest, AQueuedGUIDThatNamesNoMasterStaysQueuedAndAClosedDetailLetsItsMasterGo) {
  const QString guid = MasterOfSite(9);
  ComPtr<IUnknown> applet = Doc->OpenVirtualMasterDetail(guid, SampleSiteStockVerb);
  // Queued ahead of the real GUID, to show that an entry without a master does not hold up those
  // behind it.
  Doc->DeleteVirtualMasterLater(QStringLiteral("{not a master}"));
  Doc->DeleteVirtualMasterLater(guid);
  // Closed before its stable notification: the master goes on the first tick.
  QPointer<TOVContainedForm> form = FormOf<TOVContainedForm>(applet.get());
  // Any success code will do, as these are zero or positive.
  ASSERT_GE(QueryTo<IOVContainedForm>(applet.get())->Close(), 0);
  // The test's reference is released before the events are settled, so that it does not keep the
  // closed form alive.
  applet.Reset();
  SettlePostedEvents();
  EXPECT_FALSE(form);
  clock->Step(1000);
  EXPECT_FALSE(Doc->VirtualMasterExists(guid));
  EXPECT_EQ(document->PendingMasterDeletions, QStringList{QStringLiteral("{not a master}")});
}

TEST_F(VirtualMastersTest, DestroyingADocumentDetachesTheDetailsOfReferencedMastersWithoutRaising) {
  const QString guid = MasterOfSite(5);
  ComPtr<IUnknown> applet = Doc->OpenVirtualMasterDetail(guid, SampleSiteStockVerb);
  ComPtr<IOVMasterData> master = Doc->GetVirtualMaster(guid);  // a reference of its own
  // A detail outside the document: a form's aggregate reduced to its link.
  auto* controller = new TOVFormControler(nullptr);
  auto* outside = new TOVDataInnerObject(controller);
  // Takes a reference before the controler gives up its own in the next line; from then on this
  // pointer keeps the aggregate alive.
  ComPtr<IUnknown> outsideIdentity = controller->GetUnknown();
  controller->ClearSelfReference();
  ASSERT_EQ(outside->SetMaster(OleVariant(static_cast<IDispatch*>(master.get())), false), S_OK);
  // The applet in the document and the link outside it.
  ASSERT_EQ(DetailsOf(master.get()), 2);
  // Asked for directly, the deletion raises; destroying the document below must get by without a
  // message.
  EXPECT_EQ(FailureOf([&] { Doc->DeleteAllVirtualMasters(); }), Referenced);

  applet.Reset();
  Doc.Reset();
  // The test still holds the master here, so its connections can be counted after the document is
  // gone.
  document->Free();
  SettlePostedEvents();
  EXPECT_FALSE(document);
  EXPECT_EQ(DetailsOf(master.get()), 0);
  // Starts as true, so the false below must have been written by the call.
  bool linked = true;
  ASSERT_EQ(outside->HasMaster(linked), S_OK);
  EXPECT_FALSE(linked);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
  // No form stands behind this controler to announce its closing, so the test does it.
  controller->NotifyInnerOfClose();
}
