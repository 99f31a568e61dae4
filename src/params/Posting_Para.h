#pragma once
// "Posting Parameters": the four switches of the interim exercise-and-assignment bill and the
// stamp-duty account of posted bills, per exchange; saving needs the administrator's password.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class Posting_Para;
}

class Posting_Para : public QDialog {
    Q_OBJECT
public:
    explicit Posting_Para(QWidget* parent = nullptr);
    ~Posting_Para() override;

    // Shows the window modally, as the bill posting window open it.
    static void open(QWidget* parent);

    void LoadSwitches();
    void Command1_Click();

private:
    params::Values shown() const;

    std::unique_ptr<Ui::Posting_Para> ui_;
    params::Values loaded_;
    QString loadedExchange_;
};
