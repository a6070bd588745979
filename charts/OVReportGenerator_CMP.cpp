/*
 * Builds a banded report from a grid's dataset, with a title, descriptions, a chart or tree
 * picture, grouped rows and a page footer, and runs it through the print dialog. The form holds
 * the bands for the generator's whole life; InitializeReport fills them for one panel, a range of
 * columns that fits the page, and ResetReport undoes that. While the report is prepared, the
 * form's band handlers move the dataset cursor from group to group and row to row and add the same
 * content to a tab-separated text. The screen chart's series are lent to the printed chart while
 * its band prints.
 */
#include "charts/OVReportGenerator_CMP.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGeneratorPrintDialog_DLG.h"
#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/DBLinks.h"

namespace {

const QChar Tab(9);
const QString CrCr = QStringLiteral("\r\r");
constexpr TColor clReportGrey = 0xE0E0E0;

void SetFontSize(TQRLabel* label, int size, bool bold) {
  QFont font = label->Font;
  font.setPointSize(size);
  font.setBold(bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  label->SetFont(font);
}

TAlignment FieldAlignment(TDataSet* dataSet, const QString& name) {
  const TField* field = dataSet && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
  return field ? field->Alignment() : taLeftJustify;
}

}  // namespace

// ---- the report form

TQRReportGeneratorForm::TQRReportGeneratorForm(TOVReportGenerator* generator)
    : TForm(nullptr), m_generator(generator) {
  QuickRep = new TOVQuickRep(this);
  QuickRep->Page().SetOrientation(poLandscape);
  QuickRep->Page().SetPaperSize(TQRPaperSize::Legal);
  QuickRep->Page().SetMargins(12.7, 12.7, 12.7, 12.7);
  QuickRep->Options = {true, true};
  QuickRep->PrintIfEmpty = false;
  QuickRep->ShowProgress = false;
  QuickRep->Zoom = 50;

  TitleBand = NewBand(rbTitle, QStringLiteral("TitleBand"), clGray, 32);
  TitleBand->Frame.SetAll(true);
  TitleLabel = new TQRLabel(this);
  TitleLabel->SetParentBand(TitleBand);
  DescriptionBand = NewBand(rbChild, QStringLiteral("DescriptionBand"), clReportGrey, 0);
  DescriptionBand->SetParentBand(TitleBand);
  DescriptionBand->Frame.DrawLeft = DescriptionBand->Frame.DrawRight = true;
  // ChartBand and TreeBand get no parent band here; InitializeReport puts the one in use below
  // DescriptionBand and unhooks the other.
  ChartBand = NewBand(rbChild, QStringLiteral("ChartBand"), clWhite, 200);
  ChartBand->Frame.SetAll(true);
  QRChart = new TQRChart(this);
  QRChart->SetParentBand(ChartBand);
  TQRDBChart* chart = QRChart->Chart();
  chart->Title().Visible = false;
  chart->Legend().Alignment = laBottom;
  chart->SetView3D(false);
  chart->BackWall().Color = clWhite;
  chart->BackWall().Transparent = true;
  chart->SetColor(clWhite);
  ChartSpacingBand = NewBand(rbChild, QStringLiteral("ChartSpacingBand"), clWhite, 8);
  ChartSpacingBand->SetParentBand(ChartBand);
  TreeBand = NewBand(rbChild, QStringLiteral("TreeBand"), clWhite, 200);
  QRTree = new TQRTree(this);
  QRTree->SetParentBand(TreeBand);
  QRTree->Frame.SetAll(true);
  TreeSpacingBand = NewBand(rbChild, QStringLiteral("TreeSpacingBand"), clWhite, 8);
  TreeSpacingBand->SetParentBand(TreeBand);
  ColumnHeaderBand = NewBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand"), clReportGrey, 24);
  ColumnHeaderBand->Frame.SetAll(true);
  DetailBand = NewBand(rbDetail, QStringLiteral("DetailBand"), clSilver, 22);
  DetailBand->Frame.SetAll(true);
  DetailCountLabel = new TQRLabel(this);
  DetailLabel = new TQRLabel(this);
  SubDetailCountLabel = new TQRLabel(this);
  for (TQRLabel* label : {DetailCountLabel, DetailLabel, SubDetailCountLabel}) label->SetParentBand(DetailBand);
  SubDetailBand = NewBand(rbSubDetail, QStringLiteral("SubDetailBand"), clWhite, 20);
  DetailBand->LinkBand = SubDetailBand;
  SubDetailChildBand = NewBand(rbChild, QStringLiteral("SubDetailChildBand"), clWhite, 8);
  SubDetailChildBand->SetParentBand(SubDetailBand);
  FooterBand = NewBand(rbPageFooter, QStringLiteral("FooterBand"), clWhite, 16);
  FootTitle = new TQRSysData(this);
  FootTitle->Data = qrsReportTitle;
  FootDate = new TQRSysData(this);
  FootDate->Data = qrsDateTime;
  FootDate->DateTimeText = [](TDateTime value) { return SysDateToStr(value); };
  FootPage = new TQRSysData(this);
  FootPage->Data = qrsPageNumber;
  for (TQRLabel* label : {static_cast<TQRLabel*>(FootTitle), static_cast<TQRLabel*>(FootDate),
                          static_cast<TQRLabel*>(FootPage)})
    label->SetParentBand(FooterBand);

  QuickRep->BeforePrint = [this](TQuickRep* sender, bool& print) { QuickRepBeforePrint(sender, print); };
  QuickRep->OnNeedData = [this](TObject* sender, bool& more) { QuickRepNeedData(sender, more); };
  QuickRep->OnStartPage = [this](TQuickRep* sender) { QuickRepStartPage(sender); };
  QuickRep->OnEndPage = [this](TQuickRep* sender) { QuickRepEndPage(sender); };
  QuickRep->AfterPrint = [this](TQuickRep* sender) { QuickRepAfterPrint(sender); };
  DetailBand->BeforePrint = [this](TQRCustomBand* sender, bool& print) { DetailBandBeforePrint(sender, print); };
  SubDetailBand->OnNeedData = [this](TObject* sender, bool& more) { SubDetailBandNeedData(sender, more); };
  ChartBand->BeforePrint = [this](TQRCustomBand* sender, bool& print) { ChartBandBeforePrint(sender, print); };
  ChartBand->AfterPrint = [this](TQRCustomBand* sender, bool printed) { ChartBandAfterPrint(sender, printed); };
}

TQRReportGeneratorForm::~TQRReportGeneratorForm() = default;

TQRCustomBand* TQRReportGeneratorForm::NewBand(TQRBandType type, const QString& name, TColor color, int height) {
  auto* band = new TQRCustomBand(this, QuickRep, type);
  band->SetName(name);
  band->Color = color;
  band->Height = height;
  return band;
}

// Runs at the start of each prepare or print, which makes them repeatable. The dataset goes to the
// first record before the groups are counted, because GetDetailCount counts from the current
// record on, and comes back to it. Stop is cleared, as a preview sets it after its first page.
void TQRReportGeneratorForm::QuickRepBeforePrint(TQuickRep*, bool&) {
  if (TDataSet* dataSet = m_generator->m_dataSet) dataSet->First();
  GroupsStarted = 0;
  GroupCount = GetDetailCount(false);
  Stop = false;
}

// Length of the run of records, from the current one, that share the group field's value; without
// a group field it is the record count and the cursor stays. Only neighbours are compared, so the
// data must be sorted by the group field: A A B gives 2 from the first record, but A B A makes
// three groups. With advance, a grouped count leaves the cursor after the run.
int TQRReportGeneratorForm::GetSubDetailCount(bool advance) {
  TDataSet* dataSet = m_generator->m_dataSet;
  if (!dataSet) return 0;
  if (m_generator->m_groupField.isEmpty()) return dataSet->RecordCount();
  const int recNo = dataSet->RecNo();
  const TField* field = dataSet->FindField(m_generator->m_groupField);
  const OleVariant value = field ? field->Value() : OleVariant();
  int count = 0;
  // The first record counts without a comparison, so that a grouped call moves on even for a value
  // that doesn't equal itself; GetDetailCount's loop relies on that to end.
  while (!dataSet->Eof() && (count == 0 || (field ? field->Value() : OleVariant()) == value)) {
    ++count;
    dataSet->Next();
  }
  if (!advance) dataSet->SetRecNo(recNo);
  return count;
}

// Number of groups from the current record to the end; A A B C C gives 3. Without a dataset or
// group field the whole report is one group. keepPosition true leaves the cursor at the end of the
// data, false puts it back where it was.
int TQRReportGeneratorForm::GetDetailCount(bool keepPosition) {
  TDataSet* dataSet = m_generator->m_dataSet;
  if (m_generator->m_groupField.isEmpty() || !dataSet) return 1;
  const int recNo = dataSet->RecNo();
  int count = 0;
  while (!dataSet->Eof()) {
    GetSubDetailCount(true);
    ++count;
  }
  if (!keepPosition) dataSet->SetRecNo(recNo);
  return count;
}

// Asked once per group: with two groups it answers true, true, false. The dialog is called first
// because it lets a click on Cancel through, which the test below then sees. GroupsStarted goes up
// before the detail band prints, so that band reads it as a number from 1.
void TQRReportGeneratorForm::QuickRepNeedData(TObject*, bool& moreData) {
  if (TOVReportGeneratorPrintDialog* dialog = m_generator->m_dialog) dialog->QuickRepStartPage(QuickRep);
  if (m_generator->m_cancel || Stop) {
    moreData = false;
    return;
  }
  moreData = GroupsStarted < GroupCount;
  if (moreData) ++GroupsStarted;
}

// Heading from the current record, for example City: "Rome", so the cursor must be on a record of
// the group. Empty without grouping or when the field isn't found.
QString TQRReportGeneratorForm::GetDetailTitle() const {
  const TDataSet* dataSet = m_generator->m_dataSet;
  if (m_generator->m_groupField.isEmpty() || !dataSet) return {};
  const TField* field = dataSet->FindField(m_generator->m_groupField);
  if (!field) return {};
  return QStringLiteral("%1: \"%2\"").arg(field->DisplayLabel(), field->DisplayText());
}

// Starts a group with the cursor on its first record. The rows are counted in advance for the
// heading and for SubDetailBandNeedData, and the cursor returns to the first row. Group 2 of 5
// with 12 rows is shown as 2/5, its title and (12).
void TQRReportGeneratorForm::DetailBandBeforePrint(TQRCustomBand*, bool&) {
  CurrentRow = 1;
  RowsInGroup = GetSubDetailCount(false);
  if (GroupCount > 0 && GroupsStarted <= GroupCount) {
    DetailCountLabel->SetCaption(QStringLiteral(" %1/%2").arg(GroupsStarted).arg(GroupCount));
    DetailLabel->SetCaption(GetDetailTitle());
    SubDetailCountLabel->SetCaption(QStringLiteral("(%1) ").arg(RowsInGroup));
  }
  QString text;
  if (GroupsStarted > 1) text += m_generator->ColumnHeaderLine() + QChar(13);
  text += DetailCountLabel->Caption() + Tab + DetailLabel->Caption() + Tab + QStringLiteral("[%1]").arg(RowsInGroup) +
          Tab + QChar(13);
  m_generator->AppendReportText(text);
}

// Asked once per row and once more to end the group: three rows give true three times, then false
// on the fourth call, which fills no labels and leaves the cursor. Without the text option, or
// after Stop, no rows come at all.
void TQRReportGeneratorForm::SubDetailBandNeedData(TObject*, bool& moreData) {
  SubDetailChildBand->Enabled = false;
  SubDetailChildBand->Visible = false;
  if (Stop || !m_generator->m_printText) {
    moreData = false;
    return;
  }
  TDataSet* dataSet = m_generator->m_dataSet;
  if (CurrentRow <= RowsInGroup && RowsInGroup > 0) {
    QString text;
    SubDetailBand->Color = clWhite;
    SubDetailBand->Frame = TQRFrame();
    SubDetailBand->Frame.DrawBottom = true;
    SubDetailBand->Frame.Color = clSilver;
    for (const auto& entry : m_generator->m_rowEntries) {
      TQRLabel* label = entry->Label.get();
      SetFontSize(label, 8, false);
      label->FontColor = clBlack;
      label->Top = 4;
      label->Color = SubDetailBand->Color;
      label->Alignment = FieldAlignment(dataSet, entry->FieldName);
      const TField* field = dataSet && !entry->FieldName.isEmpty() ? dataSet->FindField(entry->FieldName) : nullptr;
      label->SetCaption(field ? field->DisplayText() : QString());
      SubDetailBand->Height = 2 * label->Top + label->Height;
      text += label->Caption() + Tab;
    }
    m_generator->AppendReportText(text);
    // The gap separates groups, so it follows a group's last row but not the last group.
    if (GroupsStarted < GroupCount && CurrentRow == RowsInGroup) {
      SubDetailChildBand->Enabled = true;
      SubDetailChildBand->Visible = true;
    }
    // Moves on only after the fields were read. After a group's last row this puts the cursor on
    // the next group's first record, where DetailBandBeforePrint expects it.
    if (dataSet) dataSet->Next();
  }
  moreData = CurrentRow <= RowsInGroup;
  ++CurrentRow;
  // Also added on the closing call, which leaves an empty line after the group in the text.
  m_generator->AppendReportText(QString(QChar(13)));
}

void TQRReportGeneratorForm::QuickRepStartPage(TQuickRep*) {
  if (TOVReportGeneratorPrintDialog* dialog = m_generator->m_dialog) dialog->QuickRepStartPage(QuickRep);
}

void TQRReportGeneratorForm::QuickRepEndPage(TQuickRep*) {
  if (!m_generator->m_preview) return;
  // A preview holds the first page only.
  Stop = true;
  QuickRep->Cancel();
}

void TQRReportGeneratorForm::QuickRepAfterPrint(TQuickRep*) {
  GroupsStarted = 0;
  GroupCount = 0;
}

// Moves the series from the screen chart to the printed one instead of copying them;
// ChartBandAfterPrint must run to bring them back. SetParentChart takes a series off the screen
// chart's list, so the loop keeps taking index 0 until none is left.
void TQRReportGeneratorForm::ChartBandBeforePrint(TQRCustomBand*, bool&) {
  TQRDBChart* printed = QRChart->Chart();
  m_generator->SpecialChartEventsAssign(printed, true);
  TOVChart* screen = m_generator->m_chart;
  if (!screen) return;
  const bool blacken = !screen->View3D() && !m_generator->m_background;
  while (screen->SeriesCount() > 0) {
    TChartSeries* series = screen->Series(0);
    // Lines print black on a plain background.
    if (blacken && dynamic_cast<TLineSeries*>(series)) {
      m_blackened[series] = series->SeriesColor();
      series->SetSeriesColor(clBlack);
    }
    series->SetParentChart(printed);
  }
}

// Returns the series with the colors they had on screen. Without a screen chart nothing was moved,
// so the loop has nothing to do. The handlers that point to the screen chart go last.
void TQRReportGeneratorForm::ChartBandAfterPrint(TQRCustomBand*, bool) {
  TQRDBChart* printed = QRChart->Chart();
  TOVChart* screen = m_generator->m_chart;
  while (printed->SeriesCount() > 0) {
    TChartSeries* series = printed->Series(0);
    if (const auto it = m_blackened.find(series); it != m_blackened.end()) series->SetSeriesColor(it->second);
    series->SetParentChart(screen);
  }
  m_blackened.clear();
  m_generator->SpecialChartEventsAssign(printed, false);
}

// ---- the generator

TOVReportGenerator::TOVReportGenerator(TComponent* owner)
    : TComponent(owner), m_form(std::make_unique<TQRReportGeneratorForm>(this)) {}

// The chart and tree may live longer and must not notify a generator that is gone.
TOVReportGenerator::~TOVReportGenerator() {
  for (TComponent* component : {static_cast<TComponent*>(m_chart), static_cast<TComponent*>(m_tree)})
    if (component) component->RemoveFreeNotification(this);
}

void TOVReportGenerator::SetChart(TOVChart* chart) {
  if (m_chart) m_chart->RemoveFreeNotification(this);
  m_chart = chart;
  if (m_chart) m_chart->FreeNotification(this);
}

void TOVReportGenerator::SetTree(TTree* tree) {
  if (m_tree) m_tree->RemoveFreeNotification(this);
  m_tree = tree;
  if (m_tree) m_tree->FreeNotification(this);
}

void TOVReportGenerator::SetGrid(TCustomDBGrid* grid) { m_grid = grid; }

void TOVReportGenerator::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_chart) m_chart = nullptr;
  if (component == m_tree) m_tree = nullptr;
}

