// The falling-blocks game with scripted random numbers and a recording sound
// double: game over at a blocked spawn with the high score, the scores of
// removed rows, the speed over the pieces, the credits, pausing; the sounds
// unit over a recording mixer and the wave mixer over a recording output.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <deque>

#include "platform/registry/Registry.h"
#include "platform/sound/WaveMix.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "shell/OVKrindleGame_UNT.h"
#include "shell/OVKrindleSounds_UNT.h"

namespace {

// Runs the falling-blocks game and its sound path without a window, a clock or audio hardware. The
// fixture replaces the static hooks of TOVGame with a queue of numbers, a list of played sounds
// and resources held in memory; tests then drive the game through keys, NextPiece and Tick and
// compare what was recorded. The hooks are set before a game is built and cleared after it is
// destroyed. Further down, one mixer double logs the calls of the sounds unit, and a second lets
// the test decide when a wave ends.
class KrindleGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // The registry lives in this fixture's temporary folder, so a high score neither comes from
    // the user's settings nor passes from one test to the next.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    // An exhausted script answers 0, so a test lists just the draws it cares about. The remainder
    // keeps an entry below n: 6 stays 6 when n is 7, but becomes 0 when n is 2.
    TOVGame::DefaultRandom = [this](int n) {
      if (Script.empty()) return 0;
      const int value = Script.front();
      Script.pop_front();
      return value % n;
    };
    TOVGame::DefaultPlaySound = [this](int sound) { Sounds << sound; };
    // Sound numbers start at 0, so -1 can stand in the same list and keep the order of stops and
    // sounds.
    TOVGame::DefaultStopBackground = [this] { Sounds << -1; };
    // An id that is not in the table gives an empty string, which is how a test leaves credits or
    // wallpapers out.
    TOVGame::DefaultLoadString = [this](int id) { return Strings.value(id); };
    TOVGame::DefaultLoadBitmap = [this](const QString& name) {
      // A missing bitmap is an exception and not an empty image; the picture tests rely on the
      // game surviving it.
      if (!Bitmaps.contains(name)) throw EResNotFound(name);
      return Bitmaps.value(name);
    };
  }
  void TearDown() override {
    // The game goes before the hooks, so nothing it does while being destroyed meets an empty one.
    // The hooks capture this fixture and must not outlive it.
    game.reset();
    TOVGame::DefaultRandom = nullptr;
    TOVGame::DefaultPlaySound = nullptr;
    TOVGame::DefaultStopBackground = nullptr;
    TOVGame::DefaultLoadString = nullptr;
    TOVGame::DefaultLoadBitmap = nullptr;
    qunsetenv("OV_REGISTRY_DIR");
  }
  void Make() {
    // With empty controls the game has no widgets to draw on, and its state is read straight from
    // its members.
    game = std::make_unique<TOVGame>(TOVGameControls{}, nullptr);
    game->Board().FlashRow = nullptr;
  }
  // Returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper but not the
  // test that called it.
  static void WriteHighScore(const QString& text) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(TOVGame::HighScoreKey, true));
    registry.WriteString(TOVGame::HighScoreValue, text);
  }
  static QString StoredHighScore() {
    TRegistry registry;
    // Opening with false does not create the key, so asking for the score leaves the registry as
    // it was.
    return registry.OpenKey(TOVGame::HighScoreKey, false) ? registry.ReadString(TOVGame::HighScoreValue) : QString();
  }
  // Steps down until the falling piece lands.
  void Land() {
    // A landing is recognised by the next piece being counted, or by the game ending when that
    // piece has no room. The limit of 25 steps stops the loop if neither happens.
    const int pieces = game->PieceCount;
    for (int i = 0; i < 25 && game->Running && game->PieceCount == pieces; ++i) {
      // KeyDown sets a handled key to 0, so the key is filled in again for each step.
      uint16_t key = 'K';
      game->KeyDown(key);
    }
  }

  std::deque<int> Script;  // the random numbers, then 0
  QList<int> Sounds;       // -1: the music stopped
  QHash<int, QString> Strings;
  QHash<QString, QImage> Bitmaps;
  std::unique_ptr<TOVGame> game;

 private:
  QTemporaryDir m_registryDir;
};

