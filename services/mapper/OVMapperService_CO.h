#pragma once
// The mapper service: mappers registered by name with the verb that makes
// them; each is made by executing its verb at the first request and kept
// for the rest of the run.

#include <vector>

#include "framework/OVService_CO.h"
#include "services/mapper/OVMapperService_TLB.h"

struct TOVMapperInfos {
  QString Name;
  QString VerbGUID;
  ComPtr<IOVMapper> Mapper;  // nil until made
};

class TOVMapperService : public TImplements<TOVService, IOVMapperService> {
  OV_CLASS(TOVMapperService, TOVService)
 public:
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;

  bool RegisterMapper(const QString& name, const QString& verbGUID) override;
  // An empty name gives a new default mapper. Raises when the verb gives no
  // mapper; the next call tries again.
  ComPtr<IOVMapper> GetMapper(const QString& name) override;

 private:
  ComPtr<IOVMapper> MakeMapper(const TOVMapperInfos& infos);
  ComPtr<IOVMapper> MakeDefaultMapper();

  std::vector<TOVMapperInfos> m_mappers;  // in order of registration
};
