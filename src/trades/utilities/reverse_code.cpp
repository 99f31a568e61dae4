/*
 * Keeps pairs of client codes for an exchange: the boxes take one pair at a time, the grid lists
 * the stored ones. Leaving the client code box looks up its stored reverse code and the names, and
 * save() writes the pair, empties the boxes and reloads the grid through showData(). A change of
 * exchange reloads the grid as well. Connection and user are read from common::session() at each
 * use, and the constructor already queries with them, so the session has to be connected before
 * the dialog is built.
 */
#include "trades/utilities/reverse_code.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "trades/utilities/code_maps.h"

using namespace trades::utilities;

namespace {

// Name of the client search window; the enabling of both "..." buttons and pickClient() depend on
// the same name.
const QString kClientHelp = QStringLiteral("clienthelp");

// With upper set, typed text turns into capitals at once. setText() does not emit textEdited, so
// the handler can't call itself, and text set by code keeps its case.
QLineEdit* box(QWidget* parent, const char* name, bool upper) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText() puts the cursor at the end, so the position is kept: an x typed between A
            // and B leaves the cursor at 2, and it goes back to 2 in "AXB" instead of 3.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

reverse_code::reverse_code(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("reverse_code"));
    setWindowTitle(QStringLiteral("Reverse Code Utility"));
    exchange_ = new QComboBox(this);
    exchange_->setObjectName(QStringLiteral("Combo1"));
    exchange_->setEditable(true);
    code_ = box(this, "Text1", true);
    codeHelp_ = button(this, "Command3", QStringLiteral("..."));
    codeName_ = box(this, "Text3", false);
    reverse_ = box(this, "Text2", true);
    reverseHelp_ = button(this, "Command4", QStringLiteral("..."));
    reverseName_ = box(this, "Text4", false);
    // The names are results of a look-up, so they can't be typed in and Tab passes over them.
    for (QLineEdit* n : {codeName_, reverseName_}) {
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
    }
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("va1"));
    save_ = button(this, "Command1", QStringLiteral("Save"));
    exit_ = button(this, "Command2", QStringLiteral("Exit"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Exchange"), this), 0, 0);
    form->addWidget(exchange_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Client Code"), this), 1, 0);
    form->addWidget(code_, 1, 1);
    form->addWidget(codeHelp_, 1, 2);
    form->addWidget(codeName_, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Rervse Code"), this), 2, 0);
    form->addWidget(reverse_, 2, 1);
    form->addWidget(reverseHelp_, 2, 2);
    form->addWidget(reverseName_, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    kit::escapeClicks(this, exit_);
    kit::enterMovesNext(this);
    kit::onFocusOut(code_, [this] { kit::guarded(this, [this] { codeLeft(); }); });
    for (QPushButton* b : {codeHelp_, reverseHelp_}) b->setEnabled(kit::hasOpener(kClientHelp));
    connect(codeHelp_, &QPushButton::clicked, this, [this] { pickClient(code_, codeName_); });
    connect(reverseHelp_, &QPushButton::clicked, this, [this] { pickClient(reverse_, reverseName_); });

    kit::guarded(this, [this] {
        common::FillExchangeCombo(exchange_);
        const QString exchange = common::session().exchange;
        // NFO is added when the list lacks it, because it is the choice when the session has no
        // exchange. The combo is editable, so a session exchange that is not in the list still
        // shows as text.
        if (exchange_->findText(QStringLiteral("NFO")) < 0) exchange_->addItem(QStringLiteral("NFO"));
        exchange_->setCurrentText(exchange.isEmpty() ? QStringLiteral("NFO") : exchange);
        showData();
    });
    // Connected only after the first fill, so that filling the combo doesn't load the grid over
    // and over. In an editable combo this also fires while an exchange is being typed.
    connect(exchange_, &QComboBox::currentTextChanged, this, [this] { kit::guarded(this, [this] { showData(); }); });
    connect(grid_, &QTableWidget::cellClicked, this, [this] { gridClicked_ = true; });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Without the blocker, setText() would emit itemChanged again from inside its own handler.
        const QSignalBlocker block(grid_);
        item->setText(item->text().toUpper());
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int, int, int row, int col) {
        // The last two arguments of the signal are the cell that was left; they are -1 when there
        // was no current cell. moving_ keeps out the moves that gridCellLeft() makes itself.
        if (!moving_ && row >= 0 && col >= 0) kit::guarded(this, [&] { gridCellLeft(row, col); });
    });
    resize(560, 460);
}

void reverse_code::open(QWidget* parent) { kit::open<reverse_code>(parent, kit::modal); }

void reverse_code::showData() {
    const common::Session& s = common::session();
    kit::GridSpec spec;
    spec.headers = QStringList{"Code", "Reverse Code", "Exchange"};
    spec.lockedColumns = {2};
    const QList<QStringList> rows = reverseCodes(s.Con1, s.user, exchange_->currentText());
    // Asks for one row more than there are pairs, so three pairs give four rows and the last is
    // free for typing.
    spec.minRows = int(rows.size()) + 1;
    kit::fillGrid(grid_, rows, spec);
}

void reverse_code::gridCellLeft(int row, int col) {
    // A filled last row gets an empty one after it.
    if (row == grid_->rowCount() - 1 && !kit::cell(grid_, row, 0).isEmpty() && !kit::cell(grid_, row, 1).isEmpty()) {
        // Has to come before the move below: leaving column 1 of row 4 in a grid of five goes to
        // row 5, which exists only after this insert. The new cells get items because item()
        // returns null for a cell without one.
        grid_->insertRow(grid_->rowCount());
        for (int c = 0; c < grid_->columnCount(); ++c) grid_->setItem(grid_->rowCount() - 1, c, new QTableWidgetItem);
    }
    // Moves the current cell without a second pass through gridCellLeft(). A row past the end is
    // ignored, so leaving column 1 of an unfilled last row keeps the cell the user went to.
    auto moveTo = [this](int r, int c) {
        if (r >= grid_->rowCount()) return;
        moving_ = true;
        grid_->setCurrentCell(r, c);
        moving_ = false;
    };
    const QString code = kit::cell(grid_, row, 0).trimmed();
    // The code is checked only once a cell has been clicked; gridClicked_ then stays set for the
    // life of the dialog. A new code leads on to column 1, a mapped one is cleared and the cursor
    // returns to it.
    if (col == 0 && gridClicked_ && !code.isEmpty()) {
        const common::Session& s = common::session();
        if (!reverseCodeMapped(s.Con1, s.user, code)) return moveTo(row, 1);
        grid_->item(row, 0)->setText(QString());
        moveTo(row, 0);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Code Alrady Exist!"));
        grid_->setFocus();
    } else if (col == 1) {
        moveTo(row + 1, 0);
    }
}

void reverse_code::codeLeft() {
    if (code_->text().trimmed().isEmpty()) return;
    const common::Session& s = common::session();
    const QString reverse = reverseCodeOf(s.Con1, s.user, code_->text(), exchange_->currentText());
    // A stored reverse code replaces what was typed, while an empty result leaves the box alone.
    // This precedes the name look-ups so that the second name belongs to the code just filled in.
    if (!reverse.isEmpty()) reverse_->setText(reverse);
    if (common::PartyExists(code_->text())) codeName_->setText(common::GetPartyName(code_->text()));
    if (!reverse_->text().trimmed().isEmpty() && common::PartyExists(reverse_->text()))
        reverseName_->setText(common::GetPartyName(reverse_->text()));
}

// An empty pick clears both boxes and skips the name look-up.
void reverse_code::pickClient(QLineEdit* code, QLineEdit* name) {
    const QString picked = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    code->setText(picked);
    kit::guarded(this, [&] { name->setText(picked.isEmpty() ? QString() : common::GetPartyName(picked)); });
}

void reverse_code::save() {
    kit::runAction(this, [this] {
        const common::Session& s = common::session();
        const MapSave saved = saveReverseCode(s.Con1, s.user, code_->text(), reverse_->text(), exchange_->currentText());
        // The boxes are emptied after the write, so an exception from it leaves the typed pair in
        // place. The exchange is kept for the next pair.
        for (QLineEdit* e : {code_, codeName_, reverse_, reverseName_}) e->clear();
        showData();
        ui::message(this, QStringLiteral("Information"), mapSaveMessage(saved));
        code_->setFocus();
    });
}
