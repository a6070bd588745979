#pragma once
// The top-tier service: the OLE drag extension that adds, to drags from the
// data-aware controls, a link naming the top-tier server, the table, the
// field and the value, in a clipboard format of its own. Its presence
// switches OLE dragging on.

#include <QtCore/QStringList>

#include "framework/OVService_CO.h"
#include "framework/OVOleDragService_TLB.h"

// The service's own interface: no members; it lets the service be found.
struct IOVTopTierService : IDispatch {
  OV_INTERFACE_ID("{3098A9A2-D6E6-11D2-9BE4-00805F4955AC}")

 protected:
  ~IOVTopTierService() = default;
};

// The format of the links, registered once per process.
uint16_t TopTierClipboardFormat();

class TOVTopTierService : public TImplements<TOVService, IOVTopTierService, IOVOleDragExtension> {
  OV_CLASS(TOVTopTierService, TOVService)
 public:
  // Reads the server's address and port, switches dragging on and registers
  // with the drag manager.
  void AllServiceLoaded() override;
  void CleanUp() override;

  // True for the data-aware control classes (any letter case).
  bool CanDrag(const QString& controlName, const QString& className) override;
  // The link in the top-tier format; nothing without a table and a field.
  void GetDragData(const QString& controlName, const QString& className, int32_t handle, const QString& tableName,
                   const QString& fieldName, const OleVariant& value, const QString& text, OleVariant& data,
                   OleVariant& formats) override;

 protected:
  // The program's arguments, its path first.
  virtual QStringList CommandLineArguments();

 private:
  // Falls back to the loopback address and port 9999, saying so.
  void ReadServerInfos();
  QString Link(const QString& tableName, const QString& fieldName, const OleVariant& value);
  ComPtr<IOVOleDragManager> DragManager();

  QString m_serverAddress;
  QString m_portNumber;
};
