// The net graph editor on a graph of a form: unique names, the feature
// entries and their kinds, the layer settings, and the graph it leaves behind
// read back from a component stream.

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "devtools/OVNetGraphEditor_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "netgraph/OVNode_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Streams.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// Operates the net graph editor on a live graph and compares what its lists show with what the
// graph holds. Entries() reads the dialog's lists, while FeatureNames() and LayerNames() read the
// graph, so a test can tell an entry waiting for its kind from a real feature, and entry order
// from rank order. The fixture puts the graph on a form, Open() shows a dialog on it, and Make()
// and Click() stand in for the user. One test writes the form to a component stream and compares
// the painted images, and a last one opens the editor through the workbench command.
QStringList Entries(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Takes the names in the order the graph keeps its features, without asking the dialog.
QStringList FeatureNames(const TOVNetGraph& graph) {
  QStringList names;
  for (TOVDisplayFeature* feature : graph.DisplayFeatures()) names << feature->FeatureName();
  return names;
}

// Takes the names in the order of the graph's layer list, highest rank first: ranks 4 and 1 read
// "Layer1", "Layer" in the stream test.
QStringList LayerNames(TOVNetGraph& graph) {
  QStringList names;
  for (int i = 0; i < graph.LayerList().Count(); ++i) names << graph.LayerList().GetLayer(i)->LayerName();
  return names;
}

// Built on the plain gtest base, since the editor needs a form and a graph but no session or
// tables.
class NetGraphEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    // The form is both owner and parent, so the graph is freed with the form and the pointer kept
    // here is not owning.
    graph = new TOVNetGraph(form.get(), form.get());
    graph->SetBounds(0, 0, 200, 150);
  }
  // Needs the graph from SetUp. Assigning to dialog builds the new editor before the old one is
  // destroyed, so tests that reopen call dialog.reset() first.
  TNetGraphEditorForm& Open() {
    dialog = std::make_unique<TNetGraphEditorForm>(nullptr, *graph);
    dialog->show();
    return *dialog;
  }
  // A feature made in the dialog: "New", then the kind.
  TOVDisplayFeature* Make(const QString& kind, const QString& name = QString()) {
    // Requires an open dialog. After this click there is an entry in the list but no feature in
    // the graph; choosing the kind below creates it.
    QTest::mouseClick(dialog->NewFeatureButton(), Qt::LeftButton);
    if (!name.isEmpty()) {
      dialog->FeatureNameEdit()->setText(name);
      // setText() does not emit textEdited, the signal for typing by a user, so the handler is
      // called directly.
      dialog->FeatureNameEdited(name);
    }
    dialog->ElementKindChosen(kind);
    return dialog->CurrentFeature();
  }
  // Setting the current row does not emit itemClicked, so it is emitted by hand, after the row is
  // set so that a handler finds the clicked row current.
  void Click(QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
  }

  // Members are destroyed in reverse order, so the dialog goes before the form and the graph it
  // edits.
  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
  std::unique_ptr<TNetGraphEditorForm> dialog;
};

