#pragma once
// "Defining Mandatory Fields in Client Master Entry": which client fields the client
// master requires.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class clntmst_man;
}

class clntmst_man : public QDialog {
    Q_OBJECT
public:
    explicit clntmst_man(QWidget* parent = nullptr);
    ~clntmst_man() override;

    // Shows the window modally, as the client master window open it.
    static void open(QWidget* parent);

    void Command1_Click();

private:
    params::Values shown() const;

    std::unique_ptr<Ui::clntmst_man> ui_;
    params::Values loaded_;
    bool loadedOk_ = false;
};
