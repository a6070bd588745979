// Master-detail applets in a view inside a document: drill-down, saved and
// reconnected details, the read-only family, catching up after busy periods.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Menus.h"
#include "tests/framework/AppletFormDoubles.h"

namespace {

const QString MDVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-000000000004}");
ComPtr<IOVBrowserForm> g_mdBrowser;

class TMDHostForm : public TOVContainerForm {
  OV_CLASS(TMDHostForm, TOVContainerForm)
 public:
  explicit TMDHostForm(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\MDHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_mdBrowser; }
};
const TFormResourceRegistration mdHostResource(TMDHostForm::StaticClass(), [](TComponent&) {});

class TMDBrowser : public TFormBrowserDouble {
  OV_CLASS(TMDBrowser, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool Get_StartupCompleted() override { return true; }
};

// A document whose read-only toggle the test decides.
class TMDDocumentInner : public TAppletDocumentInner {
  OV_CLASS(TMDDocumentInner, TAppletDocumentInner)
 public:
  using TAppletDocumentInner::TAppletDocumentInner;
  bool Get_ReadOnlyToggleEnabled() override { return ToggleEnabled; }
  bool ToggleEnabled = true;
};
class TMDDocument : public TOVContainedForm {
  OV_CLASS(TMDDocument, TOVContainedForm)
 public:
  explicit TMDDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  void CreateInnerObjects() override { Inner = new TMDDocumentInner(FormControler()); }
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
  void Notified(IOVMasterData* master, bool stability) override {
    Log << QStringLiteral("%1 %2").arg(NameOfMaster(master), stability ? "stable" : "now");
  }
  void DetailAppletIsClosing(const QString& verbGUID, int32_t classType, const QString& classIndexName) override {
    Log << QStringLiteral("closing %1 %2,%3").arg(verbGUID == MDVerb ? "verb" : verbGUID).arg(classType).arg(classIndexName);
  }
  void InternalSetReadOnlyApplet(bool value) override {
    TOVMasterDetailAppletForm::InternalSetReadOnlyApplet(value);
    ++ReadOnlyCalls;
  }
  QString NameOfMaster(IOVMasterData* master) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(master);
    QString name;
    if (form) form->Get_ContainedFormName(name);
    return name;
  }
  ComPtr<IUnknown> Identity() { return FormControler()->GetUnknown(); }
  QStringList Log;
  int ReadOnlyCalls = 0;
};
const TFormResourceRegistration mdAppletResource(TMDApplet::StaticClass(), [](TComponent&) {});

class MasterDetailAppletFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    m_servicesHold = services->GetUnknown();
    browser = new TMDBrowser(services->GetUnknown());
    g_mdBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = new TPlugInDouble;
    m_plugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    plugIn->AddVerb(MDVerb);
    host = TOVForm::Create<TMDHostForm>(nullptr);
    document = Make<TMDDocument>(QStringLiteral("Plan"), Intf(host).get());
    view = Make<TMDView>(QStringLiteral("View"), Intf(document).get());
  }
  void TearDown() override {
    for (auto form = m_made.rbegin(); form != m_made.rend(); ++form)
      if (*form) {
        (*form)->BusyCount = 0;
        (*form)->ContainedInterface()->Close();
      }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    host->Free();
    g_mdBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  template <class I = IOVContainerForm>
  static ComPtr<I> Intf(TOVContainerForm* form) {
    return QueryTo<I>(form->FormControler()->GetUnknown());
  }
  template <class T>
  T* Make(const QString& name, IOVContainerForm* container, const QString& flags = {}) {
    browser->CreationFlags = flags;
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container),
                                                      ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), 1, {}});
    m_made.emplace_back(form);
    return form;
  }
  TMDApplet* Applet(const QString& name, TMDApplet* in = nullptr, const QString& flags = {}) {
    return Make<TMDApplet>(name, in ? Intf(in).get() : Intf(view).get(), flags);
  }
  void Close(TMDApplet* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  TFormServicesDouble* services = nullptr;
  TFormBrowserDouble* browser = nullptr;
  TPlugInDouble* plugIn = nullptr;
  TMDHostForm* host = nullptr;
  TMDDocument* document = nullptr;
  TMDView* view = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_plugInHold;
  std::vector<QPointer<TOVContainedForm>> m_made;
};

