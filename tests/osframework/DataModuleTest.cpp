// The data module base on the demo data module over the small demo
// database, owned by a contained form whose data source hands out a
// change-log and a BR-trigger transaction below a sandbox: binding, field
// texts and preferences, the busy state, redirects, tables, and an owner
// that goes or never offered a data source.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/osframework/DemoDataModule.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Runs the demo data module under a plain contained form whose inner object hands out the
// transactions. SetUp makes the services, the browser and the host, then nests sandbox, change log
// and BR trigger, and makes the owner last because MakeOwner gives it the latter two. MakeModule
// constructs the module, which binds its components to what the owner offers; the tests read the
// bindings or call the component handlers and look for the effect on owner, services or browser.
// This pointer is global because TModuleHost reads it; it is set before the host is made and reset
// after the host is freed.
ComPtr<IOVBrowserForm> g_moduleBrowser;

class TModuleHost : public TOVContainerForm {
  OV_CLASS(TModuleHost, TOVContainerForm)
 public:
  // The inner object is given the form's controller and not kept here; MakeOwner later asks that
  // controller for IOVContainerForm.
  explicit TModuleHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\ModuleHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_moduleBrowser; }
};
// The builder has nothing to set up, but registering it gives the class a resource.
const TFormResourceRegistration moduleHostResource(TModuleHost::StaticClass(), [](TComponent&) {});

// The data source of the owner: the two transactions a test gives it, and
// the transactions reported to have updates.
class TDataSourceDouble : public TImplements<TOVFormInnerObject, IOVDataSource> {
  OV_CLASS(TDataSourceDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  // The comma expression assigns first and then yields S_OK, so a transaction that was not set is
  // handed out as a null pointer together with success.
  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override { return value = BRTrigger, S_OK; }
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override { return value = ChangeLog, S_OK; }
  HRESULT OnUpdatesAvailable(IOVTransaction* transaction) override {
    return Updates.push_back(ComPtr<IOVTransaction>(transaction)), S_OK;
  }
  HRESULT Get_ClassesUsed(OleVariant& value) override { return value = OleVariant(), S_OK; }
  ComPtr<IOVTransaction> BRTrigger, ChangeLog;
  // Kept in order of arrival with repeats, so the size is the number of reports. Each entry holds
  // a reference, and its identity can be compared later.
  std::vector<ComPtr<IOVTransaction>> Updates;
};

class TModuleOwner : public TOVContainedForm {
  OV_CLASS(TModuleOwner, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
  // Runs while the form is being created, so whether to offer a data source has to be decided
  // before that.
  void CreateExtraInnerObjects() override {
    TOVContainedForm::CreateExtraInnerObjects();
    if (OffersDataSource) Source = new TDataSourceDouble(FormControler());
  }
  // Static, because a test can't reach the instance before CreateExtraInnerObjects reads the flag.
  // It is shared by all owners, so a test that turns it off has to turn it on again.
  inline static bool OffersDataSource = true;
  // Stays null for an owner that offers no data source; MakeOwner checks it before filling in the
  // transactions.
  TDataSourceDouble* Source = nullptr;
};
const TFormResourceRegistration moduleOwnerResource(TModuleOwner::StaticClass(), [](TComponent&) {});

// A module class that forgot its builder.
class TBuilderlessModule : public TOVDataModule {
  OV_CLASS(TBuilderlessModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
};

// In COM two interface pointers belong to the same object when their IUnknown pointers are equal;
// comparing the raw pointers could fail for one object.
bool SameObject(IUnknown* a, IUnknown* b) { return IdentityOf(a) == IdentityOf(b); }

// Searches the owner's component list, so it also finds a module that stayed registered there
// after its construction failed.
bool OwnsModule(const TComponent* owner) {
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (dynamic_cast<TDataModule*>(owner->Components(i))) return true;
  return false;
}

class DataModuleTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Points the registry at a temporary directory before any form exists, so what the forms store
    // there doesn't outlast the test.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    // The raw pointer is for reading the records; m_servicesHold is the reference that keeps the
    // object alive.
    m_servicesHold = services->GetUnknown();
    browser = new TFormBrowserDouble(services->GetUnknown());
    g_moduleBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TModuleHost>(nullptr);
    // Each transaction is the parent of the next, so the order of these three lines is fixed.
    sandbox = NewTransaction(session->Get_RootTransaction().get());
    changeLog = NewTransaction(sandbox.get());
    brTrigger = NewTransaction(changeLog.get());
    owner = MakeOwner();
  }
  // Goes against the order of SetUp: the owner closes while its host still exists, the host is
  // freed while the browser is still set, and the transactions are released from the innermost
  // outwards.
  void TearDown() override {
    if (owner) Close(owner);
    QCoreApplication::sendPostedEvents();
    host->Free();
    g_moduleBrowser.Reset();
    brTrigger.Reset();
    changeLog.Reset();
    sandbox.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  ComPtr<IOVTransaction> NewTransaction(IOVBaseTransaction* parent) {
    ComPtr<IOVTransaction> transaction(new TOVTransactionInterface);
    transaction->Set_ParentTransaction(parent);
    return transaction;
  }
  TModuleOwner* MakeOwner() {
    IOVContainerForm* container = nullptr;
    host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), reinterpret_cast<void**>(&container));
    auto* form = TOVForm::Create<TModuleOwner>(TOVContainedFormArgs{QStringLiteral("Owner"), ComPtr<IOVContainerForm>(container)});
    // QueryInterface returned a reference of its own, and the ComPtr in the arguments took
    // another; this gives back the first.
    container->Release();
    if (form->Source) {
      // The transactions arrive after the form has been created, so a module may be made only once
      // this has run.
      form->Source->BRTrigger = brTrigger;
      form->Source->ChangeLog = changeLog;
    }
    return form;
  }
  static void Close(TOVContainedForm* form) {
    // A test may leave the form busy; the close starts from an idle one.
    form->BusyCount = 0;
    form->ContainedInterface()->Close();
    // Lets a close that finishes through posted events complete. Callers treat the form as gone
    // and put a new one in its place if they go on.
    QCoreApplication::sendPostedEvents();
  }
  TOVDemoDataModule* MakeModule() { return TDataModule::Create<TOVDemoDataModule>(owner); }
  // The lines traced since the mark, "level text".
  QStringList TracedSince(size_t mark) const {
    // The mark is the number of lines traced before the step under test. With a mark of 5 and 8
    // lines now, the result is the 3 lines at indexes 5 to 7.
    QStringList lines;
    for (size_t i = mark; i < services->Traced.size(); ++i)
      lines << QStringLiteral("%1 %2").arg(services->Traced[i].first).arg(services->Traced[i].second);
    return lines;
  }
  QStringList TracedWith(const QString& part) const {
    QStringList lines = TracedSince(0);
    return lines.filter(part);
  }

