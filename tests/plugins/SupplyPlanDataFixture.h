#pragma once
// The supply plan data module over the small demo database, owned by a
// contained form that stands for the Supply Plan applet (its page, creation
// flags and document kind set by the test, its repaints and lateness
// decimals recorded) and whose data source hands out an applet transaction
// of the actual plan or of the demo's scenario. The session answers the
// access to "status" once the test sets it; modal dialogs are
// answered by the test and recorded.

#include <QtCore/QTemporaryDir>
#include <functional>
#include <optional>

#include "data/OVDataSet_CO_Session.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/supplymanagement/OVSupplyPlan_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

// A session like the one it copies that answers the access to the field
// "status" of every class once StatusAccess is set.
class TStatusAccessSession : public TOVSessionInterface {
 public:
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override {
    return StatusAccess && fieldName == QStringLiteral("status")
               ? *StatusAccess
               : TOVSessionInterface::GetFieldAccess(classID, fieldName);
  }
  std::optional<int32_t> StatusAccess;
};

// The applet as the module sees it.
class TSupplyPlanOwnerForm : public TModuleOwnerForm, public TOVSupplyPlanOwner {
  OV_CLASS(TSupplyPlanOwnerForm, TModuleOwnerForm)
 public:
  using TModuleOwnerForm::TModuleOwnerForm;
  TOVSupplyOrderPage ActiveOrderPage() override { return Page; }
  void RepaintOrderGrids() override { ++Repaints; }
  void SetLatenessDecimals(int decimals) override { LatenessDecimals = decimals; }
  QString CreationFlags() override { return Flags; }
  bool IsActualPlan() override { return ActualPlan; }

  TOVSupplyOrderPage Page = TOVSupplyOrderPage::Purchase;
  QString Flags;
  bool ActualPlan = true;
  int Repaints = 0;
  int LatenessDecimals = -1;
};

class SupplyPlanDataFixture : public DemoFixture {
 protected:
  // Builds the module over the actual plan (scenario false) or the demo's scenario.
  void MakeModule(bool scenario) {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    answering = new TStatusAccessSession;
    answering->Assign_(session.get());
    answering->Set_RootTransactionName(scenario ? QString::fromLatin1(orvane::demo::kScenario)
                                                : session->Get_RootTransactionName());
    answering->Connect();
    appletTransaction = new TOVTransactionInterface;
    appletTransaction->Set_ParentTransaction(answering->Get_RootTransaction().get());
    services = new TFormServicesDouble;
    services->Texts = ReadStringTable(QStringLiteral(OV_SUPPLY_MANAGEMENT_STRINGS));
    m_servicesHold = services->GetUnknown();
    owner = m_owner.Make(QStringLiteral("SupplyPlan"), m_servicesHold.get(), appletTransaction.get());
    owner->ActualPlan = !scenario;
    module = TDataModule::Create<TOVSupplyPlanDM>(owner);
    module->Scenario_SupplyOrderStatusLookupDtSt->SetEnumeratedBaseID(150);
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return Answer;
    });
  }
  void TearDown() override {
    m_dialogs.reset();
    m_owner.Free();
    appletTransaction.Reset();
    answering.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  QString Text(int32_t id) const { return services->Texts.value(id); }

  // A record of the class made in the applet transaction, committed; its record id.
  int32_t Create(const char* className, std::initializer_list<std::pair<const char*, OleVariant>> values) {
    TOVTable table(nullptr);
    table.SetTransaction(appletTransaction.get());
    table.SetTableName(QString::fromLatin1(className));
    table.Open();
    table.Insert();
    for (const auto& [field, value] : values) table.FieldByName(QString::fromLatin1(field))->SetValue(value);
    table.Post();
    const int32_t id = table.GetRecordID();
    appletTransaction->Commit(false, false);
    return id;
  }
  // The record id of the object of the class with the code.
  int32_t IdOf(const char* className, const QString& code) {
    TOVTable table(nullptr);
    table.SetTransaction(appletTransaction.get());
    table.SetTableName(QString::fromLatin1(className));
    table.Open();
    return table.Locate(QStringLiteral("code"), code, {}) ? table.GetRecordID() : COVAPIInvalidRecordID;
  }

  TOVSupplyPlanDM* module = nullptr;
  TSupplyPlanOwnerForm* owner = nullptr;
  TFormServicesDouble* services = nullptr;
  ComPtr<TStatusAccessSession> answering;
  ComPtr<TOVTransactionInterface> appletTransaction;
  // The texts of the dialogs shown, and the answer every dialog gets.
  QStringList Dialogs;
  int Answer = mrYes;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TSupplyPlanOwnerForm> m_owner;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
