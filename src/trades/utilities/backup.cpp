/*
 * Writes a company backup into a folder the operator types or browses for. Backup hands that
 * folder, the session's connection and owner, and the serverClock reading to backupCompany, then
 * shows the file name it returned.
 */
#include "trades/utilities/backup.h"

#include <QDir>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/utilities/database_backup.h"
#include "ui_backup.h"

using namespace trades::utilities;

backup::backup(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::backup>()) {
    ui_->setupUi(this);
    // Shared by the Browse button and F3. The dialog is given the folder now in the box, and an
    // empty result leaves that text as it was.
    const auto browse = [this] {
        const QString folder = ui::existingFolder(this, QStringLiteral("Backup Folder"), ui_->Text1->text());
        if (!folder.isEmpty()) ui_->Text1->setText(folder);
    };
    connect(ui_->cmdBrowse, &QPushButton::clicked, this, browse);
    kit::onKey(this, QKeySequence(Qt::Key_F3), browse);
    connect(ui_->cmdBackup, &QPushButton::clicked, this, &backup::Backup);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->cmdBackup);
    kit::enterMovesNext(this);
}

backup::~backup() = default;

backup* backup::open(QWidget* parent) { return kit::open<backup>(parent, kit::mdiChild); }

void backup::Backup() {
    const common::Session& s = common::session();
    QString file;
    // The name is assigned inside the action and shown only when runAction returns true, so an
    // unsuccessful backup does not produce the completion message with an empty path.
    if (kit::runAction(this, [&] { file = backupCompany(s.Con1, s.user, ui_->Text1->text(), serverClock(s.Con1)); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Backup Successfully Completed\n%1").arg(QDir::toNativeSeparators(file)));
}
