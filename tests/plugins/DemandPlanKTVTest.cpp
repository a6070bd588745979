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
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "tests/plugins/DemandPlanFixture.h"

namespace {

// Runs the Demand Plan fixture against a second schema. DemoSchemaName selects it by name, so the
// schema must be registered before the base SetUp makes use of that name.
class DemandPlanKTVTest : public DemandPlanTest {
 protected:
  void SetUp() override {
    // The embedded server is shared by the whole process, so the static initialiser registers the
    // schema once and later tests reuse the result.
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = QStringLiteral("KTV");
      // A schema without reservations.
      QJsonArray classes;
      // Keeps every class whose name does not end in "Reservation": BOReservation and
      // BOCTPReservation are dropped, while BOWarehouseDemandOrder stays.
      for (const QJsonValue& cls : json.value(u"classes").toArray())
        if (!cls.toObject().value(u"name").toString().endsWith(u"Reservation")) classes.append(cls);
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    // Stops each test here if the schema could not be registered, before the base fixture tries to
    // work with it.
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
  // A real filter value is applied alongside, so the two empty keys are checked in a context that
  // also carries a site.
  plan->SiteBtnEdt->SetText(QStringLiteral("S01"));
  plan->ApplySpdBtnClick();
  const QStringList context = Context(plan);
  // Whole entries are compared, so the key must be present and its value empty;
  // "BOBuyerPlanner.Code=X" would not match.
  EXPECT_TRUE(context.contains(QStringLiteral("BOBuyerPlanner.Code=")));
  EXPECT_TRUE(context.contains(QStringLiteral("BOPlanningWarehouseItemGroup.Code=")));
}

TEST_F(DemandPlanKTVTest, APageWhoseClassTheSchemaLacksIsNotOffered) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // The fixture allows all seven grid verbs, the reservations' among them, so the absent tab is
  // due to the schema and not to the browser.
  EXPECT_EQ(VisibleTabs(plan), (QStringList{"Forecasts", "Customer Order Lines", "Production-Dependent",
                                            "Distribution-Dependent", "Warehouse Orders", "Substitution-Dependent"}));
}

TEST_F(DemandPlanKTVTest, TheOrderPromisingVerbReadsATP) {
  EXPECT_EQ(schema->Get_Name(), QStringLiteral("KTV"));
  // A new instance is initialised while the KTV session is in place, so its verbs are named under
  // that schema. Number 2 is the order promising verb, as verbs count from 1.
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
  // Setting the page index in code does not raise the change event, so the handler is called
  // directly to bring up the page.
  plan->AppletPageControlChange();
  Settle();
  // Pages count from 0, so index 1 is Customer Order Lines; the cast fails if another grid sits
  // there.
  auto* lines = dynamic_cast<TOVCOLineGridForm*>(plan->GridForm(1));
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->IsKTVSchema);
  const QStringList hidden = {"lateness", "warehouseItemP.planningWarehouseItemGroupP.code"};
  // A stored layout that shows them does not bring them back.
  for (const QString& field : hidden) FindDemandColumn(lines->COLineDBGrd, field)->SetVisible(true);
  // Saving stores the layout with the columns made visible, and loading must then hide them again,
  // so the schema's rule wins over the user's stored choice.
  lines->SaveClassContext();
  lines->LoadClassContext();
  TOVDBGridLink* link = lines->ColumnChooserDlg->DBGridLinks().Get_DBGridLink(0);
  for (const QString& field : hidden) {
    SCOPED_TRACE(field.toStdString());
    EXPECT_FALSE(FindDemandColumn(lines->COLineDBGrd, field)->Visible());
    TOVColumnLink* column = link->ColumnLinks().Get_ColumnLinkByFieldName(field);
    ASSERT_TRUE(column);
    EXPECT_FALSE(column->Get_Visible());
    // Hiding is not enough: without this option the column chooser can't make the column visible
    // again.
    EXPECT_FALSE(column->UserOptions().Contains(ovuoCanChangeVisible));
  }
  ASSERT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedDate")));
  EXPECT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedDate"))->Required());
  EXPECT_TRUE(lines->COLineTbl_->FindField(QStringLiteral("requestedQuantity"))->Required());
}

TEST_F(DemandPlanKTVTest, OnTheKTVSchemaTheLineStatusDecidesWhichOfItsColumnsOpen) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->AppletPageControl->SetActivePageIndex(1);
  plan->AppletPageControlChange();
  Settle();
  auto* lines = dynamic_cast<TOVCOLineGridForm*>(plan->GridForm(1));
  ASSERT_TRUE(lines);
  TOVTable* table = lines->COLineTbl_;
  ASSERT_TRUE(table->Active());
  auto column = [&](const char* field) { return FindDemandColumn(lines->COLineDBGrd, QString::fromLatin1(field)); };
  // The pick list is expected to hold the texts for statuses 2, 3 and 5, in that order, whichever
  // of the two open statuses the line has.
  const QStringList picked = {lines->COLineTbl_Status_LookupDataSet->LookupKey(2),
                              lines->COLineTbl_Status_LookupDataSet->LookupKey(3),
                              lines->COLineTbl_Status_LookupDataSet->LookupKey(5)};
  // status -> Committed Date (button, read-only), Quantity, Status, Priority read-only
  struct Case {
    int32_t status;
    TColumnButtonStyle committedButton;
    bool committed, quantity, status_, priority;
  };
  // Status 2 leaves all four columns open. Status 3 closes the committed date and quantity, and
  // status 4 closes status and priority too. For status 3 the row thus reads none, true, true,
  // false, false.
  const Case cases[] = {{2, cbsEllipsis, false, false, false, false},
                        {3, cbsNone, true, true, false, false},
                        {4, cbsNone, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Stops on the first line with the wanted status, which makes it the current row that the
    // column settings follow. If there is none the loop runs to the end, and the assertion after
    // it reports that.
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName(QStringLiteral("status"))->AsInteger() == c.status) break;
    ASSERT_EQ(table->FieldByName(QStringLiteral("status"))->AsInteger(), c.status);
    EXPECT_EQ(column("committedDate")->ButtonStyle(), c.committedButton);
    EXPECT_EQ(column("committedDate")->ReadOnly(), c.committed);
    EXPECT_EQ(column("quantity")->ReadOnly(), c.quantity);
    EXPECT_EQ(column("status")->ReadOnly(), c.status_);
    EXPECT_EQ(column("priority")->ReadOnly(), c.priority);
    // Only an open status column needs its drop-down checked, which leaves out status 4.
    if (!c.status_) {
      EXPECT_EQ(column("status")->ButtonStyle(), cbsAuto);
      EXPECT_EQ(column("status")->PickList(), picked);
    }
  }
  // Browsing on KTV the committed date has no button; inserting opens it.
  table->Insert();
  EXPECT_EQ(column("committedDate")->ButtonStyle(), cbsEllipsis);
  EXPECT_FALSE(column("committedDate")->ReadOnly());
  // Drops the new line without posting it, so the demo's data stays as it was.
  table->Cancel();
}

}  // namespace
