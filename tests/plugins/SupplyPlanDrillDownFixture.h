#pragma once
// The Supply Plan applet as the detail of a demo master applet, in a view of
// a scenario document that answers the plan's last on-hand update: the
// master drills down with a class and path and publishes contexts; a demo
// applet follows the Supply Plan as its own detail.

#include "framework/OVDataInnerObject_O.h"
#include "grids/OVDBNavigator_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Clock.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/SupplyPlanFixture.h"

// The demo plan's last on-hand update, as a date-time.
inline TDateTime DemoLastOnHandUpdate() { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400; }

class TOnHandDocumentInner : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TOnHandDocumentInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return DemoLastOnHandUpdate(); }
};

class TOnHandDocument : public TDemoScenarioDocument {
  OV_CLASS(TOnHandDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  void CreateInnerObjects() override { new TOnHandDocumentInner(FormControler()); }
};

// Records the contexts the Supply Plan tells it.
class TPlanFollower : public TDemoSiteStockApplet {
  OV_CLASS(TPlanFollower, TDemoSiteStockApplet)
 public:
  using TDemoSiteStockApplet::TDemoSiteStockApplet;
  void Notified(IOVMasterData* master, bool stability) override {
    QStringList entries;
    int32_t count = 0;
    master->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + QStringLiteral("=") + (value.IsNull() ? QStringLiteral("null") : value.ToString());
    }
    Heard << entries.join(QLatin1Char(';'));
  }
  QStringList Heard;
};

class SupplyPlanDrillDownTest : public SupplyPlanTest {
 protected:
  void SetUp() override {
    SupplyPlanTest::SetUp();
    if (HasFatalFailure()) return;
    TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    onHand = TOVForm::Create<TOnHandDocument>(TOVDocumentFormArgs{
        QStringLiteral("OnHand"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
    onHandView = Make<TDataAppletView>(QStringLiteral("OnHandView"), Intf(onHand).get());
    master = Make<TDemoSitesApplet>(QStringLiteral("Master"), Intf(onHandView).get());
    detail = Make<TOVSupplyPlanForm>(QStringLiteral("DetailPlan"), Intf(onHandView).get());
    for (TForm* form : std::initializer_list<TForm*>{onHand, onHandView, master, detail}) form->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (onHand) Close(onHand);
    SupplyPlanTest::TearDown();
  }

  // The master opens the detail with that drill-down context.
  void DrillDown(int32_t classType, const QString& path) {
    master->DrillDown(Identity(detail).get(), classType, path);
  }
  // The master publishes the entries and the detail hears them once stable.
  void Publish(const std::vector<std::pair<QString, OleVariant>>& entries) {
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    ASSERT_EQ(data->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(data->Add(key, 0, value), S_OK);
    master->NotifyAllDetails();
    clock.Step(600);
    QCoreApplication::processEvents();
  }
  // The master lets the detail go.
  void CloseMasterConnection() {
    ASSERT_EQ(detail->GetDetailInterface()->UnsetMaster(
                  OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master->GetMasterInterface().get())))),
              S_OK);
  }
  // The order codes of a table, opened, in its order.
  static QStringList Codes(TDataSet& table, const QString& field = QStringLiteral("code")) {
    QStringList codes;
    if (!table.Active()) table.Open();
    for (table.First(); !table.Eof(); table.Next()) codes << table.FieldByName(field)->AsString();
    return codes;
  }
  QStringList ShownCodes() { return Codes(*detail->OrderTable(detail->ActivePageIndex())); }
  bool GridsShown() { return detail->GridsPgCntrl->Visible(); }
  // The first record id of a class whose table under filter is not empty.
  int32_t FirstID(const QString& className, const std::function<void(TOVTable&)>& narrow = {}) {
    TOVTable& table = Table(className);
    if (narrow) narrow(table);
    table.Open();
    return table.IsEmpty() ? COVAPIInvalidRecordID : table.GetRecordID();
  }
  static void Where(TOVTable& table, const QString& path, TOVAPIConditionOperator op, const OleVariant& value) {
    TOVFieldFilterNode* node = table.Filter().Add(ovlfoAnd);
    node->SetFieldName(path);
    node->Operator = op;
    node->SetFieldValue(value);
  }
  // The codes of a class's objects that the conditions select, sorted.
  QStringList Expected(const QString& className,
                       const std::vector<std::tuple<QString, TOVAPIConditionOperator, OleVariant>>& conditions) {
    TOVTable& table = Table(className);
    table.AddFieldByName(QStringLiteral("code"));
    for (const auto& [path, op, value] : conditions) Where(table, path, op, value);
    QStringList codes = Codes(table);
    codes.sort();
    return codes;
  }
  // The members of a master object's index, by class, sorted.
  QStringList Members(const QString& masterClass, int32_t masterID, const QString& index, const QString& className) {
    TOVTable& masterTable = Table(masterClass);
    masterTable.Open();
    masterTable.SetRecordID(masterID);
    auto* source = new TDataSource(nullptr);
    m_sources.emplace_back(source);
    source->SetDataSet(&masterTable);
    TOVTable& members = Table(className);
    members.AddFieldByName(QStringLiteral("code"));
    members.SetMasterSource(source);
    members.SetIndexName(index);
    QStringList codes = Codes(members);
    codes.sort();
    return codes;
  }
  static QStringList Sorted(QStringList codes) {
    codes.sort();
    return codes;
  }

  TDrivenClockScope clock;
  QPointer<TOnHandDocument> onHand;
  TDataAppletView* onHandView = nullptr;
  TDemoSitesApplet* master = nullptr;
  TOVSupplyPlanForm* detail = nullptr;

 private:
  std::vector<std::unique_ptr<TDataSource>> m_sources;
};
