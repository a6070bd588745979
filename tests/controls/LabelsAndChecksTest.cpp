/*
 * Tests labels, check boxes, radio buttons and radio groups on a form, mostly by their bounds,
 * their events and the pixels they paint. Colours are checked by grabbing a widget and counting
 * exact matches inside a small rectangle, so these tests depend on the fixed place of the glyph.
 * That glyph spans 13 by 13 pixels, from (0, 2) to (12, 14), and clicks at (6, 8) hit its middle.
 * A small struct per group of controls sets up the form each test needs.
 */
#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "controls/OVCheckBox_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/platform/vcl/ShownForm.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Every dialog shown meanwhile, answered with answer.
struct ShownMessages {
  // Declared before hook and so destroyed after it: the hook's lambda writes to this list through
  // the captured this. For the same reason an object of this type must stay where it was built.
  QStringList texts;
  TModalDialogHookScope hook;
  explicit ShownMessages(int answer = mrOk)
      : hook([this, answer](const TModalDialog& dialog) {
          texts << dialog.Text;
          return answer;
        }) {}
};

// Pixels of colour within rect of the widget's picture.
int CountPixels(QWidget& widget, TColor color, QRect rect = {}) {
  // In this format pixel() returns opaque values, which is what rgb() of the wanted colour gives,
  // so the two compare directly.
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A null rect stands for the whole picture. Any other must lie within it, as pixel() needs valid
  // coordinates.
  if (rect.isNull()) rect = image.rect();
  const QRgb wanted = ColorToQColor(ColorToRGB(color)).rgb();
  int count = 0;
  // bottom() and right() are the last row and column inside a QRect, hence "<=": QRect(2, 4, 9, 9)
  // covers x 2 to 10 and y 4 to 12, 81 pixels.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixel(x, y) == wanted ? 1 : 0;
  return count;
}

QFont SharpFont(int pointSize = 10) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(pointSize);
  // Smoothed glyph edges would be blends of text and background that an exact colour match does
  // not count.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

struct LabelForm : ShownForm {
  LabelForm() : ShownForm(400, 300) {
    edit = new TEdit(&form, &form);
    edit->SetName(QStringLiteral("Edit"));
    // The edit covers x 100 to 220 and y 50 to 70. The expected label positions below are worked
    // out from these bounds.
    edit->SetBounds(100, 50, 121, 21);
  }
  TOVLabel* NewLabel(const QString& caption) {
    auto* label = new TOVLabel(&form, &form);
    label->SetCaption(caption);
    return label;
  }
  TEdit* edit;
};

// ---- label

TEST(OVLabel, KeepsItsRightEdgeAtTheGapLeftOfItsControl) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("Name"));
  label->SetAlignTo(TAlignTo::alLeft);
  label->SetGap(4);
  label->SetAttachTo(f.edit);
  // The edit's left edge at 100 less the gap of 4. When the longer caption widens the label, the
  // left edge has to move and this sum stays 96.
  EXPECT_EQ(label->Left() + label->Width(), 96);
  EXPECT_EQ(label->Top(), 50);
  const int narrow = label->Width();
  label->SetCaption(QStringLiteral("A much longer name"));
  EXPECT_GT(label->Width(), narrow);
  EXPECT_EQ(label->Left() + label->Width(), 96);
}

TEST(OVLabel, FollowsItsControlOnEverySide) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("Name"));
  label->SetAttachTo(f.edit);
  const int w = label->Width(), h = label->Height();
  struct Case {
    TAlignTo side;
    int left, top;
  };
  // The default gap is 2. With the edit at 120, 80 and 100 by 30 in size, the label to the right
  // starts at 120 + 100 + 2 = 222 and the one below at 80 + 30 + 2 = 112.
  f.edit->SetBounds(120, 80, 100, 30);
  QApplication::processEvents();
  for (const Case& c : {Case{TAlignTo::alTop, 120, 80 - h - 2}, Case{TAlignTo::alLeft, 120 - w - 2, 80},
                        Case{TAlignTo::alBottom, 120, 112}, Case{TAlignTo::alRight, 222, 80}}) {
    label->SetAlignTo(c.side);
    EXPECT_EQ(QPoint(label->Left(), label->Top()), QPoint(c.left, c.top)) << int(c.side);
  }
  label->SetAlignTo(TAlignTo::alRight);
  f.edit->SetBounds(10, 200, 50, 21);  // moved and resized
  // 10 + 50 + 2 = 62, and after the width alone changes 10 + 80 + 2 = 92. No events are processed
  // in between, so the label follows within the call that moves the edit.
  EXPECT_EQ(QPoint(label->Left(), label->Top()), QPoint(62, 200));
  f.edit->SetWidth(80);
  EXPECT_EQ(label->Left(), 92);
}

