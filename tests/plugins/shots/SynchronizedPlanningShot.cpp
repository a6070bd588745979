// Pictures of the requirements engine's parameters page (each tab, the
// criteria with a preview) and of the last-run dialog after a run, over the
// small demo, saved as PNG files into the folder OV_SHOT_DIR names.

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/synchronized_planning/OVReqEngineLastRunInfo_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

namespace {

// Draws the engine's page and dialog from the widgets themselves and writes each picture as a PNG.
// One test takes a single page through its states in order, so a picture also shows what the
// earlier steps left behind; it then runs the engine in a transaction that is rolled back at the
// end. Save handles pending events before it grabs, so that queued layout and paint work is in the
// picture, and falls back to the current folder when OV_SHOT_DIR is unset.
void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

class SynchronizedPlanningShot : public SynchronizedPlanningFixture {};

TEST_F(SynchronizedPlanningShot, TheParametersPageAndTheLastRunDialog) {
  // The filter buttons' glyphs, as the core plug-in's module holds them.
  for (const char* name : {"COVBMP_CMN_APPLY_FILTERS", "COVBMP_CMN_CLEAR_FILTERS"})
    services->Bitmaps[QLatin1String(name)] =
        QImage(QStringLiteral(OV_CORE_RESOURCES "/%1.png").arg(QLatin1String(name)));
  auto* applet = Make<TSyncHostApplet>(QStringLiteral("Host"), Intf(view).get());
  auto* page = Make<TOVReqEngineParametersForm>(QStringLiteral("Page"), Intf(applet).get());
  page->Show();
  QCoreApplication::processEvents();
  page->UpdateControls();
  Save(page, "req_parameters_firming.png");

  page->ParamPageControl->SetActivePage(page->ItemSelectionTabSheet);
  // With the handler detached, the click method runs just by the direct call below, whatever
  // SetChecked itself raises.
  page->SingleItemRadioButton->OnClick = nullptr;
  page->SingleItemRadioButton->SetChecked(true);
  page->ItemSelectionRadioButtonClick(page->SingleItemRadioButton);
  page->ItemButtonEdit->SetText(QStringLiteral("I000001@S01-W1"));
  Save(page, "req_parameters_single_item.png");

  page->SelectedItemsRadioButton->SetChecked(true);
  for (TOVCheckList* list : {page->BuyerPlannerCheckList, page->SiteCheckList}) {
    list->SetItemChecked(0, true);
    // The handler is called directly after the tick, so both lists have reported their selection
    // before Apply is clicked.
    list->OnChanged(list);
  }
  page->ApplyButton->Click();
  Save(page, "req_parameters_selection.png");

  ComPtr<IOVTransaction> transaction = applet->GetTopBRTriggerTransaction();
  ASSERT_TRUE(transaction->CheckConnected());
  TOVDBService engine(applet);
  engine.SetServiceName(ReqEngineServiceName);
  engine.SetTransaction(transaction.get());
  FillEngineArguments(engine);
  ASSERT_EQ(engine.Start(), 0);
  // The dialog is made after the status has become 2; if it does not get there in time, the
  // assertion ends the test before a picture is saved.
  ASSERT_TRUE(WaitFor([&] { return engine.GetStatus() == 2; }, 120000, false));
  auto* dialog = TOVForm::Create<TOVReqEngineLastRunInfoModalForm>(
      TOVContainedFormArgs{QStringLiteral("LastRun"), Intf(applet), {}, 0, {}});
  dialog->Show();
  Save(dialog, "req_last_run.png");
  dialog->ContainedInterface()->Close();
  // Delivers what closing the dialog has posted before the transaction is rolled back.
  QCoreApplication::sendPostedEvents();
  transaction->Rollback(false);
}

}  // namespace
