#pragma once
// The falling-blocks game on the controls of its form: the board, the score
// and high score, the two previews, the timer that drops the piece, the
// credits with their pictures and the wallpapers. Random numbers, sounds,
// strings and bitmaps go through hooks a test replaces.

#include <QtGui/QImage>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <deque>
#include <functional>
#include <memory>

#include "ovshell_export.h"
#include "shell/OVKrindleBoard_UNT.h"

class QWidget;
class TComponent;
class TLabel;
class TRzPanel;
class TTimer;

// The controls the game shows itself on; any may be none.
struct TOVGameControls {
  QWidget* BoardBox = nullptr;
  TLabel* ScoreLabel = nullptr;
  TLabel* HighScoreLabel = nullptr;
  QWidget* NextBox = nullptr;       // the first preview
  QWidget* AfterNextBox = nullptr;  // the second
  QWidget* PictureBox = nullptr;
  TRzPanel* MessagePanel = nullptr;
};

class OVSHELL_EXPORT TOVGame {
 public:
  static constexpr int StartInterval = 500;
  static constexpr int FastestInterval = 100;
  static constexpr int CreditsString = 11100;
  static constexpr int WallpapersString = 11200;
  // HKEY_CURRENT_USER.
  static inline const QString HighScoreKey = QStringLiteral("\\Software\\Temp");
  static inline const QString HighScoreValue = QStringLiteral("Krindle High Score");
  // The score of a landing that removed 0 to 4 rows.
  static int RowsScore(int rows);

  // Hooks a test replaces before the game is made: uniform 0..n-1; a string
  // of the shell's table; a bitmap of its resources (raises when missing).
  static inline std::function<int(int n)> DefaultRandom;
  static inline std::function<QString(int id)> DefaultLoadString;
  static inline std::function<QImage(const QString& name)> DefaultLoadBitmap;
  static inline std::function<void(int sound)> DefaultPlaySound;
  static inline std::function<void()> DefaultStopBackground;

  // owner: of the timer.
  TOVGame(const TOVGameControls& controls, TComponent* owner);
  ~TOVGame();
  TOVGame(const TOVGame&) = delete;
  TOVGame& operator=(const TOVGame&) = delete;

  void NewGame();
  void Tick();
  void GameOver();
  void LoadHighScore();
  void Pause();
  void Resume();
  // A handled key is set to 0.
  void KeyDown(uint16_t& key);
  // Fills the queue and places its first piece; ends the game when it does not fit.
  void NextPiece();
  void NextCredit();
  void DrawPreviews();

  TOVBoard& Board() { return m_board; }
  TTimer* Timer() const { return m_timer; }
  int Score = 0;
  int HighScore = 0;
  int RestartInterval = StartInterval;
  int PieceCount = 0;
  bool Running = false;
  bool Paused = false;
  bool Destroying = false;
  std::deque<std::unique_ptr<TOVBlock>> Queue;
  QList<int> Credits;
  int CreditIndex = -1;
  // What the previews and the picture box show.
  const QImage& NextPicture() const { return m_previews[0]; }
  const QImage& AfterNextPicture() const { return m_previews[1]; }
  const QImage& CreditPicture() const { return m_creditPicture; }

  std::function<int(int n)> Random;
  std::function<QString(int id)> LoadString;
  std::function<QImage(const QString& name)> LoadBitmap;
  std::function<void(int sound)> PlaySound;
  std::function<void()> StopBackground;

 private:
  void ShowScore();
  int NumberString(int id);

  TOVGameControls m_controls;
  QPointer<QWidget> m_boardBox, m_nextBox, m_afterNextBox, m_pictureBox;
  TOVBoard m_board;
  TTimer* m_timer;
  QImage m_previews[2];
  QImage m_creditPicture;
};
