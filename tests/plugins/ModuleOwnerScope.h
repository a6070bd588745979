#pragma once
// What a data module needs of the applet that owns it: a contained form in a
// container of its own, whose data source hands out the test's transaction
// and whose browser answers the test's services.

#include <QtCore/QCoreApplication>

#include "framework/OVContainedForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/vcl/Forms.h"
#include "tests/framework/ContainedFormDoubles.h"

class TModuleOwnerHost : public TOVContainerForm {
  OV_CLASS(TModuleOwnerHost, TOVContainerForm)
 public:
  explicit TModuleOwnerHost(TComponent* owner) : TOVContainerForm(owner) {
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\ModuleOwnerHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return Browser; }
  inline static ComPtr<IOVBrowserForm> Browser;
};

inline const TFormResourceRegistration moduleOwnerHostResource(TModuleOwnerHost::StaticClass(), [](TComponent&) {});

class TModuleOwnerSource : public TImplements<TOVFormInnerObject, IOVDataSource> {
  OV_CLASS(TModuleOwnerSource, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override { return value = Transaction, S_OK; }
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override { return value = Transaction, S_OK; }
  HRESULT OnUpdatesAvailable(IOVTransaction*) override { return S_OK; }
  HRESULT Get_ClassesUsed(OleVariant& value) override { return value = OleVariant(), S_OK; }
  inline static ComPtr<IOVTransaction> Transaction;
};

// The owning applet; a test derives from it for what its module asks of the applet.
class TModuleOwnerForm : public TOVContainedForm {
  OV_CLASS(TModuleOwnerForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
  void CreateExtraInnerObjects() override {
    TOVContainedForm::CreateExtraInnerObjects();
    new TModuleOwnerSource(FormControler());
  }
};

inline const TFormResourceRegistration moduleOwnerFormResource(TModuleOwnerForm::StaticClass(), [](TComponent&) {});

// Makes the owner in its host and frees both.
template <class Owner>
class TModuleOwnerScope {
 public:
  Owner* Make(const QString& name, IUnknown* services, IOVTransaction* transaction) {
    TModuleOwnerSource::Transaction = ComPtr<IOVTransaction>(transaction);
    TModuleOwnerHost::Browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TFormBrowserDouble(services)));
    m_host = TOVForm::Create<TModuleOwnerHost>(nullptr);
    IOVContainerForm* container = nullptr;
    m_host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), reinterpret_cast<void**>(&container));
    m_owner = TOVForm::Create<Owner>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container), {}, 0, {}});
    container->Release();
    return m_owner;
  }
  // Closes the owner, its data modules with it, and frees the host.
  void Free() {
    if (m_owner) {
      m_owner->BusyCount = 0;
      m_owner->ContainedInterface()->Close();
      QCoreApplication::sendPostedEvents();
    }
    if (m_host) m_host->Free();
    QCoreApplication::sendPostedEvents();
    m_owner = nullptr;
    m_host = nullptr;
    TModuleOwnerSource::Transaction.Reset();
    TModuleOwnerHost::Browser.Reset();
  }

 private:
  TModuleOwnerHost* m_host = nullptr;
  Owner* m_owner = nullptr;
};