  TFormServicesDouble* services = nullptr;
  TFormBrowserDouble* browser = nullptr;
  TModuleHost* host = nullptr;
  TModuleOwner* owner = nullptr;
  ComPtr<IOVTransaction> sandbox, changeLog, brTrigger;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};

TEST_F(DataModuleTest, ConstructionBindsOnlyWhatIsNotBoundAfterOnCreate) {
  TOVDemoDataModule* module = MakeModule();
  EXPECT_EQ(module->CreateLog, QStringList{QStringLiteral("not bound")});  // OnCreate ran first
  EXPECT_TRUE(SameObject(module->WarehouseItems->Transaction().get(), brTrigger.get()));
  EXPECT_TRUE(SameObject(module->Orders->Transaction().get(), brTrigger.get()));
  EXPECT_TRUE(SameObject(module->Unbound->Transaction().get(), brTrigger.get()));
  // Tables go into the BR trigger, but the module's transactions become children of the change
  // log.
  EXPECT_TRUE(SameObject(module->Edits->GetParentTransaction().get(), changeLog.get()));
  EXPECT_TRUE(SameObject(module->Lookups->GetParentTransaction().get(), changeLog.get()));
  // Already bound: the table to its own transaction, the nested one to its parent.
  EXPECT_TRUE(SameObject(module->EditedItems->Transaction().get(), module->Edits->GetTransaction().get()));
  EXPECT_TRUE(SameObject(module->Nested->GetParentTransaction().get(), module->Edits->GetTransaction().get()));
  EXPECT_TRUE(SameObject(module->ConstraintTypes->GetSession().get(), changeLog->Get_Session().get()));
  EXPECT_TRUE(SameObject(module->GetSession().get(), static_cast<IOVSession*>(session.get())));
  EXPECT_EQ(TracedWith(QStringLiteral("TOVDataModule.")),
            (QStringList{"4 +TOVDataModule.Create", "4 -TOVDataModule.Create", "4 +TOVDataModule.AfterConstruction",
                         "4 -TOVDataModule.AfterConstruction"}));

  // New transactions from the owner: stored, and only what has none yet is bound.
  auto* late = new TOVTable(module);
  owner->Source->BRTrigger = NewTransaction(changeLog.get());
  module->ResetTransactions();
  EXPECT_TRUE(SameObject(module->BRTriggerTransaction().get(), owner->Source->BRTrigger.get()));
  EXPECT_TRUE(SameObject(late->Transaction().get(), owner->Source->BRTrigger.get()));
  // Still in the first BR trigger: resetting skips what is already bound, even though the module
  // itself now holds the new transaction.
  EXPECT_TRUE(SameObject(module->WarehouseItems->Transaction().get(), brTrigger.get()));
}

