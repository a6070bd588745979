#pragma once
// The core plug-in's type library: the interfaces other plug-ins use to talk
// to its applets and options objects (include only; nothing to link).

#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVAppletButtonManager_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

inline constexpr TGUID LIBID_OVCorePlugIn = TGUID::Literal("{B30B19F0-7321-11D1-BC46-00805F536E80}");
inline constexpr TGUID CLASS_OVCorePlugIn20 = TGUID::Literal("{E0F5D773-D64E-11D2-BC90-00805F53AEEF}");
inline const QString CorePlugInProgID = QStringLiteral("OVCorePlugIn.OVCorePlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVCorePlugIn : IDispatch {
  OV_INTERFACE_ID("{B30B19F1-7321-11D1-BC46-00805F536E80}")

 protected:
  ~IOVCorePlugIn() = default;
};

// The horizon of an applet: the start and (exclusive) end of the time window
// it shows, absolute (two dates) or relative (a number of date groups from the
// group that holds the current date). Mode 0 absolute, 1 relative.
struct IOVHorizonOptions : IDispatch {
  OV_INTERFACE_ID("{058987C4-5A0A-11D2-8FA3-0008C70A56B5}")
  virtual TDateTime Get_StartDate() = 0;
  virtual TDateTime Get_EndDate() = 0;
  virtual int32_t Get_Mode() = 0;
  virtual void Set_Mode(int32_t value) = 0;
  virtual TDateTime Get_AbsoluteStart() = 0;
  virtual void Set_AbsoluteStart(TDateTime value) = 0;
  virtual TDateTime Get_AbsoluteEnd() = 0;
  virtual void Set_AbsoluteEnd(TDateTime value) = 0;
  virtual TOVGroupMode Get_RelativeGroupMode() = 0;
  virtual void Set_RelativeGroupMode(TOVGroupMode value) = 0;
  virtual int32_t Get_RelativeQuantity() = 0;
  virtual void Set_RelativeQuantity(int32_t value) = 0;
  virtual TDateTime Get_WholeDaysEndDate() = 0;
  virtual bool Get_HasChanged() = 0;
  virtual TDateTime Get_CurrentDate() = 0;

 protected:
  ~IOVHorizonOptions() = default;
};

// The named colours of an applet, each private to it or following an
// application-wide colour preference; indexes from 0 in registration order.
struct IOVColorOptions : IDispatch {
  OV_INTERFACE_ID("{91CF7792-AA6A-11D2-BC8E-0008C710586E}")
  virtual TColor Get_Color(int32_t index) = 0;
  virtual void Set_Color(int32_t index, TColor value) = 0;
  // The new colour's index.
  virtual int32_t RegisterColor(const QString& name, const QString& caption, int32_t defaultColor,
                                bool followsPreference, int32_t group) = 0;
  virtual int32_t Get_Count() = 0;
  virtual void UnregisterColor(const QString& name) = 0;
  virtual QString Get_Name(int32_t index) = 0;
  virtual void Set_Name(int32_t index, const QString& value) = 0;
  // color is left as it is for an unknown name.
  virtual void Get_ColorByName(const QString& name, TColor& color) = 0;
  virtual void Set_ColorByName(const QString& name, TColor value) = 0;
  virtual QString Get_Caption(int32_t index) = 0;
  virtual void Set_Caption(int32_t index, const QString& value) = 0;
  virtual TColor Get_DefaultColor(int32_t index) = 0;
  virtual void Set_DefaultColor(int32_t index, TColor value) = 0;
  virtual int32_t Get_Group(int32_t index) = 0;
  virtual void Set_Group(int32_t index, int32_t value) = 0;

 protected:
  ~IOVColorOptions() = default;
};

// ---- service-parameter editors
// How a service-parameter dialog talks to the editor of a service's numbered
// arguments. Every read first copies the editor's controls into its list.
struct IOVParametersForm : IDispatch {
  OV_INTERFACE_ID("{7CC0BCC2-4760-11D2-BCB7-00805F53AE3F}")
  // The first parameter of that number gets the value, else one is appended.
  virtual HRESULT SetParameter(int32_t number, const OleVariant& value) = 0;
  // Each parameter as the editor form's persistent property prefix + number.
  virtual HRESULT SaveParameters(const QString& prefix) = 0;
  virtual HRESULT Get_ParameterCount(int32_t& value) = 0;
  // Empties the list; the controls are left as they are.
  virtual HRESULT ClearParameters() = 0;
  // value is left as it is when none is found.
  virtual HRESULT FindParameter(int32_t number, OleVariant& value, bool& found) = 0;
  virtual HRESULT Get_ParameterNumber(int32_t index, int32_t& number) = 0;
  virtual HRESULT Get_ParameterValue(int32_t index, OleVariant& value) = 0;

 protected:
  ~IOVParametersForm() = default;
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
