/*
 * Fills a log by comparing, message by message, application texts with database descriptions.
 * Connecting opens the database and fills the section list and the language box, together with two
 * lists that run parallel to them by index. A test run walks the selected sections, and every
 * result goes through Store, which keeps it in m_entries and hands it to Show for display. The
 * rich edit is thus a view that can be rebuilt from m_entries whenever the filter changes. A
 * language must be chosen before a selected section can be tested.
 */
#include "plugins/debug/OVStringsTest_FRM.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QHeaderView>

#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/RtfWriter.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration stringsTestResource(TOVStringsTestApplet::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(640, 460);
});

const QString Stars = QString(46, u'*');
const QString CRLF = QStringLiteral("\r\n");

TButton* MakeButton(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left,
                    int top, int width = 75) {
  auto* button = MakeControl<TButton>(owner, parent, name, left, top, width, 25);
  button->SetCaption(caption);
  return button;
}

TEdit* MakeLabelledEdit(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int top) {
  // The label is named after its edit: dropping four letters turns AliasNameEdit into
  // AliasNameLabel, so the name passed in must end in "Edit".
  auto* label = MakeControl<TLabel>(owner, parent, name.chopped(4) + QStringLiteral("Label"), 8, top + 3, 80, 16);
  label->SetCaption(caption);
  return MakeControl<TEdit>(owner, parent, name, 92, top, 160, 21);
}

// A mismatch is red and a section heading green; a match, like a kind not listed, falls to black.
TColor ColorOfKind(int kind) {
  switch (kind) {
    case 1: return clRed;
    case 3: return clGreen;
    default: return clBlack;
  }
}

}  // namespace

