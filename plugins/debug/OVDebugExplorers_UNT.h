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

class TCustomImageList;
class TImage;
class TLabel;
class TOVAppletTool;
class TOVContainerForm;
class TOVRequiredKeysList;
class TPanel;
struct IOVMasterData;

// The explorer's list on the left: a sizeable applet tool width wide holding
// an image list box of images.
struct TOVExplorerPicker {
  TOVAppletTool* Tool;
  TOVImageListBox* List;
};
TOVExplorerPicker MakeExplorerPicker(TComponent* owner, QWidget* parent, const QString& toolName,
                                     const QString& listName, int width, TCustomImageList* images);
// The details beside it: a panel filling the rest, its identity panel of
// height at the top.
struct TOVExplorerDetails {
  TPanel* Details;
  TPanel* Identity;
};
TOVExplorerDetails MakeExplorerDetails(TComponent* owner, QWidget* parent, const QString& detailsName,
                                       const QString& identityName, int height);
// The shown object's 32 x 32 image and its name in bold, at the identity's top left.
struct TOVExplorerHeading {
  TImage* Image;
  TLabel* Name;
};
TOVExplorerHeading MakeExplorerHeading(TComponent* owner, QWidget* identity, const QString& imageName);
// Keeps the edits as wide as the identity panel allows.
void FitEditsToPanel(TPanel* identity, std::vector<TEdit*> edits);
// A page of the extra details.
TTabSheet* AddExplorerPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption);
// The extra-details page last shown, in the form's class context.
void SaveActiveExtraPage(TOVContainerForm& form, TPageControl* pages);
void LoadActiveExtraPage(TOVContainerForm& form, TPageControl* pages);
// The key an explorer follows in its master, and the other keys it accepts.
void RequireExplorerKey(TOVRequiredKeysList& list, const QString& key);
// The first value of key in master; false when it has none.
bool FirstKeyValue(IOVMasterData* master, const QString& key, OleVariant& value);

// Pages filled once each time the shown object changes.
class TOVLazyPages {
 public:
  void Clear() { m_filled.clear(); }
  // Fills the active page when it is not filled yet.
  void FillActive(TPageControl* pages, const std::function<void(TTabSheet*)>& fill);

 private:
  std::vector<TTabSheet*> m_filled;
};
