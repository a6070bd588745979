#include "tests/plugins/SignalAdministrationFixture.h"
namespace {
}  // namespace
