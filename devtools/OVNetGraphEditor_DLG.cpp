/*
 * Edits the display features and layers of a net graph in place: changes go straight into the
 * graph's objects, and OK only closes the form. A feature row is tied to its feature by name
 * alone, and a row whose name no feature carries is an entry still waiting for its element kind.
 * The current feature shows its own editor inside the properties panel, and that editor has to be
 * hidden before the feature is switched or freed. Layer rows carry a pointer to their layer
 * instead, and one method writes all layer controls back.
 */
#include "devtools/OVNetGraphEditor_DLG.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <climits>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"

namespace {

// Tries the bare base first, then counts up from 1 and takes the first gap. With "Layer" and
// "Layer1" taken the result is "Layer2"; with "Layer" and "Layer2" taken it is "Layer1".
template <class Taken>
QString UniqueName(const QString& base, const Taken& taken) {
  if (!taken(base)) return base;
  for (int i = 1;; ++i) {
    const QString name = base + QString::number(i);
    if (!taken(name)) return name;
  }
}

// The pointer travels through the item as void*, so whoever stores it must store a TOVLayer*, as
// the constructor and NewLayer do. A null item gives null.
TOVLayer* LayerOf(const QListWidgetItem* item) {
  return item ? static_cast<TOVLayer*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

QString GetUniqueLayerName(TOVNetGraph& graph) {
  return UniqueName(QStringLiteral("Layer"), [&](const QString& name) {
    for (int i = 0; i < graph.LayerList().Count(); ++i)
      if (graph.LayerList().GetLayer(i)->LayerName() == name) return true;
    return false;
  });
}

// Only features in the graph count as taken. A list entry without a kind is not among them, so its
// name can be proposed again.
QString GetUniqueFeatureName(TOVNetGraph& graph) {
  return UniqueName(QStringLiteral("New Feature"), [&](const QString& name) {
    for (TOVDisplayFeature* feature : graph.DisplayFeatures())
      if (feature->FeatureName() == name) return true;
    return false;
  });
}

TNetGraphEditorForm::TNetGraphEditorForm(TComponent* owner, TOVNetGraph& graph, QWidget* parent)
    : TForm(owner, parent),
      m_graph(graph),
      m_pages(new QTabWidget),
      m_featureList(new QListWidget),
      m_newFeature(new QPushButton(QStringLiteral("New"))),
      m_deleteFeature(new QPushButton(QStringLiteral("Delete"))),
      m_featureName(new QLineEdit),
      m_elementKind(new QComboBox),
      m_popupMenu(new QComboBox),
      m_properties(nullptr),
      m_layerList(new QListWidget),
      m_newLayer(new QPushButton(QStringLiteral("New"))),
      m_deleteLayer(new QPushButton(QStringLiteral("Delete"))),
      m_layerName(new QLineEdit),
      m_visible(new QCheckBox(QStringLiteral("Visible"))),
      m_selectable(new QCheckBox(QStringLiteral("Selectable"))),
      m_rank(new QSpinBox) {
  SetCaption(QStringLiteral("Net Graph Editor"));
  SetBorderStyle(bsSingle);
  setFixedSize(621, 370);

  // Display features: the list on the left, the feature's controls and its
  // own editor on the right.
  auto* features = new QWidget;
  auto* featureGrid = new QGridLayout(features);
  featureGrid->addWidget(m_featureList, 0, 0, 6, 1);
  featureGrid->setColumnStretch(2, 1);
  auto* featureButtons = new QHBoxLayout;
  featureButtons->addWidget(m_newFeature);
  featureButtons->addWidget(m_deleteFeature);
  featureButtons->addStretch();
  featureGrid->addLayout(featureButtons, 0, 1, 1, 2);
  featureGrid->addWidget(new QLabel(QStringLiteral("Name")), 1, 1);
  featureGrid->addWidget(m_featureName, 1, 2);
  featureGrid->addWidget(new QLabel(QStringLiteral("Element")), 2, 1);
  featureGrid->addWidget(m_elementKind, 2, 2);
  featureGrid->addWidget(new QLabel(QStringLiteral("Popup menu")), 3, 1);
  featureGrid->addWidget(m_popupMenu, 3, 2);
  // Created here and not in the initialiser list because it needs the features page as its parent.
  // It must exist before FeatureClicked runs below, which shows a feature's editor in it.
  m_properties = new TPanel(this, features);
  m_properties->SetName(QStringLiteral("PropertiesPanel"));
  m_properties->setMinimumSize(340, 150);
  featureGrid->addWidget(m_properties, 4, 1, 2, 2);
  featureGrid->setRowStretch(5, 1);
  m_featureList->setMaximumWidth(220);
  m_pages->addTab(features, QStringLiteral("Display Features"));

  auto* layers = new QWidget;
  auto* layerGrid = new QGridLayout(layers);
  layerGrid->addWidget(m_layerList, 0, 0, 6, 1);
  auto* layerButtons = new QHBoxLayout;
  layerButtons->addWidget(m_newLayer);
  layerButtons->addWidget(m_deleteLayer);
  layerButtons->addStretch();
  layerGrid->addLayout(layerButtons, 0, 1, 1, 2);
  layerGrid->addWidget(new QLabel(QStringLiteral("Name")), 1, 1);
  layerGrid->addWidget(m_layerName, 1, 2);
  layerGrid->addWidget(m_visible, 2, 2);
  layerGrid->addWidget(m_selectable, 3, 2);
  layerGrid->addWidget(new QLabel(QStringLiteral("Rank")), 4, 1);
  // A spin box covers 0 to 99 by default. A layer of rank 150 would then show as 99, and the next
  // edit of that layer would write 99 back.
  m_rank->setRange(INT_MIN, INT_MAX);
  layerGrid->addWidget(m_rank, 4, 2);
  layerGrid->setRowStretch(5, 1);
  layerGrid->setColumnStretch(2, 1);
  m_layerList->setMaximumWidth(220);
  m_pages->addTab(layers, QStringLiteral("Layers"));

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("OK"));
  connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok);
  auto* main = new QVBoxLayout(this);
  main->addWidget(m_pages);
  main->addLayout(bottom);

