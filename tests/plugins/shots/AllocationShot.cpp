// Shows the allocation applets over the small demo database and saves their
// pictures into the folder OV_SHOT_DIR names (the working folder by default):
// allocation_from_<page>.png for a customer order line's demand and
// allocation_for.png for a supply allocated to one. Runs offscreen or under
// xvfb-run.

#include <gtest/gtest.h>

#include "controls/OVTreeView_CMP.h"
#include "plugins/materialmanagement/OVAllocationForm_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

class AllocationShot : public ItemDetailFixture {
 protected:
  TOVAllocationForm* Show(const QString& verb, const char* key, int32_t id) {
    auto* form = dynamic_cast<TOVAllocationForm*>(Execute(verb));
    if (!form) return nullptr;
    form->Show();
    ComPtr<IOVMasterData> master = Master({{QString::fromLatin1(key), OleVariant(id)}});
    form->Notified(master.get(), true);
    QTest::qWaitFor([&] { return !form->GetAreDBServicesRunning(); }, 20000);
    QTest::qWait(100);
    return form;
  }
  static QString Dir() {
    return qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  }
};

TEST_F(AllocationShot, FromAndFor) {
  document->SetBounds(0, 0, 1000, 640);
  const int32_t demand = FindItem("BODemandOrderTransaction", {"type", "totalFirmAllocatedQty"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("type"))->AsInteger() == 5 &&
           t.FieldByName(QStringLiteral("totalFirmAllocatedQty"))->AsFloat() > 0;
  });
  TOVAllocationForm* from = Show(AllocationFromVerbGUID, "BODemandTransaction.Id", demand);
  ASSERT_TRUE(from);
  for (size_t i = 0; i < from->Lists.size(); ++i) {
    from->AllocationsPageControl->SetActivePage(from->Lists[i].Page);
    QTest::qWait(100);
    EXPECT_TRUE(from->grab().save(Dir() + QStringLiteral("/allocation_from_%1.png").arg(i == 0 ? "supply" : "onhand"), "PNG"));
  }
  const int32_t supply = FindItem("BOSupplyTransaction", {"type", "totalFirmAllocatedQty"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("type"))->AsInteger() == 4 &&
           t.FieldByName(QStringLiteral("totalFirmAllocatedQty"))->AsFloat() > 0;
  });
  TOVAllocationForm* forForm = Show(AllocationForVerbGUID, "BOSupplyTransaction.Id", supply);
  ASSERT_TRUE(forForm);
  EXPECT_TRUE(forForm->grab().save(Dir() + QStringLiteral("/allocation_for.png"), "PNG"));
}

}  // namespace
