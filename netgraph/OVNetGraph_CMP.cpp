// The graph's model: features, layers, the layer list, the registry of
// element kinds, elements, and the graph's model calls.

#include "netgraph/OVNetGraph_CMP.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/Filer.h"
#include "platform/vcl/Menus.h"

namespace {

// Takes out the first match and does nothing if the item is absent, so callers need not check. The
// item itself is not destroyed.
template <class T>
void EraseFrom(std::vector<T*>& list, const T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// The stream's classes: the layer and the graph, registered unless a class
// of that name already is, and unregistered again at shut-down.
struct TStreamedClasses {
  TStreamedClasses() {
    RegisterPublishedProperties(
        TOVDisplayFeature::StaticClass(),
        {Property<TOVDisplayFeature>(
             "DisplayElementName", [](const TOVDisplayFeature& f) { return f.DisplayElementName(); },
             [](TOVDisplayFeature& f, const OleVariant& v) { f.SetDisplayElementName(v.ToString()); }, QString()),
         Property<TOVDisplayFeature>(
             "FeatureName", [](const TOVDisplayFeature& f) { return f.FeatureName(); },
             [](TOVDisplayFeature& f, const OleVariant& v) { f.SetFeatureName(v.ToString()); }, QString())});
    RegisterPublishedProperties(
        TOVLayer::StaticClass(),
        {Property<TOVLayer>(
             "LayerName", [](const TOVLayer& l) { return l.LayerName(); },
             [](TOVLayer& l, const OleVariant& v) { l.SetLayerName(v.ToString()); }),
         Property<TOVLayer>(
             "Rank", [](const TOVLayer& l) { return int32_t(l.Rank()); },
             [](TOVLayer& l, const OleVariant& v) { l.SetRank(v.ToInteger()); }),
         Property<TOVLayer>(
             "Selectable", [](const TOVLayer& l) { return l.Selectable(); },
             [](TOVLayer& l, const OleVariant& v) { l.SetSelectable(v.ToBool()); }),
         Property<TOVLayer>(
             "Visible", [](const TOVLayer& l) { return l.Visible(); },
             [](TOVLayer& l, const OleVariant& v) { l.SetVisible(v.ToBool()); })});
    RegisterPublishedProperties(
        TOVNetGraph::StaticClass(),
        {Property<TOVNetGraph>(
             "AutomaticZoomMode", [](const TOVNetGraph& g) { return g.AutomaticZoomMode(); },
             [](TOVNetGraph& g, const OleVariant& v) { g.SetAutomaticZoomMode(v.ToBool()); }, false),
         Property<TOVNetGraph>(
             "BlankZoneWidth", [](const TOVNetGraph& g) { return int32_t(g.BlankZoneWidth()); },
             [](TOVNetGraph& g, const OleVariant& v) { g.SetBlankZoneWidth(v.ToInteger()); }, int32_t(50)),
         ObjectProperty<TOVNetGraph>("Gradient", [](TOVNetGraph& g) { return g.Gradient(); }),
         Property<TOVNetGraph>(
             "ReadOnly", [](const TOVNetGraph& g) { return g.ReadOnly(); },
             [](TOVNetGraph& g, const OleVariant& v) { g.SetReadOnly(v.ToBool()); }, false)});
    for (const TComponentClass& cls : classes)
      if (!GetClass(cls.ClassName())) RegisterClass(cls);
  }
  ~TStreamedClasses() {
    for (const TComponentClass& cls : classes) UnRegisterClass(cls);
  }
  // Initialised before the constructor's body runs, which already loops over it.
  const TComponentClass classes[2] = {TComponentClass::Of<TOVLayer>(), TComponentClass::Of<TOVNetGraph>()};
};

// The one instance: its construction registers the classes during static initialisation, before a
// graph needs to exist, and its destruction unregisters them.
const TStreamedClasses streamedClasses;

}  // namespace

// For example, 2.5 becomes 2 and 3.5 becomes 4. The rounded values must fit into 32 bits.
TPoint IntegerPoint(const TOVPoint& point) {
  // The default rounding mode rounds halves to the even neighbour.
  return {int32_t(std::nearbyint(point.X)), int32_t(std::nearbyint(point.Y))};
}

// ---- TOVDisplayFeature

TOVDisplayFeature::TOVDisplayFeature(TComponent* owner) : TComponent(owner) {}

// Leaves the graph's list and withdraws the menu's notification, so that neither keeps a pointer
// to the dead feature.
TOVDisplayFeature::~TOVDisplayFeature() {
  SetParent(nullptr);
  SetPopupMenu(nullptr);
}

// The menu is not owned. FreeNotification makes it report its own destruction to Notification,
// which then drops the pointer; the old menu's request is withdrawn before the pointer is
// replaced.
void TOVDisplayFeature::SetPopupMenu(TPopupMenu* menu) {
  if (menu == m_popupMenu) return;
  if (m_popupMenu) m_popupMenu->RemoveFreeNotification(this);
  m_popupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TOVDisplayFeature::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_popupMenu) m_popupMenu = nullptr;
}

