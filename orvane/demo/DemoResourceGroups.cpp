/*
 * Adds a cell below an existing resource group and composes the codes of standard operations, in
 * two independent steps. Both first read what they need into maps keyed by record id, then combine
 * those maps and write at the end. Neither writes from inside a ForEach callback.
 */
#include "orvane/demo/DemoResourceGroups.h"

#include <map>
#include <vector>

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

void MakeResourceSubGroups(Writer& w) {
  std::map<int32_t, std::vector<int32_t>> resourcesOf;  // group: its production resources, in id order
  w.ForEach("BOProductionResource", {"resourceGroupP"}, [&](int32_t id, const OAField* values) {
    if (values[0].value.asInt != OA_INVALID_RECORD_ID) resourcesOf[values[0].value.asInt].push_back(id);
  });
  struct Group {
    int32_t id = OA_INVALID_RECORD_ID;
    QByteArray code;
    int32_t site = OA_INVALID_RECORD_ID;
  };
  std::vector<Group> siteGroups;  // groups below another that hold resources, in id order
  w.ForEach("BOResourceGroup", {"code", "resourceGroupParentP", "parentSiteP"}, [&](int32_t id, const OAField* v) {
    // Looking up a group without resources adds an empty list to the map, so the test is for
    // emptiness, not for presence.
    if (v[1].value.asInt != OA_INVALID_RECORD_ID && !resourcesOf[id].empty())
      siteGroups.push_back({id, QByteArray(static_cast<const char*>(v[0].value.asString)), v[2].value.asInt});
  });
  if (siteGroups.empty()) return;
  const Group& chosen = siteGroups.front();
  // The cell takes the last resource of another group of the same site.
  int32_t moved = OA_INVALID_RECORD_ID;
  // Two groups whose site is OA_INVALID_RECORD_ID match as well. Without a match nothing is
  // created, since the cell would hold no resource.
  for (const Group& other : siteGroups)
    if (other.id != chosen.id && other.site == chosen.site) {
      moved = resourcesOf[other.id].back();
      break;
    }
  if (moved == OA_INVALID_RECORD_ID) return;
  Values group;
  group.Str("code", chosen.code + "-CELL").Str("description", "Cell").Ref("resourceGroupParentP", chosen.id);
  if (chosen.site != OA_INVALID_RECORD_ID) group.Ref("parentSiteP", chosen.site);
  // The cell has to exist first, as the moved resource refers to its new id. Overwriting
  // resourceGroupP also takes the resource out of its old group.
  const int32_t cell = w.Create("BOResourceGroup", group);
  w.Set("BOProductionResource", "resourceGroupP", {{moved, ReferenceField(cell)}});
}

void MakeOperationCodes(Writer& w) {
  // Processes are read before steps and steps before operations, as each code builds on the one
  // above: process A, step B and sequence number 10 give A/B/10.
  std::map<int32_t, QByteArray> processCodes;
  w.ForEach("BOSourcingProcess", {"code"}, [&](int32_t id, const OAField* v) {
    processCodes[id] = QByteArray(static_cast<const char*>(v[0].value.asString));
  });
  std::map<int32_t, QByteArray> stepCodes;  // step: "<process>/<step>"
  w.ForEach("BOProcessStep", {"code", "sourcingProcessP"}, [&](int32_t id, const OAField* v) {
    stepCodes[id] = processCodes[v[1].value.asInt] + '/' + QByteArray(static_cast<const char*>(v[0].value.asString));
  });
  // Parallel to pairs: entry i is the code of the operation in pairs[i].
  std::vector<QByteArray> codes;
  std::vector<std::pair<int32_t, OAField>> pairs;
  w.ForEach("BOStandardOperation", {"processStepP", "sequenceNumber"}, [&](int32_t id, const OAField* v) {
    codes.push_back(stepCodes[v[0].value.asInt] + '/' + QByteArray::number(v[1].value.asInt));
    pairs.emplace_back(id, OAField{});
  });
  for (size_t i = 0; i < pairs.size(); ++i) {
    pairs[i].second.type = OA_TYPE_STRING;
    // The field only points into the byte array, so codes has to stay alive and unchanged until
    // Set has returned.
    pairs[i].second.value.asString = codes[i].constData();
  }
  w.Set("BOStandardOperation", "code", pairs);
}

}  // namespace orvane::demo
