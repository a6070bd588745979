// Shows the item selector in its test host over the small demo database, on
// its first view with a branch expanded down to a warehouse's items, and
// saves a picture of the screen as the PNG file that OV_SHOT_FILE names
// (item_selector.png by default). Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "tests/plugins/ItemSelectorFixture.h"

namespace {

const TFormResourceRegistration selectorHostResource(TSelectorHost::StaticClass(), [](TComponent& instance) {
  auto& host = static_cast<TSelectorHost&>(instance);
  host.SelectorPanel = MakeControl<TPanel>(&host, &host, QStringLiteral("SelectorPanel"));
  host.SelectorPanel->SetAlign(alClient);
});

class ItemSelectorShot : public ItemSelectorFixture {};

TEST_F(ItemSelectorShot, TheFirstViewWithABranchExpanded) {
  document->SetBounds(0, 0, 420, 600);
  ASSERT_NO_FATAL_FAILURE(Open());
  TOVTreeNode* node = ExpandBranch(nullptr);
  ASSERT_TRUE(node);
  std::printf("expanded: %s\n", qPrintable(PathOf(node)));
  ASSERT_NO_FATAL_FAILURE(Click(node->GetFirstChild()));
  QTest::qWait(300);
  const QString file = qEnvironmentVariableIsSet("OV_SHOT_FILE") ? qEnvironmentVariable("OV_SHOT_FILE")
                                                                  : QStringLiteral("item_selector.png");
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 440, 620).save(file, "PNG"));
}

}  // namespace