TEST_F(NetGraphEditorTest, OpensOnTheGraphsFeaturesAndLayersWithTheKindsInRegistrationOrder) {
  auto& d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Net Graph Editor"));
  EXPECT_EQ(d.size(), QSize(621, 370));
  EXPECT_EQ(d.Pages()->tabText(0), QStringLiteral("Display Features"));
  EXPECT_EQ(d.Pages()->tabText(1), QStringLiteral("Layers"));
  QStringList kinds;
  for (int i = 0; i < d.ElementKindCombo()->count(); ++i) kinds << d.ElementKindCombo()->itemText(i);
  // The combo lists the kinds in the order they were registered, so a change in registration order
  // breaks this line.
  EXPECT_EQ(kinds, QStringList({"Shape Node", "Bitmap Node", "Link", "Node"}));
  // An empty graph: nothing current, the feature controls off.
  EXPECT_EQ(d.CurrentFeature(), nullptr);
  EXPECT_FALSE(d.DeleteFeatureButton()->isEnabled());
  EXPECT_FALSE(d.FeatureNameEdit()->isEnabled());
  EXPECT_FALSE(d.DeleteLayerButton()->isEnabled());
  // The first dialog is closed before the graph is filled from code; the next one reads the
  // features and layers as it opens.
  dialog.reset();

  // A graph with features and layers: the first of each shown.
  auto* site = new TOVShapeNodeDisplayFeature(graph);
  site->SetFeatureName("BOSite");
  site->SetDisplayElementName("Shape Node");
  site->SetParent(graph);
  auto* plain = new TOVNodeDisplayFeature(graph);
  plain->SetFeatureName("Plain");
  plain->SetDisplayElementName("Node");
  plain->SetParent(graph);
  // Added before "High" but listed after it below, because rank 5 goes ahead of rank 1.
  graph->AddNewLayer("Low", 1)->SetVisible(false);
  graph->AddNewLayer("High", 5);
  auto* menu = new TPopupMenu(form.get());
  // The dialog lists popup menus by component name, so the menu needs one.
  menu->SetName("SiteMenu");
  site->SetPopupMenu(menu);
  auto& e = Open();
  EXPECT_EQ(Entries(e.FeatureList()), QStringList({"BOSite", "Plain"}));
  EXPECT_EQ(e.CurrentFeature(), site);
  EXPECT_EQ(e.FeatureNameEdit()->text(), QStringLiteral("BOSite"));
  EXPECT_EQ(e.ElementKindCombo()->currentText(), QStringLiteral("Shape Node"));
  EXPECT_EQ(e.PopupMenuCombo()->currentText(), QStringLiteral("SiteMenu"));
  // The current feature has its editor made; the click on the second entry further down takes it
  // away again and gives one to "Plain".
  EXPECT_NE(site->Editor(), nullptr);
  EXPECT_TRUE(e.DeleteFeatureButton()->isEnabled());
  EXPECT_EQ(Entries(e.LayerList()), QStringList({"High", "Low"}));
  EXPECT_EQ(e.LayerNameEdit()->text(), QStringLiteral("High"));
  EXPECT_EQ(e.RankEdit()->value(), 5);
  Click(e.FeatureList(), 1);
  EXPECT_EQ(e.CurrentFeature(), plain);
  EXPECT_EQ(site->Editor(), nullptr);
  EXPECT_NE(plain->Editor(), nullptr);
  // "Plain" has no popup menu, so the combo must be emptied and not go on showing "SiteMenu".
  EXPECT_EQ(e.PopupMenuCombo()->currentIndex(), -1);
}

TEST_F(NetGraphEditorTest, NewProposesTheFirstFreeNameAndMakesTheFeatureWhenTheKindIsChosen) {
  auto& d = Open();
  // The plain name comes first and a number is added only when it is taken: "New Feature", "New
  // Feature1", "New Feature2".
  EXPECT_EQ(GetUniqueFeatureName(*graph), QStringLiteral("New Feature"));
  QTest::mouseClick(d.NewFeatureButton(), Qt::LeftButton);
  // The entry exists, the feature not yet.
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"New Feature"}));
  EXPECT_EQ(d.FeatureNameEdit()->text(), QStringLiteral("New Feature"));
  // No kind is preselected. Choosing one is the step that creates the feature.
  EXPECT_EQ(d.ElementKindCombo()->currentIndex(), -1);
  EXPECT_TRUE(d.FeatureNameEdit()->isEnabled());
  EXPECT_TRUE(graph->DisplayFeatures().empty());
  d.ElementKindChosen("Shape Node");
  ASSERT_EQ(graph->DisplayFeatures().size(), 1u);
  // The cast checks that the kind's name led to the matching class, not just to some display
  // feature.
  auto* shape = dynamic_cast<TOVShapeNodeDisplayFeature*>(graph->DisplayFeatures()[0]);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->FeatureName(), QStringLiteral("New Feature"));
  EXPECT_EQ(shape->DisplayElementName(), QStringLiteral("Shape Node"));
  // The graph owns the feature, so it does not depend on the dialog staying open.
  EXPECT_EQ(shape->Owner(), graph);
  EXPECT_EQ(d.CurrentFeature(), shape);
  ASSERT_NE(shape->Editor(), nullptr);
  // The feature's own editor is placed inside the dialog's properties panel.
  EXPECT_EQ(shape->Editor()->parentWidget(), d.PropertiesPanel());

  EXPECT_EQ(Make("Node")->FeatureName(), QStringLiteral("New Feature1"));
  EXPECT_EQ(Make("Link")->FeatureName(), QStringLiteral("New Feature2"));
  EXPECT_EQ(FeatureNames(*graph), QStringList({"New Feature", "New Feature1", "New Feature2"}));
  // Only the numbered one left: the plain name is free again.
  Click(d.FeatureList(), 0);
  d.DeleteFeature();
  EXPECT_EQ(GetUniqueFeatureName(*graph), QStringLiteral("New Feature"));
}

