#include "masters/settlement/Holiday.h"

#include <QFileInfo>
#include <utility>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/HolidayHelp.h"
#include "masters/settlement/holidays.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Holiday.h"

using namespace settlement;

Holiday::Holiday(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Holiday>()) {
    ui_->setupUi(this);
    ui_->txtReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QLineEdit* e : {ui_->txtSeries, ui_->txtNearMonth, ui_->txtFarMonth}) ui::typeCapitals(e);
    kit::enterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &Holiday::SaveHoliday);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &Holiday::DeleteHoliday);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &Holiday::ref);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cmdHelp, &QToolButton::clicked, this, &Holiday::PickHoliday);
    connect(ui_->cmdImport, &QPushButton::clicked, this, &Holiday::ImportHolidays);
    connect(ui_->cmdSeriesSave, &QPushButton::clicked, this, &Holiday::SaveSeries);
    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Holiday File"), {}, QStringLiteral("Csv File (*.csv)"));
        if (!path.isEmpty()) ui_->txtFileName->setText(path);
    });
    kit::onFocusOut(ui_->txtDate, [this] { ShowHoliday(); });
    kit::onFocusOut(ui_->txtSeries, [this] { ShowSeries(); });
    kit::checkDateOnLeave(ui_->txtExpiry);
    resetHoliday();
    series_show();
}

Holiday::~Holiday() = default;

Holiday* Holiday::open(QWidget* parent) { return kit::open<Holiday>(parent, kit::modeless); }

void Holiday::ref() { ui_->txtReason->clear(); }

void Holiday::resetHoliday() {
    ui_->txtReason->clear();
    kit::guarded(this, [this] { ui_->txtDate->setText(common::dateText(kit::today())); });
}

void Holiday::ShowHoliday() {
    kit::guarded(this, [this] {
        QString text = ui_->txtDate->text();
        if (text.isEmpty()) return;
        if (!common::NormalizeDateText(text))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date!"), ui::Icon::Information, ui_->txtDate);
        ui_->txtDate->setText(text);
        if (const auto reason = HolidayReason(common::dateOf(text)))
            ui_->txtReason->setPlainText(*reason);
        else
            ref();
    });
}

void Holiday::PickHoliday() {
    HolidayHelp help(this);
    if (!help.pickNow()) return;
    ui_->txtDate->setText(help.v_hdate);
    ui_->txtReason->setPlainText(help.v_reason);
}

QDate Holiday::holidayDate() {
    const QDate date = common::dateOf(ui_->txtDate->text());
    if (!date.isValid())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date!"), ui::Icon::Information, ui_->txtDate);
    return date;
}

void Holiday::SaveHoliday() {
    if (!kit::runAction(this, [this] {
            if (settlement::SaveHoliday(holidayDate(), ui_->txtReason->toPlainText()) == HolidaySave::AlreadyExists)
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Update not allowed ! Delete First to change!"));
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday Added Successfully!"));
    resetHoliday();
}

void Holiday::DeleteHoliday() {
    if (!kit::runAction(this, [this] {
            const QDate date = holidayDate();
            if (settlement::DeleteHoliday(date, ui_->txtReason->toPlainText()) == 0)
                throw kit::Refusal(QStringLiteral("Message"),
                                   QStringLiteral("No SLB Holiday of %1 With This Reason, Nothing Deleted!")
                                       .arg(common::dateText(date)));
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday Deleted Successfully!"));
    resetHoliday();
}

void Holiday::ImportHolidays() {
    if (!kit::runAction(this, [this] {
            const QString path = ui_->txtFileName->text();
            if (path.isEmpty())
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("File Name is Missing!"), ui::Icon::Information,
                                   ui_->txtFileName);
            if (!QFileInfo(path).isFile())
                throw kit::Refusal(QStringLiteral("Import"), QStringLiteral("File does not exist"), ui::Icon::Critical);
            const HolidayFileCheck check = CheckHolidayFile(files::readAnsiLines(path));
            if (!check.validHeader)
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("This is not a Valid Holiday File"),
                                   ui::Icon::Information, ui_->txtFileName);
            if (!check.error.isEmpty())
                throw kit::Refusal(QStringLiteral("Validate"), check.error + QStringLiteral("\n\nNothing has been imported."));
            ApplyHolidays(check.rows);
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday File Imported Successfully"));
}

void Holiday::ShowSeries() {
    kit::guarded(this, [this] {
        const auto row = FindSeries(ui_->txtSeries->text());
        ui_->txtNearMonth->setText(row ? row->nearMonth : QString());
        ui_->txtFarMonth->setText(row ? row->farMonth : QString());
        ui_->txtExpiry->setText(row ? common::dateText(row->expiry) : QString());
    });
}

void Holiday::SaveSeries() {
    bool added = false;
    if (!kit::runAction(this, [this, &added] {
            // The first empty box is refused with its message (the program's title, no icon).
            for (const auto& [box, message] : {std::pair{ui_->txtSeries, " Please Enter Series "},
                                               std::pair{ui_->txtNearMonth, " Please Enter Near Month "},
                                               std::pair{ui_->txtFarMonth, " Please Enter Far Month "}})
                if (box->text().isEmpty()) throw kit::Refusal(QString(), QString::fromLatin1(message), ui::Icon::None, box);
            const QDate expiry = common::dateOf(ui_->txtExpiry->text());
            if (!ui_->txtExpiry->text().trimmed().isEmpty() && !expiry.isValid())
                throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtExpiry);
            added = settlement::SaveSeries({ui_->txtSeries->text().toUpper(), ui_->txtNearMonth->text().toUpper(),
                                            ui_->txtFarMonth->text().toUpper(), expiry});
        }))
        return;
    if (added)
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Series Added Successfully!"));
    else
        ui::message(this, QString(), QStringLiteral(" Updated Successfully "), ui::Icon::None);
    for (QLineEdit* e : {ui_->txtSeries, ui_->txtNearMonth, ui_->txtFarMonth, ui_->txtExpiry}) e->clear();
    series_show();
}

void Holiday::series_show() {
    kit::guarded(this, [this] {
        QList<QStringList> rows;
        for (const SeriesRow& r : ListSeries())
            rows.append({r.series, r.nearMonth, r.farMonth, common::dateText(r.expiry)});
        kit::GridSpec spec;
        spec.minRows = 15;
        kit::fillGrid(ui_->Grid1, rows, spec);
    });
}
