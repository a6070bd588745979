/*
 * Extends TCustomChart with a look kept in the registry, limits for zooming and scrolling, a data
 * marker, a flash that points out a value, a default menu block, clipboard export and selection. A
 * click travels from MouseDown to MouseUp, SelectSeries, Select and AfterSelect, which settles the
 * last selection and the marker and raises the events. Zooming stores axis ranges in m_limits, and
 * scrolling, auto-move and undo read them back, so a range must be stored before the axis is
 * changed. The selected state lives in the series behind IOVChartSeries; a series without that
 * interface cannot hold a selection and is skipped.
 */
#include "charts/OVChart_CMP.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QPainter>
#include <cmath>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartOptionForm_FRM.h"
#include "charts/OVChartUtils_UNT.h"
#include "controls/OVHintWindow_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "foundation/ColorModels_UNT.h"
#include "foundation/OVLists_O.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/registry/Registry.h"

namespace {

// The flash: ten circles of 20 ms, then five crosses of 30 ms.
constexpr int kFlashCircles = 10;
// The total of both phases, not the number of crosses: steps 0 to 9 are circles and steps 10 to 14
// are crosses.
constexpr int kFlashSteps = 15;

}  // namespace

// The timers and the hint window get no owner component, so the unique_ptr members alone free
// them. The flash timer starts disabled; ShowPoint starts it and FlashStep stops it.
TOVChart::TOVChart(TComponent* owner, QWidget* parent) : TCustomChart(owner, parent) {
  m_flashTimer = std::make_unique<TTimer>(nullptr);
  m_flashTimer->SetEnabled(false);
  m_flashTimer->SetOnTimer([this](TObject*) { FlashStep(); });
  m_hintWindow = std::make_unique<TOVHintWindow>(nullptr);
  m_hintTimer = std::make_unique<TTimer>(nullptr);
  m_hintTimer->SetEnabled(false);
  HideHint();
  DefaultChartLook();
  m_staticLines = std::make_unique<TOVStaticLines>(this);
  SetParentFont(true);
}

TOVChart::~TOVChart() = default;

void TOVChart::Notification(TComponent* component, TOperation operation) {
  TCustomChart::Notification(component, operation);
  // A block item freed with its menu: the block is made anew on next use.
  if (operation == opRemove && std::find(m_menuItems.begin(), m_menuItems.end(), component) != m_menuItems.end()) {
    // The surviving items stop reporting to the chart before the list is dropped. The whole list
    // has to go, because TDefaultItem addresses it by position and one missing item would shift
    // the others.
    for (TMenuItem* item : m_menuItems)
      if (item != component) item->RemoveFreeNotification(this);
    m_menuItems.clear();
  }
}

void TOVChart::SetRegistryPath(const QString& path) {
  if (path != m_registryPath) m_registryPath = path;
}

void TOVChart::SetRegistryKey(const QString& key) {
  if (key != m_registryKey) m_registryKey = key;
}

// The baseline on which LoadChartLook puts the stored values, so a value absent from the registry
// ends up as set here. It covers more than LookValues does: the title font, legend and paging
// settings are not stored, so loading a look puts them back to these values.
void TOVChart::DefaultChartLook() {
  ClipPoints = true;
  MaxPointsPerPage = 0;
  ScaleLastPage = false;
  Title().FontColor = Qt::black;
  Title().Font.setBold(true);
  Title().Font.setPointSize(12);
  Legend().Visible = false;
  Legend().Alignment = laBottom;
  Legend().LegendStyle = lsAuto;
  Legend().ColorWidth = 25;
  LeftWall() = {8454143, 3, true, false};
  BottomWall() = {clWhite, 3, true, false};
  BackWall() = {clSilver, 4, true, true};
  SetView3D(false);
  SetChart3DPercent(10);
  View3DOptions() = {false, 100, 0, 0, true, 330, 320, 0};
}

namespace {

// One registry value of the look: how it is read from and written to a chart.
struct TLookValue {
  // Used as the name of the registry value. After a rename, a setting saved under the old name is
  // no longer found and the default applies.
  QString Name;
  std::function<int(TOVChart&)> Get;
  std::function<void(TOVChart&, int)> Set;
};

// Keeps an integer read from the registry inside an enumeration before it is cast: -1 becomes 0,
// and a number past the last enumerator becomes that enumerator.
template <class T>
int Clamped(int value, T last) {
  return std::clamp(value, 0, int(last));
}

// Builds the four entries of one wall. The wall is given as a pointer to its accessor, so the
// entries work on whatever chart they are called with; the prefix "Left" gives names such as
// "LeftWallColor".
std::vector<TLookValue> WallValues(const char* prefix, TChartWall& (TCustomChart::*wall)()) {
  auto name = [prefix](const char* suffix) { return QLatin1String(prefix) + QLatin1String(suffix); };
  return {
      {name("WallColor"), [wall](TOVChart& c) { return int((c.*wall)().Color); },
       [wall](TOVChart& c, int v) { (c.*wall)().Color = v; }},
      {name("WallSize"), [wall](TOVChart& c) { return (c.*wall)().Size; },
       [wall](TOVChart& c, int v) { (c.*wall)().Size = v; }},
      {name("WallDark"), [wall](TOVChart& c) { return int((c.*wall)().Dark3D); },
       [wall](TOVChart& c, int v) { (c.*wall)().Dark3D = v != 0; }},
      {name("WallTransparent"), [wall](TOVChart& c) { return int((c.*wall)().Transparent); },
       [wall](TOVChart& c, int v) { (c.*wall)().Transparent = v != 0; }},
  };
}

// The single table behind copying, loading and saving the look, so a setting added here takes part
// in all three. It is built on the first call and shared by all charts, which works because the
// entries hold no chart and receive it as an argument.
const std::vector<TLookValue>& LookValues() {
  static const std::vector<TLookValue> values = [] {
    std::vector<TLookValue> table = {
        {QStringLiteral("PanelColor"), [](TOVChart& c) { return int(c.Color()); },
         [](TOVChart& c, int v) { c.SetColor(v); }},
        {QStringLiteral("GradientVisible"), [](TOVChart& c) { return int(c.Gradient().Visible); },
         [](TOVChart& c, int v) { c.Gradient().Visible = v != 0; }},
        {QStringLiteral("GradientStartColor"), [](TOVChart& c) { return int(c.Gradient().StartColor); },
         [](TOVChart& c, int v) { c.Gradient().StartColor = v; }},
        {QStringLiteral("GradientEndColor"), [](TOVChart& c) { return int(c.Gradient().EndColor); },
         [](TOVChart& c, int v) { c.Gradient().EndColor = v; }},
        {QStringLiteral("GradientDirection"), [](TOVChart& c) { return int(c.Gradient().Direction); },
         [](TOVChart& c, int v) { c.Gradient().Direction = TGradientDirection(Clamped(v, gdFromBottomLeft)); }},
        {QStringLiteral("DataMarkerVisible"), [](TOVChart& c) { return int(c.DataMarker().Visible); },
         [](TOVChart& c, int v) { c.DataMarker().Visible = v != 0; }},
        {QStringLiteral("DataMarkerStyle"), [](TOVChart& c) { return int(c.DataMarker().Style); },
         [](TOVChart& c, int v) { c.DataMarker().Style = TOVMarkerStyle(Clamped(v, ovmsDiamond)); }},
        {QStringLiteral("DataMarkerSize"), [](TOVChart& c) { return int(c.DataMarker().Size); },
         [](TOVChart& c, int v) { c.DataMarker().Size = TOVMarkerSize(Clamped(v, ovmzLarge)); }},
        {QStringLiteral("DataMarkerColor"), [](TOVChart& c) { return int(c.DataMarker().Color); },
         [](TOVChart& c, int v) { c.DataMarker().Color = v; }},
        {QStringLiteral("Chart3DView"), [](TOVChart& c) { return int(c.View3D()); },
         [](TOVChart& c, int v) { c.SetView3D(v != 0); }},
        {QStringLiteral("Chart3DPercent"), [](TOVChart& c) { return c.Chart3DPercent(); },
         [](TOVChart& c, int v) { c.SetChart3DPercent(v); }},
        {QStringLiteral("Chart3DZoom"), [](TOVChart& c) { return c.View3DOptions().Zoom; },
         [](TOVChart& c, int v) { c.View3DOptions().Zoom = v; }},
        {QStringLiteral("Chart3DHOffset"), [](TOVChart& c) { return c.View3DOptions().HorizOffset; },
         [](TOVChart& c, int v) { c.View3DOptions().HorizOffset = v; }},
        {QStringLiteral("Chart3DVOffset"), [](TOVChart& c) { return c.View3DOptions().VertOffset; },
         [](TOVChart& c, int v) { c.View3DOptions().VertOffset = v; }},
        {QStringLiteral("Chart3DOrthogonal"), [](TOVChart& c) { return int(c.View3DOptions().Orthogonal); },
         [](TOVChart& c, int v) { c.View3DOptions().Orthogonal = v != 0; }},
        {QStringLiteral("Chart3DRotation"), [](TOVChart& c) { return c.View3DOptions().Rotation; },
         [](TOVChart& c, int v) { c.View3DOptions().Rotation = v; }},
        {QStringLiteral("Chart3DElevation"), [](TOVChart& c) { return c.View3DOptions().Elevation; },
         [](TOVChart& c, int v) { c.View3DOptions().Elevation = v; }},
        {QStringLiteral("Chart3DPerspective"), [](TOVChart& c) { return c.View3DOptions().Perspective; },
         [](TOVChart& c, int v) { c.View3DOptions().Perspective = v; }},
    };
    for (auto wall : {std::pair{"Left", &TCustomChart::LeftWall}, std::pair{"Bottom", &TCustomChart::BottomWall},
                      std::pair{"Back", &TCustomChart::BackWall}}) {
      auto walls = WallValues(wall.first, wall.second);
      table.insert(table.end(), walls.begin(), walls.end());
    }
    // The dialog position is part of the table too, so it is copied and stored along with the
    // colours and walls.
    table.push_back({QStringLiteral("ChartDialogTop"), [](TOVChart& c) { return c.ChartDialogTop; },
                     [](TOVChart& c, int v) { c.ChartDialogTop = v; }});
    table.push_back({QStringLiteral("ChartDialogLeft"), [](TOVChart& c) { return c.ChartDialogLeft; },
                     [](TOVChart& c, int v) { c.ChartDialogLeft = v; }});
    return table;
  }();
  return values;
}

}  // namespace

