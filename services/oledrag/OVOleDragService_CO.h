#pragma once
// The OLE drag service: the program-wide switch for OLE dragging and the
// drag extensions, asked in order of registration.

#include <vector>

#include "framework/OVService_CO.h"
#include "framework/OVOleDragService_TLB.h"

class TOVOleDragService : public TImplements<TOVService, IOVOleDragManager, IOVOleDragService> {
  OV_CLASS(TOVOleDragService, TOVService)
 public:
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;

  // True when an extension answers True.
  bool CanDrag(const QString& controlName, const QString& className) override;
  void GetDragData(const QString& controlName, const QString& className, int32_t handle, const QString& tableName,
                   const QString& fieldName, const OleVariant& value, const QString& text, OleVariant& data,
                   OleVariant& formats) override;
  // Not looked at by the service itself: callers ask it first.
  bool Get_Enabled() override { return m_enabled; }
  void Set_Enabled(bool value) override { m_enabled = value; }
  // The same extension registered twice is asked twice.
  void RegisterExtension(IOVOleDragExtension* extension) override;
  // Removes the first entry of that extension; an unknown one is ignored.
  void UnregisterExtension(IOVOleDragExtension* extension) override;

 private:
  bool m_enabled = false;
  std::vector<ComPtr<IOVOleDragExtension>> m_extensions;
};
