/*
 * Edits the custodial fields of one client through a form driven by the list custodialFields().
 * Each entry's column name is also the object name of its QLineEdit or QComboBox, and loading and
 * saving both walk the list and find the controls by that name. A new field therefore needs a list
 * entry and a control of the same name on the form. openFor() loads the client before it shows the
 * window, and leaving the code box loads again.
 */
#include "masters/client_satellites/CLNTMST_CUST.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "masters/client_satellites/client_flags.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_CLNTMST_CUST.h"

using namespace satellites;

CLNTMST_CUST::CLNTMST_CUST(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CLNTMST_CUST>()) {
    ui_->setupUi(this);
    for (const CustodialField& f : custodialFields()) {
        // Only fields with a fixed choice have items; each character becomes an entry, so "YN"
        // would give Y and N. The index of -1 then leaves the box without a choice until a client
        // is loaded.
        if (!f.items) continue;
        auto* box = findChild<QComboBox*>(QLatin1String(f.column));
        for (const QChar c : QLatin1String(f.items)) box->addItem(QString(c));
        box->setCurrentIndex(-1);
    }
    for (QLineEdit* e : findChildren<QLineEdit*>()) ui::typeCapitals(e);
    kit::enterMovesNext(this);
    kit::keyClicks(this, Qt::Key_F9, ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
    kit::onFocusOut(ui_->PAR_CODE, [this] { PAR_CODE_LostFocus(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &CLNTMST_CUST::save);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

CLNTMST_CUST::~CLNTMST_CUST() = default;

void CLNTMST_CUST::openFor(QWidget* parent, const QString& code) {
    CLNTMST_CUST d(parent);
    d.ui_->PAR_CODE->setText(code);
    // Setting the text doesn't trigger the focus handler, so the load is called directly. When it
    // returns false, the function ends before exec() and the dialog is never shown.
    if (!d.PAR_CODE_LostFocus()) return;
    d.ui_->SEBI_REGNO->setFocus();
    d.exec();
}

bool CLNTMST_CUST::PAR_CODE_LostFocus() {
    const QString code = ui_->PAR_CODE->text();
    // An empty code counts as success: nothing is read, the fields stay as they are and no message
    // appears, so the user can leave the box.
    if (code.isEmpty()) return true;
    bool found = false;
    kit::guarded(this, [&] {
        const auto values = readCustodial(code);
        if (!values) return;
        found = true;
        for (const CustodialField& f : custodialFields()) {
            const QString v = values->value(QLatin1String(f.column));
            if (auto* e = findChild<QLineEdit*>(QLatin1String(f.column))) {
                e->setText(v);
                continue;
            }
            // A stored value outside the list shows as an entry of its own and is saved back as it is.
            auto* box = findChild<QComboBox*>(QLatin1String(f.column));
            // An empty stored value is treated alike and adds a blank entry if there is none. The
            // added entries stay in the list when another client is loaded.
            if (box->findText(v) < 0) box->addItem(v);
            box->setCurrentText(v);
        }
    });
    if (!found) {
        ui::message(this, QStringLiteral("Error"), QStringLiteral("Client Code does not exist"), ui::Icon::Critical);
        ui_->PAR_CODE->setFocus();
    }
    return found;
}

void CLNTMST_CUST::save() {
    kit::runAction(this, [this] {
        QMap<QString, QString> values;
        for (const CustodialField& f : custodialFields()) {
            const QString name = QLatin1String(f.column);
            // Line edits are tried first, as in the load; a column without one is taken to be a
            // combo box.
            if (auto* e = findChild<QLineEdit*>(name))
                values.insert(name, e->text());
            else
                values.insert(name, findChild<QComboBox*>(name)->currentText());
        }
        saveCustodial(ui_->PAR_CODE->text(), values);
        // Inside the action, so a save that throws skips the success message.
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Custodial Detail Saved Successfully"), ui::Icon::Information);
    });
}
