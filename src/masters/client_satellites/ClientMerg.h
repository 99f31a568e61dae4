#pragma once
// "Client A/c Merging": one client code merged into another, completely or within two date
// ranges, after the administrator's password; the merge asks first and runs in one transaction.

#include <QWidget>
#include <memory>

#include "masters/client_satellites/client_merge.h"

class QAction;

namespace Ui {
class ClientMerg;
}

class ClientMerg : public QWidget {
    Q_OBJECT
public:
    explicit ClientMerg(QWidget* parent = nullptr);
    ~ClientMerg() override;

    static void open(QWidget* parent);

    // "Proceed(F9)": only while unlocked.
    void proceed();

private:
    void codeLeft(class QLineEdit* code, class QLineEdit* name);
    void pick(class QLineEdit* code, class QLineEdit* name);
    satellites::MergeRequest request() const;

    std::unique_ptr<Ui::ClientMerg> ui_;
};
