#pragma once
// "Bounce Mail Log": the mailed documents whose mail bounced, for a range of days.

#include <QDialog>
#include <memory>

#include "mail/mail_log_queries.h"

namespace Ui {
class FrmBounceLog;
}

class FrmBounceLog : public QDialog {
    Q_OBJECT
public:
    explicit FrmBounceLog(QWidget* parent = nullptr);
    ~FrmBounceLog() override;

    static void open(QWidget* parent);

    bool View();   // View(F11)
    bool Print();  // Print(F12)
    mailing::LogFilter filter() const;

    bool showViewer = true;

private:
    std::unique_ptr<Ui::FrmBounceLog> ui_;
    QString segment_;
};
