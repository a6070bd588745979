// The parameter override dialog on the demo's warehouse items, whose planning
// parameters each have a class-type field naming the level of their value
// (43 the item itself, 60 its warehouse, 40 its site). Run through the
// modal-dialog hook, which drives the form before it answers.

#include <QtTest/QTest>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVImageListPanel_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/pickers/PickersFixture.h"

namespace {

// The values are positions in the image list and follow the order in which SetUp adds the colours:
// green 0, yellow 1, blue 2, gray 3. Change the two together.
constexpr int kOwnImage = 0, kWarehouseImage = 1, kSiteImage = 2, kNoLevelImage = 3;

// Null is tested before the number is read, so a record without a level gets image 3. A class
// number outside the cases gives -1, which equals none of the four images and so makes an
// expectation on the row's image fail.
int ImageOfLevel(const TField* field) {
  if (field->IsNull()) return kNoLevelImage;
  switch (field->AsInteger()) {
    case 16:  // the demo's first warehouse items are families
    case 43: return kOwnImage;
    case 60: return kWarehouseImage;
    case 40: return kSiteImage;
    default: return -1;
  }
}

}  // namespace

// A test describes its rows with Add, shows the form with Execute and looks at it through Row and
// Button inside the callback, while the form is up. Rows are numbered in the order of the Add
// calls, from 0.
class ParamOverrideTest : public PickersFixture {
 protected:
  void SetUp() override {
    PickersFixture::SetUp();
    // The table belongs to the base fixture, which holds it by unique_ptr, so this pointer stays
    // good when a test makes further tables.
    items = &Table(QStringLiteral("BOWarehouseItem"));
    items->Open();
    source.SetDataSet(items);
    // The lookup data set takes its entries from the enumerated field constraintType, and
    // lookupSource offers them as the list of a combo box row.
    lookup.SetDataSet(items);
    lookup.SetDataField(QStringLiteral("constraintType"));
    lookupSource.SetDataSet(&lookup);
    images.SetSize(16, 16);
    for (Qt::GlobalColor color : {Qt::green, Qt::yellow, Qt::blue, Qt::gray}) {
      QImage image(16, 16, QImage::Format_ARGB32);
      image.fill(color);
      images.Add(image);
    }
    dialog = std::make_unique<TOVParamOverrideDialog>();
    dialog->SetDataSource(&source);
    dialog->SetImageList(&images);
    dialog->SetClassTypeFieldName(QStringLiteral("cls"));
    // The site is the top level: a row showing this image has nothing above it to fall back to, so
    // its delete button is disabled.
    dialog->SetFirstLevelClassImageIndex(kSiteImage);
    // The dialog hands over a row's class-type field and takes back the image number, so the
    // meaning of the level numbers stays in ImageOfLevel.
    dialog->SetOnGetImageIndex([](TField* field, int& index) { index = ImageOfLevel(field); });
  }
  void TearDown() override {
    // The dialog must go first. The base clears the tables, and the form would otherwise outlive
    // the data set its editors are bound to.
    dialog.reset();
    PickersFixture::TearDown();
  }

  // The item belongs to the dialog's collection. The reference returned lets a test set limits or
  // read-only on it before Execute builds the rows.
  TOVParamOverride& Add(const QString& caption, const QString& param, const QString& image,
                        TDataSource* listSource = nullptr) {
    TOVParamOverride* item = dialog->ParamsOverride().Add();
    item->SetCaption(caption);
    item->SetParamFieldName(param);
    item->SetImageFieldName(image);
    item->SetListSource(listSource);
    return *item;
  }
  // The current record's levels, posted.
  void SetLevels(std::initializer_list<std::pair<const char*, int>> levels) {
    // All levels go into one edit and one post, so the data set is back in browse state before the
    // dialog sees it.
    items->Edit();
    for (const auto& [field, level] : levels) items->FieldByName(QLatin1String(field))->SetAsInteger(level);
    items->Post();
  }
  // Executes the dialog; inside runs on the form in place of the user, and
  // the answer is the modal result the form ended with (Cancel when none).
  int Execute(const std::function<void(TOVParamOverrideForm&)>& inside) {
    // The hook holds only for this scope, so a test may call Execute several times or install a
    // hook of its own afterwards.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      EXPECT_EQ(shown.Window, dialog->Form());
      inside(*dialog->Form());
      // A callback that clicks neither OK nor Cancel leaves mrNone on the form; answering mrCancel
      // then closes the dialog as a user would.
      return dialog->Form()->ModalResult() != mrNone ? dialog->Form()->ModalResult() : mrCancel;
    });
    return dialog->Execute();
  }
  // An index past the last row throws from at() instead of reading beyond the panels.
  TOVParamOverridePanel& Row(int index) { return *dialog->Form()->Panels().at(size_t(index)); }
  TButton* Button(TOVModalButton button) { return dialog->Form()->ModalButtonBar()->ModalButton(button); }

  TOVTable* items = nullptr;
  TDataSource source{nullptr};
  TOVEnumLookupDataSet lookup{nullptr};
  TDataSource lookupSource{nullptr};
  TImageList images{nullptr};
  std::unique_ptr<TOVParamOverrideDialog> dialog;
};