TOVStringsTestApplet::TOVStringsTestApplet(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  Intl = GetIntlService();

  auto* left = MakeControl<TPanel>(this, this, QStringLiteral("LeftPanel"));
  left->SetAlign(alLeft);
  left->SetWidth(262);
  left->SetBevelOuter(bvNone);

  auto* languagePanel = MakeControl<TPanel>(this, left, QStringLiteral("LanguagePanel"));
  languagePanel->SetAlign(alTop);
  languagePanel->SetHeight(30);
  languagePanel->SetBevelOuter(bvNone);
  auto* languageLabel = MakeControl<TLabel>(this, languagePanel, QStringLiteral("LanguageLabel"), 8, 7, 80, 16);
  languageLabel->SetCaption(QStringLiteral("Language:"));
  LanguageComboBox = MakeControl<TComboBox>(this, languagePanel, QStringLiteral("LanguageComboBox"), 92, 4, 160, 21);
  LanguageComboBox->SetStyle(csDropDownList);

  LogInfoShrinkPanel = MakeControl<TOVShrinkPanel>(this, left, QStringLiteral("LogInfoShrinkPanel"));
  LogInfoShrinkPanel->SetTitle(QStringLiteral("VodIdariru Log Information"));
  LogInfoShrinkPanel->SetAlign(alTop);
  const int top = LogInfoShrinkPanel->TitlePanelHeight() + 6;
  // Three edits and the button take four rows of 26 pixels below the title, and 8 pixels remain as
  // a margin.
  LogInfoShrinkPanel->SetHeight(top + 4 * 26 + 8);
  AliasNameEdit = MakeLabelledEdit(this, LogInfoShrinkPanel, QStringLiteral("AliasNameEdit"),
                                   QStringLiteral("Alias Name:"), top);
  AliasNameEdit->SetText(QStringLiteral("VodIdariru"));
  // No user or password is built in: both start empty.
  UserNameEdit = MakeLabelledEdit(this, LogInfoShrinkPanel, QStringLiteral("UserNameEdit"),
                                  QStringLiteral("User Name:"), top + 26);
  PasswordEdit = MakeLabelledEdit(this, LogInfoShrinkPanel, QStringLiteral("PasswordEdit"),
                                  QStringLiteral("Password:"), top + 52);
  PasswordEdit->setEchoMode(QLineEdit::Password);
  ConnectButton = MakeButton(this, LogInfoShrinkPanel, QStringLiteral("ConnectButton"), QStringLiteral("Connect"),
                             177, top + 78);

  auto* sectionButtons = MakeControl<TPanel>(this, left, QStringLiteral("SectionButtonsPanel"));
  sectionButtons->SetAlign(alBottom);
  sectionButtons->SetHeight(34);
  sectionButtons->SetBevelOuter(bvNone);
  SelectAllButton = MakeButton(this, sectionButtons, QStringLiteral("SelectAllButton"), QStringLiteral("Select All"),
                               8, 4);
  SelectNoneButton = MakeButton(this, sectionButtons, QStringLiteral("SelectNoneButton"),
                                QStringLiteral("Select None"), 92, 4);
  TestButton = MakeButton(this, sectionButtons, QStringLiteral("TestButton"), QStringLiteral("Test"), 177, 4);

  SectionsDBGrid = MakeControl<TListView>(this, left, QStringLiteral("SectionsDBGrid"));
  SectionsDBGrid->SetAlign(alClient);
  SectionsDBGrid->SetViewStyle(vsReport);
  SectionsDBGrid->SetReadOnly(true);
  SectionsDBGrid->SetRowSelect(true);
  SectionsDBGrid->SetMultiSelect(true);
  SectionsDBGrid->setHeaderLabels({QStringLiteral("NAME"), QStringLiteral("BASENUMBER")});
  SectionsDBGrid->SetColumnWidth(0, 161);

  auto* logButtons = MakeControl<TPanel>(this, this, QStringLiteral("LogButtonsPanel"));
  logButtons->SetAlign(alBottom);
  logButtons->SetHeight(34);
  logButtons->SetBevelOuter(bvNone);
  ClearLogButton = MakeButton(this, logButtons, QStringLiteral("ClearLogButton"), QStringLiteral("Clear Log"), 8, 4);
  SaveLogButton = MakeButton(this, logButtons, QStringLiteral("SaveLogButton"), QStringLiteral("Save Log"), 92, 4);
  ShowErrorsOnlyCheckBox = MakeControl<TCheckBox>(this, logButtons, QStringLiteral("ShowErrorsOnlyCheckBox"), 180, 8,
                                                  140, 17);
  ShowErrorsOnlyCheckBox->SetCaption(QStringLiteral("Show Only Errors"));

  LogRichEdit = MakeControl<TOVRichEdit>(this, this, QStringLiteral("LogRichEdit"));
  LogRichEdit->SetAlign(alClient);
  LogRichEdit->setReadOnly(true);
  // Without wrapping, the database and application texts of a mismatch each keep to their own
  // lines and can be compared one above the other.
  LogRichEdit->setLineWrapMode(QTextEdit::NoWrap);
  LogRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LogRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  LogSaveDialog = new TSaveDialog(this);
  LogSaveDialog->SetName(QStringLiteral("LogSaveDialog"));
  LogSaveDialog->DefaultExt = QStringLiteral("rtf");
  LogSaveDialog->Filter = QStringLiteral("Rich Text File|*.rtf");

  ConnectButton->OnClick = [this](TObject*) { ConnectButtonClick(); };
  SelectAllButton->OnClick = [this](TObject*) { SelectAllButtonClick(); };
  SelectNoneButton->OnClick = [this](TObject*) { SelectNoneButtonClick(); };
  TestButton->OnClick = [this](TObject*) { TestButtonClick(); };
  ClearLogButton->OnClick = [this](TObject*) { ClearLogButtonClick(); };
  SaveLogButton->OnClick = [this](TObject*) { SaveLogButtonClick(); };
  ShowErrorsOnlyCheckBox->OnClick = [this](TObject*) { ShowErrorsOnlyCheckBoxClick(); };
}

TOVStringsTestApplet::~TOVStringsTestApplet() = default;

// The lists and their controls are emptied before the new database opens, so if opening raises, no
// section or language of the former one remains on view.
void TOVStringsTestApplet::ConnectButtonClick() {
  // SQLite has no accounts: the user and password are not used, and the
  // password never leaves its box.
  m_database.Close();
  while (SectionsDBGrid->ItemCount() > 0) SectionsDBGrid->DeleteItem(SectionsDBGrid->ItemCount() - 1);
  m_sections.clear();
  LanguageComboBox->Items().Clear();
  m_languageIds.clear();
  m_database.Open(TOVMessageDatabase::FileOfAlias(AliasNameEdit->Text().trimmed()));
  m_sections = m_database.Sections();
  // Rows are added in the order of m_sections, so row i shows m_sections[i]. TestButtonClick
  // relies on that: reordering the rows alone would test the wrong sections.
  for (const TOVMessageSection& section : m_sections) {
    QTreeWidgetItem* item = SectionsDBGrid->AddItem(section.Name);
    item->setText(1, QString::number(section.BaseNumber));
  }
  for (const TOVMessageLanguage& language : m_database.Languages()) {
    LanguageComboBox->Items().Add(language.Name);
    // The id goes in at the same index as the name, because TestSection looks it up by the item
    // index of the box.
    m_languageIds.append(language.LanguageId);
  }
  // The user chooses the language.
  LanguageComboBox->SetItemIndex(-1);
}

