// The resource data module over a copy of the small demo database, owned by
// a contained form that stands for the Resource Detail applet and works in
// an applet transaction of the actual plan (never committed by the test).

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/OVDataSet_CO_Session.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/supplymanagement/OVResourceDatamodule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

// The owner form holds the services double and the transaction, and the module is created on that
// form, so the three must be built and dropped in a fixed order. Dialogs are collected in `shown`
// and answered with mrOk, which lets a test assert that a step raised no message.
class ResourceDataTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code below would run on a session that may not exist.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the services and the module are created, so that whatever they read through this
    // variable comes from the fresh directory; TearDown unsets it again.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    transaction = new TOVTransactionInterface;
    // Hanging the transaction under the session's root keeps a test's edits apart from other
    // transactions on that root until they are committed.
    transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    services = new TFormServicesDouble;
    // `services` is a raw pointer and owns nothing; this reference keeps the double alive as long
    // as the fixture uses it.
    m_servicesHold = services->GetUnknown();
    owner = m_owner.Make(QStringLiteral("ResourceDetail"), m_servicesHold.get(), transaction.get());
    module = TDataModule::Create<TOVResourceDataModule>(owner);
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Text;
      return int(mrOk);
    });
  }
  // Takes things down in reverse: the dialog hook first, because its lambda writes to the fixture,
  // then the owner form, and only then the transaction the form was built with.
  void TearDown() override {
    m_dialogs.reset();
    m_owner.Free();
    transaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  // Values of a field of the class's objects meeting (path, value), in id order.
  QList<OleVariant> Column(IOVTransaction* in, const char* className, const char* field,
                           std::initializer_list<std::pair<const char*, OleVariant>> where = {}) {
    TOVTable table(nullptr);
    table.SetTransaction(in);
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QString::fromLatin1(field));
    // Filters must be in place before Open. With no pair given the table is unfiltered, which is
    // how the tests count all setup classes.
    for (const auto& [path, value] : where) AddOVFilter(table, QString::fromLatin1(path), ovapicoEqual, value);
    table.Open();
    QList<OleVariant> values;
    for (table.First(); !table.Eof(); table.Next()) values << table.FieldByName(QString::fromLatin1(field))->Value();
    return values;
  }
  // The first demo resource whose applied setup classes and unit exceptions number as asked.
  int32_t Resource(bool withAppliedClass, bool withoutOverrides = false) {
    TOVTable table(nullptr);
    table.SetTransaction(transaction.get());
    table.SetTableName(QStringLiteral("BOProductionResource"));
    // Both counts are computed paths, not stored fields, and have to be added before Open so that
    // FieldByName finds them in the loop.
    table.AddFieldByName(QStringLiteral("setupClassApplyPV.Count()"));
    table.AddFieldByName(QStringLiteral("setupClassOverridePV.Count()"));
    table.Open();
    // The comparison matches both ways: two applied classes with `withAppliedClass` true gives
    // true == true, and none with false gives false == false. The override count is looked at only
    // when `withoutOverrides` is set.
    for (table.First(); !table.Eof(); table.Next())
      if ((table.FieldByName(QStringLiteral("setupClassApplyPV.Count()"))->AsInteger() > 0) == withAppliedClass &&
          (!withoutOverrides || table.FieldByName(QStringLiteral("setupClassOverridePV.Count()"))->AsInteger() == 0))
        return table.GetRecordID();
    // No match yields the invalid id. OpenTables accepts that id and opens unpositioned, so a
    // failed search does not show up by itself.
    return COVAPIInvalidRecordID;
  }
  // The tables that depend on an applied setup class. They have to be closed after SyncSetup when
  // the resource has none.
  std::vector<TOVTable*> SetupTables() const {
    return {module->SetupClassOverrideTable, module->SetupValueOverrideTable, module->SetupValueSVLookupTable,
            module->SetupValueSVOLookupTable, module->SetupValueOverrideToLookupTable,
            module->SetupValueOverrideFromLookupTable, module->GlobalValueTransitionOverrideTable,
            module->IndexedValueTransitionOverrideTable, module->SetupValueTable, module->ValueTransitionTable,
            module->StartValueTable};
  }

  TOVResourceDataModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  TFormServicesDouble* services = nullptr;
  ComPtr<TOVTransactionInterface> transaction;
  QStringList shown;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};