TEST_F(ParamOverrideTest, RowsStandOneUnderTheOtherABooleanOneShorter) {
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  Add(QStringLiteral("Lead time"), QStringLiteral("leadTime"), QStringLiteral("leadTimeCls"));
  Add(QStringLiteral("Lot size"), QStringLiteral("lotSize"), QStringLiteral("lotSizeCls"));
  Execute([&](TOVParamOverrideForm& form) {
    ASSERT_EQ(form.Panels().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Each row begins where the one above ends: 0, 45 and 90.
      EXPECT_EQ(Row(i).Top(), 45 * i);
      EXPECT_EQ(Row(i).Height(), 45);
      EXPECT_EQ(Row(i).Width(), 393);
    }
  });

  // Only the field names of the second item change, so it keeps the caption "Lead time", and the
  // next Execute has to build its row anew for a boolean field.
  dialog->ParamsOverride().Items(1)->SetParamFieldName(QStringLiteral("nettable"));
  dialog->ParamsOverride().Items(1)->SetImageFieldName(QStringLiteral("nettableCls"));
  Execute([&](TOVParamOverrideForm& form) {
    ASSERT_EQ(form.Panels().size(), 3u);
    EXPECT_EQ(Row(1).Top(), 45);
    EXPECT_EQ(Row(1).Height(), 30);
    // The rows above now take 45 + 30, so the third moves up from 90 to 75.
    EXPECT_EQ(Row(2).Top(), 75);
    // The check box carries the caption; it, the image and the button stand at 7.
    EXPECT_EQ(Row(1).Label(), nullptr);
    EXPECT_EQ(Row(1).Editor()->Top(), 7);
    EXPECT_EQ(Row(1).Image()->Top(), 7);
    EXPECT_EQ(Row(1).DeleteButton()->Top(), 7);
    EXPECT_EQ(Row(1).GetLabelCaption(), QStringLiteral("Lead time"));
    EXPECT_EQ(Row(0).Label()->Top(), 7);
    EXPECT_EQ(Row(0).Editor()->Top(), 22);
  });
}

