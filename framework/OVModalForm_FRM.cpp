// TOVModalForm: modal results and bounds.
//
// - `TOVModalForm` (`OVModalForm_FRM`): `SetModalResult` stores the code, gives it to the platform's modal loop and
//   closes the form through its `IOVContainedForm`; the popup menu goes and `ShownModal` is set when the form is
//   shown modally (`DoShow`), whichever `ShowModal` shows it. Key preview: an application event filter hands each
//   key press meant for the form's focus widget to `FormKeyDown` first. `TOVListChoiceForm`
//   (`OVListChoiceForm_FRM`), `TOVMasterDetailModalForm` (`OVMasterDetailModalForm_FRM`).
// - Bounds: a closing form is moved off the screen (`BoundsFrozen`), so a modal form closed a second time (as the
//   applets close a dialog after `ShowModal`) writes no bounds then; the options dialog fits a page keeping its
//   client area's place (a top-level window's `Left`/`Top` are its frame's, `SetBounds` places the client area).

#include "framework/OVModalForm_FRM.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/Menus.h"

namespace {

const TFormResourceRegistration modalFormResource(TOVModalForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVModalForm&>(instance);
  form.SetBorderIcons({});
  form.SetPosition(poDesigned);
});

constexpr int32_t ShiftFlag = 1, AltFlag = 2, CtrlFlag = 4;

int32_t ShiftFlags(const TShiftState& shift) {
  return (shift.Contains(ssShift) ? ShiftFlag : 0) | (shift.Contains(ssAlt) ? AltFlag : 0) |
         (shift.Contains(ssCtrl) ? CtrlFlag : 0);
}

}  // namespace

TOVModalForm::TOVModalForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) {
  FormType = FormTypeModal;
  StayOnTopPopupMenu = new TPopupMenu(this);
  StayOnTopPopupMenu->SetName(QStringLiteral("StayOnTopPopupMenu"));
  StayOnTopPopupMenu->OnPopup = [this](TObject* sender) { StayOnTopPopupMenuPopup(sender); };
  PMStayOnTop = new TMenuItem(StayOnTopPopupMenu);
  PMStayOnTop->SetName(QStringLiteral("PMStayOnTop"));
  PMStayOnTop->SetCaption(QStringLiteral("Stay On Top"));
  PMStayOnTop->OnClick = [this](TObject* sender) { PMStayOnTopClick(sender); };
  StayOnTopPopupMenu->Items()->Add(PMStayOnTop);
  SetPopupMenu(StayOnTopPopupMenu);
  qApp->installEventFilter(this);
}

TOVModalForm::~TOVModalForm() { qApp->removeEventFilter(this); }

void TOVModalForm::AfterConstruction() {
  TOVCompoundForm::AfterConstruction();
  PMStayOnTop->SetChecked(FormStyle() == fsStayOnTop);
}

void TOVModalForm::CreateInnerObjects() { new TOVModalFormInnerObject(FormControler()); }

void TOVModalForm::SetInitialEmbedding(bool& docked, bool& canFloat) {
  docked = false;
  canFloat = true;
}

void TOVModalForm::SetModalResult(uint16_t value) {
  ModalResultCode = value;
  if (Modal()) TForm::SetModalResult(value);
  AutoClose();
}

int ShowModalAndFree(TOVModalForm* form) {
  QPointer<TOVModalForm> alive(form);
  const int result = form->ShowModal();
  if (alive) alive->Free();
  return result;
}

int TOVModalForm::ShowModal() {
  TForm::ShowModal();
  return ModalResultCode;
}

void TOVModalForm::DoShow() {
  if (Modal()) {
    SetPopupMenu(nullptr);
    ShownModal = true;
  }
  TOVCompoundForm::DoShow();
}

bool TOVModalForm::eventFilter(QObject* watched, QEvent* event) {
  // Keys come to the form first, from the widget Qt gives them to.
  if (event->type() != QEvent::KeyPress) return TOVCompoundForm::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  if (!widget || widget != first || (widget != this && !isAncestorOf(widget)))
    return TOVCompoundForm::eventFilter(watched, event);
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  uint16_t key = VirtualKeyOf(keyEvent->key());
  if (!key) return false;
  FormKeyDown(this, key, ShiftFlags(ShiftStateOf(keyEvent->modifiers())));
  return key == 0;
}

void TOVModalForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVCompoundForm::FormKeyDown(sender, key, shift);
  if (ShownModal && key == VK_ESCAPE) PostMessage(Handle(), WM_OVDOCANCELMODAL);
}

void TOVModalForm::WndProc(TMessage& message) {
  if (message.Msg == WM_OVDOCANCELMODAL) {
    SetModalResult(mrCancel);
    return;
  }
  TOVCompoundForm::WndProc(message);
}

void TOVModalForm::PMStayOnTopClick(TObject*) {
  PMStayOnTop->SetChecked(!PMStayOnTop->Checked());
  SetFormStyle(PMStayOnTop->Checked() ? fsStayOnTop : fsNormal);
}

void TOVModalForm::StayOnTopPopupMenuPopup(TObject*) { PMStayOnTop->SetChecked(FormStyle() == fsStayOnTop); }

void TOVModalForm::LoadClassContext() {
  TOVCompoundForm::LoadClassContext();
  const int left = ReadPersistentPropertyWithDefault(QStringLiteral("Left"), 10).ToInteger();
  const int top = ReadPersistentPropertyWithDefault(QStringLiteral("Top"), 10).ToInteger();
  const int height = ReadPersistentPropertyWithDefault(QStringLiteral("Height"), 0).ToInteger();
  const int width = ReadPersistentPropertyWithDefault(QStringLiteral("Width"), 0).ToInteger();
  SetBounds(left, top, width == 0 ? this->width() : width, height == 0 ? this->height() : height);
}

void TOVModalForm::SaveClassContext() {
  TOVCompoundForm::SaveClassContext();
  // Closed a second time, the form already stands off the screen.
  if (ModalResultCode != mrCancel && !BoundsFrozen) WriteBounds();
}

void TOVModalForm::WriteBounds() {
  // The bounds SetBounds takes: the frame's place, the client area's size.
  const QRect bounds(QPoint(Left(), Top()), size());
  WritePersistentProperty(QStringLiteral("Left"), bounds.left());
  WritePersistentProperty(QStringLiteral("Top"), bounds.top());
  WritePersistentProperty(QStringLiteral("Height"), bounds.height());
  WritePersistentProperty(QStringLiteral("Width"), bounds.width());
}
