/*
 * Edits working copies of the colours: loading copies them from the options object into m_items,
 * the two buttons and a double click change only those copies, and saving writes them back. Row n
 * of the list box and m_items[n] stand for the same colour, so both are cleared and filled
 * together and the handlers index m_items by row. The list's text holds captions alone; the draw
 * handler takes the colour from m_items, which is why an edit repaints the list before marking the
 * page dirty.
 */
#include "plugins/core/OVColorOptions_FRM.h"

#include "platform/com/Exceptions.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVColorPreferences_FRM.h"
#include "plugins/core/OVFindOptions_UNT.h"

namespace {

// The size leaves a margin round the group box: 8 + 280 + 8 = 296 across and 4 + 188 + 8 = 200
// down.
const TFormResourceRegistration colorPageResource(TOVColorOptionsInnerForm::StaticClass(),
                                                  [](TComponent& form) { static_cast<TForm&>(form).resize(296, 200); });

}  // namespace

TOVColorOptionsInnerForm::TOVColorOptionsInnerForm(const TOVContainedFormArgs& args) : TOVPreferencesForm(args) {
  ColorGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("ColorGroupBox"), 8, 4, 280, 188);
  ColorGroupBox->SetCaption(QStringLiteral("Color Preferences"));
  ColorListBox = MakeControl<TListBox>(this, ColorGroupBox, QStringLiteral("ColorListBox"), 8, 20, 172, 158);
  ColorListBox->SetStyle(lbOwnerDrawFixed);
  ColorListBox->SetItemHeight(13);
  ColorListBox->SetMultiSelect(true);
  ColorListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColorListBox->OnClick = [this](TObject* sender) { ColorListBoxClick(sender); };
  ColorListBox->OnDrawItem = [this](TWinControl* control, QPainter& canvas, int index, const TRect& rect,
                                    TOwnerDrawState state) {
    ColorListBoxDrawItem(control, canvas, index, rect, state);
  };
  QObject::connect(ColorListBox, &QListWidget::itemDoubleClicked, ColorListBox,
                   [this](QListWidgetItem*) { ColorListBoxDblClick(ColorListBox); });
  ChangeColorButton = MakeControl<TButton>(this, ColorGroupBox, QStringLiteral("ChangeColorButton"), 188, 20, 84, 25);
  ChangeColorButton->SetCaption(QStringLiteral("Change Color"));
  ChangeColorButton->OnClick = [this](TObject* sender) { ChangeColorButtonClick(sender); };
  DefaultColorButton = MakeControl<TButton>(this, ColorGroupBox, QStringLiteral("DefaultColorButton"), 188, 52, 84, 25);
  DefaultColorButton->SetCaption(QStringLiteral("Default"));
  DefaultColorButton->OnClick = [this](TObject* sender) { DefaultColorButtonClick(sender); };
  ColorDialog = new TColorDialog(this);
  ColorDialog->SetName(QStringLiteral("ColorDialog"));
}

TOVColorOptionsInnerForm::~TOVColorOptionsInnerForm() = default;

void TOVColorOptionsInnerForm::AfterConstruction() {
  TOVPreferencesForm::AfterConstruction();
  UpdateButtons();
}

ComPtr<IOVColorOptions> TOVColorOptionsInnerForm::Options() { return FindEnclosingOptions<IOVColorOptions>(*this); }

void TOVColorOptionsInnerForm::LoadPreferences() {
  TOVPreferencesForm::LoadPreferences();
  ColorListBox->Items().Clear();
  m_items.clear();
  ComPtr<IOVColorOptions> options = Options();
  if (!options) return;
  for (int32_t i = 0; i < options->Get_Count(); ++i) {
    auto item = std::make_unique<TOVColorItem>();
    item->Index = i;
    // A colour that cannot be read must not end the load: its row takes the default and the rows
    // after it still fill.
    try {
      item->Color = options->Get_Color(i);
    } catch (const Exception&) {
      item->Color = options->Get_DefaultColor(i);
    }
    // The item goes in before its row, so no row exists without the colour its painting needs.
    m_items.push_back(std::move(item));
    ColorListBox->Items().Add(options->Get_Caption(i));
  }
  if (!m_items.empty()) ColorListBox->SetItemIndex(0);
}

void TOVColorOptionsInnerForm::SavePreferences() {
  TOVPreferencesForm::SavePreferences();
  ComPtr<IOVColorOptions> options = Options();
  if (!options) return;
  // Writes each row, edited or not, so a default shown because reading failed is stored as the
  // colour.
  for (const auto& item : m_items) options->Set_Color(item->Index, item->Color);
}

void TOVColorOptionsInnerForm::GetMinSize(int32_t& width, int32_t& height) {
  TOVPreferencesForm::GetMinSize(width, height);
  width = 280;
  height = 190;
}

void TOVColorOptionsInnerForm::UpdateButtons() {
  ChangeColorButton->SetEnabled(ColorListBox->SelCount() > 0);
  DefaultColorButton->SetEnabled(true);
}

void TOVColorOptionsInnerForm::ColorListBoxClick(TObject*) { UpdateButtons(); }

void TOVColorOptionsInnerForm::ColorListBoxDblClick(TObject* sender) {
  // Follows the button's state, so a double click opens the dialog only when the button itself
  // could.
  if (ChangeColorButton->Enabled()) ChangeColorButtonClick(sender);
}

void TOVColorOptionsInnerForm::ChangeColorButtonClick(TObject*) {
  // The row with the caret only supplies the dialog's starting colour; the result goes to the
  // selected rows. With rows 1 and 3 selected and the caret on 3, the dialog opens on row 3's
  // colour and both rows get the chosen one.
  const int caret = ColorListBox->ItemIndex();
  if (caret >= 0) ColorDialog->Color = Item(caret).Color;
  if (!ColorDialog->Execute()) return;
  for (int i = 0; i < int(m_items.size()); ++i)
    if (ColorListBox->Selected(i)) Item(i).Color = ColorDialog->Color;
  ColorListBox->viewport()->update();
  SetDirty(true);
}

void TOVColorOptionsInnerForm::DefaultColorButtonClick(TObject*) {
  ComPtr<IOVColorOptions> options = Options();
  bool any = false;
  for (int i = 0; i < int(m_items.size()); ++i) {
    if (!ColorListBox->Selected(i)) continue;
    any = true;
    if (options) Item(i).Color = options->Get_DefaultColor(Item(i).Index);
  }
  // With nothing selected the page stays clean.
  if (!any) return;
  ColorListBox->viewport()->update();
  SetDirty(true);
}

void TOVColorOptionsInnerForm::ColorListBoxDrawItem(TWinControl*, QPainter& canvas, int index, const TRect& rect,
                                                    TOwnerDrawState state) {
  if (index < 0 || index >= int(m_items.size())) return;
  ComPtr<IOVColorOptions> options = Options();
  // Row 0 is compared with itself and so never gets a separator. With groups 0, 0, 1 only row 2
  // differs from the row above and gets one.
  const int above = index > 0 ? index - 1 : index;
  bool separator = false;
  // A failed group lookup costs only the separator; the exception must not leave a paint handler.
  if (options) try {
      separator = options->Get_Group(Item(index).Index) != options->Get_Group(Item(above).Index);
    } catch (const Exception&) {
    }
  DrawColorListEntry(*ColorListBox, canvas, rect, state, Item(index).Color, ColorListBox->Items().Strings(index),
                     separator, clBtnFace);
}
