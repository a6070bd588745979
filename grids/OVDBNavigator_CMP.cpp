#include "grids/OVDBNavigator_CMP.h"

#include <QtGui/QResizeEvent>
#include <algorithm>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Resources.h"

namespace {

constexpr int32_t SFirstHint = 14645;  // to 14654, in button order
constexpr int32_t SDeleteRecordQuestion = 14655;
constexpr int32_t SNoRuleGroup = 14706;
constexpr const char* ButtonNames[10] = {"FIRST", "PRIOR", "NEXT", "LAST", "INSERT",
                                         "DELETE", "EDIT", "POST", "CANCEL", "REFRESH"};

QString NoRuleGroup() { return GetResMsg(SNoRuleGroup); }

}  // namespace

// ---- TOVNavDataLink

void TOVNavDataLink::EditingChanged() {
  if (m_navigator) m_navigator->EditingChanged();
}

void TOVNavDataLink::DataSetChanged() {
  if (m_navigator) m_navigator->DataChanged();
}

void TOVNavDataLink::ActiveChanged() {
  if (m_navigator) m_navigator->ActiveChanged();
}

// ---- TOVDBNavigator

TOVDBNavigator::TOVDBNavigator(TComponent* owner, QWidget* parent)
    : TCustomPanel(owner, parent),
      m_rules(std::make_unique<TOVDBNavigatorRules>(this)),
      m_buttonsPanel(new TPanel(this, this)),
      m_rulesPanel(new TPanel(this, this)),
      m_ruleList(new TComboBox(this, m_rulesPanel)) {
  for (TPanel* panel : {m_buttonsPanel, m_rulesPanel}) {
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
  }
  m_buttonsPanel->SetBounds(0, 0, 120, 14);
  m_ruleList->SetStyle(csDropDownList);
  m_ruleList->move(2, 0);
  m_ruleList->setFocusPolicy(Qt::NoFocus);
  m_ruleList->OnChange = [this](TObject*) { RuleChange(); };
  m_rulesPanel->setVisible(false);
  m_dataLink = std::make_unique<TOVNavDataLink>(this);
  m_visibleButtons = {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
  m_hints = std::make_unique<TStringList>();
  m_hints->OnChange = [this](TObject*) { InitHints(); };
  CreateButtons();
  InitHints();
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  setFocusPolicy(Qt::NoFocus);
  resize(140, 14);
  ActiveChanged();
}

TOVDBNavigator::~TOVDBNavigator() {
  m_dataLink->Forget();
  m_dataLink->SetDataSource(nullptr);
}

void TOVDBNavigator::CreateButtons() {
  for (int i = 0; i < 10; ++i) {
    auto* button = new TNavButton(this, m_buttonsPanel);
    const auto index = TNavigateBtn(i);
    button->SetIndex(index);
    button->SetFlat(m_flat);
    button->SetGlyph(LoadLibraryBitmap(QStringLiteral("OVDBN_%1").arg(QLatin1String(ButtonNames[i]))));
    button->SetRepeatsWhileHeld(index == nbPrior || index == nbNext);
    button->setFocusPolicy(Qt::NoFocus);
    button->SetBounds(i * 12, 0, 12, 12);
    button->setVisible(m_visibleButtons.Contains(index));
    button->OnClick = [this, index](TObject*) { BtnClick(index); };
    button->OnMouseDown = [this, index](TObject*) {
      m_focusedButton = index;
      if (focusPolicy() != Qt::NoFocus) setFocus();
    };
    m_buttons[size_t(i)] = button;
  }
}

void TOVDBNavigator::InitHints() {
  for (int i = 0; i < 10; ++i) {
    QString hint = GetResMsg(SFirstHint + i);
    if (i < m_hints->Count() && !m_hints->Strings(i).isEmpty()) hint = m_hints->Strings(i);
    m_buttons[size_t(i)]->setToolTip(hint);
  }
}

void TOVDBNavigator::Loaded() {
  TCustomPanel::Loaded();
  InitHints();
  RelayOut();
  UpdateRuleGroup(true);
  ActiveChanged();
}

void TOVDBNavigator::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == DataSource()) SetDataSource(nullptr);
  if (component == m_grid) m_grid = nullptr;
}