  // 1-5: no current feature, the kinds, the features, the layers, the menus.
  BasicControlsEnabling(false);
  // Added in the order of the class list, so an index in the combo box is also an index in that
  // list; ElementKindChosen uses one for both.
  for (int i = 0; i < GVDisplayElementClassList().Count(); ++i) m_elementKind->addItem(GVDisplayElementClassList().Names(i));
  // Adding the first item to an empty combo box selects it, so the selection is taken back here
  // and again for the menus.
  m_elementKind->setCurrentIndex(-1);
  if (TComponent* form = m_graph.Owner()) {
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (dynamic_cast<TPopupMenu*>(form->Components(i))) m_popupMenu->addItem(form->Components(i)->Name());
  }
  m_popupMenu->setCurrentIndex(-1);
  // The kinds and menus are filled before this, because FeatureClicked finds the current feature's
  // entries in both combo boxes by their text.
  for (TOVDisplayFeature* feature : m_graph.DisplayFeatures()) m_featureList->addItem(feature->FeatureName());
  if (m_featureList->count() > 0) {
    m_featureList->setCurrentRow(0);
    FeatureClicked();
  }
  for (int i = 0; i < m_graph.LayerList().Count(); ++i) {
    TOVLayer* layer = m_graph.LayerList().GetLayer(i);
    auto* item = new QListWidgetItem(layer->LayerName(), m_layerList);
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(layer));
  }
  if (m_layerList->count() > 0) m_layerList->setCurrentRow(0);
  // Runs without layers too; it then disables Delete and sets the controls to their neutral state.
  LayerClicked();

  // Connected only after the controls are filled. Later on, toggled and valueChanged still fire
  // when code sets a value, which is what m_showing is for; textEdited, textActivated and
  // itemClicked report the user's actions only.
  connect(m_newFeature, &QPushButton::clicked, this, [this] { NewFeature(); });
  connect(m_deleteFeature, &QPushButton::clicked, this, [this] { DeleteFeature(); });
  connect(m_featureList, &QListWidget::itemClicked, this, [this] { FeatureClicked(); });
  connect(m_elementKind, &QComboBox::textActivated, this, [this](const QString& kind) { ElementKindChosen(kind); });
  connect(m_featureName, &QLineEdit::textEdited, this, [this](const QString& name) { FeatureNameEdited(name); });
  connect(m_featureName, &QLineEdit::editingFinished, this, [this] { FeatureNameLeft(); });
  connect(m_popupMenu, &QComboBox::textActivated, this, [this](const QString& name) { PopupMenuChosen(name); });
  connect(m_newLayer, &QPushButton::clicked, this, [this] { NewLayer(); });
  connect(m_deleteLayer, &QPushButton::clicked, this, [this] { DeleteLayer(); });
  connect(m_layerList, &QListWidget::itemClicked, this, [this] { LayerClicked(); });
  connect(m_layerName, &QLineEdit::textEdited, this, [this] { WriteLayer(); });
  connect(m_visible, &QCheckBox::toggled, this, [this] { WriteLayer(); });
  connect(m_selectable, &QCheckBox::toggled, this, [this] { WriteLayer(); });
  connect(m_rank, &QSpinBox::valueChanged, this, [this] { WriteLayer(); });
}

