#pragma once
// "Branch Text File": the day's reports as paginated text files per branch (under the branch's
// folder or the run date's) or per client. Off the menus (the main window's procedure is bound to
// no item): opened through the opener table.

#include <QString>
#include <QWidget>
#include <memory>

#include "exports/branch/branch_text.h"

class QLineEdit;

namespace Ui {
class BatchExport;
}

class BatchExport : public QWidget {
    Q_OBJECT
public:
    explicit BatchExport(QWidget* parent = nullptr);
    ~BatchExport() override;
    static BatchExport* open(QWidget* parent);

    // "Export(F7)": checks the date boxes and the folder, then the run the "Folders" choice names;
    // true when it ran to its end.
    bool Export();

    // What the boxes say, with the run date given.
    exports::branch::TextRun textRun(const QString& runDate) const;

private:
    QLineEdit* box(const char* name) const;

    std::unique_ptr<Ui::BatchExport> ui_;
};
