#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace tavrel::app {

// An icon of one picture drawn in code, drawn only when something first
// needs its pixels. Until then it answers what a QIcon made from a picture
// of `size` answers (not null, its actual sizes); from then on it is exactly
// that QIcon. The buttons of the hidden tab and the menu items thus cost
// nothing at start-up, and a picture is drawn at most once whoever shares it.
QIcon deferredIcon(const QSize &size, std::function<QPixmap()> draw);

}  // namespace tavrel::app
