/*
 * Checks the sorted index from record ids to series, and the series definitions of a chart view
 * that create and recolour those series. A definition keeps its settings as a stream in
 * SeriesOptions, from which CreateSeriesInstance builds a new series, so many tests compare either
 * the raw bytes or a series made from them. Tests with resources first fill the fixture with
 * resources and loads, then add and set up definitions, and call Activate to have the series
 * created on the chart. What they check afterwards is how later changes to a definition reach the
 * stored settings and the series already shown.
 */
#include <gtest/gtest.h>

#include <QtCore/QtEndian>

#include "charts/OVBarZoom_O.h"
#include "charts/OVLineSeries_O.h"
#include "charts/OVSeriesIndex_O.h"
#include "platform/vcl/Filer.h"
#include "tests/charts/ChartViewFixture.h"

namespace {

// Reads the items by position, so the list shows the order in which the index keeps them.
QList<int> IdsOf(const TOVSeriesIndex& index) {
  QList<int> ids;
  for (int i = 0; i < index.Count(); ++i) ids << index.GetItems(i)->RecordId();
  return ids;
}

TEST(SeriesIndexTest, KeepsRecordIdsSortedAndFindsTheIdOrTheNextLarger) {
  TOVSeriesIndex index;
  // On an empty index the search gives 0, the place where the id would be inserted, while the item
  // lookup gives null.
  EXPECT_EQ(index.IndexOf(3), 0);
  EXPECT_EQ(index.GetItemsByRecordId(3), nullptr);
  TOVLineSeries series(nullptr);
  series.SetTitle("Load");
  // The ids are added as 5, 1, 3, out of order, so the sorted result below comes from the index
  // and not from the calls.
  index.Add(5, &series, 2);
  index.Add(1, nullptr, -1);
  TOVSeriesIndexItem* three = index.Add(3, &series, 1);
  EXPECT_EQ(IdsOf(index), QList<int>({1, 3, 5}));
  EXPECT_EQ(index.GetItemsByRecordId(3), three);
  // A lookup by id is not an exact match: 4 gives the item of 5, and null comes back just when no
  // id is as large, as for 6. A caller that needs the exact record has to compare RecordId itself.
  EXPECT_EQ(index.GetItemsByRecordId(4)->RecordId(), 5);
  EXPECT_EQ(index.GetItemsByRecordId(6), nullptr);
  EXPECT_EQ(index.GetItemsByRecordId(1)->SeriesTitle(), "(none)");
  EXPECT_EQ(three->SeriesTitle(), "Load");
  // A duplicate id is accepted and goes in front of the equal one: the new item gets position 1
  // and the earlier item moves from 1 to 2.
  TOVSeriesIndexItem* second = index.Add(3, &series, 7);
  EXPECT_EQ(second->Index(), 1);
  EXPECT_EQ(three->Index(), 2);
  EXPECT_EQ(IdsOf(index), QList<int>({1, 3, 3, 5}));
}

// The stored settings as a series of the definition's class.
QString StoredClassAndColor(TOVSeriesDefinition& definition) {
  // The caller owns the created series, so it is held here just long enough to read its class and
  // colour.
  std::unique_ptr<TChartSeries> series(definition.CreateSeriesInstance());
  return QString("%1 %2").arg(series->ClassName()).arg(series->SeriesColor());
}

TEST(SeriesDefinitionTest, ANewDefinitionIsAVisibleLineNamedByItsPosition) {
  TChartViewFixture f;
  TOVSeriesDefinition* first = f.view.SeriesDefinitions()->Add();
  EXPECT_EQ(first->Name(), "OVSeriesDefinition1");
  EXPECT_EQ(first->Title, "OVSeriesDefinition1");
  EXPECT_EQ(first->SeriesClass(), ovscLine);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(f.view.SeriesDefinitions()->Add()->Name(), "OVSeriesDefinition2");
  // The lookup by name ignores case.
  EXPECT_EQ(f.view.SeriesDefByName("ovseriesdefinition2"), f.view.SeriesDefinitions()->Items(1));
  // TPF0 is the signature that starts a binary VCL component stream.
  EXPECT_EQ(first->SeriesOptions().Bytes().left(4), "TPF0");
  const struct {
    TOVSeriesClass seriesClass;
    const char* name;
    const char* className;
  } classes[] = {{ovscLine, "Line Series", "TOVLineSeries"},
                 {ovscBar, "Bar Series", "TOVBarZoomSeries"},
                 {ovscBubble, "Bubble Series", "TOVBubbleSeries"},
                 {ovscGantt, "Gantt Series", "TOVGanttSeries"},
                 {ovscTransaction, "Transaction Series", "TOVTransactionSeries"}};
  // The first pass sets the class the definition already has, so that case is covered too. Each
  // pass compares the class type with the class of a series really created, since the two are
  // obtained by different calls.
  for (const auto& c : classes) {
    first->SetSeriesClass(c.seriesClass);
    EXPECT_EQ(first->GetSeriesName(), c.name);
    EXPECT_EQ(first->GetSeriesClassType().ClassName(), c.className);
    std::unique_ptr<TChartSeries> series(first->CreateSeriesInstance());
    EXPECT_EQ(series->ClassName(), c.className);
  }
}

TEST(SeriesDefinitionTest, AClassChangeBackGivesTheDefaultsAgain) {
  TChartViewFixture f;
  TOVSeriesDefinition* definition = f.view.SeriesDefinitions()->Add();
  const QString defaults = StoredClassAndColor(*definition);
  definition->SetColor(clBlue);
  EXPECT_EQ(StoredClassAndColor(*definition), QString("TOVLineSeries %1").arg(clBlue));
  definition->SetSeriesClass(ovscBar);
  EXPECT_TRUE(StoredClassAndColor(*definition).startsWith("TOVBarZoomSeries"));
  // Coming back to the line class does not bring back the blue set before: changing the class
  // replaces the stored settings by the defaults of the new class.
  definition->SetSeriesClass(ovscLine);
  EXPECT_EQ(StoredClassAndColor(*definition), defaults);
}

TEST(SeriesDefinitionTest, OptionsOfAnotherClassAreAnInvalidCast) {
  TChartViewFixture f;
  TOVSeriesDefinition* definition = f.view.SeriesDefinitions()->Add();
  TOVBarZoomSeries bars(nullptr);
  // This is the definition's own stream, not a copy, so what is written here is what
  // CreateSeriesInstance reads. It names the bar class while the definition is still of the line
  // class.
  TMemoryStream& options = definition->SeriesOptions();
  options.Clear();
  options.WriteBuffer("TPF0", 4);
  TWriter writer(options);
  writer.WriteString(bars.ClassName());
  writer.WriteListEnd();
  // The delete frees the series should no exception come, so a failing check does not leak it.
  EXPECT_EQ(ErrorOf([&] { delete definition->CreateSeriesInstance(); }), "Invalid class typecast");
}

TEST(SeriesDefinitionTest, BinSeriesOptionsCarryTheSettingsBehindTheirByteCount) {
  TChartViewFixture f;
  TOVSeriesDefinition* definition = f.view.SeriesDefinitions()->Add();
  definition->SetSeriesClass(ovscBar);
  definition->SetColor(clGreen);
  definition->SetName("Loads");
  TMemoryStream form;
  {
    // The inner block ends the writer before the form stream is read back, so nothing stays in its
    // buffer.
    TWriter writer(form);
    writer.WriteProperties(*definition);
    // The end mark tells the reader where the properties stop.
    writer.WriteListEnd();
  }

  TMemoryStream options;
  definition->WriteSeriesOptions(options);
  const QByteArray bytes = options.Bytes();
  ASSERT_GE(bytes.size(), 4);
  // The count is a 32-bit little-endian number that does not include its own four bytes: options
  // of 200 bytes would give 204 bytes that start with 200.
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData()), bytes.size() - 4);
  EXPECT_EQ(bytes.mid(4), definition->SeriesOptions().Bytes());

  TChartViewFixture g;
  TOVSeriesDefinition* read = g.view.SeriesDefinitions()->Add();
  // Writing left the position at the end, so reading has to go back to the start.
  form.SetPosition(0);
  TReader(form).ReadProperties(*read);
  EXPECT_EQ(read->Name(), "Loads");
  EXPECT_EQ(read->SeriesClass(), ovscBar);
  EXPECT_EQ(StoredClassAndColor(*read), QString("TOVBarZoomSeries %1").arg(clGreen));
  EXPECT_EQ(read->SeriesOptions().Bytes(), definition->SeriesOptions().Bytes());

  TMemoryStream shortStream;
  // The count promises 100 bytes and just four follow. The read must fail and leave the options
  // loaded before as they were.
  const int32_t tooMany = qToLittleEndian<int32_t>(100);
  shortStream.WriteBuffer(&tooMany, 4);
  shortStream.WriteBuffer("TPF0", 4);
  shortStream.SetPosition(0);
  EXPECT_NE(ErrorOf([&] { read->ReadSeriesOptions(shortStream); }), "(no error)");
  EXPECT_EQ(read->SeriesOptions().Bytes(), definition->SeriesOptions().Bytes());
}

