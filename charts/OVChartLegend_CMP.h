#pragma once
// The chart legend: a scroll box beside or under a business chart listing its
// active series shown in the legend, each as a symbol box and a label, in a
// row, a column or wrapped rows. It follows the chart after every drawing
// (chained into OnUpdateLegend), selects series on clicks (Ctrl toggles and
// Shift selects a range when the chart allows several), and in custom mode
// takes its entries from the owner's events.

#include <memory>

#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StringLists.h"

class TOVChart;
class TOVChartLegend;
class TOVLabel;

enum TOVLegendOrientation { ovloBoth, ovloHorizontal, ovloVertical };
enum TOVLegendShapeType {
  ovlstRectangle, ovlstSquare, ovlstCircle, ovlstTriangle, ovlstDownTriangle, ovlstCross, ovlstDiagCross, ovlstStar,
  ovlstRoundSquare, ovlstRoundRect, ovlstEllipse, ovlstLine, ovlstDiamond, ovlstHorzLine, ovlstVertLine
};

using TOVGetLegendCount = std::function<void(TObject* sender, int& count)>;
using TOVGetLegendInfo = std::function<void(TObject* sender, int index, QString& caption, TColor& color,
                                            TOVLegendShapeType& shapeType)>;

// The symbol box of an entry: a control that paints through OnPaint.
class OVORVANE20_EXPORT TOVLegendPaintBox : public TCustomControl {
  OV_CLASS(TOVLegendPaintBox, TWinControl)
 public:
  using TCustomControl::TCustomControl;
  std::function<void(QPainter& painter)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One entry: its symbol box and label in the legend, its colour and series.
class OVORVANE20_EXPORT TOVLegendInfo : public TObject {
  OV_CLASS(TOVLegendInfo, TObject)
 public:
  explicit TOVLegendInfo(TOVChartLegend* legend);
  ~TOVLegendInfo() override;

  QString GetCaption() const;
  void SetCaption(const QString& caption);
  TColor GetColor() const { return m_color; }
  void SetColor(TColor color);
  TOVLegendShapeType GetShapeType() const { return m_shapeType; }
  void SetShapeType(TOVLegendShapeType shapeType);
  void SetSelected(bool selected) { m_selected = selected; }
  bool GetVisible() const;
  void SetVisible(bool visible);
  int LegendIdx() const { return m_legendIdx; }
  void SetLegendIdx(int index);
  TChartSeries* Series() const { return m_series.Get(); }
  void SetSeries(TChartSeries* series) { m_series = series; }
  TOVLegendPaintBox* PaintBox() const { return m_paintBox; }
  TOVLabel* Label() const { return m_label; }

  void LegendMouseUp(TMouseButton button, TShiftState shift);
  void PaintBoxPaint(QPainter& painter);

 private:
  TOVChartLegend* m_legend;
  TColor m_color = clWhite;  // what the never shown shape held
  TOVLegendPaintBox* m_paintBox;
  TOVLabel* m_label;
  int m_legendIdx = 0;
  TSeriesRef m_series;
  TOVLegendShapeType m_shapeType = ovlstRectangle;
  bool m_selected = false;
};

// The entries: full texts (with their ordering prefix) and entry objects.
class OVORVANE20_EXPORT TOVLegendList : public TStringList {
  OV_CLASS(TOVLegendList, TStringList)
 public:
  explicit TOVLegendList(TOVChartLegend* legend) : m_legend(legend) {}
  ~TOVLegendList() override;

  TOVChartLegend* Legend() const { return m_legend; }
  void Refresh();
  void ClearLegendList();
  int GetLegendListCount() const { return Count(); }
  TOVLegendInfo* GetLegendInfo(int index) const { return static_cast<TOVLegendInfo*>(Objects(index)); }
  static QString ParseDisplayString(const QString& text);
  void SetLabelVisibility(bool visible);
  void SetLegendIdx();
  int GetVisibleCount() const;
  int GetLonguestStringLength() const;
  // Places each entry by the orientation.
  void SetVisibleLegend();
  void doOnGetLegendInfo();
  void MakeVisibleBySerieIdx(int seriesIndex);

 private:
  TOVChartLegend* m_legend;
};

class OVORVANE20_EXPORT TOVChartLegend : public TScrollBox {
  OV_CLASS(TOVChartLegend, TScrollBox)
 public:
  explicit TOVChartLegend(TComponent* owner, QWidget* parent = nullptr);
  ~TOVChartLegend() override;

  TOVChart* Chart() const { return m_chart; }
  void SetChart(TOVChart* chart);
  bool ColorShape() const { return m_colorShape; }
  void SetColorShape(bool value);
  bool Custom() const { return m_custom; }
  void SetCustom(bool value);
  TOVLegendOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TOVLegendOrientation value);
  TOVLegendList& LegendList() const { return *m_list; }
  int PenWidth = 1;
  bool Selection() const { return m_selection; }
  void SetSelection(bool value);
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool value);
  int HorizontalSpacing() const { return m_horizontalSpacing; }
  void SetHorizontalSpacing(int value);
  int VerticalSpacing() const { return m_verticalSpacing; }
  void SetVerticalSpacing(int value);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);

  TNotifyEvent OnClick;
  TOVGetLegendCount OnGetLegendCount;
  TOVGetLegendInfo OnGetLegendInfo;

  void Refresh();
  void AddSelected(TChartSeries* series);
  void RemoveSelected(TChartSeries* series);
  bool IsSelected(TChartSeries* series) const;
  void ToggleSelected(TChartSeries* series);
  void SelectTo(int index);
  void ClearSelectedList();
  // Default entry data for series index, then OnGetLegendInfo.
  void GetLegendInfo(int index, QString& caption, TColor& color, TOVLegendShapeType& shapeType);
  void ChartUpdateLegend(TOVChart* chart);
  void MakeVisible(int index);

  int SelectAnchor = 0;
  bool RefreshEnabled = true;
  bool LayoutIdle = true;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void EmptyAreaMouseUp(TMouseButton button, TShiftState shift);

  TOVChart* m_chart = nullptr;
  std::function<void(TOVChart*)> m_savedUpdateLegend;
  bool m_colorShape = true;
  bool m_custom = false;
  TOVLegendOrientation m_orientation = ovloHorizontal;
  bool m_selection = true;
  bool m_sorted = false;
  int m_horizontalSpacing = 4;
  int m_verticalSpacing = 8;
  TColor m_color = clBtnFace;
  std::unique_ptr<TOVLegendList> m_list;
};
