// The chart legend: entries from the chart's series (order, captions, hidden
// series), the layout of each orientation, selection clicks, symbols in
// pixels, custom mode and the chained drawing hook.

#include <gtest/gtest.h>

#include <memory>

#include <QtGui/QFontInfo>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// The legend is checked against a chart with five series, from which it builds one entry each.
// Control runs both ways: drawing the chart refreshes the entries, and a click on an entry's label
// changes the selection held by the chart. The tests therefore read captions, colours and
// positions from the legend but selected series from the chart. Some series carry an ordering
// prefix in the title, which counts for sorting but is not shown.
class OVChartLegendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_unique<TOVChart>(nullptr);
    chart->resize(400, 300);
    // Clicks on entries are to select whole series, which is what Selected asks the chart about.
    chart->SelectionMode = ovslSameSeries;
    for (const char* title : {"#2#Beta", "#1#Alpha", "#3#Gamma", "Delta", "Epsilon"}) {
      auto series = std::make_unique<TTestOrvaneSeries>();
      series->SetTitle(QString::fromUtf8(title));
      // The size is read before the push, so the names run from Series0 to Series4 and match the
      // indexes in allSeries.
      series->SetName(QStringLiteral("Series%1").arg(allSeries.size()));
      // Gives each series its own colour without a carry between the channels: the fifth is 5 *
      // 0x102030 = 0x50A0F0.
      series->SetSeriesColor(TColor(0x102030 * (allSeries.size() + 1)));
      series->AddXY(1, 1);
      series->SetParentChart(chart.get());
      allSeries.push_back(std::move(series));
    }
    legend = std::make_unique<TOVChartLegend>(nullptr);
    legend->resize(600, 80);
    legend->show();
    legend->SetChart(chart.get());
  }

  QStringList Captions() const {
    QStringList captions;
    for (int i = 0; i < legend->LegendList().Count(); ++i) captions << Entry(i)->GetCaption();
    return captions;
  }
  TOVLegendInfo* Entry(int index) const { return legend->LegendList().GetLegendInfo(index); }
  void ClickEntry(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Click(*Entry(index)->Label(), {2, 2}, modifiers);
  }
  // Returns indexes into allSeries. They equal the entry indexes only while the legend is unsorted
  // and no series is hidden.
  QList<int> Selected() const {
    QList<int> selected;
    for (size_t i = 0; i < allSeries.size(); ++i)
      if (chart->IsSelected(allSeries[i].get())) selected << int(i);
    return selected;
  }

  // The chart is declared first so that it outlives the series and the legend attached to it.
  std::unique_ptr<TOVChart> chart;
  std::vector<std::unique_ptr<TTestOrvaneSeries>> allSeries;
  std::unique_ptr<TOVChartLegend> legend;
};

}  // namespace

