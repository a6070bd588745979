// The link editor that the Distribution Networks applet opens, over the
// small demo: the creation page's lists and OK button, creating a relation
// through the server service and committing it, the answers No, the
// dynamic view, the weights and the transport page.

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSpinEdit.h"
#include "plugins/multisite/OVLinkEditorForm_FRM.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"

namespace {

using namespace distribution_network_test;
using TEditor = TOVLinkEditorForm;

// Drives the modal link editor from inside its own modal show. SetUp loads the network and leaves
// two sites that hold warehouses in from and to; Edit then installs a dialog handler, opens the
// editor and lets the test's steps run on it, their return value serving as the modal answer.
// Other dialogs raised meanwhile go through the same handler to OnMessage. What the editor has
// stored is checked afterwards through a separate reading transaction, not through the editor's
// own objects.
class DistributionNetworkLinkEditorTest : public DistributionNetworkAnalysisTest {
 protected:
  void SetUp() override {
    DistributionNetworkAnalysisTest::SetUp();
    // A failed ASSERT leaves only the function it stands in, so the base's failure has to be asked
    // for before the applet is opened.
    if (HasFatalFailure()) return;
    applet = Open();
    ASSERT_TRUE(applet);
    LoadEurope(applet);
    if (HasFatalFailure()) return;
    Settle(applet);
    // Takes the first two sites holding warehouses. With A, B and C: A finds from empty and goes
    // there, B goes to to, and for C the assignment writes to back onto itself.
    for (TOVDNASite* site : applet->DataModule->Sites)
      if (site->WarehouseCount() > 0) (from ? to : from) = to ? to : site;
    ASSERT_TRUE(from && to);
  }
  void TearDown() override {
    // The applet is null when SetUp stopped early; otherwise it is closed before the base takes
    // down what it runs on.
    if (applet) Close(applet);
    DistributionNetworkAnalysisTest::TearDown();
  }
  // Opens the editor; during its modal show, drive runs on it and answers for it.
  void Edit(bool creation, TOVDNADistributionNode* a, TOVDNADistributionNode* b,
            const std::function<int(TEditor*)>& drive) {
    // The handler sees each dialog shown while the editor is up, and the cast tells the editor
    // from the rest. OnMessage is read through this at the time a dialog shows, so a drive can set
    // or clear it half-way. Without one the answer is OK.
    OnDialog = [this, drive](const TModalDialog& dialog) {
      if (auto* editor = dynamic_cast<TEditor*>(dialog.Window)) return drive(editor);
      return OnMessage ? OnMessage(dialog) : int(mrOk);
    };
    applet->OpenLinkEditor(creation, a, nullptr, b);
    // Removed at once: the drive refers to locals of the test body, which are gone by the time
    // TearDown closes the applet.
    OnDialog = nullptr;
  }
  static bool OkEnabled(TEditor* editor) { return editor->LinkEditorButtonBar->ModalButton(ovmbOk)->isEnabled(); }
  // Keeps the box's own order, so a comparison checks the order of the entries as well as their
  // presence.
  static QStringList Entries(TComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->Items().Count(); ++i) entries << box->Items().Strings(i);
    return entries;
  }
  // The distribution processes as the applet's own transaction (the link
  // editor transaction's parent) sees them after a commit.
  template <class F>
  void ReadProcesses(F&& visit) {
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    ComPtr<IOVTransaction> editing = applet->DataModule->LinkEditorTransaction->GetTransaction();
    // The new transaction hangs under the parent of the editor's transaction, beside it and not
    // below it. Rows still pending in the editor's transaction are therefore not what the counts
    // and weights rest on.
    reading->Set_ParentTransaction(QueryTo<IOVTransaction>(editing->Get_ParentTransaction().get()).get());
    TOVTable rows(nullptr);
    rows.SetTransaction(reading.get());
    rows.SetTableName(QStringLiteral("BODistributionProcess"));
    // The fields are declared before Open; a visitor that reads another one needs it added here.
    for (const char* f : {"code", "weight"}) rows.AddFieldByName(QString::fromLatin1(f));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) visit(rows);
  }
  int CountProcesses(const QString& code) {
    int count = 0;
    // The comparison adds 1 for each matching row, so a relation created twice shows as 2.
    ReadProcesses([&](TOVTable& rows) { count += rows.FieldByName(QStringLiteral("code"))->AsString() == code; });
    return count;
  }
  double StoredWeight(int32_t id) {
    // -1 stays when no row has this ID, which keeps a lost row apart from a stored weight of 0.
    double weight = -1;
    ReadProcesses([&](TOVTable& rows) {
      if (rows.GetRecordID() == id) weight = rows.FieldByName(QStringLiteral("weight"))->AsFloat();
    });
    return weight;
  }

  // Null until SetUp has opened the applet; TearDown relies on that.
  TApplet* applet = nullptr;
  TOVDNASite *from = nullptr, *to = nullptr;
  // Answers the dialogs other than the editor. It stays set from one Edit to the next until a test
  // replaces it.
  std::function<int(const TModalDialog&)> OnMessage;
};