// Copies value by value through the table, using the getter on the other chart and the setter on
// this one. What the table does not list, such as the titles, stays as it is.
void TOVChart::SetChartLook(TOVChart& other) {
  for (const TLookValue& value : LookValues()) value.Set(*this, value.Get(other));
  update();
}

// Joins path and key with a backslash and falls back to the component name when no key is set:
// path "Software\Demo" with a chart named Chart1 gives "Software\Demo\Chart1".
QString TOVChart::ChartLookKey() const {
  return m_registryPath + QLatin1Char('\\') + (m_registryKey.isEmpty() ? Name() : m_registryKey);
}

void TOVChart::LoadChartLook() {
  DefaultChartLook();
  // Without a registry path there is nowhere to read from, and the chart keeps the defaults just
  // set.
  if (!m_registryPath.isEmpty()) LoadChartLook(ChartLookKey());
}

void TOVChart::LoadChartLook(const QString& key) {
  DefaultChartLook();
  TRegistry registry;
  // The false means that a missing key is not created, so merely loading leaves no empty key
  // behind.
  if (!registry.OpenKey(key, false)) return;
  for (const TLookValue& value : LookValues()) {
    // Each value is tested separately, so a key holding only some of the settings still loads and
    // the rest stay at their defaults.
    if (registry.ValueExists(value.Name)) value.Set(*this, registry.ReadInteger(value.Name));
  }
  update();
}

void TOVChart::SaveChartLook() {
  if (m_registryPath.isEmpty()) return;
  TRegistry registry;
  // Here the key is created if needed, unlike when loading. If it cannot be opened, nothing is
  // saved and no error is raised.
  if (!registry.OpenKey(ChartLookKey(), true)) return;
  for (const TLookValue& value : LookValues()) registry.WriteInteger(value.Name, value.Get(*this));
}

void TOVChart::ChangeChartLook() {
  {
    TOVChartOptionForm dialog(this);
    dialog.move(ChartDialogLeft, ChartDialogTop);
    dialog.SetChart(this);
    LoadChartLook();
    if (dialog.ShowModal() == mrOk) {
      SaveChartLook();
      ChartDialogTop = dialog.Top();
      ChartDialogLeft = dialog.Left();
    }
  }
  // Raised once the dialog has been destroyed at the end of the block above, and after a cancel as
  // well as after mrOk.
  if (OnChartLookChange) OnChartLookChange(this);
}

// ---- Axis limits

TOVChart::TOVAxisLimit* TOVChart::LimitOf(const TChartAxis* axis) {
  // Reuses the const overload, so the rule about which axes have a slot exists once. The cast is
  // sound because this overload is called on a chart that is not const.
  return const_cast<TOVAxisLimit*>(std::as_const(*this).LimitOf(axis));
}

const TOVChart::TOVAxisLimit* TOVChart::LimitOf(const TChartAxis* axis) const {
  // Only axes of this chart whose kind is not past akBottom have a slot in m_limits. Callers must
  // expect nullptr for others, such as custom axes.
  if (!axis || axis->ParentChart() != this || axis->Kind() > akBottom) return nullptr;
  return &m_limits[axis->Kind()];
}

void TOVChart::SetAxisLimit(TChartAxis* axis, double min, double max, double range) {
  if (!axis) return;
  // A zoom in force is dropped before its stored ranges are overwritten; otherwise a later undo
  // would go back to the new limit instead of the range before the zoom.
  if (m_zoomed) {
    TCustomChart::ResetZoom();
    m_zoomed = false;
  }
  // The automatic flag is read here, before SetMinMax, so that undoing a zoom can bring back the
  // mode the axis had until now.
  if (TOVAxisLimit* limit = LimitOf(axis)) *limit = {range, min, max, true, axis->Automatic()};
  // The limit is the whole extent and range the part shown at first. With min 0, max 100 and range
  // 30 the axis shows 0 to 30; with range 0 it shows 0 to 100.
  axis->SetMinMax(min, range != 0 ? std::min(min + range, max) : max);
}

bool TOVChart::GetSavedAxisLimit(TChartAxis* axis, double& min, double& max) const {
  const TOVAxisLimit* limit = LimitOf(axis);
  // Without a slot min and max stay untouched. With one they are filled even when the result is
  // false, so the caller must test the result before using them.
  if (!limit) return false;
  min = limit->Min;
  max = limit->Max;
  return limit->Active;
}

// Gives the extent of an axis: the range computed by the axis itself, replaced by the stored limit
// only if the caller wants limits, the axis is not automatic and the limit is active.
void TOVChart::CalcTotals(TChartAxis* axis, double& min, double& max, bool useLimits) const {
  axis->CalcMinMax(min, max);
  const TOVAxisLimit* limit = LimitOf(axis);
  if (useLimits && !axis->Automatic() && limit && limit->Active) {
    min = limit->Min;
    max = limit->Max;
  }
}

