#pragma once
// The product's two value mappers, each filling its table when made.

#include "services/mapper/OVMapper_O.h"

struct IOVQuorvinTypeStatusMapper : IDispatch {
  OV_INTERFACE_ID("{51EBF32E-E625-11D2-BCCC-0008C7A08605}")

 protected:
  ~IOVQuorvinTypeStatusMapper() = default;
};

struct IOVQuorvinParametersMapper : IDispatch {
  OV_INTERFACE_ID("{5D22F09B-5B1E-11D3-9A8B-0004AC968517}")

 protected:
  ~IOVQuorvinParametersMapper() = default;
};

inline constexpr TGUID CLASS_OVQuorvinTypeStatusMapper20 = TGUID::Literal("{51EBF32F-E625-11D2-BCCC-0008C7A08605}");
inline constexpr TGUID CLASS_OVQuorvinParametersMapper20 = TGUID::Literal("{5D22F09C-5B1E-11D3-9A8B-0004AC968517}");

// Enumeration values, base numbers of enumeration texts: 248 couples.
class TOVQuorvinTypeStatusMapper : public TImplements<TOVMapper, IOVQuorvinTypeStatusMapper> {
  OV_CLASS(TOVQuorvinTypeStatusMapper, TOVMapper)
 public:
  TOVQuorvinTypeStatusMapper();
};

// System parameter 15 of the application is parameter 4315 of the server.
class TOVQuorvinParametersMapper : public TImplements<TOVMapper, IOVQuorvinParametersMapper> {
  OV_CLASS(TOVQuorvinParametersMapper, TOVMapper)
 public:
  TOVQuorvinParametersMapper();
};