// Compares what OpenTables loaded with separate reads through Column in the same transaction, so
// uncommitted rows would count alike on both sides. It then lets SyncSetup add its part and checks
// the closing order.
TEST_F(ResourceDataTest, OpenTablesPositionsTheTablesOnTheResource) {
  const int32_t resource = Resource(true);
  ASSERT_NE(resource, COVAPIInvalidRecordID);
  module->OpenTables(resource);
  // Checked before the tables, since a message raised while opening explains the failures that
  // would follow; its text is printed here.
  ASSERT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  EXPECT_EQ(module->ProductionResourceTable->GetRecordID(), resource);
  EXPECT_EQ(module->ResourceTable->GetRecordID(), resource);
  EXPECT_EQ(module->DurationUnit, ovduAuto);
  EXPECT_EQ(module->DurationPrecision, 2);
  // The calendar and its periods, as the library reads them.
  const int32_t calendar = module->ProductionResourceTable->FieldByName(QStringLiteral("calendarP"))->AsInteger();
  EXPECT_EQ(module->CalendarTable->RecordCount(), 1);
  EXPECT_EQ(module->CalendarTable->GetRecordID(), calendar);
  EXPECT_EQ(module->PeriodTable->RecordCount(), Column(transaction.get(), "BOPeriod", "id", {{"calendarP", calendar}}).size());
  EXPECT_EQ(module->UnitExceptionTable->RecordCount(), 2);
  EXPECT_EQ(module->RscExceptionPeriodTable->RecordCount(),
            Column(transaction.get(), "BORscExceptionPeriod", "id", {{"resourceP", resource}}).size());
  // Applied and not applied classes split the setup classes.
  const int applied = module->AppliedSetupClassTable->RecordCount();
  const int available = module->AvailableSetupClassTable->RecordCount();
  // Resource(true) promised at least one applied class, and the focused class below and SyncSetup
  // rely on it.
  EXPECT_GT(applied, 0);
  EXPECT_EQ(applied + available, Column(transaction.get(), "BOSetupClass", "id").size());
  // A single operation of another class than 80 fails the loop; an empty table passes it.
  for (module->PotentialResourceTable->First(); !module->PotentialResourceTable->Eof();
       module->PotentialResourceTable->Next())
    EXPECT_EQ(module->PotentialResourceTable->FieldByName(QStringLiteral("operationP.cls"))->AsInteger(), 80);
  // The start values are those of the focused class.
  const int32_t focused = module->AppliedSetupClassTable->GetRecordID();
  for (module->StartValueTable->First(); !module->StartValueTable->Eof(); module->StartValueTable->Next())
    EXPECT_EQ(module->StartValueTable->FieldByName(QStringLiteral("setupValueP.setupClassP"))->AsInteger(), focused);

  // Run before the open tables are collected, so that the count and the closing order cover the
  // setup tables too.
  module->SyncSetup();
  std::vector<TOVTable*> open;
  // The cast gives null for components that are not tables, and these are skipped along with
  // tables that are closed.
  for (int i = 0; i < module->ComponentCount(); ++i)
    if (auto* table = dynamic_cast<TOVTable*>(module->Components(i)); table && table->Active()) open.push_back(table);
  // The eleven of SetupTables plus nine others: resource, production resource, calendar, periods,
  // exception periods, unit exceptions, potential resources, and applied and available setup
  // classes.
  EXPECT_EQ(open.size(), 20u);

  // CloseTables in its order.
  QStringList closed;
  // The handlers write to a local list, so the tables have to be closed before this test returns.
  for (TOVTable* table : open) table->AfterClose = [&closed](TDataSet* dataSet) { closed << dataSet->Name(); };
  module->CloseTables();
  // Dependents close before what they hang on: the lookups first, the production resource last.
  // The exact list also catches a table that is left open or reports twice.
  EXPECT_EQ(closed, QStringList({"SetupValueSVLookupTable", "SetupValueSVOLookupTable", "SetupValueOverrideToLookupTable",
                                 "SetupValueOverrideFromLookupTable", "RscExceptionPeriodTable", "UnitExceptionTable",
                                 "PeriodTable", "GlobalValueTransitionOverrideTable",
                                 "IndexedValueTransitionOverrideTable", "SetupValueOverrideTable",
                                 "SetupClassOverrideTable", "StartValueTable", "ValueTransitionTable", "SetupValueTable",
                                 "AppliedSetupClassTable", "AvailableSetupClassTable", "PotentialResourceTable",
                                 "CalendarTable", "ResourceTable", "ProductionResourceTable"}));
}

