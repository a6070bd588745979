#pragma once
// A value mapper: couples of a domain, an application value and a server
// value, walked in the order of adding; the first match answers.

#include <vector>

#include "platform/com/ComServer.h"
#include "services/mapper/OVMapperService_TLB.h"

struct TOVCoupleInfos {
  OleVariant Domain, First, Second;
};

class TOVMapper : public TImplements<TAutoObject, IOVMapper> {
  OV_CLASS(TOVMapper, TAutoObject)
 public:
  // The value itself when no couple matches.
  OleVariant ReverseMap(const OleVariant& domain, const OleVariant& value) override;
  OleVariant Map(const OleVariant& domain, const OleVariant& value) override;
  void AddCouple(const OleVariant& domain, const OleVariant& first, const OleVariant& second) override;
  QString Get_Name() override { return m_name; }
  void Set_Name(const QString& value) override { m_name = value; }

  const std::vector<TOVCoupleInfos>& Couples() const { return m_couples; }

 private:
  QString m_name;
  std::vector<TOVCoupleInfos> m_couples;
};

// What an empty name asks for: a mapper without couples, so every value maps
// to itself.
class TOVDefaultMapper : public TImplements<TOVMapper, IOVDefaultMapper> {
  OV_CLASS(TOVDefaultMapper, TOVMapper)
};
