// The falling-blocks game.
//
// - Game (`OVKrindleGame_UNT`, `OVKrindleForm_FRM`): `TOVGame` runs the board on the form's controls
//   (`TOVGameControls`, any may be none): new game, a queue of three pieces, every fifth piece 20 ms faster down to
//   100 ms then a slower restart, `Tick`, the score table, the high score under HKCU "\Software\Temp", shuffled
//   credits (strings 11100..) with pictures "KRINDLE_PICn", wallpapers "KRINDLE_WPn" with hints (strings 11200..),
//   keys A S D J L K N P; random numbers, sounds, strings and bitmaps go through `TOVGame::Default*` hooks.
//   `TOVKrindleForm` (form type 6, its own `TOVContainedFormInnerObject`; the About box's default `GameFormClass`)
//   lays out toolbar, scores, previews, board, picture and credit text. The pictures and the 27 waves come from
//   `shell/resources/draw_krindle.py`.

#include "shell/OVKrindleGame_UNT.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <utility>

#include "platform/registry/Registry.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "shell/OVKrindleSounds_UNT.h"

namespace {

// Indexes into the sounds' name table. Two are also bases: a landing that removes 1 to 4 rows
// plays 3 to 6, a piece of kind 0 to 6 plays 13 to 19.
constexpr int kRemoveSound = 2, kStartSound = 0, kFinishSound = 1, kFasterSound = 9, kSlowerSound = 10,
              kPauseSound = 11, kResumeSound = 12, kPieceSounds = 13, kMusicSound = 20;
constexpr int kPreviewRows = 4, kPreviewColumns = 3;
constexpr int kCreditSwaps = 1001;

QString ScoreText(int score) { return QStringLiteral("%1").arg(score, 7, 10, QLatin1Char('0')); }

}  // namespace

int TOVGame::RowsScore(int rows) {
  static constexpr int kScores[] = {0, 1000, 3000, 6000, 10000};
  return rows >= 0 && rows <= 4 ? kScores[rows] : 0;
}

