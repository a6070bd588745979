// The process step graph over steps built here: colours by a step's place,
// links from the successor lists only, and the breadth-first placement,
// with captions measured at 7 pixels a character.

#include <gtest/gtest.h>

#include <map>

#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/Forms.h"
#include "plugins/processmodeling/OVSourcingProcess_O.h"

namespace {

struct TStep {
  int32_t id;
  const char* code;
};

class ProcessStepGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    graph = new TOVNetGraph(form.get(), form.get());
    graph->SetBounds(0, 0, 400, 300);
    ConfigureProcessStepGraph(*graph, form.get());
    model = std::make_unique<TOVProcessStepGraph>(*graph, [](const QString& text) { return 7 * int(text.size()); });
  }
  // The steps and their successor pairs; predecessors follow from the pairs.
  void Build(const std::vector<TStep>& steps, const std::vector<std::pair<int32_t, int32_t>>& links) {
    model->BuildGraph([&](TOVSPProcessStepList& list) {
      auto code = [&](int32_t id) {
        for (const TStep& s : steps)
          if (s.id == id) return QString::fromLatin1(s.code);
        return QString();
      };
      for (const TStep& s : steps) {
        TOVSPProcessStep* step = list.Items(list.Add(s.id, QString::fromLatin1(s.code), 1));
        for (const auto& [from, to] : links) {
          if (to == s.id) step->AddPredecessor(from, code(from), 1);
          if (from == s.id) step->AddSuccessor(to, code(to), 1);
        }
      }
    });
  }
  TOVShapeNode* Node(int32_t id) { return model->FindNodeByStepId(id); }
  std::vector<std::pair<int32_t, int32_t>> Links() {
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int k = 0; k < model->LinkLayer()->GetElementCount(); ++k) {
      auto* info = dynamic_cast<TOVProcessStepLinkInfo*>(model->LinkLayer()->GetElement(k)->Data());
      if (info) found.emplace_back(info->FromStepId, info->ToStepId);
    }
    return found;
  }

  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
  std::unique_ptr<TOVProcessStepGraph> model;
};

TEST_F(ProcessStepGraphTest, StepsGetTheColourOfTheirPlaceAndLinksOnlyFromTheirSuccessors) {
  struct TCase {
    const char* name;
    std::vector<TStep> steps;
    std::vector<std::pair<int32_t, int32_t>> links;
    std::map<int32_t, TColor> colors;
    std::vector<std::pair<int32_t, int32_t>> drawn;
  } cases[] = {
      {"no steps", {}, {}, {}, {}},
      {"a lone step", {{1, "A"}}, {}, {{1, clGreen}}, {}},
      // Its own predecessor as well: a middle step, without a link.
      {"a step naming itself", {{1, "A"}}, {{1, 1}}, {{1, clBlue}}, {}},
      {"a chain", {{1, "A"}, {2, "B"}, {3, "C"}}, {{1, 2}, {2, 3}}, {{1, clGreen}, {2, clBlue}, {3, clRed}},
       {{1, 2}, {2, 3}}},
      // A successor that is no step of the process draws nothing.
      {"an outside successor", {{1, "A"}}, {{1, 99}}, {{1, clGreen}}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.steps, c.links);
    EXPECT_EQ(model->StepLayer()->GetElementCount(), int(c.steps.size()));
    EXPECT_EQ(model->StepList.Count(), int(c.steps.size()));
    for (const auto& [id, color] : c.colors) {
      ASSERT_TRUE(Node(id));
      EXPECT_EQ(Node(id)->Color, color);
      EXPECT_EQ(Node(id)->Caption, QString::fromLatin1(c.steps[size_t(id - 1)].code));
      EXPECT_TRUE(Node(id)->TransparentCaption);
    }
    EXPECT_EQ(Links(), c.drawn);
  }
}

