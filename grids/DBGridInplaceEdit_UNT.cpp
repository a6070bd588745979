/*
 * Edits the text of a grid cell in place and, depending on the column, adds a button at the right
 * edge that opens a pick list, a lookup list or the grid's own edit action. UpdateContents picks
 * the style from the selected column and SetEditStyle applies it; painting, hit tests and keys
 * then follow that style. DropDown fills and shows one of two popup lists, and CloseUp hides it
 * and, if accepted, writes the choice to the data set. The popups do not take the focus: the
 * editor keeps it and passes keys on to the open list.
 */
#include "grids/DBGridInplaceEdit_UNT.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <algorithm>

#include "platform/vcl/Clock.h"

// ---- TPopupListbox

TPopupListbox::TPopupListbox(TComponent* owner) : TControlOf<QListWidget>(owner) {
  // Never the active window: a click on it leaves the focus with the editor.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setFrameShape(QFrame::Box);
  // Keys keep going to the editor, whose KeyDown and KeyPress drive the list; if the list took the
  // focus, the editor's focusOutEvent would close it.
  setFocusPolicy(Qt::NoFocus);
}

TPopupListbox::~TPopupListbox() = default;

// Incremental search over the entries. Keys typed within two seconds of each other build one
// prefix: "b" then "e" looks for "be", but after a longer pause just for "e". Backspace drops the
// whole prefix and leaves the selection alone.
void TPopupListbox::SearchKey(QChar key) {
  if (key == QChar('\b')) {
    m_searchText.clear();
    return;
  }
  if (!key.isPrint()) return;
  const uint32_t now = GetTickCount();
  if (now - m_searchTickCount > 2000) m_searchText.clear();
  m_searchTickCount = now;
  // At 32 characters the prefix stops growing, though the key still renews the time and repeats
  // the search. Without a match the current row stays and the prefix is kept.
  if (m_searchText.length() < 32) m_searchText += key;
  for (int row = 0; row < count(); ++row)
    if (item(row)->text().startsWith(m_searchText, Qt::CaseInsensitive)) {
      setCurrentRow(row);
      return;
    }
}

// ---- TCustomDBGridInplaceEdit

TCustomDBGridInplaceEdit::TCustomDBGridInplaceEdit(TCustomDBGrid* grid)
    : TInplaceEdit(grid), m_dbGrid(grid), m_buttonWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)) {}

TCustomDBGridInplaceEdit::~TCustomDBGridInplaceEdit() = default;

TColumn* TCustomDBGridInplaceEdit::SelectedColumn() const {
  // The index can be out of range, for instance when there are no columns, so callers have to
  // handle null.
  const int index = m_dbGrid->SelectedIndex();
  return index >= 0 && index < m_dbGrid->Columns().Count() ? m_dbGrid->Columns()[index] : nullptr;
}

void TCustomDBGridInplaceEdit::SetEditStyle(TEditStyle style) {
  // Done before the early return, because two columns can share a style and still differ in being
  // read-only.
  if (TColumn* column = SelectedColumn()) SetReadOnly(column->ReadOnly());
  if (style == m_editStyle) return;
  // An open list belongs to the old style and is closed without taking its choice.
  if (m_listVisible) CloseUp(false);
  m_editStyle = style;
  BoundsChanged();
  update();
}

// Chooses the style before calling the base class and applies it afterwards, so the read-only
// state and margins set by SetEditStyle are the ones that remain.
void TCustomDBGridInplaceEdit::UpdateContents() {
  TEditStyle style = esSimple;
  if (TColumn* column = SelectedColumn()) {
    TField* field = column->Field();
    TDataLink& link = m_dbGrid->DataLink();
    if (column->ButtonStyle() == cbsEllipsis) {
      style = esEllipsis;
    } else if (column->ButtonStyle() == cbsAuto && field && field->FieldKind() == fkLookup) {
      // Choosing from a lookup list changes the key field and not the lookup field itself, so the
      // key has to exist and be modifiable; otherwise the cell stays a plain editor.
      TField* key = field->DataSet() ? field->DataSet()->FindField(field->KeyFields()) : nullptr;
      if (key && key->CanModify() && !column->ExplicitReadOnly() && !m_dbGrid->GridReadOnly() && link.Active() &&
          !link.ReadOnly())
        style = esDataList;
    } else if (column->ButtonStyle() == cbsAuto && !column->PickList().isEmpty() && !column->ReadOnly()) {
      style = esPickList;
    }
  }
  TInplaceEdit::UpdateContents();
  SetEditStyle(style);
}

