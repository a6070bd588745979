#pragma once
// Series: points made of named value lists kept aligned (X, Y and any list a
// series or its companion adds), with a label and colour per point, a point
// symbol, marks and the virtual drawing and hit-test steps that the system's
// series override. TLineSeries and TPointSeries are the line and point bases,
// TBarSeries, TBubbleSeries and TPieSeries the bar, bubble and pie bases.

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QFont>
#include <memory>
#include <vector>

#include "platform/com/Unknown.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class QPainter;
class TChartAxis;
class TChartSeries;
class TCustomChart;

// The colour of a point that takes its series' colour.
constexpr TColor clTeeColor = clDefault;

enum TChartListOrder { loNone, loAscending, loDescending };

// One value per point. A list belongs to its series, which frees it; every
// add appends the list's TempValue for the new point unless set otherwise.
class OVORVANE20_EXPORT TChartValueList {
 public:
  TChartValueList(TChartSeries* owner, const QString& name);

  TChartSeries* Owner() const { return m_owner; }
  const QString& Name() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  bool DateTime() const { return m_dateTime; }
  void SetDateTime(bool value) { m_dateTime = value; }
  TChartListOrder Order() const { return m_order; }
  void SetOrder(TChartListOrder order) { m_order = order; }
  double TempValue = 0;

  int Count() const { return int(m_values.size()); }
  // Outside 0 to Count - 1 reads give 0 and writes do nothing.
  double Value(int index) const;
  void SetValue(int index, double value);
  double MaxValue() const;
  double MinValue() const;
  const std::vector<double>& Values() const { return m_values; }

 private:
  friend class TChartSeries;
  TChartSeries* m_owner;
  QString m_name;
  bool m_dateTime = false;
  TChartListOrder m_order = loNone;
  std::vector<double> m_values;
};

enum TSeriesPointerStyle {
  psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot
};

class OVORVANE20_EXPORT TSeriesPointer {
 public:
  bool Visible = false;
  bool Draw3D = true;  // symbols get depth in a 3-D chart
  TSeriesPointerStyle Style = psRectangle;
  int HorizSize = 4;
  int VertSize = 4;
  TColor PenColor = clBlack;
  int PenWidth = 1;
  Qt::PenStyle PenStyle = Qt::SolidLine;
  TColor BrushColor = clTeeColor;  // the point's colour
  bool InflateMargins = true;
  // Draws the symbol centred at (x, y) in colour.
  void Draw(QPainter& painter, int x, int y, const QColor& color, TSeriesPointerStyle style) const;
  // As Draw, with a darker copy depth pixels behind (right and up) joined to
  // the front symbol; depth 0 draws flat.
  void Draw(QPainter& painter, int x, int y, const QColor& color, TSeriesPointerStyle style, int depth) const;
  // The symbol centred at (x, y) with half sizes h and v in the painter's pen
  // and brush (the line styles in the pen).
  static void DrawShape(QPainter& painter, int x, int y, int h, int v, TSeriesPointerStyle style);
  // As DrawShape, with copies depth pixels behind (right and up) in a darker
  // brush when Draw3D; depth 0 draws flat.
  void DrawShape(QPainter& painter, int x, int y, int h, int v, TSeriesPointerStyle style, int depth) const;
};

// The hatch that marks selected bars, bubbles and slices.
OVORVANE20_EXPORT QBrush DiagCrossBrush(const QColor& color);
// True when (px, py) lies in the box of (x0, y0)-(x1, y1) within about one
// pixel of the line through them.
OVORVANE20_EXPORT bool PointInLine(int px, int py, int x0, int y0, int x1, int y1);

// One object reference per point, kept aligned with the points like the
// value lists; the series owns the list, never the objects.
class OVORVANE20_EXPORT TChartObjectList {
 public:
  TChartObjectList(TChartSeries* owner, const QString& name);
  const QString& Name() const { return m_name; }
  TObject* TempObject = nullptr;  // what an add appends
  int Count() const { return int(m_objects.size()); }
  // Outside 0 to Count - 1 reads give nullptr and writes do nothing.
  TObject* Object(int index) const;
  void SetObject(int index, TObject* object);