// The boxes are also held through QPointer and read as null once destroyed, but the labels and
// MessagePanel stay plain pointers, so they must outlive the game, whose destructor can still
// write to the high-score label.
TOVGame::TOVGame(const TOVGameControls& controls, TComponent* owner)
    : m_controls(controls),
      m_boardBox(controls.BoardBox),
      m_nextBox(controls.NextBox),
      m_afterNextBox(controls.AfterNextBox),
      m_pictureBox(controls.PictureBox),
      m_board(controls.BoardBox),
      m_timer(new TTimer(owner)) {
  Random = DefaultRandom ? DefaultRandom : [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
  LoadString = DefaultLoadString ? DefaultLoadString : [](int id) { return LoadResourceString(KrindleResourceModule(), id); };
  LoadBitmap = DefaultLoadBitmap ? DefaultLoadBitmap
                                 : [](const QString& name) { return LoadBitmapResource(KrindleResourceModule(), name); };
  PlaySound = DefaultPlaySound ? DefaultPlaySound : [](int sound) { ::PlaySound(sound); };
  StopBackground = DefaultStopBackground ? DefaultStopBackground : [] { ::StopBackground(); };
  // The board calls through the game's own hooks, so replacing Random or PlaySound on the game
  // later reaches the board as well.
  m_board.Random = [this](int n) { return Random(n); };
  m_board.PlaySound = [this](int sound) { PlaySound(sound); };

  m_timer->SetEnabled(false);
  m_timer->SetInterval(StartInterval);
  m_timer->SetOnTimer([this](TObject*) { Tick(); });
  if (m_boardBox) {
    QPalette palette = m_boardBox->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_boardBox->setPalette(palette);
    m_boardBox->setAutoFillBackground(true);
  }

  // The string at CreditsString holds the count and the texts follow it: a count of 3 gives 11101
  // to 11103. The swaps then shuffle these numbers, which needs at least one, as an empty list has
  // no index to draw.
  const int credits = NumberString(CreditsString);
  for (int i = 1; i <= credits; ++i) Credits << CreditsString + i;
  if (credits >= 1)
    for (int n = 0; n < kCreditSwaps; ++n) Credits.swapItemsAt(Random(credits), Random(credits));
  LoadHighScore();
}

TOVGame::~TOVGame() {
  // Destroying keeps the finish sound silent while GameOver still saves a high score. The timer
  // calls Tick on this object, so it is deleted here and not left to its owner.
  Destroying = true;
  GameOver();
  m_timer->SetEnabled(false);
  delete m_timer;
}

int TOVGame::NumberString(int id) {
  bool ok = false;
  const int value = LoadString(id).trimmed().toInt(&ok);
  return ok && value > 0 ? value : 0;
}

void TOVGame::ShowScore() {
  if (m_controls.ScoreLabel) m_controls.ScoreLabel->SetCaption(ScoreText(Score));
}

void TOVGame::NewGame() {
  PlaySound(kStartSound);
  PlaySound(kMusicSound);
  Score = 0;
  ShowScore();
  m_board.Clear();
  PieceCount = 0;
  if (const int wallpapers = NumberString(WallpapersString); wallpapers > 0) {
    const int r = Random(wallpapers);
    try {
      // Pictures count from 1 and hints follow the count string: r = 0 takes KRINDLE_WP1 and
      // string 11201. The hint is set after the picture has loaded, so the two stay a pair.
      const QImage wallpaper = LoadBitmap(QStringLiteral("KRINDLE_WP%1").arg(r + 1));
      if (!wallpaper.isNull()) {
        m_board.SetBackground(wallpaper);
        if (m_boardBox) m_boardBox->setToolTip(LoadString(WallpapersString + 1 + r));
      }
    } catch (const std::exception&) {
      // The previous wallpaper and hint stay.
    }
  }
  NextCredit();
  Running = true;
  NextPiece();
  m_timer->SetInterval(StartInterval);
  RestartInterval = StartInterval;
  m_timer->SetEnabled(true);
}

// Tops the queue up to three and takes the first, so two remain for the previews.
void TOVGame::NextPiece() {
  while (Queue.size() < 3) Queue.push_back(TOVBlock::Create(Random(TOVBlock::KindCount), 2, 2));
  std::unique_ptr<TOVBlock> piece = std::move(Queue.front());
  Queue.pop_front();
  const int kind = piece->Kind();
  if (!m_board.NewBlock(piece)) {
    piece.reset();
    GameOver();
    return;
  }
  PlaySound(kPieceSounds + kind);
  DrawPreviews();
  if (++PieceCount % 5 != 0) return;
  // Starting at 500, piece 5 brings 480 and piece 100 brings 100. Piece 105 finds no room to go
  // faster and restarts at 480, the next restart is at 460, and so on until RestartInterval itself
  // reaches 100.
  if (int(m_timer->Interval()) > FastestInterval) {
    m_timer->SetInterval(m_timer->Interval() - 20);
    PlaySound(kFasterSound);
  } else {
    RestartInterval = std::max(FastestInterval, RestartInterval - 20);
    m_timer->SetInterval(uint32_t(RestartInterval));
    PlaySound(kSlowerSound);
  }
}

void TOVGame::Tick() {
  // The timer is off while the piece moves, so that a landing, with the flash of its full rows, is
  // not interrupted by another timer tick. While paused the timer goes on without moving the
  // piece.
  m_timer->SetEnabled(false);
  if (!Paused) {
    const int rows = m_board.MoveBlock(3);
    // -1 means the piece is still falling; 0 is a landing without a full row, which scores nothing
    // but still brings the next piece. Two rows add 3000 and play sound 4.
    if (rows >= 0) {
      Score += RowsScore(rows);
      ShowScore();
      if (rows >= 1 && rows <= 4) PlaySound(kRemoveSound + rows);
      if (rows >= 1) NextCredit();
      if (Running) NextPiece();
    }
  }
  m_timer->SetEnabled(true);
}

void TOVGame::GameOver() {
  if (!Running) return;
  Running = false;
  m_timer->SetEnabled(false);
  Queue.clear();
  DrawPreviews();
  if (!Destroying) PlaySound(kFinishSound);
  StopBackground();
  if (Score > HighScore) {
    HighScore = Score;
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(HighScoreKey, true)) registry.WriteString(HighScoreValue, QString::number(HighScore));
    // Reads the score back, so that HighScore and its label show what the registry holds, even if
    // the write failed.
    LoadHighScore();
  }
}