TEST_F(OVChartLegendFixture, EntriesFollowTheSeriesOrSortByTheirFullText) {
  EXPECT_EQ(Captions(), QStringList({"Beta", "Alpha", "Gamma", "Delta", "Epsilon"}));
  // The list keeps the full text, and GetCaption strips the prefix. Sorting thus compares
  // "#1#Alpha" with "#2#Beta", and titles without a prefix come last because "#" sorts before
  // letters.
  EXPECT_EQ(legend->LegendList().Strings(0), QStringLiteral("#2#Beta"));
  legend->SetSorted(true);
  EXPECT_EQ(Captions(), QStringList({"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
  EXPECT_EQ(Entry(0)->Series(), allSeries[1].get());
  // Index and tag give the place after sorting: Alpha was second in the chart's order and is now
  // 0.
  EXPECT_EQ(Entry(0)->LegendIdx(), 0);
  EXPECT_EQ(Entry(0)->Label()->Tag(), 0);
  EXPECT_EQ(Entry(0)->GetColor(), allSeries[1]->SeriesColor());
}

TEST_F(OVChartLegendFixture, EmptyTitlesShowTheNameAndHiddenSeriesGetNoEntry) {
  allSeries[3]->SetTitle(QString());
  allSeries[0]->SetActive(false);
  allSeries[2]->SetShowInLegend(false);
  chart->TeeCreateBitmap();  // the drawing refreshes the legend
  EXPECT_EQ(Captions(), QStringList({"Alpha", "Series3", "Epsilon"}));
  allSeries[0]->SetActive(true);
  // Activating a series does not touch the entries by itself; Beta comes back with the next
  // drawing.
  EXPECT_EQ(Captions().size(), 3);
  chart->TeeCreateBitmap();
  EXPECT_EQ(Captions(), QStringList({"Beta", "Alpha", "Series3", "Epsilon"}));
}

TEST_F(OVChartLegendFixture, EntriesArePlacedByTheLayoutOfEachOrientation) {
  const int fs = QFontInfo(legend->font()).pointSize();
  const int hs = legend->HorizontalSpacing(), vs = legend->VerticalSpacing();
  const int box = fs + 2;
  const int labelHeight = Entry(0)->Label()->height();
  const int offset = (labelHeight - fs) / 2;
  const int longest = legend->LegendList().GetLonguestStringLength();
  ASSERT_GT(longest, 0);
  struct Case {
    TOVLegendOrientation orientation;
    int width;
    std::function<QPoint(int)> boxAt, labelAt;
  };
  // The distance between two columns. With a font size of 8, a longest caption of 40 and a spacing
  // of 5 it is 8 + 40 + 10 = 58, so the third symbol starts at 2 * 58 + 1 = 117 and its label at
  // 117 + 10 + 5 = 132.
  const int column = fs + longest + 2 * hs;
  const Case cases[] = {
      {ovloHorizontal, 600, [&](int i) { return QPoint(column * i + 1, offset); },
       [&](int i) { return QPoint(column * i + 1 + box + hs, 1); }},
      {ovloVertical, 600, [&](int i) { return QPoint(1, (fs + vs) * i + offset); },
       [&](int i) { return QPoint(box + 2, (fs + vs) * i + 1); }},
      // Narrower than two entries: one entry per row.
      {ovloBoth, column + 20, [&](int i) { return QPoint(1, (fs + vs) * i + offset); },
       [&](int i) { return QPoint(1 + box + hs, (fs + vs) * i + 1); }},
  };
  for (const Case& c : cases) {
    legend->resize(c.width, 200);
    legend->SetOrientation(c.orientation);
    legend->Refresh();
    for (int i = 0; i < legend->LegendList().Count(); ++i) {
      EXPECT_EQ(Entry(i)->PaintBox()->pos(), c.boxAt(i)) << c.orientation << " " << i;
      EXPECT_EQ(Entry(i)->PaintBox()->size(), QSize(box, box));
      EXPECT_EQ(Entry(i)->Label()->pos(), c.labelAt(i)) << c.orientation << " " << i;
    }
  }
  // Wide enough for three columns: the fourth entry starts the second row.
  const int frame = legend->width() - legend->viewport()->width();
  // Five pixels short of what a fourth column needs. With the numbers above its label would end at
  // 3 * 58 + 1 + 10 + 5 + 40 = 230, and the viewport gets 225. The frame is added because resize
  // sets the outer width.
  legend->resize(3 * column + 1 + box + hs + longest - 5 + frame, 200);
  legend->SetOrientation(ovloBoth);
  legend->Refresh();
  EXPECT_EQ(Entry(2)->PaintBox()->pos(), QPoint(2 * column + 1, offset));
  EXPECT_EQ(Entry(3)->PaintBox()->pos(), QPoint(1, fs + vs + offset));
}

TEST_F(OVChartLegendFixture, AFontSetInPixelsSizesTheSymbolsByTheSizeItIsShownAt) {
  QFont font = legend->font();
  font.setPixelSize(11);
  legend->setFont(font);
  // Qt reports a point size of -1 for a font set in pixels, so the symbol size has to come from
  // QFontInfo, which knows the size in use.
  ASSERT_EQ(legend->font().pointSize(), -1);
  legend->Refresh();
  const int box = QFontInfo(font).pointSize() + 2;
  // Taking the -1 as it is would give a box of 1 pixel.
  EXPECT_GT(box, 4);
  EXPECT_EQ(Entry(0)->PaintBox()->size(), QSize(box, box));
}

TEST_F(OVChartLegendFixture, ClicksSelectLikeAList) {
  int clicks = 0;
  legend->OnClick = [&](TObject*) { ++clicks; };
  ClickEntry(1);
  EXPECT_EQ(Selected(), QList<int>({1}));
  EXPECT_EQ(Entry(1)->Label()->Color(), clHighlight);
  EXPECT_EQ(Entry(0)->Label()->Color(), clBtnFace);
  ClickEntry(3, Qt::ControlModifier);  // without SelectionMultiple: a plain click
  EXPECT_EQ(Selected(), QList<int>({3}));
  ClickEntry(4, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), QList<int>({4}));

  chart->SelectionMultiple = true;
  ClickEntry(1);
  // Shift selects the range from the last plain click, entry 1, to this one. The next pair does
  // the same upwards, from 1 to 0.
  ClickEntry(4, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), QList<int>({1, 2, 3, 4}));
  ClickEntry(1);
  ClickEntry(0, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), QList<int>({0, 1}));
  // Ctrl toggles one entry and leaves the others: 1 goes out of {0, 1}, then 3 joins 0.
  ClickEntry(1, Qt::ControlModifier);
  EXPECT_EQ(Selected(), QList<int>({0}));
  ClickEntry(3, Qt::ControlModifier);
  EXPECT_EQ(Selected(), QList<int>({0, 3}));

  legend->SetSelection(false);
  ClickEntry(2);
  EXPECT_EQ(Selected(), QList<int>({0, 3}));
  // Three clicks before SelectionMultiple, six with it and one with Selection off.
  EXPECT_EQ(clicks, 10);  // OnClick after every click, with or without Selection
}