// Takes the feature's editor down while the panel it sits in still exists; the feature itself
// stays in the graph.
TNetGraphEditorForm::~TNetGraphEditorForm() { HideFeatureEditor(); }

// The match is exact and the first hit wins. Null is a meaningful answer: it marks a list row as
// not yet completed.
TOVDisplayFeature* TNetGraphEditorForm::FeatureNamed(const QString& name) const {
  for (TOVDisplayFeature* feature : m_graph.DisplayFeatures())
    if (feature->FeatureName() == name) return feature;
  return nullptr;
}

// The popup menu box is left out, and PopupMenuChosen ignores a choice made without a current
// feature.
void TNetGraphEditorForm::BasicControlsEnabling(bool enabled) {
  m_featureName->setEnabled(enabled);
  m_elementKind->setEnabled(enabled);
  m_deleteFeature->setEnabled(enabled);
}

// The current row is skipped because it already shows the name being checked and would always
// clash with itself.
bool TNetGraphEditorForm::UniqueFeatureNameInListControl(const QString& name) const {
  for (int i = 0; i < m_featureList->count(); ++i)
    if (i != m_featureList->currentRow() && m_featureList->item(i)->text() == name) return false;
  return true;
}

// Removes one row at most and returns at once, since taking a row shifts the ones after it. The
// taken item belongs to the caller, hence the delete.
void TNetGraphEditorForm::CleanUncompletedFeatureFromList() {
  for (int i = 0; i < m_featureList->count(); ++i) {
    if (!FeatureNamed(m_featureList->item(i)->text())) {
      delete m_featureList->takeItem(i);
      return;
    }
  }
}

void TNetGraphEditorForm::HideFeatureEditor() {
  if (m_feature) m_feature->HideDisplayFeatureEditor();
}

void TNetGraphEditorForm::ShowFeatureEditor() {
  if (!m_feature) return;
  m_feature->ShowDisplayFeatureEditor(this, m_properties);
  m_feature->AdjustEditorControls();
}