// ---- Zoom

bool TOVChart::CheckZoomAxis(TChartAxis* axis) {
  // An axis with no active series, or below with an extent of zero width, has nothing to measure
  // and does not block the zoom. The second test also prevents a division by zero at the end.
  if (!axis->HasActiveSeries()) return true;
  double min = 0, max = 0;
  CalcTotals(axis, min, max, true);
  if (min == max) return true;
  TChartZoom& zoom = Zoom();
  double first = 0, second = 0;
  if (axis->IsHorizontal()) {
    // Trims the zoom rectangle itself to the axis, not a copy, so the base class later zooms to
    // the trimmed rectangle.
    zoom.X0 = std::max(zoom.X0, axis->IStartPos());
    zoom.X1 = std::min(zoom.X1, axis->IEndPos());
    first = axis->CalcPosPoint(zoom.X0);
    second = axis->CalcPosPoint(zoom.X1);
  } else {
    zoom.Y0 = std::max(zoom.Y0, axis->IStartPos());
    zoom.Y1 = std::min(zoom.Y1, axis->IEndPos());
    first = axis->CalcPosPoint(zoom.Y0);
    second = axis->CalcPosPoint(zoom.Y1);
  }
  // Refuses a zoom into too small a part of the extent. On an extent of 0 to 1000 a selection 10
  // wide is 0.01: too small for the normal threshold of 0.02, but accepted with FineZoom. The
  // absolute value makes the drag direction irrelevant.
  return std::fabs((second - first) / (max - min)) > (FineZoom ? 0.001 : 0.02);
}

bool TOVChart::CheckZoom() {
  bool vertical = false;
  bool horizontal = false;
  if (LeftAxis()->Visible()) vertical = CheckZoomAxis(LeftAxis());
  if (RightAxis()->Visible()) vertical = CheckZoomAxis(RightAxis());
  if (TopAxis()->Visible()) horizontal = CheckZoomAxis(TopAxis());
  if (BottomAxis()->Visible()) horizontal = CheckZoomAxis(BottomAxis());
  // Both flags start as false, so a direction without a visible axis counts as failed. FineZoom
  // looks at the horizontal direction only.
  return FineZoom ? horizontal : vertical && horizontal;
}

void TOVChart::StoreAxisLimit(TChartAxis* axis) {
  TOVAxisLimit* limit = LimitOf(axis);
  // An active limit is kept, so zooming again inside a zoom does not replace the range that undo
  // has to return to.
  if (!limit || limit->Active) return;
  limit->Min = axis->Minimum();
  limit->Max = axis->Maximum();
  limit->SavedAutomatic = axis->Automatic();
  limit->Active = true;
}

void TOVChart::CalcZoomPoints() {
  if (!CheckZoom()) {
    MessageBeep();
    return;
  }
  m_zoomed = true;
  // The ranges must be stored before the base class call, which changes the axes to the zoomed
  // range.
  for (TChartAxis* axis : {TopAxis(), LeftAxis(), RightAxis(), BottomAxis()}) StoreAxisLimit(axis);
  TCustomChart::CalcZoomPoints();
}

// Returns one axis to its stored limit and tells whether the range was applied as proposed, that
// is, not altered by OnBeforeUndoZoom. An axis without an active limit has nothing to restore and
// counts as unchanged.
bool TOVChart::RestoreAxisLimit(TChartAxis* axis) {
  TOVAxisLimit* limit = LimitOf(axis);
  if (!limit || !limit->Active) return true;
  double newMin = limit->Min;
  double newMax = limit->Max;
  if (limit->Range != 0) {
    // A limit with a range goes back to a window of that width. With limits 0 to 100, range 20 and
    // a zoom to 40 to 50, the missing 10 are split over both sides, giving 35 to 55. A zoom to 95
    // to 100 would give 87.5 to 107.5 and is pushed back to 80 to 100.
    const double span = axis->Maximum() - axis->Minimum();
    if (span < limit->Range) {
      // Keep the window where the user is looking, inside the limits.
      newMin = axis->Minimum() - (limit->Range - span) / 2;
      if (newMin < limit->Min) newMin = limit->Min;
      newMax = newMin + limit->Range;
      if (newMax > limit->Max) {
        newMax = limit->Max;
        newMin = limit->Max - limit->Range;
      }
    } else {
      newMin = limit->Min;
      newMax = std::min(limit->Min + limit->Range, limit->Max);
    }
  }
  // The proposal is remembered because the handler receives newMin and newMax by reference and may
  // replace them.
  const double proposedMin = newMin;
  const double proposedMax = newMax;
  bool action = true;
  if (OnBeforeUndoZoom) OnBeforeUndoZoom(this, axis, newMin, newMax, action);
  const bool unchanged = newMin == proposedMin && newMax == proposedMax;
  if (action) {
    axis->SetMinMax(newMin, newMax);
    // The automatic mode is put back after the range, so the saved mode is what finally stands on
    // the axis.
    axis->SetAutomatic(limit->SavedAutomatic);
    // A limit without a range existed only for the zoom and is released once undone. One with a
    // range stays, since scrolling and the next undo still need it.
    if (limit->Range == 0 && unchanged) *limit = {};
  }
  return unchanged;
}

void TOVChart::UndoZoom() {
  if (!m_zoomed) {
    MessageBeep();
    return;
  }
  TChartAxis* const axes[] = {TopAxis(), LeftAxis(), RightAxis(), BottomAxis()};
  double minima[4], maxima[4];
  for (int i = 0; i < 4; ++i) {
    // The zoomed ranges are saved because ResetZoom changes them, and RestoreAxisLimit needs them
    // to centre its window where the user was looking.
    minima[i] = axes[i]->Minimum();
    maxima[i] = axes[i]->Maximum();
  }
  TCustomChart::ResetZoom();
  for (int i = 0; i < 4; ++i) axes[i]->SetMinMaxValues(minima[i], maxima[i]);
  bool unchanged = true;
  // The call stands on the left of && so that it runs for each axis, even after an earlier one has
  // returned false.
  for (TChartAxis* axis : axes) unchanged = RestoreAxisLimit(axis) && unchanged;
  // If a handler chose another range, the chart still counts as zoomed and a further undo is
  // possible.
  if (unchanged) m_zoomed = false;
  if (OnUndoZoom) OnUndoZoom(this);
  update();
}

void TOVChart::DoAllowScroll(TChartAxis* axis, double& newMin, double& newMax, bool& allow) {
  TCustomChart::DoAllowScroll(axis, newMin, newMax, allow);
  const TOVAxisLimit* limit = LimitOf(axis);
  // Replaces the answer of the base class: only an axis with an active limit can be scrolled, so
  // one that was neither zoomed nor given a limit stays put.
  allow = limit && limit->Active;
  if (!allow) return;
  // The window is shifted back, not cut, so scrolling does not change the scale. With a limit of 0
  // to 100, a move to 90 to 110 becomes 80 to 100.
  const double width = newMax - newMin;
  if (newMin < limit->Min) {
    newMin = limit->Min;
    newMax = newMin + width;
  }
  if (newMax > limit->Max) {
    newMax = limit->Max;
    newMin = newMax - width;
  }
}

// ---- Axis inflation