TEST_F(NetGraphEditorTest, AnEntryLeftWithoutAKindGoesAtTheNextClick) {
  auto& d = Open();
  Make("Shape Node", "BOSite");
  QTest::mouseClick(d.NewFeatureButton(), Qt::LeftButton);
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite", "New Feature"}));
  // Clicking the entry without a feature: nothing current, no editor.
  Click(d.FeatureList(), 1);
  EXPECT_EQ(d.CurrentFeature(), nullptr);
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite"}));
  QTest::mouseClick(d.NewFeatureButton(), Qt::LeftButton);
  // Clicking a real entry also removes the waiting one, and the clicked feature becomes current.
  Click(d.FeatureList(), 0);
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite"}));
  EXPECT_EQ(d.CurrentFeature(), graph->DisplayFeatures()[0]);
  // A second "New" while one waits leaves one waiting entry.
  QTest::mouseClick(d.NewFeatureButton(), Qt::LeftButton);
  QTest::mouseClick(d.NewFeatureButton(), Qt::LeftButton);
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite", "New Feature"}));
}

TEST_F(NetGraphEditorTest, RenamingFollowsTheEditAndADuplicateGetsAFreshName) {
  auto& d = Open();
  TOVDisplayFeature* site = Make("Shape Node", "BOSite");
  TOVDisplayFeature* other = Make("Node");
  // Real key events append to the text at the cursor, so "New Feature" becomes "New FeatureX", and
  // node and list entry follow at once.
  QTest::keyClicks(d.FeatureNameEdit(), "X");
  EXPECT_EQ(other->FeatureName(), QStringLiteral("New FeatureX"));
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite", "New FeatureX"}));
  d.FeatureNameEdit()->setText("BOSite");
  d.FeatureNameEdited("BOSite");
  // A duplicate is settled on leaving the field, not while typing, since a half-typed name may
  // match another one in passing. "New Feature" is free again by then, so no number is added.
  d.FeatureNameLeft();
  EXPECT_EQ(other->FeatureName(), QStringLiteral("New Feature"));
  EXPECT_EQ(site->FeatureName(), QStringLiteral("BOSite"));
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"BOSite", "New Feature"}));
  EXPECT_EQ(d.FeatureNameEdit()->text(), QStringLiteral("New Feature"));
}

