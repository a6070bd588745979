// Draws the small demo's first map with the nodes of its distribution
// network (one site expanded into its warehouses) and saves the picture as
// OV_SHOT_FILE (distribution_network.png by default). Run under xvfb-run.

#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>

#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "tests/plugins/DistributionNetworkDataFixture.h"

namespace {

// Builds a graph on a bare form, decodes the map picture from a database blob as its background,
// lets the data module add the nodes, and grabs the finished window from the screen. The display
// features and the layer are set up before the nodes are added.
TEST_F(DistributionNetworkData, Shot) {
  auto [link, item] = GenericLinkWithItem();
  ASSERT_TRUE(link);
  TForm form(nullptr);
  form.SetCaption(QStringLiteral("Distribution network"));
  form.SetBounds(40, 40, 860, 660);
  auto* graph = new TOVNetGraph(&form, &form);
  graph->SetBounds(0, 0, 850, 650);
  const struct {
    const char* name;
    TColor color;
    int size;
  } features[] = {{"BOSite", clNavy, 22}, {"BOWarehouse", clTeal, 14}};
  for (const auto& f : features) {
    auto* feature = new TOVShapeNodeDisplayFeature(&form);
    feature->SetFeatureName(QString::fromLatin1(f.name));
    feature->SetDisplayElementName(QStringLiteral("Shape Node"));
    feature->SetColor(f.color);
    feature->SetWidth(f.size);
    feature->SetHeight(f.size);
    feature->SetParent(graph);
  }
  graph->AddNewLayer(QStringLiteral("SitesLayer"), 1);

  TOVTable& maps = *module->MapBackgroundTable;
  ASSERT_TRUE(maps.FindRecordID(module->MapBackgroundID));
  std::unique_ptr<TStream> stream = maps.CreateBlobStream(maps.FieldByName(QStringLiteral("map")), bmRead);
  // Seeking to the end yields the blob's length, which sizes the buffer. The second seek is needed
  // because reading would otherwise start at the end and deliver nothing.
  QByteArray bytes(int(stream->Seek(0, soFromEnd)), '\0');
  stream->Seek(0, soFromBeginning);
  stream->Read(bytes.data(), int32_t(bytes.size()));
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes));
  TBitmap picture;
  picture.SetImage(image);
  graph->SetBackgroundImage(&picture);
  // Set before the nodes are added, so that this site is already expanded when they are created.
  link->Receiver->Site->Expanded = true;
  module->AddNodesToGraph(graph, item);

  form.Show();
  QTest::qWait(300);
  const QRect frame = form.Widget()->frameGeometry();
  // Takes the screen area of the whole frame, title bar included, which grabbing the widget alone
  // would leave out. The form must therefore be visible and uncovered by then.
  const QPixmap shot = form.Widget()->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  const QString file = qEnvironmentVariableIsSet("OV_SHOT_FILE") ? qEnvironmentVariable("OV_SHOT_FILE")
                                                                 : QStringLiteral("distribution_network.png");
  EXPECT_TRUE(shot.save(file, "PNG"));
}

}  // namespace
