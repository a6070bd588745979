#pragma once
// The core plug-in's type library: the interfaces other plug-ins use to talk
// to its applets and options objects (include only; nothing to link).

#include "foundation/OVDateGroup_UNT.h"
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
