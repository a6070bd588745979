// Modal forms: the result codes, Escape, the remembered position, the
// "Stay On Top" popup, the list choice and the master-detail dialog.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "framework/OVListChoiceForm_FRM.h"
#include "framework/OVMasterDetailModalForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringLists.h"
#include "tests/framework/OptionsFormsDoubles.h"

namespace {

class TPlainDialog : public TOVModalForm {
  OV_CLASS(TPlainDialog, TOVModalForm)
 public:
  using TOVModalForm::TOVModalForm;
};
const TFormResourceRegistration plainDialogResource(TPlainDialog::StaticClass(), [](TComponent&) {});

// Logs every notification it hears, by kind and stability.
class TLoggingDetailDialog : public TOVMasterDetailModalForm {
  OV_CLASS(TLoggingDetailDialog, TOVMasterDetailModalForm)
 public:
  using TOVMasterDetailModalForm::TOVMasterDetailModalForm;
  void BeforeNotified(IOVMasterData*, bool stability) override { Log << Entry("before", stability); }
  void Notified(IOVMasterData*, bool stability) override { Log << Entry("notified", stability); }
  void AfterNotified(IOVMasterData* master, bool stability) override {
    TOVMasterDetailModalForm::AfterNotified(master, stability);
    Log << Entry("after", stability);
  }
  static QString Entry(const char* kind, bool stability) {
    return QLatin1String(kind) + (stability ? QStringLiteral(" stable") : QStringLiteral(" now"));
  }
  QStringList Log;
};
const TFormResourceRegistration loggingDetailResource(TLoggingDetailDialog::StaticClass(), [](TComponent&) {});

// Sends a key to the widget Qt gives keys to in form.
void PressKey(TForm* form, Qt::Key key) {
  QWidget* target = QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget())
                        ? QApplication::focusWidget()
                        : static_cast<QWidget*>(form);
  QTest::keyClick(target, key);
  QCoreApplication::sendPostedEvents();
}

class OVModalFormTest : public ::testing::Test {
 protected:
  template <class T>
  T* Dialog(const QString& caption = QStringLiteral("Dialog")) {
    return TOVForm::Create<T>(TOVContainedFormArgs{caption, world.OwnerIntf(), {}, 0, {}});
  }
  // Closes form unless it closed already and frees it, however it went.
  static void Discard(TOVContainedForm* form) {
    QPointer<TOVContainedForm> alive(form);
    if (!form->IsClosing) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    if (alive) alive->Free();
  }
  QString HistoryKey(const QString& className) {
    return QStringLiteral("\\Software\\Fennmoor\\Test\\Client\\History\\") + className;
  }
  QString StoredString(const QString& className, const QString& name) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(HistoryKey(className)) || !registry.ValueExists(name)) return {};
    return registry.ReadString(name);
  }

  TDialogWorld world;
};

