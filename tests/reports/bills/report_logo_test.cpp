/*
 * The optional logo is tested from an absent file through a valid bitmap to an unreadable one, all
 * in one temporary folder. Its print size comes from the pixel count and the stored resolution.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "reports/bills/report_logo.h"

namespace {

TEST(ReportLogo, SizedFromThePicturesOwnSizeAndOptional) {
    // 1000 hundredths of a millimetre are 10 mm, and 10 / 25.4 x 1440 = 566.9, rounded to 567.
    EXPECT_EQ(bills::hundredthsMmToTwips(1000), 567);
    EXPECT_EQ(bills::hundredthsMmToTwips(2540), 1440) << "one inch";
    QTemporaryDir dir;
    EXPECT_TRUE(bills::reportLogo(dir.filePath("logo.bmp")).picture.isNull()) << "missing: no logo";
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3937);  // 100 dots per inch: one inch wide
    image.setDotsPerMeterY(3937);
    ASSERT_TRUE(image.save(dir.filePath("logo.bmp"), "BMP"));
    const bills::ReportLogo logo = bills::reportLogo(dir.filePath("logo.bmp"));
    ASSERT_FALSE(logo.picture.isNull());
    EXPECT_NEAR(logo.sizeTwips.width(), 1440, 1);
    EXPECT_NEAR(logo.sizeTwips.height(), 720, 1);
    QFile junk(dir.filePath("bad.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(bills::reportLogo(dir.filePath("bad.bmp")).picture.isNull()) << "unreadable: no logo";
}

}  // namespace
