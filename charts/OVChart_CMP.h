#pragma once
// TOVChart, the business chart of the analyses: the chart engine plus a zoom
// that is refused when too small, an undo back to stored axis limits, limits
// with a visible window scrolled inside them, auto-move to a point with a
// flash, axis inflation for large point symbols, copying its data as text,
// the default popup-menu block, series order and colours, the parent's font
// face, the hooks that scroll bars and legends chain into, and the selection
// of series and points with the data marker, draggable reference lines and
// the chart's own hints.

#include <memory>

#include "charts/OVChartSeriesIntf_UNT.h"
#include "charts/OVStaticLine_O.h"
#include "platform/chart/Chart.h"
#include "platform/vcl/StringLists.h"

class TMenuItem;
class TOVHintWindow;
class TTimer;

enum TOVSelectMode { ovslNone, ovslPoints, ovslSameSeries, ovslSamePoints };
enum TOVAutoMoveMode { ovamNone, ovamHorizontal, ovamVertical, ovamBoth };
enum TOVMarkerSize { ovmzSmall, ovmzLarge };
enum TOVMarkerStyle { ovmsArrow, ovmsTriangle, ovmsDiamond };
enum TOVMarkerMode { ovmmHorizontal, ovmmVertical, ovmmLeft, ovmmRight, ovmmTop, ovmmBottom };
enum TOVDrawMode { ovdmBack, ovdmFront };

struct TOVChartInflateAxis {
  bool LeftInflate = false;
  bool RightInflate = false;
  bool TopInflate = false;
  bool BottomInflate = false;
};

struct TOVChartDefaultMenu {
  bool FindMarker = true;
  bool CopyBitmap = true;
  bool CopyData = false;
  bool Remove = false;
  bool RemoveAll = false;
  bool Setup = true;
};

struct TOVChartDataMarker {
  TOVMarkerMode Mode = ovmmHorizontal;
  TOVMarkerStyle Style = ovmsArrow;
  TOVMarkerSize Size = ovmzLarge;
  TColor Color = 65535;
  bool Visible = false;
};

class TOVChart;
using TOVChartNotifyEvent = std::function<void(TOVChart* sender)>;
using TOVChartBeforeZoomEvent =
    std::function<void(TOVChart* sender, TChartAxis* axis, double& newMin, double& newMax, bool& action)>;
using TOVAutoMoveEvent = std::function<void(TOVChart* sender, TChartSeries* series, int pointIndex, double& xValue,
                                            double& yValue, TOVAutoMoveMode& mode)>;
using TOVShowPointEvent = std::function<void(TOVChart* sender, TChartSeries* series, int pointIndex)>;
using TOVDrawDataMarkerEvent = std::function<void(TOVChart* sender, TChartSeries* series, int pointIndex,
                                                  double& xValue, double& yValue, TOVMarkerMode& mode)>;
using TOVChangeDataMarkerEvent = std::function<void(TOVChart* sender, TChartSeries* series, int pointIndex)>;
using TOVCopyDataToClipboardEvent = std::function<void(TOVChart* sender, TStrings& strings)>;
using TOVChartGetHintEvent = std::function<void(TOVChart* sender, TChartClickedPartStyle part, TChartAxis* axis,
                                                TChartSeries* series, int pointIndex, TStringList& hintLines)>;
using TOVChartGetHintControlEvent =
    std::function<void(TOVChart* sender, TWinControl*& control, TChartSeries* series, int pointIndex)>;

class OVORVANE20_EXPORT TOVChart : public TCustomChart {
  OV_CLASS(TOVChart, TCustomChart)
 public:
  explicit TOVChart(TComponent* owner, QWidget* parent = nullptr);
  ~TOVChart() override;

  // Selection settings (what a click selects).
  TOVSelectMode SelectionMode = ovslNone;
  bool SelectionMultiple = false;
  bool SelectionMoveFront = false;
  TOVAutoMoveMode AutoMoveMode = ovamNone;
  TOVChartDataMarker& DataMarker() { return m_dataMarker; }
  TOVChartInflateAxis& InflateAxis() { return m_inflateAxis; }
  TOVChartDefaultMenu& EnabledMenu() { return m_enabledMenu; }

  // A chart over very long spans: much smaller zooms, horizontal axes only.
  bool FineZoom = false;
  // Set by an owner that handled a click itself: the next release is skipped.
  bool IgnoreNextMouseUp = false;
  // Called after every drawing; a scroll bar or legend saves the previous
  // handler, installs its own that calls the saved one, and puts it back.
  TOVChartNotifyEvent OnUpdateScrollBar;
  TOVChartNotifyEvent OnUpdateLegend;
  int ChartDialogTop = 50;
  int ChartDialogLeft = 50;
  const QString& RegistryPath() const { return m_registryPath; }
  const QString& RegistryKey() const { return m_registryKey; }
  void SetRegistryPath(const QString& path);
  void SetRegistryKey(const QString& key);