TEST(SeriesDefinitionTest, SetColorRecoloursHardCodedSeriesOnly) {
  TChartViewFixture f;
  f.AddResource(1, "Press", clRed);
  f.AddResource(2, "Lathe", clBlue);
  f.AddLoads(1, {1, 2});
  f.AddLoads(2, {3, 4});
  f.UseResources();
  TOVSeriesDefinition* hardCoded = f.AddDefinition(ovsmMultiple, "Hard");
  TOVSeriesDefinition* generated = f.AddDefinition(ovsmMultiple, "Generated");
  // The other definition keeps its default colour method, so the two differ in where their series
  // get their colours.
  generated->GetColorMethod = ovcmGenerateWithIdField;
  const QByteArray before = hardCoded->SeriesOptions().Bytes();
  hardCoded->SetColor(0);
  // Colour 0 changes nothing in the stored settings.
  EXPECT_EQ(hardCoded->SeriesOptions().Bytes(), before);
  f.Activate();
  // Two definitions with one series for each of the two resources give four.
  ASSERT_EQ(f.chart.SeriesCount(), 4);
  const TColor generatedColor = generated->SeriesList().GetSeries(0)->SeriesColor();
  EXPECT_EQ(generatedColor, f.chart.CreateUniqueColor(1, true));
  generated->SetColor(clYellow);
  // With generated colours the new colour goes into the stored settings, but the series on the
  // chart keeps its own.
  EXPECT_EQ(generated->SeriesList().GetSeries(0)->SeriesColor(), generatedColor);
  EXPECT_EQ(StoredClassAndColor(*generated), QString("TOVLineSeries %1").arg(clYellow));
  hardCoded->SetColor(clYellow);
  EXPECT_EQ(hardCoded->SeriesList().GetSeries(0)->SeriesColor(), clYellow);
  EXPECT_EQ(hardCoded->SeriesList().GetSeries(1)->SeriesColor(), clYellow);
}

