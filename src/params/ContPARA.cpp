/*
 * Edits one set of fourteen texts: the constructor builds the menu, loads the values and shows
 * them, and Command1_Click saves what the boxes hold. loaded_ keeps the values last read or saved,
 * so the save receives both old and new. The order of the boxes is the order of the values, and it
 * must be the same in the constructor and in shown().
 */
#include "params/ContPARA.h"

#include <QKeyEvent>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "ui_ContPARA.h"

ContPARA::ContPARA(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ContPARA>()) {
    ui_->setupUi(this);
    // Without this, Enter in a line edit of the dialog could click a button.
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Command1_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), QKeySequence(), [this] { reject(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &ContPARA::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    ui_->Text14->installEventFilter(this);
    kit::runAction(this, [this] {
        params::AddContractNoteColumns();
        loaded_ = params::LoadContractNoteDetails();
        const params::Values v = loaded_;
        // Values 10, 11 and 12 belong to Text13, Text12 and Text11, in that order; shown() repeats
        // the sequence.
        QLineEdit* boxes[] = {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7,
                              ui_->Text8, ui_->Text9, ui_->Text10, ui_->Text13, ui_->Text12, ui_->Text11};
        for (int i = 0; i < 13; ++i) boxes[i]->setText(v.value(i));
        ui_->Text14->setPlainText(v.value(13));
        // Set last: if loading throws, it stays false and Command1_Click does nothing, so unfilled
        // boxes cannot overwrite stored texts.
        loadedOk_ = true;
    });
}

ContPARA::~ContPARA() = default;

void ContPARA::open(QWidget* parent) { kit::open<ContPARA>(parent, kit::modal); }

params::Values ContPARA::shown() const {
    params::Values v;
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8,
                           ui_->Text9, ui_->Text10, ui_->Text13, ui_->Text12, ui_->Text11})
        v << box->text();
    v << ui_->Text14->toPlainText();
    return v;
}

void ContPARA::Command1_Click() {
    if (!loadedOk_) return;
    kit::runAction(this, [this] {
        const params::Values now = shown();
        params::SaveContractNoteDetails(loaded_, now);
        // Moved on after the save, so a save that throws leaves the old values as the base for the
        // next try.
        loaded_ = now;
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Parameters Updated Successfully"));
    });
}

bool ContPARA::eventFilter(QObject* watched, QEvent* e) {
    // The corporate office is typed in capitals; Enter moves on to the next field.
    if (watched == ui_->Text14 && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const QString text = key->text();
        // A typed "a" goes in as "A" and the event ends here; digits, capitals and keys without
        // text take the normal way.
        if (!text.isEmpty() && text != text.toUpper()) {
            ui_->Text14->insertPlainText(text.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
