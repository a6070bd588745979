// Writes <count> integer values named <prefix><n> into <key> of the user
// hive, each through a registry object of its own and so in a transaction of
// its own; exit code 1 when a write fails.

#include <cstdio>
#include <cstdlib>

#include "platform/registry/Registry.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const QString key = QString::fromLocal8Bit(argv[1]);
  const QString prefix = QString::fromLocal8Bit(argv[2]);
  const int count = std::atoi(argv[3]);
  try {
    for (int n = 0; n < count; ++n) {
      TRegistry registry;
      if (!registry.OpenKey(key, true)) return 1;
      registry.WriteInteger(prefix + QString::number(n), n);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
