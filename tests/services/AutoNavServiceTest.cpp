// The auto-navigation service over plug-in and verb doubles whose form
// classes declare their required keys; masters are stand-alone data inner objects.

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "framework/OVDataInnerObject_O.h"
#include "services/autonav/OVAutoNavService_CO.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

// Form classes that declare keys; only their class operations are used.
struct TSiteDetail : TOVMasterDetailAppletForm {
  OV_CLASS(TSiteDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  // Two images, split by StartNewImage. The first asks for exactly one BOSite.Id entry; the second
  // asks for both keys with a count of 0, which accepts one entry or several but not a missing
  // key.
  static void RequiredKeys(TOVRequiredKeysList& list) {
    list.Add(QStringLiteral("BOSite.Id"), 1);
    // These values come back in the row, counted from column 0: 12 and sitePV in columns 3 and 4,
    // 3 in column 5, the two flags in columns 6 and 10. The number 10021 is a message id, so the
    // caption reads "message 10021".
    list.AddEx(OleVariant(int32_t(12)), QStringLiteral("sitePV"), 10021, 3, true, false);
    list.StartNewImage();
    list.Add(QStringLiteral("BOItem.Id"), 0);
    list.Add(QStringLiteral("BOSite.Id"), 0);
    // A caption given as text goes into the row as it stands, without a message lookup.
    list.AddEx(OleVariant(int32_t(0)), QString(), QStringLiteral("Item at site"), 5, false, true);
  }
};
struct TPairDetail : TOVMasterDetailAppletForm {
  OV_CLASS(TPairDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    list.Add(QStringLiteral("BOItem.Id"), 2);
    // An empty key asks for nothing: the image still matches a context that has just its two
    // BOItem.Id entries and others.
    list.Add(QString(), 0);
  }
};
// Declares nothing: the base's empty declaration.
struct TNoKeysDetail : TOVMasterDetailAppletForm {
  OV_CLASS(TNoKeysDetail, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
};
// Not a master-detail applet: never asked, whatever it declares.
struct TPlainApplet : TOVContainedForm {
  OV_CLASS(TPlainApplet, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // The test contexts do carry this key, so a V-plain row would turn up if the service asked this
  // class.
  static void RequiredKeys(TOVRequiredKeysList& list) { list.Add(QStringLiteral("BOSite.Id"), 0); }
};

// Name and hint are built from the GUID, so the texts of a row tell which verb it came from. The
// type defaults to 1, the kind that gets registered; the one verb made with type 0 has to be left
// out.
class TNavVerb : public TVerbDouble {
  OV_CLASS(TNavVerb, TVerbDouble)
 public:
  TNavVerb(const QString& guid, int32_t formClass, int32_t type = 1) : TVerbDouble(guid), FormClass(formClass), Type(type) {}
  int32_t Get_FormClass() override { return FormClass; }
  int32_t Get_VerbType() override { return Type; }
  QString Get_InvokeName() override { return GUID + QStringLiteral(" name"); }
  QString Get_Hint() override { return GUID + QStringLiteral(" hint"); }
  int32_t FormClass, Type;
};

class TNavBrowser : public TBrowserFormDouble {
  OV_CLASS(TNavBrowser, TBrowserFormDouble)
 public:
  using TBrowserFormDouble::TBrowserFormDouble;
  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }
  // The class is already given as a number here, so 12 comes back as 12 and no schema is needed.
  int32_t GetClassID(const OleVariant& objectClass) override { return objectClass.ToInteger(); }
  std::vector<ComPtr<IOVPlugIn>> PlugIns;
};

// GetResMsg puts the id it was asked for into its text, which makes the lookup visible in the
// caption column. The other methods return empty values. The same double also serves as an object
// that is not a master.
class TIntlDouble : public TImplements<TInterfacedObject, IOVIntlService> {
  OV_CLASS(TIntlDouble, TInterfacedObject)
 public:
  QString GetResMsg(int32_t id) override { return QStringLiteral("message %1").arg(id); }
  QString FmtMsg(int32_t, const OleVariant&) override { return {}; }
  double ConvertUTCToDateTime(int32_t) override { return 0; }
  int32_t ConvertDateTimeToUTC(double) override { return 0; }
  double RoundUpToWholeDays(double, double) override { return 0; }
  int32_t SecondsBetween(double, double) override { return 0; }
  double AddSeconds(double, int32_t) override { return 0; }
  QString FmtStr(const QString&, const OleVariant&) override { return {}; }
};

// A master whose context fails on demand.
class TFailingMaster : public TOVDataInnerObject {
  OV_CLASS(TFailingMaster, TOVDataInnerObject)
 public:
  using TOVDataInnerObject::TOVDataInnerObject;
  // The failure code has to come out of GetDetailNavigations as an EOleException, not as an empty
  // result.
  HRESULT Get_KeyCountIncludingNull(const QString&, int32_t&) override { return E_FAIL; }
};

}  // namespace

// The browser with its one plug-in of five verbs and the message service are on the manager before
// the service is initialised. Registration is left to each test, so that one of them can ask for
// navigations before it.
class AutoNavServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    auto* browser = new TNavBrowser(new TServiceManagerDouble::TLookup(Manager.get()));
    Browser = browser;
    Manager->Browser = browser;
    Manager->Extras = {ComPtr<IUnknown>(static_cast<IOVIntlService*>(new TIntlDouble))};
    auto* plugIn = new TPlugInDouble;
    // The order of these calls is the order of the rows: those of V-site come before those of
    // V-pair.
    auto add = [&](const QString& guid, int32_t formClass, int32_t type = 1) {
      plugIn->Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TNavVerb(guid, formClass, type))));
    };
    add(QStringLiteral("V-site"), RegisterContainedFormClass(TOVContainedFormClass::Of<TSiteDetail>()));
    // Has the same form class as V-site, so its type 0 is the one thing that can keep it out.
    add(QStringLiteral("V-service"), RegisterContainedFormClass(TOVContainedFormClass::Of<TSiteDetail>()), 0);
    add(QStringLiteral("V-none"), RegisterContainedFormClass(TOVContainedFormClass::Of<TNoKeysDetail>()));
    add(QStringLiteral("V-plain"), RegisterContainedFormClass(TOVContainedFormClass::Of<TPlainApplet>()));
    add(QStringLiteral("V-pair"), RegisterContainedFormClass(TOVContainedFormClass::Of<TPairDetail>()));
    browser->PlugIns.emplace_back(static_cast<IOVPlugIn*>(plugIn));
    Service = Init(new TOVAutoNavService);
    Nav = ComPtr<IOVService>(static_cast<IOVService*>(Service)).Query<IOVAutoNavService>();
  }
  void TearDown() override {
    // The masters and the browser are let go before the base takes down the manager, through which
    // the browser was given its service lookup.
    Masters.clear();
    Browser.Reset();
    ServiceFixture::TearDown();
  }
  // Builds a master from key and value pairs; a key listed twice becomes two entries, which is how
  // the tests reach a count of 2. T lets a test put in a master that behaves differently.
  template <class T = TOVDataInnerObject>
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    auto* controller = new TOVFormControler(nullptr);
    T* data = new T(controller);
    for (const auto& [key, value] : entries) data->Context().Add(key, 0, value);
    ComPtr<IOVMasterData> master(static_cast<IOVMasterData*>(data));
    // Comes after master has taken its reference, so that the data object is still held when the
    // controller's own reference goes.
    controller->ClearSelfReference();
    Masters.push_back(master);
    return master;
  }
  // Each row as its texts joined by "|".
  static QStringList Rows(const OleVariant& navigations) {
    QStringList rows;
    // An empty variant has no bounds to ask for, so "no navigations" becomes an empty list here.
    if (navigations.IsEmpty()) return rows;
    // Bounds are inclusive: a high bound of 10 in the second dimension means the eleven columns 0
    // to 10.
    EXPECT_EQ(navigations.ArrayHighBound(2), 10);
    for (int32_t r = 0; r <= navigations.ArrayHighBound(1); ++r) {
      QStringList row;
      for (int32_t c = 0; c <= 10; ++c) row << navigations.GetElement(r, c).ToString();
      rows << row.join(QLatin1Char('|'));
    }
    return rows;
  }

  ComPtr<TNavBrowser> Browser;
  TOVAutoNavService* Service = nullptr;
  ComPtr<IOVAutoNavService> Nav;
  std::vector<ComPtr<IOVMasterData>> Masters;  // kept until the test ends
};

