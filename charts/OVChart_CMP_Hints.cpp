// TOVChart's own hints: the place under the pointer, the lines of each kind
// of place, and the hint window with its show and hide timer.

#include <QtGui/QCursor>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// Both delays go to the one m_hintTimer, which first counts down to showing a hint and then to
// hiding it.
constexpr uint32_t kHintShowDelay = 500;
constexpr uint32_t kHintHideDelay = 10000;
constexpr int kHintMaxWidth = 2000;
constexpr int kInfiniteMsg = 14705;

}  // namespace

// Drops a leading mark set between two # signs: "#12#Load" gives "Load". Without a second # just
// the first goes, so "#Load" gives "Load" too, and text with no leading # comes back unchanged.
QString TOVChart::ParseDisplayString(const QString& text) {
  if (!text.startsWith(u'#')) return text;
  QString rest = text.mid(1);
  const qsizetype end = rest.indexOf(u'#');
  return end < 0 ? rest : rest.mid(end + 1);
}

// Works out the place under the pointer and compares it with the one kept in the m_hint fields.
// Movement within the same place leaves the timer and an open hint alone.
void TOVChart::CheckHint(int x, int y) {
  if (!ShowHint()) return;
  Application().CancelHint();
  TChartClickedPart part = CalcClickedPart({x, y});
  const TOVStaticLine* line = StaticLineHitTest(x, y);
  const QRect r = ChartRect();
  const bool acrossX = x >= r.left() && x <= r.right() + Width3D();
  const bool acrossY = y >= r.top() && y <= r.bottom();
  auto axisPart = [&part](TChartAxis* axis) {
    part.Part = cpAxis;
    part.AAxis = axis;
  };
  // The strips beside the plot count as axis areas whatever CalcClickedPart found, except where it
  // reported the title or foot. Later tests win: the point at the left and bottom edge passes both
  // tests and goes to the left axis.
  if (y <= r.top() - Height3D() && acrossX && part.Part != cpTitle) axisPart(TopAxis());
  if (y >= r.bottom() && acrossX && part.Part != cpFoot) axisPart(BottomAxis());
  if (x <= r.left() && acrossY) axisPart(LeftAxis());
  if (x >= r.right() && acrossY) axisPart(RightAxis());
  const int lineId = line ? line->ID() : -1;
  if (part.Part == m_hintPart && lineId == m_hintLineId && part.AAxis == m_hintAxis &&
      part.ASeries == m_hintSeries.Get() && part.PointIndex == m_hintIndex)
    return;
  m_hintPart = part.Part;
  m_hintLineId = lineId;
  m_hintAxis = part.AAxis;
  m_hintSeries = part.ASeries;
  m_hintIndex = part.PointIndex;
  // HideHint puts back the show delay and the show handler but leaves the timer off, so the timer
  // has to be enabled after it.
  m_hintTimer->SetEnabled(false);
  HideHint();
  m_hintTimer->SetEnabled(true);
}

// Reads the cursor afresh, since the pointer can leave the chart during the delay. The timer is
// then stopped, or it would go on firing.
void TOVChart::HintShowTimer() {
  const QPoint pos = mapFromGlobal(QCursor::pos());
  if (pos.x() < 0 || pos.x() > width() || pos.y() < 0 || pos.y() > height()) {
    m_hintTimer->SetEnabled(false);
    return;
  }
  ProcessHint();
}

void TOVChart::ProcessHint() {
  TStringList lines;
  TWinControl* control = nullptr;
  // A reference line takes precedence over the chart part. Its ID is looked up again because the
  // line may have gone since CheckHint stored it, and GetStaticLineHint uses the result without a
  // test.
  if (m_hintLineId >= 0 && m_staticLines->FindItemID(m_hintLineId)) {
    GetStaticLineHint(lines);
  } else {
    switch (m_hintPart) {
      case cpLegend:
      case cpTitle:
      case cpFoot: GetPartHint(lines, control); break;
      case cpAxis: GetAxisHint(lines, control); break;
      case cpSeries: GetSeriesHint(lines, control); break;
      default:
        HideHint();
        SetHint(QString());
        return;
    }
  }
  const QString text = GetShortHint(lines.Text()).trimmed();  // lines end with sLineBreak
  const QPoint pos = mapFromGlobal(QCursor::pos());
  DisplayHint(pos.x(), pos.y(), text, control);
  QString flat = text;
  // The pair is replaced before the single characters, so that a Windows line break becomes one
  // space and not two.
  flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
  flat.replace(u'\r', u' ').replace(u'\n', u' ');
  SetHint(flat);
}

