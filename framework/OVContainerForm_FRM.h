#pragma once
// The COM identity of a form: its controller, an outer aggregation object
// that is a connection point container and keeps the one reference count,
// and the base of the inner objects a form registers with it, one per group
// of interfaces it exposes.

#include <functional>

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include "foundation/OVAggregationObject_O.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "framework/OVStyleForm_FRM.h"
#include "ovframework20_export.h"

class TButton;
class TCustomImageList;
class TSpeedButton;
class TRegistry;
class TOVTestSubject;
class TOVThreadSafeInterface;
class TWinControl;
class TOVContainerForm;

class OVFRAMEWORK20_EXPORT TOVFormControler : public TOVOuterAggregationObject {
  OV_CLASS(TOVFormControler, TOVOuterAggregationObject)
 public:
  // Holds a reference to itself until ClearSelfReference, so that no passing
  // count of 0 frees it while the form is still creating its inner objects.
  explicit TOVFormControler(TOVContainerForm* form);

  // Called once the form holds its own reference; may free the controller.
  void ClearSelfReference();
  // Tells every inner object that the form closes (BeforeClose).
  void NotifyInnerOfClose();

  // Not counted: nil once the form has gone.
  TOVContainerForm* ControledForm() const { return m_form; }
  void ResetControledForm() { m_form = nullptr; }
  TOVConnectionPoints* ConnectionPoints() const { return m_connectionPoints; }

 private:
  ComPtr<IUnknown> m_selfReference;
  TOVContainerForm* m_form;
  TOVConnectionPoints* m_connectionPoints;  // an inner object: the aggregate owns it
};

class OVFRAMEWORK20_EXPORT TOVFormInnerObject : public TOVInnerAggregationObject {
  OV_CLASS(TOVFormInnerObject, TOVInnerAggregationObject)
 public:
  explicit TOVFormInnerObject(TOVOuterAggregationObject* controller);

  // Every form interface's first own slot: the controller's reference count.
  int32_t Get_RefCount();
  // The close code calls BeforeClose; other codes are ignored.
  void NotificationFromOuter(const QString& code, OleVariant& data) override;
  // Where a descendant saves its state or disconnects; the base does nothing.
  virtual void BeforeClose();

  // nil when the outer object is not a form controller.
  TOVFormControler* Controler() const { return m_controller; }
  TOVConnections& Connections() { return m_connections; }

 private:
  TOVFormControler* m_controller;
  TOVConnections m_connections;  // the connections made to other forms
};

// The kind of contained-form cookies in the handle table.
constexpr uint32_t HandleKindContainedForm = 0x434E5446;  // 'CNTF'
// The kind of form-controller ids (IOVContainerForm::Get_FormControler).
constexpr uint32_t HandleKindFormControler = 0x46435452;  // 'FCTR'

