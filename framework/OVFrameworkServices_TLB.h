#pragma once
// The service interfaces the framework's forms use; the main window answers
// them by asking its services. safecall: values are returned, failures raise.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

struct IOVBroadcastSubscriber : IDispatch {
  OV_INTERFACE_ID("{0308539D-D7C0-11D2-9BE4-00805F4955AC}")
  virtual void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) = 0;

 protected:
  ~IOVBroadcastSubscriber() = default;
};

struct IOVBroadcastService : IDispatch {
  OV_INTERFACE_ID("{03085384-D7C0-11D2-9BE4-00805F4955AC}")
  virtual void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) = 0;
  virtual void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) = 0;
  virtual void SendToChannel(const QString& channel, IUnknown* sender, const OleVariant& params,
                             bool includeSender) = 0;

 protected:
  ~IOVBroadcastService() = default;
};

// Types: 1 fatal error, 2 error, 3 warning, 4 information.
struct IOVEventLogService : IDispatch {
  OV_INTERFACE_ID("{E45B1F89-437F-11D3-8FFA-0008C70A56B5}")
  virtual void LogEvent(int32_t type, const QString& text) = 0;

 protected:
  ~IOVEventLogService() = default;
};

struct IOVTraceService : IDispatch {
  OV_INTERFACE_ID("{030853BA-D7C0-11D2-9BE4-00805F4955AC}")
  virtual void Trace(int32_t type, const QString& text) = 0;

 protected:
  ~IOVTraceService() = default;
};

struct IOVIntlService : IDispatch {
  OV_INTERFACE_ID("{030853A1-D7C0-11D2-9BE4-00805F4955AC}")
  virtual QString GetResMsg(int32_t id) = 0;
  virtual QString FmtMsg(int32_t id, const OleVariant& params) = 0;

 protected:
  ~IOVIntlService() = default;
};

struct IOVResourceManagerService : IDispatch {
  OV_INTERFACE_ID("{FF4BB9F2-3E38-11D3-8FF7-0008C70A56B5}")
  // A bitmap id the service keeps; 0 when none has that name.
  virtual int32_t GetBitmap(const QString& name) = 0;

 protected:
  ~IOVResourceManagerService() = default;
};

struct IOVSysInfosService : IDispatch {
  OV_INTERFACE_ID("{6F6BFF5C-946F-11D2-9BD8-00805F4955AC}")
  // A process-wide counter: 1, 2, 3...
  virtual int32_t Get_GenUID() = 0;

 protected:
  ~IOVSysInfosService() = default;
};
