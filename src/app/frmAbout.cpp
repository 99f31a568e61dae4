#include "app/frmAbout.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStyle>

#include "app/version.h"
#include "common/db_helpers.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "ui_frmAbout.h"

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmAbout>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
    ui_->lblVersion->setText(QStringLiteral("Version ") + app::kVersion);
    ui_->lblTitle->setText(app::kProgramTitle);
    const common::Session& s = common::session();
    ui_->Label2->setText(
        db::scalar(s.Con1, QStringLiteral("SELECT COMPANY FROM %1 LIMIT 1").arg(s.table(QStringLiteral("PARA")))).toString());
}

frmAbout* frmAbout::showAbout(QWidget* parent) {
    auto* box = new frmAbout(parent);
    try {
        box->Form_Load();
    } catch (const std::exception& e) {
        delete box;
        common::ShowDbError(e, parent);
        return nullptr;
    }
    box->setFixedSize(box->sizeHint());
    box->show();
    return box;
}

void frmAbout::StartSysInfo() {
    // The desktop's own system information tool, where one is installed.
    for (const char* tool : {"hardinfo", "gnome-system-monitor"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    ui::message(this, QString(), QStringLiteral("System Information Is Unavailable At This Time"), ui::Icon::None);
}