// Takes chart coordinates and opens the window 10 pixels right of and below that point. Empty text
// is accepted when a control is there to fill the window.
void TOVChart::DisplayHint(int x, int y, const QString& text, TWinControl* control) {
  // A hint control shows without a text of its own.
  if (text.isEmpty() && !control) return;
  const QPoint screen = mapToGlobal(QPoint(x, y));
  m_hintWindow->SetContainedControl(control);
  TRect rect = m_hintWindow->CalcHintRect(kHintMaxWidth, text, nullptr);
  // The calculated rectangle supplies the size alone, so width and height are saved before its
  // edges are overwritten. At screen point 200, 100 a hint of 80 by 20 spans 210, 110 to 290, 130.
  const int w = rect.Width(), h = rect.Height();
  rect.Left = screen.x() + 10;
  rect.Top = screen.y() + 10;
  rect.Right = rect.Left + w;
  rect.Bottom = rect.Top + h;
  m_hintWindow->ReleaseHandle();
  m_hintWindow->ActivateHint(rect, text);
  m_hintTimer->SetEnabled(false);
  // With a control the timer stays off, so no timeout closes the window and it remains until
  // HideHint is called.
  if (control) return;
  m_hintTimer->SetInterval(kHintHideDelay);
  m_hintTimer->SetOnTimer([this](TObject*) { HideHint(); });
  m_hintTimer->SetEnabled(true);
}

// Also resets the timer to its waiting state, undoing the hide delay and handler that DisplayHint
// set. Starting it again is left to the caller.
void TOVChart::HideHint() {
  m_hintWindow->ReleaseHandle();
  m_hintTimer->SetEnabled(false);
  m_hintTimer->SetInterval(kHintShowDelay);
  m_hintTimer->SetOnTimer([this](TObject*) { HintShowTimer(); });
}

void TOVChart::GetStaticLineHint(TStringList& lines) {
  lines.Clear();
  auto* line = static_cast<TOVStaticLine*>(m_staticLines->FindItemID(m_hintLineId));
  if (!line->ShowHint) return;
  lines.Add(line->Caption());
  lines.Add(GetLineAxis(this, line)->LabelValue(line->Value()));
}

// Collects the point label, the series title or name, and the vertical and horizontal values, in
// that order. The handlers run last, so OnGetHint receives the finished lines.
void TOVChart::GetSeriesHint(TStringList& lines, TWinControl*& control) {
  lines.Clear();
  TChartSeries* series = m_hintSeries.Get();
  const int index = m_hintIndex;
  if (!series || index == -1) return;
  lines.Add(series->XLabel(index));
  lines.Add(ParseDisplayString(series->Title().isEmpty() ? series->Name() : series->Title()));
  // An axis titled "Load" turns the value 12 into "Load: 12"; an untitled axis gives plain "12".
  auto valueLine = [](TChartAxis* axis, const QString& value) {
    const QString& title = axis->Title().Caption;
    return (title.isEmpty() ? QString() : QStringLiteral("%1: ").arg(title)) + value;
  };
  TChartAxis* vertical = series->VertAxis() == aRightAxis ? RightAxis() : LeftAxis();
  ComPtr<IOVChartSeries> intf;
  // For an infinite point the stored Y value is replaced by a message text.
  const bool infinite = IsOrvaneSeries(series, intf) && intf->GetIsInfinite(index);
  lines.Add(valueLine(vertical, infinite ? GetResMsg(kInfiniteMsg) : vertical->LabelValue(series->YValues().Value(index))));
  TChartAxis* horizontal = series->HorizAxis() == aTopAxis ? TopAxis() : BottomAxis();
  lines.Add(valueLine(horizontal, horizontal->LabelValue(series->XValues().Value(index))));
  if (OnGetHint) OnGetHint(this, cpSeries, nullptr, series, index, lines);
  if (OnGetHintControl) OnGetHintControl(this, control, series, index);
}

void TOVChart::GetAxisHint(TStringList& lines, TWinControl*& control) {
  lines.Clear();
  TChartAxis* axis = m_hintAxis;
  if (!axis) return;
  // An axis that is neither the top nor the left one is mapped to the bottom or right axis by its
  // direction.
  if (axis->IsHorizontal())
    axis = axis == TopAxis() ? TopAxis() : BottomAxis();
  else
    axis = axis == LeftAxis() ? LeftAxis() : RightAxis();
  double min = 0, max = 0;
  CalcTotals(axis, min, max, true);
  // Equal totals leave no range to report, so the list stays empty and the handlers are not
  // called.
  if (min == max) return;
  lines.Add(axis->Title().Caption);
  lines.Add(axis->LabelValue(min));
  lines.Add(axis->LabelValue(max));
  if (OnGetHint) OnGetHint(this, cpAxis, axis, nullptr, -1, lines);
  if (OnGetHintControl) OnGetHintControl(this, control, nullptr, -1);
}

// These parts have no lines of their own; whatever is shown comes from the two handlers.
void TOVChart::GetPartHint(TStringList& lines, TWinControl*& control) {
  lines.Clear();
  if (OnGetHint) OnGetHint(this, m_hintPart, nullptr, nullptr, -1, lines);
  if (OnGetHintControl) OnGetHintControl(this, control, nullptr, -1);
}
