#include "platform/Error.h"
#include "sheet/PageBuilder.h"
#include "sheet/RecentResults.h"
#include "sheet/RichDoc.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tavrel::sheet;

namespace {

QByteArray encodeFresh(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

QImage diagram(QColor color) {
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(color);
    for (int x = 0; x < 60; x += 10)
        img.setPixelColor(x, 40, Qt::black);
    return img;
}

}  // namespace

// A diagram drawn again comes out as the same bytes and the same picture; a
// changed one never gets what its earlier look was turned into.
TEST(RecentResults, PicturesAreConvertedAsIfForTheFirstTime) {
    QImage image = diagram(Qt::white);
    const QByteArray first = PageBuilder::jpegBytes(image);
    EXPECT_EQ(first, encodeFresh(image));
    EXPECT_EQ(PageBuilder::jpegBytes(diagram(Qt::white)), first);

    // Changed in place after it was converted: the copy kept aside is not.
    image.setPixelColor(5, 5, Qt::red);
    EXPECT_EQ(PageBuilder::jpegBytes(image), encodeFresh(image));
    EXPECT_NE(PageBuilder::jpegBytes(image), first);
    EXPECT_EQ(PageBuilder::jpegBytes(diagram(Qt::white)), first);
    EXPECT_THROW(PageBuilder::jpegBytes(QImage()), tavrel::Error);

    // The document shows what the bytes decode to, each time.
    RichDoc doc;
    doc.addLine("", 0, 0);
    const int a = doc.addPicture(first);
    const int b = doc.addPicture(PageBuilder::jpegBytes(image));
    const int c = doc.addPicture(first);
    const QImage decoded = QImage::fromData(first, "JPEG");
    EXPECT_EQ(doc.picture(a)->image, decoded);
    EXPECT_EQ(doc.picture(c)->image, decoded);
    EXPECT_EQ(doc.picture(b)->image, QImage::fromData(encodeFresh(image), "JPEG"));
    EXPECT_NE(doc.picture(b)->image, decoded);
    // Bad bytes are refused every time, not just the first.
    EXPECT_THROW(doc.addPicture("\xFF\xD8\xFF not really"), tavrel::Error);
    EXPECT_THROW(doc.addPicture("\xFF\xD8\xFF not really"), tavrel::Error);
}

TEST(RecentResults, KeepsOnlyTheLastFewAndNothingFromAFailure) {
    RecentResults<QByteArray, int> recent(2);
    int made = 0;
    const auto length = [&](const QByteArray &key) {
        return recent.get(key, [&] {
            ++made;
            return int(key.size());
        });
    };
    EXPECT_EQ(length("aa"), 2);
    EXPECT_EQ(length("aa"), 2);
    EXPECT_EQ(made, 1);
    length("bbb");
    length("cccc");  // "aa" goes
    EXPECT_EQ(made, 3);
    EXPECT_EQ(length("aa"), 2);
    EXPECT_EQ(made, 4);
    EXPECT_THROW(recent.get("x", []() -> int { throw tavrel::Error(QStringLiteral("no")); }), tavrel::Error);
    EXPECT_EQ(recent.get("x", [] { return 7; }), 7);
}