TEST(SeriesDefinitionTest, SetVisibleKeepsSeriesHiddenByTheVisibilityEvent) {
  TChartViewFixture f;
  f.AddResource(1, "Press", clRed);
  f.AddResource(2, "Lathe", clBlue);
  f.AddLoads(1, {1});
  f.AddLoads(2, {2});
  f.UseResources();
  TOVSeriesDefinition* definition = f.AddDefinition(ovsmMultiple);
  // The event hides the series of resource 2, whatever the definition's own visibility says.
  definition->OnGetSeriesVisibility = [](TOVSeriesDefinition*, TChartSeries*, int32_t id, bool& visible) {
    visible = id != 2;
  };
  f.Activate();
  TChartSeries* press = f.view.GetSeriesById(1);
  TChartSeries* lathe = f.view.GetSeriesById(2);
  ASSERT_TRUE(press && lathe);
  EXPECT_TRUE(press->Active());
  EXPECT_FALSE(lathe->Active());
  definition->SetVisible(false);
  EXPECT_FALSE(press->Active());
  definition->SetVisible(true);
  EXPECT_TRUE(press->Active());
  // Showing the definition again asks for both conditions, so the series hidden by the event stays
  // hidden.
  EXPECT_FALSE(lathe->Active());
}

TEST(SeriesDefinitionTest, TitleAndColourFieldsNameAndColourEachRow) {
  TChartViewFixture f;
  f.AddResource(1, "Press", clRed);
  f.AddResource(2, "Lathe", clBlue);
  f.AddLoads(1, {1, 2});
  f.AddLoads(2, {3, 4});
  f.UseResources();
  TOVSeriesDefinition* definition = f.AddDefinition(ovsmMultiple);
  // Title and colour come from fields of the resource row, not from the definition's Title and
  // stored colour.
  definition->GetTitleMethod = ovnmTitleField;
  definition->TitleField = "Name";
  definition->GetColorMethod = ovcmSeriesColorField;
  definition->ColorField = "Color";
  f.Activate();
  EXPECT_EQ(f.SeriesTexts(), QStringList({"Press: 1 2", "Lathe: 3 4"}));
  ASSERT_EQ(f.chart.SeriesCount(), 2);
  EXPECT_EQ(f.chart.Series(0)->SeriesColor(), clRed);
  EXPECT_EQ(f.chart.Series(1)->SeriesColor(), clBlue);
}

}  // namespace