TEST_F(KrindleGameTest, TheScoresOfRemovedRowsAndAHighScoreThatCannotBeRead) {
  // Each further row removed at once is worth 1000 more than the one before: four rows give 1000 +
  // 2000 + 3000 + 4000 = 10000.
  EXPECT_EQ((QList<int>{TOVGame::RowsScore(0), TOVGame::RowsScore(1), TOVGame::RowsScore(2), TOVGame::RowsScore(3),
                        TOVGame::RowsScore(4)}),
            (QList<int>{0, 1000, 3000, 6000, 10000}));
  // The missing value has to come first, since the later rounds write to the same key. "12x"
  // counts as 0, so leading digits alone are not accepted.
  const std::pair<const char*, int> stored[] = {{nullptr, 0}, {"", 0}, {"abc", 0}, {"12x", 0}, {"1234", 1234}};
  for (const auto& [text, value] : stored) {
    if (text) WriteHighScore(QString::fromLatin1(text));
    // The high score is read while the game is built, so each stored text needs a new game.
    Make();
    EXPECT_EQ(game->HighScore, value) << (text ? text : "(missing)");
    game.reset();
  }
}

TEST_F(KrindleGameTest, ABlockedSpawnEndsTheGameWithItsSoundAndKeepsABeatenHighScore) {
  WriteHighScore(QStringLiteral("1000"));
  Script = {6};  // the square first
  Make();
  EXPECT_EQ(game->HighScore, 1000);
  game->NewGame();
  ASSERT_TRUE(game->Running);
  // The sound of a piece is 13 plus its number, so piece 6 plays 19. With no wallpapers or credits
  // to draw for, the scripted 6 is left for the piece.
  EXPECT_EQ(Sounds, (QList<int>{0, 20, 13 + 6})) << "start, music, the square's sound";
  EXPECT_EQ(game->Timer()->Interval(), 500u);
  EXPECT_TRUE(game->Timer()->Enabled());
  // The square covers columns 5-6 of rows 2-3; a cell below it lands it at once,
  // and the cells it leaves take the next piece's place.
  game->Board().SetCell(5, 4, 0xFFFFFF);
  // The score is set directly to beat 1000. The script is used up, so the next piece is number 0,
  // the line, which needs column 5 of rows 2-5; the landed square already holds rows 2-3 there.
  game->Score = 2500;
  Sounds.clear();
  // The lower-case letter works like 'K', and the 0 left in key shows that the game handled it.
  uint16_t key = 'k';
  game->KeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(game->Running);
  EXPECT_EQ(Sounds, (QList<int>{1, -1})) << "the finish and the music stopped";
  EXPECT_TRUE(game->Queue.empty());
  EXPECT_EQ(game->HighScore, 2500);
  // The new score is in the registry as soon as the game ends, while the game object still exists.
  EXPECT_EQ(StoredHighScore(), QStringLiteral("2500"));
  // The timer fires on and does nothing.
  game->Tick();
  EXPECT_FALSE(game->Running);

  // A score that does not beat it leaves it.
  game->NewGame();
  game->Board().Clear();
  // On the emptied board this single cell lies in the path of the line, which enters in column 5
  // over rows 2-5, so it alone blocks the spawn.
  game->Board().SetCell(5, 3, 0xFFFFFF);
  game->NextPiece();
  EXPECT_FALSE(game->Running);
  EXPECT_EQ(StoredHighScore(), QStringLiteral("2500"));
}

