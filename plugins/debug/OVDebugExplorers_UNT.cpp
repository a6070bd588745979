#include "plugins/debug/OVDebugExplorers_UNT.h"

#include <algorithm>

#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"

void AddSortedItems(TOVImageListBox* list, std::vector<std::pair<QString, TOVExplorerItem*>> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [text, item] : entries) list->Items().AddObject(text, item);
}

TOVListItemState ItemState(const TOVExplorerItem* item) {
  if (!item || item->AccessRights == 2) return ovlisDenied;
  return item->AccessRights == 1 ? ovlisReadOnly : ovlisNormal;
}

void TOVLazyPages::FillActive(TPageControl* pages, const std::function<void(TTabSheet*)>& fill) {
  TTabSheet* page = pages->ActivePage();
  if (!page || std::find(m_filled.begin(), m_filled.end(), page) != m_filled.end()) return;
  fill(page);
  m_filled.push_back(page);
}

const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

QImage EmptyImage() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}


TEdit* MakeDetailEdit(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int top) {
  auto* label = MakeControl<TLabel>(owner, parent, name + QStringLiteral("Label"), 8, top + 3, 70, 16);
  label->SetCaption(caption);
  auto* edit = MakeControl<TEdit>(owner, parent, name, 80, top, 300, 21);
  edit->SetReadOnly(true);
  edit->SetColor(clBtnFace);
  label->setBuddy(edit);
  return edit;
}

TCheckBox* MakeDetailCheckBox(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left,
                              int top) {
  auto* box = MakeControl<TCheckBox>(owner, parent, name, left, top, 90, 17);
  box->SetCaption(caption);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

