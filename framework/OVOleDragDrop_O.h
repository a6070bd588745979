#pragma once
// OLE drag and drop for the forms' controls. A TOVDropTarget turns OLE drags
// over its control into the control's own drag-over and drag-drop events,
// with a TOVOleDragObject as their source, from which a handler reads text by
// clipboard format. A TOVDropSource watches its control's mouse, starts an
// OLE drag when the pointer leaves the control with a button held, and
// offers the texts the start-drag handler put on the drag object, one per
// clipboard format. These objects are not reference counted: their owners
// free them (OLE never holds them beyond a drag).

#include <memory>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "framework/OVContainerForm_FRM.h"
#include "platform/os/OVOleDataTransfer_O.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/EnumSet.h"

class TOVOleDragObject;

enum TOVDropEffect { ovdeMove, ovdeCopy, ovdeLink };
using TOVDropEffects = TEnumSet<TOVDropEffect, 3>;

class OVFRAMEWORK20_EXPORT TOVInterfacedObjectWithoutRefCounting : public TObject {
  OV_CLASS(TOVInterfacedObjectWithoutRefCounting, TObject)
};

// Answers IUnknown and Interfaces (S_OK, else E_NOINTERFACE); AddRef and
// Release give 0 and free nothing.
template <class Base, class... Interfaces>
class TOVWithoutRefCounting : public Base, public Interfaces... {
 public:
  using Base::Base;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    const bool found = iid == uuidof<IUnknown>() ? (*obj = FirstInterface(), true) : (Answer<Interfaces>(iid, obj) || ...);
    return found ? S_OK : E_NOINTERFACE;
  }
  int32_t AddRef() override { return 0; }
  int32_t Release() override { return 0; }

 private:
  template <class I>
  bool Answer(const TGUID& iid, void** obj) {
    if (iid != uuidof<I>()) return false;
    *obj = static_cast<I*>(this);
    return true;
  }
  IUnknown* FirstInterface() {
    return static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this);
  }
};

// The control a drop target or source serves (none once it is freed), and the
// drag object while a drag is under way.
class OVFRAMEWORK20_EXPORT TOVDropObject : public TOVInterfacedObjectWithoutRefCounting {
  OV_CLASS(TOVDropObject, TOVInterfacedObjectWithoutRefCounting)
 public:
  explicit TOVDropObject(TWinControl* control);
  ~TOVDropObject() override;
  TWinControl* GetDropObject() const { return m_controlWidget ? m_control : nullptr; }
  TOVOleDragObject* DragObject() const { return m_dragObject.get(); }

 protected:
  TWinControl* m_control;
  QPointer<QWidget> m_controlWidget;  // gone with the control
  std::unique_ptr<TOVOleDragObject> m_dragObject;
};

class OVFRAMEWORK20_EXPORT TOVDropTarget : public TOVWithoutRefCounting<TOVDropObject, IDropTarget> {
  OV_CLASS(TOVDropTarget, TOVDropObject)
 public:
  // Registers the control at once.
  TOVDropTarget(TWinControl* control, TOVDropEffects effects);
  ~TOVDropTarget() override;

  // Nothing without a control or when registered.
  void RegisterControl();
  void UnregisterControl();
  bool Registered() const { return m_registeredWindow != 0; }
  TOVDropEffects Effects() const { return m_effects; }
  // The effect for the keys held, within the allowed effects.
  uint32_t StandardEffect(TShiftState shift) const;

  HRESULT DragEnter(IDataObject* data, uint32_t keyState, TPoint point, uint32_t& effect) override;
  HRESULT DragOver(uint32_t keyState, TPoint point, uint32_t& effect) override;
  HRESULT DragLeave() override;
  // Delivered only when the last drag-over accepted; the effect reported is none.
  HRESULT Drop(IDataObject* data, uint32_t keyState, TPoint point, uint32_t& effect) override;

 private:
  // The control's drag-over handler; without one the drag is accepted.
  void AskDragOver(TPoint point, TDragState state);
  uint32_t Effect(uint32_t keyState) const;

  bool m_accept = false;
  HWND m_registeredWindow = 0;
  TOVDropEffects m_effects;
};

struct TOVDataValueInfos {
  OleVariant Value;
  uint16_t Format = 0;
};

class OVFRAMEWORK20_EXPORT TOVDropSource : public TOVWithoutRefCounting<TOVDropObject, IDataObject, IDropSource> {
  OV_CLASS(TOVDropSource, TOVDropObject)
 public:
  // Takes over the control's mouse events (gives them back when freed).
  TOVDropSource(TWinControl* control, TStartDragEvent onStartDrag);
  ~TOVDropSource() override;