void TOVChart::CalcAxisRect() {
  // The base class lays out the axes first, since the margins below are computed from the
  // resulting ChartRect.
  TCustomChart::CalcAxisRect();
  const TOVChartInflateAxis& inflate = m_inflateAxis;
  if (!inflate.LeftInflate && !inflate.RightInflate && !inflate.TopInflate && !inflate.BottomInflate) return;
  const std::pair<TChartAxis*, bool> axes[] = {{LeftAxis(), inflate.LeftInflate},
                                               {RightAxis(), inflate.RightInflate},
                                               {TopAxis(), inflate.TopInflate},
                                               {BottomAxis(), inflate.BottomInflate}};
  // Takes the margin in percent and applies it to both ends: 4 makes the axis run from 4 to 96.
  // The positions must be recalculated afterwards for the change to take effect.
  auto place = [](TChartAxis* axis, double start) {
    axis->SetStartPosition(start);
    axis->SetEndPosition(100 - start);
    axis->InternalCalcPositions();
  };
  // Clears the margin left by an earlier layout. If no active series reports a point size, the
  // axes stay at full length.
  for (auto [axis, inflated] : axes)
    if (inflated) place(axis, 0);
  int width = 0, height = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (!Series(i)->Active() || !IsOrvaneSeries(Series(i), intf)) continue;
    // The largest point of the active series decides, so that the symbols of the first and last
    // points fit inside the plotting area.
    const TPoint size = intf->GetPointSize();
    width = std::max(width, size.X);
    height = std::max(height, size.Y);
  }
  if (width > 0) {
    // Converts pixels to percent and rounds up, so the margin is not smaller than the point: 15
    // pixels in a width of 400 are 3.75 percent and become 4.
    const double p = std::ceil(width * 100.0 / ChartRect().width());
    for (auto [axis, inflated] : axes)
      if (inflated && axis->IsHorizontal()) place(axis, p);
  }
  if (height > 0) {
    const double p = std::ceil(height * 100.0 / ChartRect().height());
    for (auto [axis, inflated] : axes)
      if (inflated && !axis->IsHorizontal()) place(axis, p);
  }
}

// ---- Drawing hooks

void TOVChart::DoAfterDraw() {
  TCustomChart::DoAfterDraw();
  if (OnUpdateScrollBar) OnUpdateScrollBar(this);
  if (OnUpdateLegend) OnUpdateLegend(this);
  // The marker comes before the front lines, so a line crossing it is painted over it.
  if (Canvas()) DrawDataMarker(*Canvas());
  DrawStaticLines(this, ovdmFront);
}

void TOVChart::DoBeforeDrawSeries() {
  TCustomChart::DoBeforeDrawSeries();
  // Lines behind the series are drawn only in the 3D view, and must be drawn before the series to
  // be covered by them.
  if (View3D()) DrawStaticLines(this, ovdmBack);
}

// The null test comes first. A series that exists but no longer belongs to this chart is rejected
// as well, so stored series pointers are checked here before use.
bool TOVChart::ValidateSeries(TChartSeries* series) const { return series && SeriesIndexOf(series) >= 0; }

void TOVChart::DrawDataMarker(QPainter& painter) {
  if (SeriesCount() == 0 || !m_dataMarker.Visible) return;
  const int s = m_dataMarker.Size == ovmzSmall ? 2 : 3;
  TChartSeries* series = m_markerSeries.Get();
  const int index = m_markerIndex;
  // The marker outlives changes to the data, so its series may have left the chart or its index
  // may lie past the last point. It is then simply not drawn.
  if (!ValidateSeries(series) || !series->Active() || index < 0 || index >= series->Count()) return;
  double x = series->XValues().Value(index);
  double y = series->YValues().Value(index);
  TOVMarkerMode mode = m_dataMarker.Mode;
  if (OnDataMarkerDraw) OnDataMarkerDraw(this, series, index, x, y, mode);
  const int px = series->CalcXPosValue(x);
  const int py = series->CalcYPosValue(y);
  const QRect r = ChartRect();
  // The undecided modes choose the side with more room. In a rectangle starting at 100 and 400
  // wide, a point at 350 lies right of the middle at 300, so the marker extends to the left.
  if (mode == ovmmHorizontal) mode = px > r.left() + r.width() / 2 ? ovmmLeft : ovmmRight;
  if (mode == ovmmVertical) mode = py > r.top() + r.height() / 2 ? ovmmTop : ovmmBottom;
  if (!r.contains(px, py)) return;
  // Flip a marker that would leave the plotting rectangle.
  if (mode == ovmmLeft || mode == ovmmRight) {
    // The marker is 5 * s long, so with s = 2 a point 8 pixels from the left edge has no room for
    // 10 and the marker turns right. The second test runs on the new mode, so when neither side
    // fits it ends on the left.
    if (mode == ovmmLeft && px - 5 * s < r.left()) mode = ovmmRight;
    if (mode == ovmmRight && px + 5 * s > r.right()) mode = ovmmLeft;
  } else {
    if (mode == ovmmTop && py - 5 * s < r.top()) mode = ovmmBottom;
    if (mode == ovmmBottom && py + 5 * s > r.bottom()) mode = ovmmTop;
  }
  // Distance from the tip to the middle of the back edge, where the two corners lie at 5 * s. For
  // s = 3 the corners are at 15: the arrow has a notch at 12, the triangle a straight edge at 15
  // and the diamond a rear point at 18.
  const int depth = m_dataMarker.Style == ovmsArrow ? 4 * s : (m_dataMarker.Style == ovmsTriangle ? 5 * s : 6 * s);
  QPolygon points;
  switch (mode) {
    case ovmmLeft:
      points << QPoint(px, py) << QPoint(px - 5 * s, py - 2 * s) << QPoint(px - depth, py) << QPoint(px - 5 * s, py + 2 * s);
      break;
    case ovmmRight:
      points << QPoint(px, py) << QPoint(px + 5 * s, py - 2 * s) << QPoint(px + depth, py) << QPoint(px + 5 * s, py + 2 * s);
      break;
    case ovmmTop:
      points << QPoint(px, py) << QPoint(px + 2 * s, py - 5 * s) << QPoint(px, py - depth) << QPoint(px - 2 * s, py - 5 * s);
      break;
    default:
      points << QPoint(px, py) << QPoint(px + 2 * s, py + 5 * s) << QPoint(px, py + depth) << QPoint(px - 2 * s, py + 5 * s);
      break;
  }
  points << QPoint(px, py);
  // The shape is built in flat coordinates, and each corner is then projected at the depth of its
  // series, so in 3D the marker lies in the same plane as the point.
  const int z = series->ZOrder() * SeriesDepth();
  for (QPoint& p : points) p = Calculate3DPosition(p.x(), p.y(), z);
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(ColorToQColor(m_dataMarker.Color));
  painter.drawPolygon(points);
  painter.restore();
}

// ---- Auto-move and the point flash

bool TOVChart::AutoMoveAxisToValue(TChartAxis* axis, double value) {
  // Moves the axis just far enough to apply the rule below and returns true only if its range
  // changed. An automatic axis, or a value already in view, needs no move.
  if (axis->Automatic() || (axis->Minimum() <= value && value <= axis->Maximum())) return false;
  const double span = axis->Maximum() - axis->Minimum();
  // Centres the value while keeping the width, then stays inside the extent. With 0 to 20 shown
  // and an extent of 0 to 100, the value 50 gives 40 to 60, while 95 would give 85 to 105 and ends
  // as 80 to 100.
  double newMin = value - span / 2;
  double newMax = newMin + span;
  double extentMin = 0, extentMax = 0;
  CalcTotals(axis, extentMin, extentMax, true);
  if (newMin < extentMin) {
    newMin = extentMin;
    newMax = newMin + span;
  }
  if (newMax > extentMax) {
    newMax = extentMax;
    newMin = newMax - span;
  }
  // The extent can push the window back to where it was; reporting a move then would start a flash
  // for nothing.
  if (newMin == axis->Minimum() && newMax == axis->Maximum()) return false;
  axis->SetMinMax(newMin, newMax);
  return true;
}

