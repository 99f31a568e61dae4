#pragma once
// The opener table: a window of a higher subsystem is opened by name from a lower one (a picker
// of the masters from the users window, say). The program registers its windows at start; a
// name nobody registered has no opener, and its button stays disabled.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace kit {

// Opens the window with the inputs; returns its outcome (a picked code, say), or an invalid value.
using Opener = std::function<QVariant(QWidget* parent, const QVariantMap& inputs)>;

void registerOpener(const QString& name, Opener opener);
bool hasOpener(const QString& name);
// Every registered name.
QStringList openerNames();
// Invalid value when there is no opener of that name.
QVariant openByName(const QString& name, QWidget* parent, const QVariantMap& inputs = {});

// A picker hands back its public fields as a map under their names, or an invalid value when it
// was left without a pick. The field's text; empty when there was no pick.
QString pickedField(const QVariant& outcome, const QString& field);

}  // namespace kit