TEST_F(MasterDetailAppletFormTest, TwoDrillDownsToOneDetailAreBothRememberedAndTheNewestFound) {
  TDrivenClockScope clock;
  TMDApplet* master = Applet(QStringLiteral("Master"));
  TMDApplet* detail = Applet(QStringLiteral("Detail"));
  master->DrillDown(detail->Identity().get(), 12, QStringLiteral("sitePV"));
  master->DrillDown(detail->Identity().get(), 7, QStringLiteral("itemPV"));
  EXPECT_EQ(master->DrilledDetails, QStringList({"7,itemPV", "12,sitePV"}));
  EXPECT_EQ(detail->Log, QStringList({"Master now", "Master now"}));  // linked once, notified by each
  EXPECT_TRUE(master->DetailAppletInstanceExist(MDVerb, 7, QStringLiteral("Items"), false, QStringLiteral("itemPV")));
  EXPECT_EQ(detail->GetAutoNavName(), QStringLiteral("Items"));
  EXPECT_FALSE(master->DetailAppletInstanceExist(MDVerb, 12, QString(), false, QStringLiteral("sitePV")));
  EXPECT_FALSE(master->DetailAppletInstanceExist(QStringLiteral("{other}"), 7, QString(), false, QStringLiteral("itemPV")));
  clock.Step(600);
  EXPECT_EQ(detail->Log.last(), QStringLiteral("Master stable"));
  Close(detail);
  EXPECT_EQ(master->Log, QStringList({"closing verb 7,itemPV"}));
}

TEST_F(MasterDetailAppletFormTest, DetailsAreSavedWithTheirDrillDownAndReconnectedOnce) {
  TMDApplet* master = Applet(QStringLiteral("Master"));
  TMDApplet* drilled = Applet(QStringLiteral("Drilled"));
  TMDApplet* linked = Applet(QStringLiteral("Linked"));
  master->DrillDown(drilled->Identity().get(), 12, QStringLiteral("sitePV"));
  ASSERT_EQ(linked->GetDetailInterface()->SetMaster(OleVariant(master->Identity()), false), S_OK);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Fennmoor\\Test\\Saved"), true));
  master->SaveContext(registry);
  EXPECT_EQ(registry.ReadString(QStringLiteral("Detail1")), drilled->InstanceGUID + QStringLiteral(",12,sitePV"));
  EXPECT_EQ(registry.ReadString(QStringLiteral("Detail2")), linked->InstanceGUID + QStringLiteral(",,"));
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("Detail3")));

  // The document reopened: a fresh master reads the entries and reconnects them on the broadcast.
  TMDApplet* reopened = Applet(QStringLiteral("Reopened"));
  reopened->LoadContext(registry);
  EXPECT_EQ(reopened->PendingDetails.size(), 2);
  services->SendToChannel(COVReconnectDetailsChannel, nullptr, OleVariant(), false);
  EXPECT_EQ(reopened->DrilledDetails, QStringList({"0,", "12,sitePV"}));
  // The reopened master took the saved name with its context.
  EXPECT_EQ(drilled->Log, QStringList({"Master now", "Master now"}));
  EXPECT_EQ(linked->Log, QStringList({"Master now"}));
  // Each find broadcast carried a handle-table id, never an address, and it is gone afterwards.
  const auto finds = services->On(COVFindAppletChannel);
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_EQ(THandleTable::Global().Find(uint32_t(finds[0].params.GetElement(1).ToInteger()), HandleKindFindAppletCallback),
            nullptr);

  reopened->PendingDetails = QStringList({drilled->InstanceGUID + QStringLiteral(",3,x")});
  services->SendToChannel(COVReconnectDetailsChannel, nullptr, OleVariant(), false);
  EXPECT_EQ(reopened->DrilledDetails.size(), 2);
  EXPECT_EQ(services->On(COVFindAppletChannel).size(), 2u);
}

TEST_F(MasterDetailAppletFormTest, TheTopMostAppletDecidesTheReadOnlyStateOfItsFamily) {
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
  TMDApplet* detail = Applet(QStringLiteral("Detail"), nullptr, COVVirtualMasterDetailCreationFlag);
  master->DrillDown(detail->Identity().get(), 0, QString());
  EXPECT_TRUE(detail->HasMaster());
  clock.Step(600);
  EXPECT_EQ(detail->Log, QStringList({"Master now", "Master stable"}));
  EXPECT_FALSE(detail->HasMaster());
  EXPECT_EQ(detail->CreationFlag, COVDefaultCreationFlag);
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
  second->NotifyAllDetails();
  clock.Step(1000);
  EXPECT_TRUE(detail->Log.isEmpty());
  bool canClose = true;
  first->FormCloseQuery(first, canClose);
  EXPECT_FALSE(canClose);  // a busy detail keeps its master open
  detail->EndBusy();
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
  master->FillMasterDetailPopupMenu(&menu, nullptr);
  QStringList captions;
  for (int i = 0; i < menu.Items()->Count(); ++i) captions << menu.Items()->Items(i)->Caption();
  EXPECT_EQ(captions, QStringList({"Refresh", "MasterDetailMarkerStart", "-", "Site detail", "MasterDetailMarkerEnd"}));
  detail->FillMasterDetailPopupMenu(&menu, nullptr);
  EXPECT_EQ(menu.Items()->Items(3)->Caption(), QStringLiteral("Master"));
  EXPECT_EQ(menu.Items()->Items(3)->Hint(), QStringLiteral("Navigate to this form's master."));
}

}  // namespace
