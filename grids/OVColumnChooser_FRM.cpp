/*
 * Shows the columns of one layout as a check list in which the user reorders and ticks rows. The
 * caller fills the list and then calls InitToolBar, which selects the first row and sets the
 * buttons. Button clicks and drops both end in MoveItem, while ticks run through OnChanged and on
 * to OnCanApply. Nothing here writes to the layout or the grid: the order and the states stay in
 * the list until they are read from it.
 */
#include "grids/OVColumnChooser_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVCheckList_CMP.h"
#include "grids/OVDBGridChooser_FRM.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// A tool bar whose buttons stand in a column.
class TVerticalToolBar : public TToolBar {
 public:
  using TToolBar::TToolBar;

 protected:
  void AlignControls(TControl* control, TRect& rect) override {
    // The inherited alignment runs first, as it would otherwise undo the column set up below.
    TToolBar::AlignControls(control, rect);
    int top = rect.Top;
    for (int i = 0; i < ButtonCount(); ++i) {
      TToolButton* button = Buttons(i);
      // A button that was merely never shown counts as hidden in Qt too, so the explicit flag is
      // asked as well. Without it, buttons aligned before their first show would get no place.
      if (button->isHidden() && button->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
      button->setGeometry(rect.Left, top, ButtonWidth(), ButtonHeight());
      top += ButtonHeight();
    }
  }
};

TToolButton* ToolButton(TForm* form, TToolBar* bar, const QString& name, TOVColumnChooserImage image) {
  auto* button = new TToolButton(form, bar);
  button->SetName(name);
  button->SetImageIndex(image);
  // Buttons start disabled; InitToolBar switches on those that have something to do.
  button->setEnabled(false);
  return button;
}

TPanel* BarePanel(TForm* form, QWidget* parent, const QString& name) {
  auto* panel = new TPanel(form, parent);
  panel->SetName(name);
  // In the VCL, naming a panel can also set its caption, so the caption is cleared after the name
  // is set.
  panel->SetCaption(QString());
  panel->SetBevelOuter(bvNone);
  return panel;
}

}  // namespace

// Members are built in the order of their declaration, whatever the order here, so each panel must
// be declared before the controls placed in it.
TOVColumnChooserForm::TOVColumnChooserForm(TComponent* owner, QWidget* parent)
    : TForm(owner, parent),
      m_captionPanel(BarePanel(this, this, QStringLiteral("CaptionPanel"))),
      m_columnListLbl(new TLabel(this, m_captionPanel)),
      m_columnChkLst(new TOVCheckList(this, this)),
      m_toolPanel(BarePanel(this, this, QStringLiteral("ToolPanel"))),
      m_toolBar(new TVerticalToolBar(this, m_toolPanel)),
      m_moveUpTlBtn(ToolButton(this, m_toolBar, QStringLiteral("MoveUpTlBtn"), ovciMoveUp)),
      m_moveDownTlBtn(ToolButton(this, m_toolBar, QStringLiteral("MoveDownTlBtn"), ovciMoveDown)),
      m_checkAllTlBtn(ToolButton(this, m_toolBar, QStringLiteral("CheckAllTlBtn"), ovciCheckAll)),
      m_uncheckAllTlBtn(ToolButton(this, m_toolBar, QStringLiteral("UncheckAllTlBtn"), ovciUncheckAll)) {
  SetBorderStyle(bsNone);
  resize(342, 223);

  m_captionPanel->SetBounds(0, 0, 342, 23);
  m_captionPanel->SetAlign(alTop);
  m_columnListLbl->SetName(QStringLiteral("ColumnListLbl"));
  m_columnListLbl->SetBounds(4, 5, 334, 13);
  // The bounds fill the form's 342 by 223: 309 + 33 is the width, and 23 + 200 is the height below
  // the caption panel.
  m_toolPanel->SetBounds(309, 23, 33, 200);
  m_toolPanel->SetAlign(alRight);
  m_toolBar->SetName(QStringLiteral("ToolBar"));
  m_toolBar->SetAlign(alClient);
  m_toolBar->SetFlat(true);
  m_toolBar->SetButtonSize(25, 25);
  // A border of 4 on both sides leaves 33 - 8 = 25, the width of one button.
  m_toolPanel->SetBorderWidth(4);
  m_columnChkLst->SetName(QStringLiteral("ColumnChkLst"));
  m_columnChkLst->SetItemHeight(16);
  m_columnChkLst->SetDragMode(dmAutomatic);
  m_columnChkLst->SetAlign(alClient);

  auto focusList = [this](TObject*) { m_columnChkLst->setFocus(); };
  m_captionPanel->OnClick = focusList;
  m_columnListLbl->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) m_columnChkLst->setFocus();
  };
  m_moveUpTlBtn->OnClick = [this](TObject*) { MoveCheckListItem(-1); };
  m_moveDownTlBtn->OnClick = [this](TObject*) { MoveCheckListItem(1); };
  m_checkAllTlBtn->OnClick = [this](TObject*) { CheckButtonClick(cbChecked); };
  m_uncheckAllTlBtn->OnClick = [this](TObject*) { CheckButtonClick(cbUnchecked); };
  m_columnChkLst->OnClick = [this](TObject*) { EnableMoveButtons(); };
  m_columnChkLst->OnChanged = [this](TObject*) {
    EnableCheckButtons();
    CanApplyChanged();
  };
  m_columnChkLst->OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
    ListDragOver(source, x, y, accept);
  };
  m_columnChkLst->OnDragDrop = [this](TObject*, TObject* source, int x, int y) { ListDragDrop(source, x, y); };
}

