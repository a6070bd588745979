// The class details list of the data browsers over the whole schema of a
// demo database: every class with its indexes, browsability, display key and
// user-defined fields, built through the data layer's session as a browser
// builds it. No goal is set.
// Usage: bench_class_details [small|large] [rounds]   (large and 20 by default)

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <vector>

#include "osframework/OVCustomDataBrowser_FRM.h"
#include "tests/data/DemoSession.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  if (argc > 3 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [small|large] [rounds]\n", argv[0]);
    return 2;
  }
  TDemoSession demo;
  if (const int code = demo.OpenFromArguments(argc, argv, "[small|large] [rounds]")) return code;

  std::vector<double> times;
  size_t classes = 0;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    const auto list = TOVCustomDataBrowserForm::BuildClassDetailsList(*demo.transaction);
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
    classes = list->Records().size();
  }
  std::sort(times.begin(), times.end());
  std::printf("class details of %zu classes: median %.2f ms, fastest %.2f ms, slowest %.2f ms (%d rounds)\n", classes,
              times[times.size() / 2], times.front(), times.back(), rounds);
  return classes > 0 ? 0 : 1;
}
