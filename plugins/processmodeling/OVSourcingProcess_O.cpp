/*
 * Turns the steps of one sourcing process into a coloured network graph. A graph is configured
 * once, then wrapped in the graph class, which looks up its two layers by name, and BuildGraph is
 * called for each process to show. BuildGraph lets a callback fill the step list, makes nodes from
 * the steps and links from their successor lists, and finishes with the layout. Nodes hold plain
 * pointers into the step list, so the list and the step layer have to be emptied and refilled
 * together.
 */
#include "plugins/processmodeling/OVSourcingProcess_O.h"

#include <algorithm>
#include <deque>
#include <set>

#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"

// ---- the steps

TOVSPProcessStepList::TOVSPProcessStepList() = default;
// Defaulted outside the class body because the list is declared while TOVSPProcessStep is only
// forward-declared, and unique_ptr needs the full type to delete a step.
TOVSPProcessStepList::~TOVSPProcessStepList() = default;

int TOVSPProcessStepList::Add(int32_t id, const QString& code, uint8_t stepType) {
  m_steps.push_back(std::make_unique<TOVSPProcessStep>(id, code, stepType));
  return int(m_steps.size()) - 1;
}

// Searches from the back, so of two steps added with the same id the later one is found.
TOVSPProcessStep* TOVSPProcessStepList::FindById(int32_t id) const {
  for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
    if ((*it)->Id == id) return it->get();
  return nullptr;
}

TOVSPProcessStep::TOVSPProcessStep(int32_t id, const QString& code, uint8_t stepType)
    : Id(id), Code(code), StepType(stepType) {}

// ---- the graph

void ConfigureProcessStepGraph(TOVNetGraph& graph, TComponent* owner) {
  graph.Gradient()->SetStartColor(clTeal);
  graph.Gradient()->SetEndColor(clWhite);
  graph.Gradient()->SetVisible(true);
  graph.SetUserActionMode(ovnguamPointer);
  graph.SetCancelNextDrag(false);
  auto* node = new TOVShapeNodeDisplayFeature(owner);
  node->SetFeatureName(ProcessStepNodeFeature);
  node->SetDisplayElementName(QStringLiteral("Shape Node"));
  node->SetColor(clRed);
  node->SetWidth(30);
  node->SetHeight(30);
  node->SetShape(ovstSquare);
  node->SetParent(&graph);
  auto* link = new TOVLinkDisplayFeature(owner);
  link->SetFeatureName(ProcessStepLinkFeature);
  link->SetDisplayElementName(QStringLiteral("Link"));
  link->SetDefColor(clBlack);
  link->SetParent(&graph);
  TOVLayer* links = graph.AddNewLayer(LinkLayerName, 2);
  // Clicks are meant for steps, so the link layer takes no selection.
  links->SetSelectable(false);
  graph.AddNewLayer(ProcessStepLayerName, 1)->SetSelectable(true);
}

// Looks the layers up once, so ConfigureProcessStepGraph has to run on the graph first. Without
// both layers BuildGraph and LayoutGraph return at once.
TOVProcessStepGraph::TOVProcessStepGraph(TOVNetGraph& graph, std::function<int(const QString&)> textWidth)
    : m_graph(graph),
      m_textWidth(std::move(textWidth)),
      m_stepLayer(graph.LayerList().GetDisplayLayerByName(ProcessStepLayerName)),
      m_linkLayer(graph.LayerList().GetDisplayLayerByName(LinkLayerName)) {}

TOVShapeNode* TOVProcessStepGraph::FindNodeOfStep(const TOVSPProcessStep* step) const {
  if (!step || !m_stepLayer) return nullptr;
  for (int k = 0; k < m_stepLayer->GetElementCount(); ++k)
    if (m_stepLayer->GetElement(k)->Data() == step) return dynamic_cast<TOVShapeNode*>(m_stepLayer->GetElement(k));
  return nullptr;
}

