#pragma once
// The workbench's property panel: the list-valued settings of the selected
// data component, each an editable drop-down whose values are fetched when
// the list opens, and the duration text of a signal's check interval.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>
#include <functional>
#include <vector>

#include "devtools/OVPropertyValues.h"
#include "ovdevtools_export.h"

class QFormLayout;
class TComponent;

// Runs an action of the panel; the workbench shows what it raises.
using TOVPanelRunner = std::function<void(const std::function<void()>& action)>;

// An editable drop-down whose items are the values read each time it opens.
class OVDEVTOOLS_EXPORT TOVValueListBox : public QComboBox {
  Q_OBJECT
 public:
  TOVValueListBox(std::function<QStringList()> values, TOVPanelRunner run, QWidget* parent = nullptr);
  // The shown text, without a commit.
  void SetValue(const QString& text);
  QString Value() const { return currentText(); }
  void showPopup() override;

 signals:
  // A value picked from the list or a typed text confirmed.
  void Committed(const QString& text);

 private:
  std::function<QStringList()> m_values;
  TOVPanelRunner m_run;
};

class OVDEVTOOLS_EXPORT TOVPropertyPanel : public QWidget {
  Q_OBJECT
 public:
  // module: the owner of the components the links are chosen from.
  TOVPropertyPanel(TComponent& module, TOVPanelRunner run, std::function<void()> modified, QWidget* parent = nullptr);
  // Rows for the component's settings; none for a kind without such settings or none.
  void SetComponent(TComponent* component);
  // The editor of a setting by its name ("SignalName" ...); nullptr when not shown.
  QWidget* Editor(const QString& property) const;

 private:
  void Clear();
  // A row whose editor shows what shown gives and hands a committed text to set.
  void AddList(const QString& property, std::function<QStringList()> values, std::function<QString()> shown,
               std::function<void(const QString&)> set);
  void AddText(const QString& property, std::function<QString()> shown, std::function<void(const QString&)> set);
  // Every row shows its setting again (one setting may change another).
  void ShowValues();

  TComponent& m_module;
  TOVPanelRunner m_run;
  std::function<void()> m_modified;
  QFormLayout* m_rows;
  std::vector<std::function<void()>> m_shows;
  TOVLocaleIDValues m_locales;
};