TOVColumnChooserForm::~TOVColumnChooserForm() = default;

void TOVColumnChooserForm::SetImages(TCustomImageList* images, TCustomImageList* disabledImages) {
  m_toolBar->SetImages(images);
  m_toolBar->SetDisabledImages(disabledImages);
}

void TOVColumnChooserForm::InitToolBar() {
  // In an empty list nothing is selected and all four buttons end up disabled.
  if (m_columnChkLst->count() > 0) m_columnChkLst->SetItemIndex(0);
  EnableMoveButtons();
  EnableCheckButtons();
}

void TOVColumnChooserForm::EnableMoveButtons() {
  const int selected = m_columnChkLst->ItemIndex();
  m_moveUpTlBtn->setEnabled(selected > 0);
  // In a list of 3 rows, row 2 can only move up and row 0 only down. Without a selection both
  // buttons are off.
  m_moveDownTlBtn->setEnabled(selected >= 0 && selected < m_columnChkLst->count() - 1);
}

void TOVColumnChooserForm::EnableCheckButtons() {
  // Each button is on while some enabled row still differs from its state, so a mixed list has
  // both on.
  m_checkAllTlBtn->setEnabled(!CheckListVerifyAll(cbChecked));
  m_uncheckAllTlBtn->setEnabled(!CheckListVerifyAll(cbUnchecked));
}

// Locked rows do not count, as the user cannot change them. An empty or fully locked list passes
// for either state.
bool TOVColumnChooserForm::CheckListVerifyAll(TCheckBoxState state) const {
  for (int i = 0; i < m_columnChkLst->count(); ++i)
    if (m_columnChkLst->ItemEnabled(i) && m_columnChkLst->ItemState(i) != state) return false;
  return true;
}

// Locked rows count here, unlike in CheckListVerifyAll.
bool TOVColumnChooserForm::HasCheckedItem() const {
  for (int i = 0; i < m_columnChkLst->count(); ++i)
    if (m_columnChkLst->ItemChecked(i)) return true;
  return false;
}

void TOVColumnChooserForm::CheckListChangeAll(TCheckBoxState state) {
  // The handler is taken off so that OnChanged does not run for single rows, and the guard puts it
  // back even on an exception. It is cleared explicitly because a moved-from function is left in
  // an unspecified state.
  TNotifyEvent onChanged = std::move(m_columnChkLst->OnChanged);
  m_columnChkLst->OnChanged = nullptr;
  auto restore = qScopeGuard([&] { m_columnChkLst->OnChanged = std::move(onChanged); });
  m_columnChkLst->SetStateForAllItems(state, false);
}

void TOVColumnChooserForm::CheckButtonClick(TCheckBoxState state) {
  CheckListChangeAll(state);
  // With OnChanged held back, the notice to the owner and the button states have to be given here,
  // once for the whole list.
  CanApplyChanged();
  m_checkAllTlBtn->setEnabled(state != cbChecked);
  m_uncheckAllTlBtn->setEnabled(state == cbChecked);
}

void TOVColumnChooserForm::CanApplyChanged() {
  if (OnCanApply) OnCanApply();
}

// Both rows must exist, which the callers check. The target is the final place: moving row 0 of A,
// B, C to 2 gives B, C, A. State and lock are read before the move and set again afterwards, so
// they travel with the row.
void TOVColumnChooserForm::MoveItem(int from, int to) {
  TOVCheckList& list = *m_columnChkLst;
  const TCheckBoxState state = list.ItemState(from);
  const bool enabled = list.ItemEnabled(from);
  list.Items().Move(from, to);
  QListWidgetItem* item = list.item(to);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  list.SetItemState(to, state);
  list.SetItemEnabled(to, enabled);
  // The moved row stays selected, so repeated clicks carry it further.
  list.SetItemIndex(to);
  EnableMoveButtons();
}

void TOVColumnChooserForm::MoveCheckListItem(int delta) {
  const int from = m_columnChkLst->ItemIndex();
  const int to = from + delta;
  // The test of from is needed as well: without a selection, -1 + 1 gives the valid row 0.
  if (from < 0 || to < 0 || to >= m_columnChkLst->count()) return;
  MoveItem(from, to);
}

void TOVColumnChooserForm::ListDragOver(TObject* source, int x, int y, bool& accept) {
  const int over = m_columnChkLst->ItemAtPos({x, y}, true);
  // Drags from other controls and drops on the selected row itself are refused. Empty space below
  // the rows is accepted.
  accept = source == m_columnChkLst && over != m_columnChkLst->ItemIndex();
}

void TOVColumnChooserForm::ListDragDrop(TObject* source, int x, int y) {
  const int from = m_columnChkLst->ItemIndex();
  if (source != m_columnChkLst || from < 0) return;
  int to = m_columnChkLst->ItemAtPos({x, y}, true);
  // A drop below the rows means the end: in a list of 5, row 1 goes to 4, while row 4 is already
  // there and is not moved.
  if (to < 0) to = m_columnChkLst->count() - 1;
  if (to != from) MoveItem(from, to);
}
