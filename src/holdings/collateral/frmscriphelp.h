#pragma once
// "Scrip Help": the pick list of scrips. The operator narrows the list by the start of a scrip
// name, ISIN or symbol and picks a row with a click or Enter. Shown modally it hands the pick
// back; shown modeless it is a look-up for the operator's eyes. Esc does not close it.

#include <QString>
#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class frmscriphelp;
}

class frmscriphelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit frmscriphelp(QWidget* parent = nullptr);
    ~frmscriphelp() override;

    // The opener of the table. Input "modeless" true: a look-up, nothing handed back. Otherwise
    // modal: {s_code, Scrip, V_ShName, V_symbol, V_Series, v_ISIN} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    // The public fields; they outlive the window. s_code and Scrip are emptied at each showing,
    // the others keep the last pick.
    static QString s_code, Scrip, V_ShName, V_symbol, V_Series, v_ISIN;

protected:
    void prepare() override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::frmscriphelp> ui_;
};
