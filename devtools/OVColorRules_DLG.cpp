/*
 * Edits the drawing rules of a memo in a dialog, and holds the table that converts between colour
 * constant names and TColor values. When the dialog is shown, ListRules copies the memo's rules
 * into m_entries, with one row in m_list for each. Selecting a row makes RulesLstClick fill the
 * controls from that copy, and the control handlers write edits back to it. Row i and m_entries[i]
 * must always belong together, since Selected finds the rule by row number. The memo's own rules
 * change only in ApplyRules, and m_memo has to be set before the dialog is shown.
 */
#include "devtools/OVColorRules_DLG.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <utility>

namespace {

// The single source for both lookup directions and for the order of names in the colour boxes.
// Being a local static, it is built on first use and does not depend on the initialisation order
// of other files.
const std::vector<std::pair<QString, TColor>>& ColorConstants() {
  static const std::vector<std::pair<QString, TColor>> constants = {
      {QStringLiteral("clBlack"), clBlack},
      {QStringLiteral("clMaroon"), clMaroon},
      {QStringLiteral("clGreen"), clGreen},
      {QStringLiteral("clOlive"), clOlive},
      {QStringLiteral("clNavy"), clNavy},
      {QStringLiteral("clPurple"), clPurple},
      {QStringLiteral("clTeal"), clTeal},
      {QStringLiteral("clGray"), clGray},
      {QStringLiteral("clSilver"), clSilver},
      {QStringLiteral("clRed"), clRed},
      {QStringLiteral("clLime"), clLime},
      {QStringLiteral("clYellow"), clYellow},
      {QStringLiteral("clBlue"), clBlue},
      {QStringLiteral("clFuchsia"), clFuchsia},
      {QStringLiteral("clAqua"), clAqua},
      {QStringLiteral("clWhite"), clWhite},
      {QStringLiteral("clMoneyGreen"), clMoneyGreen},
      {QStringLiteral("clSkyBlue"), clSkyBlue},
      {QStringLiteral("clCream"), clCream},
      {QStringLiteral("clMedGray"), clMedGray},
      {QStringLiteral("clActiveBorder"), clActiveBorder},
      {QStringLiteral("clActiveCaption"), clActiveCaption},
      {QStringLiteral("clAppWorkSpace"), clAppWorkSpace},
      {QStringLiteral("clBackground"), clBackground},
      {QStringLiteral("clBtnFace"), clBtnFace},
      {QStringLiteral("clBtnHighlight"), clBtnHighlight},
      {QStringLiteral("clBtnShadow"), clBtnShadow},
      {QStringLiteral("clBtnText"), clBtnText},
      {QStringLiteral("clCaptionText"), clCaptionText},
      {QStringLiteral("clDefault"), clDefault},
      {QStringLiteral("clGradientActiveCaption"), clGradientActiveCaption},
      {QStringLiteral("clGradientInactiveCaption"), clGradientInactiveCaption},
      {QStringLiteral("clGrayText"), clGrayText},
      {QStringLiteral("clHighlight"), clHighlight},
      {QStringLiteral("clHighlightText"), clHighlightText},
      {QStringLiteral("clHotLight"), clHotLight},
      {QStringLiteral("clInactiveBorder"), clInactiveBorder},
      {QStringLiteral("clInactiveCaption"), clInactiveCaption},
      {QStringLiteral("clInactiveCaptionText"), clInactiveCaptionText},
      {QStringLiteral("clInfoBk"), clInfoBk},
      {QStringLiteral("clInfoText"), clInfoText},
      {QStringLiteral("clMenu"), clMenu},
      {QStringLiteral("clMenuBar"), clMenuBar},
      {QStringLiteral("clMenuHighlight"), clMenuHighlight},
      {QStringLiteral("clMenuText"), clMenuText},
      {QStringLiteral("clNone"), clNone},
      {QStringLiteral("clScrollBar"), clScrollBar},
      {QStringLiteral("cl3DDkShadow"), cl3DDkShadow},
      {QStringLiteral("cl3DLight"), cl3DLight},
      {QStringLiteral("clWindow"), clWindow},
      {QStringLiteral("clWindowFrame"), clWindowFrame},
      {QStringLiteral("clWindowText"), clWindowText},
  };
  return constants;
}

// The position doubles as the TKeyDrawingType value: it is the radio button's id and TypeClick
// casts it to the enum. The texts must therefore stay in the enum's order.
const QStringList kTypeTexts = {QStringLiteral("Key Show"), QStringLiteral("Event Draw"),
                                QStringLiteral("Begin End"), QStringLiteral("Begin Line End")};

// Splitting an empty text would give a list with one empty string, so an empty memo is turned into
// an empty list. Blank lines are kept: "a", a line break and nothing more gives "a" and "".
QStringList MemoLines(const QPlainTextEdit* memo) {
  const QString text = memo->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// White marks the memo as editable, grey as unused for the rule shown.
void SetMemoColor(QPlainTextEdit* memo, bool white) {
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, white ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
  memo->setPalette(palette);
}

}  // namespace

const QStringList& ColorConstantNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const auto& [name, color] : ColorConstants()) list << name;
    return list;
  }();
  return names;
}

