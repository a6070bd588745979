// The demo data module owned by demo data applets in a view of an
// object-server document over the small demo database: a root's module and
// the module of a child on its drill-down page work in the root's
// transactions, and a module transaction's change makes its applet dirty.

#include <gtest/gtest.h>

#include "tests/osframework/DataAppletFixture.h"
#include "tests/osframework/DemoDataModule.h"

namespace {

// A sites applet that makes the demo data module once it has its transactions.
class TDemoModuleApplet : public TDemoDataApplet {
  OV_CLASS(TDemoModuleApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
  TOVDemoDataModule* Module = nullptr;

 protected:
  void AfterConstruction() override {
    TDemoDataApplet::AfterConstruction();
    Module = TDataModule::Create<TOVDemoDataModule>(this);
  }
};
const TFormResourceRegistration moduleAppletResource(TDemoModuleApplet::StaticClass(), [](TComponent& form) {
  DemoDataAppletResource(form, "BOSite");
});

class DataModuleAppletTest : public DataAppletFixture {};

TEST_F(DataModuleAppletTest, ModulesOfARootAndOfItsChildWorkInTheRootsTransactions) {
  auto* root = Make<TDemoModuleApplet>(QStringLiteral("Root"), Intf(view).get());
  auto* child = Make<TDemoModuleApplet>(QStringLiteral("Child"), Intf(root).get());  // its drill-down page
  ASSERT_TRUE(root->IsRootDataAppletForm());
  ASSERT_FALSE(child->IsRootDataAppletForm());
  for (TDemoModuleApplet* applet : {root, child}) {
    SCOPED_TRACE(applet->Name().toStdString());
    TOVDemoDataModule* module = applet->Module;
    EXPECT_EQ(IdentityOf(module->WarehouseItems->Transaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
    EXPECT_EQ(IdentityOf(module->Orders->Transaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
    EXPECT_EQ(IdentityOf(module->Edits->GetParentTransaction().get()), IdentityOf(root->ChangeLogTransaction.get()));
    EXPECT_EQ(IdentityOf(module->EditedItems->Transaction().get()), IdentityOf(module->Edits->GetTransaction().get()));
    EXPECT_EQ(IdentityOf(module->GetSession().get()), IdentityOf(document->Session.get()));
  }
  child->Module->OpenTables();
  EXPECT_FALSE(child->Module->WarehouseItems->IsEmpty());
}

TEST_F(DataModuleAppletTest, AnEditInAModuleTransactionThatCanCommitMakesTheAppletDirty) {
  auto* applet = Make<TDemoModuleApplet>(QStringLiteral("Root"), Intf(view).get());
  TOVDemoDataModule* module = applet->Module;
  EXPECT_FALSE(module->Lookups->OnDataChange);
  ShowAll(applet);  // an applet not yet shown is never dirty
  module->OpenTables();
  applet->SetDirty(false);
  module->EditedItems->Edit();
  module->EditedItems->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("edited"));
  module->EditedItems->Post();
  EXPECT_TRUE(PumpUntil([&] { return applet->GetDirty(); }));
  applet->SetDirty(false);  // closes without the save question
}

}  // namespace
