// The Sites/Warehouses applet among doubles of the main window over the
// small demo, with the core plug-in's site selector: a missing embedded verb
// is reported once and the applet opens, the page follows the selection, a
// read-only applet leaves the group buttons out, the selector's view and
// pane width come back after a restart, and "Add Site Group" adds the group
// whose code the dialog was given (OK) or nothing (Cancel), and the site
// page's group chosen in the same dialog moves the site in the selector.

#include <QtWidgets/QApplication>

#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVSiteDetails_DM.h"
#include "plugins/multisite/OVSiteDetails_FRM.h"
#include "tests/plugins/SitesWarehousesFixture.h"

namespace {

using namespace sites_warehouses_test;

TEST_F(SitesWarehousesTest, AMissingEmbeddedVerbIsReportedOnceAndThePageFollowsTheSelection) {
  Browser()->Available << SitePickerVerbGUID << SiteGroupDetailVerbGUID << WarehouseDetailVerbGUID;
  QStringList messages;
  OnDialog = [&messages](const TModalDialog& dialog) {
    messages << dialog.Text;
    return int(mrOk);
  };
  TOVSiteFormWithPicker* form = OpenSites();
  OnDialog = nullptr;
  ASSERT_TRUE(form);
  EXPECT_EQ(messages, QStringList{QStringLiteral("Site detail data applet is not available.")});
  EXPECT_TRUE(form->Selector);
  EXPECT_TRUE(form->SiteGroupDetail);
  EXPECT_TRUE(form->WarehouseDetail);
  EXPECT_FALSE(form->SiteDetail);
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->EmptyTabSheet);
  EXPECT_EQ(form->PickerAppletTool->Width(), 230);  // the stored width's default
  for (TTabSheet* page : {form->EmptyTabSheet, form->SiteGroupTabSheet, form->SiteTabSheet, form->WarehouseTabSheet})
    EXPECT_FALSE(page->TabVisible()) << page->Name().toStdString();

  // The picker's own stable notification (half a second after it filled) lands
  // before the selections below, or it would replay over one of them.
  QTest::qWait(700);

  struct Case {
    std::vector<std::pair<QString, int32_t>> entries;
    TTabSheet* page;
    int32_t group;  // the current site group afterwards
  };
  const QString site = QStringLiteral("BOSite.Id"), group = QStringLiteral("BOSiteGroup.Id"),
                warehouse = QStringLiteral("BOWarehouse.Id");
  const Case cases[] = {
      {{{site, 1}}, form->SiteTabSheet, -1},  // a site without group
      {{{site, 1}, {QStringLiteral("NodeLocateId"), 7}}, form->SiteTabSheet, 7},
      {{{group, 9}}, form->SiteGroupTabSheet, 9},
      {{{warehouse, 3}}, form->WarehouseTabSheet, 9},
      {{{site, 1}, {site, 2}}, form->EmptyTabSheet, 9},  // two sites
  };
  for (const Case& c : cases) {
    Select(form, c.entries);
    EXPECT_EQ(form->AppletPageControl->ActivePage(), c.page) << c.entries.size() << c.entries[0].first.toStdString();
    EXPECT_EQ(form->CurrentSiteGroupID, c.group);
  }
  form->ContainedInterface()->Close();
  QCoreApplication::processEvents();
}

TEST_F(SitesWarehousesTest, TheGroupButtonsFollowTheSelectionAndAReadOnlyAppletHasOnlyTheSelectorButton) {
  AllVerbs();
  TOVSiteFormWithPicker* form = OpenSites();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetSchemaName(), QStringLiteral("Orvane"));
  QTest::qWait(700);  // the picker's own stable notification first
  EXPECT_TRUE(Visible(form, form->AddButton));
  EXPECT_TRUE(Enabled(form, form->AddButton));
  EXPECT_TRUE(Visible(form, form->DeleteButton));
  EXPECT_FALSE(Enabled(form, form->DeleteButton));
  Select(form, {{QStringLiteral("BOSiteGroup.Id"), FirstId(form, "BOSiteGroup")}});
  EXPECT_TRUE(Enabled(form, form->DeleteButton));
  Select(form, {{QStringLiteral("BOWarehouse.Id"), FirstId(form, "BOWarehouse")}});
  EXPECT_FALSE(Enabled(form, form->DeleteButton));
  // Delete while the warehouse page shows: nothing is asked, nothing goes.
  Dialogs.clear();
  form->DeleteObject();
  EXPECT_TRUE(Dialogs.isEmpty());
  Close(form);

  Browser()->Right = AccessRightReadOnly;
  form = OpenSites();
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->GetReadOnlyApplet());
  EXPECT_EQ(form->AddButton, -1);
  EXPECT_EQ(form->DeleteButton, -1);
  EXPECT_TRUE(Visible(form, form->ShowSelectorButton));
  EXPECT_TRUE(Enabled(form, form->ShowSelectorButton));
  QTest::qWait(700);
  Select(form, {{QStringLiteral("BOSiteGroup.Id"), FirstId(form, "BOSiteGroup")}});
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SiteGroupTabSheet) << "the pages work as before";
  Close(form);
}

