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