TEST_F(KrindleGameTest, TwoFullRowsAroundAPartialOneScore3000) {
  Script = {0};  // the line, upright at column 5, rows 2-5
  Make();
  game->NewGame();
  // Rows 18 and 20 lack just column 5; row 19 also lacks columns 1 and 2. The line comes to rest
  // on rows 17-20, completing 18 and 20 and leaving row 19 with eight of ten cells.
  for (int column = 1; column <= 10; ++column) {
    if (column == 5) continue;
    game->Board().SetCell(column, 20, 0xFF0000);
    game->Board().SetCell(column, 18, 0xFF0000);
    if (column > 2) game->Board().SetCell(column, 19, 0x00FF00);
  }
  Sounds.clear();
  Land();
  EXPECT_EQ(game->Score, 3000);
  // The sound for the count is 2 plus the number of rows, here 4. Just the first three entries are
  // compared because the landing goes on to bring the next piece.
  EXPECT_EQ(Sounds.mid(0, 3), (QList<int>{2, 2, 4})) << "each removed row, then the sound of two";
  // The partial row came down to the bottom, with the piece's cell in it.
  EXPECT_EQ(game->Board().Cell(1, 20), 0u);
  EXPECT_EQ(game->Board().Cell(3, 20), 0x00FF00u);
  EXPECT_EQ(game->Board().Cell(5, 20), 0xFF0000u);
  EXPECT_EQ(game->PieceCount, 2) << "the next piece came";
}

TEST_F(KrindleGameTest, EveryFifthPieceSpeedsUpTo100MsThenRestartsSlower) {
  Make();
  game->NewGame();
  // Clearing the board before each piece keeps the spawn free and the rows incomplete, so the
  // piece count alone changes the speed. NewGame has already counted the first piece.
  auto place = [&] {
    game->Board().Clear();
    game->NextPiece();
  };
  while (game->PieceCount < 100) place();
  // The interval starts at 500 ms and loses 20 ms with every fifth piece: after 100 pieces, 20
  // steps have taken 400 ms.
  EXPECT_EQ(game->Timer()->Interval(), 100u);
  // Sound 9 goes with each of those 20 steps.
  EXPECT_EQ(Sounds.count(9), 20);
  while (game->PieceCount < 104) place();
  EXPECT_EQ(game->Timer()->Interval(), 100u);
  Sounds.clear();
  place();
  // Piece 105 would take the interval below 100 ms. Instead it restarts 20 ms faster than the
  // first start, at 480, and plays sound 10.
  EXPECT_EQ(game->Timer()->Interval(), 480u);
  EXPECT_EQ(game->RestartInterval, 480);
  EXPECT_EQ(Sounds.last(), 10);
  for (int i = 0; i < 5; ++i) place();
  EXPECT_EQ(game->Timer()->Interval(), 460u) << "from the restart it speeds up again";
}

TEST_F(KrindleGameTest, TheCreditsAreShuffledOnceAndWrap) {
  // String 11100 holds the number of credits, and the texts follow from 11101 on.
  Strings = {{11100, QStringLiteral("3")},
             {11101, QStringLiteral("one")},
             {11102, QStringLiteral("two")},
             {11103, QStringLiteral("three")}};
  // Picture n belongs to string 11100 + n. The second is left out, and the other two differ in
  // size, so the size tells which one is showing.
  Bitmaps = {{QStringLiteral("KRINDLE_PIC1"), QImage(4, 4, QImage::Format_RGB32)},
             {QStringLiteral("KRINDLE_PIC3"), QImage(8, 8, QImage::Format_RGB32)}};
  Make();
  ASSERT_EQ(game->Credits.size(), 3);
  // Compared as sets because the order depends on the shuffle, while no credit may be lost or
  // doubled by it.
  EXPECT_EQ(QSet<int>(game->Credits.begin(), game->Credits.end()), (QSet<int>{11101, 11102, 11103}));
  QList<int> shown;
  QSize picture;
  // Four steps over three credits: the first three must follow the shuffled list and the fourth
  // must start it again.
  for (int i = 0; i < 4; ++i) {
    game->NextCredit();
    shown << game->Credits[game->CreditIndex];
    if (shown.last() == 11102) EXPECT_EQ(game->CreditPicture().size(), picture) << "a missing picture keeps the last";
    picture = game->CreditPicture().size();
  }
  EXPECT_EQ(shown.mid(0, 3), game->Credits);
  EXPECT_EQ(shown[3], shown[0]) << "after the third, the first again";

  // Without a number, no credits; a new game still runs.
  Strings = {{11100, QStringLiteral("many")}};
  // The strings are read during construction, so a new game is needed. The old one is dropped
  // first, as Make builds the new game before the assignment would release it.
  game.reset();
  Make();
  EXPECT_TRUE(game->Credits.isEmpty());
  game->NewGame();
  EXPECT_TRUE(game->Running);
}

