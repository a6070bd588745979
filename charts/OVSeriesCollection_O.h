#pragma once
// Series definitions of the chart view: which series class, which fields of
// its datasets give the points, titles and colours, how many series, and the
// stored settings of the series class (SeriesOptions: "TPF0", the class name,
// then the published properties that differ from their defaults).

#include <functional>
#include <memory>

#include "charts/OVChartUtils_UNT.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Streams.h"

class TDataSource;
class TField;
class TOVChart;
class TOVChartView;
class TOVSeriesDefinition;

enum TOVSeriesClass { ovscLine, ovscBar, ovscBubble, ovscGantt, ovscTransaction };
enum TOVSeriesMode { ovsmFunction, ovsmMultiple, ovsmSingle };
enum TOVSeriesFunctionType { ovsctSum, ovsctAverage };
enum TOVGetTitleMethod { ovnmHardCoded, ovnmTitleField, ovnmGetTitleEvent };
enum TOVGetColorMethod {
  ovcmHardCoded,
  ovcmGenerateWithIdField,
  ovcmSeriesColorField,
  ovcmValueColorField,
  ovcmSeriesColorEvent,
  ovcmValueColorEvent
};

using TOVGetTitleEvent = std::function<void(TOVSeriesDefinition* sender, QString& title)>;
using TOVGetColorEvent = std::function<void(TOVSeriesDefinition* sender, TChartSeries* series, TColor& color)>;
using TOVSeriesEvent = std::function<void(TOVChartView* sender, TChartSeries* series)>;
using TOVGetSeriesVisibilityEvent =
    std::function<void(TOVSeriesDefinition* sender, TChartSeries* series, int32_t seriesRowId, bool& visible)>;

// What the chart view attaches to each series it makes (the series' user
// data); owned by the view.
class OVORVANE20_EXPORT TOVSeriesInfo : public TObject {
  OV_CLASS(TOVSeriesInfo, TObject)
 public:
  TOVSeriesInfo(int32_t seriesRowId, TOVSeriesDefinition* definition)
      : SeriesRowId(seriesRowId), Definition(definition) {}
  int32_t SeriesRowId;
  TOVSeriesDefinition* Definition;
  bool Visible = true;
};

// The series information of a series made by a chart view, or nullptr.
OVORVANE20_EXPORT TOVSeriesInfo* SeriesInfoOf(TChartSeries* series);

class OVORVANE20_EXPORT TOVSeriesDefinition : public TCollectionItem {
  OV_CLASS(TOVSeriesDefinition, TCollectionItem)
 public:
  explicit TOVSeriesDefinition(TCollection* collection);
  ~TOVSeriesDefinition() override;

  const QString& Name() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  QString DisplayName() const override { return m_name; }
  TOVSeriesClass SeriesClass() const { return m_seriesClass; }
  // A change refills SeriesOptions with the new class' defaults.
  void SetSeriesClass(TOVSeriesClass seriesClass);
  bool Visible() const { return m_visible; }
  // Shows or hides the definition's series (those hidden by
  // OnGetSeriesVisibility stay hidden).
  void SetVisible(bool visible);
  // Stores the colour in the settings; ovcmHardCoded recolours the series.
  void SetColor(TColor color);

  TOVSeriesMode SeriesMode = ovsmFunction;
  TOVSeriesFunctionType FunctionType = ovsctSum;
  QString XField, YField, X2Field, Y2Field, TitleField, ColorField, XLabelField;
  bool AllowNullValues = false;
  double Null = 0;
  bool ShowInLegend = true;
  QString Title;
  bool AllowInfinite = false;
  double Infinite = 0;
  bool CanSelect = true;
  TOVGetTitleMethod GetTitleMethod = ovnmHardCoded;
  TOVGetColorMethod GetColorMethod = ovcmHardCoded;
  TVertAxis VerticalAxis = aLeftAxis;
  TOVGetTitleEvent OnGetTitle;
  TOVGetColorEvent OnGetColor;
  TOVSeriesEvent OnAfterSeriesCreate;
  TOVGetSeriesVisibilityEvent OnGetSeriesVisibility;

  TMemoryStream& SeriesOptions() { return m_seriesOptions; }
  // A new series of the class with the stored settings, on no chart; a
  // stream of another class raises EInvalidCast.
  TChartSeries* CreateSeriesInstance();
  const TClass& GetSeriesClassType() const;
  QString GetSeriesName() const;

  // Fields looked up by name on first use, kept until InitFields.
  TField* XFieldObject();
  TField* YFieldObject();
  TField* X2FieldObject();
  TField* Y2FieldObject();
  TField* XLabelFieldObject();
  TField* TitleFieldObject();
  // In the series dataset (ovcmSeriesColorField) or the data dataset
  // (ovcmValueColorField); nullptr for the other methods.
  TField* ColorFieldObject();
  void InitFields();

  // The series made for this definition in the current drawing (not owned).
  TOVSeriesList& SeriesList() { return m_seriesList; }
  // The last series with that series row id, or nullptr.
  TChartSeries* GetSeriesById(int32_t seriesRowId) const;
  // The series the chart view's calculation adds to.
  TChartSeries* CurrentSeries = nullptr;

  void DefineProperties(TFiler& filer) override;
  void ReadSeriesOptions(TStream& stream);
  void WriteSeriesOptions(TStream& stream);

 private:
  TOVChartView* View() const;
  TField* DataField(TField*& slot, const QString& name);
  TField* SeriesField(TField*& slot, const QString& name);
  void WriteOptionsOf(TChartSeries& series);

  QString m_name;
  TOVSeriesClass m_seriesClass = ovscLine;
  bool m_visible = true;
  TColor m_lastColor = 0;
  TMemoryStream m_seriesOptions;
  TOVSeriesList m_seriesList;
  TField* m_xField = nullptr;
  TField* m_yField = nullptr;
  TField* m_x2Field = nullptr;
  TField* m_y2Field = nullptr;
  TField* m_xLabelField = nullptr;
  TField* m_titleField = nullptr;
  TField* m_colorField = nullptr;
};

class OVORVANE20_EXPORT TOVSeriesDefinitions : public TCollection {
  OV_CLASS(TOVSeriesDefinitions, TCollection)
 public:
  explicit TOVSeriesDefinitions(TOVChartView* view);
  TOVSeriesDefinition* Add() { return static_cast<TOVSeriesDefinition*>(TCollection::Add()); }
  TOVSeriesDefinition* Items(int index) const { return static_cast<TOVSeriesDefinition*>(TCollection::Items(index)); }
  TPersistent* Owner() const override;
  TOVChartView* View() const { return m_view; }
  TOVChart* GetChart() const;
  TDataSource* GetSeriesDatasource() const;
  TDataSource* GetSeriesDataDataSource() const;

 private:
  TOVChartView* m_view;
};

inline double CumulValues(double a, double b) { return a + b; }
