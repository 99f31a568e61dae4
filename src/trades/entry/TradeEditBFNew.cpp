/*
 * Puts a trade edit form for the book before transfer into a window of its own, and reaches the
 * client master by its opener name.
 */
#include "trades/entry/TradeEditBFNew.h"

#include <QVBoxLayout>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "trades/entry/trade_edit_form.h"

TradeEditBFNew::TradeEditBFNew(QWidget* parent) : QWidget(parent), form_(new trades::entry::TradeEditForm(trades::entry::Book::BeforeTransfer, this)) {
    setObjectName(QStringLiteral("TradeEditBFNew"));
    setWindowTitle(QStringLiteral("Trade Edit Before Transfer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    resize(1000, 650);
}

TradeEditBFNew* TradeEditBFNew::open(QWidget* parent) { return kit::open<TradeEditBFNew>(parent, kit::modeless); }

// The code travels as the named argument "code", so this window needs no header of the client
// master's class.
void TradeEditBFNew::showClientMaster(const QString& code) {
    kit::openByName(QStringLiteral("CLNTMST"), this, {{QStringLiteral("code"), code}});
}