void TOVChart::AutoMoveTo(TChartSeries* series, int pointIndex, bool show) {
  if (!series) return;
  if (pointIndex < 0 || pointIndex >= series->Count()) {
    // No point to move to (a marker left behind by deleted points, say).
    if (show) ShowPoint(series, pointIndex);
    return;
  }
  AutoMoveTo(series, pointIndex, series->XValues().Value(pointIndex), series->YValues().Value(pointIndex), show);
}

void TOVChart::AutoMoveTo(TChartSeries* series, int pointIndex, double x, double y, bool show) {
  AutoMoveWithMode(series, pointIndex, x, y, AutoMoveMode, show);
}

void TOVChart::AutoMoveWithMode(TChartSeries* series, int pointIndex, double x, double y, TOVAutoMoveMode mode,
                                bool show) {
  if (!series) return;
  // Runs on the local copy of the mode, before any axis is touched.
  if (OnAutoMove) OnAutoMove(this, series, pointIndex, x, y, mode);
  bool moved = false;
  if (mode == ovamHorizontal || mode == ovamBoth)
    moved = AutoMoveAxisToValue(series->HorizAxis() == aBottomAxis ? BottomAxis() : TopAxis(), x) || moved;
  if (mode == ovamVertical || mode == ovamBoth)
    moved = AutoMoveAxisToValue(series->VertAxis() == aRightAxis ? RightAxis() : LeftAxis(), y) || moved;
  // Paints at once instead of queuing an update, so the moved axes are on screen before the flash
  // begins.
  repaint();
  // The point flashes after an actual move, or whenever the caller asks for it.
  if (moved || show) ShowPoint(series, pointIndex, x, y);
}

void TOVChart::ShowPoint(TChartSeries* series, int pointIndex) {
  if (!series) return;
  ShowPoint(series, pointIndex, series->XValues().Value(pointIndex), series->YValues().Value(pointIndex));
}

void TOVChart::ShowPoint(TChartSeries* series, int pointIndex, double x, double y) {
  if (!series) return;
  if (pointIndex < 0 || pointIndex >= series->Count()) {
    // Without such a point there is nothing to flash, so the event is raised at once. For a valid
    // point FlashStep raises it when the flash has ended.
    if (OnShowPoint) OnShowPoint(this, series, pointIndex);
    return;
  }
  // The pixel position is only right for a current layout, and the axes may just have been moved,
  // so the layout comes first.
  CalculateLayout();
  const int z = series->ZOrder() * SeriesDepth();
  m_flashCentre = Calculate3DPosition(series->CalcXPosValue(x), series->CalcYPosValue(y), z);
  m_flashSeries = series;
  m_flashIndex = pointIndex;
  // Restarts the sequence. A call during a running flash replaces its point, and OnShowPoint is
  // then raised only for the newer one.
  m_flashStep = 0;
  m_flashTimer->SetInterval(20);
  m_flashTimer->SetEnabled(true);
  update();
}

// Advances the flash by one step per timer tick; DrawOverlay paints whatever step is current, so
// this method only counts and asks for a repaint.
void TOVChart::FlashStep() {
  ++m_flashStep;
  if (m_flashStep == kFlashCircles) m_flashTimer->SetInterval(30);
  if (m_flashStep >= kFlashSteps) {
    m_flashTimer->SetEnabled(false);
    // The value -1 means that no flash is running. It is set before the event is raised, so a
    // handler can start a new flash without having it cancelled here.
    m_flashStep = -1;
    update();
    // The flash runs on after ShowPoint has returned, so the series is fetched anew and tested
    // before it is reported.
    TChartSeries* series = m_flashSeries.Get();
    if (series && OnShowPoint) OnShowPoint(this, series, m_flashIndex);
    return;
  }
  update();
}

void TOVChart::DrawOverlay(QPainter& painter) {
  TCustomChart::DrawOverlay(painter);
  if (m_flashStep < 0) return;
  painter.save();
  // Combining white with the picture by exclusive or inverts the pixels underneath, which keeps
  // the flash visible on light and dark backgrounds alike.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setBrush(Qt::NoBrush);
  const QPoint c = m_flashCentre;
  if (m_flashStep < kFlashCircles) {
    painter.setPen(QPen(Qt::white, 3));
    // The circles close in on the point: the radius is 50 at step 0 and shrinks by 5 a step to 5
    // at step 9.
    const int radius = 5 * (kFlashCircles - m_flashStep);
    painter.drawEllipse(c, radius, radius);
  } else {
    painter.setPen(QPen(Qt::white, 1));
    // The cross grows from 1 to 5, reaching i pixels to each side and 2 * i up and down, so the
    // last one is 10 wide and 20 high.
    const int i = m_flashStep - kFlashCircles + 1;
    painter.drawLine(c.x() - i, c.y(), c.x() + i, c.y());
    painter.drawLine(c.x(), c.y() - 2 * i, c.x(), c.y() + 2 * i);
  }
  painter.restore();
}

// ---- The default menu block

enum TDefaultItem { diTopLine, diFindMarker, diCopy, diCopyBitmap, diCopyData, diRemove, diRemoveAll, diSetup, diBottomLine };

void TOVChart::AddDefaultMenuItems() {
  // The block is created once and reused. The order of the make calls below must match
  // TDefaultItem, since the items are later addressed by that position.
  if (!m_menuItems.empty()) return;
  auto make = [this](const QString& caption, std::function<void()> action) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    // Asks the item to report its destruction, so that Notification can drop the list before a
    // dangling pointer is used.
    item->FreeNotification(this);
    if (action) item->OnClick = [action](TObject*) { action(); };
    m_menuItems.push_back(item);
    return item;
  };
  make(QStringLiteral("-"), nullptr);
  make(GetResMsg(14691), [this] {
    if (TChartSeries* series = m_markerSeries.Get(); series && m_markerIndex >= 0) AutoMoveTo(series, m_markerIndex, true);
  });
  TMenuItem* copy = make(GetResMsg(14692), nullptr);
  // The two copy commands become children of the copy item but are also added to m_menuItems, at
  // the positions diCopyBitmap and diCopyData.
  copy->Add(make(GetResMsg(14693), [this] { CopyBitmapMenuClick(); }));
  copy->Add(make(GetResMsg(14694), [this] { CopyDataToClipboard(); }));
  make(GetResMsg(14695), [this] {
    if (OnRemoveSeries) OnRemoveSeries(this);
  });
  make(GetResMsg(14696), [this] {
    if (OnRemoveAllSeries) OnRemoveAllSeries(this);
  });
  make(GetResMsg(14697), [this] { ChangeChartLook(); });
  make(QStringLiteral("-"), nullptr);
}

