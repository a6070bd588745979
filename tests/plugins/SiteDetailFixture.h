/*
 * Opens the Site Detail applet inside the common plug-in view fixture and lets derived tests drive
 * it from outside. SetUp hooks the modal dialogs before it runs the applet's verb, so dialogs
 * raised while opening are recorded too; the result comes from the test's answer function, or is
 * OK when none is set. Show plays the master by notifying the applet of a site id, and Published
 * then reads what the applet hands on in its own context. Record lookups go through the applet's
 * transaction by default and therefore need the form open.
 */
#pragma once
// The Site Detail applet in a view over a copy of the small demo, shown
// under a master the test writes, with the dialogs it shows recorded.

#include <QtTest/QTest>

#include <QtCore/QDir>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/multisite/OVSiteDetails_DM.h"
#include "plugins/multisite/OVSiteDetails_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace site_detail_test {

class TSiteServices : public TPlugInServicesDouble {
  OV_CLASS(TSiteServices, TPlugInServicesDouble)
 public:
  TSiteServices() {
    Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS)));
    const QDir resources(QStringLiteral(OV_MULTISITE_RESOURCES));
    // Bitmaps are keyed by the resource name, without the file ending, and give the override
    // levels separate images to show.
    for (const char* name : {"COVBMP_CLASS_SITE", "COVBMP_CLASS_ITEM_GROUP", "COVBMP_CLASS_ITEM",
                             "COVBMP_CLASS_SITE_GROUP", "COVBMP_CMN_PARAM_OVERRIDE_SITE"})
      Bitmaps[QString::fromLatin1(name)] = QImage(resources.filePath(QString::fromLatin1(name) + ".png"));
  }
};

class SiteDetailTest : public TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TSiteServices> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base SetUp leaves that function but not this one, so without the
    // check the applet would be opened on a half-made view.
    if (HasFatalFailure()) return;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Text;
      return answer ? answer(dialog) : int(mrOk);
    });
    form = dynamic_cast<TOVSiteDetails*>(Execute(SiteDetailVerbGUID));
    // Turns the messages logged by the services into failures, so a form that did not open comes
    // with its reason before the assertion stops SetUp.
    if (!form)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    ASSERT_TRUE(form);
    form->SetBounds(0, 0, 560, 320);
    form->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (form) form->ContainedInterface()->Close();
    QCoreApplication::processEvents();
    // The hook outlives the closing of the form, so a dialog raised on the way out is still
    // answered instead of waiting for a user.
    m_hook.reset();
    TPlugInViewFixture::TearDown();
  }
  void Show(int32_t site) {
    // A new master with its own number is made for each call, so names do not clash when a test
    // shows several sites.
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    context->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(site));
    form->Notified(context.get(), true);
    QCoreApplication::processEvents();
  }
  // The id of the site of this code, as the applet's transaction sees it.
  int32_t SiteOf(const QString& code, IOVTransaction* transaction = nullptr) {
    TOVTable table(nullptr);
    table.SetTransaction(transaction ? transaction : form->GetTopBRTriggerTransaction().get());
    table.SetTableName(QStringLiteral("BOSite"));
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    // Compares codes row by row and returns the id at the first match, or the invalid id when no
    // row has the code.
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("code"))->AsString() == code) return table.GetRecordID();
    return COVAPIInvalidRecordID;
  }
  OleVariant Published(const char* key) {
    ComPtr<IOVMasterData> context = form->GetMasterInterface();
    int32_t count = 0;
    context->Get_KeyCount(QString::fromLatin1(key), count);
    // A key the applet has not published gives an empty variant, which tests read as nothing
    // shown.
    if (count < 1) return OleVariant();
    OleVariant value;
    context->Get_ValueForKey(QString::fromLatin1(key), 0, value);
    return value;
  }

  TOVSiteDetails* form = nullptr;
  QStringList shown;
  std::function<int(const TModalDialog&)> answer;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  int m_masters = 0;
};

}  // namespace site_detail_test
