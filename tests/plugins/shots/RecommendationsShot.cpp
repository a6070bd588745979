// Shows the Supply Recommendations applet over the small demo database and
// saves a picture of each tab (filter panel open) as PNG files in the folder
// OV_SHOT_DIR names (the working folder by default).

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "tests/plugins/RecommendationsFixture.h"

namespace {

class RecommendationsShot : public RecommendationsTest {};

TEST_F(RecommendationsShot, EachTab) {
  const QDir dir(qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral("."));
  applet->FiltersShrnkPnl->SetShrinked(false);
  applet->resize(1000, 620);
  const char* const names[] = {"recommendations_changes.png", "recommendations_new_orders.png",
                               "recommendations_others.png"};
  for (int tab = 0; tab < TOVRecommendationsForm::tabCount; ++tab) {
    applet->SubFilterPgCntrl->SetActivePageIndex(tab == 0 ? 2 : 1);
    ShowTab(applet, tab);
    QTest::qWait(200);
    EXPECT_TRUE(applet->grab().save(dir.filePath(QString::fromLatin1(names[tab])), "PNG"));
  }
}

}  // namespace
