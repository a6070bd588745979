#pragma once
// The Sourcing Profile applet among doubles of the main window over the small
// demo: opened alone or as a detail, given the demo's kettles by a master's
// context, on the demo's first four weeks.

#include <QtTest/QTest>

#include "framework/OVDragObject_CMP.h"
#include "orvane/demo/DemoData.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "orvane/demo/DemoUseUp.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVSourcingProfileForm_FRM.h"
#include "tests/plugins/InventoryAppletFixture.h"

namespace sourcing_profile_test {

using TApplet = TOVSourcingProfileForm;

inline TDateTime Day(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

class SourcingProfileFixture : public TInventoryAppletFixture {
 protected:
  // Every dialog answered and kept: a message box by its text, another window by its class name.
  void SetUp() override {
    TInventoryAppletFixture::SetUp();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& shown) {
      messages << (shown.Text.isEmpty() && shown.Window
                       ? QStringLiteral("<%1>").arg(QLatin1String(shown.Window->metaObject()->className()))
                       : shown.Text);
      return int(mrOk);
    });
  }
  void TearDown() override {
    if (m_master) m_master->ContainedInterface()->Close();
    m_master = nullptr;
    m_hook.reset();
    TInventoryAppletFixture::TearDown();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
  }
  QStringList messages;
  // The applet on the demo's first four weeks; as a detail, without its selector.
  TApplet* Open(bool detail = false) {
    Browser()->CreationFlags = detail ? QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}") : QString();
    TApplet* applet = OpenApplet<TApplet>(SourcingProfileVerbGUID);
    if (applet && applet->HorizonOptions) {
      applet->HorizonOptions->Set_Mode(0);
      applet->HorizonOptions->Set_AbsoluteStart(Day(0));
      applet->HorizonOptions->Set_AbsoluteEnd(Day(28));
      applet->RefreshHorizon();
    }
    return applet;
  }
  static bool Settle(TApplet* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  int32_t Kettle(const char* code) {
    auto table = Read("BOWarehouseItem", {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString().startsWith(QString::fromLatin1(code) + u'@')) return table->GetRecordID();
    ADD_FAILURE() << "no " << code;
    return COVAPIInvalidRecordID;
  }
  int32_t Process(const char* code) {
    auto table = Read("BOSourcingProcess", {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString() == QLatin1String(code)) return table->GetRecordID();
    ADD_FAILURE() << "no " << code;
    return COVAPIInvalidRecordID;
  }
  // The master's context: the key with the item, and the dates when given.
  IOVMasterData* Master(const char* key, int32_t id, TDateTime start = 0, TDateTime end = 0) {
    if (!m_master)
      m_master = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
    m_data = m_master->GetMasterInterface();
    m_data->Clear();
    m_data->Add(QString::fromLatin1(key), 0, OleVariant(id));
    if (end > 0) {
      m_data->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(start));
      m_data->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end));
    }
    return m_data.get();
  }
  void Show(TApplet* applet, const char* kettle) {
    applet->Notified(Master("BOWarehouseItem.Id", Kettle(kettle)), true);
    ASSERT_TRUE(Settle(applet));
    QCoreApplication::processEvents();
  }
  // The grid's row of the process starting on that demo day.
  static bool Find(TApplet* applet, int32_t process, int day) {
    TDataSet& rows = *applet->DataModule->DataDataset;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("id")->AsInteger() == process && rows.FieldByName("startDate")->AsDateTime() == Day(day))
        return true;
    return false;
  }
  TDemoSitesApplet* MasterApplet() const { return m_master; }

 private:
  std::unique_ptr<TOVTable> Read(const char* className, std::initializer_list<const char*> fields) {
    auto table = std::make_unique<TOVTable>(nullptr);
    m_reading = new TOVTransactionInterface;
    m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    table->SetTransaction(m_reading.get());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  TDemoSitesApplet* m_master = nullptr;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  ComPtr<IOVMasterData> m_data;
  ComPtr<TOVTransactionInterface> m_reading;
};

}  // namespace sourcing_profile_test
