// The top-tier service as the OLE drag service's extension, with the
// server's address and port from the test's own registry.

#include <QtCore/QUrl>

#include "platform/registry/Registry.h"
#include "platform/vcl/SysUtils.h"
#include "services/oledrag/OVOleDragService_CO.h"
#include "services/toptier/OVTopTierService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// Relative to HKEY_LOCAL_MACHINE, the root that WriteTopTier and the missing-settings test select
// before they write or delete this key.
const QString TopTierKey = QStringLiteral("\\Software\\Fennmoor\\Test\\Client\\TopTier");
// Compared character for character with the dialog's text, spelling and trailing line breaks
// included. A case's own error text is appended before WithQtLineBreaks converts the whole.
const QString DefaultsMessage = QStringLiteral("An error occured while getting TopTier infos. Using defaults...\r\r");
}  // namespace

class TDebugTopTierService : public TOVTopTierService {
  OV_CLASS(TDebugTopTierService, TOVTopTierService)
 public:
  // Public so that a test can change the command line between drags. The first entry takes the
  // program name's place, and a switch under test follows it.
  QStringList Arguments{QStringLiteral("OVQuorvin")};

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
};

namespace {

// Creates the key if it is absent; values already stored under other names stay. The ASSERT leaves
// just this helper, so after a failed open the calling test still runs on.
void WriteTopTier(const QList<QPair<QString, QString>>& values) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(TopTierKey, true));
  for (const auto& [name, value] : values) registry.WriteString(name, value);
}
}  // namespace

// Registry values must be written before Load(), because missing settings are reported during it
// and a later AllServiceLoaded does not report them again.
class TopTierServiceTest : public ServiceFixture {
 protected:
  // The drag service, then the top-tier service, both loaded.
  void Load() {
    manager = Init(new TOVOleDragService);
    topTier = Init(new TDebugTopTierService);
    // The top-tier service needs the drag manager by this point: without one, its AllServiceLoaded
    // throws, as the last test shows.
    Manager->AllServiceLoaded();
  }
  // The drag's data and formats past the text.
  std::pair<OleVariant, OleVariant> Drag(const OleVariant& value, const QString& table = QStringLiteral("BOSite"),
                                         const QString& field = QStringLiteral("Id")) {
    OleVariant data, formats;
    manager->GetDragData(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit"), 7, table, field, value,
                         QStringLiteral("text"), data, formats);
    // Element 0 is the text, so a high bound of 0 means that the extension added nothing. The pair
    // is then two empty variants, which the empty-table test looks for.
    if (data.ArrayHighBound() < 1) return {};
    EXPECT_EQ(data.ArrayHighBound(), 1);
    return {data.GetElement(1), formats.GetElement(1)};
  }
  QString Link(const OleVariant& value) { return Drag(value).first.ToString(); }

  // The drag service's interface, not to be confused with the fixture's Manager, which holds the
  // services.
  ComPtr<IOVOleDragManager> manager;
  // A plain pointer that keeps nothing alive. Each Load() replaces it, so use the one from the
  // latest Load().
  TDebugTopTierService* topTier = nullptr;
};

