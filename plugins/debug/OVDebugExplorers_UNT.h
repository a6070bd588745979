#pragma once
// What the debug explorers share: the context keys they publish and follow,
// the record an item of their sorted image lists remembers, and the lazily
// filled extra-details pages.

#include <memory>
#include <vector>

#include "controls/OVImageListBox_CMP.h"
#include "platform/vcl/ComCtrls.h"

inline const QString PlugInIDKey = QStringLiteral("Orvane.PlugIn.ID");
inline const QString VerbIDKey = QStringLiteral("Orvane.Verb.ID");
inline const QString ResourceModuleKey = QStringLiteral("Orvane.ResourceModule");

// An item of an explorer's list; owned by the explorer.
class TOVExplorerItem : public TObject {
 public:
  int32_t Index = 0;       // a plug-in's index, a verb's number
  QString GUID;            // a verb's GUID
  int32_t ImageIndex = -1;
  int32_t AccessRights = 0;  // 1 read-only, 2 no access
};

using TOVExplorerItems = std::vector<std::unique_ptr<TOVExplorerItem>>;

// Adds the items sorted by text, ignoring case, keeping equal texts in order.
void AddSortedItems(TOVImageListBox* list, std::vector<std::pair<QString, TOVExplorerItem*>> entries);
inline TOVExplorerItem* ItemOf(TOVImageListBox* list, int index) {
  return index >= 0 && index < list->Items().Count() ? dynamic_cast<TOVExplorerItem*>(list->Items().Objects(index))
                                                     : nullptr;
}
// The state an item is drawn in: read-only for access right 1, denied for 2
// and for an item without a record.
TOVListItemState ItemState(const TOVExplorerItem* item);

class TCheckBox;
class TEdit;

// A bitmap of the handle table; nil for none.
const QImage* BitmapOf(int32_t id);
// A transparent 16 x 16 image, for a place in an image list without a bitmap.
QImage EmptyImage();
// A labelled read-only edit and a check box that cannot be changed.
TEdit* MakeDetailEdit(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int top);
TCheckBox* MakeDetailCheckBox(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left,
                              int top);

// Pages filled once each time the shown object changes.
class TOVLazyPages {
 public:
  void Clear() { m_filled.clear(); }
  // Fills the active page when it is not filled yet.
  void FillActive(TPageControl* pages, const std::function<void(TTabSheet*)>& fill);

 private:
  std::vector<TTabSheet*> m_filled;
};