// Keeps m_netGraph and the graph's feature list in agreement: the old list is left before the new
// one is joined.
void TOVDisplayFeature::SetParent(TOVNetGraph* graph) {
  if (graph == m_netGraph) return;
  if (m_netGraph) EraseFrom(m_netGraph->m_features, this);
  m_netGraph = graph;
  if (graph) graph->m_features.push_back(this);
}

void TOVDisplayFeature::ReadState(TReader& reader) {
  if (auto* graph = dynamic_cast<TOVNetGraph*>(reader.Parent())) m_netGraph = graph;
  TComponent::ReadState(reader);
}

TComponent* TOVDisplayFeature::GetParentComponent() const { return m_netGraph; }

// A parent that is no graph, null included, is ignored, so this call cannot detach a feature.
void TOVDisplayFeature::SetParentComponent(TComponent* parent) {
  if (auto* graph = dynamic_cast<TOVNetGraph*>(parent)) SetParent(graph);
}

// ---- TOVLayer

TOVLayer::TOVLayer(TComponent* owner) : TComponent(owner) {}

// The elements outlive their layer and merely lose their pointer to it. Leaving the layer list
// here is what lets the list's destructor loop come to an end.
TOVLayer::~TOVLayer() {
  RemoveAll();
  if (m_netGraph) m_netGraph->m_layerList->Extract(this);
}

// The list is kept sorted by rank, so a new rank sorts it again at once.
void TOVLayer::SetRank(int rank) {
  m_rank = rank;
  if (m_netGraph) m_netGraph->m_layerList->RankSort();
}

// Leaves the old graph's list before joining the new one, so a layer is never in two lists.
void TOVLayer::SetParent(TOVNetGraph* graph) {
  if (graph == m_netGraph) return;
  if (m_netGraph) m_netGraph->m_layerList->Extract(this);
  m_netGraph = graph;
  if (graph) graph->m_layerList->Append(this);
}

void TOVLayer::Insert(size_t index, TOVDisplayElement* element) {
  if (!element) return;
  // An element lies in one layer at most.
  if (element->m_layer) element->m_layer->Remove(element);
  // The index is limited after the removal above, which may have shortened this same list. Adding
  // the first of 3 elements again passes index 3, but 2 remain, so it goes in at 2, the end.
  m_elements.insert(m_elements.begin() + std::min(index, m_elements.size()), element);
  element->m_layer = this;
}

// The end of the list is the top: it is painted last among the unselected elements and tested
// first by PointInsideElement.
void TOVLayer::Add(TOVDisplayElement* element) { Insert(m_elements.size(), element); }

void TOVLayer::AddFirst(TOVDisplayElement* element) { Insert(0, element); }

// An element of another layer is left alone. Removing does not destroy.
void TOVLayer::Remove(TOVDisplayElement* element) {
  if (!element || element->m_layer != this) return;
  EraseFrom(m_elements, element);
  element->m_layer = nullptr;
}

void TOVLayer::RemoveAll() {
  for (TOVDisplayElement* element : m_elements) element->m_layer = nullptr;
  m_elements.clear();
}

// An element's destructor takes it out of the layer, so the loop ends. The front is read afresh
// each time because destroying a node also destroys its links, which may lie in this layer too.
void TOVLayer::DestroyAll() {
  while (!m_elements.empty()) m_elements.front()->Free();
}

