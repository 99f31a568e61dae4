/*
 * Puts a trade edit form for the book after transfer into a window and extends the form's own
 * option menu with an item that opens the close-out window by name.
 */
#include "trades/entry/TradeEditNew.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "trades/entry/trade_edit_form.h"

TradeEditNew::TradeEditNew(QWidget* parent) : QWidget(parent), form_(new trades::entry::TradeEditForm(trades::entry::Book::AfterTransfer, this)) {
    setObjectName(QStringLiteral("TradeEditNew"));
    setWindowTitle(QStringLiteral("Trade Edit After Transfer(New)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    // The close-out trade window opens through the program's opener table.
    if (QMenu* menu = form_->findChild<QMenu*>(QStringLiteral("m_option"))) {
        // The menu is looked up inside the finished form, so the form must exist first; with no
        // menu named m_option the window simply comes without this item.
        QAction* closeOut = kit::addItem(form_, menu, QStringLiteral("mnu_closeout"), QStringLiteral("Closeout Trade Entry Edit"), {},
                                         [this] { kit::openByName(QStringLiteral("CloseOutTrade"), this); });
        // Checked once, at construction: an opener registered later does not enable the item of a
        // window already made.
        closeOut->setEnabled(kit::hasOpener(QStringLiteral("CloseOutTrade")));
    }
    resize(1000, 650);
}

TradeEditNew* TradeEditNew::open(QWidget* parent) { return kit::open<TradeEditNew>(parent, kit::modeless); }

void TradeEditNew::showClientMaster(const QString& code) {
    kit::openByName(QStringLiteral("CLNTMST"), this, {{QStringLiteral("code"), code}});
}