// Starts from a resource without applied classes, so the available table holds all setup classes
// and one link must move exactly one of them to the other side.
TEST_F(ResourceDataTest, TheAvailableSetupClassesFollowALinkMadeInTheTransaction) {
  const int32_t bare = Resource(false);
  ASSERT_NE(bare, COVAPIInvalidRecordID);
  module->OpenTables(bare);
  const int all = module->AvailableSetupClassTable->RecordCount();
  // At least two are needed so that the available table still has a row once one class is applied.
  ASSERT_GT(all, 1);
  const int32_t cls = module->AvailableSetupClassTable->GetRecordID();
  // The link is made on the transaction, past the module's own tables, so they are closed and
  // opened again before being read.
  transaction->CreateNNLink(QStringLiteral("setupClassApplyPV"), bare, cls);
  module->CloseTables();
  module->OpenTables(bare);
  EXPECT_EQ(module->AvailableSetupClassTable->RecordCount(), all - 1);
  EXPECT_FALSE(module->AvailableSetupClassTable->FindRecordID(cls));
  ASSERT_EQ(module->AppliedSetupClassTable->RecordCount(), 1);
  EXPECT_EQ(module->AppliedSetupClassTable->GetRecordID(), cls);
}

// Covers two thin cases: no resource to stand on, and a resource whose setup tables have no class
// to follow.
TEST_F(ResourceDataTest, UnpositionedOpeningAndSyncSetupWithoutAnAppliedClass) {
  module->OpenTables(COVAPIInvalidRecordID);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(module->ProductionResourceTable->Active());
  // With the invalid id no record is searched for, and the table stays on its first row.
  EXPECT_EQ(module->ProductionResourceTable->RecNo(), 1);
  EXPECT_TRUE(module->PotentialResourceTable->Active());

  const int32_t bare = Resource(false);
  ASSERT_NE(bare, COVAPIInvalidRecordID);
  module->CloseTables();
  module->OpenTables(bare);
  module->SyncSetup();
  EXPECT_TRUE(module->AppliedSetupClassTable->IsEmpty());
  // Looks at the tables one by one, so that a failure names the one SyncSetup opened without a
  // class.
  for (TOVTable* table : SetupTables()) EXPECT_FALSE(table->Active()) << table->Name().toStdString();
}

// Inserts a record in each table in turn, reads the field that should have been filled in, and
// cancels, so nothing is posted.
TEST_F(ResourceDataTest, NewRecordsTakeTheirKeysAndDefaults) {
  const int32_t resource = Resource(true);
  module->OpenTables(resource);
  module->SyncSetup();
  const int32_t cls = module->AppliedSetupClassTable->GetRecordID();
  // Read before the inserts, as the class override is expected to start with the duration of the
  // applied class.
  const OleVariant duration = module->AppliedSetupClassTable->FieldByName(QStringLiteral("defaultDuration"))->Value();
  struct Case {
    TOVTable* table;
    const char* field;
    OleVariant expected;
  } cases[] = {
      {module->ProductionResourceTable, "defNbrUnits", 1},
      {module->RscExceptionPeriodTable, "resourceP", resource},
      {module->UnitExceptionTable, "productionResourceP", resource},
      {module->StartValueTable, "productionResourceP", resource},
      {module->SetupClassOverrideTable, "setupClassP", cls},
      {module->SetupClassOverrideTable, "defaultDuration", duration},
      {module->SetupClassOverrideTable, "productionResourceP", resource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table->Name().toStdString() + "." + c.field);
    c.table->Insert();
    // Compared as text, because the expected variant and the field may hold the same number in
    // different types.
    EXPECT_EQ(c.table->FieldByName(QString::fromLatin1(c.field))->Value().ToString(), c.expected.ToString());
    // Returns the table to browsing. The class override table occurs three times among the cases
    // and needs a clean insert each time.
    c.table->Cancel();
  }
}

