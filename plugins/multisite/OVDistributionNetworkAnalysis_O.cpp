/*
 * Holds the distribution network as a graph in memory: sites own warehouses, warehouses are joined
 * by static or dynamic links, and items are present in warehouses through elements that links
 * carry. Membership is kept on both sides: a list knows its objects and an object knows its lists,
 * so deleting an object takes it out of the lists that hold it. The setters for supplier,
 * receiver, item and warehouse keep pointer and list in step. Most site answers are put together
 * from the answers or links of its warehouses. Callers ask by node and item, where a null item
 * usually means the figures not tied to one item.
 */
#include "plugins/multisite/OVDistributionNetworkAnalysis_O.h"

#include <algorithm>

#include "platform/com/Exceptions.h"

namespace {

// False for null and for anything that is not a TOVDNAItem, such as a group. The quantity queries
// use it to answer 0 in those cases, while the value queries accept groups.
bool IsItem(const TOVDNADistributionItem* item) { return item && item->InheritsFrom(&TOVDNAItem::StaticClass()); }

// Linear search that keeps the order of first appearance. Null is dropped here, so callers can
// pass a missing supplier, receiver or site without testing it.
template <class T>
void AddOnce(std::vector<T*>& list, T* value) {
  if (value && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The node that stands for a receiving warehouse on the drawing.
TOVDNADistributionNode* DisplayedNode(TOVDNAWareHouse* receiver) {
  // A collapsed site stands for its warehouses, so links to two warehouses of one collapsed site
  // give a single entry once AddOnce has seen both.
  if (receiver->Site && !receiver->Site->Expanded) return receiver->Site;
  return receiver;
}

// Walks a link list from its last element to its first; the visitor may
// destroy the link it is given.
template <class F>
void WalkBackwards(const TOVDNADistributionProcessList& links, F&& visit) {
  // Going backwards keeps the indexes still to come valid when the visited link leaves the list.
  for (int i = links.Count() - 1; i >= 0; --i) {
    // A visit may remove more than one link. With three links, if visiting index 2 leaves one
    // behind, index 1 is skipped here and index 0 is still visited.
    if (i >= links.Count()) continue;
    visit(links[i]);
  }
}

}  // namespace

// ---- TOVDNAObject

TOVDNAObject::~TOVDNAObject() {
  while (!ContainingLists.empty()) ContainingLists.back()->Remove(this);
}

// Setting the same text again leaves Modified as it was, so only a real change marks the object.
void TOVDNAObject::SetName(const QString& value) {
  if (value == Name) return;
  Name = value;
  Modified = true;
}

void TOVDNAObject::SetDescription(const QString& value) {
  if (value == Description) return;
  Description = value;
  Modified = true;
}

// ---- Lists

TOVDNAList::~TOVDNAList() {
  while (!Items.empty()) Remove(Items.back());
}

// The one lookup here that throws on a bad index; the searches below answer -1 or nullptr instead.
TOVDNAObject* TOVDNAList::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return Items[size_t(index)];
}

int TOVDNAList::IndexOf(const TOVDNAObject* object) const {
  auto found = std::find(Items.begin(), Items.end(), object);
  return found == Items.end() ? -1 : int(found - Items.begin());
}

// Null and objects already present are ignored, so an object occurs at most once in a list.
void TOVDNAList::Add(TOVDNAObject* object) {
  if (!object || IndexOf(object) >= 0) return;
  Items.push_back(object);
  // The back reference is what lets a destroyed object find and leave this list. Adding to Items
  // without it would leave a dangling pointer behind.
  AddOnce(object->ContainingLists, static_cast<TOVDNAList*>(this));
}

// Undoes both sides of Add without deleting the object. An object that is not in the list passes
// through unchanged, which allows repeated removal during destruction.
void TOVDNAList::Remove(TOVDNAObject* object) {
  if (!object) return;
  auto& lists = object->ContainingLists;
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  Items.erase(std::remove(Items.begin(), Items.end(), object), Items.end());
}

// Returns the first match in list order if an ID occurs twice, and nullptr if there is none.
TOVDNAObject* TOVDNAList::FindByID(int32_t id) const {
  for (TOVDNAObject* object : Items)
    if (object->ID == id) return object;
  return nullptr;
}

// Deletes the objects, whereas the list's own destructor only lets go of them. An owner therefore
// has to call this explicitly.
void TOVDNAList::FreeAll() {
  // The front is fetched anew on each pass because a destructor changes Items, and may take other
  // objects out as well. An iterator would not survive that.
  while (!Items.empty()) {
    TOVDNAObject* first = Items.front();
    delete first;
    // An object always leaves its lists when destroyed; this only guards the loop.
    if (!Items.empty() && Items.front() == first) Items.erase(Items.begin());
  }
}

// The new site belongs to whoever calls FreeAll on this list; the returned pointer is for use, not
// for deletion in passing. If it is deleted directly, it leaves the list by itself.
TOVDNASite* TOVDNASiteList::AddSite(int32_t id, const QString& code, int32_t x, int32_t y,
                                    const QString& description) {
  auto* site = new TOVDNASite;
  site->ID = id;
  site->SetName(code);
  site->SetDescription(description);
  site->X = x;
  site->Y = y;
  Add(site);
  return site;
}

// Matches by address of the item, not by ID. The cast relies on this list holding nothing but
// warehouse distribution items.
TOVDNAWarehouseDistributionItem* TOVDNAWarehouseDistributionItemList::FindByItem(
    const TOVDNADistributionItem* item) const {
  for (TOVDNAObject* object : Items) {
    auto* element = static_cast<TOVDNAWarehouseDistributionItem*>(object);
    if (element->Item == item) return element;
  }
  return nullptr;
}

// ---- TOVDNADistributionNode

TOVDNADistributionNode* TOVDNADistributionNode::IncomingNode(int index, const TOVDNADistributionItem* item) const {
  // The node list is built again for each call, so an index is good only as long as links and
  // filter stay the same. Code that walks all nodes does better to fetch the list once.
  TOVDNANodeList nodes = GetIncomingNodes(item);
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

TOVDNADistributionNode* TOVDNADistributionNode::OutgoingNode(int index, const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes = GetOutgoingNodes(item);
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

TOVDNAWareHouse* TOVDNADistributionNode::StaticSupplier(int index, const TOVDNADistributionItem* item) const {
  TOVDNAWarehouses suppliers = GetStaticSuppliers(item);
  return index >= 0 && index < int(suppliers.size()) ? suppliers[size_t(index)] : nullptr;
}

// ---- TOVDNASite

TOVDNASite::~TOVDNASite() { Warehouses.FreeAll(); }

void TOVDNASite::AddWarehouse(TOVDNAWareHouse* wareHouse) { Warehouses.Add(wareHouse); }

TOVDNAWareHouse* TOVDNASite::Warehouse(int index) const { return Warehouses[index]; }

namespace {

// Average of a link value over the links that qualify, at all warehouses of a site.
template <class Select, class Value>
double SiteAverage(const TOVDNASite& site, Select&& select, Value&& value) {
  // Divides by the number of qualifying links, not of warehouses. Links with 10 and 20 give 15,
  // even if both belong to one warehouse.
  double sum = 0;
  int count = 0;
  for (TOVDNAWareHouse* w : site.Warehouses) {
    for (TOVDNADistributionProcess* link : w->IncomingLinks)
      if (select(link, true)) sum += value(link), ++count;
    for (TOVDNADistributionProcess* link : w->OutgoingLinks)
      if (select(link, false)) sum += value(link), ++count;
  }
  // No qualifying link gives 0 and avoids dividing by zero.
  return count ? sum / count : 0;
}

template <class F>
double SumOverWarehouses(const TOVDNASite& site, F&& answer) {
  double sum = 0;
  for (TOVDNAWareHouse* w : site.Warehouses) sum += answer(w);
  return sum;
}

// Stops at the first warehouse that says yes; a site without warehouses answers false.
template <class F>
bool AnyWarehouse(const TOVDNASite& site, F&& answer) {
  for (TOVDNAWareHouse* w : site.Warehouses)
    if (answer(w)) return true;
  return false;
}

}  // namespace

// An average over links, unlike the warehouse version, which adds them up.
double TOVDNASite::GetFlowQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  if (!IsItem(item)) return 0;
  return SiteAverage(
      *this,
      [&](TOVDNADistributionProcess* l, bool incoming) {
        // The flag tells which end to compare: the supplier for a link found among the incoming
        // ones, the receiver for an outgoing one.
        return l->IsDynamic() && (incoming ? l->ComesFrom(node) : l->GoesTo(node)) && l->CarriesItem(item);
      },
      [](TOVDNADistributionProcess* l) { return l->FlowQty; });
}

// Has no item guard, so a null item reaches the filter and selects links that carry no warehouse
// items.
double TOVDNASite::GetFlowValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return SiteAverage(
      *this,
      [&](TOVDNADistributionProcess* l, bool incoming) {
        return l->IsDynamic() && (incoming ? l->ComesFrom(node) : l->GoesTo(node)) &&
               l->PassesWarehouseItemFilter(item);
      },
      [](TOVDNADistributionProcess* l) { return l->FlowValue; });
}

// The node may be a site or a warehouse, as the link's end test accepts either. Links between two
// warehouses of this same site count too when the site itself is passed as node.
double TOVDNASite::GetIncomingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetIncomingQty(node, item); });
}

