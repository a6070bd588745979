// The data modal form opened from demo data applets over the small demo
// database: it borrows the opener's BR-trigger and change-log transactions
// for its tables and its data module, offers them through IOVDataSource
// with the classes it shows, and its edits land in the opener's transactions.

#include <gtest/gtest.h>

#include <set>

#include "foundation/OVIntegerList_UNT.h"
#include "tests/osframework/DataAppletFixture.h"
#include "tests/osframework/DemoDataModalForm.h"

namespace {

// Opens modal forms from demo applets and checks that they work in transactions owned by the
// opener's root. Dialog makes a form and records it in m_dialogs, from where TearDown closes
// whatever a test left open. ClassesUsed and IdsOf bring the offered classes and the expected
// names to the same form, a set of class ids. The edit test follows a change from the dialog's
// table through the root's events and business rules into the change log.
class DataModalFormTest : public DataAppletFixture {
 protected:
  // Dialogs go before the base fixture is taken down, because they work in transactions that
  // belong to its applets.
  void TearDown() override {
    // A QPointer becomes null when its form is deleted. The second check below is therefore
    // needed: closing and sending the posted events may already have deleted the form, and it must
    // not be freed twice.
    for (QPointer<TOVDataModalForm>& dialog : m_dialogs)
      if (dialog) {
        if (!dialog->IsClosing) dialog->ContainedInterface()->Close();
        QCoreApplication::sendPostedEvents();
        if (dialog) dialog->Free();
      }
    DataAppletFixture::TearDown();
  }
  // The form is recorded after Create returns. If construction throws, nothing is added and
  // TearDown has nothing to close.
  template <class T>
  T* Dialog(TOVContainerForm* opener) {
    T* dialog = TOVForm::Create<T>(TOVContainedFormArgs{QStringLiteral("Item"), Intf(opener), {}, 0, {}});
    m_dialogs.emplace_back(dialog);
    return dialog;
  }
  // The set makes order and duplicates irrelevant. The check inside is an EXPECT, since an ASSERT
  // needs a function that returns void.
  std::set<int32_t> ClassesUsed(TOVDataModalForm* dialog) {
    OleVariant value;
    EXPECT_EQ(Intf<IOVDataSource>(dialog)->Get_ClassesUsed(value), S_OK);
    TOVSortedIntegerList list;
    list.SetAsVariantArray(value);
    std::set<int32_t> ids;
    for (int32_t i = 0; i < list.Count(); ++i) ids.insert(list.Items(i));
    return ids;
  }
  // Ids are looked up by class name in the session, so the expectations don't depend on particular
  // numbers.
  std::set<int32_t> IdsOf(std::initializer_list<const char*> classNames) {
    std::set<int32_t> ids;
    for (const char* name : classNames) ids.insert(session->GetClassID(QString::fromLatin1(name)));
    return ids;
  }

 private:
  std::vector<QPointer<TOVDataModalForm>> m_dialogs;
};

TEST_F(DataModalFormTest, WithoutADataModuleItsTablesWorkInTheOpenersBRTrigger) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  // The opener is the child, which has no transactions itself, so what the dialog borrows has to
  // come from the root.
  auto* dialog = Dialog<TDemoItemDialog>(child);

