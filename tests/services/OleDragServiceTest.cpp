// The OLE drag service with extension doubles, and the MIME data a drag
// makes of its answer.

#include <QtCore/QMimeData>
#include <memory>

#include "platform/os/OVDragData_O.h"
#include "platform/vcl/Clipbrd.h"
#include "services/oledrag/OVOleDragService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// Answers what it is given and counts the questions.
class TExtensionDouble : public TImplements<TInterfacedObject, IOVOleDragExtension> {
  OV_CLASS(TExtensionDouble, TInterfacedObject)
 public:
  // Counts the question before it may fail, and accepts exactly one class name. Setting DragClass
  // to a name no test asks for makes an extension that refuses.
  bool CanDrag(const QString&, const QString& className) override {
    ++CanDragCalls;
    if (Fails) throw Exception(QStringLiteral("extension failed"));
    return className == DragClass;
  }
  // Hands out Data and Formats as the test set them, matching or not. Left alone, both are Empty,
  // which stands for an extension with nothing to add.
  void GetDragData(const QString&, const QString&, int32_t, const QString& tableName, const QString&,
                   const OleVariant&, const QString&, OleVariant& data, OleVariant& formats) override {
    ++GetDragDataCalls;
    if (Fails) throw Exception(QStringLiteral("extension failed"));
    LastTable = tableName;
    data = Data;
    formats = Formats;
  }
  QString DragClass = QStringLiteral("TOVDBEdit");
  OleVariant Data, Formats;
  bool Fails = false;
  int CanDragCalls = 0, GetDragDataCalls = 0;
  QString LastTable;
};

// Walks from the low to the high bound, both inclusive, so it does not assume that the array
// starts at 0.
std::vector<OleVariant> Elements(const OleVariant& array) {
  std::vector<OleVariant> items;
  for (int32_t i = array.ArrayLowBound(); i <= array.ArrayHighBound(); ++i) items.push_back(array.GetElement(i));
  return items;
}

// The formats are registered by name at start-up, so the tests compare with these variables rather
// than fixed numbers. They are widened to int32_t wherever they go into a variant.
const uint16_t FirstFormat = RegisterClipboardFormat(QStringLiteral("Drag Test First"));
const uint16_t SecondFormat = RegisterClipboardFormat(QStringLiteral("Drag Test Second"));
}  // namespace

class OleDragServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    manager = Init(new TOVOleDragService);
  }
  // Asks for one fixed control, passing its value both as the number 42 and as the text "42". It
  // is the text that leads the resulting data. Its class is the one TExtensionDouble accepts by
  // default.
  void Drag(OleVariant& data, OleVariant& formats) {
    manager->GetDragData(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit"), 7, QStringLiteral("BOSite"),
                         QStringLiteral("Id"), 42, QStringLiteral("42"), data, formats);
  }

  ComPtr<IOVOleDragManager> manager;
};

TEST_F(OleDragServiceTest, WithoutExtensionsNothingDragsAndTheDataIsTheText) {
  EXPECT_FALSE(manager->Get_Enabled());
  EXPECT_FALSE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  OleVariant data, formats;
  Drag(data, formats);
  ASSERT_TRUE(data.IsArray());
  EXPECT_EQ(data.ArrayLowBound(), 0);
  // Data and formats are parallel arrays: element i of one describes element i of the other. The
  // control's text is element 0 with format 1, which becomes text/plain on the MIME data.
  EXPECT_EQ(Elements(data), std::vector<OleVariant>{OleVariant(QStringLiteral("42"))});
  EXPECT_EQ(data.GetElement(0).VarType(), varOleStr);
  EXPECT_EQ(Elements(formats), std::vector<OleVariant>{OleVariant(1)});

  std::unique_ptr<QMimeData> mime(MimeDataOfDragData(data, formats));
  EXPECT_EQ(mime->formats(), QStringList{QStringLiteral("text/plain")});
  EXPECT_EQ(mime->text(), QStringLiteral("42"));
}

TEST_F(OleDragServiceTest, ItemsOfEveryExtensionFollowTheTextInOrder) {
  ComPtr<TExtensionDouble> arrays(new TExtensionDouble), single(new TExtensionDouble), silent(new TExtensionDouble);
  arrays->Data = VarArrayOf({QStringLiteral("first"), QStringLiteral("second")});
  arrays->Formats = VarArrayOf({int32_t(FirstFormat), int32_t(SecondFormat)});
  // An extension may answer with a single value and a single format instead of arrays; they count
  // as one item.
  single->Data = QStringLiteral("third");
  single->Formats = int32_t(SecondFormat);
  manager->RegisterExtension(arrays.get());
  manager->RegisterExtension(silent.get());  // answers Empty: adds nothing
  manager->RegisterExtension(single.get());

  OleVariant data, formats;
  Drag(data, formats);
  // The text comes first, then the items in order of registration. "third" keeps its place
  // although its format has already been used by "second".
  EXPECT_EQ(Elements(data), (std::vector<OleVariant>{QStringLiteral("42"), QStringLiteral("first"),
                                                     QStringLiteral("second"), QStringLiteral("third")}));
  EXPECT_EQ(Elements(formats), (std::vector<OleVariant>{1, int32_t(FirstFormat), int32_t(SecondFormat),
                                                        int32_t(SecondFormat)}));
  EXPECT_EQ(arrays->LastTable, QStringLiteral("BOSite"));

  // On the MIME data a format given twice keeps its first value.
  std::unique_ptr<QMimeData> mime(MimeDataOfDragData(data, formats));
  EXPECT_EQ(mime->text(), QStringLiteral("42"));
  EXPECT_EQ(mime->data(ClipboardFormatMimeType(FirstFormat)), QByteArray("first"));
  EXPECT_EQ(mime->data(ClipboardFormatMimeType(SecondFormat)), QByteArray("second"));
  // Four items make three formats, since "third" shares its format with "second" and is left out.
  EXPECT_EQ(mime->formats().size(), 3);
}