// Adds only a list row. The feature object is created by ElementKindChosen, because its class
// depends on the kind.
void TNetGraphEditorForm::NewFeature() {
  // An entry still waiting for its kind goes first, so two entries never
  // show the same proposed name.
  CleanUncompletedFeatureFromList();
  BasicControlsEnabling(true);
  const QString name = GetUniqueFeatureName(m_graph);
  m_featureList->addItem(name);
  m_featureList->setCurrentRow(m_featureList->count() - 1);
  m_featureIndex = m_featureList->currentRow();
  m_elementKind->setCurrentIndex(-1);
  // Must come before the pointer is cleared, as hiding works through m_feature.
  HideFeatureEditor();
  m_feature = nullptr;
  m_featureName->setText(name);
}

// Creates the feature for a waiting entry, or replaces the current one. Name and popup menu are
// what a replacement takes over from the old feature.
void TNetGraphEditorForm::ElementKindChosen(const QString& kind) {
  const int index = GVDisplayElementClassList().IndexOf(kind);
  if (index < 0) return;
  m_elementKind->setCurrentIndex(index);
  TPopupMenu* menu = nullptr;
  if (m_feature) {
    // Another kind for the current feature: one of the new kind takes its
    // place under the same name.
    menu = m_feature->PopupMenu();
    TOVDisplayFeature* old = m_feature;
    HideFeatureEditor();
    m_feature = nullptr;
    // Detached from the graph before it is freed; the pointer was cleared above, so nothing here
    // can reach the old feature any more.
    old->SetParent(nullptr);
    old->Free();
  }
  m_feature = GVDisplayElementClassList().Objects(index).FeatureClass.Create(&m_graph);
  // The name comes from the edit field, since the developer may have changed the proposed one
  // before choosing a kind.
  m_feature->SetFeatureName(m_featureName->text());
  m_feature->SetDisplayElementName(kind);
  m_feature->SetPopupMenu(menu);
  // Attached last, so the feature joins the graph with its name, kind and menu already set.
  m_feature->SetParent(&m_graph);
  ShowFeatureEditor();
}

void TNetGraphEditorForm::FeatureClicked() {
  BasicControlsEnabling(m_featureList->count() > 0);
  // The text is copied first because the cleanup may delete this very row. Clicking the waiting
  // entry therefore removes it, no feature is found under its name, and the method ends without a
  // current feature.
  const QString selected = m_featureList->currentItem() ? m_featureList->currentItem()->text() : QString();
  CleanUncompletedFeatureFromList();
  HideFeatureEditor();
  m_feature = FeatureNamed(selected);
  m_featureIndex = m_featureList->currentRow();
  if (!m_feature) return;
  m_featureName->setText(m_feature->FeatureName());
  // findText gives -1 for a kind or a menu the boxes do not offer, which shows them as having no
  // choice.
  m_elementKind->setCurrentIndex(m_elementKind->findText(m_feature->DisplayElementName()));
  m_popupMenu->setCurrentIndex(m_feature->PopupMenu() ? m_popupMenu->findText(m_feature->PopupMenu()->Name()) : -1);
  ShowFeatureEditor();
}

// Row and feature are renamed together. If they differed, the row would count as uncompleted and
// the next cleanup would delete it.
void TNetGraphEditorForm::FeatureNameEdited(const QString& name) {
  if (QListWidgetItem* item = m_featureList->currentItem()) item->setText(name);
  if (m_feature) m_feature->SetFeatureName(name);
}

// Duplicates are tolerated while typing and settled when the field is left. If another row already
// shows "Pipes", a second "Pipes" turns into "New Feature", or "New Feature1" if that is taken.
void TNetGraphEditorForm::FeatureNameLeft() {
  if (UniqueFeatureNameInListControl(m_featureName->text())) return;
  const QString name = GetUniqueFeatureName(m_graph);
  m_featureName->setText(name);
  // Called directly because setText does not emit textEdited, so the row and the feature would
  // otherwise keep the duplicate.
  FeatureNameEdited(name);
}