double TOVDNASite::GetIncomingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetIncomingValue(node, item); });
}

double TOVDNASite::GetOutgoingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetOutgoingQty(node, item); });
}

double TOVDNASite::GetOutgoingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetOutgoingValue(node, item); });
}

// With a null item this adds the warehouses' own totals; with an item, only warehouses that have
// it contribute.
double TOVDNASite::GetAvgInventoryValue(const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetAvgInventoryValue(item); });
}

// Quantities have no total across items, so a null item gives 0 here, unlike the value above.
double TOVDNASite::GetAvgInventoryQty(const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetAvgInventoryQty(item); });
}

double TOVDNASite::GetAvgTargetStockValue(const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetAvgTargetStockValue(item); });
}

double TOVDNASite::GetAvgTargetStockQty(const TOVDNADistributionItem* item) const {
  return SumOverWarehouses(*this, [&](TOVDNAWareHouse* w) { return w->GetAvgTargetStockQty(item); });
}

// Collects sites rather than warehouses: three suppliers at one site make one entry, and a
// supplier without a site is left out. A null item selects links of the generic kind.
TOVDNANodeList TOVDNASite::GetIncomingNodes(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNAWareHouse* w : Warehouses)
    for (TOVDNADistributionProcess* l : w->IncomingLinks)
      if (l->IsDynamic() && l->Supplier && l->PassesItemKindFilter(item)) AddOnce<TOVDNADistributionNode>(nodes, l->Supplier->Site);
  return nodes;
}

