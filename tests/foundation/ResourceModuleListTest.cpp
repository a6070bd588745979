#include <gtest/gtest.h>

#include <QtCore/QLibrary>
#include <QtCore/QLocale>
#include <QtGui/QImage>

#include "foundation/OVResourceModuleList_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringLists.h"

// This program (M, with resources of its own) links the component library
// (L, with its string table) and loads modules A, B and C; A has a German
// language module, so the resource modules are M, L, A_de, B and C.
class ResourceModuleListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("OV_PROGRAM_DIR", OV_TEST_PROGRAM_DIR);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"A", "B", "C"}) {
      auto* library = new QLibrary(QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModule%1.so").arg(QLatin1String(name)));
      ASSERT_TRUE(library->load()) << library->errorString().toStdString();
      libraries().push_back(library);
    }
  }
  static void TearDownTestSuite() {
    for (QLibrary* library : libraries()) {
      library->unload();
      delete library;
    }
    libraries().clear();
    QLocale::setDefault(QLocale::c());
  }
  static std::vector<QLibrary*>& libraries() {
    static std::vector<QLibrary*> list;
    return list;
  }

  // The modules by name, in load order.
  static HMODULE Module(const char* name) {
    for (HMODULE module : EnumModules())
      if (ModuleName(module) == QLatin1String(name)) return module;
    return 0;
  }

  static std::vector<QString> View(const TOVResourceModuleList& list) {
    std::vector<QString> names;
    for (int32_t i = 0; i < list.GetCount(); ++i) names.push_back(ModuleName(list.GetResourceModule(i)));
    return names;
  }

  HMODULE M = MainInstance();
  HMODULE L = Module("OVOrvane20");
  HMODULE A = Module("OVTestModuleA");
  HMODULE B = Module("OVTestModuleB");
  HMODULE C = Module("OVTestModuleC");
  HMODULE A_de = FindResourceHInstance(A);
};

TEST_F(ResourceModuleListTest, ModulesRegisterWhenLoadedWithTheirLanguageModule) {
  EXPECT_EQ(ModuleName(M), QStringLiteral("test_foundation"));
  ASSERT_NE(A, 0u);
  ASSERT_NE(B, 0u);
  ASSERT_NE(C, 0u);
  EXPECT_NE(A_de, A);
  EXPECT_EQ(ModuleName(A_de), QStringLiteral("OVTestModuleA_de"));
  EXPECT_EQ(FindResourceHInstance(B), B);
  ASSERT_NE(L, 0u);
  EXPECT_EQ(LibraryModule(), L);
  EXPECT_EQ(EnumResourceModules(), (std::vector<HMODULE>{M, L, A_de, B, C}));

  // Unloading takes a module and its language module out of the list.
  QLibrary& libraryC = *libraries()[2];
  ASSERT_TRUE(libraryC.unload());
  EXPECT_EQ(Module("OVTestModuleC"), 0u);
  EXPECT_EQ(ModuleFilePath(C), QString());
  ASSERT_TRUE(libraryC.load());
}

TEST_F(ResourceModuleListTest, ViewOrderFollowsThePrimaryModule) {
  TOVResourceModuleList list;
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.MainResourceModule(), M);
  const QString m = QStringLiteral("test_foundation"), l = QStringLiteral("OVOrvane20"),
                a = QStringLiteral("OVTestModuleA_de"),
                b = QStringLiteral("OVTestModuleB"), c = QStringLiteral("OVTestModuleC");
  struct Case {
    HMODULE primary;
    std::vector<QString> view;
  };
  const Case cases[] = {
      {0, {m, l, a, b, c}},
      {B, {b, m, l, a, c}},
      {M, {m, l, a, b, c}},
      {C, {c, m, l, a, b}},
      {0, {m, l, a, b, c}},  // 0 restores the list order
      // A is not listed (its language module is): it takes position 0 and hides M.
      {A, {QStringLiteral("OVTestModuleA"), l, a, b, c}},
  };
  for (const Case& test : cases) {
    list.SetPrimaryResourceModule(test.primary);
    EXPECT_EQ(View(list), test.view) << "primary " << ModuleName(test.primary).toStdString();
    EXPECT_EQ(list.GetCount(), 5);
  }
  // Loading a module later is seen after Refresh only; the primary module stays.
  list.SetPrimaryResourceModule(B);
  QLibrary& libraryC = *libraries()[2];
  ASSERT_TRUE(libraryC.unload());
  EXPECT_EQ(list.GetCount(), 5);
  list.Refresh();
  EXPECT_EQ(View(list), (std::vector<QString>{b, m, l, a}));
  ASSERT_TRUE(libraryC.load());
  list.Refresh();
  EXPECT_EQ(View(list), (std::vector<QString>{b, m, l, a, c}));
}

