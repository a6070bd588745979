/*
 * Keeps each series definition's settings as a byte stream and turns them into live chart series
 * on demand. A change of class or colour rewrites that stream from a temporary series, and
 * CreateSeriesInstance replays it onto a fresh one, so writer and reader must agree on the layout.
 * Visibility, colour and lookup by id work on the list of series already made. Dataset fields are
 * found through the owning view and cached until InitFields.
 */
#include "charts/OVSeriesCollection_O.h"

#include <QtCore/QtEndian>
#include <cstring>

#include "charts/OVBarZoom_O.h"
#include "charts/OVBubble_O.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVLineSeries_O.h"
#include "charts/OVTransactionSeries_O.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/Filer.h"

namespace {

// WriteOptionsOf writes these bytes and CreateSeriesInstance compares them. The array has no
// terminating zero, so sizeof gives exactly the 4 bytes stored.
constexpr char kStreamSignature[4] = {'T', 'P', 'F', '0'};

// ovscLine leaves the switch for the shared return, so a value outside the enum also gives a line
// series. GetSeriesClassType and GetSeriesName follow the same pattern, and a new class needs a
// case in all three.
std::unique_ptr<TChartSeries> NewSeries(TOVSeriesClass seriesClass) {
  switch (seriesClass) {
    case ovscBar: return std::make_unique<TOVBarZoomSeries>(nullptr);
    case ovscBubble: return std::make_unique<TOVBubbleSeries>(nullptr);
    case ovscGantt: return std::make_unique<TOVGanttSeries>(nullptr);
    case ovscTransaction: return std::make_unique<TOVTransactionSeries>(nullptr);
    case ovscLine: break;
  }
  return std::make_unique<TOVLineSeries>(nullptr);
}

template <class E>
TPublishedProperty EnumProperty(const QString& name, E (*get)(const TOVSeriesDefinition&),
                                void (*set)(TOVSeriesDefinition&, E), QStringList names) {
  // The property travels as an integer with 0 as its default, which matches the first enumerator
  // and the initialisers of SeriesMode and SeriesClass. The names must stand in enum order:
  // "ovscBubble" is at index 2 because ovscBubble is 2.
  TPublishedProperty property = Property<TOVSeriesDefinition>(
      name, [get](const TOVSeriesDefinition& d) { return int32_t(get(d)); },
      [set](TOVSeriesDefinition& d, const OleVariant& v) { set(d, E(v.ToInteger())); }, int32_t(0));
  property.EnumNames = std::move(names);
  return property;
}

TPublishedProperty TextProperty(const QString& name, QString TOVSeriesDefinition::*member) {
  return Property<TOVSeriesDefinition>(
      name, [member](const TOVSeriesDefinition& d) { return d.*member; },
      [member](TOVSeriesDefinition& d, const OleVariant& v) { d.*member = v.ToString(); }, QString());
}

// The constant exists only so that the lambda runs during static initialisation and registers the
// properties. SeriesClass goes through SetSeriesClass, which replaces the stored settings on a
// change, so BinSeriesOptions has to be read after it to survive.
const bool kDefinitionPropertiesPublished = [] {
  RegisterPublishedProperties(
      TOVSeriesDefinition::StaticClass(),
      {Property<TOVSeriesDefinition>(
           "Name", [](const TOVSeriesDefinition& d) { return d.Name(); },
           [](TOVSeriesDefinition& d, const OleVariant& v) { d.SetName(v.ToString()); }, QString()),
       EnumProperty<TOVSeriesMode>(
           "SeriesMode", [](const TOVSeriesDefinition& d) { return d.SeriesMode; },
           [](TOVSeriesDefinition& d, TOVSeriesMode m) { d.SeriesMode = m; },
           {"ovsmFunction", "ovsmMultiple", "ovsmSingle"}),
       EnumProperty<TOVSeriesClass>(
           "SeriesClass", [](const TOVSeriesDefinition& d) { return d.SeriesClass(); },
           [](TOVSeriesDefinition& d, TOVSeriesClass c) { d.SetSeriesClass(c); },
           {"ovscLine", "ovscBar", "ovscBubble", "ovscGantt", "ovscTransaction"}),
       TextProperty("XField", &TOVSeriesDefinition::XField), TextProperty("YField", &TOVSeriesDefinition::YField),
       TextProperty("Title", &TOVSeriesDefinition::Title),
       Property<TOVSeriesDefinition>(
           "Visible", [](const TOVSeriesDefinition& d) { return d.Visible(); },
           [](TOVSeriesDefinition& d, const OleVariant& v) { d.SetVisible(v.ToBool()); }, true)});
  return true;
}();

}  // namespace