// Both boxes list the same warehouses, those of from before those of to, and start at opposite
// ends. With two warehouses in from and one in to there are three entries, and the boxes start at
// 0 and 2. The conditions for OK are then met one at a time, so each check has a single reason to
// fail.
TEST_F(DistributionNetworkLinkEditorTest, TheCreationPageOffersBothNodesWarehousesAndOkWaitsForAValidRelation) {
  QStringList expected;
  for (TOVDNASite* site : {from, to})
    for (TOVDNAWareHouse* w : site->Warehouses) expected << w->UniqueCode;
  // The expectations inside the drive would be skipped silently if the editor did not show, hence
  // the flag checked after Edit.
  bool driven = false;
  Edit(true, from, to, [&](TEditor* editor) {
    driven = true;
    EXPECT_EQ(editor->DistributionProcessEditorPageControl->ActivePage(), editor->DistributionProcessCreationTabSheet);
    EXPECT_EQ(Entries(editor->FromWarehouseComboBox), expected);
    EXPECT_EQ(Entries(editor->ToWarehouseComboBox), expected);
    EXPECT_EQ(editor->FromWarehouseComboBox->ItemIndex(), 0);
    EXPECT_EQ(editor->ToWarehouseComboBox->ItemIndex(), expected.size() - 1);
    EXPECT_FALSE(OkEnabled(editor));  // no code
    editor->CreationCodeEdit->setText(QStringLiteral("T-NEW"));
    EXPECT_FALSE(OkEnabled(editor));  // duration 0
    editor->CreationDurationEdit->SetAsSeconds(3600);
    // The buttons are worked out again explicitly after values set from code.
    editor->UpdateButtons();
    EXPECT_TRUE(OkEnabled(editor));
    // Code and duration stay valid here, so only the equal warehouses can disable OK.
    editor->ToWarehouseComboBox->SetItemIndex(0);
    editor->UpdateButtons();
    EXPECT_FALSE(OkEnabled(editor));  // one warehouse at both ends
    // Calls the button bar's handler directly. It sets ModalResultCode, which the drive returns as
    // the answer to the modal show.
    editor->LinkEditorButtonBarModalButtonClick(ovmbCancel);
    return int(editor->ModalResultCode);
  });
  EXPECT_TRUE(driven);
}

// The transport mode is chosen with its "...", never typed.
TEST_F(DistributionNetworkLinkEditorTest, TheTransportModeButtonOpensItsLookup) {
  bool driven = false;
  QStringList lookups;
  Edit(true, from, to, [&](TEditor* editor) {
    driven = true;
    TOVButtonEdit* mode = editor->TransportModeEdit;
    // The keys go to the inner edit field, where a user's typing would land; the text has to stay
    // empty.
    QTest::keyClicks(mode->EditField(), QStringLiteral("zz"));
    EXPECT_TRUE(mode->Text().isEmpty());
    EXPECT_TRUE(mode->Button()->isEnabled());
    // The lookup is not a link editor, so the handler passes it here. It is modal inside the
    // editor's own modal show, and the click below returns once it has been answered.
    OnMessage = [&](const TModalDialog& dialog) {
      lookups << dialog.Caption;
      return int(mrCancel);
    };
    QTest::mouseClick(mode->Button(), Qt::LeftButton);
    OnMessage = nullptr;
    editor->LinkEditorButtonBarModalButtonClick(ovmbCancel);
    return int(editor->ModalResultCode);
  });
  EXPECT_TRUE(driven);
  EXPECT_EQ(lookups.size(), 1);
}

