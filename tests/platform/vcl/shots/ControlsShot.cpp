// Shows a form holding one of each of the platform's standard, list, bar and
// splitter controls and saves a picture of its window as the PNG file named
// on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "platform/vcl/Bars.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/RzCheckBox.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "platform/vcl/extras/RzToolbar.h"

namespace {

// main builds the window in one pass, from the tool bars and the status bar to the two panes of
// the splitter, then shows it and runs the event loop until a one-shot timer grabs the picture and
// quits. Controls outside the right pane get the form as component owner and a separate parent
// widget, while Place uses the parent for both. Glyph paints the pictures for the shared image
// list and for the owner-drawn status panel. The exit code is 0 when the picture was saved, 1 when
// it was not and 2 when no file name was given.
QImage Glyph(QColor color) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so without this the corners around the disc would hold
  // garbage.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(color.darker());
  painter.drawEllipse(2, 2, 12, 12);
  return image;
}

// Passes the parent twice, as owner and as parent widget. The cast to QWidget is a dynamic one and
// gives null for a parent that is no widget, which would leave the control without a parent
// widget. T needs a constructor taking that pair.
template <class T>
T* Place(TWinControl* parent, int left, int top, int width, int height) {
  auto* control = new T(static_cast<TComponent*>(parent), dynamic_cast<QWidget*>(parent));
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace

int main(int argc, char** argv) {
  // QApplication takes argc by reference and removes the Qt options it knows, so the check below
  // counts what is left.
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Controls");
  form.SetBounds(100, 100, 720, 520);

  auto* images = new TImageList(&form);
  // The order here is what the image indices below refer to: 0 green, 1 blue, 2 red, 3 yellow. The
  // users of the list take an index modulo 4 to stay within it.
  for (QColor c : {QColor(Qt::darkGreen), QColor(Qt::darkBlue), QColor(Qt::darkRed), QColor(Qt::darkYellow)})
    images->Add(Glyph(c));
  auto* menu = new TPopupMenu(&form);
  auto* item = new TMenuItem(menu);
  item->MenuAction()->setText("Refresh");
  menu->Items()->Add(item);

  auto* toolBar = new TToolBar(&form, &form);
  toolBar->SetFlat(true);
  toolBar->SetImages(images);
  // Paired by position with the buttons made in the loop, whose bound of 6 must follow the length
  // of this array. Buttons 2 and 3 are the neighbouring check buttons, of which 2 is set down
  // afterwards.
  const TToolButtonStyle styles[] = {tbsButton, tbsSeparator, tbsCheck, tbsCheck, tbsSeparator, tbsDropDown};
  for (int i = 0; i < 6; ++i) {
    auto* button = new TToolButton(&form, toolBar);
    button->SetStyle(styles[i]);
    button->SetGrouped(true);
    button->SetImageIndex(i % 4);
    if (styles[i] == tbsDropDown) button->SetDropdownMenu(menu);
  }
  toolBar->Buttons(2)->SetDown(true);

  auto* rzToolbar = new TRzToolbar(&form, &form);
  rzToolbar->SetTop(40);
  auto* rzCheck = new TRzCheckBox(&form, rzToolbar);
  rzCheck->SetCaption("Raize check");
  rzCheck->SetWidth(110);
  auto* spacer = new TRzSpacer(&form, rzToolbar);
  spacer->SetGrooved(true);
  auto* rzProgress = new TRzProgressBar(&form, rzToolbar);
  // Three parts of four fill the bar to three quarters.
  rzProgress->SetTotalParts(4);
  rzProgress->SetPartsComplete(3);
  rzProgress->SetHeight(18);

  auto* status = new TStatusBar(&form, &form);
  status->AddPanel()->SetText("Ready");
  status->Panels(0)->SetWidth(160);
  status->AddPanel()->SetWidth(200);
  // This panel gets no text, since OnDrawPanel paints its content.
  status->Panels(1)->SetStyle(psOwnerDraw);
  status->AddPanel()->SetText("Planning scenario 1");
  status->OnDrawPanel = [](TStatusBar*, QPainter& canvas, TStatusPanel*, const TRect& r) {
    // Centres the 16 pixel picture: in a panel 20 high it starts 2 below the top. The text begins
    // at 22, which is 2 of margin, 16 of picture and 4 of gap.
    canvas.drawImage(r.Left + 2, r.Top + (r.Height() - 16) / 2, Glyph(Qt::darkGreen));
    canvas.drawText(QRect(r.Left + 22, r.Top, r.Width() - 22, r.Height()), Qt::AlignVCenter, "Connected");
  };
  auto* progress = new TProgressBar(&form, status);
  // Read once, so the panel widths have to be set before this. The bar covers 100 to 190 of the
  // 200 pixel panel, to the right of the drawn text.
  const TRect second = status->PanelRect(1);
  progress->SetBounds(second.Left + 100, second.Top + 2, 90, second.Height() - 4);
  progress->SetPosition(40);

  auto* split = new TRzSplitter(&form, &form);
  split->SetAlign(alClient);
  split->SetUsePercent(true);
  split->SetPercent(45);

  // Left pane: a list view over a splitter and a list box.
  TCustomControl* left = split->UpperLeft();
  auto* view = new TListView(&form, left);
  view->SetViewStyle(vsReport);
  view->SetSmallImages(images);
  view->SetRowSelect(true);
  view->AddColumn("Code", 90);
  view->AddColumn("Type", 80);
  view->SetColumnAutoSize(1, true);
  view->SetBounds(0, 0, 100, 200);
  view->SetAlign(alTop);
  for (int i = 0; i < 5; ++i) {
    QTreeWidgetItem* row = view->AddItem(QStringLiteral("RES-%1").arg(i + 1));
    row->setText(1, i % 2 ? "Machine" : "Labour");
    view->SetItemImageIndex(row, i % 4);
  }
  view->Items(1)->setSelected(true);
  auto* splitter = new TSplitter(&form, left);
  splitter->SetAlign(alTop);
  // Top 200 equals the height of the list view, which puts the splitter directly under it.
  splitter->SetBounds(0, 200, 100, 4);
  auto* list = new TListBox(&form, left);
  list->SetAlign(alClient);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  for (const char* s : {"Plant A", "Plant B", "Warehouse", "Supplier"}) list->Items().Add(s);
  list->SetItemIndex(2);
  // The captured pointers are used at each repaint, so the image list and the list box must live
  // as long as the window is painted.
  list->OnDrawItem = [images, list](TWinControl*, QPainter& canvas, int index, const TRect& r, TOwnerDrawState state) {
    const QRect rect(r.Left, r.Top, r.Width(), r.Height());
    const bool selected = state & odSelected;
    // The background goes first, because the picture and the text are painted over it. With rows
    // 20 high the 16 pixel picture has 2 pixels above and below.
    canvas.fillRect(rect, list->palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    images->Draw(canvas, rect.left() + 2, rect.top() + 2, index % 4);
    canvas.setPen(list->palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    canvas.drawText(rect.adjusted(22, 0, 0, 0), Qt::AlignVCenter, list->Items().Get(index));
  };

  // Right pane: a group box of check boxes and radio buttons, combo boxes
  // and a scroll box.
  TCustomControl* right = split->LowerRight();
  auto* group = Place<TGroupBox>(right, 8, 8, 360, 130);
  group->SetCaption("Options");
  auto* check = Place<TCheckBox>(group, 12, 24, 150, 20);
  check->SetCaption("Checked");
  check->SetChecked(true);
  auto* grayed = Place<TCheckBox>(group, 12, 48, 150, 20);
  grayed->SetCaption("Grayed");
  // The third state does not fit the bool of SetChecked, hence SetState.
  grayed->SetState(cbGrayed);
  auto* plain = Place<TCheckBox>(group, 12, 72, 150, 20);
  plain->SetCaption("Unchecked");
  auto* disabled = Place<TCheckBox>(group, 12, 96, 150, 20);
  disabled->SetCaption("Disabled");
  disabled->setEnabled(false);
  auto* radioA = Place<TRadioButton>(group, 180, 24, 160, 20);
  radioA->SetCaption("Forward planning");
  radioA->SetChecked(true);
  Place<TRadioButton>(group, 180, 48, 160, 20)->SetCaption("Backward planning");

  auto* dropDown = Place<TComboBox>(right, 8, 150, 170, 24);
  for (const char* s : {"Daily", "Weekly", "Monthly"}) dropDown->Items().Add(s);
  dropDown->SetItemIndex(1);
  auto* dropList = Place<TComboBox>(right, 190, 150, 170, 24);
  dropList->SetStyle(csDropDownList);
  for (const char* s : {"Ascending", "Descending"}) dropList->Items().Add(s);
  dropList->SetItemIndex(0);

  auto* scroll = Place<TScrollBox>(right, 8, 186, 360, 120);
  // The last line starts at 6 + 7 * 24 = 174 and ends at 194, well below the box height of 120, so
  // there is something to scroll.
  for (int i = 0; i < 8; ++i) {
    auto* line = Place<TCheckBox>(scroll, 8, 6 + i * 24, 200, 20);
    line->SetCaption(QStringLiteral("Scrolled option %1").arg(i + 1));
  }

  form.Show();
  // Stays 1 if the loop ends before the timer has saved a picture.
  int result = 1;
  // The delay gives the window time to be mapped and painted, since grabWindow reads pixels from
  // the screen. Capturing by reference works because main stays inside exec until the callback has
  // quit it.
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