TEST_F(ParamOverrideTest, EachFieldTypeGetsItsEditor) {
  // The unit and the precision are set once on the dialog and reach the duration editor of the
  // lead time row, whereas the limits further down belong to a single item.
  dialog->SetDurUnit(ovduHour);
  dialog->SetDurPrecision(1);
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  Add(QStringLiteral("Lead time"), QStringLiteral("leadTime"), QStringLiteral("leadTimeCls"));
  Add(QStringLiteral("Constraint"), QStringLiteral("constraintType"), QStringLiteral("constraintTypeCls"),
      &lookupSource);
  TOVParamOverride& lotSize = Add(QStringLiteral("Lot size"), QStringLiteral("lotSize"), QStringLiteral("lotSizeCls"));
  // The limits must arrive in the unit edit of row 3 as its Min and Max.
  lotSize.SetMinValue(10);
  lotSize.SetMaxValue(500);
  Add(QStringLiteral("Nettable"), QStringLiteral("nettable"), QStringLiteral("nettableCls"));
  Add(QStringLiteral("Next review"), QStringLiteral("nextReviewDate"), QStringLiteral("nextReviewDateCls"));
  Add(QStringLiteral("Code"), QStringLiteral("code"), QStringLiteral("lotSizeCls"));
  // An enumerated parameter without a list of a lookup dataset, and a field the table lacks.
  Add(QStringLiteral("No list"), QStringLiteral("constraintType"), QStringLiteral("constraintTypeCls"), &source);
  // Rows 7 and 8 get no editor but still take their place among the panels, so the row numbers go
  // on matching the Add calls.
  Add(QStringLiteral("Missing"), QStringLiteral("noSuchField"), QStringLiteral("lotSizeCls"));
  Execute([&](TOVParamOverrideForm&) {
    EXPECT_NE(dynamic_cast<TOVDBEdit*>(Row(0).Editor()), nullptr);
    auto* duration = dynamic_cast<TOVDBDurationEdit*>(Row(1).Editor());
    ASSERT_NE(duration, nullptr);
    EXPECT_EQ(duration->DurUnit(), ovduHour);
    EXPECT_EQ(duration->DurPrecision(), 1);
    auto* combo = dynamic_cast<TOVDBLookupComboBox*>(Row(2).Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ListSource(), &lookupSource);
    EXPECT_EQ(combo->KeyField(), QStringLiteral("ID"));
    EXPECT_EQ(combo->ListField(), QStringLiteral("String"));
    EXPECT_EQ(combo->count(), 3);
    // The combo must show the text for the number stored in the record, so the expected text is
    // looked up from that number rather than written out here.
    EXPECT_EQ(combo->currentText(), lookup.LookupKey(items->FieldByName(QStringLiteral("constraintType"))->AsInteger()));
    auto* unit = dynamic_cast<TOVDBUnitEdit*>(Row(3).Editor());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Min(), 10);
    EXPECT_EQ(unit->Max(), 500);
    auto* box = dynamic_cast<TOVDBCheckBox*>(Row(4).Editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Nettable"));
    EXPECT_NE(dynamic_cast<TOVDBDateTimeEdit*>(Row(5).Editor()), nullptr);
    EXPECT_NE(dynamic_cast<TOVDBEdit*>(Row(6).Editor()), nullptr);
    EXPECT_EQ(Row(7).Editor(), nullptr);
    EXPECT_EQ(Row(8).Editor(), nullptr);
    EXPECT_FALSE(Row(8).DeleteButton()->Visible());
    // The check box of row 4 is placed differently and rows 7 and 8 have no editor. The other
    // editors share one rectangle, whatever their class; the streamed number names the row that
    // fails.
    for (int i : {0, 1, 2, 3, 5, 6}) {
      const TControl* editor = Row(i).Editor();
      EXPECT_EQ(QRect(editor->Left(), editor->Top(), editor->Width(), editor->Height()), QRect(23, 22, 345, 19)) << i;
    }
    EXPECT_EQ(Row(0).Label()->Caption(), QStringLiteral("Safety stock"));
    EXPECT_EQ(Row(0).DeleteButton()->Hint(), QStringLiteral("Delete Override"));
  });
}

TEST_F(ParamOverrideTest, TheDeleteButtonIsOffAtTheFirstLevelAndWhenReadOnlyAndGoneWhenTheFieldIsFixed) {
  // Each row isolates one reason. Level 43 can be deleted; level 40 is the first level; level 60
  // could be deleted but for the read-only item; the fourth row has a field that cannot be
  // modified.
  SetLevels({{"safetyStockCls", 43}, {"lotSizeCls", 40}, {"leadTimeCls", 60}});
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  Add(QStringLiteral("Lot size"), QStringLiteral("lotSize"), QStringLiteral("lotSizeCls"));
  Add(QStringLiteral("Lead time"), QStringLiteral("leadTime"), QStringLiteral("leadTimeCls")).SetReadOnly(true);
  // "uniqueCode" cannot be modified (read-only for clients).
  Add(QStringLiteral("Unique code"), QStringLiteral("uniqueCode"), QStringLiteral("leadTimeCls"));
  Execute([&](TOVParamOverrideForm&) {
    EXPECT_EQ(Row(0).GetImageIndex(), kOwnImage);
    EXPECT_TRUE(Row(0).DeleteButton()->isEnabled());
    EXPECT_TRUE(Row(0).DeleteButton()->Visible());
    EXPECT_EQ(Row(1).GetImageIndex(), kSiteImage);
    EXPECT_FALSE(Row(1).DeleteButton()->isEnabled());
    EXPECT_EQ(Row(2).GetImageIndex(), kWarehouseImage);
    EXPECT_FALSE(Row(2).DeleteButton()->isEnabled());
    // A read-only item keeps its button in view but disabled and locks the editor as well; the
    // fixed field of row 3 hides the button altogether.
    EXPECT_TRUE(dynamic_cast<TOVDBDurationEdit*>(Row(2).Editor())->GetReadOnly());
    EXPECT_FALSE(Row(3).DeleteButton()->Visible());
    EXPECT_TRUE(dynamic_cast<TOVDBEdit*>(Row(3).Editor())->ReadOnly());
  });
}

