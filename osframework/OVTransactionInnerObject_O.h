#pragma once
// The inner objects of a data applet's controller that other data applets
// and data modules reach: IOVDataSource, and IOVParentData with IOVChildData,
// the two ends of the parent/child link. A link between parent P and child C
// is two advises: P's IOVParentData on C's parent point and C's IOVChildData
// on P's child point; each side keeps the other with the cookie of its own
// advise, -1 while that advise is under way (which stops the mutual connect
// events from recursing).

#include <functional>

#include "framework/OVContainerForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "ovosframework20_export.h"

class TOVDataAppletForm;

using TOVGetTransactionHandleProc = std::function<void(ComPtr<IOVTransaction>& transaction, IUnknown* caller)>;
using TOVParentDataAppletClosureProc = std::function<void(IOVParentData* parent)>;
using TOVChildAppletClosureProc = std::function<void(IOVChildData* child)>;
using TOVDependentDataProc = std::function<void(IUnknown* dependent, int32_t cookie)>;

// Finds its data applet form and reports errors to its event log.
class OVOSFRAMEWORK20_EXPORT TOVBaseDataAppletFormInnerObject : public TOVFormInnerObject {
  OV_CLASS(TOVBaseDataAppletFormInnerObject, TOVFormInnerObject)
 public:
  using TOVFormInnerObject::TOVFormInnerObject;

  // nil once the form has gone.
  TOVDataAppletForm* GetForm() const;
  // An event of that type: the class name, ": " and the message.
  void ReportError(const QString& message, int32_t type);

 protected:
  // Runs body as a safecall method.
  template <class F>
  HRESULT Guarded(F&& body) {
    try {
      body();
      return S_OK;
    } catch (...) {
      return SafeCallException(std::current_exception());
    }
  }
};

// IOVDataSource of a data applet: the form's transactions and classes used.
class OVOSFRAMEWORK20_EXPORT TOVDataSourceInnerObject
    : public TImplements<TOVBaseDataAppletFormInnerObject, IOVDataSource> {
  OV_CLASS(TOVDataSourceInnerObject, TOVBaseDataAppletFormInnerObject)
 public:
  using TImplements::TImplements;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction* transaction) override;
  HRESULT Get_ClassesUsed(OleVariant& value) override;
};

class OVOSFRAMEWORK20_EXPORT TOVTransactionInnerObject
    : public TImplements<TOVBaseDataAppletFormInnerObject, IOVParentData, IOVChildData> {
  OV_CLASS(TOVTransactionInnerObject, TOVBaseDataAppletFormInnerObject)
 public:
  // Creates the parent point, then the child point, on the controller.
  explicit TOVTransactionInnerObject(TOVFormControler* controller);
  ~TOVTransactionInnerObject() override;

  // IOVParentData
  HRESULT CleanUp() override;
  HRESULT Get_BRTriggerTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) override;
  // IOVChildData
  HRESULT Get_ParentData(OleVariant& value) override;
  HRESULT Set_ParentData(const OleVariant& value) override;
  HRESULT NotificationFromParentData(const QString& name, OleVariant& data) override;

  virtual HRESULT RegisterChildDataApplet(IOVChildData* child);
  virtual HRESULT UnregisterChildDataApplet(IOVChildData* child);
  virtual HRESULT RegisterParentDataApplet(IOVParentData* parent);
  virtual HRESULT UnRegisterParentDataApplet(IOVParentData* parent);

  // Walk the sinks of the own child (parent) point with their cookies; a
  // sink without a cookie is skipped after an error entry.
  void DoOperationOnChildren(const TOVDependentDataProc& operation);
  void DoOperationOnParents(const TOVDependentDataProc& operation);
  // A handle-table id of the connections list (HandleKindConnections).
  int32_t Get_Connections() const { return int32_t(m_connectionsId); }

  TOVGetTransactionHandleProc OnGetBRTriggerTransaction;
  TOVGetTransactionHandleProc OnGetChangeLogTransaction;
  TOVParentDataAppletClosureProc OnParentClosing;
  TOVChildAppletClosureProc OnChildClosing;

 private:
  void ConnectEventFromChildData(IUnknown* sink, bool connecting);
  void ConnectEventFromParentData(IUnknown* sink, bool connecting);
  void RegisterWithRemoteParent(IOVParentData* parent);
  void UnRegisterChild(IUnknown* child, int32_t cookie);
  void UnRegisterParent(IUnknown* parent, int32_t cookie);
  void DoOperation(const TGUID& iid, const QString& walkName, const TOVDependentDataProc& operation);
  IOVParentData* OwnParent() { return static_cast<IOVParentData*>(this); }
  IOVChildData* OwnChild() { return static_cast<IOVChildData*>(this); }

  bool m_parentVisible = true;  // false while the parent-closing event runs
  uint32_t m_connectionsId;
};