void TOVChart::FillDefaultMenuItems() {
  TPopupMenu* menu = PopupMenu();
  if (!menu) return;
  // The old block is taken out before it is inserted again at the top. This also rebuilds its
  // place if the menu has changed since the last call.
  RemoveDefaultMenu();
  AddDefaultMenuItems();
  TMenuItem* root = menu->Items();
  // Items whose parent is another item, namely the two copy commands, are passed over and stay in
  // their submenu. The counter rises only for inserted items, so the block has no gaps.
  int at = 0;
  for (TMenuItem* item : m_menuItems)
    if (!item->Parent() || item->Parent() == root) root->Insert(at++, item);
  const bool anySeries = SeriesCount() > 0;
  const TOVChartDefaultMenu& enabled = m_enabledMenu;
  auto state = [this](TDefaultItem which, bool isEnabled, bool isVisible) {
    m_menuItems[which]->SetEnabled(isEnabled);
    m_menuItems[which]->SetVisible(isVisible);
  };
  // The top line is hidden because the block stands at the start of the menu. It is still
  // inserted, since RemoveDefaultMenu uses it to find where the block begins.
  state(diTopLine, true, false);
  state(diFindMarker, enabled.FindMarker && anySeries && m_markerSeries.Get() && m_markerIndex >= 0,
        enabled.FindMarker);
  state(diCopy, anySeries, true);
  state(diCopyBitmap, enabled.CopyBitmap && anySeries, enabled.CopyBitmap);
  state(diCopyData, enabled.CopyData && anySeries, enabled.CopyData);
  // Depends on a selection, not merely on the presence of series like the copy commands.
  state(diRemove, enabled.Remove && HasSelection(), enabled.Remove);
  state(diRemoveAll, enabled.RemoveAll && anySeries, enabled.RemoveAll);
  state(diSetup, enabled.Setup, enabled.Setup);
  state(diBottomLine, true, true);
}

void TOVChart::RemoveDefaultMenu() {
  TPopupMenu* menu = PopupMenu();
  if (!menu || m_menuItems.empty()) return;
  TMenuItem* root = menu->Items();
  const int top = root->IndexOf(m_menuItems[diTopLine]);
  if (top < 0) return;
  // Deletes at the same index again and again, because the following items move up. It stops after
  // the bottom line, so the application's own items below it remain.
  while (top < root->Count()) {
    TMenuItem* item = root->Items(top);
    root->Delete(top);
    if (item == m_menuItems[diBottomLine]) break;
  }
}

// ---- Copy Data

void TOVChart::CopyDataToClipboard() {
  TStringList lines;
  if (OnCopyDataToClipboard) {
    // A handler supplies the complete text, and the default table is then not built at all.
    OnCopyDataToClipboard(this, lines);
  } else {
    for (const QString& line : Title().Text) lines.Add(line);
    // Collects the distinct X values of the series, so that series with different points share one
    // set of columns; sorting puts the columns in ascending order.
    TOVDoubleList xs;
    for (int i = 0; i < SeriesCount(); ++i) {
      const TChartValueList& values = Series(i)->XValues();
      for (int j = 0; j < values.Count(); ++j)
        if (xs.IndexOf(values.Value(j)) < 0) xs.Add(values.Value(j));
    }
    xs.Sort(DoubleSortCompare);
    // The empty first cell stands above the series titles and the axis caption fills the second.
    // The rows start with a title and two tabs, so the first value falls under the first X label.
    QString header = u'\t' + BottomAxis()->Title().Caption;
    for (int j = 0; j < xs.Count(); ++j) header += u'\t' + BottomAxis()->LabelValue(xs.Get(j));
    lines.Add(header);
    for (int i = 0; i < SeriesCount(); ++i) {
      TChartSeries* series = Series(i);
      if (!series->Active()) continue;
      QString row = series->Title() + QStringLiteral("\t\t");
      for (int j = 0; j < xs.Count(); ++j) {
        const auto& values = series->XValues().Values();
        // Comparing doubles exactly works here, as the column values were taken unchanged from
        // these same lists. A series without a point at this X leaves the cell empty, and the tab
        // that follows keeps later cells aligned.
        const auto it = std::find(values.begin(), values.end(), xs.Get(j));
        if (it != values.end()) row += LeftAxis()->LabelValue(series->YValues().Value(int(it - values.begin())));
        row += u'\t';
      }
      lines.Add(row);
    }
  }
  QStringList text;
  for (int i = 0; i < lines.Count(); ++i) text << lines.Strings(i);
  Clipboard().SetAsText(text.join(QString::fromUtf16(sLineBreak)));
}

// ---- Series order, colours, fonts

void TOVChart::MoveSeriesOnFront(TChartSeries* series) {
  // Swaps the series upwards one place at a time, so the others keep their order. A series not in
  // the chart has the index -1 and the loop does not start.
  for (int i = SeriesIndexOf(series); i >= 0 && i < SeriesCount() - 1; ++i) ExchangeSeries(i, i + 1);
}

void TOVChart::MoveSeriesOnBack(TChartSeries* series) {
  for (int i = SeriesIndexOf(series); i > 0; --i) ExchangeSeries(i, i - 1);
}

TColor TOVChart::CreateUniqueColor(int index, bool useHLS) const {
  // The hashed variant gives the same colour for the same index. Index 7 yields hue 140, lightness
  // 0.5 and saturation 1.0. Since 19, 5 and 4 share no common factor, the combination of the three
  // values repeats only after 380 indexes.
  if (useHLS) {
    TColorMixer mixer(clBlack);
    mixer.SetHLS((index % 19) * 20.0, ((index % 5) + 3) / 10.0, ((index % 4) + 7) / 10.0);
    mixer.SetMatchPalette(mpDCLogicalPalette);
    return mixer.Color();
  }
  // The upper bound of the random number is exclusive and must be positive, so an index of 0 or
  // less gives 0, that is black. This variant gives a different colour from call to call.
  auto channel = [index] { return index > 0 ? int(QRandomGenerator::global()->bounded(index)) % 255 : 0; };
  const int r = channel(), g = channel(), b = channel();
  return RGB(uint8_t(r), uint8_t(g), uint8_t(b));
}

// Takes over only the family of the new font, so the sizes and styles set for titles, labels and
// marks survive.
void TOVChart::ParentFontChanged(const QFont& font) {
  const QString family = font.family();
  for (TChartAxis* axis : {LeftAxis(), RightAxis(), TopAxis(), BottomAxis()}) {
    axis->LabelsFont().setFamily(family);
    axis->Title().Font.setFamily(family);
  }
  Foot().Font.setFamily(family);
  Legend().Font.setFamily(family);
  Title().Font.setFamily(family);
  for (int i = 0; i < SeriesCount(); ++i) Series(i)->Marks().Font.setFamily(family);
  update();
}

// ---- Copy Bitmap

void TOVChart::CopyBitmapMenuClick() {
  // The chart picture goes to the clipboard first. If there is no owner form, or no legend on it
  // belongs to this chart, that picture is the result.
  CopyToClipboardBitmap();
  auto* form = dynamic_cast<TForm*>(Owner());
  if (!form) return;
  TOVChartLegend* legend = nullptr;
  for (int i = 0; i < form->ComponentCount() && !legend; ++i)
    if (auto* candidate = dynamic_cast<TOVChartLegend*>(form->Components(i)); candidate && candidate->Chart() == this)
      legend = candidate;
  if (!legend) return;
  // The legend's entries in a strip under the chart, each at its place.
  const QImage chartPicture = Clipboard().Image();
  QImage picture(chartPicture.width(), chartPicture.height() + legend->height() + 1, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, chartPicture);
  const QRect strip(0, chartPicture.height(), picture.width(), legend->height() + 1);
  painter.fillRect(strip, ColorToQColor(legend->Color()));
  const TOVLegendList& entries = legend->LegendList();
  for (int i = 0; i < entries.Count(); ++i) {
    TOVLegendInfo* entry = entries.GetLegendInfo(i);
    // Each paint box and label is rendered at its own position in the legend, shifted down by the
    // height of the chart picture, so the strip repeats the legend's layout.
    for (QWidget* control : {static_cast<QWidget*>(entry->PaintBox()), static_cast<QWidget*>(entry->Label())})
      painter.drawPixmap(control->x(), chartPicture.height() + control->y(), control->grab());
  }
  // Painting has to end before the image is handed over, as a painter must not stay active on it.
  painter.end();
  Clipboard().Assign(picture);
}

