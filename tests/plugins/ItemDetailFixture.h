#pragma once
// The material management plug-in among doubles of the main window over the
// small demo: its Item Detail applet executed into a view of the demo's
// scenario document and fed by demo masters whose context the test writes.

#include <QtTest/QTest>

#include "controls/OVDBEdit_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Resources.h"
#include "plugins/materialmanagement/OVItemDetail_FRM.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

// With the common plug-in's type/status mapper, as the program has it.
class TMaterialServices : public TImplements<TPlugInServicesDouble, IOVMapperService> {
  OV_CLASS(TMaterialServices, TPlugInServicesDouble)
 public:
  TMaterialServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_MATERIAL_STRINGS))); }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class TMaterialBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TMaterialBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Started, so that applets may close.
  bool Get_StartupCompleted() override { return true; }
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
  QStringList Executed;
};

class ItemDetailFixture : public TPlugInViewFixture<TOVMaterialManagementPlugIn, TMaterialServices, TMaterialBrowser> {
 protected:
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_reading.Reset();
  }
  static TMaterialBrowser* Browser() { return dynamic_cast<TMaterialBrowser*>(g_dataAppletBrowser.get()); }

  TOVItemDetailForm* OpenDetail() {
    auto* detail = dynamic_cast<TOVItemDetailForm*>(Execute(ItemDetailVerbGUID));
    if (detail) detail->Show();
    QCoreApplication::processEvents();
    return detail;
  }
  // A master applet whose context holds the entries.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // The detail following a master of the class type that carries the item under the key.
  void ShowItem(TOVItemDetailForm* detail, int32_t classType, const QString& key, int32_t item) {
    ComPtr<IOVMasterData> master = Master({{key, OleVariant(item)}});
    detail->DrillDownContextSetting(master.get(), classType, QString());
    detail->Notified(master.get(), true);
    QCoreApplication::processEvents();
  }
  void ShowItem(TOVItemDetailForm* detail, int32_t item) {
    ShowItem(detail, 17, QStringLiteral("BOWarehouseItem.Id"), item);
  }
  // The first warehouse item (of the class, or below it) whose fields pass the test.
  int32_t FindItem(const char* className, std::initializer_list<const char*> fields,
                   const std::function<bool(TOVTable&)>& test = {}) {
    if (!m_reading) {
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    TOVTable table(nullptr);
    table.SetTransaction(m_reading.get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QStringLiteral("cls"));
    for (const char* field : fields) table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      if (!test || test(table)) return table.GetRecordID();
    return COVAPIInvalidRecordID;
  }
  static QStringList VisibleTabs(TOVItemDetailForm* detail) {
    QStringList tabs;
    for (TTabSheet* sheet : {detail->DescriptionTabSheet, detail->ProjectTabSheet, detail->RecommendationsTabSheet,
                             detail->InventoryTabSheet, detail->SourcingProcessesTabSheet,
                             detail->SetupOptimizationTabSheet, detail->UserDefinedFieldsTabSheet})
      if (sheet->TabVisible()) tabs << sheet->Caption();
    return tabs;
  }
  // The applet's published context as "key=value" texts.
  static QStringList Context(TOVItemDetailForm* detail) {
    ComPtr<IOVMasterData> master = detail->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  static TOVDBEdit* Edit(TOVItemDetailForm* detail, const char* name) {
    auto it = detail->Edits.find(QString::fromLatin1(name));
    return it == detail->Edits.end() ? nullptr : it->second;
  }

 private:
  int m_masters = 0;
  ComPtr<TOVTransactionInterface> m_reading;
};