// Creating takes two presses of OK: the first, answered Yes, creates the relation and turns to the
// list; the second ends the dialog and commits. The No cases follow with a code of their own, so
// one count at the end covers both.
TEST_F(DistributionNetworkLinkEditorTest, YesCreatesTheRelationWhichOkCommitsAndNoCreatesNothing) {
  const QString code = QStringLiteral("T-LINK-EDITOR");
  QStringList messages;
  OnMessage = [&](const TModalDialog& dialog) {
    messages << dialog.Text;
    return int(mrYes);
  };
  Edit(true, from, to, [&](TEditor* editor) {
    editor->CreationCodeEdit->setText(code);
    editor->CreationDurationEdit->SetAsSeconds(7200);
    editor->UpdateButtons();
    editor->LinkEditorButtonBarModalButtonClick(ovmbOk);
    // 0 means that no modal result is set yet: the dialog stays open on the edition page.
    EXPECT_EQ(editor->ModalResultCode, 0);
    EXPECT_EQ(editor->DistributionProcessEditorPageControl->ActivePage(), editor->DistributionProcessEditionTabSheet);
    TDataSet* rows = applet->DataModule->DistributionProcessDataset;
    bool listed = false;
    // Read through the data module's dataset while the editor is still open, so the relation is
    // listed before the commit.
    for (rows->First(); !rows->Eof(); rows->Next()) listed |= rows->FieldByName(QStringLiteral("code"))->AsString() == code;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(editor->ChangesMade);
    editor->LinkEditorButtonBarModalButtonClick(ovmbOk);
    return int(editor->ModalResultCode);
  });
  // One question for two presses of OK: the one on the edition page asks nothing.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Creating static distribution relations")));
  EXPECT_EQ(CountProcesses(code), 1);  // committed: a new reading sees it

  // No on a page opened from the graph closes the dialog; after the navigator's insert it goes back to the list.
  OnMessage = [](const TModalDialog&) { return int(mrNo); };
  Edit(true, from, to, [&](TEditor* editor) {
    editor->CreationCodeEdit->setText(QStringLiteral("T-NOT"));
    editor->CreationDurationEdit->SetAsSeconds(60);
    // The handler is called without going through the button, so its enabled state plays no part
    // and UpdateButtons is not needed first.
    editor->LinkEditorButtonBarModalButtonClick(ovmbOk);
    EXPECT_EQ(editor->ModalResultCode, mrOk);
    return int(editor->ModalResultCode);
  });
  Edit(false, from, to, [&](TEditor* editor) {
    // EAbort keeps the navigator from going on with its own insert. The page has already changed
    // by then, and the code field is empty.
    EXPECT_THROW(editor->COLineDBNvgtrBeforeAction(nbInsert), EAbort);
    EXPECT_EQ(editor->DistributionProcessEditorPageControl->ActivePage(), editor->DistributionProcessCreationTabSheet);
    EXPECT_TRUE(editor->CreationCodeEdit->text().isEmpty());
    editor->CreationCodeEdit->setText(QStringLiteral("T-NOT"));
    editor->CreationDurationEdit->SetAsSeconds(60);
    editor->LinkEditorButtonBarModalButtonClick(ovmbOk);
    EXPECT_EQ(editor->ModalResultCode, 0);
    EXPECT_EQ(editor->DistributionProcessEditorPageControl->ActivePage(), editor->DistributionProcessEditionTabSheet);
    // No has left this dialog open, so it still needs an answer of its own.
    editor->LinkEditorButtonBarModalButtonClick(ovmbCancel);
    return int(editor->ModalResultCode);
  });
  EXPECT_EQ(CountProcesses(QStringLiteral("T-NOT")), 0);
}