TEST_F(ResourceModuleListTest, AddResourceModuleSkipsOnlyTheMainResourceModule) {
  TOVResourceModuleList list;
  list.AddResourceModule(M);
  EXPECT_EQ(list.GetCount(), 5);
  list.AddResourceModule(B);
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetResourceModule(5), B);
  EXPECT_THROW(list.GetResourceModule(6), EListError);
}

TEST_F(ResourceModuleListTest, FileNamesOfViewPositions) {
  TOVResourceModuleList list;
  EXPECT_EQ(list.GetFileName(0), QStringLiteral("test_foundation"));
  EXPECT_EQ(list.GetFileName(1), QStringLiteral("libOVOrvane20.so"));
  EXPECT_EQ(list.GetFileName(2), QStringLiteral("OVTestModuleA_de.rcc"));
  EXPECT_EQ(list.GetFileNameWithPath(2), QStringLiteral(OV_TEST_PROGRAM_DIR "/lang/OVTestModuleA_de.rcc"));
  EXPECT_EQ(list.GetFileNameWithPath(3), QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModuleB.so"));
  EXPECT_EQ(GetModuleFileNameWithPath(CInvalidHInstance), QString());
  EXPECT_EQ(GetModuleFileName(CInvalidHInstance), QString());
}

TEST_F(ResourceModuleListTest, GetModuleMapsResourceModulesBackToTheirModules) {
  EXPECT_EQ(GetModule(A_de), A);  // a language module: the module it serves
  EXPECT_EQ(GetModule(B), B);     // no language module: the module itself
  EXPECT_EQ(GetModule(A), 0u);    // A's resources come from A_de
  EXPECT_EQ(GetModule(CInvalidHInstance), 0u);
  EXPECT_EQ(GetModule(0x7FFFFFFF), 0u);
  EXPECT_EQ(GetResourceModuleFileName(A_de), QStringLiteral("libOVTestModuleA.so"));
  EXPECT_EQ(GetResourceModuleFileNameWithPath(B), QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModuleB.so"));
  EXPECT_EQ(GetResourceModuleFileName(A), QString());
}

TEST_F(ResourceModuleListTest, LoadBitmapTakesTheFirstModuleThatHasIt) {
  TOVResourceModuleList list;
  struct Case {
    HMODULE primary;
    const char* name;
    int width;  // each test bitmap has its own size
  };
  const Case cases[] = {
      {0, "COVBMP_MAIN", 2},     // M, first
      {0, "COVBMP_SHARED", 3},   // A's, reached through its language module
      {0, "covbmp_shared", 3},   // names ignore case
      {0, "COVBMP_GERMAN", 7},   // the language module's own
      {0, "COVBMP_ONLYB", 5},    // only the third module of the view has it
      {B, "COVBMP_SHARED", 4},   // the primary module first
      {B, "COVBMP_EMPTY", 6},    // B's before A's empty one
  };
  for (const Case& test : cases) {
    list.SetPrimaryResourceModule(test.primary);
    std::unique_ptr<QImage> image = list.LoadBitmap(QLatin1String(test.name));
    ASSERT_TRUE(image) << test.name;
    EXPECT_EQ(image->width(), test.width) << test.name;
  }
  list.SetPrimaryResourceModule(0);
  EXPECT_EQ(list.LoadBitmap(QString()), nullptr);
  // A's empty bitmap ends the search though B has one of that name.
  try {
    list.LoadBitmap(QStringLiteral("COVBMP_EMPTY"));
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TOVResourceModuleList: Bitmap 'COVBMP_EMPTY' not found in any resource module."));
  }
  EXPECT_THROW(list.LoadBitmap(QStringLiteral("COVBMP_NONE")), EResNotFound);
  // Any other error reaches the caller.
  EXPECT_THROW(list.LoadBitmap(QStringLiteral("COVBMP_BROKEN")), EInvalidGraphic);
}

TEST_F(ResourceModuleListTest, LoadStringTakesTheFirstNonEmptyString) {
  TOVResourceModuleList list;
  struct Case {
    HMODULE primary;
    int32_t id;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, "main text"},       {B, 100, "B text"},           {A_de, 100, "A Deutsch"},
      {A, 100, "A text"},          {0, 301, "nur A deutsch"},    {0, 300, "A only"},  // falls back to A's table
      {0, 700, "C only"},          {0, 500, "line one\nline two"},
  };
  for (const Case& test : cases) {
    list.SetPrimaryResourceModule(test.primary);
    QString text;
    EXPECT_TRUE(list.LoadString(test.id, text)) << test.id;
    EXPECT_EQ(text, QString::fromUtf8(test.text)) << test.id;
  }
  QString text = QStringLiteral("untouched");
  EXPECT_FALSE(list.LoadString(999, text));
  EXPECT_EQ(text, QStringLiteral("untouched"));
  // The platform's buffer cuts long strings to 1023 characters.
  ASSERT_TRUE(list.LoadString(800, text));
  EXPECT_EQ(text, QString(1023, u'x'));
}

TEST_F(ResourceModuleListTest, ResourceNamesOfAModule) {
  std::unique_ptr<TStringList> strings = GetResourceModuleResourceNames(B, RT_STRING);
  ASSERT_TRUE(strings);
  ASSERT_EQ(strings->Count(), 4);
  const std::pair<const char*, int32_t> expected[] = {{"B text", 100}, {"First", 14601}, {"Second", 14602}, {"Third", 14603}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(strings->Strings(i), QLatin1String(expected[i].first));
    EXPECT_EQ(ResourceNameId(*strings, i), expected[i].second);
  }

  std::unique_ptr<TStringList> bitmaps = GetResourceModuleResourceNames(B, RT_BITMAP);
  ASSERT_TRUE(bitmaps);
  EXPECT_EQ(bitmaps->CommaText(), QStringLiteral("COVBMP_EMPTY,COVBMP_ONLYB,COVBMP_SHARED"));
  std::unique_ptr<TStringList> version = GetResourceModuleResourceNames(B, RT_VERSION);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->Text(), QStringLiteral("$0001\n"));
  EXPECT_EQ(GetResourceModuleResourceNames(B, RT_RCDATA), nullptr);
  EXPECT_EQ(GetResourceModuleResourceNames(CInvalidHInstance, RT_STRING), nullptr);
}

