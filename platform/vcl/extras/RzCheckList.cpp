/*
 * Keeps the check state and the enabled flag in the list widget's own items, so there is no second
 * record to hold in step. Calls that read or change an item's state go through CheckedItem, which
 * turns a bad index into an EListError before anything is touched.
 */
#include "platform/vcl/extras/RzCheckList.h"

#include "platform/com/Exceptions.h"

namespace {

// QListWidget::item gives null for an index outside 0 to count - 1; throwing here lets the callers
// use the result without a test of their own.
QListWidgetItem* CheckedItem(const QListWidget& list, int index) {
  QListWidgetItem* item = list.item(index);
  if (!item) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return item;
}

}  // namespace

TRzCheckList::TRzCheckList(TComponent* owner, QWidget* parent) : TListBox(owner, parent) {}

TRzCheckList::~TRzCheckList() = default;

int TRzCheckList::AddItem(const QString& text, TCheckBoxState state) {
  const int index = Items().Add(text);
  QListWidgetItem* entry = item(index);
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
  // Qt draws no check box for an item without a stored check state, so cbUnchecked has to be
  // written as well.
  SetItemState(index, state);
  return index;
}

TCheckBoxState TRzCheckList::ItemState(int index) const {
  switch (CheckedItem(*this, index)->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TRzCheckList::SetItemState(int index, TCheckBoxState state) {
  CheckedItem(*this, index)->setCheckState(state == cbChecked  ? Qt::Checked
                                           : state == cbGrayed ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
}

bool TRzCheckList::ItemEnabled(int index) const { return CheckedItem(*this, index)->flags() & Qt::ItemIsEnabled; }

void TRzCheckList::SetItemEnabled(int index, bool enabled) {
  QListWidgetItem* entry = CheckedItem(*this, index);
  entry->setFlags(enabled ? entry->flags() | Qt::ItemIsEnabled : entry->flags() & ~Qt::ItemIsEnabled);
}