// Empty for the simple style, which makes the hit tests fail and PaintWindow draw no button. With
// a width of 100 and a button of 17 it covers x from 83 to 99.
QRect TCustomDBGridInplaceEdit::ButtonRect() const {
  if (m_editStyle == esSimple) return {};
  return QRect(width() - m_buttonWidth, 0, m_buttonWidth, height());
}

void TCustomDBGridInplaceEdit::BoundsChanged() {
  // The right margin keeps the text from running under the button.
  setTextMargins(0, 0, m_editStyle == esSimple ? 0 : m_buttonWidth, 0);
}

void TCustomDBGridInplaceEdit::PaintWindow(QPaintEvent* event) {
  TInplaceEdit::PaintWindow(event);
  const QRect button = ButtonRect();
  if (button.isEmpty()) return;
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.rect = button;
  option.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  if (m_editStyle == esEllipsis) {
    // Three small black squares.
    const int size = std::max(button.height() / 8, 1);
    // For a button 24 high the squares are 3 wide and start 6 apart, at 7 and 1 left of the centre
    // and 5 right of it, which keeps the group centred. A pressed button shifts them by one pixel.
    const int gap = size * 2;
    const int x = button.center().x() - size / 2 - gap;
    const int y = button.center().y() - size / 2 + (m_pressed ? 1 : 0);
    for (int i = 0; i < 3; ++i) painter.fillRect(x + i * gap + (m_pressed ? 1 : 0), y, size, size, Qt::black);
  } else {
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    const bool hasList = m_editStyle == esDataList || (SelectedColumn() && !SelectedColumn()->PickList().isEmpty());
    // The arrow is drawn disabled when there are no entries to offer.
    if (!hasList) arrow.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
  }
}

void TCustomDBGridInplaceEdit::DropDown() {
  if (m_listVisible || m_editStyle == esSimple || m_editStyle == esEllipsis) return;
  TColumn* column = SelectedColumn();
  TField* field = column ? column->Field() : nullptr;
  if (!field) return;
  QListWidget* list = nullptr;
  int rows = 0;
  if (m_editStyle == esPickList) {
    // Created on first use and then kept, so the click handler is connected once; connecting on
    // each drop would run CloseUp several times for one click.
    if (!m_pickList) {
      m_pickList = std::make_unique<TPopupListbox>(nullptr);
      AcceptOnClick(m_pickList.get());
    }
    m_pickList->clear();
    m_pickList->addItems(column->PickList());
    const QList<QListWidgetItem*> current =
        field->IsNull() ? QList<QListWidgetItem*>() : m_pickList->findItems(field->Text(), Qt::MatchExactly);
    // Row -1 selects nothing, for a null field or a text that is not in the list; accepting then
    // leaves the field unchanged.
    m_pickList->setCurrentRow(current.isEmpty() ? -1 : m_pickList->row(current.front()));
    rows = std::min<int>(column->DropDownRows(), int(column->PickList().size()));
    list = m_pickList.get();
  } else {
    if (!m_dataList) {
      m_dataList = std::make_unique<TPopupDataList>(nullptr);
      AcceptOnClick(m_dataList.get());
    }
    m_dataList->Fill(field->LookupDataSet(), field->LookupKeyFields(), field->LookupResultField());
    m_dataList->SetKeyValue(field->DataSet()->FieldByName(field->KeyFields())->Value());
    rows = std::min(column->DropDownRows(), m_dataList->count());
    list = m_dataList.get();
  }
  // CloseUp and the key handlers use this to tell which list is open.
  m_activeList = list;
  list->setPalette(palette());
  list->setFont(font());
  int width = this->width();
  for (int row = 0; row < list->count(); ++row)
    width = std::max(width, list->fontMetrics().horizontalAdvance(list->item(row)->text()) + 2 * list->frameWidth() + 8);
  // An empty list has no row to measure and the hint is negative, so the height is kept at 1 or
  // more.
  const int rowHeight = std::max(list->sizeHintForRow(0), 1);
  const int height = std::max(rows, 1) * rowHeight + 2 * list->frameWidth();
  QPoint at = mapToGlobal(QPoint(0, this->height()));
  const QScreen* screen = this->screen();
  // Opens above the cell when there is no room below: at y 1000 with a height of 120 the list
  // would end at 1120, past a screen bottom of 1079.
  if (screen && at.y() + height > screen->geometry().bottom()) at = mapToGlobal(QPoint(0, -height));
  list->setGeometry(at.x(), at.y(), width, height);
  list->show();
  m_listVisible = true;
  update();
}

void TCustomDBGridInplaceEdit::AcceptOnClick(QListWidget* list) {
  // A click on an entry chooses it, as Enter does.
  QObject::connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
    // CloseUp reads the current entry, so it has to be set first.
    list->setCurrentItem(item);
    CloseUp(true);
  });
}

