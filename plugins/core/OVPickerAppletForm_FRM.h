#pragma once
// The base of the selector applets: data applets that show object-server
// records as a tree of levels (or a grid) and publish the selection as their
// master context. A host embeds a selector by its verb and steers it through
// IOVPickerAppletForm, which the selector's controller answers through
// TOVPickerAppletFormInnerObject. Each operation below has a neutral default;
// a selector overrides those it supports.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TControl;
class TImageList;
class TOVDragObject;
class TOVTreeViewPickerStructure;

class TOVPickerAppletForm : public TOVDataAppletForm {
  OV_CLASS(TOVPickerAppletForm, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  // ---- the selector protocol, in the order of its slots
  virtual bool GetDragEnabled() { return false; }
  virtual void SetDragEnabled(bool value) {}
  // A drag out of the selector is under way.
  virtual bool GetIsDragAttempted() { return false; }
  virtual bool GetMultiSelect() { return false; }
  virtual void SetMultiSelect(bool value) {}
  virtual bool GetSelectorFlag() { return true; }
  virtual void SetSelectorFlag(bool value) {}
  virtual int32_t GetSelectedCount() { return 0; }
  // The position of the current view in the view list; -1 when none.
  virtual int32_t GetSelectedView() { return -1; }
  virtual void SetSelectedView(int32_t viewNumber) {}
  virtual void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                         const QString& text) {}
  virtual void AddView(const QString& viewName) {}
  virtual void NodeDeleted(const QString& token, int32_t recordID) {}
  virtual void RemoveViewByNumber(int32_t viewNumber) {}
  virtual void RemoveView(const QString& viewName) {}
  virtual void ClearViews() {}
  // Whether the user may read the class of every table level; lookup levels
  // do not count. False without a structure.
  virtual bool IsStructureAvailable(TOVTreeViewPickerStructure* structure);
  virtual void LocateNode(const QString& token, int32_t recordID) {}
  virtual void NodeModified(const QString& token, int32_t recordID, const QString& text) {}
  virtual void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken,
                         int32_t newParentID) {}

  // The drag object of records dragged out of control: the selector's
  // controller as source (the drop target reads the selector context), the
  // class images as drag images. The caller frees it.
  TOVDragObject* MakeDragObject(TImageList* classImages, TControl* control);

  // The inherited inner objects, then IOVPickerAppletForm.
  void CreateExtraInnerObjects() override;
};

// IOVPickerAppletForm on a selector's controller: each method forwards to
// the form's operation. A controller whose form is no selector fails every
// call with the invalid-cast error (E_UNEXPECTED, "Invalid class typecast").
class TOVPickerAppletFormInnerObject : public TImplements<TOVFormInnerObject, IOVPickerAppletForm> {
  OV_CLASS(TOVPickerAppletFormInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;

  TOleBool Get_SelectorFlag() override;
  void Set_SelectorFlag(TOleBool value) override;
  TOleBool Get_MultiSelect() override;
  void Set_MultiSelect(TOleBool value) override;
  TOleBool Get_DragEnabled() override;
  void Set_DragEnabled(TOleBool value) override;
  int32_t Get_SelectedCount() override;
  int32_t Get_SelectedView() override;
  void Set_SelectedView(int32_t value) override;
  TOleBool Get_IsDragAttempted() override;
  void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken, int32_t newParentID) override;
  void NodeModified(const QString& token, int32_t recordID, const QString& text) override;
  void NodeDeleted(const QString& token, int32_t recordID) override;
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                 const QString& text) override;
  void LocateNode(const QString& token, int32_t recordID) override;
  void AddView(const QString& viewName) override;
  void RemoveView(const QString& viewName) override;
  void ClearViews() override;
  void RemoveViewByNumber(int32_t viewNumber) override;

 private:
  // Runs body on the selector form as a safecall method.
  template <class F>
  auto WithPicker(F&& body);
};
