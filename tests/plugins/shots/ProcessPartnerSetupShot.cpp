// Shows the sourcing process, setup class and business partner selectors in
// the test host over the small demo database, each with a branch open and a
// record selected, and the modal picker over the item selector, and saves a
// picture of each into the folder that OV_SHOT_DIR names (the current one by
// default). Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "controls/OVShrinkPanel_CMP.h"
#include "plugins/core/OVBusinessPartnerPicker_FRM.h"
#include "plugins/core/OVSetupClassPicker_FRM.h"
#include "plugins/core/OVSourcingProcessPicker_FRM.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "tests/plugins/ItemSelectorFixture.h"

namespace {

const TFormResourceRegistration selectorHostResource(TSelectorHost::StaticClass(), [](TComponent& instance) {
  auto& host = static_cast<TSelectorHost&>(instance);
  host.SelectorPanel = MakeControl<TPanel>(&host, &host, QStringLiteral("SelectorPanel"));
  host.SelectorPanel->SetAlign(alClient);
});

QString ShotFile(const char* name) {
  const QString folder = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  return folder + u'/' + QLatin1String(name);
}

class ProcessPartnerSetupShot : public ItemSelectorFixture {
 protected:
  void TearDown() override {
    if (dialog) dialog->Free();
    if (form) Close(form);
    ItemSelectorFixture::TearDown();
  }
  template <class TForm>
  TForm* OpenAt(const QString& verb) {
    document->SetBounds(0, 0, 420, 600);
    OpenHost();
    host->VerbGUID = verb;
    picker = QueryTo<IOVPickerAppletForm>(ExecuteIntoHost().ToUnknown().get());
    TForm* made = nullptr;
    for (QObject* child : host->SelectorPanel->children())
      if (auto* candidate = dynamic_cast<TForm*>(child)) made = candidate;
    form = made;
    if (made) made->Constructed = true;
    return made;
  }
  void Save(TOVTreeViewPicker& tree, const char* path, const char* name) {
    TOVTreeNode* node = ExpandNodePath(tree, QString::fromLatin1(path));
    ASSERT_TRUE(node);
    ASSERT_NO_FATAL_FAILURE(ClickNode(tree, node));
    QTest::qWait(300);
    EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 440, 620).save(ShotFile(name), "PNG"));
  }
  TOVContainedForm* form = nullptr;
  TOVModalPickerForm* dialog = nullptr;
};

TEST_F(ProcessPartnerSetupShot, TheSourcingProcessSelectorOnSiteGroupSitePurchasingProcess) {
  auto* sourcing = OpenAt<TOVSourcingProcessPickerForm>(SourcingProcessPickerVerbGUID);
  ASSERT_TRUE(sourcing);
  sourcing->FilterShrinkPanel->SetShrinked(false);
  picker->Set_SelectedView(3);
  Save(*sourcing->SourcingProcessPicker, "ALL/REGION02/S02/BUY-SHARED", "sourcing_process_selector.png");
}

TEST_F(ProcessPartnerSetupShot, TheSetupClassSelector) {
  auto* setup = OpenAt<TOVSetupClassPicker>(SetupClassPickerVerbGUID);
  ASSERT_TRUE(setup);
  Save(*setup->SetupClassPicker, "COLOUR/RED", "setup_class_selector.png");
}

TEST_F(ProcessPartnerSetupShot, TheBusinessPartnerSelector) {
  auto* partners = OpenAt<TOVBusinessPartnerPickerForm>(BusinessPartnerPickerVerbGUID);
  ASSERT_TRUE(partners);
  ExpandNodePath(*partners->BusinessPartnerPicker, QStringLiteral("Supplier (Buy-from)"));
  Save(*partners->BusinessPartnerPicker, "Customer (Ship-to)/C0001", "business_partner_selector.png");
}

TEST_F(ProcessPartnerSetupShot, TheModalPickerOverTheItemSelector) {
  OpenHost();
  browser->OnExecuteVerb = [this](const QString& guid, IDispatch* container) {
    return core->FindVerbByGUID(guid)->Execute(OleVariant(ComPtr<IDispatch>(container)));
  };
  dialog = TOVModalPickerForm::Create(QStringLiteral("Items"), Intf<IOVContainerForm>(host).get());
  ASSERT_TRUE(dialog);
  dialog->SetPickerKind(TOVModalPickerForm::ItemKind);
  dialog->SetBounds(0, 0, 470, 535);
  dialog->Show();
  QTest::qWait(500);
  EXPECT_TRUE(dialog->grab().save(ShotFile("modal_picker_items.png"), "PNG"));
}

}  // namespace
