#pragma once
// The chart engine on QPainter: a chart control with title, foot, legend,
// walls, panel colour or gradient and an orthogonal pseudo-3-D view, four
// axes plus depth and custom axes, a list of series (not owned), rubber-band
// zoom with a virtual CalcZoomPoints and UndoZoom, panning that asks
// OnAllowScroll, and the part under a pixel. It paints the same picture on
// itself, on a QImage or on any paint device (printer, PDF writer).
//
// Zoom: drag with the left button towards the lower right; dragging towards
// the upper left undoes the zoom. Panning: drag with the right button.

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <vector>

#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Controls.h"

class QContextMenuEvent;
class QPaintDevice;

enum TChartClickedPartStyle { cpNone, cpLegend, cpAxis, cpSeries, cpTitle, cpFoot, cpChartRect };

struct TChartClickedPart {
  TChartClickedPartStyle Part = cpNone;
  int PointIndex = -1;
  TChartSeries* ASeries = nullptr;
  TChartAxis* AAxis = nullptr;
};

struct TChartTitle {
  QStringList Text;
  QFont Font;
  QColor FontColor = Qt::blue;
  bool Visible = true;
  QRect Rect;  // where it was drawn last
};

struct TChartWall {
  TColor Color = clWhite;
  int Size = 0;
  bool Dark3D = true;
  bool Transparent = false;  // brush clear
};

enum TGradientDirection {
  gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft
};

struct TChartGradient {
  bool Visible = false;
  TColor StartColor = clWhite;
  TColor EndColor = clYellow;
  TGradientDirection Direction = gdTopBottom;
};

// Rotation, elevation and perspective are kept only: the view is drawn
// orthogonal, offset by the depth.
struct TView3DOptions {
  bool ZoomText = true;
  int Zoom = 100;
  int HorizOffset = 0;
  int VertOffset = 0;
  bool Orthogonal = true;
  int Rotation = 345;
  int Elevation = 345;
  int Perspective = 15;
};

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues };
// What a values legend line shows beside the point's label: nothing, its
// value or its share of the total in per cent, before or after the label.
enum TLegendTextStyle { ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent };

// Series lists one line per series; values one line per point of the first
// active series; auto lists values when the only series is a pie.
struct TChartLegend {
  bool Visible = true;
  TLegendAlignment Alignment = laRight;
  TLegendStyle LegendStyle = lsAuto;
  int ColorWidth = 12;  // the colour box, in pixels
  TColor Color = clWhite;
  TColor FontColor = clBlack;
  // A side legend's top in per cent of the chart's height; -1 centres it.
  int TopPos = -1;
  TLegendTextStyle TextStyle = ltsPlain;
  // The lines last to first.
  bool Inverted = false;
  QFont Font;
  QRect Rect;  // where it was drawn last
};

struct TChartZoom {
  bool Allow = true;
  int MinimumPixels = 16;
  bool Active = false;  // a rectangle is being dragged
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };

using TChartNotifyEvent = std::function<void(TCustomChart* sender)>;
using TChartAllowScrollEvent = std::function<void(TChartAxis* axis, double& newMin, double& newMax, bool& allow)>;
// The text of legend line index (a series or a value by the style).
using TChartGetLegendTextEvent =
    std::function<void(TCustomChart* sender, TLegendStyle style, int index, QString& text)>;
using TChartClickSeriesEvent = std::function<void(TCustomChart* sender, TChartSeries* series, int valueIndex,
                                                  TMouseButton button, TShiftState shift, int x, int y)>;

class OVORVANE20_EXPORT TCustomChart : public TCustomControl {
  OV_CLASS(TCustomChart, TWinControl)
 public:
  explicit TCustomChart(TComponent* owner, QWidget* parent = nullptr);
  ~TCustomChart() override;

