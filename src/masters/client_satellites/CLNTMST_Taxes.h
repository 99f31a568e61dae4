#pragma once
// "Client Taxes (Y/N) Modification": the clients opened in a period with their transaction-tax
// and stamp-duty flags, edited in the grid and saved together after the administrator's password.

#include <QList>
#include <QWidget>
#include <memory>

#include "masters/client_satellites/client_taxes.h"

class QAction;

namespace Ui {
class CLNTMST_Taxes;
}

class CLNTMST_Taxes : public QWidget {
    Q_OBJECT
public:
    explicit CLNTMST_Taxes(QWidget* parent = nullptr);
    ~CLNTMST_Taxes() override;

    static void open(QWidget* parent);

    void show_();  // "Show(F8)"
    void save();   // "Save(F9)", only while unlocked

private:
    void dateLeft(class QLineEdit* box);
    void cursorMoved(int row, int column, int fromRow, int fromColumn);

    std::unique_ptr<Ui::CLNTMST_Taxes> ui_;
    QAction* saveItem_ = nullptr;
    QList<satellites::TaxRow> listed_;
    bool moving_ = false;
};
