#include "osframework/OVOSFrameworkUtils_UNT.h"

int32_t ConvertDBTraceLevel(int32_t level) {
  switch (level) {
    case ovdbtelWarning:
      return 3;
    case ovdbtelError:
      return 2;
    case ovdbtelFatal:
      return 1;
    default:
      return 4;
  }
}
