#pragma once
// OLE drags of the forms' controls: the drag manager asks its extensions
// whether a control takes part and what data a drag carries beyond its text.
// Data and Formats are one value and one clipboard format, or two
// one-dimensional arrays of equal bounds (one format per value).
// safecall: values are returned, failures raise.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

struct IOVOleDragExtension : IDispatch {
  OV_INTERFACE_ID("{3098A99A-D6E6-11D2-9BE4-00805F4955AC}")
  virtual bool CanDrag(const QString& controlName, const QString& className) = 0;
  // Empty Data and Formats: the extension adds nothing.
  virtual void GetDragData(const QString& controlName, const QString& className, int32_t handle,
                           const QString& tableName, const QString& fieldName, const OleVariant& value,
                           const QString& text, OleVariant& data, OleVariant& formats) = 0;

 protected:
  ~IOVOleDragExtension() = default;
};

struct IOVOleDragManager : IDispatch {
  OV_INTERFACE_ID("{3098A99D-D6E6-11D2-9BE4-00805F4955AC}")
  virtual bool CanDrag(const QString& controlName, const QString& className) = 0;
  // Data and Formats: arrays from 0, the text in the plain-text format first.
  virtual void GetDragData(const QString& controlName, const QString& className, int32_t handle,
                           const QString& tableName, const QString& fieldName, const OleVariant& value,
                           const QString& text, OleVariant& data, OleVariant& formats) = 0;
  virtual bool Get_Enabled() = 0;
  virtual void Set_Enabled(bool value) = 0;
  virtual void RegisterExtension(IOVOleDragExtension* extension) = 0;
  virtual void UnregisterExtension(IOVOleDragExtension* extension) = 0;

 protected:
  ~IOVOleDragManager() = default;
};

// The service's own interface: no members; it lets the service be found.
struct IOVOleDragService : IDispatch {
  OV_INTERFACE_ID("{3098A99E-D6E6-11D2-9BE4-00805F4955AC}")

 protected:
  ~IOVOleDragService() = default;
};
