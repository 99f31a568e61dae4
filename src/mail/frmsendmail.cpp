#include "mail/frmsendmail.h"

#include <QDir>
#include <QFileSystemModel>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "mail/FrmBounceLog.h"
#include "mail/FrmBouncmail.h"
#include "mail/FrmMailSetting.h"
#include "mail/document_mailing.h"
#include "mail/frmcontlog.h"
#include "mail/mail_tables.h"
#include "mail/signed_file_names.h"
#include "notes/html/root_folder_picker.h"
#include "platform/crypto/certificates.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_frmsendmail.h"

using namespace mailing;

frmsendmail::frmsendmail(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmsendmail>()) {
    ui_->setupUi(this);
    resize(760, 620);
    kit::addBarItem(this, QStringLiteral("m_frmcomcontlog"), QStringLiteral("Log Report"), [this] { frmcontlog::open(this); });
    kit::addBarItem(this, QStringLiteral("m_mailsetting"), QStringLiteral("Mail Server Setting"), [this] { FrmMailSetting::open(this); });
    kit::addBarItem(this, QStringLiteral("m_checkbounce"), QStringLiteral("Check Bounce Mail"), [this] { FrmBouncmail::open(this); });
    kit::addBarItem(this, QStringLiteral("m_bouncelog"), QStringLiteral("Bounce Mail Log"), [this] { FrmBounceLog::open(this); });
    connect(ui_->Command3, &QPushButton::clicked, this, &frmsendmail::Command3_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmsendmail::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &frmsendmail::Command2_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text5);
    ui::typeCapitals(ui_->Text6);
    connect(ui_->Combo3, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { fileTypeChosen(); }); });
    kit::onFocusOut(ui_->Combo3, [this] { kit::guarded(this, [this] { fileTypeChosen(); }); });
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { Combo2_Click(); }); });
    for (QRadioButton* option : {ui_->Option1, ui_->Option2, ui_->Option3, ui_->Option4})
        connect(option, &QRadioButton::clicked, this, [this, option] {
            const QList<QRadioButton*> all{ui_->Option1, ui_->Option2, ui_->Option3, ui_->Option4};
            kit::guarded(this, [this, all, option] { segmentChosen(static_cast<int>(all.indexOf(option)) + 1); });
        });
    connect(ui_->DTPicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) { ui_->Text3->setText(common::dateText(d)); });
    // A date typed into the box shows in the picker too.
    connect(ui_->Text3, &QLineEdit::editingFinished, this, [this] {
        const QDate d = common::dateOf(ui_->Text3->text());
        if (!d.isValid()) return;
        const QSignalBlocker quiet(ui_->DTPicker1);
        ui_->DTPicker1->setDate(d);
    });
    // A click on the hidden test box picks the file to decrypt.
    kit::onFocusIn(ui_->Text4, [this] {
        const QString file = ui::openFileName(this, QStringLiteral("Open"));
        if (!file.isEmpty()) ui_->Text4->setText(file);
    });
    notes::bindRootFolderPicker(ui_->Drive1, ui_->Dir1, ui_->Text1);
    kit::guarded(this, [this] { load(); });
}

frmsendmail::~frmsendmail() = default;

void frmsendmail::open(QWidget* parent) { kit::open<frmsendmail>(parent, kit::modal); }

void frmsendmail::load() {
    ensureSendMailTables();
    configuredBody_ = configuredMailBody();
    ui_->Text3->setText(common::dateText(QDate::currentDate()));
    ui_->DTPicker1->setDate(QDate::currentDate());
    const QString home = files::programFolder();
    if (auto* model = qobject_cast<QFileSystemModel*>(ui_->Dir1->model())) ui_->Dir1->setCurrentIndex(model->index(home));
    ui_->Text1->setText(home);
    Get_Digital();
    ui_->Combo3->addItems(fileTypes());
    ui_->Combo3->setCurrentIndex(0);
    fileTypeChosen();
    showRows();
    segment_ = kSegmentFo;
}

mailing::CollectionInput frmsendmail::input() const {
    return {ui_->Combo2->currentText(), ui_->Combo3->currentText(), ui_->Text3->text(), ui_->Text1->text(),
            ui_->Text5->text(), ui_->Text6->text(), segment_};
}

void frmsendmail::Get_Digital() {
    QString error;
    auto store = crypto::CertificateStore::open(&error);
    ui_->Combo2->clear();
    if (!store) {
        ui::message(this, QString(), error, ui::Icon::Warning);
        return;
    }
    for (int i = 0; i < store->count(); ++i) ui_->Combo2->addItem(store->at(i).keyText() + QLatin1Char('|') + store->at(i).label());
    if (ui_->Combo2->count() > 0) {
        ui_->Combo2->setCurrentIndex(0);
        Combo2_Click();
    } else {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("No Digital Certificate Found!"), ui::Icon::Information);
    }
}

