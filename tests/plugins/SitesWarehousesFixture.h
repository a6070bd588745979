/*
 * Plays the main window's part for the applet: OpenSites runs its verb, Select sends it a context
 * and the button helpers read its toolbar. The browser's list of available verbs must be filled
 * before OpenSites, by AllVerbs or by the test, since a missing embedded applet is reported during
 * opening. Close also runs the posted events, so a test can open the applet again afterwards.
 */
#pragma once
// The Sites/Warehouses applet among doubles of the main window over the
// small demo, with the core plug-in's site selector, and selections the
// test writes.

#include <QtTest/QTest>

#include "platform/vcl/ComCtrls.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"

namespace sites_warehouses_test {

using namespace distribution_network_test;

class SitesWarehousesTest : public DistributionNetworkAnalysisTest {
 protected:
  TOVSiteFormWithPicker* OpenSites() {
    auto* form = dynamic_cast<TOVSiteFormWithPicker*>(Execute(SitesWarehousesVerbGUID));
    if (form) {
      form->SetBounds(0, 0, 800, 480);
      form->Show();
    }
    QCoreApplication::processEvents();
    return form;
  }
  void Select(TOVSiteFormWithPicker* form, const std::vector<std::pair<QString, int32_t>>& entries) {
    // Each call makes a new master under its own name. The entries are a list of pairs, not a map,
    // so one key can come twice, as for two selected sites.
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    for (const auto& [key, value] : entries) context->Add(key, 0, OleVariant(value));
    form->Notified(context.get(), true);
    QCoreApplication::processEvents();
  }
  bool Visible(TOVSiteFormWithPicker* form, int32_t button) {
    // A button that was never made has index -1, as in a read-only applet, and counts as not
    // visible.
    return button >= 0 && form->GetToolbarButtonVisibleState(button) != OleFalse;
  }
  bool Enabled(TOVSiteFormWithPicker* form, int32_t button) {
    return button >= 0 && form->GetToolbarButtonEnabledState(button) != OleFalse;
  }
  void Close(TOVSiteFormWithPicker* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  int32_t FirstId(TOVSiteFormWithPicker* form, const char* className) {
    TOVTable rows(nullptr);
    rows.SetTransaction(form->GetTopBRTriggerTransaction().get());
    rows.SetTableName(QString::fromLatin1(className));
    rows.Open();
    // Without records the result is the invalid id.
    return rows.IsEmpty() ? COVAPIInvalidRecordID : rows.GetRecordID();
  }
  void AllVerbs() {
    Browser()->Available << SitePickerVerbGUID << SiteDetailVerbGUID << SiteGroupDetailVerbGUID << WarehouseDetailVerbGUID;
  }
  int m_masters = 0;
};

}  // namespace sites_warehouses_test
