/*
 * Shows a window-modal progress dialog for a per-client run and tells the run, before each client,
 * whether Cancel has been pressed.
 */
#include "common/output/client_run_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace common {

ClientRunProgress::ClientRunProgress(QWidget* parent, const QString& title)
    : dialog_(std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, 1, parent)) {
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
}

ClientRunProgress::~ClientRunProgress() = default;

bool ClientRunProgress::next(const QString& client, int done, int total) {
    dialog_->setMaximum(total);
    dialog_->setValue(done);
    // The count of finished clients starts at 0, so the first of five reads "1 of 5" while the bar
    // is still empty.
    dialog_->setLabelText(QStringLiteral("Client %1 (%2 of %3)").arg(client).arg(done + 1).arg(total));
    QApplication::processEvents();  // lets Cancel be pressed between clients
    return !dialog_->wasCanceled();
}

}  // namespace common