// Case is ignored, so "clblue" finds clBlue. On failure color is left untouched, which lets
// callers preset a fallback or keep the old colour while a name is half typed.
bool IdentToColor(const QString& name, TColor& color) {
  for (const auto& [ident, value] : ColorConstants())
    if (ident.compare(name, Qt::CaseInsensitive) == 0) {
      color = value;
      return true;
    }
  return false;
}

// Needs an exact match of the value; a colour without a constant gives an empty string. If two
// names shared a value, the first in the table would win.
QString ColorToIdent(TColor color) {
  for (const auto& [ident, value] : ColorConstants())
    if (value == color) return ident;
  return QString();
}

TColorRulesEditorForm::TColorRulesEditorForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Color Rules Editor"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(14);
  setFont(font);

  auto* rules = new QGroupBox(QStringLiteral("ColorMemo Rules"));
  m_list = new QListWidget;
  m_add = new QPushButton(QStringLiteral(" + Add"));
  m_delete = new QPushButton(QStringLiteral("- Delete"));
  m_deleteAll = new QPushButton(QStringLiteral("Delete All "));
  m_typeBox = new QGroupBox(QStringLiteral("Type"));
  m_type = new QButtonGroup(this);
  auto* typeLayout = new QVBoxLayout(m_typeBox);
  // The button id is the index of the type text, so idClicked hands TypeClick the type directly.
  for (int i = 0; i < kTypeTexts.size(); ++i) {
    auto* button = new QRadioButton(kTypeTexts[i]);
    m_type->addButton(button, i);
    typeLayout->addWidget(button);
  }
  m_ok = new QPushButton(QStringLiteral("O.K."));
  m_cancel = new QPushButton(QStringLiteral("Cancel"));
  m_apply = new QPushButton(QStringLiteral("Apply"));
  auto* editButtons = new QHBoxLayout;
  for (QPushButton* button : {m_add, m_delete, m_deleteAll}) editButtons->addWidget(button);
  auto* left = new QVBoxLayout(rules);
  left->addWidget(m_list);
  left->addLayout(editButtons);
  left->addWidget(m_typeBox);
  auto* closeButtons = new QHBoxLayout;
  for (QPushButton* button : {m_ok, m_cancel, m_apply}) closeButtons->addWidget(button);

  m_keyCase = new QCheckBox(QStringLiteral("Key Case sensitive"));
  m_partWord = new QCheckBox(QStringLiteral("Part word searching"));
  m_enabled = new QCheckBox(QStringLiteral("Rule Enabled"));
  m_zOrder = new QSpinBox;
  // The upper limit keeps the value within uint8_t, to which the handler below casts it.
  m_zOrder->setRange(0, 254);
  m_maxLines = new QSpinBox;
  m_maxLines->setRange(0, 20);
  for (QSpinBox* edit : {m_zOrder, m_maxLines}) {
    // Read-only numbers: only the arrows change them.
    edit->findChild<QLineEdit*>()->setReadOnly(true);
  }
  m_defColor = new QComboBox;
  m_brushColor = new QComboBox;
  for (QComboBox* box : {m_defColor, m_brushColor}) {
    // Names can be typed, but NoInsert keeps the typed text out of the list. Only text that
    // IdentToColor knows reaches a rule.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(ColorConstantNames());
  }
  m_defColor->setCurrentIndex(int(ColorConstantNames().indexOf(QStringLiteral("clBlue"))));
  m_brushColor->setCurrentIndex(int(ColorConstantNames().indexOf(QStringLiteral("clWindow"))));
  m_lines = new QPlainTextEdit;
  m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* right = new QVBoxLayout;
  for (QCheckBox* box : {m_keyCase, m_partWord, m_enabled}) right->addWidget(box);
  auto* numbers = new QFormLayout;
  numbers->addRow(QStringLiteral("Z-Order"), m_zOrder);
  numbers->addRow(QStringLiteral("Key Max Lines "), m_maxLines);
  right->addLayout(numbers);
  right->addWidget(new QLabel(QStringLiteral("Default Key Color:")));
  right->addWidget(m_defColor);
  right->addWidget(new QLabel(QStringLiteral("Brush Color:")));
  right->addWidget(m_brushColor);
  right->addWidget(m_lines, 1);

  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(rules, 1);
  leftColumn->addLayout(closeButtons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(leftColumn, 1);
  layout->addLayout(right, 1);
  resize(374, 323);

  // No rule is selected at first, so there is nothing to edit. RulesLstClick later enables the
  // controls that fit the selected rule's type.
  for (QWidget* widget : std::initializer_list<QWidget*>{m_keyCase, m_partWord, m_enabled, m_zOrder, m_maxLines,
                                                          m_defColor, m_brushColor, m_lines, m_typeBox})
    widget->setEnabled(false);

  connect(m_list, &QListWidget::itemSelectionChanged, this, &TColorRulesEditorForm::RulesLstClick);
  connect(m_add, &QPushButton::clicked, this, &TColorRulesEditorForm::AddRule);
  connect(m_delete, &QPushButton::clicked, this, &TColorRulesEditorForm::DeleteRule);
  connect(m_deleteAll, &QPushButton::clicked, this, &TColorRulesEditorForm::DeleteAllRules);
  connect(m_type, &QButtonGroup::idClicked, this, &TColorRulesEditorForm::TypeClick);
  // The check boxes use clicked, which setChecked does not emit. RulesLstClick can thus show or
  // clear them without changing the rule.
  connect(m_keyCase, &QCheckBox::clicked, this, [this](bool on) {
    if (TColorRule* rule = Selected()) rule->SetKeyCase(on);
  });
  connect(m_partWord, &QCheckBox::clicked, this, [this](bool on) {
    if (TColorRule* rule = Selected()) rule->PartWord = on;
  });
  connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) {
    if (TColorRule* rule = Selected()) rule->Enabled = on;
  });
  // Unlike clicked, valueChanged also comes from setValue in code, so RulesLstClick has to block
  // both number boxes while it fills them.
  connect(m_zOrder, &QSpinBox::valueChanged, this, [this](int value) {
    if (TColorRule* rule = Selected()) rule->ZOrder = uint8_t(value);
  });
  connect(m_maxLines, &QSpinBox::valueChanged, this, [this](int value) {
    if (TColorRule* rule = Selected()) rule->KeyMaxHeight = value;
  });
  // Runs on every keystroke. While the text reads "clBl" no constant matches and the rule keeps
  // its colour; at "clBlue" the new colour is stored.
  connect(m_defColor, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    TColor color = 0;
    if (TColorRule* rule = Selected(); rule && IdentToColor(text, color)) rule->DefKeyColor = color;
  });
  connect(m_brushColor, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    TColor color = 0;
    if (TColorRule* rule = Selected(); rule && IdentToColor(text, color)) rule->KeyBrushColor = color;
  });
  connect(m_lines, &QPlainTextEdit::textChanged, this, &TColorRulesEditorForm::LinesChanged);
  // Without a memo there is nowhere to write the rules, so the button does nothing and the dialog
  // stays open.
  connect(m_ok, &QPushButton::clicked, this, [this] {
    if (!m_memo) return;
    ApplyRules();
    accept();
  });
  // Writes the rules and repaints the memo but leaves the dialog open, so the effect can be seen
  // while editing goes on.
  connect(m_apply, &QPushButton::clicked, this, [this] {
    if (!m_memo) return;
    ApplyRules();
    m_memo->viewport()->update();
  });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_fillingLines = false;
  UpdateDeleteButtons();
}

