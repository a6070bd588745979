#pragma once
// The scripter objects: the application scripter ("Application" of the
// scripts) and the applet, document and view scripters that stand for one
// window each. A scripter keeps its window's instance GUID and finds the
// window through the browser window on every call, so one whose window has
// closed answers empty values and does nothing. Scripts call them late-bound:
// each class answers GetIDsOfNames and Invoke from its dispatch table.

#include <memory>

#include "foundation/OVConnectionPoints_O.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/ComServer.h"
#include "platform/com/DispatchTable.h"
#include "services/scripter/OVScripterService_TLB.h"

class TOVScripterObject : public TImplements<TAutoObject, IOVScripterObject> {
  OV_CLASS(TOVScripterObject, TAutoObject)
 public:
  TOVScripterObject();
  ~TOVScripterObject() override;

  // IOVScripterObject
  QString Get_InstanceGUID() override { return m_instanceGUID; }
  void Set_InstanceGUID(const QString& value) override { m_instanceGUID = value; }
  void Set_ScriptedObject(IUnknown* value) override { m_scriptedObject = value; }
  QString Get_ObjectName() override { return ObjectName(); }
  void Set_BrowserForm(IUnknown* value) override;

  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    return m_table.Invoke(id, flags, args, count, result);
  }

  virtual QString ObjectName() { return {}; }
  virtual QString Name() { return {}; }
  virtual void Close() {}

  IOVBrowserForm* BrowserForm() const { return m_browserForm.get(); }

 protected:
  // The window: the scripted object when given, else the browser's contained
  // form of the instance GUID; nil when there is none.
  ComPtr<IUnknown> GetScriptedObject();
  TDispatchTable m_table;

 private:
  ComPtr<IUnknown> m_scriptedObject;
  ComPtr<IOVBrowserForm> m_browserForm;
  QString m_instanceGUID;
};

// Declares the dispatch slots of a second dual interface as the scripter's.
#define OV_SCRIPTER_DISPATCH                                                                                 \
  HRESULT GetIDsOfNames(const TGUID& iid, const QString* names, int32_t count, int32_t lcid, int32_t* ids)  \
      override {                                                                                             \
    return TOVScripterObject::GetIDsOfNames(iid, names, count, lcid, ids);                                   \
  }                                                                                                          \
  HRESULT Invoke(int32_t id, const TGUID& iid, int32_t lcid, uint16_t flags, OleVariant* args, int32_t count, \
                 OleVariant* result) override {                                                              \
    return TOVScripterObject::Invoke(id, iid, lcid, flags, args, count, result);                             \
  }

class TOVApplicationScripter
    : public TImplements<TOVScripterObject, IOVApplicationScripter, IConnectionPointContainer> {
  OV_CLASS(TOVApplicationScripter, TOVScripterObject)
 public:
  TOVApplicationScripter();
  ~TOVApplicationScripter() override;
  OV_SCRIPTER_DISPATCH

  QString ObjectName() override { return QStringLiteral("Application"); }
  QString Name() override;
  void Close() override;

  void FireEvent(const QString& eventName, const OleVariant& parameters) override;
  QString OpenApplet(const QString& verbGUID, const QString& documentGUID);
  void AppletGUIDs(OleVariant& array, QString& text);

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) override;
  HRESULT FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) override;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  // Every verb of every loaded plug-in, in index order; stops when visit says so.
  void ForEachVerb(const std::function<bool(IOVPlugInVerb*)>& visit);
  std::unique_ptr<TFixConnectionPoints> m_connectionPoints;
  TFixConnectionPoint* m_eventsPoint = nullptr;
};

class TOVAppletScripter : public TImplements<TOVScripterObject, IOVAppletScripter> {
  OV_CLASS(TOVAppletScripter, TOVScripterObject)
 public:
  TOVAppletScripter();
  OV_SCRIPTER_DISPATCH
  QString Name() override;
  void Close() override;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  ComPtr<IOVAppletForm> Applet();
};

class TOVDocumentScripter : public TImplements<TOVScripterObject, IOVDocumentScripter> {
  OV_CLASS(TOVDocumentScripter, TOVScripterObject)
 public:
  TOVDocumentScripter();
  OV_SCRIPTER_DISPATCH
  QString Name() override;
  void Close() override;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  ComPtr<IOVDocumentForm> Document();
};

class TOVViewScripter : public TImplements<TOVScripterObject, IOVViewScripter> {
  OV_CLASS(TOVViewScripter, TOVScripterObject)
 public:
  TOVViewScripter();
  OV_SCRIPTER_DISPATCH
  QString Name() override;
  void Close() override;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;
};

// A new application scripter for that browser window (scripted object and browser form).
ComPtr<IDispatch> CreateApplicationScripter(IOVBrowserForm* browser);
