#include "plugins/core/OVHorizonOptions_O.h"

// The defaults of a first load: one month from now, an absolute span of 30 days.
TOVHorizonOptionsInnerObject::TOVHorizonOptionsInnerObject(TOVFormControler* controller)
    : TImplements(controller),
      m_currentDate(Now()),
      m_absoluteStart(m_currentDate),
      m_absoluteEnd(m_currentDate + 30) {}
