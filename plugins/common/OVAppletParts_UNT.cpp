/*
 * Builds the sheets, boxes, toolbar toggles, picker hosts and plug-in set-up that applets share,
 * as free functions that keep no state between calls. The cookie AddToolbarToggle returns is what
 * an applet later pairs with a tool for ToggleTools, which works through ShowAppletTool so that
 * the layout follows each change of visibility. The panel of MakePickerHostPanel triggers the same
 * layout call when it is resized.
 */
#include "plugins/common/OVAppletParts_UNT.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVPlugIn_CO.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/extras/IniOut.h"

namespace applet_parts {

TTabSheet* MakeTabSheet(TComponent* owner, TPageControl* pages, const char* name, const char* caption,
                        bool tabVisible) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetName(QString::fromLatin1(name));
  // A null caption skips the call, so the sheet keeps the caption it has after SetName.
  if (caption) sheet->SetCaption(QString::fromLatin1(caption));
  sheet->SetPageControl(pages);
  if (!tabVisible) sheet->SetTabVisible(false);
  return sheet;
}

TGroupBox* MakeGroupBox(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height) {
  auto* box = MakeControl<TGroupBox>(owner, parent, QString::fromLatin1(name), left, top, width, height);
  // A null caption is not skipped here as in MakeTabSheet; fromLatin1 turns it into a null
  // QString, which clears the text.
  box->SetCaption(QString::fromLatin1(caption));
  return box;
}

TCheckBox* MakeCheckBox(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height, TNotifyEvent click) {
  auto* box = MakeControl<TCheckBox>(owner, parent, QString::fromLatin1(name), left, top, width, height);
  box->SetCaption(QString::fromLatin1(caption));
  box->OnClick = std::move(click);
  return box;
}

TRadioButton* MakeRadioButton(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left,
                              int top, int width, int height, TNotifyEvent click) {
  auto* button = MakeControl<TRadioButton>(owner, parent, QString::fromLatin1(name), left, top, width, height);
  button->SetCaption(QString::fromLatin1(caption));
  button->OnClick = std::move(click);
  return button;
}

int32_t AddToolbarToggle(TOVAppletForm& form, const char* bitmap, const QString& hint, bool down, bool visible) {
  form.StartToolbarButtonGroup(true);
  // The button must be added between the start and end calls, or it would not get a group to
  // itself.
  const int32_t cookie = form.AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), hint, 3);
  form.EndToolbarButtonGroup();
  form.SetToolbarButton(cookie, visible, true, down);
  return cookie;
}

void ShowAppletTool(TOVContainerForm& form, TOVAppletTool* tool, bool visible) {
  tool->SetVisible(visible);
  form.ResizeAllContainedForms();
}

bool ToggleTools(TOVContainerForm& form, int32_t cookie, bool down,
                 std::initializer_list<std::pair<int32_t, TOVAppletTool*>> toggles) {
  // The loop does not stop at a match, so one cookie may drive several tools: with {5, a}, {5, b}
  // and cookie 5, both change and the result is true, while cookie 7 changes nothing and gives
  // false.
  bool toggled = false;
  for (const auto& [toggle, tool] : toggles)
    if (toggle == cookie) {
      ShowAppletTool(form, tool, down);
      toggled = true;
    }
  return toggled;
}

TOVAppletHostPanel* MakePickerHostPanel(TOVContainerForm& form, TOVAppletTool* tool, const char* name) {
  // Both handlers hold form by reference, so it must outlive the tool and the panel. This
  // assignment replaces a resize handler the tool already had.
  tool->OnResize = [&form](TObject*) { form.ResizeAllContainedForms(); };
  auto* panel = MakeControl<TOVAppletHostPanel>(&form, tool, QString::fromLatin1(name));
  panel->SetAlign(alClient);
  panel->OnResize = [&form](TObject*) { form.ResizeAllContainedForms(); };
  return panel;
}

ComPtr<IUnknown> ExecuteVerbInForm(TOVAppletForm& form, const QString& verb) {
  ComPtr<IOVBrowserForm> browser = form.GetBrowserForm();
  // The browser is tested first because the verb query is made through it.
  if (!browser || !browser->IsVerbAvailable(verb, form.GetDocumentForm().get())) return nullptr;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(form.FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(verb, container.get());
  // A Null and an Empty result both count as nothing made, and are sorted out before the
  // conversion to an interface.
  return made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
}

bool IsFormOfVerb(IOVMasterData* master, const QString& verb) {
  // A null master, or one that is no contained form, leaves formVerb empty, which equals no
  // non-empty verb. Case is ignored because the same GUID may be written with upper or lower case
  // hex digits.
  ComPtr<IOVContainedForm> form = master ? QueryTo<IOVContainedForm>(master) : nullptr;
  QString formVerb;
  if (form) form->Get_VerbGUID(formVerb);
  return formVerb.compare(verb, Qt::CaseInsensitive) == 0;
}

TIniOut* MakeIniOut(TComponent* owner, const char* name, std::initializer_list<const char*> entries) {
  auto* iniOut = new TIniOut(owner);
  iniOut->SetName(QString::fromLatin1(name));
  iniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* entry : entries) iniOut->Items().Add(QString::fromLatin1(entry));
  return iniOut;
}

void AddRequiredClasses(TOVRequiredClassesList& list, std::initializer_list<const char*> names) {
  for (const char* name : names) list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void SetUpAppletPlugIn(TOVPlugIn& plugIn, int32_t name, int32_t hint, const QString& guid,
                       std::initializer_list<TOVAppletVerb> verbs) {
  // Each row of verbs holds its guid by reference, so those strings must live until this call
  // returns.
  plugIn.FName = name;
  plugIn.FHint = hint;
  plugIn.FGUID = guid;
  AddAppletVerbs(plugIn, verbs);
}

}  // namespace applet_parts