TEST_F(DataModuleTest, HandlersGoToTheComponentsThatShouldHaveThem) {
  TOVDemoDataModule* module = MakeModule();
  EXPECT_TRUE(module->Edits->OnDataChange);
  EXPECT_FALSE(module->Lookups->OnDataChange);  // cannot commit: its changes make nothing dirty
  // The list names the common base type, because its elements are transactions as well as tables.
  for (TOVComponentReports* component : std::initializer_list<TOVComponentReports*>{
           module->Edits, module->Lookups, module->Nested, module->WarehouseItems, module->Orders})
    EXPECT_TRUE(component->OnTrace && component->OnLogError && component->OnSafeCallException);
  EXPECT_TRUE(module->WarehouseItems->OnStartRemoteOperation && module->WarehouseItems->OnEndRemoteOperation);
}

TEST_F(DataModuleTest, FloatAndDurationFieldsGetTheModuleTextsUnlessTheyAreMoneyOrHaveTheirOwn) {
  TOVDemoDataModule* module = MakeModule();
  EXPECT_FALSE(module->StandardCost->OnGetText);
  EXPECT_FALSE(module->LotSize->OnGetText);  // an integer that is no duration
  EXPECT_FALSE(module->Unknown->OnGetText);  // nor one the class does not have
  module->OpenTables();
  module->WarehouseItems->Edit();
  module->OnHand->SetAsFloat(1234.5);
  module->SafetyStock->SetAsFloat(3);
  module->LeadTime->SetAsInteger(7200);
  // The display text has two decimals and is formatted by the shared function; the text for
  // editing is the plain "1234.50".
  EXPECT_EQ(module->OnHand->DisplayText(), ::FloatToString(1234.5, 2, true));
  EXPECT_EQ(module->OnHand->Text(), QStringLiteral("1234.50"));
  EXPECT_EQ(module->SafetyStock->DisplayText(), QStringLiteral("own text"));
  // In hours, with the one decimal the field's definition was given.
  EXPECT_EQ(module->LeadTime->DisplayText(), ::DurationToStr(7200, 1, ovduHour));
  // The line above compares with the library function; this one pins the result: 7200 seconds are
  // 2 hours, shown with one decimal.
  EXPECT_EQ(module->LeadTime->DisplayText(), QStringLiteral("2.0 h"));
  module->LeadTime->Clear();
  // A null duration shows as nothing, not as zero hours.
  EXPECT_EQ(module->LeadTime->DisplayText(), QString());
  // A fraction shown as whole per cent, by the handler a module names itself.
  QString percent;
  // 0.126 is multiplied by 100 to 12.6, and with no decimals that is rounded to 13.
  module->OnHand->SetAsFloat(0.126);
  module->PercentageFieldGetText(module->OnHand, percent, true);
  EXPECT_EQ(percent, ::PercentageToString(12.6, 0, true));
  EXPECT_TRUE(percent.startsWith(QStringLiteral("13"))) << percent.toStdString();
  // Drops the pending edit, so none of these values is posted.
  module->WarehouseItems->Cancel();
}