TEST(OVLabel, WithoutAutoSizeOrWordWrapKeepsItsSize) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("Name"));
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 40, 13);
  label->SetCaption(QStringLiteral("A caption far wider than forty pixels"));
  EXPECT_EQ(QSize(label->Width(), label->Height()), QSize(40, 13));
  label->SetWordWrap(true);  // multi-line: the width stays, the height grows
  EXPECT_EQ(label->Width(), 40);
  EXPECT_GT(label->Height(), 13);
}

TEST(OVLabel, RefusesAControlOfAnotherParentOnce) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("Name"));
  label->SetAttachTo(f.edit);
  auto* panel = new TPanel(&f.form, &f.form);
  panel->SetName(QStringLiteral("Panel"));
  // The form owns this edit but the panel is its parent, so it is no sibling of the label.
  auto* other = new TEdit(&f.form, panel);
  // Has to exist before the refused call, so that the message is recorded and answered instead of
  // waiting for a user.
  ShownMessages shown;
  label->SetAttachTo(other);
  EXPECT_EQ(label->AttachTo(), f.edit);
  ASSERT_EQ(shown.texts.size(), 1);
  EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Must have the same parents ")));
  EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("AttachTo Parent is Panel")));
  f.edit->SetLeft(150);  // still attached
  EXPECT_EQ(label->Left(), 150);
}

TEST(OVLabel, TwoLabelsOnOneControlDetachInEitherOrder) {
  // Each label goes first once, as both watch the same edit and the one that stays must go on
  // following it.
  for (const bool firstGoesFirst : {true, false}) {
    LabelForm f;
    TOVLabel* above = f.NewLabel(QStringLiteral("Above"));
    TOVLabel* beside = f.NewLabel(QStringLiteral("Beside"));
    beside->SetAlignTo(TAlignTo::alRight);
    above->SetAttachTo(f.edit);
    beside->SetAttachTo(f.edit);
    TOVLabel* gone = firstGoesFirst ? above : beside;
    TOVLabel* kept = firstGoesFirst ? beside : above;
    gone->SetAttachTo(nullptr);
    const QPoint goneAt(gone->Left(), gone->Top());
    f.edit->SetBounds(30, 150, 121, 21);
    EXPECT_EQ(QPoint(gone->Left(), gone->Top()), goneAt);
    // The label on the right lands at 30 + 121 + 2 = 153. The one above ends 2 pixels over the
    // edit's top at 150.
    EXPECT_EQ(kept == beside ? kept->Left() : kept->Top(), kept == beside ? 153 : 150 - kept->Height() - 2);
    // Deleted while still attached. The move that follows would reach a dead label if the edit
    // still knew of it.
    delete kept;  // the edit lives on without either
    f.edit->SetLeft(40);
    EXPECT_EQ(f.edit->Left(), 40);
  }
}

TEST(OVLabel, AFreedControlLeavesTheLabelUnattached) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("Name"));
  label->SetAttachTo(f.edit);
  delete f.edit;
  // The label must notice the deletion, or its next realignment would use a freed control.
  EXPECT_EQ(label->AttachTo(), nullptr);
}

TEST(OVLabel, DisabledTextIsGreyOverTheThreeDLayer) {
  LabelForm f;
  TOVLabel* label = f.NewLabel(QStringLiteral("MMMM"));
  label->setFont(SharpFont(14));
  // Text, highlight and shadow each get a colour of their own, so every layer can be counted by
  // itself. The limits are low because the layers overlap and only part of each stays visible.
  label->SetTextStyle(tsRaised);
  label->SetHighlightColor(clRed);
  label->SetShadowColor(clBlue);
  label->SetFontColor(clLime);
  label->setEnabled(false);
  EXPECT_GT(CountPixels(*label, clGrayText), 20);
  EXPECT_GT(CountPixels(*label, clRed), 5);
  EXPECT_GT(CountPixels(*label, clBlue), 5);
  // No pixel of the font's own colour may remain while the label is disabled, and it returns once
  // the label is enabled.
  EXPECT_EQ(CountPixels(*label, clLime), 0);
  label->setEnabled(true);
  EXPECT_GT(CountPixels(*label, clLime), 20);
}

