/*
 * Opens a named list when a button is clicked and passes the chosen code and name to the caller's
 * function.
 */
#include "masters/brokerage/client_pick.h"

#include <QAbstractButton>
#include <QVariantMap>

#include "common/window/openers.h"

namespace brokerage {

void pickButton(QAbstractButton* button, const QString& listName, std::function<void(const Picked&)> take) {
    button->setEnabled(kit::hasOpener(listName));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, listName, take = std::move(take)] {
        const QVariant out = kit::openByName(listName, button->window());
        if (!out.isValid()) return;
        Picked p;
        p.code = kit::pickedField(out, QStringLiteral("Client"));
        // The two lists return the code under different field names, so Client is tried first and
        // v_brcode second.
        if (p.code.isEmpty()) p.code = kit::pickedField(out, QStringLiteral("v_brcode"));
        p.name = kit::pickedField(out, QStringLiteral("v_name"));
        if (!p.code.isEmpty()) take(p);
    });
}

}  // namespace brokerage
