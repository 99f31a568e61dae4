/*
 * Posts or deletes the shortfall penalties of a trade date from a file the user chooses. The
 * constructor proposes today and a posting date a number of working days later, taken from the
 * parameter table. That proposal is made once, on opening; the click on cmdPost sends whatever the
 * boxes then hold to postPenalties.
 */
#include "posting/margin/ShortPenal.h"

#include <QStyle>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/working_days.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/margin/penalty_copy.h"
#include "ui_ShortPenal.h"

using namespace posting::margin;

ShortPenal::ShortPenal(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ShortPenal>()) {
    ui_->setupUi(this);
    ui_->Option1->setChecked(true);
    // Must come before the posting date below, which is counted from this box.
    ui_->Text1->setToday();
    kit::guarded(this, [this] {
        const QVariant days = db::scalar(common::session().Con1,
                                         QStringLiteral("SELECT PENALITYDAYS FROM %1 LIMIT 1").arg(common::session().table(QStringLiteral("PARA"))));
        // A null or empty setting means 2 days. A stored 0 is kept as 0, and text that is not a
        // number also gives 0 through toInt.
        const int n = days.isNull() || days.toString().isEmpty() ? 2 : days.toInt();
        ui_->Text3->setDate(settlement::AddWorkingDays(ui_->Text1->date(), qint16(n)));
    });
    kit::pictureButton(ui_->cmdBrowse, QStyle::SP_DialogOpenButton);
    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Open File To Import"), {},
                                              QStringLiteral("Comma Separated Files (*.Csv);;All Files (*.*)"));
        // A cancelled dialog returns an empty path, and the earlier file name stays.
        if (!path.isEmpty()) ui_->Text2->setText(path);
    });
    connect(ui_->cmdPost, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            PenaltyRequest r;
            r.tradeDate = ui_->Text1->date();
            r.postingDate = ui_->Text3->date();
            r.file = ui_->Text2->text();
            r.shortName = ui_->Option2->isChecked();
            r.deleteOnly = ui_->Check11->isChecked();
            r.tradeBox = ui_->Text1;
            r.postingBox = ui_->Text3;
            r.fileBox = ui_->Text2;
            postPenalties(sessionRun(), r);
            // The wording follows the flag sent with the request, so ticking Check11 reports a
            // deletion. An exception from postPenalties skips the message.
            ui::message(this, QStringLiteral("Message"),
                        r.deleteOnly ? QStringLiteral("Successfully  Deleted Posting") : QStringLiteral("SuccessFully Posted Penality On ShortFall Margin"));
        });
    });
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QWidget::close);
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
}

ShortPenal::~ShortPenal() = default;

ShortPenal* ShortPenal::open(QWidget* parent) { return kit::open<ShortPenal>(parent, kit::modeless); }
