/*
 * Draws two monochrome pictures pixel by pixel into BMP bytes and stores them as map backgrounds,
 * then places sites and warehouses on them. MakeMapBackgrounds reads the sites and warehouses back
 * from the Writer, so those must exist before it runs. Ink alone decides which pixels are set, and
 * MapPicture packs its answers into rows.
 */
#include <QtCore/QByteArray>
#include <QtCore/QtEndian>
#include <cmath>
#include <vector>

#include "orvane/demo/DemoWriter.h"
#include "orvane/demo/DemoMaps.h"

namespace orvane::demo {
namespace maps {

constexpr int kWidth = 800, kHeight = 600;

template <class T>
void Put(QByteArray& bytes, T value) {
  // The template argument fixes how many bytes are appended, and the byte order is the file
  // format's on any host.
  const T little = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// A coast drawn as a band of land, a frame and a grid every 100 pixels.
bool Ink(int variant, int x, int y) {
  if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) return true;
  // Dots the grid lines: only pixels whose x + y is a multiple of 4 are set.
  if ((x % 100 == 0 || y % 100 == 0) && (x + y) % 4 == 0) return true;
  const double phase = variant == 0 ? 0.0 : 1.7;
  // The two waves add up to at most 55, so the coast stays between y 415 and 525.
  const double coast = 470 + 40 * std::sin(x / 60.0 + phase) + 15 * std::sin(x / 17.0);
  return std::abs(y - coast) < 1.5 || (variant == 1 && std::abs(x - 400 - 30 * std::sin(y / 45.0)) < 1.5);
}

}  // namespace maps

QByteArray MapPicture(int variant) {
  using namespace maps;
  // BMP rows are padded to four bytes: 800 pixels give 25 * 4 = 100 bytes.
  const int rowBytes = ((kWidth + 31) / 32) * 4;
  const uint32_t pixels = uint32_t(rowBytes * kHeight);
  // File header, info header and two palette entries: 62 bytes, so the whole file has 62 + 60000.
  const uint32_t offset = 14 + 40 + 8;
  QByteArray bmp;
  bmp.reserve(int(offset + pixels));
  bmp.append("BM");
  Put<uint32_t>(bmp, offset + pixels);
  Put<uint32_t>(bmp, 0);
  Put<uint32_t>(bmp, offset);
  Put<uint32_t>(bmp, 40);
  Put<int32_t>(bmp, kWidth);
  // A positive height means that the rows are stored from the bottom up, which the loop below
  // follows.
  Put<int32_t>(bmp, kHeight);
  Put<uint16_t>(bmp, 1);
  Put<uint16_t>(bmp, 1);
  Put<uint32_t>(bmp, 0);
  Put<uint32_t>(bmp, pixels);
  Put<int32_t>(bmp, 2835);
  Put<int32_t>(bmp, 2835);
  Put<uint32_t>(bmp, 2);
  Put<uint32_t>(bmp, 2);
  // Palette (blue, green, red, 0): 0 the sea-blue paper, 1 the ink.
  Put<uint32_t>(bmp, variant == 0 ? 0x00F4E8D8u : 0x00E0F0E4u);
  Put<uint32_t>(bmp, 0x00604020u);
  for (int row = kHeight - 1; row >= 0; --row) {  // bottom-up
    QByteArray line(rowBytes, '\0');
    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
    for (int x = 0; x < kWidth; ++x)
      if (Ink(variant, x, row)) line[x / 8] = char(uchar(line[x / 8]) | (0x80 >> (x % 8)));
    bmp.append(line);
  }
  return bmp;
}

void MakeMapBackgrounds(Writer& w) {
  struct Site {
    int32_t id;
    int x, y;
  };
  std::vector<Site> sites;
  w.ForEach("BOSite", {"code"}, [&](int32_t id, const OAField*) { sites.push_back({id, 0, 0}); });
  // Sites spread over the land above the coast, in rows of four.
  for (size_t k = 0; k < sites.size(); ++k) {
    // Site k = 5 lands at 110 + 180 + 60 = 350 and, on the next line, 90 + 60 + 130 = 280. The
    // pattern repeats after eight sites, and y stays at 400 or less, above the coast.
    sites[k].x = 110 + int(k % 4) * 180 + int(k / 4 % 2) * 60;
    sites[k].y = 90 + int(k % 4) * 60 + int(k / 4) * 130 % 260;
  }
  std::vector<std::pair<int32_t, int32_t>> warehouses;  // (id, site)
  w.ForEach("BOWarehouse", {"siteP"},
            [&](int32_t id, const OAField* values) { warehouses.emplace_back(id, values[0].value.asInt); });

  const int32_t first = w.Create("BOMapBackground", Values().Str("code", "EUROPE").Str("path", "Europe.bmp").Bin("map", MapPicture(0)));
  const int32_t second = w.Create("BOMapBackground", Values().Str("code", "REGIONS").Str("path", "Regions.bmp").Bin("map", MapPicture(1)));
  auto place = [&](int32_t map, int32_t where, int x, int y) {
    w.Create("BOCoordinateSet",
             Values().Int("x", x).Int("y", y).Ref("geoLocationP", where).Ref("mapBackgroundP", map));
  };
  for (const Site& site : sites) place(first, site.id, site.x, site.y);
  int placed = 0;
  for (const auto& [id, siteId] : warehouses) {
    // The counter also moves for skipped warehouses, so the first, third, fifth and so on are
    // placed.
    if (placed++ % 2 != 0) continue;
    for (const Site& site : sites)
      if (site.id == siteId) place(first, id, site.x + 40, site.y + 35);
  }
  // Swaps the axes for a different layout: (350, 280) becomes (430, 262).
  for (size_t k = 1; k < sites.size(); ++k) place(second, sites[k].id, sites[k].y + 150, sites[k].x * 3 / 4);
}

}  // namespace orvane::demo
