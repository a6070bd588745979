#pragma once
// OLE data transfer over Qt's drag and drop: format descriptions (FORMATETC),
// storage media (STGMEDIUM), global memory blocks (their handles are ids of
// the handle table), the data object, format enumerator, drop source and
// drop target interfaces, and the three calls that connect them to Qt:
// RegisterDragDrop / RevokeDragDrop make a window a drop target for drags
// that are not the controls' own, DoDragDrop runs a QDrag whose MIME data
// asks the data object for each format. Clipboard formats stand for MIME
// types as in Clipbrd.h; texts travel as zero-terminated UTF-8.

#include <QtCore/QByteArray>
#include <functional>

#include "ovorvane20_export.h"
#include "platform/com/Unknown.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

class QDrag;
class QMimeData;
class QObject;

// ---- answers

constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
constexpr HRESULT DATA_S_SAMEFORMATETC = MakeHResult(0x00040130);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
constexpr HRESULT DRAGDROP_S_DROP = MakeHResult(0x00040100);
constexpr HRESULT DRAGDROP_S_CANCEL = MakeHResult(0x00040101);
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeHResult(0x00040102);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHResult(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHResult(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = MakeHResult(0x80040102);

// ---- records

constexpr uint32_t DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8;
constexpr uint32_t TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4;
constexpr uint32_t DATADIR_GET = 1, DATADIR_SET = 2;
constexpr uint32_t DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4;
// Key state of the drag calls: the mouse-message flags (AppObjects.h) and Alt.
constexpr uint32_t MK_ALT = 0x20;

struct FORMATETC {
  uint16_t cfFormat = 0;
  const void* ptd = nullptr;  // target device: none
  uint32_t dwAspect = DVASPECT_CONTENT;
  int32_t lindex = -1;
  uint32_t tymed = TYMED_HGLOBAL;
};

struct STGMEDIUM {
  uint32_t tymed = TYMED_NULL;
  uint32_t hGlobal = 0;  // a global memory block's id
  IUnknown* pUnkForRelease = nullptr;
};

// ---- global memory blocks

constexpr uint32_t GMEM_MOVEABLE = 0x2, GMEM_ZEROINIT = 0x40, GMEM_SHARE = 0x2000;
constexpr uint32_t HandleKindGlobalMemory = 0x474D454D;  // 'GMEM'

// A block of size bytes (zero-filled with GMEM_ZEROINIT); 0 when it cannot be had.
OVORVANE20_EXPORT uint32_t GlobalAlloc(uint32_t flags, size_t size);
// The block's bytes while locked; nullptr for an id that is no block.
OVORVANE20_EXPORT void* GlobalLock(uint32_t block);
OVORVANE20_EXPORT bool GlobalUnlock(uint32_t block);
OVORVANE20_EXPORT size_t GlobalSize(uint32_t block);
// 0 when freed, the id back when it names no block.
OVORVANE20_EXPORT uint32_t GlobalFree(uint32_t block);
// Frees a global block the medium owns (or releases its release object) and clears it.
OVORVANE20_EXPORT void ReleaseStgMedium(STGMEDIUM& medium);
// A new block holding text and its terminating zero; 0 when memory fails.
OVORVANE20_EXPORT uint32_t GlobalAllocText(const QByteArray& text);
// The zero-terminated text of a block (empty for an unknown id).
OVORVANE20_EXPORT QByteArray GlobalText(uint32_t block);

// ---- interfaces

struct IEnumFORMATETC : IUnknown {
  OV_INTERFACE_ID("{00000103-0000-0000-C000-000000000046}")
  virtual HRESULT Next(uint32_t count, FORMATETC* records, uint32_t* fetched) = 0;
  virtual HRESULT Skip(uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(ComPtr<IEnumFORMATETC>& clone) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

struct IDataObject : IUnknown {
  OV_INTERFACE_ID("{0000010E-0000-0000-C000-000000000046}")
  virtual HRESULT GetData(const FORMATETC& format, STGMEDIUM& medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC& format, STGMEDIUM& medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC& format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC& canonical) = 0;
  virtual HRESULT SetData(const FORMATETC& format, STGMEDIUM& medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(uint32_t direction, ComPtr<IEnumFORMATETC>& enumerator) = 0;
  virtual HRESULT DAdvise(const FORMATETC& format, uint32_t flags, IUnknown* sink, uint32_t& connection) = 0;
  virtual HRESULT DUnadvise(uint32_t connection) = 0;
  virtual HRESULT EnumDAdvise(ComPtr<IUnknown>& enumerator) = 0;

 protected:
  ~IDataObject() = default;
};

struct IDropSource : IUnknown {
  OV_INTERFACE_ID("{00000121-0000-0000-C000-000000000046}")
  virtual HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) = 0;
  virtual HRESULT GiveFeedback(uint32_t effect) = 0;

 protected:
  ~IDropSource() = default;
};

// point: screen coordinates; effect: in the allowed effects, out the chosen one.
struct IDropTarget : IUnknown {
  OV_INTERFACE_ID("{00000122-0000-0000-C000-000000000046}")
  virtual HRESULT DragEnter(IDataObject* data, uint32_t keyState, TPoint point, uint32_t& effect) = 0;
  virtual HRESULT DragOver(uint32_t keyState, TPoint point, uint32_t& effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, uint32_t keyState, TPoint point, uint32_t& effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// ---- Qt's drag and drop

// The window (a window id of the handle table) takes the drags that are not
// the controls' own and hands them to target, which must outlive the
// registration. DRAGDROP_E_INVALIDHWND for an unknown window,
// DRAGDROP_E_ALREADYREGISTERED when it has a target.
OVORVANE20_EXPORT HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has no target.
OVORVANE20_EXPORT HRESULT RevokeDragDrop(HWND window);

// Runs a drag of data from dragSource (the widget the drag starts on) with
// the effects allowed; effect: the one the target took (none when refused).
OVORVANE20_EXPORT HRESULT DoDragDrop(QObject* dragSource, IDataObject* data, IDropSource* source,
                                     uint32_t allowedEffects, uint32_t& effect);

// A data object over MIME data: the formats whose MIME types it holds, as
// global memory; it reads the MIME data, which must outlive it.
OVORVANE20_EXPORT ComPtr<IDataObject> DataObjectOfMimeData(const QMimeData* mime);

// Runs DoDragDrop's QDrag; a test replaces it by one that plays the target.
using TOleDragExecHook = std::function<void(QDrag& drag)>;
class OVORVANE20_EXPORT TOleDragExecHookScope {
 public:
  explicit TOleDragExecHookScope(TOleDragExecHook hook);
  ~TOleDragExecHookScope();
  TOleDragExecHookScope(const TOleDragExecHookScope&) = delete;
  TOleDragExecHookScope& operator=(const TOleDragExecHookScope&) = delete;

 private:
  TOleDragExecHook m_previous;
};
