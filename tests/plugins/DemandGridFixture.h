#pragma once
// The demand grids in views of the small demo's scenario and actual-plan
// documents, with the plug-in's string table; the progress messages the
// grids format are recorded (done, total, seconds left), and modal dialogs
// are answered with Answer and their texts recorded.

#include <QtTest/QTest>

#include "charts/OVReportDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "tests/plugins/DemandGridAccess.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "tests/osframework/DataAppletFixture.h"

struct TProgressStep {
  int32_t Message, Done, Total, Left;
  bool operator==(const TProgressStep&) const = default;
};

class TDemandServices : public TFormServicesDouble {
  OV_CLASS(TDemandServices, TFormServicesDouble)
 public:
  TDemandServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_DEMAND_STRINGS))); }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    if (id == 13681 || id == 13707) {
      Steps.push_back({id, params.GetElement(0).ToInteger(), params.GetElement(1).ToInteger(),
                       params.GetElement(2).ToInteger()});
      if (OnStep) OnStep();
    }
    return TFormServicesDouble::FmtMsg(id, params);
  }
  std::vector<TProgressStep> Steps;
  std::function<void()> OnStep;
};

class DemandGridTest : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TDemandServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return OnDialog ? OnDialog(dialog) : Answer;
    });
  }
  void TearDown() override {
    OnDialog = nullptr;  // a test's handler may hold its body's locals, gone by now
    if (actualPlan) Close(actualPlan);
    DataAppletFixture::TearDown();
    m_dialogs.reset();
  }
  TDemandServices& Services() { return static_cast<TDemandServices&>(*services); }
  // A forecast grid in the scenario's view, or in a view of the actual plan, its table open.
  TOVForecastGridForm* ForecastGrid(bool actual = false) {
    TDataAppletView* in = view;
    if (actual) {
      ComPtr<TOVSessionInterface> own = new TOVSessionInterface;
      own->Assign_(session.get());
      own->Connect();
      TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(own.get()));
      actualPlan = TOVForm::Create<TDemoScenarioDocument>(
          TOVDocumentFormArgs{ActualPlanDocumentName, false, Intf(host), QString()});
      actualView = Make<TDataAppletView>(QStringLiteral("ActualView"), Intf(actualPlan).get());
      in = actualView;
    }
    auto* grid = Make<TOVForecastGridForm>(actual ? QStringLiteral("ActualForecasts") : QStringLiteral("Forecasts"),
                                           Intf(in).get());
    for (TForm* form : std::initializer_list<TForm*>{host, in == view ? static_cast<TForm*>(document) : actualPlan, in,
                                                     grid})
      form->Show();
    QCoreApplication::processEvents();
    grid->OpenGridTables();
    return grid;
  }
  // New forecasts "DEL-0001" ... of a warehouse item, which nothing else
  // refers to, and the grid's table showing only them.
  static TOVTable* NewForecasts(TOVForecastGridForm* grid, int count) {
    TOVTable* table = grid->ForecastTbl_;
    table->Close();
    table->Filter().Clear();
    for (const char* name : {"code", "warehouseItemP", "originalQty", "dueDate"})
      if (!table->FindField(QString::fromLatin1(name))) table->AddFieldByName(QString::fromLatin1(name));
    table->Open();
    const int32_t item = table->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
    const TDateTime due = table->FieldByName(QStringLiteral("dueDate"))->AsDateTime();
    for (int i = 1; i <= count; ++i) {
      table->Insert();
      table->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("DEL-%1").arg(i, 4, 10, QLatin1Char('0')));
      table->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(item);
      table->FieldByName(QStringLiteral("originalQty"))->SetAsFloat(10);
      table->FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(due);
      table->Post();
    }
    table->Close();
    TOVFieldFilterNode* node = table->Filter().Add(ovlfoAnd);
    node->SetFieldName(QStringLiteral("code"));
    node->Operator = ovapicoEqual;
    node->Anchored = true;
    node->SetFieldValue(OleVariant(QStringLiteral("DEL-*")));
    table->Open();
    return table;
  }
  // Selects the rows whose index passes.
  static void Select(TOVForecastGridForm* grid, const std::function<bool(int row)>& pick) {
    TBookmarkList& rows = grid->ForecastDBGrd->SelectedRows();
    TOVTable* table = grid->ForecastTbl_;
    rows.Clear();
    int row = 0;
    for (table->First(); !table->Eof(); table->Next(), ++row)
      if (pick(row)) rows.SetCurrentRowSelected(true);
    table->First();
  }
  // The bar whose progress the grid shows.
  static TOVAppletCaptionBar* Bar(TDataAppletView* in, TOVContainedForm* applet) {
    return in->FindAppletCaptionBar(QueryTo<IOVContainedForm>(applet->FormControler()->GetUnknown()).get());
  }
  // The rows the table shows read anew.
  static int StoredRows(TOVTable* shown) {
    shown->Close();
    shown->Open();
    return shown->RecordCount();
  }

  QPointer<TDemoScenarioDocument> actualPlan;
  TDataAppletView* actualView = nullptr;
  QStringList Dialogs;
  int Answer = mrYes;
  // Answers the dialogs instead of Answer when set.
  std::function<int(const TModalDialog&)> OnDialog;

 private:
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