TEST_F(DataModuleTest, PreferencesSetPrecisionAndUnitOfTheTexts) {
  TOVDemoDataModule* module = MakeModule();
  // With no preferences set, precision and unit are used as the caller passes them.
  EXPECT_EQ(module->DurationToStr(7200, 1, ovduMin), ::DurationToStr(7200, 1, ovduMin));
  struct Case {
    const char* unitPref;
    bool locked;
    TOVDurUnit shown;
  };
  // All three ask for minutes with one decimal and get three decimals. "b" keeps the minutes, "h"
  // turns them into hours, and "h" with the lock set keeps the minutes again.
  for (const Case& c : {Case{"b", false, ovduMin}, Case{"h", false, ovduHour}, Case{"h", true, ovduMin}}) {
    SCOPED_TRACE(QStringLiteral("%1%2").arg(c.unitPref, c.locked ? " locked" : "").toStdString());
    module->EnforcePreferences(3, QString::fromLatin1(c.unitPref), c.locked);
    EXPECT_EQ(module->DurationToStr(7200, 1, ovduMin), ::DurationToStr(7200, 3, c.shown));
  }
  EXPECT_EQ(module->DurationToStrBest(7200, 1, ovduMin), ::DurationToStr(7200, 3, ovduMin));
  // One decimal is asked for, but the enforced 3 wins, and 1.23456 becomes 1.235.
  EXPECT_EQ(module->FloatToString(1.23456, 1, false), QStringLiteral("1.235"));
  // Percentages are exempt: they keep 0 decimals although the enforced precision is 3.
  EXPECT_EQ(module->PercentageToString(12.6, false), ::PercentageToString(12.6, 0, false));

  // The fields' precisions: a closed table's duration field keeps it in its
  // tag until the table opens; an open one takes it into its definition.
  EXPECT_EQ(module->OnHand->Precision(), 3);
  EXPECT_EQ(module->LeadTime->Tag(), 3);
  module->OpenTables();
  module->WarehouseItems->Edit();
  module->LeadTime->SetAsInteger(7200);
  module->EnforcePreferences(2, QStringLiteral("m"), false);
  EXPECT_EQ(module->WarehouseItems->GetOVFieldDef(module->LeadTime->FieldNo())->Precision(), 2);
  // "m" now selects minutes and the new precision is 2, so the 7200 seconds appear as 120 minutes
  // with two decimals.
  EXPECT_EQ(module->LeadTime->DisplayText(), ::DurationToStr(7200, 2, ovduMin));
  module->WarehouseItems->Cancel();
}

TEST_F(DataModuleTest, OnlyAFetchBeyondTheFirstOfSeveralRecordsMakesTheOwnerBusyOnce) {
  TOVDemoDataModule* module = MakeModule();
  TTestDataSet single;
  single.Fill(1);
  single.Open();
  module->OpenTables();
  for (TDataSet* dataSet : std::initializer_list<TDataSet*>{module->WarehouseItems, &single})
    dataSet->Resync({});  // on record 1, off both ends
  ASSERT_EQ(single.RecNo(), 1);
  ASSERT_EQ(single.RecordCount(), 1);
  ASSERT_FALSE(single.Bof() || single.Eof());
  // Called directly, since this data set is no component of the module and has no handler from it.
  module->StartLongOperation(&single);
  EXPECT_EQ(owner->BusyCount, 0);

  TOVTable* items = module->WarehouseItems;
  ASSERT_EQ(items->RecNo(), 1);
  ASSERT_FALSE(items->Bof() || items->Eof());
  items->OnStartRemoteOperation(items);
  // A second start from the same table must not count again, or one missing end would leave the
  // owner busy.
  items->OnStartRemoteOperation(items);
  EXPECT_EQ(owner->BusyCount, 1);
  items->OnEndRemoteOperation(items);
  // The extra end has to be harmless too: the count stops at 0 and doesn't become negative.
  items->OnEndRemoteOperation(items);
  EXPECT_EQ(owner->BusyCount, 0);
  // The second record was reached by a step that is already over; from there on a fetch no longer
  // makes the owner busy.
  items->Next();
  items->OnStartRemoteOperation(items);  // on record 2
  EXPECT_EQ(owner->BusyCount, 0);
}