TEST_F(OVModalFormTest, EscapeCancelsWithoutMovingTheRememberedPositionAndOkSavesIt) {
  {
    TPlainDialog* dialog = Dialog<TPlainDialog>();
    dialog->WritePersistentProperty(QStringLiteral("Left"), 50);
    dialog->WritePersistentProperty(QStringLiteral("Top"), 60);
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      EXPECT_EQ(shown.Window, dialog);
      EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(50, 60));  // the remembered position was applied
      dialog->SetBounds(200, 210, dialog->Width(), dialog->Height());
      PressKey(dialog, Qt::Key_Escape);
      return mrNone;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Left")).ToInteger(), 50);
    EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Top")).ToInteger(), 60);
    Discard(dialog);
  }
  TPlainDialog* dialog = Dialog<TPlainDialog>();
  TModalDialogHookScope hook([&](const TModalDialog&) {
    dialog->SetBounds(200, 210, 320, 180);
    dialog->SetModalResult(mrOk);
    return mrNone;
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Left")).ToInteger(), 200);
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Top")).ToInteger(), 210);
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Width")).ToInteger(), 320);
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Height")).ToInteger(), 180);
  Discard(dialog);
}

TEST_F(OVModalFormTest, EscapeInADialogShownWithoutShowModalDoesNotCloseIt) {
  TPlainDialog* dialog = Dialog<TPlainDialog>();
  dialog->Show();
  PressKey(dialog, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->ModalResultCode, 0);
  QPointer<TPlainDialog> alive(dialog);
  dialog->SetModalResult(mrOk);  // closes and releases it
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(alive.isNull());
}

TEST_F(OVModalFormTest, ClosedAgainAfterOkTheDialogKeepsThePositionOkSaved) {
  // As the applets do: ShowModal, whose OK closes the dialog, then Close once more.
  TPlainDialog* dialog = Dialog<TPlainDialog>();
  TModalDialogHookScope hook([&](const TModalDialog&) {
    dialog->SetBounds(140, 150, 320, 180);
    dialog->SetModalResult(mrOk);
    return mrNone;
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  dialog->ContainedInterface()->Close();
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Left")).ToInteger(), 140);
  EXPECT_EQ(dialog->ReadPersistentProperty(QStringLiteral("Top")).ToInteger(), 150);
  Discard(dialog);
}

TEST_F(OVModalFormTest, OnlyADialogShownWithoutShowModalOffersStayOnTopWithTheTickOfItsStyle) {
  TPlainDialog* dialog = Dialog<TPlainDialog>();
  dialog->Show();
  ASSERT_EQ(dialog->PopupMenu(), dialog->StayOnTopPopupMenu);
  EXPECT_EQ(dialog->PMStayOnTop->Caption(), QStringLiteral("Stay On Top"));
  EXPECT_FALSE(dialog->PMStayOnTop->Checked());
  dialog->PMStayOnTopClick(dialog->PMStayOnTop);
  EXPECT_EQ(dialog->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(dialog->PMStayOnTop->Checked());
  dialog->SetFormStyle(fsNormal);
  dialog->StayOnTopPopupMenu->OnPopup(dialog->StayOnTopPopupMenu);
  EXPECT_FALSE(dialog->PMStayOnTop->Checked());
  Discard(dialog);

  TPlainDialog* modal = Dialog<TPlainDialog>();
  TPopupMenu* seen = modal->StayOnTopPopupMenu;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    seen = modal->PopupMenu();
    modal->SetModalResult(mrOk);
    return mrNone;
  });
  modal->ShowModal();
  EXPECT_EQ(seen, nullptr);
  EXPECT_TRUE(modal->ShownModal);
  Discard(modal);
}

TEST_F(OVModalFormTest, AListChoiceStartingPastItsEntriesOpensWithoutSelectionAndOkGivesMinusOne) {
  TStringList entries;
  entries.Add(QStringLiteral("North"));
  entries.Add(QStringLiteral("South"));
  TOVListChoiceFormCallback callback;
  callback.StartIndex = 2;
  callback.ResultIndex = 7;
  TOVListChoiceForm* choice = Dialog<TOVListChoiceForm>(QStringLiteral("Pick"));
  choice->Callback = &callback;
  choice->SetChoices(entries);
  int selectedWhenShown = 0;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    selectedWhenShown = choice->ListBox->ItemIndex();
    choice->OVModalButtonBar->ModalButton(ovmbOk)->click();
    return mrNone;
  });
  EXPECT_EQ(choice->ShowModal(), mrOk);
  EXPECT_EQ(selectedWhenShown, -1);
  EXPECT_EQ(callback.ResultIndex, -1);
  Discard(choice);
}

TEST_F(OVModalFormTest, AListChoiceReturnsTheChosenEntryAndCancelLeavesTheCallback) {
  TStringList entries;
  for (const char* entry : {"North", "South", "East"}) entries.Add(QString::fromLatin1(entry));
  TOVListChoiceFormCallback callback;
  callback.StartIndex = 1;
  for (const TOVModalButton button : {ovmbOk, ovmbCancel}) {
    callback.ResultIndex = -5;
    TOVListChoiceForm* choice = Dialog<TOVListChoiceForm>(QStringLiteral("Pick"));
    choice->Callback = &callback;
    choice->SetChoices(entries);
    int selectedWhenShown = -9;
    TModalDialogHookScope hook([&](const TModalDialog&) {
      selectedWhenShown = choice->ListBox->ItemIndex();
      choice->ListBox->SetItemIndex(2);
      choice->OVModalButtonBar->ModalButton(button)->click();
      return mrNone;
    });
    EXPECT_EQ(choice->ShowModal(), button == ovmbOk ? mrOk : mrCancel);
    EXPECT_EQ(selectedWhenShown, 1);
    EXPECT_EQ(callback.ResultIndex, button == ovmbOk ? 2 : -5);
    Discard(choice);
  }
}