TEST_F(DistributionNetworkLinkEditorTest, WeightsTransportAndTheDynamicView) {
  // The pair of the demo's first generic relation.
  TOVDNADistributionProcess* relation = nullptr;
  // A link between two different sites is needed because the editor is opened on the pair of
  // sites; one inside a site would give the same node twice.
  for (TOVDNADistributionProcess* link : applet->DataModule->Links)
    if (link->IsStatic() && link->IsGeneric() && link->Supplier && link->Receiver &&
        link->Supplier->Site != link->Receiver->Site) {
      relation = link;
      break;
    }
  ASSERT_TRUE(relation);
  TOVDNASite* a = relation->Supplier->Site;
  TOVDNASite* b = relation->Receiver->Site;
  // Plain IDs are kept because the editor's rows and the stored records are matched by ID, not by
  // pointer.
  const int32_t id = relation->ID;
  const int32_t supplier = relation->Supplier->ID;
  Edit(false, a, b, [&](TEditor* editor) {
    EXPECT_TRUE(editor->DefaultWeightTabSheet->TabVisible());
    EXPECT_TRUE(editor->COLineDBNvgtr->isEnabled());
    EXPECT_TRUE(OkEnabled(editor));
    EXPECT_FALSE(editor->WeightRows.empty());
    // Every weight 0: no chart, "No Weight Defined"; a negative weight becomes 0.
    for (const auto& row : editor->WeightRows) row->SpinEdit->SetValue(0);
    EXPECT_FALSE(editor->WeightChartShown());
    EXPECT_EQ(editor->WeightChartPanel->Caption(), QStringLiteral("No Weight Defined"));
    TOVWeightControlInfos* mine = nullptr;
    for (const auto& row : editor->WeightRows)
      if (row->Link->ID == id) mine = row.get();
    EXPECT_TRUE(mine);
    // An ASSERT cannot be used in a lambda that returns a value, so the missing row is handled by
    // hand.
    if (!mine) return int(mrCancel);
    EXPECT_EQ(mine->Label->Caption(), mine->Link->Supplier->UniqueCode);
    EXPECT_EQ(mine->Link->Supplier->ID, supplier);
    // The spin edit turns -3 into 0, and the link behind the row gets the corrected value.
    mine->SpinEdit->SetValue(-3);
    EXPECT_EQ(mine->SpinEdit->Value(), 0);
    EXPECT_EQ(mine->Link->Weight, 0);
    mine->SpinEdit->SetValue(2.5);
    // The link follows the spin edit at once, before OK. One weight above 0 is enough to bring the
    // chart back.
    EXPECT_EQ(mine->Link->Weight, 2.5);
    EXPECT_TRUE(editor->WeightChartShown());
    // The transport page follows the row's transport resource.
    TDataSet* rows = applet->DataModule->DistributionProcessDataset;
    const int32_t transport = rows->FieldByName(QStringLiteral("transportResourceP"))->AsInteger();
    // Both 0 and -1 count as no transport resource.
    const bool has = transport != 0 && transport != -1;
    // isVisibleTo asks whether the label would show if its page did; isVisible would be false
    // whenever another page is in front.
    EXPECT_EQ(editor->NoTransportLabel->isVisibleTo(editor->TransportTabSheet), !has);
    EXPECT_EQ(editor->NoTransportLabel->Caption(), QStringLiteral("No transport associated to current distribution process"));
    ComPtr<IOVMasterData> master = editor->GetMasterInterface();
    OleVariant value;
    master->Get_ValueForKey(QStringLiteral("BOTransportResource.Id"), 0, value);
    // The master data hands out the row's value as it is, so this holds with and without a
    // transport.
    EXPECT_EQ(value.ToInteger(), transport);
    editor->LinkEditorButtonBarModalButtonClick(ovmbOk);
    return int(editor->ModalResultCode);
  });
  // Read back after the commit, outside the editor's transaction.
  EXPECT_EQ(StoredWeight(id), 2.5);

  // Cancel rolls a change back.
  Edit(false, a, b, [&](TEditor* editor) {
    for (const auto& row : editor->WeightRows)
      if (row->Link->ID == id) row->SpinEdit->SetValue(7);
    // The 7 was set on the row, yet the 2.5 of the previous OK has to remain stored.
    editor->LinkEditorButtonBarModalButtonClick(ovmbCancel);
    return int(editor->ModalResultCode);
  });
  EXPECT_EQ(StoredWeight(id), 2.5);

  // Mode 2 is the dynamic view: the weights page is hidden, the navigator disabled and the dynamic
  // links page in front. The mode stays on the applet, so this part comes last.
  applet->SetViewMode(2);
  Edit(false, a, b, [&](TEditor* editor) {
    EXPECT_FALSE(editor->DefaultWeightTabSheet->TabVisible());
    EXPECT_FALSE(editor->COLineDBNvgtr->isEnabled());
    EXPECT_EQ(editor->DistributionProcessDescriptionPageControl->ActivePage(), editor->DynamicLinksTabSheet);
    editor->LinkEditorButtonBarModalButtonClick(ovmbCancel);
    return int(editor->ModalResultCode);
  });
}

}  // namespace