// ---- Mouse

void TOVChart::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Static lines come first: if the press grabbed one, neither selection nor zoom may start, so
  // the press point is not recorded and the base class is not called.
  StartLineDrag(x, y);
  if (m_draggedLine) {
    CancelMouse();
    HideHint();
    return;
  }
  m_pressPoint = {x, y};
  m_buttonDown = true;
  // Hints stay off while the button is down; MouseUp turns them on again.
  SetShowHint(false);
  HideHint();
  TCustomChart::MouseDown(button, shift, x, y);
}

void TOVChart::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A line drag skipped the press bookkeeping in MouseDown, so there is nothing of it to undo
  // here.
  if (m_draggedLine) {
    ReleaseLineDrag();
    return;
  }
  if (IgnoreNextMouseUp) {
    // The flag works for one release only. That release restores the button and hint state but
    // makes no selection.
    IgnoreNextMouseUp = false;
    m_buttonDown = false;
    SetShowHint(true);
    CancelMouse();
    return;
  }
  // A shift of up to 2 pixels still counts as a click, so a slightly unsteady hand selects instead
  // of dragging. The point (-1, -1) stands for no recorded press.
  const bool moved = m_pressPoint != QPoint(-1, -1) &&
                     (std::abs(x - m_pressPoint.x()) > 2 || std::abs(y - m_pressPoint.y()) > 2);
  m_pressPoint = {-1, -1};
  m_buttonDown = false;
  SetShowHint(true);
  if (button == mbLeft && !moved) {
    // Only clicks on a series or the plotting area select; a click on another part, such as a
    // title, leaves the selection alone.
    const TChartClickedPartStyle part = CalcClickedPart({x, y}).Part;
    if (part == cpSeries || part == cpChartRect) SelectSeries(x, y, shift);
  }
  TCustomChart::MouseUp(button, shift, x, y);
}

void TOVChart::MouseLeave() { HideHint(); }

// ---- Selection

bool TOVChart::SeriesCountsSelected(IOVChartSeries* intf) {
  // A series counts as selected by its own flag or because each of its points is selected. The
  // count must be above 0, otherwise an empty series would pass with 0 of 0 points.
  const int count = intf->GetSeries()->Count();
  return intf->GetSelected() || (count > 0 && intf->SelectedPointCount() == count);
}

// Returns whether anything had been selected, which callers use to avoid reporting a change that
// did not happen.
bool TOVChart::ClearAllSelections() {
  bool cleared = false;
  if (SelectionMode == ovslNone) return false;
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (!IsOrvaneSeries(Series(i), intf)) continue;
    cleared = cleared || intf->GetSelected() || intf->SelectedPointCount() > 0;
    intf->SetSelected(false);
    intf->ClearPointSelection();
  }
  return cleared;
}

void TOVChart::ClearSelection(bool notify) {
  const bool cleared = ClearAllSelections();
  // The last selection is forgotten in either case, but the event is raised only if something was
  // cleared and the caller wants it.
  AfterSelect(nullptr, -1, notify && cleared);
}

void TOVChart::AddSelection(TChartSeries* series) {
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  if (SelectionMoveFront) MoveSeriesOnFront(series);
  if (SelectionMode != ovslNone) intf->SetSelected(true);
  AfterSelect(series, -1, true);
}

// Adds to the selection without clearing it first, unlike Select. An index outside the series is
// ignored before anything changes, including the series order.
void TOVChart::AddSelection(TChartSeries* series, int pointIndex) {
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf) || pointIndex < 0 || pointIndex >= series->Count()) return;
  if (SelectionMoveFront) MoveSeriesOnFront(series);
  // The mode decides how far one point reaches: the point alone, its whole series, or the same
  // index throughout the chart.
  switch (SelectionMode) {
    case ovslPoints: intf->SetPointSelected(pointIndex, true); break;
    case ovslSameSeries: intf->SetSelected(true); break;
    case ovslSamePoints: AddSamePointInSelection(pointIndex); break;
    case ovslNone: break;
  }
  AfterSelect(series, pointIndex, true);
}

void TOVChart::AddSamePointInSelection(int pointIndex) {
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (IsOrvaneSeries(Series(i), intf) && Series(i)->Count() > 0) intf->SetPointSelected(pointIndex, true);
  }
}

void TOVChart::RemoveSelection(TChartSeries* series) {
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  bool cleared = false;
  if (SelectionMode != ovslNone) {
    // Read before the two calls below clear it, so the event reports a change only if the series
    // had a selection.
    cleared = intf->GetSelected() || intf->SelectedPointCount() > 0;
    intf->SetSelected(false);
    intf->ClearPointSelection();
  }
  AfterSelect(nullptr, -1, cleared);
}

// Applies the mode to one click in either direction and leaves the last selection, the marker and
// the events to AfterSelect, so callers must follow it with that call.
void TOVChart::ChangeSelection(TChartSeries* series, int pointIndex, bool select) {
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  switch (SelectionMode) {
    case ovslPoints: intf->SetPointSelected(pointIndex, select); break;
    case ovslSameSeries: intf->SetSelected(select); break;
    case ovslSamePoints: ChangeSameSelectedPoint(pointIndex, select); break;
    case ovslNone: break;
  }
}

void TOVChart::ChangeSameSelectedPoint(int pointIndex, bool select) {
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (IsOrvaneSeries(Series(i), intf)) intf->SetPointSelected(pointIndex, select);
  }
}

bool TOVChart::HasSelection() const {
  TChartSeries* series = nullptr;
  int index = -1;
  // Goes through the last selection, which is found anew when the remembered one is no longer
  // valid.
  GetLastSelection(series, index);
  return series || index != -1;
}

bool TOVChart::HasSelectedSeries() const { return CountSelectedSeries() > 0; }

bool TOVChart::HasSelectedPoint() const {
  if (SelectionMode == ovslNone) return false;
  for (int i = 0; i < SeriesCount(); ++i)
    if (HasSelectedPoint(Series(i))) return true;
  return false;
}

bool TOVChart::HasSelectedPoint(TChartSeries* series) const {
  ComPtr<IOVChartSeries> intf;
  return IsOrvaneSeries(series, intf) && (SeriesCountsSelected(intf.get()) || intf->SelectedPointCount() > 0);
}

int TOVChart::CountSelectedSeries() const {
  int count = 0;
  for (int i = 0; i < SeriesCount(); ++i)
    if (IsSelected(Series(i))) ++count;
  return count;
}

int TOVChart::CountSelectedPoint() const {
  if (SelectionMode == ovslNone) return 0;
  int count = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (!IsOrvaneSeries(Series(i), intf)) continue;
    // A series selected as a whole counts with all its points: a selected series of 5 and another
    // with 2 selected points give 7.
    count += SeriesCountsSelected(intf.get()) ? Series(i)->Count() : intf->SelectedPointCount();
  }
  return count;
}

int TOVChart::CountSelectedPoint(TChartSeries* series) const {
  ComPtr<IOVChartSeries> intf;
  return IsOrvaneSeries(series, intf) ? intf->SelectedPointCount() : 0;
}

bool TOVChart::IsSelected(TChartSeries* series) const {
  ComPtr<IOVChartSeries> intf;
  return SelectionMode != ovslNone && IsOrvaneSeries(series, intf) && SeriesCountsSelected(intf.get());
}