TOVDNANodeList TOVDNASite::GetOutgoingNodes(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNAWareHouse* w : Warehouses)
    for (TOVDNADistributionProcess* l : w->OutgoingLinks)
      if (l->IsDynamic() && l->Receiver && l->PassesItemKindFilter(item)) AddOnce<TOVDNADistributionNode>(nodes, l->Receiver->Site);
  return nodes;
}

void TOVDNASite::DeleteGenericStaticLinks(const TOVDNADistributionNode* node, const TOVDNALinkCallback& callback) {
  for (int i = 0; i < Warehouses.Count(); ++i) Warehouses[i]->DeleteGenericStaticLinks(node, callback);
}

void TOVDNASite::DeleteItemStaticLinks(const TOVDNADistributionItem* item, const TOVDNADistributionNode* node,
                                       const TOVDNALinkCallback& callback) {
  for (int i = 0; i < Warehouses.Count(); ++i) Warehouses[i]->DeleteItemStaticLinks(item, node, callback);
}

// A link between two warehouses of this site sits in the lists of both, but it is reported once,
// because the first visit clears its Modified flag.
void TOVDNASite::VisitModifiedLinks(const TOVDNALinkCallback& callback) {
  for (int i = 0; i < Warehouses.Count(); ++i) Warehouses[i]->VisitModifiedLinks(callback);
}

bool TOVDNASite::HasGenericStaticLink(const TOVDNADistributionNode* node) const {
  return AnyWarehouse(*this, [&](TOVDNAWareHouse* w) { return w->HasGenericStaticLink(node); });
}

bool TOVDNASite::HasItem(const TOVDNADistributionItem* item) const {
  return AnyWarehouse(*this, [&](TOVDNAWareHouse* w) { return w->HasItem(item); });
}

bool TOVDNASite::HasLinkWithItem(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  return AnyWarehouse(*this, [&](TOVDNAWareHouse* w) { return w->HasLinkWithItem(node, item); });
}

// Looks only at outgoing generic links, so a connection is listed at its sending end. The entries
// depend on which receiving sites are expanded at the time of the call.
TOVDNANodeList TOVDNASite::GetStaticNeighbours() const {
  TOVDNANodeList nodes;
  for (TOVDNAWareHouse* w : Warehouses)
    for (TOVDNADistributionProcess* l : w->OutgoingLinks)
      if (l->IsStatic() && l->IsGeneric() && l->Receiver) AddOnce(nodes, DisplayedNode(l->Receiver));
  return nodes;
}

