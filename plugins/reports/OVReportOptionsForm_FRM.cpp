#include "plugins/reports/OVReportOptionsForm_FRM.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <algorithm>

#include "framework/OVFrameworkServices_TLB.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

namespace {
constexpr int32_t SItems = 12953;
const TFormResourceRegistration reportOptionsResource(TOVReportOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVReportOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 300);
});
}  // namespace

TOVReportOptionsForm::TOVReportOptionsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {}

QString TOVReportOptionsForm::Msg(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

QString TOVReportOptionsForm::FmtMsg(int32_t id, const OleVariant& params) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->FmtMsg(id, params) : QString();
}

namespace {

// Children first, so that a group box takes its controls' new widths.
void FitTextsOf(QWidget* widget) {
  for (QObject* child : widget->children())
    if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow()) FitTextsOf(control);
  const auto* label = qobject_cast<QLabel*>(widget);
  if ((label && !label->wordWrap()) || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    if (const int width = widget->sizeHint().width(); width > widget->width()) widget->resize(width, widget->height());
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    int right = 0;
    for (QObject* child : group->children())
      if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow() && !control->isHidden())
        right = std::max(right, control->geometry().right() + 1);
    right = std::max(right + 8, group->sizeHint().width());
    if (right > group->width()) group->resize(right, group->height());
  }
}

}  // namespace

void TOVReportOptionsForm::FitTexts() { FitTextsOf(this); }

void TOVReportOptionsForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  FitTexts();
}

void TOVReportOptionsForm::DoShow() {
  TOVDataAppletForm::DoShow();
  FitTexts();
}

bool TOVReportOptionsForm::event(QEvent* event) {
  const bool done = TOVDataAppletForm::event(event);
  // The children take the new font after the form.
  if (event->type() == QEvent::FontChange)
    QMetaObject::invokeMethod(this, [self = QPointer<TOVReportOptionsForm>(this)] {
      if (self) self->FitTexts();
    }, Qt::QueuedConnection);
  return done;
}

std::unique_ptr<TOVPickerContext> TOVReportOptionsForm::PickItem(int32_t view) {
  auto context = std::make_unique<TOVPickerContext>();
  context->SelectedView = view;
  context->Context = GetMasterInterface();
  TOVModalPickerForm* picker =
      TOVModalPickerForm::Create(Msg(SItems), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  auto freed = qScopeGuard([picker] { picker->Free(); });
  picker->PickerContext = context.get();
  picker->SetPickerKind(TOVModalPickerForm::ItemKind);
  if (picker->ShowModal() != mrOk) return nullptr;
  return context;
}
