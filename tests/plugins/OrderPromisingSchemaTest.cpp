// Order Promising over the small demo made under a schema that lacks the
// answer classes of some pages (a process of its own: one demo schema a
// process): OV_SCHEMA names the schema, OV_DROPPED the classes it lacks.
// Under "KTV" the Detailed ATP and ATP Query pages have no project criteria.

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/OrderPromisingFixture.h"

namespace {

// Registers a cut-down copy of the built-in schema and then lets the base fixture build its demo
// under that name.
class OrderPromisingSchemaTest : public OrderPromisingTest {
 protected:
  void SetUp() override {
    // SetUp runs for each test, but this initialiser runs once per process. A failure is
    // remembered too, so later tests stop at the same assertion.
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = QStringLiteral(OV_SCHEMA);
      // Names are split at commas without trimming, so a space after a comma would stop a match.
      // With "BOIBCTP" listed, that class goes, as does each field elsewhere whose class is
      // BOIBCTP.
      const QStringList dropped = QStringLiteral(OV_DROPPED).split(u',');
      QJsonArray classes;
      for (const QJsonValue& cls : json.value(u"classes").toArray()) {
        QJsonObject kept = cls.toObject();
        if (dropped.contains(kept.value(u"name").toString())) continue;
        // Nor the fields that lead to a dropped class.
        QJsonArray fields;
        for (const QJsonValue& field : kept.value(u"fields").toArray())
          if (!dropped.contains(field.toObject().value(u"class").toString())) fields.append(field);
        // The JSON values are copies, so the filtered list must be written back to take effect;
        // the same holds for the class list below.
        kept[QStringLiteral("fields")] = fields;
        classes.append(kept);
      }
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    // Comes before the base SetUp so that the server already knows the name DemoSchemaName
    // returns.
    ASSERT_TRUE(added);
    OrderPromisingTest::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral(OV_SCHEMA); }
};

TEST_F(OrderPromisingSchemaTest, OnlyThePagesWhoseClassesTheSchemaHasAreOffered) {
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  const QStringList dropped = QStringLiteral(OV_DROPPED).split(u',');
  QStringList expected;
  // Built in tab order, since the lists are compared in order. Without BOIBCTP only "ATP Query"
  // and "Detailed ATP" remain.
  if (!dropped.contains(QStringLiteral("BOPAEATPData"))) expected << "ATP Query" << "Detailed ATP";
  if (!dropped.contains(QStringLiteral("BOIBCTP"))) expected << "Fixed Quantity CTP" << "Fixed Date CTP";
  EXPECT_EQ(VisibleTabs(form), expected);
  // With both classes dropped no tab would be left, and the checks below need an active one.
  ASSERT_FALSE(expected.isEmpty());
  // The selected page is a shown one, made at once.
  const int active = form->ActivePageIndex();
  EXPECT_TRUE(form->TabSheets[size_t(active)]->TabVisible());
  EXPECT_TRUE(form->Pages[size_t(active)]);
  for (int page = 0; page < OrderPromisingPageCount; ++page) {
    // Hidden pages are selected too: this must create no applet for them, while a visible page
    // must have one afterwards.
    Select(form, page);
    EXPECT_EQ(bool(form->Pages[size_t(page)]), form->TabSheets[size_t(page)]->TabVisible()) << page;
  }
}

TEST_F(OrderPromisingSchemaTest, UnderKTVTheDetailedATPPageHasNoProjectCriteria) {
  if (QStringLiteral(OV_SCHEMA) != QLatin1String("KTV")) GTEST_SKIP() << "not the KTV schema";
  TOVDetailedATPForm* atp = DetailedATP();
  ASSERT_TRUE(atp);
  EXPECT_TRUE(atp->IsKTV());
  // isHidden tells whether the box itself was hidden, whatever the state of its parents; isVisible
  // would also be false under a hidden parent.
  EXPECT_TRUE(atp->ProjectGroupBox->isHidden());
  EXPECT_EQ(atp->HorizonOptionsPanel->Left(), atp->ProjectGroupBox->Left());
  EXPECT_TRUE(atp->ItemCodeEdit->AltButton()->isHidden()) << "no item yet";
  atp->Lkp_ItemTable_->First();
  atp->ItemCodeEdit->SetText(atp->Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString());
  // Setting the text moves no focus, so the exit handler that takes up the code is called
  // directly.
  atp->ItemCodeEditExit();
  // A checked "Specific Project:" counts for nothing here.
  atp->SpecificProjectRadioButton->SetChecked(true);
  // No project has been entered, so an enabled Apply shows that the checked button is ignored.
  atp->SetControlState();
  EXPECT_TRUE(atp->ApplyEnabled());
  EXPECT_TRUE(atp->ItemCodeEdit->AltBtnVisible());
}

TEST_F(OrderPromisingSchemaTest, UnderKTVTheATPQueryAsksFromNowAndForNoProject) {
  if (QStringLiteral(OV_SCHEMA) != QLatin1String("KTV")) GTEST_SKIP() << "not the KTV schema";
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  Select(form, 0);
  auto* atp = PageForm<TOVATPQueryForm>(form, 0);
  ASSERT_TRUE(atp);
  EXPECT_TRUE(atp->ProjectGroupBox->isHidden());
  EXPECT_EQ(atp->RequestedDateGroupBox->Left(), atp->ProjectGroupBox->Left());
  // The boxes close up over the hidden one with a gap of 8: a date box at 10 with width 200 puts
  // the proposal box at 218.
  EXPECT_EQ(atp->ProposalGroupBox->Left(), atp->RequestedDateGroupBox->Left() + atp->RequestedDateGroupBox->Width() + 8);
  EXPECT_TRUE(atp->ItemCodeEdit->AltButton()->isHidden()) << "no item yet";
  atp->Lkp_ItemTable_->First();
  atp->ItemCodeEdit->SetText(atp->Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString());
  atp->ItemCodeEditExit();
  EXPECT_TRUE(atp->ItemCodeEdit->AltBtnVisible());
  // A date before now is moved to now (the edit holds days).
  atp->SpecificDateEdit->SetDateTime(double(Now()) - 2);
  atp->SpecificDateEditDateChange();
  EXPECT_DOUBLE_EQ(double(atp->SpecificDateEdit->GetDateTime()), std::trunc(double(Now())));
  // As soon as possible is now; a checked project is not sent.
  atp->QtyEdit->SetText(QStringLiteral("1"));
  atp->SpecificProjectRadioButton->SetChecked(true);
  // An arbitrary ID that must not turn up among the service's arguments.
  atp->ProjectID = 9;
  atp->SetControlState();
  ASSERT_TRUE(atp->ApplyEnabled());
  // Taken before the call, so the requested time must lie between this and the moment after the
  // wait. The tolerance of 1e-6 day is about 0.09 seconds.
  const double before = double(Now());
  atp->ServiceCall();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning(); }, 20000));
  const OleVariant requested = atp->ATPQueryService->GetArgument(2)->Get_Value();
  EXPECT_GE(requested.ToDouble(), before - 1e-6);
  EXPECT_LE(requested.ToDouble(), double(Now()) + 1e-6);
  // The project argument may be absent altogether; the default variant is then empty and passes
  // the same check.
  const OleVariant project =
      atp->ATPQueryService->GetArgumentCount() > 5 ? atp->ATPQueryService->GetArgument(5)->Get_Value() : OleVariant();
  EXPECT_TRUE(project.IsEmpty() || project.IsNull());
}

}  // namespace