TEST_F(ParamOverrideTest, ARowMayBeMarkedNotAvailable) {
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  Add(QStringLiteral("Nettable"), QStringLiteral("nettable"), QStringLiteral("nettableCls"));
  struct Case {
    std::optional<bool> answer;
    const char* suffix;
  };
  // Without a handler a row reads the same as with one that answers false; only the answer true
  // adds the suffix. A label and a check box are both checked, as they carry the caption in
  // different controls.
  for (const Case& c : {Case{std::nullopt, ""}, Case{false, ""}, Case{true, " (Not Available)"}}) {
    // The handler is set anew on each pass, and the empty event removes the one before. It refers
    // to c, which lives until Execute has returned.
    dialog->SetOnDisplayOverride(c.answer ? TOVDisplayOverrideEvent([&](bool& display) { display = *c.answer; })
                                          : TOVDisplayOverrideEvent());
    Execute([&](TOVParamOverrideForm&) {
      EXPECT_EQ(Row(0).Label()->Caption(), QStringLiteral("Safety stock") + QLatin1String(c.suffix));
      EXPECT_EQ(Row(1).GetLabelCaption(), QStringLiteral("Nettable") + QLatin1String(c.suffix));
    });
  }
}

TEST_F(ParamOverrideTest, DeletingAnOverrideClearsTheLevelAndPostsAtOnce) {
  SetLevels({{"safetyStockCls", 43}});
  // The id is kept so that the second table can be moved to the same record after the dialog has
  // closed.
  const int32_t id = items->GetRecordID();
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  Execute([&](TOVParamOverrideForm&) {
    EXPECT_EQ(Row(0).GetImageIndex(), kOwnImage);
    // The deletion is complete with the click: the level is null, the image goes from 0 to 3, and
    // Cancel is disabled because no edit is left to undo.
    Row(0).DeleteButton()->Click();
    EXPECT_EQ(items->State(), dsBrowse);
    EXPECT_TRUE(items->FieldByName(QStringLiteral("safetyStockCls"))->IsNull());
    EXPECT_EQ(Row(0).GetImageIndex(), kNoLevelImage);
    EXPECT_FALSE(Button(ovmbCancel)->isEnabled());
  });
  EXPECT_EQ(dialog->RecordID(), id);
  // Another table of the transaction reads the record without its level.
  TOVTable& again = Table(QStringLiteral("BOWarehouseItem"));
  again.Open();
  ASSERT_TRUE(again.FindRecordID(id));
  EXPECT_TRUE(again.FieldByName(QStringLiteral("safetyStockCls"))->IsNull());
}

