#pragma once
// "F&O Brokerage Slab Report": the slabs of the clients whose code begins with a text, of one kind
// and branch when given, in a grid or as the report RptFoBrokSlab, exported to report.txt or
// printed through the site's print script.

#include <QDialog>
#include <memory>

#include "masters/brokerage/slab_reports.h"

namespace Ui {
class FrmFoBrok;
}

class FrmFoBrok : public QDialog {
    Q_OBJECT
public:
    explicit FrmFoBrok(QWidget* parent = nullptr);
    ~FrmFoBrok() override;

    // Modal (the master window's "Brokerage Printing").
    static void open(QWidget* parent);

    // Each returns false when the action did not run to its end.
    bool View();
    bool DosPrint();
    bool Export();

    // False keeps View from opening the viewer (tests).
    static inline bool showViewer = true;

private:
    brokerage::SlabReportFilter filter() const;
    bool reportView() const;
    void showKindCode();
    bool textOut(bool print);

    std::unique_ptr<Ui::FrmFoBrok> ui_;
};
