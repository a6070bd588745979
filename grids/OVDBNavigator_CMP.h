#pragma once
// The record navigator: ten buttons acting on a data source's dataset and,
// with ShowRules, a list of rule groups; with a group chosen, the movement
// buttons jump to the records that satisfy it.

#include <array>
#include <memory>

#include "grids/OVDBNavigatorRules_O.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StringLists.h"

class TCustomDBGrid;
class TOVDBNavigator;

enum TOVNavigatorDirection { ovndForward, ovndBackward };
using TOVEvaluateRulesEvent = std::function<void(TObject* sender, bool& evaluate)>;

class OVORVANE20_EXPORT TOVNavDataLink : public TDataLink {
  OV_CLASS(TOVNavDataLink, TDataLink)
 public:
  explicit TOVNavDataLink(TOVDBNavigator* navigator) : m_navigator(navigator) {}
  void Forget() { m_navigator = nullptr; }

 protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;

 private:
  TOVDBNavigator* m_navigator;
};

class OVORVANE20_EXPORT TOVDBNavigator : public TCustomPanel {
  OV_CLASS(TOVDBNavigator, TCustomPanel)
 public:
  explicit TOVDBNavigator(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBNavigator() override;

  bool ShowRules() const { return m_showRules; }
  void SetShowRules(bool value);
  TOVDBNavigatorRules& Rules() const { return *m_rules; }
  TDataSource* DataSource() const { return m_dataLink->DataSource(); }
  void SetDataSource(TDataSource* source);
  TDataSet* GetDataSet() const;
  TCustomDBGrid* Grid() const { return m_grid; }
  void SetGrid(TCustomDBGrid* grid);
  bool Flat() const { return m_flat; }
  void SetFlat(bool value);
  // Line i, when not empty, replaces the hint of button i.
  TStringList& Hints() const { return *m_hints; }
  bool ConfirmDelete() const { return m_confirmDelete; }
  void SetConfirmDelete(bool value) { m_confirmDelete = value; }
  int ButtonSize() const { return m_buttonSize; }
  void SetButtonSize(int value);
  TNavButtonSet VisibleButtons() const { return m_visibleButtons; }
  void SetVisible(TNavButtonSet buttons);
  TNavButton& Button(TNavigateBtn index) const { return *m_buttons[size_t(index)]; }
  TComboBox& RuleGroupList() const { return *m_ruleList; }
  TPoint ButtonSizePoint() const { return m_sizePoint; }
  int LastRuleRecord() const { return m_lastRuleRecord; }

  void EnabledRulesGroup(const QString& ruleName, bool enabled);
  bool HaveCurrentRules() const;
  void UpdateRuleGroup(bool selectNone);
  void SetNavigatorControlState(bool upEnabled, bool downEnabled);
  bool NavigateToRecord(TOVNavigatorDirection direction, bool fromEnd, bool force);
  bool EvaluateRules();
  static OleVariant GetFieldValue(TDataSet* dataSet, const QString& fieldName);

  // The button actions.
  void BtnClick(TNavigateBtn index);
  void FirstRecord(TDataSet* dataSet);
  void PriorRecord(TDataSet* dataSet);
  void NextRecord(TDataSet* dataSet);
  void LastRecord(TDataSet* dataSet);
  void RefreshRecord(TDataSet* dataSet);

  void DataChanged();
  void EditingChanged();
  void ActiveChanged();

  void KeyDown(uint16_t& key, TShiftState shift) override;

  ENavClick BeforeAction;
  ENavClick OnClick;
  TNotifyEvent BeforeRuleChange;
  TOVEvaluateRulesEvent BeforeEvaluateRules;
  TNotifyEvent OnNewRuleRecord;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateButtons();
  void InitHints();
  void Layout(int width, int height);
  void RelayOut();
  void RuleChange();
  void RefreshRules();
  bool Designing() const { return ComponentState().testFlag(csDesigning); }
  bool Loading() const { return ComponentState().testFlag(csLoading); }

  std::unique_ptr<TOVDBNavigatorRules> m_rules;
  std::unique_ptr<TOVNavDataLink> m_dataLink;
  TNavButtonSet m_visibleButtons;
  TPoint m_sizePoint{12, 12};
  int m_focusedButton = 0;
  TPanel* m_buttonsPanel;
  TPanel* m_rulesPanel;
  TComboBox* m_ruleList;
  int m_lastRuleRecord = -1;
  std::array<TNavButton*, 10> m_buttons{};
  std::unique_ptr<TStringList> m_hints;
  TCustomDBGrid* m_grid = nullptr;
  bool m_showRules = false;
  bool m_flat = true;
  bool m_confirmDelete = false;
  int m_buttonSize = 0;
  bool m_layingOut = false;
};
