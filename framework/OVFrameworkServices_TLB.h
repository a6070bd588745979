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

// Dates are days since 1899-12-30; UTC values are seconds since 1970.
struct IOVIntlService : IDispatch {
  OV_INTERFACE_ID("{030853A1-D7C0-11D2-9BE4-00805F4955AC}")
  virtual QString GetResMsg(int32_t id) = 0;
  virtual QString FmtMsg(int32_t id, const OleVariant& params) = 0;
  virtual double ConvertUTCToDateTime(int32_t utc) = 0;
  virtual int32_t ConvertDateTimeToUTC(double date) = 0;
  virtual double RoundUpToWholeDays(double start, double end) = 0;
  virtual int32_t SecondsBetween(double start, double end) = 0;
  virtual double AddSeconds(double date, int32_t seconds) = 0;
  virtual QString FmtStr(const QString& format, const OleVariant& params) = 0;

 protected:
  ~IOVIntlService() = default;
};

// The kind of the bitmap ids the resource manager hands out: each names a
// QImage it keeps.
constexpr uint32_t HandleKindBitmap = 0x424D4150;  // 'BMAP'

// Bitmaps are bitmap ids (0: none); modules are ids of the resource module
// list, 0 passing none.
struct IOVResourceManagerService : IDispatch {
  OV_INTERFACE_ID("{FF4BB9F2-3E38-11D3-8FF7-0008C70A56B5}")
  virtual int32_t GetBitmap(const QString& name) = 0;
  virtual int32_t GetModuleBitmap(const QString& name, int32_t module) = 0;
  virtual int32_t Get_BitmapCount() = 0;
  virtual QString GetString(int32_t id) = 0;
  virtual QString GetModuleString(int32_t id, int32_t module) = 0;
  virtual int32_t Get_StringCount() = 0;
  virtual int32_t GetBitmapItem(int32_t index, QString& name) = 0;
  virtual QString GetStringItem(int32_t index, int32_t& id) = 0;
  virtual int32_t GetBitmapWithDefault(const QString& name, int32_t module, const QString& defaultName) = 0;
  virtual int32_t Get_ModuleCount() = 0;
  virtual int32_t Get_Modules(int32_t index) = 0;

 protected:
  ~IOVResourceManagerService() = default;
};

struct IOVSysInfosService : IDispatch {
  OV_INTERFACE_ID("{6F6BFF5C-946F-11D2-9BD8-00805F4955AC}")
  virtual QString Get_CompanyName() = 0;
  virtual QString Get_ProductFamily() = 0;
  virtual QString Get_ProductName() = 0;
  virtual QString Get_ApplicationName() = 0;
  virtual QString Get_CodeName() = 0;
  virtual QString Get_ClientRegistryKey() = 0;
  virtual QString Get_HistoryKeyName() = 0;
  virtual QString Get_PreferencesKeyName() = 0;
  virtual void SetAppRegistryValue(const QString& key, const OleVariant& value) = 0;
  // Empty when key is absent.
  virtual OleVariant GetAppRegistryValue(const QString& key) = 0;
  virtual QString Get_Version() = 0;
  virtual void RegisterPreferencesPage(const QString& verbGUID) = 0;
  virtual void RegisterAdministrationPage(const QString& verbGUID) = 0;
  virtual QString Get_HelpFile() = 0;
  virtual QString Get_UserRegistryProfile() = 0;
  virtual int32_t Get_GetMemCount() = 0;
  virtual int32_t Get_FreeMemCount() = 0;
  virtual int32_t Get_ReallocMemCount() = 0;
  virtual int32_t Get_AllocationInfoCount() = 0;
  virtual void GetAllocationInfo(int32_t index, QString& address, QString& callStack) = 0;
  virtual bool Get_AllocationTracking() = 0;
  virtual void Set_AllocationTracking(bool value) = 0;
  // A process-wide counter: 1, 2, 3...
  virtual int32_t Get_GenUID() = 0;
  virtual QString Get_HelpContentsFile() = 0;
  virtual QString Get_HelpHomePage() = 0;
  virtual QString Get_HelpIndexFile() = 0;

 protected:
  ~IOVSysInfosService() = default;
};

// Preferences by number (1 to 22) or name, as texts. Unlike the others, every
// method answers an HRESULT; callers raise a failure.
struct IOVPreferencesService : IDispatch {
  OV_INTERFACE_ID("{030853A7-D7C0-11D2-9BE4-00805F4955AC}")
  virtual HRESULT GetPreference(const OleVariant& id, QString& value) = 0;
  virtual HRESULT SetPreference(const OleVariant& id, const QString& value) = 0;
  virtual HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) = 0;
  virtual HRESULT ResetToDefaults() = 0;
  virtual HRESULT DisablePreference(const QString& name) = 0;
  virtual HRESULT Get_DisabledCount(int32_t& value) = 0;
  virtual HRESULT Get_DisabledPreferences(int32_t index, QString& value) = 0;
  virtual HRESULT IsPreferenceDisabled(const QString& name, bool& value) = 0;

 protected:
  ~IOVPreferencesService() = default;
};

// The detail applets a master's context can feed: registered once after the
// plug-ins are loaded, answered as rows [0..n-1, 0..10] (verb GUID, caption,
// hint, class type, class index name, position, drill into by default,
// enabled, in key filter, key count, always drill into), Empty for none.
struct IOVAutoNavService : IDispatch {
  OV_INTERFACE_ID("{0308536D-D7C0-11D2-9BE4-00805F4955AC}")
  virtual void RegisterDetailApplets() = 0;
  virtual OleVariant GetDetailNavigations(IUnknown* masterData, const OleVariant& keyFilter) = 0;

 protected:
  ~IOVAutoNavService() = default;
};
