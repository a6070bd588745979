// Shows the Operations applet over the small demo under a test master and
// saves pictures into the folder OV_SHOT_DIR names (the working folder by
// default): operation_standard.png (the packing operation of an order step,
// three potential resources) and operation_specialized.png (the same step
// after Specialize with the default code). Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "plugins/processmodeling/OVOperation_FRM.h"
#include "plugins/processmodeling/OVSpecializeOpModalForm_FRM.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

class OperationShot : public SetupDetailFixture {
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

TEST_F(OperationShot, AStandardOperationAndItsSpecializedCopy) {
  document->SetBounds(0, 0, 960, 620);
  const QList<int32_t> packing = Ids("BOStandardOperation", {{"description", OleVariant(QStringLiteral("Pack for shipping"))}});
  ASSERT_EQ(packing.size(), 1);
  int32_t step = COVAPIInvalidRecordID;
  for (int32_t id : Ids("BOOperationStep", {{"operationP", OleVariant(packing.front())}}))
    if (Value(id, "BOOperationStep", "plannedSupplyOrderP.status").ToInteger() < 4) step = id;
  ASSERT_NE(step, COVAPIInvalidRecordID);
  auto* form = dynamic_cast<TOVOperationForm*>(Execute(OperationsVerbGUID));
  ASSERT_TRUE(form);
  form->SetBounds(0, 0, 900, 560);
  form->Show();
  form->Notified(Master({{QStringLiteral("BOOperation.Id"), OleVariant(packing.front())},
                         {QStringLiteral("BOSOStep.Id"), OleVariant(step)}})
                     .get(),
                 true);
  Save(form, "operation_standard.png");
  // The dialog is answered OK as it opened: the default code.
  TModalDialogHookScope answering([](const TModalDialog& dialog) {
    auto* specialize = dynamic_cast<TOVSpecializeOpModalForm*>(dialog.Window);
    if (!specialize) return int(mrOk);
    specialize->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return int(specialize->ModalResultCode);
  });
  form->ToolbarButtonClick(form->SpecializeButton, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->GetAreDBServicesRunning(); }, 20000));
  EXPECT_EQ(form->DataModule->Shown(), form->DataModule->SpecOperationTable);
  Save(form, "operation_specialized.png");
}

}  // namespace
