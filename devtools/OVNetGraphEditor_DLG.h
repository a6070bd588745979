#pragma once
// The net graph editor: the display features and layers of a TOVNetGraph,
// edited in place on the graph ("Display Elements ..." of the workbench).

#include "ovdevtools_export.h"
#include "platform/vcl/Forms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TOVDisplayFeature;
class TOVLayer;
class TOVNetGraph;
class TPanel;

// "Layer", else the first "Layer%d" (1, 2, ...) that no layer of graph bears.
OVDEVTOOLS_EXPORT QString GetUniqueLayerName(TOVNetGraph& graph);
// "New Feature", else the first "New Feature%d" that no feature of graph bears.
OVDEVTOOLS_EXPORT QString GetUniqueFeatureName(TOVNetGraph& graph);

class OVDEVTOOLS_EXPORT TNetGraphEditorForm : public TForm {
  Q_OBJECT
 public:
  TNetGraphEditorForm(TComponent* owner, TOVNetGraph& graph, QWidget* parent = nullptr);
  ~TNetGraphEditorForm() override;

  TOVDisplayFeature* CurrentFeature() const { return m_feature; }
  QTabWidget* Pages() const { return m_pages; }
  QListWidget* FeatureList() const { return m_featureList; }
  QPushButton* NewFeatureButton() const { return m_newFeature; }
  QPushButton* DeleteFeatureButton() const { return m_deleteFeature; }
  QLineEdit* FeatureNameEdit() const { return m_featureName; }
  QComboBox* ElementKindCombo() const { return m_elementKind; }
  QComboBox* PopupMenuCombo() const { return m_popupMenu; }
  TPanel* PropertiesPanel() const { return m_properties; }
  QListWidget* LayerList() const { return m_layerList; }
  QPushButton* NewLayerButton() const { return m_newLayer; }
  QPushButton* DeleteLayerButton() const { return m_deleteLayer; }
  QLineEdit* LayerNameEdit() const { return m_layerName; }
  QCheckBox* VisibleCheck() const { return m_visible; }
  QCheckBox* SelectableCheck() const { return m_selectable; }
  QSpinBox* RankEdit() const { return m_rank; }

  // The commands, as the buttons and lists run them.
  void NewFeature();
  void DeleteFeature();
  void FeatureClicked();
  void ElementKindChosen(const QString& kind);
  void FeatureNameEdited(const QString& name);
  void FeatureNameLeft();
  void PopupMenuChosen(const QString& name);
  void NewLayer();
  void DeleteLayer();
  void LayerClicked();

  // True when no feature entry but the selected one shows name.
  bool UniqueFeatureNameInListControl(const QString& name) const;
  // Removes the first entry whose text is no feature's name.
  void CleanUncompletedFeatureFromList();
  void BasicControlsEnabling(bool enabled);

 private:
  TOVDisplayFeature* FeatureNamed(const QString& name) const;
  TOVLayer* SelectedLayer() const;
  void HideFeatureEditor();
  void ShowFeatureEditor();
  void WriteLayer();

  TOVNetGraph& m_graph;
  TOVDisplayFeature* m_feature = nullptr;
  int m_featureIndex = -1;
  bool m_showing = false;
  QTabWidget* m_pages;
  QListWidget* m_featureList;
  QPushButton* m_newFeature;
  QPushButton* m_deleteFeature;
  QLineEdit* m_featureName;
  QComboBox* m_elementKind;
  QComboBox* m_popupMenu;
  TPanel* m_properties;
  QListWidget* m_layerList;
  QPushButton* m_newLayer;
  QPushButton* m_deleteLayer;
  QLineEdit* m_layerName;
  QCheckBox* m_visible;
  QCheckBox* m_selectable;
  QSpinBox* m_rank;
};
