/*
 * Stores the code that belongs to a member id on an exchange. Leaving the id box looks up the
 * stored code, the user may change it, and save() writes the three values and empties id and code
 * for the next entry. Both steps use the connection and user that common::session() holds at that
 * moment.
 */
#include "trades/utilities/tmid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "trades/utilities/code_maps.h"

using namespace trades::utilities;

tmid::tmid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tmid"));
    setWindowTitle(QStringLiteral("TM "));
    exchange_ = new QComboBox(this);
    exchange_->setObjectName(QStringLiteral("Combo1"));
    exchange_->setEditable(true);
    // The combo gets no list entries, only this starting text; another exchange has to be typed.
    exchange_->setCurrentText(QStringLiteral("MFO"));
    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("Text1"));
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("Text2"));
    connect(code_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = code_->cursorPosition();
        // setText() doesn't emit textEdited, so this can't loop, but it does move the cursor to
        // the end, hence the restored position.
        code_->setText(t.toUpper());
        code_->setCursorPosition(pos);
    });
    save_ = new QPushButton(QStringLiteral("S&ave"), this);
    save_->setObjectName(QStringLiteral("Command1"));
    exit_ = new QPushButton(QStringLiteral("E&xit"), this);
    exit_->setObjectName(QStringLiteral("Command2"));

    auto* form = new QFormLayout;
    form->addRow(QString(), exchange_);
    form->addRow(QStringLiteral("TM ID"), id_);
    form->addRow(QStringLiteral("Code"), code_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    kit::escapeClicks(this, exit_);
    kit::enterMovesNext(this);
    // The result replaces whatever the code box holds, so a code typed before the id is lost once
    // the id box is left.
    kit::onFocusOut(id_, [this] {
        kit::guarded(this, [this] {
            const common::Session& s = common::session();
            code_->setText(memberIdCode(s.Con1, s.user, id_->text(), exchange_->currentText()));
        });
    });
    resize(320, 160);
}

void tmid::save() {
    kit::runAction(this, [this] {
        const common::Session& s = common::session();
        const MapSave saved = saveMemberId(s.Con1, s.user, id_->text(), code_->text(), exchange_->currentText());
        // Cleared only after the write, so an exception from it leaves the entry on screen.
        id_->clear();
        code_->clear();
        ui::message(this, QStringLiteral("Information"), mapSaveMessage(saved));
        id_->setFocus();
    });
}