TOVDNADistributionNode* TOVDNASite::StaticNeighbour(int index) const {
  TOVDNANodeList nodes = GetStaticNeighbours();
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

TOVDNANodeList TOVDNASite::GetDynamicNeighbours(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNAWareHouse* w : Warehouses)
    for (TOVDNADistributionProcess* l : w->OutgoingLinks)
      if (l->IsDynamic() && l->Receiver && l->PassesWarehouseItemFilter(item)) AddOnce(nodes, DisplayedNode(l->Receiver));
  return nodes;
}

TOVDNADistributionNode* TOVDNASite::DynamicNeighbour(int index, const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes = GetDynamicNeighbours(item);
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

bool TOVDNASite::IsInvolved(const TOVDNADistributionItem* item) const {
  return AnyWarehouse(*this, [&](TOVDNAWareHouse* w) { return w->IsInvolved(item); });
}

// ---- TOVDNAWareHouse

TOVDNAWareHouse::~TOVDNAWareHouse() {
  // Items go first: each detaches itself from its links, so the links destroyed next have no item
  // of this warehouse left to attach elsewhere.
  WarehouseItems.FreeAll();
  // Deleting a link also takes it out of the list of the warehouse at its other end.
  IncomingLinks.FreeAll();
  OutgoingLinks.FreeAll();
}

void TOVDNAWareHouse::GetLocation(int32_t& x, int32_t& y) const {
  // The position 0,0 counts as not set and falls back to the site's; one coordinate other than 0
  // is enough to keep the own position, as with 0,5. Without a site the own values are returned
  // whatever they are.
  if ((X != 0 || Y != 0) || !Site) {
    x = X, y = Y;
    return;
  }
  Site->GetLocation(x, y);
}

void TOVDNAWareHouse::SetSite(TOVDNASite* site) {
  Site = site;
  if (site) site->AddWarehouse(this);
}

void TOVDNAWareHouse::AddWarehouseItem(TOVDNAWarehouseDistributionItem* item) { WarehouseItems.Add(item); }

void TOVDNAWareHouse::RemoveWarehouseItem(TOVDNAWarehouseDistributionItem* item) { WarehouseItems.Remove(item); }

// Called by a dying link so that the item can move to the links that remain. Nothing happens if
// the item is not present here.
void TOVDNAWareHouse::RelinkWarehouseItem(const TOVDNADistributionItem* item) {
  if (!item) return;
  if (TOVDNAWarehouseDistributionItem* own = FindWarehouseItem(item)) own->LinkToStaticLinks();
}

// A null item addresses the warehouse's own total, which is stored separately and not computed
// from the items. A value for an item that is not present is dropped.
void TOVDNAWareHouse::SetAvgInventoryValue(const TOVDNADistributionItem* item, double value) {
  if (!item) {
    AvgInventoryValue = value;
  } else if (TOVDNAWarehouseDistributionItem* own = FindWarehouseItem(item)) {
    own->AvgInventoryValue = value;
  }
}

void TOVDNAWareHouse::SetAvgTargetStockValue(const TOVDNADistributionItem* item, double value) {
  if (!item) {
    AvgTargetStockValue = value;
  } else if (TOVDNAWarehouseDistributionItem* own = FindWarehouseItem(item)) {
    own->AvgTargetStockValue = value;
  }
}

// Quantities are kept per item only, so a null item is ignored instead of setting a total.
void TOVDNAWareHouse::SetAvgInventoryQty(const TOVDNADistributionItem* item, double value) {
  if (TOVDNAWarehouseDistributionItem* own = item ? FindWarehouseItem(item) : nullptr) own->AvgInventoryQty = value;
}

void TOVDNAWareHouse::SetAvgTargetStockQty(const TOVDNADistributionItem* item, double value) {
  if (TOVDNAWarehouseDistributionItem* own = item ? FindWarehouseItem(item) : nullptr) own->AvgTargetStockQty = value;
}

// Compares the supplier exactly, so links from sister warehouses at the same site do not count.
// Several matching links add up: 0.25 and 0.5 give 0.75.
double TOVDNAWareHouse::GetStaticIncomingWeight(const TOVDNAWareHouse* supplier,
                                                const TOVDNADistributionItem* item) const {
  double sum = 0;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsStatic() && l->Supplier == supplier && l->PassesItemKindFilter(item)) sum += l->AverageWeight;
  return sum;
}