TOVSeriesInfo* SeriesInfoOf(TChartSeries* series) {
  // The result is nullptr both for a series that IsOrvaneSeries rejects and for one whose data is
  // not a TOVSeriesInfo.
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return nullptr;
  return dynamic_cast<TOVSeriesInfo*>(intf->GetData());
}

// ---- TOVSeriesDefinition

TOVSeriesDefinition::TOVSeriesDefinition(TCollection* collection) : TCollectionItem(collection) {
  // The settings are filled at once, so CreateSeriesInstance finds a valid stream even on a
  // definition nobody has changed.
  WriteOptionsOf(*NewSeries(m_seriesClass));
  // Index counts from 0 and the names from 1: the item at index 0 becomes OVSeriesDefinition1, and
  // its title starts out the same.
  m_name = QStringLiteral("OVSeriesDefinition%1").arg(Index() + 1);
  Title = m_name;
}

TOVSeriesDefinition::~TOVSeriesDefinition() = default;

// Gives nullptr when the item sits in no TOVSeriesDefinitions or that collection has no view;
// callers test for it.
TOVChartView* TOVSeriesDefinition::View() const {
  auto* definitions = dynamic_cast<TOVSeriesDefinitions*>(Collection());
  return definitions ? definitions->View() : nullptr;
}

// Replaces the whole stream. Signature, class name, properties and end mark must keep this order,
// because CreateSeriesInstance reads them back in sequence.
void TOVSeriesDefinition::WriteOptionsOf(TChartSeries& series) {
  m_seriesOptions.Clear();
  m_seriesOptions.WriteBuffer(kStreamSignature, sizeof kStreamSignature);
  TWriter writer(m_seriesOptions);
  writer.WriteString(series.ClassName());
  writer.WriteProperties(series);
  writer.WriteListEnd();
}

void TOVSeriesDefinition::SetSeriesClass(TOVSeriesClass seriesClass) {
  // Setting the same class again must not reach the rewrite below, or customised settings would
  // fall back to defaults.
  if (seriesClass == m_seriesClass) return;
  // The class name in the stream and m_seriesClass have to change together, since
  // CreateSeriesInstance compares the two.
  WriteOptionsOf(*NewSeries(seriesClass));
  m_seriesClass = seriesClass;
}

TChartSeries* TOVSeriesDefinition::CreateSeriesInstance() {
  std::unique_ptr<TChartSeries> series = NewSeries(m_seriesClass);
  // Writing leaves the position at the end of the stream, so each replay has to rewind first.
  m_seriesOptions.SetPosition(0);
  char signature[sizeof kStreamSignature];
  TReader reader(m_seriesOptions);
  // The tests rely on short-circuit order: the class name is read only once the four signature
  // bytes have been consumed and matched. On a throw the unique_ptr frees the half-made series.
  if (m_seriesOptions.Read(signature, sizeof signature) != sizeof signature ||
      std::memcmp(signature, kStreamSignature, sizeof signature) != 0 ||
      reader.ReadString().compare(series->ClassName(), Qt::CaseInsensitive) != 0)
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  reader.ReadProperties(*series);
  // Set after the stored properties are read, so the definition's own ShowInLegend wins over a
  // value in the stream.
  series->SetShowInLegend(ShowInLegend);
  series->SetCursor(Qt::PointingHandCursor);
  // Ownership passes to the caller; SetColor, for one, puts the result straight into a unique_ptr.
  return series.release();
}

