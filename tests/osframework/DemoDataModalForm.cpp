// The form builders of the demo data modal forms.

#include "tests/osframework/DemoDataModalForm.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// Makes a field of class F, owned by the dialog, and attaches it to Items, which must exist by
// then. The component name is passed apart from the field name because the latter can be a path
// with a dot, as in "siteP.code".
template <class F>
F* AddItemField(TDemoItemDialog& dialog, const QString& name, const QString& fieldName) {
  auto* field = new F(&dialog);
  field->SetName(name);
  field->SetFieldName(fieldName);
  field->SetDataSet(dialog.Items);
  return field;
}

// A caption at the left of the row, the edit of field at its right.
TDBEdit* AddRow(TDemoItemDialog& dialog, int row, const QString& name, const QString& caption, const QString& field,
                bool readOnly) {
  // Rows are 32 apart: row 3 starts at 16 + 96 = 112 and its edit ends at 136, above the buttons
  // at 150. A fifth row would start at 144 and run into them.
  const int top = 16 + row * 32;
  MakeControl<TLabel>(&dialog, &dialog, name + QStringLiteral("Label"), 16, top + 3, 96, 20)->SetCaption(caption);
  auto* edit = MakeControl<TDBEdit>(&dialog, &dialog, name + QStringLiteral("Edit"), 120, top, 240, 24);
  edit->SetDataSource(dialog.ItemsSource);
  edit->SetDataField(field);
  edit->SetReadOnly(readOnly);
  return edit;
}

// The order matters: AddItemField reads dialog.Items and AddRow reads dialog.ItemsSource, and both
// are null until assigned here.
const TFormResourceRegistration itemDialogResource(TDemoItemDialog::StaticClass(), [](TComponent& instance) {
  auto& dialog = static_cast<TDemoItemDialog&>(instance);
  dialog.SetBounds(dialog.Left(), dialog.Top(), 380, 210);
  dialog.Items = new TOVTable(&dialog);
  dialog.Items->SetName(QStringLiteral("Items"));
  dialog.Items->SetTableName(QStringLiteral("BOWarehouseItem"));
  dialog.ItemsSource = new TDataSource(&dialog);
  dialog.ItemsSource->SetName(QStringLiteral("ItemsSource"));
  dialog.ItemsSource->SetDataSet(dialog.Items);
  dialog.Code = AddItemField<TStringField>(dialog, QStringLiteral("ItemsCode"), QStringLiteral("code"));
  dialog.Description =
      AddItemField<TStringField>(dialog, QStringLiteral("ItemsDescription"), QStringLiteral("description"));
  // The path goes through siteP to the site's own code. The Site row below must use the same
  // string to show this field.
  dialog.SiteCode = AddItemField<TStringField>(dialog, QStringLiteral("ItemsSiteCode"), QStringLiteral("siteP.code"));
  dialog.LeadTime = AddItemField<TIntegerField>(dialog, QStringLiteral("ItemsLeadTime"), QStringLiteral("leadTime"));
  AddRow(dialog, 0, QStringLiteral("Code"), QStringLiteral("Item:"), QStringLiteral("code"), true);
  // This is the one row that accepts typing, and so the one whose edit is kept in a member; the
  // edits of the other rows are reached by name, such as "CodeEdit".
  dialog.DescriptionEdit =
      AddRow(dialog, 1, QStringLiteral("Description"), QStringLiteral("Description:"), QStringLiteral("description"), false);
  AddRow(dialog, 2, QStringLiteral("Site"), QStringLiteral("Site:"), QStringLiteral("siteP.code"), true);
  AddRow(dialog, 3, QStringLiteral("LeadTime"), QStringLiteral("Lead time:"), QStringLiteral("leadTime"), true);
  // Enter presses OK and Escape presses Cancel; the modal results end the modal loop and tell its
  // caller which it was.
  auto* ok = MakeControl<TButton>(&dialog, &dialog, QStringLiteral("OKButton"), 196, 150, 80, 26);
  ok->SetCaption(QStringLiteral("OK"));
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = MakeControl<TButton>(&dialog, &dialog, QStringLiteral("CancelButton"), 282, 150, 80, 26);
  cancel->SetCaption(QStringLiteral("Cancel"));
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
});
// The derived dialog brings no controls of its own here; it differs from its base in the data
// module class it asks for.
const TFormResourceRegistration itemModuleDialogResource(TDemoItemModuleDialog::StaticClass(), [](TComponent&) {});

}  // namespace