// Every form that can hold other forms. It keeps no list of them: its
// contained forms are the sinks of its controller's IOVContainedForm
// connection point. A cookie is a handle-table id for the contained form's
// interface, kept in the host control's Tag; 0 names none.
class OVFRAMEWORK20_EXPORT TOVContainerForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVContainerForm, TOVStyleForm)
 public:
  explicit TOVContainerForm(TComponent* owner, QWidget* parent = nullptr);
  ~TOVContainerForm() override;

  // Where contained forms go: a page control (a sheet each) or another host; nil: not placed.
  virtual TWinControl* GetContainedFormWinControlByType(int32_t formType);
  virtual TWinControl* GetContainedFormWinControlByCookie(int32_t cookie);
  virtual TWinControl* GetContainedFormWinControlByClassName(const QString& className);
  virtual TWinControl* GetContainedFormWinControlByGUID(const QString& guid);
  virtual void ResizeAllContainedForms();
  virtual void SelectContainedFormByCookie(int32_t cookie);
  virtual void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data);
  virtual void UnDirtyAll();
  virtual void NotificationFromContained(const QString& code, OleVariant& data);
  virtual QString GetHistoryRegistryKey() = 0;
  virtual void SaveClassContext();
  // An override must call this one: FormShow reports one that does not.
  virtual void LoadClassContext();
  virtual ComPtr<IOVBrowserForm> GetBrowserForm() = 0;
  // A bitmap id of the resource manager (0: none).
  virtual int32_t LoadBitmap(const QString& name);
  // Names the test subject after the class when it has no name and connects
  // it to the main window's test application.
  virtual void InitTestSubject();
  virtual void RemoveFocus();
  virtual void RestoreFocus();

  bool HasContainedForm();
  ComPtr<IOVContainedForm> GetContainedFormByCookie(int32_t cookie) const;
  // 0 for a form that is not registered; any interface of the form finds it.
  int32_t CookieOf(IUnknown* contained) const;
  void CloseContainedFormByCookie(int32_t cookie);
  void CloseContainedFormsByType(int32_t formType);
  void DockContainedFormsByType(int32_t formType);
  void CloseAllContainedForms();
  bool IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained);
  void ResizeContainedForms(TWinControl* host);
  using TForEachCallback = std::function<void(IUnknown* sink, bool& goOn)>;
  void ForEach(const TGUID& iid, const TForEachCallback& callback);
  void NotifyContained(const QString& code, OleVariant& data);
  ComPtr<IOVContainedForm> FindContained(const QString& name);
  bool FindContainedAll(const QString& name, OleVariant& forms);

  // Values "User_<name>" under the history key in the user hive, as typed value texts.
  void ClearPersistentProperties();
  bool ClearPersistentProperty(const QString& name, bool partial);
  void WritePersistentProperty(const QString& name, const OleVariant& value);
  OleVariant ReadPersistentProperty(const QString& name);
  OleVariant ReadPersistentPropertyWithDefault(const QString& name, const OleVariant& defaultValue);

  // Each holds its service from the first call on; a missing service raises,
  // except the internationalisation service, which gives nil.
  ComPtr<IOVBroadcastService> GetBroadcastService();
  ComPtr<IOVEventLogService> GetEventLogService();
  ComPtr<IOVIntlService> GetIntlService();
  ComPtr<IOVResourceManagerService> GetResourceManagerService();
  ComPtr<IOVSysInfosService> GetSysInfosService();
  ComPtr<IOVTraceService> GetTraceService();

  void HandleSafeCallException(const QString& exceptionClass, const QString& message, int32_t exceptAddr,
                               const QString& objectClass, bool silent);
  void ForceOnExit();
  int32_t GetGenUID();
  IUnknown* GetFormControlerInterface() const;
  TOVFormControler* FormControler() const { return m_controller; }
  int32_t ControlerId() const { return int32_t(m_controllerId); }
  TOVTestSubject* TestSubject() const { return m_testSubject; }
  TButton* DummyFocusButton() const { return m_dummyFocusButton; }
  bool ClassContextLoaded() const { return m_classContextLoaded; }

  // The bitmap of that name from LoadBitmap; the image index (-1: none).
  void LoadSpeedButtonGlyph(TSpeedButton* button, const QString& name);
  int32_t AddImageToList(TCustomImageList* list, const QString& name, TCustomImageList* secondList);
  void AddImagesToList(TCustomImageList* list, const QStringList& names, TCustomImageList* secondList);

  virtual void FormCloseQuery(TObject* sender, bool& canClose);
  // shift: 1 Shift, 2 Alt, 4 Ctrl, 8 left button, 32 middle button, 64 double click.
  virtual void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift);
  virtual void FormResize(TObject* sender);
  void FormShow(TObject* sender) override;

  bool SaveAllAnswer = false;
  bool WillClose = false;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TOVContainerFormInnerObject;
  TWinControl* HostFor(IOVContainedForm* contained);
  void RegisterContainedForm(IOVContainedForm* contained);
  void UnRegisterContainedForm(IOVContainedForm* contained);
  // Every contained form in iteration order, until body clears goOn.
  void ForEachContained(const std::function<void(IOVContainedForm* form, bool& goOn)>& body);
  ComPtr<IUnknown> Service(TOVThreadSafeInterface*& holder, const TGUID& iid, bool required);
  TRegistry* OpenHistoryKey();

  TOVTestSubject* m_testSubject;
  TButton* m_dummyFocusButton;
  TOVFormControler* m_controller;
  ComPtr<IUnknown> m_controllerReference;
  uint32_t m_controllerId = 0;
  bool m_classContextLoaded = false;
  TOVThreadSafeInterface* m_broadcast = nullptr;
  TOVThreadSafeInterface* m_eventLog = nullptr;
  TOVThreadSafeInterface* m_intl = nullptr;
  TOVThreadSafeInterface* m_resourceManager = nullptr;
  TOVThreadSafeInterface* m_sysInfos = nullptr;
  TOVThreadSafeInterface* m_trace = nullptr;
  QPointer<QWidget> m_parkedFocus;
  QHash<IUnknown*, uint32_t> m_cookies;  // handle-table ids of the registered forms, by identity
};

// Exposes a container form as IOVContainerForm and IOVBroadcastSubscriber
// and makes its IOVContainedForm connection point, where contained forms
// register by advising.
class OVFRAMEWORK20_EXPORT TOVContainerFormInnerObject
    : public TImplements<TOVFormInnerObject, IOVContainerForm, IOVBroadcastSubscriber> {
  OV_CLASS(TOVContainerFormInnerObject, TOVFormInnerObject)
 public:
  explicit TOVContainerFormInnerObject(TOVFormControler* controller);

  // nil once the form has gone.
  TOVContainerForm* GetControledForm() const;
  void ResetControledForm();
  void BeforeClose() override;
  virtual void RegisterContainedForm(IOVContainedForm* contained);
  virtual void UnRegisterContainedForm(IOVContainedForm* contained);
  HRESULT SafeCallException(const std::exception_ptr& error) override;

  int32_t Get_RefCount() override { return TOVFormInnerObject::Get_RefCount(); }
  QString Get_ClassName() override;
  void SelectContainedFormByCookie(int32_t cookie) override;
  int32_t Get_FormControler() override;
  void NotificationFromContained(const QString& code, OleVariant& data) override;
  bool IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained) override;
  void NotifyContained(const QString& code, OleVariant& data) override;
  ComPtr<IOVContainedForm> FindContained(const QString& name) override;
  ComPtr<IOVBrowserForm> Get_BrowserForm() override;
  ComPtr<IOVTestSubject> Get_TestSubject() override;
  void ResizeAllContainedForms() override;
  void RemoveFocus() override;
  void RestoreFocus() override;
  bool FindContainedAll(const QString& name, OleVariant& forms) override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

 private:
  void ConnectEventFromContainedForm(IUnknown* sink, bool connecting);
  // Runs body with the form when it still exists, as a safecall method.
  template <class R, class F>
  R WithForm(R none, F&& body);
  template <class F>
  void WithForm(F&& body);
};