TOVDisplayElement* TOVLayer::GetElement(int index) const {
  // Negative indexes are caught before the cast to size_t would turn them into huge ones.
  if (index < 0 || index >= GetElementCount())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_elements[size_t(index)];
}

void TOVLayer::IterateAmongDisplayElement(const TClass& cls, const TDisplayElementProc& proc,
                                          bool& continueIteration) {
  // A copy: the callback may take elements out of the layer.
  const std::vector<TOVDisplayElement*> elements = m_elements;
  // The callback must not destroy elements still ahead in the copy, which holds plain pointers;
  // destroying a node destroys its links as well.
  for (TOVDisplayElement* element : elements) {
    if (!element->InheritsFrom(&cls)) continue;
    // Set to true before each call, so the callback writes it only to stop. If no element is of
    // the class, the caller's value stays as it was.
    continueIteration = true;
    proc(element, continueIteration);
    if (!continueIteration) return;
  }
}

// Searches from the top down, and the first element hit decides. If it is of another class the
// answer is false, even if a fitting element lies underneath.
bool TOVLayer::PointInsideElement(const TOVPoint& point, const TClass& cls, TOVDisplayElement*& element) const {
  element = nullptr;
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
    if (!(*it)->PointInside(point)) continue;
    if (!(*it)->InheritsFrom(&cls)) return false;
    element = *it;
    return true;
  }
  return false;
}

// Selected elements are painted after the others and so lie on top within their layer, in the
// order of their selection. They are found through the graph's list, so the Selected flag and that
// list must agree.
void TOVLayer::Paint(TCanvas& canvas) {
  for (TOVDisplayElement* element : m_elements)
    if (!element->Selected()) element->Paint(canvas);
  if (!m_netGraph) return;
  for (TOVDisplayElement* element : m_netGraph->SelectedElements())
    if (element->Layer() == this) element->Paint(canvas);
}

void TOVLayer::ReadState(TReader& reader) {
  if (auto* graph = dynamic_cast<TOVNetGraph*>(reader.Parent())) m_netGraph = graph;
  TComponent::ReadState(reader);
}

TComponent* TOVLayer::GetParentComponent() const { return m_netGraph; }

void TOVLayer::SetParentComponent(TComponent* parent) {
  if (auto* graph = dynamic_cast<TOVNetGraph*>(parent)) SetParent(graph);
}

// ---- TOVLayerList

TOVLayerList::~TOVLayerList() {
  while (!m_layers.empty()) m_layers.back()->Free();  // each leaves the list
}

// The graph becomes the layer's owner. The rank is set directly, since the layer is not in the
// list yet, and one sort after joining puts it in place.
TOVLayer* TOVLayerList::AddNewLayer(const QString& name, int rank) {
  auto* layer = new TOVLayer(&m_graph);
  layer->m_rank = rank;
  layer->SetLayerName(name);
  layer->SetParent(&m_graph);
  RankSort();
  return layer;
}

// The layer is taken out, not destroyed, and keeps its elements. Its graph pointer is cleared so
// that its destructor does not come back to this list. An unknown name removes nothing.
void TOVLayerList::RemoveLayer(const QString& name) {
  if (TOVLayer* layer = GetDisplayLayerByName(name)) {
    Extract(layer);
    layer->m_netGraph = nullptr;
  }
  RankSort();
}

// The comparison is case-sensitive, and the first of several layers with the same name is
// returned.
TOVLayer* TOVLayerList::GetDisplayLayerByName(const QString& name) const {
  for (TOVLayer* layer : m_layers)
    if (layer->LayerName() == name) return layer;
  return nullptr;
}

TOVLayer* TOVLayerList::GetLayer(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_layers[size_t(index)];
}

int TOVLayerList::IndexOf(const TOVLayer* layer) const {
  const auto it = std::find(m_layers.begin(), m_layers.end(), layer);
  return it == m_layers.end() ? -1 : int(it - m_layers.begin());
}

void TOVLayerList::Extract(TOVLayer* layer) { EraseFrom(m_layers, layer); }

// The index is the place the layer has afterwards: moving A in A, B, C to 2 gives B, C, A. An
// unknown layer or an index out of range changes nothing.
void TOVLayerList::Move(TOVLayer* layer, int index) {
  const int from = IndexOf(layer);
  if (from < 0 || index < 0 || index >= Count() || index == from) return;
  m_layers.erase(m_layers.begin() + from);
  m_layers.insert(m_layers.begin() + index, layer);
}