const TClass& TOVSeriesDefinition::GetSeriesClassType() const {
  switch (m_seriesClass) {
    case ovscBar: return TOVBarZoomSeries::StaticClass();
    case ovscBubble: return TOVBubbleSeries::StaticClass();
    case ovscGantt: return TOVGanttSeries::StaticClass();
    case ovscTransaction: return TOVTransactionSeries::StaticClass();
    case ovscLine: break;
  }
  return TOVLineSeries::StaticClass();
}

QString TOVSeriesDefinition::GetSeriesName() const {
  switch (m_seriesClass) {
    case ovscBar: return QStringLiteral("Bar Series");
    case ovscBubble: return QStringLiteral("Bubble Series");
    case ovscGantt: return QStringLiteral("Gantt Series");
    case ovscTransaction: return QStringLiteral("Transaction Series");
    case ovscLine: break;
  }
  return QStringLiteral("Line Series");
}

void TOVSeriesDefinition::SetVisible(bool visible) {
  if (visible == m_visible) return;
  for (int i = 0; i < m_seriesList.GetCount(); ++i) {
    TChartSeries* series = m_seriesList.GetSeries(i);
    ComPtr<IOVChartSeries> intf;
    if (!IsOrvaneSeries(series, intf)) continue;
    TOVSeriesInfo* info = dynamic_cast<TOVSeriesInfo*>(intf->GetData());
    // A series without information counts as visible. Hiding the definition leaves info->Visible
    // untouched, so showing it again brings back only the series that were not hidden
    // individually.
    series->SetActive(visible && (!info || info->Visible));
  }
  m_visible = visible;
}

void TOVSeriesDefinition::SetColor(TColor color) {
  if (color == m_lastColor) return;
  {
    // The stream cannot be patched in place, so the colour is stored by a round trip: build a
    // series from the settings, colour it, write it all back.
    std::unique_ptr<TChartSeries> stored(CreateSeriesInstance());
    stored->SetSeriesColor(color);
    WriteOptionsOf(*stored);
  }
  // With the other methods the colour comes from elsewhere, so only the stored settings change and
  // the existing series keep theirs.
  if (GetColorMethod == ovcmHardCoded) {
    TCustomChart* chart = nullptr;
    for (int i = 0; i < m_seriesList.GetCount(); ++i) {
      TChartSeries* series = m_seriesList.GetSeries(i);
      series->SetSeriesColor(color);
      series->Repaint();
      chart = series->ParentChart();
    }
    // One update after the loop serves the chart of the last series; an empty list leaves chart
    // null.
    if (chart) chart->update();
  }
  m_lastColor = color;
}

// The slot is one of the cached member pointers, passed by reference so that the lookup fills it.
// Without a view or dataset it stays null and the next call tries again. A changed field name
// takes effect only after InitFields.
TField* TOVSeriesDefinition::DataField(TField*& slot, const QString& name) {
  if (!slot) {
    TDataSet* dataSet = View() ? View()->GetDataDataset() : nullptr;
    if (dataSet) slot = dataSet->FieldByName(name);
  }
  return slot;
}

TField* TOVSeriesDefinition::SeriesField(TField*& slot, const QString& name) {
  if (!slot) {
    TDataSet* dataSet = View() ? View()->GetSeriesDataset() : nullptr;
    if (dataSet) slot = dataSet->FieldByName(name);
  }
  return slot;
}