void TOVProcessStepGraph::BuildGraph(const std::function<void(TOVSPProcessStepList&)>& load) {
  if (!m_stepLayer || !m_linkLayer) return;
  // The nodes take their links along; the steps they point to go after them.
  m_stepLayer->DestroyAll();
  m_linkLayer->DestroyAll();
  StepList.Clear();
  if (load) load(StepList);
  for (int k = 0; k < StepList.Count(); ++k) {
    TOVSPProcessStep* step = StepList.Items(k);
    auto* node = dynamic_cast<TOVShapeNode*>(m_graph.CreateNodeDisplayFeature(ProcessStepNodeFeature));
    if (!node) continue;
    node->SetData(step);
    node->Caption = step->Code;
    node->TransparentCaption = true;
    m_graph.AddElementToLayer(node, ProcessStepLayerName);
  }
  // A second pass, because a successor can stand later in the list and its node must exist before
  // a link can end on it.
  for (int k = 0; k < m_stepLayer->GetElementCount(); ++k) {
    auto* node = dynamic_cast<TOVShapeNode*>(m_stepLayer->GetElement(k));
    auto* step = node ? dynamic_cast<TOVSPProcessStep*>(node->Data()) : nullptr;
    if (!step) continue;
    // A step without neighbours counts as first.
    node->Color = step->PredecessorCount() == 0 ? FirstStepColor
                  : step->SuccessorCount() == 0 ? LastStepColor
                                                 : MiddleStepColor;
    // Successors are matched by id against the loaded steps. If step 1 lists 2 and 9 but only 1
    // and 2 were loaded, just the link from 1 to 2 is made; a step that lists itself gets no link.
    for (int t = 0; t < StepList.Count(); ++t) {
      TOVSPProcessStep* next = StepList.Items(t);
      if (!step->HasSuccessor(next->Id)) continue;
      TOVShapeNode* to = FindNodeOfStep(next);
      if (!to || to == node) continue;
      TOVLinkElement* link = m_graph.CreateLinkDisplayFeature(ProcessStepLinkFeature);
      if (!link) continue;
      link->SetData(new TOVProcessStepLinkInfo(link, step->Id, next->Id));
      link->SetColor(0);
      link->StartConstruction(node);
      m_graph.AddElementToLayer(link, LinkLayerName);
      link->EndConstruction(to);
    }
  }
  LayoutGraph();
  m_graph.update();
}

// Centres the wider of node and caption right of x0, then moves down in steps of 75 until the spot
// is free. With x0 = 0, a 30 wide node and a 50 wide caption, x is 25; if y = 20 and 95 are taken,
// the node lands at 170. The search starts at the node's present y, so placing it again never
// moves it up.
void TOVProcessStepGraph::PlaceNode(TOVShapeNode* node, double x0) {
  const int width = std::max(node->GetWidth(), m_textWidth ? m_textWidth(node->Caption) : 0);
  const double x = x0 + width / 2;
  double y = std::max(20.0, node->Position().Y);
  TOVDisplayElement* hit = nullptr;
  while (m_stepLayer->PointInsideElement({x, y}, TOVNodeElement::StaticClass(), hit) ||
         CoversAnotherNode(node, {x, y}))
    y += 75.0;
  node->SetPosition({x, y});
}

// The probe point alone misses a node that starts right of it, as a sibling
// with a wider caption does: the square placed at `at` is tested too.
bool TOVProcessStepGraph::CoversAnotherNode(const TOVShapeNode* node, const TOVPoint& at) const {
  for (int k = 0; k < m_stepLayer->GetElementCount(); ++k) {
    auto* other = dynamic_cast<TOVShapeNode*>(m_stepLayer->GetElement(k));
    if (!other || other == node) continue;
    const TOVPoint p = other->Position();
    // Strict comparisons: squares that only touch, such as 30 wide ones at x 0 and 30, do not
    // count as covering.
    if (at.X < p.X + other->GetWidth() && p.X < at.X + node->GetWidth() && at.Y < p.Y + other->GetHeight() &&
        p.Y < at.Y + node->GetHeight())
      return true;
  }
  return false;
}

// Starts from the steps without predecessors. Steps on a closed cycle that no first step leads to
// are not reached and keep the position they were created with.
void TOVProcessStepGraph::LayoutGraph() {
  if (!m_stepLayer || !m_linkLayer) return;
  std::deque<TOVShapeNode*> queue;
  for (int k = 0; k < m_stepLayer->GetElementCount(); ++k) {
    auto* node = dynamic_cast<TOVShapeNode*>(m_stepLayer->GetElement(k));
    auto* step = node ? dynamic_cast<TOVSPProcessStep*>(node->Data()) : nullptr;
    if (step && step->PredecessorCount() == 0) queue.push_back(node);
  }
  for (TOVShapeNode* node : queue) PlaceNode(node, 0);
  std::set<const TOVLinkElement*> queuedThrough;
  while (!queue.empty()) {
    TOVShapeNode* from = queue.front();
    for (int k = 0; k < m_linkLayer->GetElementCount(); ++k) {
      auto* link = dynamic_cast<TOVLinkElement*>(m_linkLayer->GetElement(k));
      if (!link || link->FromNode() != from) continue;
      auto* to = dynamic_cast<TOVShapeNode*>(link->ToNode());
      if (!to) continue;
      // Runs for each link, so a step with several predecessors is placed again each time and its
      // x comes from the one handled last.
      PlaceNode(to, (m_textWidth ? m_textWidth(from->Caption) : 0) + from->Position().X);
      // The link is marked as used only when the node is really queued, since the queue test comes
      // first. Each link can queue its target once, which bounds the loop even on a cycle.
      if (std::find(queue.begin(), queue.end(), to) == queue.end() && queuedThrough.insert(link).second)
        queue.push_back(to);
    }
    queue.pop_front();
  }
}