TEST_F(NetGraphEditorTest, AnotherKindReplacesTheCurrentFeatureUnderTheSameName) {
  auto& d = Open();
  auto* menu = new TPopupMenu(form.get());
  menu->SetName("SiteMenu");
  dialog.reset();
  // Opened a second time now that the menu exists on the form; the rest of the test works on this
  // dialog.
  auto& e = Open();
  Make("Node", "First");
  Make("Shape Node", "BOSite");
  e.PopupMenuChosen("SiteMenu");
  EXPECT_EQ(e.CurrentFeature()->PopupMenu(), menu);
  e.ElementKindChosen("Node");
  // Still two features: the old one was replaced, not joined by a third, and the new one took its
  // place at index 1.
  ASSERT_EQ(graph->DisplayFeatures().size(), 2u);
  auto* replaced = dynamic_cast<TOVNodeDisplayFeature*>(graph->DisplayFeatures()[1]);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced, e.CurrentFeature());
  EXPECT_EQ(replaced->FeatureName(), QStringLiteral("BOSite"));
  EXPECT_EQ(replaced->DisplayElementName(), QStringLiteral("Node"));
  // The popup menu moves to the replacement along with the name.
  EXPECT_EQ(replaced->PopupMenu(), menu);
  EXPECT_NE(replaced->Editor(), nullptr);
  EXPECT_EQ(Entries(e.FeatureList()), QStringList({"First", "BOSite"}));
  EXPECT_EQ(FeatureNames(*graph), QStringList({"First", "BOSite"}));
  (void)d;
}

TEST_F(NetGraphEditorTest, DeleteTakesTheFeatureOutAndAWrongPopupNameIsATypecastError) {
  // A named component that is not a menu. It is found by name, so the failure comes from the cast
  // and not from the lookup.
  auto* notMenu = new TComponent(form.get());
  notMenu->SetName("NotAMenu");
  auto& d = Open();
  Make("Shape Node", "A");
  Make("Node", "B");
  EXPECT_THROW(d.PopupMenuChosen("NotAMenu"), EInvalidCast);
  d.PopupMenuChosen("Nothing");  // no such component: nothing happens
  // "B" was made last and is current; neither the failed cast nor the unknown name has left a menu
  // on it.
  EXPECT_EQ(d.CurrentFeature()->PopupMenu(), nullptr);
  Click(d.FeatureList(), 0);
  QTest::mouseClick(d.DeleteFeatureButton(), Qt::LeftButton);
  EXPECT_EQ(FeatureNames(*graph), QStringList({"B"}));
  EXPECT_EQ(Entries(d.FeatureList()), QStringList({"B"}));
  // Deleting does not make a neighbour current, so the next deletion needs a click on an entry
  // first.
  EXPECT_EQ(d.CurrentFeature(), nullptr);
  EXPECT_TRUE(d.FeatureNameEdit()->text().isEmpty());
  EXPECT_EQ(d.ElementKindCombo()->currentIndex(), -1);
  Click(d.FeatureList(), 0);
  QTest::mouseClick(d.DeleteFeatureButton(), Qt::LeftButton);
  EXPECT_TRUE(graph->DisplayFeatures().empty());
  EXPECT_FALSE(d.DeleteFeatureButton()->isEnabled());
}

