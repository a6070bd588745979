// Shows the Setup Optimization Rules applet over the small demo with the core
// plug-in's setup selector and saves pictures into the folder OV_SHOT_DIR
// names (the working folder by default): setup_rules_class.png (COLOUR),
// setup_rules_value.png (RED) and setup_rules_add.png (the add dialog as the
// applet shows it). Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/core/OVSetupClassPicker_FRM.h"
#include "plugins/processmodeling/OVAddSetupModalForm_FRM.h"
#include "plugins/processmodeling/OVSetupOptimizationRule_FRM.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

class SetupRulesShot : public SetupDetailFixture {
 protected:
  static QString Dir() {
    return qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  }
  static void Save(QWidget* form, const char* name) {
    QTest::qWait(700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(Dir() + u'/' + QLatin1String(name), "PNG"));
  }
};

TEST_F(SetupRulesShot, AClassAValueAndTheAddDialog) {
  document->SetBounds(0, 0, 1060, 660);
  Browser()->Available << SetupClassPickerVerbGUID << SetupClassDetailVerbGUID << SetupValueDetailVerbGUID;
  auto* form = dynamic_cast<TOVSetupOptimizationRuleForm*>(Execute(SetupOptimizationRulesVerbGUID));
  ASSERT_TRUE(form);
  form->SetBounds(0, 0, 1000, 600);
  form->Show();
  QCoreApplication::processEvents();
  // The user clicks the nodes in the selector's tree.
  TOVSetupClassPicker* picker = nullptr;
  for (QObject* child : form->PickerHostPanel->children())
    if ((picker = dynamic_cast<TOVSetupClassPicker*>(child))) break;
  ASSERT_TRUE(picker);
  const auto pick = [&](const QString& token, int32_t id) {
    TOVTreeViewPicker& tree = *picker->SetupClassPicker;
    tree.ExpandTo(token, OleVariant(id));
    TOVTreeNode* node = tree.FindNodeByKey(token, OleVariant(id));
    ASSERT_TRUE(node);
    QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, {}, tree.Tree().ItemRect(node->ItemId(), true).center());
  };
  pick(QStringLiteral("BOSetupClass.Id"), IdOf("BOSetupClass", "COLOUR"));
  Save(form, "setup_rules_class.png");
  pick(QStringLiteral("BOSetupValue.Id"), IdOf("BOSetupValue", "RED"));
  Save(form, "setup_rules_value.png");
  // The add dialog as Add opens it, grabbed from the modal hook.
  TModalDialogHookScope grabbing([](const TModalDialog& dialog) {
    if (auto* add = dynamic_cast<TOVSetupModalForm*>(dialog.Window)) Save(add, "setup_rules_add.png");
    return int(mrCancel);
  });
  form->ToolbarButtonClick(form->AddButton, false);
}

}  // namespace