 private:
  friend class TChartSeries;
  QString m_name;
  std::vector<TObject*> m_objects;
};

struct OVORVANE20_EXPORT TSeriesMarks {
  bool Visible = false;
  QFont Font;
};

struct TChartPen {
  bool Visible = true;
  TColor Color = clBlack;
  int Width = 1;
  Qt::PenStyle Style = Qt::SolidLine;
};

enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis };

// A reference to a series that reads as nullptr once the series is destroyed.
class OVORVANE20_EXPORT TSeriesRef {
 public:
  TSeriesRef() = default;
  TSeriesRef(TChartSeries* series);
  TChartSeries* Get() const { return m_alive.expired() ? nullptr : m_series; }
  // The stored address even when the series is gone: for comparisons only.
  TChartSeries* Raw() const { return m_series; }

 private:
  TChartSeries* m_series = nullptr;
  std::weak_ptr<void> m_alive;
};

class OVORVANE20_EXPORT TChartSeries : public TComponent {
  OV_CLASS(TChartSeries, TComponent)
 public:
  explicit TChartSeries(TComponent* owner);
  ~TChartSeries() override;

  TCustomChart* ParentChart() const { return m_chart; }
  // Adds the series to the chart's list (taking it from its former chart).
  void SetParentChart(TCustomChart* chart);

  bool Active() const { return m_active; }
  void SetActive(bool active);
  const QString& Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  bool ShowInLegend() const { return m_showInLegend; }
  void SetShowInLegend(bool show) { m_showInLegend = show; }
  TColor SeriesColor() const { return m_color; }
  void SetSeriesColor(TColor color);
  Qt::CursorShape Cursor() const { return m_cursor; }
  void SetCursor(Qt::CursorShape cursor) { m_cursor = cursor; }
  TSeriesMarks& Marks() { return m_marks; }

  TVertAxis VertAxis() const { return m_vertAxis; }
  void SetVertAxis(TVertAxis axis) { m_vertAxis = axis; }
  THorizAxis HorizAxis() const { return m_horizAxis; }
  void SetHorizAxis(THorizAxis axis) { m_horizAxis = axis; }
  // A custom vertical axis of the chart (VertAxis becomes aCustomVertAxis).
  void SetCustomVertAxis(TChartAxis* axis);
  TChartAxis* GetVertAxis() const;
  TChartAxis* GetHorizAxis() const;
  bool UsesAxis(const TChartAxis* axis) const;
  // The series' place in the chart's list (its depth in 3-D).
  int ZOrder() const;

  // Values.
  TChartValueList& XValues() { return *m_xValues; }
  TChartValueList& YValues() { return *m_yValues; }
  const TChartValueList& XValues() const { return *m_xValues; }
  const TChartValueList& YValues() const { return *m_yValues; }
  // Every list in creation order, X and Y first.
  const std::vector<std::unique_ptr<TChartValueList>>& ValuesLists() const { return m_lists; }
  TChartValueList* ValueList(const QString& name) const;
  TChartObjectList* ObjectList(const QString& name) const;
  int Count() const { return m_xValues->Count(); }
  // Adds a point in X order when XValues is ascending; returns its index.
  int AddXY(double x, double y, const QString& label = {}, TColor color = clTeeColor);
  int Add(double y, const QString& label = {}, TColor color = clTeeColor);
  virtual void Delete(int index);
  virtual void Clear();
  // Sorts all points by X (stable), keeping every list aligned.
  void SortByX();
  // Sorts all points by one of the series' lists (stable; loNone keeps the
  // order), keeping every list aligned.
  void SortBy(const TChartValueList& list, TChartListOrder order);
  QString XLabel(int index) const;
  TColor ValueColor(int index) const;  // the point's own colour or the series'
  void SetValueColor(int index, TColor color);