TEST_F(OVChartLegendFixture, AClickOnTheEmptyAreaClearsTheSelection) {
  int changes = 0;
  chart->OnAfterSelectionChange = [&](TOVChart*) { ++changes; };
  ClickEntry(2);
  ASSERT_EQ(Selected(), QList<int>({2}));
  // Selecting the entry may have raised the event already; only the clearing is to be counted.
  changes = 0;
  QWidget* client = legend->Client()->Widget();
  // The entries are laid out from the top left, so the bottom right corner is free of labels.
  Click(*client, {client->width() - 3, client->height() - 3});
  EXPECT_TRUE(Selected().isEmpty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Entry(2)->Label()->Color(), clBtnFace);
}

TEST_F(OVChartLegendFixture, SymbolsInPixels) {
  const TColor color = clRed;
  const QRgb red = qRgb(255, 0, 0);
  struct Case {
    TOVLegendShapeType shape;
    bool centreFilled;  // with ColorShape
    bool lineDrawn;     // in the entry's colour even without ColorShape
  };
  // The closed shapes have an empty centre without ColorShape, while cross, star and horizontal
  // line pass through it in the entry's colour either way.
  const Case cases[] = {
      {ovlstRectangle, true, false}, {ovlstCircle, true, false},  {ovlstTriangle, true, false},
      {ovlstDiamond, true, false},   {ovlstRoundRect, true, false}, {ovlstCross, true, true},
      {ovlstStar, true, true},       {ovlstHorzLine, true, true},  {ovlstLine, false, false},
  };
  for (bool colorShape : {true, false}) {
    legend->SetColorShape(colorShape);
    for (const Case& c : cases) {
      Entry(0)->SetColor(color);
      Entry(0)->SetShapeType(c.shape);
      const QImage image = Entry(0)->PaintBox()->grab().toImage();
      const QPoint centre(image.width() / 2, image.height() / 2);
      const bool expectCentre = colorShape ? c.centreFilled : c.lineDrawn;
      EXPECT_EQ(HasPixel(image, QRect(centre, QSize(1, 1)), red), expectCentre) << c.shape << " " << colorShape;
      // This shape never takes the entry's colour, so the whole image is searched and not just the
      // centre.
      if (c.shape == ovlstLine) EXPECT_FALSE(HasPixel(image, image.rect(), red));
    }
  }
}

