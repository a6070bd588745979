// Pictures of the Master Plan applet over the small demo's pump in week
// buckets, its supply plan editor in transfer mode and the warning dialog,
// saved as PNG files into the folder OV_SHOT_DIR names.

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVSupplyPlanEditorForm_FRM.h"
#include "tests/plugins/MasterPlanFixture.h"

namespace {

void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

}  // namespace

class MasterPlanShot : public MasterPlanFixture {};

TEST_F(MasterPlanShot, ThePumpInWeeksTheEditorAndTheWarning) {
  Open();
  applet->resize(1100, 640);
  applet->SetDates(MasterPlanDay(0), MasterPlanDay(27));
  applet->FullyUnconstrainedRadioButton->SetChecked(true);
  Publish({{QStringLiteral("BOWarehouseSKUItem.Id"), OleVariant(Pump())}});
  applet->SetGroupMode(ovgrOneWeek);
  Save(applet, "master_plan_weeks.png");

  applet->DetailStringGrid->SetCol(2);
  Answer = [&](const TModalDialog& dialog) {
    if (dialog.Caption != QStringLiteral("Supply Plan Editor") || !applet->EditorForm) return int(mrCancel);
    TOVSupplyPlanEditorForm& editor = *applet->EditorForm;
    editor.BeforeFormIsVisible();
    editor.SetModification(TOVSupplyPlanEditorForm::Transfer);
    editor.TransferBucketComboBox->SetItemIndex(0);
    editor.ModifQtyUnitEdit->SetValue(10);
    editor.Show();
    Save(&editor, "master_plan_editor_transfer.png");
    editor.ModalButtonBarModalButtonClick(ovmbCancel);
    return int(mrCancel);
  };
  applet->EditSupplyPlan();

  Answer = [&](const TModalDialog& dialog) {
    if (dialog.Caption != QStringLiteral("Warning") || !dialog.Window) return int(mrOk);
    dialog.Window->show();
    Save(dialog.Window, "master_plan_warning.png");
    if (auto* abort = dialog.Window->findChild<TButton*>(QStringLiteral("AbortButton"))) abort->click();
    return 0;
  };
  TOVSupplyPlanEditorParam param;
  param.Quantity = 5;
  param.DecreaseStart = MasterPlanDay(1);
  param.DecreaseEnd = MasterPlanDay(2);
  applet->ApplySupplyPlanChange(param);
  Settle();
}