// One site and two items satisfy all three images: V-site's first wants one site, its second takes
// any number of both keys, and V-pair wants two items. Column 9 follows the entries found and not
// the image's position: V-pair has a single image and still shows 2.
TEST_F(AutoNavServiceTest, RowsComeInRegistrationThenImageOrderWithTheirElevenColumns) {
  Nav->RegisterDetailApplets();
  EXPECT_EQ(Service->RegisteredCount(), 2);  // not the applet without keys, the plain applet or the service verb
  const OleVariant rows = Nav->GetDetailNavigations(
      Master({{"BOSite.Id", int32_t(4)}, {"BOItem.Id", int32_t(7)}, {"BOItem.Id", int32_t(8)}}).get(), OleVariant::Null());
  EXPECT_EQ(Rows(rows), QStringList({
                            "V-site|message 10021|V-site hint|12|sitePV|3|True|True|True|1|False",
                            "V-site|Item at site|V-site hint|0||5|False|True|True|2|True",
                            "V-pair|V-pair name|V-pair hint|0||5|False|True|True|2|False",
                        }));
}

// The rows follow from the counts. With two sites and one item, V-site's first image fails on its
// count of 1, its second passes with 0, and V-pair fails because it needs two items. The filter
// drops no row: "bosite.id" matches regardless of letter case and covers the first image, while
// the second also needs BOItem.Id and gets False.
TEST_F(AutoNavServiceTest, KeysDecideWhichImagesMatch) {
  Nav->RegisterDetailApplets();
  const struct {
    const char* what;
    std::vector<std::pair<QString, OleVariant>> context;
    OleVariant filter;
    QStringList expected;  // verb GUID, caption, enabled, in key filter of each row
  } cases[] = {
      {"a missing key drops only its image", {{"BOSite.Id", int32_t(1)}}, OleVariant::Null(),
       {"V-site|message 10021|True|True"}},
      {"a count of 1 rejects two entries, 0 takes them",
       {{"BOSite.Id", int32_t(1)}, {"BOSite.Id", int32_t(2)}, {"BOItem.Id", int32_t(3)}}, OleVariant::Null(),
       {"V-site|Item at site|True|True"}},
      {"a count of 2 needs exactly two", {{"BOItem.Id", int32_t(1)}}, OleVariant::Null(), {}},
      {"a null first value disables the row", {{"BOSite.Id", OleVariant::Null()}}, OleVariant::Null(),
       {"V-site|message 10021|False|True"}},
      {"a partial key filter", {{"BOSite.Id", int32_t(1)}, {"BOItem.Id", int32_t(3)}},
       VarArrayOf({OleVariant(QStringLiteral("bosite.id"))}),
       {"V-site|message 10021|True|True", "V-site|Item at site|True|False"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList rows;
    for (const QString& row : Rows(Nav->GetDetailNavigations(Master(c.context).get(), c.filter))) {
      const QStringList columns = row.split(QLatin1Char('|'));
      // Column 7 says whether the row is enabled and column 8 whether its keys are in the filter.
      rows << QStringList({columns[0], columns[1], columns[7], columns[8]}).join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, c.expected);
  }
}

TEST_F(AutoNavServiceTest, NothingQualifyingGivesNoArrayAndAFailingMasterNoResult) {
  // The context would fit V-site, but nothing is registered yet, so the result is an empty
  // variant.
  EXPECT_TRUE(Nav->GetDetailNavigations(Master({{"BOSite.Id", int32_t(1)}}).get(), OleVariant::Null()).IsEmpty());
  Nav->RegisterDetailApplets();
  EXPECT_TRUE(Nav->GetDetailNavigations(Master({{"BOOther.Id", int32_t(1)}}).get(), OleVariant::Null()).IsEmpty());
  EXPECT_THROW(Nav->GetDetailNavigations(Master<TFailingMaster>({}).get(), OleVariant::Null()), EOleException);
  ComPtr<IUnknown> notAMaster(static_cast<IOVIntlService*>(new TIntlDouble));
  EXPECT_THROW(Nav->GetDetailNavigations(notAMaster.get(), OleVariant::Null()), EOleException);
  // Registering again adds to the list instead of replacing it: two applets taken twice make 4.
  Nav->RegisterDetailApplets();
  EXPECT_EQ(Service->RegisteredCount(), 4);
}