  // Events of the chart's own (the engine's OnAfterDraw, OnBeforeDrawSeries,
  // OnAllowScroll and OnUndoZoom keep their meaning, raised by this chart).
  TOVChartNotifyEvent OnAfterSelectionChange;
  TOVAutoMoveEvent OnAutoMove;
  TOVDrawDataMarkerEvent OnDataMarkerDraw;
  TOVChangeDataMarkerEvent OnDataMarkerChange;
  TOVChartBeforeZoomEvent OnBeforeUndoZoom;
  TOVShowPointEvent OnShowPoint;
  TOVChartNotifyEvent OnChartLookChange;
  TOVCopyDataToClipboardEvent OnCopyDataToClipboard;
  TOVChartNotifyEvent OnRemoveSeries;
  TOVChartNotifyEvent OnRemoveAllSeries;
  TOVChartGetHintEvent OnGetHint;
  TOVChartGetHintControlEvent OnGetHintControl;

  // Axis limits: the horizon (min, max) and the visible window's width
  // (range, 0 for the whole horizon).
  void SetAxisLimit(TChartAxis* axis, double min, double max, double range);
  bool GetSavedAxisLimit(TChartAxis* axis, double& min, double& max) const;
  // The data extent of the axis, or its stored limits (useLimits, manual axis).
  void CalcTotals(TChartAxis* axis, double& min, double& max, bool useLimits) const;

  void CalcZoomPoints() override;
  void UndoZoom() override;

  // Auto-move and the point flash.
  void AutoMoveTo(TChartSeries* series, int pointIndex, bool show);
  void AutoMoveTo(TChartSeries* series, int pointIndex, double x, double y, bool show);
  void AutoMoveWithMode(TChartSeries* series, int pointIndex, double x, double y, TOVAutoMoveMode mode, bool show);
  void ShowPoint(TChartSeries* series, int pointIndex);
  void ShowPoint(TChartSeries* series, int pointIndex, double x, double y);
  // Whether a flash is on screen (its steps run on a timer).
  bool Flashing() const { return m_flashStep >= 0; }

  // The default block of the popup menu.
  void FillDefaultMenuItems();
  void RemoveDefaultMenu();
  void CopyDataToClipboard();
  // "Copy Bitmap": the picture, with the entries of a legend of this chart on
  // the chart's form in a strip under it.
  void CopyBitmapMenuClick();

  void MoveSeriesOnFront(TChartSeries* series);
  void MoveSeriesOnBack(TChartSeries* series);
  TColor CreateUniqueColor(int index, bool useHLS) const;

  // The look (panel, gradient, data marker, 3-D, walls, dialog position),
  // kept per user under RegistryPath\RegistryKey (or the chart's Name).
  void DefaultChartLook();
  void SetChartLook(TOVChart& other);
  // The default look, then the stored one when RegistryPath is set.
  void LoadChartLook();
  // The default look, then every value the key holds; a value of another
  // type stops the load with the registry's error.
  void LoadChartLook(const QString& key);
  void SaveChartLook();
  QString ChartLookKey() const;
  // The "Properties..." command: the look's dialog, then OnChartLookChange.
  void ChangeChartLook();

  // Selection.
  void ClearSelection(bool notify);
  void AddSelection(TChartSeries* series);
  void AddSelection(TChartSeries* series, int pointIndex);
  void AddSamePointInSelection(int pointIndex);
  void RemoveSelection(TChartSeries* series);
  void ChangeSelection(TChartSeries* series, int pointIndex, bool select);
  void ChangeSameSelectedPoint(int pointIndex, bool select);
  bool HasSelection() const;
  bool HasSelectedSeries() const;
  bool HasSelectedPoint() const;
  bool HasSelectedPoint(TChartSeries* series) const;
  int CountSelectedSeries() const;
  int CountSelectedPoint() const;
  int CountSelectedPoint(TChartSeries* series) const;
  bool IsSelected(TChartSeries* series) const;
  bool IsSelected(TChartSeries* series, int pointIndex) const;
  bool IsSelected(int pointIndex) const;
  void GetLastSelection(TChartSeries*& series, int& pointIndex) const;
  void SetDataMarker(TChartSeries* series, int pointIndex);
  void GetDataMarker(TChartSeries*& series, int& pointIndex) const;
  bool HasDataMarker() const;
  // The selection click, on a release that did not move.
  void SelectSeries(int x, int y, TShiftState shift);

  // The chart's own hints: shown 500 ms after the pointer rests on a point,
  // an axis, a line, the legend, the title or the foot; a text hint hides
  // after 10 s, one holding an owner's control stays until hidden.
  TOVHintWindow* HintWindow() const { return m_hintWindow.get(); }
  TTimer* HintTimer() const { return m_hintTimer.get(); }
  void CheckHint(int x, int y);
  void ProcessHint();
  // At (x, y) of the chart: text, and an owner's control inside it.
  void DisplayHint(int x, int y, const QString& text, TWinControl* control);
  void HideHint();
  // The text without its ordering prefix ("#0003#Capacity" gives "Capacity").
  static QString ParseDisplayString(const QString& text);

