// OLE drag and drop.
//
// - OLE drag and drop (`OVOleDragDrop_O`): `TOVDropTarget` (registers its control's window with `RegisterDragDrop`
//   and raises the control's `OnDragOver`/`OnDragDrop` with a `TOVOleDragObject`; no handler accepts; the effect
//   reported for a drop is none), `TOVDropSource` (`IDataObject` and `IDropSource`; takes over the control's mouse
//   events, starts `DoDragDrop` when the pointer leaves the control with a button held; formats and values stay
//   until it is freed), `TEnumFormatEtc`, `TOVFormatEnumerator`, `IsOleDragObject` (by class name). The objects are
//   not reference counted (`TOVWithoutRefCounting`); no OLE initialisation is needed on Qt. Qt runs the drag loop:
//   Escape and the buttons end it there, so `QueryContinueDrag` and `GiveFeedback` answer but are not polled.

#include "framework/OVOleDragDrop_O.h"

#include <QtWidgets/QLineEdit>
#include <cstring>

#include "controls/OVDateTimeEdit.h"
#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/extras/RzEdit.h"

namespace {

// Serves both ends of an OLE drag. On the drop side, TOVDropTarget registers its control's window,
// wraps the incoming data object in a TOVOleDragObject at DragEnter, and keeps it until DragLeave
// or Drop, so the control's handlers see one object for the whole drag. On the drag side,
// TOVDropSource arms on a mouse press, lets the start-drag handler fill its format and value lists
// through that same class, and then answers the receiver from those lists. TEnumFormatEtc walks
// the source's live format list, and TOVFormatEnumerator is its reading counterpart on the drop
// side.
constexpr uint32_t CM_CANCELMODE = 0xB004;

// Translates the key bits OLE passes into a VCL shift set; MK_CONTROL with MK_LBUTTON gives
// {ssCtrl, ssLeft}.
TShiftState ShiftOfKeyState(uint32_t keyState) {
  TShiftState shift;
  if (keyState & MK_SHIFT) shift.Include(ssShift);
  if (keyState & MK_CONTROL) shift.Include(ssCtrl);
  if (keyState & MK_ALT) shift.Include(ssAlt);
  if (keyState & MK_LBUTTON) shift.Include(ssLeft);
  if (keyState & MK_RBUTTON) shift.Include(ssRight);
  if (keyState & MK_MBUTTON) shift.Include(ssMiddle);
  return shift;
}

// The edit whose text a drag takes: the control itself or its edit part.
QLineEdit* EditOf(TWinControl* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control->Widget())) return edit;
  // These controls are composites, so the edit is searched for among the widget's children; the
  // result is null if there is none.
  if (dynamic_cast<TRzButtonEdit*>(control) || dynamic_cast<TOVDateTimeEdit*>(control) ||
      dynamic_cast<TOVUnitEdit*>(control))
    return control->Widget()->findChild<QLineEdit*>();
  return nullptr;
}

}  // namespace

// ---- drop objects

TOVDropObject::TOVDropObject(TWinControl* control)
    : m_control(control), m_controlWidget(control ? control->Widget() : nullptr) {}
// Defined here, where TOVOleDragObject is a complete type, because the unique_ptr member needs the
// full type to delete it.
TOVDropObject::~TOVDropObject() = default;

// ---- drop target

TOVDropTarget::TOVDropTarget(TWinControl* control, TOVDropEffects effects) : TOVWithoutRefCounting(control) {
  // Set before registering, since drag calls that arrive afterwards read it.
  m_effects = effects;
  RegisterControl();
}

// OLE is given a bare pointer to this object and AddRef holds nothing, so the registration has to
// end before the memory goes.
TOVDropTarget::~TOVDropTarget() { UnregisterControl(); }

void TOVDropTarget::RegisterControl() {
  if (!m_control || Registered()) return;
  const HWND window = m_control->Handle();
  // The window is remembered only on success; after a failure Registered() stays false and a later
  // call tries again.
  if (::RegisterDragDrop(window, this) == S_OK) m_registeredWindow = window;
}