bool TOVChart::IsSelected(TChartSeries* series, int pointIndex) const {
  ComPtr<IOVChartSeries> intf;
  if (SelectionMode == ovslNone || !IsOrvaneSeries(series, intf)) return false;
  // A point is selected along with its series, whatever its index; only otherwise must the index
  // be in range to be looked up.
  if (SeriesCountsSelected(intf.get())) return true;
  return pointIndex >= 0 && pointIndex < series->Count() && intf->GetPointSelected(pointIndex);
}

bool TOVChart::IsSelected(int pointIndex) const {
  if (SelectionMode == ovslNone) return false;
  for (int i = 0; i < SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (IsOrvaneSeries(Series(i), intf) && Series(i)->Count() > pointIndex &&
        (SeriesCountsSelected(intf.get()) || intf->GetPointSelected(pointIndex)))
      return true;
  }
  return false;
}

void TOVChart::FindNewLastSelection(TChartSeries*& series, int& pointIndex) const {
  series = nullptr;
  pointIndex = -1;
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* candidate = Series(i);
    ComPtr<IOVChartSeries> intf;
    if (!IsOrvaneSeries(candidate, intf)) continue;
    switch (SelectionMode) {
      case ovslPoints:
        for (int j = candidate->Count() - 1; j >= 0; --j)
          if (intf->GetPointSelected(j)) {
            series = candidate;
            pointIndex = j;
            break;
          }
        break;
      case ovslSamePoints:
        for (int j = 0; j < candidate->Count(); ++j)
          if (intf->GetPointSelected(j)) {
            series = candidate;
            pointIndex = j;
            break;
          }
        break;
      case ovslSameSeries:
        if (IsSelected(candidate)) {
          series = candidate;
          pointIndex = -1;
          return;
        }
        break;
      case ovslNone: return;
    }
  }
}

void TOVChart::GetLastSelection(TChartSeries*& series, int& pointIndex) const {
  series = nullptr;
  pointIndex = -1;
  if (SelectionMode == ovslNone) return;
  auto* self = const_cast<TOVChart*>(this);
  TChartSeries* last = m_lastSelSeries.Get();
  // A remembered series may have been taken out of the chart since. It is forgotten here, which is
  // why a const method needs the cast above.
  if (last && !ValidateSeries(last)) {
    self->m_lastSelSeries = {};
    self->m_lastSelIndex = -1;
    last = nullptr;
  }
  ComPtr<IOVChartSeries> intf;
  if (last && IsOrvaneSeries(last, intf) &&
      (SelectionMode == ovslSameSeries ? IsSelected(last) : IsSelected(last, m_lastSelIndex))) {
    series = last;
    pointIndex = m_lastSelIndex;
    return;
  }
  // The remembered selection no longer holds, so another selected series or point is looked up.
  // Without one the results are nullptr and -1.
  FindNewLastSelection(series, pointIndex);
}

void TOVChart::SetDataMarker(TChartSeries* series, int pointIndex) {
  // Selecting a whole series passes -1. If the marker is already on that series, it keeps its
  // point: a marker on point 4 stays there. The test must come before m_markerSeries is
  // overwritten.
  if (!(pointIndex == -1 && series == m_markerSeries.Get())) m_markerIndex = pointIndex;
  m_markerSeries = series;
  update();
}

void TOVChart::GetDataMarker(TChartSeries*& series, int& pointIndex) const {
  series = m_markerSeries.Get();
  pointIndex = m_markerIndex;
}

bool TOVChart::HasDataMarker() const { return m_markerSeries.Get() && m_markerIndex != -1; }

void TOVChart::ClickedSeries(int x, int y, TChartSeries*& series, int& pointIndex) const {
  series = nullptr;
  pointIndex = -1;
  // Goes from the last series to the first, so where series overlap the one latest in the order
  // wins. MoveSeriesOnFront puts a series in that place.
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* candidate = Series(i);
    if (!candidate->Active()) continue;
    int index = -1;
    try {
      index = candidate->Clicked(x, y);
    } catch (...) {
      index = -1;  // a failing hit test counts as no hit
    }
    if (index >= 0) {
      series = candidate;
      pointIndex = index;
      return;
    }
  }
}

// The common end of the selection methods. It brings the last selection and the marker into line
// with the selected state, then raises the events, so it must be called after the series have been
// changed.
void TOVChart::AfterSelect(TChartSeries* series, int pointIndex, bool changed) {
  TChartSeries* const oldMarker = m_markerSeries.Get();
  const int oldIndex = m_markerIndex;
  ComPtr<IOVChartSeries> intf;
  // Clearing a selection forgets the last one but leaves the marker where it was.
  if (SelectionMode == ovslNone || !series) {
    m_lastSelSeries = {};
    m_lastSelIndex = -1;
  } else if (!IsOrvaneSeries(series, intf) || IsSelected(series, pointIndex)) {
    m_lastSelSeries = series;
    m_lastSelIndex = pointIndex;
    SetDataMarker(series, pointIndex);
  } else {
    // The point was just deselected, so the last selection passes to one that is still selected,
    // if any, and the marker does not move.
    TChartSeries* found = nullptr;
    FindNewLastSelection(found, m_lastSelIndex);
    m_lastSelSeries = found;
  }
  if (changed && OnAfterSelectionChange) OnAfterSelectionChange(this);
  // Compares with the values saved on entry, so a click on the point that already has the marker
  // raises no marker event.
  if ((m_dataMarker.Visible && m_markerSeries.Get() != oldMarker) || m_markerIndex != oldIndex)
    if (OnDataMarkerChange) OnDataMarkerChange(this, m_markerSeries.Get(), m_markerIndex);
}

void TOVChart::Select(TChartSeries* series, int pointIndex, TShiftState shift) {
  ComPtr<IOVChartSeries> intf;
  if (IsOrvaneSeries(series, intf) && !intf->GetCanSelect()) return;
  if (SelectionMoveFront) MoveSeriesOnFront(series);
  bool changed = false;
  // A click on something already selected changes the selection only with multiple selection,
  // where it deselects. Otherwise AfterSelect still runs, so the marker can move to the clicked
  // point.
  if (IsSelected(series, pointIndex)) {
    if (MultipleWith(shift)) {
      ChangeSelection(series, pointIndex, false);
      changed = true;
    }
  } else {
    // Without multiple selection the new one replaces the old, so clearing has to come before
    // selecting.
    if (!MultipleWith(shift)) ClearAllSelections();
    ChangeSelection(series, pointIndex, true);
    changed = true;
  }
  AfterSelect(series, pointIndex, changed);
}

void TOVChart::UnSelect(TShiftState shift) {
  bool changed = false;
  // With multiple selection a click beside the series keeps what is selected, so a missed click
  // does not lose it.
  if (!MultipleWith(shift)) changed = ClearAllSelections();
  AfterSelect(nullptr, -1, changed);
}

void TOVChart::SelectSeries(int x, int y, TShiftState shift) {
  TChartSeries* series = nullptr;
  int index = -1;
  ClickedSeries(x, y, series, index);
  if (!series) {
    UnSelect(shift);
    return;
  }
  // With Shift held, a click moves only the data marker. The selection stays, and the method
  // returns before Select is reached.
  if (shift.Contains(ssShift)) {
    ComPtr<IOVChartSeries> intf;
    // Judged before the marker members are overwritten below, as the old position is lost after
    // that.
    const bool moves = (m_dataMarker.Visible && series != m_markerSeries.Get()) || index != m_markerIndex;
    if (moves && IsOrvaneSeries(series, intf) && intf->GetCanSelect()) {
      m_markerSeries = series;
      m_markerIndex = index;
      update();
      if (OnDataMarkerChange) OnDataMarkerChange(this, series, index);
    }
    return;
  }
  Select(series, index, shift);
}
