/*
 * Opens a report in a viewer window of its own, a new one for each call. ShowReport prepares the
 * request first and then goes through viewReport.
 */
#include "common/window/report_view.h"

#include "common/output/FrmMG13.h"
#include "common/window/open.h"
#include "platform/report/viewer.h"

namespace kit {

common::FrmMG13* viewReport(QWidget* parent, const report::Definition& layout, const report::Data& data,
                            const QString& caption, bool modal) {
    // Capturing by reference holds because openNew calls this before it returns.
    const auto make = [&] {
        auto* w = new common::FrmMG13;
        w->setCaption(caption);
        w->crv()->setReportSource(layout, data);
        w->crv()->viewReport();
        return w;
    };
    // The parameter hides the constant of the same name, hence the kit:: qualifier.
    return openNew<common::FrmMG13>(parent, make, modal ? kit::modal : kit::modeless);
}

common::FrmMG13* ShowReport(const common::ReportRequest& request, const QString& caption, bool modal, QWidget* parent) {
    const common::PreparedReport prepared = common::PrepareReport(request);
    return viewReport(parent, prepared.def, prepared.data, caption, modal);
}

}  // namespace kit