  // Extent of the values, for the axes; virtual so a series may widen them.
  virtual double MaxXValue() const;
  virtual double MinXValue() const;
  virtual double MaxYValue() const;
  virtual double MinYValue() const;
  // Pixels the series needs left and right of the plotting rectangle.
  virtual void CalcHorizMargins(int& left, int& right);
  // Whether the series may take its points from the other one.
  virtual bool IsValidSourceOf(const TChartSeries* series) const { return series != this; }

  virtual int CalcXPos(int index) const;
  virtual int CalcYPos(int index) const;
  int CalcXPosValue(double value) const;
  int CalcYPosValue(double value) const;
  // The index range of points inside the horizontal axis' limits.
  void CalcFirstLastVisibleIndex(int& first, int& last) const;

  // Drawing: DrawAllValues calls DrawValue for each point in range, then the
  // marks.
  virtual void DrawAllValues(QPainter& painter);
  virtual void DrawValue(QPainter& painter, int index) {}
  // DrawMark for each point from first to last, in the marks' font.
  void DrawMarks(QPainter& painter, int first, int last);
  virtual void DrawMark(QPainter& painter, int index, const QString& text, QPoint position);
  // The index of the point at the pixel, or -1.
  virtual int Clicked(int x, int y) const { return -1; }
  // The colour of the series in a legend symbol.
  virtual TColor LegendColor() const { return m_color; }

  // A companion object that the series keeps for its whole life (the
  // system's series put their interface object here).
  IUnknown* Companion() const { return m_companion.get(); }
  void SetCompanion(IUnknown* companion) { m_companion = companion; }

  void Repaint();
  std::weak_ptr<void> LifeToken() const { return m_alive; }

  // The pixel (x, y) at the series' depth.
  QPoint Project(int x, int y) const;

 protected:
  // A further value list, freed with the series.
  friend class TChartValueList;
  friend class TChartObjectList;
  friend class TCustomChart;
  void AddValueList(TChartValueList* list);
  // The depth of the series in a 3-D chart, 0 in a flat one.
  int SeriesZ() const;
  int InsertPoint(int index);

 private:
  TCustomChart* m_chart = nullptr;
  bool m_active = true;
  QString m_title;
  bool m_showInLegend = true;
  TColor m_color = clRed;
  Qt::CursorShape m_cursor = Qt::ArrowCursor;
  TSeriesMarks m_marks;
  TVertAxis m_vertAxis = aLeftAxis;
  THorizAxis m_horizAxis = aBottomAxis;
  TChartAxis* m_customVertAxis = nullptr;
  std::vector<std::unique_ptr<TChartValueList>> m_lists;
  std::vector<std::unique_ptr<TChartObjectList>> m_objectLists;
  TChartValueList* m_xValues = nullptr;
  TChartValueList* m_yValues = nullptr;
  std::vector<QString> m_labels;
  std::vector<TColor> m_colors;
  ComPtr<IUnknown> m_companion;
  std::shared_ptr<void> m_alive = std::make_shared<char>();
};

// Points with a symbol each, joined by a line in TLineSeries.
class OVORVANE20_EXPORT TCustomSeries : public TChartSeries {
  OV_CLASS(TCustomSeries, TChartSeries)
 public:
  explicit TCustomSeries(TComponent* owner);

  TSeriesPointer& Pointer() { return m_pointer; }
  const TSeriesPointer& Pointer() const { return m_pointer; }
  bool LineVisible() const { return m_lineVisible; }
  void SetLineVisible(bool visible) { m_lineVisible = visible; }
  int LinePenWidth() const { return m_lineWidth; }
  void SetLinePenWidth(int width) { m_lineWidth = width; }

