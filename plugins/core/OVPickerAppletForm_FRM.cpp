// The selector base.
//
// - `TOVPickerAppletForm` (a `TOVDataAppletForm`) declares the twenty selector operations with neutral answers (no
//   drag, single selection, selector flag true, count 0, view -1; setters and node operations do nothing) and
//   `IsStructureAvailable` (false without a structure; a `TOVTable` level of an empty class name or of a class
//   `IsClassAvailable` denies makes it false; other data sets count as lookups). `CreateExtraInnerObjects` adds
//   `TOVPickerAppletFormInnerObject`, so the controller answers `IOVPickerAppletForm` (end of `OVCorePlugIn_TLB.h`;
//   safecall, OLE Booleans as `TOleBool`: any non-zero value in, -1 or 0 out). Each method finds the controller's
//   form: one that is no selector raises `EInvalidCast` ("Invalid class typecast"), which reaches the caller as
//   `EOleException` with `E_UNEXPECTED`, as do the operations' own exceptions. `MakeDragObject` makes the
//   `TOVDragObject` of a drag out (the controller as source). `OVPickerApplets_UNT.h` (private to the plug-in)
//   holds what the selectors share: the class tokens of their trees ("BOSite.Id" and the like), `ValuesOf` and
//   `NodeAddress` (a master's node addresses), `AddNullCondition`.

#include "plugins/core/OVPickerAppletForm_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "platform/com/Exceptions.h"

namespace {
const TFormResourceRegistration pickerAppletResource(TOVPickerAppletForm::StaticClass(), [](TComponent&) {});
}  // namespace

bool TOVPickerAppletForm::IsStructureAvailable(TOVTreeViewPickerStructure* structure) {
  if (!structure) return false;
  const TOVPickerLevelsCollection& levels = structure->Structure();
  for (int i = 0; i < levels.Count(); ++i) {
    const auto* table = dynamic_cast<const TOVTable*>(levels.GetPickerLevel(i)->DataSet());
    if (!table) continue;  // a lookup level
    if (table->TableName().isEmpty() || !IsClassAvailable(table->TableName())) return false;
  }
  return true;
}

TOVDragObject* TOVPickerAppletForm::MakeDragObject(TImageList* classImages, TControl* control) {
  return new TOVDragObject(FormControler()->GetUnknown(), classImages, control);
}

void TOVPickerAppletForm::CreateExtraInnerObjects() {
  TOVDataAppletForm::CreateExtraInnerObjects();
  new TOVPickerAppletFormInnerObject(FormControler());
}

// ---- TOVPickerAppletFormInnerObject

template <class F>
auto TOVPickerAppletFormInnerObject::WithPicker(F&& body) {
  return SafeCall([&] {
    TOVContainerForm* form = Controler() ? Controler()->ControledForm() : nullptr;
    if (!form) throw EInvalidOperation(QStringLiteral("The selector form is gone"));
    auto* picker = dynamic_cast<TOVPickerAppletForm*>(form);
    if (!picker) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return body(picker);
  });
}

TOleBool TOVPickerAppletFormInnerObject::Get_SelectorFlag() {
  return WithPicker([](TOVPickerAppletForm* form) { return ToOleBool(form->GetSelectorFlag()); });
}
void TOVPickerAppletFormInnerObject::Set_SelectorFlag(TOleBool value) {
  WithPicker([&](TOVPickerAppletForm* form) { form->SetSelectorFlag(value != 0); });
}
TOleBool TOVPickerAppletFormInnerObject::Get_MultiSelect() {
  return WithPicker([](TOVPickerAppletForm* form) { return ToOleBool(form->GetMultiSelect()); });
}
void TOVPickerAppletFormInnerObject::Set_MultiSelect(TOleBool value) {
  WithPicker([&](TOVPickerAppletForm* form) { form->SetMultiSelect(value != 0); });
}
TOleBool TOVPickerAppletFormInnerObject::Get_DragEnabled() {
  return WithPicker([](TOVPickerAppletForm* form) { return ToOleBool(form->GetDragEnabled()); });
}
void TOVPickerAppletFormInnerObject::Set_DragEnabled(TOleBool value) {
  WithPicker([&](TOVPickerAppletForm* form) { form->SetDragEnabled(value != 0); });
}
int32_t TOVPickerAppletFormInnerObject::Get_SelectedCount() {
  return WithPicker([](TOVPickerAppletForm* form) { return form->GetSelectedCount(); });
}
int32_t TOVPickerAppletFormInnerObject::Get_SelectedView() {
  return WithPicker([](TOVPickerAppletForm* form) { return form->GetSelectedView(); });
}
void TOVPickerAppletFormInnerObject::Set_SelectedView(int32_t value) {
  WithPicker([&](TOVPickerAppletForm* form) { form->SetSelectedView(value); });
}
TOleBool TOVPickerAppletFormInnerObject::Get_IsDragAttempted() {
  return WithPicker([](TOVPickerAppletForm* form) { return ToOleBool(form->GetIsDragAttempted()); });
}
void TOVPickerAppletFormInnerObject::NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken,
                                               int32_t newParentID) {
  WithPicker([&](TOVPickerAppletForm* form) { form->NodeMoved(token, recordID, newParentToken, newParentID); });
}
void TOVPickerAppletFormInnerObject::NodeModified(const QString& token, int32_t recordID, const QString& text) {
  WithPicker([&](TOVPickerAppletForm* form) { form->NodeModified(token, recordID, text); });
}
void TOVPickerAppletFormInnerObject::NodeDeleted(const QString& token, int32_t recordID) {
  WithPicker([&](TOVPickerAppletForm* form) { form->NodeDeleted(token, recordID); });
}
void TOVPickerAppletFormInnerObject::NodeAdded(const QString& parentToken, int32_t parentID, const QString& token,
                                               int32_t recordID, const QString& text) {
  WithPicker([&](TOVPickerAppletForm* form) { form->NodeAdded(parentToken, parentID, token, recordID, text); });
}
void TOVPickerAppletFormInnerObject::LocateNode(const QString& token, int32_t recordID) {
  WithPicker([&](TOVPickerAppletForm* form) { form->LocateNode(token, recordID); });
}
void TOVPickerAppletFormInnerObject::AddView(const QString& viewName) {
  WithPicker([&](TOVPickerAppletForm* form) { form->AddView(viewName); });
}
void TOVPickerAppletFormInnerObject::RemoveView(const QString& viewName) {
  WithPicker([&](TOVPickerAppletForm* form) { form->RemoveView(viewName); });
}
void TOVPickerAppletFormInnerObject::ClearViews() {
  WithPicker([](TOVPickerAppletForm* form) { form->ClearViews(); });
}
void TOVPickerAppletFormInnerObject::RemoveViewByNumber(int32_t viewNumber) {
  WithPicker([&](TOVPickerAppletForm* form) { form->RemoveViewByNumber(viewNumber); });
}
