/*
 * Builds the game's page in code, hands its controls to the TOVGame it owns and shows the images
 * the game keeps. The game draws into images and asks a box to update; the box's paintEvent then
 * calls OnPaint, which puts the image on the screen. A board or preview image whose size no longer
 * matches its box is drawn anew first. Keys go through the base form before they reach the game.
 */
#include "shell/OVKrindleForm_FRM.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <algorithm>

#include "platform/vcl/Bars.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "shell/OVKrindleGame_UNT.h"
#include "shell/OVKrindleSounds_UNT.h"

namespace {

// At this size the height limits the board: 460 less 44 for the scores and 48 for the credits
// leaves 368 before the toolbar, so a cell is at most 18 pixels high though the width would allow
// 25.
const TFormResourceRegistration krindleResource(TOVKrindleForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(250, 460);
});

// size is the height of a top or bottom panel and the width of a left or right one; with alClient
// it is ignored, hence the 0 its callers pass.
TRzPanel* NewPanel(TComponent* owner, QWidget* parent, const QString& name, TAlign align, int size) {
  auto* panel = new TRzPanel(owner, parent);
  panel->SetName(name);
  panel->SetCaption(QString());
  panel->SetAlign(align);
  if (align == alTop || align == alBottom) panel->SetHeight(size);
  if (align == alLeft || align == alRight) panel->SetWidth(size);
  panel->SetBorderOuter(fsNone);
  return panel;
}

TLabel* NewScoreLabel(TComponent* owner, QWidget* parent, const QString& name, int top, int pointSize, bool bold) {
  auto* label = MakeControl<TLabel>(owner, parent, name, 8, top, 120, pointSize * 2);
  QFont font(QStringLiteral("Arial"), pointSize);
  font.setBold(bold);
  label->setFont(font);
  label->SetCaption(QStringLiteral("0000000"));
  return label;
}

}  // namespace

TOVKrindlePaintBox::TOVKrindlePaintBox(TComponent* owner, QWidget* parent) : TColorControlOf<QWidget>(owner, parent) {}

void TOVKrindlePaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

