/*
 * Gives a test an inactive view already joined to its chart and load data. A test adds rows,
 * definitions and metrics, calls UseResources if it wants a series per resource row, then
 * Activate, and reads the outcome from SeriesTexts and events. Without UseResources the view has
 * no series dataset, and an ovsmMultiple definition draws all records as one series. Events are
 * appended in the order raised, so comparing the whole list checks the order too.
 */
#pragma once
// A chart view over a series dataset of resources (ResourceID, Name, Color)
// and a data dataset of daily loads (Day, ResourceID, Load), both memory
// datasets, drawing into a business chart; it records the view's events.

#include <QtCore/QStringList>
#include <memory>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Dialogs.h"
#include "tests/grids/RAMTableFixture.h"

struct TChartViewFixture {
  TChartViewFixture() {
    resourceTable = MakeTable({{"ResourceID", ovrftInteger}, {"Name", ovrftString, 20}, {"Color", ovrftInteger}},
                              "Resources");
    loadTable = MakeTable({{"Day", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Load", ovrftFloat}}, "Loads");
    resources.SetRAMTable(resourceTable.get());
    loads.SetRAMTable(loadTable.get());
    resourceSource.SetDataSet(&resources);
    loadSource.SetDataSet(&loads);
    view.SetChart(&chart);
    view.SetSeriesDataDatasource(&loadSource);
    view.DataIdField = "ResourceID";
    view.SeriesIdField = "ResourceID";
    view.OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) { events << "start"; };
    view.OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) { events << "end"; };
    view.OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
      events << QString("%1 %2").arg(caption).arg(percent);
    };
    view.OnMetricUpdated = [this](TOVChartView*) { events << "metrics"; };
  }
  TDateTime Day(int day) const { return EncodeDate(2026, 3, day); }
  void AddResource(int id, const QString& name, TColor color) { AddValues(*resourceTable, {id, name, color}); }
  // Loads of one resource on consecutive days from March 2.
  void AddLoads(int id, const std::vector<double>& values) {
    // The first value falls on Day(2), so {1, 2, 3} covers 2 to 4 March; more than 30 values would
    // run past the 31st.
    for (size_t i = 0; i < values.size(); ++i) AddValues(*loadTable, {Day(2 + int(i)), id, values[i]});
  }
  void UseResources() {
    resources.Open();
    view.SetSeriesDatasource(&resourceSource);
  }
  TOVSeriesDefinition* AddDefinition(TOVSeriesMode mode, const QString& name = {}) {
    TOVSeriesDefinition* definition = view.SeriesDefinitions()->Add();
    definition->SeriesMode = mode;
    definition->XField = "Day";
    definition->YField = "Load";
    // An unnamed definition keeps the name it got from Add, such as OVSeriesDefinition1.
    if (!name.isEmpty()) definition->SetName(name);
    return definition;
  }
  TOVMetric* AddMetric(TOVMetricFunction function, TOVMetricScope scope = ovmsMultiple) {
    TOVMetric* metric = view.Metrics()->Add();
    metric->MetricFunction = function;
    metric->MetricScope = scope;
    metric->DataField = "Load";
    return metric;
  }
  void Activate() {
    // loads may be open already, when a test opened it itself or activates again.
    if (!loads.Active()) loads.Open();
    view.SetActive(true);
  }
  // "title: y1 y2 ..." for each series of the chart.
  QStringList SeriesTexts() const {
    QStringList texts;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
      TChartSeries* series = chart.Series(i);
      QStringList ys;
      // QString::number drops trailing zeros, so a mean of 2.0 reads as 2.
      for (int j = 0; j < series->Count(); ++j) ys << QString::number(series->YValues().Value(j));
      texts << series->Title() + ": " + ys.join(' ');
    }
    return texts;
  }

  // Declared before their users, so that destruction runs from the view back to the tables.
  std::unique_ptr<TOVRAMTable> resourceTable;
  std::unique_ptr<TOVRAMTable> loadTable;
  TOVMemoryDataset resources{nullptr};
  TOVMemoryDataset loads{nullptr};
  TDataSource resourceSource{nullptr};
  TDataSource loadSource{nullptr};
  TOVChart chart{nullptr};
  TOVChartView view{nullptr};
  QStringList events;
};

// Collects the texts of the message boxes shown while it lives.
struct TShownMessages {
  QStringList texts;
  // Declared after texts, which the hook writes to, so it goes before texts is destroyed.
  // Returning 1 answers the dialog at once and keeps a test from waiting for a user.
  TModalDialogHookScope hook{[this](const TModalDialog& dialog) {
    texts << dialog.Text;
    return 1;
  }};
};
