// A second process for the registry lock tests.
//   ov_lock_probe take <ms>  exits 0 when it took the registry lock within ms, else 1
//   ov_lock_probe hold       takes it, prints "held", holds it until stdin ends
#include <QtCore/QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/os/OVSemaphore_O.h"
#include "shell/OVRegSemaphores_UNT.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  TOVSemaphore& semaphore = GetRegistrySemaphore();
  semaphore.Open();
  if (args.value(1) == QStringLiteral("take")) return semaphore.Wait(args.value(2).toUInt()) ? 0 : 1;
  if (args.value(1) != QStringLiteral("hold") || !semaphore.Wait(10000)) return 2;
  std::printf("held\n");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
