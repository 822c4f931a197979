#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

// What both join pages lay out alike.
namespace zw::screens::join_style {

// The 64-high header with the close control at its left, which ends the
// page in its navigator.
QWidget* header(QWidget* page, QToolButton** close);
// The page title and its text below it.
QLabel* title(const QString& text, QWidget* parent);
QLabel* body(const QString& text, QWidget* parent);
// The step number in a 24 × 24 circle of the theme's colour.
QLabel* stepBadge(const QString& number, QWidget* parent);
// The full-width 48-high button at the bottom of a page.
QPushButton* bottomButton(const QString& text, QWidget* parent);
// Puts the page's `content` below its header in `column`, filling the
// height; in a wide window it keeps to the left, no wider than a page's
// column.
void addContent(QBoxLayout* column, QLayout* content);

}  // namespace zw::screens::join_style
