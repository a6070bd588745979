// List boxes and combo boxes.
//
// - `ListCtrls.h` `TListBox` (QListWidget) and `TComboBox` (QComboBox; csDropDown, csDropDownList,
//   csOwnerDrawFixed), Items a `TItemStrings` over the widget's rows, owner draw through a delegate that calls
//   `DrawItem`/`MeasureItem` (OnDrawItem gets a QPainter), user changes only reported.

#include "platform/vcl/ListCtrls.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

namespace {

// The item data slot where PutObject keeps an object and GetObject finds it, apart from the text
// in the display role.
constexpr int ObjectRole = Qt::UserRole + 1;

// TRect's right and bottom lie one past the last pixel, while QRect's right() and bottom() lie on
// it: left 10 and width 5 give Right 15, where r.right() would give 14.
TRect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

TOwnerDrawState DrawState(const QStyleOptionViewItem& option) {
  TOwnerDrawState state;
  if (option.state & QStyle::State_Selected) state |= odSelected;
  if (option.state & QStyle::State_HasFocus) state |= odFocused;
  if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
  return state;
}

// Paints the item's text on its background, as the platform does for an
// owner-drawn item without a handler.
void DefaultDrawItem(QWidget& control, QPainter& canvas, const QString& text, const TRect& rect,
                     TOwnerDrawState state) {
  const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
  const bool selected = state & odSelected;
  canvas.fillRect(r, control.palette().brush(selected ? QPalette::Highlight : QPalette::Base));
  canvas.setPen(control.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  // The text starts two pixels in, while the background above covers the full rectangle.
  canvas.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace

// The items of an owner-drawn list box or combo box go through the control.
class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  // One of listBox and comboBox is set and the other is null; paint and sizeHint choose their
  // control by testing listBox. The control is also the parent, which owns the delegate.
  TOwnerDrawDelegate(TListBox* listBox, TComboBox* comboBox, QObject* parent)
      : QStyledItemDelegate(parent), m_listBox(listBox), m_comboBox(comboBox) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A handler may change the pen, brush or clipping. Saving and restoring keeps that from
    // leaking into the items the view paints next with the same painter.
    painter->save();
    painter->setFont(option.font);
    if (m_listBox)
      m_listBox->DrawItem(*painter, index.row(), ToRect(option.rect), DrawState(option));
    else
      m_comboBox->DrawItem(*painter, index.row(), ToRect(option.rect), DrawState(option));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int height = m_listBox ? m_listBox->ItemHeight() : m_comboBox->ItemHeight();
    // The height starts at ItemHeight, so a variable list box without a measuring handler still
    // gets usable rows.
    if (m_listBox && m_listBox->Style() == lbOwnerDrawVariable) m_listBox->MeasureItem(index.row(), height);
    // A handler may return zero or less; at least one pixel keeps the row in the layout.
    return {option.rect.width(), std::max(1, height)};
  }

 private:
  TListBox* m_listBox;
  TComboBox* m_comboBox;
};

// ---- TItemStrings

int32_t TItemStrings::Count() const { return m_model.rowCount(); }

void TItemStrings::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TItemStrings::Get(int32_t index) const {
  CheckIndex(index);
  return m_model.index(index, 0).data(Qt::DisplayRole).toString();
}

void TItemStrings::Put(int32_t index, const QString& text) {
  CheckIndex(index);
  m_model.setData(m_model.index(index, 0), text, Qt::DisplayRole);
}

TObject* TItemStrings::GetObject(int32_t index) const {
  CheckIndex(index);
  // The pointer travels through the model as an integer. A row that never had an object gives an
  // invalid variant, which converts to 0 and so to a null pointer.
  return reinterpret_cast<TObject*>(m_model.index(index, 0).data(ObjectRole).value<quintptr>());
}

void TItemStrings::PutObject(int32_t index, TObject* object) {
  CheckIndex(index);
  // Stores the bare address: deleting the row or clearing the list does not free the object.
  m_model.setData(m_model.index(index, 0), QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
}

void TItemStrings::Insert(int32_t index, const QString& text) {
  // The count itself is allowed here, unlike in CheckIndex, and appends: with three items, 0 to 3
  // are valid.
  if (index < 0 || index > Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  m_model.insertRow(index);
  m_model.setData(m_model.index(index, 0), text, Qt::DisplayRole);
}

void TItemStrings::Delete(int32_t index) {
  CheckIndex(index);
  m_model.removeRow(index);
}

void TItemStrings::Clear() { m_model.removeRows(0, Count()); }

// ---- TListBox

TListBox::TListBox(TComponent* owner, QWidget* parent)
    : TControlOf<QListWidget>(owner, parent),
      m_items(std::make_unique<TItemStrings>(*model())),
      m_standardDelegate(itemDelegate()),
      m_ownerDrawDelegate(new TOwnerDrawDelegate(this, nullptr, this)) {
  resize(121, 97);
  // Click follows a change of selection, not the mouse, so choosing with the keyboard raises it
  // too. The signal also fires when code selects, which the counter filters out.
  QObject::connect(this, &QListWidget::itemSelectionChanged, [this] {
    if (m_changingByCode == 0) Click();
  });
}

TListBox::~TListBox() = default;

void TListBox::SetStyle(TListBoxStyle style) {
  if (style == m_style) return;
  m_style = style;
  ChangeLayout();
}

void TListBox::SetItemHeight(int height) {
  // A height of zero or less is ignored without an error.
  if (height <= 0 || height == m_itemHeight) return;
  m_itemHeight = height;
  ChangeLayout();
}

void TListBox::ChangeLayout() {
  // The view does not take ownership of a delegate, so both stay alive and the style can be
  // switched back and forth.
  setItemDelegate(m_style == lbStandard ? m_standardDelegate : m_ownerDrawDelegate);
  // Fixed heights let the view skip measuring every item.
  setUniformItemSizes(m_style == lbOwnerDrawFixed);
  // The view keeps the sizes it has measured. The delegate reads ItemHeight without announcing
  // changes, so a new height would not show without this layout.
  doItemsLayout();
}

void TListBox::SetMultiSelect(bool multiSelect) {
  setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListBox::SetItemIndex(int index) {
  // A counter instead of a flag, so that nested changes by code stay silent until the outermost
  // one ends. The selection signal arrives during the calls below, while the count is raised.
  ++m_changingByCode;
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    // Taking away the current row does not by itself deselect the items of a multiple selection.
    clearSelection();
  } else {
    // With MultiSelect just the focus moves and the selected items stay as they are; otherwise the
    // item becomes the one selected.
    setCurrentRow(index, MultiSelect() ? QItemSelectionModel::Current : QItemSelectionModel::ClearAndSelect);
  }
  --m_changingByCode;
}

bool TListBox::Selected(int index) const {
  if (index < 0 || index >= count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return item(index)->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  // Raised after the index check, so the exception cannot leave the counter up and silence Click
  // for good.
  ++m_changingByCode;
  item(index)->setSelected(selected);
  --m_changingByCode;
}

int TListBox::TopIndex() const {
  // Looks just inside the top left corner of the view. When no item lies there, the answer is 0
  // for a filled list and -1 for an empty one.
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : (count() > 0 ? 0 : -1);
}

void TListBox::SetTopIndex(int index) {
  if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

int TListBox::ItemAtPos(const TPoint& point, bool existing) const {
  const QModelIndex at = indexAt(QPoint(point.X, point.Y));
  if (at.isValid()) return at.row();
  // With five items, a point below the last gives -1 when existing is true and 5 when it is false,
  // which suits Insert as the place to append.
  return existing ? -1 : count();
}

TRect TListBox::ItemRect(int index) const {
  // A bad index gives an empty rectangle here, where Selected throws.
  if (index < 0 || index >= count()) return {};
  return ToRect(visualItemRect(item(index)));
}

void TListBox::Click() {
  if (OnClick) OnClick(this);
}

void TListBox::DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem)
    OnDrawItem(this, canvas, index, rect, state);
  else
    DefaultDrawItem(*this, canvas, item(index)->text(), rect, state);
}

void TListBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

// ---- TComboBox

TComboBox::TComboBox(TComponent* owner, QWidget* parent)
    : TControlOf<QComboBox>(owner, parent),
      m_items(std::make_unique<TItemStrings>(*model())),
      m_standardDelegate(view()->itemDelegate()),
      m_ownerDrawDelegate(new TOwnerDrawDelegate(nullptr, this, this)) {
  resize(145, 21);
  // Done before the signals are connected, so setting up the edit raises no Change.
  setEditable(true);
  // Otherwise pressing Enter in the edit would add the typed text to Items.
  setInsertPolicy(QComboBox::NoInsert);
  // A drop-down hears of a chosen item's text through its edit first.
  QObject::connect(this, &QComboBox::activated, [this] {
    // Choosing an item in a csDropDown changes the edit's text, which already called Change
    // through the connection below; without this test it would be called twice. The other styles
    // have no edit, so Change is called here, before Select.
    if (m_style != csDropDown) Change();
    Select();
  });
  // Typing and code both raise this signal; the counter tells them apart. The activated signal
  // above comes from the user alone and needs no such test.
  QObject::connect(this, &QComboBox::editTextChanged, [this] {
    if (m_changingByCode == 0) Change();
  });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == m_style) return;
  // Adding or removing the edit can alter the text, and that must not reach OnChange as if the
  // user had typed.
  ++m_changingByCode;
  m_style = style;
  setEditable(style == csDropDown);
  if (style == csDropDown) setInsertPolicy(QComboBox::NoInsert);
  // The delegate belongs to the drop-down's view, so it is the rows of the opened list that go
  // through DrawItem.
  view()->setItemDelegate(style == csOwnerDrawFixed ? m_ownerDrawDelegate : m_standardDelegate);
  --m_changingByCode;
}

void TComboBox::SetItemHeight(int height) {
  // Just stored: the delegate reads it when the view next asks for a row's size.
  if (height > 0) m_itemHeight = height;
}

void TComboBox::SetItemIndex(int index) {
  ++m_changingByCode;
  // An index out of range selects nothing instead of throwing.
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
  --m_changingByCode;
}

void TComboBox::SetText(const QString& text) {
  ++m_changingByCode;
  // Without an edit the text has to match a whole item, ignoring case: "red" selects "Red". When
  // nothing matches, findText gives -1, which clears the choice.
  if (isEditable())
    setEditText(text);
  else
    setCurrentIndex(findText(text, Qt::MatchFixedString));
  --m_changingByCode;
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::Select() {
  if (OnSelect) OnSelect(this);
}

void TComboBox::DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem)
    OnDrawItem(this, canvas, index, rect, state);
  else
    DefaultDrawItem(*this, canvas, itemText(index), rect, state);
}