TEST_F(KrindleGameTest, AWallpaperIsChosenAtRandomAndAMissingOneKeepsThePrevious) {
  // String 11200 gives the number of wallpapers, and the strings after it are their titles, shown
  // as the tool tip of the box.
  Strings = {{11200, QStringLiteral("2")}, {11201, QStringLiteral("first")}, {11202, QStringLiteral("second")}};
  QImage blue(16, 32, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  Bitmaps = {{QStringLiteral("KRINDLE_WP1"), blue}};
  QWidget box;
  box.resize(160, 320);
  game = std::make_unique<TOVGame>(TOVGameControls{&box}, nullptr);
  // Set after construction, so that the first draw in NewGame, the one for the wallpaper, takes
  // this entry; the pieces then draw 0.
  Script = {0};
  game->NewGame();
  EXPECT_EQ(box.toolTip(), QStringLiteral("first"));
  // The wallpaper is 32 pixels high, so blue at y = 300 shows that it fills the board and is not
  // drawn just once at the top.
  EXPECT_EQ(game->Board().Picture().pixelColor(1, 300), QColor(Qt::blue));
  Script = {1};
  game->NewGame();
  // The title stays with the picture: a failed load changes neither, so the tool tip never names a
  // wallpaper that is not shown.
  EXPECT_EQ(box.toolTip(), QStringLiteral("first")) << "the missing second keeps the first";
  EXPECT_EQ(game->Board().Picture().pixelColor(1, 300), QColor(Qt::blue));
  // The game belongs to the fixture but points to the local box, which is gone before TearDown
  // runs, so it has to be destroyed here.
  game.reset();
}

TEST_F(KrindleGameTest, PPausesAndResumesAndTheMovesWaitInBetween) {
  Script = {6};
  Make();
  game->NewGame();
  Sounds.clear();
  uint16_t key = 'P';
  game->KeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(game->Paused);
  EXPECT_EQ(Sounds, (QList<int>{11, -1}));
  // The pointer is kept across the pause, so the later comparison is about the same piece in the
  // same place.
  const TOVBlock* piece = game->Board().CurrentBlock();
  const int x = piece->X, y = piece->Y;
  for (uint16_t move : {'J', 'L', 'K', 'A', 'N'}) {
    key = move;
    game->KeyDown(key);
    // An unhandled key keeps its value, unlike the 0 left by 'P', so the caller can pass it on.
    EXPECT_EQ(key, move) << "not handled while paused";
  }
  // A timer tick that still arrives during the pause must not let the piece fall.
  game->Tick();
  EXPECT_EQ(std::pair(piece->X, piece->Y), std::pair(x, y));
  key = 'p';
  game->KeyDown(key);
  EXPECT_FALSE(game->Paused);
  EXPECT_EQ(Sounds, (QList<int>{11, -1, 12, 20})) << "resumed, the music again";
  key = 'J';
  game->KeyDown(key);
  EXPECT_EQ(game->Board().CurrentBlock()->X, x - 1);
  key = 'X';
  game->KeyDown(key);
  EXPECT_EQ(key, 'X') << "other keys pass on";

  // Without a running game pausing plays nothing.
  game->GameOver();
  // Ending the game plays its own sounds; they are dropped so that the list shows just what Pause
  // and Resume add.
  Sounds.clear();
  game->Pause();
  game->Resume();
  EXPECT_TRUE(Sounds.isEmpty());
}

// ---- the sounds

// A mixer that plays nothing and records what it is asked.
class TRecordingMix : public TWaveMix {
 public:
  // Static because the sounds unit owns the mixer it gets from the factory and the test has no
  // pointer to it. The list therefore outlives a mixer and is emptied in SetUp.
  static inline QStringList Calls;
  static inline bool NoDevice = false;
  TWave OpenFromResourceByName(const QString& name, HMODULE module) override {
    // The base class opens the wave first, so one that cannot be opened throws before it is
    // logged. The name is kept because later calls carry just the wave's handle.
    const TWave wave = TWaveMix::OpenFromResourceByName(name, module);
    m_names[wave] = name;
    Calls << QStringLiteral("open %1").arg(name);
    return wave;
  }
  void SetChannels(uint32_t mask) override {
    Calls << QStringLiteral("channels %1").arg(mask);
    TWaveMix::SetChannels(mask);
  }
  void SetActivated(bool on) override {
    Calls << QStringLiteral("active %1").arg(on);
    TWaveMix::SetActivated(on);
  }
  void Play(int channel, TWave wave, HWND notify, uint32_t flags, int loops) override {
    // A window handle differs from run to run, so the log says just whether there was one.
    Calls << QStringLiteral("play %1 %2 %3 %4 %5").arg(channel).arg(m_names.value(wave)).arg(notify ? "notify" : "-")
                 .arg(flags).arg(loops);
    LastNotify = notify;
    TWaveMix::Play(channel, wave, notify, flags, loops);
  }
  // Virtual, so flushes made by the base class itself also land in the log, as happens when the
  // mixer is switched off.
  void FlushChannel(int channel, bool wait) override {
    Calls << QStringLiteral("flush %1").arg(channel);
    TWaveMix::FlushChannel(channel, wait);
  }
  void Close(TWave wave) override {
    Calls << QStringLiteral("close %1").arg(m_names.value(wave));
    TWaveMix::Close(wave);
  }
  // Kept so that a test can post the end notice to the window that the sounds unit passed in.
  static inline HWND LastNotify = 0;

 protected:
  class TSilent : public TChannelOutput {
   public:
    // The end callback is dropped, so no wave ever ends by itself here.
    void Start(const TWaveData&, std::function<void()>) override {}
    void Stop() override {}
  };
  std::unique_ptr<TChannelOutput> CreateOutput() override {
    return NoDevice ? nullptr : std::make_unique<TSilent>();
  }

 private:
  QHash<TWave, QString> m_names;
};

class KrindleSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRecordingMix::Calls.clear();
    TRecordingMix::NoDevice = false;
    TOVKrindleSounds::MixerFactory = [] { return std::make_unique<TRecordingMix>(); };
    // The tune index is fixed at 2, which selects the third tune.
    TOVKrindleSounds::Random = [](int) { return 2; };
    // Drops an instance left from elsewhere, so that the next call of Instance builds one over the
    // recording mixer.
    TOVKrindleSounds::Release();
  }
  void TearDown() override {
    TOVKrindleSounds::Release();
    TOVKrindleSounds::MixerFactory = nullptr;
    TOVKrindleSounds::Random = nullptr;
  }
};

