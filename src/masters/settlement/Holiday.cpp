#include "masters/settlement/Holiday.h"

#include <QFileInfo>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "masters/settlement/HolidayHelp.h"
#include "masters/settlement/holidays.h"
#include "masters/settlement/window_helpers.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Holiday.h"

using namespace settlement;

Holiday::Holiday(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Holiday>()) {
    ui_->setupUi(this);
    ui_->txtReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QLineEdit* e : {ui_->txtSeries, ui_->txtNearMonth, ui_->txtFarMonth}) ui::typeCapitals(e);
    ui::enableEnterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &Holiday::SaveHoliday);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &Holiday::DeleteHoliday);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &Holiday::ref);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->cmdHelp, &QToolButton::clicked, this, &Holiday::PickHoliday);
    connect(ui_->cmdImport, &QPushButton::clicked, this, &Holiday::ImportHolidays);
    connect(ui_->cmdSeriesSave, &QPushButton::clicked, this, &Holiday::SaveSeries);
    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Holiday File"), {}, QStringLiteral("Csv File (*.csv)"));
        if (!path.isEmpty()) ui_->txtFileName->setText(path);
    });
    onFocusOut(ui_->txtDate, [this] { ShowHoliday(); });
    onFocusOut(ui_->txtSeries, [this] { ShowSeries(); });
    onFocusOut(ui_->txtExpiry, [this] { common::CheckDateBox(ui_->txtExpiry); });
    ui_->txtDate->setText(dmy(QDate::currentDate()));
    series_show();
}

Holiday::~Holiday() = default;

Holiday* Holiday::open(QWidget* parent) {
    static QPointer<Holiday> instance;
    return openModeless(instance, parent);
}

void Holiday::ref() { ui_->txtReason->clear(); }

void Holiday::resetHoliday() {
    ui_->txtReason->clear();
    ui_->txtDate->setText(dmy(QDate::currentDate()));
}

void Holiday::ShowHoliday() {
    QString text = ui_->txtDate->text();
    if (text.isEmpty()) return;
    if (!common::NormalizeDateText(text)) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date!"));
        ui_->txtDate->setFocus();
        return;
    }
    ui_->txtDate->setText(text);
    guarded(this, [this] {
        if (const auto reason = HolidayReason(dateOf(ui_->txtDate->text())))
            ui_->txtReason->setPlainText(*reason);
        else
            ref();
    });
}

void Holiday::PickHoliday() {
    HolidayHelp help(this);
    if (help.exec() != QDialog::Accepted) return;
    ui_->txtDate->setText(help.v_hdate);
    ui_->txtReason->setPlainText(help.v_reason);
}

QDate Holiday::holidayDate() {
    const QDate date = dateOf(ui_->txtDate->text());
    if (!date.isValid()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date!"));
        ui_->txtDate->setFocus();
    }
    return date;
}

void Holiday::SaveHoliday() {
    const QDate date = holidayDate();
    if (!date.isValid()) return;
    guarded(this, [this, date] {
        if (settlement::SaveHoliday(date, ui_->txtReason->toPlainText()) == HolidaySave::AlreadyExists) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Update not allowed ! Delete First to change!"));
            return;
        }
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday Added Successfully!"));
        resetHoliday();
    });
}

void Holiday::DeleteHoliday() {
    const QDate date = holidayDate();
    if (!date.isValid()) return;
    guarded(this, [this, date] {
        const int n = settlement::DeleteHoliday(date, ui_->txtReason->toPlainText());
        if (n == 0) {
            ui::message(this, QStringLiteral("Message"),
                        QStringLiteral("No SLB Holiday of %1 With This Reason, Nothing Deleted!").arg(dmy(date)));
            return;
        }
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday Deleted Successfully!"));
        resetHoliday();
    });
}

void Holiday::ImportHolidays() {
    const QString path = ui_->txtFileName->text();
    if (path.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("File Name is Missing!"));
        ui_->txtFileName->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ui::message(this, QStringLiteral("Import"), QStringLiteral("File does not exist"), ui::Icon::Critical);
        return;
    }
    guarded(this, [this, path] {
        ui::WaitCursor wait;
        const HolidayFileCheck check = CheckHolidayFile(files::readAnsiLines(path));
        if (!check.validHeader) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("This is not a Valid Holiday File"));
            ui_->txtFileName->setFocus();
            return;
        }
        if (!check.error.isEmpty()) {
            ui::message(this, QStringLiteral("Validate"), check.error + QStringLiteral("\n\nNothing has been imported."));
            return;
        }
        ApplyHolidays(check.rows);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Holiday File Imported Successfully"));
    });
}

void Holiday::ShowSeries() {
    guarded(this, [this] {
        const auto row = FindSeries(ui_->txtSeries->text());
        ui_->txtNearMonth->setText(row ? row->nearMonth : QString());
        ui_->txtFarMonth->setText(row ? row->farMonth : QString());
        ui_->txtExpiry->setText(row ? dmy(row->expiry) : QString());
    });
}

void Holiday::SaveSeries() {
    if (!requireFilled(this, {{ui_->txtSeries, " Please Enter Series "},
                              {ui_->txtNearMonth, " Please Enter Near Month "},
                              {ui_->txtFarMonth, " Please Enter Far Month "}}))
        return;
    const QDate expiry = dateOf(ui_->txtExpiry->text());
    if (!ui_->txtExpiry->text().trimmed().isEmpty() && !expiry.isValid()) {
        ui::message(this, QString(), QStringLiteral("Invalid Date"), ui::Icon::None);
        ui_->txtExpiry->setFocus();
        return;
    }
    guarded(this, [this, expiry] {
        const bool added = settlement::SaveSeries(
            {ui_->txtSeries->text().toUpper(), ui_->txtNearMonth->text().toUpper(), ui_->txtFarMonth->text().toUpper(), expiry});
        if (added)
            ui::message(this, QStringLiteral("Message"), QStringLiteral("Series Added Successfully!"));
        else
            ui::message(this, QString(), QStringLiteral(" Updated Successfully "), ui::Icon::None);
        for (QLineEdit* e : {ui_->txtSeries, ui_->txtNearMonth, ui_->txtFarMonth, ui_->txtExpiry}) e->clear();
        series_show();
    });
}

void Holiday::series_show() {
    guarded(this, [this] {
        QList<QStringList> rows;
        for (const SeriesRow& r : ListSeries()) rows.append({r.series, r.nearMonth, r.farMonth, dmy(r.expiry)});
        fillGrid(ui_->Grid1, rows, 15);
    });
}