TEST(OVLabel, FlatRotationByNinetyReadsBottomToTop) {
  LabelForm f;
  // One end of the text is tall and the other small, so the picture shows which way the text runs.
  TOVLabel* label = f.NewLabel(QStringLiteral("MMMM...."));
  label->setFont(SharpFont(12));
  label->SetFontColor(clBlack);
  label->SetColor(clWhite);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 40, 120);
  label->SetRotation(roFlat);
  label->SetAngle(90);
  label->SetAlignment(taCenter);
  const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The ink's rows, top to bottom, each with its horizontal extent.
  std::vector<int> extents;
  int minX = image.width(), maxX = -1;
  for (int y = 0; y < image.height(); ++y) {
    // Starting values that no pixel can produce: right stays -1 in a row without ink, and such
    // rows are left out below.
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) left = std::min(left, x), right = std::max(right, x);
    if (right >= 0) extents.push_back(right - left + 1), minX = std::min(minX, left), maxX = std::max(maxX, right);
  }
  // Has to end the test when hardly any ink was found, because front() and back() need a vector
  // with elements.
  ASSERT_GT(extents.size(), 6u);
  // Upright along the height; the tall "M" at the bottom end, the small dots at the top.
  EXPECT_GT(int(extents.size()), 2 * (maxX - minX));
  // The last row with ink belongs to the "M" and the first to a dot. A text running from top to
  // bottom would swap them.
  EXPECT_GT(extents.back(), 3 * extents.front());
}

// ---- check boxes and radio buttons

struct ButtonForm : ShownForm {
  ButtonForm() : ShownForm(400, 300) {}
};

TEST(OVCheckBox, AReadOnlyBoxIgnoresClicksButNotCode) {
  ButtonForm f;
  TOVCheckBox box(&f.form, &f.form);
  box.SetCaption(QStringLiteral("Read only"));
  // Counts changes made in code as well as clicks: checking the read-only box through SetChecked
  // raises OnClick too.
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  box.SetReadOnly(true);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(clicks, 0);
  box.SetChecked(true);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box.ReadOnly());
  // The box interior (inside the bevel) shows the read-only colour.
  EXPECT_EQ(CountPixels(box, GetApplicationReadOnlyColor(), QRect(2, 4, 9, 9)),
            81 - CountPixels(box, clBlack, QRect(2, 4, 9, 9)));
  box.SetReadOnly(false);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(clicks, 2);
}

TEST(OVRadioButton, RaisesOnClickOnlyForARealChange) {
  ButtonForm f;
  TOVRadioButton first(&f.form, &f.form), second(&f.form, &f.form);
  second.SetTop(30);
  int clicks = 0;
  first.OnClick = [&](TObject*) { ++clicks; };
  // The button starts unchecked, so this changes nothing and must stay silent.
  first.SetChecked(false);
  EXPECT_EQ(clicks, 0);
  first.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  first.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  // Clicking a radio button that is already checked neither unchecks it nor raises the event.
  QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(first.Checked());
  first.SetChecked(false);  // code may uncheck the checked one
  EXPECT_FALSE(first.Checked());
  EXPECT_EQ(clicks, 2);
  QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_TRUE(first.Checked());
  EXPECT_EQ(clicks, 3);
}

TEST(OVCheckBoxes, DisabledBoxColours) {
  ButtonForm f;
  TOVCheckBox box(&f.form, &f.form);
  TOVRadioButton radio(&f.form, &f.form);
  TOVDBCheckBox dbBox(&f.form, &f.form);
  radio.SetTop(30);
  dbBox.SetTop(60);
  box.SetBoxColor(clYellow);
  dbBox.SetBoxColor(clYellow);
  // A square of 7 by 7 inside the box, 49 pixels. The radio button's round face allows only 5 by
  // 5, so 25 are expected there.
  const QRect interior(3, 5, 7, 7);
  EXPECT_EQ(CountPixels(box, clYellow, interior), 49);
  // The list names its element type because the three classes differ and a plain braced list could
  // not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{&box, &radio, &dbBox}) w->setEnabled(false);
  EXPECT_EQ(CountPixels(box, clBtnFace, interior), 49);
  EXPECT_EQ(CountPixels(radio, clBtnFace, QRect(4, 6, 5, 5)), 25);
  // Unlike the plain check box, the data-aware one keeps its box colour while disabled.
  EXPECT_EQ(CountPixels(dbBox, clYellow, interior), 49);
}

