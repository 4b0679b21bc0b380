#include "app/common/DeferredIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

using tavrel::app::deferredIcon;

QPixmap picture() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2a, 0x6f, 0xc9));
    p.drawEllipse(QRectF(3, 5, 16, 12));
    p.fillRect(QRect(14, 2, 8, 8), QColor(0xc0, 0x39, 0x2b));
    return pm;
}

QImage painted(const QIcon &icon, const QRect &rect, QIcon::Mode mode, QIcon::State state) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode, state);
    return image;
}

// Until its pixels are wanted the picture is not drawn; from then on the
// icon answers exactly what the plain icon of the same picture answers, in
// every mode, state and size.
TEST(DeferredIcon, DrawsOnFirstUseAndThenBehavesAsThePlainIcon) {
    int draws = 0;
    const QIcon deferred = deferredIcon(QSize(24, 24), [&] {
        ++draws;
        return picture();
    });
    const QIcon plain(picture());
    const QIcon copy = deferred;

    // What layout asks before anything is shown needs no drawing.
    EXPECT_FALSE(deferred.isNull());
    for (const QSize &s : {QSize(24, 24), QSize(16, 16), QSize(48, 48), QSize(30, 12), QSize(0, 0)})
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            EXPECT_EQ(deferred.actualSize(s, mode), plain.actualSize(s, mode)) << s.width() << "x" << s.height();
    EXPECT_EQ(draws, 0);

    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            for (int side : {16, 24, 32}) {
                SCOPED_TRACE(testing::Message() << mode << " " << state << " " << side);
                EXPECT_EQ(copy.pixmap(QSize(side, side), mode, state).toImage(),
                          plain.pixmap(QSize(side, side), mode, state).toImage());
                EXPECT_EQ(painted(deferred, QRect(2, 1, side, side - 4), mode, state),
                          painted(plain, QRect(2, 1, side, side - 4), mode, state));
            }
    EXPECT_EQ(deferred.availableSizes(), plain.availableSizes());
    EXPECT_EQ(draws, 1);
}

// A copy given a second picture changes alone, and the shared one is not
// drawn again for it.
TEST(DeferredIcon, ACopyThatChangesLeavesTheOthersAsDrawn) {
    int draws = 0;
    const QIcon original = deferredIcon(QSize(24, 24), [&] {
        ++draws;
        return picture();
    });
    QIcon changed = original;
    QPixmap other(24, 24);
    other.fill(Qt::green);
    changed.addPixmap(other, QIcon::Disabled);

    EXPECT_EQ(changed.pixmap(24, QIcon::Disabled).toImage(), other.toImage());
    const QImage plainDisabled = QIcon(picture()).pixmap(24, QIcon::Disabled).toImage();
    EXPECT_EQ(original.pixmap(24, QIcon::Disabled).toImage(), plainDisabled);
    EXPECT_EQ(changed.pixmap(24).toImage(), picture().toImage());
    EXPECT_EQ(draws, 1);
}

}  // namespace