TEST_F(NetGraphEditorTest, LayersAreNamedRankedAndSetInPlaceAndTheEntriesKeepTheirOrder) {
  auto& d = Open();
  QTest::mouseClick(d.NewLayerButton(), Qt::LeftButton);
  ASSERT_EQ(graph->LayerList().Count(), 1);
  EXPECT_EQ(graph->LayerList().GetLayer(0)->LayerName(), QStringLiteral("Layer"));
  // New layers start at rank 1 and are named by the same scheme as features: "Layer", then
  // "Layer1", "Layer2".
  EXPECT_EQ(graph->LayerList().GetLayer(0)->Rank(), 1);
  EXPECT_EQ(graph->LayerList().GetLayer(0)->Owner(), graph);
  QTest::mouseClick(d.NewLayerButton(), Qt::LeftButton);
  EXPECT_EQ(Entries(d.LayerList()), QStringList({"Layer", "Layer1"}));
  EXPECT_EQ(d.LayerNameEdit()->text(), QStringLiteral("Layer1"));
  EXPECT_TRUE(d.DeleteLayerButton()->isEnabled());
  QTest::mouseClick(d.NewLayerButton(), Qt::LeftButton);

  // Layer1 up to rank 7: first in the graph, the entries as they were.
  Click(d.LayerList(), 1);
  // Rank 7 against 1 and 1 puts the layer first in the graph, and -3 below puts it last. The
  // entries keep their places, so the row being edited does not jump while the rank changes.
  d.RankEdit()->setValue(7);
  EXPECT_EQ(LayerNames(*graph).first(), QStringLiteral("Layer1"));
  EXPECT_EQ(Entries(d.LayerList()), QStringList({"Layer", "Layer1", "Layer2"}));
  d.RankEdit()->setValue(-3);
  EXPECT_EQ(LayerNames(*graph).last(), QStringLiteral("Layer1"));
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("Layer1")->Rank(), -3);
  d.VisibleCheck()->setChecked(false);
  d.SelectableCheck()->setChecked(false);
  // The field is emptied without key events; the typing that follows renames the layer, which is
  // then looked up under its new name.
  d.LayerNameEdit()->clear();
  QTest::keyClicks(d.LayerNameEdit(), "Links");
  TOVLayer* links = graph->LayerList().GetDisplayLayerByName("Links");
  ASSERT_NE(links, nullptr);
  EXPECT_FALSE(links->Visible());
  EXPECT_FALSE(links->Selectable());
  EXPECT_EQ(Entries(d.LayerList()), QStringList({"Layer", "Links", "Layer2"}));
  Click(d.LayerList(), 0);
  // Selecting a layer loads its own settings into the controls; the unchecked box and the -3 of
  // "Links" must not carry over to "Layer".
  EXPECT_TRUE(d.VisibleCheck()->isChecked());
  EXPECT_EQ(d.RankEdit()->value(), 1);

  // Delete: out of the graph's list, still the graph's component.
  Click(d.LayerList(), 1);
  QTest::mouseClick(d.DeleteLayerButton(), Qt::LeftButton);
  EXPECT_EQ(Entries(d.LayerList()), QStringList({"Layer", "Layer2"}));
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("Links"), nullptr);
  // The pointer is still valid here because deleting takes the layer out of the list without
  // freeing it.
  EXPECT_EQ(links->Owner(), graph);
  EXPECT_FALSE(d.DeleteLayerButton()->isEnabled());
  EXPECT_TRUE(d.LayerNameEdit()->text().isEmpty());
  // Without a selected layer the two boxes go back to checked, though the deleted layer had both
  // off.
  EXPECT_TRUE(d.VisibleCheck()->isChecked());
  EXPECT_TRUE(d.SelectableCheck()->isChecked());
  // Nothing selected: the edits write nothing.
  QTest::keyClicks(d.LayerNameEdit(), "Stray");
  EXPECT_EQ(graph->LayerList().Count(), 2);
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("Stray"), nullptr);
}

