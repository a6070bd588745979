#pragma once
// The process steps of one sourcing process with their neighbours, and the
// network graph drawn from them: one square per step coloured by its place
// in the process, one link per successor, the nodes laid out breadth-first
// from the first steps. The graph is read-only: nothing goes back to the
// object server.

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/Graphics.h"

class TOVShapeNode;
class TOVSPProcessStep;

// Owns its steps: clearing or destroying the list frees them.
class TOVSPProcessStepList {
 public:
  TOVSPProcessStepList();
  ~TOVSPProcessStepList();
  TOVSPProcessStepList(const TOVSPProcessStepList&) = delete;
  TOVSPProcessStepList& operator=(const TOVSPProcessStepList&) = delete;

  // The new step's index.
  int Add(int32_t id, const QString& code, uint8_t stepType);
  TOVSPProcessStep* Items(int index) const { return m_steps.at(size_t(index)).get(); }
  // The last step with that id; nullptr when none.
  TOVSPProcessStep* FindById(int32_t id) const;
  int Count() const { return int(m_steps.size()); }
  void Clear() { m_steps.clear(); }

 private:
  std::vector<std::unique_ptr<TOVSPProcessStep>> m_steps;
};

// A step; the entries of its neighbour lists are copies identified by id,
// whose own neighbour lists stay empty.
class TOVSPProcessStep : public TObject {
  OV_CLASS(TOVSPProcessStep, TObject)
 public:
  TOVSPProcessStep(int32_t id, const QString& code, uint8_t stepType);

  int AddPredecessor(int32_t id, const QString& code, uint8_t stepType) {
    return Predecessors.Add(id, code, stepType);
  }
  int AddSuccessor(int32_t id, const QString& code, uint8_t stepType) { return Successors.Add(id, code, stepType); }
  bool HasSuccessor(int32_t id) const { return Successors.FindById(id) != nullptr; }
  int PredecessorCount() const { return Predecessors.Count(); }
  int SuccessorCount() const { return Successors.Count(); }

  int32_t Id;
  QString Code;
  uint8_t StepType;  // the server's step type, kept as it is
  TOVSPProcessStepList Predecessors;
  TOVSPProcessStepList Successors;
};

// The payload of one graph link; the link owns it.
class TOVProcessStepLinkInfo : public TComponent {
  OV_CLASS(TOVProcessStepLinkInfo, TComponent)
 public:
  TOVProcessStepLinkInfo(TComponent* link, int32_t fromStepId, int32_t toStepId)
      : TComponent(link), FromStepId(fromStepId), ToStepId(toStepId) {}
  int32_t FromStepId;  // the predecessor
  int32_t ToStepId;    // the successor
};

inline const QString ProcessStepNodeFeature = QStringLiteral("ProcessStepNode");
inline const QString ProcessStepLinkFeature = QStringLiteral("ProcessStepLink");
inline const QString ProcessStepLayerName = QStringLiteral("ProcessStepLayer");
inline const QString LinkLayerName = QStringLiteral("LinkLayer");

// Gives graph its background, its two features (owned by owner) and its two layers.
void ConfigureProcessStepGraph(TOVNetGraph& graph, TComponent* owner);

// The graph side of the sourcing process applet over a graph configured as above.
class TOVProcessStepGraph {
 public:
  // textWidth measures a caption as the applet's window draws it.
  TOVProcessStepGraph(TOVNetGraph& graph, std::function<int(const QString&)> textWidth);

  TOVNetGraph& Graph() const { return m_graph; }
  TOVLayer* StepLayer() const { return m_stepLayer; }
  TOVLayer* LinkLayer() const { return m_linkLayer; }

  // Rebuilds StepList with load, then every node and link, places the nodes and repaints.
  void BuildGraph(const std::function<void(TOVSPProcessStepList&)>& load);
  // The node of the step layer whose Data is step, or nullptr.
  TOVShapeNode* FindNodeOfStep(const TOVSPProcessStep* step) const;
  TOVShapeNode* FindNodeByStepId(int32_t id) const { return FindNodeOfStep(StepList.FindById(id)); }
  // Right of x0 and below every occupied point.
  void PlaceNode(TOVShapeNode* node, double x0);
  bool CoversAnotherNode(const TOVShapeNode* node, const TOVPoint& at) const;
  // Breadth-first from the steps without predecessor; a node is queued at
  // most once through each link into it, so a cycle ends.
  void LayoutGraph();

  TOVSPProcessStepList StepList;
  TColor FirstStepColor = clGreen;
  TColor MiddleStepColor = clBlue;
  TColor LastStepColor = clRed;

 private:
  TOVNetGraph& m_graph;
  std::function<int(const QString&)> m_textWidth;
  TOVLayer* m_stepLayer;
  TOVLayer* m_linkLayer;
};
