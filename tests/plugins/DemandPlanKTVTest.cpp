// The Demand Plan over the small demo made under the schema "KTV", which has
// no reservation classes: the Reservations tab is not offered, the
// buyer/planner and planning item group filters are hidden and their keys
// sent empty; and the Order Promising verb is named "ATP".

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVButtonEdit_CMP.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "platform/vcl/StdCtrls.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "tests/plugins/DemandPlanFixture.h"

namespace {

class DemandPlanKTVTest : public DemandPlanTest {
 protected:
  void SetUp() override {
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = QStringLiteral("KTV");
      // A schema without reservations.
      QJsonArray classes;
      for (const QJsonValue& cls : json.value(u"classes").toArray())
        if (!cls.toObject().value(u"name").toString().endsWith(u"Reservation")) classes.append(cls);
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    ASSERT_TRUE(added);
    DemandPlanTest::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral("KTV"); }
};

TEST_F(DemandPlanKTVTest, OnTheKTVSchemaTheBuyerPlannerAndGroupFiltersAreHiddenButTheirKeysAreSent) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->IsKTV());
  for (TControl* control : std::initializer_list<TControl*>{plan->BuyerPlannerLbl, plan->BuyerPlannerBtnEdt,
                                                           plan->PWIGLabel, plan->PWIGButtonEdit})
    EXPECT_TRUE(control->Widget()->isHidden()) << control->Name().toStdString();
  EXPECT_FALSE(plan->SiteBtnEdt->isHidden());
  plan->SiteBtnEdt->SetText(QStringLiteral("S01"));
  plan->ApplySpdBtnClick();
  const QStringList context = Context(plan);
  EXPECT_TRUE(context.contains(QStringLiteral("BOBuyerPlanner.Code=")));
  EXPECT_TRUE(context.contains(QStringLiteral("BOPlanningWarehouseItemGroup.Code=")));
}

TEST_F(DemandPlanKTVTest, APageWhoseClassTheSchemaLacksIsNotOffered) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  EXPECT_EQ(VisibleTabs(plan), (QStringList{"Forecasts", "Customer Order Lines", "Production-Dependent",
                                            "Distribution-Dependent", "Warehouse Orders", "Substitution-Dependent"}));
}

TEST_F(DemandPlanKTVTest, TheOrderPromisingVerbReadsATP) {
  EXPECT_EQ(schema->Get_Name(), QStringLiteral("KTV"));
  ComPtr<IOVPlugIn> another(static_cast<IOVPlugIn*>(new TOVDemandManagementPlugIn));
  another->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
  EXPECT_EQ(another->Get_Verbs(2)->Get_Name(), QStringLiteral("ATP"));
}

}  // namespace

namespace {

TEST_F(DemandPlanKTVTest, OnTheKTVSchemaTheLinesKeepTheirDueDateLatenessAndGroupHiddenAndNeedARequestedDate) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->AppletPageControl->SetActivePageIndex(1);
  plan->AppletPageControlChange();
  Settle();
  auto* lines = dynamic_cast<TOVCOLineGridForm*>(plan->GridForm(1));
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->IsKTVSchema);
  const QStringList hidden = {"lateness", "warehouseItemP.planningWarehouseItemGroupP.code"};
  // A stored layout that shows them does not bring them back.
  for (const QString& field : hidden) FindDemandColumn(lines->COLineDBGrd, field)->SetVisible(true);
  lines->SaveClassContext();
  lines->LoadClassContext();
  TOVDBGridLink* link = lines->ColumnChooserDlg->DBGridLinks().Get_DBGridLink(0);
  for (const QString& field : hidden) {
    SCOPED_TRACE(field.toStdString());
    EXPECT_FALSE(FindDemandColumn(lines->COLineDBGrd, field)->Visible());
    TOVColumnLink* column = link->ColumnLinks().Get_ColumnLinkByFieldName(field);
    ASSERT_TRUE(column);
    EXPECT_FALSE(column->Get_Visible());
    EXPECT_FALSE(column->UserOptions().Contains(ovuoCanChangeVisible));
  }
  ASSERT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedDate")));
  EXPECT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedDate"))->Required());
  EXPECT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedQuantity"))->Required());
}

}  // namespace
