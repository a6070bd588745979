#pragma once
// What the applets that show a selector on the left and, beside it, the
// detail applet of the kind of node selected (Sites/Warehouses, Resources)
// build alike: the selector's sizeable tool and host, the pages without
// tabs that host the details, the empty page, and the store of the tool's
// width. Each applet keeps its own names and what it adds.

#include <QtCore/QString>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"

// The selector's tool at the left of form (209 wide, sizeable) and the panel hosting the selector applet.
struct TOVSelectorTool {
  TOVAppletTool* Tool;
  TOVAppletHostPanel* Host;
};
inline TOVSelectorTool AddSelectorTool(TOVDataAppletForm& form) {
  TOVSelectorTool made{};
  made.Tool = MakeControl<TOVAppletTool>(&form, &form, QStringLiteral("PickerAppletTool"));
  made.Tool->SetAlign(alLeft);
  made.Tool->SetWidth(209);
  made.Tool->SetSizeable(true);
  made.Tool->OnResize = [&form](TObject*) { form.ResizeAllContainedForms(); };
  made.Host = MakeControl<TOVAppletHostPanel>(&form, made.Tool, QStringLiteral("PickerHostPanel"));
  made.Host->SetAlign(alClient);
  return made;
}

// A page of pages without its tab.
inline TTabSheet* AddUntabbedPage(TComponent* owner, TPageControl* pages, const char* name) {
  auto* page = new TTabSheet(owner);
  page->SetName(QString::fromLatin1(name));
  page->SetPageControl(pages);
  page->SetTabVisible(false);
  return page;
}

// The panel filling page that hosts a detail applet.
inline TOVAppletHostPanel* AddDetailHost(TComponent* owner, TTabSheet* page, const char* name) {
  auto* panel = MakeControl<TOVAppletHostPanel>(owner, page, QString::fromLatin1(name));
  panel->SetAlign(alClient);
  return panel;
}

// What the empty page says.
inline TLabel* AddNoDisplayLabel(TComponent* owner, TTabSheet* page) {
  auto* label = MakeControl<TLabel>(owner, page, QStringLiteral("NoDisplayLabel"), 16, 16, 400, 16);
  label->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  return label;
}

// The store, in the user's hive, of the selector tool's width (item as the store reads it).
inline TIniOut* AddSelectorWidthStore(TComponent* owner, const QString& name, const QString& item) {
  auto* store = new TIniOut(owner);
  store->SetName(name);
  store->SetRegistryRoot(HKEY_CURRENT_USER);
  store->Items().Add(item);
  return store;
}

// How many values key has in master; none without a master.
inline int32_t SelectorKeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  if (master) master->Get_KeyCount(key, count);
  return count;
}