TEST_F(DataModuleTest, ReportsOfTheComponentsReachTheOwnersServices) {
  TOVDemoDataModule* module = MakeModule();
  // The numbers run against severity: fatal is 1 and info is 4. Trace and log reports use the same
  // mapping.
  const std::pair<TOVDBTraceEventLevel, int32_t> levels[] = {
      {ovdbtelInfo, 4}, {ovdbtelWarning, 3}, {ovdbtelError, 2}, {ovdbtelFatal, 1}};
  for (const auto& [level, type] : levels) {
    module->Orders->OnTrace(module->Orders, QStringLiteral("trace"), level);
    module->Edits->OnLogError(module->Edits, QStringLiteral("log"), level);
    EXPECT_EQ(services->Traced.back(), std::make_pair(type, QStringLiteral("trace")));
    EXPECT_EQ(services->Logged.back(), std::make_pair(type, QStringLiteral("log")));
  }
  // A level outside the known ones is treated like info.
  EXPECT_EQ(ConvertDBTraceLevel(99), 4);
  // Exceptions take another path than traces and logs: they end up as a report in the browser,
  // with message, class and silent flag carried along.
  module->WarehouseItems->OnSafeCallException(module->WarehouseItems, QStringLiteral("EOleException"),
                                              QStringLiteral("gone"), 0, QStringLiteral("TOVCursorInterface"), true);
  ASSERT_EQ(browser->Reports.size(), 1u);
  EXPECT_EQ(browser->Reports[0].message, QStringLiteral("gone"));
  EXPECT_EQ(browser->Reports[0].objectClass, QStringLiteral("TOVCursorInterface"));
  EXPECT_TRUE(browser->Reports[0].silent);

  const size_t mark = services->Traced.size();
  // The handler is accepted, but setting it leaves a warning. The empty body will do, as the trace
  // comes from the setter.
  module->SetOnStartLongOperation([](TObject*) {});
  EXPECT_EQ(TracedSince(mark), QStringList{"3 TOVDemoDataModule: OnStartLongOperation should not be set, it exists "
                                           "only for backward compatibility"});
}

TEST_F(DataModuleTest, UpdatesOfAModuleTransactionGoToTheOwnerUnlessItRefreshesItself) {
  TOVDemoDataModule* module = MakeModule();
  module->DoUpdatesAvailable(module->Edits);
  ASSERT_EQ(owner->Source->Updates.size(), 1u);
  EXPECT_TRUE(SameObject(owner->Source->Updates[0].get(), module->Edits->GetTransaction().get()));
  // Having a handler here is what counts as refreshing itself; what it does is of no importance.
  module->Edits->OnAfterRefresh = [](TOVBaseTransaction*) {};
  module->DoUpdatesAvailable(module->Edits);
  // Still the one report from the first call: the second was not passed on to the owner.
  EXPECT_EQ(owner->Source->Updates.size(), 1u);
}

TEST_F(DataModuleTest, TablesOpenInOrderAndCloseLastFirstAlsoWhenTheModuleGoes) {
  TOVDemoDataModule* module = MakeModule();
  size_t mark = services->Traced.size();
  module->OpenTables();
  EXPECT_EQ(TracedSince(mark), (QStringList{"4 +TOVDataModule.OpenTables", "4 -TOVDataModule.OpenTables"}));
  for (TOVTable* table : {module->WarehouseItems, module->Orders, module->EditedItems}) EXPECT_TRUE(table->Active());
  // The table is bound to a transaction but is not among those that OpenTables opens.
  EXPECT_FALSE(module->Unbound->Active());

  mark = services->Traced.size();
  module->RefreshTables();
  // The reverse of the order in which the tables were made. Unbound is listed too, though it was
  // not open.
  const QStringList closing = {"4 +TOVDataModule.CloseTables", "3 Unbound7", "3 EditedItems4", "3 Orders3",
                               "3 WarehouseItems2", "4 -TOVDataModule.CloseTables"};
  // A refresh is a complete close followed by a complete open, both traced inside its own pair of
  // lines.
  EXPECT_EQ(TracedSince(mark), (QStringList{"4 +TOVDataModule.RefreshTables"} + closing +
                                 QStringList{"4 +TOVDataModule.OpenTables", "4 -TOVDataModule.OpenTables",
                                             "4 -TOVDataModule.RefreshTables"}));
  EXPECT_TRUE(module->Orders->Active());

  mark = services->Traced.size();
  // Destroying closes the tables by the same path, so the same lines appear, now between those of
  // Destroy. The module pointer is dead from here on.
  module->Free();
  EXPECT_EQ(TracedSince(mark), (QStringList{"4 +TOVDataModule.Destroy"} + closing + QStringList{"4 -TOVDataModule.Destroy"}));
  EXPECT_FALSE(OwnsModule(owner));
}

