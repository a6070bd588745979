/*
 * Builds a small borderless pop-up in the tooltip colours that shows a pie chart with a title
 * line, a subtitle line and a legend of slice labels and values. The constructor sets up the fixed
 * parts: two caption panels, a chart stripped of axes, walls, zoom and panning, and one pie
 * series. A caller then fills the series, captions, IsCurrency and ValuePrecision, and calls
 * PrepareHint, which restyles everything from the form's font and sizes the window to the legend.
 * PrepareHint has to come after the data, because its measurements are taken from the legend as it
 * stands at that moment.
 */
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kMinimumPieSize = 75;

// A font's height as the platform gives it: the pixels of its characters.
int FontHeight(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  // A font set in points reports no pixel size, so it is converted at 96 dpi: 8 pt gives 10.67,
  // rounded to 11.
  return int(std::lround(font.pointSizeF() * 96 / 72));
}

void StyleLine(TPanel* panel, const QFont& font, bool bold) {
  QFont lineFont = font;
  lineFont.setBold(bold);
  panel->setFont(lineFont);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::ButtonText, ColorToQColor(clInfoText));
  panel->setPalette(palette);
}

TPanel* LinePanel(TOVHintPieChartForm& form, const char* name) {
  auto* panel = MakeControl<TPanel>(&form, &form, QString::fromLatin1(name));
  panel->SetAlign(alTop);
  panel->SetHeight(15);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clInfoBk);
  // Both lines carry this caption until SetTitle or SetSubTitle replaces it.
  panel->SetCaption(QStringLiteral("Revenues"));
  StyleLine(panel, form.font(), false);
  return panel;
}

}  // namespace

TOVHintPieChartForm::TOVHintPieChartForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  QPalette background = palette();
  background.setColor(QPalette::Window, ColorToQColor(clInfoBk));
  setPalette(background);
  setAutoFillBackground(true);
  QFont windowFont(QStringLiteral("MS Sans Serif"));
  windowFont.setPixelSize(11);
  setFont(windowFont);
  resize(295, 172);

  // Created bottom first: the title stays above the subtitle.
  SubTitlePanel = LinePanel(*this, "SubTitlePanel");
  TitlePanel = LinePanel(*this, "TitlePanel");
  PieChart = MakeControl<TOVChart>(this, this, QStringLiteral("PieChart"));
  PieChart->SetAlign(alClient);
  for (TChartAxis* axis : PieChart->Axes()) axis->SetVisible(false);
  for (TChartWall* wall : {&PieChart->LeftWall(), &PieChart->BottomWall(), &PieChart->BackWall()}) {
    wall->Transparent = true;
    wall->Size = 0;
  }
  PieChart->SetView3D(false);
  PieChart->AllowPanning = pmNone;
  PieChart->Zoom().Allow = false;
  PieChart->Title().Visible = false;
  PieChart->Legend().Visible = false;
  PieChart->OnGetLegendText = [this](TCustomChart*, TLegendStyle style, int index, QString& text) {
    PieChartGetLegendText(style, index, text);
  };
  PieSeries = MakeComponent<TPieSeries>(*this, QStringLiteral("PieSeries"));
  PieSeries->SetCircled(true);
  PieSeries->Marks().Visible = false;
  PieSeries->SetValueFormat(QStringLiteral("#,##0.00"));
  PieSeries->OtherSlice().Text = QStringLiteral("Other");
  PieSeries->SetParentChart(PieChart);

  IsCurrency = true;
  ValuePrecision = 2;
}

void TOVHintPieChartForm::SetTitle(const QString& text) { TitlePanel->SetCaption(text); }

void TOVHintPieChartForm::SetSubTitle(const QString& text) { SubTitlePanel->SetCaption(text); }

void TOVHintPieChartForm::PieChartGetLegendText(TLegendStyle, int index, QString& text) {
  const std::vector<TPieSlice> slices = PieSeries->Slices();
  // An index without a slice leaves the text as the chart passed it in.
  if (index < 0 || index >= int(slices.size())) return;
  const TPieSlice& slice = slices[size_t(index)];
  // Currency values take their decimals from the money format; ValuePrecision counts only for the
  // other branch.
  text = IsCurrency ? Format(QStringLiteral("%s: %m"), {slice.Label, slice.Value})
                    : Format(QStringLiteral("%s: %s"), {slice.Label, FloatToString(slice.Value, ValuePrecision, true)});
}

void TOVHintPieChartForm::PrepareHint() {
  // Styled again here, so a form font changed since construction reaches both lines.
  StyleLine(TitlePanel, font(), true);
  StyleLine(SubTitlePanel, font(), false);

  // The form stays hidden on return; showing it is left to the caller.
  hide();
  TChartLegend& legend = PieChart->Legend();
  PieChart->Title().Visible = false;
  PieChart->SetColor(clInfoBk);
  legend.Visible = true;
  legend.Alignment = laRight;
  legend.Color = clInfoBk;
  legend.ColorWidth = 10;
  legend.FontColor = clInfoText;
  legend.Font = font();
  PieChart->Gradient().Visible = false;
  PieChart->setFont(font());
  PieChart->MarginRight = 10;

  const int slices = PieChart->LegendLineCount();
  const QFontMetrics metrics(legend.Font);
  int widest = 0;
  for (int i = 0; i < slices; ++i) widest = std::max(widest, metrics.horizontalAdvance(PieChart->LegendText(i)));
  // Four pixels of spacing per legend line: an 11 pixel font and 3 lines give 45.
  const int rows = (std::abs(FontHeight(legend.Font)) + 4) * slices;
  m_pieSize = rows > kMinimumPieSize ? rows : kMinimumPieSize;
  // A percentage of the pie's height that centres the legend: 45 pixels of rows in a 75 pixel pie
  // give 15 * 100 / 75 = 20. The minimum size also keeps the divisor above zero when there are no
  // slices.
  m_legendTop = ((m_pieSize - rows) / 2) * 100 / m_pieSize;
  legend.TopPos = m_legendTop;
  resize(int(std::trunc(widest * 1.5)) + m_pieSize + 10, TitlePanel->Height() + m_pieSize + SubTitlePanel->Height());

  PieSeries->SetValueFormat(IsCurrency ? FormatSettings().CurrencyString + GetAxisFormatForValues(2)
                                       : GetAxisFormatForValues(ValuePrecision));
}