TEST_F(SitesWarehousesTest, TheSelectorsViewAndPaneWidthComeBackAfterARestart) {
  AllVerbs();
  TOVSiteFormWithPicker* form = OpenSites();
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->Selector);
  EXPECT_EQ(form->Selector->Get_SelectedView(), 0);
  EXPECT_EQ(form->PickerAppletTool->Width(), 230);
  form->Selector->Set_SelectedView(1);
  ASSERT_EQ(form->Selector->Get_SelectedView(), 1) << "the site selector has a second view";
  form->PickerAppletTool->SetWidth(310);
  Close(form);

  form = OpenSites();
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->Selector);
  EXPECT_EQ(form->Selector->Get_SelectedView(), 1);
  EXPECT_EQ(form->PickerAppletTool->Width(), 310);
  Close(form);
}

TEST_F(SitesWarehousesTest, AddSiteGroupAddsTheGroupOfTheCodeOnOkAndNothingOnCancel) {
  AllVerbs();
  TOVSiteFormWithPicker* form = OpenSites();
  ASSERT_TRUE(form);
  QTest::qWait(700);  // the picker's own stable notification first
  ASSERT_TRUE(Visible(form, form->AddButton) && Enabled(form, form->AddButton));
  auto groupCodes = [&] {
    QStringList codes;
    TOVTable rows(nullptr);
    rows.SetTransaction(form->GetTopBRTriggerTransaction().get());
    rows.SetTableName(QStringLiteral("BOSiteGroup"));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) codes << rows.FieldByName(QStringLiteral("code"))->AsString();
    return codes;
  };
  const QStringList before = groupCodes();
  ASSERT_FALSE(before.contains(QStringLiteral("NEWGRP")));

  for (const TOVModalButton button : {ovmbCancel, ovmbOk}) {
    SCOPED_TRACE(button == ovmbOk ? "OK" : "Cancel");
    QPointer<TOVAddSiteModalForm> asked;
    OnDialog = [&](const TModalDialog& dialog) {
      auto* add = dynamic_cast<TOVAddSiteModalForm*>(dialog.Window);
      if (!add) return int(mrOk);
      asked = add;
      add->CodeEdit->SetText(QStringLiteral("NEWGRP"));
      add->ModalButtonBarModalButtonClick(nullptr, button);
      return int(mrNone);
    };
    form->ToolbarButtonClick(form->AddButton, false);
    OnDialog = nullptr;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asked.isNull()) << "the dialog is freed";
    if (button == ovmbCancel) {
      EXPECT_EQ(groupCodes(), before);
    } else {
      EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SiteGroupTabSheet);
      EXPECT_EQ(groupCodes().count(QStringLiteral("NEWGRP")), 1);
    }
  }
  Close(form);
}

TEST_F(SitesWarehousesTest, TheSitePagesGroupChosenInTheDialogIsStoredBesideTheSelector) {
  AllVerbs();
  TOVSiteFormWithPicker* form = OpenSites();
  ASSERT_TRUE(form && form->Selector);
  QTest::qWait(700);  // the picker's own stable notification first
  TOVSiteDetails* details = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* found = dynamic_cast<TOVSiteDetails*>(widget)) details = found;
  ASSERT_TRUE(details);
  const int32_t site = FirstId(form, "BOSite");
  auto* master = TOVForm::Create<TDemoSitesApplet>(
      TOVContainedFormArgs{QStringLiteral("SiteMaster"), Container(view), plugIn, 1, {}});
  master->GetMasterInterface()->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(site));
  details->Notified(master->GetMasterInterface().get(), true);
  QCoreApplication::processEvents();
  TOVTable& table = *details->DataModule->SiteTable;
  ASSERT_TRUE(table.Active() && !table.IsEmpty());
  const int32_t group = FirstId(form, "BOSiteGroup");

  QPointer<TOVAddSiteModalForm> asked;
  OnDialog = [&](const TModalDialog& dialog) {
    auto* chooser = dynamic_cast<TOVAddSiteModalForm*>(dialog.Window);
    if (!chooser) return int(mrOk);
    asked = chooser;
    chooser->ParentKey = QStringLiteral("BOSiteGroup.Id");
    chooser->ParentID = group;
    chooser->SetModalResult(mrOk);
    return int(mrOk);
  };
  details->SiteGroupDBButtonEditButtonClick();
  OnDialog = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(asked.isNull()) << "the dialog is freed";
  EXPECT_EQ(table.FieldByName(QStringLiteral("siteGroupP"))->AsInteger(), group);
  EXPECT_NE(table.State(), dsEdit) << "posted";
  Close(form);
}

}  // namespace