TEST_F(NetGraphEditorTest, TheGraphReadBackFromItsStreamPaintsTheSame) {
  graph->SetBlankZoneWidth(0);
  auto& d = Open();
  auto* site = static_cast<TOVShapeNodeDisplayFeature*>(Make("Shape Node", "BOSite"));
  site->SetColor(clRed);
  site->SetWidth(40);
  Make("Node", "Plain");
  QTest::mouseClick(d.NewLayerButton(), Qt::LeftButton);
  QTest::mouseClick(d.NewLayerButton(), Qt::LeftButton);
  // Acts on "Layer1", the layer made last. Rank 4 puts it ahead of "Layer" at rank 1, so the
  // stream has an order to preserve that differs from the order of creation.
  d.RankEdit()->setValue(4);
  dialog.reset();

  TMemoryStream stream;
  stream.WriteComponent(*form);
  // Writing leaves the position at the end, so it is set back for reading.
  stream.SetPosition(0);
  TForm copy(nullptr);
  stream.ReadComponent(&copy);
  TOVNetGraph* read = nullptr;
  // The graph is found by its type among the components read into the copy, and belongs to that
  // copy. The loop stops at the first match.
  for (int i = 0; i < copy.ComponentCount() && !read; ++i) read = dynamic_cast<TOVNetGraph*>(copy.Components(i));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(FeatureNames(*read), FeatureNames(*graph));
  EXPECT_EQ(LayerNames(*read), QStringList({"Layer1", "Layer"}));
  // Checked before the static_cast on the next line, which would not notice a wrong class.
  ASSERT_NE(dynamic_cast<TOVShapeNodeDisplayFeature*>(read->DisplayFeatures()[0]), nullptr);
  EXPECT_EQ(static_cast<TOVShapeNodeDisplayFeature*>(read->DisplayFeatures()[0])->Color(), clRed);

  // Puts the same two elements at the same places in either graph, so a difference between the
  // images has to come from the features and layers that went through the stream.
  auto populate = [](TOVNetGraph* g) {
    g->SetBounds(0, 0, 200, 150);
    auto* node = g->CreateNodeDisplayFeature("BOSite");
    node->SetPosition({60, 50});
    g->AddElementToLayer(node, "Layer");
    auto* plain = g->CreateNodeDisplayFeature("Plain");
    plain->SetPosition({120, 90});
    g->AddElementToLayer(plain, "Layer1");
    return g->grab().toImage();
  };
  const QImage before = populate(graph);
  const QImage after = populate(read);
  EXPECT_EQ(before, after);
  // The red of the shape is there at all.
  bool red = false;
  for (int y = 0; y < before.height() && !red; ++y)
    for (int x = 0; x < before.width() && !red; ++x) red = QColor(before.pixel(x, y)) == QColor(Qt::red);
  EXPECT_TRUE(red);
}

// Uses the database fixture because the workbench needs its defaults; a fatal failure in
// UseDefaults() fails SetUp, and gtest then skips the test body.
class NetGraphWorkbenchTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseDefaults());
  }
};

TEST_F(NetGraphWorkbenchTest, TheWorkbenchOpensTheEditorOnTheSelectedNetGraph) {
  TOVWorkbenchForm workbench;
  QAction* command = workbench.Command(QStringLiteral("Display Elements ..."));
  ASSERT_NE(command, nullptr);
  workbench.SelectComponent(workbench.RootTransaction());
  // The command is off for a component that is not a net graph, here the root transaction, and
  // comes on when one is selected.
  EXPECT_FALSE(command->isEnabled());
  TOVNetGraph* held = workbench.AddNetGraph();
  workbench.SelectComponent(held);
  EXPECT_TRUE(command->isEnabled());
  bool seen = false;
  // Queued before trigger(), so it runs while the editor is open. It searches the top-level
  // windows for a visible editor and skips the rest.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* editor = qobject_cast<TNetGraphEditorForm*>(widget);
      if (!editor || !editor->isVisible()) continue;
      seen = true;
      QTest::mouseClick(editor->NewLayerButton(), Qt::LeftButton);
      QTest::mouseClick(editor->NewFeatureButton(), Qt::LeftButton);
      editor->ElementKindChosen("Shape Node");
      // With this variable set to a directory, pictures of both pages are saved there; without it
      // the test just goes on.
      const QString dir = qEnvironmentVariable("OV_SHOT_DIR");
      if (!dir.isEmpty()) {
        editor->grab().save(QDir(dir).filePath("netgraph_editor.png"));
        editor->Pages()->setCurrentIndex(1);
        editor->grab().save(QDir(dir).filePath("netgraph_editor_layers.png"));
      }
      // The button is found by its object name "OK"; the click closes the editor so that trigger()
      // can return.
      editor->findChild<QPushButton*>("OK")->click();
    }
  });
  command->trigger();
  // Without this flag, a timer that found no editor would not be told apart from one that did its
  // work.
  EXPECT_TRUE(seen);
  EXPECT_EQ(FeatureNames(*held), QStringList({"New Feature"}));
  EXPECT_EQ(LayerNames(*held), QStringList({"Layer"}));
  // The edits were made in the dialog on the graph itself, and the workbench has to count as
  // modified because of them.
  EXPECT_TRUE(workbench.Modified());
}

}  // namespace
