#pragma once
// The resource manager service: bitmaps by name and strings by id from the
// loaded resource modules, each cached for the whole run. A bitmap is handed
// out as the id of the cached image (0: none); a missing string id gives a
// fallback text ending in the id, traced once.

#include <QtGui/QImage>
#include <memory>
#include <vector>

#include "foundation/OVResourceModuleList_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"

inline const QString COVResourceManagerChannel = QStringLiteral("{FF4BB9F1-3E38-11D3-8FF7-0008C70A56B5}");

class TOVResourceManagerService
    : public TImplements<TOVService, IOVResourceManagerService, IOVBroadcastSubscriber> {
  OV_CLASS(TOVResourceManagerService, TOVService)
 public:
  TOVResourceManagerService();
  ~TOVResourceManagerService() override;

  void AllServiceLoaded() override;
  void CleanUp() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

  int32_t GetBitmap(const QString& name) override;
  int32_t GetModuleBitmap(const QString& name, int32_t module) override;
  int32_t Get_BitmapCount() override;
  QString GetString(int32_t id) override;
  QString GetModuleString(int32_t id, int32_t module) override;
  int32_t Get_StringCount() override;
  int32_t GetBitmapItem(int32_t index, QString& name) override;
  QString GetStringItem(int32_t index, int32_t& id) override;
  int32_t GetBitmapWithDefault(const QString& name, int32_t module, const QString& defaultName) override;
  int32_t Get_ModuleCount() override;
  int32_t Get_Modules(int32_t index) override;

 private:
  struct TCachedBitmap {
    QString Name;
    std::unique_ptr<QImage> Image;  // none when no module had it
    uint32_t Id = 0;                // its handle-table id, 0 for none
  };

  // Reads the loaded modules again (plug-ins loaded since become searchable).
  void RefreshModules();
  void EnsureModulesRefreshed(HMODULE primary);
  int32_t BitmapWithDefault(const QString& name, HMODULE module, const QString& defaultName);
  QString ModuleString(int32_t id, HMODULE module);
  void CheckIndex(int32_t index, size_t count) const;
  void ConnectToResourceChannel(bool connect);

  TOVResourceModuleList m_modules;
  std::vector<TCachedBitmap> m_bitmaps;                // by name, ignoring case
  std::vector<std::pair<int32_t, QString>> m_strings;  // by id
  bool m_modulesRefreshed = false;
};
