// Shows the add site dialog over the small demo as "Add Site Group" opens it
// (code entry, a parent chosen) and the Warehouse Detail applet on the first
// warehouse, and saves add_site_group.png and warehouse_detail.png into the
// folder OV_SHOT_DIR names (the working folder by default). Runs offscreen or
// under xvfb-run.

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/multisite/OVWarehouseDetail_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

// Opens two multi-site forms over the demo database and saves a picture of each, with services
// that hold the plug-in's real strings and the core bitmaps. One test shows the add site dialog
// modally and does its work inside a hook that runs while the dialog is up. The other executes the
// Warehouse Detail verb and hands the form a warehouse through a master context. Both wait on the
// event loop before grabbing, so that the forms have been painted.
class TShotServices : public TPlugInServicesDouble {
  OV_CLASS(TShotServices, TPlugInServicesDouble)
 public:
  TShotServices() {
    Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS)));
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // Bitmaps are keyed by file name without the last suffix: save.png is found as "save".
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
  }
};

using AddSiteShot = TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TShotServices>;

TEST_F(AddSiteShot, AddSiteGroupWithAParent) {
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  // The owner is both the container of the dialog and the source of the transaction for the group
  // lookup below.
  auto* owner = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Owner"), Container(view), plugIn, 1, {}});
  auto* dialog = TOVForm::Create<TOVAddSiteModalForm>(
      TOVContainedFormArgs{QStringLiteral("Add Site Group"), Container(owner), {}, 0, {}});
  // The last site group of the demo (a nested one), as the parent.
  int32_t group = -1;
  {
    // Only the id is kept, so the table can go out of scope before the dialog opens.
    TOVTable groups(nullptr);
    groups.SetTransaction(owner->GetTopBRTriggerTransaction().get());
    groups.SetTableName(QStringLiteral("BOSiteGroup"));
    groups.Open();
    groups.Last();
    group = groups.GetRecordID();
  }
  dialog->CodeEntryMode = true;
  dialog->SetInitialChoice(1);
  bool saved = false;
  // Plays the user while ShowModal is running, so it has to be installed before that call. Its
  // return value is the dialog's result; a window of another type is answered with OK. It captures
  // by reference, so dir, group and saved must outlive it.
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    auto* d = dynamic_cast<TOVAddSiteModalForm*>(shown.Window);
    if (!d) return int(mrOk);
    d->CodeEdit->SetText(QStringLiteral("NORTH-EAST"));
    // The group is nested, so the tree is first expanded down to it and then focused on it.
    d->TreeViewPicker->ExpandTo(QStringLiteral("BOSiteGroup.Id"), OleVariant(group));
    d->TreeViewPicker->SetFocused(QStringLiteral("BOSiteGroup.Id"), OleVariant(group));
    QTest::qWait(300);
    saved = d->grab().save(dir + QStringLiteral("/add_site_group.png"), "PNG");
    // Cancel ends the dialog without confirming the typed code.
    return int(mrCancel);
  });
  dialog->ShowModal();
  // Checked after the dialog has closed, so it also fails when the hook never met the expected
  // form and saved kept its initial false.
  EXPECT_TRUE(saved);
  // The dialog outlives ShowModal and is released explicitly.
  dialog->Free();
}

TEST_F(AddSiteShot, TheFirstWarehouse) {
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  // The cast gives null if the verb opened some other form, which the assertion below catches.
  auto* form = dynamic_cast<TOVWarehouseDetail*>(FormOf(plugIn->FindVerbByGUID(WarehouseDetailVerbGUID)->Execute(OleVariant(Container(view)))));
  ASSERT_TRUE(form);
  form->SetBounds(0, 0, 560, 320);
  form->Show();
  // Serves only as the source of the master data context that the detail form is notified with.
  auto* master = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
  TOVTable warehouses(nullptr);
  warehouses.SetTransaction(form->GetTopBRTriggerTransaction().get());
  warehouses.SetTableName(QStringLiteral("BOWarehouse"));
  warehouses.Open();
  ComPtr<IOVMasterData> context = master->GetMasterInterface();
  // The table stands on its first row after Open, so this is the first warehouse's id.
  context->Add(QStringLiteral("BOWarehouse.Id"), 0, OleVariant(warehouses.GetRecordID()));
  // Delivers the context by hand, in place of a selection made in the master applet.
  form->Notified(context.get(), true);
  QTest::qWait(300);
  EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/warehouse_detail.png"), "PNG"));
}

}  // namespace
