/*
 * Loads the report logo and works out its printed size in twips from pixels and resolution.
 */
#include "reports/bills/report_logo.h"

#include <cmath>

#include "common/output/report_output.h"

namespace bills {

// One inch is 2540 hundredths of a millimetre: 2540 * 0.567 = 1440.18, rounded to 1440 twips.
int hundredthsMmToTwips(double hundredthsMm) { return static_cast<int>(std::lround(hundredthsMm * 567.0 / 1000.0)); }

ReportLogo reportLogo(const QString& path) {
    ReportLogo logo;
    if (path.isEmpty() || !logo.picture.load(path) || logo.picture.isNull()) return ReportLogo{};
    // Dots per metre give the physical size; a picture without one counts 96 dots per inch.
    const double dpmX = logo.picture.dotsPerMeterX() > 0 ? logo.picture.dotsPerMeterX() : 96 / 0.0254;
    // Height has its own resolution, so pictures with unequal dots keep their proportions.
    const double dpmY = logo.picture.dotsPerMeterY() > 0 ? logo.picture.dotsPerMeterY() : 96 / 0.0254;
    logo.sizeTwips = QSize(hundredthsMmToTwips(logo.picture.width() / dpmX * 100000.0),
                           hundredthsMmToTwips(logo.picture.height() / dpmY * 100000.0));
    return logo;
}

ReportLogo reportLogo() { return reportLogo(common::FindProgramFile(QStringLiteral("logo.bmp"))); }

}  // namespace bills
