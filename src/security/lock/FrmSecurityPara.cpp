#include "security/lock/FrmSecurityPara.h"

#include <QFocusEvent>
#include <QShortcut>
#include <QTimer>

#include "common/text_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/data_lock.h"
#include "security/users/window_support.h"
#include "ui_FrmSecurityPara.h"

namespace {
const int kDays[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
}

FrmSecurityPara::FrmSecurityPara(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSecurityPara>()) {
    ui_->setupUi(this);
    ui_->CmbAutoLock->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    for (int d : kDays) ui_->CmbLockDays->addItem(QString::number(d));
    ui_->TxtLockDate->installEventFilter(this);
    connect(ui_->CmdSave, &QPushButton::clicked, this, &FrmSecurityPara::CmdSave_Click);
    connect(ui_->CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &FrmSecurityPara::CmdSave_Click);

    ui_->CmbAutoLock->setCurrentIndex(-1);
    ui_->CmbLockDays->setCurrentIndex(-1);
    security::runAction(this, [this] {
        const security::SecurityParameters p = security::ReadSecurityParameters();
        if (!p.found) return;
        ui_->TxtLockDate->setText(ui::dateText(p.lockDate));
        ui_->CmbAutoLock->setCurrentIndex(ui_->CmbAutoLock->findText(p.autoLock));
        // A stored number the list does not offer is shown as it is.
        const QString days = QString::number(p.autoLockDays);
        if (ui_->CmbLockDays->findText(days) < 0) ui_->CmbLockDays->addItem(days);
        ui_->CmbLockDays->setCurrentIndex(ui_->CmbLockDays->findText(days));
    });
}

FrmSecurityPara::~FrmSecurityPara() = default;

bool FrmSecurityPara::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->TxtLockDate) {
        if (e->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, ui_->TxtLockDate, [this] { common::SelectAllText(ui_->TxtLockDate); });
        } else if (e->type() == QEvent::FocusOut && !checking_) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] { checkDate(); });
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool FrmSecurityPara::checkDate() {
    QString text = ui_->TxtLockDate->text();
    if (text.isEmpty()) return true;
    checking_ = true;
    const bool ok = common::NormalizeDateText(text);
    if (ok) {
        ui_->TxtLockDate->setText(text);
    } else {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
        ui_->TxtLockDate->setFocus();
        ui_->TxtLockDate->selectAll();
    }
    checking_ = false;
    return ok;
}

void FrmSecurityPara::CmdSave_Click() {
    // F9 saves from any field, so the date box may not have been checked yet.
    if (!checkDate()) return;
    security::runAction(this, [this] {
        security::SecurityParameters p;
        QDate d;
        ui::readDateText(ui_->TxtLockDate->text(), &d);
        p.lockDate = ui_->TxtLockDate->text().isEmpty() ? QDate() : d;
        p.autoLock = ui_->CmbAutoLock->currentText();
        p.autoLockDays = ui_->CmbLockDays->currentText().toInt();
        security::SaveSecurityParameters(p);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Security Parameters Updated Successfully"),
                    ui::Icon::Information);
    });
}
