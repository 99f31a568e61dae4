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
        if (out.typeId() == QMetaType::QVariantMap) {
            const QVariantMap m = out.toMap();
            p.code = m.value(QStringLiteral("Client"), m.value(QStringLiteral("v_brcode"))).toString();
            p.name = m.value(QStringLiteral("v_name")).toString();
        } else {
            p.code = out.toString();
        }
        if (!p.code.isEmpty()) take(p);
    });
}

}  // namespace brokerage
