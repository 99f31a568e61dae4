/*
 * Gives one trade edit form, made for the book after transfer with its last argument true, a
 * window of its own; the layout has no margins, so the form fills it.
 */
#include "trades/entry/CloseOutTrade.h"

#include <QVBoxLayout>

#include "common/window/open.h"
#include "trades/entry/trade_edit_form.h"

CloseOutTrade::CloseOutTrade(QWidget* parent)
    : QWidget(parent), form_(new trades::entry::TradeEditForm(trades::entry::Book::AfterTransfer, this, true)) {
    setObjectName(QStringLiteral("CloseOutTrade"));
    setWindowTitle(QStringLiteral("Closeout Trade Entry/Edit"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    resize(1000, 650);
}

CloseOutTrade* CloseOutTrade::open(QWidget* parent) { return kit::open<CloseOutTrade>(parent, kit::modeless); }