void TOVDBNavigator::SetDataSource(TDataSource* source) {
  m_dataLink->SetDataSource(source);
  if (source) source->FreeNotification(this);
  if (!Loading()) ActiveChanged();
}

TDataSet* TOVDBNavigator::GetDataSet() const { return DataSource() ? DataSource()->DataSet() : nullptr; }

void TOVDBNavigator::SetGrid(TCustomDBGrid* grid) {
  m_grid = grid;
  if (grid) grid->FreeNotification(this);
}

void TOVDBNavigator::SetFlat(bool value) {
  m_flat = value;
  for (TNavButton* button : m_buttons) button->SetFlat(value);
}

void TOVDBNavigator::SetShowRules(bool value) {
  m_showRules = value;
  if (m_buttonSize == 0) m_sizePoint = value ? TPoint{21, 21} : TPoint{12, 12};
  m_rulesPanel->setVisible(value);
  RelayOut();
}

void TOVDBNavigator::SetButtonSize(int value) {
  if (value == 0) {
    const int size = m_showRules ? 21 : 14;
    m_sizePoint = {size, size};
  } else if (value <= 12) {
    value = 12;
  } else {
    m_sizePoint = {value, value};
  }
  m_buttonSize = std::max(value, 0);
  RelayOut();
}

void TOVDBNavigator::SetVisible(TNavButtonSet buttons) {
  m_visibleButtons = buttons;
  for (int i = 0; i < 10; ++i) m_buttons[size_t(i)]->setVisible(buttons.Contains(TNavigateBtn(i)));
  RelayOut();
  update();
}

void TOVDBNavigator::RelayOut() {
  if (!Loading()) Layout(width(), height());
}

void TOVDBNavigator::resizeEvent(QResizeEvent* event) {
  TCustomPanel::resizeEvent(event);
  if (!Loading()) Layout(event->size().width(), event->size().height());
}

void TOVDBNavigator::Layout(int width, int height) {
  if (m_layingOut) return;
  m_layingOut = true;
  const int count = std::max(m_visibleButtons.Size(), 1);
  int total = m_showRules ? count * m_sizePoint.X : std::max(width, count * m_sizePoint.X);
  const int buttonWidth = total / count;
  const int panelHeight = m_showRules ? 21 : std::max(height, m_sizePoint.Y);
  const int buttonHeight = m_showRules ? m_sizePoint.Y : panelHeight;
  const int top = std::max((panelHeight - buttonHeight) / 2, 0);
  if (Align() == alNone) total = count * buttonWidth;
  const int remainder = total - count * buttonWidth;
  int counter = count / 2;
  int x = 0;
  for (int i = 0; i < 10; ++i) {
    TNavButton* button = m_buttons[size_t(i)];
    if (!m_visibleButtons.Contains(TNavigateBtn(i))) {
      button->SetBounds(width + 1, top, buttonWidth, buttonHeight);
      continue;
    }
    int extra = 0;
    counter -= remainder;
    if (counter < 0) {
      counter += count;
      extra = 1;
    }
    button->SetBounds(x, top, buttonWidth + extra, buttonHeight);
    x += buttonWidth + extra;
  }
  const int navigatorWidth = m_showRules ? total + std::max(width - total, 140) : total;
  m_buttonsPanel->SetBounds(0, 0, total, panelHeight);
  m_rulesPanel->SetBounds(total, 0, navigatorWidth - total, panelHeight);
  int listWidth = m_rulesPanel->width();
  if (listWidth < 142) listWidth = 140;
  else if (listWidth > 202) listWidth = 200;
  m_ruleList->SetBounds(2, 0, listWidth, m_ruleList->height());
  resize(navigatorWidth, panelHeight);
  m_layingOut = false;
}

// ---- Buttons

