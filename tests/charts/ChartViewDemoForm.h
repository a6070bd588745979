/*
 * Fills two RAM tables, opens datasets over them and wires grid, chart and view, so that a test
 * has only to show the form and activate the view. Loads pass from their table through the
 * bucketer, which averages them per date group and resource, and one data source hands the buckets
 * to both grid and view. The constructor leaves the view inactive.
 */
#pragma once
// An analysis form as the applets build it: the daily loads of three
// resources bucketed by week or month and shown in a grid above a business
// chart, whose chart view makes one series per resource, one for the selected
// resource and their average, on a date axis fixed to the horizon.

#include <memory>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Forms.h"
#include "tests/grids/RAMTableFixture.h"

class TChartViewDemoForm {
 public:
  explicit TChartViewDemoForm(TOVGroupMode groupMode) {
    resourceTable = MakeTable({{"ResourceID", ovrftInteger}, {"Name", ovrftString, 20}}, "Resources");
    loadTable = MakeTable({{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Load", ovrftFloat}}, "Loads");
    const char* names[] = {"Press", "Lathe", "Mill"};
    for (int resource = 1; resource <= 3; ++resource) {
      AddValues(*resourceTable, {resource, QString::fromLatin1(names[resource - 1])});
      // The values keep the resources apart, at 20 to 29, 80 to 88 and 180 to 185, so their lines
      // never cross. Resource 2 on day 3 gets 80 + 12 % 10 = 82.
      for (int day = 0; day < 91; ++day)
        AddValues(*loadTable, {Start() + day, resource, 20.0 * resource * resource + (day * (resource + 2)) % 10});
    }
    resources.SetRAMTable(resourceTable.get());
    resources.Open();
    buckets.SetRAMTable(loadTable.get());
    // One bucket per date group and resource; with start alone the loads of the three resources
    // would be merged.
    buckets.SetBucketedField("start;ResourceID");
    buckets.BucketFieldDefs()->Add("Load", ovbtAverage);
    buckets.SetGroupMode(groupMode);
    buckets.Open();
    resourceSource.SetDataSet(&resources);
    bucketSource.SetDataSet(&buckets);

    form.SetCaption("Resource utilisation");
    form.SetBounds(100, 100, 760, 560);
    grid = new TOVDBGrid(&form, &form);
    grid->SetAlign(alTop);
    grid->SetHeight(170);
    grid->SetDataSource(&bucketSource);
    chart = new TOVChart(&form, &form);
    chart->SetAlign(alClient);
    chart->Title().Text = QStringList({"Load per resource"});
    chart->SelectionMode = ovslPoints;

    view.SetChart(chart);
    view.SetSeriesDatasource(&resourceSource);
    view.SetSeriesDataDatasource(&bucketSource);
    view.DataIdField = "ResourceID";
    view.SeriesIdField = "ResourceID";
    view.DrawSortField = "ResourceID.A;start.A";
    // Must be the mode given to the bucketer, or axis and buckets would disagree.
    view.SetGroupMode(groupMode);
    view.SetUseHorizon(true);
    // The bucketer dates its buckets by their first day.
    view.SetShowStartOfGroup(true);
    view.SetHorizonStartDate(Start());
    // Day 90, 31 May, is the last day with loads.
    view.SetHorizonEndDate(Start() + 90);
    TOVSeriesDefinition* perResource = AddDefinition("PerResource", ovsmMultiple);
    perResource->GetTitleMethod = ovnmTitleField;
    perResource->TitleField = "Name";
    perResource->GetColorMethod = ovcmGenerateWithIdField;
    AddDefinition("Selected", ovsmSingle)->Title = "Selected resource";
    TOVSeriesDefinition* average = AddDefinition("Average", ovsmFunction);
    average->FunctionType = ovsctAverage;
    average->Title = "Average";
    // The bucketer's fields are made anew at each drawing.
    view.OnAfterUpdate = [this](TOVChartView*) {
      // Precision and widths are set again after an update, since they would be lost with the old
      // fields.
      static_cast<TFloatField*>(buckets.FieldByName("Load"))->SetPrecision(4);
      for (int i = 0; i < grid->Columns().Count(); ++i) grid->Columns().Items(i)->SetWidth(110);
    };
    TOVMetric* load = view.Metrics()->Add();
    load->Name = "AverageLoad";
    load->MetricFunction = ovmfAverage;
    load->DataField = "Load";
  }
  // Runs while all members still live: view and grid let go of the data before the members are
  // destroyed in reverse order of declaration.
  ~TChartViewDemoForm() {
    view.SetActive(false);
    grid->SetDataSource(nullptr);
  }
  static TDateTime Start() { return EncodeDate(2026, 3, 2); }

  // The tables come first so that they outlive the datasets reading them. grid and chart below are
  // raw pointers because the form owns them.
  std::unique_ptr<TOVRAMTable> resourceTable;
  std::unique_ptr<TOVRAMTable> loadTable;
  TOVMemoryDataset resources{nullptr};
  TOVMemoryDatasetBucketer buckets{nullptr};
  TDataSource resourceSource{nullptr};
  TDataSource bucketSource{nullptr};
  TForm form{nullptr};
  TOVDBGrid* grid;
  TOVChart* chart;
  TOVChartView view{nullptr};

 private:
  TOVSeriesDefinition* AddDefinition(const QString& name, TOVSeriesMode mode) {
    TOVSeriesDefinition* definition = view.SeriesDefinitions()->Add();
    definition->SetName(name);
    definition->SeriesMode = mode;
    definition->XField = "start";
    definition->YField = "Load";
    return definition;
  }
};