void TOVStringsTestApplet::SelectAllButtonClick() {
  SectionsDBGrid->clearSelection();
  for (int i = 0; i < SectionsDBGrid->ItemCount(); ++i) SectionsDBGrid->Items(i)->setSelected(true);
}

void TOVStringsTestApplet::SelectNoneButtonClick() { SectionsDBGrid->clearSelection(); }

// Each run starts from an empty log. The language is checked inside TestSection, so with no
// section selected nothing is raised and the log stays empty.
void TOVStringsTestApplet::TestButtonClick() {
  m_entries.clear();
  LogRichEdit->Clear();
  for (int i = 0; i < SectionsDBGrid->ItemCount() && i < m_sections.size(); ++i) {
    if (!SectionsDBGrid->Items(i)->isSelected()) continue;
    const TOVMessageSection& section = m_sections.at(i);
    // The leading CRLF leaves a blank line before the heading. None is needed at the end, as Show
    // starts each further entry on a new line.
    Store(CRLF + Stars + CRLF + QStringLiteral("Testing section: ") + section.Name + CRLF + Stars, 3);
    TestSection(section);
  }
}

// A message without a description in this language counts as an empty text, and so does the
// application's text when Intl is null. Two empty texts match.
void TOVStringsTestApplet::TestSection(const TOVMessageSection& section) {
  const int language = LanguageComboBox->ItemIndex();
  // The item index is -1 from connecting until the user picks a language, so this check also
  // guards the lookup below.
  if (language < 0 || language >= m_languageIds.size()) throw Exception(QStringLiteral("Select a language."));
  const int32_t languageId = m_languageIds.at(language);
  for (const TOVMessageRow& message : m_database.Messages(section.SectionId)) {
    const QString application = Intl ? Intl->GetResMsg(message.SequenceNumber) : QString();
    QString stored = m_database.Description(message.MessageId, languageId).value_or(QString());
    // Line ends are unified on the database side, so a stored text broken by CRLF equals an
    // application text broken by a bare line feed. The application's text is compared as it comes.
    stored.replace(CRLF, QStringLiteral("\n"));
    if (stored != application)
      Store(QStringLiteral("Testing message ") + message.Name + CRLF + QStringLiteral("    String mismatch") + CRLF +
                QStringLiteral("        VodIdariru Database: ") + stored + CRLF +
                QStringLiteral("        Application resource: ") + application,
            1);
    else
      Store(QStringLiteral("Testing message ") + message.Name + QStringLiteral("     ...ok"), 0);
  }
}

// The entry is kept even when Show hides it, so that switching the filter off can bring it back.
void TOVStringsTestApplet::Store(QString text, int kind) {
  m_entries.push_back({std::move(text), kind});
  Show(m_entries.back());
}

void TOVStringsTestApplet::Show(const TOVTestMessage& entry) {
  // Only matches are filtered; section headings stay, so an error can still be traced to its
  // section.
  if (entry.Kind == 0 && ShowErrorsOnlyCheckBox->Checked()) return;
  QTextCharFormat format;
  format.setForeground(ColorToQColor(ColorOfKind(entry.Kind)));
  QTextCursor cursor(LogRichEdit->document());
  cursor.movePosition(QTextCursor::End);
  // Taken before the first insertion: an empty document already holds one block, and the first
  // line goes into it instead of below a blank one.
  const bool empty = LogRichEdit->document()->isEmpty();
  QString text = entry.Text;
  // An entry can mix CRLF from the log layout with bare line feeds from a description. After this,
  // one split finds both: A, CRLF, B, line feed, C gives three lines.
  text.replace(CRLF, QStringLiteral("\n"));
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0 || !empty) cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(lines.at(i), format);
  }
}

// The entries must go as well, or the next click on the filter box would bring the old lines back.
void TOVStringsTestApplet::ClearLogButtonClick() {
  LogRichEdit->Clear();
  m_entries.clear();
}

void TOVStringsTestApplet::SaveLogButtonClick() {
  // The document is saved as displayed, so matches hidden by the filter are absent from the file.
  // A cancelled dialog writes nothing.
  if (LogSaveDialog->Execute()) SaveDocumentToRtfFile(*LogRichEdit->document(), LogSaveDialog->FileName);
}

void TOVStringsTestApplet::ShowErrorsOnlyCheckBoxClick() {
  LogRichEdit->Clear();
  for (const TOVTestMessage& entry : m_entries) Show(entry);
}
