#pragma once
// The colour rules editor: edits a colour memo's rules on private copies and
// writes them back, in list order, on "O.K." or "Apply".

#include <QtWidgets/QDialog>
#include <memory>
#include <vector>

#include "controls/ColMemo.h"
#include "ovdevtools_export.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The names of the colour constants in their usual order; the colour of a name.
OVDEVTOOLS_EXPORT const QStringList& ColorConstantNames();
OVDEVTOOLS_EXPORT bool IdentToColor(const QString& name, TColor& color);
OVDEVTOOLS_EXPORT QString ColorToIdent(TColor color);

class OVDEVTOOLS_EXPORT TColorRulesEditorForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int MaxEntries = 9;

  explicit TColorRulesEditorForm(QWidget* parent = nullptr);
  ~TColorRulesEditorForm() override;

  TColorMemo* Memo() const { return m_memo; }
  void SetMemo(TColorMemo* memo) { m_memo = memo; }
  // The private rule of an entry.
  TColorRule& EntryRule(int index) { return *m_entries.at(size_t(index)); }

  QListWidget* RulesList() const { return m_list; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* DeleteButton() const { return m_delete; }
  QPushButton* DeleteAllButton() const { return m_deleteAll; }
  QPushButton* OKButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }
  QPushButton* ApplyButton() const { return m_apply; }
  QGroupBox* TypeGroup() const { return m_typeBox; }
  QButtonGroup* TypeButtons() const { return m_type; }
  QCheckBox* KeyCaseCheck() const { return m_keyCase; }
  QCheckBox* PartWordCheck() const { return m_partWord; }
  QCheckBox* EnabledCheck() const { return m_enabled; }
  QSpinBox* ZOrderEdit() const { return m_zOrder; }
  QSpinBox* MaxLinesEdit() const { return m_maxLines; }
  QComboBox* DefKeyColorBox() const { return m_defColor; }
  QComboBox* BrushColorBox() const { return m_brushColor; }
  QPlainTextEdit* LinesMemo() const { return m_lines; }

  // Lists the memo's rules; runs once, when the dialog is first shown.
  void ListRules();
  void AddRule();
  void DeleteRule();
  void DeleteAllRules();
  // Shows the selected entry's rule (or none).
  void RulesLstClick();
  void TypeClick(int type);
  // Writes the entries to the memo in list order.
  void ApplyRules();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TColorRule* Selected();
  static QString EntryText(int position, int type);
  void Renumber();
  void UpdateDeleteButtons();
  void LinesChanged();

  TColorMemo* m_memo = nullptr;
  std::vector<std::unique_ptr<TColorRule>> m_entries;
  bool m_listed = false;
  bool m_showingType = false;
  bool m_fillingLines = true;
  QListWidget* m_list;
  QPushButton *m_add, *m_delete, *m_deleteAll, *m_ok, *m_cancel, *m_apply;
  QGroupBox* m_typeBox;
  QButtonGroup* m_type;
  QCheckBox *m_keyCase, *m_partWord, *m_enabled;
  QSpinBox *m_zOrder, *m_maxLines;
  QComboBox *m_defColor, *m_brushColor;
  QPlainTextEdit* m_lines;
};