void frmsendmail::Combo2_Click() {
    QString error;
    auto store = crypto::CertificateStore::open(&error);
    const crypto::Certificate* c = store ? store->find(keyTextOf(ui_->Combo2->currentText())) : nullptr;
    if (!c) {
        ui::message(this, QString(), store ? store->errorText() : error, ui::Icon::Warning);
        return;
    }
    ui_->Label7->setText(c->email());
}

void frmsendmail::fileTypeChosen() {
    const QString type = ui_->Combo3->currentText();
    // The folders of the type and segment: what Get Data copies into lives below them.
    QDir home(files::programFolder());
    home.mkpath(type);
    if (!segment_.isEmpty()) home.mkpath(type + QLatin1Char('/') + segment_);
    ui_->Text2->setText(fileNameHint(type));
}

void frmsendmail::segmentChosen(int option) {
    switch (option) {
    case 1:
        segment_ = QStringLiteral("NSE");
        fileTypeChosen();
        segment_ = kSegmentNse;
        break;
    case 2:
        segment_ = QStringLiteral("BSE");
        fileTypeChosen();
        segment_ = kSegmentBse;
        break;
    case 3:
        segment_ = kSegmentFo;
        fileTypeChosen();
        break;
    default:
        segment_ = kSegmentBseFo;
        fileTypeChosen();
    }
}

void frmsendmail::FileList() {
    ui_->Combo1->clear();
    ui_->Combo1->addItems(QDir(ui_->Text1->text()).entryList(QDir::Files, QDir::Name));
}

void frmsendmail::refuse(const FailedCheck& failed) {
    ui::message(this, QStringLiteral("Validate"), failed.message, ui::Icon::Warning);
    kit::focusControl(this, failed.focus);
}

void frmsendmail::showRows() {
    QList<QStringList> grid;
    for (const ListedFile& f : rows_) grid << QStringList{f.code, f.name, f.dateTime, f.sourcePath, f.uploadPath, f.mark};
    // One empty row after the listed files.
    grid << QStringList(6);
    kit::GridSpec spec;
    spec.headers = {"Code", "Name", "Date/Time", "File Path", "Upload Path", QString()};
    spec.widthsTwips = {1200, 3000, 3000, 5000, 5000, 400};
    spec.readOnly = true;
    kit::fillGrid(ui_->Grid1, grid, spec);
}

void frmsendmail::Command3_Click() {
    // The date box's own rules first, as leaving it for the button would have run them.
    if (!ui_->Text3->text().isEmpty() && !ui_->Text3->check()) return;
    const CollectionInput in = input();
    if (const auto failed = checkCollectionInput(in)) return refuse(*failed);
    kit::runAction(this, [this, &in] {
        rows_.clear();
        ui_->file1->clear();
        showRows();
        ui_->pb1->setValue(0);
        ui_->pb1->show();
        CollectionHooks hooks;
        hooks.started = [this](int n) { ui_->pb1->setMaximum(qMax(n, 1)); };
        hooks.advanced = [this](int d) { ui_->pb1->setValue(d); };
        hooks.copied = [this](int row) {
            ui_->Text7->setText(QString::number(row));
            ui_->Text7->repaint();
        };
        Collection c;
        try {
            c = collectDocuments(in, hooks);
        } catch (...) {
            ui_->pb1->hide();
            throw;
        }
        rows_ = c.files;
        for (const ListedFile& f : rows_) ui_->file1->addItem(QFileInfo(f.sourcePath).fileName());
        showRows();
        ui_->pb1->hide();
        ui::message(this, QStringLiteral("Message"), c.closingMessage(), ui::Icon::Information);
    });
}

void frmsendmail::Command1_Click() {
    if (!ui_->Text3->text().isEmpty() && !ui_->Text3->check()) return;
    const CollectionInput in = input();
    if (const auto failed = checkProceedInput(in)) return refuse(*failed);
    kit::runAction(this, [this, &in] {
        MailingInput m;
        m.collection = in;
        m.outlookExpress = ui_->Check1->isChecked();
        m.configuredBody = configuredBody_;
        MailingHooks hooks;
        hooks.started = [this](int n) {
            ui_->pb1->setMaximum(n);
            ui_->pb1->setValue(0);
            ui_->pb1->show();
        };
        hooks.advanced = [this](int d) { ui_->pb1->setValue(d); };
        hooks.mailing = [this](const QString& code) {
            ui_->Label11->setText(code);
            ui_->Label11->repaint();
        };
        hooks.warning = [this](const QString& text) { ui::message(this, QStringLiteral("Validate"), text, ui::Icon::Warning); };
        MailingResult r;
        try {
            r = mailDocuments(m, rows_, hooks);
        } catch (...) {
            ui_->pb1->hide();
            throw;
        }
        ui_->pb1->hide();
        ui::message(this, QStringLiteral("Send Mail"), r.closingMessage(), ui::Icon::Information);
    });
}

void frmsendmail::Command2_Click() {
    kit::runAction(this, [this] {
        const Companion c = Get_DecFile(ui_->Text4->text(), keyTextOf(ui_->Combo2->currentText()));
        if (c.path.isEmpty()) ui::message(this, QString(), c.error, ui::Icon::Warning);
    });
}
