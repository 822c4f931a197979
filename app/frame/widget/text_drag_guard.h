#pragma once

class QAbstractScrollArea;

namespace zw::frame {

// For a text box whose selection can be dragged out (QTextEdit,
// QTextBrowser, QPlainTextEdit): lets go of the press a drag began with.
//
// Qt's text boxes start a drag from inside a mouse move and, when that move
// already lies outside the box, start their auto-scroll timer after the drag
// returns. The drag took the mouse release, so nothing stops the timer, and
// each of its ticks replays a move with the button held, which starts the
// next drag: the window took no click or key any more, since every click
// only ended one drag. Once the button is up and the box never saw it
// released, the next tick ends the press instead.
void guardTextDrag(QAbstractScrollArea* box);

}  // namespace zw::frame
