#pragma once

#include <QScrollArea>

class QBoxLayout;
class QHBoxLayout;

namespace ui {

// The scrolling area that holds a screen's fields: it asks for the room
// its whole content needs (the window is then bounded by the screen), shows
// scroll bars only when the content cannot fit, and keeps the boxes where
// the clerk sees them. It scrolls only to bring a control that takes the
// focus into sight, and only when that control is not wholly in sight
// already; a box left, a list shown or hidden, a row added, or a control
// growing or shrinking inside the content moves nothing the clerk sees: the
// control with the cursor keeps its place on screen (or, with none, the
// view keeps its top).
//
// Lists the clerk picks from while typing (a contract list opened by
// entering a box) go into pickLists(): a band over the edge of the view
// farther from the box with the cursor, in sight whatever the scroll,
// which moves no box as it opens or closes. The band takes from the view
// only the height its lists' rows need (up to eight rows, or half the
// view), the view giving up that height so that every box can still be
// scrolled into sight; where the band's edge would cut a box (or a memo
// of up to a quarter of the view), the band takes the rest of that box
// too (never the box with the cursor), its edge following as the form
// scrolls, so that a click where a box is seen lands in the box and never
// in a list; the wheel over a list with nothing to scroll scrolls the
// form. A list stays in the band until its screen hides it, at the
// screen's own moments. The box with the cursor is never under the band.
class FormArea : public QScrollArea {
  Q_OBJECT
public:
  explicit FormArea(QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

  // The row of the band of pick lists; a list added there shows in the
  // band while it is shown.
  [[nodiscard]] QBoxLayout* pickLists();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void focusEntered(QWidget* now);
  // Scrolls the whole box, with a margin, into the view (clear of the
  // band) when any of it is out of sight; of a box taller than the view,
  // its text cursor's line.
  void bringIntoSight(QWidget* box);
  // Lays out what changed in the content, keeping `anchor` (or, with none,
  // the top of the view) where it is seen.
  void holdStill(QWidget* anchor);
  // Places the band over the edge of the view farther from the box with
  // the cursor and brings that box into sight, or (not `followCursor`, as
  // the clerk scrolls) only moves the band's edge clear of the boxes.
  void placeBand(bool followCursor = true);
  void placeBandOnce(bool followCursor);
  // The rows of the view (of `full`, the view without the band) the band
  // of `height` takes over the top or the bottom edge, grown so that its
  // edge cuts no box the clerk clicks.
  [[nodiscard]] int clearOfBoxes(int height, bool atTop, const QRect& full) const;
  // Gives each list of the band the height its rows need, up to `most`.
  void fitBandLists(int most);
  // Scrolls so that the content's row `top` is at the top of the view,
  // making the content tall enough for it where it is too short, and at
  // least `atLeast` high.
  void keepTop(int top, int atLeast = 0);
  [[nodiscard]] QWidget* focusedBox() const;

  QWidget* m_band = nullptr;
  QBoxLayout* m_bandRow = nullptr;
  int m_bandTop = 0;    // pixels of the view the band covers at its top
  int m_bandBottom = 0; // … and at its bottom
  int m_held = 0;       // the content height held so that the view need not move, or 0
  bool m_placing = false;
  bool m_bandPlacing = false; // the band is being placed
  bool m_placeAgain = false;  // … and was asked for again meanwhile
};

// A page of a tabbed screen: its content in a scrolling form, and under the
// form a row of commands (a way out) that stays in sight however far the
// form reaches or scrolls.
struct FormPage {
  QWidget* page;
  FormArea* form;
  QHBoxLayout* bar;
};
[[nodiscard]] FormPage formPage(QWidget* content);

// The scrolling form a control sits in, or null.
[[nodiscard]] FormArea* formAreaOf(const QWidget* control);

} // namespace ui