void TNetGraphEditorForm::DeleteFeature() {
  if (m_feature) {
    TOVDisplayFeature* feature = m_feature;
    // Each call drops one row at most, so a waiting entry has to go here for the call after the
    // free to reach the deleted feature's row.
    CleanUncompletedFeatureFromList();
    HideFeatureEditor();
    m_feature = nullptr;
    feature->SetParent(nullptr);
    feature->Free();
    // The feature's row is found by its absence: with the feature gone from the graph, its name no
    // longer matches anything.
    CleanUncompletedFeatureFromList();
    m_featureName->clear();
    m_elementKind->setCurrentIndex(-1);
  }
  // With no current feature this is the call that does the work, deleting a new entry that never
  // got a kind.
  CleanUncompletedFeatureFromList();
  if (m_featureList->count() == 0) BasicControlsEnabling(false);
}

void TNetGraphEditorForm::PopupMenuChosen(const QString& name) {
  TComponent* form = m_graph.Owner();
  TComponent* component = form ? form->FindComponent(name) : nullptr;
  if (!component || !m_feature) return;
  auto* menu = dynamic_cast<TPopupMenu*>(component);
  // An unknown name is ignored above, but a component of that name that is not a popup menu raises
  // an exception.
  if (!menu) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  m_feature->SetPopupMenu(menu);
}

// A list can have a current item that is not selected, so both are required before a layer counts
// as chosen.
TOVLayer* TNetGraphEditorForm::SelectedLayer() const {
  QListWidgetItem* item = m_layerList->currentItem();
  return item && item->isSelected() ? LayerOf(item) : nullptr;
}

void TNetGraphEditorForm::LayerClicked() {
  // Setting a check box or the rank fires WriteLayer. Without this flag, changing Visible first
  // would write the previous layer's Selectable and Rank into the newly chosen one.
  m_showing = true;
  TOVLayer* layer = SelectedLayer();
  m_deleteLayer->setEnabled(layer != nullptr);
  m_layerName->setText(layer ? layer->LayerName() : QString());
  m_visible->setChecked(layer ? layer->Visible() : true);
  m_selectable->setChecked(layer ? layer->Selectable() : true);
  if (layer) m_rank->setValue(layer->Rank());
  m_showing = false;
}

// Any single edit writes all controls, so they must already show the selected layer. The rank is
// set only if it differs, so typing a name does not set it again.
void TNetGraphEditorForm::WriteLayer() {
  TOVLayer* layer = SelectedLayer();
  if (m_showing || !layer) return;
  layer->SetLayerName(m_layerName->text());
  layer->SetVisible(m_visible->isChecked());
  layer->SetSelectable(m_selectable->isChecked());
  if (layer->Rank() != m_rank->value()) layer->SetRank(m_rank->value());
  m_layerList->currentItem()->setText(layer->LayerName());
}

void TNetGraphEditorForm::NewLayer() {
  TOVLayer* layer = m_graph.AddNewLayer(GetUniqueLayerName(m_graph), 1);
  auto* item = new QListWidgetItem(layer->LayerName(), m_layerList);
  item->setData(Qt::UserRole, QVariant::fromValue<void*>(layer));
  m_layerList->setCurrentItem(item);
  // Selecting a row from code does not emit itemClicked, so the controls are filled by this direct
  // call.
  LayerClicked();
}

void TNetGraphEditorForm::DeleteLayer() {
  TOVLayer* layer = SelectedLayer();
  if (!layer) return;
  // Deleting the row leaves the layer alone, since the item only holds a pointer; the layer is
  // still needed on the next line for its name.
  delete m_layerList->takeItem(m_layerList->currentRow());
  m_graph.RemoveLayer(layer->LayerName());
  // Taking a row can make a neighbour current. Clearing that leaves no layer chosen, so
  // LayerClicked disables Delete and a second click cannot remove the neighbour.
  m_layerList->setCurrentRow(-1);
  m_layerList->clearSelection();
  LayerClicked();
}
