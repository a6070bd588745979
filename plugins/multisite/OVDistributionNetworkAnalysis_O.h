/*
 * Models the network as objects that refer to each other through lists and raw pointers. Sites and
 * warehouses share one node interface whose queries answer zero, false or empty by default, so a
 * caller can ask about flow, stock, neighbours or links without knowing which kind of node it
 * holds. A link runs from a supplier warehouse to a receiver warehouse and lists the warehouse
 * items it carries, and a warehouse item lists its links in turn. Most relations are thus recorded
 * at two ends, and both ends have to change together. The Set, Add, Remove, Attach and Detach
 * methods are there for such changes, even though the fields are public.
 */
#pragma once
// The distribution network in memory: sites holding warehouses, static and
// dynamic links between warehouses, and items and planning groups present in
// warehouses. No user interface, no persistence; the analysis data module
// fills it and the applet, link editor and configuration page read it.
//
// Ownership: a site owns its warehouses; a warehouse owns its warehouse items
// and both link lists; an item or planning group owns its warehouse items.
// Lists never own: a destroyed object leaves every list that holds it.

#include <QtCore/QString>
#include <functional>
#include <vector>

#include "platform/com/TObject.h"

class TOVDNAList;
class TOVDNASite;
class TOVDNAWareHouse;
class TOVDNADistributionProcess;
class TOVDNADistributionItem;
class TOVDNAWarehouseDistributionItem;
class TOVDNAPlanningWIG;

class TOVDNAObject : public TObject {
  OV_CLASS(TOVDNAObject, TObject)
 public:
  TOVDNAObject() = default;
  // A copy would carry ContainingLists naming lists that do not hold it, so these objects are
  // handled only by pointer or reference.
  TOVDNAObject(const TOVDNAObject&) = delete;
  TOVDNAObject& operator=(const TOVDNAObject&) = delete;
  ~TOVDNAObject() override;

  QString Name;
  QString Description;
  // Stays -1 until an identity is assigned. Several new objects can share that value, so FindByID
  // is of use only after the assignment.
  int32_t ID = -1;
  // The way back from an object to the lists that hold it, which a destroyed object needs in order
  // to leave them. An entry here and an entry in the list's Items stand for the same membership,
  // so writing to either vector directly puts the two out of step.
  std::vector<TOVDNAList*> ContainingLists;
  bool Modified = false;
  QString UniqueCode;

  void SetName(const QString& value);
  void SetDescription(const QString& value);
};

// The list base: insertion order, no ownership, no duplicates.
class TOVDNAList : public TObject {
  OV_CLASS(TOVDNAList, TObject)
 public:
  TOVDNAList() = default;
  // A copied list would hold objects whose ContainingLists do not name it. They would not leave it
  // when destroyed, and it would keep dangling pointers.
  TOVDNAList(const TOVDNAList&) = delete;
  TOVDNAList& operator=(const TOVDNAList&) = delete;
  ~TOVDNAList() override;

  // The index is the place in insertion order, so it shifts when an earlier object leaves: after
  // the object at 0 goes, the one that was at 1 is found at 0. A loop that removes or destroys
  // objects has to allow for this.
  std::vector<TOVDNAObject*> Items;

  int Count() const { return int(Items.size()); }
  TOVDNAObject* Item(int index) const;  // an index outside raises EListError
  int IndexOf(const TOVDNAObject* object) const;
  void Add(TOVDNAObject* object);
  void Remove(TOVDNAObject* object);
  TOVDNAObject* FindByID(int32_t id) const;
  // Destroys the first object until the list is empty.
  void FreeAll();
};

