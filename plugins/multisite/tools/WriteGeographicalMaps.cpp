// Writes the demo's two map pictures into the folder given (made when missing),
// so that the configuration page's picture dialog opens among them.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cstdio>

#include "orvane/demo/DemoMaps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) return 1;
  const char* names[] = {"Europe.bmp", "Regions.bmp"};
  for (int variant = 0; variant < 2; ++variant) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(names[variant])));
    if (!file.open(QIODevice::WriteOnly) || file.write(orvane::demo::MapPicture(variant)) < 0) return 1;
  }
  return 0;
}
