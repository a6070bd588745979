#pragma once
// What the applets and option pages of several plug-ins build alike: named
// tab sheets, group boxes, check boxes and radio buttons; a toolbar toggle in
// a group of its own; the host panel of a picker and the picker a verb makes;
// a plug-in's applet verbs.

#include <initializer_list>
#include <utility>

#include <QtCore/QString>

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVForm_FRM.h"
#include "framework/OVPlugIn_CO.h"
#include "platform/vcl/Classes.h"
#include "plugins/common/OVAppletVerbs_UNT.h"

class QWidget;
class TCheckBox;
class TGroupBox;
class TIniOut;
class TOVAppletForm;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVContainerForm;
class TPageControl;
class TRadioButton;
class TTabSheet;

namespace applet_parts {

// A sheet of pages named name, captioned unless caption is null, its tab
// hidden when tabVisible is false.
TTabSheet* MakeTabSheet(TComponent* owner, TPageControl* pages, const char* name, const char* caption = nullptr,
                        bool tabVisible = true);
TGroupBox* MakeGroupBox(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height);
// A check box or radio button whose click runs click.
TCheckBox* MakeCheckBox(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height, TNotifyEvent click);
TRadioButton* MakeRadioButton(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left,
                              int top, int width, int height, TNotifyEvent click);

// A toggle of the applet's toolbar at position 3, in a group of its own that
// may be all up; returns its cookie.
int32_t AddToolbarToggle(TOVAppletForm& form, const char* bitmap, const QString& hint, bool down, bool visible = true);

// Shows or hides the tool and lays out the form's contained forms again.
void ShowAppletTool(TOVContainerForm& form, TOVAppletTool* tool, bool visible);
// A toolbar toggle's click: shows (down) or hides every tool of the toggle
// cookie, as ShowAppletTool does; false when cookie is no toggle of a tool.
bool ToggleTools(TOVContainerForm& form, int32_t cookie, bool down,
                 std::initializer_list<std::pair<int32_t, TOVAppletTool*>> toggles);
// The panel that hosts a picker in tool; a resize of either lays out the
// form's contained forms again.
TOVAppletHostPanel* MakePickerHostPanel(TOVContainerForm& form, TOVAppletTool* tool, const char* name);

// What the verb makes inside form (a picker, say); nil when the verb is not
// available to the form's document or makes nothing.
ComPtr<IUnknown> ExecuteVerbInForm(TOVAppletForm& form, const QString& verb);
// Whether the master is a contained form of the verb.
bool IsFormOfVerb(IOVMasterData* master, const QString& verb);

// The form's persistent properties named name, kept for the user, with the
// entries ("component;property;default;;;0;0") it stores.
TIniOut* MakeIniOut(TComponent* owner, const char* name, std::initializer_list<const char*> entries);

// The dialog of class TDialog captioned caption in the form's container,
// shown modally on callback and closed; returns the modal result.
template <class TDialog, class TCallback>
int ShowModalDialog(TOVContainerForm& form, const QString& caption, TCallback* callback) {
  auto* dialog = TOVForm::Create<TDialog>(
      TOVContainedFormArgs{caption, QueryTo<IOVContainerForm>(form.FormControler()->GetUnknown()), {}, 0, {}});
  dialog->Callback = callback;
  const int result = dialog->ShowModal();
  dialog->ContainedInterface()->Close();
  return result;
}

// Each class named, neither for the user nor optional.
void AddRequiredClasses(TOVRequiredClassesList& list, std::initializer_list<const char*> names);

// Names the plug-in and adds its applet verbs in the order given.
void SetUpAppletPlugIn(TOVPlugIn& plugIn, int32_t name, int32_t hint, const QString& guid,
                       std::initializer_list<TOVAppletVerb> verbs);

}  // namespace applet_parts