TEST(OVDBCheckBox, AFieldThatCannotBeModifiedShowsReadOnly) {
  ButtonForm f;
  auto* ds = new TTestDataSet(&f.form);
  ds->columns = {{"Flag", ftBoolean}};
  ds->AddRow({OleVariant(true)});
  auto* source = new TDataSource(&f.form);
  source->SetDataSet(ds);
  TOVDBCheckBox box(&f.form, &f.form);
  box.SetDataSource(source);
  box.SetDataField(QStringLiteral("Flag"));
  ds->Open();
  EXPECT_TRUE(box.Checked());
  EXPECT_FALSE(box.ReadOnly());
  // A strip of 5 by 2 pixels in the upper left of the interior. The tick does not reach it, so all
  // 10 pixels show the box colour even though the box is checked.
  EXPECT_EQ(CountPixels(box, clWindow, QRect(2, 4, 5, 2)), 10);
  ds->Close();
  // Set while the data set is closed, and the box shows the change after it opens again.
  ds->readOnly = true;
  ds->Open();
  EXPECT_TRUE(box.ReadOnly());
  EXPECT_EQ(CountPixels(box, GetApplicationReadOnlyColor(), QRect(2, 4, 5, 2)), 10);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_TRUE(box.Checked());
}

TEST(OVCheckBoxes, SingleLineSizeIsTheCaptionAndTheGlyph) {
  ButtonForm f;
  TOVCheckBox box(&f.form, &f.form);
  TOVRadioButton radio(&f.form, &f.form);
  for (TWinControl* control : std::initializer_list<TWinControl*>{&box, &radio}) {
    QWidget* w = control->Widget();
    w->setFont(SharpFont(10));
    // The lambda below captures this by reference, so each call measures the caption as it has
    // grown so far.
    QString caption;
    // The caption's width as the screen measures it.
    const auto measured = [&] {
      return QFontMetrics(w->font()).boundingRect(QRect(0, 0, 1000, 100), 0, caption).width();
    };
    while (measured() < 100) caption += QLatin1Char('i');
    const int captionWidth = measured();
    if (control == &box)
      box.SetCaption(caption);
    else
      radio.SetCaption(caption);
    // The control is 21 pixels wider than its caption, for the check box and the radio button
    // alike.
    EXPECT_EQ(control->Width(), captionWidth + 21);
    EXPECT_GE(control->Height(), 15);
  }
  // A box on the right keeps the right edge.
  box.SetAlignment(taLeftJustify);
  box.SetBounds(200, 100, box.Width(), box.Height());
  // The shorter caption narrows the box, so its left edge has to move right for this sum to stay
  // the same.
  const int right = box.Left() + box.Width();
  box.SetCaption(QStringLiteral("Short"));
  EXPECT_EQ(box.Left() + box.Width(), right);
  // The box on the right takes the click.
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.Width() - 6, 8));
  EXPECT_TRUE(box.Checked());
}

TEST(OVCheckBoxes, GlyphsFollowASystemColourChange) {
  ButtonForm f;
  TOVCheckBox box(&f.form, &f.form);
  // The palette belongs to the whole application, so it is put back at the end, or later tests
  // would paint in these colours. EXPECT lets the test run on to that line after a mismatch, which
  // ASSERT would not.
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Dark, QColor(10, 120, 30));    // button shadow
  palette.setColor(QPalette::Light, QColor(200, 20, 220));  // button highlight
  QApplication::setPalette(palette);
  // Lets the palette change reach the box before it is painted for the grab.
  QApplication::processEvents();
  const QImage image = box.grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 2), QColor(10, 120, 30));   // top-left bevel
  EXPECT_EQ(image.pixelColor(12, 14), QColor(200, 20, 220));  // bottom-right bevel
  QApplication::setPalette(saved);
}

// ---- radio group

struct GroupForm : ShownForm {
  GroupForm() : ShownForm(400, 300) {
    group = new TOVRadioGroup(&form, &form);
    group->SetBounds(10, 10, 300, 200);
  }
  void SetItems(int count) {
    // This list ends with the method, so the group needs a copy of its own.
    TStringList items;
    for (int i = 0; i < count; ++i) items.Add(QStringLiteral("Item %1").arg(i));
    group->SetItems(items);
  }
  TOVRadioGroup* group;
};