void TOVDBNavigator::BtnClick(TNavigateBtn index) {
  auto clicked = [&] {
    if (OnClick && !Designing()) OnClick(this, index);
  };
  TDataSet* dataSet = GetDataSet();
  if (!dataSet || !DataSource() || DataSource()->State() == dsInactive) {
    clicked();
    return;
  }
  try {
    if (BeforeAction && !Designing()) BeforeAction(this, index);
    switch (index) {
      case nbFirst: FirstRecord(dataSet); break;
      case nbPrior: PriorRecord(dataSet); break;
      case nbNext: NextRecord(dataSet); break;
      case nbLast: LastRecord(dataSet); break;
      case nbInsert:
        dataSet->Insert();
        if (m_grid) {
          m_grid->setFocus();
          if (m_grid->Columns().Count() > 0) m_grid->SetSelectedIndex(0);
        }
        break;
      case nbDelete:
        if (m_confirmDelete &&
            LocMessageDlg(GetResMsg(SDeleteRecordQuestion), mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}, 0) ==
                mrCancel)
          break;
        dataSet->Delete();
        break;
      case nbEdit: dataSet->Edit(); break;
      case nbPost: dataSet->Post(); break;
      case nbCancel: dataSet->Cancel(); break;
      case nbRefresh: RefreshRecord(dataSet); break;
    }
  } catch (...) {
    clicked();
    throw;
  }
  clicked();
}

void TOVDBNavigator::FirstRecord(TDataSet* dataSet) {
  if (!HaveCurrentRules()) return dataSet->First();
  NavigateToRecord(ovndForward, true, false);
  SetNavigatorControlState(false, true);
}

void TOVDBNavigator::PriorRecord(TDataSet* dataSet) {
  if (!HaveCurrentRules()) return dataSet->Prior();
  SetNavigatorControlState(NavigateToRecord(ovndBackward, false, false), true);
}

void TOVDBNavigator::NextRecord(TDataSet* dataSet) {
  if (!HaveCurrentRules()) return dataSet->Next();
  SetNavigatorControlState(true, NavigateToRecord(ovndForward, false, false));
}

void TOVDBNavigator::LastRecord(TDataSet* dataSet) {
  if (!HaveCurrentRules()) return dataSet->Last();
  NavigateToRecord(ovndBackward, true, false);
  SetNavigatorControlState(true, false);
}

void TOVDBNavigator::RefreshRecord(TDataSet* dataSet) {
  if (!HaveCurrentRules()) return dataSet->Refresh();
  RefreshRules();
}

void TOVDBNavigator::RefreshRules() { SetNavigatorControlState(false, NavigateToRecord(ovndForward, true, true)); }

void TOVDBNavigator::SetNavigatorControlState(bool upEnabled, bool downEnabled) {
  Button(nbFirst).setEnabled(upEnabled);
  Button(nbPrior).setEnabled(upEnabled);
  Button(nbNext).setEnabled(downEnabled);
  Button(nbLast).setEnabled(downEnabled);
}

// ---- Rules

bool TOVDBNavigator::HaveCurrentRules() const {
  return m_showRules && m_ruleList->ItemIndex() >= 0 && m_ruleList->Text() != NoRuleGroup();
}

bool TOVDBNavigator::NavigateToRecord(TOVNavigatorDirection direction, bool fromEnd, bool force) {
  TDataSet* dataSet = GetDataSet();
  if (!dataSet) return false;
  dataSet->DisableControls();
  bool result = false;
  try {
    const int start = dataSet->RecNo();
    const TBookmark startMark = dataSet->GetBookmark();
    const bool forward = direction == ovndForward;
    if (fromEnd) forward ? dataSet->First() : dataSet->Last();
    else forward ? dataSet->Next() : dataSet->Prior();
    int found = -1;
    while (forward ? !dataSet->Eof() : !dataSet->Bof()) {
      if (EvaluateRules()) {
        found = dataSet->RecNo();
        break;
      }
      forward ? dataSet->Next() : dataSet->Prior();
    }
    if (found >= 0 && (force || found != start)) {
      result = true;
      m_lastRuleRecord = found;
      if (OnNewRuleRecord) OnNewRuleRecord(this);
    } else {
      dataSet->GotoBookmark(startMark);
      MessageBeep();
    }
  } catch (...) {
    dataSet->EnableControls();
    throw;
  }
  dataSet->EnableControls();
  return result;
}

bool TOVDBNavigator::EvaluateRules() {
  TDataSet* dataSet = GetDataSet();
  if (!HaveCurrentRules() || !dataSet) return true;
  bool evaluate = true;
  if (BeforeEvaluateRules) BeforeEvaluateRules(this, evaluate);
  if (!evaluate) return false;
  const QString group = m_ruleList->Text();
  bool result = true;
  for (int i = 0; i < m_rules->Count(); ++i) {
    const TOVDBNavigatorRule* rule = m_rules->GetItems(i);
    if (!rule->Enabled() || rule->Caption() != group) continue;
    const OleVariant a = GetFieldValue(dataSet, rule->Field());
    if (a.IsNull()) {
      result = false;
    } else {
      const OleVariant b = rule->ValueField().isEmpty() ? rule->Value() : GetFieldValue(dataSet, rule->ValueField());
      result = TestRule(rule->Condition(), a, b);
    }
    if (result == (rule->RulesTest() == ovctOR)) return result;
  }
  return result;
}