  EXPECT_EQ(dialog->DataModule, nullptr);
  EXPECT_EQ(IdentityOf(dialog->BRTriggerTransaction.get()), IdentityOf(root->BRTriggerTransaction.get()));
  EXPECT_EQ(IdentityOf(dialog->ChangeLogTransaction.get()), IdentityOf(root->ChangeLogTransaction.get()));
  EXPECT_EQ(IdentityOf(dialog->Items->Transaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
  EXPECT_EQ(IdentityOf(dialog->GetSession().get()), IdentityOf(document->Session.get()));
  ComPtr<IOVDataSource> source = Intf<IOVDataSource>(dialog);
  ComPtr<IOVTransaction> offered;
  ASSERT_EQ(source->Get_BRTriggerTransaction(offered), S_OK);
  EXPECT_EQ(IdentityOf(offered.get()), IdentityOf(root->BRTriggerTransaction.get()));
  // The same variable is filled again, so the comparison after it concerns the change log and no
  // longer the BR trigger.
  ASSERT_EQ(source->Get_ChangeLogTransaction(offered), S_OK);
  EXPECT_EQ(IdentityOf(offered.get()), IdentityOf(root->ChangeLogTransaction.get()));
  // The duration field gets the form's text, the others none.
  EXPECT_TRUE(dialog->LeadTime->OnGetText);
  EXPECT_FALSE(dialog->Code->OnGetText);
  EXPECT_TRUE(dialog->ItemsSource->OnStateChange);

  QStringList traced;
  for (const auto& [level, text] : services->Traced)
    if (text.contains(QStringLiteral("TOVDataModalForm."))) traced << QString::number(level) + u' ' + text;
  EXPECT_EQ(traced, QStringList({QStringLiteral("4 +TOVDataModalForm.Create"), QStringLiteral("4 -TOVDataModalForm.Create"),
                                 QStringLiteral("4 +TOVDataModalForm.AfterConstruction"),
                                 QStringLiteral("4 -TOVDataModalForm.AfterConstruction")}));
}

TEST_F(DataModalFormTest, ItsDataModuleFindsTheBorrowedTransactions) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  auto* dialog = Dialog<TDemoItemModuleDialog>(root);
  TOVDemoDataModule* module = dialog->Module();
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Owner(), dialog);
  EXPECT_EQ(module->CreateLog, QStringList({QStringLiteral("not bound")}));  // its OnCreate runs first
  EXPECT_EQ(IdentityOf(module->WarehouseItems->Transaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
  // The module's tables work directly in the BR trigger, whereas its own transaction is nested
  // below the change log.
  EXPECT_EQ(IdentityOf(module->Edits->GetParentTransaction().get()), IdentityOf(root->ChangeLogTransaction.get()));
  module->OpenTables();
  EXPECT_FALSE(module->WarehouseItems->IsEmpty());
}

TEST_F(DataModalFormTest, ClassesUsedAreWalkedAnewOnEveryRequest) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  auto* dialog = Dialog<TDemoItemModuleDialog>(root);
  // Its items with "siteP.code", the module's items and orders.
  EXPECT_EQ(ClassesUsed(dialog), IdsOf({"BOWarehouseItem", "BOSite", "BOOrder"}));

  // Added after the first request, so a list remembered from then would lack BOCustomer. The table
  // doesn't have to be open to be counted.
  auto* customers = new TOVTable(dialog);
  customers->SetTableName(QStringLiteral("BOCustomer"));
  // Bound by hand, as the table is made after the dialog has been constructed.
  customers->SetTransaction(dialog->BRTriggerTransaction.get());
  EXPECT_EQ(ClassesUsed(dialog), IdsOf({"BOWarehouseItem", "BOSite", "BOOrder", "BOCustomer"}));
}

TEST_F(DataModalFormTest, ItsEditsLandInTheOpenersTransactions) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  auto* dialog = Dialog<TDemoItemDialog>(root);
  dialog->Items->Open();
  // Remembered so that the same record can be found later through a different table.
  const int32_t item = dialog->Items->GetRecordID();
  const int32_t brTrigger = root->BRTriggerTransaction->Get_UniqueID();
  // The root hears all three of its transactions, so both the transaction and the kind of event
  // are compared.
  auto heardDataChange = [&] {
    for (const TDemoProxyEvent& event : root->Events)
      if (event.UniqueID == brTrigger && event.EventType == COVProxyEventDataChanged) return true;
    return false;
  };
  // Cleared after the table is opened, so that events from opening it can't satisfy the wait.
  root->Events.clear();
  dialog->Items->Edit();  // the state change reports the data change at once
  EXPECT_TRUE(PumpUntil(heardDataChange));
  dialog->Description->SetAsString(QStringLiteral("edited in the dialog"));
  dialog->Items->Post();
  EXPECT_FALSE(dialog->GetDirty());  // the opener's transactions report the change, not the dialog

  // Running the rules carries the edit from the BR trigger up to the change log, where the probe
  // table then looks for it.
  ASSERT_TRUE(root->TriggerBusinessRules());
  auto* probe = new TOVTable(root);
  probe->SetTableName(QStringLiteral("BOWarehouseItem"));
  probe->SetTransaction(root->ChangeLogTransaction.get());
  probe->Open();
  ASSERT_TRUE(probe->FindRecordID(item));
  EXPECT_EQ(probe->FieldByName(QStringLiteral("description"))->AsString(), QStringLiteral("edited in the dialog"));
  root->SetDirty(false);  // closes without the save question
}

TEST_F(DataModalFormTest, AContainerThatIsNoDataFormFailsTheConstruction) {
  // The view can contain forms but is no data form, so it has no transactions to lend.
  EXPECT_THROW(Dialog<TDemoItemDialog>(view), Exception);
}

}  // namespace