  // Reference lines.
  TOVStaticLines& StaticLines() { return *m_staticLines; }
  TOVStaticLine* DraggedLine() const { return m_draggedLine; }
  // The axis of the line on the chart being drawn.
  static TChartAxis* GetLineAxis(TCustomChart* chart, const TOVStaticLine* line);
  // The first visible level line within 2 pixels of the pointer.
  TOVStaticLine* StaticLineHitTest(int x, int y) const;
  // Called by the collection for a line that leaves it, perhaps from the
  // item's own destructor: compared by address only, never used as a line.
  void StaticLineRemoved(const void* line) {
    if (line == static_cast<const void*>(m_draggedLine)) m_draggedLine = nullptr;
  }

 protected:
  void CalcAxisRect() override;
  void DoBeforeDrawSeries() override;
  void DoAfterDraw() override;
  void DoAllowScroll(TChartAxis* axis, double& newMin, double& newMax, bool& allow) override;
  void DrawOverlay(QPainter& painter) override;
  void ParentFontChanged(const QFont& font) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct TOVAxisLimit {
    double Range = 0;
    double Min = 0;
    double Max = 0;
    bool Active = false;
    bool SavedAutomatic = false;
  };

  TOVAxisLimit* LimitOf(const TChartAxis* axis);
  const TOVAxisLimit* LimitOf(const TChartAxis* axis) const;
  bool CheckZoom();
  bool CheckZoomAxis(TChartAxis* axis);
  void StoreAxisLimit(TChartAxis* axis);
  bool RestoreAxisLimit(TChartAxis* axis);
  bool AutoMoveAxisToValue(TChartAxis* axis, double value);
  bool ValidateSeries(TChartSeries* series) const;
  void DrawDataMarker(QPainter& painter);
  void FlashStep();
  void AddDefaultMenuItems();

  // Hint steps.
  void HintShowTimer();
  void GetSeriesHint(TStringList& lines, TWinControl*& control);
  void GetAxisHint(TStringList& lines, TWinControl*& control);
  void GetStaticLineHint(TStringList& lines);
  // The legend's, the title's and the foot's: the owner's lines only.
  void GetPartHint(TStringList& lines, TWinControl*& control);

  // Reference line steps.
  void StartLineDrag(int x, int y);
  void MoveLine(int x, int y);
  void ReleaseLineDrag();
  void SetMouseCursor(int x, int y);
  void DrawStaticLines(TCustomChart* sender, TOVDrawMode pass);
  void DrawHStaticLine(TCustomChart* chart, const TOVStaticLine& line, int p1, int p2, TOVDrawMode pass);
  void DrawVStaticLine(TCustomChart* chart, const TOVStaticLine& line, int p1, int p2, TOVDrawMode pass);

  // Selection steps.
  bool ClearAllSelections();
  void Select(TChartSeries* series, int pointIndex, TShiftState shift);
  void UnSelect(TShiftState shift);
  void AfterSelect(TChartSeries* series, int pointIndex, bool changed);
  void ClickedSeries(int x, int y, TChartSeries*& series, int& pointIndex) const;
  void FindNewLastSelection(TChartSeries*& series, int& pointIndex) const;
  // Counts as selected: its flag, or all of at least one point selected.
  static bool SeriesCountsSelected(IOVChartSeries* intf);
  bool MultipleWith(TShiftState shift) const { return SelectionMultiple && shift.Contains(ssCtrl); }

  QString m_registryPath;
  QString m_registryKey;
  TOVChartDataMarker m_dataMarker;
  TOVChartInflateAxis m_inflateAxis;
  TOVChartDefaultMenu m_enabledMenu;
  bool m_zoomed = false;
  TOVAxisLimit m_limits[4];  // left, right, top, bottom as the axis kinds
  QPoint m_pressPoint{-1, -1};
  bool m_buttonDown = false;
  TSeriesRef m_markerSeries;
  int m_markerIndex = -1;
  TSeriesRef m_lastSelSeries;
  int m_lastSelIndex = -1;
  // The flash: its steps, centre and series.
  std::unique_ptr<TTimer> m_flashTimer;
  int m_flashStep = -1;
  QPoint m_flashCentre;
  TSeriesRef m_flashSeries;
  int m_flashIndex = -1;
  // The default menu block, made on first use.
  std::vector<TMenuItem*> m_menuItems;
  std::unique_ptr<TOVStaticLines> m_staticLines;
  TOVStaticLine* m_draggedLine = nullptr;
  // The hint and the place it is for.
  std::unique_ptr<TOVHintWindow> m_hintWindow;
  std::unique_ptr<TTimer> m_hintTimer;
  TChartClickedPartStyle m_hintPart = cpNone;
  int m_hintLineId = -1;  // the line's collection ID, so a deleted line is no longer found
  TChartAxis* m_hintAxis = nullptr;
  TSeriesRef m_hintSeries;
  int m_hintIndex = -1;
};