void TOVDropTarget::UnregisterControl() {
  if (!Registered()) return;
  ::RevokeDragDrop(m_registeredWindow);
  // The stored window, not the control's current handle, is what was revoked, so this also works
  // once the control is gone.
  m_registeredWindow = 0;
}

// Ctrl+Shift asks for a link, Ctrl for a copy, anything else for a move, each falling back to
// another allowed effect. With move and copy allowed, no key gives move, Ctrl gives copy, and
// Ctrl+Shift gives copy because link is missing.
uint32_t TOVDropTarget::StandardEffect(TShiftState shift) const {
  const bool move = m_effects.Contains(ovdeMove), copy = m_effects.Contains(ovdeCopy),
             link = m_effects.Contains(ovdeLink);
  if (shift.Contains(ssCtrl) && shift.Contains(ssShift))
    return link ? DROPEFFECT_LINK : copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  if (shift.Contains(ssCtrl)) return copy ? DROPEFFECT_COPY : move ? DROPEFFECT_MOVE : DROPEFFECT_LINK;
  return move ? DROPEFFECT_MOVE : copy ? DROPEFFECT_COPY : DROPEFFECT_LINK;
}

uint32_t TOVDropTarget::Effect(uint32_t keyState) const {
  return m_accept ? StandardEffect(ShiftOfKeyState(keyState)) : DROPEFFECT_NONE;
}

// m_accept is handed to the handler and keeps its answer, so the answer stands for Effect and Drop
// until a later call changes it.
void TOVDropTarget::AskDragOver(TPoint point, TDragState state) {
  if (m_control->OnDragOver) m_control->OnDragOver(m_control, m_dragObject.get(), point.X, point.Y, state, m_accept);
}

HRESULT TOVDropTarget::DragEnter(IDataObject* data, uint32_t keyState, TPoint point, uint32_t& effect) {
  m_dragObject = std::make_unique<TOVOleDragObject>(m_control, data);
  // Each drag starts out accepted; this must precede the question, or the answer to an earlier
  // drag would carry over.
  m_accept = true;
  AskDragOver(point, dsDragEnter);
  effect = Effect(keyState);
  return S_OK;
}

