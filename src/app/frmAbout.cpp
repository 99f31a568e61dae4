/*
 * Shows the program's title and version with the company name in a box of fixed size. showAbout
 * first reads the company through the session's Con1 and only then asks kit::openWindow for the
 * box, so a failed read builds nothing.
 */
#include "app/frmAbout.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStyle>

#include "app/version.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "ui_frmAbout.h"

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmAbout>()) {
    ui_->setupUi(this);
    ui_->picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

// Defaulted here, where ui_frmAbout.h makes Ui::frmAbout complete; the unique_ptr could not delete
// the type the header only declares.
frmAbout::~frmAbout() = default;

void frmAbout::Form_Load(const QString& company) {
    ui_->lblVersion->setText(QStringLiteral("Version ") + app::kVersion);
    ui_->lblTitle->setText(app::kProgramTitle);
    ui_->Label2->setText(company);
}

frmAbout* frmAbout::showAbout(QWidget* parent) {
    // The QPointer turns null when the box is destroyed, so it never dangles between calls.
    static QPointer<QWidget> one;
    QString company;
    const bool read = kit::runAction(parent, [&company] {
        const common::Session& s = common::session();
        company = db::scalar(s.Con1, QStringLiteral("SELECT COMPANY FROM %1 LIMIT 1").arg(s.table(QStringLiteral("PARA"))))
                      .toString();
    });
    if (!read) return nullptr;
    const auto make = [&company] {
        auto* box = new frmAbout;
        box->Form_Load(company);
        // Sized after Form_Load, so that the size hint counts the texts just put in.
        box->setFixedSize(box->sizeHint());
        return box;
    };
    return static_cast<frmAbout*>(kit::openWindow(&one, make, kit::modeless, parent));
}

void frmAbout::StartSysInfo() {
    // The desktop's own system information tool, where one is installed.
    for (const char* tool : {"hardinfo", "gnome-system-monitor"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
        // A tool that is found but does not start lets the loop try the next one; the message
        // appears only when none has started.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    ui::message(this, QString(), QStringLiteral("System Information Is Unavailable At This Time"), ui::Icon::None);
}