TOVKrindleForm::TOVKrindleForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
  FormType = FormTypeInnerPage;
  SetBorderStyle(bsNone);

  // Top to bottom: the toolbar, the scores with the previews beside them,
  // the board (twice as high as wide, centred), the credit picture and text.
  ScorePanel = NewPanel(this, this, QStringLiteral("ScorePanel"), alTop, 44);
  ScoreLabel = NewScoreLabel(this, ScorePanel, QStringLiteral("ScoreLabel"), 2, 14, true);
  HighScoreLabel = NewScoreLabel(this, ScorePanel, QStringLiteral("HighScoreLabel"), 28, 8, false);
  PreviewPanel = NewPanel(this, ScorePanel, QStringLiteral("PreviewPanel"), alRight, 80);
  // Both boxes keep the shape of the preview grid, 3 columns by 4 rows, so its cells come out
  // square: 8 pixels here, 10 in the larger next box.
  AfterNextPaintBox = MakeControl<TOVKrindlePaintBox>(this, PreviewPanel, QStringLiteral("AfterNextPaintBox"), 8, 12, 24, 32);
  NextPaintBox = MakeControl<TOVKrindlePaintBox>(this, PreviewPanel, QStringLiteral("NextPaintBox"), 40, 2, 30, 40);

  ToolBar = new TToolBar(this, this);
  ToolBar->SetName(QStringLiteral("ToolBar"));
  ToolBar->SetFlat(true);
  NewGameButton = new TToolButton(this, ToolBar);
  NewGameButton->SetName(QStringLiteral("NewGameButton"));
  NewGameButton->SetCaption(QStringLiteral("New"));
  NewGameButton->SetHint(QStringLiteral("New Game"));
  NewGameButton->OnClick = [this](TObject*) { NewGameButtonClick(); };
  PauseGameButton = new TToolButton(this, ToolBar);
  PauseGameButton->SetName(QStringLiteral("PauseGameButton"));
  PauseGameButton->SetCaption(QStringLiteral("||"));
  PauseGameButton->SetHint(QStringLiteral("Pause Game"));
  PauseGameButton->SetStyle(tbsCheck);
  PauseGameButton->OnClick = [this](TObject*) { PauseGameButtonClick(); };

  InfoPanel = NewPanel(this, this, QStringLiteral("InfoPanel"), alBottom, 48);
  PicturePaintBox = MakeControl<TOVKrindlePaintBox>(this, InfoPanel, QStringLiteral("PicturePaintBox"), 0, 0, 48, 48);
  PicturePaintBox->SetAlign(alLeft);
  MessagePanel = NewPanel(this, InfoPanel, QStringLiteral("MessagePanel"), alClient, 0);
  MessagePanel->SetBorderOuter(fsGroove);
  MessagePanel->SetWordWrap(true);

  BoardPanel = NewPanel(this, this, QStringLiteral("BoardPanel"), alClient, 0);
  BoardPaintBox = MakeControl<TOVKrindlePaintBox>(this, BoardPanel, QStringLiteral("BoardPaintBox"), 0, 0, 80, 160);
  BoardPanel->installEventFilter(this);

  TOVGameControls controls;
  controls.BoardBox = BoardPaintBox;
  controls.ScoreLabel = ScoreLabel;
  controls.HighScoreLabel = HighScoreLabel;
  controls.NextBox = NextPaintBox;
  controls.AfterNextBox = AfterNextPaintBox;
  controls.PictureBox = PicturePaintBox;
  controls.MessagePanel = MessagePanel;
  m_game = std::make_unique<TOVGame>(controls, this);

  BoardPaintBox->OnPaint = [this](QPainter& painter) {
    TOVBoard& board = m_game->Board();
    if (board.Picture().size() != BoardPaintBox->size()) board.Redraw();
    painter.drawImage(0, 0, board.Picture());
  };
  // One call draws both previews and asks both boxes to update, so the other box is painted again
  // too; this settles once the picture sizes match the boxes.
  auto previews = [this](QPainter&) {
    m_game->DrawPreviews();
  };
  NextPaintBox->OnPaint = [this, previews](QPainter& painter) {
    if (m_game->NextPicture().size() != NextPaintBox->size()) previews(painter);
    painter.drawImage(0, 0, m_game->NextPicture());
  };
  AfterNextPaintBox->OnPaint = [this, previews](QPainter& painter) {
    if (m_game->AfterNextPicture().size() != AfterNextPaintBox->size()) previews(painter);
    painter.drawImage(0, 0, m_game->AfterNextPicture());
  };
  PicturePaintBox->OnPaint = [this](QPainter& painter) {
    if (!m_game->CreditPicture().isNull()) painter.drawImage(PicturePaintBox->rect(), m_game->CreditPicture());
  };
  SetSoundActive(true);
}

bool TOVKrindleForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BoardPanel && event->type() == QEvent::Resize) {
    // Ten columns, twenty rows of square cells, as large as the panel allows.
    const int cell = std::max(1, std::min(BoardPanel->width() / TOVBoard::Columns, BoardPanel->height() / TOVBoard::Rows));
    // A 250 x 330 panel gives min(25, 16) = 16, so the box is 160 x 320 at (45, 5). The lower
    // limit of 1 pixel a cell keeps the box from becoming empty in a tiny panel.
    const int width = cell * TOVBoard::Columns, height = cell * TOVBoard::Rows;
    BoardPaintBox->setGeometry((BoardPanel->width() - width) / 2, (BoardPanel->height() - height) / 2, width, height);
  }
  return TOVContainedForm::eventFilter(watched, event);
}

void TOVKrindleForm::CreateInnerObjects() { new TOVContainedFormInnerObject(FormControler()); }

TOVKrindleForm::~TOVKrindleForm() {
  // The game goes before the sound is switched off: its destructor may still save a high score,
  // write to the labels and stop the music, which needs an active mixer.
  m_game.reset();
  SetSoundActive(false);
}

void TOVKrindleForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVContainedForm::FormKeyDown(sender, key, shift);
  // A key the base form has set to 0 is used up and does not reach the game.
  if (key == 0) return;
  m_game->KeyDown(key);
  // P pauses or resumes without the button, so the button's down state is copied from the game
  // after a key.
  PauseGameButton->SetDown(m_game->Paused);
}

void TOVKrindleForm::NewGameButtonClick() { m_game->NewGame(); }

void TOVKrindleForm::PauseGameButtonClick() {
  if (PauseGameButton->Down())
    m_game->Pause();
  else
    m_game->Resume();
}