HRESULT TOVDropTarget::DragOver(uint32_t keyState, TPoint point, uint32_t& effect) {
  if (m_dragObject) AskDragOver(point, dsDragMove);
  // Without a drag object no drag has entered, or it has already ended, so nothing is offered.
  effect = m_dragObject ? Effect(keyState) : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TOVDropTarget::DragLeave() {
  // A leave carries no position, so the handler gets 0, 0; it is told before the drag object is
  // freed and can still read from it.
  if (m_dragObject) AskDragOver({0, 0}, dsDragLeave);
  m_dragObject.reset();
  return S_OK;
}

HRESULT TOVDropTarget::Drop(IDataObject*, uint32_t, TPoint point, uint32_t& effect) {
  // The handler reads from the object built at DragEnter, not from the data passed here. That
  // object is freed right after the call, so a handler must not keep the pointer.
  if (m_dragObject && m_accept && m_control->OnDragDrop)
    m_control->OnDragDrop(m_control, m_dragObject.get(), point.X, point.Y);
  m_dragObject.reset();
  effect = DROPEFFECT_NONE;  // the source never deletes what was dropped
  return S_OK;
}

// ---- drop source

TOVDropSource::TOVDropSource(TWinControl* control, TStartDragEvent onStartDrag)
    : TOVWithoutRefCounting(control), m_onStartDrag(std::move(onStartDrag)) {
  // The three replaced handlers are kept and called from the Ole... methods, so the control's own
  // mouse handling goes on. The lambdas capture this, which is why the destructor has to put the
  // old handlers back.
  m_oldMouseDown = std::exchange(control->OnMouseDown, [this](TObject* sender, TMouseButton button,
                                                              TShiftState shift, int x, int y) {
    OleMouseDown(sender, button, shift, x, y);
  });
  m_oldMouseUp = std::exchange(control->OnMouseUp, [this](TObject* sender, TMouseButton button, TShiftState shift,
                                                          int x, int y) { OleMouseUp(sender, button, shift, x, y); });
  m_oldMouseMove = std::exchange(
      control->OnMouseMove, [this](TObject* sender, TShiftState shift, int x, int y) { OleMouseMove(sender, shift, x, y); });
  // Manual mode keeps the VCL from starting a drag of its own on a press.
  control->SetDragMode(dmManual);
}

TOVDropSource::~TOVDropSource() {
  // Once the control is freed there is nothing to restore, and m_control must not be touched.
  if (!GetDropObject()) return;
  m_control->OnMouseDown = std::move(m_oldMouseDown);
  m_control->OnMouseUp = std::move(m_oldMouseUp);
  m_control->OnMouseMove = std::move(m_oldMouseMove);
}

void TOVDropSource::ClearClipFormats() {
  m_formats.clear();
  m_values.clear();
}

// A first format returns 0, a second one 1; adding either again returns 0 and leaves the list as
// it is.
int TOVDropSource::AddFormatEtc(uint16_t format, const void* targetDevice, uint32_t aspect, int32_t index,
                                uint32_t storageKinds) {
  const FORMATETC record{format, targetDevice, aspect, index, storageKinds};
  // "Offered already" is QueryGetData's test: same format and aspect and at least one shared
  // storage kind. The target device and index are not compared.
  if (QueryGetData(record) == S_OK) return 0;
  m_formats.push_back(record);
  return int(m_formats.size() - 1);
}

void TOVDropSource::AddDataValue(const OleVariant& value, uint16_t format, const void* targetDevice, uint32_t aspect,
                                 int32_t index, uint32_t storageKinds) {
  AddFormatEtc(format, targetDevice, aspect, index, storageKinds);
  // Values are keyed by clipboard format alone, so a format listed under two aspects still has one
  // value, the last one set.
  for (TOVDataValueInfos& entry : m_values)
    if (entry.Format == format) {
      entry.Value = value;
      return;
    }
  m_values.push_back({value, format});
}

void TOVDropSource::OleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  m_mouseDownPoint = {x, y};
  m_armed = true;
  if (m_oldMouseDown) m_oldMouseDown(sender, button, shift, x, y);
}

void TOVDropSource::OleMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  m_armed = false;
  if (m_oldMouseUp) m_oldMouseUp(sender, button, shift, x, y);
}

void TOVDropSource::OleMouseMove(TObject* sender, TShiftState shift, int x, int y) {
  // Moves that arrive while the drag loop runs must not start a second drag.
  if (m_dragging) return;
  // The edges count as inside: in a control 100 wide, x = 100 does nothing, while x = 101 or x =
  // -1 starts the drag.
  if (m_armed && (x < 0 || x > m_control->Width() || y < 0 || y > m_control->Height())) {
    TDragObject* dragObject = nullptr;
    OleStartDrag(m_control, dragObject);
    // The drag has ended by now; disarming means another one needs a new press.
    m_armed = false;
  } else if (m_oldMouseMove) {
    m_oldMouseMove(sender, shift, x, y);
  }
}

// Runs a whole drag before returning: prepares the drag object, asks the handler, then enters the
// OLE loop. m_dragging stays true throughout, and the caller's dragObject is null again at the
// end.
void TOVDropSource::OleStartDrag(TObject* sender, TDragObject*& dragObject) {
  m_dragging = true;
  ::CancelDrag();
  // Selects the whole text before the handler runs, so a handler that takes the selection gets all
  // of it.
  if (QLineEdit* edit = EditOf(m_control)) edit->selectAll();
  m_dragObject = std::make_unique<TOVOleDragObject>(this);
  dragObject = m_dragObject.get();
  m_startRefused = false;
  try {
    // The handler given to the constructor takes precedence; the control's own OnStartDrag is
    // called only without it.
    if (m_onStartDrag)
      m_onStartDrag(sender, dragObject);
    else if (m_control->OnStartDrag)
      m_control->OnStartDrag(sender, dragObject);
  } catch (...) {
    m_startRefused = true;  // an abort: nothing may be dragged
  }
  // Posted rather than sent, so it is handled when messages are next processed; it goes out for a
  // refused start too.
  PostMessage(m_control->Handle(), CM_CANCELMODE);
  if (!m_startRefused) {
    uint32_t effect = DROPEFFECT_NONE;
    ::DoDragDrop(m_control->Widget(), this, this, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, effect);
  }
  m_dragging = false;
  // Cleared together with the object it points to, so the caller is not left with a dangling
  // pointer.
  dragObject = nullptr;
  m_dragObject.reset();
}

