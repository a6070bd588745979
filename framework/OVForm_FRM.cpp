// TOVForm, the root of every framework form; size limits.
//
// - `TOVForm` (`OVForm_FRM`) is the root of every framework form. Forms of this hierarchy are made by
//   `TOVForm::Create<T>(owner)`: it checks that T and each ancestor up to `TOVForm` has its form resource
//   (`CheckClassResource`), runs the constructors, applies the registered builders ancestors first (as a form file
//   inherits its ancestor's) and then the virtual `AfterConstruction` (an override calls the inherited one first);
//   a form whose completion raises runs `ConstructionFailed` (a contained form leaves its container there) and is
//   freed. When the registration with the container fails inside the contained-form interface object's constructor
//   (an applet outside a view), that object unregisters (container, channels) and withdraws from the controller
//   before it goes. A plain `new` skips resources and completion.
// - Size limits: `TForm` asks its message dispatch with `WM_GETMINMAXINFO` (a `TMinMaxInfo*` filled from the
//   `Constraints`) before each show and makes the answer the widget's minimum and maximum size, so every resize
//   keeps it; `TOVForm` answers from `FormMinInfo`/`FormMaxInfo` (0 keeps the given value).

#include "framework/OVForm_FRM.h"

namespace {

const TFormResourceRegistration formResource(TOVForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVForm&>(instance);
  form.resize(320, 114);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  form.setFont(font);
  form.OnClose = [&form](TObject* sender, TCloseAction& action) { form.FormClose(sender, action); };
  form.OnShow = [&form](TObject* sender) { form.FormShow(sender); };
  form.SetPosition(poScreenCenter);
});

}  // namespace

TOVForm::TOVForm(TComponent* owner, QWidget* parent) : TForm(owner, parent) {}

void TOVForm::CompleteConstruction() {
  // Ancestors' resources first, as a form file inherits its ancestor's.
  std::vector<const TClass*> chain;
  for (const TClass* c = ClassType(); c; c = c->ClassParent()) {
    chain.push_back(c);
    if (c == &TOVForm::StaticClass()) break;
  }
  for (auto c = chain.rbegin(); c != chain.rend(); ++c)
    if (const TFormResourceBuilder builder = FindFormResource(**c)) builder(*this);
  AfterConstruction();
}

void TOVForm::AfterConstruction() {
  UpdateTrackingLimits();
}

void TOVForm::FormMinInfo(TPoint& size) { size = {}; }

void TOVForm::FormMaxInfo(TPoint& size) { size = {}; }

void TOVForm::WndProc(TMessage& message) {
  if (message.Msg != WM_GETMINMAXINFO) {
    TForm::WndProc(message);
    return;
  }
  auto* info = reinterpret_cast<TMinMaxInfo*>(message.LParam);
  TPoint minimum, maximum;
  FormMinInfo(minimum);
  FormMaxInfo(maximum);
  if (minimum.X != 0) info->ptMinTrackSize.X = minimum.X;
  if (minimum.Y != 0) info->ptMinTrackSize.Y = minimum.Y;
  if (maximum.X != 0) info->ptMaxTrackSize.X = maximum.X;
  if (maximum.Y != 0) info->ptMaxTrackSize.Y = maximum.Y;
  message.Result = 0;
}

void TOVForm::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TOVForm::FormShow(TObject*) { m_shown = true; }
