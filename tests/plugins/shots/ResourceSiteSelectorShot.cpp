// Shows the resource selector and the site selector in the test host over the
// small demo database, each with a branch open and a record selected, and
// saves a picture of the screen of each into the folder that OV_SHOT_DIR
// names (the current one by default). Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "plugins/core/OVResourcePicker_FRM.h"
#include "plugins/core/OVSitePicker_FRM.h"
#include "tests/plugins/ItemSelectorFixture.h"

namespace {

const TFormResourceRegistration selectorHostResource(TSelectorHost::StaticClass(), [](TComponent& instance) {
  auto& host = static_cast<TSelectorHost&>(instance);
  host.SelectorPanel = MakeControl<TPanel>(&host, &host, QStringLiteral("SelectorPanel"));
  host.SelectorPanel->SetAlign(alClient);
});

class SelectorShot : public ItemSelectorFixture {
 protected:
  void TearDown() override {
    if (form) Close(form);
    ItemSelectorFixture::TearDown();
  }
  // The selector of verb in the host, on view.
  template <class TForm>
  TForm* OpenAt(const QString& verb, int view) {
    document->SetBounds(0, 0, 420, 600);
    OpenHost();
    host->VerbGUID = verb;
    picker = QueryTo<IOVPickerAppletForm>(ExecuteIntoHost().ToUnknown().get());
    TForm* made = nullptr;
    for (QObject* child : host->SelectorPanel->children())
      if (auto* candidate = dynamic_cast<TForm*>(child)) made = candidate;
    form = made;
    if (!made) return nullptr;
    made->Constructed = true;
    picker->Set_SelectedView(view);
    return made;
  }
  // The branch at path open and its last node selected, the screen saved as name.
  void Save(TOVTreeViewPicker& tree, const char* path, const char* name) {
    TOVTreeNode* node = ExpandNodePath(tree, QString::fromLatin1(path));
    ASSERT_TRUE(node);
    ASSERT_NO_FATAL_FAILURE(ClickNode(tree, node));
    QTest::qWait(300);
    const QString folder = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
    EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 440, 620).save(folder + u'/' + QLatin1String(name), "PNG"));
  }
  TOVContainedForm* form = nullptr;
};

TEST_F(SelectorShot, TheResourceSelectorOnResourceGroupSiteResource) {
  auto* resources = OpenAt<TOVResourcePicker>(ResourcePickerVerbGUID, 2);
  ASSERT_TRUE(resources);
  ExpandNodePath(resources->Tree(TOVResourcePicker::ProductionPage), QStringLiteral("MACHINING/S02-MACHINING"));
  Save(resources->Tree(TOVResourcePicker::ProductionPage), "ASSEMBLY/S01-ASSEMBLY/S01/S01-R01", "resource_selector.png");
}

TEST_F(SelectorShot, TheResourceSelectorsTransportFromAndTo) {
  auto* resources = OpenAt<TOVResourcePicker>(ResourcePickerVerbGUID, 9);
  ASSERT_TRUE(resources);
  ExpandNodePath(resources->Tree(TOVResourcePicker::TransportPage), QStringLiteral("S01/S01-W1/To"));
  Save(resources->Tree(TOVResourcePicker::TransportPage), "S01/S01-W1/From/S01-S02-ROAD", "resource_selector_transport.png");
}

TEST_F(SelectorShot, TheSiteSelectorOnSiteGroupSiteWarehouse) {
  auto* sites = OpenAt<TOVSitePicker>(SitePickerVerbGUID, 0);
  ASSERT_TRUE(sites);
  ExpandNodePath(*sites->SitePicker, QStringLiteral("S04"));
  Save(*sites->SitePicker, "ALL/REGION01/S01/S01-W2", "site_selector.png");
}

}  // namespace
