#pragma once
// The filter controls the two client pick lists share: Search On, Branch and the account kind.

#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include "masters/client_satellites/client_lists.h"

namespace satellites {

// The state at each opening: "Name", client accounts, the branch list reloaded and empty.
inline void resetAccountFilters(QComboBox* searchOn, QComboBox* branch, QRadioButton* clients) {
    const QSignalBlocker quiet(branch);
    searchOn->setCurrentText(QStringLiteral("Name"));
    clients->setChecked(true);
    branch->clear();
    branch->addItems(branchCodes());
    branch->setCurrentIndex(-1);
    branch->setEditText({});
}

inline AccountFilter accountFilterOf(const QComboBox* searchOn, const QString* search, const QComboBox* branch,
                                     const QRadioButton* clients) {
    AccountFilter f;
    f.searchOn = searchOn->currentText();
    f.search = search ? *search : QString();
    f.branch = branch->currentText();
    f.clients = clients->isChecked();
    return f;
}

}  // namespace satellites
