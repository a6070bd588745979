/*
 * Carries OLE-style data transfer over Qt's drag and drop in both directions. For a drop, an event
 * filter on the registered widget wraps the event's MIME data in a data object and passes it to
 * the drop target, whose chosen effect goes back to Qt as the drop action. For a drag, DoDragDrop
 * gives QDrag a MIME object that asks the caller's data object for each format on demand. Bytes
 * cross between the two sides in global memory blocks, known by handle table ids, and whoever
 * receives a medium must release it.
 */
#include "platform/os/OVOleDataTransfer_O.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/Controls.h"

// ---- global memory blocks

namespace {

// The bytes are sized once in GlobalAlloc and never resized, so a pointer from GlobalLock stays
// valid until GlobalFree.
struct TGlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
};

// The kind given here must be the one GlobalAlloc files the block under, or no block would be
// found.
TGlobalBlock* Block(uint32_t id) { return THandleTable::Global().FindAs<TGlobalBlock>(id, HandleKindGlobalMemory); }

}  // namespace

// The flags are ignored, as each block is movable in name only and zero-filled. An impossible
// size, which makes the vector throw length_error, ends in 0 just as exhausted memory does.
uint32_t GlobalAlloc(uint32_t, size_t size) {
  try {
    auto* block = new TGlobalBlock{std::vector<char>(size), 0};  // always zero-filled
    return THandleTable::Global().Add(block, HandleKindGlobalMemory);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
}

void* GlobalLock(uint32_t id) {
  TGlobalBlock* block = Block(id);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

// True means that locks remain, not that the call worked. After two locks the first unlock returns
// true and the second false; an unknown or unlocked block gives false too.
bool GlobalUnlock(uint32_t id) {
  TGlobalBlock* block = Block(id);
  if (!block || block->locks == 0) return false;
  return --block->locks > 0;
}

size_t GlobalSize(uint32_t id) {
  const TGlobalBlock* block = Block(id);
  return block ? block->bytes.size() : 0;
}

// The id leaves the table before the block is deleted, so no later lookup can reach freed memory.
uint32_t GlobalFree(uint32_t id) {
  TGlobalBlock* block = Block(id);
  if (!block) return id;
  THandleTable::Global().Remove(id);
  delete block;
  return 0;
}

// A release object takes precedence: when it is set, the block is left to it and not freed here.
// Clearing the medium afterwards makes a second call harmless.
void ReleaseStgMedium(STGMEDIUM& medium) {
  if (medium.pUnkForRelease)
    medium.pUnkForRelease->Release();
  else if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
    GlobalFree(medium.hGlobal);
  medium = {};
}

// The extra byte is the terminator: "abc" takes a block of 4 bytes, 3 are copied and the last
// keeps its zero fill. The size is thus at least 1, even for empty text.
uint32_t GlobalAllocText(const QByteArray& text) {
  const uint32_t id = GlobalAlloc(GMEM_SHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, size_t(text.size()) + 1);
  if (!id) return 0;
  std::memcpy(GlobalLock(id), text.constData(), size_t(text.size()));
  GlobalUnlock(id);
  return id;
}

// Reads up to the first zero byte, or the whole block if it has none, so the search never runs
// past the end.
QByteArray GlobalText(uint32_t id) {
  const TGlobalBlock* block = Block(id);
  if (!block) return {};
  const auto end = std::find(block->bytes.begin(), block->bytes.end(), '\0');
  return QByteArray(block->bytes.data(), int(end - block->bytes.begin()));
}

// ---- formats and MIME types

namespace {

constexpr uint16_t FirstRegisteredFormat = 0xC000;

// The clipboard format of a MIME type; 0 for none.
uint16_t FormatOfMimeType(const QString& type) {
  if (type == ClipboardFormatMimeType(CF_TEXT)) return CF_TEXT;
  // Registered formats are expected without gaps, so the first number without a MIME type ends the
  // search. The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and never
  // finish.
  for (uint32_t format = FirstRegisteredFormat; format <= 0xFFFF; ++format) {
    const QString registered = ClipboardFormatMimeType(uint16_t(format));
    if (registered.isEmpty()) return 0;
    if (registered == type) return uint16_t(format);
  }
  return 0;
}

// The medium field is a set of flags, so a request for TYMED_HGLOBAL | TYMED_ISTREAM (5) passes
// while TYMED_ISTREAM alone (4) does not.
bool IsGettable(const FORMATETC& format) {
  return format.dwAspect == DVASPECT_CONTENT && (format.tymed & TYMED_HGLOBAL);
}

// Lists a fixed set of records.
class TFormatListEnumerator : public TImplements<TInterfacedObject, IEnumFORMATETC> {
  OV_CLASS(TFormatListEnumerator, TInterfacedObject)
 public:
  TFormatListEnumerator(std::vector<FORMATETC> formats, size_t next) : m_formats(std::move(formats)), m_next(next) {}
  // Copies what is left and returns S_FALSE if that is less than asked. With 3 records and the
  // position at 2, Next(2) copies one, sets fetched to 1 and leaves the position at 3.
  HRESULT Next(uint32_t count, FORMATETC* records, uint32_t* fetched) override {
    uint32_t copied = 0;
    for (; copied < count && m_next < m_formats.size(); ++copied) records[copied] = m_formats[m_next++];
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }
  // The step is cut to what is left, so m_next never passes the end and the unsigned subtraction
  // cannot wrap. With 3 records and the position at 1, Skip(5) moves to 3 and returns S_FALSE.
  HRESULT Skip(uint32_t count) override {
    const size_t left = m_formats.size() - m_next;
    m_next += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_next = 0;
    return S_OK;
  }
  // The copy starts at the current position, not at the beginning, and then moves independently.
  HRESULT Clone(ComPtr<IEnumFORMATETC>& clone) override {
    clone = ComPtr<IEnumFORMATETC>(new TFormatListEnumerator(m_formats, m_next));
    return S_OK;
  }

 private:
  std::vector<FORMATETC> m_formats;
  size_t m_next;
};

// The drop side's data object: what a Qt drag carries.
class TMimeDataObject : public TImplements<TInterfacedObject, IDataObject> {
  OV_CLASS(TMimeDataObject, TInterfacedObject)
 public:
  explicit TMimeDataObject(const QMimeData* mime) : m_mime(mime) {}

  // Clears the medium first, so a failed call leaves nothing to release. On success pUnkForRelease
  // is null, which makes the caller the owner of the block; ReleaseStgMedium then frees it.
  HRESULT GetData(const FORMATETC& format, STGMEDIUM& medium) override {
    medium = {};
    if (!IsGettable(format) || QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const QByteArray bytes = format.cfFormat == CF_TEXT
                                 ? m_mime->text().toUtf8()
                                 : m_mime->data(ClipboardFormatMimeType(format.cfFormat));
    const uint32_t block = GlobalAllocText(bytes);
    if (!block) return E_OUTOFMEMORY;
    medium = {TYMED_HGLOBAL, block, nullptr};
    return S_OK;
  }
  HRESULT GetDataHere(const FORMATETC&, STGMEDIUM&) override { return E_NOTIMPL; }
  HRESULT QueryGetData(const FORMATETC& format) override {
    if (!IsGettable(format)) return DV_E_FORMATETC;
    for (const FORMATETC& offered : Formats())
      if (offered.cfFormat == format.cfFormat) return S_OK;
    return DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(const FORMATETC&, FORMATETC& canonical) override {
    canonical.ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(const FORMATETC&, STGMEDIUM&, bool) override { return E_NOTIMPL; }
  // The caller's pointer is emptied before the direction is checked, so a refusal cannot leave an
  // old enumerator in it.
  HRESULT EnumFormatEtc(uint32_t direction, ComPtr<IEnumFORMATETC>& enumerator) override {
    enumerator.Reset();
    if (direction != DATADIR_GET) return E_NOTIMPL;
    enumerator = ComPtr<IEnumFORMATETC>(new TFormatListEnumerator(Formats(), 0));
    return S_OK;
  }
  HRESULT DAdvise(const FORMATETC&, uint32_t, IUnknown*, uint32_t&) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(uint32_t) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(ComPtr<IUnknown>& enumerator) override {
    enumerator.Reset();
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  // Built anew from the MIME data on each call; types without a clipboard format are left out.
  std::vector<FORMATETC> Formats() const {
    std::vector<FORMATETC> formats;
    for (const QString& type : m_mime->formats())
      if (const uint16_t format = FormatOfMimeType(type)) formats.push_back({format});
    return formats;
  }

  // Not owned. Whoever keeps the data object longer than the drag event must keep this alive as
  // well.
  const QMimeData* m_mime;
};

// The drag side's MIME data: each format is asked of the data object when a
// target reads it.
class TDataObjectMimeData : public QMimeData {
 public:
  explicit TDataObjectMimeData(IDataObject* data) : m_data(data) {}

  // Asks for one record at a time until Next no longer returns S_OK. Formats without a MIME type
  // are dropped, and formats that share one are listed once.
  QStringList formats() const override {
    QStringList types;
    ComPtr<IEnumFORMATETC> enumerator;
    if (m_data->EnumFormatEtc(DATADIR_GET, enumerator) != S_OK || !enumerator) return types;
    FORMATETC format;
    while (enumerator->Next(1, &format, nullptr) == S_OK)
      if (const QString type = ClipboardFormatMimeType(format.cfFormat); !type.isEmpty() && !types.contains(type))
        types << type;
    return types;
  }

 protected:
  // The bytes are copied out of the block before the medium is released. Text is returned as a
  // QString, other formats as raw bytes up to their first zero.
  QVariant retrieveData(const QString& type, QMetaType) const override {
    const uint16_t format = FormatOfMimeType(type);
    STGMEDIUM medium;
    if (!format || m_data->GetData(FORMATETC{format}, medium) != S_OK) return {};
    const QByteArray bytes = medium.tymed == TYMED_HGLOBAL ? GlobalText(medium.hGlobal) : QByteArray();
    ReleaseStgMedium(medium);
    if (format == CF_TEXT) return QString::fromUtf8(bytes);
    return bytes;
  }

 private:
  // Holds a reference, so the data object lives as long as Qt keeps the MIME data.
  ComPtr<IDataObject> m_data;
};

uint32_t KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  uint32_t state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) state |= MK_ALT;
  return state;
}

uint32_t EffectsOf(Qt::DropActions actions) {
  uint32_t effects = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

Qt::DropActions ActionsOf(uint32_t effects) {
  Qt::DropActions actions;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  return actions;
}

// The one effect a target chose, as Qt's action.
Qt::DropAction ActionOf(uint32_t effect) {
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// The filter class has no Q_OBJECT of its own, so findChild cannot tell it from other QObject
// children by type; this name does.
const char DropTargetName[] = "ov-ole-drop-target";

// A registered window's drop target: hands it the drags that are not the
// controls' own.
class TDropTargetFilter : public QObject {
 public:
  // Being a child of the widget, the filter dies with it. In a scroll area the viewport receives
  // the drag events, so it is watched too.
  TDropTargetFilter(QWidget* widget, IDropTarget* target) : QObject(widget), m_target(target) {
    setObjectName(QLatin1String(DropTargetName));
    Watch(widget);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) Watch(area->viewport());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      // Enter and move events derive from QDropEvent, so one cast serves all three; the leave
      // event does not and is handled apart.
      case QEvent::Drop: return DropEvent(static_cast<QWidget*>(watched), static_cast<QDropEvent*>(event));
      case QEvent::DragLeave:
        if (!m_data) return false;
        m_data.Reset();
        m_target->DragLeave();
        return true;
      default: return false;
    }
  }

 private:
  void Watch(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setAcceptDrops(true);
  }

  bool DropEvent(QWidget* receiver, QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Returning false passes the controls' own drags on to the widget's normal handling.
    if (!mime || mime->hasFormat(QString::fromLatin1(DragObjectMimeType))) return false;
    // The position is relative to the receiver, which may be the viewport, so it is mapped from
    // there and not from the registered widget.
    const QPoint screen = receiver->mapToGlobal(event->position().toPoint());
    const uint32_t keyState = KeyStateOf(event->modifiers(), event->buttons());
    uint32_t effect = EffectsOf(event->possibleActions());
    switch (event->type()) {
      case QEvent::DragEnter:
        m_data = DataObjectOfMimeData(mime);
        m_target->DragEnter(m_data.get(), keyState, {screen.x(), screen.y()}, effect);
        // Taken either way, so that the moves keep coming and are asked.
        if (const Qt::DropAction action = ActionOf(effect); action != Qt::IgnoreAction) event->setDropAction(action);
        event->accept();
        return true;
      case QEvent::DragMove:
        if (!m_data) m_data = DataObjectOfMimeData(mime);
        m_target->DragOver(keyState, {screen.x(), screen.y()}, effect);
        break;
      default: {
        // The member is emptied before the target is called, so a leave event arriving during Drop
        // is not reported to it. The local reference keeps the data alive for the call.
        ComPtr<IDataObject> data = m_data ? m_data : DataObjectOfMimeData(mime);
        m_data.Reset();
        m_target->Drop(data.get(), keyState, {screen.x(), screen.y()}, effect);
        break;
      }
    }
    if (const Qt::DropAction action = ActionOf(effect); action != Qt::IgnoreAction) {
      event->setDropAction(action);
      event->accept();
    } else {
      event->ignore();
    }
    return true;
  }

  IDropTarget* m_target;
  ComPtr<IDataObject> m_data;  // from the entry to the leave or drop
};

QWidget* WidgetOf(HWND window) {
  auto* control = THandleTable::Global().FindAs<TWinControl>(uint32_t(window), HandleKindWindow);
  return control ? control->Widget() : nullptr;
}

TOleDragExecHook& DragExecHook() {
  static TOleDragExecHook hook;
  return hook;
}

}  // namespace

ComPtr<IDataObject> DataObjectOfMimeData(const QMimeData* mime) {
  return ComPtr<IDataObject>(new TMimeDataObject(mime));
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  QWidget* widget = WidgetOf(window);
  if (!widget || !target) return DRAGDROP_E_INVALIDHWND;
  if (widget->findChild<TDropTargetFilter*>(QLatin1String(DropTargetName), Qt::FindDirectChildrenOnly))
    return DRAGDROP_E_ALREADYREGISTERED;
  new TDropTargetFilter(widget, target);
  return S_OK;
}

// Deleting the filter also removes it from the widget and viewport, as Qt does for any destroyed
// event filter.
HRESULT RevokeDragDrop(HWND window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return DRAGDROP_E_INVALIDHWND;
  auto* filter = widget->findChild<TDropTargetFilter*>(QLatin1String(DropTargetName), Qt::FindDirectChildrenOnly);
  if (!filter) return DRAGDROP_E_NOTREGISTERED;
  delete filter;
  return S_OK;
}

// The drop source is not consulted. QDrag takes ownership of the MIME object, which in turn holds
// a reference to data.
HRESULT DoDragDrop(QObject* dragSource, IDataObject* data, IDropSource*, uint32_t allowedEffects, uint32_t& effect) {
  effect = DROPEFFECT_NONE;
  if (!dragSource || !data) return E_INVALIDARG;
  // Escape and the buttons end Qt's drag loop by themselves.
  QDrag drag(dragSource);
  drag.setMimeData(new TDataObjectMimeData(data));
  Qt::DropAction action = Qt::IgnoreAction;
  if (DragExecHook()) {
    DragExecHook()(drag);  // a played drag reports no effect
  } else {
    action = drag.exec(ActionsOf(allowedEffects), Qt::CopyAction);
  }
  // An action outside the allowed effects is masked away: with copy (1) allowed, a move (2) gives
  // 2 & 1 = 0.
  effect = EffectsOf(action) & allowedEffects;
  return action == Qt::IgnoreAction ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

// The hook is shared by the whole process. Scopes may nest, and must end in reverse order for each
// to restore the hook it replaced.
TOleDragExecHookScope::TOleDragExecHookScope(TOleDragExecHook hook)
    : m_previous(std::exchange(DragExecHook(), std::move(hook))) {}

TOleDragExecHookScope::~TOleDragExecHookScope() { DragExecHook() = std::move(m_previous); }
