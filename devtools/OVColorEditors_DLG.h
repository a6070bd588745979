#pragma once
// The colour editors of the workbench: the data grid's colour set editor
// (works on a sample grid's copy, written back on OK) and the adjustable
// colour editor (works on its own copy, written back when it closes). Both
// edit one TLSColor through the same controls.

#include <QtWidgets/QDialog>
#include <memory>

#include "ovdevtools_export.h"
#include "platform/vcl/Graphics.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QPushButton;
class TLSColor;
class TOVDBGrid;
class TOVDBGridColors;
class TOVUnitEdit;
class TPersistent;

// The colours of a grid colour set in the order of the grid editor's item
// list, and their property names.
OVDEVTOOLS_EXPORT const QStringList& OVGridColorNames();
OVDEVTOOLS_EXPORT TLSColor& OVGridColor(const TOVDBGridColors& colors, int index);

// Base colour, lightness, saturation and the relative flag of one colour.
// Loading shows a colour without writing it back; an edit writes the value
// at once and reports ColorEdited.
class OVDEVTOOLS_EXPORT TOVLSColorControls : public QObject {
  Q_OBJECT
 public:
  // The controls are children of parent; AddRows lays them out.
  explicit TOVLSColorControls(QWidget* parent);
  ~TOVLSColorControls() override;

  void AddRows(QFormLayout& layout);
  TLSColor* Color() const { return m_color; }
  // Shows the colour's four values (nullptr: nothing is edited).
  void Load(TLSColor* color);

  QComboBox* BaseColorBox() const { return m_base; }
  QPushButton* ColorDialogButton() const { return m_colorDialog; }
  TOVUnitEdit* LightnessEdit() const { return m_lightness; }
  TOVUnitEdit* SaturationEdit() const { return m_saturation; }
  QCheckBox* RelativeCheck() const { return m_relative; }
  // The colour the base box shows.
  TColor BaseColor() const;
  // Shows a colour in the base box, adding an entry for a colour without a name.
  void ShowBaseColor(TColor color);

 signals:
  void ColorEdited();

 private:
  void ShowValues();
  void BaseChanged();
  void RelativeClicked(bool relative);
  void ValueChanged(TOVUnitEdit* edit);

  TLSColor* m_color = nullptr;
  bool m_loading = false;
  QComboBox* m_base;
  QPushButton* m_colorDialog;
  TOVUnitEdit* m_lightness;
  TOVUnitEdit* m_saturation;
  QCheckBox* m_relative;
};

class OVDEVTOOLS_EXPORT TOVDBGridColorsEditDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVDBGridColorsEditDlg(QWidget* parent = nullptr);
  ~TOVDBGridColorsEditDlg() override;

  // Takes a copy of the grid's colours and shows the first entry.
  void SetGrid(TOVDBGrid* grid);
  TOVDBGrid* SampleGrid() const { return m_sample; }
  // The sample set's colour an entry of the item list edits.
  TLSColor& ItemColor(int index) const;

  QComboBox* ItemBox() const { return m_item; }
  TOVLSColorControls& Controls() const { return *m_controls; }
  QFrame* ReadOnlyPanel() const { return m_readOnlyPanel; }
  QPushButton* DefaultsButton() const { return m_defaults; }
  QPushButton* OKButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

  // The sample set back to the grid defaults, first entry shown.
  void ResetDefaults();
  void accept() override;

 private:
  void ItemChanged();
  void PaintReadOnlyPanel();

  TOVDBGrid* m_grid = nullptr;
  TOVDBGrid* m_sample;
  QComboBox* m_item;
  TOVLSColorControls* m_controls;
  QFrame* m_readOnlyPanel;
  QPushButton* m_defaults;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

class OVDEVTOOLS_EXPORT TTLSColorEditDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTLSColorEditDlg(QWidget* parent = nullptr);
  ~TTLSColorEditDlg() override;

  // The colour of the property propertyName of instance; the caption names
  // them (the owner form and component too when instance is a component).
  void SetProperty(TPersistent* instance, const QString& propertyName, TLSColor* color);
  TLSColor& Copy() const { return *m_copy; }
  TOVLSColorControls& Controls() const { return *m_controls; }
  QFrame* SamplePanel() const { return m_sample; }

  // However it closes, the copy goes back to the property.
  void done(int result) override;

 private:
  void PaintSample();

  TLSColor* m_target = nullptr;
  std::unique_ptr<TLSColor> m_copy;
  TOVLSColorControls* m_controls;
  QFrame* m_sample;
};

// Runs the adjustable colour editor (modal) on the property.
OVDEVTOOLS_EXPORT void EditLSColor(TPersistent* instance, const QString& propertyName, TLSColor* color,
                                   QWidget* parent = nullptr);
// Runs the grid colour editor (modal); true when OK copied the colours to the grid.
OVDEVTOOLS_EXPORT bool EditDBGridColors(TOVDBGrid* grid, QWidget* parent = nullptr);