  void DrawAllValues(QPainter& painter) override;
  void DrawValue(QPainter& painter, int index) override;
  virtual void DrawPointer(QPainter& painter, int x, int y, TColor color, int index);
  int Clicked(int x, int y) const override;
  // True when (x, y) hits the symbol of point i drawn at (x0, y0); here
  // within the pointer's half sizes.
  virtual bool ClickedPointer(int index, int x0, int y0, int x, int y) const;
  void CalcHorizMargins(int& left, int& right) override;

 protected:
  // The first point in range, while the pointer is visible, whose
  // ClickedPointer hits (x, y) at its position at the series' depth; -1.
  int ClickedFirstPointer(int x, int y) const;

 private:
  TSeriesPointer m_pointer;
  bool m_lineVisible = true;
  int m_lineWidth = 1;
};

class OVORVANE20_EXPORT TLineSeries : public TCustomSeries {
  OV_CLASS(TLineSeries, TCustomSeries)
 public:
  explicit TLineSeries(TComponent* owner) : TCustomSeries(owner) {}
};

class OVORVANE20_EXPORT TPointSeries : public TCustomSeries {
  OV_CLASS(TPointSeries, TCustomSeries)
 public:
  explicit TPointSeries(TComponent* owner);
};

enum TMultiBar { mbNone, mbSide, mbStacked };

// Vertical bars from the origin (0) to each value, BarWidthPercent of the
// room per point, or CustomBarWidth pixels when set. Side by side, the active
// series of the same class share the room in chart order; stacked, each bar
// stands on those of the stacked series before it at the same X on its axis.
class OVORVANE20_EXPORT TBarSeries : public TChartSeries {
  OV_CLASS(TBarSeries, TChartSeries)
 public:
  explicit TBarSeries(TComponent* owner);

  int BarWidthPercent() const { return m_barWidthPercent; }
  void SetBarWidthPercent(int percent) { m_barWidthPercent = percent; }
  int CustomBarWidth() const { return m_customBarWidth; }
  void SetCustomBarWidth(int width) { m_customBarWidth = width; }
  TMultiBar MultiBar() const { return m_multiBar; }
  void SetMultiBar(TMultiBar multiBar) { m_multiBar = multiBar; }
  bool SideMargins() const { return m_sideMargins; }
  void SetSideMargins(bool sideMargins) { m_sideMargins = sideMargins; }

  // The series laid side by side with this one (itself included, 1 when
  // not side by side) and this one's place among them.
  int SideSeriesCount() const;
  int SideIndex() const;
  // The bar width in pixels.
  int BarWidth() const;
  // The left X of bar i.
  int CalcXPos(int index) const override;
  // The pixel of the origin on the vertical axis.
  int OriginPos() const;
  // The value bar i stands on: 0 unless stacked, else the sum of the values
  // at its X of the stacked series before it (all of them, itself included,
  // with sumAll).
  double PointOrigin(int index, bool sumAll) const;
  QRect BarRect(int index) const;
  // The vertical extent includes the origin.
  double MaxYValue() const override;
  double MinYValue() const override;

  void DrawValue(QPainter& painter, int index) override;
  int Clicked(int x, int y) const override;
  void CalcHorizMargins(int& left, int& right) override;

 private:
  int m_barWidthPercent = 70;
  int m_customBarWidth = 0;
  TMultiBar m_multiBar = mbSide;
  bool m_sideMargins = true;
};

// Horizontal bars: each point's value (its Y value, as Add stores it) runs
// along the horizontal axis from 0, its index (its X value) along the
// vertical one. The active horizontal bar series of a chart share the band
// of an index, the first at the top. Marks show the value at the bar's end.
class OVORVANE20_EXPORT THorizBarSeries : public TChartSeries {
  OV_CLASS(THorizBarSeries, TChartSeries)
 public:
  explicit THorizBarSeries(TComponent* owner);

  int BarWidthPercent() const { return m_barWidthPercent; }
  void SetBarWidthPercent(int percent) { m_barWidthPercent = percent; }
  // The length of the line from a bar's end to its mark.
  int MarksArrowLength = 8;

