#include "common/window/codes.h"

#include <QComboBox>

#include "common/exchange_params.h"
#include "common/session.h"

namespace kit {

void fillCodes(QComboBox* combo, const QStringList& codes) {
    combo->clear();
    combo->addItems(codes);
    combo->setCurrentIndex(-1);
}

void showCode(QComboBox* combo, const QString& code) {
    if (combo->isEditable()) {
        combo->setCurrentText(code);
        return;
    }
    if (code.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    if (combo->findText(code) < 0) combo->addItem(code);
    combo->setCurrentIndex(combo->findText(code));
}

void fillExchanges(QComboBox* box, const QString& extra) {
    box->clear();
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(box);
    if (!extra.isEmpty()) box->addItem(extra);
}

void showPickedClients(QComboBox* combo) {
    const auto& picked = common::session().SelectedParties;
    for (int n = 0; n < 15; ++n) {
        if (picked[n].isEmpty()) continue;
        if (n < combo->count()) combo->setItemText(n, picked[n]);
        else combo->addItem(picked[n]);
    }
}

}  // namespace kit
