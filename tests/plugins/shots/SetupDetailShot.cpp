// Shows the setup class and setup value detail applets over the small demo
// under a test master and saves pictures into the folder OV_SHOT_DIR names
// (the working folder by default): setup_class_matrix.png (COLOUR on its
// matrix), setup_class_text.png (GAUGE, 55 values, on its list),
// setup_class_resources.png, setup_value_items.png (BLUE with its items)
// and setup_value_description.png. Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

class SetupDetailShot : public SetupDetailFixture {
 protected:
  static QString Dir() {
    return qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  }
  static void Save(QWidget* form, const char* name) {
    QTest::qWait(300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(Dir() + u'/' + QLatin1String(name), "PNG"));
  }
};

TEST_F(SetupDetailShot, ClassOnItsMatrixAndListAndAValueWithItsItems) {
  document->SetBounds(0, 0, 960, 620);
  services->Values[QStringLiteral("7")] = QStringLiteral("a");
  TOVSetupClassDetailForm* setupClass = OpenClass();
  ASSERT_TRUE(setupClass);
  setupClass->SetBounds(0, 0, 900, 560);
  ShowClass(setupClass, "COLOUR");
  setupClass->SetupClassPageControl->SetActivePage(setupClass->SetupTimeTabSheet);
  Save(setupClass, "setup_class_matrix.png");
  setupClass->SetupClassPageControl->SetActivePage(setupClass->ResourceTabSheet);
  Save(setupClass, "setup_class_resources.png");
  ShowClass(setupClass, "GAUGE");
  setupClass->SetupClassPageControl->SetActivePage(setupClass->SetupTimeTabSheet);
  Save(setupClass, "setup_class_text.png");
  setupClass->Hide();

  TOVSetupValueDetailForm* value = OpenValue();
  ASSERT_TRUE(value);
  value->SetBounds(0, 0, 900, 560);
  ShowValue(value, "BLUE");
  Save(value, "setup_value_description.png");
  value->SetupValuePageControl->SetActivePage(value->ItemTabSheet);
  Save(value, "setup_value_items.png");
}

}  // namespace
