/*
 * Builds the table lookup dialog in code and runs its two-way link between search box and grid.
 * Typing moves the dataset to a matching key, and clicking a cell writes that record's key into
 * the box, with m_showingKey keeping the second from setting off the first. Grid, navigator and
 * search share one data source, whose dataset decides what is shown. The choice is reported
 * through the modal result, by OK or by double-clicking a cell.
 */
#include "pickers/LookupForm_FRM.h"

#include "controls/OVLabel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The client size the controls are placed in; the anchors spread them over
// the window's own size.
constexpr int kClientWidth = 243, kClientHeight = 254;

}  // namespace

TLookupForm::TLookupForm(TComponent* owner)
    : TForm(owner), m_dataSource(new TDataSource(this)) {
  SetName(QStringLiteral("LookupForm"));
  SetCaption(QStringLiteral("Table lookup"));
  SetBorderStyle(bsSizeToolWin);
  // Set before any control is placed, because anchors keep the distances to the edges that hold at
  // that moment. The search box ends at 8 + 227 = 235, which leaves a margin of 8 in the width of
  // 243.
  resize(kClientWidth, kClientHeight);
  m_dataSource->SetName(QStringLiteral("DataSource"));

  m_promptRzLabel = MakeControl<TOVLabel>(this, this, QStringLiteral("PromptRzLabel"));
  m_promptRzLabel->SetCaption(QStringLiteral("&Search for"));
  m_promptRzLabel->SetBounds(8, 8, m_promptRzLabel->Width(), m_promptRzLabel->Height());

  m_searchEdit = MakeControl<TEdit>(this, this, QStringLiteral("SearchEdit"), 8, 24, 227, 21);
  m_searchEdit->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
  m_searchEdit->OnChange = [this](TObject*) { SearchEditChange(); };
  m_searchEdit->OnKeyPress = [this](TObject*, QChar& key) { SearchEditKeyPress(key); };

  m_gridPanel = MakeControl<TPanel>(this, this, QStringLiteral("GridPanel"), 8, 56, 227, 158);
  m_gridPanel->SetCaption(QString());
  m_gridPanel->SetBevelOuter(bvLowered);
  m_gridPanel->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom});

  m_navigationPanel = MakeControl<TPanel>(this, m_gridPanel, QStringLiteral("NavigationPanel"));
  m_navigationPanel->SetCaption(QString());
  m_navigationPanel->SetBevelOuter(bvNone);
  m_navigationPanel->SetBounds(0, 0, 225, 19);
  m_navigationPanel->SetAlign(alTop);
  m_dbNavigator = MakeControl<TOVDBNavigator>(this, m_navigationPanel, QStringLiteral("DBNavigator"));
  m_dbNavigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  // Four visible buttons of 19 pixels each, 76 in all; a change to the button set needs a matching
  // width.
  m_dbNavigator->SetBounds(0, 0, 4 * 19, 19);
  m_dbNavigator->SetDataSource(m_dataSource);

  m_gridPicker = MakeControl<TOVDBGridPicker>(this, m_gridPanel, QStringLiteral("GridPicker"));
  m_gridPicker->SetAlign(alClient);
  m_gridPicker->SetMultiSelect(false);
  m_gridPicker->SetAllowDragDrop(false);
  m_gridPicker->SetDatasource(m_dataSource);
  // A double-click is preceded by a click, so the flag tells GridPickerDblClick whether that click
  // hit a cell or, as the next handler records, a column title.
  m_gridPicker->OnCellClick = [this](TColumn*) {
    ShowFocusedKey();
    CellClicked = true;
  };
  m_gridPicker->OnTitleClick = [this](TColumn*) { CellClicked = false; };
  m_gridPicker->OnDblClick = [this](TObject*) { GridPickerDblClick(); };
  m_gridPicker->OnDrawColumnCell = [this](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                          TGridDrawState state) {
    GridPickerDrawColumnCell(rect, dataCol, column, state);
  };

  m_okOVIntlButton = MakeControl<TOVIntlButton>(this, this, QStringLiteral("OkOVIntlButton"), 78, 221, 75, 25);
  m_okOVIntlButton->SetCaption(QStringLiteral("&OK"));
  m_okOVIntlButton->SetDefault(true);
  m_okOVIntlButton->SetModalResult(mrOk);
  // Anchored right and bottom only, so the buttons move with the corner and keep their size, while
  // the grid panel stretches.
  m_okOVIntlButton->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});

  m_cancelOVIntlButton =
      MakeControl<TOVIntlButton>(this, this, QStringLiteral("CancelOVIntlButton"), 160, 221, 75, 25);
  m_cancelOVIntlButton->SetCaption(QStringLiteral("&Cancel"));
  m_cancelOVIntlButton->SetCancel(true);
  m_cancelOVIntlButton->SetModalResult(mrCancel);
  m_cancelOVIntlButton->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
}