// Puts typed access over the untyped base by static_cast, without a check at run time. Add still
// accepts any TOVDNAObject, so reading back an object of another class through this list is
// undefined behaviour. T may be incomplete where a list class is declared, but has to be complete
// where a casting member is used.
template <class T>
class TOVDNATypedList : public TOVDNAList {
 public:
  // Goes through Item, so an index outside the list raises EListError instead of reading past the
  // end of the vector.
  T* operator[](int index) const { return static_cast<T*>(Item(index)); }
  // Hides the base version to spare callers the cast. A null result stays null through
  // static_cast.
  T* FindByID(int32_t id) const { return static_cast<T*>(TOVDNAList::FindByID(id)); }
  // Range-for over a list that the loop body does not change.
  struct iterator {
    // Wraps a plain vector iterator, which Add or Remove on the list may invalidate. Destroying an
    // element counts as such a change, because the object leaves the list as it dies. Take a copy
    // of Items first when the body may do either.
    std::vector<TOVDNAObject*>::const_iterator at;
    T* operator*() const { return static_cast<T*>(*at); }
    iterator& operator++() { return ++at, *this; }
    bool operator!=(const iterator& other) const { return at != other.at; }
  };
  iterator begin() const { return {Items.begin()}; }
  iterator end() const { return {Items.end()}; }
};

class TOVDNASiteList : public TOVDNATypedList<TOVDNASite> {
 public:
  // A new site with its fields set; its Modified stays set for the caller to clear.
  TOVDNASite* AddSite(int32_t id, const QString& code, int32_t x, int32_t y, const QString& description);
};
class TOVDNAWareHouseList : public TOVDNATypedList<TOVDNAWareHouse> {};
class TOVDNADistributionProcessList : public TOVDNATypedList<TOVDNADistributionProcess> {};
class TOVDNAWarehouseDistributionItemList : public TOVDNATypedList<TOVDNAWarehouseDistributionItem> {
 public:
  // Presence is defined by FindByItem, which answers null for an absent item. Callers that use its
  // result directly need the same null test.
  bool ContainsItem(const TOVDNADistributionItem* item) const { return FindByItem(item) != nullptr; }
  TOVDNAWarehouseDistributionItem* FindByItem(const TOVDNADistributionItem* item) const;
};
class TOVDNAWarehouseItem;
class TOVDNAItem;
class TOVDNAWarehouseItemList : public TOVDNATypedList<TOVDNAWarehouseItem> {};
class TOVDNAItemList : public TOVDNATypedList<TOVDNAItem> {};
class TOVDNAPlanningWIGList : public TOVDNATypedList<TOVDNAPlanningWIG> {};

class TOVDNAGeoLocation : public TOVDNAObject {
  OV_CLASS(TOVDNAGeoLocation, TOVDNAObject)
 public:
  int32_t X = 0;
  int32_t Y = 0;
  // Gives the object's own coordinates. The warehouse overrides this, so code that places a node
  // has to call it and not read X and Y from the fields.
  virtual void GetLocation(int32_t& x, int32_t& y) const { x = X, y = Y; }
};

class TOVDNADistributionNode;
// The neighbour lists; empty stands for none.
using TOVDNANodeList = std::vector<TOVDNADistributionNode*>;
using TOVDNAWarehouses = std::vector<TOVDNAWareHouse*>;
// Called per link with the link's warehouse item or none.
using TOVDNALinkCallback = std::function<void(TOVDNADistributionProcess*, TOVDNAWarehouseDistributionItem*)>;

