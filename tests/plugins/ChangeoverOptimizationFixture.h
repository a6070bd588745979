#pragma once
// The Changeover Optimization applet among doubles of the main window over
// the small demo: drops from a master of warehouse items, every dialog
// answered and kept.

#include "framework/OVDragObject_CMP.h"
#include "orvane/demo/DemoUseUp.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/inventory_analysis/OVChangeoverOptimizationForm_FRM.h"
#include "tests/plugins/InventoryAppletFixture.h"

namespace changeover_test {

using TApplet = TOVChangeoverOptimizationForm;

inline TDateTime Day(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

class ChangeoverOptimizationFixture : public TInventoryAppletFixture {
 protected:
  // Every dialog answered: a message box by its text, another window (the
  // server's errors) by its class name in angle brackets.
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
    m_hook.reset();
    TInventoryAppletFixture::TearDown();
  }
  TApplet* Open() {
    TApplet* applet = OpenApplet<TApplet>(ChangeoverOptimizationVerbGUID);
    if (applet) {
      applet->HorizonOptions->Set_Mode(0);
      applet->HorizonOptions->Set_AbsoluteStart(Day(0));
      applet->HorizonOptions->Set_AbsoluteEnd(Day(21));
      applet->HorizonStart = Day(0);
      applet->HorizonEnd = Day(21);
    }
    return applet;
  }
  static bool Settle(TApplet* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  // The demo's warehouse item of that code at the kettle's warehouse.
  int32_t Item(const char* code) {
    auto table = Items();
    for (table->First(); !table->Eof(); table->Next()) {
      const QString unique = table->FieldByName("code")->AsString();
      if (unique.startsWith(QString::fromLatin1(code) + u'@')) return table->GetRecordID();
    }
    ADD_FAILURE() << "no " << code;
    return COVAPIInvalidRecordID;
  }
  // A warehouse item of another site than the kettle's.
  int32_t ElsewhereItem() {
    const int32_t kettle = Item(orvane::demo::kKettleV1);
    auto table = Items();
    int32_t site = 0;
    for (table->First(); !table->Eof(); table->Next())
      if (table->GetRecordID() == kettle) site = table->FieldByName("siteP")->AsInteger();
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("siteP")->AsInteger() != site) return table->GetRecordID();
    ADD_FAILURE() << "one site only";
    return COVAPIInvalidRecordID;
  }
  std::unique_ptr<TOVTable> Items() {
    auto table = std::make_unique<TOVTable>(nullptr);
    m_reading = new TOVTransactionInterface;
    m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    table->SetTransaction(m_reading.get());
    table->SetTableName(QStringLiteral("BOWarehouseItem"));
    for (const char* field : {"id", "code", "siteP"}) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // Drops the warehouse items on the grid, answering every message box.
  void Drop(TApplet* applet, TOVRequestGrid* grid, const std::vector<int32_t>& ids) {
    if (!m_master)
      m_master = TOVForm::Create<TDemoSitesApplet>(
          TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> data = m_master->GetMasterInterface();
    data->Clear();
    for (int32_t id : ids) data->Add(QStringLiteral("BOWarehouseSKUItem.Id"), 0, OleVariant(id));
    TOVDragObject drag(m_master->FormControler()->GetUnknown(), nullptr, nullptr);
    applet->GridDragDrop(grid, &drag);
    EXPECT_TRUE(Settle(applet));
  }
  static QStringList Codes(TOVRequestGrid* grid) {
    QStringList codes;
    for (int row = 1; row < grid->RowCount(); ++row) codes << grid->Cells(0, row);
    return codes;
  }
  // Item id -> its analyse flag, over the affected items grid's rows.
  static std::map<int32_t, bool> Analysed(TApplet* applet) {
    std::map<int32_t, bool> flags;
    TOVTable& rows = *applet->DataModule->UseUpImpactedTable;
    if (!rows.Active()) return flags;
    for (rows.First(); !rows.Eof(); rows.Next())
      flags[rows.FieldByName("WarehouseItemP")->AsInteger()] = rows.FieldByName("analyse")->AsBoolean();
    return flags;
  }
  void Close(TApplet* applet) {
    if (m_master) m_master->ContainedInterface()->Close();
    m_master = nullptr;
    CloseApplet(applet);
  }
  QStringList messages;

 private:
  TDemoSitesApplet* m_master = nullptr;
  ComPtr<TOVTransactionInterface> m_reading;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};


}  // namespace changeover_test