TEST_F(KrindleSoundsTest, TheShellsWavesOpenInOrderAndEachSoundPlaysOnItsChannel) {
  TOVKrindleSounds& sounds = TOVKrindleSounds::Instance();
  ASSERT_TRUE(sounds.Available()) << TRecordingMix::Calls.join(u'\n').toStdString();
  QStringList opened;
  for (int i = 0; i < TOVKrindleSounds::SoundCount; ++i) opened << QStringLiteral("open ") + TOVKrindleSounds::SoundName(i);
  // The mask 15 has its four lowest bits set, which opens channels 0 to 3, after the waves are
  // loaded.
  EXPECT_EQ(TRecordingMix::Calls, opened + QStringList{QStringLiteral("channels 15")});

  TRecordingMix::Calls.clear();
  PlaySound(3);
  EXPECT_TRUE(TRecordingMix::Calls.isEmpty()) << "nothing plays before the sound is switched on";
  SetSoundActive(true);
  // Game events play on channel 0, pieces on 1 and removed rows on 2, so a landing and a removal
  // can sound together. The dash means that no window is told of the end.
  const struct {
    int sound;
    const char* play;
  } cases[] = {{0, "play 0 KRINDLE_Start - 4 0"},         {1, "play 0 KRINDLE_Finish - 4 0"},
               {2, "play 2 KRINDLE_Remove - 4 0"},        {6, "play 2 KRINDLE_Remove4 - 4 0"},
               {7, "play 1 KRINDLE_Touchdown - 4 0"},     {10, "play 0 KRINDLE_Slower - 4 0"},
               {12, "play 0 KRINDLE_Resume - 4 0"},       {13, "play 1 KRINDLE_Trainblock - 4 0"},
               {19, "play 1 KRINDLE_Pizzablock - 4 0"}};
  for (const auto& c : cases) {
    TRecordingMix::Calls.clear();
    PlaySound(c.sound);
    EXPECT_EQ(TRecordingMix::Calls, QStringList{QLatin1String(c.play)}) << c.sound;
  }

  // The music: a tune at random on channel 3, told back when it ends and played again.
  TRecordingMix::Calls.clear();
  PlaySound(20);
  // The tune opened at the start gives way to the drawn one: index 2 is number 3. The channel is
  // flushed before the old wave is closed.
  EXPECT_EQ(TRecordingMix::Calls, (QStringList{"flush 3", "close KRINDLE_Backgroundd1", "open KRINDLE_BACKGROUNDD3",
                                               "play 3 KRINDLE_BACKGROUNDD3 notify 4 0"}));
  TRecordingMix::Calls.clear();
  // Plays the part of the device reporting the end of channel 3. The message is posted, so the
  // event queue has to run before its effect can be seen.
  PostMessage(TRecordingMix::LastNotify, MM_WOM_DONE, 3, 0);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // The same tune repeats without being opened again.
  EXPECT_EQ(TRecordingMix::Calls, (QStringList{"flush 3", "play 3 KRINDLE_BACKGROUNDD3 notify 4 0"}));
  TRecordingMix::Calls.clear();
  StopBackground();
  EXPECT_EQ(TRecordingMix::Calls, QStringList{"flush 3"});

  TRecordingMix::Calls.clear();
  SetSoundActive(false);
  // The first four flushes come from the sounds unit; the last four come from the base mixer as it
  // is switched off.
  EXPECT_EQ(TRecordingMix::Calls, (QStringList{"flush 0", "flush 1", "flush 2", "flush 3", "active 0", "flush 0",
                                               "flush 1", "flush 2", "flush 3"}));
  TRecordingMix::Calls.clear();
  PlaySound(0);
  // A late end notice after the sound went off must not start the music again.
  PostMessage(TRecordingMix::LastNotify, MM_WOM_DONE, 3, 0);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(TRecordingMix::Calls.isEmpty()) << TRecordingMix::Calls.join(u',').toStdString();
}

