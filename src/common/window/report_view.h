#pragma once
// The one way to open the report viewer: prepared report in, viewer window out, maximised, modal
// or not, opened and closed with the session's other windows.

#include <QString>

#include "common/output/report_output.h"

class QWidget;

namespace common {
class FrmMG13;
}

namespace kit {

// Shows the report in a new viewer. A modal viewer returns when closed (nullptr then); a
// modeless one is returned.
common::FrmMG13* viewReport(QWidget* parent, const report::Definition& layout, const report::Data& data,
                            const QString& caption, bool modal = true);

// Prepares the report (common::PrepareReport) and shows it in a new viewer.
common::FrmMG13* ShowReport(const common::ReportRequest& request, const QString& caption, bool modal,
                            QWidget* parent = nullptr);

}  // namespace kit