void TOVReportGenerator::SetOptions(bool printChart, bool printText, bool background, bool legend) {
  m_printChart = printChart;
  m_printText = printText;
  m_background = background;
  m_legend = legend;
}

void TOVReportGenerator::Print() {
  m_printText = m_grid != nullptr;
  m_preview = false;
  ShowPrintDialog();
}

void TOVReportGenerator::PrintPreview() {
  m_printText = m_grid != nullptr;
  m_preview = true;
  ShowPrintDialog();
}

void TOVReportGenerator::PrintChart() {
  if (m_chart) m_printText = false;
  m_preview = false;
  ShowPrintDialog();
}

void TOVReportGenerator::PrintText() {
  if (m_grid) m_printText = true;
  m_preview = false;
  ShowPrintDialog();
}

// Runs the whole report: initialize, construct the dialog, show it modally and undo everything. It
// returns when the dialog is closed, and passes an exception on after the cleanup. The dataset's
// controls are disabled here for the whole run, apart from the disabling InitializeReport does, so
// they don't refresh between a ResetReport and the next InitializeReport.
void TOVReportGenerator::ShowPrintDialog() {
  TDataSet* dataSet = GetDataSet();
  if (dataSet) dataSet->DisableControls();
  TOVChart* chart = m_chart;
  const bool markerVisible = chart && chart->DataMarker().Visible;
  if (chart) chart->DataMarker().Visible = false;
  std::unique_ptr<TOVReportGeneratorPrintDialog> dialog;
  // The report, the marker and the dataset's controls come back however the
  // run ends.
  auto finish = [&] {
    // The dialog goes first, since its destructor still uses the report; ResetReport then frees
    // the labels on the bands.
    dialog.reset();
    m_dialog = nullptr;
    ResetReport();
    // A chart destroyed or replaced during the run no longer matches m_chart, and the saved
    // pointer isn't touched then.
    if (chart && chart == m_chart) {
      chart->DataMarker().Visible = markerVisible;
      chart->update();
    }
    if (dataSet) dataSet->EnableControls();
  };
  try {
    try {
      if (BeforeInitializeReport) BeforeInitializeReport(this);
      InitializeReport(true);
      dialog = std::make_unique<TOVReportGeneratorPrintDialog>(this);
      // Set only once the constructor is done: the prepare inside it runs without calling back
      // into a half-built dialog.
      m_dialog = dialog.get();
      if (m_font) dialog->setFont(*m_font);
    } catch (...) {
      if (AfterInitializeReport) AfterInitializeReport(this);
      throw;
    }
    if (AfterInitializeReport) AfterInitializeReport(this);
    dialog->ShowModal();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Page size less margins, in pixels, to compare with the grid's column widths. It leaves the
// page's units set to pixels.
QSize TOVReportGenerator::PrintableSize() const {
  TQRPage& page = m_form->QuickRep->Page();
  page.SetUnits(TQRUnit::Pixels);
  return QSize(int(page.Width() - page.LeftMargin() - page.RightMargin()),
               int(page.Length() - page.TopMargin() - page.BottomMargin()));
}

// Fills the bands for the current panel; preparing comes afterwards. A ResetReport must come
// between two calls, or the saved record number would be the report's own and the column labels
// would be added twice. recalculate splits the columns again and goes back to the first panel;
// ShowPanel passes false to keep its own. Without a dataset nothing is laid out.
void TOVReportGenerator::InitializeReport(bool recalculate) {
  m_cancel = false;
  m_dataSource = GetDataSource();
  m_dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  if (!m_dataSet) return;
  m_savedRecNo = m_dataSet->RecNo();
  m_dataSet->DisableControls();
  if (BeforeReport) BeforeReport(this);
  m_dataSet->First();

  TQRReportGeneratorForm& form = *m_form;
  form.QuickRep->ReportTitle = GetReportTitle();
  form.QuickRep->Zoom = 100;
  const QSize printable = PrintableSize();
  const int w = printable.width(), h = printable.height();

  form.TitleBand->Height = 32;
  form.TitleLabel->SetCaption(GetReportTitle());
  if (recalculate) PrecalculatePanels();

  m_reportText.clear();
  m_columnHeaderLine.clear();
  const QString title = GetReportTitle();
  if (!title.isEmpty()) m_reportText += Tab + title + Tab + CrCr;
  m_reportText += ContextHeaderText;

  TQRLabel* titleLabel = form.TitleLabel;
  if (m_font) titleLabel->Font = *m_font;
  titleLabel->FontColor = clWhite;
  SetFontSize(titleLabel, 14, true);
  titleLabel->Top = 2;
  titleLabel->Alignment = taCenter;
  titleLabel->AlignToBand = true;
  titleLabel->AutoSize = true;
  titleLabel->Transparent = true;

  // Sets the description band's height, which the picture's height below depends on.
  InitializeDescription();

  const bool image = CanDisplayImage();
  // Without text the picture takes what the other bands leave, with text half the height under the
  // title. For h = 700 and no descriptions that is 700 - (32 + 0 + 8 + 16) = 644, or (700 - 32) /
  // 2 = 334.
  const int pictureHeight =
      image && !m_printText
          ? int(h - (form.TitleBand->Height + form.DescriptionBand->Height + form.ChartSpacingBand->Height +
                     form.FooterBand->Height))
          : int((h - form.TitleBand->Height) / 2);
  form.ChartBand->Height = form.TreeBand->Height = pictureHeight;
  for (TQRCustomBand* band : {form.ChartBand, form.TreeBand, form.ChartSpacingBand}) band->Enabled = band->Visible = image;
  if (image) {
    const bool tree = ImageType == ovrgiTree;
    TQRCustomBand* shown = tree ? form.TreeBand : form.ChartBand;
    TQRCustomBand* hidden = tree ? form.ChartBand : form.TreeBand;
    hidden->Visible = false;
    hidden->SetParentBand(nullptr);
    shown->Visible = true;
    shown->SetParentBand(form.DescriptionBand);
    TQRPrintable* holder = tree ? static_cast<TQRPrintable*>(form.QRTree) : form.QRChart;
    holder->Left = holder->Top = 0;
    holder->Width = w;
    holder->Height = shown->Height;
    if (tree) {
      form.QRTree->Zoom = 100;
      SpecialTreeAssign();
    } else {
      SpecialChartAssign(form.QRChart->Chart());
    }
  }

  for (TQRCustomBand* band : {form.ColumnHeaderBand, form.DetailBand, form.SubDetailBand})
    band->Enabled = band->Visible = m_printText;
  form.ColumnHeaderBand->Color = clReportGrey;
  form.ColumnHeaderBand->Height = 24;
  form.DetailBand->Height = 22;
  const std::pair<TQRLabel*, TAlignment> detailLabels[] = {
      {form.DetailCountLabel, taLeftJustify}, {form.DetailLabel, taCenter}, {form.SubDetailCountLabel, taRightJustify}};
  for (const auto& [label, alignment] : detailLabels) {
    label->Alignment = alignment;
    label->AlignToBand = true;
    label->AutoSize = true;
    label->Transparent = true;
    label->Top = 4;
    label->Height = 22 - 4;
    if (m_font) label->Font = *m_font;
    SetFontSize(label, 10, true);
  }
  form.SubDetailBand->Color = clWhite;
  form.SubDetailBand->Height = 20;

  LayoutPanelColumns(w);

  form.FooterBand->Height = 16;
  form.FooterBand->Frame = TQRFrame();
  const std::pair<TQRLabel*, TAlignment> footLabels[] = {
      {form.FootTitle, taLeftJustify}, {form.FootDate, taCenter}, {form.FootPage, taRightJustify}};
  for (const auto& [label, alignment] : footLabels) {
    if (m_font) label->Font = *m_font;
    SetFontSize(label, 10, false);
    label->Alignment = alignment;
    label->Top = 4;
    label->AlignToBand = true;
    label->AutoSize = true;
    label->Transparent = true;
  }
}

// The group's value stands in the group heading, so its column is left out of the rows. m_grid
// must be set.
bool TOVReportGenerator::IsGroupColumn(int index) const {
  return !m_groupField.isEmpty() && m_grid->Columns().Items(index)->FieldName() == m_groupField;
}

// Splits the columns into panels, inclusive index ranges that fit the printable width with 8
// pixels added per column. For a width of 500 and three columns of 200 the running width goes 208,
// 416, 624; the third doesn't fit, giving the panels 0 to 1 and 2 to 2. Hidden columns and the
// group column take no width but may lie inside a range. There is at least one panel, the empty
// range 0 to -1 without a grid or columns.
void TOVReportGenerator::PrecalculatePanels() {
  const int w = PrintableSize().width();
  m_currentPanel = 0;
  m_panels.assign(1, {0, -1});
  if (!m_grid) return;
  const int count = m_grid->Columns().Count();
  int running = 0;
  bool panelHasColumn = false;
  for (int i = 0; i < count; ++i) {
    const TColumn* column = m_grid->Columns().Items(i);
    if (!column->Visible() || IsGroupColumn(i)) continue;
    running += column->Width() + 8;
    // A column wider than the page takes a panel of its own, the first one too.
    if (w < running && panelHasColumn) {
      m_panels.back().second = i - 1;
      m_panels.push_back({i, -1});
      running = column->Width() + 8;
    }
    panelHasColumn = true;
  }
  m_panels.back().second = count - 1;
}

// Makes a caption label and a row label for each printed column of the current panel and shares
// the spare width among the columns. With w = 500 and two columns of 200, a is 404 and the gap 8,
// so 88 is left and each column gets 44: they start at 2 and 254 and are 244 wide. A column wider
// than the page keeps its own width.
void TOVReportGenerator::LayoutPanelColumns(int w) {
  if (!m_grid || m_panels.empty() || m_currentPanel >= int(m_panels.size())) return;
  const auto [first, last] = m_panels[size_t(m_currentPanel)];
  if (last < first || m_grid->Columns().Count() == 0) return;
  std::vector<const TColumn*> printed;
  int a = 4;
  for (int i = first; i <= last && i < m_grid->Columns().Count(); ++i) {
    const TColumn* column = m_grid->Columns().Items(i);
    if (!column->Visible() || IsGroupColumn(i)) continue;
    printed.push_back(column);
    a += column->Width();
  }
  const int n = int(printed.size());
  double extra = n > 0 ? double(w - (a + (n - 1) * 8)) / n : 0;
  if (extra < 0) extra = 0;

  TQRReportGeneratorForm& form = *m_form;
  int left = 2;
  for (const TColumn* column : printed) {
    const QString caption = column->Title().Caption();
    m_columnHeaderLine += caption + Tab;
    m_textColumns.push_back({column->FieldName(), caption});
    auto place = [&](TQRCustomBand* band, int top) {
      auto entry = std::make_unique<TOVQRSubDetailInfo>();
      entry->FieldName = column->FieldName();
      entry->Caption = caption;
      // No owner: the entry holds the label, and clearing the entries in ResetReport deletes it.
      entry->Label = std::make_unique<TQRLabel>(nullptr);
      TQRLabel* label = entry->Label.get();
      SetLabel(band, label, caption);
      if (m_font) label->Font = *m_font;
      SetFontSize(label, 8, false);
      label->AutoSize = false;
      label->Top = top;
      label->Left = left;
      label->Width = column->Width() + int(extra);
      label->Height = QFontMetrics(label->Font).height();
      label->Alignment = FieldAlignment(m_dataSet, column->FieldName());
      label->SetCaption(caption);
      return entry;
    };
    m_headerEntries.push_back(place(form.ColumnHeaderBand, 4));
    m_rowEntries.push_back(place(form.SubDetailBand, 2));
    left += m_rowEntries.back()->Label->Width + 8;
  }
  if (n > 0) m_reportText += m_columnHeaderLine + CrCr;
}

void TOVReportGenerator::SetLabel(TQRCustomBand* band, TQRLabel* label, const QString& text) const {
  label->SetParentBand(band);
  label->Alignment = taLeftJustify;
  label->AlignToBand = false;
  label->AutoSize = true;
  label->AutoStretch = false;
  label->Color = clBlack;
  label->FontColor = clBlack;
  QFont font = label->Font;
  font.setPointSize(10);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  label->Font = font;
  label->Frame = TQRFrame();
  label->Transparent = true;
  label->WordWrap = false;
  label->Visible = label->Enabled = true;
  label->SetCaption(text);
}

// Undoes InitializeReport: the labels, descriptions and text columns go, and the dataset returns
// to its saved record with its controls enabled. m_dataSet turns null, so a second call leaves the
// dataset alone, but AfterReport is raised on each call.
void TOVReportGenerator::ResetReport() {
  ClearDescription();
  m_headerEntries.clear();
  m_rowEntries.clear();
  m_textColumns.clear();
  if (AfterReport) AfterReport(this);
  if (m_dataSet) {
    m_dataSet->SetRecNo(m_savedRecNo);
    m_dataSet->EnableControls();
    m_dataSet = nullptr;
  }
}

// Leaves the range check to its callers and prepares nothing. The reset comes first, so the
// dataset's record is restored before it is saved again.
void TOVReportGenerator::ShowPanel(int index) {
  m_currentPanel = index;
  ResetReport();
  InitializeReport(false);
}

void TOVReportGenerator::NextPanel() {
  ShowPanel(std::min(m_currentPanel + 1, std::max(0, PanelCount() - 1)));
}

void TOVReportGenerator::PriorPanel() { ShowPanel(std::max(m_currentPanel - 1, 0)); }

// Best called from an OnGetDescription handler: ResetReport throws the entries away, so they must
// be added again for each InitializeReport.
void TOVReportGenerator::AddDescription(const QString& caption, const QString& value) {
  auto entry = std::make_unique<TOVQRDescriptionInfo>();
  entry->Caption = caption;
  entry->Value = value;
  entry->CaptionLabel = std::make_unique<TQRLabel>(nullptr);
  entry->ValueLabel = std::make_unique<TQRLabel>(nullptr);
  SetLabel(m_form->DescriptionBand, entry->CaptionLabel.get(), caption);
  SetLabel(m_form->DescriptionBand, entry->ValueLabel.get(), value);
  QFont captionFont = m_font ? *m_font : entry->CaptionLabel->Font;
  if (m_font) captionFont.setPointSize(10);
  captionFont.setBold(true);
  entry->CaptionLabel->SetFont(captionFont);
  if (m_font) {
    QFont valueFont = *m_font;
    valueFont.setPointSize(10);
    entry->ValueLabel->SetFont(valueFont);
  }
  m_descriptions.push_back(std::move(entry));
}

void TOVReportGenerator::ClearDescription() { m_descriptions.clear(); }

// Entries fill the columns from top to bottom, so with 3 rows column 1 holds entries 3 to 5. The
// widest caption there sets where the column's values start.
int TOVReportGenerator::GetCaptionColWidth(int column, int rows) const {
  int width = 0;
  for (int k = column * rows; k < (column + 1) * rows && k < int(m_descriptions.size()); ++k)
    width = std::max(width, m_descriptions[size_t(k)]->CaptionLabel->Width);
  return width;
}

// Asks the handler for entries, then places them in columns at least two rows deep. Five entries
// in two columns take (5 + 1) / 2 = 3 rows, entries 0 to 2 on the left, 3 and 4 on the right; with
// labels 16 high the band is 3 * 16 + 6 + 2 = 56 high. Without entries the band is off and has no
// height.
void TOVReportGenerator::InitializeDescription() {
  int columns = 2;
  if (OnGetDescription) OnGetDescription(this, columns);
  TQRCustomBand* band = m_form->DescriptionBand;
  if (m_descriptions.empty()) {
    band->Enabled = band->Visible = false;
    band->Height = 0;
    return;
  }
  // A handler may set 0 or less; the divisions below need at least 1.
  columns = std::max(1, columns);
  const int count = int(m_descriptions.size());
  const int h1 = m_descriptions.front()->CaptionLabel->Height;
  const int rows = std::max(2, (count + columns - 1) / columns);
  m_form->QuickRep->Zoom = 100;
  const int w = PrintableSize().width();
  const int cell = int(std::lround(double(w) / columns));
  for (int k = 0; k < count; ++k) {
    const int c = k / rows, r = k % rows;
    TOVQRDescriptionInfo& entry = *m_descriptions[size_t(k)];
    const int captionWidth = GetCaptionColWidth(c, rows);
    TQRLabel* caption = entry.CaptionLabel.get();
    TQRLabel* value = entry.ValueLabel.get();
    caption->Top = value->Top = (h1 + 2) * r + 2;
    caption->Left = cell * c + 2;
    value->Left = cell * c + 2 + captionWidth + 8;
    // A label that would cross the right edge is hidden, not clipped; a value that doesn't fit
    // takes its caption with it.
    if (caption->Left + caption->Width > w - 2) caption->Visible = caption->Enabled = false;
    if (value->Left + value->Width > w - 2) caption->Visible = caption->Enabled = value->Visible = value->Enabled = false;
  }
  band->Enabled = band->Visible = true;
  band->Height = rows * h1 + 2 * rows + 2;
}

// Sets the field that the next InitializeReport groups by; an empty name ends grouping. Without a
// grid, or when the current panel has the column but it is hidden, the field is cleared. A name
// not found in the panel's columns is kept.
void TOVReportGenerator::SetGroupField(const QString& name) {
  m_groupField = name;
  if (name.isEmpty()) return;
  if (!m_grid) {
    m_groupField.clear();
    return;
  }
  const int count = m_grid->Columns().Count();
  int first = 0, last = count - 1;
  if (m_currentPanel < int(m_panels.size())) std::tie(first, last) = m_panels[size_t(m_currentPanel)];
  for (int i = first; i <= last && i < count; ++i) {
    const TColumn* column = m_grid->Columns().Items(i);
    if (column->FieldName() != name) continue;
    if (!column->Visible()) m_groupField.clear();
    return;
  }
}

// The first that applies: ReportTitle, the first line of the chart's title or else the chart's
// name, the grid's name. In tree mode the chart is passed over.
QString TOVReportGenerator::GetReportTitle() const {
  if (!ReportTitle.isEmpty()) return ReportTitle;
  if (m_chart && ImageType == ovrgiChart) {
    const QStringList& text = m_chart->Title().Text;
    return text.isEmpty() || text.first().isEmpty() ? m_chart->Name() : text.first();
  }
  return m_grid ? m_grid->Name() : QString();
}

TDataSource* TOVReportGenerator::GetDataSource() const { return m_grid ? m_grid->DataSource() : nullptr; }

TDataSet* TOVReportGenerator::GetDataSet() const {
  TDataSource* source = GetDataSource();
  return source ? source->DataSet() : nullptr;
}

bool TOVReportGenerator::CanDisplayImage() const {
  return m_printChart && ((ImageType == ovrgiChart && m_chart) || (ImageType == ovrgiTree && m_tree));
}

// ---- the chart and tree pictures

void TOVReportGenerator::SpecialChartAssign(TQRDBChart* printed) {
  // Copies the look, not the series, which ChartBandBeforePrint moves over while the band prints.
  TOVChart* screen = m_chart;
  if (!screen) return;
  printed->SetView3D(screen->View3D());
  printed->SetChart3DPercent(screen->Chart3DPercent());
  printed->LeftWall() = screen->LeftWall();
  printed->BottomWall() = screen->BottomWall();
  printed->BackWall() = screen->BackWall();
  printed->Gradient().StartColor = screen->Gradient().StartColor;
  printed->Gradient().EndColor = screen->Gradient().EndColor;
  printed->Gradient().Direction = screen->Gradient().Direction;
  printed->Gradient().Visible = true;
  printed->ClipPoints = screen->ClipPoints;
  printed->MaxPointsPerPage = screen->MaxPointsPerPage;
  printed->ScaleLastPage = screen->ScaleLastPage;
  printed->SetColor(screen->Color());

  TChartLegend& legend = printed->Legend();
  legend.Visible = m_legend;
  legend.Alignment = laBottom;
  legend.ColorWidth = 25;
  legend.LegendStyle = lsSeries;

  TChartAxis* printedAxes[] = {printed->LeftAxis(), printed->TopAxis(), printed->RightAxis(), printed->BottomAxis()};
  const TChartAxis* screenAxes[] = {screen->LeftAxis(), screen->TopAxis(), screen->RightAxis(), screen->BottomAxis()};
  for (int i = 0; i < 4; ++i) printedAxes[i]->Assign(*screenAxes[i]);

  if (!m_background) {
    printed->Gradient().Visible = false;
    // After the axes were assigned, which would otherwise bring back the screen's pen color.
    for (TChartAxis* axis : printedAxes) axis->AxisPenColor() = Qt::black;
  }
}

// The handlers hold a bare pointer to the screen chart, so ChartBandAfterPrint has to switch them
// off before that chart can go. With on but no screen chart they are cleared as well.
void TOVReportGenerator::SpecialChartEventsAssign(TQRDBChart* printed, bool on) {
  TOVChart* screen = m_chart;
  if (on && screen) {
    // The screen chart's handlers draw their additions onto the printed chart.
    printed->OnAfterDraw = [screen](TCustomChart* sender) {
      if (screen->OnAfterDraw) screen->OnAfterDraw(sender);
    };
    printed->OnAllowScroll = [screen](TChartAxis* axis, double& newMin, double& newMax, bool& allow) {
      if (screen->OnAllowScroll) screen->OnAllowScroll(axis, newMin, newMax, allow);
    };
    printed->OnBeforeDrawSeries = [screen](TCustomChart* sender) {
      if (screen->OnBeforeDrawSeries) screen->OnBeforeDrawSeries(sender);
    };
    printed->OnBeforeDrawAxes = screen->OnBeforeDrawAxes;
  } else {
    printed->OnAfterDraw = nullptr;
    printed->OnAllowScroll = nullptr;
    printed->OnBeforeDrawSeries = nullptr;
    printed->OnBeforeDrawAxes = nullptr;
  }
}

void TOVReportGenerator::SpecialTreeAssign() {
  TTree* source = m_tree;
  TQuickReportTree* printed = m_form->QRTree->Tree();
  printed->Clear();
  if (!source) return;
  printed->AssignSettings(*source);
  // Scales screen coordinates to the printed size set by InitializeReport: from 400 to 800 wide sx
  // is 2, and X0 = 50 becomes 100. A source without width or height keeps the scale 1.
  const double sx = source->width() > 0 ? double(m_form->QRTree->Width) / source->width() : 1;
  const double sy = source->height() > 0 ? double(m_form->QRTree->Height) / source->height() : 1;
  printed->View3DOptions().HorizOffset = int(source->View3DOptions().HorizOffset * sx);
  printed->View3DOptions().VertOffset = int(source->View3DOptions().VertOffset * sy);
  std::function<void(const TTreeNodeShape&, TTreeNodeShape&)> copy = [&](const TTreeNodeShape& s, TTreeNodeShape& n) {
    n.Assign(s);
    n.AutoSize = s.AutoSize;
    n.AutoPosition = s.AutoPosition;
    // After Assign, so that the scaled corners replace any copied ones.
    n.X0 = int(s.X0 * sx);
    n.X1 = int(s.X1 * sx);
    n.Y0 = int(s.Y0 * sy);
    n.Y1 = int(s.Y1 * sy);
    for (const TTreeNodeShape* child : s.Children()) copy(*child, *n.AddChild(child->Text));
  };
  for (const TTreeNodeShape* root : source->Roots()) copy(*root, *printed->AddRoot(root->Text));
  // Connections are matched by index, up to the shorter list, and get a black border whatever
  // their screen color.
  for (int i = 0; i < printed->ConnectionCount() && i < source->ConnectionCount(); ++i) {
    printed->Connection(i)->Assign(*source->Connection(i));
    printed->Connection(i)->Border.Color = clBlack;
  }
}
