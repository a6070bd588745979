/*
 * Checks helper routines for number texts, glyph bitmaps, image lists, class tests by name, silent
 * exceptions and missing form resources. Most tests run a table of cases through one routine. The
 * glyph tests paint small strips in plain colours, pass them to a button, menu item or image list,
 * and probe single pixels of the result, because position, scaling and transparency all show
 * there. The resource test records the modal dialogs that would be shown and compares them with
 * the exception raised.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "tests/support/TestLocales.h"

namespace {

// A strip of glyphs, each filled with its own colour; the bottom-left pixel
// of the whole strip (the transparent colour) is green.
QImage Strip(int glyphWidth, int height, std::initializer_list<QRgb> colours) {
  QImage image(glyphWidth * int(colours.size()), height, QImage::Format_RGB32);
  int left = 0;
  for (QRgb colour : colours) {
    for (int y = 0; y < height; ++y)
      for (int x = left; x < left + glyphWidth; ++x) image.setPixel(x, y, colour);
    left += glyphWidth;
  }
  // Set after the fill, so it replaces the first glyph's own corner. In a 16 high strip it is
  // pixel (0, 15), which the tests probe for transparency; later glyphs contain no green.
  image.setPixel(0, height - 1, qRgb(0, 255, 0));
  return image;
}

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kYellow = qRgb(255, 255, 0);

bool Transparent(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }
// Returns the whole pixel with its alpha. The colours made by qRgb have alpha 255, so comparing
// with them also fails for a translucent pixel.
QRgb Opaque(const QImage& image, int x, int y) { return image.pixel(x, y); }

class TTestBaseForm : public TForm {
  OV_CLASS(TTestBaseForm, TForm)
 public:
  using TForm::TForm;
};
class TTestForm : public TTestBaseForm {
  OV_CLASS(TTestForm, TTestBaseForm)
 public:
  using TTestBaseForm::TTestBaseForm;
};
// Gets no resource registration, unlike the two classes above, so a resource check fails at this
// class itself.
class TTestBareForm : public TTestBaseForm {
  OV_CLASS(TTestBareForm, TTestBaseForm)
 public:
  using TTestBaseForm::TTestBaseForm;
};

// At namespace scope, so both are registered before a test runs.
const TFormResourceRegistration baseResource(TTestBaseForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration formResource(TTestForm::StaticClass(), [](TComponent&) {});

OV_DECLARE_EXCEPTION(, ETestAbort, EAbort)

}  // namespace

TEST(NumberTextTest, FloatAndPercentageTexts) {
  struct Case {
    double value;
    int decimals;
    // Thousands separators for the floats, the trailing percent sign for the percentages.
    bool flag;
    const char* english;
    const char* german;
  };
  // Below a magnitude of 1e15 the text is in fixed notation; from there on it has an exponent of
  // four digits, and the flag no longer matters. The decimals still count: 1.2345e20 with none
  // gives 1E+0020.
  const Case floats[] = {
      {1234.5, 2, true, "1,234.50", "1.234,50"},
      {1234.5, 2, false, "1234.50", "1234,50"},
      {-1234.5, 1, true, "-1,234.5", "-1.234,5"},
      {9.99e14, 0, true, "999,000,000,000,000", "999.000.000.000.000"},
      {1e15, 2, true, "1.00E+0015", "1,00E+0015"},
      {-9.99e14, 0, false, "-999000000000000", "-999000000000000"},
      {-1e15, 2, true, "-1.00E+0015", "-1,00E+0015"},  // the limit holds for the magnitude
      {1.2345e20, 0, false, "1E+0020", "1E+0020"},
  };
  // The value is already a percentage and is not multiplied by 100: 12.34 with one decimal gives
  // 12.3 %. The half in 1234.5 is rounded up to 1,235.
  const Case percentages[] = {
      {12.34, 1, true, "12.3 %", "12,3 %"},
      {12.34, 1, false, "12.3", "12,3"},
      {1234.5, 0, true, "1,235 %", "1.235 %"},
      {-0.5, 2, false, "-0.50", "-0,50"},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : floats)
      EXPECT_EQ(FloatToString(c.value, c.decimals, c.flag), QLatin1String(german ? c.german : c.english)) << c.value;
    // The exponent form must be readable again under the same locale, with its decimal separator.
    // These values lose no digits at two decimals, so exact equality holds.
    for (double value : {1e15, -1e15}) EXPECT_EQ(StrToFloat(FloatToString(value, 2, true)), value);
    for (const Case& c : percentages)
      EXPECT_EQ(PercentageToString(c.value, c.decimals, c.flag), QLatin1String(german ? c.german : c.english))
          << c.value;
  });
}

TEST(GlyphTest, GlyphCountOfAStrip) {
  // The count is the width divided by the height, rounded down but at least one: 64 / 16 = 4,
  // while 10 / 16 = 0 becomes 1. A height of zero or less gives 0, so there is no division by it.
  const std::tuple<int, int, int> cases[] = {{32, 16, 2}, {10, 16, 1}, {16, 0, 0}, {16, -4, 0}, {64, 16, 4}, {0, 16, 1}};
  for (const auto& [width, height, count] : cases) EXPECT_EQ(GetNumGlyphs(width, height), count) << width << "x" << height;
}

TEST(GlyphTest, BitmapsByResourceName) {
  // The caller owns the bitmap. An unknown name raises an exception rather than giving null.
  std::unique_ptr<QImage> bitmap = FindNLoadBitmapFromRsrcName(QStringLiteral("covbmp_main"));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 2);
  EXPECT_THROW(FindNLoadBitmapFromRsrcName(QStringLiteral("COVBMP_NONE")), EResNotFound);
}

TEST(GlyphTest, SpeedButtonKeepsItsOwnCopyOfTheGlyph) {
  TSpeedButton button(nullptr);
  QImage strip = Strip(16, 16, {kRed, kBlue});
  LoadSpeedButtonGlyph(&button, &strip);
  EXPECT_EQ(button.NumGlyphs(), 2);
  // Overwriting the source shows that the button does not go on reading the caller's bitmap; it
  // would be black at (5, 5) otherwise.
  strip.fill(Qt::black);
  EXPECT_EQ(Opaque(button.Glyph(), 5, 5), kRed);
  // The first glyph shows, the second when disabled; the bottom-left colour is transparent.
  const QImage normal = button.icon().pixmap(QSize(16, 16)).toImage();
  const QImage disabled = button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
  EXPECT_EQ(Opaque(normal, 5, 5), kRed);
  EXPECT_TRUE(Transparent(normal, 0, 15));
  // This is pixel (16 + 5, 5) of the strip, inside its second glyph.
  EXPECT_EQ(Opaque(disabled, 5, 5), kBlue);

  // Nothing without a bitmap; at most four glyphs.
  LoadSpeedButtonGlyph(&button, nullptr);
  EXPECT_EQ(Opaque(button.Glyph(), 5, 5), kRed);
  // 80 / 16 would be five glyphs, one more than the button takes.
  const QImage wide = Strip(16, 16, {kRed, kBlue, kRed, kBlue, kRed});
  LoadSpeedButtonGlyph(&button, &wide);
  EXPECT_EQ(button.NumGlyphs(), 4);
}

TEST(GlyphTest, MenuItemBitmapIsTransparentAndReplacesTheImageIndex) {
  TMenuItem item(nullptr);
  // Set first, so the test can tell a call without a bitmap, which leaves 3, from one with a
  // bitmap, which resets the index to -1.
  item.SetImageIndex(3);
  LoadMenuItemBitmap(&item, nullptr);
  EXPECT_EQ(item.ImageIndex(), 3);
  const QImage bitmap = Strip(16, 16, {kYellow});
  LoadMenuItemBitmap(&item, &bitmap);
  EXPECT_EQ(item.ImageIndex(), -1);
  // The stored bitmap keeps its green corner. Transparency is applied only when the action's icon
  // is made.
  EXPECT_EQ(item.Bitmap(), bitmap);
  EXPECT_TRUE(item.BitmapTransparent());
  const QImage icon = item.MenuAction()->icon().pixmap(QSize(16, 16)).toImage();
  EXPECT_EQ(Opaque(icon, 5, 5), kYellow);
  EXPECT_TRUE(Transparent(icon, 0, 15));
}

TEST(ImageListTest, AddImageToListTakesTheGlyphsOfAStrip) {
  // The second list starts at another size, so that taking over 16 x 16 can be seen.
  TImageList list(nullptr, 16, 16), second(nullptr, 8, 8);
  // Without a bitmap the result is -1 and nothing is added.
  EXPECT_EQ(AddImageToList(&list, nullptr, &second, -1), -1);
  EXPECT_EQ(list.Count(), 0);

  const QImage strip = Strip(16, 16, {kRed, kBlue});
  EXPECT_EQ(AddImageToList(&list, &strip, &second, -1), 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(Opaque(list.Image(0), 5, 5), kRed);
  EXPECT_TRUE(Transparent(list.Image(0), 0, 15));
  // The second list takes the list's size and the second glyph.
  EXPECT_EQ(second.Width(), 16);
  ASSERT_EQ(second.Count(), 1);
  EXPECT_EQ(Opaque(second.Image(0), 5, 5), kBlue);

  // With an index the images are replaced; a single glyph serves both lists.
  const QImage single = Strip(16, 16, {kYellow});
  EXPECT_EQ(AddImageToList(&list, &single, &second, 0), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(Opaque(list.Image(0), 5, 5), kYellow);
  EXPECT_EQ(Opaque(second.Image(0), 5, 5), kYellow);
  // Index -1 appends and gives the new position, here 1 after the image at 0. The second list may
  // be null.
  EXPECT_EQ(AddImageToList(&list, &single, nullptr, -1), 1);
}

TEST(ImageListTest, GlyphsAreFittedAndCentred) {
  TImageList list(nullptr, 16, 16);
  // 32 x 32: scaled to 16 x 16, its yellow top-left quarter with it.
  QImage large = Strip(32, 32, {kRed});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) large.setPixel(x, y, kYellow);
  // Strip left this corner green. Painting it red makes the glyph's main colour the transparent
  // one, so the scaled image has a yellow quarter of 8 x 8 and is clear elsewhere.
  large.setPixel(0, 31, kRed);
  const QImage& scaled = list.Image(AddImageToList(&list, &large, nullptr, -1));
  EXPECT_EQ(Opaque(scaled, 2, 2), kYellow);
  EXPECT_TRUE(Transparent(scaled, 12, 12));  // red is the transparent colour

  // 30 x 20 is wider than tall: 16 wide, 16 * 20 / 30 = 10 high, 3 from the top.
  const QImage wide = Strip(30, 20, {kBlue});
  const QImage fitted = list.Image(AddImageToList(&list, &wide, nullptr, -1));
  EXPECT_TRUE(Transparent(fitted, 8, 2));
  EXPECT_EQ(Opaque(fitted, 8, 3), kBlue);
  EXPECT_EQ(Opaque(fitted, 8, 12), kBlue);
  EXPECT_TRUE(Transparent(fitted, 8, 13));

  // 8 x 16 fits: drawn unscaled, 4 from the left.
  const QImage narrow = Strip(8, 16, {kRed});
  const QImage centred = list.Image(AddImageToList(&list, &narrow, nullptr, -1));
  EXPECT_TRUE(Transparent(centred, 3, 8));
  EXPECT_EQ(Opaque(centred, 4, 8), kRed);
  EXPECT_EQ(Opaque(centred, 11, 8), kRed);
  EXPECT_TRUE(Transparent(centred, 12, 8));
}

TEST(ImageListTest, MonochromeBitmapsAreTransparentWhereWhite) {
  QImage mono(16, 16, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.fill(0);
  // The right half becomes white and the left stays black. The bottom-left pixel is therefore
  // black, and the rule used for coloured bitmaps would clear the wrong half.
  for (int x = 8; x < 16; ++x)
    for (int y = 0; y < 16; ++y) mono.setPixel(x, y, 1);
  TImageList list(nullptr, 16, 16);
  const QImage image = list.Image(AddImageToList(&list, &mono, nullptr, -1));
  EXPECT_EQ(Opaque(image, 0, 15), qRgb(0, 0, 0));  // black, though it is the bottom-left pixel
  EXPECT_TRUE(Transparent(image, 12, 4));
}

TEST(ClassTest, ClassTestsGoByName) {
  // Two descriptors of one name stand for two modules' copies of a class.
  static const TClass copyA("TSharedThing", &TObject::StaticClass());
  static const TClass copyB("TSharedThing", &Exception::StaticClass());
  static const TClass childOfA("TChildThing", &copyA);
  static const TClass lowerCase("tsharedthing", &TObject::StaticClass());
  struct Case {
    const TClass* classType;
    const TClass* ancestor;
    bool result;
  };
  // A class counts as a child of itself, an ancestor is not a child of its descendant, and null on
  // either side gives false.
  const Case cases[] = {
      {&childOfA, &copyB, true},
      {&childOfA, &lowerCase, true},
      {&copyA, &copyA, true},
      {&copyA, &childOfA, false},
      {&EOleException::StaticClass(), &EOleSysError::StaticClass(), true},
      {&EAbort::StaticClass(), &EConvertError::StaticClass(), false},
      {&copyA, nullptr, false},
      {nullptr, &copyA, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsChildOf(c.classType, c.ancestor), c.result)
        << (c.classType ? c.classType->Name() : "nil") << " " << (c.ancestor ? c.ancestor->Name() : "nil");
  const EOleException error(QStringLiteral("x"), E_FAIL);
  EXPECT_TRUE(IsA(&error, &EOleError::StaticClass()));
  EXPECT_FALSE(IsA(&error, &EAbort::StaticClass()));
  EXPECT_FALSE(IsA(nullptr, &TObject::StaticClass()));
}

TEST(SilentExceptionTest, AbortsAndTheSilentCodeAreSilent) {
  EXPECT_EQ(GetSilentExceptionErrorCode(), HRESULT(0x80400000));
  struct Case {
    std::shared_ptr<Exception> error;
    std::exception_ptr thrown;  // the same exception as caught
    bool silent;
  };
  // The generic parameter keeps the concrete exception type. With a parameter of type Exception
  // both copies would be sliced to the base class, and the tests by class would see the wrong one.
  auto make = [](auto error, bool silent) {
    return Case{std::make_shared<decltype(error)>(error), std::make_exception_ptr(error), silent};
  };
  // Silence comes from descending from EAbort or from carrying the silent code. The same
  // EOleException is silent with that code and not with E_FAIL.
  const Case cases[] = {
      make(EAbort(), true),
      make(ETestAbort(QStringLiteral("derived")), true),
      make(EOleSysError(QStringLiteral("s"), HRESULT(0x80400000)), true),
      make(EOleException(QStringLiteral("s"), HRESULT(0x80400000)), true),
      make(EOleException(QStringLiteral("o"), E_FAIL), false),
      make(EConvertError(QStringLiteral("c")), false),
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSilentException(*c.error), c.silent) << c.error->ClassName().toStdString();
    // The routine and the platform's test of a caught exception agree.
    EXPECT_EQ(IsSilentException(c.thrown), c.silent) << c.error->ClassName().toStdString();
  }
  EXPECT_TRUE(IsSilentExceptionClass(&ETestAbort::StaticClass()));
  EXPECT_TRUE(IsSilentExceptionClass(&EAbort::StaticClass()));
  EXPECT_FALSE(IsSilentExceptionClass(&EOleException::StaticClass()));  // a COM error is silent by its code only
  EXPECT_FALSE(IsSilentExceptionClass(nullptr));
}

TEST(CheckClassResourceTest, EveryClassUpToTheStopClassNeedsItsResource) {
  std::vector<TModalDialog> shown;
  // Records each dialog and answers it at once, so the test does not wait for a user.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog);
    return mrOk;
  });
  // Both registered classes pass, and the walk ends at the stop class before reaching TForm. In
  // the next call the class is its own stop class and is the only one checked.
  CheckClassResource(&TTestForm::StaticClass(), &TTestBaseForm::StaticClass());
  CheckClassResource(&TTestBaseForm::StaticClass(), &TTestBaseForm::StaticClass());
  EXPECT_TRUE(shown.empty());

  // TForm's code is the component library's, whichever module made its descriptor.
  const QString library = QFileInfo(ModuleFilePath(LibraryModule())).fileName();
  // An empty name would make the expected text look like that of a class without a module.
  ASSERT_FALSE(library.isEmpty());
  struct Case {
    const TClass* classType;
    const TClass* stopClass;
    const TClass* reported;
    QString message;
  };
  // With no reported class the message names the class passed in. In the second case TTestForm and
  // TTestBaseForm have their resources and TForm fails, so the message names the reported class
  // first and TForm as the one lacking a resource.
  const Case cases[] = {
      {&TTestBareForm::StaticClass(), &TTestBaseForm::StaticClass(), nullptr,
       "Error creating instance of: TTestBareForm\r\rDFM resource could not be found for class TTestBareForm\r"
       "in module test_foundation or in its resource dll"},
      // The stop class is checked too; the reported class names what was created.
      {&TTestForm::StaticClass(), &TForm::StaticClass(), &TTestBareForm::StaticClass(),
       "Error creating instance of: TTestBareForm\r\rDFM resource could not be found for class TForm\r"
       "in module " + library + " or in its resource dll"},
      // A class of no known module has no resource.
      {&TObject::StaticClass(), &TObject::StaticClass(), nullptr,
       "Error creating instance of: TObject\r\rDFM resource could not be found for class TObject\r"
       "in module  or in its resource dll"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the size check below proves exactly one dialog per error.
    shown.clear();
    try {
      CheckClassResource(c.classType, c.stopClass, c.reported);
      ADD_FAILURE() << "no error for " << c.classType->Name();
    } catch (const EOVDfmResourceNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
      // Must stop the test on failure, since the next lines index shown[0].
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Text, e.Message());
      EXPECT_EQ(shown[0].Caption, QCoreApplication::applicationName());
      ASSERT_TRUE(shown[0].Window);
    }
  }
}
