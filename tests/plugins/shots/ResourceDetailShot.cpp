// Shows the Resource Detail applet on a demo resource with an exception
// period and applied setup classes, and the Resource Group Detail applet on
// a nested group, over the small demo database, and saves pictures into the
// folder OV_SHOT_DIR names (the working folder by default):
// resource_detail_<page>.png for the description, calendar (the month of an
// exception period) and setup matrix pages, and resource_group_detail.png.
// Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "tests/plugins/ResourceDetailFixture.h"

namespace {

class ResourceDetailShot : public ResourceDetailFixture {
 protected:
  void Save(QWidget* form, const char* name) {
    QTest::qWait(150);
    const QString dir =
        qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
    EXPECT_TRUE(form->grab().save(dir + u'/' + QLatin1String(name), "PNG"));
  }
};

TEST_F(ResourceDetailShot, DetailPagesAndGroup) {
  document->SetBounds(0, 0, 760, 600);
  services->Values[QStringLiteral("7")] = QStringLiteral("m");
  services->Values[QStringLiteral("4")] = QStringLiteral("m");
  const int32_t resource =
      FindResource({"RscExceptionPeriodPV.Count()", "setupClassApplyPV.Count()"}, [](TOVTable& t) {
        return t.FieldByName(QStringLiteral("RscExceptionPeriodPV.Count()"))->AsInteger() > 0 &&
               t.FieldByName(QStringLiteral("setupClassApplyPV.Count()"))->AsInteger() > 0;
      });
  ASSERT_NE(resource, COVAPIInvalidRecordID);
  TOVResourceForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowResource(detail, resource);
  Save(detail, "resource_detail_description.png");
  detail->ResourcePageControl->SetActivePage(detail->GraphCalendarTabSheet);
  const int32_t exception = Ids("BORscExceptionPeriod", {{"resourceP", OleVariant(resource)}}).front();
  uint16_t year = 0, month = 0, day = 0;
  DecodeDate(Value(exception, "BORscExceptionPeriod", "startDate").ToDouble(), year, month, day);
  detail->Calendar->SetYear(year);
  detail->Calendar->SetMonth(month);
  Save(detail, "resource_detail_calendar.png");
  detail->ResourcePageControl->SetActivePage(detail->SetupTabSheet);
  Save(detail, "resource_detail_setup_matrix.png");
  detail->ResourcePageControl->SetActivePage(detail->OperationTabSheet);
  Save(detail, "resource_detail_operations.png");
  detail->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();

  TOVResourceGroupForm* group = OpenGroupDetail();
  ASSERT_TRUE(group);
  for (int32_t id : Ids("BOResourceGroup"))
    if (Value(id, "BOResourceGroup", "code").ToString().endsWith(QLatin1String("-CELL")))
      Show(group, {{QStringLiteral("BOResourceGroup.Id"), OleVariant(id)}});
  Save(group, "resource_group_detail.png");
}

}  // namespace
