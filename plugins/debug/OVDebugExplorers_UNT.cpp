#include "plugins/debug/OVDebugExplorers_UNT.h"

#include <algorithm>

#include "controls/OVAppletTool_CMP.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Panels.h"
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


TOVExplorerPicker MakeExplorerPicker(TComponent* owner, QWidget* parent, const QString& toolName,
                                     const QString& listName, int width, TCustomImageList* images) {
  TOVExplorerPicker picker;
  picker.Tool = MakeControl<TOVAppletTool>(owner, parent, toolName);
  picker.Tool->SetAlign(alLeft);
  picker.Tool->SetWidth(width);
  picker.Tool->SetSizeable(true);
  picker.List = MakeControl<TOVImageListBox>(owner, picker.Tool, listName);
  picker.List->SetAlign(alClient);
  picker.List->SetImages(images);
  return picker;
}

TOVExplorerDetails MakeExplorerDetails(TComponent* owner, QWidget* parent, const QString& detailsName,
                                       const QString& identityName, int height) {
  TOVExplorerDetails details;
  details.Details = MakeControl<TPanel>(owner, parent, detailsName);
  details.Details->SetAlign(alClient);
  details.Details->SetBevelOuter(bvNone);
  details.Identity = MakeControl<TPanel>(owner, details.Details, identityName);
  details.Identity->SetAlign(alTop);
  details.Identity->SetHeight(height);
  details.Identity->SetBevelOuter(bvNone);
  return details;
}

TOVExplorerHeading MakeExplorerHeading(TComponent* owner, QWidget* identity, const QString& imageName) {
  TOVExplorerHeading heading;
  heading.Image = MakeControl<TImage>(owner, identity, imageName, 8, 8, 32, 32);
  heading.Image->SetStretch(true);
  heading.Image->SetTransparent(true);
  heading.Name = MakeControl<TLabel>(owner, identity, QStringLiteral("NameLabel"), 48, 16, 330, 16);
  QFont bold = heading.Name->font();
  bold.setBold(true);
  heading.Name->setFont(bold);
  return heading;
}

void FitEditsToPanel(TPanel* identity, std::vector<TEdit*> edits) {
  identity->OnResize = [identity, edits = std::move(edits)](TObject*) {
    for (TEdit* edit : edits) edit->SetWidth(std::max(80, identity->width() - edit->x() - 8));
  };
}

TTabSheet* AddExplorerPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetName(QLatin1String(name));
  sheet->SetCaption(QLatin1String(caption));
  sheet->SetPageControl(pages);
  return sheet;
}

void SaveActiveExtraPage(TOVContainerForm& form, TPageControl* pages) {
  form.WritePersistentProperty(QStringLiteral("activeExtraDetailsTabSheet"),
                               OleVariant(int32_t(pages->ActivePageIndex())));
}

void LoadActiveExtraPage(TOVContainerForm& form, TPageControl* pages) {
  const int32_t index =
      form.ReadPersistentPropertyWithDefault(QStringLiteral("activeExtraDetailsTabSheet"), OleVariant(int32_t(0)))
          .ToInteger();
  if (index >= 0 && index < pages->PageCount()) pages->SetActivePageIndex(index);
}

void RequireExplorerKey(TOVRequiredKeysList& list, const QString& key) {
  list.Add(key, 0);
  list.AddEx(OleVariant(int32_t(0)), QString(), 0, 4, true, false);
}

bool FirstKeyValue(IOVMasterData* master, const QString& key, OleVariant& value) {
  int32_t count = 0;
  if (master->Get_KeyCount(key, count) != S_OK || count <= 0) return false;
  OleCheck(master->Get_ValueForKey(key, 0, value));
  return true;
}