  void ClearClipFormats();
  // 0 when the format is offered already, else its new index.
  int AddFormatEtc(uint16_t format, const void* targetDevice, uint32_t aspect, int32_t index, uint32_t storageKinds);
  // The value replaces one of the same format.
  void AddDataValue(const OleVariant& value, uint16_t format, const void* targetDevice, uint32_t aspect,
                    int32_t index, uint32_t storageKinds);
  const std::vector<FORMATETC>& Formats() const { return m_formats; }
  const std::vector<TOVDataValueInfos>& Values() const { return m_values; }
  bool IsDragging() const { return m_dragging; }
  bool StartRefused() const { return m_startRefused; }

  void OleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void OleMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void OleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  // Fills the drag object through the start-drag handler and runs the OLE drag.
  void OleStartDrag(TObject* sender, TDragObject*& dragObject);

  HRESULT GetData(const FORMATETC& format, STGMEDIUM& medium) override;
  HRESULT GetDataHere(const FORMATETC& format, STGMEDIUM& medium) override;
  HRESULT QueryGetData(const FORMATETC& format) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC& canonical) override;
  HRESULT SetData(const FORMATETC& format, STGMEDIUM& medium, bool release) override;
  HRESULT EnumFormatEtc(uint32_t direction, ComPtr<IEnumFORMATETC>& enumerator) override;
  HRESULT DAdvise(const FORMATETC& format, uint32_t flags, IUnknown* sink, uint32_t& connection) override;
  HRESULT DUnadvise(uint32_t connection) override;
  HRESULT EnumDAdvise(ComPtr<IUnknown>& enumerator) override;
  HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) override;
  HRESULT GiveFeedback(uint32_t effect) override;

 private:
  std::vector<FORMATETC> m_formats;
  std::vector<TOVDataValueInfos> m_values;
  TMouseEvent m_oldMouseDown;
  TMouseEvent m_oldMouseUp;
  TMouseMoveEvent m_oldMouseMove;
  TPoint m_mouseDownPoint;
  bool m_armed = false;
  bool m_dragging = false;
  bool m_startRefused = false;
  TStartDragEvent m_onStartDrag;
};

// Lists a drop source's formats.
class OVFRAMEWORK20_EXPORT TEnumFormatEtc : public TImplements<TInterfacedObject, IEnumFORMATETC> {
  OV_CLASS(TEnumFormatEtc, TInterfacedObject)
 public:
  TEnumFormatEtc(TOVDropSource* source, size_t index) : m_source(source), m_index(index) {}
  HRESULT Next(uint32_t count, FORMATETC* records, uint32_t* fetched) override;
  HRESULT Skip(uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(ComPtr<IEnumFORMATETC>& clone) override;

 private:
  TOVDropSource* m_source;
  size_t m_index;
};

// Reads a dropped data object format by format.
class OVFRAMEWORK20_EXPORT TOVFormatEnumerator : public TObject {
  OV_CLASS(TOVFormatEnumerator, TObject)
 public:
  explicit TOVFormatEnumerator(IDataObject* data);
  ~TOVFormatEnumerator() override;

  void ClearStgMedium();
  bool Reset();
  bool Next();
  bool HasFormat(uint16_t format);
  // The current format's data in storageKinds; handle: its global memory.
  bool InitStgMedium(uint32_t storageKinds, uint32_t& handle);
  QByteArray GetTextData(uint16_t format);

 private:
  ComPtr<IDataObject> m_data;
  ComPtr<IEnumFORMATETC> m_formats;
  FORMATETC m_current;
  bool m_hasCurrent = false;
  STGMEDIUM m_medium;
  bool m_mediumHeld = false;
};

// The drag object of OLE drags: on the drop side it reads the dropped data,
// on the drag side the start-drag handler sets its texts.
class OVFRAMEWORK20_EXPORT TOVOleDragObject : public TDragObject {
  OV_CLASS(TOVOleDragObject, TDragObject)
 public:
  TOVOleDragObject(TWinControl* control, IDataObject* data);
  explicit TOVOleDragObject(TOVDropSource* source);
  ~TOVOleDragObject() override;

  TWinControl* Control() const { return m_control; }
  TOVDropSource* DropSource() const { return m_dropSource; }
  bool HasFormat(uint16_t format);
  // The text of that format (zero-terminated UTF-8); empty on the drag side.
  QString GetText(uint16_t format);
  // Offers the text in that format; false on the drop side.
  bool SetText(uint16_t format, const QString& text);

 private:
  TWinControl* m_control = nullptr;
  std::unique_ptr<TOVFormatEnumerator> m_formats;
  TOVDropSource* m_dropSource = nullptr;
};

// By class name, so that objects made in any module count.
OVFRAMEWORK20_EXPORT bool IsOleDragObject(const TObject* object);
