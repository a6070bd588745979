#pragma once
// The falling-blocks game's form, shown inside the product About box: a
// toolbar (New Game, Pause Game), the score panel, the two previews, the
// board and the credit picture and text below it.

#include <functional>
#include <memory>

#include "framework/OVContainedForm_FRM.h"
#include "ovshell_export.h"
#include "platform/vcl/ColorControl.h"

class QPainter;
class TLabel;
class TRzPanel;
class TToolBar;
class TToolButton;
class TOVGame;

// A control that paints through OnPaint.
class OVSHELL_EXPORT TOVKrindlePaintBox : public TColorControlOf<QWidget> {
  OV_CLASS(TOVKrindlePaintBox, TWinControl)
 public:
  explicit TOVKrindlePaintBox(TComponent* owner, QWidget* parent = nullptr);
  std::function<void(QPainter& painter)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class OVSHELL_EXPORT TOVKrindleForm : public TOVContainedForm {
  Q_OBJECT
  OV_CLASS(TOVKrindleForm, TOVContainedForm)
 public:
  explicit TOVKrindleForm(const TOVContainedFormArgs& args);
  ~TOVKrindleForm() override;

  void CreateInnerObjects() override;
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;
  void NewGameButtonClick();
  void PauseGameButtonClick();

  TOVGame* Game() const { return m_game.get(); }

  TToolBar* ToolBar;
  TToolButton* NewGameButton;
  TToolButton* PauseGameButton;
  TRzPanel* ScorePanel;
  TLabel* ScoreLabel;
  TLabel* HighScoreLabel;
  TRzPanel* PreviewPanel;
  TOVKrindlePaintBox* AfterNextPaintBox;
  TOVKrindlePaintBox* NextPaintBox;
  TRzPanel* BoardPanel;
  TOVKrindlePaintBox* BoardPaintBox;
  TRzPanel* InfoPanel;
  TOVKrindlePaintBox* PicturePaintBox;
  TRzPanel* MessagePanel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<TOVGame> m_game;
};