void TCustomDBGridInplaceEdit::CloseUp(bool accept) {
  if (!m_listVisible) return;
  // Cleared before hiding, so that a nested call, for example from a focus change, returns at
  // once.
  m_listVisible = false;
  m_activeList->hide();
  update();
  if (!accept) return;
  TColumn* column = SelectedColumn();
  TField* field = column ? column->Field() : nullptr;
  if (!field) return;
  if (m_activeList == m_dataList.get()) {
    TField* key = field->DataSet()->FieldByName(field->KeyFields());
    if (!key->CanModify()) return;
    m_dbGrid->DataSource()->Edit();
    key->SetValue(m_dataList->KeyValue());
  } else if (m_pickList->currentRow() >= 0 && !ReadOnly()) {
    // Copied before Edit, so nothing that Edit sets off can change the chosen text.
    const QString entry = m_pickList->currentItem()->text();
    if (!m_dbGrid->DataLink().Edit()) return;
    field->SetText(entry);
    // Reads the text back from the field, so the editor shows the value as the field presents it.
    SetText(field->Text());
  }
}

void TCustomDBGridInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
  const bool listStyle = m_editStyle == esPickList || m_editStyle == esDataList;
  if (listStyle && shift.Contains(ssAlt) && (key == VK_UP || key == VK_DOWN)) {
    if (m_listVisible) CloseUp(true);
    else DropDown();
    // A key of 0 marks it as handled and stops further processing.
    key = 0;
    return;
  }
  if (m_listVisible) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      CloseUp(key == VK_RETURN);
    } else if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
               key == VK_END) {
      const int step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -8 : key == VK_NEXT ? 8 : 0;
      const int last = m_activeList->count() - 1;
      const int row = key == VK_HOME ? 0 : key == VK_END ? last : m_activeList->currentRow() + step;
      // Page Up from row 3 gives -5 and lands on row 0; Down from -1, with nothing selected, gives
      // row 0 too. The inner max keeps the clamp range valid for an empty list, where last is -1.
      m_activeList->setCurrentRow(std::clamp(row, 0, std::max(last, 0)));
    } else {
      return;  // typed characters reach the list through KeyPress
    }
    key = 0;
    return;
  }
  if (m_editStyle == esEllipsis && key == VK_RETURN && shift.Contains(ssCtrl)) {
    // The key is taken here: no Enter follows it.
    key = 0;
    m_dbGrid->EditButtonClick();
    return;
  }
  TInplaceEdit::KeyDown(key, shift);
}

void TCustomDBGridInplaceEdit::KeyPress(QChar& key) {
  if (m_listVisible) {
    if (m_activeList == m_pickList.get()) m_pickList->SearchKey(key);
    // Characters are swallowed while a list is open, so they cannot alter the text behind it; the
    // lookup list has no search.
    key = QChar();
    return;
  }
  TInplaceEdit::KeyPress(key);
}

void TCustomDBGridInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The second press of a double click is ignored, as it would close the list that the first one
  // opened.
  if (button != mbLeft || !ButtonRect().contains(x, y) || shift.Contains(ssDouble)) return;
  if (m_listVisible) {
    CloseUp(false);
    return;
  }
  m_tracking = true;
  m_pressed = true;
  update();
  // Returns at once for the ellipsis style, whose action waits for MouseUp.
  DropDown();
}

void TCustomDBGridInplaceEdit::MouseMove(TShiftState, int x, int y) {
  setCursor(ButtonRect().contains(x, y) ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (!m_tracking) return;
  // While the mouse is held, the button follows the pointer: it rises when the pointer leaves and
  // sinks when it returns.
  const bool pressed = ButtonRect().contains(x, y);
  if (pressed != m_pressed) {
    m_pressed = pressed;
    update();
  }
}

void TCustomDBGridInplaceEdit::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft || !m_tracking) return;
  // Evaluated before StopTracking clears m_pressed. The action runs last, so the button is already
  // released if its handler takes a while.
  const bool click = m_pressed && m_editStyle == esEllipsis && ButtonRect().contains(x, y);
  StopTracking();
  if (click) m_dbGrid->EditButtonClick();
}

void TCustomDBGridInplaceEdit::StopTracking() {
  m_tracking = false;
  m_pressed = false;
  update();
}

void TCustomDBGridInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on the button does nothing more than the press.
  if (ButtonRect().contains(event->position().toPoint())) return;
  TInplaceEdit::mouseDoubleClickEvent(event);
}

void TCustomDBGridInplaceEdit::focusOutEvent(QFocusEvent* event) {
  // Leaving the editor discards the list's selection; a click inside the popup does not get here,
  // since the popup takes no focus.
  CloseUp(false);
  TInplaceEdit::focusOutEvent(event);
}
