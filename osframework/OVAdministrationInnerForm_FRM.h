#pragma once
// The base of the pages of an administration dialog: each page is a compound
// form on one tab of its host. It has no transaction of its own: it borrows
// the host's BR-trigger and change-log transactions (the host's
// IOVDataSource), binds its own components and its data module to them and
// offers them again through its own IOVDataSource. The host commits or rolls
// back for all pages; the page hears when the host cancels, when the user
// leaves it and when the host's transaction changes its read-only state.

#include "framework/OVCompoundForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "ovosframework20_export.h"
#include "platform/vcl/DataModule.h"

class TOVDataModule;

// The host's notifications and broadcast that a page reacts to.
inline const QString COVAdministrationCancelNotification = QStringLiteral("{E23A9D41-A634-11D2-9BDA-00805F4955AC}");
inline const QString COVAdministrationPageLeftNotification = QStringLiteral("{4EC0A329-A997-11D2-9BDB-00805F4955AC}");
inline const QString COVAdministrationReadOnlyChannel = QStringLiteral("{F9BC43B1-32E4-11D3-8FF5-0008C70A56B5}");

class OVOSFRAMEWORK20_EXPORT TOVAdministrationInnerForm : public TOVCompoundForm {
  Q_OBJECT
  OV_CLASS(TOVAdministrationInnerForm, TOVCompoundForm)
 public:
  // Raises E_NOINTERFACE when the container has no IOVDataSource.
  explicit TOVAdministrationInnerForm(const TOVContainedFormArgs& args);

  // ---- new virtual operations, in slot order
  // The page's data module class; a page without one fails at construction.
  virtual TDataModuleClass GetDataModuleClass() { return {}; }
  // The user is about to leave the page: post what is pending.
  virtual void BeforePageChange() {}
  // After construction and on every read-only broadcast.
  virtual void UpdateReadOnlyState() {}

  ComPtr<IOVSession> GetSession();
  bool GetReadOnly();
  void OnUpdatesAvailable(IOVTransaction*) {}

  void CreateInnerObjects() override;
  void CreateExtraInnerObjects() override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void BeforeDestruction() override;

  ComPtr<IOVTransaction> BRTriggerTransaction;
  ComPtr<IOVTransaction> ChangeLogTransaction;
  TOVDataModule* DataModule = nullptr;  // owned by the page
  bool Cancelled = false;

 protected:
  void AfterConstruction() override;

 private:
  void ConnectReadOnlyChannel(bool connecting);
};

// IOVDataSource of a page: the host's transactions and the classes the page shows.
class OVOSFRAMEWORK20_EXPORT TOVAdminDataSourceInnerObject : public TImplements<TOVFormInnerObject, IOVDataSource> {
  OV_CLASS(TOVAdminDataSourceInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;

  // The controlled form; EInvalidCast when it is not a page.
  TOVAdministrationInnerForm* GetAdministrationInnerForm() const;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction* transaction) override;
  HRESULT Get_ClassesUsed(OleVariant& value) override;

 private:
  template <class F>
  HRESULT Run(F&& body);
};
