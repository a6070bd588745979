// The demo's resource re-planning data.
//
// - Demo (last step, `MakeResourceReplanningData`): two thirds of the manufacturing orders pegged (0.5 or 1), up to
//   12 operations on resources with steps get a second potential resource of their site, 3 of them a specialized
//   operation; 4 steps of each such resource run by them; item distribution processes valid for their item.

#include "orvane/demo/DemoResources.h"

#include <QtCore/QString>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace orvane::demo {
// Named, so that a unity build keeps these apart from the other steps' helpers.
namespace replanning {

constexpr size_t kOperations = 12;  // the operations given a second resource
constexpr size_t kSpecialized = 3;  // and of those, a specialized operation
constexpr size_t kStepsPerOperation = 4;

void Check(int32_t status, const char* what) {
  if (status != OA_OK) throw std::runtime_error(QStringLiteral("%1: status %2").arg(QLatin1StringView(what)).arg(status).toStdString());
}

void ForEach(OAHandle trn, const char* cls, std::vector<OAString> fields,
             const std::function<void(int32_t, const OAField*)>& each) {
  const OAHandle cursor = OACreateCursor(trn, cls, fields.data(), int32_t(fields.size()), "", OA_NULL_HANDLE);
  if (cursor == OA_NULL_HANDLE) throw std::runtime_error(std::string("no cursor over ") + cls);
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) each(record.recordId, record.values);
  OAReleaseCursor(cursor);
}

OAFieldEx Ref(const char* name, int32_t id) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = OA_TYPE_REFERENCE;
  f.field.value.asInt = id;
  return f;
}
OAFieldEx Number(const char* name, int32_t type, double value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = type;
  if (type == OA_TYPE_DOUBLE) f.field.value.asDouble = value;
  else f.field.value.asInt = int32_t(value);
  return f;
}

void Set(OAHandle trn, int32_t id, const std::vector<OAFieldEx>& values, const char* what) {
  const OAHandle object = OAGetObject(trn, id);
  const int32_t status = object != OA_NULL_HANDLE ? OASetValues(object, values.data(), int32_t(values.size()))
                                                  : int32_t(OA_RECORD_NOT_FOUND);
  if (object != OA_NULL_HANDLE) OAReleaseObject(object);
  Check(status, what);
}

int32_t Create(OAHandle trn, const char* cls, const std::vector<OAFieldEx>& values,
               const std::function<void(const char*, int32_t)>& made) {
  int32_t id = OA_INVALID_RECORD_ID;
  Check(OACreateObject(trn, cls, values.data(), int32_t(values.size()), &id), cls);
  made(cls, id);
  return id;
}

}  // namespace replanning

void MakeResourceReplanningData(OAHandle trn, const std::function<void(const char*, int32_t)>& made) {
  using namespace replanning;
  // Every third order half pegged, every third one after it wholly.
  ForEach(trn, "BOManufacturingOrder", {"code"}, [&](int32_t id, const OAField*) {
    if (id % 3 != 2) Set(trn, id, {Number("coPercent", OA_TYPE_DOUBLE, id % 3 == 0 ? 0.5 : 1.0)}, "pegging an order");
  });

  // The production resources of each site.
  std::map<int32_t, std::vector<int32_t>> resourcesOf;
  std::map<int32_t, int32_t> siteOf;
  ForEach(trn, "BOProductionResource", {"siteP"}, [&](int32_t id, const OAField* v) {
    resourcesOf[v[0].value.asInt].push_back(id);
    siteOf[id] = v[0].value.asInt;
  });
  // The steps without an operation, by their resource.
  std::map<int32_t, std::vector<int32_t>> stepsOn;
  ForEach(trn, "BOOperationStep", {"actualResourceAssignmentP.resourceP", "operationP"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt > 0 && v[1].value.asInt <= 0) stepsOn[v[0].value.asInt].push_back(id);
  });
  struct Operation {
    int32_t id, step, sequence, resource;
    int32_t duration;
  };
  std::vector<Operation> operations;
  std::map<int32_t, Operation> byId;
  ForEach(trn, "BOStandardOperation", {"processStepP", "sequenceNumber", "defaultPotentialResourceP.resourceP",
                                       "defaultPotentialResourceP.operationDuration"},
          [&](int32_t id, const OAField* v) {
            const Operation o{id, v[0].value.asInt, v[1].value.asInt, v[2].value.asInt,
                              v[3].value.asInt};
            // One operation per resource with steps, of a site with another resource.
            const bool taken = std::any_of(operations.begin(), operations.end(),
                                           [&](const Operation& p) { return p.resource == o.resource; });
            if (o.resource > 0 && !taken && !stepsOn[o.resource].empty() && resourcesOf[siteOf[o.resource]].size() > 1 &&
                operations.size() < kOperations)
              operations.push_back(o);
          });
  // A second resource of the site, a little slower and without setup.
  for (size_t k = 0; k < operations.size(); ++k) {
    const Operation& o = operations[k];
    const std::vector<int32_t>& site = resourcesOf[siteOf[o.resource]];
    const int32_t other = site[0] == o.resource ? site[1] : site[0];
    Create(trn, "BOPotentialResource",
           {Ref("operationP", o.id), Ref("resourceP", other), Number("operationDuration", OA_TYPE_DURATION, o.duration * 5 / 4),
            Number("quantity", OA_TYPE_DOUBLE, 1)},
           made);
    byId[o.id] = o;
  }
  // Specialized operations: on the same resource, a fifth faster.
  std::vector<int32_t> runBy;
  for (size_t k = 0; k < operations.size(); ++k) {
    const Operation& o = operations[k];
    if (k >= kSpecialized) {
      runBy.push_back(o.id);
      continue;
    }
    const int32_t special = Create(trn, "BOSpecializedOperation",
                                   {Ref("processStepP", o.step), Number("sequenceNumber", OA_TYPE_INTEGER, o.sequence),
                                    Ref("standardOperationP", o.id)},
                                   made);
    const int32_t potential = Create(trn, "BOPotentialResource",
                                     {Ref("operationP", special), Ref("resourceP", o.resource),
                                      Number("operationDuration", OA_TYPE_DURATION, o.duration * 4 / 5),
                                      Number("quantity", OA_TYPE_DOUBLE, 1)},
                                     made);
    Set(trn, special, {Ref("defaultPotentialResourceP", potential)}, "giving a specialized operation its resource");
    runBy.push_back(special);
    byId[special] = {special, o.step, o.sequence, o.resource, o.duration};
  }
  // Steps on those operations' resources run by them.
  for (int32_t operation : runBy) {
    std::vector<int32_t>& steps = stepsOn[byId[operation].resource];
    for (size_t k = 0; k < kStepsPerOperation && !steps.empty(); ++k) {
      Set(trn, steps.back(), {Ref("operationP", operation)}, "giving a step its operation");
      steps.pop_back();
    }
  }

  // Item distribution processes with a supplying warehouse are valid for their item.
  ForEach(trn, "BODistributionProcess", {"warehouseItemP", "warehouseSupplyingP"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt > 0 && v[1].value.asInt > 0)
      Check(OACreateNewLink(trn, v[0].value.asInt, "validSourcingProcessPV", id), "linking a valid sourcing process");
  });
}

}  // namespace orvane::demo
