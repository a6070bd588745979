/*
 * Builds a picker with two pages over one vector of entries: a tree on page 0 and a sorted list
 * box on page 1, with the mode box's item index choosing the page. Both views report a choice
 * through OnSelect, but the tree nodes carry the Record pointer itself while the list items carry
 * a position in m_entries. The entries must therefore be set before either view is filled, and the
 * list filled again whenever they change.
 */
#include "plugins/presalesutilities/OVClassSelector.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"

TOVClassSelector::TOVClassSelector(TComponent* owner, QWidget* parent, const QString& prefix) {
  Tool = MakeControl<TOVAppletTool>(owner, parent, prefix + QStringLiteral("AppletTool"));
  Tool->SetAlign(alLeft);
  Tool->SetWidth(180);
  Tool->SetSizeable(true);
  Tool->SetCaption(QString());
  ModeComboBox = MakeControl<TComboBox>(owner, Tool, QStringLiteral("PickerModeComboBox"));
  ModeComboBox->SetStyle(csDropDownList);
  ModeComboBox->SetAlign(alTop);
  ModeComboBox->Items().Add(QStringLiteral("Class Hierarchy"));
  ModeComboBox->Items().Add(QStringLiteral("Class List"));
  ModeComboBox->SetItemIndex(0);
  ModeComboBox->OnChange = [this](TObject*) { ModeChanged(); };
  PageControl = MakeControl<TPageControl>(owner, Tool, prefix + QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  Images = new TImageList(owner);
  Images->SetName(prefix + QStringLiteral("ImageList"));
  DrawStateImages(*Images);
  auto sheet = [&](const QString& name) {
    auto* page = new TTabSheet(owner);
    page->SetName(name);
    page->SetPageControl(PageControl);
    page->SetTabVisible(false);
    return page;
  };
  TTabSheet* treePage = sheet(prefix + QStringLiteral("TreeTabSheet"));
  TTabSheet* listPage = sheet(prefix + QStringLiteral("ListTabSheet"));
  TreeView = MakeControl<TOVTreeView>(owner, treePage, prefix + QStringLiteral("TreeView"));
  TreeView->SetAlign(alClient);
  TreeView->SetReadOnly(true);
  TreeView->SetImages(Images);
  // node is null when the tree has no selection to report, and Detach silences this handler but
  // not the list's.
  TreeView->OnChange = [this](TObject*, TOVTreeNode* node) {
    if (!m_detached && OnSelect && node) OnSelect(node->Data());
  };
  ListBox = MakeControl<TListBox>(owner, listPage, prefix + QStringLiteral("ListBox"));
  ListBox->SetAlign(alClient);
  ListBox->setSortingEnabled(true);
  ListBox->OnClick = [this](TObject*) {
    QListWidgetItem* item = ListBox->currentItem();
    // The row can't be used as the position, because sorting moves the items. With entries B, A
    // the row 0 shows A but carries 1, so m_entries.at(1) is the right record.
    if (OnSelect && item) OnSelect(m_entries.at(size_t(item->data(Qt::UserRole).toInt())).Record);
  };
  PageControl->SetActivePageIndex(0);
}

void TOVClassSelector::DrawStateImages(TImageList& images) {
  images.Clear();
  images.SetSize(16, 16);
  // The order is the contract: a colour's position becomes the image index that an entry's State
  // selects, so State 1 gets the second colour.
  const QColor colors[] = {QColor(40, 150, 60), QColor(240, 200, 40), QColor(160, 160, 160)};
  for (const QColor& color : colors) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(color);
    painter.drawRect(2, 3, 11, 9);
    painter.drawLine(2, 6, 13, 6);
    painter.drawLine(7, 6, 7, 12);
    // Painting has to be finished before the image is handed to the list.
    painter.end();
    images.Add(image);
  }
}

void TOVClassSelector::FillList() {
  ListBox->clear();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    // The item is made without a parent; addItem passes its ownership to the list box, and clear()
    // deletes it on the next fill.
    auto* item = new QListWidgetItem(Images->Icon(m_entries[i].State), m_entries[i].Name);
    item->setData(Qt::UserRole, int(i));
    ListBox->addItem(item);
  }
  ListBox->sortItems();
}

void TOVClassSelector::FillTree() {

  TOVTreeNodes& nodes = *TreeView->Items();
  nodes.BeginUpdate();
  nodes.Clear();
  const std::function<void(TOVTreeNode*, int32_t)> addChildren = [&](TOVTreeNode* parent, int32_t parentID) {
    for (const TOVClassSelectorEntry& entry : m_entries) {
      // The second test stops a class that names itself as its parent from recursing without end.
      // With (A, id 1, parent -1), (B, 2, 1) and (C, 3, 9), A becomes a root, B its child, and C
      // appears in the list box alone, as no entry has id 9.
      if (entry.ParentClassID != parentID || entry.ClassID == parentID) continue;
      TOVTreeNode* node = parent ? nodes.AddChildObject(parent, entry.Name, entry.Record)
                                 : nodes.AddObject(nodes.GetFirstNode(), entry.Name, entry.Record);
      node->SetImageIndex(entry.State);
      node->SetSelectedIndex(entry.State);
      addChildren(node, entry.ClassID);
    }
  };
  addChildren(nullptr, -1);
  TreeView->CustomSort(
      [](TOVTreeNode* a, TOVTreeNode* b, int32_t) { return a->Text().compare(b->Text(), Qt::CaseInsensitive); }, 0);
  nodes.EndUpdate();
}

int TOVClassSelector::Mode() const { return ModeComboBox->ItemIndex(); }

void TOVClassSelector::SetMode(int mode) {
  // Values other than 1 fall back to the hierarchy, so a stored 7 gives mode 0. ModeChanged is
  // called here so that the page follows without relying on OnChange.
  ModeComboBox->SetItemIndex(mode == 1 ? 1 : 0);
  ModeChanged();
}

void TOVClassSelector::ModeChanged() {
  if (ModeComboBox->ItemIndex() == 1) {
    PageControl->SetActivePageIndex(1);
    // The selection is carried over by name from tree to list; going back to the tree leaves its
    // own selection as it was.
    if (TOVTreeNode* node = TreeView->GetSelection()) SelectInList(node->Text());
  } else {
    PageControl->SetActivePageIndex(0);
  }
}

// The comparison is exact, case included, and the first match wins.
bool TOVClassSelector::SelectInList(const QString& name) {
  for (int i = 0; i < ListBox->count(); ++i)
    if (ListBox->item(i)->text() == name) {
      ListBox->SetItemIndex(i);
      return true;
    }
  return false;
}

void* TOVClassSelector::TreeSelection() const {
  TOVTreeNode* node = TreeView->GetSelection();
  return node ? node->Data() : nullptr;
}