TEST_F(DataModuleTest, AModuleThatLeftItsOwnerReachesNoFormAndSaysSo) {
  TOVDemoDataModule* module = MakeModule();
  // Afterwards the module has no owner, as it would when the form is already letting go of its
  // components.
  owner->RemoveComponent(module);
  EXPECT_EQ(module->GetContainedForm(), nullptr);
  EXPECT_EQ(services->Traced.back(), std::make_pair(3, QStringLiteral("TOVDemoDataModule: ContainedForm accessed in destructor")));
  // Without a form to reach this does nothing, and the former owner's count stays at 0.
  module->StartBusy();
  EXPECT_EQ(owner->BusyCount, 0);
  // The owner no longer has the module among its components and won't free it, so the test has to.
  module->Free();
}

TEST_F(DataModuleTest, AModuleNeedsAnOwnerWithADataSourceAndABuilderOfItsOwn) {
  Close(owner);
  TModuleOwner::OffersDataSource = false;
  owner = MakeOwner();
  // Restored before the check that follows, because the flag would otherwise carry over to owners
  // made later.
  TModuleOwner::OffersDataSource = true;
  EXPECT_THROW(MakeModule(), EInvalidOperation);
  EXPECT_FALSE(OwnsModule(owner));  // freed

  Close(owner);
  owner = MakeOwner();
  QStringList shown;
  // Answers the error dialog with mrOk at once, so the test doesn't wait for a user, and keeps its
  // text to count the dialogs.
  const TModalDialogHookScope hook([&shown](const TModalDialog& dialog) { return shown << dialog.Text, mrOk; });
  EXPECT_THROW(TDataModule::Create<TBuilderlessModule>(owner), EOVDfmResourceNotFound);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_FALSE(OwnsModule(owner));
}

// ---- Server services and signals of a module

// A module whose services run in transactions of its own, one refreshing
// itself after a refresh, and in none; a signal without a session and one
// in a session of its own.
class TServicesDataModule : public TOVDataModule {
  OV_CLASS(TServicesDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  TOVTransaction* Runs = nullptr;
  TOVTransaction* Refreshes = nullptr;
  // Left without a transaction on purpose; the module has to supply the BR trigger.
  TOVDBService* Unbound = nullptr;
  TOVSignal* Watch = nullptr;
  TOVSignal* OwnWatch = nullptr;
  // Gives OwnWatch a session other than the owner's, so that keeping it can be told from being
  // given the default.
  TOVSession* OwnSession = nullptr;
};

const TFormResourceRegistration servicesModuleResource(TServicesDataModule::StaticClass(), [](TComponent& instance) {
  // Holds because the builder is registered for exactly this class.
  auto& module = static_cast<TServicesDataModule&>(instance);
  module.Runs = new TOVTransaction(&module);
  module.Refreshes = new TOVTransaction(&module);
  (new TOVDBService(&module))->SetTransaction_(module.Runs);
  auto* refreshing = new TOVDBService(&module);
  refreshing->SetTransaction_(module.Refreshes);
  // An empty handler is enough to mark the service as refreshing itself, and with it the
  // transaction it runs in.
  refreshing->OnAfterRefresh = [](TOVDBService*) {};
  module.Unbound = new TOVDBService(&module);
  module.Watch = new TOVSignal(&module);
  module.OwnSession = new TOVSession(&module);
  module.OwnWatch = new TOVSignal(&module);
  // Bound before the module does its own binding, which must then leave this signal alone.
  module.OwnWatch->SetSession_(module.OwnSession);
});

TEST_F(DataModuleTest, ServicesAndSignalsWorkInTheBRTriggerUnlessBoundAndTheirTransactionsTellOfUpdates) {
  auto* module = TDataModule::Create<TServicesDataModule>(owner);
  EXPECT_TRUE(SameObject(module->Unbound->GetTransaction().get(), brTrigger.get()));
  EXPECT_TRUE(SameObject(module->Watch->GetSession().get(), brTrigger->Get_Session().get()));
  EXPECT_TRUE(SameObject(module->OwnWatch->GetSession().get(), module->OwnSession->GetSession().get()));
  EXPECT_TRUE(module->Runs->OnUpdatesAvailable) << "its service does not refresh itself";
  // Its one service refreshes itself, so the module puts no handler on the transaction and the
  // owner isn't told.
  EXPECT_FALSE(module->Refreshes->OnUpdatesAvailable);
  // Fired by hand, so no real server update is needed; the report has to arrive at the owner's
  // data source with this very transaction.
  module->Runs->OnUpdatesAvailable(module->Runs);
  ASSERT_EQ(owner->Source->Updates.size(), 1u);
  EXPECT_TRUE(SameObject(owner->Source->Updates[0].get(), module->Runs->GetTransaction().get()));
}

}  // namespace
