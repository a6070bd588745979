// Shows a tree view with images, a multi-selection and its default menu open,
// and saves a picture of the screen as the PNG file named on the command line.
// Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <cstdio>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

QImage Square(QColor color, bool round) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage of a given size holds uninitialized pixels, so without this fill garbage would
  // show around the shape.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(color.darker());
  if (round) painter.drawEllipse(2, 2, 12, 12);
  else painter.drawRect(2, 3, 12, 10);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Sites and stock");
  form.SetBounds(40, 40, 360, 320);
  TImageList images(&form, 16, 16);
  // The order of these calls sets the image indexes 0, 1 and 2 that the node loop below uses.
  images.Add(Square(QColor(230, 180, 60), false));  // folder
  images.Add(Square(QColor(80, 140, 220), true));   // item
  images.Add(Square(QColor(60, 170, 90), true));    // selected item
  auto* tree = new TOVTreeView(&form, &form);
  tree->SetAlign(alClient);
  tree->SetImages(&images);
  tree->SetMultiSelect(true);
  TStringStream text(
      "Plants\n\tHamburg\n\t\tLine 1\n\t\tLine 2\n\t\tLine 3\n\tLyon\nWarehouses\n\tNorth\n\tSouth\nCarriers\n");
  tree->LoadFromStream(text);
  // Needs the loaded tree, since the image depends on whether a node has children. Folders keep
  // image 0 when selected, while leaves change from 1 to 2.
  for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const bool leaf = !node->HasChildren();
    node->SetImageIndex(leaf ? 1 : 0);
    node->SetSelectedIndex(leaf ? 2 : 0);
  }
  // The clicks below aim at the rectangles of nested nodes, which have a place on screen only
  // while their parents are expanded.
  tree->FullExpand();
  TPopupMenu user(&form);
  auto* open = new TMenuItem(&form);
  open->SetCaption("Open Site");
  user.Items()->Add(open);
  tree->SetUserPopupMenu(&user);
  form.show();
  // Simulated clicks need a window that is really on screen; the program gives up with an error
  // code if it doesn't appear.
  if (!QTest::qWaitForWindowExposed(&form)) return 1;

  // The index counts nodes from the top across all levels: Plants is 0, Hamburg 1, and the three
  // lines are 2 to 4.
  auto click = [&](int index, Qt::KeyboardModifiers modifiers) {
    TOVTreeNode* node = tree->Items()->GetNodeFromIndex(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, node->DisplayRect(true).center());
  };
  click(2, {});                      // Line 1
  click(4, Qt::ShiftModifier);       // to Line 3
  click(3, Qt::ControlModifier);     // Line 2 out again
  std::fprintf(stderr, "listed %d nodes\n", tree->GetSelectedCount());

  int result = 1;
  // Opens the menu at the lower right corner of the Hamburg row, 900 ms before the picture is
  // taken.
  QTimer::singleShot(300, [&] {
    const QRect row = tree->Items()->GetNodeFromIndex(1)->DisplayRect(true);
    tree->DefaultPopupMenu()->Popup(tree->viewport()->mapToGlobal(row.bottomRight()).x(),
                                    tree->viewport()->mapToGlobal(row.bottomRight()).y());
  });
  QTimer::singleShot(1200, [&] {
    // Grabs from the screen, not from the form, because the menu is a window of its own. The area
    // of 460 by 400 covers the form, which spans 40 to 400 across, and leaves room for the menu.
    const QPixmap shot = form.screen()->grabWindow(0, 0, 0, 460, 400);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
