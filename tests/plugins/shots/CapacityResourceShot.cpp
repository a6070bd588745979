// Shows the Capacity Resource Detail applet over the small demo database and
// saves pictures into the folder OV_SHOT_DIR names (the working folder by
// default): capacity_resource_<page>.png for a storage resource's
// description, capacity (a bucket and a profile selected), capacity profiles
// and item storage pages, and capacity_resource_transport.png for a
// transport resource. Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "plugins/supplymanagement/OVCapacityResourceDatamodule_DM.h"
#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"
#include "tests/plugins/ResourceDetailFixture.h"

namespace {

class CapacityResourceShot : public ResourceDetailFixture {
 protected:
  void Save(QWidget* form, const char* name) {
    QTest::qWait(150);
    const QString dir =
        qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
    EXPECT_TRUE(form->grab().save(dir + u'/' + QLatin1String(name), "PNG"));
  }
};

TEST_F(CapacityResourceShot, StorageAndTransport) {
  document->SetBounds(0, 0, 760, 560);
  auto* detail = Open<TOVCapacityResourceForm>(CapacityResourceDetailVerbGUID);
  ASSERT_TRUE(detail);
  int32_t storage = COVAPIInvalidRecordID;
  for (int32_t id : Ids("BOStorageResource"))
    if (!Value(id, "BOStorageResource", "bucketTypeP").IsNull() &&
        !Ids("BOWarehouseItem", {{"storageResourceP", OleVariant(id)}}).isEmpty() &&
        !Ids("BOCapacityProfile", {{"capacityResourceP", OleVariant(id)}}).isEmpty()) {
      storage = id;
      break;
    }
  ASSERT_NE(storage, COVAPIInvalidRecordID);
  Show(detail, {{QStringLiteral("BOStorageResource.Id"), OleVariant(storage)}});
  Save(detail, "capacity_resource_description.png");
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  detail->CapResourcePageControl->SetActivePage(detail->CapacityTabSheet);
  m.BucketPeriodTable_->Next();
  m.CapacityProfileGridTable_->Next();
  Save(detail, "capacity_resource_capacity.png");
  detail->CapResourcePageControl->SetActivePage(detail->CapacityProfileTabSheet);
  Save(detail, "capacity_resource_profiles.png");
  detail->CapResourcePageControl->SetActivePage(detail->ItemStorageTabSheet);
  Save(detail, "capacity_resource_item_storage.png");
  Show(detail, {{QStringLiteral("BOTransportResource.Id"), OleVariant(Ids("BOTransportResource").front())}});
  detail->CapResourcePageControl->SetActivePage(detail->DescriptionTabSheet);
  Save(detail, "capacity_resource_transport.png");
}

}  // namespace