// The base answers as a node without stock, links or neighbours, and a subclass overrides just
// what it can tell. A new query added here needs a harmless default in the same way, or classes
// that do not know it stop compiling or report wrong figures.
class TOVDNADistributionNode : public TOVDNAGeoLocation {
  OV_CLASS(TOVDNADistributionNode, TOVDNAGeoLocation)
 public:
  virtual double GetFlowQty(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetFlowValue(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetIncomingQty(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetIncomingValue(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetOutgoingQty(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetOutgoingValue(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return 0; }
  virtual double GetAvgInventoryValue(const TOVDNADistributionItem*) const { return 0; }
  virtual double GetAvgInventoryQty(const TOVDNADistributionItem*) const { return 0; }
  virtual double GetAvgTargetStockValue(const TOVDNADistributionItem*) const { return 0; }
  virtual double GetAvgTargetStockQty(const TOVDNADistributionItem*) const { return 0; }
  virtual TOVDNANodeList GetIncomingNodes(const TOVDNADistributionItem*) const { return {}; }
  virtual TOVDNANodeList GetOutgoingNodes(const TOVDNADistributionItem*) const { return {}; }
  // TOVDNASite does not override this one, so a site keeps the empty answer and its
  // StaticSupplierCount is 0. Only the warehouse names its static suppliers.
  virtual TOVDNAWarehouses GetStaticSuppliers(const TOVDNADistributionItem*) const { return {}; }
  // Here nothing is deleted and the callback is not called, so a caller must not count on at least
  // one call.
  virtual void DeleteGenericStaticLinks(const TOVDNADistributionNode*, const TOVDNALinkCallback&) {}
  virtual void DeleteItemStaticLinks(const TOVDNADistributionItem*, const TOVDNADistributionNode*,
                                     const TOVDNALinkCallback&) {}
  virtual void VisitModifiedLinks(const TOVDNALinkCallback&) {}
  virtual bool HasGenericStaticLink(const TOVDNADistributionNode*) const { return false; }
  virtual bool HasItem(const TOVDNADistributionItem*) const { return false; }
  virtual bool HasLinkWithItem(const TOVDNADistributionNode*, const TOVDNADistributionItem*) const { return false; }

  // Builds the whole neighbour vector just to take its size. A loop that tests this on each pass
  // repeats the query: with 5 neighbours it runs 6 times. Calling GetIncomingNodes once and
  // walking the result avoids that, and the same holds for the other counts.
  int IncomingNodeCount(const TOVDNADistributionItem* item) const { return int(GetIncomingNodes(item).size()); }
  TOVDNADistributionNode* IncomingNode(int index, const TOVDNADistributionItem* item) const;
  int OutgoingNodeCount(const TOVDNADistributionItem* item) const { return int(GetOutgoingNodes(item).size()); }
  TOVDNADistributionNode* OutgoingNode(int index, const TOVDNADistributionItem* item) const;
  int StaticSupplierCount(const TOVDNADistributionItem* item) const { return int(GetStaticSuppliers(item).size()); }
  TOVDNAWareHouse* StaticSupplier(int index, const TOVDNADistributionItem* item) const;
};

class TOVDNASite : public TOVDNADistributionNode {
  OV_CLASS(TOVDNASite, TOVDNADistributionNode)
 public:
  ~TOVDNASite() override;

  bool Expanded = false;
  TOVDNAWareHouseList Warehouses;  // owned

  // A warehouse's membership is recorded twice, in this site's Warehouses and in the warehouse's
  // Site. Calling Warehouses.Add directly works on the untyped list, which knows nothing of Site.
  void AddWarehouse(TOVDNAWareHouse* wareHouse);
  int WarehouseCount() const { return Warehouses.Count(); }
  TOVDNAWareHouse* Warehouse(int index) const;

  double GetFlowQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetFlowValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetIncomingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetIncomingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetOutgoingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetOutgoingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetAvgInventoryValue(const TOVDNADistributionItem* item) const override;
  double GetAvgInventoryQty(const TOVDNADistributionItem* item) const override;
  double GetAvgTargetStockValue(const TOVDNADistributionItem* item) const override;
  double GetAvgTargetStockQty(const TOVDNADistributionItem* item) const override;
  TOVDNANodeList GetIncomingNodes(const TOVDNADistributionItem* item) const override;
  TOVDNANodeList GetOutgoingNodes(const TOVDNADistributionItem* item) const override;
  void DeleteGenericStaticLinks(const TOVDNADistributionNode* node, const TOVDNALinkCallback& callback) override;
  void DeleteItemStaticLinks(const TOVDNADistributionItem* item, const TOVDNADistributionNode* node,
                             const TOVDNALinkCallback& callback) override;
  void VisitModifiedLinks(const TOVDNALinkCallback& callback) override;
  bool HasGenericStaticLink(const TOVDNADistributionNode* node) const override;
  bool HasItem(const TOVDNADistributionItem* item) const override;
  bool HasLinkWithItem(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;

  // Not part of the node interface. The site and the warehouse each declare their own, so a caller
  // needs the concrete type and cannot ask through a TOVDNADistributionNode pointer.
  TOVDNANodeList GetStaticNeighbours() const;
  int StaticNeighbourCount() const { return int(GetStaticNeighbours().size()); }
  TOVDNADistributionNode* StaticNeighbour(int index) const;
  // Dynamic neighbours are asked for with an item, static ones without, so the two results need
  // not cover the same selection.
  TOVDNANodeList GetDynamicNeighbours(const TOVDNADistributionItem* item) const;
  int DynamicNeighbourCount(const TOVDNADistributionItem* item) const { return int(GetDynamicNeighbours(item).size()); }
  TOVDNADistributionNode* DynamicNeighbour(int index, const TOVDNADistributionItem* item) const;
  bool IsInvolved(const TOVDNADistributionItem* item) const;
};

class TOVDNAWareHouse : public TOVDNADistributionNode {
  OV_CLASS(TOVDNAWareHouse, TOVDNADistributionNode)
 public:
  ~TOVDNAWareHouse() override;

  // Values have a field on the warehouse as well as on its warehouse items, whereas quantities are
  // stored on the warehouse items alone. A quantity therefore needs a warehouse item to hold it.
  double AvgInventoryValue = 0;
  double AvgTargetStockValue = 0;
  // Null until the warehouse is placed in a site, so code that follows it has to allow for that.
  TOVDNASite* Site = nullptr;
  // The same warehouse item also stands in the WarehouseItems of its item or group, which owns it
  // too. This works because whichever owner goes first destroys the entry, and the destroyed entry
  // leaves the other owner's list, so it is not destroyed twice.
  TOVDNAWarehouseDistributionItemList WarehouseItems;  // owned
  // A link has two owners in the same way, its receiver through this list and its supplier through
  // OutgoingLinks. Destroying either warehouse takes the link out of the other one.
  TOVDNADistributionProcessList IncomingLinks;         // owned
  TOVDNADistributionProcessList OutgoingLinks;         // owned

  void GetLocation(int32_t& x, int32_t& y) const override;
  void SetSite(TOVDNASite* site);
  void AddWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  void RemoveWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  TOVDNAWarehouseDistributionItem* FindWarehouseItem(const TOVDNADistributionItem* item) const {
    return WarehouseItems.FindByItem(item);
  }
  void RelinkWarehouseItem(const TOVDNADistributionItem* item);
  void SetAvgInventoryValue(const TOVDNADistributionItem* item, double value);
  void SetAvgTargetStockValue(const TOVDNADistributionItem* item, double value);
  void SetAvgInventoryQty(const TOVDNADistributionItem* item, double value);
  void SetAvgTargetStockQty(const TOVDNADistributionItem* item, double value);
  double GetStaticIncomingWeight(const TOVDNAWareHouse* supplier, const TOVDNADistributionItem* item) const;

  double GetFlowQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetFlowValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetIncomingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetIncomingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetOutgoingQty(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetOutgoingValue(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;
  double GetAvgInventoryValue(const TOVDNADistributionItem* item) const override;
  double GetAvgInventoryQty(const TOVDNADistributionItem* item) const override;
  double GetAvgTargetStockValue(const TOVDNADistributionItem* item) const override;
  double GetAvgTargetStockQty(const TOVDNADistributionItem* item) const override;
  TOVDNANodeList GetIncomingNodes(const TOVDNADistributionItem* item) const override;
  TOVDNANodeList GetOutgoingNodes(const TOVDNADistributionItem* item) const override;
  TOVDNAWarehouses GetStaticSuppliers(const TOVDNADistributionItem* item) const override;
  void DeleteGenericStaticLinks(const TOVDNADistributionNode* node, const TOVDNALinkCallback& callback) override;
  void DeleteItemStaticLinks(const TOVDNADistributionItem* item, const TOVDNADistributionNode* node,
                             const TOVDNALinkCallback& callback) override;
  void VisitModifiedLinks(const TOVDNALinkCallback& callback) override;
  bool HasGenericStaticLink(const TOVDNADistributionNode* node) const override;
  // Null means no particular item in several queries, but no warehouse holds it, so the answer is
  // false without a search.
  bool HasItem(const TOVDNADistributionItem* item) const override { return item && WarehouseItems.ContainsItem(item); }
  bool HasLinkWithItem(const TOVDNADistributionNode* node, const TOVDNADistributionItem* item) const override;

  TOVDNANodeList GetStaticNeighbours() const;
  int StaticNeighbourCount() const { return int(GetStaticNeighbours().size()); }
  TOVDNADistributionNode* StaticNeighbour(int index) const;
  TOVDNANodeList GetDynamicNeighbours(const TOVDNADistributionItem* item) const;
  int DynamicNeighbourCount(const TOVDNADistributionItem* item) const { return int(GetDynamicNeighbours(item).size()); }
  TOVDNADistributionNode* DynamicNeighbour(int index, const TOVDNADistributionItem* item) const;
  bool IsInvolved(const TOVDNADistributionItem* item) const;
};

// A link: a static distribution process (LinkKind 1) or a dynamic exchange
// found by an analysis (LinkKind 2).
class TOVDNADistributionProcess : public TOVDNAObject {
  OV_CLASS(TOVDNADistributionProcess, TOVDNAObject)
 public:
  static constexpr int32_t kStatic = 1, kDynamic = 2;
  // 1 and 2 equal what Kind() returns for TOVDNAItem and TOVDNAPlanningWIG, so an item's kind can
  // be compared with a link's ItemKind. These numbers have to change together.
  static constexpr int32_t kItemKind = 1, kGroupKind = 2, kGenericKind = 3;

  ~TOVDNADistributionProcess() override;

  double AverageWeight = 0;
  double Cost = 0;
  double Weight = 0;
  int32_t SupplyTime = 0;
  TOVDNAWareHouse* Receiver = nullptr;
  // The starting 0 is neither kStatic nor kDynamic, so a new link answers false to both IsStatic
  // and IsDynamic until its kind is set. ItemKind likewise starts outside its three kinds, which
  // makes IsGeneric false.
  int32_t LinkKind = 0;
  int32_t ItemKind = 0;
  TOVDNADistributionItem* Item = nullptr;
  TOVDNAWareHouse* Supplier = nullptr;
  double FlowQty = 0;
  double FlowValue = 0;
  int32_t TransportResource = -1;
  TOVDNAWarehouseDistributionItemList WarehouseItems;  // not owned

  void SetSupplier(TOVDNAWareHouse* wareHouse);
  void SetReceiver(TOVDNAWareHouse* wareHouse);
  // This link's WarehouseItems and the warehouse item's Links are two ends of one relation, and
  // neither list owns. Adding to one of the lists by hand records only one end.
  void AttachWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  void DetachWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  bool AppliesTo(const TOVDNADistributionItem* item) const;
  // Null is not carried by any link. The two filters below differ in this: they read null as a
  // question about links without a particular item.
  bool CarriesItem(const TOVDNADistributionItem* item) const { return item && WarehouseItems.ContainsItem(item); }
  TOVDNAWarehouseDistributionItem* FindWarehouseItem(const TOVDNADistributionItem* item) const {
    return WarehouseItems.FindByItem(item);
  }
  int WarehouseItemCount() const { return WarehouseItems.Count(); }
  void SetCost(double value);
  void SetSupplyTime(int32_t seconds);
  void SetWeight(double value);

  bool IsStatic() const { return LinkKind == kStatic; }
  bool IsDynamic() const { return LinkKind == kDynamic; }
  // The filters below part ways on generic links. Take a generic link that already carries one
  // warehouse item and ask with a null item: PassesItemKindFilter lets it through because the link
  // is generic, while PassesWarehouseItemFilter refuses it because something is carried.
  bool IsGeneric() const { return ItemKind == kGenericKind; }
  // Its supplier is the node or lies in the node (a site); its receiver likewise.
  bool ComesFrom(const TOVDNADistributionNode* node) const;
  bool GoesTo(const TOVDNADistributionNode* node) const;
  // No item and no carried item at all, or it carries the item.
  bool PassesWarehouseItemFilter(const TOVDNADistributionItem* item) const;
  // No item and a generic link, or it carries the item.
  bool PassesItemKindFilter(const TOVDNADistributionItem* item) const;
};

// An item (Kind 1) or a planning warehouse item group (Kind 2).
class TOVDNADistributionItem : public TOVDNAObject {
  OV_CLASS(TOVDNADistributionItem, TOVDNAObject)
 public:
  ~TOVDNADistributionItem() override;
  TOVDNAWarehouseDistributionItemList WarehouseItems;  // owned
  // 4 is none of the item kinds a link knows (1 to 3), so an object of this base class does not
  // match a link's kind by accident.
  virtual int32_t Kind() const { return 4; }
  void AddWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  void RemoveWarehouseItem(TOVDNAWarehouseDistributionItem* item);
  int WarehouseItemCount() const { return WarehouseItems.Count(); }
  TOVDNAWarehouseDistributionItem* WarehouseItem(int index) const;
};

class TOVDNAItem : public TOVDNADistributionItem {
  OV_CLASS(TOVDNAItem, TOVDNADistributionItem)
 public:
  int32_t Kind() const override { return 1; }
};

class TOVDNAPlanningWIG : public TOVDNADistributionItem {
  OV_CLASS(TOVDNAPlanningWIG, TOVDNADistributionItem)
 public:
  int32_t Kind() const override { return 2; }
};

// An item or group as present in one warehouse.
class TOVDNAWarehouseDistributionItem : public TOVDNAObject {
  OV_CLASS(TOVDNAWarehouseDistributionItem, TOVDNAObject)
 public:
  ~TOVDNAWarehouseDistributionItem() override;

  double AvgInventoryQty = 0;
  double AvgInventoryValue = 0;
  double AvgTargetStockQty = 0;
  double AvgTargetStockValue = 0;
  TOVDNADistributionItem* Item = nullptr;
  TOVDNADistributionProcessList Links;  // not owned
  TOVDNAWareHouse* WareHouse = nullptr;

  // A new warehouse item has neither an item nor a warehouse. It takes both this call and
  // SetWareHouse before it can be found from either side.
  void SetItem(TOVDNADistributionItem* item);
  void SetWareHouse(TOVDNAWareHouse* wareHouse);
  int CountOwnKindLinks() const;
  void LinkToStaticLinks();
  void LeaveOtherKindLinks();
  int LinkCount() const { return Links.Count(); }
  // An index outside the list raises EListError, through the typed list's operator and Item.
  TOVDNADistributionProcess* Link(int index) const { return Links[index]; }
};

class TOVDNAWarehouseItem : public TOVDNAWarehouseDistributionItem {
  OV_CLASS(TOVDNAWarehouseItem, TOVDNAWarehouseDistributionItem)
 public:
  ~TOVDNAWarehouseItem() override;
  // Points at the group itself and not at the group's entry in this warehouse. To reach that
  // entry, pass the group to FindWarehouseItem of the warehouse. Null stands for an item without a
  // group.
  TOVDNAPlanningWIG* PlanningWIG = nullptr;
  void SetPlanningWIG(TOVDNAPlanningWIG* group);
};

// Adds no state. The separate class lets code tell a group's entry from an item's entry by type.
class TOVDNAWarehousePlanningWIG : public TOVDNAWarehouseDistributionItem {
  OV_CLASS(TOVDNAWarehousePlanningWIG, TOVDNAWarehouseDistributionItem)
};