// Highest rank first. An empty list gives the range 0 to -1, which returns at once. The sort is
// not stable, so layers of equal rank may change places.
void TOVLayerList::RankSort() { QuickSort(0, Count() - 1); }

// Partitions around the first layer's rank, higher ranks to the left. The downward scan needs no
// limit because it stops at the pivot itself. Ranks 2, 1, 3 become 2, 3, 1 by the swap in the
// loop, and 3, 2, 1 when the pivot moves to j.
void TOVLayerList::QuickSort(int low, int high) {
  if (low >= high) return;
  const int pivot = m_layers[size_t(low)]->Rank();
  int i = low + 1, j = high;
  for (;;) {
    while (i <= high && m_layers[size_t(i)]->Rank() > pivot) ++i;
    while (m_layers[size_t(j)]->Rank() < pivot) --j;
    if (i >= j) break;
    std::swap(m_layers[size_t(i)], m_layers[size_t(j)]);
    ++i;
    --j;
  }
  std::swap(m_layers[size_t(low)], m_layers[size_t(j)]);
  QuickSort(low, j - 1);
  QuickSort(j + 1, high);
}

// ---- The registry

int TDisplayElementClassList::IndexOf(const QString& name) const {
  // Unlike layer names, kinds are matched without regard to case. The first entry of a name wins,
  // and -1 means none.
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

TDisplayElementClassList& GVDisplayElementClassList() {
  // Made on first use, so a registration during another file's static initialisation already finds
  // the list.
  static TDisplayElementClassList list;
  return list;
}

// The name is what a feature's DisplayElementName is looked up by when CreateElement makes an
// element.
void RegisterDisplayElement(const TOVDisplayElementClass& elementClass, const QString& name,
                            const TOVDisplayFeatureClass& featureClass) {
  GVDisplayElementClassList().Append(name, {elementClass, featureClass});
}

// ---- Elements

TOVDisplayElement::TOVDisplayElement(TComponent* owner) : TComponent(owner) {}

// The graph and the layer hold plain pointers to the element, so both must drop it before it is
// gone.
TOVDisplayElement::~TOVDisplayElement() {
  if (m_netGraph) m_netGraph->ForgetElement(this);
  if (m_layer) m_layer->Remove(this);
}

TOVNodeElement::~TOVNodeElement() {
  // Each link once, a link from this node to itself included.
  std::vector<TOVLinkElement*> links = m_fromLinks;
  for (TOVLinkElement* link : m_toLinks)
    if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
  // The lists are emptied and the links' pointers to this node cleared before any link is freed. A
  // link's destructor then signs off at its other node alone and does not call back into this one.
  m_fromLinks.clear();
  m_toLinks.clear();
  for (TOVLinkElement* link : links) {
    if (link->m_fromNode == this) link->m_fromNode = nullptr;
    if (link->m_toNode == this) link->m_toNode = nullptr;
    link->Free();
  }
}

// Mind the crossing: m_fromLinks holds the links that end at this node, and m_toLinks those that
// start here.
void TOVNodeElement::AddFromLink(TOVLinkElement* link) { m_fromLinks.push_back(link); }
void TOVNodeElement::RemoveFromLink(TOVLinkElement* link) { EraseFrom(m_fromLinks, link); }
void TOVNodeElement::AddToLink(TOVLinkElement* link) { m_toLinks.push_back(link); }
void TOVNodeElement::RemoveToLink(TOVLinkElement* link) { EraseFrom(m_toLinks, link); }

// The pairs match those made in StartConstruction and EndConstruction. A link not finished has no
// to node and skips that step.
TOVLinkElement::~TOVLinkElement() {
  if (m_toNode) m_toNode->RemoveFromLink(this);
  if (m_fromNode) m_fromNode->RemoveToLink(this);
}

// The node must not be null. The loose end begins at the node's own attachment point, so the link
// has no length until the end point is moved.
void TOVLinkElement::StartConstruction(TOVNodeElement* node) {
  m_fromNode = node;
  node->AddToLink(this);
  m_state = ovlcsOneNode;
  m_endPoint = node->GetAttachementPoint(ovapTo);
}

// From here on the end is taken from this node and no longer from the end point, so the link
// follows when the node moves.
void TOVLinkElement::EndConstruction(TOVNodeElement* node) {
  m_toNode = node;
  m_state = ovlcsFinish;
  node->AddFromLink(this);
}

// ---- The graph's model calls

void TOVNetGraph::AddElementToLayer(TOVDisplayElement* element, const QString& layerName) {
  // An unknown layer name does nothing, and the element stays in the layer it had.
  if (TOVLayer* layer = m_layerList->GetDisplayLayerByName(layerName)) layer->Add(element);
}

void TOVNetGraph::AddFirstElementToLayer(TOVDisplayElement* element, const QString& layerName) {
  if (TOVLayer* layer = m_layerList->GetDisplayLayerByName(layerName)) layer->AddFirst(element);
}

void TOVNetGraph::RemoveElementFromLayer(TOVDisplayElement* element, const QString& layerName) {
  if (TOVLayer* layer = m_layerList->GetDisplayLayerByName(layerName)) layer->Remove(element);
}

// Makes an element from the feature of that name. The feature names the kind, and the registry
// gives the class to create. Null comes back if nothing fits; if several features share the name,
// each makes an element and the last one is returned.
template <class T>
T* TOVNetGraph::CreateElement(const QString& featureName) {
  T* result = nullptr;
  const TDisplayElementClassList& kinds = GVDisplayElementClassList();
  // A copy: a kind's SetDisplayFeature may change the list.
  const std::vector<TOVDisplayFeature*> features = m_features;
  for (TOVDisplayFeature* feature : features) {
    if (feature->FeatureName() != featureName) continue;
    const int kind = kinds.IndexOf(feature->DisplayElementName());
    if (kind < 0) continue;
    TOVDisplayElement* element = kinds.Objects(kind).ElementClass.Create(this);
    auto* typed = dynamic_cast<T*>(element);
    if (!typed) {
      // The element already belongs to the graph and would stay there if it were not freed before
      // the exception.
      element->Free();
      throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    typed->SetNetGraph(this);
    typed->SetDisplayFeature(feature);
    result = typed;
  }
  return result;
}

TOVNodeElement* TOVNetGraph::CreateNodeDisplayFeature(const QString& featureName) {
  return CreateElement<TOVNodeElement>(featureName);
}

TOVLinkElement* TOVNetGraph::CreateLinkDisplayFeature(const QString& featureName) {
  return CreateElement<TOVLinkElement>(featureName);
}

void TOVNetGraph::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TPanel::GetChildren(proc, root);
  // Features come before layers, each group in its list's order.
  for (TOVDisplayFeature* feature : m_features) proc(feature);
  for (int i = 0; i < m_layerList->Count(); ++i) proc(m_layerList->GetLayer(i));
}

// The order counts within the child's own list, features or layers, not over all children. Other
// children are left to the panel.
void TOVNetGraph::SetChildOrder(TComponent* child, int order) {
  TPanel::SetChildOrder(child, order);
  if (auto* feature = dynamic_cast<TOVDisplayFeature*>(child)) {
    const auto it = std::find(m_features.begin(), m_features.end(), feature);
    if (it == m_features.end() || order < 0 || order >= int(m_features.size())) return;
    // Erasing makes the iterator invalid, so the new place is counted from the beginning again.
    m_features.erase(it);
    m_features.insert(m_features.begin() + order, feature);
  } else if (auto* layer = dynamic_cast<TOVLayer*>(child)) {
    m_layerList->Move(layer, order);
  }
}

// Sets the flag and the list entry together. Selecting twice adds no second entry and keeps the
// element's place in the painting order.
void TOVNetGraph::SelectElement(TOVDisplayElement* element) {
  if (!element) return;
  element->SetSelected(true);
  if (std::find(m_selected.begin(), m_selected.end(), element) == m_selected.end()) m_selected.push_back(element);
}

void TOVNetGraph::UnSelectElement(TOVDisplayElement* element) {
  if (!element) return;
  element->SetSelected(false);
  EraseFrom(m_selected, element);
}

void TOVNetGraph::UnselectAll() {
  // The flags go first, since the list is what leads to the selected elements.
  for (TOVDisplayElement* element : m_selected) element->SetSelected(false);
  m_selected.clear();
}
