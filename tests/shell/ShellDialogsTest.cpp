// The shell's dialogs: the About box and its hidden game, the splash, the
// profile chooser, the close question and their remembered positions.

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include "foundation/QVersionInfo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzPanel.h"
#include "shell/OVKrindleForm_FRM.h"
#include "shell/OVKrindleGame_UNT.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {

// The game as the About box hosts it: a contained form that records its name.
class TGameDouble : public TOVContainedForm {
  OV_CLASS(TGameDouble, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // Static, because the About box makes the form itself and the test has no pointer to it.
  static inline QStringList Created;
  void AfterConstruction() override {
    TOVContainedForm::AfterConstruction();
    Created << ContainedFormName;
  }
};
// Gives the double a form resource that sets up no components.
const TFormResourceRegistration gameDoubleResource(TGameDouble::StaticClass(), [](TComponent&) {});

class ShellDialogsTest : public PlugInsFixture {
 protected:
  void SetUp() override {
    PlugInsFixture::SetUp();
    // Points the program's folder at an empty temporary one, so a test decides whether there is a
    // Revision.txt and what it says.
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    TGameDouble::Created.clear();
  }
  void TearDown() override {
    // The accessor returns a reference to a setting shared by all About boxes, so a double left in
    // it would show up in later tests.
    TOVQuorvinAboutForm::GameFormClass() = TOVContainedFormClass::Of<TOVKrindleForm>();
    qunsetenv("OV_PROGRAM_DIR");
    PlugInsFixture::TearDown();
  }
  // Replaces any earlier text. The file is closed when the function returns, so the next About box
  // reads all of it.
  void WriteRevision(const QByteArray& text) {
    QFile file(m_programDir.path() + QStringLiteral("/Revision.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // Help > About, body run while it is shown.
  void ShowAbout(const std::function<void(TOVQuorvinAboutForm*)>& body) {
    bool shown = false;
    // Runs while the modal box is open. For the About box it answers mrNone, since the click on OK
    // has already set the result; any other dialog is simply answered with OK.
    Answer = [&](const TModalDialog& dialog) {
      auto* about = dynamic_cast<TOVQuorvinAboutForm*>(dialog.Window);
      if (!about) return int(mrOk);
      shown = true;
      body(about);
      about->OKButton->Click();
      return int(mrNone);
    };
    Item(QStringLiteral("MHelpAbout"))->Click();
    // The handler refers to locals of this function, so it must not stay in place after the
    // return.
    Answer = nullptr;
    // Without this check a box that never opened would let the expectations in body pass
    // unnoticed.
    EXPECT_TRUE(shown);
  }
  static QStringList Column(TListView* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->ItemCount(); ++i) texts << list->Items(i)->text(column);
    return texts;
  }
  static void ClickHeader(TListView* list, int column) {
    QHeaderView* header = list->header();
    // The click goes to the viewport, which receives the header's mouse events, five pixels inside
    // the section's left edge and halfway down.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }
  // Each key to the widget Qt gives keys to in window.
  static void Type(TOVQuorvinAboutForm* window, const QString& text) {
    window->activateWindow();
    // Each call starts from the OK button, wherever the focus was before.
    window->OKButton->setFocus();
    QCoreApplication::processEvents();
    for (QChar c : text) {
      // Asked again for every key, because a key may open the game and move the focus. When the
      // focus is outside this window, the window itself gets the key.
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, c.toLatin1());
    }
  }

 private:
  QTemporaryDir m_programDir;
};

TEST_F(ShellDialogsTest, TheAboutBoxListsThePlugInsAndSortsByTheClickedColumn) {
  ListPlugIns({TestPlugInProgID("Quiet"), TestPlugInProgID("Early"), TestPlugInProgID("Later")});
  Start();
  ASSERT_EQ(Intf()->Get_PlugInCount(), 3);
  ShowAbout([&](TOVQuorvinAboutForm* about) {
    EXPECT_EQ(about->Caption(), QStringLiteral("About Quorvin"));
    TListView* list = about->PlugInListView;
    const QStringList byName = Column(list, TOVAboutForm::ColName);
    QStringList sorted = byName;
    // Ignores case, as the list is expected to; a plain comparison would put capital letters
    // before small ones.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(byName.size(), 3);
    EXPECT_EQ(byName, sorted);
    // The test modules carry no build date: Build sorts by the names, twice descending.
    ClickHeader(list, TOVAboutForm::ColBuild);
    EXPECT_EQ(about->SortColumn, TOVAboutForm::ColBuild);
    EXPECT_EQ(Column(list, TOVAboutForm::ColName), sorted);
    ClickHeader(list, TOVAboutForm::ColBuild);
    EXPECT_FALSE(about->SortAscending);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(Column(list, TOVAboutForm::ColName), sorted);
    // With dates: descending by date, equal dates by name descending, none last.
    const std::pair<const char*, double> dated[] = {{"alpha", 45000}, {"Beta", 45000}, {"gamma", 0}, {"Delta", 46000}};
    list->clear();
    for (const auto& [name, date] : dated)
      list->AddItem(QLatin1String(name))->setData(TOVAboutForm::ColBuild, TOVAboutForm::BuildDateRole, date);
    // The column and the descending order from the clicks still apply: 46000 puts Delta first,
    // Beta and alpha tie at 45000 and follow in reverse name order, and gamma with 0 comes last.
    about->SortPlugIns();
    EXPECT_EQ(Column(list, TOVAboutForm::ColName), QStringList({"Delta", "Beta", "alpha", "gamma"}));
  });
}

TEST_F(ShellDialogsTest, TheVersionLabelsShowRevisionTxtsFirstLineOrHide) {
  ListPlugIns({});
  Start();
  ShowAbout([](TOVQuorvinAboutForm* about) {
    // Asks whether the label would show with the box, which does not depend on the box being on
    // the screen.
    EXPECT_FALSE(about->VersionLabel->isVisibleTo(about));
    EXPECT_FALSE(about->VersionValueLabel->isVisibleTo(about));
    // The value ends 10 pixels before the panel's right edge and its label 5 pixels before the
    // value: in a panel 300 wide the value ends at 290.
    EXPECT_EQ(about->BuildValueLabel->Left() + about->BuildValueLabel->Width(), about->InformationPanel->Width() - 10);
    EXPECT_EQ(about->BuildLabel->Left() + about->BuildLabel->Width(), about->BuildValueLabel->Left() - 5);
  });
  // The same main window is used throughout, so the file has to be read anew each time the box
  // opens.
  WriteRevision("2.0.3 revision 4411\nsecond line\n");
  ShowAbout([](TOVQuorvinAboutForm* about) {
    EXPECT_TRUE(about->VersionValueLabel->isVisibleTo(about));
    EXPECT_EQ(about->VersionValueLabel->Caption(), QStringLiteral("2.0.3 revision 4411"));
    EXPECT_EQ(about->VersionValueLabel->Left() + about->VersionValueLabel->Width(),
              about->InformationPanel->Width() - 10);
    EXPECT_EQ(about->VersionLabel->Left(), about->BuildLabel->Left());
  });
  // An empty file counts as no revision, just like a missing one.
  WriteRevision("");
  ShowAbout([](TOVQuorvinAboutForm* about) { EXPECT_FALSE(about->VersionValueLabel->isVisibleTo(about)); });
}

// The build writes the version information where the About box reads it: the
// program's and each module's version block, and "Revision.txt" beside the
// program, all with the project's version and the same commit.
TEST(BuiltVersionInformation, TheProgramAndItsModulesCarryTheVersionAndTheCommit) {
  // Taken from the first file and then compared with each of the others.
  QString commit;
  for (const char* file : {OV_PROGRAM_FILE, OV_CONNECTION_SERVICE_MODULE, OV_BROADCAST_SERVICE_MODULE}) {
    TQVersionInfo info(nullptr);
    info.SetPath(QString::fromLocal8Bit(file));
    // The version block has one more part than the project's version: 1.2.3 is expected as
    // 1.2.3.0.
    EXPECT_EQ(info.InfoValue(), QStringLiteral(OV_PROJECT_VERSION ".0")) << file;
    // Changes what InfoValue answers from here on, so the version has to be checked before it.
    info.SetInfoType(itComments);
    EXPECT_TRUE(info.InfoValue().startsWith(QStringLiteral("Commit "))) << file;
    // "Commit " has seven characters, so mid(7) leaves only the commit itself.
    if (commit.isEmpty()) commit = info.InfoValue().mid(7);
    EXPECT_EQ(info.InfoValue().mid(7), commit) << file;
  }
  // Files that all lack a commit would agree with each other too, so an empty one is ruled out
  // here.
  EXPECT_FALSE(commit.isEmpty());
  QFile revision(QFileInfo(QStringLiteral(OV_PROGRAM_FILE)).absolutePath() + QStringLiteral("/Revision.txt"));
  ASSERT_TRUE(revision.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(revision.readLine()).trimmed(),
            QStringLiteral(OV_PROJECT_VERSION " (commit %1)").arg(commit));
}

TEST_F(ShellDialogsTest, TheHiddenWordOpensTheGameOnceTheLastEightKeysMatch) {
  ListPlugIns({});
  Start();
  TOVQuorvinAboutForm::GameFormClass() = TOVContainedFormClass::Of<TGameDouble>();
  // Only the last eight keys count, in either case. For "boldXpikeboldpike" they are "oldXpike"
  // after the ninth key, which does not match, and "boldpike" after the last. "boldXike" has the
  // right length but a wrong fifth letter.
  const struct {
    const char* name;
    QString typed;
    bool opens;
  } cases[] = {
      {"lower case", QStringLiteral("boldpike"), true},
      {"a wrong letter, then the word", QStringLiteral("boldXpikeboldpike"), true},
      {"a wrong letter only", QStringLiteral("boldXike"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is static and would otherwise still hold the form made for the previous case.
    TGameDouble::Created.clear();
    ShowAbout([&](TOVQuorvinAboutForm* about) {
      const int width = about->Width();
      Type(about, c.typed);
      EXPECT_EQ(about->GameShown, c.opens);
      EXPECT_EQ(about->KrindlePanel->isVisibleTo(about), c.opens);
      // The box grows by 250 pixels for the game's panel, and keeps its width when the word was
      // wrong.
      EXPECT_EQ(about->Width(), c.opens ? width + 250 : width);
      EXPECT_EQ(TGameDouble::Created, c.opens ? QStringList{QStringLiteral("The Team")} : QStringList());
      EXPECT_LE(about->TypedKeys->Count(), 8);
      // Once shown, the word again opens nothing more.
      Type(about, QStringLiteral("BOLDPIKE"));
      // One game in every case: either the first word opened it and this one is ignored, or this
      // one has pushed the wrong letters out and opens it now.
      EXPECT_EQ(TGameDouble::Created.size(), 1);
      if (!c.opens) EXPECT_TRUE(about->GameShown);
    });
  }
}

TEST_F(ShellDialogsTest, TheHiddenWordOpensTheGameAndItsKeysMoveThePiece) {
  ListPlugIns({});
  Start();
  QList<int> sounds;
  // 6 % n always stays below n, as a random number must: it is 6 for every n above 6 and 2 for n =
  // 4. The piece and its start are therefore the same in each run.
  TOVGame::DefaultRandom = [](int n) { return 6 % n; };  // squares, the last wallpaper and credit
  TOVGame::DefaultPlaySound = [&](int sound) { sounds << sound; };
  ShowAbout([&](TOVQuorvinAboutForm* about) {
    const int width = about->Width();
    Type(about, QStringLiteral("BOLDPIKE"));
    EXPECT_EQ(about->Width(), width + 250);
    TOVKrindleForm* form = nullptr;
    // The box only offers the panel, so the game's form is searched for among all widgets of the
    // application.
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* game = dynamic_cast<TOVKrindleForm*>(widget)) form = game;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisibleTo(about));
    EXPECT_TRUE(about->KrindlePanel->isAncestorOf(form));
    // The message shows what was logged if making the game went wrong.
    EXPECT_TRUE(services->Logged.isEmpty()) << services->Logged.join(u'\n').toStdString();
    EXPECT_EQ(form->ScoreLabel->Caption(), QStringLiteral("0000000"));
    TOVGame* game = form->Game();
    form->NewGameButton->click();
    ASSERT_TRUE(game->Running);
    EXPECT_EQ(sounds.mid(0, 2), (QList<int>{0, 20}));
    EXPECT_FALSE(form->MessagePanel->Caption().isEmpty()) << "a credit of the shell's strings";
    EXPECT_FALSE(form->BoardPaintBox->toolTip().isEmpty()) << "a wallpaper's hint";
    // The same block is moved in place, so this pointer serves for all the moves below.
    const TOVBlock* piece = game->Board().CurrentBlock();
    ASSERT_TRUE(piece);
    EXPECT_EQ(std::tuple(piece->Kind(), piece->X, piece->Y), std::tuple(6, 5, 3));
    const struct {
      char key;
      int x, y;
    } moves[] = {{'J', 4, 3}, {'J', 3, 3}, {'L', 4, 3}, {'K', 4, 4}};
    for (const auto& move : moves) {
      // Type first puts the focus on the OK button, so the keys have to find their way to the game
      // from there.
      Type(about, QString(QLatin1Char(move.key)));
      EXPECT_EQ(std::pair(piece->X, piece->Y), std::pair(move.x, move.y)) << move.key;
    }
    EXPECT_LE(about->TypedKeys->Count(), 8);
    // The 10 x 20 board of square cells; the square shows yellow in its cell.
    QCoreApplication::processEvents();
    const QImage board = form->BoardPaintBox->grab().toImage();
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board.height(), 2 * board.width());
    EXPECT_GE(board.width(), 50);
    // Cells are counted from one, pixels from zero, so column 4 starts at three cell widths. On a
    // board 200 wide a cell is 20, and the loops look at pixels 60 to 79 both ways.
    const int cell = board.width() / 10;
    int yellow = 0;
    for (int x = cell * 3; x < cell * 4; ++x)
      for (int y = cell * 3; y < cell * 4; ++y) yellow += board.pixelColor(x, y) == QColor(Qt::yellow);
    // More than a third of the cell must be pure yellow, 134 of 400 pixels for a cell of 20, so
    // edges in another colour do not matter.
    EXPECT_GT(yellow, cell * cell / 3) << "column 4, row 4";
    // The same key pauses the game and lets it go on; the picture is taken in between, while the
    // piece stands still.
    Type(about, QStringLiteral("P"));
    EXPECT_TRUE(form->PauseGameButton->Down());
    SaveShot(about, QStringLiteral("about-game.png"));
    Type(about, QStringLiteral("P"));
    EXPECT_FALSE(form->PauseGameButton->Down());
  });
  // Both are static, and the sound function refers to a local list that ends with this test.
  TOVGame::DefaultRandom = nullptr;
  TOVGame::DefaultPlaySound = nullptr;
}

TEST_F(ShellDialogsTest, TheSplashWelcomesAndKeepsItsPositionAsFormLeftAndFormTop) {
  ListPlugIns({});
  Start();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(browser->GetFormControlerInterface());
  // Returns the form itself, despite its name. The pointer is guarded because closing the form may
  // also destroy it.
  QPointer<TOVLoadingAndWelcomeForm> splash = browser->GetLoadingFormClass(QStringLiteral("Welcome"), container.get());
  splash->Show();
  EXPECT_EQ(splash->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3"));
  // The object-server splash adds the last logon: none without a connection.
  EXPECT_EQ(splash->WelcomePanel->Caption(), QStringLiteral("Welcome to Fennmoor Quorvin 2.0.3!\n\nThis is your first login..."));
  // Nothing has been stored yet, so the splash opens at its default place.
  EXPECT_EQ(splash->frameGeometry().topLeft(), QPoint(10, 10));
  splash->SetMessage(QStringLiteral("Loading..."));
  EXPECT_EQ(splash->MsgLabel->Caption(), QStringLiteral("Loading..."));
  // Moved before closing, so the new place is what gets remembered.
  splash->SetBounds(120, 130, splash->Width(), splash->Height());
  OleCheck(splash->ContainedInterface()->Close());
  QCoreApplication::sendPostedEvents();
  // Frees the form only if closing it has not done so already.
  if (splash) splash->Free();
  // A second splash under the same name finds the stored place as soon as it is made; Show then
  // moves it there.
  splash = browser->GetLoadingFormClass(QStringLiteral("Welcome"), container.get());
  EXPECT_EQ(splash->ReadPersistentProperty(QStringLiteral("FormLeft")).ToInteger(), 120);
  EXPECT_EQ(splash->ReadPersistentProperty(QStringLiteral("FormTop")).ToInteger(), 130);
  splash->Show();
  EXPECT_EQ(splash->frameGeometry().topLeft(), QPoint(120, 130));
  OleCheck(splash->ContainedInterface()->Close());
  QCoreApplication::sendPostedEvents();
  if (splash) splash->Free();
}

TEST_F(ShellDialogsTest, TheCloseQuestionTakesTheCallersBoxAndRemembersLeftAndTop) {
  ListPlugIns({});
  Start();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(browser->GetFormControlerInterface());
  bool dontShowAgain = true;
  auto* question = TOVForm::Create<TOVCloseQueryForm>(TOVContainedFormArgs{ApplicationTitle, container, {}, 0, {}});
  // The box starts from this variable and writes its final state back to it, so the variable must
  // live until the dialog has closed.
  question->DontShowAgain = &dontShowAgain;
  Answer = [&](const TModalDialog& dialog) {
    EXPECT_EQ(dialog.Caption, ApplicationTitle);
    EXPECT_TRUE(question->DontShowThisAgainCheckBox->Checked());
    // Changes the box from the caller's true, so the false found afterwards can only have come
    // from the dialog.
    question->DontShowThisAgainCheckBox->SetChecked(false);
    question->SetBounds(70, 80, question->Width(), question->Height());
    question->NoButton->Click();
    // The button has already given the answer, so mrNone leaves it alone.
    return int(mrNone);
  };
  EXPECT_EQ(ShowModalAndFree(question), mrNo);
  EXPECT_FALSE(dontShowAgain);
  // The first form was freed when it closed, so a new one is needed to read what it stored. This
  // dialog uses the names Left and Top, not the splash's FormLeft and FormTop.
  question = TOVForm::Create<TOVCloseQueryForm>(TOVContainedFormArgs{ApplicationTitle, container, {}, 0, {}});
  EXPECT_EQ(question->ReadPersistentProperty(QStringLiteral("Left")).ToInteger(), 70);
  EXPECT_EQ(question->ReadPersistentProperty(QStringLiteral("Top")).ToInteger(), 80);
  Answer = [&](const TModalDialog&) {
    question->YesButton->Click();
    return int(mrNone);
  };
  EXPECT_EQ(ShowModalAndFree(question), mrYes);
}

TEST_F(ShellDialogsTest, AProfileChooserOpenedBeyondItsListSelectsNothing) {
  TOVProfileChooserFormCallback callback;
  // The list gets two entries, so 0 and 1 are its only valid positions.
  callback.InitialIndex = 3;
  auto* chooser = TOVForm::Create<TOVProfileChooserForm>(callback);
  TStringList entries;
  entries.Add(QStringLiteral("Default Profile"));
  entries.Add(QStringLiteral("Planner: East plant"));
  chooser->SetProfiles(entries);
  // Starts at a value other than -1, so the check below also proves that the dialog was shown.
  int selectedWhenShown = 0;
  Answer = [&](const TModalDialog&) {
    selectedWhenShown = chooser->ListBox->ItemIndex();
    chooser->OKButton->Click();
    return int(mrNone);
  };
  EXPECT_EQ(chooser->ShowModal(), mrOk);
  EXPECT_EQ(selectedWhenShown, -1);
  // OK still closes the chooser with mrOk, so a caller has to look at the index as well as the
  // result.
  EXPECT_EQ(callback.SelectedIndex, -1);
  // Plain ShowModal leaves the form alive, which is why its list and callback could still be
  // compared; it has to be freed here.
  chooser->Free();
}

}  // namespace