TField* TOVSeriesDefinition::XFieldObject() { return DataField(m_xField, XField); }
TField* TOVSeriesDefinition::YFieldObject() { return DataField(m_yField, YField); }
TField* TOVSeriesDefinition::X2FieldObject() { return DataField(m_x2Field, X2Field); }
TField* TOVSeriesDefinition::Y2FieldObject() { return DataField(m_y2Field, Y2Field); }
TField* TOVSeriesDefinition::XLabelFieldObject() { return DataField(m_xLabelField, XLabelField); }
TField* TOVSeriesDefinition::TitleFieldObject() { return SeriesField(m_titleField, TitleField); }

TField* TOVSeriesDefinition::ColorFieldObject() {
  // Both branches share m_colorField although they search different datasets, so InitFields must
  // run after a change of GetColorMethod.
  if (GetColorMethod == ovcmSeriesColorField) return SeriesField(m_colorField, ColorField);
  if (GetColorMethod == ovcmValueColorField) return DataField(m_colorField, ColorField);
  return nullptr;
}

// Only forgets the pointers; the fields belong to their datasets.
void TOVSeriesDefinition::InitFields() {
  m_xField = m_yField = m_x2Field = m_y2Field = m_xLabelField = m_titleField = m_colorField = nullptr;
}

TChartSeries* TOVSeriesDefinition::GetSeriesById(int32_t seriesRowId) const {
  // Walking from the end makes the latest series win: with row ids 7, 9, 7, a search for 7 returns
  // the one at index 2.
  for (int i = m_seriesList.GetCount() - 1; i >= 0; --i) {
    TChartSeries* series = m_seriesList.GetSeries(i);
    TOVSeriesInfo* info = SeriesInfoOf(series);
    if (info && info->SeriesRowId == seriesRowId) return series;
  }
  return nullptr;
}

void TOVSeriesDefinition::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      QStringLiteral("BinSeriesOptions"), [this](TStream& stream) { ReadSeriesOptions(stream); },
      [this](TStream& stream) { WriteSeriesOptions(stream); }, true);
}

void TOVSeriesDefinition::ReadSeriesOptions(TStream& stream) {
  int32_t count = 0;
  stream.ReadBuffer(&count, sizeof count);
  count = qFromLittleEndian(count);
  // Checked before the old settings are cleared, so a bad count, such as 50 with 20 bytes left,
  // raises and leaves them intact.
  if (count < 0 || count > stream.Size() - stream.Position())
    throw EReadError(QStringLiteral("Invalid stream format: BinSeriesOptions holds fewer bytes than its count"));
  m_seriesOptions.Clear();
  // A count of 0 must skip the copy, because CopyFrom in the VCL takes 0 to mean the entire source
  // stream.
  if (count > 0) m_seriesOptions.CopyFrom(stream, count);
}

void TOVSeriesDefinition::WriteSeriesOptions(TStream& stream) {
  // Written as a little-endian 32-bit count followed by the bytes. On a big-endian host count
  // holds swapped bytes, so the length below is taken from Size() again.
  const int32_t count = qToLittleEndian(int32_t(m_seriesOptions.Size()));
  stream.WriteBuffer(&count, sizeof count);
  stream.WriteBuffer(m_seriesOptions.Memory(), int32_t(m_seriesOptions.Size()));
}

// ---- TOVSeriesDefinitions

TOVSeriesDefinitions::TOVSeriesDefinitions(TOVChartView* view)
    : TCollection(TCollectionItemClass::Of<TOVSeriesDefinition>()), m_view(view) {}

TPersistent* TOVSeriesDefinitions::Owner() const { return m_view; }
// Like the datasource getters below, this answers nullptr for a collection made without a view.
TOVChart* TOVSeriesDefinitions::GetChart() const { return m_view ? m_view->Chart() : nullptr; }
TDataSource* TOVSeriesDefinitions::GetSeriesDatasource() const {
  return m_view ? m_view->SeriesDatasource() : nullptr;
}
TDataSource* TOVSeriesDefinitions::GetSeriesDataDataSource() const {
  return m_view ? m_view->SeriesDataDatasource() : nullptr;
}
