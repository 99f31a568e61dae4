#pragma once
// "Digital Mail Sending Log Report": the mail log of a range of days, one document type and
// segment, optionally one client.

#include <QDialog>
#include <memory>

#include "mail/mail_log_queries.h"

namespace Ui {
class frmcontlog;
}

class frmcontlog : public QDialog {
    Q_OBJECT
public:
    explicit frmcontlog(QWidget* parent = nullptr);
    ~frmcontlog() override;

    static void open(QWidget* parent);

    bool View();   // View(F11); false when refused or failed
    bool Print();  // Print(F12)
    mailing::LogFilter filter() const;

    // Tests leave the viewer closed.
    bool showViewer = true;

private:
    std::unique_ptr<Ui::frmcontlog> ui_;
    QString segment_;
};
