#pragma once
// The base of the dialogs that edit object-server data. A data modal form
// owns no transactions: it borrows the BR-trigger and change-log
// transactions of the data form that opens it (its container must answer
// IOVDataSource), binds its own components and those of its optional data
// module to them and offers IOVDataSource itself, so that the module and
// nested forms find them. Its edits land in the opener's transactions; the
// dialog neither commits nor rolls back.

#include "framework/OVMasterDetailModalForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "ovosframework20_export.h"
#include "platform/vcl/DataModule.h"

class TOVDataModule;

class OVOSFRAMEWORK20_EXPORT TOVDataModalForm : public TOVMasterDetailModalForm {
  Q_OBJECT
  OV_CLASS(TOVDataModalForm, TOVMasterDetailModalForm)
 public:
  explicit TOVDataModalForm(const TOVContainedFormArgs& args);

  // ---- new virtual methods, in the order of their slots
  // The class of the form's own data module; none here.
  virtual TDataModuleClass GetDataModuleClass() { return {}; }
  // A table whose data source starts editing reports a data change at once.
  virtual void DataSourceStateChange(TObject* sender);

  // The change-log transaction's.
  ComPtr<IOVSession> GetSession();
  void OnUpdatesAvailable(IOVTransaction* transaction) {}
  // The handlers installed on the form's proxies and tables.
  void RedirectSafeCallException(TObject* sender, const QString& exceptionClassName, const QString& message,
                                 quintptr address, const QString& objectClassName, bool silent);
  void RedirectTrace(TObject* sender, const QString& text, TOVDBTraceEventLevel level);
  void RedirectLogError(TObject* sender, const QString& text, TOVDBTraceEventLevel level);

  void CreateInnerObjects() override;
  // Frees the data module before the other components go.
  void BeforeDestruction() override;

  // ---- state, in declaration order
  ComPtr<IOVTransaction> BRTriggerTransaction;
  ComPtr<IOVTransaction> ChangeLogTransaction;
  TOVDataModule* DataModule = nullptr;  // owned by the form

 protected:
  // The construction steps that need the inner objects and the container.
  void AfterConstruction() override;

 private:
  void Trace(const QString& text);
};

// IOVDataSource of a data modal form: the borrowed transactions and a fresh
// list of the classes the form shows on every request.
class OVOSFRAMEWORK20_EXPORT TOVDataModalFormInnerObject : public TImplements<TOVModalFormInnerObject, IOVDataSource> {
  OV_CLASS(TOVDataModalFormInnerObject, TOVModalFormInnerObject)
 public:
  using TImplements::TImplements;

  // nil once the form has gone.
  TOVDataModalForm* GetDataModalForm() const;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction* transaction) override;
  HRESULT Get_ClassesUsed(OleVariant& value) override;
};