TEST_F(ProcessStepGraphTest, TwoFirstStepsStandAtHalfTheirWidthOneBelowTheOther) {
  Build({{1, "A"}, {2, "B"}}, {});
  // 30 wide: the caption is narrower than the square.
  EXPECT_EQ(Node(1)->Position().X, 15.0);
  EXPECT_EQ(Node(2)->Position().X, 15.0);
  // Both started at (0, 0), which covers the first probe; the second also meets the first.
  EXPECT_EQ(Node(1)->Position().Y, 95.0);
  EXPECT_EQ(Node(2)->Position().Y, Node(1)->Position().Y + 75.0);
  // A caption wider than the square: 14 * 7 = 98; that probe meets no node.
  Build({{1, "A"}, {2, "LONG-STEP-CODE"}}, {});
  EXPECT_EQ(Node(2)->Position().X, 49.0);
  EXPECT_EQ(Node(2)->Position().Y, 20.0);
}

TEST_F(ProcessStepGraphTest, TheDiamondPlacesItsLastStepAfterThePredecessorHandledLast) {
  // A to B and C, both to D; B's caption is wider than C's.
  Build({{1, "A"}, {2, "BBBBBBBB"}, {3, "C"}, {4, "D"}}, {{1, 2}, {1, 3}, {2, 4}, {3, 4}});
  const double a = Node(1)->Position().X;
  EXPECT_EQ(a, 15.0);
  // Both placed from A: its caption's width right of it, then half their own width.
  EXPECT_EQ(Node(2)->Position().X, 7 + a + 28);
  EXPECT_EQ(Node(3)->Position().X, 7 + a + 15);
  // C's probe lies left of B's square, which C's own would cover: C goes below.
  EXPECT_EQ(Node(2)->Position().Y, 20.0);
  EXPECT_GE(Node(3)->Position().Y, Node(2)->Position().Y + 75.0);
  // D is placed from B first, then from C; it stays where C put it and never moved up.
  EXPECT_EQ(Node(4)->Position().X, 7 + Node(3)->Position().X + 15);
  EXPECT_GE(Node(4)->Position().Y, 20.0);
  EXPECT_EQ(Node(4)->Color, clRed);
  EXPECT_EQ(Links(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {1, 3}, {2, 4}, {3, 4}}));
}

TEST_F(ProcessStepGraphTest, ACycleBehindAFirstStepEndsAndPlacesItsSteps) {
  // A to B, B to C, C back to B; and a cycle that no first step reaches.
  Build({{1, "A"}, {2, "B"}, {3, "C"}, {4, "X"}, {5, "Y"}}, {{1, 2}, {2, 3}, {3, 2}, {4, 5}, {5, 4}});
  for (int32_t id : {1, 2, 3}) EXPECT_GE(Node(id)->Position().Y, 20.0) << id;
  // Not reachable from a first step: left where it was made.
  for (int32_t id : {4, 5}) EXPECT_EQ(Node(id)->Position(), (TOVPoint{0, 0})) << id;
  // A rebuild forgets the nodes and steps before it.
  Build({{7, "Z"}}, {});
  EXPECT_EQ(model->StepLayer()->GetElementCount(), 1);
  EXPECT_EQ(model->LinkLayer()->GetElementCount(), 0);
  EXPECT_FALSE(Node(1));
}

TEST(ProcessStepListTest, FindByIdGivesTheLastStepOfThatIdAndNeighboursAreCopies) {
  TOVSPProcessStepList list;
  EXPECT_EQ(list.Add(5, QStringLiteral("first"), 1), 0);
  EXPECT_EQ(list.Add(5, QStringLiteral("second"), 2), 1);
  EXPECT_EQ(list.FindById(5)->Code, QStringLiteral("second"));
  EXPECT_FALSE(list.FindById(6));
  TOVSPProcessStep* step = list.Items(0);
  EXPECT_EQ(step->AddSuccessor(6, QStringLiteral("next"), 3), 0);
  EXPECT_TRUE(step->HasSuccessor(6));
  EXPECT_FALSE(step->HasSuccessor(5));
  EXPECT_EQ(step->Successors.Items(0)->SuccessorCount(), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