  // Axes.
  TChartAxis* LeftAxis() const { return m_axes[akLeft].get(); }
  TChartAxis* RightAxis() const { return m_axes[akRight].get(); }
  TChartAxis* TopAxis() const { return m_axes[akTop].get(); }
  TChartAxis* BottomAxis() const { return m_axes[akBottom].get(); }
  TChartAxis* DepthAxis() const { return m_axes[akDepth].get(); }
  // A custom axis, owned by the chart.
  TChartAxis* AddCustomAxis();
  int CustomAxisCount() const { return int(m_customAxes.size()); }
  TChartAxis* CustomAxis(int index) const { return m_customAxes.at(size_t(index)).get(); }
  // The four axes, then depth and custom axes.
  std::vector<TChartAxis*> Axes() const;

  // Series, drawn first to last (the last in front).
  int SeriesCount() const { return int(m_series.size()); }
  TChartSeries* Series(int index) const { return m_series.at(size_t(index)); }
  int SeriesIndexOf(const TChartSeries* series) const;
  void AddSeries(TChartSeries* series);
  void RemoveSeries(TChartSeries* series);
  void ExchangeSeries(int a, int b);
  void RemoveAllSeries();

  // Look.
  TChartTitle& Title() { return m_title; }
  TChartTitle& Foot() { return m_foot; }
  TChartLegend& Legend() { return m_legend; }
  // The style the legend draws in: lsAuto resolved.
  TLegendStyle LegendStyleInUse() const;
  int LegendLineCount() const;
  // The text, colour of the box, of legend line index, after OnGetLegendText.
  QString LegendText(int index) const;
  TColor LegendLineColor(int index) const;
  TChartWall& LeftWall() { return m_leftWall; }
  TChartWall& BottomWall() { return m_bottomWall; }
  TChartWall& BackWall() { return m_backWall; }
  TChartGradient& Gradient() { return m_gradient; }
  TView3DOptions& View3DOptions() { return m_view3DOptions; }
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  bool View3D() const { return m_view3D; }
  void SetView3D(bool view3D);
  int Chart3DPercent() const { return m_chart3DPercent; }
  void SetChart3DPercent(int percent);
  bool ClipPoints = true;
  int MaxPointsPerPage = 0;
  bool ScaleLastPage = true;
  int MarginLeft = 3, MarginTop = 4, MarginRight = 3, MarginBottom = 4;  // per cent
  bool ParentFont() const { return m_parentFont; }
  void SetParentFont(bool parentFont) { m_parentFont = parentFont; }

  // Zoom and panning.
  TChartZoom& Zoom() { return m_zoom; }
  TPanningMode AllowPanning = pmBoth;
  // Zooms the axes to the pixel rectangle and raises OnZoom.
  void ZoomRect(const QRect& rect);
  // Applies the rectangle in Zoom() (X0, Y0, X1, Y1) to the axes.
  virtual void CalcZoomPoints();
  // ResetZoom, then OnUndoZoom.
  virtual void UndoZoom();
  // Every axis back as it was before the first zoom (automatic when there was
  // none), without an event.
  void ResetZoom();
  // Scrolls the axes by pixels as a pan would, each axis asking
  // OnAllowScroll (through DoAllowScroll).
  void ScrollBy(int dx, int dy);

  // Layout: the plotting rectangle and the 3-D depth of the last drawing
  // (or of CalculateLayout on the current size).
  QRect ChartRect() const { return m_chartRect; }
  // Room inside the plot, left and right, that the series ask for beside
  // their first and last values (half a bar group, a symbol): the horizontal
  // axes map their range between these margins.
  int SideMarginLeft() const { return m_sideMarginLeft; }
  int SideMarginRight() const { return m_sideMarginRight; }
  void SetChartRect(const QRect& rect) { m_chartRect = rect; }
  int Width3D() const { return m_width3D; }
  int Height3D() const { return m_height3D; }
  // The depth of one series in 3-D.
  int SeriesDepth() const;
  // The pixel of (x, y) at depth z: moved right and up by the depth.
  QPoint Calculate3DPosition(int x, int y, int z) const;
  void CalculateLayout();
  bool AxisShown(const TChartAxis* axis) const;