HRESULT TOVDropSource::QueryGetData(const FORMATETC& format) {
  // Storage kinds are bit flags, so one kind in common is enough for a match.
  for (const FORMATETC& offered : m_formats)
    if (offered.cfFormat == format.cfFormat && offered.dwAspect == format.dwAspect && (offered.tymed & format.tymed))
      return S_OK;
  return E_FAIL;
}

HRESULT TOVDropSource::GetData(const FORMATETC& format, STGMEDIUM& medium) {
  medium = {};
  // Only content in global memory is served, whatever else AddFormatEtc has listed.
  if (format.dwAspect != DVASPECT_CONTENT || !(format.tymed & TYMED_HGLOBAL) || QueryGetData(format) != S_OK)
    return DV_E_FORMATETC;
  // Stays unset for a format added through AddFormatEtc without a value; its text form is then
  // sent.
  OleVariant value;
  for (const TOVDataValueInfos& entry : m_values)
    if (entry.Format == format.cfFormat) {
      value = entry.Value;
      break;
    }
  const uint32_t block = GlobalAllocText(VarToStr(value).toUtf8());
  if (!block) return E_OUTOFMEMORY;
  medium = {TYMED_HGLOBAL, block, nullptr};  // the receiver frees it
  return S_OK;
}

HRESULT TOVDropSource::GetDataHere(const FORMATETC&, STGMEDIUM&) { return E_NOTIMPL; }
HRESULT TOVDropSource::GetCanonicalFormatEtc(const FORMATETC&, FORMATETC&) { return DATA_S_SAMEFORMATETC; }
HRESULT TOVDropSource::SetData(const FORMATETC&, STGMEDIUM&, bool) { return E_NOTIMPL; }