// Adds traffic in both directions without netting: 10 received from the node and 4 sent to it give
// 14.
double TOVDNAWareHouse::GetFlowQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  if (!IsItem(item)) return 0;
  double sum = 0;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->ComesFrom(node) && l->CarriesItem(item)) sum += l->FlowQty;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->GoesTo(node) && l->CarriesItem(item)) sum += l->FlowQty;
  return sum;
}

// Only null is refused here, so a group gets an answer although GetFlowQty gives it 0.
double TOVDNAWareHouse::GetFlowValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  if (!item) return 0;
  double sum = 0;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->ComesFrom(node) && l->CarriesItem(item)) sum += l->FlowValue;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->GoesTo(node) && l->CarriesItem(item)) sum += l->FlowValue;
  return sum;
}

double TOVDNAWareHouse::GetIncomingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  if (!IsItem(item)) return 0;
  double sum = 0;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->ComesFrom(node) && l->CarriesItem(item)) sum += l->FlowQty;
  return sum;
}

// A null item selects generic links, so the result is the flow recorded on those and not a sum
// over the item links.
double TOVDNAWareHouse::GetIncomingValue(const TOVDNADistributionNode* node,
                                         const TOVDNADistributionItem* item) const {
  double sum = 0;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->ComesFrom(node) && l->PassesItemKindFilter(item)) sum += l->FlowValue;
  return sum;
}

double TOVDNAWareHouse::GetOutgoingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  if (!IsItem(item)) return 0;
  double sum = 0;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->GoesTo(node) && l->CarriesItem(item)) sum += l->FlowQty;
  return sum;
}

double TOVDNAWareHouse::GetOutgoingValue(const TOVDNADistributionNode* node,
                                         const TOVDNADistributionItem* item) const {
  double sum = 0;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->GoesTo(node) && l->PassesItemKindFilter(item)) sum += l->FlowValue;
  return sum;
}

// An item that is not present is reported as 0, which a caller cannot tell from a stored 0.
double TOVDNAWareHouse::GetAvgInventoryValue(const TOVDNADistributionItem* item) const {
  if (!item) return AvgInventoryValue;
  TOVDNAWarehouseDistributionItem* own = FindWarehouseItem(item);
  return own ? own->AvgInventoryValue : 0;
}

double TOVDNAWareHouse::GetAvgInventoryQty(const TOVDNADistributionItem* item) const {
  TOVDNAWarehouseDistributionItem* own = item ? FindWarehouseItem(item) : nullptr;
  return own ? own->AvgInventoryQty : 0;
}

double TOVDNAWareHouse::GetAvgTargetStockValue(const TOVDNADistributionItem* item) const {
  if (!item) return AvgTargetStockValue;
  TOVDNAWarehouseDistributionItem* own = FindWarehouseItem(item);
  return own ? own->AvgTargetStockValue : 0;
}

double TOVDNAWareHouse::GetAvgTargetStockQty(const TOVDNADistributionItem* item) const {
  TOVDNAWarehouseDistributionItem* own = item ? FindWarehouseItem(item) : nullptr;
  return own ? own->AvgTargetStockQty : 0;
}

// Returns the supplying warehouses themselves, where the site version returns their sites. With a
// null item, links that carry no warehouse items qualify.
TOVDNANodeList TOVDNAWareHouse::GetIncomingNodes(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->PassesWarehouseItemFilter(item)) AddOnce<TOVDNADistributionNode>(nodes, l->Supplier);
  return nodes;
}

TOVDNANodeList TOVDNAWareHouse::GetOutgoingNodes(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->PassesWarehouseItemFilter(item)) AddOnce<TOVDNADistributionNode>(nodes, l->Receiver);
  return nodes;
}

TOVDNAWarehouses TOVDNAWareHouse::GetStaticSuppliers(const TOVDNADistributionItem* item) const {
  TOVDNAWarehouses suppliers;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsStatic() && l->PassesItemKindFilter(item)) AddOnce(suppliers, l->Supplier);
  return suppliers;
}

