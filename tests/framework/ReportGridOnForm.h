#pragma once
// A real report grid for the applet-form tests, kept in a file of its own:
// its headers bring names that clash with doubles of the framework tests.

#include <functional>

class TComponent;
class QWidget;

// A report grid over two rows, owned by owner on parent.
TComponent* NewReportGrid(TComponent* owner, QWidget* parent);
// Prints the grid through a cancelled print dialog; whilePreparing runs while
// the report's header is made, whileShown while the dialog is up.
void PrintReportGrid(TComponent& grid, const std::function<void()>& whilePreparing,
                     const std::function<void()>& whileShown);
