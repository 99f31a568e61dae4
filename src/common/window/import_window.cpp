#include "common/window/import_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <exception>

namespace kit {

ImportProgress::ImportProgress(QWidget* window, QLineEdit* recordBox) : window_(window), box_(recordBox) {
    since_.start();
}

ImportProgress::~ImportProgress() = default;

std::function<void(qint64)> ImportProgress::callback() {
    return [this](qint64 n) { show(n); };
}

void ImportProgress::show(qint64 n) {
    if (box_) box_->setText(QString::number(n));
    if (since_.elapsed() < 200) return;
    since_.restart();
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Importing..."), QString(), 0, 0, window_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setCancelButton(nullptr);
    }
    dialog_->setLabelText(QStringLiteral("Records: %1").arg(n));
    QApplication::processEvents();
}

ImportWindow::ImportWindow(QWidget* parent) : QWidget(parent) {}

void ImportWindow::bindImport(const Controls& c) {
    c_ = c;
    QMenu* options = addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    addItem(this, options, QStringLiteral("mnuImport"), QStringLiteral("Import"), QKeySequence(Qt::Key_F9), [this] {
        if (isEnabled()) Import();
    });
    addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { closeWindow(this); });
    onKey(this, QKeySequence(Qt::Key_Escape), [this] { closeWindow(this); });
    if (c_.date) {
        if (c_.date->text().isEmpty()) guarded(this, [this] { c_.date->setText(today().toString(QStringLiteral("dd-MM-yyyy"))); });
        if (!qobject_cast<DateBox*>(c_.date)) checkDateOnLeave(c_.date);
    }
    if (c_.exchange) {
        guarded(this, [this] { fillExchanges(c_.exchange, c_.extraExchange); });
        c_.exchange->setCurrentText(common::session().exchange);
    }
    if (c_.browse && c_.file)
        connect(c_.browse, &QAbstractButton::clicked, this, [this] {
            const QString f = ui::openFileName(this, QString(), QString(), c_.fileFilter);
            if (!f.isEmpty()) c_.file->setText(f);
        });
    if (c_.import) connect(c_.import, &QAbstractButton::clicked, this, [this] { Import(); });
    if (c_.exit) connect(c_.exit, &QAbstractButton::clicked, this, [this] { closeWindow(this); });
}

void ImportWindow::Import() {
    // Disabling the window takes the focus away; it goes back where it was, so the window's keys
    // (Esc, F9) keep working after the import.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    setEnabled(false);
    std::exception_ptr failure;
    {
        ImportProgress progress(this, c_.records);
        ui::WaitCursor hourglass;
        try {
            runImport(progress.callback());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Enabled again before the box, so a refusal can put the focus into its control.
    setEnabled(true);
    if (focused && isAncestorOf(focused)) focused->setFocus();
    if (failure) guarded(this, [&] { std::rethrow_exception(failure); });
}

}  // namespace kit
