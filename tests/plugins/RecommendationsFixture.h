/*
 * Puts the recommendations form into a view of the scenario document and lets the tests drive it
 * through its own handlers and tables. SetUp installs the dialog hook first and then makes the
 * applet, so a dialog raised during creation is answered as well. ActualPlanApplet adds, on
 * request, a second applet with a session and document of its own, so one test can compare both
 * plans. The static helpers take the form, grid or table as an argument and work for either
 * applet. Ids and ShownIds belong together: one reads the rows afresh, the other walks the table
 * on display.
 */
#pragma once
// The Supply Recommendations applet in a view of the small demo's scenario
// document (or of an actual-plan document), with the plug-in's string table;
// modal dialogs are answered with Cancel and their texts recorded.

#include <QtTest/QTest>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/supplymanagement/OVRecommendations_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "tests/osframework/DataAppletFixture.h"

class TRecommendationsServices : public TFormServicesDouble {
  OV_CLASS(TRecommendationsServices, TFormServicesDouble)
 public:
  // Adds the plug-in's texts to those the base class already holds instead of replacing them.
  TRecommendationsServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_SUPPLY_STRINGS))); }
};

class RecommendationsTest : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TRecommendationsServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    // A fatal failure in the base SetUp ends just that function, so without this check the applet
    // would be made in a view that may not exist.
    if (HasFatalFailure()) return;
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return mrCancel;
    });
    applet = Make<TOVRecommendationsForm>(QStringLiteral("Recommendations"), Intf(view).get());
    ShowAll(applet);
  }
  void TearDown() override {
    // The second applet is closed ahead of the base class's own teardown. Tests that did not ask
    // for an actual plan have a null pointer here and skip this.
    if (actualPlan) Close(actualApplet);
    DataAppletFixture::TearDown();
    // Removed last, so that a dialog raised while the forms close is still answered and cannot
    // wait for a user.
    m_dialogs.reset();
  }
  // The applet in a view of an actual-plan document.
  TOVRecommendationsForm* ActualPlanApplet() {
    // Copies the fixture's session settings but connects separately and keeps the root transaction
    // name, which gives the actual plan.
    ComPtr<TOVSessionInterface> own = new TOVSessionInterface;
    own->Assign_(session.get());
    own->Connect();
    // The session is handed over through a static member, so it must be set right before the
    // document is created.
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(own.get()));
    actualPlan = TOVForm::Create<TDemoScenarioDocument>(
        TOVDocumentFormArgs{ActualPlanDocumentName, false, Intf(host), QString()});
    actualView = Make<TDataAppletView>(QStringLiteral("ActualView"), Intf(actualPlan).get());
    actualApplet = Make<TOVRecommendationsForm>(QStringLiteral("ActualRecommendations"), Intf(actualView).get());
    // Shown from the outside in: document, view, applet. The events are then processed so that
    // showing has taken effect before a test uses the form.
    for (TForm* form : std::initializer_list<TForm*>{actualPlan, actualView, actualApplet}) form->Show();
    QCoreApplication::processEvents();
    return actualApplet;
  }
  static void ShowTab(TOVRecommendationsForm* on, int tab) {
    on->SupplyRecommendationsPageControl->SetActivePageIndex(tab);
    // Runs the page change handler directly after the index is set, so the controls that depend on
    // the tab are up to date on return.
    on->SupplyRecommendationsPageControlChange();
  }
  static QStringList ColumnFields(TOVReportDBGrid* grid) {
    QStringList names;
    for (int i = 0; i < grid->Columns().Count(); ++i) names << grid->Columns().Items(i)->FieldName();
    return names;
  }
  static TColumn* Column(TOVReportDBGrid* grid, const QString& field) {
    for (int i = 0; i < grid->Columns().Count(); ++i)
      if (grid->Columns().Items(i)->FieldName() == field) return grid->Columns().Items(i);
    // Callers must expect null for a field without a column.
    return nullptr;
  }
  bool Enabled(TOVRecommendationsForm* on, int32_t button) { return on->GetToolbarButtonEnabledState(button) != 0; }
  // The ids of a table's rows, read on a table of its own over the same transaction, class and filter.
  static std::vector<int32_t> Ids(TOVTable* shown) {
    TOVTable table(nullptr);
    table.SetTransaction(shown->Transaction().get());
    table.SetTableName(shown->TableName());
    table.SetFilter(shown->Filter());
    table.Open();
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.GetRecordID());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static std::vector<int32_t> ShownIds(TOVTable* table) {
    std::vector<int32_t> ids;
    // The walk moves the cursor of the table on display, so the current row is remembered and
    // restored.
    const TBookmark here = table->GetBookmark();
    for (table->First(); !table->Eof(); table->Next()) ids.push_back(table->GetRecordID());
    table->GotoBookmark(here);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  TOVRecommendationsForm* applet = nullptr;
  // Turns null by itself when the document is destroyed, so TearDown can test it without touching
  // a deleted form.
  QPointer<TDemoScenarioDocument> actualPlan;
  TDataAppletView* actualView = nullptr;
  TOVRecommendationsForm* actualApplet = nullptr;
  QStringList Dialogs;

 private:
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