// A value override points to a class override, so inserting the first one has to create and key
// its parent before the new record can be filled.
TEST_F(ResourceDataTest, AValueOverrideMakesTheClassOverrideFirstAndOverridesCommitAtOnce) {
  // A resource and applied class without an override of it.
  module->OpenTables(Resource(true, true));
  module->SyncSetup();
  ASSERT_TRUE(module->SetupClassOverrideTable->IsEmpty());
  const OleVariant duration = module->AppliedSetupClassTable->FieldByName(QStringLiteral("defaultDuration"))->Value();
  ASSERT_FALSE(module->SetupValueTable->IsEmpty());
  // Remembered now, because the new override must be given a setup value of the focused class.
  const int32_t value = module->SetupValueTable->GetRecordID();

  TOVTable& overrides = *module->SetupValueOverrideTable;
  // The insert alone is enough to make the class override; nothing has been entered or posted by
  // the test yet.
  overrides.Insert();
  ASSERT_EQ(module->SetupClassOverrideTable->RecordCount(), 1);
  const int32_t classOverride = module->SetupClassOverrideTable->GetRecordID();
  EXPECT_EQ(module->SetupClassOverrideTable->FieldByName(QStringLiteral("defaultDuration"))->Value().ToString(),
            duration.ToString());
  EXPECT_EQ(overrides.FieldByName(QStringLiteral("setupClassOverrideP"))->AsInteger(), classOverride);
  EXPECT_FALSE(overrides.FieldByName(QStringLiteral("setupValueP"))->ReadOnly());  // chosen for a new one
  overrides.FieldByName(QStringLiteral("setupValueP"))->SetAsInteger(value);
  // Entered as text and stored in seconds: 2 x 3600 gives the 7200 read back at the end.
  overrides.FieldByName(QStringLiteral("defaultDurationFrom"))->SetText(QStringLiteral("2 h"));
  overrides.Post();
  // Once posted, the override stays tied to its setup value; the field was writable only while the
  // record was new.
  EXPECT_TRUE(overrides.FieldByName(QStringLiteral("setupValueP"))->ReadOnly());

  // Another session sees the override: the post was committed.
  ComPtr<TOVTransactionInterface> other = new TOVTransactionInterface;
  // A sibling of the module's transaction under the same root, so the override is found here only
  // if the post committed it.
  other->Set_ParentTransaction(session->Get_RootTransaction().get());
  const QList<OleVariant> stored =
      Column(other.get(), "BOSetupValueOverride", "defaultDurationFrom", {{"setupClassOverrideP", classOverride}});
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].ToString(), QStringLiteral("7200"));
}

// Follows a duration both ways, from typed text to stored seconds and from seconds to the shown
// text.
TEST_F(ResourceDataTest, DurationTextsAreReadAndShownInTheModulesUnit) {
  module->OpenTables(Resource(true));
  module->SyncSetup();
  TOVTable& overrides = *module->SetupValueOverrideTable;
  overrides.Insert();
  TField* from = overrides.FieldByName(QStringLiteral("defaultDurationFrom"));
  EXPECT_EQ(from->Tag(), 1);
  struct Case {
    const char* text;
    const char* stored;  // "" for Null
  } cases[] = {{"2 h", "7200"}, {"", ""}, {"not a duration", ""}, {"90", "90"}};
  // With seconds as the unit, a bare number needs no conversion: "90" is stored as 90, while "2 h"
  // still follows its own unit and gives 7200.
  module->DurationUnit = ovduSec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Puts a value in first, so that a Null afterwards comes from the text and not from an
    // untouched field.
    from->SetAsInteger(1);
    from->SetText(QLatin1String(c.text));
    if (*c.stored)
      EXPECT_EQ(from->AsString(), QLatin1String(c.stored));
    else
      EXPECT_TRUE(from->IsNull());
  }
  from->SetAsInteger(7200);
  module->DurationUnit = ovduHour;
  // The same 7200 seconds now go through the hour unit with two decimals; the stored value has not
  // changed.
  EXPECT_EQ(from->DisplayText(), DurationToStr(7200, 2, ovduHour));
  from->Clear();
  // Null shows as an empty text, not as a zero duration.
  EXPECT_EQ(from->DisplayText(), QString());
  overrides.Cancel();
}