TColorRulesEditorForm::~TColorRulesEditorForm() = default;

// The rules are listed here and not in the constructor, because the constructor is not given the
// memo.
void TColorRulesEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ListRules();
}

// Position 3 with type 2 gives "(3) Begin End". A type outside the list gives an empty text after
// the number, as value() does not fail on a bad index.
QString TColorRulesEditorForm::EntryText(int position, int type) {
  return QStringLiteral("(%1) %2").arg(position).arg(kTypeTexts.value(type));
}

// The current row can remain set after the selection is cleared, so both are checked. Null means
// no rule is being edited, and the handlers then write nothing. The at() call throws if the list
// and m_entries ever differ in length.
TColorRule* TColorRulesEditorForm::Selected() {
  const int row = m_list->currentRow();
  if (row < 0 || !m_list->item(row)->isSelected()) return nullptr;
  return m_entries.at(size_t(row)).get();
}

void TColorRulesEditorForm::UpdateDeleteButtons() {
  m_delete->setEnabled(m_list->count() > 0);
  m_deleteAll->setEnabled(m_list->count() > 0);
}

void TColorRulesEditorForm::ListRules() {
  // Listed once: a second activation would list the rules again.
  if (m_listed || !m_memo) return;
  // Set only once a memo is present, so a first show without one does not prevent the rules from
  // being listed later.
  m_listed = true;
  TDrawRules& rules = m_memo->ColorRules();
  for (int i = 0; i < rules.Count() && m_list->count() < MaxEntries; ++i) {
    auto rule = std::make_unique<TColorRule>();
    // A copy, so that edits and deletions do not reach the memo until ApplyRules, and Cancel has
    // nothing to undo.
    rule->Assign(rules.GetRule(i));
    m_list->addItem(EntryText(m_list->count() + 1, rule->KeyDrawingType));
    m_entries.push_back(std::move(rule));
  }
  UpdateDeleteButtons();
}