TLookupForm::~TLookupForm() = default;

// Gives the dataset only if it has the picker's key field, so a caller can search by that field
// without a further test.
TDataSet* TLookupForm::KeyDataSet() const {
  TDataSet* dataSet = m_dataSource->DataSet();
  return dataSet && dataSet->FindField(m_gridPicker->KeyFieldName) ? dataSet : nullptr;
}

void TLookupForm::DoShow() {
  // Focus is set before the inherited call, so an OnShow handler can still move it.
  if (m_searchEdit->isVisible()) m_searchEdit->setFocus();
  else m_gridPicker->Grid().setFocus();
  TForm::DoShow();
}

void TLookupForm::SearchEditChange() {
  // The text was put there by ShowFocusedKey, not typed; the record is already the right one.
  if (m_showingKey) return;
  TDataSet* dataSet = m_dataSource->DataSet();
  if (!dataSet || !dataSet->Active()) return;
  const QString text = m_searchEdit->Text();
  // Without the key field only the way back to the first record is left.
  TDataSet* keyDataSet = KeyDataSet();
  if (!text.isEmpty() && !keyDataSet) return;
  const TCursor cursor = Screen().Cursor();
  // Has to be paired with EnableControls on every path, since the calls are counted and one
  // missing would leave the grid frozen. The cursor found on entry is put back, whatever it was.
  dataSet->DisableControls();
  Screen().SetCursor(crAppStart);
  auto restore = [&] {
    Screen().SetCursor(cursor);
    dataSet->EnableControls();
  };
  try {
    if (text.isEmpty())
      dataSet->First();
    else
      dataSet->Locate(m_gridPicker->KeyFieldName, text + u'*', loCaseInsensitive | loPartialKey);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TLookupForm::SearchEditKeyPress(QChar& key) {
  // Codes below 32 pass so that editing keys such as Backspace (8) still work. With NumbersOnly
  // set, "7" and "-" pass too, while "a" is replaced by the null character, which discards it, and
  // beeps.
  if (!NumbersOnly || key.unicode() < 32 || key.isDigit() || key == u'+' || key == u'-') return;
  key = QChar();
  MessageBeep(MB_OK);
}

void TLookupForm::ShowFocusedKey() {
  // Read before the flag is raised, so an exception here can't leave searching switched off.
  const OleVariant value = m_gridPicker->GetFocusedKeyFieldValue();
  // SetText fires the change handler. Unguarded, clicking the record with key 1 would search for
  // "1*" and might jump to 10, and a Null key, shown as empty text, would jump to the first
  // record.
  m_showingKey = true;
  m_searchEdit->SetText(value.IsNull() ? QString() : value.ToString());
  m_showingKey = false;
}

void TLookupForm::GridPickerDblClick() {
  if (!CellClicked) return;
  // One cell click allows one acceptance; the next double-click needs a new cell click before it.
  CellClicked = false;
  // A choice the OK button would refuse is refused here too.
  if (m_okOVIntlButton->Enabled()) SetModalResult(mrOk);
}

void TLookupForm::GridPickerDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state) {
  TOVDBGrid& grid = m_gridPicker->Grid();
  TCanvas& canvas = grid.Canvas();
  // Tested first, so a cell that is both selected and fixed gets the highlight colours.
  if (state.Contains(gdSelected)) {
    canvas.Brush.Color = clHighlight;
    canvas.FontColor = clHighlightText;
  } else if (state.Contains(gdFixed)) {
    canvas.Brush.Color = clBtnFace;
  } else {
    return;  // the grid's own drawing stands
  }
  // Draws with the canvas colours set above, so it has to come after them.
  grid.DefaultDrawColumnCell(rect, dataCol, column, state);
}
