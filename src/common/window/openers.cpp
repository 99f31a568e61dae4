/*
 * Maps a window's name to the function that opens it, in one table shared by the whole program.
 */
#include "common/window/openers.h"

#include <QHash>

namespace kit {

namespace {
QHash<QString, Opener>& table() {
    // Built on first use, so it is ready for a registration made during static initialisation.
    static QHash<QString, Opener> t;
    return t;
}
}  // namespace

// Registering a name again replaces its earlier opener.
void registerOpener(const QString& name, Opener opener) { table().insert(name, std::move(opener)); }

bool hasOpener(const QString& name) { return table().contains(name); }

QStringList openerNames() { return table().keys(); }

QVariant openByName(const QString& name, QWidget* parent, const QVariantMap& inputs) {
    const auto it = table().constFind(name);
    return it == table().constEnd() ? QVariant() : (*it)(parent, inputs);
}

QString pickedField(const QVariant& outcome, const QString& field) {
    return outcome.typeId() == QMetaType::QVariantMap ? outcome.toMap().value(field).toString() : QString();
}

}  // namespace kit
