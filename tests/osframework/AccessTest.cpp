// The data applet's access checks through its document's session, the
// classes it shows, business rules on the root's BR-trigger transaction,
// class tests, table names and preferences, over the small demo database.

#include <gtest/gtest.h>

#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/osframework/DataAppletFixture.h"
#include "tests/osframework/DemoDataModule.h"

namespace {

class AccessTest : public DataAppletFixture {
 protected:
  // A table of the class in the applet's transactions, open.
  TOVTable* OpenTable(TDemoDataApplet* applet, const QString& className, IOVTransaction* transaction) {
    // The applet is passed as owner, so a test may drop the pointer. Name and transaction are set
    // before Open, because they decide which records the table reads.
    auto* table = new TOVTable(applet);
    table->SetTableName(className);
    table->SetTransaction(transaction);
    table->Open();
    return table;
  }
};

TEST_F(AccessTest, ItemsAreAvailableForEveryAccessValueButThree) {
  // The document's session is swapped before the applet is made. The test keeps its own typed
  // reference, to change Access between rounds and to read the recorded questions at the end.
  ComPtr<TAnsweringSession> answering =
      AnsweringSession(document->Session.get(), QString::fromLatin1(orvane::demo::kScenario));
  document->Session = ComPtr<IOVSession>(static_cast<IOVSession*>(answering.get()));
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));
  const int32_t site = session->GetClassID(QStringLiteral("BOSite"));
  for (int32_t access : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(access);
    answering->Access = access;
    // Access is compared with 3 itself and is no threshold: 4 lies above it and still counts as
    // available, as do 0, 1 and 2.
    const bool available = access != 3;
    EXPECT_EQ(applet->IsClassAvailable(site), available);
    EXPECT_EQ(applet->IsClassAvailable(QStringLiteral("BOSite")), available);
    EXPECT_EQ(applet->IsFieldAvailable(site, QStringLiteral("code")), available);
    EXPECT_EQ(applet->IsFieldAvailable(QStringLiteral("BOSite"), QStringLiteral("code")), available);
    EXPECT_EQ(applet->IsDBServiceAvailable(QStringLiteral("Plan")), available);
    // The number comes through unchanged, 3 included, where the calls above turn it into yes or
    // no.
    EXPECT_EQ(applet->GetClassAccess(QStringLiteral("BOSite")), access);
  }
  // Class access with the inherited rights; a name becomes its class's id.
  EXPECT_EQ(answering->Asked.mid(0, 6),
            QStringList({QStringLiteral("class %1 1").arg(site), QStringLiteral("class %1 1").arg(site),
                         QStringLiteral("field %1 code").arg(site), QStringLiteral("field %1 code").arg(site),
                         QStringLiteral("service Plan"), QStringLiteral("class %1 1").arg(site)}));
}

TEST_F(AccessTest, ClassesUsedAreBuiltOnceForTheAppletsLife) {
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));
  const int32_t site = session->GetClassID(QStringLiteral("BOSite"));
  // Held by reference, so that the same address on the next call shows the list was kept and not
  // built anew.
  TOVSortedIntegerList& first = applet->GetClassesUsed();
  ASSERT_EQ(first.Count(), 1);
  EXPECT_EQ(first.Items(0), site);

  OpenTable(applet, QStringLiteral("BOWarehouse"), applet->BRTriggerTransaction.get());
  EXPECT_EQ(&applet->GetClassesUsed(), &first);
  OleVariant offered;
  // The interface gives the ids as a variant array; loading it into a sorted list lets the test
  // count and index them.
  ASSERT_EQ(Intf<IOVDataSource>(applet)->Get_ClassesUsed(offered), S_OK);
  TOVSortedIntegerList ids;
  ids.SetAsVariantArray(offered);
  ASSERT_EQ(ids.Count(), 1);  // the table added later does not count
  EXPECT_EQ(ids.Items(0), site);
}

TEST_F(AccessTest, BusinessRulesOfAChildRunOnTheRootsBRTrigger) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  ASSERT_FALSE(child->IsRootDataAppletForm());
  TOVTable* items = child->Table;
  items->Open();
  const int32_t item = items->GetRecordID();
  const QString before = items->FieldByName(QStringLiteral("description"))->AsString();
  items->Edit();
  items->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("set by the rules run"));
  items->Post();
  // Each call opens a new table on the change log, so it reads that transaction's present content
  // and not rows loaded earlier. A missing record gives "(no record)", which fails the comparison
  // instead of raising.
  auto changeLogDescription = [&] {
    TOVTable* probe = OpenTable(root, QStringLiteral("BOWarehouseItem"), root->ChangeLogTransaction.get());
    const QString text = probe->FindRecordID(item) ? probe->FieldByName(QStringLiteral("description"))->AsString()
                                                   : QStringLiteral("(no record)");
    probe->Free();
    return text;
  };
  // Posting alone does not reach the change log: it still has the old text until the rules run.
  EXPECT_EQ(changeLogDescription(), before);

  EXPECT_TRUE(child->TriggerBusinessRules());
  EXPECT_EQ(changeLogDescription(), QStringLiteral("set by the rules run"));
  EXPECT_TRUE(child->IDIsClass(item, session->GetClassID(QStringLiteral("BOWarehouseItem"))));
  // An id counts for more than its own class: the same warehouse item answers yes to BOConstraint
  // as well, but no to BOSite.
  EXPECT_TRUE(child->IDIsClass(item, session->GetClassID(QStringLiteral("BOConstraint"))));
  EXPECT_FALSE(child->IDIsClass(item, session->GetClassID(QStringLiteral("BOSite"))));
  root->SetDirty(false);  // closes without the save question
}

TEST_F(AccessTest, TheTableNameOfADatasetIsATablesOwnOnly) {
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));
  EXPECT_EQ(applet->RetrieveTableNameFromDataset(applet->Table), QStringLiteral("BOSite"));
  TOVDemoDataModule* module = TDataModule::Create<TOVDemoDataModule>(applet);
  EXPECT_EQ(applet->RetrieveTableNameFromDataset(module->ConstraintTypes), QString());  // a lookup, no table
  EXPECT_EQ(applet->RetrieveTableNameFromDataset(nullptr), QString());
}

TEST_F(AccessTest, ALockedUnitLeavesAParameterOverrideDialogsUnit) {
  auto* preferences = new TMDPreferences;
  browser->Preferences = preferences->GetUnknown();
  preferences->Values[QString::number(COVPrefDisplayPrecision)] = QStringLiteral("4");
  preferences->Values[QString::number(COVPrefDisplayUnit)] = QStringLiteral("d");
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));
  auto* dialog = new TOVParamOverrideDialog(applet);
  // The starting unit and precision differ from the preferences, minutes against "d" and 1 against
  // 4, so a value taken over can be told from one left alone.
  dialog->SetDurUnit(ovduMin);
  dialog->SetDurPrecision(1);
  TOVDemoDataModule* module = TDataModule::Create<TOVDemoDataModule>(applet);

  applet->IgnoreDisplayUnit = true;
  applet->EnforcePreferences();
  // The lock holds back the unit alone: the precision still goes from 1 to 4, and the same call
  // reaches the applet's data module.
  EXPECT_EQ(dialog->DurPrecision(), 4);
  EXPECT_EQ(dialog->DurUnit(), ovduMin);
  EXPECT_TRUE(module->PreferencesEnforced());
  EXPECT_EQ(module->Precision(), 4);

  applet->IgnoreDisplayUnit = false;
  applet->EnforcePreferences();
  EXPECT_EQ(dialog->DurUnit(), ovduDay);
}

}  // namespace