HRESULT TOVDropSource::EnumFormatEtc(uint32_t direction, ComPtr<IEnumFORMATETC>& enumerator) {
  enumerator.Reset();
  // Only the formats that can be read are listed. The enumerator keeps a plain pointer to this
  // source, so it must not be used after the source is freed.
  if (direction == DATADIR_GET) {
    enumerator = ComPtr<IEnumFORMATETC>(new TEnumFormatEtc(this, 0));
    return S_OK;
  }
  return direction == DATADIR_SET ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT TOVDropSource::DAdvise(const FORMATETC&, uint32_t, IUnknown*, uint32_t&) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TOVDropSource::DUnadvise(uint32_t) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT TOVDropSource::EnumDAdvise(ComPtr<IUnknown>& enumerator) {
  enumerator.Reset();
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TOVDropSource::QueryContinueDrag(bool escapePressed, uint32_t keyState) {
  // Cancelling is tested first: with both buttons down the drag is cancelled, and with neither
  // down it drops.
  if (escapePressed || (keyState & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
  return keyState & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TOVDropSource::GiveFeedback(uint32_t) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ---- format enumerator of a drop source

HRESULT TEnumFormatEtc::Next(uint32_t count, FORMATETC* records, uint32_t* fetched) {
  const std::vector<FORMATETC>& formats = m_source->Formats();
  uint32_t copied = 0;
  // Copies what is left, up to count. With three formats, position 2 and count 2, one record is
  // copied, the position becomes 3 and the result is S_FALSE.
  for (; copied < count && m_index < formats.size(); ++copied) records[copied] = formats[m_index++];
  if (fetched) *fetched = copied;
  return copied == count ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(uint32_t count) {
  const size_t size = m_source->Formats().size();
  // The source's list can shrink under the enumerator through ClearClipFormats; the min keeps this
  // unsigned subtraction from wrapping.
  const size_t left = size - std::min(m_index, size);
  if (count > left) {
    m_index = size;
    return S_FALSE;
  }
  m_index += count;
  return S_OK;
}

HRESULT TEnumFormatEtc::Reset() {
  m_index = 0;
  return S_OK;
}

HRESULT TEnumFormatEtc::Clone(ComPtr<IEnumFORMATETC>& clone) {
  // The copy starts at the same position and then moves independently.
  clone = ComPtr<IEnumFORMATETC>(new TEnumFormatEtc(m_source, m_index));
  return S_OK;
}

// ---- reading a dropped object

TOVFormatEnumerator::TOVFormatEnumerator(IDataObject* data) : m_data(data) {
  // Without data, or if the source gives no enumerator, m_formats stays null and Reset and Next
  // return false.
  if (m_data) m_data->EnumFormatEtc(DATADIR_GET, m_formats);
}

TOVFormatEnumerator::~TOVFormatEnumerator() { ClearStgMedium(); }

void TOVFormatEnumerator::ClearStgMedium() {
  // Releases only a medium that GetData actually filled.
  if (m_mediumHeld) ReleaseStgMedium(m_medium);
  m_medium = {};
  m_mediumHeld = false;
}

bool TOVFormatEnumerator::Reset() {
  m_hasCurrent = false;
  return m_formats && m_formats->Reset() == S_OK;
}

bool TOVFormatEnumerator::Next() {
  m_hasCurrent = m_formats && m_formats->Next(1, &m_current, nullptr) == S_OK;
  return m_hasCurrent;
}

// Searches from the start and stops on the match, leaving it in m_current, which InitStgMedium
// then reads.
bool TOVFormatEnumerator::HasFormat(uint16_t format) {
  if (!Reset()) return false;
  while (Next())
    if (m_current.cfFormat == format) return true;
  return false;
}

bool TOVFormatEnumerator::InitStgMedium(uint32_t storageKinds, uint32_t& handle) {
  ClearStgMedium();
  handle = 0;
  // Every requested storage kind must be offered, not just one of them.
  if (!m_hasCurrent || (m_current.tymed & storageKinds) != storageKinds) return false;
  FORMATETC asked = m_current;
  // In OLE, -1 asks for all of the data rather than one piece of it.
  asked.lindex = -1;
  asked.tymed = storageKinds;
  if (m_data->GetData(asked, m_medium) != S_OK) return false;
  m_mediumHeld = true;
  // The handle still belongs to m_medium and is valid only until the next ClearStgMedium.
  handle = m_medium.hGlobal;
  return true;
}

QByteArray TOVFormatEnumerator::GetTextData(uint16_t format) {
  QByteArray text;
  uint32_t handle = 0;
  if (HasFormat(format) && InitStgMedium(TYMED_HGLOBAL, handle)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(handle))) {
      // Global blocks can be larger than their text or lack a terminator, so the scan stops at the
      // block size: "hello" and a zero in a 16-byte block give 5 bytes.
      text = QByteArray(bytes, int(strnlen(bytes, GlobalSize(handle))));
      GlobalUnlock(handle);
    }
  }
  ClearStgMedium();
  return text;
}

// ---- drag object

TOVOleDragObject::TOVOleDragObject(TWinControl* control, IDataObject* data)
    : m_control(control), m_formats(std::make_unique<TOVFormatEnumerator>(data)) {}

// Leaves m_formats null, which is why HasFormat gives false and GetText an empty string on the
// drag side.
TOVOleDragObject::TOVOleDragObject(TOVDropSource* source) : m_dropSource(source) {}

TOVOleDragObject::~TOVOleDragObject() = default;

bool TOVOleDragObject::HasFormat(uint16_t format) { return m_formats && m_formats->HasFormat(format); }

QString TOVOleDragObject::GetText(uint16_t format) {
  return m_formats ? QString::fromUtf8(m_formats->GetTextData(format)) : QString();
}

bool TOVOleDragObject::SetText(uint16_t format, const QString& text) {
  if (!m_dropSource) return false;
  // Goes through AddDataValue, so setting a second text in the same format replaces the first.
  m_dropSource->AddDataValue(OleVariant(text), format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL);
  return true;
}

bool IsOleDragObject(const TObject* object) {
  return object && object->ClassName() == TOVOleDragObject::StaticClass().ClassName();
}
