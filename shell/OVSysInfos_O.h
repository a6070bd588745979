#pragma once
// The system information service: the installation's fixed names and keys,
// the help files, the user profile, a store of values by key and a counter
// of process-unique numbers. An inner object of the main window's controller.

#include <functional>
#include <vector>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "ovshell_export.h"

class OVSHELL_EXPORT TOVSysInfosInnerObject : public TImplements<TOVFormInnerObject, IOVSysInfosService> {
  OV_CLASS(TOVSysInfosInnerObject, TOVFormInnerObject)
 public:
  // userRegistryProfile: the main window's profile suffix at each call.
  TOVSysInfosInnerObject(TOVFormControler* controller, std::function<QString()> userRegistryProfile);

  QString Get_CompanyName() override;
  QString Get_ProductFamily() override;
  QString Get_ProductName() override;
  QString Get_ApplicationName() override;
  QString Get_CodeName() override;
  QString Get_ClientRegistryKey() override;
  QString Get_HistoryKeyName() override;
  QString Get_PreferencesKeyName() override;
  void SetAppRegistryValue(const QString& key, const OleVariant& value) override;
  OleVariant GetAppRegistryValue(const QString& key) override;
  QString Get_Version() override;
  void RegisterPreferencesPage(const QString& verbGUID) override;
  void RegisterAdministrationPage(const QString& verbGUID) override;
  QString Get_HelpFile() override;
  QString Get_UserRegistryProfile() override;
  // The counters and tracked blocks of the memory-manager layer (OVMemoryManager_UNT).
  int32_t Get_GetMemCount() override;
  int32_t Get_FreeMemCount() override;
  int32_t Get_ReallocMemCount() override;
  int32_t Get_AllocationInfoCount() override;
  void GetAllocationInfo(int32_t index, QString& address, QString& callStack) override;
  bool Get_AllocationTracking() override;
  void Set_AllocationTracking(bool value) override;
  int32_t Get_GenUID() override;
  QString Get_HelpContentsFile() override;
  QString Get_HelpHomePage() override;
  QString Get_HelpIndexFile() override;

 private:
  void AppendPage(const QString& storeKey, const QString& verbGUID);

  std::function<QString()> m_userRegistryProfile;
  std::vector<std::pair<QString, OleVariant>> m_appRegistryValues;  // in insertion order
  int32_t m_genUIDCounter = 0;
};