TEST_F(OleDragServiceTest, AnExtensionRegisteredTwiceIsAskedTwiceAndUnregisteredOnceAtATime) {
  ComPtr<TExtensionDouble> extension(new TExtensionDouble), stranger(new TExtensionDouble);
  // Refusing matters here: an extension that accepted would end the search at once, and its second
  // registration would not be asked.
  extension->DragClass = QStringLiteral("none");
  manager->RegisterExtension(extension.get());
  manager->RegisterExtension(extension.get());
  EXPECT_FALSE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  EXPECT_EQ(extension->CanDragCalls, 2);

  // Removes one of the two registrations, so the next question raises the count by one, from 2 to
  // 3. After the second removal it stays at 3.
  manager->UnregisterExtension(extension.get());
  manager->UnregisterExtension(stranger.get());  // not registered: ignored
  EXPECT_FALSE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  EXPECT_EQ(extension->CanDragCalls, 3);
  manager->UnregisterExtension(extension.get());
  EXPECT_FALSE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  EXPECT_EQ(extension->CanDragCalls, 3);
}

TEST_F(OleDragServiceTest, TheFirstExtensionThatTakesPartAnswersWhateverTheSwitch) {
  ComPtr<TExtensionDouble> refuses(new TExtensionDouble), accepts(new TExtensionDouble), later(new TExtensionDouble);
  refuses->DragClass = QStringLiteral("none");
  for (TExtensionDouble* extension : {refuses.get(), accepts.get(), later.get()}) manager->RegisterExtension(extension);
  manager->Set_Enabled(true);
  EXPECT_TRUE(manager->Get_Enabled());
  // The switch is only stored and read back. CanDrag below still answers true while it is off.
  manager->Set_Enabled(false);
  EXPECT_FALSE(manager->Get_Enabled());
  EXPECT_TRUE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  // The search stopped at `accepts`, the second of the three, so the last one was not asked.
  EXPECT_EQ(later->CanDragCalls, 0);
  // No extension takes this class, so this call has to ask all three before it answers false.
  EXPECT_FALSE(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBGrid")));
  OleVariant data, formats;
  Drag(data, formats);
  // The doubles answer Empty, so the text at index 0 is the only item.
  EXPECT_EQ(data.ArrayHighBound(), 0);
  // Unlike CanDrag, collecting the data does not stop at an extension that takes part: the last
  // one is asked as well.
  EXPECT_EQ(later->GetDragDataCalls, 1);
}

TEST_F(OleDragServiceTest, AFailingOrMismatchedExtensionEndsTheCallWithAnError) {
  ComPtr<TExtensionDouble> extension(new TExtensionDouble);
  manager->RegisterExtension(extension.get());
  extension->Data = VarArrayOf({QStringLiteral("first"), QStringLiteral("second")});
  // Two items with one format cannot be paired, so the whole call fails instead of dropping the
  // second item.
  extension->Formats = VarArrayOf({int32_t(FirstFormat)});
  OleVariant data, formats;
  EXPECT_THROW(Drag(data, formats), EOleException);
  // Now the extension itself throws, in both methods. The caller sees an EOleException, not the
  // exception type the extension raised.
  extension->Fails = true;
  EXPECT_THROW(manager->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")), EOleException);
  EXPECT_THROW(Drag(data, formats), EOleException);
}

TEST(DragMimeDataTest, UnknownFormatsAndMismatchedArraysAreRefused) {
  // The format number has no registered name here, so no MIME type can be given for it.
  EXPECT_THROW(MimeDataOfDragData(VarArrayOf({QStringLiteral("x")}), VarArrayOf({0xBFFF})), EInvalidArgument);
  EXPECT_THROW(MimeDataOfDragData(VarArrayOf({QStringLiteral("x"), QStringLiteral("y")}), VarArrayOf({1})),
               EInvalidArgument);
  // Single values work without arrays around them, as in an extension's answer. The caller owns
  // the returned object, hence the unique_ptr.
  std::unique_ptr<QMimeData> single(MimeDataOfDragData(QStringLiteral("link"), int32_t(FirstFormat)));
  EXPECT_EQ(single->data(ClipboardFormatMimeType(FirstFormat)), QByteArray("link"));
  // Empty on both sides is no error: the result is an object without formats, not null.
  std::unique_ptr<QMimeData> empty(MimeDataOfDragData(OleVariant(), OleVariant()));
  EXPECT_TRUE(empty->formats().isEmpty());
}