// Appends a rule with the default values of TColorRule and leaves it unselected; the user picks it
// to edit it. At MaxEntries nothing is added, but the selection is still cleared.
void TColorRulesEditorForm::AddRule() {
  m_delete->setEnabled(true);
  m_deleteAll->setEnabled(true);
  m_typeBox->setEnabled(false);
  if (m_list->count() < MaxEntries) {
    auto rule = std::make_unique<TColorRule>();
    m_list->addItem(EntryText(m_list->count() + 1, rule->KeyDrawingType));
    m_entries.push_back(std::move(rule));
  }
  // Done after both the row and its entry exist, because clearing a selection runs RulesLstClick,
  // which looks into m_entries.
  m_list->setCurrentRow(-1);
  m_list->clearSelection();
  m_typeBox->setEnabled(false);
}

// Brings all controls in line with the selected rule, or clears and disables them when there is
// none. It must not change the rule: the number boxes are blocked for the whole method, and
// m_fillingLines makes LinesChanged ignore the text set here.
void TColorRulesEditorForm::RulesLstClick() {
  m_typeBox->setEnabled(true);
  TColorRule* rule = Selected();
  const QSignalBlocker zQuiet(m_zOrder), linesQuiet(m_maxLines);
  m_fillingLines = true;
  if (!rule) {
    for (QCheckBox* box : {m_keyCase, m_partWord, m_enabled}) {
      box->setEnabled(false);
      box->setChecked(false);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{m_zOrder, m_maxLines, m_defColor, m_brushColor, m_lines,
                                                            m_typeBox})
      widget->setEnabled(false);
    SetMemoColor(m_lines, false);
    m_lines->clear();
    m_zOrder->setValue(0);
    m_maxLines->setValue(1);
    m_fillingLines = false;
    return;
  }
  // Tells TypeClick that the button is being set by code and not chosen by the user.
  m_showingType = true;
  if (QAbstractButton* button = m_type->button(rule->KeyDrawingType)) button->setChecked(true);
  m_showingType = false;
  {
    // The colour boxes store a colour whenever their text changes, so they are silenced while the
    // rule's colours are shown.
    const QSignalBlocker defQuiet(m_defColor), brushQuiet(m_brushColor);
    if (const QString name = ColorToIdent(rule->DefKeyColor); !name.isEmpty()) m_defColor->setCurrentText(name);
    if (const QString name = ColorToIdent(rule->KeyBrushColor); !name.isEmpty()) m_brushColor->setCurrentText(name);
  }
  m_partWord->setEnabled(false);
  m_enabled->setEnabled(true);
  m_enabled->setChecked(rule->Enabled);
  m_zOrder->setEnabled(true);
  m_zOrder->setValue(rule->ZOrder);
  m_defColor->setEnabled(true);
  m_brushColor->setEnabled(true);
  // Case and part word options apply to Key Show rules only. The other types show them unchecked
  // and disabled, while the rule keeps its stored flags.
  m_keyCase->setEnabled(rule->KeyDrawingType == dtKeyShow);
  switch (rule->KeyDrawingType) {
    case dtKeyShow:
      m_partWord->setEnabled(true);
      m_keyCase->setChecked(rule->KeyCase());
      m_partWord->setChecked(rule->PartWord);
      m_maxLines->setEnabled(false);
      // The 1 is for display only. With its signal blocked, a rule whose KeyMaxHeight is 5 keeps
      // the 5 and shows it again when its type becomes Begin End.
      m_maxLines->setValue(1);
      m_lines->setEnabled(true);
      SetMemoColor(m_lines, true);
      m_lines->setPlainText(rule->Keywords.join(QLatin1Char('\n')));
      break;
    // This type has no lines to edit, so the memo is emptied and greyed. Lines stored for other
    // types stay in the rule.
    case dtEventDraw:
      m_keyCase->setChecked(false);
      m_maxLines->setEnabled(false);
      m_maxLines->setValue(1);
      m_lines->setEnabled(false);
      SetMemoColor(m_lines, false);
      m_lines->clear();
      break;
    // Both types share the controls but have separate lists, KeyBegEndLst and KeyLineEndLst.
    // LinesChanged has to write to the same list that is shown here.
    case dtBeginEnd:
    case dtBeginLineEnd:
      m_keyCase->setChecked(false);
      m_maxLines->setEnabled(true);
      m_maxLines->setValue(rule->KeyMaxHeight);
      m_lines->setEnabled(true);
      SetMemoColor(m_lines, true);
      m_lines->setPlainText(
          (rule->KeyDrawingType == dtBeginEnd ? rule->KeyBegEndLst : rule->KeyLineEndLst).join(QLatin1Char('\n')));
      break;
  }
  m_fillingLines = false;
}