TEST_F(ResourceModuleListTest, FormResourcesAreFoundThroughTheModuleOfTheirClass) {
  const auto classOf = reinterpret_cast<const TClass* (*)()>(libraries()[0]->resolve("OVTestModuleAFormClass"));
  const auto bareClassOf = reinterpret_cast<const TClass* (*)()>(libraries()[0]->resolve("OVTestModuleABareFormClass"));
  ASSERT_TRUE(classOf && bareClassOf);
  const TClass* formClass = classOf();
  const TClass* bareClass = bareClassOf();
  EXPECT_EQ(FindClassHInstance(*formClass), A);
  EXPECT_EQ(FindClassHInstance(*bareClass), A);
  EXPECT_EQ(FindClassHInstance(TObject::StaticClass()), 0u);  // the core library is no registered module
  // The library's classes are the library's, though this program made their descriptors.
  EXPECT_EQ(FindClassHInstance(TForm::StaticClass()), LibraryModule());

  // The builder is found by the class.
  const TFormResourceBuilder builder = FindFormResource(*formClass);
  ASSERT_TRUE(builder);
  TComponent built(nullptr);
  builder(built);
  EXPECT_EQ(built.Name(), QStringLiteral("BuiltInModuleA"));
  EXPECT_FALSE(FindFormResource(*bareClass));
  EXPECT_TRUE(IsChildOf(bareClass, &TForm::StaticClass()));

  std::vector<QString> shown;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return mrOk;
  });
  CheckClassResource(formClass, formClass);
  EXPECT_TRUE(shown.empty());
  try {
    CheckClassResource(bareClass, formClass);
    ADD_FAILURE() << "no error";
  } catch (const EOVDfmResourceNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error creating instance of: TModuleABareForm\r\rDFM resource could not be found "
                                          "for class TModuleABareForm\rin module libOVTestModuleA.so or in its resource dll"));
    EXPECT_EQ(shown, std::vector<QString>{e.Message()});
  }
}