// Exception periods belong to the calendar they were made for. Changing the calendar while editing
// removes them, but the same field being loaded on opening must not.
TEST_F(ResourceDataTest, ACalendarChangeInEditDeletesTheExceptionPeriodsAndOpeningDoesNot) {
  // A resource with exception periods.
  int32_t resource = COVAPIInvalidRecordID;
  const QList<OleVariant> owners = Column(transaction.get(), "BORscExceptionPeriod", "resourceP");
  ASSERT_FALSE(owners.isEmpty());
  resource = int32_t(owners.first().ToInt64());
  module->OpenTables(resource);
  const int before = module->RscExceptionPeriodTable->RecordCount();
  ASSERT_GT(before, 0);
  int reloads = 0;
  // Hooked up before the reopening, so a notification raised by loading would be counted as well.
  module->OnCalendarChanged = [&reloads] { ++reloads; };
  module->CloseTables();
  module->OpenTables(resource);
  EXPECT_EQ(module->RscExceptionPeriodTable->RecordCount(), before);
  EXPECT_EQ(reloads, 0);

  TOVTable& r = *module->ProductionResourceTable;
  const int32_t site = r.FieldByName(QStringLiteral("siteP"))->AsInteger();
  TOVTable calendars(nullptr);
  calendars.SetTransaction(transaction.get());
  calendars.SetTableName(QStringLiteral("BOCalendar"));
  calendars.Open();
  calendars.Insert();
  calendars.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("CAL-T"));
  // The new calendar gets the resource's own site, which makes it a calendar this resource may
  // use.
  calendars.FieldByName(QStringLiteral("siteP"))->SetAsInteger(site);
  calendars.Post();
  const int32_t other = calendars.GetRecordID();
  r.Edit();
  // Assigning the field is the trigger: the periods are gone and the callback has run before any
  // Post.
  r.FieldByName(QStringLiteral("calendarP"))->SetAsInteger(other);
  EXPECT_TRUE(module->RscExceptionPeriodTable->IsEmpty());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(module->CalendarTable->GetRecordID(), other);
  r.Cancel();
}

// A typed code is looked up among the calendars of the resource's site. Unknown codes and those of
// other sites change nothing, blanks around a code are ignored, and an empty text removes the
// calendar.
TEST_F(ResourceDataTest, CalendarCodesFindTheSitesCalendars) {
  const int32_t resource = Resource(true);
  module->OpenTables(resource);
  TOVTable& r = *module->ProductionResourceTable;
  const int32_t site = r.FieldByName(QStringLiteral("siteP"))->AsInteger();
  const int32_t own = r.FieldByName(QStringLiteral("calendarP"))->AsInteger();
  TOVTable calendars(nullptr);
  calendars.SetTransaction(transaction.get());
  calendars.SetTableName(QStringLiteral("BOCalendar"));
  calendars.AddFieldByName(QStringLiteral("code"));
  calendars.AddFieldByName(QStringLiteral("siteP"));
  calendars.Open();
  QString otherSiteCode;
  // No early exit: the last calendar of another site supplies the code.
  for (calendars.First(); !calendars.Eof(); calendars.Next())
    if (calendars.FieldByName(QStringLiteral("siteP"))->AsInteger() != site)
      otherSiteCode = calendars.FieldByName(QStringLiteral("code"))->AsString();
  ASSERT_FALSE(otherSiteCode.isEmpty());
  calendars.Insert();
  calendars.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("CAL-T"));
  calendars.FieldByName(QStringLiteral("siteP"))->SetAsInteger(site);
  calendars.Post();
  const int32_t added = calendars.GetRecordID();

  struct Case {
    QString text;
    int32_t calendar;
    QString code;
  } cases[] = {
      {QStringLiteral("NO-SUCH"), own, QString()},
      {otherSiteCode, own, QString()},
      {QStringLiteral("  CAL-T  "), added, QStringLiteral("CAL-T")},
      {QString(), COVAPIInvalidRecordID, QString()},
  };
  // The cases share one record and depend on their order: the first two must leave the original
  // calendar, the third replaces it, the fourth clears it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QString before = r.FieldByName(QStringLiteral("calendarP.code"))->AsString();
    r.FieldByName(QStringLiteral("calendarP.code"))->SetText(c.text);
    TField* calendarP = r.FieldByName(QStringLiteral("calendarP"));
    // Null is mapped to the invalid id so that one comparison covers both a calendar and none.
    const int32_t now = calendarP->IsNull() ? COVAPIInvalidRecordID : calendarP->AsInteger();
    EXPECT_EQ(now, c.calendar);
    // For a refused text the code shown before must still be there. "NO-SUCH" has no expected code
    // and keeps `own`, so it is compared with `before`; the empty text expects the invalid id and
    // is therefore compared with an empty code.
    EXPECT_EQ(r.FieldByName(QStringLiteral("calendarP.code"))->AsString(), c.code.isNull() && c.calendar == own ? before : c.code);
    // The assignment is finished within SetText; no edit is left pending on the resource.
    EXPECT_EQ(r.State(), dsBrowse);
  }
  EXPECT_TRUE(module->PeriodTable->IsEmpty());  // no calendar, no periods
}

}  // namespace
