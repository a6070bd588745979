// Shows the demo sites applet in its view with two server services running
// at 40 % and 60 % in the applet's progress bar, and saves a picture of the
// screen as the PNG file that OV_SHOT_FILE names (db_services.png by
// default). Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>

#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Clock.h"
#include "tests/osframework/DBServiceDouble.h"
#include "tests/osframework/DataAppletFixture.h"

class DBServicesShot : public DataAppletFixture {};

TEST_F(DBServicesShot, TwoServicesInTheProgressBar) {
  TDrivenClockScope clock;
  TDemoSitesApplet* sites = Sites(QStringLiteral("Sites"));
  auto* grid = new TOVDBGrid(sites, sites->Client);
  grid->SetAlign(alClient);
  grid->SetDataSource(sites->Source);
  sites->Table->Open();
  document->SetBounds(0, 0, 640, 420);
  ShowAll(sites);
  QueryTo<IOVViewForm>(Intf(view).get())->AppletHasBeenShown(sites->ContainedInterface().get());

  std::vector<ComPtr<TServiceDouble>> running;
  for (const auto& [percentage, text] : {std::pair{40, "Planning"}, std::pair{60, "Checking availability"}}) {
    running.emplace_back(new TServiceDouble);
    running.back()->Percentage = int8_t(percentage);
    running.back()->Text = QString::fromLatin1(text);
    sites->StartDBService(running.back().get(), int32_t(running.size()), {});
  }
  clock.Step(200);
  QTest::qWait(300);
  const QString file = qEnvironmentVariableIsSet("OV_SHOT_FILE") ? qEnvironmentVariable("OV_SHOT_FILE")
                                                                  : QStringLiteral("db_services.png");
  EXPECT_TRUE(view->screen()->grabWindow(0, 0, 0, 660, 440).save(file, "PNG"));
  sites->CancelDBServices();
}
