/*
 * Exports the user-id details to a path proposed when the window opens. Export checks the path
 * first, then passes it on with the state of the check box, and reports success only if the whole
 * action went through.
 */
#include "exports/outside/UseridDetailExport.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "exports/outside/export_path.h"
#include "exports/outside/id_files.h"
#include "exports/outside/outside_window.h"
#include "ui_UseridDetailExport.h"

UseridDetailExport::UseridDetailExport(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::UseridDetailExport>()) {
    ui_->setupUi(this);
    outside::wireExportWindow(this, ui_->Command1, ui_->Command2, Qt::Key_F9, QStringLiteral("&Options"));
    connect(ui_->Command1, &QPushButton::clicked, this, &UseridDetailExport::Export);
    kit::guarded(this, [this] { ui_->Text3->setText(outside::useridDefaultPath(kit::today())); });
}

UseridDetailExport::~UseridDetailExport() = default;

UseridDetailExport* UseridDetailExport::open(QWidget* parent) { return kit::open<UseridDetailExport>(parent, kit::mdiChild); }

void UseridDetailExport::Export() {
    const common::Session& s = common::session();
    // Taken once, so the check, the writer and the message all work with the same text.
    const QString path = ui_->Text3->text();
    if (kit::runAction(this, [&] {
            // Comes first because it throws on a bad path, which skips the write below.
            outside::checkExportPath(path, ui_->Text3);
            outside::writeUseridFile(s.Con1, s.user, ui_->Check1->isChecked(), path);
        }))
        outside::exported(this, QStringLiteral("User ID Details Successfully Exorted At ") + path + QStringLiteral(".txt"));
}