TEST_F(ParamOverrideTest, AnEditShowsTheRecordsOwnLevelAndCancelUndoesIt) {
  SetLevels({{"safetyStockCls", 60}});
  const double before = items->FieldByName(QStringLiteral("safetyStock"))->AsFloat();
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  const int result = Execute([&](TOVParamOverrideForm&) {
    EXPECT_EQ(Row(0).GetImageIndex(), kWarehouseImage);
    EXPECT_TRUE(Button(ovmbOk)->isEnabled());
    EXPECT_FALSE(Button(ovmbCancel)->isEnabled());
    auto* edit = dynamic_cast<TOVDBEdit*>(Row(0).Editor());
    ASSERT_NE(edit, nullptr);
    // The old text is selected so that the typed digits replace it; otherwise 42 would be mixed
    // into the present value.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    EXPECT_EQ(items->State(), dsEdit);
    // The level goes from the warehouse's image 1 to the item's own 0 while the record is still in
    // edit, before anything is posted.
    EXPECT_EQ(Row(0).GetImageIndex(), kOwnImage);
    EXPECT_TRUE(Button(ovmbCancel)->isEnabled());
    // The click does both jobs: it gives the form the result mrCancel, which Execute passes on,
    // and takes the data set back to browse with its old value.
    Button(ovmbCancel)->Click();
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(items->State(), dsBrowse);
  EXPECT_EQ(items->FieldByName(QStringLiteral("safetyStock"))->AsFloat(), before);
}

TEST_F(ParamOverrideTest, OkPostsTheEdit) {
  Add(QStringLiteral("Safety stock"), QStringLiteral("safetyStock"), QStringLiteral("safetyStockCls"));
  const int result = Execute([&](TOVParamOverrideForm&) {
    auto* edit = dynamic_cast<TOVDBEdit*>(Row(0).Editor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    // Here the same typing ends with OK, so the data set is in browse state because of a post and
    // the field holds the new number.
    Button(ovmbOk)->Click();
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(items->State(), dsBrowse);
  EXPECT_EQ(items->FieldByName(QStringLiteral("safetyStock"))->AsFloat(), 42.0);
}

TEST_F(ParamOverrideTest, ARecordBeingEditedIsPostedAndNoDatasetShowsNothing) {
  items->Edit();
  items->FieldByName(QStringLiteral("lotSize"))->SetAsInteger(77);
  Add(QStringLiteral("Lot size"), QStringLiteral("lotSize"), QStringLiteral("lotSizeCls"));
  // The pending edit is already posted when the form comes up, so cancelling the dialog cannot
  // take back the 77.
  Execute([&](TOVParamOverrideForm&) { EXPECT_EQ(items->State(), dsBrowse); });
  EXPECT_EQ(items->FieldByName(QStringLiteral("lotSize"))->AsInteger(), 77);

  TDataSource empty(nullptr);
  dialog->SetDataSource(&empty);
  int shown = 0;
  // The hook counts the forms shown and would answer mrOk, so mrNone with a count of 0 proves that
  // Execute returned before showing one.
  TModalDialogHookScope hook([&](const TModalDialog&) { return ++shown, mrOk; });
  EXPECT_EQ(dialog->Execute(), mrNone);
  EXPECT_EQ(shown, 0);
  // The local source ends with this test while the dialog lives until TearDown, so the dialog must
  // let go of it here.
  dialog->SetDataSource(nullptr);
}

TEST_F(ParamOverrideTest, TheFormPutsTheSourcesOwnStateHandlerBack) {
  TDataSource other(nullptr);
  other.SetDataSet(items);
  QStringList heard;
  // Both handlers are in place before the dialog gets a source, so the form has something to call
  // on to and to put back.
  source.OnStateChange = [&](TObject*) { heard << QStringLiteral("source"); };
  other.OnStateChange = [&](TObject*) { heard << QStringLiteral("other"); };
  auto own = std::make_unique<TOVParamOverrideDialog>();
  own->SetDataSource(&source);
  items->Edit();
  EXPECT_TRUE(own->Form()->ModalButtonBar()->ModalButton(ovmbCancel)->isEnabled());
  items->Cancel();
  EXPECT_FALSE(own->Form()->ModalButtonBar()->ModalButton(ovmbCancel)->isEnabled());
  // One Edit and one Cancel make two calls. Only "source" is counted, because the other source
  // watches the same data set and adds entries of its own.
  EXPECT_EQ(heard.count(QStringLiteral("source")), 2);

  // Another source: the first gets its handler back, the second is called after the form.
  own->SetDataSource(&other);
  heard.clear();
  items->Edit();
  items->Cancel();
  // Two state changes heard by two sources give four entries. A handler that was lost or called
  // twice would change the list.
  EXPECT_EQ(heard, QStringList({"source", "other", "source", "other"}));
  // The dialog goes while both sources still live, so the form can restore the second handler; the
  // same four entries must then be heard without it.
  own.reset();
  heard.clear();
  items->Edit();
  items->Cancel();
  EXPECT_EQ(heard, QStringList({"source", "other", "source", "other"}));
}