// Removes generic links in both directions between this warehouse and the node, which may be a
// site. A null node matches no link, so nothing is deleted.
void TOVDNAWareHouse::DeleteGenericStaticLinks(const TOVDNADistributionNode* node,
                                               const TOVDNALinkCallback& callback) {
  WalkBackwards(IncomingLinks, [&](TOVDNADistributionProcess* l) {
    if (!l->IsStatic() || !l->IsGeneric() || !l->ComesFrom(node)) return;
    // The callback runs while the link still has both ends and its values; the delete that follows
    // unhooks it from both warehouses.
    if (callback) callback(l, nullptr);
    delete l;
  });
  WalkBackwards(OutgoingLinks, [&](TOVDNADistributionProcess* l) {
    if (!l->IsStatic() || !l->IsGeneric() || !l->GoesTo(node)) return;
    if (callback) callback(l, nullptr);
    delete l;
  });
}

// A link can be shared by several items, so only the given item is taken off it. A link carrying
// three items survives with two, and one carrying just this item is deleted.
void TOVDNAWareHouse::DeleteItemStaticLinks(const TOVDNADistributionItem* item, const TOVDNADistributionNode* node,
                                            const TOVDNALinkCallback& callback) {
  if (!item) return;
  auto take = [&](TOVDNADistributionProcess* l) {
    TOVDNAWarehouseDistributionItem* carried = l->FindWarehouseItem(item);
    if (callback) callback(l, carried);
    l->DetachWarehouseItem(carried);
    // Counted after the detach, as the item would otherwise still be included and the link never
    // be found empty.
    if (l->WarehouseItemCount() == 0) delete l;
  };
  WalkBackwards(IncomingLinks, [&](TOVDNADistributionProcess* l) {
    // The kind must equal the item's own, so a generic or group link that happens to carry the
    // item is left alone.
    if (l->IsStatic() && l->ItemKind == item->Kind() && l->ComesFrom(node) && l->CarriesItem(item)) take(l);
  });
  WalkBackwards(OutgoingLinks, [&](TOVDNADistributionProcess* l) {
    if (l->IsStatic() && l->ItemKind == item->Kind() && l->GoesTo(node) && l->CarriesItem(item)) take(l);
  });
}

// Hands over each changed link and then marks it unchanged, so a second call reports nothing until
// something is set again. The flag is cleared even when no callback is given.
void TOVDNAWareHouse::VisitModifiedLinks(const TOVDNALinkCallback& callback) {
  auto visit = [&](TOVDNADistributionProcess* l) {
    if (!l->Modified) return;
    TOVDNAWarehouseDistributionItem* carried =
        l->IsStatic() && !l->IsGeneric() ? l->FindWarehouseItem(l->Item) : nullptr;
    if (callback) callback(l, carried);
    // Written after the callback, which therefore must not delete the link.
    l->Modified = false;
  };
  WalkBackwards(IncomingLinks, visit);
  WalkBackwards(OutgoingLinks, visit);
}

bool TOVDNAWareHouse::HasGenericStaticLink(const TOVDNADistributionNode* node) const {
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsStatic() && l->IsGeneric() && l->ComesFrom(node)) return true;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsStatic() && l->IsGeneric() && l->GoesTo(node)) return true;
  return false;
}

// Static and dynamic links both count here, unlike in most queries around it.
bool TOVDNAWareHouse::HasLinkWithItem(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const {
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->ComesFrom(node) && l->CarriesItem(item)) return true;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->GoesTo(node) && l->CarriesItem(item)) return true;
  return false;
}

TOVDNANodeList TOVDNAWareHouse::GetStaticNeighbours() const {
  TOVDNANodeList nodes;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsStatic() && l->IsGeneric() && l->Receiver) AddOnce(nodes, DisplayedNode(l->Receiver));
  return nodes;
}

TOVDNADistributionNode* TOVDNAWareHouse::StaticNeighbour(int index) const {
  TOVDNANodeList nodes = GetStaticNeighbours();
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

TOVDNANodeList TOVDNAWareHouse::GetDynamicNeighbours(const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->Receiver && l->PassesWarehouseItemFilter(item)) AddOnce(nodes, DisplayedNode(l->Receiver));
  return nodes;
}