TEST_F(KrindleSoundsTest, WithoutAnOutputDeviceTheGameIsSilent) {
  // Has to be set before Instance is called, because that is when the mixer tries its output.
  TRecordingMix::NoDevice = true;
  TOVKrindleSounds& sounds = TOVKrindleSounds::Instance();
  EXPECT_FALSE(sounds.Available());
  TRecordingMix::Calls.clear();
  SetSoundActive(true);
  PlaySound(0);
  PlaySound(20);
  StopBackground();
  SetSoundActive(false);
  EXPECT_TRUE(TRecordingMix::Calls.isEmpty()) << TRecordingMix::Calls.join(u',').toStdString();
}

// ---- the wave mixer

QByteArray Wave(int bits, int format = 1, int samples = 8) {
  // The sample bytes have no meaning for the tests; just their number counts, 8 for eight samples
  // of 8 bits and 16 at 16 bits.
  QByteArray data(samples * bits / 8, '\x40');
  QByteArray file("RIFF");
  auto le32 = [&](quint32 v) { file.append(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [&](quint16 v) { file.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  le32(quint32(36 + data.size()));
  file += "WAVEfmt ";
  le32(16);
  le16(quint16(format));
  le16(1);
  le32(11025);
  le32(11025 * bits / 8);
  le16(quint16(bits / 8));
  le16(quint16(bits));
  file += "data";
  le32(quint32(data.size()));
  return file + data;
}

TEST(WaveMix, OnlyPcmWavesOfEightOrSixteenBitsAreRead) {
  const TWaveData eight = TWaveMix::ParseWave(Wave(8));
  EXPECT_EQ(std::tuple(eight.SampleRate, eight.Channels, eight.BitsPerSample, eight.Samples.size()),
            std::tuple(11025, 1, 8, qsizetype(8)));
  EXPECT_EQ(TWaveMix::ParseWave(Wave(16)).Samples.size(), 16);
  // In turn a wrong tag, an unsupported width, a format other than PCM, a cut file and an empty
  // one. Wave(8) has 44 + 8 = 52 bytes, so cutting it to 50 leaves 6 of the 8 bytes announced.
  const QByteArray bad[] = {QByteArray("RIFX"), Wave(24), Wave(8, 3), Wave(8).left(50), QByteArray()};
  for (const QByteArray& file : bad) EXPECT_THROW(TWaveMix::ParseWave(file), EWaveMixError) << file.size();
}

// A mixer whose channels end their waves when the test says.
class TDrivenMix : public TWaveMix {
 public:
  struct TOutput : TChannelOutput {
    std::function<void()> Ended;
    int Starts = 0;
    void Start(const TWaveData&, std::function<void()> ended) override {
      ++Starts;
      Ended = std::move(ended);
    }
    // A stopped output forgets its callback, so a test that wants to simulate a late end must copy
    // it beforehand.
    void Stop() override { Ended = nullptr; }
  };
  // Plain pointers to outputs owned by the mixer, in the order of their creation, so the index is
  // the channel; they are valid while the mixer lives.
  std::vector<TOutput*> Outputs;
  bool NoDevice = false;

 protected:
  std::unique_ptr<TChannelOutput> CreateOutput() override {
    if (NoDevice) return nullptr;
    auto output = std::make_unique<TOutput>();
    Outputs.push_back(output.get());
    return output;
  }
};

TEST(WaveMix, APlayedWaveLoopsThenTellsItsWindowUnlessFlushed) {
  TDrivenMix mix;
  EXPECT_THROW(mix.SetActivated(true), EWaveMixError) << "no channel open";
  mix.SetChannels(15);
  ASSERT_EQ(mix.Outputs.size(), 4u);
  mix.SetActivated(true);
  // The waves are resources of the OVShell module, so its handle is looked up by name. The
  // lower-case name shows that letter case does not matter.
  const TWaveMix::TWave wave = mix.OpenFromResourceByName(QStringLiteral("krindle_start"), [] {
    for (HMODULE module : EnumModules())
      if (ModuleName(module) == u"OVShell") return module;
    return HMODULE(0);
  }());
  ASSERT_TRUE(mix.Wave(wave));
  QStringList told;  // "channel wave" of each end notice
  const HWND window = AllocateHWnd([&](TMessage& message) {
    if (message.Msg == MM_WOM_DONE) told << QStringLiteral("%1 %2").arg(message.WParam).arg(message.LParam);
  });
  auto settle = [] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  };

  // A loop count of 1 means one repeat: the first end starts the wave again, and just the second
  // end sends the notice.
  mix.Play(2, wave, window, 4, 1);
  TDrivenMix::TOutput* channel = mix.Outputs[2];
  ASSERT_TRUE(channel->Ended);
  auto end = [&] {
    // Ending a play can start the next one, which assigns Ended anew; the copy keeps the running
    // function alive meanwhile.
    auto ended = channel->Ended;
    ended();
  };
  end();
  settle();
  EXPECT_EQ(channel->Starts, 2) << "one loop after the first play";
  EXPECT_TRUE(told.isEmpty());
  end();
  settle();
  EXPECT_EQ(told, QStringList{QStringLiteral("2 %1").arg(wave)});

  told.clear();
  mix.Play(2, wave, window, 4, 0);
  // Taken before the flush, whose Stop clears the output's own copy. Calling it afterwards
  // imitates a device that reports too late.
  auto ended = channel->Ended;
  mix.FlushChannel(2, true);
  ended();  // a late end of the flushed play
  settle();
  EXPECT_TRUE(told.isEmpty());

  mix.SetActivated(false);
  mix.Play(1, wave, window, 4, 0);
  EXPECT_EQ(mix.Outputs[1]->Starts, 0) << "an inactive mixer plays nothing";
  EXPECT_THROW(mix.OpenFromResourceByName(QStringLiteral("KRINDLE_None"), 0), EWaveMixError);
  DeallocateHWnd(window);

  TDrivenMix silent;
  silent.NoDevice = true;
  EXPECT_THROW(silent.SetChannels(15), EWaveMixError);
}

}  // namespace
