/*
 * Runs the SPAN position export for a date, with a proposed path built from the member's trading
 * id and that date. Typing another valid date proposes a new path, and Process writes to whatever
 * path the box then holds while showing the running count.
 */
#include "exports/outside/PositionExpSpan.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/outside_window.h"
#include "exports/outside/span_file.h"
#include "platform/ui/messages.h"
#include "ui_PositionExpSpan.h"

PositionExpSpan::PositionExpSpan(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PositionExpSpan>()) {
    ui_->setupUi(this);
    outside::wireExportWindow(this, ui_->Command6, ui_->Command3, Qt::Key_F9, QStringLiteral("&Options"), QStringLiteral("Import"));
    connect(ui_->Command6, &QPushButton::clicked, this, &PositionExpSpan::Process);
    // A valid date typed gives the file of that date.
    connect(ui_->Text3, &QLineEdit::editingFinished, this, [this] {
        // Read as the date check rewrites it once the focus has moved.
        const QDate d = common::dateOf(common::rewriteDateText(ui_->Text3->text()));
        // An invalid date leaves the path as it was; a valid one replaces it, including a path
        // typed by hand. The trading id is looked up through the database connection, hence the
        // guard.
        if (d.isValid()) kit::guarded(this, [&] { ui_->Text1->setText(outside::spanFilePath(outside::memberTradingId(common::session().Con1, common::session().user), d)); });
    });
    const QDate today = QDate::currentDate();
    ui_->Text3->setDate(today);
    kit::guarded(this, [&] {
        // Setting the date from code does not raise editingFinished, so the first path is filled
        // in here.
        ui_->Text1->setText(outside::spanFilePath(outside::memberTradingId(common::session().Con1, common::session().user), today));
    });
}

PositionExpSpan::~PositionExpSpan() = default;

PositionExpSpan* PositionExpSpan::open(QWidget* parent) { return kit::open<PositionExpSpan>(parent, kit::mdiChild); }

void PositionExpSpan::Process() {
    const common::Session& s = common::session();
    const QString path = ui_->Text1->text();
    // Clears the count of an earlier run before the new one reports any progress.
    ui_->Text2->setText(QStringLiteral("0"));
    if (kit::runAction(this, [&] {
            // Date and path are read separately, so editing the path does not change which day is
            // exported.
            outside::writeSpanFile(s.Con1, s.user, ui_->Text3->date(), ui_->Option2->isChecked(), path,
                                   [this](qint64 n) { ui_->Text2->setText(QString::number(n)); });
        }))
        ui::message(this, QString(), QStringLiteral("File ") + path + QStringLiteral(" Created."), ui::Icon::None);
}
