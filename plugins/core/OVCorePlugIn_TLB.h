#pragma once
// The core plug-in's type library: the interfaces other plug-ins use to talk
// to its applets and options objects (include only; nothing to link).

#include "framework/OVAppletButtonManager_TLB.h"
#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVCorePlugIn = TGUID::Literal("{B30B19F0-7321-11D1-BC46-00805F536E80}");
inline constexpr TGUID CLASS_OVCorePlugIn20 = TGUID::Literal("{E0F5D773-D64E-11D2-BC90-00805F53AEEF}");
inline const QString CorePlugInProgID = QStringLiteral("OVCorePlugIn.OVCorePlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVCorePlugIn : IDispatch {
  OV_INTERFACE_ID("{B30B19F1-7321-11D1-BC46-00805F536E80}")

 protected:
  ~IOVCorePlugIn() = default;
};

// ---- selector applets
// How a host steers a selector applet it embeds. Safecall; Booleans are OLE
// Booleans (-1 true, 0 false; any non-zero value counts as true).
struct IOVPickerAppletForm : IDispatch {
  OV_INTERFACE_ID("{2EE5EA62-BB6D-11D2-BC85-00805F53AEEF}")
  virtual TOleBool Get_SelectorFlag() = 0;
  virtual void Set_SelectorFlag(TOleBool value) = 0;
  virtual TOleBool Get_MultiSelect() = 0;
  virtual void Set_MultiSelect(TOleBool value) = 0;
  virtual TOleBool Get_DragEnabled() = 0;
  virtual void Set_DragEnabled(TOleBool value) = 0;
  virtual int32_t Get_SelectedCount() = 0;
  virtual int32_t Get_SelectedView() = 0;
  virtual void Set_SelectedView(int32_t value) = 0;
  virtual TOleBool Get_IsDragAttempted() = 0;
  virtual void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken,
                         int32_t newParentID) = 0;
  virtual void NodeModified(const QString& token, int32_t recordID, const QString& text) = 0;
  virtual void NodeDeleted(const QString& token, int32_t recordID) = 0;
  // Callers pass an empty parent token, -1 and an empty text: the tree finds the parent itself.
  virtual void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                         const QString& text) = 0;
  virtual void LocateNode(const QString& token, int32_t recordID) = 0;
  virtual void AddView(const QString& viewName) = 0;
  virtual void RemoveView(const QString& viewName) = 0;
  virtual void ClearViews() = 0;
  virtual void RemoveViewByNumber(int32_t viewNumber) = 0;

 protected:
  ~IOVPickerAppletForm() = default;
};