TOVDNADistributionNode* TOVDNAWareHouse::DynamicNeighbour(int index, const TOVDNADistributionItem* item) const {
  TOVDNANodeList nodes = GetDynamicNeighbours(item);
  return index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

// Presence in the warehouse or a dynamic link with the item is enough; static links alone do not
// count.
bool TOVDNAWareHouse::IsInvolved(const TOVDNADistributionItem* item) const {
  if (HasItem(item)) return true;
  for (TOVDNADistributionProcess* l : IncomingLinks)
    if (l->IsDynamic() && l->CarriesItem(item)) return true;
  for (TOVDNADistributionProcess* l : OutgoingLinks)
    if (l->IsDynamic() && l->CarriesItem(item)) return true;
  return false;
}

// ---- TOVDNADistributionProcess

TOVDNADistributionProcess::~TOVDNADistributionProcess() {
  // The supplier is cleared first while the link stays in the receiver's list. CountOwnKindLinks
  // then skips it and AppliesTo rejects it, so the relinking below cannot attach the item to this
  // dying link.
  SetSupplier(nullptr);
  // Without a supplier the link no longer applies: the receiver's item falls
  // back to the links that remain.
  if (Item && Receiver) Receiver->RelinkWarehouseItem(Item);
  // Comes last because the relinking needs the receiver.
  SetReceiver(nullptr);
}

// Leaves the old warehouse's list before joining the new one, so a link is in at most one outgoing
// list. Null only unhooks it.
void TOVDNADistributionProcess::SetSupplier(TOVDNAWareHouse* wareHouse) {
  if (Supplier) Supplier->OutgoingLinks.Remove(this);
  Supplier = wareHouse;
  if (wareHouse) wareHouse->OutgoingLinks.Add(this);
}

void TOVDNADistributionProcess::SetReceiver(TOVDNAWareHouse* wareHouse) {
  if (Receiver) Receiver->IncomingLinks.Remove(this);
  Receiver = wareHouse;
  if (wareHouse) wareHouse->IncomingLinks.Add(this);
}

// Records the pair on both sides; a repeated call does nothing. DetachWarehouseItem is the
// counterpart, and neither creates or deletes anything.
void TOVDNADistributionProcess::AttachWarehouseItem(TOVDNAWarehouseDistributionItem* item) {
  if (!item || WarehouseItems.IndexOf(item) >= 0) return;
  WarehouseItems.Add(item);
  item->Links.Add(this);
}

void TOVDNADistributionProcess::DetachWarehouseItem(TOVDNAWarehouseDistributionItem* item) {
  if (!item) return;
  WarehouseItems.Remove(item);
  item->Links.Remove(this);
}

// Decides whether a static link may serve an item. Both ends must exist and have the item,
// whatever the kind; the kind then narrows it down to one item, the members of a group, or no
// further limit.
bool TOVDNADistributionProcess::AppliesTo(const TOVDNADistributionItem* item) const {
  if (!IsStatic() || !Supplier || !Receiver || !Supplier->HasItem(item) || !Receiver->HasItem(item)) return false;
  switch (ItemKind) {
    case kItemKind:
      return item == Item;
    case kGroupKind: {
      if (item == Item) return true;
      // Group membership is read at the receiving warehouse, so the same item can fall under a
      // group link at one warehouse and not at another.
      auto* own = Receiver->FindWarehouseItem(item);
      auto* warehouseItem = own && own->InheritsFrom(&TOVDNAWarehouseItem::StaticClass())
                                ? static_cast<TOVDNAWarehouseItem*>(own)
                                : nullptr;
      // The null test keeps an item without a group from matching a link whose Item is null.
      return warehouseItem && warehouseItem->PlanningWIG && warehouseItem->PlanningWIG == Item;
    }
    default:
      return true;
  }
}

// Modified is raised only by a real change, and VisitModifiedLinks later reports and clears it.
void TOVDNADistributionProcess::SetCost(double value) {
  if (value == Cost) return;
  Cost = value;
  Modified = true;
}

void TOVDNADistributionProcess::SetSupplyTime(int32_t seconds) {
  if (seconds == SupplyTime) return;
  SupplyTime = seconds;
  Modified = true;
}

void TOVDNADistributionProcess::SetWeight(double value) {
  if (value == Weight) return;
  Weight = value;
  Modified = true;
}

// Accepts the supplying warehouse or its site. The test for a null node matters: without it, null
// would equal the Site of a warehouse that has none.
bool TOVDNADistributionProcess::ComesFrom(const TOVDNADistributionNode* node) const {
  return node && Supplier && (Supplier == node || Supplier->Site == node);
}

bool TOVDNADistributionProcess::GoesTo(const TOVDNADistributionNode* node) const {
  return node && Receiver && (Receiver == node || Receiver->Site == node);
}

// Differs from PassesItemKindFilter only for a null item: this one asks that the link carries
// nothing, the other that its kind is generic. A group link with no items attached passes here and
// fails there.
bool TOVDNADistributionProcess::PassesWarehouseItemFilter(const TOVDNADistributionItem* item) const {
  return item ? CarriesItem(item) : WarehouseItems.Count() == 0;
}

bool TOVDNADistributionProcess::PassesItemKindFilter(const TOVDNADistributionItem* item) const {
  return item ? CarriesItem(item) : ItemKind == kGenericKind;
}

// ---- Items and their presence in warehouses

TOVDNADistributionItem::~TOVDNADistributionItem() { WarehouseItems.FreeAll(); }

void TOVDNADistributionItem::AddWarehouseItem(TOVDNAWarehouseDistributionItem* item) { WarehouseItems.Add(item); }

void TOVDNADistributionItem::RemoveWarehouseItem(TOVDNAWarehouseDistributionItem* item) {
  WarehouseItems.Remove(item);
}

TOVDNAWarehouseDistributionItem* TOVDNADistributionItem::WarehouseItem(int index) const {
  return WarehouseItems[index];
}

// Detaching removes the link from Links, so the loop always takes the first one until none is
// left. The links themselves live on.
TOVDNAWarehouseDistributionItem::~TOVDNAWarehouseDistributionItem() {
  while (Links.Count() > 0) Links[0]->DetachWarehouseItem(this);
  SetItem(nullptr);
  SetWareHouse(nullptr);
}

// Moves this element from the old item's list to the new one's and sets the pointer. Calling
// AddWarehouseItem on the item directly would fill the list but leave the pointer unset.
void TOVDNAWarehouseDistributionItem::SetItem(TOVDNADistributionItem* item) {
  if (Item) Item->RemoveWarehouseItem(this);
  Item = item;
  if (item) item->AddWarehouseItem(this);
}

void TOVDNAWarehouseDistributionItem::SetWareHouse(TOVDNAWareHouse* wareHouse) {
  if (WareHouse) WareHouse->RemoveWarehouseItem(this);
  WareHouse = wareHouse;
  if (wareHouse) wareHouse->AddWarehouseItem(this);
}

// Counts the incoming static links made for exactly this kind of item. LinkToStaticLinks uses the
// count to decide whether more general links may step in.
int TOVDNAWarehouseDistributionItem::CountOwnKindLinks() const {
  if (!WareHouse || !Item) return 0;
  int count = 0;
  // A link without a supplier is dying and no longer counts.
  for (TOVDNADistributionProcess* l : WareHouse->IncomingLinks)
    if (l->IsStatic() && l->Supplier && l->ItemKind == Item->Kind() && l->CarriesItem(Item)) ++count;
  return count;
}

// Fallback to more general links. An item with a link of its own kind keeps to that and nothing is
// attached; without one, it joins every incoming static link that applies, so a group link and a
// generic link are both taken.
void TOVDNAWarehouseDistributionItem::LinkToStaticLinks() {
  if (!WareHouse || !Item || CountOwnKindLinks() > 0) return;
  WalkBackwards(WareHouse->IncomingLinks, [&](TOVDNADistributionProcess* l) {
    if (l->AppliesTo(Item)) l->AttachWarehouseItem(this);
  });
}

// The reverse step: drops static links of other kinds. An item on one link of its own kind and two
// generic ones stays on the first only. It does not check that an own link exists, so an item with
// only generic links ends up with none.
void TOVDNAWarehouseDistributionItem::LeaveOtherKindLinks() {
  if (!WareHouse || !Item) return;
  WalkBackwards(WareHouse->IncomingLinks, [&](TOVDNADistributionProcess* l) {
    if (l->IsStatic() && l->ItemKind != Item->Kind() && l->CarriesItem(Item)) l->DetachWarehouseItem(this);
  });
}

TOVDNAWarehouseItem::~TOVDNAWarehouseItem() {
  // The base destructor later finds the item already cleared and goes on with links and warehouse;
  // the group is unknown to it and has to be left here.
  SetItem(nullptr);
  SetPlanningWIG(nullptr);
}

// Updates the pointer and both groups, but does not touch links already attached, although
// AppliesTo depends on the group. Relinking is a separate step.
void TOVDNAWarehouseItem::SetPlanningWIG(TOVDNAPlanningWIG* group) {
  if (PlanningWIG) PlanningWIG->RemoveWarehouseItem(this);
  PlanningWIG = group;
  if (group) group->AddWarehouseItem(this);
}