  int SideSeriesCount() const;
  int SideIndex() const;
  // The bar height in pixels.
  int BarHeight() const;
  QRect BarRect(int index) const;
  // The value runs horizontally: its extent (with 0) is the X extent, the
  // indexes the Y one.
  double MaxXValue() const override;
  double MinXValue() const override;
  double MaxYValue() const override;
  double MinYValue() const override;

  void DrawAllValues(QPainter& painter) override;
  void DrawValue(QPainter& painter, int index) override;
  int Clicked(int x, int y) const override;

 private:
  int m_barWidthPercent = 70;
};

// Points with a radius (in vertical axis units), drawn as circles, squared
// (the vertical size both ways) by default.
class OVORVANE20_EXPORT TBubbleSeries : public TPointSeries {
  OV_CLASS(TBubbleSeries, TPointSeries)
 public:
  explicit TBubbleSeries(TComponent* owner);

  TChartValueList& RadiusValues() { return *m_radius; }
  const TChartValueList& RadiusValues() const { return *m_radius; }
  bool Squared() const { return m_squared; }
  void SetSquared(bool squared) { m_squared = squared; }
  int AddBubble(double x, double y, double radius, const QString& label = {}, TColor color = clTeeColor);

  void DrawValue(QPainter& painter, int index) override;
  int Clicked(int x, int y) const override;
  // True when (x, y) hits the symbol of point i centred at (x0, y0).
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;
  // The factor on the drawn and hit radius.
  virtual double RadiusRatio() const { return 1.0; }

 private:
  TChartValueList* m_radius;
  bool m_squared = true;
};


// The slices a pie gathers into one "Other" slice: none, those under a
// per cent of the total, or those under a value.
enum TPieOtherStyle { poNone, poBelowPercent, poBelowValue };

struct TPieOtherSlice {
  TPieOtherStyle Style = poNone;
  double Value = 0;
  QString Text = QStringLiteral("Other");
  TColor Color = clGray;
};

// A slice as drawn: a point of the series, or the "Other" slice (Index -1).
struct TPieSlice {
  int Index = -1;
  double Value = 0;
  QString Label;
  TColor Color = clGray;
};

// Slices of a circle (Circled) or of an ellipse filling the plotting
// rectangle, one per Y value, clockwise from twelve o'clock.
class OVORVANE20_EXPORT TPieSeries : public TChartSeries {
  OV_CLASS(TPieSeries, TChartSeries)
 public:
  explicit TPieSeries(TComponent* owner);

  TChartPen& PiePen() { return m_piePen; }
  bool Circled() const { return m_circled; }
  void SetCircled(bool circled) { m_circled = circled; }
  TPieOtherSlice& OtherSlice() { return m_otherSlice; }
  // The format of the slices' values (FormatFloat's).
  const QString& ValueFormat() const { return m_valueFormat; }
  void SetValueFormat(const QString& format) { m_valueFormat = format; }
  // The slices in point order, the gathered ones last as one "Other" slice.
  std::vector<TPieSlice> Slices() const;
  // The rectangle the pie fills: a square when Circled.
  QRect PieRect() const;
  // Start and span of drawn slice i (of Slices) in sixteenths of a degree (Qt's angles).
  void SliceAngles(int index, int& start, int& span) const;

  double MaxXValue() const override { return 0; }
  double MinXValue() const override { return 0; }
  void DrawAllValues(QPainter& painter) override;
  // Draws slice i of Slices with the painter's pen and brush.
  virtual void DrawPie(QPainter& painter, int index);
  // The point of the slice under the pixel; -1 outside and on the "Other" slice.
  int Clicked(int x, int y) const override;

 private:
  TChartPen m_piePen;
  bool m_circled = true;
  TPieOtherSlice m_otherSlice;
  QString m_valueFormat = QStringLiteral("#,##0.###");
};