TEST_F(OVChartLegendFixture, CustomModeTakesItsEntriesFromTheEvents) {
  legend->OnGetLegendCount = [](TObject*, int& count) { count = 2; };
  legend->OnGetLegendInfo = [](TObject* sender, int index, QString& caption, TColor& color, TOVLegendShapeType& shape) {
    EXPECT_TRUE(dynamic_cast<TOVChartLegend*>(sender));
    caption = index == 0 ? QStringLiteral("#b#Second") : QStringLiteral("#a#First");
    color = clBlue;
    shape = ovlstStar;
  };
  // The events deliver "#b#Second" first, and sorting by the full text puts "#a#First" before it.
  // Both handlers are in place before SetCustom, as the entries are read from them.
  legend->SetSorted(true);
  legend->SetCustom(true);
  EXPECT_EQ(Captions(), QStringList({"First", "Second"}));
  EXPECT_EQ(Entry(0)->GetShapeType(), ovlstStar);
  EXPECT_EQ(Entry(0)->GetColor(), clBlue);
}

TEST_F(OVChartLegendFixture, ThePreviousUpdateHookIsStillCalledAndPutBack) {
  // The legend takes over OnUpdateLegend when it is attached. It is detached first so that the
  // test's handler is there to be found and chained.
  legend->SetChart(nullptr);
  int previous = 0;
  chart->OnUpdateLegend = [&](TOVChart*) { ++previous; };
  legend->SetChart(chart.get());
  allSeries[4]->SetActive(false);
  chart->TeeCreateBitmap();
  // One drawing reaches both: the earlier handler is called and the legend drops the inactive
  // series.
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(Captions().size(), 4);
  // Destroying the legend puts the earlier handler back, so the next drawing still raises the
  // count, to 2.
  legend.reset();
  chart->TeeCreateBitmap();
  EXPECT_EQ(previous, 2);
}

TEST(OVChartCopyBitmap, TheLegendOfTheChartsFormGoesUnderThePicture) {
  TForm form(nullptr);
  form.resize(500, 400);
  auto* chart = new TOVChart(&form, &form);
  chart->SetBounds(0, 0, 400, 300);
  chart->SetView3D(false);
  // Declared after the form, so it is destroyed before the form and the chart on it.
  TTestOrvaneSeries series;
  series.SetTitle(QStringLiteral("Alpha"));
  series.SetSeriesColor(clRed);
  series.AddXY(1, 1);
  series.SetParentChart(chart);
  auto* legend = new TOVChartLegend(&form, &form);
  legend->SetBounds(0, 300, 400, 40);
  legend->SetColor(clYellow);
  legend->SetChart(chart);
  form.show();

  chart->CopyBitmapMenuClick();
  const QImage picture = Clipboard().Image();
  // The chart's 300 rows, the legend's 40 and one more: 341 in all.
  ASSERT_EQ(picture.size(), QSize(400, 300 + 40 + 1));
  TOVLegendInfo* entry = legend->LegendList().GetLegendInfo(0);
  // Entry positions are relative to the legend, which starts at row 300 of the picture.
  const QRect box = entry->PaintBox()->geometry().translated(0, 300);
  EXPECT_EQ(picture.pixel(box.center()), qRgb(255, 0, 0));  // the red symbol at its place
  EXPECT_EQ(picture.pixel(399, 300 + 39), qRgb(255, 255, 0));  // the strip in the legend's colour
  const QImage label = entry->Label()->grab().toImage();
  const QRect labelPlace = entry->Label()->geometry().translated(0, 300);
  // Both images are brought to one format first, since QImage's comparison also depends on the
  // format.
  EXPECT_EQ(picture.copy(labelPlace).convertToFormat(QImage::Format_RGB32), label.convertToFormat(QImage::Format_RGB32));

  legend->SetChart(nullptr);  // a legend of another chart adds nothing
  chart->CopyBitmapMenuClick();
  EXPECT_EQ(Clipboard().Image().size(), QSize(400, 300));
}