// Values outside the range are cut to the nearest limit rather than refused.
TEST(OVRadioGroup, ColumnsStayBetweenOneAndSixteen) {
  GroupForm f;
  f.group->SetColumns(0);
  EXPECT_EQ(f.group->Columns(), 1);
  f.group->SetColumns(20);
  EXPECT_EQ(f.group->Columns(), 16);
}

TEST(OVRadioGroup, SevenItemsInThreeColumns) {
  GroupForm f;
  f.SetItems(7);
  f.group->SetColumns(3);
  // Keyed by the buttons' left edge, so the map lists the columns from left to right.
  std::map<int, int> perColumn;
  for (int i = 0; i < 7; ++i) perColumn[f.group->Buttons(i)->Left()]++;
  EXPECT_EQ(perColumn.size(), 3u);
  std::vector<int> counts;
  for (auto [left, count] : perColumn) counts.push_back(count);
  // Items fill downwards first: 7 in 3 columns need 3 rows, which leaves 1 for the last column.
  // Item 3 therefore starts the second column, level with item 0.
  EXPECT_EQ(counts, (std::vector<int>{3, 3, 1}));
  EXPECT_EQ(f.group->Buttons(3)->Top(), f.group->Buttons(0)->Top());
  EXPECT_EQ(f.group->Buttons(1)->Top() - f.group->Buttons(0)->Top(), 17 + 3);
}

TEST(OVRadioGroup, ItemIndexStaysWithinTheItems) {
  GroupForm f;
  f.SetItems(4);
  // Too large an index selects the last item, while any negative one means no selection and is
  // stored as -1.
  f.group->SetItemIndex(10);
  EXPECT_EQ(f.group->ItemIndex(), 3);
  EXPECT_TRUE(f.group->Buttons(3)->Checked());
  f.group->SetItemIndex(-5);
  EXPECT_EQ(f.group->ItemIndex(), -1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.group->Buttons(i)->Checked());
  f.group->SetItemIndex(3);
  // Removes the selected last item through the list itself. The group must notice, drop the button
  // and move the selection to the new last item.
  f.group->Items().Delete(3);
  EXPECT_EQ(f.group->ItemIndex(), 2);
  EXPECT_EQ(f.group->ButtonCount(), 3);
  EXPECT_TRUE(f.group->Buttons(2)->Checked());
}

TEST(OVRadioGroup, ClicksAndCodeRaiseOnClickAsTheyChange) {
  GroupForm f;
  f.SetItems(3);
  std::vector<int> seen;
  // Records the index as it stands during each event, not afterwards, which makes the order of the
  // steps visible.
  f.group->OnClick = [&](TObject*) { seen.push_back(f.group->ItemIndex()); };
  QTest::mouseClick(f.group->Buttons(1), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(seen, std::vector<int>{1});
  seen.clear();
  f.group->SetItemIndex(2);
  // One assignment raises two events: the first while ItemIndex is still 1, the second once it is
  // 2. A handler must therefore expect to see the old index.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  // Loading stores and builds once, raising nothing.
  seen.clear();
  TOVRadioGroup loaded(&f.form, &f.form);
  loaded.OnClick = [&](TObject*) { seen.push_back(loaded.ItemIndex()); };
  loaded.BeginLoading();
  TStringList items;
  items.Add(QStringLiteral("One"));
  items.Add(QStringLiteral("Two"));
  loaded.SetItems(items);
  loaded.SetItemIndex(1);
  // Items and index are only stored so far. The buttons appear in EndLoading, already with the
  // right one checked.
  EXPECT_EQ(loaded.ButtonCount(), 0);
  loaded.EndLoading();
  EXPECT_EQ(loaded.ButtonCount(), 2);
  EXPECT_TRUE(loaded.Buttons(1)->Checked());
  EXPECT_TRUE(seen.empty());
}

TEST(OVRadioGroup, AnEmptyCaptionKeepsHalfATextHeightAbove) {
  GroupForm f;
  f.SetItems(2);
  const int th = QFontMetrics(f.group->font()).height();
  f.group->SetCaption(QString());
  // Integer division counts here: a text height of 15 puts the first button at 7 + 2 + 2 = 11,
  // against 15 + 2 = 17 once there is a caption.
  EXPECT_EQ(f.group->Buttons(0)->Top(), th / 2 + 2 + 2);
  f.group->SetCaption(QStringLiteral("Group"));
  EXPECT_EQ(f.group->Buttons(0)->Top(), th + 2);
}

}  // namespace
