/*
 * Gives report option forms their shared behaviour: message texts, an item picker, controls laid
 * out from top to bottom, and lookup tables and dialogs. The Option helpers place a control at the
 * caller's running top and move it on, so the order of calls is the order on the form. Texts are
 * measured again when the form is shown, its preferences change or its font changes, and controls
 * that have become too narrow are widened.
 */
#include "plugins/reports/OVReportOptionsForm_FRM.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <algorithm>

#include "controls/OVButtonEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

namespace {
constexpr int32_t SItems = 12953;
// Sets the starting size only; the position the form already has is kept.
const TFormResourceRegistration reportOptionsResource(TOVReportOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVReportOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 300);
});
}  // namespace

TOVReportOptionsForm::TOVReportOptionsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {}

// The service is asked for on each call, and the text is empty when there is none.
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
  // A label that wraps its words is left alone, as it fits its text by height and not by width.
  if ((label && !label->wordWrap()) || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    // Widths only grow. A check box 170 wide whose text needs 210 becomes 210, and a shorter text
    // later doesn't shrink it.
    if (const int width = widget->sizeHint().width(); width > widget->width()) widget->resize(width, widget->height());
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    // Finds the right edge of the visible controls. QRect's right() is the last pixel inside,
    // hence the 1: a control at 8 with a width of 210 ends at 218, and the margin of 8 makes the
    // group at least 226 wide. The group's own size hint can ask for more.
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
  // The base class goes first, so that the texts are measured after it has applied the
  // preferences.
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
      // This runs later from the event queue, when the form may already be gone.
      if (self) self->FitTexts();
    }, Qt::QueuedConnection);
  return done;
}

// Shows the item picker modally over the applet's master data, starting in the given view. The
// caller owns the returned context, which holds the picker's outcome; null means the dialog wasn't
// closed with OK.
std::unique_ptr<TOVPickerContext> TOVReportOptionsForm::PickItem(int32_t view) {
  auto context = std::make_unique<TOVPickerContext>();
  context->SelectedView = view;
  context->Context = GetMasterInterface();
  TOVModalPickerForm* picker =
      TOVModalPickerForm::Create(Msg(SItems), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  // Declared after the context, so the picker, which holds a plain pointer to it, is freed first
  // on each way out.
  auto freed = qScopeGuard([picker] { picker->Free(); });
  picker->PickerContext = context.get();
  picker->SetPickerKind(TOVModalPickerForm::ItemKind);
  if (picker->ShowModal() != mrOk) return nullptr;
  return context;
}

// The step of 16 puts the next control close below its label. From a top of 10, the label is at
// 10, a button edit after it at 26 and the next row at 54.
TLabel* TOVReportOptionsForm::OptionLabel(QWidget* box, int& top, const char* name, const char* caption) {
  auto* label = MakeControl<TLabel>(this, box, QString::fromLatin1(name), 8, top, 170, 13);
  label->SetCaption(QString::fromLatin1(caption));
  top += 16;
  return label;
}

TOVButtonEdit* TOVReportOptionsForm::OptionButtonEdit(QWidget* box, int& top, const char* name) {
  auto* edit = MakeControl<TOVButtonEdit>(this, box, QString::fromLatin1(name), 8, top, 170, 21);
  top += 28;
  return edit;
}

TEdit* TOVReportOptionsForm::OptionReadOnlyEdit(QWidget* box, int& top, const char* name) {
  auto* edit = MakeControl<TEdit>(this, box, QString::fromLatin1(name), 8, top, 170, 21);
  edit->SetReadOnly(true);
  top += 28;
  return edit;
}

// Slightly wider than the other options at 180; FitTexts widens it further if the caption needs
// it.
TRadioButton* TOVReportOptionsForm::OptionRadio(QWidget* box, int& top, const char* name, const char* caption) {
  auto* radio = MakeControl<TRadioButton>(this, box, QString::fromLatin1(name), 8, top, 180, 17);
  radio->SetCaption(QString::fromLatin1(caption));
  top += 22;
  return radio;
}

TCheckBox* TOVReportOptionsForm::OptionCheck(QWidget* box, int& top, const char* name, const char* caption) {
  auto* check = MakeControl<TCheckBox>(this, box, QString::fromLatin1(name), 8, top, 170, 17);
  check->SetCaption(QString::fromLatin1(caption));
  top += 22;
  return check;
}

// The form owns the table, which is left closed here.
TOVTable* TOVReportOptionsForm::LookupTable(const char* name, const char* cls) {
  auto* table = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(cls));
  table->SetUserDefinedFields(false);
  table->SetReadOnly(true);
  return table;
}

// Each column pairs a field name with its width, in display order. The key field is fixed, so the
// data's class must have a field named "code".
TOVDBLookupDialog* TOVReportOptionsForm::CodeLookupDialog(const char* name, const char* caption, TOVTable* data,
                                                          std::initializer_list<std::pair<const char*, int>> columns) {
  auto* dialog = new TOVDBLookupDialog(this);
  dialog->SetName(QString::fromLatin1(name));
  dialog->Set_DialogCaption(QString::fromLatin1(caption));
  dialog->Set_PromptCaption(QStringLiteral("Search for"));
  for (const auto& [field, width] : columns) {
    TColumn* column = dialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  // Marks the columns as set by hand before the data set is attached, so that the list shows these
  // and not one for each field.
  dialog->Get_Columns().SetState(csCustomized);
  dialog->Set_KeyFieldName(QStringLiteral("code"));
  dialog->Set_ReadOnly(true);
  dialog->Set_DataSet(data);
  return dialog;
}

// Applies the choice's state once and doesn't follow it, so call it again whenever the choice may
// have changed, also for the radio button that lost the check.
void TOVReportOptionsForm::EnableWith(TRadioButton* choice, std::initializer_list<QWidget*> controls) {
  const bool checked = choice->Checked();
  for (QWidget* control : controls) control->setEnabled(checked);
}
