#pragma once
// The company logo of a report's page header: "logo.bmp" of the program folder, sized by the
// picture's own physical size. A missing or unreadable file gives no logo and the report prints
// on without one.

#include <QImage>
#include <QSize>

namespace bills {

struct ReportLogo {
    QImage picture;    // null: no logo
    QSize sizeTwips;   // the picture's own size, from hundredths of a millimetre to twips
};

// Hundredths of a millimetre to twips (times 567, divided by 1000, rounded).
int hundredthsMmToTwips(double hundredthsMm);
// The logo of the program folder's "logo.bmp".
ReportLogo reportLogo();
// The logo of a picture file.
ReportLogo reportLogo(const QString& path);

}  // namespace bills