TEST_F(TopTierServiceTest, LinksNameServerTableFieldAndValueInTheirOwnFormat) {
  WriteTopTier({{QStringLiteral("Server Address"), QStringLiteral("planner.example")},
                {QStringLiteral("Port Number"), QStringLiteral("8080")}});
  Load();
  EXPECT_TRUE(manager->Get_Enabled());
  const auto [link, format] = Drag(42);
  EXPECT_EQ(link.VarType(), varOleStr);
  EXPECT_EQ(link.ToString(), QStringLiteral("rvxp://planner.example:8080/BOSite/Id/42"));
  EXPECT_EQ(format, OleVariant(int32_t(TopTierClipboardFormat())));
  // Registering a name again yields the id it already has, so equal ids show that the service
  // registered this name.
  EXPECT_EQ(TopTierClipboardFormat(), RegisterClipboardFormat(QStringLiteral("RelvoxationalCustomClipboardFormat")));

  const QString base = QStringLiteral("rvxp://planner.example:8080/BOSite/Id/");
  // Each value is converted to the link's last segment. Null, unassigned and 64-bit integer values
  // give an empty segment, so the link then ends with the slash of base.
  const std::pair<OleVariant, QString> cases[] = {
      {OleVariant(true), QStringLiteral("True")},
      {OleVariant(false), QStringLiteral("False")},
      {OleVariant::Null(), QString()},
      {OleVariant(), QString()},
      {OleVariant(int16_t(-7)), QStringLiteral("-7")},
      {OleVariant(2.5), QStringLiteral("2.5")},
      {OleVariant(12.25).ChangeType(varCurrency), QStringLiteral("12.25")},
      {OleVariant(QStringLiteral("Plant-1")), QStringLiteral("Plant-1")},
      {OleVariant::FromAnsiString("North_~.x"), QStringLiteral("North_~.x")},
      {OleVariant(int64_t(5)), QString()},  // no integer type of the link
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Link(value), base + text) << VarTypeAsText(value.VarType()).toStdString();
  // Both settings were present and no debug switch was given, so neither the defaults message nor
  // a link may have been shown.
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(TopTierServiceTest, TableFieldAndValueArePercentEncodedPathSegments) {
  WriteTopTier({{QStringLiteral("Server Address"), QStringLiteral("10.0.0.5")}, {QStringLiteral("Port Number"), QStringLiteral("81")}});
  Load();
  // Each part holds characters that would otherwise split or end the path. The slash in "../Id"
  // becomes %2F, so the dots stay inside one segment and do not climb a level.
  const QString link = Drag(QStringLiteral("a/b?c#d e"), QStringLiteral("BO Site"), QStringLiteral("../Id")).first.ToString();
  EXPECT_EQ(link, QStringLiteral("rvxp://10.0.0.5:81/BO%20Site/..%2FId/a%2Fb%3Fc%23d%20e"));
  const QUrl url(link);
  EXPECT_EQ(url.host(), QStringLiteral("10.0.0.5"));
  // The leading slash gives an empty first piece, then come table, field and value: four. The path
  // must stay encoded here, since decoding %2F would add slashes.
  EXPECT_EQ(url.path(QUrl::FullyEncoded).split(u'/').size(), 4);
}

TEST_F(TopTierServiceTest, DatesFollowTheFixedPatternWithTheLocalesSeparators) {
  WriteTopTier({{QStringLiteral("Server Address"), QStringLiteral("h")}, {QStringLiteral("Port Number"), QStringLiteral("1")}});
  Load();
  const OleVariant date = OleVariant::FromDate(EncodeDate(2026, 3, 4) + EncodeTime(17, 5, 9, 0));
  // The date's own slashes travel as %2F, so the piece after the last real slash is the whole
  // date. 4 March gives 03/04: the month comes first.
  EXPECT_EQ(QUrl::fromPercentEncoding(Link(date).section(u'/', -1).toLatin1()), QStringLiteral("03/04/2026 17:05:09"));
  TFormatSettings settings;
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u'-';
  // The order month, day, year stays as it was; the scope changes just the separators, so
  // 03/04/2026 17:05:09 becomes 03.04.2026 17-05-09.
  TFormatSettingsScope scope(settings);
  EXPECT_EQ(QUrl::fromPercentEncoding(Link(date).section(u'/', -1).toLatin1()), QStringLiteral("03.04.2026 17-05-09"));
}

TEST_F(TopTierServiceTest, OnlyTheDataAwareClassesDragInAnyLetterCase) {
  Load();
  for (const char* name : {"TOVDBButtonEdit", "TOVDBCheckBox", "TOVDBDateTimeEdit", "TOVDBDurationEdit", "TOVDBEdit",
                           "TOVDBGrid", "TOVDBMemo", "TOVDBUnitEdit", "tovdbedit", "TOVDBGRID"})
    EXPECT_TRUE(manager->CanDrag(QStringLiteral("TOVDBEdit"), QLatin1String(name))) << name;
  // The first argument is the same as in the loop above, so the class name in the second decides.
  // "TOVDBEdit2" rules out a match on the beginning of a name.
  for (const char* name : {"TOVEdit", "TOVDBEdit2", "", "TEdit"})
    EXPECT_FALSE(manager->CanDrag(QStringLiteral("TOVDBEdit"), QLatin1String(name))) << name;
}

TEST_F(TopTierServiceTest, AnEmptyTableOrFieldAddsNothing) {
  Load();
  EXPECT_TRUE(Drag(42, QString(), QStringLiteral("Id")).first.IsEmpty());
  EXPECT_TRUE(Drag(42, QStringLiteral("BOSite"), QString()).first.IsEmpty());
}

TEST_F(TopTierServiceTest, MissingSettingsAreShownOnceAndTheDefaultsApply) {
  struct Case {
    QList<QPair<QString, QString>> values;
    bool writeKey;
    QString error;
  };
  const Case cases[] = {
      {{}, false, QStringLiteral("Cannot open registry for TopTier lookup!")},
      {{{QStringLiteral("Port Number"), QStringLiteral("8080")}}, true, QString()},
      {{{QStringLiteral("Server Address"), QStringLiteral("planner.example")}}, true, QString()},
  };
  for (const Case& c : cases) {
    // Takes down the previous case's services, so that Load() starts with a new pair that has not
    // read the settings yet.
    for (const ComPtr<IOVService>& service : Manager->Services) service->CleanUp();
    Manager->Services.clear();
    Dialogs.clear();
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Without this the third case would still find the second one's port 8080 beside its own
    // address, and no default would apply.
    registry.DeleteKey(TopTierKey);
    if (c.writeKey) WriteTopTier(c.values);
    Load();
    EXPECT_EQ(Dialogs, QStringList{WithQtLineBreaks(DefaultsMessage + c.error)});
    EXPECT_EQ(Link(42), QStringLiteral("rvxp://127.0.0.1:9999/BOSite/Id/42"));
    // Read once per run.
    Manager->AllServiceLoaded();
    EXPECT_EQ(Dialogs.size(), 1);
  }
}

TEST_F(TopTierServiceTest, TheDebugSwitchShowsEachLink) {
  Load();
  Dialogs.clear();
  // The switch needs a leading "/" or "-", matches in any letter case and must be the whole word.
  const struct {
    QString argument;
    bool shows;
  } cases[] = {{QStringLiteral("/TopTierDebug"), true}, {QStringLiteral("-toptierdebug"), true},
               {QStringLiteral("TopTierDebug"), false}, {QStringLiteral("/TopTierDebugger"), false}};
  for (const auto& c : cases) {
    Dialogs.clear();
    // Set after Load(), so the switch has to be looked up at the drag itself and not once at
    // loading.
    topTier->Arguments = {QStringLiteral("OVQuorvin"), c.argument};
    const QString link = Link(42);
    EXPECT_EQ(Dialogs, c.shows ? QStringList{link} : QStringList()) << c.argument.toStdString();
  }
}

TEST_F(TopTierServiceTest, CleanUpLeavesTheDragManagerAndAMissingOneFailsTheLoad) {
  Load();
  ASSERT_TRUE(manager->CanDrag(QString(), QStringLiteral("TOVDBEdit")));
  topTier->CleanUp();
  EXPECT_FALSE(manager->CanDrag(QString(), QStringLiteral("TOVDBEdit")));

  // A second service with a manager of its own that holds no drag service. ServiceInit still
  // succeeds; the lack shows when the services are loaded.
  ComPtr<IOVService> alone(new TOVTopTierService);
  ComPtr<TServiceManagerDouble> other(new TServiceManagerDouble);
  ASSERT_TRUE(alone->ServiceInit(other.get(), OleVariant::Null()));
  EXPECT_THROW(alone->AllServiceLoaded(), EOleException);
  alone->CleanUp();
}