void TOVGame::LoadHighScore() {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  bool ok = false;
  int value = 0;
  if (registry.OpenKey(HighScoreKey, true)) value = registry.ReadString(HighScoreValue).trimmed().toInt(&ok);
  HighScore = ok && value > 0 ? value : 0;
  if (m_controls.HighScoreLabel) m_controls.HighScoreLabel->SetCaption(ScoreText(HighScore));
}

void TOVGame::Pause() {
  Paused = true;
  if (!Running) return;
  PlaySound(kPauseSound);
  StopBackground();
}

void TOVGame::Resume() {
  Paused = false;
  if (!Running) return;
  PlaySound(kResumeSound);
  // Starts a newly drawn tune rather than going on with the one Pause stopped.
  PlaySound(kMusicSound);
}

void TOVGame::KeyDown(uint16_t& key) {
  const uint16_t upper = key >= 'a' && key <= 'z' ? uint16_t(key - 'a' + 'A') : key;
  if (Paused) {
    if (upper == 'P') {
      Resume();
      key = 0;
    }
    return;
  }
  switch (upper) {
    case 'A': m_board.RotateBlock(1); break;
    case 'S': m_board.RotateBlock(2); break;
    case 'D':
      if (!m_board.RotateBlock(2)) m_board.RotateBlock(1);
      break;
    case 'J': m_board.MoveBlock(0); break;
    case 'L': m_board.MoveBlock(1); break;
    // Tick, not MoveBlock(3), so that a landing by key also scores and brings the next piece.
    case 'K': Tick(); break;
    case 'N': NewGame(); break;
    case 'P': Pause(); break;
    default: return;
  }
  key = 0;
}

void TOVGame::DrawPreviews() {
  QWidget* boxes[2] = {m_nextBox, m_afterNextBox};
  for (int i = 0; i < 2; ++i) {
    // A missing or empty box gets a 30 x 40 picture, since an image of no size could not be drawn
    // on.
    const QSize size = boxes[i] ? boxes[i]->size() : QSize(30, 40);
    QImage picture(size.isEmpty() ? QSize(30, 40) : size, QImage::Format_RGB32);
    picture.fill(QApplication::palette().color(QPalette::Button));
    if (size_t(i) < Queue.size()) Queue[size_t(i)]->Draw(picture, kPreviewRows, Qt::black, false, kPreviewColumns);
    m_previews[i] = picture;
    if (boxes[i]) boxes[i]->update();
  }
}

void TOVGame::NextCredit() {
  if (Credits.isEmpty()) return;
  CreditIndex = (CreditIndex + 1) % int(Credits.size());
  const int id = Credits[CreditIndex];
  if (m_controls.MessagePanel) m_controls.MessagePanel->SetCaption(LoadString(id));
  try {
    // An id of 11103 loads KRINDLE_PIC3. If loading fails, the new text stands beside the previous
    // picture.
    const QImage picture = LoadBitmap(QStringLiteral("KRINDLE_PIC%1").arg(id - CreditsString));
    if (!picture.isNull()) m_creditPicture = picture;
  } catch (const std::exception&) {
    // The box stays as it was.
  }
  if (m_pictureBox) m_pictureBox->update();
}
