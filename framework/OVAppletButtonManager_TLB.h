#pragma once
// How components on an applet form change the applet's toolbar buttons
// without knowing the form's class: by cookie, through the applet's button
// manager. States are OLE Booleans (-1 true, 0 false; any non-zero value
// counts as true).

#include <QtCore/QString>

#include "platform/com/Unknown.h"

using TOleBool = int16_t;

constexpr TOleBool OleTrue = -1;
constexpr TOleBool OleFalse = 0;
constexpr TOleBool ToOleBool(bool value) { return value ? OleTrue : OleFalse; }

struct IOVAppletButtonManager : IDispatch {
  OV_INTERFACE_ID("{ED9F7F42-D1B9-11D2-9BE3-00805F4955AC}")
  virtual void SetToolbarButton(int32_t cookie, TOleBool visible, TOleBool enabled, TOleBool down) = 0;
  virtual void SetToolbarButtonVisibleState(int32_t cookie, TOleBool state) = 0;
  virtual void SetToolbarButtonEnabledState(int32_t cookie, TOleBool state) = 0;
  virtual void SetToolbarButtonDownState(int32_t cookie, TOleBool state) = 0;
  virtual void SetToolbarButtonHint(int32_t cookie, const QString& hint) = 0;
  virtual TOleBool GetToolbarButtonVisibleState(int32_t cookie) = 0;
  virtual TOleBool GetToolbarButtonEnabledState(int32_t cookie) = 0;
  virtual TOleBool GetToolbarButtonDownState(int32_t cookie) = 0;
  virtual QString GetToolbarButtonHint(int32_t cookie) = 0;
  virtual void SetToolbarButtonBitmap(int32_t cookie, const QString& bitmapName) = 0;
  virtual QString GetToolbarButtonCaption(int32_t cookie) = 0;
  virtual void SetToolbarButtonCaption(int32_t cookie, const QString& caption) = 0;

 protected:
  ~IOVAppletButtonManager() = default;
};
