// The Sites/Warehouses applet among doubles of the main window over the
// small demo, with the core plug-in's site selector: a missing embedded verb
// is reported once and the applet opens, and the page follows the selection.

#include <QtTest/QTest>

#include "platform/vcl/ComCtrls.h"
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"

namespace {

using namespace distribution_network_test;

class SitesWarehousesTest : public DistributionNetworkAnalysisTest {
 protected:
  TOVSiteFormWithPicker* OpenSites() {
    auto* form = dynamic_cast<TOVSiteFormWithPicker*>(Execute(SitesWarehousesVerbGUID));
    if (form) {
      form->SetBounds(0, 0, 800, 480);
      form->Show();
    }
    QCoreApplication::processEvents();
    return form;
  }
  void Select(TOVSiteFormWithPicker* form, const std::vector<std::pair<QString, int32_t>>& entries) {
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    for (const auto& [key, value] : entries) context->Add(key, 0, OleVariant(value));
    form->Notified(context.get(), true);
    QCoreApplication::processEvents();
  }
  int m_masters = 0;
};

TEST_F(SitesWarehousesTest, AMissingEmbeddedVerbIsReportedOnceAndThePageFollowsTheSelection) {
  Browser()->Available << SitePickerVerbGUID << SiteGroupDetailVerbGUID << WarehouseDetailVerbGUID;
  QStringList messages;
  OnDialog = [&messages](const TModalDialog& dialog) {
    messages << dialog.Text;
    return int(mrOk);
  };
  TOVSiteFormWithPicker* form = OpenSites();
  OnDialog = nullptr;
  ASSERT_TRUE(form);
  EXPECT_EQ(messages, QStringList{QStringLiteral("Site detail data applet is not available.")});
  EXPECT_TRUE(form->Selector);
  EXPECT_TRUE(form->SiteGroupDetail);
  EXPECT_TRUE(form->WarehouseDetail);
  EXPECT_FALSE(form->SiteDetail);
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->EmptyTabSheet);
  EXPECT_EQ(form->PickerAppletTool->Width(), 230);  // the stored width's default

  // The picker's own stable notification (half a second after it filled) lands
  // before the selections below, or it would replay over one of them.
  QTest::qWait(700);

  struct Case {
    std::vector<std::pair<QString, int32_t>> entries;
    TTabSheet* page;
    int32_t group;  // the current site group afterwards
  };
  const QString site = QStringLiteral("BOSite.Id"), group = QStringLiteral("BOSiteGroup.Id"),
                warehouse = QStringLiteral("BOWarehouse.Id");
  const Case cases[] = {
      {{{site, 1}}, form->SiteTabSheet, -1},  // a site without group
      {{{site, 1}, {QStringLiteral("NodeLocateId"), 7}}, form->SiteTabSheet, 7},
      {{{group, 9}}, form->SiteGroupTabSheet, 9},
      {{{warehouse, 3}}, form->WarehouseTabSheet, 9},
      {{{site, 1}, {site, 2}}, form->EmptyTabSheet, 9},  // two sites
  };
  for (const Case& c : cases) {
    Select(form, c.entries);
    EXPECT_EQ(form->AppletPageControl->ActivePage(), c.page) << c.entries.size() << c.entries[0].first.toStdString();
    EXPECT_EQ(form->CurrentSiteGroupID, c.group);
  }
  form->ContainedInterface()->Close();
  QCoreApplication::processEvents();
}

}  // namespace
