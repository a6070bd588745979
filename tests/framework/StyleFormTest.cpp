/*
 * Checks a form base that, when a settings file beside the program enables it, looks for control
 * texts that do not fit and appends them to a log. The fixture points OV_PROGRAM_DIR at a
 * temporary folder. A test writes the settings first, since they take effect when a form is
 * created, then creates and frees the form and compares the log with text built by Header and
 * Finding. The later tests drive the parts on their own: the control iterator, the bitmap routines
 * and the copying of properties.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "framework/OVStringSizeCheckingUtils_UNT.h"
#include "framework/OVStyleForm_FRM.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Stands for the platform's memo: left out of the check, descendants too.
class TMemo : public TControlOf<QLabel> {
  OV_CLASS(TMemo, TWinControl)
 public:
  using TControlOf::TControlOf;
};
class TTestMemo : public TMemo {
  // The excluded name is TMemo and not TTestMemo, so leaving this control out depends on the
  // parent class given here.
  OV_CLASS(TTestMemo, TMemo)
 public:
  using TMemo::TMemo;
};

TLabel* AddLabel(TComponent& form, const QString& name, const QString& caption, int width, int height) {
  // A TComponent is no widget by itself, so the reference is first taken down to TOVForm. The cast
  // is unchecked: the component passed in must really be a TOVForm.
  auto* label = new TLabel(&form, &static_cast<QWidget&>(static_cast<TOVForm&>(form)));
  label->SetName(name);
  label->SetCaption(caption);
  label->SetBounds(8, 8, width, height);
  return label;
}

int InkedWidth(const QFont& font, const QString& text) {
  // Works on a copy, so the control's own font keeps its style strategy.
  QFont plain = font;
  plain.setStyleStrategy(QFont::NoAntialias);
  return QFontMetrics(plain).horizontalAdvance(text);
}

// A form with controls whose texts fit and do not fit.
class TCheckedForm : public TOVStyleForm {
  OV_CLASS(TCheckedForm, TOVStyleForm)
 public:
  using TOVStyleForm::TOVStyleForm;
};
const TFormResourceRegistration checkedResource(TCheckedForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TCheckedForm&>(instance);
  form.SetName(QStringLiteral("CheckedForm"));
  form.SetCaption(QStringLiteral("Checked"));
  AddLabel(form, QStringLiteral("LongLabel"), QStringLiteral("This caption is much too long"), 40, 13);
  AddLabel(form, QStringLiteral("FittingLabel"), QStringLiteral("Fits"), 120, 20);
  // Wide enough for the text, but the margin pushes its end out of sight.
  TLabel* clipped = AddLabel(form, QStringLiteral("MarginLabel"), QStringLiteral("Clipped text"), 0, 20);
  // Set after creation because it depends on the label's own font. The label is 2 pixels wider
  // than its text, but a margin of 8 on both sides takes 16, so the text lacks 14 pixels.
  clipped->SetWidth(InkedWidth(clipped->font(), clipped->Caption()) + 2);
  clipped->setMargin(8);
  auto* button = new TButton(&form, &form);
  button->SetName(QStringLiteral("OkButton"));
  button->SetCaption(QStringLiteral("OK"));
  // Its text is far wider than 20 pixels, so its absence from the log shows that the class is
  // excluded and not that the text fits.
  auto* memo = new TTestMemo(&form, &form);
  memo->SetName(QStringLiteral("NotesMemo"));
  memo->setText(QStringLiteral("A memo that is much too narrow for its text"));
  memo->SetBounds(8, 60, 20, 13);
});

class TEmptyStyleForm : public TOVStyleForm {
  OV_CLASS(TEmptyStyleForm, TOVStyleForm)
 public:
  using TOVStyleForm::TOVStyleForm;
};
// No controls and no caption: the log section of this form is a header with an empty caption and
// no findings.
const TFormResourceRegistration emptyResource(TEmptyStyleForm::StaticClass(), [](TComponent& form) {
  form.SetName(QStringLiteral("EmptyForm"));
});

// Pads the first column to 60 characters without cutting a longer one. "LongLabel" is followed by
// 51 spaces.
QString Column(const QString& a, const QString& b) { return a.leftJustified(60) + b; }

QString Header(const QString& name, const QString& className, const QString& caption) {
  // The two leading line ends set a section off from the one before it, and they are there for the
  // first form in a log too.
  return QStringLiteral("\r\n\r\nForm Name: ") + name + QStringLiteral("\r\nClass:     ") + className +
         QStringLiteral("\r\nCaption:   ") + caption + QStringLiteral("\r\n\r\n") +
         Column(QStringLiteral("Component"), QStringLiteral("Problem")) + QStringLiteral("\r\n") +
         Column(QString(40, u'-'), QString(20, u'-')) + QStringLiteral("\r\n");
}

QString Finding(const QString& component, const QString& problem) {
  return Column(component, problem) + QStringLiteral("\r\n");
}

class StyleFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_programDir.isValid());
    m_previous = qgetenv("OV_PROGRAM_DIR");
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
  }
  void TearDown() override {
    // An unset variable reads as empty from qgetenv, so an empty value means removing the variable
    // again.
    if (m_previous.isEmpty())
      qunsetenv("OV_PROGRAM_DIR");
    else
      qputenv("OV_PROGRAM_DIR", m_previous);
  }

  void WriteSettings(const QString& text) {
    QFile file(Path(QStringLiteral("StringSizeCheck.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }
  QString Path(const QString& name) const { return QDir(m_programDir.path()).filePath(name); }
  QString Log(const QString& name = QStringLiteral("StringSizeCheckLog.txt")) const {
    QFile file(Path(name));
    // Opened without QIODevice::Text, so the \r\n line ends survive for the comparison. A missing
    // file reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QStringList FilesBesideTheProgram() const {
    // Folders are listed too, so one created by mistake would also show up in the comparison.
    return QDir(m_programDir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  template <class T>
  void CreateAndFree() {
    // The form is not shown: creating and freeing it is enough to leave its section in the log.
    TOVForm::Create<T>(nullptr)->Free();
  }

  QTemporaryDir m_programDir;
  QByteArray m_previous;
};

TEST_F(StyleFormTest, TextsThatDoNotFitAreLogged) {
  // The default level writes unknown findings too: the fitting controls give none.
  WriteSettings(QStringLiteral("[Logging]\nEnabled=1\n"));
  TCheckedForm* form = TOVForm::Create<TCheckedForm>(nullptr);
  EXPECT_TRUE(form->LoggingEnabled());
  EXPECT_EQ(form->LogLevel(), 2);
  EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
  form->Free();
  // The findings come in the order the controls were created. FittingLabel, OkButton and NotesMemo
  // leave no line.
  EXPECT_EQ(Log(), Header(QStringLiteral("CheckedForm"), QStringLiteral("TCheckedForm"), QStringLiteral("Checked")) +
                       Finding(QStringLiteral("LongLabel"), QStringLiteral("Text Overflow")) +
                       Finding(QStringLiteral("MarginLabel"), QStringLiteral("Text Overflow")));

  // The log is appended to, one section per form.
  CreateAndFree<TEmptyStyleForm>();
  EXPECT_TRUE(Log().endsWith(Header(QStringLiteral("EmptyForm"), QStringLiteral("TEmptyStyleForm"), QString())));
}

TEST_F(StyleFormTest, SettingsDecideWhetherAndWhereToLog) {
  struct Case {
    const char* name;
    const char* settings;  // nullptr: no settings file
    const char* logFile;   // nullptr: nothing is written
  };
  // Section and key names match in any case, as "[logging]" shows. A file name that leads outside
  // the program folder is not followed, and the log goes to the default file instead.
  const Case cases[] = {
      {"no settings file", nullptr, nullptr},
      {"disabled", "[Logging]\nEnabled=0\n", nullptr},
      {"no Logging section", "[Other]\nEnabled=1\n", nullptr},
      {"a Boolean that is no number stays off", "[Logging]\nEnabled=yes\n", nullptr},
      {"enabled, default file", "[logging]\nenabled=1\n", "StringSizeCheckLog.txt"},
      {"own file name", "[Logging]\nEnabled=1\nFile=Overflows.log\n", "Overflows.log"},
      {"a name leaving the program folder", "[Logging]\nEnabled=1\nFile=../Outside.log\n", "StringSizeCheckLog.txt"},
      {"an absolute name elsewhere", "[Logging]\nEnabled=1\nFile=/tmp/ov-string-size-check.log\n",
       "StringSizeCheckLog.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Path(QStringLiteral("StringSizeCheck.ini")));
    // Removes the previous case's log as well, or it would be counted as written by this one.
    for (const QString& name : FilesBesideTheProgram()) QFile::remove(Path(name));
    if (c.settings) WriteSettings(QString::fromUtf8(c.settings));
    CreateAndFree<TEmptyStyleForm>();

    QStringList expected;
    if (c.settings) expected << QStringLiteral("StringSizeCheck.ini");
    if (c.logFile) expected << QString::fromUtf8(c.logFile);
    // Matches the order of the listing: Overflows.log comes before StringSizeCheck.ini although it
    // is appended after it.
    expected.sort();
    EXPECT_EQ(FilesBesideTheProgram(), expected);
    if (c.logFile) {
      EXPECT_TRUE(Log(QString::fromUtf8(c.logFile)).contains(QStringLiteral("Form Name: EmptyForm")));
    }
  }
  // The two refused names are looked for at their targets too, since a listing of the program
  // folder would not show them.
  EXPECT_FALSE(QFile::exists(QDir(m_programDir.path()).filePath(QStringLiteral("../Outside.log"))));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/ov-string-size-check.log")));
}

TEST_F(StyleFormTest, LevelFiltersFindings) {
  struct Case {
    int level;
    QStringList problems;
  };
  // Level -1 lets no finding through, 0 the two known problems, and 1 the unknown ones as well.
  // ovitNoProblem is passed in each case and is expected in none.
  const Case cases[] = {
      {-1, {}},
      {0, {QStringLiteral("Text Overflow"), QStringLiteral("Control Overlap")}},
      {1, {QStringLiteral("Unknown Problem"), QStringLiteral("Text Overflow"), QStringLiteral("Control Overlap")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    QFile::remove(Path(QStringLiteral("StringSizeCheckLog.txt")));
    WriteSettings(QStringLiteral("[Logging]\nEnabled=1\nLevel=%1\n").arg(c.level));
    TEmptyStyleForm* form = TOVForm::Create<TEmptyStyleForm>(nullptr);
    EXPECT_EQ(form->LogLevel(), c.level);
    // The form has no controls to give findings, so they are handed in directly. Their order here
    // is the order expected in the log.
    for (TIrregularityType type : {ovitUnknown, ovitTextOverflow, ovitControlOverlap, ovitNoProblem})
      form->LogIrregularity({QStringLiteral("Control"), QStringLiteral("TLabel"), QString(), QString(), type});
    form->Free();
    // The header is expected at each level, -1 included: the level filters findings, not the
    // section itself.
    QString expected = Header(QStringLiteral("EmptyForm"), QStringLiteral("TEmptyStyleForm"), QString());
    for (const QString& problem : c.problems) expected += Finding(QStringLiteral("Control"), problem);
    EXPECT_EQ(Log(), expected);
  }
}

TEST_F(StyleFormTest, ALogThatCannotBeWrittenFailsTheCreation) {
  // The folder lies inside the program folder, so its name is accepted and the failure comes from
  // opening it as a file. The exception leaves Create and is not swallowed.
  ASSERT_TRUE(QDir(m_programDir.path()).mkdir(QStringLiteral("Logs")));
  WriteSettings(QStringLiteral("[Logging]\nEnabled=1\nFile=Logs\n"));  // a folder, not a file
  EXPECT_THROW(TOVForm::Create<TEmptyStyleForm>(nullptr), EInOutError);
}

// ---- The iterator and the drawing routines

TEST(FormControlsIteratorTest, WalksTheOwnedControlsButTheExcludedClasses) {
  TForm form(nullptr);
  TForm other(nullptr);
  auto* first = new TLabel(&form, &other);  // owned, though placed elsewhere
  new TComponent(&form);                    // no control
  new TTestMemo(&form, &form);
  new TLabel(&other, &form);  // placed on the form, owned by another
  auto* last = new TButton(&form, &form);

  TFormControlsIterator controls(&form, {QStringLiteral("TMemo")});
  // After the last control Next keeps returning null until Reset, and the second pass has to give
  // the same controls in the same order.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(controls.Next(), first);
    EXPECT_EQ(controls.Next(), last);
    EXPECT_EQ(controls.Next(), nullptr);
    EXPECT_EQ(controls.Next(), nullptr);
    controls.Reset();
  }
  TFormControlsIterator everything(&form, {});
  int count = 0;
  while (everything.Next()) ++count;
  // The label, the memo and the button. The plain component and the label owned by the other form
  // stay out even when no class is excluded.
  EXPECT_EQ(count, 3);
}

QImage Bitmap(int width, int height, std::initializer_list<QPoint> red) {
  QImage bitmap(width, height, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  for (const QPoint& p : red) bitmap.setPixel(p, qRgb(255, 0, 0));
  return bitmap;
}

TEST(StringSizeCheckingUtilsTest, SmallestRectByColorAndCropping) {
  // A TColor keeps red in its lowest byte, so this is the colour that Bitmap paints with qRgb(255,
  // 0, 0).
  const TColor red = 0x0000FF;
  struct Case {
    const char* name;
    QImage bitmap;
    TRect expected;
  };
  // Right and bottom are exclusive: pixel (3, 4) gives 3, 4, 4, 5. In the spread case x runs from
  // 2 to 7 and y from 1 to 6, hence 2, 1, 8, 7. Without a match the result is the bottom right
  // pixel and not an empty rectangle, the same as for a single match in that corner.
  const Case cases[] = {
      {"one pixel", Bitmap(10, 8, {{3, 4}}), {3, 4, 4, 5}},
      {"spread", Bitmap(10, 8, {{2, 6}, {7, 1}, {5, 3}}), {2, 1, 8, 7}},
      {"corners", Bitmap(10, 8, {{0, 0}, {9, 7}}), {0, 0, 10, 8}},
      {"none", Bitmap(10, 8, {}), {9, 7, 10, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRect rect;
    SmallestRectByColor(c.bitmap, red, rect);
    EXPECT_EQ(rect, c.expected);
  }

  QImage bitmap = Bitmap(10, 8, {{2, 6}, {7, 1}});
  // Cropping moves the origin to (2, 1), so the red pixel at (2, 6) lands on (0, 5) and the one at
  // (7, 1) on (5, 0).
  CropToRect({2, 1, 8, 7}, bitmap);
  EXPECT_EQ(bitmap.size(), QSize(6, 6));
  EXPECT_EQ(PixelColor(bitmap, 0, 5), red);
  EXPECT_EQ(PixelColor(bitmap, 5, 0), red);
  EXPECT_EQ(PixelColor(bitmap, 1, 1), clWhite);
}

TEST(StringSizeCheckingUtilsTest, ColoursAndZonesCompare) {
  // A system colour matches the RGB value it stands for. The match is exact otherwise: the last of
  // these colours is off by one in a single component and fails.
  EXPECT_TRUE(ColorMatch(clWindowText, ColorToRGB(clWindowText)));
  EXPECT_TRUE(ColorMatch(clWhite, 0x02FFFFFF));  // palette-relative white
  EXPECT_FALSE(ColorMatch(clWhite, 0xFFFFFE));

  const QImage a = Bitmap(6, 6, {{4, 4}});
  const QImage b = Bitmap(6, 6, {});
  // The images differ only at (4, 4). This zone ends before x = 4 and misses it, while the next
  // one covers it.
  EXPECT_TRUE(CompareBitmapZones(a, b, {0, 0, 4, 6}));
  EXPECT_FALSE(CompareBitmapZones(a, b, {3, 3, 5, 5}));
  // The right edge, 7, lies beyond the width of 6. That alone gives false, as the images agree in
  // the part that lies inside.
  EXPECT_FALSE(CompareBitmapZones(a, b, {4, 0, 7, 2}));  // reaches outside
}

TEST(StringSizeCheckingUtilsTest, PropertiesCopyBetweenObjectsOfOneClass) {
  TForm form(nullptr);
  TLabel source(&form, &form);
  source.SetCaption(QStringLiteral("Caption"));
  source.setAlignment(Qt::AlignRight);
  source.setMargin(3);
  source.setEnabled(false);
  source.hide();
  source.SetName(QStringLiteral("Source"));

  TLabel copy(nullptr);
  // The caption, alignment, margin and enabled state are carried over, but not the name or the
  // hidden state.
  CopyPublishedProperties(&source, &copy);
  EXPECT_EQ(copy.Caption(), QStringLiteral("Caption"));
  EXPECT_EQ(copy.alignment(), Qt::AlignRight);
  EXPECT_EQ(copy.margin(), 3);
  EXPECT_FALSE(copy.isEnabled());
  // A widget without a parent counts as hidden until it is shown. The attribute tells that apart
  // from a call to hide(), which only the source had.
  EXPECT_FALSE(copy.isHidden() && copy.testAttribute(Qt::WA_WState_ExplicitShowHide));  // visibility stays its own
  EXPECT_TRUE(copy.Name().isEmpty());

  TMemo otherClass(nullptr);
  // The classes differ, so nothing is copied, and no exception is raised either.
  CopyPublishedProperties(&source, &otherClass);
  EXPECT_TRUE(otherClass.text().isEmpty());
}

class TPlainControl : public QWidget, public TControl {
  OV_CLASS(TPlainControl, TControl)
 public:
  // QWidget is the first base, so it is already constructed when TControl receives the reference
  // to it.
  TPlainControl() : TControl(static_cast<QWidget&>(*this), nullptr) {}
};

TEST(StringSizeCheckingUtilsTest, OnlyWindowControlsCanBeDrawn) {
  TPlainControl plain;
  QImage bitmap;
  try {
    CopyControlBitmap(&plain, bitmap);
    ADD_FAILURE() << "drawn";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to draw control."));
  }

  // A label is drawn through a copy: placed at (0, 0) and enabled, on white.
  TForm form(nullptr);
  TLabel label(&form, &form);
  label.SetCaption(QStringLiteral("Ink"));
  label.SetBounds(30, 20, 50, 16);
  label.setEnabled(false);
  CopyControlBitmap(&label, bitmap);
  EXPECT_EQ(bitmap.size(), QSize(50, 16));
  TRect inked;
  // The label is disabled, yet its text is found in the normal window text colour, which shows
  // that the copy was drawn enabled.
  SmallestRectByColor(bitmap, ColorToRGB(clWindowText), inked);
  // Must be more than 1, because a search without a match also gives a rectangle one pixel wide.
  EXPECT_GT(inked.Width(), 1);

  // A class that is not registered is drawn itself, and keeps its font.
  TButton button(&form, &form);
  button.SetCaption(QStringLiteral("OK"));
  CopyControlBitmap(&button, bitmap);
  EXPECT_EQ(bitmap.size(), button.size());
  // The button is drawn in its own colours, so the search uses the foreground from its palette in
  // place of clWindowText.
  SmallestRectByColor(bitmap, QColorToColor(button.palette().color(button.foregroundRole())), inked);
  EXPECT_GT(inked.Width(), 1);
  // Qt sets this attribute when a widget is given a font of its own, so the two checks together
  // show that drawing left no changed font on the button.
  EXPECT_FALSE(button.testAttribute(Qt::WA_SetFont));
  EXPECT_NE(button.font().styleStrategy(), QFont::NoAntialias);
}

}  // namespace
