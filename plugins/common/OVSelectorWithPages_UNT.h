#pragma once
// What the applets that show a selector on the left and, beside it, the
// detail applet of the kind of node selected (Sites/Warehouses, Resources)
// build alike: the selector's sizeable tool and host, the panels that host
// the details and the empty page (the pages without tabs and the store of
// the tool's width are applet_parts' MakeTabSheet and MakeIniOut). Each
// applet keeps its own names and what it adds.

#include <QtCore/QString>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/common/OVAppletParts_UNT.h"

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

// How many values key has in master; none without a master.
inline int32_t SelectorKeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  if (master) master->Get_KeyCount(key, count);
  return count;
}