  // The part at the pixel, the series tried from the last to the first.
  TChartClickedPart CalcClickedPart(QPoint pos) const;

  // Painting.
  void Draw(QPainter& painter, const QRect& rect);
  QImage TeeCreateBitmap(QColor background = Qt::white) const;
  void CopyToClipboardBitmap() const;
  // The chart on a page of any paint device, filling rect (device pixels).
  void PrintPartial(QPaintDevice& device, const QRect& rect);
  // The painter of the drawing under way, for drawing events; nullptr
  // outside a drawing.
  QPainter* Canvas() const { return m_painter; }
  // Cancels the zoom or pan under way (from a click handler, say); the
  // mouse steps then only track the pointer.
  void CancelMouse();

  TChartNotifyEvent OnAfterDraw;
  TChartNotifyEvent OnBeforeDrawSeries;
  TChartNotifyEvent OnBeforeDrawAxes;
  TChartAllowScrollEvent OnAllowScroll;
  TChartNotifyEvent OnZoom;
  TChartNotifyEvent OnUndoZoom;
  TChartNotifyEvent OnScroll;
  TChartClickSeriesEvent OnClickSeries;
  TChartGetLegendTextEvent OnGetLegendText;
  TChartNotifyEvent OnDblClick;

 protected:
  // The plotting rectangle and the axes' pixels for the drawing rectangle.
  virtual void CalcAxisRect();
  // Drawing steps around the series; the defaults raise the events.
  virtual void DoBeforeDrawSeries();
  virtual void DoAfterDraw();
  // One axis' pan step: OnAllowScroll may change or refuse it.
  virtual void DoAllowScroll(TChartAxis* axis, double& newMin, double& newMax, bool& allow);
  // Drawn on the control only, over the picture (rubber band, flashes).
  virtual void DrawOverlay(QPainter& painter);
  virtual void ParentFontChanged(const QFont& font) {}
  // Mouse steps of the zoom, panning and series clicks, then the control's.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  virtual void MouseLeave() {}

  void paintEvent(QPaintEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TChartSeries;
  friend class TChartContextFilter;
  void SeriesDestroyed(TChartSeries* series);
  void DrawBackground(QPainter& painter, const QRect& rect);
  void DrawWalls(QPainter& painter);
  void DrawTitles(QPainter& painter);
  void DrawLegend(QPainter& painter);
  void LayoutTitlesAndLegend(QRect& rect);
  // The series of a values legend; nullptr for a series legend.
  TChartSeries* LegendValueSeries() const;
  std::vector<TChartSeries*> LegendSeries() const;
  void CalculateLayout(const QRect& drawRect);

  std::unique_ptr<TChartAxis> m_axes[5];
  std::vector<std::unique_ptr<TChartAxis>> m_customAxes;
  std::vector<TChartSeries*> m_series;
  TChartTitle m_title;
  TChartTitle m_foot;
  TChartLegend m_legend;
  TChartWall m_leftWall;
  TChartWall m_bottomWall;
  TChartWall m_backWall;
  TChartGradient m_gradient;
  TView3DOptions m_view3DOptions;
  TColor m_color = clBtnFace;
  bool m_view3D = true;
  int m_chart3DPercent = 15;
  bool m_parentFont = true;
  TChartZoom m_zoom;
  QRect m_drawRect;
  QRect m_chartRect;
  int m_sideMarginLeft = 0, m_sideMarginRight = 0;
  int m_width3D = 0;
  int m_height3D = 0;
  QPainter* m_painter = nullptr;
  // Panning with the right button.
  bool m_panning = false;
  bool m_panned = false;
  QPoint m_panFrom;
  // The context menu of a right press waits for the release, so that a right
  // drag pans without popping the menu up.
  std::unique_ptr<QObject> m_contextFilter;
  std::unique_ptr<QContextMenuEvent> m_pendingContext;
  bool m_mouseCancelled = false;
  // The axes' scales before the first zoom, until it is undone.
  std::vector<std::pair<TChartAxis*, TChartAxisScale>> m_unzoomedScales;
};
