// The supply management verbs open their applets in a view of a scenario
// document on the small demo database.

#include <QtCore/QPointer>

#include "plugins/supplymanagement/OVRecommendations_FRM.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"
#include "tests/plugins/PlugInViewFixture.h"

using SupplyManagementLaterFormsTest = TPlugInViewFixture<TOVSupplyManagementPlugIn>;

TEST_F(SupplyManagementLaterFormsTest, TheCalendarsAndResourcesVerbsOpenTheirApplets) {
  // The pairs refer to the verb constants without copying them; only the expected class name is
  // stored beside each.
  const std::pair<const QString&, const char*> verbs[] = {
      {CalendarsVerbGUID, "TOVCalendarForm"},
      {ResourcesVerbGUID, "TOVResourceFormWithPicker"},
  };
  for (const auto& [guid, formClass] : verbs) {
    SCOPED_TRACE(formClass);
    // The verb runs twice on purpose: each run must give a form of its own, not bring back the
    // first. QPointer turns null if a form is destroyed, so the assertion below also catches one
    // that closed at once.
    QPointer<TOVContainedForm> first = Execute(guid);
    QPointer<TOVContainedForm> second = Execute(guid);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ClassName(), QLatin1String(formClass));
    for (TOVContainedForm* form : {first.data(), second.data()}) form->ContainedInterface()->Close();
    // Delivers what closing has posted before the next verb opens its forms.
    QCoreApplication::sendPostedEvents();
  }
}

TEST_F(SupplyManagementLaterFormsTest, TheSupplyPlanVerbOpensTheSupplyPlanApplet) {
  QPointer<TOVContainedForm> form = Execute(SupplyPlanVerbGUID);
  ASSERT_TRUE(form);
  auto* plan = dynamic_cast<TOVSupplyPlanForm*>(form.data());
  ASSERT_TRUE(plan);
  // A form that still carries a component of this name fails here even though its class is right.
  EXPECT_FALSE(plan->FindComponent(u"NotBuiltLabel"));
  EXPECT_TRUE(plan->OrderTable(spPurchase)->Active());
  form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}

TEST_F(SupplyManagementLaterFormsTest, TheSupplyRecommendationsVerbOpensTheRecommendationsApplet) {
  QPointer<TOVContainedForm> form = Execute(SupplyRecommendationsVerbGUID);
  ASSERT_TRUE(form);
  auto* recommendations = dynamic_cast<TOVRecommendationsForm*>(form.data());
  ASSERT_TRUE(recommendations);
  EXPECT_FALSE(recommendations->FindComponent(u"NotBuiltLabel"));
  // Each tab has its own table, which must be open and hold at least one row of the demo; the tab
  // number is printed on failure.
  for (int tab = 0; tab < TOVRecommendationsForm::tabCount; ++tab) {
    EXPECT_TRUE(recommendations->TableOf(tab)->Active()) << tab;
    EXPECT_FALSE(recommendations->TableOf(tab)->IsEmpty()) << tab;
  }
  form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}