// The type is stored before RulesLstClick runs, because that method picks the controls and the
// line list by it. The lists of the former type are not cleared, so switching back shows them
// again.
void TColorRulesEditorForm::TypeClick(int type) {
  if (m_showingType) return;
  TColorRule* rule = Selected();
  if (!rule || type < 0 || type >= int(kTypeTexts.size())) return;
  const int row = m_list->currentRow();
  m_list->item(row)->setText(EntryText(row + 1, type));
  rule->KeyDrawingType = TKeyDrawingType(type);
  RulesLstClick();
}

// Stores the whole text on each change, in the list that belongs to the rule's type. Emptying the
// memo stores an empty list.
void TColorRulesEditorForm::LinesChanged() {
  if (m_fillingLines) return;
  TColorRule* rule = Selected();
  if (!rule) return;
  const QStringList lines = MemoLines(m_lines);
  switch (rule->KeyDrawingType) {
    case dtKeyShow: rule->SetKeywords(lines); break;
    case dtBeginEnd: rule->SetKeyBegEnd(lines); break;
    case dtBeginLineEnd: rule->SetKeyLineEnd(lines); break;
    case dtEventDraw: break;
  }
}

// Row texts carry their position, so they go stale after a deletion: with row 2 of three removed,
// "(3) Key Show" has to become "(2) Key Show".
void TColorRulesEditorForm::Renumber() {
  for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setText(EntryText(i + 1, m_entries[size_t(i)]->KeyDrawingType));
}

void TColorRulesEditorForm::DeleteRule() {
  m_typeBox->setEnabled(false);
  const int row = m_list->currentRow();
  if (row < 0 || !Selected()) return;
  {
    // Between takeItem and erase the rows and m_entries do not match. A selection signal at that
    // moment would make RulesLstClick show the wrong rule, so the list is kept silent until both
    // are done.
    const QSignalBlocker quiet(m_list);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    m_entries.erase(m_entries.begin() + row);
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
  }
  Renumber();
  // The blocked list did not report the lost selection, so the controls are cleared by a direct
  // call.
  RulesLstClick();
  UpdateDeleteButtons();
}

void TColorRulesEditorForm::DeleteAllRules() {
  m_typeBox->setEnabled(false);
  {
    // Silenced for the same reason as in DeleteRule: the rows are gone before their entries are.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_entries.clear();
  }
  RulesLstClick();
  UpdateDeleteButtons();
}

// Replaces the memo's rules with the dialog's, in list order. The caller must have checked m_memo.
// The entries stay in the dialog, so Apply can be used repeatedly.
void TColorRulesEditorForm::ApplyRules() {
  TDrawRules& rules = m_memo->ColorRules();
  // Starting from an empty set makes the rule added in step i the one with index i, which SetRule
  // then fills.
  rules.Clear();
  for (int i = 0; i < int(m_entries.size()); ++i) {
    rules.Add();
    rules.SetRule(i, *m_entries[size_t(i)]);
  }
  // Set last, when the complete set is in place.
  rules.NeedsUpdate = true;
}
