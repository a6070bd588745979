/*
 * Keeps a list of names with their verbs and turns an entry into a mapper when GetMapper first
 * asks for it. RegisterMapper looks names up through GetMapper too, so both share its rules.
 * ServiceInit empties the list, so registrations have to come after it.
 */
#include "services/mapper/OVMapperService_CO.h"

#include "framework/OVFramework_TLB.h"
#include "platform/registry/ComRegistration.h"

bool TOVMapperService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  const bool done = TOVService::ServiceInit(serviceManager, infos);
  m_mappers.clear();
  return done;
}

bool TOVMapperService::RegisterMapper(const QString& name, const QString& verbGUID) {
  return SafeCall([&] {
    // The lookup has effects: registering a name again makes the first entry's mapper if it is not
    // made yet, and raises if that fails. An empty name is refused, since GetMapper answers it
    // with a default mapper.
    if (GetMapper(name)) return false;
    m_mappers.push_back({name, verbGUID, nullptr});
    return true;
  });
}

ComPtr<IOVMapper> TOVMapperService::GetMapper(const QString& name) {
  return SafeCall([&]() -> ComPtr<IOVMapper> {
    if (name.isEmpty()) return MakeDefaultMapper();
    for (TOVMapperInfos& infos : m_mappers)
      if (infos.Name == name) {
        // The entry is filled only after MakeMapper returns, so a raise leaves it nil for the next
        // attempt.
        if (!infos.Mapper) infos.Mapper = MakeMapper(infos);
        return infos.Mapper;
      }
    return nullptr;
  });
}

ComPtr<IOVMapper> TOVMapperService::MakeMapper(const TOVMapperInfos& infos) {
  const OleVariant made = GetBrowserForm()->ExecuteVerb(infos.VerbGUID, nullptr);
  // Only these two variant types carry an interface to query; another result counts as no mapper
  // and raises below.
  const TVarType type = made.VarType();
  ComPtr<IOVMapper> mapper =
      type == varDispatch || type == varUnknown ? QueryTo<IOVMapper>(made.ToUnknown().get()) : nullptr;
  if (!mapper)
    throw Exception(QStringLiteral("The verb %1 gave no mapper for \"%2\"").arg(infos.VerbGUID, infos.Name));
  return mapper;
}

// The result is not stored, so couples added to it by one caller are not seen by another.
ComPtr<IOVMapper> TOVMapperService::MakeDefaultMapper() {
  ComPtr<IOVMapper> mapper = QueryTo<IOVMapper>(CreateComObject(CLASS_OVDefaultMapper).get());
  if (!mapper) throw Exception(QStringLiteral("The default mapper offers no mapper interface"));
  return mapper;
}