TEST_F(OVModalFormTest, AListChoiceKeepsItsBoundsUnderTheHistoryKeyWithTheirDefaults) {
  TOVListChoiceForm* first = Dialog<TOVListChoiceForm>();
  EXPECT_EQ(QRect(first->pos(), first->size()), QRect(10, 10, 400, 300));
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    auto* choice = static_cast<TOVListChoiceForm*>(shown.Window);
    if (choice == first) choice->SetBounds(40, 50, 420, 310);
    choice->SetModalResult(mrOk);
    return mrNone;
  });
  first->ShowModal();
  Discard(first);
  const QString key = QStringLiteral("TOVListChoiceForm");
  EXPECT_EQ(StoredString(key, QStringLiteral("OVListChoiceForm_Left")), QStringLiteral("40"));
  EXPECT_EQ(StoredString(key, QStringLiteral("OVListChoiceForm_Top")), QStringLiteral("50"));
  EXPECT_EQ(StoredString(key, QStringLiteral("OVListChoiceForm_Width")), QStringLiteral("420"));
  EXPECT_EQ(StoredString(key, QStringLiteral("OVListChoiceForm_Height")), QStringLiteral("310"));

  TOVListChoiceForm* second = Dialog<TOVListChoiceForm>();
  TOVListChoiceForm* third = Dialog<TOVListChoiceForm>();  // open at the same time
  for (TOVListChoiceForm* choice : {second, third}) {
    EXPECT_EQ(QRect(choice->pos(), choice->size()), QRect(40, 50, 420, 310));
  }
  Discard(third);
  Discard(second);
}

TEST_F(OVModalFormTest, AStoredBoundThatIsNoNumberReadsAsItsDefault) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(HistoryKey(QStringLiteral("TOVListChoiceForm")), true));
  registry.WriteString(QStringLiteral("OVListChoiceForm_Width"), QStringLiteral("wide"));
  registry.WriteString(QStringLiteral("OVListChoiceForm_Top"), QStringLiteral("70"));
  TOVListChoiceForm* choice = Dialog<TOVListChoiceForm>();
  EXPECT_EQ(choice->geometry().width(), 400);
  EXPECT_EQ(choice->Top(), 70);
  Discard(choice);
}

TEST_F(OVModalFormTest, ABusyMasterDetailDialogCatchesUpWithOneStableNotifiedOnly) {
  TDrivenClockScope clock;
  auto* master = Dialog<TLoggingDetailDialog>(QStringLiteral("Master"));
  auto* detail = Dialog<TLoggingDetailDialog>(QStringLiteral("Detail"));
  ASSERT_EQ(detail->GetDetailInterface()->SetMaster(
                OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master->GetMasterInterface().get()))), false),
            S_OK);
  detail->StartBusy();
  OleCheck(master->GetMasterInterface()->NotifyDetails());
  OleCheck(master->GetMasterInterface()->NotifyDetails());
  clock.Step(1000);
  EXPECT_TRUE(detail->Log.isEmpty());
  detail->EndBusy();
  EXPECT_EQ(detail->Log, QStringList({"notified stable"}));
  clock.Step(1000);
  EXPECT_EQ(detail->Log, QStringList({"notified stable"}));

  detail->Log.clear();
  OleCheck(master->GetMasterInterface()->NotifyDetails());
  clock.Step(1000);
  EXPECT_EQ(detail->Log,
            QStringList({"before now", "notified now", "after now", "before stable", "notified stable", "after stable"}));
  Discard(detail);
  Discard(master);
}

}  // namespace