OleVariant TOVDBNavigator::GetFieldValue(TDataSet* dataSet, const QString& fieldName) {
  TField* field = dataSet->FieldByName(fieldName);
  if (field->IsNull()) return OleVariant::Null();
  return AsFieldType(field->AsVariant(), field->DataType());
}

void TOVDBNavigator::UpdateRuleGroup(bool selectNone) {
  QStringList groups;
  m_rules->GetRuleGroupList(groups);
  m_ruleList->Items().Clear();
  m_ruleList->Items().Add(NoRuleGroup());
  for (const QString& group : groups) m_ruleList->Items().Add(group);
  m_ruleList->SetItemIndex(selectNone ? 0 : -1);
}

void TOVDBNavigator::RuleChange() {
  if (BeforeRuleChange) BeforeRuleChange(this);
  if (HaveCurrentRules()) RefreshRules();
  else DataChanged();
}

void TOVDBNavigator::EnabledRulesGroup(const QString& ruleName, bool enabled) {
  if (m_rules->Count() == 0) return;
  const TOVDBNavigatorRule* named = m_rules->GetRuleByName(ruleName);
  const QString group = named ? named->Caption() : QString();
  if (named)
    for (int i = 0; i < m_rules->Count(); ++i)
      if (m_rules->GetItems(i)->Caption() == group) m_rules->GetItems(i)->SetEnabled(enabled);
  const QString previous = m_ruleList->Text();
  UpdateRuleGroup(previous == NoRuleGroup() || (named && previous == group));
}

// ---- Button states

void TOVDBNavigator::DataChanged() {
  TDataSet* dataSet = GetDataSet();
  const bool active = isEnabled() && m_dataLink->Active() && dataSet;
  if (HaveCurrentRules()) {
    SetNavigatorControlState(false, false);
  } else {
    SetNavigatorControlState(active && !dataSet->Bof(), active && !dataSet->Eof());
  }
  const bool modify = active && dataSet->CanModify();
  Button(nbDelete).setEnabled(modify && !(dataSet->Bof() && dataSet->Eof()));
  Button(nbInsert).setEnabled(modify);
}

void TOVDBNavigator::EditingChanged() {
  TDataSet* dataSet = GetDataSet();
  const bool modify = isEnabled() && m_dataLink->Active() && dataSet && dataSet->CanModify();
  const bool editing = m_dataLink->Editing();
  Button(nbInsert).setEnabled(modify);
  Button(nbEdit).setEnabled(modify && !editing);
  Button(nbPost).setEnabled(modify && editing);
  Button(nbCancel).setEnabled(modify && editing);
  Button(nbRefresh).setEnabled(modify);
}

void TOVDBNavigator::ActiveChanged() {
  if (isEnabled() && m_dataLink->Active()) {
    DataChanged();
    EditingChanged();
  } else {
    for (TNavButton* button : m_buttons) button->setEnabled(false);
  }
}

void TOVDBNavigator::changeEvent(QEvent* event) {
  TCustomPanel::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && !Loading()) ActiveChanged();
}

// ---- Keys

void TOVDBNavigator::KeyDown(uint16_t& key, TShiftState shift) {
  auto step = [&](int delta) {
    for (int i = m_focusedButton + delta; i >= 0 && i < 10; i += delta)
      if (m_visibleButtons.Contains(TNavigateBtn(i))) return i;
    return m_focusedButton;
  };
  switch (key) {
    case VK_LEFT: m_focusedButton = step(-1); break;
    case VK_RIGHT: m_focusedButton = step(1); break;
    case VK_SPACE:
      if (Button(TNavigateBtn(m_focusedButton)).isEnabled()) Button(TNavigateBtn(m_focusedButton)).Click();
      break;
    default:
      TCustomPanel::KeyDown(key, shift);
      return;
  }
  key = 0;
}
