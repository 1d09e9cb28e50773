#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

// What the look found on the desktop pictures, read from the widgets and the picture:
//   cross     two controls whose boxes cross (or lie on each other), neither holding the other
//   tall      an open sheet or dialog taller than its content by more than its padding: an empty
//             band above, below or between its rows
//   boxless   a field one can type into with no visible box: its fill and its edge are the
//             colour around it
//   backless  a page opened over another with no back arrow
//   extrabar  the frame's bar with its back arrow above a page opened over another that draws
//             its own arrow beside its title when it has a page below it
//   groundless a lone sheet or dialog over an empty page: its scene names no page it opens from
//             (scene_grounds.cpp), or names one that is no page
//   lists     a signed-in window of two panes that does not show the conversation list exactly
//             once
QStringList checkFrame(QWidget* page, const QImage& picture);
